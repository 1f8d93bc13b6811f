#pragma once
// Report-style list of a table model's rows: a caption and its sub-items
// under the model's column headers. One row at most is selected, the whole
// row highlighted, and the highlight hidden while the list does not have the
// focus. The caption can be edited in place (a click on the selected row's
// caption, or F2) where the model allows it. Clicking a header does nothing,
// and Enter and Esc are left to the window as dialog keys. A row deleted from
// the model makes no other row selected in its place, and a model reset
// raises no selection change.

#include <QTreeView>

class ListView : public QTreeView {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // The columns' widths, first column first.
    void setColumnWidths(const QList<int>& widths);

    int rowCount() const;
    // The text of a cell, empty where there is none.
    QString text(int row, int column) const;
    // Position of the selected row, -1 when none is selected.
    int selectedRow() const;

signals:
    // A click anywhere in the list, on a row or not, after its selection
    // change.
    void listClicked();
    // A row became selected or unselected.
    void selectItem();

protected:
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressedInside_ = false;
};
