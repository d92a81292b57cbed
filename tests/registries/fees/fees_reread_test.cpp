// Two programs at once: payee ROSSI is open in txfees while another program writes its row. The
// store finds the row no longer as the page loaded it, writes nothing and offers to load it as it
// stands; loaded, the page stores again.

#include "fees_fixture.h"

#include "platform/dialogs.h"
#include "tests/support/registry_row_meanwhile.h"

using namespace platform;

namespace txtest {
namespace {

TEST_F(FeesWindowTest, AStoreNeverWritesBackOverWhatAnotherProgramWroteAfterThePageLoaded)
{
    const struct
    {
        const char *what;
        Written how;
        int box; // APARC_n
        QString value;
    } cases[] = {
        {"another workstation stores the payee's address", Written::InPlace, 10,
         QStringLiteral("VIA ROMA 2")},
        {"the import writes the payee again, born elsewhere", Written::Again, 5,
         QStringLiteral("TORINO")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        office.reset();
        office = std::make_unique<TempArchive>();
        seed({rossi, bianchi});
        open();
        openPayee(rossiCode);
        type(13, QStringLiteral("via po 3"));
        const QString field = QStringLiteral("APARC_%1").arg(c.box);
        writeElsewhere(office->yearDatabase(), c.how, QStringLiteral("PERCPARCELLE"),
                       QStringLiteral("CFP = ?"), {padded(rossiCode)}, field, c.value);
        const auto written = stored(rossiCode);
        const auto other = stored(bianchiCode);

        office->dialogs.answer(vbNo);
        click("cmdmemorizza");
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        expectRefusalOver(office->dialogs.last(), feesCaption, c.how);
        EXPECT_EQ(stored(rossiCode), written);
        EXPECT_EQ(box(13)->text(), QStringLiteral("VIA PO 3"));
        EXPECT_EQ(SWVARIAZ, 1);

        office->dialogs.answer(vbYes);
        click("cmdmemorizza");
        ASSERT_EQ(office->dialogs.shown().size(), 2);
        expectRefusalOver(office->dialogs.last(), feesCaption, c.how);
        EXPECT_EQ(stored(rossiCode), written);
        EXPECT_EQ(box(c.box)->text(), c.value);
        EXPECT_EQ(box(13)->text(), QString());
        EXPECT_EQ(SWVARIAZ, 0);
        EXPECT_TRUE(window->recordPage()->isVisible());

        type(13, QStringLiteral("via po 3"));
        click("cmdmemorizza");
        EXPECT_EQ(office->dialogs.shown().size(), 2) << office->dialogs.last().text.toStdString();
        EXPECT_EQ(stored(rossiCode)[QStringLiteral("APARC_13")], QStringLiteral("VIA PO 3"));
        EXPECT_EQ(stored(rossiCode)[field], c.value);
        EXPECT_EQ(stored(bianchiCode), other);
    }
}

// A new payee typed while another program stores the same fiscal code (the import bringing it):
// the store writes nothing over the row the page never showed, says so and offers to load it;
// loaded, the page is that row's and stores into it.
TEST_F(FeesWindowTest, ANewPayeeStoredMeanwhileByAnotherProgramIsNotWrittenOver)
{
    seed({rossi});
    open();
    insertPayee(bianchiCode, QStringLiteral("BIANCHI"), QStringLiteral("LUCA"));
    ASSERT_EQ(SWNUOVO, 1);
    type(13, QStringLiteral("via po 3"));
    {
        db::Database db = db::Database::open(office->yearDatabase());
        db.execute(QStringLiteral("INSERT INTO PERCPARCELLE (CFP, APARC_1, APARC_2, APARC_5) "
                                  "VALUES (?, 'BIANCHI', 'LUCA', 'TORINO')"),
                   {padded(bianchiCode)});
        db.close();
    }
    const auto written = stored(bianchiCode);

    office->dialogs.answer(vbYes);
    click("cmdmemorizza");
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    expectRefusal(office->dialogs.last(), feesCaption, true);
    EXPECT_EQ(stored(bianchiCode), written);
    EXPECT_EQ(box(5)->text(), QStringLiteral("TORINO"));
    EXPECT_EQ(SWNUOVO, 0);
    EXPECT_TRUE(window->nextButton()->isEnabled());

    type(13, QStringLiteral("via po 3"));
    click("cmdmemorizza");
    EXPECT_EQ(office->dialogs.shown().size(), 1) << office->dialogs.last().text.toStdString();
    EXPECT_EQ(stored(bianchiCode)[QStringLiteral("APARC_13")], QStringLiteral("VIA PO 3"));
    EXPECT_EQ(stored(bianchiCode)[QStringLiteral("APARC_5")], QStringLiteral("TORINO"));
}

} // namespace
} // namespace txtest
