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
QList<Placed> render(const Item &item, const FieldReader &read, bool signature = false);

// Places every item of the table through STAMPATESTO, each in Courier New of its size and weight.
// signature answers the declarant's signature test for the items that ask it.
void printItems(std::span<const Item> items, const FieldReader &read, bool signature = false);

} // namespace layout
