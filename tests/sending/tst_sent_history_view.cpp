// "Odoslané…" on the running program: the rounds kept, newest first, the
// filter, a text back into the editor, a round finished for those it did not
// reach, rounds deleted, the switch that keeps no history, and a file the
// program cannot use.

#include "history_file.h"
#include "kde_connect_stand_in.h"

#include "editor/modal_answers.h"
#include "sending/send_history.h"
#include "toolkit/memo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

namespace {

// Tests compare the whole settings file with these bytes plus the section they expect, so the CRLF
// ends and the order of lines count.
const QByteArray kSettings = "[formsetup]\r\ntop=false\r\nmaxchar=0\r\n";
using State = SendRound::State;

// Adds one round through the program's own history class. Rounds written in quick succession may
// bear the same millisecond, yet the tests expect them listed in the order of these calls, the
// last one on top. A failed QVERIFY here leaves only this helper; the calling test runs on,
// already marked as failed.
void writeRound(SendHistory& history, const QString& text,
                const QList<sendhistory::Recipient>& recipients)
{
    sendhistory::Round round;
    round.time = QDateTime::currentDateTimeUtc();
    round.phone = "Pixel 7";
    round.text = text;
    round.recipients = recipients;
    QVERIFY(history.addRound(round));
}

// The number is kept just as given, spaces included, which the filter rows rely on. Fields not set
// here keep their defaults.
sendhistory::Recipient recipient(const QString& name, const QString& number, State state)
{
    sendhistory::Recipient made;
    made.name = name;
    made.number = number;
    made.state = state;
    return made;
}

// The texts the view lists, top to bottom.
QStringList listed(QWidget* dialog)
{
    // Reads the model the view itself is on, so a row the filter takes out has to be gone from
    // that model, not just hidden. Column 1 holds the text.
    auto* view = inDialog<QTableView>(dialog, "sentHistoryList");
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, 1).data().toString();
    return texts;
}

void pickRow(QWidget* dialog, int row)
{
    auto* view = inDialog<QTableView>(dialog, "sentHistoryList");
    // An item view takes its mouse events on the viewport, and visualRect() is in the viewport's
    // coordinates. The row is counted as listed at that moment, 0 being the newest.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(row, 1)).center());
}

// Looked up as QAbstractButton, so the same helper serves the push buttons and the
// keepHistoryCheck box.
void click(QWidget* dialog, const char* button)
{
    QTest::mouseClick(inDialog<QAbstractButton>(dialog, button), Qt::LeftButton);
}

// The CRLF matters: the list shows only "Stretnutie o 5 …", the send dialog "Stretnutie o 5",
// while the editor must get both lines back unchanged.
const QString kSecond = QStringLiteral("Stretnutie o 5\r\nv kaviarni");

} // namespace

// Each test prepares the files, starts the program, then works in the view from inside a modal
// handler. Handlers and box answers are registered before the key or click that opens the dialog,
// because that call does not return until the dialog is closed. What the view did is then checked
// in the dialog, in the settings file and in the history file on disk.
class TestSentHistoryView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void filter_data();
    void filter();
    void textBackToEditor();
    void sendToThoseNotReached();
    void remove_data();
    void remove();
    void switchedOffAndOn();
    void switchReadAtStart_data();
    void switchReadAtStart();
    void unusableFileTold();

private:
    // Three rounds kept, then the program started.
    void start(bool withRounds = true);
    // Ctrl+H in the editor, with steps run in the view while it is open.
    void inView(std::function<void(QWidget*)> steps);
    void sendTo(const QString& number);
    QString historyPath() const { return fixture->path("historia.sqlite"); }

    std::unique_ptr<KdeConnectStandIn> standIn;
    std::unique_ptr<ProgramFixture> fixture;
};

void TestSentHistoryView::init()
{
    standIn = std::make_unique<KdeConnectStandIn>();
    fixture = std::make_unique<ProgramFixture>();
    // Written before the program starts; a test that needs other settings overwrites the file
    // before its own start().
    fixture->writeFile("zelvik.ini", kSettings);
}

void TestSentHistoryView::cleanup()
{
    fixture.reset();
    standIn.reset();
}

