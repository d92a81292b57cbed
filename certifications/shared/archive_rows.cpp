#include "archive_rows.h"

#include "db/database.h"
#include "selection_lines.h"

namespace certif {

namespace {

[[noreturn]] void gone(const QString &what)
{
    throw db::DbError(db::ErrNoCurrentRecord,
                      what + QStringLiteral(" non esiste piu' in archivio"));
}

void require(db::Database &database, const QString &sql, const QVariantList &key,
             const QString &what)
{
    const QVariant found = database.scalar(sql, key);
    if (!found.isValid() || found.isNull())
        gone(what);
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

void certificationGone()
{
    gone(QStringLiteral("La certificazione"));
}

qlonglong certificationsOfPayee(db::Database &database, const QString &table, const QString &codazi,
                                const QString &cfd, const QString &cfs, const QString &cfp)
{
    // The table's name is one of the program's own, never the user's.
    return database
        .scalar(QStringLiteral("SELECT count(*) FROM ") + table +
                    QStringLiteral(" WHERE CODAZI = ? AND CFD = ? AND CFS = ? AND CFP = ?"),
                {codazi, cfd, cfs, cfp})
        .toLongLong();
}

} // namespace certif
