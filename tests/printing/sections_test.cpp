// Sections ST and SX: their jobs within the run, the grid of the section ST lines, the rows of
// section SX, and what decides that a section SX is printed.

#include "platform/instance.h"
#include "print_window_fixture.h"
#include "section_flags.h"

#include "tests/support/child_process.h"

#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace printtest;
using namespace platform;
using Item = RecordingPrinter::Item;

namespace {

// Prints sections ST and SX through the print window and checks the recorded jobs item by item, or
// the PDF files written. A test opens the year database, inserts its rows with addSt, addAgent and
// addSx, and then calls printSections, which closes the database, loads the window, chooses the
// first declaration and runs the print. The recorded pages are read back by position, with atRow
// picking the texts at one height. Tests that print several times clear the recorded jobs and
// destroy the window between runs, because the printer and the database live for the whole test.
// Failures midway and the refusal to print an empty section are covered too.
const QString AGENT1 = QStringLiteral("AGNTUN70A01H501X");
const QString AGENT2 = QStringLiteral("AGNTDU70A01H501Y");

// The values of one section ST line. The defaults make a line that prints amounts, notes, tribute
// code and payment date but no marks and no region, so a test sets only what it is about.
struct StLine
{
    // Year and month: 200612 prints as 12 and 2006 in two boxes.
    QString period = QStringLiteral("200601");
    QVariant amount = 100.0; // ST_2 to ST_6
    QString notes = QStringLiteral("A");
    QString tribute = QStringLiteral("1001");
    // Like late, a flag kept as text: "1" prints an X, while "0" and an empty text print nothing.
    QString treasury = QStringLiteral("0");
    // 00 leaves the region box blank; 05 prints as 05.
    QString region = QStringLiteral("00");
    // Year, month and day, printed as day, month and year in three boxes; eight zeros print
    // nothing.
    QString paid = QStringLiteral("20060216");
    QString late = QStringLiteral("0");
};

// The declaration's fiscal code is CF_PERSON whatever the company code, so an agent's line differs
// from the declarant's in codazi and cfs only. The one amount fills all five amount columns.
void addSt(const QString &codazi, const QString &cfs, const StLine &l = {})
{
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2, ST_3, "
                                    "ST_4, ST_5, ST_6, ST_7, ST_10, ST_12, ST_13, ST_14, ST_15) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {codazi, CF_PERSON, cfs, l.period, l.amount, l.amount, l.amount, l.amount,
                      l.amount, l.notes, l.tribute, l.treasury, l.region, l.paid, l.late});
}

// Ties the agent to declaration 001 through ASOST_10; events goes to ASOST_11, printed beside the
// agent's fiscal code.
void addAgent(const QString &codazi, const QString &cfs, const QString &events)
{
    DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10, ASOST_11) "
                                    "VALUES (?, ?, ?, ?)"),
                     {codazi, cfs, QStringLiteral("001"), events});
}

// The 31 rows of a declaration's section SX, all zero; then the changes asked for.
void addSx(const QString &codazi, const QString &cfd, const QList<int> &rows,
           const QList<std::tuple<QString, QString, QVariant>> &changes = {})
{
    QStringList columns{QStringLiteral("CODAZI"), QStringLiteral("CFD"), QStringLiteral("SEQ")};
    for (int f = 1; f <= 26; ++f)
        columns << QStringLiteral("SX_%1").arg(f);
    // 3 key columns and 26 fields make 29 placeholders: the first one and 28 repeats. A column
    // added above needs one more here.
    const QString sql = QStringLiteral("INSERT INTO QUADROSX (%1) VALUES (?%2)")
                            .arg(columns.join(u','), QStringLiteral(", ?").repeated(28));
    for (int seq : rows) {
        QVariantList values{codazi, cfd, QStringLiteral("%1").arg(seq, 3, 10, QChar(u'0'))};
        // SX_8 to SX_10 are boxes to tick and hold text, the others amounts.
        for (int f = 1; f <= 26; ++f)
            values << (f >= 8 && f <= 10 ? QVariant(QStringLiteral("0")) : QVariant(0.0));
        DATABASE.execute(sql, values);
    }
    // Applied after the inserts, so a change for a SEQ that is not in rows updates nothing and
    // raises no error. The field name goes into the statement itself because a column cannot be a
    // bound value.
    for (const auto &[seq, field, value] : changes)
        DATABASE.execute(
            QStringLiteral("UPDATE QUADROSX SET %1 = ? WHERE CODAZI = ? AND CFD = ? AND SEQ = ?")
                .arg(field),
            {value, codazi, cfd, seq});
}

