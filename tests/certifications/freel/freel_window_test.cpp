// The way from the declarations to the payees and their certifications, and back.

#include "freel_fixture.h"
#include "loaded_copies.h"
#include "tests/support/copy_mark.h"
#include "tests/support/layout_check.h"

using namespace platform;

namespace txtest {
namespace {

// Pads the name column to 60 characters: ALFA SPA gets 52 blanks. leftJustified does not cut, so a
// longer name would push the key behind it out of its column.
const QString pad60(const QString &s)
{
    return s.leftJustified(60);
}

TEST_F(FreelTest, DeclarationListShowsDeclarantThenEachAgentWithItsPresentingLine)
{
    seedOffice();
    // Agent 007 has a blank in one name field and a null in the other, so its line must show the
    // text asking to complete the registry. Its fiscal code is padded to 16 characters, hence the
    // five blanks and the separator after its eleven digits in the expected line.
    DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_1, ASOST_2, "
                                    "ASOST_10) VALUES (?, ?, ?, ?, ?)"),
                     {QStringLiteral("007"), QStringLiteral("99999999999     "),
                      QStringLiteral(" "), QString(), QStringLiteral("001")});
    open();
    // Behind 30 blanks come the declarant's fiscal code and its code. Agents 005 and 007 carry the
    // key of 001, which presents them, not their own.
    const QString tail = QString(30, QLatin1Char(' ')) + CFD_001 + QStringLiteral("001");
    // The 21 blanks are the width of what precedes a name: three characters of code and a blank,
    // 16 of fiscal code and a blank. The text starts under the name above it.
    const QString presenting =
        QString(21, QLatin1Char(' ')) + QStringLiteral("Presentata dalla ditta 001 ALFA SPA X");
    // Whole lines are compared, order included: three entries give five lines, since each agent
    // has its own presenting line and the declarant has none.
    EXPECT_EQ(lines(list(QStringLiteral("List1"))),
              QStringList({QStringLiteral("001 ") + CFD_001 + QLatin1Char(' ') +
                               pad60(QStringLiteral("ALFA SPA")) + tail,
                           QStringLiteral("005 ") + CFS_005 + QLatin1Char(' ') +
                               pad60(QStringLiteral("BETA SRL")) + tail,
                           presenting,
                           QStringLiteral("007 99999999999      ") +
                               pad60(QStringLiteral("Anagrafica sostituto da integrare")) + tail,
                           presenting}));
    EXPECT_TRUE(frame(QStringLiteral("FrmSelezione_0"))->isVisible());
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

// 009 is 001's declaration loaded again by the reload, recorded as its copy, and presents the agent
// 007: the copy's line and the line naming it as presenting carry the mark, their columns and key
// where they were; chosen, the copy's heading says so, and its name beside "Sostituto" is the
// line's name alone.
TEST_F(FreelTest, ACopyIsMarkedInTheListAndInTheHeading)
{
    seedOffice();
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_2) VALUES "
                                    "('009', ?, 'ALFA SPA', 'X')"),
                     {CFD_001});
    loadedcopy::mark(DATABASE, QStringLiteral("009"), CFD_001, QStringLiteral("001"));
    // ASOST_10 ties 007 to the copy, not to 001, so its presenting line names 009 and needs the
    // mark too.
    DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_1, ASOST_2, "
                                    "ASOST_10) VALUES ('007', '11111111111     ', 'GAMMA', "
                                    "'SNC', '009')"));
    open();
    QListWidget *companies = list(QStringLiteral("List1"));
    expectCopyLine(companies, QStringLiteral("009"), CFD_001, QStringLiteral(" (copia della 001)"),
                   CFD_001 + QStringLiteral("009"));
    // Blanks may follow the mark, so the line is trimmed before its end is compared; the blank in
    // front of the mark lies inside the text and stays.
    EXPECT_TRUE(shownLine(companies, QString(21, QLatin1Char(' ')) +
                                         QStringLiteral("Presentata dalla ditta 009"))
                    .trimmed()
                    .endsWith(QStringLiteral(" (copia della 001)")));
    // A mark on 001, on 007's own line or on the line presenting 005 would raise this count.
    EXPECT_EQ(markedLines(companies), 2);
    chooseCompany(QStringLiteral("009"));
    EXPECT_EQ(label(QStringLiteral("LabCOGNODEN")),
              QStringLiteral(" ALFA SPA X (copia della 001)"));
    EXPECT_EQ(label(QStringLiteral("LabCOGNODENsost")), QStringLiteral(" ALFA SPA"));
    EXPECT_EQ(layoutFaults(window.get()).join(u'\n').toStdString(), "");
    screenshot(window.get(), QStringLiteral("freel_copy_heading"));
    // Back to the declarations in the same window: choosing 001 next must write a heading without
    // the mark left by 009.
    click(QStringLiteral("CmdListAziSost"));
    chooseCompany(QStringLiteral("001"));
    EXPECT_EQ(label(QStringLiteral("LabCOGNODEN")), QStringLiteral(" ALFA SPA X"));
}

