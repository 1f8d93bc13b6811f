#include "single_instance.h"

#include "app/hand_over.h"
#include "toolkit/folder_lock.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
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

enum class Running { Yes, No, Crashed, Unanswered };

// The running copy's answer once it has taken a request: a later start that
// gets none was turned away or not heard, and says so.
constexpr char kTaken = '\x06';
// How long a later start waits for it: the running copy answers from its
// message loop, also under a box, but not while it is busy elsewhere.
constexpr int kAnswerTimeLimitMs = 10000;

bool requestTaken(int fd)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeLimitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char answer = 0;
        const ssize_t count = ::recv(fd, &answer, 1, 0);
        if (count < 0 && errno == EINTR)
            continue;
        return count == 1 && answer == kTaken;
    }
}

// Connecting and closing the sending side is the request to come up; the
// message, if any, names a file to open. It is far smaller than any socket
// buffer, so the write never waits.
Running connectTo(const QByteArray& path, const QByteArray& message)
{
    sockaddr_un address;
    const int fd = unixSocket(path, address);
    if (fd < 0)
        return Running::No;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        // A socket left by a run that crashed answers no one.
        return error == ECONNREFUSED ? Running::Crashed : Running::No;
    }
    const bool sent = message.isEmpty() || ::send(fd, message.constData(), size_t(message.size()),
                                                  MSG_NOSIGNAL) == message.size();
    ::shutdown(fd, SHUT_WR);
    const bool taken = sent && requestTaken(fd);
    ::close(fd);
    return taken ? Running::Yes : Running::Unanswered;
}

// The caller runs as this process's user. The socket is the user's alone,
// but root reaches it all the same, and so does anyone when the runtime
// folder is a shared one.
bool callerIsThisUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           size == sizeof credentials && credentials.uid == ::getuid();
}

// Callers served at the same time; more are turned away at once, so that a
// flood of connections costs a bounded number of open files.
constexpr int kMaxPendingCallers = 8;
// How long a caller may take to send its message: the program sends it at
// once, and the window must not wait on a caller that hangs.
constexpr int kCallerTimeLimitMs = 5000;

// One caller's connection, read whenever bytes come and never waited on. It
// ends with the first request that is settled, the caller's close or the
// time limit, and then deletes itself.
class Caller : public QObject {
public:
    using Answer = std::function<void(handover::MessageReader::Request, const QString&)>;

    Caller(int fd, Answer answer, QObject* parent)
        : QObject(parent)
        , fd_(fd)
        , answer_(std::move(answer))
        , notifier_(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    {
        connect(notifier_, &QSocketNotifier::activated, this, &Caller::read);
        QTimer::singleShot(kCallerTimeLimitMs, this,
                           [this] { end(handover::MessageReader::Request::Ignore); });
    }
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;
    ~Caller() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

private:
    void read()
    {
        using Request = handover::MessageReader::Request;
        char bytes[1024];
        for (;;) {
            const ssize_t count = ::recv(fd_, bytes, sizeof bytes, 0);
            if (count > 0) {
                const Request request = reader_.take(QByteArrayView(bytes, count));
                if (request != Request::Pending)
                    return end(request);
            } else if (count == 0) {
                return end(reader_.closed());
            } else if (errno != EINTR) {
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    end(Request::Ignore);
                return;
            }
        }
    }

    // The connection is closed before the answer runs: opening a file may
    // ask a question, whose event loop must not read this caller again.
    void end(handover::MessageReader::Request request)
    {
        using Request = handover::MessageReader::Request;
        if (fd_ < 0)
            return;
        notifier_->setEnabled(false);
        // The caller waits for this to know its request was heard.
        if (request == Request::Raise || request == Request::Open)
            ::send(fd_, &kTaken, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(fd_);
        fd_ = -1;
        deleteLater();
        answer_(request, reader_.path());
    }

    int fd_;
    Answer answer_;
    QSocketNotifier* notifier_;
    handover::MessageReader reader_;
};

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

SingleInstance::SingleInstance(const QString& filesFolder, const QString& file, QObject* parent)
    : QObject(parent)
{
    const QString name = socketName(filesFolder);
    if (name.isEmpty()) {
        // No runtime folder, so no socket: the lock alone keeps a second run
        // off.
        lockFolder(filesFolder);
        return;
    }
    const QByteArray path = QFile::encodeName(name);
    const StartLock lock(path + ".lock");
    const QByteArray message = file.isEmpty() ? QByteArray() : handover::message(file);
    switch (connectTo(path, message.size() > handover::kMaxMessage ? QByteArray() : message)) {
    case Running::Yes:
        first_ = false;
        // The window came up; a path too long to open went nowhere.
        if (message.size() > handover::kMaxMessage)
            handOverError_ = QStringLiteral("the path of the file is too long to open: ") + file;
        return;
    case Running::Unanswered:
        first_ = false;
        handOverError_ =
            file.isEmpty()
                ? QStringLiteral("the Zelvik running on these files did not answer")
                : QStringLiteral("the Zelvik running on these files did not take the file ") + file;
        return;
    case Running::Crashed:
        ::unlink(path.constData());
        break;
    case Running::No:
        break;
    }
    // Under the start lock still: a start at the same moment through the
    // same socket must find this run serving, not merely holding the folder.
    if (lockFolder(filesFolder))
        serve(path);
}

// The socket goes before the folder's lock, a member, lets go.
SingleInstance::~SingleInstance()
{
    if (listener_ < 0)
        return;
    ::close(listener_);
    ::unlink(served_.constData());
}

bool SingleInstance::holdsFolder() const
{
    return folderLock_ && folderLock_->state() == FolderLock::State::Held;
}

bool SingleInstance::lockFolder(const QString& filesFolder)
{
    folderLock_ = std::make_unique<FolderLock>(filesFolder);
    if (folderLock_->state() != FolderLock::State::InUse)
        return true;
    folderLock_.reset();
    first_ = false;
    folderInUse_ = true;
    return false;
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
    using Request = handover::MessageReader::Request;
    for (int fd;
         (fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
        if (!callerIsThisUser(fd) || pendingCallers_ >= kMaxPendingCallers) {
            ::close(fd);
            continue;
        }
        ++pendingCallers_;
        new Caller(
            fd,
            [this](Request request, const QString& path) {
                --pendingCallers_;
                // Anything malformed is ignored whole, the window stays where
                // it is: only this program's own start sends messages.
                if (request == Request::Raise)
                    emit raiseRequested();
                else if (request == Request::Open)
                    emit openRequested(path);
            },
            this);
    }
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
