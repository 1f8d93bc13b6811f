#pragma once
// Rows of texts edited in place, with a header text per column and whole rows
// that can be marked (the model's selection, for what acts on several rows at
// once). There is always at least one row: a table of no entries shows one
// empty row to type into.

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QList>
#include <QStringList>

class TextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TextTableModel(int columnCount, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    // Empty rows; never so many removed that none is left.
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

    // A place outside the table reads as empty and takes no text.
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    // texts[i] into the column's row firstRow + i, the rows that are there,
    // with one change signal for all of them.
    void setColumnTexts(int column, int firstRow, const QStringList& texts);
    // Never below one row: added rows are empty, removed ones go with their
    // texts.
    void setRows(int count);
    // Every row in one change: the texts given, or one empty row for none.
    void resetRows(const QList<QStringList>& rows);

    // Marked rows are selected rows of this selection; fewer rows and a new
    // set of rows clear them.
    QItemSelectionModel* marks() const { return marks_; }
    QList<int> markedRows() const;

private:
    QStringList emptyRow() const;

    int columns_;
    QStringList headers_;
    QList<QStringList> rows_;
    QItemSelectionModel* marks_;
};
