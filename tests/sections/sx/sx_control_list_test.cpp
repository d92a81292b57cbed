// The printed control list of section SX, through the recording printer.

#include "platform/printer.h"
#include "sx/sx_control_list.h"
#include "sx_window_fixture.h"

using namespace sxtest;
using platform::RecordingPrinter;

namespace {

// The full-page test expects this rule at the head of the page and again as its last line. The
// headings and the closing block below repeat the same 104 dashes.
const QString RULE = QString(104, u'-');
const QString COLUMNS = QStringLiteral("Rigo     Casella 1      Casella 2      Casella 3      "
                                       "Casella 4      Casella 5      Casella 6");

// An amount cell is 13 characters wide, padded on the left: "1,00" gets nine blanks. Longer text
// is not cut here, so an expected value of 14 characters would shift the rest of its line.
QString cell(const QString &text)
{
    return text.rightJustified(13);
}

// Pads the row number with zeros to three digits, 2 giving "002", to match the SEQ values used in
// the WHERE clauses.
QString seq(int row)
{
    return QStringLiteral("%1").arg(row, 3, 10, QChar(u'0'));
}

// Rows written as the window stores them: amounts as numbers, the SX35 boxes as "0"/"1".
void insertRows(const QString &codazi, const QString &cfd, int first, int last)
{
    // The range includes both ends, so 1 to 31 makes 31 rows. The INSERT names no amount columns;
    // the tests expect those left unset to print as 0,00.
    for (int row = first; row <= last; ++row)
        DATABASE.execute(
            QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_8, SX_9, SX_10) "
                           "VALUES (?, ?, ?, '0', '0', '0')"),
            {codazi, cfd, seq(row)});
}

// Seven lines, which is where the offsets come from: the first data line is lines[7]. The title is
// padded to 85 characters so that "Pagina" starts in the same column on each page. The declaration
// is fixed to 003, so tests on another one cannot compare with this.
QStringList heading(int page)
{
    return {RULE,
            QStringLiteral("Lista di controllo QUADRO SX 770/2007 Semplificato").leftJustified(85) +
                QStringLiteral("Pagina ") + QString::number(page),
            RULE,
            QStringLiteral("Azienda 003 BETA SPA Codice fiscale  ") + CF_OTHER,
            RULE,
            COLUMNS,
            RULE};
}

// Without marks the line has 5 + 42 = 47 characters. A mark in the third box makes it 48, as the
// test of the three marks shows.
const QString EMPTY_SX35 = QStringLiteral("SX35 ") + QString(42, u' ');

class SxControlListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        office.openYearDatabase();
        platform::setPrinter(&recorder);
    }
    // The recorder is a member of the fixture, so the global printer pointer must be dropped
    // before the fixture is destroyed. TearDown also runs after a failed ASSERT.
    void TearDown() override { platform::setPrinter(nullptr); }

    // Prints declaration 003 and returns the pages of the newest job as lists of lines. Earlier
    // jobs stay in the recorder, so a test can call this more than once. The leading blanks in the
    // three texts separate them in the "Azienda" line of the heading.
    QList<QStringList> print()
    {
        sx::printControlList(QStringLiteral("003"), CF_OTHER,
                             {QStringLiteral(" 003"), QStringLiteral(" BETA SPA"), u' ' + CF_OTHER},
                             platform::printer());
        EXPECT_FALSE(recorder.jobs.isEmpty());
        QList<QStringList> pages;
        for (const auto &page : recorder.jobs.last().pages)
            pages << page.lines();
        return pages;
    }

    txtest::TempArchive office;
    RecordingPrinter recorder;
};

