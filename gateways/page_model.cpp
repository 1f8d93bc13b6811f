/*
 * Holds the page rows in one list and serves them to Qt views as a two-column table. Views read
 * through data() and edit addresses through setData(), while other code passes whole pages to
 * append() and replace(). Each change to the list is announced by the matching Qt signal, and
 * SettingsModel relies on those signals to mark the page list as changed.
 */
#include "page_model.h"

PageModel::PageModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int PageModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : int(pages_.size());
}

int PageModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PageModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const Page& page = pages_[index.row()];
    return index.column() == AddressColumn ? page.address : page.length;
}

QVariant PageModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case AddressColumn:
        return QStringLiteral("WWW stranka");
    case LengthColumn:
        return QStringLiteral("Dlzka sms");
    default:
        return {};
    }
}

Qt::ItemFlags PageModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemNeverHasChildren;
    if (index.column() == AddressColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool PageModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || index.column() != AddressColumn ||
        !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    pages_[index.row()].address = value.toString();
    emit dataChanged(index, index);
    return true;
}

QStringList PageModel::addresses() const
{
    QStringList addresses;
    addresses.reserve(pages_.size());
    for (const Page& page : pages_)
        addresses.append(page.address);
    return addresses;
}

std::optional<Page> PageModel::page(int row) const
{
    if (row < 0 || row >= pages_.size())
        return std::nullopt;
    return pages_[row];
}

int PageModel::append(const QList<Page>& pages)
{
    // Without rows to add, beginInsertRows() would get a last row before its first, which Qt does
    // not allow.
    if (pages.isEmpty())
        return -1;
    const int first = int(pages_.size());
    // The last row is inclusive: 3 pages added to 5 rows insert rows 5 to 7, and 7 is returned.
    beginInsertRows({}, first, first + int(pages.size()) - 1);
    pages_.append(pages);
    endInsertRows();
    return int(pages_.size()) - 1;
}

void PageModel::replace(int row, const Page& page)
{
    if (row < 0 || row >= pages_.size())
        return;
    pages_[row] = page;
    emit dataChanged(index(row, AddressColumn), index(row, LengthColumn));
}

void PageModel::remove(int row)
{
    if (row < 0 || row >= pages_.size())
        return;
    beginRemoveRows({}, row, row);
    pages_.removeAt(row);
    endRemoveRows();
}

void PageModel::clear()
{
    // A reset is signalled even when the list was already empty, so listeners take that as a
    // change too.
    beginResetModel();
    pages_.clear();
    endResetModel();
}
