/*
 * Holds the test data and the fixture shared by the fee payee tests. seed() writes rows through
 * the global DATABASE and closes it, and open() then builds the window on the same archive, so the
 * seeding comes first. The helpers find widgets by object name and send them mouse and key events.
 * What was stored is read back over a separate connection, so a check sees the database and not
 * what the window holds in memory. office and window are the state common to all of them, and
 * window must go before office.
 */
#pragma once

// The self-employed payee registry on a fresh year database, driven as a user would: clicks and
// double-clicks on the list, typing into the boxes, clicks on the buttons, answers to the boxes.

#include "checks.h"
#include "common.h"
#include "fees/anagparc.h"
#include "registry_window.h"
#include "tests/support/list_driver.h"
#include "tests/support/temp_archive.h"
#include "ui/check_box.h"
#include "ui/entry_box.h"
#include "vb.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace txtest {

// Compared whole with the window title, so the leading blank counts.
inline const QString feesCaption = QStringLiteral(
    " Gestione Modello 770/2007 (Semplificato) - Gestione percettori lavoro autonomo / "
    "Provvigioni / Redditi diversi");

// One payee as the tests seed it: the code (padded when written) and the fields named, every
// other field Null.
struct FeePayee
{
    // Written here without padding; padded() gives the form found in the CFP column, which is what
    // checks on stored codes must use.
    QString code;
    std::map<int, QString> fields;
};

// A self-employment certification of a payee in one declaration.
struct Certification
{
    // Written as given, while seed() pads the three codes below.
    QString codazi;
    QString cfd;
    QString cfs;
    QString cfp;
};

// Formally right codes (the tests check it before relying on it).
inline const QString rossiCode = QStringLiteral("RSSMRA70E21F205F");
inline const QString bianchiCode = QStringLiteral("BNCLCU80A01H501Q");
inline const QString alfaVat = QStringLiteral("01234567897");

// The date is stored as year, month, day: 19700521 shows as 21/05/1970. Field 15 feeds a check
// box, not a text box. Fields 11 to 13 are not named, so they stay Null.
inline const FeePayee rossi{rossiCode,
                            {{1, QStringLiteral("ROSSI")},
                             {2, QStringLiteral("MARIO")},
                             {3, QStringLiteral("M")},
                             {4, QStringLiteral("19700521")},
                             {5, QStringLiteral("MILANO")},
                             {6, QStringLiteral("MI")},
                             {7, QStringLiteral("MILANO")},
                             {8, QStringLiteral("MI")},
                             {9, QStringLiteral("09")},
                             {10, QStringLiteral("VIA VERDI 1")},
                             {14, QStringLiteral("000")},
                             {15, QStringLiteral("1")},
                             {16, QStringLiteral("3")}}};
// Two fields alone, so that opening this payee shows how Null dates, codes and check boxes look.
inline const FeePayee bianchi{bianchiCode,
                              {{1, QStringLiteral("BIANCHI")}, {2, QStringLiteral("LUCA")}}};
// An 11-digit code among 16-character ones: the one sample whose key shows the padding.
inline const FeePayee alfa{alfaVat, {{1, QStringLiteral("ALFA SRL")}}};

class FeesWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The window goes first, while the archive it was opened on still exists.
        window.reset();
        office.reset();
    }

    static QString padded(const QString &code) { return registries::fiscalKey(code); }

    // A codice fiscale made formally right (rightLetter) or wrong by its last letter.
    static QString codeWithCheck(const QString &first15, bool rightLetter)
    {
        // Tries the last letter from A to Z and returns the first code whose check agrees with
        // rightLetter. For RSSMRA70E21F205, true stops at F; false stops at the first letter that
        // fails.
        for (char c = 'A'; c <= 'Z'; ++c) {
            const QString code = first15 + QLatin1Char(c);
            if ((CONTROLLACODFISC(code) == 0) == rightLetter)
                return code;
        }
        // No letter gave the result asked for, as when the first 15 characters are themselves
        // malformed and a right code is wanted.
        return {};
    }

    void seed(const QList<FeePayee> &payees, const QList<Certification> &certifications = {})
    {
        office->openYearDatabase();
        for (const FeePayee &p : payees) {
            // Columns and values grow in step, since insert() pairs them by position. For bianchi
            // they are CFP, APARC_1, APARC_2 with three values; a column left out of the statement
            // is how a field stays Null.
            QStringList columns{QStringLiteral("CFP")};
            QVariantList values{padded(p.code)};
            for (const auto &[n, value] : p.fields) {
                columns << QStringLiteral("APARC_%1").arg(n);
                values << value;
            }
            insert(QStringLiteral("PERCPARCELLE"), columns, values);
        }
        // SEQ is not supplied here, though certifications() sorts on it and returns it.
        for (const Certification &c : certifications)
            insert(QStringLiteral("QUADROLAUT"),
                   {QStringLiteral("CODAZI"), QStringLiteral("CFD"), QStringLiteral("CFS"),
                    QStringLiteral("CFP"), QStringLiteral("LAUT_1")},
                   {c.codazi, padded(c.cfd), padded(c.cfs), padded(c.cfp), QStringLiteral("A")});
        // insert() works on the global DATABASE, so both loops have to run before this close.
        CHIUDIDATABASE();
    }

    static void insert(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        // One mark per column: three columns give VALUES (?,?,?). Values are bound, so quotes in
        // them do no harm, but table and column names go into the text as they are and must be
        // plain identifiers.
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        DATABASE.execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
    }

    // A statement run on the year database from outside the window (a fault put in its way).
    void onDatabase(const QString &sql)
    {
        // A connection of its own, closed before returning, so the window is not told of the
        // change and goes on showing what it had already read.
        db::Database db = db::Database::open(office->yearDatabase());
        db.execute(sql);
        db.close();
    }

    void open()
    {
        // The focus checks and the typed keys depend on the window being active, hence the wait
        // before a test goes on.
        window = std::make_unique<registries::ANAGPARC>();
        window->load();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    template <class T = QWidget> T *find(const QString &name) const
    {
        // Matches on type as well as name: a widget of another class under the same name counts as
        // missing, and the failure prints the name looked for.
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Box n shows field APARC_n, and box 0 the payee's code. Field 15 has no box here: it is the
    // check box Check1_15.
    EntryBox *box(int n) const { return find<EntryBox>(QStringLiteral("Text1_%1").arg(n)); }
    EntryBox *entry(const char *name) const { return find<EntryBox>(QString::fromLatin1(name)); }
    QListWidget *list() const { return find<QListWidget>(QStringLiteral("List1")); }
    QString label(const char *name) const
    {
        return find<QLabel>(QString::fromLatin1(name))->text();
    }
    void click(const QString &name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    void click(const char *name) { click(QString::fromLatin1(name)); }

    QStringList lines() const { return txtest::listLines(list()); }

    int lineStarting(const QString &prefix) const { return txtest::lineStarting(list(), prefix); }

    void clickLine(int row) { txtest::clickLine(list(), row); }

    void doubleClickLine(int row)
    {
        // The row's rectangle is taken after the single click, so the double click lands where the
        // row then stands.
        clickLine(row);
        QListWidget *l = list();
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {},
                           l->visualItemRect(l->item(row)).center());
    }

    // Looks the row up by its code, so it works in either list order.
    void openPayee(const QString &code) { doubleClickLine(lineStarting(code)); }

    // The insertion frame filled in and confirmed.
    void insertPayee(const QString &code, const QString &surname, const QString &name = {})
    {
        // Row 0 is the banner, and a double click on it opens the insertion frame.
        // CmdInserimento_0 confirms the frame; CmdInserimento_1 cancels it.
        doubleClickLine(0);
        QTest::keyClicks(entry("TEXTCF"), code);
        QTest::keyClicks(entry("TextCOGNO"), surname);
        QTest::keyClicks(entry("TextNOME"), name);
        click("CmdInserimento_0");
    }

    // Types into a box as a user does after giving it the focus; "clear" first empties it with
    // Backspace (a date box goes back to its empty date, a number box to zero).
    void type(int n, const QString &text, bool clear = true)
    {
        EntryBox *b = box(n);
        b->setFocus();
        if (clear) {
            b->selectAll();
            QTest::keyClick(b, Qt::Key_Backspace);
            // Box 4 is the date box and gets a single Backspace; the others are selected and
            // cleared a second time.
            if (n != 4) {
                b->selectAll();
                QTest::keyClick(b, Qt::Key_Backspace);
            }
        }
        QTest::keyClicks(b, text);
    }

    // The stored row of a code, Null fields as "<null>"; empty when the row is absent.
    std::map<QString, QString> stored(const QString &code) const
    {
        // Reads by the padded key, as the rows are written. Field names are put in upper case, so
        // a test can ask for APARC_10 however the table spells it, and Null stays distinct from an
        // empty string.
        db::Database db = db::Database::open(office->yearDatabase());
        db::Recordset rs = db.openQuery(QStringLiteral("SELECT * FROM PERCPARCELLE WHERE CFP = ?"),
                                        {padded(code)});
        std::map<QString, QString> row;
        if (rs.recordCount() > 0)
            for (const QString &f : rs.fieldNames()) {
                const QVariant v = rs.value(f);
                row[f.toUpper()] = v.isNull() ? QStringLiteral("<null>") : v.toString();
            }
        rs.close();
        db.close();
        return row;
    }

    // Codes come back padded and in code order, so expected values need padded() too.
    QStringList storedCodes() const { return column(QStringLiteral("PERCPARCELLE"), "CFP"); }

    // Every certification as "CODAZI|CFD|CFS|CFP|SEQ", in SEQ order.
    QStringList certifications() const
    {
        // The codes are joined as stored, padding included. The count is tested before
        // moveFirst(), so an empty table gives an empty list.
        db::Database db = db::Database::open(office->yearDatabase());
        db::Recordset rs = db.openQuery(QStringLiteral("SELECT * FROM QUADROLAUT ORDER BY SEQ"));
        QStringList rows;
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            while (!rs.eof()) {
                QStringList parts;
                for (const char *f : {"CODAZI", "CFD", "CFS", "CFP", "SEQ"})
                    parts << rs.value(QString::fromLatin1(f)).toString();
                rows << parts.join(QLatin1Char('|'));
                rs.moveNext();
            }
        }
        rs.close();
        db.close();
        return rows;
    }

    QStringList column(const QString &table, const char *field) const
    {
        // Sorted on the column itself and without DISTINCT, so duplicates show up as repeated
        // values.
        db::Database db = db::Database::open(office->yearDatabase());
        db::Recordset rs = db.openQuery(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(QString::fromLatin1(field), table));
        QStringList values;
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            while (!rs.eof()) {
                values << rs.text(QString::fromLatin1(field));
                rs.moveNext();
            }
        }
        rs.close();
        db.close();
        return values;
    }

    // Made with the fixture, so a test can seed at once; window stays null until open(). Being
    // declared first, office is also destroyed last.
    std::unique_ptr<TempArchive> office = std::make_unique<TempArchive>();
    std::unique_ptr<registries::ANAGPARC> window;
};

} // namespace txtest
