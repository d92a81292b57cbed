// The window where the clerk ticks which rows of one key stay, for real on the offscreen screen
// (800 x 800; CTest runs these tests again on one of 800 x 600 with window frames), and the
// scripted dialogs that answer it in the steps' tests.

#include "common/row_choice.h"
#include "common/ui/row_choice_window.h"
#include "platform/dialogs.h"
#include "tests/support/child_process.h"
#include "tests/support/layout_check.h"
#include "tests/support/scripted_dialogs.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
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
    c.droppedWords = QStringLiteral("non accorpata");
    for (int i = 0; i < groups; ++i) {
        rowchoice::Group g;
        g.part = i % 3 == 1 ? QStringLiteral("Lav. autonomo") : QStringLiteral("Lav. dipendente");
        g.key = QStringLiteral("RSSMRA80A01H%1U").arg(i % 1000, 3, 10, QChar(u'0'));
        if (i % 3 == 1)
            g.agent = QStringLiteral("09876543210");
        Row held;
        held.side = Row::Side::Held;
        held.who = QStringLiteral("ditta 001");
        held.figures = {QStringLiteral("reddito %1,00").arg(30000 + i),
                        QStringLiteral("ritenute 7000,00")};
        held.table = QStringLiteral("QUADROLDIP1");
        held.seq = 2 * i + 1;
        Row brought = held;
        brought.side = Row::Side::Brought;
        brought.who = QStringLiteral("filiale 002");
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
        c.sx.branchWho = QStringLiteral("filiale 002");
        c.sx.heldWho = QStringLiteral("ditta 001");
        c.sx.branchFigures = {QStringLiteral("rigo 004 500,00")};
        c.sx.heldFigures = {QStringLiteral("rigo 004 500,00")};
    }
    return c;
}

// Every tick of a choice in order, section SX's last.
QList<bool> ticks(const rowchoice::Choice &c)
{
    QList<bool> all;
    for (const rowchoice::Group &g : c.groups)
        for (const Row &r : g.rows)
            all << r.stays;
    if (c.sx.shown)
        all << c.sx.sum;
    return all;
}

struct Window
{
    QDialog *dialog;
    QTreeView *list;
    QLabel *words;
    QPushButton *confirm, *keepNew, *keepExisting, *cancel;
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
                       dialog->findChild<QPushButton *>(QStringLiteral("RowChoiceCancel"))};
        const bool whole =
            w.list && w.words && w.confirm && w.keepNew && w.keepExisting && w.cancel;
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

