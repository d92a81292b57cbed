// The run over several declarations: its checks, one job per cover page, the closing steps and
// the final message, and the failures that stop it.

#include "print_window_fixture.h"

#include "loaded_copies.h"
#include "platform/instance.h"
#include "tests/support/child_process.h"
#include "tests/support/layout_check.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QProcess>
#include <QRadioButton>
#include <QStyle>

using namespace printtest;
using namespace platform;

namespace {

const QString FINISHED = QStringLiteral("Stampa terminata");

// Adds to the window fixture the choices most of these tests start from. The run itself is left to
// each test, which must first queue an answer for every message it expects.
class PrintRunTest : public PrintWindowTest
{
public:
    // The order counts: the first click opens the frame for several declarations, the second moves
    // them all into List2, and the third ticks the cover page as the part to print. A second click
    // on the same box would untick it.
    void chooseAllWithCoverPage()
    {
        load();
        click(QStringLiteral("Option2_0"));
        click(QStringLiteral("cmdseltutti"));
        click(QStringLiteral("Check1_0"));
    }
    // Only jobs brought to their end are listed here; one discarded half-way does not count.
    QList<RecordingPrinter::Job> ended() { return rec.printer.endedJobs(); }
};

TEST_F(PrintRunTest, EachCoverPageIsAJobOfThreePagesAndTheRunSaysItIsDone)
{
    chooseAllWithCoverPage();
    click(QStringLiteral("CheckDESCR"));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    // One job for each of the three declarations chosen, and each holds the three pages of its
    // cover page.
    ASSERT_EQ(ended().size(), 3);
    for (const auto &job : ended())
        EXPECT_EQ(job.pages.size(), 3);
    EXPECT_EQ(office.dialogs.last().text, FINISHED);
    EXPECT_EQ(office.dialogs.last().icon, vbInformation);
    EXPECT_EQ(office.dialogs.last().title, w().windowTitle());
    // In the order of the chosen list, with the identification asked for.
    EXPECT_EQ(texts(ended()[0].pages[0]).at(4).text, CF_PERSON);
    EXPECT_EQ(texts(ended()[1].pages[0]).at(3).text, CF_COMPANY);
    // Sez. I with an employee count of 2 and the tick: the declarant signs.
    bool signedIt = false;
    // The signature is recognised by its height on the third page as well as by its text, so the
    // same word printed at another height would not satisfy the test.
    for (const auto &item : texts(ended()[0].pages[2]))
        signedIt =
            signedIt || (item.text.startsWith(QStringLiteral("FIRMA")) && item.y == twips(16.1));
    EXPECT_TRUE(signedIt);

    // Back as it was: lists reloaded, boxes cleared, printer shown again.
    EXPECT_TRUE(lines(QStringLiteral("List2")).isEmpty());
    EXPECT_EQ(lines(QStringLiteral("List1")).size(), 3);
    EXPECT_FALSE(control<QCheckBox>(QStringLiteral("Check1_0"))->isChecked());
    EXPECT_FALSE(control<QCheckBox>(QStringLiteral("CheckDESCR"))->isChecked());
    EXPECT_EQ(text(QStringLiteral("Label6")), QStringLiteral("PDF (cartella stampe)"));
    EXPECT_FALSE(control(QStringLiteral("Label7_0"))->isVisible());
    EXPECT_EQ(control<QGroupBox>(QStringLiteral("Frame5"))->title(),
              QStringLiteral("Stampante Attualmente selezionata :"));
}

TEST_F(PrintRunTest, AMissingThirdCoverPageImageIsReportedAndThePagePrintsWithoutIt)
{
    // The image has to go before the window is loaded, because the images are read during loading
    // and not when a page is printed.
    const QString path = office.programs() + QStringLiteral("/MODULI770/front307.BMP");
    ASSERT_TRUE(QFile::remove(path));
    // This answer is for the message that comes up during loading; the one for the end of the run
    // is queued later, just before the click that prints.
    office.dialogs.answer(vbOK);
    chooseAllWithCoverPage();
    // Start-up told the missing file once and went on: the lists are filled, every other image
    // is held.
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Errore N.53\rImpossibile trovare il file ") + path);
    EXPECT_EQ(office.dialogs.last().icon, vbCritical);
    EXPECT_EQ(office.dialogs.last().title, w().windowTitle());
    EXPECT_EQ(lines(QStringLiteral("List2")).size(), 3);
    // Exactly one of the ten images is empty, the one at index 2, which is the third cover page's.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(w().Image1(i).isNull(), i == 2) << i;

    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_EQ(office.dialogs.last().text, FINISHED);
    ASSERT_EQ(ended().size(), 3);
    for (const auto &job : ended()) {
        ASSERT_EQ(job.pages.size(), 3);
        for (int page = 0; page < 3; ++page) {
            // A picture item with an empty size does not count as a picture, so a page on which an
            // empty image was placed is still seen as having none.
            bool pictured = false;
            for (const auto &item : job.pages[page].items)
                pictured = pictured || (item.kind == RecordingPrinter::Item::Picture &&
                                        !item.pictureSize.isEmpty());
            EXPECT_EQ(pictured, page < 2) << page;
        }
        // The third page still carries its texts: losing the image must not lose the data.
        EXPECT_FALSE(texts(job.pages[2]).isEmpty());
    }
}

TEST_F(PrintRunTest, TheSectionChosenIsPrintedAndSezIIsChosenAgainAfterwards)
{
    chooseAllWithCoverPage();
    click(QStringLiteral("Option1_1"));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    ASSERT_EQ(ended().size(), 3);
    QStringList atSezII;
    // The texts at these two heights are the ones that belong to Sez. II. They are collected
    // rather than counted, and an empty list means that nothing was printed there.
    for (const auto &item : texts(ended()[0].pages[2])) {
        if (item.y == twips(8.9) || item.y == twips(10.5))
            atSezII << item.text;
    }
    EXPECT_TRUE(atSezII.isEmpty()); // Sez. II counts are empty on this declaration
    EXPECT_TRUE(control<QRadioButton>(QStringLiteral("Option1_0"))->isChecked());
}

// The checks are met one after another in a single window: no declaration chosen, no part chosen,
// then the question about the paper bin. Each step puts right what stopped the one before, so each
// message is seen to come from its own cause.
TEST_F(PrintRunTest, TheChecksStopTheRunBeforeAnythingIsPrinted)
{
    load();
    click(QStringLiteral("Option2_0"));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_EQ(
        office.dialogs.last().text,
        QStringLiteral("ATTENZIONE !!! Nessuna dichiarazione selezionata. Impossibile Stampare"));
    EXPECT_EQ(office.dialogs.last().icon, vbCritical);

    click(QStringLiteral("cmdseltutti"));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("ATTENZIONE !! Selezionare almeno un quadro da stampare"));

