#include "single_instance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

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

SingleInstance::SingleInstance(const QString& filesFolder, QObject* parent) : QObject(parent)
{
    const QString name = socketName(filesFolder);
    if (name.isEmpty())
        return; // no runtime folder: better two runs than none
    // Two starts at the same moment must not both find no server and both
    // serve; the lock makes the look and the listen one step.
    QLockFile lock(name + QStringLiteral(".lock"));
    lock.tryLock(kConnectMilliseconds);
    QLocalSocket running;
    running.connectToServer(name);
    if (running.waitForConnected(kConnectMilliseconds)) {
        // The connection itself is the request.
        running.disconnectFromServer();
        first_ = false;
        return;
    }
    // A socket left by a run that crashed answers no one.
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name))
        return;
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
