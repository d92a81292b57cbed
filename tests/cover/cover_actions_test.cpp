// The window's buttons that hand a declaration to the cascades: deletion and change of fiscal
// code from the list, the recount of the counters from page 3.

#include "cascades.h"
#include "cover_window_fixture.h"

namespace covertest {
namespace {

class CoverActionsTest : public CoverWindowTest
{
protected:
    void SetUp() override
    {
        CoverWindowTest::SetUp();
        // The 11 digits are padded with five blanks to the 16 characters of a personal code.
        insertRow(QStringLiteral("001"), QStringLiteral("01234567897     "),
                  {{QStringLiteral("FR_3"), QStringLiteral("ACME SPA")}});
        insertRow(QStringLiteral("002"), QStringLiteral("RSSMRA70A01H501S"),
                  {{QStringLiteral("FR_3"), QStringLiteral("ROSSI")},
                   {QStringLiteral("FR_14"), QStringLiteral("M")}});
        refreshList();
    }
};

TEST_F(CoverActionsTest, DeletionFromTheListRebuildsIt)
{
    clickLine(w().List1(), 1);
    // Answers are queued before the click because the dialogs open while it runs; the final OK
    // closes the message checked below.
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("Cmdcancella"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Cancellazione effettuata"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(lines(w().List1()).size(), 2);
    EXPECT_TRUE(lines(w().List1()).value(1).startsWith(QStringLiteral("002 ")));
}

TEST_F(CoverActionsTest, ChangeOfFiscalCodeOpensItsFrameOnTheChosenLine)
{
    clickLine(w().List1(), 2);
    click(QStringLiteral("CmdCambia"));
    auto *frame = control<cover::FrameCambiaCf>(QStringLiteral("FrameCambiaCf"));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->CODAZIATTUALE(), QStringLiteral("002"));
    // The list is locked while the frame is open, and cancelling must release it.
    EXPECT_FALSE(w().List1()->isEnabled());
    click(QStringLiteral("CmdAnnullaCF"));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(w().List1()->isEnabled());
}

TEST_F(CoverActionsTest, RecountFillsTheBoxesOfItsFamilyAndMarksAChange)
{
    openDeclaration(QStringLiteral("001"));
    click(QStringLiteral("cmdavanti"));
    click(QStringLiteral("cmdavanti"));
    // The 9 is a wrong count that the recount must replace with 0.
    retype(71, QStringLiteral("9"));
    // Cleared after the typing, so the 1 expected at the end can come only from the recount.
    SWVARIAZ = 0;
    office.dialogs.answer(vbYes);
    click(QStringLiteral("CMDCALCCERTIF_0"));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_TRUE(office.dialogs.last().text.contains(
        QStringLiteral("N.Comunic.certif. lav.dip.  ed assim.")));
    for (int box : {43, 64, 71})
        EXPECT_EQ(w().Text1(box)->text(), QStringLiteral("0")) << box;
    EXPECT_EQ(SWVARIAZ, 1);
    EXPECT_FALSE(control<QWidget>(QStringLiteral("Label3"))->isVisible());
}

} // namespace
} // namespace covertest
