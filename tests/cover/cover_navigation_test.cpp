// The list of declarations, its orders, previous and next by key, the save prompt on every way
// out of a changed cover page, and the close of the program.

#include "cover_window_fixture.h"
#include "loaded_copies.h"
#include "tests/support/child_process.h"
#include "tests/support/layout_check.h"

#include <QRadioButton>

namespace covertest {
namespace {

using Fields = std::map<QString, QVariant>;

// The four rows are chosen so that each order of the list gives a different sequence. By code they
// run 001, 002, 003, 004. By fiscal code they run 004, 003, 002, 001, and by name 004, 001, 003,
// 002. A row added or renamed here changes the expected lists of the tests below.
class CoverNavigationTest : public CoverWindowTest
{
protected:
    void SetUp() override
    {
        CoverWindowTest::SetUp();
        // 002 goes in before 001, so a list in code order cannot come about merely from the order
        // of insertion.
        insertRow(QStringLiteral("002"), QStringLiteral("BBBBBB00B00B000B"),
                  {{QStringLiteral("FR_3"), QStringLiteral("ROSSI")},
                   {QStringLiteral("FR_2"), QStringLiteral("MARIO")},
                   {QStringLiteral("FR_14"), QStringLiteral("M")}});
        insertRow(QStringLiteral("001"), QStringLiteral("CCCCCC00C00C000C"), company("ALFA SRL"));
        insertRow(QStringLiteral("003"), QStringLiteral("AAAAAA00A00A000A"),
                  {{QStringLiteral("FR_3"), QStringLiteral("ROSSI")},
                   {QStringLiteral("FR_2"), QStringLiteral("ANNA")},
                   {QStringLiteral("FR_14"), QStringLiteral("F")}});
        // The eleven digits are filled with five blanks to the sixteen characters of a personal
        // fiscal code. The empty name puts this row first in the order by name.
        insertRow(QStringLiteral("004"), QStringLiteral("01234567897     "), company(""));
        refreshList();
    }

    // Gives FR_3 and the head office address, enough for declaration 001 to pass the checks of a
    // store. When FR_21 is emptied the store is refused, which the save prompt test relies on.
    static Fields company(const char *name)
    {
        return {{QStringLiteral("FR_3"), QString::fromLatin1(name)},
                {QStringLiteral("FR_21"), QStringLiteral("MILANO")},
                {QStringLiteral("FR_22"), QStringLiteral("MI")},
                {QStringLiteral("FR_85"), QStringLiteral("F205")},
                {QStringLiteral("FR_23"), QStringLiteral("VIA ROMA 1")},
                {QStringLiteral("FR_24"), QStringLiteral("20100")}};
    }

    // Index 1 orders by fiscal code and 2 by name. The failed ASSERT_TRUE leaves this helper and
    // not the calling test, which then goes on with the old order.
    void order(int index)
    {
        auto *o = control<QRadioButton>(QStringLiteral("Option2_%1").arg(index));
        // The click goes 6 pixels from the left edge because a QRadioButton answers on its
        // indicator and label, so the middle of a wide button with a short label could miss.
        QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
        ASSERT_TRUE(o->isChecked());
    }

