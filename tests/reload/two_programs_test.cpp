// The telematic run of txsend and the reload of txreload share the staging table: each program is
// run in a process of its own, as on two workstations, and meets the other half-way. Whichever
// comes second is refused with its message and changes nothing; the first ends with a right file
// or a right load; an owner that was killed leaves nothing behind that blocks the next.

#include "database_access.h"
#include "db/staging_owner.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "send_office.h"
#include "shared_state.h"
#include "supmagne_window.h"
#include "supricar_window.h"
#include "telematic_records.h"
#include "tests/support/child_process.h"
#include "tests/support/list_driver.h"
#include "tests/support/temp_archive.h"
#include "ui/entry_box.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using txtest::cf16;
using txtest::field;
using namespace platform;

namespace {

using txtest::COMPANY;
const QString DONE = QStringLiteral("Generazione file per invio telematico terminato");

QString inUse(const QString &refused)
{
    return QStringLiteral("Attenzione !!!!\rL'archivio di appoggio dei file telematici\rRisulta in "
                          "uso da altro utente o da altro programma\r(generazione file per invio "
                          "telematico o importazione file dichiarazioni in corso)\r") +
           refused +
           QStringLiteral("\rRipetere l'operazione al termine dell'elaborazione in corso");
}

const QString SEND_REFUSED = inUse(QStringLiteral("Non e' possibile generare i file per invio "
                                                  "telematico"));
const QString RELOAD_REFUSED = inUse(QStringLiteral("Non e' possibile importare il file "
                                                    "dichiarazioni"));

void click(QWidget *window, const QString &name)
{
    QWidget *w = window->findChild<QWidget *>(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    ASSERT_TRUE(w->isVisible()) << name.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
}

template <class W> std::unique_ptr<W> openWindow()
{
    auto window = std::make_unique<W>();
    window->load();
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return window;
}

// A run of txsend for both declarations, sent by the presenting company, up to the end of the
// run (the closing message is answered by the dialogs in use).
void send(SUPMAGNE &window)
{
    click(&window, QStringLiteral("cmdseltutti"));
    click(&window, QStringLiteral("CMDAPRILIST_2"));
    txtest::doubleClickLine(window.findChild<QListWidget *>(QStringLiteral("ListTabmin")), 0);
    auto *type = window.findChild<EntryBox *>(QStringLiteral("Text1_1"));
    type->setFocus();
    QTest::keyClick(type, Qt::Key_Backspace);
    type->typeText(QStringLiteral("10"));
    click(&window, QStringLiteral("cmdgenera_0"));
}

void readFile(SUPRICAR &window, const QString &name)
{
    auto *box = window.findChild<EntryBox *>(QStringLiteral("Text1"));
    box->setText(QString());
    box->setFocus();
    QTest::keyClicks(box, name);
    click(&window, QStringLiteral("CmdConferma_0"));
}

// Loads the first declaration of the list under a new company code.
void loadFirst(SUPRICAR &window, const QString &code)
{
    txtest::doubleClickLine(window.findChild<QListWidget *>(QStringLiteral("List1")), 0);
    auto *box = window.findChild<EntryBox *>(QStringLiteral("Text2"));
    box->setFocus();
    QTest::keyClicks(box, code);
    click(&window, QStringLiteral("CmdConferma_1"));
}

// Stops at the closing message of the telematic run, where every file is written and the staged
// rows are still there, until the test resumes the child.
class PauseAtTheEnd : public Dialogs
{
public:
    explicit PauseAtTheEnd(txtest::Child &child) : child(child), inner(dialogs())
    {
        setDialogs(this);
    }
    ~PauseAtTheEnd() override { setDialogs(&inner); }
    int message(const QString &title, const QString &text, int icon, int buttons) override
    {
        if (text.startsWith(DONE))
            child.pause();
        return inner.message(title, text, icon, buttons);
    }
    QString input(const QString &prompt, const QString &title, const QString &text) override
    {
        return inner.input(prompt, title, text);
    }

private:
    txtest::Child &child;
    Dialogs &inner;
};

class TwoPrograms : public txtest::SendOffice
{
protected:
    void SetUp() override
    {
        openOffice();
        txtest::addRow(QStringLiteral("QUADROST"), {{"CODAZI", "002"},
                                                    {"CFD", cf16(COMPANY)},
                                                    {"CFS", cf16(COMPANY)},
                                                    {"ST_1", "200612"},
                                                    {"ST_2", 1500.0}});
        CHIUDIDATABASE();
        // The file the reload reads: what txsend wrote for the same office.
        office->dialogs.answer(vbOK);
        {
            auto window = openWindow<SUPMAGNE>();
            send(*window);
        }
        CHIUDIDATABASE();
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        sent = file(1);
        ASSERT_EQ(txtest::readTelematicFile(sent).size(), 5);
        office->dialogs.clear();
    }

    // What the staging table holds, as one digest.
    static QByteArray staging()
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        db::Recordset rs = DATABASE.openQuery(QStringLiteral(
            "SELECT CODAZI, CFD, CAMPO, SERVIZIO FROM SUPPMAGNETICO ORDER BY rowid"));
        for (; !rs.eof(); rs.moveNext())
            for (const char *name : {"CODAZI", "CFD", "CAMPO", "SERVIZIO"})
                hash.addData(rs.text(QString::fromLatin1(name)).toUtf8() + '|');
        rs.close();
        return hash.result();
    }

    // What the staging table holds now, read with the year database opened and closed again.
    QByteArray stagedNow() const
    {
        office->openYearDatabase();
        const QByteArray staged = staging();
        CHIUDIDATABASE();
        return staged;
    }

    // The one box shown by a program that the owner of the staging table keeps out: `text`,
    // critical, under the window's caption.
    template <class W> void expectRefused(const W &window, const QString &text) const
    {
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(office->dialogs.last().text, text);
        EXPECT_EQ(office->dialogs.last().icon, vbCritical);
        EXPECT_EQ(office->dialogs.last().title, window.caption());
    }

    // The files of the archive folder that txsend writes.
    QStringList telematicFiles() const
    {
        return QDir(office->archive()).entryList({QStringLiteral("MOD77007.*")}, QDir::Files);
    }

    // A reload that reads the sent file in a child process and, once resumed, loads its first
    // declaration as company 009.
    static void reloadAndLoad(txtest::Child &child)
    {
        auto window = openWindow<SUPRICAR>();
        readFile(*window, QStringLiteral("MOD77007.001"));
        child.pause();
        // The file was written from the office's 002, which the question offers.
        if (auto *scripted = dynamic_cast<txtest::ScriptedDialogs *>(&platform::dialogs()))
            scripted->answerInput(QStringLiteral("2"));
        loadFirst(*window, QStringLiteral("9"));
    }

    // A run of txsend in a child process that pauses at its closing message.
    static void sendAndPause(txtest::Child &child)
    {
        PauseAtTheEnd pause(child);
        auto window = openWindow<SUPMAGNE>();
        send(*window);
    }

    QString sent;
};

TEST_F(TwoPrograms, AReloadWhileTxsendRunsIsRefusedAndTheFileIsRight)
{
    txtest::Child sender(sendAndPause, {vbOK});
    ASSERT_TRUE(sender.waitForPause());

    // The reload comes while the run still has its rows staged.
    const QByteArray staged = stagedNow();
    {
        office->dialogs.answer(vbOK);
        auto window = openWindow<SUPRICAR>();
        readFile(*window, QStringLiteral("MOD77007.001"));
        ASSERT_NO_FATAL_FAILURE(expectRefused(*window, RELOAD_REFUSED));
        EXPECT_TRUE(window->findChild<QWidget *>(QStringLiteral("FrameRichiesta"))->isVisible());
        EXPECT_EQ(staging(), staged) << "the refused reload changed the staged rows";
    }
    CHIUDIDATABASE();

    sender.resume();
    const txtest::ChildResult result = sender.finish();
    ASSERT_TRUE(result.returned);
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_TRUE(result.boxes[0].text.startsWith(DONE));
    // The run's file: the same declarations as the first file, with its own record Z.
    QFile first(sent), second(file(2));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), first.readAll());
    office->openYearDatabase();
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM SUPPMAGNETICO")).toInt(), 0);

    // Once the run is over, the reload reads the file.
    office->dialogs.clear();
    CHIUDIDATABASE();
    auto window = openWindow<SUPRICAR>();
    readFile(*window, QStringLiteral("MOD77007.002"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    EXPECT_TRUE(window->findChild<QWidget *>(QStringLiteral("FrameDich"))->isVisible());
}

TEST_F(TwoPrograms, TxsendWhileAReloadListsIsRefusedAndTheLoadIsWhole)
{
    txtest::Child reload(reloadAndLoad, {vbOK});
    ASSERT_TRUE(reload.waitForPause());

    const QByteArray staged = stagedNow();
    {
        office->dialogs.answer(vbOK);
        auto window = openWindow<SUPMAGNE>();
        send(*window);
        ASSERT_NO_FATAL_FAILURE(expectRefused(*window, SEND_REFUSED));
        EXPECT_EQ(staging(), staged) << "the refused run changed the staged rows";
        EXPECT_EQ(telematicFiles(), QStringList{QStringLiteral("MOD77007.001")});
        // The choices stay, for a run once the reload is over.
        EXPECT_EQ(window->findChild<QListWidget *>(QStringLiteral("List2"))->count(), 2);
        // The count of diskettes stages too.
        office->dialogs.answer(vbOK);
        click(window.get(), QStringLiteral("cmdcalcfloppy"));
        ASSERT_EQ(office->dialogs.shown().size(), 2);
        EXPECT_EQ(office->dialogs.last().text,
                  inUse(QStringLiteral("Non e' possibile calcolare il numero dei floppy "
                                       "necessari")));
        EXPECT_EQ(staging(), staged) << "the refused count changed the staged rows";
    }
    CHIUDIDATABASE();

    reload.resume();
    const txtest::ChildResult result = reload.finish();
    ASSERT_TRUE(result.returned);
    // The question of which declaration the file was written from, then the closing box.
    ASSERT_EQ(result.boxes.size(), 2);
    // Loaded under 009 beside the office's cover page of its fiscal code, as its copy.
    EXPECT_TRUE(result.boxes[1].text.startsWith(QStringLiteral("Dichiarazione:") + cf16(COMPANY) +
                                                QStringLiteral(" ALFA SRL acquisita\r\r")))
        << result.boxes[1].text.toStdString();
    EXPECT_TRUE(result.boxes[1].text.contains(QStringLiteral("La dichiarazione 009 e' registrata "
                                                             "come copia della dichiarazione 002")))
        << result.boxes[1].text.toStdString();
    // The declaration came in whole: its cover page and its line of section ST.
    office->openYearDatabase();
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT FR_3 FROM FRONTESPIZIO WHERE CODAZI = '009'"))
                  .toString(),
              QStringLiteral("ALFA SRL"));
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT ST_2 FROM QUADROST WHERE CODAZI = '009'"))
                  .toDouble(),
              1500.0);
}

