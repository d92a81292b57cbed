/*
 * Drives the sender window as a user would, by clicks, keys and focus changes, and checks both the
 * page and the stored rows. Where a test needs rows, it seeds them before the window opens.
 * Message boxes are answered in advance: the answers are queued, in order, before the click that
 * needs them, and the boxes shown pile up until they are cleared. Two flags shared with the window
 * link the steps: SWVARIAZ tells whether the page has unsaved changes, SWNUOVO whether its code is
 * still to be stored.
 */
#include "sender_fixture.h"

#include "platform/dialogs.h"

#include <QLabel>

using namespace platform;
using registries::ANAGFORN;
using registries::isBlackOnYellow;

namespace txtest {
namespace {

const QString &caption = senderCaption;

// The rows are seeded out of code order, 003, 004, 002, 001, so the expected list proves the
// sorting.
TEST_F(SenderWindowTest, StartsWithoutCoverPageAndListsTheSendersOfEachTypeInCodeOrder)
{
    // Its type 9 is none of the types 1, 2 and 3 that the window stores, so the row sits in the
    // table but has no line in the list.
    SenderRow odd{QStringLiteral("004"), QStringLiteral("9"), {{2, QStringLiteral("NESSUNO")}}};
    seed({caf, odd, legalPerson, naturalPerson});
    open();
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_TRUE(office->dialogs.shown().isEmpty()) << "no cover page is needed";
    EXPECT_EQ(lines(), (QStringList{ANAGFORN::BANNER, QStringLiteral("001 ROSSI MARIO"),
                                    QStringLiteral("002 ALFA SRL"),
                                    QStringLiteral("003 Caf sede di TORINO CORSO FRANCIA 3")}));
    EXPECT_TRUE(window->selectionPage()->isVisible());
    EXPECT_FALSE(window->recordPage()->isVisible());
    EXPECT_FALSE(window->buttonBar()->isVisible());
    EXPECT_FALSE(window->insertFrame()->isVisible());
    // Just the fixed start is compared, so the test does not depend on the release that follows
    // it.
    EXPECT_EQ(window->panel1()->text().left(8), QStringLiteral("Release "));
}

// Nothing is seeded, and the banner still has to be there, since a double click on it is how a new
// sender is begun.
TEST_F(SenderWindowTest, EmptyTableListsOnlyTheBanner)
{
    open();
    EXPECT_EQ(lines(), QStringList{ANAGFORN::BANNER});
}

// Boxes 2 to 11 belong to a natural person, 12 to 20 to a company and 21 to 24 to a CAF, while box
// 25 serves the three types. Opening a sender enables the block of its type and box 25, and puts
// the focus on the first box of that block.
TEST_F(SenderWindowTest, OpeningALegalPersonLoadsItsBlockAlone)
{
    seed({naturalPerson, legalPerson});
    open();
    openSender(QStringLiteral("002"));
    ASSERT_TRUE(window->recordPage()->isVisible());
    EXPECT_TRUE(window->buttonBar()->isVisible());
    EXPECT_FALSE(window->selectionPage()->isVisible());
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("Option1_1"))->isChecked());
    for (int n = 2; n <= 25; ++n)
        EXPECT_EQ(box(n)->isEnabled(), (n >= 12 && n <= 20) || n == 25) << n;
    // Buttons 2 and 3 fill the province boxes 14 and 18, which lie in the company's block, so they
    // are enabled along with it.
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ(find<QPushButton>(QStringLiteral("CMDAPRILIST_%1").arg(b))->isEnabled(),
                  b == 2 || b == 3)
            << b;
    EXPECT_TRUE(box(12)->hasFocus());
    // Filling the boxes from the row must not count as typing, or leaving an untouched page would
    // ask to save it.
    EXPECT_EQ(SWVARIAZ, 0);
    EXPECT_EQ(find<QLabel>(QStringLiteral("label3_0"))->text(), QStringLiteral(" 002 ALFA SRL"));
    EXPECT_EQ(box(12)->text(), QStringLiteral("ALFA SRL"));
    EXPECT_EQ(box(16)->text(), QStringLiteral("00123")) << "a short postcode is zero-filled";
    EXPECT_EQ(box(5)->text(), QStringLiteral("00/00/0000")) << "a Null date shows empty";
    // The postcode of a block that does not apply shows zeros, unlike the text boxes of that
    // block, which stay empty.
    EXPECT_EQ(box(11)->text(), QStringLiteral("00000"));
    EXPECT_EQ(box(2)->text(), QString());
}