// Prints the chosen sections of the first declaration listed, and reads the recorded pages by
// position.
class SectionsTest : public PrintWindowTest
{
public:
    // SetUp leaves the database closed, so this comes before a test's first insert. It is needed
    // again before each later pass, since printSections closes it.
    void open() { DATABASE = db::Database::open(office.yearDatabase()); }
    // Each number in boxes is a Check1_ box to tick: 0 the cover page, 3 section ST, 4 section SX.
    // Pass finished as false when the run does not end with the closing box alone; the test then
    // queues the answers it needs itself.
    void printSections(std::initializer_list<int> boxes, bool finished = true,
                       bool decimals = false)
    {
        // Closed before load(), which opens the database for the window.
        DATABASE.close();
        load();
        click(QStringLiteral("Option2_0"));
        txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
        for (int b : boxes)
            click(QStringLiteral("Check1_%1").arg(b));
        // Option6_1 makes the amounts print with their decimals; the default cuts them off.
        if (decimals)
            click(QStringLiteral("Option6_1"));
        // Queued before the click, because the box is answered while the run is still inside it.
        if (finished)
            office.dialogs.answer(vbOK);
        click(QStringLiteral("cmdstampa_0"));
        if (finished) {
            EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));
        }
    }
    // Returns the list by value: keep it in a variable before holding a reference to one of its
    // pages.
    QList<RecordingPrinter::Job> ended() { return rec.printer.endedJobs(); }
    // Text items of a page placed at a row, keyed by column, in twips.
    static QMap<int, Item> atRow(const RecordingPrinter::Page &page, double row)
    {
        // Two texts at the same place leave only the later one in the map, so a count of its
        // entries counts columns and not items. Positions must match to the twip: 6.1 cm is 3458.7
        // and becomes 3458 on both sides.
        QMap<int, Item> out;
        for (const Item &i : texts(page)) {
            if (i.y == twips(row))
                out.insert(int(i.x), i);
        }
        return out;
    }
};

// Keeps what a label showed each time it was repainted.
class PaintSpy : public QObject
{
public:
    // Install it once the window is loaded and before the run, or the first texts are missed.
    explicit PaintSpy(QLabel *l) : label(l) { l->installEventFilter(this); }
    // Repaints with an unchanged text are recorded once, and a text replaced before any repaint is
    // not recorded, so the list holds what could be seen. Returning false lets the label paint as
    // usual.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !label->text().isEmpty() &&
            (shown.isEmpty() || shown.last() != label->text()))
            shown << label->text();
        return false;
    }
    QLabel *label;
    QStringList shown;
};

TEST_F(SectionsTest, EachPartyWithLinesIsAJobAndTheModulesRunOnAcrossThem)
{
    open();
    for (int i = 0; i < 14; ++i)
        addSt(QStringLiteral("001"), CF_PERSON);
    // The blanks around the events code must be gone on the page, which shows 2 alone.
    addAgent(QStringLiteral("101"), AGENT1, QStringLiteral(" 2 "));
    // An agent without any line: it must give neither a job nor a module number.
    addAgent(QStringLiteral("102"), AGENT2, QStringLiteral("3"));
    for (int i = 0; i < 3; ++i)
        addSt(QStringLiteral("101"), AGENT1);
    printSections({3});
    ASSERT_EQ(ended().size(), 2);
    ASSERT_EQ(ended()[0].pages.size(), 2);
    ASSERT_EQ(ended()[1].pages.size(), 1);
    // The module number stands at row 3.7, column 15.7. The declarant's 14 lines take modules 01
    // and 02, and the agent's job goes on with 03 instead of starting over.
    const QStringList modules = {
        atRow(ended()[0].pages[0], 3.7).value(twips(15.7)).text,
        atRow(ended()[0].pages[1], 3.7).value(twips(15.7)).text,
        atRow(ended()[1].pages[0], 3.7).value(twips(15.7)).text,
    };
    EXPECT_EQ(modules, (QStringList{"01", "02", "03"}));
    EXPECT_EQ(w().NPROGRMODULO, 3);
    EXPECT_EQ(w().nmodulotot, 3);
    // Kept in a variable because a loop directly over ended()[0].pages would run on a list whose
    // temporary owner is already gone.
    const auto jobs = ended();
    for (const auto &page : jobs[0].pages) {
        EXPECT_TRUE(atRow(page, 4.9).isEmpty()); // no agent on the declarant's pages
        EXPECT_EQ(atRow(page, 2.1).value(twips(8.8)).text, CF_PERSON);
    }
    const auto agentRow = atRow(ended()[1].pages[0], 4.9);
    EXPECT_EQ(agentRow.value(twips(10)).text, AGENT1);
    EXPECT_EQ(agentRow.value(twips(18.5)).text, QStringLiteral("2"));
    EXPECT_EQ(atRow(ended()[1].pages[0], 2.1).value(twips(8.8)).text, CF_PERSON);
    // 14 lines: 12 on the first page, 2 on the second, from its first grid row.
    int lines = 0;
    // Every line with an amount prints exactly one text at column 6, so counting those counts the
    // lines.
    for (const Item &i : texts(ended()[0].pages[1]))
        lines += i.x == twips(6) ? 1 : 0;
    EXPECT_EQ(lines, 2);
    // Month, year and four amounts make the six texts of a line's upper row.
    EXPECT_EQ(atRow(ended()[0].pages[1], 6.1).size(), 6);
}

