#include "common/masks.h"
#include "common/ui/entry_box.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

class EntryBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        box = new EntryBox(window.get());
        next = new EntryBox(window.get());
        layout->addWidget(box);
        layout->addWidget(next);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        box->setFocus();
    }

    std::unique_ptr<QWidget> window;
    EntryBox *box = nullptr;
    EntryBox *next = nullptr;
};

TEST_F(EntryBoxTest, HandlerSeesEachTypedCharacterAsItsCode)
{
    std::vector<int> seen;
    box->setKeyPress([&](int &key) { seen.push_back(key); });
    QTest::keyClicks(box, QStringLiteral("aZ "));
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Egrave, QString::fromUtf8("è"), Qt::NoModifier);
    QTest::keyClick(box, Qt::Key_1);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(seen, (std::vector<int>{'a', 'Z', ' ', 0xE8, '1', 8}));
    EXPECT_EQ(box->text(), QString::fromUtf8("aZ è"));
}

TEST_F(EntryBoxTest, HandlerReplacesOrDropsTheKey)
{
    box->setKeyPress([](int &key) {
        if (key >= 'a' && key <= 'z')
            key -= 32;
        else if (key == '*' || key == 8)
            key = 0;
    });
    QTest::keyClicks(box, QStringLiteral("ab*c"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("ABC"));
}

TEST_F(EntryBoxTest, TypedKeyReplacesTheSelectionAtTheCaret)
{
    box->setText(QStringLiteral("abcdef"));
    box->setSelection(1, 2);
    QTest::keyClick(box, Qt::Key_X);
    EXPECT_EQ(box->text(), QStringLiteral("axdef"));
    EXPECT_EQ(box->selStart(), 2);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("adef"));
}

TEST_F(EntryBoxTest, MaxLengthLimitsTypingButNotTheProgram)
{
    box->setMaxLength(3);
    QTest::keyClicks(box, QStringLiteral("abcd"));
    EXPECT_EQ(box->text(), QStringLiteral("abc"));
    box->setSelection(0, 1);
    QTest::keyClick(box, Qt::Key_Z);
    EXPECT_EQ(box->text(), QStringLiteral("zbc")) << "a selection makes room";

    box->setText(QStringLiteral("longer than three"));
    EXPECT_EQ(box->text(), QStringLiteral("longer than three"));
    box->setSelStart(99);
    QTest::keyClick(box, Qt::Key_X);
    EXPECT_EQ(box->text(), QStringLiteral("longer than three"));
}

TEST_F(EntryBoxTest, ChangeIsSignalledForTypingAndForTheProgram)
{
    QSignalSpy change(box, &EntryBox::Change);
    box->setText(QStringLiteral("12"));
    EXPECT_EQ(change.count(), 1);
    QTest::keyClick(box, Qt::Key_3);
    EXPECT_EQ(change.count(), 2);
    box->setText(QStringLiteral("312"));
    EXPECT_EQ(change.count(), 2) << "same text, no change";
}

TEST_F(EntryBoxTest, SettingTheTextPutsTheCaretAtTheStart)
{
    box->setText(QStringLiteral("abc"));
    EXPECT_EQ(box->selStart(), 0);
    box->setSelStart(2);
    EXPECT_EQ(box->selStart(), 2);
    box->setSelStart(10);
    EXPECT_EQ(box->selStart(), 3);
}

TEST_F(EntryBoxTest, NonCharacterKeysKeepTheirUsualMeaning)
{
    int calls = 0;
    box->setKeyPress([&](int &) { ++calls; });
    box->setText(QStringLiteral("abcd"));
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_EQ(box->selStart(), 4);
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), QStringLiteral("abd"));
    QTest::keyClick(box, Qt::Key_Home);
    EXPECT_EQ(box->selStart(), 0);
    EXPECT_EQ(calls, 0);
}

