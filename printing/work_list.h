#pragma once

// The work list of the certifications to print: which certifications of one declaration are
// printed, in which order, under which module number and with which ordinal within their payee,
// with the line of the pick list that shows each one.

#include "db/database.h"
#include "left_out.h"
#include "shared_state.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What a print run cannot do while another run owns the work list.
inline const QString PRINT_REFUSED = QStringLiteral("Non e' possibile stampare le certificazioni");

namespace worklist {

// Reads what `read` reads from one view of the database: one transaction around all its reads,
// as the telematic run stages inside one, so that no other program's commit falls between two of
// them. An agent that a selective run moves meanwhile is then listed or named as left out, as the
// database stood before the move or after it, never both nor neither.
template <typename Read> auto inOneView(Read read) -> decltype(read())
{
    db::Transaction view(DATABASE);
    auto lists = read();
    view.commit();
    return lists;
}

struct Entry
{
    double module = 0;
    QString codazi, cfd, cfs, cfp;
    QVariant seq;
    QString printed; // "S" or "N"
    int ordinal = 0; // within the module; 0 for a self-employment certification
    QString line;    // the pick-list line; empty when the certification cannot be picked
};

struct Result
{
    QList<Entry> entries;
    QStringList leftOut; // one line per certification the list cannot take, with the reason
    double modules = 0;
};

// The employee certifications: the declarant's payees by fiscal code, each followed by its
// heirs, then the payees of each agent of the declaration, agent by agent in order of the agents'
// fiscal codes, as every part of a print run takes them (worklistsql::printedOwners); a payee's
// certifications in the order they were entered. Both lists are read from one view.
Result employee(const QString &codazi, const QString &cfd);
// The self-employment certifications: the declarant's, then each agent's, in the same order. A
// certification whose payee is missing from the registry has no pick-list line; when the list is
// for picking it is reported as left out. Both lists are read from one view.
Result selfEmployment(const QString &codazi, const QString &cfd, bool forPicking);

// Empties the work table and writes the entries, in one transaction.
void store(const Result &result);

// Opens the work table and the tables a print seeks in, each on its key; `withAgents` opens the
// agents' registry too.
void openTables(bool withAgents);

// The employee certifications of one owner of the declaration `codazi`/`cfd` (the declarant,
// or an agent by its company code and fiscal code) that a walk of its payees and their heirs did
// not reach, one line each naming the declaration, the payee and why: a payee without a type, an
// heir without its deceased payee, a payee missing from the registry. `listed` holds what the
// walk took, of this owner or of others.
QStringList unlistedEmployees(const QString &codazi, const QString &cfd, const QString &ownerCodazi,
                              const QString &ownerCfs, const QList<Entry> &listed);

// The certifications of the declaration `codazi`/`cfd` under its company code that carry a CFS
// other than the declarant's, or under an agent's company code with a CFS other than the agent's
// (employee or self-employment ones), and those an agent left under its fiscal code when another
// declaration came to present it: no owner's walk reaches them. One line each naming the
// declaration, the payee and the CFS.
QStringList otherCfsCertifications(const QString &codazi, const QString &cfd, bool employee);

// The section ST lines of the declaration, under its company code or an agent's, that no walk
// reaches for the same reason: one line each naming the declaration, the period and the CFS.
QStringList otherCfsSectionStLines(const QString &codazi, const QString &cfd);

// The box that names the certifications and section ST lines left out, when there are any, with
// what to do about them, in the words of `run` (the print or the reconciliation).
void reportLeftOut(const QStringList &leftOut, const QString &caption, leftout::Run run);

} // namespace worklist
