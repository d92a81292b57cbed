// The printer object: the recording printer the tests of every program rely on, and the PDF
// printer that stands in when the machine has no printer.
#include "platform/application.h"
#include "platform/instance.h"
#include "platform/printer.h"
#include "tests/support/shown_path.h"
#include "tests/support/temp_archive.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

TEST(PrinterUnits, CentimetresDropTheFractionalTwip)
{
    const struct
    {
        double cm;
        int twips;
    } cases[] = {{0.1, 56}, {8.6, 4876}, {20, 11340}, {28, 15876}, {1, 567}, {0, 0}, {2.54, 1440}};
    for (const auto &c : cases)
        EXPECT_EQ(cmToTwips(c.cm), c.twips) << c.cm;
}

TEST(RecordingPrinter, PagesAreMadeOnlyByOutput)
{
    RecordingPrinter p;
    // Ending or killing a job that holds nothing leaves no job.
    p.endDoc();
    p.killDoc();
    p.newPage();
    p.endDoc();
    EXPECT_TRUE(p.jobs.isEmpty());

    p.print(QStringLiteral("uno"));
    p.newPage();
    p.print(QStringLiteral("due"));
    p.newPage(); // lazy: no blank sheet at the end
    p.endDoc();
    ASSERT_EQ(p.jobs.size(), 1);
    ASSERT_EQ(p.jobs[0].pages.size(), 2);
    EXPECT_EQ(p.jobs[0].pages[0].lines(), QStringList{QStringLiteral("uno")});
    EXPECT_EQ(p.jobs[0].pages[1].lines(), QStringList{QStringLiteral("due")});

    p.paintPicture(QImage(10, 20, QImage::Format_RGB32), 0, 0, 11340, 15876);
    p.killDoc();
    ASSERT_EQ(p.jobs.size(), 2);
    EXPECT_TRUE(p.jobs[1].killed);
    EXPECT_EQ(p.endedJobs().size(), 1);
}

TEST(RecordingPrinter, LinesMoveDownAndKeepTheirFont)
{
    RecordingPrinter p;
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(10);
    p.setFontBold(true);
    p.setCurrentX(567);
    p.setCurrentY(1134);
    p.print(QStringLiteral("ABC"));
    p.setFontBold(false);
    p.print(); // an empty line
    const auto &items = p.current().pages.at(0).items;
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].x, 567);
    EXPECT_EQ(items[0].y, 1134);
    EXPECT_TRUE(items[0].bold);
    EXPECT_EQ(items[0].fontName, QStringLiteral("Courier New"));
    // After a line the position is the start of the next one.
    EXPECT_EQ(items[1].x, 0);
    EXPECT_GT(items[1].y, 1134);
    EXPECT_DOUBLE_EQ(items[1].y - items[0].y, p.textHeight());
    EXPECT_FALSE(items[1].bold);
    EXPECT_EQ(items[1].text, QString());
    // Courier New stands for a fixed-pitch font of 0.6 em: 10 points = 120 twips a character.
    EXPECT_NEAR(p.textWidth(QStringLiteral("1234567890")), 1200, 1);
}

TEST(RecordingPrinter, LongListsGoOnToTheNextSheet)
{
    RecordingPrinter p;
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(9);
    for (int i = 0; i < 150; ++i)
        p.print(QStringLiteral("riga %1").arg(i));
    p.endDoc();
    ASSERT_EQ(p.jobs.size(), 1);
    const auto &pages = p.jobs[0].pages;
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(p.jobs[0].lines().size(), 150);
    EXPECT_EQ(pages[1].items.first().y, 0);
    EXPECT_LE(pages[0].items.last().y + p.textHeight(), 297.0 / 25.4 * 1440);
}

