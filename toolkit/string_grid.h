#pragma once
// Grid of the texts of a table model, edited in place. Row 0 is the fixed header row (shown as the
// table's header); the entry rows follow from row 1, and there is always at
// least one. Rows and columns here count the header row: grid row r is the
// table's row r - 1.
//
// One cell is current. Its editor opens when the user types into it, presses
// Enter or F2, or clicks it; Enter and Esc in an open editor are dialog keys
// for the window (an Enter that no button takes closes the editor), and Esc on
// the grid is one too. Tab and Shift+Tab move to the next and the previous
// cell, from row to row; Ctrl+Tab and Ctrl+Shift+Tab leave the grid for the
// next and the previous control, in the editor too.
//
// Events:
// - selectingCell(column, row): before the current cell moves, whatever
//   moves it: the mouse, the keyboard, the program, or fewer rows leaving it
//   outside the grid (it then moves to the same column of the new last row);
// - gridClicked(): after a mouse press on an entry cell, after the keyboard
//   moves the current cell, and after the program sets the current row or
//   column to a new value; never for fewer rows;
// - editTextSet(column, row, text): at every change of an open editor's text
//   (the cell's text has followed it by then) and again when an open editor
//   closes, changed or not.
//
// Beside its one current cell, whole entry rows can be marked, for what acts
// on several rows at once: Ctrl+click and Ctrl+Space mark or unmark one row,
// Shift+click marks the rows from the last one clicked; a plain click clears
// the marks. A marked row is tinted, unlike the highlighted current cell.
// Marking neither moves the current cell in any other way nor opens an
// editor; fewer rows clear the marks.
//
// Line breaks, byte 26 and characters the code page cannot hold never enter a
// cell from the keyboard or the clipboard, so what the cells hold can be
// written to a line-oriented file and read back the same.

#include <QPointer>
#include <QSet>
#include <QTableView>

class QLineEdit;
class TextTableModel;

class StringGrid : public QTableView {
    Q_OBJECT
public:
    // Shows a table of its own until it is given one.
    explicit StringGrid(int columnCount, QWidget* parent = nullptr);
    ~StringGrid() override;

    // The texts and marks shown from now on; the first entry cell becomes
    // current. The grid does not own the model.
    void setTextModel(TextTableModel* model);
    TextTableModel* textModel() const { return model_; }

    // Width of every column and height of every row, the header's included,
    // in pixels with the line after them.
    void setCellSize(int width, int height);

    // Rows, the header row included; never below 2. Lowering removes the rows
    // beyond with their texts; raising adds rows with empty texts.
    int gridRowCount() const { return rowCount() + 1; }
    // The table's rows (entry rows) and columns.
    int rowCount() const;
    int columnCount() const;
    void setGridRowCount(int count);

    // Row 0 is the header. A cell outside the grid reads as empty and takes
    // no text.
    QString cellText(int column, int row) const;
    void setCellText(int column, int row, const QString& text);
    // texts[i] into the column's cell of row firstRow + i, as setCellText
    // does, but many times faster for long lists.
    void setColumnTexts(int column, int firstRow, const QStringList& texts);

    int currentGridRow() const { return currentIndex().row() + 1; }
    int currentGridColumn() const { return currentIndex().column(); }
    void setCurrentGridRow(int row);
    void setCurrentGridColumn(int column);

    // Marked entry rows (grid rows), in order.
    QList<int> markedRows() const;
    bool isRowMarked(int row) const;
    void clearMarks();

    // The open cell editor, or none.
    QLineEdit* cellEditor() const;
    void openCellEditor();
    void closeCellEditor();

    // Typed or pasted text as a cell takes it: cut at a NUL; line breaks at
    // its end dropped and the others each made one space; byte 26 dropped;
    // characters the code page cannot hold replaced.
    static QString fittingInput(const QString& input);

signals:
    void selectingCell(int column, int row);
    void gridClicked();
    void editTextSet(int column, int row, const QString& text);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    friend class CellDelegate;

    // Makes target current after the cell-selection event; the click event
    // follows when asked for.
    void moveCurrent(const QModelIndex& target, bool thenClick);
    void moveToNeighbour(bool next);
    void editorOpened(QLineEdit* editor, const QModelIndex& index);
    void editorEdited(const QString& text);
    // Tells screen readers that the focus is on the current cell.
    void announceCurrentCell();
    // Ctrl+Tab and Ctrl+Shift+Tab: the focus to the next or the previous
    // control; true when the key was one of them.
    bool leavesGrid(QKeyEvent* event);
    // True when the key was an editor key of the grid and has been handled.
    bool editorKeyPressed(QKeyEvent* event);
    // Ctrl toggles the row, Shift marks up to it; false for a plain press.
    bool markRows(int row, Qt::KeyboardModifiers modifiers);
    void toggleMark(int row);
    void setMarks(const QSet<int>& rows);
    void marksChanged(const QItemSelection& marked, const QItemSelection& unmarked);
    // Tells screen readers that the row's cells are selected or no longer.
    void announceMark(int row);
    // Fewer rows: the current cell leaves the rows going first, to the same
    // column of the last row staying.
    void leaveRemovedRows(int first);
    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }

    QPointer<QLineEdit> editor_;
    QPersistentModelIndex editing_;
    bool announced_ = false;
    TextTableModel* ownModel_ = nullptr;
    TextTableModel* model_ = nullptr;
    // Where Shift+click marks from.
    int markAnchor_ = 0;
};