// The lines of the list as shown, a row's tick before it ("[x] ", "[ ] "), a heading's none.
QStringList shownLines(QTreeView *list)
{
    QStringList lines;
    const QAbstractItemModel *m = list->model();
    for (int i = 0; i < m->rowCount(); ++i) {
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
    rowchoice::Choice choice = meetings(3, true);
    choice.groups[1].rows[1].stays = false;
    const rowchoice::Choice opened = choice;
    const bool confirmed = showWindow(choice, [](const Window &w) {
        EXPECT_TRUE(w.words->text().startsWith(
            QStringLiteral("Le righe elencate hanno la stessa chiave (percipiente o periodo)")));
        EXPECT_TRUE(w.words->text().contains(
            QStringLiteral("\n\nUna dichiarazione ricaricata da un file telematico contiene solo "
                           "cio' che il file contiene (euro interi, meno campi)")));
        const QStringList expected{
            QStringLiteral("Quadro SX"),
            QStringLiteral(
                "[x] somma  filiale 002: rigo 004 500,00  a  ditta 001: rigo 004 500,00"),
            QStringLiteral("Lav. dipendente  RSSMRA80A01H000U"),
            QStringLiteral("[x] resta  ditta 001    reddito 30000,00  ritenute 7000,00"),
            QStringLiteral("[x] resta  filiale 002  reddito  5000,00  ritenute  900,00"),
            QStringLiteral("Lav. autonomo    RSSMRA80A01H001U  sost. 09876543210"),
            QStringLiteral("[x] resta  ditta 001    reddito 30001,00  ritenute 7000,00"),
            QStringLiteral("[ ] resta  filiale 002  reddito  5000,00  ritenute  900,00"),
            QStringLiteral("Lav. dipendente  RSSMRA80A01H002U"),
            QStringLiteral("[x] resta  ditta 001    reddito 30002,00  ritenute 7000,00"),
            QStringLiteral("[x] resta  filiale 002  reddito  5000,00  ritenute  900,00"),
            QStringLiteral("[x] resta  ditta 001    reddito   120,50  ritenute    0,00"),
        };
        EXPECT_EQ(shownLines(w.list), expected);
        txtest::screenshot(w.dialog, QStringLiteral("row_choice_ticks"));
        QTest::mouseClick(w.confirm, Qt::LeftButton);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(ticks(choice), ticks(opened)) << "Conferma as it opens keeps the ticks shown";
}

// Space ticks and unticks the line with the focus; the arrows pass over the keys' headings, from
// one key's rows to the next, and stop at the ends; the page keys, Home and End reach rows alone.
TEST(RowChoiceWindow, TheKeysMoveAmongTheRowsAndSpaceTicks)
{
    rowchoice::Choice choice = meetings(2, true);
    const bool confirmed = showWindow(choice, [](const Window &w) {
        EXPECT_EQ(QApplication::focusWidget(), w.list) << "the first row has the focus";
        EXPECT_TRUE(currentLine(w.list).startsWith(QStringLiteral("somma")));
        QTest::keyClick(w.list, Qt::Key_Space);
        QTest::keyClick(w.list, Qt::Key_Down);
        EXPECT_EQ(currentLine(w.list),
                  QStringLiteral("resta  ditta 001    reddito 30000,00  ritenute 7000,00"));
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
        EXPECT_TRUE(currentLine(w.list).startsWith(QStringLiteral("somma")));
        QTest::keyClick(w.list, Qt::Key_Up);
        EXPECT_TRUE(currentLine(w.list).startsWith(QStringLiteral("somma")));
        QTest::keyClick(w.list, Qt::Key_End);
        EXPECT_TRUE(currentLine(w.list).startsWith(QStringLiteral("resta  filiale 002")));
        QTest::keyClick(w.list, Qt::Key_PageUp);
        EXPECT_TRUE(currentLine(w.list).startsWith(QStringLiteral("somma")));
        QTest::keyClick(w.list, Qt::Key_PageDown);
        EXPECT_TRUE(currentLine(w.list).startsWith(QStringLiteral("resta  filiale 002")));
        QTest::keyClick(w.list, Qt::Key_C);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(ticks(choice), (QList<bool>{true, true, true, false, false}))
        << "the ticks as the keys left them";
}

// Each button by its marked letter, alone or with Alt, from the list or from a button; Enter on a
// focused button presses it and elsewhere presses Annulla, the default; Esc stops. A key that
// stops leaves the choice as it was, whatever ticks the clerk changed; the buttons that keep one
// side untick the other whole.
TEST(RowChoiceWindow, AnswersByItsButtonsLettersEnterAndEsc)
{
    enum Focus { List, ConfirmButton, NewButton };
    // Two keys of two rows, one of three (the first and the third held), section SX.
    const QList<bool> asOpened{true, true, true, true, true, true, true, true};
    // The first row unticked by Space before the answer.
    const QList<bool> spaced{false, true, true, true, true, true, true, true};
    const QList<bool> newOnes{false, true, false, true, false, true, false, true};
    const QList<bool> existing{true, false, true, false, true, false, true, false};
    const struct
    {
        const char *what;
        Focus focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool confirmed;
        QList<bool> after;
    } cases[] = {
        {"C on the list", List, Qt::Key_C, {}, true, spaced},
        {"capital C on the list", List, Qt::Key_C, Qt::ShiftModifier, true, spaced},
        {"Alt+C", List, Qt::Key_C, Qt::AltModifier, true, spaced},
        {"N on the list", List, Qt::Key_N, {}, true, newOnes},
        {"Alt+N", List, Qt::Key_N, Qt::AltModifier, true, newOnes},
        {"E on a button", ConfirmButton, Qt::Key_E, {}, true, existing},
        {"Alt+E", List, Qt::Key_E, Qt::AltModifier, true, existing},
        {"A on the list", List, Qt::Key_A, {}, false, asOpened},
        {"Alt+A", List, Qt::Key_A, Qt::AltModifier, false, asOpened},
        {"Esc on the list", List, Qt::Key_Escape, {}, false, asOpened},
        {"Esc on a button", ConfirmButton, Qt::Key_Escape, {}, false, asOpened},
        {"Enter on the list: the default", List, Qt::Key_Return, {}, false, asOpened},
        {"Enter on Conferma", ConfirmButton, Qt::Key_Return, {}, true, spaced},
        {"Enter on Restano le nuove", NewButton, Qt::Key_Enter, Qt::KeypadModifier, true, newOnes},
        {"Space on Conferma", ConfirmButton, Qt::Key_Space, {}, true, spaced},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        rowchoice::Choice choice = meetings(3, true);
        const bool confirmed = showWindow(choice, [&](const Window &w) {
            QTest::keyClick(w.list, Qt::Key_Down);
            QTest::keyClick(w.list, Qt::Key_Space);
            ASSERT_TRUE(
                shownLines(w.list).at(3).startsWith(QStringLiteral("[ ] resta  ditta 001")));
            if (c.focus != List) {
                QTest::keyClick(w.list, Qt::Key_Tab);
                if (c.focus == NewButton)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            QWidget *focus = QApplication::focusWidget();
            ASSERT_EQ(focus, c.focus == List            ? static_cast<QWidget *>(w.list)
                             : c.focus == ConfirmButton ? w.confirm
                                                        : w.keepNew);
            QTest::keyClick(focus, Qt::Key(c.key), c.modifiers);
            // Alt with a letter presses its button as a shortcut does, a moment later.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w.dialog->isVisible(); }));
        });
        EXPECT_EQ(confirmed, c.confirmed);
        EXPECT_EQ(ticks(choice), c.after);
    }
}

// A letter no caption marks, and the arrows sideways, leave the window open and the ticks alone.
TEST(RowChoiceWindow, OtherKeysLeaveTheWindowOpen)
{
    rowchoice::Choice choice = meetings(2);
    showWindow(choice, [](const Window &w) {
        const QStringList before = shownLines(w.list);
        const QString line = currentLine(w.list);
        for (const Qt::Key key : {Qt::Key_X, Qt::Key_Left, Qt::Key_Right, Qt::Key_R}) {
            QTest::keyClick(w.list, key);
            EXPECT_TRUE(w.dialog->isVisible());
        }
        QTest::keyClick(w.list, Qt::Key_C, Qt::ControlModifier);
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
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            round << QApplication::focusWidget();
        }
        EXPECT_EQ(round, (QList<QWidget *>{w.confirm, w.keepNew, w.keepExisting, w.cancel,
                                           static_cast<QWidget *>(w.list)}));
        QTest::keyClick(w.list, Qt::Key_Tab);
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

        QTest::keyClick(w.list, Qt::Key_Tab);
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
    for (const int groups : {1, 30, 500}) {
        SCOPED_TRACE(groups);
        rowchoice::Choice choice = meetings(groups, groups > 1);
        showWindow(choice, [&](const Window &w) {
            const QRect screen = w.dialog->screen()->availableGeometry();
            // The run on the smallest screen names it, so that a platform option that did not
            // take cannot pass for it.
            const QString small = qEnvironmentVariable("TX_SMALL_SCREEN");
            if (!small.isEmpty()) {
                EXPECT_EQ(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()), small);
            }
            EXPECT_TRUE(screen.contains(w.dialog->frameGeometry()))
                << w.dialog->frameGeometry().width() << " x " << w.dialog->frameGeometry().height();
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
            EXPECT_EQ(w.list->horizontalScrollBar()->maximum(), 0) << "no row runs off the side";
            const QString name = QStringLiteral("row_choice_%1").arg(groups);
            txtest::screenshot(w.dialog, name);
            QTest::keyClick(w.list, Qt::Key_End);
            const QRect last = w.list->visualRect(w.list->currentIndex());
            EXPECT_TRUE(w.list->viewport()->rect().contains(last)) << "the last row in sight";
            txtest::screenshot(w.dialog, name + QStringLiteral("_end"));
        });
    }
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
    EXPECT_EQ(ticks(first), (QList<bool>{false, true, false, true, true}));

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
    EXPECT_EQ(ticks(dialogs.rowsShown().at(0).choice), (QList<bool>{true, true, true, true, true}))
        << "recorded before the answer";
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
