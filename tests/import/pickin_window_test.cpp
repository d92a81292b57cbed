// The selective import window driven as a user drives it: choosing a company, a section and some
// payees, the run and its report, the refusals, and the way out that deletes the export files.
#include "full_import.h"
#include "import_fixture.h"
#include "pickin_window.h"

#include "common.h"
#include "tests/support/child_process.h"
#include "tests/support/layout_check.h"
#include "tests/support/temp_archive.h"
#include "tests/support/unreadable_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace txtest;
using platform::vbCritical;
using platform::vbInformation;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;

namespace {

// Drives a real window over a temporary archive. A test first writes its export files into
// office.archive(), then calls load(), then clicks controls by name and checks the dialogs, the
// pages and the database. Answers to message boxes are queued in office.dialogs before the click
// that raises them.
class PickinWindowTest : public ::testing::Test
{
protected:
    // Replaces a window that is already loaded, so a test can start again from the first page.
    // Without a readable export the program ends in here instead of returning, which is why the
    // tests of those cases call it inside a child process.
    void load()
    {
        window = std::make_unique<ACQUISIZSEL>();
        window->Form_Load();
        window->show();
    }
    // Does nothing when the window was never loaded in this process or the test has already reset
    // it.
    void TearDown() override { window.reset(); }

    // Searches all levels below the window by Qt object name. The name and the type must both
    // match a control, since a miss gives a null pointer and the callers use the result directly.
    template <typename T> T *child(const char *name) { return window->findChild<T *>(name); }
    // Asking for QAbstractButton lets one helper serve push buttons, radio buttons and check
    // boxes. The click is a real mouse event, so a check box toggles rather than being set.
    void click(const char *name)
    {
        QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton);
    }
    // List rows are drawn on the viewport, and visualItemRect gives its coordinates, so the click
    // has to be sent there and not to the list itself. Rows count from 0 and the row must exist.
    void clickRow(const char *list, int row)
    {
        QListWidget *l = child<QListWidget>(list);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(row)).center());
    }
    // The texts come back with their padding, so expected values have to include the trailing
    // spaces.
    QStringList rows(const char *list)
    {
        QStringList out;
        QListWidget *l = child<QListWidget>(list);
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    // Expects a query that yields one number. The params fill the question marks in order.
    qint64 count(const QString &sql, const QVariantList &params = {})
    {
        return DATABASE.scalar(sql, params).toLongLong();
    }
    // The txtest:: prefix is required: inside the class the plain name finds this member, which
    // takes no folder.
    QStringList exportFiles() const { return txtest::exportFiles(office.archive()); }

    // Declared before the window so that it is destroyed after it, and the archive outlasts the
    // window that works on it.
    TempArchive office;
    std::unique_ptr<ACQUISIZSEL> window;
};

// Makes a file unreadable to this process, even when the tests run as root: the permissions go,
// and so does the power to override them.
void makeUnreadable(const QString &path)
{
    // An ordinary user is stopped by the missing permissions alone. Root is not, hence the further
    // step below.
    QFile::setPermissions(path, {});
    if (geteuid() != 0)
        return;
    // A failure here leaves only this function, so the caller still has to check that the file
    // cannot be opened. It is called inside the child process, and the test process keeps its own
    // rights.
    ASSERT_TRUE(readByPermissions());
}

} // namespace

