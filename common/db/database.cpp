#include "db/database.h"

#include "db/db_internal.h"
#include "db/file_lock.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

namespace db {

QString describe(int number, const QString &detail)
{
    switch (number) {
    case ErrOutOfMemory:
        return QStringLiteral("Memoria esaurita");
    case ErrInvalidUseOfNull:
        return QStringLiteral("Utilizzo non valido di Null");
    case ErrObjectNotSet:
        return QStringLiteral("Variabile oggetto o variabile del blocco With non impostata");
    case ErrUpdateWithoutEdit:
        return QStringLiteral("Update o CancelUpdate senza AddNew o Edit.");
    case ErrNoCurrentRecord:
        return QStringLiteral("Nessun record corrente.");
    case ErrDuplicateKey:
        return QStringLiteral("Le modifiche richieste alla tabella non sono state apportate perché "
                              "avrebbero generato valori duplicati nell'indice o nella chiave "
                              "primaria.");
    case ErrFileNotFound:
        return QStringLiteral("Impossibile trovare il file '%1'.").arg(detail);
    case ErrDiskFull:
        return QStringLiteral("Spazio su disco insufficiente.");
    case ErrReadOnly:
        return QStringLiteral("Impossibile aggiornare. Il database o l'oggetto è di sola lettura.");
    case ErrDiskOrNetwork:
        return QStringLiteral("Errore di rete o del disco.");
    case ErrFileInUse:
        return QStringLiteral("Impossibile utilizzare '%1'. File già in uso.").arg(detail);
    case ErrCannotOpen:
        return QStringLiteral("Impossibile aprire il file '%1'. Il file è già aperto in modo "
                              "esclusivo da un altro utente oppure è necessario disporre "
                              "dell'autorizzazione per visualizzarne i dati.")
            .arg(detail);
    case ErrNullInKey:
        return QStringLiteral("L'indice o la chiave primaria non possono contenere valori Null.");
    case ErrTableNotFound:
        return QStringLiteral("Il modulo di gestione di database Microsoft Jet non riesce a "
                              "trovare la tabella o la query di input '%1'.")
            .arg(detail);
    case ErrRecordDeleted:
        return QStringLiteral("Record eliminato.");
    case ErrWriteConflict:
        return QStringLiteral("Il modulo di gestione di database Microsoft Jet ha interrotto il "
                              "processo perché un altro utente sta tentando di modificare "
                              "contemporaneamente gli stessi dati.");
    case ErrBusy:
        return QStringLiteral("Il database è momentaneamente in uso da parte di un altro utente o "
                              "processo che lo sta aggiornando. Attendere e ripetere "
                              "l'operazione.");
    case ErrValidation:
        // A rule of the database's own that states its text (a trigger's) is shown by it.
        if (!detail.isEmpty())
            return detail;
        return QStringLiteral("Uno o più valori non sono consentiti dalla regola di convalida "
                              "impostata per la tabella.");
    case ErrNotSupported:
        return QStringLiteral("Operazione non supportata per questo tipo di oggetto.");
    case ErrLocked:
        return QStringLiteral("Impossibile aggiornare. Bloccato da un altro utente.");
    case ErrItemNotFound:
        return QStringLiteral("Elemento non trovato in questo insieme. %1").arg(detail).trimmed();
    case ErrUnrecognizedFormat:
        return QStringLiteral("Formato di database '%1' non riconosciuto.").arg(detail);
    case ErrObjectInvalid:
        return QStringLiteral("Oggetto non valido o non più impostato.");
    case ErrIndexNotFound:
        return QStringLiteral("'%1' non è un indice in questa tabella.").arg(detail);
    case ErrSyntax:
        return QStringLiteral("Errore di sintassi nell'espressione della query '%1'.").arg(detail);
    case ErrEngine:
        return QStringLiteral("Errore imprevisto del modulo di gestione di database (codice %1).")
            .arg(detail);
    default:
        return detail.isEmpty() ? QStringLiteral("Errore del database.") : detail;
    }
}

void raise(int number, const QString &detail)
{
    throw DbError(number, describe(number, detail));
}

// Whether the system's answer to the failed write was that there is no room: the disk, the
// quota or the process's file-size limit. The engine keeps that answer for an error met while a
// statement runs; for a write that failed while it committed (the database file written at the
// end) the database file keeps its own, until its next failure.
static bool lastWriteFull(sqlite3 *conn, int extended)
{
    if (!conn)
        return false;
    const auto full = [](int err) { return err == EFBIG || err == ENOSPC || err == EDQUOT; };
    if (full(sqlite3_system_errno(conn)))
        return true;
    if (extended != SQLITE_IOERR_WRITE && extended != SQLITE_IOERR_TRUNCATE)
        return false;
    int fileErr = 0;
    return sqlite3_file_control(conn, "main", SQLITE_FCNTL_LAST_ERRNO, &fileErr) == SQLITE_OK &&
           full(fileErr);
}

void raiseEngine(sqlite3 *conn, int rc, bool reading, const QString &context)
{
    const int extended = conn ? sqlite3_extended_errcode(conn) : rc;
    switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        raise(ErrDuplicateKey);
    case SQLITE_CONSTRAINT_NOTNULL:
        raise(ErrNullInKey);
    case SQLITE_CONSTRAINT_TRIGGER:
        raise(ErrValidation, conn ? QString::fromUtf8(sqlite3_errmsg(conn)) : QString());
    default:
        break;
    }
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // Another program's write: a read has only to wait for it, so it is not told that it
        // could not update.
        raise(reading ? ErrBusy : ErrLocked);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        raise(ErrUnrecognizedFormat, context);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        raise(ErrReadOnly);
    case SQLITE_FULL:
        raise(ErrDiskFull);
    case SQLITE_IOERR:
        // A write past the file-size limit or the quota is a full disk to the user.
        raise(lastWriteFull(conn, extended) ? ErrDiskFull : ErrDiskOrNetwork);
    case SQLITE_NOMEM:
        raise(ErrOutOfMemory);
    case SQLITE_CANTOPEN:
        raise(ErrCannotOpen, context.isEmpty() && conn
                                 ? QString::fromUtf8(sqlite3_db_filename(conn, "main"))
                                 : context);
    case SQLITE_CONSTRAINT:
        raise(ErrValidation);
    default:
        raise(ErrEngine, QString::number(extended));
    }
}

