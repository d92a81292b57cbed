#pragma once

// The section ST window loaded as the program loads it, on a fresh archive holding one
// declaration, with helpers that act as a user would: double-click a list line, type into a box,
// click a button.

#include "common.h"
#include "platform/dialogs.h"
#include "st/quadrost_window.h"
#include "tests/support/list_driver.h"
#include "tests/support/temp_archive.h"
#include "ui/check_box.h"
#include "ui/entry_box.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace sttest {

using platform::vbCancel;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;

// The declaration every test starts from: a company with one agent it presents.
inline const QString DECL_CODE = QStringLiteral("001");
inline const QString DECL_CF = QStringLiteral("01234567890     ");
inline const QString AGENT_CODE = QStringLiteral("002");
inline const QString AGENT_CF = QStringLiteral("09876543210     ");

class StWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        office.openYearDatabase();
        insertDeclaration(DECL_CODE, DECL_CF, QStringLiteral("ALFA SRL"));
        insertAgent(AGENT_CODE, AGENT_CF, DECL_CODE, QStringLiteral("BETA SPA"), QString());
        DATABASE.close();
        load();
    }

    void load()
    {
        window = std::make_unique<QUADROST>();
        window->Form_Load();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Starts the test over: the window closed, the year database made again as SetUp makes it.
    void startOver()
    {
        window.reset();
        if (DATABASE.isOpen())
            CHIUDIDATABASE();
        office.dialogs.clear();
        ASSERT_TRUE(QFile::remove(office.yearDatabase()));
        SetUp();
    }

    void TearDown() override
    {
        window.reset();
        EXPECT_EQ(office.dialogs.pending(), 0) << "answers queued but never asked for";
    }

    QUADROST &w() { return *window; }

    static void insertDeclaration(const QString &code, const QString &cf, const QString &fr3,
                                  const QString &fr2 = {}, const QString &fr14 = {})
    {
        DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_2, FR_14, "
                                        "FR_45, FR_66, FR_74) VALUES (?, ?, ?, ?, ?, '0', '0', "
                                        "'0')"),
                         {code, cf, fr3, fr2, fr14});
    }

    static void insertAgent(const QString &code, const QString &cfs, const QString &presenter,
                            const QString &name, const QString &firstName)
    {
        DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_1, ASOST_2, "
                                        "ASOST_10) VALUES (?, ?, ?, ?, ?)"),
                         {code, cfs, name, firstName, presenter});
    }

    // A line written straight into the table, as an import would leave it.
    static qlonglong insertLine(const QString &code, const QString &cfs,
                                std::map<QString, QVariant> fields)
    {
        QString columns = QStringLiteral("CODAZI, CFD, CFS");
        QString marks = QStringLiteral("?, ?, ?");
        QVariantList values{code, DECL_CF, cfs};
        for (const auto &[name, value] : fields) {
            columns += QStringLiteral(", ") + name;
            marks += QStringLiteral(", ?");
            values << value;
        }
        DATABASE.execute(
            QStringLiteral("INSERT INTO QUADROST (%1) VALUES (%2)").arg(columns, marks), values);
        return DATABASE.scalar(QStringLiteral("SELECT MAX(SEQ) FROM QUADROST")).toLongLong();
    }

    static QVariant field(qlonglong seq, const QString &name)
    {
        return DATABASE.scalar(QStringLiteral("SELECT %1 FROM QUADROST WHERE SEQ = ?").arg(name),
                               {seq});
    }

    static QString flags()
    {
        return DATABASE
            .scalar(QStringLiteral("SELECT FR_45 || FR_66 || FR_74 FROM FRONTESPIZIO WHERE "
                                   "CODAZI = ? AND CFD = ?"),
                    {DECL_CODE, DECL_CF})
            .toString();
    }

    static int lineCount()
    {
        return DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROST")).toInt();
    }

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

    bool enabled(const QString &name) { return control(name)->isEnabled(); }

    // Clicks a button whose change another workstation took the ground from: after the questions
    // already answered, one critical box says what did not run, that no data changed, and what is
    // gone (error 3021).
    void clickRefusedAsGone(const QString &button, const QString &notRun, const QString &gone)
    {
        const qsizetype boxes = office.dialogs.shown().size() + office.dialogs.pending() + 1;
        office.dialogs.answer(vbOK);
        click(button);
        ASSERT_EQ(office.dialogs.shown().size(), boxes);
        EXPECT_EQ(office.dialogs.last().icon, platform::vbCritical);
        EXPECT_EQ(office.dialogs.last().text,
                  notRun + QStringLiteral(": nessun dato e' stato modificato\r\rErrore 3021\r") +
                      gone + QStringLiteral(" non esiste piu' in archivio"));
    }

    void clickLine(QListWidget *list, int row) { txtest::clickLine(list, row); }

    void doubleClickLine(QListWidget *list, int row)
    {
        QListWidgetItem *item = list->item(row);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    static QStringList lines(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    // Opens the lines of the declaration (row 0) or of its agent (row 1).
    void choose(int row)
    {
        doubleClickLine(w().List1(), row);
        ASSERT_TRUE(w().List2()->isVisible());
    }

    // Types into a box as a user who clicks into it and clears it first (Backspace resets the
    // masked boxes).
    void type(int n, const QString &text)
    {
        EntryBox *box = w().Text1(n);
        ASSERT_TRUE(box->isVisible() && box->isEnabled()) << n;
        box->setFocus();
        QApplication::processEvents();
        if (n != 14) {
            box->end(false);
            const int length = int(box->text().size());
            for (int i = 0; i < std::max(length, 1); ++i)
                QTest::keyClick(box, Qt::Key_Backspace);
        }
        box->typeText(text);
    }

    void tick(int n)
    {
        CheckBox *c = w().Check1(n);
        c->setFocus();
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, 4));
    }

    bool marked(int n)
    {
        return w().Text1(n)->palette().color(QPalette::Base) == QColor(Qt::yellow);
    }

    txtest::TempArchive office;
    std::unique_ptr<QUADROST> window;
};

} // namespace sttest
