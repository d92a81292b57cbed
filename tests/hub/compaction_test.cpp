// The compaction window: the compacted database takes the place of the old one, which stays as
// the backup; a database in use is refused; a failure at any step leaves a good database under
// its own name.
#include "compaction.h"
#include "compatta_window.h"
#include "hub_fixture.h"
#include "mdi770.h"
#include "release.h"

#include "common.h"
#include "platform/instance.h"
#include "tests/support/child_process.h"
#include "tests/support/layout_check.h"
#include "tests/support/shown_path.h"
#include "tests/support/unreadable_file.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <sys/resource.h>

using namespace platform;
using hubtest::HubTest;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void clickCompact(MDI770 &window);

class CompactionTest : public HubTest
{
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        // A database with room to give back: many rows written, most of them deleted.
        office.openYearDatabase();
        {
            db::Transaction t(DATABASE);
            for (int i = 0; i < 2000; ++i)
                DATABASE.execute(
                    QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES (?, ?, ?)"),
                    {QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                     QStringLiteral("RSSMRA80A01H501%1").arg(i % 10),
                     QStringLiteral("DITTA %1 ").arg(i).repeated(4)});
            DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CAST(CODAZI AS "
                                            "INTEGER) % 20 <> 0"));
            t.commit();
        }
        // The launcher's own first start is behind us: loading it again changes nothing.
        AGGIORNARELEASE();
        CHIUDIDATABASE();
    }

    QString copyPath() const { return office.archive() + QStringLiteral("/mdb2007.MDB"); }
    QString backupPath() const { return office.archive() + QStringLiteral("/Z7702007.BAK"); }

    // Compacts from the launcher's menu, and the run says it is done.
    void compactToTheEnd()
    {
        MDI770 window;
        window.load();
        office.dialogs.answer(vbOK);
        clickCompact(window);
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Compatta archivio 770 terminato"));
    }

    // The year database is there under its own name, sound, with every row kept.
    // A program that stops abruptly leaves its lock file behind, but no lock in it.
    void expectGoodDatabase(bool stopped = false)
    {
        EXPECT_FALSE(db::Database::inUse(office.yearDatabase()));
        if (!stopped) {
            EXPECT_FALSE(QFile::exists(office.archive() + QStringLiteral("/Z7702007.LDB")));
        }
        try {
            auto check = db::Database::open(office.yearDatabase());
            EXPECT_EQ(check.scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
            EXPECT_EQ(check.scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO")).toInt(),
                      100);
            EXPECT_EQ(check
                          .scalar(QStringLiteral("SELECT FR_3 FROM FRONTESPIZIO WHERE CODAZI = ?"),
                                  {QStringLiteral("020")})
                          .toString(),
                      QStringLiteral("DITTA 20 ").repeated(4));
            check.close();
        } catch (const db::DbError &e) {
            ADD_FAILURE() << "the year database does not open: " << e.description().toStdString();
        }
    }
};

QPushButton *button(QWidget *window, const char *name)
{
    return window ? window->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
}

void clickCompact(MDI770 &window)
{
    window.menuItem(QStringLiteral("CompattaArc770"))->trigger();
    QPushButton *confirm = button(window.compactionWindow(), "cmdconferma");
    if (!confirm) {
        ADD_FAILURE() << "no compaction window";
        return;
    }
    QTest::mouseClick(confirm, Qt::LeftButton);
}

// The compaction run by a program that may write no file larger than the limit, as on a disk
// with no more room.
txtest::ChildResult compactUnderFileSizeLimit(rlim_t limit)
{
    return txtest::runInChild(
        [limit] {
            struct rlimit r = {limit, limit};
            setrlimit(RLIMIT_FSIZE, &r);
            MDI770 window;
            window.load();
            clickCompact(window);
        },
        {vbOK});
}

} // namespace

