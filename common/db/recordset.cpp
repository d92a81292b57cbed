#include "db/recordset.h"

#include "db/database.h"
#include "db/db_internal.h"
#include "db/rows.h"

#include "vb.h"

#include <QRegularExpression>
#include <cstdint>
#include <cstring>

namespace db {

namespace {

enum class Position { Undefined, BeforeFirst, AfterLast, OnRow, OnDeleted };

TableInfo readTableInfo(DatabaseImpl &dbi, const QString &table)
{
    TableInfo info;
    {
        Statement st = dbi.prepare(QStringLiteral("SELECT name, dflt_value, pk, type, \"notnull\" "
                                                  "FROM pragma_table_info(?)"));
        st.bind({table});
        int pkCount = 0, pkColumn = -1;
        while (st.step()) {
            info.columns << st.column(0).toString();
            info.defaults << st.column(1);
            info.notNull << (st.column(4).toInt() != 0 || st.column(2).toInt() > 0);
            const QString type = st.column(3).toString().toUpper();
            info.numeric << (type.contains(QLatin1String("INT")) ||
                             type.contains(QLatin1String("REAL")) ||
                             type.contains(QLatin1String("FLOA")) ||
                             type.contains(QLatin1String("DOUB")) ||
                             type.contains(QLatin1String("NUM")));
            if (st.column(2).toInt() > 0) {
                ++pkCount;
                if (st.column(3).toString().compare(QLatin1String("INTEGER"),
                                                    Qt::CaseInsensitive) == 0)
                    pkColumn = int(info.columns.size()) - 1;
            }
        }
        if (info.columns.isEmpty())
            raise(ErrTableNotFound, table);
        // A row's lasting identity is its rowid; the column that keeps it is the layer's, not a
        // field of the programs.
        int identity = -1;
        for (int i = 0; i < info.columns.size() && identity < 0; ++i)
            if (info.columns[i].compare(QLatin1String(IDENTITY_COLUMN), Qt::CaseInsensitive) == 0)
                identity = i;
        if (identity >= 0) {
            info.columns.removeAt(identity);
            info.defaults.removeAt(identity);
            info.notNull.removeAt(identity);
            info.numeric.removeAt(identity);
            pkColumn = pkColumn == identity ? -1 : pkColumn > identity ? pkColumn - 1 : pkColumn;
            QStringList quoted;
            for (const QString &c : std::as_const(info.columns))
                quoted << quoteIdentifier(c);
            info.everyColumn = quoted.join(QLatin1Char(','));
        }
        if (pkCount == 1 && pkColumn >= 0) {
            Statement s2 = dbi.prepare(QStringLiteral(
                "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
            s2.bind({table});
            if (s2.step() && s2.column(0).toString().contains(QLatin1String("AUTOINCREMENT"),
                                                              Qt::CaseInsensitive))
                info.autoIncrement = pkColumn;
        }
    }
    // Column defaults are expressions; evaluate each once.
    for (QVariant &d : info.defaults) {
        if (d.isNull())
            continue;
        Statement st = dbi.prepare(QStringLiteral("SELECT ") + d.toString());
        d = st.step() ? st.column(0) : QVariant();
    }
    return info;
}

// Programs open the same few tables over and over: their descriptions are read once while the
// schema stays as it was (the schema version counts every change, this connection's own
// uncommitted ones included).
TableInfo tableInfo(DatabaseImpl &dbi, const QString &table)
{
    qint64 version = 0;
    {
        Statement st = dbi.prepare(QStringLiteral("PRAGMA schema_version"));
        if (!st.step())
            return readTableInfo(dbi, table);
        version = st.column(0).toLongLong();
    }
    if (version != dbi.tableInfoSchema) {
        dbi.tableInfos.clear();
        dbi.queryShapes.clear();
        dbi.tableInfoSchema = version;
    }
    const QString key = table.toLower();
    const auto it = dbi.tableInfos.constFind(key);
    if (it != dbi.tableInfos.constEnd())
        return it.value();
    TableInfo info = readTableInfo(dbi, table);
    dbi.tableInfos.insert(key, info);
    return info;
}

enum class Collation { Binary, NoCase, Other };

// A key comparison that cannot be told without the engine.
constexpr int UNKNOWN = 2;

// Two texts in the index's order while both are plain ASCII, whatever their character width:
// UNKNOWN as soon as either holds anything else.
template <typename A, typename B>
int compareAscii(const A *p, qsizetype np, const B *q, qsizetype nq, Collation collation)
{
    const qsizetype n = std::min(np, nq);
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = p[i], d = q[i];
        if (c >= 0x80 || d >= 0x80)
            return UNKNOWN;
        if (collation == Collation::NoCase) {
            if (c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
            if (d >= 'A' && d <= 'Z')
                d += 'a' - 'A';
        }
        if (c != d)
            return c < d ? -1 : 1;
    }
    for (qsizetype i = n; i < np; ++i)
        if (p[i] >= 0x80)
            return UNKNOWN;
    for (qsizetype i = n; i < nq; ++i)
        if (q[i] >= 0x80)
            return UNKNOWN;
    return np == nq ? 0 : np < nq ? -1 : 1;
}

// How a stored key value stands against a sought one in the index's order, where that can be
// told without the engine: -1 below, 0 equal, 1 above, 2 unknown. Texts are told only in plain
// ASCII in a text column under the two collations the tables use; numbers of either kind only
// where both are exact. Anything else (Nulls, texts against numbers, which the engine converts
// by the column's affinity) is left to the engine.
int compareKeyPart(const QVariant &stored, const QVariant &sought, Collation collation,
                   bool numericColumn)
{
    if (collation == Collation::Other || stored.isNull() || sought.isNull())
        return UNKNOWN;
    const int a = stored.typeId(), b = sought.typeId();
    if (a == QMetaType::QString && b == QMetaType::QString) {
        if (numericColumn)
            return UNKNOWN;
        const QString &x = *static_cast<const QString *>(stored.constData());
        const QString &y = *static_cast<const QString *>(sought.constData());
        return compareAscii(reinterpret_cast<const char16_t *>(x.constData()), x.size(),
                            reinterpret_cast<const char16_t *>(y.constData()), y.size(), collation);
    }
    auto whole = [](const QVariant &v, qint64 &out) {
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::Short:
            out = v.toLongLong();
            return true;
        case QMetaType::Double: {
            // Only numbers a double holds exactly compare as whole numbers.
            const double d = v.toDouble();
            if (!(d > -9.0e15 && d < 9.0e15) || d != double(qint64(d)))
                return false;
            out = qint64(d);
            return true;
        }
        default:
            return false;
        }
    };
    qint64 x = 0, y = 0;
    if (whole(stored, x) && whole(sought, y))
        return x == y ? 0 : x < y ? -1 : 1;
    if (a == QMetaType::Double && b == QMetaType::Double) {
        const double x = stored.toDouble(), y = sought.toDouble();
        if (x != x || y != y)
            return UNKNOWN;
        return x == y ? 0 : x < y ? -1 : 1;
    }
    return UNKNOWN;
}

// compareKeyPart for a stored value as a row holds it, without making it a QVariant: the same
// answers, texts compared by their UTF-8 bytes, which match the characters while both are plain
// ASCII.
int compareKeyCell(const Row &row, int col, const QVariant &sought, Collation collation,
                   bool numericColumn)
{
    const int type = row.type(col);
    if (collation == Collation::Other || type == SQLITE_NULL || sought.isNull())
        return UNKNOWN;
    if (type == SQLITE_TEXT) {
        if (sought.typeId() != QMetaType::QString || numericColumn)
            return UNKNOWN;
        const QByteArrayView x = row.bytes(col);
        const QString &y = *static_cast<const QString *>(sought.constData());
        return compareAscii(reinterpret_cast<const unsigned char *>(x.data()), x.size(),
                            reinterpret_cast<const char16_t *>(y.constData()), y.size(), collation);
    }
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        const QVariant stored = type == SQLITE_INTEGER ? QVariant(qlonglong(row.cell(col).integer))
                                                       : QVariant(row.cell(col).real);
        return compareKeyPart(stored, sought, collation, numericColumn);
    }
    return UNKNOWN;
}

struct IndexInfo
{
    QStringList columns;
    QList<Collation> collations;
};

// Indexes are named after their table in the database ("FRONTESPIZIO__CHIAVE"); the programs name
// them as the table knows them ("CHIAVE").
IndexInfo readIndexInfo(DatabaseImpl &dbi, const QString &table, const QString &index)
{
    Statement st = dbi.prepare(QStringLiteral(
        "SELECT il.name FROM pragma_index_list(?) il WHERE il.name = ? COLLATE NOCASE"));
    st.bind({table, table + QStringLiteral("__") + index});
    if (!st.step())
        raise(ErrIndexNotFound, index);
    const QString stored = st.column(0).toString();
    IndexInfo info;
    Statement cols = dbi.prepare(QStringLiteral("SELECT name, coll, \"desc\" FROM "
                                                "pragma_index_xinfo(?) WHERE key ORDER BY seqno"));
    cols.bind({stored});
    while (cols.step()) {
        info.columns << cols.column(0).toString();
        const QString coll = cols.column(1).toString();
        info.collations << (cols.column(2).toInt() != 0 ? Collation::Other
                            : coll.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0
                                ? Collation::NoCase
                            : coll.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0
                                ? Collation::Binary
                                : Collation::Other);
    }
    return info;
}

} // namespace

struct RecordsetImpl
{
    std::shared_ptr<DatabaseImpl> db;
    bool closed = false;
    bool isTable = true;
    bool editable = true;
    QString table;
    QString alias; // how a query names its table, for re-reading a row
    QStringList columns;
    QHash<QString, int> byName;
    QStringList tableColumns; // the base table's columns, for writing
    TableInfo tinfo;