TEST_F(EntryBoxTest, PasteIsTypedThroughTheHandler)
{
    box->setKeyPress([](int &key) { FILTRATASTO(key, QStringLiteral("0123456789"), 0); });
    QApplication::clipboard()->setText(QStringLiteral("a1b2\n3"));
    QTest::keySequence(box, QKeySequence::Paste);
    EXPECT_EQ(box->text(), QStringLiteral("123"));
}

TEST_F(EntryBoxTest, ReadOnlyBoxTakesNoKeys)
{
    int calls = 0;
    box->setKeyPress([&](int &) { ++calls; });
    box->setText(QStringLiteral("x"));
    box->setReadOnly(true);
    QTest::keyClicks(box, QStringLiteral("ab"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("x"));
    EXPECT_EQ(calls, 0);
}

TEST_F(EntryBoxTest, TabDoesNotSelectAndFocusIsSignalled)
{
    next->setText(QStringLiteral("abc"));
    next->setSelStart(1);
    QSignalSpy lost(box, &EntryBox::LostFocus);
    QSignalSpy got(next, &EntryBox::GotFocus);
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_TRUE(next->hasFocus());
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(got.count(), 1);
    EXPECT_FALSE(next->hasSelectedText());
    EXPECT_EQ(next->selStart(), 1);
}

TEST_F(EntryBoxTest, BeepsAreCounted)
{
    box->beep();
    box->beep();
    EXPECT_EQ(box->beepCount(), 2);
}

// The masks as the windows run them, inside the box's key-press handler.

TEST_F(EntryBoxTest, AmountBoxTypedRightAligned)
{
    box->setMaxLength(14);
    box->setKeyPress([this](int &key) { key = MASCHERANUMERO(*box, key, 1, 1, 10, 2); });
    QTest::keyClicks(box, QStringLiteral("-12.505"));
    EXPECT_EQ(box->text(), QStringLiteral("-12,50").rightJustified(14));
    EXPECT_EQ(box->selStart(), 14);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("0").rightJustified(14));
    QTest::keyClick(box, Qt::Key_7);
    EXPECT_EQ(box->text(), QStringLiteral("7").rightJustified(14));
}

TEST_F(EntryBoxTest, DateBoxOvertypedByItsMask)
{
    box->setMaxLength(10);
    box->setKeyPress([this](int &key) {
        MASCHERADATA(*box, key);
        key = 0;
    });
    QTest::keyClicks(box, QStringLiteral("351052007")); // the 5 of day 35 is refused
    EXPECT_EQ(box->text(), QStringLiteral("31/05/2007"));
    EXPECT_EQ(box->selStart(), 9);
    EXPECT_EQ(box->beepCount(), 1);

    box->setSelStart(3);
    QTest::keyClick(box, Qt::Key_1); // month 15
    EXPECT_EQ(box->text(), QStringLiteral("31/05/2007"));
    EXPECT_EQ(box->beepCount(), 2);

    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("00/00/0000"));
    EXPECT_EQ(box->selStart(), 0);
}

TEST_F(EntryBoxTest, MonthBoxOvertypedByItsMask)
{
    box->setMaxLength(7);
    box->setKeyPress([this](int &key) {
        MASCHERAMESEANNO(*box, key);
        key = 0;
    });
    QTest::keyClicks(box, QStringLiteral("1220078"));
    EXPECT_EQ(box->text(), QStringLiteral("12/2008"));
    EXPECT_EQ(box->selStart(), 6);
}

TEST_F(EntryBoxTest, LeavingTheBoxSignalsButAnotherWindowComingForwardDoesNot)
{
    int lost = 0, got = 0;
    QObject::connect(box, &EntryBox::LostFocus, [&] { ++lost; });
    QObject::connect(box, &EntryBox::GotFocus, [&] { ++got; });

    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(lost, 0) << "a check run on leaving the box must not fire for another window";
    EXPECT_EQ(got, 0);

    next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(lost, 1);
}

} // namespace
