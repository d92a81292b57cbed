// The printed summary of a run's files: header and status line, a block per file, the
// declaration lines with their part marks, page breaks that continue a file, and the notes.

#include "platform/printer.h"
#include "summary.h"
#include "summary_lines.h"
#include "telematic_records.h"
#include "telematic_state.h"
#include "tests/printing/pdf_words.h"
#include "tests/support/temp_archive.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using txtest::printedPath;
using txtest::printedPaths;

const QStringList CAPTIONS = {
    QStringLiteral("1 - Integrale"), QStringLiteral("2 - Con succ.invio ST/SX"),
    QStringLiteral("3 - Solo certif.lav.dip."), QStringLiteral("4 - Solo certif-lav.aut.")};

// The height of a line of the printer's font in twips.
double heightOf(const QString &font, double points, bool bold)
{
    platform::RecordingPrinter p;
    p.setFontName(font);
    p.setFontSize(points);
    p.setFontBold(bold);
    return p.textHeight();
}

// The height of a line of the list, plain or bold, in Courier New 10.
double listLine()
{
    return std::max(heightOf(QStringLiteral("Courier New"), 10, false),
                    heightOf(QStringLiteral("Courier New"), 10, true));
}

// A sheet whose printable area holds `lines` lines of the list, and half a line more.
double sheetOf(int lines)
{
    return (lines + 0.5) * listLine();
}

// The first line of a page's header, numbered.
QString headerLine(int page)
{
    return QStringLiteral("Lista riassuntiva dei file generati per invio telematico 770/2007   "
                          "Pagina %1")
        .arg(page);
}

