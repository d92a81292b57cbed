// The diskette writer: the staged records spread over diskettes of record A, at most 755 rows and
// record Z, a declaration going on from one diskette to the next, the request for every further
// diskette with its emptiness test, drives that do not answer, the mapping of the drives to their
// folders, and the number of diskettes a total of records needs.

#include "drive_user.h"
#include "floppy_writer.h"
#include "telematic_records.h"
#include "telematic_state.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_archive.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

using txtest::field;
using namespace platform;

namespace {

// The same names exist in the window's test with other texts: here NOT_EMPTY asks for another
// diskette. Both sets sit in unnamed namespaces and do not clash.
const QString INSERT = QStringLiteral("Inserire dischetto successivo nel drive A: e premere Ok");
const QString NOT_EMPTY =
    QStringLiteral("Il drive 'A: Contiene dei file, inserire altro dischetto ");
const QString CANCELLED = QStringLiteral("Procedura di scarico su dischetto annullata dall'utente");
const QString NOT_READY = QStringLiteral("Drive A: non pronto ! .....Riprovare ?");
const QString FULL = QStringLiteral("Drive A: spazio su disco insufficiente ! .....Riprovare ?");

// Puts a small file system of `size` over `folder` for this process alone: a diskette with little
// room. False where the system does not allow it.
bool mountSmallDisk(const QString &folder, const char *size)
{
    // Gives the calling process its own set of mounts, which needs privileges that many systems
    // withhold. The change cannot simply be taken back, so this belongs in a child process and not
    // in the test runner itself.
    if (::unshare(CLONE_NEWNS) != 0)
        return false;
    // Where mounts are shared between namespaces, a new one would still spread to the rest of the
    // system; marking the whole tree private stops that and must come before the small disk is
    // mounted.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    // The new file system covers the folder without deleting its contents; unmounting it brings
    // the real folder back.
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, size) == 0;
}

// Fixture that runs the diskette writer without a window. It sets the shared variables the writer
// reads, stages rows straight into the table and plays the user at the drive through scripted
// answers.
class FloppyWriter : public ::testing::Test
{
public:
    void SetUp() override
    {
        office.openYearDatabase();
        // The reset precedes the assignments below, which would otherwise be at risk of being
        // undone.
        resetTelematicState();
        drive = office.root() + QStringLiteral("/floppy");
        QDir().mkpath(drive);
        office.setSetting(QString::fromLatin1(DISKETTE_A_SETTING), drive);
        DIRDESTINAZIONE = drive + QStringLiteral("/");
        NOMEFILEBASE = fileStem();
        // Sets the number of rows after which a new diskette begins; the expectations in these
        // tests rest on 755.
        MAXRECORD = DISKETTE_RECORDS;
        SWESPORTAZIONE = 1;
        // These two digits end the code "77S0700" that the tests look for in record A.
        TIPOFORNITORE = QStringLiteral("00");
        context.caption = QStringLiteral("txsend");
        context.drive = QStringLiteral("A:");
        // The callbacks only count, so a test can tell a finished run (one summary, one return to
        // the archive) from an abandoned one (no summary, one return).
        context.printSummary = [this] { ++summaries; };
        context.backToArchive = [this] { ++returns; };
    }

