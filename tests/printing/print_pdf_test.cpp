// A whole run on the PDF printer, as a new user would make it: the files it writes and where the
// values land on their pages.

#include "print_window_fixture.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace printtest;
using namespace platform;

namespace {

struct Word
{
    int page;
    double xMin, yMin; // centimetres
    QString text;
};

// The words of a PDF with their boxes, through poppler's text extractor.
QList<Word> words(const QString &pdf, int *pages)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<Word> out;
    int page = -1;
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        // Positions in centimetres from the corner of the printable area, as the pages give them.
        const double pt = 2.54 / 72;
        const double margin = PDF_MARGIN_MM / 10;
        out.append({page, m.captured(1).toDouble() * pt - margin,
                    m.captured(2).toDouble() * pt - margin, m.captured(3)});
    }
    *pages = page + 1;
    return out;
}

TEST_F(PrintWindowTest, TwoCoverPagesOnThePdfPrinterMakeTwoFilesWithTheValuesInPlace)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is installed by scripts/setup";
    QTemporaryDir folder;
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), folder.path());
    setPrinter(nullptr); // the system's printer
    if (printer().deviceName() != pdfPrinterName())
        GTEST_SKIP() << "a system printer is the default here";
    DATABASE = db::Database::open(office.yearDatabase());
    DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ?"),
                     {QStringLiteral("003")});
    DATABASE.execute(
        QStringLiteral("UPDATE FRONTESPIZIO SET FR_15 = ?, FR_16 = ?, FR_8 = ? WHERE CODAZI = ?"),
        {QStringLiteral("MILANO"), QStringLiteral("MI"), QStringLiteral("0612345678"),
         QStringLiteral("001")});
    DATABASE.close();
    load();
    click(QStringLiteral("Option2_0"));
    click(QStringLiteral("cmdseltutti"));
    click(QStringLiteral("Check1_0"));
    click(QStringLiteral("CheckDESCR"));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));

    QStringList pdfs =
        QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pdfs.size(), 2);
    EXPECT_TRUE(QDir(folder.path())
                    .entryList({QStringLiteral(".*part")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    struct Expected
    {
        int page;
        QString text;
        double row, col;
    };
    const Expected expected[] = {
        {0, CF_PERSON, 3.5, 11},
        {1, CF_PERSON, 0.9, 3.9},
        {1, QStringLiteral("ROSSI"), 3.3, 3.8},
        {1, QStringLiteral("MARIO"), 3.3, 12.6},
        {1, QStringLiteral("0612345678"), 4.5, 14.7},
        {1, QStringLiteral("MILANO"), 8.1, 6},
        {1, QStringLiteral("MI"), 8.1, 16},
        {2, QStringLiteral("FIRMA"), 16.1, 12.8},
    };
    // Files are named by time; the company's can come first within one second.
    QList<Word> person;
    for (const QString &name : pdfs) {
        int pages = 0;
        const QList<Word> w = words(QDir(folder.path()).filePath(name), &pages);
        EXPECT_EQ(pages, 3) << name.toStdString();
        for (const Word &word : w) {
            if (word.text == u"ROSSI")
                person = w;
        }
    }
    ASSERT_FALSE(person.isEmpty());
    for (const Expected &e : expected) {
        bool found = false;
        for (const Word &w : person) {
            if (w.page == e.page && w.text == e.text && std::abs(w.xMin - e.col) <= 0.05 &&
                std::abs(w.yMin - e.row) <= 0.05)
                found = true;
        }
        EXPECT_TRUE(found) << e.text.toStdString() << " at " << e.row << ", " << e.col;
    }
}

} // namespace
