// Every tick box and option button of every program shows the focus as plainly as a button does,
// whatever page or frame it lies on: the clerk sees at a glance where Space ticks or chooses.

#include "common.h"
#include "every_program.h"
#include "focus_driver.h"
#include "frontespizio_window.h"
#include "tests/support/child_process.h"
#include "tests/support/focus_mark.h"
#include "tests/support/layout_check.h"
#include "tests/support/list_driver.h"
#include "tests/support/temp_archive.h"
#include "ui/kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace txtest;
using namespace txtest::focus;

// Each tick box and option of each program, given the focus, frames it plainly and clear of its
// caption's letters; nothing the frame is drawn on is cut or overlapped.
TEST(ChoiceFocusTest, EveryTickBoxAndOptionOfEveryProgramFramesItsFocusPlainly)
{
    lookAtEveryProgram([](const char *what, QWidget &window) {
        const QList<QAbstractButton *> choices = window.findChildren<QAbstractButton *>();
        // A picture of the window as it opens, with the focus on its first tick box and on its
        // first option in sight, for a person to look at.
        for (const char *kind : {"QCheckBox", "QRadioButton"}) {
            for (QAbstractButton *choice : choices) {
                if (choice->inherits(kind) && choice->isVisible() && choice->isEnabled() &&
                    !choice->size().isEmpty()) {
                    kit::giveFocus(choice);
                    screenshot(&window, QString::fromLatin1(what) + u'_' + choice->objectName());
                    break;
                }
            }
        }
        int seen = 0;
        for (QAbstractButton *choice : choices) {
            // A tick box a window keeps at no size holds a value the clerk never sees.
            if ((!qobject_cast<QCheckBox *>(choice) && !qobject_cast<QRadioButton *>(choice)) ||
                choice->size().isEmpty())
                continue;
            const std::string name =
                (choice->objectName() + QStringLiteral(" \"") + choice->text() + u'"')
                    .toStdString();
            bringIntoSight(choice, &window);
            kit::giveFocus(choice);
            ASSERT_EQ(QApplication::focusWidget(), choice) << name;
            const bool plain = framesFocusPlainly(choice);
            EXPECT_TRUE(plain) << name << " marks its focus faintly, " << choice->width() << "x"
                               << choice->height();
            const int touching =
                plain && !choice->text().isEmpty() ? lettersNotClearOfFrame(choice) : 0;
            EXPECT_EQ(touching, 0) << name << ": its frame touches its caption";
            if (!plain || touching != 0)
                screenshot(choice, QStringLiteral("faint_") + choice->objectName());
            ++seen;
        }
        // txbranch works with lists and buttons only.
        if (QLatin1String(what) != QLatin1String("txbranch")) {
            EXPECT_GT(seen, 0) << "no tick box or option found";
        }
    });
}

// txcover's tick boxes in the states the clerk meets them, the insert frame and a declaration's
// first page: the mark is plain, and the window still shows every control whole.
TEST(ChoiceFocusTest, TheCoverPagesTickBoxesMarkTheirFocusWhereTheClerkMeetsThem)
{
    TempArchive office;
    seedProgramOffice(office);
    const ChildResult r = runInChild([] {
        std::unique_ptr<QWidget> window = formLoaded<FRONTESPIZIO>();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        auto *list = window->findChild<QListWidget *>(QStringLiteral("List1"));
        const auto look = [&](const char *tick, const QString &picture) {
            auto *box = window->findChild<QCheckBox *>(QString::fromLatin1(tick));
            ASSERT_TRUE(box && box->isVisible() && box->isEnabled()) << tick;
            kit::giveFocus(box);
            EXPECT_TRUE(framesFocusPlainly(box)) << tick;
            EXPECT_EQ(layoutFaults(window.get()), QStringList()) << tick;
            screenshot(window.get(), picture);
        };
        doubleClickLine(list, kit::rowStarting(list, QString::fromLatin1(BANNER)));
        look("Check_PFINS", QStringLiteral("txcover_insert_Check_PFINS"));
        QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("CmdInserimento_1")),
                          Qt::LeftButton);
        doubleClickLine(list, kit::rowStarting(list, QStringLiteral("001")));
        QCheckBox *first = nullptr;
        for (QCheckBox *box : window->findChildren<QCheckBox *>())
            if (!first && box->isVisible() && box->isEnabled() && !box->text().isEmpty())
                first = box;
        ASSERT_NE(first, nullptr) << "no tick box on the declaration's first page";
        look(first->objectName().toLatin1().constData(),
             QStringLiteral("txcover_page_") + first->objectName());
    });
    EXPECT_TRUE(r.returned);
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.toStdString();
}

} // namespace
