/*
 * Keeps a table as one list of strings per row and serves it to Qt views through the model
 * interface. Every row holds exactly columns_ texts and at least one row remains, so an index made
 * for the current table can be used on rows_ directly. Single edits pass through setData and size
 * changes through insertRows and removeRows, which send the signals views depend on;
 * setColumnTexts and resetRows write the rows themselves and signal once for the whole batch. Row
 * marks live in a selection model over the same table and are cleared when rows are removed or the
 * model is reset.
 */
#include "text_table_model.h"

#include <algorithm>

// columns_ must stay declared before headers_ and rows_: members are initialised in declaration
// order, and both take their width from it.
TextTableModel::TextTableModel(int columnCount, QObject* parent)
    : QAbstractTableModel(parent)
    , columns_(qMax(columnCount, 1))
    , headers_(columns_)
    , rows_{emptyRow()}
    , marks_(new QItemSelectionModel(this, this))
{
    // Marks are of rows as they stand; a row gone takes them all.
    connect(this, &QAbstractItemModel::rowsRemoved, marks_, &QItemSelectionModel::clearSelection);
    connect(this, &QAbstractItemModel::modelReset, marks_, &QItemSelectionModel::clearSelection);
}

QStringList TextTableModel::emptyRow() const
{
    return QStringList(columns_);
}

int TextTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a cell has no child rows, so a valid parent yields 0.
    return parent.isValid() ? 0 : int(rows_.size());
}

int TextTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return rows_[index.row()][index.column()];
}

bool TextTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    QString& cell = rows_[index.row()][index.column()];
    const QString text = value.toString();
    // An unchanged text sends no signal but still counts as accepted.
    if (cell != text) {
        cell = text;
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    }
    return true;
}

Qt::ItemFlags TextTableModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class answers for what is not stored here, such as row headers, which it numbers
    // from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_ ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    return headers_[section];
}

bool TextTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                   int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_ || role != Qt::EditRole)
        return false;
    headers_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

bool TextTableModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // row may equal the row count, which appends.
    if (parent.isValid() || row < 0 || row > rows_.size() || count < 1)
        return false;
    beginInsertRows({}, row, row + count - 1);
    rows_.insert(row, count, emptyRow());
    endInsertRows();
    return true;
}

bool TextTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // Removing every row is refused outright, not trimmed: with 3 rows, a count of 3 returns false
    // and changes nothing.
    if (parent.isValid() || row < 0 || count < 1 || row + count > rows_.size() ||
        count >= rows_.size())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    rows_.remove(row, count);
    endRemoveRows();
    return true;
}

QString TextTableModel::text(int row, int column) const
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= columns_)
        return {};
    return rows_[row][column];
}

void TextTableModel::setText(int row, int column, const QString& text)
{
    if (row >= 0 && row < rows_.size() && column >= 0 && column < columns_)
        setData(index(row, column), text);
}

void TextTableModel::setColumnTexts(int column, int firstRow, const QStringList& texts)
{
    if (column < 0 || column >= columns_ || firstRow < 0)
        return;
    // With 4 rows, firstRow 2 and 5 texts this gives min(7, 4) - 1 = 3, so rows 2 and 3 are filled
    // and three texts dropped. No texts, or a start past the end, puts lastRow before firstRow.
    const int lastRow = qMin(firstRow + int(texts.size()), int(rows_.size())) - 1;
    if (lastRow < firstRow)
        return;
    for (int row = firstRow; row <= lastRow; ++row)
        rows_[row][column] = texts[row - firstRow];
    emit dataChanged(index(firstRow, column), index(lastRow, column),
                     {Qt::DisplayRole, Qt::EditRole});
}

void TextTableModel::setRows(int count)
{
    const int rows = qMax(count, 1);
    if (rows > rows_.size())
        insertRows(int(rows_.size()), rows - int(rows_.size()));
    else if (rows < rows_.size())
        removeRows(rows, int(rows_.size()) - rows);
}

void TextTableModel::resetRows(const QList<QStringList>& rows)
{
    beginResetModel();
    rows_.clear();
    rows_.reserve(qMax(rows.size(), qsizetype(1)));
    for (const QStringList& texts : rows) {
        // With 3 columns, a row of five texts keeps its first three and a row of one gains two
        // empty ones.
        QStringList row = texts.mid(0, columns_);
        while (row.size() < columns_)
            row.append(QString());
        rows_.append(row);
    }
    if (rows_.isEmpty())
        rows_.append(emptyRow());
    endResetModel();
}

QList<int> TextTableModel::markedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : marks_->selectedRows())
        rows.append(index.row());
    // The selection lists rows by its ranges, not by position.
    std::sort(rows.begin(), rows.end());
    return rows;
}
