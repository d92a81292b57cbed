// The window as the user sees it in each of its states: the declaration list, the page, a
// regional line shown and a regional line open for editing. Nothing overlaps, no caption is cut.
#include "sx_window_fixture.h"
#include "tests/support/layout_check.h"

namespace sxtest {
namespace {

using SxLayoutTest = SxWindowTest;

TEST_F(SxLayoutTest, EveryStateShowsWhole)
{
    const auto expectWhole = [&](const char *state) {
        const QStringList faults = txtest::layoutFaults(window.get());
        EXPECT_TRUE(faults.isEmpty()) << state << ":\n" << faults.join(u'\n').toStdString();
        txtest::screenshot(window.get(), QStringLiteral("sx_") + QString::fromLatin1(state));
    };
    expectWhole("list");
    openDeclaration(QStringLiteral("001"));
    expectWhole("page");
    clickLine(w().List2(), 0);
    expectWhole("line_shown");
    doubleClickLine(w().List2(), 3);
    ASSERT_TRUE(w().Text2(12)->isEnabled());
    expectWhole("line_edited");
}

} // namespace
} // namespace sxtest
