// Every list of every program that holds the focus with no line current (none chosen yet, or the
// list rebuilt) shows it as plainly as a button or a current line does: the clerk sees where the
// arrows and the typed letters act before any line is chosen.

#include "common.h"
#include "every_program.h"
#include "focus_driver.h"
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
    lookAtEveryProgram([](const char *what, QWidget &window) {
        const QList<QListWidget *> lists = window.findChildren<QListWidget *>();
        // A picture of the window with the focus on its first list in sight, no line current.
        for (QListWidget *list : lists) {
            if (list->isVisible() && list->isEnabled() && !list->size().isEmpty()) {
                focusWithNoLine(list);
                screenshot(&window, QString::fromLatin1(what) + QStringLiteral("_no_line_") +
                                        list->objectName());
                break;
            }
        }
        int seen = 0;
        for (QListWidget *list : lists) {
            // A list a window keeps at no size is a store of lines the clerk never sees.
            if (list->size().isEmpty())
                continue;
            const std::string name = list->objectName().toStdString();
            bringIntoSight(list, &window);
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
        // txfieldmap works with tick boxes and buttons only.
        if (QLatin1String(what) != QLatin1String("txfieldmap")) {
            EXPECT_GT(seen, 0) << "no list found";
        }
    });
}

} // namespace
