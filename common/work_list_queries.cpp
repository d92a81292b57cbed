#include "work_list_queries.h"

#include "db/prepared.h"
#include "db/recordset.h"
#include "vb.h"

#include <QHash>
#include <QStringList>

namespace worklistsql {

QList<Owner> owners(db::Database &database, const QString &codazi, const QString &cfd)
{
    QList<Owner> list{{codazi, cfd}};
    db::Recordset agents = database.openQuery(AGENTS, {codazi});
    for (; !agents.eof(); agents.moveNext())
        list.append({agents.text(QStringLiteral("CODAZI")), agents.text(QStringLiteral("CFS"))});
    agents.close();
    return list;
}

namespace {

QString fit(const QString &text, int width)
{
    return text.leftJustified(width, u' ', true);
}

} // namespace

QString declarationHead(const QString &codazi, const QString &cfd, const QString &kind)
{
    return codazi + u' ' + fit(vb::Trim(cfd), 16) + u' ' + kind;
}

QString leftOutLine(const QString &codazi, const QString &cfd, const QString &kind,
                    const QString &item, const QString &reason)
{
    return declarationHead(codazi, cfd, kind) + u' ' + fit(vb::Trim(item), 16) + u' ' + reason;
}

QString codeKey(const QString &code)
{
    return db::foldedNoCase(vb::Trim(code));
}

void walkPayees(db::Prepared &payees, db::Prepared &heirs, const QString &codazi,
                const std::function<void(const QString &cfp)> &meet)
{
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

bool presentedElsewhere(const QString &line)
{
    return line.contains(PRESENTED_ELSEWHERE + QStringLiteral(" (ditta "));
}

void walkUnreached(db::Database &database, const QString &sql, const QString &codazi,
                   const QString &cfd,
                   const std::function<void(const QString &item, const QString &reason)> &meet)
{
    db::Recordset rows = database.openQuery(sql, {codazi, cfd});
    for (; !rows.eof(); rows.moveNext()) {
        const QString cfs = rows.text(QStringLiteral("CFS")).trimmed();
        const QVariant movedTo = rows.value(QStringLiteral("MOVEDTO"));
        if (!movedTo.isNull()) {
            meet(rows.text(QStringLiteral("ITEM")),
                 QStringLiteral("sostituto ") + cfs + PRESENTED_ELSEWHERE +
                     QStringLiteral(" (ditta ") + movedTo.toString().trimmed() + QLatin1Char(')'));
            continue;
        }
        const QString rowCodazi = rows.text(QStringLiteral("CODAZI"));
        const QString owner = rowCodazi == codazi
                                  ? QStringLiteral("dal dichiarante")
                                  : QStringLiteral("da quello del sostituto ") + rowCodazi;
        meet(rows.text(QStringLiteral("ITEM")), QStringLiteral("codice fiscale sostituto ") + cfs +
                                                    QStringLiteral(" diverso ") + owner);
    }
    rows.close();
}

} // namespace worklistsql
