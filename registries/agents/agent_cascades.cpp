#include "agents/agent_cascades.h"

#include "payee_counts.h"
#include "section_flags.h"
#include "vb.h"

#include <QStringList>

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
    // The declaration that presents the agent, named by the agent's row while it is there: its
    // section ST flags and its payee counters count the agent's rows, which go with it.
    QStringList presentingCfd;
    const QString presenting = companyKey(
        database
            .scalar(
                QStringLiteral("SELECT ASOST_10 FROM ANAGSOSTITUTI WHERE CODAZI = ? AND CFS = ?"),
                {code, fiscal})
            .toString());
    db::Recordset covers = database.openQuery(
        QStringLiteral("SELECT CFD FROM FRONTESPIZIO WHERE CODAZI = ?"), {presenting});
    for (; !covers.eof(); covers.moveNext())
        presentingCfd << covers.text(QStringLiteral("CFD"));
    covers.close();
    for (const char *table : agentTables)
        database.execute(
            QStringLiteral("DELETE FROM %1 WHERE CODAZI = ? AND CFS = ?").arg(QLatin1String(table)),
            {code, fiscal});
    database.execute(QStringLiteral("DELETE FROM PERCETTORI WHERE CODAZI = ?"), {code});
    database.execute(QStringLiteral("DELETE FROM ANAGSOSTITUTI WHERE CODAZI = ? AND CFS = ?"),
                     {code, fiscal});
    for (const QString &cfd : presentingCfd) {
        setSectionStFlags(database, presenting, cfd);
        payeecount::recountBoth(database, presenting, cfd);
    }
    transaction.commit();
}

} // namespace registries
