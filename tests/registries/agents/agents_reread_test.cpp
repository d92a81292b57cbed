// Two programs at once: agent 010's page is open in txagents while another program writes its
// registry row. The store finds the row no longer as the page loaded it (changed, or made again
// by an import), writes nothing and offers to load it as it stands; loaded, the page stores again.

#include "agents_fixture.h"

#include "platform/dialogs.h"
#include "tests/support/registry_row_meanwhile.h"

using namespace platform;

namespace txtest {
namespace {

TEST_F(AgentsTest, AStoreNeverWritesBackOverWhatAnotherProgramWroteAfterThePageLoaded)
{
    const struct
    {
        const char *what;
        Written how;
        int box; // ASOST_n
        QString value;
    } cases[] = {
        {"the full import writes the agent again, presented by 002", Written::Again, 10,
         QStringLiteral("002")},
        {"another txagents stores the agent as presented by 002", Written::InPlace, 10,
         QStringLiteral("002")},
        {"another txagents stores the agent's city", Written::InPlace, 7, QStringLiteral("TORINO")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        freshOffice();
        open();
        openAgent(QStringLiteral("010"));
        ASSERT_EQ(box(10)->text(), QStringLiteral("001"));
        type(9, QStringLiteral("via milano 5"));
        const QString field = QStringLiteral("ASOST_%1").arg(c.box);
        writeElsewhere(office->yearDatabase(), c.how, QStringLiteral("ANAGSOSTITUTI"),
                       QStringLiteral("CODAZI = ?"), {QStringLiteral("010")}, field, c.value);
        const auto written = snapshot();

        // No: the typed values stay on the page, unstored.
        office->dialogs.answer(vbNo);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        expectRefusalOver(office->dialogs.last(), agentsCaption, c.how);
        EXPECT_TRUE(snapshot() == written) << "the store wrote nothing";
        EXPECT_EQ(box(9)->text(), QStringLiteral("VIA MILANO 5"));
        EXPECT_EQ(SWVARIAZ, 1);
        EXPECT_TRUE(window->recordPage()->isVisible());

        // Sì: the page shows the row as it stands.
        office->dialogs.answer(vbYes);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_EQ(office->dialogs.shown().size(), 2);
        expectRefusalOver(office->dialogs.last(), agentsCaption, c.how);
        EXPECT_TRUE(snapshot() == written) << "the store wrote nothing";
        EXPECT_EQ(box(c.box)->text(), c.value);
        EXPECT_EQ(box(9)->text(), QStringLiteral("VIA ROMA 1"));
        EXPECT_EQ(SWVARIAZ, 0);

        // Stored from there, the change goes through beside the other program's.
        type(9, QStringLiteral("via milano 5"));
        click(QStringLiteral("cmdmemorizza"));
        EXPECT_EQ(office->dialogs.shown().size(), 2) << office->dialogs.last().text.toStdString();
        const auto row = stored(QStringLiteral("010"));
        EXPECT_EQ(row.at(QStringLiteral("ASOST_9")), QStringLiteral("VIA MILANO 5"));
        EXPECT_EQ(row.at(field), c.value);
        EXPECT_EQ(SWVARIAZ, 0);
    }
}

} // namespace
} // namespace txtest
