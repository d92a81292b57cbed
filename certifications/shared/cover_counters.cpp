/*
 * Turns loosely typed input into doubles: a value that already is a number is converted directly,
 * while text is trimmed and tested with IsNumeric first and gives 0 when it fails.
 */
#include "cover_counters.h"

#include "masks.h"
#include "vb.h"

namespace certif {

double amountValue(const QString &text)
{
    const QVariant v = VALORENUMERICO(text);
    if (v.typeId() != QMetaType::QString)
        return v.toDouble();
    const QString s = vb::Trim(v.toString());
    if (!vb::IsNumeric(s))
        return 0;
    // Text that passes IsNumeric but still makes CDbl throw counts as 0 too.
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

} // namespace certif