// A line under the declarant's company code with another CFS than the declarant's, or under an
// agent's code with another CFS than the agent's, is on no party's pages: the run names it.
TEST_F(SectionsTest, LinesOfAnotherCfsAreNamedRatherThanPassedOver)
{
    open();
    addSt(QStringLiteral("001"), CF_PERSON);
    addAgent(QStringLiteral("101"), AGENT1, QStringLiteral("0"));
    addSt(QStringLiteral("101"), AGENT1);
    // The periods 200603 and 200604 differ from the default, so each stray line can be recognised
    // in the box.
    addSt(QStringLiteral("001"), QStringLiteral("55555555555"), {QStringLiteral("200603")});
    addSt(QStringLiteral("101"), AGENT2, {QStringLiteral("200604")});
    // Two answers, for the box naming the stray lines and for the closing one; printSections is
    // therefore told not to queue its own.
    office.dialogs.answer(vbOK);
    office.dialogs.answer(vbOK);
    printSections({3}, false);
    EXPECT_EQ(ended().size(), 2) << "the declarant's line and the agent's, as without them";
    ASSERT_EQ(office.dialogs.shown().size(), 2);
    const QString box = office.dialogs.shown()[0].text;
    const QString head = QStringLiteral("001 ") + CF_PERSON + QStringLiteral(" Quadro ST ");
    // The period is padded to 16 characters in the message: 200603 and 10 blanks.
    EXPECT_TRUE(box.contains(head + QStringLiteral("200603").leftJustified(16) +
                             QStringLiteral(" codice fiscale sostituto 55555555555 diverso dal "
                                            "dichiarante")))
        << box.toStdString();
    EXPECT_TRUE(box.contains(head + QStringLiteral("200604").leftJustified(16) +
                             QStringLiteral(" ditta 101: codice fiscale sostituto ") + AGENT2 +
                             QStringLiteral(" diverso da quello del sostituto")))
        << box.toStdString();
    // Under a heading that says they are lines of section ST, then what clears them.
    EXPECT_TRUE(box.contains(QStringLiteral("Le seguenti righe del quadro ST non sono state "
                                            "stampate:\r\r") +
                             head))
        << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("certificazioni"))) << box.toStdString();
    // section with -1 takes the text after the last double line break, which is the paragraph on
    // how to clear these lines.
    EXPECT_TRUE(box.section(QStringLiteral("\r\r"), -1)
                    .startsWith(QStringLiteral("Codice fiscale sostituto diverso:")))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("'Importazione dati per mod.770/2007 da Vendaro'")));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));
}

TEST_F(SectionsTest, TheProgressLabelCountsEveryModuleOfTheDeclaration)
{
    open();
    for (int i = 0; i < 14; ++i)
        addSt(QStringLiteral("001"), CF_PERSON);
    addAgent(QStringLiteral("101"), AGENT1, QString());
    for (int i = 0; i < 3; ++i)
        addSt(QStringLiteral("101"), AGENT1);
    DATABASE.close();
    load();
    click(QStringLiteral("Option2_0"));
    txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
    click(QStringLiteral("Check1_3"));
    // The label belongs to the window, so the spy can only be made after load(), and it has to be
    // there before the print starts.
    PaintSpy spy(control<QLabel>(QStringLiteral("Label7_0")));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    // The total of 3 is known from the first module on: 2 pages for the declarant's 14 lines and 1
    // for the agent's 3.
    EXPECT_EQ(spy.shown, (QStringList{"Modulo in stampa n.1 di 3", "Modulo in stampa n.2 di 3",
                                      "Modulo in stampa n.3 di 3"}));
    ASSERT_EQ(ended().size(), 2);
    // The agent's fiscal code is printed even though the events box beside it stays blank.
    EXPECT_TRUE(atRow(ended()[1].pages[0], 4.9).contains(twips(10)));
    EXPECT_FALSE(atRow(ended()[1].pages[0], 4.9).contains(twips(18.5))); // empty events code
}