class Summary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetTelematicState();
        DIRDESTINAZIONE = office.archive() + QStringLiteral("/");
        for (const char *name : {"MOD77007.001", "MOD77007.002"}) {
            QFile f(DIRDESTINAZIONE + QString::fromLatin1(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }

    static QString entry(int records, const QString &code, const QString &marks, int file)
    {
        const QString line = code + QStringLiteral(" ") +
                             QStringLiteral("CF%1").arg(code).leftJustified(16) +
                             QStringLiteral(" DITTA ") + code;
        return (QStringLiteral("%1").arg(records, 4, 10, QLatin1Char('0')) + QStringLiteral("-") +
                line.leftJustified(60) + marks)
                   .leftJustified(74) +
               QStringLiteral(" FILE MOD77007.") +
               QStringLiteral("%1").arg(file, 3, 10, QLatin1Char('0'));
    }

    // The declarations `from` to `to` of the list, all with the same marks, in file `file`.
    static QStringList entries(int from, int to, int file)
    {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << entry(i, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                         QStringLiteral("S N N N N"), file);
        return out;
    }

    // The lines the sheet of print() holds.
    static constexpr int SHEET_LINES = 70;

    QStringList print(int sendType)
    {
        platform::RecordingPrinter printer;
        printer.setPrintableHeight(sheetOf(SHEET_LINES));
        STAMPARESOCONTO(printer, {sendType, CAPTIONS});
        EXPECT_EQ(printer.endedJobs().size(), 1);
        return printer.endedJobs().value(0).lines();
    }

    txtest::TempArchive office;
};

TEST_F(Summary, FileBlocksDeclarationLinesAndNotesForSending)
{
    NOMEFILEAZIENDA = {entry(2, QStringLiteral("003"), QStringLiteral("S N N S N"), 1), QString(),
                       entry(5, QStringLiteral("001"), QStringLiteral("S S N N N"), 1),
                       entry(9, QStringLiteral("002"), QStringLiteral("S N S N S"), 2)};
    const QStringList lines = print(1);
    const QString dashes(80, QLatin1Char('-'));
    ASSERT_GE(lines.size(), 30);
    EXPECT_EQ(lines[0], dashes);
    EXPECT_EQ(lines[1],
              QStringLiteral("Lista riassuntiva dei file generati per invio telematico 770/2007   "
                             "Pagina 1"));
    EXPECT_EQ(lines[3], QStringLiteral("Importi troncati - Valido per invio"));
    EXPECT_EQ(lines[5], QStringLiteral("Legenda moduli scaricati F=Frontespizio D=Lav.Dip. "
                                       "A=Lav.Aut. T=Q.ST X=Q.SX"));
    EXPECT_EQ(lines[7], QString());
    // Each file block takes as many lines as its path needs, whatever the folder.
    int taken = 0;
    EXPECT_EQ(printedPath(lines, 8, QStringLiteral("NOME FILE "), &taken),
              DIRDESTINAZIONE + QStringLiteral("MOD77007.001"));
    const qsizetype first = 8 + taken;
    EXPECT_TRUE(lines[first].startsWith(QStringLiteral("CREATO IL ")));
    EXPECT_EQ(lines[first].size(), 10 + 19);
    EXPECT_EQ(lines[first + 1], QStringLiteral("Contiene le seguenti dichiarazioni:"));
    const QString sendTypeLine = lines[first + 3];
    EXPECT_EQ(sendTypeLine.indexOf(QStringLiteral("F D A T X")), 61);
    EXPECT_TRUE(sendTypeLine.startsWith(QStringLiteral("Tipo invio 1 - Integrale ")));
    EXPECT_EQ(lines[first + 4].mid(61), QStringLiteral("S N N S N"));
    EXPECT_TRUE(lines[first + 4].startsWith(QStringLiteral("003 CF003")));
    EXPECT_TRUE(lines[first + 5].startsWith(QStringLiteral("001 CF001")));
    EXPECT_EQ(lines[first + 6], QString());
    EXPECT_EQ(printedPath(lines, first + 7, QStringLiteral("NOME FILE "), &taken),
              DIRDESTINAZIONE + QStringLiteral("MOD77007.002"));
    const qsizetype second = first + 7 + taken;
    EXPECT_TRUE(lines[second].startsWith(QStringLiteral("CREATO IL ")));
    EXPECT_TRUE(lines[second + 4].startsWith(QStringLiteral("002 CF002")));
    EXPECT_EQ(lines[second + 5], dashes);
    EXPECT_EQ(lines[second + 7], QString(86, QLatin1Char('-')));
    EXPECT_EQ(lines[second + 8], QStringLiteral("NOTE IMPORTANTI DA LEGGERE ATTENTAMENTE"));
    EXPECT_EQ(lines.size(), second + 7 + 37);
    EXPECT_EQ(lines.last(), QString(86, QLatin1Char('-')));
}

TEST_F(Summary, ExportHasItsStatusAndNoNotes)
{
    SWESPORTAZIONE = 1;
    SWNONTRONCATI = 1;
    NOMEFILEAZIENDA = {entry(2, QStringLiteral("003"), QStringLiteral("S N N S N"), 1)};
    const QStringList lines = print(2);
    EXPECT_EQ(lines[3], QStringLiteral("Importi non troncati - Non valido per invio"));
    EXPECT_EQ(lines.last(), QString());
    EXPECT_FALSE(lines.contains(QStringLiteral("NOTE IMPORTANTI DA LEGGERE ATTENTAMENTE")));
}

TEST_F(Summary, LongPathsGoOnIndentedAndPagesContinueTheirFile)
{
    const QString deep = office.archive() + QStringLiteral("/") + QString(70, QLatin1Char('d'));
    QDir().mkpath(deep);
    DIRDESTINAZIONE = deep + QStringLiteral("/");
    NOMEFILEAZIENDA.clear();
    for (int i = 1; i <= 70; ++i)
        NOMEFILEAZIENDA << entry(i, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                                 QStringLiteral("S N N N N"), 1);
    const QStringList lines = print(3);
    const QString path = DIRDESTINAZIONE + QStringLiteral("MOD77007.001");
    ASSERT_GT(path.size(), 80);
    int taken = 0;
    EXPECT_EQ(printedPath(lines, 8, QStringLiteral("NOME FILE "), &taken), path);
    EXPECT_GE(taken, 2);
    EXPECT_TRUE(lines[8 + taken].startsWith(QStringLiteral("CREATO IL ")));
    // 7 header lines and the lines of the file block, the empty one before it included, then
    // declarations down to the foot of the sheet.
    const int onFirstPage = SHEET_LINES - 7 - (1 + taken + 4);
    const auto declaration = [](int i) {
        return QStringLiteral("%1 CF%1").arg(i, 3, 10, QLatin1Char('0'));
    };
    const qsizetype continued = lines.indexOf(QRegularExpression(QStringLiteral("segue FILE .*")));
    ASSERT_GT(continued, 0);
    int again = 0;
    EXPECT_EQ(printedPath(lines, continued, QStringLiteral("segue FILE "), &again), path);
    // The new page: its header, an empty line, the continuation of the file, the send type.
    EXPECT_TRUE(lines[continued - 9].startsWith(declaration(onFirstPage)));
    EXPECT_TRUE(lines[continued - 7].endsWith(QStringLiteral("Pagina 2")));
    EXPECT_TRUE(lines[continued - 5].startsWith(QStringLiteral("Importi")));
    EXPECT_TRUE(lines[continued - 3].startsWith(QStringLiteral("Legenda")));
    EXPECT_EQ(lines[continued - 1], QString());
    EXPECT_EQ(lines[continued + again], QString());
    EXPECT_TRUE(lines[continued + again + 1].startsWith(QStringLiteral("Tipo invio 3 - Solo")));
    EXPECT_TRUE(lines[continued + again + 2].startsWith(declaration(onFirstPage + 1)));
}

// A folder of `length` characters, from "/" to its final "/", made of names of at most `longest`
// characters.
QString folderOf(int length, int longest)
{
    QString folder = QStringLiteral("/");
    for (int i = 0; folder.size() < length; ++i) {
        const int left = length - int(folder.size());
        int name = std::min(longest, left - 1);
        // Never leave room for a "/" alone.
        if (left - name - 1 == 1)
            --name;
        folder += QString(name, QChar(u'a' + i % 26)) + QLatin1Char('/');
    }
    return folder;
}

// However long the target folder, every line of the list of files keeps to the 80 columns of the
// sheet and each file's name stands whole on one line: the folder goes on over indented lines,
// broken after a "/" wherever its names fit the line. The second file begins at each line near
// the foot of the first page, and no block runs over it.
TEST_F(Summary, FileNamesStandWholeWithinTheSheetWhateverTheFolder)
{
    const struct
    {
        int length, longest;
    } folders[] = {{14, 8}, {70, 20}, {71, 70}, {100, 30}, {200, 40}, {200, 120}};
    const QString names[] = {QStringLiteral("MOD77007.001"), QStringLiteral("MOD77007.002")};
    for (const auto &f : folders) {
        SCOPED_TRACE(f.length);
        SCOPED_TRACE(f.longest);
        DIRDESTINAZIONE = folderOf(f.length, f.longest);
        ASSERT_EQ(DIRDESTINAZIONE.size(), f.length);
        for (int onFirst = 40; onFirst <= 57; ++onFirst) {
            SCOPED_TRACE(onFirst);
            NOMEFILEAZIENDA.clear();
            for (int i = 1; i <= onFirst + 20; ++i)
                NOMEFILEAZIENDA << entry(i, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                                         QStringLiteral("S N N N N"), i <= onFirst ? 1 : 2);
            platform::RecordingPrinter printer;
            STAMPARESOCONTO(printer, {1, CAPTIONS});
            ASSERT_EQ(printer.endedJobs().size(), 1);
            const auto pages = printer.endedJobs()[0].pages;
            QStringList lines;
            for (const auto &page : pages) {
                const QStringList printed = page.lines();
                // A page opens with its header, or with the notes: nothing ran over a foot.
                ASSERT_GE(printed.size(), 2);
                EXPECT_TRUE(printed[1].startsWith(QStringLiteral("Lista riassuntiva")) ||
                            printed[0] == QString(86, QLatin1Char('-')))
                    << printed[0].toStdString();
                lines << printed;
            }
            const qsizetype notes =
                lines.indexOf(QStringLiteral("NOTE IMPORTANTI DA LEGGERE ATTENTAMENTE"));
            ASSERT_GT(notes, 0);
            for (const QString &line : lines.mid(0, notes - 1))
                EXPECT_LE(line.size(), 80) << line.toStdString();
            EXPECT_EQ(printedPaths(lines, QStringLiteral("NOME FILE ")),
                      QStringList({DIRDESTINAZIONE + names[0], DIRDESTINAZIONE + names[1]}));
            for (const QString &lead :
                 {QStringLiteral("NOME FILE "), QStringLiteral("segue FILE ")})
                for (qsizetype at = 0; at < lines.size(); ++at) {
                    if (!lines[at].startsWith(lead))
                        continue;
                    int taken = 0;
                    const QString path = printedPath(lines, at, lead, &taken);
                    const QStringList block = lines.mid(at, taken);
                    EXPECT_TRUE(block.last().endsWith(path.right(12))) << path.toStdString();
                    // Where the folder's names fit the line, each line of it ends at a "/".
                    if (f.longest < 100) {
                        for (const QString &line : block.mid(0, taken - 1))
                            EXPECT_TRUE(line.endsWith(u'/')) << line.toStdString();
                    }
                }
        }
    }
}

// What a printed summary must not show against its sheet, `foot` twips high, one line for each
// fault: a page that does not open with the header and its own number (the notes may open the
// last one), a line past the foot, a page that goes on with a declaration without its file's
// heading, a sheet left short of its foot where its file goes on over the next.
QStringList sheetFaults(const platform::RecordingPrinter::Job &job, double foot)
{
    const QString dashes(80, u'-');
    std::map<std::pair<double, bool>, double> heights;
    const auto height = [&](const platform::RecordingPrinter::Item &item) {
        const auto key = std::make_pair(item.fontSize, item.bold);
        if (!heights.count(key))
            heights[key] = heightOf(item.fontName, item.fontSize, item.bold);
        return heights[key];
    };
    QStringList faults;
    const auto &pages = job.pages;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString where = QStringLiteral("sheet %1: ").arg(i + 1);
        for (const auto &item : pages[i].items)
            if (item.y + height(item) > foot)
                faults << where + QStringLiteral("\"%1\" past the foot").arg(item.text);
        const QStringList lines = pages[i].lines();
        if (lines.value(0) == QString(86, u'-')) {
            if (i != pages.size() - 1)
                faults << where + QStringLiteral("the notes before the last sheet");
            continue;
        }
        if (lines.value(0) != dashes || lines.value(1) != headerLine(int(i) + 1)) {
            faults << where + QStringLiteral("opens with \"%1\", \"%2\"")
                                  .arg(lines.value(0), lines.value(1));
            continue;
        }
        if (i == 0)
            continue;
        const QString heading = lines.value(8);
        // A left-out listing opens a sheet with its heading, in bold: its own, or "segue" and its
        // own where it goes on; never with a bare entry.
        QList<bool> bold;
        for (const auto &item : pages[i].items)
            if (item.kind == platform::RecordingPrinter::Item::Text)
                bold << item.bold;
        const bool listingHeading =
            bold.value(7) && !lines.value(7).isEmpty() &&
            !lines.value(7).startsWith(QStringLiteral("segue FILE ")) &&
            !lines.value(7).startsWith(QStringLiteral("Tipo invio "));
        if (lines.value(7) != dashes && !listingHeading &&
            !(lines.value(7).isEmpty() && (heading.startsWith(QStringLiteral("segue FILE ")) ||
                                           heading.startsWith(QStringLiteral("NOME FILE ")))))
            faults << where + QStringLiteral("goes on with \"%1\"").arg(lines.value(7));
        if (heading.startsWith(QStringLiteral("segue FILE ")) &&
            pages[i - 1].items.last().y + 2 * listLine() <= foot)
            faults << where + QStringLiteral("its file goes on from a sheet with room left");
    }
    return faults;
}

