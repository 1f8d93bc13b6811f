// Message files: any bytes are decoded, the text encodes and decodes to
// itself, and the split pieces join back to it. Texts that no file gave, as
// pasted, are checked as well: the input taken as UTF-16.

#include "fuzz_check.h"

#include "editor/message_format.h"
#include "toolkit/codepage.h"
#include "toolkit/memo_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using fuzzcheck::check;
using fuzzcheck::checkEqual;

namespace {

// A text as the program keeps it: no NUL, and line breaks only as CR LF.
void checkBreaks(const QString& text)
{
    check(!text.contains(QChar(0)), "a decoded text holds no NUL");
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r')
            check(i + 1 < text.size() && text[i + 1] == u'\n', "every CR is followed by LF");
        if (text[i] == u'\n')
            check(i > 0 && text[i - 1] == u'\r', "every LF follows a CR");
    }
}

void checkPieces(const QString& text, int pieceLength)
{
    const QStringList pieces = messageformat::splitPieces(text, pieceLength);
    check(!pieces.isEmpty(), "a split gives one piece at least");
    checkEqual(pieces.join(QString()), text, "the pieces join back to the text");
    const qsizetype length = qMax(1, pieceLength);
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
        checkEqual(pieces[i].size(), length, "every piece but the last is full");
    const qsizetype last = pieces.back().size();
    check(last <= length && (last > 0 || text.isEmpty()), "the last piece holds the rest");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString text = messageformat::decode(input);
    checkBreaks(text);
    const QByteArray bytes = messageformat::encode(text);
    checkEqual(bytes.size(), text.size(), "one byte per character");
    checkEqual(messageformat::decode(bytes), text, "encoding then decoding gives the text");

    // The first byte picks a piece length, zero and below included.
    const int pieceLength = size > 0 ? int(int8_t(data[0])) : 1;
    checkPieces(text, pieceLength);

    QString typed(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(typed.data(), data, size_t(typed.size()) * 2);
    const QByteArray typedBytes = messageformat::encode(typed);
    checkEqual(typedBytes.size(), typed.size(), "one byte per character of any text");
    QString expected = codepage::toEncodable(typed);
    const qsizetype nul = expected.indexOf(QChar(0));
    if (nul >= 0)
        expected.truncate(nul);
    checkEqual(messageformat::decode(typedBytes), memotext::withCrLfBreaks(expected),
               "any text encodes and decodes to its code page form");
    return 0;
}
