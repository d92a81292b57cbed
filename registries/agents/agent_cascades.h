#pragma once

#include "db/database.h"
#include "registry_rules.h"
#include "row_choice.h"

#include <QString>
#include <stdexcept>

namespace registries {

// Gives an agent a new fiscal code: its employee-income certifications, self-employment
// certifications and section ST lines filed under its company code, the presenting declarant's
// fiscal code and its old code, then its own row, and recounts both payee counter families of
// the declarations the agent's company presents. One transaction: an error part way through
// leaves every table as it was, and is passed on to the caller.
//
// The window asked its refusals and read the presenting declarant's fiscal code before its
// question; another program may have changed the agent or its declaration while the question
// waited. So the change asks again, inside its transaction, what it reads there: the agent's row
// still under its old code, the new code on no cover page and no registry row, the agent not
// presented twice by its company nor bearing its declarant's own code (presentedTwiceMessage), and
// a cover page of the company that presents it still of `declarantFiscalCode`. Any of them
// failing throws AgentChangeRefused, nothing changed: the agent's rows always take the code its
// registry row takes, and no agent comes to bear its presenter's code.
// `chosen`, where given, is the clerk's choice over the rows agentCodeChangeChoice met: read again
// inside the transaction (changed, AgentChangeRefused, nothing changed), then the rows the clerk
// unticked are deleted where they stand before the agent's rows take the new code.
void changeAgentFiscalCode(db::Database &database, const QString &companyCode,
                           const QString &oldFiscalCode, const QString &declarantFiscalCode,
                           const QString &newFiscalCode,
                           const rowchoice::Choice *chosen = nullptr);

// The agent's rows under its declarant, which the change gives the new code as the code that
// certifies them in the file, beside the rows of the same payee or period that code certifies
// already elsewhere in the archive (another agent's of that code, as the file's module key reads
// it, or a declaration's own): the clerk chooses before anything changes. Reads only.
rowchoice::Choice agentCodeChangeChoice(db::Database &database, const QString &companyCode,
                                        const QString &oldFiscalCode,
                                        const QString &declarantFiscalCode,
                                        const QString &newFiscalCode);

// A change or a store of an agent refused inside its transaction, having changed nothing; text()
// is the box's.
class AgentChangeRefused : public std::runtime_error
{
public:
    explicit AgentChangeRefused(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// The boxes of the change's refusals that the window asks before its question too.
inline const QString onCoverPageRefusal =
    QStringLiteral("Attenzione !!! Il codice fiscale inserito per il sostituto e' gia presente nel "
                   "frontespizio");
inline const QString registeredRefusal =
    QStringLiteral("Attenzione !!! Il codice fiscale inserito per il sostituto e' gia presente ");
// The agent's row is no longer under the code the window read: another program deleted it or
// changed its fiscal code.
inline const QString agentGoneRefusal =
    QStringLiteral("Attenzione !!! L'anagrafica del sostituto e' stata cancellata o modificata da "
                   "un altro utente dopo essere stata letta");
inline const QString noCoverPageRefusal =
    QStringLiteral("Attenzione !!! Non esiste il frontespizio del dichiarante ");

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
