/*
 * Drives the list page of the payee window and what is reached from it: the insertion frame, the
 * record page and the look-up pop-ups. Each window test seeds its payees if it needs any, opens
 * the window, acts through the fixture's mouse and key helpers, then checks widgets and globals.
 * SWVARIAZ is the recurring check: it must stay 0 while pages and lists are merely opened, and
 * become 1 when a choice reaches a box. Some tests alter the database behind the open window to
 * tell what it reads afresh from what it already holds.
 */
#include "fees_fixture.h"

#include "checks.h"
#include "platform/dialogs.h"

using namespace platform;
using registries::ANAGPARC;

namespace txtest {
namespace {

// The other tests lean on these constants, so a mistyped sample fails here by name instead of as a
// puzzling error elsewhere. Both checks return 0 for a right code.
TEST_F(FeesWindowTest, SampleCodesAreFormallyRight)
{
    EXPECT_EQ(CONTROLLACODFISC(rossiCode), 0);
    EXPECT_EQ(CONTROLLACODFISC(bianchiCode), 0);
    EXPECT_EQ(CONTROLLAPIVA(alfaVat), 0);
    // One character longer than the 62 of a payee line, so the banner cannot be held to the same
    // width check.
    EXPECT_EQ(ANAGPARC::BANNER.size(), 63);
}

TEST_F(FeesWindowTest, StartsWithoutCoverPageAndListsEveryPayeeInCodeOrder)
{
    // Trimmed and joined, the name has 48 characters and the line has room for 45, so the final
    // ONI of AZIONI is cut. The blank after ITALIANE would show as a double blank if the surname
    // were not trimmed.
    const FeePayee longName{QStringLiteral("CSTGNR60A01F205X"),
                            {{1, QStringLiteral("COSTRUZIONI GENERALI ITALIANE ")},
                             {2, QStringLiteral("SOCIETA PER AZIONI")}}};
    // Blanks on both sides of the surname and a Null first name: the line must show VERDI right
    // after the code's separator.
    const FeePayee noName{QStringLiteral("VRDGPP50A01H501Z"), {{1, QStringLiteral(" VERDI ")}}};
    // Seeded out of order, so the order of the lines comes from the list. Digits sort before
    // letters, which puts the VAT number first.
    seed({rossi, noName, alfa, longName, bianchi});
    open();
    EXPECT_EQ(window->windowTitle(), feesCaption);
    EXPECT_TRUE(office->dialogs.shown().isEmpty()) << "no cover page is needed";
    EXPECT_EQ(lines(),
              (QStringList{
                  ANAGPARC::BANNER,
                  QStringLiteral("01234567897      ALFA SRL                                     "),
                  QStringLiteral("BNCLCU80A01H501Q BIANCHI LUCA                                 "),
                  QStringLiteral("CSTGNR60A01F205X COSTRUZIONI GENERALI ITALIANE SOCIETA PER AZI"),
                  QStringLiteral("RSSMRA70E21F205F ROSSI MARIO                                  "),
                  QStringLiteral("VRDGPP50A01H501Z VERDI                                        "),
              }));
    // Starts at 1 to skip the banner. The width is 16 for the code, 1 blank and 45 for the name.
    for (int i = 1; i < list()->count(); ++i)
        EXPECT_EQ(list()->item(i)->text().size(), 62) << i;
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("Option1_0"))->isChecked());
    EXPECT_EQ(list()->selectedItems().size(), 0);
    // Counts payees and not lines: five here, with six lines in the list. The text is kept up to
    // date although the label is hidden.
    EXPECT_EQ(label("Label2_8"), QStringLiteral("Percettori esaminati N.5"));
    EXPECT_FALSE(find<QLabel>(QStringLiteral("Label2_8"))->isVisible());
    EXPECT_TRUE(list()->isVisible());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("Cmdcancella"))->isEnabled());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("CmdCambia"))->isEnabled());
    EXPECT_TRUE(window->selectionPage()->isVisible());
    for (QGroupBox *hidden :
         {window->recordPage(), window->buttonBar(), window->header(), window->insertFrame(),
          window->codeChangeFrame(), window->lookUpFrame()})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    // Just the first eight characters are compared, so a change of release number does not break
    // the test.
    EXPECT_EQ(window->panel1()->text().left(8), QStringLiteral("Release "));
}

