#pragma once

// The reads behind the certification work table, which the telematic run and the printing run
// both fill in the same order: payees (heirs after their deceased payee), their certifications,
// and the agents a declaration presents. One text each, and one walk of the owners and their
// payees, so that the two runs and the count of payees (payee_counts.h) cannot drift apart.

#include <QList>
#include <QString>
#include <functional>

namespace db {
class Database;
class Prepared;
} // namespace db

namespace worklistsql {

// How a left-out certification names its kind.
inline const QString EMPLOYEE = QStringLiteral("Lav.Dip.");
inline const QString SELF_EMPLOYED = QStringLiteral("Lav.Aut.");

// The head of a line of the lists of what a run leaves out or finds amiss, the same in the
// telematic run's summary and in the prints: the declaration (company code, the declarant's
// fiscal code in 16 columns) and the kind.
QString declarationHead(const QString &codazi, const QString &cfd, const QString &kind);
// A row left out: the head, what the row names (a payee's code, a period) in 16 columns and why.
// A row under another company code than the declaration's (`rowCodazi`, an agent's) names that
// company ahead of the reason, whatever the reason, so that the office finds the row where it is.
QString leftOutLine(const QString &codazi, const QString &cfd, const QString &kind,
                    const QString &item, const QString &reason, const QString &rowCodazi);

// The tails of the reads: a run that needs only a few columns selects them over the same rows in
// the same order.
inline const QString PAYEES_FROM =
    QStringLiteral(" FROM PERCETTORI WHERE PERC_11 <> 'E' AND CODAZI = ? ORDER BY CODAZI, CFP");
// Every heir of a company's payees, for a run that reads them all at once and puts each after
// its deceased payee (PERC_13), as HEIRS finds them one payee at a time.
inline const QString OWNER_HEIRS_FROM =
    QStringLiteral(" FROM PERCETTORI WHERE PERC_11 = 'E' AND CODAZI = ? ORDER BY CODAZI, CFP");
inline const QString OWNER_EMPLOYEE_CERTIFICATIONS_FROM =
    QStringLiteral(" FROM QUADROLDIP1 WHERE CODAZI = ? AND CFD = ? AND CFS = ? ORDER BY CFP, SEQ");
inline const QString SELF_EMPLOYMENT_CERTIFICATIONS_FROM =
    QStringLiteral(" FROM QUADROLAUT WHERE CODAZI = ? AND CFD = ? AND CFS = ? ORDER BY CFP, SEQ");

// An heir's deceased payee (PERC_13) is the payee whose code is bound here: the entry window
// stores it in the form of the payee keys, blank-padded, while older rows and other sources may
// hold it as typed; the codes compare whatever their blanks and without regard to case.
inline const QString NAMES_DECEASED = QStringLiteral("trim(PERC_13) = trim(?) COLLATE NOCASE");
// A payee code as NAMES_DECEASED compares it, for a run that matches codes itself.
QString codeKey(const QString &code);

// Payees that are not heirs; a payee without a type is neither.
inline const QString PAYEES = QStringLiteral("SELECT *") + PAYEES_FROM;
inline const QString HEIRS =
    QStringLiteral("SELECT * FROM PERCETTORI WHERE PERC_11 = 'E' AND CODAZI = ? AND ") +
    NAMES_DECEASED + QStringLiteral(" ORDER BY CODAZI, CFP");
inline const QString EMPLOYEE_CERTIFICATIONS =
    QStringLiteral("SELECT * FROM QUADROLDIP1 WHERE CODAZI = ? AND CFD = ? AND CFS = ? AND CFP = ? "
                   "ORDER BY CFP, SEQ");
inline const QString OWNER_EMPLOYEE_CERTIFICATIONS =
    QStringLiteral("SELECT *") + OWNER_EMPLOYEE_CERTIFICATIONS_FROM;
inline const QString SELF_EMPLOYMENT_CERTIFICATIONS =
    QStringLiteral("SELECT *") + SELF_EMPLOYMENT_CERTIFICATIONS_FROM;
inline const QString AGENTS =
    QStringLiteral("SELECT * FROM ANAGSOSTITUTI WHERE ASOST_10 = ? ORDER BY CFS");

// Whose certifications a list takes, one after the other: the declarant (its company code and
// fiscal code), then each agent it presents.
struct Owner
{
    QString codazi;
    QString cfs;
};
// The declarant (codazi, cfd), then its agents in order of fiscal code.
QList<Owner> owners(db::Database &database, const QString &codazi, const QString &cfd);

// The reads of walkPayees, which a run prepares once and walks for each owner.
inline const QString PAYEE_CODES = QStringLiteral("SELECT CFP") + PAYEES_FROM;
inline const QString HEIR_CODES = QStringLiteral("SELECT CFP, PERC_13") + OWNER_HEIRS_FROM;
// The payees of a company (codazi) in the order of the employee list: each payee that is not an
// heir, followed by the heirs that name it as their deceased payee (codes compared as
// NAMES_DECEASED compares them); an heir whose deceased payee is missing is met nowhere. `payees`
// and `heirs` are statements of PAYEE_CODES and HEIR_CODES; `meet` gets each code as stored.
void walkPayees(db::Prepared &payees, db::Prepared &heirs, const QString &codazi,
                const std::function<void(const QString &cfp)> &meet);

// The rows of a declaration that no owner's walk reaches: under the declarant's company code with
// a CFS other than the declarant's, or under the company code of an agent the declaration presents
// with a CFS other than that agent's; and the rows under the declarant's fiscal code of an agent
// that another company code presents (moved there, or listed by the payroll export under both),
// which no declaration's walk reaches while none under that code has this fiscal code. Such rows
// are the agent's by its company code, whatever CFS they carry: a fiscal-code change of the agent
// reaches only its rows under the declaration that presents it, and the rows it left must stay
// named after it. And the rows under the declarant's fiscal code of a company code that no agent
// row and no cover page holds, which no walk reaches and no window either. The runs name them
// rather than pass over them, and delete none, since they may be wanted back; an import that
// presents the agent by the declaration again replaces them. Bound with the declarant's company
// code and fiscal code; each row gives its CODAZI, CFS, as ITEM the column that names it (the payee
// of a certification, the period of a section ST line), for an agent presented elsewhere, as
// MOVEDTO the company code that presents it, and as HELD 0 for a company code nobody holds.
inline QString unreachedRows(const char *table, const char *item)
{
    return QStringLiteral(
               // Under the declarant's or an agent's company code, with nobody's CFS.
               "SELECT Q.CODAZI AS CODAZI, Q.CFS AS CFS, Q.%2 AS ITEM, NULL AS MOVEDTO, "
               "1 AS HELD, Q.SEQ AS SEQ FROM %1 Q WHERE Q.CFD = ?2 AND (Q.CODAZI = ?1 OR Q.CODAZI "
               "IN (SELECT CODAZI FROM ANAGSOSTITUTI WHERE ASOST_10 = ?1)) AND NOT (Q.CODAZI = ?1 "
               "AND Q.CFS IS NOT NULL AND Q.CFS = ?2) AND NOT EXISTS (SELECT 1 FROM ANAGSOSTITUTI "
               "A WHERE A.ASOST_10 = ?1 AND A.CODAZI = Q.CODAZI AND A.CFS = Q.CFS) "
               // An agent's, presented under a code with no cover page of this fiscal code.
               // The registry of agents leads, so that each agent's rows are sought by their
               // key: a scan of the rows by fiscal code alone would be made for every
               // declaration of the run.
               "UNION ALL SELECT Q.CODAZI, Q.CFS, Q.%2, A.ASOST_10, 1, Q.SEQ FROM ANAGSOSTITUTI A "
               "CROSS JOIN %1 Q WHERE Q.CODAZI = A.CODAZI AND Q.CFD = ?2 AND "
               "A.ASOST_10 <> ?1 AND A.CODAZI <> ?1 AND A.CODAZI NOT IN (SELECT CODAZI FROM "
               "ANAGSOSTITUTI WHERE ASOST_10 = ?1) AND NOT EXISTS (SELECT 1 FROM FRONTESPIZIO F "
               "WHERE F.CFD = ?2 AND (F.CODAZI = A.ASOST_10 OR (F.CODAZI = A.CODAZI AND "
               "Q.CFS = ?2))) "
               // A company's whose code no agent row and no cover page holds, such as an
               // agent's whose row went with the declaration that presented it. The table's
               // company codes are stepped through by its key, one seek each, for the same
               // reason.
               "UNION ALL SELECT Q.CODAZI, Q.CFS, Q.%2, NULL, 0, Q.SEQ FROM (WITH RECURSIVE "
               "K(CODE) AS (SELECT min(CODAZI) FROM %1 UNION ALL SELECT (SELECT min(CODAZI) "
               "FROM %1 WHERE CODAZI > K.CODE) FROM K WHERE K.CODE IS NOT NULL) SELECT CODE "
               "FROM K WHERE CODE IS NOT NULL AND CODE <> ?1 AND CODE NOT IN (SELECT CODAZI "
               "FROM ANAGSOSTITUTI) AND CODE NOT IN (SELECT CODAZI FROM FRONTESPIZIO)) U "
               "CROSS JOIN %1 Q WHERE Q.CODAZI = U.CODE AND Q.CFD = ?2 "
               "ORDER BY CODAZI, CFS, ITEM, SEQ")
        .arg(QLatin1String(table), QLatin1String(item));
}
inline const QString OTHER_CFS_EMPLOYEE_CERTIFICATIONS = unreachedRows("QUADROLDIP1", "CFP");
inline const QString OTHER_CFS_SELF_EMPLOYMENT_CERTIFICATIONS = unreachedRows("QUADROLAUT", "CFP");
inline const QString OTHER_CFS_SECTION_ST_LINES = unreachedRows("QUADROST", "ST_1");
// How a left-out section ST line names its kind; its period stands where a payee would.
inline const QString SECTION_ST = QStringLiteral("Quadro ST");
// Why the employee list of a declaration could not take a certification of the payee `cfp` of
// the company `codazi`, which no walk of its payees and heirs reached: the payee is missing from
// the registry, has no type, or is an heir whose deceased payee is not there.
QString unwalkedPayeeReason(db::Database &database, const QString &codazi, const QString &cfp);

// Walks the rows of one of the queries above for the declaration (codazi, cfd): `meet` gets each
// row's company code, its ITEM and why it is left out, with its CFS: not the declarant's (a row
// under the declarant's code), not the agent's whose company code the row carries, an agent's that
// another declaration presents, or of a company code nobody holds (the reasons of left_out.h).
using UnreachedRow =
    std::function<void(const QString &rowCodazi, const QString &item, const QString &reason)>;
void walkUnreached(db::Database &database, const QString &sql, const QString &codazi,
                   const QString &cfd, const UnreachedRow &meet);

} // namespace worklistsql
