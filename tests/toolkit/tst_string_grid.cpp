// The string grid on its own: row count rules, the current cell and the
// events each way of moving it raises, the in-place editor, and what input a
// cell takes.

#include "program_fixture.h"

#include "toolkit/dialog_keys.h"
#include "toolkit/string_grid.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

namespace {

// A window that records the dialog keys that reach it and takes them when
// told to, as a window with a default and a cancel button would.
class KeyWindow : public QWidget {
public:
    bool takesDialogKeys = false;
    QList<int> dialogKeys;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (dialogkeys::isDialogKey(event->key())) {
            dialogKeys << event->key();
            // The key is recorded either way. Left ignored, it tells the sender that no button
            // wanted it, and an open cell editor then closes; accepted, it leaves the editor open.
            event->setAccepted(takesDialogKeys);
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

} // namespace

// Drives a two-column StringGrid in a shown window and judges it by three things: the cell texts,
// the log of raised events and the dialog keys that reached the window. Qt Test runs init() and
// cleanup() around every test and data row, so no state carries over. Rows are counted as the grid
// counts them, with row 0 as the header and entries from row 1. The log gathers events from init()
// on, so tests clear it, directly or through fill(), right before the step whose events they
// compare.
class TestStringGrid : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithOneEntryRow();
    void rowCount_data();
    void rowCount();
    void removedRowsComeBackEmpty();
    void columnTexts();
    void programMoves();
    void mousePresses_data();
    void mousePresses();
    void rowMarks_data();
    void rowMarks();
    void fewerRowsClearMarks();
    void keyboardMoves_data();
    void keyboardMoves();
    void editorOpens_data();
    void editorOpens();
    void editTextFollowsEditor();
    void editorClosesWhenCellMoves();
    void editorClosesWhenFocusLeaves();
    void dialogKeysGoToWindow();
    void pastedInput_data();
    void pastedInput();
    void contextMenuPasteFits();
    void typedCharacterOutsideCodePageRefused();
    void cellKeepsItsTextThroughEditor_data();
    void cellKeepsItsTextThroughEditor();

private:
    // Fills every entry cell with "<column>:<row>".
    void fill(int rows);
    QPoint cellCentre(int column, int row) const;
    // Null while no editor is open. Tests ask for it anew after every step that may close it
    // instead of keeping the pointer.
    QLineEdit* editor() const { return grid->cellEditor(); }

