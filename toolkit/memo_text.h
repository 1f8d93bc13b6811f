#pragma once
// The text area holds its text as a QTextDocument, whose blocks stand for the
// lines. These helpers convert between the program's text (a line break is the
// pair CR LF; a lone CR or LF, which a split can leave, is one character of its
// own) and what the document holds (one block break per CR LF, a visible mark
// for each lone CR or LF).

#include <QList>
#include <QString>
#include <QStringView>

namespace memotext {

inline constexpr QChar kLoneCrMark = QChar(0x240D); // SYMBOL FOR CARRIAGE RETURN
inline constexpr QChar kLoneLfMark = QChar(0x240A); // SYMBOL FOR LINE FEED

// Every lone CR and every lone LF becomes CR LF. A text that has none comes
// back shared, not copied.
QString withCrLfBreaks(QStringView text);
QString withCrLfBreaks(const QString& text);

// The text as the document takes it: "\n" for CR LF, marks for lone CR and LF.
QString toDocument(QStringView text);

// The document's raw text (block breaks as paragraph separators) as the
// program's text.
QString fromDocument(QStringView raw);

// How many leading characters of text fit into room characters without
// splitting a CR LF pair.
qsizetype fittingLength(QStringView text, qsizetype room);

// A piece of a text replaced: length characters from position on become text.
struct Replacement {
    qsizetype position = 0;
    qsizetype length = 0;
    QString text;

    bool operator==(const Replacement&) const = default;
};

// The text with the replacements made; they are given in order of position
// and do not overlap.
QString replaced(QStringView text, const QList<Replacement>& replacements);

} // namespace memotext
