#pragma once

#include "db/database.h"
#include "db/recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <span>

namespace registries {

// The row a registry page stores: its table, the fields of its key, and the fields it stores
// beside the key, named fieldPrefix followed by 1 .. fieldCount.
struct StoredRow
{
    const char *table = nullptr;
    std::span<const char *const> key = {};
    const char *fieldPrefix = nullptr;
    int fieldCount = 0;
};

// What a record page loaded of its row: its key and every field it stores, as they stood. Another
// program may write the row while the clerk types (the full import writing it again, another
// workstation storing it); the store compares the row as it stands with this before it writes, so
// that it never writes back over a value the page did not show.
class LoadedRow
{
public:
    // Takes the row `rs` stands on.
    void take(const StoredRow &design, const db::Recordset &rs);
    // A page with no stored row to compare (a new key).
    void forget();
    // Reads the row again by the loaded key: raises 3167 when none stands under it any more,
    // 3197 when a field no longer holds what was loaded.
    void checkUnchanged(db::Database &db) const;

private:
    QString table;
    QStringList keyNames;
    QStringList names;
    QVariantList key;
    QVariantList values;
};

} // namespace registries