TEST(RecordingPrinter, RaisesItsErrorOnDemand)
{
    RecordingPrinter p;
    p.failAfter(2);
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(10);
    try {
        p.print(QStringLiteral("x"));
        FAIL() << "no error";
    } catch (const PrinterError &e) {
        EXPECT_EQ(e.number(), ERR_NO_PRINTER);
    }
    // Reading the device fails too, as it did with no printer installed.
    EXPECT_THROW(p.deviceName(), PrinterError);
    EXPECT_THROW(p.paperBin(), PrinterError);
    EXPECT_TRUE(p.current().pages.isEmpty());
    p.clearFailure();
    EXPECT_NO_THROW(p.deviceName());
    ASSERT_EQ(p.calls.size(), 3);
    EXPECT_EQ(p.calls[0].name, QStringLiteral("FontName"));
    EXPECT_EQ(p.calls[2].name, QStringLiteral("DeviceName?"));
}

namespace {

QStringList pdfsIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// Makes the office's subfolder `name` the printing folder, and gives its path.
QString usePrintingFolder(txtest::TempArchive &office,
                          const QString &name = QStringLiteral("stampe"))
{
    const QString folder = office.root() + u'/' + name;
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), folder);
    return folder;
}

} // namespace

// The PDF printer: every ended job is one PDF in the printing folder, named after the program
// and the time; nothing else is left there.
TEST(PdfPrinter, EachEndedJobIsOneFile)
{
    txtest::TempArchive office;
    const QString folder = usePrintingFolder(office, QStringLiteral("stampe pdf"));
    auto p = makePdfPrinter();

    p->endDoc(); // an empty job writes nothing
    p->killDoc();
    EXPECT_TRUE(pdfsIn(folder).isEmpty());

    p->setFontName(QStringLiteral("Courier New"));
    p->setFontSize(10);
    p->print(QStringLiteral("Attenzione !!!"));
    p->newPage();
    p->paintPicture(QImage(20, 20, QImage::Format_RGB32), 567, 567, 1134, 1134);
    p->newPage();
    p->endDoc();
    p->print(QStringLiteral("seconda stampa"));
    p->endDoc();
    p->print(QStringLiteral("stampa annullata"));
    p->killDoc();

    const QStringList files = pdfsIn(folder);
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    const QString prefix = appTitle() + QLatin1Char('_');
    for (const QString &name : files) {
        EXPECT_TRUE(name.startsWith(prefix)) << name.toStdString();
        EXPECT_TRUE(name.endsWith(QLatin1String(".pdf"))) << name.toStdString();
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5) == "%PDF-");
    }
    // The first job holds two pages and no blank third one.
    QFile first(QDir(folder).filePath(files.first()));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray pdf = first.readAll();
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "),
              2);
}

// Files named after what they hold: the program, the name the job was given, the time; two jobs
// of one name within a second keep apart.
TEST(PdfPrinter, EachFileIsNamedAfterWhatItHolds)
{
    txtest::TempArchive office;
    const QString folder = usePrintingFolder(office);
    auto p = makePdfPrinter();
    for (int job = 0; job < 2; ++job) {
        p->setJobName(jobName({QStringLiteral("001"), QStringLiteral("lavoro_dipendente"),
                               QStringLiteral("RSSMRA70A01H501U  ")}));
        p->print(QStringLiteral("certificazione"));
        p->endDoc();
    }
    p->print(QStringLiteral("senza nome")); // the name went with the job it was given for
    p->endDoc();
    const QStringList files = pdfsIn(folder);
    ASSERT_EQ(files.size(), 3);
    const QRegularExpression named(
        QStringLiteral("^%1_001_lavoro_dipendente_RSSMRA70A01H501U_\\d{8}_\\d{6}(_2)?\\.pdf$")
            .arg(QRegularExpression::escape(appTitle())));
    const QRegularExpression unnamed(
        QStringLiteral("^%1_\\d{8}_\\d{6}\\.pdf$").arg(QRegularExpression::escape(appTitle())));
    int withName = 0, withoutName = 0;
    for (const QString &name : files) {
        withName += named.match(name).hasMatch();
        withoutName += unnamed.match(name).hasMatch();
    }
    EXPECT_EQ(withName, 2) << files.join(u' ').toStdString();
    EXPECT_EQ(withoutName, 1) << files.join(u' ').toStdString();
}

