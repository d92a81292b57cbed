/*
 * Gives the sender tests one window on a temporary archive. A test normally calls seed, open and
 * openSender in that order, then type and click, and finally compares with stored. Seeding goes
 * through the global DATABASE and closes it again, while stored reads through a connection of its
 * own and so sees what was written, not what the window shows. The helpers find widgets by object
 * name, so renaming one in the window breaks them at run time, not when compiling.
 */
#pragma once

// A sender registry on a fresh year database, driven as a user would: double-clicks on the list,
// typing into the boxes, clicks on the buttons, answers to the boxes.

#include "common.h"
#include "registry_window.h"
#include "sender/anagforn.h"
#include "tests/support/list_driver.h"
#include "tests/support/temp_archive.h"
#include "ui/entry_box.h"

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace txtest {

inline const QString senderCaption = QStringLiteral(
    " Gestione Modello 770/2007 (Semplificato) - Anagrafica fornitore invio telematico "
    "(Intermediari)");

// One sender row as the tests seed it: FORN_1 and the fields named, every other field Null.
struct SenderRow
{
    QString code;
    // One more than the number of the radio button: type 2 is Option1_1.
    QString type;
    // The key n names both the column FORN_n and the box Text1_n, which lets a test type into box
    // 12 and look for the result in FORN_12.
    std::map<int, QString> fields;
};

// A natural person, a legal person and a CAF, complete and valid.
inline const SenderRow naturalPerson{QStringLiteral("001"),
                                     QStringLiteral("1"),
                                     {{2, QStringLiteral("ROSSI")},
                                      {3, QStringLiteral("MARIO")},
                                      {4, QStringLiteral("M")},
                                      {5, QStringLiteral("19700521")},
                                      {6, QStringLiteral("MILANO")},
                                      {7, QStringLiteral("MI")},
                                      {8, QStringLiteral("MILANO")},
                                      {9, QStringLiteral("MI")},
                                      {10, QStringLiteral("VIA VERDI 1")},
                                      {11, QStringLiteral("20100")},
                                      {25, QStringLiteral("RSSMRA70E21F205F")}}};
// The code passes the check digit of a partita IVA. In 0123456789 the odd places add up to 20, and
// the even ones, doubled and reduced by 9 when above 9, to 2+6+1+5+9 = 23; 43 needs a 7 to reach
// 50.
inline const SenderRow legalPerson{QStringLiteral("002"),
                                   QStringLiteral("2"),
                                   {{12, QStringLiteral("ALFA SRL")},
                                    {13, QStringLiteral("ROMA")},
                                    {14, QStringLiteral("RM")},
                                    {15, QStringLiteral("VIA APPIA 2")},
                                    {16, QStringLiteral("123")},
                                    {17, QStringLiteral("ROMA")},
                                    {18, QStringLiteral("RM")},
                                    {19, QStringLiteral("VIA APPIA 2")},
                                    {20, QStringLiteral("00184")},
                                    {25, QStringLiteral("01234567897")}}};
inline const SenderRow caf{QStringLiteral("003"),
                           QStringLiteral("3"),
                           {{21, QStringLiteral("TORINO")},
                            {22, QStringLiteral("TO")},
                            {23, QStringLiteral("CORSO FRANCIA 3")},
                            {24, QStringLiteral("10138")},
                            {25, QStringLiteral("12345678903")}}};

class SenderWindowTest : public ::testing::Test
{
protected:
    // The window goes before the archive whose database it works on.
    void TearDown() override
    {
        window.reset();
        office.reset();
    }

    // Must run before open so that the list finds the rows. Calling it twice on one archive would
    // insert the same codes again.
    void seed(const QList<SenderRow> &rows)
    {
        office->openYearDatabase();
        for (const SenderRow &row : rows) {
            QStringList columns{QStringLiteral("CODFORNITORE"), QStringLiteral("FORN_1")};
            QVariantList values{row.code, row.type};
            // Column and value are appended together, so they stay paired whatever fields a row
            // has. The CAF gives 2 + 5 = 7 columns, hence seven marks.
            for (const auto &[n, value] : row.fields) {
                columns << QStringLiteral("FORN_%1").arg(n);
                values << value;
            }
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            DATABASE.execute(QStringLiteral("INSERT INTO ANAFORNMAGNETICO (%1) VALUES (%2)")
                                 .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                             values);
        }
        CHIUDIDATABASE();
    }

    void open()
    {
        window = std::make_unique<registries::ANAGFORN>();
        window->load();
        QApplication::setActiveWindow(window.get());
        // Keyboard focus exists only in an active window, so the hasFocus checks depend on this
        // wait. The assertion ends open alone; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    template <class T = QWidget> T *find(const QString &name) const
    {
        T *w = window->findChild<T *>(name);
        // Not fatal, because an assertion that returns cannot be used in a function with a result.
        // The caller still gets the null pointer, with the missing name already reported.
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    EntryBox *box(int n) const { return find<EntryBox>(QStringLiteral("Text1_%1").arg(n)); }
    QListWidget *list() const { return find<QListWidget>(QStringLiteral("List1")); }
    void click(const QString &name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }

    QStringList lines() const { return txtest::listLines(list()); }

    // openSender adds a space to the code, so 001 cannot match a longer code that begins the same
    // way.
    int lineStarting(const QString &prefix) const { return txtest::lineStarting(list(), prefix); }

    void clickLine(int row) { txtest::clickLine(list(), row); }

    void doubleClickLine(int row)
    {
        clickLine(row);
        QListWidget *l = list();
        // Mouse events of a list go to its viewport, and visualItemRect is given in the same
        // coordinates.
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {},
                           l->visualItemRect(l->item(row)).center());
    }

    // Opens a sender from the list by its code.
    void openSender(const QString &code) { doubleClickLine(lineStarting(code + QLatin1Char(' '))); }

    // The insert frame for a new code, confirmed.
    void insertCode(const QString &code)
    {
        // Row 0 is the line for a new sender, which opens the insert frame.
        doubleClickLine(0);
        EntryBox *text = find<EntryBox>(QStringLiteral("TEXTFORN"));
        QTest::keyClicks(text, code);
        click(QStringLiteral("CmdInserimento_0"));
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
            // The date box is back at its empty date after one Backspace; the others get a second
            // round for whatever the first left.
            if (n != 5) {
                b->selectAll();
                QTest::keyClick(b, Qt::Key_Backspace);
            }
        }
        // With an empty text no key is sent, so type(n, QString()) just empties the box.
        QTest::keyClicks(b, text);
    }

    // The stored row of a code, Null fields as "<null>"; empty when the row is absent.
    std::map<QString, QString> stored(const QString &code) const
    {
        db::Database db = db::Database::open(office->yearDatabase());
        db::Recordset rs = db.openQuery(
            QStringLiteral("SELECT * FROM ANAFORNMAGNETICO WHERE CODFORNITORE = ?"), {code});
        std::map<QString, QString> row;
        if (rs.recordCount() == 0)
            return row;
        for (const QString &f : rs.fieldNames()) {
            const QVariant v = rs.value(f);
            // Names are put in upper case so that a lookup like FORN_12 works however the column
            // is spelled. The marker keeps Null apart from an empty text.
            row[f.toUpper()] = v.isNull() ? QStringLiteral("<null>") : v.toString();
        }
        rs.close();
        db.close();
        return row;
    }

    int storedCount() const
    {
        db::Database db = db::Database::open(office->yearDatabase());
        const int n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANAFORNMAGNETICO")).toInt();
        db.close();
        return n;
    }

    // Exists from construction on, so a test may call open without seeding and start from an empty
    // registry.
    std::unique_ptr<TempArchive> office = std::make_unique<TempArchive>();
    // Null until open is called.
    std::unique_ptr<registries::ANAGFORN> window;
};

} // namespace txtest
