// The window as the user sees it in each of its states: the declaration list, the line list, a
// line open for editing and each look-up pop-up open over it. Nothing overlaps, no caption is cut.
#include "st_window_fixture.h"
#include "tests/support/layout_check.h"

namespace sttest {
namespace {

using StLayoutTest = StWindowTest;

TEST_F(StLayoutTest, EveryStateShowsWhole)
{
    const auto expectWhole = [&](const char *state) {
        const QStringList faults = txtest::layoutFaults(window.get());
        EXPECT_TRUE(faults.isEmpty()) << state << ":\n" << faults.join(u'\n').toStdString();
        txtest::screenshot(window.get(), QStringLiteral("st_") + QString::fromLatin1(state));
    };
    expectWhole("list");
    choose(1);
    expectWhole("lines");
    doubleClickLine(w().List2(), 0);
    ASSERT_FALSE(w().List2()->isEnabled());
    expectWhole("line");
    for (const char *lookUp : {"CMDAPRILIST_0", "CMDAPRILIST_2"}) {
        click(QString::fromLatin1(lookUp));
        ASSERT_TRUE(w().Framecodif()->isVisible()) << lookUp;
        expectWhole(lookUp);
        EXPECT_EQ(txtest::halfCovered(w().Framecodif()).join(u'\n').toStdString(), "") << lookUp;
        QTest::keyClick(w().ListTabmin(), Qt::Key_Escape);
        ASSERT_FALSE(w().Framecodif()->isVisible()) << lookUp;
    }
}

} // namespace
} // namespace sttest