    // Table navigation.
    QString indexName;
    QStringList order; // quoted index columns, without the rowid that breaks ties
    QList<int> orderPos;
    QList<Collation> orderCollation;
    bool orderNullable = false;
    QHash<quint64, QString> sqlSeek;      // by the shape of the key sought
    QHash<int, QString> sqlSeekFrom;      // the rows from a key on, by how many key parts it has
    QHash<QByteArray, QString> sqlInsert; // by the columns a new row writes
    QString sqlFirst, sqlLast, sqlNextFast, sqlPrevFast, sqlNextBatch, sqlPrevBatch, sqlRow;
    QString sqlNextBounded; // sqlNextBatch up to a first key part

    // The rows that follow the current one in the walk's direction, read in one go and served
    // while nothing has been written since (neither by this connection nor by another program);
    // no statement stays open between moves, so no read lock is held while a window waits.
    struct ReadAhead
    {
        QList<qint64> rowids;
        std::shared_ptr<const RowBatch> batch;
        int count() const { return batch ? batch->count() : 0; }
        Row row(int at) const { return Row(batch, at); }
        int served = -1; // the row of `batch` the recordset stands on, -1 when none
        bool forward = true;
        bool reachedEnd = false; // nothing lies beyond the last row read
        // Rows read for seeks stop at the last one whose first key part is `bound`: past it,
        // `reachedEnd` holds only for keys that begin with `bound`.
        bool bounded = false;
        QVariant bound;
        int nextSize = 0;
        // A walk that writes as it goes spoils every read-ahead after its first row: it then
        // reads one row at a time, as it would without reading ahead.
        bool spoiledAtFirst = false;
        DataStamp stamp;
        // What is known of the rows before the first one read, for seeks answered from the rows
        // (forward only): none of them lies above `before` (index values of the row the read
        // began after), or none shares the first `floorParts` key parts of the first row.
        QVariantList before;
        int floorParts = 0;
        // Seeks answered from these rows; a seek that must ask the engine reads more rows after
        // its own only when the last rows read served one.
        int seeksServed = 0;
        void clear()
        {
            rowids.clear();
            batch.reset();
            bounded = false;
            bound.clear();
            served = -1;
            nextSize = 0;
            spoiledAtFirst = false;
            before.clear();
            floorParts = 0;
            seeksServed = 0;
        }
        void spoil()
        {
            const bool atFirst = served == 0;
            clear();
            spoiledAtFirst = atFirst;
        }
    } ahead;

    // Query rows, fixed at open.
    QList<qint64> rowids;
    QList<Row> snapshot;
    QString selectList;
    int qpos = 0;
    // Query rows are read again by their rowids, a batch at a time (1, FEW or QUERY_BATCH rowids,
    // the last repeated past the end), and served while nothing has been written since.
    static constexpr int QUERY_BATCH = 64;
    static constexpr int FEW = 8;
    // Rows read ahead for seeks: the first read after a run of seeks in key order, and the most
    // read at once as the run goes on.
    static constexpr int SEEK_FIRST = 4;
    static constexpr int SEEK_BATCH = 64;
    QString sqlQueryBatch; // up to the list of rowids' marks
    QString fewMarks, batchMarks;
    struct QueryAhead
    {
        int first = 0;
        QList<Row> rows;
        QList<bool> found;
        DataStamp stamp;
        bool valid = false;
    } queryAhead;

    Position pos = Position::Undefined;
    bool bof = false, eof = false, noMatch = false;
    qint64 rowid = 0;
    Row values;
    // The current or just-deleted row, whose index values and rowid a walk goes on from.
    Row anchorRow;
    qint64 anchorRowid = 0;

    EditMode mode = EditMode::None;
    QVariantList buffer;
    QList<bool> dirty;
    qint64 lastModified = -1;

    // The row as the program last saw it, field by field: a field takes its value when the
    // program reads it, or when the recordset comes onto the row while the field is unread. An
    // update that would write over a field someone else changed since then is refused, so a page
    // that loaded a row and stores it later never puts back what another program wrote meanwhile.
    qint64 seenRowid = -1;
    // The row as read when the recordset came onto it; a field read before the row was read
    // again keeps, pinned, the value the program saw.
    Row seenRow;
    QHash<int, QVariant> seenPinned;
    std::vector<char> seenRead; // by field, whether the program read it
    int seenFields = 0;         // how many of seenRead are set
    // This connection itself changed the row since (another recordset, a statement): what differs
    // then is the program's own doing.
    bool changedHere = false;
    // Rows of the table this connection wrote while the recordset was open.
    quint64 tableWrites = 0;
    QByteArray tableKey; // the table's name as the engine reports a write to it

    bool stamp(DataStamp &out) const
    {
        if (!db->dataStamp(out))
            return false;
        out.tableWrites = tableWrites;
        return true;
    }

    void closeNow()
    {
        closed = true;
        mode = EditMode::None;
        db.reset();
    }
    void checkOpen() const
    {
        if (closed || !db || db->closed)
            raise(ErrObjectInvalid);
    }

    // Field names as the programs spell them, found without folding their case again.
    mutable QHash<QString, int> asAsked;

    // The writers read the same names row after row, each from the same text: a name is first
    // looked for by where its text lies, in a table open-addressed by that address. An entry
    // keeps its text, so a buffer used again for another name is told apart.
    struct TextSlot
    {
        const char *at = nullptr;
        int index = -1;
        // Field names are short: kept beside the address, they are compared without a visit
        // to the heap.
        char text[20] = {};
        QByteArray longText;
        bool holds(const char *name) const
        {
            return longText.isNull() ? std::strcmp(text, name) == 0
                                     : std::strcmp(longText.constData(), name) == 0;
        }
        void keep(const char *name)
        {
            const std::size_t n = std::strlen(name);
            if (n < sizeof text) {
                std::memcpy(text, name, n + 1);
                longText = QByteArray();
            } else {
                longText = QByteArray(name, qsizetype(n));
            }
        }
    };
    struct StringSlot
    {
        const QChar *at = nullptr;
        QString name; // shares the caller's text, which therefore cannot change under it
        int index = -1;
    };
    template <typename Slot> struct ByAddress
    {
        std::vector<Slot> entries;
        int used = 0;
        // The slot of an address: the one holding it, or the free one where it belongs.
        Slot &at(const void *address)
        {
            if (entries.empty() || used * 2 >= int(entries.size())) {
                // Names built in passing each take a new address; they must not pile up.
                std::vector<Slot> old;
                old.swap(entries);
                entries.resize(old.empty() || used >= 4096 ? 256 : old.size() * 2);
                const bool keep = used < 4096;
                used = 0;
                if (keep)
                    for (Slot &s : old)
                        if (s.at) {
                            Slot &moved = probe(s.at);
                            moved = std::move(s);
                            ++used;
                        }
            }
            Slot &slot = probe(address);
            if (!slot.at)
                ++used;
            return slot;
        }
        Slot &probe(const void *address)
        {
            const auto bits = reinterpret_cast<std::uintptr_t>(address);
            const std::size_t mask = entries.size() - 1;
            for (std::size_t k = (bits * 0x9E3779B97F4A7C15ull) >> 40;; ++k) {
                Slot &slot = entries[k & mask];
                if (!slot.at || slot.at == address)
                    return slot;
            }
        }
    };
    mutable ByAddress<TextSlot> textSlots;
    mutable ByAddress<StringSlot> stringSlots;

