// One text to several recipients on the running program: rows marked in the
// address book grid and "Poslať vybraným…" fill the send dialog's list, which
// states the total cost and asks before a long round, and the stand-in for
// KDE Connect gets one send per recipient.

#include "kde_connect_stand_in.h"

#include "toolkit/memo.h"
#include "toolkit/speed_button.h"
#include "toolkit/string_grid.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTreeWidget>

namespace {

QByteArray addressBookFile()
{
    // Two lines per entry, name then number, each ended by CR LF. The tests count rows from 1:
    // Peter is 1, Eva 2, "Bez čísla" with its empty number 3 and Ján 4.
    return QStringEncoder("windows-1250")
        .encode(QString::fromUtf8("Peter Novák\r\n0903 123 456\r\nEva Malá\r\n0911 222 333\r\n"
                                  "Bez čísla\r\n\r\nJán Kráľ\r\n+421 905 000 111\r\n"));
}

// Rows 5 to 9 after those above: a Czech number ending as Ján's, Ján's own
// again, a fax, an empty row and a number with no-break spaces.
QByteArray addressBookWithOddRows()
{
    // Appends to the four entries, so their row numbers stay valid and the added ones start at 5.
    return addressBookFile() +
           QStringEncoder("windows-1250")
               .encode(QString::fromUtf8("Petr Dvořák\r\n+420 905 000 111\r\nJán doma\r\n"
                                         "0905 000 111\r\nFirma (fax)\r\n02 123 456\r\n\r\n\r\n"
                                         "Zuzana\r\n0907\u00a0111\u00a0222\r\n"));
}

const QStringList kList = {"--list-available", "--id-name-only"};

// Expects the number already in the form handed over, such as "+421903123456"; nothing is
// converted here.
QStringList sendTo(const QString& number, const QString& text)
{
    return {"--device", "abc123", "--destination", number, "--send-sms", text};
}

// What the send dialog showed.
struct SeenDialog {
    // What was left in the number field, not a recipient from the list.
    QString number;
    QStringList recipients; // "name, number: state"
    // Empty when the label is hidden, so a stale text in a hidden label does not count as shown.
    QString total;
    QString status;
};

// Answers the next message box; the send dialog, modal itself, is left be.
std::shared_ptr<SeenBox> answerBoxOverDialog(const QString& buttonText)
{
    // Shared between the caller and the timer's callback, so the record stays valid whichever of
    // them ends first. The caller gets it back empty, and it is filled once the box appears.
    auto seen = std::make_shared<SeenBox>();
    auto* timer = new QTimer;
    // Fires whenever the event loop runs, also in the nested loop of a modal box. That is how the
    // box gets answered while the code that opened it is still blocked. Call this only right
    // before a step that raises a box, as the timer stops only when it has found one.
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, seen, buttonText] {
        // While the send dialog is the active modal widget the cast gives null, and the timer
        // simply tries again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before the click, so the callback cannot run again for the same box while the
        // click is being handled.
        timer->stop();
        timer->deleteLater();
        if (QAbstractButton* button = seeBox(box, *seen, buttonText))
            button->click();
    });
    timer->start();
    return seen;
}

// Reads the rows in list order as "name, number: state", from columns 0, 1 and 2.
QStringList listed(QWidget* dialog)
{
    QStringList rows;
    auto* list = inDialog<QTreeWidget>(dialog, "sendRecipientList");
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        rows << item->text(0) + ", " + item->text(1) + ": " + item->text(2);
    }
    return rows;
}

} // namespace

class TestSendToSeveral : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sendToSelectedRows();
    void longTextToSeveralAsksForTheTotal_data();
    void longTextToSeveralAsksForTheTotal();
    void marksLastOneSend_data();
    void marksLastOneSend();
    void markedRowsLookMarked();
    void oddRowsLeftOutOrNamed();
    void focusBackAfterClosingPartlySent();

private:
    void start(const QString& text);
    StringGrid* grid() const { return control<StringGrid>("StringGrid1"); }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Opens the dialog from the grid's context menu; answer runs in it, and
    // what it showed is recorded before "Storno" closes it.
    SeenDialog sendToSelected(const std::function<void(QWidget*)>& answer);

    std::unique_ptr<KdeConnectStandIn> standIn;
    std::unique_ptr<ProgramFixture> fixture;
};

void TestSendToSeveral::init()
{
    standIn = std::make_unique<KdeConnectStandIn>();
    fixture = std::make_unique<ProgramFixture>();
    // Written before start(), so the program finds the file when it runs. A test may still
    // overwrite it until then.
    fixture->writeFile("adrbook.txt", addressBookFile());
}

void TestSendToSeveral::cleanup()
{
    fixture.reset();
    standIn.reset();
}

