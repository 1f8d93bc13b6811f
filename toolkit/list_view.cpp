#include "list_view.h"

#include "edit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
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
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(new CodePageValidator(line));
        return editor;
    }
};

} // namespace

ListView::ListView(QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setItemDelegate(new CaptionDelegate(this));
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
    connect(this, &QTreeWidget::itemSelectionChanged, this, &ListView::selectItem);
}

void ListView::addColumn(const QString& caption, int width)
{
    const int column = columnCount();
    setColumnCount(column + 1);
    headerItem()->setText(column, caption);
    header()->resizeSection(column, width);
}

namespace {

QTreeWidgetItem* newRow(const QString& caption, const QString& subItem)
{
    auto* item = new QTreeWidgetItem({caption, subItem});
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable |
                   Qt::ItemNeverHasChildren);
    return item;
}

} // namespace

QTreeWidgetItem* ListView::addRow(const QString& caption, const QString& subItem)
{
    QTreeWidgetItem* item = newRow(caption, subItem);
    addTopLevelItem(item);
    return item;
}

QTreeWidgetItem* ListView::addRows(const QStringList& captions, const QStringList& subItems)
{
    QList<QTreeWidgetItem*> items;
    items.reserve(captions.size());
    for (qsizetype i = 0; i < captions.size(); ++i)
        items.append(newRow(captions[i], subItems.value(i)));
    insertTopLevelItems(topLevelItemCount(), items);
    return items.isEmpty() ? nullptr : items.constLast();
}

void ListView::deleteRow(int index)
{
    QTreeWidgetItem* item = row(index);
    if (!item)
        return;
    // Qt would make the next row current and selected in a single-selection
    // list; with no current row it leaves the selection empty.
    if (currentItem() == item)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    delete item;
}

void ListView::deleteAllRows()
{
    const QSignalBlocker blocker(this);
    clear();
}

int ListView::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.constFirst());
}

bool ListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Only the caption is edited in place: a click on the sub-item edits
    // nothing, F2 edits the caption of the current row.
    if (index.isValid() && index.column() != 0) {
        if (trigger != EditKeyPressed)
            return false;
        return QTreeWidget::edit(index.siblingAtColumn(0), trigger, event);
    }
    return QTreeWidget::edit(index, trigger, event);
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (state() != EditingState &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        event->ignore();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    pressedInside_ = event->button() == Qt::LeftButton;
    QTreeWidget::mousePressEvent(event);
    // A click beside the rows unselects.
    if (event->button() == Qt::LeftButton && !indexAt(event->position().toPoint()).isValid())
        clearSelection();
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    const bool click = pressedInside_ && event->button() == Qt::LeftButton &&
                       viewport()->rect().contains(event->position().toPoint());
    pressedInside_ = false;
    if (click)
        emit listClicked();
}