    int fieldIndex(const char *name) const
    {
        TextSlot &slot = textSlots.at(name);
        if (slot.at == name && slot.holds(name))
            return slot.index;
        const int i = fieldIndexByName(QString::fromLatin1(name));
        slot.at = name;
        slot.keep(name);
        slot.index = i;
        return i;
    }

    int fieldIndex(const QString &name) const
    {
        StringSlot &slot = stringSlots.at(name.constData());
        if (slot.at == name.constData() && slot.name == name)
            return slot.index;
        const int i = fieldIndexByName(name);
        slot.at = name.constData();
        slot.name = name;
        slot.index = i;
        return i;
    }

    int fieldIndexByName(const QString &name) const
    {
        const auto asked = asAsked.constFind(name);
        if (asked != asAsked.constEnd())
            return asked.value();
        const auto it = byName.constFind(name.toLower());
        if (it == byName.constEnd())
            raise(ErrItemNotFound, name);
        // Names built in passing are each a new text; they must not pile up.
        if (asAsked.size() >= 4096)
            asAsked.clear();
        asAsked.insert(name, it.value());
        return it.value();
    }

    void buildTableSql()
    {
        const QString t = quoteIdentifier(table);
        QStringList asc, desc;
        for (const QString &c : order) {
            asc << c;
            desc << c + QStringLiteral(" DESC");
        }
        asc << QStringLiteral("rowid");
        desc << QStringLiteral("rowid DESC");
        const QString tuple = order.isEmpty() ? QStringLiteral("rowid")
                                              : QLatin1Char('(') + order.join(QLatin1Char(',')) +
                                                    QStringLiteral(",rowid)");
        QString marks = QStringLiteral("?");
        for (int i = 0; i < order.size(); ++i)
            marks += QStringLiteral(",?");
        if (!order.isEmpty())
            marks = QLatin1Char('(') + marks + QLatin1Char(')');
        const QString head =
            QStringLiteral("SELECT rowid, ") + tinfo.everyColumn + QStringLiteral(" FROM ") + t;
        sqlFirst = head + QStringLiteral(" ORDER BY ") + asc.join(QLatin1Char(',')) +
                   QStringLiteral(" LIMIT 1");
        sqlLast = head + QStringLiteral(" ORDER BY ") + desc.join(QLatin1Char(',')) +
                  QStringLiteral(" LIMIT 1");
        sqlNextFast = head + QStringLiteral(" WHERE ") + tuple + QStringLiteral(" > ") + marks +
                      QStringLiteral(" ORDER BY ") + asc.join(QLatin1Char(',')) +
                      QStringLiteral(" LIMIT 1");
        sqlPrevFast = head + QStringLiteral(" WHERE ") + tuple + QStringLiteral(" < ") + marks +
                      QStringLiteral(" ORDER BY ") + desc.join(QLatin1Char(',')) +
                      QStringLiteral(" LIMIT 1");
        sqlRow = head + QStringLiteral(" WHERE rowid = ?");
        sqlNextBatch = sqlNextFast.chopped(1) + QLatin1Char('?');
        sqlPrevBatch = sqlPrevFast.chopped(1) + QLatin1Char('?');
        // The first key part's upper bound keeps the engine's range on the index.
        sqlNextBounded = order.isEmpty()
                             ? QString()
                             : head + QStringLiteral(" WHERE ") + tuple + QStringLiteral(" > ") +
                                   marks + QStringLiteral(" AND ") + order.first() +
                                   QStringLiteral(" <= ? ORDER BY ") + asc.join(QLatin1Char(',')) +
                                   QStringLiteral(" LIMIT ?");
        sqlSeek.clear();
        ahead.clear();
    }

    // Reads the rows a statement gives, the columns from `from` on, into one batch; with
    // `rowidsOut`, the first column is each row's rowid. A statement kept from before a schema
    // change has its columns only once stepped.
    static std::shared_ptr<RowBatch> readBatch(Statement &st, int from, QList<qint64> *rowidsOut,
                                               int expected = 0)
    {
        std::shared_ptr<RowBatch> batch;
        while (st.step()) {
            if (!batch) {
                batch = std::make_shared<RowBatch>(std::max(st.columnCount() - from, 0));
                batch->reserve(expected);
            }
            if (rowidsOut)
                *rowidsOut << sqlite3_column_int64(st.raw(), 0);
            batch->append(st.raw(), from);
        }
        if (!batch)
            batch = std::make_shared<RowBatch>(std::max(st.columnCount() - from, 0));
        return batch;
    }

    // Loads the row a statement stands on (rowid first, then the table's columns).
    void takeRow(const Statement &st)
    {
        auto batch = std::make_shared<RowBatch>(std::max(st.columnCount() - 1, 0));
        batch->append(st.raw(), 1);
        takeRow(sqlite3_column_int64(st.raw(), 0), Row(std::move(batch), 0));
    }

    void takeRow(qint64 id, const Row &row)
    {
        rowid = id;
        values = row;
        anchorRow = row;
        anchorRowid = id;
        pos = Position::OnRow;
        bof = eof = false;
        cameOnto();
    }

    // The index values of the current or just-deleted row, then its rowid.
    QVariantList anchor() const
    {
        QVariantList out;
        if (anchorRow.isEmpty())
            return out;
        out.reserve(orderPos.size() + 1);
        for (int p : std::as_const(orderPos))
            out << anchorRow.value(p);
        out << anchorRowid;
        return out;
    }

    void cameOnto()
    {
        if (rowid != seenRowid || seenFields == 0) {
            if (rowid != seenRowid)
                changedHere = false;
            seenRowid = rowid;
            seenRow = values;
            seenPinned.clear();
            seenRead.assign(std::size_t(values.size()), 0);
            seenFields = 0;
            return;
        }
        if (seenRow.sameAs(values))
            return;
        for (int i = 0; i < int(seenRead.size()); ++i)
            if (seenRead[i] && !seenPinned.contains(i))
                seenPinned.insert(i, seenRow.value(i));
        seenRow = values;
    }

    void sawField(int i)
    {
        if (pos != Position::OnRow || seenRowid != rowid || i >= int(seenRead.size()))
            return;
        // What was seen is the row itself until the row is read again.
        if (seenRow.sameAs(values)) {
            if (!seenPinned.isEmpty())
                seenPinned.remove(i);
        } else {
            seenPinned.insert(i, values.value(i));
        }
        if (!seenRead[i]) {
            seenRead[i] = 1;
            ++seenFields;
        }
    }

    QVariant seenValue(int i) const
    {
        const auto it = seenPinned.constFind(i);
        return it != seenPinned.constEnd() ? it.value() : seenRow.value(i);
    }

    // After this recordset's own update the stored row is what the program knows.
    void sawWholeRow()
    {
        seenRowid = -1;
        cameOnto();
    }

    // Reads the stored row the recordset stands on, in its own columns; false when it is gone.
    bool readStored(QVariantList &out)
    {
        out.clear();
        if (isTable) {
            Statement st = db->prepare(sqlRow);
            st.bind({rowid});
            if (!st.step())
                return false;
            out = st.row(1);
            return true;
        }
        QString from = quoteIdentifier(table);
        if (!alias.isEmpty())
            from += QLatin1Char(' ') + alias;
        Statement st = db->prepare(QStringLiteral("SELECT ") + selectList +
                                   QStringLiteral(" FROM ") + from + QStringLiteral(" WHERE ") +
                                   (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) +
                                   QStringLiteral("rowid = ?"));
        st.bind({rowid});
        if (!st.step())
            return false;
        out = st.row(0);
        return true;
    }

