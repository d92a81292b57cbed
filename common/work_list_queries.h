#pragma once

// The reads behind the certification work table, which the telematic run and the printing run
// both fill in the same order of payees (heirs after their deceased payee) and of their
// certifications, owner by owner: the declarant, then the agents it presents. One text each, and
// one walk of the owners and their payees, so that the two runs and the count of payees
// (payee_counts.h) cannot drift apart. The agents alone come in two orders: the file's, which the
// telematic run and the count of payees keep (AGENTS_AS_WRITTEN), and fiscal-code order, which
// every part of a print run keeps, section ST and the reconciliation forms too (AGENTS).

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
// Twin company codes of one fiscal code by their code, as the file takes them.
inline const QString AGENTS =
    QStringLiteral("SELECT * FROM ANAGSOSTITUTI WHERE ASOST_10 = ? ORDER BY CFS, CODAZI");
// The same agents (the declaration's company code and fiscal code bound) in the order its file
// carries them: first those of the declarant's own fiscal code (as sameAgent compares it), which
// the file writes without an agent field and so among the declarant's own rows, ahead of any
// other agent's field that would claim them on reading; then the others in order of fiscal code,
// twin company codes of one fiscal code by their code.
inline const QString AGENTS_AS_WRITTEN =
    QStringLiteral("SELECT * FROM ANAGSOSTITUTI WHERE ASOST_10 = ? ORDER BY trim(CFS) <> trim(?) "
                   "COLLATE NOCASE, CFS, CODAZI");

// The modules of records G: one payee under one withholding agent's fiscal code. The writer, the
// agent field, record B's counters, the reconciliation form, the once-per-payee lines and the row
// choice's note all follow this one rule. Two agent fiscal codes name one agent when they are the
// same trimmed and without regard to case, as the keys compare them: the declarant's own
// certifications and those of an agent of its fiscal code are one agent's.
bool sameAgent(const QString &cfs, const QString &other);
// Walks the certifications in the file's order and tells where a module opens: at the first, and
// where the payee's code (compared without regard to case) or the agent changes. Records H give
// every payee one module, whoever certifies it: their walk names no agent.
class Modules
{
public:
    bool opens(const QString &cfp, const QString &cfs = {});
    qlonglong count() const { return modules; }

private:
    QString payee, agent;
    qlonglong modules = 0;
};
// The agent field a module of agent `cfs` carries in the declaration of `cfd`, `lastWritten` the
// field written last in the walk (empty at its start): the agent's fiscal code trimmed, in 16
// columns; empty where the agent is the declarant's own fiscal code or the last field names it
// already. So the field follows the key the modules follow, whatever case or blanks the rows
// store, and the file never names the declarant as an agent of its own.
QString agentField(const QString &cfs, const QString &cfd, const QString &lastWritten);

// Whose certifications a list takes, one after the other: the declarant (its company code and
// fiscal code), then each agent it presents.
struct Owner
{
    QString codazi;
    QString cfs;
};
// The declarant (codazi, cfd), then its agents in the order of AGENTS_AS_WRITTEN.
QList<Owner> owners(db::Database &database, const QString &codazi, const QString &cfd);
// The declarant (codazi, cfd), then its agents in the order of AGENTS, as the printed return
// lists them: an agent of the declarant's own fiscal code among the others. The printed pages
// carry their agent's codes, so no page is read as another's.
QList<Owner> printedOwners(db::Database &database, const QString &codazi, const QString &cfd);

// The reads of walkPayees, which a run prepares once and walks for each owner.
inline const QString PAYEE_CODES = QStringLiteral("SELECT CFP") + PAYEES_FROM;
inline const QString HEIR_CODES = QStringLiteral("SELECT CFP, PERC_13") + OWNER_HEIRS_FROM;
// The payees of a company (codazi) in the order of the employee list: each payee that is not an
// heir, followed by the heirs that name it as their deceased payee (codes compared as
// NAMES_DECEASED compares them); an heir whose deceased payee is missing is met nowhere. `payees`
// and `heirs` are statements of PAYEE_CODES and HEIR_CODES; `meet` gets each code as stored.
void walkPayees(db::Prepared &payees, db::Prepared &heirs, const QString &codazi,
                const std::function<void(const QString &cfp)> &meet);

// The tables whose rows a declaration holds without reaching them are named by its runs
// (declaration_rows.h): employee and self-employment certifications by payee, section ST lines by
// period.
inline constexpr const char *OTHER_CFS_EMPLOYEE_CERTIFICATIONS = "QUADROLDIP1";
inline constexpr const char *OTHER_CFS_SELF_EMPLOYMENT_CERTIFICATIONS = "QUADROLAUT";
inline constexpr const char *OTHER_CFS_SECTION_ST_LINES = "QUADROST";
// How a left-out section ST line names its kind; its period stands where a payee would.
inline const QString SECTION_ST = QStringLiteral("Quadro ST");
// Why the employee list of a declaration could not take a certification of the payee `cfp` of
// the company `codazi`, which no walk of its payees and heirs reached: the payee is missing from
// the registry, has no type, or is an heir whose deceased payee is not there.
QString unwalkedPayeeReason(db::Database &database, const QString &codazi, const QString &cfp);

// Walks the rows of `table` (one of the three above) that the declaration (codazi, cfd) holds and
// no walk of its owners reaches: `meet` gets each row's company code, its item (the payee, the
// period) and why it is left out (the reasons of left_out.h).
using UnreachedRow =
    std::function<void(const QString &rowCodazi, const QString &item, const QString &reason)>;
void walkUnreached(db::Database &database, const char *table, const QString &codazi,
                   const QString &cfd, const UnreachedRow &meet);

} // namespace worklistsql
