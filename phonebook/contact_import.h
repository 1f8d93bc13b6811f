#pragma once
// The rows that contacts read from vCard files add to the address book: one
// row per number, each value one line the address book file can hold, and no
// number twice.

#include "phonebook/address_book_format.h"
#include "phonebook/vcard.h"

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

// Two numbers are the same when their last 9 digits agree, or all their
// digits when either has fewer.
QString numberKey(const QString& number);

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
    // "(3)"… by its place in the card. Line breaks and control characters become spaces; a
    // character the code page cannot hold becomes one "?".
    const QList<addressbook::Entry>& rows() const { return rows_; }
    const Summary& summary() const { return summary_; }

private:
    QSet<QString> numbersSeen_;
    QList<addressbook::Entry> rows_;
    Summary summary_;
};

} // namespace contactimport