// The table keeps the date year first, as in 19800101 for 01/01/1980, and the page turns it round.
TEST_F(SenderWindowTest, OpeningANaturalPersonShowsTheBirthDateDayFirst)
{
    seed({naturalPerson});
    open();
    openSender(QStringLiteral("001"));
    EXPECT_EQ(box(5)->text(), QStringLiteral("21/05/1970"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("label3_0"))->text(), QStringLiteral(" 001 ROSSI MARIO"));
    EXPECT_TRUE(box(2)->hasFocus());
    // Both are enabled although this is the sole sender: the ends of the table are reported when a
    // move is tried, not by disabling the buttons.
    EXPECT_TRUE(window->previousButton()->isEnabled());
    EXPECT_TRUE(window->nextButton()->isEnabled());
}

// The text is compared after the box is left, when a short postcode must have its zeros: 123 gives
// 00123, while 1a2 loses its letter and gives 00012. The sex box takes F or M in either case, and
// a refused key leaves it empty.
TEST_F(SenderWindowTest, BoxMasks)
{
    seed({naturalPerson});
    open();
    openSender(QStringLiteral("001"));
    struct Case
    {
        int box;
        QString typed;
        QString shown; // after the box is left
    };
    const Case cases[] = {
        {4, QStringLiteral("f"), QStringLiteral("F")},
        {4, QStringLiteral("X"), QString()},
        {4, QStringLiteral("mX"), QString()}, // every key empties the box first
        {2, QStringLiteral("bianchi d'amico"), QStringLiteral("BIANCHI D'AMICO")},
        {25, QStringLiteral("rssmra"), QStringLiteral("RSSMRA")},
        {11, QStringLiteral("123"), QStringLiteral("00123")},
        {11, QStringLiteral("1a2"), QStringLiteral("00012")},
        {5, QStringLiteral("01021971"), QStringLiteral("01/02/1971")},
    };
    for (const Case &c : cases) {
        // The flag stays set once a key is typed, so each case clears it first. Even the refused X
        // in box 4, which leaves the box empty, has to set it again.
        SWVARIAZ = 0;
        type(c.box, c.typed);
        // Box 3 is in none of the cases and is enabled for a natural person, so it can take the
        // focus from the box under test.
        box(3)->setFocus();
        EXPECT_EQ(box(c.box)->text(), c.shown) << c.box << " " << c.typed.toStdString();
        EXPECT_EQ(SWVARIAZ, 1) << "a key typed marks the page as changed";
    }
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

// The check runs when the box loses the focus, not at the store: a wrong date marks the box and
// brings the focus back to it.
TEST_F(SenderWindowTest, LeavingAWrongBirthDateIsRefusedAtOnce)
{
    seed({naturalPerson});
    open();
    openSender(QStringLiteral("001"));
    // The first is 31 February; the second has a possible day and month but the year 0000.
    const QString wrong[] = {QStringLiteral("31021970"), QStringLiteral("01010000")};
    for (const QString &date : wrong) {
        // Cleared for each date, so that a size of 1 below means one box for this date.
        office->dialogs.clear();
        office->dialogs.answer(vbOK);
        type(5, date);
        box(6)->setFocus();
        ASSERT_EQ(office->dialogs.shown().size(), 1) << date.toStdString();
        EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Data di nascita errata"));
        EXPECT_EQ(office->dialogs.last().icon, vbInformation);
        EXPECT_EQ(office->dialogs.last().title, caption);
        EXPECT_TRUE(isBlackOnYellow(box(5)));
        EXPECT_TRUE(box(5)->hasFocus());
    }
    office->dialogs.clear();
    type(5, QString()); // Backspace: the empty date
    EXPECT_FALSE(isBlackOnYellow(box(5))) << "typing takes the mark away";
    box(6)->setFocus();
    EXPECT_TRUE(office->dialogs.shown().isEmpty()) << "the empty date passes silently";
}

// One pop-up list serves several buttons. INDICELISTA remembers which button opened it, and this
// decides where the list stands, which box receives the code, and whether a click closes the list
// or fills it again.
TEST_F(SenderWindowTest, ProvincePopUp)
{
    seed({legalPerson});
    open();
    openSender(QStringLiteral("002"));
    QGroupBox *popUp = window->lookUpFrame();
    QListWidget *provinces = window->lookUpList();

    click(QStringLiteral("CMDAPRILIST_3"));
    ASSERT_TRUE(popUp->isVisible());
    EXPECT_EQ(find<QLabel>(QStringLiteral("LabTabmin"))->text(),
              QStringLiteral(" Tabella province"));
    ASSERT_GT(provinces->count(), 0) << "the template has no provinces";
    EXPECT_EQ(provinces->item(0)->text(), QStringLiteral("AG AGRIGENTO"));
    EXPECT_TRUE(provinces->hasFocus());
    // The place and size are given in twips and converted to pixels by the window's own functions,
    // so the test holds at other screen resolutions.
    EXPECT_EQ(popUp->geometry(),
              QRect(ANAGFORN::twipsToPixelsX(1800), ANAGFORN::twipsToPixelsY(2640),
                    ANAGFORN::twipsToPixelsX(3705), ANAGFORN::twipsToPixelsY(2385)));

    click(QStringLiteral("CMDAPRILIST_3"));
    EXPECT_FALSE(popUp->isVisible()) << "a second click on its button closes it";

    click(QStringLiteral("CMDAPRILIST_3"));
    QTest::keyClick(provinces, Qt::Key_Escape);
    EXPECT_FALSE(popUp->isVisible()) << "Escape closes it";
    // Opening and closing the list without a choice leaves the page unchanged.
    EXPECT_EQ(SWVARIAZ, 0);

    click(QStringLiteral("CMDAPRILIST_3"));
    // The list is still open for button 3 here, so this click has to move it to button 2 instead
    // of closing it.
    click(QStringLiteral("CMDAPRILIST_2"));
    EXPECT_TRUE(popUp->isVisible()) << "another button refills it";
    EXPECT_EQ(window->INDICELISTA, 2);
    EXPECT_EQ(popUp->geometry().top(), ANAGFORN::twipsToPixelsY(4770));

    // The same button as at the start, but the list now belongs to button 2, so the click refills
    // it and does not close it.
    click(QStringLiteral("CMDAPRILIST_3"));
    const QList<QListWidgetItem *> milano =
        provinces->findItems(QStringLiteral("MI MILANO"), Qt::MatchExactly);
    ASSERT_EQ(milano.size(), 1);
    provinces->setCurrentItem(milano.first());
    QTest::keyClick(provinces, Qt::Key_Return);
    // Just the code before the description is copied, and to the box of the button last clicked:
    // 18 becomes MI while 14 keeps RM.
    EXPECT_EQ(box(18)->text(), QStringLiteral("MI"));
    EXPECT_EQ(box(14)->text(), QStringLiteral("RM"));
    EXPECT_EQ(SWVARIAZ, 1);
    EXPECT_FALSE(popUp->isVisible());

    // A continuation line of a long description stands for the code above it.
    click(QStringLiteral("CMDAPRILIST_2"));
    const int row =
        provinces->row(provinces->findItems(QStringLiteral("TO TORINO"), Qt::MatchExactly).first());
    // The line starts with blanks where a code would stand, so the choice has to look upwards, to
    // TO TORINO.
    provinces->insertItem(row + 1, QStringLiteral("   (CITTA' METROPOLITANA)"));
    provinces->setCurrentRow(row + 1);
    // The click below is aimed at a point of the viewport, so the row must be in view before its
    // rectangle is taken.
    provinces->scrollToItem(provinces->item(row + 1));
    const QPoint at = provinces->visualItemRect(provinces->item(row + 1)).center();
    QTest::mouseClick(provinces->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(provinces->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(box(14)->text(), QStringLiteral("TO"));

    click(QStringLiteral("CMDAPRILIST_2"));
    box(15)->setFocus();
    EXPECT_FALSE(popUp->isVisible()) << "a record box taking the focus closes it";
    click(QStringLiteral("CMDAPRILIST_2"));
    QTest::mouseClick(window->recordPage(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(popUp->isVisible()) << "a click on the page closes it";
}

// A move goes to the neighbour in code order, not in the order of seeding. At either end the
// window shows a message and stays on the sender, which it loads again from the table.
TEST_F(SenderWindowTest, MovesWalkTheTableAndStopAtItsEnds)
{
    seed({caf, naturalPerson, legalPerson});
    open();
    openSender(QStringLiteral("002"));
    click(QStringLiteral("CMDFORNSUCC"));
    EXPECT_EQ(window->CODFORNCORRENTE, QStringLiteral("003"));
    EXPECT_EQ(box(21)->text(), QStringLiteral("TORINO"));
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("Option1_2"))->isChecked());

    type(23, QStringLiteral("X"), false); // changed and left unstored: asked, answered No
    // The answers are used in this order: No to the question about saving, then OK to the message
    // about the last sender.
    office->dialogs.answer(vbNo);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("CMDFORNSUCC"));
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Ultima Anagrafica"));
    EXPECT_EQ(office->dialogs.last().icon, vbInformation);
    EXPECT_EQ(window->CODFORNCORRENTE, QStringLiteral("003"));
    EXPECT_EQ(box(23)->text(), QStringLiteral("CORSO FRANCIA 3")) << "reloaded from the table";

    // Two moves back, from 003 to 001, without a question: the reload has cleared the change that
    // was refused.
    click(QStringLiteral("CMDFORNPREC"));
    click(QStringLiteral("CMDFORNPREC"));
    EXPECT_EQ(window->CODFORNCORRENTE, QStringLiteral("001"));
    EXPECT_EQ(box(2)->text(), QStringLiteral("ROSSI"));
    office->dialogs.answer(vbOK);
    click(QStringLiteral("CMDFORNPREC"));
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Prima Anagrafica"));
    EXPECT_EQ(window->CODFORNCORRENTE, QStringLiteral("001"));
    EXPECT_EQ(box(3)->text(), QStringLiteral("MARIO"));
    click(QStringLiteral("CMDFORNSUCC"));
    EXPECT_EQ(window->CODFORNCORRENTE, QStringLiteral("002")) << "a walk goes on after an end";
    // The question about saving and the two messages for the ends; the other moves showed nothing.
    EXPECT_EQ(office->dialogs.shown().size(), 3);
}

// A code is refused while the frame is still open, before a record page exists. 000 counts as no
// code, and 1 is filled to 001, which is how it meets the stored sender.
TEST_F(SenderWindowTest, InsertFrameRefusesAnEmptyOrExistingCode)
{
    seed({naturalPerson});
    open();
    struct Case
    {
        QString typed;
        QString message;
        int icon;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("Inserire Codice fornitore"), vbInformation},
        {QStringLiteral("000"), QStringLiteral("Inserire Codice fornitore"), vbInformation},
        {QStringLiteral("1"), QStringLiteral("Attenzione !!! Anagrafica fornitore gia' presente."),
         vbCritical},
    };
    EntryBox *code = find<EntryBox>(QStringLiteral("TEXTFORN"));
    for (const Case &c : cases) {
        office->dialogs.clear();
        office->dialogs.answer(vbOK);
        insertCode(c.typed);
        ASSERT_EQ(office->dialogs.shown().size(), 1) << c.typed.toStdString();
        EXPECT_EQ(office->dialogs.last().text, c.message);
        EXPECT_EQ(office->dialogs.last().icon, c.icon);
        EXPECT_TRUE(isBlackOnYellow(code));
        EXPECT_TRUE(code->hasFocus());
        EXPECT_TRUE(window->insertFrame()->isVisible());
        EXPECT_FALSE(window->recordPage()->isVisible());
    }
    click(QStringLiteral("CmdInserimento_1"));
    EXPECT_FALSE(window->insertFrame()->isVisible()) << "Annulla closes the frame";
    // The seeded row alone: neither the refusals nor the cancelled frame have written anything.
    EXPECT_EQ(storedCount(), 1);
}

// A sender is opened first on purpose, so that the page holds data which the insertion has to
// clear.
TEST_F(SenderWindowTest, BannerOpensAClearedInsertion)
{
    seed({legalPerson});
    open();
    openSender(QStringLiteral("002"));
    click(QStringLiteral("cmdselprec"));
    doubleClickLine(0);
    EntryBox *code = find<EntryBox>(QStringLiteral("TEXTFORN"));
    EXPECT_TRUE(window->insertFrame()->isVisible());
    EXPECT_EQ(code->text(), QString());
    EXPECT_TRUE(code->hasFocus());
    QTest::keyClicks(code, QStringLiteral("12"));
    EXPECT_EQ(SWVARIAZ, 0) << "the code box is not the record page";
    // Moving the focus is enough to fill the code. The button itself, Annulla, is not clicked, so
    // the frame stays open.
    find<QPushButton>(QStringLiteral("CmdInserimento_1"))->setFocus();
    EXPECT_EQ(code->text(), QStringLiteral("012")) << "the code is zero-filled when left";
    click(QStringLiteral("CmdInserimento_0"));
    ASSERT_TRUE(window->recordPage()->isVisible());
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("Option1_0"))->isChecked());
    EXPECT_EQ(box(12)->text(), QString()) << "the last sender's data are gone";
    EXPECT_EQ(box(5)->text(), QStringLiteral("00/00/0000"));
    // These four are the postcode boxes, whose empty form is five zeros.
    for (int n : {11, 16, 20, 24})
        EXPECT_EQ(box(n)->text(), QStringLiteral("00000"));
    // A new sender starts as a natural person, so boxes 2 to 11 are the enabled ones.
    for (int n = 2; n <= 24; ++n)
        EXPECT_EQ(box(n)->isEnabled(), n <= 11) << n;
    EXPECT_TRUE(box(25)->hasFocus());
    // The new code has no row yet from which to look for a neighbour; the buttons come back once
    // it is stored.
    EXPECT_FALSE(window->previousButton()->isEnabled());
    EXPECT_FALSE(window->nextButton()->isEnabled());
    EXPECT_EQ(SWNUOVO, 1);
    EXPECT_EQ(window->CODFORNCORRENTE, QStringLiteral("012"));

    // Left untouched, the new code creates nothing and asks nothing.
    click(QStringLiteral("cmdselprec"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    EXPECT_EQ(storedCount(), 1);
    // The banner and sender 002.
    EXPECT_EQ(lines().size(), 2);
}

// Each type created, stored, reopened and deleted, through the window.
struct Lifecycle
{
    // The number of the radio button; the type stored in FORN_1 is one more, so option 0 is stored
    // as 1.
    int option;
    // Box number and text as typed. The map is walked in rising box order, so box 25 is filled
    // last although the cases list it first.
    std::map<int, QString> typed;
    // The columns to check after the store. Beside the typed ones they include some from the other
    // blocks, which must hold their empty form: no text, 00000 for a postcode, 00000000 for a
    // date.
    std::map<QString, QString> row;
    // The line of the list, and also the start of the question asked before deleting.
    QString line;
};

TEST_F(SenderWindowTest, SendersOfEachTypeAreCreatedStoredReopenedAndDeleted)
{
    const Lifecycle cases[] = {
        {0,
         {{25, QStringLiteral("bnclcu80a01h501q")},
          {2, QStringLiteral("Bianchi")},
          {3, QStringLiteral("Luca")},
          {4, QStringLiteral("m")},
          {5, QStringLiteral("01011980")},
          {6, QStringLiteral("Roma")},
          {7, QStringLiteral("rm")},
          {8, QStringLiteral("Roma")},
          {9, QStringLiteral("RM")},
          {10, QStringLiteral("Via Po 5")},
          {11, QStringLiteral("184")}},
         {{QStringLiteral("FORN_1"), QStringLiteral("1")},
          {QStringLiteral("FORN_2"), QStringLiteral("BIANCHI")},
          {QStringLiteral("FORN_4"), QStringLiteral("M")},
          {QStringLiteral("FORN_5"), QStringLiteral("19800101")},
          {QStringLiteral("FORN_7"), QStringLiteral("RM")},
          {QStringLiteral("FORN_11"), QStringLiteral("00184")},
          {QStringLiteral("FORN_12"), QString()},
          {QStringLiteral("FORN_16"), QStringLiteral("00000")},
          {QStringLiteral("FORN_24"), QStringLiteral("00000")},
          {QStringLiteral("FORN_25"), QStringLiteral("BNCLCU80A01H501Q")}},
         QStringLiteral("045 BIANCHI LUCA")},
        {1,
         {{25, QStringLiteral("01234567897")},
          {12, QStringLiteral("Beta spa")},
          {13, QStringLiteral("Milano")},
          {14, QStringLiteral("MI")},
          {15, QStringLiteral("Via Dante 1")},
          {16, QStringLiteral("20121")},
          {17, QStringLiteral("Milano")},
          {18, QStringLiteral("MI")},
          {19, QStringLiteral("Via Dante 1")},
          {20, QStringLiteral("20121")}},
         {{QStringLiteral("FORN_1"), QStringLiteral("2")},
          {QStringLiteral("FORN_12"), QStringLiteral("BETA SPA")},
          {QStringLiteral("FORN_20"), QStringLiteral("20121")},
          {QStringLiteral("FORN_2"), QString()},
          {QStringLiteral("FORN_5"), QStringLiteral("00000000")},
          {QStringLiteral("FORN_11"), QStringLiteral("00000")},
          {QStringLiteral("FORN_21"), QString()},
          {QStringLiteral("FORN_25"), QStringLiteral("01234567897")}},
         QStringLiteral("045 BETA SPA")},
        {2,
         {{25, QStringLiteral("12345678903")},
          {21, QStringLiteral("Torino")},
          {22, QStringLiteral("TO")},
          {23, QStringLiteral("Corso Francia 3")},
          {24, QStringLiteral("10138")}},
         {{QStringLiteral("FORN_1"), QStringLiteral("3")},
          {QStringLiteral("FORN_21"), QStringLiteral("TORINO")},
          {QStringLiteral("FORN_24"), QStringLiteral("10138")},
          {QStringLiteral("FORN_5"), QStringLiteral("00000000")},
          {QStringLiteral("FORN_16"), QStringLiteral("00000")},
          {QStringLiteral("FORN_12"), QString()}},
         QStringLiteral("045 Caf sede di TORINO CORSO FRANCIA 3")},
    };
    open();
    // The cases share one window and the code 045: each one ends by deleting its sender, which
    // frees the code for the next.
    for (const Lifecycle &c : cases) {
        SCOPED_TRACE(c.option);
        office->dialogs.clear();
        insertCode(QStringLiteral("45"));
        ASSERT_TRUE(window->recordPage()->isVisible());
        // The type is chosen before typing, since the boxes of the other blocks are disabled.
        QTest::mouseClick(find<QRadioButton>(QStringLiteral("Option1_%1").arg(c.option)),
                          Qt::LeftButton);
        for (const auto &[n, text] : c.typed)
            type(n, text);
        click(QStringLiteral("cmdmemorizza"));
        EXPECT_TRUE(office->dialogs.shown().isEmpty());
        std::map<QString, QString> row = stored(QStringLiteral("045"));
        ASSERT_FALSE(row.empty());
        for (const auto &[field, value] : c.row)
            EXPECT_EQ(row[field], value) << field.toStdString();
        // From here on the code counts as stored, so a later store updates its row and the moves
        // are open again.
        EXPECT_EQ(SWNUOVO, 0);
        EXPECT_EQ(SWVARIAZ, 0);
        EXPECT_TRUE(window->previousButton()->isEnabled());
        EXPECT_TRUE(window->nextButton()->isEnabled());
        EXPECT_TRUE(window->recordPage()->isVisible()) << "storing stays on the page";

        click(QStringLiteral("cmdselprec"));
        EXPECT_TRUE(office->dialogs.shown().isEmpty()) << "nothing left to save";
        EXPECT_EQ(lines(), (QStringList{ANAGFORN::BANNER, c.line}));

        openSender(QStringLiteral("045"));
        // The page is compared with what was typed, after the changes the window makes: the date
        // gains slashes, 184 becomes 00184 and the rest is in upper case.
        for (const auto &[n, text] : c.typed) {
            if (n == 5)
                EXPECT_EQ(box(n)->text().remove(QLatin1Char('/')), text);
            else if (n == 11)
                EXPECT_EQ(box(n)->text(), QStringLiteral("00184"));
            else
                EXPECT_EQ(box(n)->text(), text.toUpper()) << n;
        }
        click(QStringLiteral("cmdselprec"));

        clickLine(1);
        // Deletion asks twice and then reports, so it takes two answers of Yes and an OK.
        office->dialogs.answer(vbYes);
        office->dialogs.answer(vbYes);
        office->dialogs.answer(vbOK);
        click(QStringLiteral("Cmdcancella"));
        ASSERT_EQ(office->dialogs.shown().size(), 3);
        const Box &first = office->dialogs.shown()[0];
        EXPECT_EQ(first.text, c.line + QStringLiteral("\r\rVuoi cancellare il fornitore "
                                                      "selezionato ?\r\r"));
        EXPECT_EQ(first.icon, vbCritical);
        EXPECT_EQ(first.buttons, vbYesNo);
        EXPECT_EQ(office->dialogs.shown()[1].text,
                  QStringLiteral("Il fornitore selezionato sara' definitivamente cancellato\r\r"
                                 "Proseguo ???"));
        EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Cancellazione effettuata"));
        EXPECT_TRUE(stored(QStringLiteral("045")).empty());
        EXPECT_EQ(lines(), QStringList{ANAGFORN::BANNER});
        // The list was built again without a selected line, so the button is answered with a
        // message and no question.
        office->dialogs.answer(vbOK);
        click(QStringLiteral("Cmdcancella"));
        EXPECT_EQ(office->dialogs.last().text,
                  QStringLiteral("Nessun sostituto selezionato per la cancellazione"));
    }
}

TEST_F(SenderWindowTest, DeletionAnsweredNoKeepsTheRow)
{
    seed({naturalPerson, legalPerson});
    open();
    // The first list refuses at the first question, the second at the second. Either way no
    // further box may appear and the row has to stay.
    for (const QList<int> &answers : {QList<int>{vbNo}, QList<int>{vbYes, vbNo}}) {
        office->dialogs.clear();
        clickLine(lineStarting(QStringLiteral("002")));
        for (int a : answers)
            office->dialogs.answer(a);
        click(QStringLiteral("Cmdcancella"));
        EXPECT_EQ(office->dialogs.shown().size(), answers.size());
        EXPECT_EQ(storedCount(), 2);
        EXPECT_EQ(lines().size(), 3);
    }
    clickLine(0);
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("Cmdcancella"))->isEnabled())
        << "the banner is not a sender";
    clickLine(1);
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("Cmdcancella"))->isEnabled());
}

