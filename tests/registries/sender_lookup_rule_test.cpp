// Every province look-up of the sender record takes only a line the user chose.

#include "sender_fixture.h"
#include "tests/support/lookup_rule.h"

namespace txtest {
namespace {

TEST_F(SenderWindowTest, EveryLookUpTakesOnlyTheLineChosen)
{
    seed({naturalPerson, legalPerson, caf});
    office->openYearDatabase();
    twoRowsPerReferenceTable();
    CHIUDIDATABASE();
    open();
    const LookUpCase cases[] = {
        {"CMDAPRILIST_0", "Text1_7", "MI", "AG", 1, "AL"},
        {"CMDAPRILIST_1", "Text1_9", "MI", "AG", 1, "AL"},
        {"CMDAPRILIST_2", "Text1_14", "MI", "AG", 1, "AL"},
        {"CMDAPRILIST_3", "Text1_18", "MI", "AG", 1, "AL"},
        {"CMDAPRILIST_4", "Text1_22", "MI", "AG", 1, "AL"},
    };
    // Each kind of sender opens the look-ups of its own block.
    QStringList tried;
    openSender(naturalPerson.code);
    for (int sender = 0; sender < 3; ++sender) {
        for (const LookUpCase &c : cases) {
            if (find<QPushButton>(c.button)->isEnabled()) {
                expectLookUpRule(window.get(), c);
                tried << c.button;
            }
        }
        SWVARIAZ = 0;
        if (sender < 2)
            click(QStringLiteral("CMDFORNSUCC"));
    }
    tried.sort();
    EXPECT_EQ(tried, (QStringList{"CMDAPRILIST_0", "CMDAPRILIST_1", "CMDAPRILIST_2",
                                  "CMDAPRILIST_3", "CMDAPRILIST_4"}));
}

// However a province look-up ends, for each kind of sender, the focus is in the province box it
// serves: the next key goes there and never to the sender type.
TEST_F(SenderWindowTest, AnEndedLookUpLeavesTheFocusInItsBox)
{
    seed({naturalPerson, legalPerson, caf});
    office->openYearDatabase();
    twoRowsPerReferenceTable();
    CHIUDIDATABASE();
    open();
    const std::pair<const char *, const char *> cases[] = {
        {"CMDAPRILIST_0", "Text1_7"},  {"CMDAPRILIST_1", "Text1_9"},  {"CMDAPRILIST_2", "Text1_14"},
        {"CMDAPRILIST_3", "Text1_18"}, {"CMDAPRILIST_4", "Text1_22"},
    };
    openSender(naturalPerson.code);
    QStringList tried;
    for (int sender = 0; sender < 3; ++sender) {
        SCOPED_TRACE(testing::Message() << "sender type " << sender + 1);
        for (const auto &[button, box] : cases) {
            if (find<QPushButton>(QString::fromLatin1(button))->isEnabled()) {
                expectFocusOnItsBox(window.get(), QString::fromLatin1(button),
                                    QString::fromLatin1(box));
                tried << QString::fromLatin1(button);
            }
        }
        EXPECT_TRUE(find<QRadioButton>(QStringLiteral("Option1_%1").arg(sender))->isChecked());
        SWVARIAZ = 0;
        if (sender < 2)
            click(QStringLiteral("CMDFORNSUCC"));
    }
    EXPECT_EQ(tried.size(), 5);
}

} // namespace
} // namespace txtest
