// The import window driven as a user drives it: the confirm button with the export files there,
// missing, damaged or faulty; the check-list it leaves; the files it deletes; the way out.
#include "acquisiz_window.h"
#include "import_fixture.h"

#include "common.h"
#include "tests/support/child_process.h"
#include "tests/support/layout_check.h"
#include "tests/support/temp_archive.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>

using namespace txtest;
using platform::vbCritical;
using platform::vbDefaultButton2;
using platform::vbInformation;
using platform::vbNo;
using platform::vbOK;
using platform::vbQuestion;
using platform::vbYes;
using platform::vbYesNo;

namespace {

class AcquisizWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<ACQUISIZ>();
        window->Form_Load();
        window->show();
    }
    void TearDown() override { window.reset(); }

    void clickConfirm()
    {
        QTest::mouseClick(window->findChild<QPushButton *>("cmdconferma"), Qt::LeftButton);
    }
    QString status(int row) const { return window->statusLabel(row)->text(); }
    QColor colour(int row) const
    {
        return window->statusLabel(row)->palette().color(QPalette::WindowText);
    }
    QStringList exportFiles() const
    {
        QStringList files = txtest::exportFiles(office.archive());
        files.sort();
        return files;
    }

    TempArchive office;
    std::unique_ptr<ACQUISIZ> window;
};

const QString TERMINATED = "Acquisizione dati per 770/2007 Semplificato....Terminato";

} // namespace

TEST_F(AcquisizWindowTest, LoadsWithEveryStepToDo)
{
    EXPECT_EQ(window->windowTitle(), " Gestione Modello 770/2007 (Semplificato) - Importazione "
                                     "dati per mod.770/2007 da procedura Paghe");
    EXPECT_EQ(window->findChild<QLabel *>("Label1_0")->text(),
              "Importazione dati per mod.770/2007 da procedura Paghe");
    for (int row = 0; row < payroll::STEP_COUNT; ++row) {
        EXPECT_EQ(status(row), "Da Eseguire");
        EXPECT_EQ(colour(row), ACQUISIZ::RED);
    }
    EXPECT_FALSE(window->findChild<QLabel *>("Label3")->isVisible());
    EXPECT_TRUE(DATABASE.isOpen());
}

TEST_F(AcquisizWindowTest, AFullRunImportsReportsAndThenDeletesTheFiles)
{
    writeSampleExport(office.archive());
    writeExportFile(office.archive(), payroll::ANAGPARC, {}); // present, nothing in it
    office.dialogs.answer(vbOK);
    clickConfirm();

    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_TRUE(office.dialogs.last().text.startsWith(TERMINATED));
    // The sample certifies one payee twice in one declaration: the file carries the first's
    // amounts alone, and the clerk is told to make them one.
    EXPECT_TRUE(office.dialogs.last().text.contains(" 2 certificazioni"))
        << office.dialogs.last().text.toStdString();
    EXPECT_EQ(office.dialogs.last().icon, vbInformation);
    EXPECT_EQ(office.dialogs.last().title, window->windowTitle());
    for (int row : {0, 1, 2, 4, 5, 6}) {
        EXPECT_EQ(status(row), "Eseguita") << row;
        EXPECT_EQ(colour(row), ACQUISIZ::GREEN) << row;
    }
    EXPECT_EQ(status(3), "Non eseguita");
    EXPECT_EQ(colour(3), ACQUISIZ::RED);
    EXPECT_TRUE(exportFiles().isEmpty()) << exportFiles().join(' ').toStdString();
    EXPECT_FALSE(window->findChild<QLabel *>("Label3")->isVisible());
    EXPECT_TRUE(window->findChild<QWidget *>("FrmACQUISIZIONE")->isEnabled());
    EXPECT_EQ(DATABASE.scalar("SELECT count(*) FROM QUADROLDIP1").toInt(), 4);
    EXPECT_TRUE(RSFRONTESPIZIO.isNothing() || !RSFRONTESPIZIO.isOpen()) << "tables closed";

    // The files are gone, so a second click finds nothing to import.
    office.dialogs.answer(vbOK);
    clickConfirm();
    EXPECT_TRUE(office.dialogs.last().text.startsWith(
        "I files di export 770/2007 Semplificato, creati dalla procedura Paghe non esistono."));
    for (int row = 0; row < payroll::STEP_COUNT; ++row)
        EXPECT_EQ(status(row), "Da Eseguire");
}

