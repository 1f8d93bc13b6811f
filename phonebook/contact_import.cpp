#include "contact_import.h"

#include "sending/phone_number.h"
#include "toolkit/codepage.h"

#include <QRegularExpression>

#include <algorithm>

namespace contactimport {

namespace {

constexpr qsizetype kKeyDigits = 9;

bool isLineBreakOrControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029;
}

// One line the address book file can hold: every line break (CR LF counted
// once) and control character, byte 26 among them, becomes a space.
QString flattened(const QString& value)
{
    if (std::none_of(value.begin(), value.end(), isLineBreakOrControl))
        return value;
    QString line;
    line.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (!isLineBreakOrControl(value[i])) {
            line.append(value[i]);
            continue;
        }
        if (value[i] == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n')
            ++i;
        line.append(u' ');
    }
    return line;
}

bool losesCharacters(const QString& text)
{
    return !codepage::canEncode(text) &&
           !codepage::canEncode(text.normalized(QString::NormalizationForm_C));
}

enum class Kind { None, Mobile, Home, Work, Fax };

// A fax line is a fax whatever else it is called; a mobile is named before
// home or work.
Kind kindOf(const QStringList& types)
{
    for (const auto& [type, kind] :
         {std::pair{u"fax", Kind::Fax}, std::pair{u"cell", Kind::Mobile},
          std::pair{u"home", Kind::Home}, std::pair{u"work", Kind::Work}})
        if (types.contains(QStringView(type)))
            return kind;
    return Kind::None;
}

QString kindWord(Kind kind)
{
    switch (kind) {
    case Kind::Mobile:
        return QStringLiteral("mobil");
    case Kind::Home:
        return QStringLiteral("domov");
    case Kind::Work:
        return QStringLiteral("práca");
    case Kind::Fax:
        return QStringLiteral("fax");
    case Kind::None:
        break;
    }
    return QString();
}

// What follows each number's name in a card of several numbers: its kind, a
// second number of the same kind counted on ("(mobil 2)"), or its place in
// the card when it has no kind ("(3)"), so no two rows of a card share a name.
QStringList kindSuffixes(const QList<vcard::Phone>& phones)
{
    QStringList suffixes;
    if (phones.size() < 2) {
        // A lone fax is named too: the send dialog leaves it out by its name.
        const bool fax = !phones.isEmpty() && kindOf(phones.constFirst().types) == Kind::Fax;
        suffixes.append(fax ? QStringLiteral(" (%1)").arg(kindWord(Kind::Fax)) : QString());
        return suffixes;
    }
    QList<int> seenOfKind(int(Kind::Fax) + 1, 0);
    for (qsizetype place = 0; place < phones.size(); ++place) {
        const Kind kind = kindOf(phones[place].types);
        if (kind == Kind::None) {
            suffixes.append(QStringLiteral(" (%1)").arg(place + 1));
            continue;
        }
        const int count = ++seenOfKind[int(kind)];
        suffixes.append(count == 1 ? QStringLiteral(" (%1)").arg(kindWord(kind))
                                   : QStringLiteral(" (%1 %2)").arg(kindWord(kind)).arg(count));
    }
    return suffixes;
}

} // namespace

namespace {

// The rule for numbers the numbering plan does not read: the last 9 digits,
// or all of them when there are fewer.
QString digitsKey(const QString& number)
{
    QString digits;
    for (QChar c : number)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    // A number without digits is only ever the same as the same text; a key
    // of digits never equals a text without any.
    if (digits.isEmpty())
        return number;
    return digits.size() > kKeyDigits ? digits.right(kKeyDigits) : digits;
}

bool sameCountry(const QString& first, const QString& second)
{
    return first.isEmpty() || second.isEmpty() || first == second;
}

bool sameByDigits(const QString& first, const QString& second)
{
    return digitsKey(first) == digitsKey(second) &&
           sameCountry(countryCode(first), countryCode(second));
}

bool holdsByDigits(const QHash<QString, QStringList>& countriesByKey, const QString& number)
{
    const auto found = countriesByKey.constFind(digitsKey(number));
    if (found == countriesByKey.cend())
        return false;
    const QString country = countryCode(number);
    return std::any_of(found->cbegin(), found->cend(),
                       [&](const QString& held) { return sameCountry(held, country); });
}

} // namespace

QString numberKey(const QString& number)
{
    const QString planKey = phonenumber::planKey(number);
    return planKey.isEmpty() ? digitsKey(number) : planKey;
}

QString countryCode(const QString& number)
{
    QString written = number.trimmed();
    written.remove(u' ');
    // A "(0)" after the country code is the trunk prefix used at home only.
    written.remove(QStringLiteral("(0)"));
    qsizetype from = -1;
    if (written.startsWith(u'+'))
        from = 1;
    else if (written.startsWith(QStringLiteral("00")))
        from = 2;
    if (from < 0)
        return {};
    QString digits;
    for (qsizetype i = from; i < written.size(); ++i)
        if (written[i] >= u'0' && written[i] <= u'9')
            digits.append(written[i]);
    return digits.size() > kKeyDigits ? digits.left(digits.size() - kKeyDigits) : QString();
}

bool sameNumber(const QString& first, const QString& second)
{
    const QString firstKey = phonenumber::planKey(first);
    const QString secondKey = phonenumber::planKey(second);
    if (!firstKey.isEmpty() && !secondKey.isEmpty())
        return firstKey == secondKey;
    return sameByDigits(first, second);
}

bool NumberSet::contains(const QString& number) const
{
    const QString planKey = phonenumber::planKey(number);
    if (planKey.isEmpty())
        return holdsByDigits(allByDigits_, number);
    return planKeys_.contains(planKey) || holdsByDigits(unreadByDigits_, number);
}

bool NumberSet::insert(const QString& number)
{
    if (contains(number))
        return false;
    const QString planKey = phonenumber::planKey(number);
    const QString key = digitsKey(number);
    allByDigits_[key].append(countryCode(number));
    if (planKey.isEmpty())
        unreadByDigits_[key].append(countryCode(number));
    else
        planKeys_.insert(planKey);
    return true;
}

void NumberSet::clear()
{
    planKeys_.clear();
    allByDigits_.clear();
    unreadByDigits_.clear();
}

bool isFaxName(QStringView name)
{
    static const QRegularExpression fax(QStringLiteral("\\(fax(?: \\d+)?\\)$"));
    return fax.match(name.trimmed()).hasMatch();
}

ContactImport::ContactImport(const QList<addressbook::Entry>& existing)
{
    for (const addressbook::Entry& entry : existing)
        numbersSeen_.insert(entry.number);
}

void ContactImport::add(const vcard::Contents& contents)
{
    summary_.withoutNumber += contents.cardsWithoutNumber;
    if (!contents.complete)
        ++summary_.incompleteFiles;
    for (const vcard::Card& card : contents.cards) {
        const QString flatName = flattened(card.name);
        const QString name = codepage::toEncodableCharacters(flatName);
        const QStringList suffixes = kindSuffixes(card.phones);
        bool added = false;
        for (qsizetype i = 0; i < card.phones.size(); ++i) {
            const QString number =
                codepage::toEncodableCharacters(flattened(card.phones[i].number));
            if (!numbersSeen_.insert(number))
                continue;
            rows_.append({name + suffixes.value(i), number});
            added = true;
        }
        if (!added) {
            ++summary_.alreadyThere;
            continue;
        }
        ++summary_.added;
        if (losesCharacters(flatName))
            ++summary_.namesChanged;
    }
}

} // namespace contactimport
