#pragma once

#include "page_layout.h"

#include <QVariant>
#include <functional>

namespace layout {

// Reads a field of the row being printed by name; Null is an invalid QVariant.
using FieldReader = std::function<QVariant(const QString &field)>;

// A field as text: Null reads as the empty text.
QString fieldText(const FieldReader &read, const char *field);

// The texts an item prints, each with its column; empty when it prints nothing.
struct Placed
{
    double col;
    QString text;
};
// Amounts follow the truncation choice; an amount without a value, or one that is no number,
// raises the run-time's error (94, 13), as reading it did.
QList<Placed> render(const Item &item, const FieldReader &read, bool signature = false,
                     int truncated = 0);

// The text of a rounded box: the amount rounded half up to whole units, with two decimals when
// truncated is 1, right-aligned in width characters; empty when it is 0.
QString roundedBox(double amount, int width, int truncated);

// An amount field as a number: the run-time's error 94 when it has no value, 13 when it is no
// number.
double fieldAmount(const FieldReader &read, const char *field);

// Places every item of the table through STAMPATESTO (amounts so that they end at their box's
// edge), each in Courier New of its size and weight. signature answers the declarant's signature
// test for the items that ask it.
void printItems(std::span<const Item> items, const FieldReader &read, bool signature = false,
                int truncated = 0);
// The same with every item moved to a row of its own: row(item) gives it.
void printItems(std::span<const Item> items, const FieldReader &read,
                const std::function<double(const Item &)> &row, int truncated);

} // namespace layout
