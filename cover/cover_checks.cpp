/*
 * Holds the rules a cover page is checked against, and its tab sequence, as constant tables handed
 * out as read-only spans. Nothing here evaluates a rule: a row pairs a box with a test or a label,
 * and the code walking the table has to read the box and apply it. Row order is therefore
 * behaviour, since it decides which failure is met first. Box numbers and pages repeat those of
 * the field table in cover_fields.cpp, and no compile-time check ties the two together, so a field
 * that moves to another page must be changed in both.
 */
#include "cover_checks.h"

#include <array>

namespace cover {

namespace {

using enum Test;

// Box 13 needs both of its rows: DateWrong lets "00/00/0000" through as blank, and DateMissing
// then rejects exactly that text. Box 19 has DateWrong alone, so it may stay at zeros. Box 3 is
// the surname here and the denomination in tableB.
constexpr std::array<FieldCheck, 13> tableA{{
    {3, 1, Empty, "Inserire Cognome"},
    {2, 1, Empty, "Inserire Nome"},
    {11, 1, Empty, "Inserire Comune o stato estero di nascita"},
    {12, 1, Empty, "Inserire provincia di nascita"},
    {13, 1, DateWrong, "Data errata "},
    {13, 1, DateMissing, "Inserire data  di nascita"},
    {14, 1, Empty, "Inserire sesso"},
    {15, 1, Empty, "Inserire Comune di residenza o domicilio fiscale"},
    {16, 1, Empty, "Inserire provincia di residenza o domicilio fiscale"},
    {84, 1, Empty, "Inserire codice comune di residenza o domicilio fiscale"},
    {17, 1, Empty, "Inserire indirizzo di residenza o domicilio fiscale"},
    {18, 1, CapMissing, "Inserire CAP di residenza o domicilio fiscale"},
    {19, 1, DateWrong, "Data errata "},
}};

// The last four rows depend on the fiscal domicile's municipality: while it is blank they pass,
// once it is filled in the rest of that address becomes required. In tableA the same boxes 16, 84,
// 17 and 18 are required unconditionally.
constexpr std::array<FieldCheck, 10> tableB{{
    {3, 1, Empty, "Inserire Denominazione"},
    {21, 1, Empty, "Inserire Comune sede legale "},
    {22, 1, Empty, "Inserire Provincia sede legale "},
    {85, 1, Empty, "Inserire codice Comune sede legale "},
    {23, 1, Empty, "Inserire Frazione,via e numero civico sede legale "},
    {24, 1, CapMissing, "Inserire Cap sede legale "},
    {16, 1, EmptyIfDomicile, "Inserire provincia domicilio fiscale"},
    {84, 1, EmptyIfDomicile, "Inserire Codice Comune domicilio fiscale"},
    {17, 1, EmptyIfDomicile, "Inserire indirizzo domicilio fiscale"},
    {18, 1, CapIfDomicile, "Inserire CAP domicilio fiscale"},
}};

// Both boxes may stay at "00/0000", which MonthWrong accepts as not filled in.
constexpr std::array<FieldCheck, 2> tableC{{
    {25, 1, MonthWrong, "Data errata "},
    {20, 1, MonthWrong, "Data errata "},
}};

constexpr std::array<FieldCheck, 4> tableD{{
    {102, 2, DateWrong, "Data errata "},
    {103, 2, DateWrong, "Data errata "},
    {35, 2, DateWrong, "Data errata "},
    {51, 4, DateWrong, "Data errata "},
}};

// An empty province passes here; whether one is required is decided by tableA and tableB. These
// six boxes are the province fields of the cover page, so a new one needs a row here as well.
constexpr std::array<FieldCheck, 6> tableE{{
    {12, 1, ProvinceUnknown, "Inserire una provincia valida"},
    {16, 1, ProvinceUnknown, "Inserire una provincia valida"},
    {22, 1, ProvinceUnknown, "Inserire una provincia valida"},
    {37, 2, ProvinceUnknown, "Inserire una provincia valida"},
    {39, 2, ProvinceUnknown, "Inserire una provincia valida"},
    {90, 2, ProvinceUnknown, "Inserire una provincia valida"},
}};

// These rows carry the name of the box instead of a full message, and no Test, because the same
// kind of check applies to each. Boxes 68 and 77 share one label, so the label alone does not tell
// which of them failed.
constexpr std::array<FiscalCodeCheck, 10> tableF{{
    {29, 1, "Campo C.F. Dicastero di appartenenza"},
    {30, 2, "Campo C.F. Rappresentante"},
    {47, 4, "Campo C.F. Intermediario"},
    {52, 4, "Campo C.F. del professionista"},
    {68, 3, "Campo C.F. del soggetto che presenta la restante parte della dichiarazione"},
    {77, 3, "Campo C.F. del soggetto che presenta la restante parte della dichiarazione"},
    {81, 3, "Campo C.F. dell'incaricato del controllo contabile"},
    {86, 2, "Campo C.F. Domicilio per la notificazione degli atti"},
    {104, 4, "Campo C.F. del responsabile del C.A.F."},
    {105, 4, "Campo C.F. del C.A.F."},
}};

// Each of the 104 cover fields appears once, the kind F ones as Check1_n and the others as
// Text1_n, with n the field number; the buttons have their own numbering. The order is not
// numeric: page 2 starts at box 86 and comes to box 30 after 101. The declared size must follow
// the list: extra names do not compile, while missing ones would leave null pointers at the end.
constexpr std::array<const char *, 132> tabSequence{
    // page 1
    "Check1_4", "CMDHELP_0", "Check1_5", "CMDHELP_1", "Check1_54", "Text1_6", "Text1_55",
    "Text1_56", "Text1_3", "Text1_2", "Text1_7", "Text1_8", "Text1_9", "Text1_10", "Text1_11",
    "Text1_12", "CMDAPRILIST_4", "Text1_13", "Text1_14", "Text1_19", "Check_PF", "Text1_20",
    "Text1_21", "Text1_22", "CMDAPRILIST_6", "Text1_85", "CMDAPRILIST_11", "Text1_23", "Text1_24",
    "Text1_25", "Text1_15", "Text1_16", "CMDAPRILIST_5", "Text1_84", "CMDAPRILIST_12", "Text1_17",
    "Text1_18", "Text1_26", "CMDAPRILIST_0", "Text1_27", "CMDAPRILIST_1", "Text1_28",
    "CMDAPRILIST_2", "Text1_29",
    // page 2
    "Text1_86", "Text1_87", "Text1_88", "Text1_89", "Text1_90", "CMDAPRILIST_9", "Text1_91",
    "CMDAPRILIST_10", "Text1_92", "Text1_93", "Text1_94", "Text1_95", "Text1_96", "Text1_97",
    "Text1_98", "CMDAPRILIST_13", "Text1_99", "Text1_100", "Text1_101", "Text1_30", "Text1_31",
    "CMDAPRILIST_3", "Text1_102", "Text1_103", "Text1_32", "Text1_33", "Text1_34", "Text1_35",
    "Text1_36", "Text1_37", "CMDAPRILIST_7", "Text1_38", "Text1_39", "CMDAPRILIST_8", "Text1_40",
    "Text1_41", "Text1_42",
    // page 3
    "Text1_43", "Text1_44", "Check1_45", "Check1_46", "Check1_70", "Text1_64", "Text1_65",
    "CMDCALCCERTIF_1", "Text1_71", "Check1_66", "Check1_67", "Check1_72", "Text1_68",
    "CMDCALCCERTIF_0", "Text1_73", "Check1_74", "Check1_75", "Check1_76", "Text1_77", "Check1_61",
    "Check1_62", "Text1_57", "Text1_58", "Text1_81", "Text1_82", "CMDAPRILIST_82", "Check1_83",
    "Text1_59", "Text1_60",
    // page 4
    "Text1_47", "Text1_48", "Text1_49", "CMDAPRILIST_49", "Check1_50", "Text1_51", "Check1_63",
    "Text1_78", "Text1_79", "Text1_104", "Text1_105", "Text1_52", "Check1_53", "Check1_69",
    "Text1_80",
    // page bar
    "cmdindietro", "cmdavanti", "cmdfronprec", "cmdfronsuc", "cmdselprec", "cmduscita_0",
    "cmdmemorizza"};

} // namespace

// The spans returned here and below point into constants that last as long as the program, so a
// caller may keep them without copying.
std::span<const FieldCheck> naturalPersonChecks()
{
    return tableA;
}
std::span<const FieldCheck> otherSubjectChecks()
{
    return tableB;
}
std::span<const FieldCheck> monthChecks()
{
    return tableC;
}
std::span<const FieldCheck> dateChecks()
{
    return tableD;
}
std::span<const FieldCheck> provinceChecks()
{
    return tableE;
}
std::span<const FiscalCodeCheck> fiscalCodeChecks()
{
    return tableF;
}
std::span<const char *const> tabOrder()
{
    return tabSequence;
}

} // namespace cover
