#include "phone_number.h"

namespace phonenumber {

std::optional<QString> normalised(QStringView typed)
{
    const QStringView trimmed = typed.trimmed();
    QString digits;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c == u'+' && i == 0)
            digits += c;
        else if (!QStringView(u" -/()").contains(c))
            return std::nullopt;
    }
    const qsizetype digitCount = digits.size() - (digits.startsWith(u'+') ? 1 : 0);
    if (digitCount < 3)
        return std::nullopt;
    return digits;
}

} // namespace phonenumber
