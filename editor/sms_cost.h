#pragma once
// What a text costs as SMS. A phone sends a text in 7-bit GSM characters
// (160 septets to a message, 153 to each part of a longer one) unless a
// single character lies outside that alphabet; then the whole text goes as
// Unicode (70 characters to a message, 67 to each part). A line break, CR LF
// or a lone CR or LF, is one character, as phones and gateways send it.

#include <QList>
#include <QString>
#include <QStringView>

namespace sms {

enum class Encoding { Gsm7Bit, Unicode };

inline constexpr int kGsmSingle = 160;
inline constexpr int kGsmPart = 153;
inline constexpr int kUnicodeSingle = 70;
inline constexpr int kUnicodePart = 67;
// How many of the characters that force Unicode the cost lists.
inline constexpr int kMaxCauses = 5;

// Septets a character takes in GSM 7-bit: 1 in the default alphabet, 2 in the
// extension table, 0 when neither holds it (it forces Unicode).
int gsmSeptets(QChar c);

struct Cost {
    Encoding encoding = Encoding::Gsm7Bit;
    int parts = 0;
    // What is still free in the last message: septets for GSM 7-bit,
    // characters for Unicode.
    int left = kGsmSingle;
    // Distinct characters that force Unicode, in order of first appearance;
    // at most kMaxCauses.
    QList<QChar> causes;

    bool operator==(const Cost&) const = default;
};

Cost costOf(QStringView text);

// A character that forces Unicode as the SMS line names it: itself, or its
// code (U+00A0) when it cannot be seen.
QString causeName(QChar c);

// "SMS: 2 · GSM 7-bit · ostáva 146", with " · kvôli: č ž" for Unicode.
QString costLine(const Cost& cost);

// The text with diacritics removed: each letter with a diacritic becomes its
// base letter, typographic quotes, dashes, the no-break space and "…" their
// plain forms; the soft hyphen and the lone accent marks are dropped. A
// replacement longer than its character is made only while the text stays
// within room more characters; otherwise the character stays.
QString withoutDiacritics(QStringView text, qsizetype room);

} // namespace sms
