// One text to several recipients in the send dialog, against the stand-in for
// KDE Connect: the exact commands of each round, in their order, and what the
// list shows for each recipient at its end; the retry, the stop, and the rule
// that no one is sent the message twice.

#include "kde_connect_stand_in.h"

#include "editor/modal_answers.h"
#include "sending/send_dialog.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The one command that lists phones. The dialog runs it when it opens and again at the start of a
// round, so a plain round begins with two of these in the expected calls.
const QStringList kList = {"--list-available", "--id-name-only"};

// A Slovak number typed at home, as KDE Connect gets it.
QString handedOverForm(const QString& national)
{
    // Drops the leading zero and puts the country code in its place: "0901111111" becomes
    // "+421901111111". The argument must be in national form without spaces, because only its
    // first character is removed.
    return QStringLiteral("+421") + national.mid(1);
}

// The exact argument list of one send. The tests compare whole lists, so a change in the order of
// the options, the device id or the text "Ahoj" shows up as a failure here.
QStringList sendTo(const QString& number)
{
    // "Ahoj" has to stay the same text that open() gives to the dialog.
    return {"--device", "abc123", "--destination", handedOverForm(number), "--send-sms", "Ahoj"};
}

// The expected messages further down spell these numbers out as literals, as in "Odovzdaná:
// 0901111111.", so a change here has to be made there too. They differ from each other because the
// dialog refuses a number it already holds.
const QString kA = QStringLiteral("0901111111");
const QString kB = QStringLiteral("0902222222");
const QString kC = QStringLiteral("0903333333");

} // namespace

class TestSendRounds : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rounds_data();
    void rounds();
    void listShownOnceItHoldsSomeone();
    void removedWithDeleteOrItsMenu();
    void handedOverNeverAgain();
    void closingAsksWhileSomeAreUnreached_data();
    void closingAsksWhileSomeAreUnreached();
    void closingDuringRoundStopsItFirst_data();
    void closingDuringRoundStopsItFirst();
    void enterPressesFocusedButton_data();
    void enterPressesFocusedButton();
    void sendAfterPhoneIsBack_data();
    void sendAfterPhoneIsBack();
    void reopenedWithFocusInNumberField();
    void typedWhilePhonesAreListed();
    void longFailureShownInFull();
    void manyFailuresKeepDialogOnScreen();
    void sendKilledMayHaveGone_data();
    void sendKilledMayHaveGone();

private:
    // Looks a widget up by its object name inside the dialog. It gives null if the name or the
    // type does not match, and the helpers below use the result unchecked, so a renamed widget
    // crashes the test instead of failing a comparison.
    template <typename T> T* find(const char* name) const
    {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    QTreeWidget* list() const { return find<QTreeWidget>("sendRecipientList"); }
    QLineEdit* field() const { return find<QLineEdit>("sendNumberEdit"); }
    QString status() const { return find<QLabel>("sendStatusLabel")->text(); }
    // What the list shows: "number: state" for each recipient.
    QStringList shown() const;
    // Shows the dialog with the text "Ahoj" and waits until its first listing of phones is over,
    // so a test that starts with this has one listing in the calls already.
    void open();
    // Typed into the number field and added with Enter.
    void add(const QString& number);
    void clickSend();
    // To be called straight after clickSend(): it takes a disabled "Poslať" as the sign that a
    // round is running.
    void waitForRoundEnd();

    std::unique_ptr<KdeConnectStandIn> standIn;
    std::unique_ptr<SendDialog> dialog;
};

void TestSendRounds::init()
{
    standIn = std::make_unique<KdeConnectStandIn>();
    dialog = std::make_unique<SendDialog>();
    // A "hang" answer runs into this limit. It must stay far below the 10000 ms of
    // waitForRoundEnd(), or a round with a hanging send would fail the wait instead of showing its
    // state.
    dialog->setTimeout(500);
}

void TestSendRounds::cleanup()
{
    dialog.reset();
    standIn.reset();
}

QStringList TestSendRounds::shown() const
{
    QStringList rows;
    for (int row = 0; row < list()->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list()->topLevelItem(row);
        // Column 1 holds the number and column 2 the state. Column 0, which carries the tick, is
        // left out, so tests that care for the tick read checkState(0) themselves.
        rows << item->text(1) + ": " + item->text(2);
    }
    return rows;
}

void TestSendRounds::open()
{
    // The cost is computed from the same text as the message; the two must agree, because the
    // total in the dialog builds on the cost passed here.
    dialog->setMessage(QString(), "Ahoj", sms::costOf(u"Ahoj"));
    dialog->show();
    // The button becomes enabled once the phones are listed. If that does not happen, the macro
    // returns from open() only: the failure is recorded, but the calling test goes on.
    QTRY_VERIFY(find<QPushButton>("sendButton")->isEnabled());
    field()->setFocus();
}

