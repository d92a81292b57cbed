/*
 * Gives each test a temporary archive, fills it with SQL through DATABASE and then drives the real
 * window with mouse events, reading the results back from its widgets or from the tables. The
 * order matters: seed first, then call open(), which closes the database and loads the window, and
 * only then use the helpers that look up widgets, because they go through `window`, which is null
 * until then. The static helpers write to whichever database is open.
 */
#pragma once

// The employee-income certification window on a small office, driven as a user would.
//
// Declaration 001 (ALFA SPA, a company) presents the agent 005 (BETA SRL) and the agent 006,
// whose name was never filled in. Declaration 002 (VERDI LUIGI, a person) has no payees.
// Payees of 001: ROSSI, deceased, with the heirs ROSSA and ROSSO; NERI, whose payee type was
// never set. Payee of 005: BIANCHI.

#include "common.h"
#include "db/recordset.h"
#include "empl/qualadip.h"
#include "platform/dialogs.h"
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

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stand in the namespace of
// QString; the macros open that namespace where Qt was built inside one. With it a failed
// comparison shows the text in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace empltest {

using namespace txtest;

// Fiscal codes are held in 16 columns: the 11 digits of a company are followed by 5 blanks, while
// a person's code fills the field. A comparison with a stored code needs the blanks too.
inline const QString CFD_001 = QStringLiteral("01234567897     ");
inline const QString CFD_002 = QStringLiteral("VRDLGU50A01H501X");
inline const QString CFS_005 = QStringLiteral("12345678903     ");
inline const QString CFS_006 = QStringLiteral("98765432109     ");
inline const QString ROSSI = QStringLiteral("RSSMRA40A01F205X");
inline const QString ROSSA = QStringLiteral("RSSNNA70A41F205Y");
inline const QString ROSSO = QStringLiteral("RSSBRN72A01F205Z");
inline const QString NERI = QStringLiteral("NREGPP75D04L219Q");
inline const QString BIANCHI = QStringLiteral("BNCGNN60C03F205D");

using Values = QList<std::pair<QString, QVariant>>;

class EmplTest : public ::testing::Test
{
protected:
    void SetUp() override { office = std::make_unique<TempArchive>(); }
    void TearDown() override
    {
        // The window goes first, while the archive it works on still exists.
        window.reset();
        office.reset();
    }

    void seedOffice()
    {
        // The inserts below need the database open, and it is left open afterwards so that a test
        // can add certifications before open() closes it.
        office->openYearDatabase();
        cover(QStringLiteral("001"), CFD_001, QStringLiteral("ALFA SPA"), QStringLiteral("X"),
              QString());
        cover(QStringLiteral("002"), CFD_002, QStringLiteral("VERDI"), QStringLiteral("LUIGI"),
              QStringLiteral("M"));
        agent(QStringLiteral("005"), CFS_005, QStringLiteral("BETA"), QStringLiteral("SRL"));
        agent(QStringLiteral("006"), CFS_006, QString(), QString());
        payee(QStringLiteral("001"), ROSSI, QStringLiteral("ROSSI"), QStringLiteral("MARIO"),
              QStringLiteral("D"));
        payee(QStringLiteral("001"), ROSSA, QStringLiteral("ROSSA"), QStringLiteral("ANNA"),
              QStringLiteral("E"), ROSSI);
        payee(QStringLiteral("001"), ROSSO, QStringLiteral("ROSSO"), QStringLiteral("BRUNO"),
              QStringLiteral("E"), ROSSI);
        payee(QStringLiteral("001"), NERI, QStringLiteral("NERI"), QStringLiteral("GIUSEPPE"),
              QVariant());
        payee(QStringLiteral("005"), BIANCHI, QStringLiteral("BIANCHI"), QStringLiteral("GIANNI"),
              QStringLiteral("D"));
    }

