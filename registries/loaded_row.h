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
    // Takes the row `rs` stands on, and its place in the table, read from `db`.
    void take(const StoredRow &design, const db::Recordset &rs, db::Database &db);
    // A page with no stored row to compare (a new key).
    void forget();
    // Reads the row again by the loaded key: raises 3167 when none stands under it any more, or
    // the one that stands is not the loaded row (it was deleted and made again meanwhile), 3197
    // when a field no longer holds what was loaded.
    void checkUnchanged(db::Database &db) const;
    // Whether a row stands under the loaded key that is not the loaded row: another program
    // deleted it and made one again under its key (typed anew, brought again by an import).
    bool madeAgain(db::Database &db) const;
    // The company code the loaded row stands under now where another program moved it to another
    // one (a merge takes a branch's payees to the absorbing company): the same row in its place,
    // its key but the company code as loaded. Empty where it stands as loaded, went, or its key
    // has no company code.
    QString movedTo(db::Database &db) const;

private:
    // "CODAZI = ? AND CFP = ?": the key's fields, each bound.
    QString keyCondition() const;
    // The place of the row that stands under the loaded key now: none where no row does.
    qint64 placeUnderKey(db::Database &db) const;

    QString table;
    QStringList keyNames;
    QStringList names;
    QVariantList key;
    QVariantList values;
    // The row's place in the table, which a change of its fields keeps: none where unknown.
    qint64 rowid = -1;
};

} // namespace registries
