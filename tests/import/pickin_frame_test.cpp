// The frame of the selective import window.
#include "pickin_window.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The close box alone and a fixed size, but nothing in the window's description pins it: the user
// may move it, and it stays where it was put.
TEST(PickinWindowFrame, HasTheCloseBoxAloneAndMayBeMoved)
{
    ACQUISIZSEL window;
    window.setSizeTwips(TaskWindow::TASK_WIDTH, TaskWindow::TASK_HEIGHT);
    window.centre();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(window.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    const QPoint moved = window.pos() + QPoint(40, 30);
    window.move(moved);
    QTest::qWait(1);
    EXPECT_EQ(window.pos(), moved);
}

} // namespace