// The summary fills each sheet of the printer down to its foot and no further: on a sheet of any
// height, under a short folder and a long one, every sheet opens with its header and its own
// number, no line runs past the printable foot, a file going on over the next sheet fills its
// own and goes on under "segue FILE", and every declaration is printed once, in order. The
// second file begins at each line near the foot of the first sheet, so that its block just fits,
// or is one line too many; and a first file longer than two sheets.
TEST_F(Summary, EverySheetOpensWithItsHeaderAndItsOwnNumber)
{
    const struct
    {
        int sheet, folder;
    } cases[] = {{70, 14}, {70, 100}, {74, 14}, {74, 100}, {48, 40}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        SCOPED_TRACE(c.sheet);
        DIRDESTINAZIONE = folderOf(c.folder, 30);
        QList<int> counts;
        for (int first = c.sheet - 30; first <= c.sheet - 5; ++first)
            counts << first;
        counts << 2 * c.sheet + 5;
        for (int first : counts) {
            SCOPED_TRACE(first);
            NOMEFILEAZIENDA = entries(1, first, 1) + entries(first + 1, first + 3, 2);
            platform::RecordingPrinter printer;
            printer.setPrintableHeight(sheetOf(c.sheet));
            STAMPARESOCONTO(printer, {1, CAPTIONS});
            ASSERT_EQ(printer.endedJobs().size(), 1);
            const auto job = printer.endedJobs()[0];
            const QStringList faults = sheetFaults(job, sheetOf(c.sheet));
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            const QStringList printed =
                job.lines().filter(QRegularExpression(QStringLiteral("^\\d{3} CF\\d{3} ")));
            ASSERT_EQ(printed.size(), first + 3);
            for (int i = 1; i <= first + 3; ++i)
                EXPECT_TRUE(printed[i - 1].startsWith(
                    QStringLiteral("%1 CF%1 ").arg(i, 3, 10, QLatin1Char('0'))))
                    << printed[i - 1].toStdString();
        }
    }
}

