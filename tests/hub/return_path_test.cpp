// The close-down every task program shares: it lets the database go, brings txhub back and ends.
#include "hub_fixture.h"

#include "common.h"
#include "platform/instance.h"
#include "tests/support/child_process.h"
#include "ui/task_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <clocale>
#include <csignal>
#include <locale.h>
#include <unistd.h>

#if __has_include("frontespizio_window.h")
#include "frontespizio_window.h"
#define HAVE_TXCOVER 1
#endif

using hubtest::HubTest;

namespace {

// The smallest task window: its own title, its tables, and a choice to stay open.
class ProvaWindow : public TaskWindow
{
public:
    ProvaWindow() : TaskWindow(QStringLiteral("Prova")) {}
    bool stay = false;
    bool tablesClosed = false;

protected:
    void closeTables() override
    {
        tablesClosed = true;
        RSFRONTESPIZIO.close();
    }
    bool queryUnload() override { return !stay; }
};

} // namespace

TEST_F(HubTest, TaskWindowStartsAsEveryTaskProgram)
{
    ProvaWindow window;
    window.commonStartUp();
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral(" Gestione Modello 770/2007 (Semplificato) - Prova"));
    EXPECT_EQ(window.size(),
              QSize(TaskWindow::twipsToPixelsX(12120), TaskWindow::twipsToPixelsY(9120)));
    EXPECT_EQ(window.panel1()->text(), QStringLiteral("Release ") + TaskWindow::releaseLabel());
    EXPECT_EQ(window.panel2()->text(), QString());
    EXPECT_EQ(FILEDATABASE, office.yearDatabase());
    EXPECT_TRUE(QFile::exists(office.yearDatabase()));
}

// Closing the window closes its tables and the database, starts txhub with no arguments and
// ends; a window that chooses to stay does none of it.
TEST_F(HubTest, TaskWindowCloseBringsTheHubBack)
{
    const QString hub = writeStandIn(QStringLiteral("txhub"));
    auto result = txtest::runInChild([] {
        ProvaWindow window;
        window.commonStartUp();
        openDatabaseOrEnd(window.windowTitle());
        RSFRONTESPIZIO = DATABASE.openTable(QStringLiteral("FRONTESPIZIO"));
        window.show();
        window.stay = true;
        window.close();
        if (!window.isVisible() || window.tablesClosed || !DATABASE.isOpen())
            ADD_FAILURE() << "the window did not stay as it chose";
        window.stay = false;
        window.close();
    });
    EXPECT_TRUE(result.ended);
    EXPECT_TRUE(result.boxes.isEmpty());
    EXPECT_EQ(standInArguments(QStringLiteral("txhub")), QStringList{hub});
    EXPECT_FALSE(db::Database::inUse(office.yearDatabase()));
    EXPECT_FALSE(QFile::exists(office.archive() + QStringLiteral("/Z7702007.LDB")));
}

// No txhub in the programs folder: nothing is said, and the program still ends.
TEST_F(HubTest, TaskWindowCloseWithoutHubEnds)
{
    const auto result = txtest::runInChild([] {
        ProvaWindow window;
        window.commonStartUp();
        window.show();
        window.close();
    });
    EXPECT_TRUE(result.ended);
    EXPECT_TRUE(result.boxes.isEmpty());
}

#ifdef HAVE_TXCOVER

namespace {

bool italianLocaleInstalled()
{
    locale_t loc = newlocale(LC_ALL_MASK, "it_IT.UTF-8", locale_t(0));
    if (!loc)
        return false;
    freelocale(loc);
    return true;
}

// The process running the given executable, 0 when none does.
pid_t runningProgram(const QString &executable)
{
    const QString wanted = QFileInfo(executable).canonicalFilePath();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == wanted)
            return pid;
    }
    return 0;
}

} // namespace

// The whole round: txcover, the real task program, closes and the real txhub comes back, runs
// its checks and its release step, and waits with its menu.
TEST_F(HubTest, ClosingTxcoverBringsTheRealHubBack)
{
    const QString built = QStringLiteral(TX_PROGRAMS_DIR) + QStringLiteral("/txhub");
    if (!QFile::exists(built))
        GTEST_SKIP() << "txhub is not built";
    if (!italianLocaleInstalled())
        GTEST_SKIP() << "the it_IT.UTF-8 locale is not installed";
    const QString hub = office.programs() + QStringLiteral("/txhub");
    ASSERT_TRUE(QFile::copy(built, hub));
    const QString hubName = programSocket(QStringLiteral("txhub"));

    const QByteArray savedLocale = qgetenv("LC_ALL");
    qputenv("LC_ALL", "it_IT.UTF-8");
    const auto result = txtest::runInChild([] {
        platform::setAppTitle(QStringLiteral("txcover"));
        FRONTESPIZIO window;
        window.Form_Load();
        window.show();
        window.close();
    });
    if (savedLocale.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", savedLocale);
    EXPECT_TRUE(result.ended);
    EXPECT_TRUE(result.boxes.isEmpty());

    // The hub answers by its title once it has loaded, and it has added the release row.
    bool answered = false;
    int releaseRows = 0;
    for (int waited = 0; waited < 15000 && !(answered && releaseRows == 1); waited += 100) {
        QThread::msleep(100);
        QLocalSocket probe;
        probe.connectToServer(hubName);
        answered = probe.waitForConnected(200);
        try {
            auto check = db::Database::open(office.yearDatabase());
            releaseRows = check.scalar(QStringLiteral("SELECT count(*) FROM \"RELEASE\"")).toInt();
            check.close();
        } catch (const db::DbError &) {
        }
    }
    const pid_t pid = runningProgram(hub);
    EXPECT_TRUE(answered);
    EXPECT_EQ(releaseRows, 1);
    EXPECT_NE(pid, 0);
    // It waits with the database closed.
    EXPECT_FALSE(db::Database::inUse(office.yearDatabase()));
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        for (int waited = 0;
             waited < 5000 && QFileInfo::exists(QStringLiteral("/proc/%1/exe").arg(pid)) &&
             runningProgram(hub) == pid;
             waited += 50)
            QThread::msleep(50);
    }
    // Stopped from outside, the hub could not remove its socket file.
    QLocalServer::removeServer(hubName);
}

#endif