    // Refuses an edit that would write over a field another program changed, or a row it
    // deleted, since this program saw it (the engine's optimistic locking).
    void checkNotChangedElsewhere()
    {
        if (changedHere || seenRowid != rowid)
            return;
        QVariantList stored;
        if (!readStored(stored))
            raise(ErrRecordDeleted);
        for (int i = 0; i < dirty.size(); ++i) {
            // Writing what is already stored loses nothing, whoever stored it.
            if (dirty[i] && i < stored.size() && i < seenRow.size() && stored[i] != seenValue(i) &&
                stored[i] != buffer.value(i))
                raise(ErrWriteConflict);
        }
    }

    // The next row of the walk from the rows read ahead: 1 when one was served, 0 when the walk
    // is known to end here, -1 when it must be read afresh.
    int serveAhead(bool forward)
    {
        if (ahead.served < 0 || ahead.forward != forward || pos != Position::OnRow ||
            ahead.rowids[ahead.served] != rowid)
            return -1;
        DataStamp now;
        if (!stamp(now) || !(now == ahead.stamp)) {
            ahead.spoil();
            return -1;
        }
        const int next = ahead.served + 1;
        if (next < ahead.rowids.size()) {
            ahead.served = next;
            takeRow(ahead.rowids[next], ahead.row(next));
            return 1;
        }
        return ahead.reachedEnd && !ahead.bounded ? 0 : -1;
    }

    // Reads the rows after (or before) the anchor, more of them the longer the walk goes on, and
    // stands on the first.
    bool readAhead(bool forward)
    {
        // The stamp is taken before reading: a write that lands meanwhile shows as a change.
        DataStamp taken;
        const bool canKeep = stamp(taken);
        const bool goingOn = ahead.served >= 0 && ahead.forward == forward;
        const int size = !canKeep || ahead.spoiledAtFirst ? 1
                         : goingOn                        ? std::min(ahead.nextSize * 2, 1024)
                                                          : 8;
        const QVariantList from = anchor();
        ahead.clear();
        QVariantList params = from;
        params << size;
        readRows(forward ? sqlNextBatch : sqlPrevBatch, params, size);
        if (ahead.rowids.isEmpty())
            return false;
        if (forward)
            ahead.before = from;
        takeRow(ahead.rowids.first(), ahead.row(0));
        if (canKeep) {
            ahead.served = 0;
            ahead.forward = forward;
            ahead.reachedEnd = ahead.rowids.size() < size;
            ahead.nextSize = size;
            ahead.stamp = taken;
        } else {
            ahead.clear();
        }
        return true;
    }

    // Takes the rows a statement gives (rowid first, then the table's columns) as those read
    // ahead.
    void readRows(const QString &sql, const QVariantList &params, int expected)
    {
        Statement st = db->prepare(sql);
        st.bind(params);
        ahead.batch = readBatch(st, 1, &ahead.rowids, expected);
    }

    // How the key parts of a row stand against a sought key.
    int compareKey(const Row &row, const QVariantList &key) const
    {
        for (int j = 0; j < key.size(); ++j) {
            const int col = orderPos[j];
            const int c =
                compareKeyCell(row, col, key[j], orderCollation[j], tinfo.numeric.value(col));
            if (c == UNKNOWN)
                return UNKNOWN;
            if (c != 0)
                return c; // the first part that differs orders the two
        }
        return 0;
    }

    // The same for index values as an anchor holds them.
    int compareKey(const QVariantList &indexValues, const QVariantList &key) const
    {
        for (int j = 0; j < key.size(); ++j) {
            const int c = compareKeyPart(indexValues[j], key[j], orderCollation[j],
                                         tinfo.numeric.value(orderPos[j]));
            if (c == UNKNOWN)
                return UNKNOWN;
            if (c != 0)
                return c;
        }
        return 0;
    }

    // Answers a seek from the rows read ahead where they tell it for certain: they are whole,
    // in index order, and unchanged since. 1 when a row is found (the recordset stands on it),
    // 0 when no row has the key, -1 when the engine must be asked.
    int seekAhead(const QVariantList &key)
    {
        if (ahead.served < 0 || !ahead.forward || ahead.count() == 0)
            return -1;
        DataStamp now;
        if (!stamp(now) || !(now == ahead.stamp)) {
            ahead.clear();
            return -1;
        }
        int p = ahead.served;
        // Whether the row before p is known to lie below the key.
        bool below;
        if (p > 0)
            below = compareKey(ahead.row(p - 1), key) == -1;
        else
            below = !ahead.before.isEmpty() && compareKey(ahead.before, key) == -1;
        for (bool extended = false;; extended = true) {
            for (; p < ahead.count(); ++p) {
                const int c = compareKey(ahead.row(p), key);
                if (c == -1) {
                    below = true;
                    continue;
                }
                if (c == UNKNOWN)
                    return -1;
                if (c == 1)
                    return below ? 0 : -1;
                // The first row with the key is the one a seek finds.
                if (!below && !(p == 0 && ahead.floorParts > 0 && key.size() >= ahead.floorParts))
                    return -1;
                ahead.served = p;
                ++ahead.seeksServed;
                takeRow(ahead.rowids[p], ahead.row(p));
                return 1;
            }
            // Every row read lies below the key.
            if (ahead.reachedEnd &&
                (!ahead.bounded || compareKeyPart(key.first(), ahead.bound, orderCollation.first(),
                                                  tinfo.numeric.value(orderPos.first())) == 0))
                return 0;
            // Seeks that go on in key order read the rows after these, more each time; others
            // ask the engine for their own row.
            if (extended || ahead.seeksServed == 0)
                return -1;
            const Row last = ahead.row(ahead.count() - 1);
            QVariantList params;
            for (int col : std::as_const(orderPos))
                params << last.value(col);
            params << ahead.rowids.last();
            for (const QVariant &v : std::as_const(params))
                if (v.isNull())
                    return -1; // a Null takes no part in a comparison of row values
            // Seeks in key order keep mostly to the rows of one first key part (a company's):
            // rows past those of the sought one are read when a seek reaches them.
            const int size = std::min(std::max(ahead.nextSize * 2, SEEK_FIRST), SEEK_BATCH);
            const int served = ahead.seeksServed;
            ahead.clear();
            params << key.first() << size;
            readRows(sqlNextBounded, params, size);
            if (ahead.count() == 0)
                return 0;
            params.removeLast();
            ahead.bounded = true;
            ahead.bound = params.takeLast();
            ahead.before = params;
            ahead.served = 0;
            ahead.forward = true;
            ahead.reachedEnd = ahead.count() < size;
            ahead.nextSize = size;
            ahead.stamp = now;
            ahead.seeksServed = served;
            p = 0;
            below = true;
        }
    }

    // Reads a few rows from the sought key on and answers the seek from them.
    int seekFrom(const QVariantList &key)
    {
        DataStamp taken;
        if (!stamp(taken))
            return -1;
        const int size = SEEK_FIRST;
        QString &sql = sqlSeekFrom[int(key.size())];
        if (sql.isEmpty()) {
            QStringList parts = order.mid(0, key.size());
            QStringList marks;
            for (int i = 0; i < key.size(); ++i)
                marks << QStringLiteral("?");
            QStringList asc = order;
            asc << QStringLiteral("rowid");
            sql = QStringLiteral("SELECT rowid, ") + tinfo.everyColumn + QStringLiteral(" FROM ") +
                  quoteIdentifier(table) + QStringLiteral(" WHERE (") +
                  parts.join(QLatin1Char(',')) + QStringLiteral(") >= (") +
                  marks.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY ") +
                  asc.join(QLatin1Char(',')) + QStringLiteral(" LIMIT ?");
        }
        ahead.clear();
        QVariantList params = key;
        params << size;
        readRows(sql, params, size);
        if (ahead.count() == 0)
            return 0;
        const int c = compareKey(ahead.row(0), key);
        if (c != 0 && c != 1) {
            ahead.clear();
            return -1;
        }
        ahead.served = 0;
        ahead.forward = true;
        ahead.reachedEnd = ahead.count() < size;
        ahead.nextSize = size;
        ahead.stamp = taken;
        if (c == 1) // the first row from the key on has another key: none has it
            return 0;
        ahead.floorParts = int(key.size());
        takeRow(ahead.rowids.first(), ahead.row(0));
        return 1;
    }

    bool fetch(const QString &sql, const QVariantList &params)
    {
        Statement st = db->prepare(sql);
        st.bind(params);
        if (!st.step())
            return false;
        takeRow(st);
        return true;
    }

