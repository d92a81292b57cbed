#pragma once

// What a new certification is stored under, sought inside the store's own transaction: another
// program may have deleted the declaration or the payee since the window listed them, and a
// certification is then refused, with error 3021 and "... non esiste piu' in archivio", rather
// than written under neither.

#include <QString>

namespace db {
class Database;
}

namespace certif {

// The declaration's cover page (company code and fiscal code as stored).
void requireDeclaration(db::Database &database, const QString &codazi, const QString &cfd);
// An employee payee of a company (PERCETTORI), its code and fiscal code in any padding.
void requireEmployeePayee(db::Database &database, const QString &codazi, const QString &cfp);
// A self-employed payee of the common registry (PERCPARCELLE).
void requireSelfEmployedPayee(db::Database &database, const QString &cfp);

} // namespace certif
