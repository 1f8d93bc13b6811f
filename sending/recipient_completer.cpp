#include "recipient_completer.h"

#include "toolkit/notice_label.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

enum Role { NameRole = Qt::UserRole + 1, NumberRole };

} // namespace

// The offer as the completer lists it, filtered here rather than by the
// completer: a phone may bring a million entries, which the completer's own
// filter would read through at every key, each time from the start. This
// matches the search keys made with the offer, narrows the last matches
// when the typed part grows, and lists no more than a list can show.
class RecipientOfferModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setOffer(const recipients::Offer& offer)
    {
        beginResetModel();
        offer_ = offer;
        matches_.clear();
        matched_.clear();
        endResetModel();
    }

    // The entries whose search key holds key.
    void match(const QString& key)
    {
        beginResetModel();
        QList<int> matches;
        auto keep = [&](int row) {
            if (offer_.searchKeys.at(row).contains(key))
                matches.append(row);
        };
        if (!matched_.isEmpty() && key.startsWith(matched_)) {
            for (const int row : std::as_const(matches_))
                keep(row);
        } else {
            for (int row = 0; row < offer_.all.size(); ++row)
                keep(row);
        }
        matches_ = matches;
        matched_ = key;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(qMin(matches_.size(), kMostListed));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid))
            return {};
        const recipients::Recipient& recipient = offer_.all.at(matches_.at(index.row()));
        switch (role) {
        case Qt::DisplayRole:
            return recipient.name + QStringLiteral(" — ") + recipient.number;
        case NameRole:
            return recipient.name;
        case NumberRole:
            return recipient.number;
        default:
            return {};
        }
    }

private:
    // More is never read through: typing more of the name narrows it.
    static constexpr qsizetype kMostListed = 500;

    recipients::Offer offer_;
    QString matched_;
    QList<int> matches_;
};

RecipientCompleter::RecipientCompleter(QLineEdit* field)
    : QCompleter(field)
    , field_(field)
    , entries_(new RecipientOfferModel(this))
    , notice_(NoticeLabel::heardOnly(field, QStringLiteral("sendNumberCompletionNotice")))
{
    setObjectName(QStringLiteral("sendNumberCompleter"));
    setModel(entries_);
    // The model lists only what matches.
    setCompletionMode(QCompleter::UnfilteredPopupCompletion);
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
    connect(this, qOverload<const QModelIndex&>(&QCompleter::highlighted), this,
            [this](const QModelIndex& index) { notice_->say(index.data().toString()); });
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
    entries_->match(recipients::searchKey(typed.trimmed()));
    if (entries_->rowCount(QModelIndex()) == 0) {
        popup()->hide();
        return;
    }
    // As wide as the entries, so that a number is never cut off.
    QRect under = field_->rect();
    under.setWidth(qMax(under.width(), popup()->sizeHintForColumn(0) +
                                           popup()->verticalScrollBar()->sizeHint().width() +
                                           2 * popup()->frameWidth()));
    const bool appears = !popup()->isVisible();
    complete(under);
    // Only its coming: a count at every key typed would drown the typing.
    if (appears)
        notice_->say(QStringLiteral("Ponuka kontaktov: %1").arg(entries_->rowCount(QModelIndex())));
}

void RecipientCompleter::choose(const QModelIndex& index)
{
    const QString number = index.data(NumberRole).toString();
    field_->setText(number);
    notice_->say(QStringLiteral("Vybraný kontakt: ") + index.data().toString());
    emit chosen(index.data(NameRole).toString(), number);
}
