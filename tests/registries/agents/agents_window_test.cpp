/*
 * Drives the agents window with clicks and keys, then compares what the widgets show, which boxes
 * were raised and what ANAGSOSTITUTI holds. Apart from the refusal to run, the tests follow one
 * path: write the office's rows, open the window on the list, open an agent's page or the insert
 * frame, act, and go back. Answers to dialogs are queued on office->dialogs before the action that
 * raises them, since the box comes up inside that click or focus change. SWVARIAZ (1 = unsaved
 * change) and SWNUOVO (1 = agent not stored yet) are globals shared with the window, so tests set
 * SWVARIAZ by hand to see which action moves it.
 */
#include "agents_fixture.h"
#include "loaded_copies.h"
#include "tests/support/box_menu.h"
#include "tests/support/copy_mark.h"
#include "tests/support/layout_check.h"
#include "tests/support/lookup_rule.h"

#include "platform/dialogs.h"
#include "tests/support/child_process.h"

#include <QLabel>
#include <QThreadPool>

using namespace platform;
using registries::ANAGSOST;
using registries::isBlackOnYellow;

namespace txtest {
namespace {

// Builds the text expected for an agent in the list: code, blank, fiscal code padded to 16, blank,
// name padded to 45. leftJustified pads but does not cut, so a longer name must be passed already
// cut to 45 characters.
QString line(const QString &code, const QString &cfs, const QString &name)
{
    return code + QLatin1Char(' ') + pad16(cfs) + QLatin1Char(' ') + name.leftJustified(45);
}

// No declaration is written here, so loading the window must end the program. That is why it runs
// in a child process: the test process survives and reads back the boxes the child showed.
TEST_F(AgentsTest, WithoutCoverPageTheProgramRefusesToRun)
{
    // Pool threads finish their work before the child is started, so none is in the middle of a
    // task at that moment.
    QThreadPool::globalInstance()->waitForDone();
    const ChildResult r = runInChild(
        [this] {
            window = std::make_unique<ANAGSOST>();
            window->load();
        },
        {vbOK});
    // The refusal must end the child, not just show its box and carry on with an empty window.
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].text,
              QStringLiteral("Inserire prima il frontespizio per accedere al programma\r\r") +
                  vb::Trim(agentsCaption));
    EXPECT_EQ(r.boxes[0].title, QStringLiteral("Controlli 770/2007 semplificato"));
}

// Checks the text of each line as well as the order. The three options sort by company code, by
// fiscal code and by name.
TEST_F(AgentsTest, ListsEveryAgentInTheOrderChosen)
{
    office->openYearDatabase();
    addDeclarations();
    // Written as 020, 010, 011, so that the ascending order expected below cannot simply be the
    // order of insertion.
    addAgent(agentGamma);
    addAgent(agentBeta);
    addAgent(agentVerdi);
    // A name made of blanks only: the list must show a standing text in its place instead of an
    // empty column.
    addAgent({QStringLiteral("030"), pad16(QStringLiteral("AAAAAA")), {{1, QStringLiteral("  ")}}});
    // The two name fields join with a blank into 33 + 1 + 17 = 51 characters, six more than the
    // name column holds, so the line must end at "SUPERA LE C".
    addAgent({QStringLiteral("031"),
              pad16(QStringLiteral("BBBBBB")),
              {{1, QStringLiteral("DITTA CON UN NOME MOLTO LUNGO CHE")},
               {2, QStringLiteral("SUPERA LE COLONNE")}}});
    CHIUDIDATABASE();
    open();
    EXPECT_EQ(window->windowTitle(), agentsCaption);
    EXPECT_TRUE(window->selectionPage()->isVisible());
    EXPECT_EQ(window->SWLISTASOST, 1);
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("Option1_0"))->isChecked());
    const QString beta = line(QStringLiteral("010"), cfsBeta, QStringLiteral("BETA SRL"));
    const QString verdi = line(QStringLiteral("011"), cfsVerdi, QStringLiteral("VERDI GIUSEPPE"));
    const QString gamma = line(QStringLiteral("020"), cfsGamma, QStringLiteral("GAMMA SPA"));
    const QString blank = line(QStringLiteral("030"), QStringLiteral("AAAAAA"),
                               QStringLiteral("Anagrafica con dati da integrare"));
    const QString longName = line(QStringLiteral("031"), QStringLiteral("BBBBBB"),
                                  QStringLiteral("DITTA CON UN NOME MOLTO LUNGO CHE SUPERA LE C"));
    // 3 + 1 + 16 + 1 + 45 = 66, which proves that the expected name was itself cut at the right
    // place.
    EXPECT_EQ(longName.size(), 66);
    EXPECT_EQ(lines(), (QStringList{ANAGSOST::BANNER, beta, verdi, gamma, blank, longName}));

    // By fiscal code: the agents whose code begins with a letter run AAAAAA, BBBBBB, then VERDI's.
    QTest::mouseClick(find<QRadioButton>(QStringLiteral("Option1_1")), Qt::LeftButton);
    EXPECT_EQ(lines(), (QStringList{ANAGSOST::BANNER, gamma, beta, blank, longName, verdi}));
    // By name: agent 030 comes first, which holds whether its blank name or the text shown for it
    // is compared, as both sort before BETA SRL.
    QTest::mouseClick(find<QRadioButton>(QStringLiteral("Option1_2")), Qt::LeftButton);
    EXPECT_EQ(lines(), (QStringList{ANAGSOST::BANNER, blank, beta, longName, gamma, verdi}));

    clickLine(0);
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("Cmdcancella"))->isEnabled());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("CmdCambia"))->isEnabled());
    clickLine(2);
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("Cmdcancella"))->isEnabled());
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("CmdCambia"))->isEnabled());
}