    // Owns the grid and the other line edit as child widgets, so the two raw pointers below are
    // good only while this window lives.
    std::unique_ptr<KeyWindow> window;
    StringGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    // Events in the order they were raised: "select column,row", "click" and "edit column,row
    // text".
    QStringList log;
};

void TestStringGrid::init()
{
    window = std::make_unique<KeyWindow>();
    window->resize(420, 260);
    grid = new StringGrid(2, window.get());
    // Cells are placed by fixed sizes: six rows of 15 pixels, the largest count the tests set,
    // take about 90 of the 169, so a clicked cell is in view without scrolling.
    grid->setGeometry(8, 8, 401, 169);
    grid->setCellSize(190, 15);
    other = new QLineEdit(window.get());
    other->setGeometry(8, 200, 100, 20);
    log.clear();
    connect(grid, &StringGrid::selectingCell, grid, [this](int column, int row) {
        log << QStringLiteral("select %1,%2").arg(column).arg(row);
    });
    connect(grid, &StringGrid::gridClicked, grid, [this] { log << QStringLiteral("click"); });
    connect(grid, &StringGrid::editTextSet, grid, [this](int column, int row, const QString& text) {
        log << QStringLiteral("edit %1,%2 %3").arg(column).arg(row).arg(text);
    });
    window->show();
    // Focus is given to a widget only in an active window. Without waiting for the window and
    // activating it, the checks on QApplication::focusWidget() could not hold.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QApplication::setActiveWindow(window.get());
    grid->setFocus();
}

void TestStringGrid::cleanup()
{
    window.reset();
    grid = nullptr;
}

void TestStringGrid::fill(int rows)
{
    // The count includes the header, so fill(4) writes entry rows 1 to 3, from "0:1" to "1:3".
    // Clearing the log comes last because changing the row count can raise a select event.
    grid->setGridRowCount(rows);
    for (int row = 1; row < rows; ++row)
        for (int column = 0; column < 2; ++column)
            grid->setCellText(column, row, QStringLiteral("%1:%2").arg(column).arg(row));
    log.clear();
}

QPoint TestStringGrid::cellCentre(int column, int row) const
{
    // The model holds entry rows only, hence row - 1: column 1 of grid row 2 is model row 1. The
    // point is in viewport coordinates, so clicks on it must go to grid->viewport() and not to the
    // grid.
    return grid->visualRect(grid->model()->index(row - 1, column)).center();
}

void TestStringGrid::startsWithOneEntryRow()
{
    // The smallest grid is a header and one entry row, which makes a count of 2, with the current
    // cell in the first entry row.
    QCOMPARE(grid->gridRowCount(), 2);
    QCOMPARE(grid->currentGridRow(), 1);
    QCOMPARE(grid->currentGridColumn(), 0);
    QCOMPARE(grid->cellText(0, 1), QString());
    QCOMPARE(grid->columnWidth(1), 190);
    QCOMPARE(grid->rowHeight(0), 15);
    QCOMPARE(grid->horizontalHeader()->height(), 15);
    QCOMPARE(grid->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Row 0 is written and read like an entry row, but its text lives in the horizontal header.
    // The trailing space is kept.
    grid->setCellText(0, 0, QStringLiteral("Meno "));
    grid->setCellText(1, 0, QStringLiteral("Telefon "));
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Meno "));
    QCOMPARE(grid->cellText(1, 0), QStringLiteral("Telefon "));

    // Outside the grid nothing is held.
    grid->setCellText(0, 2, QStringLiteral("x"));
    grid->setCellText(2, 1, QStringLiteral("x"));
    QCOMPARE(grid->cellText(0, 2), QString());
    QCOMPARE(grid->cellText(2, 1), QString());
    QCOMPARE(grid->cellText(-1, 1), QString());
    QCOMPARE(grid->gridRowCount(), 2);
    QVERIFY(log.isEmpty());
}

void TestStringGrid::rowCount_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("newCount");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QStringList>("events");
    // The current row stays while it still exists, otherwise the last row takes over. In "lower
    // past current" row 5 is current and the count drops to 3, so the last entry row is 2 and
    // "select 1,2" is raised, without the "click" that other moves bring. The column never
    // changes.
    QTest::newRow("raise") << 3 << 0 << 2 << 5 << 5 << 2 << QStringList();
    QTest::newRow("lower above current") << 6 << 1 << 2 << 4 << 4 << 2 << QStringList();
    QTest::newRow("lower to current") << 6 << 0 << 3 << 4 << 4 << 3 << QStringList();
    QTest::newRow("lower past current") << 6 << 1 << 5 << 3 << 3 << 2 << QStringList{"select 1,2"};
    QTest::newRow("to one entry row") << 6 << 0 << 4 << 2 << 2 << 1 << QStringList{"select 0,1"};
    // A count of 0 is raised to 2, the header and one entry row, which moves the current cell from
    // row 3 to row 1.
    QTest::newRow("below the minimum") << 4 << 1 << 3 << 0 << 2 << 1 << QStringList{"select 1,1"};
    QTest::newRow("same") << 4 << 0 << 3 << 4 << 4 << 3 << QStringList();
}

void TestStringGrid::rowCount()
{
    QFETCH(int, rows);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, newCount);
    QFETCH(int, count);
    QFETCH(int, currentRow);
    QFETCH(QStringList, events);
    fill(rows);
    grid->setCurrentGridRow(row);
    grid->setCurrentGridColumn(column);
    log.clear();

    grid->setGridRowCount(newCount);
    QCOMPARE(grid->gridRowCount(), count);
    QCOMPARE(grid->currentGridRow(), currentRow);
    QCOMPARE(grid->currentGridColumn(), column);
    QCOMPARE(log, events);
    // Rows present before and after keep their texts, and added ones start empty. For "raise",
    // from 3 to 5, rows 1 and 2 are checked as kept and rows 3 and 4 as added.
    for (int kept = 1; kept < qMin(rows, count); ++kept)
        QCOMPARE(grid->cellText(1, kept), QStringLiteral("1:%1").arg(kept));
    for (int added = rows; added < count; ++added)
        QCOMPARE(grid->cellText(0, added), QString());
}