    click(QStringLiteral("Check1_0"));
    // With the tractor bin set the run asks before it goes on. No leaves the choices untouched, so
    // the next click can repeat the same run with Yes.
    rec.printer.setPaperBin(vbPRBNTractor);
    office.dialogs.answer(vbNo);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_TRUE(
        office.dialogs.last().text.endsWith(QStringLiteral("\r\rVuoi continuare ugualmente ?")));
    EXPECT_EQ(office.dialogs.last().buttons, vbYesNo);
    EXPECT_TRUE(ended().isEmpty());
    // Refused: the window stays as it was.
    EXPECT_EQ(lines(QStringLiteral("List2")).size(), 3);
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("Check1_0"))->isChecked());

    // Two answers are queued in the order in which they are used: Yes for the question about the
    // bin, OK for the closing message.
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_EQ(ended().size(), 3);
    EXPECT_EQ(office.dialogs.last().text, FINISHED);
}

TEST_F(PrintRunTest, ADeclarationWithoutItsCoverPageRowIsSkipped)
{
    chooseAllWithCoverPage();
    // The row is deleted after loading, so 002 is still among the chosen lines when the run looks
    // for its cover page. The other two are printed and the run ends in the usual way.
    DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ?"),
                     {QStringLiteral("002")});
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_EQ(ended().size(), 2);
    EXPECT_EQ(office.dialogs.last().text, FINISHED);
}

