/*
 * Runs one SQLite statement again and again with changing values. A caller binds parameters, then
 * calls execute for a statement that writes, or steps with next and reads the columns of the
 * current row. Binding and execute first reset a walk still under way; bound values survive it.
 * Bound texts lie in the object's own buffers, and execute also moves the connection's generation,
 * which next leaves alone.
 */
#include "db/prepared.h"

#include "db/db_internal.h"

namespace db {

Prepared::Prepared(Database &database, const QString &sql) : d(database.d)
{
    stmt = database.impl().prepareOwn(sql);
    bump = onlyAddsRows(sql) ? 0 : 1;
    // Slot 0 stays unused: three parameters give four buffers, for positions 1 to 3. The vector is
    // not resized afterwards, because the engine holds pointers into its strings.
    buffers.resize(std::size_t(sqlite3_bind_parameter_count(stmt)) + 1);
}

Prepared::~Prepared()
{
    // A connection closed meanwhile waits for its statements: this one lets it go.
    if (stmt)
        sqlite3_finalize(stmt);
}

// Moving the vector hands over its storage without moving the strings in it, so bound text stays
// where the engine looks for it.
Prepared::Prepared(Prepared &&other) noexcept
    : d(std::move(other.d)), stmt(other.stmt), buffers(std::move(other.buffers)), bump(other.bump)
{
    other.stmt = nullptr;
}

Prepared &Prepared::operator=(Prepared &&other) noexcept
{
    if (this != &other) {
        // Finalized before the moves below, which may free the buffers it is bound to.
        if (stmt)
            sqlite3_finalize(stmt);
        d = std::move(other.d);
        stmt = other.stmt;
        buffers = std::move(other.buffers);
        bump = other.bump;
        other.stmt = nullptr;
    }
    return *this;
}

void Prepared::ready() const
{
    if (!stmt || !d)
        raise(ErrObjectNotSet);
    d->checkOpen();
}

int Prepared::parameterCount() const
{
    ready();
    return sqlite3_bind_parameter_count(stmt);
}

void Prepared::idle() const
{
    ready();
    // A walk of a query's rows ends where its values change.
    if (sqlite3_stmt_busy(stmt))
        sqlite3_reset(stmt);
}

void Prepared::bound(int rc)
{
    if (rc != SQLITE_OK)
        raiseEngine(d->conn, rc);
}

void Prepared::bindNull(int pos)
{
    idle();
    bound(sqlite3_bind_null(stmt, pos));
}

void Prepared::bind(int pos, qint64 value)
{
    idle();
    bound(sqlite3_bind_int64(stmt, pos, value));
}

void Prepared::bind(int pos, double value)
{
    idle();
    bound(sqlite3_bind_double(stmt, pos, value));
}

void Prepared::bind(int pos, QStringView text)
{
    idle();
    if (pos < 1 || std::size_t(pos) >= buffers.size())
        bound(SQLITE_RANGE);
    // The text stays in this parameter's own buffer until it is bound again, so the engine
    // need not copy it; plain ASCII, most of what is stored, is narrowed without a conversion.
    std::string &buffer = buffers[std::size_t(pos)];
    const qsizetype n = text.size();
    buffer.resize(std::size_t(n));
    const char16_t *from = reinterpret_cast<const char16_t *>(text.data());
    for (qsizetype i = 0; i < n; ++i) {
        // The first character beyond ASCII discards the narrowed part and converts the whole text:
        // for "Cè", C is written, then è (0xE8) has the buffer replaced by three UTF-8 bytes.
        if (from[i] >= 0x80) {
            const QByteArray utf8 = text.toUtf8();
            buffer.assign(utf8.constData(), std::size_t(utf8.size()));
            break;
        }
        buffer[std::size_t(i)] = char(from[i]);
    }
    // The buffer's pointer is not null even for an empty text, which would otherwise be bound as
    // Null.
    bound(sqlite3_bind_text(stmt, pos, buffer.data(), int(buffer.size()), SQLITE_STATIC));
}

void Prepared::bind(int pos, const QVariant &v)
{
    struct
    {
        Prepared &p;
        int pos;
        void null() { p.bindNull(pos); }
        void integer(qint64 i) { p.bind(pos, i); }
        void real(double d) { p.bind(pos, d); }
        void blob(const QByteArray &b)
        {
            p.idle();
            p.bound(sqlite3_bind_blob(p.stmt, pos, b.constData(), int(b.size()), SQLITE_TRANSIENT));
        }
        void text(const QString &t) { p.bind(pos, QStringView(t)); }
    } binder{*this, pos};
    visitBound(v, binder);
}

int Prepared::execute()
{
    idle();
    // With a bump of 1, generation 10 becomes 11 before the first step and 12 after the last, even
    // when the run fails, so a generation noted during the run no longer matches afterwards.
    d->generation += bump;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    d->generation += bump;
    if (rc != SQLITE_DONE) {
        const bool reading = sqlite3_stmt_readonly(stmt) != 0;
        sqlite3_reset(stmt);
        raiseEngine(d->conn, rc, reading);
    }
    sqlite3_reset(stmt);
    return sqlite3_changes(d->conn);
}

bool Prepared::next()
{
    // Not idle, which would reset the walk and give the first row each time.
    ready();
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    const bool reading = sqlite3_stmt_readonly(stmt) != 0;
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        raiseEngine(d->conn, rc, reading);
    return false;
}

void Prepared::reset()
{
    if (stmt)
        sqlite3_reset(stmt);
}

// This and the column readers below do not check the statement: call them only while next has last
// returned true.
bool Prepared::isNull(int column) const
{
    return sqlite3_column_type(stmt, column) == SQLITE_NULL;
}

qint64 Prepared::integer(int column) const
{
    return sqlite3_column_int64(stmt, column);
}

double Prepared::real(int column) const
{
    return sqlite3_column_double(stmt, column);
}

QString Prepared::text(int column) const
{
    return QString::fromUtf8(utf8(column));
}

QByteArrayView Prepared::utf8(int column) const
{
    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    // Asked for after the text, since fetching that may convert the value: the integer 12 becomes
    // two bytes.
    return QByteArrayView(text, sqlite3_column_bytes(stmt, column));
}

QVariant Prepared::value(int column) const
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(integer(column)));
    case SQLITE_FLOAT:
        return QVariant(real(column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default:
        return QVariant();
    }
}

qint64 Prepared::lastInsertRowid() const
{
    ready();
    // Read this right after execute: an insert by another statement on the connection replaces it.
    return sqlite3_last_insert_rowid(d->conn);
}

} // namespace db
