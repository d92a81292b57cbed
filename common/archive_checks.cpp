/*
 * Turns a missing or replaced row into an error that stops the change being made. The require
 * functions look the row up through the caller's database and throw by way of rowGone, or
 * DeclarationMadeAgain for a replaced cover page. In contrast, agentStands only answers and leaves
 * the decision to its caller.
 */
#include "archive_checks.h"

#include "db/database.h"
#include "declaration_rows.h"

namespace archive {

db::DbError goneError(const QString &what)
{
    return db::DbError(db::ErrNoCurrentRecord,
                       what + QStringLiteral(" non esiste piu' in archivio"));
}

void rowGone(const QString &what)
{
    throw goneError(what);
}

void requireRow(db::Database &database, const QString &sql, const QVariantList &values,
                const QString &what)
{
    // No row gives an invalid value, and a Null in the first column counts as no row too, so the
    // select must name a constant or a column that is never Null.
    const QVariant found = database.scalar(sql, values);
    if (!found.isValid() || found.isNull())
        rowGone(what);
}

void requireDeclaration(db::Database &database, const QString &codazi, const QString &cfd)
{
    if (!declrows::coverPageStands(database, codazi, cfd))
        rowGone(QStringLiteral("La dichiarazione"));
}

QString declarationMadeAgainQuestion(const QString &codazi, const QString &cfd)
{
    return QStringLiteral("La dichiarazione ") + codazi + QStringLiteral(" c.f. ") + cfd.trimmed() +
           QStringLiteral(" e' stata cancellata e creata di nuovo nel frattempo: caricarla ?");
}

DeclarationMadeAgain::DeclarationMadeAgain(const QString &codazi, const QString &cfd)
    : db::DbError(db::ErrRecordDeleted, declarationMadeAgainQuestion(codazi, cfd))
{}

void requireLoadedDeclaration(db::Database &database, const QString &codazi, const QString &cfd,
                              qint64 loaded)
{
    const qint64 standing = declrows::coverPageIdentity(database, codazi, cfd);
    if (standing < 0)
        rowGone(QStringLiteral("La dichiarazione"));
    // With loaded 12 and standing 15 the change is refused; with loaded -1 any standing page will
    // do.
    if (loaded >= 0 && standing != loaded)
        throw DeclarationMadeAgain(codazi, cfd);
}

bool agentStands(db::Database &database, const QString &codazi, const QString &cfs,
                 const QString &presenting)
{
    const QVariant found = database.scalar(
        QStringLiteral("SELECT 1 FROM ANAGSOSTITUTI WHERE CODAZI = ? AND CFS = ? AND ASOST_10 = ?"),
        {codazi, cfs, presenting});
    return found.isValid() && !found.isNull();
}

} // namespace archive
