#include "recipients.h"

#include "phonebook/contact_import.h"

namespace recipients {

namespace {

bool named(const QString& text)
{
    return !text.trimmed().isEmpty();
}

} // namespace

QList<addressbook::Entry> phoneRows(const vcard::Contents& phone)
{
    // Imported over an empty book, the phone's rows keep every kind suffix;
    // the book's own entry of the same number is the one the user keeps.
    contactimport::ContactImport fromPhone({});
    fromPhone.add(phone);
    return fromPhone.rows();
}

QList<Recipient> merged(const QList<addressbook::Entry>& book,
                        const QList<addressbook::Entry>& phoneRows)
{
    QList<Recipient> all;
    contactimport::NumberSet bookNumbers;
    for (const addressbook::Entry& entry : book) {
        if (!named(entry.name) || !named(entry.number))
            continue;
        // Held back from the phone's numbers too: the book's own row says
        // what the number is.
        bookNumbers.insert(entry.number);
        if (!contactimport::isFaxName(entry.name))
            all.append({entry.name, entry.number});
    }
    for (const addressbook::Entry& row : phoneRows) {
        if (named(row.name) && !contactimport::isFaxName(row.name) &&
            !bookNumbers.contains(row.number))
            all.append({row.name, row.number});
    }
    return all;
}

Offer offer(const QList<Recipient>& all)
{
    Offer made;
    made.all = all;
    made.searchKeys.reserve(all.size());
    for (const Recipient& recipient : all) {
        made.searchKeys.append(searchKey(recipient.name));
        made.byNumberKey[contactimport::numberKey(recipient.number)].append(recipient);
    }
    return made;
}

QString searchKey(QStringView text)
{
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            key.append(c.toCaseFolded());
    }
    return key;
}

bool looksLikeNumber(QStringView text)
{
    for (const QChar c : text) {
        if (!c.isDigit() && !QStringView(u"+-/() ").contains(c))
            return false;
    }
    return true;
}

} // namespace recipients
