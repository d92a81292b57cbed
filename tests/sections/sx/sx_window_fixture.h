/*
 * Drives a real QUADROSX window through mouse and key events and reads the results back from its
 * boxes and from the global DATABASE. For each test SetUp inserts three covers, calls prepare()
 * for the test's own rows and only then loads the window; TearDown destroys it and checks that no
 * queued dialog answer is left. The usual path is openDeclaration, then typePage or editLine, then
 * click. Answers to message boxes must be queued in office.dialogs before the click that raises
 * them.
 */
#pragma once

// A section SX window loaded as the program loads it, on a fresh archive holding a few cover
// pages, with helpers that act as a user would.

#include "common.h"
#include "platform/dialogs.h"
#include "sx/quadrosx_window.h"
#include "tests/support/list_driver.h"
#include "tests/support/temp_archive.h"
#include "ui/check_box.h"
#include "ui/entry_box.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace sxtest {

using platform::vbCancel;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;

inline const QString CF_PERSON = QStringLiteral("RSSMRA70A01H501U");
// Eleven digits padded with blanks to the 16 characters of the other codes. The blanks are part of
// the key, so queries on CFD must pass them too.
inline const QString CF_COMPANY = QStringLiteral("01234567890     ");
inline const QString CF_OTHER = QStringLiteral("VRDLGU60B02F205X");

// Fills a cover-page row as the cover program leaves it.
inline void insertCover(const QString &codazi, const QString &cfd, const QString &name,
                        const QString &firstName = QString())
{
    // The three flags start at "0", so a test that later reads "1" knows that a store wrote it.
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_2, FR_14, "
                                    "FR_46, FR_67, FR_75) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {codazi, cfd, name, firstName,
                      firstName.isEmpty() ? QString() : QStringLiteral("M"), QStringLiteral("0"),
                      QStringLiteral("0"), QStringLiteral("0")});
}

class SxWindowTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        office.openYearDatabase();
        insertCover(QStringLiteral("001"), CF_PERSON, QStringLiteral("ROSSI"),
                    QStringLiteral("MARIO"));
        insertCover(QStringLiteral("002"), CF_COMPANY, QStringLiteral("ALFA SRL"));
        insertCover(QStringLiteral("003"), CF_OTHER, QStringLiteral("BETA SPA"));
        prepare();
        // The connection used for the inserts is closed first, so the window does not start on one
        // left open by the test.
        DATABASE.close();
        load();
    }

    // Rows a test wants in the database before the window loads.
    virtual void prepare() {}

    void load()
    {
        window = std::make_unique<QUADROSX>();
        window->Form_Load();
        // The window must be active and exposed before keyboard focus and simulated input can be
        // relied on.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        // A leftover answer means that a question the test expected never came up.
        EXPECT_EQ(office.dialogs.pending(), 0) << "answers queued but never asked for";
    }

    QUADROSX &w() { return *window; }

    // A wrong name or type is reported as a failure but still returns null, so callers that use
    // the result at once need a name that exists.
    template <class T = QWidget> T *control(const QString &name)
    {
        T *c = window->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }

    void click(const QString &name)
    {
        auto *b = control<QAbstractButton>(name);
        // A user could not press a hidden or disabled button, so this fails the test. As in the
        // other helpers, ASSERT leaves only the helper itself; the calling test goes on.
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    void clickLine(QListWidget *list, int row) { txtest::clickLine(list, row); }

    void doubleClickLine(QListWidget *list, int row)
    {
        clickLine(list, row);
        // The rectangle is taken after the single click and in viewport coordinates, which is why
        // the double click is sent to the viewport and not to the list.
        QListWidgetItem *item = list->item(row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualItemRect(item).center());
    }

    int lineOf(const QString &codazi)
    {
        for (int i = 0; i < w().List1()->count(); ++i) {
            // The blank after the code keeps "001" from matching a longer code such as "0012". The
            // result is -1 when no line matches.
            if (w().List1()->item(i)->text().startsWith(codazi + u' '))
                return i;
        }
        return -1;
    }

    void openDeclaration(const QString &codazi)
    {
        const int row = lineOf(codazi);
        ASSERT_GE(row, 0) << codazi.toStdString();
        doubleClickLine(w().List1(), row);
        ASSERT_TRUE(control(QStringLiteral("Frmmoduli_0"))->isVisible());
    }

    // Empties a box with Backspace (the mask resets it to zero) and types the text.
    void type(EntryBox *box, const QString &text)
    {
        ASSERT_TRUE(box->isVisible() && box->isEnabled()) << box->objectName().toStdString();
        box->setFocus();
        // Lets the focus change be handled before the first key arrives.
        QApplication::processEvents();
        QTest::keyClick(box, Qt::Key_Backspace);
        box->typeText(text);
    }
    void typePage(int n, const QString &text) { type(w().Text1(n), text); }

    // Opens regional line `index` (0 = SX5) for editing and types its six boxes (empty: left).
    void editLine(int index, const QStringList &boxes)
    {
        doubleClickLine(w().List2(), index);
        ASSERT_TRUE(w().Text2(12)->isEnabled());
        for (int k = 0; k < boxes.size(); ++k) {
            // Box k is Text2(12 + k), so a sixth entry goes to Text2(17). The line is left open:
            // the caller still has to press cmdconferma or Cmdannulla.
            if (!boxes[k].isEmpty())
                type(w().Text2(12 + k), boxes[k]);
        }
    }

    QVariant stored(const QString &codazi, const QString &cfd, const QString &seq,
                    const QString &field)
    {
        // Reads the database, not the page, so typed values show up only after a store. The column
        // name is put in with arg() because SQL placeholders can stand only for values.
        return DATABASE.scalar(
            QStringLiteral("SELECT %1 FROM QUADROSX WHERE CODAZI = ? AND CFD = ? AND SEQ = ?")
                .arg(field),
            {codazi, cfd, seq});
    }

    QString flag(const QString &codazi, const QString &cfd, const QString &field)
    {
        return DATABASE
            .scalar(QStringLiteral("SELECT %1 FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = ?")
                        .arg(field),
                    {codazi, cfd})
            .toString();
    }

    int sxRows(const QString &codazi)
    {
        // Counts by CODAZI alone, so rows moved to another fiscal code are still included.
        return DATABASE
            .scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROSX WHERE CODAZI = ?"), {codazi})
            .toInt();
    }

    bool yellow(QWidget *box) { return box->palette().color(QPalette::Base) == Qt::yellow; }

    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and the archive outlives the window that uses it.
    txtest::TempArchive office;
    std::unique_ptr<QUADROSX> window;
};

} // namespace sxtest
