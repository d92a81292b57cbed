// The launcher's menu: hand-over to the task programs, help, about box and exit.
#include "compatta_window.h"
#include "hub_fixture.h"
#include "mdi770.h"

#include "common.h"
#include "left_out.h"
#include "tests/support/child_process.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <unistd.h>

using namespace platform;
using hubtest::HubTest;

namespace {

struct Launch
{
    const char *item;
    const char *program;
};

// Every menu item that hands over to a program.
constexpr Launch LAUNCHES[] = {
    {"IMPORTAVD", "txfeedin"},
    {"IMPORTAZIONESELETTIVA", "txpickin"},
    {"TABPERCIPIENTI", "txpayees"},
    {"TABPARCELLE", "txfees"},
    {"TABSOSTITUTI", "txagents"},
    {"RECAPARC", "txfeesprev"},
    {"DICHIARAZ", "txcover"},
    {"QLAVDIP", "txempl"},
    {"QLAVAUT", "txfreel"},
    {"QUAST", "txsheetst"},
    {"QUASX", "txsheetsx"},
    {"UtilityFiliali", "txbranch"},
    {"STDICHIARAZMODLASER", "txprint"},
    {"STDICHIARAZMODLASERQUAD", "txprintchk"},
    {"FORNITOREMAGNETICO", "txsender"},
    {"SCARICODICHIARAZ", "txsend"},
    {"IMPORTDICHIARAZ", "txreload"},
    {"RECAFORN", "txsendprev"},
    {"help3", "txfieldmap"},
};

void loadAndChoose(const QString &item)
{
    MDI770 window;
    window.load();
    QAction *action = window.menuItem(item);
    if (!action) {
        ADD_FAILURE() << "no menu item " << item.toStdString();
        return;
    }
    action->trigger();
}

} // namespace

// A menu item starts its program with the release label as the only argument, and the hub ends
// having let the database go.
TEST_F(HubTest, MenuItemsStartTheirProgram)
{
    for (const Launch &l : LAUNCHES) {
        SCOPED_TRACE(l.item);
        const QString program = QLatin1String(l.program);
        const QString path = writeStandIn(program);
        const auto result = txtest::runInChild([&] { loadAndChoose(QLatin1String(l.item)); });
        EXPECT_TRUE(result.ended);
        EXPECT_TRUE(result.boxes.isEmpty());
        EXPECT_EQ(standInArguments(program), (QStringList{path, QStringLiteral("1.01")}));
        EXPECT_FALSE(db::Database::inUse(office.yearDatabase()));
    }
}

// A program that is not there: no message, and the hub is gone all the same.
TEST_F(HubTest, MissingProgramEndsTheHubSilently)
{
    const auto result = txtest::runInChild([] { loadAndChoose(QStringLiteral("QUAST")); });
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.boxes.isEmpty());
}

// A program that already runs is brought to the front; no second copy is started.
TEST_F(HubTest, RunningProgramIsActivated)
{
    writeStandIn(QStringLiteral("txsendprev"));
    QLocalServer running;
    ASSERT_TRUE(running.listen(programSocket(QStringLiteral("txsendprev"))));
    const auto result = txtest::runInChild([] { loadAndChoose(QStringLiteral("RECAFORN")); });
    EXPECT_TRUE(result.ended);
    ASSERT_TRUE(running.waitForNewConnection(5000));
    QLocalSocket *socket = running.nextPendingConnection();
    ASSERT_TRUE(socket);
    if (socket->bytesAvailable() == 0)
        socket->waitForReadyRead(2000);
    EXPECT_TRUE(socket->readAll().startsWith("activate"));
    EXPECT_EQ(standInArguments(QStringLiteral("txsendprev"), 300),
              QStringList{QStringLiteral("<not started>")});
}

// The help items open the first page of their help, or fall back to the older help file.
TEST_F(HubTest, HelpItemsOpenTheirHelp)
{
    const struct
    {
        const char *item;
        const char *help;
    } cases[] = {
        {"help1", "helptel"},
        {"telamaticohelp", "helptel"},
        {"helpmappatura", "helpimp"},
        {"help2", "helpimp"},
    };
    MDI770 window;
    window.load();
    for (bool pages : {false, true}) {
        for (const auto &c : cases) {
            const QString folder = office.programs() + QLatin1Char('/') + QLatin1String(c.help);
            if (pages) {
                QDir().mkpath(folder);
                QFile page(folder + QStringLiteral("/contenuti.html"));
                ASSERT_TRUE(page.open(QIODevice::WriteOnly));
                page.write("<html><body>Guida</body></html>");
            }
            help.shown.clear();
            window.menuItem(QLatin1String(c.item))->trigger();
            ASSERT_EQ(help.shown.size(), 1) << c.item;
            EXPECT_EQ(help.shown[0],
                      pages ? QStringLiteral("topic ") + folder + QStringLiteral(" contenuti.html")
                            : QStringLiteral("finder ") + folder + QStringLiteral(".hlp"));
        }
    }
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
    EXPECT_TRUE(window.isVisible());
}

