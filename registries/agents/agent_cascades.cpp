#include "agents/agent_cascades.h"

#include "vb.h"

namespace registries {

namespace {

// The tables whose rows belong to an agent by company code and fiscal code, in the order the
// cascades visit them.
constexpr const char *agentTables[] = {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3",
                                       "QUADROLDIP4", "QUADROLAUT",  "QUADROST"};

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
    for (const char *table : agentTables)
        database.execute(QStringLiteral("UPDATE %1 SET CFS = ? WHERE CODAZI = ? AND CFD = ? AND "
                                        "CFS = ?")
                             .arg(QLatin1String(table)),
                         {newCode, code, declarant, oldCode});
    database.execute(
        QStringLiteral("UPDATE ANAGSOSTITUTI SET CFS = ? WHERE CODAZI = ? AND CFS = ?"),
        {newCode, code, oldCode});
    transaction.commit();
}

void deleteAgent(db::Database &database, const QString &companyCode, const QString &fiscalCode)
{
    const QString code = companyKey(companyCode);
    const QString fiscal = fiscalKey(fiscalCode);
    db::Transaction transaction(database);
    for (const char *table : agentTables)
        database.execute(
            QStringLiteral("DELETE FROM %1 WHERE CODAZI = ? AND CFS = ?").arg(QLatin1String(table)),
            {code, fiscal});
    database.execute(QStringLiteral("DELETE FROM PERCETTORI WHERE CODAZI = ?"), {code});
    database.execute(QStringLiteral("DELETE FROM ANAGSOSTITUTI WHERE CODAZI = ? AND CFS = ?"),
                     {code, fiscal});
    transaction.commit();
}

} // namespace registries
