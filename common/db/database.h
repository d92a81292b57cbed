#pragma once

#include "db/db_error.h"
#include "db/recordset.h"

#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;

namespace db {

struct DatabaseImpl;

// What tells whether one table still holds what the program saw in it: this connection's writes
// to the table, the changes of this connection that the engine names no table for (a table
// emptied at once), the schema, and every commit of another connection to the database, whatever
// it wrote. Two stamps of a table on one open database are equal only while nothing has written
// the table between them; an unknown stamp (of a closed database) equals none.
//
// A stamp taken inside a transaction counts that transaction's writes so far: a rollback undoes
// them without counting, so only a stamp taken outside any transaction makes a reference to
// compare later stamps with.
struct TableStamp
{
    quint64 connection = 0; // the serial of the open connection; 0 when unknown
    quint64 tableWrites = 0;
    qint64 otherChanges = 0;
    qint64 dataVersion = 0;
    qint64 schemaVersion = 0;
    bool known() const { return connection != 0; }
    bool operator==(const TableStamp &other) const
    {
        return known() && connection == other.connection && tableWrites == other.tableWrites &&
               otherChanges == other.otherChanges && dataVersion == other.dataVersion &&
               schemaVersion == other.schemaVersion;
    }
};

// The open year database. A handle: copies refer to the same connection. A default-constructed
// handle holds nothing (closing it raises 91); a closed one raises 3420, as the engine did, so
// that the close-down can pass over both.
class Database
{
public:
    Database() = default;

    // Opens an existing database; never creates one. Shared unless exclusive: the lock file beside
    // the database records every user, and an exclusive open is refused while anyone else holds it.
    static Database open(const QString &path, bool exclusive = false);

    bool isNothing() const { return !d; }
    bool isOpen() const;
    QString path() const;
    void close();

    // Runs a statement whose values are all bound parameters; returns the rows it changed.
    int execute(const QString &sql, const QVariantList &params = {});
    // The first column of the first row of a query, Null when there is none.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    // A table-type recordset in stored order until an index is set.
    Recordset openTable(const QString &table);
    // A query recordset: its rows are fixed when it opens; on a plain select of one table they can
    // be edited and deleted.
    Recordset openQuery(const QString &sql, const QVariantList &params = {});

    bool inTransaction() const;
    sqlite3 *handle() const;

    // The stamp of a table as it stands now; unknown when the database is not open.
    TableStamp tableStamp(const QString &table);

    // The lock file that marks a database as open somewhere: its name with the extension "LDB".
    static QString lockFilePath(const QString &databasePath);
    // True while some program, on this machine or another that shares the folder, holds it open,
    // and whenever something other than a lock file (a folder, a device) has the lock file's name.
    static bool inUse(const QString &databasePath);
    // Writes a compacted copy of a closed database into a new file.
    static void compact(const QString &source, const QString &target);

private:
    explicit Database(std::shared_ptr<DatabaseImpl> impl) : d(std::move(impl)) {}
    DatabaseImpl &impl() const;
    std::shared_ptr<DatabaseImpl> d;
    friend class Transaction;
    friend class Prepared;
};

// One transaction around a long writing run: committed by commit(), rolled back when it goes out
// of scope without it, so a failure half-way leaves the database as it was. Nests through
// savepoints.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    void rollback();

private:
    std::shared_ptr<DatabaseImpl> d;
    QString savepoint;
    bool done = false;
};

} // namespace db
