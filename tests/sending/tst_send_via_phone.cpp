// "Poslať cez telefón…" on the running program: the dialog opens from the
// text area with the editor's number, text and cost; the phone that took a
// message is remembered in the settings file's own section, and nothing else
// of the program changes.

#include "kde_connect_stand_in.h"

#include "toolkit/memo.h"
#include "toolkit/profile.h"
#include "toolkit/speed_button.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QByteArray kSettings = "[formsetup]\r\ntop=false\r\nmaxchar=0\r\n";

// What the send dialog showed while it was open.
struct SeenDialog {
    QString number;
    QString cost;
    QString firstLine;
    QStringList phones;
    QString status;
    QString caption; // the main window's, meanwhile
};

// Answers the send dialog: waits for its phones, sends through the phone
// with the given id unless it is empty, records what it showed, and closes it
// with "Storno".
std::shared_ptr<SeenDialog> answerSendDialog(const QString& phone)
{
    auto seen = std::make_shared<SeenDialog>();
    whenModal([seen, phone](QWidget* dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("sendDialog"));
        auto* sendButton = inDialog<QPushButton>(dialog, "sendButton");
        auto* phones = inDialog<QComboBox>(dialog, "sendDeviceCombo");
        QTRY_VERIFY(sendButton->isEnabled());
        for (int i = 0; i < phones->count(); ++i)
            seen->phones << phones->itemData(i).toString();
        if (!phone.isEmpty()) {
            phones->setCurrentIndex(phones->findData(phone));
            QTest::mouseClick(sendButton, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(sendButton->isEnabled(), 5000);
        }
        seen->number = inDialog<QLineEdit>(dialog, "sendNumberEdit")->text();
        seen->cost = inDialog<QLabel>(dialog, "sendCostLabel")->text();
        seen->firstLine = inDialog<QLabel>(dialog, "sendFirstLineLabel")->text();
        seen->status = inDialog<QLabel>(dialog, "sendStatusLabel")->text();
        seen->caption = mainWindow()->windowTitle();
        QTest::mouseClick(inDialog<QPushButton>(dialog, "sendCancelButton"), Qt::LeftButton);
    });
    return seen;
}

} // namespace

class TestSendViaPhone : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensWithTheEditorsMessage_data();
    void opensWithTheEditorsMessage();
    void phoneRemembered_data();
    void phoneRemembered();
    void lastPhoneOfferedFirst();
    void logoutWhileSending();
    void endSignalWhileSending();

private:
    // Starts the program with the number and the text in the editor.
    void start(const QString& number, const QString& text);
    void sendViaShortcut() const;

    std::unique_ptr<KdeConnectStandIn> standIn;
    std::unique_ptr<ProgramFixture> fixture;
    Memo* memo = nullptr;
};

void TestSendViaPhone::init()
{
    standIn = std::make_unique<KdeConnectStandIn>();
    fixture = std::make_unique<ProgramFixture>();
}

void TestSendViaPhone::cleanup()
{
    Profile::setSaveFaultForTests({});
    fixture.reset();
    standIn.reset();
}

void TestSendViaPhone::start(const QString& number, const QString& text)
{
    fixture->start();
    memo = control<Memo>("Memo1");
    memo->setFocus();
    memo->loadText(text);
    control<QLineEdit>("Edit1")->setText(number);
}

void TestSendViaPhone::sendViaShortcut() const
{
    // The offscreen platform does not give the window back its activation
    // when a dialog closes, as a window manager does.
    QApplication::setActiveWindow(mainWindow());
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
}

void TestSendViaPhone::opensWithTheEditorsMessage_data()
{
    QTest::addColumn<QString>("via"); // "menu" or "shortcut"
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<bool>("smsLineOn"); // the count the SMS line keeps, else one made now
    QTest::newRow("GSM text of two lines, from the menu")
        << "menu"
        << "0903 123 456"
        << "Ahoj\r\nzajtra o 5" << QString::fromUtf8("SMS: 1 · GSM 7-bit · ostáva 145") << "Ahoj"
        << false;
    QTest::newRow("Slovak text, by the key, no number")
        << "shortcut"
        << "" << QString::fromUtf8("Čau, príď zajtra.")
        << QString::fromUtf8("SMS: 1 · Unicode · ostáva 53 · kvôli: Č í ď")
        << QString::fromUtf8("Čau, príď zajtra.") << false;
    QTest::newRow("empty text") << "shortcut"
                                << "0903123456"
                                << "" << QString::fromUtf8("SMS: 0 · GSM 7-bit · ostáva 160") << ""
                                << false;
    // 8 septets, the break and 144 "a" fill the first SMS; 6 "a" and "{"
    // (two septets) begin the second.
    QTest::newRow("two GSM SMS, SMS line on")
        << "shortcut"
        << "0903123456"
        << QString::fromUtf8("Cena 5€\r\n") + QString(150, u'a') + QStringLiteral("{")
        << QString::fromUtf8("SMS: 2 · GSM 7-bit · ostáva 145") << QString::fromUtf8("Cena 5€")
        << true;
    QTest::newRow("Slovak text, SMS line on")
        << "menu"
        << "0903123456" << QString::fromUtf8("Čau\r\nčaj {x}")
        << QString::fromUtf8("SMS: 1 · Unicode · ostáva 59 · kvôli: Č č")
        << QString::fromUtf8("Čau") << true;
}