// A program killed while it owns the staging table (a crash, a power cut on its workstation)
// leaves the table free for the next.
TEST_F(TwoPrograms, AKilledOwnerDoesNotBlockTheNextProgram)
{
    {
        txtest::Child reload(reloadAndLoad, {vbOK});
        ASSERT_TRUE(reload.waitForPause());
        reload.kill();
    }
    EXPECT_TRUE(QFile::exists(db::StagingOwner::lockFilePath(office->yearDatabase())))
        << "the killed reload could not remove its lock file";
    office->dialogs.answer(vbOK);
    {
        auto window = openWindow<SUPMAGNE>();
        send(*window);
    }
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_TRUE(office->dialogs.last().text.startsWith(DONE));
    EXPECT_EQ(txtest::readTelematicFile(file(2)).size(), 5);
    CHIUDIDATABASE();

    {
        txtest::Child sender(sendAndPause, {vbOK});
        ASSERT_TRUE(sender.waitForPause());
        sender.kill();
    }
    office->dialogs.clear();
    auto window = openWindow<SUPRICAR>();
    readFile(*window, QStringLiteral("MOD77007.002"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    ASSERT_TRUE(window->findChild<QWidget *>(QStringLiteral("FrameDich"))->isVisible());
    EXPECT_EQ(window->findChild<QListWidget *>(QStringLiteral("List1"))->count(), 2);
}

// The reload owns the table only while its list is offered: going back to the file choice lets
// it go, and a file it refuses keeps nothing.
TEST_F(TwoPrograms, TheReloadLetsTheTableGoWithItsList)
{
    QFile empty(office->archive() + QStringLiteral("/VUOTO.001"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    auto window = openWindow<SUPRICAR>();
    const QString lockFile = db::StagingOwner::lockFilePath(office->yearDatabase());
    readFile(*window, QStringLiteral("MOD77007.001"));
    EXPECT_TRUE(QFile::exists(lockFile));
    db::StagingOwner other;
    EXPECT_FALSE(other.take(office->yearDatabase()));
    click(window.get(), QStringLiteral("CmdSelPrec_0"));
    EXPECT_FALSE(QFile::exists(lockFile));
    EXPECT_TRUE(other.take(office->yearDatabase()));
    other.release();
    office->dialogs.answer(vbOK);
    readFile(*window, QStringLiteral("VUOTO.001"));
    EXPECT_TRUE(window->findChild<QWidget *>(QStringLiteral("FrameRichiesta"))->isVisible());
    EXPECT_FALSE(QFile::exists(lockFile));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_TRUE(office->dialogs.last().text.startsWith(
        QStringLiteral("Il file VUOTO.001 non e' un file telematico valido")));
}

} // namespace