TEST_F(SectionsTest, TwelveLinesFillTheGridOfOnePage)
{
    struct Grid
    {
        // Centimetres: the rows of the line's upper and lower boxes, and how far below the lower
        // one the X marks stand, 7.3 + 0.08 = 7.38 for the first line.
        double top1, top2, drop;
    };
    const Grid grid[12] = {{6.1, 7.3, 0.08},   {8.1, 8.9, 0.08},   {9.7, 10.5, 0.08},
                           {11.3, 12.1, 0.08}, {12.9, 13.7, 0.08}, {14.5, 15.3, 0.08},
                           {16.1, 16.9, 0.06}, {17.7, 18.5, 0.06}, {19.3, 20.1, 0.06},
                           {20.9, 21.7, 0.06}, {22.5, 23.3, 0.06}, {24.1, 24.9, 0.06}};
    open();
    StLine l;
    // Both flags are set, so that each grid line has its two marks to check.
    l.treasury = l.late = QStringLiteral("1");
    for (int i = 0; i < 12; ++i) {
        // Periods 200601 to 200612 make the printed month equal to the grid line's number, which
        // also proves the order.
        l.period = QStringLiteral("2006%1").arg(i + 1, 2, 10, QChar(u'0'));
        addSt(QStringLiteral("001"), CF_PERSON, l);
    }
    printSections({3});
    ASSERT_EQ(ended().size(), 1);
    ASSERT_EQ(ended()[0].pages.size(), 1); // a full page is not followed by an empty one
    const auto jobs = ended();
    const auto &page = jobs[0].pages[0];
    for (int r = 0; r < 12; ++r) {
        const Grid &g = grid[r];
        const auto upper = atRow(page, g.top1);
        EXPECT_EQ(upper.value(twips(3.9)).text, QStringLiteral("%1").arg(r + 1, 2, 10, QChar(u'0')))
            << "row " << r + 1;
        EXPECT_TRUE(upper.value(twips(6)).text.endsWith(QStringLiteral("100"))) << "row " << r + 1;
        const auto lower = atRow(page, g.top2);
        EXPECT_TRUE(lower.value(twips(3.8)).text.endsWith(QStringLiteral("100")))
            << "row " << r + 1;
        EXPECT_EQ(lower.value(twips(11.1)).text, QStringLiteral("1001")) << "row " << r + 1;
        // The drop is small but enough to give the marks a height of their own in twips, 4184
        // against 4139 on the first line, so atRow finds them apart from the lower boxes.
        const auto marks = atRow(page, g.top2 + g.drop);
        ASSERT_EQ(marks.size(), 2) << "row " << r + 1;
        for (const Item &m : marks) {
            EXPECT_EQ(m.text, QStringLiteral("X"));
            EXPECT_EQ(m.fontSize, 8);
        }
        EXPECT_TRUE(marks.contains(twips(7.4)) && marks.contains(twips(13)));
        EXPECT_EQ(lower.value(twips(11.1)).fontSize, 10);
    }
}

