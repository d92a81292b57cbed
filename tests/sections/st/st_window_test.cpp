#include "st_window_fixture.h"

#include "tests/support/box_menu.h"
#include "tests/support/child_process.h"
#include "tests/support/layout_check.h"

#include "vb.h"

#include <QLabel>

namespace sttest {
namespace {

TEST_F(StWindowTest, SelectionListShowsDeclarationsWithTheirAgentsInEachOrder)
{
    DATABASE.execute(QStringLiteral("DELETE FROM ANAGSOSTITUTI"));
    insertDeclaration(QStringLiteral("003"), QStringLiteral("RSSMRA70A01H501U"),
                      QStringLiteral("ROSSI"), QStringLiteral("MARIO"), QStringLiteral("M"));
    insertAgent(QStringLiteral("005"), QStringLiteral("ZZZZZZ00000     "), DECL_CODE,
                QStringLiteral("ANTICA"), QStringLiteral("DITTA"));
    insertAgent(QStringLiteral("004"), QStringLiteral("AAAAAA00000     "), DECL_CODE, QString(),
                QString());
    w().LISTADICHIARAZIONI();
    const QString key = DECL_CF + DECL_CODE;
    const QStringList expected{
        DECL_CODE + u' ' + DECL_CF + u' ' + QStringLiteral("ALFA SRL").leftJustified(60) +
            QString(30, u' ') + key,
        QStringLiteral("004 AAAAAA00000      ") +
            QStringLiteral("Anagrafica sostituto da integrare").leftJustified(60) +
            QString(30, u' ') + key,
        QString(21, u' ') + QStringLiteral("Presentata dalla ditta 001 ALFA SRL "),
        QStringLiteral("005 ZZZZZZ00000      ") + QStringLiteral("ANTICA DITTA").leftJustified(60) +
            QString(30, u' ') + key,
        QString(21, u' ') + QStringLiteral("Presentata dalla ditta 001 ALFA SRL "),
        QStringLiteral("003 RSSMRA70A01H501U ") + QStringLiteral("ROSSI MARIO").leftJustified(60) +
            QString(30, u' ') + QStringLiteral("RSSMRA70A01H501U003"),
    };
    EXPECT_EQ(lines(w().List1()), expected);

    // By fiscal code: the declarations swap, the agents keep CFS order.
    QTest::mouseClick(control<QAbstractButton>(QStringLiteral("Option3_1")), Qt::LeftButton);
    QStringList byCf = lines(w().List1());
    ASSERT_EQ(byCf.size(), 6);
    EXPECT_TRUE(byCf[0].startsWith(QStringLiteral("001 "))); // "0123..." before "RSS..."
    EXPECT_TRUE(byCf[5].startsWith(QStringLiteral("003 ")));

    // By name: the unnamed agent (blank names) comes first, then ANTICA; ALFA before ROSSI.
    QTest::mouseClick(control<QAbstractButton>(QStringLiteral("Option3_2")), Qt::LeftButton);
    const QStringList byName = lines(w().List1());
    EXPECT_TRUE(byName[1].startsWith(QStringLiteral("004 ")));
    EXPECT_TRUE(byName[3].startsWith(QStringLiteral("005 ")));
    EXPECT_EQ(w().List1()->currentRow(), -1);
}

// Chosen from a list older than the archive, a declaration another program took away meanwhile
// (with it the agents it presented) opens no line list: the clerk is told, and the list shows what
// stands now.
TEST_F(StWindowTest, ADeclarationGoneSinceTheListWasReadIsToldWhenChosen)
{
    for (const int row : {0, 1}) { // the declarant's line, its agent's
        SCOPED_TRACE(row);
        startOver();
        office.runElsewhere(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ?"),
                            {DECL_CODE});
        office.dialogs.answer(vbOK);
        doubleClickLine(w().List1(), row);
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        EXPECT_TRUE(office.dialogs.last().text.startsWith(
            QStringLiteral("La dichiarazione 001 c.f. 01234567890 non e' piu' in archivio")))
            << office.dialogs.last().text.toStdString();
        EXPECT_TRUE(control(QStringLiteral("FrmSelezione_0"))->isVisible());
        EXPECT_FALSE(w().List2()->isVisible());
        EXPECT_EQ(w().List1()->count(), 0);
    }
}

TEST_F(StWindowTest, PresentingLineOpensTheAgentAboveWithItsOwnLines)
{
    insertLine(DECL_CODE, DECL_CF, {{QStringLiteral("ST_1"), QStringLiteral("200612")}});
    const qlonglong agentLine =
        insertLine(AGENT_CODE, AGENT_CF, {{QStringLiteral("ST_1"), QStringLiteral("200611")}});
    w().LISTADICHIARAZIONI();
    choose(2); // the "Presentata dalla ditta" line
    EXPECT_EQ(w().CODAZISELEZ, AGENT_CODE);
    EXPECT_EQ(w().CFSSELEZ, AGENT_CF);
    EXPECT_EQ(w().CFDSELEZ, DECL_CF);
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabAZIsost"))->text(), QStringLiteral(" 002"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabCOGNODENsost"))->text(),
              QStringLiteral(" BETA SPA"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabCOGNODEN"))->text(), QStringLiteral(" ALFA SRL"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabCFD"))->text(), u' ' + DECL_CF);
    EXPECT_EQ(
        lines(w().List2()),
        (QStringList{QUADROST::BANNER, QStringLiteral("Riga numero 00000001") + QString(30, u' ') +
                                           QString::number(agentLine).rightJustified(8, u'0')}));
    EXPECT_FALSE(control(QStringLiteral("FrmSelezione_0"))->isVisible());
    EXPECT_FALSE(w().Text1(0)->isEnabled());

    // Back on the declarations, the keys go to their list, not to the button gone with its page.
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdselprec_1")), Qt::LeftButton);
    EXPECT_TRUE(control(QStringLiteral("FrmSelezione_0"))->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), control<QListWidget>(QStringLiteral("List1")));
}

