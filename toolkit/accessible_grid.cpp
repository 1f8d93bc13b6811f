#include "accessible_grid.h"

#include "string_grid.h"

#include <QHeaderView>
#include <QPointer>

namespace {

// One child of the grid's table: a cell, a column header, a row header or
// the corner. It stands for a place, not for a text, so that it stays right
// while rows come and go; it is valid while the place is in the grid.
class GridChildAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridChildAccessible(StringGrid* grid, int line, int place)
        : grid_(grid)
        , line_(line)
        , place_(place)
    {}

    bool isValid() const override
    {
        return grid_ && line_ <= grid_->rowCount() && place_ <= grid_->columnCount();
    }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface && isCell())
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    QAccessible::Role role() const override
    {
        if (isCell())
            return QAccessible::Cell;
        if (line_ == 0 && place_ > 0)
            return QAccessible::ColumnHeader;
        if (place_ == 0 && line_ > 0)
            return QAccessible::RowHeader;
        return QAccessible::Pane;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        if (isCell())
            return grid_->cellText(place_ - 1, line_);
        if (line_ == 0 && place_ > 0)
            return grid_->cellText(place_ - 1, 0);
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QRect shown = rect();
        const bool showing =
            grid_->isVisible() && !shown.isEmpty() && shown.intersects(visibleArea());
        state.invisible = !showing;
        state.offscreen = !showing;
        if (!isCell())
            return state;
        state.focusable = true;
        state.selectable = true;
        state.editable = true;
        state.selected = isSelected();
        // Qt's current cell alone would be "focused" even in a hidden grid.
        state.focused = grid_->hasFocus() && grid_->currentIndex() == modelIndex();
        return state;
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        if (isCell()) {
            const QRect area = grid_->visualRect(modelIndex());
            return QRect(grid_->viewport()->mapToGlobal(area.topLeft()), area.size());
        }
        const QHeaderView* header = grid_->horizontalHeader();
        if (line_ != 0 || place_ == 0 || header->isHidden())
            return {};
        const QRect area(header->sectionViewportPosition(place_ - 1), 0,
                         header->sectionSize(place_ - 1), header->height());
        return QRect(header->viewport()->mapToGlobal(area.topLeft()), area.size());
    }

    // The cell's place among the table's cells, headers not counted.
    int columnIndex() const override { return place_ - 1; }
    int rowIndex() const override { return line_ - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    // Only a marked row is selected: the current cell alone is not, so that
    // a mark can be told from it.
    bool isSelected() const override { return isValid() && grid_->isRowMarked(line_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        QAccessibleInterface* table = parent();
        QAccessibleInterface* header = table ? table->child(place_) : nullptr;
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }
    // The grid shows no row headers.
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    bool isCell() const { return line_ > 0 && place_ > 0; }
    QModelIndex modelIndex() const { return grid_->model()->index(line_ - 1, place_ - 1); }

    QRect visibleArea() const
    {
        const QWidget* viewport = grid_->viewport();
        return QRect(grid_->mapToGlobal(QPoint(0, 0)), grid_->size()) &
               QRect(viewport->mapToGlobal(QPoint(0, 0)) -
                         QPoint(0, grid_->horizontalHeader()->height()),
                     viewport->size() + QSize(0, grid_->horizontalHeader()->height()));
    }

    QPointer<StringGrid> grid_;
    // The child's line (0 the headers, then the table's rows from 1) and
    // place in it (0 the row header, then the table's columns from 1).
    int line_;
    int place_;
};

} // namespace

GridAccessible::GridAccessible(StringGrid* grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{}

GridAccessible::~GridAccessible()
{
    forgetChildren();
}

int GridAccessible::childIndex(const StringGrid* grid, int row, int column)
{
    return (row + 1) * (grid->columnCount() + 1) + column + 1;
}

StringGrid* GridAccessible::grid() const
{
    return static_cast<StringGrid*>(widget());
}

void* GridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int GridAccessible::childCount() const
{
    return (grid()->rowCount() + 1) * (grid()->columnCount() + 1);
}

QAccessibleInterface* GridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto known = children_.constFind(index); known != children_.cend())
        return QAccessible::accessibleInterface(*known);
    const int places = grid()->columnCount() + 1;
    auto* made = new GridChildAccessible(grid(), index / places, index % places);
    children_.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    return children_.key(id, -1);
}

QAccessibleInterface* GridAccessible::focusChild() const
{
    const QModelIndex current = grid()->currentIndex();
    if (!grid()->hasFocus() || !current.isValid())
        return nullptr;
    return cellAt(current.row(), current.column());
}

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    return child(childIndex(grid(), row, column));
}

int GridAccessible::selectedCellCount() const
{
    return selectedRowCount() * columnCount();
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    for (const int row : selectedRows())
        for (int column = 0; column < columnCount(); ++column)
            if (QAccessibleInterface* cell = cellAt(row, column))
                cells.append(cell);
    return cells;
}

QList<int> GridAccessible::selectedRows() const
{
    QList<int> rows;
    for (const int marked : grid()->markedRows())
        if (marked - 1 < rowCount())
            rows.append(marked - 1);
    return rows;
}

bool GridAccessible::isRowSelected(int row) const
{
    return grid()->isRowMarked(row + 1);
}

QString GridAccessible::columnDescription(int column) const
{
    return grid()->cellText(column, 0);
}

int GridAccessible::columnCount() const
{
    return grid()->columnCount();
}

int GridAccessible::rowCount() const
{
    return grid()->rowCount();
}

void GridAccessible::modelChange(QAccessibleTableModelChangeEvent*)
{
    // The places move with the rows; what a screen reader held of them is
    // made anew when it asks again.
    forgetChildren();
}

void GridAccessible::forgetChildren()
{
    const QList<QAccessible::Id> ids = children_.values();
    children_.clear();
    for (const QAccessible::Id id : ids)
        QAccessible::deleteAccessibleInterface(id);
}
