#pragma once
// Whom the send dialog offers as the user types a name: the address book's
// entries and the contacts copied from the chosen phone, each one name and
// one number.

#include "phonebook/address_book_format.h"
#include "phonebook/vcard.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace recipients {

struct Recipient {
    QString name;
    QString number;

    friend bool operator==(const Recipient&, const Recipient&) = default;
};

// The phone's rows as an import over an empty book names them (with the kind
// of number when a contact has several).
QList<addressbook::Entry> phoneRows(const vcard::Contents& phone);

// The book's entries that have a name and a number, in their order, then the
// phone's rows whose numbers the book does not hold. Fax lines are left out.
QList<Recipient> merged(const QList<addressbook::Entry>& book,
                        const QList<addressbook::Entry>& phoneRows);

// What the send dialog offers, made ready at once: the recipients as merged()
// gives them, each one's search key, and the recipients by number key.
struct Offer {
    QList<Recipient> all;
    QStringList searchKeys;
    QHash<QString, QList<Recipient>> byNumberKey;
};
Offer offer(const QList<Recipient>& all);

// What a typed part of a name is matched in: lower case, without accents, so
// that "stef" finds "Štefan".
QString searchKey(QStringView text);

// Whether the text is a number being typed rather than part of a name: only
// digits and what numbers are written with.
bool looksLikeNumber(QStringView text);

} // namespace recipients
