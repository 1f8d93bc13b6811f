#include "program_folder.h"

#include "toolkit/folder_lock.h"
#include "toolkit/safe_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The two files the program keeps; they always move together.
const char* const kFileNames[] = {"zelvik.ini", "adrbook.txt"};

struct Folders {
    QString programOverride;
    QString files;
    bool filesInUserFolder = false;
    // A copy that cannot write its own folder still owes the user's folder
    // its files.
    bool handOverDue = false;
};

Folders& folders()
{
    static Folders state;
    return state;
}

QString withSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString userFolder()
{
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QStringLiteral("/zelvik"));
}

// The system's own answer, not the mode bits that QFileInfo reads: root may
// write whatever the mode says, but a read-only mount refuses even root.
bool canWriteIn(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

bool holdsAnyFile(const QString& folder)
{
    for (const char* name : kFileNames)
        if (QFileInfo::exists(folder + QLatin1String(name)))
            return true;
    return false;
}

// Both files or neither: a half copy would hide the other file for good, as
// the next start finds the user's folder no longer empty.
void copyFiles(const QString& from, const QString& to)
{
    if (!holdsAnyFile(from) || holdsAnyFile(to) || !QDir().mkpath(to))
        return;
    FolderLock::madeFolder(to);
    QStringList copied;
    for (const char* name : kFileNames) {
        const QString source = from + QLatin1String(name);
        const QString target = to + QLatin1String(name);
        if (!QFileInfo::exists(source))
            continue;
        if (!QFile::copy(source, target)) {
            for (const QString& done : copied)
                QFile::remove(done);
            return;
        }
        copied << target;
        // A copy keeps the mode of its source, read-only on a read-only
        // medium; the user's own copy must take the saves.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ReadOwner |
                                          QFileDevice::WriteOwner);
    }
}

// The save file's temporary name for one of the files: its name, a dot and
// six letters. A save killed between writing it and renaming it over the
// file leaves it behind.
bool isSaveLeftover(QStringView name)
{
    for (const char* file : kFileNames) {
        const QLatin1String saved(file);
        if (!name.startsWith(saved))
            continue;
        const QStringView tail = name.sliced(saved.size());
        const auto isLetter = [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        };
        if (tail.size() == 7 && tail.front() == u'.' &&
            std::all_of(tail.begin() + 1, tail.end(), isLetter))
            return true;
    }
    return false;
}

// Said once per choice: a user who put the copy there expects its files
// beside it.
void tellWhyNotBesideProgram(const QString& program, const QString& why, const QString& user)
{
    const QString text = QStringLiteral("zelvik: the program's folder %1 is %2, so its files there "
                                        "are neither read nor written; the settings and the "
                                        "address book are kept in %3\n")
                             .arg(program, why, user);
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

QString programFolder()
{
    if (!folders().programOverride.isEmpty())
        return folders().programOverride;
    return withSlash(QCoreApplication::applicationDirPath());
}

void setProgramFolder(const QString& folder)
{
    folders().programOverride = folder.isEmpty() ? QString() : withSlash(folder);
    folders().files.clear();
}

bool isInstalledIn(const QString& programFolder)
{
    return QFileInfo::exists(programFolder +
                             QStringLiteral("../share/metainfo/" ZELVIK_APP_ID ".metainfo.xml"));
}

QString chooseFilesFolder(const QString& programFolder, const QString& userFolder)
{
    if (!isInstalledIn(programFolder) && isSafeFolder(programFolder) && canWriteIn(programFolder))
        return programFolder;
    return userFolder;
}

QString filesFolder()
{
    Folders& state = folders();
    if (state.files.isEmpty()) {
        const QString program = programFolder();
        const QString user = userFolder();
        state.files = chooseFilesFolder(program, user);
        state.filesInUserFolder = state.files == user;
        const bool portable = !isInstalledIn(program);
        const QString unsafe = portable ? whyFolderIsUnsafe(program) : QString();
        // Whatever lies there may have been planted: it is never read.
        state.handOverDue = state.filesInUserFolder && portable && unsafe.isEmpty();
        if (!unsafe.isEmpty())
            tellWhyNotBesideProgram(program, unsafe, user);
    }
    return state.files;
}

void handOverFiles()
{
    Folders& state = folders();
    filesFolder();
    if (!state.handOverDue)
        return;
    state.handOverDue = false;
    copyFiles(programFolder(), state.files);
}

void makeFilesFolder()
{
    // The program's own folder is never made again: a copy whose folder
    // went away is told so by the failing save.
    const QString folder = filesFolder();
    if (folders().filesInUserFolder && !QFileInfo::exists(folder) && QDir().mkpath(folder))
        FolderLock::madeFolder(folder);
}

void removeSaveLeftovers(const QString& folder)
{
    if (!isSafeFolder(folder))
        return;
    const QDir files(folder);
    const QStringList names = files.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!isSaveLeftover(name))
            continue;
        const QByteArray path = QFile::encodeName(files.filePath(name));
        struct stat status;
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::getuid())
            ::unlink(path.constData());
    }
}