// Follows one whole run for the agent 005: the company list, the payee page, a refusal with
// nothing picked, then the import of one payee and the return to the list.
TEST_F(PickinWindowTest, ListsTheCompaniesAndImportsTheChosenAgentsPayees)
{
    writeSampleExport(office.archive());
    load();
    const QString cfd = key16(CFD_001);
    const QStringList companies = rows("List1");
    ASSERT_EQ(companies.size(), 2);
    // The export holds the name in mixed case. The list shows it in capitals, accented letters
    // included, and padded to 60 characters.
    EXPECT_EQ(companies[0],
              "001 " + cfd + " " + QString::fromUtf8("SOCIETÀ NICOLÒ").leftJustified(60));
    // An agent's row is indented by four spaces and ends with the code, fiscal code and name of
    // the company that presents it.
    EXPECT_EQ(companies[1], "    005 " + key16(CFS_005) + " " +
                                QString("FUSA SRL").leftJustified(50) +
                                "Azienda presentatrice 001" + QString(20, ' ') + "001" + cfd +
                                QString::fromUtf8("SOCIETÀ NICOLÒ"));

    clickRow("List1", 1);
    click("Option1_0");
    click("cmdconfselez");
    EXPECT_TRUE(child<QGroupBox>("FrmAggiornaPerc")->isVisible());
    EXPECT_EQ(child<QLabel>("LabAZI")->text(), " 001");
    EXPECT_EQ(child<QLabel>("LabAZIsost")->text(), " 005");
    // Only payee B belongs to 005. The three payees of 001 must not be offered here.
    EXPECT_EQ(rows("List2"), QStringList({"005 " + key16(PAYEE_B) + " BIANCHI MARIO"}));

    // Nothing picked: the run refuses and the window stays where it is.
    office.dialogs.answer(vbOK);
    click("cmdconferma_1");
    EXPECT_EQ(office.dialogs.last().text, "Nessuna percettore selezionato");
    EXPECT_TRUE(child<QGroupBox>("FrmAggiornaPerc")->isVisible());
    EXPECT_EQ(count("SELECT count(*) FROM QUADROLDIP1"), 0);

    // The refusal left the page open, so the payee can be picked without choosing the company
    // again.
    clickRow("List2", 0);
    office.dialogs.answer(vbOK);
    click("cmdconferma_1");
    EXPECT_EQ(office.dialogs.last().icon, vbInformation);
    EXPECT_EQ(office.dialogs.last().text,
              "Acquisizione QUADRO LAV.DIP. per 770/2007 Semplificato....Terminato\r\r005 " +
                  key16(CFS_005) + " FUSA SRL\rSostituto della ditta 001 " + cfd +
                  QString::fromUtf8(" SOCIETÀ NICOLÒ") + "\rAnagrafica sostituto aggiornato");
    // The export holds four certifications. A total of one shows that those of company 001 were
    // left out, and the next check that the stored one is B's.
    EXPECT_EQ(count("SELECT count(*) FROM QUADROLDIP1"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM QUADROLDIP1 WHERE CODAZI = '005' AND CFP = ?",
                    {key16(PAYEE_B)}),
              1);
    // Besides the certification, the run stores the agent's own record and the cover page of the
    // company that presents it.
    EXPECT_EQ(count("SELECT count(*) FROM ANAGSOSTITUTI WHERE CODAZI = '005'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM FRONTESPIZIO"), 1);
    // Back on the company list with nothing chosen; the files stay for the next choice.
    EXPECT_TRUE(child<QGroupBox>("FrmACQUISIZIONE")->isVisible());
    EXPECT_FALSE(child<QRadioButton>("Option1_0")->isChecked());
    EXPECT_TRUE(child<QListWidget>("List1")->selectedItems().isEmpty());
    // The ten record files and QUADSX.T07.
    EXPECT_EQ(exportFiles().size(), 11);
}