// The S/N mark counts only certifications under the chosen company, declarant and agent.
TEST_F(FreelTest, PayeeMarksFollowTheChosenLine)
{
    struct Case
    {
        const char *company;
        int below; // a double click on the presenting line chooses the agent above it
        QStringList expected;
    };
    // Both cases read the same archive and differ only in the chosen line. ROSSI has S under 001
    // alone and BIANCHI under 005 alone, so a mark that ignored the company would give S to both
    // in both cases.
    const QList<Case> cases = {
        {"001",
         0,
         {QStringLiteral("001 ") + BIANCHI + QStringLiteral(" BIANCHI G.                     - N"),
          QStringLiteral("001 ") + NERI + QStringLiteral(" NERI .                         - N"),
          QStringLiteral("001 ") + ROSSI + QStringLiteral(" ROSSI M.                       - S")}},
        {"005",
         1,
         {QStringLiteral("005 ") + BIANCHI + QStringLiteral(" BIANCHI G.                     - S"),
          QStringLiteral("005 ") + NERI + QStringLiteral(" NERI .                         - N"),
          QStringLiteral("005 ") + ROSSI + QStringLiteral(" ROSSI M.                       - N")}},
    };
    seedOffice();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.company);
        open();
        QListWidget *l1 = list(QStringLiteral("List1"));
        // The code and its blank find the entry's own line. For 005 that is row 1, and below moves
        // on to row 2, the line naming 001 as presenting.
        doubleClickLine(l1, lineStarting(l1, QString::fromLatin1(c.company) + QLatin1Char(' ')) +
                                c.below);
        EXPECT_EQ(lines(list(QStringLiteral("List2"))), c.expected);
        EXPECT_TRUE(frame(QStringLiteral("FrmSelezione_1"))->isVisible());
        EXPECT_EQ(label(QStringLiteral("LabAZIsost")), QStringLiteral(" ") + c.company);
        // The same in both cases: the heading names the declarant, while LabAZIsost holds the code
        // of the chosen line.
        EXPECT_EQ(label(QStringLiteral("LabCOGNODEN")), QStringLiteral(" ALFA SPA X"));
        // Only payees with certifications.
        choose(QStringLiteral("Option1_1"));
        // Stops on a wrong count, since item(0) of an empty list is null and is dereferenced next.
        ASSERT_EQ(list(QStringLiteral("List2"))->count(), 1);
        EXPECT_TRUE(
            list(QStringLiteral("List2"))->item(0)->text().endsWith(QStringLiteral(" - S")));
        // Counts the payees examined, not those listed: still 3 with one line in the list.
        EXPECT_EQ(label(QStringLiteral("Label3_2")), QStringLiteral("Percettori esaminati N.3"));
        // By name: BIANCHI, NERI, ROSSI either way here; the fiscal-code order puts BIANCHI first.
        choose(QStringLiteral("Option1_0"));
        choose(QStringLiteral("Option2_1"));
        EXPECT_EQ(lines(list(QStringLiteral("List2"))), c.expected);
        // Closes this case's window, so that the next open() starts again from the declaration
        // list.
        window.reset();
    }
}

TEST_F(FreelTest, WithoutACoverPageTheProgramSaysSoAndEnds)
{
    office->openYearDatabase();
    // Ending the program would end the test run with it, so the window opens in a child, which
    // gets its answer beforehand and reports the boxes it showed.
    const ChildResult r = runInChild([&] { open(); }, {vbOK});
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_TRUE(r.boxes[0].text.startsWith(
        QStringLiteral("Inserire prima il frontespizio per accedere al programma\r\r")));
    EXPECT_TRUE(r.boxes[0].text.endsWith(QStringLiteral("Certificazioni Lavoro autonomo / "
                                                        "Provvigioni / Redditi diversi")));
}

