/*
 * Both functions judge the opened descriptor, never the path beforehand, so what was checked is
 * what gets read.
 */
#include "regular_file.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int openRegularFile(const QString& path)
{
    // Without blocking, the open of a FIFO returns at once; its type tells
    // the rest.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status = {};
    int error = ::fstat(fd, &status) != 0 ? errno : 0;
    if (!error && !S_ISREG(status.st_mode))
        error = EINVAL;
    if (!error && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    if (error) {
        ::close(fd);
        // close may overwrite errno, so the first failure is put back after it.
        errno = error;
        return -1;
    }
    return fd;
}

bool openRegularFile(QFile& file, const QString& path)
{
    const int fd = openRegularFile(path);
    if (fd < 0)
        return false;
    // From here file owns the descriptor; if open fails it does not, so it is closed here.
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}
