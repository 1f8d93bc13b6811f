// The send dialog driven as a user drives it, against the stand-in for KDE
// Connect: the phones offered, what is refused before anything runs, and what
// each outcome says, with the dialog left open to try again.

#include "kde_connect_stand_in.h"

#include "editor/modal_answers.h"
#include "sending/phone_number.h"
#include "sending/send_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

class TestSendDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void offersPhonesLastUsedFirst();
    void numbers_data();
    void numbers();
    void doubtfulNumbersAsked_data();
    void doubtfulNumbersAsked();
    void doubtfulRowsLeftOut();
    void sameNumberListedOnce_data();
    void sameNumberListedOnce();
    void refusedBeforeAnythingRuns_data();
    void refusedBeforeAnythingRuns();
    void costAskedAboveThreeSms_data();
    void costAskedAboveThreeSms();
    void costTakenAsGiven();
    void outcomes_data();
    void outcomes();
    void sendOutlivesHidingAndMinimising_data();
    void sendOutlivesHidingAndMinimising();
    void closingWhileSendingStopsWaiting_data();
    void closingWhileSendingStopsWaiting();
    void programGoingWhileSending();

private:
    // Widgets are looked up by object name and by type, so renaming one in the dialog, or changing
    // its class to an unrelated one, makes this return null.
    template <typename T> T* find(const char* name) const
    {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    QString status() const { return find<QLabel>("sendStatusLabel")->text(); }
    // Shows the dialog and waits for its list of phones.
    void open(const QString& number, const QString& text);
    void clickSendAndWait();
    // Clicks "Poslať" and waits for the hand-over to run.
    void startSend(const QString& number, const QString& text, const QByteArray& sendMode);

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
    // The region is shared by the whole program, not held by the dialog, and numbers() changes it.
    // Setting it back here and not in the test means that it is restored after a failed check too,
    // because cleanup() runs in either case.
    phonenumber::setRegion(u"SK");
    sentThrough.reset();
    dialog.reset();
    standIn.reset();
}

void TestSendDialog::open(const QString& number, const QString& text)
{
    // The cost is counted here and handed in, as the dialog does not count the text itself;
    // costTakenAsGiven() relies on that and passes its own count instead.
    dialog->setMessage(number, text, sms::costOf(text));
    dialog->show();
    QTRY_VERIFY(find<QPushButton>("sendButton")->isEnabled());
}

void TestSendDialog::clickSendAndWait()
{
    auto* sendButton = find<QPushButton>("sendButton");
    QTest::mouseClick(sendButton, Qt::LeftButton);
    // The button is disabled while a send runs, so its being enabled again marks the end, whatever
    // the outcome. A refusal leaves it enabled and the wait ends at once. The status and the log
    // can be read straight after this.
    QTRY_VERIFY_WITH_TIMEOUT(sendButton->isEnabled(), 5000);
}

void TestSendDialog::startSend(const QString& number, const QString& text,
                               const QByteArray& sendMode)
{
    open(number, text);
    // Set after open(), as the opening lists the phones too: the click then finds them listed as
    // usual and only the hand-over gets sendMode. That mode has to keep the call running ("hang"
    // or "wait"), or the check for a hung call below may never see one.
    standIn->answer("devices", sendMode);
    QTest::mouseClick(find<QPushButton>("sendButton"), Qt::LeftButton);
    QTRY_VERIFY(standIn->hungCallRuns());
    QVERIFY(!find<QPushButton>("sendButton")->isEnabled());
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
    // The line break counts as one character although it is typed as two: 4 for "Ahoj", 1 for the
    // break and 6 for "zajtra" make 11, and 160 - 11 leaves 149.
    QCOMPARE(find<QLabel>("sendCostLabel")->text(),
             QString::fromUtf8("SMS: 1 · GSM 7-bit · ostáva 149"));
}

