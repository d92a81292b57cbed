#pragma once

// The fixed shape of section SX and its arithmetic, apart from the window: the boxes of row
// "001", the thirty regional lines, the reading of an amount and the section total that decides
// the cover-page flags.

#include <QString>
#include <QVariant>
#include <array>

namespace sx {

inline constexpr int ROWS = 31;   // rows "001" to "031"
inline constexpr int FIELDS = 26; // SX_1 to SX_26

// The pattern of the entry boxes and the pattern of the computed box 6.
inline const QString BOX_PATTERN = QStringLiteral("##########0.#0");
inline const QString BOX6_PATTERN = QStringLiteral("########0.#0");

// One amount box of row "001": its field number (the box is Text1 of the same number) and its
// place on the page, in twips inside the page frame.
struct PageBox
{
    int field;
    int left;
    int top;
};

// The top of the page's lower part, under the regional lines: SX36 to SX41 and the buttons.
inline constexpr int PAGE_LOWER = 5040;
// The height of the page frame, which holds the lower part and the buttons under it.
inline constexpr int PAGE_HEIGHT = PAGE_LOWER + 2670;

// In the order of the page and of the printed list.
inline constexpr std::array<PageBox, 23> PAGE_BOXES{{
    {1, 6780, 330},
    {11, 6780, 660},
    {12, 6780, 990},
    {24, 6780, 1320}, // SX1
    {2, 750, 2430},
    {3, 2580, 2430},
    {4, 4410, 2430},
    {5, 6240, 2430}, // SX4
    {6, 8070, 2430},
    {7, 9900, 2430},
    {13, 6780, PAGE_LOWER + 270},
    {14, 9900, PAGE_LOWER + 270}, // SX36
    {15, 6780, PAGE_LOWER + 600},
    {16, 9900, PAGE_LOWER + 600}, // SX37
    {17, 6240, PAGE_LOWER + 1170},
    {18, 8070, PAGE_LOWER + 1170},
    {19, 9900, PAGE_LOWER + 1170}, // SX39
    {20, 750, PAGE_LOWER + 1980},
    {25, 2580, PAGE_LOWER + 1980},
    {26, 4410, PAGE_LOWER + 1980}, // SX41
    {21, 6240, PAGE_LOWER + 1980},
    {22, 8070, PAGE_LOWER + 1980},
    {23, 9900, PAGE_LOWER + 1980},
}};

// The six columns of SX4 and of every regional line: field SX_(k + 1) for column k.
inline constexpr std::array<const char *, 6> COLUMN_CAPTIONS{
    "Credito risultante dalla dichiaraz.relativa al 2005",
    "Cred.risult.dalla dich.relativa al 2005 utilizz.nel mod.F24",
    "Vers.2006 in ecces.e restituz.effettuate dal sost.",
    "Ammontare utilizzato a scomputo dei vers. 2006",
    "Credito da utilizzare in compensazione",
    "Importo di cui si chiede il rimborso",
};

// The regional lines SX5 to SX34, rows "002" to "031" in this order.
inline constexpr std::array<const char *, 30> REGIONAL_LINES{
    "SX5  ERARIO",
    "SX6  ABRUZZO",
    "SX7  BASILICATA",
    "SX8  PROV.AUT.BOLZANO ADD.REG.",
    "SX9  CALABRIA",
    "SX10 CAMPANIA",
    "SX11 EMILIA ROMAGNA",
    "SX12 FRIULI VENEZIA GIULIA",
    "SX13 LAZIO",
    "SX14 LIGURIA",
    "SX15 LOMBARDIA",
    "SX16 MARCHE",
    "SX17 MOLISE",
    "SX18 PIEMONTE",
    "SX19 PUGLIA",
    "SX20 SARDEGNA",
    "SX21 SICILIA",
    "SX22 TOSCANA",
    "SX23 PROV.AUT.TRENTO ADD.REG.",
    "SX24 UMBRIA",
    "SX25 VALLE D'AOSTA",
    "SX26 VENETO",
    "SX27 SARDEGNA R.S.S.",
    "SX28 SICILIA R.S.S.",
    "SX29 VALLE D'AOSTA R.S.S.",
    "SX30 ADDIZIONALE COMUNALE",
    "SX31 PROV.AUT.BOLZANO ADD.COM.",
    "SX32 FRIULI VENEZIA GIULIA ADD.COM.",
    "SX33 PROV.AUT.TRENTO ADD.COM.",
    "SX34 VALLE D'AOSTA ADD.COM",
};

// Whether field n of row "001" is one of the three SX35 check boxes.
inline bool isCheckField(int n)
{
    return n >= 8 && n <= 10;
}

// "001" ... "031".
QString seqText(int row);
// The field name SX_n.
QString fieldName(int n);
// The line of the regional list: the line text padded to 40, then its SEQ.
QString regionalListLine(int index);

// An amount as the section reads it: what is not a number (empty, a lone sign, letters) is 0.
double amount(const QString &text);
// The same in cents, so that sums and comparisons are exact.
qint64 cents(const QString &text);
// An amount of cents through a number pattern.
QString formatCents(qint64 value, const QString &pattern);

// The working copy of the section: texts by row (1 to 31) and field (1 to 26); index 0 unused.
using Values = std::array<std::array<QString, FIELDS + 1>, ROWS + 1>;

// Totals of the six columns over the regional lines, in cents; index 0 is column 1.
std::array<qint64, 6> columnTotals(const Values &values);

// The section total in cents: every amount of rows "002" to "031" (SX_2 to SX_7), every amount of
// row "001", and one unit (100 cents) for each ticked SX35 box. Zero means no section SX.
qint64 sectionTotal(const Values &values);

} // namespace sx
