#pragma once
// The program's texts are 8-bit Windows-1250. Inside the program a text is a
// QString in which every QChar stands for exactly one byte of that code page,
// so a QString's size is the text's length in bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace codepage {

// Every byte maps to one character; the five bytes the code page leaves
// undefined map to the C1 controls of the same value and come back unchanged.
QString decode(QByteArrayView bytes);

// Only for text made of encodable characters (see canEncode).
QByteArray encode(QStringView text);

bool canEncode(QChar c);
bool canEncode(QStringView text);

// The text with every character the code page cannot hold replaced.
QString toEncodable(QStringView text, QChar replacement = u'?');

// Text from elsewhere (the clipboard, a drop) as the code page can hold it:
// first composed (Unicode normal form C), then each user-perceived character
// that still holds a character the code page cannot hold becomes one
// replacement, so an emoji with its modifiers or a flag is one '?'.
QString toEncodableCharacters(const QString& text, QChar replacement = u'?');

} // namespace codepage
