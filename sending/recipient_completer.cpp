#include "recipient_completer.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

enum Role { SearchRole = Qt::UserRole + 1, NameRole, NumberRole };

} // namespace

// The offer as the completer lists it. A phone may bring a hundred thousand
// entries: they are shown from the offer as it is, with no item of their own.
class RecipientOfferModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setOffer(const recipients::Offer& offer)
    {
        beginResetModel();
        offer_ = offer;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(offer_.all.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid))
            return {};
        const recipients::Recipient& recipient = offer_.all.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return recipient.name + QStringLiteral(" — ") + recipient.number;
        case SearchRole:
            return offer_.searchKeys.at(index.row());
        case NameRole:
            return recipient.name;
        case NumberRole:
            return recipient.number;
        default:
            return {};
        }
    }

private:
    recipients::Offer offer_;
};

RecipientCompleter::RecipientCompleter(QLineEdit* field)
    : QCompleter(field)
    , field_(field)
    , entries_(new RecipientOfferModel(this))
{
    setObjectName(QStringLiteral("sendNumberCompleter"));
    setModel(entries_);
    setCompletionRole(SearchRole);
    setFilterMode(Qt::MatchContains);
    setCaseSensitivity(Qt::CaseInsensitive);
    setCompletionMode(QCompleter::PopupCompletion);
    popup()->setObjectName(QStringLiteral("sendNumberCompletionList"));
    popup()->setAccessibleName(QStringLiteral("Kontakty"));
    // Not the field's own completer: the field would put the entry's whole
    // text into itself, and would offer entries for a number being typed.
    // The completer still takes the popup's keys (arrows, Enter, Esc), so
    // Enter there chooses and never reaches the dialog's "Poslať".
    setWidget(field);
    connect(field, &QLineEdit::textEdited, this, &RecipientCompleter::offer);
    connect(this, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            &RecipientCompleter::choose);
}

void RecipientCompleter::setOffer(const recipients::Offer& offer)
{
    popup()->hide();
    entries_->setOffer(offer);
}

void RecipientCompleter::offer(const QString& typed)
{
    if (typed.trimmed().isEmpty() || recipients::looksLikeNumber(typed)) {
        popup()->hide();
        return;
    }
    setCompletionPrefix(recipients::searchKey(typed.trimmed()));
    // As wide as the entries, so that a number is never cut off.
    QRect under = field_->rect();
    under.setWidth(qMax(under.width(), popup()->sizeHintForColumn(0) +
                                           popup()->verticalScrollBar()->sizeHint().width() +
                                           2 * popup()->frameWidth()));
    complete(under);
}

void RecipientCompleter::choose(const QModelIndex& index)
{
    const QString number = index.data(NumberRole).toString();
    field_->setText(number);
    emit chosen(index.data(NameRole).toString(), number);
}
