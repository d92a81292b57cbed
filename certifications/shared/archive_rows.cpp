#include "archive_rows.h"

#include "db/database.h"
#include "selection_lines.h"

namespace certif {

using archive::requireRow;

void requireEmployeePayee(db::Database &database, const QString &codazi, const QString &cfp)
{
    requireRow(database, QStringLiteral("SELECT 1 FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?"),
               {code3(codazi), fiscal16(cfp)}, QStringLiteral("Il percettore"));
}

void requireSelfEmployedPayee(db::Database &database, const QString &cfp)
{
    requireRow(database, QStringLiteral("SELECT 1 FROM PERCPARCELLE WHERE CFP = ?"),
               {fiscal16(cfp)}, QStringLiteral("Il percettore"));
}

void certificationGone()
{
    archive::rowGone(QStringLiteral("La certificazione"));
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
