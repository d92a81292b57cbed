#include "declaration_rows.h"

#include "db/database.h"
#include "db/recordset.h"
#include "declaration_parts.h"
#include "left_out.h"
#include "loaded_copies.h"
#include "payee_counts.h"
#include "platform/dialogs.h"
#include "shared_fiscal_codes.h"
#include "vb.h"
#include "work_list_queries.h"

#include <QApplication>
#include <QSet>

#include <algorithm>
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

QList<Figure> figures(const QString &tableName)
{
    if (tableName == QLatin1String("QUADROLDIP1"))
        return {{"LDIP1_1", "reddito"}, {"LDIP1_5", "ritenute"}};
    if (tableName == QLatin1String("QUADROLAUT"))
        return {{"LAUT_4", "lordo"}};
    if (tableName == QLatin1String("QUADROST"))
        return {{"ST_2", "ritenute"}};
    return {};
}

QString figureText(const Figure &figure, const QVariant &value)
{
    return QString::fromLatin1(figure.label) + u' ' + amountText(value);
}

QString partName(const QString &tableName)
{
    if (tableName == QLatin1String("QUADROLDIP1"))
        return QStringLiteral("Lav. dipendente");
    if (tableName == QLatin1String("QUADROLAUT"))
        return QStringLiteral("Lav. autonomo");
    return QStringLiteral("Quadro ST");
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

QList<QPair<QString, QString>> presentedAgents(db::Database &database, const QString &codazi)
{
    QList<QPair<QString, QString>> agents;
    db::Recordset rows = database.openQuery(
        QStringLiteral("SELECT CODAZI, CFS FROM ANAGSOSTITUTI WHERE ASOST_10 = ? AND CODAZI <> ? "
                       "ORDER BY CODAZI, CFS"),
        {codazi, codazi});
    for (; !rows.eof(); rows.moveNext())
        agents.append({rows.text(QStringLiteral("CODAZI")), rows.text(QStringLiteral("CFS"))});
    rows.close();
    return agents;
}

QList<QPair<QString, QString>> agentsBearing(db::Database &database, const QString &codazi,
                                             const QString &code)
{
    QList<QPair<QString, QString>> agents;
    db::Recordset rows = database.openQuery(
        QStringLiteral("SELECT CODAZI, CFS FROM ANAGSOSTITUTI WHERE ASOST_10 = ? "
                       "ORDER BY CODAZI, CFS"),
        {codazi});
    for (; !rows.eof(); rows.moveNext())
        if (worklistsql::sameAgent(rows.text(QStringLiteral("CFS")), code))
            agents.append({rows.text(QStringLiteral("CODAZI")), rows.text(QStringLiteral("CFS"))});
    rows.close();
    return agents;
}

namespace {

// A company code as the cover pages store it: three digits, zeros in front.
QString storedCompanyCode(const QString &codazi)
{
    return vb::Right(QStringLiteral("000") + vb::Trim(codazi), 3);
}

} // namespace

bool coverPageStands(db::Database &database, const QString &codazi, const QString &cfd)
{
    return coverPageIdentity(database, codazi, cfd) >= 0;
}

qint64 coverPageIdentity(db::Database &database, const QString &codazi, const QString &cfd)
{
    const QVariant found = database.scalar(
        QStringLiteral("SELECT rowid FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = ?"),
        {storedCompanyCode(codazi), vb::Trim(cfd).leftJustified(16, QLatin1Char(' '))});
    return found.isValid() && !found.isNull() ? found.toLongLong() : -1;
}

QString coverPageGoneText(const QString &codazi, const QString &cfd)
{
    return QStringLiteral("La dichiarazione ") + storedCompanyCode(codazi) +
           QStringLiteral(" c.f. ") + vb::Trim(cfd) +
           QStringLiteral(" non e' piu' in archivio come era quando e' stata scelta: un altro "
                          "programma l'ha cancellata, accorpata ad un'altra o ne ha cambiato il "
                          "codice fiscale.");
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

namespace {

// A row of a registry row of its company code and agent fiscal code that a company other than
// the one bound as ?1 presents: a company code can name two registry rows, and what goes or moves
// with one declaration's agents never takes the other's rows.
QString otherRegistryRows(const Table &table)
{
    if (!table.hasCfs)
        return {};
    return QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ANAGSOSTITUTI OR1 WHERE OR1.CODAZI = "
                          "%1.CODAZI AND OR1.CFS = %1.CFS AND OR1.ASOST_10 <> ?1 AND NOT EXISTS "
                          "(SELECT 1 FROM ANAGSOSTITUTI OR2 WHERE OR2.CODAZI = %1.CODAZI AND "
                          "OR2.CFS = %1.CFS AND OR2.ASOST_10 = ?1))")
        .arg(tableName(table));
}

// Of the rows the declaration bound as ?1 and ?2 holds, those a step on it leaves where they
// stand: the rows of another company code that has a cover page of its own, which that
// declaration files. An agent the declaration presents under such a code is the exception: its
// rows under the declaration's fiscal code, by its agent fiscal code, go or move with the
// declaration rather than stay under a fiscal code that is no longer its. A row with that cover
// page's fiscal code in CFD and CFS is the cover page's declarant's own, whatever agent shares it.
QString otherCoverPageRows(const Table &table)
{
    QString kept = QStringLiteral(
        " AND (%1.CODAZI = ?1 OR %1.CODAZI NOT IN (SELECT CODAZI FROM FRONTESPIZIO)");
    if (table.hasCfs)
        kept += QStringLiteral(
            " OR (%1.CFD = ?2 AND EXISTS (SELECT 1 FROM ANAGSOSTITUTI CA WHERE CA.CODAZI = "
            "%1.CODAZI AND CA.CFS = %1.CFS AND CA.ASOST_10 = ?1) AND NOT (%1.CFS = ?2 AND EXISTS "
            "(SELECT 1 FROM FRONTESPIZIO CF WHERE CF.CODAZI = %1.CODAZI AND CF.CFD = ?2)))");
    return (kept + u')').arg(tableName(table));
}

// Section SX under the company code of an agent the declaration bound as ?1 presents, which its
// deletion leaves: section SX carries no agent fiscal code, so such rows are no agent's to go
// with it.
QString agentsSectionSx(const Table &table)
{
    if (table.hasCfs)
        return {};
    return QStringLiteral(" AND (%1.CODAZI = ?1 OR %1.CODAZI NOT IN (SELECT CODAZI FROM "
                          "ANAGSOSTITUTI WHERE ASOST_10 = ?1))")
        .arg(tableName(table));
}

} // namespace

void deleteHeld(db::Database &database, const QString &codazi, const QString &cfd)
{
    for (const Table &t : TABLES)
        database.execute(QStringLiteral("DELETE FROM %1 WHERE ").arg(tableName(t)) + held(t) +
                             otherRegistryRows(t) + otherCoverPageRows(t) + agentsSectionSx(t),
                         {codazi, cfd});
}

void moveHeld(db::Database &database, const QString &codazi, const QString &oldCfd,
              const QString &newCfd, const QStringList &staying)
{
    // The registry rows the declaration presents under its own fiscal code: their rows are filed
    // among the declarant's own, and follow its code. One the clerk leaves its code is any other
    // code's agent from here on: a company that files its own return keeps its own code.
    QList<QPair<QString, QString>> ownCode = agentsBearing(database, codazi, oldCfd);
    ownCode.removeIf(
        [&staying](const QPair<QString, QString> &agent) { return staying.contains(agent.first); });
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
        if (t.hasCfs)
            for (const auto &[code, cfs] : std::as_const(ownCode))
                database.execute(QStringLiteral("UPDATE %1 SET CFD = ?3, CFS = ?3 WHERE CODAZI = "
                                                "?4 AND CFD = ?2 AND CFS = ?5 AND ")
                                         .arg(name) +
                                     held(t) + otherRegistryRows(t) + otherCoverPageRows(t),
                                 {codazi, oldCfd, newCfd, code, cfs});
        // The rest of what it holds under the old code, but its own rows under another CFS.
        database.execute(QStringLiteral("UPDATE %1 SET CFD = ?3 WHERE CFD = ?2 AND CODAZI <> ?1 "
                                        "AND ")
                                 .arg(name) +
                             held(t) + otherRegistryRows(t) + otherCoverPageRows(t),
                         {codazi, oldCfd, newCfd});
    }
    for (const auto &[code, cfs] : std::as_const(ownCode))
        database.execute(QStringLiteral("UPDATE ANAGSOSTITUTI SET CFS = ? WHERE CODAZI = ? AND "
                                        "CFS = ? AND ASOST_10 = ?"),
                         {newCfd, code, cfs, codazi});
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

QString ownedBy(const QString &table, const QString &cfsParam)
{
    return QStringLiteral("(%1.CFS = %2 OR (NOT EXISTS (SELECT 1 FROM ANAGSOSTITUTI OA WHERE "
                          "OA.CODAZI = %1.CODAZI AND OA.CFS = %1.CFS) AND NOT EXISTS (SELECT 1 "
                          "FROM FRONTESPIZIO OFR WHERE OFR.CODAZI = %1.CODAZI AND OFR.CFD = "
                          "%1.CFS)))")
        .arg(table, cfsParam);
}

void deleteOwnedRows(db::Database &database, const QString &codazi, const QString &cfs,
                     const QString &cfd)
{
    for (const Table &t : TABLES) {
        if (!t.hasCfs)
            continue;
        const QString name = tableName(t);
        database.execute(
            QStringLiteral("DELETE FROM %1 WHERE CODAZI = ?1 AND CFD = ?2 AND ").arg(name) +
                ownedBy(name, QStringLiteral("?3")),
            {codazi, cfd, cfs});
    }
}

void deleteAgentRows(db::Database &database, const QString &agentCodazi, const QString &agentCfs,
                     const QStringList &presentingCfds)
{
    for (const Table &t : TABLES) {
        if (!t.hasCfs)
            continue;
        database.execute(
            QStringLiteral("DELETE FROM %1 WHERE CODAZI = ? AND CFS = ?").arg(tableName(t)),
            {agentCodazi, agentCfs});
    }
    for (const QString &cfd : presentingCfds)
        deleteOwnedRows(database, agentCodazi, agentCfs, cfd);
    deleteUnderNoCoverPage(database, agentCodazi, agentCfs);
}

void deleteUnderNoCoverPage(db::Database &database, const QString &companyCode, const QString &cfs)
{
    for (const Table &t : TABLES) {
        const QString name = tableName(t);
        QString sql = QStringLiteral("DELETE FROM %1 WHERE CODAZI = ?1 AND ").arg(name) +
                      UNDER_NO_COVER_PAGE.arg(name);
        QVariantList params{companyCode};
        if (!cfs.isNull()) {
            // Section SX is the declarant's alone: an agent has none.
            if (!t.hasCfs)
                continue;
            sql += QStringLiteral(" AND ") + ownedBy(name, QStringLiteral("?2"));
            params << cfs;
        }
        database.execute(sql, params);
    }
}

bool holdsUnderNoCoverPage(db::Database &database, const QString &companyCode, const QString &cfs)
{
    for (const Table &t : TABLES) {
        if (!t.hasCfs)
            continue;
        const QString name = tableName(t);
        if (database
                .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE CODAZI = ?1 AND ").arg(name) +
                            UNDER_NO_COVER_PAGE.arg(name) + QStringLiteral(" AND ") +
                            ownedBy(name, QStringLiteral("?2")) + QStringLiteral(" LIMIT 1"),
                        {companyCode, cfs})
                .isValid())
            return true;
    }
    return false;
}

