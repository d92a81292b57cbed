// The code look-up pop-up beside the code boxes, and the order the Tab key walks the pages in.
#include "empl_fixture.h"
#include "ui/kit.h"

using namespace empltest;
using platform::vbCancel;
using platform::vbNo;
using platform::vbOK;

namespace {

// Starts each test on a new certification for NERI, with look-up tables whose rows are known
// exactly, so that lists can be compared line by line.
class LookUpTest : public EmplTest
{
protected:
    // The order counts: the base set-up and the seeding come first, then the table rows, and the
    // window is opened last.
    void SetUp() override
    {
        EmplTest::SetUp();
        seedOffice();
        // The template ships these tables empty or with rows of its own, and the
        // municipalities come at set-up: each test knows its rows.
        for (const char *t : {"TABhelpDIP", "TABMIN_SE", "TABMIN_SF", "TABCOMUNI"})
            DATABASE.execute(QString("DELETE FROM %1").arg(t));
        // The second row has no code, which makes it a continuation of the first: its line shows
        // blanks in the code column, and choosing it must give "1".
        help("DIP3T18", 1, "1", "Cassa pensioni statali");
        help("DIP3T18", 2, "", "con la descrizione che continua");
        help("DIP3T18", 3, "2", "Cassa pensioni enti locali");
        help("DIP2T123", 1, "A", "Incentivo all'esodo");
        help("DIP1T39", 1, "1", "Causa uno");
        // The description is bound as a parameter because it holds an apostrophe. It is longer
        // than the 50 characters a line takes, so it wraps in the middle of "personale".
        DATABASE.execute("INSERT INTO TABMIN_SE (cod_tmse, descr_tmse) VALUES ('1', ?)",
                         {QString("Cessione di ramo d'azienda con passaggio del personale e dei "
                                  "rapporti di lavoro in essere")});
        DATABASE.execute("INSERT INTO TABMIN_SE (cod_tmse, descr_tmse) VALUES ('2', 'Fusione')");
        DATABASE.execute("INSERT INTO TABMIN_SF (cod_tmsf, descr_tmsf) VALUES ('01', 'Abruzzo')");
        DATABASE.execute("INSERT INTO TABCOMUNI (COMUNE, PROV, CODICE) VALUES "
                         "('MILANO', 'MI', 'F205'), ('ROMA', 'RM', 'H501')");
        open();
        chooseCompany("001 ");
        choosePayee("001 " + NERI);
        openCertification(0);
    }

    // Adds one line of a code list. seq gives its place under the key, and an empty code marks the
    // text as continuing the line before.
    static void help(const char *key, int seq, const char *code, const char *text)
    {
        DATABASE.execute("INSERT INTO TABhelpDIP (CAMPO, sequenza, CODICE, DESCRIZIONE) VALUES "
                         "(?, ?, ?, ?)",
                         {key, seq, code, text});
    }

    // Only ever pages forward, so reaching an earlier page relies on the pages going round after
    // the last one. Fourteen steps are enough to see each page once; after that the loop gives up
    // and leaves the widget hidden.
    void showPageOf(QWidget *w)
    {
        for (int i = 0; i < 14 && !w->isVisible(); ++i)
            click("cmdavanti");
    }

    QPushButton *button(int index) const
    {
        return find<QPushButton>(QString("CMDAPRILIST_%1").arg(index));
    }

    // Expects the pop-up to be closed: a click on the button of a list already open closes it
    // instead.
    void openList(int index)
    {
        showPageOf(button(index));
        QTest::mouseClick(button(index), Qt::LeftButton);
    }

    // Chooses a line of the open pop-up by double-click.
    void chooseLine(int row) { doubleClickLine(list("ListTabmin"), row); }

    QWidget *popUp() const { return window->popUp(); }
};

} // namespace