    // The row after (or before) the anchor in index order. Null keys cannot take part in a row
    // value comparison, so an anchor holding one, or a walk backwards over columns that may hold
    // one (Nulls sort first), gets a condition spelled out column by column.
    bool fetchNeighbour(bool forward)
    {
        bool hasNull = !forward && orderNullable;
        for (int p : std::as_const(orderPos))
            hasNull = hasNull || anchorRow.type(p) == SQLITE_NULL;
        if (!hasNull) {
            const int served = serveAhead(forward);
            return served >= 0 ? served == 1 : readAhead(forward);
        }
        const QVariantList anchor = this->anchor();
        ahead.clear();

        QStringList cols = order;
        cols << QStringLiteral("rowid");
        QStringList alternatives;
        QVariantList params;
        for (int i = 0; i < cols.size(); ++i) {
            QStringList terms;
            QVariantList termParams;
            for (int j = 0; j < i; ++j) {
                if (anchor[j].isNull()) {
                    terms << cols[j] + QStringLiteral(" IS NULL");
                } else {
                    terms << cols[j] + QStringLiteral(" = ?");
                    termParams << anchor[j];
                }
            }
            if (forward) {
                if (anchor[i].isNull()) {
                    terms << cols[i] + QStringLiteral(" IS NOT NULL");
                } else {
                    terms << cols[i] + QStringLiteral(" > ?");
                    termParams << anchor[i];
                }
            } else {
                if (anchor[i].isNull())
                    continue; // nothing sorts before a Null
                terms << QLatin1Char('(') + cols[i] + QStringLiteral(" < ? OR ") + cols[i] +
                             QStringLiteral(" IS NULL)");
                termParams << anchor[i];
            }
            alternatives << QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) +
                                QLatin1Char(')');
            params << termParams;
        }
        if (alternatives.isEmpty())
            return false;
        QStringList orderBy;
        for (const QString &c : std::as_const(cols))
            orderBy << (forward ? c : c + QStringLiteral(" DESC"));
        return fetch(QStringLiteral("SELECT rowid, ") + tinfo.everyColumn +
                         QStringLiteral(" FROM ") + quoteIdentifier(table) +
                         QStringLiteral(" WHERE ") + alternatives.join(QStringLiteral(" OR ")) +
                         QStringLiteral(" ORDER BY ") + orderBy.join(QLatin1Char(',')) +
                         QStringLiteral(" LIMIT 1"),
                     params);
    }

    void setEmptyOrEnd(bool atEnd)
    {
        pos = atEnd ? Position::AfterLast : Position::BeforeFirst;
        values.clear();
        if (atEnd)
            eof = true;
        else
            bof = true;
    }

    // Query rows are re-read when reached, so a walk sees what was changed meanwhile.
    void loadQueryRow()
    {
        if (qpos < 0 || qpos >= rowids.size() + (editable ? 0 : snapshot.size())) {
            return;
        }
        if (!editable) {
            values = snapshot[qpos];
            pos = Position::OnRow;
            bof = eof = false;
            return;
        }
        rowid = rowids[qpos];
        bof = eof = false;
        if (!readQueryRow(qpos, values)) {
            pos = Position::OnDeleted;
            values.clear();
            return;
        }
        pos = Position::OnRow;
        cameOnto();
    }

    // The stored row of query position `at`, from the batch read last while it holds; false when
    // the row is gone.
    bool readQueryRow(int at, Row &out)
    {
        QueryAhead &qa = queryAhead;
        DataStamp now;
        const bool canKeep = stamp(now);
        const bool held = qa.valid && canKeep && now == qa.stamp;
        if (held && at >= qa.first && at < qa.first + qa.rows.size()) {
            out = qa.rows[at - qa.first];
            return qa.found[at - qa.first];
        }
        // A walk that goes on reads a full batch; a first read or a jump reads a few rows, and a
        // walk that writes as it goes, spoiling what was read, reads one row at a time.
        const bool goingOn = held && (at == qa.first + qa.rows.size() || at == qa.first - 1);
        const bool spoiled = qa.valid && !held;
        const int size = goingOn ? QUERY_BATCH : spoiled ? 1 : FEW;
        const int first = at < qa.first && goingOn ? std::max(0, at - size + 1) : at;
        const int last = std::min(first + size, int(rowids.size())) - 1;
        QList<qint64> readIds;
        std::shared_ptr<const RowBatch> batch;
        {
            const int marks = size;
            Statement st = db->prepare(sqlQueryBatch +
                                       (marks == 1     ? QStringLiteral("?")
                                        : marks == FEW ? fewMarks
                                                       : batchMarks) +
                                       QLatin1Char(')'));
            for (int k = 0; k < marks; ++k)
                st.bindValue(k + 1, rowids[std::min(first + k, last)]);
            batch = readBatch(st, 1, &readIds, size);
        }
        QHash<qint64, int> read;
        for (int k = 0; k < readIds.size(); ++k)
            read.insert(readIds[k], k);
        qa.first = first;
        qa.rows.clear();
        qa.found.clear();
        for (int k = first; k <= last; ++k) {
            const auto it = read.constFind(rowids[k]);
            qa.found << (it != read.constEnd());
            qa.rows << (it != read.constEnd() ? Row(batch, it.value()) : Row());
        }
        qa.stamp = now;
        qa.valid = canKeep;
        out = qa.rows[at - first];
        return qa.found[at - first];
    }

    int queryRows() const { return int(editable ? rowids.size() : snapshot.size()); }

    void dropPendingEdit() { mode = EditMode::None; }

    void requireCurrent() const
    {
        if (pos == Position::OnDeleted)
            raise(ErrRecordDeleted);
        if (pos != Position::OnRow)
            raise(ErrNoCurrentRecord);
    }

    qint64 reserveNumber()
    {
        // The number is taken when the row is begun, because callers read it before the update;
        // a cancelled row leaves its number unused, as the engine's counters did.
        Statement seq =
            db->prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
        seq.bind({table});
        const bool hasRow = seq.step();
        qint64 last = hasRow ? seq.column(0).toLongLong() : 0;
        Statement maxRow =
            db->prepare(QStringLiteral("SELECT max(rowid) FROM ") + quoteIdentifier(table));
        if (maxRow.step())
            last = std::max(last, maxRow.column(0).toLongLong());
        const qint64 next = last + 1;
        Statement write = db->prepare(
            hasRow ? QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?")
                   : QStringLiteral("INSERT INTO sqlite_sequence (seq, name) VALUES (?, ?)"));
        write.bind({next, table});
        write.step();
        return next;
    }
};

namespace {

// The write lock for one statement's compare and write: taken (BEGIN IMMEDIATE) where the
// connection stands outside any transaction, and given back at commit, or by a rollback where the
// compare refused the write. Inside a caller's transaction the caller's lock already holds both.
class WriteLock
{
public:
    explicit WriteLock(DatabaseImpl &db) : db(db), own(sqlite3_get_autocommit(db.conn) != 0)
    {
        if (own)
            control("BEGIN IMMEDIATE");
    }
    ~WriteLock()
    {
        if (own) {
            try {
                control("ROLLBACK");
            } catch (...) {
            }
        }
    }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;
    void commit()
    {
        if (own)
            control("COMMIT");
        own = false;
    }

private:
    // Transaction control, counted as every other is by the data stamp.
    void control(const char *sql)
    {
        ++db.generation;
        Statement st = db.prepare(QString::fromLatin1(sql));
        st.step();
        ++db.generation;
    }

    DatabaseImpl &db;
    bool own;
};

} // namespace

void closeRecordset(RecordsetImpl &rs)
{
    rs.closeNow();
}

void noteChangedHere(RecordsetImpl &rs, const char *table, qint64 rowid)
{
    if (rs.closed || rs.table.isEmpty())
        return;
    if (rs.tableKey.isEmpty())
        rs.tableKey = rs.table.toUtf8();
    if (qstricmp(rs.tableKey.constData(), table) != 0)
        return;
    ++rs.tableWrites;
    if (rs.seenRowid == rowid)
        rs.changedHere = true;
}

RecordsetImpl &Recordset::impl() const
{
    if (!d)
        raise(ErrObjectNotSet);
    d->checkOpen();
    return *d;
}

bool Recordset::isOpen() const
{
    return d && !d->closed && d->db && !d->db->closed;
}