TEST(PdfPrinter, AJobTitleHoldsOnlyWhatEveryFileSystemTakes)
{
    const QDateTime when(QDate(2026, 12, 13), QTime(7, 35, 1));
    EXPECT_EQ(
        jobTitle(jobName({QStringLiteral("001"), {}, QStringLiteral(" frontespizio ")}), when),
        appTitle() + QStringLiteral("_001_frontespizio_20261213_073501"));
    EXPECT_EQ(jobTitle(QStringLiteral("a/b c\\d:è"), when),
              appTitle() + QStringLiteral("_a_b_c_d_20261213_073501"));
    EXPECT_EQ(jobTitle({}, when), appTitle() + QStringLiteral("_20261213_073501"));
}

// The PDF printer is known by what it is: a device of the print service with the same name is
// another printer.
TEST(PdfPrinter, IsKnownByWhatItIsNotByItsName)
{
    auto pdf = makePdfPrinter();
    EXPECT_TRUE(pdf->isPdfPrinter());
    EXPECT_EQ(pdf->deviceName(), pdfPrinterName());
    RecordingPrinter queue;
    queue.setDeviceName(pdfPrinterName());
    EXPECT_FALSE(queue.isPdfPrinter());
    RecordingPrinter stand;
    EXPECT_TRUE(stand.isPdfPrinter()); // the recording printer plays the PDF printer
    // What the test programs print without a printer of their own goes to the PDF printer.
    setPrinter(nullptr);
    EXPECT_TRUE(printer().isPdfPrinter());
}

// The printer dialog shows the PDF printer for what it does: its jobs go to the printing folder,
// so no file of the user's choosing is offered.
TEST(PdfPrinter, ThePrinterDialogShowsWhereItsJobsGo)
{
    txtest::TempArchive office;
    const QString folder = usePrintingFolder(office);
    auto p = makePdfPrinter();
    QStringList entries;
    QString current, location;
    bool fileOffered = true;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no printer dialog";
            return;
        }
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        if (printers) {
            for (int i = 0; i < printers->count(); ++i)
                entries << printers->itemText(i);
            current = printers->currentText();
        }
        const auto *file = dialog->findChild<QWidget *>(QStringLiteral("filename"));
        fileOffered = file && file->isVisible();
        if (const auto *where = dialog->findChild<QLabel *>(QStringLiteral("location")))
            location = txtest::shownPath(where, {});
        dialog->accept();
    });
    EXPECT_TRUE(p->choosePrinter(nullptr));
    const QString shown = pdfPrinterName() + QStringLiteral(" (cartella stampe)");
    EXPECT_TRUE(entries.contains(shown)) << entries.join(u'|').toStdString();
    EXPECT_EQ(current, shown);
    EXPECT_FALSE(fileOffered);
    EXPECT_EQ(location, QDir::toNativeSeparators(folder));
    EXPECT_TRUE(p->isPdfPrinter());
    // The choice made there prints where the dialog said.
    p->print(QStringLiteral("x"));
    p->endDoc();
    EXPECT_EQ(pdfsIn(folder).size(), 1);
}

TEST(PdfPrinter, AnUnwritableFolderIsAPrinterError)
{
    txtest::TempArchive office;
    QFile blocker(office.root() + QStringLiteral("/occupato"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A file where the folder should be: the folder cannot be made.
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), blocker.fileName() + QStringLiteral("/x"));
    auto p = makePdfPrinter();
    try {
        p->print(QStringLiteral("x"));
        FAIL() << "no error";
    } catch (const PrinterError &e) {
        EXPECT_EQ(e.number(), ERR_PRINTER);
    }
    EXPECT_NO_THROW(p->killDoc());
}

TEST(PdfPrinter, FolderDefaultsToTheArchive)
{
    txtest::TempArchive office;
    EXPECT_EQ(QDir::cleanPath(pdfFolder()), QDir::cleanPath(office.archive() + "/stampe"));
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), office.root() + QStringLiteral("/out"));
    EXPECT_EQ(pdfFolder(), office.root() + QStringLiteral("/out"));
}

