#include "cover_counters.h"

#include "masks.h"
#include "vb.h"

#include <algorithm>

namespace certif {

double amountValue(const QString &text)
{
    const QVariant v = VALORENUMERICO(text);
    if (v.typeId() != QMetaType::QString)
        return v.toDouble();
    const QString s = vb::Trim(v.toString());
    if (!vb::IsNumeric(s))
        return 0;
    try {
        return vb::CDbl(s);
    } catch (...) {
        return 0;
    }
}

double counterValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.typeId() != QMetaType::QString)
        return value.toDouble();
    const QString s = vb::Trim(value.toString());
    return vb::IsNumeric(s) ? vb::CDbl(s) : 0;
}

void changeCounters(db::Database &database, const QString &codazi, const QString &cfd,
                    const std::array<const char *, 3> &fields, int step)
{
    db::Recordset cover = database.openTable(QStringLiteral("FRONTESPIZIO"));
    cover.setIndex(QStringLiteral("CHIAVE"));
    cover.seek({codazi, cfd});
    if (cover.noMatch()) {
        cover.close();
        return;
    }
    // A count of payees cannot go below zero, even when the counter is out of step.
    const qlonglong count = std::max<qlonglong>(
        0, qlonglong(counterValue(cover.value(QString::fromLatin1(fields[0])))) + step);
    db::PendingEditGuard guard(cover);
    cover.edit();
    for (const char *f : fields)
        cover.setValue(QString::fromLatin1(f), count);
    cover.update();
    cover.close();
}

} // namespace certif