// A payroll export that gives a head office and its branch a company code each leaves two cover
// pages of one fiscal code, which a telematic file cannot carry both: the run names them at its
// end, after its closing message, with the merge that clears them into the head office's, which
// the names tell here.
TEST_F(AcquisizWindowTest, CoverPagesOfOneFiscalCodeLeftStandingAreNamedAtTheEnd)
{
    writeSampleExport(office.archive());
    writeExportFile(office.archive(), payroll::FRONTE,
                    {coverPage("001", CFD_001, "Alfa Servizi Srl"),
                     coverPage("002", CFD_001, "Alfa Servizi Srl Filiale Bari")});
    office.dialogs.answer(vbOK);
    office.dialogs.answer(vbOK);
    clickConfirm();

    ASSERT_EQ(office.dialogs.shown().size(), 2);
    EXPECT_TRUE(office.dialogs.shown().first().text.startsWith(TERMINATED));
    const txtest::Box notice = office.dialogs.last();
    EXPECT_EQ(notice.icon, platform::vbExclamation);
    EXPECT_EQ(notice.title, window->windowTitle());
    EXPECT_TRUE(notice.text.contains("001 " + key16(CFD_001) + " ALFA SERVIZI SRL\r002 " +
                                     key16(CFD_001) + " ALFA SERVIZI SRL FILIALE BARI\r"))
        << notice.text.toStdString();
    for (const QString &words :
         {QString("un file porta una sola dichiarazione per codice fiscale del dichiarante"),
          QString("'Accorpamento filiali'"),
          QString("Codice fiscale ") + CFD_001 +
              ": azienda accorpatrice la ditta 001 ALFA SERVIZI SRL",
          QString("ditta da accorpare: 002 ALFA SERVIZI SRL FILIALE BARI."),
          QString("poi generare il file telematico.")})
        EXPECT_TRUE(notice.text.contains(words)) << words.toStdString();
    EXPECT_TRUE(exportFiles().isEmpty()) << "the files go after the closing message, as before";
    if (!qEnvironmentVariable("TX_SCREENSHOTS").isEmpty())
        txtest::boxScreenshot(notice.title, notice.text, notice.icon + notice.buttons,
                              "txfeedin_same_fiscal_code");
}

// Rows of companies the cover pages do not carry would be added on top of those stored, since
// only the declarations of FRONTE.T07 are replaced: an empty FRONTE.T07 refuses the whole set.
TEST_F(AcquisizWindowTest, EmptyCoverPagesRefuseTheSetAndKeepTheFiles)
{
    writeSampleExport(office.archive());
    writeExportFile(office.archive(), payroll::FRONTE, {});
    const QStringList files = exportFiles();
    const QStringList before = dumpTables(DATABASE);
    office.dialogs.answer(vbOK);
    clickConfirm();
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().icon, vbCritical);
    for (const char *named : {"SOSTITUT.T07", "ANAGPERC.T07", "PARCELLE.T07", "QUADST.T07",
                              "QUADIP1.T07", "non e' presente nel file FRONTE.T07"})
        EXPECT_TRUE(office.dialogs.last().text.contains(QLatin1String(named)))
            << named << ": " << office.dialogs.last().text.toStdString();
    EXPECT_EQ(status(0), "Da Eseguire");
    EXPECT_EQ(dumpTables(DATABASE), before);
    EXPECT_EQ(exportFiles(), files);
}