// Printed on paper, a PDF loses what lies at the very edge of the sheet: a page painted black
// over its whole area, with text at the origin, must leave a white border of at least 3 mm.
TEST(PdfPrinter, NothingLiesWithinThreeMillimetresOfTheEdge)
{
    txtest::TempArchive office;
    const QString folder = usePrintingFolder(office);
    auto p = makePdfPrinter();
    QImage black(8, 8, QImage::Format_RGB32);
    black.fill(Qt::black);
    p->setFontName(QStringLiteral("Courier New"));
    p->setFontSize(10);
    p->print(QStringLiteral("origine"));
    // Far more than an A4 sheet: whatever the printable area is, it is filled.
    p->paintPicture(black, 0, 0, cmToTwips(30), cmToTwips(40));
    p->endDoc();
    const QStringList files = pdfsIn(folder);
    ASSERT_EQ(files.size(), 1);

    const QString png = office.root() + QStringLiteral("/pagina");
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-singlefile"),
                  QStringLiteral("-png"), QDir(folder).filePath(files.first()), png});
    ASSERT_TRUE(render.waitForFinished(60000)) << "pdftoppm is installed by the set-up";
    ASSERT_EQ(render.exitCode(), 0);
    QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // 254 dots to the inch: ten dots to the millimetre.
    const int border = 30;
    EXPECT_NEAR(page.width(), 2100, 5);
    int darkInBorder = 0, darkInside = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const bool dark = qGray(page.pixel(x, y)) < 128;
            const bool edge = x < border || y < border || x >= page.width() - border ||
                              y >= page.height() - border;
            (edge ? darkInBorder : darkInside) += dark;
        }
    EXPECT_EQ(darkInBorder, 0);
    EXPECT_GT(darkInside, page.width() * page.height() / 2) << "the page was painted";
}

namespace {

// A page of a PDF as pdftoppm draws it, ten dots to the millimetre.
QImage renderedPage(const QString &pdf, int page, const QString &scratch)
{
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-f"),
                  QString::number(page), QStringLiteral("-l"), QString::number(page),
                  QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, scratch});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {};
    return QImage(scratch + QStringLiteral(".png"));
}

// Every object the file's table lists begins where the table says: a reader that trusts the
// table (rather than mending it, as poppler does) finds each of them.
QStringList misplacedObjects(const QByteArray &pdf)
{
    QStringList wrong;
    const qsizetype start = pdf.lastIndexOf("startxref\n");
    const qsizetype table = pdf.mid(start + 10).split('\n').value(0).trimmed().toLongLong();
    const QList<QByteArray> lines = pdf.mid(table).split('\n');
    if (lines.value(0) != "xref" || !lines.value(1).startsWith("0 "))
        return {QStringLiteral("no table at %1").arg(table)};
    const int count = lines.value(1).mid(2).toInt();
    for (int i = 0; i < count; ++i) {
        const QByteArray entry = lines.value(2 + i);
        if (!entry.endsWith(" n "))
            continue;
        const qsizetype offset = entry.left(10).toLongLong();
        if (!pdf.mid(offset).startsWith(QByteArray::number(i) + " 0 obj"))
            wrong << QString::number(i);
    }
    return wrong;
}

QImage halfBlack(bool leftHalf)
{
    // Black and white, one bit a pixel, as the page images are painted.
    QImage picture(200, 100, QImage::Format_Mono);
    picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (leftHalf ? x < 100 : y < 50) ? 0 : 1);
    return picture;
}

} // namespace

