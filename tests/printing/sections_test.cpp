// Sections ST and SX: their jobs within the run, the grid of the section ST lines, the rows of
// section SX, and what decides that a section SX is printed.

#include "print_window_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace printtest;
using namespace platform;
using Item = RecordingPrinter::Item;

namespace {

const QString AGENT1 = QStringLiteral("AGNTUN70A01H501X");
const QString AGENT2 = QStringLiteral("AGNTDU70A01H501Y");

struct StLine
{
    QString period = QStringLiteral("200601");
    QVariant amount = 100.0; // ST_2 to ST_6
    QString notes = QStringLiteral("A");
    QString tribute = QStringLiteral("1001");
    QString treasury = QStringLiteral("0");
    QString region = QStringLiteral("00");
    QString paid = QStringLiteral("20060216");
    QString late = QStringLiteral("0");
};

void addSt(const QString &codazi, const QString &cfs, const StLine &l = {})
{
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2, ST_3, "
                                    "ST_4, ST_5, ST_6, ST_7, ST_10, ST_12, ST_13, ST_14, ST_15) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {codazi, CF_PERSON, cfs, l.period, l.amount, l.amount, l.amount, l.amount,
                      l.amount, l.notes, l.tribute, l.treasury, l.region, l.paid, l.late});
}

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
    for (int seq : rows) {
        const QString s = QStringLiteral("%1").arg(seq, 3, 10, QChar(u'0'));
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ) VALUES (?, ?, ?)"),
                         {codazi, cfd, s});
        for (int f = 1; f <= 26; ++f) {
            const bool box = f >= 8 && f <= 10;
            DATABASE.execute(
                QStringLiteral(
                    "UPDATE QUADROSX SET SX_%1 = ? WHERE CODAZI = ? AND CFD = ? AND SEQ = ?")
                    .arg(f),
                {box ? QVariant(QStringLiteral("0")) : QVariant(0.0), codazi, cfd, s});
        }
    }
    for (const auto &[seq, field, value] : changes)
        DATABASE.execute(
            QStringLiteral("UPDATE QUADROSX SET %1 = ? WHERE CODAZI = ? AND CFD = ? AND SEQ = ?")
                .arg(field),
            {value, codazi, cfd, seq});
}

class SectionsTest : public PrintWindowTest
{
public:
    void open() { DATABASE = db::Database::open(office.yearDatabase()); }
    void printSections(std::initializer_list<int> boxes, bool finished = true,
                       bool decimals = false)
    {
        DATABASE.close();
        load();
        click(QStringLiteral("Option2_0"));
        txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
        for (int b : boxes)
            click(QStringLiteral("Check1_%1").arg(b));
        if (decimals)
            click(QStringLiteral("Option6_1"));
        if (finished)
            office.dialogs.answer(vbOK);
        click(QStringLiteral("cmdstampa_0"));
        if (finished)
            EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));
    }
    QList<RecordingPrinter::Job> ended() { return rec.printer.endedJobs(); }
    // Text items of a page placed at a row, keyed by column, in twips.
    static QMap<int, Item> atRow(const RecordingPrinter::Page &page, double row)
    {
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
    explicit PaintSpy(QLabel *l) : label(l) { l->installEventFilter(this); }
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
    addAgent(QStringLiteral("101"), AGENT1, QStringLiteral(" 2 "));
    addAgent(QStringLiteral("102"), AGENT2, QStringLiteral("3"));
    for (int i = 0; i < 3; ++i)
        addSt(QStringLiteral("101"), AGENT1);
    printSections({3});
    ASSERT_EQ(ended().size(), 2);
    ASSERT_EQ(ended()[0].pages.size(), 2);
    ASSERT_EQ(ended()[1].pages.size(), 1);
    const QStringList modules = {
        atRow(ended()[0].pages[0], 3.7).value(twips(15.7)).text,
        atRow(ended()[0].pages[1], 3.7).value(twips(15.7)).text,
        atRow(ended()[1].pages[0], 3.7).value(twips(15.7)).text,
    };
    EXPECT_EQ(modules, (QStringList{"01", "02", "03"}));
    EXPECT_EQ(w().NPROGRMODULO, 3);
    EXPECT_EQ(w().nmodulotot, 3);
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
    for (const Item &i : texts(ended()[0].pages[1]))
        lines += i.x == twips(6) ? 1 : 0;
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(atRow(ended()[0].pages[1], 6.1).size(), 6);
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
    PaintSpy spy(control<QLabel>(QStringLiteral("Label7_0")));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_EQ(spy.shown, (QStringList{"Modulo in stampa n.1 di 3", "Modulo in stampa n.2 di 3",
                                      "Modulo in stampa n.3 di 3"}));
    ASSERT_EQ(ended().size(), 2);
    EXPECT_TRUE(atRow(ended()[1].pages[0], 4.9).contains(twips(10)));
    EXPECT_FALSE(atRow(ended()[1].pages[0], 4.9).contains(twips(18.5))); // empty events code
}

TEST_F(SectionsTest, TwelveLinesFillTheGridOfOnePage)
{
    struct Grid
    {
        double top1, top2, drop;
    };
    const Grid grid[12] = {{6.1, 7.3, 0.08},   {8.1, 8.9, 0.08},   {9.7, 10.5, 0.08},
                           {11.3, 12.1, 0.08}, {12.9, 13.7, 0.08}, {14.5, 15.3, 0.08},
                           {16.1, 16.9, 0.06}, {17.7, 18.5, 0.06}, {19.3, 20.1, 0.06},
                           {20.9, 21.7, 0.06}, {22.5, 23.3, 0.06}, {24.1, 24.9, 0.06}};
    open();
    StLine l;
    l.treasury = l.late = QStringLiteral("1");
    for (int i = 0; i < 12; ++i) {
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

TEST_F(SectionsTest, OneLinePrintsItsBoxesByTheirRules)
{
    struct Case
    {
        const char *what;
        StLine line;
        int truncated;
        double row;
        QList<QPair<double, QString>> expected; // column, text
    };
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
        rec.printer.jobs.clear();
        printSections({3}, true, c.truncated == 1);
        window.reset();
        ASSERT_EQ(ended().size(), 1) << c.what;
        QMap<int, QString> got, expected;
        for (const Item &i : atRow(ended()[0].pages[0], c.row))
            got.insert(int(i.x), i.text);
        for (const auto &e : c.expected)
            expected.insert(twips(e.first), e.second);
        EXPECT_EQ(got, expected) << c.what;
    }
}

} // namespace
