#pragma once

// Record B: the positional cover-page record of one declaration, built from the current row of
// RSFRONTESPIZIO and the window's send type and module boxes, and staged as the declaration's
// first row.

#include <QString>
#include <vector>

// What record B reads of the window: the send type (1 to 4, 0 when none is chosen) and the module
// boxes of employee certifications, self-employment certifications, section ST and section SX.
struct RecordBChoices
{
    int sendType = 0;
    bool employee = false;     // E
    bool selfEmployed = false; // A
    bool sectionSt = false;    // S
    bool sectionSx = false;    // X
};

extern QString RECORDB;

// Places a value at a 1-based position: kind "0" as text (left-justified, blank-filled), "1" as
// a number (right-justified, zero-filled; zeros when it does not begin with a number). The
// caller's value receives the placed text before upper-casing.
void POSIZIONACAMPO(const QString &kind, double position, double length, QString &value);

// Builds record B from RSFRONTESPIZIO and stages it. Errors other than a missing value are
// reported with the caption as title and end the program.
void FRONTESPIZIO(const RecordBChoices &choices, const QString &caption);

// The build alone, without staging and without the error report (it throws what it meets).
void buildRecordB(const RecordBChoices &choices);

// A number of payees that record B, as built last, announces: of the employee family (records G)
// or of the self-employment family (records H), one for each family whose box is ticked under the
// send type.
struct AnnouncedPayees
{
    bool employee;
    qint64 count;
};
std::vector<AnnouncedPayees> announcedPayees(const RecordBChoices &choices);
