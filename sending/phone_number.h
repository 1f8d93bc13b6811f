#pragma once
// Phone numbers as KDE Connect takes them: typed with spaces, dashes,
// slashes and brackets as people write them, handed over as digits with at
// most one leading "+" (KDE Connect splits a destination at white space into
// several recipients).

#include <QString>
#include <QStringView>

#include <optional>

namespace phonenumber {

// The number as digits with its leading "+", when the text holds only digits,
// one leading "+", spaces, "-", "/", "(" and ")", and at least 3 digits.
std::optional<QString> normalised(QStringView typed);

} // namespace phonenumber