    // An opened declaration shows its code here after a blank, as in " 003", so comparisons need
    // that leading blank.
    QString heading() { return control<QLabel>(QStringLiteral("LabAZI"))->text(); }
};

TEST_F(CoverNavigationTest, ListLinesInEachOrder)
{
    const QString banner =
        QStringLiteral("-------------- INSERIMENTO NUOVO FRONTESPIZIO --------------");
    const QString l1 = QStringLiteral("001 CCCCCC00C00C000C ALFA SRL");
    const QString l2 = QStringLiteral("002 BBBBBB00B00B000B ROSSI MARIO");
    const QString l3 = QStringLiteral("003 AAAAAA00A00A000A ROSSI ANNA");
    // Six blanks end this line: five fill the fiscal code to sixteen characters and one separates
    // it from the empty name.
    const QString l4 = QStringLiteral("004 01234567897      ");
    EXPECT_EQ(lines(w().List1()), (QStringList{banner, l1, l2, l3, l4}));
    // By fiscal code the digit of 004 sorts before the letters, then come A (003), B (002) and C
    // (001).
    order(1);
    EXPECT_EQ(lines(w().List1()), (QStringList{banner, l4, l3, l2, l1}));
    // By name the empty one comes first, then ALFA. The two ROSSI are told apart by the first
    // name, ANNA before MARIO.
    order(2);
    EXPECT_EQ(lines(w().List1()), (QStringList{banner, l4, l1, l3, l2}));
    EXPECT_EQ(w().List1()->currentRow(), -1) << "no line is selected after a rebuild";

    clickLine(w().List1(), 0);
    EXPECT_FALSE(control<QPushButton>(QStringLiteral("Cmdcancella"))->isEnabled());
    EXPECT_FALSE(control<QPushButton>(QStringLiteral("CmdCambia"))->isEnabled());
    clickLine(w().List1(), 2);
    EXPECT_TRUE(control<QPushButton>(QStringLiteral("Cmdcancella"))->isEnabled());
    EXPECT_TRUE(control<QPushButton>(QStringLiteral("CmdCambia"))->isEnabled());

    // A line whose row has gone meanwhile opens nothing: the clerk is told, and the list is read
    // again.
    DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ?"),
                     {QStringLiteral("001")});
    office.dialogs.answer(vbOK);
    doubleClickLine(w().List1(), 2);
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_TRUE(office.dialogs.last().text.startsWith(
        QStringLiteral("La dichiarazione 001 c.f. CCCCCC00C00C000C non e' piu' in archivio")))
        << office.dialogs.last().text.toStdString();
    EXPECT_EQ(w().currentPage(), 0);
    EXPECT_TRUE(control<QWidget>(QStringLiteral("FrmSelezione"))->isVisible());
    // The list read again keeps the order by name and lacks 001 alone.
    EXPECT_EQ(lines(w().List1()), (QStringList{banner, l4, l3, l2}));
}

// A copy the reload made is marked in the list after its name with the declaration it is a copy
// of, and opens as any line does, its heading saying so too; the declaration it is a copy of is
// marked nowhere.
TEST_F(CoverNavigationTest, ACopyIsMarkedInTheList)
{
    // The copy has the fiscal code and name of 001, so apart from its code the mark is what tells
    // the two lines apart.
    insertRow(QStringLiteral("009"), QStringLiteral("CCCCCC00C00C000C"), company("ALFA SRL"));
    loadedcopy::mark(DATABASE, QStringLiteral("009"), QStringLiteral("CCCCCC00C00C000C"),
                     QStringLiteral("001"));
    refreshList();
    const QString copy = QStringLiteral("009 CCCCCC00C00C000C ALFA SRL (copia della 001)");
    const QStringList shown = lines(w().List1());
    EXPECT_TRUE(shown.contains(copy)) << shown.join(u'\n').toStdString();
    // QStringList::contains compares whole lines, so a mark added after the name of 001 would make
    // this fail.
    EXPECT_TRUE(shown.contains(QStringLiteral("001 CCCCCC00C00C000C ALFA SRL")))
        << shown.join(u'\n').toStdString();
    doubleClickLine(w().List1(), int(shown.indexOf(copy)));
    EXPECT_TRUE(heading().contains(QStringLiteral("009"))) << heading().toStdString();
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabCOGNODEN"))->text(),
              QStringLiteral(" ALFA SRL (copia della 001)"));
    txtest::screenshot(window.get(), QStringLiteral("cover_copy_heading"));
    // 001 is opened after its copy to show that the mark does not linger in the heading.
    refreshList();
    openDeclaration(QStringLiteral("001"));
    EXPECT_EQ(heading(), QStringLiteral(" 001"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabCOGNODEN"))->text(), QStringLiteral(" ALFA SRL"));
}

TEST_F(CoverNavigationTest, PreviousAndNextFollowTheKeyWhateverTheListOrder)
{
    // In the order by name the line after 003 is 002, while the next key is 004. Arriving at 004
    // below therefore proves that the buttons follow the key.
    order(2);
    openDeclaration(QStringLiteral("003"));
    EXPECT_EQ(heading(), QStringLiteral(" 003"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabCOGNODEN"))->text(),
              QStringLiteral(" ROSSI ANNA"));
    click(QStringLiteral("cmdavanti"));
    click(QStringLiteral("cmdfronsuc"));
    EXPECT_EQ(heading(), QStringLiteral(" 004"));
    EXPECT_EQ(w().currentPage(), 2) << "the page on screen stays";
    office.dialogs.answer(vbOK);
    // 004 is the last key, so the button raises a box and the declaration on screen stays.
    click(QStringLiteral("cmdfronsuc"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Ultimo frontespizio"));
    EXPECT_EQ(heading(), QStringLiteral(" 004"));
    click(QStringLiteral("cmdfronprec"));
    EXPECT_EQ(heading(), QStringLiteral(" 003"));
    // Two steps back from 003 pass over 002 and reach 001, the first key.
    click(QStringLiteral("cmdfronprec"));
    click(QStringLiteral("cmdfronprec"));
    EXPECT_EQ(heading(), QStringLiteral(" 001"));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdfronprec"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Primo frontespizio"));
    EXPECT_EQ(heading(), QStringLiteral(" 001"));
    click(QStringLiteral("cmdfronsuc"));
    EXPECT_EQ(heading(), QStringLiteral(" 002"));
    // The box is read as well as the heading, to show that the record itself was loaded.
    EXPECT_EQ(w().Text1(2)->text(), QStringLiteral("MARIO"));

    // Back on the list the keys go to the list, not to the button gone with its page; opening
    // from the list always shows page 1.
    click(QStringLiteral("cmdselprec"));
    EXPECT_EQ(QApplication::focusWidget(), control<QListWidget>(QStringLiteral("List1")));
    openDeclaration(QStringLiteral("001"));
}

TEST_F(CoverNavigationTest, PageButtonsCycleAndFocusTheFirstBox)
{
    openDeclaration(QStringLiteral("001"));
    // Page 1 is the first, so going back wraps to page 4, and going forward from page 4 wraps to
    // page 1.
    click(QStringLiteral("cmdindietro"));
    EXPECT_EQ(w().currentPage(), 4);
    EXPECT_TRUE(w().Text1(47)->hasFocus());
    click(QStringLiteral("cmdavanti"));
    EXPECT_EQ(w().currentPage(), 1);
    EXPECT_TRUE(w().Check1(4)->hasFocus());
    click(QStringLiteral("cmdavanti"));
    EXPECT_TRUE(w().Text1(86)->hasFocus());
    click(QStringLiteral("cmdavanti"));
    EXPECT_TRUE(w().Text1(43)->hasFocus());
    // Moving the focus through the boxes of four pages must not set the change flag, or the save
    // prompt would appear for a page nobody edited.
    EXPECT_EQ(SWVARIAZ, 0) << "changing page is no change";
}

// One way of leaving a changed page and what must follow. A store happens for Yes when the checks
// pass; Cancel, or a Yes whose store is refused, keeps the page.
struct Leaving
{
    const char *button;
    int answer;
    bool refused; // the store that Yes runs fails its checks
    bool stays;
    // Whether FR_7 of declaration 001 holds the typed text afterwards.
    bool stored;
};

TEST_F(CoverNavigationTest, SavePromptOnLeavingAChangedPage)
{
    const Leaving cases[] = {
        {"cmdfronsuc", vbCancel, false, true, false}, {"cmdfronsuc", vbNo, false, false, false},
        {"cmdfronsuc", vbYes, false, false, true},    {"cmdfronsuc", vbYes, true, true, false},
        {"cmdselprec", vbCancel, false, true, false}, {"cmdselprec", vbNo, false, false, false},
        {"cmdselprec", vbYes, false, false, true},    {"cmdselprec", vbYes, true, true, false},
    };
    const QString cfd = QStringLiteral("CCCCCC00C00C000C");
    for (const Leaving &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.button << " answer " << c.answer << (c.refused ? " refused" : ""));
        // The cases share one database. A Yes leaves AB in FR_7, which would spoil the next case
        // that expects nothing stored, so the rows are put back before each.
        DATABASE.execute(QStringLiteral("UPDATE FRONTESPIZIO SET FR_7 = NULL, FR_21 = ?"),
                         {QStringLiteral("MILANO")});
        refreshList();
        openDeclaration(QStringLiteral("001"));
        click(QStringLiteral("cmdavanti"));
        // Cleared here so that the first box found after the click is the save prompt of this
        // case.
        office.dialogs.clear();
        // One box is changed on page 2 and one on page 1. Going back to page 1 between them also
        // fixes the page that the staying cases expect to find.
        typeField(87, QStringLiteral("x"));
        click(QStringLiteral("cmdindietro"));
        typeField(7, QStringLiteral("ab"));
        if (c.refused)
            retype(21, QString());
        ASSERT_EQ(SWVARIAZ, 1);
        office.dialogs.answer(c.answer);
        // A refused Yes raises two boxes, the prompt and then the message of the failed check, so
        // a second answer is queued.
        if (c.refused)
            office.dialogs.answer(vbOK);
        click(QString::fromLatin1(c.button));

        ASSERT_GE(office.dialogs.shown().size(), 1);
        const txtest::Box &prompt = office.dialogs.shown().first();
        EXPECT_EQ(prompt.text, QStringLiteral("Sono state effettuate delle variazioni\rSalvare ?"));
        EXPECT_EQ(prompt.buttons, platform::vbYesNoCancel);
        EXPECT_EQ(prompt.icon, platform::vbQuestion);
        EXPECT_EQ(stored(QStringLiteral("001"), cfd, QStringLiteral("FR_7")).toString(),
                  c.stored ? QStringLiteral("AB") : QString());
        if (c.stays) {
            EXPECT_EQ(w().currentPage(), 1);
            EXPECT_EQ(heading(), QStringLiteral(" 001"));
            EXPECT_EQ(w().Text1(7)->text(), QStringLiteral("AB"));
            if (c.refused) {
                EXPECT_EQ(office.dialogs.last().text,
                          QStringLiteral("Inserire Comune sede legale "));
                EXPECT_TRUE(marked(w().Text1(21)));
            }
            // The page still counts as changed here. The flag is reset by hand so that going back
            // to the list below asks nothing and the next case starts from the list.
            SWVARIAZ = 0;
        } else if (QLatin1String(c.button) == QLatin1String("cmdfronsuc")) {
            EXPECT_EQ(heading(), QStringLiteral(" 002"));
            EXPECT_EQ(SWVARIAZ, 0);
        } else {
            EXPECT_TRUE(control<QWidget>(QStringLiteral("FrmSelezione"))->isVisible());
            EXPECT_EQ(w().currentPage(), 0);
        }
        // Without a change the buttons ask nothing.
        if (w().currentPage() != 0) {
            office.dialogs.clear();
            click(QStringLiteral("cmdselprec"));
            EXPECT_TRUE(office.dialogs.shown().isEmpty());
        }
    }
}

// Leaving a declaration with No discards what was typed: the row is read again.
TEST_F(CoverNavigationTest, NoOnTheFirstDeclarationReloadsIt)
{
    openDeclaration(QStringLiteral("001"));
    typeField(7, QStringLiteral("zz"));
    office.dialogs.answer(vbNo);
    // Two boxes come in turn: No answers the save prompt, then OK closes the notice that 001 has
    // no declaration before it.
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdfronprec"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Primo frontespizio"));
    // FR_7 was empty in the table, so an empty box shows that the typed ZZ was dropped although
    // the declaration on screen is the same.
    EXPECT_EQ(w().Text1(7)->text(), QString());
    EXPECT_EQ(heading(), QStringLiteral(" 001"));
}