void TestSentHistoryView::start(bool withRounds)
{
    if (withRounds) {
        // The history object lives only in this block and is gone before the program starts on the
        // same file. With withRounds false no history file is made, which the tests checking for
        // its absence need.
        SendHistory history;
        history.setFile(historyPath());
        writeRound(history, "Ahoj Eva", {recipient("Eva", "0905 111 111", State::HandedOver)});
        // Listed newest first, the rounds are row 0 "Zajtra", row 1 this one and row 2 "Ahoj Eva";
        // the tests pick rows by these numbers. This round mixes a failed and a timed-out
        // recipient, so that sending again has to tell them apart.
        writeRound(history, kSecond,
                   {recipient(QString::fromUtf8("Ján"), "0902222222", State::Failed),
                    recipient("Eva", "0905 111 111", State::TimedOut)});
        writeRound(history, "Zajtra", {recipient("", "0903333333", State::NotReached)});
    }
    fixture->start();
}

void TestSentHistoryView::inView(std::function<void(QWidget*)> steps)
{
    auto* memo = control<Memo>("Memo1");
    QApplication::setActiveWindow(mainWindow());
    memo->setFocus();
    // Without this flag a shortcut that opened nothing would let the test pass, as none of the
    // checks in steps would have run.
    bool ran = false;
    whenModal([&ran, steps](QWidget* dialog) {
        ran = true;
        QCOMPARE(dialog->objectName(), QStringLiteral("sentHistoryDialog"));
        steps(dialog);
        // The steps may have closed the view themselves, so the button is clicked only while the
        // view is still there.
        if (dialog->isVisible())
            click(dialog, "sentHistoryCloseButton");
    });
    QTest::keyClick(memo, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(ran);
}

void TestSentHistoryView::sendTo(const QString& number)
{
    control<Memo>("Memo1")->loadText("Ahoj");
    control<QLineEdit>("Edit1")->setText(number);
    whenModal([](QWidget* dialog) {
        auto* sendButton = inDialog<QPushButton>(dialog, "sendButton");
        QTRY_VERIFY(sendButton->isEnabled());
        QTest::mouseClick(sendButton, Qt::LeftButton);
        // The button enabled again marks the end of the send. This relies on the click having
        // disabled it; otherwise the wait would pass at once and the dialog be cancelled mid-send.
        QTRY_VERIFY_WITH_TIMEOUT(sendButton->isEnabled(), 5000);
        QTest::mouseClick(inDialog<QPushButton>(dialog, "sendCancelButton"), Qt::LeftButton);
    });
    QApplication::setActiveWindow(mainWindow());
    QTest::keyClick(control<Memo>("Memo1"), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
}

void TestSentHistoryView::filter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("status");

    const QString second = QStringLiteral("Stretnutie o 5 …");
    QTest::newRow("nothing typed") << "" << QStringList{"Zajtra", second, "Ahoj Eva"} << "";
    // "Ahoj Eva" matches by its text and its recipient, the second round only by its recipient
    // Eva; "Zajtra" went to a number without a name.
    QTest::newRow("a name, in text and recipients")
        << "eva" << QStringList{second, "Ahoj Eva"} << "";
    QTest::newRow("a name without its accent") << "jan" << QStringList{second} << "";
    QTest::newRow("part of a number, spaced") << "0903 333" << QStringList{"Zajtra"} << "";
    // Spaces are ignored on both sides: "0905111" finds the stored "0905 111 111", as "0903 333"
    // above finds "0903333333".
    QTest::newRow("a number as stored with spaces")
        << "0905111" << QStringList{second, "Ahoj Eva"} << "";
    // The match is in "v kaviarni", which the list does not show, so the filter must search the
    // whole text, in either case of letters.
    QTest::newRow("the text's second line") << "KAVIAR" << QStringList{second} << "";
    QTest::newRow("nothing found")
        << "xyz" << QStringList{} << QString::fromUtf8("Nič sa nenašlo.");
}

void TestSentHistoryView::filter()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);
    QFETCH(QString, status);

    start();
    inView([&](QWidget* dialog) {
        // The focus starts in the filter.
        auto* filter = inDialog<QLineEdit>(dialog, "sentHistoryFilter");
        QCOMPARE(dialog->focusWidget(), filter);
        QTest::keyClicks(filter, typed);
        // Compared straight after the typing, with no wait, so the filter has to apply with each
        // key.
        QCOMPARE(listed(dialog), rows);
        QCOMPARE(inDialog<QLabel>(dialog, "sentHistoryStatusLabel")->text(), status);
        // Enter goes on to what was found.
        QTest::keyClick(filter, Qt::Key_Return);
        // Return in a Qt dialog normally presses the default button; here it must only move the
        // focus, even when the list is empty.
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->focusWidget(), inDialog<QTableView>(dialog, "sentHistoryList"));
    });
}

