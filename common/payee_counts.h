#pragma once

// The cover page's counts of payees with certifications, FR_43 (FR_64, FR_71) for the employee
// family and FR_44 (FR_65, FR_73) for the self-employment family. Record B announces them and
// records G and H carry the payees, one module each, so every program that sets a counter counts
// here: the count is the number of modules the telematic writer opens for the same rows.
//
// The walk is the writer's: the declarant's certifications, then each agent the declaration
// presents in the order the file carries them (an agent of the declarant's own fiscal code first,
// then the others by fiscal code), through the work lists' own queries and walk
// (work_list_queries.h). A module opens when the payee's code, as the registry holds it, differs
// from the one before. Records G open one as well where the agent's fiscal code changes, so one
// payee next to itself across two agents (the declarant's last payee is an agent's first) is two
// modules, and across twin company codes of one fiscal code, or the declarant and an agent of its
// own fiscal code, one; records H keep one payee next to itself across two owners in one module.
// What the writer passes over is not counted: a payee without a type or an heir whose deceased
// payee is missing (the list never takes them), an employee certification that lacks one of its
// four rows, a self-employment certification whose payee is not registered, and rows of the
// declaration under an owner the walk does not visit.

#include "db/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace payeecount {

enum class Family { Employee, SelfEmployment };

// The three counters of a family, which always hold the same number.
inline constexpr std::array<const char *, 3> EMPLOYEE_COUNTERS = {"FR_43", "FR_64", "FR_71"};
inline constexpr std::array<const char *, 3> SELF_EMPLOYMENT_COUNTERS = {"FR_44", "FR_65", "FR_73"};
const std::array<const char *, 3> &counters(Family family);

// The payees of the declaration (codazi, cfd), keys in their stored form, that the writer gives a
// module of records G (Employee) or H (SelfEmployment). Reads one state of the tables.
qlonglong payees(db::Database &database, Family family, const QString &codazi, const QString &cfd);

// Counts the family and writes the count, as a number, into its three counters on the cover page
// (codazi, cfd); a declaration without a cover page gets nothing. Runs inside the caller's
// transaction when there is one. Returns the count.
qlonglong recount(db::Database &database, Family family, const QString &codazi, const QString &cfd);
// Both families, over one reading of the declaration's owners.
void recountBoth(db::Database &database, const QString &codazi, const QString &cfd);

// A declaration by the key of its cover page.
struct Declaration
{
    QString codazi;
    QString cfd;
    bool operator==(const Declaration &) const = default;
};

// The declarations whose walk reaches a certification of the family held by one of `payees`:
// under the declarant's own company code and fiscal code, or under an agent it presents. An edit
// of a payee changes what the writer gives these declarations, and only these. For the employee
// family the payees are those of the company `codazi`, and the heirs that name one of them as
// their deceased payee count with them, since the list puts them after it; the self-employed
// payees are one registry, whatever company holds the certification. Codes are compared as the
// keys are, whatever their case or trailing blanks. In order of company code and fiscal code.
QList<Declaration> holding(db::Database &database, Family family, const QStringList &payees,
                           const QString &codazi = {});

// The cover pages under a company code: the declarations that walk the agents it presents.
QList<Declaration> coverPages(db::Database &database, const QString &codazi);

// Recounts both families of each declaration, inside the caller's transaction when there is one.
void recountBoth(db::Database &database, const QList<Declaration> &declarations);
// Recounts one family of each declaration: a payee of that family gives or takes modules of it
// alone, and the other family's counters, typed on the cover page perhaps, stay as they are.
void recount(db::Database &database, Family family, const QList<Declaration> &declarations);

// After an edit of payees of the family: recounts that family of the declarations that hold them
// (as holding() finds them), but for those the caller has `recounted` already.
void recountHolding(db::Database &database, Family family, const QStringList &payees,
                    const QString &codazi = {}, const QList<Declaration> &recounted = {});

// A change of which agents a declaration presents changes which rows its walk reaches: the payee
// counters of both families and the section ST marks that record B announces are set from the rows
// each declaration now reaches, inside the caller's transaction when there is one. Section SX is
// the declaration's own, under its company code alone, and no agent changes it.
void refreshWalked(db::Database &database, const QList<Declaration> &declarations);

// An agent registered, or moved from the company code that presented it (`before`, its stored
// ASOST_10; empty for an agent the registry lacked) to the one that presents it now (`after`): the
// cover pages under both codes are refreshed, the one the agent left as well as the one it joins,
// but for those the caller has brought up to date already (`done`). Nothing when the code is the
// same. Returns the declarations refreshed.
QList<Declaration> agentMoved(db::Database &database, const QString &before, const QString &after,
                              const QList<Declaration> &done = {});

} // namespace payeecount