TEST_F(FreelTest, EmptyPayeeRegistryKeepsTheDeclarationList)
{
    office->openYearDatabase();
    // One declaration and no payee: enough to open the window, but not to go beyond its first
    // page.
    DATABASE.execute(
        QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES (?, ?, ?)"),
        {QStringLiteral("001"), CFD_001, QStringLiteral("ALFA SPA")});
    open();
    // Queued before the choice, because the message comes up inside the call that makes it.
    office->dialogs.answer(vbOK);
    chooseCompany(QStringLiteral("001"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Per inserire certificazioni\r\rInserire "
                                                          "prima anagrafica percettori"));
    EXPECT_TRUE(frame(QStringLiteral("FrmSelezione_0"))->isVisible());
    EXPECT_FALSE(frame(QStringLiteral("FrmSelezione_1"))->isVisible());
}

TEST_F(FreelTest, CertificationListOpensCertificationsAndNavigates)
{
    seedOffice();
    open();
    chooseCompany(QStringLiteral("001"));
    choosePayee(QStringLiteral("001"), ROSSI);
    QListWidget *l3 = list(QStringLiteral("List3"));
    // The line for a new certification comes first, so here a certification's row equals its
    // number: row 2 opens 00000002.
    ASSERT_EQ(l3->count(), 3);
    EXPECT_EQ(l3->item(0)->text(),
              QStringLiteral("------- INSERIMENTO NUOVA CERTIFICAZIONE -------"));
    EXPECT_EQ(l3->item(1)->text(), QStringLiteral("Certificazione numero 00000001") +
                                       QString(30, QLatin1Char(' ')) + QStringLiteral("00000001"));
    QPushButton *del = find<QPushButton>(QStringLiteral("Cmdcancella"));
    EXPECT_FALSE(del->isEnabled());
    // Deletion follows the selected line: off with none selected, on for a certification, off
    // again for the line that adds a new one.
    clickLine(l3, 2);
    EXPECT_TRUE(del->isEnabled());
    clickLine(l3, 0);
    EXPECT_FALSE(del->isEnabled());

    openCertification(2);
    EXPECT_TRUE(frame(QStringLiteral("Frmmoduli_0"))->isVisible());
    EXPECT_FALSE(frame(QStringLiteral("FrmSelezione_1"))->isVisible());
    EXPECT_EQ(label(QStringLiteral("LabCertifDip")), QStringLiteral("00000002"));
    EXPECT_EQ(label(QStringLiteral("LABCFperc")), QStringLiteral(" ") + ROSSI);
    EXPECT_EQ(label(QStringLiteral("LabNominativoPerc")), QStringLiteral(" ROSSI MARIO"));
    EXPECT_EQ(box(4)->text(), QStringLiteral("200,00"));
    EXPECT_TRUE(box(1)->hasFocus());

    // Next at the last: a message, nothing reloaded.
    office->dialogs.answer(vbOK);
    // Nothing has been typed, so the one queued answer goes to the message, with no save question
    // before it. The step back that follows lands on 1, which shows that the page had stayed on 2.
    click(QStringLiteral("cmdcertifsuc"));
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Sei all'ultima certificazione per il percettore\r\r") + ROSSI +
                  QStringLiteral(" ROSSI MARIO"));
    click(QStringLiteral("cmdcertifprec"));
    EXPECT_EQ(box(4)->text(), QStringLiteral("100,00"));
    EXPECT_EQ(label(QStringLiteral("LabCertifDip")), QStringLiteral("00000001"));

    // Previous at the first, after a change answered No: the message, then the first reloaded.
    type(4, QStringLiteral("9"));
    // Answers are taken in order: No goes to the save question, OK to the message after it.
    office->dialogs.answer(vbNo);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdcertifprec"));
    // 47 is the length of the expected text; what follows it is not compared.
    EXPECT_EQ(office->dialogs.last().text.left(47),
              QStringLiteral("Sei alla prima certificazione per il percettore"));
    // The typed 9 is gone and the stored amount is back. With SWVARIAZ at 0, leaving the page
    // below asks nothing, so no answer is queued there.
    EXPECT_EQ(box(4)->text(), QStringLiteral("100,00"));
    EXPECT_EQ(SWVARIAZ, 0);

    // Back to the payees: no certification line selected, deletion disabled.
    click(QStringLiteral("cmdselprec_0"));
    EXPECT_TRUE(frame(QStringLiteral("FrmSelezione_1"))->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), find<QListWidget>(QStringLiteral("List2")))
        << "on the payees, not on the button gone with its page";
    EXPECT_FALSE(del->isEnabled());
    EXPECT_EQ(l3->count(), 3);
    EXPECT_FALSE(find<QLabel>(QStringLiteral("LabCertifDip"))->isVisible());
}

