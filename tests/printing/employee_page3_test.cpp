// Page 3 of the employee certification through the recording printer: the remaining boxes of the
// second row, the social-security boxes of the third with their month lines, rounded boxes and
// character boxes, each at its place in its size.

#include "employee_pages.h"
#include "printing_fixture.h"
#include "vb.h"

#include <QMap>

using namespace printtest;
using Item = platform::RecordingPrinter::Item;

namespace {

using Row = QMap<QString, QVariant>;

// Amounts of the second row hold k thousands and a fraction the whole-number print drops; the
// rounded boxes of the third row hold k thousands and a half, which rounds up.
Row filled()
{
    // Fields whose box shows a text, a code, a date or a small number, and amounts that need a
    // chosen value. LDIP2_60, LDIP2_61, LDIP2_73 and LDIP3_143 belong to the latter: their boxes
    // carry two decimals even when whole numbers are asked for, so 12.5 comes out as "12,50".
    const struct
    {
        const char *field;
        QVariant value;
    } values[] = {
        {"LDIP2_60", 12.5},
        {"LDIP2_61", 0.5},
        {"LDIP2_73", 7.25},
        {"LDIP2_71", QStringLiteral("FCSEVENTYONE0071")},
        {"LDIP2_72", QStringLiteral("FCSEVENTYTWO0072")},
        {"LDIP3_3", QStringLiteral("1234567890")},
        {"LDIP3_132", QStringLiteral("1")},
        {"LDIP3_4", QStringLiteral("1")},
        {"LDIP3_79", QStringLiteral("1")},
        {"LDIP3_80", QStringLiteral("0")},
        {"LDIP3_81", QStringLiteral("1")},
        {"LDIP3_13", QStringLiteral("0")},
        {"LDIP3_14", QStringLiteral("001111111110")},
        {"LDIP3_5", QStringLiteral("1")},
        {"LDIP3_6", QStringLiteral("000000000000")},
        {"LDIP3_15", QStringLiteral("FCFIFTEEN0000015")},
        {"LDIP3_16", QStringLiteral("12345")},
        {"LDIP3_17", QStringLiteral("1234567")},
        {"LDIP3_18", QStringLiteral("A")},
        {"LDIP3_19", QStringLiteral("B")},
        {"LDIP3_11", QStringLiteral("C")},
        {"LDIP3_20", QStringLiteral("D")},
        {"LDIP3_21", QStringLiteral("E")},
        {"LDIP3_22", QStringLiteral("2006")},
        {"LDIP3_133", QStringLiteral("01")},
        {"LDIP3_134", QStringLiteral("02")},
        {"LDIP3_135", QStringLiteral("123456")},
        {"LDIP3_88", QStringLiteral("FCEIGHTYEIGHT088")},
        {"LDIP3_89", QStringLiteral("20061231")},
        {"LDIP3_90", QStringLiteral("20060101")},
        {"LDIP3_91", QStringLiteral("20060630")},
        {"LDIP3_92", 365.0},
        {"LDIP3_93", QStringLiteral("00")},
        {"LDIP3_98", QStringLiteral("0")},
        {"LDIP3_99", QStringLiteral("12")},
        {"LDIP3_100", QStringLiteral("3")},
        {"LDIP3_101", 200.0},
        {"LDIP3_102", QStringLiteral("4")},
        {"LDIP3_124", 10.0},
        {"LDIP3_103", QStringLiteral("5")},
        {"LDIP3_125", 11.0},
        {"LDIP3_104", QStringLiteral("6")},
        {"LDIP3_126", 12.0},
        {"LDIP3_105", QStringLiteral("7")},
        {"LDIP3_127", 13.0},
        {"LDIP3_129", QStringLiteral("20050315")},
        {"LDIP3_130", QStringLiteral("FCONETHIRTY00130")},
        {"LDIP3_131", QStringLiteral("FCONETHIRTYONE31")},
        {"LDIP3_117", QStringLiteral("1")},
        {"LDIP3_143", 100.0},
        {"LDIP3_118", QStringLiteral("AB")},
        {"LDIP3_119", QStringLiteral("AB CD")},
        {"LDIP3_120", QStringLiteral("0315")},
        {"LDIP3_121", QStringLiteral("1231")},
        {"LDIP3_122", QStringLiteral("ABCD")},
        {"LDIP3_123", QStringLiteral("1")},
    };
    Row r;
    r.insert(QStringLiteral("CFP"), QStringLiteral("PPPPPP00P00P000P"));
    // These go in first, because the two loops below fill only fields that are still absent.
    // Inserted afterwards, the generated amounts would already have taken part in the row and the
    // two sources would depend on overwriting.
    for (const auto &v : values)
        r.insert(QString::fromLatin1(v.field), v.value);
    // Fields 84 to 101 hold their own number as text, so row 7.75 of the sheet shows which field
    // landed in which column. The others hold an amount such as 59000.9 for k = 59. The page must
    // print 59000; rounding instead of dropping the fraction would give 59001.
    for (int k = 54; k <= 119; ++k) {
        const QString field = QStringLiteral("LDIP2_%1").arg(k);
        if (!r.contains(field))
            r.insert(field,
                     k < 84 || k > 101 ? QVariant(k * 1000 + 0.9) : QVariant(QString::number(k)));
    }
    // The half tells rounding from dropping: LDIP3_9 holds 9000.5 and its box must show 9001,
    // where a dropped fraction would leave 9000.
    for (int k = 1; k <= 144; ++k) {
        const QString field = QStringLiteral("LDIP3_%1").arg(k);
        if (!r.contains(field))
            r.insert(field, k * 1000 + 0.5);
    }
    return r;
}

// The text expected for an amount from filled(), without its fraction and padded with blanks on
// the left: amount(59, 15) is ten blanks and "59000".
QString amount(int k, int width)
{
    return QString::number(k * 1000).rightJustified(width);
}

// The text expected for a rounded box: k thousands and a half goes up to the next unit, so
// rounded(9) is ten blanks and "9001". The six boxes of row 25.7 that use it, apart from the one
// with decimals, are 13 wide instead of 14.
QString rounded(int k, int width = 14)
{
    return QString::number(k * 1000 + 1).rightJustified(width);
}

// Prints one page 3 from the row and returns its texts. A field absent from the map reaches the
// page as an invalid QVariant, which an amount box answers with a run-time error, so a row has to
// define the amounts the page reads. With truncated at 0 amounts come out whole, with 1 they keep
// decimals.
QList<Item> print(const Row &row, int truncated = 0, bool payeeFound = true,
                  const QString &certificate = QStringLiteral("000000000003"))
{
    return printedSheet([&] {
        printEmployeePage3([&](const QString &f) { return row.value(f); }, payeeFound, certificate,
                           truncated);
    });
}

// Every text of the page in a row, by column.
QList<QPair<int, QString>> line(const QList<Item> &items, double row)
{
    // The texts stay in the order in which they were printed; nothing sorts them by column. A
    // comparison with an expected list therefore checks the order of printing too.
    QList<QPair<int, QString>> out;
    for (const Item &i : items) {
        // Both sides are compared in twips and without tolerance, so the row must be given exactly
        // as the page uses it. The month marks at 10.135 and the boxes at 10.15 count as two
        // different rows.
        if (i.y == twips(row))
            out.append({int(i.x), i.text});
    }
    return out;
}

// Each entry gives row, column, text and font size. Dates appear in parts, day before month:
// "0315" gives "15" and "03". LDIP3_119 is laid out one character per box, 0.48 apart; the blank
// in "AB CD" prints nothing but keeps its place, so C stands at 5.3 + 3 * 0.48 = 6.74.
const QList<Printed> FILLED = {
    {0.9, 4.8, "PPPPPP00P00P000P", 9},
    {0.9, 12.75, "000000000003", 9},
    {2.95, 3.9, amount(59, 15), 9},
    {2.95, 7.15, "12,50", 9},
    {2.95, 9.1, "0,50", 9},
    {2.95, 12.9, amount(54, 15), 9},
    {2.95, 16.3, amount(58, 14), 9},
    {4.15, 3.9, amount(62, 15), 9},
    {4.15, 7.3, amount(64, 15), 9},
    {4.15, 12.9, amount(65, 15), 9},
    {4.15, 16.3, amount(67, 14), 9},
    {5.35, 3.9, amount(66, 15), 9},
    {5.35, 7.3, amount(119, 15), 9},
    {5.35, 12.9, amount(70, 15), 9},
    {5.35, 16.3, amount(68, 14), 9},
    {6.95, 3.9, "FCSEVENTYONE0071", 9},
    {6.95, 10.3, "FCSEVENTYTWO0072", 9},
    {6.95, 16.8, "7,25", 9},
    {7.75, 4.85, "84", 9},
    {7.75, 5.55, "85", 9},
    {7.75, 6.3, "86", 9},
    {7.75, 7.05, "87", 9},
    {7.75, 7.75, "88", 9},
    {7.75, 8.45, "89", 9},
    {7.75, 9.2, "90", 9},
    {7.75, 9.9, "91", 9},
    {7.75, 10.65, "92", 9},
    {7.75, 11.35, "93", 9},
    {7.75, 12.1, "94", 9},
    {7.75, 12.83, "95", 9},
    {7.75, 13.53, "96", 9},
    {7.75, 14.28, "97", 9},
    {7.75, 15.02, "98", 9},
    {7.75, 15.75, "99", 9},
    {7.75, 16.48, "100", 9},
    {7.75, 17.2, "101", 9},
    {8.95, 3.9, "1234567890", 9},
    {8.95, 7.6, "X", 9},
    {8.95, 8.8, "X", 9},
    {8.95, 10.1, rounded(9), 9},
    {8.95, 14.1, "X", 9},
    {8.95, 18.7, "X", 9},
    {10.15, 3.9, rounded(78), 9},
    {10.15, 7.5, rounded(139), 9},
    {10.135, 13.45, "X", 9},
    {10.135, 13.935, "X", 9},
    {10.135, 18.785, "X", 9},
    {11.35, 3.9, rounded(84), 9},
    {11.35, 7.5, rounded(85), 9},
    {11.35, 11.2, rounded(86), 9},
    {11.35, 15, rounded(87), 9},
    {12.535, 12.5, "X", 9},
    {13.75, 3.9, "FCFIFTEEN0000015", 9},
    {13.75, 8.6, "12345", 9},
    {13.75, 11.8, "1234567", 9},
    {13.75, 14.65, "A", 9},
    {13.75, 15.4, "B C", 9},
    {13.75, 16.35, "D", 9},
    {13.75, 16.95, "E", 9},
    {13.75, 18, "2006", 9},
    {14.95, 3.9, rounded(23), 9},
    {14.95, 7, rounded(24), 9},
    {14.95, 10.2, rounded(25), 9},
    {14.95, 13.3, rounded(26), 9},
    {14.95, 16.4, rounded(27), 9},
    {16.15, 3.9, rounded(28), 9},
    {16.15, 7, rounded(29), 9},
    {16.15, 10.2, rounded(30), 9},
    {16.15, 13.3, rounded(31), 9},
    {16.15, 16.4, rounded(32), 9},
    {17.35, 3.9, "01", 9},
    {17.35, 4.8, "02", 9},
    {17.35, 5.8, "123456", 9},
    {17.35, 10.6, "FCEIGHTYEIGHT088", 9},
    {17.35, 16.9, "31", 9},
    {17.35, 17.6, "12", 9},
    {17.35, 18.3, "2006", 9},
    {18.55, 3.9, "01", 9},
    {18.55, 4.6, "01", 9},
    {18.55, 5.3, "2006", 9},
    {18.55, 7.3, "30", 9},
    {18.55, 8, "06", 9},
    {18.55, 8.7, "2006", 9},
    {18.55, 10.8, "365", 9},
    {18.55, 13.7, "00", 9},
    {18.55, 16.95, "12", 9},
    {18.55, 17.7, "3", 9},
    {18.55, 18.4, "200", 9},
    {19.75, 3.9, "4", 9},
    {19.75, 4.6, "10", 9},
    {19.75, 7, "5", 9},
    {19.75, 7.8, "11", 9},
    {19.75, 10.2, "6", 9},
    {19.75, 11.1, "12", 9},
    {19.75, 13.3, "7", 9},
    {19.75, 14.1, "13", 9},
    {19.75, 16.5, rounded(106), 9},
    {20.95, 3.9, rounded(107), 9},
    {20.95, 7, rounded(108), 9},
    {20.95, 10.1, rounded(109), 9},
    {20.95, 13.3, rounded(110), 9},
    {20.95, 16.5, rounded(111), 9},
    {22.15, 3.9, rounded(112), 9},
    {22.15, 7, rounded(113), 9},
    {22.15, 10.2, rounded(128), 9},
    {22.15, 15.2, "15", 9},
    {22.15, 15.9, "03", 9},
    {22.15, 16.5, "2005", 9},
    {23.35, 3.9, "FCONETHIRTY00130", 9},
    {23.35, 9.1, "FCONETHIRTYONE31", 9},
    {23.35, 13.1, rounded(114), 8},
    {23.35, 16.5, rounded(115), 8},
    {24.55, 3.9, rounded(116), 8},
    {24.55, 9.3, "X", 9},
    {24.55, 13.4, rounded(136), 9},
    {24.55, 16.5, rounded(137), 9},
    {25.7, 3.8, rounded(140, 13), 8},
    {25.7, 6.5, rounded(141, 13), 8},
    {25.7, 9.1, rounded(142, 13), 8},
    {25.7, 11.8, rounded(34, 13), 8},
    {25.7, 14.7, rounded(144, 13), 8},
    {25.7, 18.1, "100,00", 8},
    {26.9, 3.9, "AB", 9},
    {26.9, 5.3, "A", 9},
    {26.9, 5.78, "B", 9},
    {26.9, 6.74, "C", 9},
    {26.9, 7.22, "D", 9},
    {26.9, 11.4, "15", 9},
    {26.9, 12.1, "03", 9},
    {26.9, 13.8, "31", 9},
    {26.9, 14.5, "12", 9},
    {26.9, 16.2, "ABCD", 9},
    {26.9, 18.78, "X", 8},
};

TEST(EmployeePage3, EveryBoxOfAFilledCertificationLiesAtItsPlaceInItsSize)
{
    // The index 44 used below is the number of texts ahead of the first month mark in FILLED: 2 in
    // the head, then 5, 4, 4, 3, 18, 6 and 2 in the rows from 2.95 to 10.15. Adding or removing a
    // box in those rows moves this limit.
    const QList<Item> items = print(filled());
    expectPrintedAsListed(items, FILLED);
    // The month lines and everything after them are laid transparently over the image.
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].transparent, i >= 44) << i;
}

