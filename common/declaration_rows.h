#pragma once

// Which certification and section rows a declaration holds, in one place for every step that
// deletes, replaces or moves them and for the runs that name the rows no window reaches.
//
// A declaration (codazi, cfd) reaches its own rows (its company code, its fiscal code as CFD and
// as CFS) and those of each agent it presents (the agent's company code and CFS, its CFD). It
// holds, besides:
// - every other row of its own company code or an agent's under its fiscal code, whatever CFS
//   they carry (a code of before a correction);
// - while it is the only cover page of its fiscal code, every other row under that code: an
//   agent's that another declaration presents now, a company's whose code nobody holds or that
//   has a cover page under another fiscal code. While another cover page of the code stands,
//   those rows stay with the code: neither holds them, both name them;
// - the rows of its own company code or an agent's under a fiscal code that no cover page has,
//   such as the declarant's own rows a change of its fiscal code left under the old code.
// What it holds and does not reach its runs name, with the reason and the step to take.
//
// Every value reaches the database as a bound parameter.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace db {
class Database;
}

namespace declrows {

// The tables whose rows carry a company code and a declarant, in the order the steps treat them;
// `item` is the column that names a row in the lists of what a run leaves out (none where the
// row is named through another table's). Section SX has no CFS: it is the declarant's alone.
struct Table
{
    const char *name;
    bool hasCfs;
    const char *item;
};
inline constexpr std::array<Table, 7> TABLES{{
    {"QUADROLDIP1", true, "CFP"},
    {"QUADROLDIP2", true, nullptr},
    {"QUADROLDIP3", true, nullptr},
    {"QUADROLDIP4", true, nullptr},
    {"QUADROLAUT", true, "CFP"},
    {"QUADROST", true, "ST_1"},
    {"QUADROSX", false, nullptr},
}};
QString tableName(const Table &table);
const Table &table(const char *name);

// The condition over a table's rows (`table` names it, for the correlated terms) that the
// declaration bound as ?1 (company code) and ?2 (fiscal code) holds, as told above.
QString held(const Table &table);

// The company codes whose rows the declaration reaches: its own, then its agents' (in order of
// their registry rows).
QStringList companyCodes(db::Database &database, const QString &codazi);

// Deletes every row the declaration holds, in every table. Runs inside the caller's transaction.
void deleteHeld(db::Database &database, const QString &codazi, const QString &cfd);

// Moves what the declaration (codazi, oldCfd) holds under its fiscal code to newCfd: its own rows
// with its fiscal code as CFS get the new code as CFD and CFS, its section SX rows and every
// other row it holds under the old code the new CFD, but its own rows under another CFS, which
// keep the old code (its runs name them there).
void moveHeld(db::Database &database, const QString &codazi, const QString &oldCfd,
              const QString &newCfd);

// Deletes the rows of each company code under the fiscal code cfd, whatever CFS they carry, in
// every table but section SX: what the imports replace of a declarant or an agent they bring.
void deleteCompanyRows(db::Database &database, const QStringList &companyCodes, const QString &cfd);

// Deletes an agent's rows (agentCodazi, agentCfs) under every declarant, its rows by company code
// under each fiscal code in `presentingCfds` whatever CFS they carry, and its rows under a fiscal
// code no cover page has: with the agent gone no declaration would reach or name them.
void deleteAgentRows(db::Database &database, const QString &agentCodazi, const QString &agentCfs,
                     const QStringList &presentingCfds);

// Deletes the rows of a company code under every fiscal code that no cover page has: what the
// full import of its declaration replaces besides the rows under its fiscal code, and what goes
// with an agent.
void deleteUnderNoCoverPage(db::Database &database, const QString &companyCode);

// Merges the branch (branchCodazi, branchCfd) into the absorbing declaration (codazi, cfd), for
// every table but section SX: the branch's own rows become the absorbing declarant's (company
// code, CFD and CFS); the rows of the agents it presents under its fiscal code, whatever CFS they
// carry, and the other rows it alone held under that code get the absorbing CFD; its own rows
// under a fiscal code no cover page has get the absorbing company code. Rows under other
// declarations stay where they are. Call it while the branch's agents still name the branch and
// its cover page stands.
void mergeBranchRows(db::Database &database, const QString &branchCodazi, const QString &branchCfd,
                     const QString &codazi, const QString &cfd);

// A row the declaration holds and no walk of its owners reaches: its company code, fiscal code
// and CFS, what names it (the table's item column) and why it is left out (left_out.h).
struct NamedRow
{
    QString codazi, cfd, cfs, item, reason;
};
using NamedRowMeet = std::function<void(const NamedRow &row)>;
// The rows of `table` (a table with an item column) that the declaration holds and does not
// reach, by company code, CFS, item and SEQ.
void walkNamed(db::Database &database, const Table &table, const QString &codazi,
               const QString &cfd, const NamedRowMeet &meet);

} // namespace declrows
