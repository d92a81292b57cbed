/*
 * The tests print the section ST control list from its window into a RecordingPrinter and compare
 * the recorded text, fonts, page breaks, page numbers and document names with expected values. A
 * test inserts rows of QUADROST and, where needed, agents in ANAGSOSTITUTI, chooses a row of the
 * selection list, queues the answers to the questions and then clicks the print button; the
 * answers have to be queued before the click, in the order of the boxes. One test also stages the
 * telematic records of the same declaration and checks that both outputs give a line the same
 * reference. Row formatting is tested directly on a recordset, without the window.
 */
#include "st_window_fixture.h"

#include "generation_run.h"
#include "platform/printer.h"
#include "st/st_control_list.h"
#include "staging_fixture.h"
#include "telematic_records.h"

#include <QLabel>

namespace sttest {
namespace {

// 101 characters is the full width of the list: a row that ends with its date is just as long, as
// the test of rowLine checks.
const QString DASHES(101, u'-');

class StControlListTest : public StWindowTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and taken down last, so the recording printer is in
        // place only while the window and the office exist. TearDown takes the pointer back before
        // the printer, a member of this fixture, is destroyed.
        StWindowTest::SetUp();
        platform::setPrinter(&printer);
    }
    void TearDown() override
    {
        platform::setPrinter(nullptr);
        StWindowTest::TearDown();
    }

    // Inserts count lines of 10,00 withheld, so the expected total is ten times the count. The
    // months run from 200601 to 200612 and start again: the thirteenth line (i = 12) has 200601
    // once more.
    void addLines(const QString &code, const QString &cfs, int count)
    {
        for (int i = 0; i < count; ++i)
            insertLine(code, cfs,
                       {{QStringLiteral("ST_1"),
                         QStringLiteral("2006%1").arg(i % 12 + 1, 2, 10, QChar(u'0'))},
                        {QStringLiteral("ST_2"), 10.0},
                        {QStringLiteral("ST_10"), QStringLiteral("1001")}});
    }

    // Prints the list of the declaration (row 0 of the selection list) or another row.
    void printList(int row, const QList<int> &answers)
    {
        choose(row);
        // The first answer is for the references (vbYes prints them), the next for the agents, if
        // the declaration has some, and the last closes the final message. A declaration without
        // agents gets no second question and needs one answer fewer, or the later ones would meet
        // the wrong box.
        for (int a : answers)
            office.dialogs.answer(a);
        click(QStringLiteral("CmdStLista"));
        EXPECT_EQ(office.dialogs.last().text,
                  QStringLiteral("Stampa - Lista di controllo quadro ST .... Terminata"));
    }

    // Every printed line of every job, pages and jobs one after the other.
    QStringList printed() const
    {
        QStringList out;
        for (const auto &job : printer.jobs)
            out << job.lines();
        return out;
    }

    // Picks the lines such as "ST02 MOD.01 " in printing order, across pages and documents. The
    // heading and the totals do not start with "ST", and the rows start with their number.
    QStringList references() const
    {
        QStringList out;
        for (const QString &l : printed()) {
            if (l.startsWith(QStringLiteral("ST")) && l.contains(QStringLiteral(" MOD.")))
                out << l;
        }
        return out;
    }

    platform::RecordingPrinter printer;
};

