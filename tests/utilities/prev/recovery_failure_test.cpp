/*
 * Drives two recovery windows into three kinds of failure: last year's database missing or
 * unreadable, a row refused by a trigger in this year's table, and a printer error. Each test
 * walks the programs table and builds a new TempArchive for each case, so that no case sees
 * another's files. The archives are filled first, then openProgram opens the window, and the
 * outcome is judged from the boxes shown and the databases left behind. Runs expected to end go
 * through runInChild with their answers given up front; the refused row leaves its window open and
 * is tested without it.
 */
#include "prev_fixture.h"

#include <functional>

using namespace txtest;
using namespace platform;

namespace {

// Each program with its table and three rows of last year, in key order: the first is missing
// this year, the second is there already, the third is missing and this year's table may refuse
// it (its key begins with "ZZ").
struct Program
{
    const char *name;
    // Gives its caller a new window to own; openProgram puts it straight into window.
    std::function<utilities::RecoveryWindow *()> make;
    QString table;
    QString key;
    // The tests pick rows by position: rows[1] is put into this year's table beforehand, and
    // mid(0, 2) drops the refusable third row where the copy has to go through.
    QList<Row> rows;
};

// The CFP keys are 16 characters long, so the 11 digits of the first are followed by 5 blanks. The
// apostrophes, one of them inside a key, would end an SQL literal early if the value were pasted
// into a statement instead of bound.
const Program programs[] = {
    {"txsendprev",
     [] { return new utilities::RECMAGN; },
     QStringLiteral("ANAFORNMAGNETICO"),
     QStringLiteral("CODFORNITORE"),
     {Row{{QStringLiteral("CODFORNITORE"), QStringLiteral("101")},
          {QStringLiteral("FORN_1"), QStringLiteral("2")},
          {QStringLiteral("FORN_12"), QStringLiteral("ALFA SRL")}},
      Row{{QStringLiteral("CODFORNITORE"), QStringLiteral("202")},
          {QStringLiteral("FORN_1"), QStringLiteral("1")},
          {QStringLiteral("FORN_2"), QStringLiteral("ROSSI")},
          {QStringLiteral("FORN_3"), QStringLiteral("MARIO")}},
      Row{{QStringLiteral("CODFORNITORE"), QStringLiteral("ZZ3")},
          {QStringLiteral("FORN_1"), QStringLiteral("2")},
          {QStringLiteral("FORN_12"), QStringLiteral("O'HARA LTD")}}}},
    {"txfeesprev",
     [] { return new utilities::RECPARC; },
     QStringLiteral("PERCPARCELLE"),
     QStringLiteral("CFP"),
     {Row{{QStringLiteral("CFP"), QStringLiteral("01234567897     ")},
          {QStringLiteral("APARC_1"), QStringLiteral("ALFA SRL")}},
      Row{{QStringLiteral("CFP"), QStringLiteral("RSSMRA70E21F205F")},
          {QStringLiteral("APARC_1"), QStringLiteral("ROSSI")},
          {QStringLiteral("APARC_2"), QStringLiteral("MARIO")}},
      Row{{QStringLiteral("CFP"), QStringLiteral("ZZZ'RA70E21F205F")},
          {QStringLiteral("APARC_1"), QStringLiteral("O'HARA")}}}},
};

class RecoveryFailure : public RecoveryTest
{
protected:
    // Has to return void because ASSERT_TRUE returns from the function it stands in; a failure
    // here leaves openProgram, not the test that called it.
    void openProgram(const Program &p)
    {
        window.reset(p.make());
        window->load();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

// Last year's database missing, or there but not a database of the suite: the user is told, the
// hub comes back, and neither file is touched.
TEST_F(RecoveryFailure, AMissingOrDamagedPreviousYearEndsWithItsMessageAndWritesNothing)
{
    struct Case
    {
        const char *name;
        // Prepares last year's file at the given path; doing nothing is how the missing case is
        // made.
        std::function<void(const QString &)> make;
        QString firstLine;
    };
    const Case cases[] = {
        {"missing", [](const QString &) {},
         QStringLiteral("ATTENZIONE Il database del 770/2006 Semplificato non esiste")},
        {"not a database",
         [](const QString &path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // A SQLite database starts with a fixed header text, which 4096 letters x cannot
             // match.
             f.write(QByteArray(4096, 'x'));
         },
         QStringLiteral("ATTENZIONE Il database del 770/2006 Semplificato non e' leggibile")},
        {"empty file",
         [](const QString &path) {
             // Opening for writing is enough to create a file of 0 bytes. SQLite itself accepts
             // such a file as a new, empty database, so the message expected here cannot rest on a
             // failed open alone.
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         QStringLiteral("ATTENZIONE Il database del 770/2006 Semplificato non e' leggibile")},
    };
    for (const Program &p : programs)
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(p.name) + " " + c.name);
            // The old archive goes before the new one is built; the assignment alone would build
            // the second while the first still existed.
            office.reset();
            office = std::make_unique<TempArchive>();
            makeYear(p.table, {});
            c.make(previousPath());
            // Both hashes are taken after the case's file is prepared and before the window opens,
            // so that they can show a change made by the run.
            const QByteArray year = fileHash(office->yearDatabase());
            const QByteArray previous = fileHash(previousPath());

            const ChildResult result = runInChild([&] { openProgram(p); }, {vbOK});

            EXPECT_TRUE(result.ended);
            ASSERT_EQ(result.boxes.size(), 1);
            // The box is compared by its first and last lines; what stands between them is not
            // checked.
            const QStringList text = result.boxes[0].text.split(CR);
            EXPECT_EQ(text.first(), c.firstLine);
            EXPECT_EQ(text.last(), QStringLiteral("Impossibile continuare con l'importazione"));
            EXPECT_EQ(result.boxes[0].icon, vbCritical);
            EXPECT_EQ(fileHash(office->yearDatabase()), year);
            EXPECT_EQ(fileHash(previousPath()), previous);
            EXPECT_FALSE(QFile::exists(db::Database::lockFilePath(previousPath())));
        }
}

// A row this year's table refuses half-way through the run: none of the run's rows stay, the user
// is told, and the window waits again as it was before the run.
TEST_F(RecoveryFailure, ARowRefusedHalfWayLeavesThisYearAsItWas)
{
    for (const Program &p : programs) {
        SCOPED_TRACE(p.name);
        office.reset();
        office = std::make_unique<TempArchive>();
        makePrevious(p.table, p.rows);
        // RAISE(ABORT) undoes the failing INSERT but keeps earlier ones of the same transaction,
        // so the program has to undo those itself. With txsendprev, 101 is new, 202 is there
        // already and ZZ3 is refused: a 101 left behind would fail the final comparison. The % in
        // 'ZZ%' survives arg(), since no digit follows it.
        makeYear(p.table, {p.rows[1]},
                 QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 WHEN NEW.%2 LIKE 'ZZ%' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                     .arg(p.table, p.key));
        const auto before = readRows(office->yearDatabase(), p.table, p.key);
        openProgram(p);
        tick();
        // The answer is set before the click, because the box comes up while the click is being
        // handled.
        office->dialogs.answer(vbOK);
        click(QStringLiteral("CmdImporta"));

        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_TRUE(office->dialogs.last().text.startsWith(
            QStringLiteral("Importazione non effettuata: nessuna anagrafica importata")));
        EXPECT_EQ(office->dialogs.last().icon, vbCritical);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(list()->isVisible());
        EXPECT_FALSE(find<QGroupBox>(QStringLiteral("FrmAvanzamento"))->isVisible());
        EXPECT_EQ(label(QStringLiteral("Label9")), QStringLiteral(" 0"));
        EXPECT_EQ(label(QStringLiteral("Label10")), QStringLiteral(" 0"));
        // The window goes and CHIUDIDATABASE runs before the table is read, so the rows compared
        // are those that outlast the run.
        window.reset();
        CHIUDIDATABASE();
        EXPECT_EQ(readRows(office->yearDatabase(), p.table, p.key), before);
        office->dialogs.clear();
    }
}

// The printer failing on the list of rows not copied: the error is shown, the rows added stay,
// and the window closes.
TEST_F(RecoveryFailure, APrinterFailureIsReportedAndTheRowsAddedStay)
{
    for (const Program &p : programs)
        for (int error : {ERR_PRINTER, ERR_NO_PRINTER}) {
            SCOPED_TRACE(std::string(p.name) + " " + std::to_string(error));
            office.reset();
            office = std::make_unique<TempArchive>();
            // Without the third row the copy can finish: the first row is added, and the second,
            // already there, gives the list something to print.
            makePrevious(p.table, p.rows.mid(0, 2));
            makeYear(p.table, {p.rows[1]});

            const ChildResult result = runInChild(
                [&] {
                    // Declared in the same scope as the click and before it, so the printer is
                    // still alive when the window prints to it.
                    FilePrinter printer(printPath());
                    printer.failAfter(3, error);
                    setPrinter(&printer);
                    openProgram(p);
                    tick();
                    click(QStringLiteral("CmdImporta"));
                },
                {vbOK, vbOK});

            EXPECT_TRUE(result.ended);
            ASSERT_EQ(result.boxes.size(), 2);
            EXPECT_EQ(result.boxes[0].text, ANNOUNCES_PRINT);
            EXPECT_EQ(result.boxes[1].text,
                      QString::number(error) + QLatin1Char(' ') + describePrinterError(error));
            EXPECT_EQ(result.boxes[1].icon, vbInformation);
            EXPECT_TRUE(printedLines(printPath()).isEmpty());
            // One row from makeYear and one added by the run make 2; undoing the copy on a printer
            // error would leave 1.
            EXPECT_EQ(readRows(office->yearDatabase(), p.table, p.key).size(), 2u);
        }
}

} // namespace
