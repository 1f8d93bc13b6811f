#include "safe_folder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links a save follows at most, as the save file does.
constexpr int kMaxLinks = 128;

} // namespace

QString whyFolderIsUnsafe(const QString& folder)
{
    struct stat status;
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return QStringLiteral("missing");
    if (status.st_uid != ::getuid() && status.st_uid != 0)
        return QStringLiteral("owned by another user");
    if (status.st_mode & S_IWOTH)
        return QStringLiteral("writable by every user");
    if (status.st_mode & S_IWGRP)
        return QStringLiteral("writable by its group");
    return {};
}

bool mayWriteThrough(const QString& path)
{
    QFileInfo file(path);
    if (!file.isSymLink())
        return true;
    for (int links = 0; file.isSymLink(); ++links) {
        if (links == kMaxLinks)
            return false;
        file.setFile(file.symLinkTarget());
        // Each step in a folder that someone else may change could be
        // turned elsewhere between this check and the save.
        if (!isSafeFolder(file.absolutePath()))
            return false;
    }
    struct stat status;
    if (::lstat(QFile::encodeName(file.absoluteFilePath()).constData(), &status) != 0)
        return errno == ENOENT;
    return S_ISREG(status.st_mode) && status.st_uid == ::getuid();
}