TEST_F(StControlListTest, DeclarantWithThreeLinesAndReferences)
{
    // Without agents the question about them is not asked, so two answers are enough and one
    // document is printed.
    DATABASE.execute(QStringLiteral("DELETE FROM ANAGSOSTITUTI"));
    addLines(DECL_CODE, DECL_CF, 3);
    printList(0, {vbYes, vbOK});
    ASSERT_EQ(printer.jobs.size(), 1);
    const QStringList l = printed();
    const QString head = QStringLiteral("Lista di controllo quadro ST 770/2007 Semplificato");
    const QStringList expectedHead{
        DASHES,
        head.leftJustified(85) + QStringLiteral("Pagina 1"),
        DASHES,
        QStringLiteral("Azienda        001 ") + QStringLiteral("ALFA SRL").leftJustified(59) +
            QStringLiteral(" C.F.01234567890"),
        DASHES,
        QStringLiteral(
            "Rigo  Periodo   Ritenute   Ritenute   Ritenute   Importo   Interessi Note   "
            "Ev Cod  Tes Cod   Data"),
        QStringLiteral(
            "                operate    versate    compens.   versato                    "
            "ec trib     reg   vers."),
        QStringLiteral(
            "                           in ecc.    con cred                                 "
            "cap."),
        DASHES,
    };
    // Nine heading lines, three pairs of a reference and its row, then a dash line, the totals and
    // a closing dash line. The first row thus stands at index 10 under its reference at 9, and the
    // totals at 16.
    ASSERT_EQ(l.size(), 9 + 6 + 3);
    EXPECT_EQ(l.mid(0, 9), expectedHead);
    EXPECT_EQ(l[9], QStringLiteral("ST02 MOD.01 "));
    EXPECT_TRUE(l[10].startsWith(QStringLiteral("00001 01/2006 ")));
    EXPECT_EQ(l[11], QStringLiteral("ST03 MOD.01 "));
    EXPECT_EQ(l[13], QStringLiteral("ST04 MOD.01 "));
    EXPECT_TRUE(l[14].startsWith(QStringLiteral("00003 03/2006 ")));
    EXPECT_EQ(l[15], DASHES);
    // The label fills the 14 columns that a row gives to its number and period, so the five
    // totals, ten characters and a blank each, stand under the amounts of the rows: 3 x 10,00
    // gives 30,00.
    EXPECT_EQ(l[16], QStringLiteral("TOTALI        ") + QStringLiteral("     30,00 ") +
                         QStringLiteral("      0,00 ").repeated(4));
    EXPECT_EQ(l[17], DASHES);
    // The references print in bold, the rows in normal weight, all in Courier New 9.
    for (const auto &item : printer.jobs[0].pages[0].items) {
        EXPECT_EQ(item.fontName, QStringLiteral("Courier New"));
        EXPECT_EQ(item.fontSize, 9);
        EXPECT_EQ(item.bold, item.text.startsWith(QStringLiteral("ST0")));
    }
    EXPECT_EQ(office.dialogs.shown().size(), 2); // no agents question
}

