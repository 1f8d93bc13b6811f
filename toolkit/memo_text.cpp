#include "memo_text.h"

// Texts can be megabytes long: each conversion counts first and then writes
// into a string of the final size, with no appending per character.

namespace memotext {

namespace {

qsizetype loneBreaks(QStringView text)
{
    const qsizetype size = text.size();
    qsizetype lone = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] == u'\r') {
            if (i + 1 < size && text[i + 1] == u'\n')
                ++i;
            else
                ++lone;
        } else if (text[i] == u'\n') {
            ++lone;
        }
    }
    return lone;
}

// lone must be what loneBreaks() gives for the same text, since the result has exactly size + lone
// characters and the writes are unchecked. For a, LF, b, CR, LF that is 5 + 1 = 6.
QString withBreaks(QStringView text, qsizetype lone)
{
    const qsizetype size = text.size();
    QString result(size + lone, Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            *out++ = u'\r';
            *out++ = u'\n';
            if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
                ++i;
        } else {
            *out++ = c;
        }
    }
    return result;
}

} // namespace

QString withCrLfBreaks(QStringView text)
{
    const qsizetype lone = loneBreaks(text);
    return lone == 0 ? text.toString() : withBreaks(text, lone);
}

QString withCrLfBreaks(const QString& text)
{
    const qsizetype lone = loneBreaks(text);
    return lone == 0 ? text : withBreaks(text, lone);
}

QString toDocument(QStringView text)
{
    // The characters a, CR, LF, CR, b hold one pair, so 4 come out: a, LF, the CR mark, b.
    const qsizetype size = text.size();
    qsizetype pairs = 0;
    for (qsizetype i = 0; i + 1 < size; ++i) {
        if (text[i] == u'\r' && text[i + 1] == u'\n') {
            ++pairs;
            ++i;
        }
    }
    QString result(size - pairs, Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < size && text[i + 1] == u'\n') {
                *out++ = u'\n';
                ++i;
            } else {
                *out++ = kLoneCrMark;
            }
        } else if (c == u'\n') {
            *out++ = kLoneLfMark;
        } else {
            *out++ = c;
        }
    }
    return result;
}

QString fromDocument(QStringView raw)
{
    qsizetype breaks = 0;
    for (QChar c : raw)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            ++breaks;
    QString result(raw.size() + breaks, Qt::Uninitialized);
    QChar* out = result.data();
    for (QChar c : raw) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            *out++ = u'\r';
            *out++ = u'\n';
            break;
        // The values of kLoneCrMark and, below, kLoneLfMark, turned back into single characters.
        case 0x240D:
            *out++ = u'\r';
            break;
        case 0x240A:
            *out++ = u'\n';
            break;
        default:
            *out++ = c;
        }
    }
    return result;
}

qsizetype fittingLength(QStringView text, qsizetype room)
{
    if (room <= 0)
        return 0;
    if (room >= text.size())
        return text.size();
    // Room 3 in a, b, CR, LF would part the pair, so 2 is given. The check above keeps text[room]
    // in range.
    if (text[room - 1] == u'\r' && text[room] == u'\n')
        return room - 1;
    return room;
}

QString replaced(QStringView text, const QList<Replacement>& replacements)
{
    QString result;
    result.reserve(text.size());
    // Positions count in the original text, so from follows that text, not the result: "abcdef"
    // with 2 characters at 1 becoming "X" and 1 at 4 removed gives "aXdf".
    qsizetype from = 0;
    for (const Replacement& replacement : replacements) {
        result += text.sliced(from, replacement.position - from);
        result += replacement.text;
        from = replacement.position + replacement.length;
    }
    result += text.sliced(from);
    return result;
}

} // namespace memotext