// One way out of the program, the answers to give, and whether the process ends, FR_7 is stored,
// and how many boxes appear.
struct Exit
{
    const char *how; // "list", "bar", "closebox"
    QList<int> answers;
    bool ends;
    bool stored;
    int boxes;
};

// Each way out runs in a child process, because one that succeeds ends the process and would take
// the test run with it. The expectations that fail in the child come back in result.failures.
TEST_F(CoverNavigationTest, LeavingTheProgram)
{
    // The close box ends the program from a changed page with no question and no store, unlike the
    // button on the bar, which asks first.
    const Exit cases[] = {
        {"list", {}, true, false, 0},     {"bar", {vbCancel}, false, false, 1},
        {"bar", {vbNo}, true, false, 1},  {"bar", {vbYes}, true, true, 1},
        {"closebox", {}, true, false, 0},
    };
    const QString cfd = QStringLiteral("CCCCCC00C00C000C");
    for (const Exit &c : cases) {
        // QList::value gives 0 when a case has no answers, so the trace needs no test for an empty
        // list.
        SCOPED_TRACE(testing::Message() << c.how << " " << c.answers.value(0));
        const QString how = QString::fromLatin1(c.how);
        DATABASE.execute(QStringLiteral("UPDATE FRONTESPIZIO SET FR_7 = NULL"));
        const txtest::ChildResult result = txtest::runInChild(
            [&] {
                // A forked child cannot paint (the painter's worker threads stayed behind).
                w().setUpdatesEnabled(false);
                if (how != QStringLiteral("list")) {
                    openDeclaration(QStringLiteral("001"));
                    typeField(7, QStringLiteral("q"));
                }
                if (how == QStringLiteral("list"))
                    click(QStringLiteral("cmduscita_1"));
                else if (how == QStringLiteral("bar"))
                    click(QStringLiteral("cmduscita_0"));
                else
                    w().close();
            },
            c.answers);
        EXPECT_TRUE(result.failures.isEmpty()) << result.failures.toStdString();
        EXPECT_EQ(result.ended, c.ends);
        EXPECT_EQ(result.boxes.size(), c.boxes);
        // Read by the parent after the child has finished, so it shows what really reached the
        // database.
        EXPECT_EQ(stored(QStringLiteral("001"), cfd, QStringLiteral("FR_7")).toString(),
                  c.stored ? QStringLiteral("Q") : QString());
    }
}

} // namespace
} // namespace covertest
