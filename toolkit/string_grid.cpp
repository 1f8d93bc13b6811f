#include "string_grid.h"

#include "codepage.h"
#include "dialog_keys.h"
#include "header_view.h"
#include "text_table_model.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Shift is no modifier here: it only picks the character.
bool hasCommandModifier(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The line edit's own menu names its paste action in newer versions only; the
// caption is the same text that the menu was made with.
bool isPasteAction(const QAction* action)
{
    return action->objectName() == u"edit-paste" ||
           action->text().startsWith(QLineEdit::tr("&Paste"));
}

// The in-place editor: a line edit that takes typed and pasted input only as
// a cell may hold it.
class CellEditor : public QLineEdit {
public:
    explicit CellEditor(QWidget* parent)
        : QLineEdit(parent)
    {
        setFrame(false);
        // A cell has no length limit; a line edit's own would cut long texts.
        setMaxLength(std::numeric_limits<int>::max());
        setAcceptDrops(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Paste)) {
            event->accept();
            pasteFitting(QClipboard::Clipboard);
            return;
        }
        const QString typed = event->text();
        if (!typed.isEmpty() && typed.front().isPrint() && !codepage::canEncode(typed)) {
            event->accept(); // refused: the code page cannot hold it
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        const QString commit = event->commitString();
        const QString fitting =
            codepage::canEncode(commit) ? StringGrid::fittingInput(commit) : QString();
        if (fitting == commit) {
            QLineEdit::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent fitted(event->preeditString(), event->attributes());
        fitted.setCommitString(fitting, event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&fitted);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection()) {
            event->accept();
            pasteFitting(QClipboard::Selection);
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu* menu = createStandardContextMenu();
        for (QAction* action : menu->actions()) {
            if (!isPasteAction(action))
                continue;
            disconnect(action, &QAction::triggered, this, nullptr);
            connect(action, &QAction::triggered, this,
                    [this] { pasteFitting(QClipboard::Clipboard); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    void pasteFitting(QClipboard::Mode mode)
    {
        if (isReadOnly())
            return;
        const QString text = StringGrid::fittingInput(QGuiApplication::clipboard()->text(mode));
        if (!text.isEmpty() || hasSelectedText())
            insert(text);
    }
};

} // namespace

// Makes the grid's editors and hands their keys to the grid first.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(StringGrid* grid)
        : QStyledItemDelegate(grid)
        , grid_(grid)
    {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        auto* editor = new CellEditor(parent);
        grid_->editorOpened(editor, index);
        return editor;
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // A cell shows the start of its text only; eliding a text of millions
        // of characters would lay all of it out first, for minutes.
        constexpr qsizetype kShownLength = 1000;
        if (option->text.size() > kShownLength)
            option->text.truncate(kShownLength);
        // A marked row is tinted, so that it never looks like the current
        // cell, which keeps the full highlight.
        if (grid_->isRowMarked(index.row() + 1) &&
            !option->state.testFlag(QStyle::State_Selected)) {
            QColor tint = option->palette.color(QPalette::Active, QPalette::Highlight);
            tint.setAlphaF(0.3f);
            option->backgroundBrush = tint;
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The cell follows the editor at every change; only a text set from
        // outside goes back into it, so the cursor stays where the user is.
        auto* line = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (line->text() != text)
            line->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress &&
            grid_->editorKeyPressed(static_cast<QKeyEvent*>(event)))
            return true;
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    StringGrid* grid_;
};

StringGrid::StringGrid(int columnCount, QWidget* parent)
    : QTableView(parent)
    , ownModel_(new TextTableModel(columnCount, this))
{
    setHorizontalHeader(new HeaderView(Qt::Horizontal, this));
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->viewport()->installEventFilter(this);
    setTextModel(ownModel_);
}

StringGrid::~StringGrid()
{
    // A model that outlives the grid no longer tells it of anything.
    if (model_ != ownModel_) {
        disconnect(model_, nullptr, this, nullptr);
        disconnect(model_->marks(), nullptr, this, nullptr);
    }
}

void StringGrid::setTextModel(TextTableModel* model)
{
    if (model_) {
        disconnect(model_, nullptr, this, nullptr);
        disconnect(model_->marks(), nullptr, this, nullptr);
    }
    model_ = model;
    // A model gone first (its owner going) leaves the grid reading its own;
    // Qt's view has let go of it by itself, and shows nothing.
    if (model_ != ownModel_)
        connect(model_, &QObject::destroyed, this, [this] { model_ = ownModel_; });
    // Before the view's own selection model hears of it: the current cell
    // moves, with its event, before Qt would move it.
    connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int) { leaveRemovedRows(first); });
    connect(model_->marks(), &QItemSelectionModel::selectionChanged, this,
            &StringGrid::marksChanged);
    QTableView::setModel(model_);
    selectionModel()->setCurrentIndex(model_->index(0, 0), QItemSelectionModel::ClearAndSelect);
}

int StringGrid::rowCount() const
{
    return model_->rowCount();
}

int StringGrid::columnCount() const
{
    return model_->columnCount();
}

void StringGrid::setCellSize(int width, int height)
{
    horizontalHeader()->setDefaultSectionSize(width);
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

void StringGrid::setGridRowCount(int count)
{
    model_->setRows(qMax(count, 2) - 1);
}

void StringGrid::leaveRemovedRows(int first)
{
    if (currentRow() >= first && first > 0)
        moveCurrent(model_->index(first - 1, qMax(currentColumn(), 0)), false);
}

QString StringGrid::cellText(int column, int row) const
{
    if (row == 0)
        return column >= 0 && column < columnCount()
                   ? model_->headerData(column, Qt::Horizontal).toString()
                   : QString();
    return model_->text(row - 1, column);
}

void StringGrid::setCellText(int column, int row, const QString& text)
{
    if (row == 0)
        model_->setHeaderData(column, Qt::Horizontal, text);
    else if (row > 0)
        model_->setText(row - 1, column, text);
}

void StringGrid::setColumnTexts(int column, int firstRow, const QStringList& texts)
{
    if (firstRow < 1)
        return;
    model_->setColumnTexts(column, firstRow - 1, texts);
}

void StringGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>& roles)
{
    QTableView::dataChanged(topLeft, bottomRight, roles);
    // Qt's view sets an open editor's text when its cell alone changed; a
    // change of many cells reaches it too.
    if (editor_ && topLeft != bottomRight && editing_.row() >= topLeft.row() &&
        editing_.row() <= bottomRight.row() && editing_.column() >= topLeft.column() &&
        editing_.column() <= bottomRight.column())
        itemDelegate()->setEditorData(editor_, editing_);
}

void StringGrid::setCurrentGridRow(int row)
{
    if (row >= 1 && row < gridRowCount())
        moveCurrent(model()->index(row - 1, qMax(currentColumn(), 0)), true);
}

void StringGrid::setCurrentGridColumn(int column)
{
    if (column >= 0 && column < columnCount())
        moveCurrent(model()->index(qMax(currentRow(), 0), column), true);
}

QList<int> StringGrid::markedRows() const
{
    QList<int> rows = model_->markedRows();
    for (int& row : rows)
        ++row;
    return rows;
}

bool StringGrid::isRowMarked(int row) const
{
    return row > 0 && model_->marks()->isRowSelected(row - 1);
}

void StringGrid::clearMarks()
{
    model_->marks()->clearSelection();
}

bool StringGrid::markRows(int row, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ControlModifier)) {
        // Only the rows clicked: the current cell's row is marked by a
        // click of its own or Ctrl+Space.
        toggleMark(row);
        return true;
    }
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        const int from =
            markAnchor_ > 0 && markAnchor_ < gridRowCount() ? markAnchor_ : currentGridRow();
        const QList<int> marked = markedRows();
        QSet<int> marks(marked.cbegin(), marked.cend());
        for (int marked = qMin(from, row); marked <= qMax(from, row); ++marked)
            marks.insert(marked);
        setMarks(marks);
        return true;
    }
    clearMarks();
    markAnchor_ = row;
    return false;
}

