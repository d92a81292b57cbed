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
#include "ui/drive_lists.h"
#include "ui/kit.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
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

// Each list of each program, with the focus and no line current, is framed round its lines' area,
// a blank pixel clear of it, by a solid frame two pixels wide that stands out 3:1 at least; once a
// line is current, the line is marked and the frame is gone.
TEST(ListFocusTest, EveryListOfEveryProgramWithNoLineCurrentFramesItsFocusPlainly)
{
    lookAtEveryProgram([](const char *what, QWidget &window) {
        const QList<QListWidget *> lists = window.findChildren<QListWidget *>();
        // A picture of the window with the focus on its first list in sight, no line current.
        for (QListWidget *list : lists) {
            if (list->isVisible() && list->isEnabled() && !list->size().isEmpty()) {
                focusWithNoLine(list);
                const QString picture =
                    QString::fromLatin1(what) + QStringLiteral("_no_line_") + list->objectName();
                screenshot(&window, picture);
                list->clearFocus();
                screenshot(&window, picture + QStringLiteral("_without_focus"));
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
            EXPECT_TRUE(framesTheWholeList(list))
                << name << " marks its focus faintly, in part or over its lines";
            // A folder list frames its focus whatever its line: its chosen line is its folder.
            if (list->count() > 0 && !qobject_cast<DirListBox *>(list->parentWidget())) {
                // Made current as a key would, unheard by the program.
                const QSignalBlocker quiet(list);
                list->selectionModel()->setCurrentIndex(list->model()->index(0, 0),
                                                        QItemSelectionModel::NoUpdate);
                EXPECT_FALSE(framesTheWholeList(list))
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

// A line of the tallest and the lowest letters a list may show, in its own font.
const QString TALL_LETTERS = QStringLiteral("ÀÈÌÒÙ|([{ gjpqy_ 0123 WM");

// Every list of every program, fixed font or not, with the focus and no line current, leaves the
// letters of its first line whole and a blank pixel clear of the frame round it. The first line
// holds the tallest letters.
TEST(ListFocusTest, EveryListOfEveryProgramKeepsItsFirstLineClearOfTheFrame)
{
    lookAtEveryProgram([](const char *what, QWidget &window) {
        bool pictured = false;
        for (QListWidget *list : window.findChildren<QListWidget *>()) {
            if (list->size().isEmpty())
                continue;
            const std::string name = list->objectName().toStdString();
            bringIntoSight(list, &window);
            {
                const QSignalBlocker quiet(list);
                list->setSortingEnabled(false);
                list->insertItem(0, TALL_LETTERS);
            }
            list->scrollToTop();
            focusWithNoLine(list);
            ASSERT_EQ(QApplication::focusWidget(), list) << name;
            ASSERT_TRUE(framesFocusPlainly(list)) << name;
            EXPECT_EQ(lettersTouchedByFocusFrame(list, list->visualItemRect(list->item(0))), 0)
                << name << ": the frame covers or touches the first line";
            if (!pictured) {
                screenshot(&window, QString::fromLatin1(what) + QStringLiteral("_first_line_") +
                                        list->objectName());
                pictured = true;
            }
        }
    });
}

// The control before `control` in the tab order that the clerk can reach.
QWidget *before(QWidget *control)
{
    QWidget *w = control->previousInFocusChain();
    while (w != control && !(w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)))
        w = w->previousInFocusChain();
    return w;
}

// Every folder list and drive list shows its focus as plainly as the other lists: a solid frame
// that stands out 3:1 at least from what the list shows without the focus, reached by Tab and
// kept as the keys move the folder list's line, a blank pixel clear of the letters it frames.
TEST(ListFocusTest, EveryFolderAndDriveListShowsItsFocusPlainly)
{
    lookAtEveryProgram([](const char *what, QWidget &window) {
        QList<QWidget *> lists;
        for (DriveListBox *drives : window.findChildren<DriveListBox *>())
            lists << drives;
        for (DirListBox *folders : window.findChildren<DirListBox *>())
            lists << folders->list();
        for (QWidget *list : lists) {
            const std::string name = list->objectName().toStdString();
            bringIntoSight(list, &window);
            QWidget *previous = before(list);
            previous->setFocus(Qt::TabFocusReason);
            QTest::keyClick(previous, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), list) << name << " is not reached by Tab";
            EXPECT_TRUE(framesFocusPlainly(list)) << name << " reached by Tab shows no plain focus";
            screenshot(&window,
                       QString::fromLatin1(what) + QStringLiteral("_focus_") + list->objectName());
            if (auto *drives = qobject_cast<QComboBox *>(list)) {
                QStyleOptionComboBox opt;
                opt.initFrom(drives);
                const QRect text = drives->style()->subControlRect(
                    QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, drives);
                EXPECT_EQ(lettersTouchedByFocusFrame(drives, text), 0)
                    << name << ": the focus covers or touches its letters";
                continue;
            }
            auto *folders = static_cast<QListWidget *>(list);
            EXPECT_EQ(lettersTouchedByFocusFrame(folders,
                                                 folders->visualItemRect(folders->currentItem())),
                      0)
                << name << ": the frame covers or touches the letters of the folder";
            for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Home}) {
                QTest::keyClick(folders, key);
                ASSERT_EQ(QApplication::focusWidget(), folders) << name;
                EXPECT_TRUE(framesFocusPlainly(folders))
                    << name << " moved by a key shows no plain focus";
            }
            ASSERT_EQ(folders->currentRow(), 0);
            EXPECT_EQ(
                lettersTouchedByFocusFrame(folders, folders->visualItemRect(folders->item(0))), 0)
                << name << ": the frame covers or touches the first line";
        }
        if (QLatin1String(what) == QLatin1String("txsend") ||
            QLatin1String(what) == QLatin1String("txreload")) {
            EXPECT_EQ(lists.size(), 2) << "a folder list and a drive list";
        }
    });
}

} // namespace
