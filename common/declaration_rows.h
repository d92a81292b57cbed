#pragma once

// Which certification and section rows a declaration holds, for the steps that delete, replace or
// move rows across declarations and for the runs that name the rows no window reaches.
//
// A declaration (codazi, cfd) reaches its own rows (its company code, its fiscal code as CFD and
// as CFS) and those of each agent it presents (the agent's company code and CFS, its CFD). It
// holds, besides:
// - every other row of its own company code or an agent's under its fiscal code, whatever CFS
//   they carry (a code of before a correction);
// - while it is the only cover page of its fiscal code, every other row under that code that no
//   other declaration reaches: a company's whose code nobody holds. An agent another declaration
//   presents now, or a declaration whose change of code left rows here, keeps its rows: that
//   declaration names them. While another cover page of the code stands, the rows of neither stay
//   with the code: neither holds them, both name them;
// - the rows of its own company code or an agent's under a fiscal code that no cover page has,
//   such as the declarant's own rows a change of its fiscal code left under the old code.
// What it holds and does not reach its runs name, with the reason and the step to take.
//
// A step deletes a row only where its own behaviour deletes it, or where it brings a row of the
// same key again (deleteBroughtAgain): nothing else of a declaration is lost to a step that does
// not bring it again. Some steps keep their own deletions, because each deletes exactly what it
// replaces, as the clerk was told, and touches one declaration alone: the
// selective import (the chosen company code's rows of its section, by payee), the payee
// registry's deletion (one certification's key), the reload's replacement of a declaration
// (reload/replaced_rows.h: the rows of each part not appended, of the declaration and of every
// company code it presents, before the file's are loaded, as its question says) and the merge's
// section SX (added into the absorbing declaration's, not moved).
//
// Every value reaches the database as a bound parameter.

#include <QList>
#include <QSet>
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
// `identity` is what tells one row from another in the telematic file, for the tables that have a
// row of their own there: an employee certification's agent, payee and income, a fee's agent,
// payee and gross amount, a section ST line's agent, period and amount withheld (the amount last).
struct Table
{
    const char *name;
    bool hasCfs;
    const char *item;
    const char *identity;
};
inline constexpr std::array<Table, 7> TABLES{{
    {"QUADROLDIP1", true, "CFP", "CFS, CFP, LDIP1_1"},
    {"QUADROLDIP2", true, nullptr, nullptr},
    {"QUADROLDIP3", true, nullptr, nullptr},
    {"QUADROLDIP4", true, nullptr, nullptr},
    {"QUADROLAUT", true, "CFP", "CFS, CFP, LAUT_4"},
    {"QUADROST", true, "ST_1", "CFS, ST_1, ST_2"},
    {"QUADROSX", false, nullptr, nullptr},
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

// What a step brings again of one agent fiscal code under a declarant's fiscal code, by the key
// that tells one row from another: the payee of an employee certification or of a fee, the period
// (ST_1) of a section ST line.
struct BroughtKeys
{
    QSet<QString> employees, fees, periods;
    bool isEmpty() const { return employees.isEmpty() && fees.isEmpty() && periods.isEmpty(); }
};
// The keys of the rows of company code codazi under cfd with CFS cfs.
BroughtKeys rowKeys(db::Database &database, const QString &codazi, const QString &cfd,
                    const QString &cfs);
// Deletes, of the rows under cfd with CFS cfs (any CFS when cfs is null) of each company code in
// `codes`, those of a key in `keys`: what a step replaces because it brings a row of that key
// again. Rows of other keys stay.
void deleteBroughtAgain(db::Database &database, const QString &cfd, const QString &cfs,
                        const QStringList &codes, const BroughtKeys &keys);

// Brings the rows under cfd with CFS cfs of company code fromCode, the code a reload gave an agent
// it did not find, under the agent's own code toCode, and its employee payees that toCode lacks;
// its registry row under the declaration goes. The rows keep every other value.
void foldAgent(db::Database &database, const QString &fromCode, const QString &toCode,
               const QString &cfd, const QString &cfs);

// Whether the declaration branchCodazi is a copy of the declaration codazi, both of fiscal code
// cfd (a file loaded again under a free company code beside the declaration it was written from,
// or a branch imported again after its merge): it has rows of its own, each alike to one of the
// other's own rows in what the telematic file carries of it (the agent, payee and income of a
// certification, the income on a payee's first certification alone; the payee and gross amount
// of a fee; the period and amount withheld of a section ST line). Two companies merged that are
// no copy keep every row.
bool isCopyOf(db::Database &database, const QString &branchCodazi, const QString &codazi,
              const QString &cfd);
// The other company codes under which presentingCode presents an agent of fiscal code agentCfs
// than agentCode (a code a reload gave it, or a copy's), in order.
QStringList twinCodes(db::Database &database, const QString &presentingCode,
                      const QString &agentCfs, const QString &agentCode);
// The company code under which the declaration codazi presents an agent of fiscal code agentCfs
// whose rows under cfd hold each of agentCode's alike (as isCopyOf tells them): the agent
// agentCode is then a copy of it. Empty when there is none.
QString copiedAgent(db::Database &database, const QString &agentCode, const QString &agentCfs,
                    const QString &codazi, const QString &cfd);

// Merges the branch (branchCodazi, branchCfd) into the absorbing declaration (codazi, cfd), for
// every table but section SX: the branch's own rows become the absorbing declarant's (company
// code, CFD and CFS); the rows of the agents it presents under its fiscal code, whatever CFS they
// carry, and the other rows it alone held under that code get the absorbing CFD; its own rows
// under a fiscal code no cover page has get the absorbing company code. Of an agent's rows already
// under the absorbing code (under its own company code, or under another code of its fiscal code
// that the absorbing declaration presents), those of a key the agent brings again are replaced;
// the rest stay. The agent's own rows already there, reached once it is presented there, replace
// those of their keys under another code of its fiscal code that the absorbing declaration
// presents. Rows under other declarations stay where they are. Call it while the branch's
// agents still name the branch and its cover page stands.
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