    // Stages `count` rows for declaration `code`, the types taken in turn from `types`.
    void stage(const QString &code, int count, const QString &types = QStringLiteral("BEFGH"))
    {
        const QString cfd = QStringLiteral("CF%1").arg(code).leftJustified(16);
        context.declarations << code + QStringLiteral(" ") + cfd + QStringLiteral(" DITTA ") + code;
        // The record counts, the module flags and the declaration lines are parallel lists: each
        // call adds one entry to all three, and a test that clears one has to clear the others. A
        // count of 0 still adds its entries but no rows.
        NRECORDAZIENDA.push_back(count);
        MODULIAZIENDA << QStringLiteral("SNNNN");
        db::Transaction t(DATABASE);
        for (int i = 1; i <= count; ++i) {
            // The type, 16 characters of tax code and an 8-digit number fill 25 columns; blanks
            // carry the record to 1897 and an "A" closes it at 1898. With five types, row 6 takes
            // index 5 % 5 = 0 and is a B again. The number makes each row of a declaration
            // distinct, so a lost or swapped row shows.
            const QString record = (types.at((i - 1) % types.size()) + cfd +
                                    QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')))
                                       .leftJustified(1897, QLatin1Char(' ')) +
                                   QStringLiteral("A");
            // SERVIZIO is the row number padded to 20 digits, so sorting it as text gives the same
            // order as sorting by number: without the zeros "10" would come before "2".
            txtest::addRow(QStringLiteral("SUPPMAGNETICO"),
                           {{"CODAZI", code},
                            {"CFD", cfd},
                            {"SERVIZIO", QStringLiteral("%1").arg(i, 20, 10, QLatin1Char('0'))},
                            {"CAMPO", record}});
            // The same text is kept in memory in staging order and serves as the expected content
            // of the diskettes.
            staged << record;
        }
        t.commit();
    }

    // Every diskette carries this same file name, so a diskette has to be read before the next one
    // is written.
    QString file() const { return drive + QStringLiteral("/MOD77007.001"); }

    // Takes the full diskette out and puts an empty one in.
    void changeDiskette()
    {
        // Reading comes before removal, which destroys the only copy on disk. After the removal
        // the folder is empty again, as the writer requires of a further diskette.
        diskettes << txtest::readTelematicFile(file());
        ASSERT_TRUE(QFile::remove(file()));
    }

    int stagedRows() const
    {
        return DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM SUPPMAGNETICO")).toInt();
    }

    QStringList texts() const { return user.texts(); }

    // The archive is declared before the other members, so it is created first and removed last.
    txtest::TempArchive office;
    txtest::DriveUser user;
    QString drive;
    FloppyWriterContext context;
    QStringList staged;
    QList<QStringList> diskettes;
    int summaries = 0;
    int returns = 0;
};

// Record Z's five counters of a diskette, from its own rows.
QString counters(const QStringList &rows)
{
    QString out;
    // Each type gives nine digits, 45 columns in all. Rows of types B, E and B give 000000002,
    // then 000000001, then three groups of zeros. The result is compared with columns 16 to 60 of
    // record Z.
    for (const QChar type : QStringLiteral("BEFGH")) {
        int n = 0;
        for (const QString &r : rows)
            n += r.at(0) == type;
        out += QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
    }
    return out;
}

TEST_F(FloppyWriter, SpreadsTheRowsOverDisketteFilesOfAtMost755Rows)
{
    // In {700, 100} the first diskette takes 700 + 55 rows and leaves 45. In {3, 1500, 2} it takes
    // 3 + 752, and the second gets the other 748 and the last 2, 750 in all.
    const struct
    {
        QList<int> declarations; // staged rows of each declaration, in list order
        QList<int> perDiskette;  // staged rows on each diskette
    } cases[] = {
        {{755}, {755}},
        {{756}, {755, 1}},
        {{700, 100}, {755, 45}},    // the second declaration goes on to the next diskette
        {{3, 1500, 2}, {755, 750}}, // three on the first, the end of the second and the third
        {{0}, {0}},                 // nothing staged: records A and Z only
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.declarations.size());
        // The cases share one fixture, so the table, the parallel lists, the recorded boxes and
        // the call counters all start again from nothing.
        DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO"));
        context.declarations.clear();
        NRECORDAZIENDA.clear();
        MODULIAZIENDA.clear();
        staged.clear();
        diskettes.clear();
        user.boxes.clear();
        summaries = returns = 0;
        // Every second declaration uses other record types, so the counters differ between
        // diskettes and a total carried over from the first would be noticed.
        for (int i = 0; i < c.declarations.size(); ++i)
            stage(QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')), c.declarations[i],
                  i % 2 ? QStringLiteral("GH") : QStringLiteral("BEFGH"));
        // One answer for each diskette after the first, whose action swaps the diskette; the
        // answer queued after the loop closes the final message.
        for (int d = 1; d < c.perDiskette.size(); ++d)
            user.answer(vbOK, [this] { changeDiskette(); });
        user.answer(vbOK);

        ASSERT_TRUE(CREAFILEMOD770FLOPPY(context));
        // No request follows the last diskette, so changeDiskette never collects it and it is read
        // here.
        diskettes << txtest::readTelematicFile(file());

        ASSERT_EQ(diskettes.size(), c.perDiskette.size());
        int from = 0;
        for (int d = 0; d < diskettes.size(); ++d) {
            const QStringList &records = diskettes[d];
            const int rows = c.perDiskette[d];
            ASSERT_EQ(records.size(), rows + 2) << d;
            EXPECT_EQ(field(records.first(), 1, 1), QStringLiteral("A"));
            EXPECT_EQ(field(records.first(), 16, 7), QStringLiteral("77S0700"));
            const QStringList own = records.mid(1, rows);
            // The offset moves on by the rows of each diskette, so the rows must continue exactly
            // where the previous one stopped, even in the middle of a declaration.
            EXPECT_EQ(own, staged.mid(from, rows)) << d;
            EXPECT_EQ(field(records.last(), 1, 1), QStringLiteral("Z"));
            // Record Z counts only the rows of its own diskette, not those of the whole export.
            EXPECT_EQ(field(records.last(), 16, 45), counters(own)) << d;
            from += rows;
        }
        EXPECT_EQ(from, staged.size());

        // One request for each further diskette and then the closing message, with nothing in
        // between.
        QStringList expected;
        for (int d = 1; d < c.perDiskette.size(); ++d)
            expected << INSERT;
        expected << QStringLiteral("Generazione file per esportazione dati terminato\r\r"
                                   "I file sono stati salvati nella cartella:\r\r") +
                        drive +
                        QStringLiteral("/\r\rVerra' stampata una lista di controllo con le "
                                       "seguenti informazioni:\r\r1 - Directory e nome del file "
                                       "generato\r2 - Elenco delle dichiarazioni contenute nel "
                                       "file\r");
        EXPECT_EQ(texts(), expected);
        EXPECT_EQ(user.boxes.last().icon, vbInformation);
        EXPECT_EQ(user.boxes.last().title, QStringLiteral("txsend"));
        EXPECT_EQ(summaries, 1);
        EXPECT_EQ(returns, 1);
        EXPECT_EQ(stagedRows(), 0);
        // The summary lists every declaration under the one file name of the diskettes.
        ASSERT_EQ(NOMEFILEAZIENDA.size(), c.declarations.size());
        // The declaration's own line takes the first 74 characters of an entry; the file name
        // follows from column 75.
        for (const QString &entry : NOMEFILEAZIENDA)
            EXPECT_EQ(entry.mid(74), QStringLiteral(" FILE MOD77007.001"));
        // Takes the last file away, so what the next case reads can only come from its own run.
        ASSERT_TRUE(QFile::remove(file()));
    }
}

