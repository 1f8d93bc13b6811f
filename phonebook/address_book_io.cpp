#include "address_book_io.h"

#include "toolkit/error.h"
#include "toolkit/regular_file.h"
#include "toolkit/safe_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace addressbook {

namespace {

constexpr char kEndOfFile = 26;
constexpr qsizetype kReadChunk = 64 * 1024;

std::function<int(FileStep)>& fault()
{
    static std::function<int(FileStep)> hook;
    return hook;
}

int injectedFault(FileStep step)
{
    return fault() ? fault()(step) : 0;
}

// The error number of the last failing call; never 0, so that a failure
// whose cause went unrecorded still reads as one.
int lastSystemError()
{
    return errno != 0 ? errno : EIO;
}

// The causes that a new file in place of path would fail for, found before
// anything is written: the save file's own errors do not carry them.
int createError(const QString& path)
{
    // A link to a file not the user's own, or through a folder that others
    // may change, is refused as a file the user may not write.
    if (!mayWriteThrough(path))
        return EACCES;
    const QByteArray native = QFile::encodeName(path);
    struct stat status;
    if (::stat(native.constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return EISDIR;
        if (::access(native.constData(), W_OK) != 0)
            return lastSystemError();
    } else if (errno != ENOENT) {
        return lastSystemError();
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return lastSystemError();
    return 0;
}

int writeAll(int fd, QByteArrayView bytes)
{
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        if (const int error = injectedFault(FileStep::Write))
            return error;
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return lastSystemError();
        }
        data += written;
        left -= written;
    }
    return 0;
}

} // namespace

QString ioErrorMessage(int code)
{
    switch (code) {
    case 2:
        return QStringLiteral("File not found");
    case 3:
        return QStringLiteral("Invalid filename");
    case 4:
        return QStringLiteral("Too many open files");
    case 5:
        return QStringLiteral("File access denied");
    case 100:
        return QStringLiteral("Read beyond end of file");
    case 101:
        return QStringLiteral("Disk full");
    case 106:
        return QStringLiteral("Invalid numeric input");
    default:
        return QStringLiteral("I/O error %1").arg(code);
    }
}

QString systemErrorMessage(int systemError, FileStep step)
{
    const bool reading = step == FileStep::Open || step == FileStep::Read;
    switch (systemError) {
    case ENOENT:
        // A new file is missing only when its folder is.
        return ioErrorMessage(reading ? 2 : 3);
    case ENOTDIR:
    case ENAMETOOLONG:
        return ioErrorMessage(3);
    case EMFILE:
    case ENFILE:
        return ioErrorMessage(4);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: // a folder in the file's place is refused like a locked-down file
    case EINVAL: // and so is a FIFO or a device (see openRegularFile)
        return ioErrorMessage(5);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ioErrorMessage(101);
    default:
        return QStringLiteral("I/O error %1").arg(systemError);
    }
}

FileContents readFile(const QString& path)
{
    FileContents contents;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return contents;
    contents.found = true;

    int error = injectedFault(FileStep::Open);
    const int fd = error ? -1 : openRegularFile(path);
    if (fd < 0) {
        contents.error = systemErrorMessage(error ? error : lastSystemError(), FileStep::Open);
        return contents;
    }

    // One buffer of the file's size and a byte more, which meets its end; a
    // file that grows meanwhile gets more room.
    QByteArray& bytes = contents.bytes;
    struct stat status;
    const bool sized = ::fstat(fd, &status) == 0 && status.st_size > 0;
    bytes.resize(sized ? qsizetype(status.st_size) + 1 : kReadChunk);
    qsizetype size = 0;
    for (;;) {
        if (size == bytes.size())
            bytes.resize(size + kReadChunk);
        const qsizetype room = qMin(kReadChunk, bytes.size() - size);
        error = injectedFault(FileStep::Read);
        const ssize_t got = error ? -1 : ::read(fd, bytes.data() + size, size_t(room));
        if (got < 0 && !error && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0 && !error)
                error = lastSystemError();
            break;
        }
        // Nothing from the end mark onward belongs to the file.
        if (const void* end = std::memchr(bytes.constData() + size, kEndOfFile, size_t(got))) {
            size = static_cast<const char*>(end) - bytes.constData();
            break;
        }
        size += got;
    }
    bytes.truncate(size);
    if (::close(fd) != 0 && !error)
        error = lastSystemError();
    if (error)
        contents.error = systemErrorMessage(error, FileStep::Read);
    return contents;
}

void writeFile(const QString& path, QByteArrayView bytes)
{
    int error = injectedFault(FileStep::Create);
    if (!error)
        error = createError(path);
    if (error)
        throw Error(systemErrorMessage(error, FileStep::Create));

    // Written through the file's handle, so that every failing call gives its
    // own error number; an uncommitted save file removes itself.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Error(systemErrorMessage(lastSystemError(), FileStep::Create));
    const int fd = file.handle();
    error = writeAll(fd, bytes);
    if (error)
        throw Error(systemErrorMessage(error, FileStep::Write));
    // A full disk may show only when the data reaches it. A file that cannot
    // be synced (EINVAL) is no failure.
    error = injectedFault(FileStep::Close);
    if (!error && ::fsync(fd) != 0 && errno != EINVAL)
        error = lastSystemError();
    if (error)
        throw Error(systemErrorMessage(error, FileStep::Close));
    errno = 0;
    if (!file.commit())
        throw Error(systemErrorMessage(lastSystemError(), FileStep::Close));
}

void setFaultForTests(std::function<int(FileStep)> hook)
{
    fault() = std::move(hook);
}

} // namespace addressbook