// Changes one line case by case and compares one printed row of it with the complete list of texts
// expected there.
TEST_F(SectionsTest, OneLinePrintsItsBoxesByTheirRules)
{
    struct Case
    {
        const char *what;
        StLine line;
        // 1 has printSections click Option6_1, and amounts then show decimals, 1234.5 as 1234,50.
        // 0 leaves the default, which cuts instead of rounding: 1234.99 prints as 1234.
        int truncated;
        // 6.1 is the upper row with period and four amounts, 7.3 the lower row with the fifth
        // amount and the codes, 7.38 the row of the marks.
        double row;
        QList<QPair<double, QString>> expected; // column, text
    };
    // Starts from the default line and applies the case's change to it, so a case states only what
    // differs.
    const auto lineWith = [](auto change) {
        StLine l;
        change(l);
        return l;
    };
    const QString blanks = QString(14, u' ');
    const Case cases[] = {
        {"period",
         lineWith([](StLine &l) { l.period = "200612"; }),
         0,
         6.1,
         {{3.9, "12"},
          {4.7, "2006"},
          {6, "           100"},
          {9.4, "           100"},
          {12.8, "           100"},
          {16.2, "           100"}}},
        {"period of zeros and zero amounts",
         lineWith([](StLine &l) {
             l.period = "000000";
             // Zero amounts leave their boxes blank, so nothing at all remains on this row.
             l.amount = 0.0;
         }),
         0,
         6.1,
         {}},
        {"empty period, amounts with decimals",
         lineWith([](StLine &l) {
             l.period = "";
             l.amount = 1234.5;
         }),
         1,
         6.1,
         {{6, "       1234,50"},
          {9.4, "       1234,50"},
          {12.8, "       1234,50"},
          {16.2, "       1234,50"}}},
        {"amounts truncated",
         lineWith([](StLine &l) { l.amount = 1234.99; }),
         0,
         7.3,
         {{3.8, "          1234"},
          {8.2, "A"},
          {11.1, "1001"},
          {16.8, "16"},
          {17.5, "02"},
          {18.1, "2006"}}},
        {"payment date of zeros, region 05",
         lineWith([](StLine &l) {
             l.paid = "00000000";
             l.region = "05";
             l.amount = 0.0;
         }),
         0,
         7.3,
         {{8.2, "A"}, {11.1, "1001"}, {14.8, "05"}}},
        {"payment date 16 January 2007",
         lineWith([](StLine &l) {
             // The month keeps its leading zero, 01.
             l.paid = "20070116";
             l.amount = 0.0;
             l.notes = "";
         }),
         0,
         7.3,
         {{11.1, "1001"}, {16.8, "16"}, {17.5, "01"}, {18.1, "2007"}}},
        {"flags ticked",
         lineWith([](StLine &l) {
             l.treasury = "1";
             l.late = "1";
         }),
         0,
         7.38,
         {{7.4, "X"}, {13, "X"}}},
        {"flags 0 and empty",
         lineWith([](StLine &l) {
             l.treasury = "0";
             l.late = "";
         }),
         0,
         7.38,
         {}},
    };
    for (const Case &c : cases) {
        open();
        DATABASE.execute(QStringLiteral("DELETE FROM QUADROST"));
        addSt(QStringLiteral("001"), CF_PERSON, c.line);
        // The recording printer lasts for the whole test, so without this the jobs of earlier
        // cases would be counted too.
        rec.printer.jobs.clear();
        printSections({3}, true, c.truncated == 1);
        // Destroyed here because load() builds the new window before it lets go of the old one,
        // and two would exist at once.
        window.reset();
        ASSERT_EQ(ended().size(), 1) << c.what;
        QMap<int, QString> got, expected;
        for (const Item &i : atRow(ended()[0].pages[0], c.row))
            got.insert(int(i.x), i.text);
        for (const auto &e : c.expected)
            expected.insert(twips(e.first), e.second);
        // Whole rows are compared, so a text too many fails as surely as one missing or misplaced.
        EXPECT_EQ(got, expected) << c.what;
    }
}

// The full set of row numbers; addSx writes them as the SEQ values 001 to 031.
QList<int> allSxRows()
{
    QList<int> rows;
    for (int r = 1; r <= 31; ++r)
        rows << r;
    return rows;
}

// Each regional row prints on the grid line of its own region, also where the section lacks rows
// before it: nothing stands on the lines of the rows it lacks.
TEST_F(SectionsTest, RegionalRowsTakeTheGridLineOfTheirOwnNumber)
{
    struct Case
    {
        QList<int> rows;
        QList<QPair<const char *, double>> expected; // SEQ and its print row
        QList<double> empty = {};                    // print rows of lacking rows
    };
    // Rows 002 to 020 stand 0.4 cm apart, so 013 is at 8.6 + 11 x 0.4 = 13.0. From 021 on the step
    // is 0.39: 16.19 + 10 x 0.39 = 20.09 for 031.
    const Case cases[] = {
        {allSxRows(), {{"002", 8.6}, {"019", 15.4}, {"020", 15.8}, {"021", 16.19}, {"031", 20.09}}},
        {{1, 2, 5}, {{"002", 8.6}, {"005", 9.8}}, {9.0, 9.4}},
        {{1, 3}, {{"003", 9.0}}, {8.6}},
        {{13, 17}, {{"013", 13.0}, {"017", 14.6}}, {8.6, 9.0, 13.4}},
        {{31}, {{"031", 20.09}}, {8.6}},
    };
    for (const Case &c : cases) {
        open();
        DATABASE.execute(QStringLiteral("DELETE FROM QUADROSX"));
        QList<std::tuple<QString, QString, QVariant>> amounts;
        // The amount is the row's own number, so the text found on a grid line tells which row was
        // printed there. Row 001 holds the fixed boxes and gets none.
        for (int r : c.rows) {
            if (r > 1)
                amounts.append({QStringLiteral("%1").arg(r, 3, 10, QChar(u'0')),
                                QStringLiteral("SX_3"), QVariant(double(r))});
        }
        addSx(QStringLiteral("001"), CF_PERSON, c.rows, amounts);
        rec.printer.jobs.clear();
        printSections({4});
        window.reset();
        const auto jobs = ended();
        ASSERT_EQ(jobs.size(), 1);
        ASSERT_EQ(jobs[0].pages.size(), 1);
        for (const auto &[seq, row] : c.expected) {
            // Amounts are set right in 12 characters: row 031 prints 10 blanks and 31.
            const Item item = atRow(jobs[0].pages[0], row).value(twips(6.5));
            EXPECT_EQ(item.text, QStringLiteral("%1").arg(
                                     QString::number(QString::fromLatin1(seq).toInt()), 12))
                << seq << " at " << row;
            EXPECT_EQ(item.fontSize, 8);
        }
        for (const double row : c.empty)
            EXPECT_FALSE(atRow(jobs[0].pages[0], row).contains(twips(6.5))) << row;
    }
}

