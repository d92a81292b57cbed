/*
 * Holds the printed pages as constant tables: where a value goes in centimetres, which field it
 * comes from, in what form and under what condition. Small constexpr builders fill the tables.
 * Accessors hand them to the printing code, while PAGES gathers the same tables under titles for
 * the page images, so one figure moves both the print and its box. The repeated lines of the two
 * grid pages are kept once, and imageGroups copies them down the page with st::advance and
 * sx::next. roomAfter and fittedSize search the tables to find how far a text may run before the
 * next box.
 */
#include "page_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace layout {

namespace {

using R = Render;
using S = Skip;

// The base of the other builders. What n means depends on the form: the characters First pads or
// cuts to, the width of an amount's box, the number of character boxes. For AsStored and Trimmed
// it only tells widthInCharacters how wide the box is; render prints such a value at its full
// length.
constexpr Item at(double row, double col, const char *field, Render render, int n, Skip skip,
                  double size, bool bold = false)
{
    Item i{row, col, field};
    i.render = render;
    i.n = n;
    i.skip = skip;
    i.size = size;
    i.bold = bold;
    return i;
}

// The value is stored as year, month, day, but the boxes run day, month, year: with columns 14.7,
// 15.45 and 16.15, 19620408 prints 08, 04 and 1962 there. No skip test is set because render
// leaves out a zero part by itself.
constexpr Item date(double row, double day, double month, double year, const char *field,
                    double size)
{
    Item i = at(row, day, field, R::DayMonthYear, 0, S::Never, size);
    i.col2 = month;
    i.col3 = year;
    return i;
}

// The same for a value of year and month: 200703 prints 03 at the month's column and 2007 at the
// year's.
constexpr Item monthYear(double row, double month, double year, const char *field, double size)
{
    Item i = at(row, month, field, R::MonthYear, 0, S::Never, size);
    i.col2 = year;
    return i;
}

// Takes the item by value and returns the changed copy, so it can wrap what another builder
// returns. All three condition members are overwritten: wrapping an item twice keeps only the
// outer condition. Signature and Released read no field, so field and value may stay null for
// them.
constexpr Item when(Item i, When w, const char *field = nullptr, const char *value = nullptr)
{
    i.when = w;
    i.whenField = field;
    i.whenValue = value;
    return i;
}

// Page 1: the identification of the declaration, Courier New 9 bold.
constexpr Item HEADER[] = {
    at(3, 8, "DICHIARAZIONE :", R::Literal, 0, S::Never, 9, true),
    at(3, 11, "FR_3", R::First, 45, S::Never, 9, true),
    when(at(3, 15, "FR_2", R::First, 20, S::Never, 9, true), When::NotEquals, "FR_14", ""),
    at(3.5, 8, "CODICE FISCALE:", R::Literal, 0, S::Never, 9, true),
    at(3.5, 11, "CFD", R::AsStored, 16, S::Never, 9, true),
};

// Page 2, Courier New 10.
constexpr Item P2_HEAD[] = {
    at(0.9, 3.9, "CFD", R::AsStored, 16, S::Never, 10),
    at(2.1, 7.4, "FR_4", R::XWhen1, 0, S::Never, 10),
    at(2.1, 13.45, "FR_5", R::XWhen1, 0, S::Never, 10),
    at(2.1, 18.85, "FR_6", R::EventCode, 0, S::Never, 10),
    at(3.3, 3.8, "FR_3", R::First, 40, S::Never, 10),
    when(at(3.3, 12.6, "FR_2", R::First, 20, S::Never, 10), When::NotEquals, "FR_14", ""),
    at(4.5, 3.8, "CFD", R::AsStored, 16, S::Never, 10),
    at(4.5, 12.6, "FR_7", R::AsStored, 5, S::WhenZero, 10),
    at(4.5, 14.7, "FR_8", R::Trimmed, 12, S::WhenZero, 10),
    at(5.7, 3.8, "FR_9", R::Trimmed, 12, S::WhenZero, 10),
    at(5.7, 8.7, "FR_10", R::AsStored, 30, S::Never, 10),
};

// One of the two X marks prints whatever FR_14 holds: at 17.6 for M, at 18.8 for anything else, a
// field without a value included. The representative's pair on page 3 tests for M and for F, so
// there another value prints neither.
constexpr Item P2_PERSON[] = {
    at(6.9, 3.8, "FR_11", R::First, 40, S::Never, 10),
    at(6.9, 13, "FR_12", R::AsStored, 2, S::Never, 10),
    date(6.9, 14.7, 15.45, 16.15, "FR_13", 10),
    when(at(6.9, 17.6, "X", R::Literal, 0, S::Never, 10), When::Equals, "FR_14", "M"),
    when(at(6.9, 18.8, "X", R::Literal, 0, S::Never, 10), When::NotEquals, "FR_14", "M"),
    at(8.1, 6, "FR_15", R::First, 40, S::Never, 10),
    at(8.1, 16, "FR_16", R::AsStored, 2, S::Never, 10),
    at(8.1, 17.7, "FR_84", R::AsStored, 4, S::WhenAllZeros, 10),
    at(9.3, 6, "FR_17", R::First, 35, S::Never, 10),
    at(9.3, 17.7, "FR_18", R::AsStored, 5, S::WhenZero, 10),
    date(10.5, 6, 6.8, 7.5, "FR_19", 10),
};

// FR_15 to FR_18 and FR_84 also stand in P2_PERSON, at rows 8.1 and 9.3, and the two places are
// set separately. The entries are in printing order, not in order of columns: the month and year
// at 3.9 come after boxes further right.
constexpr Item P2_COMPANY[] = {
    at(11.7, 6.1, "FR_21", R::First, 40, S::Never, 10),
    at(11.7, 16, "FR_22", R::AsStored, 2, S::Never, 10),
    monthYear(11.7, 3.9, 4.75, "FR_20", 10),
    at(11.7, 17.7, "FR_85", R::Trimmed, 4, S::WhenAllZeros, 10),
    at(12.9, 6.1, "FR_23", R::First, 35, S::Never, 10),
    at(12.9, 17.7, "FR_24", R::AsStored, 5, S::WhenZero, 10),
    at(14.1, 6.1, "FR_15", R::First, 40, S::Never, 10),
    at(14.1, 16, "FR_16", R::AsStored, 2, S::Never, 10),
    at(14.1, 17.7, "FR_84", R::Trimmed, 4, S::Never, 10),
    monthYear(14.1, 3.9, 4.75, "FR_25", 10),
    at(15.3, 6.1, "FR_17", R::First, 35, S::Never, 10),
    at(15.3, 17.7, "FR_18", R::AsStored, 5, S::Never, 10),
    at(16.5, 6.15, "FR_26", R::AsStored, 1, S::WhenZero, 10),
    at(16.5, 8.75, "FR_27", R::AsStored, 2, S::WhenZero, 10),
    at(16.5, 10.95, "FR_28", R::AsStored, 1, S::WhenZero, 10),
    at(16.5, 14.8, "FR_29", R::AsStored, 11, S::Never, 10),
};

constexpr Item P2_TAIL[] = {
    at(17.7, 3.8, "FR_86", R::First, 16, S::WhenAllZeros, 10),
    at(18.9, 3.8, "FR_87", R::First, 36, S::Never, 10),
    at(18.9, 12.1, "FR_88", R::First, 24, S::Never, 10),
    at(20.1, 3.8, "FR_89", R::First, 40, S::Never, 10),
    at(20.1, 14, "FR_90", R::Trimmed, 2, S::Never, 10),
    at(20.1, 15.8, "FR_91", R::Trimmed, 4, S::Never, 10),
    at(20.1, 17.7, "FR_92", R::Trimmed, 5, S::Never, 10),
    at(21.3, 3.8, "FR_93", R::First, 9, S::Never, 10),
    at(21.3, 6, "FR_94", R::First, 35, S::Never, 10),
    at(21.3, 14.6, "FR_95", R::Trimmed, 5, S::Never, 10),
    at(21.3, 16.2, "FR_96", R::First, 14, S::Never, 10),
    at(22.5, 3.9, "FR_97", R::First, 24, S::Never, 10),
    at(22.5, 9.5, "FR_98", R::Trimmed, 3, S::Never, 10),
    at(22.5, 11.9, "FR_99", R::First, 24, S::Never, 10),
    at(23.7, 3.8, "FR_100", R::First, 24, S::Never, 10),
    at(23.7, 11.1, "FR_101", R::First, 35, S::Never, 10),
};

// Page 3: the representative in Courier New 10, the rest in 9.
constexpr Item P3_REPRESENTATIVE[] = {
    at(0.9, 3.9, "CFD", R::AsStored, 16, S::Never, 10),
    at(2.5, 3.9, "FR_30", R::AsStored, 16, S::WhenAllZeros, 10),
    at(2.5, 11.3, "FR_31", R::AsStored, 2, S::WhenZero, 10),
    date(2.5, 13.4, 14.1, 14.75, "FR_102", 10),
    date(2.5, 16.7, 17.5, 18.25, "FR_103", 10),
    at(3.7, 3.9, "FR_32", R::First, 24, S::Never, 10),
    at(3.7, 12.2, "FR_33", R::First, 20, S::Never, 10),
    when(at(3.7, 17.7, "X", R::Literal, 0, S::Never, 10), When::Equals, "FR_34", "M"),
    when(at(3.7, 18.8, "X", R::Literal, 0, S::Never, 10), When::Equals, "FR_34", "F"),
    date(4.9, 3.9, 4.65, 5.3, "FR_35", 10),
    at(4.9, 6.6, "FR_36", R::First, 40, S::Never, 10),
    at(4.9, 18, "FR_37", R::AsStored, 2, S::Never, 10),
    at(6.1, 6.1, "FR_38", R::First, 40, S::Never, 10),
    at(6.1, 16, "FR_39", R::AsStored, 2, S::Never, 10),
    at(6.1, 17.7, "FR_40", R::AsStored, 5, S::WhenZero, 10),
    at(7.3, 6.1, "FR_41", R::First, 35, S::Never, 10),
    at(7.3, 14.9, "FR_42", R::Trimmed, 12, S::WhenZero, 10),
};

// The figures are texts aligned right in 11 characters, not amounts: 1500 gets seven blanks before
// it, a zero is left out, and a text longer than 11 would lose its first characters. The X marks
// need the field to be exactly 1, without blanks.
constexpr Item SECTION_1[] = {
    at(8.9, 7.1, "FR_43", R::RightAligned, 11, S::WhenZero, 9),
    at(8.9, 12.7, "FR_44", R::RightAligned, 11, S::WhenZero, 9),
    at(8.9, 15.8, "FR_45", R::XWhen1, 0, S::Never, 9),
    at(8.9, 17, "FR_46", R::XWhen1, 0, S::Never, 9),
    at(8.9, 18.4, "FR_70", R::XWhen1, 0, S::Never, 9),
};
constexpr Item SECTION_2[] = {
    at(10.5, 7.1, "FR_64", R::RightAligned, 11, S::WhenZero, 9),
    at(10.5, 12.7, "FR_65", R::RightAligned, 11, S::WhenZero, 9),
};
constexpr Item SECTION_3[] = {
    at(12.1, 12.7, "FR_71", R::RightAligned, 11, S::WhenZero, 9),
    at(12.1, 15.8, "FR_66", R::XWhen1, 0, S::Never, 9),
    at(12.1, 17, "FR_67", R::XWhen1, 0, S::Never, 9),
    at(12.1, 18.4, "FR_72", R::XWhen1, 0, S::Never, 9),
    at(12.9, 12.8, "FR_68", R::AsStored, 16, S::WhenAllZeros, 9),
};
constexpr Item SECTION_4[] = {
    at(14.5, 12.7, "FR_73", R::RightAligned, 11, S::WhenZero, 9),
    at(14.5, 15.8, "FR_74", R::XWhen1, 0, S::Never, 9),
    at(14.5, 17, "FR_75", R::XWhen1, 0, S::Never, 9),
    at(14.5, 18.4, "FR_76", R::XWhen1, 0, S::Never, 9),
    at(15.3, 12.7, "FR_77", R::AsStored, 16, S::WhenAllZeros, 9),
};

// Prints only when the caller passes signature as true to printItems; the form of printItems that
// moves rows passes false. The texts are trimmed before they are cut to 25, so leading blanks do
// not use up characters.
constexpr Item P3_SIGNATURE[] = {
    when(at(16.1, 12.8, "FR_57", R::TrimmedFirst, 25, S::Never, 9), When::Signature),
    when(at(16.5, 12.8, "FR_58", R::TrimmedFirst, 25, S::Never, 9), When::Signature),
};

// FR_63 governs both lines at 12.5 and FR_69 the one at 13.4; either field counts as 1 even with
// blanks around it.
constexpr Item P3_TAIL[] = {
    at(17.7, 3.9, "FR_81", R::AsStored, 16, S::WhenAllZeros, 9),
    at(17.7, 8.8, "FR_82", R::AsStored, 1, S::Never, 9),
    at(17.3, 12.8, "FR_59", R::AsStored, 25, S::Never, 9),
    at(17.7, 12.8, "FR_60", R::AsStored, 25, S::Never, 9),
    at(18.9, 7.8, "FR_47", R::AsStored, 16, S::WhenAllZeros, 9),
    at(18.9, 17.8, "FR_48", R::AsStored, 5, S::WhenZero, 9),
    at(19.7, 18.8, "FR_49", R::AsStored, 1, S::WhenZero, 9),
    date(20.5, 5.8, 6.6, 7.4, "FR_51", 9),
    when(at(20.1, 12.5, "FR_78", R::TrimmedFirst, 25, S::Never, 9), When::TrimmedIs1, "FR_63"),
    when(at(20.5, 12.5, "FR_79", R::TrimmedFirst, 25, S::Never, 9), When::TrimmedIs1, "FR_63"),
    at(21.3, 8.3, "FR_104", R::First, 16, S::WhenAllZeros, 9),
    at(21.3, 15.1, "FR_105", R::First, 16, S::WhenAllZeros, 9),
    at(22.5, 3.9, "FR_52", R::AsStored, 16, S::WhenAllZeros, 9),
    when(at(22.5, 13.4, "FR_80", R::TrimmedFirst, 25, S::Never, 9), When::TrimmedIs1, "FR_69"),
};

// render does not look at the skip test of an amount: it leaves one out when its formatted text is
// blank. The width also goes to placeAmount, which ends the amount at the edge of a box that wide,
// so a new width moves the printed figure even if col stays.
constexpr Item amount(double row, double col, const char *field, int width, double size)
{
    return at(row, col, field, R::Amount, width, S::Never, size);
}

// start counts from 1. A date stored as 20070315 takes three parts: 7 and 2 give the day 15, 5 and
// 2 the month 03, 1 and 4 the year 2007. The test for zero looks at the slice alone; an empty
// slice, or one that begins with a letter, also reads as 0 and is left out.
constexpr Item part(double row, double col, const char *field, int start, int length,
                    double size = 10)
{
    Item i = at(row, col, field, R::Part, length, S::WhenZero, size);
    i.start = start;
    i.length = length;
    return i;
}

// An X set a little lower than its row: drop only marks it, and imageGroups adds the centimetres
// from st::drop when it lays out the line.
constexpr Item mark(double row, double col, const char *field, double size)
{
    Item i = at(row, col, field, R::XWhen1, 0, S::Never, size);
    i.drop = true;
    return i;
}

// Section ST, Courier New 10 but for the two marks in 8.
constexpr Item ST_HEADER[] = {
    at(2.1, 8.8, "CFD", R::AsStored, 16, S::Never, 10),
    at(3.7, 15.7, "MODULO", R::AsStored, 2, S::Never, 10),
};
constexpr Item ST_AGENT[] = {
    at(4.9, 10, "CFS", R::AsStored, 16, S::Never, 10),
    at(4.9, 18.5, "EVENTECCSOST", R::AsStored, 1, S::Never, 10),
};
// Rows 1 and 2 are not centimetres but say which of the line's two rows a box is on. imageGroups
// replaces exactly 1 by top1 and anything else by top2. roomAfter uses the same numbers to tell
// the rows apart; the marks' drop is not in them, so a mark still counts as a neighbour of the
// boxes beside it.
constexpr Item ST_LINE[] = {
    part(1, 3.9, "ST_1", 5, 2),
    part(1, 4.7, "ST_1", 1, 4),
    amount(1, 6, "ST_2", 14, 10),
    amount(1, 9.4, "ST_3", 14, 10),
    amount(1, 12.8, "ST_4", 14, 10),
    amount(1, 16.2, "ST_5", 14, 10),
    amount(2, 3.8, "ST_6", 14, 10),
    mark(2, 7.4, "ST_15", 8),
    at(2, 8.2, "ST_7", R::AsStored, 11, S::Never, 10),
    at(2, 11.1, "ST_10", R::AsStored, 4, S::Never, 10),
    mark(2, 13, "ST_12", 8),
    at(2, 14.8, "ST_13", R::AsStored, 2, S::WhenZero, 10),
    part(2, 16.8, "ST_14", 7, 2),
    part(2, 17.5, "ST_14", 5, 2),
    part(2, 18.1, "ST_14", 1, 4),
};

// Section SX, row "001": the fixed boxes in their print order and sizes.
constexpr Item SX_FIXED[] = {
    at(2.1, 8.9, "CFD", R::AsStored, 16, S::Never, 9),
    amount(5.8, 4.8, "SX_1", 14, 8),
    amount(5.8, 8.6, "SX_11", 14, 8),
    amount(5.8, 12.6, "SX_12", 14, 8),
    amount(5.8, 16.5, "SX_24", 14, 8),
    amount(7.7, 3.8, "SX_2", 11, 9),
    amount(7.7, 6.2, "SX_3", 12, 9),
    amount(7.7, 8.9, "SX_4", 12, 9),
    amount(7.7, 11.55, "SX_5", 12, 9),
    amount(7.7, 14.2, "SX_6", 12, 9),
    amount(7.7, 16.85, "SX_7", 12, 9),
    at(20.9, 5.5, "SX_8", R::XWhen1, 0, S::Never, 9),
    at(20.9, 8.15, "SX_9", R::XWhen1, 0, S::Never, 9),
    at(20.9, 10.8, "SX_10", R::XWhen1, 0, S::Never, 9),
    amount(21.7, 14.2, "SX_13", 14, 8),
    amount(22.5, 14.2, "SX_15", 14, 8),
    amount(21.7, 16.85, "SX_14", 12, 9),
    amount(22.5, 16.85, "SX_16", 12, 9),
    amount(23.3, 8.1, "SX_17", 12, 9),
    amount(23.3, 11, "SX_18", 12, 9),
    amount(23.3, 16.8, "SX_19", 12, 9),
    amount(24.1, 8.1, "SX_20", 12, 9),
    amount(24.1, 11, "SX_25", 12, 9),
    amount(24.1, 13.9, "SX_26", 12, 9),
    amount(24.1, 16.8, "SX_21", 12, 9),
    amount(24.9, 8.1, "SX_22", 12, 9),
    amount(24.9, 11, "SX_23", 12, 9),
};
// Row 0 is replaced for each regional line by the row sx::next leads to. The fields are those of
// the fixed boxes on row 7.7, so what prints depends on the record the reader stands on.
constexpr Item SX_REGIONAL[] = {
    amount(0, 3.8, "SX_2", 12, 8),  amount(0, 6.5, "SX_3", 12, 8),  amount(0, 9.2, "SX_4", 12, 8),
    amount(0, 11.8, "SX_5", 12, 8), amount(0, 14.5, "SX_6", 12, 8), amount(0, 17.1, "SX_7", 12, 8),
};

// The self-employment certification, Courier New 10 but for one mark in 9.
constexpr Item AUT_HEADER[] = {
    at(3.7, 6, "NCERTIFICAZIONE", R::AsStored, 16, S::Never, 10),
    at(3.7, 11.7, "CFD", R::AsStored, 16, S::Never, 10),
    at(4.9, 15, "CFSAGENTE", R::AsStored, 16, S::Never, 10),
};
constexpr Item AUT_PAYEE[] = {
    at(6.1, 3.8, "CFPSTAMPA", R::AsStored, 16, S::Never, 10),
    at(6.1, 8.4, "NOMINATIVO", R::First, 30, S::Never, 10),
    at(6.1, 15.3, "SECONDONOME", R::First, 18, S::Never, 10),
    at(7.3, 3.8, "APARC_3", R::AsStored, 1, S::Never, 10),
    part(7.3, 5.1, "APARC_4", 7, 2),
    part(7.3, 5.9, "APARC_4", 5, 2),
    part(7.3, 6.5, "APARC_4", 1, 4),
    at(7.3, 8.4, "APARC_5", R::First, 40, S::Never, 10),
    at(7.3, 18.4, "APARC_6", R::AsStored, 2, S::Never, 10),
    at(8.5, 3.8, "APARC_7", R::First, 40, S::Never, 10),
    at(8.5, 16.5, "APARC_8", R::AsStored, 2, S::Never, 10),
    at(8.5, 18.2, "APARC_9", R::AsStored, 4, S::WhenZero, 10),
    at(9.7, 3.8, "APARC_10", R::First, 35, S::Never, 10),
    at(9.7, 16.85, "APARC_15", R::XWhen1, 0, S::Never, 9),
    part(9.7, 18.2, "APARC_16", 1, 1),
    at(10.9, 3.8, "APARC_11", R::First, 22, S::WhenAllZeros, 10),
    at(10.9, 9.1, "APARC_12", R::First, 40, S::Never, 10),
    at(12.1, 4, "APARC_13", R::First, 35, S::Never, 10),
    at(12.1, 18.2, "APARC_14", R::AsStored, 3, S::WhenZero, 10),
};
// The X at 7.4 is a literal under a trimmed test, so LAUT_3 counts as 1 even with blanks around
// it, which XWhen1 would refuse.
constexpr Item AUT_CERTIFICATION[] = {
    at(13.7, 4, "LAUT_1", R::AsStored, 1, S::Never, 10),
    at(13.7, 5.5, "LAUT_2", R::AsStored, 4, S::WhenZero, 10),
    when(at(13.7, 7.4, "X", R::Literal, 0, S::Never, 10), When::TrimmedIs1, "LAUT_3"),
    amount(13.7, 9.8, "LAUT_4", 18, 10),
    amount(13.7, 15.3, "LAUT_5", 18, 10),
    amount(14.9, 4, "LAUT_6", 18, 10),
    amount(14.9, 9.8, "LAUT_7", 18, 10),
    amount(14.9, 15.3, "LAUT_15", 18, 10),
    amount(16.1, 4, "LAUT_8", 18, 10),
    amount(16.1, 9.8, "LAUT_9", 18, 10),
    amount(16.1, 15.3, "LAUT_16", 18, 10),
    amount(17.3, 4, "LAUT_10", 18, 10),
    amount(17.3, 9.8, "LAUT_11", 18, 10),
    amount(17.3, 15.3, "LAUT_12", 18, 10),
    amount(18.5, 4, "LAUT_13", 18, 10),
    amount(18.5, 9.8, "LAUT_17", 18, 10),
    amount(18.5, 15.3, "LAUT_18", 18, 10),
    amount(19.7, 4, "LAUT_19", 18, 10),
    amount(19.7, 9.8, "LAUT_20", 18, 10),
    amount(20.9, 4, "LAUT_21", 18, 10),
    amount(20.9, 9.8, "LAUT_22", 18, 10),
};
// The boxes of the employee certification, in Courier New 9.
constexpr Item text9(double row, double col, const char *field, int width)
{
    // The width only describes the box: the value is printed whole, zeros included.
    return at(row, col, field, R::AsStored, width, S::Never, 9);
}
constexpr Item first9(double row, double col, const char *field, int width)
{
    return at(row, col, field, R::First, width, S::Never, 9);
}
// Prints the number, not the stored text: 007 comes out as 7, and zero or an empty field leaves
// the box empty.
constexpr Item count9(double row, double col, const char *field, int width)
{
    return at(row, col, field, R::Count, width, S::Never, 9);
}
// Keeps the stored form with its leading zeros, so 0012 prints as 0012, while 0000 is left out.
constexpr Item code9(double row, double col, const char *field, int width)
{
    return at(row, col, field, R::AsStored, width, S::WhenZero, 9);
}
constexpr Item flag9(double row, double col, const char *field)
{
    return at(row, col, field, R::XWhen1, 0, S::Never, 9);
}
// The all-zeros test is needed because Val reads a code that begins with letters as 0, and a test
// for zero would then drop real codes. Blank codes are left out as well.
constexpr Item fiscalCode(double row, double col, const char *field, double size = 9)
{
    return at(row, col, field, R::AsStored, 16, S::WhenAllZeros, size);
}
constexpr Item amount9(double row, double col, const char *field, int width)
{
    return amount(row, col, field, width, 9);
}

// Page 1 of the employee certification, in size 9 but for one fiscal code in 8.
constexpr Item DIP1_HEADER[] = {
    text9(3.75, 6.1, "NCOMUNICAZIONE", 16),
    text9(3.75, 11.8, "CFD", 16),
    text9(4.9, 15.2, "CFSAGENTE", 16),
};
// The second domicile tests LDIP2_7, a field printed on page 2, so the reader for this page must
// answer for it too. A date that is empty or all zeros reads as 0 and lets the three boxes print.
constexpr Item DIP1_PAYEE[] = {
    text9(5.75, 4, "CFP", 16),
    first9(5.75, 8.2, "PERC_1", 30),
    first9(5.75, 15.25, "PERC_2", 20),
    text9(6.98, 3.85, "PERC_3", 1),
    date(6.98, 5.1, 5.85, 6.55, "PERC_4", 9),
    first9(6.98, 8.2, "PERC_5", 35),
    text9(6.98, 14.7, "PERC_6", 2),
    text9(6.98, 15.85, "PERC_14", 1),
    text9(6.98, 16.9, "PERC_7", 2),
    text9(6.98, 18.5, "PERC_15", 1),
    first9(8.15, 4, "PERC_8", 40),
    text9(8.15, 16.5, "PERC_9", 2),
    text9(8.15, 18.1, "PERC_10", 4),
    // The second domicile only while the employment has not ended.
    when(first9(9.35, 4, "PERC_16", 40), When::ZeroValue, "LDIP2_7"),
    when(text9(9.35, 16.5, "PERC_17", 2), When::ZeroValue, "LDIP2_7"),
    when(text9(9.35, 18.1, "PERC_18", 4), When::ZeroValue, "LDIP2_7"),
};
// Where a row has amounts at both 14.6 and 17.2 they are 10 characters wide: 22 characters of size
// 9 take about 4.2 cm and would run from 14.6 past the second box.
constexpr Item DIP1_FISCAL[] = {
    amount9(10.55, 4, "LDIP1_1", 22),
    amount9(10.55, 9.3, "LDIP1_2", 22),
    count9(10.55, 15.3, "LDIP1_4", 3),
    count9(10.55, 17.9, "LDIP1_65", 3),
    amount9(11.35, 4, "LDIP1_5", 22),
    amount9(11.35, 9.3, "LDIP1_7", 22),
    amount9(11.35, 14.6, "LDIP1_8", 10),
    amount9(11.35, 17.2, "LDIP1_74", 10),
    amount9(12.15, 4, "LDIP1_9", 22),
    amount9(12.15, 9.3, "LDIP1_10", 22),
    amount9(12.15, 14.6, "LDIP1_11", 10),
    amount9(12.15, 17.2, "LDIP1_75", 10),
    amount9(12.95, 4, "LDIP1_12", 22),
    amount9(12.95, 9.3, "LDIP1_13", 22),
    amount9(12.95, 14.8, "LDIP1_14", 22),
    amount9(13.75, 4, "LDIP1_15", 22),
    amount9(13.75, 9.3, "LDIP1_16", 22),
    amount9(13.75, 14.8, "LDIP1_17", 22),
    amount9(14.95, 4, "LDIP1_66", 22),
    amount9(14.95, 9.3, "LDIP1_27", 22),
    amount9(14.95, 14.8, "LDIP1_67", 22),
    amount9(15.75, 4, "LDIP1_68", 22),
    amount9(15.75, 9.3, "LDIP1_20", 22),
    amount9(15.75, 14.8, "LDIP1_58", 22),
    count9(16.55, 5.5, "LDIP1_59", 4),
    amount9(16.55, 9.3, "LDIP1_60", 22),
    amount9(16.55, 14.8, "LDIP1_61", 22),
    amount9(17.75, 3.9, "LDIP1_23", 14),
    amount9(17.75, 8, "LDIP1_21", 14),
    amount9(17.75, 12.1, "LDIP1_24", 14),
    amount9(17.75, 16.4, "LDIP1_25", 14),
    amount9(18.95, 3.9, "LDIP1_26", 14),
    amount9(18.95, 8, "LDIP1_62", 14),
    fiscalCode(18.95, 12.1, "LDIP1_63", 8),
    amount9(18.95, 16.4, "LDIP1_29", 14),
    flag9(20.15, 5.1, "LDIP1_30"),
    flag9(20.15, 9.4, "LDIP1_6"),
    flag9(20.15, 13.2, "LDIP1_64"),
    text9(20.15, 17.7, "LDIP1_69", 1),
    count9(20.95, 4, "LDIP1_31", 3),
    amount9(20.95, 6.5, "LDIP1_32", 14),
    amount9(20.95, 10.7, "LDIP1_70", 14),
    amount9(20.95, 14.8, "LDIP1_71", 14),
    count9(20.95, 18.3, "LDIP1_72", 3),
    amount9(22.15, 4, "LDIP1_33", 17),
    amount9(22.15, 7.9, "LDIP1_34", 18),
    amount9(22.15, 11.9, "LDIP1_35", 17),
    amount9(22.15, 15.8, "LDIP1_36", 17),
    // On an heir's certification this field holds the deceased payee's code, not this box's.
    when(fiscalCode(22.95, 4, "LDIP1_37"), When::NotEquals, "EREDE", "S"),
    code9(22.95, 8.2, "LDIP1_38", 1),
    code9(22.95, 8.7, "LDIP1_39", 1),
    amount9(22.95, 9.5, "LDIP1_40", 15),
    amount9(22.95, 12.8, "LDIP1_41", 15),
    amount9(22.95, 16.2, "LDIP1_42", 15),
    amount9(23.75, 3.9, "LDIP1_43", 15),
    amount9(23.75, 8.1, "LDIP1_44", 15),
    amount9(23.75, 12.2, "LDIP1_45", 15),
    amount9(23.75, 16.2, "LDIP1_46", 15),
    amount9(24.95, 3.9, "LDIP1_47", 15),
    amount9(24.95, 7.3, "LDIP1_48", 15),
    amount9(24.95, 10.7, "LDIP1_49", 15),
    amount9(24.95, 14.2, "LDIP1_50", 14),
    code9(24.95, 17.7, "LDIP1_76", 4),
    amount9(26.15, 3.9, "LDIP1_51", 15),
    amount9(26.15, 8.1, "LDIP1_52", 15),
    amount9(26.15, 12.2, "LDIP1_53", 15),
    amount9(26.15, 16.3, "LDIP1_54", 14),
    amount9(26.95, 3.9, "LDIP1_55", 15),
    count9(26.95, 8.1, "LDIP1_56", 4),
    fiscalCode(26.95, 11, "LDIP1_73"),
};
// Page 2: the percentages and the tick box in size 8.
constexpr Item percent(double row, double col, const char *field, int width)
{
    // A width of 6 aligns the figures to the right; 0 prints them from the column on. Instead of a
    // skip test, render leaves out a value that rounds to zero hundredths: 0.004 does not print,
    // 0.01 does.
    return at(row, col, field, R::Percent, width, S::Never, 8);
}
constexpr Item twoDigits(double row, double col, const char *field)
{
    return at(row, col, field, R::TwoDigits, 2, S::Never, 9);
}
// Only a single 0, with or without blanks around it, is left out; 00 still prints, where code9
// would drop it.
constexpr Item codeText(double row, double col, const char *field)
{
    return at(row, col, field, R::AsStored, 2, S::WhenTrimmedIs0, 9);
}

// The reader gives NCERTIFICATO (the certificate number in 12 digits) under a name of its own.
constexpr Item DIP_NUMBER_P2[] = {text9(0.9, 12.75, "NCERTIFICATO", 12)};
constexpr Item DIP2_PAYEE[] = {text9(0.9, 4.8, "CFP", 16)};
// The six two-digit boxes from 3.9 to 8.8 return on rows 6.95, 10.95 and 16.95 with the same
// columns and other fields, so a shift of one group has to be repeated in the other two to keep
// them aligned.
constexpr Item DIP2_BODY[] = {
    amount9(2.95, 4, "LDIP2_1", 14),       amount9(2.95, 7.4, "LDIP2_2", 14),
    amount9(2.95, 10.75, "LDIP2_3", 14),   amount9(2.95, 14.1, "LDIP2_4", 14),
    percent(2.95, 17.6, "LDIP2_5", 6),     date(4.95, 3.9, 4.6, 5.3, "LDIP2_6", 9),
    date(4.95, 6.6, 7.3, 8, "LDIP2_7", 9), amount9(4.95, 9.3, "LDIP2_15", 12),
    count9(4.95, 12.5, "LDIP2_16", 3),     at(4.95, 14.2, "LDIP2_17", R::XWhen1, 0, S::Never, 8),
    fiscalCode(4.95, 15.1, "LDIP2_82"),    twoDigits(6.95, 3.9, "LDIP2_8"),
    twoDigits(6.95, 4.9, "LDIP2_9"),       twoDigits(6.95, 5.8, "LDIP2_10"),
    twoDigits(6.95, 6.8, "LDIP2_11"),      twoDigits(6.95, 7.8, "LDIP2_24"),
    twoDigits(6.95, 8.8, "LDIP2_25"),      percent(6.95, 9.6, "LDIP2_34", 0),
    amount9(6.95, 11.2, "LDIP2_32", 14),   amount9(6.95, 14.7, "LDIP2_37", 14),
    code9(6.95, 18, "LDIP2_33", 4),        amount9(8.55, 3.9, "LDIP2_18", 14),
    codeText(8.55, 7.8, "LDIP2_19"),       amount9(8.55, 9.3, "LDIP2_20", 14),
    code9(8.55, 12.8, "LDIP2_21", 4),      fiscalCode(8.55, 14.7, "LDIP2_39"),
    twoDigits(10.95, 3.9, "LDIP2_43"),     twoDigits(10.95, 4.9, "LDIP2_44"),
    twoDigits(10.95, 5.8, "LDIP2_50"),     twoDigits(10.95, 6.8, "LDIP2_51"),
    twoDigits(10.95, 7.8, "LDIP2_12"),     twoDigits(10.95, 8.8, "LDIP2_13"),
    percent(10.95, 9.6, "LDIP2_83", 0),    amount9(10.95, 11.2, "LDIP2_22", 14),
    amount9(10.95, 14.7, "LDIP2_23", 14),  codeText(10.95, 18.5, "LDIP2_26"),
    amount9(12.15, 3.9, "LDIP2_46", 14),   code9(12.15, 7.4, "LDIP2_45", 4),
    amount9(12.15, 9.4, "LDIP2_27", 14),   percent(12.15, 13, "LDIP2_28", 0),
    amount9(12.15, 14.7, "LDIP2_121", 14), amount9(13.75, 3.9, "LDIP2_55", 14),
    codeText(13.75, 7.2, "LDIP2_79"),      amount9(13.75, 8.3, "LDIP2_56", 14),
    code9(13.75, 11.4, "LDIP2_120", 4),    amount9(13.75, 12.6, "LDIP2_57", 12),
    codeText(13.75, 15.6, "LDIP2_122"),    amount9(13.75, 16.8, "LDIP2_49", 12),
    fiscalCode(14.95, 3.9, "LDIP2_38"),    twoDigits(16.95, 3.9, "LDIP2_102"),
    twoDigits(16.95, 4.9, "LDIP2_103"),    twoDigits(16.95, 5.8, "LDIP2_104"),
    twoDigits(16.95, 6.8, "LDIP2_105"),    twoDigits(16.95, 7.8, "LDIP2_74"),
    twoDigits(16.95, 8.8, "LDIP2_75"),     percent(16.95, 9.6, "LDIP2_76", 0),
    amount9(16.95, 11.2, "LDIP2_29", 14),  amount9(16.95, 14.7, "LDIP2_30", 14),
    codeText(16.95, 18.5, "LDIP2_31"),     amount9(18.15, 4, "LDIP2_40", 14),
    code9(18.15, 7.5, "LDIP2_106", 4),     amount9(18.15, 9.4, "LDIP2_47", 14),
    amount9(19.75, 3.9, "LDIP2_63", 14),   text9(19.75, 7.2, "LDIP2_36", 1),
    amount9(19.75, 8.3, "LDIP2_69", 14),   code9(19.75, 11.4, "LDIP2_107", 4),
    amount9(19.75, 12.6, "LDIP2_35", 12),  codeText(19.75, 15.6, "LDIP2_123"),
    amount9(19.75, 16.8, "LDIP2_78", 12),  fiscalCode(20.95, 3.9, "LDIP2_124"),
    text9(22.5, 4, "LDIP2_125", 1),        twoDigits(22.5, 6.2, "LDIP2_108"),
    twoDigits(22.5, 7.1, "LDIP2_109"),     twoDigits(22.5, 8.6, "LDIP2_126"),
    twoDigits(22.5, 9.5, "LDIP2_127"),     amount9(22.5, 10.8, "LDIP2_77", 14),
    codeText(22.5, 14.6, "LDIP2_110"),     amount9(22.5, 16.4, "LDIP2_81", 14),
    code9(23.7, 4, "LDIP2_111", 4),        fiscalCode(23.7, 6.7, "LDIP2_112"),
    text9(23.7, 13.5, "LDIP2_113", 1),     amount9(23.7, 16.4, "LDIP2_41", 14),
    twoDigits(25.3, 4.1, "LDIP2_128"),     twoDigits(25.3, 5.1, "LDIP2_129"),
    amount9(25.3, 6.8, "LDIP2_80", 14),    codeText(25.3, 10.3, "LDIP2_114"),
    amount9(25.3, 11.4, "LDIP2_115", 14),  code9(25.3, 14.9, "LDIP2_116", 4),
    amount9(25.3, 16.4, "LDIP2_48", 14),   amount9(26.9, 4, "LDIP2_52", 14),
    percent(26.9, 7.1, "LDIP2_53", 0),     amount9(26.9, 11.8, "LDIP2_117", 14),
    amount9(26.9, 15.2, "LDIP2_118", 14),
};
// Pages 3 and 4: amounts rounded to whole units, rates, marks and the boxes of a date.
constexpr Item rounded(double row, double col, const char *field, int width, double size = 9)
{
    return at(row, col, field, R::Rounded, width, S::Never, size);
}
constexpr Item rate(double row, double col, const char *field, double size = 9)
{
    return at(row, col, field, R::Percent, 0, S::Never, size);
}
constexpr Item tick(double row, double col, const char *field, double size = 9)
{
    return at(row, col, field, R::XWhen1, 0, S::Never, size);
}
// The narrowest of the zero tests: only the text 0 itself is left out, while 00, or a 0 with
// blanks, prints.
constexpr Item zeroCode(double row, double col, const char *field, int width)
{
    return at(row, col, field, R::AsStored, width, S::WhenIs0, 9);
}
constexpr Item year(double row, double col, const char *field)
{
    return at(row, col, field, R::AsStored, 4, S::WhenZero, 9);
}
// Replaces a condition the item already has, so it cannot wrap what months returns without losing
// that item's own test on an amount.
constexpr Item employeeBlock(Item i)
{
    return when(i, When::Equals, "BLOCCODIPENDENTE", "1");
}
// A line of month boxes: the all-months mark at col, the twelve months from 13.45 cm.
constexpr Item months(double row, double col, const char *allMonths, const char *field,
                      const char *whenAmount)
{
    // One item stands for thirteen boxes. Character k of field belongs to month k, and the twelfth
    // box lies at 13.45 + 11 x 0.485 = 18.785 cm. Nothing of the line prints while the field named
    // by whenAmount reads as zero.
    Item i =
        when(at(row, col, field, R::MonthBoxes, 12, S::Never, 9), When::NonZeroValue, whenAmount);
    i.field2 = allMonths;
    i.col2 = 13.45;
    i.col3 = 0.485;
    return i;
}
// count is the number of boxes, one character in each: ten from 5.3 in steps of 0.48 put the last
// at 9.62. Characters past count are not printed.
constexpr Item charBoxes(double row, double col, double step, const char *field, int count)
{
    Item i = at(row, col, field, R::CharBoxes, count, S::Never, 9);
    i.col2 = step;
    return i;
}
constexpr Item joined(double row, double col, const char *field, const char *field2, int width)
{
    Item i = at(row, col, field, R::Joined, width, S::Never, 9);
    i.field2 = field2;
    return i;
}

// The conditions here also need the reader to answer BLOCCODIPENDENTE and COLLABORATORE. LDIP3_120
// and LDIP3_121 are read as two pairs of characters, the second printed first: 0315 gives 15, then
// 03. The month line at 10.135 is near enough to the boxes at 10.15 for roomAfter to take them as
// one line.
constexpr Item DIP3_BODY[] = {
    amount9(2.95, 3.9, "LDIP2_59", 15),
    rate(2.95, 7.15, "LDIP2_60"),
    rate(2.95, 9.1, "LDIP2_61"),
    amount9(2.95, 12.9, "LDIP2_54", 15),
    amount9(2.95, 16.3, "LDIP2_58", 14),
    amount9(4.15, 3.9, "LDIP2_62", 15),
    amount9(4.15, 7.3, "LDIP2_64", 15),
    amount9(4.15, 12.9, "LDIP2_65", 15),
    amount9(4.15, 16.3, "LDIP2_67", 14),
    amount9(5.35, 3.9, "LDIP2_66", 15),
    amount9(5.35, 7.3, "LDIP2_119", 15),
    amount9(5.35, 12.9, "LDIP2_70", 15),
    amount9(5.35, 16.3, "LDIP2_68", 14),
    fiscalCode(6.95, 3.9, "LDIP2_71"),
    fiscalCode(6.95, 10.3, "LDIP2_72"),
    rate(6.95, 16.8, "LDIP2_73"),
    text9(7.75, 4.85, "LDIP2_84", 3),
    text9(7.75, 5.55, "LDIP2_85", 3),
    text9(7.75, 6.3, "LDIP2_86", 3),
    text9(7.75, 7.05, "LDIP2_87", 3),
    text9(7.75, 7.75, "LDIP2_88", 3),
    text9(7.75, 8.45, "LDIP2_89", 3),
    text9(7.75, 9.2, "LDIP2_90", 3),
    text9(7.75, 9.9, "LDIP2_91", 3),
    text9(7.75, 10.65, "LDIP2_92", 3),
    text9(7.75, 11.35, "LDIP2_93", 3),
    text9(7.75, 12.1, "LDIP2_94", 3),
    text9(7.75, 12.83, "LDIP2_95", 3),
    text9(7.75, 13.53, "LDIP2_96", 3),
    text9(7.75, 14.28, "LDIP2_97", 3),
    text9(7.75, 15.02, "LDIP2_98", 3),
    text9(7.75, 15.75, "LDIP2_99", 3),
    text9(7.75, 16.48, "LDIP2_100", 3),
    text9(7.75, 17.2, "LDIP2_101", 3),
    employeeBlock(text9(8.95, 3.9, "LDIP3_3", 10)),
    employeeBlock(tick(8.95, 7.6, "LDIP3_132")),
    employeeBlock(tick(8.95, 8.8, "LDIP3_4")),
    employeeBlock(rounded(8.95, 10.1, "LDIP3_9", 14)),
    employeeBlock(tick(8.95, 14.1, "LDIP3_79")),
    employeeBlock(tick(8.95, 16.5, "LDIP3_80")),
    employeeBlock(tick(8.95, 18.7, "LDIP3_81")),
    employeeBlock(rounded(10.15, 3.9, "LDIP3_78", 14)),
    employeeBlock(rounded(10.15, 7.5, "LDIP3_139", 14)),
    // Marks only for an employee with a taxable amount, which also means the block prints.
    months(10.135, 12.5, "LDIP3_13", "LDIP3_14", "LDIP3_9"),
    rounded(11.35, 3.9, "LDIP3_84", 14),
    rounded(11.35, 7.5, "LDIP3_85", 14),
    rounded(11.35, 11.2, "LDIP3_86", 14),
    rounded(11.35, 15, "LDIP3_87", 14),
    months(12.535, 12.5, "LDIP3_5", "LDIP3_6", "COLLABORATORE"),
    fiscalCode(13.75, 3.9, "LDIP3_15"),
    text9(13.75, 8.6, "LDIP3_16", 5),
    text9(13.75, 11.8, "LDIP3_17", 7),
    text9(13.75, 14.65, "LDIP3_18", 1),
    joined(13.75, 15.4, "LDIP3_19", "LDIP3_11", 3),
    text9(13.75, 16.35, "LDIP3_20", 1),
    text9(13.75, 16.95, "LDIP3_21", 1),
    year(13.75, 18, "LDIP3_22"),
    rounded(14.95, 3.9, "LDIP3_23", 14),
    rounded(14.95, 7, "LDIP3_24", 14),
    rounded(14.95, 10.2, "LDIP3_25", 14),
    rounded(14.95, 13.3, "LDIP3_26", 14),
    rounded(14.95, 16.4, "LDIP3_27", 14),
    rounded(16.15, 3.9, "LDIP3_28", 14),
    rounded(16.15, 7, "LDIP3_29", 14),
    rounded(16.15, 10.2, "LDIP3_30", 14),
    rounded(16.15, 13.3, "LDIP3_31", 14),
    rounded(16.15, 16.4, "LDIP3_32", 14),
    text9(17.35, 3.9, "LDIP3_133", 2),
    text9(17.35, 4.8, "LDIP3_134", 2),
    text9(17.35, 5.8, "LDIP3_135", 6),
    fiscalCode(17.35, 10.6, "LDIP3_88"),
    date(17.35, 16.9, 17.6, 18.3, "LDIP3_89", 9),
    date(18.55, 3.9, 4.6, 5.3, "LDIP3_90", 9),
    date(18.55, 7.3, 8, 8.7, "LDIP3_91", 9),
    count9(18.55, 10.8, "LDIP3_92", 3),
    zeroCode(18.55, 13.7, "LDIP3_93", 2),
    zeroCode(18.55, 16.2, "LDIP3_98", 2),
    zeroCode(18.55, 16.95, "LDIP3_99", 2),
    zeroCode(18.55, 17.7, "LDIP3_100", 1),
    count9(18.55, 18.4, "LDIP3_101", 3),
    zeroCode(19.75, 3.9, "LDIP3_102", 2),
    count9(19.75, 4.6, "LDIP3_124", 3),
    zeroCode(19.75, 7, "LDIP3_103", 2),
    count9(19.75, 7.8, "LDIP3_125", 3),
    zeroCode(19.75, 10.2, "LDIP3_104", 2),
    count9(19.75, 11.1, "LDIP3_126", 3),
    zeroCode(19.75, 13.3, "LDIP3_105", 2),
    count9(19.75, 14.1, "LDIP3_127", 3),
    rounded(19.75, 16.5, "LDIP3_106", 14),
    rounded(20.95, 3.9, "LDIP3_107", 14),
    rounded(20.95, 7, "LDIP3_108", 14),
    rounded(20.95, 10.1, "LDIP3_109", 14),
    rounded(20.95, 13.3, "LDIP3_110", 14),
    rounded(20.95, 16.5, "LDIP3_111", 14),
    rounded(22.15, 3.9, "LDIP3_112", 14),
    rounded(22.15, 7, "LDIP3_113", 14),
    rounded(22.15, 10.2, "LDIP3_128", 14),
    date(22.15, 15.2, 15.9, 16.5, "LDIP3_129", 9),
    fiscalCode(23.35, 3.9, "LDIP3_130"),
    fiscalCode(23.35, 9.1, "LDIP3_131"),
    rounded(23.35, 13.1, "LDIP3_114", 14, 8),
    rounded(23.35, 16.5, "LDIP3_115", 14, 8),
    rounded(24.55, 3.9, "LDIP3_116", 14, 8),
    tick(24.55, 9.3, "LDIP3_117"),
    rounded(24.55, 13.4, "LDIP3_136", 14),
    rounded(24.55, 16.5, "LDIP3_137", 14),
    rounded(25.7, 3.8, "LDIP3_140", 13, 8),
    rounded(25.7, 6.5, "LDIP3_141", 13, 8),
    rounded(25.7, 9.1, "LDIP3_142", 13, 8),
    rounded(25.7, 11.8, "LDIP3_34", 13, 8),
    rounded(25.7, 14.7, "LDIP3_144", 13, 8),
    rate(25.7, 18.1, "LDIP3_143", 8),
    text9(26.9, 3.9, "LDIP3_118", 2),
    charBoxes(26.9, 5.3, 0.48, "LDIP3_119", 10),
    part(26.9, 11.4, "LDIP3_120", 3, 2, 9),
    part(26.9, 12.1, "LDIP3_120", 1, 2, 9),
    part(26.9, 13.8, "LDIP3_121", 3, 2, 9),
    part(26.9, 14.5, "LDIP3_121", 1, 2, 9),
    text9(26.9, 16.2, "LDIP3_122", 4),
    tick(26.9, 18.78, "LDIP3_123", 8),
};

// Page 4: the mark of a line whose three amounts all lie below one euro.
constexpr Item belowOne(double row, const char *a, const char *b, const char *c)
{
    // The three amounts must all lie strictly between 0 and 1: 0.40, 0.75 and 0.10 give an X, but
    // a 0, a 1 or a Null among them gives none. The column is the same for every such line.
    Item i = at(row, 16.85, a, R::BelowOne, 1, S::Never, 8);
    i.field2 = b;
    i.field3 = c;
    return i;
}
constexpr Item month9(double row, double col, const char *field)
{
    return at(row, col, field, R::Count, 2, S::Never, 9);
}
// An amount of a surtax line: printing it lets the line's code print.
constexpr Item surtax(double row, double col, const char *field)
{
    Item i = amount9(row, col, field, 17);
    i.releases = true;
    return i;
}
// The code prints only if an item with releases set has printed since the code before it, so in a
// table it must come after its own line's amounts. Its skip test applies as well: with WhenZero a
// zero code stays out even when released.
constexpr Item lineCode(double row, const char *field, Skip skip, int width)
{
    return when(at(row, 17.7, field, R::AsStored, width, skip, 9), When::Released);
}

// The order of entries is part of the logic: on rows 5.3, 6.5, 7.7 and 8.9 three surtax amounts
// come before their code, and a code moved ahead of them would no longer answer to its own line.
// The amounts on rows 2.9, 4.1 and 10.1 are plain ones and release nothing.
constexpr Item DIP4_BODY[] = {
    month9(2.9, 3.8, "LDIP4_1"),
    amount9(2.9, 4.6, "LDIP4_2", 14),
    amount9(2.9, 8.2, "LDIP4_3", 17),
    amount9(2.9, 12.6, "LDIP4_4", 17),
    belowOne(2.95, "LDIP4_2", "LDIP4_3", "LDIP4_4"),
    belowOne(4.14, "LDIP4_5", "LDIP4_6", "LDIP4_7"),
    belowOne(5.34, "LDIP4_8", "LDIP4_9", "LDIP4_10"),
    belowOne(6.54, "LDIP4_12", "LDIP4_13", "LDIP4_14"),
    belowOne(7.74, "LDIP4_16", "LDIP4_17", "LDIP4_18"),
    belowOne(8.94, "LDIP4_20", "LDIP4_21", "LDIP4_22"),
    belowOne(10.14, "LDIP4_24", "LDIP4_25", "LDIP4_26"),
    amount9(4.1, 3.8, "LDIP4_5", 17),
    amount9(4.1, 8.2, "LDIP4_6", 17),
    amount9(4.1, 12.6, "LDIP4_7", 17),
    surtax(5.3, 3.8, "LDIP4_8"),
    surtax(5.3, 8.2, "LDIP4_9"),
    surtax(5.3, 12.6, "LDIP4_10"),
    lineCode(5.3, "LDIP4_11", S::WhenZero, 2),
    surtax(6.5, 3.8, "LDIP4_12"),
    surtax(6.5, 8.2, "LDIP4_13"),
    surtax(6.5, 12.6, "LDIP4_14"),
    lineCode(6.5, "LDIP4_15", S::WhenZero, 2),
    surtax(7.7, 3.8, "LDIP4_16"),
    surtax(7.7, 8.2, "LDIP4_17"),
    surtax(7.7, 12.6, "LDIP4_18"),
    lineCode(7.7, "LDIP4_19", S::Never, 4),
    surtax(8.9, 3.8, "LDIP4_20"),
    surtax(8.9, 8.2, "LDIP4_21"),
    surtax(8.9, 12.6, "LDIP4_22"),
    lineCode(8.9, "LDIP4_23", S::Never, 4),
    amount9(10.1, 3.8, "LDIP4_24", 17),
    amount9(10.1, 8.2, "LDIP4_25", 17),
    amount9(10.1, 12.6, "LDIP4_26", 17),
    text9(10.9, 4.9, "LDIP4_27", 1),
    text9(10.9, 8.3, "LDIP4_28", 1),
    tick(10.92, 11.25, "LDIP4_29", 8),
    tick(10.92, 15.63, "LDIP4_30", 8),
    month9(12.1, 3.8, "LDIP4_31"),
    amount9(12.1, 4.8, "LDIP4_32", 17),
    amount9(12.1, 9.4, "LDIP4_33", 17),
    amount9(12.1, 14, "LDIP4_34", 17),
    text9(12.1, 18.2, "LDIP4_35", 1),
    month9(13.7, 3.8, "LDIP4_36"),
    amount9(13.7, 4.9, "LDIP4_37", 14),
    amount9(13.7, 8.6, "LDIP4_38", 14),
    amount9(13.7, 12.2, "LDIP4_39", 14),
    amount9(13.7, 15.8, "LDIP4_40", 14),
    amount9(14.9, 4.9, "LDIP4_41", 14),
    amount9(14.9, 8.6, "LDIP4_42", 14),
    amount9(14.9, 12.2, "LDIP4_43", 14),
    month9(16.1, 3.8, "LDIP4_44"),
    amount9(16.1, 4.9, "LDIP4_45", 17),
    text9(17.7, 3.8, "LDIP4_46", 1),
    amount9(17.7, 4.8, "LDIP4_47", 14),
    amount9(17.7, 7.9, "LDIP4_48", 14),
    amount9(17.7, 11.6, "LDIP4_49", 14),
    amount9(17.7, 14.7, "LDIP4_50", 14),
    amount9(18.9, 4.8, "LDIP4_51", 14),
    amount9(18.9, 7.9, "LDIP4_52", 14),
    amount9(18.9, 11.6, "LDIP4_53", 14),
    amount9(18.9, 14.7, "LDIP4_54", 14),
    amount9(20.1, 4.8, "LDIP4_55", 14),
    amount9(20.1, 7.9, "LDIP4_56", 14),
    amount9(20.1, 11.6, "LDIP4_57", 14),
    amount9(20.1, 14.7, "LDIP4_58", 14),
    amount9(21.3, 4.8, "LDIP4_59", 14),
    amount9(21.3, 7.9, "LDIP4_60", 14),
    amount9(21.3, 11.6, "LDIP4_61", 14),
    amount9(21.3, 14.7, "LDIP4_62", 14),
    fiscalCode(22.5, 4.9, "LDIP4_63"),
    at(22.5, 10.52, "LDIP4_64", R::AsStored, 5, S::WhenNumericZero, 9),
    part(22.5, 13.3, "LDIP4_65", 3, 2, 9),
    part(22.5, 14.1, "LDIP4_65", 1, 2, 9),
    part(22.5, 17.2, "LDIP4_66", 3, 2, 9),
    part(22.5, 17.9, "LDIP4_66", 1, 2, 9),
};
constexpr Group DIP1_GROUPS[] = {{"Certificazione", DIP1_HEADER},
                                 {"Dati anagrafici del percipiente", DIP1_PAYEE},
                                 {"Dati fiscali", DIP1_FISCAL}};
// Both head boxes share the one caption of their line.
constexpr Group DIP2_GROUPS[] = {{"Intestazione", DIP2_PAYEE},
                                 {"", DIP_NUMBER_P2},
                                 {"Trattamento di fine rapporto e indennita'", DIP2_BODY}};
constexpr Group DIP3_GROUPS[] = {
    {"Intestazione", DIP2_PAYEE}, {"", DIP_NUMBER_P2}, {"Dati fiscali e previdenziali", DIP3_BODY}};
constexpr Group DIP4_GROUPS[] = {
    {"Intestazione", DIP2_PAYEE}, {"", DIP_NUMBER_P2}, {"Assistenza fiscale", DIP4_BODY}};

constexpr Group AUT_GROUPS[] = {{"Certificazione", AUT_HEADER},
                                {"Dati del percipiente", AUT_PAYEE},
                                {"Dati relativi alle somme erogate", AUT_CERTIFICATION}};

// The table of the repeated line is left out because its rows are not centimetres; imageGroups
// appends it once for each line of the page. The same holds for the regional lines of the next
// page.
constexpr Group ST_GROUPS[] = {{"Quadro ST", ST_HEADER}, {"Sostituto", ST_AGENT}};
constexpr Group SX_GROUPS[] = {{"Quadro SX", SX_FIXED}};

constexpr Group FRONT1[] = {{"Identificazione della dichiarazione", HEADER}};
// The declarant's code at the head of a sheet belongs to no block of the sheet: its blocks' titles
// stand beside their own first rows.
constexpr Group FRONT2[] = {{"", std::span(P2_HEAD).first(1)},
                            {"Dati del sostituto", std::span(P2_HEAD).subspan(1)},
                            {"Persone fisiche", P2_PERSON},
                            {"Soggetti diversi dalle persone fisiche", P2_COMPANY},
                            {"Domicilio per la notificazione degli atti", P2_TAIL}};
// The code at the head is split off by position, so it has to stay the first entry of
// P3_REPRESENTATIVE, as of P2_HEAD above. An entry put before it would take its place outside the
// titled block.
constexpr Group FRONT3[] = {{"", std::span(P3_REPRESENTATIVE).first(1)},
                            {"Rappresentante firmatario", std::span(P3_REPRESENTATIVE).subspan(1)},
                            {"Sezione I", SECTION_1},
                            {"Sezione II", SECTION_2},
                            {"Sezione III", SECTION_3},
                            {"Sezione IV", SECTION_4},
                            {"Firma della dichiarazione", P3_SIGNATURE},
                            {"Revisore, impegno alla presentazione telematica", P3_TAIL}};

// The file names also serve as keys: imageGroups compares them with QUAST07.BMP and QUASX07.BMP to
// add the repeated lines, so a renamed entry would lose them. roomAfter walks this list too.
constexpr Page PAGES[] = {
    {"front107.BMP", "Frontespizio - foglio 1", FRONT1},
    {"front207.BMP", "Frontespizio - foglio 2", FRONT2},
    {"front307.BMP", "Frontespizio - foglio 3", FRONT3},
    {"LADIP107.BMP", "Certificazione lavoro dipendente - foglio 1", DIP1_GROUPS},
    {"LADIP207.BMP", "Certificazione lavoro dipendente - foglio 2", DIP2_GROUPS},
    {"LADIP307.BMP", "Certificazione lavoro dipendente - foglio 3", DIP3_GROUPS},
    {"LADIP407.BMP", "Certificazione lavoro dipendente - foglio 4", DIP4_GROUPS},
    {"LAVAUT07.BMP", "Certificazione lavoro autonomo", AUT_GROUPS},
    {"QUAST07.BMP", "Quadro ST", ST_GROUPS},
    {"QUASX07.BMP", "Quadro SX", SX_GROUPS},
};

} // namespace

