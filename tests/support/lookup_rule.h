#pragma once

// The rule every look-up pop-up of the suite keeps, tried the ways a user ends one: Enter at
// once, Enter after Down, Enter after the window lost the focus and got it back, a double-click on
// a line, a double-click below the last line, and Escape. Only Down and the double-click on a line
// choose one; Enter finds none selected and the double-click below the lines points at none, and
// the box then keeps what it held, unless the window has its own rule for a choice without a line;
// Escape chooses nothing.

#include "db/database.h"
#include "shared_state.h"
#include "tests/support/list_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace txtest {

enum class LookUpGesture {
    EnterAtOnce,
    EnterAfterDown,
    EnterAfterRefocus,
    DoubleClick,
    DoubleClickBelowLines,
    Escape
};

inline constexpr LookUpGesture lookUpGestures[] = {
    LookUpGesture::EnterAtOnce,           LookUpGesture::EnterAfterDown,
    LookUpGesture::EnterAfterRefocus,     LookUpGesture::DoubleClick,
    LookUpGesture::DoubleClickBelowLines, LookUpGesture::Escape};

inline const char *gestureName(LookUpGesture g)
{
    switch (g) {
    case LookUpGesture::EnterAtOnce:
        return "Enter at once";
    case LookUpGesture::EnterAfterDown:
        return "Enter after Down";
    case LookUpGesture::EnterAfterRefocus:
        return "Enter after the window lost and regained the focus";
    case LookUpGesture::DoubleClick:
        return "double-click";
    case LookUpGesture::DoubleClickBelowLines:
        return "double-click below the last line";
    case LookUpGesture::Escape:
        return "Escape";
    }
    return "";
}

// A gesture that takes a line.
inline bool choosesLine(LookUpGesture g)
{
    return g == LookUpGesture::EnterAfterDown || g == LookUpGesture::DoubleClick;
}

// A point of the list below its last line, none when the lines fill it.
inline std::optional<QPoint> belowLastLine(const QListWidget *list)
{
    const int height = list->viewport()->height();
    const int bottom =
        list->count() == 0 ? 0 : list->visualItemRect(list->item(list->count() - 1)).bottom();
    if (bottom + 8 >= height)
        return std::nullopt;
    return QPoint(list->viewport()->width() / 2, (bottom + height) / 2);
}