// A module holds twelve lines, ST02 to ST13, so the declarant's thirteenth goes to ST02 of module
// 2. An agent starts a new module: the two lines of the fixture's agent take module 3. Agent 003
// has no lines and uses up no module, so the one line of 004 gets module 4.
TEST_F(StControlListTest, ReferencesRunOnAcrossModulesAndAgents)
{
    insertAgent(QStringLiteral("003"), QStringLiteral("09876543211     "), DECL_CODE,
                QStringLiteral("GAMMA"), QString());
    insertAgent(QStringLiteral("004"), QStringLiteral("09876543212     "), DECL_CODE,
                QStringLiteral("DELTA"), QStringLiteral("SNC"));
    addLines(DECL_CODE, DECL_CF, 13);
    addLines(AGENT_CODE, AGENT_CF, 2);
    addLines(QStringLiteral("004"), QStringLiteral("09876543212     "), 1);
    w().LISTADICHIARAZIONI();
    printList(0, {vbYes, vbYes, vbOK});

    QStringList expected;
    for (int r = 2; r <= 13; ++r)
        expected << QStringLiteral("ST%1 MOD.01 ").arg(r, 2, 10, QChar(u'0'));
    expected << QStringLiteral("ST02 MOD.02 ") << QStringLiteral("ST02 MOD.03 ")
             << QStringLiteral("ST03 MOD.03 ") << QStringLiteral("ST02 MOD.04 ");
    EXPECT_EQ(references(), expected);
    ASSERT_EQ(printer.jobs.size(), 4); // the declarant and three agents, one document each
    // Every document carries its name, an agent's naming the agent.
    const QStringList names{QStringLiteral("001_lista_controllo"),
                            QStringLiteral("001_lista_controllo_09876543210"),
                            QStringLiteral("001_lista_controllo_09876543211"),
                            QStringLiteral("001_lista_controllo_09876543212")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(printer.jobs[i].name, names[i]) << i;
    const QStringList agentB = printer.jobs[2].lines();
    // Page numbers run on from one document to the next: the declarant has page 1, the first agent
    // page 2 and this agent page 3, even though it has no lines.
    EXPECT_TRUE(agentB[1].endsWith(QStringLiteral("Pagina 3")));
    EXPECT_EQ(agentB[3], QStringLiteral("Azienda        003 ") +
                             QStringLiteral("GAMMA").leftJustified(59) +
                             QStringLiteral(" C.F.09876543211"));
    EXPECT_EQ(agentB[5], QStringLiteral("Az.Dichiarante 001 ") +
                             QStringLiteral("ALFA SRL").leftJustified(59) +
                             QStringLiteral(" C.F.01234567890"));
    EXPECT_EQ(agentB.size(), 11 + 3); // heading, then a dash, zero totals and a dash
    // The heading of an agent has 11 lines, two more than the declarant's, so index 11 is the
    // reference and 12 the first row. Row numbers start again at 00001 in this document, while
    // modules run on.
    EXPECT_TRUE(printer.jobs[3].lines()[12].startsWith(QStringLiteral("00001 ")));
    EXPECT_EQ(office.dialogs.shown()[1].text,
              QStringLiteral("Per questa dichiarazione sono stati trovati dei sostituti\rVuoi "
                             "stamparli ?"));
}

TEST_F(StControlListTest, NoToTheAgentsQuestionPrintsOnlyTheChosenCompany)
{
    addLines(AGENT_CODE, AGENT_CF, 1);
    // The declaration has an agent with a line, but the second vbNo leaves it out, so the
    // declarant's document is the only job.
    printList(0, {vbNo, vbNo, vbOK});
    EXPECT_EQ(printer.jobs.size(), 1);
}

TEST_F(StControlListTest, AnAgentChosenHasTheDeclarantInItsHeading)
{
    addLines(AGENT_CODE, AGENT_CF, 1);
    printList(1, {vbYes, vbOK}); // an agent presents no one: no agents question
    const QStringList l = printed();
    EXPECT_EQ(l[5], QStringLiteral("Az.Dichiarante 001 ") +
                        QStringLiteral("ALFA SRL").leftJustified(59) +
                        QStringLiteral(" C.F.01234567890"));
    // Chosen by itself, the agent starts at module 1: no declarant's lines come before it in this
    // list.
    EXPECT_EQ(l[11], QStringLiteral("ST02 MOD.01 "));
}

// The references the telematic file gives the section ST lines of declaration 001, staged as
// the generation window stages it: by each line's withholdings, "STnn MOD.nn".
QMap<int, QString> filedReferences(const QString &cfd)
{
    resetTelematicState();
    // A shared recordset that is already open is kept as it is; the others are opened on their
    // table and set to the index CHIAVE before staging begins.
    for (auto [rs, table] : {std::pair{&RSFRONTESPIZIO, "FRONTESPIZIO"},
                             {&RSPERCETTORI, "PERCETTORI"},
                             {&RSPERCPARCELLE, "PERCPARCELLE"},
                             {&RSQUADROLDIP1, "QUADROLDIP1"},
                             {&RSQUADROLDIP2, "QUADROLDIP2"},
                             {&RSQUADROLDIP3, "QUADROLDIP3"},
                             {&RSQUADROLDIP4, "QUADROLDIP4"},
                             {&RSQUADROLAUT, "QUADROLAUT"}}) {
        if (!rs->isNothing() && rs->isOpen())
            continue;
        *rs = DATABASE.openTable(QString::fromLatin1(table));
        rs->setIndex(QStringLiteral("CHIAVE"));
    }
    PartChoices parts;
    parts.sectionSt = true;
    StagingHooks hooks;
    hooks.caption = QStringLiteral("txsend");
    beginStaging(1);
    stageDeclarations({QStringLiteral("001 ") + txtest::cf16(cfd) + QStringLiteral(" DITTA 001")},
                      parts, hooks);
    endStaging();

    QMap<int, QStringList> byModule;
    // Records are grouped by the module number in their columns 18 to 25, because the same field
    // keys come back in every module: without the grouping, ST002002 of module 2 could not be told
    // from that of module 1.
    for (const QString &r : txtest::stagedRecords())
        byModule[r.mid(17, 8).toInt()] << r;
    QMap<int, QString> filed;
    for (auto m = byModule.cbegin(); m != byModule.cend(); ++m) {
        const auto fields = txtest::fieldsOf(*m);
        for (auto f = fields.cbegin(); f != fields.cend(); ++f) {
            // Column 002 of a line's row is its withholdings; row 001 is an agent block.
            if (f.key().mid(5) != QLatin1String("002") || f.key().mid(2, 3) == QLatin1String("001"))
                continue;
            // A key is two letters, three digits of row and three of column. Key ST003002 with
            // value 101 in module 1 gives 101 -> "ST03 MOD.01 ", with the trailing blank of the
            // printed reference. The amount is the key of the map, so two lines with the same
            // amount would overwrite each other.
            filed.insert(f.value().trimmed().toInt(), QStringLiteral("ST%1 MOD.%2 ")
                                                          .arg(f.key().mid(3, 2))
                                                          .arg(m.key(), 2, 10, QChar(u'0')));
        }
    }
    return filed;
}

// The lines of an agent of the declarant's own fiscal code are written in the declarant's own
// modules, numbered on from the declarant's last line, and the agents after it number on from
// there: the list gives every line the reference the file gives it.
TEST_F(StControlListTest, AnAgentOfTheDeclarantsOwnCodeTakesTheReferencesOfTheFile)
{
    const QString digits = DECL_CF;
    const QString letters = QStringLiteral("RSSMRA80A01H501U");
    const auto refs = [](std::initializer_list<const char *> places) {
        QStringList out;
        for (const char *p : places)
            out << QString::fromLatin1(p) + u' ';
        return out;
    };
    struct Case
    {
        const char *name;
        QString cfd;         // the declaration's fiscal code as stored
        QString ownAgentCfs; // agent 030's: the declarant's, as some other program stored it
        int declarantLines, ownAgentLines, otherAgentLines;
        QStringList expected;
    };
    // ST02 to ST12 are the eleven places taken by the declarant's lines in the case that fills the
    // module. Of the agent's two lines the first still fits in ST13 and the second opens module 2,
    // which sends the other agent to module 3.
    QStringList twelve;
    for (int r = 2; r <= 12; ++r)
        twelve << QStringLiteral("ST%1 MOD.01 ").arg(r, 2, 10, QChar(u'0'));
    // The expected references are in printing order: agent 030, which shares the declarant's code,
    // comes before 005 despite its higher code. Where neither the declarant nor 030 has lines, 005
    // takes module 1.
    const Case cases[] = {
        {"a line each", digits, digits, 1, 1, 1,
         refs({"ST02 MOD.01", "ST03 MOD.01", "ST02 MOD.02"})},
        {"the agent's code with blanks around", digits, QStringLiteral(" 01234567890"), 1, 1, 1,
         refs({"ST02 MOD.01", "ST03 MOD.01", "ST02 MOD.02"})},
        {"the agent's code in small letters", letters, QStringLiteral("rssmra80a01h501U"), 1, 1, 1,
         refs({"ST02 MOD.01", "ST03 MOD.01", "ST02 MOD.02"})},
        {"the agent's lines fill the declarant's module", digits, digits, 11, 2, 1,
         twelve + refs({"ST13 MOD.01", "ST02 MOD.02", "ST02 MOD.03"})},
        {"a declarant without lines of its own", letters, letters, 0, 2, 1,
         refs({"ST02 MOD.01", "ST03 MOD.01", "ST02 MOD.02"})},
        {"no line under the declarant's code", digits, digits, 0, 0, 1, refs({"ST02 MOD.01"})},
    };
    bool first = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture has just been set up for the first case; the later ones start over, and the
        // recorded jobs are cleared so that printed() returns the current case alone.
        if (!first)
            startOver();
        first = false;
        printer.jobs.clear();
        DATABASE.execute(QStringLiteral("UPDATE FRONTESPIZIO SET CFD = ? WHERE CODAZI = ?"),
                         {c.cfd, DECL_CODE});
        DATABASE.execute(QStringLiteral("DELETE FROM ANAGSOSTITUTI"));
        insertAgent(QStringLiteral("030"), c.ownAgentCfs, DECL_CODE, QStringLiteral("SEDE DUE"),
                    QString());
        insertAgent(QStringLiteral("005"), AGENT_CF, DECL_CODE, QStringLiteral("BETA SPA"),
                    QString());
        // Each line withholds an amount of its own, by which it is found in the file.
        int amount = 100;
        // The count of amount runs on across the three calls, so no two lines of a case share one.
        // In the first case the declarant's line has 100, that of 030 has 101 and that of 005 has
        // 102.
        const auto lines = [&](const QString &codazi, const QString &cfs, int count) {
            for (int n = 0; n < count; ++n, ++amount)
                DATABASE.execute(
                    QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2, ST_5, "
                                   "ST_10) VALUES (?, ?, ?, ?, ?, ?, '1001')"),
                    {codazi, c.cfd, cfs,
                     QStringLiteral("2006%1").arg(n % 12 + 1, 2, 10, QChar(u'0')), amount, amount});
        };
        lines(DECL_CODE, c.cfd, c.declarantLines);
        lines(QStringLiteral("030"), c.ownAgentCfs, c.ownAgentLines);
        lines(QStringLiteral("005"), AGENT_CF, c.otherAgentLines);
        w().LISTADICHIARAZIONI();
        printList(0, {vbYes, vbYes, vbOK});
        EXPECT_EQ(references(), c.expected);

        QMap<int, QString> listed;
        const QStringList l = printed();
        for (qsizetype i = 0; i + 1 < l.size(); ++i) {
            // The line after a reference is its row, whose first amount fills the ten characters
            // from index 14: "    101,00" is cut at the comma and gives 101. This ties a reference
            // to its line, which the order checked above cannot do.
            if (l[i].startsWith(QStringLiteral("ST")) && l[i].contains(QStringLiteral(" MOD.")))
                listed.insert(l[i + 1].mid(14, 10).trimmed().section(u',', 0, 0).toInt(), l[i]);
        }
        EXPECT_EQ(listed, filedReferences(c.cfd));
    }
}

