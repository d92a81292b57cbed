// The printed control list: its heading, a line a payee with the number of certifications, the
// notes under heirs, the page breaks and the total, and a printer that fails.
#include "empl_fixture.h"
#include "platform/printer.h"

#include <QDir>

using namespace empltest;
using namespace platform;

namespace {

// The printed list is 99 characters wide. COLUMNS comes to the same width, so a change of one must
// be matched in the other.
const QString RULE(99, '-');
// The text before the page number is 84 characters, so padding it to 85 leaves one blank before
// "Pagina ". The tests append the page number themselves, as in TITLE + "2".
const QString TITLE = QString("Lista di controllo n.certificazioni presenti - quadro lav.dip. "
                              "770/2007 Semplificato")
                          .leftJustified(85) +
                      "Pagina ";
// 31 characters, 52 blanks and the 16 of the last heading make 99, the width of RULE. "Nominativo"
// starts after 21 characters, where payeeLine puts the name (3 + 1 + 16 + 1) and where the notes
// under heirs are indented to.
const QString COLUMNS = "Azi Codice fiscale   Nominativo" + QString(52, ' ') + "N.certificazioni";

// Builds a payee's line as it should be printed. The columns hold only if `code` has 3 characters
// and `cfp` 16, since just the name is padded. `count` comes already laid out: a number
// right-aligned in 4 places ("   2") or the word "Nessuna" for none.
QString payeeLine(const QString &code, const QString &cfp, const QString &name,
                  const QString &count)
{
    return code + " " + cfp + " " + name.leftJustified(61) + QString(8, ' ') + count;
}

// Puts a recording printer in place of the real one while a test runs, so that the list printed by
// the window can be compared line by line and made to fail at a chosen point.
class ControlListTest : public EmplTest
{
protected:
    void SetUp() override
    {
        EmplTest::SetUp();
        setPrinter(&recorder);
    }
    void TearDown() override
    {
        // The recorder is a member of this object and dies with it, so the platform must let go of
        // its address here, before the fixture is taken down.
        setPrinter(nullptr);
        EmplTest::TearDown();
    }

    // Prints the list of the company whose line in List1 starts with `company` and returns the
    // lines of the job. The archive must be seeded before the call, because open() closes the
    // database and loads the window on what is stored. It expects a print that succeeds; the tests
    // of a failing printer do the steps themselves.
    QStringList print(const QString &company)
    {
        open();
        chooseCompany(company);
        // The answer is queued before the click because the closing message comes up while the
        // click is still being handled.
        office->dialogs.answer(vbOK);
        click("cmdstlst");
        EXPECT_EQ(office->dialogs.last().text,
                  "Stampa - Lista di controllo quadro Lavoro dipendente .... Terminata");
        EXPECT_EQ(recorder.fontName(), "Courier New");
        EXPECT_EQ(recorder.fontSize(), 9);
        EXPECT_EQ(recorder.endedJobs().size(), 1);
        // The expectation above does not stop the function, so a run without a job returns an
        // empty list here instead of reading the first of none. Callers that index the lines check
        // the size first.
        return recorder.endedJobs().isEmpty() ? QStringList()
                                              : recorder.endedJobs().first().lines();
    }

    RecordingPrinter recorder;
};

} // namespace

// The heirs ROSSO and ROSSA come after ROSSI, the deceased, although by fiscal code ROSSO
// (RSSB...) would stand before him (RSSM...). The total adds up the payee lines: 2 for ROSSI and 1
// for ROSSA make 3, and "Nessuna" counts as nothing.
TEST_F(ControlListTest, DeclarantsListCountsEachPayeeAndNotesTheHeirs)
{
    seedOffice();
    certification("001", CFD_001, ROSSI);
    certification("001", CFD_001, ROSSI);
    certification("001", CFD_001, ROSSA);
    const QStringList expected = {
        RULE,
        TITLE + "1",
        RULE,
        "Azienda        001 " + QString("ALFA SPA").leftJustified(59) + " C.F.01234567897",
        RULE,
        COLUMNS,
        RULE,
        payeeLine("001", NERI, "NERI GIUSEPPE", "Nessuna"),
        payeeLine("001", ROSSI, "ROSSI MARIO", "   2"),
        payeeLine("001", ROSSO, "ROSSO BRUNO", "Nessuna"),
        QString(21, ' ') + "EREDE DI ROSSI M.",
        payeeLine("001", ROSSA, "ROSSA ANNA", "   1"),
        QString(21, ' ') + "EREDE DI ROSSI M.",
        RULE,
        "Totale certificazioni presenti 3",
        RULE,
    };
    EXPECT_EQ(print("001 "), expected);
    EXPECT_EQ(window->SWLISTACERT, 1);
    EXPECT_EQ(list("List2")->currentRow(), 0);
    EXPECT_TRUE(list("List2")->isVisible());
    EXPECT_EQ(list("List3")->count(), 0);
}