std::span<const Page> pages()
{
    return PAGES;
}

// Returns the page's own groups and, for a grid page, one more for each repeated line with its
// real rows. The spans of those point into a static store from which nothing is removed, so groups
// from earlier calls stay valid.
std::vector<Group> imageGroups(const Page &page)
{
    std::vector<Group> groups(page.groups.begin(), page.groups.end());
    // The grid pages' lines, laid over every row; kept for the life of the program.
    static std::vector<std::vector<Item>> rows;
    if (std::string_view(page.file) == "QUAST07.BMP") {
        double top1 = st::FIRST_TOP1, top2 = st::FIRST_TOP2;
        // The first line stands at the starting tops. advance takes the number of the line just
        // laid and must come last in the loop, because the marks' drop is worked out from this
        // line's top2.
        for (int counter = 1; counter <= st::LINES_PER_PAGE; ++counter) {
            std::vector<Item> items;
            for (Item item : ST_LINE) {
                item.row = (item.row == 1 ? top1 : top2) + (item.drop ? st::drop(top2) : 0);
                items.push_back(item);
            }
            // Stored before the group is made, so that the span points at the kept vector and not
            // at the local one. When rows grows, its vectors are moved with their contents in
            // place, and the older spans still hold.
            rows.push_back(std::move(items));
            groups.push_back({counter == 1 ? "Righi" : "", rows.back(), counter == 1});
            st::advance(counter, top1, top2);
        }
    } else if (std::string_view(page.file) == "QUASX07.BMP") {
        double row = sx::FIRST_ROW;
        // Thirty lines of six amounts, numbered from 2 because the fixed boxes belong to row 001.
        // seq only picks out the first line for the title; the position comes from row.
        for (int seq = 2; seq <= 31; ++seq) {
            std::vector<Item> items;
            for (Item item : SX_REGIONAL) {
                item.row = row;
                items.push_back(item);
            }
            rows.push_back(std::move(items));
            groups.push_back({seq == 2 ? "Righi regionali" : "", rows.back(), seq == 2});
            row = sx::next(row);
        }
    }
    return groups;
}

