// The boxes of the forms as the pages lay them out: row and column in centimetres, the field
// whose total the box holds, its width in characters, whether it is rounded, the font size.
#pragma once

namespace checktest {

// Ties a place on a printed page to the field expected there, as constant data that expectBoxes in
// form_pages_test.cpp walks box by box against a recorded page. The rows below are initialised by
// position, so the member order is part of the data: swapping row and col, both doubles, would
// still compile and move the boxes. Each array stands for one page, and its length counts too,
// since the page must hold exactly that many amounts besides its head.
struct ExpectedBox
{
    // The row is matched with the recorded y and the column with x, after twips() converts both.
    // The match has no tolerance, so 11.48 and 11.5 are different places.
    double row, col;
    // The digits after the last underscore are read by number() and give the text expected in the
    // box: LDIP1_74 expects 74. The part before it tells which array of totals the number indexes.
    const char *field;
    // The expected text is padded on the left to this length, so with width 22 the total of
    // LDIP1_1 is looked for as 21 spaces and a 1. The spaces take part in the comparison: a width
    // off by one makes the box count as not found.
    int width;
    // True where the box shows the nearest whole unit, as LDIP3_9 turns 1234.5 into 1235; false
    // where whole units come from cutting, as LDIP2_59 turns 1234.99 into 1234.
    bool rounded;
    // In points, and valid for a text that fits the width. A longer amount is set smaller, which
    // expectInsideBox covers; the numbers of one to three digits used with these tables fit every
    // width here.
    double size;
};

// 54 boxes, which with the three head texts make 57 texts on the page. Field numbers do not follow
// the layout: LDIP1_74 comes between LDIP1_8 and LDIP1_9. The test of truncated amounts repeats
// the column and width of LDIP1_1 and LDIP1_8, so a change to those two has to be made there as
// well.
inline constexpr ExpectedBox PAGE1_BOXES[] = {
    {10.55, 4, "LDIP1_1", 22, false, 9},     {10.55, 9.3, "LDIP1_2", 22, false, 9},
    {11.35, 4, "LDIP1_5", 22, false, 9},     {11.35, 9.3, "LDIP1_7", 22, false, 9},
    {11.35, 14.6, "LDIP1_8", 10, false, 9},  {11.35, 17.2, "LDIP1_74", 10, false, 9},
    {12.15, 4, "LDIP1_9", 22, false, 9},     {12.15, 9.3, "LDIP1_10", 22, false, 9},
    {12.15, 14.6, "LDIP1_11", 10, false, 9}, {12.15, 17.2, "LDIP1_75", 10, false, 9},
    {12.95, 4, "LDIP1_12", 22, false, 9},    {12.95, 9.3, "LDIP1_13", 22, false, 9},
    {12.95, 14.8, "LDIP1_14", 22, false, 9}, {13.75, 4, "LDIP1_15", 22, false, 9},
    {13.75, 9.3, "LDIP1_16", 22, false, 9},  {13.75, 14.8, "LDIP1_17", 22, false, 9},
    {14.95, 4, "LDIP1_66", 22, false, 9},    {14.95, 9.3, "LDIP1_27", 22, false, 9},
    {14.95, 14.8, "LDIP1_67", 22, false, 9}, {15.75, 4, "LDIP1_68", 22, false, 9},
    {15.75, 9.3, "LDIP1_20", 22, false, 9},  {15.75, 14.8, "LDIP1_58", 22, false, 9},
    {16.55, 9.3, "LDIP1_60", 22, false, 9},  {16.55, 14.8, "LDIP1_61", 22, false, 9},
    {17.75, 3.9, "LDIP1_23", 13, false, 9},  {17.75, 8, "LDIP1_21", 13, false, 9},
    {17.75, 12.1, "LDIP1_24", 13, false, 9}, {17.75, 16.4, "LDIP1_25", 13, false, 9},
    {18.95, 3.9, "LDIP1_26", 13, false, 9},  {18.95, 8, "LDIP1_62", 13, false, 9},
    {18.95, 16.4, "LDIP1_29", 13, false, 9}, {20.95, 6.5, "LDIP1_32", 13, false, 9},
    {20.95, 10.7, "LDIP1_70", 13, false, 9}, {20.95, 14.8, "LDIP1_71", 13, false, 9},
    {22.15, 4, "LDIP1_33", 16, false, 9},    {22.15, 7.9, "LDIP1_34", 16, false, 9},
    {22.15, 11.9, "LDIP1_35", 16, false, 9}, {22.15, 15.8, "LDIP1_36", 16, false, 9},
    {22.95, 9.5, "LDIP1_40", 14, false, 9},  {22.95, 12.8, "LDIP1_41", 14, false, 9},
    {22.95, 16.2, "LDIP1_42", 14, false, 9}, {23.75, 3.9, "LDIP1_43", 14, false, 9},
    {23.75, 8.1, "LDIP1_44", 14, false, 9},  {23.75, 12.2, "LDIP1_45", 14, false, 9},
    {23.75, 16.2, "LDIP1_46", 14, false, 9}, {24.95, 3.9, "LDIP1_47", 14, false, 9},
    {24.95, 7.3, "LDIP1_48", 14, false, 9},  {24.95, 10.7, "LDIP1_49", 14, false, 9},
    {24.95, 14.2, "LDIP1_50", 14, false, 9}, {26.15, 3.9, "LDIP1_51", 14, false, 9},
    {26.15, 8.1, "LDIP1_52", 14, false, 9},  {26.15, 12.2, "LDIP1_53", 14, false, 9},
    {26.15, 16.3, "LDIP1_54", 14, false, 9}, {26.95, 3.9, "LDIP1_55", 14, false, 9},
};

// 35 boxes and no head, so exactly 35 texts. The remaining LDIP2 boxes open the next page, which
// is why this array does not cover all the fields with that prefix.
inline constexpr ExpectedBox PAGE2_BOXES[] = {
    {2.95, 4, "LDIP2_1", 14, false, 9},      {2.95, 7.4, "LDIP2_2", 14, false, 9},
    {2.95, 10.75, "LDIP2_3", 14, false, 9},  {2.95, 14.1, "LDIP2_4", 14, false, 9},
    {4.95, 9.3, "LDIP2_15", 12, false, 9},   {6.95, 11.2, "LDIP2_32", 14, false, 9},
    {6.95, 14.7, "LDIP2_37", 14, false, 9},  {8.55, 3.9, "LDIP2_18", 14, false, 9},
    {8.55, 9.3, "LDIP2_20", 14, false, 9},   {10.95, 11.2, "LDIP2_22", 14, false, 9},
    {10.95, 14.7, "LDIP2_23", 14, false, 9}, {12.15, 3.9, "LDIP2_46", 14, false, 9},
    {12.15, 9.4, "LDIP2_27", 14, false, 9},  {12.15, 14.7, "LDIP2_121", 14, false, 9},
    {13.75, 3.9, "LDIP2_55", 14, false, 9},  {13.75, 8.3, "LDIP2_56", 14, false, 9},
    {13.75, 12.6, "LDIP2_57", 12, false, 9}, {13.75, 16.8, "LDIP2_49", 12, false, 9},
    {16.95, 11.2, "LDIP2_29", 14, false, 9}, {16.95, 14.7, "LDIP2_30", 14, false, 9},
    {18.15, 4, "LDIP2_40", 14, false, 9},    {18.15, 9.4, "LDIP2_47", 14, false, 9},
    {19.75, 3.9, "LDIP2_63", 14, false, 9},  {19.75, 8.3, "LDIP2_69", 14, false, 9},
    {19.75, 12.6, "LDIP2_35", 12, false, 9}, {19.75, 16.8, "LDIP2_78", 12, false, 9},
    {22.5, 10.8, "LDIP2_77", 14, false, 9},  {22.5, 16.4, "LDIP2_81", 14, false, 9},
    {23.7, 16.4, "LDIP2_41", 14, false, 9},  {25.3, 6.8, "LDIP2_80", 14, false, 9},
    {25.3, 11.4, "LDIP2_115", 14, false, 9}, {25.3, 16.4, "LDIP2_48", 14, false, 9},
    {26.9, 4, "LDIP2_52", 14, false, 9},     {26.9, 11.8, "LDIP2_117", 14, false, 9},
    {26.9, 15.2, "LDIP2_118", 14, false, 9},
};

// Draws on two arrays of totals: 11 boxes of LDIP2, not rounded, then 36 of LDIP3, all rounded.
// LDIP3_114, LDIP3_115 and LDIP3_116 are the only ones set at 8 points. The test of rounded boxes
// repeats the places and widths of LDIP3_9, LDIP2_59, LDIP3_140 and LDIP3_144.
inline constexpr ExpectedBox PAGE3_BOXES[] = {
    {2.95, 3.9, "LDIP2_59", 15, false, 9},   {2.95, 12.9, "LDIP2_54", 15, false, 9},
    {2.95, 16.3, "LDIP2_58", 14, false, 9},  {4.15, 3.9, "LDIP2_62", 15, false, 9},
    {4.15, 7.3, "LDIP2_64", 15, false, 9},   {4.15, 12.9, "LDIP2_65", 15, false, 9},
    {4.15, 16.3, "LDIP2_67", 14, false, 9},  {5.35, 3.9, "LDIP2_66", 15, false, 9},
    {5.35, 7.3, "LDIP2_119", 15, false, 9},  {5.35, 12.9, "LDIP2_70", 15, false, 9},
    {5.35, 16.3, "LDIP2_68", 14, false, 9},  {8.95, 10.1, "LDIP3_9", 14, true, 9},
    {10.15, 3.9, "LDIP3_78", 14, true, 9},   {10.15, 7.5, "LDIP3_139", 14, true, 9},
    {11.35, 3.9, "LDIP3_84", 14, true, 9},   {11.35, 7.5, "LDIP3_85", 14, true, 9},
    {11.35, 11.2, "LDIP3_86", 14, true, 9},  {11.35, 15, "LDIP3_87", 14, true, 9},
    {14.95, 3.9, "LDIP3_23", 14, true, 9},   {14.95, 7, "LDIP3_24", 14, true, 9},
    {14.95, 10.2, "LDIP3_25", 14, true, 9},  {14.95, 13.3, "LDIP3_26", 14, true, 9},
    {14.95, 16.4, "LDIP3_27", 14, true, 9},  {16.15, 3.9, "LDIP3_28", 14, true, 9},
    {16.15, 7, "LDIP3_29", 14, true, 9},     {16.15, 10.2, "LDIP3_30", 14, true, 9},
    {16.15, 13.3, "LDIP3_31", 14, true, 9},  {16.15, 16.4, "LDIP3_32", 14, true, 9},
    {19.75, 16.5, "LDIP3_106", 14, true, 9}, {20.95, 3.9, "LDIP3_107", 14, true, 9},
    {20.95, 7, "LDIP3_108", 14, true, 9},    {20.95, 10.1, "LDIP3_109", 14, true, 9},
    {20.95, 13.3, "LDIP3_110", 14, true, 9}, {20.95, 16.5, "LDIP3_111", 14, true, 9},
    {22.15, 3.9, "LDIP3_112", 14, true, 9},  {22.15, 7, "LDIP3_113", 14, true, 9},
    {22.15, 10.2, "LDIP3_128", 14, true, 9}, {23.35, 13.1, "LDIP3_114", 14, true, 8},
    {23.35, 16.5, "LDIP3_115", 14, true, 8}, {24.55, 3.9, "LDIP3_116", 14, true, 8},
    {24.55, 13.4, "LDIP3_136", 14, true, 9}, {24.55, 16.5, "LDIP3_137", 14, true, 9},
    {25.7, 3.6, "LDIP3_140", 13, true, 9},   {25.7, 6.3, "LDIP3_141", 13, true, 9},
    {25.7, 8.9, "LDIP3_142", 13, true, 9},   {25.7, 11.48, "LDIP3_34", 13, true, 9},
    {25.7, 14.1, "LDIP3_144", 13, true, 9},
};

// 48 boxes, all of LDIP4, and no head. A gap such as the one between LDIP4_10 and LDIP4_12 means
// that the number has no box here; if the page printed it anyway, the count of texts would no
// longer match.
inline constexpr ExpectedBox PAGE4_BOXES[] = {
    {2.9, 4.6, "LDIP4_2", 14, false, 9},    {2.9, 8.2, "LDIP4_3", 17, false, 9},
    {2.9, 12.6, "LDIP4_4", 17, false, 9},   {4.1, 3.8, "LDIP4_5", 17, false, 9},
    {4.1, 8.2, "LDIP4_6", 17, false, 9},    {4.1, 12.6, "LDIP4_7", 17, false, 9},
    {5.3, 3.8, "LDIP4_8", 17, false, 9},    {5.3, 8.2, "LDIP4_9", 17, false, 9},
    {5.3, 12.6, "LDIP4_10", 17, false, 9},  {6.5, 3.8, "LDIP4_12", 17, false, 9},
    {6.5, 8.2, "LDIP4_13", 17, false, 9},   {6.5, 12.6, "LDIP4_14", 17, false, 9},
    {7.7, 3.8, "LDIP4_16", 17, false, 9},   {7.7, 8.2, "LDIP4_17", 17, false, 9},
    {7.7, 12.6, "LDIP4_18", 17, false, 9},  {8.9, 3.8, "LDIP4_20", 17, false, 9},
    {8.9, 8.2, "LDIP4_21", 17, false, 9},   {8.9, 12.6, "LDIP4_22", 17, false, 9},
    {10.1, 3.8, "LDIP4_24", 17, false, 9},  {10.1, 8.2, "LDIP4_25", 17, false, 9},
    {10.1, 12.6, "LDIP4_26", 17, false, 9}, {12.1, 4.8, "LDIP4_32", 17, false, 9},
    {12.1, 9.4, "LDIP4_33", 17, false, 9},  {12.1, 14, "LDIP4_34", 17, false, 9},
    {13.7, 4.9, "LDIP4_37", 14, false, 9},  {13.7, 8.6, "LDIP4_38", 14, false, 9},
    {13.7, 12.2, "LDIP4_39", 14, false, 9}, {13.7, 15.8, "LDIP4_40", 14, false, 9},
    {14.9, 4.9, "LDIP4_41", 14, false, 9},  {14.9, 8.6, "LDIP4_42", 14, false, 9},
    {14.9, 12.2, "LDIP4_43", 14, false, 9}, {16.1, 4.9, "LDIP4_45", 17, false, 9},
    {17.7, 4.8, "LDIP4_47", 14, false, 9},  {17.7, 7.9, "LDIP4_48", 14, false, 9},
    {17.7, 11.6, "LDIP4_49", 14, false, 9}, {17.7, 14.7, "LDIP4_50", 14, false, 9},
    {18.9, 4.8, "LDIP4_51", 14, false, 9},  {18.9, 7.9, "LDIP4_52", 14, false, 9},
    {18.9, 11.6, "LDIP4_53", 14, false, 9}, {18.9, 14.7, "LDIP4_54", 14, false, 9},
    {20.1, 4.8, "LDIP4_55", 14, false, 9},  {20.1, 7.9, "LDIP4_56", 14, false, 9},
    {20.1, 11.6, "LDIP4_57", 14, false, 9}, {20.1, 14.7, "LDIP4_58", 14, false, 9},
    {21.3, 4.8, "LDIP4_59", 14, false, 9},  {21.3, 7.9, "LDIP4_60", 14, false, 9},
    {21.3, 11.6, "LDIP4_61", 14, false, 9}, {21.3, 14.7, "LDIP4_62", 14, false, 9},
};

// 18 boxes at 10 points, plus three head texts, so 21 texts; the background image is not a text
// and stays out of the count. The prefix carries no page digit, which number() does not mind
// because it reads only what follows the underscore.
inline constexpr ExpectedBox SELF_EMPLOYMENT_BOXES[] = {
    {13.7, 9.8, "LAUT_4", 18, false, 10},   {13.7, 15.3, "LAUT_5", 18, false, 10},
    {14.9, 4, "LAUT_6", 18, false, 10},     {14.9, 9.8, "LAUT_7", 18, false, 10},
    {14.9, 15.3, "LAUT_15", 18, false, 10}, {16.1, 4, "LAUT_8", 18, false, 10},
    {16.1, 9.8, "LAUT_9", 18, false, 10},   {16.1, 15.3, "LAUT_16", 18, false, 10},
    {17.3, 4, "LAUT_10", 18, false, 10},    {17.3, 9.8, "LAUT_11", 18, false, 10},
    {17.3, 15.3, "LAUT_12", 18, false, 10}, {18.5, 4, "LAUT_13", 18, false, 10},
    {18.5, 9.8, "LAUT_17", 18, false, 10},  {18.5, 15.3, "LAUT_18", 18, false, 10},
    {19.7, 4, "LAUT_19", 18, false, 10},    {19.7, 9.8, "LAUT_20", 18, false, 10},
    {20.9, 4, "LAUT_21", 18, false, 10},    {20.9, 9.8, "LAUT_22", 18, false, 10},
};

} // namespace checktest
