#pragma once
// Completes a number field from names: typing part of a name offers
// "Name — number" entries, and choosing one reports its name and number. A
// number being typed offers nothing, so the field stays a plain number field.

#include "sending/recipients.h"

#include <QCompleter>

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
};