    // Adds a declaration. The three eight-digit fields start at zero, so a test can read FR_43
    // back and see that an operation did not move the counter.
    static void cover(const QString &codazi, const QString &cfd, const QString &fr3,
                      const QString &fr2, const QString &fr14)
    {
        DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_2, "
                                        "FR_14, FR_43, FR_64, FR_71) VALUES (?, ?, ?, ?, ?, "
                                        "'00000000', '00000000', '00000000')"),
                         {codazi, cfd, fr3, fr2, fr14});
    }

    // Adds an agent. ASOST_10 is fixed at '001', so an agent made here is presented by declaration
    // 001.
    static void agent(const QString &codazi, const QString &cfs, const QString &a1,
                      const QString &a2)
    {
        DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_1, ASOST_2, "
                                        "ASOST_10) VALUES (?, ?, ?, ?, '001')"),
                         {codazi, cfs, a1, a2});
    }

    // Adds a payee under a declarant or an agent. An heir has type "E" and the fiscal code of the
    // deceased in PERC_13; for other payees the empty default is stored as NULL, not as an empty
    // text. A null `type` stands for one that was never set.
    static void payee(const QString &codazi, const QString &cfp, const QString &surname,
                      const QString &name, const QVariant &type, const QString &deceased = {})
    {
        DATABASE.execute(QStringLiteral("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_1, PERC_2, "
                                        "PERC_11, PERC_13) VALUES (?, ?, ?, ?, ?, ?)"),
                         {codazi, cfp, surname, name, type,
                          deceased.isEmpty() ? QVariant() : QVariant(deceased)});
    }

    // A stored certification: the four rows, with the given fields set; returns its SEQ.
    static qlonglong certification(const QString &codazi, const QString &cfs, const QString &cfp,
                                   const Values &values = {}, bool allFour = true)
    {
        // SEQ is left out, so the database assigns it. CFD is that of declaration 001 even for an
        // agent's certification; `codazi` and `cfs` tell whose it is.
        DATABASE.execute(
            QStringLiteral("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP) VALUES (?, ?, ?, ?)"),
            {codazi, CFD_001, cfs, cfp});
        // The highest SEQ is that of the row just inserted, as long as the numbers grow and
        // nothing else writes in between. It ties the rows of the other three tables to this one.
        const qlonglong seq =
            DATABASE.scalar(QStringLiteral("SELECT max(SEQ) FROM QUADROLDIP1")).toLongLong();
        // With `allFour` false only the row in QUADROLDIP1 exists, and a value given for a field
        // of another table then updates nothing, without an error.
        for (int t = 2; t <= 4 && allFour; ++t)
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, SEQ) "
                                            "VALUES (?, ?, ?, ?, ?)")
                                 .arg(t),
                             {codazi, CFD_001, cfs, cfp, seq});
        for (const auto &[name, value] : values) {
            // The fifth character of a field's name is the number of its table: a name with 3 in
            // that place is written to QUADROLDIP3.
            const QString table = QStringLiteral("QUADROLDIP") + name.mid(4, 1);
            // The field name comes from the test's own table of cases, never from input.
            DATABASE.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + name +
                                 QStringLiteral(" = ? WHERE SEQ = ?"),
                             {value, seq});
        }
        return seq;
    }

    // Every field of the four tables, certification by certification.
    static QStringList dump()
    {
        QStringList all;
        for (const char *t : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"}) {
            db::Recordset rs = DATABASE.openQuery(QString("SELECT * FROM %1 ORDER BY SEQ").arg(t));
            // Each field becomes "name=value", so two dumps compare as plain lists. A NULL and an
            // empty text both come out as nothing after the sign and cannot be told apart.
            for (; !rs.eof(); rs.moveNext())
                for (const QString &f : rs.fieldNames())
                    all << f + "=" + rs.value(f).toString();
            rs.close();
        }
        return all;
    }

    // A new, empty office in place of the test's own.
    void newOffice()
    {
        window.reset();
        // Without this reset the assignment below would build the new archive while the old one
        // still stood.
        office.reset();
        office = std::make_unique<TempArchive>();
    }

    void open()
    {
        // Seeding leaves the database open, and the window is loaded on a closed one.
        if (DATABASE.isOpen())
            CHIUDIDATABASE();
        window = std::make_unique<empl::QUALADIP>();
        window->load();
        QApplication::setActiveWindow(window.get());
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Looks a widget up by its object name. A missing one is reported with that name, which a null
    // pointer alone would not tell.
    template <class T = QWidget> T *find(const QString &name) const
    {
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    EntryBox *box(int table, int n) const { return window->text(table, n); }
    CheckBox *tick(int table, int n) const { return window->check(table, n); }
    QListWidget *list(const QString &name) const { return find<QListWidget>(name); }
    QString label(const QString &name) const { return find<QLabel>(name)->text(); }
    // True only if the widget's parents are visible too, so a control on a hidden frame counts as
    // not shown.
    bool shown(const QString &name) const { return find<QWidget>(name)->isVisible(); }
    void click(const QString &name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    void choose(const QString &name)
    {
        QRadioButton *option = find<QRadioButton>(name);
        // A radio button answers only to clicks on its mark and text, and the middle of a wide one
        // may lie beyond both. The click therefore goes 6 pixels from the left edge, at half
        // height.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }

    // Finds the company by the start of its line, so tests do not depend on its row. They pass the
    // code with the blank that follows it, as in "001 ".
    void chooseCompany(const QString &start)
    {
        doubleClickLine(list(QStringLiteral("List1")),
                        lineStarting(list(QStringLiteral("List1")), start));
    }
    void choosePayee(const QString &start)
    {
        clickLine(list(QStringLiteral("List2")),
                  lineStarting(list(QStringLiteral("List2")), start));
    }
    // Opens the certification of a line of the certification list (0: a new one).
    void openCertification(int row) { doubleClickLine(list(QStringLiteral("List3")), row); }

    std::unique_ptr<txtest::TempArchive> office;
    std::unique_ptr<empl::QUALADIP> window;
};

} // namespace empltest
