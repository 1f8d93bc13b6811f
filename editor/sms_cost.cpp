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

} // namespace

int gsmSeptets(QChar c)
{
    return septetTable().septets[c.unicode()];
}

Cost costOf(QStringView text)
{
    Tally tally;
    tally.reset(text);
    return tally.cost();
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

// Plain forms of what is no letter with a diacritic, and of the letters whose
// diacritic Unicode does not decompose.
struct PlainForm {
    std::u16string_view from;
    std::u16string_view to;
};
constexpr PlainForm kPlainForms[] = {
    {u"„“”«»", u"\""}, {u"‚‘’‹›", u"'"},
    {u"–—‐‑‒―", u"-"}, {u"\u00A0", u" "},
    {u"…", u"..."},    {u"\u00ADˇ˘˛´¨¸˝˙", u""}, // the soft hyphen and the lone accent marks
    {u"ł", u"l"},      {u"Ł", u"L"},
    {u"đ", u"d"},      {u"Đ", u"D"},
};

// What replaces a character: nothing for "keep it", else the replacement,
// which may be empty (the character is dropped).
std::optional<QString> plainForm(QChar c)
{
    for (const PlainForm& form : kPlainForms)
        if (form.from.find(c.unicode()) != std::u16string_view::npos)
            return QString::fromUtf16(form.to.data(), qsizetype(form.to.size()));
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

namespace {

// Where a part stands after some septets: how full the current part is, and
// how many new parts were begun on the way.
struct PartState {
    int used = 0;
    qsizetype begun = 0;
};

// n one-septet characters added to a part filled to used.
PartState afterPlain(int used, qsizetype n)
{
    if (used + n <= kGsmPart)
        return {int(used + n), 0};
    const qsizetype over = used + n - kGsmPart;
    const qsizetype begun = (over + kGsmPart - 1) / kGsmPart;
    return {int(over - (begun - 1) * kGsmPart), begun};
}

} // namespace

struct Tally::Line {
    qsizetype characters = 0;
    qsizetype septets = 0;
    QList<QChar> causes; // at most kMaxCauses, distinct, in order
    // One-septet characters before each two-septet one, then after the last.
    std::vector<qsizetype> plainRuns;
    // Where a part filled to u before the line stands after it, for every u;
    // only for lines with two-septet characters.
    std::vector<PartState> after;

    bool hasBreak = false;

    bool hasExtension() const { return plainRuns.size() > 1; }

    void tabulate()
    {
        after.clear();
        if (!hasExtension())
            return;
        after.resize(kGsmPart + 1);
        for (int used = 0; used <= kGsmPart; ++used)
            after[std::size_t(used)] = simulate(used);
    }

    // The break is one septet at the end, sent as LF.
    void setBreak(bool withBreak)
    {
        if (withBreak == hasBreak)
            return;
        const int sign = withBreak ? 1 : -1;
        hasBreak = withBreak;
        characters += sign;
        septets += sign;
        plainRuns.back() += sign;
        tabulate();
    }

    PartState simulate(int used) const
    {
        PartState state{used, 0};
        for (std::size_t i = 0; i < plainRuns.size(); ++i) {
            const PartState run = afterPlain(state.used, plainRuns[i]);
            state = {run.used, state.begun + run.begun};
            if (i + 1 == plainRuns.size())
                break;
            if (state.used + 2 > kGsmPart)
                state = {2, state.begun + 1};
            else
                state.used += 2;
        }
        return state;
    }

    PartState apply(int used) const
    {
        return hasExtension() ? after[std::size_t(used)] : afterPlain(used, septets);
    }

    static Line of(QStringView text, bool hasBreak)
    {
        const auto& septets = septetTable().septets;
        Line line;
        line.plainRuns.push_back(0);
        for (QChar c : text) {
            const int width = septets[c.unicode()];
            line.septets += width;
            if (width == 1)
                ++line.plainRuns.back();
            else if (width == 2)
                line.plainRuns.push_back(0);
            else if (line.causes.size() < kMaxCauses && !line.causes.contains(c))
                line.causes.append(c);
        }
        line.characters = text.size();
        line.setBreak(hasBreak);
        if (!hasBreak)
            line.tabulate();
        return line;
    }
};

Tally::Tally()
{
    reset({});
}

Tally::~Tally() = default;

void Tally::count(const Line& line, int sign)
{
    characters_ += sign * line.characters;
    septets_ += sign * line.septets;
    linesWithCauses_ += sign * (line.causes.isEmpty() ? 0 : 1);
    linesWithExtension_ += sign * (line.hasExtension() ? 1 : 0);
}

void Tally::reset(QStringView text)
{
    lines_.clear();
    characters_ = septets_ = linesWithCauses_ = linesWithExtension_ = 0;
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (isCrLf(text, i)) {
            lines.append(text.sliced(start, i - start));
            start = i + 2;
            ++i;
        }
    }
    lines.append(text.sliced(start));
    replaceLines(0, 0, lines);
}

void Tally::replaceLines(qsizetype first, qsizetype removed, const QList<QStringView>& lines)
{
    knownStarts_ = qMin(knownStarts_, std::size_t(first));
    const auto begin = lines_.begin() + first;
    for (auto it = begin; it != begin + removed; ++it)
        count(*it, -1);
    const auto at = lines_.erase(begin, begin + removed);
    const qsizetype total = qsizetype(lines_.size()) + lines.size();
    std::vector<Line> made;
    made.reserve(std::size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool last = first + i + 1 == total;
        made.push_back(Line::of(lines[i], !last));
        count(made.back(), 1);
    }
    lines_.insert(at, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    // Every line but the last carries a break: an edit at the end moves it.
    if (first > 0)
        setBreak(first - 1, first < total);
    if (total > 0)
        setBreak(total - 1, false);
}

void Tally::setBreak(qsizetype index, bool withBreak)
{
    knownStarts_ = qMin(knownStarts_, std::size_t(index) + 1);
    Line& line = lines_[std::size_t(index)];
    count(line, -1);
    line.setBreak(withBreak);
    count(line, 1);
}

qsizetype Tally::lineCount() const
{
    return qsizetype(lines_.size());
}

QList<QChar> Tally::firstCauses() const
{
    QList<QChar> causes;
    for (const Line& line : lines_) {
        for (QChar c : line.causes) {
            if (!causes.contains(c))
                causes.append(c);
            if (causes.size() == kMaxCauses)
                return causes;
        }
    }
    return causes;
}

Cost Tally::gsmCost() const
{
    Cost cost;
    if (septets_ <= kGsmSingle) {
        cost.parts = septets_ > 0 ? 1 : 0;
        cost.left = int(kGsmSingle - septets_);
        return cost;
    }
    PartState state{0, 1};
    if (linesWithExtension_ == 0) {
        state = afterPlain(0, septets_);
        ++state.begun;
    } else {
        const auto across = [](PartState before, const Line& line) {
            const PartState next = line.apply(before.used);
            return PartState{next.used, before.begun + next.begun};
        };
        starts_.resize(lines_.size());
        std::size_t k = knownStarts_;
        if (k > 0)
            state = across({starts_[k - 1].first, starts_[k - 1].second}, lines_[k - 1]);
        for (; k < lines_.size(); ++k) {
            starts_[k] = {state.used, state.begun};
            state = across(state, lines_[k]);
        }
        knownStarts_ = lines_.size();
    }
    cost.parts = int(state.begun);
    cost.left = kGsmPart - state.used;
    return cost;
}

Cost Tally::cost() const
{
    if (linesWithCauses_ == 0)
        return gsmCost();
    Cost cost;
    cost.encoding = Encoding::Unicode;
    cost.causes = firstCauses();
    if (characters_ <= kUnicodeSingle) {
        cost.parts = 1;
        cost.left = int(kUnicodeSingle - characters_);
    } else {
        cost.parts = int((characters_ + kUnicodePart - 1) / kUnicodePart);
        cost.left = int(qsizetype(cost.parts) * kUnicodePart - characters_);
    }
    return cost;
}

} // namespace sms
