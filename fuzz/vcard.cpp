// vCard files: any bytes are read without a crash, and the rows their import
// gives are lines the address book file holds as they are, with no number
// twice.

#include "fuzz_check.h"

#include "phonebook/address_book_format.h"
#include "phonebook/contact_import.h"
#include "phonebook/vcard.h"
#include "toolkit/codepage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using fuzzcheck::check;
using fuzzcheck::checkEqual;

namespace {

// Fails on the control ranges below 0x20 and from 0x7f to 0x9f, so a tab (0x09) or NEL (0x85)
// fails just as a line feed does. An empty text passes.
bool isOneLine(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f))
            return false;
    }
    return true;
}

// Looks at the cards as read, before any import, so a failure here lies in the reading. The
// context is set before the checks so that the message tells which card broke.
void checkCards(const vcard::Contents& contents)
{
    for (const vcard::Card& card : contents.cards) {
        fuzzcheck::context() = "card " + fuzzcheck::shown(card.name);
        check(!card.name.isEmpty(), "a card has a name");
        check(!card.phones.isEmpty(), "a card has a number");
        for (const vcard::Phone& phone : card.phones) {
            // Only ASCII digits count: a number made up of digits of another script fails.
            check(std::any_of(phone.number.begin(), phone.number.end(),
                              [](QChar c) { return c >= u'0' && c <= u'9'; }),
                  "a number has a digit");
            // A no-break space (U+00A0) is in the same Unicode category as the plain space and
            // fails here.
            check(std::none_of(
                      phone.number.begin(), phone.number.end(),
                      [](QChar c) { return c != u' ' && c.category() == QChar::Separator_Space; }),
                  "a number's spaces are plain spaces");
        }
    }
}

// The set starts empty on each call, so a refused insert means that two of these rows share a
// number.
void checkRows(const QList<addressbook::Entry>& rows)
{
    contactimport::NumberSet numbers;
    for (const addressbook::Entry& row : rows) {
        fuzzcheck::context() =
            "row " + fuzzcheck::shown(row.name) + " | " + fuzzcheck::shown(row.number);
        check(isOneLine(row.name) && isOneLine(row.number), "a row's values are one line each");
        check(codepage::canEncode(row.name) && codepage::canEncode(row.number),
              "the code page holds every character of a row");
        check(numbers.insert(row.number), "no number twice");
    }
    fuzzcheck::context() = "the rows saved and read back";
    // The lists are compared entry by entry, so the order of the rows must survive too.
    check(addressbook::parse(addressbook::format(rows)) == rows,
          "the address book file gives the rows back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    fuzzcheck::context() = "reading";
    const vcard::Contents contents = vcard::read(input);
    checkCards(contents);

    contactimport::ContactImport import({});
    import.add(contents);
    checkRows(import.rows());
    const contactimport::Summary& summary = import.summary();
    // The summary counts cards, not numbers: a card with two numbers still adds one to the sum.
    checkEqual(qsizetype(summary.added + summary.alreadyThere), contents.cards.size(),
               "every card is added or already there");

    // Over a book that holds them, the same cards add nothing.
    contactimport::ContactImport again(import.rows());
    again.add(contents);
    // The rows are only those this import added, without the book it was given, so an empty list
    // means nothing new.
    check(again.rows().isEmpty(), "numbers in the book are not added again");
    return 0;
}
