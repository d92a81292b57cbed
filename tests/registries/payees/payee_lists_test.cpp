// The declaration list, the payee list under its header, the choice of a company and of a payee,
// the moves between payees and the start without a cover page.

#include "loaded_copies.h"
#include "payees_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/copy_mark.h"
#include "tests/support/layout_check.h"

#include <QThreadPool>

using namespace platform;
using registries::ANAGPERC;

namespace txtest {
namespace {

// Gives exactly n characters whatever the length of the text, by cutting a long one and filling a
// short one with blanks. The columns of the list depend on it.
QString pad(const QString &text, int n)
{
    return text.left(n).leftJustified(n, QLatin1Char(' '));
}

// A declaration or agent line: code, fiscal code, name, blanks and the declaration's tail.
QString companyLine(const QString &codazi, const QString &cf, const QString &name,
                    const QString &tail)
{
    // The widths are 3 + 1 + 16 + 1 + 60 + 30 = 111, and the 19 characters of the tail bring a
    // line to 130. A name longer than 60 is cut, so the tail stays in its place.
    return codazi + QLatin1Char(' ') + pad(cf.trimmed(), 16) + QLatin1Char(' ') + pad(name, 60) +
           QString(30, QLatin1Char(' ')) + tail;
}

// The tail is the declarant's fiscal code filled to 16 and the company of the declaration. Agents
// of 001 carry this same tail behind their own code and name, which ties their line to the
// declaration.
const QString tail001 = QStringLiteral("01234567897     001");
const QString tail002 = QStringLiteral("GLLFNC66E05A944E002");
// The 21 blanks put the text under the name column: three for the company, a blank, 16 for the
// fiscal code and another blank.
const QString presented001 =
    QString(21, QLatin1Char(' ')) + QStringLiteral("Presentata dalla ditta 001 ALFA SPA ");

// The office is not seeded here, so there is no cover page to find. The refusal ends the program,
// which is why the window is loaded in a child process: its end and the boxes it showed are
// reported back to the test.
TEST_F(PayeeWindowTest, WithoutCoverPageTheProgramRefusesToRunAndGoesBack)
{
    // Pooled work is finished before the child is started, so that no task of this process is
    // running at that moment.
    QThreadPool::globalInstance()->waitForDone();
    const ChildResult r = runInChild(
        [this] {
            window = std::make_unique<ANAGPERC>();
            window->load();
        },
        {vbOK});
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].text,
              QStringLiteral("Inserire prima il frontespizio per accedere al programma\r\r") +
                  payeeCaption.trimmed());
}

// The added rows make the orders tell themselves apart. Among the agents of 001, 004 comes before
// 005 by company and by name (AAA before BETA) but after it by fiscal code, 99999999999 against
// 12345678903. The 003 of ZETA comes last by company and name, yet before 002 by fiscal code.
TEST_F(PayeeWindowTest, DeclarationListInEachOrderWithTheAgentsUnderTheirDeclaration)
{
    seedOffice();
    declaration(QStringLiteral("003"), QStringLiteral("AAAAAAAAAAAAAAAA"), QStringLiteral("ZETA"),
                QStringLiteral("ANGELO MARIA GIOVANNI BATTISTA"), QStringLiteral("M"), {});
    // Forty characters here, a blank and the 30 of the second part make 71, so the line has to cut
    // the name at 60.
    DATABASE.execute(QStringLiteral("UPDATE FRONTESPIZIO SET FR_3 = ? WHERE CODAZI = '003'"),
                     {QStringLiteral("ZETAZETAZETAZETAZETAZETAZETAZETAZETAZETA")});
    agent(QStringLiteral("004"), QStringLiteral("99999999999"), QStringLiteral("AAA"),
          QStringLiteral("ULTIMA"), QStringLiteral("001"));
    // There is no declaration 009, so this agent has nothing to be listed under.
    agent(QStringLiteral("006"), QStringLiteral("00000000000"), QStringLiteral("ORFANA"), QString(),
          QStringLiteral("009"));
    open();
    EXPECT_EQ(window->windowTitle(), payeeCaption);
    EXPECT_TRUE(frame(QStringLiteral("FrmSelezione_0"))->isVisible());
    EXPECT_FALSE(frame(QStringLiteral("FrmSelezione_1"))->isVisible());
    EXPECT_FALSE(window->header()->isVisible());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("Cmdcancella"))->isEnabled());

    const QString alfa =
        companyLine(QStringLiteral("001"), CFD_001, QStringLiteral("ALFA SPA"), tail001);
    const QString beta =
        companyLine(QStringLiteral("005"), CFS_005, QStringLiteral("BETA SRL"), tail001);
    const QString ultima = companyLine(QStringLiteral("004"), QStringLiteral("99999999999"),
                                       QStringLiteral("AAA ULTIMA"), tail001);
    const QString galli =
        companyLine(QStringLiteral("002"), CFD_002, QStringLiteral("GALLI FRANCA"), tail002);
    const QString zeta =
        companyLine(QStringLiteral("003"), QStringLiteral("AAAAAAAAAAAAAAAA"),
                    QStringLiteral("ZETAZETAZETAZETAZETAZETAZETAZETAZETAZETA ANGELO MARIA "
                                   "GIOVANNI BATTISTA"),
                    QStringLiteral("AAAAAAAAAAAAAAAA003"));
    EXPECT_EQ(zeta.size(), 130) << "a long name is cut at 60";
    // Each agent line is followed by the line naming the declaration that presents it, and the
    // pair stays together in whatever order the list is built.
    const QStringList byCode{alfa, ultima, presented001, beta, presented001, galli, zeta};
    EXPECT_EQ(lines(list(1)), byCode) << "an agent of a missing declaration is in no line";

    choose(QStringLiteral("Option2_1"));
    // The order holds at both levels: the declarations are sorted, and so are the agents within
    // 001, without an agent ever leaving its declaration.
    EXPECT_EQ(lines(list(1)),
              (QStringList{alfa, beta, presented001, ultima, presented001, zeta, galli}));
    choose(QStringLiteral("Option2_2"));
    EXPECT_EQ(lines(list(1)),
              (QStringList{alfa, ultima, presented001, beta, presented001, galli, zeta}));
}