// A month line prints only if its own amount is not zero: LDIP3_9 releases the first, the
// collaborator amounts the second. The all-months flag then gives a single mark at 12.5 and the
// month string is ignored. Otherwise each "0" among the first twelve characters gets a mark, at
// 13.45 plus 0.485 for each month after the first.
TEST(EmployeePage3, MonthLinesFollowTheirAmountsAndTheAllMonthsMark)
{
    const struct
    {
        double taxable;   // LDIP3_9
        double collab;    // LDIP3_84, the other collaborator amounts being 0
        const char *all1; // LDIP3_13
        // LDIP3_14, one character per month, where "0" is the marked state. In "110111111110" the
        // zeros stand third and twelfth, which gives 13.45 + 2 * 0.485 = 14.42 and 13.45 + 11 *
        // 0.485 = 18.785. A shorter string marks only the months it has, and a thirteenth
        // character is ignored.
        const char *months1;
        const char *all2; // LDIP3_5
        // LDIP3_6, read in the same way for the second line.
        const char *months2;
        QList<double> line1; // columns of the marks of row 10.135
        QList<double> line2; // of row 12.535
        // False only where LDIP3_9 is zero while a collaborator amount is not. With both at zero
        // the block still prints.
        bool block;          // the employee block of rows 8.95 and 10.15 prints
    } cases[] = {
        {1000, 0, "1", "000000000000", "1", "0", {12.5}, {}, true},
        {1000, 0, "0", "110111111110", "1", "0", {14.42, 18.785}, {}, true},
        {1000, 0, "0", "00", "0", "", {13.45, 13.935}, {}, true},
        {1000, 0, "0", "111111111111", "0", "", {}, {}, true},
        {0, 0, "1", "000000000000", "1", "000000000000", {}, {}, true},
        {0, 500, "1", "000000000000", "0", "011111111111", {}, {13.45}, false},
        {0, 500, "0", "0", "1", "0", {}, {12.5}, false},
        {2000, 500, "0", "1111111111110", "0", "10", {}, {13.935}, true},
    };
    for (const auto &c : cases) {
        Row row = filled();
        // All four collaborator amounts are cleared before LDIP3_84 gets the value of the case. In
        // the reverse order the loop would wipe that value, and amounts left over from filled()
        // would release the second line in every case.
        for (int k = 84; k <= 87; ++k)
            row.insert(QStringLiteral("LDIP3_%1").arg(k), 0.0);
        row.insert(QStringLiteral("LDIP3_84"), c.collab);
        row.insert(QStringLiteral("LDIP3_9"), c.taxable);
        row.insert(QStringLiteral("LDIP3_13"), QString::fromLatin1(c.all1));
        row.insert(QStringLiteral("LDIP3_14"), QString::fromLatin1(c.months1));
        row.insert(QStringLiteral("LDIP3_5"), QString::fromLatin1(c.all2));
        row.insert(QStringLiteral("LDIP3_6"), QString::fromLatin1(c.months2));
        const QList<Item> items = print(row);
        // Compares the whole row, so a mark too many fails as well as one that is lacking. An
        // empty column list demands that nothing at all is printed there.
        const auto marks = [&](double r, const QList<double> &cols) {
            QList<QPair<int, QString>> expected;
            for (double col : cols)
                expected.append({twips(col), QStringLiteral("X")});
            EXPECT_EQ(line(items, r), expected) << c.months1 << " " << c.months2;
        };
        marks(10.135, c.line1);
        marks(12.535, c.line2);
        EXPECT_EQ(at(items, 8.95, 3.9), c.block ? QStringLiteral("1234567890") : QString());
        EXPECT_EQ(at(items, 8.95, 7.6), c.block ? QStringLiteral("X") : QString());
        // The row holds two rounded boxes, LDIP3_78 and LDIP3_139, which come and go together with
        // the block.
        EXPECT_EQ(line(items, 10.15).size(), c.block ? 2 : 0);
        EXPECT_EQ(at(items, 11.35, 3.9),
                  c.collab ? QStringLiteral("500").rightJustified(14) : QString());
    }
}

