#pragma once
// Message files and the split rule. A message file holds exactly the text's
// Windows-1250 bytes, nothing added. Reading is lenient: the text ends before
// the first NUL byte and every lone CR or LF becomes CR LF.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace messageformat {

// The text that a message file's bytes hold.
QString decode(QByteArrayView bytes);

// The bytes of a text; a character the code page cannot hold becomes '?'.
QByteArray encode(QStringView text);

// Reads a message file. Throws Error "Cannot open file <path>" when it cannot
// be read, "Text exceeds memo capacity" when its text is longer than capacity.
// At most capacity + 1 bytes are read, so a huge file costs no more memory
// than a full text area.
QString readFile(const QString& path, qsizetype capacity);

// Why a file given by name, not picked in the open dialog, cannot be opened,
// in the user's words ("neexistuje"); empty when it is a readable file. A
// FIFO or a device is refused too: reading one could wait for ever.
QString unopenableReason(const QString& path);

// Replaces the file with the text's bytes through a temporary file, so a
// failed save leaves the former file whole. Throws Error "Cannot create file
// <path>" when the file cannot be made, "Stream write error" when the bytes
// cannot all be written.
void writeFile(const QString& path, QStringView text);

// Failures that a test cannot cause for real while running as root.
enum class SaveFault {
    None,
    CannotCreate, // as a read-only file or folder
    WriteFails,   // as a full disk, after part of the bytes
};
void setSaveFaultForTests(SaveFault fault);

// The pieces of pieceLength characters that a split makes, the last one
// shorter; a length below 1 counts as 1. CR and LF are characters like any
// other, so a CR LF can be cut in two. An empty text gives one empty piece.
QStringList splitPieces(QStringView text, int pieceLength);

} // namespace messageformat
