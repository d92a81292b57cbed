// Both look-ups of a section ST line take only a line the user chose.

#include "st_window_fixture.h"
#include "tests/support/lookup_rule.h"

namespace sttest {
namespace {

TEST_F(StWindowTest, EveryLookUpTakesOnlyTheLineChosen)
{
    txtest::twoRowsPerReferenceTable();
    choose(0);
    doubleClickLine(w().List2(), 0);
    // A note code is added to those the box holds: it starts empty.
    const txtest::LookUpCase cases[] = {
        {"CMDAPRILIST_0", "Text1_7", "", "A", 3, "B"},
        {"CMDAPRILIST_2", "Text1_13", "09", "01", 1, "02"},
    };
    for (const txtest::LookUpCase &c : cases) {
        txtest::expectLookUpRule(window.get(), c);
        // Put away without a choice, the list leaves the focus in its box.
        txtest::expectPutAwayQuietly(window.get(), c, c.box);
    }
}

} // namespace
} // namespace sttest
