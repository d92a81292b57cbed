// The field correspondence window as a user works it: the boxes and their toggle, the printer
// and its warning, the missing images, the print run and its messages.

#include "../printing_fixture.h"
#include "common.h"
#include "fieldmap/frm_mappatura.h"
#include "fieldmap/mapping_sheets.h"
#include "printer_choice.h"
#include "tests/support/child_process.h"
#include "tests/support/focus_mark.h"
#include "tests/support/layout_check.h"
#include "tests/support/temp_archive.h"
#include "ui/kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>

using namespace platform;
using namespace printtest;

namespace {

// The window's title, which also heads the tractor warning's box and is handed to the two forms
// printed straight to PDF below.
const QString CAPTION = QStringLiteral("Stampa Mappatura Modello 770/2007 Semplificato");

// Opening the window is left to load(), so that a test can first set the printer, remove an image
// or queue an answer that the opening itself will need.
class FieldMapWindow : public ::testing::Test
{
protected:
    // The archive starts without the page images, so they are copied in before the window looks
    // for them. QFile::copy makes no folders, hence mkpath first. An image that cannot be copied
    // is a fatal failure, and the test body is then not run.
    void SetUp() override
    {
        const QDir source(QStringLiteral(TX_PROGRAMS_DIR "/MODULI770"));
        const QString target = office.programs() + QStringLiteral("/MODULI770");
        QDir().mkpath(target);
        for (const char *file : PAGE_IMAGE_FILES)
            ASSERT_TRUE(QFile::copy(source.filePath(QString::fromLatin1(file)),
                                    target + u'/' + QString::fromLatin1(file)))
                << file << " not drawn by the build";
    }

