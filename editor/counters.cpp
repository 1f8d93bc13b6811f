/*
 * Formats the character counts passed in as status bar texts, keeping no state.
 */
#include "counters.h"

namespace counters {

QString typedText(qsizetype length)
{
    return QStringLiteral("Vlozene :  ") + QString::number(length);
}

QString remainingText(qsizetype limit, qsizetype length)
{
    const qsizetype remaining = limit - length;
    // A limit of 160 with 170 typed gives -10, shown as 0.
    if (remaining < 0)
        return QStringLiteral("Ostava :  0");
    return QStringLiteral("Ostava :   ") + QString::number(remaining);
}

QString selectedText(qsizetype selectionLength)
{
    return QStringLiteral("Vyznačené :") + QString::number(selectionLength);
}

} // namespace counters
