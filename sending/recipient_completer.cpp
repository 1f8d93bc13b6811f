#include "recipient_completer.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>

namespace {

enum Role { SearchRole = Qt::UserRole + 1, NameRole, NumberRole };

} // namespace

RecipientCompleter::RecipientCompleter(QLineEdit* field)
    : QCompleter(field)
    , field_(field)
    , entries_(new QStandardItemModel(this))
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

void RecipientCompleter::setRecipients(const QList<recipients::Recipient>& all)
{
    popup()->hide();
    entries_->clear();
    for (const recipients::Recipient& recipient : all) {
        auto* item = new QStandardItem(recipient.name + QStringLiteral(" — ") + recipient.number);
        item->setData(recipients::searchKey(recipient.name), SearchRole);
        item->setData(recipient.name, NameRole);
        item->setData(recipient.number, NumberRole);
        item->setEditable(false);
        entries_->appendRow(item);
    }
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
