// Every look-up of the self-employed payee record takes only a line the user chose.

#include "fees_fixture.h"
#include "tests/support/lookup_rule.h"

namespace txtest {
namespace {

TEST_F(FeesWindowTest, EveryLookUpTakesOnlyTheLineChosen)
{
    seed({rossi});
    office->openYearDatabase();
    twoRowsPerReferenceTable();
    CHIUDIDATABASE();
    open();
    openPayee(rossiCode);
    const LookUpCase cases[] = {
        {"CMDAPRILIST_0", "Text1_6", "MI", "AG", 1, "AL"},
        {"CMDAPRILIST_1", "Text1_8", "MI", "AG", 1, "AL"},
        {"CMDAPRILIST_2", "Text1_9", "09", "01", 1, "02"},
        {"CMDAPRILIST_3", "Text1_14", "000", "002", 1, "003"},
        {"CMDAPRILIST_4", "Text1_16", "4", "1", 5, "3"},
    };
    for (const LookUpCase &c : cases)
        expectLookUpRule(window.get(), c);
}

// After a choice the focus goes straight to the box the code went to: the box that follows the
// list in the tab order (the fiscal code) is neither entered nor left on the way, so none of its
// checks runs.
TEST_F(FeesWindowTest, AChoiceTakesTheFocusStraightToItsBox)
{
    seed({rossi});
    open();
    openPayee(rossiCode);
    QStringList entered; // but the list, which gets the focus back with its window
    FocusSpy spy([&](QObject *widget) {
        if (widget != window->lookUpList())
            entered << widget->objectName();
    });
    for (const LookUpGesture gesture : lookUpGestures) {
        SCOPED_TRACE(gestureName(gesture));
        click("CMDAPRILIST_0");
        if (gesture == LookUpGesture::DoubleClickBelowLines &&
            !belowLastLine(window->lookUpList())) {
            QTest::keyClick(window->lookUpList(), Qt::Key_Escape);
            continue;
        }
        entered.clear();
        endLookUp(window->lookUpList(), gesture, 1);
        EXPECT_EQ(entered.join(u' ').toStdString(), "Text1_6");
    }
}

} // namespace
} // namespace txtest
