#include "archive_checks.h"

#include "db/database.h"

namespace archive {

void rowGone(const QString &what)
{
    throw db::DbError(db::ErrNoCurrentRecord,
                      what + QStringLiteral(" non esiste piu' in archivio"));
}

void requireRow(db::Database &database, const QString &sql, const QVariantList &values,
                const QString &what)
{
    const QVariant found = database.scalar(sql, values);
    if (!found.isValid() || found.isNull())
        rowGone(what);
}

void requireDeclaration(db::Database &database, const QString &codazi, const QString &cfd)
{
    requireRow(database, QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = ?"),
               {codazi, cfd}, QStringLiteral("La dichiarazione"));
}

} // namespace archive
