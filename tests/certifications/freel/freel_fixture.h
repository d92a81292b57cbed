/*
 * Gives the tests a temporary archive, known rows in it and short helpers that act on the window's
 * widgets by object name. A test normally calls seedOffice(), then open(), then walks from the
 * declaration list to the payee list to the certification list, each choice filling the next. Rows
 * are written and read back through the global DATABASE, which the window shares, so stored
 * results can be checked apart from what the screen shows. TearDown() takes window, printer and
 * archive away in that order.
 */
#pragma once

// The self-employment certification window on a year database of one declaration, driven as a
// user would: double clicks on the lists, typing into the boxes, clicks on the buttons, answers to
// the boxes.
//
// Declaration 001 (ALFA SPA, a company) presents the agent 005 (BETA SRL). Payees: ROSSI (two
// certifications of 001's own), BIANCHI (one under the agent 005), NERI (none).

#include "common.h"
#include "freel/qualaut.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "tests/support/child_process.h"
#include "tests/support/list_driver.h"
#include "tests/support/temp_archive.h"
#include "ui/check_box.h"
#include "ui/entry_box.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// gtest finds PrintTo by argument-dependent lookup, so it must stand in QString's own namespace;
// these macros open it when Qt is built with one. Without the overload a failed comparison would
// not print the string as readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace txtest {

// Eleven digits padded with five blanks to 16 characters, the length of the payees' codes. The
// printed heading shows the digits alone.
inline const QString CFD_001 = QStringLiteral("01234567897     ");
inline const QString CFS_005 = QStringLiteral("12345678903     ");
inline const QString ROSSI = QStringLiteral("RSSMRA70E21F205F");
inline const QString BIANCHI = QStringLiteral("BNCGNN60C03F205D");
inline const QString NERI = QStringLiteral("NREGPP75D04L219Q");

class FreelTest : public ::testing::Test
{
protected:
    void SetUp() override { office = std::make_unique<TempArchive>(); }
    // The window goes while its printer and archive still exist. The printer is then unset because
    // a derived fixture may own it and destroys it after this method.
    void TearDown() override
    {
        window.reset();
        platform::setPrinter(nullptr);
        office.reset();
    }

