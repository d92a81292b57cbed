#pragma once

// The field maps of sections ST and SX: which column of which row carries which field. The
// writer walks them to build records E and F; the reload walks the same rows back.

#include "column_map.h"
#include "value_writers.h"

// One line of the section: the row is its place in the module, 2 to 13.
inline constexpr Column ST_LINE[] = {
    {"1", "ST_1", Form::MonthYear, 0, SCRIVICAMPON6},
    {"2", "ST_2", Form::Amount, 13, SCRIVICAMPOPOS},
    {"3", "ST_3", Form::Amount, 13, SCRIVICAMPOPOS},
    {"4", "ST_4", Form::Amount, 13, SCRIVICAMPOPOS},
    {"5", "ST_5", Form::Amount, 13, SCRIVICAMPOPOS},
    {"6", "ST_6", Form::Amount, 13, SCRIVICAMPOPOS},
    {"7", nullptr, Form::One, 0, SCRIVICAMPONUM, When::Ticked, "ST_15"},
    {"8", "ST_7", Form::Text, 0, SCRIVICAMPOTESTO},
    {"9", "ST_10", Form::Text, 0, SCRIVICAMPOTESTO},
    {"10", nullptr, Form::One, 0, SCRIVICAMPONUM, When::Ticked, "ST_12"},
    {"11", "ST_13", Form::Text, 0, SCRIVICAMPON2},
    {"12", "ST_14", Form::Date, 0, SCRIVICAMPONUM5},
};

// Line SX1, from the declaration-level row.
inline constexpr Column SX1[] = {
    {"1", "SX_1", Form::Amount, 14, SCRIVICAMPOPOS},
    {"2", "SX_11", Form::Amount, 14, SCRIVICAMPOPOS},
    {"3", "SX_12", Form::Amount, 14, SCRIVICAMPOPOS},
    {"4", "SX_24", Form::Amount, 14, SCRIVICAMPOPOS},
};

// Line SX4 (the totals) and every regional line SX5 to SX34.
inline constexpr Column SIX_AMOUNTS[] = {
    {"1", "SX_2", Form::Amount, 14, SCRIVICAMPOPOS},
    {"2", "SX_3", Form::Amount, 14, SCRIVICAMPOPOS},
    {"3", "SX_4", Form::Amount, 14, SCRIVICAMPOPOS},
    {"4", "SX_5", Form::Amount, 14, SCRIVICAMPOPOS},
    {"5", "SX_6", Form::Amount, 14, SCRIVICAMPOPOS},
    {"6", "SX_7", Form::Amount, 14, SCRIVICAMPOPOS},
};

// Lines SX35 to SX41 come from the declaration-level row but follow the regional lines.
struct KeptBox
{
    int row;
    const char *column;
    const char *field;
};

inline constexpr KeptBox FLAGS[] = {{35, "1", "SX_8"}, {35, "2", "SX_9"}, {35, "3", "SX_10"}};

inline constexpr KeptBox AMOUNTS[] = {
    {36, "1", "SX_13"}, {36, "2", "SX_14"}, {37, "1", "SX_15"}, {37, "2", "SX_16"},
    {39, "1", "SX_17"}, {39, "2", "SX_18"}, {39, "3", "SX_19"}, {41, "1", "SX_20"},
    {41, "2", "SX_25"}, {41, "3", "SX_26"}, {41, "4", "SX_21"}, {41, "5", "SX_22"},
    {41, "6", "SX_23"},
};