QString quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

void Statement::bindValue(int pos, const QVariant &v)
{
    struct
    {
        Statement &st;
        int pos;
        int null() { return sqlite3_bind_null(st.stmt, pos); }
        int integer(qint64 i) { return sqlite3_bind_int64(st.stmt, pos, i); }
        int real(double d) { return sqlite3_bind_double(st.stmt, pos, d); }
        int blob(const QByteArray &b)
        {
            return sqlite3_bind_blob(st.stmt, pos, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        int text(const QString &t) { return st.bindText(pos, t); }
    } binder{*this, pos};
    const int rc = visitBound(v, binder);
    if (rc != SQLITE_OK)
        raiseEngine(conn, rc);
}

int Statement::bindText(int pos, const QString &text)
{
    // Most of what the programs store is plain ASCII: it is narrowed into a buffer kept for the
    // purpose rather than converted into a new array for every value (the engine copies it).
    thread_local std::string narrow;
    const qsizetype n = text.size();
    narrow.resize(std::size_t(n));
    const char16_t *from = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (from[i] >= 0x80) {
            const QByteArray t = text.toUtf8();
            return sqlite3_bind_text(stmt, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        narrow[std::size_t(i)] = char(from[i]);
    }
    return sqlite3_bind_text(stmt, pos, narrow.data(), int(n), SQLITE_TRANSIENT);
}

void Statement::bind(const QVariantList &params)
{
    if (params.size() != sqlite3_bind_parameter_count(stmt))
        throw DbError(ErrEngine, QStringLiteral("Numero di parametri errato (%1 invece di %2).")
                                     .arg(params.size())
                                     .arg(sqlite3_bind_parameter_count(stmt)));
    for (int i = 0; i < params.size(); ++i)
        bindValue(i + 1, params[i]);
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(stmt);
    raiseEngine(conn, rc, sqlite3_stmt_readonly(stmt) != 0);
}

QVariant Statement::column(int i) const
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                              sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i)));
    default:
        return QVariant();
    }
}