TEST_F(FloppyWriter, TheSameDisketteIsRefusedUntilAnEmptyOneIsIn)
{
    // 755 rows fill the first diskette and 5 are left over, so exactly one change is needed.
    stage(QStringLiteral("001"), 760);
    // Ok without changing the diskette: the file just written is found.
    user.answer(vbOK);
    // Retry alone does not let the user through: the folder is looked at again and the same
    // message returns.
    user.answer(vbRetry);
    // Still the same one; then the user changes it and retries.
    user.answer(vbRetry, [this] { changeDiskette(); });
    // The file is gone by now, so the writer goes on, and this answer closes the final message.
    user.answer(vbOK);
    ASSERT_TRUE(CREAFILEMOD770FLOPPY(context));
    EXPECT_EQ(texts().mid(0, 3), QStringList({INSERT, NOT_EMPTY, NOT_EMPTY}));
    EXPECT_EQ(user.boxes[1].buttons, vbRetryCancel);
    EXPECT_EQ(user.boxes[1].icon, vbInformation);
    ASSERT_EQ(diskettes.size(), 1);
    EXPECT_EQ(diskettes[0].size(), 757);
    // Record A, the 5 remaining rows and record Z.
    EXPECT_EQ(txtest::readTelematicFile(file()).size(), 7);
}