void TestSendRounds::add(const QString& number)
{
    // Replaces whatever the field held. An accepted number leaves the field empty, while a refused
    // one stays in it and would be taken into account by a later "Poslať".
    field()->setText(number);
    QTest::keyClick(field(), Qt::Key_Return);
}

void TestSendRounds::clickSend()
{
    QTest::mouseClick(find<QPushButton>("sendButton"), Qt::LeftButton);
}

void TestSendRounds::waitForRoundEnd()
{
    // The check is made at once and then repeated, so it relies on the click having disabled the
    // button before it returned. Otherwise the wait would end before the round began.
    QTRY_VERIFY_WITH_TIMEOUT(find<QPushButton>("sendButton")->isEnabled(), 10000);
}

void TestSendRounds::rounds_data()
{
    // The names and types here must match the QFETCH lines of rounds(), which look the columns up
    // by name at run time.
    QTest::addColumn<QStringList>("added");   // each typed, then Enter
    QTest::addColumn<QString>("left");        // in the field at "Poslať"
    QTest::addColumn<QStringList>("answers"); // "number=mode" for its sends
    QTest::addColumn<QString>("then");        // "Storno" during B's send, or "retry"
    QTest::addColumn<QList<QStringList>>("calls");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QString>("says");

    const QString handedOver = QString::fromUtf8("Odovzdaná");
    // C is only typed, not added, yet it is sent to and ends up in the list: "Poslať" takes the
    // number in the field along as the last recipient.
    QTest::newRow("all handed over")
        << QStringList{kA, kB} << kC << QStringList{} << ""
        << QList<QStringList>{kList, kList, sendTo(kA), sendTo(kB), sendTo(kC)}
        << QStringList{kA + ": " + handedOver, kB + ": " + handedOver, kC + ": " + handedOver}
        << QString::fromUtf8("Správa bola odovzdaná KDE Connect na odoslanie cez telefón Pixel 7 "
                             "všetkým 3 príjemcom.");
    // The phone is checked again after the failure, before the next send.
    QTest::newRow("one failing in the middle")
        << QStringList{kA, kB, kC} << "" << QStringList{kB + "=exit3"} << ""
        << QList<QStringList>{kList, kList, sendTo(kA), sendTo(kB), kList, sendTo(kC)}
        << QStringList{kA + ": " + handedOver,
                       kB + ": " + QString::fromUtf8("Zlyhala: kdeconnect-cli skončil s chybou 3"),
                       kC + ": " + handedOver}
        << QString::fromUtf8("Odovzdaná na odoslanie cez telefón Pixel 7: 2 z 3.\n"
                             "Zlyhala: 1.\n"
                             "„Poslať“ ju pošle iba zaškrtnutým príjemcom.");
    // The hanging send counts neither as handed over nor as failed, so the summary has a line of
    // its own for it and warns that the message may come twice. The phone is listed again before
    // C, as after a failure.
    QTest::newRow("one hanging past the time limit")
        << QStringList{kA, kB, kC} << "" << QStringList{kB + "=hang"} << ""
        << QList<QStringList>{kList, kList, sendTo(kA), sendTo(kB), kList, sendTo(kC)}
        << QStringList{kA + ": " + handedOver,
                       kB + ": " + QString::fromUtf8("Bez odpovede, možno odovzdaná"),
                       kC + ": " + handedOver}
        << QString::fromUtf8("Odovzdaná na odoslanie cez telefón Pixel 7: 2 z 3.\n"
                             "Bez odpovede, možno odovzdaná: 1. Ak ju pošlete znova, "
                             "môže prísť dvakrát.\n"
                             "„Poslať“ ju pošle iba zaškrtnutým príjemcom.");
    // The send that runs ends as it ends; C's never starts.
    QTest::newRow("Storno during the round")
        << QStringList{kA, kB, kC} << "" << QStringList{kB + "=wait"} << "Storno"
        << QList<QStringList>{kList, kList, sendTo(kA), sendTo(kB)}
        << QStringList{kA + ": " + handedOver, kB + ": " + handedOver,
                       kC + ": " + QString::fromUtf8("Neposlaná")}
        << QString::fromUtf8("Posielanie bolo zastavené.\n"
                             "Odovzdaná na odoslanie cez telefón Pixel 7: 2 z 3.\n"
                             "Neposlaná: 1.\n"
                             "„Poslať“ ju pošle iba zaškrtnutým príjemcom.");
    // "Poslať" after the round goes to B alone.
    QTest::newRow("a retry sends only to the failed one")
        << QStringList{kA, kB, kC} << "" << QStringList{kB + "=exit3"} << "retry"
        << QList<QStringList>{kList, kList,      sendTo(kA), sendTo(kB),
                              kList, sendTo(kC), kList,      sendTo(kB)}
        << QStringList{kA + ": " + handedOver, kB + ": " + handedOver, kC + ": " + handedOver}
        << QString::fromUtf8("Správa bola odovzdaná KDE Connect na odoslanie cez telefón Pixel 7.");
    // The same number written twice more: refused in the list, and not sent
    // again from the field.
    QTest::newRow("a duplicate number typed in two forms")
        << QStringList{"0901 111 111", "+421 901 111 111"} << "+421 (0)901/111-111" << QStringList{}
        << "" << QList<QStringList>{kList, kList, sendTo(kA)}
        << QStringList{"0901 111 111: " + handedOver}
        << QString::fromUtf8("Správa bola odovzdaná KDE Connect na odoslanie cez telefón Pixel 7.");
}