    // Fills the open year database. The counter goes into FR_44, FR_65 and FR_73 alike, so a test
    // can later tell which of them changed.
    void seedOffice(const QString &counter = QStringLiteral("00000002"))
    {
        office->openYearDatabase();
        DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_2, FR_14, "
                                        "FR_44, FR_65, FR_73) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {QStringLiteral("001"), CFD_001, QStringLiteral("ALFA SPA"),
                          QStringLiteral("X"), QString(), counter, counter, counter});
        // ASOST_10 holds 001, the one value in this row that ties the agent to the declaration.
        DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_1, ASOST_2, "
                                        "ASOST_10) VALUES (?, ?, ?, ?, ?)"),
                         {QStringLiteral("005"), CFS_005, QStringLiteral("BETA"),
                          QStringLiteral("SRL"), QStringLiteral("001")});
        // Inserted out of alphabetical order, so a sorted list on screen is not just the order of
        // insertion.
        payee(ROSSI, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        payee(BIANCHI, QStringLiteral("BIANCHI"), QStringLiteral("GIANNI"));
        payee(NERI, QStringLiteral("NERI"), QString());
        certification(QStringLiteral("001"), CFD_001, ROSSI, 100);
        certification(QStringLiteral("001"), CFD_001, ROSSI, 200);
        certification(QStringLiteral("005"), CFS_005, BIANCHI, 300);
    }

    static void payee(const QString &cfp, const QString &surname, const QString &name)
    {
        DATABASE.execute(
            QStringLiteral("INSERT INTO PERCPARCELLE (CFP, APARC_1, APARC_2) VALUES (?, ?, ?)"),
            {cfp, surname, name});
    }

    // Adds one certification under declaration 001: CFD is the same for each row, and codazi with
    // cfs tells the declarant's own from the agent's. For the declarant's own, cfs equals CFD.
    static void certification(const QString &codazi, const QString &cfs, const QString &cfp,
                              double gross, const QString &printed = QString())
    {
        // With no text for printed, LAUT_14 gets a QVariant without a value rather than an empty
        // string.
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, LAUT_1, "
                                        "LAUT_2, LAUT_3, LAUT_4, LAUT_14) VALUES (?, ?, ?, ?, ?, "
                                        "?, ?, ?, ?)"),
                         {codazi, CFD_001, cfs, cfp, QStringLiteral("A"), QStringLiteral("2006"),
                          QStringLiteral("0"), gross,
                          printed.isEmpty() ? QVariant() : QVariant(printed)});
    }

    // A new office in place of the test's own, seeded, and the window opened on it.
    void reopenOnNewOffice()
    {
        window.reset();
        // Reset first, because a plain assignment would build the new archive while the old one
        // still exists.
        office.reset();
        office = std::make_unique<TempArchive>();
        seedOffice();
        open();
    }

    void open()
    {
        // Seeding leaves the database open. It is closed so that the window starts from its own
        // opening of it.
        if (DATABASE.isOpen())
            CHIUDIDATABASE();
        window = std::make_unique<freel::QUALAUT>();
        window->load();
        QApplication::setActiveWindow(window.get());
        // Focus and key events depend on an active window. A failed ASSERT leaves only this
        // method, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // A missing name, or one of another widget type, fails the test but still returns null, as
    // ASSERT cannot be used in a function that returns a value.
    template <class T = QWidget> T *find(const QString &name) const
    {
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    EntryBox *box(int n) const { return find<EntryBox>(QStringLiteral("Text1_%1").arg(n)); }
    QListWidget *list(const QString &name) const { return find<QListWidget>(name); }
    QWidget *frame(const QString &name) const { return find<QGroupBox>(name); }
    QWidget *popUp() const { return window->popUp(); }
    QString label(const QString &name) const { return find<QLabel>(name)->text(); }
    void click(const QString &name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    void choose(const QString &name)
    {
        // The click lands 6 pixels from the left edge, on the round mark. The middle of a wide
        // button can lie outside the area a radio button reacts to.
        QRadioButton *option = find<QRadioButton>(name);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }

    static QStringList lines(const QListWidget *l)
    {
        QStringList result;
        for (int i = 0; i < l->count(); ++i)
            result << l->item(i)->text();
        return result;
    }

    static int lineStarting(const QListWidget *l, const QString &prefix)
    {
        // The qualifier is needed: the member hides the free function of the same name, and an
        // unqualified call would call itself.
        return txtest::lineStarting(l, prefix);
    }

    static void clickLine(QListWidget *l, int row) { txtest::clickLine(l, row); }
    static void doubleClickLine(QListWidget *l, int row) { txtest::doubleClickLine(l, row); }

    // Chooses the declarant (001) or the agent (005) on the declaration list.
    void chooseCompany(const QString &codazi)
    {
        doubleClickLine(list(QStringLiteral("List1")),
                        lineStarting(list(QStringLiteral("List1")), codazi + QLatin1Char(' ')));
    }

    // Lines of the payee list start with the company code, so the same company must have been
    // chosen before.
    void choosePayee(const QString &codazi, const QString &cfp)
    {
        clickLine(list(QStringLiteral("List2")),
                  lineStarting(list(QStringLiteral("List2")), codazi + QLatin1Char(' ') + cfp));
    }

    // Opens the certification of a line of the certification list (0: a new one).
    void openCertification(int row) { doubleClickLine(list(QStringLiteral("List3")), row); }

    // Sends the characters one at a time, so that the box applies its key rules to each. A \b in
    // the text is sent as the Backspace key: "\b7" is one Backspace and then a 7.
    void type(int n, const QString &text)
    {
        EntryBox *b = box(n);
        // Comes first because entering a box places the caret, which decides where the text goes.
        b->setFocus();
        for (const QChar c : text) {
            if (c == QLatin1Char('\b'))
                QTest::keyClick(b, Qt::Key_Backspace);
            else
                b->typeText(QString(c));
        }
    }

    // Reads a column of 001's row. The column name is joined into the statement since SQL
    // parameters can stand only for values. The text form keeps leading zeros, as in 00000002.
    static QString counter(const QString &field)
    {
        return DATABASE
            .scalar(QStringLiteral("SELECT ") + field +
                        QStringLiteral(" FROM FRONTESPIZIO WHERE CODAZI = ?"),
                    {QStringLiteral("001")})
            .toString();
    }

    // Counts stored rows, not lines on screen. After seeding, 001 with ROSSI gives 2 and 001 with
    // BIANCHI gives 0.
    static int certifications(const QString &codazi, const QString &cfp)
    {
        return DATABASE
            .scalar(QStringLiteral("SELECT count(*) FROM QUADROLAUT WHERE CODAZI = ? AND CFP = ?"),
                    {codazi, cfp})
            .toInt();
    }

    // Declared before the window, so that it is also destroyed after it.
    std::unique_ptr<TempArchive> office;
    std::unique_ptr<freel::QUALAUT> window;
};

} // namespace txtest
