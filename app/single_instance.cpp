#include "single_instance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Long enough for a run that is busy starting to accept.
constexpr int kConnectMilliseconds = 2000;

} // namespace

QString SingleInstance::socketName(const QString& filesFolder)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    // The user's folder may not exist before the first save.
    const QFileInfo folder(filesFolder);
    const QString path =
        folder.exists() ? folder.canonicalFilePath() : QDir::cleanPath(folder.absoluteFilePath());
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return runtime + QStringLiteral("/zelvik-") + QString::fromLatin1(hash);
}

namespace {

// Held while a start looks for a running one and, finding none, serves the
// folder: two starts at the same moment must not both serve. The system lets
// go of it when the process ends, however it ends; the file stays, empty,
// and costs no write to disk.
class StartLock {
public:
    explicit StartLock(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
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

} // namespace

SingleInstance::SingleInstance(const QString& filesFolder, QObject* parent)
    : QObject(parent)
{
    const QString name = socketName(filesFolder);
    if (name.isEmpty())
        return; // no runtime folder: better two runs than none
    const StartLock lock(name + QStringLiteral(".lock"));
    QLocalSocket running;
    running.connectToServer(name);
    if (running.waitForConnected(kConnectMilliseconds)) {
        // The connection itself is the request.
        running.disconnectFromServer();
        first_ = false;
        return;
    }
    // A socket left by a run that crashed answers no one.
    if (running.error() == QLocalSocket::ConnectionRefusedError)
        QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    if (!server_->listen(name))
        return;
    // The runtime folder is the user's alone already; the socket too.
    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* caller = server_->nextPendingConnection())
            caller->deleteLater();
        emit raiseRequested();
    });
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
