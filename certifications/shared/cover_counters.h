#pragma once

// The numbers the certification programs read and write: an amount box's value, and a stored
// number that may be empty or text.

#include <QString>
#include <QVariant>

namespace certif {

// An amount box's text as the number the table keeps: what is no number stores 0.
double amountValue(const QString &text);

// A stored counter read as a number; empty or not a number counts as 0.
double counterValue(const QVariant &value);

} // namespace certif