void TestSendRounds::rounds()
{
    QFETCH(QStringList, added);
    QFETCH(QString, left);
    QFETCH(QStringList, answers);
    QFETCH(QString, then);
    QFETCH(QList<QStringList>, calls);
    QFETCH(QStringList, states);
    QFETCH(QString, says);
    open();
    for (const QString& number : added)
        add(number);
    field()->setText(left);
    // "0902222222=exit3" splits at the equals sign into the number, turned into its handed-over
    // form, and the mode "exit3". The answers must be set before the click, as the round may reach
    // the number at any time after it.
    for (const QString& answer : answers)
        standIn->answerSendsTo(handedOverForm(answer.section(u'=', 0, 0)),
                               answer.section(u'=', 1).toLatin1());

    // Made before the click so that no signal of the round is missed.
    QSignalSpy sentThrough(dialog.get(), &SendDialog::sentThrough);
    // Nothing is expected of it: any message box that turns up lands in "unexpected", which the
    // last line requires to be empty. Up to three SMS are sent here without a question.
    ModalAnswers none;
    clickSend();
    if (then == u"Storno") {
        // "Storno" must fall into B's send, so the click waits until that call is really running.
        // Clicked earlier, it could stop the round before B and change the expected calls.
        QTRY_VERIFY(standIn->hungCallRuns());
        QTest::mouseClick(find<QPushButton>("sendCancelButton"), Qt::LeftButton);
        // During a round "Storno" stops the sending and leaves the dialog open; with no round
        // running the same button closes it.
        QVERIFY(dialog->isVisible());
        // Lets B's call finish normally. Until then the round cannot end, since a running send is
        // not cut off.
        standIn->release();
    }
    waitForRoundEnd();
    if (then == u"retry") {
        // Replaces the "exit3" set for B, so the second round succeeds. A and C need no new
        // answer, because their sends are not repeated.
        standIn->answerSendsTo(handedOverForm(kB), "ok");
        clickSend();
        waitForRoundEnd();
    }
    QCOMPARE(standIn->calls(), calls);
    QCOMPARE(shown(), states);
    // Holds for the number left in the field as well: the round has taken it over into the list,
    // or dropped it as a duplicate.
    QCOMPARE(field()->text(), QString());
    QCOMPARE(status(), says);
    // The phone is remembered once a round.
    QCOMPARE(sentThrough.size(), then == u"retry" ? 2 : 1);
    QCOMPARE(none.unexpected, QStringList());
}

// Follows the list and the total from empty to two recipients, watching how the typed text changes
// the count before it is added.
void TestSendRounds::listShownOnceItHoldsSomeone()
{
    open();
    QVERIFY(!list()->isVisible());
    QVERIFY(!find<QLabel>("sendTotalCostLabel")->isVisible());
    // Kept in the list as it was typed, spaces included. Only the command line gets the number in
    // its handed-over form.
    add("0901 111 111");
    QVERIFY(list()->isVisible());
    QCOMPARE(field()->text(), QString());
    // "Pridať" adds as Enter does.
    field()->setText("0902 222 222");
    QTest::mouseClick(find<QPushButton>("sendAddButton"), Qt::LeftButton);
    QCOMPARE(shown(), (QStringList{"0901 111 111: Čaká", "0902 222 222: Čaká"}));
    // A number still typed counts; one that is not a number does not.
    auto* total = find<QLabel>("sendTotalCostLabel");
    QVERIFY(total->isVisible());
    QCOMPARE(total->text(), QString::fromUtf8("2 príjemcovia × 1 SMS = 2 SMS"));
    field()->setText("0903 333 333");
    QCOMPARE(total->text(), QString::fromUtf8("3 príjemcovia × 1 SMS = 3 SMS"));
    // Shorter than a usual mobile number, but still accepted as one, so the count stays at three.
    field()->setText("0903 333");
    QCOMPARE(total->text(), QString::fromUtf8("3 príjemcovia × 1 SMS = 3 SMS"));
    field()->setText("abc");
    QCOMPARE(total->text(), QString::fromUtf8("2 príjemcovia × 1 SMS = 2 SMS"));
    // A bad number is not added, and says why.
    QTest::keyClick(field(), Qt::Key_Return);
    // The Enter just pressed acted on "abc", still in the field from the step before.
    QCOMPARE(list()->topLevelItemCount(), 2);
    QVERIFY(status().startsWith(QString::fromUtf8("Telefónne číslo môže obsahovať iba číslice")));
    // The single call is the listing made on opening; adding and refusing numbers runs no command.
    QCOMPARE(standIn->calls().size(), 1);
}