// The page pictures of a run go into many files: each file must show each of its pictures whole,
// at its full size, wherever and however often it is painted, and its table of objects must
// still point at every object.
TEST(PdfPrinter, EveryFileShowsItsPicturesWhole)
{
    txtest::TempArchive office;
    const QString folder = usePrintingFolder(office);
    const QImage left = halfBlack(true), top = halfBlack(false);
    auto p = makePdfPrinter();
    for (int job = 0; job < 2; ++job) {
        p->setJobName(QStringLiteral("lavoro%1").arg(job));
        // A picture 10 cm by 5 cm at the corner of the printable area: 1000 by 500 dots.
        p->paintPicture(left, 0, 0, cmToTwips(10), cmToTwips(5));
        p->setFontName(QStringLiteral("Courier New"));
        p->setFontSize(10);
        p->setCurrentY(cmToTwips(8));
        p->print(QStringLiteral("pagina uno"));
        p->newPage();
        p->paintPicture(top, 0, 0, cmToTwips(10), cmToTwips(5));
        p->newPage();
        p->paintPicture(left, 0, 0, cmToTwips(10), cmToTwips(5));
        p->endDoc();
    }
    const QStringList files = pdfsIn(folder);
    ASSERT_EQ(files.size(), 2);
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(misplacedObjects(file.readAll()), QStringList());

        QProcess list;
        list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
        ASSERT_TRUE(list.waitForFinished(60000));
        const QStringList rows =
            QString::fromLatin1(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(rows.size(), 2 + 3) << qPrintable(rows.join(u'\n'));
        for (const QString &row : rows.mid(2)) {
            const QStringList cells = row.simplified().split(u' ');
            EXPECT_EQ(cells.value(3), QStringLiteral("200")) << qPrintable(row);
            EXPECT_EQ(cells.value(4), QStringLiteral("100")) << qPrintable(row);
        }

        // The printable area begins 5 mm in: the picture lies from 50 to 1050 dots across and
        // from 50 to 550 down.
        const struct
        {
            int page;
            QPoint black, white;
        } looks[] = {
            {1, {300, 300}, {800, 300}}, {2, {800, 150}, {800, 450}}, {3, {300, 300}, {800, 300}}};
        for (const auto &look : looks) {
            const QImage page =
                renderedPage(path, look.page, office.root() + QStringLiteral("/pagina"));
            ASSERT_FALSE(page.isNull()) << "pdftoppm is installed by the set-up";
            EXPECT_LT(qGray(page.pixel(look.black)), 64) << "page " << look.page;
            EXPECT_GT(qGray(page.pixel(look.white)), 192) << "page " << look.page;
        }
    }
    EXPECT_TRUE(pdfsIn(folder).filter(QStringLiteral(".part")).isEmpty());
}

// A black and white picture is stored as a fax machine codes it: read back from the file, it is
// the picture painted, dot for dot, whatever its runs (from one dot to longer than the longest
// code), and whether a row repeats the one above, moves its edges a little or changes wholly.
TEST(PdfPrinter, APictureComesBackDotForDot)
{
    txtest::TempArchive office;
    const QString folder = usePrintingFolder(office);
    QImage picture(3000, 400, QImage::Format_Mono);
    picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    picture.fill(1);
    std::uint32_t seed = 57;
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int y = 0; y < picture.height(); ++y) {
        const int kind = y < 20 ? y % 4 : int(next(4));
        if (kind == 0 && y > 0) {
            // The row above, its edges moved by up to four dots here and there.
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(
                    x, y,
                    picture.pixelIndex(std::clamp(x + int(next(9)) - 4, 0, picture.width() - 1),
                                       y - 1));
            continue;
        }
        // Runs of every length, short ones more often; a whole row of one colour now and then.
        int x = 0;
        uint colour = next(2);
        while (x < picture.width()) {
            const int length = kind == 1   ? int(next(8)) + 1
                               : kind == 2 ? int(next(3000)) + 1
                                           : int(next(200)) + 1;
            for (int end = std::min(picture.width(), x + length); x < end; ++x)
                picture.setPixel(x, y, colour);
            colour ^= 1;
        }
    }
    auto p = makePdfPrinter();
    p->paintPicture(picture, 0, 0, cmToTwips(18), cmToTwips(2.4));
    p->endDoc();
    const QStringList files = pdfsIn(folder);
    ASSERT_EQ(files.size(), 1);
    QProcess list;
    list.start(QStringLiteral("pdfimages"),
               {QStringLiteral("-list"), QDir(folder).filePath(files.first())});
    ASSERT_TRUE(list.waitForFinished(60000)) << "pdfimages is installed by the set-up";
    const QStringList rows =
        QString::fromLatin1(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3) << qPrintable(rows.join(u'\n'));
    EXPECT_EQ(rows[2].simplified().split(u' ').value(8), QStringLiteral("ccitt"))
        << qPrintable(rows[2]);
    const QString root = office.root() + QStringLiteral("/immagine");
    QProcess extract;
    extract.start(QStringLiteral("pdfimages"),
                  {QStringLiteral("-png"), QDir(folder).filePath(files.first()), root});
    ASSERT_TRUE(extract.waitForFinished(60000)) << "pdfimages is installed by the set-up";
    const QImage back(root + QStringLiteral("-000.png"));
    ASSERT_EQ(back.size(), picture.size());
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            wrong += (qGray(back.pixel(x, y)) < 128) != (picture.pixelIndex(x, y) == 0);
    EXPECT_EQ(wrong, 0);
}

