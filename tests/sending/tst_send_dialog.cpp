// The send dialog driven as a user drives it, against the stand-in for KDE
// Connect: the phones offered, what is refused before anything runs, and what
// each outcome says, with the dialog left open to try again.

#include "kde_connect_stand_in.h"

#include "sending/send_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TestSendDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void offersPhonesLastUsedFirst();
    void refusedBeforeAnythingRuns_data();
    void refusedBeforeAnythingRuns();
    void outcomes_data();
    void outcomes();
    void closingWhileSendingStopsWaiting();

private:
    template <typename T> T* find(const char* name) const
    {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    QString status() const { return find<QLabel>("sendStatusLabel")->text(); }
    // Shows the dialog and waits for its list of phones.
    void open(const QString& number, const QString& text);
    void clickSendAndWait();

    std::unique_ptr<KdeConnectStandIn> standIn;
    std::unique_ptr<SendDialog> dialog;
    std::unique_ptr<QSignalSpy> sentThrough;
};

void TestSendDialog::init()
{
    standIn = std::make_unique<KdeConnectStandIn>();
    dialog = std::make_unique<SendDialog>();
    dialog->setTimeout(500);
    sentThrough = std::make_unique<QSignalSpy>(dialog.get(), &SendDialog::sentThrough);
}

void TestSendDialog::cleanup()
{
    sentThrough.reset();
    dialog.reset();
    standIn.reset();
}

void TestSendDialog::open(const QString& number, const QString& text)
{
    dialog->setMessage(number, text, QString::fromUtf8("SMS: 1 · Unicode · ostáva 60"));
    dialog->show();
    QTRY_VERIFY(find<QPushButton>("sendButton")->isEnabled());
}

void TestSendDialog::clickSendAndWait()
{
    auto* sendButton = find<QPushButton>("sendButton");
    QTest::mouseClick(sendButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(sendButton->isEnabled(), 5000);
}

void TestSendDialog::offersPhonesLastUsedFirst()
{
    dialog->setLastDevice("xyz789");
    open("0903 123 456", "Ahoj\r\nzajtra");
    auto* phones = find<QComboBox>("sendDeviceCombo");
    QCOMPARE(phones->count(), 2);
    QCOMPARE(phones->itemText(0), QString::fromUtf8("Druhý telefón"));
    QCOMPARE(phones->currentData().toString(), QStringLiteral("xyz789"));
    QCOMPARE(find<QLineEdit>("sendNumberEdit")->text(), QStringLiteral("0903 123 456"));
    QCOMPARE(status(), QString());
    QCOMPARE(find<QLabel>("sendFirstLineLabel")->text(), QStringLiteral("Ahoj"));
    QCOMPARE(find<QLabel>("sendCostLabel")->text(),
             QString::fromUtf8("SMS: 1 · Unicode · ostáva 60"));
}

void TestSendDialog::refusedBeforeAnythingRuns_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("says");
    QTest::newRow("letters in the number") << "0903 abc"
                                           << "text"
                                           << "Telefónne číslo";
    QTest::newRow("two digits") << "+12"
                                << "text"
                                << "Telefónne číslo";
    QTest::newRow("a second plus") << "+421+903"
                                   << "text"
                                   << "Telefónne číslo";
    QTest::newRow("empty text") << "0903123456"
                                << ""
                                << "Správa je prázdna";
}

void TestSendDialog::refusedBeforeAnythingRuns()
{
    QFETCH(QString, number);
    QFETCH(QString, text);
    QFETCH(QString, says);
    open(number, text);
    QTest::mouseClick(find<QPushButton>("sendButton"), Qt::LeftButton);
    QVERIFY2(status().startsWith(says), qPrintable(status()));
    QCOMPARE(standIn->calls().size(), 1); // the list when it opened
    QVERIFY(dialog->isVisible());
    QCOMPARE(sentThrough->size(), 0);
}

void TestSendDialog::outcomes_data()
{
    QTest::addColumn<QByteArray>("sendMode");
    QTest::addColumn<QByteArray>("listAgainMode");
    QTest::addColumn<QString>("says");
    QTest::addColumn<bool>("used");
    QTest::newRow("handed over") << QByteArray("ok") << QByteArray("devices")
                                 << "Správa bola odovzdaná KDE Connect na odoslanie cez telefón "
                                    "Pixel 7."
                                 << true;
    QTest::newRow("phone gone out of reach") << QByteArray("ok") << QByteArray("none")
                                             << "Nenašiel sa žiadny spárovaný telefón" << false;
    QTest::newRow("command fails") << QByteArray("error") << QByteArray("devices")
                                   << "KDE Connect hlási chybu: error: the KDE Connect daemon "
                                      "is not running"
                                   << false;
    QTest::newRow("no answer") << QByteArray("hang") << QByteArray("devices")
                               << "KDE Connect neodpovedal do 15 sekúnd. Správa mu už mohla byť "
                                  "odovzdaná"
                               << false;
}

void TestSendDialog::outcomes()
{
    QFETCH(QByteArray, sendMode);
    QFETCH(QByteArray, listAgainMode);
    QFETCH(QString, says);
    QFETCH(bool, used);
    open("+421 903 123 456", "Ahoj");
    standIn->answer(listAgainMode, sendMode);
    clickSendAndWait();
    QVERIFY2(status().startsWith(says), qPrintable(status()));
    QVERIFY(dialog->isVisible());
    QCOMPARE(sentThrough->size(), used ? 1 : 0);
    if (used)
        QCOMPARE(sentThrough->first().first().toString(), QStringLiteral("abc123"));
    const auto calls = standIn->calls();
    QCOMPARE(calls.size(), listAgainMode == "none" ? 2 : 3);
    if (calls.size() == 3)
        QCOMPARE(calls.last(), (QStringList{"--device", "abc123", "--destination", "+421903123456",
                                            "--send-sms", "Ahoj"}));

    // Enter after the hand-over closes the dialog; after a failure it tries
    // again.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    QCOMPARE(dialog->isVisible(), !used);
    if (used)
        QCOMPARE(standIn->calls().size(), calls.size());
    else
        QTRY_VERIFY(standIn->calls().size() > calls.size());
}

void TestSendDialog::closingWhileSendingStopsWaiting()
{
    open("0903123456", "Ahoj");
    standIn->answer("devices", "hang");
    auto* sendButton = find<QPushButton>("sendButton");
    QTest::mouseClick(sendButton, Qt::LeftButton);
    QTRY_VERIFY(standIn->hungCallRuns());
    QVERIFY(!sendButton->isEnabled());
    QTest::mouseClick(find<QPushButton>("sendCancelButton"), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(!standIn->hungCallRuns());
    QCOMPARE(sentThrough->size(), 0);

    // Open again, it is ready for the next try.
    standIn->answer("devices", "ok");
    open("0903123456", "Ahoj");
    clickSendAndWait();
    QCOMPARE(sentThrough->size(), 1);
}

ZELVIK_TEST(TestSendDialog)
#include "tst_send_dialog.moc"