void TestSendRounds::removedWithDeleteOrItsMenu()
{
    open();
    for (const QString& number : {kA, kB, kC})
        add(number);
    // The Delete key is sent to the list, and it removes the current item, so the current item is
    // set explicitly before each removal instead of relying on where the last one left it.
    list()->setFocus();
    list()->setCurrentItem(list()->topLevelItem(1));
    QTest::keyClick(list(), Qt::Key_Delete);
    QCOMPARE(shown(), (QStringList{kA + ": Čaká", kC + ": Čaká"}));
    auto* remove = list()->findChild<QAction*>("removeRecipientAction");
    // With this policy Qt builds the context menu from the widget's own actions. The action being
    // among them and the policy together stand for the menu, so the test can trigger the action
    // without opening it.
    QVERIFY(remove && list()->actions().contains(remove));
    QCOMPARE(list()->contextMenuPolicy(), Qt::ActionsContextMenu);
    list()->setCurrentItem(list()->topLevelItem(0));
    remove->trigger();
    QCOMPARE(shown(), QStringList{kC + ": Čaká"});
    list()->setCurrentItem(list()->topLevelItem(0));
    QTest::keyClick(list(), Qt::Key_Delete);
    // With its last row gone, the list hides again, as it was before the first recipient.
    QVERIFY(!list()->isVisible());
}

// The dialog remembers who was served apart from the rows of the list. The test tries the number
// again in another written form, then after its row has been deleted, and last a round with nobody
// ticked.
void TestSendRounds::handedOverNeverAgain()
{
    open();
    add(kA);
    add(kB);
    standIn->answerSendsTo(handedOverForm(kB), "exit3");
    clickSend();
    waitForRoundEnd();
    // A copy taken after the round. The comparison at the end shows that none of the steps below
    // ran a command.
    const auto calls = standIn->calls();
    // A got it: no tick to send again, nor a way back in.
    QCOMPARE(list()->topLevelItem(0)->data(0, Qt::CheckStateRole), QVariant());
    // A plain failure keeps its tick, so the next "Poslať" tries B again.
    QCOMPARE(list()->topLevelItem(1)->checkState(0), Qt::Checked);
    add("+421 901 111 111");
    QCOMPARE(status(),
             QString::fromUtf8("Číslu +421 901 111 111 už bola správa v tomto okne odovzdaná."));
    // The refused number stays in the field and is selected, so that typing replaces it.
    QCOMPARE(field()->selectedText(), QStringLiteral("+421 901 111 111"));
    // A number in the list says whose it is.
    add("+421 902 222 222");
    QCOMPARE(status(), QString::fromUtf8("Číslo +421 902 222 222 už je medzi príjemcami: "
                                         "0902222222."));
    // Not even once its row is gone.
    list()->setFocus();
    // After the one round the rows are still in the order they were added: A first, then B.
    list()->setCurrentItem(list()->topLevelItem(0));
    QTest::keyClick(list(), Qt::Key_Delete);
    add(kA);
    QCOMPARE(status(),
             QString::fromUtf8("Číslu 0901111111 už bola správa v tomto okne odovzdaná."));
    // A's row is gone and A was not let in again, which leaves B alone.
    QCOMPARE(list()->topLevelItemCount(), 1);
    // B unticked: nobody left to send to.
    field()->clear();
    // Together with the cleared field, which still held the refused number of A, this leaves no
    // recipient from either source.
    list()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    clickSend();
    QVERIFY(status().startsWith(QString::fromUtf8("Nie je komu poslať")));
    // Not even a listing of phones was run: the check for recipients comes before any command.
    QCOMPARE(standIn->calls(), calls);
}

