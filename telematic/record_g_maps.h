/*
 * Holds, as compile-time tables, which stored field goes to which column of record G, in what
 * form, through which writer and under what condition. The Column tables are handed whole to
 * writeColumns with a MapContext that names the recordset and the row. Quadro DD has a row type of
 * its own, DdColumn, walked one row at a time because some of its columns depend on what earlier
 * rows of their surcharge group wrote. At the end, constexpr functions compare the
 * first-certification rows with onceperpayee::FIRST_ONLY, so the maps and that list have to change
 * together or the build stops.
 */
#pragma once

// The field maps of record G: the payee block, quadri DB, DC and DD. The writer walks them to
// build the records; the reload reads the same rows back.

#include "column_map.h"
#include "once_per_payee.h"
#include "value_writers.h"

#include <string_view>

namespace record_g {

// The payee's data, row 1, from PERCETTORI.
inline constexpr Column PAYEE_BLOCK[] = {
    {"001", "CFP", Form::Text, 16, SCRIVICAMPOCF},
    {"002", "PERC_1", Form::Text, 30, SCRIVICAMPOTESTO},
    {"003", "PERC_2", Form::Text, 30, SCRIVICAMPOTESTO},
    {"004", "PERC_3", Form::Text, 1, SCRIVICAMPOTESTO},
    {"005", "PERC_4", Form::Date, 0, SCRIVICAMPONUM5},
    {"006", "PERC_5", Form::Text, 40, SCRIVICAMPOTESTO},
    {"007", "PERC_6", Form::Text, 2, SCRIVICAMPOALFA},
    {"008", "PERC_14", Form::Text, 1, SCRIVICAMPOTESTO},
    {"009", "PERC_7", Form::Text, 2, SCRIVICAMPOTESTO, When::NotDoubleZero},
    {"010", "PERC_15", Form::Text, 0, SCRIVICAMPON1},
    {"011", "PERC_8", Form::Text, 40, SCRIVICAMPOTESTO},
    {"012", "PERC_9", Form::Text, 2, SCRIVICAMPOALFA},
    {"013", "PERC_10", Form::Text, 4, SCRIVICAMPOTESTO},
};

// The domicile at the start of the next year, only while the employment has not ended.
inline constexpr Column CURRENT_DOMICILE[] = {
    {"014", "PERC_16", Form::Text, 40, SCRIVICAMPOTESTO},
    {"015", "PERC_17", Form::Text, 2, SCRIVICAMPOALFA},
    {"016", "PERC_18", Form::Text, 4, SCRIVICAMPOTESTO},
};

using F = Form;
using W = When;

// Quadro DB up to column 068, from QUADROLDIP1.
inline constexpr Column DB_FIRST_PART[] = {
    {"001", "LDIP1_1", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"002", "LDIP1_2", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"003", "LDIP1_4", F::Leading, 0, SCRIVICAMPOPOS, W::First},
    {"004", "LDIP1_65", F::Leading, 0, SCRIVICAMPOPOS, W::First},
    {"005", "LDIP1_5", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"006", "LDIP1_7", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"007", "LDIP1_8", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"A07", "LDIP1_74", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"008", "LDIP1_9", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"009", "LDIP1_10", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"010", "LDIP1_11", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"A10", "LDIP1_75", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"011", "LDIP1_12", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"012", "LDIP1_13", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"013", "LDIP1_14", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"014", "LDIP1_15", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"015", "LDIP1_16", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"016", "LDIP1_17", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"017", "LDIP1_66", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"018", "LDIP1_27", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"019", "LDIP1_67", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"020", "LDIP1_68", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"021", "LDIP1_20", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"022", "LDIP1_58", F::Amount, 12, SCRIVICAMPOPOS, W::First},
    {"023", "LDIP1_59", F::Leading, 0, SCRIVICAMPONUM4},
    {"024", "LDIP1_60", F::Amount, 18, SCRIVICAMPOPOS},
    {"025", "LDIP1_61", F::Amount, 18, SCRIVICAMPOPOS},
    {"026", "LDIP1_23", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"027", "LDIP1_21", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"028", "LDIP1_24", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"029", "LDIP1_25", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"030", "LDIP1_26", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"031", "LDIP1_62", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"032", "LDIP1_63", F::Text, 16, SCRIVICAMPOCF},
    {"033", "LDIP1_29", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"034", nullptr, F::One, 0, SCRIVICAMPONUM, W::FirstTicked, "LDIP1_30"},
    {"035", nullptr, F::One, 0, SCRIVICAMPONUM, W::FirstTicked, "LDIP1_6"},
    {"036", nullptr, F::One, 0, SCRIVICAMPONUM, W::FirstTicked, "LDIP1_64"},
    {"037", "LDIP1_69", F::Text, 1, SCRIVICAMPOTESTO, W::First},
    {"038", "LDIP1_31", F::Leading, 0, SCRIVICAMPOPOS, W::First},
    {"039", "LDIP1_32", F::Amount, 13, SCRIVICAMPOPOS, W::First},
    {"040", "LDIP1_70", F::Amount, 13, SCRIVICAMPOPOS, W::First},
    {"041", "LDIP1_71", F::Amount, 13, SCRIVICAMPOPOS, W::First},
    {"042", "LDIP1_72", F::Leading, 0, SCRIVICAMPOPOS, W::First},
    {"043", "LDIP1_33", F::Amount, 14, SCRIVICAMPOPOS, W::First},
    {"044", "LDIP1_34", F::Amount, 15, SCRIVICAMPOPOS, W::First},
    {"045", "LDIP1_35", F::Amount, 15, SCRIVICAMPOPOS, W::First},
    {"046", "LDIP1_36", F::Amount, 14, SCRIVICAMPOPOS, W::First},
    {"047", "LDIP1_37", F::Text, 16, SCRIVICAMPOCF, W::NotHeir},
    {"048", "LDIP1_38", F::LastDigit, 0, SCRIVICAMPOPOS},
    {"049", "LDIP1_39", F::LastDigit, 0, SCRIVICAMPOPOS},
    {"050", "LDIP1_40", F::Amount, 13, SCRIVICAMPOPOS},
    {"051", "LDIP1_41", F::Amount, 13, SCRIVICAMPOPOS},
    {"052", "LDIP1_42", F::Amount, 13, SCRIVICAMPOPOS},
    {"053", "LDIP1_43", F::Amount, 13, SCRIVICAMPOPOS},
    {"054", "LDIP1_44", F::Amount, 13, SCRIVICAMPOPOS},
    {"055", "LDIP1_45", F::Amount, 13, SCRIVICAMPOPOS},
    {"056", "LDIP1_46", F::Amount, 13, SCRIVICAMPOPOS},
    {"057", "LDIP1_47", F::Amount, 13, SCRIVICAMPOPOS, W::First},
    {"058", "LDIP1_48", F::Amount, 13, SCRIVICAMPOPOS, W::First},
    {"059", "LDIP1_49", F::Amount, 13, SCRIVICAMPOPOS, W::First},
    {"060", "LDIP1_50", F::Amount, 13, SCRIVICAMPOPOS, W::First},
    {"061", "LDIP1_76", F::Leading, 0, SCRIVICAMPONUM4, W::First},
    {"062", "LDIP1_51", F::Amount, 12, SCRIVICAMPOPOS},
    {"063", "LDIP1_52", F::Amount, 12, SCRIVICAMPOPOS},
    {"064", "LDIP1_53", F::Amount, 12, SCRIVICAMPOPOS},
    {"065", "LDIP1_54", F::Amount, 12, SCRIVICAMPOPOS},
    {"066", "LDIP1_55", F::Amount, 12, SCRIVICAMPOPOS},
    {"067", "LDIP1_56", F::Leading, 0, SCRIVICAMPONUM4},
    {"068", "LDIP1_73", F::Text, 16, SCRIVICAMPOCF},
};

// Quadro DB from column 069, from QUADROLDIP2: severance pay and other indemnities. A period in
// years and months is a pair of columns, "A" the years and "B" the months.
inline constexpr Column DB_SECOND_PART[] = {
    {"069", "LDIP2_1", F::Amount, 13, SCRIVICAMPOPOS},
    {"070", "LDIP2_2", F::Amount, 13, SCRIVICAMPOPOS},
    {"071", "LDIP2_3", F::Amount, 13, SCRIVICAMPOPOS},
    {"072", "LDIP2_4", F::Amount, 13, SCRIVICAMPOPOS},
    {"073", "LDIP2_5", F::AsStored, 0, SCRIVICAMPODEC},
    {"074", "LDIP2_6", F::Date, 0, SCRIVICAMPONUM5},
    {"075", "LDIP2_7", F::Date, 0, SCRIVICAMPONUM5},
    {"076", "LDIP2_15", F::Amount, 10, SCRIVICAMPOPOS},
    {"077", "LDIP2_16", F::Leading, 0, SCRIVICAMPOPOS},
    {"078", nullptr, F::One, 0, SCRIVICAMPONUM, W::Ticked, "LDIP2_17"},
    {"079", "LDIP2_82", F::Text, 0, SCRIVICAMPOCF},
    {"A80", "LDIP2_8", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"B80", "LDIP2_9", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"A81", "LDIP2_10", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"B81", "LDIP2_11", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"A82", "LDIP2_24", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"B82", "LDIP2_25", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"083", "LDIP2_34", F::AsStored, 0, SCRIVICAMPODEC},
    {"084", "LDIP2_32", F::Amount, 13, SCRIVICAMPOPOS},
    {"085", "LDIP2_37", F::Amount, 13, SCRIVICAMPOPOS},
    {"086", "LDIP2_33", F::Leading, 0, SCRIVICAMPONUM4},
    {"087", "LDIP2_18", F::Amount, 13, SCRIVICAMPOPOS},
    {"088", "LDIP2_19", F::Text, 0, SCRIVICAMPOTESTO, W::NotZeroText},
    {"089", "LDIP2_20", F::Amount, 13, SCRIVICAMPOPOS},
    {"090", "LDIP2_21", F::Leading, 0, SCRIVICAMPONUM4},
    {"091", "LDIP2_39", F::Text, 0, SCRIVICAMPOCF},
    {"A92", "LDIP2_43", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"B92", "LDIP2_44", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"A93", "LDIP2_50", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"B93", "LDIP2_51", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"A94", "LDIP2_12", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"B94", "LDIP2_13", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"095", "LDIP2_83", F::AsStored, 0, SCRIVICAMPODEC},
    {"096", "LDIP2_22", F::Amount, 13, SCRIVICAMPOPOS},
    {"097", "LDIP2_23", F::Amount, 13, SCRIVICAMPOPOS},
    {"098", "LDIP2_26", F::Text, 0, SCRIVICAMPOTESTO, W::NotZeroText},
    {"099", "LDIP2_46", F::Amount, 13, SCRIVICAMPOPOS},
    {"100", "LDIP2_45", F::Leading, 0, SCRIVICAMPONUM4},
    {"101", "LDIP2_27", F::Amount, 13, SCRIVICAMPOPOS},
    {"102", "LDIP2_28", F::AsStored, 0, SCRIVICAMPODEC},
    {"103", "LDIP2_121", F::Amount, 13, SCRIVICAMPOPOS},
    {"104", "LDIP2_55", F::Amount, 13, SCRIVICAMPOPOS},
    {"105", "LDIP2_79", F::Text, 0, SCRIVICAMPOTESTO, W::NotZeroText},
    {"106", "LDIP2_56", F::Amount, 13, SCRIVICAMPOPOS},
    {"107", "LDIP2_120", F::Leading, 0, SCRIVICAMPONUM4},
    {"108", "LDIP2_57", F::Amount, 13, SCRIVICAMPOPOS},
    {"109", "LDIP2_122", F::Text, 0, SCRIVICAMPOTESTO, W::NotZeroText},
    {"110", "LDIP2_49", F::Amount, 13, SCRIVICAMPOPOS},
    {"111", "LDIP2_38", F::Text, 0, SCRIVICAMPOCF},
    {"A12", "LDIP2_102", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"B12", "LDIP2_103", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"A13", "LDIP2_104", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"B13", "LDIP2_105", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"A14", "LDIP2_74", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"B14", "LDIP2_75", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"115", "LDIP2_76", F::AsStored, 0, SCRIVICAMPODEC},
    {"116", "LDIP2_29", F::Amount, 13, SCRIVICAMPOPOS},
    {"117", "LDIP2_30", F::Amount, 13, SCRIVICAMPOPOS},
    {"118", "LDIP2_31", F::Text, 0, SCRIVICAMPOTESTO, W::NotZeroText},
    {"119", "LDIP2_40", F::Amount, 13, SCRIVICAMPOPOS},
    {"120", "LDIP2_106", F::Leading, 0, SCRIVICAMPONUM4},
    {"121", "LDIP2_47", F::Amount, 13, SCRIVICAMPOPOS},
    {"122", "LDIP2_63", F::Amount, 13, SCRIVICAMPOPOS},
    {"123", "LDIP2_36", F::Text, 0, SCRIVICAMPOTESTO},
    {"124", "LDIP2_69", F::Amount, 13, SCRIVICAMPOPOS},
    {"125", "LDIP2_107", F::Leading, 0, SCRIVICAMPONUM4},
    {"126", "LDIP2_35", F::Amount, 13, SCRIVICAMPOPOS},
    {"127", "LDIP2_123", F::Text, 0, SCRIVICAMPOTESTO, W::NotZeroText},
    {"128", "LDIP2_78", F::Amount, 13, SCRIVICAMPOPOS},
    {"129", "LDIP2_124", F::Text, 0, SCRIVICAMPOCF},
    {"130", "LDIP2_125", F::Text, 0, SCRIVICAMPON1},
    {"A31", "LDIP2_108", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"B31", "LDIP2_109", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"A32", "LDIP2_126", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"B32", "LDIP2_127", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"133", "LDIP2_77", F::Amount, 13, SCRIVICAMPOPOS},
    {"134", "LDIP2_110", F::Text, 0, SCRIVICAMPOTESTO, W::NotZeroText},
    {"135", "LDIP2_81", F::Amount, 13, SCRIVICAMPOPOS},
    {"136", "LDIP2_111", F::Leading, 0, SCRIVICAMPONUM4},
    {"137", "LDIP2_112", F::Text, 0, SCRIVICAMPOCF},
    {"138", "LDIP2_113", F::Text, 0, SCRIVICAMPOTESTO},
    {"139", "LDIP2_41", F::Amount, 13, SCRIVICAMPOPOS},
    {"A40", "LDIP2_128", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"B40", "LDIP2_129", F::TwoDigits, 0, SCRIVICAMPOPOS},
    {"141", "LDIP2_80", F::Amount, 13, SCRIVICAMPOPOS},
    {"142", "LDIP2_114", F::Text, 0, SCRIVICAMPOTESTO, W::NotZeroText},
    {"143", "LDIP2_115", F::Amount, 13, SCRIVICAMPOPOS},
    {"144", "LDIP2_116", F::Leading, 0, SCRIVICAMPONUM4},
    {"145", "LDIP2_48", F::Amount, 13, SCRIVICAMPOPOS},
    {"146", "LDIP2_52", F::Amount, 13, SCRIVICAMPOPOS},
    {"147", "LDIP2_53", F::AsStored, 0, SCRIVICAMPODEC},
    {"148", "LDIP2_117", F::Amount, 13, SCRIVICAMPOPOS},
    {"149", "LDIP2_118", F::Amount, 13, SCRIVICAMPOPOS},
    {"150", "LDIP2_59", F::Amount, 13, SCRIVICAMPOPOS},
    {"151", "LDIP2_60", F::AsStored, 0, SCRIVICAMPODEC},
    {"152", "LDIP2_61", F::AsStored, 0, SCRIVICAMPODEC},
    {"153", "LDIP2_54", F::Amount, 13, SCRIVICAMPOPOS},
    {"154", "LDIP2_58", F::Amount, 13, SCRIVICAMPOPOS},
    {"155", "LDIP2_62", F::Amount, 13, SCRIVICAMPOPOS},
    {"156", "LDIP2_64", F::Amount, 13, SCRIVICAMPOPOS},
    {"157", "LDIP2_65", F::Amount, 13, SCRIVICAMPOPOS},
    {"158", "LDIP2_67", F::Amount, 13, SCRIVICAMPOPOS},
    {"159", "LDIP2_66", F::Amount, 13, SCRIVICAMPOPOS},
    {"160", "LDIP2_119", F::Amount, 13, SCRIVICAMPOPOS},
    {"161", "LDIP2_70", F::Amount, 13, SCRIVICAMPOPOS},
    {"162", "LDIP2_68", F::Amount, 13, SCRIVICAMPOPOS},
    {"163", "LDIP2_71", F::Text, 0, SCRIVICAMPOCF},
    {"164", "LDIP2_72", F::Text, 0, SCRIVICAMPOCF},
    {"165", "LDIP2_73", F::AsStored, 0, SCRIVICAMPODEC},
    {"166", "LDIP2_84", F::Text, 0, SCRIVICAMPOTESTO},
    {"167", "LDIP2_85", F::Text, 0, SCRIVICAMPOTESTO},
    {"168", "LDIP2_86", F::Text, 0, SCRIVICAMPOTESTO},
    {"169", "LDIP2_87", F::Text, 0, SCRIVICAMPOTESTO},
    {"170", "LDIP2_88", F::Text, 0, SCRIVICAMPOTESTO},
    {"171", "LDIP2_89", F::Text, 0, SCRIVICAMPOTESTO},
    {"172", "LDIP2_90", F::Text, 0, SCRIVICAMPOTESTO},
    {"173", "LDIP2_91", F::Text, 0, SCRIVICAMPOTESTO},
    {"174", "LDIP2_92", F::Text, 0, SCRIVICAMPOTESTO},
    {"175", "LDIP2_93", F::Text, 0, SCRIVICAMPOTESTO},
    {"176", "LDIP2_94", F::Text, 0, SCRIVICAMPOTESTO},
    {"177", "LDIP2_95", F::Text, 0, SCRIVICAMPOTESTO},
    {"178", "LDIP2_96", F::Text, 0, SCRIVICAMPOTESTO},
    {"179", "LDIP2_97", F::Text, 0, SCRIVICAMPOTESTO},
    {"180", "LDIP2_98", F::Text, 0, SCRIVICAMPOTESTO},
    {"181", "LDIP2_99", F::Text, 0, SCRIVICAMPOTESTO},
    {"182", "LDIP2_100", F::Text, 0, SCRIVICAMPOTESTO},
    {"183", "LDIP2_101", F::Text, 0, SCRIVICAMPOTESTO},
};

// Block 1: INPS, section 1; left out of a collaboration-only certification.
inline constexpr Column DC_SOCIAL_SECURITY[] = {
    {"001", "LDIP3_3", F::Text, 0, SCRIVICAMPON10},
    {"002", nullptr, F::One, 0, SCRIVICAMPONUM, W::Ticked, "LDIP3_132"},
    {"003", nullptr, F::One, 0, SCRIVICAMPONUM, W::Ticked, "LDIP3_4"},
    {"004", "LDIP3_9", F::Rounded, 13, SCRIVICAMPOPOS},
    {"005", nullptr, F::One, 0, SCRIVICAMPONUM, W::Ticked, "LDIP3_79"},
    {"006", nullptr, F::One, 0, SCRIVICAMPONUM, W::Ticked, "LDIP3_80"},
    {"007", nullptr, F::One, 0, SCRIVICAMPONUM, W::Ticked, "LDIP3_81"},
    {"008", "LDIP3_78", F::Rounded, 13, SCRIVICAMPOPOS},
    {"009", "LDIP3_139", F::Amount, 13, SCRIVICAMPOPOS},
    {"010", nullptr, F::One, 0, SCRIVICAMPONUM, W::Ticked, "LDIP3_13"},
    {"011", "LDIP3_14", F::Months, 0, SCRIVICAMPONUM2, W::NotTicked, "LDIP3_13"},
};

// Block 2: INPS, section 2, the coordinated and continuous collaborations; always written.
inline constexpr Column DC_COLLABORATIONS[] = {
    {"012", "LDIP3_84", F::Amount, 13, SCRIVICAMPOPOS},
    {"013", "LDIP3_85", F::Amount, 13, SCRIVICAMPOPOS},
    {"014", "LDIP3_86", F::Amount, 13, SCRIVICAMPOPOS},
    {"015", "LDIP3_87", F::Amount, 13, SCRIVICAMPOPOS},
    {"016", nullptr, F::One, 0, SCRIVICAMPONUM, W::CollabTicked, "LDIP3_5"},
    {"017", "LDIP3_6", F::Months, 0, SCRIVICAMPONUM2, W::CollabNotTicked, "LDIP3_5"},
};

// Block 3: INPDAP; left out of a collaboration-only certification.
inline constexpr Column DC_INPDAP[] = {
    {"018", "LDIP3_15", F::Text, 0, SCRIVICAMPOCF},
    {"019", "LDIP3_16", F::Text, 0, SCRIVICAMPOTESTO},
    {"020", "LDIP3_17", F::Text, 0, SCRIVICAMPOTESTO},
    {"021", "LDIP3_18", F::Text, 0, SCRIVICAMPOPOS},
    {"A22", "LDIP3_19", F::Text, 0, SCRIVICAMPOPOS},
    {"B22", "LDIP3_11", F::Text, 0, SCRIVICAMPOPOS},
    {"023", "LDIP3_20", F::Text, 0, SCRIVICAMPOPOS},
    {"024", "LDIP3_21", F::Text, 0, SCRIVICAMPOPOS},
    {"025", "LDIP3_22", F::Leading, 0, SCRIVICAMPONUM4},
    {"026", "LDIP3_23", F::Amount, 13, SCRIVICAMPONONZERO},
    {"027", "LDIP3_24", F::Amount, 13, SCRIVICAMPONONZERO},
    {"028", "LDIP3_25", F::Amount, 13, SCRIVICAMPONONZERO},
    {"029", "LDIP3_26", F::Amount, 13, SCRIVICAMPONONZERO},
    {"030", "LDIP3_27", F::Amount, 13, SCRIVICAMPONONZERO},
    {"031", "LDIP3_28", F::Amount, 13, SCRIVICAMPONONZERO},
    {"032", "LDIP3_29", F::Amount, 13, SCRIVICAMPONONZERO},
    {"033", "LDIP3_30", F::Amount, 13, SCRIVICAMPONONZERO},
    {"034", "LDIP3_31", F::Amount, 13, SCRIVICAMPONONZERO},
    {"035", "LDIP3_32", F::Amount, 13, SCRIVICAMPONONZERO},
};

// Block 4: the further social-security data; left out of a collaboration-only certification.
inline constexpr Column DC_IPOST_INAIL[] = {
    {"A36", "LDIP3_133", F::Text, 0, SCRIVICAMPOTESTO},
    {"B36", "LDIP3_134", F::Text, 0, SCRIVICAMPOTESTO},
    {"C36", "LDIP3_135", F::Text, 0, SCRIVICAMPOTESTO},
    {"037", "LDIP3_88", F::Text, 0, SCRIVICAMPOCF},
    {"038", "LDIP3_89", F::Date, 0, SCRIVICAMPONUM5},
    {"039", "LDIP3_90", F::Date, 0, SCRIVICAMPONUM5},
    {"040", "LDIP3_91", F::Date, 0, SCRIVICAMPONUM5},
    {"041", "LDIP3_92", F::Count, 0, SCRIVICAMPOPOS},
    {"042", "LDIP3_93", F::Text, 0, SCRIVICAMPOPOS},
    {"043", "LDIP3_98", F::Text, 0, SCRIVICAMPOPOS},
    {"044", "LDIP3_99", F::Text, 0, SCRIVICAMPOPOS},
    {"045", "LDIP3_100", F::Text, 0, SCRIVICAMPOPOS},
    {"046", "LDIP3_101", F::Count, 0, SCRIVICAMPOPOS},
    {"047", "LDIP3_102", F::Text, 0, SCRIVICAMPOPOS},
    {"048", "LDIP3_124", F::Text, 0, SCRIVICAMPOPOS},
    {"049", "LDIP3_103", F::Text, 0, SCRIVICAMPOPOS},
    {"050", "LDIP3_125", F::Text, 0, SCRIVICAMPOPOS},
    {"051", "LDIP3_104", F::Text, 0, SCRIVICAMPOPOS},
    {"052", "LDIP3_126", F::Text, 0, SCRIVICAMPOPOS},
    {"053", "LDIP3_105", F::Text, 0, SCRIVICAMPOPOS},
    {"054", "LDIP3_127", F::Text, 0, SCRIVICAMPOPOS},
    {"055", "LDIP3_106", F::Amount, 13, SCRIVICAMPONONZERO},
    {"056", "LDIP3_107", F::Amount, 13, SCRIVICAMPONONZERO},
    {"057", "LDIP3_108", F::Amount, 13, SCRIVICAMPONONZERO},
    {"058", "LDIP3_109", F::Amount, 13, SCRIVICAMPONONZERO},
    {"059", "LDIP3_110", F::Amount, 13, SCRIVICAMPONONZERO},
    {"060", "LDIP3_111", F::Amount, 13, SCRIVICAMPONONZERO},
    {"061", "LDIP3_112", F::Amount, 13, SCRIVICAMPONONZERO},
    {"062", "LDIP3_113", F::Amount, 13, SCRIVICAMPONONZERO},
    {"063", "LDIP3_128", F::Amount, 13, SCRIVICAMPONONZERO},
    {"064", "LDIP3_129", F::Date, 0, SCRIVICAMPONUM5},
    {"065", "LDIP3_130", F::Text, 0, SCRIVICAMPOCF},
    {"066", "LDIP3_131", F::Text, 0, SCRIVICAMPOCF},
    {"067", "LDIP3_114", F::Amount, 13, SCRIVICAMPONONZERO},
    {"068", "LDIP3_115", F::Amount, 13, SCRIVICAMPONONZERO},
    {"069", "LDIP3_116", F::Amount, 13, SCRIVICAMPONONZERO},
    {"070", nullptr, F::One, 0, SCRIVICAMPONUM, W::Ticked, "LDIP3_117"},
    {"071", "LDIP3_136", F::Amount, 13, SCRIVICAMPONONZERO},
    {"072", "LDIP3_137", F::Amount, 13, SCRIVICAMPONONZERO},
    {"073", "LDIP3_140", F::Amount, 13, SCRIVICAMPONONZERO},
    {"074", "LDIP3_141", F::Amount, 13, SCRIVICAMPONONZERO},
    {"075", "LDIP3_142", F::Amount, 13, SCRIVICAMPONONZERO},
    {"076", "LDIP3_34", F::Amount, 13, SCRIVICAMPONONZERO},
    {"077", "LDIP3_144", F::Amount, 13, SCRIVICAMPONONZERO},
    {"078", "LDIP3_143", F::AsStored, 0, SCRIVICAMPODEC},
};

// Block 5: INAIL; always written.
inline constexpr Column DC_CLOSING[] = {
    {"079", "LDIP3_118", F::Text, 0, SCRIVICAMPOTESTO},
    {"080", "LDIP3_119", F::Text, 0, SCRIVICAMPON10},
    {"081", "LDIP3_120", F::DayMonth, 0, SCRIVICAMPONUM3},
    {"082", "LDIP3_121", F::DayMonth, 0, SCRIVICAMPONUM3},
    {"083", "LDIP3_122", F::Text, 0, SCRIVICAMPOTESTO},
    {"084", nullptr, F::One, 0, SCRIVICAMPONUM, W::Ticked, "LDIP3_123"},
};

// Quadro DD, from QUADROLDIP4: the results of the tax assistance.
enum class Dd : unsigned char {
    // Shares its branch in writeDdColumn with Region and Register: the number read goes on as
    // plain digits, and no group is asked for.
    Month,     // number at the start of the text, two digits
    // An amount that leaves VALORECAMPO blank does not mark its group. One of the three amounts
    // coming out is enough to mark it.
    Amount,    // amount; in a surcharge group it marks the group as written
    // Reads the row's source, source + 1 and source + 2. With 0.30, 0.80 and 0.99 the column gets
    // "1"; with 0.30, 0.80 and 1.00, or with one of them null, nothing is written, because the
    // count has to reach 3.
    BelowOne,  // "1" when the three amounts before it all lie strictly between 0 and 1
    // Its row needs a group from 0 to 3: the writer indexes SWGRUPPO with it directly, without the
    // test for -1 that Amount makes.
    Region,    // region number, two digits, only when its group was written
    // Follows the same group rule as Region, for groups 2 and 3, but passes on the trimmed text
    // instead of a number.
    GroupText, // municipality code, only when its group was written
    Text,      // trimmed text
    // Compared after trimming; with any other content the column is left out, not written as 0.
    Box,       // "1" when the box holds "1"
    TaxCode,   // fiscal code or partita IVA
    Register,  // number at the start of the text, five digits
    // The halves are swapped by position: a stored "0630" goes out as "3006".
    DayMonth,  // stored month and day written day and month
};

// One row of quadro DD. It stays a plain aggregate of constants so that the table can be constexpr
// and serve both the writer at run time and the check at compile time. It names no writer
// function, unlike Column: the kind alone decides which one writeDdColumn calls.
struct DdColumn
{
    // Becomes the column code as a bare number, so column 5 is "5", unlike the three-character
    // codes such as "005" in the Column tables.
    int column;
    // The field name is built from it, 24 giving LDIP4_24. Numbers start at 1: 0 has to stay
    // unused, as ddNumber returns it for names of other tables.
    int source; // LDIP4_ number; for BelowOne the first of its three amounts
    Dd kind;
    // The default of -1 means no group, so most rows leave it out. Rows that belong together carry
    // the same value: the amounts of columns 10 to 12 and the region of column 14 share group 0.
    int group = -1; // surcharge group 0 to 3
};

// The order of the rows matters: a Region or GroupText row has to come after the three amounts of
// its group, since it looks at the mark they leave. Each BelowOne row takes a column but no field
// of its own, so the two numberings drift apart: column 6 reads LDIP4_5, and after the last such
// row, column 33, the source is the column less 7, up to column 73 reading LDIP4_66.
inline constexpr DdColumn DD_COLUMNS[] = {
    {1, 1, Dd::Month},       {2, 2, Dd::Amount},         {3, 3, Dd::Amount},
    {4, 4, Dd::Amount},      {5, 2, Dd::BelowOne},       {6, 5, Dd::Amount},
    {7, 6, Dd::Amount},      {8, 7, Dd::Amount},         {9, 5, Dd::BelowOne},
    {10, 8, Dd::Amount, 0},  {11, 9, Dd::Amount, 0},     {12, 10, Dd::Amount, 0},
    {13, 8, Dd::BelowOne},   {14, 11, Dd::Region, 0},    {15, 12, Dd::Amount, 1},
    {16, 13, Dd::Amount, 1}, {17, 14, Dd::Amount, 1},    {18, 12, Dd::BelowOne},
    {19, 15, Dd::Region, 1}, {20, 16, Dd::Amount, 2},    {21, 17, Dd::Amount, 2},
    {22, 18, Dd::Amount, 2}, {23, 16, Dd::BelowOne},     {24, 19, Dd::GroupText, 2},
    {25, 20, Dd::Amount, 3}, {26, 21, Dd::Amount, 3},    {27, 22, Dd::Amount, 3},
    {28, 20, Dd::BelowOne},  {29, 23, Dd::GroupText, 3}, {30, 24, Dd::Amount},
    {31, 25, Dd::Amount},    {32, 26, Dd::Amount},       {33, 24, Dd::BelowOne},
    {34, 27, Dd::Text},      {35, 28, Dd::Text},         {36, 29, Dd::Box},
    {37, 30, Dd::Box},       {38, 31, Dd::Month},        {39, 32, Dd::Amount},
    {40, 33, Dd::Amount},    {41, 34, Dd::Amount},       {42, 35, Dd::Text},
    {43, 36, Dd::Month},     {44, 37, Dd::Amount},       {45, 38, Dd::Amount},
    {46, 39, Dd::Amount},    {47, 40, Dd::Amount},       {48, 41, Dd::Amount},
    {49, 42, Dd::Amount},    {50, 43, Dd::Amount},       {51, 44, Dd::Month},
    {52, 45, Dd::Amount},    {53, 46, Dd::Text},         {54, 47, Dd::Amount},
    {55, 48, Dd::Amount},    {56, 49, Dd::Amount},       {57, 50, Dd::Amount},
    {58, 51, Dd::Amount},    {59, 52, Dd::Amount},       {60, 53, Dd::Amount},
    {61, 54, Dd::Amount},    {62, 55, Dd::Amount},       {63, 56, Dd::Amount},
    {64, 57, Dd::Amount},    {65, 58, Dd::Amount},       {66, 59, Dd::Amount},
    {67, 60, Dd::Amount},    {68, 61, Dd::Amount},       {69, 62, Dd::Amount},
    {70, 63, Dd::TaxCode},   {71, 64, Dd::Register},     {72, 65, Dd::DayMonth},
    {73, 66, Dd::DayMonth},
};

// The rows written from a payee's first certification alone are the fields of the once-per-payee
// list, each of the same kind, and no others: the steps that name the figures a file does not
// carry read exactly what these maps leave out of a payee's later certifications.
namespace firstonly {

using onceperpayee::Kind;

// Compares the characters, in a form the compiler can evaluate. Using == on the two pointers would
// compare addresses, and equal literals need not share one. Neither argument may be null.
constexpr bool sameName(const char *a, const char *b)
{
    return std::string_view(a) == std::string_view(b);
}

// Translates the form of a Column row into the kind the once-per-payee list records for the same
// field, so that listed() can compare them. It is asked only about the rows of DB_FIRST_PART that
// depend on the first certification.
constexpr Kind kindOf(Form form)
{
    switch (form) {
    case Form::Amount:
        // The number beside the form, 18 for LDIP1_1 or 13 for LDIP1_32, plays no part in the
        // comparison.
        return Kind::Amount;
    case Form::Leading:
        // LDIP1_4 is a Leading row, so it has to stand in the list as a Number; listed as Text it
        // would fail the check.
        return Kind::Number;
    case Form::One:
        // These rows have no field to write, only a box that decides whether they are written, so
        // the list names the box: column 034 stands there as LDIP1_30, a Tick.
        return Kind::Tick;
    default:
        // Takes every form without a branch above, Date and Months among them. Of the rows checked
        // only column 037, LDIP1_69, comes this way. A first-only row with another such form would
        // have to be listed as Text, or be given a branch here.
        return Kind::Text;
    }
}

// The same translation for quadro DD, picked by the type of the argument. Both overloads have to
// speak the same kinds, since one list serves both tables.
constexpr Kind kindOf(Dd kind)
{
    switch (kind) {
    case Dd::Amount:
        // A grouped amount is listed like an ungrouped one, because its group only steers another
        // column.
        return Kind::Amount;
    case Dd::Month:
    case Dd::Region:
    case Dd::Register:
        // These three differ in their digits and in the group test, but each starts from a number,
        // and that is what the list records.
        return Kind::Number;
    case Dd::Box:
        return Kind::Tick;
    case Dd::TaxCode:
        // Kept apart from Text here, while the Form overload has no such branch: a fiscal code in
        // a Column row has the form Text and would be listed as Text. In quadro DD this is
        // LDIP4_63, the source of column 70.
        return Kind::TaxCode;
    case Dd::DayMonth:
        return Kind::DayMonth;
    default:
        // Text and GroupText end here. BelowOne would too, but agree() skips those rows before it
        // asks for a kind.
        return Kind::Text;
    }
}

// The number of an LDIP4_ field name; 0 for another name.
constexpr int ddNumber(const char *name)
{
    const std::string_view n(name);
    // A name shorter than six characters does no harm: substr(0, 6) gives what there is and the
    // comparison fails. Past this test the name has at least six characters, so the substr(6)
    // below stays in range.
    if (n.substr(0, 6) != "LDIP4_")
        return 0;
    int number = 0;
    // Builds the number digit by digit: for "LDIP4_24" it is 2, then 2 * 10 + 4 = 24. The
    // characters are taken as digits without a test, so the list has to hold names made of the
    // prefix and digits alone.
    for (char c : n.substr(6))
        number = number * 10 + (c - '0');
    // A bare "LDIP4_" also ends as 0, which no row of DD_COLUMNS has as its source.
    return number;
}

// The first entry with both the table and the field decides: the expected kind gives true, another
// kind gives false at once, with no search for a second entry.
constexpr bool listed(const char *table, const char *field, Kind kind)
{
    for (const onceperpayee::Field &f : onceperpayee::FIRST_ONLY)
        if (sameName(f.table, table) && sameName(f.field, field))
            return f.kind == kind;
    // The field is missing from the list. The caller treats this like a wrong kind, so the build
    // message does not tell the two apart.
    return false;
}

// Works in both directions. The loops over the maps prove that each first-only row has an entry of
// its kind, and the counts at the end prove that the list holds nothing more. As the maps stand,
// that is 49 rows from QUADROLDIP1 and 66 fields from QUADROLDIP4, so 115 entries.
constexpr bool agree()
{
    int firstRows = 0;
    for (const Column &c : DB_FIRST_PART) {
        // Rows with another condition or none, such as 047 or 023, can be written from later
        // certifications too and have to stay out of the list. A new condition tied to the first
        // certification would have to be added to this test.
        if (c.when != When::First && c.when != When::FirstTicked)
            continue;
        // Rows are counted, not column numbers: 007 and A07 are two rows with two fields, LDIP1_8
        // and LDIP1_74.
        ++firstRows;
        // A FirstTicked row has nullptr as its field and names its box in condField, so column 034
        // is looked up as LDIP1_30. Without this choice sameName would be given a null pointer.
        if (!listed("QUADROLDIP1", c.field ? c.field : c.condField, kindOf(c.form)))
            return false;
    }
    int ddSources = 0;
    for (const DdColumn &c : DD_COLUMNS) {
        // Its three amounts are columns of their own.
        if (c.kind == Dd::BelowOne)
            continue;
        // Of the 73 columns seven are BelowOne, which leaves 66 here: LDIP4_1 to LDIP4_66, each
        // the source of one row.
        ++ddSources;
        // Starts again at false for each row, so that a match of the row before cannot stand in
        // for this one. The lookup goes by number, since DdColumn holds its source as an int where
        // Column holds a name.
        bool found = false;
        for (const onceperpayee::Field &f : onceperpayee::FIRST_ONLY)
            if (sameName(f.table, "QUADROLDIP4") && ddNumber(f.field) == c.source)
                found = f.kind == kindOf(c.kind);
        // Covers both a number that no entry has and an entry of another kind. The search runs to
        // the end of the list, so if a field were listed twice the last entry would decide, and
        // the count below would still refuse the extra one.
        if (!found)
            return false;
    }
    int first = 0, dd = 0;
    // Whatever is not of QUADROLDIP1 is counted under dd. An entry of a table these maps do not
    // check would therefore raise dd above ddSources and fail the comparison.
    for (const onceperpayee::Field &f : onceperpayee::FIRST_ONLY)
        (sameName(f.table, "QUADROLDIP1") ? first : dd) += 1;
    // Catches what the lookups cannot: an entry whose row has left the map or lost its condition.
    // Taking W::First off column 057 alone would make firstRows 48 against 49 entries, and the
    // check would fail.
    return first == firstRows && dd == ddSources;
}

// Evaluated in each source that includes this header, at no cost at run time. Adding a first-only
// row means adding its field, with the matching kind, to onceperpayee::FIRST_ONLY in the same
// change; removing one means taking its entry out.
static_assert(agree(), "the once-per-payee list and the first certification's rows differ");

} // namespace firstonly

} // namespace record_g
