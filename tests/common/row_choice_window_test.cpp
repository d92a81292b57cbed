// The window where the clerk ticks which rows of one key stay, for real on the offscreen screen
// (800 x 800; CTest runs these tests again on one of 800 x 600 with window frames), and the
// scripted dialogs that answer it in the steps' tests.

#include "common/declaration_rows.h"
#include "common/row_choice.h"
#include "common/ui/row_choice_window.h"
#include "platform/dialogs.h"
#include "tests/support/child_process.h"
#include "tests/support/layout_check.h"
#include "tests/support/scripted_dialogs.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using rowchoice::Row;

const QString TITLE = QStringLiteral("Accorpamento filiali");

// `groups` keys met, each by a row the declaration holds and one the branch brings; the second
// key of every three under an agent, the third with a second held row. Section SX when asked.
rowchoice::Choice meetings(int groups, bool sx = false)
{
    rowchoice::Choice c;
    c.step = rowchoice::Step::Merge;
    for (int i = 0; i < groups; ++i) {
        rowchoice::Group g;
        g.part = i % 3 == 1 ? QStringLiteral("Lav. autonomo") : QStringLiteral("Lav. dipendente");
        g.table = i % 3 == 1 ? QStringLiteral("QUADROLAUT") : QStringLiteral("QUADROLDIP1");
        if (i == 0)
            g.name = QStringLiteral("ROSSI MARIO");
        g.key = QStringLiteral("RSSMRA80A01H%1U").arg(i % 1000, 3, 10, QChar(u'0'));
        if (i % 3 == 1)
            g.agent = QStringLiteral("09876543210");
        // Both rows stay under one company code once merged: one module of the file.
        g.oneModule = g.table == QLatin1String("QUADROLDIP1");
        Row held;
        held.side = Row::Side::Held;
        held.who = QStringLiteral("ditta 001");
        held.codazi = QStringLiteral("001");
        held.declaration = QStringLiteral("001");
        held.figures = {QStringLiteral("reddito %1,00").arg(30000 + i),
                        QStringLiteral("ritenute 7000,00")};
        held.table = QStringLiteral("QUADROLDIP1");
        held.seq = 2 * i + 1;
        Row brought = held;
        brought.side = Row::Side::Brought;
        brought.who = QStringLiteral("filiale 002");
        brought.codazi = QStringLiteral("002");
        brought.declaration = QStringLiteral("002");
        brought.filedIn = QStringLiteral("001");
        brought.figures = {QStringLiteral("reddito 5000,00"), QStringLiteral("ritenute 900,00")};
        brought.seq = 2 * i + 2;
        g.rows << held << brought;
        if (i % 3 == 2) {
            Row twice = held;
            twice.figures = {QStringLiteral("reddito 120,50"), QStringLiteral("ritenute 0,00")};
            twice.seq = 100000 + i;
            g.rows << twice;
        }
        c.groups << g;
    }
    if (sx) {
        c.sx.shown = true;
        c.sx.lines = {{QStringLiteral("001"),
                       QStringLiteral("10000000001"),
                       QStringLiteral("ditta 001"),
                       {QStringLiteral("rigo 004 500,00")},
                       true},
                      {QStringLiteral("002"),
                       QStringLiteral("10000000002"),
                       QStringLiteral("filiale 002"),
                       {QStringLiteral("rigo 004 500,00")},
                       false}};
    }
    return c;
}

// The ticks of the absorbing declaration's section SX and a branch's, as the three outcomes they
// make: both added, the absorbing one's kept alone, the branch's in its place.
enum class Way { Sum, Keep, Take, None };
Way wayOf(const rowchoice::Sx &sx)
{
    const rowchoice::SxLine *held = sx.held();
    const bool heldKept = held && held->stays;
    const bool branchKept = sx.branchKept();
    return heldKept && branchKept ? Way::Sum
           : heldKept             ? Way::Keep
           : branchKept           ? Way::Take
                                  : Way::None;
}
// Section SX of the absorbing declaration and one branch, with the figures given.
void twoSections(rowchoice::Choice &c, const QStringList &held, const QStringList &branch)
{
    c.sx.shown = true;
    c.sx.lines = {{QStringLiteral("001"), QStringLiteral("10000000001"),
                   QStringLiteral("ditta 001"), held, true},
                  {QStringLiteral("002"), QStringLiteral("10000000002"),
                   QStringLiteral("filiale 002"), branch, false}};
}

// Every tick of a choice's rows in order.
QList<bool> ticks(const rowchoice::Choice &c)
{
    QList<bool> all;
    for (const rowchoice::Group &g : c.groups)
        for (const Row &r : g.rows)
            all << r.stays;
    return all;
}

struct Window
{
    QDialog *dialog;
    QTreeView *list;
    QLabel *words;
    QPushButton *confirm, *keepNew, *keepExisting, *cancel;
    QPushButton *keepDeclaration;
    QComboBox *declaration;
};

// Opens the window through the programs' own call and runs `look` on it once it is on screen;
// `look` answers it. Returns what the window returned.
bool showWindow(rowchoice::Choice &choice, const std::function<void(const Window &)> &look)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || seen)
            return;
        // Until the window system has activated the window, no control of it holds the focus.
        if (!dialog->isActiveWindow()) {
            dialog->activateWindow();
            return;
        }
        seen = true;
        const Window w{dialog,
                       dialog->findChild<QTreeView *>(QStringLiteral("RowChoiceList")),
                       dialog->findChild<QLabel *>(QStringLiteral("RowChoiceWords")),
                       dialog->findChild<QPushButton *>(QStringLiteral("RowChoiceConfirm")),
                       dialog->findChild<QPushButton *>(QStringLiteral("RowChoiceNew")),
                       dialog->findChild<QPushButton *>(QStringLiteral("RowChoiceExisting")),
                       dialog->findChild<QPushButton *>(QStringLiteral("RowChoiceCancel")),
                       dialog->findChild<QPushButton *>(QStringLiteral("RowChoiceDeclarationKeep")),
                       dialog->findChild<QComboBox *>(QStringLiteral("RowChoiceDeclaration"))};
        const bool whole = w.list && w.words && w.confirm && w.keepNew && w.keepExisting &&
                           w.cancel && w.keepDeclaration && w.declaration;
        EXPECT_TRUE(whole) << "every control of the window is found by its name";
        if (whole)
            look(w);
        // A window `look` left open is closed, so that a failed check does not hang the test.
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start();
    const bool confirmed = platform::dialogs().chooseRows(TITLE, choice);
    EXPECT_TRUE(seen);
    return confirmed;
}

// From the list to Conferma by Tab, past the row of the declarations under the list.
void tabToConfirm(const Window &w)
{
    for (QWidget *past :
         {static_cast<QWidget *>(w.keepDeclaration), static_cast<QWidget *>(w.declaration),
          static_cast<QWidget *>(w.confirm)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), past);
    }
}

// The lines of the list as shown, a row's tick before it ("[x] ", "[ ] "), a heading's none.
QStringList shownLines(QTreeView *list)
{
    QStringList lines;
    const QAbstractItemModel *m = list->model();
    for (int i = 0; i < m->rowCount(); ++i) {
        if (list->isRowHidden(i, QModelIndex()))
            continue;
        const QModelIndex head = m->index(i, 0);
        lines << head.data().toString();
        for (int j = 0; j < m->rowCount(head); ++j) {
            const QModelIndex row = m->index(j, 0, head);
            lines << (row.data(Qt::CheckStateRole).toInt() == Qt::Checked
                          ? QStringLiteral("[x] ")
                          : QStringLiteral("[ ] ")) +
                         row.data().toString();
        }
    }
    return lines;
}

// The line with the focus, as the list shows it.
QString currentLine(QTreeView *list)
{
    return list->currentIndex().data().toString();
}

