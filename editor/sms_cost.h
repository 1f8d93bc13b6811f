#pragma once
// What a text costs as SMS. A phone sends a text in 7-bit GSM characters
// (160 septets to a message, 153 to each part of a longer one) unless a
// single character lies outside that alphabet; then the whole text goes as
// Unicode (70 UTF-16 units to a message, 67 to each part; a character beyond
// the BMP takes two units and never straddles two parts). A line break, CR LF
// or a lone CR or LF, is one character, as phones and gateways send it.

#include "toolkit/memo_text.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <unordered_map>

#include <utility>
#include <vector>

namespace sms {

enum class Encoding { Gsm7Bit, Unicode };

inline constexpr int kGsmSingle = 160;
inline constexpr int kGsmPart = 153;
inline constexpr int kUnicodeSingle = 70;
inline constexpr int kUnicodePart = 67;
// How many of the characters that force Unicode the cost lists; more than a
// line of the window can show.
inline constexpr int kMaxCauses = 12;

// Septets a character takes in GSM 7-bit: 1 in the default alphabet, 2 in the
// extension table, 0 when neither holds it (it forces Unicode).
int gsmSeptets(QChar c);

struct Cost {
    Encoding encoding = Encoding::Gsm7Bit;
    int parts = 0;
    // What is still free in the last message: septets for GSM 7-bit,
    // UTF-16 units for Unicode.
    int left = kGsmSingle;
    // Distinct characters that force Unicode, each whole (a surrogate pair is
    // one), in order of first appearance; at most kMaxCauses.
    QStringList causes;
    // How many distinct characters force Unicode, listed or not.
    qsizetype causeCount = 0;

    bool operator==(const Cost&) const = default;
};

Cost costOf(QStringView text);

// The cost of a text kept line by line, so that an edit recounts only the
// lines it touched: the cost of a text of a million characters follows a
// keystroke as fast as that of a short one. A line is the text between two
// CR LF breaks; every line but the last carries its break.
class Tally {
public:
    Tally();
    ~Tally();
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;

    // The whole text, with CR LF breaks.
    void reset(QStringView text);
    // Lines [first, first + removed) become the given ones. A line's text is
    // given without its break; every line but the text's last has one.
    void replaceLines(qsizetype first, qsizetype removed, const QList<QStringView>& lines);
    qsizetype lineCount() const;

    Cost cost() const;

private:
    struct Line;
    std::vector<Line> lines_;
    qsizetype characters_ = 0;
    qsizetype septets_ = 0;
    // Distinct characters that force Unicode, each with the number of lines
    // that hold it.
    std::unordered_map<char32_t, qsizetype> causeLines_;
    qsizetype linesWithExtension_ = 0;
    qsizetype linesWithPairs_ = 0;
    // How full the current part is and how many parts are begun as each line
    // starts, known for the first `known` lines: an edit recounts from its
    // own line on, so typing at the end of a long text costs one line. One
    // walk for GSM 7-bit parts, one for Unicode parts.
    struct Walk {
        std::vector<std::pair<int, qsizetype>> starts;
        std::size_t known = 0;
    };
    mutable Walk gsmWalk_;
    mutable Walk unicodeWalk_;
    void count(const Line& line, int sign);
    void setBreak(qsizetype index, bool withBreak);
    void forgetStartsFrom(std::size_t line);
    // How full the last part is and how many parts there are, in GSM 7-bit
    // or in Unicode parts; walked line by line where pairs of units lie.
    std::pair<int, qsizetype> lastPart(bool gsm) const;
    std::pair<int, qsizetype> walkParts(bool gsm) const;
    Cost gsmCost() const;
    Cost unicodeCost() const;
    QStringList firstCauses() const;
};

// A character that forces Unicode as the SMS line names it: itself, or in
// words when it cannot be seen ("tabulátor", "nezlomiteľná medzera").
QString causeName(QStringView character);

// "SMS: 2 · GSM 7-bit · ostáva 146", with " · kvôli: č ž" for Unicode. The
// causes are listed while fits() takes the line; those left out are told as
// "+4". Without fits(), every listed cause is shown. The cost of the text
// without diacritics, when given, is told after the count while it would
// save a part: " · bez diakritiky 1 SMS".
QString costLine(const Cost& cost, const std::function<bool(QStringView line)>& fits = {},
                 const std::optional<Cost>& withoutDiacritics = std::nullopt);

// What removing the diacritics would cost instead, when the text goes as
// Unicode only because of what the removal changes (the plain text goes in
// GSM 7-bit) and it saves a part; else none.
std::optional<Cost> savingWithoutDiacritics(const Cost& cost, const Cost& plainCost);

// What removing the diacritics replaces, in order of position: each letter
// with a diacritic becomes its base letter; typographic quotes, dashes, the
// no-break space, "…", the spacing accents ´ and ` and common symbols with a
// plain form (× • · ™ © ® ±) become that form; the soft hyphen, the other lone
// accent marks and combining marks are dropped. A replacement longer than its
// character is made only while the text stays within room more characters;
// otherwise the character stays.
QList<memotext::Replacement> diacriticReplacements(QStringView text, qsizetype room);

// The text with diacritics removed, as diacriticReplacements() says.
QString withoutDiacritics(QStringView text, qsizetype room);

} // namespace sms