QVariantList Statement::row(int from) const
{
    const int n = std::max(sqlite3_column_count(stmt) - from, 0);
    // Sized once and filled in place: rows of many columns are read by the thousand.
    QVariantList out(n);
    QVariant *at = out.data();
    for (int i = 0; i < n; ++i)
        at[i] = column(from + i);
    return out;
}

DatabaseImpl::~DatabaseImpl()
{
    closeNow();
}

void DatabaseImpl::checkOpen() const
{
    if (closed)
        raise(ErrObjectInvalid);
}

Statement DatabaseImpl::prepare(const QString &sql)
{
    checkOpen();
    auto it = cache.find(sql);
    if (it != cache.end())
        return Statement(it.value(), conn);
    sqlite3_stmt *stmt = prepareOwn(sql);
    cache.insert(sql, stmt);
    return Statement(stmt, conn);
}

sqlite3_stmt *DatabaseImpl::prepareOwn(const QString &sql)
{
    checkOpen();
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(conn, text.constData(), int(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(conn));
        if (message.startsWith(QLatin1String("no such table")))
            raise(ErrTableNotFound, message.section(QLatin1Char(':'), 1).trimmed());
        // Reading the catalogue can meet another program's write, or a damaged file.
        if ((rc & 0xff) != SQLITE_ERROR)
            raiseEngine(conn, rc, true, path);
        raise(ErrSyntax, sql);
    }
    return stmt;
}

void DatabaseImpl::closeNow()
{
    if (closed || !conn)
        return;
    for (auto &weak : recordsets)
        if (auto rs = weak.lock())
            closeRecordset(*rs);
    recordsets.clear();
    for (sqlite3_stmt *stmt : std::as_const(cache))
        sqlite3_finalize(stmt);
    cache.clear();
    sqlite3_close_v2(conn);
    conn = nullptr;
    // The last user removes the lock file, as the engine did, so that a file left behind means a
    // database still open somewhere.
    releaseFileLock(Database::lockFilePath(path), lock);
    closed = true;
}

bool DatabaseImpl::readHeader(int offset, quint32 &out) const
{
    if (!counterTells || closed)
        return false;
    // Read through the engine's own descriptor: it holds no lock and takes no read transaction,
    // and a descriptor of our own could not be closed without dropping the engine's locks.
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(conn, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods)
        return false;
    unsigned char bytes[4];
    if (file->pMethods->xRead(file, bytes, 4, offset) != SQLITE_OK)
        return false;
    out = quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 |
          quint32(bytes[3]);
    return true;
}

bool DatabaseImpl::dataStamp(DataStamp &out)
{
    // In rollback-journal mode a write transaction holds the lock every other writer needs
    // before it can commit, so the counter cannot move under it but by this connection's own
    // commit or rollback, which end the transaction.
    if (!counterTells || closed)
        return false;
    if (sqlite3_txn_state(conn, "main") == SQLITE_TXN_WRITE) {
        if (!counterHeld) {
            if (!readHeader(24, heldCounter))
                return false;
            counterHeld = true;
        }
        out.fileCounter = heldCounter;
    } else {
        counterHeld = false;
        if (!readHeader(24, out.fileCounter))
            return false;
    }
    // Each write the engine names the table of counts for the recordsets of that table alone;
    // any other change (a table emptied at once, a catalogue row) counts for all of them.
    out.changes = sqlite3_total_changes64(conn) - namedChanges;
    out.generation = generation;
    return true;
}

