#include "db/rows.h"

#include "db/db_error.h"

#include "vb.h"

namespace db {

void RowBatch::append(sqlite3_stmt *stmt, int from)
{
    // The connection is opened without a mutex (multi-thread mode) and used by one thread, so a
    // column's value is read through the value itself: one call into the statement per column
    // rather than one for its type and one or two for its contents.
    for (int i = 0; i < columns; ++i) {
        sqlite3_value *v =
            sqlite3_column_value(stmt, picks.empty() ? from + i : picks[std::size_t(i)]);
        Cell c;
        c.type = sqlite3_value_type(v);
        switch (c.type) {
        case SQLITE_INTEGER:
            c.integer = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            c.real = sqlite3_value_double(v);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // Text first, then its length: the engine's own order for a value it may convert.
            const void *p = c.type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(v))
                                                  : sqlite3_value_blob(v);
            const int n = sqlite3_value_bytes(v);
            c.offset = bytes.size();
            c.size = quint32(n);
            if (n > 0)
                bytes.append(static_cast<const char *>(p), std::size_t(n));
            break;
        }
        default:
            c.type = SQLITE_NULL;
            c.integer = 0;
            break;
        }
        cells.push_back(c);
    }
    if (++rows == 1 && expected > 1)
        bytes.reserve(bytes.size() * std::size_t(expected) * 5 / 4);
}

QVariant Row::value(int i) const
{
    switch (type(i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(cells[i].integer));
    case SQLITE_FLOAT:
        return QVariant(cells[i].real);
    case SQLITE_TEXT:
        return QVariant(text(i));
    case SQLITE_BLOB: {
        // The engine gives no address for an empty blob: it reads as a null array.
        const QByteArrayView b = bytes(i);
        return QVariant(QByteArray(b.isEmpty() ? nullptr : b.data(), b.size()));
    }
    default:
        return QVariant();
    }
}

QString Row::text(int i) const
{
    switch (type(i)) {
    case SQLITE_INTEGER:
        return QString::number(qlonglong(cells[i].integer));
    case SQLITE_FLOAT:
        return vb::CStr(cells[i].real);
    case SQLITE_TEXT: {
        // The engine gives an empty text an address: it reads as an empty, not a null, text.
        const QByteArrayView b = bytes(i);
        return QString::fromUtf8(b.isEmpty() ? "" : b.data(), b.size());
    }
    case SQLITE_BLOB:
        return value(i).toString();
    default:
        return QString();
    }
}

double Row::number(int i) const
{
    switch (type(i)) {
    case SQLITE_INTEGER:
        return double(cells[i].integer);
    case SQLITE_FLOAT:
        return cells[i].real;
    case SQLITE_NULL:
        raise(ErrInvalidUseOfNull);
    case SQLITE_TEXT: {
        const QString t = text(i);
        if (!vb::IsNumeric(t))
            throw DbError(13, QStringLiteral("Tipo non corrispondente"));
        return vb::CDbl(t);
    }
    default:
        return numberOf(value(i));
    }
}

QVariantList Row::toList() const
{
    const int n = size();
    QVariantList out(n);
    QVariant *at = out.data();
    for (int i = 0; i < n; ++i)
        at[i] = value(i);
    return out;
}

double numberOf(const QVariant &v)
{
    if (v.isNull())
        raise(ErrInvalidUseOfNull);
    if (v.typeId() == QMetaType::QString) {
        if (!vb::IsNumeric(v.toString()))
            throw DbError(13, QStringLiteral("Tipo non corrispondente"));
        return vb::CDbl(v.toString());
    }
    return v.toDouble();
}

} // namespace db
