// Page 1 of the employee certification through the recording printer: every box at its row and
// column in its size, the renderings of its boxes and the conditions that leave boxes out.

#include "employee_pages.h"
#include "printing_fixture.h"
#include "vb.h"

#include <QMap>

using namespace printtest;
using Item = platform::RecordingPrinter::Item;

namespace {

using Row = QMap<QString, QVariant>;

// A certification with every box of the page filled; the amount LDIP1_k holds k thousands and a
// fraction that the whole-number print drops.
Row filled()
{
    Row r;
    // Every value here is text, including those made of digits. LDIP2_7 holds zeros, which the
    // page takes as no end date; with a real date the second domicile would be left out and its
    // three boxes in row 9.35 would be lost.
    const char *const values[][2] = {
        {"NCOMUNICAZ", "7"},
        {"CFD", "RSSMRA70A01H501U"},
        {"CFS", "AGNTUN70A01H501X"},
        {"CFP", "PPPPPP00P00P000P"},
        {"PERC_1", "ROSSI"},
        {"PERC_2", "MARIO"},
        {"PERC_3", "M"},
        {"PERC_4", "19700215"},
        {"PERC_5", "MILANO"},
        {"PERC_6", "MI"},
        {"PERC_7", "03"},
        {"PERC_8", "ROMA"},
        {"PERC_9", "RM"},
        {"PERC_10", "H501"},
        {"PERC_11", "D"},
        {"PERC_14", "1"},
        {"PERC_15", "2"},
        {"PERC_16", "TORINO"},
        {"PERC_17", "TO"},
        {"PERC_18", "L219"},
        {"LDIP2_7", "00000000"},
        {"LDIP1_6", "1"},
        {"LDIP1_30", "1"},
        {"LDIP1_31", "100"},
        {"LDIP1_37", "CFTHIRTYSEVEN037"},
        {"LDIP1_38", "2"},
        {"LDIP1_39", "1"},
        {"LDIP1_56", "2004"},
        {"LDIP1_59", "2005"},
        {"LDIP1_63", "CFSIXTYTHREE0063"},
        {"LDIP1_64", "1"},
        {"LDIP1_69", "A"},
        {"LDIP1_73", "CFSEVENTYTHREE73"},
        {"LDIP1_76", "2003"},
    };
    for (const auto &v : values)
        r.insert(QString::fromLatin1(v[0]), QString::fromLatin1(v[1]));
    // The day counts are numbers in the table.
    r.insert(QStringLiteral("LDIP1_4"), 365.0);
    r.insert(QStringLiteral("LDIP1_65"), 12.0);
    r.insert(QStringLiteral("LDIP1_72"), 7.0);
    // Fills the numbers that are still free. LDIP1_1 becomes 1000.9 and must print as 1000, so
    // rounding up to 1001 would show.
    for (int k = 1; k <= 76; ++k) {
        const QString field = QStringLiteral("LDIP1_%1").arg(k);
        if (!r.contains(field))
            r.insert(field, k * 1000 + 0.9);
    }
    return r;
}

// The expected text of a name or place box, which has a fixed width: shorter values get blanks on
// the right, and the last argument cuts longer ones. Five letters in a box of 20 are followed by
// 15 blanks, and these blanks are part of the printed text.
QString padded(const char *text, int width)
{
    return QString::fromLatin1(text).leftJustified(width, u' ', true);
}

// The expected text of a whole amount, blanks on the left: amount(1, 22) is eighteen blanks and
// "1000".
QString amount(int k, int width)
{
    return QString::number(k * 1000).rightJustified(width);
}

// What one run of the printer left behind. Unlike the plain list of texts, it keeps the number of
// jobs and sheets, so that a blank sheet after the page can be noticed.
struct Page
{
    int jobs = 0;
    int pages = 0;
    QList<Item> items;
};

// Prints page 1 and gathers the result. The scope must be in place before the page prints and must
// last until the recorded job has been read, as the recording is taken from its printer.
Page print(const Row &row, bool payeeFound = true, int truncated = 0)
{
    RecordingScope rec;
    printEmployeePage1([&](const QString &f) { return row.value(f); }, payeeFound, truncated);
    // The document is ended here because the results are read from the ended jobs.
    rec.printer.endDoc();
    Page out;
    out.jobs = int(rec.printer.endedJobs().size());
    // Without a job there is no first element to read, so pages stays 0 and the list stays empty.
    if (out.jobs == 0)
        return out;
    out.pages = int(rec.printer.endedJobs().at(0).pages.size());
    // Takes the texts of the first sheet only; further sheets show up in the page count alone.
    out.items = texts(rec.printer.endedJobs().at(0).pages.at(0));
    return out;
}

// The text printed at a place, empty when there is none.
QString at(const Page &page, double row, double col)
{
    // Place and text position are compared in twips without tolerance, and the first match is
    // returned. Since a place without text gives an empty string, the tests express a left-out box
    // by expecting QString().
    for (const Item &i : page.items) {
        if (i.y == twips(row) && i.x == twips(col))
            return i.text;
    }
    return {};
}

// Each entry gives row, column, text and font size. NCOMUNICAZ is filled up with zeros to sixteen
// digits. The birth date is split into day, month and year, each in its own column. LDIP1_63 is
// the one box in size 8.
const QList<Printed> FILLED = {
    {3.75, 6.1, "0000000000000007", 9},
    {3.75, 11.8, "RSSMRA70A01H501U", 9},
    {4.9, 15.2, "AGNTUN70A01H501X", 9},
    {5.75, 4, "PPPPPP00P00P000P", 9},
    {5.75, 8.2, padded("ROSSI", 30), 9},
    {5.75, 15.25, padded("MARIO", 20), 9},
    {6.98, 3.85, "M", 9},
    {6.98, 5.1, "15", 9},
    {6.98, 5.85, "02", 9},
    {6.98, 6.55, "1970", 9},
    {6.98, 8.2, padded("MILANO", 35), 9},
    {6.98, 14.7, "MI", 9},
    {6.98, 15.85, "1", 9},
    {6.98, 16.9, "03", 9},
    {6.98, 18.5, "2", 9},
    {8.15, 4, padded("ROMA", 40), 9},
    {8.15, 16.5, "RM", 9},
    {8.15, 18.1, "H501", 9},
    {9.35, 4, padded("TORINO", 40), 9},
    {9.35, 16.5, "TO", 9},
    {9.35, 18.1, "L219", 9},
    {10.55, 4, amount(1, 22), 9},
    {10.55, 9.3, amount(2, 22), 9},
    {10.55, 15.3, "365", 9},
    {10.55, 17.9, "12", 9},
    {11.35, 4, amount(5, 22), 9},
    {11.35, 9.3, amount(7, 22), 9},
    {11.35, 14.6, amount(8, 10), 9},
    {11.35, 17.2, amount(74, 10), 9},
    {12.15, 4, amount(9, 22), 9},
    {12.15, 9.3, amount(10, 22), 9},
    {12.15, 14.6, amount(11, 10), 9},
    {12.15, 17.2, amount(75, 10), 9},
    {12.95, 4, amount(12, 22), 9},
    {12.95, 9.3, amount(13, 22), 9},
    {12.95, 14.8, amount(14, 22), 9},
    {13.75, 4, amount(15, 22), 9},
    {13.75, 9.3, amount(16, 22), 9},
    {13.75, 14.8, amount(17, 22), 9},
    {14.95, 4, amount(66, 22), 9},
    {14.95, 9.3, amount(27, 22), 9},
    {14.95, 14.8, amount(67, 22), 9},
    {15.75, 4, amount(68, 22), 9},
    {15.75, 9.3, amount(20, 22), 9},
    {15.75, 14.8, amount(58, 22), 9},
    {16.55, 5.5, "2005", 9},
    {16.55, 9.3, amount(60, 22), 9},
    {16.55, 14.8, amount(61, 22), 9},
    {17.75, 3.9, amount(23, 14), 9},
    {17.75, 8, amount(21, 14), 9},
    {17.75, 12.1, amount(24, 14), 9},
    {17.75, 16.4, amount(25, 14), 9},
    {18.95, 3.9, amount(26, 14), 9},
    {18.95, 8, amount(62, 14), 9},
    {18.95, 12.1, "CFSIXTYTHREE0063", 8},
    {18.95, 16.4, amount(29, 14), 9},
    {20.15, 5.1, "X", 9},
    {20.15, 9.4, "X", 9},
    {20.15, 13.2, "X", 9},
    {20.15, 17.7, "A", 9},
    {20.95, 4, "100", 9},
    {20.95, 6.5, amount(32, 14), 9},
    {20.95, 10.7, amount(70, 14), 9},
    {20.95, 14.8, amount(71, 14), 9},
    {20.95, 18.3, "7", 9},
    {22.15, 4, amount(33, 17), 9},
    {22.15, 7.9, amount(34, 18), 9},
    {22.15, 11.9, amount(35, 17), 9},
    {22.15, 15.8, amount(36, 17), 9},
    {22.95, 4, "CFTHIRTYSEVEN037", 9},
    {22.95, 8.2, "2", 9},
    {22.95, 8.7, "1", 9},
    {22.95, 9.5, amount(40, 15), 9},
    {22.95, 12.8, amount(41, 15), 9},
    {22.95, 16.2, amount(42, 15), 9},
    {23.75, 3.9, amount(43, 15), 9},
    {23.75, 8.1, amount(44, 15), 9},
    {23.75, 12.2, amount(45, 15), 9},
    {23.75, 16.2, amount(46, 15), 9},
    {24.95, 3.9, amount(47, 15), 9},
    {24.95, 7.3, amount(48, 15), 9},
    {24.95, 10.7, amount(49, 15), 9},
    {24.95, 14.2, amount(50, 14), 9},
    {24.95, 17.7, "2003", 9},
    {26.15, 3.9, amount(51, 15), 9},
    {26.15, 8.1, amount(52, 15), 9},
    {26.15, 12.2, amount(53, 15), 9},
    {26.15, 16.3, amount(54, 14), 9},
    {26.95, 3.9, amount(55, 15), 9},
    {26.95, 8.1, "2004", 9},
    {26.95, 11, "CFSEVENTYTHREE73", 9},
};

TEST(EmployeePage1, EveryBoxOfAFilledCertificationLiesAtItsPlaceInItsSize)
{
    const Page page = print(filled());
    // An ASSERT, because with no job the comparisons that follow would only report the same
    // failure again.
    ASSERT_EQ(page.jobs, 1);
    EXPECT_EQ(page.pages, 1) << "the page ends with a new page and no blank sheet follows";
    expectPrintedAsListed(page.items, FILLED);
}

TEST(EmployeePage1, BoxesRenderTheirValues)
{
    struct Case
    {
        const char *field;
        QVariant value;
        double row, col;
        QString expected;
    };
    const QString none;
    // LDIP1_4 is read as a number even when it is stored as text, so "045" prints as "45" and
    // "000" as nothing. LDIP1_30 gives its X for exactly "1"; "X" and " 1" leave it empty. An
    // amount of 0.4 vanishes because its whole part is zero. Names are cut at the width of the
    // box, 30 or 20 characters, and a leading blank counts towards it.
    const Case cases[] = {
        {"LDIP1_4", 0.0, 10.55, 15.3, none},
        {"LDIP1_4", QString(), 10.55, 15.3, none},
        {"LDIP1_4", QStringLiteral("000"), 10.55, 15.3, none},
        {"LDIP1_4", QStringLiteral("045"), 10.55, 15.3, QStringLiteral("45")},
        {"LDIP1_38", QStringLiteral("0"), 22.95, 8.2, none},
        {"LDIP1_76", QStringLiteral("0000"), 24.95, 17.7, none},
        {"LDIP1_30", QStringLiteral("0"), 20.15, 5.1, none},
        {"LDIP1_30", QString(), 20.15, 5.1, none},
        {"LDIP1_30", QStringLiteral("X"), 20.15, 5.1, none},
        {"LDIP1_30", QStringLiteral(" 1"), 20.15, 5.1, none},
        {"LDIP1_63", QStringLiteral("0000000000000000"), 18.95, 12.1, none},
        {"LDIP1_73", QStringLiteral("  00  "), 26.95, 11, none},
        {"LDIP1_1", 0.0, 10.55, 4, none},
        {"LDIP1_1", 0.4, 10.55, 4, none},
        {"NCOMUNICAZ", 1234.0, 3.75, 6.1, QStringLiteral("0000000000001234")},
        {"PERC_1", QStringLiteral("COGNOMELUNGOOLTRELETRENTALETTERE"), 5.75, 8.2,
         QStringLiteral("COGNOMELUNGOOLTRELETRENTALETTE")},
        {"PERC_2", QStringLiteral(" ANNA MARIA LUISA CARLA"), 5.75, 15.25,
         QStringLiteral(" ANNA MARIA LUISA CA")},
    };
    // Starts from a fresh filled row each time, so that only the one field differs from the sheet
    // listed in FILLED.
    for (const Case &c : cases) {
        Row row = filled();
        row.insert(QString::fromLatin1(c.field), c.value);
        const Page page = print(row);
        EXPECT_EQ(at(page, c.row, c.col), c.expected)
            << c.field << " " << c.value.toString().toStdString();
    }
}

// Each part is judged on its own: in "19700015" the month is 00 and stays out while day and year
// print. An empty date must give three empty boxes and no error.
TEST(EmployeePage1, ABirthDatePrintsOnlyItsPartsThatAreNotZero)
{
    const struct
    {
        const char *date;
        const char *day, *month, *year;
    } cases[] = {{"19700015", "15", "", "1970"},
                 {"00000000", "", "", ""},
                 {"00001200", "", "12", ""},
                 {"", "", "", ""}};
    for (const auto &c : cases) {
        Row row = filled();
        row.insert(QStringLiteral("PERC_4"), QString::fromLatin1(c.date));
        const Page page = print(row);
        EXPECT_EQ(at(page, 6.98, 5.1), QLatin1String(c.day)) << c.date;
        EXPECT_EQ(at(page, 6.98, 5.85), QLatin1String(c.month)) << c.date;
        EXPECT_EQ(at(page, 6.98, 6.55), QLatin1String(c.year)) << c.date;
    }
}

TEST(EmployeePage1, ConditionsLeaveBoxesOut)
{
    // The value that filled() gives to LDIP1_37, whose box at row 22.95 depends on the type in
    // PERC_11.
    const QString heirCode = QStringLiteral("CFTHIRTYSEVEN037");
    // The value that filled() gives to CFS. It differs from CFD, so the box prints unless a case
    // makes the two equal.
    const QString agent = QStringLiteral("AGNTUN70A01H501X");
    struct Case
    {
        const char *what;
        // Fields to replace in the filled row; the rest keep their values.
        QMap<QString, QVariant> change;
        bool payeeFound;
        // One flag for each group of boxes that can be left out. They vary independently: a
        // missing payee removes both the payee block and the second domicile, while an end date
        // removes only the latter.
        bool deceasedCode, agentCode, payeeBlock, secondDomicile;
    };
    // The type E in PERC_11 suppresses the code of LDIP1_37, with blanks and case ignored, but
    // only if the payee was found. CFS is dropped when it equals CFD, also regardless of case. For
    // LDIP2_7 an invalid QVariant has the same effect as zeros: the employment has not ended and
    // the second domicile prints.
    const Case cases[] = {
        {"an heir, lower case and blanks",
         {{"PERC_11", QStringLiteral(" e ")}},
         true,
         false,
         true,
         true,
         true},
        {"a deceased payee", {{"PERC_11", QStringLiteral("X")}}, true, true, true, true, true},
        {"the payee's row missing, even with an heir's type",
         {{"PERC_11", QStringLiteral("E")}},
         false,
         true,
         true,
         false,
         false},
        {"the declarant's own certification",
         {{"CFS", QStringLiteral("RSSMRA70A01H501U")}},
         true,
         true,
         false,
         true,
         true},
        {"the declarant's own certification, its code spelt in lower case",
         {{"CFS", QStringLiteral("rssmra70a01h501u")}},
         true,
         true,
         false,
         true,
         true},
        {"an employment that ended",
         {{"LDIP2_7", QStringLiteral("20060630")}},
         true,
         true,
         true,
         true,
         false},
        {"no end date", {{"LDIP2_7", QVariant()}}, true, true, true, true, true},
    };
    for (const Case &c : cases) {
        Row row = filled();
        for (auto it = c.change.cbegin(); it != c.change.cend(); ++it)
            row.insert(it.key(), it.value());
        const Page page = print(row, c.payeeFound);
        EXPECT_EQ(at(page, 22.95, 4), c.deceasedCode ? heirCode : QString()) << c.what;
        EXPECT_EQ(at(page, 4.9, 15.2), c.agentCode ? agent : QString()) << c.what;
        // The first box of the payee's rows and, below, one from the row of the domicile stand for
        // the whole block.
        EXPECT_EQ(at(page, 5.75, 4), c.payeeBlock ? QStringLiteral("PPPPPP00P00P000P") : QString())
            << c.what;
        EXPECT_EQ(at(page, 8.15, 18.1), c.payeeBlock ? QStringLiteral("H501") : QString())
            << c.what;
        // The first and the last box of row 9.35 are checked, so the condition has to cover both
        // ends of the row.
        EXPECT_EQ(at(page, 9.35, 4), c.secondDomicile ? padded("TORINO", 40) : QString()) << c.what;
        EXPECT_EQ(at(page, 9.35, 18.1), c.secondDomicile ? QStringLiteral("L219") : QString())
            << c.what;
        // The fiscal data come out whatever the payee.
        EXPECT_EQ(at(page, 10.55, 4), amount(1, 22)) << c.what;
    }
}

// The same amount is printed twice, and only the last argument differs. Whole numbers drop the
// half, giving 1234 and not 1235.
TEST(EmployeePage1, AmountsKeepTheirDecimalsWhenAskedFor)
{
    Row row = filled();
    row.insert(QStringLiteral("LDIP1_1"), 1234.5);
    const QString whole = at(print(row, true, 0), 10.55, 4);
    const QString decimals = at(print(row, true, 1), 10.55, 4);
    EXPECT_EQ(vb::Trim(whole), QStringLiteral("1234"));
    EXPECT_TRUE(vb::Trim(decimals).startsWith(QStringLiteral("1234"))) << decimals.toStdString();
    // More than four characters after trimming means that something follows "1234". The exact form
    // of the decimals is left open here.
    EXPECT_GT(vb::Trim(decimals).size(), 4) << decimals.toStdString();
    // The box keeps its width of 22 in both forms, so the decimals take the place of blanks on the
    // left.
    EXPECT_EQ(decimals.size(), 22);
}

TEST(EmployeePage1, AnAmountWithoutValueRaisesTheRunTimeError)
{
    Row row = filled();
    // An invalid QVariant stands for a field without a value. Unlike 0.0, which leaves the box
    // empty, it has to stop the page with an error.
    row.insert(QStringLiteral("LDIP1_20"), QVariant());
    // The page is called directly within its own scope, because the error ends the printing before
    // print() could end the document and collect a sheet.
    RecordingScope rec;
    try {
        printEmployeePage1([&](const QString &f) { return row.value(f); }, true, 0);
        // Reached only if the page came through without an error. An exception of another type is
        // not caught below and fails the test as well.
        FAIL() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), vb::ErrInvalidUseOfNull);
    }
}

} // namespace