namespace employee {
// These accessors give the tables themselves, not copies. roomAfter knows an item by its address,
// so a caller that copies the items loses the fitting of long texts.
std::span<const Item> page1Header()
{
    return DIP1_HEADER;
}
std::span<const Item> page1Payee()
{
    return DIP1_PAYEE;
}
std::span<const Item> page1Fiscal()
{
    return DIP1_FISCAL;
}
std::span<const Item> page2Payee()
{
    return DIP2_PAYEE;
}
std::span<const Item> page2Number()
{
    return DIP_NUMBER_P2;
}
std::span<const Item> page2Body()
{
    return DIP2_BODY;
}
std::span<const Item> page3Body()
{
    return DIP3_BODY;
}
std::span<const Item> page4Body()
{
    return DIP4_BODY;
}
} // namespace employee

namespace selfemployment {
std::span<const Item> header()
{
    return AUT_HEADER;
}
std::span<const Item> payee()
{
    return AUT_PAYEE;
}
std::span<const Item> certification()
{
    return AUT_CERTIFICATION;
}
} // namespace selfemployment

namespace st {
std::span<const Item> header()
{
    return ST_HEADER;
}
std::span<const Item> agent()
{
    return ST_AGENT;
}
// The rows are 1 and 2, so the caller has to supply centimetres through the form of printItems
// that takes a row function, by the same rule as imageGroups: top1 or top2, plus drop for the
// items that have it set.
std::span<const Item> line()
{
    return ST_LINE;
}
// counter is the number, from 1, of the line just placed. The first rows of lines two and three
// lie 2.0 and 3.6 cm below that of line one, their second rows 1.6 and 3.2, so from the second
// line on the two rows of a line are 0.4 cm closer together.
void advance(int counter, double &top1, double &top2)
{
    top1 += counter == 1 ? 2.0 : 1.6;
    top2 += 1.6;
}
// Takes the top2 of the line being placed, before advance changes it: at 15.4 a mark goes down
// 0.08 cm, from 15.5 on only 0.06.
double drop(double top2)
{
    return top2 < 15.5 ? 0.08 : 0.06;
}
} // namespace st