TEST_F(StWindowTest, NewLineTypedAndStoredSetsTheSectionFlags)
{
    choose(1); // the agent: its line flags the presenting declaration
    doubleClickLine(w().List2(), 0);
    EXPECT_FALSE(w().List2()->isEnabled());
    EXPECT_FALSE(enabled(QStringLiteral("CmdCancella")));
    EXPECT_FALSE(enabled(QStringLiteral("CmdStLista")));
    EXPECT_TRUE(enabled(QStringLiteral("cmdselprec_1")));
    type(0, QStringLiteral("11"));
    type(1, QStringLiteral("2006"));
    type(2, QStringLiteral("1234,5"));
    type(5, QStringLiteral("-10"));
    type(7, QStringLiteral("ab"));
    type(10, QStringLiteral("1001"));
    tick(12);
    type(13, QStringLiteral("5"));
    type(14, QStringLiteral("25122006"));
    EXPECT_EQ(w().Text1(7)->text(), QStringLiteral("AB"));
    click(QStringLiteral("cmdmemorizza"));

    ASSERT_EQ(lineCount(), 1);
    const qlonglong seq = DATABASE.scalar(QStringLiteral("SELECT SEQ FROM QUADROST")).toLongLong();
    const std::map<QString, QVariant> expected{
        {QStringLiteral("CODAZI"), AGENT_CODE},
        {QStringLiteral("CFD"), DECL_CF},
        {QStringLiteral("CFS"), AGENT_CF},
        {QStringLiteral("ST_1"), QStringLiteral("200611")},
        {QStringLiteral("ST_2"), 1234.5},
        {QStringLiteral("ST_5"), -10.0},
        {QStringLiteral("ST_3"), 0.0},
        {QStringLiteral("ST_7"), QStringLiteral("AB")},
        {QStringLiteral("ST_10"), QStringLiteral("1001")},
        {QStringLiteral("ST_12"), QStringLiteral("1")},
        {QStringLiteral("ST_15"), QStringLiteral("0")},
        {QStringLiteral("ST_13"), QStringLiteral("05")},
        {QStringLiteral("ST_14"), QStringLiteral("20061225")},
    };
    for (const auto &[name, value] : expected)
        EXPECT_EQ(field(seq, name).toString(), value.toString()) << name.toStdString();
    EXPECT_EQ(flags(), QStringLiteral("111"));
    EXPECT_EQ(w().List2()->count(), 2);
    EXPECT_TRUE(w().List2()->isEnabled());
    EXPECT_FALSE(w().Text1(0)->isEnabled());
    EXPECT_EQ(w().Text1(2)->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
}

// One line typed into a new line's boxes, the answers to the questions, and what follows.
struct CheckCase
{
    const char *name;
    std::map<int, QString> typed; // box -> text; 12/15 ticked when present
    QList<int> answers;           // to the questions, in order
    QStringList messages;         // every box shown, in order
    QList<int> markedBoxes;       // yellow after the store
    int focusBox;                 // -1: stored
};

const CheckCase CHECK_CASES[] = {
    {"nothing typed", {}, {vbOK}, {"Nessun dato inserito non procedo alla memorizzazione"}, {}, 0},
    {"only a payment date; period question answered yes",
     {{14, "01022007"}},
     {vbYes, vbOK},
     {"Periodo di riferimento mancante\rVuoi proseguire ?", "Nessun importo inserito"},
     {0, 1, 2},
     2},
    {"no period, answered no",
     {{2, "5"}, {10, "1001"}},
     {vbNo},
     {"Periodo di riferimento mancante\rVuoi proseguire ?"},
     {0, 1},
     0},
    {"month 13",
     {{0, "13"}, {1, "2006"}, {2, "5"}},
     {vbOK},
     {"Periodo di rifemento 'MESE ERRATO'"},
     {0},
     0},
    {"year 1899",
     {{0, "05"}, {1, "1899"}, {2, "5"}},
     {vbOK},
     {"Periodo di riferimento 'ANNO NON VALIDO'"},
     {1},
     1},
    {"amounts that cancel out",
     {{0, "05"}, {1, "2006"}, {2, "100"}, {3, "-100"}},
     {vbOK},
     {"Nessun importo inserito"},
     {2},
     2},
    {"note X",
     {{0, "05"}, {1, "2006"}, {4, "5"}, {7, "AX"}},
     {vbOK},
     {"Campo NOTE codifica non valida X\r\rCodifica valida A B C D E F L M N S Z"},
     {7},
     7},
    {"note A outside December 2006, answered no",
     {{0, "11"}, {1, "2006"}, {4, "5"}, {7, "A"}},
     {vbNo},
     {"Data di riferimento non valida per i codici A,B,D,E,M deve essere = a '122006'\rVuoi "
      "proseguire ?"},
     {0, 1},
     0},
    {"notes AB outside December 2006 need no question",
     {{0, "11"}, {1, "2006"}, {4, "5"}, {7, "AB"}},
     {},
     {},
     {},
     -1},
    {"withholdings without tribute code, answered yes",
     {{0, "11"}, {1, "2006"}, {2, "5"}},
     {vbYes},
     {"Codice tributo mancante Vuoi proseguire ?"},
     {10},
     -1},
    {"withholdings without tribute code, answered no",
     {{0, "11"}, {1, "2006"}, {6, "5"}},
     {vbNo},
     {"Codice tributo mancante Vuoi proseguire ?"},
     {10},
     10},
    {"only credits used, no tribute code asked",
     {{0, "11"}, {1, "2006"}, {4, "5"}},
     {},
     {},
     {},
     -1},
    {"region 22",
     {{0, "11"}, {1, "2006"}, {4, "5"}, {13, "22"}},
     {vbOK},
     {"Codifica  regione 'NON VALIDA'\r\rCodifica valida DA 1 A 21 "},
     {13},
     13},
    {"month 00 with a year passes", {{0, "0"}, {1, "2006"}, {4, "5"}}, {}, {}, {}, -1},
};

TEST_F(StWindowTest, LineChecksRefuseWithTheirMessagesAndMarkTheBox)
{
    choose(0);
    for (const CheckCase &c : CHECK_CASES) {
        SCOPED_TRACE(c.name);
        DATABASE.execute(QStringLiteral("DELETE FROM QUADROST"));
        doubleClickLine(w().List2(), 0);
        for (const auto &[box, text] : c.typed)
            type(box, text);
        office.dialogs.clear();
        for (int a : c.answers)
            office.dialogs.answer(a);
        click(QStringLiteral("cmdmemorizza"));
        QStringList shown;
        for (const auto &box : office.dialogs.shown()) {
            shown << box.text;
            EXPECT_EQ(box.title, w().windowTitle());
        }
        EXPECT_EQ(shown, c.messages) << shown.join(u'|').toStdString();
        if (c.focusBox < 0) {
            EXPECT_EQ(lineCount(), 1);
            EXPECT_TRUE(w().List2()->isEnabled());
            continue;
        }
        EXPECT_EQ(lineCount(), 0);
        EXPECT_EQ(SWESITO, 1);
        EXPECT_EQ(QApplication::focusWidget(), w().Text1(c.focusBox));
        for (int box : {0, 1, 2, 7, 10, 13})
            EXPECT_EQ(marked(box), c.markedBoxes.contains(box)) << "box " << box;
        // Leave the line without storing it (no question when nothing was typed).
        if (SWVARIAZ == 1)
            office.dialogs.answer(vbNo);
        click(QStringLiteral("cmdselprec_0"));
    }
}

TEST_F(StWindowTest, StoringAnExistingLineKeepsItsKeyAndTheImportedFields)
{
    const qlonglong seq = insertLine(DECL_CODE, DECL_CF,
                                     {{QStringLiteral("ST_1"), QStringLiteral("200612")},
                                      {QStringLiteral("ST_2"), 50.0},
                                      {QStringLiteral("ST_8"), QStringLiteral("E")},
                                      {QStringLiteral("ST_9"), QStringLiteral("9")},
                                      {QStringLiteral("ST_11"), QStringLiteral("11")},
                                      {QStringLiteral("ST_10"), QStringLiteral("1001")},
                                      {QStringLiteral("ST_13"), QString()},
                                      {QStringLiteral("ST_14"), QStringLiteral("00000000")},
                                      {QStringLiteral("ST_12"), QStringLiteral("0")},
                                      {QStringLiteral("ST_15"), QStringLiteral("1")}});
    choose(0);
    clickLine(w().List2(), 1);
    EXPECT_EQ(w().Text1(0)->text(), QStringLiteral("12"));
    EXPECT_EQ(w().Text1(2)->text(), QStringLiteral("50,00"));
    EXPECT_EQ(w().Text1(13)->text(), QStringLiteral("00"));
    EXPECT_EQ(w().Text1(14)->text(), QStringLiteral("00/00/0000"));
    EXPECT_EQ(w().Check1(15)->value(), 1);
    EXPECT_FALSE(w().Text1(0)->isEnabled());
    EXPECT_TRUE(enabled(QStringLiteral("CmdCancella")));
    EXPECT_TRUE(enabled(QStringLiteral("CmdStLista")));

    doubleClickLine(w().List2(), 1);
    type(3, QStringLiteral("7"));
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(field(seq, QStringLiteral("ST_3")).toDouble(), 7.0);
    EXPECT_EQ(field(seq, QStringLiteral("ST_8")).toString(), QStringLiteral("E"));
    EXPECT_EQ(field(seq, QStringLiteral("ST_9")).toString(), QStringLiteral("9"));
    EXPECT_EQ(field(seq, QStringLiteral("ST_11")).toString(), QStringLiteral("11"));
    EXPECT_EQ(field(seq, QStringLiteral("ST_13")).toString(), QString()); // "00" means none
    EXPECT_EQ(field(seq, QStringLiteral("ST_14")).toString(), QStringLiteral("00000000"));
    EXPECT_EQ(field(seq, QStringLiteral("ST_15")).toString(), QStringLiteral("1"));
}

// The section flags of the declaration follow its lines, its agents' included: they stay set
// while a line is left and clear with the last one, so the telematic file never says "section ST
// present" without a line.
TEST_F(StWindowTest, DeletingLinesKeepsTheSectionFlagsWithTheLinesLeft)
{
    insertLine(AGENT_CODE, AGENT_CF, {{QStringLiteral("ST_1"), QStringLiteral("200612")}});
    choose(0);
    doubleClickLine(w().List2(), 0);
    type(0, QStringLiteral("12"));
    type(1, QStringLiteral("2006"));
    type(4, QStringLiteral("3"));
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(flags(), QStringLiteral("111"));

    clickLine(w().List2(), 1);
    office.dialogs.answer(vbNo);
    click(QStringLiteral("CmdCancella"));
    EXPECT_EQ(lineCount(), 2);

    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("CmdCancella"));
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Cancellazione effettuata"));
    EXPECT_EQ(lines(w().List2()), QStringList{QUADROST::BANNER});
    EXPECT_EQ(flags(), QStringLiteral("111")) << "the agent's line is still in the section";

    click(QStringLiteral("cmdselprec_1"));
    choose(1);
    clickLine(w().List2(), 1);
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("CmdCancella"));
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(flags(), QStringLiteral("000")) << "no line is left in the section";
}

