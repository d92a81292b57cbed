#include "record_g.h"

#include "column_map.h"
#include "db/db_error.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "value_writers.h"
#include "vb.h"

namespace {

using F = Form;
using W = When;

// Quadro DB from column 069, from QUADROLDIP2: severance pay and other indemnities. A period in
// years and months is a pair of columns, "A" the years and "B" the months.
constexpr Column DB_SECOND_PART[] = {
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
constexpr Column DC_SOCIAL_SECURITY[] = {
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
constexpr Column DC_COLLABORATIONS[] = {
    {"012", "LDIP3_84", F::Amount, 13, SCRIVICAMPOPOS},
    {"013", "LDIP3_85", F::Amount, 13, SCRIVICAMPOPOS},
    {"014", "LDIP3_86", F::Amount, 13, SCRIVICAMPOPOS},
    {"015", "LDIP3_87", F::Amount, 13, SCRIVICAMPOPOS},
    {"016", nullptr, F::One, 0, SCRIVICAMPONUM, W::CollabTicked, "LDIP3_5"},
    {"017", "LDIP3_6", F::Months, 0, SCRIVICAMPONUM2, W::CollabNotTicked, "LDIP3_5"},
};

// Block 3: INPDAP; left out of a collaboration-only certification.
constexpr Column DC_INPDAP[] = {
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
constexpr Column DC_IPOST_INAIL[] = {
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
constexpr Column DC_CLOSING[] = {
    {"079", "LDIP3_118", F::Text, 0, SCRIVICAMPOTESTO},
    {"080", "LDIP3_119", F::Text, 0, SCRIVICAMPON10},
    {"081", "LDIP3_120", F::DayMonth, 0, SCRIVICAMPONUM3},
    {"082", "LDIP3_121", F::DayMonth, 0, SCRIVICAMPONUM3},
    {"083", "LDIP3_122", F::Text, 0, SCRIVICAMPOTESTO},
    {"084", nullptr, F::One, 0, SCRIVICAMPONUM, W::Ticked, "LDIP3_123"},
};

// Quadro DD, from QUADROLDIP4: the results of the tax assistance.
enum class Dd : unsigned char {
    Month,     // number at the start of the text, two digits
    Amount,    // amount; in a surcharge group it marks the group as written
    BelowOne,  // "1" when the three amounts before it all lie strictly between 0 and 1
    Region,    // region number, two digits, only when its group was written
    GroupText, // municipality code, only when its group was written
    Text,      // trimmed text
    Box,       // "1" when the box holds "1"
    TaxCode,   // fiscal code or partita IVA
    Register,  // number at the start of the text, five digits
    DayMonth,  // stored month and day written day and month
};

struct DdColumn
{
    int column;
    int source; // LDIP4_ number; for BelowOne the first of its three amounts
    Dd kind;
    int group = -1; // surcharge group 0 to 3
};

constexpr DdColumn DD_COLUMNS[] = {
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

QString ddField(int number)
{
    return QStringLiteral("LDIP4_") + QString::number(number);
}

// The stored amount lies strictly between 0 and 1; an amount without value does not.
bool belowOneEuro(int number)
{
    const QVariant v = RSQUADROLDIP4.value(ddField(number));
    if (!v.isValid() || v.isNull())
        return false;
    const double amount = RSQUADROLDIP4.number(ddField(number));
    return amount > 0 && amount < 1;
}

void writeDdColumn(const DdColumn &c)
{
    const QString column = QString::number(c.column);
    const QString field = ddField(c.source);
    QString value;
    switch (c.kind) {
    case Dd::Amount:
        CALCIMPORTI(RSQUADROLDIP4.number(field), 13);
        value = VALORECAMPO;
        SCRIVICAMPOPOS(MODULOQUADRO, column, value);
        if (c.group >= 0 && !vb::Trim(VALORECAMPO).isEmpty())
            SWGRUPPO[c.group] = 1;
        return;
    case Dd::BelowOne:
        VALOREAPPOGGIO = 0;
        for (int k = 0; k < 3; ++k)
            if (belowOneEuro(c.source + k))
                VALOREAPPOGGIO += 1;
        if (VALOREAPPOGGIO == 3) {
            value = QStringLiteral("1");
            SCRIVICAMPONUM(MODULOQUADRO, column, value);
        }
        return;
    case Dd::Month:
    case Dd::Region:
    case Dd::Register:
        if (c.kind == Dd::Region && SWGRUPPO[c.group] == 0)
            return;
        VALOREAPPOGGIO = vb::Val(RSQUADROLDIP4.text(field));
        value = plainNumber(VALOREAPPOGGIO);
        if (c.kind == Dd::Register)
            SCRIVICAMPON5(MODULOQUADRO, column, value);
        else
            SCRIVICAMPON2(MODULOQUADRO, column, value);
        return;
    case Dd::GroupText:
    case Dd::Text:
        if (c.kind == Dd::GroupText && SWGRUPPO[c.group] == 0)
            return;
        value = vb::Trim(RSQUADROLDIP4.text(field));
        SCRIVICAMPOTESTO(MODULOQUADRO, column, value);
        return;
    case Dd::Box:
        if (!ticked(RSQUADROLDIP4, field.toLatin1().constData()))
            return;
        value = QStringLiteral("1");
        SCRIVICAMPONUM(MODULOQUADRO, column, value);
        return;
    case Dd::TaxCode:
        value = vb::Trim(RSQUADROLDIP4.text(field));
        SCRIVICAMPOCF(MODULOQUADRO, column, value);
        return;
    case Dd::DayMonth: {
        const QString t = RSQUADROLDIP4.text(field);
        TESTOAPPOGGIO = vb::Mid(t, 3, 2) + vb::Mid(t, 1, 2);
        value = TESTOAPPOGGIO;
        SCRIVICAMPONUM3(MODULOQUADRO, column, value);
        return;
    }
    }
}

void writeSecondPart()
{
    QUADRO = QStringLiteral("DB");
    MapContext context;
    context.rs = &RSQUADROLDIP2;
    context.row = MODULOQUADRO;
    writeColumns(DB_SECOND_PART, context);
}

// The four collaboration amounts added up; none when one of them holds no value.
bool collaborationSum(double &sum)
{
    sum = 0;
    for (const char *f : {"LDIP3_84", "LDIP3_85", "LDIP3_86", "LDIP3_87"}) {
        const QVariant v = RSQUADROLDIP3.value(QString::fromLatin1(f));
        if (!v.isValid() || v.isNull())
            return false;
        sum += RSQUADROLDIP3.number(QString::fromLatin1(f));
    }
    return true;
}

void writeThirdPart()
{
    QUADRO = QStringLiteral("DC");
    double sum = 0;
    const bool summed = collaborationSum(sum);
    const QVariant ldip3_9 = RSQUADROLDIP3.value(QStringLiteral("LDIP3_9"));
    const bool noIncome = !ldip3_9.isValid() || ldip3_9.isNull() ||
                          RSQUADROLDIP3.number(QStringLiteral("LDIP3_9")) == 0;
    const bool collaborationOnly = summed && sum != 0 && noIncome;

    MapContext context;
    context.rs = &RSQUADROLDIP3;
    context.row = MODULOQUADRO;
    context.collabSum = summed && sum != 0;
    if (!collaborationOnly)
        writeColumns(DC_SOCIAL_SECURITY, context);
    writeColumns(DC_COLLABORATIONS, context);
    if (!collaborationOnly) {
        writeColumns(DC_INPDAP, context);
        writeColumns(DC_IPOST_INAIL, context);
    }
    writeColumns(DC_CLOSING, context);
}

void writeFourthPart()
{
    QUADRO = QStringLiteral("DD");
    for (int &g : SWGRUPPO)
        g = 0;
    for (const DdColumn &c : DD_COLUMNS) {
        try {
            writeDdColumn(c);
        } catch (const db::DbError &e) {
            if (e.number() != db::ErrInvalidUseOfNull)
                throw;
        }
    }
}

} // namespace

void LAVDIPENDENTE2()
{
    runTrapped(QStringLiteral("Creazione lavoro dipendente parte 2 - Contattare Veldorant servizi"),
               writeSecondPart);
}

void LAVDIPENDENTE3()
{
    runTrapped(QStringLiteral("Creazione lavoro dipendente parte 3 - Contattare Veldorant servizi"),
               writeThirdPart);
}

void LAVDIPENDENTE4()
{
    runTrapped(QStringLiteral("Creazione lavoro dipendente parte 4 -  Veldorant servizi"),
               writeFourthPart);
}