TEST_F(FloppyWriter, GivingUpKeepsTheFinishedDisketteAndDropsTheRest)
{
    // The answers are given as functions that take the fixture, because a plain table entry cannot
    // queue them before the case begins. The last vbOK in each one closes the message that the run
    // was cancelled.
    const struct
    {
        const char *name;
        std::function<void(FloppyWriter &)> answers;
        QStringList boxes;
    } cases[] = {
        {"cancel on a full diskette",
         [](FloppyWriter &t) {
             t.user.answer(vbOK);
             t.user.answer(vbCancel);
             t.user.answer(vbOK);
         },
         {INSERT, NOT_EMPTY, CANCELLED}},
        {"no diskette, then no",
         [](FloppyWriter &t) {
             t.user.answer(vbOK, [&t] {
                 // The finished file is read first, since removing the folder, which stands for an
                 // empty drive, takes it away.
                 t.diskettes << txtest::readTelematicFile(t.file());
                 ASSERT_TRUE(QDir(t.drive).removeRecursively());
             });
             t.user.answer(vbNo);
             t.user.answer(vbOK);
         },
         {INSERT, NOT_READY, CANCELLED}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A case that removes the folder leaves none for the next; where it still exists this does
        // nothing. The file of the first case stays on the drive, yet the second expects no
        // complaint about it: emptiness is tested for further diskettes only.
        QDir().mkpath(drive);
        DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO"));
        context.declarations.clear();
        NRECORDAZIENDA.clear();
        MODULIAZIENDA.clear();
        staged.clear();
        diskettes.clear();
        user.boxes.clear();
        summaries = returns = 0;
        // With 900 rows the first diskette is complete and 145 rows are still waiting when the
        // user gives up.
        stage(QStringLiteral("001"), 900);
        c.answers(*this);

        EXPECT_FALSE(CREAFILEMOD770FLOPPY(context));
        EXPECT_EQ(texts(), c.boxes);
        // The two questions offer different buttons: Yes and No for a drive that does not answer,
        // Retry and Cancel for a diskette that is not empty.
        EXPECT_EQ(user.boxes.at(1).buttons == vbYesNo, c.boxes.at(1) == NOT_READY);
        if (c.boxes.at(1) == NOT_READY) {
            EXPECT_EQ(user.boxes.at(1).icon, vbQuestion);
        }
        // The first diskette holds a complete file; nothing else happens.
        if (diskettes.isEmpty())
            diskettes << txtest::readTelematicFile(file());
        EXPECT_EQ(diskettes[0].size(), 757);
        // The kept file is valid by itself, as its record Z already counts its own 755 rows.
        EXPECT_EQ(field(diskettes[0].last(), 16, 45), counters(staged.mid(0, 755)));
        EXPECT_EQ(summaries, 0);
        EXPECT_EQ(returns, 1);
        // The 145 rows not yet written are dropped from the staging table, so they cannot turn up
        // in a later run.
        EXPECT_EQ(stagedRows(), 0);
        EXPECT_EQ(SWANNULLATO, 1);
    }
}

TEST_F(FloppyWriter, ADriveThatAnswersAgainGoesOn)
{
    stage(QStringLiteral("001"), 756);
    // The full diskette is taken out and saved first; then the folder goes too, so the writer
    // finds no drive.
    user.answer(vbOK, [this] {
        changeDiskette();
        ASSERT_TRUE(QDir(drive).removeRecursively());
    });
    // The folder is back before the writer tries again, so Yes leads straight on to the second
    // file with its single row: 3 records.
    user.answer(vbYes, [this] { QDir().mkpath(drive); });
    user.answer(vbOK);
    ASSERT_TRUE(CREAFILEMOD770FLOPPY(context));
    EXPECT_EQ(texts().mid(0, 2), QStringList({INSERT, NOT_READY}));
    EXPECT_EQ(txtest::readTelematicFile(file()).size(), 3);
}

TEST_F(FloppyWriter, AFileTheDisketteRefusesIsAskedAgainAndNeverLeftHalfWritten)
{
    // The folder chosen on the diskette is gone: the file cannot be made.
    DIRDESTINAZIONE = drive + QStringLiteral("/uscita/");
    stage(QStringLiteral("001"), 10);

    // The drive itself is there but its target folder is not, and the writer asks the same
    // question as for a missing drive. Yes makes the folder, and the retry writes all 10 rows
    // between records A and Z.
    user.answer(vbYes, [this] { QDir().mkpath(drive + QStringLiteral("/uscita")); });
    user.answer(vbOK);
    ASSERT_TRUE(CREAFILEMOD770FLOPPY(context));
    EXPECT_EQ(texts().first(), NOT_READY);
    EXPECT_EQ(txtest::readTelematicFile(drive + QStringLiteral("/uscita/MOD77007.001")).size(), 12);

    QDir(drive + QStringLiteral("/uscita")).removeRecursively();
    user.boxes.clear();
    stage(QStringLiteral("002"), 10);
    user.answer(vbNo);
    user.answer(vbOK);
    EXPECT_FALSE(CREAFILEMOD770FLOPPY(context));
    EXPECT_EQ(texts(), QStringList({NOT_READY, CANCELLED}));
    // The one summary is from the successful run above; giving up added none.
    EXPECT_EQ(summaries, 1);
    EXPECT_EQ(stagedRows(), 0);
}

// A diskette too small for its file: the question says the disk is full, nothing is left on it,
// and once a diskette with room is in, the whole file is written there.
TEST_F(FloppyWriter, AFullDisketteIsToldAsSuchAndNeverLeftHalfWritten)
{
    // 100 records of 1898 characters come to 189,800 bytes, well over the 65,536 of the small
    // disk, so the write must fail partway.
    stage(QStringLiteral("001"), 100);
    // The child has its own memory, so it reports a refused mount through this marker file. It
    // lies outside the drive folder, which the small disk would cover.
    const QString refused = office.root() + QStringLiteral("/refused");
    const txtest::ChildResult child = txtest::runInChild([&] {
        if (!mountSmallDisk(drive, "size=64k")) {
            QFile(refused).open(QIODevice::WriteOnly);
            return;
        }
        txtest::DriveUser atTheDrive;
        atTheDrive.answer(vbYes, [&] {
            // The check runs while the question is open, so the partial file has to be removed
            // before the user is asked and not only when the retry begins.
            EXPECT_TRUE(QDir(drive).entryList(QDir::Files | QDir::Hidden).isEmpty())
                << "a part of the file was left on the full diskette";
            // Another diskette, with room: the small disk goes.
            EXPECT_EQ(::umount2(QFile::encodeName(drive).constData(), MNT_DETACH), 0);
        });
        atTheDrive.answer(vbOK);
        EXPECT_TRUE(CREAFILEMOD770FLOPPY(context));
        EXPECT_EQ(atTheDrive.texts().value(0), FULL);
        EXPECT_EQ(atTheDrive.boxes.value(0).buttons, vbYesNo);
        EXPECT_EQ(atTheDrive.texts().size(), 2);
    });
    // A child that did not finish is a failure; this comes before the marker is looked at, so it
    // cannot pass as a skipped test.
    ASSERT_TRUE(child.returned);
    if (QFile::exists(refused))
        GTEST_SKIP() << "this system does not let a test mount a small file system";
    // The retry wrote into the real folder, so the parent can read it: record A, all 100 rows and
    // record Z.
    EXPECT_EQ(txtest::readTelematicFile(file()).size(), 102);
    EXPECT_EQ(QDir(drive).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("MOD77007.001")});
}