    // Form_Load is called by hand once the window is constructed, and the wait lets it reach the
    // screen before a test clicks on it or measures it.
    void load()
    {
        window = std::make_unique<fieldmap::FrmMappatura>();
        window->Form_Load();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The window goes first, while the archive and the printer it works with still stand. The
    // count then catches a test that queued more answers than the code asked for, which the checks
    // on shown boxes alone could miss.
    void TearDown() override
    {
        window.reset();
        EXPECT_EQ(office.dialogs.pending(), 0) << "answers queued but never asked for";
    }

    // Looks a button up by its object name, not its caption, and gives nullptr when the window has
    // no such button.
    QPushButton *button(const char *name)
    {
        return window->findChild<QPushButton *>(QLatin1String(name));
    }

    // Each isChecked() adds 0 or 1, so the result runs from 0 to 5.
    int ticked()
    {
        int n = 0;
        for (int i = 0; i < 5; ++i)
            n += window->Check1(i)->isChecked();
        return n;
    }

    // Members are destroyed in reverse order: the window, then the recording printer, then the
    // archive. Keep the archive declared first.
    txtest::TempArchive office;
    RecordingScope rec;
    std::unique_ptr<fieldmap::FrmMappatura> window;
};

TEST_F(FieldMapWindow, OpensWithItsImagesAndTheLocalOrNetworkPrinter)
{
    // Set before load(), since the label is first filled while the window opens. Without the
    // escapes the name reads \\server\laser, and its label ends in "di rete"; the plain names
    // below give "locale".
    rec.printer.setDeviceName(QStringLiteral("\\\\server\\laser"));
    load();
    EXPECT_EQ(window->windowTitle(), CAPTION);
    EXPECT_EQ(button("Command4")->text(), QStringLiteral("Monografia 770/2007"));
    EXPECT_EQ(window->Label1()->text(), QStringLiteral("\\\\server\\laser (Stampante di rete)"));
    for (const QImage &image : window->images())
        EXPECT_FALSE(image.isNull());
    EXPECT_FALSE(window->Frame6()->isVisible());
    EXPECT_EQ(txtest::layoutFaults(window.get()), QStringList());
    txtest::screenshot(window.get(), QStringLiteral("fieldmap"));

    rec.printer.setChoice(QStringLiteral("Laser ufficio"));
    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    EXPECT_EQ(window->Label1()->text(), QStringLiteral("Laser ufficio (Stampante locale)"));
    // The PDF printer is named apart from any queue, one called "PDF" included.
    rec.printer.setChoice({});
    // With the choice emptied just above, the label falls back on the device name.
    rec.printer.setDeviceName(QStringLiteral("PDF"));
    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    EXPECT_EQ(window->Label1()->text(), QStringLiteral("PDF (Stampante locale)"));
    rec.printer.setPdfPrinter();
    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    EXPECT_EQ(window->Label1()->text(), QStringLiteral("PDF (cartella stampe)"));
    // None of these changes of printer may bring up a box.
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
}

// Each tick box, the two whose captions wrap on two lines included, frames its focus plainly, a
// blank pixel clear of every letter of its caption, and the window still shows every control
// whole.
TEST_F(FieldMapWindow, EachTickBoxFramesItsFocusClearOfItsCaption)
{
    load();
    for (int i = 0; i < 5; ++i) {
        QCheckBox *box = window->Check1(i);
        SCOPED_TRACE(box->text().toStdString());
        kit::giveFocus(box);
        // Fatal, because the frame checks below mean something only while this box holds the
        // focus.
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_TRUE(txtest::framesFocusPlainly(box));
        EXPECT_EQ(txtest::lettersNotClearOfFrame(box), 0);
        EXPECT_EQ(txtest::layoutFaults(window.get()), QStringList());
        // The object name keeps the five pictures apart.
        txtest::screenshot(window.get(), QStringLiteral("fieldmap_focus_") + box->objectName());
    }
}

// The window has a fixed border and neither button, but may be moved, like the compaction
// window whose frame is described in the same words.
TEST_F(FieldMapWindow, HasNeitherButtonAndMayBeMoved)
{
    load();
    // The mask joins both hints, so the result is false only when neither flag is set.
    EXPECT_FALSE(window->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    const QPoint moved = window->pos() + QPoint(40, 30);
    window->move(moved);
    // Lets the pending window events run before the position is read back, so that a move undone
    // by one of them would show.
    QTest::qWait(1);
    EXPECT_EQ(window->pos(), moved);
}

TEST_F(FieldMapWindow, APrinterFedByTractorIsWarnedOfAndStaysChosen)
{
    load();
    rec.printer.setChoice(QStringLiteral("Aghi"));
    rec.printer.setPaperBin(8);
    // Answers are queued ahead of the click: the box is asked for and answered inside mouseClick,
    // which returns only afterwards.
    office.dialogs.answer(vbOK);
    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text, tractorWarning());
    EXPECT_EQ(office.dialogs.last().icon, vbInformation);
    EXPECT_EQ(office.dialogs.last().title, CAPTION);
    EXPECT_EQ(window->Label1()->text(), QStringLiteral("Aghi (Stampante locale)"));
}

TEST_F(FieldMapWindow, MissingImagesAreToldAndTheWindowStillOpens)
{
    // One file of the set is enough: the loop below expects every image to be null, not just this
    // one.
    QFile::remove(office.programs() + QStringLiteral("/MODULI770/QUAST07.BMP"));
    office.dialogs.answer(vbOK);
    load();
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().title, QStringLiteral("MAPPATURA 770"));
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Le Immagini del modello 770/2007 non esistono.Impossibile Stampare"));
    EXPECT_TRUE(window->isVisible());
    for (const QImage &image : window->images())
        EXPECT_TRUE(image.isNull());

