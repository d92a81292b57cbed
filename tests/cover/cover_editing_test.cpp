// How the boxes of the pages react to typing and to the focus, and the tab order.

#include "cover_fields.h"
#include "cover_window_fixture.h"

namespace covertest {
namespace {

// Presses keys and moves the focus in the window, then reads back the box text, the name of the
// focused widget, the recorded dialogs and the flag SWVARIAZ. The tests start from two rows seeded
// in SetUp: 001, a company whose 11-digit code is padded to 16 characters, and 002, a natural
// person with a 16-character code. A test opens one of them first, because the kind of declaration
// decides which boxes are enabled, and turns to a later page before it uses the boxes there.
class CoverEditingTest : public CoverWindowTest
{
protected:
    void SetUp() override
    {
        CoverWindowTest::SetUp();
        insertRow(QStringLiteral("001"), QStringLiteral("01234567897     "),
                  {{QStringLiteral("FR_3"), QStringLiteral("ACME SPA")}});
        insertRow(QStringLiteral("002"), QStringLiteral("RSSMRA70A01H501S"),
                  {{QStringLiteral("FR_3"), QStringLiteral("ROSSI")},
                   {QStringLiteral("FR_14"), QStringLiteral("M")}});
        refreshList();
    }

    QString focused()
    {
        QWidget *f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }

