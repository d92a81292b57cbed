/*
 * Tests the program's start-up, CONTROLLOPROCEDURA, along with the single-instance claim, the
 * readable-file check and the registry read. A start that should end the program runs through
 * runInChild, with the answers for its message boxes; the parent then checks how the child ended,
 * which boxes it showed and what stands in the archive folder. The TempArchive is built before the
 * fork, so the child works on the folders and settings it made. Starts that should succeed run in
 * the test process itself, because the assertions read the globals they set, such as FILEDATABASE.
 * For the instance tests, FirstStart keeps another process alive in the role of the program
 * already running.
 */
#include "common.h"
#include "platform/dialogs.h"
#include "platform/instance.h"
#include "platform/registry.h"
#include "tests/support/child_process.h"
#include "tests/support/long_temp_folder.h"
#include "tests/support/temp_archive.h"
#include "tests/support/unreadable_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using txtest::ChildResult;
using txtest::runInChild;
using txtest::TempArchive;

namespace {

// Returns an empty array when the file cannot be opened, which differs from the 32-byte hash of an
// empty file. Two unreadable files would compare equal, so a caller has to know that at least one
// side can be read.
QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

const QString kM1Title = QStringLiteral("Controllo procedura 770/2007 Semplificato");
const QString kM1Text =
    QStringLiteral("Non trovata procedura Mirvalo\r\rContattare Veldorant Servizi");
// Titles are compared whole, so the blank at the start and the " - " at the end count. In the
// message texts \r separates the lines.
const QString kM2Title = QStringLiteral(" Gestione Modello 770/2007 (Semplificato) - ");

// Covers two ways for the value to be missing: no settings file at all, and a file whose value is
// not a plain text. Both must give the same box and stop before the year database is made.
TEST(Startup, MissingArchiveValueEndsWithM1AndTouchesNothing)
{
    struct Case
    {
        const char *name;
        bool withSettings;
        bool listValue; // a value of another type reads as missing
    };
    for (const Case &c :
         {Case{"no settings file", false, false}, Case{"value of another type", true, true}}) {
        SCOPED_TRACE(c.name);
        TempArchive office(TempArchive::Options{true, c.withSettings, true});
        if (c.listValue) {
            QFile f(office.settingsFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The unquoted comma turns the value into a list of two instead of one text, which is
            // what listValue asks for. Opening with WriteOnly replaces the settings TempArchive
            // wrote.
            f.write("[General]\nPERCORSOARCHIVI=a, b\n");
            f.close();
        }
        // The start ends its process here, so it runs in a child; vbOK is the answer given to the
        // one box expected.
        const ChildResult r = runInChild([] { CONTROLLOPROCEDURA(); }, {vbOK});
        EXPECT_TRUE(r.ended);
        // An ASSERT, not an EXPECT: with no box shown, boxes[0] below would read past the end of
        // the list.
        ASSERT_EQ(r.boxes.size(), 1);
        EXPECT_EQ(r.boxes[0].title, kM1Title);
        EXPECT_EQ(r.boxes[0].text, kM1Text);
        EXPECT_EQ(r.boxes[0].icon, vbCritical);
        EXPECT_EQ(r.boxes[0].buttons, vbOKOnly);
        EXPECT_FALSE(QFile::exists(office.yearDatabase()));
    }
}

TEST(Startup, MissingTemplateEndsWithM2EvenWhenTheYearDatabaseExists)
{
    TempArchive office(TempArchive::Options{false, true, true});
    // An empty file is enough to make the year database exist. The start must still ask for the
    // template rather than carry on with what it finds.
    QFile year(office.yearDatabase());
    ASSERT_TRUE(year.open(QIODevice::WriteOnly));
    year.close();
    const ChildResult r = runInChild([] { CONTROLLOPROCEDURA(); }, {vbOK});
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].title, kM2Title);
    EXPECT_EQ(r.boxes[0].text, QStringLiteral("Attenzione !!!!\rNon esiste file ") +
                                   office.archive() + QStringLiteral("/SQXQXXXX.MDB\r") +
                                   QStringLiteral("Contattare la Veldorant servizi"));
    EXPECT_EQ(r.boxes[0].icon, vbCritical);
}