void TestStringGrid::removedRowsComeBackEmpty()
{
    fill(6);
    // Lowering to 3 discards the texts of rows 3 to 5 and does not just hide them: once the count
    // is 4, row 3 is blank instead of holding "0:3".
    grid->setGridRowCount(3);
    grid->setGridRowCount(4);
    QCOMPARE(grid->cellText(0, 2), QStringLiteral("0:2"));
    QCOMPARE(grid->cellText(0, 3), QString());
    QCOMPARE(grid->cellText(1, 3), QString());
}

void TestStringGrid::columnTexts()
{
    fill(4);
    QTest::keyClick(grid, Qt::Key_F2);
    // Texts go down column 0 from row 1, so "a" to "c" fill rows 1 to 3. The fourth would need row
    // 4, which a count of 4 does not have; it is dropped and the grid does not grow.
    grid->setColumnTexts(0, 1, {"a", "b", "c", "beyond the grid"});
    QCOMPARE(grid->cellText(0, 1), QStringLiteral("a"));
    QCOMPARE(grid->cellText(0, 3), QStringLiteral("c"));
    QCOMPARE(grid->cellText(1, 3), QStringLiteral("1:3"));
    QCOMPARE(grid->gridRowCount(), 4);
    // The open editor shows the cell's new text and gives it back on closing.
    QCOMPARE(editor()->text(), QStringLiteral("a"));
    QTest::keyClick(editor(), Qt::Key_Return);
    QCOMPARE(grid->cellText(0, 1), QStringLiteral("a"));
    // The single event comes from closing the editor. Neither opening it nor setting the texts
    // under it raised one.
    QCOMPARE(log, QStringList{"edit 0,1 a"});
}

void TestStringGrid::programMoves()
{
    fill(4);
    // The cell 0,1 is current already, so setting it again raises nothing.
    grid->setCurrentGridRow(1);
    grid->setCurrentGridColumn(0);
    QVERIFY(log.isEmpty());

    // A move made by the program raises the same pair as a mouse press on another cell: the select
    // for the new cell, then the click.
    grid->setCurrentGridRow(3);
    QCOMPARE(log, (QStringList{"select 0,3", "click"}));
    grid->setCurrentGridColumn(1);
    QCOMPARE(log, (QStringList{"select 0,3", "click", "select 1,3", "click"}));
    QCOMPARE(grid->currentGridRow(), 3);

    log.clear();
    // Row 0 is the header, and row 4 and column 2 lie past the last cell. Such values are ignored:
    // clamping row 0 to row 1 would have moved the cell and raised events.
    grid->setCurrentGridRow(0);
    grid->setCurrentGridRow(4);
    grid->setCurrentGridColumn(2);
    QVERIFY(log.isEmpty());
    QCOMPARE(grid->currentGridRow(), 3);
}

void TestStringGrid::mousePresses_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("editorOpen");
    // The first press on a cell only moves there; a press on the cell that is already current
    // opens the editor and raises a click without a select. After fill() the current cell is 0,1.
    QTest::newRow("other cell") << "1,2" << QStringList{"select 1,2", "click"} << false;
    QTest::newRow("current cell") << "0,1" << QStringList{"click"} << true;
    QTest::newRow("header") << "header" << QStringList() << false;
    QTest::newRow("below the rows") << "empty" << QStringList() << false;
}

void TestStringGrid::mousePresses()
{
    QFETCH(QString, where);
    QFETCH(QStringList, events);
    QFETCH(bool, editorOpen);
    fill(3);
    if (where == u"header") {
        QWidget* header = grid->horizontalHeader()->viewport();
        QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(20, header->height() / 2));
    } else if (where == u"empty") {
        // The viewport starts below the header, so two entry rows of 15 pixels end near 30 and a
        // press at 120 hits no cell.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 120));
    } else {
        const QStringList place = where.split(u',');
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          cellCentre(place[0].toInt(), place[1].toInt()));
    }
    QCOMPARE(log, events);
    QCOMPARE(editor() != nullptr, editorOpen);
}