// Another window takes the focus, then the window gets it back, as when the user turns to another
// program and comes back.
inline void turnAwayAndBack(QWidget *window)
{
    QWidget other;
    other.setWindowTitle(QStringLiteral("altro programma"));
    other.resize(200, 100);
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// Ends the open pop-up of `list` by `gesture`; the double-click is on line `row`. The keys go where
// the focus is, which must be the list. A window that closes its pop-up when it gets the focus
// back (`closedByRefocus`) gets no Enter after it.
inline void endLookUp(QListWidget *list, LookUpGesture gesture, int row,
                      bool closedByRefocus = false)
{
    if (gesture == LookUpGesture::DoubleClick) {
        doubleClickLine(list, row);
        return;
    }
    if (gesture == LookUpGesture::DoubleClickBelowLines) {
        const std::optional<QPoint> at = belowLastLine(list);
        ASSERT_TRUE(at) << "the lines fill the list";
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, *at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, *at);
        return;
    }
    if (gesture == LookUpGesture::EnterAfterRefocus) {
        turnAwayAndBack(list->window());
        if (closedByRefocus) {
            EXPECT_FALSE(list->isVisible()) << "the pop-up stayed open";
            return;
        }
        EXPECT_EQ(list->currentRow(), -1) << "the list made a line current again";
    }
    ASSERT_EQ(QApplication::focusWidget(), list);
    if (gesture == LookUpGesture::Escape) {
        QTest::keyClick(list, Qt::Key_Escape);
        return;
    }
    if (gesture == LookUpGesture::EnterAfterDown)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Reports every widget that gets the focus while it lives.
class FocusSpy : public QObject
{
public:
    explicit FocusSpy(std::function<void(QObject *)> entered) : entered(std::move(entered))
    {
        QApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            entered(watched);
        return false;
    }

private:
    std::function<void(QObject *)> entered;
};

// Two known rows in each reference table a look-up lists, so that its first two lines are known.
// The year database must be open.
inline void twoRowsPerReferenceTable()
{
    for (const char *sql : {
             "DELETE FROM TABMIN_PROV",
             "INSERT INTO TABMIN_PROV (codprov, descprov) VALUES ('AG', 'AGRIGENTO'), "
             "('AL', 'ALESSANDRIA')",
             "DELETE FROM TABMIN_SD",
             "INSERT INTO TABMIN_SD (cod_tmsd, descR_tmsd) VALUES ('A', 'Prima categoria'), "
             "('B', 'Seconda categoria')",
             "DELETE FROM TABCOMUNI",
             "INSERT INTO TABCOMUNI (COMUNE, PROV, CODICE) VALUES ('ABANO TERME', 'PD', 'A001'), "
             "('ABBADIA CERRETO', 'LO', 'A004')",
             "DELETE FROM TABMIN_SF",
             "INSERT INTO TABMIN_SF (cod_tmsf, descr_tmsf) VALUES ('01', 'Abruzzo'), "
             "('02', 'Basilicata')",
             "DELETE FROM TABMIN_SG",
             "INSERT INTO TABMIN_SG (cod_tmsg, descr_tmsg) VALUES ('002', 'AFGHANISTAN'), "
             "('003', 'ALGERIA')",
             "DELETE FROM TABMIN_SA",
             "INSERT INTO TABMIN_SA (cod_tmsA, descr_tmsa) VALUES ('1', 'In normale attivita'), "
             "('2', 'In liquidazione')",
             "DELETE FROM TABMIN_SB",
             "INSERT INTO TABMIN_SB (cod_tmsb, noresid_tmsb) VALUES ('1', 'Accomandita per "
             "azioni'), ('2', 'Responsabilita limitata')",
             "DELETE FROM TABMIN_SC",
             "INSERT INTO TABMIN_SC (cod_tmsc, descr_tmsc) VALUES ('1', 'Estinta'), "
             "('2', 'Fusa')",
         })
        DATABASE.execute(QString::fromLatin1(sql));
}

// One look-up: the button that opens it, the box its choice fills, and what each gesture leaves
// there.
struct LookUpCase
{
    QString button;
    QString box;
    QString before;  // what the box holds when the pop-up opens
    QString first;   // the code of the first line (Enter after Down)
    int line = 1;    // the line double-clicked
    QString picked;  // its code
    int changed = 1; // the unsaved-changes flag after a choice
    // What the box holds after a choice with no line selected, where the window has a rule of its
    // own for it; otherwise what it held.
    std::optional<QString> withoutLine = std::nullopt;
    // The window closes the pop-up, choosing nothing, when it gets the focus back.
    bool closedByRefocus = false;
};

// Opens the look-up of `c` on its own: a pop-up a failed case left open is closed first, and the
// box the last case gave the focus is left before it is set, so that no check of its own on leaving
// rewrites what it holds. `open` clicks the button after whatever the page needs first; by default
// the button is clicked as it stands.
inline void openAfresh(QListWidget *list, QAbstractButton *button, QLineEdit *box,
                       const LookUpCase &c, const std::function<void(QAbstractButton *)> &open)
{
    if (list->isVisible())
        QTest::keyClick(list, Qt::Key_Escape);
    button->setFocus();
    box->setText(c.before);
    SWVARIAZ = 0;
    if (open)
        open(button);
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

// Tries every gesture on one look-up of `window`. `open` clicks its button after whatever the page
// needs first; by default the button is clicked as it stands. A double-click below the last line
// is tried where the list leaves room for it.
inline void expectLookUpRule(QWidget *window, const LookUpCase &c,
                             const std::function<void(QAbstractButton *)> &open = {})
{
    auto *box = window->findChild<QLineEdit *>(c.box);
    auto *button = window->findChild<QAbstractButton *>(c.button);
    auto *list = window->findChild<QListWidget *>(QStringLiteral("ListTabmin"));
    ASSERT_TRUE(box && button && list) << c.button.toStdString();
    for (const LookUpGesture gesture : lookUpGestures) {
        SCOPED_TRACE(testing::Message() << c.button.toStdString() << ", " << gestureName(gesture));
        openAfresh(list, button, box, c, open);
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(list->currentRow(), -1) << "a line is current before the user chose one";
        if (gesture == LookUpGesture::DoubleClickBelowLines && !belowLastLine(list))
            continue;
        endLookUp(list, gesture, c.line, c.closedByRefocus);
        const bool nothingChosen =
            gesture == LookUpGesture::Escape ||
            (gesture == LookUpGesture::EnterAfterRefocus && c.closedByRefocus);
        const QString expected = gesture == LookUpGesture::EnterAfterDown ? c.first
                                 : gesture == LookUpGesture::DoubleClick  ? c.picked
                                 : nothingChosen                          ? c.before
                                                 : c.withoutLine.value_or(c.before);
        EXPECT_EQ(box->text().toStdString(), expected.toStdString());
        EXPECT_EQ(SWVARIAZ, choosesLine(gesture) ? c.changed : 0);
        EXPECT_FALSE(list->isVisible());
    }
}

// What a user sees of a window: the text of every box, the tick of every check box and option,
// the current line of every list but the pop-up's, and which frames are shown.
inline std::map<QString, QString> windowState(const QWidget *window)
{
    std::map<QString, QString> state;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        QString value;
        if (const auto *edit = qobject_cast<const QLineEdit *>(w))
            value = QStringLiteral("text ") + edit->text();
        else if (const auto *b = qobject_cast<const QAbstractButton *>(w); b && b->isCheckable())
            value = b->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
        else if (const auto *l = qobject_cast<const QListWidget *>(w);
                 l && l->objectName() != QLatin1String("ListTabmin"))
            value = QStringLiteral("line %1").arg(l->currentRow());
        else if (qobject_cast<const QGroupBox *>(w))
            value = w->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden");
        else
            continue;
        QString key = w->objectName();
        while (state.count(key))
            key += QLatin1Char('\'');
        state[key] = value;
    }
    return state;
}

// Ends the look-up of `button` each way a user can and checks that the focus goes to `box`, the
// box it serves, and that the keys a user presses next (an arrow, a blank, Backspace) change
// nothing in the window but that box.
inline void expectFocusOnItsBox(QWidget *window, const QString &button, const QString &box)
{
    auto *list = window->findChild<QListWidget *>(QStringLiteral("ListTabmin"));
    auto *opener = window->findChild<QAbstractButton *>(button);
    ASSERT_TRUE(list && opener) << button.toStdString();
    for (const LookUpGesture gesture : lookUpGestures) {
        SCOPED_TRACE(testing::Message() << button.toStdString() << ", " << gestureName(gesture));
        if (list->isVisible())
            QTest::keyClick(list, Qt::Key_Escape);
        QTest::mouseClick(opener, Qt::LeftButton);
        ASSERT_TRUE(list->isVisible());
        if (gesture == LookUpGesture::DoubleClickBelowLines && !belowLastLine(list))
            continue;
        endLookUp(list, gesture, 0);
        EXPECT_FALSE(list->isVisible());
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName().toStdString(), box.toStdString());
        std::map<QString, QString> before = windowState(window);
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_Backspace})
            QTest::keyClick(QApplication::focusWidget(), key);
        std::map<QString, QString> after = windowState(window);
        before.erase(box);
        after.erase(box);
        EXPECT_EQ(after, before) << "a key pressed after the look-up changed another control";
        EXPECT_EQ(QApplication::focusWidget(), focus);
    }
}