// A file the start-up needs that is there but cannot be read (its permissions) is not taken for a
// missing one: the start-up says so, naming what to check, and ends; nothing is made in the year
// database's place and nothing is touched.
TEST(Startup, UnreadableFileIsNotTakenForAMissingOne)
{
    const struct
    {
        const char *what;
        // A pointer to a member function, because the path depends on the TempArchive, which is
        // made anew for each case; (office.*c.path)() resolves it.
        QString (TempArchive::*path)() const;
    } cases[] = {{"the year database", &TempArchive::yearDatabase},
                 {"the template", &TempArchive::templatePath}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempArchive office;
        // Both files are put in place, so the one that gets locked is the only obstacle in either
        // case.
        ASSERT_TRUE(QFile::copy(office.templatePath(), office.yearDatabase()));
        const QString path = (office.*c.path)();
        // Taken before the permissions go, since digest gives an empty array for a file it cannot
        // open.
        const QByteArray before = digest(path);
        const QStringList files = QDir(office.archive()).entryList(QDir::Files | QDir::Hidden);
        ChildResult r;
        {
            // The lock lives only in this block. The permissions must be back before digest(path)
            // runs again below, or the comparison would fail on an empty result.
            const txtest::NoPermissions locked(path);
            r = runInChild(
                [path] {
                    // Permission bits do not hold back a privileged user such as root, so the
                    // child first asserts that they apply to it and that the file really is
                    // unreadable. A failed ASSERT returns from the lambda, and the start is then
                    // not called.
                    ASSERT_TRUE(txtest::readByPermissions());
                    ASSERT_FALSE(ESISTEFILE(path)) << "the file can still be read";
                    CONTROLLOPROCEDURA();
                },
                {vbOK});
        }
        EXPECT_TRUE(r.ended);
        ASSERT_EQ(r.boxes.size(), 1);
        EXPECT_EQ(r.boxes[0].title, kM2Title);
        EXPECT_EQ(r.boxes[0].text, QStringLiteral("Attenzione !!!!\rIl file ") + path +
                                       QStringLiteral(" esiste ma non e' possibile leggerlo\r"
                                                      "Controllare i permessi di accesso al file\r"
                                                      "Contattare la Veldorant servizi"));
        EXPECT_EQ(r.boxes[0].icon, vbCritical);
        EXPECT_EQ(r.boxes[0].buttons, vbOKOnly);
        EXPECT_EQ(digest(path), before);
        // Hidden files are listed too, so a leftover under a dotted name would show as a
        // difference.
        EXPECT_EQ(QDir(office.archive()).entryList(QDir::Files | QDir::Hidden), files);
    }
}

// The missing folder is reported as M2, under the same title as a missing template, and the start
// must not create the folder to help itself.
TEST(Startup, ArchiveFolderThatDoesNotExistEndsWithM2)
{
    TempArchive office;
    office.setSetting(QStringLiteral("PERCORSOARCHIVI"), office.root() + QStringLiteral("/none"));
    const ChildResult r = runInChild([] { CONTROLLOPROCEDURA(); }, {vbOK});
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].title, kM2Title);
    EXPECT_FALSE(QDir(office.root() + QStringLiteral("/none")).exists());
}

TEST(Startup, CopiesTheTemplateOnceAndSetsThePaths)
{
    TempArchive office;
    // Called without a child: this start returns, and the globals checked next are those of the
    // test process.
    CONTROLLOPROCEDURA();
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
    EXPECT_EQ(DIRARCHIVI, office.archive());
    EXPECT_EQ(DIRPROGRAMMI, office.programs());
    EXPECT_EQ(FILEDATABASE, office.archive() + QStringLiteral("/Z7702007.MDB"));
    EXPECT_EQ(FILESFONDO, office.archive() + QStringLiteral("/SFONDOE.JPG"));
    EXPECT_EQ(DIRMODULI, office.programs() + QStringLiteral("/MODULI770"));
    ASSERT_TRUE(QFile::exists(office.yearDatabase()));
    // Safe from the two-empty-digests case only for a year database that exists, hence the ASSERT
    // before it; the digests must be taken before the INSERT below changes the file.
    EXPECT_EQ(digest(office.yearDatabase()), digest(office.templatePath()))
        << "the year database is the template byte for byte";

    // Data entered since then survive the next start.
    APRIDATABASE();
    // The row serves as a marker: if the second start copied the template again, the 7 would be
    // gone.
    DATABASE.execute(QStringLiteral("INSERT INTO RELEASE (RELEASE) VALUES (?)"), {7});
    // The database is closed so that the second start begins without an open connection, as a
    // newly launched program does.
    CHIUDIDATABASE();
    CONTROLLOPROCEDURA();
    APRIDATABASE();
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT RELEASE FROM RELEASE")).toInt(), 7);
    // A copy made under a temporary name must have been renamed or removed by now, so no name may
    // end in .tmp.
    const QStringList left = QDir(office.archive()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        EXPECT_FALSE(name.endsWith(QLatin1String(".tmp"))) << name.toStdString();
}

// Paths are joined by plain concatenation, without tidying. An archive setting that ends in a
// slash gives "//Z7702007.MDB", which the file system treats as a single slash, and with no
// programs folder DIRMODULI becomes "/MODULI770".
TEST(Startup, PathsAreUsedAsConfigured)
{
    TempArchive office(TempArchive::Options{true, true, false});
    office.setSetting(QStringLiteral("PERCORSOARCHIVI"), office.archive() + QStringLiteral("/"));
    CONTROLLOPROCEDURA();
    EXPECT_EQ(DIRPROGRAMMI, QString());
    EXPECT_EQ(DIRMODULI, QStringLiteral("/MODULI770"));
    EXPECT_EQ(FILEDATABASE, office.archive() + QStringLiteral("//Z7702007.MDB"));
    EXPECT_TRUE(QFile::exists(office.yearDatabase()));
}

TEST(Startup, FailedCopyLeavesNoHalfDatabaseAndSaysSo)
{
    // A folder standing where the year database belongs: the copy cannot be put in place.
    TempArchive office;
    // mkpath makes a directory under the year database's own name.
    ASSERT_TRUE(QDir().mkpath(office.yearDatabase()));
    const ChildResult r = runInChild([] { CONTROLLOPROCEDURA(); }, {vbOK});
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].title, kM2Title);
    EXPECT_TRUE(r.boxes[0].text.contains(office.yearDatabase()));
    EXPECT_EQ(r.boxes[0].icon, vbCritical);
    EXPECT_TRUE(QFileInfo(office.yearDatabase()).isDir());
    // QDir::Files leaves directories out, so the folder in the way is not listed and the template
    // is the only name expected.
    EXPECT_EQ(QDir(office.archive()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"SQXQXXXX.MDB"}))
        << "no half-written copy is left behind";
}

