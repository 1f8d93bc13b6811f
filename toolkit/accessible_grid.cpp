#include "accessible_grid.h"

#include "string_grid.h"

#include <QHeaderView>

namespace {

// One child of the grid's table: a cell, a column header, a row header or
// the corner, valid while its place is in the grid.
class GridChildAccessible : public AccessibleItem, public QAccessibleTableCellInterface {
public:
    GridChildAccessible(StringGrid* grid, int line, int place)
        : AccessibleItem(grid)
        , line_(line)
        , place_(place)
    {}

    bool isValid() const override
    {
        return grid() && line_ <= grid()->rowCount() && place_ <= grid()->columnCount();
    }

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
            return grid()->cellText(place_ - 1, line_);
        if (line_ == 0 && place_ > 0)
            return grid()->cellText(place_ - 1, 0);
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = placeState();
        if (state.invalid || !isCell())
            return state;
        state.focusable = true;
        state.selectable = true;
        state.editable = true;
        state.selected = isSelected();
        // Qt's current cell alone would be "focused" even in a hidden grid.
        state.focused = grid()->hasFocus() && grid()->currentIndex() == modelIndex();
        return state;
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        if (isCell())
            return onScreen(grid()->viewport(), grid()->visualRect(modelIndex()));
        const QHeaderView* header = grid()->horizontalHeader();
        if (line_ != 0 || place_ == 0 || header->isHidden())
            return {};
        return onScreen(header->viewport(),
                        QRect(header->sectionViewportPosition(place_ - 1), 0,
                              header->sectionSize(place_ - 1), header->height()));
    }

    // The cell's place among the table's cells, headers not counted.
    int columnIndex() const override { return place_ - 1; }
    int rowIndex() const override { return line_ - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    // Only a marked row is selected: the current cell alone is not, so that
    // a mark can be told from it.
    bool isSelected() const override { return isValid() && grid()->isRowMarked(line_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        QAccessibleInterface* table = parent();
        QAccessibleInterface* header = table ? table->child(place_) : nullptr;
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }
    // The grid shows no row headers.
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    QAccessibleInterface* table() const override { return parent(); }

protected:
    // The viewport with the header above it, within the grid.
    QRect shownArea() const override
    {
        const QWidget* viewport = grid()->viewport();
        const int headerHeight = grid()->horizontalHeader()->height();
        return onScreen(grid(), grid()->rect()) &
               onScreen(viewport, viewport->rect().adjusted(0, -headerHeight, 0, 0));
    }

private:
    StringGrid* grid() const { return static_cast<StringGrid*>(owner()); }
    bool isCell() const { return line_ > 0 && place_ > 0; }
    QModelIndex modelIndex() const { return grid()->model()->index(line_ - 1, place_ - 1); }

    // The child's line (0 the headers, then the table's rows from 1) and
    // place in it (0 the row header, then the table's columns from 1).
    int line_;
    int place_;
};

} // namespace

GridAccessible::GridAccessible(StringGrid* grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{}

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
    return children_.item(index, [&] {
        const int places = grid()->columnCount() + 1;
        return new GridChildAccessible(grid(), index / places, index % places);
    });
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return children_.indexOf(child);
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
    children_.forget();
}
