// The column totals of the regional lines, SX4, the comparison at load and the section total.

#include "sx/sx_section.h"
#include "sx_window_fixture.h"

using namespace sxtest;

namespace {

// Checks the total without a window. Amounts count in cents, so "12,34" in row 1 adds 1234, while
// fields 8 to 10 of row 1 are tick boxes that add 100 when they hold "1" and nothing for another
// text. In the regional case field 1 adds nothing, and a text with two commas counts as zero.
TEST(SxSectionTotal, CountsEveryAmountAndEachTickedBox)
{
    struct Case
    {
        const char *name;
        std::function<void(sx::Values &)> fill;
        qint64 cents;
    };
    const QList<Case> cases{
        {"all zero", [](sx::Values &) {}, 0},
        {"SX35 ticked", [](sx::Values &v) { v[1][9] = "1"; }, 100},
        {"SX35 other than 1", [](sx::Values &v) { v[1][8] = "X"; }, 0},
        {"row 001 amount", [](sx::Values &v) { v[1][26] = "12,34"; }, 1234},
        {"regional amount", [](sx::Values &v) { v[31][7] = "0,01"; }, 1},
        {"unused field of a regional row", [](sx::Values &v) { v[5][1] = "9"; }, 0},
        {"not a number counts 0", [](sx::Values &v) { v[1][1] = "1,2,3"; }, 0},
        {"cancelling amounts",
         [](sx::Values &v) {
             // In binary floating point 0.3 - 0.1 - 0.2 leaves a tiny remainder instead of zero.
             // The three amounts sit in different rows, so the whole sum has to come out as
             // exactly 0 cents.
             v[1][1] = "0,3";
             v[2][2] = "-0,1";
             v[3][3] = "-0,2";
         },
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sx::Values v;
        // Every field starts at "0", so the total comes only from what the case fills in.
        for (auto &row : v)
            row.fill(QStringLiteral("0"));
        c.fill(v);
        EXPECT_EQ(sx::sectionTotal(v), c.cents);
    }
}

TEST_F(SxWindowTest, RicalcolaTotaliWithZeroLinesLeavesThePageUnmarked)
{
    openDeclaration(QStringLiteral("001"));
    w().Text1(3)->setText(QStringLiteral("5,00"));
    // Cleared here so that the check after the click sees only what the button did, not the
    // setText above.
    SWVARIAZ = 0;
    click(QStringLiteral("Cmdtotali"));
    for (int n = 2; n <= 7; ++n)
        EXPECT_EQ(w().Text1(n)->text(), "0,00") << n;
    EXPECT_EQ(SWVARIAZ, 0);
    EXPECT_EQ(w().SWDIFFSX4, 0);
}

TEST_F(SxWindowTest, RicalcolaTotaliSumsTheConfirmedLines)
{
    openDeclaration(QStringLiteral("001"));
    editLine(0, {"100", "", "", "", "", "2,5"});
    office.dialogs.answer(vbNo);
    click(QStringLiteral("cmdconferma"));
    editLine(29, {"0,25", "", "7", "", "", "1"});
    office.dialogs.answer(vbNo);
    click(QStringLiteral("cmdconferma"));
    // Confirming the lines may already have marked the page; from zero, the 1 expected below can
    // only come from the recalculation.
    SWVARIAZ = 0;
    click(QStringLiteral("Cmdtotali"));
    const QStringList expected{"100,25", "0,00", "7,00", "0,00", "0,00", "3,50"};
    // The total of column k goes to page box k + 1 and to the same field of row 1: 100 + 0,25
    // lands in box 2 as "100,25", and 2,5 + 1 in box 7 as "3,50".
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(w().Text1(k + 1)->text(), expected[k - 1]) << k;
        EXPECT_EQ(w().VALORISX[1][std::size_t(k + 1)], expected[k - 1]) << k;
    }
    EXPECT_EQ(SWVARIAZ, 1);
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(stored(QStringLiteral("001"), CF_PERSON, "001", "SX_2"), QVariant(100.25));
    EXPECT_EQ(stored(QStringLiteral("001"), CF_PERSON, "001", "SX_7"), QVariant(3.5));
}

class SxDifferentSx4Test : public SxWindowTest
{
protected:
    void prepare() override
    {
        for (int row = 1; row <= 31; ++row)
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_8, SX_9, "
                                            "SX_10) VALUES ('002', ?, ?, '0', '0', '0')"),
                             {CF_COMPANY, QStringLiteral("%1").arg(row, 3, 10, QChar(u'0'))});
        // The updates need no CODAZI because only 002 has rows here. Row 001 says 80 while rows
        // 010 and 011 add up to 60 + 30 = 90, so the stored total disagrees with its lines.
        DATABASE.execute(QStringLiteral("UPDATE QUADROSX SET SX_3 = 80 WHERE SEQ = '001'"));
        DATABASE.execute(QStringLiteral("UPDATE QUADROSX SET SX_3 = 60 WHERE SEQ = '010'"));
        DATABASE.execute(QStringLiteral("UPDATE QUADROSX SET SX_3 = 30 WHERE SEQ = '011'"));
    }
};

TEST_F(SxDifferentSx4Test, ShowsTheStoredSx4UntilRecalculated)
{
    openDeclaration(QStringLiteral("002"));
    EXPECT_EQ(w().SWDIFFSX4, 1);
    EXPECT_EQ(w().Text1(3)->text(), "80,00");
    EXPECT_FALSE(yellow(w().Text1(3)));
    // The computed 90 is kept beside the stored 80 without replacing it or marking the page; only
    // the button below moves it into the box.
    EXPECT_EQ(w().TOTCOLONNA[2], 90.0);
    EXPECT_EQ(SWVARIAZ, 0);
    click(QStringLiteral("Cmdtotali"));
    EXPECT_EQ(w().Text1(3)->text(), "90,00");
    EXPECT_EQ(w().SWDIFFSX4, 0);
    EXPECT_EQ(SWVARIAZ, 1);
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(stored(QStringLiteral("002"), CF_COMPANY, "001", "SX_3"), QVariant(90.0));
    // insertCover left this flag at "0", so "1" shows that the store also updated the cover page.
    EXPECT_EQ(flag(QStringLiteral("002"), CF_COMPANY, QStringLiteral("FR_67")), "1");
}

} // namespace