// Heirs are listed through their deceased, directly under him, whatever their own code or name.
// ORFANO, whose deceased does not exist, and NIPOTE, whose deceased is himself an heir, therefore
// appear in no line.
TEST_F(PayeeWindowTest, ChoosingACompanyListsItsPayeesWithTheHeirsUnderTheDeceased)
{
    seedOffice();
    // An heir of nobody, an heir of an heir and a payee without a type.
    payee({QStringLiteral("001"),
           QStringLiteral("ORFANO"),
           QStringLiteral("ORFANO"),
           QStringLiteral("X"),
           QStringLiteral("E"),
           QStringLiteral("NESSUNO"),
           {}});
    payee({QStringLiteral("001"),
           QStringLiteral("NIPOTE"),
           QStringLiteral("NIPOTE"),
           QStringLiteral("X"),
           QStringLiteral("E"),
           ANNA,
           {}});
    // The type is Null, and the payee must still be listed as an ordinary one. The blanks at the
    // end of both names show that the line does not trim them.
    payee({QStringLiteral("001"),
           QStringLiteral("SENZATIPO"),
           QStringLiteral("SENZA "),
           QStringLiteral("TIPO "),
           QVariant(),
           QString(),
           {}});
    // Last by fiscal code and first by name, so that a single line tells the two orders apart.
    payee({QStringLiteral("001"),
           QStringLiteral("ZNZBTA70A01F205X"),
           QStringLiteral("ABATE"),
           QStringLiteral("ZENO"),
           QStringLiteral("C"),
           QString(),
           {}});
    open();
    chooseCompany(QStringLiteral("001"));
    EXPECT_FALSE(frame(QStringLiteral("FrmSelezione_0"))->isVisible());
    EXPECT_TRUE(frame(QStringLiteral("FrmSelezione_1"))->isVisible());
    EXPECT_TRUE(window->header()->isVisible());
    const QString note = QString(21, QLatin1Char(' ')) + QStringLiteral("EREDE DI VERDI LUIGI");
    const QStringList byCode{
        ANAGPERC::BANNER,
        QStringLiteral("001 ") + NERI + QStringLiteral(" NERI GIUSEPPE"),
        QStringLiteral("001 ") + ROSSI + QStringLiteral(" ROSSI MARIO"),
        QStringLiteral("001 SENZATIPO        SENZA  TIPO "), // names as stored
        QStringLiteral("001 ") + VERDI + QStringLiteral(" VERDI LUIGI"),
        QStringLiteral("001 ") + ANNA + QStringLiteral(" VERDI ANNA"),
        note,
        QStringLiteral("001 ") + PAOLO + QStringLiteral(" VERDI PAOLO"),
        note,
        QStringLiteral("001 ZNZBTA70A01F205X ABATE ZENO"),
    };
    EXPECT_EQ(lines(list(2)), byCode);
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("Cmdcancella"))->isEnabled());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("CmdCambia"))->isEnabled());

    // The company chosen is itself the declarant, so both halves of the heading name 001.
    EXPECT_EQ(label(QStringLiteral("LabAZI")), QStringLiteral(" 001"));
    EXPECT_EQ(label(QStringLiteral("LabCFD")), QLatin1Char(' ') + CFD_001);
    EXPECT_EQ(label(QStringLiteral("LabCOGNODEN")), QStringLiteral(" ALFA SPA"));
    EXPECT_EQ(label(QStringLiteral("LabAZIsost")), QStringLiteral(" 001"));
    EXPECT_EQ(label(QStringLiteral("LABCFsost")), QStringLiteral(" 01234567897"));
    EXPECT_EQ(label(QStringLiteral("LabCOGNODENsost")), QStringLiteral(" ALFA SPA"));
    EXPECT_EQ(window->CFDSELEZ, CFD_001);
    EXPECT_EQ(window->CFSSELEZ, CFD_001);

    choose(QStringLiteral("Option1_1"));
    // ABATE moves from the last place to the one under the banner. The others keep their order,
    // and ANNA and PAOLO remain below VERDI with their notes.
    QStringList byName = byCode;
    byName.move(byName.size() - 1, 1);
    EXPECT_EQ(lines(list(2)), byName);

    // A company chosen again comes back in fiscal-code order.
    click(QStringLiteral("CmdListAziSost"));
    EXPECT_TRUE(frame(QStringLiteral("FrmSelezione_0"))->isVisible());
    EXPECT_FALSE(window->header()->isVisible());
    // The heading is emptied as well as hidden, so nothing of the earlier company is left to show
    // when it appears again.
    EXPECT_EQ(label(QStringLiteral("LabAZI")), QString());
    chooseCompany(QStringLiteral("001"));
    EXPECT_EQ(lines(list(2)), byCode);
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("Option1_0"))->isChecked());

    // Row 2 is ROSSI and switches the buttons on; row 0 is the banner and switches them off again.
    clickLine(list(2), 2);
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("Cmdcancella"))->isEnabled());
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("CmdCambia"))->isEnabled());
    clickLine(list(2), 0);
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("Cmdcancella"))->isEnabled());
}