// 001 presents the agent's fiscal code also under 003 (a code a reload gave it), with a
// certification of payee B: a run bringing B's certification under 005 shows both and asks.
// Annulla leaves the archive as it was and says so; Si' leaves the run's certification alone.
TEST_F(PickinWindowTest, ACertificationHeldUnderAnotherCodeOfTheAgentIsTheClerksToReplace)
{
    writeSampleExport(office.archive());
    load();
    const QString cfd = key16(CFD_001), cfs = key16(CFS_005), b = key16(PAYEE_B);
    DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('001', ?)", {cfd});
    DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('003', ?, '001')",
                     {cfs});
    // arg(part) replaces both markers, so part 2 writes column LDIP2_1 of QUADROLDIP2. The income
    // of 123 differs from the 15000 in the export, which lets the messages below tell the two
    // certifications apart.
    for (int part = 1; part <= 4; ++part)
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, SEQ, "
                                        "LDIP%1_1) VALUES ('003', ?, ?, ?, 9, 123)")
                             .arg(part),
                         {cfd, cfs, b});
    // Makes the same choices each time and differs only in the answer to the question about the
    // rows. With newOnly the held certification is unticked, so the one from the export remains;
    // otherwise the question is cancelled. The dialogs are cleared first so that the counts cover
    // this run alone.
    const auto runB = [&](bool newOnly) {
        office.dialogs.clear();
        clickRow("List1", 1);
        click("Option1_0");
        click("cmdconfselez");
        clickRow("List2", 0);
        if (newOnly)
            office.dialogs.answerRows(
                [](rowchoice::Choice &c) { c.untick(rowchoice::Row::Side::Held); });
        else
            office.dialogs.answerRowsCancel();
        // The message that closes the run needs its own answer, in addition to the one for the
        // rows.
        office.dialogs.answer(vbOK);
        click("cmdconferma_1");
        // These assertions leave only the lambda, so the checks after each call still run.
        ASSERT_EQ(office.dialogs.shown().size(), 1) << office.dialogs.last().text.toStdString();
        ASSERT_EQ(office.dialogs.rowsShown().size(), 1);
        const QString rows =
            rowchoice::outcomeLines(office.dialogs.rowsShown()[0].choice).join("\n");
        EXPECT_TRUE(rows.contains("ditta 003 reddito 123,00") &&
                    rows.contains("da importare, codice 005 reddito 15000,00"))
            << rows.toStdString();
    };
    // The cancelled run has to come first: it leaves the rows of 003 in place for the second run
    // to find.
    runB(false);
    EXPECT_EQ(office.dialogs.last().text,
              "Importazione annullata: l'archivio non e' stato modificato.");
    EXPECT_EQ(count("SELECT count(*) FROM QUADROLDIP1 WHERE CODAZI = '005'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM QUADROLDIP1 WHERE CODAZI = '003'"), 1);
    EXPECT_TRUE(child<QGroupBox>("FrmACQUISIZIONE")->isVisible());

    runB(true);
    EXPECT_TRUE(office.dialogs.last().text.startsWith("Acquisizione QUADRO LAV.DIP."));
    EXPECT_TRUE(office.dialogs.last().text.contains("ditta 003 reddito 123,00, ritenute 0,00: "
                                                    "cancellata"))
        << office.dialogs.last().text.toStdString();
    // All four tables are checked, because a certification is spread over them and a part left
    // behind would belong to nothing.
    for (int part = 1; part <= 4; ++part)
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM QUADROLDIP%1 WHERE CFP = ? AND CODAZI "
                                       "= '003'")
                            .arg(part),
                        {b}),
                  0)
            << part;
    // group_concat joins the codes of every matching row, so "005" alone proves both that one row
    // is left and whose it is. Two rows would give a list with a comma.
    EXPECT_EQ(DATABASE.scalar("SELECT group_concat(CODAZI) FROM QUADROLDIP1 WHERE CFP = ?", {b})
                  .toString(),
              "005");
    EXPECT_EQ(count("SELECT count(*) FROM ANAGSOSTITUTI WHERE CODAZI = '003'"), 0)
        << "the code left without rows goes, 001 presenting the agent under 005";
}

