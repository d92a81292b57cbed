#pragma once

// What the database and its recordsets share inside the layer; not for the programs.

#include "db/db_error.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace db {

struct RecordsetImpl;

// A prepared statement taken from the connection's cache, reset when it goes out of scope.
class Statement
{
public:
    Statement(sqlite3_stmt *s, sqlite3 *db) : stmt(s), conn(db) {}
    ~Statement()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(const QVariantList &params);
    void bindValue(int pos, const QVariant &value);
    // SQLITE_ROW, SQLITE_DONE, or an engine error turned into a DbError.
    bool step();
    QVariant column(int i) const;
    int columnCount() const { return sqlite3_column_count(stmt); }
    QString columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt, i)); }
    sqlite3_stmt *raw() const { return stmt; }

private:
    sqlite3_stmt *stmt;
    sqlite3 *conn;
};

struct DatabaseImpl
{
    sqlite3 *conn = nullptr;
    QString path;
    int lockFd = -1;
    bool closed = false;
    int savepointDepth = 0;
    QHash<QString, sqlite3_stmt *> cache;
    std::vector<std::weak_ptr<RecordsetImpl>> recordsets;

    ~DatabaseImpl();
    Statement prepare(const QString &sql);
    void checkOpen() const;
    void closeNow();
    void track(const std::shared_ptr<RecordsetImpl> &rs);
};

void closeRecordset(RecordsetImpl &rs);
// This connection wrote the row of a table: a recordset that shows it no longer holds the only
// view of it that the program has.
void noteChangedHere(RecordsetImpl &rs, const char *table, qint64 rowid);

QString quoteIdentifier(const QString &name);

} // namespace db
