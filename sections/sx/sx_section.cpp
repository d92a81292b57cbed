/*
 * Turns row numbers and box texts into the keys, list lines and totals of the section. The totals
 * add whole cents read from text, so a text that is no number adds nothing. Column totals skip row
 * "001", while the section total includes it.
 */
#include "sx_section.h"

#include "masks.h"
#include "vb.h"

#include <cmath>

namespace sx {

QString seqText(int row)
{
    return vb::Right(QStringLiteral("000") + QString::number(row), 3);
}

QString fieldName(int n)
{
    return QStringLiteral("SX_") + QString::number(n);
}

QString regionalListLine(int index)
{
    const QString text = vb::Trim(QString::fromLatin1(REGIONAL_LINES[std::size_t(index)]));
    // The text is cut as well as padded, so SEQ always starts after 40 characters. Index 0 gives
    // SEQ "002", because row "001" has no regional line.
    return text.leftJustified(40, u' ', true) + seqText(index + 2);
}

double amount(const QString &text)
{
    const QVariant checked = VALORENUMERICO(vb::Trim(text));
    if (checked.typeId() != QMetaType::QString)
        return 0;
    const QString value = checked.toString();
    // Characters the mask lets through can still make no number ("1,2,3"): that counts as 0.
    return vb::IsNumeric(value) ? vb::CDbl(value) : 0;
}

qint64 cents(const QString &text)
{
    // Rounding is needed because 1.15 * 100.0 falls just below 115 in a double, and truncation
    // would lose a cent.
    return std::llround(amount(text) * 100.0);
}

QString formatCents(qint64 value, const QString &pattern)
{
    return vb::Format(double(value) / 100.0, pattern);
}

std::array<qint64, 6> columnTotals(const Values &values)
{
    std::array<qint64, 6> totals{};
    for (int row = 2; row <= ROWS; ++row) {
        for (int k = 1; k <= 6; ++k)
            totals[std::size_t(k - 1)] += cents(values[std::size_t(row)][std::size_t(k + 1)]);
    }
    return totals;
}

qint64 sectionTotal(const Values &values)
{
    qint64 total = 0;
    for (int row = 2; row <= ROWS; ++row) {
        for (int c = 2; c <= 7; ++c)
            total += cents(values[std::size_t(row)][std::size_t(c)]);
    }
    for (int n = 1; n <= FIELDS; ++n) {
        const QString &cell = values[1][std::size_t(n)];
        if (isCheckField(n))
            total += cell == u"1" ? 100 : 0;
        else
            total += cents(cell);
    }
    return total;
}

} // namespace sx