// The header labels carry one leading blank before their value, while the boxes carry none.
TEST_F(AgentsTest, OpeningAnAgentFillsTheHeaderAndTheBoxes)
{
    seedOffice();
    open();
    openAgent(QStringLiteral("011"));
    ASSERT_TRUE(window->recordPage()->isVisible());
    EXPECT_TRUE(window->header()->isVisible());
    EXPECT_TRUE(window->buttonBar()->isVisible());
    EXPECT_FALSE(window->selectionPage()->isVisible());
    EXPECT_EQ(find<QLabel>(QStringLiteral("LabAZI"))->text(), QStringLiteral(" 011"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("LabCF"))->text(), QLatin1Char(' ') + pad16(cfsVerdi));
    EXPECT_EQ(find<QLabel>(QStringLiteral("LabCOGNODEN"))->text(),
              QStringLiteral(" VERDI GIUSEPPE"));
    // Entry n - 1 belongs to box Text1_n. The fourth is a date, shown with slashes although the
    // table keeps it as year, month, day; the tenth is the company that presents the agent.
    const QString expected[] = {QStringLiteral("VERDI"),
                                QStringLiteral("GIUSEPPE"),
                                QStringLiteral("M"),
                                QStringLiteral("12/05/1970"),
                                QStringLiteral("TORINO"),
                                QStringLiteral("TO"),
                                QStringLiteral("ROMA"),
                                QStringLiteral("RM"),
                                QStringLiteral("VIA PO 2"),
                                QStringLiteral("001"),
                                QString()};
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(box(n)->text(), expected[n - 1]) << n;
    EXPECT_FALSE(box(10)->isEnabled()) << "the linked company is set by the insertion alone";
    // Filling the boxes from the row must not count as an edit, or leaving an untouched page would
    // ask whether to save.
    EXPECT_EQ(SWVARIAZ, 0);
    EXPECT_EQ(SWNUOVO, 0);
    EXPECT_EQ(window->CODAZISOSTITUTO, QStringLiteral("011"));
}