// A selective run that adds a cover page beside another of the declarant's fiscal code names the
// two at its end, after its report, with the merge that clears them; whose is the head office's
// the names do not tell here, so the clerk is asked to choose it. A run that leaves one cover page
// of the code says nothing more.
TEST_F(PickinWindowTest, ACoverPageAddedBesideAnotherOfItsFiscalCodeIsNamed)
{
    writeSampleExport(office.archive());
    // Takes the place of the sample's cover page: two companies, 001 and 002, under the same
    // fiscal code.
    writeExportFile(office.archive(), payroll::FRONTE,
                    {coverPage("001", CFD_001, "Alfa Srl"), coverPage("002", CFD_001, "Beta Srl")});
    load();
    // Finds the company by the start of its row instead of a fixed index. The space after the code
    // makes the whole code match, and agents' rows cannot match because they begin with spaces. If
    // no row is found, the assertion stops before a click on a row that does not exist.
    const auto importSectionSt = [this](const QString &codazi) {
        const QStringList companies = rows("List1");
        int row = 0;
        while (row < companies.size() && !companies.at(row).startsWith(codazi + ' '))
            ++row;
        ASSERT_LT(row, companies.size()) << codazi.toStdString();
        clickRow("List1", row);
        click("Option1_2");
        click("cmdconfselez");
        ASSERT_TRUE(child<QGroupBox>("FrmAggiornaSt")->isVisible());
        click("cmdconferma_0");
    };

    office.dialogs.answer(vbOK);
    importSectionSt("001");
    ASSERT_EQ(office.dialogs.shown().size(), 1) << "one cover page of the code: the report alone";
    EXPECT_TRUE(office.dialogs.last().text.contains("Terminato"));

    // Without this the report of the first run would be counted with the two boxes expected next.
    office.dialogs.clear();
    // One answer for the report and one for the notice that follows it.
    office.dialogs.answer(vbOK);
    office.dialogs.answer(vbOK);
    // The sample has no section ST line with code 002, yet the run still adds the cover page and
    // ends with its report.
    importSectionSt("002");
    ASSERT_EQ(office.dialogs.shown().size(), 2);
    EXPECT_TRUE(office.dialogs.shown().first().text.startsWith(
        "Acquisizione QUADRO ST per 770/2007 Semplificato....Terminato"));
    const QString notice = office.dialogs.last().text;
    EXPECT_EQ(office.dialogs.last().icon, platform::vbExclamation);
    // The rows are separated by a carriage return and show the fiscal code padded to 16
    // characters, whereas the sentence checked further down has it without padding.
    EXPECT_TRUE(notice.contains("001 " + key16(CFD_001) + " ALFA SRL\r002 " + key16(CFD_001) +
                                " BETA SRL\r"))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains("'Accorpamento filiali'"));
    EXPECT_TRUE(notice.contains(QString("Codice fiscale ") + CFD_001 +
                                ": ditte 001 ALFA SRL, 002 BETA SRL. Le denominazioni non dicono "
                                "quale frontespizio e' quello del dichiarante: scegliere come "
                                "azienda accorpatrice la ditta della sede"))
        << notice.toStdString();
    EXPECT_TRUE(child<QGroupBox>("FrmACQUISIZIONE")->isVisible());
}

