#pragma once
// The rounds of the history of sends as the history view lists them, newest
// first: fetched a page at a time as the view scrolls, so that a history of
// a hundred thousand rounds opens as fast as one of ten.

#include "sending/history_store.h"

#include <QAbstractTableModel>

class SendHistory;

class SentHistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TimeColumn, TextColumn, RecipientsColumn, ColumnCount };
    // Rows read this many at a time.
    static constexpr int kPageSize = 100;

    explicit SentHistoryModel(SendHistory* history, QObject* parent = nullptr);

    // Rounds whose text, recipients' names or numbers hold it; the rows
    // are read again from the first.
    void setFilter(const QString& filter);
    QString filter() const { return filter_; }
    // Read again from the first page, as after a change of the history.
    void reload();

    const sendhistory::Round& round(int row) const { return rounds_.at(row); }
    // Who did not get the round's text: neither handed over nor maybe.
    static QList<sendhistory::Recipient> notReached(const sendhistory::Round& round);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    SendHistory* history_;
    QString filter_;
    QList<sendhistory::Round> rounds_;
    bool complete_ = false;
};