// The heading of an agent's list is two lines longer than a declarant's, so the first payee stands
// at index 9 instead of 7. The declarant is named here with its FR_2 as well ("ALFA SPA X"), while
// its own list prints "ALFA SPA" alone.
TEST_F(ControlListTest, AgentsListNamesThePresentingDeclarant)
{
    seedOffice();
    certification("005", CFS_005, BIANCHI);
    const QStringList printed = print("005 ");
    ASSERT_GE(printed.size(), 9);
    EXPECT_EQ(printed[3],
              "Azienda        005 " + QString("BETA SRL").leftJustified(59) + " C.F.12345678903");
    EXPECT_EQ(printed[4], RULE);
    EXPECT_EQ(printed[5],
              "Az.Dichiarante 001 " + QString("ALFA SPA X").leftJustified(59) + " C.F.01234567897");
    EXPECT_EQ(printed[7], COLUMNS);
    EXPECT_EQ(printed[9], payeeLine("005", BIANCHI, "BIANCHI GIANNI", "   1"));
}

TEST_F(ControlListTest, EmptyPayeeListPrintsHeadingAndZero)
{
    seedOffice();
    // With the heirs gone, company 001 keeps ROSSI and NERI, neither with a certification, so the
    // option chosen below leaves no payee to print.
    DATABASE.execute("DELETE FROM PERCETTORI WHERE PERC_11 = 'E'");
    open();
    chooseCompany("001 ");
    choose("Option1_1"); // only payees with certifications: none
    office->dialogs.answer(vbOK);
    click("cmdstlst");
    // value(0) gives an empty job when nothing was printed, so the size check below fails cleanly
    // instead of the test reading past the end.
    const QStringList printed = recorder.endedJobs().value(0).lines();
    // Seven lines of heading, then the rule, the total and the closing rule.
    ASSERT_EQ(printed.size(), 10);
    EXPECT_EQ(printed.mid(7), QStringList({RULE, "Totale certificazioni presenti 0", RULE}));
    // There is no payee line to select, so the current row is -1 rather than the 0 left by a list
    // with payees.
    EXPECT_EQ(list("List2")->currentRow(), -1);
}

TEST_F(ControlListTest, HeirNotesThatFillThePageStillBreakBeforeTheNextPayee)
{
    seedOffice();
    // 56 payees, NERI and ROSSI fill page 1 to line 65 under the 7-line heading; ROSSI's first
    // heir and its note carry the counter to 67, past the page's 66.
    for (int i = 0; i < 56; ++i)
        payee("001", QString("AAA%1").arg(i, 13, 10, QChar('0')), "AAA", "X", "D");
    const QStringList printed = print("001 ");
    const QList<RecordingPrinter::Page> pages = recorder.endedJobs().value(0).pages;
    ASSERT_EQ(pages.size(), 2);
    const QStringList first = pages[0].lines();
    const QStringList second = pages[1].lines();
    EXPECT_EQ(first.last(), RULE) << "the page closes with a rule";
    EXPECT_EQ(second[1], TITLE + "2");
    EXPECT_TRUE(first.contains(QString(21, ' ') + "EREDE DI ROSSI M."));
    // The repeated heading takes indexes 0 to 6 of the second page, so index 7 is its first payee
    // line.
    EXPECT_EQ(second[7], payeeLine("001", ROSSA, "ROSSA ANNA", "Nessuna"))
        << "the payee line after the notes starts page 2";
    // The last line is the closing rule, and the total stands just before it.
    EXPECT_EQ(printed.last(2).first(), "Totale certificazioni presenti 0");
}

TEST_F(ControlListTest, PrinterFailureShowsAnErrorPrintsNothingAndKeepsTheWindow)
{
    seedOffice();
    open();
    chooseCompany("001 ");
    recorder.failAfter(8);
    office->dialogs.answer(vbOK);
    click("cmdstlst");
    // One box only: the error must not be followed by the message that the print has ended.
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().icon, vbCritical);
    EXPECT_TRUE(office->dialogs.last().text.startsWith("Errore 484"));
    EXPECT_TRUE(recorder.endedJobs().isEmpty());
    EXPECT_TRUE(list("List2")->isVisible());
    EXPECT_FALSE(find<QLabel>("Label3_1")->isVisible());
    EXPECT_EQ(window->SWLISTACERT, 1);
    // A null override cursor means that no wait cursor is left in force after the failure.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    recorder.clearFailure();
    choosePayee("001 " + ROSSI);
    // ROSSI has no certification here, so the one line is the entry for a new certification.
    EXPECT_EQ(list("List3")->count(), 1) << "a payee click lists its certifications again";
}

