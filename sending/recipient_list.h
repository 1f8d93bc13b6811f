#pragma once
// The send dialog's recipients: name, number and how the message fared with
// each. A number is there once, compared as contactimport::sameNumber
// compares them. After a round, the ones to send to
// again are ticked: those that failed or were not reached; those that timed out carry a warning and
// are left for the user to tick.

#include "sending/send_round.h"

#include <QAccessible>
#include <QList>
#include <QTreeWidget>

class QAction;

class RecipientList : public QTreeWidget {
    Q_OBJECT
public:
    explicit RecipientList(QWidget* parent = nullptr);

    // number: as KDE Connect takes it (phonenumber::checked); shown: as typed.
    // False when the number is there already.
    bool add(const QString& name, const QString& shown, const QString& number);
    bool contains(const QString& number) const { return rowOf(number) >= 0; }
    // The row that holds the number, or -1.
    int rowOf(const QString& number) const;
    void clearRecipients();

    int size() const { return topLevelItemCount(); }
    QString number(int row) const;
    QString name(int row) const;
    // The number as typed or as the address book has it.
    QString shownNumber(int row) const;
    // The name, or the number when there is none.
    QString label(int row) const;
    SendRound::State state(int row) const;
    // reason: a few words in the list, wrapped to its width; detail: all of
    // it, on hover and as the state's accessible description.
    void setState(int row, SendRound::State state, const QString& reason = QString(),
                  const QString& detail = QString());

    // The rows the next round goes to: all but those handed over, and after
    // a round only the ticked ones.
    QList<int> rowsToSend() const;
    // After a round: tick the ones to try again, warn on those that may have
    // got it.
    void offerRetry();
    // Ticks every row that may be sent to but these, which the next round
    // leaves out unless the user ticks them again.
    void untick(const QList<int>& rows);
    // Removing is for between rounds.
    void setRemovable(bool removable);

    // A row as a screen reader takes it (sending/accessible_recipient_list):
    // its texts in one, what more its state says, its tick.
    QString spokenRow(int row) const;
    QString rowDetail(int row) const;
    bool isTickable(int row) const;
    bool isTicked(int row) const;
    void toggleTick(int row);
    bool isRowSelected(int row) const;
    int currentRow() const;
    QRect rowRect(int row) const;

signals:
    // Added, removed, or ticked.
    void recipientsChanged();

protected:
    // Qt's tree reports cells; screen readers get the rows instead.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void removeSelected();
    // Tells screen readers of a row: its focus, its selection, its tick.
    void announceRow(int row, QAccessible::Event kind);
    void announceTick(int row);
    void announceCurrentRow();

    QAction* removeAction_;
    // Ticks are shown once a round has been sent.
    bool ticking_ = false;
};
