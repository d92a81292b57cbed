// Every look-up of the payee record takes only a line the user chose.

#include "payees_fixture.h"
#include "tests/support/lookup_rule.h"

namespace txtest {
namespace {

TEST_F(PayeeWindowTest, EveryLookUpTakesOnlyTheLineChosen)
{
    seedOffice();
    twoRowsPerReferenceTable();
    // A second deceased payee of the company, for a second line in the list of the deceased.
    payee({QStringLiteral("001"),
           BIANCHI,
           QStringLiteral("BIANCHI"),
           QStringLiteral("GIANNI"),
           QStringLiteral("X"),
           QString(),
           {}});
    open();
    chooseCompany(QStringLiteral("001"));
    openPayee(QStringLiteral("001"), ROSSI);
    ASSERT_TRUE(window->recordPage()->isVisible());
    const LookUpCase cases[] = {
        {"CMDAPRILIST_0", "Text1_6", "MI", "AG", 1, "AL"},
        {"CMDAPRILIST_1", "Text1_9", "MI", "AG", 1, "AL"},
        {"CMDAPRILIST_2", "Text1_7", "Z", "A", 1, "B"},
        {"CMDAPRILIST_3", "Text1_11", "X", "C", 1, "D"},
        {"CMDAPRILIST_4", "Text1_13", "", BIANCHI, 1, VERDI},
        {"CMDAPRILIST_5", "Text1_10", "F205", "A001", 1, "A004"},
        {"CMDAPRILIST_6", "Text1_18", "F205", "A001", 1, "A004"},
        {"CMDAPRILIST_7", "Text1_17", "MI", "AG", 1, "AL"},
        {"CMDAPRILIST_8", "Text1_15", "4", "1", 5, "3"},
    };
    for (const LookUpCase &c : cases)
        expectLookUpRule(window.get(), c, [this](QAbstractButton *button) {
            // The list of the deceased opens for an heir alone.
            if (button->objectName() == QLatin1String("CMDAPRILIST_4"))
                box(11)->setText(QStringLiteral("E"));
            QTest::mouseClick(button, Qt::LeftButton);
        });
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

} // namespace
} // namespace txtest
