#pragma once
// The texts of the three status bar panels that count the message.

#include <QString>

namespace counters {

QString typedText(qsizetype length);
QString remainingText(qsizetype limit, qsizetype length);
QString selectedText(qsizetype selectionLength);

} // namespace counters