QSet<QString> &BroughtKeys::of(const QString &tableName)
{
    if (tableName == QLatin1String("QUADROLDIP1"))
        return employees;
    if (tableName == QLatin1String("QUADROLAUT"))
        return fees;
    return periods;
}

const QSet<QString> &BroughtKeys::of(const QString &tableName) const
{
    return const_cast<BroughtKeys *>(this)->of(tableName);
}

BroughtKeys BroughtKeys::without(const BroughtKeys &other) const
{
    BroughtKeys keys = *this;
    keys.employees.subtract(other.employees);
    keys.fees.subtract(other.fees);
    keys.periods.subtract(other.periods);
    return keys;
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
    collect("SELECT DISTINCT ifnull(ST_1, '') AS K FROM QUADROST WHERE CODAZI = ? AND CFD = ? "
            "AND CFS = ?",
            keys.periods);
    return keys;
}

namespace {

// The keys of `keys` that are a table's: the rows it has an identity for.
const QSet<QString> &keysOf(const BroughtKeys &keys, const Table &table)
{
    return keys.of(tableName(table));
}

// The key column of a table with an identity, Null read as empty.
QString keyColumn(const Table &table)
{
    return QStringLiteral("ifnull(%1, '')").arg(QLatin1String(table.item));
}

// The tables a row of `table` is stored in: a certification's four, otherwise the one.
QStringList partTables(const QString &table)
{
    return table == QLatin1String("QUADROLDIP1") ? declparts::tables(declparts::Part::Employee)
                                                 : QStringList{table};
}

// Deletes the rows of one key of a table (a certification's four parts) of a company code under
// cfd: of the agent fiscal code cfs as the company holds it when `owned`, of exactly that CFS
// otherwise, of any when cfs is null.
void deleteKey(db::Database &database, const Table &table, const QString &codazi,
               const QString &cfd, const QString &cfs, bool owned, const QString &key)
{
    for (const QString &name : partTables(tableName(table))) {
        QString sql = QStringLiteral("DELETE FROM %1 WHERE CODAZI = ?1 AND CFD = ?2 AND "
                                     "ifnull(%2, '') = ?3")
                          .arg(name, QLatin1String(table.item));
        QVariantList params{codazi, cfd, key};
        if (!cfs.isNull()) {
            sql += QStringLiteral(" AND ") + (owned ? ownedBy(name, QStringLiteral("?4"))
                                                    : QStringLiteral("%1.CFS = ?4").arg(name));
            params << cfs;
        }
        database.execute(sql, params);
    }
}

} // namespace

std::optional<double> amountOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool number = false;
    const double amount = text.toDouble(&number);
    if (number)
        return amount;
    try {
        return vb::CDbl(text);
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

QString amountText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("-");
    const std::optional<double> amount = amountOf(value);
    return amount ? QString::number(*amount, 'f', 2).replace(u'.', u',')
                  : value.toString().trimmed();
}