    // A run then stops each form at its first painting, with nothing printed.
    window->Check1(4)->setChecked(true);
    // Two answers for one ticked form: the first box is the form's error, the second closes the
    // run. In shown() the error is at index 1, since index 0 is the box from the opening.
    office.dialogs.answer(vbOK);
    office.dialogs.answer(vbOK);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    EXPECT_TRUE(office.dialogs.shown()[1].text.startsWith(QStringLiteral("Errore N.481\r")));
    EXPECT_TRUE(rec.printer.jobs.isEmpty());
}

// A printer through which the user acts while a run prints: what `meddle` does happens at the
// first page image painted.
class MeddledPrinter : public RecordingPrinter
{
public:
    // Emptied by the exchange below before it is called, so it happens once, even if what it does
    // leads to another picture being painted.
    std::function<void()> meddle;
    void paintPicture(const QImage &picture, double x, double y, double width,
                      double height) override
    {
        if (meddle)
            std::exchange(meddle, {})();
        // The picture is recorded after the meddling, as in an ordinary run.
        RecordingPrinter::paintPicture(picture, x, y, width, height);
    }
};

TEST_F(FieldMapWindow, ASecondClickOnPrintDuringARunIsNotHandled)
{
    load();
    MeddledPrinter meddled;
    // Stands in for the fixture's printer. It is local to the test, so the fixture's is put back
    // before this one is destroyed.
    setPrinter(&meddled);
    meddled.meddle = [&] {
        QTest::mouseClick(button("Command1"), Qt::LeftButton);
        QTest::mouseClick(window->CmdTutti(), Qt::LeftButton);
    };
    window->Check1(4)->setChecked(true);
    // A single answer, for the end of the one run; a second run would show a second box and a
    // second job.
    office.dialogs.answer(vbOK);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    setPrinter(&rec.printer);
    EXPECT_EQ(meddled.endedJobs().size(), 1);
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    // The unchanged caption shows that the click on the toggle during the run did nothing.
    EXPECT_EQ(window->CmdTutti()->text(), QStringLiteral("Seleziona tutti i quadri"));
    // After the run the window answers again.
    EXPECT_TRUE(button("Command1")->isEnabled());
    EXPECT_TRUE(window->CmdTutti()->isEnabled());
    EXPECT_EQ(meddled.endedJobs()[0].name, QStringLiteral("mappatura_quadro_SX"));
}

TEST_F(FieldMapWindow, LeavingDuringARunIsNotHandled)
{
    // Runs in a child process, so that a leave that did go through and ended the program would be
    // reported here instead of ending the whole test run.
    const txtest::ChildResult r = txtest::runInChild(
        [&] {
            load();
            MeddledPrinter meddled;
            setPrinter(&meddled);
            meddled.meddle = [&] {
                QTest::mouseClick(button("Command2"), Qt::LeftButton); // "Uscita"
                window->close();                                       // the close box
            };
            window->Check1(4)->setChecked(true);
            QTest::mouseClick(button("Command1"), Qt::LeftButton);
            setPrinter(&rec.printer);
            EXPECT_EQ(meddled.endedJobs().size(), 1);
            EXPECT_TRUE(window->isVisible());
        },
        {vbOK});
    EXPECT_TRUE(r.returned);
    EXPECT_FALSE(r.ended);
    // Expectations that fail inside the child come back as text, and are made failures of this
    // test here.
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.toStdString();
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].text,
              QStringLiteral("Stampa mappatura modello 770/2007 semplificato terminata"));
}

TEST_F(FieldMapWindow, NoBoxTickedPrintsNothing)
{
    load();
    office.dialogs.answer(vbOK);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Nessun modello selezionato. Impossibile Stampare"));
    EXPECT_EQ(office.dialogs.last().icon, vbCritical);
    EXPECT_TRUE(rec.printer.jobs.isEmpty());
    EXPECT_FALSE(window->Frame6()->isVisible());
}

