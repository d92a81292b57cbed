/*
 * Counts the modules that a declaration's certifications open and keeps the number in three
 * counters of its FRONTESPIZIO row. A count lists the owners, reads the certifications of each and
 * feeds the payee codes to a single Modules object, so the order of owners and payees decides the
 * result. The recounts put counting and storing in one transaction. holding() goes the other way,
 * from payee codes to the declarations whose counts they can change, and agentMoved() starts from
 * company codes.
 */
#include "payee_counts.h"

#include "db/prepared.h"
#include "db/recordset.h"
#include "section_flags.h"
#include "work_list_queries.h"

#include <QList>
#include <QSet>

#include <algorithm>

namespace payeecount {

namespace {

using namespace worklistsql;

// The payees of an owner that have an employee certification the writer can write whole: its
// four rows under one key.
const QString WRITTEN_EMPLOYEE_PAYEES = [] {
    QString sql = QStringLiteral("SELECT DISTINCT Q.CFP FROM QUADROLDIP1 Q WHERE Q.CODAZI = ? AND "
                                 "Q.CFD = ? AND Q.CFS = ?");
    // Part 1 is the outer table, so the loop adds parts 2 to 4: part = 2 requires a row in
    // QUADROLDIP2. SEQ is matched too, so that two incomplete certifications of one payee cannot
    // make up a whole one between them. The added clauses have no placeholders, so the three
    // bindings stay as they are.
    for (int part = 2; part <= 4; ++part)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM QUADROLDIP%1 R WHERE R.CODAZI = Q.CODAZI "
                              "AND R.CFD = Q.CFD AND R.CFS = Q.CFS AND R.CFP = Q.CFP AND "
                              "R.SEQ = Q.SEQ)")
                   .arg(part);
    return sql;
}();

// The registered payee of each self-employment certification, in the order of the writer's list;
// Null for a payee the registry lacks, which the writer passes over.
const QString SELF_EMPLOYED_PAYEES =
    QStringLiteral("SELECT P.CFP FROM QUADROLAUT Q LEFT JOIN PERCPARCELLE P ON P.CFP = Q.CFP "
                   "WHERE Q.CODAZI = ? AND Q.CFD = ? AND Q.CFS = ? ORDER BY Q.CFP, Q.SEQ");

// The modules of the employee certifications of the owners, one after the other.
qlonglong employeeModules(db::Database &database, const QList<Owner> &owners, const QString &cfd)
{
    db::Prepared rows(database, WRITTEN_EMPLOYEE_PAYEES);
    db::Prepared payees(database, PAYEE_CODES);
    db::Prepared heirs(database, HEIR_CODES);
    // One object for all owners, since a module depends on what came just before it, even under
    // the previous owner. The owner's fiscal code goes along with each payee, because records G
    // also open a module where that code changes.
    Modules modules;
    for (const Owner &owner : owners) {
        // This query only tells which payees qualify; their order comes from walkPayees() below.
        // Both sides are folded, so a code written in another case still matches.
        QSet<QString> written;
        rows.bind(1, owner.codazi);
        rows.bind(2, cfd);
        rows.bind(3, owner.cfs);
        while (rows.next())
            written.insert(db::foldedNoCase(db::textOf(rows.value(0))));
        if (written.isEmpty())
            continue;
        walkPayees(payees, heirs, owner.codazi, [&](const QString &cfp) {
            if (written.contains(db::foldedNoCase(cfp)))
                modules.opens(cfp, owner.cfs);
        });
    }
    return modules.count();
}

// The modules of the self-employment certifications of the owners, one after the other.
qlonglong selfEmploymentModules(db::Database &database, const QList<Owner> &owners,
                                const QString &cfd)
{
    db::Prepared rows(database, SELF_EMPLOYED_PAYEES);
    // Here opens() gets the payee alone, so a change of owner does not split a run. Rows X, X, Y
    // under one owner and Y, Z under the next make three modules: X, Y and Z.
    Modules modules;
    for (const Owner &owner : owners) {
        rows.bind(1, owner.codazi);
        rows.bind(2, cfd);
        rows.bind(3, owner.cfs);
        while (rows.next()) {
            // An unregistered payee never reaches the Modules object, so it neither counts nor
            // separates the payees on either side of it.
            const QVariant payee = rows.value(0);
            if (!payee.isNull())
                modules.opens(db::textOf(payee));
        }
    }
    return modules.count();
}

qlonglong countModules(db::Database &database, Family family, const QList<Owner> &owners,
                       const QString &cfd)
{
    return family == Family::Employee ? employeeModules(database, owners, cfd)
                                      : selfEmploymentModules(database, owners, cfd);
}

// Whether a stored counter holds the count: as a number, or as its digits ("5", "00000005").
bool holds(const QVariant &stored, qlonglong count)
{
    // Null does not hold even a count of 0, so a counter never filled in gets an explicit 0.
    if (stored.isNull() || !stored.isValid())
        return false;
    if (stored.typeId() != QMetaType::QString)
        return stored.toDouble() == double(count);
    const QString text = stored.toString();
    // Must come before the conversion: toLongLong() gives 0 for an empty text, which would pass
    // for a count of 0.
    if (text.isEmpty())
        return false;
    // isDigit() also accepts the digits of other scripts, hence the limit to ASCII. A sign or a
    // blank fails too, so " 5" is rewritten as 5.
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return text.toLongLong() == count;
}

// Writes the count into the family's three counters of the cover page (codazi, cfd).
void store(db::Database &database, Family family, const QString &codazi, const QString &cfd,
           qlonglong count)
{
    // Column names cannot be bound as parameters, so they go into the SQL text; they come only
    // from the constant arrays in the header.
    const auto &fields = counters(family);
    const QString names =
        QStringLiteral("%1, %2, %3")
            .arg(QLatin1String(fields[0]), QLatin1String(fields[1]), QLatin1String(fields[2]));
    // A counter that holds the count already keeps the form it was stored in (the cover page
    // stores "00000005").
    bool same = false;
    {
        db::Prepared stored(database, QStringLiteral("SELECT %1 FROM FRONTESPIZIO WHERE "
                                                     "CODAZI = ? AND CFD = ?")
                                          .arg(names));
        stored.bind(1, codazi);
        stored.bind(2, cfd);
        // One counter that differs is enough to rewrite all three: with a count of 5, "00000005",
        // 5 and Null become 5, 5 and 5. Without a cover page `same` stays false, and the UPDATE
        // matches no row.
        if (stored.next()) {
            same = true;
            for (int i = 0; i < 3; ++i)
                same = same && holds(stored.value(i), count);
        }
    }
    if (!same)
        database.execute(
            QStringLiteral("UPDATE FRONTESPIZIO SET %1 = ?, %2 = ?, %3 = ? WHERE "
                           "CODAZI = ? AND CFD = ?")
                .arg(QLatin1String(fields[0]), QLatin1String(fields[1]), QLatin1String(fields[2])),
            {count, count, count, codazi, cfd});
}

// The heirs of the company's payees that name one of `payees` as their deceased payee.
QSet<QString> heirsNaming(db::Database &database, const QString &codazi,
                          const QSet<QString> &payees)
{
    // `payees` must already hold codeKey() forms, as only the stored side is converted here.
    // Column 0 is the heir and column 1 the deceased payee. The search goes one step: heirs of the
    // heirs found are not followed.
    db::Prepared heirs(database, HEIR_CODES);
    heirs.bind(1, codazi);
    QSet<QString> found;
    while (heirs.next())
        if (payees.contains(codeKey(db::textOf(heirs.value(1)))))
            found.insert(codeKey(db::textOf(heirs.value(0))));
    return found;
}

// The declaration that walks an owner's rows: its own cover page for the declarant's rows, the
// presenting declaration's for an agent's.
const QString OWNER_DECLARATIONS = QStringLiteral(
    "SELECT F.CODAZI, F.CFD FROM FRONTESPIZIO F WHERE F.CFD = ?2 AND ((F.CODAZI = ?1 AND "
    "F.CFD = ?3) OR EXISTS (SELECT 1 FROM ANAGSOSTITUTI A WHERE A.ASOST_10 = F.CODAZI AND "
    "A.CODAZI = ?1 AND A.CFS = ?3))");

} // namespace