// The controls whose state differs between two readings of windowState, but `except`, each with
// what it showed and shows.
inline std::string changedControls(const std::map<QString, QString> &before,
                                   const std::map<QString, QString> &after, const QString &except)
{
    std::string changed;
    for (const auto &[name, value] : after) {
        const auto was = before.find(name);
        if (name != except && (was == before.end() || was->second != value))
            changed += name.toStdString() + ": " +
                       (was == before.end() ? std::string("-") : was->second.toStdString()) +
                       " -> " + value.toStdString() + "; ";
    }
    return changed;
}

// A point of `page` that a click reaches the page itself at: on none of its controls, nor under an
// open pop-up. None when the controls cover it.
inline std::optional<QPoint> freePointOf(QWidget *page)
{
    auto *popUp = page->window()->findChild<QListWidget *>(QStringLiteral("ListTabmin"));
    for (int y = page->height() - 6; y > 4; y -= 7) {
        for (int x = page->width() - 6; x > 4; x -= 11) {
            const QPoint at(x, y);
            if (page->childAt(at))
                continue;
            if (popUp && popUp->isVisible() &&
                popUp->parentWidget()->rect().contains(popUp->parentWidget()->mapFrom(
                    page->window(), page->mapTo(page->window(), at))))
                continue;
            return at;
        }
    }
    return std::nullopt;
}