TEST_F(LookUpTest, EachButtonOpensItsListWithItsTitleAndPlace)
{
    struct Case
    {
        int button;
        QString title;
        QStringList lines;
        int left, top;
    };
    const QString help = " Codifica mod.770/2007";
    // The three lines of code 8 are not in TABMIN_SE; the window adds them after the table's rows.
    // The lines for button 211 are fixed as well. Button 27 has no rows under its key and must
    // still open, with an empty list. Help texts are padded to 50 characters, so the expected
    // lines are padded too.
    const Case cases[] = {
        {38,
         " Tabella ministeriale SE",
         {"1 Cessione di ramo d'azienda con passaggio del perso",
          "  nale e dei rapporti di lavoro in essere", "2 Fusione",
          "8 Passaggio di dipendenti senza interruzioni",
          "  di rapporti di lavoro e senza estinzione  ", "  del sostituto cedente"},
         4500,
         3150},
        {219,
         help,
         {"1  " + QString("Cassa pensioni statali").leftJustified(50),
          "   " + QString("con la descrizione che continua").leftJustified(50),
          "2  " + QString("Cassa pensioni enti locali").leftJustified(50)},
         2150,
         3550},
        {211,
         help,
         {"1 = Personale in regime di fine serv.TFR", "2 = Personale optante TFR",
          "3 = Personale in regime di fine serv.TFS"},
         2800,
         3550},
        {0, help, {"A  " + QString("Incentivo all'esodo").leftJustified(50)}, 4000, 2400},
        {11, " Tabella Regioni", {"01 Abruzzo"}, 5400, 4050},
        {119, " Tabella Comuni", {"MILANO MI F205", "ROMA RM H501"}, 5500, 2300},
        {27, help, {}, 2970, 3100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        openList(c.button);
        ASSERT_TRUE(popUp()->isVisible());
        EXPECT_EQ(label("LabTabmin"), c.title);
        EXPECT_EQ(listLines(list("ListTabmin")), c.lines);
        EXPECT_EQ(popUp()->geometry().topLeft(), QPoint(kit::pixelsX(c.left), kit::pixelsY(c.top)));
        // The list takes the focus on opening, so the keyboard works in it at once.
        EXPECT_EQ(QApplication::focusWidget(), list("ListTabmin"));
        // The closing click also leaves the window ready for the next case, whose own click must
        // open a list.
        QTest::mouseClick(button(c.button), Qt::LeftButton);
        EXPECT_FALSE(popUp()->isVisible()) << "a second click closes it";
    }
}

TEST_F(LookUpTest, ChoiceWritesTheCodeOfItsDescription)
{
    struct Case
    {
        int button;
        int row;
        int table, box;
        const char *code;
    };
    const Case cases[] = {
        {38, 3, 1, 38, "8"},      {38, 5, 1, 38, "8"},    {38, 1, 1, 38, "1"},
        {211, 1, 3, 11, "2"},     {219, 1, 3, 19, "1"},   {219, 2, 3, 19, "2"},
        {122, 1, 3, 122, "H501"}, {23, 0, 4, 23, "F205"}, {15, 0, 4, 15, "01"},
        {0, 0, 2, 122, "A"},
    };
    for (const Case &c : cases) {
        // Packs button and row into one number for the failure message: button 211, row 1 reads
        // 21101.
        SCOPED_TRACE(c.button * 100 + c.row);
        // Reset for each case, so that the flag checked at the end comes from this choice. The
        // second case writes "8" over "8" and still has to count as a change.
        SWVARIAZ = 0;
        openList(c.button);
        chooseLine(c.row);
        EXPECT_FALSE(popUp()->isVisible());
        EXPECT_EQ(box(c.table, c.box)->text(), c.code);
        EXPECT_EQ(QApplication::focusWidget(), box(c.table, c.box));
        EXPECT_EQ(SWVARIAZ, 1);
    }
}

TEST_F(LookUpTest, EnterWithoutALineAndEscapeChangeNothing)
{
    openList(211);
    // Nothing has been selected since the list opened, so Enter has no line to take and only
    // closes it.
    QTest::keyClick(list("ListTabmin"), Qt::Key_Return);
    EXPECT_FALSE(popUp()->isVisible());
    EXPECT_EQ(box(3, 11)->text(), "");
    EXPECT_EQ(SWVARIAZ, 0);

    openList(211);
    // Selects a line first, to show that Escape drops even a line that Enter would have taken.
    list("ListTabmin")->setCurrentRow(1);
    QTest::keyClick(list("ListTabmin"), Qt::Key_Escape);
    EXPECT_FALSE(popUp()->isVisible());
    EXPECT_EQ(box(3, 11)->text(), "");
    EXPECT_EQ(SWVARIAZ, 0) << "leaving after Escape asks nothing";

    openList(211);
    list("ListTabmin")->setCurrentRow(1);
    QTest::keyClick(list("ListTabmin"), Qt::Key_Return);
    EXPECT_EQ(box(3, 11)->text(), "2");
    // With the same line taken by Enter, leaving the page now brings up the question about saving;
    // cancelling it is enough, as only its text is checked.
    office->dialogs.answer(vbCancel);
    click("cmdselprec_0");
    EXPECT_EQ(office->dialogs.last().text, "Sono state effettuate delle variazioni\rSalvare ?");
}

TEST_F(LookUpTest, EmptyTableGivesAnEmptyListWithoutTheFixedLines)
{
    // The window is already open at this point, so an empty list also shows that the table is read
    // when the pop-up opens. The fixed lines of code 8 appear only after rows of the table.
    DATABASE.execute("DELETE FROM TABMIN_SE");
    openList(38);
    EXPECT_EQ(list("ListTabmin")->count(), 0);
}

TEST_F(LookUpTest, EnteringABoxClosesThePopUp)
{
    openList(219);
    // Setting the focus from code counts as entering the box, just as a click or the Tab key
    // would.
    box(3, 18)->setFocus();
    EXPECT_FALSE(popUp()->isVisible());
}

TEST_F(LookUpTest, TabWalksEachPageRowByRowThenTheBar)
{
    // Page 12: the last look-up button, the bar, and round to the first box; never a hidden box.
    showPageOf(box(4, 1));
    // Starts on the last stop of the page, so the walk covers the bar and the step back to the
    // first box.
    button(23)->setFocus();
    QStringList walked;
    // Seven steps are expected; the limit of 12 keeps a broken tab order from looping for ever,
    // and the names walked so far then show where it went wrong.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
        if (walked.last() == "Text4_1")
            break;
    }
    EXPECT_EQ(walked, QStringList({"cmdindietro", "cmdavanti", "cmdselprec_1", "cmdselprec_0",
                                   "cmduscita_0", "cmdmemorizza", "Text4_1"}))
        << "the certification buttons are off for a new certification";

    // Page 9: "Tutti", then January, then February to December.
    showPageOf(tick(3, 13));
    // The numbers do not follow the calendar, since January is 14 and February 214, so the tab
    // order has to be set by place rather than by number.
    tick(3, 13)->setFocus();
    QStringList months;
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        months << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(months, QStringList({"Check3_14", "Check3_214", "Check3_215", "Check3_216",
                                   "Check3_217", "Check3_218", "Check3_219", "Check3_220",
                                   "Check3_221", "Check3_222", "Check3_223", "Check3_224"}));
}

TEST_F(LookUpTest, TabFromTheLastBoxOfAStoredCertificationGoesToTheBar)
{
    // The window from the set-up has to go first: ROSSI's certification is stored next, and a
    // fresh window then lists it.
    window.reset();
    certification("001", CFD_001, ROSSI);
    open();
    chooseCompany("001 ");
    choosePayee("001 " + ROSSI);
    openCertification(1);
    box(1, 17)->setFocus();
    QTest::keyClick(box(1, 17), Qt::Key_Tab);
    // With a stored certification the button for the previous one is enabled and comes first in
    // the bar; for a new one Tab skips it and lands on cmdindietro.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "cmdcertifprec");
}

TEST_F(LookUpTest, ClickOnThePageClosesThePopUp)
{
    openList(211);
    ASSERT_TRUE(popUp()->isVisible());
    QWidget *page = find<QWidget>("content_9");
    // Two pixels in from the bottom left corner of the page, so the click falls on the page itself
    // and not on the pop-up.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(2, page->height() - 2));
    EXPECT_FALSE(popUp()->isVisible());
}