void DatabaseImpl::track(const std::shared_ptr<RecordsetImpl> &rs)
{
    std::erase_if(recordsets, [](const auto &w) { return w.expired(); });
    recordsets.push_back(rs);
}

QString Database::lockFilePath(const QString &databasePath)
{
    return lockFileBeside(databasePath, QStringLiteral("LDB"));
}

static void rowWrittenHere(void *context, int, const char *, const char *table, sqlite3_int64 rowid)
{
    auto *impl = static_cast<DatabaseImpl *>(context);
    ++impl->namedChanges;
    for (auto &watched : impl->watchedTables)
        if (sqlite3_stricmp(watched.first.constData(), table) == 0)
            ++watched.second;
    for (const auto &weak : impl->recordsets)
        if (auto rs = weak.lock())
            noteChangedHere(*rs, table, rowid);
}

static void rolledBack(void *context)
{
    auto *impl = static_cast<DatabaseImpl *>(context);
    ++impl->generation;
    impl->counterHeld = false;
}

static int committing(void *context)
{
    static_cast<DatabaseImpl *>(context)->counterHeld = false;
    return 0;
}

Database Database::open(const QString &path, bool exclusive)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        raise(ErrFileNotFound, path);

    // A folder that lets us write no lock file opens the database without one.
    FileLock lock = takeFileLock(lockFilePath(path), exclusive);
    if (lock.outcome == FileLock::Refused)
        raise(ErrFileInUse, path);

    auto impl = std::make_shared<DatabaseImpl>();
    impl->path = path;
    impl->lock = lock;
    const QByteArray name = QFile::encodeName(path);
    // A connection serves one program's one thread: the engine need not lock it on every call.
    int rc = sqlite3_open_v2(name.constData(), &impl->conn,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(impl->conn);
        impl->conn = nullptr;
        impl->closed = true;
        releaseFileLock(lockFilePath(path), impl->lock);
        raise(rc == SQLITE_CANTOPEN ? ErrFileNotFound : ErrUnrecognizedFormat, path);
    }
    sqlite3_busy_timeout(impl->conn, 5000);
    sqlite3_extended_result_codes(impl->conn, 1);
    sqlite3_update_hook(impl->conn, rowWrittenHere, impl.get());
    sqlite3_rollback_hook(impl->conn, rolledBack, impl.get());
    sqlite3_commit_hook(impl->conn, committing, impl.get());
    // The engine opens lazily: reading the catalogue tells a damaged or foreign file at once.
    char *err = nullptr;
    rc = sqlite3_exec(impl->conn, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) {
        const int code = (rc & 0xff) == SQLITE_BUSY ? ErrFileInUse : ErrUnrecognizedFormat;
        impl->closeNow();
        raise(code, path);
    }
    // A run that stages a whole office's records while it reads the certifications would
    // otherwise evict and read again the pages it is walking: the engine's default cache is 2 MB.
    sqlite3_exec(impl->conn, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    {
        Statement mode = impl->prepare(QStringLiteral("PRAGMA journal_mode"));
        impl->counterTells = mode.step() && mode.column(0).toString().compare(
                                                QLatin1String("wal"), Qt::CaseInsensitive) != 0;
    }
    return Database(impl);
}

DatabaseImpl &Database::impl() const
{
    if (!d)
        raise(ErrObjectNotSet);
    d->checkOpen();
    return *d;
}

bool Database::isOpen() const
{
    return d && !d->closed;
}

QString Database::path() const
{
    return d ? d->path : QString();
}

void Database::close()
{
    impl().closeNow();
}

int Database::execute(const QString &sql, const QVariantList &params)
{
    auto &i = impl();
    const quint64 bump = onlyAddsRows(sql) ? 0 : 1;
    i.generation += bump;
    Statement st = i.prepare(sql);
    st.bind(params);
    while (st.step()) {
    }
    i.generation += bump;
    return sqlite3_changes(i.conn);
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    Statement st = impl().prepare(sql);
    st.bind(params);
    return st.step() ? st.column(0) : QVariant();
}

