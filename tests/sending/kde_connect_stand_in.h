#pragma once
// A stand-in for KDE Connect's command line program, first on PATH while it
// lives; it records each call's arguments and answers as told.

#include "program_fixture.h"

#include "sending/kde_connect.h"

#include <QSignalSpy>

#include <signal.h>

Q_DECLARE_METATYPE(KdeConnect::Failure)

class KdeConnectStandIn {
public:
    KdeConnectStandIn()
        : oldPath_(qgetenv("PATH"))
    {
        QFile::copy(QFINDTESTDATA("kdeconnect-cli"), folder_.filePath("kdeconnect-cli"));
        QFile::setPermissions(folder_.filePath("kdeconnect-cli"),
                              QFile::ReadOwner | QFile::ExeOwner);
        QDir(folder_.path()).mkdir("calls");
        answer("devices", "ok");
        qputenv("PATH", folder_.path().toLocal8Bit() + ':' + oldPath_);
    }
    ~KdeConnectStandIn() { qputenv("PATH", oldPath_); }

    void answer(const QByteArray& listMode, const QByteArray& sendMode) const
    {
        write("list-mode", listMode);
        write("send-mode", sendMode);
    }

    // How the sends to that number (as handed over) answer, whatever
    // answer() said.
    void answerSendsTo(const QString& number, const QByteArray& sendMode) const
    {
        write("send-mode-" + number, sendMode);
    }

    // A file the stand-in writes beside itself.
    QString path(const QString& name) const { return folder_.filePath(name); }

    // Ends a call of the mode "wait", which then succeeds.
    void release() const { write("release", QByteArray()); }

    // Each call's arguments, as the program got them.
    QList<QStringList> calls() const
    {
        QList<QStringList> calls;
        const QDir callsFolder(folder_.filePath("calls"));
        for (int call = 0; callsFolder.exists(QString::number(call)); ++call) {
            QStringList arguments;
            const QDir callFolder(callsFolder.filePath(QString::number(call)));
            for (int i = 0; callFolder.exists(QString::number(i)); ++i) {
                QFile file(callFolder.filePath(QString::number(i)));
                file.open(QIODevice::ReadOnly);
                arguments << QString::fromUtf8(file.readAll());
            }
            calls << arguments;
        }
        return calls;
    }

    // Whether the call that hangs still runs.
    bool hungCallRuns() const
    {
        QFile file(folder_.filePath("hung-pid"));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const int pid = file.readAll().trimmed().toInt();
        return pid > 0 && ::kill(pid, 0) == 0;
    }

private:
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QTemporaryDir folder_;
    QByteArray oldPath_;
};
