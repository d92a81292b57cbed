#pragma once

// The numbers the certification programs write: an amount box's value, and the cover page's
// counters of payees with certifications.

#include "db/database.h"

#include <QString>
#include <QVariant>
#include <array>

namespace certif {

// An amount box's text as the number the table keeps: what is no number stores 0.
double amountValue(const QString &text);

// A stored counter read as a number; empty or not a number counts as 0.
double counterValue(const QVariant &value);

// Adds step to the counter of the declaration's cover page (CODAZI, CFD) and writes the new
// value, never below 0 and as a whole number, into the three fields that hold it. A declaration
// without a cover page changes nothing. Runs inside the caller's transaction.
void changeCounters(db::Database &database, const QString &codazi, const QString &cfd,
                    const std::array<const char *, 3> &fields, int step);

} // namespace certif