TEST_F(FeesWindowTest, EmptyRegistryListsTheBannerAlone)
{
    // Nothing is seeded: the window must open on a table without payees, still offer the banner
    // and count zero.
    open();
    EXPECT_EQ(lines(), QStringList{ANAGPARC::BANNER});
    EXPECT_EQ(label("Label2_8"), QStringLiteral("Percettori esaminati N.0"));
}

TEST_F(FeesWindowTest, NameOrderSortsOnSurnameThenName)
{
    // Shares the surname ROSSI so that the first name decides. ANNA comes before MARIO by name,
    // but RSSM comes before RSSN by code, so the two orders differ in their last two lines.
    const FeePayee rossiAnna{QStringLiteral("RSSNNA75A41F205K"),
                             {{1, QStringLiteral("ROSSI")}, {2, QStringLiteral("ANNA")}}};
    seed({rossi, bianchi, alfa, rossiAnna});
    open();
    const auto codes = [this] {
        QStringList result;
        // Skips the banner and takes the 16 characters of the code, trimmed so that the 11-digit
        // VAT number equals its constant.
        for (const QString &line : lines().mid(1))
            result << vb::Trim(line.left(16));
        return result;
    };
    QTest::mouseClick(find<QRadioButton>(QStringLiteral("Option1_1")), Qt::LeftButton);
    EXPECT_EQ(lines().first(), ANAGPARC::BANNER);
    EXPECT_EQ(codes(),
              (QStringList{alfaVat, bianchiCode, QStringLiteral("RSSNNA75A41F205K"), rossiCode}));
    // Selects a payee before going back to code order, so the checks below can show that
    // rebuilding the list drops the selection and disables the buttons that need one.
    clickLine(1);
    QTest::mouseClick(find<QRadioButton>(QStringLiteral("Option1_0")), Qt::LeftButton);
    EXPECT_EQ(codes(),
              (QStringList{alfaVat, bianchiCode, rossiCode, QStringLiteral("RSSNNA75A41F205K")}));
    EXPECT_EQ(list()->selectedItems().size(), 0) << "the list was built again";
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("Cmdcancella"))->isEnabled());
}

TEST_F(FeesWindowTest, AClickOnAPayeeEnablesDeletionAndCodeChangeAndOnTheBannerDisablesThem)
{
    seed({rossi});
    open();
    auto *cancella = find<QPushButton>(QStringLiteral("Cmdcancella"));
    auto *cambia = find<QPushButton>(QStringLiteral("CmdCambia"));
    // Row 1 is the one payee and row 0 the banner, which stands for no record and so leaves
    // nothing to delete or recode.
    clickLine(1);
    EXPECT_TRUE(cancella->isEnabled());
    EXPECT_TRUE(cambia->isEnabled());
    clickLine(0);
    EXPECT_FALSE(cancella->isEnabled());
    EXPECT_FALSE(cambia->isEnabled());
}

TEST_F(FeesWindowTest, DoubleClickOnTheBannerOpensAnEmptyInsertionFrame)
{
    seed({rossi});
    open();
    openPayee(rossiCode); // the record boxes hold a payee before the banner is chosen
    click("cmdselprec");
    doubleClickLine(0);
    // Text is left in the frame before cancelling, so the empty boxes at the second opening prove
    // that it is cleared and not merely new.
    QTest::keyClicks(entry("TEXTCF"), QStringLiteral("abc"));
    QTest::keyClicks(entry("TextCOGNO"), QStringLiteral("neri"));
    EXPECT_EQ(entry("TextCOGNO")->text(), QStringLiteral("NERI")) << "typed in upper case";
    click("CmdInserimento_1");
    EXPECT_FALSE(window->insertFrame()->isVisible()) << "Annulla closes it";

    doubleClickLine(0);
    EXPECT_TRUE(window->insertFrame()->isVisible());
    for (const char *name : {"TEXTCF", "TextCOGNO", "TextNOME"})
        EXPECT_EQ(entry(name)->text(), QString()) << name;
    EXPECT_TRUE(entry("TEXTCF")->hasFocus());
    EXPECT_EQ(box(1)->text(), QString()) << "the record boxes were cleared";
    // Cleared boxes take the empty value of their kind: a zero date here, 0 in boxes 9 and 14.
    // This differs from opening a payee whose field 9 is Null, where box 9 is blank.
    EXPECT_EQ(box(4)->text(), QStringLiteral("00/00/0000"));
    EXPECT_EQ(box(9)->text(), QStringLiteral("0"));
    EXPECT_EQ(box(14)->text(), QStringLiteral("0"));
    EXPECT_EQ(find<CheckBox>(QStringLiteral("Check1_15"))->value(), 0);
    // Typing in the insertion frame and clearing the record boxes both alter text, and neither may
    // count as an edit.
    EXPECT_EQ(SWVARIAZ, 0) << "typing in the frame is no change of a record";

    clickLine(1);
    EXPECT_FALSE(window->insertFrame()->isVisible()) << "a click on the list closes it";
}