TEST_F(CompactionTest, CompactsKeepsTheDataAndTheBackup)
{
    const QByteArray before = contents(office.yearDatabase());
    MDI770 window;
    window.load();
    window.menuItem(QStringLiteral("CompattaArc770"))->trigger();
    COMPATTA *compatta = window.compactionWindow();
    ASSERT_TRUE(compatta);
    EXPECT_TRUE(compatta->isVisible());
    EXPECT_EQ(compatta->windowTitle(), QStringLiteral("Compatta archivio 770/2007(Z7702007.MDB)"));
    EXPECT_EQ(compatta->findChild<QLabel *>(QStringLiteral("Label1_0"))->text(),
              QStringLiteral("Compatta archivio (Z7702007.MDB)"));
    EXPECT_EQ(txtest::shownPath(compatta->findChild<QLabel *>(QStringLiteral("Label1_1")), {}),
              office.yearDatabase())
        << "the path as it is on disk";
    EXPECT_EQ(button(compatta, "cmdconferma")->text(), QStringLiteral("&Compatta Z7702007.MDB"));
    EXPECT_FALSE(compatta->findChild<QLabel *>(QStringLiteral("Label3"))->isVisible());

    office.dialogs.answer(vbOK);
    QTest::mouseClick(button(compatta, "cmdconferma"), Qt::LeftButton);
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().title, QStringLiteral("Compatta archivio 770"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Compatta archivio 770 terminato"));
    EXPECT_EQ(office.dialogs.last().icon, vbInformation);
    EXPECT_EQ(contents(backupPath()), before);
    EXPECT_LT(QFileInfo(office.yearDatabase()).size(), before.size());
    EXPECT_FALSE(QFile::exists(copyPath()));
    EXPECT_TRUE(compatta->isVisible());
    EXPECT_FALSE(compatta->findChild<QLabel *>(QStringLiteral("Label3"))->isVisible());
    expectGoodDatabase();

    // Again, with a copy left behind by an earlier failed run: both the old copy and the old
    // backup give way.
    {
        QFile stale(copyPath());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("resto di una compattazione interrotta");
    }
    const QByteArray second = contents(office.yearDatabase());
    office.dialogs.answer(vbOK);
    QTest::mouseClick(button(compatta, "cmdconferma"), Qt::LeftButton);
    EXPECT_EQ(office.dialogs.shown().size(), 2);
    EXPECT_EQ(contents(backupPath()), second);
    EXPECT_FALSE(QFile::exists(copyPath()));
    expectGoodDatabase();
}

// The database stays held from before the copy to the end: nobody can open it meanwhile.
TEST_F(CompactionTest, HoldsTheDatabaseWhileItWorks)
{
    struct Watching : CompactionFiles
    {
        QString database;
        int refusal = 0;
        bool inUse = false;
        void compact(const QString &source, const QString &target) override
        {
            inUse = db::Database::inUse(database);
            try {
                db::Database::open(database).close();
            } catch (const db::DbError &e) {
                refusal = e.number();
            }
            CompactionFiles::compact(source, target);
        }
        void replace(const QString &file, const QString &db) override
        {
            EXPECT_TRUE(db::Database::inUse(database));
            CompactionFiles::replace(file, db);
        }
    } files;
    files.database = office.yearDatabase();
    MDI770 window;
    window.load();
    window.setCompactionFiles(&files);
    office.dialogs.answer(vbOK);
    clickCompact(window);
    EXPECT_TRUE(files.inUse);
    EXPECT_EQ(files.refusal, db::ErrFileInUse);
    EXPECT_EQ(office.dialogs.shown().size(), 1);
    expectGoodDatabase();
}

TEST_F(CompactionTest, RefusedWhileAnotherProgramHoldsTheDatabase)
{
    const QByteArray before = contents(office.yearDatabase());
    auto other = db::Database::open(office.yearDatabase());
    const auto result = txtest::runInChild(
        [] {
            MDI770 window;
            window.load();
            clickCompact(window);
        },
        {vbOK});
    other.close();
    EXPECT_TRUE(result.ended);
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_EQ(result.boxes[0].title, QStringLiteral("Compatta archivio 770/2007(Z7702007.MDB)"));
    EXPECT_EQ(result.boxes[0].text,
              QStringLiteral("Attenzione !!!!\rIl file ") + office.yearDatabase() +
                  QStringLiteral("\rRisulta in uso da altro utente\rNon e' possibile compattare"
                                 "\rPer compattare l'archivio tutti gli utenti devono chiudere la "
                                 "procedura 770"));
    EXPECT_EQ(result.boxes[0].icon, vbCritical);
    EXPECT_EQ(contents(office.yearDatabase()), before);
    EXPECT_FALSE(QFile::exists(backupPath()));
}

namespace {

enum class Step {
    RemoveOldCopy,
    Compact,
    DamagedCopy,
    ShortCopy,
    KeepBackup,
    Replace,
    StopBeforeReplace,
    StopAfterBackup,
};

// File work that fails, or stops the program, at one step.
struct FailingFiles : CompactionFiles
{
    Step step;
    explicit FailingFiles(Step s) : step(s) {}

    [[noreturn]] static void fail() { throw CompactionError(70, QStringLiteral("prova")); }

    void remove(const QString &path) override
    {
        // The old backup is never removed: only a whole new one takes its place.
        if (path.endsWith(QLatin1String(".BAK")))
            ADD_FAILURE() << "the old backup was removed";
        if (step == Step::RemoveOldCopy && path.endsWith(QLatin1String("mdb2007.MDB")))
            fail();
        CompactionFiles::remove(path);
    }
    void compact(const QString &source, const QString &target) override
    {
        if (step == Step::Compact)
            throw db::DbError(db::ErrEngine, QStringLiteral("disco pieno"));
        CompactionFiles::compact(source, target);
        if (step == Step::DamagedCopy) {
            QFile copy(target);
            copy.open(QIODevice::ReadWrite);
            copy.seek(copy.size() / 2);
            copy.write(QByteArray(8192, '\xAB'));
        }
        if (step == Step::ShortCopy) {
            auto copy = db::Database::open(target);
            copy.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ?"),
                         {QStringLiteral("040")});
            copy.close();
        }
    }
    void keepBackup(const QString &database, const QString &backup) override
    {
        if (step == Step::KeepBackup)
            fail();
        CompactionFiles::keepBackup(database, backup);
        if (step == Step::StopAfterBackup)
            endProgram(9);
    }
    void replace(const QString &file, const QString &database) override
    {
        if (step == Step::Replace)
            fail();
        if (step == Step::StopBeforeReplace)
            endProgram(9);
        CompactionFiles::replace(file, database);
    }
};

} // namespace