// The rectangle of a control on the screen.
QRect onScreen(const QWidget *w)
{
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// Keys met, each line under its heading with the figures in columns, the agent where there is
// one, every tick as the choice has it, section SX with its two sides.
TEST(RowChoiceWindow, ListsEveryRowUnderItsKeyWithItsFiguresAndTick)
{
    // Under an employee's key: keeping both rows leaves two certifications under one agent fiscal
    // code, which the file writes as one.
    const QString NOTE = QStringLiteral("  se ne restano due, il file porta il reddito della "
                                        "seconda solo riunendole in una (txempl)");
    rowchoice::Choice choice = meetings(3, true);
    choice.groups[1].rows[1].stays = false;
    const rowchoice::Choice opened = choice;
    const bool confirmed = showWindow(choice, [&](const Window &w) {
        EXPECT_TRUE(w.words->text().startsWith(
            QStringLiteral("Righe con la stessa chiave sotto piu' codici ditta")));
        EXPECT_FALSE(w.words->text().contains(QStringLiteral("caricata dal file")))
            << "no copy among the rows";
        const QStringList expected{
            QStringLiteral(
                "Quadro SX: i quadri spuntati sommati in quello della dichiarazione accorpatrice"),
            QStringLiteral("[x] resta  ditta 001: rigo 004 500,00"),
            QStringLiteral("[x] resta  filiale 002: rigo 004 500,00"),
            QStringLiteral("Lav. dipendente  RSSMRA80A01H000U  ROSSI MARIO"),
            QStringLiteral("[x] resta  ditta 001    reddito 30000,00  ritenute 7000,00"),
            QStringLiteral("[x] resta  filiale 002  reddito  5000,00  ritenute  900,00"),
            NOTE,
            QStringLiteral("Lav. autonomo    RSSMRA80A01H001U  sost. 09876543210"),
            QStringLiteral("[x] resta  ditta 001    reddito 30001,00  ritenute 7000,00"),
            QStringLiteral("[ ] resta  filiale 002  reddito  5000,00  ritenute  900,00"),
            QStringLiteral("Lav. dipendente  RSSMRA80A01H002U"),
            QStringLiteral("[x] resta  ditta 001    reddito 30002,00  ritenute 7000,00"),
            QStringLiteral("[x] resta  filiale 002  reddito  5000,00  ritenute  900,00"),
            QStringLiteral("[x] resta  ditta 001    reddito   120,50  ritenute    0,00"),
            NOTE,
        };
        EXPECT_EQ(shownLines(w.list), expected);
        txtest::screenshot(w.dialog, QStringLiteral("row_choice_ticks"));
        QTest::mouseClick(w.confirm, Qt::LeftButton);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(ticks(choice), ticks(opened)) << "Conferma as it opens keeps the ticks shown";
    EXPECT_EQ(wayOf(choice.sx), Way::Sum);
}

// The note under an employee's key stands while two of its rows that stay ticked stand under one
// company code once the step is done: a button that leaves one of them ticked takes it away, and
// Space ticking a second again brings it back.
TEST(RowChoiceWindow, TheNoteStandsOnlyWhileTwoRowsOfItsKindStayTicked)
{
    const QString note = QStringLiteral("  se ne restano due, il file porta il reddito della "
                                        "seconda solo riunendole in una (txempl)");
    rowchoice::Choice choice = meetings(3);
    showWindow(choice, [&](const Window &w) {
        const auto notes = [&] { return shownLines(w.list).count(note); };
        EXPECT_EQ(notes(), 2);
        QTest::mouseClick(w.keepNew, Qt::LeftButton);
        EXPECT_EQ(notes(), 0) << shownLines(w.list).join(u'\n').toStdString();
        txtest::screenshot(w.dialog, QStringLiteral("row_choice_new_kept"));
        // The first key's existing row ticked again.
        const QAbstractItemModel *m = w.list->model();
        w.list->setFocus(Qt::OtherFocusReason);
        w.list->setCurrentIndex(m->index(0, 0, m->index(0, 0)));
        QTest::keyClick(w.list, Qt::Key_Space);
        const QStringList lines = shownLines(w.list);
        EXPECT_EQ(lines.mid(0, 4),
                  (QStringList{QStringLiteral("Lav. dipendente  RSSMRA80A01H000U  ROSSI MARIO"),
                               QStringLiteral("[x] resta  ditta 001    reddito 30000,00  ritenute "
                                              "7000,00"),
                               QStringLiteral("[x] resta  filiale 002  reddito  5000,00  ritenute  "
                                              "900,00"),
                               note}))
            << lines.join(u'\n').toStdString();
        EXPECT_EQ(notes(), 1);
        QTest::mouseClick(w.cancel, Qt::LeftButton);
    });
}

// One row of another declaration listed in two groups (an agent's fee met through two codes) has
// one tick: taken away in one group, it is gone from the other as well, and Conferma hands both
// back unticked.
TEST(RowChoiceWindow, ARowListedInTwoGroupsHasOneTick)
{
    rowchoice::Choice choice = meetings(2);
    Row shared = choice.groups[0].rows[0];
    choice.groups[1].rows.prepend(shared);
    const bool confirmed = showWindow(choice, [](const Window &w) {
        const QAbstractItemModel *m = w.list->model();
        w.list->setFocus(Qt::OtherFocusReason);
        w.list->setCurrentIndex(m->index(0, 0, m->index(0, 0)));
        QTest::keyClick(w.list, Qt::Key_Space);
        const QStringList lines = shownLines(w.list);
        EXPECT_TRUE(lines.value(1).startsWith(QStringLiteral("[ ] resta  ditta 001")))
            << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.value(4).startsWith(QStringLiteral("[ ] resta  ditta 001")))
            << lines.join(u'\n').toStdString();
        EXPECT_EQ(currentLine(w.list), QStringLiteral("resta  ditta 001    reddito 30000,00  "
                                                      "ritenute 7000,00"));
        QTest::mouseClick(w.confirm, Qt::LeftButton);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_FALSE(choice.groups[0].rows[0].stays);
    EXPECT_FALSE(choice.groups[1].rows[0].stays);
    EXPECT_EQ(choice.goes().size(), 2);
}

// The note's condition: two rows that stay, as ticked, under one company code once the step is
// done; a held row that a row brought under its code replaces does not stay, and rows that stay
// under two agent codes are two modules.
TEST(RowChoice, TheNoteNeedsTwoRowsThatStayUnderOneCompanyCode)
{
    const auto row = [](Row::Side side, const char *codazi, const char *module, bool stays) {
        Row r;
        r.side = side;
        r.codazi = QString::fromLatin1(codazi);
        r.module = QString::fromLatin1(module);
        r.stays = stays;
        return r;
    };
    const Row::Side held = Row::Side::Held, brought = Row::Side::Brought;
    const struct
    {
        const char *what;
        QList<Row> rows;
        bool note;
    } cases[] = {
        {"two rows of the declaration's own, both ticked",
         {row(held, "001", "", true), row(brought, "002", "", true)},
         true},
        {"one of them unticked",
         {row(held, "001", "", false), row(brought, "002", "", true)},
         false},
        {"under two agent codes",
         {row(held, "013", "013", true), row(brought, "014", "014", true)},
         false},
        {"the held row replaced by the row brought under its code",
         {row(held, "001", "", true), row(brought, "001", "", true)},
         false},
        {"the replacement beside a branch's row",
         {row(held, "001", "", true), row(brought, "001", "", true), row(brought, "002", "", true)},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        rowchoice::Group g;
        g.table = QStringLiteral("QUADROLDIP1");
        g.oneModule = true;
        g.rows = c.rows;
        EXPECT_EQ(!rowchoice::groupNote(g).isEmpty(), c.note);
    }
}

// The words at the top are the step's: what an unticked row becomes in it, what the buttons set
// (each said once), section SX's three ways only where the merge shows it. A reloaded copy's
// paragraph stands only where a copy's row is shown, and names the rows to keep by their words,
// the original's, with the button that keeps them only where it keeps nothing of the copy: never
// "the existing rows" where the existing rows are the copy's. Rows of one key with the same words
// are told by their amounts; the row a new one replaces is explained where one is shown.
TEST(RowChoiceWindow, TheWordsAreTheStepsOwn)
{
    const QString merged =
        QStringLiteral("una nuova non viene accorpata e va via con il frontespizio della filiale");
    const QString imported = QStringLiteral("una nuova non viene importata");
    const QString buttons =
        QStringLiteral("Restano le nuove spunta solo le nuove, Restano le esistenti solo le "
                       "esistenti, dove la chiave ha righe delle due parti");
    const QString confirm = QStringLiteral("nulla cambia prima di Conferma, e Annulla non cambia "
                                           "nulla.");
    const QString sx = QStringLiteral("Quadro SX, una riga per dichiarazione");
    const QString copy = QStringLiteral("Le righe \"(caricata dal file)\" sono di una copia "
                                        "ricaricata da un file telematico");
    // A button no longer named for the copy: the window opens keeping the original's rows.
    const QString keepExisting = QStringLiteral("(Restano le esistenti)");
    const QString keepNew = QStringLiteral("(Restano le nuove)");
    const QString byHand = QStringLiteral("togliendo la spunta a quelle della copia");
    // The copy's deletion named by the menu item the clerk knows, not by its program.
    const QString deleteCopy = QStringLiteral("o si cancella la copia con Gestione "
                                              "Dichiarazioni, Frontespizio.");
    const QString amounts = QStringLiteral("Piu' righe \"ditta 001\" di una chiave");
    const QString replaced = QStringLiteral("Una riga \"sostituita dalla nuova\" va via finche' "
                                            "resta spuntata una riga nuova della sua ditta.");
    const QString copyWho = QString::fromLatin1(rowchoice::LOADED_WHO).arg(QStringLiteral("009"));
    // The fixture's keys, each with one row on each side and no twin rows: the third key's
    // second existing row goes, so that only the cases that ask for it show rows alike.
    // Out of a merge the rows brought go into the declaration whose rows they meet.
    const auto plain = [](rowchoice::Step step, bool sx) {
        rowchoice::Choice c = meetings(2, sx);
        c.step = step;
        if (step != rowchoice::Step::Merge)
            for (rowchoice::Group &g : c.groups)
                for (Row &r : g.rows) {
                    r.declaration = QStringLiteral("001");
                    r.filedIn.clear();
                }
        return c;
    };
    // The words of one side's rows, and what they are: a copy's rows are those of the
    // declaration 009, recorded as a copy of the declaration on the other side.
    const auto relabel = [](rowchoice::Choice c, Row::Side side, const QString &who) {
        for (rowchoice::Group &g : c.groups)
            for (Row &r : g.rows)
                if (r.side == side) {
                    r.who = who;
                    const bool copy = who.endsWith(QStringLiteral("(caricata dal file)"));
                    r.copy = copy ? QStringLiteral("009") : QString();
                    // The absorbing declaration as the copy keeps its code.
                    if (copy && side == Row::Side::Held)
                        r.copy = r.declaration;
                    if (copy) {
                        r.declaration = r.copy;
                        r.copyOf = side == Row::Side::Brought ? QStringLiteral("001")
                                                              : QStringLiteral("002");
                    }
                }
        return c;
    };
    rowchoice::Choice twins = meetings(3);
    // Held rows of another declaration met through their certifying code, of a payee, then of a
    // section ST period.
    const QString otherDeclaration = QStringLiteral(
        "Una riga \"dich. ...\" e' della dichiarazione indicata, con lo stesso codice fiscale "
        "certificante: se non spuntata viene cancellata in quella.");
    const QString otherPeriod = QStringLiteral("Due righe ST dello stesso periodo possono essere "
                                               "due versamenti veri: confrontarne gli importi.");
    rowchoice::Choice elsewhere = relabel(plain(rowchoice::Step::Import, false), Row::Side::Held,
                                          QStringLiteral("ditta 019, dich. 003"));
    for (rowchoice::Group &g : elsewhere.groups)
        for (Row &r : g.rows)
            if (r.side == Row::Side::Held) {
                r.codazi = QStringLiteral("019");
                r.declaration = QStringLiteral("003");
            }
    // A merge meeting a branch's section ST line with the absorbing declaration's of the month.
    rowchoice::Choice mergeSt = plain(rowchoice::Step::Merge, false);
    mergeSt.groups[1].table = QStringLiteral("QUADROST");
    mergeSt.groups[1].part = QStringLiteral("Quadro ST");
    const QString bothPayments =
        QStringLiteral("Se lo sono, restino entrambe: Restano le esistenti "
                       "toglierebbe quello della filiale.");
    rowchoice::Choice elsewhereSt = elsewhere;
    elsewhereSt.groups[1].table = QStringLiteral("QUADROST");
    elsewhereSt.groups[1].part = QStringLiteral("Quadro ST");
    // A copy's section SX alone: no row met.
    rowchoice::Choice sxAlone = plain(rowchoice::Step::Merge, true);
    sxAlone.groups.clear();
    sxAlone.sx.lines[1].who = copyWho;
    sxAlone.sx.lines[1].copy = QStringLiteral("009");
    // A list of a few more keys, as a real one is: the window gives the words no more than a
    // third of its height.
    const auto longer = [](rowchoice::Choice c) {
        const rowchoice::Choice more = meetings(2);
        for (qsizetype i = 0; i < 2; ++i) {
            rowchoice::Group g = more.groups[0];
            g.key = QStringLiteral("VRDLGU70B02F205%1").arg(i);
            g.name.clear();
            for (Row &r : g.rows) {
                r.seq += 1000 * (i + 1);
                r.declaration = c.groups[0].rows[0].declaration;
                r.filedIn = c.step == rowchoice::Step::Merge ? r.filedIn : QString();
            }
            c.groups << g;
        }
        return c;
    };
    // The held row of the company code a row brought bears.
    rowchoice::Choice replacing = plain(rowchoice::Step::Import, false);
    replacing.groups[0].rows[0].who = QStringLiteral("ditta 002, sostituita dalla nuova");
    replacing.groups[0].rows[0].codazi = QStringLiteral("002");
    // Words alone make no fact: a row whose words read as a replaced one, or of another
    // declaration, where no row brought bears its company code and its declaration is the one the
    // rows go into, calls for no note.
    rowchoice::Choice wordsAlone = plain(rowchoice::Step::Import, false);
    wordsAlone.groups[0].rows[0].who = QStringLiteral("ditta 005, sostituita dalla nuova");
    wordsAlone.groups[1].rows[0].who = QStringLiteral("ditta 019, dich. 003");
    // One export holding both companies: the agent 014 of ALFA (001) and BETA (004) bring a line
    // of one period under BETA's fiscal code, every row new.
    rowchoice::Choice oneExport = plain(rowchoice::Step::Import, false);
    oneExport.groups.resize(1);
    oneExport.groups[0].table = QStringLiteral("QUADROST");
    oneExport.groups[0].part = QStringLiteral("Quadro ST");
    for (Row &r : oneExport.groups[0].rows) {
        r.side = Row::Side::Brought;
        r.table = QStringLiteral("QUADROST");
        r.seq = -1;
    }
    oneExport.groups[0].rows[0].who = QStringLiteral("da importare, codice 014, dich. 001");
    oneExport.groups[0].rows[0].codazi = QStringLiteral("014");
    oneExport.groups[0].rows[0].record = 0;
    oneExport.groups[0].rows[1].who = QStringLiteral("da importare, codice 004");
    oneExport.groups[0].rows[1].codazi = QStringLiteral("004");
    oneExport.groups[0].rows[1].declaration = QStringLiteral("004");
    oneExport.groups[0].rows[1].record = 1;
    // A reloaded copy (009) of the absorbing declaration merged into it: its section ST line is
    // the absorbing declaration's payment, read back from its file.
    rowchoice::Choice copySt = mergeSt;
    for (Row &r : copySt.groups[1].rows)
        if (r.side == Row::Side::Brought) {
            r.who = copyWho;
            r.codazi = r.declaration = r.copy = QStringLiteral("009");
            r.copyOf = QStringLiteral("001");
        }
    // The copy 009 of 003 merged into 001 while 003 stands: 003's line of the period is shown
    // beside the copy's, and it is one payment.
    rowchoice::Choice copyOfElsewhereSt = copySt;
    for (Row &r : copyOfElsewhereSt.groups[1].rows)
        if (r.side == Row::Side::Brought)
            r.copyOf = QStringLiteral("003");
        else {
            r.who = QStringLiteral("ditta 003, dich. 003");
            r.codazi = r.declaration = QStringLiteral("003");
        }
    // The same copy beside a real branch's line of the month: the branch's is a payment of its own.
    rowchoice::Choice copyAndBranchSt = copySt;
    {
        Row branch = copySt.groups[1].rows[0];
        branch.side = Row::Side::Brought;
        branch.who = QStringLiteral("filiale 002");
        branch.codazi = branch.declaration = QStringLiteral("002");
        branch.filedIn = QStringLiteral("001");
        branch.seq = 900;
        copyAndBranchSt.groups[1].rows << branch;
    }
    // The copy as the window opens beside its original: its rows unticked, section SX the
    // original's.
    const auto keepingOriginal = [](rowchoice::Choice c, Way way) {
        for (rowchoice::Group &g : c.groups)
            for (Row &r : g.rows)
                r.stays = r.copy.isEmpty();
        if (c.sx.shown) {
            c.sx.lines[0].stays = way != Way::Take;
            c.sx.lines[1].stays = way != Way::Keep;
        }
        return c;
    };
    const QString opensKept = QStringLiteral("all'apertura senza spunta dove l'originale ha la "
                                             "chiave, qualunque ne siano gli importi");
    const QString copyWords = QStringLiteral("(sotto, le differenze)");
    rowchoice::Choice copyBranchKept = keepingOriginal(
        relabel(plain(rowchoice::Step::Merge, true), Row::Side::Brought, copyWho), Way::Keep);
    copyBranchKept.sx.lines[1].who = copyWho;
    copyBranchKept.sx.lines[1].copy = QStringLiteral("009");
    copyBranchKept.sx.lines[1].copyOf = QStringLiteral("001");
    rowchoice::Choice sxAloneKept = sxAlone;
    sxAloneKept.sx.lines[1].copyOf = QStringLiteral("001");
    sxAloneKept.sx.lines[1].stays = false;
    // The copy 009 as a branch beside a branch 003: the button would drop 003's rows too.
    rowchoice::Choice mixed =
        relabel(plain(rowchoice::Step::Merge, false), Row::Side::Brought, copyWho);
    mixed.groups[1].rows[1].who = QStringLiteral("filiale 003");
    mixed.groups[1].rows[1].copy.clear();
    mixed.groups[1].rows[1].copyOf.clear();
    mixed.groups[1].rows[1].declaration = QStringLiteral("003");
    const struct
    {
        const char *what;
        rowchoice::Choice choice;
        QStringList words, never;
        const char *screenshot;
    } cases[] = {
        {"a merge with section SX",
         plain(rowchoice::Step::Merge, true),
         {merged, buttons + QStringLiteral(" (anche nel quadro SX)"), confirm, sx},
         {imported, copy, amounts, replaced},
         "row_choice_merge_words"},
        {"a merge without section SX",
         plain(rowchoice::Step::Merge, false),
         {merged, buttons + u';', confirm},
         {imported, sx, copy, QStringLiteral("quadro SX")},
         nullptr},
        {"a merge meeting a section ST line of the month",
         mergeSt,
         {merged, otherPeriod, bothPayments},
         {imported, otherDeclaration},
         "row_choice_merge_st_words"},
        {"a change of fiscal code",
         plain(rowchoice::Step::CodeChange, false),
         {QStringLiteral("una esistente non spuntata viene cancellata, nella dichiarazione in cui "
                         "si trova, e cosi' una nuova."),
          buttons + u';', confirm},
         {merged, imported, sx, copy},
         "row_choice_code_change_words"},
        {"an import meeting another declaration's rows",
         elsewhere,
         {imported, otherDeclaration},
         {otherPeriod},
         nullptr},
        {"an import meeting another declaration's section ST line",
         elsewhereSt,
         {otherDeclaration, otherPeriod},
         {},
         "row_choice_elsewhere_words"},
        {"an import",
         plain(rowchoice::Step::Import, false),
         {imported, buttons + u';', confirm},
         {merged, sx, copy, QStringLiteral("filiale"), QStringLiteral("accorpat")},
         "row_choice_import_words"},
        {"the copy is the branch",
         relabel(plain(rowchoice::Step::Merge, true), Row::Side::Brought, copyWho),
         {copy, opensKept, sx, deleteCopy},
         {keepNew, keepExisting, byHand},
         "row_choice_copy_words"},
        {"the copy is the absorbing company",
         relabel(plain(rowchoice::Step::Merge, false), Row::Side::Held, copyWho),
         {copy, opensKept, deleteCopy},
         {keepNew, keepExisting, byHand, QStringLiteral("restano le righe esistenti")},
         nullptr},
        {"the copy beside another branch",
         mixed,
         {copy, opensKept, deleteCopy},
         {keepExisting, keepNew, byHand},
         nullptr},
        {"the copy is the branch, as the window opens beside its original",
         copyBranchKept,
         {copy, copyWords, opensKept,
          QStringLiteral("; il quadro SX della copia non sommato dove e' contato quello "
                         "dell'originale"),
          QStringLiteral("all'apertura tutte, tranne quelle della copia")},
         {keepExisting, byHand, QStringLiteral("restano le une e le altre")},
         "row_choice_copy_opened"},
        {"the copy absorbing, as the window opens beside its original",
         keepingOriginal(relabel(plain(rowchoice::Step::Merge, false), Row::Side::Held, copyWho),
                         Way::Sum),
         {copy, opensKept},
         {keepNew, byHand, QStringLiteral("quadro SX"),
          QStringLiteral("restano le une e le altre")},
         "row_choice_copy_absorbing_opened"},
        {"a copy's section SX alone, as the window opens beside its original",
         sxAloneKept,
         {QStringLiteral("All'apertura e' senza spunta, o si cancella la copia con Gestione "
                         "Dichiarazioni, Frontespizio.")},
         {QStringLiteral("Si tolga la spunta")},
         nullptr},
        {"two existing rows alike", twins, {amounts}, {copy}, "row_choice_twin_words"},
        {"a copy's section SX alone",
         sxAlone,
         {QStringLiteral("Nessuna riga con la stessa chiave"), sx,
          QStringLiteral("non contato altrove: all'apertura e' spuntato, o si cancella la copia "
                         "con Gestione Dichiarazioni, Frontespizio.")},
         {merged, imported, amounts, replaced},
         "row_choice_copy_sx_alone"},
        {"a row a new one replaces", replacing, {replaced}, {copy, amounts}, nullptr},
        {"words alone", wordsAlone, {imported}, {replaced, otherDeclaration}, nullptr},
        {"one export holding both companies",
         longer(oneExport),
         {imported,
          QStringLiteral("Una riga \"dich. ...\" e' della dichiarazione indicata, con lo stesso "
                         "codice fiscale certificante: se non spuntata non viene importata in "
                         "quella."),
          otherPeriod},
         {bothPayments, replaced, amounts},
         "row_choice_one_export_words"},
        {"a merge meeting a copy's line of its original's payment",
         longer(copySt),
         {merged, copy},
         {otherPeriod, bothPayments},
         "row_choice_copy_st_words"},
        {"a merge meeting a copy's line and its original's elsewhere",
         longer(copyOfElsewhereSt),
         {otherDeclaration, copy},
         {otherPeriod, bothPayments},
         nullptr},
        {"a merge meeting a copy's line and a branch's of the month",
         longer(copyAndBranchSt),
         {otherPeriod, bothPayments, copy},
         {otherDeclaration},
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        rowchoice::Choice choice = c.choice;
        showWindow(choice, [&](const Window &w) {
            const QString text = w.words->text();
            EXPECT_EQ(text, rowchoice::windowWords(choice).join(u'\n'));
            for (const QString &words : c.words)
                EXPECT_TRUE(text.contains(words)) << words.toStdString();
            for (const QString &words : c.never)
                EXPECT_FALSE(text.contains(words)) << words.toStdString();
            // Each button's effect once.
            EXPECT_EQ(text.count(QStringLiteral("Restano le nuove")),
                      1 + int(text.contains(keepNew)));
            // The words leave the list most of the window, also at 800 x 600.
            EXPECT_LT(w.words->height(), w.dialog->height() / 3);
            if (c.screenshot)
                txtest::screenshot(w.dialog, QString::fromLatin1(c.screenshot));
        });
    }
}

// Space ticks and unticks the line with the focus, section SX's lines as the rows; the arrows pass
// over the keys' headings, from one key's rows to the next, and stop at the ends; the page keys,
// Home and End reach rows alone.
TEST(RowChoiceWindow, TheKeysMoveAmongTheRowsAndSpaceTicks)
{
    rowchoice::Choice choice = meetings(2, true);
    const bool confirmed = showWindow(choice, [](const Window &w) {
        EXPECT_EQ(QApplication::focusWidget(), w.list) << "the first row has the focus";
        EXPECT_EQ(currentLine(w.list), QStringLiteral("resta  ditta 001: rigo 004 500,00"));
        QTest::keyClick(w.list, Qt::Key_Down);
        EXPECT_EQ(currentLine(w.list), QStringLiteral("resta  filiale 002: rigo 004 500,00"));
        QTest::keyClick(w.list, Qt::Key_Space);
        EXPECT_EQ(shownLines(w.list).mid(0, 3),
                  (QStringList{QStringLiteral("Quadro SX: i quadri spuntati sommati in quello "
                                              "della dichiarazione accorpatrice"),
                               QStringLiteral("[x] resta  ditta 001: rigo 004 500,00"),
                               QStringLiteral("[ ] resta  filiale 002: rigo 004 500,00")}));
        txtest::screenshot(w.dialog, QStringLiteral("row_choice_sx_kept"));
        QTest::keyClick(w.list, Qt::Key_Up);
        QTest::keyClick(w.list, Qt::Key_Space);
        QTest::keyClick(w.list, Qt::Key_Down);
        QTest::keyClick(w.list, Qt::Key_Space);
        EXPECT_EQ(shownLines(w.list).mid(1, 2),
                  (QStringList{QStringLiteral("[ ] resta  ditta 001: rigo 004 500,00"),
                               QStringLiteral("[x] resta  filiale 002: rigo 004 500,00")}));
        txtest::screenshot(w.dialog, QStringLiteral("row_choice_sx_taken"));
        QTest::keyClick(w.list, Qt::Key_Up);
        QTest::keyClick(w.list, Qt::Key_Space);
        QTest::keyClick(w.list, Qt::Key_Down);
        QTest::keyClick(w.list, Qt::Key_Space);
        QTest::keyClick(w.list, Qt::Key_Down);
        EXPECT_EQ(currentLine(w.list),
                  QStringLiteral("resta  ditta 001    reddito 30000,00  ritenute 7000,00"));
        QTest::keyClick(w.list, Qt::Key_Space);
        QTest::keyClick(w.list, Qt::Key_Down);
        QTest::keyClick(w.list, Qt::Key_Down);
        EXPECT_EQ(currentLine(w.list),
                  QStringLiteral("resta  ditta 001    reddito 30001,00  ritenute 7000,00"));
        QTest::keyClick(w.list, Qt::Key_Space);
        QTest::keyClick(w.list, Qt::Key_Space);
        QTest::keyClick(w.list, Qt::Key_Down);
        QTest::keyClick(w.list, Qt::Key_Space);
        QTest::keyClick(w.list, Qt::Key_Down);
        EXPECT_EQ(currentLine(w.list),
                  QStringLiteral("resta  filiale 002  reddito  5000,00  ritenute  900,00"))
            << "the last row stays current";
        QTest::keyClick(w.list, Qt::Key_Home);
        EXPECT_TRUE(currentLine(w.list).startsWith(QStringLiteral("resta  ditta 001: rigo")));
        QTest::keyClick(w.list, Qt::Key_Up);
        EXPECT_TRUE(currentLine(w.list).startsWith(QStringLiteral("resta  ditta 001: rigo")));
        QTest::keyClick(w.list, Qt::Key_End);
        EXPECT_TRUE(currentLine(w.list).startsWith(QStringLiteral("resta  filiale 002")));
        QTest::keyClick(w.list, Qt::Key_PageUp);
        EXPECT_TRUE(currentLine(w.list).startsWith(QStringLiteral("resta  ditta 001: rigo")));
        QTest::keyClick(w.list, Qt::Key_PageDown);
        EXPECT_TRUE(currentLine(w.list).startsWith(QStringLiteral("resta  filiale 002")));
        QTest::keyClick(w.list, Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.dialog->isVisible(); }));
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(ticks(choice), (QList<bool>{false, true, true, false}))
        << "the ticks as the keys left them";
    EXPECT_EQ(wayOf(choice.sx), Way::Keep);
}

// A plain letter typed in the list moves to the next line that begins with it where the clerk
// reads it (past the tick's word: where the row stands), round from the last line to the first,
// or stays where there is none; the letters the buttons mark press nothing without Alt, from the
// list or from a button, and no tick changes.
TEST(RowChoiceWindow, APlainLetterMovesInTheListAndPressesNoButton)
{
    rowchoice::Choice choice = meetings(3, true);
    const rowchoice::Choice opened = choice;
    const bool confirmed = showWindow(choice, [](const Window &w) {
        const QStringList before = shownLines(w.list);
        for (const Qt::Key key : {Qt::Key_N, Qt::Key_E, Qt::Key_C, Qt::Key_A, Qt::Key_X}) {
            QTest::keyClick(w.list, key);
            EXPECT_TRUE(w.dialog->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), w.list);
            EXPECT_TRUE(currentLine(w.list).startsWith(QStringLiteral("resta  ditta 001: rigo")));
        }
        QTest::keyClick(w.list, Qt::Key_F);
        EXPECT_EQ(currentLine(w.list), QStringLiteral("resta  filiale 002: rigo 004 500,00"));
        QTest::keyClick(w.list, Qt::Key_F);
        EXPECT_EQ(currentLine(w.list),
                  QStringLiteral("resta  filiale 002  reddito  5000,00  ritenute  900,00"));
        QTest::keyClick(w.list, Qt::Key_D, Qt::ShiftModifier);
        EXPECT_EQ(currentLine(w.list),
                  QStringLiteral("resta  ditta 001    reddito 30001,00  ritenute 7000,00"));
        QTest::keyClick(w.list, Qt::Key_End);
        QTest::keyClick(w.list, Qt::Key_S);
        EXPECT_TRUE(currentLine(w.list).startsWith(QStringLiteral("resta  ditta 001    reddito "
                                                                  "  120,50")))
            << "no line begins with S: the focus stays";
        QTest::keyClick(w.list, Qt::Key_F);
        EXPECT_TRUE(currentLine(w.list).startsWith(QStringLiteral("resta  filiale 002: rigo")))
            << "round from the last line to the first";
        w.confirm->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w.confirm);
        for (const Qt::Key key : {Qt::Key_N, Qt::Key_E, Qt::Key_A})
            QTest::keyClick(w.confirm, key);
        EXPECT_TRUE(w.dialog->isVisible());
        EXPECT_EQ(shownLines(w.list), before);
        QTest::keyClick(w.confirm, Qt::Key_Escape);
    });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(ticks(choice), ticks(opened));
}

// "Restano le nuove" and "Restano le esistenti", by Alt and their letter, a click or Enter, only
// set the ticks of one side and section SX's way, in sight, and hand the focus to Conferma; the
// window stays open. Conferma then applies them; Esc or Annulla leave the choice as it opened.
TEST(RowChoiceWindow, TheTwoButtonsSetTicksAndConfermaApplies)
{
    enum Press { AltLetter, Click, EnterOnIt };
    enum Then { Confirm, Escape, CancelClick };
    // Two keys of two rows, one of three (the first and the third held).
    const QList<bool> asOpened{true, true, true, true, true, true, true};
    const QList<bool> newOnes{false, true, false, true, false, true, false};
    const QList<bool> existing{true, false, true, false, true, false, true};
    const struct
    {
        const char *what;
        bool keepNew;
        Press press;
        Then then;
        QList<bool> after;
        Way way;
    } cases[] = {
        {"Alt+N, Conferma", true, AltLetter, Confirm, newOnes, Way::Take},
        {"Alt+E, Conferma", false, AltLetter, Confirm, existing, Way::Keep},
        {"Restano le nuove clicked, Conferma", true, Click, Confirm, newOnes, Way::Take},
        {"Enter on Restano le esistenti, Conferma", false, EnterOnIt, Confirm, existing, Way::Keep},
        {"Alt+N, Esc", true, AltLetter, Escape, asOpened, Way::Sum},
        {"Alt+E, Annulla", false, AltLetter, CancelClick, asOpened, Way::Sum},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        rowchoice::Choice choice = meetings(3, true);
        const bool confirmed = showWindow(choice, [&](const Window &w) {
            QPushButton *button = c.keepNew ? w.keepNew : w.keepExisting;
            switch (c.press) {
            case AltLetter:
                QTest::keyClick(w.list, c.keepNew ? Qt::Key_N : Qt::Key_E, Qt::AltModifier);
                break;
            case Click:
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            case EnterOnIt:
                tabToConfirm(w);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                if (!c.keepNew)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), button);
                QTest::keyClick(button, Qt::Key_Return);
                break;
            }
            // Alt with a letter presses its button as a shortcut does, a moment later.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w.confirm; }))
                << "the focus goes to Conferma";
            ASSERT_TRUE(w.dialog->isVisible()) << "nothing applied yet";
            const QStringList lines = shownLines(w.list);
            QList<bool> shown;
            for (const QString &line : lines.mid(3))
                if (line.startsWith(u'['))
                    shown << line.startsWith(QStringLiteral("[x]"));
            EXPECT_EQ(shown, c.keepNew ? newOnes : existing) << "the ticks set are in sight";
            // Section SX's lines ticked as the rows: the branch's alone, or the absorbing one's.
            EXPECT_EQ(lines.mid(1, 2),
                      (QStringList{(c.keepNew ? QStringLiteral("[ ]") : QStringLiteral("[x]")) +
                                       QStringLiteral(" resta  ditta 001: rigo 004 500,00"),
                                   (c.keepNew ? QStringLiteral("[x]") : QStringLiteral("[ ]")) +
                                       QStringLiteral(" resta  filiale 002: rigo 004 500,00")}));
            txtest::screenshot(w.dialog, c.keepNew ? QStringLiteral("row_choice_new_pressed")
                                                   : QStringLiteral("row_choice_existing_pressed"));
            switch (c.then) {
            case Confirm:
                QTest::keyClick(w.confirm, Qt::Key_Return);
                break;
            case Escape:
                QTest::keyClick(w.confirm, Qt::Key_Escape);
                break;
            case CancelClick:
                QTest::mouseClick(w.cancel, Qt::LeftButton);
                break;
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w.dialog->isVisible(); }));
        });
        EXPECT_EQ(confirmed, c.then == Confirm);
        EXPECT_EQ(ticks(choice), c.after);
        EXPECT_EQ(wayOf(choice.sx), c.way);
    }
}