TEST_F(SxControlListTest, FullSectionPrintsOnePageOfFortyEightLines)
{
    insertRows(QStringLiteral("003"), CF_OTHER, 1, 31);
    // Nearly every amount equals its column number, so a value printed in the wrong box shows up
    // at once. SX_12 is 12.5 to check the decimals. SX_10 holds 'X' rather than '1', and the
    // expected SX35 line has no mark for it.
    DATABASE.execute(QStringLiteral(
        "UPDATE QUADROSX SET SX_1 = 1, SX_11 = 11, SX_12 = 12.5, SX_24 = 24, SX_2 = 2, SX_7 = 7, "
        "SX_8 = '1', SX_9 = '0', SX_10 = 'X', SX_13 = 13, SX_14 = 14, SX_15 = 15, SX_16 = 16, "
        "SX_17 = 17, SX_18 = 18, SX_19 = 19, SX_20 = 20, SX_25 = 25, SX_26 = 26, SX_21 = 21, "
        "SX_22 = 22, SX_23 = 23 WHERE SEQ = '001'"));
    DATABASE.execute(QStringLiteral("UPDATE QUADROSX SET SX_2 = -1234567890.12, SX_3 = 3 "
                                    "WHERE SEQ = '002'"));
    const auto pages = print();
    ASSERT_EQ(pages.size(), 1);
    const QStringList &lines = pages[0];
    ASSERT_EQ(lines.size(), 48);
    EXPECT_EQ(lines.mid(0, 7), heading(1));
    const QString zero = cell(QStringLiteral("0,00"));
    // Row "001" feeds this line, the SX4 line and the block from SX35 on. Each later row gives one
    // line: row 2 is SX5 at lines[11], row 31 is SX34 at lines[40].
    EXPECT_EQ(lines[7], QStringLiteral("SX1  ") + cell("1,00") + "  " + cell("11,00") + "  " +
                            cell("12,50") + "   " + cell("24,00") + " ");
    EXPECT_EQ(lines[8], QString());
    EXPECT_EQ(lines[9], QStringLiteral("SX4  ") + cell("2,00") + "  " + zero + "  " + zero + "  " +
                            zero + "  " + zero + "  " + cell("7,00") + " ");
    EXPECT_EQ(lines[10], QString());
    // Ten integer digits and a sign are one character too many: the sign goes.
    EXPECT_EQ(lines[11], QStringLiteral("SX5  ") + "1234567890,12" + "  " + cell("3,00") + "  " +
                             zero + "  " + zero + "  " + zero + "  " + zero + " ");
    EXPECT_EQ(lines[12].left(5), "SX6  ");
    EXPECT_EQ(lines[40], QStringLiteral("SX34 ") + zero + "  " + zero + "  " + zero + "  " + zero +
                             "  " + zero + "  " + zero + " ");
    EXPECT_EQ(lines[41], QString());
    EXPECT_EQ(lines[42], QStringLiteral("SX35 ") + QString(12, u' ') + "X" + QString(15, u' ') +
                             QString(14, u' '));
    // The search starts at 5 to skip the X of the label "SX35".
    EXPECT_EQ(lines[42].indexOf(u'X', 5), 17);
    // From here on the label is followed by two blanks and the first two cells are one blank
    // apart. Only the first cell moves, by one: the second starts at 6 + 13 + 1 = 20, the same
    // column as 5 + 13 + 2 in the regional lines.
    EXPECT_EQ(lines[43], QStringLiteral("SX36  ") + cell("13,00") + " " + cell("14,00") + " ");
    EXPECT_EQ(lines[44], QStringLiteral("SX37  ") + cell("15,00") + " " + cell("16,00") + " ");
    EXPECT_EQ(lines[45], QStringLiteral("SX39  ") + cell("17,00") + " " + cell("18,00") + "  " +
                             cell("19,00") + " ");
    // The boxes do not follow the column numbers: SX_25 and SX_26 come between SX_20 and SX_21.
    EXPECT_EQ(lines[46], QStringLiteral("SX41  ") + cell("20,00") + " " + cell("25,00") + "  " +
                             cell("26,00") + "  " + cell("21,00") + "  " + cell("22,00") + "  " +
                             cell("23,00") + " ");
    EXPECT_EQ(lines[47], RULE);
    EXPECT_EQ(recorder.fontName(), "Courier New");
    EXPECT_EQ(recorder.fontSize(), 9);
    EXPECT_FALSE(recorder.fontBold());

    // A second run prints the same list again, from page 1 and label SX4.
    EXPECT_EQ(print(), pages);
    EXPECT_EQ(recorder.jobs.size(), 2);
}

TEST_F(SxControlListTest, AllMarksAndTheirColumns)
{
    insertRows(QStringLiteral("003"), CF_OTHER, 1, 1);
    DATABASE.execute(QStringLiteral("UPDATE QUADROSX SET SX_8 = '1', SX_9 = '1', SX_10 = '1'"));
    // With row "001" alone there are no lines from SX5 to SX34, so the mark line moves up from 42
    // to 12: seven heading lines, SX1, a blank, SX4 and two blanks come before it.
    const QString sx35 = print()[0][12];
    EXPECT_EQ(sx35.size(), 48);
    EXPECT_EQ(sx35.indexOf(u'X', 5), 17);
    EXPECT_EQ(sx35.indexOf(u'X', 18), 32);
    EXPECT_EQ(sx35.indexOf(u'X', 33), 47);
}

TEST_F(SxControlListTest, NoRowsPrintsTheEmptyFrame)
{
    const auto pages = print();
    ASSERT_EQ(pages.size(), 1);
    // Without row "001" the SX1 line is missing altogether, while SX36 to SX41 leave four blank
    // lines, so the block keeps its seven lines.
    const QStringList closing{QString(), EMPTY_SX35, QString(), QString(),
                              QString(), QString(),  RULE};
    EXPECT_EQ(pages[0], heading(1) + closing);
}

