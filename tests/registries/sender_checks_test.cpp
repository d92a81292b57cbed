/*
 * Drives the sender window with real clicks and keys, then compares the boxes it showed, the flags
 * SWESITO and SWVARIAZ, and the row in the database. Answers are queued in office->dialogs before
 * the click that raises the boxes, since the tests look at the outcome as soon as that click
 * returns. The table-driven tests on one window bring it back to the list after a case, because
 * the next case opens its sender from there. Ways out that end the program go through
 * SenderExitTest, which leaves in a child process and then reads the database from the parent.
 */
#include "sender_fixture.h"
#include "tests/support/box_menu.h"

#include "platform/dialogs.h"
#include "tests/support/child_process.h"

#include <QThreadPool>

using namespace platform;
using registries::ANAGFORN;
using registries::isBlackOnYellow;

namespace txtest {
namespace {

// One refusal of the checks: the sender opened, what is typed over it (in order; a type switch
// is written as option -1, -2, -3), the answers to questions on the way, the message and the box
// that fails.
struct Refusal
{
    const char *name;
    QString code;
    // Keyed by box number, so 25 means Text1_25. The sign of the first entry also decides the
    // SWVARIAZ the test expects: a case that starts with a type switch expects 0.
    QList<std::pair<int, QString>> typed;
    // Holds only the answers to questions passed on the way. The OK for a closing refusal message
    // is added by the test itself.
    QList<int> answers;
    QString message;
    // Number of the box that must carry the mark and the focus. It also selects how the mark is
    // typed away again.
    int failing;
};

// Runs the cases in one window. A case opens its sender, spoils some boxes, tries to store, checks
// the message, mark and focus, then leaves without saving so that the seeded rows still hold for
// the next one.
TEST_F(SenderWindowTest, ChecksRefuseWithTheirMessageAndMarkTheBox)
{
    // Several cases pin the order of the checks. With 25 and 2 both empty the message is about 25,
    // and with 10 and 6 empty it is about 6, although 10 was emptied first. The two length cases
    // pin how the kind of code is told: 16 digits are reported as a partita IVA of wrong length,
    // 15 mixed characters as a codice fiscale of wrong length.
    const Refusal cases[] = {
        {"empty fiscal code, tested before the block",
         QStringLiteral("001"),
         {{25, QString()}, {2, QString()}},
         {},
         QStringLiteral("Inserire codice fiscale"),
         25},
        {"first name missing",
         QStringLiteral("001"),
         {{3, QString()}},
         {},
         QStringLiteral("Nome - Dato obbligatorio"),
         3},
        {"sex missing",
         QStringLiteral("001"),
         {{4, QString()}},
         {},
         QStringLiteral("Sesso    M/F - Dato obbligatorio"),
         4},
        {"empty birth date",
         QStringLiteral("001"),
         {{5, QString()}},
         {},
         QStringLiteral("Data di nascita - Dato obbligatorio"),
         5},
        {"empty postcode",
         QStringLiteral("001"),
         {{11, QString()}},
         {},
         QStringLiteral("Cap - Dato obbligatorio"),
         11},
        {"first box of the block wins",
         QStringLiteral("001"),
         {{10, QString()}, {6, QString()}},
         {},
         QStringLiteral("Comune (o Stato estero) di nascita - Dato obbligatorio"),
         6},
        {"legal person without fiscal domicile",
         QStringLiteral("002"),
         {{17, QString()}},
         {},
         QStringLiteral("Comune domicilio fiscale - Dato obbligatorio"),
         17},
        {"natural person turned legal person",
         QStringLiteral("001"),
         {{-2, QString()}},
         {},
         QStringLiteral("Denominazione - Dato obbligatorio"),
         12},
        {"CAF without address",
         QStringLiteral("003"),
         {{23, QString()}},
         {},
         QStringLiteral("Indirizzo - Dato obbligatorio"),
         23},
        {"16 digits",
         QStringLiteral("001"),
         {{25, QStringLiteral("1234567890123456")}},
         {},
         QStringLiteral("Lunghezza partita IVA errata"),
         25},
        {"15 characters",
         QStringLiteral("001"),
         {{25, QStringLiteral("RSSMRA70E21F205")}},
         {},
         QStringLiteral("Lunghezza codice fiscale errata"),
         25},
        {"wrong partita IVA not kept",
         QStringLiteral("002"),
         {{25, QStringLiteral("01234567890")}},
         {vbNo},
         QStringLiteral("Partita IVA formalmente errata\r\rVuoi proseguire ugualmente ?"),
         25},
        {"wrong codice fiscale not kept",
         QStringLiteral("001"),
         {{25, QStringLiteral("RSSMRA70E21F205A")}},
         {vbNo},
         QStringLiteral("Codice fiscale formalmente errato\r\rVuoi proseguire ugualmente"),
         25},
        {"unknown province of residence",
         QStringLiteral("001"),
         {{9, QStringLiteral("XX")}},
         {},
         QStringLiteral("Provincia non valida"),
         9},
        {"unknown province after a kept wrong code",
         QStringLiteral("002"),
         {{25, QStringLiteral("01234567890")}, {18, QStringLiteral("ZZ")}},
         {vbYes},
         QStringLiteral("Provincia non valida"),
         18},
    };
    seed({naturalPerson, legalPerson, caf});
    // Taken before the window opens and compared after each refusal, so a store that wrote even
    // one field of any of the three senders shows up.
    const std::map<QString, QString> before[] = {stored(QStringLiteral("001")),
                                                 stored(QStringLiteral("002")),
                                                 stored(QStringLiteral("003"))};
    open();
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.name);
        office->dialogs.clear();
        openSender(c.code);
        for (const auto &[n, text] : c.typed) {
            // The options count from 0, so -2 becomes Option1_1, the legal person. Negative
            // numbers keep a switch apart from a box, whose number is positive.
            if (n < 0)
                QTest::mouseClick(find<QRadioButton>(QStringLiteral("Option1_%1").arg(-n - 1)),
                                  Qt::LeftButton);
            else
                type(n, text);
        }
        // The answers must be queued in the order the boxes appear. For the kept wrong code with
        // province ZZ that is Yes to the question, then OK to the refusal.
        for (int a : c.answers)
            office->dialogs.answer(a);
        // When No to the question is itself the refusal, no message follows it, and an extra OK
        // would stay in the queue and fail the pending check. The word is common to both
        // questions, whose endings differ.
        const bool endsOnQuestion = c.message.contains(QStringLiteral("proseguire"));
        if (!endsOnQuestion)
            office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdmemorizza"));
        // An answer left over means that an expected box never came up.
        EXPECT_EQ(office->dialogs.pending(), 0);
        ASSERT_FALSE(office->dialogs.shown().isEmpty());
        const Box &shown = office->dialogs.last();
        EXPECT_EQ(shown.text, c.message);
        EXPECT_EQ(shown.title, window->caption());
        // SWESITO is 1 after a refused store and 0 after one that went through, as the test of the
        // kept codes shows.
        EXPECT_EQ(SWESITO, 1);
        EXPECT_EQ(SWVARIAZ, c.typed.first().first < 0 ? 0 : 1)
            << "a refused store keeps the changes; a type switch alone is none";
        // A wrong code kept on Yes stays marked while the checks go on.
        const bool keptCode = c.answers.contains(vbYes);
        // Looks at all the text boxes of the record, not just the failing one, so a mark left
        // behind by an earlier case or put on a second box is caught. Number 1 is missing because
        // the sender type is a set of radio buttons.
        for (int n = 2; n <= 25; ++n)
            EXPECT_EQ(isBlackOnYellow(box(n)), n == c.failing || (keptCode && n == 25)) << n;
        // Being marked is not enough: the user must be able to correct the value without clicking
        // first.
        EXPECT_TRUE(box(c.failing)->hasFocus());

