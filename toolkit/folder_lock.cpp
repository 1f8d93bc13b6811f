#include "folder_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The lock this process holds, which madeFolder() extends.
FolderLock* heldLock = nullptr;

QString nearestExisting(const QString& folder)
{
    QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo(existing).isDir() && existing != QDir::rootPath())
        existing = QFileInfo(existing).path();
    return existing;
}

// Held, in use, or unavailable; an open descriptor only when held.
FolderLock::State lock(const QString& folder, int& descriptor)
{
    descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return FolderLock::State::Unavailable;
    int result;
    do
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return FolderLock::State::Held;
    const bool inUse = errno == EWOULDBLOCK;
    ::close(descriptor);
    descriptor = -1;
    return inUse ? FolderLock::State::InUse : FolderLock::State::Unavailable;
}

} // namespace

FolderLock::FolderLock(const QString& folder)
    : folder_(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
{
    const QString existing = nearestExisting(folder_);
    int descriptor;
    state_ = lock(existing, descriptor);
    if (state_ != State::Held)
        return;
    descriptors_.push_back(descriptor);
    holdsFolder_ = existing == folder_;
    heldLock = this;
}

FolderLock::~FolderLock()
{
    for (int descriptor : descriptors_)
        ::close(descriptor);
    if (heldLock == this)
        heldLock = nullptr;
}

void FolderLock::madeFolder(const QString& folder)
{
    if (!heldLock || heldLock->holdsFolder_ ||
        QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) != heldLock->folder_)
        return;
    // A start that came between the folder's making and this lock holds it
    // now and runs beside this one: a window of a few system calls, which
    // the socket closes whenever both starts share a runtime folder.
    int descriptor;
    if (lock(folder, descriptor) == State::Held) {
        heldLock->descriptors_.push_back(descriptor);
        heldLock->holdsFolder_ = true;
    }
}
