#include "single_instance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Held while a start looks for a running one and, finding none, serves the
// folder: two starts at the same moment must not both serve. The system lets
// go of it when the process ends, however it ends; the file stays, empty,
// and costs no write to disk.
class StartLock {
public:
    explicit StartLock(const QByteArray& path)
        : fd_(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;
    ~StartLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

private:
    int fd_;
};

// A stream socket with the address of path; -1 when the path does not fit.
int unixSocket(const QByteArray& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return -1;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

enum class Running { Yes, No, Crashed };

// Connecting is the whole request: the running one brings its window up.
Running connectTo(const QByteArray& path)
{
    sockaddr_un address;
    const int fd = unixSocket(path, address);
    if (fd < 0)
        return Running::No;
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = errno;
    ::close(fd);
    if (result == 0)
        return Running::Yes;
    // A socket left by a run that crashed answers no one.
    return error == ECONNREFUSED ? Running::Crashed : Running::No;
}

// The folder's path with every link resolved in the part that exists. The
// user's folder may not exist before the first save, nor its parents, and the
// key must not change when they come.
QString resolvedPath(const QString& folder)
{
    QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList missing;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo part(existing);
        missing.prepend(part.fileName());
        existing = part.path();
    }
    missing.prepend(QFileInfo(existing).canonicalFilePath());
    return QDir::cleanPath(missing.join(u'/'));
}

} // namespace

QString SingleInstance::socketName(const QString& filesFolder)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    const QString path = resolvedPath(filesFolder);
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return runtime + QStringLiteral("/zelvik-") + QString::fromLatin1(hash);
}

SingleInstance::SingleInstance(const QString& filesFolder, QObject* parent)
    : QObject(parent)
{
    const QString name = socketName(filesFolder);
    if (name.isEmpty())
        return; // no runtime folder: better two runs than none
    const QByteArray path = QFile::encodeName(name);
    const StartLock lock(path + ".lock");
    switch (connectTo(path)) {
    case Running::Yes:
        first_ = false;
        return;
    case Running::Crashed:
        ::unlink(path.constData());
        break;
    case Running::No:
        break;
    }
    serve(path);
}

SingleInstance::~SingleInstance()
{
    if (listener_ < 0)
        return;
    ::close(listener_);
    ::unlink(served_.constData());
}

void SingleInstance::serve(const QByteArray& path)
{
    sockaddr_un address;
    const int fd = unixSocket(path, address);
    if (fd < 0)
        return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    // The runtime folder is the user's alone already; the socket too.
    ::chmod(path.constData(), S_IRUSR | S_IWUSR);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    listener_ = fd;
    served_ = path;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SingleInstance::answerCallers);
}

void SingleInstance::answerCallers()
{
    bool called = false;
    for (int caller; (caller = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        ::close(caller);
        called = true;
    }
    if (called)
        emit raiseRequested();
}

void bringToFront(QWidget* window)
{
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
    // A dialog or a box open over the window is what the user must answer.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}