// Giving up at the full diskette's question leaves nothing on it.
TEST_F(FloppyWriter, GivingUpOnAFullDisketteLeavesItEmpty)
{
    stage(QStringLiteral("001"), 100);
    const QString refused = office.root() + QStringLiteral("/refused");
    const txtest::ChildResult child = txtest::runInChild([&] {
        if (!mountSmallDisk(drive, "size=64k")) {
            QFile(refused).open(QIODevice::WriteOnly);
            return;
        }
        txtest::DriveUser atTheDrive;
        atTheDrive.answer(vbNo);
        atTheDrive.answer(vbOK);
        EXPECT_FALSE(CREAFILEMOD770FLOPPY(context));
        EXPECT_EQ(atTheDrive.texts(), QStringList({FULL, CANCELLED}));
        // This has to be checked in the child, where the small disk is mounted; the parent would
        // only see the folder underneath.
        EXPECT_TRUE(QDir(drive).entryList(QDir::Files | QDir::Hidden).isEmpty());
    });
    ASSERT_TRUE(child.returned);
    if (QFile::exists(refused))
        GTEST_SKIP() << "this system does not let a test mount a small file system";
}

TEST(DisketteCount, RecordTotalsToDiskettes)
{
    // The total is divided by 755 and rounded up: 1510 is exactly two diskettes and 1511 needs a
    // third. A total of 0 gives 0, although a run with nothing staged still writes one file with
    // records A and Z.
    const struct
    {
        double records;
        int diskettes;
    } cases[] = {{0, 0}, {1, 1}, {10, 1}, {755, 1}, {756, 2}, {1510, 2}, {1511, 3}, {7550, 10}};
    for (const auto &c : cases)
        EXPECT_EQ(disketteCount(c.records), c.diskettes) << c.records;
}

