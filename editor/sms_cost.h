#pragma once
// What a text costs as SMS. A phone sends a text in 7-bit GSM characters
// (160 septets to a message, 153 to each part of a longer one) unless a
// single character lies outside that alphabet; then the whole text goes as
// Unicode (70 characters to a message, 67 to each part). A line break, CR LF
// or a lone CR or LF, is one character, as phones and gateways send it.

#include <QList>
#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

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
    qsizetype linesWithCauses_ = 0;
    qsizetype linesWithExtension_ = 0;
    // How full the current part is and how many parts are begun as each line
    // starts, known for the first knownStarts_ lines: an edit recounts from
    // its own line on, so typing at the end of a long text costs one line.
    mutable std::vector<std::pair<int, qsizetype>> starts_;
    mutable std::size_t knownStarts_ = 0;
    void count(const Line& line, int sign);
    void setBreak(qsizetype index, bool withBreak);
    Cost gsmCost() const;
    QList<QChar> firstCauses() const;
};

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