bool Database::inTransaction() const
{
    return isOpen() && !sqlite3_get_autocommit(d->conn);
}

sqlite3 *Database::handle() const
{
    return impl().conn;
}

quint64 DatabaseImpl::nextSerial()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

TableStamp Database::tableStamp(const QString &table)
{
    TableStamp stamp;
    if (!isOpen())
        return stamp;
    DatabaseImpl &i = *d;
    const QByteArray name = table.toUtf8();
    auto watched =
        std::find_if(i.watchedTables.begin(), i.watchedTables.end(), [&name](const auto &w) {
            return sqlite3_stricmp(w.first.constData(), name.constData()) == 0;
        });
    if (watched == i.watchedTables.end()) {
        i.watchedTables.emplace_back(name, 0);
        watched = i.watchedTables.end() - 1;
    }
    stamp.tableWrites = watched->second;
    stamp.otherChanges = sqlite3_total_changes64(i.conn) - i.namedChanges;
    // The data version moves with every commit of another connection, in either journal mode,
    // and never with this connection's own.
    Statement data = i.prepare(QStringLiteral("PRAGMA data_version"));
    if (!data.step())
        return stamp;
    stamp.dataVersion = sqlite3_column_int64(data.raw(), 0);
    Statement schema = i.prepare(QStringLiteral("PRAGMA schema_version"));
    if (!schema.step())
        return stamp;
    stamp.schemaVersion = sqlite3_column_int64(schema.raw(), 0);
    stamp.connection = i.serial;
    return stamp;
}

bool Database::inUse(const QString &databasePath)
{
    return fileLockHeld(lockFilePath(databasePath));
}

void Database::compact(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isFile())
        raise(ErrFileNotFound, source);
    sqlite3 *conn = nullptr;
    const QByteArray name = QFile::encodeName(source);
    int rc = sqlite3_open_v2(name.constData(), &conn, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(conn, 5000);
        sqlite3_stmt *stmt = nullptr;
        rc = sqlite3_prepare_v2(conn, "VACUUM INTO ?", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray out = QFile::encodeName(target);
            sqlite3_bind_text(stmt, 1, out.constData(), int(out.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
            sqlite3_finalize(stmt);
        }
    }
    if (rc != SQLITE_OK) {
        // The connection goes before the error is raised, but the error is read from it first.
        try {
            raiseEngine(conn, rc, false, source);
        } catch (...) {
            sqlite3_close_v2(conn);
            throw;
        }
    }
    sqlite3_close_v2(conn);
}

Transaction::Transaction(Database &db) : d(db.d)
{
    auto &i = db.impl();
    if (sqlite3_get_autocommit(i.conn)) {
        // Taking the write lock at the start keeps two workstations from deadlocking half-way.
        db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        savepoint = QStringLiteral("tx%1").arg(++i.savepointDepth);
        db.execute(QStringLiteral("SAVEPOINT ") + savepoint);
    }
}

Transaction::~Transaction()
{
    if (!done) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (done)
        return;
    done = true;
    Database db(d);
    if (savepoint.isEmpty()) {
        db.execute(QStringLiteral("COMMIT"));
    } else {
        db.execute(QStringLiteral("RELEASE ") + savepoint);
        --d->savepointDepth;
    }
}

void Transaction::rollback()
{
    if (done)
        return;
    done = true;
    if (!d || d->closed)
        return;
    Database db(d);
    if (savepoint.isEmpty()) {
        if (!sqlite3_get_autocommit(d->conn))
            db.execute(QStringLiteral("ROLLBACK"));
    } else {
        db.execute(QStringLiteral("ROLLBACK TO ") + savepoint);
        db.execute(QStringLiteral("RELEASE ") + savepoint);
        --d->savepointDepth;
    }
}

} // namespace db