        // Typing in the refused box takes the mark away; nothing was written.
        EntryBox *failing = box(c.failing);
        // The key has to change the text of the box. An empty box has nothing for Backspace to
        // remove, so it gets a letter, and the sex box gets F, a value it can hold.
        if (c.failing == 4 || failing->text().isEmpty()) {
            QTest::keyClicks(failing, QStringLiteral("F"));
        } else if (c.failing == 5) {
            // An emptied date box shows its empty date rather than no text, so a digit goes in
            // first and Backspace then takes it out again.
            QTest::keyClicks(failing, QStringLiteral("1"));
            QTest::keyClick(failing, Qt::Key_Backspace);
        } else {
            // The remaining boxes still hold the wrong value, and dropping its last character is a
            // change: XX becomes X.
            QTest::keyClick(failing, Qt::Key_Backspace);
        }
        EXPECT_FALSE(isBlackOnYellow(box(c.failing)));
        EXPECT_EQ(stored(QStringLiteral("001")), before[0]);
        EXPECT_EQ(stored(QStringLiteral("002")), before[1]);
        EXPECT_EQ(stored(QStringLiteral("003")), before[2]);
        // Forced so that the way back asks in every case and uses up the No queued next. No drops
        // the changes, which leaves the seeded row for a later case on the same sender.
        SWVARIAZ = 1;
        office->dialogs.answer(vbNo);
        click(QStringLiteral("cmdselprec"));
        // Fatal on purpose: if the list is not showing, the next openSender would have nothing to
        // click.
        ASSERT_TRUE(window->selectionPage()->isVisible());
    }
}

