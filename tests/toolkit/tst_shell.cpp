// Opening addresses and starting browser commands, checked through the
// launcher seam without starting anything.

#include "program_fixture.h"

#include "toolkit/shell.h"

// The tests compare shell::Launch values: the kind, target and arguments say what would be
// started, so addressLaunch and commandLaunch can be checked without a launcher.
// launchesGoThroughSeam calls startCommand and openAddress, which do start things, and therefore
// installs a recording launcher first.
class TestShell : public QObject {
    Q_OBJECT
private slots:
    void addressWithoutSchemeOpensAsWebAddress();
    void commandLaunch_data();
    void commandLaunch();
    void launchesGoThroughSeam();
};

void TestShell::addressWithoutSchemeOpensAsWebAddress()
{
    // A scheme is added where there is none, and "mailto:" counts as one although no "//" follows
    // it. The space in the last address becomes %20.
    QCOMPARE(shell::addressLaunch("www.example.sk").target,
             QStringLiteral("http://www.example.sk"));
    QCOMPARE(shell::addressLaunch("mailto:team@example.org").target,
             QStringLiteral("mailto:team@example.org"));
    QCOMPARE(shell::addressLaunch("https://example.org/a b").target,
             QStringLiteral("https://example.org/a%20b"));
}

void TestShell::commandLaunch_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain") << "firefox"
                           << "www.example.sk"
                           << "firefox" << QStringList{"www.example.sk"};
    QTest::newRow("options") << "firefox --new-window"
                             << "a b"
                             << "firefox" << QStringList{"--new-window", "a b"};
    // Quotes hold a path with spaces together and are dropped from the target. The address stays
    // one argument, last in the list, so its spaces and semicolon split nothing.
    QTest::newRow("quoted") << "\"/opt/my browser/run\" -x"
                            << "x;rm -rf /"
                            << "/opt/my browser/run" << QStringList{"-x", "x;rm -rf /"};
    // An empty command still gives a StartProgram launch, with an empty target and the address as
    // its argument.
    QTest::newRow("empty") << ""
                           << "www.example.sk"
                           << "" << QStringList{"www.example.sk"};
}

void TestShell::commandLaunch()
{
    QFETCH(QString, command);
    QFETCH(QString, address);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const shell::Launch what = shell::commandLaunch(command, address);
    QCOMPARE(what.kind, shell::Launch::Kind::StartProgram);
    QCOMPARE(what.target, program);
    QCOMPARE(what.arguments, arguments);
}

void TestShell::launchesGoThroughSeam()
{
    // A program file whose path holds spaces is the program, unquoted.
    QTemporaryDir folder;
    const QString program = folder.filePath("my browser");
    QFile file(program);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QList<shell::Launch> launches;
    shell::setLauncherForTests([&](const shell::Launch& what) {
        launches.append(what);
        return true;
    });
    QVERIFY(shell::startCommand(program, "www.example.sk"));
    QVERIFY(shell::openAddress("www.example.sk"));
    // An empty function takes the launcher out again. It refers to the local list, so it must not
    // be called after this function ends.
    shell::setLauncherForTests({});
    QCOMPARE(launches.size(), 2);
    QCOMPARE(launches[0].target, program);
    QCOMPARE(launches[0].arguments, QStringList{"www.example.sk"});
    QCOMPARE(launches[1].kind, shell::Launch::Kind::OpenAddress);
}

ZELVIK_TEST(TestShell)
#include "tst_shell.moc"
