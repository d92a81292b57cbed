// The printer object: the recording printer the tests of every program rely on, and the PDF
// printer that stands in when the machine has no printer.
#include "platform/instance.h"
#include "platform/printer.h"
#include "tests/support/temp_archive.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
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

} // namespace

// The PDF printer: every ended job is one PDF in the printing folder, named after the program
// and the time; nothing else is left there.
TEST(PdfPrinter, EachEndedJobIsOneFile)
{
    txtest::TempArchive office;
    const QString folder = office.root() + QStringLiteral("/stampe pdf");
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), folder);
    auto p = makeSystemPrinter();
    if (p->deviceName() != pdfPrinterName())
        GTEST_SKIP() << "this machine has a printer of its own";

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

TEST(PdfPrinter, AnUnwritableFolderIsAPrinterError)
{
    txtest::TempArchive office;
    QFile blocker(office.root() + QStringLiteral("/occupato"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A file where the folder should be: the folder cannot be made.
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), blocker.fileName() + QStringLiteral("/x"));
    auto p = makeSystemPrinter();
    if (p->deviceName() != pdfPrinterName())
        GTEST_SKIP() << "this machine has a printer of its own";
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
    const QString folder = office.root() + QStringLiteral("/stampe");
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), folder);
    auto p = makeSystemPrinter();
    if (p->deviceName() != pdfPrinterName())
        GTEST_SKIP() << "this machine has a printer of its own";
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
