/*
 * Checks that two recovery windows are laid out without faults when last year's table holds a row.
 * Each test fills that table, leaves this year's empty, opens the window, and checks and
 * photographs it before and after a change of selection. Both tables are made before the window
 * opens, so that its list has something to show.
 */
#include "prev_fixture.h"

#include "tests/support/layout_check.h"

namespace txtest {
namespace {

class RecoveryLayout : public RecoveryTest
{
protected:
    // Comparing the joined faults with an empty text makes a failure print the faults themselves,
    // not just their number.
    void expectWhole(const QString &state)
    {
        SCOPED_TRACE(state.toStdString());
        EXPECT_EQ(layoutFaults(window.get()).join(QLatin1Char('\n')).toStdString(), "");
        screenshot(window.get(), state);
    }
};

// Each recovery window shows whole with its list filled, before and after selecting all.
TEST_F(RecoveryLayout, TheSenderRecoveryIsLaidOutWhole)
{
    makePrevious(QStringLiteral("ANAFORNMAGNETICO"),
                 {{{QStringLiteral("CODFORNITORE"), QStringLiteral("001")},
                   {QStringLiteral("FORN_1"), QStringLiteral("2")},
                   {QStringLiteral("FORN_12"), QStringLiteral("ALFA SRL")}}});
    makeYear(QStringLiteral("ANAFORNMAGNETICO"), {});
    open<utilities::RECMAGN>();
    expectWhole(QStringLiteral("sendprev"));
    tick();
    expectWhole(QStringLiteral("sendprev_all"));
}

TEST_F(RecoveryLayout, ThePayeeRecoveryIsLaidOutWhole)
{
    makePrevious(QStringLiteral("PERCPARCELLE"),
                 {{{QStringLiteral("CFP"), QStringLiteral("RSSMRA70E21F205F")},
                   {QStringLiteral("APARC_1"), QStringLiteral("ROSSI")},
                   {QStringLiteral("APARC_2"), QStringLiteral("MARIO")}}});
    makeYear(QStringLiteral("PERCPARCELLE"), {});
    open<utilities::RECPARC>();
    expectWhole(QStringLiteral("feesprev"));
    // The option is clicked before the tick, so the second check sees both changes together.
    QTest::mouseClick(find<QRadioButton>(QStringLiteral("Option1_1")), Qt::LeftButton);
    tick();
    expectWhole(QStringLiteral("feesprev_by_name_all"));
}

} // namespace
} // namespace txtest
