// Every look-up of the four cover pages takes only a line the user chose.

#include "cover_lookups.h"
#include "cover_window_fixture.h"
#include "tests/support/lookup_rule.h"

namespace covertest {
namespace {

using txtest::LookUpCase;

TEST_F(CoverWindowTest, EveryLookUpTakesOnlyTheLineChosen)
{
    txtest::twoRowsPerReferenceTable();
    insertRow(QStringLiteral("001"), QStringLiteral("01234567897     "),
              {{QStringLiteral("FR_3"), QStringLiteral("ACME SPA")}});
    insertRow(QStringLiteral("002"), QStringLiteral("RSSMRA70E21F205F"),
              {{QStringLiteral("FR_3"), QStringLiteral("ROSSI")},
               {QStringLiteral("FR_14"), QStringLiteral("MARIO")}});
    refreshList();
    // The boxes start empty, so that leaving one after a choice has nothing to find fault with.
    const LookUpCase cases[] = {
        {"CMDAPRILIST_0", "Text1_26", "", "1", 1, "2"},
        {"CMDAPRILIST_1", "Text1_27", "", "1", 1, "2"},
        {"CMDAPRILIST_2", "Text1_28", "", "1", 1, "2"},
        {"CMDAPRILIST_3", "Text1_31", "", "1", 2, "2"},
        {"CMDAPRILIST_4", "Text1_12", "", "AG", 1, "AL"},
        {"CMDAPRILIST_5", "Text1_16", "", "AG", 1, "AL"},
        {"CMDAPRILIST_6", "Text1_22", "", "AG", 1, "AL"},
        {"CMDAPRILIST_7", "Text1_37", "", "AG", 1, "AL"},
        {"CMDAPRILIST_8", "Text1_39", "", "AG", 1, "AL"},
        {"CMDAPRILIST_9", "Text1_90", "", "AG", 1, "AL"},
        {"CMDAPRILIST_10", "Text1_91", "", "A001", 1, "A004"},
        {"CMDAPRILIST_11", "Text1_85", "", "A001", 1, "A004"},
        {"CMDAPRILIST_12", "Text1_84", "", "A001", 1, "A004"},
        {"CMDAPRILIST_13", "Text1_98", "", "002", 1, "003"},
        {"CMDAPRILIST_49", "Text1_49", "", "1", 2, "2"},
        {"CMDAPRILIST_82", "Text1_82", "", "1", 3, "2"},
    };
    const auto onItsPage = [this](QAbstractButton *button) {
        const int page = cover::lookup(button->objectName().mid(12).toInt())->page;
        while (w().currentPage() != page)
            click(QStringLiteral("cmdavanti"));
        QTest::mouseClick(button, Qt::LeftButton);
    };
    // A company and a natural person open the look-ups of their own boxes.
    QStringList tried;
    for (const char *declaration : {"001", "002"}) {
        refreshList();
        openDeclaration(QString::fromLatin1(declaration));
        for (const LookUpCase &c : cases) {
            if (control<QAbstractButton>(c.button)->isEnabled() && !tried.contains(c.button)) {
                txtest::expectLookUpRule(window.get(), c, onItsPage);
                // Put away without a choice, the list leaves the focus on its picker.
                txtest::expectPutAwayQuietly(window.get(), c, c.button, onItsPage);
                tried << c.button;
            }
        }
        SWVARIAZ = 0;
    }
    EXPECT_EQ(tried.size(), std::size(cases)) << tried.join(u' ').toStdString();
}

} // namespace
} // namespace covertest
