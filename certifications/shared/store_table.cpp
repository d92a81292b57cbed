/*
 * Picks the recordset a certification store writes through, the page's or a new one.
 */
#include "store_table.h"

namespace certif {

db::Recordset keyedTable(db::Database &database, const QString &table)
{
    db::Recordset rs = database.openTable(table);
    rs.setIndex(QStringLiteral("CHIAVE"));
    return rs;
}

// rs may refer to own, which is declared first and so is built first.
StoreTable::StoreTable(db::Database &database, const QString &table, db::Recordset *loaded)
    : own(loaded ? db::Recordset() : keyedTable(database, table)), rs(loaded ? *loaded : own)
{}

} // namespace certif
