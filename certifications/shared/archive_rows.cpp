#include "archive_rows.h"

#include "db/database.h"
#include "selection_lines.h"

namespace certif {

namespace {

void require(db::Database &database, const QString &sql, const QVariantList &key,
             const QString &what)
{
    const QVariant found = database.scalar(sql, key);
    if (!found.isValid() || found.isNull())
        throw db::DbError(db::ErrNoCurrentRecord, what + QStringLiteral(" non esiste piu' in archivio"));
}

} // namespace

void requireDeclaration(db::Database &database, const QString &codazi, const QString &cfd)
{
    require(database, QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = ?"),
            {codazi, cfd}, QStringLiteral("La dichiarazione"));
}

void requireEmployeePayee(db::Database &database, const QString &codazi, const QString &cfp)
{
    require(database, QStringLiteral("SELECT 1 FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?"),
            {code3(codazi), fiscal16(cfp)}, QStringLiteral("Il percettore"));
}

void requireSelfEmployedPayee(db::Database &database, const QString &cfp)
{
    require(database, QStringLiteral("SELECT 1 FROM PERCPARCELLE WHERE CFP = ?"), {fiscal16(cfp)},
            QStringLiteral("Il percettore"));
}

} // namespace certif
