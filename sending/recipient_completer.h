#pragma once
// Completes a number field from names: typing part of a name offers
// "Name — number" entries, and choosing one reports its name and number. A
// number being typed offers nothing, so the field stays a plain number field.
// The focus stays in the field, so screen readers hear the list's coming,
// the entry moved to and the one chosen through a notice.

#include "sending/recipients.h"

#include <QCompleter>

class NoticeLabel;
class QLineEdit;
class RecipientOfferModel;

class RecipientCompleter : public QCompleter {
    Q_OBJECT
public:
    explicit RecipientCompleter(QLineEdit* field);

    void setOffer(const recipients::Offer& offer);

signals:
    void chosen(const QString& name, const QString& number);

private:
    void offer(const QString& typed);
    void choose(const QModelIndex& index);

    QLineEdit* field_;
    RecipientOfferModel* entries_;
    NoticeLabel* notice_;
};