// Each code differs from the valid one of its seeded row in the last character only: 01234567890
// against 01234567897, and a final A against F. Length and the other boxes therefore pass, and the
// question about the code is the single box shown.
TEST_F(SenderWindowTest, FormallyWrongCodesAreKeptOnYes)
{
    struct Case
    {
        QString code;
        QString fiscal;
        QString question;
        // The two questions do not share an icon, so it is part of the case.
        int icon;
    };
    const Case cases[] = {
        {QStringLiteral("002"), QStringLiteral("01234567890"),
         QStringLiteral("Partita IVA formalmente errata\r\rVuoi proseguire ugualmente ?"),
         vbQuestion},
        {QStringLiteral("001"), QStringLiteral("RSSMRA70E21F205A"),
         QStringLiteral("Codice fiscale formalmente errato\r\rVuoi proseguire ugualmente"),
         vbInformation},
    };
    seed({naturalPerson, legalPerson});
    open();
    for (const Case &c : cases) {
        office->dialogs.clear();
        openSender(c.code);
        type(25, c.fiscal);
        office->dialogs.answer(vbYes);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(office->dialogs.last().text, c.question);
        EXPECT_EQ(office->dialogs.last().icon, c.icon);
        EXPECT_EQ(office->dialogs.last().buttons, vbYesNo);
        EXPECT_EQ(SWESITO, 0);
        // Yes must store the code exactly as typed, wrong last character included.
        EXPECT_EQ(stored(c.code)[QStringLiteral("FORN_25")], c.fiscal);
        click(QStringLiteral("cmdselprec"));
    }
}

// The save question on the ways off the record page that stay in the program.
struct Leaving
{
    // Object name of the button, used both to click it and to tell the way to the list from the
    // ways to another sender.
    const char *button;
    int answer;
    // False only for Cancel, which must leave page, text and flag as they were.
    bool leaves;
    // Whether the typed name reaches the database. No leaves the page without storing, so this is
    // not the same as leaves.
    bool stores;
};