namespace sx {
std::span<const Item> fixed()
{
    return SX_FIXED;
}
std::span<const Item> regional()
{
    return SX_REGIONAL;
}
// The step depends on the row being left: 15.6 leads to 16.0, and that to 16.39. Rows are reached
// by repeated steps, so a change to one step moves all the lines after it.
double next(double row)
{
    return row + (row < 15.8 ? 0.4 : 0.39);
}
} // namespace sx

namespace cover {
std::span<const Item> header()
{
    return HEADER;
}
std::span<const Item> page2Head()
{
    return P2_HEAD;
}
std::span<const Item> page2Person()
{
    return P2_PERSON;
}
std::span<const Item> page2Company()
{
    return P2_COMPANY;
}
std::span<const Item> page2Tail()
{
    return P2_TAIL;
}
std::span<const Item> page3Representative()
{
    return P3_REPRESENTATIVE;
}
std::span<const Item> page3Section(int section)
{
    static constexpr std::array<std::span<const Item>, 4> sections{SECTION_1, SECTION_2, SECTION_3,
                                                                   SECTION_4};
    return sections.at(std::size_t(std::clamp(section, 0, 3)));
}
std::span<const Item> page3Signature()
{
    return P3_SIGNATURE;
}
std::span<const Item> page3Tail()
{
    return P3_TAIL;
}
} // namespace cover