TEST(DisketteDrives, OnlyMappedDrivesAreOfferedAndFoldersBelongToTheirDrive)
{
    txtest::TempArchive office;
    const QString a = office.root() + QStringLiteral("/media/floppy");
    // The setting is stored with a closing slash and the folder comes back without it; the drive
    // letter is accepted in lower case too.
    office.setSetting(QString::fromLatin1(DISKETTE_A_SETTING), a + QStringLiteral("/"));
    EXPECT_EQ(disketteDrives(), QStringList({QStringLiteral("A:")}));
    EXPECT_EQ(disketteFolder(QStringLiteral("a:")), a);
    EXPECT_EQ(disketteFolder(QStringLiteral("B:")), QString());
    // A path belongs to the drive if it is the mapped folder or lies inside it. The name with "2"
    // added begins with the same letters but is a different folder, so comparing plain text
    // prefixes would be wrong; the parent folder and an empty path belong to no drive.
    const struct
    {
        QString folder;
        const char *drive;
    } cases[] = {
        {a, "A:"},
        {a + QStringLiteral("/"), "A:"},
        {a + QStringLiteral("/uscita/"), "A:"},
        {a + QStringLiteral("2/"), ""},
        {office.root() + QStringLiteral("/media/"), ""},
        {office.archive() + QStringLiteral("/"), ""},
        {QString(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(disketteDrive(c.folder), QString::fromLatin1(c.drive)) << c.folder.toStdString();

    // The second mapping counts from the next call, so the drives are not fixed at the first look,
    // and A: stays ahead of B: in the list.
    office.setSetting(QString::fromLatin1(DISKETTE_B_SETTING),
                      office.root() + QStringLiteral("/b"));
    EXPECT_EQ(disketteDrives(), QStringList({QStringLiteral("A:"), QStringLiteral("B:")}));
    EXPECT_EQ(disketteDrive(office.root() + QStringLiteral("/b/x")), QStringLiteral("B:"));
}

} // namespace