void TestSendToSeveral::start(const QString& text)
{
    fixture->start();
    control<Memo>("Memo1")->loadText(text);
    // The editor's own number is not one of the recipients.
    control<QLineEdit>("Edit1")->setText("0918 999 999");
    // Opens the address book with its grid; the check after it holds all later clicks on rows to a
    // visible grid.
    QTest::mouseClick(control<SpeedButton>("SpeedButton3"), Qt::LeftButton);
    QVERIFY(grid()->isVisible());
}

void TestSendToSeveral::clickRow(int row, Qt::KeyboardModifiers modifiers)
{
    // Rows count from 1 as in markedRows(), the model's from 0: row 4 is model row 3. The click
    // lands in the first column.
    const QRect cell = grid()->visualRect(grid()->model()->index(row - 1, 0));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, cell.center());
}

SeenDialog TestSendToSeveral::sendToSelected(const std::function<void(QWidget*)>& answer)
{
    SeenDialog seen;
    bool opened = false;
    // Set up before the menu entry is picked, because that call does not return until the dialog
    // has closed.
    whenModal([&](QWidget* dialog) {
        // A failed check returns early from this callback. The guard still clicks "Storno" then,
        // or the modal dialog would stay open and the test would hang.
        const auto close = qScopeGuard([dialog] {
            QTest::mouseClick(inDialog<QPushButton>(dialog, "sendCancelButton"), Qt::LeftButton);
        });
        opened = dialog->objectName() == u"sendDialog";
        QVERIFY(opened);
        // Waits for the listing of phones to end, so "answer" may click "Poslať" at once.
        QTRY_VERIFY(inDialog<QPushButton>(dialog, "sendButton")->isEnabled());
        answer(dialog);
        seen.number = inDialog<QLineEdit>(dialog, "sendNumberEdit")->text();
        seen.recipients = listed(dialog);
        auto* total = inDialog<QLabel>(dialog, "sendTotalCostLabel");
        seen.total = total->isVisible() ? total->text() : QString();
        seen.status = inDialog<QLabel>(dialog, "sendStatusLabel")->text();
    });
    const QStringList entries = pickFromContextMenu(grid(), QString::fromUtf8("Poslať vybraným…"));
    // QVERIFY contains a plain "return;", which cannot stand in a function that returns a value,
    // so it is wrapped in a lambda without a result. A failure is recorded, but the function goes
    // on and returns what it has.
    [&] { QVERIFY(entries.contains(QString::fromUtf8("Poslať vybraným…\tCtrl+Shift+P"))); }();
    [&] { QVERIFY(opened); }();
    return seen;
}

