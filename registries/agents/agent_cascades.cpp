#include "agents/agent_cascades.h"

#include "vb.h"

namespace registries {

namespace {

// The tables whose rows belong to an agent by company code and fiscal code, in the order the
// cascades visit them.
constexpr const char *agentTables[] = {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3",
                                       "QUADROLDIP4", "QUADROLAUT",  "QUADROST"};

} // namespace

QString agentCodeKey(const QString &code)
{
    return vb::Right(QStringLiteral("000") + vb::Trim(code), 3);
}

QString agentFiscalKey(const QString &fiscalCode)
{
    return vb::Trim(fiscalCode).leftJustified(16, QLatin1Char(' '));
}

void changeAgentFiscalCode(db::Database &database, const QString &companyCode,
                           const QString &oldFiscalCode, const QString &declarantFiscalCode,
                           const QString &newFiscalCode)
{
    const QString code = agentCodeKey(companyCode);
    const QString oldCode = agentFiscalKey(oldFiscalCode);
    const QString newCode = agentFiscalKey(newFiscalCode);
    const QString declarant = agentFiscalKey(declarantFiscalCode);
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
    const QString code = agentCodeKey(companyCode);
    const QString fiscal = agentFiscalKey(fiscalCode);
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
