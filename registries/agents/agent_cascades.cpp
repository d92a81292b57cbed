#include "agents/agent_cascades.h"

#include "payee_counts.h"
#include "vb.h"

namespace registries {

namespace {

// The tables whose rows belong to an agent by company code and fiscal code, in the order the
// cascades visit them.
constexpr const char *agentTables[] = {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3",
                                       "QUADROLDIP4", "QUADROLAUT",  "QUADROST"};

// The cover pages of the company that presents the agent (its ASOST_10), read from the agent's
// row while it stands under the code it has.
QList<payeecount::Declaration> presentingDeclarations(db::Database &database,
                                                      const QString &companyCode,
                                                      const QString &fiscalCode)
{
    const QString presenting = companyKey(
        database
            .scalar(
                QStringLiteral("SELECT ASOST_10 FROM ANAGSOSTITUTI WHERE CODAZI = ? AND CFS = ?"),
                {companyCode, fiscalCode})
            .toString());
    return payeecount::coverPages(database, presenting);
}

} // namespace

void changeAgentFiscalCode(db::Database &database, const QString &companyCode,
                           const QString &oldFiscalCode, const QString &declarantFiscalCode,
                           const QString &newFiscalCode)
{
    const QString code = companyKey(companyCode);
    const QString oldCode = fiscalKey(oldFiscalCode);
    const QString newCode = fiscalKey(newFiscalCode);
    const QString declarant = fiscalKey(declarantFiscalCode);
    db::Transaction transaction(database);
    const QList<payeecount::Declaration> presenting =
        presentingDeclarations(database, code, oldCode);
    for (const char *table : agentTables)
        database.execute(QStringLiteral("UPDATE %1 SET CFS = ? WHERE CODAZI = ? AND CFD = ? AND "
                                        "CFS = ?")
                             .arg(QLatin1String(table)),
                         {newCode, code, declarant, oldCode});
    database.execute(
        QStringLiteral("UPDATE ANAGSOSTITUTI SET CFS = ? WHERE CODAZI = ? AND CFS = ?"),
        {newCode, code, oldCode});
    // The writer walks the agents in order of fiscal code, and the payees of one agent next to
    // another's may share a module: the new code can move the agent among the others. Record B
    // must announce what records G and H carry, so the counters follow.
    payeecount::recountBoth(database, presenting);
    transaction.commit();
}

void deleteAgent(db::Database &database, const QString &companyCode, const QString &fiscalCode)
{
    const QString code = companyKey(companyCode);
    const QString fiscal = fiscalKey(fiscalCode);
    db::Transaction transaction(database);
    // The declaration that presents the agent, named by the agent's row while it is there: its
    // section ST flags and its payee counters count the agent's rows, which go with it.
    const QList<payeecount::Declaration> presenting =
        presentingDeclarations(database, code, fiscal);
    for (const char *table : agentTables)
        database.execute(
            QStringLiteral("DELETE FROM %1 WHERE CODAZI = ? AND CFS = ?").arg(QLatin1String(table)),
            {code, fiscal});
    // Under the presenting declaration its rows go by its company code, which is the agent's
    // alone, whatever fiscal code they carry: a correction of its code made while another
    // declaration presented it left its rows here with the code of before, and with its row gone
    // no window would reach them.
    for (const payeecount::Declaration &declaration : presenting)
        for (const char *table : agentTables)
            database.execute(QStringLiteral("DELETE FROM %1 WHERE CODAZI = ? AND CFD = ?")
                                 .arg(QLatin1String(table)),
                             {code, declaration.cfd});
    database.execute(QStringLiteral("DELETE FROM PERCETTORI WHERE CODAZI = ?"), {code});
    database.execute(QStringLiteral("DELETE FROM ANAGSOSTITUTI WHERE CODAZI = ? AND CFS = ?"),
                     {code, fiscal});
    payeecount::refreshWalked(database, presenting);
    transaction.commit();
}

} // namespace registries