// Crosses three buttons with three answers. Sender 002 lies between 001 and 003, so both the next
// and the previous button have a sender to go to.
TEST_F(SenderWindowTest, SaveQuestionOnTheWaysBackToTheListAndToOtherSenders)
{
    const Leaving cases[] = {
        {"cmdselprec", vbCancel, false, false},  {"cmdselprec", vbNo, true, false},
        {"cmdselprec", vbYes, true, true},       {"CMDFORNSUCC", vbCancel, false, false},
        {"CMDFORNSUCC", vbNo, true, false},      {"CMDFORNSUCC", vbYes, true, true},
        {"CMDFORNPREC", vbCancel, false, false}, {"CMDFORNPREC", vbNo, true, false},
        {"CMDFORNPREC", vbYes, true, true},
    };
    seed({naturalPerson, legalPerson, caf});
    open();
    for (const Leaving &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.answer));
        office->dialogs.clear();
        openSender(QStringLiteral("002"));
        type(12, QStringLiteral("GAMMA SNC"));
        office->dialogs.answer(c.answer);
        click(QString::fromLatin1(c.button));
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        const Box &question = office->dialogs.last();
        EXPECT_EQ(question.text,
                  QStringLiteral("Sono state effettuate delle variazioni\rSalvare ?"));
        EXPECT_EQ(question.icon, vbQuestion);
        EXPECT_EQ(question.buttons, vbYesNoCancel);
        EXPECT_EQ(question.title, window->caption());
        // The answer also stays in the global RISPOSTA.
        EXPECT_EQ(RISPOSTA, c.answer);
        EXPECT_EQ(stored(QStringLiteral("002"))[QStringLiteral("FORN_12")],
                  c.stores ? QStringLiteral("GAMMA SNC") : QStringLiteral("ALFA SRL"));
        if (!c.leaves) {
            EXPECT_EQ(window->CODFORNCORRENTE, QStringLiteral("002"));
            EXPECT_EQ(box(12)->text(), QStringLiteral("GAMMA SNC")) << "the changes stay";
            EXPECT_EQ(SWVARIAZ, 1);
        } else {
            // Once the page has been left the flag must be down, whether the changes were stored
            // or dropped, or the next way out would ask about them again.
            EXPECT_EQ(SWVARIAZ, 0);
            if (QByteArray(c.button) == "cmdselprec")
                EXPECT_TRUE(window->selectionPage()->isVisible());
            else
                EXPECT_NE(window->CODFORNCORRENTE, QStringLiteral("002"));
        }
        // The next case starts from the list. After Cancel the flag is still up, so this way back
        // asks and needs a No; after a move to another sender it is down, and an answer queued
        // then would never be used.
        if (window->recordPage()->isVisible()) {
            if (SWVARIAZ == 1)
                office->dialogs.answer(vbNo);
            click(QStringLiteral("cmdselprec"));
        }
        // Put the name back for the next case.
        openSender(QStringLiteral("002"));
        // Needed after a Yes, which stored GAMMA SNC; without it a later No or Cancel would find
        // that name instead of ALFA SRL. It is done after the other answers too, where it changes
        // nothing in the row.
        type(12, QStringLiteral("ALFA SRL"));
        click(QStringLiteral("cmdmemorizza"));
        click(QStringLiteral("cmdselprec"));
    }
}

// Yes starts a store, and emptying box 13 makes that store fail. The window must then behave as
// after a refused store by button: same sender, box marked and focused, changes kept, whichever
// way out was tried.
TEST_F(SenderWindowTest, YesWithARefusedStoreStaysOnThePage)
{
    seed({naturalPerson, legalPerson});
    open();
    for (const char *button : {"cmdselprec", "CMDFORNSUCC", "CMDFORNPREC"}) {
        SCOPED_TRACE(button);
        office->dialogs.clear();
        openSender(QStringLiteral("002"));
        type(13, QString());
        // Two boxes follow one click: Yes answers the save question, OK closes the refusal
        // message.
        office->dialogs.answer(vbYes);
        office->dialogs.answer(vbOK);
        click(QString::fromLatin1(button));
        ASSERT_EQ(office->dialogs.shown().size(), 2);
        EXPECT_EQ(office->dialogs.last().text,
                  QStringLiteral("Comune sede legale - Dato obbligatorio"));
        EXPECT_TRUE(window->recordPage()->isVisible());
        EXPECT_EQ(window->CODFORNCORRENTE, QStringLiteral("002"));
        EXPECT_TRUE(isBlackOnYellow(box(13)));
        EXPECT_TRUE(box(13)->hasFocus());
        EXPECT_EQ(SWVARIAZ, 1);
        EXPECT_EQ(SWESITO, 1);
        EXPECT_EQ(stored(QStringLiteral("002"))[QStringLiteral("FORN_13")], QStringLiteral("ROMA"));
        // Leaving with No drops the emptied box, so the next button starts from the seeded row,
        // and it must also bring SWESITO back to 0.
        office->dialogs.answer(vbNo);
        click(QStringLiteral("cmdselprec"));
        EXPECT_EQ(SWESITO, 0);
    }
}