// An agent's page opens as a new agent's does, with the focus in the first box: the first key
// typed goes there and nowhere else.
TEST_F(AgentsTest, AnAgentsPageOpensWithTheFocusInItsFirstBox)
{
    seedOffice();
    open();
    openAgent(QStringLiteral("011"));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), box(1));
    // The state of the whole window before the key; the comparison at the end leaves out Text1_1,
    // so any other control that reacted would be named in the result.
    const std::map<QString, QString> before = windowState(window.get());
    // The key arrives as a small "a". VERDIA therefore shows two things: the caret stood after the
    // loaded text, and the box turned the letter into a capital.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    EXPECT_EQ(box(1)->text(), QStringLiteral("VERDIA"));
    EXPECT_EQ(SWVARIAZ, 1);
    EXPECT_EQ(changedControls(before, windowState(window.get()), QStringLiteral("Text1_1")), "");
}

// Each case types into a box and then moves the focus away, so that both the filter on keys and
// the check made on leaving have run before the text is read.
TEST_F(AgentsTest, BoxMasksAndTheDateLeftWrong)
{
    seedOffice();
    open();
    openAgent(QStringLiteral("011"));
    struct Case
    {
        int box;
        QString typed;
        QString shown;
    };
    // Box 3 takes M or F in either case, and a wrong letter leaves it empty even after a good one:
    // "mX" does not keep the M. Eight digits in the date box come out with their slashes.
    const Case cases[] = {
        {3, QStringLiteral("f"), QStringLiteral("F")},
        {3, QStringLiteral("X"), QString()},
        {3, QStringLiteral("mX"), QString()},
        {1, QStringLiteral("bianchi d'amico"), QStringLiteral("BIANCHI D'AMICO")},
        {9, QStringLiteral("via po 5"), QStringLiteral("VIA PO 5")},
        {4, QStringLiteral("01021971"), QStringLiteral("01/02/1971")},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so the 1 expected below comes from this case's own keys.
        SWVARIAZ = 0;
        type(c.box, c.typed);
        box(7)->setFocus();
        EXPECT_EQ(box(c.box)->text(), c.shown) << c.box << " " << c.typed.toStdString();
        EXPECT_EQ(SWVARIAZ, 1) << "a key typed marks the page as changed";
    }
    EXPECT_TRUE(office->dialogs.shown().isEmpty());

    // One date has a day that February lacks, the other a valid day and month with year 0000; both
    // must be refused.
    for (const QString &date : {QStringLiteral("31021970"), QStringLiteral("12040000")}) {
        office->dialogs.clear();
        // Queued first because moving the focus to box 5 is what raises the message. The focus
        // then returns to the date, which is highlighted.
        office->dialogs.answer(vbOK);
        type(4, date);
        box(5)->setFocus();
        ASSERT_EQ(office->dialogs.shown().size(), 1) << date.toStdString();
        EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Data di nascita errata"));
        EXPECT_EQ(office->dialogs.last().icon, vbInformation);
        EXPECT_TRUE(isBlackOnYellow(box(4)));
        EXPECT_TRUE(box(4)->hasFocus());
    }
    office->dialogs.clear();
    type(4, QString());
    box(5)->setFocus();
    EXPECT_TRUE(office->dialogs.shown().isEmpty()) << "the empty date passes when left";
}