void TestStringGrid::rowMarks_data()
{
    // Each step: "click R", "ctrl R", "shift R" (column 1 of row R), or
    // "ctrl+space".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<QStringList>("events"); // of the last step
    QTest::newRow("a plain click marks nothing")
        << QStringList{"click 2"} << QList<int>{} << QStringList{"select 1,2", "click"};
    // Only the rows clicked: the current row is marked by a click of its own.
    QTest::newRow("Ctrl+clicks mark only the rows clicked")
        << QStringList{"click 1", "ctrl 3", "ctrl 4"} << QList<int>{3, 4}
        << QStringList{"select 1,4", "click"};
    // Row 4 is marked, then row 2, and the second Ctrl+click on row 2 takes its mark away again.
    // That last click lands on the current cell, so no select is raised.
    QTest::newRow("Ctrl+click again unmarks")
        << QStringList{"click 2", "ctrl 4", "ctrl 2", "ctrl 2"} << QList<int>{4}
        << QStringList{"click"};
    // On the current cell itself: marked, and no editor opens.
    QTest::newRow("Ctrl+click on the current cell")
        << QStringList{"click 2", "ctrl 2"} << QList<int>{2} << QStringList{"click"};
    // The range includes both ends and may run upwards: from row 4 to row 2 it marks 2, 3 and 4,
    // listed in rising order.
    QTest::newRow("Shift+click marks from the row clicked last")
        << QStringList{"click 4", "shift 2"} << QList<int>{2, 3, 4}
        << QStringList{"select 1,2", "click"};
    QTest::newRow("a plain click clears the marks")
        << QStringList{"click 1", "shift 3", "click 4"} << QList<int>{}
        << QStringList{"select 1,4", "click"};
    // Row 3 is marked by the key and row 1 by the Ctrl+click, which also makes row 1 current. The
    // last Ctrl+Space therefore unmarks row 1 and leaves 3. The key moves nothing and raises no
    // event.
    QTest::newRow("Ctrl+Space marks the current row, and unmarks it")
        << QStringList{"click 3", "ctrl+space", "ctrl 1", "ctrl+space"} << QList<int>{3}
        << QStringList{};
}

void TestStringGrid::rowMarks()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, marked);
    QFETCH(QStringList, events);
    fill(5);
    for (const QString& step : steps) {
        // Cleared for every step, so what is compared after the loop belongs to the last one.
        log.clear();
        // "ctrl+space" has no second part, so this gives 0 for it; the branch below leaves before
        // the row is used.
        const int row = step.section(u' ', 1).toInt();
        if (step == u"ctrl+space") {
            QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
            continue;
        }
        const Qt::KeyboardModifiers modifiers = step.startsWith(u"ctrl")    ? Qt::ControlModifier
                                                : step.startsWith(u"shift") ? Qt::ShiftModifier
                                                                            : Qt::NoModifier;
        if (modifiers != Qt::NoModifier)
            grid->closeCellEditor();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cellCentre(1, row));
    }
    QCOMPARE(grid->markedRows(), marked);
    QCOMPARE(log, events);
    // Marking must not open the editor, even on the current cell, where a plain click would.
    if (steps.last().startsWith(u"ctrl") || steps.last().startsWith(u"shift"))
        QVERIFY(!editor());
    for (int row = 1; row < 5; ++row)
        QCOMPARE(grid->isRowMarked(row), marked.contains(row));
}

void TestStringGrid::fewerRowsClearMarks()
{
    fill(5);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(0, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(0, 3));
    QCOMPARE(grid->markedRows(), (QList<int>{1, 3}));
    grid->setGridRowCount(6);
    QCOMPARE(grid->markedRows(), (QList<int>{1, 3}));
    // Row 1 still exists at a count of 3, yet its mark goes as well: lowering the count clears the
    // marks of the rows that stay too. Raising it above kept them.
    grid->setGridRowCount(3);
    QCOMPARE(grid->markedRows(), QList<int>());
}

