#include "common/common.h"
#include "common/db/db_error.h"
#include "common/db/recordset.h"
#include "common/platform/printer.h"
#include "common/ui/kit.h"
#include "common/ui/path_label.h"
#include "common/vb.h"
#include "tests/support/focus_mark.h"
#include "tests/support/layout_check.h"
#include "tests/support/list_driver.h"
#include "tests/support/registry_row_meanwhile.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_archive.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

#include <functional>
#include <stdexcept>

namespace {

TEST(Kit, VbColoursReadBlueGreenRedFromTheLeft)
{
    EXPECT_EQ(kit::vbColour(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(kit::vbColour(0xC8C8B4), QColor(0xB4, 0xC8, 0xC8));
    EXPECT_EQ(kit::css(0xFF0000), QStringLiteral("#0000ff"));
    EXPECT_EQ(kit::css(kit::colour::windowBackground), QStringLiteral("palette(base)"));
}

TEST(Kit, BuildersNameAndPlaceTheirControls)
{
    QWidget parent;
    auto *b = kit::button(&parent, QStringLiteral("Command1"), QStringLiteral("Uscita"),
                          {1440, 720, 1440, 360});
    EXPECT_EQ(b->objectName(), QStringLiteral("Command1"));
    EXPECT_EQ(b->geometry(), kit::pixels({1440, 720, 1440, 360}));
    EXPECT_FALSE(b->autoDefault());
    auto *f = kit::frame(&parent, kit::indexed(QStringLiteral("Frame1"), 2), {}, {0, 0, 100, 100});
    EXPECT_EQ(f->objectName(), QStringLiteral("Frame1_2"));
    EXPECT_TRUE(f->autoFillBackground()) << "a frame laid over controls hides them";
}

TEST(Kit, CourierIsFixedPitch)
{
    QWidget parent;
    auto *l = kit::list(&parent, QStringLiteral("List1"), {0, 0, 1000, 1000});
    EXPECT_TRUE(QFontInfo(l->font()).fixedPitch());
}

TEST(Kit, GuardReportsDatabaseAndPrinterErrorsWithTheirNumbers)
{
    txtest::ScriptedDialogs dialogs;
    dialogs.answer(platform::vbOK);
    dialogs.answer(platform::vbOK);
    dialogs.answer(platform::vbOK);
    EXPECT_FALSE(kit::guard(QStringLiteral("Titolo"), [] { throw db::DbError(3022, "doppio"); }));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Errore 3022\rdoppio"));
    EXPECT_EQ(dialogs.last().icon, platform::vbCritical);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Titolo"));
    EXPECT_FALSE(kit::guard(QStringLiteral("Titolo"),
                            [] { throw platform::PrinterError(484, "stampante"); }));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Errore 484\rstampante"));
    EXPECT_FALSE(kit::guard(QStringLiteral("Titolo"), [] { throw std::runtime_error("x"); }));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("x"));
    EXPECT_TRUE(kit::guard(QStringLiteral("Titolo"), [] {}));
    EXPECT_EQ(dialogs.shown().size(), 3);
    dialogs.answer(platform::vbOK);
    EXPECT_FALSE(kit::guard(QStringLiteral("Titolo"), [] { throw vb::VbError(13, "tipo"); }));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Errore 13\rtipo"));
    dialogs.answer(platform::vbOK);
    EXPECT_FALSE(kit::guard(
        QStringLiteral("Titolo"), [] { throw db::DbError(3022, "doppio"); },
        [](const std::exception &) { return QStringLiteral("a parole della finestra"); }));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("a parole della finestra"));
    EXPECT_EQ(dialogs.last().icon, platform::vbCritical);
}

TEST(Kit, AnErrorsDescriptionComesWithoutItsNumber)
{
    EXPECT_EQ(kit::errorDescription(db::DbError(3022, "doppio")), QStringLiteral("doppio"));
    EXPECT_EQ(kit::errorDescription(platform::PrinterError(482, "inceppata")),
              QStringLiteral("inceppata"));
    EXPECT_EQ(kit::errorDescription(vb::VbError(94, "Null")), QStringLiteral("Null"));
    EXPECT_EQ(kit::errorDescription(std::runtime_error("altro")), QStringLiteral("altro"));
}

TEST(Kit, ClosingTablesPassesOverUnopenedAndClosedOnesAndClosesTheRest)
{
    txtest::TempArchive archive;
    archive.openYearDatabase();
    db::Recordset never;
    db::Recordset closedBefore = DATABASE.openTable(QStringLiteral("FRONTESPIZIO"));
    closedBefore.close();
    db::Recordset open = DATABASE.openTable(QStringLiteral("QUADROST"));
    EXPECT_NO_THROW(kit::closeTables({&never, &closedBefore, &open}));
    EXPECT_FALSE(open.isOpen()) << "a table after an unopened one is still closed";
}

TEST(Kit, ACascadeThatDidNotRunIsReportedOneWay)
{
    struct Case
    {
        const char *name;
        std::function<void()> fault;
        QString errorPart;
    };
    const Case cases[] = {
        {"database", [] { throw db::DbError(3022, "doppio"); },
         QStringLiteral("Errore 3022\rdoppio")},
        {"printer", [] { throw platform::PrinterError(484, "stampante"); },
         QStringLiteral("Errore 484\rstampante")},
        {"other", [] { throw std::runtime_error("disco pieno"); }, QStringLiteral("disco pieno")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        txtest::ScriptedDialogs dialogs;
        dialogs.answer(platform::vbOK);
        try {
            c.fault();
        } catch (const std::exception &e) {
            kit::reportNotRun(QStringLiteral("Titolo"), kit::notRun::deletion, e);
        }
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(
            dialogs.last().text,
            QStringLiteral("Cancellazione NON effettuata: nessun dato e' stato modificato\r\r") +
                c.errorPart);
        EXPECT_EQ(dialogs.last().icon, platform::vbCritical);
        EXPECT_EQ(dialogs.last().buttons, platform::vbOKOnly);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Titolo"));
    }
}

} // namespace

// A store refused over a row changed elsewhere: one message for every record page, and the stored
// row is loaded only when the user says so. Any other error is left to the caller.
TEST(Kit, RefusedStoreSaysSoAndReloadsOnlyWhenAsked)
{
    const struct
    {
        const char *name;
        std::function<void()> error;
        int answer; // 0: no box
        bool handled;
        bool reloaded;
        const char *what;
    } cases[] = {
        {"changed, reload", [] { db::raise(db::ErrWriteConflict); }, platform::vbYes, true, true,
         "modificati"},
        {"changed, keep typing", [] { db::raise(db::ErrWriteConflict); }, platform::vbNo, true,
         false, "modificati"},
        {"deleted", [] { db::raise(db::ErrRecordDeleted); }, platform::vbNo, true, false,
         "cancellati"},
        {"duplicate key", [] { db::raise(db::ErrDuplicateKey); }, 0, false, false, nullptr},
        {"locked", [] { db::raise(db::ErrLocked); }, 0, false, false, nullptr},
        {"not a database error", [] { throw std::runtime_error("x"); }, 0, false, false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        txtest::ScriptedDialogs dialogs;
        if (c.answer)
            dialogs.answer(c.answer);
        bool reloaded = false;
        bool handled = false;
        try {
            c.error();
        } catch (const std::exception &e) {
            handled = kit::refusedStore(e, QStringLiteral("Pagina"), [&] { reloaded = true; });
        }
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(reloaded, c.reloaded);
        ASSERT_EQ(dialogs.shown().size(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(dialogs.last().title, QStringLiteral("Pagina"));
            EXPECT_EQ(dialogs.last().icon, platform::vbExclamation);
            EXPECT_EQ(dialogs.last().buttons, platform::vbYesNo);
            EXPECT_EQ(dialogs.last().text,
                      QStringLiteral("Attenzione !!!!\rI dati sono stati ") +
                          QLatin1String(c.what) +
                          QStringLiteral(" da un altro utente dopo essere stati letti:\rle "
                                         "variazioni non sono state memorizzate.\r\rVuoi "
                                         "ricaricare i dati memorizzati ?\r(le variazioni "
                                         "digitate andranno perse)"));
        }
    }
}

// The same refusal from a page that has looked for its row under its key since: a row that stands
// is told as changed and its load offered; a row gone is told as deleted, a row moved to another
// company code as moved there, and nothing is offered, since nothing could be loaded.
TEST(Kit, RefusedStoreOffersTheLoadOnlyOfARowThatStands)
{
    const struct
    {
        const char *name;
        bool stands;
        int answer;
        bool reloaded;
        // The company code another program moved the row to.
        QString movedTo = {};
    } cases[] = {
        {"stands, reload", true, platform::vbYes, true},
        {"stands, keep typing", true, platform::vbNo, false},
        {"gone", false, platform::vbOK, false},
        {"moved to company code 005", false, platform::vbOK, false, QStringLiteral("005")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        txtest::ScriptedDialogs dialogs;
        dialogs.answer(c.answer);
        bool reloaded = false;
        kit::refusedStore(QStringLiteral("Pagina"), c.stands, [&] { reloaded = true; }, c.movedTo);
        EXPECT_EQ(reloaded, c.reloaded);
        ASSERT_EQ(dialogs.shown().size(), 1);
        txtest::expectRefusal(dialogs.last(), QStringLiteral("Pagina"), c.stands, c.movedTo);
    }
}

namespace {

// A list of `lines` lines built by the kit in a window shown and active, with its clicks counted:
// three names, then lines that begin with a figure.
struct KeyedList
{
    explicit KeyedList(bool oneByOne, int lines = 40)
    {
        window.resize(400, 300);
        list = kit::list(&window, QStringLiteral("List1"), {0, 0, 4000, 2000});
        if (oneByOne)
            list->setSelectionMode(QAbstractItemView::MultiSelection);
        const QStringList names{QStringLiteral("BIANCHI MARIO"), QStringLiteral("GIALLI LUCA"),
                                QStringLiteral("ROSSI ANNA")};
        for (int i = 0; i < lines; ++i)
            list->addItem(i < names.size() ? names.at(i)
                                           : QStringLiteral("%1 LINEA").arg(i, 3, 10, QChar(u'0')));
        kit::onLineClick(list, [this] { ++clicks; });
        QObject::connect(list, &QListWidget::currentRowChanged, [this](int row) {
            if (row >= 0)
                ++moves;
        });
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
        kit::giveFocus(list);
    }

    QList<int> picked() const
    {
        QList<int> rows;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                rows << i;
        return rows;
    }

    QWidget window;
    QListWidget *list = nullptr;
    int clicks = 0;
    int moves = 0;
};

// What the clerk does to a list: a key (a typed character below Qt's own key codes), or a click on
// a line.
struct Act
{
    int key = 0;
    int clickedRow = -1;
};

constexpr Act click(int row)
{
    return {0, row};
}

constexpr int ANY_PAST_THE_FIRST = -2;

} // namespace

// The keys of a list, as the Windows list box answers them. In a list whose lines are chosen one at
// a time, a key that moves the line chooses the line it reaches, as a click on it would, also a
// line that was current already without being chosen (End on a list of one line, where the item
// view would find nothing to move); a list where no line is current moves from its top, End
// reaching the last line and Page Down a line a page down; Space chooses no line where none is
// current; a window that hears the list's current line change (rather than its clicks) hears the
// same choices. In a list whose lines are picked one by one, only a click or Space picks or drops a
// line: a typed letter or figure moves the current line to the next line that begins with it and
// picks nothing, End and Page Down move it alone.
TEST(Kit, TheKeysOfAListChooseOrPickAsTheWindowsListBox)
{
    const struct
    {
        const char *what;
        bool oneByOne;
        int lines;
        int dropped; // a line made current with its choice dropped by the program; -1: none current
        std::vector<Act> acts;
        int current; // ANY_PAST_THE_FIRST: a line past the first
        int clicks;
        QList<int> picked;
    } cases[] = {
        {"End", false, 40, -1, {{Qt::Key_End}}, 39, 1, {39}},
        {"Page Down", false, 40, -1, {{Qt::Key_PageDown}}, ANY_PAST_THE_FIRST, 1, {}},
        {"Down", false, 40, -1, {{Qt::Key_Down}}, 0, 1, {0}},
        {"Space with no line", false, 40, -1, {{Qt::Key_Space}}, -1, 0, {}},
        {"End on one line", false, 1, -1, {{Qt::Key_End}}, 0, 1, {0}},
        {"Page Down on one line", false, 1, -1, {{Qt::Key_PageDown}}, 0, 1, {0}},
        {"End then Home on one line", false, 1, -1, {{Qt::Key_End}, {Qt::Key_Home}}, 0, 1, {0}},
        {"Down on a dropped line", false, 1, 0, {{Qt::Key_Down}}, 0, 1, {0}},
        {"Up on a dropped line", false, 1, 0, {{Qt::Key_Up}}, 0, 1, {0}},
        {"Home on a dropped line", false, 40, 0, {{Qt::Key_Home}}, 0, 1, {0}},
        {"a letter", false, 40, -1, {{'g'}}, 1, 1, {1}},
        {"a figure", false, 40, -1, {{'0'}}, 3, 1, {3}},
        {"Space, one by one", true, 40, -1, {{Qt::Key_Space}}, 0, 0, {0}},
        {"End, one by one", true, 40, -1, {{Qt::Key_End}}, 39, 0, {}},
        {"End on one line, one by one", true, 1, -1, {{Qt::Key_End}}, 0, 0, {}},
        {"Page Down, one by one", true, 40, -1, {{Qt::Key_PageDown}}, ANY_PAST_THE_FIRST, 0, {}},
        {"Page Down on one line, one by one", true, 1, -1, {{Qt::Key_PageDown}}, 0, 0, {}},
        {"Space then a letter", true, 40, -1, {{Qt::Key_Space}, {'g'}}, 1, 0, {0}},
        {"a figure, one by one", true, 40, -1, {{'0'}}, 3, 0, {}},
        {"a letter on a picked line", true, 40, -1, {click(1), {'b'}}, 0, 1, {1}},
        {"a letter then Space", true, 40, -1, {{'r'}, {Qt::Key_Space}}, 2, 0, {2}},
        {"a click picks, another drops", true, 40, -1, {click(2), click(0), click(2)}, 2, 3, {0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        KeyedList keyed(c.oneByOne, c.lines);
        if (c.dropped >= 0) {
            kit::keepLine(keyed.list, keyed.list->item(c.dropped)->text());
            keyed.list->clearSelection();
        }
        ASSERT_EQ(QApplication::focusWidget(), keyed.list);
        ASSERT_EQ(keyed.list->currentRow(), c.dropped);
        for (const Act &act : c.acts) {
            if (act.clickedRow >= 0)
                txtest::clickLine(keyed.list, act.clickedRow);
            else if (act.key < 0x100)
                QTest::keyClick(keyed.list, char(act.key));
            else
                QTest::keyClick(keyed.list, Qt::Key(act.key));
        }
        if (c.current == ANY_PAST_THE_FIRST) {
            EXPECT_GT(keyed.list->currentRow(), 0);
            EXPECT_EQ(keyed.picked().size(), c.oneByOne ? 0 : 1);
            if (!c.oneByOne) {
                EXPECT_EQ(keyed.picked().value(0), keyed.list->currentRow());
            }
        } else {
            EXPECT_EQ(keyed.list->currentRow(), c.current);
            EXPECT_EQ(keyed.picked(), c.picked);
        }
        EXPECT_EQ(keyed.clicks, c.clicks);
        if (!c.oneByOne) {
            EXPECT_EQ(keyed.moves, c.clicks) << "a window that hears the line change hears it too";
        }
        txtest::screenshot(&keyed.window, QStringLiteral("list_keys_") +
                                              QString::fromLatin1(c.what).replace(u' ', u'_'));
    }
}

// A button of the kit that holds the focus shows it as plainly as a list shows its chosen line,
// however it came to it (Tab, the mouse, the program) and whether or not a key has moved the focus
// in its window; a button without the focus shows no such mark, the default button neither,
// whose own look the style draws much like its faint focus mark.
TEST(Kit, AButtonWithTheFocusMarksItPlainlyHoweverItCameToIt)
{
    QDialog window;
    window.resize(400, 300);
    QListWidget *list = kit::list(&window, QStringLiteral("List1"), {0, 0, 4000, 2000});
    list->addItems({QStringLiteral("BIANCHI MARIO"), QStringLiteral("ROSSI ANNA")});
    QPushButton *first = kit::button(&window, QStringLiteral("Uscita"), QStringLiteral("Uscita"),
                                     {0, 2200, 1200, 375});
    QPushButton *second = kit::button(&window, QStringLiteral("Conferma"),
                                      QStringLiteral("Conferma"), {1400, 2200, 1200, 375});
    second->setDefault(true);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    ASSERT_EQ(QApplication::focusWidget(), list);

    const auto marks = [&](QPushButton *holder) {
        for (QPushButton *b : {first, second})
            EXPECT_EQ(txtest::marksFocusPlainly(b), b == holder) << b->text().toStdString();
    };
    marks(nullptr);

    // The mouse: pressed and let go beside the button, which gives the focus and presses nothing.
    QTest::mousePress(second, Qt::LeftButton);
    QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(-5, -5));
    ASSERT_EQ(QApplication::focusWidget(), second);
    marks(second);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    marks(nullptr);

    QTest::keyClick(list, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), first);
    marks(first);

    kit::giveFocus(second);
    ASSERT_EQ(QApplication::focusWidget(), second);
    marks(second);
}

// A tick box or an option that holds the focus frames its box and caption as plainly as a button
// shows its focus, whether the kit built it or not, whether the mouse or a key brought the focus,
// on the ground of a task window; a caption in a colour too near its ground still gets a mark
// that stands out. The others show no frame.
TEST(Kit, ATickBoxOrOptionWithTheFocusFramesItPlainly)
{
    QDialog window;
    window.resize(500, 300);
    QGroupBox *ground = kit::frame(&window, QStringLiteral("Frame1"), {}, {0, 0, 7000, 4200});
    kit::paint(ground, kit::colour::black, kit::colour::taskBackground);
    std::vector<QAbstractButton *> choices = {
        kit::check(ground, QStringLiteral("Check1"), QStringLiteral("Stampa moduli"),
                   {120, 120, 2400, 255}),
        kit::option(ground, QStringLiteral("Option1"), QStringLiteral("Persona fisica"),
                    {120, 480, 2400, 255}),
        new QCheckBox(QStringLiteral("Invio telematico"), ground),
        new QRadioButton(QStringLiteral("Altro soggetto"), ground),
        new QCheckBox(QStringLiteral("Sostituto"), ground),
        new QCheckBox(QStringLiteral("Quasi invisibile"), ground),
        new QCheckBox(ground),
    };
    for (size_t i = 2; i < choices.size(); ++i) {
        choices[i]->setObjectName(QStringLiteral("Own%1").arg(i));
        const int width = i + 1 < choices.size() ? 2400 : 255;
        kit::place(choices[i], {120, int(120 + 360 * i), width, 255});
    }
    kit::foreground(choices[4], 0x000080);              // the dark red of some windows
    kit::foreground(choices[5], kit::colour::darkGrey); // too near the ground to mark with
    QPushButton *exit = kit::button(ground, QStringLiteral("Uscita"), QStringLiteral("Uscita"),
                                    {3000, 120, 1200, 375});
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const auto marks = [&](QWidget *holder) {
        for (QAbstractButton *c : choices)
            EXPECT_EQ(txtest::framesFocusPlainly(c), c == holder) << c->objectName().toStdString();
    };
    exit->setFocus(Qt::OtherFocusReason);
    marks(nullptr);
    // The mouse, before any key has moved the focus in the window.
    QTest::mouseClick(choices[0], Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), choices[0]);
    marks(choices[0]);
    QTest::keyClick(choices[0], Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), choices[1]);
    marks(choices[1]);
    for (QAbstractButton *c : choices) {
        kit::giveFocus(c);
        ASSERT_EQ(QApplication::focusWidget(), c);
        marks(c);
        EXPECT_EQ(txtest::layoutFaults(&window), QStringList());
        txtest::screenshot(&window, QStringLiteral("choice_focus_") + c->objectName());
    }
}

// The line of a list whose lines are ticked, or picked one by one, that holds the focus is framed
// as plainly as a button shows its focus, and the frame goes with the line the mouse or a key
// makes current; a line shown chosen in a list that chooses one line at a time is marked by its
// colour and needs no frame.
TEST(Kit, TheLineWhereSpaceActsIsFramedPlainly)
{
    QDialog window;
    window.resize(500, 420);
    auto *ticks = new QTreeView(&window);
    ticks->setObjectName(QStringLiteral("Ticks"));
    ticks->setGeometry(10, 10, 400, 150);
    ticks->setFont(kit::courier());
    ticks->setHeaderHidden(true);
    ticks->setRootIsDecorated(false);
    ticks->setItemsExpandable(false);
    ticks->setSelectionMode(QAbstractItemView::NoSelection);
    QStandardItemModel model;
    auto *heading = new QStandardItem(QStringLiteral("RSSMRA80A01H501U ROSSI MARIO"));
    heading->setFlags(Qt::NoItemFlags);
    model.appendRow(heading);
    for (const char *row : {"ditta 001", "filiale 002", "ditta 009 (caricata dal file)"}) {
        auto *item = new QStandardItem(QString::fromLatin1(row));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        heading->appendRow(item);
    }
    ticks->setModel(&model);
    ticks->expandAll();
    kit::markLineFocus(ticks);

    QListWidget *picks = kit::list(&window, QStringLiteral("Picks"), {150, 2550, 5000, 1000});
    picks->setSelectionMode(QAbstractItemView::MultiSelection);
    QListWidget *chooses = kit::list(&window, QStringLiteral("Chooses"), {150, 3750, 5000, 1000});
    for (QListWidget *l : {picks, chooses})
        l->addItems({QStringLiteral("BIANCHI LUIGI"), QStringLiteral("ROSSI MARIO"),
                     QStringLiteral("VERDI ANNA")});
    QPushButton *exit = kit::button(&window, QStringLiteral("Uscita"), QStringLiteral("Uscita"),
                                    {6300, 150, 1200, 375});
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const auto line = [&](int row) { return model.index(row, 0, heading->index()); };
    ticks->setCurrentIndex(line(0));
    exit->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(txtest::framesFocusPlainly(ticks)) << "a list without the focus";

    QTest::mouseClick(ticks->viewport(), Qt::LeftButton, {}, ticks->visualRect(line(1)).center());
    ASSERT_EQ(QApplication::focusWidget(), ticks);
    ASSERT_EQ(ticks->currentIndex(), line(1));
    EXPECT_EQ(txtest::plainFocusFrame(ticks), ticks->visualRect(line(1)));
    QTest::keyClick(ticks, Qt::Key_Down);
    ASSERT_EQ(ticks->currentIndex(), line(2));
    EXPECT_EQ(txtest::plainFocusFrame(ticks), ticks->visualRect(line(2)));
    QTest::keyClick(ticks, Qt::Key_Space);
    EXPECT_EQ(line(2).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(txtest::plainFocusFrame(ticks), ticks->visualRect(line(2)));
    // A click on a tick box, where the line shows it inside the mark, ticks it.
    const QRect first = ticks->visualRect(line(0));
    const int box = QFontMetrics(ticks->font()).height();
    QTest::mouseClick(ticks->viewport(), Qt::LeftButton, {},
                      QPoint(first.left() + box / 2 + 4, first.center().y()));
    EXPECT_EQ(line(0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    txtest::screenshot(&window, QStringLiteral("line_focus_ticks"));

    // Picked or not, the line Space picks or drops is framed.
    kit::giveFocus(picks, 1);
    EXPECT_EQ(txtest::plainFocusFrame(picks), picks->visualItemRect(picks->item(1)));
    QTest::keyClick(picks, Qt::Key_Space);
    ASSERT_TRUE(picks->item(1)->isSelected());
    EXPECT_EQ(txtest::plainFocusFrame(picks), picks->visualItemRect(picks->item(1)));
    txtest::screenshot(&window, QStringLiteral("line_focus_picks"));

    kit::giveFocus(chooses, 1);
    ASSERT_TRUE(chooses->item(1)->isSelected());
    EXPECT_FALSE(txtest::framesFocusPlainly(chooses));
}

// A path shortened to a label's width asks no more room than the label has, whatever letters
// stand where it is cut: some glyphs reach a pixel past their advance, and a label that wants more
// than it has cuts its last letters.
TEST(Kit, APathShownInALabelWantsNoMoreThanItsWidth)
{
    const QString names[] = {QStringLiteral("tmp.4HJCh8t8SY"), QStringLiteral("tmp.x7fg54pYJk"),
                             QStringLiteral("tmp.KfVZUgvrdA")};
    QLabel label;
    label.setFont(QApplication::font());
    for (const QString &name : names) {
        const QString path = QStringLiteral("/tmp/") + name +
                             QStringLiteral("/cartella-temporanea-lunga").repeated(4) +
                             QStringLiteral("/archivio/") + QString(60, u'a') + u'/' +
                             QString(60, u'b') + QStringLiteral("/stampe pdf");
        for (int width = 150; width <= 450; ++width) {
            kit::showPath(&label, {}, path, width);
            ASSERT_LE(label.sizeHint().width(), width)
                << name.toStdString() << " at " << width << ": " << label.text().toStdString();
            ASSERT_TRUE(label.text().endsWith(QStringLiteral("/stampe pdf")));
        }
    }
}