void TestSentHistoryView::textBackToEditor()
{
    start();
    auto* memo = control<Memo>("Memo1");
    memo->setFocus();
    // Typed rather than loaded, so the editor counts as changed and the question about saving
    // comes up.
    typeText(memo, "rozpísané");
    std::shared_ptr<SeenBox> question;
    inView([&](QWidget* dialog) {
        pickRow(dialog, 1);
        // Registered before the click, which blocks while the box is open. "&No" lets the typed
        // text go, and the old message takes its place.
        question = answerBox("&No");
        click(dialog, "sentHistoryToEditorButton");
    });
    QCOMPARE(question->text, QString::fromUtf8("Uložit zmeny?"));
    QCOMPARE(memo->text(), kSecond);
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zelvik"));
}

void TestSentHistoryView::sendToThoseNotReached()
{
    start();
    QStringList offered;
    inView([&](QWidget* dialog) {
        // Eva may have got it: only Ján is offered.
        pickRow(dialog, 1);
        // The send dialog opens on top of the view, so its handler is set from inside the view's
        // steps. Cancelling it returns control to the click below, and inView() then closes the
        // view.
        whenModal([&offered](QWidget* sendDialog) {
            QCOMPARE(sendDialog->objectName(), QStringLiteral("sendDialog"));
            auto* list = inDialog<QTreeWidget>(sendDialog, "sendRecipientList");
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                offered << list->topLevelItem(row)->text(0) + " " +
                               list->topLevelItem(row)->text(1);
            // Added to the same list, so one comparison proves both that Ján is the sole recipient
            // and that the text is the old round's.
            offered << inDialog<QLabel>(sendDialog, "sendFirstLineLabel")->text();
            QTest::mouseClick(inDialog<QPushButton>(sendDialog, "sendCancelButton"),
                              Qt::LeftButton);
        });
        click(dialog, "sentHistoryResendButton");
    });
    QCOMPARE(offered, (QStringList{QString::fromUtf8("Ján 0902222222"), "Stretnutie o 5"}));
}

void TestSentHistoryView::remove_data()
{
    QTest::addColumn<QString>("how"); // the button, or the Delete key in the list
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("kept");

    // The view lists the newest first, while HistoryFile gives the rounds oldest first as
    // "phone|text", so rows and kept run in opposite orders.
    QTest::newRow("Yes") << "button"
                         << "&Yes" << QStringList{"Zajtra", QStringLiteral("Stretnutie o 5 …")}
                         << QStringList{"Pixel 7|" + kSecond, "Pixel 7|Zajtra"};
    QTest::newRow("Delete key, Yes")
        << "key"
        << "&Yes" << QStringList{"Zajtra", QStringLiteral("Stretnutie o 5 …")}
        << QStringList{"Pixel 7|" + kSecond, "Pixel 7|Zajtra"};
    QTest::newRow("No") << "button"
                        << "&No"
                        << QStringList{"Zajtra", QStringLiteral("Stretnutie o 5 …"), "Ahoj Eva"}
                        << QStringList{"Pixel 7|Ahoj Eva", "Pixel 7|" + kSecond, "Pixel 7|Zajtra"};
}

void TestSentHistoryView::remove()
{
    QFETCH(QString, how);
    QFETCH(QString, answer);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, kept);

    start();
    std::shared_ptr<SeenBox> question;
    inView([&](QWidget* dialog) {
        pickRow(dialog, 2);
        question = answerBox(answer);
        if (how == "key") {
            // A window manager activates the dialog; the offscreen platform does not.
            QApplication::setActiveWindow(dialog);
            QTest::keyClick(inDialog<QTableView>(dialog, "sentHistoryList"), Qt::Key_Delete);
        } else {
            click(dialog, "sentHistoryRemoveButton");
        }
        // Checked while the view is still open: the list must follow the answer at once, not at
        // the next opening.
        QCOMPARE(listed(dialog), rows);
    });
    QCOMPARE(question->text, QString::fromUtf8("Vymazať z histórie vybranú správu?"));
    QCOMPARE(question->defaultButton, QStringLiteral("&No"));
    // Read from the file itself, so a row that vanished only from the view would not pass.
    QCOMPARE(HistoryFile(historyPath()).rounds(), kept);
}

