// The moment the program has started: after the main window's first frame,
// with every control in place, reported once to the waiting callbacks and to
// the service manager's socket named in NOTIFY_SOCKET.

#include "notify_listener.h"
#include "program_fixture.h"

class TestStarted : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        fixture.reset();
        qunsetenv("NOTIFY_SOCKET");
    }

    void startedAfterFirstFrameWithEveryControl();
    void startedAgainAfterRestart();
    void readinessSentToNotifySocket_data();
    void readinessSentToNotifySocket();

private:
    std::unique_ptr<ProgramFixture> fixture;
};

void TestStarted::startedAfterFirstFrameWithEveryControl()
{
    fixture = std::make_unique<ProgramFixture>();
    QVERIFY(!programStarted());
    createProgramWindows();
    QStringList missingAtStart;
    int calls = 0;
    whenProgramStarted(mainWindow(), [&] {
        ++calls;
        // Tests and tools find these by name once the program has started,
        // whatever the start builds late.
        for (const char* name : {"Memo1", "StringGrid1", "ListView1", "cborun", "frmaddurl",
                                 "frmrozdel", "StatusBar1"})
            if (!mainWindow()->findChild<QWidget*>(QString::fromLatin1(name)))
                missingAtStart << QString::fromLatin1(name);
    });
    QCoreApplication::processEvents();
    QVERIFY2(!programStarted(), "started before the window was shown");
    QCOMPARE(calls, 0);

    mainWindow()->show();
    QTRY_VERIFY(programStarted());
    QCOMPARE(calls, 1);
    QCOMPARE(missingAtStart, QStringList());
    // Later frames report nothing again.
    mainWindow()->repaint();
    QCoreApplication::processEvents();
    QCOMPARE(calls, 1);
    // A late waiter is answered at once.
    bool late = false;
    whenProgramStarted(mainWindow(), [&] { late = true; });
    QVERIFY(late);
}

void TestStarted::startedAgainAfterRestart()
{
    fixture = std::make_unique<ProgramFixture>();
    fixture->start();
    QTRY_VERIFY(programStarted());
    fixture->stop();
    QVERIFY(!programStarted());

    // A waiter whose context went with the old windows is not called.
    auto* gone = new QObject;
    bool goneCalled = false;
    whenProgramStarted(gone, [&] { goneCalled = true; });
    delete gone;
    fixture->start();
    QTRY_VERIFY(programStarted());
    QVERIFY(!goneCalled);
}

void TestStarted::readinessSentToNotifySocket_data()
{
    QTest::addColumn<bool>("abstract");
    QTest::newRow("path") << false;
    QTest::newRow("abstract name") << true;
}

void TestStarted::readinessSentToNotifySocket()
{
    QFETCH(bool, abstract);
    fixture = std::make_unique<ProgramFixture>();
    const QByteArray path = QFile::encodeName(fixture->path(QStringLiteral("notify")));
    NotifyListener listener(abstract ? "@zelvik-test-" + QByteArray::number(getpid()) : path);
    QVERIFY(listener.isBound());
    qputenv("NOTIFY_SOCKET", listener.name());

    fixture->start();
    QCOMPARE(listener.receive(), QByteArray("READY=1"));
    QVERIFY(programStarted());
    // Programs started from Zelvik do not inherit the variable.
    QVERIFY(!qEnvironmentVariableIsSet("NOTIFY_SOCKET"));
}

ZELVIK_TEST(TestStarted)
#include "tst_started.moc"