// 009 is 001's declaration loaded again by the reload, recorded as its copy, and presents the agent
// 007: the copy's line and the line naming it as presenting carry the mark, their columns and key
// where they were; chosen, the copy's heading says so, and its name beside "Sostituto" is the
// line's name alone. 001 is marked nowhere.
TEST_F(PayeeWindowTest, ACopyIsMarkedInTheListAndInTheHeading)
{
    seedOffice();
    declaration(QStringLiteral("009"), CFD_001, QStringLiteral("ALFA SPA"), QString(), QString(),
                QStringLiteral("00000000"));
    // The copy is recorded before open(), as the list is built when the window opens.
    loadedcopy::mark(DATABASE, QStringLiteral("009"), CFD_001, QStringLiteral("001"));
    agent(QStringLiteral("007"), QStringLiteral("11111111111     "), QStringLiteral("GAMMA"),
          QStringLiteral("SNC"), QStringLiteral("009"));
    open();
    expectCopyLine(list(1), QStringLiteral("009"), CFD_001, QStringLiteral(" (copia della 001)"),
                   CFD_001 + QStringLiteral("009"));
    EXPECT_TRUE(shownLine(list(1), QString(21, QLatin1Char(' ')) +
                                       QStringLiteral("Presentata dalla ditta 009"))
                    .trimmed()
                    .endsWith(QStringLiteral(" (copia della 001)")));
    // Two and no more: the line of 009 and the one naming it under the agent 007. A third mark
    // would mean that 001 or one of its agents had been taken for a copy.
    EXPECT_EQ(markedLines(list(1)), 2);
    EXPECT_TRUE(lines(list(1)).contains(
        companyLine(QStringLiteral("001"), CFD_001, QStringLiteral("ALFA SPA"), tail001)));
    chooseCompany(QStringLiteral("009"));
    EXPECT_EQ(label(QStringLiteral("LabCOGNODEN")), QStringLiteral(" ALFA SPA (copia della 001)"));
    EXPECT_EQ(label(QStringLiteral("LabCOGNODENsost")), QStringLiteral(" ALFA SPA"));
    // The mark belongs to what is shown; the code the window works with stays the plain one.
    EXPECT_EQ(window->CFDSELEZ, CFD_001);
    EXPECT_EQ(layoutFaults(window.get()).join(QLatin1Char('\n')).toStdString(), "");
    screenshot(window.get(), QStringLiteral("payees_copy_heading"));

    open();
    chooseCompany(QStringLiteral("001"));
    EXPECT_EQ(label(QStringLiteral("LabCOGNODEN")), QStringLiteral(" ALFA SPA"));
}

