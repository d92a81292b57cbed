/*
 * Checks that platform::applyApplicationDefaults reaches widgets built after it: a QMessageBox
 * gets Italian captions, and a kit button that holds the focus is pressed by Enter. Each test
 * applies the defaults itself before building a widget, so neither depends on the other having
 * run.
 */
#include "common/platform/application.h"
#include "common/ui/kit.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The programs' questions are Italian; the buttons under them must be too.
TEST(ApplicationDefaults, StandardButtonsReadInItalian)
{
    platform::applyApplicationDefaults();
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel |
                           QMessageBox::Ok);
    // Captions may carry an ampersand that marks the shortcut letter; it is removed so that the
    // comparison rests on the wording alone. QMessageBox::button returns null for a button that
    // was not set above.
    auto text = [&](QMessageBox::StandardButton b) { return box.button(b)->text().remove(u'&'); };
    EXPECT_EQ(text(QMessageBox::Yes), QStringLiteral("Sì"));
    EXPECT_EQ(text(QMessageBox::No), QStringLiteral("No"));
    EXPECT_EQ(text(QMessageBox::Cancel), QStringLiteral("Annulla"));
    EXPECT_EQ(text(QMessageBox::Ok), QStringLiteral("OK"));
}

TEST(ApplicationDefaults, EnterPressesTheFocusedButton)
{
    platform::applyApplicationDefaults();
    QWidget window;
    auto *first = kit::button(&window, QStringLiteral("Command1"), QStringLiteral("Memorizza"),
                              {120, 120, 1500, 400});
    auto *second = kit::button(&window, QStringLiteral("Command2"), QStringLiteral("Uscita"),
                               {120, 720, 1500, 400});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy firstClicked(first, &QPushButton::clicked);
    QSignalSpy secondClicked(second, &QPushButton::clicked);

    second->setFocus();
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(secondClicked.count(), 1);
    // The keypad Enter has its own key code, so it is tried apart from Return; the spy's count is
    // cumulative, hence 2.
    QTest::keyClick(second, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(secondClicked.count(), 2);
    EXPECT_EQ(firstClicked.count(), 0) << "only the focused button";

    second->setEnabled(false);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(firstClicked.count(), 1);
}

} // namespace