void Recordset::close()
{
    if (!d)
        raise(ErrObjectNotSet);
    if (d->closed)
        raise(ErrObjectInvalid);
    d->closeNow();
}

Recordset Database::openTable(const QString &table)
{
    auto &dbi = impl();
    auto rs = std::make_shared<RecordsetImpl>();
    rs->db = d;
    rs->isTable = true;
    rs->tinfo = tableInfo(dbi, table);
    rs->table = table;
    rs->columns = rs->tinfo.columns;
    rs->tableColumns = rs->columns;
    for (int i = 0; i < rs->columns.size(); ++i)
        rs->byName.insert(rs->columns[i].toLower(), i);
    rs->buildTableSql();
    if (!rs->fetch(rs->sqlFirst, {}))
        rs->bof = rs->eof = true;
    dbi.track(rs);
    return Recordset(rs);
}

// What a query text says once parsed: whether it is a plain select of one table, whose rows
// keep their rowids, and the statements that read its rows; the columns once it is prepared.
struct QueryShape
{
    bool editable = false;
    QString table, alias, list;
    QString rowidSelect; // the query with the rowid of each row first
    QString batchSelect; // the rows of a list of rowids, up to the list of marks
    QString batchMarks, fewMarks;
    bool listWritten = false; // parsed knowing the table's columns, the identity column left out
    bool hasColumns = false;
    QStringList columns;
    QHash<QString, int> byName;
};

