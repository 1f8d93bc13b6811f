/*
 * Turns typed text into a number to send to, in two stages. The characters are checked first,
 * without a lock, which yields bare digits with an optional leading plus; only text that passes
 * reaches the numbering plan, which gives the E.164 form, a problem or a doubt. One Reader, shared
 * by all callers and guarded by its mutex, holds the module's function, the region and the results
 * so far. Those results depend on the region, so changing it empties them.
 */
#include "phone_number.h"

#include "sending/numbering_plan_module.h"
#include "toolkit/private_module.h"

#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>

#include <cstdio>

namespace phonenumber {

namespace {

// "+421 (0)905…" or "00421(0) 905…": the prefix up to the country code, and
// the trunk prefix after it.
QString withoutTrunkPrefix(const QString& trimmed)
{
    // The plus or 00 is required, so a home number such as "(0)905" is left alone; "+421 (0)905"
    // becomes "+421 905".
    static const QRegularExpression trunk(QStringLiteral(R"(^((?:\+|00) *\d{1,3}) *\( *0 *\))"));
    const QRegularExpressionMatch match = trunk.match(trimmed);
    if (!match.hasMatch())
        return trimmed;
    return match.captured(1) + u' ' + trimmed.mid(match.capturedEnd());
}

// The digits with their leading "+" ("00" read as one), when the text holds
// only what a field of one number may.
Checked checkedCharacters(QStringView typed)
{
    const QStringView trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return {QString(), Problem::Empty};
    // A no-break or thin space, pasted from a web page, is a space.
    QString spaced = trimmed.toString();
    // Done before the trunk prefix is looked for, as that pattern and the loop below know only the
    // plain space.
    for (QChar& c : spaced)
        if (c.category() == QChar::Separator_Space)
            c = u' ';
    const QString text = withoutTrunkPrefix(spaced);
    QString digits;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c == u'+' && i == 0)
            digits += c;
        else if (!QStringView(u" -/()").contains(c))
            return {QString(), Problem::Characters};
    }
    // Separators are gone by now, so "00 421 905" becomes "+421905" here. It comes before the
    // count, which leaves the prefix out.
    if (digits.startsWith(QStringLiteral("00")))
        digits.replace(0, 2, u'+');
    const qsizetype digitCount = digits.size() - (digits.startsWith(u'+') ? 1 : 0);
    if (digitCount < 3)
        return {QString(), Problem::Characters};
    if (digitCount > kMaxDigits)
        return {QString(), Problem::TooManyDigits};
    return {digits, Problem::None};
}

Problem problemOf(numberingplan::Verdict verdict)
{
    using numberingplan::Verdict;
    switch (verdict) {
    case Verdict::Possible:
        return Problem::None;
    case Verdict::TooShort:
        return Problem::TooShort;
    case Verdict::TooLong:
        return Problem::TooLong;
    case Verdict::InvalidLength:
        return Problem::InvalidLength;
    case Verdict::InvalidCountryCode:
        return Problem::InvalidCountryCode;
    case Verdict::NotANumber:
        break;
    }
    return Problem::NotANumber;
}

Doubt doubtOf(numberingplan::Kind kind)
{
    using numberingplan::Kind;
    switch (kind) {
    case Kind::Other:
        return Doubt::None;
    case Kind::NotValid:
        return Doubt::NotValid;
    case Kind::FixedLine:
        return Doubt::FixedLine;
    case Kind::TollFree:
        return Doubt::TollFree;
    case Kind::PremiumRate:
        return Doubt::PremiumRate;
    case Kind::SharedCost:
        return Doubt::SharedCost;
    case Kind::Voip:
        break;
    }
    return Doubt::Voip;
}

numberingplan::ReadFunction loadedModule()
{
    const auto read = reinterpret_cast<numberingplan::ReadFunction>(
        moduleFunction(QStringLiteral("libzelvik_numbers.so"), numberingplan::kVersionSymbol,
                       numberingplan::kInterfaceVersion, numberingplan::kReadSymbol));
    if (!read)
        std::fputs("zelvik: numbers are checked by their characters only\n", stderr);
    return read;
}

// What every read shares: the module, the region, what was read before.
struct Reader {
    QMutex mutex;
    // Set even when loading fails, so the attempt and its message on stderr come once per process.
    bool moduleTried = false;
    numberingplan::ReadFunction read = nullptr;
    QByteArray region = kDefaultRegion;
    // A send dialog compares each number with many; reading one takes some
    // microseconds, finding it again a hash.
    QHash<QString, Checked> known;
};

Reader& reader()
{
    static Reader shared;
    return shared;
}

// At this many entries the whole table is emptied rather than the oldest dropped; a lost entry
// only costs another read.
constexpr qsizetype kKnownNumbers = 16384;

} // namespace

Checked checked(QStringView typed)
{
    Checked characters = checkedCharacters(typed);
    if (characters.problem != Problem::None)
        return characters;
    Reader& shared = reader();
    QMutexLocker lock(&shared.mutex);
    if (!shared.moduleTried) {
        shared.moduleTried = true;
        shared.read = loadedModule();
    }
    // Without the module the stripped digits are the answer, with byPlan false, so planKey() gives
    // nothing for them.
    if (!shared.read)
        return characters;
    // The key is the stripped digits, so "0905 123 456" and "0905/123456" share one entry.
    if (const auto found = shared.known.constFind(characters.number); found != shared.known.cend())
        return *found;
    numberingplan::Reading reading;
    shared.read(characters.number.toUtf8().constData(), shared.region.constData(), &reading);
    Checked read;
    read.problem = problemOf(reading.verdict);
    read.byPlan = read.problem == Problem::None;
    if (read.byPlan) {
        read.number = QString::fromLatin1(reading.e164);
        read.doubt = doubtOf(reading.kind);
    }
    if (shared.known.size() >= kKnownNumbers)
        shared.known.clear();
    shared.known.insert(characters.number, read);
    return read;
}

// With region SK, "0905 123 456" and "+421 905 123 456" both give "+421905123456". Empty means no
// key, so two empty results do not make two numbers equal.
QString planKey(QStringView typed)
{
    const Checked read = checked(typed);
    return read.byPlan ? read.number : QString();
}

bool isRegion(QStringView code)
{
    // The size test comes first because front() and back() need a character; isLetter() alone
    // would also accept letters outside ASCII.
    if (code.size() != 2 || !code.front().isLetter() || !code.back().isLetter() ||
        code.front().unicode() > 127 || code.back().unicode() > 127)
        return false;
    return QLocale::codeToTerritory(code) != QLocale::AnyTerritory;
}

void setRegion(QStringView code)
{
    Reader& shared = reader();
    QMutexLocker lock(&shared.mutex);
    const QByteArray region = code.toLatin1().toUpper();
    if (region == shared.region)
        return;
    shared.region = region;
    // Keys carry no region: "0905123456" read under the old one would otherwise still be answered
    // with that country's code.
    shared.known.clear();
}

QString region()
{
    Reader& shared = reader();
    QMutexLocker lock(&shared.mutex);
    return QString::fromLatin1(shared.region);
}

} // namespace phonenumber
