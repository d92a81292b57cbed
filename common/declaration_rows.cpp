#include "declaration_rows.h"

#include "db/database.h"
#include "db/recordset.h"
#include "left_out.h"

#include <stdexcept>

namespace declrows {

namespace {

// The company codes a declaration reaches, bound as ?1.
const QString REACHED_CODES = QStringLiteral(
    "(%1.CODAZI = ?1 OR %1.CODAZI IN (SELECT CODAZI FROM ANAGSOSTITUTI WHERE ASOST_10 = ?1))");

// Rows under a fiscal code that no cover page has.
const QString UNDER_NO_COVER_PAGE =
    QStringLiteral("NOT EXISTS (SELECT 1 FROM FRONTESPIZIO F WHERE F.CFD = %1.CFD)");

bool sameCode(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Why a row of a company the declaration does not reach is left out: the company is an agent
// another declaration presents, has a cover page under another fiscal code, or neither.
QString reasonOfAnotherCompany(db::Database &database, const NamedRow &row)
{
    const QVariant presenter = database.scalar(
        QStringLiteral("SELECT ASOST_10 FROM ANAGSOSTITUTI WHERE CODAZI = ? ORDER BY CFS"),
        {row.codazi});
    if (presenter.isValid())
        return leftout::presentedElsewhereReason(row.cfs, presenter.toString());
    const QVariant cover = database.scalar(
        QStringLiteral("SELECT CFD FROM FRONTESPIZIO WHERE CODAZI = ? ORDER BY CFD"), {row.codazi});
    if (cover.isValid())
        return leftout::otherDeclarationReason(row.cfs, cover.toString());
    return leftout::unregisteredReason(row.cfs);
}

} // namespace

QString tableName(const Table &table)
{
    return QString::fromLatin1(table.name);
}

const Table &table(const char *name)
{
    for (const Table &t : TABLES)
        if (qstrcmp(t.name, name) == 0)
            return t;
    throw std::invalid_argument(name);
}

QString held(const Table &table)
{
    // Another cover page of the fiscal code keeps every row under it that is neither this
    // declaration's company code nor one of its agents'.
    return (QStringLiteral("((%1.CFD = ?2 AND (") + REACHED_CODES +
            QStringLiteral(" OR NOT EXISTS (SELECT 1 FROM FRONTESPIZIO WHERE CFD = ?2 AND "
                           "CODAZI <> ?1))) OR (") +
            REACHED_CODES + QStringLiteral(" AND ") + UNDER_NO_COVER_PAGE + QStringLiteral("))"))
        .arg(tableName(table));
}

QStringList companyCodes(db::Database &database, const QString &codazi)
{
    QStringList codes{codazi};
    db::Recordset agents = database.openQuery(
        QStringLiteral("SELECT CODAZI FROM ANAGSOSTITUTI WHERE ASOST_10 = ? ORDER BY rowid"),
        {codazi});
    for (; !agents.eof(); agents.moveNext()) {
        const QString code = agents.text(QStringLiteral("CODAZI"));
        if (!codes.contains(code))
            codes << code;
    }
    agents.close();
    return codes;
}

void deleteHeld(db::Database &database, const QString &codazi, const QString &cfd)
{
    for (const Table &t : TABLES)
        database.execute(QStringLiteral("DELETE FROM %1 WHERE ").arg(tableName(t)) + held(t),
                         {codazi, cfd});
}

void moveHeld(db::Database &database, const QString &codazi, const QString &oldCfd,
              const QString &newCfd)
{
    for (const Table &t : TABLES) {
        const QString name = tableName(t);
        if (t.hasCfs)
            database.execute(QStringLiteral("UPDATE %1 SET CFD = ?3, CFS = ?3 WHERE CODAZI = ?1 "
                                            "AND CFD = ?2 AND CFS = ?2")
                                 .arg(name),
                             {codazi, oldCfd, newCfd});
        else
            database.execute(
                QStringLiteral("UPDATE %1 SET CFD = ?3 WHERE CODAZI = ?1 AND CFD = ?2").arg(name),
                {codazi, oldCfd, newCfd});
        // The rest of what it holds under the old code, but its own rows under another CFS.
        database.execute(QStringLiteral("UPDATE %1 SET CFD = ?3 WHERE CFD = ?2 AND CODAZI <> ?1 "
                                        "AND ")
                                 .arg(name) +
                             held(t),
                         {codazi, oldCfd, newCfd});
    }
}

void deleteCompanyRows(db::Database &database, const QStringList &companyCodes, const QString &cfd)
{
    for (const QString &code : companyCodes)
        for (const Table &t : TABLES)
            if (t.hasCfs)
                database.execute(
                    QStringLiteral("DELETE FROM %1 WHERE CODAZI = ? AND CFD = ?").arg(tableName(t)),
                    {code, cfd});
}

void deleteAgentRows(db::Database &database, const QString &agentCodazi, const QString &agentCfs,
                     const QStringList &presentingCfds)
{
    for (const Table &t : TABLES) {
        if (!t.hasCfs)
            continue;
        const QString name = tableName(t);
        database.execute(QStringLiteral("DELETE FROM %1 WHERE CODAZI = ? AND CFS = ?").arg(name),
                         {agentCodazi, agentCfs});
        for (const QString &cfd : presentingCfds)
            database.execute(
                QStringLiteral("DELETE FROM %1 WHERE CODAZI = ? AND CFD = ?").arg(name),
                {agentCodazi, cfd});
    }
    deleteUnderNoCoverPage(database, agentCodazi);
}

void deleteUnderNoCoverPage(db::Database &database, const QString &companyCode)
{
    for (const Table &t : TABLES) {
        const QString name = tableName(t);
        database.execute(QStringLiteral("DELETE FROM %1 WHERE CODAZI = ? AND ").arg(name) +
                             UNDER_NO_COVER_PAGE.arg(name),
                         {companyCode});
    }
}

void mergeBranchRows(db::Database &database, const QString &branchCodazi, const QString &branchCfd,
                     const QString &codazi, const QString &cfd)
{
    // A company whose rows a cover page of the absorbing fiscal code reaches, as its own or as an
    // agent's: rows of it under the branch would be reached there beside those it has.
    const QString reachedThere = QStringLiteral(
        "(%1.CODAZI IN (SELECT CODAZI FROM FRONTESPIZIO WHERE CFD = ?4) OR %1.CODAZI IN (SELECT "
        "A.CODAZI FROM ANAGSOSTITUTI A JOIN FRONTESPIZIO F ON F.CODAZI = A.ASOST_10 WHERE F.CFD = "
        "?4))");
    const bool otherCode = !sameCode(branchCfd, cfd);
    for (const Table &t : TABLES) {
        if (!t.hasCfs)
            continue;
        const QString name = tableName(t);
        if (otherCode) {
            // An agent of the branch that left rows under the absorbing code (moved away from
            // that declaration, say), or that stands there under another company code with its
            // fiscal code (the reload gives an agent it does not find the first free code), comes
            // back with the rows the branch holds: those go, as the imports replace an agent's
            // rows they bring again, or the declaration would hold each twice.
            database.execute(
                QStringLiteral(
                    "DELETE FROM %1 WHERE CFD = ?2 AND CODAZI IN (SELECT Y.CODAZI FROM "
                    "ANAGSOSTITUTI X JOIN ANAGSOSTITUTI Y ON Y.CFS = X.CFS WHERE X.ASOST_10 = ?1 "
                    "AND (Y.CODAZI = X.CODAZI OR Y.ASOST_10 = ?4) AND EXISTS (SELECT 1 FROM %1 B "
                    "WHERE B.CODAZI = X.CODAZI AND B.CFD = ?3))")
                    .arg(name),
                {branchCodazi, cfd, branchCfd, codazi});
        }
        // The agents' rows under the branch's code, whatever CFS they carry.
        database.execute(QStringLiteral("UPDATE %1 SET CFD = ?3 WHERE CFD = ?2 AND CODAZI IN "
                                        "(SELECT CODAZI FROM ANAGSOSTITUTI WHERE ASOST_10 = ?1) "
                                        "AND CODAZI <> ?1")
                             .arg(name),
                         {branchCodazi, branchCfd, cfd});
        // What else the branch alone held there, but a company's that a cover page of the
        // absorbing code reaches: those stay, under a code no cover page has once the branch's
        // goes, where the declaration that reaches the company names them.
        database.execute(QStringLiteral("UPDATE %1 SET CFD = ?4 WHERE CFD = ?2 AND CODAZI <> ?1 "
                                        "AND NOT ")
                                 .arg(name) +
                             reachedThere.arg(name) + QStringLiteral(" AND ") + held(t),
                         {branchCodazi, branchCfd, codazi, cfd});
        // Its own rows left under a fiscal code no cover page has: with its cover page gone only
        // the absorbing company, whose they become, would name them.
        database.execute(QStringLiteral("UPDATE %1 SET CODAZI = ?3 WHERE CODAZI = ?1 AND CFD <> "
                                        "?2 AND ")
                                 .arg(name) +
                             UNDER_NO_COVER_PAGE.arg(name),
                         {branchCodazi, branchCfd, codazi});
        database.execute(QStringLiteral("UPDATE %1 SET CODAZI = ?3, CFD = ?4, CFS = ?4 WHERE "
                                        "CODAZI = ?1 AND CFD = ?2")
                             .arg(name),
                         {branchCodazi, branchCfd, codazi, cfd});
    }
}

void walkNamed(db::Database &database, const Table &table, const QString &codazi,
               const QString &cfd, const NamedRowMeet &meet)
{
    // Under its fiscal code the rows are sought by that code (an index leads with it), so that
    // each declaration reads its own rows alone; under other codes, by each company code it
    // reaches, stepping through the fiscal codes that company's rows carry, one seek each.
    const QString sql =
        QStringLiteral(
            "SELECT Q.CODAZI AS CODAZI, Q.CFD AS CFD, Q.CFS AS CFS, Q.%2 AS ITEM, Q.SEQ AS SEQ "
            "FROM %1 Q WHERE Q.CFD = ?2 AND NOT (Q.CODAZI = ?1 AND Q.CFS = ?2) AND NOT EXISTS "
            "(SELECT 1 FROM ANAGSOSTITUTI A WHERE A.CODAZI = Q.CODAZI AND A.CFS = Q.CFS AND "
            "A.ASOST_10 = ?1) AND NOT EXISTS (SELECT 1 FROM FRONTESPIZIO F WHERE F.CFD = ?2 AND "
            "F.CODAZI <> ?1 AND (F.CODAZI = Q.CODAZI OR F.CODAZI IN (SELECT A.ASOST_10 FROM "
            "ANAGSOSTITUTI A WHERE A.CODAZI = Q.CODAZI))) "
            "UNION ALL SELECT Q.CODAZI, Q.CFD, Q.CFS, Q.%2, Q.SEQ FROM (WITH RECURSIVE "
            "K(CODE) AS (SELECT ?1 UNION SELECT CODAZI FROM ANAGSOSTITUTI WHERE ASOST_10 = ?1), "
            "D(CODE, CFD) AS (SELECT CODE, (SELECT min(CFD) FROM %1 WHERE CODAZI = K.CODE) FROM K "
            "UNION ALL SELECT D.CODE, (SELECT min(CFD) FROM %1 WHERE CODAZI = D.CODE AND CFD > "
            "D.CFD) FROM D WHERE D.CFD IS NOT NULL) SELECT CODE, CFD FROM D WHERE CFD IS NOT NULL "
            "AND CFD <> ?2 AND NOT EXISTS (SELECT 1 FROM FRONTESPIZIO F WHERE F.CFD = D.CFD)) U "
            "CROSS JOIN %1 Q WHERE Q.CODAZI = U.CODE AND Q.CFD = U.CFD "
            "ORDER BY CODAZI, CFD, CFS, ITEM, SEQ")
            .arg(tableName(table), QLatin1String(table.item));
    db::Recordset rows = database.openQuery(sql, {codazi, cfd});
    if (rows.eof()) {
        rows.close();
        return;
    }
    const QStringList reached = companyCodes(database, codazi);
    for (; !rows.eof(); rows.moveNext()) {
        NamedRow row{rows.text(QStringLiteral("CODAZI")),
                     rows.text(QStringLiteral("CFD")),
                     rows.text(QStringLiteral("CFS")),
                     rows.text(QStringLiteral("ITEM")),
                     {}};
        if (!sameCode(row.cfd, cfd)) {
            row.reason = leftout::oldDeclarantReason(row.cfd, row.cfs);
        } else if (reached.contains(row.codazi)) {
            row.reason = leftout::otherCfsReason(row.cfs, row.codazi != codazi);
        } else {
            row.reason = reasonOfAnotherCompany(database, row);
        }
        meet(row);
    }
    rows.close();
}

} // namespace declrows
