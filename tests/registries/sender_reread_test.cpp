// Two programs at once: sender 001 is open in txsender while another program writes its row. Where
// the row still stands the store refuses, writes nothing and offers to load it as it stands;
// where it is gone there is nothing to load: the box says so and the page gives way to the list,
// built again without the sender.

#include "sender_fixture.h"

#include "platform/dialogs.h"
#include "tests/support/registry_row_meanwhile.h"

using namespace platform;

namespace txtest {
namespace {

// Each case starts from a fresh archive and goes through three stores: one refused and answered
// No, one refused and answered Yes, one accepted. The other program's write falls between the load
// of the page and the first store, which is what the store has to notice.
TEST_F(SenderWindowTest, AStoreNeverWritesBackOverWhatAnotherProgramWroteAfterThePageLoaded)
{
    const struct
    {
        const char *what;
        Written how;
        // A box other than 6, which the test edits itself, so that the last store can show both
        // changes side by side in one row.
        int box; // FORN_n
        QString value;
    } cases[] = {
        {"another workstation stores the sender's address", Written::InPlace, 10,
         QStringLiteral("VIA ROMA 2")},
        {"another program writes the sender again, living elsewhere", Written::Again, 8,
         QStringLiteral("TORINO")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The window goes first, so that it does not outlive the archive it was opened on.
        window.reset();
        office.reset();
        office = std::make_unique<TempArchive>();
        seed({naturalPerson, legalPerson});
        open();
        openSender(QStringLiteral("001"));
        type(6, QStringLiteral("roma"));
        const QString field = QStringLiteral("FORN_%1").arg(c.box);
        writeElsewhere(office->yearDatabase(), c.how, QStringLiteral("ANAFORNMAGNETICO"),
                       QStringLiteral("CODFORNITORE = ?"), {QStringLiteral("001")}, field, c.value);
        // Taken after the other program's write: a refused store must leave row 001 exactly like
        // this, and no store here may touch row 002.
        const auto written = stored(QStringLiteral("001"));
        const auto other = stored(QStringLiteral("002"));

        // No keeps the typed ROMA and the changed mark, so the same store can be tried again
        // below.
        office->dialogs.answer(vbNo);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        expectRefusalOver(office->dialogs.last(), senderCaption, c.how);
        EXPECT_EQ(stored(QStringLiteral("001")), written);
        EXPECT_EQ(box(6)->text(), QStringLiteral("ROMA"));
        EXPECT_EQ(SWVARIAZ, 1);

        // Yes drops the typed ROMA: box 6 goes back to the stored MILANO, the other program's
        // value appears in its box and the changed mark is cleared.
        office->dialogs.answer(vbYes);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_EQ(office->dialogs.shown().size(), 2);
        expectRefusalOver(office->dialogs.last(), senderCaption, c.how);
        EXPECT_EQ(stored(QStringLiteral("001")), written);
        EXPECT_EQ(box(c.box)->text(), c.value);
        EXPECT_EQ(box(6)->text(), QStringLiteral("MILANO"));
        EXPECT_EQ(SWVARIAZ, 0);
        EXPECT_TRUE(window->recordPage()->isVisible());

        // The page now matches the row, so the same edit passes without a third box and the row
        // ends with ROMA in FORN_6 beside the other program's value.
        type(6, QStringLiteral("roma"));
        click(QStringLiteral("cmdmemorizza"));
        EXPECT_EQ(office->dialogs.shown().size(), 2) << office->dialogs.last().text.toStdString();
        EXPECT_EQ(stored(QStringLiteral("001"))[QStringLiteral("FORN_6")], QStringLiteral("ROMA"));
        EXPECT_EQ(stored(QStringLiteral("001"))[field], c.value);
        EXPECT_EQ(stored(QStringLiteral("002")), other);
    }
}

TEST_F(SenderWindowTest, AStoreOfASenderDeletedMeanwhileGoesBackToTheList)
{
    seed({naturalPerson, legalPerson});
    open();
    openSender(QStringLiteral("001"));
    type(6, QStringLiteral("roma"));
    office->runElsewhere(QStringLiteral("DELETE FROM ANAFORNMAGNETICO WHERE CODFORNITORE = ?"),
                         {QStringLiteral("001")});
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office->dialogs.shown().size(), 1) << "no offer to load, no error after it";
    expectRefusal(office->dialogs.last(), senderCaption, false);
    EXPECT_EQ(storedCount(), 1) << "no row is added under the page's key";
    EXPECT_TRUE(stored(QStringLiteral("001")).empty());
    EXPECT_FALSE(window->recordPage()->isVisible());
    EXPECT_TRUE(window->selectionPage()->isVisible());
    EXPECT_EQ(lines().size(), 2);
    EXPECT_TRUE(lines().value(1).startsWith(QStringLiteral("002 ")))
        << lines().join('|').toStdString();
    // The unsaved edit is given up with the page, so it cannot raise a question when 002 is opened
    // below.
    EXPECT_EQ(SWVARIAZ, 0);

    // The window goes on: another sender opens and stores.
    openSender(QStringLiteral("002"));
    ASSERT_TRUE(window->recordPage()->isVisible());
    type(15, QStringLiteral("via appia 3"));
    click(QStringLiteral("cmdmemorizza"));
    // Still the one box of the refusal, since the list of shown boxes was not cleared.
    EXPECT_EQ(office->dialogs.shown().size(), 1) << office->dialogs.last().text.toStdString();
    EXPECT_EQ(stored(QStringLiteral("002"))[QStringLiteral("FORN_15")],
              QStringLiteral("VIA APPIA 3"));
}

} // namespace
} // namespace txtest