// Page breaks by the count of lines: rows fitting the first page under a 9-line heading.
struct PageCase
{
    const char *name;
    int rows;
    bool references;
    int pages;
    int rowsOnFirstPage;
};

// A further row goes to the next page once 67 lines are counted: 9 of heading and 58 rows, or 29
// rows with their references (9 + 2 x 29). The totals give way sooner: they still fit after 9 + 56
// = 65 lines but move to page 2 after 9 + 57 = 66.
TEST_F(StControlListTest, PagesBreakAfterSixtySixCountedLines)
{
    DATABASE.execute(QStringLiteral("DELETE FROM ANAGSOSTITUTI"));
    const PageCase cases[] = {
        {"56 rows and the totals fit", 56, false, 1, 56},
        {"the 59th starts a page", 59, false, 2, 58},
        {"57 rows push the totals over", 57, false, 2, 57},
        {"with references 29 fit", 30, true, 2, 29},
    };
    choose(0);
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.name);
        DATABASE.execute(QStringLiteral("DELETE FROM QUADROST"));
        addLines(DECL_CODE, DECL_CF, c.rows);
        printer.jobs.clear();
        office.dialogs.answer(c.references ? vbYes : vbNo);
        office.dialogs.answer(vbOK);
        click(QStringLiteral("CmdStLista"));
        ASSERT_EQ(printer.jobs.size(), 1);
        const auto &pages = printer.jobs[0].pages;
        ASSERT_EQ(pages.size(), c.pages);
        int rows = 0;
        for (const QString &l : pages[0].lines()) {
            // A row starts with five digits and a blank, as in "00001 01/2006"; headings,
            // references and totals start with a letter or a dash. The size is tested first so
            // that l[5] exists.
            if (l.size() > 5 && l[0].isDigit() && l[5] == u' ' && l.mid(0, 5).toInt() > 0)
                ++rows;
        }
        EXPECT_EQ(rows, c.rowsOnFirstPage);
        if (c.pages > 1) {
            // A page that is broken off ends with a dash line, also when just the totals move on.
            EXPECT_EQ(pages[0].lines().last(), DASHES);
            EXPECT_TRUE(pages[1].lines()[1].endsWith(QStringLiteral("Pagina 2")));
        }
    }
}

