// The field correspondence sheets printed to the PDF printer over the drawn page images, read
// back: no note, heading or legend over another, nothing at the sheet's edge.

#include "../pdf_words.h"
#include "../printing_fixture.h"
#include "fieldmap/mapping_sheets.h"
#include "page_images.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_archive.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using namespace printtest;

namespace {

TEST(FieldMapPdfLayout, EverySheetKeepsItsWordsApartAndOffTheEdge)
{
    // Skipping returns at once, so a machine without the tool reports the test as skipped, not
    // failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is installed by scripts/setup";
    txtest::TempArchive office;
    txtest::ScriptedDialogs dialogs;
    QTemporaryDir folder;
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), folder.path());
    const PdfScope pdf;
    std::array<QImage, 10> images;
    // Ten images serve eleven sheets, because one image is printed twice; a load that fails ends
    // the test here, before anything is printed.
    for (std::size_t i = 0; i < images.size(); ++i)
        ASSERT_TRUE(images[i].load(QStringLiteral(TX_PROGRAMS_DIR "/MODULI770/") +
                                   QString::fromLatin1(layout::pages()[i].file)));
    for (int f = 0; f < fieldmap::FORMS; ++f)
        fieldmap::printMapping(fieldmap::Form(f), images, QStringLiteral("Mappatura"));
    // Printing reports its errors in message boxes, so an empty list means no form failed; the
    // streamed text is evaluated only on failure, when a last box exists.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();

    const QStringList pdfs = QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    EXPECT_EQ(pdfs.size(), 5);
    int pages = 0;
    // Faults of all the files are gathered before the check, so one run lists every overlap or
    // edge fault.
    QStringList faults;
    for (const QString &name : pdfs) {
        int count = 0;
        faults << layoutFaults(words(QDir(folder.path()).filePath(name), &count), name);
        pages += count;
    }
    // One page per sheet: 3 + 5 + 1 + 1 + 1 over the five forms.
    EXPECT_EQ(pages, 11);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

} // namespace
