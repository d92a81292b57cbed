#pragma once

// What a certification is stored under, sought inside the store's own transaction: another
// program may have deleted the declaration (archive::requireDeclaration), the payee or the
// certification itself since the window listed them, and a store or a deletion is then refused,
// with error 3021 and "... non esiste piu' in archivio", rather than written under nothing or
// reported as done.

#include "archive_checks.h"

#include <QString>

namespace db {
class Database;
}

namespace certif {

// An employee payee of a company (PERCETTORI), its code and fiscal code in any padding.
void requireEmployeePayee(db::Database &database, const QString &codazi, const QString &cfp);
// A self-employed payee of the common registry (PERCPARCELLE).
void requireSelfEmployedPayee(db::Database &database, const QString &cfp);
// The certification on screen is no longer in its table.
[[noreturn]] void certificationGone();

} // namespace certif
