// Every list of every program that holds the focus with no line current (none chosen yet, or the
// list rebuilt) shows it as plainly as a button or a current line does: the clerk sees where the
// arrows and the typed letters act before any line is chosen.

#include "agents/anagsost.h"
#include "branch/branch_window.h"
#include "check/stplasqu_window.h"
#include "common.h"
#include "empl/qualadip.h"
#include "fees/anagparc.h"
#include "focus_driver.h"
#include "freel/qualaut.h"
#include "frontespizio_window.h"
#include "payees/anagperc.h"
#include "prev/recovery_window.h"
#include "sender/anagforn.h"
#include "st/quadrost_window.h"
#include "supmagne_window.h"
#include "supricar_window.h"
#include "sx/quadrosx_window.h"
#include "tests/support/child_process.h"
#include "tests/support/focus_mark.h"
#include "tests/support/layout_check.h"
#include "tests/support/temp_archive.h"
#include "ui/kit.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace txtest;
using namespace txtest::focus;

struct Program
{
    const char *what;
    std::function<std::unique_ptr<QWidget>()> start;
};

template <class Window> std::unique_ptr<QWidget> built()
{
    auto window = std::make_unique<Window>();
    window->show();
    return window;
}

const Program programs[] = {
    {"txcover", formLoaded<FRONTESPIZIO>},
    {"txagents", loaded<registries::ANAGSOST>},
    {"txsender", loaded<registries::ANAGFORN>},
    {"txpayees", loaded<registries::ANAGPERC>},
    {"txfees", loaded<registries::ANAGPARC>},
    {"txempl", loaded<empl::QUALADIP>},
    {"txfreel", loaded<freel::QUALAUT>},
    {"txsheetst", formLoaded<QUADROST>},
    {"txsheetsx", formLoaded<QUADROSX>},
    {"txsend", loaded<SUPMAGNE>},
    {"txprintchk", formLoaded<STPLASQU>},
    {"txbranch", loaded<utilities::FILIALI>},
    // Last year's database is not needed for a look at the window.
    {"txsendprev", built<utilities::RECMAGN>},
    {"txfeesprev", built<utilities::RECPARC>},
    {"txreload", loaded<SUPRICAR>},
};

// The list given the focus as the programs give it to a list whose line nobody chose.
void focusWithNoLine(QListWidget *list)
{
    {
        const QSignalBlocker quiet(list);
        list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    kit::giveFocus(list, -1);
}

// Each list of each program, with the focus and no line current, is framed just inside the edge
// of its lines' area by a solid frame two pixels wide that stands out 3:1 at least; once a line
// is current, the line is marked and the frame is gone.
TEST(ListFocusTest, EveryListOfEveryProgramWithNoLineCurrentFramesItsFocusPlainly)
{
    for (const Program &program : programs) {
        SCOPED_TRACE(program.what);
        TempArchive office;
        seedProgramOffice(office);
        const ChildResult r = runInChild([&program] {
            std::unique_ptr<QWidget> window = program.start();
            ASSERT_NE(window, nullptr);
            QApplication::setActiveWindow(window.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            const QList<QListWidget *> lists = window->findChildren<QListWidget *>();
            // A picture of the window with the focus on its first list in sight, no line current.
            for (QListWidget *list : lists) {
                if (list->isVisible() && list->isEnabled() && !list->size().isEmpty()) {
                    focusWithNoLine(list);
                    screenshot(window.get(), QString::fromLatin1(program.what) +
                                                 QStringLiteral("_no_line_") + list->objectName());
                    break;
                }
            }
            int seen = 0;
            for (QListWidget *list : lists) {
                // A list a window keeps at no size is a store of lines the clerk never sees.
                if (list->size().isEmpty())
                    continue;
                const std::string name = list->objectName().toStdString();
                bringIntoSight(list, window.get());
                focusWithNoLine(list);
                ASSERT_EQ(QApplication::focusWidget(), list) << name;
                ASSERT_EQ(list->currentItem(), nullptr) << name;
                EXPECT_EQ(plainFocusFrame(list), list->viewport()->rect())
                    << name << " marks its focus faintly or in part";
                if (list->count() > 0) {
                    // Made current as a key would, unheard by the program.
                    const QSignalBlocker quiet(list);
                    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0),
                                                            QItemSelectionModel::NoUpdate);
                    EXPECT_NE(plainFocusFrame(list), list->viewport()->rect())
                        << name << " keeps the frame of a list with no line current";
                }
                ++seen;
            }
            EXPECT_GT(seen, 0) << "no list found";
        });
        EXPECT_TRUE(r.returned);
        EXPECT_TRUE(r.failures.isEmpty()) << r.failures.toStdString();
    }
}

} // namespace