// The line under an agent stands for the agent and not for the declaration it mentions. The
// heading then splits: 005 as the one whose payees are listed, 001 as the declarant, and CFSSELEZ
// and CFDSELEZ part in the same way.
TEST_F(PayeeWindowTest, APresentingLineChoosesTheAgentAboveIt)
{
    seedOffice();
    open();
    const int agentLine = lineStarting(list(1), QStringLiteral("005 "));
    doubleClickLine(list(1), agentLine + 1);
    EXPECT_EQ(label(QStringLiteral("LabAZIsost")), QStringLiteral(" 005"));
    EXPECT_EQ(label(QStringLiteral("LABCFsost")), QStringLiteral(" 12345678903"));
    EXPECT_EQ(label(QStringLiteral("LabCOGNODENsost")), QStringLiteral(" BETA SRL"));
    EXPECT_EQ(label(QStringLiteral("LabAZI")), QStringLiteral(" 001")) << "the declarant";
    EXPECT_EQ(window->CFSSELEZ, CFS_005);
    EXPECT_EQ(window->CFDSELEZ, CFD_001);
    EXPECT_EQ(lines(list(2)),
              (QStringList{ANAGPERC::BANNER,
                           QStringLiteral("005 ") + BIANCHI + QStringLiteral(" BIANCHI GIANNI"),
                           QStringLiteral("005 ") + ROSSI + QStringLiteral(" ROSSI MARIO")}));
}

TEST_F(PayeeWindowTest, OpeningAPayeeLoadsItsRowAndTheNoteLineOpensTheHeir)
{
    seedOffice();
    open();
    chooseCompany(QStringLiteral("001"));
    // One line below ANNA is her note, which names VERDI; opening it must load ANNA and not the
    // deceased it speaks of.
    doubleClickLine(list(2), payeeLine(QStringLiteral("001"), ANNA) + 1);
    ASSERT_TRUE(window->recordPage()->isVisible());
    EXPECT_TRUE(window->buttonBar()->isVisible());
    EXPECT_TRUE(window->header()->isVisible());
    EXPECT_FALSE(frame(QStringLiteral("FrmSelezione_1"))->isVisible());
    EXPECT_EQ(label(QStringLiteral("Label1_3")), QLatin1Char(' ') + ANNA);
    EXPECT_EQ(box(1)->text(), QStringLiteral("VERDI"));
    EXPECT_EQ(box(2)->text(), QStringLiteral("ANNA"));
    EXPECT_EQ(box(4)->text(), QStringLiteral("21/05/1970"));
    EXPECT_EQ(box(11)->text(), QStringLiteral("E"));
    EXPECT_EQ(box(13)->text(), VERDI);
    EXPECT_EQ(box(12)->text(), QStringLiteral("V0001"));
    EXPECT_FALSE(box(12)->isEnabled());
    EXPECT_EQ(box(7)->text(), QString()) << "a Null field shows empty";
    EXPECT_TRUE(box(1)->hasFocus());
    // Filling the boxes from the row must not count as a change by the user, so SWVARIAZ is 0 once
    // the payee is loaded.
    EXPECT_EQ(SWVARIAZ, 0);
    EXPECT_EQ(window->CFPSELEZ, ANNA);
}

