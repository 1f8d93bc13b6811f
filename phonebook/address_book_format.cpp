#include "address_book_format.h"

#include "toolkit/codepage.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace addressbook {

namespace {

constexpr char kEndOfFile = 26;
constexpr char kReplacement = '?';

// The code page's character for each byte and byte for each character, taken
// from the converter once. Lines are read and written through them one at a
// time, so a long address book never passes through one big text first.
struct CodeTables {
    std::array<char16_t, 256> charOf{};
    // -1 for a character the code page cannot hold.
    std::array<std::int16_t, 0x10000> byteOf{};
};

const CodeTables& codeTables()
{
    static const CodeTables tables = [] {
        CodeTables made;
        made.byteOf.fill(-1);
        QByteArray all(256, Qt::Uninitialized);
        for (int byte = 0; byte < 256; ++byte)
            all[byte] = char(byte);
        const QString chars = codepage::decode(all);
        Q_ASSERT(chars.size() == 256);
        for (int byte = 0; byte < 256; ++byte) {
            made.charOf[byte] = chars[byte].unicode();
            made.byteOf[chars[byte].unicode()] = std::int16_t(byte);
        }
        return made;
    }();
    return tables;
}

QString decodeLine(const CodeTables& tables, const char* bytes, qsizetype size)
{
    QString line(size, Qt::Uninitialized);
    QChar* out = line.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QChar(tables.charOf[uchar(bytes[i])]);
    return line;
}

// Writes the text's bytes at out and returns the place after them. The
// encoder would write byte 26, the end mark, for a character the code page
// cannot hold; it is replaced here instead.
char* encodeText(const CodeTables& tables, const QString& text, char* out)
{
    for (QChar c : text) {
        const std::int16_t byte = tables.byteOf[c.unicode()];
        *out++ = byte < 0 ? kReplacement : char(byte);
    }
    return out;
}

} // namespace

QStringList splitLines(QByteArrayView bytes, bool complete)
{
    const char* data = bytes.data();
    qsizetype size = bytes.size();
    if (const void* end = size ? std::memchr(data, kEndOfFile, size_t(size)) : nullptr)
        size = static_cast<const char*>(end) - data;
    const CodeTables& tables = codeTables();
    QStringList lines;
    qsizetype start = 0;
    while (start < size) {
        const void* found = std::memchr(data + start, '\r', size_t(size - start));
        if (!found)
            break;
        const qsizetype cr = static_cast<const char*>(found) - data;
        lines.append(decodeLine(tables, data + start, cr - start));
        start = cr + 1;
        if (start < size && data[start] == '\n')
            ++start;
    }
    if (start < size && complete)
        lines.append(decodeLine(tables, data + start, size - start));
    return lines;
}

QList<Entry> pairLines(const QStringList& lines)
{
    QList<Entry> entries;
    entries.reserve((lines.size() + 1) / 2);
    for (qsizetype i = 0; i < lines.size(); i += 2)
        entries.append({lines[i], i + 1 < lines.size() ? lines[i + 1] : QString()});
    return entries;
}

QList<Entry> parse(QByteArrayView bytes, bool complete)
{
    return pairLines(splitLines(bytes, complete));
}

QByteArray format(const QList<Entry>& entries)
{
    qsizetype size = 0;
    for (const Entry& entry : entries)
        size += entry.name.size() + entry.number.size() + 4;
    QByteArray bytes(size, Qt::Uninitialized);
    const CodeTables& tables = codeTables();
    char* out = bytes.data();
    for (const Entry& entry : entries) {
        out = encodeText(tables, entry.name, out);
        *out++ = '\r';
        *out++ = '\n';
        out = encodeText(tables, entry.number, out);
        *out++ = '\r';
        *out++ = '\n';
    }
    return bytes;
}

} // namespace addressbook
