// Two programs at once: payee NERI of company 001 is open in txpayees while another program
// writes its row. Where the row still stands under the page's key the store refuses, writes
// nothing and offers to load it as it stands (a row the import wrote again is another row, made
// again, whatever it holds); where none stands any more (deleted, or moved to
// another company code) there is nothing to load: the box says so, and where the row went, and the
// page gives way to the payee list, rebuilt without the payee.

#include "payees_fixture.h"

#include "tests/support/layout_check.h"
#include "tests/support/registry_row_meanwhile.h"

#include <functional>

using namespace platform;

namespace txtest {
namespace {

class PayeeRereadTest : public PayeeWindowTest
{
protected:
    void openNeri()
    {
        window.reset();
        office.reset();
        office = std::make_unique<TempArchive>();
        seedOffice();
        open();
        chooseCompany(QStringLiteral("001"));
        openPayee(QStringLiteral("001"), NERI);
        ASSERT_TRUE(window->recordPage()->isVisible());
        type(8, QStringLiteral("roma"));
    }

    void neriWritten(Written how, const QString &field, const QString &value)
    {
        writeElsewhere(office->yearDatabase(), how, QStringLiteral("PERCETTORI"),
                       QStringLiteral("CODAZI = ? AND CFP = ?"), {QStringLiteral("001"), NERI},
                       field, value);
    }
};

TEST_F(PayeeRereadTest, AStoreOverAPayeeAnotherProgramChangedLoadsItOnlyWhenAsked)
{
    const struct
    {
        const char *what;
        Written how;
        int box; // PERC_n
        QString value;
    } cases[] = {
        {"another workstation stores the payee's surname", Written::InPlace, 1,
         QStringLiteral("NERI BIS")},
        {"the import writes the payee again, born elsewhere", Written::Again, 5,
         QStringLiteral("TORINO")},
        {"the import writes the payee again as it was", Written::Again, 5,
         QStringLiteral("MILANO")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        openNeri();
        const QString field = QStringLiteral("PERC_%1").arg(c.box);
        neriWritten(c.how, field, c.value);
        const QStringList written = snapshot();

        office->dialogs.answer(vbNo);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        expectRefusalOver(office->dialogs.last(), payeeCaption, c.how);
        EXPECT_EQ(snapshot(), written);
        EXPECT_EQ(this->field(QStringLiteral("001"), NERI, QStringLiteral("PERC_8")),
                  QStringLiteral("<null>"));
        EXPECT_EQ(box(8)->text(), QStringLiteral("ROMA"));
        EXPECT_EQ(SWVARIAZ, 1);

        office->dialogs.answer(vbYes);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_EQ(office->dialogs.shown().size(), 2);
        expectRefusalOver(office->dialogs.last(), payeeCaption, c.how);
        EXPECT_EQ(box(c.box)->text(), c.value);
        EXPECT_EQ(box(8)->text(), QString());
        EXPECT_EQ(SWVARIAZ, 0);
        EXPECT_TRUE(window->recordPage()->isVisible());

        type(8, QStringLiteral("roma"));
        click(QStringLiteral("cmdmemorizza"));
        EXPECT_EQ(office->dialogs.shown().size(), 2) << office->dialogs.last().text.toStdString();
        EXPECT_EQ(this->field(QStringLiteral("001"), NERI, QStringLiteral("PERC_8")),
                  QStringLiteral("ROMA"));
        EXPECT_EQ(this->field(QStringLiteral("001"), NERI, field), c.value);
    }
}

TEST_F(PayeeRereadTest, AStoreOfAPayeeNoLongerUnderItsKeyGoesBackToTheList)
{
    const struct
    {
        const char *what;
        const char *sql;
        int leftUnder002;
        // The button that stores: Memorizza, or a way off the page whose save question is
        // answered Sì.
        const char *button;
    } cases[] = {
        {"the payee is deleted", "DELETE FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?", 0,
         "cmdmemorizza"},
        {"the payee is moved to company 002",
         "UPDATE PERCETTORI SET CODAZI = '002' WHERE CODAZI = ? AND CFP = ?", 1, "cmdmemorizza"},
        {"the payee is deleted, stored on the way to the next one",
         "DELETE FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?", 0, "cmdpercsuc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        openNeri();
        office->runElsewhere(QString::fromLatin1(c.sql), {QStringLiteral("001"), NERI});
        const QStringList written = snapshot();

        const bool asked = QLatin1String(c.button) != QLatin1String("cmdmemorizza");
        if (asked)
            office->dialogs.answer(vbYes);
        office->dialogs.answer(vbOK);
        click(QString::fromLatin1(c.button));
        ASSERT_EQ(office->dialogs.shown().size(), asked ? 2 : 1)
            << "no offer to load, no error after it";
        // A payee moved is told where it went: a merge takes a branch's payees to the absorbing
        // company.
        expectRefusal(office->dialogs.last(), payeeCaption, false,
                      c.leftUnder002 ? QStringLiteral("002") : QString());
        EXPECT_EQ(snapshot(), written);
        EXPECT_EQ(payees(QStringLiteral("001"), NERI), 0);
        EXPECT_EQ(payees(QStringLiteral("002"), NERI), c.leftUnder002);
        if (c.leftUnder002) {
            EXPECT_EQ(this->field(QStringLiteral("002"), NERI, QStringLiteral("PERC_8")),
                      QStringLiteral("<null>"));
        }

        EXPECT_FALSE(window->recordPage()->isVisible());
        EXPECT_FALSE(window->buttonBar()->isVisible());
        if (c.leftUnder002) {
            // A payee moves with its company (a merge): the company's own list would be stale or
            // empty, so the declarations' list is read again and shown.
            EXPECT_FALSE(window->selectionPage()->isVisible());
            EXPECT_TRUE(frame(QStringLiteral("FrmSelezione_0"))->isVisible());
            EXPECT_TRUE(list(1)->isVisible());
            EXPECT_GE(lineStarting(list(1), QStringLiteral("002 ")), 0);
            chooseCompany(QStringLiteral("001"));
        } else {
            // The payee list, built again: the payee's line is gone.
            EXPECT_TRUE(window->selectionPage()->isVisible());
            EXPECT_TRUE(list(2)->isVisible());
        }
        for (const QString &line : lines(list(2)))
            EXPECT_FALSE(line.startsWith(QStringLiteral("001 ") + NERI)) << line.toStdString();
        EXPECT_EQ(SWVARIAZ, 0);
        if (&c == cases) {
            screenshot(window.get(), QStringLiteral("payees_store_row_gone_list"));
            boxScreenshot(payeeCaption, goneRefusal, vbExclamation + vbOKOnly,
                          QStringLiteral("payees_store_row_gone_box"));
        }
        if (c.leftUnder002)
            boxScreenshot(payeeCaption, office->dialogs.last().text, vbExclamation + vbOKOnly,
                          QStringLiteral("payees_store_row_moved_box"));

        // The window goes on: another payee opens and stores.
        openPayee(QStringLiteral("001"), ROSSI);
        ASSERT_TRUE(window->recordPage()->isVisible());
        type(8, QStringLiteral("roma"));
        click(QStringLiteral("cmdmemorizza"));
        EXPECT_EQ(office->dialogs.shown().size(), asked ? 2 : 1)
            << office->dialogs.last().text.toStdString();
        EXPECT_EQ(this->field(QStringLiteral("001"), ROSSI, QStringLiteral("PERC_8")),
                  QStringLiteral("ROMA"));
    }
}

} // namespace
} // namespace txtest