// Half a unit goes towards the larger number, also below zero: 2.5 gives 3 but -2.5 gives -2, and
// -0.5 gives 0 while -0.51 gives -1. A result of zero leaves the box empty. With decimals asked
// for, the amount is still rounded first and then written with ",00".
TEST(EmployeePage3, RoundedBoxesCarryWholeUnits)
{
    const struct
    {
        double amount;
        int width;
        int truncated;
        QString expected;
    } cases[] = {
        {0.49, 14, 0, {}},
        {0.5, 14, 0, QStringLiteral("1").rightJustified(14)},
        {-0.5, 14, 0, {}},
        {-0.51, 14, 0, QStringLiteral("-1").rightJustified(14)},
        {2.5, 14, 0, QStringLiteral("3").rightJustified(14)},
        {-2.5, 14, 0, QStringLiteral("-2").rightJustified(14)},
        {1234.5, 14, 0, QStringLiteral("1235").rightJustified(14)},
        {1234.5, 13, 0, QStringLiteral("1235").rightJustified(13)},
        {1234.56, 14, 1, QStringLiteral("1235,00").rightJustified(14)},
        {0.2, 14, 1, {}},
        // Wider than its box, the number is kept whole rather than losing its first digits.
        {123456789012345.0, 13, 0, QStringLiteral("123456789012345")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(layout::roundedBox(c.amount, c.width, c.truncated), c.expected) << c.amount;

    // On the page, with decimals chosen, a rounded box and an amount box differ.
    Row row = filled();
    // The same amount goes into a box of each kind: LDIP3_23 is rounded to 1235 before the
    // decimals are added, while LDIP2_59 keeps its own 56 hundredths.
    row.insert(QStringLiteral("LDIP3_23"), 1234.56);
    row.insert(QStringLiteral("LDIP2_59"), 1234.56);
    const QList<Item> items = print(row, 1);
    EXPECT_EQ(at(items, 14.95, 3.9), QStringLiteral("1235,00").rightJustified(14));
    EXPECT_EQ(at(items, 2.95, 3.9), QStringLiteral("1234,56").rightJustified(15));
}

// Each case changes one field of a filled row and looks at one place, where an empty expected text
// means that the box is left out.
TEST(EmployeePage3, BoxesRenderTheirValues)
{
    struct Case
    {
        const char *field;
        QVariant value;
        double row, col;
        QString expected;
    };
    const QString none;
    // What counts as empty differs between boxes. LDIP3_93 drops "0" but prints "00", whereas
    // LDIP3_22 drops "0000". A date is judged part by part, so "20060000" still prints its year.
    // LDIP3_19 shares one text with LDIP3_11, which is why an empty LDIP3_19 leaves " C" with its
    // separating blank.
    const Case cases[] = {
        {"LDIP2_60", 0.0, 2.95, 7.15, none},
        {"LDIP2_60", 0.5, 2.95, 7.15, QStringLiteral("0,50")},
        {"LDIP3_93", QStringLiteral("0"), 18.55, 13.7, none},
        {"LDIP3_93", QStringLiteral("00"), 18.55, 13.7, QStringLiteral("00")},
        {"LDIP3_15", QString(16, u'0'), 13.75, 3.9, none},
        {"LDIP3_15", QString(), 13.75, 3.9, none},
        {"LDIP3_22", QStringLiteral("0000"), 13.75, 18, none},
        {"LDIP3_92", 0.0, 18.55, 10.8, none},
        {"LDIP3_89", QStringLiteral("00000000"), 17.35, 16.9, none},
        {"LDIP3_89", QStringLiteral("00000000"), 17.35, 18.3, none},
        {"LDIP3_89", QStringLiteral("20060000"), 17.35, 18.3, QStringLiteral("2006")},
        {"LDIP3_89", QStringLiteral("20060000"), 17.35, 16.9, none},
        {"LDIP3_89", QStringLiteral("20060000"), 17.35, 17.6, none},
        {"LDIP3_120", QStringLiteral("0000"), 26.9, 11.4, none},
        {"LDIP3_132", QStringLiteral("0"), 8.95, 7.6, none},
        {"LDIP3_132", QString(), 8.95, 7.6, none},
        {"LDIP3_19", QString(), 13.75, 15.4, QStringLiteral(" C")},
        {"LDIP3_119", QStringLiteral("          "), 26.9, 5.3, none},
        {"LDIP3_16", QString(), 13.75, 8.6, none},
    };
    for (const Case &c : cases) {
        Row row = filled();
        row.insert(QString::fromLatin1(c.field), c.value);
        EXPECT_EQ(at(print(row), c.row, c.col), c.expected)
            << c.field << " " << c.value.toString().toStdString();
    }
}

// The amounts are set to 0.0 rather than left out, because an amount without a value raises an
// error instead of leaving its box empty.
TEST(EmployeePage3, AnEmptyCertificationPrintsItsHeadOnly)
{
    Row row;
    row.insert(QStringLiteral("CFP"), QStringLiteral("PPPPPP00P00P000P"));
    for (int k = 54; k <= 119; ++k)
        row.insert(QStringLiteral("LDIP2_%1").arg(k), 0.0);
    // Replaces the zeros that the loop above put into the text fields of this range.
    for (int k = 84; k <= 101; ++k)
        row.insert(QStringLiteral("LDIP2_%1").arg(k), QString());
    for (int k = 1; k <= 144; ++k)
        row.insert(QStringLiteral("LDIP3_%1").arg(k), 0.0);
    // The text fields among LDIP3 get an empty text in place of the zero. Numeric boxes outside
    // this list, such as LDIP3_92, keep 0.0 and must print nothing for it.
    for (int k : {3,   4,   5,   6,   11,  13,  14,  15,  16,  17,  18,  19,  20,  21,
                  22,  88,  89,  90,  91,  93,  98,  99,  100, 102, 103, 104, 105, 117,
                  118, 119, 120, 121, 122, 123, 129, 130, 131, 132, 133, 134, 135})
        row.insert(QStringLiteral("LDIP3_%1").arg(k), QString());
    const QList<Item> items = print(row, 0, true, QStringLiteral("000000000012"));
    // An ASSERT, because the next two lines index the list and must not run on a shorter one.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].text, QStringLiteral("PPPPPP00P00P000P"));
    EXPECT_EQ(items[1].text, QStringLiteral("000000000012"));
    EXPECT_EQ(print(row, 0, false).size(), 1) << "no payee row, no code";
}

TEST(EmployeePage3, AnAmountThatIsNoNumberRaisesTheRunTimeError)
{
    // A field without a value and a text that is no number raise different errors. LDIP2_60 stands
    // for the boxes with fixed decimals, LDIP3_23 for the rounded ones.
    const struct
    {
        const char *field;
        QVariant value;
        int number;
    } cases[] = {{"LDIP3_23", QVariant(), vb::ErrInvalidUseOfNull},
                 {"LDIP3_23", QStringLiteral("abc"), vb::ErrTypeMismatch},
                 {"LDIP2_60", QVariant(), vb::ErrInvalidUseOfNull}};
    for (const auto &c : cases) {
        Row row = filled();
        row.insert(QString::fromLatin1(c.field), c.value);
        RecordingScope rec;
        try {
            // Called directly and not through print(), since the error is expected to leave the
            // page before there is a finished sheet to read.
            printEmployeePage3([&](const QString &f) { return row.value(f); }, true,
                               QStringLiteral("000000000001"), 0);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test at once.
            ADD_FAILURE() << c.field << ": no error";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number(), c.number) << c.field;
        }
    }
}

} // namespace