    // The key goes to whatever holds the focus at that moment, so a test focuses a widget before
    // the first call; a further call continues from where the last one landed.
    void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
};

TEST_F(CoverEditingTest, KeyMasksOfTheBoxes)
{
    openDeclaration(QStringLiteral("001"));
    // Box 6 drops the 1 of "13" and keeps the 3. Box 24 drops the signs of "12-,3" and
    // right-aligns 123 in five places, while "1234567" stops after five digits. Dates are typed as
    // bare digits and the box supplies the slashes.
    const struct
    {
        int box;
        const char *typed;
        const char *shows;
    } cases[] = {
        {6, "2", ""},
        {6, "13", "3"},
        {6, "x", ""},
        {14, "", ""},
        {49, "2", "2"},
        {49, "3", ""},
        {24, "12-,3", "  123"},
        {24, "1234567", "12345"},
        {7, "a1b", "A1B"},
        {10, "mail@x.it", "MAIL@X.IT"},
        {102, "15032006", "15/03/2006"},
        {20, "122006", "12/2006"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "Text1(" << c.box << ") typed " << c.typed);
        const int page = cover::coverField(c.box)->page;
        // The loop only steps forward, so a row whose page lies before the current one can be
        // reached only if cmdavanti goes round past the last page.
        while (w().currentPage() != page)
            click(QStringLiteral("cmdavanti"));
        EntryBox *box = w().Text1(c.box);
        if (!box->isEnabled())
            continue; // a natural person's box on a company page
        retype(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shows));
    }
    EXPECT_EQ(SWVARIAZ, 1);
    // Box 6 was last given "x" and stands empty, so this Backspace has nothing to delete and must
    // leave it so.
    QTest::keyClick(w().Text1(6), Qt::Key_Backspace);
    EXPECT_EQ(w().Text1(6)->text(), QString());
}

TEST_F(CoverEditingTest, SexBoxAndCheckBoxes)
{
    openDeclaration(QStringLiteral("002"));
    typeField(14, QStringLiteral("f"));
    EXPECT_EQ(w().Text1(14)->text(), QStringLiteral("F"));
    typeField(14, QStringLiteral("x"));
    EXPECT_EQ(w().Text1(14)->text(), QString());

    // Cleared so that the next check depends on the click on Check1(4) alone and not on the typing
    // above.
    SWVARIAZ = 0;
    QTest::mouseClick(w().Check1(4), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(SWVARIAZ, 1);
    QTest::mouseClick(w().Check1(5), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(w().Check1(5)->value(), 1);
    EXPECT_EQ(w().Check1(4)->value(), 0) << "the two declaration types exclude each other";
    // A second click clears 5 without bringing 4 back: the two exclude each other, but both may be
    // off.
    QTest::mouseClick(w().Check1(5), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(w().Check1(4)->value() + w().Check1(5)->value(), 0);
}

TEST_F(CoverEditingTest, WrongDateReportedWhenTheBoxIsLeft)
{
    openDeclaration(QStringLiteral("001"));
    click(QStringLiteral("cmdavanti"));
    EntryBox *date = w().Text1(102);
    date->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(date->cursorPosition(), 0) << "dates are overtyped from the start";
    date->typeText(QStringLiteral("1503")); // the year stays 0000
    EXPECT_EQ(date->text(), QStringLiteral("15/03/0000"));
    // The answer has to be waiting before Tab is pressed, because the message comes up while the
    // box is being left.
    office.dialogs.answer(vbOK);
    tab();
    QApplication::processEvents();
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Data errata "));
    EXPECT_TRUE(date->hasFocus());
    EXPECT_TRUE(marked(date));

    // Emptied, the date passes when the box is left.
    retype(102, QString());
    EXPECT_EQ(date->text(), QStringLiteral("00/00/0000"));
    click(QStringLiteral("cmdindietro"));
    QApplication::processEvents();
    // Still the one message of the wrong date: the all-zero date raised no second one.
    EXPECT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(w().currentPage(), 1);
}

TEST_F(CoverEditingTest, TabOrderFollowsTheBlocksOfEachPage)
{
    openDeclaration(QStringLiteral("002")); // natural person
    w().Text1(12)->setFocus();
    tab();
    EXPECT_EQ(focused(), QStringLiteral("CMDAPRILIST_4"));
    tab();
    EXPECT_EQ(focused(), QStringLiteral("Text1_13"));
    w().Text1(10)->setFocus();
    tab();
    EXPECT_EQ(focused(), QStringLiteral("Text1_11"));
    w().Text1(84)->setFocus();
    tab();
    EXPECT_EQ(focused(), QStringLiteral("CMDAPRILIST_12"));

    click(QStringLiteral("cmdselprec"));
    openDeclaration(QStringLiteral("001")); // a company: the natural person's boxes are skipped
    // For the person, Tab from box 10 went to Text1_11; here that box is passed over and Check_PF
    // comes next.
    w().Text1(10)->setFocus();
    tab();
    EXPECT_EQ(focused(), QStringLiteral("Check_PF"));
    w().Text1(24)->setFocus();
    tab();
    EXPECT_EQ(focused(), QStringLiteral("Text1_25"));
    tab();
    EXPECT_EQ(focused(), QStringLiteral("Text1_15"));
    w().Text1(29)->setFocus();
    tab();
    EXPECT_EQ(focused(), QStringLiteral("cmdindietro"));
    w().Check1(4)->setFocus();
    tab();
    EXPECT_EQ(focused(), QStringLiteral("CMDHELP_0"));

    click(QStringLiteral("cmdavanti"));
    click(QStringLiteral("cmdavanti"));
    w().Text1(65)->setFocus();
    tab();
    EXPECT_EQ(focused(), QStringLiteral("CMDCALCCERTIF_1"));
    w().Text1(68)->setFocus();
    tab();
    EXPECT_EQ(focused(), QStringLiteral("CMDCALCCERTIF_0"));
    w().Text1(60)->setFocus();
    tab();
    EXPECT_EQ(focused(), QStringLiteral("cmdindietro"));

    click(QStringLiteral("cmdavanti"));
    click(QStringLiteral("cmdavanti"));
    control<QPushButton>(QStringLiteral("cmdmemorizza"))->setFocus();
    tab();
    EXPECT_EQ(focused(), QStringLiteral("CMDHELP_2")) << "the one control left out of the order";
}

} // namespace
} // namespace covertest
