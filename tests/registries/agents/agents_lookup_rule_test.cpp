// Every look-up of the agent record and of the insert frame takes only a line the user chose.

#include "agents_fixture.h"
#include "tests/support/lookup_rule.h"

#include <functional>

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

// The pop-up of the insert frame goes with the frame, however the frame is put away: by a click or
// a double-click on an agent line, by "Annulla", by the frame closing as the new agent's page
// opens. Afterwards no way of ending a look-up writes into the box
// out of sight, gives it the focus or marks a change, and the next keys change nothing there.
TEST_F(AgentsLookUpTest, ThePopUpOfTheInsertFrameGoesWithTheFrame)
{
    openAgentBetaOverShortTables();
    const QString cfNew = rightCf(QStringLiteral("NRENRE80A01H501"));
    struct Closer
    {
        const char *name;
        std::function<void()> close;
        // The linked company typed before the pop-up opens.
        QString linked;
        // The box that has the focus once the frame is gone, where a page opens.
        const char *pageFocus = nullptr;
    };
    const Closer closers[] = {
        {"a click on an agent line",
         [this] { clickLine(lineStarting(QStringLiteral("011 "))); },
         {}},
        {"a double-click on an agent line",
         [this] { openAgent(QStringLiteral("011")); },
         {},
         "Text1_1"},
        {"Annulla", [this] { click(QStringLiteral("CmdInserimento_1")); }, {}},
        {"Conferma inserimento", [this] { click(QStringLiteral("CmdInserimento_0")); },
         QStringLiteral("001"), "Text1_1"},
    };
    QListWidget *pop = window->lookUpList();
    EntryBox *linked = entry(QStringLiteral("TextAZICOL"));
    for (const Closer &c : closers) {
        SCOPED_TRACE(c.name);
        SWVARIAZ = 0;
        if (window->recordPage()->isVisible())
            click(QStringLiteral("cmdselprec"));
        fillInsertion(QStringLiteral("30"), cfNew, QStringLiteral("NUOVA"), QString(), c.linked);
        SWVARIAZ = 0;
        click(QStringLiteral("CMDAPRILIST_3"));
        ASSERT_TRUE(pop->isVisible());
        ASSERT_TRUE(pop->hasFocus());
        c.close();
        ASSERT_FALSE(window->insertFrame()->isVisible());
        EXPECT_FALSE(window->lookUpFrame()->isVisible()) << "the pop-up outlived its frame";
        if (c.pageFocus) {
            EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.pageFocus);
        }
        // The keys that end a look-up, sent to the list the frame took away.
        for (const LookUpGesture gesture :
             {LookUpGesture::EnterAfterDown, LookUpGesture::EnterAtOnce, LookUpGesture::Escape}) {
            SCOPED_TRACE(gestureName(gesture));
            if (gesture == LookUpGesture::EnterAfterDown)
                QTest::keyClick(pop, Qt::Key_Down);
            QTest::keyClick(pop,
                            gesture == LookUpGesture::Escape ? Qt::Key_Escape : Qt::Key_Return);
            EXPECT_EQ(linked->text(), c.linked);
            EXPECT_EQ(SWVARIAZ, 0);
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_NE(focus, linked);
            EXPECT_TRUE(focus->isVisible()) << focus->objectName().toStdString();
        }
        // The keys that turned the hidden code into "  5".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        EXPECT_EQ(linked->text(), c.linked);
    }
}

} // namespace
} // namespace txtest
