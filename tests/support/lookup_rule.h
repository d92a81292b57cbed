#pragma once

// The rule every look-up pop-up of the suite keeps, tried the four ways a user ends one: Enter at
// once, Enter after Down, Enter after the window lost the focus and got it back, and a
// double-click. Only Down and the double-click choose a line; the other two find none selected,
// and the box keeps what it held, unless the window has its own rule for a choice without a line.

#include "db/database.h"
#include "shared_state.h"
#include "tests/support/list_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

namespace txtest {

enum class LookUpGesture { EnterAtOnce, EnterAfterDown, EnterAfterRefocus, DoubleClick };

inline constexpr LookUpGesture lookUpGestures[] = {
    LookUpGesture::EnterAtOnce, LookUpGesture::EnterAfterDown, LookUpGesture::EnterAfterRefocus,
    LookUpGesture::DoubleClick};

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
    }
    return "";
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
// the focus is, which must be the list.
inline void endLookUp(QListWidget *list, LookUpGesture gesture, int row)
{
    if (gesture == LookUpGesture::DoubleClick) {
        doubleClickLine(list, row);
        return;
    }
    if (gesture == LookUpGesture::EnterAfterRefocus) {
        turnAwayAndBack(list->window());
        EXPECT_EQ(list->currentRow(), -1) << "the list made a line current again";
    }
    ASSERT_EQ(QApplication::focusWidget(), list);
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
};

// Tries the four gestures on one look-up of `window`. `open` clicks its button after whatever
// the page needs first; by default the button is clicked as it stands.
inline void expectLookUpRule(QWidget *window, const LookUpCase &c,
                             const std::function<void(QAbstractButton *)> &open = {})
{
    auto *box = window->findChild<QLineEdit *>(c.box);
    auto *button = window->findChild<QAbstractButton *>(c.button);
    auto *list = window->findChild<QListWidget *>(QStringLiteral("ListTabmin"));
    ASSERT_TRUE(box && button && list) << c.button.toStdString();
    for (const LookUpGesture gesture : lookUpGestures) {
        SCOPED_TRACE(testing::Message() << c.button.toStdString() << ", " << gestureName(gesture));
        // Each gesture on its own: a pop-up a failed case left open is closed first.
        if (list->isVisible())
            QTest::keyClick(list, Qt::Key_Escape);
        box->setText(c.before);
        SWVARIAZ = 0;
        if (open)
            open(button);
        else
            QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(list->currentRow(), -1) << "a line is current before the user chose one";
        endLookUp(list, gesture, c.line);
        const bool chosen =
            gesture == LookUpGesture::EnterAfterDown || gesture == LookUpGesture::DoubleClick;
        const QString expected = gesture == LookUpGesture::EnterAfterDown ? c.first
                                 : gesture == LookUpGesture::DoubleClick
                                     ? c.picked
                                     : c.withoutLine.value_or(c.before);
        EXPECT_EQ(box->text().toStdString(), expected.toStdString());
        EXPECT_EQ(SWVARIAZ, chosen ? c.changed : 0);
        EXPECT_FALSE(list->isVisible());
    }
}

} // namespace txtest
