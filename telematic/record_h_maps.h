#pragma once

// The field maps of record H: the payee block and the certification. The writer walks them to
// build the records; the reload walks the same rows back.

#include "column_map.h"
#include "value_writers.h"

// The payee block, row 1 of the module only, from PERCPARCELLE.
inline constexpr Column PAYEE_BLOCK[] = {
    {"001", "CFP", Form::Text, 16, SCRIVICAMPOCF, When::Domestic},
    {"002", "APARC_1", Form::JoinedName, 0, SCRIVICAMPOTESTO, When::CfpNumeric, "APARC_2"},
    {"002", "APARC_1", Form::Text, 0, SCRIVICAMPOTESTO, When::CfpNotNumeric},
    {"003", "APARC_2", Form::Text, 0, SCRIVICAMPOTESTO, When::CfpNotNumeric},
    {"004", "APARC_3", Form::Text, 0, SCRIVICAMPOTESTO},
    {"005", "APARC_4", Form::Date, 0, SCRIVICAMPONUM5},
    {"006", "APARC_5", Form::Text, 0, SCRIVICAMPOTESTO},
    {"007", "APARC_6", Form::Text, 0, SCRIVICAMPOALFA},
    {"008", "APARC_7", Form::Text, 0, SCRIVICAMPOTESTO},
    {"009", "APARC_8", Form::Text, 0, SCRIVICAMPOALFA},
    {"010", "APARC_9", Form::Text, 0, SCRIVICAMPON2},
    {"011", "APARC_10", Form::Text, 0, SCRIVICAMPOTESTO},
    {"012", nullptr, Form::One, 0, SCRIVICAMPONUM, When::Ticked, "APARC_15"},
    {"013", "APARC_16", Form::Text, 0, SCRIVICAMPON1},
    {"014", "APARC_11", Form::Text, 0, SCRIVICAMPOTESTO},
    {"015", "APARC_12", Form::Text, 0, SCRIVICAMPOTESTO},
    {"016", "APARC_13", Form::Text, 0, SCRIVICAMPOTESTO},
    {"017", "APARC_14", Form::Text, 0, SCRIVICAMPON3},
};

// Every certification, in its own row, from QUADROLAUT.
inline constexpr Column CERTIFICATION[] = {
    {"018", "LAUT_1", Form::Text, 0, SCRIVICAMPOTESTO},
    {"019", "LAUT_2", Form::Text, 0, SCRIVICAMPONUM4},
    {"020", nullptr, Form::One, 0, SCRIVICAMPONUM, When::Ticked, "LAUT_3"},
    {"021", "LAUT_4", Form::Amount, 14, SCRIVICAMPOPOS},
    {"022", "LAUT_5", Form::Amount, 14, SCRIVICAMPOPOS},
    {"023", "LAUT_6", Form::Amount, 15, SCRIVICAMPOPOS},
    {"024", "LAUT_7", Form::Amount, 14, SCRIVICAMPOPOS},
    {"025", "LAUT_15", Form::Amount, 14, SCRIVICAMPOPOS},
    {"026", "LAUT_8", Form::Amount, 14, SCRIVICAMPOPOS},
    {"027", "LAUT_9", Form::Amount, 14, SCRIVICAMPOPOS},
    {"028", "LAUT_16", Form::Amount, 14, SCRIVICAMPOPOS},
    {"029", "LAUT_10", Form::Amount, 14, SCRIVICAMPOPOS},
    {"030", "LAUT_11", Form::Amount, 14, SCRIVICAMPOPOS},
    {"031", "LAUT_12", Form::Amount, 14, SCRIVICAMPOPOS},
    {"032", "LAUT_13", Form::Amount, 15, SCRIVICAMPOPOS},
    {"033", "LAUT_17", Form::Amount, 15, SCRIVICAMPOPOS},
    {"034", "LAUT_18", Form::Amount, 15, SCRIVICAMPOPOS},
    {"035", "LAUT_19", Form::Amount, 15, SCRIVICAMPOPOS},
    {"036", "LAUT_20", Form::Amount, 15, SCRIVICAMPOPOS},
    {"037", "LAUT_21", Form::Amount, 15, SCRIVICAMPOPOS},
    {"038", "LAUT_22", Form::Amount, 15, SCRIVICAMPOPOS},
};