void TestSendDialog::numbers_data()
{
    // The region decides only how a number without a country prefix is read: "601 123 456" becomes
    // +420601123456 in CZ, while the same kind of number with +420 in front gives its country
    // itself in SK. "says" is the beginning of the status, not all of it.
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent"); // empty: refused
    QTest::addColumn<QString>("says");
    const QString handedOver = QStringLiteral("Správa bola odovzdaná");
    QTest::newRow("Slovak mobile, national") << "SK"
                                             << "0905 123 456"
                                             << "+421905123456" << handedOver;
    QTest::newRow("Slovak mobile, international") << "SK"
                                                  << "+421 905 123 456"
                                                  << "+421905123456" << handedOver;
    QTest::newRow("Slovak mobile, 00") << "SK"
                                       << "00421 905 123 456"
                                       << "+421905123456" << handedOver;
    QTest::newRow("trunk prefix dropped") << "SK"
                                          << "+421 (0)905 123 456"
                                          << "+421905123456" << handedOver;
    QTest::newRow("slash inside one number") << "SK"
                                             << "0905/123 456"
                                             << "+421905123456" << handedOver;
    QTest::newRow("Czech mobile") << "SK"
                                  << "+420 601 123 456"
                                  << "+420601123456" << handedOver;
    QTest::newRow("Czech mobile, region Czechia") << "CZ"
                                                  << "601 123 456"
                                                  << "+420601123456" << handedOver;
    QTest::newRow("German mobile") << "SK"
                                   << "+49 1512 3456789"
                                   << "+4915123456789" << handedOver;
    QTest::newRow("Austrian mobile") << "SK"
                                     << "+43 664 1234567"
                                     << "+436641234567" << handedOver;
    QTest::newRow("US number") << "SK"
                               << "+1 650 253 0000"
                               << "+16502530000" << handedOver;
    QTest::newRow("short number") << "SK"
                                  << "112"
                                  << ""
                                  << "Číslo je príliš krátke.";
    // Eleven digits are still within the general limit of 15, so this is refused by the rules of
    // the country. The row with two numbers run together has 20 digits and gets the message about
    // 15 digits instead.
    QTest::newRow("long number") << "SK"
                                 << "0905 123 4567"
                                 << ""
                                 << "Číslo je príliš dlhé.";
    QTest::newRow("no such country") << "SK"
                                     << "+999 123 456"
                                     << ""
                                     << "Neznáma predvoľba krajiny.";
    QTest::newRow("two numbers run together")
        << "SK"
        << "0905 123 456 / 0911 222 333"
        << ""
        << "Telefónne číslo má viac ako 15 číslic. Zadajte iba jedno číslo.";
    QTest::newRow("empty") << "SK"
                           << ""
                           << ""
                           << "Zadajte telefónne číslo príjemcu.";
    QTest::newRow("spaces only") << "SK"
                                 << "  "
                                 << ""
                                 << "Zadajte telefónne číslo príjemcu.";
    QTest::newRow("letters in the number") << "SK"
                                           << "0903 abc"
                                           << ""
                                           << "Telefónne číslo môže obsahovať iba číslice";
    // Two digits are too few to be taken as a number at all and get the message about the form.
    // "112", with three, passes that check and is then refused as too short.
    QTest::newRow("two digits") << "SK"
                                << "+12"
                                << ""
                                << "Telefónne číslo môže obsahovať iba číslice";
    QTest::newRow("a second plus") << "SK"
                                   << "+421+903"
                                   << ""
                                   << "Telefónne číslo môže obsahovať iba číslice";
}

void TestSendDialog::numbers()
{
    QFETCH(QString, region);
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(QString, says);
    phonenumber::setRegion(region);
    open(typed, "Ahoj");
    clickSendAndWait();
    QVERIFY2(status().startsWith(says), qPrintable(status()));
    // The opening alone already logs a listing, so for a refused number the last call must still
    // be a listing. For an accepted one the number must arrive in international form, without
    // spaces, slashes or the bracketed trunk zero.
    const QStringList lastCall = standIn->calls().last();
    if (sent.isEmpty()) {
        QCOMPARE(lastCall, (QStringList{"--list-available", "--id-name-only"}));
    } else {
        QCOMPARE(lastCall,
                 (QStringList{"--device", "abc123", "--destination", sent, "--send-sms", "Ahoj"}));
    }
}

