/*
 * Converts message text to and from the bytes of a file, and cuts text into pieces. Reading
 * gathers a bounded number of bytes, decodes them and then checks the length again; writing
 * encodes first and replaces the target through a save file. Failures leave as Error exceptions,
 * except in the check by name, which returns a reason. A process-wide fault setting can make
 * writing fail.
 */
#include "message_format.h"

#include "toolkit/codepage.h"
#include "toolkit/error.h"
#include "toolkit/memo_text.h"
#include "toolkit/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace messageformat {
namespace {

SaveFault& saveFault()
{
    static SaveFault fault = SaveFault::None;
    return fault;
}

Error cannotOpen(const QString& path)
{
    return Error(QStringLiteral("Cannot open file ") + path);
}

Error exceedsCapacity()
{
    return Error(QStringLiteral("Text exceeds memo capacity"));
}

} // namespace

QString decode(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes = bytes.first(nul);
    return memotext::withCrLfBreaks(codepage::decode(bytes));
}

QByteArray encode(QStringView text)
{
    if (codepage::canEncode(text))
        return codepage::encode(text);
    return codepage::encode(codepage::toEncodable(text));
}

QString readFile(const QString& path, qsizetype capacity)
{
    QFile file;
    if (!openRegularFile(file, path))
        throw cannotOpen(path);
    QByteArray bytes;
    // The one byte beyond capacity tells a file that just fits from one that is too long.
    bytes.reserve(qMin<qint64>(file.size(), capacity + 1));
    while (bytes.size() <= capacity) {
        const QByteArray chunk = file.read(qMin<qsizetype>(1 << 16, capacity + 1 - bytes.size()));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    // An empty chunk ends the loop at the end of the file and on a read error alike; only the
    // error state tells them apart.
    if (file.error() != QFileDevice::NoError)
        throw cannotOpen(path);
    // Bytes past a NUL are no part of the text; without one, more bytes than
    // the capacity can only make a longer text.
    if (bytes.size() > capacity && !bytes.contains('\0'))
        throw exceedsCapacity();
    QString text = decode(bytes);
    // Completing line breaks can lengthen the text: with capacity 10, ten bytes holding one lone
    // LF decode to 11 characters and are refused here.
    if (text.size() > capacity)
        throw exceedsCapacity();
    return text;
}

QString unopenableReason(const QString& path)
{
    const QFileInfo file(path);
    // QFileInfo follows symbolic links, so a link whose target is gone counts as not existing.
    if (!file.exists())
        return QStringLiteral("neexistuje");
    if (file.isDir())
        return QStringLiteral("je to priečinok");
    if (!file.isFile())
        return QStringLiteral("nie je to obyčajný súbor");
    if (!file.isReadable())
        return QStringLiteral("chýba právo na čítanie");
    return {};
}

void writeFile(const QString& path, QStringView text)
{
    const QByteArray bytes = encode(text);
    QSaveFile file(path);
    if (saveFault() == SaveFault::CannotCreate || !file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Cannot create file ") + path);
    bool written;
    if (saveFault() == SaveFault::WriteFails) {
        file.write(bytes.first(bytes.size() / 2));
        written = false;
    } else {
        // The save file commits a file whose last bytes never reached the disk
        // unless a failed flush is caught first.
        written = file.write(bytes) == bytes.size() && file.flush() && file.commit();
    }
    if (!written) {
        file.cancelWriting();
        throw Error(QStringLiteral("Stream write error"));
    }
}

void setSaveFaultForTests(SaveFault fault)
{
    saveFault() = fault;
}

QStringList splitPieces(QStringView text, int pieceLength)
{
    // A step of 0 would never advance start, and the loop would not end.
    const qsizetype n = qMax(1, pieceLength);
    QStringList pieces;
    qsizetype start = 0;
    // Five characters with n = 2 give pieces from 0, 2 and 4; four give two pieces, with no empty
    // one after them.
    do {
        pieces.append(text.mid(start, n).toString());
        start += n;
    } while (start < text.size());
    return pieces;
}

} // namespace messageformat