// The centimetres from an item's column to the next box on its line, or to the 20 cm edge when
// nothing follows. In P2_HEAD, FR_3 at 3.8 has FR_2 at 12.6 after it and gets 8.8.
double roomAfter(const Item &item)
{
    constexpr double PRINTABLE_WIDTH = 20;
    static const std::unordered_map<const Item *, double> rooms = [] {
        std::unordered_map<const Item *, double> found;
        // The tables printed together on one page; a grid page's line, whose rows stand for the
        // grid's, apart from its fixed boxes.
        std::vector<std::vector<std::span<const Item>>> pageTables;
        for (const Page &page : PAGES) {
            // The tables of a page are searched together, because a neighbour may belong to
            // another group: the code at 4.8 in DIP2_PAYEE has 7.95 cm before the number at 12.75
            // in DIP_NUMBER_P2.
            std::vector<std::span<const Item>> tables;
            for (const Group &group : page.groups)
                tables.push_back(group.items);
            pageTables.push_back(tables);
        }
        pageTables.push_back({ST_LINE});
        pageTables.push_back({SX_REGIONAL});
        for (const auto &tables : pageTables) {
            for (const auto &table : tables) {
                for (const Item &item : table) {
                    double next = PRINTABLE_WIDTH;
                    for (const auto &other : tables) {
                        for (const Item &o : other) {
                            // Only the first box of the other item counts, its leftmost: the day
                            // of a date, or the all-months mark. An item's own later boxes are no
                            // limit, so a date's room runs past them to the next item.
                            const double col = boxColumns(o).front();
                            // Rows less than 0.1 cm apart are one line, which joins 2.9 with 2.95
                            // in DIP4_BODY. The 0.01 keeps an item from being its own neighbour
                            // and passes over boxes that share its column.
                            if (std::abs(o.row - item.row) < 0.1 && col > item.col + 0.01)
                                next = std::min(next, col);
                        }
                    }
                    // emplace keeps the first value found, so a table used on several pages keeps
                    // its room from the first of them. DIP2_PAYEE has the same neighbour on all
                    // three of its pages.
                    found.emplace(&item, next - item.col);
                }
            }
        }
        return found;
    }();
    // A copy of an item, such as imageGroups makes, has another address, so it is not found and
    // gets the whole printable width.
    const auto it = rooms.find(&item);
    return it == rooms.end() ? PRINTABLE_WIDTH : it->second;
}