void TestSendRounds::closingAsksWhileSomeAreUnreached_data()
{
    // The text of the button to press, with its ampersand, as the message box carries it.
    QTest::addColumn<QString>("answer");
    QTest::newRow("No keeps it open") << "&No";
    QTest::newRow("Yes closes") << "&Yes";
}

void TestSendRounds::closingAsksWhileSomeAreUnreached()
{
    QFETCH(QString, answer);
    open();
    add(kA);
    add(kB);
    add(kC);
    // Gives the three recipients three different ends: A is handed over, B fails and C runs past
    // the time limit.
    standIn->answerSendsTo(handedOverForm(kB), "exit3");
    standIn->answerSendsTo(handedOverForm(kC), "hang");
    clickSend();
    waitForRoundEnd();
    ModalAnswers answers;
    // Set up before Esc, because the question may be shown and answered while the key press is
    // still being handled. Its text groups the numbers by state, with C ahead of B although B
    // comes first in the list.
    const auto question = answers.expectBox(answer);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QVERIFY(answers.allAnswered());
    // In the words the list uses for each state.
    QCOMPARE(question->text, QString::fromUtf8("Správa nebola odovzdaná všetkým príjemcom.\n"
                                               "Odovzdaná: 0901111111.\n"
                                               "Bez odpovede, možno odovzdaná: 0903333333.\n"
                                               "Zlyhala: 0902222222.\n"
                                               "Zavrieť aj tak ?"));
    // "No" leaves the dialog open with its list; "Yes" closes it despite B and C.
    QCOMPARE(dialog->isVisible(), answer == u"&No");
    QCOMPARE(answers.unexpected, QStringList());
}

void TestSendRounds::closingDuringRoundStopsItFirst_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("waiting"); // the number whose send runs at the close
    QTest::addColumn<QString>("answer");  // to the question, once the round stopped
    QTest::addColumn<QList<QStringList>>("calls");
    QTest::addColumn<QString>("question");
    // The test itself adds this number as a literal, so the two must stay equal.
    const QString kD = QStringLiteral("0904444444");
    // B's send is running at Esc and is allowed to finish, so two are handed over and the two
    // after it are never started. The question thus describes the state after B's end, not the one
    // at the key press.
    QTest::newRow("Esc during the second of four, Yes")
        << "Esc" << kB << "&Yes" << QList<QStringList>{kList, kList, sendTo(kA), sendTo(kB)}
        << QString::fromUtf8("Správa nebola odovzdaná všetkým príjemcom.\n"
                             "Odovzdaná: 0901111111, 0902222222.\n"
                             "Neposlaná: 0903333333, 0904444444.\n"
                             "Zavrieť aj tak ?");
    // The round stops after A, so the calls hold one send. Answering "No" keeps the dialog open,
    // with three recipients still unserved.
    QTest::newRow("Esc during the first of four, No")
        << "Esc" << kA << "&No" << QList<QStringList>{kList, kList, sendTo(kA)}
        << QString::fromUtf8("Správa nebola odovzdaná všetkým príjemcom.\n"
                             "Odovzdaná: 0901111111.\n"
                             "Neposlaná: 0902222222, 0903333333, 0904444444.\n"
                             "Zavrieť aj tak ?");
    // "Storno" first, then Esc while the round stops: one question, at the end.
    QTest::newRow("Storno, then Esc during the last of four")
        << "Storno Esc" << kD << "&Yes"
        << QList<QStringList>{kList, kList, sendTo(kA), sendTo(kB), sendTo(kC), sendTo(kD)}
        << QString();
}

void TestSendRounds::closingDuringRoundStopsItFirst()
{
    QFETCH(QString, how);
    QFETCH(QString, waiting);
    QFETCH(QString, answer);
    QFETCH(QList<QStringList>, calls);
    QFETCH(QString, question);
    open();
    for (const QString& number : {kA, kB, kC, QStringLiteral("0904444444")})
        add(number);
    // Only this number's send is held back. The ones before it succeed at once, which decides how
    // far the round has come when the dialog is closed.
    standIn->answerSendsTo(handedOverForm(waiting), "wait");
    ModalAnswers answers;
    // Four recipients at one SMS each make four, which is asked about; the three of rounds() are
    // not. The box must be expected before the click that raises it.
    answers.expectBox("&Yes"); // the cost of four SMS
    clickSend();
    QTRY_VERIFY(standIn->hungCallRuns());
    // The cost question must be out of the way here, so that the next expected box can only be the
    // one about closing.
    QVERIFY(answers.allAnswered());
    // Null for the row with an empty question, where all four get the message and no box may
    // appear. The branches below test this pointer.
    const auto asked = question.isEmpty() ? nullptr : answers.expectBox(answer);
    if (how.startsWith(u"Storno"))
        QTest::mouseClick(find<QPushButton>("sendCancelButton"), Qt::LeftButton);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    // Nothing asked, nothing killed, while the running hand-over goes on.
    QCoreApplication::processEvents();
    QVERIFY(dialog->isVisible());
    QVERIFY(standIn->hungCallRuns());
    QVERIFY(status().startsWith(QString::fromUtf8("Zastavujem")));
    // The question is set up but must not have come yet, as what it should say depends on how the
    // running send ends.
    QVERIFY(!asked || !answers.allAnswered());

    standIn->release();
    if (asked) {
        // The round ends and the box appears through the event loop some time after release(),
        // hence the wait instead of a plain check.
        QTRY_VERIFY_WITH_TIMEOUT(answers.allAnswered(), 5000);
        QCOMPARE(asked->text, question);
        QCOMPARE(dialog->isVisible(), answer == u"&No");
    } else {
        // All got it: nothing to ask.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 5000);
    }
    QCOMPARE(standIn->calls(), calls);
    QCOMPARE(answers.unexpected, QStringList());
}