// The rows of words of each page of a PDF, top to bottom, each row's words joined by a blank.
QList<QStringList> rowsOf(const QList<printtest::Word> &words, int pages)
{
    QList<QList<printtest::Word>> onPage(pages);
    for (const printtest::Word &w : words)
        onPage[w.page] << w;
    QList<QStringList> out;
    for (QList<printtest::Word> &page : onPage) {
        std::stable_sort(page.begin(), page.end(), [](const auto &a, const auto &b) {
            return a.yMin < b.yMin - 0.05 || (std::abs(a.yMin - b.yMin) <= 0.05 && a.xMin < b.xMin);
        });
        QStringList rows;
        double top = -1;
        for (const printtest::Word &w : page) {
            if (rows.isEmpty() || std::abs(w.yMin - top) > 0.05) {
                rows << w.text;
                top = w.yMin;
            } else {
                rows.last() += u' ' + w.text;
            }
        }
        out << rows;
    }
    return out;
}

// The summary on the PDF printer, as a run prints it: every page of the file opens with the
// header and its own page number, the notes on the last page, and no word lies below the foot of
// the printable area, wherever the second file begins near the foot of the first page.
TEST_F(Summary, OnThePdfPrinterEveryPageOpensWithItsHeaderAndItsOwnNumber)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is installed by scripts/setup";
    const QString folder = office.archive() + QStringLiteral("/pdf");
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), folder);
    const std::unique_ptr<platform::Printer> pdf = platform::makePdfPrinter();
    pdf->setFontName(QStringLiteral("Courier New"));
    pdf->setFontSize(10);
    const double foot = pdf->printableHeight() / platform::TWIPS_PER_INCH * 2.54;
    // About as many lines as the sheet holds, so that the second file begins near its foot.
    const int sheet = int(pdf->printableHeight() / pdf->textHeight());
    const QString dashes(80, u'-');
    for (const QString &target : {DIRDESTINAZIONE, folderOf(100, 30)}) {
        SCOPED_TRACE(target.toStdString());
        DIRDESTINAZIONE = target;
        for (int first = sheet - 20; first <= sheet - 5; ++first) {
            SCOPED_TRACE(first);
            NOMEFILEAZIENDA = entries(1, first, 1) + entries(first + 1, first + 3, 2);
            STAMPARESOCONTO(*pdf, {1, CAPTIONS});
            const QStringList made = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
            ASSERT_EQ(made.size(), 1);
            const QString file = folder + u'/' + made.first();
            int pages = 0;
            const QList<printtest::Word> words = printtest::words(file, &pages);
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_GE(pages, 2);
            for (const printtest::Word &w : words)
                EXPECT_LE(w.yMax, foot + 0.01)
                    << "page " << w.page + 1 << ": " << w.text.toStdString();
            const QList<QStringList> rows = rowsOf(words, pages);
            EXPECT_TRUE(rows.last().contains(QStringLiteral("NOTE IMPORTANTI DA LEGGERE "
                                                            "ATTENTAMENTE")));
            for (int page = 0; page < pages; ++page) {
                SCOPED_TRACE(page + 1);
                if (page == pages - 1 && rows[page].value(0) == QString(86, u'-'))
                    continue; // the notes, on a page of their own
                EXPECT_EQ(rows[page].value(0), dashes);
                EXPECT_EQ(rows[page].value(1), headerLine(page + 1).simplified());
            }
        }
    }
}

