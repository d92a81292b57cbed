#include "replaced_rows.h"

#include "declaration_rows.h"

#include "db/database.h"
#include "db/recordset.h"

#include <QStringList>

namespace reload {

namespace {

bool found(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

// Another cover page of the fiscal code stands under the company code: its rows are its own.
bool anotherCoverPage(db::Database &database, const QString &code, const QString &codazi,
                      const QString &cfd)
{
    return found(database.scalar(QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE CODAZI = ? AND "
                                                "CFD = ? AND CODAZI <> ? LIMIT 1"),
                                 {code, cfd, codazi}));
}

// Another cover page of the fiscal code presents an agent under the company code as well.
bool presentedThereToo(db::Database &database, const QString &code, const QString &codazi,
                       const QString &cfd)
{
    return found(database.scalar(
        QStringLiteral("SELECT 1 FROM ANAGSOSTITUTI A JOIN FRONTESPIZIO F ON F.CODAZI = "
                       "A.ASOST_10 WHERE A.CODAZI = ? AND F.CFD = ? AND A.ASOST_10 <> ? LIMIT 1"),
        {code, cfd, codazi}));
}

} // namespace

void deleteReplacedRows(db::Database &database, const QString &codazi, const QString &cfd,
                        const ReplacedParts &parts)
{
    QStringList tables;
    if (parts.employee)
        tables << QStringLiteral("QUADROLDIP1") << QStringLiteral("QUADROLDIP2")
               << QStringLiteral("QUADROLDIP3") << QStringLiteral("QUADROLDIP4");
    if (parts.selfEmployment)
        tables << QStringLiteral("QUADROLAUT");
    if (parts.sectionSt)
        tables << QStringLiteral("QUADROST");
    if (tables.isEmpty())
        return;
    // An agent another declaration presents keeps its rows under this fiscal code: they are that
    // declaration's to name.
    const QString notAnothersAgent =
        QStringLiteral("NOT EXISTS (SELECT 1 FROM ANAGSOSTITUTI A WHERE A.CODAZI = %1.CODAZI AND "
                       "A.CFS = %1.CFS AND A.ASOST_10 <> ?3)");
    // Under a code two declarations of the fiscal code present, a row neither names by its CFS
    // is left to both.
    const QString namedHere =
        QStringLiteral("((%1.CODAZI = ?3 AND %1.CFS = ?2) OR EXISTS (SELECT 1 FROM ANAGSOSTITUTI "
                       "A WHERE A.CODAZI = %1.CODAZI AND A.CFS = %1.CFS AND A.ASOST_10 = ?3))");
    for (const QString &code : declrows::companyCodes(database, codazi)) {
        if (anotherCoverPage(database, code, codazi, cfd))
            continue;
        const bool shared = presentedThereToo(database, code, codazi, cfd);
        for (const QString &table : tables) {
            QString sql =
                QStringLiteral("DELETE FROM %1 WHERE CODAZI = ?1 AND CFD = ?2 AND ").arg(table) +
                notAnothersAgent.arg(table);
            if (shared)
                sql += QStringLiteral(" AND ") + namedHere.arg(table);
            database.execute(sql, {code, cfd, codazi});
        }
    }
}

} // namespace reload
