#pragma once

#include "common/common.h"
#include "tests/support/scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// Driving an entry box's own menu as a right click does.
namespace txtest {

// Opens the menu and triggers its item of that caption (the line edit's own, untranslated:
// "Cu&t", "Delete", "&Undo", ...). False when the menu does not offer the item or has it disabled.
inline bool chooseFromBoxMenu(QLineEdit *box, const char *caption)
{
    const QPoint at(2, 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &event);
    QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    const QString wanted = QLineEdit::tr(caption);
    QAction *item = nullptr;
    for (QAction *action : menu->actions())
        if (action->text().section(u'\t', 0, 0) == wanted)
            item = action;
    const bool offered = item && item->isEnabled();
    if (offered)
        item->trigger();
    if (menu)
        menu->close();
    return offered;
}

// The ways of changing a box without typing a character.
enum class Untyped { CtrlBackspace, MenuDelete, MenuCut };

inline const char *untypedName(Untyped how)
{
    switch (how) {
    case Untyped::CtrlBackspace:
        return "Ctrl+Backspace";
    case Untyped::MenuDelete:
        return "menu Delete";
    case Untyped::MenuCut:
        return "menu Cut";
    }
    return "";
}

// Removes the last word of a box, as the user does with Ctrl+Backspace at its end or by
// selecting it and taking Delete or Cut from the box's menu.
inline void removeLastWord(QLineEdit *box, Untyped how)
{
    box->setFocus();
    box->end(false);
    if (how == Untyped::CtrlBackspace) {
        QTest::keyClick(box, Qt::Key_Backspace, Qt::ControlModifier);
        return;
    }
    box->cursorWordBackward(true);
    chooseFromBoxMenu(box, how == Untyped::MenuDelete ? "Delete" : "Cu&t");
}

// Each way of editing without typing, in turn, on a box of a record page whose changes are
// asked about: the edit changes the box, and leaving (`leave`) asks once to save; Cancel stays.
// `restore`, when given, puts the box back between the edits.
inline void expectUntypedEditsAsked(QLineEdit *box, ScriptedDialogs &dialogs,
                                    const std::function<void()> &leave,
                                    const std::function<void()> &restore = {})
{
    for (Untyped how : {Untyped::CtrlBackspace, Untyped::MenuDelete, Untyped::MenuCut}) {
        SCOPED_TRACE(untypedName(how));
        SWVARIAZ = 0;
        const QString before = box->text();
        removeLastWord(box, how);
        EXPECT_NE(box->text(), before);
        dialogs.clear();
        dialogs.answer(platform::vbCancel);
        leave();
        EXPECT_EQ(dialogs.shown().size(), 1) << "leaving asks to save";
        EXPECT_EQ(SWVARIAZ, 1) << "Cancel keeps the changes";
        if (restore)
            restore();
    }
}

} // namespace txtest