// Each row starts with A in the list and B typed in the field. "listed" and "sends" tell what
// Enter did: added B, closed without it, or sent to both.
void TestSendRounds::enterPressesFocusedButton_data()
{
    QTest::addColumn<QString>("button"); // that has the focus at Enter
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("sends");
    QTest::newRow("number field adds")
        << "sendNumberEdit" << QStringList{kA + ": Čaká", kB + ": Čaká"} << true << 0;
    QTest::newRow("Pridať adds") << "sendAddButton" << QStringList{kA + ": Čaká", kB + ": Čaká"}
                                 << true << 0;
    // B is not added on the way out. The list can still be read after closing because the dialog
    // object lives on, merely hidden.
    QTest::newRow("Storno closes")
        << "sendCancelButton" << QStringList{kA + ": Čaká"} << false << 0;
    QTest::newRow("Poslať sends") << "sendButton"
                                  << QStringList{kA + ": Odovzdaná", kB + ": Odovzdaná"} << true
                                  << 2;
    // Not a button: "Poslať", the default.
    QTest::newRow("the list sends")
        << "sendRecipientList" << QStringList{kA + ": Odovzdaná", kB + ": Odovzdaná"} << true << 2;
}

void TestSendRounds::enterPressesFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(QStringList, listed);
    QFETCH(bool, open);
    QFETCH(int, sends);
    // The fetched bool "open" hides the method of the same name, so the method needs "this".
    this->open();
    add(kA);
    field()->setText(kB);
    // Reached with Tab, as a user does.
    QWidget* target = dialog->findChild<QWidget*>(button);
    // Each Tab goes to whichever widget has the focus at that moment. The limit of ten ends the
    // loop if the target is not in the tab order, and the comparison after it then reports that.
    for (int tabs = 0; tabs < 10 && QApplication::focusWidget() != target; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), target);

    ModalAnswers none;
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(dialog->isVisible(), open);
    // Only rows that send have a round to wait for; the others are finished when the key press
    // returns.
    if (sends > 0)
        waitForRoundEnd();
    QCOMPARE(shown(), listed);
    // Without a send there is only the listing from opening. Two sends make four calls: that
    // listing, the one of the round, and the sends.
    QCOMPARE(standIn->calls().size(), sends == 0 ? 1 : 2 + sends);
    QCOMPARE(none.unexpected, QStringList());
}

void TestSendRounds::sendAfterPhoneIsBack_data()
{
    QTest::addColumn<QByteArray>("listMode"); // at "Poslať"
    QTest::addColumn<QList<QStringList>>("calls");
    QTest::addColumn<QString>("says");
    // One listing more than in a usual round: the first is from opening, the second finds the
    // phone again, and the third is the round's own check before the send.
    QTest::newRow("back: sent")
        << QByteArray("devices") << QList<QStringList>{kList, kList, kList, sendTo(kA)}
        << QString::fromUtf8("Správa bola odovzdaná KDE Connect na odoslanie cez telefón Pixel 7.");
    // The click lists the phones once more and stops there. The message keeps the reason and adds
    // that nothing was sent.
    QTest::newRow("still away: said that nothing went")
        << QByteArray("none") << QList<QStringList>{kList, kList}
        << QString::fromUtf8("Nenašiel sa žiadny spárovaný telefón v dosahu. Zapnite KDE Connect v "
                             "telefóne a spárujte ho s týmto počítačom.\nNič nebolo poslané.");
    QTest::newRow("KDE Connect not running: said that nothing went")
        << QByteArray("error") << QList<QStringList>{kList, kList}
        << QString::fromUtf8("KDE Connect na tomto počítači nebeží. Spustite ho (KDE Connect v "
                             "ponuke aplikácií) a skúste to znova.\nPodrobnosti: error: the KDE "
                             "Connect daemon is not running\nNič nebolo poslané.");
}

