#pragma once

// A statement prepared once and run many times over a long writing or reading run: its values are
// bound from buffers it keeps, so that a run of thousands of rows neither copies nor allocates for
// each value, and a query's rows are read forward one at a time, without being fixed first as a
// recordset's are. Every value is a bound parameter.

#include "db/database.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace db {

class Prepared
{
public:
    Prepared() = default;
    // Raises the errors of a statement that cannot be prepared (3078 for a missing table, 3075
    // for a fault of the text).
    Prepared(Database &database, const QString &sql);
    ~Prepared();
    Prepared(Prepared &&other) noexcept;
    Prepared &operator=(Prepared &&other) noexcept;
    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;

    bool isPrepared() const { return stmt != nullptr; }
    int parameterCount() const;

    // Parameters count from 1. A value stays bound until it is bound again: a run binds only
    // what changes. Binding ends a walk of a query's rows.
    void bindNull(int pos);
    void bind(int pos, qint64 value);
    void bind(int pos, int value) { bind(pos, qint64(value)); }
    void bind(int pos, double value);
    // Bound as text, the empty text included; never as Null.
    void bind(int pos, QStringView text);
    void bind(int pos, const QString &text) { bind(pos, QStringView(text)); }
    // As the database's own statements bind a value: an invalid one as Null.
    void bind(int pos, const QVariant &value);

    // Runs a statement that returns no rows; returns the rows it changed.
    int execute();
    // Steps a query: true while a row is current. Past the last row the query is ready to run
    // again.
    bool next();
    void reset();

    // The columns of the current row, counted from 0.
    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // The text as the database holds it (UTF-8), valid until the next step; a null view for a
    // Null, an empty one for the empty text.
    QByteArrayView utf8(int column) const;
    QVariant value(int column) const;

    // The rowid of the row this connection inserted last.
    qint64 lastInsertRowid() const;

private:
    void ready() const;
    void idle() const;
    void bound(int rc);

    std::shared_ptr<DatabaseImpl> d;
    sqlite3_stmt *stmt = nullptr;
    std::vector<std::string> buffers;
    quint64 bump = 1; // how much a run moves the connection's generation
};

} // namespace db
