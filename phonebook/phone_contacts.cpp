/*
 * Finds the vCard files under one folder per phone and merges a phone's files into a single
 * result. An id from deviceIds() goes to read(), which gets the paths from cardPaths() and has
 * readCardFile() add each file to the same Contents. Nothing is cached, so each call looks at the
 * disk again.
 */
#include "phone_contacts.h"

#include "toolkit/regular_file.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace phonecontacts {

namespace {

constexpr auto kFolderPrefix = "kdeconnect-";

// Puts the id into the path unchecked, so callers must rule out separators and dot names first, as
// cardPaths() does.
QDir deviceFolder(const QString& deviceId)
{
    return QDir(contactsRoot() + QStringLiteral("/") + QLatin1String(kFolderPrefix) + deviceId);
}

// Name filters ignore case unless QDir::CaseSensitive is set, so "a.VCF" counts too.
QStringList cardFiles(const QDir& folder)
{
    return folder.entryList({QStringLiteral("*.vcf"), QStringLiteral("*.vcard")},
                            QDir::Files | QDir::Readable, QDir::Name);
}

} // namespace

QString contactsRoot()
{
    // GenericDataLocation follows $XDG_DATA_HOME, as KDE Connect does.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/kpeoplevcard");
}

QStringList deviceIds()
{
    const QDir root(contactsRoot());
    QStringList ids;
    const QString prefix = QLatin1String(kFolderPrefix);
    for (const QString& name : root.entryList({prefix + QStringLiteral("*")},
                                              QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // "kdeconnect-ab12" gives "ab12"; a folder named by the bare prefix gives an empty id and
        // is skipped.
        const QString id = name.mid(prefix.size());
        if (!id.isEmpty() && !cardFiles(QDir(root.filePath(name))).isEmpty())
            ids.append(id);
    }
    return ids;
}

QStringList cardPaths(const QString& deviceId)
{
    // An id is one folder name's tail, never a way out of the root.
    if (deviceId.isEmpty() || deviceId.contains(u'/') || deviceId == QStringLiteral("..") ||
        deviceId == QStringLiteral("."))
        return {};
    const QDir folder = deviceFolder(deviceId);
    QStringList paths;
    for (const QString& name : cardFiles(folder))
        paths.append(folder.filePath(name));
    return paths;
}

void readCardFile(const QString& path, vcard::Contents& all)
{
    // A FIFO or a device among them is skipped, never waited on.
    QFile file;
    if (!openRegularFile(file, path)) {
        all.complete = false;
        return;
    }
    const vcard::Contents contents = vcard::read(file.readAll());
    all.cards.append(contents.cards);
    all.cardsWithoutNumber += contents.cardsWithoutNumber;
    // Once false it stays false: a later whole file cannot hide an earlier broken one, whose
    // finished cards are still kept.
    all.complete = all.complete && contents.complete;
}

vcard::Contents read(const QString& deviceId)
{
    vcard::Contents all;
    for (const QString& path : cardPaths(deviceId))
        readCardFile(path, all);
    return all;
}

} // namespace phonecontacts
