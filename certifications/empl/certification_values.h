#pragma once

// The conversions between a stored field and the text of its entry box, without a window.

#include "certification_fields.h"

#include <QVariant>
#include <array>

namespace empl {

// What a box shows for a stored value under its loading rule (not for month blocks).
QString loadedText(LoadRule rule, const QVariant &stored);
// The day and month boxes of a day-month pair stored month first.
QString loadedDay(const QVariant &stored);
QString loadedMonth(const QVariant &stored);
bool loadedTick(const QVariant &stored);

// What an empty certification shows in a box of the kind.
QString emptyText(Kind kind);

// The thirteen boxes of a month block as loaded: the all-months box and January to December.
struct MonthBlockTicks
{
    bool all = false;
    std::array<bool, 12> months{};
};
// empty: the block's amounts add up to 0, so nothing of it is shown.
MonthBlockTicks loadedMonthBlock(bool empty, const QVariant &allMonths, const QVariant &months);

// The amount display pattern and the percentage one.
QString amountText(double value);
QString percentageText(double value);

} // namespace empl
