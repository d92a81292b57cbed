#pragma once

// The record layouts of the payroll program's export files: for every file its name, record
// length, target table and, one row per field, where the field lies in the record and how its
// characters become the stored value. The full import and the selective import read every file
// through these tables; the test builders write records from them.

#include <QString>
#include <span>

namespace payroll {

enum class Rule : unsigned char {
    Text,       // the characters without leading and trailing blanks
    AsRead,     // the characters exactly as they stand
    Code,       // zero-filled: the last `length` characters of zeros and the trimmed characters
    Date,       // zero-filled as a code, year, month and day: a day of the calendar, or all zeros
    FiscalCode, // trimmed and blank-padded to 16 characters, the one form keys are stored in
    Amount,     // a number written with the decimal comma
    Count,      // the number when the text looks like one, otherwise 0
    Zero,       // the number 0, whatever the record holds
    Constant,   // the text `constant`, whatever the record holds
};

struct ExportField
{
    const char *name; // column of the target table
    int from;         // first character, from 1; 0 for a value that is not read
    int length;
    Rule rule;
    const char *constant = nullptr;
    bool key = false; // written only when the row is added
};

struct ExportLayout
{
    const char *fileName;
    int recordLength;
    const char *table;
    std::span<const ExportField> fields;

    // Index of the named field in `fields`, -1 when the layout has none.
    int indexOf(const char *name) const;
};

extern const ExportLayout FRONTE;   // cover pages
extern const ExportLayout SOSTITUT; // withholding agents
extern const ExportLayout ANAGPERC; // employee payees
extern const ExportLayout ANAGPARC; // self-employed payees
extern const ExportLayout PARCELLE; // self-employment certifications
extern const ExportLayout QUADST;   // section ST lines
extern const ExportLayout QUADIP1;  // employee certifications, part 1 with the key
extern const ExportLayout QUADIP2;
extern const ExportLayout QUADIP3;
extern const ExportLayout QUADIP4;

// The export file of section SX: part of the set and deleted with it, never read.
inline constexpr const char *QUADSX_FILE = "QUADSX.T07";

// A code of the tax assistance part taken from the record only when the amounts before it pass
// their test: a positive sum for the region codes, any sum but zero for the municipality codes.
struct ConditionalCode
{
    const char *code;
    const char *amounts[3]; // nullptr where the group has fewer
    bool positive;
};
extern const std::span<const ConditionalCode> CONDITIONAL_CODES;

// A month of the tax assistance that becomes "00" when the amounts it refers to add up to 0.
struct MonthReset
{
    const char *month;
    std::span<const char *const> amounts;
};
extern const std::span<const MonthReset> MONTH_RESETS;

// Fields of the employee certification that hold someone else's fiscal code: a value shorter
// than a partita IVA (11 characters) is no code and is emptied. One list per part, 1 to 4.
extern const std::span<const char *const> SHORT_CODE_FIELDS[4];

} // namespace payroll