// A section SX is printed when the signed sum of its boxes is not zero, the test by which the
// cover page marks it and the telematic file writes its record F: amounts that cancel out give
// neither a page nor a mark, to the cent; a ticked box alone gives both.
TEST_F(SectionsTest, ASectionSxIsPrintedWhenTheSignedSumOfItsBoxesIsNotZero)
{
    struct Case
    {
        const char *what;
        QList<std::tuple<QString, QString, QVariant>> changes;
        bool printed;
    };
    const QString r1 = QStringLiteral("001");
    // In floating point 0.1 + 0.2 - 0.3 leaves a tiny remainder, so a plain comparison with zero
    // would print that section. The last case leaves 100.00 - 99.99 = 0.01, a real cent, and must
    // print.
    const Case cases[] = {
        {"all zero", {}, false},
        {"amounts that cancel out", {{r1, "SX_1", 100.0}, {r1, "SX_11", -100.0}}, false},
        {"cents that cancel out over three rows",
         {{"002", "SX_2", 0.1}, {"003", "SX_2", 0.2}, {"004", "SX_2", -0.3}},
         false},
        {"only SX_25", {{r1, "SX_25", 5.0}}, true},
        {"only a regional amount", {{"017", "SX_7", 0.5}}, true},
        {"only the SA box", {{r1, "SX_9", "1"}}, true},
        {"amounts that leave a cent", {{r1, "SX_1", 100.0}, {r1, "SX_11", -99.99}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open();
        DATABASE.execute(QStringLiteral("DELETE FROM QUADROSX"));
        addSx(QStringLiteral("001"), CF_PERSON, allSxRows(), c.changes);
        // The cover page's mark, as every program that changes the section sets it.
        setSectionSxFlags(DATABASE, QStringLiteral("001"), CF_PERSON);
        // The marks are columns of the cover row, and all of them must agree with what the run
        // prints below.
        for (const char *mark : SECTION_SX_FLAGS)
            EXPECT_EQ(DATABASE
                          .scalar(QStringLiteral("SELECT %1 FROM FRONTESPIZIO WHERE CODAZI = "
                                                 "'001'")
                                      .arg(QLatin1String(mark)))
                          .toString(),
                      c.printed ? QStringLiteral("1") : QStringLiteral("0"))
                << mark;
        rec.printer.jobs.clear();
        // A run that prints nothing asks nothing, and an answer queued for it would be left over
        // and fail in TearDown.
        printSections({4}, c.printed);
        // The cases that print nothing come first in the table. The boxes shown are cleared only
        // in this branch, so after a printed case its closing box would still be found here.
        if (!c.printed) {
            EXPECT_TRUE(office.dialogs.shown().isEmpty()); // nothing printed: no message
            office.dialogs.clear();
        }
        window.reset();
        EXPECT_EQ(ended().size(), c.printed ? 1 : 0);
    }
}

TEST_F(SectionsTest, ASectionWithOnlyTheVaBoxPrintsTheCodeAndOneMark)
{
    open();
    addSx(QStringLiteral("001"), CF_PERSON, allSxRows(), {{"001", "SX_8", "1"}});
    printSections({4});
    const auto jobs = ended();
    ASSERT_EQ(jobs.size(), 1);
    const auto items = texts(jobs[0].pages[0]);
    // The fiscal code and one X: zero amounts print nothing, not even a 0.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].text, CF_PERSON);
    EXPECT_EQ(items[0].y, twips(2.1));
    EXPECT_EQ(items[0].x, twips(8.9));
    EXPECT_EQ(items[0].fontSize, 9);
    EXPECT_EQ(items[1].text, QStringLiteral("X"));
    EXPECT_EQ(items[1].y, twips(20.9));
    EXPECT_EQ(items[1].x, twips(5.5));
    // The page image is drawn before the texts, so that it does not cover them.
    EXPECT_EQ(jobs[0].pages[0].items[0].kind, Item::Picture);
}

TEST_F(SectionsTest, TheFixedBoxesOfSectionSxKeepTheirPlacesAndSizes)
{
    open();
    QList<std::tuple<QString, QString, QVariant>> all;
    // SX_8 to SX_10 are left out, being boxes to tick and not amounts. Each field gets 1000 plus
    // its number, so SX_11 prints 1011,00 and an exchange of two boxes shows.
    for (int f :
         {1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26})
        all.append({QStringLiteral("001"), QStringLiteral("SX_%1").arg(f), QVariant(1000.0 + f)});
    addSx(QStringLiteral("001"), CF_PERSON, {1}, all);
    printSections({4}, true, true);
    struct Box
    {
        int field;
        double row, col;
        // The characters the amount is set right in: 1001,00 has 7, so 7 blanks stand before it in
        // a width of 14.
        int width;
        double size;
    };
    const Box boxes[] = {
        {1, 5.8, 4.8, 14, 8},     {11, 5.8, 8.6, 14, 8},    {12, 5.8, 12.6, 14, 8},
        {24, 5.8, 16.5, 14, 8},   {2, 7.7, 3.8, 11, 9},     {3, 7.7, 6.2, 12, 9},
        {4, 7.7, 8.9, 12, 9},     {5, 7.7, 11.55, 12, 9},   {6, 7.7, 14.2, 12, 9},
        {7, 7.7, 16.85, 12, 9},   {13, 21.7, 14.2, 14, 8},  {15, 22.5, 14.2, 14, 8},
        {14, 21.7, 16.85, 12, 9}, {16, 22.5, 16.85, 12, 9}, {17, 23.3, 8.1, 12, 9},
        {18, 23.3, 11, 12, 9},    {19, 23.3, 16.8, 12, 9},  {20, 24.1, 8.1, 12, 9},
        {25, 24.1, 11, 12, 9},    {26, 24.1, 13.9, 12, 9},  {21, 24.1, 16.8, 12, 9},
        {22, 24.9, 8.1, 12, 9},   {23, 24.9, 11, 12, 9},
    };
    const auto jobs = ended();
    ASSERT_EQ(jobs.size(), 1);
    for (const Box &b : boxes) {
        const Item item = atRow(jobs[0].pages[0], b.row).value(twips(b.col));
        EXPECT_EQ(item.text, QStringLiteral("%1,00").arg(1000 + b.field).rightJustified(b.width))
            << "SX_" << b.field;
        EXPECT_EQ(item.fontSize, b.size) << "SX_" << b.field;
    }
    // The 23 amounts and the fiscal code; one more text would be a box printed twice or in a wrong
    // place.
    EXPECT_EQ(texts(jobs[0].pages[0]).size(), 24);
}

TEST_F(SectionsTest, AnAmountWithoutValueStopsTheRunWithoutEndingTheProgram)
{
    open();
    // The test whether the section is printed reads the amount without value as 0, as the cover
    // page's mark and the telematic file do; the page, drawing it, cannot.
    addSx(QStringLiteral("001"), CF_PERSON, allSxRows(),
          {{"001", "SX_5", QVariant()}, {"001", "SX_1", 5.0}});
    // Only the error box is expected, hence one answer and no check for the closing message.
    office.dialogs.answer(vbOK);
    printSections({0, 4}, false);
    const txtest::Box &box = office.dialogs.last();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Errore N.94\r")));
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("\r\rNon e' possibile proseguire")));
    EXPECT_EQ(box.icon, vbCritical);
    // The cover page before it was printed; the section is not, and the run says no more.
    EXPECT_EQ(ended().size(), 1);
    EXPECT_TRUE(w().isVisible());
    // The choice of declarations is cleared after a failed run just as after a complete one.
    EXPECT_TRUE(lines(QStringLiteral("List2")).isEmpty());
}

