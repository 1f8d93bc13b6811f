#pragma once
// Every round sent through a phone, on disk: its text, time and phone, and
// each recipient's outcome, written before the dialog shows it, so that no
// close, restart or crash loses who got a message. The file is made at the
// first send, never before, and is read and written through the history
// module (sending/history_store.h), loaded when the history is first needed.
// A file that cannot be used is told once, in one sentence; the history is
// then off until the next start, and the file is left as it is.

#include "sending/history_store.h"

#include <QObject>

#include <functional>
#include <memory>

class SendHistory : public QObject {
    Q_OBJECT
public:
    explicit SendHistory(QObject* parent = nullptr);
    ~SendHistory() override;

    // The file, and what runs before it is made (making its folder).
    void setFile(const QString& path, std::function<void()> beforeCreate = {});
    QString path() const { return path_; }

    // The user's switch ("keep" in [history]); on unless turned off. Off,
    // nothing is read or written.
    bool isKept() const { return kept_; }
    void setKept(bool kept);
    // Whether rounds are written: kept, and no failure since the start.
    bool isWriting() const { return kept_ && !broken_; }

    // Writes the round before its first hand-over, ids filled in; false
    // when it is not kept.
    bool addRound(sendhistory::Round& round);
    void setState(qint64 recipientId, SendRound::State state, const QString& detail = QString());
    // Of these numbers, those handed over (or that may have been) with the
    // same text, its line breaks aside, at or after since; numbers are
    // compared as contactimport::sameNumber compares them.
    QList<sendhistory::Recipient> gotText(const QString& text, const QStringList& numbers,
                                          const QDateTime& since);
    // Rounds the filter finds (by text, name or number; all when empty),
    // older than beforeId (0: the newest), newest first, at most count.
    QList<sendhistory::Round> rounds(const QString& filter, qint64 beforeId, int count);
    bool removeRounds(const QList<qint64>& ids);
    // Deletes the file with every round in it, as the user asked.
    bool removeFile();

    // The text as the history compares texts: line breaks made one.
    static QByteArray textKey(const QString& text);
    // What the filter looks for: lower case, without accents; digits alone
    // for a number.
    static QString searchKey(const QString& filter);

signals:
    // The file could not be used: what the user is told, once.
    void failed(const QString& sentence);
    // Rounds were added or removed, or a state changed.
    void changed();

private:
    // The store, opened; null when off, broken, or (unless create) when
    // there is no file yet.
    sendhistory::Store* store(bool create);
    // A failed call: told once, and the history stops.
    void fail(sendhistory::Failure failure, const QString& detail);

    QString path_;
    std::function<void()> beforeCreate_;
    bool kept_ = true;
    bool broken_ = false;
    std::unique_ptr<sendhistory::Store> store_;
};
