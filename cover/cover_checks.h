#pragma once

// The checks a cover page passes before it is stored, as tables walked in order by the window.

#include <span>

namespace cover {

enum class Test {
    Empty,           // trimmed text is ""
    CapMissing,      // the number the text begins with is 0
    DateMissing,     // "00/00/0000"
    DateWrong,       // not "00/00/0000" and no calendar date (or year 0000), box enabled
    MonthWrong,      // not "00/0000" and no month of a year (or year 0000), box enabled
    EmptyIfDomicile, // Empty, only when the fiscal domicile's municipality is filled in
    CapIfDomicile,   // CapMissing, likewise
    ProvinceUnknown  // filled in, box enabled, and not in the provinces' table
};

struct FieldCheck
{
    int box;
    int page;
    Test test;
    const char *message;
};

// Required data of a natural person, of any other subject, the months of a change (other
// subjects only), the optional dates and the provinces.
std::span<const FieldCheck> naturalPersonChecks();
std::span<const FieldCheck> otherSubjectChecks();
std::span<const FieldCheck> monthChecks();
std::span<const FieldCheck> dateChecks();
std::span<const FieldCheck> provinceChecks();

// The boxes that take a codice fiscale or a partita IVA, in the order they are checked.
struct FiscalCodeCheck
{
    int box;
    int page;
    const char *label;
};
std::span<const FiscalCodeCheck> fiscalCodeChecks();

// The tab sequence of the pages and of the page bar, by object name.
std::span<const char *const> tabOrder();

} // namespace cover
