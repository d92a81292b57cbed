#pragma once

// What a load cannot tell apart among the company codes of a declaration's agents, and what it
// adds, in the clerk's words.
//
// The file writes each agent fiscal code once, under one agent field, however many company codes
// the declaration presents it under, and writes the rows of an agent of the declarant's own fiscal
// code among the declarant's: the load gives all of them to one code (the first registry row of
// the fiscal code the declaration presents, the declaration's own code for the declarant's) and
// the other codes get none. An agent the declaration does not present is registered under a new
// code, which is also what a file written before a correction of the agent's fiscal code brings:
// the agent then stands twice, under the corrected code and under the one of before.

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace reload {

struct LoadContext;

// Lines for the question before a load over a declaration: each fiscal code the file carries that
// the declaration presents under more than one company code, the code the file's rows will go to
// and the codes that will get none. Empty when there is none.
QStringList agentCodesAhead(db::Database &database, LoadContext &context);

// Lines for the closing box, read inside the load once its rows are written: where the rows of
// such a fiscal code went and which codes were left without rows; then the agents the load
// registered (context.registeredAgents) and, where there are any, the agents the declaration
// presents whose fiscal code the file does not carry, with what to do if one of them is a
// registered agent's code as corrected since the file was written. Empty when there is nothing to
// say.
QStringList agentCodesDone(db::Database &database, LoadContext &context);

} // namespace reload