// What the run left out closes the list of files: each listing under its heading, the
// certifications apart from the section ST lines, then one paragraph for each kind of row it holds,
// saying what to do. Every line keeps to the 80 columns of the sheet, and a paragraph is never
// split between two pages.
TEST_F(Summary, LeftOutListingsEndWithTheirStepsWithinTheSheet)
{
    const QString head = QStringLiteral("001 RSSMRA80A01H501U ");
    const QString moved = QStringLiteral(" ditta 005: sostituto 09876543210 presentato da altra "
                                         "dichiarazione (ditta 002)");
    const QString dashes(80, u'-');
    // Each listing and the kinds of its paragraphs, in order.
    const struct
    {
        const char *heading;
        QStringList labels;
    } listings[] = {
        {"Dichiarazioni non inserite nei file (importo troppo lungo per il campo):",
         {"Importo troppo lungo:"}},
        {"Certificazioni non inserite nei file:",
         {"Sostituto presentato da altra dichiarazione:", "Percettore lav.dip. non in anagrafica:",
          "Erede senza percettore deceduto:"}},
        {"Righe del quadro ST non inserite nei file:",
         {"Codice fiscale sostituto diverso:", "Sostituto presentato da altra dichiarazione:"}},
    };
    QStringList labels;
    for (const auto &l : listings)
        labels << l.labels;
    // The list of files longer by one declaration each time, so that the page ends at every line
    // of what follows it.
    for (int declarations = 30; declarations <= 56; ++declarations) {
        SCOPED_TRACE(declarations);
        NOMEFILEAZIENDA.clear();
        for (int i = 1; i <= declarations; ++i)
            NOMEFILEAZIENDA << entry(i, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                                     QStringLiteral("S S N S N"), 1);
        DICHIARAZIONIESCLUSE = {head + QStringLiteral("Lav.Dip. BNCLGU75B02F205X campo DB001050 "
                                                      "importo 12345678901234 troppo lungo")};
        CERTIFICATIESCLUSI = {
            head + QStringLiteral("Quadro ST 012007           ditta 101: codice fiscale "
                                  "sostituto 09876543210 diverso da quello del sostituto"),
            head + QStringLiteral("Lav.Dip. BNCLGU75B02F205X percettore non in anagrafica"),
            head + QStringLiteral("Lav.Dip. ZZZRFN70A01F205Q erede senza percettore deceduto "
                                  "VRDGPP40C03L219Y"),
            head + QStringLiteral("Lav.Aut. BNCLGU75B02F205X") + moved,
            head + QStringLiteral("Quadro ST 022007          ") + moved,
        };
        platform::RecordingPrinter printer;
        STAMPARESOCONTO(printer, {1, CAPTIONS});
        ASSERT_EQ(printer.endedJobs().size(), 1);
        const auto pages = printer.endedJobs()[0].pages;
        // The lines of the pages without the header that opens each of them.
        QStringList lines;
        QList<int> pageOf;
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList printed = pages[p].lines();
            const bool header =
                printed.size() > 7 &&
                printed[1].startsWith(QStringLiteral("Lista riassuntiva dei file generati"));
            for (const QString &line : printed.mid(header ? 7 : 0)) {
                lines << line;
                pageOf << p;
            }
        }
        const qsizetype notes =
            lines.indexOf(QStringLiteral("NOTE IMPORTANTI DA LEGGERE ATTENTAMENTE"));
        ASSERT_GT(notes, 0);
        for (const QString &line : lines.mid(0, notes - 1))
            EXPECT_LE(line.size(), 80) << line.toStdString();

        qsizetype from = 0;
        for (const auto &l : listings) {
            SCOPED_TRACE(l.heading);
            const qsizetype at = lines.indexOf(QLatin1String(l.heading), from);
            ASSERT_GT(at, from);
            QStringList opened;
            qsizetype i = at + 1;
            for (; i < lines.size() && lines.at(i) != dashes; ++i)
                if (lines.at(i).isEmpty() && i + 1 < lines.size() &&
                    !lines.at(i + 1).startsWith(dashes))
                    opened << lines.at(i + 1).section(u':', 0, 0) + u':';
            EXPECT_EQ(opened, l.labels);
            from = i;
        }
        // A paragraph ends on the page where it begins.
        for (qsizetype j = 0; j < lines.size(); ++j) {
            if (!labels.contains(lines[j].section(u':', 0, 0) + u':'))
                continue;
            for (qsizetype k = j + 1; k < lines.size() && !lines[k].isEmpty() &&
                                      lines[k] != dashes && !lines[k].startsWith(u"segue ");
                 ++k)
                EXPECT_EQ(pageOf[k], pageOf[j]) << lines[j].toStdString();
        }
    }
}

