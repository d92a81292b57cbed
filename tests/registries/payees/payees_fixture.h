/*
 * Fills a temporary year database through the global DATABASE, runs the ANAGPERC window on it and
 * reads back what the window wrote. Seeding comes first, then open(), which closes DATABASE before
 * it builds the window; the helpers that find, click and type look inside that window and need it
 * to exist. The query helpers open the database file anew on each call instead of going through
 * DATABASE, so they report what has reached the file. The archive has to outlive the window, which
 * works on the database inside it.
 */
#pragma once

// The employee payee registry on a year database of two declarations, driven as a user would:
// double clicks on the lists, typing into the boxes, clicks on the buttons, answers to the boxes.
//
// Declaration 001 (a company) presents the agent 005; declaration 002 (a natural person) stands
// apart. Payees of 001: ROSSI (three certifications), the deceased VERDI LUIGI with two heirs
// (one certification each, and one of his own), NERI (no certification). The agent 005 has its own
// ROSSI, with the same fiscal code, and BIANCHI, one certification each; 002 has a ROSSI too.

#include "common.h"
#include "payees/anagperc.h"
#include "platform/dialogs.h"
#include "registry_window.h"
#include "tests/support/list_driver.h"
#include "tests/support/temp_archive.h"
#include "ui/entry_box.h"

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

// Fiscal keys are 16 characters wide: an 11-digit code is filled up with five blanks, a
// 16-character one needs none. Seeds and queries bind these same constants, so they agree on the
// blanks.
inline const QString CFD_001 = QStringLiteral("01234567897     ");
inline const QString CFD_002 = QStringLiteral("GLLFNC66E05A944E");
inline const QString CFS_005 = QStringLiteral("12345678903     ");
inline const QString ROSSI = QStringLiteral("RSSMRA70E21F205F");
inline const QString VERDI = QStringLiteral("VRDLGU50A01H501K");
inline const QString ANNA = QStringLiteral("VRDNNA80A41H501H");
inline const QString PAOLO = QStringLiteral("VRDPLA82B02H501V");
inline const QString BIANCHI = QStringLiteral("BNCGNN60C03F205D");
inline const QString NERI = QStringLiteral("NREGPP75D04L219Q");

// The leading blank is part of the title, and the two literals join into one string.
inline const QString payeeCaption = QStringLiteral(
    " Gestione Modello 770/2007 (Semplificato) - Gestione percettori Lavoro dipendente / "
    "Assimilati");

// One payee row: key, names, type, deceased and the other fields named.
struct PayeeRow
{
    // The code of a declaration ("001") or of an agent ("005"); together with cfp it picks out one
    // payee, since ROSSI occurs under three codes.
    QString codazi;
    QString cfp;
    QString surname;
    QString name;
    QVariant type;
    // For an heir, the fiscal code of the deceased payee, stored in PERC_13; QString() for the
    // others.
    QString deceased;
    // Further columns by number: key 3 becomes PERC_3. Keep 1, 2, 11 and 13 out of it, because
    // payee() already writes those and the INSERT would name a column twice.
    std::map<int, QString> fields;
};

class PayeeWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The window goes first, while the archive holding its database still exists.
        window.reset();
        office.reset();
    }

    // The office of the header comment.
    void seedOffice()
    {
        // The inserts below run on DATABASE, so it has to be opened before them.
        office->openYearDatabase();
        declaration(QStringLiteral("001"), CFD_001, QStringLiteral("ALFA SPA"), QString(),
                    QString(), QStringLiteral("00000009"));
        declaration(QStringLiteral("002"), CFD_002, QStringLiteral("GALLI"),
                    QStringLiteral("FRANCA"), QStringLiteral("F"), QStringLiteral("00000001"));
        // The last argument goes to ASOST_10 and ties agent 005 to declaration 001, which presents
        // it.
        agent(QStringLiteral("005"), CFS_005, QStringLiteral("BETA"), QStringLiteral("SRL"),
              QStringLiteral("001"));
        // All eight payees get these same values, whatever their own fiscal code says: ANNA too is
        // stored with "M" and "19700521". A test should not expect these columns to agree with the
        // code.
        const std::map<int, QString> complete = {
            {3, QStringLiteral("M")},      {4, QStringLiteral("19700521")},
            {5, QStringLiteral("MILANO")}, {6, QStringLiteral("MI")},
            {12, QStringLiteral("V0001")},
        };
        payee({QStringLiteral("001"), ROSSI, QStringLiteral("ROSSI"), QStringLiteral("MARIO"),
               QStringLiteral("D"), QString(), complete});
        // The deceased himself has type X and an empty PERC_13; the two heirs below have type E
        // and point back to him through theirs.
        payee({QStringLiteral("001"), VERDI, QStringLiteral("VERDI"), QStringLiteral("LUIGI"),
               QStringLiteral("X"), QString(), complete});
        payee({QStringLiteral("001"), ANNA, QStringLiteral("VERDI"), QStringLiteral("ANNA"),
               QStringLiteral("E"), VERDI, complete});
        payee({QStringLiteral("001"), PAOLO, QStringLiteral("VERDI"), QStringLiteral("PAOLO"),
               QStringLiteral("E"), VERDI, complete});
        payee({QStringLiteral("001"), NERI, QStringLiteral("NERI"), QStringLiteral("GIUSEPPE"),
               QStringLiteral("D"), QString(), complete});
        payee({QStringLiteral("005"), ROSSI, QStringLiteral("ROSSI"), QStringLiteral("MARIO"),
               QStringLiteral("D"), QString(), complete});
        payee({QStringLiteral("005"), BIANCHI, QStringLiteral("BIANCHI"), QStringLiteral("GIANNI"),
               QStringLiteral("D"), QString(), complete});
        payee({QStringLiteral("002"), ROSSI, QStringLiteral("ROSSI"), QStringLiteral("MARIO"),
               QStringLiteral("D"), QString(), complete});
        // Three certifications with identical keys, told apart only by the SEQ each one receives.
        for (int i = 0; i < 3; ++i)
            certification(QStringLiteral("001"), CFD_001, CFD_001, ROSSI);
        certification(QStringLiteral("001"), CFD_001, CFD_001, VERDI);
        // The fifth argument lands in LDIP1_37 and links the heir's certification to VERDI.
        certification(QStringLiteral("001"), CFD_001, CFD_001, ANNA, VERDI);
        certification(QStringLiteral("001"), CFD_001, CFD_001, PAOLO, VERDI);
        // An agent's certification carries the agent's own CODAZI and CFS but keeps the CFD of the
        // declaration that presents it.
        certification(QStringLiteral("005"), CFD_001, CFS_005, ROSSI);
        certification(QStringLiteral("005"), CFD_001, CFS_005, BIANCHI);
        certification(QStringLiteral("002"), CFD_002, CFD_002, ROSSI);
    }

    // A company puts its whole name in fr3 and leaves fr2 and fr14 empty; a natural person fills
    // all three. The one counter is written to FR_43, FR_64 and FR_71 alike, so the three start
    // equal.
    static void declaration(const QString &codazi, const QString &cfd, const QString &fr3,
                            const QString &fr2, const QString &fr14, const QString &counter)
    {
        DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_2, FR_14, "
                                        "FR_43, FR_64, FR_71) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {codazi, cfd, fr3, fr2, fr14, counter, counter, counter});
    }

    static void agent(const QString &codazi, const QString &cfs, const QString &name1,
                      const QString &name2, const QString &presentedBy)
    {
        DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_1, "
                                        "ASOST_2, ASOST_10) VALUES (?, ?, ?, ?, ?)"),
                         {codazi, cfs, name1, name2, presentedBy});
    }

    // Builds the INSERT from the row: six fixed columns, then one for each entry of fields.
    // Columns, values and marks must grow together, as each ? takes the value at its own position;
    // the five common fields of seedOffice() give eleven of each.
    static void payee(const PayeeRow &row)
    {
        QStringList columns{QStringLiteral("CODAZI"),  QStringLiteral("CFP"),
                            QStringLiteral("PERC_1"),  QStringLiteral("PERC_2"),
                            QStringLiteral("PERC_11"), QStringLiteral("PERC_13")};
        QVariantList values{row.codazi, row.cfp, row.surname, row.name, row.type, row.deceased};
        QStringList marks(6, QStringLiteral("?"));
        for (const auto &[n, value] : row.fields) {
            columns << QStringLiteral("PERC_%1").arg(n);
            values << value;
            marks << QStringLiteral("?");
        }
        // Only column names and question marks enter the SQL text; the values are bound.
        DATABASE.execute(QStringLiteral("INSERT INTO PERCETTORI (%1) VALUES (%2)")
                             .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                         values);
    }

    // One certification: a row in each of the four tables, the later ones with the first's SEQ.
    static void certification(const QString &codazi, const QString &cfd, const QString &cfs,
                              const QString &cfp, const QString &deceased = QString())
    {
        // SEQ is left out here, so the database assigns it.
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP, LDIP1_37) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {codazi, cfd, cfs, cfp, deceased});
        // The row just inserted has the highest SEQ, provided nothing else inserts between the two
        // statements. The other three tables repeat that number, which is what holds one
        // certification together.
        const QVariant seq = DATABASE.scalar(QStringLiteral("SELECT max(SEQ) FROM QUADROLDIP1"));
        for (int t = 2; t <= 4; ++t)
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, SEQ) "
                                            "VALUES (?, ?, ?, ?, ?)")
                                 .arg(t),
                             {codazi, cfd, cfs, cfp, seq});
    }

    void open()
    {
        // seedOffice() leaves DATABASE open, while the window is to start with it closed, as it
        // would in a fresh program.
        if (DATABASE.isOpen())
            CHIUDIDATABASE();
        window = std::make_unique<registries::ANAGPERC>();
        window->load();
        QApplication::setActiveWindow(window.get());
        // Focus and key presses need an active window. A failure here leaves open() alone, not the
        // test that called it, as is usual for a fatal assertion in a helper.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Looks a widget up by object name and type. A missing one is recorded as a failure and comes
    // back as null; a fatal assertion is not possible in a function that returns a value.
    template <class T = QWidget> T *find(const QString &name) const
    {
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // The boxes are named by number: box(4) is "Text1_4".
    EntryBox *box(int n) const { return find<EntryBox>(QStringLiteral("Text1_%1").arg(n)); }
    EntryBox *entry(const QString &name) const { return find<EntryBox>(name); }
    QListWidget *list(int n) const { return find<QListWidget>(QStringLiteral("List%1").arg(n)); }
    QGroupBox *frame(const QString &name) const { return find<QGroupBox>(name); }
    QString label(const QString &name) const { return find<QLabel>(name)->text(); }
    void click(const QString &name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    // A click on the round mark of an option.
    void choose(const QString &name)
    {
        QRadioButton *option = find<QRadioButton>(name);
        // A plain click would hit the middle of the widget, which in a wide option can lie beyond
        // its text, where the button does not react. Six pixels from the left edge at half height
        // falls on the mark.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }

    static QStringList lines(QListWidget *l)
    {
        QStringList result;
        for (int i = 0; i < l->count(); ++i)
            result << l->item(i)->text();
        return result;
    }

    // Returns the first row whose text begins with the prefix; with none it records a failure and
    // returns -1, which is no row of the list.
    int lineStarting(QListWidget *l, const QString &prefix) const
    {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().startsWith(prefix))
                return i;
        ADD_FAILURE() << "no line " << prefix.toStdString();
        return -1;
    }

    // The txtest:: is needed here and in the next helper: without it the name would find the
    // member itself, which would call itself without end.
    static void clickLine(QListWidget *l, int row) { txtest::clickLine(l, row); }
    static void doubleClickLine(QListWidget *l, int row) { txtest::doubleClickLine(l, row); }

    // Chooses a company on the declaration list by its code.
    void chooseCompany(const QString &codazi)
    {
        // The blank after the code makes the prefix match the whole code, not the start of a
        // longer one.
        doubleClickLine(list(1), lineStarting(list(1), codazi + QLatin1Char(' ')));
    }

    // The payee line of a fiscal code in the payee list.
    int payeeLine(const QString &codazi, const QString &cfp) const
    {
        // The company code is part of the prefix because the same fiscal code can stand under
        // several: "001 RSSMRA70E21F205F" and "005 RSSMRA70E21F205F" are different payees.
        return lineStarting(list(2), codazi + QLatin1Char(' ') + cfp);
    }

    // The payee list must already be filled, so chooseCompany() comes before this.
    void openPayee(const QString &codazi, const QString &cfp)
    {
        doubleClickLine(list(2), payeeLine(codazi, cfp));
    }

    // Types into a box after giving it the focus; "clear" first empties it with Backspace.
    void type(EntryBox *b, const QString &text, bool clear = true)
    {
        // Real key events are sent, so the box's own key handling runs, which setText() would
        // bypass. With clear false the text goes in at the cursor, or over whatever is selected.
        b->setFocus();
        if (clear) {
            b->selectAll();
            QTest::keyClick(b, Qt::Key_Backspace);
            b->selectAll();
            QTest::keyClick(b, Qt::Key_Backspace);
        }
        QTest::keyClicks(b, text);
    }
    void type(int n, const QString &text, bool clear = true) { type(box(n), text, clear); }

    // A query on the year database through a connection of the test's own.
    QVariant scalar(const QString &sql, const QVariantList &params = {}) const
    {
        // Opened and closed within the call, so no connection of the test lingers while the window
        // works on the same file.
        db::Database db = db::Database::open(office->yearDatabase());
        const QVariant v = db.scalar(sql, params);
        db.close();
        return v;
    }
    int count(const QString &table, const QString &where, const QVariantList &params) const
    {
        // Table and condition are pasted into the SQL text; params fill the question marks of the
        // condition in order.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), params)
            .toInt();
    }
    int payees(const QString &codazi, const QString &cfp) const
    {
        return count(QStringLiteral("PERCETTORI"), QStringLiteral("CODAZI = ? AND CFP = ?"),
                     {codazi, cfp});
    }
    // Certifications of a payee under a company, counted in each of the four tables.
    QList<int> certifications(const QString &codazi, const QString &cfs, const QString &cfp) const
    {
        // Under a sound cascade the four numbers agree: ROSSI of 001 starts at 3, 3, 3, 3 and
        // ROSSI of 005 at 1, 1, 1, 1. A number that differs points to the table left behind.
        QList<int> n;
        for (int t = 1; t <= 4; ++t)
            n << count(QStringLiteral("QUADROLDIP%1").arg(t),
                       QStringLiteral("CODAZI = ? AND CFS = ? AND CFP = ?"), {codazi, cfs, cfp});
        return n;
    }
    QString field(const QString &codazi, const QString &cfp, const QString &name) const
    {
        const QVariant v = scalar(
            QStringLiteral("SELECT %1 FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?").arg(name),
            {codazi, cfp});
        // Keeps a NULL column apart from one holding an empty string, which toString() alone would
        // merge.
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    QString counter(const QString &codazi, const QString &cfd, const QString &name) const
    {
        return scalar(QStringLiteral("SELECT %1 FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = ?")
                          .arg(name),
                      {codazi, cfd})
            .toString();
    }
    // Every row of the tables a cascade touches, for before-and-after comparisons.
    QStringList snapshot() const
    {
        db::Database db = db::Database::open(office->yearDatabase());
        QStringList rows;
        // Each query has a fixed order, so two snapshots differ only when the data does, not
        // because rows came back in another sequence. The lines do not name their table; they
        // follow one another in the order of these queries.
        for (const char *sql :
             {"SELECT CODAZI, CFP, PERC_11, PERC_13, PERC_1 FROM PERCETTORI ORDER BY 1, 2",
              "SELECT CODAZI, CFD, CFS, CFP, SEQ, LDIP1_37 FROM QUADROLDIP1 ORDER BY SEQ",
              "SELECT CODAZI, CFD, CFS, CFP, SEQ FROM QUADROLDIP2 ORDER BY SEQ",
              "SELECT CODAZI, CFD, CFS, CFP, SEQ FROM QUADROLDIP3 ORDER BY SEQ",
              "SELECT CODAZI, CFD, CFS, CFP, SEQ FROM QUADROLDIP4 ORDER BY SEQ",
              "SELECT CODAZI, CFD, FR_43, FR_64, FR_71 FROM FRONTESPIZIO ORDER BY 1"}) {
            db::Recordset rs = db.openQuery(QString::fromLatin1(sql));
            while (!rs.eof()) {
                QStringList values;
                for (const QString &f : rs.fieldNames())
                    values << rs.text(f);
                rows << values.join(QLatin1Char('|'));
                rs.moveNext();
            }
            rs.close();
        }
        db.close();
        return rows;
    }

    // Created with the fixture, so the archive is there before the test body runs, and declared
    // before the window, so it is destroyed after it.
    std::unique_ptr<TempArchive> office = std::make_unique<TempArchive>();
    std::unique_ptr<registries::ANAGPERC> window;
};

} // namespace txtest
