#include "fees/fee_cascades.h"

#include "payee_counts.h"

#include <QList>
#include <utility>

namespace registries {

namespace {

bool payeeExists(db::Database &database, const QString &code)
{
    return database
               .scalar(QStringLiteral("SELECT COUNT(*) FROM PERCPARCELLE WHERE CFP = ?"),
                       {fiscalKey(code)})
               .toInt() > 0;
}

// The declarations that hold a certification of the payee, as the telematic writer reaches it:
// under the declarant's own company code and fiscal code, or under an agent the declaration
// presents, by the agent's company code and fiscal code.
QList<std::pair<QString, QString>> declarationsHolding(db::Database &database, const QString &code)
{
    QList<std::pair<QString, QString>> found;
    db::Recordset rs = database.openQuery(
        QStringLiteral("SELECT F.CODAZI, F.CFD FROM FRONTESPIZIO F WHERE EXISTS (SELECT 1 FROM "
                       "QUADROLAUT Q WHERE Q.CFP = ? AND Q.CFD = F.CFD AND ((Q.CODAZI = F.CODAZI "
                       "AND Q.CFS = F.CFD) OR EXISTS (SELECT 1 FROM ANAGSOSTITUTI A WHERE "
                       "A.ASOST_10 = F.CODAZI AND A.CODAZI = Q.CODAZI AND A.CFS = Q.CFS))) "
                       "ORDER BY F.CODAZI, F.CFD"),
        {code});
    for (; !rs.eof(); rs.moveNext())
        found.append({rs.text(QStringLiteral("CODAZI")), rs.text(QStringLiteral("CFD"))});
    rs.close();
    return found;
}

} // namespace

bool changeFeePayeeCode(db::Database &database, const QString &oldCode, const QString &newCode)
{
    db::Transaction transaction(database);
    if (!payeeExists(database, oldCode))
        return false;
    database.execute(QStringLiteral("UPDATE QUADROLAUT SET CFP = ? WHERE CFP = ?"),
                     {newCode, oldCode});
    database.execute(QStringLiteral("UPDATE PERCPARCELLE SET CFP = ? WHERE CFP = ?"),
                     {newCode, fiscalKey(oldCode)});
    transaction.commit();
    return true;
}

bool deleteFeePayee(db::Database &database, const QString &code)
{
    db::Transaction transaction(database);
    if (!payeeExists(database, code))
        return false;
    const auto declarations = declarationsHolding(database, code);
    database.execute(QStringLiteral("DELETE FROM QUADROLAUT WHERE CFP = ?"), {code});
    database.execute(QStringLiteral("DELETE FROM PERCPARCELLE WHERE CFP = ?"), {fiscalKey(code)});
    // Record B of each of them announces the self-employed payees its records H carry.
    for (const auto &[codazi, cfd] : declarations)
        payeecount::recount(database, payeecount::Family::SelfEmployment, codazi, cfd);
    transaction.commit();
    return true;
}

} // namespace registries
