#include "fees/fee_cascades.h"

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
    database.execute(QStringLiteral("DELETE FROM QUADROLAUT WHERE CFP = ?"), {code});
    database.execute(QStringLiteral("DELETE FROM PERCPARCELLE WHERE CFP = ?"), {fiscalKey(code)});
    transaction.commit();
    return true;
}

} // namespace registries
