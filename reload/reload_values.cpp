#include "reload_values.h"

#include "declaration_list.h"
#include "vb.h"

#include <cmath>

namespace reload {

QList<StagedSlot> stagedSlots(db::Database &database, const QString &cfd, const QString &type)
{
    QList<StagedSlot> rows;
    db::Recordset rs = database.openQuery(
        QStringLiteral("SELECT CAMPO, CFP, SEQ FROM SUPPMAGNETICO WHERE CFD = ? AND "
                       "upper(substr(CAMPO, 1, 1)) = ? ORDER BY SERVIZIO"),
        {cfd, type});
    for (; !rs.eof(); rs.moveNext())
        rows.append({rs.text(QStringLiteral("CAMPO")), rs.text(QStringLiteral("CFP")),
                     rs.text(QStringLiteral("SEQ"))});
    rs.close();
    return rows;
}

void progress(LoadContext &context, const QString &title)
{
    if (context.progress)
        context.progress(title + lineDescription(context.listLine) + QStringLiteral(" -"));
}

double fileAmount(const QString &code, const QString &value)
{
    const QString text = vb::Trim(value);
    if (!vb::IsNumeric(text))
        throw vb::VbError(13, QStringLiteral("Tipo non corrispondente: campo ") + code +
                                  QStringLiteral(" valore '") + text + QStringLiteral("'"));
    return std::round(vb::CDbl(text) * 100.0) / 100.0;
}

void refuseCode(const QString &code, const QString &value)
{
    throw vb::VbError(9, QStringLiteral("Indice non compreso nell'intervallo: campo ") + code +
                             QStringLiteral(" valore '") + vb::Trim(value) + QStringLiteral("'"));
}

} // namespace reload
