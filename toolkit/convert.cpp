/*
 * Reads the sign and digits into 64 bits and checks the int range at the end.
 */
#include "convert.h"

#include "error.h"

#include <limits>

int toInteger(const QString& text)
{
    const bool negative = text.startsWith(u'-');
    const QStringView digits =
        negative || text.startsWith(u'+') ? QStringView(text).mid(1) : QStringView(text);
    bool valid = !digits.isEmpty();
    qint64 value = 0;
    for (QChar c : digits) {
        // The limit is one above the int maximum, so that the digits of -2147483648 pass; stopping
        // beyond it keeps value far from overflowing qint64.
        if (c < u'0' || c > u'9' || value > std::numeric_limits<int>::max() + qint64(1)) {
            valid = false;
            break;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    if (negative)
        value = -value;
    if (!valid || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        throw Error(u'\'' + text + QStringLiteral("' is not a valid integer value"));
    return int(value);
}