// In DIP1_PAYEE, PERC_5 at 8.2 has 6.5 cm before the box at 14.7, less 0.1. Thirty-five characters
// of size 9 take about 6.67 cm, so the size becomes 9 x 6.4 / 6.67 = 8.64, cut to 8.6; 33
// characters take about 6.29 cm and keep size 9.
double fittedSize(const Item &item, double characters)
{
    // The next box's frame begins a little left of its column; a little space is left before it.
    const double room = roomAfter(item) - 0.1;
    const double width = courierWidth(characters, item.size);
    if (characters <= 0 || width <= room)
        return item.size;
    // Rounded down to a tenth of a point, as rounding up could carry the text back over the limit.
    return std::floor(item.size * room / width * 10) / 10;
}

// The width of one box, not of the whole item: a date gives 2, the digits of its day or month, and
// a row of characters gives 1. Percentages count 6 whatever n is, enough for 100 with two
// decimals.
int widthInCharacters(const Item &item)
{
    switch (item.render) {
    case Render::Literal:
        // A literal keeps its printed text in field itself, where other forms keep a field's name.
        return int(std::char_traits<char>::length(item.field));
    case Render::XWhen1:
    case Render::EventCode:
    case Render::MonthBoxes:
    case Render::CharBoxes:
    case Render::BelowOne:
        return 1;
    case Render::TwoDigits:
        return 2;
    case Render::Percent:
        return 6;
    case Render::DayMonthYear:
    case Render::MonthYear:
        return 2;
    case Render::First:
    case Render::TrimmedFirst:
    case Render::RightAligned:
    case Render::Amount:
    case Render::Part:
    case Render::Count:
    case Render::Rounded:
    case Render::Joined:
        return item.n;
    default:
        break;
    }
    // Reached by forms that print the value whole, such as AsStored and Trimmed: n is the width
    // the table states for the box, and 16 is used when it states none.
    return item.n > 0 ? item.n : 16;
}

// Shared by render and boxColumns, so a printed character and its box get exactly the same column,
// rounding included. A count of 0 gives an empty list.
std::vector<double> steppedColumns(double first, double step, int count)
{
    std::vector<double> columns;
    double col = first;
    for (int k = 0; k < count; ++k) {
        columns.push_back(col);
        col += step;
    }
    return columns;
}

// One column for each box, the leftmost first. roomAfter takes the front of this list, so it must
// not be empty: an item of character boxes needs an n of at least 1.
std::vector<double> boxColumns(const Item &item)
{
    switch (item.render) {
    case Render::DayMonthYear:
        return {item.col, item.col2, item.col3};
    case Render::MonthYear:
        return {item.col, item.col2};
    case Render::MonthBoxes: {
        std::vector<double> columns = steppedColumns(item.col2, item.col3, item.n);
        columns.insert(columns.begin(), item.col);
        return columns;
    }
    case Render::CharBoxes:
        return steppedColumns(item.col, item.col2, item.n);
    default:
        break;
    }
    return {item.col};
}

} // namespace layout