TEST_F(FeesWindowTest, DoubleClickOnAPayeeOpensItsRecordUnderItsHeader)
{
    seed({rossi, bianchi});
    open();
    openPayee(rossiCode);
    ASSERT_TRUE(window->recordPage()->isVisible());
    EXPECT_TRUE(window->buttonBar()->isVisible());
    EXPECT_TRUE(window->header()->isVisible());
    EXPECT_FALSE(window->selectionPage()->isVisible());
    // The selected key is kept padded, in the form stored in CFP, and the header shows it after
    // one more blank.
    EXPECT_EQ(window->CFPSELEZ, padded(rossiCode));
    EXPECT_EQ(label("LabCF"), QStringLiteral(" ") + padded(rossiCode));
    EXPECT_EQ(label("LabCOGNODEN"), QStringLiteral(" ROSSI MARIO"));
    // Expected text by box number. The stored 19700521 must come out as 21/05/1970, and the Null
    // fields 11 and 13 as empty text. Field 15 is checked apart because it is a check box.
    const std::map<int, QString> shown = {
        {0, padded(rossiCode)},
        {1, QStringLiteral("ROSSI")},
        {2, QStringLiteral("MARIO")},
        {3, QStringLiteral("M")},
        {4, QStringLiteral("21/05/1970")},
        {5, QStringLiteral("MILANO")},
        {6, QStringLiteral("MI")},
        {8, QStringLiteral("MI")},
        {9, QStringLiteral("09")},
        {10, QStringLiteral("VIA VERDI 1")},
        {11, QString()},
        {13, QString()},
        {14, QStringLiteral("000")},
        {16, QStringLiteral("3")},
    };
    for (const auto &[n, text] : shown)
        EXPECT_EQ(box(n)->text(), text) << n;
    EXPECT_EQ(find<CheckBox>(QStringLiteral("Check1_15"))->value(), 1);
    EXPECT_FALSE(box(0)->isEnabled()) << "the code is changed only from the list";
    EXPECT_TRUE(window->previousButton()->isEnabled());
    EXPECT_TRUE(window->nextButton()->isEnabled());
    EXPECT_EQ(SWVARIAZ, 0);
    EXPECT_EQ(SWNUOVO, 0);

    // The header shows the names as stored, blanks and all.
    click("cmdselprec");
    // Changed after the return to the list, so the new surname in the header shows that the record
    // is read when it is opened. The stored blank plus the separator give two blanks before LUCA,
    // whereas the list trims the surname.
    onDatabase(
        QStringLiteral("UPDATE PERCPARCELLE SET APARC_1 = 'BIANCHI ' WHERE CFP LIKE 'BNC%'"));
    openPayee(bianchiCode);
    EXPECT_EQ(label("LabCOGNODEN"), QStringLiteral(" BIANCHI  LUCA"));
    EXPECT_EQ(box(4)->text(), QStringLiteral("00/00/0000")) << "a Null date shows empty";
    EXPECT_EQ(box(9)->text(), QString());
    EXPECT_EQ(find<CheckBox>(QStringLiteral("Check1_15"))->value(), 0);
}