TEST_F(PrintRunTest, APrinterFailureDiscardsTheJobAndStopsTheRunWithoutTheFinalMessage)
{
    chooseAllWithCoverPage();
    // The first declaration prints; the second fails half-way.
    int operations = 0;
    {
        // A full run on a second printer counts the calls that three declarations take, so the
        // point of failure follows the layout and is not a fixed number.
        RecordingPrinter probe;
        setPrinter(&probe);
        office.dialogs.answer(vbOK);
        click(QStringLiteral("cmdstampa_0"));
        operations = int(probe.calls.size());
        // The recording printer is put back before the probe goes out of scope; otherwise the
        // program would keep a pointer to a printer that no longer exists.
        setPrinter(&rec.printer);
        // The run just made cleared the lists and the ticks, so the same choices are made again.
        click(QStringLiteral("cmdseltutti"));
        click(QStringLiteral("Check1_0"));
    }
    // A third of the calls covers the first declaration and a sixth is half of the second. With 90
    // calls the failure comes after 30 + 15 = 45, midway between 30 and 60. This relies on the
    // declarations taking about the same number of calls.
    rec.printer.failAfter(operations / 3 + operations / 6, ERR_PRINTER);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    const txtest::Box &box = office.dialogs.last();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Errore N.482\r")));
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("\r\rNon e' possibile proseguire")));
    EXPECT_EQ(box.title, w().windowTitle());
    // Only the first declaration counts as ended: the job that was open when the printer failed is
    // discarded, and the third is never begun.
    EXPECT_EQ(ended().size(), 1);
    // The lists are reloaded all the same.
    EXPECT_TRUE(lines(QStringLiteral("List2")).isEmpty());
    EXPECT_EQ(lines(QStringLiteral("List1")).size(), 3);
}

TEST_F(PrintRunTest, NoPrinterOnTheFirstImageEndsTheProgramWithNothingPrinted)
{
    chooseAllWithCoverPage();
    // This failure ends the program, so the click is made in a child process and the test itself
    // lives on to look at the exit code and the messages shown.
    const txtest::ChildResult r = txtest::runInChild(
        [&] {
            rec.printer.failAfter(1); // the paper bin is read, the first image fails
            // The hook runs when the program is about to end. It checks that nothing was printed,
            // then leaves at once with 77, a code that tells the test this point was reached.
            setEndHook([&](int) {
                EXPECT_TRUE(rec.printer.endedJobs().isEmpty());
                EXPECT_TRUE(rec.printer.current().pages.isEmpty());
                std::_Exit(77);
            });
            click(QStringLiteral("cmdstampa_0"));
            // Reached only if the click returns, that is, if the program did not end.
            ADD_FAILURE() << "the program went on";
        },
        {vbOK});
    EXPECT_EQ(r.exitCode, 77);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].title, QStringLiteral("Attenzione !!!"));
    EXPECT_EQ(
        r.boxes[0].text,
        QStringLiteral("Errore N.484\rNessuna stampante installata non e' possibile proseguire"));
    EXPECT_EQ(r.boxes[0].icon, vbCritical);
}

TEST_F(PrintRunTest, AnotherPrinterFailureOnThePaperBinIsToldForWhatItIsAndTheWindowStays)
{
    chooseAllWithCoverPage();
    // The very first printer call fails, and only that one, so the second try further down finds
    // the printer working again.
    rec.printer.failOnceAfter(0, ERR_PRINTER); // the paper bin cannot be read
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    // One message and no more: the run stops at the paper bin without adding the closing message.
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Errore N.482\rErrore della stampante."));
    EXPECT_EQ(office.dialogs.last().icon, vbCritical);
    EXPECT_EQ(office.dialogs.last().title, w().windowTitle());
    EXPECT_TRUE(ended().isEmpty());
    // Nothing was started: the choices stand and a second try prints.
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(lines(QStringLiteral("List2")).size(), 3);
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("Check1_0"))->isChecked());
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_EQ(ended().size(), 3);
    EXPECT_EQ(office.dialogs.last().text, FINISHED);
}