// Puts the open look-up of `c.button` away without a choice, by Escape and by a click on the page
// the button lies on, and checks that the focus goes to `focus` (the served box, or the picker
// button), and that a blank and a digit typed next change no control of the window but the served
// box, and the change mark only by typing there. `open` opens the look-up, as for
// expectLookUpRule.
inline void expectPutAwayQuietly(QWidget *window, const LookUpCase &c, const QString &focus,
                                 const std::function<void(QAbstractButton *)> &open = {})
{
    auto *box = window->findChild<QLineEdit *>(c.box);
    auto *button = window->findChild<QAbstractButton *>(c.button);
    auto *list = window->findChild<QListWidget *>(QStringLiteral("ListTabmin"));
    ASSERT_TRUE(box && button && list) << c.button.toStdString();
    for (const bool byClick : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.button.toStdString() << ", "
                                        << (byClick ? "a click on the page" : "Escape"));
        openAfresh(list, button, box, c, open);
        ASSERT_TRUE(list->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), list);
        if (byClick) {
            const std::optional<QPoint> at = freePointOf(button->parentWidget());
            ASSERT_TRUE(at) << "no free point on the page";
            QTest::mouseClick(button->parentWidget(), Qt::LeftButton, {}, *at);
        } else {
            QTest::keyClick(list, Qt::Key_Escape);
        }
        EXPECT_FALSE(list->isVisible());
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName().toStdString(), focus.toStdString());
        EXPECT_EQ(box->text(), c.before);
        EXPECT_EQ(SWVARIAZ, 0);
        // A button with the focus looks otherwise than without it.
        if (qobject_cast<QAbstractButton *>(focused) && focused == button) {
            const QImage focusedLook = button->grab().toImage();
            box->setFocus();
            const QImage plainLook = button->grab().toImage();
            button->setFocus();
            EXPECT_NE(focusedLook, plainLook) << "the focus shows no mark on its button";
        }
        const std::map<QString, QString> before = windowState(window);
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_5})
            QTest::keyClick(QApplication::focusWidget(), key);
        const std::map<QString, QString> after = windowState(window);
        EXPECT_EQ(changedControls(before, after, c.box), "")
            << "a key pressed after the look-up changed another control";
        if (focus != c.box) {
            EXPECT_EQ(SWVARIAZ, 0) << "a key pressed after the look-up marked a change";
        }
        // What was typed goes, before the box is left and checked.
        box->setText(c.before);
        SWVARIAZ = 0;
    }
    if (list->isVisible())
        QTest::keyClick(list, Qt::Key_Escape);
}

} // namespace txtest
