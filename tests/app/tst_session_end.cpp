// The end of the desktop session: the close sequence it runs, and the
// application's quit that follows it.

#include "program_fixture.h"

#include "editor/modal_answers.h"

#include "toolkit/memo.h"
#include "toolkit/profile.h"
#include "toolkit/speed_button.h"

namespace {

// The session manager ends the program with the application's quit, sent
// while its event loop runs.
void quitAsTheSessionEnds()
{
    QTimer::singleShot(0, qApp, [] {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
        // A quit the window refused must not keep the test waiting.
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    // The last window closed posts a quit of its own, which must not reach
    // the next test.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
}

// The folder's files with their bytes.
QMap<QString, QByteArray> filesIn(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
    }
    return files;
}

} // namespace

class TestSessionEnd : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture = std::make_unique<ProgramFixture>(); }
    void cleanup()
    {
        Profile::setSaveFaultForTests({});
        fixture.reset();
    }

    void quitAfterSessionEnd_data();
    void quitAfterSessionEnd();

private:
    std::unique_ptr<ProgramFixture> fixture;
};

void TestSessionEnd::quitAfterSessionEnd_data()
{
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<QStringList>("answers"); // to the session end's boxes, in order
    QTest::addColumn<bool>("ended");

    QTest::newRow("logout, text not saved") << true << false << QStringList{"&No"} << true;
    QTest::newRow("logout, settings cannot be written, closed without them")
        << true << true << QStringList{"&No", "OK", "&Yes"} << true;
    QTest::newRow("end without interaction") << false << false << QStringList() << true;
    QTest::newRow("end without interaction, settings cannot be written")
        << false << true << QStringList() << true;
    // No quit follows a refused logout: the user's own close asks again.
    QTest::newRow("logout refused") << true << false << QStringList{"Cancel"} << false;
}

void TestSessionEnd::quitAfterSessionEnd()
{
    QFETCH(bool, interactive);
    QFETCH(bool, saveFails);
    QFETCH(QStringList, answers);
    QFETCH(bool, ended);
    fixture->writeFile("zelvik.ini", "[formsetup]\r\ntop=false\r\n");
    fixture->start();
    typeText(control<Memo>("Memo1"), QStringLiteral("Ahoj"));
    QTest::mouseClick(control<SpeedButton>("sbtop"), Qt::LeftButton);
    if (saveFails) {
        Profile::setSaveFaultForTests([](const QString&) { return true; });
        if (!interactive)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Unable to write to ") +
                                                          fixture->path("zelvik.ini") + u'.'));
    }

    ModalAnswers modals;
    QList<std::shared_ptr<SeenBox>> seen;
    for (const QString& answer : answers)
        seen << modals.expectBox(answer);
    QCOMPARE(sessionEnding(interactive), ended);
    QVERIFY(modals.allAnswered());
    if (!seen.isEmpty())
        QCOMPARE(seen.constFirst()->text, QStringLiteral("Ulozit zmeny ? "));
    const QMap<QString, QByteArray> afterEnd = filesIn(fixture->folder());

    std::shared_ptr<SeenBox> again;
    if (ended) {
        quitAsTheSessionEnds();
    } else {
        again = modals.expectBox("&No");
        QTest::mouseClick(control<SpeedButton>("SBEND"), Qt::LeftButton);
    }
    QVERIFY2(modals.unexpected.isEmpty(), qPrintable(modals.unexpected.join(u"; ")));
    QVERIFY(modals.allAnswered());
    if (again)
        QCOMPARE(again->text, QStringLiteral("Ulozit zmeny ? "));
    QVERIFY(!mainWindow()->isVisible());
    if (ended)
        QCOMPARE(filesIn(fixture->folder()), afterEnd);
}

ZELVIK_TEST(TestSessionEnd)
#include "tst_session_end.moc"
