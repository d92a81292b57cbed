#pragma once

// The boxes of the cover page, one row per field of FRONTESPIZIO, and the conversions between
// what a box shows and what the table stores.

#include <QString>
#include <QVariant>
#include <span>

namespace cover {

enum class Kind {
    T, // text, stored as typed
    N, // number, stored zero-filled to the box's width
    D, // date GG/MM/AAAA, stored AAAAMMGG
    M, // month MM/AAAA, stored AAAAMM
    F, // check box, "1" or "0"
    E, // the exceptional-events box: text, but cleared to "0"
    I  // the commitment box: empty unless it reads as a number other than zero
};

struct FieldDef
{
    int number; // FR_<number>, Text1(number) or Check1(number)
    int page;   // 1 to 4
    const char *group;
    const char *caption; // UTF-8
    int width;           // the box's MaxLength
    Kind kind;
};

// Fields FR_2 to FR_105 in field order.
std::span<const FieldDef> coverFields();
// The row of a field, nullptr for a number without a box.
const FieldDef *coverField(int number);

QString fieldName(int number); // "FR_<number>"
bool rightAligned(int number);

// What an emptied box shows.
QString clearedText(Kind kind);
// What a box shows for a stored value (Null reads as the empty text).
QString shownText(const FieldDef &field, const QVariant &stored);
// The stored form of a box's text (not for check boxes).
QString storedText(const FieldDef &field, const QString &boxText);

} // namespace cover