// "Restano le righe di" with a declaration chosen beside it, by Alt and its letter or a click,
// sets the ticks of that declaration's keys in sight and hands the focus to Conferma, which
// applies them; the list beside it names each declaration once, in the order of the rows. With
// one declaration alone there is nothing to choose and neither is shown.
TEST(RowChoiceWindow, RestanoLeRigheDiKeepsTheDeclarationChosenInEveryKey)
{
    // The merger year's key: the absorbing declarant's own row, its agent of the branch's code,
    // the branch; a second key where the agent's row is brought and the branch's held.
    const auto merger = [] {
        rowchoice::Choice c = meetings(2);
        const QString alfa = QStringLiteral("10000000001"), beta = QStringLiteral("10000000004");
        c.groups[0].rows[0].certifying = alfa;
        c.groups[0].alsoCertifying = {QStringLiteral("dich. ") + alfa};
        c.groups[0].agent = beta;
        Row agent = c.groups[0].rows[0];
        agent.who = QStringLiteral("ditta 019");
        agent.codazi = QStringLiteral("019");
        agent.certifying = beta;
        agent.seq = 50;
        c.groups[0].rows.insert(1, agent);
        c.groups[0].rows[2].certifying = beta;
        c.groups[1].rows[0].who = QStringLiteral("ditta 019");
        c.groups[1].rows[0].certifying = beta;
        c.groups[1].rows[1].certifying = beta;
        // Named as the cover pages give them, the branch's at the widest a cover page holds.
        // ALFA's agent 019 stands in ALFA's declaration, whatever its own company code.
        c.declarationNames = {{QStringLiteral("001"), QStringLiteral("ALFA SPA")},
                              {QStringLiteral("002"), QString(60, u'W')}};
        return c;
    };
    for (const bool byMouse : {false, true}) {
        SCOPED_TRACE(byMouse ? "clicked" : "Alt+D");
        rowchoice::Choice choice = merger();
        const bool confirmed = showWindow(choice, [&](const Window &w) {
            ASSERT_TRUE(w.keepDeclaration->isVisible());
            ASSERT_TRUE(w.declaration->isVisible());
            QStringList offered;
            for (int i = 0; i < w.declaration->count(); ++i)
                offered << w.declaration->itemText(i);
            EXPECT_EQ(offered, (QStringList{QStringLiteral("dich. 001  ALFA SPA"),
                                            QStringLiteral("dich. 002  ") + QString(60, u'W')}));
            // The row and the window within the screen, whatever the name.
            const QRect screen = w.dialog->screen()->availableGeometry();
            EXPECT_LE(w.dialog->frameGeometry().width(), screen.width());
            EXPECT_LE(onScreen(w.declaration).right(), onScreen(w.dialog).right());
            // The clerk goes to the list of declarations and picks the branch by the keys.
            w.declaration->setFocus(Qt::TabFocusReason);
            if (byMouse) {
                // Opened, its lines read whole; Esc closes it alone, nothing chosen, the focus
                // back on it.
                w.declaration->showPopup();
                QWidget *popup = w.declaration->view()->window();
                ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
                const QFontMetrics metrics(w.declaration->view()->font());
                for (int i = 0; i < w.declaration->count(); ++i)
                    EXPECT_LE(metrics.horizontalAdvance(w.declaration->itemText(i)),
                              w.declaration->view()->viewport()->width())
                        << i;
                txtest::screenshot(popup, QStringLiteral("row_choice_declarations_open"));
                QTest::keyClick(w.declaration->view(), Qt::Key_Escape);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }));
                EXPECT_TRUE(w.dialog->isVisible());
                EXPECT_EQ(QApplication::focusWidget(), w.declaration);
                EXPECT_EQ(w.declaration->currentIndex(), 0);
                // The offscreen screen has no window manager to give the window back its
                // activation once the list closes, as a desktop does.
                if (!w.dialog->isActiveWindow())
                    w.dialog->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(w.dialog));
            }
            QTest::keyClick(w.declaration, Qt::Key_Down);
            ASSERT_TRUE(w.declaration->currentText().startsWith(QStringLiteral("dich. 002")));
            if (byMouse)
                QTest::mouseClick(w.keepDeclaration, Qt::LeftButton);
            else
                QTest::keyClick(w.declaration, Qt::Key_D, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w.confirm; }))
                << "the focus goes to Conferma";
            ASSERT_TRUE(w.dialog->isVisible()) << "nothing applied yet";
            QStringList rowLines;
            for (const QString &line : shownLines(w.list))
                if (line.startsWith(u'['))
                    rowLines << line.left(19);
            EXPECT_EQ(rowLines, (QStringList{QStringLiteral("[x] resta  ditta 00"),
                                             QStringLiteral("[ ] resta  ditta 01"),
                                             QStringLiteral("[x] resta  filiale "),
                                             QStringLiteral("[ ] resta  ditta 01"),
                                             QStringLiteral("[x] resta  filiale ")}));
            if (!byMouse)
                txtest::screenshot(w.dialog, QStringLiteral("row_choice_declaration_kept"));
            QTest::keyClick(w.confirm, Qt::Key_Return);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w.dialog->isVisible(); }));
        });
        EXPECT_TRUE(confirmed);
        EXPECT_EQ(ticks(choice), (QList<bool>{true, false, true, false, true}));
    }
    rowchoice::Choice one = meetings(1);
    one.groups[0].rows[1].who = one.groups[0].rows[0].who;
    one.groups[0].rows[1].declaration = one.groups[0].rows[0].declaration;
    showWindow(one, [](const Window &w) {
        EXPECT_FALSE(w.keepDeclaration->isVisible());
        EXPECT_FALSE(w.declaration->isVisible());
        EXPECT_FALSE(w.words->text().contains(QStringLiteral("Restano le righe di")));
    });
}