const std::array<const char *, 3> &counters(Family family)
{
    return family == Family::Employee ? EMPLOYEE_COUNTERS : SELF_EMPLOYMENT_COUNTERS;
}

qlonglong payees(db::Database &database, Family family, const QString &codazi, const QString &cfd)
{
    // One transaction, so that the count sees one state of the tables.
    db::Transaction transaction(database);
    const qlonglong count = countModules(database, family, owners(database, codazi, cfd), cfd);
    transaction.commit();
    return count;
}

qlonglong recount(db::Database &database, Family family, const QString &codazi, const QString &cfd)
{
    // Counting and storing share the transaction, so that the number stored belongs to the rows
    // just read.
    db::Transaction transaction(database);
    const qlonglong count = countModules(database, family, owners(database, codazi, cfd), cfd);
    store(database, family, codazi, cfd, count);
    transaction.commit();
    return count;
}

void recountBoth(db::Database &database, const QString &codazi, const QString &cfd)
{
    db::Transaction transaction(database);
    const QList<Owner> list = owners(database, codazi, cfd);
    for (Family family : {Family::Employee, Family::SelfEmployment})
        store(database, family, codazi, cfd, countModules(database, family, list, cfd));
    transaction.commit();
}

QList<Declaration> holding(db::Database &database, Family family, const QStringList &payees,
                           const QString &codazi)
{
    // Blank codes are dropped, or they would match certifications stored with a blank payee.
    QSet<QString> wanted;
    for (const QString &payee : payees)
        if (!payee.trimmed().isEmpty())
            wanted.insert(codeKey(payee));
    if (wanted.isEmpty())
        return {};
    const bool employee = family == Family::Employee;
    if (employee)
        wanted.unite(heirsNaming(database, codazi, wanted));

    // The owners of the certifications, each once.
    QList<std::array<QString, 3>> owners;
    {
        QSet<QString> seen;
        // Only the employee query has a placeholder, which is why the bind below is conditional;
        // for the other family `codazi` plays no part.
        db::Prepared rows(database, employee ? QStringLiteral("SELECT DISTINCT CODAZI, CFD, CFS, "
                                                              "CFP FROM QUADROLDIP1 WHERE "
                                                              "CODAZI = ?")
                                             : QStringLiteral("SELECT DISTINCT CODAZI, CFD, CFS, "
                                                              "CFP FROM QUADROLAUT"));
        if (employee)
            rows.bind(1, codazi);
        while (rows.next()) {
            // Compared here rather than in SQL, so that both sides go through codeKey().
            if (!wanted.contains(codeKey(db::textOf(rows.value(3)))))
                continue;
            const std::array<QString, 3> owner{db::textOf(rows.value(0)), db::textOf(rows.value(1)),
                                               db::textOf(rows.value(2))};
            // CFP is part of the DISTINCT, so an owner with two wanted payees comes back twice and
            // is kept once. The separator keeps "AB" + "C" apart from "A" + "BC".
            const QString seenKey = db::foldedNoCase(owner[0] + QLatin1Char('|') + owner[1] +
                                                     QLatin1Char('|') + owner[2]);
            if (!seen.contains(seenKey)) {
                seen.insert(seenKey);
                owners.append(owner);
            }
        }
    }
    QList<Declaration> found;
    db::Prepared declarations(database, OWNER_DECLARATIONS);
    for (const auto &[ownerCodazi, cfd, cfs] : owners) {
        // With owner code 10 and CFD and CFS both X, the first arm of the query finds the cover
        // page (10, X). With CFS Y only the second arm can match: if the ANAGSOSTITUTI row (10, Y)
        // has ASOST_10 = 20, it finds (20, X).
        declarations.bind(1, ownerCodazi);
        declarations.bind(2, cfd);
        declarations.bind(3, cfs);
        while (declarations.next()) {
            const Declaration d{db::textOf(declarations.value(0)),
                                db::textOf(declarations.value(1))};
            // Several owners can lead to the same declaration, for instance two agents it
            // presents.
            if (!found.contains(d))
                found.append(d);
        }
    }
    std::sort(found.begin(), found.end(), [](const Declaration &a, const Declaration &b) {
        return std::pair(a.codazi, a.cfd) < std::pair(b.codazi, b.cfd);
    });
    return found;
}