// The cover-page step empties every imported declaration first: a file of the set that is not
// there as a plain file would leave its sections empty. The user is asked first, No by default,
// and No changes nothing.
TEST_F(AcquisizWindowTest, AFileThatIsNotThereIsAskedAboutBeforeTheRun)
{
    struct Case
    {
        const char *what;
        std::function<void(const QString &)> spoil;
    };
    const Case cases[] = {
        {"removed", [](const QString &path) { QFile::remove(path); }},
        {"a folder",
         [](const QString &path) {
             QFile::remove(path);
             QDir().mkdir(path);
         }},
        {"a named pipe",
         [](const QString &path) {
             QFile::remove(path);
             ASSERT_EQ(mkfifo(path.toLocal8Bit().constData(), 0600), 0);
         }},
        {"a dangling link",
         [](const QString &path) {
             QFile::remove(path);
             ASSERT_TRUE(QFile::link(path + ".gone", path));
         }},
    };
    // First the declaration with its section ST lines.
    writeSampleExport(office.archive());
    office.dialogs.answer(vbOK);
    clickConfirm();
    ASSERT_EQ(DATABASE.scalar("SELECT count(*) FROM QUADROST").toInt(), 2);
    const QString quadst = office.archive() + "/QUADST.T07";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeSampleExport(office.archive());
        c.spoil(quadst);
        const QStringList before = dumpTables(DATABASE);
        const QStringList files = exportFiles();
        office.dialogs.clear();
        office.dialogs.answer(vbNo);
        clickConfirm();
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        const Box &question = office.dialogs.last();
        EXPECT_EQ(question.buttons, vbYesNo + vbDefaultButton2);
        EXPECT_EQ(question.icon, vbQuestion);
        EXPECT_EQ(question.title, window->windowTitle());
        EXPECT_TRUE(question.text.contains("\rQUADST.T07 - righe del quadro ST\r"))
            << question.text.toStdString();
        EXPECT_FALSE(question.text.contains("SOSTITUT.T07")) << "only what is not there";
        EXPECT_TRUE(question.text.endsWith(
            "I dati di questi files non saranno importati e, per le dichiarazioni importate, "
            "quelli gia' presenti in archivio saranno cancellati.\r\rVuoi eseguire ugualmente "
            "l'importazione ?"));
        EXPECT_EQ(dumpTables(DATABASE), before);
        EXPECT_EQ(exportFiles(), files);
        for (int row = 0; row < payroll::STEP_COUNT; ++row)
            EXPECT_EQ(status(row), "Da Eseguire");
        QFile::remove(quadst);
        QDir().rmdir(quadst);
    }
    // Yes runs the import as the user chose: the lines are gone and the step shows it.
    writeSampleExport(office.archive());
    QFile::remove(quadst);
    office.dialogs.clear();
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbOK);
    clickConfirm();
    EXPECT_TRUE(office.dialogs.last().text.startsWith(TERMINATED));
    EXPECT_EQ(status(6), "Non eseguita");
    EXPECT_EQ(DATABASE.scalar("SELECT count(*) FROM QUADROST").toInt(), 0);
    EXPECT_TRUE(exportFiles().isEmpty());
}

// Answers through the test's scripted dialogs, after writing the export again when a box whose
// text begins with `when` shows, as the payroll program may while the user reads it.
class WriteAgainOnBox : public platform::Dialogs
{
public:
    WriteAgainOnBox(ScriptedDialogs &scripted, QString when, std::function<void()> write)
        : scripted(scripted), when(std::move(when)), write(std::move(write))
    {
        platform::setDialogs(this);
    }
    ~WriteAgainOnBox() override { platform::setDialogs(&scripted); }
    int message(const QString &title, const QString &text, int icon, int buttons) override
    {
        if (write && text.startsWith(when))
            std::exchange(write, nullptr)();
        return scripted.message(title, text, icon, buttons);
    }
    QString input(const QString &prompt, const QString &title, const QString &text) override
    {
        return scripted.input(prompt, title, text);
    }

private:
    ScriptedDialogs &scripted;
    QString when;
    std::function<void()> write;
};