// Conferma by its letter with Alt, Enter or Space on it; Annulla by its letter with Alt; Esc from
// the list or a button; Enter from the list presses Annulla, the default. A key that stops leaves
// the choice as it was, whatever ticks the clerk changed.
TEST(RowChoiceWindow, ConfermaAppliesTheTicksAndAnnullaOrEscStop)
{
    enum Focus { List, ConfirmButton };
    const QList<bool> asOpened{true, true, true, true, true, true, true};
    // The first row unticked by Space before the answer.
    const QList<bool> spaced{false, true, true, true, true, true, true};
    const struct
    {
        const char *what;
        Focus focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool confirmed;
        QList<bool> after;
    } cases[] = {
        {"Alt+C", List, Qt::Key_C, Qt::AltModifier, true, spaced},
        {"Alt+A", List, Qt::Key_A, Qt::AltModifier, false, asOpened},
        {"Esc on the list", List, Qt::Key_Escape, {}, false, asOpened},
        {"Esc on a button", ConfirmButton, Qt::Key_Escape, {}, false, asOpened},
        {"Enter on the list: the default", List, Qt::Key_Return, {}, false, asOpened},
        {"Enter on Conferma", ConfirmButton, Qt::Key_Return, {}, true, spaced},
        {"Space on Conferma", ConfirmButton, Qt::Key_Space, {}, true, spaced},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        rowchoice::Choice choice = meetings(3, true);
        const bool confirmed = showWindow(choice, [&](const Window &w) {
            for (int i = 0; i < 2; ++i)
                QTest::keyClick(w.list, Qt::Key_Down);
            QTest::keyClick(w.list, Qt::Key_Space);
            ASSERT_TRUE(
                shownLines(w.list).at(4).startsWith(QStringLiteral("[ ] resta  ditta 001")));
            if (c.focus != List)
                tabToConfirm(w);
            QWidget *focus = QApplication::focusWidget();
            ASSERT_EQ(focus, c.focus == List ? static_cast<QWidget *>(w.list) : w.confirm);
            QTest::keyClick(focus, Qt::Key(c.key), c.modifiers);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w.dialog->isVisible(); }));
        });
        EXPECT_EQ(confirmed, c.confirmed);
        EXPECT_EQ(ticks(choice), c.after);
        EXPECT_EQ(wayOf(choice.sx), Way::Sum);
    }
}