TEST_F(FreelTest, CancelOnTheSaveQuestionKeepsThePageAndItsChanges)
{
    seedOffice();
    open();
    chooseCompany(QStringLiteral("001"));
    choosePayee(QStringLiteral("001"), ROSSI);
    openCertification(1);
    type(4, QStringLiteral("\b5"));
    // Four ways off the page: to the payees, to the declarations, to the next certification and
    // out of the program. Exit is tried in the test's own process, so Cancel must really stop it.
    // Certification 1 has one after it, so the last-certification message does not come into play.
    for (const char *button : {"cmdselprec_0", "cmdselprec_1", "cmdcertifsuc", "cmduscita_0"}) {
        SCOPED_TRACE(button);
        // One answer for each turn: SWVARIAZ still at 1 after a Cancel makes the next button ask
        // again.
        office->dialogs.answer(vbCancel);
        click(QString::fromLatin1(button));
        EXPECT_EQ(office->dialogs.last().text,
                  QStringLiteral("Sono state effettuate delle variazioni\rSalvare ?"));
        EXPECT_TRUE(frame(QStringLiteral("Frmmoduli_0"))->isVisible());
        EXPECT_EQ(SWVARIAZ, 1);
    }
    EXPECT_EQ(box(4)->text().trimmed(), QStringLiteral("5,00"));
    // Yes stores, then goes on.
    office->dialogs.answer(vbYes);
    click(QStringLiteral("cmdselprec_1"));
    EXPECT_TRUE(frame(QStringLiteral("FrmSelezione_0"))->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), find<QListWidget>(QStringLiteral("List1")));
    // Read from the archive, not from the page: the row held 100, so 5 can only come from the
    // save.
    EXPECT_EQ(
        DATABASE.scalar(QStringLiteral("SELECT LAUT_4 FROM QUADROLAUT WHERE SEQ = 1")).toDouble(),
        5.0);
}

TEST_F(FreelTest, ExitAsksOnlyOnTheEntryPageWithChanges)
{
    seedOffice();
    // From the declaration list nothing is asked and the program ends.
    ChildResult r = runInChild([&] {
        open();
        click(QStringLiteral("cmduscita_1"));
    });
    // Both checks are needed: the first shows that the button ended the program, the second that
    // no question came before it.
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(r.boxes.isEmpty());
    // From a changed entry page the question comes first; No ends without storing.
    r = runInChild(
        [&] {
            open();
            chooseCompany(QStringLiteral("001"));
            choosePayee(QStringLiteral("001"), ROSSI);
            openCertification(1);
            type(4, QStringLiteral("7"));
            click(QStringLiteral("cmduscita_0"));
        },
        {vbNo});
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].text, QStringLiteral("Sono state effettuate delle variazioni\rSalvare ?"));
    // Read after the child has ended: still the seeded 100, so the typed 7 was dropped.
    EXPECT_EQ(
        DATABASE.scalar(QStringLiteral("SELECT LAUT_4 FROM QUADROLAUT WHERE SEQ = 1")).toDouble(),
        100.0);
}

// Chosen from a list older than the archive, a declaration another program took away meanwhile
// (with it the agents it presented) takes no certification: the clerk is told, and the list shows
// what stands now.
TEST_F(FreelTest, ADeclarationGoneSinceTheListWasReadIsToldWhenChosen)
{
    seedOffice();
    open();
    // Deleted after open() has read the list, so List1 still shows 005 when it is chosen.
    office->runElsewhere(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ?"),
                         {QStringLiteral("001")});
    office->dialogs.answer(vbOK);
    // The agent is chosen, yet the message names 001: what counts is the declaration presenting
    // it, not the line clicked.
    chooseCompany(QStringLiteral("005"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_TRUE(office->dialogs.last().text.startsWith(
        QStringLiteral("La dichiarazione 001 c.f. ") + CFD_001.trimmed() +
        QStringLiteral(" non e' piu' in archivio")))
        << office->dialogs.last().text.toStdString();
    EXPECT_TRUE(frame(QStringLiteral("FrmSelezione_0"))->isVisible());
    EXPECT_FALSE(frame(QStringLiteral("FrmSelezione_1"))->isVisible());
    // The statement above names only 001's cover page, yet agent 005's line must go as well.
    EXPECT_EQ(lines(list(QStringLiteral("List1"))), QStringList());
}

} // namespace
} // namespace txtest
