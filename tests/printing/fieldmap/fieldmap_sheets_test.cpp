// The field correspondence sheets through the recording printer: the sheets of each form, the
// notes on each, their places and fonts, and what a printer error does to the documents.

#include "../printing_fixture.h"
#include "fieldmap/mapping_sheets.h"
#include "page_images.h"
#include "page_layout.h"
#include "tests/support/scripted_dialogs.h"

#include <QImage>
#include <QMap>
#include <QRegularExpression>

using namespace platform;
using namespace printtest;

namespace {

using Item = RecordingPrinter::Item;

std::array<QImage, 10> pageImages()
{
    std::array<QImage, 10> images;
    for (std::size_t i = 0; i < images.size(); ++i) {
        images[i] = QImage(20 + int(i), 28, QImage::Format_RGB32); // each one told by its width
        images[i].fill(Qt::white);
    }
    return images;
}

const QString CAPTION = QStringLiteral("Stampa Mappatura Modello 770/2007 Semplificato");

class FieldMapSheets : public ::testing::Test
{
protected:
    RecordingScope rec;
    txtest::ScriptedDialogs dialogs;
    std::array<QImage, 10> images = pageImages();

    void printAll()
    {
        for (int f = 0; f < fieldmap::FORMS; ++f)
            fieldmap::printMapping(fieldmap::Form(f), images, CAPTION);
    }

