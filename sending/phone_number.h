#pragma once
// Phone numbers as the network reads them. A number is first checked for
// what a field of one number may hold (digits, one leading "+", spaces,
// "-", "/", "(" and ")"), then read with its country's numbering plan
// (libphonenumber, in a module loaded on the first read): its E.164 form,
// what makes it no number, or what makes an SMS to it doubtful. Without the
// module, numbers are checked by the characters alone.

#include <QString>
#include <QStringView>

namespace phonenumber {

// No number has more digits, its international prefix ("+" or "00") aside:
// more are two numbers run together, as often as not.
inline constexpr int kMaxDigits = 15;

// The region numbers written without their country code belong to.
inline constexpr char kDefaultRegion[] = "SK";

// What makes the text no number to send to.
enum class Problem {
    None,
    Empty,              // nothing but white space
    Characters,         // a character no number holds, or fewer than 3 digits
    TooManyDigits,      // more than kMaxDigits
    NotANumber,         // the plan sees no number in it
    TooShort,           // for the plan of its country
    TooLong,            //
    InvalidLength,      // neither too short nor too long, yet of no length the plan has
    InvalidCountryCode, // no country has that code
};

// Why an SMS to a number may never arrive: asked about before it goes.
enum class Doubt {
    None,
    NotValid, // a possible length, but in no range the plan knows (it may be newer)
    FixedLine,
    TollFree,
    PremiumRate,
    SharedCost,
    Voip,
};

struct Checked {
    // What KDE Connect gets: the E.164 form ("+421905123456"), or without
    // the plan the digits with their leading "+". Empty unless problem is None.
    QString number;
    Problem problem = Problem::None;
    Doubt doubt = Doubt::None;
    // The number was read by the plan: its E.164 form tells it from others.
    bool byPlan = false;
};

// A "(0)" right after the country code of an international number is the
// trunk prefix used at home only, and is dropped; "00" is read as "+".
// Thread-safe; what was read is remembered.
Checked checked(QStringView typed);

// The number's E.164 form when the plan reads it as one, else empty.
QString planKey(QStringView typed);

// Two capital letters of ISO 3166 (case aside), which the default region may be.
bool isRegion(QStringView code);
// Numbers read from now on take this region (isRegion() must hold).
void setRegion(QStringView code);
QString region();

} // namespace phonenumber