// Covers the look-ups of the record page, then the one of the insert frame, which share one pop-up
// list but treat the change flag in opposite ways.
TEST_F(AgentsTest, LookUpsFillTheirBoxes)
{
    seedOffice();
    open();
    openAgent(QStringLiteral("010"));
    QListWidget *pop = window->lookUpList();
    // `row` is the line to choose, or -1 to find "TO TORINO" by its text; `target` is the number
    // of the box that must receive `code`.
    struct Case
    {
        QString button;
        int row;
        int target;
        QString code;
        QString caption;
    };
    const Case cases[] = {
        {QStringLiteral("CMDAPRILIST_4"), 2, 11, QStringLiteral("1"),
         QStringLiteral(" Eventi Eccezionali")},
        {QStringLiteral("CMDAPRILIST_4"), 11, 11, QStringLiteral("3"),
         QStringLiteral(" Eventi Eccezionali")},
        {QStringLiteral("CMDAPRILIST_4"), 18, 11, QStringLiteral("4"),
         QStringLiteral(" Eventi Eccezionali")},
        {QStringLiteral("CMDAPRILIST_0"), -1, 6, QStringLiteral("TO"),
         QStringLiteral(" Tabella province")},
        {QStringLiteral("CMDAPRILIST_1"), -1, 8, QStringLiteral("TO"),
         QStringLiteral(" Tabella province")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button.toStdString());
        SWVARIAZ = 0;
        click(c.button);
        ASSERT_TRUE(window->lookUpFrame()->isVisible());
        EXPECT_EQ(find<QLabel>(QStringLiteral("LabTabmin"))->text(), c.caption);
        if (c.target == 11) {
            EXPECT_EQ(pop->count(), 19);
        }
        const int row =
            c.row >= 0
                ? c.row
                : pop->row(pop->findItems(QStringLiteral("TO TORINO"), Qt::MatchExactly).value(0));
        // Return takes the current line, writes its code into the box and closes the pop-up.
        pop->setCurrentRow(row);
        QTest::keyClick(pop, Qt::Key_Return);
        EXPECT_EQ(box(c.target)->text(), c.code);
        EXPECT_EQ(SWVARIAZ, 1) << "a choice on the record page is a change";
        EXPECT_FALSE(window->lookUpFrame()->isVisible());
    }
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("CMDAPRILIST_2"))->isVisible());

    // In the insert frame the declarations are offered, and a choice there is no change.
    office->dialogs.answer(vbNo);
    // The choices above left the page changed, so going back raises the save question; the No
    // queued before drops them.
    click(QStringLiteral("cmdselprec"));
    // A double-click on the banner line opens the insert frame, where the one on an agent line
    // opens its page.
    doubleClickLine(0);
    // Raised by hand, so that the 0 expected at the end shows that the flag was put down, not
    // merely left alone.
    SWVARIAZ = 1;
    click(QStringLiteral("CMDAPRILIST_3"));
    ASSERT_EQ(pop->count(), 2);
    // Declarations are listed like agents, but with the name padded to 60 characters instead of
    // 45.
    EXPECT_EQ(pop->item(0)->text(), QStringLiteral("001 ") + pad16(cfdAlfa) + QLatin1Char(' ') +
                                        QStringLiteral("ALFA SRL").leftJustified(60));
    EXPECT_EQ(pop->item(1)->text(), QStringLiteral("002 ") + pad16(cfdRossi) + QLatin1Char(' ') +
                                        QStringLiteral("ROSSI MARIO").leftJustified(60));
    pop->setCurrentRow(1);
    QTest::keyClick(pop, Qt::Key_Return);
    EXPECT_EQ(entry(QStringLiteral("TextAZICOL"))->text(), QStringLiteral("002"));
    EXPECT_EQ(SWVARIAZ, 0);
}

// 009 is 001's declaration loaded again by the reload, recorded as its copy. The declarations the
// insert frame offers to present a new agent tell the copy by its mark, within the pop-up's width;
// chosen, its line gives its code alone.
TEST_F(AgentsTest, TheDeclarationsOfferedToPresentAnAgentMarkACopy)
{
    seedOffice();
    office->openYearDatabase();
    insert(QStringLiteral("FRONTESPIZIO"), {{QStringLiteral("CODAZI"), QStringLiteral("009")},
                                            {QStringLiteral("CFD"), pad16(cfdAlfa)},
                                            {QStringLiteral("FR_3"), QStringLiteral("ALFA SRL")}});
    // The mark names the copy by code and fiscal code, then the code it was copied from, 001. It
    // is written while the database is open, before the window reads the declarations.
    loadedcopy::mark(DATABASE, QStringLiteral("009"), pad16(cfdAlfa), QStringLiteral("001"));
    CHIUDIDATABASE();
    open();
    doubleClickLine(0);
    click(QStringLiteral("CMDAPRILIST_3"));
    QListWidget *pop = window->lookUpList();
    ASSERT_EQ(pop->count(), 3);
    expectCopyLine(pop, QStringLiteral("009"), pad16(cfdAlfa),
                   QStringLiteral(" (copia della 001)"));
    EXPECT_EQ(markedLines(pop), 1);
    // The original shares the copy's fiscal code and name, so its line is compared whole to show
    // that the mark went to 009 alone.
    EXPECT_EQ(pop->item(0)->text(), QStringLiteral("001 ") + pad16(cfdAlfa) + QLatin1Char(' ') +
                                        QStringLiteral("ALFA SRL").leftJustified(60));
    EXPECT_EQ(layoutFaults(window.get()).join(QLatin1Char('\n')).toStdString(), "");
    screenshot(window.get(), QStringLiteral("agents_copy_offered"));
    pop->setCurrentRow(2);
    QTest::keyClick(pop, Qt::Key_Return);
    EXPECT_EQ(entry(QStringLiteral("TextAZICOL"))->text(), QStringLiteral("009"));
}