void TestStringGrid::keyboardMoves_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("toColumn");
    QTest::addColumn<int>("toRow");
    const int none = Qt::NoModifier;
    QTest::newRow("down") << 0 << 1 << int(Qt::Key_Down) << none << 0 << 2;
    QTest::newRow("right") << 0 << 2 << int(Qt::Key_Right) << none << 1 << 2;
    // The arrow key stops at the edge, so the cell stays and the log must be empty.
    QTest::newRow("up at the top") << 1 << 1 << int(Qt::Key_Up) << none << 1 << 1;
    QTest::newRow("tab to next row") << 1 << 1 << int(Qt::Key_Tab) << none << 0 << 2;
    // Tab runs along a row and then down, and wraps at the ends. With three entry rows it goes
    // from the last cell 1,3 to 0,1, and backwards from 0,1 to 1,3. Going back works both as
    // Backtab and as Tab with Shift.
    QTest::newRow("tab round") << 1 << 3 << int(Qt::Key_Tab) << none << 0 << 1;
    QTest::newRow("backtab to row above") << 0 << 2 << int(Qt::Key_Backtab) << none << 1 << 1;
    QTest::newRow("shift+tab round")
        << 0 << 1 << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << 1 << 3;
}

void TestStringGrid::keyboardMoves()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, toColumn);
    QFETCH(int, toRow);
    fill(4);
    grid->setCurrentGridRow(row);
    grid->setCurrentGridColumn(column);
    log.clear();

    QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(grid->currentGridColumn(), toColumn);
    QCOMPARE(grid->currentGridRow(), toRow);
    if (toColumn == column && toRow == row)
        QCOMPARE(log, QStringList());
    else
        QCOMPARE(log,
                 (QStringList{QStringLiteral("select %1,%2").arg(toColumn).arg(toRow), "click"}));
    // The grid keeps the focus: Tab never leaves it.
    QCOMPARE(QApplication::focusWidget(), grid);
}

void TestStringGrid::editorOpens_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("events");
    // Opening by Enter or F2 shows the cell's text and raises nothing; the typed letter changes
    // the cell at once, so its edit event comes while the editor is still open.
    QTest::newRow("enter") << int(Qt::Key_Return) << "0:1" << QStringList();
    QTest::newRow("F2") << int(Qt::Key_F2) << "0:1" << QStringList();
    // Typing replaces the cell's text.
    QTest::newRow("typing") << int(Qt::Key_X) << "x" << QStringList{"edit 0,1 x"};
}

void TestStringGrid::editorOpens()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QStringList, events);
    fill(3);
    if (key == Qt::Key_X)
        QTest::keyClick(grid, 'x');
    else
        QTest::keyClick(grid, Qt::Key(key));
    QVERIFY(editor());
    QCOMPARE(QApplication::focusWidget(), editor());
    QCOMPARE(editor()->text(), text);
    QCOMPARE(grid->cellText(0, 1), text);
    QCOMPARE(log, events);
    // The Enter that opens the editor is used up by the grid and must not also press a default
    // button in the window.
    QVERIFY(window->dialogKeys.isEmpty());
}

void TestStringGrid::editTextFollowsEditor()
{
    fill(3);
    QTest::keyClick(grid, Qt::Key_F2);
    // With the cursor at the end and nothing selected, the letters are added to "0:1" instead of
    // replacing it.
    QTest::keyClick(editor(), Qt::Key_End);
    QTest::keyClicks(editor(), QStringLiteral("ab"));
    QCOMPARE(grid->cellText(0, 1), QStringLiteral("0:1ab"));
    QTest::keyClick(editor(), Qt::Key_Backspace);
    // One event for each change, with the whole text after it. The cursor stays at 4, behind
    // "0:1a", so passing the text on to the cell does not disturb the typing.
    QCOMPARE(log, (QStringList{"edit 0,1 0:1a", "edit 0,1 0:1ab", "edit 0,1 0:1a"}));
    QCOMPARE(editor()->cursorPosition(), 4);

    // Enter that no button takes closes the editor, with the event again.
    log.clear();
    QTest::keyClick(editor(), Qt::Key_Return);
    QVERIFY(!editor());
    QCOMPARE(log, QStringList{"edit 0,1 0:1a"});
    QCOMPARE(window->dialogKeys, QList<int>{Qt::Key_Return});
    QCOMPARE(QApplication::focusWidget(), grid);

    // An editor opened and closed without typing still reports.
    log.clear();
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClick(editor(), Qt::Key_Return);
    QCOMPARE(log, QStringList{"edit 0,1 0:1a"});
}

