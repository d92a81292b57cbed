// The three printed pages of a cover page: every value at its row and column in its font size,
// and the conditions that decide what is printed.

#include "cover_page.h"
#include "printing_fixture.h"

#include <QMap>

using namespace printtest;
using Item = platform::RecordingPrinter::Item;

namespace {

using Row = QMap<QString, QVariant>;

// A natural person with every field of the cover page filled.
Row person()
{
    // The expected lists and the case table below are written against these values, so a change
    // here has to be carried into them. Dates are text with the year first: FR_19 "20060315" is
    // expected as 15, 03 and 2006 in separate boxes, and the six-character FR_20 "200605" as 05
    // and 2006. The blanks around FR_8 and before FR_57 count too, because the pages are expected
    // to show both values without them.
    Row r;
    const char *const values[][2] = {
        {"CFD", "RSSMRA70A01H501U"},
        {"FR_2", "MARIO"},
        {"FR_3", "ROSSI"},
        {"FR_4", "1"},
        {"FR_5", "1"},
        {"FR_6", "3"},
        {"FR_7", "12345"},
        {"FR_8", " 0612345678 "},
        {"FR_9", "0698765432"},
        {"FR_10", "mario@rossi.it"},
        {"FR_11", "ROMA"},
        {"FR_12", "RM"},
        {"FR_13", "19700102"},
        {"FR_14", "M"},
        {"FR_15", "MILANO"},
        {"FR_16", "MI"},
        {"FR_17", "VIA ROMA 1"},
        {"FR_18", "20100"},
        {"FR_84", "F205"},
        {"FR_19", "20060315"},
        {"FR_20", "200605"},
        {"FR_21", "TORINO"},
        {"FR_22", "TO"},
        {"FR_23", "CORSO FRANCIA 3"},
        {"FR_24", "10100"},
        {"FR_85", "L219"},
        {"FR_25", "200607"},
        {"FR_26", "1"},
        {"FR_27", "12"},
        {"FR_28", "3"},
        {"FR_29", "80012345678"},
        {"FR_86", "BNCLGU60A01F205X"},
        {"FR_87", "BIANCHI"},
        {"FR_88", "LUIGI"},
        {"FR_89", "NAPOLI"},
        {"FR_90", "NA"},
        {"FR_91", "F839"},
        {"FR_92", "80100"},
        {"FR_93", "VIA"},
        {"FR_94", "TOLEDO"},
        {"FR_95", "12"},
        {"FR_96", "CENTRO"},
        {"FR_97", "FRANCIA"},
        {"FR_98", "029"},
        {"FR_99", "ILE DE FRANCE"},
        {"FR_100", "PARIGI"},
        {"FR_101", "RUE DE RIVOLI 5"},
        {"FR_30", "VRDLGU60B02F205X"},
        {"FR_31", "01"},
        {"FR_102", "20050210"},
        {"FR_103", "20050301"},
        {"FR_32", "VERDI"},
        {"FR_33", "LUIGI"},
        {"FR_34", "M"},
        {"FR_35", "19600202"},
        {"FR_36", "MILANO"},
        {"FR_37", "MI"},
        {"FR_38", "MONZA"},
        {"FR_39", "MB"},
        {"FR_40", "20900"},
        {"FR_41", "VIA VERDI 2"},
        {"FR_42", "0391112222"},
        {"FR_43", "00000003"},
        {"FR_44", "00000002"},
        {"FR_45", "1"},
        {"FR_46", "1"},
        {"FR_70", "1"},
        {"FR_64", "00000004"},
        {"FR_65", "00000005"},
        {"FR_71", "00000006"},
        {"FR_66", "1"},
        {"FR_67", "1"},
        {"FR_72", "1"},
        {"FR_68", "01234567890"},
        {"FR_73", "00000007"},
        {"FR_74", "1"},
        {"FR_75", "1"},
        {"FR_76", "1"},
        {"FR_77", "09876543210"},
        {"FR_62", "1"},
        {"FR_57", "  MARIO ROSSI"},
        {"FR_58", "TITOLARE"},
        {"FR_81", "CRTPLA50C03H501Z"},
        {"FR_82", "2"},
        {"FR_59", "REVISORE UNO"},
        {"FR_60", "REVISORE DUE"},
        {"FR_47", "NTRMDR70D04H501"},
        {"FR_48", "12345"},
        {"FR_49", "1"},
        {"FR_51", "20070420"},
        {"FR_63", "1"},
        {"FR_78", "INTERMEDIARIO"},
        {"FR_79", "RIGA DUE"},
        {"FR_104", "RSPCAF60E05H501R"},
        {"FR_105", "12345678901"},
        {"FR_52", "PRFVST55F06H501S"},
        {"FR_69", "1"},
        {"FR_80", "VISTO"},
    };
    // The values go in as text, including counts such as "00000003" and ticks such as "1", so
    // leading zeros survive until the printing code decides what to do with them.
    for (const auto &v : values)
        r.insert(QString::fromLatin1(v[0]), QString::fromLatin1(v[1]));
    return r;
}

// The same row as a natural person's with FR_14 emptied, which is what moves page 2 to the company
// layout. The first name, birth and residence fields keep their values, so a test on this row also
// proves that they are left out although they are present.
Row company()
{
    Row r = person();
    // Eleven digits and five blanks make sixteen characters. Page 2 is expected to print the
    // blanks as well, so this field must reach the paper untrimmed.
    r.insert(QStringLiteral("CFD"), QStringLiteral("01234567890     "));
    r.insert(QStringLiteral("FR_3"), QStringLiteral("ALFA SRL"));
    // insert replaces the value already stored under the key. The key stays in the map with an
    // empty text; the case table covers a missing value and a single blank separately.
    r.insert(QStringLiteral("FR_14"), QString());
    return r;
}

// What a job's page holds, by place: row and column in twips and the text, with its size.
struct Cover
{
    QList<QList<Item>> pages; // text items of each page
    // Counts only the pictures that cover the full page frame, over the pages of the first job; a
    // picture at another place or size is not counted.
    int pictures = 0;
    // When this is 0 the other two members keep their defaults, so a test must check the number of
    // pages before it indexes them.
    int jobs = 0;
};

// Runs the cover page against a recording printer and returns what landed on it. The field
// callback uses QMap::value, which gives an invalid QVariant for an absent key, so a sparse or
// empty row behaves like one whose columns have no value.
Cover print(const Row &row, const CoverOptions &options = {})
{
    RecordingScope rec;
    // The pixels are left unset because only the place and size of the picture are compared. The
    // one image serves for the three pages and is passed by address, so it has to live until the
    // print call returns.
    const QImage image(20, 28, QImage::Format_RGB32);
    printCoverPage([&](const QString &f) { return row.value(f); }, options,
                   {&image, &image, &image});
    // The job has to be ended here, because the pages are read from the list of ended jobs and an
    // open job would not be in it.
    rec.printer.endDoc();
    Cover out;
    out.jobs = int(rec.printer.endedJobs().size());
    // Without an ended job, at(0) below would be out of range; the empty result lets the caller's
    // own assertion report the failure.
    if (out.jobs == 0)
        return out;
    // Only the first job is read. A test that cares whether the pages were split over several jobs
    // has to check the jobs count.
    for (const auto &page : rec.printer.endedJobs().at(0).pages) {
        out.pages << texts(page);
        for (const auto &item : page.items) {
            // The frame is in twips, about 567 to the centimetre: 11340 by 15876 is 20 by 28 cm,
            // set 0.1 cm from the left and top edges.
            if (item.kind == Item::Picture && item.x == 56 && item.y == 56 && item.width == 11340 &&
                item.height == 15876)
                ++out.pictures;
        }
    }
    return out;
}

// The last argument makes leftJustified cut as well as fill, so the result has exactly the given
// width. padded("VIA", 9) is three letters and six blanks, while a text of 50 characters with
// width 45 loses its last five.
QString padded(const char *text, int width)
{
    return QString::fromLatin1(text).leftJustified(width, u' ', true);
}

// Compares item by item in the order of printing, not by position, so an expected list must follow
// the sequence of the print calls. Swapping two calls fails here even when the paper would look
// the same.
void expectPage(const QList<Item> &items, const QList<Printed> &expected, const char *what)
{
    // Equal sizes are what make items[i] valid in the loop. A fatal assertion leaves only this
    // helper, so the calling test carries on with its next page.
    ASSERT_EQ(items.size(), expected.size()) << what;
    for (int i = 0; i < expected.size(); ++i) {
        const Printed &e = expected[i];
        const Item &got = items[i];
        EXPECT_EQ(got.text, e.text) << what << " item " << i;
        // Rows and columns are listed in centimetres and go through twips() before the comparison,
        // so both sides carry the same rounding and can be compared exactly.
        EXPECT_EQ(got.y, twips(e.row)) << what << " " << e.text.toStdString();
        EXPECT_EQ(got.x, twips(e.col)) << what << " " << e.text.toStdString();
        EXPECT_EQ(got.fontSize, e.size) << what << " " << e.text.toStdString();
        EXPECT_EQ(got.fontName, QStringLiteral("Courier New"));
    }
}

// The lower part of page 2, from row 17.7 down, is the same for a natural person and a company, so
// both tests append it to their own upper part. The surname is the second entry, and the company
// test replaces it by index; adding or moving entries above it breaks that index.
const QList<Printed> PAGE2_TAIL = {
    {17.7, 3.8, QStringLiteral("BNCLGU60A01F205X"), 10},
    {18.9, 3.8, padded("BIANCHI", 36), 10},
    {18.9, 12.1, padded("LUIGI", 24), 10},
    {20.1, 3.8, padded("NAPOLI", 40), 10},
    {20.1, 14, QStringLiteral("NA"), 10},
    {20.1, 15.8, QStringLiteral("F839"), 10},
    {20.1, 17.7, QStringLiteral("80100"), 10},
    {21.3, 3.8, padded("VIA", 9), 10},
    {21.3, 6, padded("TOLEDO", 35), 10},
    {21.3, 14.6, QStringLiteral("12"), 10},
    {21.3, 16.2, padded("CENTRO", 14), 10},
    {22.5, 3.9, padded("FRANCIA", 24), 10},
    {22.5, 9.5, QStringLiteral("029"), 10},
    {22.5, 11.9, padded("ILE DE FRANCE", 24), 10},
    {23.7, 3.8, padded("PARIGI", 24), 10},
    {23.7, 11.1, padded("RUE DE RIVOLI 5", 35), 10},
};

// Page 3 for the person row with the section option 0, which fills only the counts at row 8.9. The
// list keeps the order of printing, so row 17.7 comes before 17.3 and 20.5 before 20.1. Sizes
// change from 10 to 9 at row 8.9. A count keeps its stored zeros and is right-aligned in 11
// characters: "00000003" gets three blanks in front. FR_57 loses its leading blanks before it is
// filled to 25.
const QList<Printed> PAGE3 = {
    {0.9, 3.9, QStringLiteral("RSSMRA70A01H501U"), 10},
    {2.5, 3.9, QStringLiteral("VRDLGU60B02F205X"), 10},
    {2.5, 11.3, QStringLiteral("01"), 10},
    {2.5, 13.4, QStringLiteral("10"), 10},
    {2.5, 14.1, QStringLiteral("02"), 10},
    {2.5, 14.75, QStringLiteral("2005"), 10},
    {2.5, 16.7, QStringLiteral("01"), 10},
    {2.5, 17.5, QStringLiteral("03"), 10},
    {2.5, 18.25, QStringLiteral("2005"), 10},
    {3.7, 3.9, padded("VERDI", 24), 10},
    {3.7, 12.2, padded("LUIGI", 20), 10},
    {3.7, 17.7, QStringLiteral("X"), 10},
    {4.9, 3.9, QStringLiteral("02"), 10},
    {4.9, 4.65, QStringLiteral("02"), 10},
    {4.9, 5.3, QStringLiteral("1960"), 10},
    {4.9, 6.6, padded("MILANO", 40), 10},
    {4.9, 18, QStringLiteral("MI"), 10},
    {6.1, 6.1, padded("MONZA", 40), 10},
    {6.1, 16, QStringLiteral("MB"), 10},
    {6.1, 17.7, QStringLiteral("20900"), 10},
    {7.3, 6.1, padded("VIA VERDI 2", 35), 10},
    {7.3, 14.9, QStringLiteral("0391112222"), 10},
    {8.9, 7.1, QStringLiteral("   00000003"), 9},
    {8.9, 12.7, QStringLiteral("   00000002"), 9},
    {8.9, 15.8, QStringLiteral("X"), 9},
    {8.9, 17, QStringLiteral("X"), 9},
    {8.9, 18.4, QStringLiteral("X"), 9},
    {16.1, 12.8, padded("MARIO ROSSI", 25), 9},
    {16.5, 12.8, padded("TITOLARE", 25), 9},
    {17.7, 3.9, QStringLiteral("CRTPLA50C03H501Z"), 9},
    {17.7, 8.8, QStringLiteral("2"), 9},
    {17.3, 12.8, QStringLiteral("REVISORE UNO"), 9},
    {17.7, 12.8, QStringLiteral("REVISORE DUE"), 9},
    {18.9, 7.8, QStringLiteral("NTRMDR70D04H501"), 9},
    {18.9, 17.8, QStringLiteral("12345"), 9},
    {19.7, 18.8, QStringLiteral("1"), 9},
    {20.5, 5.8, QStringLiteral("20"), 9},
    {20.5, 6.6, QStringLiteral("04"), 9},
    {20.5, 7.4, QStringLiteral("2007"), 9},
    {20.1, 12.5, padded("INTERMEDIARIO", 25), 9},
    {20.5, 12.5, padded("RIGA DUE", 25), 9},
    {21.3, 8.3, QStringLiteral("RSPCAF60E05H501R"), 9},
    {21.3, 15.1, padded("12345678901", 16), 9},
    {22.5, 3.9, QStringLiteral("PRFVST55F06H501S"), 9},
    {22.5, 13.4, padded("VISTO", 25), 9},
};

TEST(CoverPage, ANaturalPersonFillsThreePagesOfOneJobAtTheirPlaces)
{
    const Cover c = print(person(), {true, 0});
    // These two checks are fatal because the lines after them index the pages, which would be out
    // of range if nothing or too little had been printed.
    ASSERT_EQ(c.jobs, 1);
    ASSERT_EQ(c.pages.size(), 3);
    EXPECT_EQ(c.pictures, 3);
    const QList<Item> &p1 = c.pages[0];
    expectPage(p1,
               {{3, 8, QStringLiteral("DICHIARAZIONE :"), 9},
                {3, 11, padded("ROSSI", 45), 9},
                {3, 15, padded("MARIO", 20), 9},
                {3.5, 8, QStringLiteral("CODICE FISCALE:"), 9},
                {3.5, 11, QStringLiteral("RSSMRA70A01H501U"), 9}},
               "page 1");
    for (const Item &i : p1)
        EXPECT_TRUE(i.bold) << i.text.toStdString();
    // Weight is checked apart from expectPage, which does not look at it: page 1 is bold
    // throughout, and the two form pages are not bold anywhere.
    for (const Item &i : c.pages[1] + c.pages[2])
        EXPECT_FALSE(i.bold) << i.text.toStdString();
    // Ticks such as FR_4 and FR_5 turn from "1" into X, whereas FR_6 prints its own code 3. FR_13
    // "19700102" is spread over three boxes as 02, 01 and 1970, and the sex is an X whose column
    // tells M from F.
    QList<Printed> page2 = {
        {0.9, 3.9, QStringLiteral("RSSMRA70A01H501U"), 10},
        {2.1, 7.4, QStringLiteral("X"), 10},
        {2.1, 13.45, QStringLiteral("X"), 10},
        {2.1, 18.85, QStringLiteral("3"), 10},
        {3.3, 3.8, padded("ROSSI", 40), 10},
        {3.3, 12.6, padded("MARIO", 20), 10},
        {4.5, 3.8, QStringLiteral("RSSMRA70A01H501U"), 10},
        {4.5, 12.6, QStringLiteral("12345"), 10},
        {4.5, 14.7, QStringLiteral("0612345678"), 10},
        {5.7, 3.8, QStringLiteral("0698765432"), 10},
        {5.7, 8.7, QStringLiteral("mario@rossi.it"), 10},
        {6.9, 3.8, padded("ROMA", 40), 10},
        {6.9, 13, QStringLiteral("RM"), 10},
        {6.9, 14.7, QStringLiteral("02"), 10},
        {6.9, 15.45, QStringLiteral("01"), 10},
        {6.9, 16.15, QStringLiteral("1970"), 10},
        {6.9, 17.6, QStringLiteral("X"), 10},
        {8.1, 6, padded("MILANO", 40), 10},
        {8.1, 16, QStringLiteral("MI"), 10},
        {8.1, 17.7, QStringLiteral("F205"), 10},
        {9.3, 6, padded("VIA ROMA 1", 35), 10},
        {9.3, 17.7, QStringLiteral("20100"), 10},
        {10.5, 6, QStringLiteral("15"), 10},
        {10.5, 6.8, QStringLiteral("03"), 10},
        {10.5, 7.5, QStringLiteral("2006"), 10},
    };
    page2 << PAGE2_TAIL;
    expectPage(c.pages[1], page2, "page 2");
    expectPage(c.pages[2], PAGE3, "page 3");
}

TEST(CoverPage, ACompanyPrintsItsOfficeAndLegalDataInsteadOfBirthAndResidence)
{
    Row row = company();
    // Fifty characters exceed both limits that apply to this field: the header keeps 45 of them
    // and the name box on page 2 keeps 40, so the two cuts are told apart.
    row.insert(QStringLiteral("FR_3"), QString(50, u'A'));  // the header cuts it at 45
    row.insert(QStringLiteral("FR_87"), QString(40, u'B')); // page 2 cuts it at 36
    const Cover c = print(row, {true, 0});
    ASSERT_EQ(c.pages.size(), 3);
    // No first name in the header either.
    ASSERT_EQ(c.pages[0].size(), 4);
    // With no first name the header holds four items: caption, name, caption, code. Index 1 is
    // therefore the name, and the second caption moves up to index 2.
    EXPECT_EQ(c.pages[0][1].text, QString(45, u'A'));
    EXPECT_EQ(c.pages[0][2].text, QStringLiteral("CODICE FISCALE:"));
    // FR_15 to FR_18 and FR_84 move from the residence rows 8.1 and 9.3 to rows 14.1 and 15.3, and
    // nothing is expected between 5.7 and 11.7. FR_20 and FR_25 hold only year and month, so
    // "200605" fills two boxes, 05 and 2006. The order is that of printing: at row 11.7 the place
    // at 6.1 comes before the month at 3.9.
    QList<Printed> page2 = {
        {0.9, 3.9, QStringLiteral("01234567890     "), 10},
        {2.1, 7.4, QStringLiteral("X"), 10},
        {2.1, 13.45, QStringLiteral("X"), 10},
        {2.1, 18.85, QStringLiteral("3"), 10},
        {3.3, 3.8, QString(40, u'A'), 10},
        {4.5, 3.8, QStringLiteral("01234567890     "), 10},
        {4.5, 12.6, QStringLiteral("12345"), 10},
        {4.5, 14.7, QStringLiteral("0612345678"), 10},
        {5.7, 3.8, QStringLiteral("0698765432"), 10},
        {5.7, 8.7, QStringLiteral("mario@rossi.it"), 10},
        {11.7, 6.1, padded("TORINO", 40), 10},
        {11.7, 16, QStringLiteral("TO"), 10},
        {11.7, 3.9, QStringLiteral("05"), 10},
        {11.7, 4.75, QStringLiteral("2006"), 10},
        {11.7, 17.7, QStringLiteral("L219"), 10},
        {12.9, 6.1, padded("CORSO FRANCIA 3", 35), 10},
        {12.9, 17.7, QStringLiteral("10100"), 10},
        {14.1, 6.1, padded("MILANO", 40), 10},
        {14.1, 16, QStringLiteral("MI"), 10},
        {14.1, 17.7, QStringLiteral("F205"), 10},
        {14.1, 3.9, QStringLiteral("07"), 10},
        {14.1, 4.75, QStringLiteral("2006"), 10},
        {15.3, 6.1, padded("VIA ROMA 1", 35), 10},
        {15.3, 17.7, QStringLiteral("20100"), 10},
        {16.5, 6.15, QStringLiteral("1"), 10},
        {16.5, 8.75, QStringLiteral("12"), 10},
        {16.5, 10.95, QStringLiteral("3"), 10},
        {16.5, 14.8, QStringLiteral("80012345678"), 10},
    };
    page2 << PAGE2_TAIL;
    // The list above has 28 entries, so the shared tail starts at index 28 and its second entry,
    // the surname, is at 29. Adding or removing an entry above shifts this index.
    page2[29].text = QString(36, u'B');
    expectPage(c.pages[1], page2, "page 2");
}

// The items of a page at one row, as text keyed by column.
QMap<int, QString> atRow(const QList<Item> &items, double row)
{
    // Keying by column makes the comparison independent of the order of printing. Two items at the
    // same place would collapse into the later one, so this helper cannot show a box printed
    // twice.
    QMap<int, QString> out;
    for (const Item &i : items) {
        if (i.y == twips(row))
            out.insert(int(i.x), i.text);
    }
    return out;
}

TEST(CoverPage, ConditionsDecideWhatIsPrinted)
{
    struct Case
    {
        const char *what;
        // Replaces single fields of the full person row; what is not named here keeps its value.
        QList<QPair<const char *, QVariant>> changes;
        CoverOptions options;
        int page; // 0 to 2
        double row;
        // The complete content of the row, not a selection: an empty list demands that nothing is
        // printed there, and an extra item fails the case.
        QList<QPair<double, const char *>> expected; // column, text
    };
    // An invalid QVariant stored under the key reads back the same way as an absent key, so it
    // stands for a field without a value.
    const QVariant null;
    const auto s = [](const char *t) { return QVariant(QString::fromLatin1(t)); };
    // The signature needs the tick in FR_62 and a count above zero in the chosen section: with
    // FR_43 at 3 and FR_44 at 0 it prints, with both at zero or FR_44 without a value it does not.
    // In FR_14 one blank still means a natural person, but an empty or missing value means a
    // company. Codes of zeros differ by layout: a person's "0000" in FR_84 leaves the box empty,
    // while a company's " 0000 " prints as 0000.
    const Case cases[] = {
        {"identification not asked", {}, {false, 0}, 0, 3, {}},
        {"Sez. II", {}, {false, 1}, 2, 10.5, {{7.1, "   00000004"}, {12.7, "   00000005"}}},
        {"Sez. II leaves Sez. I empty", {}, {false, 1}, 2, 8.9, {}},
        {"Sez. III",
         {},
         {false, 2},
         2,
         12.1,
         {{12.7, "   00000006"}, {15.8, "X"}, {17, "X"}, {18.4, "X"}}},
        {"Sez. III code", {}, {false, 2}, 2, 12.9, {{12.8, "01234567890"}}},
        {"Sez. IV",
         {},
         {false, 3},
         2,
         14.5,
         {{12.7, "   00000007"}, {15.8, "X"}, {17, "X"}, {18.4, "X"}}},
        {"count stored as a number",
         {{"FR_43", s("3")}},
         {false, 0},
         2,
         8.9,
         {{7.1, "          3"}, {12.7, "   00000002"}, {15.8, "X"}, {17, "X"}, {18.4, "X"}}},
        {"signature with counts 3 and 0",
         {{"FR_44", s("00000000")}},
         {false, 0},
         2,
         16.1,
         {{12.8, "MARIO ROSSI              "}}},
        {"no signature when both counts are zero",
         {{"FR_43", s("00000000")}, {"FR_44", s("0")}},
         {false, 0},
         2,
         16.1,
         {}},
        {"no signature when a counter has no value", {{"FR_44", null}}, {false, 0}, 2, 16.5, {}},
        {"no signature without the tick", {{"FR_62", s("0")}}, {false, 0}, 2, 16.1, {}},
        {"Sez. IV signs on its own counter only",
         {{"FR_73", s("00000000")}},
         {false, 3},
         2,
         16.1,
         {}},
        {"Sez. III signs on FR_71", {}, {false, 2}, 2, 16.5, {{12.8, "TITOLARE                 "}}},
        {"intermediary not ticked", {{"FR_63", s("0")}}, {false, 0}, 2, 20.1, {}},
        {"endorsement not ticked",
         {{"FR_69", s(" ")}},
         {false, 0},
         2,
         22.5,
         {{3.9, "PRFVST55F06H501S"}}},
        {"commitment zero", {{"FR_49", s(" 0")}}, {false, 0}, 2, 19.7, {}},
        {"commitment 2", {{"FR_49", s("2")}}, {false, 0}, 2, 19.7, {{18.8, "2"}}},
        {"representative female",
         {{"FR_34", s("F")}},
         {false, 0},
         2,
         3.7,
         {{3.9, "VERDI                   "}, {12.2, "LUIGI               "}, {18.8, "X"}}},
        {"representative sex lower case",
         {{"FR_34", s("m")}},
         {false, 0},
         2,
         3.7,
         {{3.9, "VERDI                   "}, {12.2, "LUIGI               "}}},
        {"representative zeros",
         {{"FR_40", s("00000")}, {"FR_42", s("000000000000")}, {"FR_41", null}},
         {false, 0},
         2,
         7.3,
         {}},
        {"FR_14 one blank is a natural person",
         {{"FR_14", s(" ")}},
         {false, 0},
         1,
         6.9,
         {{3.8, "ROMA                                    "},
          {13, "RM"},
          {14.7, "02"},
          {15.45, "01"},
          {16.15, "1970"},
          {18.8, "X"}}},
        {"FR_14 empty is a company", {{"FR_14", s("")}}, {false, 0}, 1, 6.9, {}},
        {"FR_14 missing is a company",
         {{"FR_14", null}},
         {false, 0},
         1,
         3.3,
         {{3.8, "ROSSI                                   "}}},
        {"date of birth with zero day",
         {{"FR_13", s("19700100")}},
         {false, 0},
         1,
         6.9,
         {{3.8, "ROMA                                    "},
          {13, "RM"},
          {15.45, "01"},
          {16.15, "1970"},
          {17.6, "X"}}},
        {"date of change all zeros", {{"FR_19", s("00000000")}}, {false, 0}, 1, 10.5, {}},
        {"person: zero postal code",
         {{"FR_18", s("00000")}},
         {false, 0},
         1,
         9.3,
         {{6, "VIA ROMA 1                         "}}},
        {"person: zero municipality code",
         {{"FR_84", s("0000")}},
         {false, 0},
         1,
         8.1,
         {{6, "MILANO                                  "}, {16, "MI"}}},
        {"company: zero office postal code",
         {{"FR_14", null}, {"FR_24", s("00000")}},
         {false, 0},
         1,
         12.9,
         {{6.1, "CORSO FRANCIA 3                    "}}},
        {"company: zero domicile codes print as stored",
         {{"FR_14", null}, {"FR_18", s("00000")}, {"FR_84", s(" 0000 ")}},
         {false, 0},
         1,
         15.3,
         {{6.1, "VIA ROMA 1                         "}, {17.7, "00000"}}},
        {"company: zero municipality code trimmed",
         {{"FR_14", null}, {"FR_84", s(" 0000 ")}},
         {false, 0},
         1,
         14.1,
         {{6.1, "MILANO                                  "},
          {16, "MI"},
          {17.7, "0000"},
          {3.9, "07"},
          {4.75, "2006"}}},
        {"events code 2", {{"FR_6", s("2")}}, {false, 0}, 1, 2.1, {{7.4, "X"}, {13.45, "X"}}},
        {"telephone of zeros",
         {{"FR_8", s("000000000000")}},
         {false, 0},
         1,
         4.5,
         {{3.8, "RSSMRA70A01H501U"}, {12.6, "12345"}}},
    };
    for (const Case &c : cases) {
        // A fresh full row for each case keeps the changes of one case from leaking into the next.
        Row row = person();
        for (const auto &change : c.changes)
            row.insert(QString::fromLatin1(change.first), change.second);
        const Cover printed = print(row, c.options);
        // This stops the whole test, not just the case, since c.page is used as an index below.
        // The comparison at the end of the loop is not fatal, so several failing cases are
        // reported in one run.
        ASSERT_EQ(printed.pages.size(), 3) << c.what;
        QMap<int, QString> expected;
        for (const auto &e : c.expected)
            expected.insert(twips(e.first), QString::fromLatin1(e.second));
        EXPECT_EQ(atRow(printed.pages[c.page], c.row), expected) << c.what;
    }
}

// The row has no keys at all, so each lookup gives an invalid QVariant. That must neither raise an
// error nor leave stray blanks: the padded boxes have to be skipped, not printed as runs of
// spaces.
TEST(CoverPage, ARowWithoutValuesPrintsTheImagesAndTheHeaderCaptionsOnly)
{
    const Cover c = print(Row{}, {true, 0});
    ASSERT_EQ(c.pages.size(), 3);
    EXPECT_EQ(c.pictures, 3);
    // The captions depend on the option, not on the data, so the two of them remain while the name
    // and the code beside them disappear.
    ASSERT_EQ(c.pages[0].size(), 2);
    EXPECT_EQ(c.pages[0][0].text, QStringLiteral("DICHIARAZIONE :"));
    EXPECT_EQ(c.pages[0][1].text, QStringLiteral("CODICE FISCALE:"));
    EXPECT_TRUE(c.pages[1].isEmpty());
    EXPECT_TRUE(c.pages[2].isEmpty());
}

} // namespace
