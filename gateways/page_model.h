#pragma once
// The page list: rows of a page's address and its message length, shown by
// the settings view's list and read by the editor's page field. A length is
// kept as text, as the file holds it, until a pick converts it.

#include "gateways/settings.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <optional>

class PageModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { AddressColumn, LengthColumn, ColumnCount };

    explicit PageModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Only the address is edited in place.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    const QList<Page>& pages() const { return pages_; }
    QStringList addresses() const;
    // The page at that place, if there is one.
    std::optional<Page> page(int row) const;

    // All in one insertion; returns the row of the last page, or -1 for none.
    int append(const QList<Page>& pages);
    void replace(int row, const Page& page);
    void remove(int row);
    void clear();

private:
    QList<Page> pages_;
};