// Code 7 is typed and looked up as 007, so the window pads it to three digits. No comes first
// because it must leave the code free for the second round, which inserts the same one.
TEST_F(SenderWindowTest, NewSenderLeftWithYesIsStoredAndWithNoIsNot)
{
    open();
    for (int answer : {vbNo, vbYes}) {
        office->dialogs.clear();
        insertCode(QStringLiteral("7"));
        type(25, QStringLiteral("01234567897"));
        // The type is chosen before boxes 12 to 20 are filled, as they are the block of the legal
        // person.
        QTest::mouseClick(find<QRadioButton>(QStringLiteral("Option1_1")), Qt::LeftButton);
        // One text serves names, addresses and postcodes alike; only the province boxes 14 and 18
        // need a real province, since an unknown one is refused.
        for (int n = 12; n <= 20; ++n)
            type(n, n == 14 || n == 18 ? QStringLiteral("MI") : QStringLiteral("20121"));
        office->dialogs.answer(answer);
        click(QStringLiteral("cmdselprec"));
        EXPECT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(stored(QStringLiteral("007")).empty(), answer == vbNo);
    }
    // The insert line in row 0 and the one sender stored on Yes.
    EXPECT_EQ(lines().size(), 2);
}

// Inserting raises SWNUOVO. If the flag outlived the abandoned code, sender 001 would be handled
// as a new one, so the test checks the flag, both neighbour buttons and that 009 was never
// written.
TEST_F(SenderWindowTest, AnAbandonedNewCodeLeavesNoTraceOnTheNextSender)
{
    seed({naturalPerson});
    open();
    insertCode(QStringLiteral("9"));
    type(25, QStringLiteral("X"));
    office->dialogs.answer(vbNo);
    click(QStringLiteral("cmdselprec"));
    openSender(QStringLiteral("001"));
    EXPECT_EQ(SWNUOVO, 0);
    EXPECT_TRUE(window->previousButton()->isEnabled());
    EXPECT_TRUE(window->nextButton()->isEnabled());
    EXPECT_TRUE(stored(QStringLiteral("009")).empty());
}

// Delete produces no character, so a change flag raised only by typed text would miss it. Home
// puts the cursor before VIA VERDI 1 and Delete takes the V.
TEST_F(SenderWindowTest, DeleteKeyIsAChangeToo)
{
    seed({naturalPerson});
    open();
    openSender(QStringLiteral("001"));
    box(10)->setFocus();
    QTest::keyClick(box(10), Qt::Key_Home);
    QTest::keyClick(box(10), Qt::Key_Delete);
    EXPECT_EQ(box(10)->text(), QStringLiteral("IA VERDI 1"));
    office->dialogs.answer(vbCancel);
    click(QStringLiteral("cmdselprec"));
    EXPECT_EQ(office->dialogs.shown().size(), 1) << "leaving asks to save";
    EXPECT_TRUE(window->recordPage()->isVisible());
}

// Hands the shared helper a box, the dialogs and a way to leave. The record page must still be
// showing when it is done.
TEST_F(SenderWindowTest, EditsWithoutTypingAreAskedAbout)
{
    seed({naturalPerson});
    open();
    openSender(QStringLiteral("001"));
    expectUntypedEditsAsked(box(10), office->dialogs,
                            [this] { click(QStringLiteral("cmdselprec")); });
    EXPECT_TRUE(window->recordPage()->isVisible());
}

// The ways out that end the program run in a child process; the parent reads the database after.
class SenderExitTest : public SenderWindowTest
{
protected:
    // Loads the window, opens sender 002, changes its name when asked, then leaves as told.
    ChildResult leave(bool change, const std::function<void()> &way, const QList<int> &answers)
    {
        seed({naturalPerson, legalPerson});
        // The painting of earlier windows leaves pool threads behind that a forked child would
        // wait for in vain: let them go first.
        QThreadPool::globalInstance()->waitForDone();
        return runInChild(
            [&] {
                // The window is created in the child, after the fork, and shares nothing with one
                // in the parent.
                open();
                openSender(QStringLiteral("002"));
                if (change)
                    type(12, QStringLiteral("GAMMA SNC"));
                way();
            },
            answers);
    }

