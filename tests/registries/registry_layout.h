#pragma once

// The layout check run on a registry window in the state it is in, and on each look-up pop-up
// its visible buttons open there.

#include "registry_window.h"
#include "tests/support/layout_check.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace txtest {

inline void expectWhole(registries::RegistryWindow *window, const QString &state)
{
    SCOPED_TRACE(state.toStdString());
    const QStringList faults = layoutFaults(window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    screenshot(window, state);
}

// Opens each look-up pop-up the visible buttons of the page open, but those that first tell
// something, and checks the window with it.
inline void expectLookUpsWhole(registries::RegistryWindow *window, const QString &state,
                               const QStringList &skip = {})
{
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (!button->objectName().startsWith(QLatin1String("CMDAPRILIST_")) ||
            !button->isVisible() || !button->isEnabled() || skip.contains(button->objectName()))
            continue;
        QTest::mouseClick(button, Qt::LeftButton);
        if (!window->lookUpFrame()->isVisible())
            continue;
        expectWhole(window, state + QLatin1Char('_') + button->objectName());
        QTest::keyClick(window->lookUpList(), Qt::Key_Escape);
        EXPECT_FALSE(window->lookUpFrame()->isVisible()) << button->objectName().toStdString();
    }
}

} // namespace txtest