void TestSendViaPhone::opensWithTheEditorsMessage()
{
    QFETCH(QString, via);
    QFETCH(QString, number);
    QFETCH(QString, text);
    QFETCH(QString, cost);
    QFETCH(QString, firstLine);
    QFETCH(bool, smsLineOn);
    const QByteArray settings = smsLineOn ? QByteArray("[sms]\r\ncount=true\r\n") : QByteArray();
    if (smsLineOn)
        fixture->writeFile("zelvik.ini", settings);
    start(number, text);
    const QString caption = mainWindow()->windowTitle();

    const auto seen = answerSendDialog(QString());
    if (via == u"menu") {
        const QStringList entries =
            pickFromContextMenu(memo, QString::fromUtf8("Poslať cez telefón…"));
        // The history of sends beside it.
        QCOMPARE(entries.mid(entries.size() - 2),
                 (QStringList{QString::fromUtf8("Poslať cez telefón…\tCtrl+Shift+P"),
                              QString::fromUtf8("Odoslané…\tCtrl+H")}));
    } else {
        sendViaShortcut();
    }
    QCOMPARE(seen->number, number);
    QCOMPARE(seen->cost, cost);
    if (smsLineOn)
        QCOMPARE(control<QLabel>("smsInfoLabel")->text(), cost);
    QCOMPARE(seen->firstLine, firstLine);
    QCOMPARE(seen->phones, (QStringList{"abc123", "xyz789"}));
    QCOMPARE(seen->caption, caption);
    QCOMPARE(memo->text(), text);
    QCOMPARE(mainWindow()->windowTitle(), caption);
    // Opened and closed, the dialog writes no file.
    if (smsLineOn)
        QCOMPARE(fixture->readFile("zelvik.ini"), settings);
    else
        QVERIFY(!QFile::exists(fixture->path("zelvik.ini")));
}

void TestSendViaPhone::phoneRemembered_data()
{
    QTest::addColumn<QByteArray>("settings"); // empty: no file
    QTest::addColumn<QByteArray>("sendMode");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<QByteArray>("after"); // empty: no file
    QTest::newRow("first send, no settings file")
        << QByteArray() << QByteArray("ok") << false << QByteArray("[phone]\r\ndevice=xyz789\r\n");
    QTest::newRow("first send, settings file")
        << kSettings << QByteArray("ok") << false << kSettings + "[phone]\r\ndevice=xyz789\r\n";
    QTest::newRow("another phone than the last")
        << kSettings + "[phone]\r\ndevice=abc123\r\n"
        << QByteArray("ok") << false << kSettings + "[phone]\r\ndevice=xyz789\r\n";
    QTest::newRow("send failed") << kSettings << QByteArray("error") << false << kSettings;
    // The message went out; only the phone is not remembered, and no box says so.
    QTest::newRow("settings file cannot be written")
        << kSettings << QByteArray("ok") << true << kSettings;
}

