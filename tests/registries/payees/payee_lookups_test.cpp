// The nine look-up lists of the record page: their lines, places, and what a choice writes.

#include "payees_fixture.h"

using namespace platform;
using registries::ANAGPERC;

namespace txtest {
namespace {

// These tests open a payee's record page and work its nine pickers, CMDAPRILIST_0 to
// CMDAPRILIST_8, through the helpers below. The pickers share one pop-up frame and one list, which
// are refilled, retitled and moved for the button clicked, so each test looks at the title, lines
// or place after opening. INDICELISTA keeps the number of the list last opened, and a choice is
// judged by the text it leaves in the box.
class PayeeLookUpTest : public PayeeWindowTest
{
protected:
    // The archive must be seeded before this call, as the company and the payee are chosen from
    // what it holds. The ASSERT ends this helper alone, so a failure here is recorded while the
    // calling test runs on.
    void openPayeeOf(const QString &company, const QString &cfp)
    {
        open();
        chooseCompany(company);
        openPayee(company, cfp);
        ASSERT_TRUE(window->recordPage()->isVisible());
    }

    QGroupBox *popUp() const { return window->lookUpFrame(); }
    QListWidget *popUpList() const { return window->lookUpList(); }
    // This is a toggle for the list already on show: a second call with the same number closes it,
    // while another number refills it.
    void openList(int n) { click(QStringLiteral("CMDAPRILIST_%1").arg(n)); }