TEST_F(StWindowTest, LeavingAChangedLineAsksAndFollowsTheAnswer)
{
    choose(0);
    doubleClickLine(w().List2(), 0);
    // A key the month mask swallows still counts as a change.
    type(0, QStringLiteral("x"));
    office.dialogs.answer(vbCancel);
    click(QStringLiteral("cmdselprec_0"));
    EXPECT_FALSE(w().List2()->isEnabled());
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Sono state effettuate delle variazioni\rSalvare ?"));

    // Yes with a line the checks refuse: the window stays on the line.
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdselprec_1"));
    EXPECT_TRUE(w().Text1(0)->isVisible());
    EXPECT_TRUE(w().Text1(0)->isEnabled());

    // Yes with a good line: stored, then back to the selection list.
    type(0, QStringLiteral("12"));
    type(1, QStringLiteral("2006"));
    type(4, QStringLiteral("3"));
    office.dialogs.answer(vbYes);
    click(QStringLiteral("cmdselprec_1"));
    EXPECT_EQ(lineCount(), 1);
    EXPECT_TRUE(control(QStringLiteral("FrmSelezione_0"))->isVisible());

    // No: nothing stored, back to the list; no change at all: no question.
    choose(0);
    doubleClickLine(w().List2(), 0);
    type(4, QStringLiteral("9"));
    office.dialogs.answer(vbNo);
    click(QStringLiteral("cmdselprec_0"));
    EXPECT_EQ(lineCount(), 1);
    EXPECT_TRUE(w().List2()->isEnabled());
    doubleClickLine(w().List2(), 1);
    const int before = int(office.dialogs.shown().size());
    click(QStringLiteral("cmdselprec_0"));
    EXPECT_EQ(office.dialogs.shown().size(), before);
}

