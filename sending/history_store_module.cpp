// The history module: the rounds sent through a phone in an SQLite file,
// through Qt SQL. Every committed state survives a crash or a power loss
// (rollback journal, full sync); a file it cannot use is left as it is.

#include "sending/history_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>

namespace {

using sendhistory::Failure;
using sendhistory::Recipient;
using sendhistory::Round;
using State = SendRound::State;

// "ZELV": tells our file from another program's SQLite file.
constexpr int kApplicationId = 0x5A454C56;

// Each entry takes the file from the version of its index to the next;
// PRAGMA user_version says which the file has. Never change one that has
// been released: add the next.
const char* const kMigrations[][4] = {
    // 0 → 1: rounds and their recipients.
    {"CREATE TABLE rounds (id INTEGER PRIMARY KEY, sent_at TEXT NOT NULL, phone TEXT NOT NULL, "
     "text TEXT NOT NULL, text_key TEXT NOT NULL, search TEXT NOT NULL)",
     "CREATE INDEX rounds_by_text ON rounds (text_key)",
     "CREATE TABLE recipients (id INTEGER PRIMARY KEY, round_id INTEGER NOT NULL REFERENCES "
     "rounds (id) ON DELETE CASCADE, position INTEGER NOT NULL, name TEXT NOT NULL, number TEXT "
     "NOT NULL, number_key TEXT NOT NULL, state TEXT NOT NULL, detail TEXT NOT NULL, changed_at "
     "TEXT NOT NULL)",
     "CREATE INDEX recipients_by_round ON recipients (round_id, position)"},
};
// The number of entries is also the newest version. With the one entry above it is 1: a file at 0
// gets that entry, a file at 1 none.
constexpr int kSchemaVersion = int(std::size(kMigrations));

// SQLite's primary result codes that tell the failures apart.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteFull = 13;
constexpr int kSqliteNotADatabase = 26;

// States as the file spells them: readable to anyone who opens it.
constexpr std::pair<State, const char*> kStateNames[] = {
    {State::Waiting, "waiting"},
    {State::Sending, "sending"},
    {State::HandedOver, "handed-over"},
    {State::Failed, "failed"},
    {State::TimedOut, "maybe-handed-over"},
    {State::NotReached, "not-reached"},
};

// A state absent from the table gives a null string. addRound() and setState() bind it without
// notNull(), so the column's NOT NULL refuses the write; a new State therefore needs its entry
// above.
QString storedName(State state)
{
    for (const auto& [known, name] : kStateNames) {
        if (known == state)
            return QString::fromLatin1(name);
    }
    return {};
}

State stateOf(const QString& name)
{
    for (const auto& [state, known] : kStateNames) {
        if (name == QLatin1String(known))
            return state;
    }
    // A state a newer program wrote is no hand-over this one knows of.
    return State::NotReached;
}

// Times in UTC, to the millisecond: they sort as text.
QString timeText(const QDateTime& time)
{
    // 10:05 at UTC+1 becomes a text ending in 09:05:00.000Z. One zone and one width for the times
    // are what the comparison of changed_at in recipientsOfText() rests on.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Qt binds a null string as NULL; every text column holds a text.
QString notNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QDateTime timeOf(const QString& text)
{
    // The stored Z makes this a UTC time, which has to be converted before it is shown as local
    // time.
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

// "1,2,3" of ids we read or were given as numbers: nothing of the user's.
QString idList(const QList<qint64>& ids)
{
    // No ids give an empty text; SQLite accepts the IN () it leads to, which matches no row.
    QStringList texts;
    texts.reserve(ids.size());
    for (qint64 id : ids)
        texts << QString::number(id);
    return texts.join(u',');
}

QString likePattern(const QString& key)
{
    // The backslash goes first, or those put before % and _ would be doubled in turn. The key 50%
    // becomes %50\%%: any text, a literal "50%", any text. It works only together with the ESCAPE
    // clause in rounds().
    QString escaped = key;
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

// Keeps one named Qt SQL connection from open() to close(). The calls that read or write rounds
// look it up through db() and need an open() that left isOpen() true. Errors go through
// failedOn(), or rolledBack() inside a transaction, which keep them for failure() and
// failureDetail().
class SqliteStore final : public sendhistory::Store {
public:
    // Qt keeps connections in a table shared by the whole process, so a unique name stops two
    // stores from replacing each other's connection.
    SqliteStore()
        : connection_(QStringLiteral("zelvik-history-") + QUuid::createUuid().toString())
    {}

    ~SqliteStore() override { close(); }

    // Checks go from the cheapest to those that need SQLite: existence, the first bytes, the
    // connection, then the version and owner in prepareFile(). The store counts as open only after
    // all have passed. Calling it again first closes the file open before.
    Failure open(const QString& path, bool create) override
    {
        close();
        const bool exists = QFileInfo::exists(path);
        // No history yet is no failure: the result is None although nothing was opened, so a
        // caller has to ask isOpen() before it reads.
        if (!exists && !create)
            return succeeded();
        if (!exists && !createFile(path))
            return failure_;
        if (exists && !looksLikeSqlite(path))
            return failed(Failure::NotHistory, QStringLiteral("no SQLite file"));
        {
            QSqlDatabase database =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
            database.setDatabaseName(path);
            if (!database.open()) {
                failedOn(database.lastError());
                close();
                return failure_;
            }
        }
        if (!prepareFile()) {
            close();
            return failure_;
        }
        open_ = true;
        return succeeded();
    }

    bool isOpen() const override { return open_; }
    Failure failure() const override { return failure_; }
    QString failureDetail() const override { return failureDetail_; }

    // Writes the round first, because its new id is what ties the recipients to it. The ids are
    // put into the caller's round as the rows are inserted, before the commit, so they count only
    // when the result is true.
    bool addRound(Round& round, const QByteArray& textKey, const QString& searchText) override
    {
        QSqlDatabase database = db();
        if (!database.transaction())
            return failedOn(database.lastError());
        QSqlQuery insertRound(database);
        insertRound.prepare(QStringLiteral(
            "INSERT INTO rounds (sent_at, phone, text, text_key, search) VALUES (?, ?, ?, ?, ?)"));
        insertRound.addBindValue(timeText(round.time));
        insertRound.addBindValue(notNull(round.phone));
        insertRound.addBindValue(notNull(round.text));
        insertRound.addBindValue(QString::fromLatin1(textKey));
        insertRound.addBindValue(notNull(searchText));
        if (!insertRound.exec())
            return rolledBack(insertRound.lastError());
        round.id = insertRound.lastInsertId().toLongLong();
        QSqlQuery insertRecipient(database);
        insertRecipient.prepare(
            QStringLiteral("INSERT INTO recipients (round_id, position, name, number, number_key, "
                           "state, detail, changed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        // The list index is stored as position, which readRecipients() sorts by, so the recipients
        // come back in the order they were given. The statement is prepared once; after each
        // exec() the bindings start again at the first placeholder.
        for (qsizetype position = 0; position < round.recipients.size(); ++position) {
            Recipient& recipient = round.recipients[position];
            insertRecipient.addBindValue(round.id);
            insertRecipient.addBindValue(position);
            insertRecipient.addBindValue(notNull(recipient.name));
            insertRecipient.addBindValue(notNull(recipient.number));
            insertRecipient.addBindValue(notNull(recipient.numberKey));
            insertRecipient.addBindValue(storedName(recipient.state));
            insertRecipient.addBindValue(notNull(recipient.detail));
            insertRecipient.addBindValue(timeText(recipient.changed));
            if (!insertRecipient.exec())
                return rolledBack(insertRecipient.lastError());
            recipient.id = insertRecipient.lastInsertId().toLongLong();
        }
        if (!database.commit())
            return rolledBack(database.lastError());
        return succeeded() == Failure::None;
    }

    bool setState(qint64 recipientId, State state, const QString& detail,
                  const QDateTime& at) override
    {
        // Prepared once: a round writes a state per recipient and step.
        if (!updateState_) {
            updateState_.emplace(db());
            updateState_->prepare(QStringLiteral(
                "UPDATE recipients SET state = ?, detail = ?, changed_at = ? WHERE id = ?"));
        }
        // Values are bound by place, so their order follows the statement: state, detail,
        // changed_at, and the id last.
        updateState_->addBindValue(storedName(state));
        updateState_->addBindValue(notNull(detail));
        updateState_->addBindValue(timeText(at));
        updateState_->addBindValue(recipientId);
        // Outside a transaction of ours, SQLite commits the one statement.
        if (!updateState_->exec())
            return failedOn(updateState_->lastError());
        return succeeded() == Failure::None;
    }

    std::optional<QList<Recipient>> recipientsOfText(const QByteArray& textKey,
                                                     const QList<State>& states,
                                                     const QDateTime& since) override
    {
        // The names can stand in the SQL itself because they come from kStateNames, not from the
        // user. The text key and the time are bound. No states give IN (), and so an empty list
        // rather than a failure.
        QStringList storedNames;
        for (State state : states)
            storedNames << u'\'' + storedName(state) + u'\'';
        QSqlQuery query(db());
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT r.id, r.name, r.number, r.number_key, r.state, "
                                     "r.detail, r.changed_at FROM recipients r JOIN rounds ON "
                                     "rounds.id = r.round_id WHERE rounds.text_key = ? AND "
                                     "r.changed_at >= ? AND r.state IN (%1) ORDER BY r.id")
                          .arg(storedNames.join(u',')));
        query.addBindValue(QString::fromLatin1(textKey));
        query.addBindValue(timeText(since));
        if (!query.exec()) {
            failedOn(query.lastError());
            return std::nullopt;
        }
        QList<Recipient> found;
        while (query.next())
            found << recipientOf(query, 0);
        succeeded();
        return found;
    }

    // Pages by id instead of by offset: passing the id of the last round received as beforeId
    // gives the next older page, even when newer rounds were added meanwhile. The recipients of
    // the whole page are then read with one more query.
    std::optional<QList<Round>> rounds(const QString& searchKey, qint64 beforeId,
                                       int count) override
    {
        QString sql = QStringLiteral("SELECT id, sent_at, phone, text FROM rounds");
        QStringList conditions;
        if (beforeId > 0)
            conditions << QStringLiteral("id < ?");
        if (!searchKey.isEmpty())
            conditions << QStringLiteral("search LIKE ? ESCAPE '\\'");
        if (!conditions.isEmpty())
            sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        sql += QStringLiteral(" ORDER BY id DESC LIMIT ?");
        QSqlQuery query(db());
        query.setForwardOnly(true);
        query.prepare(sql);
        // Bound under the same conditions and in the same order as the clauses were added above; a
        // new condition has to be put at the same place in both.
        if (beforeId > 0)
            query.addBindValue(beforeId);
        if (!searchKey.isEmpty())
            query.addBindValue(likePattern(searchKey));
        query.addBindValue(count);
        if (!query.exec()) {
            failedOn(query.lastError());
            return std::nullopt;
        }
        QList<Round> found;
        QList<qint64> ids;
        while (query.next()) {
            Round round;
            round.id = query.value(0).toLongLong();
            round.time = timeOf(query.value(1).toString());
            round.phone = query.value(2).toString();
            round.text = query.value(3).toString();
            ids << round.id;
            found << round;
        }
        if (found.isEmpty())
            return found;
        if (!readRecipients(found, ids))
            return std::nullopt;
        succeeded();
        return found;
    }

    // Deletes from rounds only. Their recipients go through ON DELETE CASCADE, which works because
    // prepareFile() turns foreign keys on for this connection.
    bool removeRounds(const QList<qint64>& ids) override
    {
        QSqlDatabase database = db();
        if (!database.transaction())
            return failedOn(database.lastError());
        QSqlQuery query(database);
        if (!query.exec(QStringLiteral("DELETE FROM rounds WHERE id IN (%1)").arg(idList(ids))))
            return rolledBack(query.lastError());
        if (!database.commit())
            return rolledBack(database.lastError());
        return succeeded() == Failure::None;
    }

private:
    // False keeps Qt from opening a closed connection on lookup. Qt ties a connection to the
    // thread that made it, so a store is used on the thread that called open().
    QSqlDatabase db() const { return QSqlDatabase::database(connection_, false); }

    void close()
    {
        // The prepared query holds on to the connection, so it has to go before removeDatabase().
        // It also belongs to the old file: setState() prepares a new one after the next open().
        updateState_.reset();
        open_ = false;
        if (QSqlDatabase::contains(connection_)) {
            db().close();
            QSqlDatabase::removeDatabase(connection_);
        }
    }

    // Clears what an earlier call left behind, so that failure() speaks of the last call.
    Failure succeeded()
    {
        failure_ = Failure::None;
        failureDetail_.clear();
        return Failure::None;
    }

    Failure failed(Failure failure, const QString& detail)
    {
        failure_ = failure;
        failureDetail_ = detail;
        return failure;
    }

    // The result is false in each case, so that a bool method can record the error and give up in
    // one return statement.
    bool failedOn(const QSqlError& error)
    {
        const int code = error.nativeErrorCode().toInt();
        Failure failure = Failure::Other;
        if (code == kSqliteReadOnly || code == kSqliteCantOpen)
            failure = Failure::Unwritable;
        else if (code == kSqliteFull)
            failure = Failure::DiskFull;
        else if (code == kSqliteCorrupt || code == kSqliteNotADatabase)
            failure = Failure::NotHistory;
        failed(failure, error.text());
        return false;
    }

    // For errors after transaction() has succeeded, a failed commit included: without the rollback
    // the transaction could stay open and take in later writes.
    bool rolledBack(const QSqlError& error)
    {
        failedOn(error);
        db().rollback();
        return false;
    }

    // Made by us, for the user alone: SQLite gives its journal the same mode.
    bool createFile(const QString& path)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return true;
        failed(file.error() == QFileDevice::ResourceError ? Failure::DiskFull : Failure::Unwritable,
               file.errorString());
        return false;
    }

    // An empty file is one SQLite has yet to write; anything else must
    // start as SQLite's files do.
    static bool looksLikeSqlite(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return true; // SQLite's own open tells what is wrong
        // The 16 bytes are the 15 characters and the zero byte that ends the literal. A file with
        // 1 to 15 bytes is unequal and so refused.
        const QByteArray header = file.read(16);
        return header.isEmpty() || header == QByteArray("SQLite format 3", 16);
    }

    std::optional<int> pragma(const QString& name)
    {
        QSqlQuery query(db());
        if (!query.exec(QStringLiteral("PRAGMA ") + name) || !query.next()) {
            failedOn(query.lastError());
            return std::nullopt;
        }
        return query.value(0).toInt();
    }

    bool run(QSqlQuery& query, const QString& statement)
    {
        return query.exec(statement) || failedOn(query.lastError());
    }

    // Decides from three numbers in the file whether it is ours and readable before anything is
    // written, so a foreign or newer file is turned away untouched. Only then come the
    // connection's settings, the migration and the mending of interrupted hand-overs, which needs
    // the tables to exist.
    bool prepareFile()
    {
        const std::optional<int> version = pragma(QStringLiteral("user_version"));
        const std::optional<int> application = pragma(QStringLiteral("application_id"));
        if (!version || !application)
            return false;
        // 0 for a file that has never had a table.
        const std::optional<int> tables = pragma(QStringLiteral("schema_version"));
        if (!tables)
            return false;
        // With an application id, that alone decides. Without one, only a blank file passes:
        // version 0 and schema 0 is a new file, while version 0 and schema 5 has had tables made
        // by someone else.
        const bool foreign =
            *application != 0 ? *application != kApplicationId : *version != 0 || *tables != 0;
        if (foreign) {
            failed(Failure::NotHistory, QStringLiteral("another program's file"));
            return false;
        }
        if (*version > kSchemaVersion) {
            failed(Failure::Newer, QStringLiteral("schema version %1").arg(*version));
            return false;
        }
        // These run before migrate() because SQLite ignores a change of foreign_keys inside a
        // transaction. That setting and synchronous belong to the connection, not the file, so
        // they are needed at each open.
        QSqlQuery query(db());
        // Every commit on the disk before it returns.
        if (!run(query, QStringLiteral("PRAGMA journal_mode = DELETE")) ||
            !run(query, QStringLiteral("PRAGMA synchronous = FULL")) ||
            !run(query, QStringLiteral("PRAGMA foreign_keys = ON")))
            return false;
        return migrate(*version) && endInterruptedHandOvers();
    }

    // The steps, the new version and the application id are one transaction: a failure at any
    // point leaves the file at its old version, and the next open() starts again from there.
    bool migrate(int from)
    {
        if (from == kSchemaVersion)
            return true;
        QSqlDatabase database = db();
        if (!database.transaction())
            return failedOn(database.lastError());
        QSqlQuery query(database);
        for (int version = from; version < kSchemaVersion; ++version) {
            for (const char* statement : kMigrations[version]) {
                // An entry has room for four statements; one with fewer is filled up with null
                // pointers, which are passed over.
                if (statement && !query.exec(QString::fromLatin1(statement)))
                    return rolledBack(query.lastError());
            }
        }
        if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion)) ||
            !query.exec(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId)))
            return rolledBack(query.lastError());
        if (!database.commit())
            return rolledBack(database.lastError());
        return true;
    }

    // A hand-over that ran when the program ended may have gone out.
    bool endInterruptedHandOvers()
    {
        QSqlQuery query(db());
        if (!query.exec(QStringLiteral("SELECT 1 FROM recipients WHERE state = 'sending' LIMIT 1")))
            return failedOn(query.lastError());
        // A file nobody may write can still be read when no hand-over ran.
        if (!query.next())
            return true;
        // Ends the SELECT, which still stands on its first row, before the same query object
        // writes.
        query.finish();
        // Only the state changes. changed_at keeps the time written with "sending", so
        // recipientsOfText() still judges the recipient by that time.
        return run(query, QStringLiteral("UPDATE recipients SET state = '%1' WHERE state = "
                                         "'sending'")
                              .arg(storedName(State::TimedOut)));
    }

    // Reads seven columns in a fixed order starting at first: 0 in recipientsOfText(), 1 in
    // readRecipients(), where round_id comes before them. Both SELECTs have to keep that order.
    static Recipient recipientOf(const QSqlQuery& query, int first)
    {
        Recipient recipient;
        recipient.id = query.value(first).toLongLong();
        recipient.name = query.value(first + 1).toString();
        recipient.number = query.value(first + 2).toString();
        recipient.numberKey = query.value(first + 3).toString();
        recipient.state = stateOf(query.value(first + 4).toString());
        recipient.detail = query.value(first + 5).toString();
        recipient.changed = timeOf(query.value(first + 6).toString());
        return recipient;
    }

    bool readRecipients(QList<Round>& rounds, const QList<qint64>& ids)
    {
        QSqlQuery query(db());
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT round_id, id, name, number, number_key, state, "
                                       "detail, changed_at FROM recipients WHERE round_id IN "
                                       "(%1) ORDER BY round_id DESC, position")
                            .arg(idList(ids))))
            return failedOn(query.lastError());
        // Both lists run from the highest round id down, so one pass pairs them and the index
        // never goes back. For rounds 9, 7, 4 and recipients of 9, 9, 4 it stays at 0 twice, then
        // moves to 2; round 7 keeps an empty list.
        qsizetype at = 0;
        while (query.next()) {
            const qint64 roundId = query.value(0).toLongLong();
            while (at < rounds.size() && rounds[at].id != roundId)
                ++at;
            if (at == rounds.size())
                break;
            rounds[at].recipients << recipientOf(query, 1);
        }
        return true;
    }

    QString connection_;
    bool open_ = false;
    Failure failure_ = Failure::None;
    QString failureDetail_;
    std::optional<QSqlQuery> updateState_;
};

} // namespace

// The number is fixed when the module is built, so a loader can compare it with its own
// kInterfaceVersion before it uses a Store. C linkage keeps the symbol equal to kVersionSymbol.
extern "C" Q_DECL_EXPORT int zelvikHistoryVersion()
{
    return sendhistory::kInterfaceVersion;
}

// The caller owns the store and deletes it through the virtual destructor, which closes the file.
// Name and signature have to match kCreateSymbol and CreateFunction, as no compiler checks a
// symbol looked up by name.
extern "C" Q_DECL_EXPORT sendhistory::Store* zelvikCreateHistoryStore()
{
    return new SqliteStore;
}