void TestSentHistoryView::switchedOffAndOn()
{
    start(false);
    inView([](QWidget* dialog) {
        auto* keep = inDialog<QCheckBox>(dialog, "keepHistoryCheck");
        QVERIFY(keep->isChecked());
        // Switching off brings up a question. "&No" does not call the switch off: the box ends up
        // unchecked all the same.
        answerBox("&No");
        click(dialog, "keepHistoryCheck");
        QVERIFY(!keep->isChecked());
    });
    QCOMPARE(fixture->readFile("zelvik.ini"), kSettings + "[history]\r\nkeep=false\r\n");
    sendTo("0901111111");
    // The three calls show that the message was still sent; only the record of it is left out.
    QCOMPARE(standIn->calls().size(), 3);
    QVERIFY(!QFile::exists(historyPath()));

    inView([](QWidget* dialog) { click(dialog, "keepHistoryCheck"); });
    // After the phone the first send remembered, in the order of the sections.
    QCOMPARE(fixture->readFile("zelvik.ini"),
             kSettings + "[phone]\r\ndevice=abc123\r\n[history]\r\nkeep=true\r\n");
    sendTo("0902222222");
    QCOMPARE(standIn->calls().size(), 6);
    // Name, number as typed, number in international form and state. The name is empty, and
    // 0902222222 has become +421902222222. The send made while the switch was off is missing.
    QCOMPARE(HistoryFile(historyPath()).recipients(),
             QStringList{"|0902222222|+421902222222|handed-over"});
}

void TestSentHistoryView::switchReadAtStart_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<bool>("kept");

    // No section counts as on, so history is kept unless the file says otherwise; "false" is
    // recognised in capitals too.
    QTest::newRow("absent") << QByteArray() << true;
    QTest::newRow("off") << QByteArray("[history]\r\nkeep=false\r\n") << false;
    QTest::newRow("off, in capitals") << QByteArray("[history]\r\nkeep=FALSE\r\n") << false;
    QTest::newRow("on") << QByteArray("[history]\r\nkeep=true\r\n") << true;
}

void TestSentHistoryView::switchReadAtStart()
{
    QFETCH(QByteArray, section);
    QFETCH(bool, kept);

    fixture->writeFile("zelvik.ini", kSettings + section);
    start(false);
    inView([kept](QWidget* dialog) {
        QCOMPARE(inDialog<QCheckBox>(dialog, "keepHistoryCheck")->isChecked(), kept);
    });
    sendTo("0901111111");
    QCOMPARE(standIn->calls().size(), 3);
    QCOMPARE(QFile::exists(historyPath()), kept);
}

void TestSentHistoryView::unusableFileTold()
{
    // The length 16 takes in the literal's closing zero byte, so the file begins with a correct
    // SQLite header string. The 4080 bytes after it are rubbish, 4096 in all: it passes for a
    // database by its start and fails only when read further.
    const QByteArray corrupt = QByteArray("SQLite format 3", 16) + QByteArray(4080, '\xA5');
    fixture->writeFile("historia.sqlite", corrupt);
    start(false);
    // inView() would take the first modal window for the view, but here a message box comes before
    // it, so the two are expected in that order.
    ModalAnswers answers;
    const auto told = answers.expectBox("OK");
    answers.expect([](QWidget* dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("sentHistoryDialog"));
        QCOMPARE(listed(dialog), QStringList{});
        QCOMPARE(inDialog<QLabel>(dialog, "sentHistoryStatusLabel")->text(),
                 QString::fromUtf8("História odoslaných správ je do ďalšieho spustenia vypnutá."));
        click(dialog, "sentHistoryCloseButton");
    });
    QApplication::setActiveWindow(mainWindow());
    QTest::keyClick(control<Memo>("Memo1"), Qt::Key_H, Qt::ControlModifier);
    QTRY_VERIFY(answers.allAnswered());
    QCOMPARE(told->text,
             QString::fromUtf8("Súbor %1 je poškodený alebo nie je história odoslaných správ, "
                               "preto ho Zelvik nechá tak, ako je, a históriu do ďalšieho "
                               "spustenia nevedie; posielanie funguje ďalej.")
                 .arg(historyPath()));
    // Byte for byte the same: the program must neither repair, replace nor empty a file it cannot
    // use.
    QCOMPARE(fixture->readFile("historia.sqlite"), corrupt);
}

ZELVIK_TEST(TestSentHistoryView)
#include "tst_sent_history_view.moc"
