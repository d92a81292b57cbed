// Page 2 of the employee certification through the recording printer: the header with the
// payee's code and the certificate number, and the severance-pay boxes at their places.

#include "employee_pages.h"
#include "printing_fixture.h"
#include "vb.h"

#include <QMap>

using namespace printtest;
using Item = platform::RecordingPrinter::Item;

namespace {

using Row = QMap<QString, QVariant>;

// Every box of the page filled; the amount LDIP2_k holds k thousands and a fraction that the
// whole-number print drops.
Row filled()
{
    // Lists the boxes that are not whole-number amounts: texts, dates, ticks, years and
    // percentages. A percentage is a number here, while dates and short codes are text. A box left
    // out of this table receives an amount from the loop below.
    const struct
    {
        const char *field;
        QVariant value;
    } values[] = {
        {"LDIP2_5", 12.5},
        {"LDIP2_6", QStringLiteral("20061231")},
        {"LDIP2_7", QStringLiteral("20060630")},
        {"LDIP2_16", QStringLiteral("045")},
        {"LDIP2_17", QStringLiteral("1")},
        {"LDIP2_82", QStringLiteral("FCEIGHTYTWO00082")},
        {"LDIP2_8", QStringLiteral("8")},
        {"LDIP2_9", QStringLiteral("9")},
        {"LDIP2_10", QStringLiteral("10")},
        {"LDIP2_11", QStringLiteral("11")},
        {"LDIP2_24", QStringLiteral("24")},
        {"LDIP2_25", QStringLiteral("25")},
        {"LDIP2_34", 7.25},
        {"LDIP2_33", QStringLiteral("2006")},
        {"LDIP2_19", QStringLiteral("T")},
        {"LDIP2_21", QStringLiteral("1994")},
        {"LDIP2_39", QStringLiteral("FCTHIRTYNINE0039")},
        {"LDIP2_43", QStringLiteral("43")},
        {"LDIP2_44", QStringLiteral("44")},
        {"LDIP2_50", QStringLiteral("50")},
        {"LDIP2_51", QStringLiteral("51")},
        {"LDIP2_12", QStringLiteral("12")},
        {"LDIP2_13", QStringLiteral("13")},
        {"LDIP2_83", 33.333},
        {"LDIP2_26", QStringLiteral("A")},
        {"LDIP2_45", QStringLiteral("2001")},
        {"LDIP2_28", 100.0},
        {"LDIP2_79", QStringLiteral("B")},
        {"LDIP2_120", QStringLiteral("1991")},
        {"LDIP2_122", QStringLiteral("S")},
        {"LDIP2_38", QStringLiteral("FCTHIRTYEIGHT038")},
        {"LDIP2_102", QStringLiteral("102")},
        {"LDIP2_103", QStringLiteral("103")},
        {"LDIP2_104", QStringLiteral("104")},
        {"LDIP2_105", QStringLiteral("105")},
        {"LDIP2_74", QStringLiteral("74")},
        {"LDIP2_75", QStringLiteral("75")},
        {"LDIP2_76", 0.5},
        {"LDIP2_31", QStringLiteral("F")},
        {"LDIP2_106", QStringLiteral("1994")},
        {"LDIP2_36", QStringLiteral("0")},
        {"LDIP2_107", QStringLiteral("1995")},
        {"LDIP2_123", QStringLiteral("T")},
        {"LDIP2_124", QStringLiteral("FCONETWOFOUR0124")},
        {"LDIP2_125", QStringLiteral("0")},
        {"LDIP2_108", QStringLiteral("108")},
        {"LDIP2_109", QStringLiteral("109")},
        {"LDIP2_126", QStringLiteral("126")},
        {"LDIP2_127", QStringLiteral("127")},
        {"LDIP2_110", QStringLiteral("G")},
        {"LDIP2_111", QStringLiteral("1999")},
        {"LDIP2_112", QStringLiteral("FCONEONETWO00112")},
        {"LDIP2_113", QStringLiteral("0")},
        {"LDIP2_128", QStringLiteral("128")},
        {"LDIP2_129", QStringLiteral("129")},
        {"LDIP2_114", QStringLiteral("K")},
        {"LDIP2_116", QStringLiteral("2004")},
        {"LDIP2_53", 9.1},
    };
    Row r;
    r.insert(QStringLiteral("CFP"), QStringLiteral("PPPPPP00P00P000P"));
    // These go in before the amounts, because the loop below fills only the keys that are still
    // missing.
    for (const auto &v : values)
        r.insert(QString::fromLatin1(v.field), v.value);
    // Each amount is derived from its own field number, so two boxes that swapped fields would
    // show up as wrong values. LDIP2_15 becomes 15000.9 and is expected as 15000; rounding instead
    // of dropping the fraction would give 15001. The upper bound has to reach the highest field
    // that the page reads.
    for (int k = 1; k <= 129; ++k) {
        const QString field = QStringLiteral("LDIP2_%1").arg(k);
        if (!r.contains(field))
            r.insert(field, k * 1000 + 0.9);
    }
    return r;
}

// The expected text of an amount box: right-aligned with blanks in front, so the width is part of
// what is compared. amount(15, 12) is seven blanks followed by 15000.
QString amount(int k, int width)
{
    return QString::number(k * 1000).rightJustified(width);
}

// The defaults describe the usual page, with the payee found and a certificate number of twelve
// digits, so a test names only what it varies. A field missing from the row arrives as an invalid
// QVariant.
QList<Item> print(const Row &row, bool payeeFound = true,
                  const QString &certificate = QStringLiteral("000000000003"))
{
    return printedSheet([&] {
        printEmployeePage2([&](const QString &f) { return row.value(f); }, payeeFound, certificate,
                           0);
    });
}

// One entry for each printed item. Percentages and the tick are in size 8, the rest in size 9.
// Percentages use a decimal comma and two places, so 33.333 shows as 33,33; only the one at row
// 2.95 keeps a leading blank. Two-character boxes take the end of the value: "102" prints as 02,
// "045" as 45, and "8" is filled up to 08.
const QList<Printed> FILLED = {
    {0.9, 4.8, "PPPPPP00P00P000P", 9},
    {0.9, 12.75, "000000000003", 9},
    {2.95, 4, amount(1, 14), 9},
    {2.95, 7.4, amount(2, 14), 9},
    {2.95, 10.75, amount(3, 14), 9},
    {2.95, 14.1, amount(4, 14), 9},
    {2.95, 17.6, " 12,50", 8},
    {4.95, 3.9, "31", 9},
    {4.95, 4.6, "12", 9},
    {4.95, 5.3, "2006", 9},
    {4.95, 6.6, "30", 9},
    {4.95, 7.3, "06", 9},
    {4.95, 8, "2006", 9},
    {4.95, 9.3, amount(15, 12), 9},
    {4.95, 12.5, "45", 9},
    {4.95, 14.2, "X", 8},
    {4.95, 15.1, "FCEIGHTYTWO00082", 9},
    {6.95, 3.9, "08", 9},
    {6.95, 4.9, "09", 9},
    {6.95, 5.8, "10", 9},
    {6.95, 6.8, "11", 9},
    {6.95, 7.8, "24", 9},
    {6.95, 8.8, "25", 9},
    {6.95, 9.6, "7,25", 8},
    {6.95, 11.2, amount(32, 14), 9},
    {6.95, 14.7, amount(37, 14), 9},
    {6.95, 18, "2006", 9},
    {8.55, 3.9, amount(18, 14), 9},
    {8.55, 7.8, "T", 9},
    {8.55, 9.3, amount(20, 14), 9},
    {8.55, 12.8, "1994", 9},
    {8.55, 14.7, "FCTHIRTYNINE0039", 9},
    {10.95, 3.9, "43", 9},
    {10.95, 4.9, "44", 9},
    {10.95, 5.8, "50", 9},
    {10.95, 6.8, "51", 9},
    {10.95, 7.8, "12", 9},
    {10.95, 8.8, "13", 9},
    {10.95, 9.6, "33,33", 8},
    {10.95, 11.2, amount(22, 14), 9},
    {10.95, 14.7, amount(23, 14), 9},
    {10.95, 18.5, "A", 9},
    {12.15, 3.9, amount(46, 14), 9},
    {12.15, 7.4, "2001", 9},
    {12.15, 9.4, amount(27, 14), 9},
    {12.15, 13, "100,00", 8},
    {12.15, 14.7, amount(121, 14), 9},
    {13.75, 3.9, amount(55, 14), 9},
    {13.75, 7.2, "B", 9},
    {13.75, 8.3, amount(56, 14), 9},
    {13.75, 11.4, "1991", 9},
    {13.75, 12.6, amount(57, 12), 9},
    {13.75, 15.6, "S", 9},
    {13.75, 16.8, amount(49, 12), 9},
    {14.95, 3.9, "FCTHIRTYEIGHT038", 9},
    {16.95, 3.9, "02", 9},
    {16.95, 4.9, "03", 9},
    {16.95, 5.8, "04", 9},
    {16.95, 6.8, "05", 9},
    {16.95, 7.8, "74", 9},
    {16.95, 8.8, "75", 9},
    {16.95, 9.6, "0,50", 8},
    {16.95, 11.2, amount(29, 14), 9},
    {16.95, 14.7, amount(30, 14), 9},
    {16.95, 18.5, "F", 9},
    {18.15, 4, amount(40, 14), 9},
    {18.15, 7.5, "1994", 9},
    {18.15, 9.4, amount(47, 14), 9},
    {19.75, 3.9, amount(63, 14), 9},
    {19.75, 7.2, "0", 9},
    {19.75, 8.3, amount(69, 14), 9},
    {19.75, 11.4, "1995", 9},
    {19.75, 12.6, amount(35, 12), 9},
    {19.75, 15.6, "T", 9},
    {19.75, 16.8, amount(78, 12), 9},
    {20.95, 3.9, "FCONETWOFOUR0124", 9},
    {22.5, 4, "0", 9},
    {22.5, 6.2, "08", 9},
    {22.5, 7.1, "09", 9},
    {22.5, 8.6, "26", 9},
    {22.5, 9.5, "27", 9},
    {22.5, 10.8, amount(77, 14), 9},
    {22.5, 14.6, "G", 9},
    {22.5, 16.4, amount(81, 14), 9},
    {23.7, 4, "1999", 9},
    {23.7, 6.7, "FCONEONETWO00112", 9},
    {23.7, 13.5, "0", 9},
    {23.7, 16.4, amount(41, 14), 9},
    {25.3, 4.1, "28", 9},
    {25.3, 5.1, "29", 9},
    {25.3, 6.8, amount(80, 14), 9},
    {25.3, 10.3, "K", 9},
    {25.3, 11.4, amount(115, 14), 9},
    {25.3, 14.9, "2004", 9},
    {25.3, 16.4, amount(48, 14), 9},
    {26.9, 4, amount(52, 14), 9},
    {26.9, 7.1, "9,10", 8},
    {26.9, 11.8, amount(117, 14), 9},
    {26.9, 15.2, amount(118, 14), 9},
};

TEST(EmployeePage2, EveryBoxOfAFilledCertificationLiesAtItsPlaceInItsSize)
{
    // The row names every field from LDIP2_1 to LDIP2_129, so no box can be blank for want of
    // data, and a difference from the list points to the printing itself.
    const QList<Item> items = print(filled());
    expectPrintedAsListed(items, FILLED);
}

TEST(EmployeePage2, BoxesRenderTheirValues)
{
    struct Case
    {
        const char *field;
        QVariant value;
        // The place where the value is looked up. It must match the field's entry in FILLED
        // exactly, or a case that expects nothing would pass by looking at an empty spot.
        double row, col;
        QString expected;
    };
    // A null QString compares equal to an empty one, so this stands for a box in which nothing is
    // printed.
    const QString none;
    // Zero is blank in most of these boxes, but not by one common rule: LDIP2_19 "0" disappears,
    // also with blanks around it, while LDIP2_113 "0" is printed. A percentage is judged after
    // rounding, so 0.004 becomes 0,00 and leaves the box empty. A date of zeros is checked at its
    // day and its year column, as the parts are separate items.
    const Case cases[] = {
        {"LDIP2_5", 0.0, 2.95, 17.6, none},
        {"LDIP2_5", 0.004, 2.95, 17.6, none},
        {"LDIP2_34", 12.5, 6.95, 9.6, QStringLiteral("12,50")},
        {"LDIP2_8", QStringLiteral("5"), 6.95, 3.9, QStringLiteral("05")},
        {"LDIP2_8", QStringLiteral("0"), 6.95, 3.9, none},
        {"LDIP2_8", QStringLiteral("00"), 6.95, 3.9, none},
        {"LDIP2_8", QVariant(), 6.95, 3.9, none},
        {"LDIP2_33", QStringLiteral("0000"), 6.95, 18, none},
        {"LDIP2_19", QStringLiteral("0"), 8.55, 7.8, none},
        {"LDIP2_19", QStringLiteral(" 0 "), 8.55, 7.8, none},
        {"LDIP2_113", QStringLiteral("0"), 23.7, 13.5, QStringLiteral("0")},
        {"LDIP2_39", QStringLiteral("00000000000"), 8.55, 14.7, none},
        {"LDIP2_39", QString(), 8.55, 14.7, none},
        {"LDIP2_16", QStringLiteral("000"), 4.95, 12.5, none},
        {"LDIP2_17", QStringLiteral("0"), 4.95, 14.2, none},
        {"LDIP2_1", 0.0, 2.95, 4, none},
        {"LDIP2_6", QStringLiteral("00000000"), 4.95, 3.9, none},
        {"LDIP2_6", QStringLiteral("00000000"), 4.95, 5.3, none},
    };
    for (const Case &c : cases) {
        // The full row is rebuilt for each case, so exactly one field differs from the page listed
        // in FILLED.
        Row row = filled();
        row.insert(QString::fromLatin1(c.field), c.value);
        EXPECT_EQ(at(print(row), c.row, c.col), c.expected)
            << c.field << " " << c.value.toString().toStdString();
    }
}

TEST(EmployeePage2, TheHeaderShowsThePayeeFoundAndTheCertificateNumberOfEitherMode)
{
    // Without a payee only the code in the header is dropped. The count of one item less than the
    // full list proves that no box further down depends on that flag.
    const QList<Item> missing = print(filled(), false, QStringLiteral("000000000001"));
    EXPECT_EQ(at(missing, 0.9, 4.8), QString());
    EXPECT_EQ(at(missing, 0.9, 12.75), QStringLiteral("000000000001"));
    EXPECT_EQ(missing.size(), FILLED.size() - 1) << "the rest of the page prints";

    // When single is false the number comes from the ordinal and ncertif is ignored: 3 gives
    // 000000000003 despite the 99 in the text. When it is true the text counts and the ordinal
    // does not. The text is trimmed, filled with zeros to twelve digits, and cut from the left if
    // longer, so 1234567890123456 keeps 567890123456.
    const struct
    {
        bool single;
        const char *ncertif;
        double ordinal;
        const char *expected;
    } cases[] = {
        {false, "0000000000000099", 3, "000000000003"}, {false, "", 12, "000000000012"},
        {true, "0000000000000012", 1, "000000000012"},  {true, " 12 ", 1, "000000000012"},
        {true, "1234567890123456", 1, "567890123456"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(certificateNumber(c.single, QString::fromLatin1(c.ncertif), c.ordinal),
                  QLatin1String(c.expected))
            << c.ncertif << " " << c.ordinal;
}

TEST(EmployeePage2, AnAmountOrPercentageThatIsNoNumberRaisesTheRunTimeError)
{
    // A missing value is an error for an amount or a percentage, unlike the two-character box
    // LDIP2_8, which the rendering test expects to stay blank. Text that cannot be read as a
    // number gives a different error number from a missing value, so callers can tell the two
    // apart.
    const struct
    {
        const char *field;
        QVariant value;
        int number;
    } cases[] = {{"LDIP2_1", QVariant(), vb::ErrInvalidUseOfNull},
                 {"LDIP2_34", QVariant(), vb::ErrInvalidUseOfNull},
                 {"LDIP2_34", QStringLiteral("abc"), vb::ErrTypeMismatch}};
    for (const auto &c : cases) {
        Row row = filled();
        row.insert(QString::fromLatin1(c.field), c.value);
        // The page is printed directly here, inside a recorder of its own for each case, so
        // whatever was printed before the error stays out of the next case.
        RecordingScope rec;
        try {
            printEmployeePage2([&](const QString &f) { return row.value(f); }, true,
                               QStringLiteral("000000000001"), 0);
            // Reached only if the call returns normally. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.field << ": no error";
        } catch (const vb::VbError &e) {
            // The type alone is not enough, since both kinds of failure arrive as VbError; the
            // number separates a missing value from an unreadable one.
            EXPECT_EQ(e.number(), c.number) << c.field;
        }
    }
}

} // namespace