TEST_F(StControlListTest, AnAgentsFirstPageCountsNoHeadingLines)
{
    // The 125 lines split into 67, 56 and 2. The declarant has no lines but still prints page 1,
    // so the agent's second page is number 3.
    addLines(AGENT_CODE, AGENT_CF, 68 + 57);
    printList(0, {vbNo, vbYes, vbOK});
    ASSERT_EQ(printer.jobs.size(), 2);
    const auto &pages = printer.jobs[1].pages;
    ASSERT_EQ(pages.size(), 3);
    const auto rowsOn = [](const platform::RecordingPrinter::Page &page) {
        int rows = 0;
        for (const QString &l : page.lines()) {
            if (l.size() > 5 && l[0].isDigit() && l[5] == u' ' && l.mid(0, 5).toInt() > 0)
                ++rows;
        }
        return rows;
    };
    EXPECT_EQ(rowsOn(pages[0]), 67); // the line count restarts after the agent's heading
    EXPECT_EQ(rowsOn(pages[1]), 56); // later pages count their 11 heading lines
    EXPECT_EQ(rowsOn(pages[2]), 2);
    EXPECT_TRUE(pages[1].lines()[1].endsWith(QStringLiteral("Pagina 3")));
}

TEST(StControlListRows, RowLineColumnsAndAmountCells)
{
    txtest::TempArchive office;
    office.openYearDatabase();
    DATABASE.execute(
        QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2, ST_3, ST_4, ST_5, "
                       "ST_6, ST_7, ST_8, ST_10, ST_12, ST_13, ST_14) VALUES "
                       "('001', 'X', 'X', ?, ?, 0, 0, ?, 0, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("200612"), 12345678901.5, -3.0, QStringLiteral("ABCDEFLMNSZ"),
         QStringLiteral("E"), QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("05"),
         QStringLiteral("20070116")});
    DATABASE.execute(QStringLiteral(
        "INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2, ST_7, ST_12, ST_14) VALUES "
        "('001', 'X', 'X', '200601', 1, '', '0', '00000000')"));
    db::Recordset rs = DATABASE.openQuery(QStringLiteral("SELECT * FROM QUADROST ORDER BY SEQ"));
    // Values too wide for their column are cut: the number 123456 keeps its last five digits, the
    // amount 12345678901,50 its last ten characters, "5678901,50", and the note its first seven
    // letters. ST_12 "1" prints as X, and the date is turned from 20070116 into 16/01/2007.
    const QString full = stlist::rowLine(rs, 123456);
    EXPECT_EQ(full, QStringLiteral("23456 12/2006 ") + QStringLiteral("345678901,50 ").right(11) +
                        QStringLiteral("      0,00       0,00      -3,00       0,00 ABCDEFL E "
                                       "1001  X  05 16/01/2007"));
    EXPECT_EQ(full.size(), 101);
    rs.moveNext();
    const QString bare = stlist::rowLine(rs, 1);
    EXPECT_EQ(bare.size(), 91);                      // no date: ends with the blank of column 91
    EXPECT_EQ(bare.mid(85, 1), QStringLiteral(" ")); // ST_12 "0": no X
    // The cell is ten characters wide; the blank between two amounts is added by the row.
    EXPECT_EQ(stlist::amountCell(0), QStringLiteral("      0,00"));
}

// Nothing is printed here, so the base fixture without the recording printer is enough.
TEST_F(StWindowTest, HelpButtonExplainsTheReferences)
{
    choose(0);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdhelp"));
    EXPECT_EQ(office.dialogs.last().title, QStringLiteral("Stampa lista di controllo quadro ST"));
    EXPECT_TRUE(office.dialogs.last().text.contains(
        QStringLiteral("l'eventuale rigo errato.\r\rNota Bene \r")));
}

} // namespace
} // namespace sttest