void deleteBroughtAgain(db::Database &database, const QString &cfd, const QString &cfs,
                        const QStringList &codes, const BroughtKeys &keys)
{
    for (const QString &code : codes)
        for (const Table &t : TABLES)
            if (t.identity)
                for (const QString &key : keysOf(keys, t))
                    deleteKey(database, t, code, cfd, cfs, true, key);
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

bool recordsOrigin(db::Database &database)
{
    return database
        .scalar(QStringLiteral("SELECT 1 FROM pragma_table_info('QUADROSX') WHERE name = "
                               "'ORIGINE'"))
        .isValid();
}

QString recordedOrigin(db::Database &database, const QString &codazi, const QString &cfd)
{
    if (!recordsOrigin(database))
        return {};
    for (const char *name : ORIGIN_TABLES) {
        if (QLatin1String(name) == QLatin1String("QUADROSX"))
            continue;
        const QVariant origin = database.scalar(
            QStringLiteral("SELECT ORIGINE FROM %1 WHERE CODAZI = ? AND CFD = ? AND "
                           "coalesce(ORIGINE, '') <> '' LIMIT 1")
                .arg(QLatin1String(name)),
            {codazi, cfd});
        if (origin.isValid() && !origin.isNull())
            return origin.toString();
    }
    return {};
}

QString sectionOrigin(db::Database &database, const QString &codazi, const QString &cfd)
{
    if (!recordsOrigin(database))
        return {};
    const QVariant origin =
        database.scalar(QStringLiteral("SELECT ORIGINE FROM QUADROSX WHERE CODAZI = ? AND CFD = ? "
                                       "AND coalesce(ORIGINE, '') <> '' LIMIT 1"),
                        {codazi, cfd});
    return origin.isValid() && !origin.isNull() ? origin.toString() : QString();
}

QString appendedOrigin(const QString &param)
{
    return QStringLiteral("CASE WHEN coalesce(ORIGINE, '') = '' THEN %1 ELSE ORIGINE || ' ' || "
                          "%1 END")
        .arg(param);
}

QList<RowGroup> rowGroups(db::Database &database, const Table &table, const QString &codazi,
                          const QString &cfd, const QString &cfs, const QSet<QString> *keys)
{
    const QList<Figure> shown = figures(tableName(table));
    QStringList columns;
    for (const Figure &f : shown)
        columns << QString::fromLatin1(f.field);
    // Where each row came from, where the database records it.
    const bool origins = recordsOrigin(database);
    if (origins)
        columns << QStringLiteral("ORIGINE");
    QString sql = QStringLiteral("SELECT CFS, SEQ, %1 AS K, %2 FROM %3 WHERE CODAZI = ?1 AND CFD "
                                 "= ?2")
                      .arg(keyColumn(table), columns.join(QStringLiteral(", ")), tableName(table));
    QVariantList params{codazi, cfd};
    if (!cfs.isNull()) {
        sql += QStringLiteral(" AND ") + ownedBy(tableName(table), QStringLiteral("?3"));
        params << cfs;
    }
    sql += QStringLiteral(" ORDER BY CFS, K, SEQ");
    QList<RowGroup> groups;
    db::Recordset rows = database.openQuery(sql, params);
    for (; !rows.eof(); rows.moveNext()) {
        const QString key = rows.text(QStringLiteral("K"));
        if (keys && !keys->contains(key))
            continue;
        const QString rowCfs = rows.text(QStringLiteral("CFS"));
        const QString carried = cfs.isNull() ? rowCfs : cfs;
        if (groups.isEmpty() || groups.last().key != key ||
            fiscalCodeKey(groups.last().cfs) != fiscalCodeKey(rowCfs))
            groups.append({tableName(table), codazi, cfd, rowCfs, key, carried, {}});
        rowchoice::Row row;
        row.table = tableName(table);
        row.codazi = codazi;
        row.cfd = cfd;
        row.cfs = rowCfs;
        row.seq = rows.value(QStringLiteral("SEQ")).toLongLong();
        for (const Figure &f : shown) {
            const QVariant value = rows.value(QString::fromLatin1(f.field));
            row.figures << figureText(f, value);
        }
        if (origins)
            row.origin = rows.text(QStringLiteral("ORIGINE")).trimmed();
        groups.last().rows << row;
    }
    rows.close();
    return groups;
}

void label(QList<RowGroup> &groups, rowchoice::Row::Side side, const QString &who,
           const QString &declaration)
{
    for (RowGroup &g : groups)
        for (rowchoice::Row &r : g.rows) {
            // A row the declaration holds already is an existing one, whatever the step does
            // with it.
            const bool held = !g.heldWho.isEmpty();
            r.side = held ? rowchoice::Row::Side::Held : side;
            r.who = (held ? g.heldWho : who).arg(r.codazi);
            r.declaration = held ? QString() : declaration;
        }
}

rowchoice::Choice choiceOf(const QList<RowGroup> &held, const QList<RowGroup> &brought,
                           const QString &cfd)
{
    // One group for each key, in the order the step read them. Rows meet by the agent fiscal code
    // they carry once the step is done; a brought row that the step files under another code than
    // the one certifying it now also meets the held rows certified by that one (a branch's own
    // rows and the absorbing declaration's agent of the branch's code), or the file would carry
    // one certification under one code twice without the clerk having seen it.
    struct Gathered
    {
        const RowGroup *first = nullptr;
        QList<const RowGroup *> held, brought;
        // The certifying code through which the group met held rows, for its heading.
        QString certifying;
    };
    const auto keyOf = [](const RowGroup &g, const QString &code) {
        return g.table + u'|' + g.key + u'|' + fiscalCodeKey(code);
    };
    // The keys joined through a certifying code point to the key they joined.
    QHash<QString, QString> joined;
    const auto rootOf = [&joined](QString k) {
        while (joined.contains(k))
            k = joined.value(k);
        return k;
    };
    // Those of the declaration itself: a row the step files under its code no longer stands
    // beside another declaration's rows of the code that certified it.
    // So are a recorded copy's original's rows: the copy's meet them through the code that
    // certified both before the step, wherever the copy is merged.
    // An original's rows meet the copy's through the copy's code, whatever code a merge or a
    // correction gave them since (certifiedBy).
    const auto heldKeyOf = [&keyOf](const RowGroup &g) {
        return keyOf(g, g.originalOfCopy && !g.certifiedBy.isEmpty() ? g.certifiedBy : g.carried);
    };
    QSet<QString> heldKeys;
    for (const RowGroup &g : held)
        if (fiscalCodeKey(g.cfd) == fiscalCodeKey(cfd) || g.originalOfCopy)
            heldKeys.insert(heldKeyOf(g));
    // With them, the rows the same step brings from another declaration under another code than
    // the declarant's: an agent of the code certifying a branch's own rows, brought by another
    // branch merged in the same run. Rows of the branch's own declaration certified by its code
    // (an agent of its own code) stood together already and are no pair this step makes.
    // A declaration by its company code where the step names it (two declarations of one fiscal
    // code, a copy and its original, are two), else by its fiscal code.
    const auto declarationOf = [](const RowGroup &g) {
        for (const rowchoice::Row &r : g.rows)
            if (!r.declaration.isEmpty())
                return QStringLiteral("D") + r.declaration.trimmed().toUpper();
        return QStringLiteral("F") + fiscalCodeKey(g.cfd);
    };
    QHash<QString, QSet<QString>> broughtFrom;
    for (const RowGroup &g : brought)
        if (fiscalCodeKey(g.carried) != fiscalCodeKey(cfd))
            broughtFrom[keyOf(g, g.carried)].insert(declarationOf(g));
    QHash<QString, QString> certifyingOf;
    for (const RowGroup &g : brought) {
        if (g.certifiedBy.isEmpty() || fiscalCodeKey(g.certifiedBy) == fiscalCodeKey(g.carried))
            continue;
        const QString other = keyOf(g, g.certifiedBy);
        const QSet<QString> from = broughtFrom.value(other);
        const QString own = declarationOf(g);
        const bool fromElsewhere =
            std::any_of(from.cbegin(), from.cend(), [&own](const QString &d) { return d != own; });
        if (!heldKeys.contains(other) && !fromElsewhere)
            continue;
        const QString a = rootOf(keyOf(g, g.carried)), b = rootOf(other);
        if (a != b)
            joined.insert(b, a);
        certifyingOf.insert(a, g.certifiedBy);
    }
    const auto rowId = [](const rowchoice::Row &r) {
        return r.table + u'|' + r.codazi + u'|' + r.cfd + u'|' + r.cfs + u'|' +
               QString::number(r.seq);
    };
    // A recorded copy's original's rows, read as such, meet the copy's through the copy's code;
    // where the step also brings or holds them (the original merged with its copy), under the code
    // certifying them now, the one row read twice joins the two keys: the copy's rows meet the
    // original's and its agents' whatever code certifies them now.
    QHash<QString, QString> keyOfRow;
    for (const RowGroup &g : held)
        if (!g.originalOfCopy)
            for (const rowchoice::Row &r : g.rows)
                if (r.seq >= 0)
                    keyOfRow.insert(rowId(r), heldKeyOf(g));
    for (const RowGroup &g : brought)
        for (const rowchoice::Row &r : g.rows)
            if (r.seq >= 0)
                keyOfRow.insert(rowId(r), keyOf(g, g.carried));
    for (const RowGroup &g : held)
        if (g.originalOfCopy)
            for (const rowchoice::Row &r : g.rows) {
                const auto found = keyOfRow.constFind(rowId(r));
                if (found == keyOfRow.cend())
                    continue;
                const QString a = rootOf(heldKeyOf(g)), b = rootOf(*found);
                if (a != b)
                    joined.insert(b, a);
            }
    QList<QString> order;
    QHash<QString, Gathered> byKey;
    auto add = [&](const RowGroup &g, bool isBrought) {
        const QString k = rootOf(isBrought ? keyOf(g, g.carried) : heldKeyOf(g));
        if (!byKey.contains(k))
            order << k;
        Gathered &gathered = byKey[k];
        if (!gathered.first)
            gathered.first = &g;
        (isBrought ? gathered.brought : gathered.held) << &g;
    };
    for (const RowGroup &g : held)
        add(g, false);
    for (const RowGroup &g : brought)
        add(g, true);
    for (auto it = certifyingOf.cbegin(); it != certifyingOf.cend(); ++it)
        byKey[rootOf(it.key())].certifying = it.value();
    rowchoice::Choice choice;
    for (const QString &k : std::as_const(order)) {
        const Gathered &gathered = byKey[k];
        if (gathered.brought.isEmpty())
            continue;
        // A row of the database on both lists is shown once, as the step brings it.
        QSet<QString> broughtIds;
        for (const RowGroup *g : std::as_const(gathered.brought))
            for (const rowchoice::Row &r : g->rows)
                if (r.seq >= 0)
                    broughtIds.insert(rowId(r));
        // The code certifying a group's rows now: a held row's the code it carries, a brought
        // one's the code certifying it before the step files it.
        const auto heldBy = [](const RowGroup *g) { return g->carried; };
        const auto broughtBy = [](const RowGroup *g) {
            return g->certifiedBy.isEmpty() ? g->carried : g->certifiedBy;
        };
        // A held row two readings found (a copy's original's, found as such and as what an
        // agent's code certifies) is shown once too.
        QSet<QString> heldIds;
        QList<rowchoice::Row> rows;
        for (const RowGroup *g : std::as_const(gathered.held))
            for (const rowchoice::Row &r : g->rows)
                if (r.seq < 0 || (!broughtIds.contains(rowId(r)) && !heldIds.contains(rowId(r)))) {
                    if (r.seq >= 0)
                        heldIds.insert(rowId(r));
                    rows << r;
                    rows.last().certifying = heldBy(g);
                    rows.last().certifyingAfter = g->carried;
                }
        // A brought row is certified, for the clerk's buttons, by the code certifying it before
        // the step, whichever code joined it to the group: a branch's own rows met through the
        // absorbing declarant's code are still its own declarant's.
        for (const RowGroup *g : std::as_const(gathered.brought))
            for (const rowchoice::Row &r : g->rows) {
                rows << r;
                rows.last().certifying = broughtBy(g);
                rows.last().certifyingAfter = g->carried;
            }
        // Where the rows stand: a company code, and for a row apart the fiscal code too.
        QSet<QString> places;
        for (const rowchoice::Row &r : std::as_const(rows))
            places.insert(r.codazi.toUpper());
        for (const RowGroup *g : std::as_const(gathered.held))
            if (g->apart)
                for (const rowchoice::Row &r : g->rows)
                    places.insert(r.codazi.toUpper() + u'|' + fiscalCodeKey(r.cfd));
        if (places.size() < 2)
            continue;
        // The existing rows first, the row a brought one replaces among them, beside the rows
        // brought.
        std::stable_partition(rows.begin(), rows.end(), [](const rowchoice::Row &r) {
            return r.side == rowchoice::Row::Side::Held;
        });
        rowchoice::Group group;
        group.table = gathered.first->table;
        group.part = partName(group.table);
        group.key = gathered.first->key;
        group.carried = gathered.first->carried;
        if (fiscalCodeKey(group.carried) != fiscalCodeKey(cfd))
            group.agent = group.carried;
        else if (!gathered.certifying.isEmpty())
            group.agent = gathered.certifying;
        // Every code certifying a row of the group now, a declarant's own code ("dich.") or an
        // agent's ("sost.").
        QStringList certifying, kinds;
        // A code that certifies a declarant's own rows is named as a declarant's, whatever
        // agent of that code stands beside them.
        const auto certifiedBy = [&](const QString &code, const QString &declarant) {
            const QString c = fiscalCodeKey(code);
            if (c.isEmpty())
                return;
            const bool own = c == fiscalCodeKey(declarant);
            const qsizetype at = certifying.indexOf(c);
            if (at >= 0) {
                if (own)
                    kinds[at] = QStringLiteral("dich. ");
                return;
            }
            certifying << c;
            kinds << (own ? QStringLiteral("dich. ") : QStringLiteral("sost. "));
        };
        for (const RowGroup *g : std::as_const(gathered.held))
            certifiedBy(heldBy(g), g->cfd);
        for (const RowGroup *g : std::as_const(gathered.brought))
            certifiedBy(broughtBy(g), g->cfd);
        // Named in every step, one code or several: the clerk reads under which code the file
        // would carry the rows.
        for (qsizetype i = 0; i < certifying.size(); ++i)
            if (certifying.at(i) != fiscalCodeKey(group.agent))
                group.alsoCertifying << kinds.at(i) + certifying.at(i);
        // The code of the heading, named by what it is, a declarant's own or an agent's: the
        // rows certified by it before the step, where they are filed under the declarant's, or
        // the code they are filed under, which may be another declarant's own.
        if (!group.agent.isEmpty()) {
            const qsizetype at = certifying.indexOf(fiscalCodeKey(group.agent));
            group.agentDeclarant = at >= 0 && kinds.at(at) == QStringLiteral("dich. ");
        }
        group.rows = rows;
        choice.groups << group;
    }
    return choice;
}

namespace {

// A company code's rows under a declarant, of one agent fiscal code as ownedBy tells it.
struct Owner
{
    QString codazi, cfd, cfs;
};

// The groups of rows of the owners, of the keys given, table by table and in each table owner by
// owner.
QList<RowGroup> keyedGroups(db::Database &database, const QList<Owner> &owners,
                            const BroughtKeys &keys)
{
    QList<RowGroup> groups;
    for (const Table &t : TABLES)
        if (t.identity && !keysOf(keys, t).isEmpty())
            for (const Owner &o : owners)
                groups << rowGroups(database, t, o.codazi, o.cfd, o.cfs, &keysOf(keys, t));
    return groups;
}

bool among(const QStringList &codes, const QString &code)
{
    return std::any_of(codes.cbegin(), codes.cend(),
                       [&code](const QString &c) { return sameCode(c, code); });
}

// The cover pages the select (of CODAZI and CFD, its values bound) finds, in its order, but those
// of a company code in `leaving`.
QList<QPair<QString, QString>> coverPages(db::Database &database, const QString &sql,
                                          const QVariantList &values,
                                          const QStringList &leaving = {})
{
    QList<QPair<QString, QString>> found;
    // Looked up once a page: a step leaving every declaration of a large office asks this for
    // each of them.
    QSet<QString> left;
    for (const QString &code : leaving)
        left.insert(code.toUpper());
    db::Recordset pages = database.openQuery(sql, values);
    for (; !pages.eof(); pages.moveNext()) {
        const QString codazi = pages.text(QStringLiteral("CODAZI"));
        if (!left.contains(codazi.toUpper()))
            found.append({codazi, pages.text(QStringLiteral("CFD"))});
    }
    pages.close();
    return found;
}

} // namespace

QList<RowGroup> replacedRows(db::Database &database, const QString &codazi, const QString &cfd,
                             const QString &cfs, const BroughtKeys &keys)
{
    QList<RowGroup> groups = keyedGroups(database, {{codazi, cfd, cfs}}, keys);
    for (RowGroup &g : groups)
        g.heldWho = QString::fromLatin1(REPLACED_WHO);
    label(groups, rowchoice::Row::Side::Held, QString::fromLatin1(REPLACED_WHO));
    return groups;
}

QList<RowGroup> agentRowsApart(db::Database &database, const QString &codazi, const QString &cfs,
                               const BroughtKeys &keys, const QStringList &leavingCfds)
{
    QList<RowGroup> groups;
    if (keys.isEmpty())
        return groups;
    QSet<QString> leaving;
    for (const QString &cfd : leavingCfds)
        leaving.insert(fiscalCodeKey(cfd));
    for (const Table &t : TABLES) {
        if (!t.identity || keysOf(keys, t).isEmpty())
            continue;
        const QString name = tableName(t);
        // Each fiscal code the agent's rows stand under, with the declaration of that code they
        // stand in: the one presenting the agent where it is of that code, else the first; none
        // where no cover page has the code.
        QList<QPair<QString, QString>> places;
        db::Recordset under = database.openQuery(
            QStringLiteral(
                "SELECT DISTINCT CFD, (SELECT F.CODAZI FROM FRONTESPIZIO F WHERE F.CFD "
                "= %1.CFD ORDER BY F.CODAZI IN (SELECT ASOST_10 FROM ANAGSOSTITUTI WHERE "
                "CODAZI = ?1 AND CFS = ?2) DESC, F.CODAZI LIMIT 1) AS D FROM %1 WHERE "
                "CODAZI = ?1 AND ")
                    .arg(name) +
                ownedBy(name, QStringLiteral("?2")) + QStringLiteral(" ORDER BY CFD"),
            {codazi, cfs});
        for (; !under.eof(); under.moveNext())
            places.append({under.text(QStringLiteral("CFD")), under.text(QStringLiteral("D"))});
        under.close();
        for (const auto &[cfd, declaration] : std::as_const(places)) {
            if (leaving.contains(fiscalCodeKey(cfd)))
                continue;
            QList<RowGroup> found = rowGroups(database, t, codazi, cfd, cfs, &keysOf(keys, t));
            for (RowGroup &g : found)
                g.apart = true;
            if (declaration.isEmpty()) {
                for (RowGroup &g : found)
                    g.heldWho = QString::fromLatin1(NO_COVER_PAGE_WHO)
                                    .arg(QStringLiteral("%1"), cfd.trimmed());
                label(found, rowchoice::Row::Side::Held, QString());
            } else {
                label(found, rowchoice::Row::Side::Held, elsewhereWho(declaration), declaration);
                for (RowGroup &g : found)
                    for (rowchoice::Row &r : g.rows)
                        r.underAnotherDeclarant = true;
            }
            groups << found;
        }
    }
    return groups;
}

void settleReplaced(rowchoice::Choice &choice)
{
    for (rowchoice::Group &g : choice.groups)
        for (rowchoice::Row &r : g.rows)
            if (rowchoice::takenByReplacement(g, r))
                r.stays = false;
}

BroughtKeys withheldKeys(const rowchoice::Choice &choice, const QString &codazi, const QString &cfd,
                         const QString &cfs)
{
    BroughtKeys keys;
    for (const rowchoice::Group &g : choice.groups) {
        bool brings = false, kept = false;
        for (const rowchoice::Row &r : g.rows)
            if (r.side == rowchoice::Row::Side::Brought && sameCode(r.codazi, codazi) &&
                fiscalCodeKey(r.cfd) == fiscalCodeKey(cfd) &&
                fiscalCodeKey(r.cfs) == fiscalCodeKey(cfs)) {
                brings = true;
                kept = kept || r.stays;
            }
        if (brings && !kept)
            keys.of(g.table).insert(g.key);
    }
    return keys;
}

QList<RowGroup> heldUnderOtherCodes(db::Database &database, const QString &presentingCode,
                                    const QString &cfd, const QString &codazi, const QString &cfs,
                                    const BroughtKeys &keys)
{
    if (keys.isEmpty())
        return {};
    QStringList others = twinCodes(database, presentingCode, cfs, codazi);
    if (fiscalCodeKey(cfs) == fiscalCodeKey(cfd) && !sameCode(presentingCode, codazi))
        others.prepend(presentingCode);
    QList<RowGroup> held;
    for (const Table &t : TABLES) {
        if (!t.identity)
            continue;
        const QSet<QString> &tableKeys = keysOf(keys, t);
        for (const QString &other : std::as_const(others))
            held << rowGroups(database, t, other, cfd, cfs, &tableKeys);
    }
    return held;
}

QList<QPair<QString, QString>> declarationsOfCode(db::Database &database, const QString &cfs,
                                                  const QStringList &leaving)
{
    return coverPages(
        database,
        QStringLiteral("SELECT CODAZI, CFD FROM FRONTESPIZIO WHERE UPPER(TRIM(CFD)) = "
                       "? ORDER BY CODAZI, CFD"),
        {fiscalCodeKey(cfs)}, leaving);
}

QString elsewhereWho(const QString &declaration)
{
    return QString::fromLatin1(ELSEWHERE_WHO).arg(QStringLiteral("%1"), declaration);
}

QList<RowGroup> certifiedByDeclarant(db::Database &database, const QString &codazi,
                                     const QString &cfd, const BroughtKeys &keys,
                                     const QStringList &bringing)
{
    QList<RowGroup> groups;
    if (keys.isEmpty())
        return groups;
    QList<Owner> owners{{codazi, cfd, cfd}};
    for (const auto &[code, cfs] : agentsBearing(database, codazi, cfd))
        if (!sameCode(code, codazi) && !among(bringing, code))
            owners.append({code, cfd, cfs});
    groups << keyedGroups(database, owners, keys);
    label(groups, rowchoice::Row::Side::Held, elsewhereWho(codazi), codazi);
    return groups;
}

QList<QPair<QString, QString>> presentersOfCode(db::Database &database, const QString &code,
                                                const QStringList &leaving)
{
    // As far as the engine can tell it (blanks and capitals of plain letters aside), found from
    // the agents' registry: most codes no agent bears, and a step leaving every declaration of a
    // large office asks this for each of them.
    return coverPages(
        database,
        QStringLiteral("SELECT DISTINCT F.CODAZI, F.CFD FROM ANAGSOSTITUTI A JOIN FRONTESPIZIO F "
                       "ON F.CODAZI = A.ASOST_10 WHERE UPPER(TRIM(A.CFS)) = UPPER(TRIM(?)) "
                       "ORDER BY F.CODAZI, F.CFD"),
        {code}, leaving);
}

QList<RowGroup> agentsOfCodeElsewhere(db::Database &database, const QString &code,
                                      const BroughtKeys &keys, const QStringList &leavingPresenters,
                                      const QStringList &leavingAgents, const QString &filingCfd)
{
    QList<RowGroup> groups;
    if (keys.isEmpty())
        return groups;
    // agentsBearing reads each agent's code as the file does.
    for (const auto &[presenter, presenterCfd] :
         presentersOfCode(database, code, leavingPresenters)) {
        if (fiscalCodeKey(presenterCfd) == fiscalCodeKey(code) ||
            (!filingCfd.isEmpty() && fiscalCodeKey(presenterCfd) == fiscalCodeKey(filingCfd)))
            continue;
        QList<RowGroup> presented;
        for (const auto &[agentCode, agentCfs] : agentsBearing(database, presenter, code))
            if (!sameCode(agentCode, presenter) && !among(leavingAgents, agentCode))
                presented << keyedGroups(database, {{agentCode, presenterCfd, agentCfs}}, keys);
        label(presented, rowchoice::Row::Side::Held, elsewhereWho(presenter), presenter);
        groups << presented;
    }
    return groups;
}

QList<RowGroup> certifiedElsewhere(db::Database &database, const QString &code,
                                   const BroughtKeys &keys, const QStringList &leavingDeclarations,
                                   const QStringList &leavingAgents, const QString &filingCfd)
{
    QList<RowGroup> groups;
    if (filingCfd.isEmpty() || fiscalCodeKey(code) != fiscalCodeKey(filingCfd))
        for (const auto &[other, otherCfd] :
             declarationsOfCode(database, code, leavingDeclarations))
            groups << certifiedByDeclarant(database, other, otherCfd, keys, leavingAgents);
    groups << agentsOfCodeElsewhere(database, code, keys, leavingDeclarations, leavingAgents,
                                    filingCfd);
    return groups;
}

rowchoice::Choice newCodeChoice(db::Database &database, QList<RowGroup> moving,
                                const QString &newCode, const QStringList &leavingDeclarations,
                                const QStringList &leavingAgents)
{
    for (RowGroup &g : moving)
        g.carried = newCode;
    label(moving, rowchoice::Row::Side::Brought, QStringLiteral("ditta %1"));
    BroughtKeys keys;
    keys.addGroups(moving);
    const QList<RowGroup> standing =
        certifiedElsewhere(database, newCode, keys, leavingDeclarations, leavingAgents);
    rowchoice::Choice choice;
    if (!standing.isEmpty())
        choice = choiceOf(standing, moving, newCode);
    // Rows the step moves alone (a declarant's own beside its agent's of its own code) stood
    // together under one code already: no pair of the step's making, nothing to choose there.
    choice.groups.removeIf([](const rowchoice::Group &g) {
        return std::none_of(g.rows.cbegin(), g.rows.cend(), [](const rowchoice::Row &r) {
            return r.side == rowchoice::Row::Side::Held;
        });
    });
    choice.step = rowchoice::Step::CodeChange;
    choice.newCode = fiscalCodeKey(newCode);
    nameGroups(database, choice);
    return choice;
}

QStringList applyChoice(db::Database &database, rowchoice::Choice &shown,
                        const rowchoice::Choice &now, const QString &except)
{
    const QStringList changed = rowchoice::changedSince(shown, now, database);
    if (!changed.isEmpty())
        return changed;
    deleteGone(database, shown);
    QList<payeecount::Declaration> losing;
    for (const auto &[other, otherCfd] : declarationsHolding(
             database, shown.goes(), except.isEmpty() ? QStringList() : QStringList{except}))
        losing.append({other, otherCfd});
    payeecount::refreshWalked(database, losing);
    return {};
}

QList<QPair<QString, QString>> declarationsHolding(db::Database &database,
                                                   const QList<rowchoice::Row> &rows,
                                                   const QStringList &except)
{
    QStringList cfds;
    for (const rowchoice::Row &r : rows)
        if (r.seq >= 0 && !cfds.contains(r.cfd) &&
            std::none_of(except.cbegin(), except.cend(), [&r](const QString &c) {
                return fiscalCodeKey(c) == fiscalCodeKey(r.cfd);
            }))
            cfds << r.cfd;
    QList<QPair<QString, QString>> found;
    for (const QString &cfd : std::as_const(cfds))
        found << coverPages(database,
                            QStringLiteral("SELECT CODAZI, CFD FROM FRONTESPIZIO WHERE CFD = ? "
                                           "ORDER BY CODAZI"),
                            {cfd});
    return found;
}

namespace {

// Whether a company code has a cover page, each code looked up once a step.
class CoverCodes
{
public:
    explicit CoverCodes(db::Database &database) : database(database) {}
    bool has(const QString &codazi)
    {
        const QString code = codazi.trimmed().toUpper();
        const auto found = known.constFind(code);
        if (found != known.cend())
            return *found;
        const bool has =
            database.scalar(QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE CODAZI = ?"), {codazi})
                .isValid();
        known.insert(code, has);
        return has;
    }

private:
    db::Database &database;
    QHash<QString, bool> known;
};

// The company code a row stands under once the step is done: a row under a cover page's code
// becomes the declaration's own (a merge brings a branch's own rows under the absorbing code),
// an agent's stays under the agent's code.
QString moduleOf(const rowchoice::Row &r, CoverCodes &coverCodes)
{
    return coverCodes.has(r.codazi) ? QString() : r.codazi.trimmed().toUpper();
}

} // namespace

QString coverPageName(const QString &fr3, const QString &fr2, const QString &fr14)
{
    if (vb::Trim(fr14).isEmpty())
        return vb::Trim(fr3);
    return (vb::Trim(fr3) + u' ' + vb::Trim(fr2)).trimmed();
}

namespace {

// The company code of the declaration a database row stands in: its own company code where that
// has a cover page; else the declaration presenting the agent registry row of its company code
// (the one of the row's agent fiscal code first); else its own, where nothing presents it.
QString standingDeclaration(db::Database &database, const rowchoice::Row &r, CoverCodes &coverCodes)
{
    if (coverCodes.has(r.codazi))
        return r.codazi;
    const QVariant presenter = database.scalar(
        QStringLiteral("SELECT ASOST_10 FROM ANAGSOSTITUTI WHERE CODAZI = ? AND "
                       "TRIM(coalesce(ASOST_10, '')) <> '' ORDER BY UPPER(TRIM(CFS)) = "
                       "UPPER(TRIM(?)) DESC, CFS"),
        {r.codazi, r.cfs});
    return presenter.isValid() && !presenter.isNull() ? presenter.toString() : r.codazi;
}

} // namespace

void nameGroups(db::Database &database, rowchoice::Choice &choice)
{
    // The facts of the rows the step read from the database and left to read here, each looked
    // up once a step.
    CoverCodes coverCodes(database);
    QHash<QString, QString> standing;
    QHash<QString, std::optional<QString>> copies;
    QHash<QString, QString> files;
    for (rowchoice::Group &g : choice.groups)
        for (rowchoice::Row &r : g.rows) {
            if (r.seq < 0)
                continue;
            if (r.declaration.isEmpty()) {
                const QString at = r.codazi.toUpper() + u'|' + fiscalCodeKey(r.cfs);
                if (!standing.contains(at))
                    standing.insert(at, standingDeclaration(database, r, coverCodes));
                r.declaration = standing.value(at);
            }
            if (r.copy.isEmpty()) {
                const QString page = r.declaration.toUpper() + u'|' + r.cfd;
                if (!copies.contains(page))
                    copies.insert(page, loadedcopy::originalOf(database, r.declaration, r.cfd));
                if (const std::optional<QString> original = copies.value(page)) {
                    r.copy = r.declaration;
                    r.copyOf = *original;
                    // The declaration its file was written from, as the copy's own rows record
                    // it: its agents' rows came from the same file.
                    if (!files.contains(page))
                        files.insert(page, recordedOrigin(database, r.declaration, r.cfd));
                    r.origin = files.value(page);
                }
            }
        }
    // Where the rows stand in two declarations or more, a row a step brings names the declaration
    // it goes into, as a row of another declaration does: one export may bring two declarations'
    // rows alike ("da importare, codice 014", "da importare, codice 003"), an agent's and a
    // declaration's own. A branch's rows name their branch already.
    if (rowchoice::declarations(choice).size() > 1)
        for (rowchoice::Group &g : choice.groups)
            for (rowchoice::Row &r : g.rows)
                if (r.side == rowchoice::Row::Side::Brought && r.filedIn.isEmpty() &&
                    !r.declaration.isEmpty())
                    r.who += QString::fromLatin1(ELSEWHERE_WHO)
                                 .section(QStringLiteral("%1"), 1)
                                 .arg(r.declaration.trimmed());
    for (rowchoice::Group &g : choice.groups) {
        if (g.table != QLatin1String("QUADROLDIP1"))
            continue;
        for (rowchoice::Row &r : g.rows)
            r.module = moduleOf(r, coverCodes);
        g.oneModule = rowchoice::twoInOneModule(rowchoice::everyRowKept(g));
    }
    const auto joined = [](db::Recordset &rs, const QString &surname, const QString &name) {
        return (vb::Trim(rs.text(surname)) + u' ' + vb::Trim(rs.text(name))).trimmed();
    };
    // Each declaration by the name its cover page gives, or an agent's company by its registry's
    // (a company code nothing presents).
    for (const rowchoice::Group &g : std::as_const(choice.groups))
        for (const rowchoice::Row &r : g.rows) {
            const QString declaration = rowchoice::declarationKey(r.declaration);
            if (declaration.isEmpty() || choice.declarationNames.contains(declaration))
                continue;
            const QString code = r.declaration;
            QString name;
            db::Recordset cover = database.openQuery(
                QStringLiteral("SELECT FR_3, FR_2, FR_14 FROM FRONTESPIZIO WHERE CODAZI = ? "
                               "ORDER BY CFD"),
                {code});
            if (!cover.eof())
                name = coverPageName(cover.text(QStringLiteral("FR_3")),
                                     cover.text(QStringLiteral("FR_2")),
                                     cover.text(QStringLiteral("FR_14")));
            cover.close();
            if (name.isEmpty()) {
                db::Recordset agent = database.openQuery(
                    QStringLiteral("SELECT ASOST_1, ASOST_2 FROM ANAGSOSTITUTI WHERE CODAZI = ? "
                                   "ORDER BY CFS"),
                    {code});
                if (!agent.eof())
                    name = joined(agent, QStringLiteral("ASOST_1"), QStringLiteral("ASOST_2"));
                agent.close();
            }
            choice.declarationNames.insert(declaration, name);
        }
    for (rowchoice::Group &g : choice.groups) {
        if (g.table == QLatin1String("QUADROLDIP1")) {
            // The registry of the company codes of the rows first, in the rows' order; any other
            // registry of the payee where none of them has it yet (a payee still to import).
            QStringList codes;
            for (const rowchoice::Row &r : std::as_const(g.rows))
                if (!codes.contains(r.codazi.trimmed().toUpper()))
                    codes << r.codazi.trimmed().toUpper();
            db::Recordset rs = database.openQuery(
                QStringLiteral("SELECT CODAZI, PERC_1, PERC_2 FROM PERCETTORI WHERE CFP = ? "
                               "ORDER BY CODAZI"),
                {g.key});
            QString first;
            qsizetype best = codes.size();
            for (; !rs.eof(); rs.moveNext()) {
                const QString name = joined(rs, QStringLiteral("PERC_1"), QStringLiteral("PERC_2"));
                if (name.isEmpty())
                    continue;
                const qsizetype at =
                    codes.indexOf(rs.text(QStringLiteral("CODAZI")).trimmed().toUpper());
                if (first.isEmpty() || (at >= 0 && at < best)) {
                    first = name;
                    if (at >= 0)
                        best = at;
                }
            }
            rs.close();
            g.name = first;
        } else if (g.table == QLatin1String("QUADROLAUT")) {
            db::Recordset rs = database.openQuery(
                QStringLiteral("SELECT APARC_1, APARC_2 FROM PERCPARCELLE WHERE CFP = ?"), {g.key});
            if (!rs.eof())
                g.name = joined(rs, QStringLiteral("APARC_1"), QStringLiteral("APARC_2"));
            rs.close();
        }
    }
}

void deleteGone(db::Database &database, rowchoice::Choice &choice)
{
    settleReplaced(choice);
    for (const rowchoice::Row &r : choice.goes()) {
        if (r.seq < 0)
            continue;
        for (const QString &name : partTables(r.table))
            database.execute(QStringLiteral("DELETE FROM %1 WHERE CODAZI = ? AND CFD = ? AND CFS "
                                            "= ? AND SEQ = ?")
                                 .arg(name),
                             {r.codazi, r.cfd, r.cfs, r.seq});
    }
}

void dropEmptiedAgents(db::Database &database, const QString &presentingCode,
                       const rowchoice::Choice &choice)
{
    // A registry row whose rows all went, while the declaration presents its fiscal code under
    // another code, would name an agent with nothing of its own beside the one that stays.
    QSet<QString> done;
    const auto presents = [&](const QString &code, const QString &cfs) {
        return database
                   .scalar(QStringLiteral("SELECT count(*) FROM ANAGSOSTITUTI WHERE CODAZI = ? AND "
                                          "CFS = ? AND ASOST_10 = ?"),
                           {code, cfs, presentingCode})
                   .toLongLong() > 0;
    };
    const auto anyRow = [&](const QString &code, const QString &cfs) {
        for (const Table &t : TABLES)
            if (t.hasCfs && database.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE "
                                                           "CODAZI = ? AND CFS = ?")
                                                .arg(tableName(t)),
                                            {code, cfs})
                                    .toLongLong() > 0)
                return true;
        return false;
    };
    // The payees of the agent's employee certifications the choice met: those rows went, and
    // the payee's certification stands under the code that stays.
    const auto certifiedPayees = [&](const QString &code, const QString &cfs) {
        QSet<QString> payees;
        for (const rowchoice::Group &g : choice.groups) {
            if (g.table != QLatin1String("QUADROLDIP1") ||
                fiscalCodeKey(g.carried) != fiscalCodeKey(cfs))
                continue;
            for (const rowchoice::Row &r : g.rows)
                if (sameCode(r.codazi, code))
                    payees.insert(fiscalCodeKey(g.key));
        }
        return payees;
    };
    // Drops the registry row (code, cfs); unless the code still names a company, the payees of
    // the agent's certifications pass to `stays` where that code lacks them. A payee row of
    // another owner under the code (one a merge left under a branch's code, which a reload then
    // gave an agent) stays where it is: its company never was the agent's.
    const auto drop = [&](const QString &code, const QString &cfs, const QString &stays) {
        database.execute(QStringLiteral("DELETE FROM ANAGSOSTITUTI WHERE CODAZI = ? AND CFS = ?"),
                         {code, cfs});
        const bool stillUsed =
            database
                .scalar(QStringLiteral("SELECT (SELECT count(*) FROM ANAGSOSTITUTI WHERE "
                                       "CODAZI = ?1) + (SELECT count(*) FROM FRONTESPIZIO "
                                       "WHERE CODAZI = ?1)"),
                        {code})
                .toLongLong() > 0;
        if (stillUsed)
            return;
        const QSet<QString> payees = certifiedPayees(code, cfs);
        QStringList follow;
        db::Recordset rs = database.openQuery(
            QStringLiteral("SELECT CFP FROM PERCETTORI WHERE CODAZI = ? ORDER BY CFP"), {code});
        for (; !rs.eof(); rs.moveNext())
            if (payees.contains(fiscalCodeKey(rs.text(QStringLiteral("CFP")))))
                follow << rs.text(QStringLiteral("CFP"));
        rs.close();
        for (const QString &cfp : std::as_const(follow)) {
            database.execute(QStringLiteral("UPDATE PERCETTORI SET CODAZI = ?1 WHERE CODAZI = ?2 "
                                            "AND CFP = ?3 AND CFP NOT IN (SELECT CFP FROM "
                                            "PERCETTORI WHERE CODAZI = ?1)"),
                             {stays, code, cfp});
            database.execute(QStringLiteral("DELETE FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?"),
                             {code, cfp});
        }
    };
    for (const rowchoice::Group &g : choice.groups) {
        QString stays;
        for (const rowchoice::Row &r : g.rows)
            if (r.stays && r.side == rowchoice::Row::Side::Brought)
                stays = r.codazi;
        if (stays.isEmpty())
            continue;
        const QString cfs = g.carried;
        for (const rowchoice::Row &gone : g.rows) {
            if (gone.stays || gone.side != rowchoice::Row::Side::Held)
                continue;
            const QString code = gone.codazi;
            if (sameCode(code, stays) || done.contains(code + u'|' + fiscalCodeKey(cfs)))
                continue;
            done.insert(code + u'|' + fiscalCodeKey(cfs));
            if (!presents(code, cfs))
                continue;
            const bool presentedElsewhere =
                presents(stays, cfs) ||
                (sameCode(stays, presentingCode) && fiscalCodeKey(cfs) == fiscalCodeKey(gone.cfd));
            if (anyRow(code, cfs) || !presentedElsewhere)
                continue;
            drop(code, cfs, stays);
        }
    }
    // A registry row the step brought (a branch's agent, registered anew by the reload of a copy)
    // whose every row met the clerk unticked, while the declaration presents that fiscal code
    // under another code: it stays as a second code of the agent with no rows, and the next
    // reload of the declaration's own file would load the agent's rows under it.
    for (const rowchoice::Group &g : choice.groups) {
        const QString cfs = g.carried;
        for (const rowchoice::Row &left : g.rows) {
            if (left.stays || left.side != rowchoice::Row::Side::Brought || left.seq < 0)
                continue;
            const QString code = left.codazi;
            if (done.contains(code + u'|' + fiscalCodeKey(cfs)))
                continue;
            done.insert(code + u'|' + fiscalCodeKey(cfs));
            if (!presents(code, cfs) || anyRow(code, cfs))
                continue;
            QString other = database
                                .scalar(QStringLiteral("SELECT CODAZI FROM ANAGSOSTITUTI WHERE "
                                                       "CFS = ? AND ASOST_10 = ? AND CODAZI <> ? "
                                                       "ORDER BY CODAZI"),
                                        {cfs, presentingCode, code})
                                .toString();
            // The declarant's own fiscal code is presented under its own code.
            if (other.isEmpty() && g.agent.isEmpty() && !sameCode(code, presentingCode))
                other = presentingCode;
            if (other.isEmpty())
                continue;
            drop(code, cfs, other);
        }
    }
}