namespace {

// The first column of each name, by its name in lower case.
QHash<QString, int> byNameOf(const QStringList &columns)
{
    QHash<QString, int> byName;
    for (int i = 0; i < columns.size(); ++i)
        if (!byName.contains(columns[i].toLower()))
            byName.insert(columns[i].toLower(), i);
    return byName;
}

// The select list with each "*" (or "<name>.*") of a table that holds the identity column written
// out as the table's columns (`every`, TableInfo::everyColumn): a plain select of one table has
// no parentheses in its list, so its commas part its terms.
QString withoutIdentity(const QString &list, const QString &every)
{
    if (every == QLatin1String("*") || !list.contains(QLatin1Char('*')))
        return list;
    QStringList terms = list.split(QLatin1Char(','));
    for (QString &term : terms) {
        const QString t = term.trimmed();
        if (t == QLatin1String("*")) {
            term = every;
        } else if (t.endsWith(QLatin1String(".*"))) {
            const QString prefix = t.chopped(1);
            QStringList named;
            for (const QString &c : every.split(QLatin1Char(',')))
                named << prefix + c;
            term = named.join(QLatin1Char(','));
        }
    }
    return terms.join(QLatin1Char(','));
}

// `every`, where given, is TableInfo::everyColumn of the query's table.
QueryShape parseQuery(const QString &sql, const QString &every = QStringLiteral("*"))
{
    // A plain select of one table keeps the rowids of its rows, so they can be edited; anything
    // else is read once and is read-only.
    static const QRegularExpression plain(
        QStringLiteral("^\\s*SELECT\\s+(.+?)\\s+FROM\\s+([A-Za-z_][A-Za-z0-9_]*)"
                       "(?:\\s+(?:AS\\s+)?([A-Za-z_][A-Za-z0-9_]*))?(\\s.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression notPlain(
        QStringLiteral("\\b(DISTINCT|JOIN|GROUP\\s+BY|UNION|INTERSECT|EXCEPT|HAVING)\\b|\\("),
        QRegularExpression::CaseInsensitiveOption);
    static const QStringList keywords = {QStringLiteral("where"), QStringLiteral("order"),
                                         QStringLiteral("limit"), QStringLiteral("group")};
    QueryShape shape;
    const auto m = plain.match(sql);
    if (!m.hasMatch())
        return shape;
    shape.list = m.captured(1);
    shape.table = m.captured(2);
    shape.listWritten = every != QLatin1String("*");
    shape.alias = m.captured(3);
    QString rest = m.captured(4);
    if (keywords.contains(shape.alias.toLower())) {
        rest = QLatin1Char(' ') + shape.alias + rest;
        shape.alias.clear();
    }
    shape.editable = !notPlain.match(shape.list).hasMatch() && !notPlain.match(rest).hasMatch() &&
                     !rest.trimmed().startsWith(QLatin1Char(','));
    if (!shape.editable)
        return shape;
    shape.list = withoutIdentity(shape.list, every);
    const QString rowidRef = (shape.alias.isEmpty() ? QString() : shape.alias + QLatin1Char('.')) +
                             QStringLiteral("rowid");
    QString from = quoteIdentifier(shape.table);
    if (!shape.alias.isEmpty())
        from += QLatin1Char(' ') + shape.alias;
    shape.rowidSelect = QStringLiteral("SELECT ") + rowidRef + QStringLiteral(", ") + shape.list +
                        QStringLiteral(" FROM ") + from + rest;
    QStringList marks;
    for (int k = 0; k < RecordsetImpl::QUERY_BATCH; ++k)
        marks << QStringLiteral("?");
    shape.batchMarks = marks.join(QLatin1Char(','));
    shape.fewMarks = marks.mid(0, RecordsetImpl::FEW).join(QLatin1Char(','));
    // The select list may hold a percent sign: the marks go in by position, not by arg().
    shape.batchSelect = QStringLiteral("SELECT ") + rowidRef + QStringLiteral(", ") + shape.list +
                        QStringLiteral(" FROM ") + from + QStringLiteral(" WHERE ") + rowidRef +
                        QStringLiteral(" IN (");
    return shape;
}

} // namespace

Recordset Database::openQuery(const QString &sql, const QVariantList &params)
{
    auto &dbi = impl();
    auto rs = std::make_shared<RecordsetImpl>();
    rs->db = d;
    rs->isTable = false;

    std::shared_ptr<QueryShape> shape = dbi.queryShapes.value(sql);
    if (!shape) {
        shape = std::make_shared<QueryShape>(parseQuery(sql));
        dbi.queryShapes.insert(sql, shape);
    }
    rs->editable = shape->editable;

    if (rs->editable) {
        rs->table = shape->table;
        rs->alias = shape->alias;
        // Also brings the shapes up to the schema: a change empties their cache, and the columns
        // of this one are read again.
        rs->tinfo = tableInfo(dbi, rs->table);
        // A table that holds the identity column has its select list written out without it.
        if (dbi.queryShapes.value(sql) != shape ||
            shape->listWritten != (rs->tinfo.everyColumn != QLatin1String("*"))) {
            shape = std::make_shared<QueryShape>(parseQuery(sql, rs->tinfo.everyColumn));
            dbi.queryShapes.insert(sql, shape);
        }
        rs->tableColumns = rs->tinfo.columns;
        rs->selectList = shape->list;
        Statement st = dbi.prepare(shape->rowidSelect);
        st.bind(params);
        // The first rows are kept as read here, the open being the first read of them.
        DataStamp stamp;
        auto &qa = rs->queryAhead;
        qa.valid = rs->stamp(stamp);
        qa.stamp = stamp;
        std::shared_ptr<RowBatch> first;
        while (st.step()) {
            rs->rowids << st.column(0).toLongLong();
            if (!qa.valid || rs->rowids.size() > RecordsetImpl::QUERY_BATCH)
                continue;
            if (!first) {
                first = std::make_shared<RowBatch>(std::max(st.columnCount() - 1, 0));
                first->reserve(RecordsetImpl::QUERY_BATCH);
            }
            first->append(st.raw(), 1);
        }
        if (first)
            for (int k = 0; k < first->count(); ++k) {
                qa.rows << Row(first, k);
                qa.found << true;
            }
        // Named once stepped: a statement kept from before a schema change is prepared again by
        // its first step, and only then names the columns the table has now.
        if (!shape->hasColumns) {
            for (int i = 1; i < st.columnCount(); ++i)
                shape->columns << st.columnName(i);
            shape->byName = byNameOf(shape->columns);
            shape->hasColumns = true;
        }
        rs->columns = shape->columns;
        rs->byName = shape->byName;
        rs->batchMarks = shape->batchMarks;
        rs->fewMarks = shape->fewMarks;
        rs->sqlQueryBatch = shape->batchSelect;
    } else {
        Statement st = dbi.prepare(sql);
        st.bind(params);
        // The identity column, which a "*" over a table holding it gives, is no field of the
        // programs; every other column is read as the statement gives it. The columns are named
        // once stepped (a statement kept from before a schema change is prepared again then).
        const auto picked = [&st] {
            std::vector<int> columns;
            for (int i = 0; i < st.columnCount(); ++i)
                if (st.columnName(i).compare(QLatin1String(IDENTITY_COLUMN), Qt::CaseInsensitive) !=
                    0)
                    columns.push_back(i);
            return columns;
        };
        std::shared_ptr<RowBatch> rows;
        std::vector<int> columns;
        bool named = false;
        while (st.step()) {
            if (!named) {
                columns = picked();
                named = true;
                rows = int(columns.size()) == st.columnCount()
                           ? std::make_shared<RowBatch>(st.columnCount())
                           : std::make_shared<RowBatch>(columns);
            }
            rows->append(st.raw(), 0);
        }
        if (!named)
            columns = picked();
        for (int k = 0; rows && k < rows->count(); ++k)
            rs->snapshot << Row(rows, k);
        for (int i : columns)
            rs->columns << st.columnName(i);
        rs->byName = byNameOf(rs->columns);
    }
    rs->qpos = 0;
    if (rs->queryRows() == 0)
        rs->bof = rs->eof = true;
    else
        rs->loadQueryRow();
    dbi.track(rs);
    return Recordset(rs);
}

void Recordset::setIndex(const QString &name)
{
    auto &r = impl();
    if (!r.isTable)
        raise(ErrNotSupported);
    r.dropPendingEdit();
    r.order.clear();
    r.orderPos.clear();
    r.orderCollation.clear();
    r.orderNullable = false;
    if (!name.isEmpty()) {
        const IndexInfo info = readIndexInfo(*r.db, r.table, name);
        for (const QString &c : info.columns) {
            r.order << quoteIdentifier(c);
            r.orderPos << r.fieldIndex(c);
            r.orderNullable = r.orderNullable || !r.tinfo.notNull.value(r.orderPos.last());
        }
        r.orderCollation = info.collations;
    }
    r.sqlSeekFrom.clear();
    r.indexName = name;
    r.buildTableSql();
    r.noMatch = false;
    r.bof = r.eof = false;
    if (!r.fetch(r.sqlFirst, {})) {
        r.bof = r.eof = true;
        r.pos = Position::Undefined;
    }
}

QString Recordset::index() const
{
    return impl().indexName;
}

void Recordset::seek(const QVariantList &key)
{
    auto &r = impl();
    if (!r.isTable)
        raise(ErrNotSupported);
    if (r.order.isEmpty())
        raise(ErrIndexNotFound, QString());
    if (key.size() > r.order.size())
        raise(ErrItemNotFound, QString());
    r.dropPendingEdit();
    // A program that seeks key after key in index order finds most rows among those read with
    // the last seek.
    bool plain = !r.orderCollation.contains(Collation::Other);
    for (const QVariant &v : key)
        plain = plain && !v.isNull();
    if (plain && !key.isEmpty()) {
        int found = r.seekAhead(key);
        if (found < 0)
            found = r.seekFrom(key);
        if (found >= 0) {
            r.noMatch = found == 0;
            if (r.noMatch) {
                r.pos = Position::Undefined;
                r.values.clear();
                r.bof = r.eof = false;
            }
            return;
        }
    }
    // The statement depends only on how many key parts are given and which of them are Null.
    quint64 shape = quint64(key.size());
    QVariantList params;
    for (int i = 0; i < key.size(); ++i) {
        if (key[i].isNull())
            shape |= quint64(1) << (i + 8);
        else
            params << key[i];
    }
    QString &sql = r.sqlSeek[shape];
    if (sql.isEmpty()) {
        QStringList terms;
        for (int i = 0; i < key.size(); ++i)
            terms << r.order[i] +
                         (key[i].isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
        QStringList asc = r.order;
        asc << QStringLiteral("rowid");
        sql = QStringLiteral("SELECT rowid, ") + r.tinfo.everyColumn + QStringLiteral(" FROM ") +
              quoteIdentifier(r.table) + QStringLiteral(" WHERE ") +
              terms.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ") +
              asc.join(QLatin1Char(',')) + QStringLiteral(" LIMIT 1");
    }
    r.noMatch = !r.fetch(sql, params);
    if (r.noMatch) {
        r.pos = Position::Undefined;
        r.values.clear();
        r.bof = r.eof = false;
    }
}

bool Recordset::noMatch() const
{
    return impl().noMatch;
}

void Recordset::moveFirst()
{
    auto &r = impl();
    r.dropPendingEdit();
    if (r.isTable) {
        if (!r.fetch(r.sqlFirst, {})) {
            r.bof = r.eof = true;
            r.pos = Position::Undefined;
        }
        return;
    }
    if (r.queryRows() == 0)
        raise(ErrNoCurrentRecord);
    r.qpos = 0;
    r.loadQueryRow();
}

void Recordset::moveLast()
{
    auto &r = impl();
    r.dropPendingEdit();
    if (r.isTable) {
        if (!r.fetch(r.sqlLast, {})) {
            r.bof = r.eof = true;
            r.pos = Position::Undefined;
        }
        return;
    }
    if (r.queryRows() == 0)
        raise(ErrNoCurrentRecord);
    r.qpos = r.queryRows() - 1;
    r.loadQueryRow();
}

void Recordset::moveNext()
{
    auto &r = impl();
    r.dropPendingEdit();
    if (r.isTable) {
        switch (r.pos) {
        case Position::BeforeFirst:
            if (!r.fetch(r.sqlFirst, {}))
                r.setEmptyOrEnd(true);
            return;
        case Position::OnRow:
        case Position::OnDeleted:
            if (!r.fetchNeighbour(true))
                r.setEmptyOrEnd(true);
            return;
        default:
            raise(ErrNoCurrentRecord);
        }
    }
    if (r.eof)
        raise(ErrNoCurrentRecord);
    ++r.qpos;
    if (r.qpos >= r.queryRows()) {
        r.qpos = r.queryRows();
        r.setEmptyOrEnd(true);
    } else {
        r.loadQueryRow();
    }
}

void Recordset::movePrevious()
{
    auto &r = impl();
    r.dropPendingEdit();
    if (r.isTable) {
        switch (r.pos) {
        case Position::AfterLast:
            if (!r.fetch(r.sqlLast, {}))
                r.setEmptyOrEnd(false);
            return;
        case Position::OnRow:
        case Position::OnDeleted:
            if (!r.fetchNeighbour(false))
                r.setEmptyOrEnd(false);
            return;
        default:
            raise(ErrNoCurrentRecord);
        }
    }
    if (r.bof)
        raise(ErrNoCurrentRecord);
    --r.qpos;
    if (r.qpos < 0) {
        r.qpos = -1;
        r.setEmptyOrEnd(false);
    } else {
        r.loadQueryRow();
    }
}

bool Recordset::eof() const
{
    return impl().eof;
}

bool Recordset::bof() const
{
    return impl().bof;
}

int Recordset::recordCount() const
{
    auto &r = impl();
    if (!r.isTable)
        return r.queryRows();
    Statement st =
        r.db->prepare(QStringLiteral("SELECT count(*) FROM ") + quoteIdentifier(r.table));
    st.step();
    return st.column(0).toInt();
}

qint64 Recordset::identity() const
{
    auto &r = impl();
    r.requireCurrent();
    return r.rowid;
}

void Recordset::moveToLastModified()
{
    auto &r = impl();
    if (r.lastModified < 0)
        raise(ErrNoCurrentRecord);
    r.dropPendingEdit();
    if (r.isTable) {
        if (!r.fetch(r.sqlRow, {r.lastModified}))
            raise(ErrRecordDeleted);
        return;
    }
    const int at = int(r.rowids.indexOf(r.lastModified));
    if (at < 0)
        raise(ErrNoCurrentRecord);
    r.qpos = at;
    r.loadQueryRow();
}

QStringList Recordset::fieldNames() const
{
    return impl().columns;
}

bool Recordset::hasField(const QString &name) const
{
    return impl().byName.contains(name.toLower());
}

QVariant numberFieldValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString && vb::IsNumeric(value.toString()))
        return vb::CDbl(value.toString());
    return value;
}

QString foldedNoCase(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return folded;
}

QString textOf(const QVariant &v)
{
    if (v.isNull())
        return QString();
    // A number reads as the Italian settings write it, as it did when a field was shown in a box.
    if (v.typeId() == QMetaType::Double)
        return vb::CStr(v.toDouble());
    return v.toString();
}

