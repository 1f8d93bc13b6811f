#pragma once
// Text to integer as the program converts its settings and page lengths: an
// optional sign and decimal digits within the range of a 32-bit integer.

#include <QString>

// Throws Error "'<text>' is not a valid integer value" for any other text,
// the empty text included.
int toInteger(const QString& text);
