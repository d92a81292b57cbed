#pragma once

// What the database and its recordsets share inside the layer; not for the programs.

#include "db/db_error.h"
#include "db/file_lock.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace db {

struct RecordsetImpl;
struct QueryShape;

// How a value is bound, by what it holds: `to` receives null(), integer(qint64), real(double),
// blob(const QByteArray &) or text(const QString &). The plain statements and the statements
// prepared for long runs bind alike through it.
template <typename Binder> auto visitBound(const QVariant &v, Binder &&to)
{
    if (v.isNull() || !v.isValid())
        return to.null();
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return to.integer(qint64(v.toLongLong()));
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return to.integer(qint64(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return to.real(v.toDouble());
    case QMetaType::QByteArray:
        return to.blob(*static_cast<const QByteArray *>(v.constData()));
    case QMetaType::QString:
        return to.text(*static_cast<const QString *>(v.constData()));
    default:
        return to.text(v.toString());
    }
}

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
    int bindText(int pos, const QString &text);
    // SQLITE_ROW, SQLITE_DONE, or an engine error turned into a DbError.
    bool step();
    QVariant column(int i) const;
    // The columns of the row the statement stands on, from column `from` on.
    QVariantList row(int from = 0) const;
    int columnCount() const { return sqlite3_column_count(stmt); }
    QString columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt, i)); }
    sqlite3_stmt *raw() const { return stmt; }

private:
    sqlite3_stmt *stmt;
    sqlite3 *conn;
};

// What rows read ahead of a walk rest on: this connection's writes to the walk's own table and
// the changes the engine did not name a table for, the statements that may undo or reshape rows,
// and the commits of other programs, which bump the change counter in the database file's
// header. Rows read under one stamp stay true while the stamp does; a run that writes one table
// while it reads others keeps what it read.
struct DataStamp
{
    sqlite3_int64 changes = -1;
    quint64 generation = 0;
    quint32 fileCounter = 0;
    quint64 tableWrites = 0;
    bool operator==(const DataStamp &) const = default;
};

// What the layer reads of a table's columns when a recordset opens on it.
struct TableInfo
{
    QStringList columns;
    int autoIncrement = -1; // the column the database numbers on insert, never reusing a number
    QVariantList defaults;
    QList<bool> notNull;
    QList<bool> numeric; // columns whose declared type makes them numbers
    // What a read of the whole row selects: "*", or the columns above, quoted, where the table
    // holds the layer's own identity column (IDENTITY_COLUMN), which no program reads.
    QString everyColumn = QStringLiteral("*");
};

// Whether a statement only adds rows (an INSERT, of a row or of a query's rows): the engine names
// the table of every row it writes, a row it replaces lies in that same table, so the rows read
// ahead of other tables stay good. Any other statement run as a whole may empty a table at once,
// change the schema or end a transaction, which no table is named for.
inline bool onlyAddsRows(QStringView sql)
{
    sql = sql.trimmed();
    return sql.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive) &&
           (sql.size() == 6 || sql.at(6).isSpace());
}

struct DatabaseImpl
{
    sqlite3 *conn = nullptr;
    QString path;
    FileLock lock;
    bool closed = false;
    int savepointDepth = 0;
    QHash<QString, sqlite3_stmt *> cache;
    std::vector<std::weak_ptr<RecordsetImpl>> recordsets;
    // Bumped by every statement run through execute (transaction control, schema changes) but
    // those that only add rows, and by every rollback, which undo rows without counting as changes.
    quint64 generation = 0;
    // Rows written by this connection that the engine named the table of.
    sqlite3_int64 namedChanges = 0;
    // The header's change counter tells other programs' commits only in rollback-journal mode.
    bool counterTells = false;
    // While this connection holds a write transaction no other program can commit: the counter
    // read once in it holds until the transaction ends.
    bool counterHeld = false;
    quint32 heldCounter = 0;
    // Table descriptions, kept while the schema version stays the one they were read under.
    QHash<QString, TableInfo> tableInfos;
    qint64 tableInfoSchema = -1;
    // How each query text opens, kept while the schema version stays the one it was read under.
    QHash<QString, std::shared_ptr<QueryShape>> queryShapes;
    // Tells this connection from any other, one closed before it included.
    quint64 serial = nextSerial();
    // The tables whose writes by this connection are counted, each with its count since it was
    // first asked about; most programs watch none.
    std::vector<std::pair<QByteArray, quint64>> watchedTables;

    ~DatabaseImpl();
    Statement prepare(const QString &sql);
    // A statement of the caller's own, outside the cache: the caller finalizes it.
    sqlite3_stmt *prepareOwn(const QString &sql);
    void checkOpen() const;
    void closeNow();
    void track(const std::shared_ptr<RecordsetImpl> &rs);
    // False when it cannot be told whether the data changed: rows must then be read afresh.
    bool dataStamp(DataStamp &out);
    // A big-endian number of the database file's header, read without a lock.
    bool readHeader(int offset, quint32 &out) const;
    static quint64 nextSerial();
};

void closeRecordset(RecordsetImpl &rs);
// This connection wrote the row of a table: a recordset that shows it no longer holds the only
// view of it that the program has.
void noteChangedHere(RecordsetImpl &rs, const char *table, qint64 rowid);

QString quoteIdentifier(const QString &name);

} // namespace db