TEST_F(CompactionTest, AGoodDatabaseSurvivesAFailureAtEachStep)
{
    const struct
    {
        Step step;
        const char *name;
        bool message; // false: the program stopped without one
        int number;
        bool oldBackup; // the old backup is still there, the new one not being whole
    } cases[] = {
        {Step::RemoveOldCopy, "old copy not removed", true, 70, true},
        {Step::Compact, "engine fails", true, db::ErrEngine, true},
        {Step::DamagedCopy, "damaged copy", true, db::ErrUnrecognizedFormat, true},
        {Step::ShortCopy, "copy with a row missing", true, db::ErrUnrecognizedFormat, true},
        {Step::KeepBackup, "backup not made", true, 70, true},
        {Step::Replace, "rename fails", true, 70, false},
        {Step::StopBeforeReplace, "stopped before the rename", false, 0, false},
        {Step::StopAfterBackup, "stopped after the backup", false, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = contents(office.yearDatabase());
        // Leftovers that some steps must meet.
        for (const QString &path : {copyPath(), backupPath()}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("resto");
        }
        FailingFiles files(c.step);
        const auto result = txtest::runInChild(
            [&files] {
                MDI770 window;
                window.load();
                window.setCompactionFiles(&files);
                clickCompact(window);
            },
            {vbOK});
        EXPECT_TRUE(result.ended);
        EXPECT_TRUE(result.failures.isEmpty()) << result.failures.toStdString();
        EXPECT_EQ(contents(backupPath()), c.oldBackup ? QByteArray("resto") : before);
        if (c.message) {
            // A failed run removes what it made at once (a leftover it could not remove is
            // not its own).
            EXPECT_EQ(QFile::exists(copyPath()), c.step == Step::RemoveOldCopy);
            EXPECT_FALSE(QFile::exists(office.archive() + QStringLiteral("/.Z7702007.BAK.tmp")));
            ASSERT_EQ(result.boxes.size(), 1);
            EXPECT_EQ(result.boxes[0].title, QStringLiteral("Compatta archivio 770"));
            EXPECT_TRUE(result.boxes[0].text.startsWith(
                QStringLiteral("Si e' verificato l'errore n:%1\r").arg(c.number)))
                << result.boxes[0].text.toStdString();
            EXPECT_EQ(result.boxes[0].icon, vbCritical);
        } else {
            EXPECT_TRUE(result.boxes.isEmpty()) << result.boxes.value(0).text.toStdString();
        }
        expectGoodDatabase(!c.message);
    }
}

// Room for the compacted copy but not for the backup (a file-size limit between the two): the
// run fails with its message, the old backup and the database are as they were, and the copy is
// gone at once.
TEST_F(CompactionTest, NoRoomForTheBackupKeepsTheOldOne)
{
    const QString measured = office.root() + QStringLiteral("/measured.MDB");
    db::Database::compact(office.yearDatabase(), measured);
    const qint64 compacted = QFileInfo(measured).size();
    const qint64 whole = QFileInfo(office.yearDatabase()).size();
    ASSERT_LT(compacted + 8192, whole);
    {
        QFile old(backupPath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("backup precedente");
    }
    const QByteArray before = contents(office.yearDatabase());
    const rlim_t limit = rlim_t((compacted + whole) / 2);
    const auto result = compactUnderFileSizeLimit(limit);
    EXPECT_TRUE(result.ended) << "the program did not end by itself";
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_TRUE(result.boxes[0].text.startsWith(QStringLiteral("Si e' verificato l'errore n:61\r")))
        << result.boxes[0].text.toStdString();
    EXPECT_EQ(contents(backupPath()), QByteArray("backup precedente"));
    EXPECT_EQ(contents(office.yearDatabase()), before);
    EXPECT_FALSE(QFile::exists(copyPath()));
    EXPECT_FALSE(QFile::exists(office.archive() + QStringLiteral("/.Z7702007.BAK.tmp")));
    expectGoodDatabase();
}

// No room for the compacted copy of a database larger than what the engine keeps in memory while
// it compacts, so that it writes into the copy before the end: the engine's "disk full", the year
// database as it was, and nothing of the run beside it, neither the copy nor the engine's journal
// of it. The next run clears such leftovers before it starts, and compacts.
TEST_F(CompactionTest, NoRoomForTheCopyLeavesNothingBehind)
{
    office.openYearDatabase();
    {
        db::Transaction t(DATABASE);
        for (int i = 0; i < 4000; ++i)
            DATABASE.execute(QStringLiteral("INSERT INTO SUPPMAGNETICO (CAMPO) VALUES (?)"),
                             {QString(1898, QLatin1Char('A' + i % 26))});
        t.commit();
    }
    CHIUDIDATABASE();
    const QString measured = office.root() + QStringLiteral("/measured.MDB");
    db::Database::compact(office.yearDatabase(), measured);
    const rlim_t limit = rlim_t(QFileInfo(measured).size() / 2);
    const QDir archive(office.archive());
    const auto files = [&archive] {
        return archive.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)
            .join(QLatin1Char(' '))
            .toStdString();
    };
    const std::string before = files();
    ASSERT_EQ(before, "SQXQXXXX.MDB Z7702007.MDB");
    const QByteArray database = contents(office.yearDatabase());
    const auto result = compactUnderFileSizeLimit(limit);
    EXPECT_TRUE(result.ended) << "the program did not end by itself";
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_TRUE(
        result.boxes[0].text.startsWith(QStringLiteral("Si e' verificato l'errore n:3026\r")))
        << result.boxes[0].text.toStdString();
    EXPECT_EQ(files(), before);
    EXPECT_EQ(contents(office.yearDatabase()), database);
    expectGoodDatabase();

    // What a run stopped half-way may leave: the copy and a journal of it that the engine would
    // take for one to play back.
    for (const QString &name :
         {QStringLiteral("mdb2007.MDB"), QStringLiteral("mdb2007.MDB-journal")}) {
        QFile f(archive.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(database.left(8192));
    }
    compactToTheEnd();
    EXPECT_EQ(files(), "SQXQXXXX.MDB Z7702007.BAK Z7702007.MDB");
    expectGoodDatabase();
}

// A lock file that a program stopped abruptly left behind holds no lock: it does not block the
// compaction, and it is gone afterwards.
TEST_F(CompactionTest, StaleLockFileDoesNotBlock)
{
    {
        QFile stale(office.archive() + QStringLiteral("/Z7702007.LDB"));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    compactToTheEnd();
    expectGoodDatabase();
}

// An engine that leaves no copy: the window stops without a word and nothing has changed.
TEST_F(CompactionTest, NoCopyStopsSilently)
{
    struct NoCopy : CompactionFiles
    {
        void compact(const QString &, const QString &) override {}
    } files;
    const QByteArray before = contents(office.yearDatabase());
    MDI770 window;
    window.load();
    window.setCompactionFiles(&files);
    clickCompact(window);
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
    EXPECT_EQ(contents(office.yearDatabase()), before);
    EXPECT_FALSE(QFile::exists(backupPath()));
    ASSERT_TRUE(window.compactionWindow());
    EXPECT_TRUE(window.compactionWindow()->isVisible());
    EXPECT_FALSE(
        window.compactionWindow()->findChild<QLabel *>(QStringLiteral("Label3"))->isVisible());
    EXPECT_FALSE(db::Database::inUse(office.yearDatabase()));
}

TEST_F(CompactionTest, OpeningAgainBringsTheSameWindowUntilItIsClosed)
{
    MDI770 window;
    window.load();
    QAction *item = window.menuItem(QStringLiteral("CompattaArc770"));
    item->trigger();
    QPointer<COMPATTA> first = window.compactionWindow();
    ASSERT_TRUE(first);
    item->trigger();
    EXPECT_EQ(window.compactionWindow(), first.data());
    QTest::mouseClick(button(first, "cmduscita_1"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(window.isVisible());
    item->trigger();
    ASSERT_TRUE(window.compactionWindow());
    EXPECT_TRUE(window.compactionWindow()->isVisible());
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
}

// The window does not make a missing year database: it says so with its design caption and ends.
TEST_F(CompactionTest, MissingYearDatabaseEndsTheProgram)
{
    const auto result = txtest::runInChild(
        [this] {
            MDI770 window;
            window.load();
            QFile::remove(office.yearDatabase());
            window.menuItem(QStringLiteral("CompattaArc770"))->trigger();
        },
        {vbOK});
    EXPECT_TRUE(result.ended);
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_EQ(result.boxes[0].title, QStringLiteral("Compatta archivio 770/AAAA"));
    EXPECT_EQ(result.boxes[0].text, QStringLiteral("Attenzione !!!!\rNon esiste file ") +
                                        office.yearDatabase() +
                                        QStringLiteral("\rContattare la Veldorant servizi"));
    EXPECT_FALSE(QFile::exists(office.yearDatabase()));
}

// A year database that cannot be read is not reported as missing: the window names what to check.
TEST_F(CompactionTest, UnreadableYearDatabaseEndsTheProgram)
{
    const QByteArray before = contents(office.yearDatabase());
    const QFileDevice::Permissions readable = QFile::permissions(office.yearDatabase());
    const auto result = txtest::runInChild(
        [this] {
            MDI770 window;
            window.load();
            ASSERT_TRUE(txtest::readByPermissions());
            // The program ends with the file so: the test gives its permissions back.
            QFile::setPermissions(office.yearDatabase(), QFileDevice::Permissions());
            window.menuItem(QStringLiteral("CompattaArc770"))->trigger();
        },
        {vbOK});
    QFile::setPermissions(office.yearDatabase(), readable);
    EXPECT_TRUE(result.ended);
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_EQ(result.boxes[0].title, QStringLiteral("Compatta archivio 770/AAAA"));
    EXPECT_EQ(result.boxes[0].text,
              QStringLiteral("Attenzione !!!!\rIl file ") + office.yearDatabase() +
                  QStringLiteral(" esiste ma non e' possibile leggerlo\rControllare i permessi di "
                                 "accesso al file\rContattare la Veldorant servizi"));
    EXPECT_EQ(contents(office.yearDatabase()), before);
}

// However long the archive folder, the compaction window names the year database within its box:
// the folder shortened in the middle, the file's name whole, the whole path in the tooltip.
TEST_F(CompactionTest, TheYearDatabaseIsNamedWithinItsBoxWhateverItsFolder)
{
    const QString folder = office.root() + u'/' + QString(60, u'a') + u'/' + QString(60, u'b') +
                           QStringLiteral("/archivio 770");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString &name : {QStringLiteral("Z7702007.MDB"), QStringLiteral("SQXQXXXX.MDB")})
        ASSERT_TRUE(QFile::copy(office.archive() + u'/' + name, folder + u'/' + name));
    office.setSetting(QStringLiteral("PERCORSOARCHIVI"), folder);
    MDI770 window;
    window.load();
    window.menuItem(QStringLiteral("CompattaArc770"))->trigger();
    COMPATTA *compaction = window.compactionWindow();
    ASSERT_TRUE(compaction);
    auto *label = compaction->findChild<QLabel *>(QStringLiteral("Label1_1"));
    EXPECT_EQ(txtest::shownPath(label, {}), folder + QStringLiteral("/Z7702007.MDB"));
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("/Z7702007.MDB")))
        << label->text().toStdString();
    EXPECT_EQ(txtest::layoutFaults(compaction).join(u'\n').toStdString(), std::string());
    txtest::screenshot(compaction, QStringLiteral("compatta_long_folder"));
}

// The launcher and its compaction window show whole, before the work and while it goes on.
TEST_F(CompactionTest, TheWindowsShowWhole)
{
    MDI770 window;
    window.load();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    EXPECT_EQ(txtest::layoutFaults(&window).join(u'\n').toStdString(), std::string());
    txtest::screenshot(&window, QStringLiteral("mdi770"));
    window.menuItem(QStringLiteral("CompattaArc770"))->trigger();
    COMPATTA *compaction = window.compactionWindow();
    ASSERT_TRUE(compaction);
    EXPECT_EQ(txtest::layoutFaults(compaction).join(u'\n').toStdString(), std::string());
    txtest::screenshot(compaction, QStringLiteral("compatta"));
    // The notice of the work going on is shown only while it runs.
    compaction->findChild<QLabel *>(QStringLiteral("Label3"))->show();
    EXPECT_EQ(txtest::layoutFaults(compaction).join(u'\n').toStdString(), std::string());
    txtest::screenshot(compaction, QStringLiteral("compatta_running"));
}