// The PDF printer keeps its font between lines: every change of name, size or weight must still
// reach the measures and the lines printed after it.
TEST(PdfPrinter, MeasuresFollowEveryFontChange)
{
    txtest::TempArchive office;
    usePrintingFolder(office);
    auto p = makePdfPrinter();
    const QString text = QStringLiteral("Wil 1234");
    p->setFontName(QStringLiteral("Courier New"));
    p->setFontSize(10);
    p->setFontBold(false);
    const double mono10 = p->textWidth(text), height10 = p->textHeight();
    p->setFontSize(20);
    EXPECT_NEAR(p->textWidth(text), 2 * mono10, mono10 * 0.05);
    EXPECT_GT(p->textHeight(), 1.8 * height10);
    p->setFontSize(10);
    EXPECT_DOUBLE_EQ(p->textWidth(text), mono10);
    p->setFontName(QStringLiteral("Arial"));
    EXPECT_NE(p->textWidth(text), mono10);
    const double sans = p->textWidth(text);
    p->setFontBold(true);
    EXPECT_GT(p->textWidth(text), sans);
    // A line moves the position down by the height of the font it was printed in.
    p->setFontName(QStringLiteral("Courier New"));
    p->setFontBold(false);
    p->setFontSize(20);
    p->setCurrentY(0);
    p->print(text);
    EXPECT_DOUBLE_EQ(p->currentY(), p->textHeight());
    p->setFontSize(10);
    const double before = p->currentY();
    p->print(text);
    EXPECT_DOUBLE_EQ(p->currentY() - before, height10);
    p->killDoc();
}

namespace {

// Runs the printer dialog of the PDF printer, handing it to `look` once it is shown, before it is
// accepted.
bool withPrinterDialog(Printer &p, const std::function<void(QPrintDialog &)> &look)
{
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no printer dialog";
            return;
        }
        // Until the dialog has laid itself out as the user sees it.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        look(*dialog);
        dialog->accept();
    });
    return p.choosePrinter(nullptr);
}

QAbstractButton *optionsButton(QPrintDialog &dialog)
{
    auto *box = dialog.findChild<QDialogButtonBox *>();
    for (QAbstractButton *b : box ? box->buttons() : QList<QAbstractButton *>{}) {
        if (box->buttonRole(b) == QDialogButtonBox::ResetRole)
            return b;
    }
    return nullptr;
}

// Adds the names of the shown controls of `w` whose words do not fit them.
void cutWords(const QWidget &w, QStringList &cut)
{
    for (const QWidget *c : w.findChildren<QWidget *>()) {
        const bool worded = qobject_cast<const QAbstractButton *>(c) ||
                            qobject_cast<const QLabel *>(c) || qobject_cast<const QComboBox *>(c);
        if (worded && c->isVisible() && c->width() < c->sizeHint().width())
            cut << c->objectName();
    }
}

} // namespace

