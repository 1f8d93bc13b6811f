#include "sms_cost.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_set>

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

namespace {

// The code of a whole character: one UTF-16 unit, or a surrogate pair.
char32_t codeOf(QStringView character)
{
    if (character.size() == 2 && character[0].isHighSurrogate() && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(character[0], character[1]);
    return character.isEmpty() ? 0 : character[0].unicode();
}

QString codeText(char32_t code)
{
    return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString causeName(QStringView character)
{
    const char32_t code = codeOf(character);
    switch (code) {
    case u'\t': return QStringLiteral("tabulátor");
    case 0x00A0: return QStringLiteral("nezlomiteľná medzera");
    case 0x00AD: return QStringLiteral("mäkký spojovník");
    default: break;
    }
    if (QChar::category(code) == QChar::Other_Control)
        return QStringLiteral("riadiaci znak ") + codeText(code);
    const bool visible = QChar::isPrint(code) && !(QChar::isSpace(code) && code != u' ');
    if (visible)
        return character.toString();
    return QStringLiteral("neviditeľný znak ") + codeText(code);
}

namespace {

// The causes as the line lists them: the first shown of them, then how many
// more there are. Letters read well apart by spaces; once a cause is named
// in words, commas keep the names apart.
QString causeList(const QStringList& names, qsizetype shown, qsizetype count)
{
    // A character is at most two units long; a longer name is words.
    bool worded = false;
    for (qsizetype i = 0; i < shown; ++i)
        worded = worded || names[i].size() > 2;
    QString list = names.first(shown).join(worded ? QStringLiteral(", ") : QStringLiteral(" "));
    if (count > shown)
        list += (shown > 0 ? QStringLiteral(" +") : QStringLiteral("+")) +
                QString::number(count - shown);
    return list;
}

} // namespace

std::optional<Cost> savingWithoutDiacritics(const Cost& cost, const Cost& plainCost)
{
    if (cost.encoding != Encoding::Unicode || plainCost.encoding != Encoding::Gsm7Bit ||
        plainCost.parts >= cost.parts)
        return std::nullopt;
    return plainCost;
}

QString costLine(const Cost& cost, const std::function<bool(QStringView line)>& fits,
                 const std::optional<Cost>& withoutDiacritics)
{
    QString line = QStringLiteral("SMS: %1 · %2 · ostáva %3")
                       .arg(cost.parts)
                       .arg(cost.encoding == Encoding::Unicode ? QStringLiteral("Unicode")
                                                               : QStringLiteral("GSM 7-bit"))
                       .arg(cost.left);
    // Before the causes, which give way first when the line is short.
    if (withoutDiacritics)
        line += QStringLiteral(" · bez diakritiky %1 SMS").arg(withoutDiacritics->parts);
    if (cost.encoding != Encoding::Unicode)
        return line;
    QStringList names;
    for (const QString& cause : cost.causes)
        names << causeName(cause);
    const QString head = line + QStringLiteral(" · kvôli: ");
    const qsizetype count = qMax(cost.causeCount, cost.causes.size());
    for (qsizetype shown = names.size(); shown > 0; --shown) {
        const QString candidate = head + causeList(names, shown, count);
        if (!fits || fits(candidate))
            return candidate;
    }
    return head + causeList(names, 0, count);
}

namespace {

// Plain forms of what is no letter with a diacritic, and of the letters whose
// diacritic Unicode does not decompose.
struct PlainForm {
    std::u16string_view from;
    std::u16string_view to;
};
constexpr PlainForm kPlainForms[] = {
    {u"„“”«»", u"\""},
    {u"‚‘’‹›´`", u"'"}, // the spacing accents stand for apostrophes
    {u"–—‐‑‒―", u"-"},
    {u"\u00A0", u" "},
    {u"…", u"..."},
    {u"\u00ADˇ˘˛¨¸˝˙", u""}, // the soft hyphen and the other lone accent marks
    {u"ł", u"l"},
    {u"Ł", u"L"},
    {u"đ", u"d"},
    {u"Đ", u"D"},
    {u"×", u"x"},
    {u"•", u"*"},
    {u"·", u"."},
    {u"™", u"TM"},
    {u"©", u"(c)"},
    {u"®", u"(R)"},
    {u"±", u"+/-"},
};

// Combining diacritical marks, as decomposed input carries them.
bool isCombiningMark(QChar c)
{
    return c.unicode() >= 0x0300 && c.unicode() <= 0x036F;
}

// What replaces a character: nothing for "keep it", else the replacement,
// which may be empty (the character is dropped).
std::optional<QString> plainForm(QChar c)
{
    for (const PlainForm& form : kPlainForms)
        if (form.from.find(c.unicode()) != std::u16string_view::npos)
            return QString::fromUtf16(form.to.data(), qsizetype(form.to.size()));
    if (isCombiningMark(c))
        return QString();
    if (c.isLetter() && c.decompositionTag() == QChar::Canonical) {
        const QChar base = c.decomposition().front();
        if (base.isLetter() && base.unicode() < 0x80)
            return QString(base);
    }
    return std::nullopt;
}

} // namespace

QList<memotext::Replacement> diacriticReplacements(QStringView text, qsizetype room)
{
    QList<memotext::Replacement> replacements;
    for (qsizetype i = 0; i < text.size(); ++i) {
        std::optional<QString> plain = plainForm(text[i]);
        if (!plain)
            continue;
        const qsizetype growth = plain->size() - 1;
        if (growth > room)
            continue;
        room -= growth;
        replacements.append({i, 1, std::move(*plain)});
    }
    return replacements;
}

QString withoutDiacritics(QStringView text, qsizetype room)
{
    return memotext::replaced(text, diacriticReplacements(text, room));
}

namespace {

// Where a part stands after some units: how full the current part is, and
// how many new parts were begun on the way.
struct PartState {
    int used = 0;
    qsizetype begun = 0;
};

// n single units added to a part of the given size filled to used.
PartState afterSingles(int used, qsizetype n, int partSize)
{
    if (used + n <= partSize)
        return {int(used + n), 0};
    const qsizetype over = used + n - partSize;
    const qsizetype begun = (over + partSize - 1) / partSize;
    return {int(over - (begun - 1) * partSize), begun};
}

// Units that fill parts of one size, some of them in pairs that never
// straddle two parts: two-septet characters in GSM 7-bit, surrogate pairs in
// Unicode.
struct Runs {
    // Single units before each pair, then after the last.
    std::vector<qsizetype> singles{0};
    // Where a part filled to u before the line stands after it, for every u;
    // only with pairs, and only once asked for (tabulate), else the line is
    // walked through when applied.
    std::vector<PartState> after;

    bool hasPairs() const { return singles.size() > 1; }

    PartState simulate(int used, int partSize) const
    {
        PartState state{used, 0};
        for (std::size_t i = 0; i < singles.size(); ++i) {
            const PartState run = afterSingles(state.used, singles[i], partSize);
            state = {run.used, state.begun + run.begun};
            if (i + 1 == singles.size())
                break;
            if (state.used + 2 > partSize)
                state = {2, state.begun + 1};
            else
                state.used += 2;
        }
        return state;
    }

    void tabulate(int partSize, bool wanted)
    {
        after.clear();
        if (!wanted || !hasPairs())
            return;
        after.resize(std::size_t(partSize) + 1);
        for (int used = 0; used <= partSize; ++used)
            after[std::size_t(used)] = simulate(used, partSize);
    }

    PartState apply(int used, qsizetype units, int partSize) const
    {
        if (!hasPairs())
            return afterSingles(used, units, partSize);
        return after.empty() ? simulate(used, partSize) : after[std::size_t(used)];
    }
};

// Distinct characters in order of first appearance; a set answers once
// there are more than a few.
class DistinctCodes {
public:
    void add(char32_t code)
    {
        if (codes_.size() < kFew) {
            if (std::find(codes_.begin(), codes_.end(), code) != codes_.end())
                return;
            codes_.push_back(code);
            if (codes_.size() == kFew)
                seen_.insert(codes_.begin(), codes_.end());
        } else if (seen_.insert(code).second) {
            codes_.push_back(code);
        }
    }
    std::vector<char32_t> take() { return std::move(codes_); }

private:
    static constexpr std::size_t kFew = 16;
    std::vector<char32_t> codes_;
    std::unordered_set<char32_t> seen_;
};

} // namespace

struct Tally::Line {
    // UTF-16 units, the break included.
    qsizetype characters = 0;
    qsizetype septets = 0;
    // Distinct, in order of first appearance.
    std::vector<char32_t> causes;
    Runs gsm;
    Runs unicode;
    bool hasBreak = false;

    // The break is one septet and one unit at the end, sent as LF.
    void setBreak(bool withBreak)
    {
        if (withBreak == hasBreak)
            return;
        const int sign = withBreak ? 1 : -1;
        hasBreak = withBreak;
        characters += sign;
        septets += sign;
        gsm.singles.back() += sign;
        unicode.singles.back() += sign;
        tabulate();
    }

    // A table pays once another line's edit makes the parts start
    // elsewhere, as every later line is walked again. The last line (the one
    // without a break) is walked once per cost, after any other line, so it
    // is walked through instead: typing at the end makes a new last line at
    // every key, and its table would cost more than the walks it saves.
    void tabulate()
    {
        gsm.tabulate(kGsmPart, hasBreak);
        unicode.tabulate(kUnicodePart, hasBreak);
    }

    static Line of(QStringView text, bool hasBreak)
    {
        const auto& septets = septetTable().septets;
        Line line;
        DistinctCodes causes;
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            const QChar c = text[i];
            if (c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
                line.unicode.singles.push_back(0);
                causes.add(QChar::surrogateToUcs4(c, text[i + 1]));
                ++i;
                continue;
            }
            ++line.unicode.singles.back();
            const int width = septets[c.unicode()];
            line.septets += width;
            if (width == 1)
                ++line.gsm.singles.back();
            else if (width == 2)
                line.gsm.singles.push_back(0);
            else
                causes.add(c.unicode());
        }
        line.characters = size;
        line.causes = causes.take();
        // Tabulates the line when it takes its break.
        line.setBreak(hasBreak);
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
    linesWithExtension_ += sign * (line.gsm.hasPairs() ? 1 : 0);
    linesWithPairs_ += sign * (line.unicode.hasPairs() ? 1 : 0);
    for (char32_t cause : line.causes) {
        const auto it = causeLines_.try_emplace(cause, 0).first;
        it->second += sign;
        if (it->second == 0)
            causeLines_.erase(it);
    }
}

void Tally::reset(QStringView text)
{
    lines_.clear();
    characters_ = septets_ = linesWithExtension_ = linesWithPairs_ = 0;
    causeLines_.clear();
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
    forgetStartsFrom(std::size_t(first));
    const qsizetype total = lineCount() - removed + lines.size();
    const auto made = [&](qsizetype i) { return Line::of(lines[i], first + i + 1 < total); };
    // Lines replaced one for one are overwritten where they stand: an edit
    // within a line moves none of the lines after it.
    const qsizetype overwritten = qMin(removed, lines.size());
    for (qsizetype i = 0; i < overwritten; ++i) {
        Line& line = lines_[std::size_t(first + i)];
        count(line, -1);
        line = made(i);
        count(line, 1);
    }
    const auto gone = lines_.begin() + first + overwritten;
    for (auto it = gone; it != gone + (removed - overwritten); ++it)
        count(*it, -1);
    const auto at = lines_.erase(gone, gone + (removed - overwritten));
    std::vector<Line> added;
    added.reserve(std::size_t(lines.size() - overwritten));
    for (qsizetype i = overwritten; i < lines.size(); ++i) {
        added.push_back(made(i));
        count(added.back(), 1);
    }
    lines_.insert(at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    // Every line but the last carries a break: an edit at the end moves it.
    if (first > 0)
        setBreak(first - 1, first < total);
    if (total > 0)
        setBreak(total - 1, false);
}

void Tally::setBreak(qsizetype index, bool withBreak)
{
    forgetStartsFrom(std::size_t(index) + 1);
    Line& line = lines_[std::size_t(index)];
    const qsizetype before = line.characters;
    line.setBreak(withBreak);
    characters_ += line.characters - before;
    septets_ += line.characters - before;
}

void Tally::forgetStartsFrom(std::size_t line)
{
    gsmWalk_.known = qMin(gsmWalk_.known, line);
    unicodeWalk_.known = qMin(unicodeWalk_.known, line);
}

qsizetype Tally::lineCount() const
{
    return qsizetype(lines_.size());
}

QStringList Tally::firstCauses() const
{
    // Done once every distinct cause is listed: the rest of the text can
    // name none that is not.
    const qsizetype wanted = qMin<qsizetype>(kMaxCauses, qsizetype(causeLines_.size()));
    QStringList causes;
    for (const Line& line : lines_) {
        for (char32_t code : line.causes) {
            const QString cause = QString::fromUcs4(&code, 1);
            if (!causes.contains(cause))
                causes.append(cause);
            if (causes.size() == wanted)
                return causes;
        }
    }
    return causes;
}

std::pair<int, qsizetype> Tally::walkParts(bool gsm) const
{
    Walk& walk = gsm ? gsmWalk_ : unicodeWalk_;
    const int partSize = gsm ? kGsmPart : kUnicodePart;
    const auto across = [&](PartState before, const Line& line) {
        const PartState next = gsm ? line.gsm.apply(before.used, line.septets, partSize)
                                   : line.unicode.apply(before.used, line.characters, partSize);
        return PartState{next.used, before.begun + next.begun};
    };
    PartState state{0, 1};
    walk.starts.resize(lines_.size());
    std::size_t k = walk.known;
    if (k > 0)
        state = across({walk.starts[k - 1].first, walk.starts[k - 1].second}, lines_[k - 1]);
    for (; k < lines_.size(); ++k) {
        walk.starts[k] = {state.used, state.begun};
        state = across(state, lines_[k]);
    }
    walk.known = lines_.size();
    return {state.used, state.begun};
}

std::pair<int, qsizetype> Tally::lastPart(bool gsm) const
{
    if ((gsm ? linesWithExtension_ : linesWithPairs_) > 0)
        return walkParts(gsm);
    // No pair anywhere: the units fill the parts one by one.
    const PartState state =
        afterSingles(0, gsm ? septets_ : characters_, gsm ? kGsmPart : kUnicodePart);
    return {state.used, state.begun + 1};
}

Cost Tally::gsmCost() const
{
    Cost cost;
    if (septets_ <= kGsmSingle) {
        cost.parts = septets_ > 0 ? 1 : 0;
        cost.left = int(kGsmSingle - septets_);
        return cost;
    }
    const auto [used, begun] = lastPart(true);
    cost.parts = int(begun);
    cost.left = kGsmPart - used;
    return cost;
}

Cost Tally::unicodeCost() const
{
    Cost cost;
    cost.encoding = Encoding::Unicode;
    cost.causes = firstCauses();
    cost.causeCount = qsizetype(causeLines_.size());
    if (characters_ <= kUnicodeSingle) {
        cost.parts = 1;
        cost.left = int(kUnicodeSingle - characters_);
        return cost;
    }
    const auto [used, begun] = lastPart(false);
    cost.parts = int(begun);
    cost.left = kUnicodePart - used;
    return cost;
}

Cost Tally::cost() const
{
    return causeLines_.empty() ? gsmCost() : unicodeCost();
}

} // namespace sms