// The arrows sideways and Ctrl with a letter leave the window open, the ticks and the line alone.
TEST(RowChoiceWindow, OtherKeysLeaveTheWindowOpen)
{
    rowchoice::Choice choice = meetings(2);
    showWindow(choice, [](const Window &w) {
        const QStringList before = shownLines(w.list);
        const QString line = currentLine(w.list);
        for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right}) {
            QTest::keyClick(w.list, key);
            EXPECT_TRUE(w.dialog->isVisible());
        }
        QTest::keyClick(w.list, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(w.list, Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(w.dialog->isVisible());
        EXPECT_EQ(shownLines(w.list), before);
        EXPECT_EQ(currentLine(w.list), line);
    });
}

// Tab goes from the list round the buttons and back, and the page keys scroll the list from
// whichever button holds the focus.
TEST(RowChoiceWindow, TabGoesRoundAndThePageKeysScrollFromTheButtons)
{
    rowchoice::Choice choice = meetings(200);
    showWindow(choice, [](const Window &w) {
        QList<QWidget *> round;
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            round << QApplication::focusWidget();
        }
        EXPECT_EQ(round,
                  (QList<QWidget *>{w.keepDeclaration, w.declaration, w.confirm, w.keepNew,
                                    w.keepExisting, w.cancel, static_cast<QWidget *>(w.list)}));
        w.confirm->setFocus(Qt::TabFocusReason);
        QScrollBar *bar = w.list->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "the list scrolls";
        EXPECT_EQ(bar->value(), 0);
        QTest::keyClick(w.confirm, Qt::Key_PageDown);
        EXPECT_GT(bar->value(), 0);
        QTest::keyClick(w.confirm, Qt::Key_PageUp);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(QApplication::focusWidget(), w.confirm) << "the keys moved no focus";
    });
}