// 010 is 002's declaration loaded again by the reload beside it, under the same fiscal code and
// name: the lists mark it after its name, within their width.
class ReloadedCopyTest : public PrintRunTest
{
public:
    // The base class's cover pages stay, so the copy comes as a fourth declaration beside its
    // original.
    void addCovers() override
    {
        PrintRunTest::addCovers();
        insertCover(QStringLiteral("010"), CF_COMPANY, QStringLiteral("ALFA SRL"));
        // What tells the copy's cover page from its original's on paper.
        DATABASE.execute(QStringLiteral("UPDATE FRONTESPIZIO SET FR_8 = ? WHERE CODAZI = ?"),
                         {QStringLiteral("061234567"), QStringLiteral("010")});
    }
    void prepare() override
    {
        // This records 010 as the copy of 002 under their common fiscal code. The cover pages of
        // the two have the same name, so the words added in the lists come from this record.
        loadedcopy::mark(DATABASE, QStringLiteral("010"), CF_COMPANY, QStringLiteral("002"));
    }
};

// The copy is told from its original in both lists of declarations, its code and fiscal code in
// their columns; chosen by its marked line, it is the declaration printed.
TEST_F(ReloadedCopyTest, TheCopyIsMarkedInTheListsAndItsMarkedLinePrintsIt)
{
    load();
    // The fiscal code takes 16 places whatever its length: the company's 11 digits are followed by
    // 5 blanks and the separating one, so the name begins in the same column as after a person's
    // code.
    const QString copy = QStringLiteral("010 01234567890      ALFA SRL (copia della 002)");
    const QStringList listed{QStringLiteral("001 RSSMRA70A01H501U ROSSI MARIO"),
                             QStringLiteral("002 01234567890      ALFA SRL"),
                             QStringLiteral("003 VRDLGU60B02F205X BETA SPA"), copy};
    EXPECT_EQ(lines(QStringLiteral("List1")), listed);
    EXPECT_EQ(lines(QStringLiteral("List3")), listed);
    // Whole within each list, a scroll bar beside it or not.
    const auto whole = [&](const char *name) {
        // The width of a scroll bar is taken off the viewport in any case. If a bar is already
        // showing, the viewport has been narrowed by it and the check is stricter than needed,
        // never looser.
        QListWidget *l = list(QString::fromLatin1(name));
        EXPECT_LE(l->fontMetrics().horizontalAdvance(copy),
                  l->viewport()->width() -
                      l->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, l))
            << name;
    };

    click(QStringLiteral("Option2_0"));
    whole("List1");
    txtest::screenshot(window.get(), QStringLiteral("print_copy_marked"));
    // Lines count from 0, so 3 is the fourth line, the marked one.
    txtest::doubleClickLine(list(QStringLiteral("List1")), 3);
    EXPECT_EQ(lines(QStringLiteral("List2")), QStringList{copy});
    click(QStringLiteral("Check1_0"));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_EQ(office.dialogs.last().text, FINISHED);
    ASSERT_EQ(ended().size(), 1);
    QStringList printed;
    for (const auto &page : ended()[0].pages)
        for (const auto &item : texts(page))
            printed << item.text;
    // The fiscal code is shared with the original and does not prove which of the two was printed.
    // The value of FR_8 does, as it was given to 010 alone.
    EXPECT_TRUE(printed.contains(CF_COMPANY));
    EXPECT_TRUE(printed.contains(QStringLiteral("061234567"))) << printed.join(u'|').toStdString();

    // The first button leads back from the frame for several declarations, and the option then
    // opens the one for a single declaration, where List3 is measured in its turn.
    click(QStringLiteral("cmdselprec_0"));
    click(QStringLiteral("Option2_1"));
    whole("List3");
    txtest::screenshot(window.get(), QStringLiteral("print_copy_marked_single"));
}

} // namespace
