#pragma once
// What the program and its history module (libzelvik_history.so) share. The
// module keeps the rounds sent through a phone in an SQLite file through Qt
// SQL, which the program loads with the module the first time it needs the
// history, so that no start maps it. The program and the module are built
// together: they meet at a C++ interface and one unmangled function that
// makes the store.

#include "sending/send_round.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace sendhistory {

struct Recipient {
    qint64 id = 0;
    QString name;
    // As the user typed it or the address book has it.
    QString number;
    // contactimport::numberKey() when the round was written; a later
    // program may key numbers otherwise, so numbers are compared anew.
    QString numberKey;
    SendRound::State state = SendRound::State::Waiting;
    // What went wrong, in the user's words.
    QString detail;
    QDateTime changed;

    friend bool operator==(const Recipient&, const Recipient&) = default;
};

struct Round {
    qint64 id = 0;
    QDateTime time;
    // The phone's name as KDE Connect lists it.
    QString phone;
    QString text;
    QList<Recipient> recipients;
};

// Why the file could not be used.
enum class Failure {
    None,
    Unwritable, // a read-only folder or file
    DiskFull,
    NotHistory, // corrupt, or another program's file
    Newer,      // written by a newer Zelvik
    NoModule,   // the history module could not be loaded
    Other,
};

class Store {
public:
    virtual ~Store() = default;

    // Opens the file; a missing file is created (readable by its user only)
    // only when create. Each failure leaves the file as it was. A recipient
    // whose hand-over ran when the program ended becomes TimedOut: it may
    // have been handed over.
    virtual Failure open(const QString& path, bool create) = 0;
    virtual bool isOpen() const = 0;
    // The failure of the last call, and SQLite's own words for it.
    virtual Failure failure() const = 0;
    virtual QString failureDetail() const = 0;

    // The round and its recipients in one transaction; ids are filled in.
    // textKey: the text with its line breaks aside (textKey()); searchText:
    // what the filter finds the round by.
    virtual bool addRound(Round& round, const QByteArray& textKey, const QString& searchText) = 0;
    // One recipient's state, in a transaction of its own.
    virtual bool setState(qint64 recipientId, SendRound::State state, const QString& detail,
                          const QDateTime& at) = 0;
    // The recipients of rounds of that text whose state is one of states,
    // changed at or after since.
    virtual std::optional<QList<Recipient>> recipientsOfText(const QByteArray& textKey,
                                                             const QList<SendRound::State>& states,
                                                             const QDateTime& since) = 0;
    // Rounds whose search text holds searchKey (all when empty), older than
    // beforeId (0: the newest), newest first, at most count.
    virtual std::optional<QList<Round>> rounds(const QString& searchKey, qint64 beforeId,
                                               int count) = 0;
    virtual bool removeRounds(const QList<qint64>& ids) = 0;
};

// Raised whenever Store or the data it takes changes.
inline constexpr int kInterfaceVersion = 1;
inline constexpr char kVersionSymbol[] = "zelvikHistoryVersion";
inline constexpr char kCreateSymbol[] = "zelvikCreateHistoryStore";
using CreateFunction = Store* (*)();

} // namespace sendhistory