// The line with the focus and a button with the focus show a mark, whether the focus came by the
// keyboard, by the program or by the mouse: the image of the line, or of the button, differs with
// the focus and without it.
TEST(RowChoiceWindow, TheFocusShowsAMark)
{
    rowchoice::Choice choice = meetings(2);
    showWindow(choice, [](const Window &w) {
        const QRect rect = w.list->visualRect(w.list->currentIndex());
        const auto line = [&] { return w.list->viewport()->grab(rect).toImage(); };
        const QImage lineAtOpen = line();
        const QImage buttonAlone = w.confirm->grab().toImage();
        // Annulla, the default, looks the part without the focus: with it, it must show more.
        const QImage defaultAlone = w.cancel->grab().toImage();

        // The mouse first, before any key: a button pressed and let go beside it, a line clicked
        // beside its tick.
        QTest::mousePress(w.cancel, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), w.cancel);
        QTest::mouseRelease(w.cancel, Qt::LeftButton, {}, QPoint(-5, -5));
        ASSERT_TRUE(w.dialog->isVisible()) << "the button let go beside it is not pressed";
        EXPECT_NE(w.cancel->grab().toImage(), defaultAlone)
            << "the default button the mouse gave the focus to shows it";
        QTest::mousePress(w.confirm, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), w.confirm);
        QTest::mouseRelease(w.confirm, Qt::LeftButton, {}, QPoint(-5, -5));
        ASSERT_TRUE(w.dialog->isVisible());
        const QImage lineAlone = line();
        EXPECT_NE(lineAtOpen, lineAlone) << "the line the window opens on showed the focus";
        EXPECT_NE(w.confirm->grab().toImage(), buttonAlone)
            << "a button the mouse gave the focus to shows it";
        QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, rect.center());
        ASSERT_EQ(QApplication::focusWidget(), w.list);
        EXPECT_NE(line(), lineAlone) << "a line clicked shows the focus";
        EXPECT_EQ(w.confirm->grab().toImage(), buttonAlone);
        EXPECT_EQ(w.cancel->grab().toImage(), defaultAlone);

        tabToConfirm(w);
        ASSERT_EQ(QApplication::focusWidget(), w.confirm);
        EXPECT_EQ(line(), lineAlone);
        EXPECT_NE(w.confirm->grab().toImage(), buttonAlone) << "a button reached by Tab shows it";
        txtest::screenshot(w.dialog, QStringLiteral("row_choice_focus_on_a_button"));
    });
}

// The steps ask in the middle of their busy pointer: the window shows the normal one, and the
// busy one is back after it.
TEST(RowChoiceWindow, ShowsTheNormalPointerInTheMiddleOfABusyOne)
{
    rowchoice::Choice choice = meetings(1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    showWindow(choice, [](const Window &w) {
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        w.dialog->reject();
    });
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Whatever the number of rows, the window lies within the screen with nothing overlapping and no
// caption cut, the words whole and the buttons in sight; the list scrolls when the screen has no
// room for every line, and its last line comes into sight by the keys.
TEST(RowChoiceWindow, FitsTheScreenWithTheWordsAndButtonsInSight)
{
    for (const auto step : {rowchoice::Step::Merge, rowchoice::Step::Import})
        for (const int groups : {1, 30, 500}) {
            const bool merge = step == rowchoice::Step::Merge;
            SCOPED_TRACE(
                QStringLiteral("%1 %2").arg(merge ? "merge" : "import").arg(groups).toStdString());
            rowchoice::Choice choice = meetings(groups, merge && groups > 1);
            choice.step = step;
            showWindow(choice, [&](const Window &w) {
                const QRect screen = w.dialog->screen()->availableGeometry();
                // The run on the smallest screen names it, so that a platform option that did not
                // take cannot pass for it.
                const QString small = qEnvironmentVariable("TX_SMALL_SCREEN");
                if (!small.isEmpty()) {
                    EXPECT_EQ(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()),
                              small);
                }
                EXPECT_TRUE(screen.contains(w.dialog->frameGeometry()))
                    << w.dialog->frameGeometry().width() << " x "
                    << w.dialog->frameGeometry().height();
                for (QWidget *control : std::initializer_list<QWidget *>{
                         w.words, w.list, w.confirm, w.keepNew, w.keepExisting, w.cancel}) {
                    EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
                    EXPECT_TRUE(screen.contains(onScreen(control)))
                        << control->objectName().toStdString();
                }
                EXPECT_GE(w.words->height(), w.words->heightForWidth(w.words->width()))
                    << "the words are whole";
                const QStringList faults = txtest::layoutFaults(w.dialog);
                EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
                QScrollBar *bar = w.list->verticalScrollBar();
                const int lines = int(shownLines(w.list).size());
                EXPECT_EQ(bar->maximum() > 0, groups > 1 && lines * 16 > screen.height() / 2)
                    << "the list scrolls only when it must";
                EXPECT_EQ(w.list->horizontalScrollBar()->maximum(), 0)
                    << "no row runs off the side";
                const QString name =
                    QStringLiteral("row_choice_%1%2").arg(merge ? "" : "import_").arg(groups);
                txtest::screenshot(w.dialog, name);
                QTest::keyClick(w.list, Qt::Key_End);
                const QRect last = w.list->visualRect(w.list->currentIndex());
                EXPECT_TRUE(w.list->viewport()->rect().contains(last)) << "the last row in sight";
                txtest::screenshot(w.dialog, name + QStringLiteral("_end"));
            });
        }
}

// A group's code that is a declarant's own, not an agent's, is headed as a declarant's: the words
// follow that fact, whatever the code.
TEST(RowChoiceWindow, ADeclarantsOwnCodeIsNoAgentInTheHeading)
{
    rowchoice::Choice choice = meetings(2);
    choice.groups[1].agent = QStringLiteral("01234567897");
    for (const bool declarant : {false, true}) {
        SCOPED_TRACE(declarant ? "a declarant's own code" : "an agent's code");
        choice.groups[1].agentDeclarant = declarant;
        showWindow(choice, [&](const Window &w) {
            const QStringList lines = shownLines(w.list);
            EXPECT_TRUE(
                lines.contains(QStringLiteral("Lav. autonomo    RSSMRA80A01H001U  ") +
                               (declarant ? QStringLiteral("dich. ") : QStringLiteral("sost. ")) +
                               QStringLiteral("01234567897")))
                << lines.join(u'\n').toStdString();
            QTest::mouseClick(w.confirm, Qt::LeftButton);
        });
    }
}

// The widest names a payee registry holds (60 characters) under an agent's heading that names a
// declarant's code too (the group holds rows both certify): the heading would run past the
// smallest screen, so the name stands whole on a line of its own above it, and no row runs off
// the side. A short name stays on its heading.
TEST(RowChoiceWindow, AWidePayeeNameTakesALineOfItsOwn)
{
    rowchoice::Choice choice = meetings(2);
    const QString wide = QStringLiteral("COGNOMEMOLTOLUNGODELPERCIPIENTE").leftJustified(30, u'X') +
                         u' ' + QStringLiteral("NOMEPROPRIOLUNGO").leftJustified(29, u'Y');
    choice.groups[1].name = wide;
    choice.groups[1].agent = QStringLiteral("RSSMRA80A01H501U");
    choice.groups[1].alsoCertifying = {QStringLiteral("dich. VRDLGU70C15F205J")};
    showWindow(choice, [&](const Window &w) {
        const QStringList lines = shownLines(w.list);
        EXPECT_TRUE(lines.contains(wide)) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Lav. autonomo    RSSMRA80A01H001U  sost. "
                                                  "RSSMRA80A01H501U, dich. VRDLGU70C15F205J")))
            << lines.join(u'\n').toStdString();
        EXPECT_TRUE(
            lines.contains(QStringLiteral("Lav. dipendente  RSSMRA80A01H000U  ROSSI MARIO")))
            << lines.join(u'\n').toStdString();
        EXPECT_EQ(w.list->horizontalScrollBar()->maximum(), 0) << "no line runs off the side";
        const QStringList faults = txtest::layoutFaults(w.dialog);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        txtest::screenshot(w.dialog, QStringLiteral("row_choice_wide_name"));
        w.dialog->reject();
    });
}

// A window made larger by the clerk gives the room to the list, the words and buttons whole.
TEST(RowChoiceWindow, GrowsItsListWhenMadeLarger)
{
    rowchoice::Choice choice = meetings(500);
    showWindow(choice, [](const Window &w) {
        const int before = w.list->height();
        const QSize larger = w.dialog->size() + QSize(100, 0);
        w.dialog->resize(larger.width(), w.dialog->minimumHeight());
        QApplication::processEvents();
        EXPECT_LT(w.list->height(), before);
        EXPECT_GE(w.list->height(), 5 * w.list->fontMetrics().height()) << "a few lines at least";
        EXPECT_GE(w.words->height(), w.words->heightForWidth(w.words->width()));
        const QStringList faults = txtest::layoutFaults(w.dialog);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    });
}