TEST_F(AgentsTest, MovesWalkAllAgentsInCodeOrder)
{
    seedOffice();
    open();
    // Sorted by name the list runs 010, 020, 011. The moves below go 010, 011, 020, so they follow
    // the company code and not the order on screen.
    QTest::mouseClick(find<QRadioButton>(QStringLiteral("Option1_2")), Qt::LeftButton);
    openAgent(QStringLiteral("010"));
    click(QStringLiteral("cmdparcsuc"));
    EXPECT_EQ(window->CODAZISOSTITUTO, QStringLiteral("011"));
    click(QStringLiteral("cmdparcsuc"));
    EXPECT_EQ(window->CODAZISOSTITUTO, QStringLiteral("020")) << "on to the next declaration's";
    EXPECT_EQ(box(1)->text(), QStringLiteral("GAMMA SPA"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("LabAZI"))->text(), QStringLiteral(" 020"));
    office->dialogs.answer(vbOK);
    // There is no agent after 020: the window says so and stays on the same page instead of
    // wrapping round to the first.
    click(QStringLiteral("cmdparcsuc"));
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Ultima Anagrafica"));
    EXPECT_EQ(window->CODAZISOSTITUTO, QStringLiteral("020"));
    click(QStringLiteral("cmdparcprec"));
    click(QStringLiteral("cmdparcprec"));
    EXPECT_EQ(window->CODAZISOSTITUTO, QStringLiteral("010"));
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdparcprec"));
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Prima Anagrafica"));
    EXPECT_EQ(box(1)->text(), QStringLiteral("BETA SRL"));
}