QList<Declaration> coverPages(db::Database &database, const QString &codazi)
{
    QList<Declaration> found;
    db::Prepared covers(database, QStringLiteral("SELECT CODAZI, CFD FROM FRONTESPIZIO WHERE "
                                                 "CODAZI = ? ORDER BY CODAZI, CFD"));
    covers.bind(1, codazi);
    while (covers.next())
        found.append({db::textOf(covers.value(0)), db::textOf(covers.value(1))});
    return found;
}

void recountBoth(db::Database &database, const QList<Declaration> &declarations)
{
    // No transaction spans the list here: unless the caller holds one, each declaration is
    // committed by itself, and a failure midway leaves the earlier ones recounted.
    for (const Declaration &d : declarations)
        recountBoth(database, d.codazi, d.cfd);
}

void recount(db::Database &database, Family family, const QList<Declaration> &declarations)
{
    for (const Declaration &d : declarations)
        recount(database, family, d.codazi, d.cfd);
}

void recountHolding(db::Database &database, Family family, const QStringList &payees,
                    const QString &codazi, const QList<Declaration> &recounted)
{
    // The list is complete before the first recount. `recounted` is compared exactly, so its keys
    // must be spelled as the cover pages store them.
    for (const Declaration &d : holding(database, family, payees, codazi))
        if (!recounted.contains(d))
            recount(database, family, d.codazi, d.cfd);
}

void refreshWalked(db::Database &database, const QList<Declaration> &declarations)
{
    // The outer transaction makes the marks and counters of all the declarations take effect
    // together.
    db::Transaction transaction(database);
    for (const Declaration &d : declarations) {
        setSectionStFlags(database, d.codazi, d.cfd);
        recountBoth(database, d.codazi, d.cfd);
    }
    transaction.commit();
}

QList<Declaration> agentMoved(db::Database &database, const QString &before, const QString &after,
                              const QList<Declaration> &done)
{
    if (before == after)
        return {};
    QList<Declaration> declarations;
    // Call this once the new ASOST_10 is stored, since the refresh reads the tables. For a move
    // from 10 to 20 with cover pages (10, X), (20, X) and (20, Y), and (20, X) in `done`, it
    // refreshes (10, X) and (20, Y).
    for (const QString &code : {before, after})
        if (!code.isEmpty())
            for (const Declaration &d : coverPages(database, code))
                if (!declarations.contains(d) && !done.contains(d))
                    declarations.append(d);
    refreshWalked(database, declarations);
    return declarations;
}

} // namespace payeecount
