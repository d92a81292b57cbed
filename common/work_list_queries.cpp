/*
 * Works out whose certifications a run takes and in what order, and words what it leaves out. The
 * declarant comes first, then its agents from one of two orderings of the same registry query; for
 * an owner, walkPayees then gives each payee followed by its heirs. Modules and agentField turn
 * that walk into module breaks and agent fields, so they depend on being called in walk order.
 * Codes are matched through codeKey, which trims and folds case.
 */
#include "work_list_queries.h"

#include "db/prepared.h"
#include "db/recordset.h"
#include "declaration_rows.h"
#include "left_out.h"
#include "vb.h"

#include <QHash>
#include <QStringList>

namespace worklistsql {

namespace {

QList<Owner> ownersBy(db::Database &database, const QString &codazi, const QString &cfd,
                      const QString &agentsSql, const QVariantList &params)
{
    // The declarant is put in before the query runs, so the list has one entry even when no agent
    // is found.
    QList<Owner> list{{codazi, cfd}};
    db::Recordset agents = database.openQuery(agentsSql, params);
    for (; !agents.eof(); agents.moveNext())
        list.append({agents.text(QStringLiteral("CODAZI")), agents.text(QStringLiteral("CFS"))});
    agents.close();
    return list;
}

} // namespace

QList<Owner> owners(db::Database &database, const QString &codazi, const QString &cfd)
{
    return ownersBy(database, codazi, cfd, AGENTS_AS_WRITTEN, {codazi, cfd});
}

QList<Owner> printedOwners(db::Database &database, const QString &codazi, const QString &cfd)
{
    return ownersBy(database, codazi, cfd, AGENTS, {codazi});
}

namespace {

QString fit(const QString &text, int width)
{
    // The final true also cuts: a text longer than the width loses its tail, so the columns after
    // it stay aligned.
    return text.leftJustified(width, u' ', true);
}

} // namespace

QString declarationHead(const QString &codazi, const QString &cfd, const QString &kind)
{
    return codazi + u' ' + fit(vb::Trim(cfd), 16) + u' ' + kind;
}

QString leftOutLine(const QString &codazi, const QString &cfd, const QString &kind,
                    const QString &item, const QString &reason, const QString &rowCodazi)
{
    return declarationHead(codazi, cfd, kind) + u' ' + fit(vb::Trim(item), 16) + u' ' +
           (rowCodazi.isEmpty() || rowCodazi == codazi ? QString()
                                                       : leftout::companyLead(rowCodazi)) +
           reason;
}

QString codeKey(const QString &code)
{
    return db::foldedNoCase(vb::Trim(code));
}

bool sameAgent(const QString &cfs, const QString &other)
{
    return codeKey(cfs) == codeKey(other);
}

bool Modules::opens(const QString &cfp, const QString &cfs)
{
    const QString p = db::foldedNoCase(cfp), a = codeKey(cfs);
    // The count guards the first call: payee and agent start empty, so without it a first row with
    // empty codes would open no module.
    if (modules > 0 && p == payee && a == agent)
        return false;
    payee = p;
    agent = a;
    ++modules;
    return true;
}

QString agentField(const QString &cfs, const QString &cfd, const QString &lastWritten)
{
    // With lastWritten "ABC", a row of "abc " gives an empty field.
    if (sameAgent(cfs, cfd) || (!lastWritten.isEmpty() && sameAgent(cfs, lastWritten)))
        return {};
    return fit(vb::Trim(cfs), 16);
}

void walkPayees(db::Prepared &payees, db::Prepared &heirs, const QString &codazi,
                const std::function<void(const QString &cfp)> &meet)
{
    // The heirs are all read before the payees, grouped by their deceased payee's key; the query's
    // CFP order is kept within each group.
    QHash<QString, QStringList> heirsOf;
    heirs.bind(1, codazi);
    while (heirs.next()) {
        const QVariant deceased = heirs.value(1);
        if (!deceased.isNull())
            heirsOf[codeKey(deceased.toString())] << db::textOf(heirs.value(0));
    }
    payees.bind(1, codazi);
    while (payees.next()) {
        const QString payee = db::textOf(payees.value(0));
        meet(payee);
        for (const QString &heir : heirsOf.value(codeKey(payee)))
            meet(heir);
    }
}

QString unwalkedPayeeReason(db::Database &database, const QString &codazi, const QString &cfp)
{
    db::Recordset payee = database.openQuery(
        QStringLiteral("SELECT PERC_11, PERC_13 FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?"),
        {codazi, cfp});
    QString reason;
    // The order matters: PERC_11 and PERC_13 can only be read once a row is known to exist.
    if (payee.eof())
        reason = QString::fromLatin1(leftout::NO_PAYEE);
    else if (vb::Trim(payee.text(QStringLiteral("PERC_11"))).isEmpty())
        reason = QString::fromLatin1(leftout::NO_TYPE);
    else
        reason = leftout::orphanHeirReason(payee.text(QStringLiteral("PERC_13")));
    payee.close();
    return reason;
}

void walkUnreached(db::Database &database, const char *table, const QString &codazi,
                   const QString &cfd, const UnreachedRow &meet)
{
    declrows::walkNamed(
        database, declrows::table(table), codazi, cfd,
        [&meet](const declrows::NamedRow &row) { meet(row.codazi, row.item, row.reason); });
}

} // namespace worklistsql
