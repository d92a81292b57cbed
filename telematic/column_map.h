#pragma once

// The column maps of records E, F, G and H: one row per field code, naming the source field, how
// its value text is made, the writer that decides whether and how it is written, and the condition
// beyond the writer's own test. One walker turns a map into field slots of the record being built.

#include "value_writers.h"

#include <QString>
#include <span>
#include <vector>

namespace db {
class Recordset;
}

// How the value text is made from the source field.
enum class Form : unsigned char {
    Amount,     // CALCIMPORTI of the number, `width` characters; the writer gets VALORECAMPO
    Rounded,    // as Amount, the number first rounded to whole units
    Leading,    // the number the text begins with, as plain digits ("0005" gives "5")
    Count,      // the field's number as plain digits
    Date,       // stored yyyymmdd written ddmmyyyy
    DayMonth,   // the two halves of a 4-character text swapped
    MonthYear,  // stored yyyymm written mmyyyy
    Text,       // the trimmed field, cut to `width` characters when width is given
    LastDigit,  // the last character of "0" followed by the trimmed field
    One,        // the text "1"
    TwoDigits,  // the last two characters of "00" followed by the trimmed field
    AsStored,   // the field as text, unchanged
    Months,     // a 12-character month string with every position inverted
    JoinedName, // the field and `condField`, trimmed, joined by one blank
};

// When a row is written, beyond its writer's own test.
enum class When : unsigned char {
    Always,
    First,           // the payee's first certification (row 1)
    FirstTicked,     // the payee's first certification and `condField` trimmed is "1"
    NotHeir,         // the heir flag of the certification is off
    Ticked,          // `condField` trimmed is "1"
    NotTicked,       // `condField` trimmed is not "1"
    NotZeroText,     // the field trimmed is not "0"
    NotDoubleZero,   // the field trimmed is not "00"
    CollabTicked,    // the collaboration amounts add up to a value and `condField` is "1"
    CollabNotTicked, // the collaboration amounts add up to a value and `condField` is not "1"
    Domestic,        // the payee has no foreign state code
    CfpNumeric,      // the payee's code is a partita IVA
    CfpNotNumeric,   // the payee's code is a personal fiscal code
};

struct Column
{
    const char *column; // column part of the field code: "001", "A07", "1"
    const char *field;  // source field, nullptr for Form::One
    Form form;
    int width; // amounts: CALCIMPORTI width; texts: characters kept (0 for all)
    ValueWriter writer;
    When when = When::Always;
    const char *condField = nullptr;
};

// What the conditions of a map read besides the source row.
struct MapContext
{
    db::Recordset *rs = nullptr;
    double row = 0;
    bool first = false;
    bool heir = false;
    bool collabSum = false;
    bool domestic = true;
    bool cfpNumeric = false;
};

// A field of the recordset a walk reads: by its place when the walk has found it (fieldPlaces), by
// name otherwise, which also raises what a field the recordset lacks raises.
struct FieldRef
{
    db::Recordset &rs;
    const char *name;
    int index = -1;

    QVariant value() const;
    QString text() const;
    double number() const;
    // vb::Trim of text(), and whether that is `ascii`: a field stored as text is read from its
    // stored bytes, without a text of the whole field.
    QString trimmed() const;
    bool trimmedIs(const char *ascii) const;
};

// The places in `rs` of the fields `names` (-1 for a null name or a field it lacks), found again
// only when the recordset's fields are not those they were last found in. The list of names is
// known by where it lies: it must stay there.
const std::vector<int> &fieldPlaces(std::span<const char *const> names, const db::Recordset &rs);

// Writes the rows of `map` in order. A source without value (error 94) leaves its row out; any
// other error goes to the caller's trap.
void writeColumns(std::span<const Column> map, MapContext &context);
void writeColumn(const Column &column, MapContext &context);

// The value text of a field in one form, as the map rows make it (public for the builders that
// read a field outside a map).
QString formValue(db::Recordset &rs, const char *field, Form form, int width,
                  const char *otherField = nullptr);

// vb::Val of a text, read without a text of its digits when they are at most 15 and have no point
// (such a number is the double of its digits exactly).
double leadingVal(const QString &text);

// Plain digits of a number, with the decimal comma when it has decimals.
QString plainNumber(double value);

// The trimmed field is "1".
bool ticked(db::Recordset &rs, const char *field);

// The error trap of one builder: a missing value that reaches it is passed over; any other error
// is shown with its number, its text and `step` under the window's caption, and the program ends
// at once without writing a file.
void runTrapped(const QString &step, void (*body)());