TEST_F(StWindowTest, LookupListsTakeTheirCodes)
{
    choose(0);
    doubleClickLine(w().List2(), 0);
    QListWidget *list = w().ListTabmin();
    click(QStringLiteral("CMDAPRILIST_0"));
    ASSERT_TRUE(w().Framecodif()->isVisible());
    ASSERT_EQ(list->count(), 51);
    int continuationOfM = -1;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().startsWith(QStringLiteral("M - ")))
            continuationOfM = i + 4;
    }
    doubleClickLine(list, continuationOfM);
    EXPECT_EQ(w().Text1(7)->text(), QStringLiteral("M"));
    EXPECT_FALSE(w().Framecodif()->isVisible());
    EXPECT_EQ(SWVARIAZ, 1);

    // The same code again is not added; another follows the trimmed text.
    w().Text1(7)->setText(QStringLiteral(" M"));
    click(QStringLiteral("CMDAPRILIST_0"));
    doubleClickLine(list, continuationOfM);
    EXPECT_EQ(w().Text1(7)->text(), QStringLiteral(" M"));
    click(QStringLiteral("CMDAPRILIST_0"));
    doubleClickLine(list, 0);
    EXPECT_EQ(w().Text1(7)->text(), QStringLiteral("MA"));

    // A second click on the same button closes the list; the other button swaps it.
    click(QStringLiteral("CMDAPRILIST_0"));
    click(QStringLiteral("CMDAPRILIST_0"));
    EXPECT_FALSE(w().Framecodif()->isVisible());
    click(QStringLiteral("CMDAPRILIST_0"));
    click(QStringLiteral("CMDAPRILIST_2"));
    ASSERT_TRUE(w().Framecodif()->isVisible());
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabTabmin"))->text(),
              QStringLiteral(" Tabella Regioni"));
    int row05 = -1;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().startsWith(QStringLiteral("05 ")))
            row05 = i;
    }
    ASSERT_GE(row05, 0) << "the template ships the regions";
    doubleClickLine(list, row05);
    EXPECT_EQ(w().Text1(13)->text(), QStringLiteral("05"));

    // Esc closes without a choice.
    click(QStringLiteral("CMDAPRILIST_2"));
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(w().Framecodif()->isVisible());
}

