#pragma once

// What a load replaces of the rows the archive holds. Each part not ticked to be appended
// (section ST, the employee certifications, the self-employment certifications) is replaced for
// each party the file carries it for, before the file's rows are read: the declarant, when the
// part has rows of it before any agent field, and each agent whose field the part has. A party
// the file carries nothing of for a part keeps its rows of that part, and so does the whole
// declaration for a part the file lacks: a file written without section ST takes no line away.
//
// A party's rows are those of each company code it stands under in the declaration: the
// declarant's own code and the codes of the agents of its own fiscal code, which the file writes
// among the declarant's rows without an agent field; for an agent, every code under which the
// declaration presents its fiscal code, all of which the file writes under the one field. Either
// way the registry's fiscal codes are read as the agent search reads them (presentedAs). Under
// such a code the rows under a fiscal code no registry row of the code holds (an agent's code of
// before a correction) go with the party's own, but never another declaration's: not the rows of
// a code that is another cover page of the same fiscal code, nor those under a code another cover
// page of the fiscal code presents an agent under too, beyond the party's own.

#include "reload_values.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace reload {

struct LoadContext;

// The codes of the agent fields of records E, G and H.
inline constexpr char ST_AGENT_FIELD[] = "ST001001";
inline constexpr char EMPLOYEE_AGENT_FIELD[] = "DA000000";
inline constexpr char SELF_EMPLOYMENT_AGENT_FIELD[] = "AU000000";

// The agent an agent field of a record E, G or H names: characters 9 to 24 of its slot, blank
// padded to 16, as the agent search takes it.
QString agentOfSlot(const StagedSlot &slot);

// Whom the staged rows of one part carry rows for.
struct CarriedParties
{
    bool declarant = false;
    QStringList agents; // fiscal codes of 16 characters, in file order, each once
};
// `agentField` is the code of the part's agent field.
CarriedParties carriedParties(const QList<StagedSlot> &staged, QLatin1String agentField);

// A company code a party's rows stand under, and the CFS they carry there: for an agent, its
// registry row's fiscal code as the registry spells it.
struct Filed
{
    QString codazi;
    QString cfs;
};

// The registry rows of the agents the declaration of company code `codazi` presents under the
// fiscal code `cfs`, by company code. Fiscal codes compare trimmed and without regard to case, as
// the file's modules tell one agent from another, whatever blanks or case the registry holds: the
// agent search files the file's rows under the first, and the rows the load replaces are those of
// every one of them, so that a load over the declaration's own file holds no row twice.
QList<Filed> presentedAs(db::Database &database, const QString &codazi, const QString &cfs);

// Deletes, of each part the load does not append to, the rows of the parties the file carries it
// for, as told above. Runs inside the load's transaction.
void deleteReplacedRows(db::Database &database, LoadContext &context);

} // namespace reload