TEST_F(FeesWindowTest, APayeeGoneSinceTheListWasBuiltOpensNothing)
{
    seed({rossi, bianchi});
    open();
    // The list still shows the line, so the double click asks for a row that no longer exists. The
    // window must stay on the selection page, without a message.
    onDatabase(QStringLiteral("DELETE FROM PERCPARCELLE WHERE CFP LIKE 'RSS%'"));
    openPayee(rossiCode);
    EXPECT_TRUE(window->selectionPage()->isVisible());
    EXPECT_FALSE(window->recordPage()->isVisible());
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

// What each look-up button shows and where.
struct PopUp
{
    int button;
    QString caption;
    // In twips, in this order; the test converts them with the window's own functions before
    // comparing them with the geometry in pixels.
    int height, left, top, width;
    QString firstLine;
    int count; // 0: as many as the table holds
};

TEST_F(FeesWindowTest, EachLookUpButtonOpensItsListAtItsPlace)
{
    seed({rossi});
    open();
    openPayee(rossiCode);
    // Kept in button order, 0 to 4. Buttons 0 and 1 show the same provinces at different places,
    // one for each province box.
    const PopUp cases[] = {
        {0, QStringLiteral(" Tabella province"), 1840, 4950, 2790, 5085,
         QStringLiteral("AG AGRIGENTO"), 0},
        {1, QStringLiteral(" Tabella province"), 1840, 3280, 3430, 5085,
         QStringLiteral("AG AGRIGENTO"), 0},
        {2, QStringLiteral(" Tabella regioni"), 1840, 4950, 3470, 5085,
         QStringLiteral("01 Abruzzo"), 0},
        {3, QStringLiteral(" Tabella stati esteri"), 2840, 2600, 2600, 5085,
         QStringLiteral("AFGHANISTAN                              002"), 0},
        {4, QStringLiteral(" Eventi eccezionali"), 1965, 1900, 4190, 8100,
         QStringLiteral("1 - per i contribuenti vittime di richieste estorsive per i quali"), 19},
    };
    QGroupBox *popUp = window->lookUpFrame();
    QListWidget *popList = window->lookUpList();
    // Indexed by button, hence the province count twice. There is no entry for button 4: its case
    // gives 19 lines, so the fallback below is not read for it.
    const int tableRows[] = {
        DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM TABMIN_PROV")).toInt(),
        DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM TABMIN_PROV")).toInt(),
        DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM TABMIN_SF")).toInt(),
        DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM TABMIN_SG")).toInt(),
    };
    // The pop-up is not closed between passes, so from the second button on this also covers
    // refilling and moving one that is already open.
    for (const PopUp &c : cases) {
        SCOPED_TRACE(c.button);
        click(QStringLiteral("CMDAPRILIST_%1").arg(c.button));
        ASSERT_TRUE(popUp->isVisible());
        EXPECT_EQ(window->INDICELISTA, c.button);
        EXPECT_EQ(label("LabTabmin"), c.caption);
        EXPECT_EQ(popUp->geometry(),
                  QRect(ANAGPARC::twipsToPixelsX(c.left), ANAGPARC::twipsToPixelsY(c.top),
                        ANAGPARC::twipsToPixelsX(c.width), ANAGPARC::twipsToPixelsY(c.height)));
        EXPECT_EQ(find<QLabel>(QStringLiteral("LabTabmin"))->x(), ANAGPARC::twipsToPixelsX(50));
        EXPECT_EQ(popList->x(), ANAGPARC::twipsToPixelsX(50));
        ASSERT_GT(popList->count(), 0);
        EXPECT_EQ(popList->item(0)->text(), c.firstLine);
        // A count in the case wins; 0 falls back to the rows of the table, so the test does not
        // depend on how many provinces or states there are.
        EXPECT_EQ(popList->count(), c.count ? c.count : tableRows[c.button]);
        // The list needs the focus for Enter and Escape to work without another click.
        EXPECT_TRUE(popList->hasFocus());
    }
    EXPECT_EQ(SWVARIAZ, 0) << "opening a list changes nothing";
}

// A choice from a pop-up: the line chosen and what reaches the box.
struct Choice
{
    int button;
    // The row in the list is line - 1.
    int line; // 1-based, as the user counts the lines
    int box;
    QString value;
};

TEST_F(FeesWindowTest, AChoiceFillsTheBoxOfItsButtonAndMarksThePageChanged)
{
    seed({rossi});
    open();
    openPayee(rossiCode);
    QListWidget *popList = window->lookUpList();
    // Returns a 1-based line to match Choice, or -1 when no line starts with the text.
    const auto lineOf = [popList](const QString &text) {
        const QList<QListWidgetItem *> found = popList->findItems(text, Qt::MatchStartsWith);
        return found.isEmpty() ? -1 : popList->row(found.first()) + 1;
    };
    // The list has to be filled with the states before it can be searched; the second click on the
    // same button closes it again.
    click("CMDAPRILIST_3");
    // The blank after the name keeps out longer names that begin with the same letters.
    const int france = lineOf(QStringLiteral("FRANCIA "));
    ASSERT_GT(france, 0);
    // The last three characters of the line are the code, as 002 is in the line of AFGHANISTAN.
    // Taking it from the list avoids fixing the line or code of France in the test.
    const QString franceCode = vb::Right(popList->item(france - 1)->text(), 3);
    click("CMDAPRILIST_3");

    // Each button has its own target: 0 fills box 6, 1 box 8, 2 box 9, 3 box 14 and 4 box 16.
    const Choice cases[] = {
        {4, 9, 16, QStringLiteral("3")}, // a continuation line takes the code above it
        {4, 19, 16, QStringLiteral("4")},
        {4, 1, 16, QStringLiteral("1")},
        {4, 5, 16, QStringLiteral("1")},
        {3, france, 14, franceCode}, // the state's code is at the end of its line
        {2, 5, 9, QStringLiteral("05")},
        {0, 1, 6, QStringLiteral("AG")},
        {1, 2, 8, QStringLiteral("AL")},
    };
    for (const Choice &c : cases) {
        SCOPED_TRACE(c.button * 100 + c.line);
        // Reset on each pass, so every choice has to set the flag itself and cannot pass on what
        // an earlier one left.
        SWVARIAZ = 0;
        click(QStringLiteral("CMDAPRILIST_%1").arg(c.button));
        popList->setCurrentRow(c.line - 1);
        // A line outside the visible part has a rectangle outside the viewport, and the clicks
        // would miss it; scrolling comes before the position is taken.
        popList->scrollToItem(popList->item(c.line - 1));
        const QPoint at = popList->visualItemRect(popList->item(c.line - 1)).center();
        QTest::mouseClick(popList->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(popList->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(box(c.box)->text(), c.value);
        EXPECT_EQ(SWVARIAZ, 1);
        EXPECT_FALSE(window->lookUpFrame()->isVisible());
        EXPECT_TRUE(box(c.box)->hasFocus());
    }

    // Enter chooses as the double click does, for the states too.
    click("CMDAPRILIST_3");
    // The first state, whose line ends in 002. Box 14 still holds the code of France, so the new
    // value can only come from this key.
    popList->setCurrentRow(0);
    QTest::keyClick(popList, Qt::Key_Return);
    EXPECT_EQ(box(14)->text(), QStringLiteral("002"));
    EXPECT_FALSE(window->lookUpFrame()->isVisible());
    click("CMDAPRILIST_4");
    popList->setCurrentRow(12);
    QTest::keyClick(popList, Qt::Key_Enter);
    EXPECT_EQ(box(16)->text(), QStringLiteral("3"));
}

TEST_F(FeesWindowTest, ThePopUpClosesOnItsButtonOnEscapeAndOnLeavingIt)
{
    seed({rossi});
    open();
    openPayee(rossiCode);
    QGroupBox *popUp = window->lookUpFrame();
    click("CMDAPRILIST_1");
    ASSERT_TRUE(popUp->isVisible());
    click("CMDAPRILIST_1");
    EXPECT_FALSE(popUp->isVisible()) << "a second click on its button closes it";

    click("CMDAPRILIST_1");
    // Pressed while the list of button 1 is open: the same pop-up stays, moves to the place of
    // button 0 and is filled again.
    click("CMDAPRILIST_0");
    EXPECT_TRUE(popUp->isVisible()) << "another button refills it";
    EXPECT_EQ(popUp->geometry().topLeft(),
              QPoint(ANAGPARC::twipsToPixelsX(4950), ANAGPARC::twipsToPixelsY(2790)));
    EXPECT_EQ(window->lookUpList()->item(0)->text(), QStringLiteral("AG AGRIGENTO"));

    // Sent to the list, which holds the focus while the pop-up is open. Box 6 belongs to button 0,
    // so it is the one a wrong choice would have changed.
    QTest::keyClick(window->lookUpList(), Qt::Key_Escape);
    EXPECT_FALSE(popUp->isVisible());
    EXPECT_EQ(box(6)->text(), QStringLiteral("MI")) << "Escape chooses nothing";

    click("CMDAPRILIST_2");
    box(10)->setFocus();
    EXPECT_FALSE(popUp->isVisible()) << "a record box taking the focus closes it";
    // Opened again, because the focus change above has just closed it.
    click("CMDAPRILIST_2");
    QTest::mouseClick(window->recordPage(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(popUp->isVisible()) << "a click on the page closes it";
    // The pop-up was opened and closed in several ways, but no line was chosen, so the record must
    // still count as unchanged.
    EXPECT_EQ(SWVARIAZ, 0);
}

} // namespace
} // namespace txtest
