// The platform Zelvik asks Qt for in each kind of session, and how the choice
// reaches Qt: as an argument (what started programs see is checked on the real
// program, by platform_choice.sh).

#include "program_fixture.h"

#include "app/platform_choice.h"

namespace {

// Drives two table tests: Qt Test runs each test method once per row of the _data method named
// after it, and the row's columns are fetched by name. Both tables give the session as NAME=value
// strings, turned here into an environment of their own, so the display variables of the machine
// running the tests play no part. One test checks the decision chosenPlatform() takes from
// environment and arguments, the other the argument vector ApplicationArguments builds from the
// same two inputs.
QProcessEnvironment environmentOf(const QStringList& assignments)
{
    QProcessEnvironment environment;
    // Cut at the first '=' only, so a value may hold more of them; "QT_QPA_PLATFORM=" gives a
    // variable that is set but empty, which some rows rely on.
    for (const QString& assignment : assignments)
        environment.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    return environment;
}

} // namespace

class TestPlatformChoice : public QObject {
    Q_OBJECT
private slots:
    void choice_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QByteArrayList>("arguments");
        // Empty where no platform is chosen and Qt is left to decide.
        QTest::addColumn<QByteArray>("platform");
        const QByteArrayList plain{"zelvik"};
        const QStringList both{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"};
        QTest::newRow("Wayland with XWayland") << both << plain << QByteArray("xcb;wayland");
        QTest::newRow("Wayland alone")
            << QStringList{"WAYLAND_DISPLAY=wayland-0"} << plain << QByteArray("wayland");
        QTest::newRow("X11 alone") << QStringList{"DISPLAY=:0"} << plain << QByteArray();
        QTest::newRow("no display") << QStringList() << plain << QByteArray();
        QTest::newRow("empty Wayland display")
            << QStringList{"WAYLAND_DISPLAY=", "DISPLAY=:0"} << plain << QByteArray();
        QTest::newRow("the user's QT_QPA_PLATFORM")
            << (both + QStringList{"QT_QPA_PLATFORM=wayland"}) << plain << QByteArray();
        // Set but empty counts as not set: the same result as for both displays alone.
        QTest::newRow("an empty QT_QPA_PLATFORM")
            << (both + QStringList{"QT_QPA_PLATFORM="}) << plain << QByteArray("xcb;wayland");
        QTest::newRow("-platform")
            << both << QByteArrayList{"zelvik", "-platform", "wayland"} << QByteArray();
        // The option counts at any position and with two dashes as well.
        QTest::newRow("--platform after a file")
            << both << QByteArrayList{"zelvik", "text.txt", "--platform", "wayland"}
            << QByteArray();
        QTest::newRow("a file named like the option's value")
            << both << QByteArrayList{"zelvik", "platform"} << QByteArray("xcb;wayland");
    }
    void choice()
    {
        QFETCH(QStringList, environment);
        QFETCH(QByteArrayList, arguments);
        QFETCH(QByteArray, platform);
        QCOMPARE(chosenPlatform(environmentOf(environment), arguments), platform);
    }

    // Qt gets the choice in front of the user's own arguments, which keep
    // their order.
    void argumentsHandedToQt_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QByteArrayList>("given");
        QTest::addColumn<QByteArrayList>("handed");
        const QStringList both{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"};
        // Four arguments become six, the pair going in right after the program's name; "a b.txt"
        // stays one argument despite its space.
        QTest::newRow("chosen") << both << QByteArrayList{"zelvik", "a b.txt", "-style", "Fusion"}
                                << QByteArrayList{"zelvik",  "-platform", "xcb;wayland",
                                                  "a b.txt", "-style",    "Fusion"};
        QTest::newRow("left to Qt")
            << QStringList{"DISPLAY=:0"} << QByteArrayList{"zelvik", "a.txt"}
            << QByteArrayList{"zelvik", "a.txt"};
    }
    void argumentsHandedToQt()
    {
        QFETCH(QStringList, environment);
        QFETCH(QByteArrayList, given);
        QFETCH(QByteArrayList, handed);
        std::vector<char*> argv;
        // By reference: the pointers lead into given's own byte arrays, which must stay unchanged
        // while argv is used.
        for (QByteArray& argument : given)
            argv.push_back(argument.data());
        // Ended by a null as main()'s argv is; the count passed below leaves it out.
        argv.push_back(nullptr);
        ApplicationArguments arguments(int(given.size()), argv.data(), environmentOf(environment));
        QByteArrayList got;
        for (int i = 0; i < arguments.count(); ++i)
            got.append(arguments.values()[i]);
        QCOMPARE(got, handed);
        QCOMPARE(arguments.values()[arguments.count()], nullptr);
    }
};

ZELVIK_TEST(TestPlatformChoice)
#include "tst_platform_choice.moc"
