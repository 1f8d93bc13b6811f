#pragma once
// The contacts KDE Connect copies from phones, as a test lays them out: a
// temporary data folder is XDG_DATA_HOME while this lives, and the former
// value comes back afterwards.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class CopiedPhoneContacts {
public:
    CopiedPhoneContacts()
        : oldDataHome_(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_.path()));
    }
    ~CopiedPhoneContacts()
    {
        if (oldDataHome_.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldDataHome_);
    }
    CopiedPhoneContacts(const CopiedPhoneContacts&) = delete;
    CopiedPhoneContacts& operator=(const CopiedPhoneContacts&) = delete;

    // A file under the data folder, its folders made first.
    void write(const QString& relativePath, const QByteArray& bytes) const
    {
        const QString path = dataHome_.filePath(relativePath);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A card file of the phone's copy.
    void writeCards(const QString& deviceId, const QString& fileName, const QByteArray& cards) const
    {
        write(phoneFolder(deviceId) + u'/' + fileName, cards);
    }

    // Where a card file of the phone's copy is.
    QString cardPath(const QString& deviceId, const QString& fileName) const
    {
        return dataHome_.filePath(phoneFolder(deviceId) + u'/' + fileName);
    }

    // A phone's folder with no card in it, as a plugin that copied nothing
    // leaves it.
    void addEmptyPhone(const QString& deviceId) const
    {
        QVERIFY(QDir().mkpath(dataHome_.filePath(phoneFolder(deviceId))));
    }

private:
    static QString phoneFolder(const QString& deviceId)
    {
        return QStringLiteral("kpeoplevcard/kdeconnect-") + deviceId;
    }

    QTemporaryDir dataHome_;
    QByteArray oldDataHome_;
};
