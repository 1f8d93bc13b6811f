#pragma once
// Which words of a line the spell check looks at. A word is a run of letters
// (with their combining marks); it is left alone when it holds a digit or
// touches one (a number, "3ks", "A4"), and so is every word of a piece of
// text between spaces that is an address ("www.", "http") or an e-mail
// address (it holds "@"): no dictionary knows them.

#include <QList>
#include <QStringView>

namespace spelling {

struct Word {
    int start = 0;
    int length = 0;

    int end() const { return start + length; }
    bool operator==(const Word&) const = default;
};

// The words to check of line that lie within [from, to), widened first to
// the pieces between spaces that the range touches and to one such piece on
// either side, so that an edit checks again what it may have joined or
// split. The whole line: from 0 to its length.
QList<Word> checkedWords(QStringView line, int from, int to);
inline QList<Word> checkedWords(QStringView line)
{
    return checkedWords(line, 0, int(line.size()));
}

// The span checkedWords() looks at for the range [from, to).
std::pair<int, int> checkedSpan(QStringView line, int from, int to);

// The word (run of letters, digits and marks) around position, or an empty
// word at position when none touches it.
Word wordAt(QStringView line, int position);

} // namespace spelling
