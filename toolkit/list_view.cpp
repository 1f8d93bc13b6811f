/*
 * Sets up a tree view as a flat list with one selectable row, and narrows Qt's handling of
 * editing, keys and clicks. Selection changes reach selectItem() through the selection model that
 * setModel() connects. A left press followed by a release inside the viewport ends in
 * listClicked(), sent after Qt has handled both events, so a handler reads the new selectedRow().
 */
#include "list_view.h"

#include "edit.h"
#include "header_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// Captions edited in place take only what the code page can hold.
class CaptionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // An editor of another kind, or none, fails the cast and is returned without a validator.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(new CodePageValidator(line));
        return editor;
    }
};

} // namespace

ListView::ListView(QWidget* parent)
    : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setItemDelegate(new CaptionDelegate(this));
    // Installed before the header settings below, which would otherwise go to the header it
    // replaces.
    setHeader(new HeaderView(Qt::Horizontal, this));
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    viewport()->setAttribute(Qt::WA_Hover, false);
    // The highlight shows only while the list has the focus.
    QPalette colors = palette();
    colors.setColor(QPalette::Inactive, QPalette::Highlight,
                    colors.color(QPalette::Inactive, QPalette::Base));
    colors.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    colors.color(QPalette::Inactive, QPalette::Text));
    setPalette(colors);
}

void ListView::setModel(QAbstractItemModel* model)
{
    // The base class installs the new selection model, so the connection has to wait for it.
    QTreeView::setModel(model);
    // A new selection model comes with each model.
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &ListView::selectItem);
}

void ListView::setColumnWidths(const QList<int>& widths)
{
    for (qsizetype column = 0; column < widths.size(); ++column)
        header()->resizeSection(int(column), widths[column]);
}

int ListView::rowCount() const
{
    return model() ? model()->rowCount() : 0;
}

QString ListView::text(int row, int column) const
{
    return model() ? model()->index(row, column).data().toString() : QString();
}

int ListView::selectedRow() const
{
    // selectedRows() lists only rows selected in every column, which selecting by rows ensures. At
    // most one row is selected, so the first entry is enough.
    const QModelIndexList selected =
        selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

void ListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // Qt would make the next row current and selected in a single-selection
    // list; with no current row it leaves the selection empty.
    const QModelIndex current = currentIndex();
    // Both ends are included: with rows 1 to 3 going, a current row 3 is cleared and a current row
    // 4 is kept. This has to precede the base call, where Qt picks the replacement row.
    if (current.isValid() && current.parent() == parent && current.row() >= start &&
        current.row() <= end)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

bool ListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Only the caption is edited in place: a click on the sub-item edits
    // nothing, F2 edits the caption of the current row.
    if (index.isValid() && index.column() != 0) {
        // A click on a sub-item can leave the current index there. With column 2 current, F2 is
        // passed on to column 0 of the same row.
        if (trigger != EditKeyPressed)
            return false;
        return QTreeView::edit(index.siblingAtColumn(0), trigger, event);
    }
    return QTreeView::edit(index, trigger, event);
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // An ignored event travels on to the parent widgets. While a caption is being edited, the keys
    // keep Qt's own handling.
    if (state() != EditingState &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        event->ignore();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    // Another button's press clears the flag, so left down, right down, left up makes no click.
    pressedInside_ = event->button() == Qt::LeftButton;
    QTreeView::mousePressEvent(event);
    // A click beside the rows unselects.
    if (event->button() == Qt::LeftButton && !indexAt(event->position().toPoint()).isValid())
        clearSelection();
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    const bool click = pressedInside_ && event->button() == Qt::LeftButton &&
                       viewport()->rect().contains(event->position().toPoint());
    // Cleared before the signal goes out, so a handler that runs a dialog leaves no press pending.
    pressedInside_ = false;
    if (click)
        emit listClicked();
}
