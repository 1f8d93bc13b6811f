// The address book file: any bytes are read, and what was read, saved and
// read again, gives the same rows.

#include "fuzz_check.h"

#include "phonebook/address_book_format.h"

#include <cstddef>
#include <cstdint>

using fuzzcheck::check;
using fuzzcheck::checkEqual;

namespace {

QByteArray shownRows(const QList<addressbook::Entry>& entries)
{
    QByteArray out = QByteArray::number(entries.size()) + " rows:";
    for (const addressbook::Entry& entry : entries)
        out += " [" + fuzzcheck::shown(entry.name) + " | " + fuzzcheck::shown(entry.number) + "]";
    return out;
}

// The row texts are built only on a mismatch, so inputs that pass do not pay for them.
void checkSameRows(const QList<addressbook::Entry>& actual,
                   const QList<addressbook::Entry>& expected, const char* what)
{
    if (actual != expected)
        fuzzcheck::fail(what, "  actual:   " + shownRows(actual) +
                                  "\n  expected: " + shownRows(expected));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));

    // A read that stopped early leaves out at most the unfinished last line.
    const QStringList lines = addressbook::splitLines(input);
    const QStringList stopped = addressbook::splitLines(input, false);
    // Must come before the next check, because first() needs a count no larger than the list.
    check(stopped.size() == lines.size() || stopped.size() == lines.size() - 1,
          "an incomplete read leaves out one line at most");
    check(lines.first(stopped.size()) == stopped, "an incomplete read gives the same lines");

    for (const bool complete : {true, false}) {
        const QList<addressbook::Entry> entries = addressbook::parse(input, complete);
        // Adding one before halving lets a last name without a number line count as a row: 5 lines
        // make 3 rows, and 0 lines make none.
        checkEqual(entries.size(), ((complete ? lines : stopped).size() + 1) / 2,
                   "two lines make a row");
        // The comparison is with the parsed rows, not with the input, whose bytes may differ from
        // what format writes. Saving once more then shows that the written form is stable.
        const QByteArray saved = addressbook::format(entries);
        const QList<addressbook::Entry> again = addressbook::parse(saved);
        checkSameRows(again, entries, "saved rows read back the same");
        checkEqual(addressbook::format(again), saved, "saved rows save the same bytes");
    }
    // Zero tells libFuzzer that the input may be kept in its corpus.
    return 0;
}
