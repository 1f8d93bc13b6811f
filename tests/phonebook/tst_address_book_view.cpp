// The address book view and the recipient controls, driven on the running
// program as a user would: the file at start, the grid's events and the
// buttons' states, deleting, confirming and cancelling, the name picker and
// the number, and unconfirmed changes at close.

#include "program_fixture.h"

#include "phonebook/address_book_io.h"
#include "toolkit/bit_button.h"
#include "toolkit/combo_edit.h"
#include "toolkit/panel.h"
#include "toolkit/speed_button.h"
#include "toolkit/string_grid.h"

#include <QClipboard>
#include <QLineEdit>

#include <cerrno>

namespace {

// Watches for message boxes while it lives: each one is recorded and
// answered with the given button ("close" closes it with its close button).
class BoxWatch {
public:
    // The timer of interval 0 also fires inside the event loop that a message box runs while it
    // blocks its caller. That is how a box gets answered during the very click that opened it, so
    // the watch has to exist before that click.
    explicit BoxWatch(QString answer = QStringLiteral("&No"))
        : answer_(std::move(answer))
    {
        timer_.setInterval(0);
        // Capturing this without a context object is sound because the timer is a member: the
        // connection ends together with the watch.
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }

    QStringList texts;
    QStringList buttons; // sorted, "|" between them
    QStringList captions;

private:
    void look()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer fires many times while one box is open, and the check against seen_ keeps it
        // from being recorded twice. seen_ is a QPointer, which turns null when the box is
        // destroyed, so a later box at the same address still counts as new.
        if (!box || !box->isVisible() || box == seen_)
            return;
        seen_ = box;
        texts << box->text();
        captions << box->windowTitle();
        QStringList names;
        for (QAbstractButton* button : box->buttons())
            names << button->text();
        // Sorted so that the expected text does not depend on the order in which the box lists its
        // buttons.
        names.sort();
        buttons << names.join(u'|');
        if (answer_ == u"close") {
            box->close();
            return;
        }
        // The answer has to equal the button's text exactly, the "&" included. If none matches,
        // nothing is clicked and the box stays open, which holds up the test.
        for (QAbstractButton* button : box->buttons())
            if (button->text() == answer_)
                button->click();
    }

    QString answer_;
    QTimer timer_;
    QPointer<QMessageBox> seen_;
};

// The items in list order, including empty ones. Item i stands for grid row i + 1, because the
// grid's row 0 is its header.
QStringList picker()
{
    QStringList items;
    for (int i = 0; i < control<ComboEdit>("ComboBox1")->count(); ++i)
        items << control<ComboEdit>("ComboBox1")->itemText(i);
    return items;
}

} // namespace

class TestAddressBookView : public QObject {
    Q_OBJECT

private slots:
    // Each test and each data row gets a program of its own, which it starts itself, usually after
    // preparing the file.
    void init() { fixture = std::make_unique<ProgramFixture>(); }
    void cleanup()
    {
        // The fault goes first, so that ending the program is not disturbed by it.
        addressbook::setFaultForTests({});
        fixture.reset();
    }

    void layout();
    void firstStartWithoutFile();
    void startReadsTheFile();
    void startWithUnreadableFile();
    void openingTheView();
    void addingARow();
    void addedRowKeptWithoutChanges();
    void typedNameAndEnterPressOk();
    void escapePressesStorno_data();
    void escapePressesStorno();
    void leavingAnOpenedEditorEnablesOk();
    void deleting_data();
    void deleting();
    void deletingNothingOutsideTheRows_data();
    void deletingNothingOutsideTheRows();
    void failedSaveKeepsTheView_data();
    void failedSaveKeepsTheView();
    void failedReloadKeepsTheView();
    void folderInPlaceOfTheFile_data();
    void folderInPlaceOfTheFile();
    void stornoReadsTheFileAgain();
    void stornoWithoutFileKeepsEdits();
    void pickingANameFillsTheNumber();
    void typedNameIsNoPick_data();
    void typedNameIsNoPick();
    void okRefillsThePicker();
    void copyNumberCopiesAll();
    void pastedLineBreaksReadBackTheSame();
    void closingWithUnconfirmedChanges_data();
    void closingWithUnconfirmedChanges();
    void closingWithoutChangesAsksNothing();

private:
    void start(const QByteArray& book);
    void startWithoutFile() { fixture->start(); }
    StringGrid* grid() const { return control<StringGrid>("StringGrid1"); }
    QStringList rows() const;
    void openView() { QTest::mouseClick(control<SpeedButton>("SpeedButton3"), Qt::LeftButton); }
    void clickCell(int column, int row);
    // Types text into the current cell, which opens its editor.
    void type(const QString& text);
    void pick(int index);

    std::unique_ptr<ProgramFixture> fixture;
};

// The book is read during start-up, so the file has to be in place before the program starts.
void TestAddressBookView::start(const QByteArray& book)
{
    fixture->writeFile(QStringLiteral("adrbook.txt"), book);
    fixture->start();
}

// Starts at 1 because grid row 0 holds the headings. The result has the flat form name, number,
// name, number.
QStringList TestAddressBookView::rows() const
{
    QStringList texts;
    for (int row = 1; row < grid()->gridRowCount(); ++row)
        texts << grid()->cellText(0, row) << grid()->cellText(1, row);
    return texts;
}