void TestSendRounds::sendAfterPhoneIsBack()
{
    QFETCH(QByteArray, listMode);
    QFETCH(QList<QStringList>, calls);
    QFETCH(QString, says);
    // No phone when the dialog opened.
    standIn->answer("none", "ok");
    // Written out instead of calling open(), so that the status after the failed listing can be
    // checked before anything is typed.
    dialog->setMessage(QString(), "Ahoj", sms::costOf(u"Ahoj"));
    dialog->show();
    QTRY_VERIFY(find<QPushButton>("sendButton")->isEnabled());
    QVERIFY(status().startsWith(QString::fromUtf8("Nenašiel sa")));

    // Changed only after the first listing has ended, so it applies to the listings that "Poslať"
    // causes. The second argument is the answer for sends.
    standIn->answer(listMode, "ok");
    field()->setText(kA);
    ModalAnswers none;
    clickSend();
    // Waits for the exact commands as well as the button, so an enabled button alone does not end
    // the wait while commands are still to come.
    QTRY_VERIFY_WITH_TIMEOUT(
        standIn->calls() == calls && find<QPushButton>("sendButton")->isEnabled(), 5000);
    QTRY_COMPARE(status(), says);
    QCOMPARE(none.unexpected, QStringList());
}

// Closes the dialog with the focus on "Storno" and shows the same object again, so a focus kept
// from the last use would be noticed.
void TestSendRounds::reopenedWithFocusInNumberField()
{
    open();
    find<QPushButton>("sendCancelButton")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(find<QPushButton>("sendCancelButton"), Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    // open() cannot be used the second time: it puts the focus into the number field itself and
    // would hide what is tested.
    dialog->setMessage(QString(), "Ahoj", sms::costOf(u"Ahoj"));
    dialog->show();
    QTRY_VERIFY(find<QPushButton>("sendButton")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), field());
}

void TestSendRounds::typedWhilePhonesAreListed()
{
    // Has to be set before the dialog is shown, since showing it starts the listing that is to be
    // held back.
    standIn->answer("waitdevices", "ok");
    dialog->setMessage(QString(), "Ahoj", sms::costOf(u"Ahoj"));
    dialog->show();
    QTRY_VERIFY(standIn->hungCallRuns());
    // A user who types at once loses no key, and may add already.
    QVERIFY(!find<QPushButton>("sendButton")->isEnabled());
    field()->setFocus();
    QTest::keyClicks(field(), kA);
    QTest::keyClick(field(), Qt::Key_Return);
    QTest::keyClicks(field(), kB);
    // Only A was followed by Enter; B is still just typed.
    QCOMPARE(shown(), QStringList{kA + QString::fromUtf8(": Čaká")});
    standIn->release();
    QTRY_VERIFY(find<QPushButton>("sendButton")->isEnabled());
    // The end of the listing must leave the half-finished input alone.
    QCOMPARE(field()->text(), kB);
    clickSend();
    waitForRoundEnd();
    // Skips the listing made on opening, the one held back above. The rest is one normal round to
    // A from the list and B from the field.
    QCOMPARE(standIn->calls().mid(1), (QList<QStringList>{kList, sendTo(kA), sendTo(kB)}));
}

