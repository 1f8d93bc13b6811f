#pragma once
// Real causes of failing saves, made for one test and undone after it: a
// read-only mount of a folder or of a single file, a file size limit that
// makes writes fail as on a full disk, and a small file system filled up.
// The tests run as root, where file modes alone stop nothing.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

// One mount of the test's own, unmounted when it goes.
class TestMount {
public:
    TestMount() = default;
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;
    ~TestMount() { unmount(); }

    // Why this process may not mount, or empty when it may: tried once on a
    // folder of its own.
    static QString whyNotPermitted()
    {
        static const QString reason = [] {
            // The test's mounts live in a mount namespace of its own, so even
            // a test that crashes leaves none behind. Threads made later share
            // it; those made before do no file work.
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return QStringLiteral("mounting is not permitted here: ") +
                       QString::fromLocal8Bit(std::strerror(errno));
            QTemporaryDir probe;
            TestMount mount;
            if (!mount.mountTmpfs(probe.path(), 64 * 1024))
                return QStringLiteral("mounting is not permitted here: ") + mount.error;
            return QString();
        }();
        return reason;
    }

    // A fresh, empty file system of size bytes on the folder, the user's
    // alone as the temporary folders are: a tmpfs is everyone's otherwise
    // (1777), and the program keeps no files in such a folder.
    bool mountTmpfs(const QString& folder, qint64 size)
    {
        const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0700";
        return mountOn(folder, "tmpfs", "tmpfs", 0, options.constData());
    }

    // The file mounted over itself, so that it alone can be made read-only.
    bool bindFile(const QString& file) { return bind(file, file); }

    // A file or folder shown again at where, as a bind mount shows it.
    bool bind(const QString& source, const QString& where)
    {
        const QByteArray native = QFile::encodeName(source);
        return mountOn(where, native.constData(), nullptr, MS_BIND, nullptr);
    }

    bool setReadOnly(bool readOnly)
    {
        const unsigned long flags =
            MS_REMOUNT | (bound_ ? MS_BIND : 0) | (readOnly ? MS_RDONLY : 0);
        if (::mount(nullptr, target_.constData(), nullptr, flags, nullptr) == 0)
            return true;
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }

    void unmount()
    {
        if (target_.isEmpty())
            return;
        if (::umount2(target_.constData(), 0) != 0)
            ::umount2(target_.constData(), MNT_DETACH);
        target_.clear();
    }

    QString error;

private:
    bool mountOn(const QString& where, const char* source, const char* type, unsigned long flags,
                 const char* options)
    {
        const QByteArray target = QFile::encodeName(where);
        if (::mount(source, target.constData(), type, flags, options) != 0) {
            error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        target_ = target;
        bound_ = flags & MS_BIND;
        return true;
    }

    QByteArray target_;
    bool bound_ = false;
};

// Files may grow to limit bytes; a write beyond fails with EFBIG (the
// signal that would end the process is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &former_);
        former_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = former_;
        lowered.rlim_cur = limit;
        active_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &former_);
        std::signal(SIGXFSZ, former_handler_);
    }
    bool isActive() const { return active_; }

private:
    rlimit former_{};
    void (*former_handler_)(int) = SIG_DFL;
    bool active_ = false;
};

// Every file under folder with its bytes, by relative path: a failed save
// must leave them all as they were and add none.
inline QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    const QDir base(folder);
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        contents.insert(base.relativeFilePath(path),
                        file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return contents;
}

// Fills the file system that holds folder with one file, up to the last
// byte it takes.
inline bool fillUp(const QString& folder, const QString& name)
{
    QFile filler(QDir(folder).filePath(name));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    // The last blocks may take only part of a write.
    while (filler.write("f", 1) == 1) {
    }
    return filler.size() > 0;
}
