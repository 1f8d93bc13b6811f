#pragma once
// What screen readers see of a StringGrid: a table whose cells are focused
// only while the grid has the focus, and shown only while the grid is; its
// selection is the marked rows.
//
// The children are laid out as Qt's item views count them in their own
// accessibility events: a corner, the column headers and a row header
// before each row of cells, row by row, whether the headers are shown or
// not.

#include "accessible_item.h"

#include <QAccessibleTableInterface>
#include <QAccessibleWidget>

class StringGrid;

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(StringGrid* grid);

    // The child that stands for the table's cell (row, column), as counted
    // in accessibility events.
    static int childIndex(const StringGrid* grid, int row, int column);

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    // The marked rows are the selection; the current cell alone is none.
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    // Marks are the user's, made with the grid's keys and clicks.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    StringGrid* grid() const;

    mutable AccessibleItems children_;
};