// QUADST.T07 written again with a third line while a box waits on the user: before the run,
// while the user is asked about a missing file, the run reads the three lines and deletes the
// set; after the run, while the completion is shown, the new line was not stored and the whole
// set stays for another import.
TEST_F(AcquisizWindowTest, AFileWrittenAgainLongerWhileABoxWaitsIsNeverReadShortAndDeleted)
{
    const auto threeLines = [this] { writeLongerSectionSt(office.archive()); };
    {
        SCOPED_TRACE("while asked");
        writeSampleExport(office.archive());
        QFile::remove(office.archive() + "/ANAGPARC.T07");
        WriteAgainOnBox boxes(office.dialogs, "Attenzione !!! Nella cartella", threeLines);
        office.dialogs.answer(vbYes);
        office.dialogs.answer(vbOK);
        clickConfirm();
        ASSERT_EQ(office.dialogs.shown().size(), 2);
        EXPECT_TRUE(office.dialogs.last().text.startsWith(TERMINATED));
        EXPECT_EQ(DATABASE.scalar("SELECT count(*) FROM QUADROST").toInt(), 3);
        EXPECT_TRUE(exportFiles().isEmpty());
    }
    {
        SCOPED_TRACE("while the completion is shown");
        writeSampleExport(office.archive());
        const QStringList files = exportFiles();
        WriteAgainOnBox boxes(office.dialogs, TERMINATED, threeLines);
        office.dialogs.clear();
        office.dialogs.answer(vbOK);
        office.dialogs.answer(vbOK);
        clickConfirm();
        ASSERT_EQ(office.dialogs.shown().size(), 2);
        const Box &kept = office.dialogs.last();
        EXPECT_EQ(kept.icon, platform::vbExclamation);
        EXPECT_EQ(kept.text, "Attenzione !!! I files di export sono stati scritti di nuovo "
                             "durante l'importazione:\r\rQUADST.T07\r\rI loro nuovi dati non sono "
                             "stati importati e i files sono rimasti nella cartella " +
                                 office.archive() + ". Eseguire di nuovo l'importazione.");
        EXPECT_EQ(DATABASE.scalar("SELECT count(*) FROM QUADROST").toInt(), 2);
        EXPECT_EQ(exportFiles(), files);
    }
}

TEST_F(AcquisizWindowTest, WithoutCoverPagesNothingIsImportedOrDeleted)
{
    writeSampleExport(office.archive());
    QFile::remove(office.archive() + "/FRONTE.T07");
    const QStringList before = exportFiles();
    office.dialogs.answer(vbOK);
    clickConfirm();
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    const QString cr = "\r";
    EXPECT_EQ(office.dialogs.last().text,
              "I files di export 770/2007 Semplificato, creati dalla procedura Paghe non "
              "esistono." +
                  cr + cr + "Le possibili cause possono essere le seguenti :" + cr + cr +
                  "1. L'acquisizione dei files di export 770/2007 e' gia' stata  effettuata. " +
                  cr + cr +
                  "2. Non e'stata eseguita l'esportazione dati per mod.770/2007 Sempl. "
                  "da Paghe.");
    EXPECT_EQ(office.dialogs.last().icon, vbInformation);
    EXPECT_EQ(exportFiles(), before);
    EXPECT_EQ(DATABASE.scalar("SELECT count(*) FROM PERCETTORI").toInt(), 0);
}

TEST_F(AcquisizWindowTest, ADamagedOrFaultyExportLeavesDatabaseAndFilesAsTheyWere)
{
    struct Fault
    {
        const char *what;
        std::function<void(const QString &)> spoil;
        const char *named;
    };
    const Fault faults[] = {
        {"employee certifications without part 4",
         [](const QString &f) { QFile::remove(f + "/QUADIP4.T07"); }, "QUADIP4.T07"},
        {"section ST with a letter in an amount",
         [](const QString &f) {
             writeExportFile(
                 f, payroll::QUADST,
                 {stLine("001", CFD_001, CFD_001, "200601", 1).set("ST_3", "0000000000X,00")});
         },
         "QUADST.T07"},
    };
    for (const Fault &fault : faults) {
        SCOPED_TRACE(fault.what);
        writeSampleExport(office.archive());
        fault.spoil(office.archive());
        const QStringList files = exportFiles();
        const QStringList before = dumpTables(DATABASE);
        office.dialogs.answer(vbOK);
        clickConfirm();
        EXPECT_EQ(office.dialogs.last().icon, vbCritical);
        EXPECT_TRUE(office.dialogs.last().text.contains(fault.named))
            << office.dialogs.last().text.toStdString();
        EXPECT_EQ(dumpTables(DATABASE), before);
        EXPECT_EQ(exportFiles(), files);
        for (int row = 0; row < payroll::STEP_COUNT; ++row)
            EXPECT_EQ(status(row), "Da Eseguire");
        EXPECT_TRUE(window->findChild<QWidget *>("FrmACQUISIZIONE")->isEnabled());
    }
}