// The rows are the banner 0, NERI 1, ROSSI 2, VERDI 3, ANNA 4, her note 5, PAOLO 6, his note 7.
// Moving on from ANNA has to skip row 5, and moving back from NERI has to stop before row 0.
TEST_F(PayeeWindowTest, MovesWalkTheListPassingOverTheHeirNotes)
{
    seedOffice();
    open();
    chooseCompany(QStringLiteral("001"));
    openPayee(QStringLiteral("001"), NERI);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdpercprec"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Primo percettore per l'azienda 001 ALFA SPA"));
    EXPECT_EQ(office->dialogs.last().title, payeeCaption);
    EXPECT_EQ(window->CFPSELEZ, NERI) << "the banner is never loaded";

    const QString walk[] = {ROSSI, VERDI, ANNA, PAOLO};
    for (const QString &cfp : walk) {
        click(QStringLiteral("cmdpercsuc"));
        EXPECT_EQ(window->CFPSELEZ, cfp);
        EXPECT_EQ(label(QStringLiteral("Label1_3")), QLatin1Char(' ') + cfp);
    }
    // The last payee is an heir: its note line is the last line.
    office->dialogs.clear();
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdpercsuc"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Ultimo percettore per l'azienda 001 ALFA SPA"));
    // The attempt to go on has moved the current line from row 6 to the note in row 7. The first
    // step back therefore returns to PAOLO, and the second passes over row 5 to reach ANNA.
    EXPECT_EQ(list(2)->currentRow(), list(2)->count() - 1);
    click(QStringLiteral("cmdpercprec"));
    EXPECT_EQ(window->CFPSELEZ, PAOLO) << "back from the note line to the same heir";
    click(QStringLiteral("cmdpercprec"));
    EXPECT_EQ(window->CFPSELEZ, ANNA) << "the note line between the heirs is passed over";
    // The count is still that of the notice at the end of the list: neither step back raised a
    // box.
    EXPECT_EQ(office->dialogs.shown().size(), 1);
}

TEST_F(PayeeWindowTest, BackToThePayeesShowsTheListUnbuiltAndToTheDeclarationsRebuiltWithTheFocus)
{
    seedOffice();
    open();
    chooseCompany(QStringLiteral("001"));
    openPayee(QStringLiteral("001"), ROSSI);
    type(1, QStringLiteral("ROSSINI"));
    // The change is stored before leaving the page, so going back has nothing to ask and the old
    // name seen in the list can come just from the list itself.
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(field(QStringLiteral("001"), ROSSI, QStringLiteral("PERC_1")),
              QStringLiteral("ROSSINI"));
    click(QStringLiteral("cmdselprec_0"));
    EXPECT_TRUE(frame(QStringLiteral("FrmSelezione_1"))->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), list(2)) << "not the button gone with its page";
    EXPECT_TRUE(window->header()->isVisible());
    EXPECT_FALSE(window->recordPage()->isVisible());
    EXPECT_EQ(list(2)->item(payeeLine(QStringLiteral("001"), ROSSI))->text(),
              QStringLiteral("001 ") + ROSSI + QStringLiteral(" ROSSI MARIO"))
        << "the old names until the list is built again";

    openPayee(QStringLiteral("001"), ROSSI);
    click(QStringLiteral("cmdselprec_1"));
    EXPECT_TRUE(frame(QStringLiteral("FrmSelezione_0"))->isVisible());
    EXPECT_FALSE(window->header()->isVisible());
    EXPECT_FALSE(window->recordPage()->isVisible());
    // No company is left chosen, and the focus is on the list, ready for the keyboard.
    EXPECT_EQ(list(1)->currentRow(), -1);
    EXPECT_EQ(QApplication::focusWidget(), list(1));
    chooseCompany(QStringLiteral("001"));
    // Choosing the company builds the list from the stored rows, and the new name appears at last.
    EXPECT_EQ(list(2)->item(payeeLine(QStringLiteral("001"), ROSSI))->text(),
              QStringLiteral("001 ") + ROSSI + QStringLiteral(" ROSSINI MARIO"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

// Each exit button ends the program, so each is pressed in a child process of its own. An empty
// list of boxes shows that leaving from these pages asks for no confirmation.
TEST_F(PayeeWindowTest, ExitFromTheSelectionPagesAsksNothing)
{
    seedOffice();
    // The seeded database is closed here, and each child opens the window for itself.
    CHIUDIDATABASE();
    QThreadPool::globalInstance()->waitForDone();
    for (const char *button : {"cmduscita_1", "cmduscita_2"}) {
        const QString name = QString::fromLatin1(button);
        const ChildResult r = runInChild([this, name] {
            open();
            // The second button belongs to the payee page, which is shown once a company has been
            // chosen.
            if (name == QLatin1String("cmduscita_2"))
                chooseCompany(QStringLiteral("001"));
            click(name);
        });
        EXPECT_TRUE(r.ended) << button;
        EXPECT_TRUE(r.boxes.isEmpty()) << button;
    }
}

} // namespace
} // namespace txtest