TEST_F(SectionsTest, AFailureInTheThirdDeclarationDiscardsItsJobAndPrintsNothingAfter)
{
    open();
    // All three declarations get the same rows, so each takes the same number of printer
    // operations; the reckoning below depends on it.
    for (const auto &[codazi, cfd] :
         {std::pair{QStringLiteral("001"), CF_PERSON}, std::pair{QStringLiteral("002"), CF_COMPANY},
          std::pair{QStringLiteral("003"), CF_OTHER}})
        addSx(codazi, cfd, {1, 2}, {{"002", "SX_2", 10.0}, {"001", "SX_1", 5.0}});
    DATABASE.close();
    load();
    click(QStringLiteral("Option2_0"));
    click(QStringLiteral("cmdseltutti"));
    click(QStringLiteral("Check1_4"));
    // How many printer operations one declaration takes, from a run that succeeds.
    RecordingPrinter probe;
    // The probe replaces the fixture's printer for one complete run. It is a local object, so the
    // fixture's printer has to be put back before the test ends.
    setPrinter(&probe);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    ASSERT_EQ(probe.endedJobs().size(), 3);
    // The paper bin is read once for the whole run, so 31 calls would mean 10 for each
    // declaration.
    const int perDeclaration = int(probe.calls.size() - 1) / 3; // the paper bin is read once
    setPrinter(&rec.printer);
    // The first run has cleared both the list and the ticks, so both are chosen again; a box still
    // ticked would be unticked by this click.
    click(QStringLiteral("cmdseltutti"));
    click(QStringLiteral("Check1_4"));
    // Lets pass the one paper bin call, two whole declarations and 4 calls more, so the failure
    // falls inside the third job: with 10 calls each, the limit is 25, within calls 22 to 31.
    rec.printer.failAfter(1 + 2 * perDeclaration + 4, ERR_PRINTER);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_TRUE(office.dialogs.last().text.startsWith(QStringLiteral("Errore N.482\r")));
    // The two jobs already ended stay printed; the third, broken off, is not among them.
    EXPECT_EQ(ended().size(), 2);
    EXPECT_TRUE(lines(QStringLiteral("List2")).isEmpty());
    EXPECT_EQ(lines(QStringLiteral("List1")).size(), 3);
}

