#pragma once

// The parts of a declaration that steps replace or delete whole, each with its tables as the
// owner's one list of a declaration's tables (declaration_rows.h) gives them: a part is the table
// that names its rows and the tables whose rows are named through it.

#include <QStringList>

namespace declparts {

enum class Part {
    Employee,       // the employee certifications, in their four tables
    SelfEmployment, // the self-employment certifications
    SectionSt,      // the lines of section ST
};

// The names of the part's tables, in the order of the list.
QStringList tables(Part part);

} // namespace declparts
