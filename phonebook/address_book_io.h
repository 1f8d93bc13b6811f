#pragma once
// Reading and writing the address book file, with the input/output error
// messages the user sees. The file is open only inside one call and is closed
// on every path. A save writes a new file beside the old one and then puts it
// in its place, so a failed save leaves the former file whole.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace addressbook {

// The steps of a read or a write, as the error messages and the test seam
// tell them apart.
enum class FileStep { Open, Read, Create, Write, Close };

// The message of an input/output error code: 2 "File not found",
// 3 "Invalid filename", 4 "Too many open files", 5 "File access denied",
// 100 "Read beyond end of file", 101 "Disk full", 106 "Invalid numeric
// input", any other "I/O error <code>".
QString ioErrorMessage(int code);

// The message for a system error number met at a step: a missing file 2, a
// missing folder or a bad name 3, too many open files 4, access denied, a
// read-only file system or a folder in the file's place 5, a full disk or a
// file too large 101; any other number shows as "I/O error <number>".
QString systemErrorMessage(int systemError, FileStep step);

struct FileContents {
    // False when no file is there; a folder of that name does not count.
    bool found = false;
    // Up to the end mark (byte 26), or up to where a failing read stopped.
    QByteArray bytes;
    // Empty unless the read failed.
    QString error;
};

// Never throws: a failure is reported in the result with the bytes read
// before it.
FileContents readFile(const QString& path);

// Replaces the file with the bytes. Throws Error with the message of the
// failing step; the former file is then unchanged.
void writeFile(const QString& path, QByteArrayView bytes);

// For tests: fault(step) runs before each step (each read call for Read) and
// a system error number it returns makes that step fail with it; 0 lets the
// step run. An empty function ends the faults.
void setFaultForTests(std::function<int(FileStep)> fault);

} // namespace addressbook
