#pragma once

// The table a certification store writes a row through. A page that shows a stored
// certification passes the table it read the row through: the database layer then compares,
// under the store's write lock, every field the store writes with the value the page read, and
// refuses (3197) to write over one another program changed since the page loaded it. A store with
// no page behind it opens the table itself, on its key.

#include "db/database.h"
#include "db/recordset.h"

#include <QString>

namespace certif {

// A certification table opened on its key (CHIAVE: company, declarant, agent, payee, SEQ).
db::Recordset keyedTable(db::Database &database, const QString &table);

class StoreTable
{
public:
    // `loaded` is the page's table, standing on the row it loaded, or nullptr.
    StoreTable(db::Database &database, const QString &table, db::Recordset *loaded);
    StoreTable(const StoreTable &) = delete;
    StoreTable &operator=(const StoreTable &) = delete;

    db::Recordset &operator*() { return rs; }

private:
    db::Recordset own;
    db::Recordset &rs;
};

} // namespace certif