ChoiceAsk askClerk(const QString &title)
{
    return [title](rowchoice::Choice &choice) {
        // The steps ask in the middle of their busy pointer: the window shows the normal one.
        const bool busy = QApplication::overrideCursor() != nullptr;
        if (busy)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        const bool confirmed = platform::dialogs().chooseRows(title, choice);
        if (busy)
            QApplication::restoreOverrideCursor();
        return confirmed;
    };
}

QList<RowGroup> branchGroups(db::Database &database, const QString &branchCodazi,
                             const QString &branchCfd, const QString &cfd)
{
    QList<RowGroup> groups;
    for (const Table &t : TABLES) {
        if (!t.identity)
            continue;
        // Its own rows, whatever CFS they carry, become the absorbing declarant's own.
        for (RowGroup g : rowGroups(database, t, branchCodazi, branchCfd, QString())) {
            g.certifiedBy = g.cfs;
            g.carried = cfd;
            groups << g;
        }
        for (const auto &[code, cfs] : presentedAgents(database, branchCodazi)) {
            const QList<RowGroup> moved = rowGroups(database, t, code, branchCfd, cfs);
            groups << moved;
            // Rows it left under the absorbing code are reached there again, but those of a key
            // it brings again: the merge replaces them as brought again under the same code (the
            // keys mergeBranchRows reads), and they are shown as held, beside what replaces them.
            if (fiscalCodeKey(branchCfd) != fiscalCodeKey(cfd)) {
                QSet<QString> again;
                for (const RowGroup &g : moved)
                    again.insert(g.key);
                const QSet<QString> replaced = keysOf(rowKeys(database, code, branchCfd, cfs), t);
                for (RowGroup g : rowGroups(database, t, code, cfd, cfs)) {
                    if (replaced.contains(g.key))
                        g.heldWho = QString::fromLatin1(REPLACED_WHO);
                    else if (again.contains(g.key))
                        continue;
                    groups << g;
                }
            }
        }
    }
    return groups;
}

