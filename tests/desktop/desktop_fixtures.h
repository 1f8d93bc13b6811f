#pragma once
// Shared by the desktop tests: folders as a user's system has them, a
// read-only one and an installed tree.

#include "reliability/fault_makers.h"

#include <QtTest>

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