// The help page on the export files tells what a truncated file gets: the box's own words, the
// whole set refused, and nothing of a partial import.
TEST_F(AcquisizWindowTest, TheHelpPageTellsATruncatedFileAsTheImportRefusesIt)
{
    writeSampleExport(office.archive());
    QFile cut(office.archive() + "/QUADST.T07");
    ASSERT_TRUE(cut.resize(cut.size() - 20));
    const QStringList before = dumpTables(DATABASE);
    office.dialogs.answer(vbOK);
    clickConfirm();
    EXPECT_EQ(dumpTables(DATABASE), before);
    const QString box = office.dialogs.last().text;

    QFile page(QStringLiteral(TX_PROGRAMS_DIR) + "/helpimp/file.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll()).simplified();
    for (const QString &said :
         {QStringLiteral("e' incompleto"), QStringLiteral("Nessun dato e' stato importato")}) {
        EXPECT_TRUE(box.contains(said)) << box.toStdString();
        EXPECT_TRUE(text.contains(said)) << said.toStdString();
    }
    EXPECT_FALSE(text.contains("ultimo record incompleto")) << text.toStdString();
}

TEST_F(AcquisizWindowTest, UscitaClosesTheDatabaseAndEndsTheProgram)
{
    const ChildResult result = runInChild([this] {
        QTest::mouseClick(window->findChild<QPushButton *>("cmduscita_1"), Qt::LeftButton);
    });
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.boxes.isEmpty());
}

// The check-list shows whole before a run and after one that leaves a step not done.
TEST_F(AcquisizWindowTest, TheCheckListIsLaidOutWholeBeforeAndAfterARun)
{
    EXPECT_EQ(layoutFaults(window.get()).join(QLatin1Char('\n')).toStdString(), "");
    screenshot(window.get(), "feedin_loaded");
    writeSampleExport(office.archive());
    writeExportFile(office.archive(), payroll::ANAGPARC, {});
    office.dialogs.answer(vbOK);
    clickConfirm();
    EXPECT_EQ(status(3), "Non eseguita");
    EXPECT_EQ(layoutFaults(window.get()).join(QLatin1Char('\n')).toStdString(), "");
    screenshot(window.get(), "feedin_run");
}

// While the clerk chooses the rows of one key met under two company codes, another program
// deletes the rows held: the run changes nothing, keeps the files and warns, naming what changed,
// as the merge and the selective import do.
TEST_F(AcquisizWindowTest, RowsChangedWhileTheClerkChoosesStopTheRunWithAWarning)
{
    const QString cfd = key16(CFD_001), cfs = key16(CFS_005);
    writeExportFile(office.archive(), payroll::FRONTE, {coverPage("001", CFD_001, "NUOVA")});
    writeExportFile(office.archive(), payroll::SOSTITUT, {agent("005", CFS_005, "001")});
    writeExportFile(office.archive(), payroll::QUADST,
                    {stLine("005", CFD_001, CFS_005, "200601", 50)});
    DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('003', ?, '001')",
                     {cfs});
    DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('003', ?, ?, "
                     "'200601', 40)",
                     {cfd, cfs});
    const QStringList files = exportFiles();
    office.dialogs.answerRows([](rowchoice::Choice &choice) {
        choice.untick(rowchoice::Row::Side::Held);
        DATABASE.execute("DELETE FROM QUADROST WHERE CODAZI = '003'");
    });
    office.dialogs.answer(vbYes); // the files the export lacks
    office.dialogs.answer(vbOK);
    clickConfirm();

    EXPECT_EQ(office.dialogs.rowsShown().size(), 1);
    const auto &box = office.dialogs.last();
    EXPECT_TRUE(box.text.startsWith("Importazione annullata")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("Le righe mostrate sono cambiate")) << box.text.toStdString();
    EXPECT_EQ(box.icon, platform::vbExclamation);
    EXPECT_EQ(exportFiles(), files);
    EXPECT_EQ(DATABASE.scalar("SELECT count(*) FROM FRONTESPIZIO").toInt(), 0);
}