TEST_F(SectionsTest, OnThePdfPrinterEveryJobIsAFileWithItsPages)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo is installed by scripts/setup";
    QTemporaryDir folder;
    // Set before the window is loaded and anything is printed, so that the files land in the
    // temporary folder, which is removed when the test ends.
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), folder.path());
    // Takes the place of the fixture's recording printer, so rec holds nothing here and the files
    // themselves are checked.
    const PdfScope pdf;
    open();
    for (int i = 0; i < 14; ++i)
        addSt(QStringLiteral("001"), CF_PERSON);
    addAgent(QStringLiteral("101"), AGENT1, QStringLiteral("2"));
    addSt(QStringLiteral("101"), AGENT1);
    addSx(QStringLiteral("001"), CF_PERSON, allSxRows(), {{"005", "SX_4", 12.5}});
    printSections({3, 4});
    QStringList pages;
    const QDir dir(folder.path());
    for (const QString &name :
         dir.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed)) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {dir.filePath(name)});
        info.waitForFinished(60000);
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        // Takes the rest of the line after the six characters of the label: "Pages:   2" gives 2.
        const qsizetype at = out.indexOf(QStringLiteral("Pages:"));
        pages << out.mid(at + 6).section(u'\n', 0, 0).trimmed();
    }
    // Sorted by page count, so the result does not depend on the order in which the files are
    // listed.
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(pages, (QStringList{"1", "1", "2"})); // the declarant's ST, the agent's, SX
}

// Two declarations printed whole: every file says whose it is and what it holds.
TEST_F(SectionsTest, EveryPdfIsNamedAfterItsCompanyAndThePartItHolds)
{
    QTemporaryDir folder;
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), folder.path());
    const PdfScope pdf;
    open();
    addSt(QStringLiteral("001"), CF_PERSON);
    addAgent(QStringLiteral("101"), AGENT1, QStringLiteral("2"));
    addSt(QStringLiteral("101"), AGENT1);
    addSx(QStringLiteral("001"), CF_PERSON, allSxRows(), {{"005", "SX_4", 12.5}});
    addSx(QStringLiteral("002"), CF_COMPANY, allSxRows(), {{"005", "SX_4", 1.0}});
    DATABASE.close();
    load();
    click(QStringLiteral("Option2_0"));
    // Twice row 0: once 001 has moved to List2, 002 is the first line left. 003 is not printed.
    txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
    txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
    for (int b : {0, 3, 4})
        click(QStringLiteral("Check1_%1").arg(b));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));

    QStringList held;
    // heldIn gives an empty text for a file whose name does not start with the program's title, so
    // a wrongly named file shows up in the comparison.
    for (const QString &name :
         QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files))
        held << heldIn(name, appTitle());
    held.sort();
    // 002 has no section ST lines and so no file for that section. The agent's file carries its
    // fiscal code, which keeps it apart from the declarant's.
    EXPECT_EQ(held, (QStringList{
                        QStringLiteral("001_frontespizio"), QStringLiteral("001_quadro_ST"),
                        QStringLiteral("001_quadro_ST_") + AGENT1, QStringLiteral("001_quadro_SX"),
                        QStringLiteral("002_frontespizio"), QStringLiteral("002_quadro_SX")}));
}

} // namespace