// The PDF printer writes every page once, in order, on one side: its dialog offers no copies,
// order, pages or sides, and the options the dialog shows for a printer of the print service
// are shown whole, in Qt's Italian words.
TEST(PdfPrinter, ThePrinterDialogOffersOnlyWhatThePdfPrinterDoesAndShowsItsWordsWhole)
{
    applyApplicationDefaults();
    txtest::TempArchive office;
    usePrintingFolder(office);
    auto p = makePdfPrinter();
    QStringList offered, cut, unmarked;
    const bool chosen = withPrinterDialog(*p, [&](QPrintDialog &dialog) {
        QAbstractButton *more = optionsButton(dialog);
        ASSERT_NE(more, nullptr);
        auto *options = dialog.findChild<QWidget *>(QStringLiteral("QPrintSettingsOutput"));
        ASSERT_NE(options, nullptr);
        if (more->isVisible())
            offered << more->text();
        for (const char *name : {"copies", "collate", "reverse", "printRange", "pagesRadioButton",
                                 "pageSetCombo", "duplexLong", "duplexShort"}) {
            auto *w = dialog.findChild<QWidget *>(QLatin1String(name));
            if (w && w->isVisible() && w->isEnabled())
                offered << QLatin1String(name);
        }
        cutWords(dialog, cut);
        // Its buttons show their focus as every button of the suite does.
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (!b->property("buttonFocusMark").toBool())
                unmarked << b->text();
        // The options as a printer of the print service has them: every word fits its control.
        more->show();
        more->click();
        QCoreApplication::processEvents();
        auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabs"));
        ASSERT_NE(tabs, nullptr);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            cutWords(*tabs->widget(tab), cut);
        }
        more->click();
    });
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(offered.isEmpty()) << offered.join(u' ').toStdString();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u' ').toStdString();
    EXPECT_TRUE(unmarked.isEmpty()) << unmarked.join(u' ').toStdString();
    EXPECT_TRUE(p->isPdfPrinter());
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
}

// However long the printing folder, the printer dialog names it on one line within its place:
// its beginning and its last name, the whole path in the tooltip.
TEST(PdfPrinter, ThePrinterDialogNamesALongPrintingFolderWithinItsPlace)
{
    applyApplicationDefaults();
    txtest::TempArchive office;
    const QString folder = usePrintingFolder(office, QString(60, u'a') + u'/' + QString(60, u'b') +
                                                         QStringLiteral("/stampe pdf"));
    auto p = makePdfPrinter();
    QString shown, text;
    QStringList cut;
    const bool chosen = withPrinterDialog(*p, [&](QPrintDialog &dialog) {
        auto *location = dialog.findChild<QLabel *>(QStringLiteral("location"));
        ASSERT_NE(location, nullptr);
        shown = txtest::shownPath(location, {});
        text = location->text();
        cutWords(dialog, cut);
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(shown, folder);
    EXPECT_TRUE(text.endsWith(QStringLiteral("/stampe pdf"))) << text.toStdString();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u' ').toStdString();
}

// Two copies asked of the PDF printer all the same: it says what it does, and writes one copy.
TEST(PdfPrinter, TwoCopiesAskedOfThePdfPrinterAreAnsweredNotDropped)
{
    txtest::TempArchive office;
    const QString folder = usePrintingFolder(office);
    auto p = makePdfPrinter();
    office.dialogs.answer(vbOK);
    EXPECT_TRUE(withPrinterDialog(*p, [](QPrintDialog &dialog) {
        if (auto *copies = dialog.findChild<QSpinBox *>(QStringLiteral("copies")))
            copies->setValue(2);
        else
            ADD_FAILURE() << "no copies box";
    }));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("La stampante PDF scrive una sola copia di tutte le pagine, in "
                             "ordine, su una sola facciata.\rCopie, ordine, pagine e fronte/retro "
                             "scelti non sono applicati."));
    EXPECT_EQ(office.dialogs.last().icon, vbInformation);
    EXPECT_TRUE(p->isPdfPrinter());
    p->print(QStringLiteral("quadro ST"));
    p->endDoc();
    EXPECT_EQ(pdfsIn(folder).size(), 1);
}