// The help pages built with the programs: each opens in the help window, and every link
// between them leads to a page that is there.
TEST_F(HubTest, BuiltHelpPagesOpenInTheHelpWindow)
{
    setHelpViewer(nullptr);
    office.setSetting(QStringLiteral("PERCORSOPROGRAMMI"), QStringLiteral(TX_PROGRAMS_DIR));
    MDI770 window;
    window.load();
    for (const char *item : {"help1", "help2"}) {
        window.menuItem(QLatin1String(item))->trigger();
        const QString help =
            qstrcmp(item, "help1") == 0 ? QStringLiteral("/helptel/") : QStringLiteral("/helpimp/");
        QTextBrowser *browser = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *candidate = w->findChild<QTextBrowser *>();
            if (w->objectName() == QLatin1String("HelpWindow") && w->isVisible() && candidate &&
                candidate->source().toLocalFile().contains(help))
                browser = candidate;
        }
        ASSERT_TRUE(browser) << item;
        EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("770")));
        // Centred over the launcher, with a way back from a page reached through a link.
        EXPECT_LE((browser->window()->frameGeometry().center() - window.frameGeometry().center())
                      .manhattanLength(),
                  4);
        auto *back = browser->window()->findChild<QPushButton *>(QStringLiteral("HelpBack"));
        ASSERT_TRUE(back);
        EXPECT_FALSE(back->isEnabled());
        EXPECT_TRUE(back->property("buttonFocusMark").toBool());
        const QUrl contents = browser->source();
        const QString other = QFileInfo(contents.toLocalFile())
                                  .dir()
                                  .entryList({QStringLiteral("*.html")}, QDir::Files)
                                  .filter(QRegularExpression(QStringLiteral("^(?!contenuti)")))
                                  .value(0);
        ASSERT_FALSE(other.isEmpty());
        browser->setSource(
            QUrl::fromLocalFile(QFileInfo(contents.toLocalFile()).dir().filePath(other)));
        ASSERT_TRUE(back->isEnabled());
        QTest::mouseClick(back, Qt::LeftButton);
        EXPECT_EQ(browser->source(), contents);
        browser->window()->close();
    }
    EXPECT_TRUE(office.dialogs.shown().isEmpty());

    static const QRegularExpression href(QStringLiteral("href=\"([^\"#:]+)[\"#]"));
    for (const char *helpName : {"helptel", "helpimp"}) {
        const QDir folder(QStringLiteral(TX_PROGRAMS_DIR) + QLatin1Char('/') +
                          QLatin1String(helpName));
        const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files);
        EXPECT_TRUE(pages.contains(QStringLiteral("contenuti.html")));
        for (const QString &name : pages) {
            QFile page(folder.filePath(name));
            ASSERT_TRUE(page.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(page.readAll());
            for (auto m = href.globalMatch(html); m.hasNext();) {
                const QString target = m.next().captured(1);
                EXPECT_TRUE(folder.exists(target))
                    << name.toStdString() << " -> " << target.toStdString();
            }
        }
    }
}

// The help page of the telematic file says what a run does with two declarations of one fiscal
// code and with the rows it leaves out, naming the merge by its menu item, and where the
// producer's fiscal code comes from, with nothing that sends the clerk to a file he does not have.
TEST(HelpPages, TheTelematicFilePageSaysWhatARunLeavesOut)
{
    QFile page(QStringLiteral(TX_PROGRAMS_DIR) + QStringLiteral("/helptel/creazione.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    for (const QString &words :
         {QStringLiteral("Due dichiarazioni con lo stesso codice fiscale"),
          QStringLiteral("codice azienda piu' basso"), QStringLiteral("non occupa il codice"),
          leftout::menuItems().last(), QStringLiteral("Righe non inserite nel file"),
          QStringLiteral("CODICEFISCALEPRODUTTORE")})
        EXPECT_TRUE(html.contains(words)) << words.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("README")));
}

TEST_F(HubTest, MissingHelpPageIsReported)
{
    setHelpViewer(nullptr);
    MDI770 window;
    window.load();
    office.dialogs.answer(vbOK);
    window.menuItem(QStringLiteral("help1"))->trigger();
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_TRUE(
        office.dialogs.last().text.contains(office.programs() + QStringLiteral("/helptel.hlp")));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(HubTest, AboutBoxShowsTheFoldersAsTheyAreOnDisk)
{
    MDI770 window;
    window.load();
    office.dialogs.answer(vbOK);
    window.menuItem(QStringLiteral("INFO1"))->trigger();
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    const txtest::Box &box = office.dialogs.last();
    EXPECT_EQ(box.title, QStringLiteral("Informazioni 770/2007 Semplificato"));
    EXPECT_EQ(box.icon, vbInformation);
    EXPECT_EQ(box.buttons, vbOKOnly);
    EXPECT_EQ(box.text, QStringLiteral("770/2007 SEMPLIFICATO - VERSIONE 1.01\r\rDIRECTORY "
                                       "PROGRAMMI:") +
                            office.programs() + QStringLiteral("\r\rDIRECTORY ARCHIVI:") +
                            office.archive());
}

// Uscita and the close box end the hub; an open compaction window goes first.
TEST_F(HubTest, ExitEndsTheHub)
{
    for (bool closeBox : {false, true}) {
        const auto result = txtest::runInChild([closeBox] {
            MDI770 window;
            window.load();
            window.menuItem(QStringLiteral("CompattaArc770"))->trigger();
            if (!window.compactionWindow() || !window.compactionWindow()->isVisible())
                ADD_FAILURE() << "no compaction window";
            if (closeBox)
                window.close();
            else
                window.menuItem(QStringLiteral("USCITA"))->trigger();
        });
        EXPECT_TRUE(result.ended);
        EXPECT_TRUE(result.boxes.isEmpty());
        EXPECT_FALSE(db::Database::inUse(office.yearDatabase()));
    }
}

// The programs tell the office what to do about the rows they leave out by naming the items of
// this menu that start the programs to use: each is there as they name it, and can be chosen.
TEST_F(HubTest, TheItemsTheAdviceOfTheProgramsNamesAreInTheMenu)
{
    MDI770 window;
    window.load();
    QStringList offered;
    for (const QAction *action : window.findChildren<QAction *>())
        if (action->isEnabled() && action->isVisible())
            offered << action->text().remove(u'&');
    for (const QString &item : leftout::menuItems())
        EXPECT_TRUE(offered.contains(item)) << item.toStdString();
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
}