    // Chooses a line of the open pop-up with Enter.
    void pick(int row)
    {
        popUpList()->setCurrentRow(row);
        QTest::keyClick(popUpList(), Qt::Key_Return);
    }
};

TEST_F(PayeeLookUpTest, FixedListsAndTheCodeOfAContinuationLine)
{
    seedOffice();
    openPayeeOf(QStringLiteral("001"), ROSSI);

    openList(3);
    ASSERT_TRUE(popUp()->isVisible());
    EXPECT_EQ(popUp()->parentWidget(), window->recordPage());
    // The frame is a child of the record page, so these are page coordinates. They are written in
    // twips and converted by the window's own functions, so the test does not fix a pixel size.
    EXPECT_EQ(popUp()->geometry(),
              QRect(ANAGPERC::twipsToPixelsX(1200), ANAGPERC::twipsToPixelsY(3200),
                    ANAGPERC::twipsToPixelsX(3135), ANAGPERC::twipsToPixelsY(1500)));
    EXPECT_EQ(label(QStringLiteral("LabTabmin")), QStringLiteral(" Tipo percettore"));
    EXPECT_EQ(lines(popUpList()), (QStringList{"C Collab.coord. e cont.", "D Lavoratore dipendente",
                                               "E Erede", "X Deceduto"}));
    EXPECT_TRUE(popUpList()->hasFocus());
    // The flag is cleared so that the 1 found below can only come from the choice. Row 2 is "E
    // Erede", and the box receives just the code "E".
    SWVARIAZ = 0;
    pick(2);
    EXPECT_EQ(box(11)->text(), QStringLiteral("E"));
    EXPECT_EQ(SWVARIAZ, 1);
    EXPECT_FALSE(popUp()->isVisible());
    EXPECT_TRUE(box(11)->hasFocus());

    openList(8);
    EXPECT_EQ(label(QStringLiteral("LabTabmin")), QStringLiteral(" Eventi eccezionali"));
    ASSERT_EQ(popUpList()->count(), 19);
    // This line goes on with the text of the entry above it, and its first word is a 7 from a
    // date. The code therefore cannot be read from the start of whichever line is chosen.
    EXPECT_EQ(popUpList()->item(14)->text(),
              QStringLiteral("    7 maggio 2004 n. 3354, sono stati ulteriormente prorogati al "));
    struct Case
    {
        int row;
        QString code;
    };
    // Rows 0 and 4 both give 1, and rows 5 and 17 both give 3: a continuation line counts as the
    // entry it belongs to. Row 18 shows that the next entry starts its own code, 4.
    for (const Case &c : {Case{0, "1"}, Case{4, "1"}, Case{5, "3"}, Case{17, "3"}, Case{18, "4"}}) {
        // For the first case the list is still open from the checks above, and clicking its button
        // again would close it. After each pick it is closed and has to be opened.
        if (!popUp()->isVisible())
            openList(8);
        pick(c.row);
        EXPECT_EQ(box(15)->text(), c.code) << c.row;
    }

    // A second click on the same button closes; another button refills; Escape closes.
    openList(8);
    openList(8);
    EXPECT_FALSE(popUp()->isVisible());
    openList(8);
    openList(3);
    EXPECT_TRUE(popUp()->isVisible());
    EXPECT_EQ(window->INDICELISTA, 3);
    EXPECT_EQ(popUpList()->count(), 4);
    QTest::keyClick(popUpList(), Qt::Key_Escape);
    EXPECT_FALSE(popUp()->isVisible());
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

// The three lengths sit on the edges of the wrapping: 38 characters fit on one line, 39 carry a
// single letter over to a second, and 76 fill two lines with no empty third. Carried text is
// indented by two blanks, without the code.
TEST_F(PayeeLookUpTest, SpecialCategoriesWrapAtThirtyEightCharacters)
{
    seedOffice();
    const QString d38 = QString(38, QLatin1Char('A'));
    const QString d39 = QString(38, QLatin1Char('B')) + QLatin1Char('C');
    const QString d76 = QString(38, QLatin1Char('D')) + QString(38, QLatin1Char('E'));
    for (const auto &[code, description] :
         {std::pair{"Q1", d38}, std::pair{"Q2", d39}, std::pair{"Q3", d76}})
        DATABASE.execute(
            QStringLiteral("INSERT INTO TABMIN_SD (cod_tmsd, descR_tmsd) VALUES (?, ?)"),
            {QString::fromLatin1(code), description});
    openPayeeOf(QStringLiteral("001"), ROSSI);
    openList(2);
    EXPECT_EQ(label(QStringLiteral("LabTabmin")), QStringLiteral(" Tabella categorie particolari"));
    EXPECT_EQ(lines(popUpList()),
              (QStringList{QStringLiteral("Q1 ") + d38, QStringLiteral("Q2 ") + d39.left(38),
                           QStringLiteral("  C"), QStringLiteral("Q3 ") + d76.left(38),
                           QStringLiteral("  ") + d76.mid(38)}));
    // The rows are Q1, Q2, the rest of Q2, Q3 and the rest of Q3. Rows 2 and 4 are thus both
    // carried lines, and must still write Q2 and Q3.
    pick(2);
    EXPECT_EQ(box(7)->text(), QStringLiteral("Q2"));
    openList(2);
    pick(4);
    EXPECT_EQ(box(7)->text(), QStringLiteral("Q3"));
}

TEST_F(PayeeLookUpTest, ProvincesAndMunicipalitiesFillTheirOwnBoxes)
{
    seedOffice();
    openPayeeOf(QStringLiteral("001"), ROSSI);
    struct Case
    {
        int button;
        int box;
        int left, top;
    };
    // Three pickers offer the same table of provinces, so what tells them apart is the box they
    // fill and the place of the pop-up.
    for (const Case &c :
         {Case{0, 6, 2730, 2650}, Case{1, 9, 7080, 3640}, Case{7, 17, 7080, 2040}}) {
        openList(c.button);
        EXPECT_EQ(label(QStringLiteral("LabTabmin")), QStringLiteral(" Tabella province"));
        EXPECT_EQ(popUp()->pos(),
                  QPoint(ANAGPERC::twipsToPixelsX(c.left), ANAGPERC::twipsToPixelsY(c.top)));
        const auto found = popUpList()->findItems(QStringLiteral("TO TORINO"), Qt::MatchExactly);
        // Exactly one match is required before first() is used, which must not be called on an
        // empty result.
        ASSERT_EQ(found.size(), 1);
        pick(popUpList()->row(found.first()));
        EXPECT_EQ(box(c.box)->text(), QStringLiteral("TO")) << c.button;
    }
    // A name is typed first, to show that choosing a municipality writes its code and leaves box 8
    // alone.
    type(8, QStringLiteral("MILANO"));
    for (const Case &c : {Case{5, 10, 4770, 3640}, Case{6, 18, 4760, 2040}}) {
        openList(c.button);
        EXPECT_EQ(label(QStringLiteral("LabTabmin")), QStringLiteral(" Lista comuni"));
        EXPECT_EQ(popUpList()->item(0)->text(), QStringLiteral("ABANO TERME PD A001"));
        // Here the code stands last, after a name that may hold blanks and the province: "ABBADIA
        // CERRETO LO A004" must give A004.
        const auto found =
            popUpList()->findItems(QStringLiteral("ABBADIA CERRETO LO A004"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        pick(popUpList()->row(found.first()));
        EXPECT_EQ(box(c.box)->text(), QStringLiteral("A004")) << c.button;
    }
    EXPECT_EQ(box(8)->text(), QStringLiteral("MILANO")) << "the name is left as it was";
    // The municipality chosen is in LO, yet box 9 keeps the TO picked for it in the first loop.
    EXPECT_EQ(box(9)->text(), QStringLiteral("TO"));
}

// The pop-ups stand where they always stood, and the record page is laid out around them: with
// any list open, the box being filled and its picker stay in sight, so a second click on the
// picker closes the list, and a click on another picker in sight refills and moves the pop-up.
// Clicks go to the window at the picker's centre, where the clerk would click.
TEST_F(PayeeLookUpTest, PopUpsLeaveTheirBoxesAndPickersInSight)
{
    seedOffice();
    openPayeeOf(QStringLiteral("001"), ROSSI);
    type(11, QStringLiteral("E")); // the deceased payees' list opens for an heir only
    const struct
    {
        int button, box;
        int left, top, width, height;
    } lists[] = {
        {0, 6, 2730, 2650, 4335, 1950},  {1, 9, 7080, 3640, 4335, 1950},
        {2, 7, 4750, 2650, 4755, 3210},  {3, 11, 1200, 3200, 3135, 1500},
        {4, 13, 270, 1530, 5355, 2595},  {5, 10, 4770, 3640, 6105, 1935},
        {6, 18, 4760, 2040, 6105, 1935}, {7, 17, 7080, 2040, 4335, 1950},
        {8, 15, 350, 2650, 10200, 3210},
    };
    const auto inWindow = [this](const QWidget *c) {
        return QRect(c->mapTo(window.get(), QPoint(0, 0)), c->size());
    };
    const auto picker = [this](int button) {
        return find<QPushButton>(QStringLiteral("CMDAPRILIST_%1").arg(button));
    };
    // The click is sent to the native window and not to the button, so it reaches whatever lies on
    // top at that point. A pop-up covering the picker would catch it.
    const auto clickAt = [&](int button) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          inWindow(picker(button)).center());
    };
    const auto placeOf = [](const auto &l) {
        return QRect(ANAGPERC::twipsToPixelsX(l.left), ANAGPERC::twipsToPixelsY(l.top),
                     ANAGPERC::twipsToPixelsX(l.width), ANAGPERC::twipsToPixelsY(l.height));
    };
    // placeOf() gives page coordinates, while pickers are measured in the window. This offset
    // brings the two together in the test for overlap below.
    const QPoint page = window->recordPage()->mapTo(window.get(), QPoint(0, 0));
    for (const auto &l : lists) {
        SCOPED_TRACE(testing::Message() << "list " << l.button);
        const QRect place = placeOf(l);
        clickAt(l.button);
        ASSERT_TRUE(popUp()->isVisible());
        ASSERT_EQ(popUp()->geometry(), place);
        const QRect shown = inWindow(popUp());
        EXPECT_FALSE(shown.intersects(inWindow(box(l.box)))) << "covers its box Text1_" << l.box;
        EXPECT_FALSE(shown.intersects(inWindow(picker(l.button)))) << "covers its picker";
        // Each turn goes to another picker and back, so it ends with list l open in its own place,
        // as the next turn expects.
        for (const auto &other : lists) {
            // Each pop-up leaves the other's picker in sight: the click there and the click back.
            if (other.button == l.button || shown.intersects(inWindow(picker(other.button))) ||
                placeOf(other).translated(page).intersects(inWindow(picker(l.button))))
                continue;
            clickAt(other.button);
            EXPECT_TRUE(popUp()->isVisible() && window->INDICELISTA == other.button)
                << "the picker of list " << other.button << " did not refill it";
            clickAt(l.button);
            EXPECT_EQ(popUp()->geometry(), place) << "back from " << other.button;
        }
        clickAt(l.button);
        EXPECT_FALSE(popUp()->isVisible()) << "a second click left it open";
        // After a failed close, Escape shuts the pop-up so that the next list still starts from a
        // closed one.
        if (popUp()->isVisible())
            QTest::keyClick(popUpList(), Qt::Key_Escape);
    }
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

TEST_F(PayeeLookUpTest, DeceasedPayeesOfTheCompanyOnlyForAnHeir)
{
    seedOffice();
    // A deceased payee of the agent, who must not show under the declarant.
    payee({QStringLiteral("005"),
           NERI,
           QStringLiteral("NERI"),
           QStringLiteral("GIUSEPPE"),
           QStringLiteral("X"),
           QString(),
           {}});
    openPayeeOf(QStringLiteral("001"), ROSSI);
    // The answer is queued before the click, because the message comes up while the click is being
    // handled.
    office->dialogs.answer(vbOK);
    openList(4);
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Lista percettori defunti solo con 'Tipo percettore = E Erede'"));
    EXPECT_FALSE(popUp()->isVisible());
    EXPECT_EQ(window->INDICELISTA, 0) << "a refused button is not the last one opened";

    type(11, QStringLiteral("e"));
    openList(4);
    EXPECT_EQ(label(QStringLiteral("LabTabmin")), QStringLiteral(" Lista percettori deceduti"));
    EXPECT_EQ(lines(popUpList()),
              QStringList{QStringLiteral("001 ") + VERDI + QStringLiteral(" VERDI LUIGI")});
    pick(0);
    EXPECT_EQ(box(13)->text(), VERDI);

    // The agent with no deceased payee of its own.
    office->dialogs.answer(vbNo);
    click(QStringLiteral("cmdselprec_1"));
    chooseCompany(QStringLiteral("005"));
    // This takes away the agent's one deceased payee, added at the start, so the list has nothing
    // to show although the type is "E".
    DATABASE.execute(QStringLiteral("UPDATE PERCETTORI SET PERC_11 = 'D' WHERE CODAZI = '005'"));
    openPayee(QStringLiteral("005"), BIANCHI);
    type(11, QStringLiteral("E"));
    office->dialogs.clear();
    office->dialogs.answer(vbOK);
    openList(4);
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Nessun percettore deceduto presente in archivio percettori"));
    EXPECT_FALSE(popUp()->isVisible());
    // Unlike the refusal for a wrong type, this button counts as opened: the type was accepted and
    // the list was emptied of the declarant's line before the message.
    EXPECT_EQ(window->INDICELISTA, 4);
    EXPECT_EQ(popUpList()->count(), 0);
}

} // namespace
} // namespace txtest
