#pragma once

// What a store or a deletion works under, sought inside the change's own transaction: another
// program or workstation may have deleted the declaration, an owner or the row itself since the
// window listed them, and the change is then refused, with error 3021 and "<what> non esiste piu'
// in archivio", rather than written under nothing or reported as done.

#include "db/db_error.h"

#include <QString>
#include <QVariantList>

namespace db {
class Database;
} // namespace db

namespace archive {

// The refusal of a change whose ground ("La dichiarazione", "La riga") is no longer there.
db::DbError goneError(const QString &what);
// Refuses the change with that error.
[[noreturn]] void rowGone(const QString &what);
// Refuses the change as above when the select, its values bound, finds no row.
void requireRow(db::Database &database, const QString &sql, const QVariantList &values,
                const QString &what);
// The declaration's cover page (company code and fiscal code as stored).
void requireDeclaration(db::Database &database, const QString &codazi, const QString &cfd);
// The question of a store refused because the declaration (company code and fiscal code) was
// deleted and made again under its key since the page loaded it: whether to load the new one.
QString declarationMadeAgainQuestion(const QString &codazi, const QString &cfd);
// A change refused because the cover page standing under the declaration's key is not the one the
// page loaded: the declaration was deleted and made again meanwhile (typed anew, or its new export
// imported). Told as a deletion (3167); its description is that question.
class DeclarationMadeAgain : public db::DbError
{
public:
    DeclarationMadeAgain(const QString &codazi, const QString &cfd);
};
// Refuses the change as requireDeclaration does where the declaration went, and with
// DeclarationMadeAgain where its cover page is another than the one of identity `loaded`
// (Recordset::identity) that the page loaded. A negative `loaded`, no page behind the change,
// asks only the first.
void requireLoadedDeclaration(db::Database &database, const QString &codazi, const QString &cfd,
                              qint64 loaded);
// Whether the agent of company code `codazi` and fiscal code `cfs` stands, presented by the
// declaration of company code `presenting` (all as stored). A row of an agent's company code
// stands under that agent: where it went, the row would stand under a code no window shows.
bool agentStands(db::Database &database, const QString &codazi, const QString &cfs,
                 const QString &presenting);

} // namespace archive