void TestSendDialog::doubtfulNumbersAsked_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("question");
    // A landline is a valid number, so it loses its trunk zero as a mobile does: 02/5930 1111
    // becomes +421 and 259301111. The row with a digit missing fits no known range, and there the
    // zero stays: +421 and 090512345.
    QTest::newRow("landline") << "02/5930 1111"
                              << "+421259301111"
                              << "02/5930 1111 je pevná linka: SMS tam nemusí prísť.\n\n"
                                 "Poslať SMS aj na toto číslo?";
    QTest::newRow("a digit missing")
        << "0905 12 345"
        << "+421090512345"
        << "0905 12 345 nepatrí do žiadneho rozsahu čísel, ktorý Zelvik pozná: SMS tam nemusí "
           "prísť.\n\nPoslať SMS aj na toto číslo?";
}

void TestSendDialog::doubtfulNumbersAsked()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(QString, question);
    for (const QString& answer : {QStringLiteral("&No"), QStringLiteral("&Yes")}) {
        open(typed, "Ahoj");
        // Taken anew for each answer, after open(), because the log keeps growing through both
        // rounds. With "No" it must not grow at all, which shows that the question comes before
        // the phones are listed again.
        const qsizetype callsBefore = standIn->calls().size();
        ModalAnswers answers;
        // The answer is prepared before the click, since the box appears as a consequence of it
        // and something has to be ready to close it.
        const auto asked = answers.expectBox(answer);
        clickSendAndWait();
        QCOMPARE(asked->text, question);
        // "No" is the default, so that an Enter pressed without reading does not send to a
        // doubtful number.
        QCOMPARE(asked->defaultButton, QStringLiteral("&No"));
        if (answer == u"&No") {
            QCOMPARE(standIn->calls().size(), callsBefore);
            QCOMPARE(status(), QStringLiteral("Nič nebolo poslané."));
            // Left typed, to be mended.
            QCOMPARE(find<QLineEdit>("sendNumberEdit")->text(), typed);
        } else {
            QCOMPARE(standIn->calls().last(), (QStringList{"--device", "abc123", "--destination",
                                                           sent, "--send-sms", "Ahoj"}));
        }
        QCOMPARE(answers.unexpected, QStringList());
        dialog->hide();
    }
}

void TestSendDialog::doubtfulRowsLeftOut()
{
    open(QString(), "Ahoj");
    auto* numberEdit = find<QLineEdit>("sendNumberEdit");
    for (const char* number : {"0905 111 222", "02/5930 1111", "0905 12 345"}) {
        numberEdit->setText(number);
        QTest::mouseClick(find<QPushButton>("sendAddButton"), Qt::LeftButton);
    }
    // Typed, a mobile goes without a question.
    numberEdit->setText("0911 222 333");
    ModalAnswers answers;
    // One box covers all doubtful numbers, a line for each, and ends in the plural. "No" applies
    // to those numbers only: the mobile in the list and the one still typed in the field are sent
    // to.
    const auto asked = answers.expectBox("&No");
    clickSendAndWait();
    QCOMPARE(asked->text,
             QStringLiteral("02/5930 1111 je pevná linka: SMS tam nemusí prísť.\n"
                            "0905 12 345 nepatrí do žiadneho rozsahu čísel, ktorý Zelvik pozná: "
                            "SMS tam nemusí prísť.\n\nPoslať SMS aj na tieto čísla?"));
    QStringList destinations;
    // The log also holds listings, which have two arguments, so the size is checked before the
    // third and fourth are read. In a send these are "--destination" and the number. The numbers
    // from the list go first, the typed one last.
    for (const QStringList& call : standIn->calls())
        if (call.size() > 3 && call[2] == u"--destination")
            destinations << call[3];
    QCOMPARE(destinations, (QStringList{"+421905111222", "+421911222333"}));
    // Unticked, the user's to tick again: the next "Poslať" has no one to ask about.
    auto* list = find<QTreeWidget>("sendRecipientList");
    // Rows 1 and 2 are the landline and the number with a digit missing, in the order they were
    // added. They stay in the list and only lose their tick.
    QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
    QCOMPARE(list->topLevelItem(2)->checkState(0), Qt::Unchecked);
    QCOMPARE(answers.unexpected, QStringList());
}

