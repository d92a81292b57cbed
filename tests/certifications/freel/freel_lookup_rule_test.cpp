// The payment-reason look-up takes only a line the user chose.

#include "freel_fixture.h"
#include "tests/support/lookup_rule.h"

namespace txtest {
namespace {

TEST_F(FreelTest, TheLookUpTakesOnlyTheLineChosen)
{
    seedOffice();
    open();
    chooseCompany(QStringLiteral("001"));
    choosePayee(QStringLiteral("001"), ROSSI);
    openCertification(1);
    const LookUpCase c{"CMDAPRILIST_0", "Text1_1", "Z", "A", 2, "B"};
    expectLookUpRule(window.get(), c);
    // Put away without a choice, the list leaves the focus in its box.
    expectPutAwayQuietly(window.get(), c, c.box);
}

} // namespace
} // namespace txtest
