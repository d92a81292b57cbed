#pragma once

// The reads behind the certification work table, which the telematic run and the printing run
// both fill in the same order: payees (heirs after their deceased payee), their certifications,
// and the agents a declaration presents. One text each, so the two runs cannot drift apart.

#include <QString>

namespace worklistsql {

// How a left-out certification names its kind.
inline const QString EMPLOYEE = QStringLiteral("Lav.Dip.");
inline const QString SELF_EMPLOYED = QStringLiteral("Lav.Aut.");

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

// Payees that are not heirs; a payee without a type is neither.
inline const QString PAYEES = QStringLiteral("SELECT *") + PAYEES_FROM;
inline const QString HEIRS =
    QStringLiteral("SELECT * FROM PERCETTORI WHERE PERC_11 = 'E' AND CODAZI = ? AND PERC_13 = ? "
                   "ORDER BY CODAZI, CFP");
inline const QString EMPLOYEE_CERTIFICATIONS =
    QStringLiteral("SELECT * FROM QUADROLDIP1 WHERE CODAZI = ? AND CFD = ? AND CFS = ? AND CFP = ? "
                   "ORDER BY CFP, SEQ");
inline const QString OWNER_EMPLOYEE_CERTIFICATIONS =
    QStringLiteral("SELECT *") + OWNER_EMPLOYEE_CERTIFICATIONS_FROM;
inline const QString SELF_EMPLOYMENT_CERTIFICATIONS =
    QStringLiteral("SELECT *") + SELF_EMPLOYMENT_CERTIFICATIONS_FROM;
inline const QString AGENTS =
    QStringLiteral("SELECT * FROM ANAGSOSTITUTI WHERE ASOST_10 = ? ORDER BY CFS");

// The rows under the declarant's company code and fiscal code that belong to some other fiscal
// code (CFS): no owner's walk reaches them, so the runs name them rather than pass over them.
// Bound with the company code and the declarant's fiscal code, which is also the CFS it skips.
inline const QString OTHER_CFS_EMPLOYEE_CERTIFICATIONS =
    QStringLiteral("SELECT CFS, CFP FROM QUADROLDIP1 WHERE CODAZI = ?1 AND CFD = ?2 AND "
                   "(CFS IS NULL OR CFS <> ?2) ORDER BY CFS, CFP, SEQ");
inline const QString OTHER_CFS_SELF_EMPLOYMENT_CERTIFICATIONS =
    QStringLiteral("SELECT CFS, CFP FROM QUADROLAUT WHERE CODAZI = ?1 AND CFD = ?2 AND "
                   "(CFS IS NULL OR CFS <> ?2) ORDER BY CFS, CFP, SEQ");
// Why such a row is left out, with its CFS.
inline QString otherCfsReason(const QString &cfs)
{
    return QStringLiteral("codice fiscale sostituto ") + cfs.trimmed() +
           QStringLiteral(" diverso dal dichiarante");
}

} // namespace worklistsql
