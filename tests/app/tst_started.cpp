// The moment the program has started: after the main window's first frame,
// with every control in place, reported once to the waiting callbacks and to
// the service manager's socket named in NOTIFY_SOCKET.

#include "notify_listener.h"
#include "program_fixture.h"

#include "toolkit/speed_button.h"

#include <QPushButton>

class TestStarted : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        fixture.reset();
        qunsetenv("NOTIFY_SOCKET");
    }

    void startedAfterFirstFrameWithEveryControl();
    void noControlAppearsAfterStarted();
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
    // What the first frame does not show waits for it.
    for (const char* name : {"Panel6", "StringGrid1", "pnlsetup", "Panel4", "frmrozdel"})
        QVERIFY2(!mainWindow()->findChild<QWidget*>(QString::fromLatin1(name)), name);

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

// The named widgets under the main window, its dialogs included.
static QStringList namedControls()
{
    QStringList names;
    for (const QWidget* widget : mainWindow()->findChildren<QWidget*>())
        if (!widget->objectName().isEmpty())
            names << widget->objectName();
    names.sort();
    return names;
}

void TestStarted::noControlAppearsAfterStarted()
{
    // Whatever the start builds after the first frame exists once it reports
    // that it has started: using every view makes no control appear.
    fixture = std::make_unique<ProgramFixture>();
    createProgramWindows();
    QStringList atStart;
    whenProgramStarted(mainWindow(), [&] { atStart = namedControls(); });
    mainWindow()->show();
    QTRY_VERIFY(programStarted());
    for (const char* name :
         {"pnlsetup", "CheckBox1", "Editrunbrowser", "sbtfolder", "ListView1", "smsCountCheck",
          "spellCheckBox", "BitBtn3", "Panel4", "Memo2", "btnOkinfo", "frmaddurl", "bitbtnOK",
          "Panel5", "Memo1", "StringGrid1"})
        QVERIFY2(atStart.contains(QString::fromLatin1(name)), name);

    QTest::mouseClick(control<SpeedButton>("SpeedButton8"), Qt::LeftButton);
    QVERIFY(control<QWidget>("pnlsetup")->isVisible());
    QTest::mouseClick(control<QPushButton>("BitBtn4"), Qt::LeftButton);
    QTest::mouseClick(control<SpeedButton>("sbtinfo"), Qt::LeftButton);
    QVERIFY(control<QWidget>("Panel4")->isVisible());
    QTest::mouseClick(control<QPushButton>("btnOkinfo"), Qt::LeftButton);
    QTest::mouseClick(control<SpeedButton>("SpeedButton3"), Qt::LeftButton);
    QVERIFY(control<QWidget>("StringGrid1")->isVisible());
    QCOMPARE(namedControls(), atStart);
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
