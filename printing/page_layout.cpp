#include "page_layout.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace layout {

namespace {

using R = Render;
using S = Skip;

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

constexpr Item date(double row, double day, double month, double year, const char *field,
                    double size)
{
    Item i = at(row, day, field, R::DayMonthYear, 0, S::Never, size);
    i.col2 = month;
    i.col3 = year;
    return i;
}

constexpr Item monthYear(double row, double month, double year, const char *field, double size)
{
    Item i = at(row, month, field, R::MonthYear, 0, S::Never, size);
    i.col2 = year;
    return i;
}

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

constexpr Item P3_SIGNATURE[] = {
    when(at(16.1, 12.8, "FR_57", R::TrimmedFirst, 25, S::Never, 9), When::Signature),
    when(at(16.5, 12.8, "FR_58", R::TrimmedFirst, 25, S::Never, 9), When::Signature),
};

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

constexpr Item amount(double row, double col, const char *field, int width, double size)
{
    return at(row, col, field, R::Amount, width, S::Never, size);
}

constexpr Item part(double row, double col, const char *field, int start, int length,
                    double size = 10)
{
    Item i = at(row, col, field, R::Part, length, S::WhenZero, size);
    i.start = start;
    i.length = length;
    return i;
}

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
constexpr Group AUT_GROUPS[] = {{"Certificazione", AUT_HEADER},
                                {"Dati del percipiente", AUT_PAYEE},
                                {"Dati relativi alle somme erogate", AUT_CERTIFICATION}};

constexpr Group ST_GROUPS[] = {{"Quadro ST", ST_HEADER}, {"Sostituto", ST_AGENT}};
constexpr Group SX_GROUPS[] = {{"Quadro SX", SX_FIXED}};

constexpr Group FRONT1[] = {{"Identificazione della dichiarazione", HEADER}};
constexpr Group FRONT2[] = {{"Dati del sostituto", P2_HEAD},
                            {"Persone fisiche", P2_PERSON},
                            {"Soggetti diversi dalle persone fisiche", P2_COMPANY},
                            {"Domicilio per la notificazione degli atti", P2_TAIL}};
constexpr Group FRONT3[] = {{"Rappresentante firmatario", P3_REPRESENTATIVE},
                            {"Sezione I", SECTION_1},
                            {"Sezione II", SECTION_2},
                            {"Sezione III", SECTION_3},
                            {"Sezione IV", SECTION_4},
                            {"Firma della dichiarazione", P3_SIGNATURE},
                            {"Revisore, impegno alla presentazione telematica", P3_TAIL}};

constexpr Page PAGES[] = {
    {"front107.BMP", "Frontespizio - foglio 1", FRONT1},
    {"front207.BMP", "Frontespizio - foglio 2", FRONT2},
    {"front307.BMP", "Frontespizio - foglio 3", FRONT3},
    {"LADIP107.BMP", "Certificazione lavoro dipendente - foglio 1", {}},
    {"LADIP207.BMP", "Certificazione lavoro dipendente - foglio 2", {}},
    {"LADIP307.BMP", "Certificazione lavoro dipendente - foglio 3", {}},
    {"LADIP407.BMP", "Certificazione lavoro dipendente - foglio 4", {}},
    {"LAVAUT07.BMP", "Certificazione lavoro autonomo", AUT_GROUPS},
    {"QUAST07.BMP", "Quadro ST", ST_GROUPS},
    {"QUASX07.BMP", "Quadro SX", SX_GROUPS},
};

} // namespace

std::span<const Page> pages()
{
    return PAGES;
}

std::vector<Group> imageGroups(const Page &page)
{
    std::vector<Group> groups(page.groups.begin(), page.groups.end());
    // The grid pages' lines, laid over every row; kept for the life of the program.
    static std::vector<std::vector<Item>> rows;
    if (std::string_view(page.file) == "QUAST07.BMP") {
        double top1 = st::FIRST_TOP1, top2 = st::FIRST_TOP2;
        for (int counter = 1; counter <= st::LINES_PER_PAGE; ++counter) {
            std::vector<Item> items;
            for (Item item : ST_LINE) {
                item.row = (item.row == 1 ? top1 : top2) + (item.drop ? st::drop(top2) : 0);
                items.push_back(item);
            }
            rows.push_back(std::move(items));
            groups.push_back({counter == 1 ? "Righi" : "", rows.back()});
            st::advance(counter, top1, top2);
        }
    } else if (std::string_view(page.file) == "QUASX07.BMP") {
        double row = sx::FIRST_ROW;
        for (int seq = 2; seq <= 31; ++seq) {
            std::vector<Item> items;
            for (Item item : SX_REGIONAL) {
                item.row = row;
                items.push_back(item);
            }
            rows.push_back(std::move(items));
            groups.push_back({seq == 2 ? "Righi regionali" : "", rows.back()});
            row = sx::next(row);
        }
    }
    return groups;
}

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
std::span<const Item> line()
{
    return ST_LINE;
}
void advance(int counter, double &top1, double &top2)
{
    top1 += counter == 1 ? 2.0 : 1.6;
    top2 += 1.6;
}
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

int widthInCharacters(const Item &item)
{
    switch (item.render) {
    case Render::Literal:
        return int(std::char_traits<char>::length(item.field));
    case Render::XWhen1:
    case Render::EventCode:
        return 1;
    case Render::DayMonthYear:
    case Render::MonthYear:
        return 2;
    case Render::First:
    case Render::TrimmedFirst:
    case Render::RightAligned:
    case Render::Amount:
    case Render::Part:
        return item.n;
    default:
        break;
    }
    return item.n > 0 ? item.n : 16;
}

} // namespace layout