    // Read in the parent once the child is done, so it shows what really reached the file.
    QString storedName() { return stored(QStringLiteral("002"))[QStringLiteral("FORN_12")]; }
};

TEST_F(SenderExitTest, RecordPageExitAsksAndEndsOnNoOrYes)
{
    struct Case
    {
        int answer;
        bool ends;
        QString name;
    };
    const Case cases[] = {
        {vbCancel, false, QStringLiteral("ALFA SRL")},
        {vbNo, true, QStringLiteral("ALFA SRL")},
        {vbYes, true, QStringLiteral("GAMMA SNC")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        // Since leave seeds again, each case needs a new archive, or 001 and 002 would be inserted
        // twice. The reset comes first because make_unique builds the new archive before the
        // assignment destroys the old one.
        office.reset();
        office = std::make_unique<TempArchive>();
        const ChildResult r = leave(true,
                                    [this, c] {
                                        click(QStringLiteral("cmduscita_0"));
                                        // Reached only if the click returned, which is right for
                                        // Cancel alone. With No or Yes the process is expected to
                                        // end inside the click.
                                        EXPECT_FALSE(c.ends) << "the program should have ended";
                                        EXPECT_TRUE(window->recordPage()->isVisible());
                                        EXPECT_EQ(box(12)->text(), QStringLiteral("GAMMA SNC"));
                                    },
                                    {c.answer});
        EXPECT_EQ(r.ended, c.ends);
        EXPECT_EQ(r.returned, !c.ends);
        ASSERT_EQ(r.boxes.size(), 1);
        EXPECT_EQ(r.boxes[0].text,
                  QStringLiteral("Sono state effettuate delle variazioni\rSalvare ?"));
        EXPECT_EQ(storedName(), c.name);
    }
}

// Passes false because the way makes its own change by emptying box 15. Yes then meets a refused
// store, and the program must not end with the changes unsaved.
TEST_F(SenderExitTest, RecordPageExitWithYesAndARefusedStoreStays)
{
    const ChildResult r = leave(false,
                                [this] {
                                    type(15, QString());
                                    click(QStringLiteral("cmduscita_0"));
                                    EXPECT_TRUE(window->recordPage()->isVisible());
                                    EXPECT_TRUE(isBlackOnYellow(box(15)));
                                },
                                {vbYes, vbOK});
    EXPECT_FALSE(r.ended);
    ASSERT_EQ(r.boxes.size(), 2);
    EXPECT_EQ(r.boxes[1].text, QStringLiteral("Indirizzo - Dato obbligatorio"));
    EXPECT_EQ(stored(QStringLiteral("002"))[QStringLiteral("FORN_15")],
              QStringLiteral("VIA APPIA 2"));
}

// The answer list is empty since no box may appear. The title bar case has a changed name and
// still ends without asking, so the change is lost and ALFA SRL remains.
TEST_F(SenderExitTest, WaysOutThatNeverAsk)
{
    enum Way { RecordPageExit, TitleBar, SelectionPageExit };
    struct Case
    {
        const char *name;
        bool change;
        Way way;
    };
    const Case cases[] = {
        {"record page exit without changes", false, RecordPageExit},
        {"title bar with changes", true, TitleBar},
        {"selection page exit", false, SelectionPageExit},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        office.reset();
        office = std::make_unique<TempArchive>();
        const ChildResult r = leave(c.change,
                                    [this, &c] {
                                        switch (c.way) {
                                        case RecordPageExit:
                                            click(QStringLiteral("cmduscita_0"));
                                            break;
                                        case TitleBar:
                                            window->close();
                                            break;
                                        case SelectionPageExit:
                                            click(QStringLiteral("cmdselprec"));
                                            // Set after reaching the list, because on the record
                                            // page it would have made the way back ask.
                                            SWVARIAZ =
                                                1; // whatever the flag says, this exit does not ask
                                            click(QStringLiteral("cmduscita_1"));
                                            break;
                                        }
                                    },
                                    {});
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.boxes.isEmpty());
        EXPECT_EQ(storedName(), QStringLiteral("ALFA SRL"));
    }
}

} // namespace
} // namespace txtest