// Takes two new agents through their whole life: inserted, stored, stored again, reopened from the
// list and deleted. Each case removes its own row, so the table ends as it was seeded.
TEST_F(AgentsTest, AgentsAreCreatedStoredReopenedAndDeleted)
{
    seedOffice();
    open();
    // `typed` maps box numbers to the keys sent, `row` maps columns to the values expected in the
    // table, and `line` is the name as the list and the header show it.
    struct Case
    {
        QString code;
        QString fiscal;
        QString surname;
        QString firstName;
        QString linked;
        std::map<int, QString> typed;
        std::map<QString, QString> row;
        QString line;
    };
    const QString cfBianchi = rightCf(QStringLiteral("BNCLCU80A01H501"));
    // The first case is a company with few fields, whose empty date is stored as eight zeros. Its
    // number ends in 8 where the check digit of 9876543210 is 3, so a question is raised. The
    // second is a person typed partly in small letters, whose date 01011980 is stored as 19800101.
    const Case cases[] = {
        {QStringLiteral("5"),
         QStringLiteral("98765432109").left(10) + QStringLiteral("8"),
         QStringLiteral("delta snc"),
         QString(),
         QStringLiteral("2"),
         {{7, QStringLiteral("Bari")},
          {8, QStringLiteral("ba")},
          {9, QStringLiteral("Via Sparano 1")}},
         {{QStringLiteral("CODAZI"), QStringLiteral("005")},
          {QStringLiteral("ASOST_1"), QStringLiteral("DELTA SNC")},
          {QStringLiteral("ASOST_2"), QString()},
          {QStringLiteral("ASOST_3"), QString()},
          {QStringLiteral("ASOST_4"), QStringLiteral("00000000")},
          {QStringLiteral("ASOST_7"), QStringLiteral("BARI")},
          {QStringLiteral("ASOST_8"), QStringLiteral("BA")},
          {QStringLiteral("ASOST_10"), QStringLiteral("002")},
          {QStringLiteral("ASOST_11"), QString()}},
         QStringLiteral("DELTA SNC")},
        {QStringLiteral("40"),
         cfBianchi.toLower(),
         QStringLiteral("Bianchi"),
         QStringLiteral("Luca"),
         QStringLiteral("1"),
         {{3, QStringLiteral("m")},
          {4, QStringLiteral("01011980")},
          {5, QStringLiteral("Roma")},
          {6, QStringLiteral("rm")},
          {7, QStringLiteral("Roma")},
          {8, QStringLiteral("RM")},
          {9, QStringLiteral("Via Po 5")},
          {11, QStringLiteral("4")}},
         {{QStringLiteral("CODAZI"), QStringLiteral("040")},
          {QStringLiteral("CFS"), cfBianchi},
          {QStringLiteral("ASOST_1"), QStringLiteral("BIANCHI")},
          {QStringLiteral("ASOST_2"), QStringLiteral("LUCA")},
          {QStringLiteral("ASOST_3"), QStringLiteral("M")},
          {QStringLiteral("ASOST_4"), QStringLiteral("19800101")},
          {QStringLiteral("ASOST_6"), QStringLiteral("RM")},
          {QStringLiteral("ASOST_10"), QStringLiteral("001")},
          {QStringLiteral("ASOST_11"), QStringLiteral("4")}},
         QStringLiteral("BIANCHI LUCA")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        office->dialogs.clear();
        if (c.code == QLatin1String("5"))
            office->dialogs.answer(vbYes); // a partita IVA formally wrong is kept
        fillInsertion(c.code, c.fiscal, c.surname, c.firstName, c.linked);
        click(QStringLiteral("CmdInserimento_0"));
        ASSERT_TRUE(window->recordPage()->isVisible());
        // The code is typed short and completed with zeros: "5" becomes "005", the key used for
        // the row from here on.
        const QString code = registries::companyKey(c.code);
        EXPECT_EQ(window->CODAZISOSTITUTO, code);
        // Until the first store the agent exists only on the page, and the buttons to the previous
        // and next agent stay off.
        EXPECT_EQ(SWNUOVO, 1);
        EXPECT_FALSE(window->previousButton()->isEnabled());
        EXPECT_FALSE(window->nextButton()->isEnabled());
        EXPECT_TRUE(box(1)->hasFocus());
        EXPECT_EQ(find<QLabel>(QStringLiteral("LabCOGNODEN"))->text(), c.line);
        EXPECT_EQ(box(10)->text(), registries::companyKey(c.linked));
        EXPECT_TRUE(stored(code).empty()) << "nothing is stored before Memorizza";
        for (const auto &[n, text] : c.typed)
            type(n, text);
        click(QStringLiteral("cmdmemorizza"));
        std::map<QString, QString> row = stored(code);
        ASSERT_FALSE(row.empty());
        // Checked from what was typed, in capitals and padded to 16 characters; the loop below
        // therefore passes over CFS.
        EXPECT_EQ(row[QStringLiteral("CFS")], pad16(c.fiscal.toUpper()));
        for (const auto &[field, value] : c.row) {
            if (field != QLatin1String("CFS")) {
                EXPECT_EQ(row[field], value) << field.toStdString();
            }
        }
        // The first store turns the new agent into an ordinary one: both flags drop and the moves
        // are available again.
        EXPECT_EQ(SWNUOVO, 0);
        EXPECT_EQ(SWVARIAZ, 0);
        EXPECT_TRUE(window->previousButton()->isEnabled());
        EXPECT_EQ(window->CFSOSTITUTO, pad16(c.fiscal.toUpper()));
        // With SWNUOVO back at 0 the same button must update the existing row, not insert another
        // under the same code.
        click(QStringLiteral("cmdmemorizza"));
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM ANAGSOSTITUTI WHERE CODAZI = ?"), {code}), 1)
            << "a second store edits the row";

        // No answer is queued here: the page was just stored, so leaving it has nothing to ask.
        click(QStringLiteral("cmdselprec"));
        const int at = lineStarting(code + QLatin1Char(' '));
        EXPECT_EQ(lines()[at], line(code, c.fiscal.toUpper(), c.line));
        openAgent(code);
        EXPECT_EQ(box(1)->text(), c.surname.toUpper());
        click(QStringLiteral("cmdselprec"));

        clickLine(lineStarting(code + QLatin1Char(' ')));
        // Answers are used in the order queued: Yes to two questions, then OK to the box that
        // reports the deletion.
        office->dialogs.answer(vbYes);
        office->dialogs.answer(vbYes);
        office->dialogs.answer(vbOK);
        click(QStringLiteral("Cmdcancella"));
        EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Cancellazione effettuata"));
        EXPECT_TRUE(stored(code).empty());
    }
    // The three agents seeded at the start remain, so neither deletion touched a row other than
    // its own.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANAGSOSTITUTI")), 3);
}

// Goes through the three answers: Cancel keeps the page open, No leaves without writing, Yes
// stores and then leaves.
TEST_F(AgentsTest, SaveQuestionOnLeavingAChangedAgent)
{
    seedOffice();
    open();
    openAgent(QStringLiteral("010"));
    type(9, QStringLiteral("VIA NUOVA 9"));
    office->dialogs.answer(vbCancel);
    click(QStringLiteral("cmdselprec"));
    EXPECT_TRUE(window->recordPage()->isVisible()) << "Cancel stays";
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Sono state effettuate delle "
                                                          "variazioni\rSalvare ?"));
    // Nothing is typed again after Cancel, so this second question also shows that the page still
    // counts as changed.
    office->dialogs.answer(vbNo);
    click(QStringLiteral("cmdselprec"));
    EXPECT_TRUE(window->selectionPage()->isVisible());
    EXPECT_EQ(stored(QStringLiteral("010"))[QStringLiteral("ASOST_9")],
              QStringLiteral("VIA ROMA 1"));

    // The agent is opened again because No threw the typed address away; the table still holds VIA
    // ROMA 1.
    openAgent(QStringLiteral("010"));
    type(9, QStringLiteral("VIA NUOVA 9"));
    office->dialogs.answer(vbYes);
    click(QStringLiteral("cmdselprec"));
    EXPECT_TRUE(window->selectionPage()->isVisible());
    EXPECT_EQ(stored(QStringLiteral("010"))[QStringLiteral("ASOST_9")],
              QStringLiteral("VIA NUOVA 9"));
}

