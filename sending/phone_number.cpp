#include "phone_number.h"

#include <QRegularExpression>

namespace phonenumber {

namespace {

// "+421 (0)905…" or "00421(0) 905…": the prefix up to the country code, and
// the trunk prefix after it.
QString withoutTrunkPrefix(const QString& trimmed)
{
    static const QRegularExpression trunk(QStringLiteral(R"(^((?:\+|00) *\d{1,3}) *\( *0 *\))"));
    const QRegularExpressionMatch match = trunk.match(trimmed);
    if (!match.hasMatch())
        return trimmed;
    return match.captured(1) + u' ' + trimmed.mid(match.capturedEnd());
}

} // namespace

Checked checked(QStringView typed)
{
    const QStringView trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return {QString(), Problem::Empty};
    // A no-break or thin space, pasted from a web page, is a space.
    QString spaced = trimmed.toString();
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
    const qsizetype prefix = digits.startsWith(u'+') ? 1 : digits.startsWith(u"00") ? 2 : 0;
    const qsizetype digitCount = digits.size() - (digits.startsWith(u'+') ? 1 : 0);
    if (digitCount < 3)
        return {QString(), Problem::Characters};
    if (digits.size() - prefix > kMaxDigits)
        return {QString(), Problem::TooManyDigits};
    return {digits, Problem::None};
}

} // namespace phonenumber