void TestSendDialog::sameNumberListedOnce_data()
{
    // Numbers are compared in their international form, not as typed. 0905 123 456 and +421 (0)905
    // 123 456 are both +421905123456, so they are one; +420 905 123 456 differs from 0905 123 456,
    // which is read as +421, though the last nine digits agree.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("national and international") << "0905 123 456"
                                                << "+421 (0)905 123 456" << true;
    QTest::newRow("00 and without the trunk prefix") << "00421 905 123 456"
                                                     << "905123456" << true;
    QTest::newRow("Czech and Slovak") << "+420 601 123 456"
                                      << "+421 601 123 456" << false;
    QTest::newRow("national is Slovak") << "+420 905 123 456"
                                        << "0905 123 456" << false;
}

void TestSendDialog::sameNumberListedOnce()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    open(QString(), "Ahoj");
    auto* numberEdit = find<QLineEdit>("sendNumberEdit");
    for (const QString& number : {first, second}) {
        numberEdit->setText(number);
        QTest::mouseClick(find<QPushButton>("sendAddButton"), Qt::LeftButton);
    }
    auto* list = find<QTreeWidget>("sendRecipientList");
    QCOMPARE(list->topLevelItemCount(), same ? 1 : 2);
    // The message names the number just refused first and then the one already listed, each as the
    // user typed it, so that two different spellings can be recognised as one number. When both
    // are added, the status stays empty.
    QCOMPARE(status(),
             same ? QStringLiteral("Číslo %1 už je medzi príjemcami: %2.").arg(second, first)
                  : QString());
}

void TestSendDialog::refusedBeforeAnythingRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("says");
    QTest::newRow("empty text") << ""
                                << "Správa je prázdna";
    // An "a" is one byte, so this text has exactly kMaxArgumentBytes bytes: the limit itself is
    // already refused, and the longest text that can pass is shorter.
    QTest::newRow("text longer than one argument")
        << QString(KdeConnect::kMaxArgumentBytes, u'a')
        << "Text je príliš dlhý na poslanie cez telefón.";
}

void TestSendDialog::refusedBeforeAnythingRuns()
{
    QFETCH(QString, text);
    QFETCH(QString, says);
    open("0903123456", text);
    ModalAnswers answers; // none expected
    // Clicked without waiting, because a refusal is said within the click itself: the status is
    // read on the next line. A wait would hide a refusal that came only after something had run.
    QTest::mouseClick(find<QPushButton>("sendButton"), Qt::LeftButton);
    QVERIFY2(status().startsWith(says), qPrintable(status()));
    QVERIFY(find<QLabel>("sendStatusLabel")->property("failure").toBool());
    QCOMPARE(standIn->calls().size(), 1); // the list when it opened
    QVERIFY(dialog->isVisible());
    QCOMPARE(sentThrough->size(), 0);
    QCOMPARE(answers.unexpected, QStringList());
}

void TestSendDialog::costAskedAboveThreeSms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("question"); // empty: none
    QTest::addColumn<QString>("answer");   // a button, or "Enter"
    QTest::addColumn<bool>("sends");
    // A message in several parts holds 153 GSM characters in each, so 459 is the most that fits
    // into three, and one more letter makes four. "č" is outside the GSM alphabet and forces
    // Unicode with 67 to a part: 201 fit into three, and a 202nd character, even a plain "a",
    // needs a fourth.
    const QString gsm3(3 * 153, u'a');
    const QString unicode3(3 * 67, QChar(0x10D));
    QTest::newRow("3 SMS go unasked") << gsm3 << ""
                                      << "" << true;
    QTest::newRow("3 Unicode SMS go unasked") << unicode3 << ""
                                              << "" << true;
    QTest::newRow("4 SMS, Yes") << gsm3 + u'a' << "Správa sa pošle ako 4 SMS. Poslať ?"
                                << "&Yes" << true;
    QTest::newRow("4 Unicode SMS, No") << unicode3 + u'a' << "Správa sa pošle ako 4 SMS. Poslať ?"
                                       << "&No" << false;
    QTest::newRow("12 SMS, Enter means No")
        << QString(12 * 153, u'a') << "Správa sa pošle ako 12 SMS. Poslať ?"
        << "Enter" << false;
}

