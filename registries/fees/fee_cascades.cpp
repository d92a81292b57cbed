#include "fees/fee_cascades.h"

#include "payee_counts.h"

namespace registries {

namespace {

bool payeeExists(db::Database &database, const QString &code)
{
    return database
               .scalar(QStringLiteral("SELECT COUNT(*) FROM PERCPARCELLE WHERE CFP = ?"),
                       {fiscalKey(code)})
               .toInt() > 0;
}

} // namespace

bool changeFeePayeeCode(db::Database &database, const QString &oldCode, const QString &newCode)
{
    db::Transaction transaction(database);
    if (!payeeExists(database, oldCode))
        return false;
    const auto family = payeecount::Family::SelfEmployment;
    const QList<payeecount::Declaration> before =
        payeecount::holding(database, family, {oldCode, newCode});
    database.execute(QStringLiteral("UPDATE QUADROLAUT SET CFP = ? WHERE CFP = ?"),
                     {newCode, oldCode});
    database.execute(QStringLiteral("UPDATE PERCPARCELLE SET CFP = ? WHERE CFP = ?"),
                     {newCode, fiscalKey(oldCode)});
    // The writer lists a declaration's certifications by payee code, and a payee met twice in a
    // row, across two owners, is one module: the new code can change which payees meet. A
    // certification under the new code that no payee had is now written as well.
    // Either code is held by the same declarations before and after.
    payeecount::recount(database, family, before);
    transaction.commit();
    return true;
}

bool deleteFeePayee(db::Database &database, const QString &code)
{
    db::Transaction transaction(database);
    if (!payeeExists(database, code))
        return false;
    const auto declarations =
        payeecount::holding(database, payeecount::Family::SelfEmployment, {code});
    database.execute(QStringLiteral("DELETE FROM QUADROLAUT WHERE CFP = ?"), {code});
    database.execute(QStringLiteral("DELETE FROM PERCPARCELLE WHERE CFP = ?"), {fiscalKey(code)});
    // Record B of each of them announces the self-employed payees its records H carry.
    for (const payeecount::Declaration &d : declarations)
        payeecount::recount(database, payeecount::Family::SelfEmployment, d.codazi, d.cfd);
    transaction.commit();
    return true;
}

} // namespace registries
