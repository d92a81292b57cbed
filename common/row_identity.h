#pragma once

// A row's lasting identity in the tables whose key is no number the database gives: the cover
// pages, the registries and section SX. A page that loaded such a row writes only into that very
// row (Recordset::identity); SQLite gives a deleted last row's rowid again to the next row of a
// table whose rowid is no AUTOINCREMENT key, so these tables keep their rowid in an AUTOINCREMENT
// column of their own (db::IDENTITY_COLUMN), which never gives a number twice.
//
// A year database made before that column lacks it: the first program that opens it gives it to
// each table (makeLasting), every row keeping its rowid as its identity, inside the one
// transaction that brings the database up to date (loadedcopy::bringUpToDate).

namespace db {
class Database;
} // namespace db

namespace rowidentity {

// Whether every table of a loaded row keeps its rowid in the identity column.
bool lasting(db::Database &database);
// Rebuilds each table that lacks the identity column with it, its rows, their rowids and its
// indexes kept. Runs inside the caller's transaction.
void makeLasting(db::Database &database);

} // namespace rowidentity
