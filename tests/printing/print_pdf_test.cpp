// A whole run on the PDF printer, as a new user would make it: the files it writes and where the
// values land on their pages.

#include "pdf_words.h"
#include "print_window_fixture.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace printtest;
using namespace platform;

namespace {

TEST_F(PrintWindowTest, TwoCoverPagesOnThePdfPrinterMakeTwoFilesWithTheValuesInPlace)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is installed by scripts/setup";
    QTemporaryDir folder;
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), folder.path());
    const PdfScope pdf;
    DATABASE = db::Database::open(office.yearDatabase());
    // Without 003 the run has two declarations, a person's and a company's, hence the two files
    // expected below.
    DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ?"),
                     {QStringLiteral("003")});
    // The values are written before the window is loaded and are looked for again on the second
    // page of the person's file, at the places listed in the table of expected words.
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
    // No file with the ending of an unfinished one may be left beside the PDFs. The names begin
    // with a dot, so they are listed only because QDir::Hidden is given.
    EXPECT_TRUE(QDir(folder.path())
                    .entryList({QStringLiteral(".*part")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    // Pages count from 0. Row and col are centimetres from the top and from the left, in the order
    // STAMPATESTO takes them, and are compared with the upper left corner of the word.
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
        // The person's file is known by its content, the word ROSSI, and not by its place in the
        // list.
        for (const Word &word : w) {
            if (word.text == u"ROSSI")
                person = w;
        }
    }
    ASSERT_FALSE(person.isEmpty());
    // The same word may stand in several places, as the fiscal code does on the first and second
    // pages, so it is enough that one occurrence is on the right page within 0.05 cm both ways.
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
