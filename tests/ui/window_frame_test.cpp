#include "common/ui/kit.h"
#include "common/ui/task_window.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

bool offersMinimiseOrMaximise(const QWidget &w)
{
    return w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
}

// A task window has the close box alone and stays where it was centred: a move by the user is
// undone at once.
TEST(WindowFrame, TaskWindowHasNeitherButtonAndCannotBeMoved)
{
    TaskWindow window(QStringLiteral("Prova"));
    window.setSizeTwips(TaskWindow::TASK_WIDTH, TaskWindow::TASK_HEIGHT);
    window.centre();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(offersMinimiseOrMaximise(window));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    const QPoint centred = window.pos();
    window.move(centred + QPoint(40, 30));
    QTest::qWait(1);
    EXPECT_EQ(window.pos(), centred);
}

// A window whose frame is fixed but that may be moved keeps the place it is moved to.
TEST(WindowFrame, AMovableFixedWindowMoves)
{
    QWidget window;
    kit::fixWindowFrame(&window, true);
    window.resize(200, 100);
    kit::placeWindow(&window, {20, 20});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(offersMinimiseOrMaximise(window));
    window.move(60, 50);
    QTest::qWait(1);
    EXPECT_EQ(window.pos(), QPoint(60, 50));
}

} // namespace