// What the two buttons set, row by row: one side unticked and the other ticked where the key has
// rows on both; a key with rows on one side alone left as it is, every row kept; section SX the
// branches' or the existing one, where that side shows amounts.
TEST(RowChoice, TheButtonsTickOneSideAndEmptyNoKey)
{
    const struct
    {
        const char *what;
        const char *sides; // H held, B brought, in order; a lower case letter unticked
        Row::Side untick;
        QList<bool> after;
        bool heldSx, branchSx;
        Way way;
    } cases[] = {
        {"three branches of one key, no held row: Restano le esistenti",
         "BBB",
         Row::Side::Brought,
         {true, true, true},
         true,
         true,
         Way::Keep},
        {"a key the step does not bring: Restano le nuove",
         "HH",
         Row::Side::Held,
         {true, true},
         true,
         true,
         Way::Take},
        {"both sides: Restano le nuove",
         "HBH",
         Row::Side::Held,
         {false, true, false},
         true,
         true,
         Way::Take},
        {"both sides: Restano le esistenti",
         "HbB",
         Row::Side::Brought,
         {true, false, false},
         true,
         true,
         Way::Keep},
        {"both sides, the kept one unticked by hand: ticked again",
         "hB",
         Row::Side::Brought,
         {true, false},
         true,
         true,
         Way::Keep},
        {"one side, a row unticked by hand: left as the clerk set it",
         "bB",
         Row::Side::Brought,
         {false, true},
         true,
         true,
         Way::Keep},
        {"no existing section SX: Restano le esistenti leaves the sum",
         "HB",
         Row::Side::Brought,
         {true, false},
         false,
         true,
         Way::Sum},
        {"no section SX brought: Restano le nuove leaves the sum",
         "HB",
         Row::Side::Held,
         {false, true},
         true,
         false,
         Way::Sum},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        rowchoice::Choice choice;
        rowchoice::Group g;
        for (const char *side = c.sides; *side; ++side) {
            Row r;
            r.side = QChar(*side).toUpper() == u'H' ? Row::Side::Held : Row::Side::Brought;
            r.stays = QChar(*side).isUpper();
            g.rows << r;
        }
        choice.groups << g;
        twoSections(choice,
                    c.heldSx ? QStringList{QStringLiteral("rigo 004 500,00")} : QStringList(),
                    c.branchSx ? QStringList{QStringLiteral("rigo 004 400,00")} : QStringList());
        choice.untick(c.untick);
        EXPECT_EQ(ticks(choice), c.after);
        EXPECT_EQ(wayOf(choice.sx), c.way);
    }
}

