#pragma once
// What the program and its numbering plan module (libzelvik_numbers.so)
// share. The module reads numbers with libphonenumber, which brings protobuf
// and abseil in when it is loaded, so the program loads it with QLibrary the
// first time it reads a number, and no start maps them. Plain C types only:
// the module and the program meet at two unmangled functions.

namespace numberingplan {

// Raised whenever Reading changes, so a stale module is never used.
inline constexpr int kInterfaceVersion = 1;

// Whether the text is a number at all, as the plan of its country says.
enum class Verdict : int {
    Possible,
    NotANumber,
    TooShort,
    TooLong,
    InvalidLength,
    InvalidCountryCode,
};

// What kind of line a possible number is; Other covers mobiles, numbers
// that may be either, and those the plan does not tell.
enum class Kind : int {
    Other,
    NotValid, // possible by its length, but in no range the plan knows
    FixedLine,
    TollFree,
    PremiumRate,
    SharedCost,
    Voip,
};

struct Reading {
    Verdict verdict = Verdict::NotANumber;
    Kind kind = Kind::Other;
    // "+421905123456" when the verdict is Possible.
    char e164[32] = {};
};

inline constexpr char kVersionSymbol[] = "zelvikNumbersVersion";
inline constexpr char kReadSymbol[] = "zelvikReadNumber";
using VersionFunction = int (*)();
// number: UTF-8, NUL-ended; region: two capital letters for numbers written
// without their country code.
using ReadFunction = void (*)(const char* number, const char* region, Reading* reading);

} // namespace numberingplan