void TestSendViaPhone::phoneRemembered()
{
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, sendMode);
    QFETCH(bool, saveFails);
    QFETCH(QByteArray, after);
    if (!settings.isEmpty())
        fixture->writeFile("zelvik.ini", settings);
    start("+421 903 123 456", "Ahoj\r\nPeter");
    control<SpeedButton>("sbsave")->setEnabled(false);
    const QString caption = mainWindow()->windowTitle();
    standIn->answer("devices", sendMode);
    if (saveFails)
        Profile::setSaveFaultForTests([](const QString&) { return true; });

    const auto seen = answerSendDialog("xyz789");
    sendViaShortcut();
    QCOMPARE(seen->status.startsWith(QString::fromUtf8("Správa bola odovzdaná")), sendMode == "ok");
    QCOMPARE(standIn->calls().last(), (QStringList{"--device", "xyz789", "--destination",
                                                   "+421903123456", "--send-sms", "Ahoj\nPeter"}));
    QCOMPARE(fixture->readFile("zelvik.ini"), after);
    QCOMPARE(QFile::exists(fixture->path("zelvik.ini")), !after.isEmpty());
    // The text and the window are as they were.
    QCOMPARE(memo->text(), QStringLiteral("Ahoj\r\nPeter"));
    QVERIFY(!control<SpeedButton>("sbsave")->isEnabled());
    QCOMPARE(seen->caption, caption);
    QCOMPARE(mainWindow()->windowTitle(), caption);
}

void TestSendViaPhone::lastPhoneOfferedFirst()
{
    fixture->writeFile("zelvik.ini", kSettings + "[phone]\r\ndevice=xyz789\r\n");
    start("0903123456", "Ahoj");
    auto seen = answerSendDialog(QString());
    sendViaShortcut();
    QCOMPARE(seen->phones, (QStringList{"xyz789", "abc123"}));

    // Remembered at once, and kept by the close that writes the settings.
    seen = answerSendDialog("abc123");
    sendViaShortcut();
    seen = answerSendDialog(QString());
    sendViaShortcut();
    QCOMPARE(seen->phones, (QStringList{"abc123", "xyz789"}));
    setTextModified(false);
    QTest::mouseClick(control<SpeedButton>("SBEND"), Qt::LeftButton);
    QVERIFY(!mainWindow()->isVisible());
    QVERIFY(fixture->readFile("zelvik.ini").endsWith("[phone]\r\ndevice=abc123\r\n"));
}

void TestSendViaPhone::logoutWhileSending()
{
    // The session ends during a send: the close sequence runs without a box,
    // the session's end closes the dialog, which ends the send, and the
    // windows go without waiting for anything.
    fixture->writeFile("zelvik.ini", kSettings);
    start("0903123456", "Ahoj");
    standIn->answer("devices", "hang");
    QString status;
    bool sessionEnds = false;
    whenModal([&](QWidget* dialog) {
        auto* sendButton = inDialog<QPushButton>(dialog, "sendButton");
        QTRY_VERIFY(sendButton->isEnabled());
        QTest::mouseClick(sendButton, Qt::LeftButton);
        QTRY_VERIFY(standIn->hungCallRuns());
        sessionEnds = sessionEnding(false);
        status = inDialog<QLabel>(dialog, "sendStatusLabel")->text();
        dialog->close();
    });
    sendViaShortcut();
    QVERIFY(sessionEnds);
    QVERIFY(!standIn->hungCallRuns());
    QCOMPARE(status, QString::fromUtf8("Posielam cez telefón Pixel 7…"));
    fixture->stop();
    QVERIFY(!mainWindow());
}

void TestSendViaPhone::endSignalWhileSending()
{
    // A signal to end comes during a send: the settings are written without a
    // box, the send is stopped and told as one that may have gone, and the
    // message loop ends.
    fixture->writeFile("zelvik.ini", kSettings);
    start("0903123456", "Ahoj");
    standIn->answer("devices", "hang");
    QString state;
    whenModal([&](QWidget* dialog) {
        auto* sendButton = inDialog<QPushButton>(dialog, "sendButton");
        QTRY_VERIFY(sendButton->isEnabled());
        QTest::mouseClick(sendButton, Qt::LeftButton);
        QTRY_VERIFY(standIn->hungCallRuns());
        endProgramAtSignal();
        auto* recipients = inDialog<QAbstractItemView>(dialog, "sendRecipientList");
        state = recipients->model()->index(0, 2).data().toString();
    });
    // Inside the message loop, as the program runs: leaving it ends the
    // dialog's loop too.
    QTimer::singleShot(0, this, [this] { sendViaShortcut(); });
    QCoreApplication::exec();
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    QVERIFY(!standIn->hungCallRuns());
    QCOMPARE(state, QString::fromUtf8("Bez odpovede, možno odovzdaná"));
    QVERIFY(!mainWindow()->isVisible());
    QVERIFY(fixture->readFile("zelvik.ini").startsWith(kSettings));
    QVERIFY(fixture->readFile("zelvik.ini").size() > kSettings.size());
}

ZELVIK_TEST(TestSendViaPhone)
#include "tst_send_via_phone.moc"