// Goes through the refusals in the order a user meets them: no company, no section, then a damaged
// file. Each step supplies what the one before lacked.
TEST_F(PickinWindowTest, RefusesAnIncompleteChoiceOrADamagedExport)
{
    writeSampleExport(office.archive());
    QFile cut(office.archive() + "/QUADST.T07");
    cut.open(QIODevice::Append);
    // Two stray bytes after the last record leave the file with an incomplete one. The window
    // still opens, since the damage is reported only when section ST is run.
    cut.write("12");
    cut.close();
    load();

    office.dialogs.answer(vbOK);
    click("cmdconfselez");
    EXPECT_EQ(office.dialogs.last().text, "Nessuna azienda selezionata");

    clickRow("List1", 0);
    office.dialogs.answer(vbOK);
    click("cmdconfselez");
    EXPECT_EQ(office.dialogs.last().text, "Nessuna quadro selezionato da importare");
    EXPECT_TRUE(child<QGroupBox>("FrmACQUISIZIONE")->isVisible());

    click("Option1_2");
    click("cmdconfselez");
    ASSERT_TRUE(child<QGroupBox>("FrmAggiornaSt")->isVisible());
    office.dialogs.answer(vbOK);
    click("cmdconferma_0");
    EXPECT_EQ(office.dialogs.last().icon, vbCritical);
    EXPECT_TRUE(office.dialogs.last().text.contains("QUADST.T07"));
    // The cover page must be missing too: a refused run stores nothing, not even the records it
    // could read.
    EXPECT_EQ(count("SELECT count(*) FROM FRONTESPIZIO"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM QUADROST"), 0);
    // A completed run goes back to the company list, but a refused one stays on its page.
    EXPECT_TRUE(child<QGroupBox>("FrmAggiornaSt")->isVisible());
}

// FRONTE.T07 holds company 001 twice, under two fiscal codes, and QUADST.T07 a line of the
// second: the full import refuses the set, and so does a run of the second record's section ST,
// in the same words, with nothing stored. The run kept the first record's cover page and stored
// the line under the second code, where no cover page stands, and said "Terminato".
TEST_F(PickinWindowTest, AnExportGivingACompanyCodeTwoFiscalCodesIsRefusedAsTheFullImportRefusesIt)
{
    const QString other = QStringLiteral("03333333333");
    // Only these two files are written, without the rest of the sample, and they are enough for
    // the window to open and offer both records.
    writeExportFile(office.archive(), payroll::FRONTE,
                    {coverPage("001", CFD_001, "PRIMA"), coverPage("001", other, "SECONDA")});
    writeExportFile(office.archive(), payroll::QUADST, {stLine("001", other, other, "200601", 40)});
    load();
    // The full import is only asked for its problems and is not run, so the database is still
    // empty for the checks below. Its message serves as the expected text, which keeps the two
    // imports to the same wording.
    payroll::FullImport full(DATABASE, office.archive());
    const QStringList refused = full.problems();
    ASSERT_EQ(refused.size(), 1);
    ASSERT_EQ(rows("List1").size(), 2);
    // Both rows carry code 001, and the second is the record whose fiscal code the section ST line
    // uses.
    clickRow("List1", 1);
    click("Option1_2");
    click("cmdconfselez");
    ASSERT_TRUE(child<QGroupBox>("FrmAggiornaSt")->isVisible());
    office.dialogs.answer(vbOK);
    click("cmdconferma_0");
    EXPECT_EQ(office.dialogs.last().icon, vbCritical);
    EXPECT_TRUE(office.dialogs.last().text.contains(refused.first()))
        << office.dialogs.last().text.toStdString();
    EXPECT_FALSE(office.dialogs.last().text.contains("Terminato"));
    EXPECT_EQ(count("SELECT count(*) FROM FRONTESPIZIO"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM QUADROST"), 0);
    EXPECT_TRUE(child<QGroupBox>("FrmAggiornaSt")->isVisible());
    screenshot(window.get(), "pickin_two_codes_refused");
}

// A cover-page record that cannot be read matters only to a run that writes it: with the cover
// page stored and "Sovrascrivere frontespizio esistente" not ticked, section ST is imported under
// the stored cover page; ticked, the run is refused with the full import's message for the field.
TEST_F(PickinWindowTest, AnUnreadableCoverPageRefusesOnlyARunThatWritesIt)
{
    writeSampleExport(office.archive());
    // The second set replaces the empty FR_13 given by coverPage with 31 April, a day that does
    // not exist.
    writeExportFile(office.archive(), payroll::FRONTE,
                    {coverPage("001", CFD_001, "nuova").set("FR_13", "20060431")});
    load();
    // The stored name differs from "nuova" in the export, so FR_3 shows at the end whether the
    // cover page was overwritten.
    DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES (?, ?, ?)",
                     {"001", key16(CFD_001), "VECCHIA"});
    const QStringList full = payroll::FullImport(DATABASE, office.archive()).problems();
    ASSERT_EQ(full.size(), 1);

    // The ticked run goes first because it must leave QUADROST empty. In the other order the lines
    // stored by the accepted run would still be there when that is checked.
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        // The first pass uses the window loaded above. The second needs a new one, because each
        // pass ends by destroying its own.
        if (!window)
            load();
        clickRow("List1", 0);
        click("Option1_2");
        // A click toggles the box, so this relies on a new window showing it unticked. The
        // assertion below checks the state in both passes.
        if (ticked)
            click("CheckFronte");
        ASSERT_EQ(child<QCheckBox>("CheckFronte")->isChecked(), ticked);
        click("cmdconfselez");
        ASSERT_TRUE(child<QGroupBox>("FrmAggiornaSt")->isVisible());
        office.dialogs.clear();
        office.dialogs.answer(vbOK);
        click("cmdconferma_0");
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        const QString text = office.dialogs.last().text;
        if (ticked) {
            EXPECT_EQ(office.dialogs.last().icon, vbCritical);
            EXPECT_TRUE(text.startsWith("I files di export 770/2007 Semplificato, creati dalla "
                                        "procedura Paghe, non sono integri:\r\r" +
                                        full[0] + "\r\r"))
                << text.toStdString();
            EXPECT_EQ(count("SELECT count(*) FROM QUADROST"), 0);
            EXPECT_TRUE(child<QGroupBox>("FrmAggiornaSt")->isVisible());
        } else {
            EXPECT_EQ(office.dialogs.last().icon, vbInformation);
            EXPECT_TRUE(text.startsWith("Acquisizione QUADRO ST per 770/2007"))
                << text.toStdString();
            EXPECT_GT(count("SELECT count(*) FROM QUADROST WHERE CODAZI = '001'"), 0);
        }
        // Holds for both passes: the refused run writes nothing, and the accepted one leaves the
        // stored cover page alone.
        EXPECT_EQ(DATABASE.scalar("SELECT FR_3 FROM FRONTESPIZIO").toString(), "VECCHIA");
        EXPECT_EQ(count("SELECT count(*) FROM FRONTESPIZIO"), 1);
        window.reset();
    }
}

// A certification section with no payee of the chosen company says so and goes back to the choice
// of company, with nothing chosen.
TEST_F(PickinWindowTest, ACompanyWithoutPayeesOfTheSectionIsTold)
{
    struct Case
    {
        const char *name;
        const char *section;
        // Rewrites one file of the sample so that company 001 has no payee left in the section
        // under test. The records of 005 stay, so the file is not empty.
        std::function<void(const QString &)> without;
    };
    const Case cases[] = {
        {"employees", "Option1_0",
         [](const QString &f) {
             writeExportFile(f, payroll::ANAGPERC, {payee("005", PAYEE_B, "bianchi")});
         }},
        {"self-employed", "Option1_1",
         [](const QString &f) {
             writeExportFile(f, payroll::PARCELLE, {fee("005", CFD_001, CFS_005, FREE_Q, 300)});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The whole sample is written again for each case; otherwise the file cut down by the
        // first would still be in force for the second.
        writeSampleExport(office.archive());
        c.without(office.archive());
        load();
        clickRow("List1", 0);
        click(c.section);
        office.dialogs.clear();
        office.dialogs.answer(vbOK);
        click("cmdconfselez");
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        EXPECT_EQ(office.dialogs.last().text, "Nessuna percettore trovato per azienda selezionata");
        EXPECT_EQ(office.dialogs.last().icon, vbInformation);
        // The title is read from the window, so the box must carry whatever title the window has
        // at that moment.
        EXPECT_EQ(office.dialogs.last().title, window->windowTitle());
        EXPECT_TRUE(child<QGroupBox>("FrmACQUISIZIONE")->isVisible());
        EXPECT_FALSE(child<QGroupBox>("FrmAggiornaPerc")->isVisible());
        EXPECT_TRUE(child<QListWidget>("List1")->selectedItems().isEmpty());
        EXPECT_FALSE(child<QRadioButton>(c.section)->isChecked());
        window.reset();
    }
}

// The payee list of a large office takes a while to build: the clerk sees the hourglass while it
// fills, and his own cursor again once it is there.
TEST_F(PickinWindowTest, ThePayeeListFillsUnderTheHourglass)
{
    for (const char *section : {"Option1_0", "Option1_1"}) {
        SCOPED_TRACE(section);
        writeSampleExport(office.archive());
        load();
        clickRow("List1", 0);
        click(section);
        QList<Qt::CursorShape> seen;
        // The slot runs inside the insertion itself, so it sees the cursor the user would see at
        // that moment. Passing the window as context ends the connection when the window is
        // destroyed.
        QObject::connect(child<QListWidget>("List2")->model(), &QAbstractItemModel::rowsInserted,
                         window.get(), [&] {
                             // A null override means that the program has set no cursor of its
                             // own, which is recorded as the arrow.
                             const QCursor *shown = QApplication::overrideCursor();
                             seen << (shown ? shown->shape() : Qt::ArrowCursor);
                         });
        click("cmdconfselez");
        ASSERT_TRUE(child<QGroupBox>("FrmAggiornaPerc")->isVisible());
        // A single entry also means that the rows arrive in one insertion. Adding the three
        // employees one at a time would record three cursors and fail here.
        EXPECT_EQ(seen, QList<Qt::CursorShape>{Qt::WaitCursor});
        // Every override set during the filling must have been taken back, or the hourglass would
        // stay on the screen.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        window.reset();
    }
}

TEST_F(PickinWindowTest, SelectAllAndNoneWorkAsPushButtons)
{
    writeSampleExport(office.archive());
    load();
    clickRow("List1", 0);
    click("Option1_0");
    click("cmdconfselez");
    QListWidget *payees = child<QListWidget>("List2");
    // Payees A, D and H of company 001. A has two certifications but is listed once, and B belongs
    // to 005.
    ASSERT_EQ(payees->count(), 3);
    click("Option2_0");
    EXPECT_EQ(payees->selectedItems().size(), 3);
    click("Option2_1");
    EXPECT_TRUE(payees->selectedItems().isEmpty());
    // Neither button stays checked, so each can be clicked again after the user has changed the
    // selection by hand.
    EXPECT_FALSE(child<QRadioButton>("Option2_0")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("Option2_1")->isChecked());
}

// Leaving ends the program, so each answer is tried in a child process and the files are then
// examined from here. The refusal comes first because the other answer deletes the files that it
// must leave in place.
TEST_F(PickinWindowTest, LeavingDeletesTheExportFilesOnlyAfterYes)
{
    writeSampleExport(office.archive());
    const ChildResult no = runInChild(
        [this] {
            load();
            click("cmduscita_1");
        },
        {vbNo});
    // After No the click comes back and the child's function runs to its end. After Yes the
    // program ends inside the click.
    EXPECT_TRUE(no.returned);
    EXPECT_EQ(exportFiles().size(), 11);

    const ChildResult yes = runInChild(
        [this] {
            load();
            click("cmduscita_1");
        },
        {vbYes});
    EXPECT_TRUE(yes.ended);
    ASSERT_EQ(yes.boxes.size(), 1);
    EXPECT_TRUE(yes.boxes[0].text.startsWith("Attenzione !!! Uscendo dal programma"));
    EXPECT_TRUE(exportFiles().isEmpty());
}

// No export is written, so loading the window is enough to raise the message and end the program.
TEST_F(PickinWindowTest, WithoutTheExportItTellsTheUserAndReturnsToTheHub)
{
    const ChildResult r = runInChild([this] { load(); }, {vbOK});
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_TRUE(r.boxes[0].text.startsWith("I files di export 770/2007 Semplificato"));
}

TEST_F(PickinWindowTest, AnUnreadableExportIsToldAndTheProgramEndsWithoutAborting)
{
    writeSampleExport(office.archive());
    const QString fronte = office.archive() + "/FRONTE.T07";
    const ChildResult r = runInChild(
        [&] {
            makeUnreadable(fronte);
            // Opening the file proves that the restriction works before the window is tested. If
            // it could still be read, the assertion would leave the function without loading
            // anything, and the checks after the child would fail as well.
            QFile probe(fronte);
            ASSERT_FALSE(probe.open(QIODevice::ReadOnly)) << "the file is still readable";
            load();
        },
        {vbOK});
    EXPECT_TRUE(r.ended) << "the program went back to the hub rather than crashing";
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.boxes.size(), 1);
    // A file that cannot be read has its own message and a critical icon, and the text must name
    // the file.
    EXPECT_EQ(r.boxes[0].icon, vbCritical);
    EXPECT_TRUE(r.boxes[0].text.startsWith("Impossibile leggere il file"))
        << r.boxes[0].text.toStdString();
    EXPECT_TRUE(r.boxes[0].text.contains("FRONTE.T07"));
    // Checking that a file exists needs no permission to read it, so this works although its
    // permissions are gone.
    EXPECT_TRUE(QFileInfo::exists(fronte)) << "the export stays where it was";
}

// Every page shows whole: the choice of company and section, the payee page of each
// certification section, and the section ST page.
TEST_F(PickinWindowTest, EveryPageIsLaidOutWhole)
{
    writeSampleExport(office.archive());
    struct Case
    {
        const char *option;
        const char *page;
        int company;
    };
    // Both certification sections use row 1, the agent 005, and section ST uses row 0, the company
    // 001.
    const Case cases[] = {
        {"Option1_0", "FrmAggiornaPerc", 1},
        {"Option1_1", "FrmAggiornaPerc", 1},
        {"Option1_2", "FrmAggiornaSt", 0},
    };
    load();
    // The faults are joined into one text and compared with an empty one, so a failure prints all
    // of them.
    EXPECT_EQ(layoutFaults(window.get()).join(QLatin1Char('\n')).toStdString(), "");
    screenshot(window.get(), "pickin_choice");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        // Each case needs a new window, because the one before was left on its section page, where
        // the company list is no longer shown.
        load();
        clickRow("List1", c.company);
        click(c.option);
        click("cmdconfselez");
        ASSERT_TRUE(child<QGroupBox>(c.page)->isVisible());
        EXPECT_EQ(layoutFaults(window.get()).join(QLatin1Char('\n')).toStdString(), "");
        screenshot(window.get(), QStringLiteral("pickin_") + QLatin1String(c.option));
    }
}
