// The window as a user meets it: the start without a cover page, the page buttons and where they
// put the focus, the buttons that move between certifications, and leaving.
#include "empl_fixture.h"
#include "tests/support/child_process.h"

using namespace empltest;
using platform::vbCancel;
using platform::vbNo;
using platform::vbOK;

namespace {

// Drives the window through its buttons and boxes and reads back what is on screen, the message
// boxes raised and the change flag SWVARIAZ. The answer to a message box is set before the click
// that raises it, since the box appears while the click is being handled. Where the program is
// expected to end, the steps run in a child process and the test examines its result. The tests on
// the pages start from openFirstOfTwo, the others from an earlier point such as the bare
// declaration list.
class WindowTest : public EmplTest
{
protected:
    // ROSSI with two certifications, the first one opened.
    void openFirstOfTwo()
    {
        seedOffice();
        // The incomes differ so that the first box alone tells which certification is on screen:
        // 10,00 or 20,00.
        certification("001", CFD_001, ROSSI, {{"LDIP1_1", 10}});
        certification("001", CFD_001, ROSSI, {{"LDIP1_1", 20}});
        // The seed has to come first: without a cover page the program ends as it opens.
        open();
        chooseCompany("001 ");
        choosePayee("001 " + ROSSI);
        // Row 0 of the list stands for a new certification, so 1 is the first stored one.
        openCertification(1);
    }
};

} // namespace

TEST_F(WindowTest, WithoutACoverPageTheProgramSaysSoAndEnds)
{
    // Opens the database without seeding it, so that no cover page exists.
    office->openYearDatabase();
    // The program ends on this path and would take the test run with it, so it runs in a child
    // that answers the box with OK.
    const ChildResult r = runInChild([&] { open(); }, {vbOK});
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].text, "Inserire prima il frontespizio per accedere al programma\r\r"
                               "Gestione Modello 770/2007 (Semplificato) - Certificazioni Lavoro "
                               "dipendente / Assimilati /Assistenza fiscale");
}

TEST_F(WindowTest, LoadShowsTheDeclarationListOnly)
{
    seedOffice();
    open();
    EXPECT_EQ(window->windowTitle(), " Gestione Modello 770/2007 (Semplificato) - Certificazioni "
                                     "Lavoro dipendente / Assimilati /Assistenza fiscale");
    EXPECT_TRUE(shown("FrmSelezione_0"));
    for (const char *hidden : {"FrmSelezione_1", "Frmtestata", "Frmbottoni", "Framecodif"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    // -1 means that none of the pages is visible.
    EXPECT_EQ(window->visiblePage(), -1);
    EXPECT_FALSE(find<QPushButton>("Cmdcancella")->isEnabled());
    EXPECT_TRUE(find<QRadioButton>("Option3_0")->isChecked());
}

TEST_F(WindowTest, PageButtonsGoRoundAndFocusTheFirstBox)
{
    openFirstOfTwo();
    struct Step
    {
        const char *button;
        int page; // shown afterwards, 0 to 13
        // With focus, this makes the pair of arguments for box(): the part and the number of the
        // box that must have the focus.
        int table;
        int focus;
    };
    // The first two steps cross the ends in both directions, 0 to 13 and 13 to 0. The focus can
    // depend on the direction: page 6 starts at box 125 when reached from page 5, but at 108 when
    // reached back from page 7.
    const Step steps[] = {
        {"cmdindietro", 13, 4, 46}, {"cmdavanti", 0, 1, 1},    {"cmdavanti", 1, 1, 66},
        {"cmdavanti", 2, 1, 33},    {"cmdavanti", 3, 2, 1},    {"cmdavanti", 4, 2, 43},
        {"cmdavanti", 5, 2, 102},   {"cmdavanti", 6, 2, 125},  {"cmdavanti", 7, 2, 59},
        {"cmdindietro", 6, 2, 108}, {"cmdavanti", 7, 2, 59},   {"cmdavanti", 8, 3, 3},
        {"cmdavanti", 9, 3, 15},    {"cmdavanti", 10, 3, 133}, {"cmdavanti", 11, 4, 1},
        {"cmdavanti", 12, 4, 24},   {"cmdavanti", 13, 4, 46},  {"cmdavanti", 0, 1, 1},
    };
    SWVARIAZ = 1; // the page buttons never ask
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.button) + " to " + std::to_string(s.page));
        click(s.button);
        EXPECT_EQ(window->visiblePage(), s.page);
        // Pages count from 0 in the code and from 1 in the title, so page 13 reads 14 di 14.
        EXPECT_EQ(find<QGroupBox>(QString("Frmmoduli_%1").arg(s.page))->title(),
                  QString(" Pagina (%1 di 14) ").arg(s.page + 1));
        EXPECT_EQ(QApplication::focusWidget(), box(s.table, s.focus));
    }
    // Turning pages stays within one certification, so the pending change is neither stored nor
    // dropped.
    EXPECT_EQ(SWVARIAZ, 1);
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

