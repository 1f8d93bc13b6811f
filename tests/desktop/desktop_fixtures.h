#pragma once
// Shared by the desktop tests: folders as a user's system has them, a
// read-only one and an installed tree.

#include "reliability/fault_makers.h"

#include <QtTest>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A tree as the install lays it out, bin/ and share/metainfo/ beside it; the
// program copied into its bin/ keeps its files in the user's folder.
inline void makeInstalledTree(const QDir& tree)
{
    QVERIFY(tree.mkpath(QStringLiteral("bin")));
    QVERIFY(tree.mkpath(QStringLiteral("share/metainfo")));
    writeBytes(tree.filePath(QStringLiteral("share/metainfo/" ZELVIK_APP_ID ".metainfo.xml")),
               "<component/>");
}

// A folder made read-only for real: a read-only bind mount as root, whom
// file modes do not stop; its mode otherwise.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder)
        : folder_(folder)
    {
        if (::geteuid() != 0) {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            made_ = true;
            return;
        }
        error_ = TestMount::whyNotPermitted();
        if (error_.isEmpty() && !(mount_.bindFile(folder) && mount_.setReadOnly(true)))
            error_ = mount_.error;
        made_ = error_.isEmpty();
    }
    ~ReadOnlyFolder()
    {
        if (::geteuid() != 0)
            QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner);
    }
    bool isMade() const { return made_; }
    QString error() const { return error_; }

private:
    QString folder_;
    TestMount mount_;
    QString error_;
    bool made_ = false;
};

// What the process writes to stderr while it lives, kept in a file of its
// own; stderr is the terminal's again afterwards.
class StderrCapture {
public:
    StderrCapture()
    {
        file_.open();
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(file_.handle(), STDERR_FILENO);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    ~StderrCapture() { release(); }

    QString text()
    {
        release();
        return QString::fromLocal8Bit(readBytes(file_.fileName()));
    }

private:
    void release()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    QTemporaryFile file_;
    int saved_ = -1;
};

// Another user's id, for folders and files another user owns: only root may
// give them away.
constexpr uid_t kNobody = 65534;

inline bool giveToNobody(const QString& path)
{
    return ::lchown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
}

inline void setMode(const QString& path, mode_t mode)
{
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode) == 0);
}
