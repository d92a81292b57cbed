#include "row_identity.h"

#include "db/database.h"
#include "db/recordset.h"

#include <QStringList>

namespace rowidentity {

namespace {

// The tables a page loads a row of whose key is no number the database gives (SEQ of the
// certifications and section ST lines is an AUTOINCREMENT key of its own).
const QStringList TABLES{QStringLiteral("FRONTESPIZIO"),     QStringLiteral("ANAGSOSTITUTI"),
                         QStringLiteral("ANAFORNMAGNETICO"), QStringLiteral("PERCETTORI"),
                         QStringLiteral("PERCPARCELLE"),     QStringLiteral("QUADROSX")};

const QString IDENTITY = QString::fromLatin1(db::IDENTITY_COLUMN);

// Names come from the list above or from the catalogue, never from input.
QString quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QStringList lacking(db::Database &database)
{
    QStringList found;
    for (const QString &table : TABLES) {
        const bool stands = database
                                .scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = "
                                                       "'table' AND name = ? COLLATE NOCASE"),
                                        {table})
                                .isValid();
        const bool kept = database
                              .scalar(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE "
                                                     "name = ? COLLATE NOCASE"),
                                      {table, IDENTITY})
                              .isValid();
        if (stands && !kept)
            found << table;
    }
    return found;
}

QStringList texts(db::Database &database, const QString &sql, const QVariantList &params)
{
    QStringList out;
    db::Recordset rs = database.openQuery(sql, params);
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("T"));
    rs.close();
    return out;
}

// The table rebuilt with the identity column first, as the template has it: its columns as they
// were declared (their types, collations and defaults), its rows with their rowids as their
// identities, its indexes as they were.
void rebuild(db::Database &database, const QString &table)
{
    const QString declared =
        database
            .scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = "
                                   "? COLLATE NOCASE"),
                    {table})
            .toString();
    const QStringList indexes = texts(database,
                                      QStringLiteral("SELECT sql AS T FROM sqlite_master WHERE "
                                                     "type = 'index' AND tbl_name = ? COLLATE "
                                                     "NOCASE AND sql IS NOT NULL"),
                                      {table});
    const QStringList columns =
        texts(database, QStringLiteral("SELECT name AS T FROM pragma_table_info(?) ORDER BY cid"),
              {table});
    const qsizetype open = declared.indexOf(u'(');
    if (open < 0 || columns.isEmpty())
        return;
    const QString rebuilt = table + QStringLiteral("_CON_IDENTITA");
    database.execute(QStringLiteral("CREATE TABLE ") + quoted(rebuilt) +
                     QStringLiteral(" (\n    ") + quoted(IDENTITY) +
                     QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT, -- the row's identity, "
                                    "never given again\n") +
                     declared.mid(open + 1));
    QStringList names;
    for (const QString &c : columns)
        names << quoted(c);
    const QString list = names.join(u',');
    database.execute(QStringLiteral("INSERT INTO ") + quoted(rebuilt) + QStringLiteral(" (") +
                     quoted(IDENTITY) + u',' + list + QStringLiteral(") SELECT rowid,") + list +
                     QStringLiteral(" FROM ") + quoted(table) + QStringLiteral(" ORDER BY rowid"));
    database.execute(QStringLiteral("DROP TABLE ") + quoted(table));
    database.execute(QStringLiteral("ALTER TABLE ") + quoted(rebuilt) +
                     QStringLiteral(" RENAME TO ") + quoted(table));
    for (const QString &index : indexes)
        database.execute(index);
}

} // namespace

bool lasting(db::Database &database)
{
    return lacking(database).isEmpty();
}

void makeLasting(db::Database &database)
{
    for (const QString &table : lacking(database))
        rebuild(database, table);
}

} // namespace rowidentity
