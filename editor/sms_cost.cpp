#include "sms_cost.h"

#include <array>
#include <optional>
#include <string_view>

namespace sms {
namespace {

// The GSM 7-bit default alphabet and its extension table (3GPP TS 23.038),
// as far as the BMP goes; the escape code itself is no character of a text.
constexpr char16_t kDefaultAlphabet[] =
    u"@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?"
    u"¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà";
constexpr char16_t kExtensionTable[] = u"\f^{}\\[~]|€";

struct SeptetTable {
    std::array<quint8, 0x10000> septets{};
    SeptetTable()
    {
        for (char16_t c : std::u16string_view(kDefaultAlphabet))
            septets[c] = 1;
        for (char16_t c : std::u16string_view(kExtensionTable))
            septets[c] = 2;
    }
};

const SeptetTable& septetTable()
{
    static const SeptetTable table;
    return table;
}

bool isCrLf(QStringView text, qsizetype i)
{
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
}

// Parts and room left for a text of the given message widths, packed greedily
// into parts; a character never straddles two parts.
struct Packing {
    int parts = 0;
    int used = 0;
    void add(int width, int partSize)
    {
        if (parts == 0 || used + width > partSize) {
            ++parts;
            used = 0;
        }
        used += width;
    }
};

} // namespace

int gsmSeptets(QChar c)
{
    return septetTable().septets[c.unicode()];
}

Cost costOf(QStringView text)
{
    const auto& septets = septetTable().septets;
    Cost cost;
    qsizetype characters = 0;
    qsizetype totalSeptets = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isCrLf(text, i))
            ++i; // one break, sent as LF
        const QChar c = text[i];
        const int width = septets[c.unicode()];
        ++characters;
        totalSeptets += width;
        if (width == 0 && cost.causes.size() < kMaxCauses && !cost.causes.contains(c))
            cost.causes.append(c);
    }
    if (cost.causes.isEmpty()) {
        if (totalSeptets <= kGsmSingle) {
            cost.parts = totalSeptets > 0 ? 1 : 0;
            cost.left = int(kGsmSingle - totalSeptets);
            return cost;
        }
        Packing packing;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (isCrLf(text, i))
                ++i;
            packing.add(septets[text[i].unicode()], kGsmPart);
        }
        cost.parts = packing.parts;
        cost.left = kGsmPart - packing.used;
        return cost;
    }
    cost.encoding = Encoding::Unicode;
    if (characters <= kUnicodeSingle) {
        cost.parts = 1;
        cost.left = int(kUnicodeSingle - characters);
    } else {
        cost.parts = int((characters + kUnicodePart - 1) / kUnicodePart);
        cost.left = int(qsizetype(cost.parts) * kUnicodePart - characters);
    }
    return cost;
}

QString causeName(QChar c)
{
    const bool visible = c.isPrint() && !(c.isSpace() && c != u' ');
    if (visible)
        return QString(c);
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

QString costLine(const Cost& cost)
{
    QString line = QStringLiteral("SMS: %1 · %2 · ostáva %3")
                       .arg(cost.parts)
                       .arg(cost.encoding == Encoding::Unicode ? QStringLiteral("Unicode")
                                                               : QStringLiteral("GSM 7-bit"))
                       .arg(cost.left);
    if (cost.encoding == Encoding::Unicode) {
        QStringList names;
        for (QChar c : cost.causes)
            names << causeName(c);
        line += QStringLiteral(" · kvôli: ") + names.join(u' ');
    }
    return line;
}

namespace {

// Letters whose diacritic Unicode does not decompose.
QChar undecomposedBase(QChar c)
{
    switch (c.unicode()) {
    case u'ł': return u'l';
    case u'Ł': return u'L';
    case u'đ': return u'd';
    case u'Đ': return u'D';
    default: return {};
    }
}

// What replaces a character: null for "keep it", else the replacement, which
// may be empty (the character is dropped).
std::optional<QString> plainForm(QChar c)
{
    switch (c.unicode()) {
    case u'„': case u'“': case u'”': case u'«': case u'»':
        return QStringLiteral("\"");
    case u'‚': case u'‘': case u'’': case u'‹': case u'›':
        return QStringLiteral("'");
    case u'–': case u'—': case u'‐': case u'‑': case u'‒': case u'―':
        return QStringLiteral("-");
    case u'\u00A0':
        return QStringLiteral(" ");
    case u'…':
        return QStringLiteral("...");
    case u'\u00AD': // soft hyphen
    case u'ˇ': case u'˘': case u'˛': case u'´': case u'¨': case u'¸': case u'˝': case u'˙':
        return QString();
    default:
        break;
    }
    if (const QChar base = undecomposedBase(c); !base.isNull())
        return QString(base);
    if (c.isLetter() && c.decompositionTag() == QChar::Canonical) {
        const QChar base = c.decomposition().front();
        if (base.isLetter() && base.unicode() < 0x80)
            return QString(base);
    }
    return std::nullopt;
}

} // namespace

QString withoutDiacritics(QStringView text, qsizetype room)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        const std::optional<QString> plain = plainForm(c);
        const qsizetype growth = plain ? plain->size() - 1 : 0;
        if (!plain || growth > room) {
            result += c;
            continue;
        }
        result += *plain;
        room -= growth;
    }
    return result;
}

} // namespace sms
