#include "address_book_format.h"

#include "toolkit/codepage.h"

#include <cstring>

namespace addressbook {

namespace {

constexpr char kEndOfFile = 26;

} // namespace

QStringList splitLines(QByteArrayView bytes, bool complete) {
    const void* end =
        bytes.isEmpty() ? nullptr : std::memchr(bytes.data(), kEndOfFile, size_t(bytes.size()));
    if (end)
        bytes = bytes.first(static_cast<const char*>(end) - bytes.data());
    // Every byte decodes to one character, so CR and LF keep their places.
    const QString text = codepage::decode(bytes);
    const QStringView view(text);
    QStringList lines;
    qsizetype start = 0;
    for (;;) {
        const qsizetype cr = view.indexOf(u'\r', start);
        if (cr < 0)
            break;
        lines.append(view.sliced(start, cr - start).toString());
        start = cr + 1;
        if (start < view.size() && view[start] == u'\n')
            ++start;
    }
    if (start < view.size() && complete)
        lines.append(view.sliced(start).toString());
    return lines;
}

QList<Entry> pairLines(const QStringList& lines) {
    QList<Entry> entries;
    entries.reserve((lines.size() + 1) / 2);
    for (qsizetype i = 0; i < lines.size(); i += 2)
        entries.append({lines[i], i + 1 < lines.size() ? lines[i + 1] : QString()});
    return entries;
}

QList<Entry> parse(QByteArrayView bytes, bool complete) {
    return pairLines(splitLines(bytes, complete));
}

QByteArray format(const QList<Entry>& entries) {
    const QLatin1String lineEnd("\r\n");
    qsizetype size = 0;
    for (const Entry& entry : entries)
        size += entry.name.size() + entry.number.size() + 2 * lineEnd.size();
    QString text;
    text.reserve(size);
    for (const Entry& entry : entries) {
        text += entry.name;
        text += lineEnd;
        text += entry.number;
        text += lineEnd;
    }
    // The encoder would write byte 26, the end mark, for a character the code
    // page cannot hold.
    if (!codepage::canEncode(text))
        text = codepage::toEncodable(text);
    return codepage::encode(text);
}

} // namespace addressbook
