#pragma once
// The rows that contacts read from vCard files add to the address book: one
// row per number, each value one line the address book file can hold, and no
// number twice.

#include "phonebook/address_book_format.h"
#include "phonebook/vcard.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace contactimport {

struct Summary {
    // Contacts of which at least one number was added.
    int added = 0;
    // Contacts all of whose numbers were in the book already, or earlier in
    // the same import.
    int alreadyThere = 0;
    int withoutNumber = 0;
    // Added contacts whose name lost characters the code page cannot hold.
    int namesChanged = 0;
    // Files that were no vCard or ended inside a card.
    int incompleteFiles = 0;
};

// Two numbers are the same when the numbering plan reads both and their
// E.164 forms agree (phonenumber::checked). Otherwise by their digits: the
// last 9, or all of them when either has fewer; and, when both are written
// with a country code ("+" or "00"), the codes agree too, as a Czech and a
// Slovak number may end in the same 9 digits.
// The key equal numbers share: the E.164 form, or else the digits.
QString numberKey(const QString& number);
// The digits between an international prefix and the key; empty for a
// number written without a country code.
QString countryCode(const QString& number);
bool sameNumber(const QString& first, const QString& second);

// Numbers, each one once as sameNumber() tells.
class NumberSet {
public:
    bool contains(const QString& number) const;
    // False when it held the number already.
    bool insert(const QString& number);
    void clear();

private:
    // Numbers the plan reads, by their E.164 form.
    QSet<QString> planKeys_;
    // Country codes by digits key: of all numbers, and of those the plan
    // does not read, which only the digits can tell apart.
    QHash<QString, QStringList> allByDigits_;
    QHash<QString, QStringList> unreadByDigits_;
};

// Whether an address book row is a fax line, as an import names one
// ("Jana (fax)", "Jana (fax 2)"): no SMS reaches it.
bool isFaxName(QStringView name);

class ContactImport {
public:
    // existing: the book's entries; their numbers are not added again.
    explicit ContactImport(const QList<addressbook::Entry>& existing);

    // One file's contents, after those added before.
    void add(const vcard::Contents& contents);

    // The rows to add, in the cards' order. A contact with several numbers
    // gets each number's kind after its name: "(mobil)", "(domov)",
    // "(práca)", "(fax)" (a fax before the others, then a mobile); a second
    // number of the same kind "(mobil 2)"; a number of no such kind "(2)",
    // "(3)"… by its place in the card; a fax is "(fax)" even alone, so the
    // book tells it from a number that takes SMS. Line breaks and control characters become spaces;
    // a character the code page cannot hold becomes one "?".
    const QList<addressbook::Entry>& rows() const { return rows_; }
    const Summary& summary() const { return summary_; }

private:
    NumberSet numbersSeen_;
    QList<addressbook::Entry> rows_;
    Summary summary_;
};

} // namespace contactimport