// A listing of left-out rows longer than a sheet goes on under the next sheet's header with its
// heading again, "segue" before it, as a file's block does, whether its entries or its advice go
// on there; each entry is printed once, in order.
TEST_F(Summary, ALeftOutListingGoingOnOverTheNextSheetSaysAgainWhatItLists)
{
    const QString heading = QStringLiteral("Certificazioni non inserite nei file:");
    const QString head = QStringLiteral("001 RSSMRA80A01H501U ");
    CERTIFICATIESCLUSI.clear();
    for (int i = 1; i <= 60; ++i)
        CERTIFICATIESCLUSI << head + QStringLiteral("Lav.Dip. PAYEE%1 percettore non in anagrafica")
                                         .arg(i, 11, 10, QLatin1Char('0'));
    constexpr int sheet = 48;
    bool adviceWentOn = false;
    for (int declarations = 1; declarations <= 40; ++declarations) {
        SCOPED_TRACE(declarations);
        NOMEFILEAZIENDA = entries(1, declarations, 1);
        platform::RecordingPrinter printer;
        printer.setPrintableHeight(sheetOf(sheet));
        STAMPARESOCONTO(printer, {1, CAPTIONS});
        ASSERT_EQ(printer.endedJobs().size(), 1);
        const auto job = printer.endedJobs()[0];
        const QStringList faults = sheetFaults(job, sheetOf(sheet));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        const QStringList printed = job.lines().filter(QStringLiteral(" PAYEE"));
        ASSERT_EQ(printed.size(), 60);
        for (int i = 1; i <= 60; ++i)
            EXPECT_TRUE(printed[i - 1].contains(
                QStringLiteral("PAYEE%1 ").arg(i, 11, 10, QLatin1Char('0'))));
        // Every sheet that goes on with the listing opens with its heading again.
        int goesOn = 0;
        for (qsizetype p = 1; p < job.pages.size(); ++p) {
            const QStringList lines = job.pages[p].lines();
            const QString first = lines.value(7);
            if (first.contains(QStringLiteral(" PAYEE")))
                ADD_FAILURE() << "sheet " << p + 1 << " goes on with " << first.toStdString();
            if (first == QStringLiteral("segue ") + heading) {
                ++goesOn;
                adviceWentOn = adviceWentOn || lines.value(8).isEmpty();
            }
        }
        EXPECT_GE(goesOn, 1);
    }
    EXPECT_TRUE(adviceWentOn) << "no layout put the advice alone on the next sheet";

    // On the PDF printer, read back: the sheet that goes on opens under its header with the
    // heading again.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is installed by scripts/setup";
    const QString folder = office.archive() + QStringLiteral("/pdf");
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), folder);
    const std::unique_ptr<platform::Printer> pdf = platform::makePdfPrinter();
    NOMEFILEAZIENDA = entries(1, 20, 1);
    STAMPARESOCONTO(*pdf, {1, CAPTIONS});
    const QStringList made = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(made.size(), 1);
    int pages = 0;
    const QList<printtest::Word> words = printtest::words(folder + u'/' + made.first(), &pages);
    const QList<QStringList> rows = rowsOf(words, pages);
    ASSERT_GE(pages, 3);
    EXPECT_EQ(rows[1].value(1), headerLine(2).simplified());
    EXPECT_EQ(rows[1].value(7), QStringLiteral("segue ") + heading);
    EXPECT_TRUE(rows[1].value(8).contains(QStringLiteral(" PAYEE"))) << rows[1].value(8).toStdString();
}

TEST_F(Summary, NotesLines)
{
    const QStringList notes = CARICANOTE();
    ASSERT_EQ(notes.size(), 41);
    EXPECT_EQ(
        notes[9],
        QStringLiteral(" il programma generera' piu' file con nome MOD77007.NNN dove NNN indica"));
    EXPECT_EQ(notes[13], QStringLiteral(" "));
    EXPECT_EQ(
        notes[29],
        QStringLiteral(
            " INDIRIZZI INTERNET PER SCARICARE IL PROGRAMMA DI CONTROLLO E ALTRA DOCUMENTAZIONE"));
    EXPECT_EQ(notes[35], QStringLiteral(" Per il controllo del modello 770 semplificato:"));
    EXPECT_TRUE(notes[36].startsWith(QStringLiteral(" http://")));
    EXPECT_TRUE(notes[38].isEmpty());
}

} // namespace