void TestStringGrid::editorClosesWhenCellMoves()
{
    fill(3);
    QTest::keyClick(grid, 'q');
    log.clear();
    QTest::keyClick(editor(), Qt::Key_Tab);
    QVERIFY(!editor());
    // The select for the new cell comes before the old cell's closing edit, and the click comes
    // last. A handler of the select therefore runs before that final edit has been reported.
    QCOMPARE(log, (QStringList{"select 1,1", "edit 0,1 q", "click"}));
    QCOMPARE(grid->cellText(0, 1), QStringLiteral("q"));

    QTest::keyClick(grid, Qt::Key_F2);
    log.clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(0, 2));
    QVERIFY(!editor());
    // The Tab above made 1,1 the current cell, so the closing edit names that cell and not the
    // pressed one.
    QVERIFY(log.contains(QStringLiteral("edit 1,1 1:1")));
    QCOMPARE(log.last(), QStringLiteral("click"));
    QCOMPARE(grid->currentGridRow(), 2);

    // A press on the header closes the editor and moves nothing.
    QTest::keyClick(grid, Qt::Key_F2);
    log.clear();
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QVERIFY(!editor());
    QCOMPARE(log, QStringList{"edit 0,2 0:2"});
}

void TestStringGrid::editorClosesWhenFocusLeaves()
{
    fill(3);
    QTest::keyClick(grid, Qt::Key_F2);
    QVERIFY(editor());
    other->setFocus();
    // Events are processed until the editor is gone, so the closing may come after setFocus() has
    // returned.
    QTRY_VERIFY(!editor());
    QCOMPARE(log, QStringList{"edit 0,1 0:1"});
}

void TestStringGrid::dialogKeysGoToWindow()
{
    fill(3);
    // On the grid itself Esc is the window's; Enter opens the editor.
    QTest::keyClick(grid, Qt::Key_Escape);
    QCOMPARE(window->dialogKeys, QList<int>{Qt::Key_Escape});
    QVERIFY(!editor());

    // In an open editor both go to the window first; a window that takes
    // them leaves the editor to it.
    window->takesDialogKeys = true;
    window->dialogKeys.clear();
    // Even a window that would take Enter does not get it here: on the grid itself the key opens
    // the editor.
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(editor());
    QVERIFY(window->dialogKeys.isEmpty());
    QTest::keyClick(editor(), Qt::Key_Return);
    QTest::keyClick(editor(), Qt::Key_Escape);
    QCOMPARE(window->dialogKeys, (QList<int>{Qt::Key_Return, Qt::Key_Escape}));
    QVERIFY(editor());

    // Now the window leaves the key ignored, so the editor acts on it, and Esc closes it just as
    // Enter does.
    window->takesDialogKeys = false;
    QTest::keyClick(editor(), Qt::Key_Escape);
    QVERIFY(!editor());
    // The editor's text stays in the cell: nothing is reverted.
    QCOMPARE(grid->cellText(0, 1), QStringLiteral("0:1"));
}