// A list that fails before its first line or half-way leaves the window as a finished list does:
// the first payee chosen, nothing listed, the deletion button off. A certification listed for one
// payee is never deleted under the key of another, and no counter moves.
TEST_F(ControlListTest, AFailedListLeavesTheWindowAsAFinishedOne)
{
    const struct
    {
        const char *when;
        int after; // printer operations that succeed
    } cases[] = {{"at once", 0}, {"half-way through the payees", 14}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        // SetUp runs once for both cases. A new office keeps the rows of the first out of the
        // counts of the second, and its record of dialogs starts empty, which the check for
        // exactly one box relies on.
        newOffice();
        seedOffice();
        certification("001", CFD_001, ROSSI);
        open();
        chooseCompany("001 ");
        choosePayee("001 " + ROSSI);
        clickLine(list("List3"), 1);
        ASSERT_TRUE(find<QPushButton>("Cmdcancella")->isEnabled());

        recorder.failAfter(c.after);
        office->dialogs.answer(vbOK);
        click("cmdstlst");
        recorder.clearFailure();
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_TRUE(office->dialogs.last().text.startsWith("Errore 484"));
        EXPECT_EQ(list("List2")->currentRow(), 0);
        // The selection has moved from ROSSI to NERI, the first line, and the key held by the
        // window must have moved with it.
        EXPECT_EQ(window->CFPSEL, NERI);
        EXPECT_EQ(list("List3")->count(), 0);
        EXPECT_FALSE(find<QPushButton>("Cmdcancella")->isEnabled());
        EXPECT_EQ(window->SWLISTACERT, 1);

        clickLine(list("List2"), 0);
        EXPECT_EQ(list("List3")->count(), 1) << "NERI has no certification";
        EXPECT_EQ(DATABASE.scalar("SELECT count(*) FROM QUADROLDIP1").toInt(), 1);
        EXPECT_EQ(DATABASE.scalar("SELECT FR_43 FROM FRONTESPIZIO WHERE CODAZI = '001'").toString(),
                  "00000000");
    }
}

// Uses no fixture, since it needs the printer left by setPrinter(nullptr) and an archive with a
// single company and payee. It goes the whole way from choosing the company to the printed file.
TEST(ControlListOnPdf, NewUserPicksACodeAndPrintsTheListToOnePdf)
{
    txtest::TempArchive office;
    office.openYearDatabase();
    DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('001', ?, 'ALFA SPA')",
                     {CFD_001});
    DATABASE.execute("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_1, PERC_2) VALUES "
                     "('001', ?, 'NERI', 'GIUSEPPE')",
                     {NERI});
    CHIUDIDATABASE();
    // The test programs' own printer when none is put in place: never a queue of the machine.
    setPrinter(nullptr);
    ASSERT_TRUE(printer().isPdfPrinter());

    empl::QUALADIP window;
    window.load();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *list1 = window.findChild<QListWidget *>("List1");
    txtest::doubleClickLine(list1, 0);
    auto *list2 = window.findChild<QListWidget *>("List2");
    txtest::clickLine(list2, 0);
    txtest::doubleClickLine(window.findChild<QListWidget *>("List3"), 0);
    // The field's list button can be clicked only once its page is on view, so the window is moved
    // forward until the field shows.
    while (!window.text(3, 11)->isVisible())
        QTest::mouseClick(window.findChild<QPushButton *>("cmdavanti"), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QPushButton *>("CMDAPRILIST_211"), Qt::LeftButton);
    auto *choices = window.findChild<QListWidget *>("ListTabmin");
    txtest::doubleClickLine(choices, 2);
    EXPECT_EQ(window.text(3, 11)->text(), "3");

    office.dialogs.answer(vbNo); // leave the new certification unstored
    QTest::mouseClick(window.findChild<QPushButton *>("cmdselprec_0"), Qt::LeftButton);
    office.dialogs.answer(vbOK);
    QTest::mouseClick(window.findChild<QPushButton *>("cmdstlst"), Qt::LeftButton);
    EXPECT_EQ(office.dialogs.last().text,
              "Stampa - Lista di controllo quadro Lavoro dipendente .... Terminata");
    const QStringList pdfs = QDir(pdfFolder()).entryList({"*.pdf", "*.PDF"}, QDir::Files);
    // The whole folder is counted, so the list must have left one file and no other PDF beside it.
    EXPECT_EQ(pdfs.size(), 1) << pdfFolder().toStdString();
}

// After the list the first payee line is selected with nothing listed: one click on it lists its
// certifications, as a click on any other line does.
TEST_F(ControlListTest, ClickOnTheSelectedPayeeListsItsCertifications)
{
    seedOffice();
    certification("001", CFD_001, NERI);
    print("001 ");
    QListWidget *payees = list("List2");
    ASSERT_EQ(payees->currentRow(), 0);
    ASSERT_TRUE(payees->item(0)->text().startsWith("001 " + NERI));
    ASSERT_EQ(list("List3")->count(), 0);

    // The line is already the current one, so Qt signals no change of row. The certifications can
    // be listed only in answer to the click itself.
    clickLine(payees, 0);
    ASSERT_EQ(list("List3")->count(), 2);
    openCertification(1);
    EXPECT_TRUE(shown("Frmbottoni"));
    EXPECT_EQ(label("LabCertifDip"), "00000001");
}