void TestSendDialog::costAskedAboveThreeSms()
{
    QFETCH(QString, text);
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(bool, sends);
    open("0903123456", text);
    ModalAnswers answers;
    // Stays null in rows that expect no question; there the check that nothing unexpected appeared
    // proves that none was asked. It is shared, because the box is recorded by a handler that runs
    // during the click and read here afterwards.
    std::shared_ptr<SeenBox> seen;
    if (answer == u"Enter") {
        seen = std::make_shared<SeenBox>();
        // expectBox() answers with a named button. This row must press Enter in the box instead,
        // so that the default button decides; the contents are recorded first, while the box is
        // still open.
        answers.expect([seen](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            seeBox(box, *seen, QString());
            QTest::keyClick(box, Qt::Key_Return);
        });
    } else if (!answer.isEmpty()) {
        seen = answers.expectBox(answer);
    }
    clickSendAndWait();
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.unexpected, QStringList());
    if (seen) {
        QCOMPARE(seen->text, question);
        QCOMPARE(seen->buttons, (QStringList{"&Yes", "&No"}));
    }
    const QStringList lastCall = standIn->calls().last();
    // Declining must leave no trace of a send: neither a "--send-sms" call nor the signal. The two
    // are checked together, so that the signal cannot be given without a hand-over.
    QCOMPARE(lastCall.contains("--send-sms"), sends);
    QCOMPARE(sentThrough->isEmpty(), !sends);
    if (sends)
        QCOMPARE(lastCall.last(), text);
}

void TestSendDialog::costTakenAsGiven()
{
    // The editor has counted the text already: the dialog shows that count
    // and asks by it, and counts nothing again.
    sms::Cost counted;
    // Deliberately wrong for "Ahoj", which is one SMS with 156 characters left. Five parts and 100
    // left can therefore only come from the count passed in, and so can the question about 5 SMS.
    counted.parts = 5;
    counted.left = 100;
    dialog->setMessage("0903123456", "Ahoj", counted);
    dialog->show();
    QTRY_VERIFY(find<QPushButton>("sendButton")->isEnabled());
    QCOMPARE(find<QLabel>("sendCostLabel")->text(),
             QString::fromUtf8("SMS: 5 · GSM 7-bit · ostáva 100"));
    ModalAnswers answers;
    const std::shared_ptr<SeenBox> seen = answers.expectBox("&No");
    clickSendAndWait();
    QVERIFY(answers.allAnswered());
    QCOMPARE(seen->text, QString::fromUtf8("Správa sa pošle ako 5 SMS. Poslať ?"));
    QVERIFY(!standIn->calls().last().contains("--send-sms"));
}

void TestSendDialog::outcomes_data()
{
    // "sendMode" answers the hand-over and "listAgainMode" the listing that the click makes before
    // it. Only "devices" lets the click get as far as the hand-over, so with "none" or "hang" in
    // the second column the send answer is never used. "used" tells whether the phone is reported
    // through sentThrough.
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
    QTest::newRow("KDE Connect not running")
        << QByteArray("error") << QByteArray("devices")
        << "KDE Connect na tomto počítači nebeží. Spustite ho (KDE Connect v ponuke aplikácií) a "
           "skúste to znova.\nPodrobnosti: error: the KDE Connect daemon is not running"
        << false;
    QTest::newRow("no session bus")
        << QByteArray("nobus") << QByteArray("devices")
        << "KDE Connect sa nedá zastihnúť: chýba zbernica D-Bus prihlásenej pracovnej plochy. "
           "Spustite Zelvik v grafickom prostredí, do ktorého ste prihlásený, a skúste to znova."
           "\nPodrobnosti: error: Not connected to D-Bus server"
        << false;
    QTest::newRow("exit code without a word")
        << QByteArray("exit3") << QByteArray("devices")
        << "Príkaz kdeconnect-cli skončil s chybou 3. Skúste to znova; ak chyba trvá, reštartujte "
           "KDE Connect."
        << false;
    // A hand-over without an answer is uncertain, so the text warns of a message arriving twice.
    // When the listing gets no answer, the hand-over has not begun, and the text can say that
    // nothing was sent.
    QTest::newRow("no answer to the send")
        << QByteArray("hang") << QByteArray("devices")
        << "KDE Connect neodpovedal do 15 sekúnd. Správa mu už mohla byť odovzdaná: ak ju pošlete "
           "znova, môže prísť dvakrát."
        << false;
    QTest::newRow("no list of phones in time")
        << QByteArray("ok") << QByteArray("hang")
        << "KDE Connect neodpovedal do 15 sekúnd pri hľadaní telefónov. Nič nebolo poslané; "
           "skúste to znova."
        << false;
}

