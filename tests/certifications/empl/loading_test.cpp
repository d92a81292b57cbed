// Showing a stored certification on the pages and clearing them: each stored form becomes the
// text its box shows, month blocks follow their amounts, short fiscal codes go, and the window
// counts as unchanged afterwards.
#include "empl/certification_values.h"
#include "empl_fixture.h"
#include "ui/kit.h"

using namespace empltest;
using empl::LoadRule;

namespace {

// Checks empl::loadedText on its own, with no window or database: each row hands it a raw stored
// value and a rule, and expects the exact text back.
TEST(LoadedText, EachRuleShowsTheStoredFormInItsBox)
{
    struct Case
    {
        LoadRule rule;
        QVariant stored;
        const char *shown;
    };
    // Nulls and blanks are the rows to watch. A null amount becomes "0,00" and a null year "0000",
    // yet a null day count stays empty, so a missing count can be told from a stored 0. " 7 " is
    // trimmed before it is padded to "0007", and "1 2" loses its inner blank to give "12". The
    // twenty digits under Text must come back unchanged; they exceed a signed 64-bit integer, so
    // any detour through a number would damage them.
    const Case cases[] = {
        {LoadRule::Date, "00000000", "00/00/0000"},
        {LoadRule::Date, "20061231", "31/12/2006"},
        {LoadRule::Year, 0, "0000"},
        {LoadRule::Year, "", "0000"},
        {LoadRule::Year, QVariant(), "0000"},
        {LoadRule::Year, " 7 ", "0007"},
        {LoadRule::Year, "2006", "2006"},
        {LoadRule::TwoDigits, 5, "05"},
        {LoadRule::TwoDigits, "1 2", "12"},
        {LoadRule::TwoDigits, QVariant(), "00"},
        {LoadRule::Amount, 1234.5, "1234,50"},
        {LoadRule::Amount, -0.456, "-0,46"},
        {LoadRule::Amount, QVariant(), "0,00"},
        {LoadRule::Percentage, 12.5, "12,50"},
        {LoadRule::DayCount, 365, "365"},
        {LoadRule::DayCount, QVariant(), ""},
        {LoadRule::Text, "  AB  ", "AB"},
        {LoadRule::Text, QVariant(), ""},
        {LoadRule::Text, "12345678901234567890", "12345678901234567890"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(empl::loadedText(c.rule, c.stored), QString::fromUtf8(c.shown));
    }
    // The stored form is month first: "0315" is 15 March, so the day is the last two characters
    // and the month the first two. A null gives "00" rather than an empty text.
    EXPECT_EQ(empl::loadedDay("0315"), "15");
    EXPECT_EQ(empl::loadedMonth("0315"), "03");
    EXPECT_EQ(empl::loadedDay(QVariant()), "00");
}

// Checks the decision for a whole block in isolation: an empty block wins over everything, then
// the all-months tick, and only then does the text of the single months count.
TEST(LoadedMonthBlock, AmountsAllMonthsAndMonthTextDecideTheTicks)
{
    struct Case
    {
        const char *what;
        bool empty;
        QVariant all, months;
        bool expectAll;
        const char *ticked; // "1" for a ticked month box, January first
    };
    // Ticks are the inverse of the stored text: a '0' means the month is not held and is ticked,
    // so "110111111111" ticks only the third box. A short text is aligned to December, not
    // January: the ten characters of "1111111111" cover March to December, which leaves January
    // and February ticked. By the same rule a null text covers nothing and ticks all twelve.
    const Case cases[] = {
        {"an empty block shows nothing", true, "1", "000000000000", false, "000000000000"},
        {"all months ticked hides the months", false, "1", "000000000000", true, "000000000000"},
        {"every month held", false, "0", "111111111111", false, "000000000000"},
        {"March not held", false, "0", "110111111111", false, "001000000000"},
        {"a short text ticks the months it does not reach", false, "0", "1111111111", false,
         "110000000000"},
        {"no months text", false, QVariant(), QVariant(), false, "111111111111"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const empl::MonthBlockTicks t = empl::loadedMonthBlock(c.empty, c.all, c.months);
        EXPECT_EQ(t.all, c.expectAll);
        QString ticked;
        for (bool m : t.months)
            ticked += m ? '1' : '0';
        EXPECT_EQ(ticked, c.ticked);
    }
}

class LoadingTest : public EmplTest
{
protected:
    // Stores one certification for ROSSI under company 001 and walks the lists to it. The seeding
    // has to come before open(), since the lists are filled from the archive. Row 1 is the stored
    // certification because row 0 is the line for a new one. With allFour false the certification
    // is stored incomplete.
    void openStored(const Values &values, bool allFour = true)
    {
        seedOffice();
        certification("001", CFD_001, ROSSI, values, allFour);
        open();
        chooseCompany("001 ");
        choosePayee("001 " + ROSSI);
        openCertification(1);
    }
};

// Pairs a stored field with the box that shows it. The two are given separately because one field
// can fill two boxes: LDIP3_120 shows its day in box 120 and its month in box 220.
struct BoxCase
{
    const char *field;
    QVariant stored;
    int table;
    int box;
    const char *shown;
};

} // namespace

TEST_F(LoadingTest, StoredValuesShowInTheirBoxes)
{
    // The fields split over two boxes have a row for each box, and both rows must carry the same
    // stored value, because there is only one field behind them.
    const BoxCase cases[] = {
        {"LDIP1_1", 1234.5, 1, 1, "1234,50"},
        {"LDIP1_4", 365, 1, 4, "365"},
        {"LDIP1_56", 0, 1, 56, "0000"},
        {"LDIP1_59", "", 1, 59, "0000"},
        {"LDIP1_76", "1999", 1, 76, "1999"},
        {"LDIP1_37", "ABCDEFGHIJ", 1, 37, ""}, // too short for a fiscal code
        {"LDIP1_63", "12345678901", 1, 63, "12345678901"},
        {"LDIP1_38", " 8", 1, 38, "8"},
        {"LDIP2_6", "20060315", 2, 6, "15/03/2006"},
        {"LDIP2_7", "00000000", 2, 7, "00/00/0000"},
        {"LDIP2_8", 5, 2, 8, "05"},
        {"LDIP2_16", "12", 2, 16, "12"},
        {"LDIP2_124", "RSSMRA", 2, 124, ""},
        {"LDIP3_22", "", 3, 22, ""},
        {"LDIP3_120", "0315", 3, 120, "15"},
        {"LDIP3_120", "0315", 3, 220, "03"},
        {"LDIP3_138", "12345678901234567890", 3, 138, "12345678901234567890"},
        {"LDIP3_143", 3.5, 3, 143, "3,50"},
        {"LDIP4_66", "1231", 4, 66, "31"},
        {"LDIP4_66", "1231", 4, 166, "12"},
        {"LDIP4_1", "7", 4, 1, "07"},
    };
    Values values;
    // All the values go into one certification, so the window is opened once and every box is read
    // from the same load.
    for (const BoxCase &c : cases)
        values.append(std::pair<QString, QVariant>(c.field, c.stored));
    values.append(std::pair<QString, QVariant>("LDIP1_6", "1"));
    values.append(std::pair<QString, QVariant>("LDIP1_30", "S"));
    openStored(values);
    for (const BoxCase &c : cases) {
        SCOPED_TRACE(c.field);
        // Stops the test on a missing box, as the next line would dereference a null pointer.
        ASSERT_NE(box(c.table, c.box), nullptr);
        EXPECT_EQ(box(c.table, c.box)->text(), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(tick(1, 6)->value(), 1);
    EXPECT_EQ(tick(1, 30)->value(), 0) << "only \"1\" ticks a box";
    EXPECT_EQ(SWVARIAZ, 0) << "a certification just loaded has no changes";
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

TEST_F(LoadingTest, MonthBlocksFollowTheirAmounts)
{
    // First block: amount set, "Tutti" not held, every month held but March. Second block:
    // amounts that add up to 0, so whatever it holds shows unticked.
    openStored({{"LDIP3_9", 100},
                {"LDIP3_13", "0"},
                {"LDIP3_14", "110111111111"},
                {"LDIP3_84", 10},
                {"LDIP3_85", -10},
                {"LDIP3_5", "1"},
                {"LDIP3_6", "000000000000"}});
    // Box numbers of the twelve months, January first. They are not consecutive: January keeps the
    // number of the stored field (14 or 6), while February to December run from 214 or 236
    // upwards.
    const int first[] = {14, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224};
    const int second[] = {6, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246};
    EXPECT_EQ(tick(3, 13)->value(), 0);
    EXPECT_EQ(tick(3, 5)->value(), 0);
    // Index 2 is March, the only '0' in "110111111111". The second block holds twelve zeros and a
    // "1" for all months, which would tick boxes if its amounts were not 10 and -10: emptiness is
    // judged on the sum, not on each amount.
    for (int m = 0; m < 12; ++m) {
        EXPECT_EQ(tick(3, first[m])->value(), m == 2 ? 1 : 0) << "month " << m + 1;
        EXPECT_EQ(tick(3, second[m])->value(), 0) << "month " << m + 1;
    }
    EXPECT_EQ(SWVARIAZ, 0);
}

TEST_F(LoadingTest, AllMonthsTickedLeavesTheMonthsUnticked)
{
    // The twelve zeros would tick every month by themselves, so unticked boxes here prove that the
    // all-months tick takes precedence. January (14) and December (224) stand for the row.
    openStored({{"LDIP3_9", 100}, {"LDIP3_13", "1"}, {"LDIP3_14", "000000000000"}});
    EXPECT_EQ(tick(3, 13)->value(), 1);
    EXPECT_EQ(tick(3, 14)->value(), 0);
    EXPECT_EQ(tick(3, 224)->value(), 0);
}

TEST_F(LoadingTest, HiddenBoxesKeepTheirTickAndNeverShow)
{
    openStored({{"LDIP4_67", "0"}});
    for (int n = 67; n <= 73; ++n)
        EXPECT_FALSE(tick(4, n)->isVisible()) << n;
    // Set from code because a hidden box cannot be clicked.
    tick(4, 67)->setValue(1);
    // Answers are queued in the order the questions come, and before the click, because the
    // dialogs are answered while the click is being handled.
    office->dialogs.answer(platform::vbNo); // the tick counts as a change
    office->dialogs.answer(platform::vbOK); // it is the last certification
    click("cmdcertifsuc");
    EXPECT_EQ(tick(4, 67)->value(), 1);
}

TEST_F(LoadingTest, ClearingPutsEveryBoxAtItsKindsEmptyValue)
{
    // Fills boxes of several kinds with something other than their empty value, so that a box the
    // clearing skipped would still show it.
    openStored({{"LDIP1_1", 99},
                {"LDIP2_6", "20060101"},
                {"LDIP1_76", "2001"},
                {"LDIP2_19", "A"},
                {"LDIP1_6", "1"},
                {"LDIP3_9", 1},
                {"LDIP3_13", "1"},
                {"LDIP3_120", "0101"},
                {"LDIP3_92", 7}});
    // A colour left on a box must go as well; the white background is checked at the end.
    kit::paint(box(1, 1), kit::colour::black, kit::colour::yellow);
    // Goes back to the lists and opens the line for a new certification, which reuses the same
    // boxes and so has to clear them.
    click("cmdselprec_0");
    openCertification(0);
    struct Empty
    {
        empl::Kind kind;
        const char *text;
    };
    const Empty empties[] = {
        {empl::Kind::Amount, "0,00"},     {empl::Kind::Percentage, "0,00"},
        {empl::Kind::Date, "00/00/0000"}, {empl::Kind::TwoDigits, "00"},
        {empl::Kind::DayMonth, "00"},     {empl::Kind::Days, "0"},
        {empl::Kind::Digits, "0"},        {empl::Kind::Year, "0000"},
        {empl::Kind::Code, ""},           {empl::Kind::DigitCode, ""},
        {empl::Kind::FiscalCode, ""},
    };
    int checked = 0;
    // Runs over the program's own field table, so a field added there with one of the kinds above
    // is covered without touching this test. A kind absent from both the list and the Check branch
    // is passed over.
    for (const empl::Field &f : empl::allFields()) {
        for (const Empty &e : empties)
            if (e.kind == f.kind) {
                ASSERT_NE(box(f.table, f.n), nullptr) << f.table << "/" << f.n;
                EXPECT_EQ(box(f.table, f.n)->text(), e.text) << f.table << "/" << f.n;
                ++checked;
            }
        if (f.kind == empl::Kind::Check) {
            EXPECT_EQ(tick(f.table, f.n)->value(), 0) << f.table << "/" << f.n;
        }
    }
    // Guards against a pass that proves nothing: with no kind matched, the loop would succeed
    // without comparing a single text.
    EXPECT_GT(checked, 0);
    // Second boxes of split fields, such as 220 for the month of LDIP3_120 and 166 for that of
    // LDIP4_66, checked by number.
    for (int n : {220, 221})
        EXPECT_EQ(box(3, n)->text(), "00");
    for (int n : {165, 166})
        EXPECT_EQ(box(4, n)->text(), "00");
    EXPECT_EQ(box(1, 1)->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(SWVARIAZ, 0);
}

TEST_F(LoadingTest, MissingPartIsShownEmptyAndTold)
{
    // Queued before opening, since the message comes up while the certification loads.
    office->dialogs.answer(platform::vbOK);
    openStored({{"LDIP1_1", 5}}, false);
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_TRUE(office->dialogs.last().text.contains("QUADROLDIP2"));
    // The part that exists is still shown (5 becomes "5,00") and the missing one reads as zero;
    // the message does not stop the pages from opening.
    EXPECT_EQ(box(1, 1)->text(), "5,00");
    EXPECT_EQ(box(2, 1)->text(), "0,00");
    EXPECT_TRUE(shown("Frmmoduli_0"));
}
