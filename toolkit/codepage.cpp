#include "codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <bitset>
#include <memory>

namespace codepage {
namespace {

constexpr auto kName = "windows-1250";

// The code page's 256 characters, taken from the converter once.
const std::bitset<0x10000>& encodableChars()
{
    static const auto table = [] {
        auto bits = std::make_unique<std::bitset<0x10000>>();
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QStringDecoder decoder(kName);
        const QString chars = decoder.decode(all);
        Q_ASSERT(chars.size() == 256 && !decoder.hasError());
        for (QChar c : chars)
            bits->set(c.unicode());
        return bits;
    }();
    return *table;
}

} // namespace

QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder(kName);
    return decoder.decode(bytes);
}

QByteArray encode(QStringView text)
{
    Q_ASSERT(canEncode(text));
    QStringEncoder encoder(kName);
    return encoder.encode(text);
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
    for (QChar& c : result)
        if (!table.test(c.unicode()))
            c = replacement;
    return result;
}

} // namespace codepage
