#include "payees/payee_cascades.h"

#include "declaration_parts.h"
#include "payee_counts.h"
#include "vb.h"
#include "work_list_queries.h"

namespace registries {

namespace {

const QString heirType = QStringLiteral("E");
const QString deceasedType = QStringLiteral("X");

} // namespace

QStringList payeeHeirs(db::Database &database, const QString &codazi, const QString &cfp)
{
    db::Recordset rs = database.openQuery(
        QStringLiteral("SELECT CFP FROM PERCETTORI WHERE PERC_11 = ? AND CODAZI = ? AND ") +
            worklistsql::NAMES_DECEASED + QStringLiteral(" ORDER BY CODAZI, CFP"),
        {heirType, companyKey(codazi), fiscalKey(cfp)});
    QStringList heirs;
    while (!rs.eof()) {
        heirs << rs.text(QStringLiteral("CFP"));
        rs.moveNext();
    }
    rs.close();
    return heirs;
}

QStringList heirsDeletedWith(db::Database &database, const QString &codazi, const QString &cfp)
{
    const QVariant type = database.scalar(
        QStringLiteral("SELECT PERC_11 FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?"),
        {companyKey(codazi), fiscalKey(cfp)});
    if (vb::UCase(vb::Trim(type.toString())) != deceasedType)
        return {};
    return payeeHeirs(database, codazi, cfp);
}

bool changePayeeCode(db::Database &database, const PayeeCompany &company, const QString &oldCfp,
                     const QString &newCfp)
{
    const QString codazi = companyKey(company.codazi);
    const QString cfd = fiscalKey(company.cfd);
    const QString cfs = fiscalKey(company.cfs);
    const QString from = fiscalKey(oldCfp);
    const QString to = fiscalKey(newCfp);

    db::Transaction transaction(database);
    // What the writer gives the declarations that hold the payee's certifications, or its heirs',
    // under either code: the new code gives the payee and its heirs another place in the list.
    const QList<payeecount::Declaration> before =
        payeecount::holding(database, payeecount::Family::Employee, {from, to}, codazi);
    for (const QString &table : declparts::tables(declparts::Part::Employee))
        database.execute(QStringLiteral("UPDATE %1 SET CFP = ? WHERE CODAZI = ? AND CFD = ? AND "
                                        "CFS = ? AND CFP = ?")
                             .arg(table),
                         {to, codazi, cfd, cfs, from});
    const QStringList heirs = payeeHeirs(database, codazi, from);
    database.execute(QStringLiteral("UPDATE PERCETTORI SET PERC_13 = ? WHERE PERC_11 = ? AND "
                                    "CODAZI = ? AND ") +
                         worklistsql::NAMES_DECEASED,
                     {to, heirType, codazi, from});
    for (const QString &heir : heirs)
        database.execute(QStringLiteral("UPDATE QUADROLDIP1 SET LDIP1_37 = ? WHERE CODAZI = ? "
                                        "AND CFD = ? AND CFS = ? AND CFP = ?"),
                         {to, codazi, cfd, cfs, heir});
    // The payee's own row last: without it the change is not made at all, rather than leaving
    // the certifications and heirs on a code that no payee has.
    if (database.execute(QStringLiteral("UPDATE PERCETTORI SET CFP = ? WHERE CODAZI = ? AND "
                                        "CFP = ?"),
                         {to, codazi, from}) == 0)
        return false;
    // Either code, and the heirs that name either, are held by the same declarations before and
    // after.
    payeecount::recount(database, payeecount::Family::Employee, before);
    transaction.commit();
    return true;
}

PayeeDeletion deletePayee(db::Database &database, const PayeeCompany &company, const QString &cfp,
                          const QString &declarantCodazi, const std::function<void()> &recounting)
{
    const QString codazi = companyKey(company.codazi);
    const QString cfd = fiscalKey(company.cfd);
    const QString cfs = fiscalKey(company.cfs);
    const QString payee = fiscalKey(cfp);

    PayeeDeletion result;
    db::Transaction transaction(database);
    const bool exists =
        database
            .scalar(QStringLiteral("SELECT COUNT(*) FROM PERCETTORI WHERE CODAZI = ? AND "
                                   "CFP = ?"),
                    {codazi, payee})
            .toInt() > 0;
    if (!exists)
        return result;
    result.found = true;

    QStringList gone{payee};
    const QStringList heirs = heirsDeletedWith(database, codazi, payee);
    result.heirs = !heirs.isEmpty();
    gone << heirs;
    for (const QString &code : gone) {
        for (const QString &table : declparts::tables(declparts::Part::Employee))
            database.execute(QStringLiteral("DELETE FROM %1 WHERE CODAZI = ? AND CFD = ? AND "
                                            "CFS = ? AND CFP = ?")
                                 .arg(table),
                             {codazi, cfd, cfs, code});
        database.execute(QStringLiteral("DELETE FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?"),
                         {codazi, code});
    }

    // The counters of the declaration as a whole, whether the payee was the declarant's or an
    // agent's: the three that hold this number are kept equal.
    if (recounting)
        recounting();
    result.counted = payeecount::recount(database, payeecount::Family::Employee,
                                         companyKey(declarantCodazi), cfd);
    transaction.commit();
    return result;
}

} // namespace registries