TEST_F(WindowTest, CertificationButtonsMoveAndSayWhereTheListEnds)
{
    openFirstOfTwo();
    office->dialogs.answer(vbOK);
    click("cmdcertifprec");
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              "Sei alla prima certificazione per il percettore\r\r" + ROSSI + " ROSSI M.");
    EXPECT_EQ(box(1, 1)->text(), "10,00");

    // No answer is set for this click: with nothing changed, the move goes through without a
    // question.
    click("cmdcertifsuc");
    EXPECT_EQ(box(1, 1)->text(), "20,00");
    EXPECT_EQ(label("LabCertifDip"), "00000002");

    office->dialogs.answer(vbOK);
    click("cmdcertifsuc");
    EXPECT_EQ(office->dialogs.last().text,
              "Sei all'ultima certificazione per il percettore\r\r" + ROSSI + " ROSSI M.");
    EXPECT_EQ(box(1, 1)->text(), "20,00");
}

TEST_F(WindowTest, ChangesAreAskedAboutBeforeMoving)
{
    openFirstOfTwo();
    box(1, 1)->setText("77");
    // The flag is set directly, without going through the keyboard; the question depends on it.
    SWVARIAZ = 1;

    office->dialogs.answer(vbCancel);
    click("cmdcertifsuc");
    EXPECT_EQ(office->dialogs.last().text, "Sono state effettuate delle variazioni\rSalvare ?");
    EXPECT_EQ(box(1, 1)->text(), "77,00") << "Cancel stays";
    // The flag survives Cancel, so the same click asks again below.
    EXPECT_EQ(SWVARIAZ, 1);

    office->dialogs.answer(vbNo);
    click("cmdcertifsuc");
    EXPECT_EQ(box(1, 1)->text(), "20,00") << "No discards and moves";
    EXPECT_EQ(SWVARIAZ, 0);

    box(1, 1)->setText("88");
    SWVARIAZ = 1;
    office->dialogs.answer(vbCancel);
    // The way back is tried on both buttons, Cancel on this one and No on the other.
    click("cmdselprec_0");
    EXPECT_EQ(window->visiblePage(), 0) << "Cancel keeps the pages";
    office->dialogs.answer(vbNo);
    click("cmdselprec_1");
    EXPECT_TRUE(shown("FrmSelezione_0"));
    EXPECT_EQ(window->CODAZISEL, "") << "nothing is chosen on the rebuilt list";
}

TEST_F(WindowTest, UscitaOnThePagesAsksAndCancelStays)
{
    openFirstOfTwo();
    SWVARIAZ = 1;
    // Cancel keeps the program running, so this test needs no child process.
    office->dialogs.answer(vbCancel);
    click("cmduscita_0");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(office->dialogs.shown().size(), 1);
}

TEST_F(WindowTest, UscitaOnTheListsEndsWithoutAQuestion)
{
    seedOffice();
    const ChildResult r = runInChild([&] {
        open();
        // On the pages this flag would bring up the question; on the lists the program must end
        // without any box.
        SWVARIAZ = 1;
        QTest::mouseClick(window->findChild<QPushButton *>("cmduscita_1"), Qt::LeftButton);
    });
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(r.boxes.isEmpty());
}

// The window has the close box alone and a fixed size, but nothing in its description pins it:
// the user may move it, and it stays where it was put.
TEST_F(WindowTest, HasTheCloseBoxAloneAndMayBeMoved)
{
    seedOffice();
    open();
    EXPECT_FALSE(window->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    // Equal minimum and maximum sizes are how a Qt window is given a fixed size.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const QPoint moved = window->pos() + QPoint(40, 30);
    window->move(moved);
    // Lets pending events run first, so that a handler putting the window back would have acted
    // before the position is read.
    QTest::qWait(1);
    EXPECT_EQ(window->pos(), moved);
}