// A template that is damaged, is no database, or lacks a table is reported before a year
// database is made from it, and none is left: the next start says the same instead of every
// program failing on a bad year database.
TEST(Startup, BadTemplateIsReportedAndMakesNoYearDatabase)
{
    const struct
    {
        const char *name;
        // Damages the template at the given path before the start sees it.
        std::function<void(const QString &)> spoil;
        const char *problem;
    } cases[] = {
        {"pages overwritten",
         [](const QString &path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Writes 2048 bytes at 4096, 20480, 36864 and so on. The first 4096 bytes stay, and
             // with them SQLite's file header, so a look at the header alone would not find this
             // damage.
             for (qint64 at = 4096; at < f.size(); at += 4 * 4096) {
                 f.seek(at);
                 f.write(QByteArray(2048, '\xA5'));
             }
         },
         "archivio danneggiato o di formato non riconosciuto"},
        {"not a database",
         [](const QString &path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // No SQLite header at all, yet the message expected is the same as for overwritten
             // pages.
             f.write(QByteArray(8192, 'x'));
         },
         "archivio danneggiato o di formato non riconosciuto"},
        {"a table missing",
         [](const QString &path) {
             // Uses sqlite3 directly on the template, leaving the program's DATABASE out of it.
             // The result is still a sound database, so only a check for the tables themselves can
             // refuse it.
             sqlite3 *db = nullptr;
             ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(db, "DROP TABLE QUADROST", nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         },
         "manca la tabella QUADROST"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempArchive office;
        c.spoil(office.templatePath());
        // Taken after the spoiling: the starts must leave the damaged template exactly as they
        // found it, without attempting a repair.
        const QByteArray before = digest(office.templatePath());
        // The second round meets what the first one left. Had a year database been made from the
        // bad template, it would show in the file list or change the second message.
        for (int start = 0; start < 2; ++start) {
            const ChildResult r = runInChild([] { CONTROLLOPROCEDURA(); }, {vbOK});
            EXPECT_TRUE(r.ended);
            ASSERT_EQ(r.boxes.size(), 1);
            EXPECT_EQ(r.boxes[0].title, kM2Title);
            EXPECT_EQ(r.boxes[0].text, QStringLiteral("Attenzione !!!!\rIl file ") +
                                           office.templatePath() +
                                           QStringLiteral(" non e' un archivio valido\r(") +
                                           QLatin1String(c.problem) +
                                           QStringLiteral(")\rContattare la Veldorant servizi"));
            EXPECT_EQ(r.boxes[0].icon, vbCritical);
            EXPECT_EQ(QDir(office.archive()).entryList(QDir::Files | QDir::Hidden),
                      QStringList({"SQXQXXXX.MDB"}));
        }
        EXPECT_EQ(digest(office.templatePath()), before);
    }
}

// Under a file-size limit a write past it fails like any other write, with the program's own
// message, instead of a signal ending the program without a word.
TEST(Startup, WriteBeyondTheFileSizeLimitIsAnOrdinaryFailure)
{
    TempArchive office;
    const ChildResult r = runInChild(
        [] {
            std::signal(SIGXFSZ, SIG_DFL); // as a program starts
            // Soft and hard limit are both 4096 bytes, less than the template needs, so the copy
            // fails part way. The limit is set inside the child because it holds for a whole
            // process and would otherwise stay with the tests that follow.
            struct rlimit limit = {4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            CONTROLLOPROCEDURA();
        },
        {vbOK});
    // Tells a normal end from a death by SIGXFSZ, whose default action terminates the process
    // before any box could be shown.
    EXPECT_TRUE(r.ended) << "the program did not end by itself";
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_TRUE(r.boxes[0].text.contains(QStringLiteral("Non e' possibile creare il file ") +
                                         office.yearDatabase()));
    // The part of the copy written before the limit was reached must have been removed.
    EXPECT_EQ(QDir(office.archive()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"SQXQXXXX.MDB"}));
}

// A first start of the program of the given title (by default the one set), running in a process
// of its own from its making until its end, which lets it go.
class FirstStart
{
public:
    // Forks the first program and returns when it has called claimInstance. The ready pipe carries
    // one byte from child to parent as that signal; the release pipe carries no data, since
    // closing its write end is what lets the child go. An empty title keeps the one inherited
    // through the fork.
    explicit FirstStart(const QString &title = QString())
    {
        // running stays false on this path, which is why the tests assert it before going on.
        if (::pipe(release) != 0 || ::pipe(ready) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        first = ::fork();
        // The child first closes its own copy of the release pipe's write end; while that copy was
        // open, its read below could not reach end of file.
        if (first == 0) {
            ::close(release[1]);
            if (!title.isEmpty())
                setAppTitle(title);
            claimInstance();
            char c = 1;
            // Sent after claimInstance, so that a second start made by the parent cannot get ahead
            // of the claim.
            [[maybe_unused]] auto w = ::write(ready[1], &c, 1);
            // Blocks until every copy of the write end is closed. Processes forked while this
            // object lives inherit a copy too, so they have to be gone before the destructor can
            // finish.
            [[maybe_unused]] auto r = ::read(release[0], &c, 1);
            releaseInstance();
            // Leaves without running destructors or exit handlers, so the child does not clean up
            // objects copied from the test process, such as its TempArchive.
            std::_Exit(0);
        }
        char c;
        running = ::read(ready[0], &c, 1) == 1;
    }
    // The order matters: closing the write end releases the child, and only then can waitpid
    // return. Waiting first would block both processes for good.
    ~FirstStart()
    {
        ::close(release[1]);
        if (first > 0)
            ::waitpid(first, nullptr, 0);
        // Descriptors still at -1 after a failed pipe only make close return an error.
        for (int fd : {release[0], ready[0], ready[1]})
            ::close(fd);
    }
    // A copy would close the same descriptors and wait for the same child a second time.
    FirstStart(const FirstStart &) = delete;
    FirstStart &operator=(const FirstStart &) = delete;

    bool running = false;

private:
    int release[2] = {-1, -1};
    int ready[2] = {-1, -1};
    // Stays -1 when nothing was forked; the destructor tests for a positive value because
    // waitpid(-1) would wait for any child of the test program.
    pid_t first = -1;
};

TEST(Startup, SecondInstanceEndsSilently)
{
    TempArchive office;
    // Set before either fork, so both processes inherit the same title and the second one looks
    // for the first under it.
    setAppTitle(QStringLiteral("txstartuptest"));
    {
        const FirstStart first;
        ASSERT_TRUE(first.running);

        // No answers are passed, as a second instance must end without showing a box.
        const ChildResult r = runInChild([] { CONTROLLOPROCEDURA(); });
        EXPECT_TRUE(r.ended) << "returned " << r.returned << " exit " << r.exitCode;
        EXPECT_TRUE(r.boxes.isEmpty());
        EXPECT_FALSE(QFile::exists(office.yearDatabase())) << "it ends before any file is touched";
    }
    setAppTitle(QString());
}

// A second start finds the program already running however long the temporary folder, whose
// path leaves a listener's socket little room.
TEST(Startup, ASecondStartFindsTheFirstWhateverTheTemporaryFolder)
{
    // Every length around the one where the socket's path reaches its limit, then longer ones.
    QList<int> lengths = {0, 100, 200};
    // Adds 76 to 92 in steps of one, 17 lengths, so that an error of a single character at the
    // limit is caught.
    for (int length = 76; length <= 92; ++length)
        lengths << length;
    for (const int length : lengths) {
        SCOPED_TRACE(length);
        // Must be in place before FirstStart forks, so that both processes derive the socket's
        // path from the same folder.
        const txtest::LongTemporaryFolder folder(length);
        // Process id and length make the title unique: process 1234 at length 80 gives
        // "txfinds1234x80", which a start from another length or another test run cannot answer
        // to.
        const QString title = QStringLiteral("txfinds%1x%2").arg(::getpid()).arg(length);
        const FirstStart first(title);
        ASSERT_TRUE(first.running);
        const ChildResult second = runInChild([&] {
            setAppTitle(title);
            EXPECT_FALSE(claimInstance()) << "the first start is found";
        });
        // The lambda runs to its end without ending the program, so the child reports returned
        // rather than ended.
        EXPECT_TRUE(second.returned);
    }
}

// A program leaves no socket file of its listener in the temporary folder, whether it ends itself
// or a test's program part runs to its end; a part forked from a test program shares the test
// program's listener and makes none of its own.
TEST(Startup, ProgramsLeaveNoSocketFileBehind)
{
    // Lists the files beside the title's socket whose names contain the title in lower case.
    // QDir::System is needed because a socket is not a regular file and would be skipped without
    // it. The names are joined into one string for comparing before and after.
    const auto socketFiles = [](const QString &title) {
        return QFileInfo(programSocket(title))
            .dir()
            .entryList({QLatin1Char('*') + title.toLower() + QLatin1Char('*')},
                       QDir::Files | QDir::System | QDir::Hidden)
            .join(QLatin1Char(' '))
            .toStdString();
    };
    const struct
    {
        const char *how;
        bool ownTitle; // the part runs as a program of its own, not as the test program
        bool ends;
    } cases[] = {{"a program that ends itself", true, true},
                 {"a program part that returns", true, false},
                 {"a part of the test program that ends", false, true}};
    const QString testTitle = appTitle();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        const QString title =
            c.ownTitle ? QStringLiteral("txsockets%1x%2").arg(::getpid()).arg(c.ends) : testTitle;
        // Compared with the state before rather than with nothing, since the test program's own
        // listener may already have a socket file under testTitle.
        const std::string before = socketFiles(title);
        const ChildResult r = runInChild([&] {
            setAppTitle(title);
            EXPECT_TRUE(claimInstance());
            // Without this check, a claim that made no socket file would pass the comparison after
            // the child too.
            EXPECT_FALSE(socketFiles(title).empty()) << "it listens";
            if (c.ends)
                endProgram(0);
        });
        EXPECT_TRUE(c.ends ? r.ended : r.returned);
        EXPECT_EQ(socketFiles(title), before);
    }
    // setAppTitle ran in the children only, so the test program's own title must be unchanged.
    EXPECT_EQ(appTitle(), testTitle);
}

// A folder, a missing path and an empty path all count as no file. The size check at the end shows
// that testing the file neither truncates it nor adds to it.
TEST(Startup, FileExistsOnlyForReadableFiles)
{
    TempArchive office;
    const QString file = office.archive() + QStringLiteral("/file.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc");
    f.close();
    EXPECT_TRUE(ESISTEFILE(file));
    EXPECT_FALSE(ESISTEFILE(office.archive()));
    EXPECT_FALSE(ESISTEFILE(office.archive() + QStringLiteral("/none")));
    EXPECT_FALSE(ESISTEFILE(QString()));
    EXPECT_EQ(QFileInfo(file).size(), 3);
}

// A value that is missing and a key that is unknown both read as empty text, with no error. Blanks
// around a value belong to it and come back untrimmed.
TEST(Registry, ReadsTextValuesOnly)
{
    TempArchive office;
    const QString key = QStringLiteral("SOFTWARE\\VELDORANT\\MIRVALO");
    EXPECT_EQ(LEGGIREGISTRO(HKEY_CURRENT_USER, key, QStringLiteral("PERCORSOARCHIVI")),
              office.archive());
    EXPECT_EQ(LEGGIREGISTRO(HKEY_CURRENT_USER, key, QStringLiteral("NONE")), QString());
    EXPECT_EQ(LEGGIREGISTRO(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\OTHER\\KEY"),
                            QStringLiteral("PERCORSOARCHIVI")),
              QString());
    office.setSetting(QStringLiteral("SPAZI"), QStringLiteral(" /con spazi "));
    EXPECT_EQ(LEGGIREGISTRO(HKEY_CURRENT_USER, key, QStringLiteral("SPAZI")),
              QStringLiteral(" /con spazi "));
}

} // namespace
