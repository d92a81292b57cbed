#include "declaration_rows.h"

#include "db/database.h"
#include "db/recordset.h"
#include "left_out.h"

#include <QSet>

#include <stdexcept>

namespace declrows {

namespace {

// The company codes a declaration reaches, bound as ?1.
const QString REACHED_CODES = QStringLiteral(
    "(%1.CODAZI = ?1 OR %1.CODAZI IN (SELECT CODAZI FROM ANAGSOSTITUTI WHERE ASOST_10 = ?1))");

// Rows under a fiscal code that no cover page has.
const QString UNDER_NO_COVER_PAGE =
    QStringLiteral("NOT EXISTS (SELECT 1 FROM FRONTESPIZIO F WHERE F.CFD = %1.CFD)");

// A company another declaration than the one bound as ?1 reaches: a cover page of its own, or an
// agent that another cover page presents.
const QString REACHED_ELSEWHERE = QStringLiteral(
    "(%1.CODAZI IN (SELECT CODAZI FROM FRONTESPIZIO WHERE CODAZI <> ?1) OR %1.CODAZI IN (SELECT "
    "A.CODAZI FROM ANAGSOSTITUTI A JOIN FRONTESPIZIO F ON F.CODAZI = A.ASOST_10 WHERE "
    "A.ASOST_10 <> ?1))");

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
    // declaration's company code nor one of its agents'; a company another declaration reaches
    // keeps its rows whatever code they are under (an agent presented elsewhere now, a
    // declaration whose change of code left rows here).
    return (QStringLiteral("((%1.CFD = ?2 AND (") + REACHED_CODES +
            QStringLiteral(" OR (NOT EXISTS (SELECT 1 FROM FRONTESPIZIO WHERE CFD = ?2 AND "
                           "CODAZI <> ?1) AND NOT ") +
            REACHED_ELSEWHERE + QStringLiteral("))) OR (") + REACHED_CODES +
            QStringLiteral(" AND ") + UNDER_NO_COVER_PAGE + QStringLiteral("))"))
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

BroughtKeys rowKeys(db::Database &database, const QString &codazi, const QString &cfd,
                    const QString &cfs)
{
    BroughtKeys keys;
    auto collect = [&](const char *sql, QSet<QString> &into) {
        db::Recordset rows = database.openQuery(QString::fromLatin1(sql), {codazi, cfd, cfs});
        for (; !rows.eof(); rows.moveNext())
            into.insert(rows.text(QStringLiteral("K")));
        rows.close();
    };
    collect("SELECT DISTINCT CFP AS K FROM QUADROLDIP1 WHERE CODAZI = ? AND CFD = ? AND CFS = ?",
            keys.employees);
    collect("SELECT DISTINCT CFP AS K FROM QUADROLAUT WHERE CODAZI = ? AND CFD = ? AND CFS = ?",
            keys.fees);
    collect("SELECT DISTINCT ST_1 AS K FROM QUADROST WHERE CODAZI = ? AND CFD = ? AND CFS = ?",
            keys.periods);
    return keys;
}

void deleteBroughtAgain(db::Database &database, const QString &cfd, const QString &cfs,
                        const QStringList &codes, const BroughtKeys &keys)
{
    static const char *const employeeTables[] = {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4",
                                                 "QUADROLDIP1"};
    // Without an agent fiscal code, the company code's rows whatever CFS they carry.
    const QString byCfs = cfs.isNull() ? QString() : QStringLiteral(" AND CFS = ?");
    auto params = [&](const QString &code, const QString &key) {
        QVariantList list{code, cfd};
        if (!cfs.isNull())
            list << cfs;
        list << key;
        return list;
    };
    for (const QString &code : codes) {
        for (const QString &cfp : keys.employees)
            for (const char *name : employeeTables)
                database.execute(
                    QStringLiteral("DELETE FROM %1 WHERE CODAZI = ? AND CFD = ?%2 AND CFP = ?")
                        .arg(QLatin1String(name), byCfs),
                    params(code, cfp));
        for (const QString &cfp : keys.fees)
            database.execute(
                QStringLiteral("DELETE FROM QUADROLAUT WHERE CODAZI = ? AND CFD = ?%1 AND CFP = ?")
                    .arg(byCfs),
                params(code, cfp));
        for (const QString &period : keys.periods)
            database.execute(QStringLiteral("DELETE FROM QUADROST WHERE CODAZI = ? AND CFD = ?%1 "
                                            "AND ifnull(ST_1, '') = ?")
                                 .arg(byCfs),
                             params(code, period));
    }
}

void foldAgent(db::Database &database, const QString &fromCode, const QString &toCode,
               const QString &cfd, const QString &cfs)
{
    for (const Table &t : TABLES)
        if (t.hasCfs)
            database.execute(QStringLiteral("UPDATE %1 SET CODAZI = ? WHERE CODAZI = ? AND CFD = ? "
                                            "AND CFS = ?")
                                 .arg(tableName(t)),
                             {toCode, fromCode, cfd, cfs});
    database.execute(QStringLiteral("DELETE FROM ANAGSOSTITUTI WHERE CODAZI = ? AND CFS = ?"),
                     {fromCode, cfs});
    // The payees are the company's: they go with it unless the code still names a company.
    const bool stillUsed =
        database
            .scalar(QStringLiteral("SELECT (SELECT count(*) FROM ANAGSOSTITUTI WHERE CODAZI = ?1) "
                                   "+ (SELECT count(*) FROM FRONTESPIZIO WHERE CODAZI = ?1)"),
                    {fromCode})
            .toLongLong() > 0;
    if (stillUsed)
        return;
    database.execute(QStringLiteral("UPDATE PERCETTORI SET CODAZI = ?1 WHERE CODAZI = ?2 AND CFP "
                                    "NOT IN (SELECT CFP FROM PERCETTORI WHERE CODAZI = ?1)"),
                     {toCode, fromCode});
    database.execute(QStringLiteral("DELETE FROM PERCETTORI WHERE CODAZI = ?"), {fromCode});
}

namespace {

// The agent fiscal codes the rows of a company code carry under a fiscal code.
QStringList cfsOfRows(db::Database &database, const QString &codazi, const QString &cfd)
{
    QStringList codes;
    for (const Table &t : TABLES) {
        if (!t.hasCfs)
            continue;
        db::Recordset rows = database.openQuery(
            QStringLiteral("SELECT DISTINCT CFS FROM %1 WHERE CODAZI = ? AND CFD = ?")
                .arg(tableName(t)),
            {codazi, cfd});
        for (; !rows.eof(); rows.moveNext()) {
            const QString cfs = rows.text(QStringLiteral("CFS"));
            if (!codes.contains(cfs, Qt::CaseInsensitive))
                codes << cfs;
        }
        rows.close();
    }
    return codes;
}

// The identities of a table's rows under (codazi, cfd), and under cfs where given, sorted; amounts
// in whole units as the file writes them. The file carries a payee's income on its first
// certification alone, so a further certification of the same payee is told by its agent and
// payee.
QStringList rowTexts(db::Database &database, const Table &table, const QString &codazi,
                     const QString &cfd, const QString &cfs)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE CODAZI = ? AND CFD = ?")
                      .arg(QLatin1String(table.identity), tableName(table));
    QVariantList params{codazi, cfd};
    if (!cfs.isNull()) {
        sql += QStringLiteral(" AND CFS = ?");
        params << cfs;
    }
    sql += QStringLiteral(" ORDER BY CFS, %1, SEQ").arg(table.item);
    const bool incomeOnFirst = tableName(table) == QLatin1String("QUADROLDIP1");
    QStringList texts;
    QString previousPayee;
    db::Recordset rows = database.openQuery(sql, params);
    const QStringList fields = rows.fieldNames();
    for (; !rows.eof(); rows.moveNext()) {
        QStringList values;
        for (int k = 0; k < fields.size(); ++k) {
            const QVariant v = rows.value(fields[k]);
            if (k == fields.size() - 1) {
                bool number = false;
                const double amount = v.toString().replace(u',', u'.').toDouble(&number);
                values << (number ? QString::number(qRound64(amount)) : QString());
            } else {
                values << (v.isNull() ? QString() : v.toString().trimmed().toUpper());
            }
        }
        if (incomeOnFirst) {
            const QString payee = values[0] + QChar(0x1f) + values[1];
            if (payee == previousPayee)
                values.last().clear();
            previousPayee = payee;
        }
        texts << values.join(QChar(0x1f));
    }
    rows.close();
    texts.sort();
    return texts;
}

// Whether every text of `part` has its own alike in `whole` (both sorted).
bool within(const QStringList &part, const QStringList &whole)
{
    qsizetype j = 0;
    for (const QString &text : part) {
        while (j < whole.size() && whole[j] < text)
            ++j;
        if (j == whole.size() || whole[j] != text)
            return false;
        ++j;
    }
    return true;
}

} // namespace

bool isCopyOf(db::Database &database, const QString &branchCodazi, const QString &codazi,
              const QString &cfd)
{
    bool anyRow = false;
    for (const Table &t : TABLES) {
        if (!t.identity)
            continue;
        const QStringList branchRows = rowTexts(database, t, branchCodazi, cfd, QString());
        if (branchRows.isEmpty())
            continue;
        anyRow = true;
        if (!within(branchRows, rowTexts(database, t, codazi, cfd, QString())))
            return false;
    }
    return anyRow;
}

QStringList twinCodes(db::Database &database, const QString &presentingCode,
                      const QString &agentCfs, const QString &agentCode)
{
    db::Recordset twins = database.openQuery(
        QStringLiteral("SELECT CODAZI FROM ANAGSOSTITUTI WHERE ASOST_10 = ? AND CFS = ? AND "
                       "CODAZI <> ? ORDER BY CODAZI"),
        {presentingCode, agentCfs, agentCode});
    QStringList codes;
    for (; !twins.eof(); twins.moveNext())
        codes << twins.text(QStringLiteral("CODAZI"));
    twins.close();
    return codes;
}

QString copiedAgent(db::Database &database, const QString &agentCode, const QString &agentCfs,
                    const QString &codazi, const QString &cfd)
{
    for (const QString &twin : twinCodes(database, codazi, agentCfs, agentCode)) {
        bool alike = true;
        for (const Table &t : TABLES)
            if (t.identity && !within(rowTexts(database, t, agentCode, cfd, agentCfs),
                                      rowTexts(database, t, twin, cfd, agentCfs)))
                alike = false;
        if (alike)
            return twin;
    }
    return {};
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
    // Each agent of the branch brings its rows under the absorbing code, where it may have rows
    // already: under its own code, left there when it moved away, or under the code a reload gave
    // it, which the absorbing declaration presents. Those of a key it brings again are replaced,
    // or the declaration would hold the certification, fee or period twice; the others stay,
    // reached again once the agent is presented there.
    db::Recordset agents = database.openQuery(
        QStringLiteral("SELECT DISTINCT CODAZI FROM ANAGSOSTITUTI WHERE ASOST_10 = ? AND "
                       "CODAZI <> ?"),
        {branchCodazi, branchCodazi});
    QStringList agentCodes;
    for (; !agents.eof(); agents.moveNext())
        agentCodes << agents.text(QStringLiteral("CODAZI"));
    agents.close();
    for (const QString &agentCode : std::as_const(agentCodes)) {
        for (const QString &agentCfs : cfsOfRows(database, agentCode, branchCfd)) {
            const BroughtKeys keys = rowKeys(database, agentCode, branchCfd, agentCfs);
            QStringList codes;
            if (otherCode)
                codes << agentCode;
            codes << twinCodes(database, codazi, agentCfs, agentCode);
            deleteBroughtAgain(database, cfd, agentCfs, codes, keys);
        }
        // Its rows already under the absorbing code are reached there too once the agent is
        // presented there: a row of their key under a code of its fiscal code the absorbing
        // declaration presents would be reached beside them.
        if (otherCode)
            for (const QString &agentCfs : cfsOfRows(database, agentCode, cfd))
                deleteBroughtAgain(database, cfd, agentCfs,
                                   twinCodes(database, codazi, agentCfs, agentCode),
                                   rowKeys(database, agentCode, cfd, agentCfs));
    }
    for (const Table &t : TABLES) {
        if (!t.hasCfs)
            continue;
        const QString name = tableName(t);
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