TEST_F(StWindowTest, EntryRulesOfTheBoxes)
{
    choose(0);
    doubleClickLine(w().List2(), 0);
    type(10, QStringLiteral("1a2b"));
    EXPECT_EQ(w().Text1(10)->text(), QStringLiteral("1A2B"));

    // An amount left empty shows zero formatted.
    type(3, QString());
    w().Text1(4)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w().Text1(3)->text(), QStringLiteral("0,00"));

    // Payment dates: a year 0000 or an impossible day is reported and keeps the focus.
    for (const char *date : {"31120000", "30022006"}) {
        SCOPED_TRACE(date);
        type(14, QString::fromLatin1(date));
        office.dialogs.answer(vbOK);
        w().Text1(6)->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Data errata"));
        EXPECT_TRUE(marked(14));
        EXPECT_EQ(QApplication::focusWidget(), w().Text1(14));
    }
}

TEST_F(StWindowTest, AFailedStoreKeepsTheLineOnScreenAndWritesNothing)
{
    // The cover page cannot be written (a fault of the disk, a lock): neither can the line.
    DATABASE.execute(QStringLiteral("CREATE TRIGGER fault BEFORE UPDATE ON FRONTESPIZIO BEGIN "
                                    "SELECT RAISE(ABORT, 'disk'); END"));
    choose(0);
    doubleClickLine(w().List2(), 0);
    type(0, QStringLiteral("12"));
    type(1, QStringLiteral("2006"));
    type(4, QStringLiteral("3"));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(office.dialogs.last().icon, platform::vbCritical);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(flags(), QStringLiteral("000"));
    EXPECT_TRUE(w().Text1(4)->isEnabled());
    EXPECT_EQ(vb::Trim(w().Text1(4)->text()), QStringLiteral("3,00"));

    // Once the fault is gone the same line goes in, once.
    DATABASE.execute(QStringLiteral("DROP TRIGGER fault"));
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(flags(), QStringLiteral("111"));
}

