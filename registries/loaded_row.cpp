#include "loaded_row.h"

#include "db/db_error.h"

namespace registries {

namespace {

// Null and the empty text are told apart, as the table keeps them.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}

} // namespace

void LoadedRow::take(const StoredRow &design, const db::Recordset &rs)
{
    forget();
    table = QString::fromLatin1(design.table);
    for (const char *field : design.key) {
        keyNames << QString::fromLatin1(field);
        key << rs.value(field);
    }
    names = keyNames;
    for (int n = 1; n <= design.fieldCount; ++n)
        names << QString::fromLatin1(design.fieldPrefix) + QString::number(n);
    for (const QString &name : std::as_const(names))
        values << rs.value(name);
}

void LoadedRow::forget()
{
    table.clear();
    keyNames.clear();
    names.clear();
    key.clear();
    values.clear();
}

void LoadedRow::checkUnchanged(db::Database &db) const
{
    if (table.isEmpty())
        return;
    QStringList where;
    for (const QString &name : keyNames)
        where << name + QStringLiteral(" = ?");
    // The names are the page's own; the key's values are bound.
    db::Recordset rs = db.openQuery(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3")
            .arg(names.join(QLatin1Char(',')), table, where.join(QStringLiteral(" AND "))),
        key);
    const bool found = rs.recordCount() > 0;
    bool same = found;
    if (found) {
        rs.moveFirst();
        for (int i = 0; i < names.size() && same; ++i)
            same = sameValue(rs.value(names.at(i)), values.at(i));
    }
    rs.close();
    if (!found)
        db::raise(db::ErrRecordDeleted);
    if (!same)
        db::raise(db::ErrWriteConflict);
}

} // namespace registries