void StringGrid::toggleMark(int row)
{
    const QList<int> marked = markedRows();
    QSet<int> marks(marked.cbegin(), marked.cend());
    if (!marks.remove(row))
        marks.insert(row);
    markAnchor_ = row;
    setMarks(marks);
}

void StringGrid::setMarks(const QSet<int>& rows)
{
    QItemSelection marks;
    for (const int row : rows)
        if (row > 0 && row < gridRowCount())
            marks.select(model_->index(row - 1, 0), model_->index(row - 1, columnCount() - 1));
    model_->marks()->select(marks, QItemSelectionModel::ClearAndSelect);
}

void StringGrid::marksChanged(const QItemSelection& marked, const QItemSelection& unmarked)
{
    viewport()->update();
    QSet<int> rows;
    for (const QItemSelection& change : {marked, unmarked})
        for (const QItemSelectionRange& range : change)
            for (int row = range.top(); row <= range.bottom(); ++row)
                rows.insert(row + 1);
    for (const int row : std::as_const(rows))
        announceMark(row);
}

void StringGrid::announceMark(int row)
{
    if (!QAccessible::isActive())
        return;
    // A marked row is a selected row to screen readers: each of its cells,
    // the current one among them, tells its change.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* table = grid ? grid->tableInterface() : nullptr;
    for (int column = 0; table && column < columnCount(); ++column) {
        if (QAccessibleInterface* cell = table->cellAt(row - 1, column)) {
            QAccessibleEvent change(this, isRowMarked(row) ? QAccessible::SelectionAdd
                                                           : QAccessible::SelectionRemove);
            change.setChild(grid->indexOfChild(cell));
            QAccessible::updateAccessibility(&change);
        }
    }
}

void StringGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The current cell is Qt's selection, but no selection to screen
    // readers (only marked rows are): QTableView's events for it are left
    // out.
    QAbstractItemView::selectionChanged(selected, deselected);
}

QLineEdit* StringGrid::cellEditor() const
{
    return editor_.data();
}

void StringGrid::openCellEditor()
{
    if (!editor_ && currentIndex().isValid())
        edit(currentIndex(), AllEditTriggers, nullptr);
}

void StringGrid::closeCellEditor()
{
    if (QLineEdit* editor = editor_) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QString StringGrid::fittingInput(const QString& input)
{
    QString text = input;
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    while (!text.isEmpty() && isLineBreak(text.back()))
        text.chop(1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    text.remove(QChar(26));
    return codepage::toEncodable(text);
}

void StringGrid::moveCurrent(const QModelIndex& target, bool thenClick)
{
    if (!target.isValid() || target == currentIndex())
        return;
    const QPersistentModelIndex destination(target);
    emit selectingCell(target.column(), target.row() + 1);
    if (!destination.isValid())
        return;
    announced_ = true;
    selectionModel()->setCurrentIndex(destination, QItemSelectionModel::ClearAndSelect);
    announced_ = false;
    if (thenClick)
        emit gridClicked();
}

void StringGrid::moveToNeighbour(bool next)
{
    const int columns = columnCount();
    const int rows = rowCount();
    int column = qMax(currentColumn(), 0);
    int row = qMax(currentRow(), 0);
    if (next) {
        if (++column == columns) {
            column = 0;
            row = (row + 1) % rows;
        }
    } else if (--column < 0) {
        column = columns - 1;
        row = (row + rows - 1) % rows;
    }
    moveCurrent(model()->index(row, column), true);
}

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Moves that the grid did not make itself are reported all the same.
    if (!announced_ && current.isValid() && current != previous)
        emit selectingCell(current.column(), current.row() + 1);
    // Qt's table announces its new current cell focused even while the grid
    // has no focus (a visit's first row, made current before the view shows):
    // only a grid with the focus has it announced.
    if (hasFocus())
        QTableView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}

void StringGrid::editorOpened(QLineEdit* editor, const QModelIndex& index)
{
    editor_ = editor;
    editing_ = index;
    connect(editor, &QLineEdit::textEdited, this, [this, editor](const QString& text) {
        if (editor == editor_)
            editorEdited(text);
    });
}

void StringGrid::editorEdited(const QString& text)
{
    const QPersistentModelIndex index = editing_;
    setCellText(index.column(), index.row() + 1, text);
    emit editTextSet(index.column(), index.row() + 1, text);
}

void StringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint)
{
    const bool ours = editor && editor == editor_;
    const QPersistentModelIndex index = editing_;
    const QString text = ours ? editor_->text() : QString();
    if (ours) {
        editor_ = nullptr;
        editing_ = QPersistentModelIndex();
    }
    // Moving on after Tab is the grid's own work, never the delegate's.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (ours && index.isValid())
        emit editTextSet(index.column(), index.row() + 1, text);
}