// An import (another program) rewrites the line on screen: the store refuses to put the old amount
// back, keeps the typed line, and loads the stored one only when asked.
TEST_F(StWindowTest, StoreOverAnotherProgramsChangeIsRefused)
{
    const qlonglong seq = insertLine(DECL_CODE, DECL_CF,
                                     {{QStringLiteral("ST_1"), QStringLiteral("200612")},
                                      {QStringLiteral("ST_2"), 50.0},
                                      {QStringLiteral("ST_3"), 1.0},
                                      {QStringLiteral("ST_10"), QStringLiteral("1001")},
                                      {QStringLiteral("ST_14"), QStringLiteral("00000000")}});
    choose(0);
    clickLine(w().List2(), 1);
    doubleClickLine(w().List2(), 1);
    type(3, QStringLiteral("7"));
    db::Database import = db::Database::open(office.yearDatabase());
    import.execute(QStringLiteral("UPDATE QUADROST SET ST_2 = ? WHERE SEQ = ?"), {80.0, seq});
    import.close();

    office.dialogs.answer(vbNo);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_TRUE(office.dialogs.last().text.startsWith(
        QStringLiteral("Attenzione !!!!\rI dati sono stati modificati")));
    EXPECT_EQ(field(seq, QStringLiteral("ST_2")).toDouble(), 80.0);
    EXPECT_EQ(field(seq, QStringLiteral("ST_3")).toDouble(), 1.0);
    EXPECT_TRUE(w().Text1(3)->isEnabled());
    EXPECT_EQ(vb::Trim(w().Text1(3)->text()), QStringLiteral("7,00"));
    EXPECT_EQ(vb::Trim(w().Text1(2)->text()), QStringLiteral("50,00"));

    office.dialogs.answer(vbYes);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office.dialogs.shown().size(), 2);
    EXPECT_EQ(vb::Trim(w().Text1(2)->text()), QStringLiteral("80,00"));
    type(3, QStringLiteral("7"));
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(office.dialogs.shown().size(), 2);
    EXPECT_EQ(field(seq, QStringLiteral("ST_3")).toDouble(), 7.0);
    EXPECT_EQ(field(seq, QStringLiteral("ST_2")).toDouble(), 80.0);
}