// The type decides which block is enabled, checked and stored. The boxes of the other blocks keep
// their text on the page until a store, which empties them both in the row and on the page.
TEST_F(SenderWindowTest, SwitchingTypeKeepsThePageAndStoringEmptiesTheOtherBlocks)
{
    seed({legalPerson, naturalPerson});
    open();
    openSender(QStringLiteral("002"));
    QTest::mouseClick(find<QRadioButton>(QStringLiteral("Option1_0")), Qt::LeftButton);
    EXPECT_EQ(box(12)->text(), QStringLiteral("ALFA SRL"));
    EXPECT_FALSE(box(12)->isEnabled());
    EXPECT_TRUE(box(2)->hasFocus());
    EXPECT_EQ(SWVARIAZ, 0) << "a switch alone is no change";
    click(QStringLiteral("cmdselprec"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    // The row still has its old type, because leaving the page after a mere switch stores nothing.
    EXPECT_EQ(stored(QStringLiteral("002"))[QStringLiteral("FORN_1")], QStringLiteral("2"));

    // A natural person turned CAF: the natural person's boxes, a wrong province among them, are
    // neither checked nor kept.
    openSender(QStringLiteral("001"));
    // XX is no province, and checking it would refuse the store; the switch to CAF takes box 9 out
    // of the check.
    type(9, QStringLiteral("XX"));
    QTest::mouseClick(find<QRadioButton>(QStringLiteral("Option1_2")), Qt::LeftButton);
    type(21, QStringLiteral("Asti"));
    type(22, QStringLiteral("AT"));
    type(23, QStringLiteral("Via Roma 9"));
    type(24, QStringLiteral("14100"));
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    // Block 2 to 11 falls back to its empty forms, 21 to 24 take the typed text, and FORN_25 keeps
    // its value because it belongs to each type.
    const std::map<QString, QString> expected = {
        {QStringLiteral("FORN_1"), QStringLiteral("3")},
        {QStringLiteral("FORN_2"), QString()},
        {QStringLiteral("FORN_3"), QString()},
        {QStringLiteral("FORN_4"), QString()},
        {QStringLiteral("FORN_5"), QStringLiteral("00000000")},
        {QStringLiteral("FORN_9"), QString()},
        {QStringLiteral("FORN_10"), QString()},
        {QStringLiteral("FORN_11"), QStringLiteral("00000")},
        {QStringLiteral("FORN_12"), QString()},
        {QStringLiteral("FORN_16"), QStringLiteral("00000")},
        {QStringLiteral("FORN_20"), QStringLiteral("00000")},
        {QStringLiteral("FORN_21"), QStringLiteral("ASTI")},
        {QStringLiteral("FORN_22"), QStringLiteral("AT")},
        {QStringLiteral("FORN_24"), QStringLiteral("14100")},
        {QStringLiteral("FORN_25"), QStringLiteral("RSSMRA70E21F205F")},
    };
    std::map<QString, QString> row = stored(QStringLiteral("001"));
    for (const auto &[field, value] : expected)
        EXPECT_EQ(row[field], value) << field.toStdString();
    EXPECT_EQ(box(2)->text(), QString()) << "the page shows what was stored";
    EXPECT_EQ(find<QLabel>(QStringLiteral("label3_0"))->text(),
              QStringLiteral(" 001 Caf sede di ASTI"));
    EXPECT_TRUE(box(21)->hasFocus());
}

} // namespace
} // namespace txtest
