#pragma once

#include <QString>

#include <optional>

// How the suite writes an amount into a field of fixed width, in the telematic file and on the
// printed pages alike. An amount is never cut to its field: a caller whose amount does not fit
// is told so and decides what to do (leave the declaration out, print a mark), because dropping
// leading digits would hand the tax authority a different amount.
namespace amounts {

enum class Form {
    WholeUnits,  // rounded down to a whole number: 34.99 gives "34", -0.5 gives "-1"
    TwoDecimals, // rounded to two decimals, decimal comma, no grouping: 34.5 gives "34,50"
};

// The amount in the given form, without blanks; a minus sign before a negative amount. Like the
// Format of the original platform it keeps 15 significant digits; an amount that is not a finite
// number raises the overflow error of vb::Format.
QString text(double amount, Form form);

// The amount in the given form right-justified in `width` characters, or nothing when its text
// is wider than `width`.
std::optional<QString> fitted(double amount, Form form, int width);

} // namespace amounts
