// Page 4 of the employee certification through the recording printer: the tax-assistance boxes at
// their places, the marks of the lines below one euro and the codes their amounts release.

#include "employee_pages.h"
#include "printing_fixture.h"
#include "vb.h"

#include <QMap>

using namespace printtest;
using Item = platform::RecordingPrinter::Item;

namespace {

using Row = QMap<QString, QVariant>;

// The numbers k for which LDIP4_k is an amount. Together with the texts and the marks set in
// filled() they cover LDIP4_1 to LDIP4_73 without gap or overlap, so a field that changes its kind
// has to move from one group to the other.
constexpr int AMOUNTS[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 13, 14, 16, 17, 18, 20,
                           21, 22, 24, 25, 26, 32, 33, 34, 37, 38, 39, 40, 41, 42, 43, 45,
                           47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62};

// Every amount LDIP4_k holds k thousands and a fraction that the whole-number print drops.
Row filled()
{
    // Codes and dates, stored as text. Leading zeros matter here because the boxes treat them
    // differently: "07" in LDIP4_1 prints as "7", while "05" in LDIP4_11 prints unchanged.
    const struct
    {
        const char *field;
        const char *value;
    } values[] = {
        {"LDIP4_1", "07"},     {"LDIP4_11", "05"},   {"LDIP4_15", "12"},
        {"LDIP4_19", "A123"},  {"LDIP4_23", "B456"}, {"LDIP4_27", "1"},
        {"LDIP4_28", "2"},     {"LDIP4_29", "1"},    {"LDIP4_30", "0"},
        {"LDIP4_31", "12"},    {"LDIP4_35", "3"},    {"LDIP4_36", "01"},
        {"LDIP4_44", "3"},     {"LDIP4_46", "4"},    {"LDIP4_63", "FCSIXTYTHREE0063"},
        {"LDIP4_64", "12345"}, {"LDIP4_65", "0315"}, {"LDIP4_66", "1231"},
    };
    Row r;
    r.insert(QStringLiteral("CFP"), QStringLiteral("PPPPPP00P00P000P"));
    for (const auto &v : values)
        r.insert(QString::fromLatin1(v.field), QString::fromLatin1(v.value));
    // For k = 12 this stores 12000.9, which must print as 12000; a page that rounded would show
    // 12001. No amount lies below one, so FILLED has no mark in column 16.85 although LDIP4_67 to
    // LDIP4_73 are all "1".
    for (int k : AMOUNTS)
        r.insert(QStringLiteral("LDIP4_%1").arg(k), k * 1000 + 0.9);
    // The stored marks of the lines below one euro are not what the page prints.
    for (int k = 67; k <= 73; ++k)
        r.insert(QStringLiteral("LDIP4_%1").arg(k), QStringLiteral("1"));
    return r;
}

// The expected text of a whole amount, blanks on the left. Seventeen is the width of the boxes in
// the upper rows; the narrower ones pass 14, so amount(2, 14) is ten blanks and "2000".
QString amount(int k, int width = 17)
{
    return QString::number(k * 1000).rightJustified(width);
}

// Prints one page 4 from the row and returns its texts. The map answers an absent field with an
// invalid QVariant. A truncated of 1 keeps the decimals, which the tests on amounts below one euro
// depend on.
QList<Item> print(const Row &row, int truncated = 0, bool payeeFound = true,
                  const QString &certificate = QStringLiteral("000000000003"))
{
    return printedSheet([&] {
        printEmployeePage4([&](const QString &f) { return row.value(f); }, payeeFound, certificate,
                           truncated);
    });
}

// Each entry gives row, column, text and font size. LDIP4_30 holds "0" and therefore has no entry,
// whereas its neighbour LDIP4_29 gives the X at 11.25. The length of this list also serves the
// last test, which expects one text fewer without the payee.
const QList<Printed> FILLED = {
    {0.9, 4.8, "PPPPPP00P00P000P", 9},
    {0.9, 12.75, "000000000003", 9},
    {2.9, 3.8, "7", 9},
    {2.9, 4.6, amount(2, 14), 9},
    {2.9, 8.2, amount(3), 9},
    {2.9, 12.6, amount(4), 9},
    {4.1, 3.8, amount(5), 9},
    {4.1, 8.2, amount(6), 9},
    {4.1, 12.6, amount(7), 9},
    {5.3, 3.8, amount(8), 9},
    {5.3, 8.2, amount(9), 9},
    {5.3, 12.6, amount(10), 9},
    {5.3, 17.7, "05", 9},
    {6.5, 3.8, amount(12), 9},
    {6.5, 8.2, amount(13), 9},
    {6.5, 12.6, amount(14), 9},
    {6.5, 17.7, "12", 9},
    {7.7, 3.8, amount(16), 9},
    {7.7, 8.2, amount(17), 9},
    {7.7, 12.6, amount(18), 9},
    {7.7, 17.7, "A123", 9},
    {8.9, 3.8, amount(20), 9},
    {8.9, 8.2, amount(21), 9},
    {8.9, 12.6, amount(22), 9},
    {8.9, 17.7, "B456", 9},
    {10.1, 3.8, amount(24), 9},
    {10.1, 8.2, amount(25), 9},
    {10.1, 12.6, amount(26), 9},
    {10.9, 4.9, "1", 9},
    {10.9, 8.3, "2", 9},
    {10.92, 11.25, "X", 8},
    {12.1, 3.8, "12", 9},
    {12.1, 4.8, amount(32), 9},
    {12.1, 9.4, amount(33), 9},
    {12.1, 14, amount(34), 9},
    {12.1, 18.2, "3", 9},
    {13.7, 3.8, "1", 9},
    {13.7, 4.9, amount(37, 14), 9},
    {13.7, 8.6, amount(38, 14), 9},
    {13.7, 12.2, amount(39, 14), 9},
    {13.7, 15.8, amount(40, 14), 9},
    {14.9, 4.9, amount(41, 14), 9},
    {14.9, 8.6, amount(42, 14), 9},
    {14.9, 12.2, amount(43, 14), 9},
    {16.1, 3.8, "3", 9},
    {16.1, 4.9, amount(45), 9},
    {17.7, 3.8, "4", 9},
    {17.7, 4.8, amount(47, 14), 9},
    {17.7, 7.9, amount(48, 14), 9},
    {17.7, 11.6, amount(49, 14), 9},
    {17.7, 14.7, amount(50, 14), 9},
    {18.9, 4.8, amount(51, 14), 9},
    {18.9, 7.9, amount(52, 14), 9},
    {18.9, 11.6, amount(53, 14), 9},
    {18.9, 14.7, amount(54, 14), 9},
    {20.1, 4.8, amount(55, 14), 9},
    {20.1, 7.9, amount(56, 14), 9},
    {20.1, 11.6, amount(57, 14), 9},
    {20.1, 14.7, amount(58, 14), 9},
    {21.3, 4.8, amount(59, 14), 9},
    {21.3, 7.9, amount(60, 14), 9},
    {21.3, 11.6, amount(61, 14), 9},
    {21.3, 14.7, amount(62, 14), 9},
    {22.5, 4.9, "FCSIXTYTHREE0063", 9},
    {22.5, 10.52, "12345", 9},
    {22.5, 13.3, "15", 9},
    {22.5, 14.1, "03", 9},
    {22.5, 17.2, "31", 9},
    {22.5, 17.9, "12", 9},
};

TEST(EmployeePage4, EveryBoxOfAFilledCertificationLiesAtItsPlaceInItsSize)
{
    const QList<Item> items = print(filled());
    expectPrintedAsListed(items, FILLED);
}

// The mark needs all three amounts above zero and below one. A single 0.0, 1.0 or negative amount
// prevents it, while 0.01 three times is enough. It is worked out from the amounts, as the stored
// marks stay at "1" in every case.
TEST(EmployeePage4, ALineWhoseAmountsAllLieBelowOneEuroIsMarked)
{
    const struct
    {
        QVariant a, b, c;
        bool mark;
    } cases[] = {
        {0.40, 0.50, 0.99, true},  {0.40, 0.0, 0.50, false}, {0.40, 0.50, 1.0, false},
        {-0.4, 0.50, 0.99, false}, {0.0, 0.50, 0.99, false}, {0.01, 0.01, 0.01, true},
    };
    // Each line's three amounts and the row of its mark.
    const struct
    {
        // The number k of the first amount; the other two are k + 1 and k + 2. The numbers do not
        // advance evenly, since from LDIP4_11 on a code stands between the lines.
        int first;
        double row;
    } lines[] = {{2, 2.95}, {5, 4.14}, {8, 5.34}, {12, 6.54}, {16, 7.74}, {20, 8.94}, {24, 10.14}};
    // Every line is tried with every case, and the other six lines keep their thousands, so a mark
    // can only come from the line under test.
    for (const auto &line : lines) {
        for (const auto &c : cases) {
            Row row = filled();
            row.insert(QStringLiteral("LDIP4_%1").arg(line.first), c.a);
            row.insert(QStringLiteral("LDIP4_%1").arg(line.first + 1), c.b);
            row.insert(QStringLiteral("LDIP4_%1").arg(line.first + 2), c.c);
            const QList<Item> items = print(row, 1);
            const QString mark = at(items, line.row, 16.85);
            EXPECT_EQ(mark, c.mark ? QStringLiteral("X") : QString())
                << line.first << " " << c.a.toString().toStdString() << " "
                << c.b.toString().toStdString() << " " << c.c.toString().toStdString();
            // Any text in this column has to be a mark in size 8. The loop asserts nothing when
            // there is none, as the comparison above already settles whether one is due.
            for (const Item &i : items)
                if (i.x == twips(16.85)) {
                    EXPECT_EQ(i.fontSize, 8);
                }
        }
    }
}

TEST(EmployeePage4, ASurtaxCodePrintsOnlyWhenAnAmountOfItsLinePrints)
{
    const struct
    {
        int first; // the line's first amount; the code follows the third
        double row;
        const char *code;
    } lines[] = {{8, 5.3, "05"}, {12, 6.5, "12"}, {16, 7.7, "A123"}, {20, 8.9, "B456"}};
    // Three amounts of one line, the choice of decimals and whether the code is due. One printed
    // amount is enough, in the first place or in the third.
    const struct
    {
        double a, b, c;
        int truncated;
        bool code;
    } cases[] = {
        {0, 0, 12.5, 0, true}, {12.5, 0, 0, 0, true}, {0, 0, 0, 0, false},
        {0.5, 0, 0, 0, false}, {0.5, 0, 0, 1, true},  {0, 0.99, 0, 0, false},
    };
    for (const auto &line : lines) {
        for (const auto &c : cases) {
            Row row = filled();
            row.insert(QStringLiteral("LDIP4_%1").arg(line.first), c.a);
            row.insert(QStringLiteral("LDIP4_%1").arg(line.first + 1), c.b);
            row.insert(QStringLiteral("LDIP4_%1").arg(line.first + 2), c.c);
            const QList<Item> items = print(row, c.truncated);
            EXPECT_EQ(at(items, line.row, 17.7),
                      c.code ? QString::fromLatin1(line.code) : QString())
                << line.first << " " << c.a << " " << c.b << " " << c.c;
            // A line's release does not carry over to the next line's code.
            if (line.row < 8.9 && !c.code) {
                // The next line stands 1.2 lower and still has its amounts from filled(), so its
                // code must appear even though this one is held back. The last line, at 8.9, has
                // no successor with a code and is left out of the check.
                EXPECT_FALSE(at(items, line.row + 1.2, 17.7).isEmpty());
            }
        }
    }
    // A region code of zero prints nothing even when released; a municipality code prints as
    // stored.
    Row row = filled();
    // Both lines keep their amounts in thousands, so both codes are released and only the stored
    // value decides what appears.
    row.insert(QStringLiteral("LDIP4_11"), QStringLiteral("00"));
    row.insert(QStringLiteral("LDIP4_19"), QStringLiteral("0000"));
    const QList<Item> items = print(row);
    EXPECT_EQ(at(items, 5.3, 17.7), QString());
    EXPECT_EQ(at(items, 7.7, 17.7), QStringLiteral("0000"));
}

TEST(EmployeePage4, BoxesRenderTheirValues)
{
    struct Case
    {
        const char *field;
        QVariant value;
        double row, col;
        QString expected;
    };
    const QString none;
    // The parts of a date are judged separately: "0500" prints its month although the day is zero.
    // LDIP4_63 is left out when it holds only zeros or only blanks, but otherwise prints as
    // stored, with its leading blank. LDIP4_30 is "0" in filled(), so its X at 15.63 is checked
    // only here.
    const Case cases[] = {
        {"LDIP4_1", QStringLiteral("12"), 2.9, 3.8, QStringLiteral("12")},
        {"LDIP4_1", QStringLiteral("00"), 2.9, 3.8, none},
        {"LDIP4_1", QString(), 2.9, 3.8, none},
        {"LDIP4_65", QStringLiteral("0000"), 22.5, 13.3, none},
        {"LDIP4_65", QStringLiteral("0000"), 22.5, 14.1, none},
        {"LDIP4_65", QStringLiteral("0500"), 22.5, 14.1, QStringLiteral("05")},
        {"LDIP4_63", QString(11, u'0'), 22.5, 4.9, none},
        {"LDIP4_63", QStringLiteral("    "), 22.5, 4.9, none},
        {"LDIP4_63", QStringLiteral(" 01234567890"), 22.5, 4.9, QStringLiteral(" 01234567890")},
        {"LDIP4_64", QStringLiteral("00000"), 22.5, 10.52, none},
        {"LDIP4_64", QStringLiteral("AB0"), 22.5, 10.52, QStringLiteral("AB0")},
        {"LDIP4_29", QStringLiteral("0"), 10.92, 11.25, none},
        {"LDIP4_30", QStringLiteral("1"), 10.92, 15.63, QStringLiteral("X")},
        {"LDIP4_27", QString(), 10.9, 4.9, none},
    };
    // The row is built anew for each case, so a changed field does not carry over to the next one.
    for (const Case &c : cases) {
        Row row = filled();
        row.insert(QString::fromLatin1(c.field), c.value);
        EXPECT_EQ(at(print(row), c.row, c.col), c.expected)
            << c.field << " " << c.value.toString().toStdString();
    }
    // Without the payee's row the page goes on without its code.
    const QList<Item> missing = print(filled(), 0, false);
    EXPECT_EQ(at(missing, 0.9, 4.8), QString());
    // Comparing the count shows that the payee's code is the only text lost.
    EXPECT_EQ(missing.size(), FILLED.size() - 1);
}

} // namespace