void TestSendRounds::longFailureShownInFull()
{
    const QString detail = "error: " + QString(600, u'0');
    const QString reason = QString::fromUtf8("Zlyhala: kdeconnect-cli skončil s chybou 1");
    // One recipient: the status, shortened.
    open();
    add(kA);
    standIn->answerSendsTo(handedOverForm(kA), "longerror");
    clickSend();
    waitForRoundEnd();
    const QString shownDetail = status().section(QStringLiteral("Podrobnosti: "), 1);
    // 299 characters of the detail and the ellipsis make 300. Cutting off the ellipsis must
    // therefore leave an exact beginning of the detail.
    QCOMPARE(shownDetail.size(), 300);
    QVERIFY(shownDetail.endsWith(u'…'));
    QVERIFY(detail.startsWith(shownDetail.chopped(1)));

    // The list's state wraps within its column, however narrow, and holds
    // all of it for a screen reader and on hover.
    const QTreeWidgetItem* item = list()->topLevelItem(0);
    QCOMPARE(item->text(2), reason);
    // Widens column 0 until only about 120 pixels remain for the state. The width really reached
    // is read back in the next line instead of being assumed.
    list()->setColumnWidth(0, list()->viewport()->width() - list()->columnWidth(1) - 120);
    const int column = list()->header()->sectionSize(2);
    // Makes sure the case is a real one: if the reason fitted on one line, the height check below
    // would prove nothing.
    QVERIFY(list()->fontMetrics().horizontalAdvance(reason) > column);
    // The height the wrapped text needs in the column, less 8 pixels for the cell's margins. The
    // 1000 only gives the measurement room to grow downwards.
    const QRect wrapped =
        list()->fontMetrics().boundingRect(QRect(0, 0, column - 8, 1000), Qt::TextWordWrap, reason);
    // The row gets its new height in a later layout pass, so the check is repeated; the height
    // found is printed if it fails.
    QTRY_VERIFY2(list()->visualItemRect(item).height() >= wrapped.height(),
                 qPrintable(QString::number(list()->visualItemRect(item).height())));
    // Both roles must carry the reason, a line break and the detail to its last character, not the
    // shortened form from the status.
    for (const int role : {int(Qt::ToolTipRole), int(Qt::AccessibleDescriptionRole)}) {
        const QString whole = item->data(2, role).toString();
        QVERIFY(whole.startsWith(reason + u'\n'));
        QVERIFY(whole.endsWith(detail));
    }
}

void TestSendRounds::manyFailuresKeepDialogOnScreen()
{
    open();
    // Pads the counter to five digits: 7 gives "0905100007". All 58 numbers differ, so none is
    // refused as a duplicate.
    for (int recipient = 0; recipient < 58; ++recipient)
        add(QStringLiteral("09051%1").arg(recipient, 5, 10, QLatin1Char('0')));
    // Listing works and sends fail with exit code 3, for all numbers at once.
    standIn->answer("devices", "exit3");
    ModalAnswers none;
    none.expectBox("&Yes"); // the cost of 58 SMS
    QTest::mouseClick(find<QPushButton>("sendButton"), Qt::LeftButton);
    // A failure is followed by another listing before the next send, so the round runs about two
    // commands per recipient. The usual ten seconds might not be enough.
    QTRY_VERIFY_WITH_TIMEOUT(find<QPushButton>("sendButton")->isEnabled(), 60000);
    // The summary counts the failures instead of naming them, so its height does not grow with the
    // number of recipients.
    QCOMPARE(status(), QString::fromUtf8("Odovzdaná na odoslanie cez telefón Pixel 7: 0 z 58.\n"
                                         "Zlyhala: 58.\n"
                                         "„Poslať“ ju pošle iba zaškrtnutým príjemcom."));
    // Its buttons within a screen of 768 pixels.
    QVERIFY2(dialog->height() < 700, qPrintable(QString::number(dialog->height())));
    QCOMPARE(none.unexpected, QStringList());
}

void TestSendRounds::sendKilledMayHaveGone_data()
{
    QTest::addColumn<QByteArray>("death");
    QTest::newRow("SIGSEGV") << QByteArray("kill-SEGV");
    QTest::newRow("SIGABRT") << QByteArray("kill-ABRT");
    QTest::newRow("SIGKILL") << QByteArray("kill-KILL");
}

// A send ended by a signal is treated unlike one that exits with an error code: the state says it
// may have gone, and its tick is removed.
void TestSendRounds::sendKilledMayHaveGone()
{
    QFETCH(QByteArray, death);
    open();
    add(kA);
    add(kB);
    // A comes first, so the test also shows that the round goes on to B after the death.
    standIn->answerSendsTo(handedOverForm(kA), death);
    clickSend();
    waitForRoundEnd();
    // As a time-out: it may have handed the message over before it died.
    QCOMPARE(shown(), (QStringList{kA + QString::fromUtf8(": Bez odpovede, možno odovzdaná"),
                                   kB + QString::fromUtf8(": Odovzdaná")}));
    // Contrast with "exit3", where the tick stays. Left ticked, A would get the message a second
    // time with the next "Poslať".
    QCOMPARE(list()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    const auto calls = standIn->calls();
    // After A's send died the phone is listed again before B, just as after an ordinary failure.
    QCOMPARE(calls, (QList<QStringList>{kList, kList, sendTo(kA), kList, sendTo(kB)}));
    // The next "Poslať" sends it to no one again.
    clickSend();
    QVERIFY(status().startsWith(QString::fromUtf8("Nie je komu poslať")));
    // A is unticked and B already served, so the click ends before it even lists the phones.
    QCOMPARE(standIn->calls(), calls);
}

// The class with Q_OBJECT is declared in this .cpp, so the output of moc is included at the very
// end, where the class is already known.
ZELVIK_TEST(TestSendRounds)
#include "tst_send_rounds.moc"
