// The diskette drive in the window of txsend: the drive list offers A: only when it has a folder,
// refuses it for sending, for a diskette that holds anything and for a missing diskette; an
// export onto an empty diskette writes there and returns to the archive folder; the diskette
// count stages, totals and empties again without touching the choices.

#include "database_access.h"
#include "drive_user.h"
#include "floppy_writer.h"
#include "loaded_copies.h"
#include "platform/printer.h"
#include "supmagne_window.h"
#include "telematic_records.h"
#include "telematic_state.h"
#include "tests/support/shown_path.h"
#include "tests/support/temp_archive.h"
#include "ui/check_box.h"
#include "ui/entry_box.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using txtest::cf16;
using txtest::field;
using namespace platform;

namespace {

// The tests compare whole strings, so apostrophes, spelling and every \r here must match what the
// window shows, character for character.
const QString REFUSED_FOR_SENDING =
    QStringLiteral("Il drive 'A:' Non puo' essere utilizzato per l'invio telematico");
const QString NOT_EMPTY = QStringLiteral(
    "Il drive 'A: Contiene dei file, per poterlo utilizzare e' necessario formattarlo");
const QString NO_DISKETTE = QStringLiteral(
    "Nessun dischetto nel drive A: Inserire un floppy pulito e riselezionare il drive");
const QString ADVICE =
    QStringLiteral("E' consigliabile, quando si scaricano una o piu' dicharazioni su floppy, "
                   "selezionare prima il \r'Calcolo n.floppy per esportazione dati 770/2007'\r"
                   "Non tenere conto di questo messaggio se gia' eseguito");

// Only the number changes; the wording stays the same for 0, 1 or 2 diskettes, so a count of
// nothing is expected as "occorrono N.0 floppy" and not as a message of its own.
QString countMessage(int diskettes)
{
    return QStringLiteral("Per esportare le dichiarazioni selezionate occorrono N.") +
           QString::number(diskettes) +
           QStringLiteral(" floppy da 1.44 MB\r\rPrima di effettuare la 'creazione per "
                          "l'esportazione dei dati' assicurarsi di avere\ril numero dei floppy "
                          "richiesto e gia formattati");
}

// Fixture that drives a real SUPMAGNE window with simulated keys and clicks over a throwaway
// archive. Set-up is in prepare() rather than SetUp() because the tests need different numbers of
// declarations, and the table tests build a fresh archive for each case.
class DisketteWindow : public ::testing::Test
{
public:
    // `declarations` declarations with a cover page each; drive A: mapped to a folder inside the
    // archive, so that the folder list reaches it too.
    void prepare(int declarations = 2)
    {
        // The archive comes first: the diskette folder, the settings and the database opened below
        // all live in it.
        office = std::make_unique<txtest::TempArchive>();
        user = std::make_unique<txtest::DriveUser>();
        setPrinter(&printer);
        floppy = office->archive() + QStringLiteral("/floppy");
        QDir().mkpath(floppy);
        // The mapping must be stored before the window is built, since the drive list gets its A:
        // entry from this setting.
        office->setSetting(QString::fromLatin1(DISKETTE_A_SETTING), floppy);
        office->setSetting(QString::fromLatin1(PRODUCER_SETTING), QStringLiteral("11122233344"));
        office->openYearDatabase();
        db::Transaction t(DATABASE);
        // Number i gives the declaration its code and its tax code: i = 7 makes "007" and the
        // eleven digits "00000000007", which cf16 widens to the 16-character field. The tests rely
        // on this to recognise a declaration in a written file.
        for (int i = 1; i <= declarations; ++i)
            txtest::addRow(QStringLiteral("FRONTESPIZIO"),
                           {{"CODAZI", QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'))},
                            {"CFD", cf16(QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0')))},
                            {"FR_3", QStringLiteral("Ditta %1").arg(i)},
                            {"FR_14", ""}});
        // The rows are committed and the database is closed before the window is created, so the
        // window loads them as stored data.
        t.commit();
        CHIUDIDATABASE();
        window = std::make_unique<SUPMAGNE>();
        window->load();
        QApplication::setActiveWindow(window.get());
        // Simulated keys and focus changes need an active window. The ASSERT also obliges
        // prepare() to return void.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        // The window goes first, while the printer, the scripted user and the archive it works
        // with still exist. The table tests also call this by hand and the framework then runs it
        // once more, so each step must stay harmless when repeated: resetting an empty pointer
        // does nothing.
        window.reset();
        // The platform layer holds a plain pointer to a member of this fixture; it has to be
        // cleared before the fixture is destroyed.
        setPrinter(nullptr);
        user.reset();
        office.reset();
    }

    template <class T = QWidget> T *find(const QString &name) const
    {
        // The search goes through all descendants by object name and type. EXPECT is used because
        // ASSERT cannot stand in a function that returns a value; a missing widget is reported by
        // name and null goes back to the caller.
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void click(const QString &name)
    {
        QWidget *w = find<QWidget>(name);
        ASSERT_NE(w, nullptr);
        // The press lands 4 pixels from the left edge at half height, not in the centre that QTest
        // takes by default: in a widget 20 pixels high that is the point (4, 10).
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
    }
    // Chooses drive A: in the drive list with the keyboard.
    void chooseDriveA()
    {
        QComboBox *drives = find<QComboBox>(QStringLiteral("Drive1"));
        // Entry 0 is the archive's own drive and entry 1 is A:. With exactly these two, one step
        // down from entry 0 must land on the diskette.
        ASSERT_EQ(drives->count(), 2);
        ASSERT_TRUE(drives->itemText(1).startsWith(QStringLiteral("A:")));
        drives->setFocus();
        // A key press makes the combo box report a choice by the user, which setting the index
        // from code would not do. The message box opens while the key is being handled, so the
        // test must queue its answer before calling this.
        QTest::keyClick(drives, Qt::Key_Down);
    }
    QString target() const { return txtest::shownPath(find<QLabel>(QStringLiteral("Label6"))); }
    int driveShown() const { return find<QComboBox>(QStringLiteral("Drive1"))->currentIndex(); }
    // Counts the rows waiting in the staging table; the tests expect 0 both after a count and
    // after a finished export.
    int staged() const
    {
        return DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM SUPPMAGNETICO")).toInt();
    }
    // The window shows folders with a closing slash, so the expected text carries one too.
    QString archiveShown() const { return office->archive() + QStringLiteral("/"); }

    // Members are destroyed in reverse order, so even without TearDown the window would go before
    // the printer, the user and the archive declared above it.
    std::unique_ptr<txtest::TempArchive> office;
    std::unique_ptr<txtest::DriveUser> user;
    RecordingPrinter printer;
    std::unique_ptr<SUPMAGNE> window;
    QString floppy;
};

TEST_F(DisketteWindow, AnUnmappedDriveIsNotOffered)
{
    // prepare() is not used here because it would map drive A:. With no mapping stored, the list
    // must hold the root entry alone.
    office = std::make_unique<txtest::TempArchive>();
    office->openYearDatabase();
    CHIUDIDATABASE();
    window = std::make_unique<SUPMAGNE>();
    window->load();
    QComboBox *drives = find<QComboBox>(QStringLiteral("Drive1"));
    ASSERT_EQ(drives->count(), 1);
    EXPECT_EQ(drives->itemText(0), QStringLiteral("/"));
}

TEST_F(DisketteWindow, RefusedDrivesReturnToTheArchiveFolder)
{
    const struct
    {
        // Each case names the mode, what is done to the diskette folder and the one message
        // expected. The first leaves an empty, usable folder in place, so only the sending mode
        // can be the ground for its refusal.
        const char *name;
        bool exporting;
        std::function<void(const QString &)> diskette;
        QString message;
    } cases[] = {
        {"sending", false, [](const QString &) {}, REFUSED_FOR_SENDING},
        {"a file on it", true,
         [](const QString &f) {
             // Opening for writing is enough to create the file. It stays at zero bytes, so the
             // drive is refused for the presence of an entry and not for the space it takes.
             QFile file(f + QStringLiteral("/vecchio.txt"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         NOT_EMPTY},
        {"only a folder on it", true,
         [](const QString &f) { QDir().mkpath(f + QStringLiteral("/cartella")); }, NOT_EMPTY},
        {"only a hidden file on it", true,
         [](const QString &f) {
             // On this platform a leading dot hides the file; a directory listing that does not
             // ask for hidden entries would take this diskette for an empty one.
             QFile file(f + QStringLiteral("/.nascosto"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         NOT_EMPTY},
        {"no diskette", true, [](const QString &f) { QDir(f).removeRecursively(); }, NO_DISKETTE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        // The folder is changed after the window has loaded and already offers A:, so the refusal
        // has to come from a look at the disk when the drive is chosen.
        c.diskette(floppy);
        if (c.exporting)
            click(QStringLiteral("Option3_1"));
        user->answer(vbOK);
        chooseDriveA();
        // Comparing the full list of texts also proves that one box appeared and no second message
        // followed the refusal.
        EXPECT_EQ(user->texts(), QStringList({c.message}));
        EXPECT_EQ(user->boxes.last().icon, vbInformation);
        EXPECT_EQ(target(), archiveShown());
        // The label and the variable the writers use as target are checked separately: a window
        // that showed the archive while still pointing at the diskette would write to the wrong
        // place.
        EXPECT_EQ(DIRDESTINAZIONE, office->archive() + QStringLiteral("/"));
        EXPECT_EQ(driveShown(), 0);
        // Each case needs its own archive and window, so everything is taken down here and built
        // again by prepare() at the top of the loop.
        TearDown();
    }
}

TEST_F(DisketteWindow, TheFolderListCannotSlipADisketteIntoSending)
{
    prepare();
    QListWidget *folders = find<QListWidget>(QStringLiteral("Dir1_list"));
    // The names are trimmed before comparing, so any indentation in the list does not matter. A
    // row still at -1 after the loop means the diskette folder was not listed, and the test stops
    // there.
    int row = -1;
    for (int i = 0; i < folders->count(); ++i)
        if (folders->item(i)->text().trimmed() == QLatin1String("floppy"))
            row = i;
    ASSERT_GE(row, 0);
    user->answer(vbOK);
    // visualItemRect gives viewport coordinates and the list receives its mouse events on the
    // viewport, so both clicks are sent there and not to the list widget itself.
    const QPoint at = folders->visualItemRect(folders->item(row)).center();
    // A single click followed by a double click repeats what a hand does when it opens a folder.
    // No drive is chosen in this test, so the refusal is reached through the folder alone.
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(user->texts(), QStringList({REFUSED_FOR_SENDING}));
    EXPECT_EQ(target(), archiveShown());
}

// Going back to creation for sending with the diskette chosen for an export takes the target off
// the diskette: the file for sending goes into the archive folder, and its closing message says so.
TEST_F(DisketteWindow, SendingAfterAnExportOntoADisketteWritesIntoTheArchiveFolder)
{
    prepare();
    click(QStringLiteral("Option3_1"));
    user->answer(vbOK);
    chooseDriveA();
    // Makes sure the diskette really is the target before the mode changes; otherwise the later
    // checks for the archive folder would pass without testing anything.
    ASSERT_EQ(target(), floppy + QStringLiteral("/"));

    // Returning to the sending mode opens the refusal box during the click, so its answer has to
    // be waiting.
    user->answer(vbOK);
    click(QStringLiteral("Option3_0"));
    // Only the last text is compared, because the advice shown on choosing the drive is already in
    // the list.
    EXPECT_EQ(user->texts().last(), REFUSED_FOR_SENDING);
    EXPECT_EQ(user->boxes.last().icon, vbInformation);
    EXPECT_EQ(target(), archiveShown());
    EXPECT_EQ(DIRDESTINAZIONE, office->archive() + QStringLiteral("/"));
    EXPECT_EQ(driveShown(), 0);

    click(QStringLiteral("cmdseltutti"));
    click(QStringLiteral("CMDAPRILIST_2"));
    QListWidget *lookUp = find<QListWidget>(QStringLiteral("ListTabmin"));
    const QPoint at = lookUp->visualItemRect(lookUp->item(0)).center();
    QTest::mouseClick(lookUp->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(lookUp->viewport(), Qt::LeftButton, {}, at);
    auto *type = find<EntryBox>(QStringLiteral("Text1_1"));
    type->setFocus();
    // The backspace empties the entry before "10" is typed. These two digits come back at the end
    // of "77S0710" in the first record, where an export has "77S0700".
    QTest::keyClick(type, Qt::Key_Backspace);
    type->typeText(QStringLiteral("10"));
    // The advice and the refusal are already recorded, so the run is judged by how many boxes it
    // adds: exactly one.
    const int before = int(user->boxes.size());
    user->answer(vbOK);
    click(QStringLiteral("cmdgenera_0"));
    ASSERT_EQ(user->boxes.size(), before + 1);
    EXPECT_TRUE(user->boxes.last().text.startsWith(
        QStringLiteral("Generazione file per invio telematico terminato\r\r")))
        << user->boxes.last().text.toStdString();
    // Hidden files are listed as well, so a temporary file left on the diskette would also fail
    // the test.
    EXPECT_EQ(QDir(floppy).entryList(QDir::Files | QDir::Hidden), QStringList());
    const QStringList records =
        txtest::readTelematicFile(office->archive() + QStringLiteral("/MOD77007.001"));
    // Two declarations with only a cover page give one record each: with the opening record A and
    // the closing record Z that makes 4.
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(field(records[0], 16, 7), QStringLiteral("77S0710"));
}

TEST_F(DisketteWindow, ExportOntoAnEmptyDisketteWritesThereAndComesBack)
{
    prepare();
    click(QStringLiteral("Option3_1"));
    user->answer(vbOK);
    chooseDriveA();
    EXPECT_EQ(user->texts(), QStringList({ADVICE}));
    EXPECT_EQ(target(), floppy + QStringLiteral("/"));

    click(QStringLiteral("cmdseltutti"));
    user->answer(vbOK);
    click(QStringLiteral("cmdgenera_0"));
    // The advice and the closing message are the only boxes: one diskette was enough, so no
    // further one is asked for.
    ASSERT_EQ(user->boxes.size(), 2);
    EXPECT_TRUE(user->boxes.last().text.startsWith(
        QStringLiteral("Generazione file per esportazione dati terminato\r\rI file sono stati "
                       "salvati nella cartella:\r\r") +
        floppy + QStringLiteral("/\r\r")));

    const QStringList records = txtest::readTelematicFile(floppy + QStringLiteral("/MOD77007.001"));
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(field(records[1], 1, 1), QStringLiteral("B"));
    // Columns 16 to 24 of record Z hold the first of its counters, the number of B records: one
    // cover page for each of the two declarations.
    EXPECT_EQ(field(records[3], 16, 9), QStringLiteral("000000002"));
    EXPECT_FALSE(QFile::exists(office->archive() + QStringLiteral("/MOD77007.001")));
    EXPECT_EQ(staged(), 0);
    EXPECT_EQ(target(), archiveShown());
    EXPECT_EQ(driveShown(), 0);
    // The control list is printed once, at the end of the run, and names the file that was
    // written.
    const QList<RecordingPrinter::Job> jobs = printer.endedJobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].lines().join(QLatin1Char('\n')).contains(QStringLiteral("MOD77007.001")));
}

TEST_F(DisketteWindow, CountThenExportFillsThatManyDiskettes)
{
    // One declaration more than the 755 rows a diskette takes, so the smallest possible remainder
    // falls on a second one.
    prepare(756);
    click(QStringLiteral("Option3_1"));
    user->answer(vbOK);
    chooseDriveA();
    click(QStringLiteral("cmdseltutti"));
    // The five boxes start ticked, so one click each on 1 to 4 leaves box 0 alone, which stands
    // for the cover pages. Each declaration then gives exactly one record.
    for (int i = 1; i < 5; ++i)
        click(QStringLiteral("Check1_%1").arg(i));
    ASSERT_EQ(find<CheckBox>(QStringLiteral("Check1_4"))->value(), 0);

    user->answer(vbOK);
    click(QStringLiteral("cmdcalcfloppy"));
    EXPECT_EQ(user->texts().last(), countMessage(2));
    EXPECT_EQ(user->boxes.last().icon, vbInformation);
    EXPECT_EQ(find<QLabel>(QStringLiteral("Label11"))->text(),
              QStringLiteral("Calcolo n.floppy per esportazione dati 770/2007"));
    // The count goes through the staging table and must empty it again, or the export below would
    // find old rows besides its own.
    EXPECT_EQ(staged(), 0);
    EXPECT_EQ(find<QListWidget>(QStringLiteral("List2"))->count(), 756);
    EXPECT_EQ(target(), floppy + QStringLiteral("/"));

    QList<QStringList> diskettes;
    const QString file = floppy + QStringLiteral("/MOD77007.001");
    // This action runs while the request for the next diskette is open. The file is read before it
    // is removed, because the second diskette uses the same path and the first one's rows would be
    // lost.
    user->answer(vbOK, [&] {
        diskettes << txtest::readTelematicFile(file);
        QFile::remove(file);
    });
    user->answer(vbOK);
    click(QStringLiteral("cmdgenera_0"));
    // The last diskette is never taken out, so its file is read once the run has ended.
    diskettes << txtest::readTelematicFile(file);
    ASSERT_EQ(diskettes.size(), 2);
    // Record A, 755 rows and record Z make 757; the one remaining row makes a second file of 3.
    EXPECT_EQ(diskettes[0].size(), 757);
    EXPECT_EQ(diskettes[1].size(), 3);
    EXPECT_EQ(field(diskettes[0].last(), 16, 9), QStringLiteral("000000755"));
    EXPECT_EQ(field(diskettes[1].last(), 16, 9), QStringLiteral("000000001"));
    // The single row of the second diskette must belong to declaration 756, which shows that the
    // split keeps the order and neither repeats nor drops a row.
    EXPECT_EQ(field(diskettes[1][1], 2, 16), cf16(QStringLiteral("00000000756")));
}

// The count leaves out a copy the run leaves out, and names it: one whose original nobody has told
// is asked about as the run begins and written there where the clerk keeps it as a declaration of
// its own, so the count says that it may then fall short.
TEST_F(DisketteWindow, TheCountNamesAnOpenCopyItLeavesOut)
{
    prepare(2);
    // The window is closed before the database is opened again to add a row, and a new one is
    // created afterwards so that it loads the third declaration and its mark.
    window.reset();
    office->openYearDatabase();
    const QString cfd = cf16(QStringLiteral("00000000001"));
    // Declaration 003 carries the tax code of 001, which makes it the copy; the mark below records
    // its original as still open.
    txtest::addRow(QStringLiteral("FRONTESPIZIO"),
                   {{"CODAZI", "003"}, {"CFD", cfd}, {"FR_3", "Ditta 1"}, {"FR_14", ""}});
    loadedcopy::mark(DATABASE, QStringLiteral("003"), cfd, loadedcopy::OPEN_ORIGINAL);
    CHIUDIDATABASE();
    window = std::make_unique<SUPMAGNE>();
    window->load();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    click(QStringLiteral("cmdseltutti"));
    // The copy can be chosen like the others: all 3 are in the list, and it is the count that
    // leaves one out.
    ASSERT_EQ(find<QListWidget>(QStringLiteral("List2"))->count(), 3);
    user->answer(vbOK);
    click(QStringLiteral("cmdcalcfloppy"));
    ASSERT_EQ(user->texts().size(), 1);
    // The tax code is padded from 11 to 16 characters and one blank separates it from the reason,
    // hence six blanks after the last digit. The two declarations that are counted need one
    // diskette.
    EXPECT_EQ(user->texts().first(),
              countMessage(1) +
                  QStringLiteral("\r\rLe seguenti dichiarazioni non sono contate, perche' copie "
                                 "caricate dal file:\r\r003 00000000001      ") +
                  loadedcopy::openCopyReason() + QStringLiteral("\r\r") +
                  loadedcopy::openCopyCountNotice());
    EXPECT_EQ(staged(), 0);
}

TEST_F(DisketteWindow, CountStagesExactlyTheTickedPartsAndKeepsTheChoices)
{
    // Only cover pages have rows in this archive. Ticking parts 3 and 4 therefore stages nothing
    // and is answered with 0 diskettes as plain information, while a missing declaration or a
    // missing part is an error.
    const struct
    {
        const char *name;
        QList<int> ticked; // Check1 boxes left ticked
        bool chooseAll;
        QString message;
        int icon;
    } cases[] = {
        {"cover pages", {0}, true, countMessage(1), vbInformation},
        // Sending mode: the count does not add the cover page a run for sending would.
        {"parts without data", {3, 4}, true, countMessage(0), vbInformation},
        {"no declaration",
         {0},
         false,
         QStringLiteral("ATTENZIONE !!! Nessuna dichiarazione selezionata\rImpossibile generare "
                        "file per invio telematico"),
         vbCritical},
        {"no part",
         {},
         true,
         QStringLiteral("ATTENZIONE !! Nessun modulo selezionato"),
         vbCritical},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        if (c.chooseAll)
            click(QStringLiteral("cmdseltutti"));
        // The boxes start ticked, so only those the case leaves out are clicked: for {3, 4} that
        // means 0, 1 and 2.
        for (int i = 0; i < 5; ++i)
            if (!c.ticked.contains(i))
                click(QStringLiteral("Check1_%1").arg(i));
        user->answer(vbOK);
        click(QStringLiteral("cmdcalcfloppy"));
        EXPECT_EQ(user->texts(), QStringList({c.message}));
        EXPECT_EQ(user->boxes.last().icon, c.icon);
        EXPECT_EQ(user->boxes.last().title, window->windowTitle());
        EXPECT_EQ(staged(), 0);
        // The choices must outlive the count, after an error message too: the list still holds
        // both declarations, or none where none was chosen.
        EXPECT_EQ(find<QListWidget>(QStringLiteral("List2"))->count(), c.chooseAll ? 2 : 0);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(find<CheckBox>(QStringLiteral("Check1_%1").arg(i))->value(),
                      c.ticked.contains(i) ? 1 : 0);
        EXPECT_FALSE(find<QWidget>(QStringLiteral("FrameElab"))->isVisible());
        // A count must not write: no telematic file of any number may appear in the archive
        // folder.
        EXPECT_TRUE(QDir(office->archive()).entryList({QStringLiteral("MOD77007.*")}).isEmpty());
        TearDown();
    }
}

} // namespace