void TestSendDialog::outcomes()
{
    QFETCH(QByteArray, sendMode);
    QFETCH(QByteArray, listAgainMode);
    QFETCH(QString, says);
    QFETCH(bool, used);
    open("+421 903 123 456", "Ahoj");
    // The listing comes first and the send second. It is set after open(), which needs its own
    // listing to succeed before the button can be clicked.
    standIn->answer(listAgainMode, sendMode);
    clickSendAndWait();
    QVERIFY2(status().startsWith(says), qPrintable(status()));
    QVERIFY(dialog->isVisible());
    QCOMPARE(sentThrough->size(), used ? 1 : 0);
    if (used)
        QCOMPARE(sentThrough->first().first().toString(), QStringLiteral("abc123"));
    const auto calls = standIn->calls();
    const bool sendRan = listAgainMode == "devices";
    QCOMPARE(calls.last().contains("--send-sms"), sendRan);
    if (sendRan)
        QCOMPARE(calls.last(), (QStringList{"--device", "abc123", "--destination", "+421903123456",
                                            "--send-sms", "Ahoj"}));

    // Enter after the hand-over closes the dialog; after a failure it tries
    // again, but not after no answer: the message may have gone out.
    const bool retried = !used && sendMode != "hang";
    // Sent to the dialog and not to a button, so the default button takes it. That is why the
    // default has to move with the outcome: closing after a hand-over, trying again after a
    // failure that is certain, and neither of these after a send without an answer.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    QCOMPARE(dialog->isVisible(), !used);
    if (retried)
        QTRY_VERIFY(standIn->calls().size() > calls.size());
    else
        QCOMPARE(standIn->calls().size(), calls.size());
}

void TestSendDialog::sendOutlivesHidingAndMinimising_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("hidden and shown") << "hide";
    QTest::newRow("minimised and restored") << "minimise";
    QTest::newRow("window state minimised and back") << "state";
}

void TestSendDialog::sendOutlivesHidingAndMinimising()
{
    QFETCH(QString, how);
    // The send must last through all the changes of the window, so the short timeout from init()
    // is lifted. The "wait" mode holds the call until release() lets it finish successfully.
    dialog->setTimeout(60000);
    startSend("0903123456", "Ahoj", "wait");
    const QList<QStringList> calls = standIn->calls();
    if (how == u"hide") {
        dialog->hide();
        dialog->show();
    } else if (how == u"minimise") {
        dialog->showMinimized();
        // Whether a minimised window still counts as exposed depends on the platform, so either
        // state will do before it is restored.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()) || dialog->isMinimized());
        dialog->showNormal();
    } else {
        dialog->setWindowState(Qt::WindowMinimized);
        dialog->setWindowState(Qt::WindowNoState);
    }
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // The send still runs, and the phones are not listed meanwhile.
    QVERIFY(standIn->hungCallRuns());
    // Showing the dialog normally lists the phones, as open() relies on. While a send is running,
    // that listing must not happen, so the log has to be exactly the same as before the window was
    // hidden.
    QCOMPARE(standIn->calls(), calls);

    standIn->release();
    QTRY_VERIFY_WITH_TIMEOUT(!sentThrough->isEmpty(), 10000);
    QCOMPARE(sentThrough->first().first().toString(), QStringLiteral("abc123"));
    QVERIFY2(status().startsWith(QString::fromUtf8("Správa bola odovzdaná")), qPrintable(status()));
    QVERIFY(find<QPushButton>("sendCancelButton")->isDefault());
    QVERIFY(!find<QPushButton>("sendButton")->isDefault());
}