// Rows count from 1 here, as the grid shows them; the model behind the grid has no header row,
// hence row - 1. The click goes to the viewport because that is the widget that receives the mouse
// in an item view.
void TestAddressBookView::clickCell(int column, int row)
{
    const QRect cell = grid()->visualRect(grid()->model()->index(row - 1, column));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
}

void TestAddressBookView::type(const QString& text)
{
    grid()->setFocus();
    for (QChar c : text) {
        // The focus is asked for again at each character: the first key goes to the grid and opens
        // the editor, and the rest belong to that editor.
        QWidget* focus = QApplication::focusWidget();
        // Characters outside ASCII, such as "š", have no key that keyClick could be given as a
        // char, so they go as a key event that carries only the text.
        if (c.unicode() < 128)
            QTest::keyClick(focus, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void TestAddressBookView::pick(int index)
{
    // The arrow keys pick the entries in turn, as from the list.
    ComboEdit* names = control<ComboEdit>("ComboBox1");
    names->setFocus();
    // With nothing picked the index is -1, so picking entry 1 takes two presses of Down: -1, 0, 1.
    // If the wanted entry is current already, no key is sent.
    while (names->currentIndex() != index) {
        const int before = names->currentIndex();
        QTest::keyClick(names, before < index ? Qt::Key_Down : Qt::Key_Up);
        // Stops the loop when a key no longer moves the choice, for instance at the end of the
        // list.
        QVERIFY(names->currentIndex() != before);
    }
}

void TestAddressBookView::layout()
{
    startWithoutFile();
    QCOMPARE(control<Panel>("Panel6")->geometry(), QRect(0, 0, 417, 257));
    // The panel under the buttons is reached through its child, and its own parent and place are
    // then checked.
    QWidget* top = control<SpeedButton>("SpeedButton4")->parentWidget();
    QCOMPARE(top->parentWidget(), control<Panel>("Panel6"));
    QCOMPARE(top->geometry(), QRect(8, 8, 401, 38));
    QCOMPARE(control<SpeedButton>("SpeedButton4")->geometry(), QRect(5, 3, 137, 33));
    QCOMPARE(control<SpeedButton>("SpeedButton4")->text(), QStringLiteral("Pridaj"));
    QVERIFY(control<SpeedButton>("SpeedButton4")->isEnabled());
    QCOMPARE(control<SpeedButton>("sbtndeladres")->parentWidget(), top);
    QCOMPARE(control<SpeedButton>("sbtndeladres")->geometry(), QRect(144, 3, 137, 33));
    QCOMPARE(control<SpeedButton>("sbtndeladres")->text(), QStringLiteral("Vymaž"));
    // Nothing is selected after start, which the row number 0 below confirms, so there is nothing
    // to delete yet.
    QVERIFY(!control<SpeedButton>("sbtndeladres")->isEnabled());
    QCOMPARE(control<StringGrid>("StringGrid1"), grid());
    QCOMPARE(grid()->geometry(), QRect(8, 48, 401, 169));
    QCOMPARE(grid()->columnCount(), 2);
    QCOMPARE(grid()->columnWidth(0), 190);
    QCOMPARE(grid()->rowHeight(0), 15);
    QCOMPARE(grid()->cellText(0, 0), QStringLiteral("Meno "));
    QCOMPARE(grid()->cellText(1, 0), QStringLiteral("Telefon "));
    QCOMPARE(control<BitButton>("BitBtn1")->geometry(), QRect(200, 224, 97, 25));
    QCOMPARE(control<BitButton>("BitBtn1")->text(), QStringLiteral("OK"));
    QVERIFY(control<BitButton>("BitBtn1")->isDefault());
    QVERIFY(!control<BitButton>("BitBtn1")->isEnabled());
    QCOMPARE(control<BitButton>("BitBtn2")->geometry(), QRect(312, 224, 89, 25));
    QCOMPARE(control<BitButton>("BitBtn2")->text(), QStringLiteral("Storno"));
    QVERIFY(control<BitButton>("BitBtn2")->isCancel());
    QCOMPARE(selectedAddressRow(), 0);

    // Tab goes from "OK" to "Storno"; the grid is no tab stop.
    openView();
    // "OK" is disabled until there is a change, and a disabled button takes no focus. It is
    // enabled by hand here to test the tab order alone.
    control<BitButton>("BitBtn1")->setEnabled(true);
    control<BitButton>("BitBtn1")->setFocus();
    QTest::keyClick(control<BitButton>("BitBtn1"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control<BitButton>("BitBtn2"));
    QTest::keyClick(control<BitButton>("BitBtn2"), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != grid());
}

void TestAddressBookView::firstStartWithoutFile()
{
    startWithoutFile();
    QCOMPARE(rows(), (QStringList{"", ""}));
    QCOMPARE(picker(), QStringList{""});
    QCOMPARE(control<ComboEdit>("ComboBox1")->text(), QString());

    openView();
    // F2 opens the editor with the cell's text unchanged. Closing it is enough to enable "OK",
    // even though nothing was typed.
    QTest::keyClick(grid(), Qt::Key_F2);
    QTest::keyClick(grid()->cellEditor(), Qt::Key_Return); // no button takes it yet
    QVERIFY(control<BitButton>("BitBtn1")->isEnabled());
    // Neither the start nor the editing creates the file; that is left to "OK".
    QVERIFY(!QFile::exists(fixture->path("adrbook.txt")));
    QTest::mouseClick(control<BitButton>("BitBtn1"), Qt::LeftButton);
    // The single empty row is saved as a pair of empty lines, not as a file without bytes.
    QCOMPARE(fixture->readFile("adrbook.txt"), QByteArray("\r\n\r\n"));
}

void TestAddressBookView::startReadsTheFile()
{
    // The second entry has an empty number and the third has letters outside ASCII, so both have
    // to survive reading and writing.
    const QByteArray book("Jana\r\n0903 111 222\r\nPeter\r\n\r\n\x8akoda \x9e\r\n0911\r\n");
    start(book);
    const QStringList texts = {"Jana", "0903 111 222", "Peter", "", "Škoda ž", "0911"};
    QCOMPARE(rows(), texts);
    QCOMPARE(picker(), (QStringList{"Jana", "Peter", "Škoda ž"}));
    // The list is filled but no entry is picked, so the recipient field starts out empty.
    QCOMPARE(control<ComboEdit>("ComboBox1")->currentIndex(), -1);

    // Confirmed without changes, the file is written back byte for byte.
    openView();
    QTest::keyClick(grid(), Qt::Key_F2);
    QTest::keyClick(grid()->cellEditor(), Qt::Key_Return);
    QTest::mouseClick(control<BitButton>("BitBtn1"), Qt::LeftButton);
    QCOMPARE(fixture->readFile("adrbook.txt"), book);
    QCOMPARE(rows(), texts);
}

void TestAddressBookView::startWithUnreadableFile()
{
    fixture->writeFile(QStringLiteral("adrbook.txt"), "Jana\r\n0903\r\n");
    // Set before the start, because the load that is to fail happens inside it.
    addressbook::setFaultForTests([](addressbook::FileStep step) {
        return step == addressbook::FileStep::Open ? EACCES : 0;
    });
    // Also arranged before the start: the error box comes up while start() is still running and
    // would wait there for an answer.
    auto seen = answerBox(QStringLiteral("OK"));
    fixture->start();
    // The box shows the message of the file layer with a full stop added.
    QCOMPARE(seen->text, QStringLiteral("File access denied."));
    QCOMPARE(seen->icon, QMessageBox::Critical);
    // The rest of the start-up was skipped: the picker was never filled.
    QCOMPARE(picker(), QStringList());
    // The grid keeps the one empty row it had before the load.
    QCOMPARE(rows(), (QStringList{"", ""}));
    QVERIFY(mainWindow()->isVisible());
}

void TestAddressBookView::openingTheView()
{
    start("A\r\n1\r\nB\r\n2\r\n");
    openView();
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik - Adresár"));
    QCOMPARE(seenView(), control<Panel>("Panel6"));
    QCOMPARE(QApplication::focusWidget(), grid());
    QCOMPARE(selectedAddressRow(), 1);
    QCOMPARE(grid()->currentGridRow(), 1);
    // Row 1 was current already: no event, so "Vymaž" waits for a click.
    QVERIFY(!control<SpeedButton>("sbtndeladres")->isEnabled());
    // Opening the view is no change, so "OK" stays disabled.
    QVERIFY(!control<BitButton>("BitBtn1")->isEnabled());

    // The click moves the current cell from row 1 to row 2, and it is that move that enables
    // "Vymaž".
    clickCell(1, 2);
    QVERIFY(control<SpeedButton>("sbtndeladres")->isEnabled());
    QCOMPARE(selectedAddressRow(), 2);
    QTest::mouseClick(control<BitButton>("BitBtn2"), Qt::LeftButton);
    QVERIFY(!control<SpeedButton>("sbtndeladres")->isEnabled());
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik "));

    // Opened again with row 2 current: row 1 comes back, keeping the column,
    // and "Vymaž" is enabled at once.
    openView();
    QCOMPARE(grid()->currentGridRow(), 1);
    QCOMPARE(grid()->currentGridColumn(), 1);
    QCOMPARE(selectedAddressRow(), 1);
    QVERIFY(control<SpeedButton>("sbtndeladres")->isEnabled());
}

void TestAddressBookView::addingARow()
{
    start("A\r\n1\r\nB\r\n2\r\n");
    openView();
    // Starts from column 1, so that the jump to column 0 on adding can be seen.
    clickCell(1, 1);
    QTest::mouseClick(control<SpeedButton>("SpeedButton4"), Qt::LeftButton);
    // Two entries, the new row and the header make four.
    QCOMPARE(grid()->gridRowCount(), 4);
    QCOMPARE(grid()->currentGridRow(), 3);
    QCOMPARE(grid()->currentGridColumn(), 0);
    QCOMPARE(selectedAddressRow(), 3);
    QVERIFY(control<SpeedButton>("sbtndeladres")->isEnabled());
    // An empty row does not count as a change until something is typed into it.
    QVERIFY(!control<BitButton>("BitBtn1")->isEnabled());
    QCOMPARE(rows(), (QStringList{"A", "1", "B", "2", "", ""}));

    // Typing into the new row is a change.
    type(QStringLiteral("Cyril"));
    QVERIFY(control<BitButton>("BitBtn1")->isEnabled());
    // The editor is still open at this point, so the typed text reaches the cell key by key and
    // not only when the editor closes.
    QCOMPARE(grid()->cellText(0, 3), QStringLiteral("Cyril"));
}

// A row that was added but not typed into lives on in the grid after "Storno". A later "OK" saves
// it like any other: an empty pair in the file and an empty item in the picker.
void TestAddressBookView::addedRowKeptWithoutChanges()
{
    start("A\r\n1\r\n");
    openView();
    QTest::mouseClick(control<SpeedButton>("SpeedButton4"), Qt::LeftButton);
    // "OK" was never enabled, so "Storno" does not read the file again.
    QTest::mouseClick(control<BitButton>("BitBtn2"), Qt::LeftButton);
    QCOMPARE(rows(), (QStringList{"A", "1", "", ""}));

    openView();
    // Opening and closing an editor is the shortest way to enable "OK" without altering a text.
    QTest::keyClick(grid(), Qt::Key_F2);
    QTest::keyClick(grid()->cellEditor(), Qt::Key_Return);
    QTest::mouseClick(control<BitButton>("BitBtn1"), Qt::LeftButton);
    QCOMPARE(fixture->readFile("adrbook.txt"), QByteArray("A\r\n1\r\n\r\n\r\n"));
    QCOMPARE(picker(), (QStringList{"A", ""}));
}

void TestAddressBookView::typedNameAndEnterPressOk()
{
    // Straight after start the settings view is flagged under this one; its
    // buttons must not take the keys of the view the user sees.
    startWithoutFile();
    QVERIFY(viewFlag(control<Panel>("pnlsetup")));
    // A disabled button could not take the key anyway. Enabling it makes sure that the zero clicks
    // counted below mean something.
    control<BitButton>("BitBtn3")->setEnabled(true);
    QSignalSpy settingsOk(control<BitButton>("BitBtn3"), &QPushButton::clicked);
    openView();
    type(QStringLiteral("Zuzana"));
    QVERIFY(grid()->cellEditor());
    // Tab closes the editor and moves on to the number column, where the next text goes.
    QTest::keyClick(grid()->cellEditor(), Qt::Key_Tab);
    QVERIFY(!grid()->cellEditor());

    // Enter on the grid opens the cell's editor rather than pressing "OK".
    QTest::keyClick(grid(), Qt::Key_Return);
    QVERIFY(grid()->cellEditor());
    QCOMPARE(seenView(), control<Panel>("Panel6"));
    QTest::keyClicks(grid()->cellEditor(), QStringLiteral("0903"));
    // "OK" has been enabled since the name was typed, so this Enter in the editor presses it. In
    // firstStartWithoutFile() the same key only closes the editor, because "OK" is still disabled
    // there.
    QTest::keyClick(grid()->cellEditor(), Qt::Key_Return);

    QCOMPARE(settingsOk.size(), 0);
    QCOMPARE(seenView(), control<Panel>("Panel5"));
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik "));
    QVERIFY(!control<BitButton>("BitBtn1")->isEnabled());
    QCOMPARE(fixture->readFile("adrbook.txt"), QByteArray("Zuzana\r\n0903\r\n"));
    QCOMPARE(picker(), QStringList{"Zuzana"});
}

// Escape has to reach "Storno" from both places that can hold the focus. An open editor is the
// harder one, since a cell editor would normally use the key for itself.
void TestAddressBookView::escapePressesStorno_data()
{
    QTest::addColumn<bool>("inEditor");
    QTest::newRow("in the grid") << false;
    QTest::newRow("in a cell's editor") << true;
}

void TestAddressBookView::escapePressesStorno()
{
    QFETCH(bool, inEditor);
    start("A\r\n1\r\n");
    QSignalSpy settingsStorno(control<BitButton>("BitBtn4"), &QPushButton::clicked);
    openView();
    type(QStringLiteral("Bohuš"));
    // Tab closes the editor and leaves the typed name in its cell, so the grid has the focus when
    // Escape is sent.
    if (!inEditor)
        QTest::keyClick(grid()->cellEditor(), Qt::Key_Tab);
    // The two branches have different pointer types; the cast gives them a common one.
    QWidget* target = inEditor ? static_cast<QWidget*>(grid()->cellEditor()) : grid();
    QTest::keyClick(target, Qt::Key_Escape);

    QCOMPARE(settingsStorno.size(), 0);
    QCOMPARE(seenView(), control<Panel>("Panel5"));
    QVERIFY(!control<BitButton>("BitBtn1")->isEnabled());
    QVERIFY(!control<SpeedButton>("sbtndeladres")->isEnabled());
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik "));
    // The change was pending, so the file was read again.
    QCOMPARE(rows(), (QStringList{"A", "1"}));
}

void TestAddressBookView::leavingAnOpenedEditorEnablesOk()
{
    start("A\r\n1\r\nB\r\n2\r\n");
    openView();
    QTest::keyClick(grid(), Qt::Key_F2);
    // Opening an editor changes nothing yet; it is the closing that enables "OK".
    QVERIFY(!control<BitButton>("BitBtn1")->isEnabled());
    // Clicking another cell closes the editor without Enter or Tab. The rows prove that no text
    // was altered, and "OK" is enabled all the same.
    clickCell(0, 2);
    QVERIFY(!grid()->cellEditor());
    QVERIFY(control<BitButton>("BitBtn1")->isEnabled());
    QCOMPARE(rows(), (QStringList{"A", "1", "B", "2"}));
}

// Rows count from 1. The last two columns check what the selection refers to after the box is
// answered: its row number, and the name that the next question asks about.
void TestAddressBookView::deleting_data()
{
    QTest::addColumn<QByteArray>("book");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<QString>("nextQuestion");
    const QByteArray five("A\r\n1\r\nB\r\n2\r\nC\r\n3\r\nD\r\n4\r\nE\r\n5\r\n");
    const QStringList all = {"A", "1", "B", "2", "C", "3", "D", "4", "E", "5"};
    // After C in row 3 is gone, D moves up into row 3. The selection keeps the number 3, so the
    // next question names D.
    QTest::newRow("middle of five")
        << five << 3 << "&Yes"
        << "Vymazat polozku C z adresara ? " << QStringList{"A", "1", "B", "2", "D", "4", "E", "5"}
        << 3 << "Vymazat polozku D z adresara ? ";
    // Row 5 no longer exists after the deletion, so the selection steps back to the new last row,
    // 4.
    QTest::newRow("last of five") << five << 5 << "&Yes"
                                  << "Vymazat polozku E z adresara ? "
                                  << QStringList{"A", "1", "B", "2", "C", "3", "D", "4"} << 4
                                  << "Vymazat polozku D z adresara ? ";
    QTest::newRow("answered No") << five << 2 << "&No"
                                 << "Vymazat polozku B z adresara ? " << all << 2
                                 << "Vymazat polozku B z adresara ? ";
    // Closing the box without a choice counts as No.
    QTest::newRow("closed with the close box")
        << five << 2 << "close"
        << "Vymazat polozku B z adresara ? " << all << 2 << "Vymazat polozku B z adresara ? ";
    // The only entry is emptied, not removed, so row 1 stays selected. Its name is now empty,
    // which leaves two spaces in the middle of the next question.
    QTest::newRow("the only entry") << QByteArray("Jana\r\n0903\r\n") << 1 << "&Yes"
                                    << "Vymazat polozku Jana z adresara ? " << QStringList{"", ""}
                                    << 1 << "Vymazat polozku  z adresara ? ";
    QTest::newRow("empty name") << QByteArray("\r\n0903\r\nB\r\n2\r\n") << 1 << "&Yes"
                                << "Vymazat polozku  z adresara ? " << QStringList{"B", "2"} << 1
                                << "Vymazat polozku B z adresara ? ";
}

void TestAddressBookView::deleting()
{
    QFETCH(QByteArray, book);
    QFETCH(int, row);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, after);
    QFETCH(int, selectedAfter);
    QFETCH(QString, nextQuestion);
    start(book);
    openView();
    clickCell(0, row);
    {
        // The braces end this watch before the next one is made; two at once would both try to
        // answer the same box.
        BoxWatch watch(answer);
        QTest::mouseClick(control<SpeedButton>("sbtndeladres"), Qt::LeftButton);
        QCOMPARE(watch.texts, QStringList{question});
        QCOMPARE(watch.captions, QStringList{"Information"});
        QCOMPARE(watch.buttons, QStringList{"&No|&Yes"});
    }
    QCOMPARE(rows(), after);
    // The list holds two texts for each row, and the grid has one header row on top: 8 texts make
    // 4 + 1 = 5 rows.
    QCOMPARE(grid()->gridRowCount(), after.size() / 2 + 1);
    QCOMPARE(selectedAddressRow(), selectedAfter);
    QCOMPARE(grid()->currentGridRow(), selectedAfter);
    // "OK" was enabled before asking, whatever the answer.
    QVERIFY(control<BitButton>("BitBtn1")->isEnabled());
    QVERIFY(control<SpeedButton>("sbtndeladres")->isEnabled());

    // A second question, answered No, shows which entry the selection stands for now, without
    // deleting it.
    BoxWatch watch(QStringLiteral("&No"));
    QTest::mouseClick(control<SpeedButton>("sbtndeladres"), Qt::LeftButton);
    QCOMPARE(watch.texts, QStringList{nextQuestion});
    QCOMPARE(rows(), after);
}

// The book in this test has two entries, so 1 and 2 are the valid rows and 3 is the first one
// beyond them.
void TestAddressBookView::deletingNothingOutsideTheRows_data()
{
    QTest::addColumn<int>("selected");
    QTest::newRow("none yet") << 0;
    QTest::newRow("the header") << -1;
    QTest::newRow("past the last row") << 3;
}

void TestAddressBookView::deletingNothingOutsideTheRows()
{
    QFETCH(int, selected);
    start("A\r\n1\r\nB\r\n2\r\n");
    openView();
    setSelectedAddressRow(selected);
    // The button would not normally be enabled in these states. Forcing it sends the click through
    // to the deletion, whose own check of the row is what is tested.
    control<SpeedButton>("sbtndeladres")->setEnabled(true);
    BoxWatch watch;
    QTest::mouseClick(control<SpeedButton>("sbtndeladres"), Qt::LeftButton);
    QVERIFY(watch.texts.isEmpty());
    // "OK" is enabled only once a deletion really asks, so a refused one leaves no change behind.
    QVERIFY(!control<BitButton>("BitBtn1")->isEnabled());
    QCOMPARE(rows(), (QStringList{"A", "1", "B", "2"}));
}

// One row simulates the refusal at the Create step; the other needs no fault, because the path
// leads into a folder that does not exist.
void TestAddressBookView::failedSaveKeepsTheView_data()
{
    QTest::addColumn<bool>("missingFolder");
    QTest::addColumn<QString>("message");
    QTest::newRow("read-only file") << false << "File access denied.";
    QTest::newRow("missing folder") << true << "Invalid filename.";
}

void TestAddressBookView::failedSaveKeepsTheView()
{
    QFETCH(bool, missingFolder);
    QFETCH(QString, message);
    start("A\r\n1\r\n");
    // Done after the start, so that the program has loaded the file normally and only the save
    // meets the trouble.
    if (missingFolder)
        setAddressBookPath(fixture->path(QStringLiteral("gone/adrbook.txt")));
    else
        addressbook::setFaultForTests([](addressbook::FileStep step) {
            return step == addressbook::FileStep::Create ? EACCES : 0;
        });
    openView();
    type(QStringLiteral("Anna"));
    // Arranged before the click, since the box blocks until it is answered.
    auto seen = answerBox(QStringLiteral("OK"));
    QTest::mouseClick(control<BitButton>("BitBtn1"), Qt::LeftButton);
    QCOMPARE(seen->text, message);
    QCOMPARE(seen->caption, applicationTitle());
    QCOMPARE(seenView(), control<Panel>("Panel6"));
    // "OK" stays enabled because the change is still unsaved, and the user can try again without
    // typing anything anew.
    QVERIFY(control<BitButton>("BitBtn1")->isEnabled());
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik - Adresár"));
    // The picker was refilled before the save failed; the file is as it was.
    QCOMPARE(picker(), QStringList{"Anna"});
    QCOMPARE(fixture->readFile("adrbook.txt"), QByteArray("A\r\n1\r\n"));

    // Once the cause is gone, "OK" saves.
    addressbook::setFaultForTests({});
    setAddressBookPath(fixture->path(QStringLiteral("adrbook.txt")));
    QTest::mouseClick(control<BitButton>("BitBtn1"), Qt::LeftButton);
    QCOMPARE(fixture->readFile("adrbook.txt"), QByteArray("Anna\r\n1\r\n"));
}

// "Storno" with a change pending reads the file again. When that read fails the view stays open
// and the change stays pending, so nothing typed is lost.
void TestAddressBookView::failedReloadKeepsTheView()
{
    start("A\r\n1\r\n");
    openView();
    type(QStringLiteral("X"));
    // The very first read fails here, so there are no rows to take over and the typed ones remain.
    addressbook::setFaultForTests(
        [](addressbook::FileStep step) { return step == addressbook::FileStep::Read ? EIO : 0; });
    auto seen = answerBox(QStringLiteral("OK"));
    QTest::mouseClick(control<BitButton>("BitBtn2"), Qt::LeftButton);
    QCOMPARE(seen->text, QStringLiteral("I/O error 5."));
    QCOMPARE(seenView(), control<Panel>("Panel6"));
    QVERIFY(control<BitButton>("BitBtn1")->isEnabled());
    QCOMPARE(rows(), (QStringList{"X", "1"}));
}

// A folder under the file's name counts as no file when reading, so "Storno" closes the view
// without a message. For a save it is an obstacle, so "OK" reports it and the view stays.
void TestAddressBookView::folderInPlaceOfTheFile_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("viewAfter");
    QTest::newRow("Storno reads no file") << "BitBtn2" << QStringList() << "Panel5";
    QTest::newRow("OK is refused") << "BitBtn1" << QStringList{"File access denied."} << "Panel6";
}

void TestAddressBookView::folderInPlaceOfTheFile()
{
    QFETCH(QString, button);
    QFETCH(QStringList, boxes);
    QFETCH(QString, viewAfter);
    QVERIFY(QDir(fixture->folder()).mkdir(QStringLiteral("adrbook.txt")));
    // This watch lasts for the whole test and collects the texts of all boxes. The list is
    // therefore checked twice: empty after the start, then equal to what the button should have
    // caused.
    BoxWatch watch(QStringLiteral("OK"));
    fixture->start();
    // The load found no file: no box, and the start-up went on to fill the
    // picker.
    QCOMPARE(watch.texts, QStringList());
    QCOMPARE(rows(), (QStringList{"", ""}));
    QCOMPARE(picker(), QStringList{""});

    openView();
    type(QStringLiteral("Anna"));
    // The button's name comes from the data row, so it is looked up by the common base class of
    // buttons.
    QTest::mouseClick(control<QAbstractButton>(qPrintable(button)), Qt::LeftButton);
    QCOMPARE(watch.texts, boxes);
    QCOMPARE(seenView()->objectName(), viewAfter);
    // In both rows the typed name stays, either because there was nothing to read back or because
    // the save was refused.
    QCOMPARE(rows(), (QStringList{"Anna", ""}));
    QVERIFY(QFileInfo(fixture->path(QStringLiteral("adrbook.txt"))).isDir());
}

void TestAddressBookView::stornoReadsTheFileAgain()
{
    start("A\r\n1\r\nB\r\n2\r\n");
    openView();
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(control<SpeedButton>("SpeedButton4"), Qt::LeftButton);
    // Two entries, three added rows and the header make six.
    QCOMPARE(grid()->gridRowCount(), 6);
    // The last added row is the current one, so the name goes into row 5 and makes the change that
    // lets "Storno" read the file.
    type(QStringLiteral("Edo"));
    QCOMPARE(selectedAddressRow(), 5);
    QTest::mouseClick(control<BitButton>("BitBtn2"), Qt::LeftButton);
    QCOMPARE(rows(), (QStringList{"A", "1", "B", "2"}));
    // The grid shrank under the current cell, which moved to row 1.
    QCOMPARE(selectedAddressRow(), 1);

    // A row added now is empty, not the old third entry.
    openView();
    QTest::mouseClick(control<SpeedButton>("SpeedButton4"), Qt::LeftButton);
    QCOMPARE(rows(), (QStringList{"A", "1", "B", "2", "", ""}));
    QCOMPARE(picker(), (QStringList{"A", "B"}));

    // An empty file has nothing to read: the rows stay as edited.
    type(QStringLiteral("Fero"));
    // The file is replaced while the program runs. "Storno" reads what is there now, not a copy
    // from the start.
    fixture->writeFile(QStringLiteral("adrbook.txt"), QByteArray());
    QTest::mouseClick(control<BitButton>("BitBtn2"), Qt::LeftButton);
    QCOMPARE(rows(), (QStringList{"A", "1", "B", "2", "Fero", ""}));
}

void TestAddressBookView::stornoWithoutFileKeepsEdits()
{
    startWithoutFile();
    openView();
    type(QStringLiteral("Jana"));
    // Tab moves from the name to the number in the same row, so the two texts make one entry.
    QTest::keyClick(grid()->cellEditor(), Qt::Key_Tab);
    type(QStringLiteral("0903"));
    QTest::mouseClick(control<BitButton>("BitBtn2"), Qt::LeftButton);
    QCOMPARE(rows(), (QStringList{"Jana", "0903"}));
    // The picker keeps its last fill; its item stands for grid row 1 now.
    QCOMPARE(picker(), QStringList{""});
    // The number is looked up in the grid at the moment of picking, so item 0 gives the number
    // typed a moment ago although the list itself is older.
    pick(0);
    QCOMPARE(control<QLineEdit>("Edit1")->text(), QStringLiteral("0903"));
}

void TestAddressBookView::pickingANameFillsTheNumber()
{
    start("Jana\r\n0903\r\nPeter\r\n\r\nZoltán\r\n0911\r\n");
    QVERIFY(!control<SpeedButton>("SpeedButton6")->isEnabled());
    // Picking an entry fills the field with the number of its row, and the copy button follows
    // whether the field holds any text.
    pick(0);
    QCOMPARE(control<ComboEdit>("ComboBox1")->text(), QStringLiteral("Jana"));
    QCOMPARE(control<QLineEdit>("Edit1")->text(), QStringLiteral("0903"));
    QVERIFY(control<SpeedButton>("SpeedButton6")->isEnabled());
    // Peter has no number: the field is emptied rather than left with Jana's, and there is nothing
    // to copy.
    pick(1);
    QCOMPARE(control<QLineEdit>("Edit1")->text(), QString());
    QVERIFY(!control<SpeedButton>("SpeedButton6")->isEnabled());
    pick(2);
    QCOMPARE(control<QLineEdit>("Edit1")->text(), QStringLiteral("0911"));

    // Typing a text that names no entry leaves the number.
    control<ComboEdit>("ComboBox1")->lineEdit()->clear();
    QTest::keyClicks(control<ComboEdit>("ComboBox1")->lineEdit(), QStringLiteral("Xav"));
    QCOMPARE(control<ComboEdit>("ComboBox1")->currentIndex(), -1);
    QCOMPARE(control<QLineEdit>("Edit1")->text(), QStringLiteral("0911"));

    // The number field is free text of its own.
    control<QLineEdit>("Edit1")->clear();
    QVERIFY(!control<SpeedButton>("SpeedButton6")->isEnabled());
    // A number typed by hand enables the copy button just as a picked one does; no entry needs to
    // be chosen.
    QTest::keyClicks(control<QLineEdit>("Edit1"), QStringLiteral("1"));
    QVERIFY(control<SpeedButton>("SpeedButton6")->isEnabled());
}

// Two ways of finishing the field, because either key could make an editable list settle on the
// entry that matches the text.
void TestAddressBookView::typedNameIsNoPick_data()
{
    QTest::addColumn<Qt::Key>("finish");
    QTest::newRow("Tab") << Qt::Key_Tab;
    QTest::newRow("Enter") << Qt::Key_Return;
}

void TestAddressBookView::typedNameIsNoPick()
{
    // Typing a name the book holds and leaving the field fills no number:
    // only a choice from the list does.
    QFETCH(Qt::Key, finish);
    start("Jana\r\n0903\r\nPeter\r\n0911\r\n");
    auto* names = control<ComboEdit>("ComboBox1");
    names->setFocus();
    QTest::keyClicks(names, QStringLiteral("Peter"));
    QTest::keyClick(names, finish);
    QCOMPARE(names->text(), QStringLiteral("Peter"));
    QCOMPARE(names->currentIndex(), -1);
    QCOMPARE(control<QLineEdit>("Edit1")->text(), QString());
    // The same entry, now chosen with the arrow keys, does fill the number. That shows that the
    // way of choosing matters and not the text.
    pick(1);
    QCOMPARE(control<QLineEdit>("Edit1")->text(), QStringLiteral("0911"));
}

void TestAddressBookView::okRefillsThePicker()
{
    start("Jana\r\n0903\r\n");
    // A pick is made first, so that there is something for the refill to take away.
    pick(0);
    openView();
    type(QStringLiteral("Anna"));
    QTest::mouseClick(control<BitButton>("BitBtn1"), Qt::LeftButton);
    QCOMPARE(picker(), QStringList{"Anna"});
    QCOMPARE(control<ComboEdit>("ComboBox1")->text(), QString());
    QCOMPARE(control<ComboEdit>("ComboBox1")->currentIndex(), -1);
    // The refill clears the picked name but leaves the number field alone: it still holds Jana's
    // number, picked before the edit.
    QCOMPARE(control<QLineEdit>("Edit1")->text(), QStringLiteral("0903"));
}

void TestAddressBookView::copyNumberCopiesAll()
{
    startWithoutFile();
    QTest::keyClicks(control<QLineEdit>("Edit1"), QStringLiteral("0903 111 222"));
    // Only the first four characters are selected, so copying just the selection would give "0903"
    // and fail the check.
    control<QLineEdit>("Edit1")->setSelection(0, 4);
    // Emptied first, so that a text left on the clipboard by another test cannot pass for the
    // copied one.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(control<SpeedButton>("SpeedButton6"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0903 111 222"));
    // The button also widens the selection to the whole number.
    QCOMPARE(control<QLineEdit>("Edit1")->selectedText(), QStringLiteral("0903 111 222"));
}

void TestAddressBookView::pastedLineBreaksReadBackTheSame()
{
    start("A\r\n1\r\nB\r\n2\r\n");
    openView();
    // A CR or a byte 26 inside a name would, on reading, split the line or end the file. The paste
    // is expected to turn the line break into one space and to drop the end mark before the text
    // reaches the cell.
    QGuiApplication::clipboard()->setText(QStringLiteral("Jana\r\nNováková\x1a"));
    QTest::keyClick(grid(), Qt::Key_F2);
    // Selects the old name "A" so that the paste replaces it and does not add to it.
    QTest::keyClick(grid()->cellEditor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(grid()->cellEditor(), Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(control<BitButton>("BitBtn1"), Qt::LeftButton);
    const QStringList saved = {"Jana Nováková", "1", "B", "2"};
    QCOMPARE(rows(), saved);

    // The restart reads the saved file, so the second comparison covers the way through the file
    // and not just the grid.
    fixture->stop();
    fixture->start();
    QCOMPARE(rows(), saved);
}

// "No" closes without saving and "Cancel" keeps the program open; in both cases the file keeps its
// old bytes, so the closed column is what tells them apart.
void TestAddressBookView::closingWithUnconfirmedChanges_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("Yes saves") << "&Yes" << true << QByteArray("Anna\r\n1\r\n");
    QTest::newRow("No drops") << "&No" << true << QByteArray("A\r\n1\r\n");
    QTest::newRow("Cancel stays") << "Cancel" << false << QByteArray("A\r\n1\r\n");
}

void TestAddressBookView::closingWithUnconfirmedChanges()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(QByteArray, file);
    start("A\r\n1\r\n");
    openView();
    type(QStringLiteral("Anna"));
    // Made before close(), which does not return until the question has been answered.
    BoxWatch watch(answer);
    mainWindow()->close();
    QCOMPARE(watch.texts, QStringList{"Ulozit zmeny v adresari ? "});
    QCOMPARE(watch.buttons, QStringList{"&No|&Yes|Cancel"});
    QCOMPARE(mainWindow()->isVisible(), !closed);
    QCOMPARE(fixture->readFile("adrbook.txt"), file);
    // After "Cancel" the user is back where they were: same view, same title, and the change still
    // waiting for "OK".
    if (!closed) {
        QCOMPARE(seenView(), control<Panel>("Panel6"));
        QVERIFY(control<BitButton>("BitBtn1")->isEnabled());
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik - Adresár"));
    }
}

void TestAddressBookView::closingWithoutChangesAsksNothing()
{
    start("A\r\n1\r\n");
    openView();
    // An empty added row is no change, so it is neither asked about nor saved when the program
    // closes.
    QTest::mouseClick(control<SpeedButton>("SpeedButton4"), Qt::LeftButton);
    // No box is expected. If one did come up, the watch would answer it and record its text, so
    // the test would fail on the next check instead of hanging.
    BoxWatch watch;
    mainWindow()->close();
    QVERIFY(watch.texts.isEmpty());
    QVERIFY(!mainWindow()->isVisible());
    QCOMPARE(fixture->readFile("adrbook.txt"), QByteArray("A\r\n1\r\n"));
}

ZELVIK_TEST(TestAddressBookView)
#include "tst_address_book_view.moc"
