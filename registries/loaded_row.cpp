/*
 * Remembers a database row as a page loaded it, so that a later write can tell whether the row
 * changed, went, was made again under the same key or moved to another company code. take() fills
 * the state, and the const methods compare it with a fresh read. Identity rests on the rowid,
 * content on the field values; an empty table name means that nothing is loaded.
 */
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

void LoadedRow::take(const StoredRow &design, const db::Recordset &rs, db::Database &db)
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
    // Comes last, because placeUnderKey() builds its query from table, keyNames and key.
    rowid = placeUnderKey(db);
}

qint64 LoadedRow::placeUnderKey(db::Database &db) const
{
    // The names are the page's own; the key's values are bound.
    db::Recordset place = db.openQuery(
        QStringLiteral("SELECT rowid AS place FROM %1 WHERE %2").arg(table, keyCondition()), key);
    const QVariant at = place.eof() ? QVariant() : place.value("place");
    place.close();
    // -1 stands for no row, so the callers test for a negative place.
    return at.isValid() && !at.isNull() ? at.toLongLong() : -1;
}

bool LoadedRow::madeAgain(db::Database &db) const
{
    if (table.isEmpty() || rowid < 0)
        return false;
    const qint64 now = placeUnderKey(db);
    return now >= 0 && now != rowid;
}

QString LoadedRow::keyCondition() const
{
    QStringList where;
    for (const QString &name : keyNames)
        where << name + QStringLiteral(" = ?");
    return where.join(QStringLiteral(" AND "));
}

QString LoadedRow::movedTo(db::Database &db) const
{
    const qsizetype company = keyNames.indexOf(QStringLiteral("CODAZI"));
    if (table.isEmpty() || rowid < 0 || company < 0)
        return {};
    // Searches by rowid, since the loaded key no longer finds a row whose company code changed.
    db::Recordset rs = db.openQuery(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(keyNames.join(u','), table),
        {rowid});
    QString code;
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        bool sameRow = true;
        // The other key fields must still match; otherwise the place holds a different row and no
        // code is returned.
        for (qsizetype i = 0; i < keyNames.size() && sameRow; ++i)
            if (i != company)
                sameRow = sameValue(rs.value(keyNames.at(i)), key.at(i));
        const QVariant now = rs.value(keyNames.at(company));
        if (sameRow && !sameValue(now, key.at(company)))
            code = now.toString();
    }
    rs.close();
    return code;
}

void LoadedRow::forget()
{
    table.clear();
    keyNames.clear();
    names.clear();
    key.clear();
    values.clear();
    rowid = -1;
}

void LoadedRow::checkUnchanged(db::Database &db) const
{
    if (table.isEmpty())
        return;
    // The names are the page's own; the key's values are bound.
    db::Recordset rs = db.openQuery(QStringLiteral("SELECT rowid AS place, %1 FROM %2 WHERE %3")
                                        .arg(names.join(QLatin1Char(',')), table, keyCondition()),
                                    key);
    bool found = rs.recordCount() > 0;
    bool same = found;
    if (found) {
        rs.moveFirst();
        // Another row under the loaded key is not the loaded one, whatever it holds: the loaded
        // row went.
        found = rowid < 0 || rs.value("place").toLongLong() == rowid;
        for (int i = 0; i < names.size() && same; ++i)
            same = sameValue(rs.value(names.at(i)), values.at(i));
    }
    rs.close();
    // Tested before the fields: a row made again under the key is reported as deleted even when
    // its values differ too.
    if (!found)
        db::raise(db::ErrRecordDeleted);
    if (!same)
        db::raise(db::ErrWriteConflict);
}

} // namespace registries