void TestSendDialog::closingWhileSendingStopsWaiting_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("listMode");
    QTest::addColumn<QByteArray>("sendMode");
    QTest::addColumn<bool>("told"); // that the message may still go out
    QTest::newRow("Storno") << "Storno" << QByteArray("devices") << QByteArray("hang") << true;
    QTest::newRow("Esc") << "Esc" << QByteArray("devices") << QByteArray("hang") << true;
    QTest::newRow("close button") << "close" << QByteArray("devices") << QByteArray("hang") << true;
    // Stopped while the phone was being checked: nothing was handed over.
    QTest::newRow("Storno before the hand-over")
        << "Storno" << QByteArray("hang") << QByteArray("ok") << false;
}

void TestSendDialog::closingWhileSendingStopsWaiting()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, listMode);
    QFETCH(QByteArray, sendMode);
    QFETCH(bool, told);
    open("0903123456", "Ahoj");
    standIn->answer(listMode, sendMode);
    QTest::mouseClick(find<QPushButton>("sendButton"), Qt::LeftButton);
    // True for whichever call hangs: the hand-over in the first three rows, the listing in the
    // last. Closing earlier would test a dialog with nothing to stop.
    QTRY_VERIFY(standIn->hungCallRuns());

    ModalAnswers answers;
    // Prepared before closing, since closing brings up the notice. In the row stopped during the
    // listing nothing is expected, and the check of unexpected boxes at the end fails if a notice
    // appears after all.
    const auto notice = told ? answers.expectBox("OK") : nullptr;
    if (how == u"Storno")
        QTest::mouseClick(find<QPushButton>("sendCancelButton"), Qt::LeftButton);
    else if (how == u"Esc")
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    else
        dialog->close();
    QVERIFY(!dialog->isVisible());
    // Checked without waiting: the call has to be ended by the time closing returns, not some time
    // later. The notice below may come after that, so it is waited for.
    QVERIFY(!standIn->hungCallRuns());
    QCOMPARE(sentThrough->size(), 0);
    if (notice) {
        QTRY_VERIFY(answers.allAnswered());
        QCOMPARE(notice->caption, QStringLiteral("Information"));
        // It names whom: the dialog that showed it is gone.
        QCOMPARE(notice->text,
                 QString::fromUtf8("Posielanie bolo zastavené. KDE Connect už mohol správu "
                                   "odovzdať telefónu, takže ešte môže odísť: ak ju pošlete znova, "
                                   "môže prísť dvakrát.\n"
                                   "Bez odpovede, možno odovzdaná: 0903123456."));
    }

    // Open again, it is ready for the next try.
    standIn->answer("devices", "ok");
    open("0903123456", "Ahoj");
    clickSendAndWait();
    QCOMPARE(sentThrough->size(), 1);
    QCOMPARE(answers.unexpected, QStringList());
}

void TestSendDialog::programGoingWhileSending()
{
    // The dialog goes with the program's window: the send ends at once,
    // said where it can be without a box, and nothing waits for it.
    startSend("0903123456", "Ahoj", "hang");
    // Has to be registered before the dialog is destroyed, because the warning comes from its
    // destruction. Qt Test also fails the test if an announced message never arrives, so this
    // checks the text as well as silencing it.
    QTest::ignoreMessage(QtWarningMsg,
                         "Posielanie bolo zastavené. KDE Connect už mohol správu odovzdať "
                         "telefónu, takže ešte môže odísť: ak ju pošlete znova, môže prísť "
                         "dvakrát.");
    // Destroyed without being closed first, as when its window's owner goes away. The call must be
    // over when this returns; cleanup() then finds the pointer empty and has nothing left to
    // destroy.
    dialog.reset();
    QVERIFY(!standIn->hungCallRuns());
}

ZELVIK_TEST(TestSendDialog)
#include "tst_send_dialog.moc"
