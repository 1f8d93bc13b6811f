/*
 * Converts between bytes and characters by table look-up: decoding reads the 256-entry table
 * directly, while encoding and the checks use reverse tables built from it at first use. The two
 * replacing functions differ in what one replacement stands for: a single QChar in toEncodable, a
 * whole grapheme cluster in toEncodableCharacters.
 */
#include "codepage.h"

#include "codepage_table.h"

#include <QTextBoundaryFinder>

#include <array>
#include <bitset>
#include <memory>

namespace codepage {
namespace {

// The code page as tables, made from the converter's table once: texts of
// megabytes go through them at a table look-up a character, many times
// faster than through the converter, with the same result.
struct Tables {
    // Zero for a character that has no byte, the same as for U+0000; only encodable tells the two
    // apart.
    std::array<uchar, 0x10000> byteOf{};
    std::bitset<0x10000> encodable;
};

const Tables& tables()
{
    static const auto made = [] {
        auto tables = std::make_unique<Tables>();
        for (int i = 0; i < 256; ++i) {
            const char16_t c = kCharOfByte[i];
            tables->byteOf[c] = uchar(i);
            tables->encodable.set(c);
        }
        return tables;
    }();
    return *made;
}

const std::bitset<0x10000>& encodableChars()
{
    return tables().encodable;
}

} // namespace

QString decode(QByteArrayView bytes)
{
    const auto& charOf = kCharOfByte;
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    // Where char is signed, bytes from 0x80 up would index before the table without the cast.
    for (char b : bytes)
        *out++ = QChar(charOf[uchar(b)]);
    return text;
}

QByteArray encode(QStringView text)
{
    Q_ASSERT(canEncode(text));
    const auto& byteOf = tables().byteOf;
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (QChar c : text)
        *out++ = char(byteOf[c.unicode()]);
    return bytes;
}

bool canEncode(QChar c)
{
    return encodableChars().test(c.unicode());
}

bool canEncode(QStringView text)
{
    const auto& table = encodableChars();
    for (QChar c : text)
        if (!table.test(c.unicode()))
            return false;
    return true;
}

QString toEncodable(QStringView text, QChar replacement)
{
    const auto& table = encodableChars();
    QString result = text.toString();
    // Works by UTF-16 unit: an emoji stored as two surrogates becomes two replacements, and the
    // length stays the same.
    for (QChar& c : result)
        if (!table.test(c.unicode()))
            c = replacement;
    return result;
}

QString toEncodableCharacters(const QString& text, QChar replacement)
{
    if (canEncode(text))
        return text;
    // Composing turns e followed by U+0301 into one é, which has a byte, so it is kept.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    if (canEncode(composed))
        return composed;
    QString result;
    result.reserve(composed.size());
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, composed);
    qsizetype start = 0;
    // The finder returns -1 after the last boundary, which ends the loop. For a, a two-unit emoji
    // and b the ends are 1, 3 and 4, giving "a?b".
    for (qsizetype end = clusters.toNextBoundary(); end > 0; end = clusters.toNextBoundary()) {
        const QStringView cluster = QStringView(composed).sliced(start, end - start);
        if (canEncode(cluster))
            result += cluster;
        else
            result += replacement;
        start = end;
    }
    return result;
}

} // namespace codepage
