// Every look-up of the agent record and of the insert frame takes only a line the user chose.

#include "agents_fixture.h"
#include "tests/support/lookup_rule.h"

namespace txtest {
namespace {

// The window open on an agent, with two rows in every reference table so that each look-up has a
// line to choose and one left over.
class AgentsLookUpTest : public AgentsTest
{
protected:
    void openAgentBetaOverShortTables()
    {
        seedOffice();
        office->openYearDatabase();
        twoRowsPerReferenceTable();
        CHIUDIDATABASE();
        open();
        openAgent(agentBeta.code);
    }
};

TEST_F(AgentsLookUpTest, EveryLookUpTakesOnlyTheLineChosen)
{
    openAgentBetaOverShortTables();
    const LookUpCase recordPage[] = {
        {"CMDAPRILIST_0", "Text1_6", "MI", "AG", 1, "AL"},
        {"CMDAPRILIST_1", "Text1_8", "MI", "AG", 1, "AL"},
        {"CMDAPRILIST_4", "Text1_11", "4", "1", 5, "3"},
    };
    for (const LookUpCase &c : recordPage)
        expectLookUpRule(window.get(), c);

    // The company a new agent is attached to: a choice there marks no change.
    SWVARIAZ = 0;
    click(QStringLiteral("cmdselprec"));
    doubleClickLine(0);
    ASSERT_TRUE(entry(QStringLiteral("TextAZICOL"))->isVisible());
    expectLookUpRule(window.get(), {"CMDAPRILIST_3", "TextAZICOL", "", "001", 1, "002", 0});
}

// However a look-up ends, the focus is in the box it serves, on the record page and in the insert
// frame alike: the next key goes there, and neither the name box nor the list behind the frame
// takes it.
TEST_F(AgentsLookUpTest, AnEndedLookUpLeavesTheFocusInItsBox)
{
    openAgentBetaOverShortTables();
    const std::pair<const char *, const char *> recordPage[] = {
        {"CMDAPRILIST_0", "Text1_6"}, {"CMDAPRILIST_1", "Text1_8"}, {"CMDAPRILIST_4", "Text1_11"}};
    for (const auto &[button, box] : recordPage)
        expectFocusOnItsBox(window.get(), QString::fromLatin1(button), QString::fromLatin1(box));

    SWVARIAZ = 0;
    click(QStringLiteral("cmdselprec"));
    doubleClickLine(0);
    ASSERT_TRUE(entry(QStringLiteral("TextAZICOL"))->isVisible());
    expectFocusOnItsBox(window.get(), QStringLiteral("CMDAPRILIST_3"),
                        QStringLiteral("TextAZICOL"));
    EXPECT_TRUE(window->insertFrame()->isVisible());
}

} // namespace
} // namespace txtest
