/*
 * Each test gets its own fixture object, so the archive is built before SetUp loads the window and
 * outlives it. Tests then drive the window through its named controls and numbered Text1 boxes, or
 * reach behind it with SQL on the same FRONTESPIZIO table. Rows inserted that way appear in the
 * list only after refreshList, and openDeclaration finds its line by what the list shows at that
 * moment. The helpers check with ASSERT, which leaves only the helper itself, so a test carries on
 * after a failed step.
 */
#pragma once

// A cover-page window loaded as the program loads it, on a fresh archive, with helpers that act
// as a user would: click, double-click a list line, type into a box.

#include "common.h"
#include "frontespizio_window.h"
#include "platform/dialogs.h"
#include "tests/support/temp_archive.h"
#include "ui/check_box.h"
#include "ui/entry_box.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace covertest {

using platform::vbCancel;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;

inline const QColor YELLOW = Qt::yellow;

class CoverWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { load(); }

    // Can be called again inside a test to reopen the window on the same archive. The old window
    // is destroyed by the assignment, before Form_Load runs on the new one, so pointers taken from
    // it earlier are dead.
    void load()
    {
        window = std::make_unique<FRONTESPIZIO>();
        window->Form_Load();
        window->show();
        QApplication::setActiveWindow(window.get());
        // Clicks and focus need a window that is really on screen, so this waits for it. A failure
        // here during SetUp makes the framework skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override
    {
        // The window goes first, so that an answer used up while it closes is no longer counted as
        // pending.
        window.reset();
        EXPECT_EQ(office.dialogs.pending(), 0) << "answers queued but never asked for";
    }

    FRONTESPIZIO &w() { return *window; }

    // Searches all descendants by object name and type T, so a control of another class with the
    // right name also counts as not found. The window keeps ownership of the result.
    template <class T = QWidget> T *control(const QString &name)
    {
        T *c = window->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }

    void click(const QString &name)
    {
        auto *b = control<QAbstractButton>(name);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    void doubleClickLine(QListWidget *list, int row)
    {
        QListWidgetItem *item = list->item(row);
        ASSERT_NE(item, nullptr);
        // visualItemRect is in viewport coordinates, so a line scrolled out of view would give a
        // point outside the viewport and the click would miss it.
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    // Does not scroll, so the row has to be in view already.
    void clickLine(QListWidget *list, int row)
    {
        QListWidgetItem *item = list->item(row);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    }

    // Types into a box as a user who first clicks into it.
    void type(EntryBox *box, const QString &text)
    {
        ASSERT_TRUE(box->isVisible() && box->isEnabled()) << box->objectName().toStdString();
        box->setFocus();
        // Lets events caused by the focus change run before any text arrives.
        QApplication::processEvents();
        box->typeText(text);
    }
    void typeField(int n, const QString &text) { type(w().Text1(n), text); }
    // Empties a box with Backspace first (the masked boxes reset themselves on it).
    void retype(int n, const QString &text)
    {
        EntryBox *box = w().Text1(n);
        box->setFocus();
        QApplication::processEvents();
        // Backspace removes what is left of the cursor, so the cursor must start at the end.
        box->end(false);
        const int length = int(box->text().size());
        // The count is taken before deleting: "milano" gets six Backspaces, and an empty box still
        // gets one so that its key handling runs.
        for (int i = 0; i < std::max(length, 1); ++i)
            QTest::keyClick(box, Qt::Key_Backspace);
        box->typeText(text);
    }

    void newDeclaration(const QString &codazi, const QString &cf, const QString &name,
                        const QString &firstName = QString())
    {
        doubleClickLine(w().List1(), 0);
        type(control<EntryBox>(QStringLiteral("TEXTAZI")), codazi);
        type(control<EntryBox>(QStringLiteral("TEXTCF")), cf);
        if (!firstName.isEmpty()) {
            QTest::mouseClick(control<CheckBox>(QStringLiteral("Check_PFINS")), Qt::LeftButton, {},
                              QPoint(4, 4));
            // Sets the box to ticked whatever state the click left it in, as the two person boxes
            // are filled next.
            control<CheckBox>(QStringLiteral("Check_PFINS"))->setValue(1);
            type(control<EntryBox>(QStringLiteral("TextCOGNO")), name);
            type(control<EntryBox>(QStringLiteral("TextNOME")), firstName);
        } else {
            type(control<EntryBox>(QStringLiteral("TextDENOM")), name);
        }
        click(QStringLiteral("CmdInserimento_0"));
    }

    // The least a company's cover page needs to pass the checks.
    void fillCompanyMinimum()
    {
        typeField(21, QStringLiteral("milano"));
        typeField(22, QStringLiteral("mi"));
        typeField(85, QStringLiteral("f205"));
        typeField(23, QStringLiteral("via roma 1"));
        typeField(24, QStringLiteral("20100"));
    }

    // The counterpart for a person, with the declaration page already open, since type() asserts
    // that each box is visible and enabled. The date is typed as bare digits, without separators.
    void fillPersonMinimum()
    {
        typeField(11, QStringLiteral("roma"));
        typeField(12, QStringLiteral("rm"));
        typeField(13, QStringLiteral("01021970"));
        typeField(14, QStringLiteral("m"));
        typeField(15, QStringLiteral("roma"));
        typeField(16, QStringLiteral("rm"));
        typeField(84, QStringLiteral("h501"));
        typeField(17, QStringLiteral("via appia 2"));
        typeField(18, QStringLiteral("00100"));
    }

    // A row written straight into the table, as another program or an import would leave it.
    // Dates are written empty ("00000000") as the imports write them, unless given.
    void insertRow(const QString &codazi, const QString &cfd,
                   std::map<QString, QVariant> fields = {})
    {
        // try_emplace adds a default only where the caller gave none, so a passed FR_13 keeps its
        // value. The map is taken by value, which leaves the caller's own copy alone.
        for (const char *date : {"FR_13", "FR_19", "FR_35", "FR_51", "FR_102", "FR_103"})
            fields.try_emplace(QString::fromLatin1(date), QStringLiteral("00000000"));
        for (const char *month : {"FR_20", "FR_25"})
            fields.try_emplace(QString::fromLatin1(month), QStringLiteral("000000"));
        QString columns = QStringLiteral("CODAZI, CFD");
        QString marks = QStringLiteral("?, ?");
        QVariantList values{codazi, cfd};
        // Names, marks and values grow together in one pass, which keeps each value at its
        // column's position. With no fields given, the eight defaults plus CODAZI and CFD make ten
        // of each. CODAZI and CFD must not be in the map too, or the column would be listed twice.
        for (const auto &[name, value] : fields) {
            columns += QStringLiteral(", ") + name;
            marks += QStringLiteral(", ?");
            values << value;
        }
        DATABASE.execute(
            QStringLiteral("INSERT INTO FRONTESPIZIO (%1) VALUES (%2)").arg(columns, marks),
            values);
    }

    QVariant stored(const QString &codazi, const QString &cfd, const QString &field)
    {
        // A column name cannot be a bound parameter, so it is put into the SQL text, while the two
        // key values are bound.
        return DATABASE.scalar(
            QStringLiteral("SELECT %1 FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = ?").arg(field),
            {codazi, cfd});
    }

    int rows()
    {
        return DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM FRONTESPIZIO")).toInt();
    }

    QStringList lines(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    bool marked(QWidget *box) { return box->palette().color(QPalette::Base) == YELLOW; }

    // The declaration list line of a company, in the list's own order.
    int lineOf(const QString &codazi)
    {
        const QStringList all = lines(w().List1());
        for (int i = 0; i < all.size(); ++i) {
            // The added space stops "A1" from matching a line of "A10". With several lines for one
            // company, the first is returned.
            if (all[i].startsWith(codazi + u' '))
                return i;
        }
        return -1;
    }

    // Back to the list, rebuilt from the table (rows written behind the window's back show).
    void refreshList()
    {
        // The button is visible only when its page is showing, so it also tells whether the window
        // has to go back first; otherwise the list is rebuilt directly.
        if (control<QPushButton>(QStringLiteral("cmdselprec"))->isVisible())
            click(QStringLiteral("cmdselprec"));
        else
            w().LISTADICHIARAZIONI();
    }

    void openDeclaration(const QString &codazi)
    {
        const int row = lineOf(codazi);
        ASSERT_GT(row, 0) << codazi.toStdString();
        doubleClickLine(w().List1(), row);
        ASSERT_EQ(w().currentPage(), 1);
    }

    // Must stay declared before window: members are destroyed in reverse order, so the archive is
    // still there if the window is destroyed with the fixture.
    txtest::TempArchive office;
    std::unique_ptr<FRONTESPIZIO> window;
};

} // namespace covertest