// An edit made without typing a character is a change like any other: leaving asks, and Yes
// stores what the box shows.
TEST_F(AgentsTest, EditsWithoutTypingAreAskedAboutAndStored)
{
    seedOffice();
    open();
    for (Untyped how : {Untyped::CtrlBackspace, Untyped::MenuDelete, Untyped::MenuCut}) {
        SCOPED_TRACE(untypedName(how));
        openAgent(QStringLiteral("010"));
        removeLastWord(box(9), how);
        const QString edited = box(9)->text();
        // Makes sure the gesture did remove something; otherwise a missing save question would
        // prove nothing.
        ASSERT_NE(edited, QStringLiteral("VIA ROMA 1"));
        office->dialogs.clear();
        office->dialogs.answer(vbYes);
        click(QStringLiteral("cmdselprec"));
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Sono state effettuate delle "
                                                              "variazioni\rSalvare ?"));
        // Both sides are trimmed because removing the last word can leave a blank at the end,
        // which is not what is being compared.
        EXPECT_EQ(vb::Trim(stored(QStringLiteral("010"))[QStringLiteral("ASOST_9")]),
                  vb::Trim(edited));
        // Puts the address back straight in the table, so the next way of editing starts from the
        // same text.
        DATABASE.execute(QStringLiteral("UPDATE ANAGSOSTITUTI SET ASOST_9 = ? WHERE CODAZI = ?"),
                         {QStringLiteral("VIA ROMA 1"), QStringLiteral("010")});
    }
}

} // namespace
} // namespace txtest