namespace {

// Where a field is read: the edit buffer while an edit is pending (its value is returned), the
// current row otherwise (nullptr: the program has then seen the field, read from `r.values`).
const QVariant *pendingAt(RecordsetImpl &r, int index)
{
    static const QVariant none;
    if (index < 0 || index >= r.columns.size())
        raise(ErrItemNotFound, QString::number(index));
    if (r.mode != EditMode::None)
        return index < r.buffer.size() ? &r.buffer.at(index) : &none;
    r.requireCurrent();
    r.sawField(index);
    return nullptr;
}

QVariant valueAt(RecordsetImpl &r, int index)
{
    const QVariant *pending = pendingAt(r, index);
    return pending ? *pending : r.values.value(index);
}

QString textAt(RecordsetImpl &r, int index)
{
    const QVariant *pending = pendingAt(r, index);
    return pending ? textOf(*pending) : r.values.text(index);
}

double numberAt(RecordsetImpl &r, int index)
{
    const QVariant *pending = pendingAt(r, index);
    return pending ? numberOf(*pending) : r.values.number(index);
}

} // namespace

QVariant Recordset::value(const QString &field) const
{
    auto &r = impl();
    return valueAt(r, r.fieldIndex(field));
}

QString Recordset::text(const QString &field) const
{
    auto &r = impl();
    return textAt(r, r.fieldIndex(field));
}

double Recordset::number(const QString &field) const
{
    auto &r = impl();
    return numberAt(r, r.fieldIndex(field));
}

QVariant Recordset::value(const char *field) const
{
    auto &r = impl();
    return valueAt(r, r.fieldIndex(field));
}

QString Recordset::text(const char *field) const
{
    auto &r = impl();
    return textAt(r, r.fieldIndex(field));
}

double Recordset::number(const char *field) const
{
    auto &r = impl();
    return numberAt(r, r.fieldIndex(field));
}

int Recordset::fieldIndex(const char *field) const
{
    return impl().fieldIndex(field);
}

QVariant Recordset::fieldValue(int index) const
{
    return valueAt(impl(), index);
}

QString Recordset::fieldText(int index) const
{
    return textAt(impl(), index);
}

double Recordset::fieldNumber(int index) const
{
    return numberAt(impl(), index);
}

bool Recordset::fieldUtf8(int index, QByteArrayView &out) const
{
    auto &r = impl();
    if (pendingAt(r, index) || r.values.type(index) != SQLITE_TEXT)
        return false;
    out = r.values.bytes(index);
    return true;
}

void Recordset::setValue(const QString &field, const QVariant &value)
{
    auto &r = impl();
    const int i = r.fieldIndex(field);
    if (r.mode == EditMode::None)
        raise(ErrUpdateWithoutEdit);
    if (!r.isTable && !r.tableColumns.contains(r.columns[i], Qt::CaseInsensitive))
        raise(ErrReadOnly);
    const int t = r.isTable ? i : int(r.tinfo.columns.indexOf(r.columns[i]));
    r.buffer[i] = t >= 0 && r.tinfo.numeric.value(t) ? numberFieldValue(value) : value;
    r.dirty[i] = true;
}

void Recordset::addNew()
{
    auto &r = impl();
    if (!r.isTable && !r.editable)
        raise(ErrReadOnly);
    r.buffer.clear();
    r.dirty.clear();
    for (int i = 0; i < r.columns.size(); ++i) {
        const int t = r.isTable ? i : int(r.tinfo.columns.indexOf(r.columns[i]));
        r.buffer << (t >= 0 ? r.tinfo.defaults.value(t) : QVariant());
        r.dirty << (t >= 0 && !r.tinfo.defaults.value(t).isNull());
    }
    if (r.tinfo.autoIncrement >= 0) {
        const qint64 n = r.reserveNumber();
        const QString autoName = r.tinfo.columns[r.tinfo.autoIncrement];
        const auto it = r.byName.constFind(autoName.toLower());
        if (it != r.byName.constEnd()) {
            r.buffer[it.value()] = n;
            r.dirty[it.value()] = true;
        } else {
            // The query does not show the counter: keep it as an extra value written on update.
            r.columns << autoName;
            r.byName.insert(autoName.toLower(), int(r.columns.size()) - 1);
            r.buffer << n;
            r.dirty << true;
        }
    }
    r.mode = EditMode::AddNew;
}

void Recordset::edit()
{
    auto &r = impl();
    if (!r.isTable && !r.editable)
        raise(ErrReadOnly);
    r.requireCurrent();
    r.buffer = r.values.toList();
    while (r.buffer.size() < r.columns.size())
        r.buffer << QVariant();
    r.dirty = QList<bool>(r.columns.size(), false);
    r.mode = EditMode::Edit;
}

void Recordset::update()
{
    auto &r = impl();
    if (r.mode == EditMode::None)
        raise(ErrUpdateWithoutEdit);
    QStringList names;
    QVariantList params;
    QByteArray written(r.columns.size(), '0');
    for (int i = 0; i < r.columns.size(); ++i) {
        if (!r.dirty[i])
            continue;
        written[i] = '1';
        params << r.buffer[i];
    }
    if (r.mode == EditMode::AddNew) {
        // Rows added one after another write the same columns: their statement is made once.
        QString &sql = r.sqlInsert[written];
        if (sql.isEmpty()) {
            const QString t = quoteIdentifier(r.table);
            for (int i = 0; i < r.columns.size(); ++i)
                if (r.dirty[i])
                    names << quoteIdentifier(r.columns[i]);
            if (names.isEmpty()) {
                sql = QStringLiteral("INSERT INTO ") + t + QStringLiteral(" DEFAULT VALUES");
            } else {
                QStringList marks;
                for (int i = 0; i < names.size(); ++i)
                    marks << QStringLiteral("?");
                sql = QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (") +
                      names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                      marks.join(QLatin1Char(',')) + QLatin1Char(')');
            }
        }
        Statement st = r.db->prepare(sql);
        st.bind(params);
        st.step();
        r.lastModified = sqlite3_last_insert_rowid(r.db->conn);
        r.mode = EditMode::None;
        if (!r.isTable) {
            r.rowids << r.lastModified;
            if (r.eof && r.pos == Position::Undefined) {
                // An empty query recordset stays without a current row, as before.
            }
        }
        return;
    }
    for (int i = 0; i < r.columns.size(); ++i)
        if (r.dirty[i])
            names << quoteIdentifier(r.columns[i]);
    if (!names.isEmpty()) {
        // The row is compared and written under one write lock: another program's commit can land
        // before the compare, which then sees it, never between the compare and the write.
        WriteLock lock(*r.db);
        r.checkNotChangedElsewhere();
        const QString t = quoteIdentifier(r.table);
        QStringList sets;
        for (const QString &n : std::as_const(names))
            sets << n + QStringLiteral(" = ?");
        params << r.rowid;
        Statement st =
            r.db->prepare(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") +
                          sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE rowid = ?"));
        st.bind(params);
        st.step();
        // The row went since the compare could see it (this program's own statement deleted it,
        // or the compare was not asked for): nothing was written, which the caller is told.
        if (sqlite3_changes(r.db->conn) == 0)
            raise(ErrRecordDeleted);
        lock.commit();
    }
    r.lastModified = r.rowid;
    r.mode = EditMode::None;
    if (r.isTable)
        r.fetch(r.sqlRow, {r.rowid});
    else
        r.loadQueryRow();
    r.sawWholeRow();
}

void Recordset::cancelUpdate()
{
    auto &r = impl();
    if (r.mode == EditMode::None)
        raise(ErrUpdateWithoutEdit);
    r.mode = EditMode::None;
}

void Recordset::deleteRecord()
{
    auto &r = impl();
    if (!r.isTable && !r.editable)
        raise(ErrReadOnly);
    r.dropPendingEdit();
    r.requireCurrent();
    Statement st = r.db->prepare(QStringLiteral("DELETE FROM ") + quoteIdentifier(r.table) +
                                 QStringLiteral(" WHERE rowid = ?"));
    st.bind({r.rowid});
    st.step();
    r.pos = Position::OnDeleted;
    r.values.clear();
}

EditMode Recordset::editMode() const
{
    return impl().mode;
}

} // namespace db
