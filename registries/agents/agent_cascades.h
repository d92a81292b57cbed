#pragma once

#include "db/database.h"
#include "registry_rules.h"

#include <QString>

namespace registries {

// Gives an agent a new fiscal code: its employee-income certifications, self-employment
// certifications and section ST lines filed under its company code, the presenting declarant's
// fiscal code and its old code, then its own row, and recounts both payee counter families of
// the declarations the agent's company presents. One transaction: an error part way through
// leaves every table as it was, and is passed on to the caller.
void changeAgentFiscalCode(db::Database &database, const QString &companyCode,
                           const QString &oldFiscalCode, const QString &declarantFiscalCode,
                           const QString &newFiscalCode);

// Deletes an agent with its certifications and section ST lines (those that carry its fiscal
// code, and under the presenting declaration every one of its company code) and every employee
// payee of its company code, its own row last, and sets the section ST flags and the payee counters
// of the declaration that presents it from the rows left. One transaction, as above.
void deleteAgent(db::Database &database, const QString &companyCode, const QString &fiscalCode);

// The refusal of storing an agent (company code and fiscal code) as presented by a company
// code that already presents another registry row of the same agent fiscal code, where the store
// makes it so anew (a new registry row, or a change of the presenting company): the
// declaration's file would carry that agent's rows once under each company code. The same where
// the company's own fiscal code is the agent's (trimmed, case ignored), whose rows the file
// carries among the declarant's own. A row the
// company presents already stores as it is. The message to show, empty when the store may go on.
QString presentedTwiceMessage(db::Database &database, const QString &agentCode,
                              const QString &agentFiscalCode, const QString &presentingCode);

} // namespace registries