TEST_F(SxControlListTest, LabelsFollowTheReadingOrder)
{
    // No row "001", and rows past "031": the first row read is SX4, the last ones go on past SX34.
    insertRows(QStringLiteral("003"), CF_OTHER, 2, 33);
    insertRows(QStringLiteral("002"), CF_COMPANY, 1, 31); // another declaration: not printed
    const QStringList lines = print()[0];
    ASSERT_EQ(lines.size(), 7 + 32 + 7);
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("SX4  ")));
    EXPECT_TRUE(lines[8].startsWith(QStringLiteral("SX5  ")));
    EXPECT_TRUE(lines[37].startsWith(QStringLiteral("SX34 ")));
    EXPECT_TRUE(lines[38].startsWith(QStringLiteral("SX35 ")));
    // A regional line has 5 + 6 * 13 + 5 * 2 + 1 = 94 characters. The length tells this amount
    // line, labelled SX35 by counting, from the 47 character mark line with the same label.
    EXPECT_EQ(lines[38].size(), 94);
    EXPECT_EQ(lines.mid(39), (QStringList{QString(), EMPTY_SX35, QString(), QString(), QString(),
                                          QString(), RULE}));
}

TEST_F(SxControlListTest, PageBreaksWhenSixtySixLinesAreCounted)
{
    struct Case
    {
        int rows; // regional rows only, no row "001"
        QList<int> pageSizes;
    };
    // 58 rows: 65 counted lines and the closing block fill one page of 72 lines. 59 rows: the
    // count reaches 66 before the closing block. 60 rows: it reaches 66 before the last row.
    for (const Case &c : {Case{58, {72}}, Case{59, {67, 14}}, Case{60, {67, 15}}}) {
        SCOPED_TRACE(c.rows);
        // The cases share one database, so the rows of the previous case must go before the next
        // count.
        DATABASE.execute(QStringLiteral("DELETE FROM QUADROSX"));
        insertRows(QStringLiteral("003"), CF_OTHER, 2, c.rows + 1);
        const auto pages = print();
        QList<int> sizes;
        for (const QStringList &page : pages)
            sizes << int(page.size());
        // With 58 rows the page has 7 + 58 + 7 = 72 lines. With 59, page one has 7 + 59 lines and
        // a closing rule, 67, and page two has heading and closing block, 14. The sixtieth row
        // adds one line to page two.
        EXPECT_EQ(sizes, c.pageSizes);
        if (pages.size() > 1) {
            EXPECT_EQ(pages[0].last(), RULE);
            EXPECT_EQ(pages[1].mid(0, 7), heading(2));
        }
    }
}

// The button of the page prints the declaration on screen and says it is done.
class SxListButtonTest : public SxWindowTest
{
protected:
    void prepare() override { insertRows(QStringLiteral("001"), CF_PERSON, 1, 31); }
};

TEST_F(SxListButtonTest, PrintsTheStoredSectionNotTheScreen)
{
    RecordingPrinter recorder;
    platform::setPrinter(&recorder);
    openDeclaration(QStringLiteral("001"));
    typePage(1, QStringLiteral("99")); // on screen only
    office.dialogs.answer(vbOK);
    click(QStringLiteral("CmdStLista"));
    // The recorder is local to the test, so the pointer is reset before the ASSERTs, which may
    // return early.
    platform::setPrinter(nullptr);
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text, "Stampa - Lista di controllo quadro SX .... Terminata");
    EXPECT_EQ(office.dialogs.last().icon, platform::vbInformation);
    EXPECT_EQ(office.dialogs.last().title, w().windowTitle());
    ASSERT_EQ(recorder.jobs.size(), 1);
    const QStringList lines = recorder.jobs[0].lines();
    ASSERT_EQ(lines.size(), 48);
    EXPECT_EQ(lines[3], QStringLiteral("Azienda 001 ROSSI MARIO Codice fiscale  ") + CF_PERSON);
    // Characters 5 to 17 are the first cell of SX1. It shows the stored zero, not the 99 typed
    // above.
    EXPECT_EQ(lines[7].mid(5, 13), cell("0,00"));
    EXPECT_EQ(SWVARIAZ, 1) << "printing neither stores nor forgets the changes";
    EXPECT_EQ(stored(QStringLiteral("001"), CF_PERSON, "001", "SX_1").toDouble(), 0);
}

} // namespace

namespace {

TEST_F(SxListButtonTest, PrinterFailureIsReportedAndPrintsNothing)
{
    RecordingPrinter recorder;
    platform::setPrinter(&recorder);
    openDeclaration(QStringLiteral("001"));
    // Set after the declaration is open and before the click, so that the failure falls within the
    // printing of the list.
    recorder.failAfter(10);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("CmdStLista"));
    platform::setPrinter(nullptr);
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_TRUE(office.dialogs.last().text.startsWith(QStringLiteral("Errore 484")));
    EXPECT_EQ(office.dialogs.last().icon, platform::vbCritical);
    // A job cut short by the error must not count as ended, and the page must still be visible
    // after the message.
    EXPECT_TRUE(recorder.endedJobs().isEmpty());
    EXPECT_TRUE(control(QStringLiteral("Frmmoduli_0"))->isVisible());
}

} // namespace