bool StringGrid::editorKeyPressed(QKeyEvent* event)
{
    const int key = event->key();
    if (leavesGrid(event))
        return true;
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        moveToNeighbour(key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return true;
    }
    if (dialogkeys::isDialogKey(key) && !hasCommandModifier(event->modifiers())) {
        // The window's button may close the editor, or the whole view, first.
        if (!dialogkeys::offer(this, key))
            closeCellEditor();
        return true;
    }
    return false;
}

bool StringGrid::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (leavesGrid(key))
            return true;
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            moveToNeighbour(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QTableView::event(event);
}

bool StringGrid::leavesGrid(QKeyEvent* event)
{
    const int key = event->key();
    if ((key != Qt::Key_Tab && key != Qt::Key_Backtab) ||
        (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::ControlModifier)
        return false;
    // Tab moves between cells, so Ctrl+Tab leaves, as GNOME and KDE have it;
    // what the editor holds is kept first.
    closeCellEditor();
    QTableView::focusNextPrevChild(key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
    return true;
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the header row closes an open editor and does nothing else.
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonPress)
        closeCellEditor();
    return QTableView::eventFilter(watched, event);
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    const bool command = hasCommandModifier(event->modifiers());
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::ControlModifier) {
        event->accept();
        toggleMark(currentGridRow());
        return;
    }
    CursorAction move;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (command)
            break;
        event->accept();
        openCellEditor();
        return;
    case Qt::Key_Escape:
        event->ignore(); // a dialog key for the window
        return;
    case Qt::Key_Up:
        move = MoveUp;
        break;
    case Qt::Key_Down:
        move = MoveDown;
        break;
    case Qt::Key_Left:
        move = MoveLeft;
        break;
    case Qt::Key_Right:
        move = MoveRight;
        break;
    case Qt::Key_PageUp:
        move = MovePageUp;
        break;
    case Qt::Key_PageDown:
        move = MovePageDown;
        break;
    case Qt::Key_Home:
        move = MoveHome;
        break;
    case Qt::Key_End:
        move = MoveEnd;
        break;
    default: {
        const QString typed = event->text();
        if (!command && !typed.isEmpty() && typed.front().isPrint()) {
            // Typing into the current cell opens its editor with the key.
            event->accept();
            openCellEditor();
            if (editor_)
                QCoreApplication::sendEvent(editor_, event);
            return;
        }
        event->ignore();
        return;
    }
    }
    if (command && event->key() != Qt::Key_Home && event->key() != Qt::Key_End) {
        event->ignore();
        return;
    }
    event->accept();
    moveCurrent(moveCursor(move, event->modifiers()), true);
}

void StringGrid::inputMethodEvent(QInputMethodEvent* event)
{
    event->accept();
    if (event->commitString().isEmpty())
        return;
    openCellEditor();
    if (editor_)
        QCoreApplication::sendEvent(editor_, event);
}

void StringGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The grid's own focus event follows this one and names the whole table;
    // the current cell is what the user lands on, so it comes after that.
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(this, &StringGrid::announceCurrentCell, Qt::QueuedConnection);
}

void StringGrid::announceCurrentCell()
{
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid())
        return;
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* table = grid ? grid->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(current.row(), current.column()) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(grid->indexOfChild(cell));
    QAccessible::updateAccessibility(&focus);
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || event->button() != Qt::LeftButton) {
        closeCellEditor();
        return;
    }
    const bool marking = markRows(index.row() + 1, event->modifiers());
    if (index == currentIndex()) {
        if (!marking)
            openCellEditor();
    } else
        moveCurrent(index, false); // the press's own click follows
    emit gridClicked();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void StringGrid::mouseMoveEvent(QMouseEvent* event)
{
    // No range selection: one current cell at a time.
    event->accept();
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void StringGrid::keyboardSearch(const QString&)
{
    // Typing edits the current cell; it never searches.
}
