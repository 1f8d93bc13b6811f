/*
 * Finds the words of a line that the spell check should look at. checkedSpan widens a range to
 * whole pieces between spaces, and checkedWords walks those pieces, skips addresses and cuts the
 * rest into runs of letters. wordAt works apart from them and applies none of their filters.
 */
#include "spelling_words.h"

namespace spelling {

namespace {

bool isSpace(QChar c)
{
    return c.isSpace() || c == QChar::ParagraphSeparator;
}

// Digits belong to the run so that "3ks" is left out as a whole; otherwise its "ks" would be
// checked alone.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// The start of the piece between spaces that holds position, or of the
// spaces before it.
int pieceStart(QStringView line, int position)
{
    while (position > 0 && isSpace(line[position - 1]))
        --position;
    while (position > 0 && !isSpace(line[position - 1]))
        --position;
    return position;
}

int pieceEnd(QStringView line, int position)
{
    const int size = int(line.size());
    while (position < size && isSpace(line[position]))
        ++position;
    while (position < size && !isSpace(line[position]))
        ++position;
    return position;
}

bool isAddress(QStringView piece)
{
    // Quotes or brackets may stand before an address.
    while (!piece.isEmpty() && !piece.front().isLetterOrNumber())
        piece = piece.mid(1);
    return piece.contains(u'@') || piece.startsWith(u"www.", Qt::CaseInsensitive) ||
           piece.startsWith(u"http", Qt::CaseInsensitive);
}

} // namespace

std::pair<int, int> checkedSpan(QStringView line, int from, int to)
{
    const int size = int(line.size());
    from = qBound(0, from, size);
    to = qBound(from, to, size);
    // The pieces the range touches, then one more on either side.
    int start = pieceStart(line, from);
    // The second call starts at a piece's start and so steps over the spaces to the piece before.
    // In "jedna dva tri styri", position 11 gives 10, then 6; the end goes to 13, then 19.
    start = pieceStart(line, start);
    int end = pieceEnd(line, to);
    end = pieceEnd(line, end);
    return {start, end};
}

QList<Word> checkedWords(QStringView line, int from, int to)
{
    const auto [start, end] = checkedSpan(line, from, to);
    QList<Word> words;
    int position = start;
    while (position < end) {
        if (isSpace(line[position])) {
            ++position;
            continue;
        }
        int pieceStop = position;
        while (pieceStop < end && !isSpace(line[pieceStop]))
            ++pieceStop;
        const QStringView piece = line.sliced(position, pieceStop - position);
        if (!isAddress(piece)) {
            // Punctuation ends a run without ending the piece: "dom-strom" gives the words {0, 3}
            // and {4, 5}.
            for (int at = position; at < pieceStop;) {
                if (!isWordCharacter(line[at])) {
                    ++at;
                    continue;
                }
                const int wordStart = at;
                bool digit = false;
                while (at < pieceStop && isWordCharacter(line[at])) {
                    // isNumber also catches characters that are no decimal digits, such as the
                    // raised two in "m²".
                    digit = digit || line[at].isDigit() || line[at].isNumber();
                    ++at;
                }
                // A word must begin with a letter: a lone mark is no word.
                if (!digit && line[wordStart].isLetter())
                    words.append({wordStart, at - wordStart});
            }
        }
        position = pieceStop;
    }
    return words;
}

// A position just behind a word still finds it: 4 in "ahoj svet" gives {0, 4}.
Word wordAt(QStringView line, int position)
{
    const int size = int(line.size());
    position = qBound(0, position, size);
    int start = position;
    while (start > 0 && isWordCharacter(line[start - 1]))
        --start;
    int end = position;
    while (end < size && isWordCharacter(line[end]))
        ++end;
    return {start, end - start};
}

} // namespace spelling