void TestSendToSeveral::sendToSelectedRows()
{
    start("Ahoj");
    // Ján and Peter marked with Ctrl, not Eva's row, current before them;
    // then Eva with a Ctrl+click of her own. The grid keeps one current cell,
    // on the row clicked last.
    clickRow(2);
    clickRow(4, Qt::ControlModifier);
    clickRow(1, Qt::ControlModifier);
    // Clicked in the order 4, 1 but reported in row order. Row 2, clicked without Ctrl, was
    // current and did not become marked.
    QCOMPARE(grid()->markedRows(), (QList<int>{1, 4}));
    QCOMPARE(grid()->currentGridRow(), 1);
    clickRow(2, Qt::ControlModifier);
    QCOMPARE(grid()->markedRows(), (QList<int>{1, 2, 4}));
    QCOMPARE(grid()->currentGridRow(), 2);
    QVERIFY(!grid()->cellEditor());
    QVERIFY(!control<QWidget>("BitBtn1")->isEnabled()); // nothing edited

    const SeenDialog seen = sendToSelected([&](QWidget* dialog) {
        // The recipients come in the order of the grid, not in that of the clicks.
        QCOMPARE(listed(dialog),
                 (QStringList{QString::fromUtf8("Peter Novák, 0903 123 456: Čaká"),
                              QString::fromUtf8("Eva Malá, 0911 222 333: Čaká"),
                              QString::fromUtf8("Ján Kráľ, +421 905 000 111: Čaká")}));
        QCOMPARE(inDialog<QLabel>(dialog, "sendTotalCostLabel")->text(),
                 QString::fromUtf8("3 príjemcovia × 1 SMS = 3 SMS"));
        QTest::mouseClick(inDialog<QPushButton>(dialog, "sendButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(inDialog<QPushButton>(dialog, "sendButton")->isEnabled(), 5000);
    });
    // The editor's own number, set in start(), has not been put into the field.
    QCOMPARE(seen.number, QString());
    QCOMPARE(seen.status, QString::fromUtf8("Správa bola odovzdaná KDE Connect na odoslanie cez "
                                            "telefón Pixel 7 všetkým 3 príjemcom."));
    // The spaces are gone and the leading zero became +421; Ján's number already had its country
    // code and keeps it.
    QCOMPARE(standIn->calls(), (QList<QStringList>{kList, kList, sendTo("+421903123456", "Ahoj"),
                                                   sendTo("+421911222333", "Ahoj"),
                                                   sendTo("+421905000111", "Ahoj")}));
    // The marks went with the send.
    QCOMPARE(grid()->markedRows(), QList<int>());
}

void TestSendToSeveral::marksLastOneSend_data()
{
    // Apart from "send" and "Storno" the value is the object name of the button to click, so it
    // must match a control of the program.
    QTest::addColumn<QString>("between"); // what the user does after marking
    QTest::newRow("Poslať vybraným…, sent") << "send";
    QTest::newRow("Poslať vybraným…, Storno") << "Storno";
    QTest::newRow("view left with Storno") << "BitBtn2";
}

void TestSendToSeveral::marksLastOneSend()
{
    QFETCH(QString, between);
    start("Ahoj");
    // A plain click makes row 1 current without marking it, so only rows 2 and 4 are marked and
    // two recipients are expected.
    clickRow(1);
    clickRow(2, Qt::ControlModifier);
    clickRow(4, Qt::ControlModifier);
    if (between == u"send" || between == u"Storno") {
        const SeenDialog first = sendToSelected([&](QWidget* dialog) {
            // For "Storno" nothing is done here: the guard in sendToSelected() clicks that button
            // in either case.
            if (between == u"send") {
                QTest::mouseClick(inDialog<QPushButton>(dialog, "sendButton"), Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(inDialog<QPushButton>(dialog, "sendButton")->isEnabled(),
                                         5000);
            }
        });
        QCOMPARE(first.recipients.size(), 2);
    } else {
        QTest::mouseClick(control<QWidget>(qPrintable(between)), Qt::LeftButton);
        QVERIFY(!grid()->isVisible());
        QTest::mouseClick(control<SpeedButton>("SpeedButton3"), Qt::LeftButton);
    }
    QCOMPARE(grid()->markedRows(), QList<int>());
    // The next "Poslať vybraným…" goes to the current row alone.
    const int current = grid()->currentGridRow();
    // Does nothing in the dialog; only the recipients it opened with matter.
    const SeenDialog second = sendToSelected([](QWidget*) {});
    QCOMPARE(second.recipients,
             QStringList{grid()->cellText(0, current) + ", " + grid()->cellText(1, current) +
                         QString::fromUtf8(": Čaká")});
}

void TestSendToSeveral::markedRowsLookMarked()
{
    start("Ahoj");
    // Makes row 3 current first, so it has been clicked and left again, and must then look like
    // any plain row.
    clickRow(3);
    clickRow(1, Qt::ControlModifier);
    clickRow(2, Qt::ControlModifier);
    QCOMPARE(grid()->markedRows(), (QList<int>{1, 2}));
    // Marked: 1 and 2; current: a cell of row 2. Row 3 is plain.
    const QImage shot = grid()->viewport()->grab().toImage();
    // Reads one pixel, 3 from the right edge at mid-height, from a single picture, so that all
    // colours compared belong to the same moment.
    const auto colourAt = [&](int row, int column) {
        const QRect cell = grid()->visualRect(grid()->model()->index(row - 1, column));
        return shot.pixelColor(cell.right() - 3, cell.center().y()).rgb();
    };
    QCOMPARE(grid()->currentGridRow(), 2);
    // The three rows are compared in the same column. It must be 0 or 1, as "1 - column" below
    // picks the other cell of row 2.
    const int column = grid()->currentGridColumn();
    const QRgb current = colourAt(2, column);
    const QRgb marked = colourAt(1, column);
    const QRgb plain = colourAt(3, column);
    QVERIFY(marked != current);
    QVERIFY(marked != plain);
    QVERIFY(current != plain);
    // The current cell's row, marked too, shows its mark beside it.
    QCOMPARE(colourAt(2, 1 - column), marked);
}

void TestSendToSeveral::oddRowsLeftOutOrNamed()
{
    // Replaces the file from init(), which works only before start().
    fixture->writeFile("adrbook.txt", addressBookWithOddRows());
    start("Ahoj");
    clickRow(4);
    // Marks rows 4 to 9. Of these six, three become recipients, the fax and Ján's second entry are
    // named as left out, and the empty row is passed over. "0905 000 111" equals "+421 905 000
    // 111", while +420 with the same last nine digits does not.
    clickRow(9, Qt::ShiftModifier);
    const SeenDialog seen = sendToSelected([](QWidget*) {});
    // The Czech number is another person's; the no-break spaces are spaces.
    QCOMPARE(seen.recipients,
             (QStringList{QString::fromUtf8("Ján Kráľ, +421 905 000 111: Čaká"),
                          QString::fromUtf8("Petr Dvořák, +420 905 000 111: Čaká"),
                          QString::fromUtf8("Zuzana, 0907\u00a0111\u00a0222: Čaká")}));
    // Nothing said of the empty row.
    QCOMPARE(seen.status,
             QString::fromUtf8("Faxové čísla, vynechané: Firma (fax).\n"
                               "S rovnakým číslom ako iný príjemca, vynechaní: Ján doma (ako Ján "
                               "Kráľ)."));
}

void TestSendToSeveral::focusBackAfterClosingPartlySent()
{
    start("Ahoj");
    auto* memo = control<Memo>("Memo1");
    QTest::mouseClick(control<QWidget>("BitBtn2"), Qt::LeftButton); // back to the editor
    memo->setFocus();
    QCOMPARE(QApplication::focusWidget(), memo);
    // The editor's number "0918 999 999" in its handed-over form; its failure leaves a recipient
    // unserved, so closing has something to ask.
    standIn->answerSendsTo("+421918999999", "exit3");
    bool asked = false;
    whenModal([&](QWidget* dialog) {
        auto* field = inDialog<QLineEdit>(dialog, "sendNumberEdit");
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTRY_VERIFY(inDialog<QPushButton>(dialog, "sendButton")->isEnabled());
        QTest::keyClick(field, Qt::Key_Return); // the editor's number, into the list
        field->setText("0911 222 333");
        QTest::mouseClick(inDialog<QPushButton>(dialog, "sendButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(inDialog<QPushButton>(dialog, "sendButton")->isEnabled(), 5000);
        // Set up before Esc. The key press returns after the box has been answered, so the next
        // line can already read its text.
        const auto question = answerBoxOverDialog("&Yes");
        QTest::keyClick(dialog, Qt::Key_Escape);
        asked = !question->text.isEmpty();
    });
    // Opens the dialog from the editor by its shortcut and returns once the dialog is closed, so
    // "asked" is settled by the next line.
    QTest::keyClick(memo, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(asked);
    // The window system gives the activation back with a delay, so this is waited for before the
    // focus is compared.
    QTRY_COMPARE(QApplication::activeWindow(), mainWindow());
    QCOMPARE(QApplication::focusWidget(), memo);
}

void TestSendToSeveral::longTextToSeveralAsksForTheTotal_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("No sends nothing") << "&No";
    QTest::newRow("Yes sends to both") << "&Yes";
}

void TestSendToSeveral::longTextToSeveralAsksForTheTotal()
{
    QFETCH(QString, answer);
    // One SMS holds 160 of these characters and a part of a longer text 153, so 200 make two
    // parts: 153 and 47.
    const QString text(200, u'a'); // 2 SMS
    start(text);
    // Peter to "Bez čísla" with Shift: the row without a number is left out.
    clickRow(1);
    clickRow(3, Qt::ShiftModifier);
    QCOMPARE(grid()->markedRows(), (QList<int>{1, 2, 3}));

    // Kept outside the callback so that it can be checked after the dialog has closed; it stays
    // null if the callback did not get that far.
    std::shared_ptr<SeenBox> question;
    const SeenDialog seen = sendToSelected([&](QWidget* dialog) {
        question = answerBoxOverDialog(answer);
        QTest::mouseClick(inDialog<QPushButton>(dialog, "sendButton"), Qt::LeftButton);
        QVERIFY(!question->text.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(inDialog<QPushButton>(dialog, "sendButton")->isEnabled(), 5000);
    });
    QVERIFY(question);
    // Two recipients at two SMS each make four. Row 3 has no number and is not counted.
    QCOMPARE(question->text,
             QString::fromUtf8("Správa sa pošle 2 príjemcom, každému ako 2 SMS, spolu 4 SMS. "
                               "Poslať ?"));
    QCOMPARE(question->buttons, (QStringList{"&Yes", "&No"}));
    if (answer == u"&No") {
        QCOMPARE(seen.total, QString::fromUtf8("2 príjemcovia × 2 SMS = 4 SMS"));
        QCOMPARE(seen.status,
                 QString::fromUtf8("Bez platného telefónneho čísla, vynechaní: Bez čísla."));
        // Only the listing from opening: the question comes before any command of the round.
        QCOMPARE(standIn->calls(), QList<QStringList>{kList});
    } else {
        QCOMPARE(seen.recipients,
                 (QStringList{QString::fromUtf8("Peter Novák, 0903 123 456: Odovzdaná"),
                              QString::fromUtf8("Eva Malá, 0911 222 333: Odovzdaná")}));
        QCOMPARE(standIn->calls(), (QList<QStringList>{kList, kList, sendTo("+421903123456", text),
                                                       sendTo("+421911222333", text)}));
    }
}

// As the class with Q_OBJECT is declared in this .cpp, its moc output has to be included after it.
ZELVIK_TEST(TestSendToSeveral)
#include "tst_send_to_several.moc"
