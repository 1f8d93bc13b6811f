#pragma once
// The history file as anyone who opens it with SQLite sees it, for checking
// what the program wrote, and for making the states of earlier sends.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <QtTest>

class HistoryFile {
public:
    explicit HistoryFile(const QString& path)
        : connection_(QUuid::createUuid().toString())
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        database.setDatabaseName(path);
        database.open();
    }
    ~HistoryFile()
    {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }

    // Each recipient as "name|number|number key|state", in the order written.
    QStringList recipients() const
    {
        return column(QStringLiteral("SELECT name || '|' || number || '|' || number_key || '|' "
                                     "|| state FROM recipients ORDER BY id"));
    }
    // Each round as "phone|text", in the order written.
    QStringList rounds() const
    {
        return column(QStringLiteral("SELECT phone || '|' || text FROM rounds ORDER BY id"));
    }

    QStringList column(const QString& select) const
    {
        QSqlQuery query(QSqlDatabase::database(connection_, false));
        QStringList values;
        if (!query.exec(select))
            return {QStringLiteral("error: ") + query.lastError().text()};
        while (query.next())
            values << query.value(0).toString();
        return values;
    }

    bool run(const QString& statement) const
    {
        QSqlQuery query(QSqlDatabase::database(connection_, false));
        return query.exec(statement);
    }

private:
    QString connection_;
};
