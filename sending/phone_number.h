#pragma once
// Phone numbers as KDE Connect takes them: typed with spaces, dashes,
// slashes and brackets as people write them, handed over as digits with at
// most one leading "+" (KDE Connect splits a destination at white space into
// several recipients).

#include <QString>
#include <QStringView>

namespace phonenumber {

// No number has more digits, its international prefix ("+" or "00") aside.
inline constexpr int kMaxDigits = 15;

enum class Problem {
    None,
    Empty,        // nothing but white space
    Characters,   // a character no number holds, or fewer than 3 digits
    TooManyDigits // more than one number run together, as often as not
};

struct Checked {
    QString number; // empty unless problem is None
    Problem problem = Problem::None;
};

// The number as digits with its leading "+", when the text holds only digits,
// one leading "+", spaces (any kind), "-", "/", "(" and ")", at least 3 digits and at
// most kMaxDigits. A "(0)" right after the country code of an international
// number is the trunk prefix used at home only, and is dropped.
Checked checked(QStringView typed);

} // namespace phonenumber
