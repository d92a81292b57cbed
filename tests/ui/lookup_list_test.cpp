// The list of the look-up pop-ups behaves as the list box of the Windows version: no line is chosen
// until the user chooses one, and a choice takes the line chosen or none.

#include "common/ui/kit.h"
#include "tests/support/lookup_rule.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

class LookUpList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(kit::pixelsX(6000), kit::pixelsY(4000));
        page = new QFrame(&window);
        kit::place(page, 0, 3200, 6000, 700);
        served = new QLineEdit(page);
        served->setObjectName(QStringLiteral("served"));
        frame = new QFrame(&window);
        kit::place(frame, 100, 100, 5000, 3000);
        list = kit::lookUpList(frame, QStringLiteral("ListTabmin"), {50, 540, 4900, 2400},
                               [this](int row) { choices << row; });
        list->addItems({"AG AGRIGENTO", "AL ALESSANDRIA", "AN ANCONA", "MI MILANO"});
        frame->hide();
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        kit::showLookUp(frame, list, served);
        ASSERT_TRUE(list->hasFocus());
    }

    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

    QWidget window;
    QFrame *page = nullptr;
    QLineEdit *served = nullptr;
    QFrame *frame = nullptr;
    QListWidget *list = nullptr;
    QList<int> choices;
};

TEST_F(LookUpList, OpensWithNoLineAndEnterTakesNone)
{
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    key(Qt::Key_Return);
    EXPECT_EQ(choices, QList<int>{-1});
}

TEST_F(LookUpList, TheArrowKeysSelectFromTheFirstLine)
{
    key(Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->item(0)->isSelected());
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    key(Qt::Key_Enter);
    EXPECT_EQ(choices, QList<int>{1});
}

TEST_F(LookUpList, ATypedLetterSelectsTheLineItBegins)
{
    QTest::keyClicks(list, QStringLiteral("m"));
    EXPECT_TRUE(list->item(3)->isSelected());
    key(Qt::Key_Return);
    EXPECT_EQ(choices, QList<int>{3});
}

TEST_F(LookUpList, TheWindowGettingTheFocusBackChoosesNoLine)
{
    txtest::turnAwayAndBack(&window);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(list->currentRow(), -1);
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 0) << "Down passed over the first line";
    // A line chosen stays chosen when the window comes back.
    txtest::turnAwayAndBack(&window);
    key(Qt::Key_Return);
    EXPECT_EQ(choices, (QList<int>{-1, 0}));
}

TEST_F(LookUpList, ADoubleClickTakesItsLine)
{
    txtest::doubleClickLine(list, 2);
    EXPECT_EQ(choices, QList<int>{2});
}

// Below the last line of a short list a double-click points at no line: it is a choice of none,
// as Enter with no line selected, also after a line was selected.
TEST_F(LookUpList, ADoubleClickBelowTheLinesTakesNone)
{
    const std::optional<QPoint> below = txtest::belowLastLine(list);
    ASSERT_TRUE(below);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, *below);
    key(Qt::Key_Down);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, *below);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, *below);
    EXPECT_EQ(choices, (QList<int>{-1, -1}));
}

// Closing after a choice hands the focus to the box given, and to no control on the way.
TEST_F(LookUpList, ClosingGivesTheFocusStraightToTheBoxGiven)
{
    auto *box = new QLineEdit(&window);
    auto *after = new QLineEdit(&window); // follows the list in the tab order
    QWidget::setTabOrder(list, after);
    box->show();
    after->show();
    list->setFocus();
    QStringList entered;
    txtest::FocusSpy spy([&](QObject *widget) { entered << widget->objectName(); });
    box->setObjectName(QStringLiteral("box"));
    after->setObjectName(QStringLiteral("after"));
    kit::closeLookUp(frame, box);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(entered.join(u' ').toStdString(), "box");
}

// The pop-up goes when its box leaves the screen or is disabled, with the page it lies on or by
// itself; a choice that would still reach the box takes nothing, and the box gets no focus.
TEST_F(LookUpList, ThePopUpGoesWithItsBox)
{
    const std::function<void()> ways[] = {
        [this] { page->hide(); },
        [this] { served->hide(); },
        [this] { served->setEnabled(false); },
        [this] { page->setEnabled(false); },
    };
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE(i);
        page->show();
        page->setEnabled(true);
        served->show();
        served->setEnabled(true);
        kit::showLookUp(frame, list, served);
        ways[i]();
        EXPECT_FALSE(frame->isVisible());
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_TRUE(choices.isEmpty());
        kit::closeLookUp(frame, served);
        EXPECT_FALSE(served->hasFocus());
    }
    // Back on the screen, the box takes the choice again.
    page->show();
    page->setEnabled(true);
    served->show();
    served->setEnabled(true);
    kit::showLookUp(frame, list, served);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(choices, QList<int>{0});
}

TEST_F(LookUpList, OpeningAgainForgetsTheLineChosenBefore)
{
    key(Qt::Key_Down);
    frame->hide();
    kit::showLookUp(frame, list, served);
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

} // namespace