// "Restano le righe di" keeps one declaration's rows in every key it has rows in, on whichever
// side they stand: the rows of other declarations certified by the same fiscal code lose their
// tick, a row of another certifying code (the absorbing declarant's own beside a branch's and an
// agent's of the branch's code) and a key without a row of that declaration stay as they are. A
// row listed in two keys goes or stays in both; a row of another declaration counts by the
// declaration it stands in, whichever company code is its own (an agent's rows by their
// presenter's).
TEST(RowChoice, OnePressKeepsOneDeclarationsRowsInEveryKeyWhateverTheirSide)
{
    const QString alfa = QStringLiteral("10000000001"), beta = QStringLiteral("10000000004");
    // A row: its words, side, certifying code, SEQ (a row of the database), the declaration it
    // stands in (its company code: an agent's row stands in its presenter's) and tick.
    struct R
    {
        const char *who;
        Row::Side side;
        QString certifying;
        qint64 seq;
        const char *declaration;
        bool stays = true;
    };
    const auto H = Row::Side::Held;
    const auto B = Row::Side::Brought;
    const struct
    {
        const char *what;
        QList<QList<R>> groups;
        const char *keep;
        QList<bool> after;
    } cases[] = {
        {"one export holding both companies: BETA's own",
         {{{"da importare, codice 014", B, beta, -1, "001"},
           {"da importare, codice 004", B, beta, -1, "004"}},
          {{"da importare, codice 004", B, beta, -1, "004"},
           {"da importare, codice 014", B, beta, -1, "001"}}},
         "004",
         {false, true, true, false}},
        {"one export holding both companies: ALFA's agent",
         {{{"da importare, codice 014", B, beta, -1, "001"},
           {"da importare, codice 004", B, beta, -1, "004"}}},
         "001",
         {true, false}},
        {"BETA's own-code agent is BETA's: both its fees stay, ALFA's agent's goes",
         {{{"ditta 021, dich. 003", H, beta, 1, "003"},
           {"da importare, codice 018", B, beta, -1, "002"},
           {"da importare, codice 002", B, beta, -1, "002"}}},
         "002",
         {false, true, true}},
        {"the branch, held on one key and brought on the other",
         {{{"filiale 002", H, beta, 1, "002"}, {"ditta 019", B, beta, 2, "003"}},
          {{"ditta 019", H, beta, 3, "003"}, {"filiale 002", B, beta, 4, "002"}}},
         "002",
         {true, false, false, true}},
        {"the absorbing declarant's own row stays beside the branch's",
         {{{"ditta 001", H, alfa, 1, "001"},
           {"ditta 019", H, beta, 2, "001"},
           {"filiale 002", B, beta, 3, "002"}}},
         "002",
         {true, false, true}},
        {"the absorbing declaration kept: its own row and its agent's, the branch's of the "
         "agent's code goes",
         {{{"ditta 001", H, alfa, 1, "001", false},
           {"ditta 019", H, beta, 2, "001"},
           {"filiale 002", B, beta, 3, "002"}}},
         "001",
         {true, true, false}},
        {"a key without a row of the declaration, unticked by hand, stays so",
         {{{"ditta 001", H, beta, 1, "001", false}, {"filiale 003", B, beta, 2, "003"}},
          {{"ditta 001", H, beta, 3, "001"}, {"filiale 002", B, beta, 4, "002", false}}},
         "002",
         {false, true, false, true}},
        {"another declaration's own rows and its agent's are one declaration",
         {{{"ditta 014, dich. 001", H, beta, 1, "001"},
           {"da importare, codice 004", B, beta, -1, "004"}},
          {{"ditta 001, dich. 001", H, beta, 2, "001"},
           {"da importare, codice 004", B, beta, -1, "004"}}},
         "001",
         {true, false, true, false}},
        {"a row listed in two keys goes from both",
         {{{"ditta 005", H, beta, 7, "005"}, {"da importare, codice 004", B, beta, -1, "004"}},
          {{"ditta 005", H, beta, 7, "005"}, {"ditta 006", H, alfa, 8, "006"}}},
         "004",
         {false, true, false, true}},
        {"rows whose certifying code the step does not tell",
         {{{"ditta 001", H, {}, 1, "001"},
           {"filiale 002", B, {}, 2, "002"},
           {"filiale 003", B, alfa, 3, "003"}}},
         "002",
         {false, true, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        rowchoice::Choice choice;
        for (const QList<R> &rows : c.groups) {
            rowchoice::Group g;
            g.table = QStringLiteral("QUADROLDIP1");
            for (const R &r : rows) {
                Row row;
                row.who = QString::fromLatin1(r.who);
                row.side = r.side;
                row.certifying = r.certifying;
                row.table = g.table;
                row.seq = r.seq;
                row.stays = r.stays;
                row.declaration = QString::fromLatin1(r.declaration);
                g.rows << row;
            }
            choice.groups << g;
        }
        // Two declarations of fiscal codes no row of the table carries.
        twoSections(choice, {QStringLiteral("rigo 004 500,00")},
                    {QStringLiteral("rigo 004 400,00")});
        choice.sx.lines[0].declaration = QStringLiteral("901");
        choice.sx.lines[1].declaration = QStringLiteral("902");
        EXPECT_TRUE(rowchoice::declarations(choice).contains(QString::fromLatin1(c.keep)));
        choice.keepDeclaration(QString::fromLatin1(c.keep));
        EXPECT_EQ(ticks(choice), c.after);
        EXPECT_EQ(wayOf(choice.sx), Way::Sum) << "section SX of other declarations as it is";
    }
}

// What changed between two readings, one line for one row, a row being the same row by its
// table and SEQ: moved to another company code (still met, or no longer), its figures changed,
// gone from the database, still where it was but no longer met, now met (never "new": the archive
// may have held it all along); a row read again with the same figures under a new SEQ is counted,
// not named as gone and met. A change of section SX comes first, whatever rows changed.
TEST(RowChoice, DifferencesNameWhatHappenedToEachRow)
{
    const rowchoice::Choice shown = [] {
        rowchoice::Choice c = meetings(1);
        for (Row &r : c.groups[0].rows)
            r.codazi.clear();
        return c;
    }();
    const QString key = QStringLiteral("Lav. dipendente RSSMRA80A01H000U  ROSSI MARIO - ");
    const QString held = key + QStringLiteral("ditta 001: reddito 30000,00, ritenute 7000,00");
    const QString brought = key + QStringLiteral("filiale 002: reddito 5000,00, ritenute 900,00");
    // Where the database has each row of the reading shown: by default where it was.
    const auto at = [](QHash<qint64, QString> moved, QSet<qint64> gone = {}) {
        return [moved, gone](const Row &r) -> std::optional<QString> {
            if (gone.contains(r.seq))
                return std::nullopt;
            return moved.value(r.seq, r.codazi);
        };
    };
    const auto changed = [&](const std::function<void(rowchoice::Choice &)> &change) {
        rowchoice::Choice c = shown;
        change(c);
        return c;
    };
    for (const Row &r : shown.groups[0].rows)
        ASSERT_EQ(r.codazi, QString()) << "the fixture's rows carry no company code";
    const rowchoice::Choice again = changed([](rowchoice::Choice &c) {
        for (Row &r : c.groups[0].rows)
            r.seq += 1000;
    });
    const struct
    {
        const char *what;
        rowchoice::Choice now;
        rowchoice::Choice::WhereNow whereNow;
        QStringList lines;
    } cases[] = {
        {"the same rows", shown, at({}), {}},
        {"the same rows, the payee's name edited meanwhile",
         changed([](rowchoice::Choice &c) { c.groups[0].name = QStringLiteral("ROSSI M."); }),
         at({}),
         {}},
        {"the branch's row moved to 005 by a second merge, still met",
         changed([](rowchoice::Choice &c) {
             c.groups[0].rows[1].codazi = QStringLiteral("005");
             c.groups[0].rows[1].who = QStringLiteral("ditta 005");
         }),
         at({}),
         {QStringLiteral("spostata alla ditta 005: ") + brought}},
        {"the branch's row moved to 005 and no longer met",
         changed([](rowchoice::Choice &c) { c.groups[0].rows.removeAt(1); }),
         at({{2, QStringLiteral("005")}}),
         {QStringLiteral("spostata alla ditta 005: ") + brought}},
        {"the branch's income changed",
         changed([](rowchoice::Choice &c) {
             c.groups[0].rows[1].figures[0] = QStringLiteral("reddito 5100,00");
         }),
         at({}),
         {QStringLiteral("cambiata: reddito 5000,00 ora 5100,00 - ") + key +
          QStringLiteral("filiale 002")}},
        {"both figures changed and the row moved",
         changed([](rowchoice::Choice &c) {
             Row &r = c.groups[0].rows[0];
             r.codazi = QStringLiteral("003");
             r.who = QStringLiteral("ditta 003");
             r.figures = {QStringLiteral("reddito 100,00"), QStringLiteral("ritenute 150,00")};
         }),
         at({}),
         {QStringLiteral("spostata alla ditta 003, cambiata: reddito 30000,00 ora 100,00, "
                         "ritenute 7000,00 ora 150,00 - ") +
          key + QStringLiteral("ditta 001")}},
        {"the branch deleted: its row gone, 001's still there and no longer met",
         rowchoice::Choice(),
         at({}, {2}),
         {QStringLiteral("non c'e' piu': ") + brought,
          QStringLiteral("non e' piu' tra le righe da scegliere: ") + held}},
        {"the same, the database not asked",
         rowchoice::Choice(),
         {},
         {QStringLiteral("non e' piu' tra le righe da scegliere: ") + held,
          QStringLiteral("non e' piu' tra le righe da scegliere: ") + brought}},
        {"a row of another branch now met",
         changed([](rowchoice::Choice &c) {
             Row r = c.groups[0].rows[1];
             r.seq = 9;
             r.who = QStringLiteral("filiale 003");
             c.groups[0].rows << r;
         }),
         at({}),
         {QStringLiteral("ora tra le righe da scegliere: ") + key +
          QStringLiteral("filiale 003: reddito 5000,00, ritenute 900,00")}},
        {"section SX changed beside a row now met",
         changed([](rowchoice::Choice &c) {
             twoSections(c, {}, {QStringLiteral("rigo 004 600,00")});
             Row r = c.groups[0].rows[1];
             r.seq = 9;
             r.who = QStringLiteral("filiale 003");
             c.groups[0].rows << r;
         }),
         at({}),
         {QStringLiteral("Quadro SX: importi cambiati"),
          QStringLiteral("ora tra le righe da scegliere: ") + key +
              QStringLiteral("filiale 003: reddito 5000,00, ritenute 900,00")}},
        {"both rows written again with the same figures",
         again,
         at({}, {1, 2}),
         {QStringLiteral("righe scritte di nuovo da un altro programma con gli stessi importi: "
                         "2")}},
        {"the branch's row deleted and written anew with another income",
         changed([](rowchoice::Choice &c) {
             c.groups[0].rows[1].seq = 77;
             c.groups[0].rows[1].figures[0] = QStringLiteral("reddito 5100,00");
         }),
         at({}, {2}),
         {QStringLiteral("non c'e' piu': ") + brought,
          QStringLiteral("ora tra le righe da scegliere: ") + key +
              QStringLiteral("filiale 002: reddito 5100,00, ritenute 900,00")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown.differences(c.now, c.whereNow), c.lines);
        EXPECT_EQ(shown.sameRows(c.now), c.lines.isEmpty());
    }
}

// The closing box speaks as the window does: each key headed with the payee's name, and a row a
// new one of its company code replaced reads "sostituita", before and after the step settles the
// choice, whatever its own tick; left by the clerk with every new row of its code unticked, it
// stays or is deleted by its own tick.
TEST(RowChoice, TheClosingBoxSpeaksAsTheWindow)
{
    const QStringList headings =
        rowchoice::outcomeLines(meetings(2)).filter(QRegularExpression("^L"));
    EXPECT_EQ(headings,
              (QStringList{QStringLiteral("Lav. dipendente RSSMRA80A01H000U  ROSSI MARIO"),
                           QStringLiteral("Lav. autonomo   RSSMRA80A01H001U sost. "
                                          "09876543210")}));

    const QString replaced = QString::fromLatin1(declrows::REPLACED_WHO).arg("005");
    const QString record = QStringLiteral("da importare, codice 005");
    const struct
    {
        const char *what;
        bool heldTicked, recordTicked;
        const char *heldWord, *recordWord;
    } cases[] = {
        {"as the window opens", true, true, "sostituita", "resta"},
        {"the replaced row unticked, the record kept", false, true, "sostituita", "resta"},
        {"the record left out", true, false, "resta", "non importata"},
        {"both unticked", false, false, "cancellata", "non importata"},
    };
    for (const auto &c : cases)
        for (const bool settled : {false, true}) {
            SCOPED_TRACE(
                QStringLiteral("%1%2").arg(c.what, settled ? ", settled" : "").toStdString());
            rowchoice::Choice choice;
            rowchoice::Group g;
            g.part = QStringLiteral("Lav. dipendente");
            g.key = QStringLiteral("RSSMRA80A01H501U");
            g.name = QStringLiteral("ROSSI MARIO");
            Row held;
            held.codazi = QStringLiteral("005");
            held.who = replaced;
            held.stays = c.heldTicked;
            held.seq = 4;
            Row brought = held;
            brought.side = Row::Side::Brought;
            brought.who = record;
            brought.stays = c.recordTicked;
            brought.seq = -1;
            brought.record = 0;
            Row other = held;
            other.codazi = QStringLiteral("003");
            other.who = QStringLiteral("ditta 003");
            other.stays = true;
            other.seq = 5;
            g.rows << held << brought << other;
            choice.groups << g;
            if (settled)
                declrows::settleReplaced(choice);
            EXPECT_EQ(rowchoice::outcomeLines(choice),
                      (QStringList{QStringLiteral("Lav. dipendente RSSMRA80A01H501U  ROSSI MARIO"),
                                   QStringLiteral("   ") + replaced + QStringLiteral(": ") +
                                       QLatin1String(c.heldWord),
                                   QStringLiteral("   ") + record + QStringLiteral(": ") +
                                       QLatin1String(c.recordWord),
                                   QStringLiteral("   ditta 003: resta")}));
        }
}

// A long list of changes gives its count and its first lines, not every line.
TEST(RowChoice, TheStopsWordsGiveALongListsCountAndFirstLines)
{
    QStringList changed;
    for (int i = 1; i <= 1504; ++i)
        changed << QStringLiteral("non c'e' piu': riga %1").arg(i, 4, 10, QChar(u'0'));
    const QStringList lines = rowchoice::changedReport(changed).split(u'\r');
    EXPECT_EQ(lines.at(1), QStringLiteral("1504 differenze, le prime 20:"));
    EXPECT_EQ(lines.mid(2, 20), changed.mid(0, 20));
    EXPECT_EQ(lines.at(22), QStringLiteral("... e altre 1484"));
    EXPECT_EQ(lines.size(), 25);

    const QStringList few = rowchoice::changedReport(changed.mid(0, 20)).split(u'\r');
    EXPECT_EQ(few.mid(1, 20), changed.mid(0, 20));
    EXPECT_EQ(few.size(), 23);
}

// The scripted dialogs answer the window in the steps' tests: the choice is recorded as it was
// shown, before the answer; the answer sets the ticks and confirms, or stops and changes nothing.
TEST(ScriptedRowChoice, RecordsEachChoiceAsShownAndGivesTheQueuedAnswers)
{
    txtest::ScriptedDialogs dialogs;
    dialogs.answerRows([](rowchoice::Choice &c) { c.untick(Row::Side::Held); });
    dialogs.answerRowsCancel();
    dialogs.answerRows();
    EXPECT_EQ(dialogs.pending(), 3);

    rowchoice::Choice first = meetings(2, true);
    EXPECT_TRUE(platform::dialogs().chooseRows(TITLE, first));
    EXPECT_EQ(ticks(first), (QList<bool>{false, true, false, true}));
    EXPECT_EQ(wayOf(first.sx), Way::Take);

    rowchoice::Choice second = meetings(1);
    second.groups[0].rows[0].stays = false;
    EXPECT_FALSE(platform::dialogs().chooseRows(QStringLiteral("Importazione"), second));
    EXPECT_EQ(ticks(second), (QList<bool>{false, true})) << "Annulla changes nothing";

    rowchoice::Choice third = meetings(1);
    EXPECT_TRUE(platform::dialogs().chooseRows(TITLE, third));
    EXPECT_EQ(ticks(third), (QList<bool>{true, true}));
    EXPECT_EQ(dialogs.pending(), 0);

    ASSERT_EQ(dialogs.rowsShown().size(), 3);
    EXPECT_EQ(dialogs.rowsShown().at(0).title, TITLE);
    EXPECT_EQ(ticks(dialogs.rowsShown().at(0).choice), (QList<bool>{true, true, true, true}))
        << "recorded before the answer";
    EXPECT_EQ(wayOf(dialogs.rowsShown().at(0).choice.sx), Way::Sum);
    EXPECT_TRUE(dialogs.rowsShown().at(0).choice.sameRows(meetings(2, true)));
    EXPECT_EQ(dialogs.rowsShown().at(1).title, QStringLiteral("Importazione"));
    EXPECT_EQ(dialogs.rowsShown().at(1).choice.groups.at(0).rows.at(1).who,
              QStringLiteral("filiale 002"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "no message box among them";
}

// A choice nobody expected fails the test, as an unexpected box does, and is stopped with
// Annulla so that the step goes on to its end changing nothing.
TEST(ScriptedRowChoice, AnUnexpectedChoiceFailsAndStops)
{
    txtest::ScriptedDialogs dialogs;
    rowchoice::Choice choice = meetings(1);
    choice.groups[0].rows[1].stays = false;
    bool confirmed = true;
    EXPECT_NONFATAL_FAILURE(confirmed = platform::dialogs().chooseRows(TITLE, choice),
                            "unexpected row choice");
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(ticks(choice), (QList<bool>{true, false}));
    EXPECT_EQ(dialogs.rowsShown().size(), 1);
}

// A child process playing a second program reports the choice it was shown as a box, its rows in
// the text.
TEST(ScriptedRowChoice, AChildProcessReportsTheChoiceAsABox)
{
    const txtest::ChildResult result = txtest::runInChild([] {
        auto &scripted = static_cast<txtest::ScriptedDialogs &>(platform::dialogs());
        scripted.answerRows();
        rowchoice::Choice choice = meetings(1, true);
        platform::dialogs().chooseRows(TITLE, choice);
    });
    EXPECT_TRUE(result.returned);
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_TRUE(result.boxes.at(0).isRows);
    EXPECT_EQ(result.boxes.at(0).title, TITLE);
    EXPECT_TRUE(result.boxes.at(0).text.contains(QStringLiteral("RSSMRA80A01H000U")));
    EXPECT_TRUE(result.boxes.at(0).text.contains(QStringLiteral("filiale 002 reddito 5000,00")));
    EXPECT_TRUE(result.boxes.at(0).text.contains(QStringLiteral("Quadro SX")));
}

} // namespace
