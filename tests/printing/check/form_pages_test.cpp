// The pages of the reconciliation forms through the recording printer: every box at its place,
// width and size, the head of the first page, and amounts that keep every digit.

#include "check/reconciliation.h"
#include "expected_boxes.h"
#include "tests/printing/printing_fixture.h"

#include <QHash>
#include <functional>
#include <span>

using namespace reconciliation;
using namespace printtest;
using namespace checktest;
using platform::RecordingPrinter;

namespace {

// An amount of the pages' 9-point boxes starts at its box's column and ends at the box's right
// edge; one wider than the box, every digit kept, is set smaller and ends by that edge.
void expectInsideBox(RecordingPrinter &printer, const RecordingPrinter::Item &item, double col,
                     int width)
{
    SCOPED_TRACE(item.text.toStdString());
    printer.setFontName(item.fontName);
    // The box is measured at its nominal 9 points, whatever size the item has, so the edge must be
    // computed before the font size changes below.
    printer.setFontSize(9);
    const double edge = twips(col) + printer.textWidth(QString(width, u'0'));
    // The recorded text includes its padding, so an amount that fits has exactly the box's width
    // in characters and is not wider.
    const bool wider = item.text.size() > width;
    EXPECT_EQ(item.x, twips(col));
    // Holds in both directions: a wider text must shrink, and one that fits must not.
    EXPECT_EQ(item.fontSize < 9, wider);
    printer.setFontSize(item.fontSize);
    // Measured at the item's own size. A shrunken text may stop short of the edge but not pass it,
    // while a padded one must reach it, each within one unit.
    const double end = item.x + printer.textWidth(item.text);
    if (wider)
        EXPECT_LE(end, edge + 1);
    else
        EXPECT_NEAR(end, edge, 1);
}

const QString CFD = QStringLiteral("RSSMRA70A01H501U");
// Differs from CFD, so a Head given both prints the agent as an extra text; CFD given twice leaves
// that text out.
const QString AGENT = QStringLiteral("AGENTEA000000001");

// Every summed total set to its field's number and a quarter, so that each box shows the
// number of its own field.
Totals numbered()
{
    Totals t;
    // The index k stands for an array of Totals, so the switch relies on the order of tables():
    // the first four are dip1 to dip4, and any later one lands in aut.
    for (std::size_t k = 0; k < tables().size(); ++k) {
        const Table &table = tables()[k];
        // Fields count from 1 and index their array directly, so element 0 is left untouched.
        for (int i = 1; i <= table.last; ++i) {
            if (!summed(table, i))
                continue;
            // The quarter is below one half, so cutting and rounding give the same whole number:
            // 9.25 prints as 9 in either kind of box.
            const double v = i + 0.25;
            switch (k) {
            case 0:
                t.dip1[std::size_t(i)] = v;
                break;
            case 1:
                t.dip2[std::size_t(i)] = v;
                break;
            case 2:
                t.dip3[std::size_t(i)] = v;
                break;
            case 3:
                t.dip4[std::size_t(i)] = v;
                break;
            default:
                t.aut[std::size_t(i)] = v;
            }
        }
    }
    return t;
}

int number(const char *field)
{
    // LAUT_15 gives 15. A name without digits after the underscore gives 0, which is no field's
    // number.
    const QString f = QString::fromLatin1(field);
    return f.mid(f.lastIndexOf(u'_') + 1).toInt();
}

// The one page printed, as one job of one sheet.
RecordingPrinter::Page onePage(RecordingPrinter &printer, const std::function<void()> &print)
{
    print();
    // The job has to be closed before it is read from jobs.
    printer.endDoc();
    EXPECT_EQ(printer.jobs.size(), 1);
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and an empty page returned, which keeps the indexing below in range.
    if (printer.jobs.isEmpty() || printer.jobs[0].pages.size() != 1) {
        ADD_FAILURE() << "not one sheet";
        return {};
    }
    // Returned as a copy, so callers may clear the jobs afterwards.
    return printer.jobs[0].pages[0];
}

// Each expected box once, at its twips, in its width and size; nothing else but the head.
void expectBoxes(const RecordingPrinter::Page &page, std::span<const ExpectedBox> boxes,
                 int headItems)
{
    const auto items = texts(page);
    // The loop below finds only what is listed; this count is what catches a text that is not.
    EXPECT_EQ(items.size(), qsizetype(boxes.size()) + headItems);
    for (const ExpectedBox &box : boxes) {
        const QString text = QString::number(number(box.field)).rightJustified(box.width);
        int found = 0;
        for (const auto &item : items) {
            // Size and font are left out of the match, so a wrong one is reported as such and not
            // as a missing box.
            if (item.x == twips(box.col) && item.y == twips(box.row) && item.text == text) {
                ++found;
                EXPECT_EQ(item.fontSize, box.size) << box.field;
                EXPECT_EQ(item.fontName, QStringLiteral("Courier New")) << box.field;
                EXPECT_FALSE(item.bold) << box.field;
            }
        }
        // 0 means missing or misplaced, 2 means printed twice on the same spot.
        EXPECT_EQ(found, 1) << box.field << " at " << box.row << ", " << box.col;
    }
}

TEST(ReconciliationPages, EveryAmountBoxSitsAtItsPlaceInItsWidth)
{
    RecordingScope rec;
    const Totals totals = numbered();
    // The same code twice means no agent, hence three head texts: modules, declarant and title.
    const Head head{3, CFD, CFD};
    expectBoxes(onePage(rec.printer, [&] { printEmployeePage1(totals, head, 0); }), PAGE1_BOXES, 3);
    // onePage expects a single job, so the previous page's job must go first.
    rec.printer.jobs.clear();
    expectBoxes(onePage(rec.printer, [&] { printEmployeePage2(totals, 0); }), PAGE2_BOXES, 0);
    rec.printer.jobs.clear();
    expectBoxes(onePage(rec.printer, [&] { printEmployeePage3(totals, 0); }), PAGE3_BOXES, 0);
    rec.printer.jobs.clear();
    expectBoxes(onePage(rec.printer, [&] { printEmployeePage4(totals, 0); }), PAGE4_BOXES, 0);
    rec.printer.jobs.clear();
    expectBoxes(onePage(rec.printer,
                        [&] {
                            printSelfEmploymentPage(totals, head, 0,
                                                    QImage(10, 10, QImage::Format_RGB32));
                        }),
                SELF_EMPLOYMENT_BOXES, 3);
}

TEST(ReconciliationPages, TheHeadNamesTheModulesTheDeclarantAndADifferentAgent)
{
    struct Case
    {
        bool employee;
        QString cfs;
        double modules;
        // Listed in printing order, because the texts are compared index by index; the agent comes
        // between declarant and title.
        QList<std::tuple<double, double, QString>> head; // row, column, text
    };
    const QString dip = QStringLiteral("RIEPILOGO LAVORO DIPENDENTE");
    const QString aut = QStringLiteral("RIEPILOGO LAVORO AUTONOMO");
    const Case cases[] = {
        {true,
         CFD,
         12,
         {{3.75, 6.1, QStringLiteral("0000000000000012")}, {3.75, 11.8, CFD}, {5.75, 8.2, dip}}},
        {true,
         AGENT,
         3,
         {{3.75, 6.1, QStringLiteral("0000000000000003")},
          {3.75, 11.8, CFD},
          {4.9, 15.2, AGENT},
          {5.75, 8.2, dip}}},
        {false,
         CFD,
         7,
         {{3.7, 6, QStringLiteral("0000000000000007")}, {3.7, 11.7, CFD}, {6.1, 8.4, aut}}},
        {false,
         AGENT,
         7,
         {{3.7, 6, QStringLiteral("0000000000000007")},
          {3.7, 11.7, CFD},
          {4.9, 15, AGENT},
          {6.1, 8.4, aut}}},
    };
    for (const Case &c : cases) {
        RecordingScope rec;
        // With zero totals no amount prints, so the head texts are all the page holds.
        const Totals zero;
        const Head head{c.modules, CFD, c.cfs};
        const QImage image(10, 10, QImage::Format_RGB32);
        const auto page = onePage(rec.printer, [&] {
            if (c.employee)
                printEmployeePage1(zero, head, 1);
            else
                printSelfEmploymentPage(zero, head, 1, image);
        });
        const auto items = texts(page);
        // Fatal, because the loop indexes c.head by the position of the recorded text.
        ASSERT_EQ(items.size(), c.head.size()) << c.cfs.toStdString();
        for (qsizetype i = 0; i < items.size(); ++i) {
            const auto &[row, col, text] = c.head[i];
            EXPECT_EQ(items[i].text, text);
            EXPECT_EQ(items[i].x, twips(col)) << text.toStdString();
            EXPECT_EQ(items[i].y, twips(row)) << text.toStdString();
            EXPECT_EQ(items[i].fontSize, c.employee ? 9 : 10);
        }
    }
}

TEST(ReconciliationPages, AmountsFollowTheTruncationAndKeepEveryDigit)
{
    struct Case
    {
        const char *field;
        double total;
        int truncated;
        QString text;
        double col;
        int width;
    };
    // Without decimals the amount goes down to the next whole unit, so -0.4 becomes -1 and 0.4
    // becomes 0, which leaves the box blank; 0.004 is blank even with decimals. In a box of 10
    // characters, 1234567890 just fits, while 12345678901 needs a smaller font.
    const Case cases[] = {
        {"LDIP1_1", 800.25, 0, QStringLiteral("800"), 4, 22},
        {"LDIP1_1", 800.25, 1, QStringLiteral("800,25"), 4, 22},
        {"LDIP1_1", -0.4, 0, QStringLiteral("-1"), 4, 22},
        {"LDIP1_1", 0.4, 0, QString(), 4, 22},
        {"LDIP1_1", 0.004, 1, QString(), 4, 22},
        {"LDIP1_8", 12345678901.25, 1, QStringLiteral("12345678901,25"), 14.6, 10},
        {"LDIP1_8", 12345678901.25, 0, QStringLiteral("12345678901"), 14.6, 10},
        {"LDIP1_8", 1234567890, 0, QStringLiteral("1234567890"), 14.6, 10},
    };
    for (const Case &c : cases) {
        RecordingScope rec;
        Totals totals;
        totals.dip1[std::size_t(number(c.field))] = c.total;
        const auto page = onePage(rec.printer, [&] {
            printEmployeePage1(totals, Head{1, CFD, CFD}, c.truncated);
        });
        QList<RecordingPrinter::Item> boxes;
        for (const auto &item : texts(page)) {
            // Keeps the rows of LDIP1_1 and LDIP1_8 and drops the head; a case in another row
            // needs its row added here.
            if (item.y == twips(10.55) || item.y == twips(11.35))
                boxes << item;
        }
        if (c.text.isEmpty()) {
            EXPECT_TRUE(boxes.isEmpty()) << c.total;
            continue;
        }
        ASSERT_EQ(boxes.size(), 1) << c.total;
        EXPECT_EQ(boxes[0].text.trimmed(), c.text);
        expectInsideBox(rec.printer, boxes[0], c.col, c.width);
    }
}

TEST(ReconciliationPages, RoundedBoxesOfPageThreeCarryWholeUnitsInEitherMode)
{
    struct Case
    {
        const char *field;
        double total;
        int truncated;
        QString text; // empty: nothing prints
        double row, col;
        int width;
    };
    // Halves go up: 1234.5 gives 1235 and -0.5 gives 0, so nothing prints, while -0.51 gives -1.
    // With decimals on, a rounded box still ends in ,00, which takes 123456789012 from 12
    // characters to 15 and past its width of 13.
    const Case cases[] = {
        {"LDIP3_9", 1234.56, 1, QStringLiteral("1235,00"), 8.95, 10.1, 14},
        {"LDIP3_9", 1234.5, 0, QStringLiteral("1235"), 8.95, 10.1, 14},
        {"LDIP3_9", 0.49, 0, QString(), 8.95, 10.1, 14},
        {"LDIP3_9", 0.5, 0, QStringLiteral("1"), 8.95, 10.1, 14},
        {"LDIP3_9", -0.5, 1, QString(), 8.95, 10.1, 14},
        {"LDIP3_9", -0.51, 0, QStringLiteral("-1"), 8.95, 10.1, 14},
        {"LDIP2_59", 1234.56, 1, QStringLiteral("1234,56"), 2.95, 3.9, 15},
        {"LDIP2_59", 1234.99, 0, QStringLiteral("1234"), 2.95, 3.9, 15},
        {"LDIP3_140", 123456789012.4, 0, QStringLiteral("123456789012"), 25.7, 3.6, 13},
        {"LDIP3_140", 123456789012.4, 1, QStringLiteral("123456789012,00"), 25.7, 3.6, 13},
        {"LDIP3_144", 98765.4, 0, QStringLiteral("98765"), 25.7, 14.1, 13},
    };
    for (const Case &c : cases) {
        RecordingScope rec;
        Totals totals;
        // The prefix picks the array. Both branches become a span, which refers to the array's own
        // storage, so the assignment writes into totals.
        const QString field = QString::fromLatin1(c.field);
        (field.startsWith(u"LDIP2")
             ? totals.dip2
             : std::span<double>(totals.dip3))[std::size_t(number(c.field))] = c.total;
        if (c.text.isEmpty()) {
            // Nothing placed: the sheet holds no output, so the job holds nothing.
            printEmployeePage3(totals, c.truncated);
            // onePage would fail here, as it demands one job.
            rec.printer.endDoc();
            EXPECT_TRUE(rec.printer.jobs.isEmpty()) << c.field << ' ' << c.total;
            continue;
        }
        const auto page = onePage(rec.printer, [&] { printEmployeePage3(totals, c.truncated); });
        const auto items = texts(page);
        // This page has no head, so the single total set is its only text.
        ASSERT_EQ(items.size(), 1) << c.field << ' ' << c.total;
        EXPECT_EQ(items[0].text.trimmed(), c.text);
        EXPECT_EQ(items[0].y, twips(c.row));
        expectInsideBox(rec.printer, items[0], c.col, c.width);
    }
}

TEST(ReconciliationPages, AllZeroTotalsLeaveTheImageAndTheHeadAlone)
{
    RecordingScope rec;
    const Totals zero;
    const auto page = onePage(rec.printer, [&] {
        printSelfEmploymentPage(zero, Head{1, CFD, CFD}, 0, QImage(10, 10, QImage::Format_RGB32));
    });
    ASSERT_FALSE(page.items.isEmpty());
    // The image has to come first so that the texts are drawn over it.
    EXPECT_EQ(page.items[0].kind, RecordingPrinter::Item::Picture);
    EXPECT_EQ(page.items[0].x, twips(0.1));
    EXPECT_EQ(page.items[0].width, twips(20));
    EXPECT_EQ(page.items[0].height, twips(28));
    EXPECT_EQ(texts(page).size(), 3);
}

TEST(ReconciliationPages, TheSelfEmploymentPageSwitchesThePaperToA4BeforeItsImage)
{
    for (int size : {platform::vbPRPSA4, platform::vbPRPSLetter}) {
        RecordingScope rec;
        rec.printer.setPaperSize(size);
        // Drops the setup's own PaperSize call, which would otherwise be taken for one made by the
        // page.
        rec.printer.calls.clear();
        printSelfEmploymentPage(Totals(), Head{1, CFD, CFD}, 0,
                                QImage(10, 10, QImage::Format_RGB32));
        QStringList names;
        for (const auto &call : rec.printer.calls)
            names << call.name;
        const qsizetype set = names.indexOf(QStringLiteral("PaperSize"));
        const qsizetype image = names.indexOf(QStringLiteral("PaintPicture"));
        if (size == platform::vbPRPSA4) {
            // indexOf gives -1 when the call is absent: paper already at A4 is not set again.
            EXPECT_EQ(set, -1);
        } else {
            ASSERT_GE(set, 0);
            // Also fails if no image was painted, since its index would then be -1.
            EXPECT_LT(set, image);
            EXPECT_EQ(rec.printer.calls[set].args.value(0).toInt(), platform::vbPRPSA4);
        }
        EXPECT_EQ(rec.printer.paperSize(), platform::vbPRPSA4);
    }
}

} // namespace