QList<RowGroup> declarationGroups(db::Database &database, const QString &codazi, const QString &cfd)
{
    QList<RowGroup> groups;
    for (const Table &t : TABLES) {
        if (!t.identity)
            continue;
        groups << rowGroups(database, t, codazi, cfd, cfd);
        for (const auto &[code, cfs] : presentedAgents(database, codazi))
            groups << rowGroups(database, t, code, cfd, cfs);
    }
    return groups;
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
    // Each agent of the branch of another fiscal code brings its rows under the absorbing code,
    // where it may have rows already under its own company code, left there when it moved away:
    // those of a key it brings again are replaced, or the declaration would hold the
    // certification, fee or period twice; the others stay, reached again once the agent is
    // presented there. Rows of other company codes are not touched here.
    if (fiscalCodeKey(branchCfd) != fiscalCodeKey(cfd))
        for (const auto &[agentCode, agentCfs] : presentedAgents(database, branchCodazi))
            deleteBroughtAgain(database, cfd, agentCfs, {agentCode},
                               rowKeys(database, agentCode, branchCfd, agentCfs));
    const bool origins = recordsOrigin(database);
    for (const Table &t : TABLES) {
        if (!t.hasCfs)
            continue;
        const QString name = tableName(t);
        // Every row it brings records that it came from the branch (bound as ?1), where the table
        // records origins.
        const QString fromBranch =
            origins && std::any_of(ORIGIN_TABLES.cbegin(), ORIGIN_TABLES.cend(),
                                   [&t](const char *o) { return qstrcmp(o, t.name) == 0; })
                ? QStringLiteral(", ORIGINE = ") + appendedOrigin(QStringLiteral("?1"))
                : QString();
        // The agents' rows under the branch's code, whatever CFS they carry.
        database.execute(QStringLiteral("UPDATE %1 SET CFD = ?3%2 WHERE CFD = ?2 AND CODAZI IN "
                                        "(SELECT CODAZI FROM ANAGSOSTITUTI WHERE ASOST_10 = ?1) "
                                        "AND CODAZI <> ?1")
                             .arg(name, fromBranch),
                         {branchCodazi, branchCfd, cfd});
        // What else the branch alone held there, but a company's that a cover page of the
        // absorbing code reaches: those stay, under a code no cover page has once the branch's
        // goes, where the declaration that reaches the company names them.
        database.execute(QStringLiteral("UPDATE %1 SET CFD = ?4%2 WHERE CFD = ?2 AND CODAZI <> ?1 "
                                        "AND NOT ")
                                 .arg(name, fromBranch) +
                             reachedThere.arg(name) + QStringLiteral(" AND ") + held(t),
                         {branchCodazi, branchCfd, codazi, cfd});
        // Its own rows left under a fiscal code no cover page has: with its cover page gone only
        // the absorbing company, whose they become, would name them.
        database.execute(QStringLiteral("UPDATE %1 SET CODAZI = ?3%2 WHERE CODAZI = ?1 AND CFD <> "
                                        "?2 AND ")
                                 .arg(name, fromBranch) +
                             UNDER_NO_COVER_PAGE.arg(name),
                         {branchCodazi, branchCfd, codazi});
        database.execute(QStringLiteral("UPDATE %1 SET CODAZI = ?3, CFD = ?4, CFS = ?4%2 WHERE "
                                        "CODAZI = ?1 AND CFD = ?2")
                             .arg(name, fromBranch),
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