    const Item *find(const RecordingPrinter::Page &page, const QString &text, int n = 0)
    {
        for (const Item &item : page.items)
            if (item.kind == Item::Text && item.text == text && n-- == 0)
                return &item;
        ADD_FAILURE() << "no " << text.toStdString();
        return nullptr;
    }
};

TEST_F(FieldMapSheets, EachFormIsOneJobWithItsSheetsAndNotes)
{
    printAll();
    const QList<RecordingPrinter::Job> jobs = rec.printer.endedJobs();
    // Notes of each sheet besides the title line, the legend and the two INPS headings.
    const QList<QList<int>> notes = {{0, 56, 45}, {86, 93, 123, 11, 74}, {38}, {81}, {1}};
    const QList<QList<int>> images = {{0, 1, 2}, {3, 4, 5, 5, 6}, {7}, {8}, {9}};
    ASSERT_EQ(jobs.size(), 5);
    for (int j = 0; j < 5; ++j) {
        ASSERT_EQ(jobs[j].pages.size(), notes[j].size()) << "form " << j;
        for (int s = 0; s < notes[j].size(); ++s) {
            const RecordingPrinter::Page &page = jobs[j].pages[s];
            const bool inps = j == 1 && (s == 2 || s == 3);
            EXPECT_EQ(texts(page).size(), notes[j][s] + 4 + (inps ? 1 : 0))
                << "form " << j << " sheet " << s + 1;
            // The page image first, at 0.1 cm and 20 x 28 cm.
            const Item &picture = page.items.first();
            EXPECT_EQ(picture.kind, Item::Picture);
            EXPECT_EQ(picture.pictureSize.width(), 20 + images[j][s]);
            EXPECT_EQ(QRectF(picture.x, picture.y, picture.width, picture.height),
                      QRectF(56, 56, 11340, 15876));
            // The title and the legend on every sheet.
            const Item *title = find(page, fieldmap::titleLine());
            ASSERT_TRUE(title);
            EXPECT_EQ(QPointF(title->x, title->y), QPointF(283, 56));
            EXPECT_EQ(title->fontSize, 14);
            EXPECT_TRUE(title->bold);
            for (const QString &line : fieldmap::legend())
                EXPECT_TRUE(find(page, line));
        }
    }
    EXPECT_EQ(fieldmap::titleLine(),
              QStringLiteral("CORRISPONDENZA CAMPI VENDARO CON MODELLO 770/2007 SEMPLIFICATO"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(FieldMapSheets, NotesStandAtTheirTwipsInTheirFonts)
{
    printAll();
    const QList<RecordingPrinter::Job> jobs = rec.printer.endedJobs();
    ASSERT_EQ(jobs.size(), 5);
    struct Case
    {
        int job, sheet;
        const char *text;
        int occurrence;
        double x, y, size;
        bool bold;
    } cases[] = {
        {0, 1, "UT", 1, 7626, 1190, 8, false},             // column 13.45
        {0, 1, "T148", 0, 3487, 9355, 8, false},           // column 6.15
        {0, 2, "Questa sezione e'", 0, 56, 5670, 8, true}, // the notice is bold
        {0, 2, "  telematico", 0, 56, 7541, 8, true},      // with its two blanks
        {0, 2, "UT", 17, 7597, 12757, 9, false},           // after the size change
        {0, 2, "UT      = GESTITO MANUALMENTE DALL'UTENTE", 0, 567, 15309, 10, true},
        {1, 0, "X178", 1, 10149, 5981, 9, false}, // the second of the pair
        {1, 1, "X125", 0, 2211, 3940, 8, false},
        {1, 2, "INPS 1", 0, 9072, 567, 20, true},
        {1, 2, "X224", 0, 6520, 5746, 8, false},   // row 10.135
        {1, 2, "X279", 0, 10648, 15252, 9, false}, // column 18.78
        {1, 3, "INPS 2", 0, 9072, 567, 20, true},
        {1, 4, "P446", 1, 10035, 5046, 9, false},
        {1, 4, "UT      = GESTITO MANUALMENTE DALL'UTENTE", 0, 567, 15479, 9, false},
        {2, 0, "UT", 2, 4139, 7770, 9, false}, // row 13.705, column 7.3
        {2, 0, "M024", 0, 9553, 5499, 9, false},
        {2, 0, "M004", 0, 2211, 3458, 9, false}, // column 3.9, row 6.1
        {2, 0, "M005", 0, 2835, 4139, 9, false}, // column 5, in its size
        {2, 0, "M014", 0, 5103, 6180, 9, false}, // column 9
        {2, 0, "UT", 0, 2211, 7767, 9, false},   // column 3.9
        {3, 0, "N028", 0, 4139, 7784, 8, true},  // row 13.73, column 7.3
        {3, 0, "UT", 1, 4139, 5074, 8, true},    // row 8.95, column 7.3
        {3, 0, "UT", 4, 8221, 5074, 8, true},    // column 14.5
        {3, 0, "N017", 0, 9525, 7784, 8, true},  // column 16.8, in its size
        {1, 0, "X062", 0, 8278, 7342, 9, false}, // column 14.6
        {1, 0, "X346", 0, 8278, 7796, 9, false},
        {1, 0, "X100", 0, 4365, 13012, 9, false}, // column 7.7
        {1, 0, "X101", 0, 4932, 13012, 9, false}, // column 8.7
        {3, 0, "Importi a debito", 0, 9157, 4536, 6, true},
        {3, 0, "UT      = GESTITO MANUALMENTE DALL'UTENTE", 0, 567, 15365, 10, true},
        {4, 0, "GESTITO DA UTENTE", 0, 2835, 7371, 36, true},
        {4, 0, "UT      = GESTITO MANUALMENTE DALL'UTENTE", 0, 567, 15479, 8, false},
    };
    for (const Case &c : cases) {
        const Item *item =
            find(jobs[c.job].pages[c.sheet], QString::fromUtf8(c.text), c.occurrence);
        ASSERT_TRUE(item) << c.text;
        EXPECT_EQ(QPointF(item->x, item->y), QPointF(c.x, c.y)) << c.text;
        EXPECT_EQ(item->fontSize, c.size) << c.text;
        EXPECT_EQ(item->bold, c.bold) << c.text;
        EXPECT_EQ(item->fontName, QStringLiteral("Courier New")) << c.text;
    }
    // Underline on the three headings of the section ST key alone.
    QStringList underlined;
    for (const RecordingPrinter::Job &job : jobs)
        for (const RecordingPrinter::Page &page : job.pages)
            for (const Item &item : page.items)
                if (item.underline)
                    underlined << item.text;
    EXPECT_EQ(underlined,
              (QStringList{QStringLiteral("Le  righe  del"), QStringLiteral("Quadro ST sono"),
                           QStringLiteral("cosi composte:")}));
}

// Every note of every sheet, walked along its sheet's table: printed at its row and column in
// twips, in the font the table is in at that point. No note is moved or set smaller to suit the
// boxes of the page image under it.
TEST_F(FieldMapSheets, EveryNoteStandsAtItsRowAndColumnInItsTablesFont)
{
    printAll();
    const QList<RecordingPrinter::Job> jobs = rec.printer.endedJobs();
    ASSERT_EQ(jobs.size(), fieldmap::FORMS);
    QStringList faults;
    int walked = 0;
    for (int f = 0; f < fieldmap::FORMS; ++f) {
        const fieldmap::Mapping &m = fieldmap::mapping(fieldmap::Form(f));
        ASSERT_EQ(jobs[f].pages.size(), qsizetype(m.sheets.size()));
        for (std::size_t s = 0; s < m.sheets.size(); ++s) {
            const QList<Item> printed = texts(jobs[f].pages[qsizetype(s)]);
            double size = m.notesSize;
            bool bold = m.notesBold, underline = false;
            qsizetype at = 1; // after the title line
            for (const fieldmap::Note &n : m.sheets[s].notes) {
                if (n.isFont) {
                    size = n.size > 0 ? n.size : size;
                    bold = n.bold >= 0 ? n.bold == 1 : bold;
                    underline = n.underline >= 0 ? n.underline == 1 : underline;
                    continue;
                }
                ASSERT_LT(at, printed.size());
                const Item &item = printed[at++];
                ++walked;
                Item expected;
                expected.x = cmToTwips(n.column);
                expected.y = cmToTwips(n.row);
                expected.text = QString::fromUtf8(n.text);
                expected.fontName = QStringLiteral("Courier New");
                expected.fontSize = size;
                expected.bold = bold;
                expected.underline = underline;
                const auto said = [](const Item &i) {
                    return QStringLiteral("\"%1\" at %2, %3 in %4 %5%6%7")
                        .arg(i.text)
                        .arg(i.x)
                        .arg(i.y)
                        .arg(i.fontName)
                        .arg(i.fontSize)
                        .arg(i.bold ? QStringLiteral(" bold") : QString())
                        .arg(i.underline ? QStringLiteral(" underlined") : QString());
                };
                if (said(item) != said(expected))
                    faults << QStringLiteral("form %1 sheet %2: %3, not %4")
                                  .arg(f)
                                  .arg(s + 1)
                                  .arg(said(item), said(expected));
            }
            // Then the legend and nothing else.
            EXPECT_EQ(printed.size(), at + qsizetype(fieldmap::legend().size()))
                << "form " << f << " sheet " << s + 1;
        }
    }
    EXPECT_EQ(walked, 56 + 45 + 86 + 93 + 124 + 12 + 74 + 38 + 81 + 1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The boxes the build draws on the page images, under the sheets as printed: every mark (a field's
// code, "UT", "ST", "CALCOLO") inside a box and over no other; the legend's letters clear of every
// box; no two boxes over each other.
TEST_F(FieldMapSheets, EveryMarkStandsInABoxWhereNoValueNeedsTheRoomAndTheLegendInNone)
{
    printAll();
    const QList<RecordingPrinter::Job> jobs = rec.printer.endedJobs();
    ASSERT_EQ(jobs.size(), fieldmap::FORMS);
    const auto cm = [](double twips) { return twips / 567; };
    QStringList faults;
    int marks = 0;
    for (int f = 0; f < fieldmap::FORMS; ++f) {
        const auto sheets = fieldmap::mapping(fieldmap::Form(f)).sheets;
        ASSERT_EQ(jobs[f].pages.size(), qsizetype(sheets.size()));
        for (std::size_t s = 0; s < sheets.size(); ++s) {
            const int image = sheets[s].image;
            const layout::Page &page = layout::pages()[std::size_t(image)];
            const pageimage::Art art =
                pageimage::layoutPage(page, fieldmap::textAreas(image), fieldmap::markAreas(image));
            const std::vector<QRectF> &boxes = art.boxes;
            for (std::size_t a = 0; a < boxes.size(); ++a)
                for (std::size_t b = a + 1; b < boxes.size(); ++b)
                    if (boxes[a].intersects(boxes[b]))
                        faults << QStringLiteral("boxes over each other on %1 at %2, %3")
                                      .arg(QString::fromLatin1(page.file))
                                      .arg(boxes[b].top())
                                      .arg(boxes[b].left());
            for (const Item &item : texts(jobs[f].pages[qsizetype(s)])) {
                const QRectF area(cm(item.x), cm(item.y),
                                  layout::courierWidth(double(item.text.size()), item.fontSize),
                                  layout::courierHeight(item.fontSize));
                const QString where = QStringLiteral("%1 on %2 at %3, %4")
                                          .arg(item.text, QString::fromLatin1(page.file))
                                          .arg(area.top())
                                          .arg(area.left());
                const bool legend =
                    std::find(fieldmap::legend().cbegin(), fieldmap::legend().cend(), item.text) !=
                    fieldmap::legend().cend();
                if (legend) {
                    // Its capitals, from their tops to the line they stand on: a box that holds a
                    // value printed just above may end in the head of the legend's line, which
                    // they leave empty, for the value printed in it comes first.
                    const double em = item.fontSize * 2.54 / 72;
                    const QRectF letters =
                        area.adjusted(0, 0.17 * em, 0, 0.84 * em - area.height());
                    for (const QRectF &box : boxes)
                        if (box.intersects(letters))
                            faults << where + QStringLiteral(": a box under the legend");
                    continue;
                }
                if (!fieldmap::marksABox(item.text))
                    continue;
                ++marks;
                // What of the mark must lie in its box: its characters, less the head and the foot
                // of the line, which capitals and digits leave empty, and what runs past the
                // image's right edge.
                QRectF ink = area.adjusted(0.01, 0.02, -0.01, -0.06);
                ink.setRight(std::min(ink.right(), pageimage::RIGHT_LIMIT_CM));
                const auto holding = std::count_if(
                    boxes.begin(), boxes.end(), [&](const QRectF &b) { return b.contains(ink); });
                const auto crossed = std::count_if(
                    boxes.begin(), boxes.end(), [&](const QRectF &b) { return b.intersects(ink); });
                // A mark whose box would take room from the value printed in another box stays
                // at its place, over that box's line.
                bool crowded = false;
                for (std::size_t b = 0; b < boxes.size(); ++b)
                    crowded = crowded ||
                              (art.values[b].intersects(area.adjusted(-0.03, -0.03, 0.03, 0.03)) &&
                               !boxes[b].contains(area.topLeft()));
                if ((holding != 1 || crossed != 1) && !crowded)
                    faults
                        << where +
                               QStringLiteral(": in %1 boxes, over %2").arg(holding).arg(crossed);
            }
        }
    }
    EXPECT_EQ(marks, 56 + 34 + 86 + 93 + 123 + 11 + 72 + 38 + 26);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(FieldMapSheets, NoPrinterIsToldOncePerFormAndNothingIsPrinted)
{
    rec.printer.failNow(ERR_NO_PRINTER);
    for (int i = 0; i < 5; ++i)
        dialogs.answer(vbOK);
    printAll();
    ASSERT_EQ(dialogs.shown().size(), 5);
    for (const txtest::Box &box : dialogs.shown()) {
        EXPECT_EQ(box.title, QStringLiteral("Attenzione !!!"));
        EXPECT_EQ(box.text,
                  QStringLiteral("Errore N.484\rNessuna stampante installata non e' possibile "
                                 "proseguire"));
        EXPECT_EQ(box.icon, vbCritical);
    }
    EXPECT_TRUE(rec.printer.jobs.isEmpty());
}

TEST_F(FieldMapSheets, AFailedFormLeavesItsDocumentForTheNextUnlessItIsTheEmployeeOne)
{
    // The cover page fails on its second sheet: its first sheet stays in the open document and
    // the employee sheets are drawn on into it, ended together.
    dialogs.answer(vbOK);
    rec.printer.failOnceAfter(40, 482);
    fieldmap::MAPPATURAFRONTE(images, CAPTION);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Errore N.482\r")));
    EXPECT_TRUE(dialogs.last().text.endsWith(QStringLiteral("\r\rNon e' possibile proseguire")));
    EXPECT_EQ(dialogs.last().title, CAPTION);
    fieldmap::MAPPATURALAVDIP(images, CAPTION);
    QList<RecordingPrinter::Job> jobs = rec.printer.endedJobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_GE(jobs[0].pages.size(), 6);
    EXPECT_EQ(jobs[0].pages[0].items.first().pictureSize.width(), 20);

    // Now the employee mapping fails after the cover's failure: it aborts both.
    rec.printer.jobs.clear();
    dialogs.answer(vbOK);
    dialogs.answer(vbOK);
    rec.printer.failOnceAfter(40, 482);
    fieldmap::MAPPATURAFRONTE(images, CAPTION);
    rec.printer.failOnceAfter(200, 482);
    fieldmap::MAPPATURALAVDIP(images, CAPTION);
    EXPECT_TRUE(rec.printer.endedJobs().isEmpty());
    ASSERT_EQ(rec.printer.jobs.size(), 1);
    EXPECT_TRUE(rec.printer.jobs[0].killed);
    EXPECT_TRUE(rec.printer.current().pages.isEmpty());
}

TEST_F(FieldMapSheets, AMissingPageImageIsAnErrorNotABlankSheet)
{
    images[9] = QImage();
    dialogs.answer(vbOK);
    fieldmap::MAPPATURAQUASX(images, CAPTION);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Errore N.481\r")));
    EXPECT_TRUE(rec.printer.current().pages.isEmpty());
}

} // namespace