// The toggle acts on its caption, not on the boxes. Traced below: "Seleziona" ticks 5 and turns to
// "Deseleziona"; the run unticks to 0 but leaves the caption; a click leaves 0 and turns it back;
// one more ticks 5.
TEST_F(FieldMapWindow, TheToggleFollowsItsCaptionAndARunUnticksTheBoxes)
{
    load();
    // Ticking all five by hand leaves the caption alone.
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(window->Check1(i), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(ticked(), 5);
    EXPECT_EQ(window->CmdTutti()->text(), QStringLiteral("Seleziona tutti i quadri"));
    QTest::mouseClick(window->CmdTutti(), Qt::LeftButton);
    // All five were ticked already, so this click changes the caption alone.
    EXPECT_EQ(ticked(), 5);
    EXPECT_EQ(window->CmdTutti()->text(), QStringLiteral("Deseleziona tutti i quadri"));

    office.dialogs.answer(vbOK);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Stampa mappatura modello 770/2007 semplificato terminata"));
    EXPECT_EQ(office.dialogs.last().icon, vbInformation);
    QList<int> sheets;
    for (const auto &job : rec.printer.endedJobs())
        sheets << int(job.pages.size());
    // Pages of each job in the order the forms print: five jobs, 11 sheets in all.
    EXPECT_EQ(sheets, (QList<int>{3, 5, 1, 1, 1}));
    EXPECT_EQ(ticked(), 0);
    EXPECT_EQ(window->CmdTutti()->text(), QStringLiteral("Deseleziona tutti i quadri"));
    EXPECT_TRUE(window->Frame2()->isVisible());
    EXPECT_FALSE(window->Frame6()->isVisible());

    // The next click unticks nothing and turns the caption back; only the one after ticks all.
    QTest::mouseClick(window->CmdTutti(), Qt::LeftButton);
    EXPECT_EQ(ticked(), 0);
    EXPECT_EQ(window->CmdTutti()->text(), QStringLiteral("Seleziona tutti i quadri"));
    QTest::mouseClick(window->CmdTutti(), Qt::LeftButton);
    EXPECT_EQ(ticked(), 5);
}

TEST_F(FieldMapWindow, ARunWithoutAPrinterTellsEachFormAndThenEnds)
{
    load();
    window->Check1(0)->setChecked(true);
    window->Check1(3)->setChecked(true);
    // Two forms are ticked, so three boxes follow: one for each form that fails, then the closing
    // message, which comes even though nothing was printed.
    rec.printer.failNow(ERR_NO_PRINTER);
    for (int i = 0; i < 3; ++i)
        office.dialogs.answer(vbOK);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    ASSERT_EQ(office.dialogs.shown().size(), 3);
    EXPECT_EQ(office.dialogs.shown()[0].title, QStringLiteral("Attenzione !!!"));
    EXPECT_EQ(office.dialogs.shown()[1].title, QStringLiteral("Attenzione !!!"));
    EXPECT_EQ(office.dialogs.shown()[2].text,
              QStringLiteral("Stampa mappatura modello 770/2007 semplificato terminata"));
    rec.printer.clearFailure();
    EXPECT_TRUE(rec.printer.jobs.isEmpty());
}

TEST_F(FieldMapWindow, AFailedLastFormIsNotLeftOpen)
{
    load();
    // The cover page fails on its third sheet, with two drawn; no later form ends its document.
    window->Check1(0)->setChecked(true);
    // The first argument places the failure on the third sheet. If the drawing of the cover page
    // changes, check that it still falls there.
    rec.printer.failOnceAfter(40, 482);
    office.dialogs.answer(vbOK);
    office.dialogs.answer(vbOK);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    // The two sheets already drawn must not wait in an open document, where the next print would
    // join them: the job is recorded as killed, not ended.
    EXPECT_TRUE(rec.printer.current().pages.isEmpty());
    EXPECT_TRUE(rec.printer.endedJobs().isEmpty());
    ASSERT_EQ(rec.printer.jobs.size(), 1);
    EXPECT_TRUE(rec.printer.jobs[0].killed);
}

// On the PDF printer each form is a file of its own.
TEST(FieldMapPdf, EachFormIsOnePdf)
{
    txtest::TempArchive office;
    const QString folder = office.root() + QStringLiteral("/stampe");
    // The folder is set before the printer is made, and is the one counted at the end.
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), folder);
    auto pdf = makePdfPrinter();
    setPrinter(pdf.get());
    std::array<QImage, 10> images;
    for (std::size_t i = 0; i < images.size(); ++i)
        images[i].load(QStringLiteral(TX_PROGRAMS_DIR "/MODULI770/") +
                       QString::fromLatin1(PAGE_IMAGE_FILES[i]));
    // The forms are called directly, without the window. They take the images by position, so the
    // array is filled in the order of PAGE_IMAGE_FILES.
    fieldmap::MAPPATURAQUAST(images, CAPTION);
    fieldmap::MAPPATURAQUASX(images, CAPTION);
    // Detached before the printer it points to is destroyed at the end of the test.
    setPrinter(nullptr);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 2);
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
}

} // namespace
