#pragma once
// Report-style list: rows of a caption and one sub-item under column headers.
// One row at most is selected, the whole row highlighted, and the highlight
// hidden while the list does not have the focus. The caption can be edited in
// place (a click on the selected row's caption, or F2). Clicking a header
// does nothing, and Enter and Esc are left to the window as dialog keys.

#include <QTreeWidget>

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    void addColumn(const QString& caption, int width);

    int rowCount() const { return topLevelItemCount(); }
    // The row at a position, or nullptr when there is none.
    QTreeWidgetItem* row(int index) const { return topLevelItem(index); }
    QTreeWidgetItem* addRow(const QString& caption, const QString& subItem);
    // Adds a row for each caption, with the sub-item of the same position, in
    // one insertion: far faster than one row at a time for a long list.
    // Returns the last row added, or nullptr when there is none.
    QTreeWidgetItem* addRows(const QStringList& captions, const QStringList& subItems);
    // Deletes one row; no other row becomes selected in its place.
    void deleteRow(int index);
    // Deletes every row without a selection change event.
    void deleteAllRows();
    // Position of the selected row, -1 when none is selected.
    int selectedRow() const;

signals:
    // A click anywhere in the list, on a row or not, after its selection
    // change.
    void listClicked();
    // A row became selected or unselected.
    void selectItem();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressedInside_ = false;
};