void TestStringGrid::pastedInput_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("cell");
    // CR LF counts as one break and gives one space, while a lone CR or LF gives a space of its
    // own.
    QTest::newRow("CR LF inside") << "Jana\r\n0903"
                                  << "Jana 0903";
    QTest::newRow("lone CR and LF") << "a\rb\nc"
                                    << "a b c";
    // Breaks at the end vanish without leaving spaces, however the two pairs here would count
    // inside the text.
    QTest::newRow("break at the end") << "Jana\r\n\r\n"
                                      << "Jana";
    // Only the character itself is removed and the text after it stays, unlike the NUL below,
    // which cuts off the rest.
    QTest::newRow("byte 26") << QStringLiteral("x\x1ay") << "xy";
    // The length 5 is given because fromUtf16 would otherwise stop at the NUL, and "cd" would
    // never reach the clipboard.
    QTest::newRow("NUL ends it") << QString::fromUtf16(u"ab\0cd", 5) << "ab";
    QTest::newRow("Slovak letters") << "Ľubomír Šťastný"
                                    << "Ľubomír Šťastný";
    QTest::newRow("outside the code page") << "日本 x"
                                           << "?? x";
    QTest::newRow("tab stays") << "a\tb"
                               << "a\tb";
}

void TestStringGrid::pastedInput()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, cell);
    grid->setCellText(0, 1, QStringLiteral("old"));
    QGuiApplication::clipboard()->setText(clipboard);
    // F2 leaves the old text selected, so the paste replaces "old" instead of adding to it. One
    // edit event with the fitted text is expected: the raw clipboard text must not show up in an
    // event of its own.
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid->cellText(0, 1), cell);
    QCOMPARE(log, QStringList{"edit 0,1 " + cell});
    QCOMPARE(StringGrid::fittingInput(clipboard), cell);
}

void TestStringGrid::contextMenuPasteFits()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("a\nb"));
    QTest::keyClick(grid, Qt::Key_F2);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                editor()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(editor(), &menuEvent);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* paste = nullptr;
    // The action is looked up by its translated text in QLineEdit's context. Only the beginning is
    // compared, since Qt can put the shortcut after it.
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QLineEdit::tr("&Paste")))
            paste = action;
    QVERIFY(paste);
    paste->trigger();
    menu->close();
    // Pasting from the menu is fitted just as Ctrl+V is: the line break becomes a space.
    QCOMPARE(grid->cellText(0, 1), QStringLiteral("a b"));
}

void TestStringGrid::typedCharacterOutsideCodePageRefused()
{
    QTest::keyClick(grid, Qt::Key_F2);
    // The event carries its text directly, since this character has no Qt key. Typed, it is
    // refused outright, with no event and no change, whereas pasting it would put in a question
    // mark.
    QTest::sendKeyEvent(QTest::Click, editor(), Qt::Key_unknown, QStringLiteral("日"),
                        Qt::NoModifier);
    QCOMPARE(editor()->text(), QString());
    QVERIFY(log.isEmpty());
    QTest::sendKeyEvent(QTest::Click, editor(), Qt::Key_unknown, QStringLiteral("ž"),
                        Qt::NoModifier);
    QCOMPARE(grid->cellText(0, 1), QStringLiteral("ž"));
}

void TestStringGrid::cellKeepsItsTextThroughEditor_data()
{
    QTest::addColumn<QString>("text");
    QString controls;
    // Leaves 30 of the 32 control characters, LF and NUL among them. A text set by the program
    // must keep these, although fittingInput() would cut it at the NUL.
    for (char16_t c = 0; c < 32; ++c)
        if (c != u'\r' && c != 26)
            controls += QChar(c);
    QTest::newRow("control characters") << controls + QStringLiteral("\u0081\u00a0x");
    // A QLineEdit takes 32767 characters by default, so 40000 would be cut short unless the editor
    // raises that limit.
    QTest::newRow("longer than a line edit holds") << QString(40000, u'é');
}

void TestStringGrid::cellKeepsItsTextThroughEditor()
{
    QFETCH(QString, text);
    grid->setCellText(1, 1, text);
    grid->setCurrentGridColumn(1);
    log.clear();
    QTest::keyClick(grid, Qt::Key_F2);
    QCOMPARE(editor()->text(), text);
    // Closing gives the editor's text back to the cell, so anything the editor had dropped or
    // altered would now be lost from the cell, without a key typed in it.
    QTest::keyClick(editor(), Qt::Key_Return);
    QCOMPARE(grid->cellText(1, 1), text);
    QCOMPARE(log.size(), 1);
}

ZELVIK_TEST(TestStringGrid)
#include "tst_string_grid.moc"