// While a line is on screen, another workstation deletes its declaration (the cover page, and
// under it the agents and lines, as the cover-page program does) or the agent (with its lines, as
// the agent registry does): the store says so and writes nothing, least of all a line under no
// cover page, and the line stays as typed.
TEST_F(StWindowTest, AStoreWhoseArchiveRowsWentIsRefused)
{
    struct Case
    {
        const char *why;
        int company; // of the declaration list: 0 the declarant, 1 its agent
        int line;    // of the line list: 0 begins a new line
        QStringList deletions;
        QString gone;
    };
    const QString coverPage = QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '001'");
    const QStringList declaration{
        coverPage, QStringLiteral("DELETE FROM ANAGSOSTITUTI WHERE ASOST_10 = '001'"),
        QStringLiteral("DELETE FROM QUADROST WHERE CFD = '") + DECL_CF + QLatin1Char('\'')};
    const QStringList agent{QStringLiteral("DELETE FROM QUADROST WHERE CODAZI = '002'"),
                            QStringLiteral("DELETE FROM ANAGSOSTITUTI WHERE CODAZI = '002'")};
    const Case cases[] = {
        {"a new line, the declaration deleted", 0, 0, declaration,
         QStringLiteral("La dichiarazione")},
        {"a new line, only the cover page deleted",
         0,
         0,
         {coverPage},
         QStringLiteral("La dichiarazione")},
        {"a new line of the agent, the agent deleted", 1, 0, agent, QStringLiteral("Il sostituto")},
        {"a stored line, the declaration deleted", 0, 1, declaration,
         QStringLiteral("La dichiarazione")},
        {"a stored line of the agent, the agent deleted", 1, 1, agent,
         QStringLiteral("Il sostituto")},
    };
    const std::map<QString, QVariant> stored{{QStringLiteral("ST_1"), QStringLiteral("200612")},
                                             {QStringLiteral("ST_2"), 50.0},
                                             {QStringLiteral("ST_10"), QStringLiteral("1001")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        startOver();
        insertLine(DECL_CODE, DECL_CF, stored);
        const qlonglong last = insertLine(AGENT_CODE, AGENT_CF, stored);
        choose(c.company);
        doubleClickLine(w().List2(), c.line);
        type(0, QStringLiteral("12"));
        type(1, QStringLiteral("2006"));
        type(4, QStringLiteral("3"));
        for (const QString &sql : c.deletions)
            office.runElsewhere(sql);
        const int left = lineCount();
        const QString flagsLeft = flags();
        clickRefusedAsGone(QStringLiteral("cmdmemorizza"),
                           QStringLiteral("Memorizzazione NON effettuata"), c.gone);
        EXPECT_EQ(lineCount(), left);
        EXPECT_EQ(
            DATABASE.scalar(QStringLiteral("SELECT count(*) FROM QUADROST WHERE SEQ > ?"), {last})
                .toInt(),
            0);
        EXPECT_EQ(flags(), flagsLeft);
        EXPECT_FALSE(w().List2()->isEnabled());
        EXPECT_TRUE(w().Text1(4)->isEnabled());
        EXPECT_EQ(vb::Trim(w().Text1(4)->text()), QStringLiteral("3,00"));
        EXPECT_EQ(SWVARIAZ, 1);
    }
}

// Another workstation deletes the stored line on screen while its declaration and agent stand:
// the page writes only into the line it loaded, so the line is not made again from it, through
// "Memorizza" or the question on leaving it; the box says the line is gone, nothing is added, and
// the page stays as typed.
TEST_F(StWindowTest, AStoredLineDeletedElsewhereIsNotMadeAgain)
{
    struct Case
    {
        const char *why;
        int company; // of the declaration list: 0 the declarant, 1 its agent
        bool asked;  // stored through the question on leaving the line
    };
    const Case cases[] = {
        {"the declarant's line, Memorizza", 0, false},
        {"the agent's line, Memorizza", 1, false},
        {"the declarant's line, the question on leaving it", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        startOver();
        const QString code = c.company == 0 ? DECL_CODE : AGENT_CODE;
        const QString cfs = c.company == 0 ? DECL_CF : AGENT_CF;
        const qlonglong seq = insertLine(code, cfs,
                                         {{QStringLiteral("ST_1"), QStringLiteral("200612")},
                                          {QStringLiteral("ST_2"), 50.0},
                                          {QStringLiteral("ST_10"), QStringLiteral("1001")}});
        choose(c.company);
        doubleClickLine(w().List2(), 1);
        type(4, QStringLiteral("3"));
        office.runElsewhere(QStringLiteral("DELETE FROM QUADROST WHERE SEQ = ?"), {seq});
        const QString flagsLeft = flags();
        if (c.asked) {
            office.dialogs.answer(vbYes);
            clickRefusedAsGone(QStringLiteral("cmdselprec_0"),
                               QStringLiteral("Memorizzazione NON effettuata"),
                               QStringLiteral("La riga"));
        } else {
            clickRefusedAsGone(QStringLiteral("cmdmemorizza"),
                               QStringLiteral("Memorizzazione NON effettuata"),
                               QStringLiteral("La riga"));
        }
        EXPECT_EQ(lineCount(), 0);
        EXPECT_EQ(flags(), flagsLeft);
        EXPECT_FALSE(w().List2()->isEnabled());
        EXPECT_EQ(vb::Trim(w().Text1(4)->text()), QStringLiteral("3,00"));
        EXPECT_EQ(SWVARIAZ, 1);
    }
}

// The banner chosen after a stored line, by a click, by Up from the line or by a drag from the line
// onto it, stands for a line not yet written: the boxes are emptied and "Cancella riga" is
// disabled, so nothing is asked about a line that does not exist and nothing is deleted. Down from
// the banner chooses the line again.
TEST_F(StWindowTest, TheBannerChosenByClickOrKeyLeavesNothingToDelete)
{
    DATABASE.execute(
        QStringLiteral("UPDATE FRONTESPIZIO SET FR_45 = '1', FR_66 = '1', FR_74 = '1'"));
    insertLine(DECL_CODE, DECL_CF, {{QStringLiteral("ST_1"), QStringLiteral("200612")}});
    enum How { CLICK, KEY, DRAG };
    const struct
    {
        const char *what;
        How how;
    } cases[] = {{"a click", CLICK}, {"Up from the line", KEY}, {"a drag from the line", DRAG}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        choose(0);
        clickLine(w().List2(), 1);
        ASSERT_TRUE(enabled(QStringLiteral("CmdCancella")));
        ASSERT_EQ(w().Text1(0)->text(), QStringLiteral("12"));
        if (c.how == KEY) {
            QTest::keyClick(w().List2(), Qt::Key_Up);
        } else if (c.how == CLICK) {
            clickLine(w().List2(), 0);
        } else {
            // Down on the line, up on the banner: the item view tells no click of its own.
            QWidget *lines = w().List2()->viewport();
            const QPoint from = w().List2()->visualItemRect(w().List2()->item(1)).center();
            const QPoint to = w().List2()->visualItemRect(w().List2()->item(0)).center();
            QTest::mousePress(lines, Qt::LeftButton, {}, from);
            QTest::mouseMove(lines, (from + to) / 2);
            QTest::mouseMove(lines, to);
            QTest::mouseRelease(lines, Qt::LeftButton, {}, to);
        }
        ASSERT_EQ(w().List2()->currentRow(), 0);
        EXPECT_FALSE(enabled(QStringLiteral("CmdCancella")));
        EXPECT_EQ(w().Text1(0)->text(), QStringLiteral("00")) << "the boxes are cleared";
        EXPECT_TRUE(enabled(QStringLiteral("CmdStLista")));
        txtest::screenshot(&w(), QStringLiteral("txsheetst_banner_by_") +
                                     QString::fromLatin1(c.what).replace(u' ', u'_'));
        QTest::mouseClick(control<QAbstractButton>(QStringLiteral("CmdCancella")), Qt::LeftButton);
        EXPECT_TRUE(office.dialogs.shown().isEmpty()) << "nothing is asked";
        EXPECT_EQ(lineCount(), 1);
        EXPECT_EQ(flags(), QStringLiteral("111"));

        QTest::keyClick(w().List2(), Qt::Key_Down);
        EXPECT_TRUE(enabled(QStringLiteral("CmdCancella"))) << "a key reaching a line clicks it";
        EXPECT_EQ(w().Text1(0)->text(), QStringLiteral("12"));
        click(QStringLiteral("cmdselprec_1"));
    }
}

// Another workstation deleted the line chosen for deletion: the window does not say it deleted
// anything, leaves the section flags as they are, and the list shows what the archive holds.
TEST_F(StWindowTest, DeletingALineAlreadyGoneChangesNothingAndSaysSo)
{
    DATABASE.execute(
        QStringLiteral("UPDATE FRONTESPIZIO SET FR_45 = '1', FR_66 = '1', FR_74 = '1'"));
    const qlonglong seq =
        insertLine(DECL_CODE, DECL_CF, {{QStringLiteral("ST_1"), QStringLiteral("200612")}});
    choose(0);
    clickLine(w().List2(), 1);
    office.runElsewhere(QStringLiteral("DELETE FROM QUADROST WHERE SEQ = ?"), {seq});
    office.dialogs.answer(vbYes);
    clickRefusedAsGone(QStringLiteral("CmdCancella"),
                       QStringLiteral("Cancellazione NON effettuata"), QStringLiteral("La riga"));
    EXPECT_EQ(flags(), QStringLiteral("111"));
    EXPECT_EQ(lines(w().List2()), QStringList{QUADROST::BANNER});
    EXPECT_FALSE(enabled(QStringLiteral("CmdCancella")));
    EXPECT_TRUE(w().List2()->isEnabled());
}

// Edits made without typing a character are changes too: leaving the line asks.
TEST_F(StWindowTest, EditsWithoutTypingAreAskedAbout)
{
    insertLine(DECL_CODE, DECL_CF,
               {{QStringLiteral("ST_1"), QStringLiteral("200612")},
                {QStringLiteral("ST_7"), QStringLiteral("AB CD")}});
    choose(0);
    doubleClickLine(w().List2(), 1);
    EntryBox *notes = w().Text1(7);
    ASSERT_EQ(notes->text(), QStringLiteral("AB CD"));
    const auto leave = [this] { click(QStringLiteral("cmdselprec_0")); };
    const auto restore = [notes] { notes->setText(QStringLiteral("AB CD")); };
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_Home);
    QTest::keyClick(notes, Qt::Key_Delete);
    EXPECT_EQ(notes->text(), QStringLiteral("B CD"));
    office.dialogs.answer(vbCancel);
    leave();
    ASSERT_EQ(office.dialogs.shown().size(), 1) << "leaving asks to save";
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Sono state effettuate delle variazioni\rSalvare ?"));
    restore();
    txtest::expectUntypedEditsAsked(notes, office.dialogs, leave, restore);
}

TEST_F(StWindowTest, UscitaAsksOnChangesButTheCloseBoxNever)
{
    choose(0);
    doubleClickLine(w().List2(), 0);
    type(4, QStringLiteral("3"));
    office.dialogs.answer(vbCancel);
    click(QStringLiteral("cmduscita_0"));
    EXPECT_TRUE(w().isVisible());

    const txtest::ChildResult closed = txtest::runInChild([this] { w().close(); });
    EXPECT_TRUE(closed.ended);
    EXPECT_TRUE(closed.boxes.isEmpty());
    EXPECT_EQ(lineCount(), 0);

    const txtest::ChildResult left =
        txtest::runInChild([this] { click(QStringLiteral("cmduscita_0")); }, {vbNo});
    EXPECT_TRUE(left.ended);
    ASSERT_EQ(left.boxes.size(), 1);
    EXPECT_EQ(left.boxes[0].text,
              QStringLiteral("Sono state effettuate delle variazioni\rSalvare ?"));
    EXPECT_EQ(lineCount(), 0);
}

TEST(StWindowStart, WithoutCoverPagesTheProgramGivesTheHubBack)
{
    txtest::TempArchive office;
    const txtest::ChildResult result = txtest::runInChild(
        [] {
            QUADROST window;
            window.Form_Load();
        },
        {vbOK});
    EXPECT_TRUE(result.ended);
    ASSERT_FALSE(result.boxes.isEmpty());
    EXPECT_TRUE(result.boxes.first().text.startsWith(
        QStringLiteral("Inserire prima il frontespizio per accedere al programma")));
}

} // namespace
} // namespace sttest
