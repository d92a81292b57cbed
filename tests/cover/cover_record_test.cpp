// The cover-page record: what the user types on the four pages reaches the table in its stored
// form, and comes back into the boxes when the declaration is opened again.

#include "cascades.h"
#include "cover_fields.h"
#include "cover_window_fixture.h"
#include "tests/support/other_write_in_progress.h"
#include "tests/support/registry_row_meanwhile.h"

#include <sqlite3.h>

namespace covertest {
namespace {

using CoverRecordTest = CoverWindowTest;

// Eleven digits. The table keeps the code filled with five blanks to sixteen characters, so a
// lookup by key has to add them.
const QString COMPANY_CF = QStringLiteral("01234567897");
// Sixteen characters already, so it is used as a key without blanks.
const QString PERSON_CF = QStringLiteral("RSSMRA70A01H501S");

// One box followed through its three forms. In box 20, 032006 is typed, 200603 is stored and
// 03/2006 is shown; in box 56, 7 becomes 000007 both in the table and on screen.
struct Typed
{
    // Also the number of the field, so box 20 is stored in FR_20.
    int box;
    // An empty string means that the box is left as the new page gave it, and its stored form is
    // still checked.
    const char *typed; // nullptr: a check box to tick
    const char *stored;
    const char *shown; // what the box shows when the declaration is opened again
};

// A company's cover page, every page, and the stored form of every box typed or left alone.
const Typed companyPage[] = {
    // page 1
    {4, nullptr, "1", "1"},
    {54, nullptr, "1", "1"},
    {6, "3", "3", "3"},
    {55, "12345", "00000000000012345", "00000000000012345"},
    {56, "7", "000007", "000007"},
    {7, "ab12c", "AB12C", "AB12C"},
    {8, "0212345678", "000212345678", "000212345678"},
    {9, "", "000000000000", "000000000000"},
    {10, "info@acme.it", "INFO@ACME.IT", "INFO@ACME.IT"},
    {20, "032006", "200603", "03/2006"},
    {21, "milano", "MILANO", "MILANO"},
    {22, "mi", "MI", "MI"},
    {85, "f205", "F205", "F205"},
    {23, "via roma 1", "VIA ROMA 1", "VIA ROMA 1"},
    {24, "20100", "20100", "20100"},
    {25, "", "000000", "00/0000"},
    {15, "torino", "TORINO", "TORINO"},
    {16, "to", "TO", "TO"},
    {84, "l219", "L219", "L219"},
    {17, "corso italia 3", "CORSO ITALIA 3", "CORSO ITALIA 3"},
    {18, "10100", "10100", "10100"},
    {26, "1", "1", "1"},
    {27, "12", "12", "12"},
    {28, "", "0", "0"},
    {29, "", "", ""},
    {5, "", "0", "0"},
    // page 2
    {86, "rssmra70a01h501s", "RSSMRA70A01H501S", "RSSMRA70A01H501S"},
    {87, "bianchi", "BIANCHI", "BIANCHI"},
    {90, "rm", "RM", "RM"},
    {91, "h501", "H501", "H501"},
    {92, "123", "00123", "00123"},
    {95, "12b", "12B", "12B"},
    {98, "008", "008", "008"},
    {101, "", "", ""},
    {30, "RSSMRA70A01H501S", "RSSMRA70A01H501S", "RSSMRA70A01H501S"},
    {31, "5", "05", "05"},
    {102, "15032006", "20060315", "15/03/2006"},
    {103, "", "00000000", "00/00/0000"},
    {34, "f", "F", "F"},
    {35, "01021960", "19600201", "01/02/1960"},
    {37, "rm", "RM", "RM"},
    {39, "mi", "MI", "MI"},
    {40, "20100", "20100", "20100"},
    {42, "06123", "000000006123", "000000006123"},
    // page 3
    {43, "5", "00000005", "00000005"},
    {44, "", "00000000", "00000000"},
    {45, nullptr, "1", "1"},
    {46, "", "0", "0"},
    {57, "mario rossi", "MARIO ROSSI", "MARIO ROSSI"},
    {82, "2", "2", "2"},
    {83, nullptr, "1", "1"},
    // page 4
    {47, "01234567897", "01234567897", "01234567897"},
    {48, "12", "00012", "00012"},
    {49, "2", "2", "2"},
    {50, nullptr, "1", "1"},
    {51, "01062007", "20070601", "01/06/2007"},
    {53, nullptr, "1", "1"},
    // a company's natural-person boxes are emptied
    {2, "", "", ""},
    {13, "", "00000000", "00/00/0000"},
    {14, "", "", ""},
};

// The table is used twice, first to type and compare the stored fields, then to compare the boxes
// after the declaration is opened again. A value lost on the way in is thus told apart from one
// lost on the way out.
TEST_F(CoverRecordTest, EveryFieldIsStoredInItsFormAndShownAgain)
{
    newDeclaration(QStringLiteral("7"), COMPANY_CF, QStringLiteral("acme spa"));
    ASSERT_EQ(w().currentPage(), 1);
    for (const Typed &t : companyPage) {
        const cover::FieldDef *f = cover::coverField(t.box);
        // The forward button wraps from page 4 to page 1, so a box on an earlier page than the
        // previous one is reached too.
        while (w().currentPage() != f->page)
            click(QStringLiteral("cmdavanti"));
        // The null pointer is tested before the text is looked at, as the next branch reads its
        // first character.
        if (!t.typed)
            QTest::mouseClick(w().Check1(t.box), Qt::LeftButton, {}, QPoint(6, 6));
        else if (*t.typed)
            typeField(t.box, QString::fromLatin1(t.typed));
    }
    click(QStringLiteral("cmdmemorizza"));
    // A failed check would raise a box, and its text is printed as the reason.
    ASSERT_TRUE(office.dialogs.shown().isEmpty()) << office.dialogs.last().text.toStdString();
    EXPECT_EQ(SWVARIAZ, 0);
    EXPECT_EQ(SWNUOVO, 0);
    EXPECT_TRUE(control<QPushButton>(QStringLiteral("cmdfronsuc"))->isEnabled());

    const QString codazi = QStringLiteral("007");
    // The company's key as the table holds it, five blanks included.
    const QString cfd = COMPANY_CF + QStringLiteral("     ");
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(stored(codazi, cfd, QStringLiteral("FR_3")).toString(), QStringLiteral("ACME SPA"));
    for (const Typed &t : companyPage) {
        // A Null field and an empty one both compare equal to an empty text here, so this does not
        // tell them apart.
        EXPECT_EQ(stored(codazi, cfd, cover::fieldName(t.box)).toString(),
                  QString::fromLatin1(t.stored))
            << "FR_" << t.box;
    }

    click(QStringLiteral("cmdselprec"));
    EXPECT_EQ(lines(w().List1()).value(1),
              QStringLiteral("007 ") + cfd + QStringLiteral(" ACME SPA"));
    // Opened again from the list, so the boxes are filled from the table and not from what was
    // typed.
    openDeclaration(codazi);
    for (const Typed &t : companyPage) {
        // Kind F marks the check boxes, which live in Check1 and show 0 or 1; the other kinds are
        // text boxes.
        if (cover::coverField(t.box)->kind == cover::Kind::F)
            EXPECT_EQ(QString::number(w().Check1(t.box)->value()), QString::fromLatin1(t.shown))
                << "Check1(" << t.box << ")";
        else
            EXPECT_EQ(w().Text1(t.box)->text(), QString::fromLatin1(t.shown))
                << "Text1(" << t.box << ")";
    }
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabAZI"))->text(), QStringLiteral(" 007"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabCOGNODEN"))->text(), QStringLiteral(" ACME SPA"));
    EXPECT_EQ(w().SWPERSFISICA, 0);
}

// The row starts with a company's fields, a town in FR_21 among them, and without FR_2 and FR_14,
// so it opens as a company although the code is a person's.
TEST_F(CoverRecordTest, NaturalPersonStoreEmptiesTheOtherSubjectsBoxes)
{
    insertRow(QStringLiteral("003"), PERSON_CF,
              {{QStringLiteral("FR_3"), QStringLiteral("ROSSI")},
               {QStringLiteral("FR_21"), QStringLiteral("MILANO")},
               {QStringLiteral("FR_20"), QStringLiteral("200601")},
               {QStringLiteral("FR_29"), QStringLiteral("01234567897")},
               {QStringLiteral("FR_85"), QStringLiteral("F205")}});
    refreshList();
    openDeclaration(QStringLiteral("003"));
    EXPECT_EQ(w().SWPERSFISICA, 0);
    QTest::mouseClick(control<CheckBox>(QStringLiteral("Check_PF")), Qt::LeftButton, {},
                      QPoint(6, 6));
    EXPECT_EQ(w().SWPERSFISICA, 1);
    // Ticking the person box changes which boxes are enabled, but by itself it must not bring up
    // the save prompt.
    EXPECT_EQ(SWVARIAZ, 0) << "the switch alone is no change";
    EXPECT_FALSE(w().Text1(21)->isEnabled());
    EXPECT_TRUE(w().Text1(2)->isEnabled());
    // The surname is already in box 3 from FR_3, so the first name is typed here before the rest
    // of the minimum.
    typeField(2, QStringLiteral("mario"));
    fillPersonMinimum();
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_TRUE(office.dialogs.shown().isEmpty()) << office.dialogs.last().text.toStdString();

    // Emptying follows the kind of field: text becomes empty, the month in FR_20 becomes 000000
    // and the number in FR_26 becomes 0. FR_85 is not among those emptied and keeps F205.
    const struct
    {
        const char *field, *value;
    } expected[] = {
        {"FR_2", "MARIO"},   {"FR_14", "M"},     {"FR_13", "19700201"}, {"FR_21", ""},
        {"FR_20", "000000"}, {"FR_29", ""},      {"FR_26", "0"},        {"FR_85", "F205"},
        {"FR_84", "H501"},   {"FR_18", "00100"}, {"FR_19", "00000000"},
    };
    for (const auto &e : expected) {
        EXPECT_EQ(stored(QStringLiteral("003"), PERSON_CF, QString::fromLatin1(e.field)).toString(),
                  QString::fromLatin1(e.value))
            << e.field;
    }
    // The heading is built again by the store and now has both surname and first name.
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabCOGNODEN"))->text(),
              QStringLiteral(" ROSSI MARIO"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("testate3_25"))->text(),
              QStringLiteral("Resid.anagrafica o Domicilio fiscale"));
}

// Rows other programs wrote, with values the entry masks never give.
TEST_F(CoverRecordTest, ForeignValuesAreShownAndStoredBackInTheWindowsForm)
{
    // FR_43 is a number without zeros, FR_4 and FR_45 hold something other than a plain 1, FR_49
    // holds a zero, and FR_19 is Null.
    insertRow(QStringLiteral("004"), COMPANY_CF + QStringLiteral("     "),
              {{QStringLiteral("FR_3"), QStringLiteral("BETA SRL")},
               {QStringLiteral("FR_21"), QStringLiteral("MILANO")},
               {QStringLiteral("FR_22"), QStringLiteral("MI")},
               {QStringLiteral("FR_85"), QStringLiteral("F205")},
               {QStringLiteral("FR_23"), QStringLiteral("VIA X")},
               {QStringLiteral("FR_24"), QStringLiteral("20100")},
               {QStringLiteral("FR_43"), 5},
               {QStringLiteral("FR_4"), QStringLiteral("S")},
               {QStringLiteral("FR_45"), QStringLiteral(" 1")},
               {QStringLiteral("FR_49"), QStringLiteral("0")},
               {QStringLiteral("FR_19"), QVariant()},
               {QStringLiteral("FR_20"), QStringLiteral("000000")},
               {QStringLiteral("FR_25"), QStringLiteral("000000")}});
    refreshList();
    openDeclaration(QStringLiteral("004"));
    // Shown as the table has it; the zeros are added by the store, not by the display.
    EXPECT_EQ(w().Text1(43)->text(), QStringLiteral("5"));
    // Neither S nor a 1 with a blank before it counts as a tick.
    EXPECT_EQ(w().Check1(4)->value(), 0);
    EXPECT_EQ(w().Check1(45)->value(), 0);
    // A zero in this field is shown as an empty box, and the store below writes it back as empty
    // text.
    EXPECT_EQ(w().Text1(49)->text(), QString());
    EXPECT_EQ(w().Text1(13)->text(), QStringLiteral("00/00/0000"));
    EXPECT_EQ(w().Text1(19)->text(), QStringLiteral("//")) << "a Null date";
    // What the boxes show differs from the stored values, yet opening the row must not count as an
    // edit.
    EXPECT_EQ(SWVARIAZ, 0);

    // Nothing was typed, but the store still runs and rewrites the fields in their usual form: 5
    // becomes 00000005 and S becomes 0.
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_TRUE(office.dialogs.shown().isEmpty()) << office.dialogs.last().text.toStdString();
    const QString cfd = COMPANY_CF + QStringLiteral("     ");
    EXPECT_EQ(stored(QStringLiteral("004"), cfd, QStringLiteral("FR_43")).toString(),
              QStringLiteral("00000005"));
    EXPECT_EQ(stored(QStringLiteral("004"), cfd, QStringLiteral("FR_4")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("004"), cfd, QStringLiteral("FR_45")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("004"), cfd, QStringLiteral("FR_49")).toString(), QString());
    EXPECT_TRUE(stored(QStringLiteral("004"), cfd, QStringLiteral("FR_1")).isNull())
        << "FR_1 is never written";

    // A second store without typing writes the same again.
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(SWVARIAZ, 0);
    EXPECT_EQ(rows(), 1);
}

// Another workstation holding the database: the store is reported as failed and the page keeps
// what was typed, to be stored once the database is free.
TEST_F(CoverRecordTest, StoreOnALockedDatabaseKeepsThePage)
{
    insertRow(QStringLiteral("004"), COMPANY_CF + QStringLiteral("     "),
              {{QStringLiteral("FR_3"), QStringLiteral("BETA SRL")},
               {QStringLiteral("FR_21"), QStringLiteral("MILANO")},
               {QStringLiteral("FR_22"), QStringLiteral("MI")},
               {QStringLiteral("FR_85"), QStringLiteral("F205")},
               {QStringLiteral("FR_23"), QStringLiteral("VIA X")},
               {QStringLiteral("FR_24"), QStringLiteral("20100")}});
    refreshList();
    openDeclaration(QStringLiteral("004"));
    typeField(7, QStringLiteral("abc"));

    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(office.yearDatabase().toUtf8().constData(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection keeps the window's store from writing for as
    // long as it is open.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdmemorizza"));
    // The lock is released before the checks below, which read the same database.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().icon, platform::vbCritical);
    EXPECT_FALSE(office.dialogs.last().text.isEmpty());
    EXPECT_EQ(w().Text1(7)->text(), QStringLiteral("ABC"));
    // The flag stays set, so the page still counts as unsaved and leaving it would ask.
    EXPECT_EQ(SWVARIAZ, 1);
    // Nothing of the failed store may have reached the row.
    EXPECT_TRUE(
        stored(QStringLiteral("004"), COMPANY_CF + QStringLiteral("     "), QStringLiteral("FR_7"))
            .isNull());

    // The same click, with nothing typed again, now stores the kept text. The count of boxes stays
    // at one because this store raises none.
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(
        stored(QStringLiteral("004"), COMPANY_CF + QStringLiteral("     "), QStringLiteral("FR_7"))
            .toString(),
        QStringLiteral("ABC"));
}

// A company's cover page as an import leaves it, enough to pass the checks.
const std::map<QString, QVariant> BETA_PAGE{{QStringLiteral("FR_3"), QStringLiteral("BETA SRL")},
                                           {QStringLiteral("FR_21"), QStringLiteral("MILANO")},
                                           {QStringLiteral("FR_22"), QStringLiteral("MI")},
                                           {QStringLiteral("FR_85"), QStringLiteral("F205")},
                                           {QStringLiteral("FR_23"), QStringLiteral("VIA X")},
                                           {QStringLiteral("FR_24"), QStringLiteral("20100")}};

// An import (another program) rewrites the declaration on screen: the store refuses to put the old
// name back, keeps what was typed, and loads the stored row only when asked.
TEST_F(CoverRecordTest, StoreOverAnotherProgramsChangeIsRefused)
{
    const QString cfd = COMPANY_CF + QStringLiteral("     ");
    insertRow(QStringLiteral("004"), cfd, BETA_PAGE);
    refreshList();
    openDeclaration(QStringLiteral("004"));
    typeField(7, QStringLiteral("abc"));

    // A connection of its own stands in for the other program. It is opened after the page was
    // loaded, so the page still has the old name.
    db::Database import = db::Database::open(office.yearDatabase());
    import.execute(QStringLiteral("UPDATE FRONTESPIZIO SET FR_3 = ? WHERE CODAZI = ?"),
                   {QStringLiteral("BETA IMPORTATA"), QStringLiteral("004")});
    import.close();

    // No declines to load the stored row, so the page, the typed text and the flag must all stay
    // as they were.
    office.dialogs.answer(vbNo);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().icon, platform::vbExclamation);
    EXPECT_EQ(office.dialogs.last().buttons, platform::vbYesNo);
    EXPECT_TRUE(office.dialogs.last().text.startsWith(
        QStringLiteral("Attenzione !!!!\rI dati sono stati modificati")));
    EXPECT_EQ(w().Text1(7)->text(), QStringLiteral("ABC"));
    EXPECT_EQ(w().Text1(3)->text(), QStringLiteral("BETA SRL"));
    EXPECT_EQ(SWVARIAZ, 1);
    // The imported name stands, and the old one on the page has not replaced it.
    EXPECT_EQ(stored(QStringLiteral("004"), cfd, QStringLiteral("FR_3")).toString(),
              QStringLiteral("BETA IMPORTATA"));
    EXPECT_TRUE(stored(QStringLiteral("004"), cfd, QStringLiteral("FR_7")).isNull());

    // Asked again, the user takes the stored row; a store after that goes through.
    office.dialogs.answer(vbYes);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office.dialogs.shown().size(), 2);
    EXPECT_EQ(w().Text1(3)->text(), QStringLiteral("BETA IMPORTATA"));
    // Loading the stored row drops the typed ABC, since FR_7 is Null in the table, and so it is
    // typed again below.
    EXPECT_EQ(w().Text1(7)->text(), QString());
    EXPECT_EQ(SWVARIAZ, 0);
    typeField(7, QStringLiteral("abc"));
    click(QStringLiteral("cmdmemorizza"));
    // Still two boxes: the page matches the table now, so this store asks nothing.
    EXPECT_EQ(office.dialogs.shown().size(), 2);
    EXPECT_EQ(stored(QStringLiteral("004"), cfd, QStringLiteral("FR_7")).toString(),
              QStringLiteral("ABC"));
    // The imported name survives the store because the page took it over with the reload.
    EXPECT_EQ(stored(QStringLiteral("004"), cfd, QStringLiteral("FR_3")).toString(),
              QStringLiteral("BETA IMPORTATA"));
}

// Another program takes the declaration on screen away (deletes it, merges it into another, which
// deletes its cover page, or moves it to another fiscal code) while the clerk types an address: a
// store, direct or through the question on the way to the next declaration, is refused as the
// other entry windows refuse a store under a declaration that went; no cover page comes back under
// the old key with its old counters and none of its rows, and the other program's work stands.
TEST_F(CoverRecordTest, StoreOverADeclarationThatWentMeanwhileMakesNothingAgain)
{
    const QString cfd = COMPANY_CF + QStringLiteral("     ");
    const QString newCfd = QStringLiteral("12345678903     ");
    // Each case gives what the other program does, the button that starts the store, and whether
    // the declaration lives on under another fiscal code.
    const struct
    {
        const char *name;
        // Run on a second connection between the opening of the page and the store.
        std::function<void(db::Database &)> meanwhile;
        bool viaNext; // the next-declaration button and Yes to "Salvare ?"
        // A moved declaration keeps code 002 under the new fiscal code, so it still counts as a
        // row and as a line of the list.
        bool moved;
    } cases[] = {
        {"deleted",
         [&](db::Database &other) {
             cover::deleteDeclaration(other, QStringLiteral("002"), cfd);
         },
         false, false},
        {"merged away",
         [&](db::Database &other) {
             other.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ?"),
                           {QStringLiteral("002")});
         },
         true, false},
        {"fiscal code changed",
         [&](db::Database &other) { cover::CAMBIACF(other, QStringLiteral("002"), cfd, newCfd); },
         false, true},
        {"fiscal code changed, via next",
         [&](db::Database &other) { cover::CAMBIACF(other, QStringLiteral("002"), cfd, newCfd); },
         true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        office.dialogs.clear();
        db::Database other = db::Database::open(office.yearDatabase());
        // Every case starts from the same two rows, whatever the previous one deleted or moved.
        other.execute(QStringLiteral("DELETE FROM FRONTESPIZIO"));
        other.close();
        // A neighbour that the other program does not touch, so the row counts below also show
        // that nothing else went.
        insertRow(QStringLiteral("001"), QStringLiteral("11111111111     "),
                  {{QStringLiteral("FR_3"), QStringLiteral("ALFA SRL")}});
        insertRow(QStringLiteral("002"), cfd, BETA_PAGE);
        refreshList();
        openDeclaration(QStringLiteral("002"));
        typeField(7, QStringLiteral("abc"));

        other = db::Database::open(office.yearDatabase());
        c.meanwhile(other);
        other.close();

        // On the way to the next declaration the save prompt comes first and the refusal second,
        // so two answers are queued in that order.
        if (c.viaNext)
            office.dialogs.answer(vbYes); // "Salvare ?"
        office.dialogs.answer(vbOK);
        click(QString::fromLatin1(c.viaNext ? "cmdfronsuc" : "cmdmemorizza"));
        ASSERT_EQ(office.dialogs.shown().size(), c.viaNext ? 2 : 1);
        EXPECT_EQ(office.dialogs.last().icon, platform::vbCritical);
        EXPECT_EQ(office.dialogs.last().text,
                  QStringLiteral("Memorizzazione NON effettuata: nessun dato e' stato modificato"
                                 "\r\rErrore 3021\rLa dichiarazione non esiste piu' in archivio"));
        // The variant has to be invalid, which means that no row was found. A test for Null would
        // pass as well if an empty cover page had come back.
        EXPECT_FALSE(stored(QStringLiteral("002"), cfd, QStringLiteral("FR_3")).isValid());
        // After a deletion 001 alone is left. After a change of fiscal code there are 001 and the
        // moved 002.
        EXPECT_EQ(rows(), c.moved ? 2 : 1);
        if (c.moved) {
            // The typed text must not end up in the moved declaration either.
            EXPECT_TRUE(stored(QStringLiteral("002"), newCfd, QStringLiteral("FR_7")).isNull());
        }
        // What was typed stays on screen, unstored, until the clerk leaves it.
        EXPECT_EQ(w().currentPage(), 1);
        EXPECT_EQ(w().Text1(7)->text(), QStringLiteral("ABC"));
        EXPECT_EQ(SWVARIAZ, 1);
        // The page is still marked as changed, so the way back to the list asks, and No lets the
        // page go.
        office.dialogs.answer(vbNo);
        click(QStringLiteral("cmdselprec"));
        EXPECT_EQ(lineOf(QStringLiteral("002")) > 0, c.moved);
    }
}

// Two workstations: declaration 002 (40 and 10 certifications) is open in txcover while the other
// workstation deletes it and makes 002 again, typing it anew or importing its new export (120 and
// 30). The page's counters and marks are the old declaration's: the store writes nothing over the
// new one, says that the declaration was made again, and loads it only when asked; a store after
// that goes through. The new row is another also where it went into the old one's very place in
// the table, the last: a row's identity is never given again.
TEST_F(CoverRecordTest, StoreOverADeclarationMadeAgainMeanwhileWritesNothingAndOffersIt)
{
    const QString cfd = COMPANY_CF + QStringLiteral("     ");
    // The old declaration carries 40 and 10 in its counters. A store that wrote them over the new
    // 120 and 30 would be caught by newRowStands.
    std::map<QString, QVariant> loaded = BETA_PAGE;
    loaded[QStringLiteral("FR_43")] = QStringLiteral("00000040");
    loaded[QStringLiteral("FR_44")] = QStringLiteral("00000010");
    const QString madeAgain =
        QStringLiteral("Memorizzazione NON effettuata: nessun dato e' stato modificato\r\rLa "
                       "dichiarazione 002 c.f. 01234567897 e' stata cancellata e creata di nuovo "
                       "nel frattempo: caricarla ?");
    const struct
    {
        const char *name;
        const char *newName;  // FR_3 of the declaration made again
        const char *newCount; // its FR_43, Null where typed anew
        bool lastRow;         // 002 is the table's last row, whose place the new row takes
        // A reference to the text above, which outlives the table of cases.
        const QString &box;
    } cases[] = {
        {"its new export imported", "BETA NUOVA", "00000120", false, madeAgain},
        {"typed anew", "BETA DIGITATA", nullptr, false, madeAgain},
        {"its new export imported into the same place", "BETA NUOVA", "00000120", true, madeAgain},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        office.dialogs.clear();
        DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO"));
        insertRow(QStringLiteral("001"), QStringLiteral("11111111111     "),
                  {{QStringLiteral("FR_3"), QStringLiteral("ALFA SRL")}});
        insertRow(QStringLiteral("002"), cfd, loaded);
        // SQLite usually numbers a new row one above the highest in the table. With 003 present
        // the new 002 goes after it; without 003 it would get the very number the deleted row had,
        // which is the case to be caught.
        if (!c.lastRow)
            insertRow(QStringLiteral("003"), QStringLiteral("22222222222     "),
                      {{QStringLiteral("FR_3"), QStringLiteral("GAMMA SRL")}});
        refreshList();
        openDeclaration(QStringLiteral("002"));
        typeField(7, QStringLiteral("abc"));

        db::Database other = db::Database::open(office.yearDatabase());
        // Checked with ASSERT, because the insert below is meant to make a new row and not a
        // second one.
        ASSERT_TRUE(cover::deleteDeclaration(other, QStringLiteral("002"), cfd));
        // Built from the plain page and not from the loaded one, so none of the old counters pass
        // into the new row.
        std::map<QString, QVariant> again = BETA_PAGE;
        again[QStringLiteral("FR_3")] = QString::fromLatin1(c.newName);
        // An empty QVariant is bound as Null, the state of a counter in a declaration typed anew.
        again[QStringLiteral("FR_43")] =
            c.newCount ? QVariant(QString::fromLatin1(c.newCount)) : QVariant();
        again[QStringLiteral("FR_44")] =
            c.newCount ? QVariant(QStringLiteral("00000030")) : QVariant();
        // Empty dates, as the imports write them.
        for (const char *date : {"FR_13", "FR_19", "FR_35", "FR_51", "FR_102", "FR_103"})
            again[QString::fromLatin1(date)] = QStringLiteral("00000000");
        for (const char *month : {"FR_20", "FR_25"})
            again[QString::fromLatin1(month)] = QStringLiteral("000000");
        QString columns = QStringLiteral("CODAZI, CFD");
        QString marks = QStringLiteral("?, ?");
        QVariantList values{QStringLiteral("002"), cfd};
        // Names, marks and values grow together, so the nth question mark belongs to the nth
        // column.
        for (const auto &[name, value] : again) {
            columns += QStringLiteral(", ") + name;
            marks += QStringLiteral(", ?");
            values << value;
        }
        other.execute(
            QStringLiteral("INSERT INTO FRONTESPIZIO (%1) VALUES (%2)").arg(columns, marks),
            values);
        other.close();
        // Called after the refused store: the new name and counter must be there, or Null for the
        // counter in the case typed anew.
        const auto newRowStands = [&] {
            EXPECT_EQ(stored(QStringLiteral("002"), cfd, QStringLiteral("FR_3")).toString(),
                      QString::fromLatin1(c.newName));
            EXPECT_EQ(stored(QStringLiteral("002"), cfd, QStringLiteral("FR_43")).isNull(),
                      c.newCount == nullptr);
            if (c.newCount) {
                EXPECT_EQ(stored(QStringLiteral("002"), cfd, QStringLiteral("FR_43")).toString(),
                          QString::fromLatin1(c.newCount));
            }
        };

        // No leaves the new row unread, so the typed text and the change flag must still be there.
        office.dialogs.answer(vbNo);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        EXPECT_EQ(office.dialogs.last().text, c.box);
        EXPECT_EQ(office.dialogs.last().icon, platform::vbExclamation);
        EXPECT_EQ(office.dialogs.last().buttons, platform::vbYesNo);
        newRowStands();
        // The new row has no FR_7 of its own, so a value here could only have come from the page.
        EXPECT_TRUE(stored(QStringLiteral("002"), cfd, QStringLiteral("FR_7")).isNull());
        EXPECT_EQ(w().Text1(7)->text(), QStringLiteral("ABC"));
        EXPECT_EQ(SWVARIAZ, 1);

        // Asked again, the clerk loads the declaration that stands now; a store then goes through.
        office.dialogs.answer(vbYes);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_EQ(office.dialogs.shown().size(), 2);
        EXPECT_EQ(office.dialogs.last().text, c.box);
        EXPECT_EQ(w().Text1(3)->text(), QString::fromLatin1(c.newName));
        // Yes replaces the page with the new row, and the typed text goes with the old one.
        EXPECT_EQ(w().Text1(7)->text(), QString());
        EXPECT_EQ(SWVARIAZ, 0);
        typeField(7, QStringLiteral("abc"));
        click(QStringLiteral("cmdmemorizza"));
        // No third box: the page now belongs to the row that stands in the table.
        EXPECT_EQ(office.dialogs.shown().size(), 2) << office.dialogs.last().text.toStdString();
        EXPECT_EQ(stored(QStringLiteral("002"), cfd, QStringLiteral("FR_7")).toString(),
                  QStringLiteral("ABC"));
        EXPECT_EQ(stored(QStringLiteral("002"), cfd, QStringLiteral("FR_3")).toString(),
                  QString::fromLatin1(c.newName));
        if (c.newCount) {
            // The counter is 120 and not 40, so the store after the reload wrote back the new
            // declaration's number.
            EXPECT_EQ(stored(QStringLiteral("002"), cfd, QStringLiteral("FR_43")).toInt(), 120);
        }
        // The page was just stored, so this goes back to the list without a question and the next
        // case can begin.
        click(QStringLiteral("cmdselprec"));
    }
}

// The store is pressed while another program's write transaction is changing the archive (a full
// import of the declaration, a merge taking it away, a reload taking the free code a new
// declaration was begun under). The store waits for it, and decides on what it committed: the
// page is never written over the other program's cover page, no declaration comes back, and no
// second cover page stands under one code.
TEST_F(CoverRecordTest, StorePressedWhileAnotherProgramWritesDecidesOnWhatItCommitted)
{
    const QString cfd = COMPANY_CF + QStringLiteral("     ");
    const QString reloadedCfd = QStringLiteral("12345678903     ");
    const QString gone = QStringLiteral("Memorizzazione NON effettuata: nessun dato e' stato "
                                        "modificato\r\rErrore 3021\rLa dichiarazione non esiste "
                                        "piu' in archivio");
    const QString taken = QStringLiteral("Attenzione !!! Codice azienda 500 gia' utilizzato dalla "
                                         "dichiarazione con codice fiscale 12345678903");
    // Says what the other program writes, and below also which answer is queued and which state of
    // the table is expected.
    enum Other { Imports, MergesAway, ReloadsUnderTheCode };
    const struct
    {
        const char *name;
        Other other;
        const char *code; // the declaration on screen
        // The text of the box that the store must raise once the other program has committed.
        const QString &box;
    } cases[] = {
        {"another program imports the declaration", Imports, "002", txtest::changedRefusal},
        {"another program merges the declaration away", MergesAway, "003", gone},
        {"a reload takes the new declaration's code", ReloadsUnderTheCode, "500", taken},
    };
    // A declaration of its own for each case, all written before any is opened: a row this program
    // writes itself is no other program's change.
    insertRow(QStringLiteral("002"), cfd, BETA_PAGE);
    insertRow(QStringLiteral("003"), cfd, BETA_PAGE);
    refreshList();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        office.dialogs.clear();
        const QString code = QString::fromLatin1(c.code);
        if (c.other == ReloadsUnderTheCode) {
            // Code 500 is free at this moment. It is taken while the page is filled in and waiting
            // for its first store.
            newDeclaration(code, QStringLiteral("RSSMRA70A01H501S"), QStringLiteral("gamma srl"));
            ASSERT_EQ(w().currentPage(), 1);
            // The page has to pass the checks of a store, or the refusal would come from a missing
            // box and not from the code in use.
            fillCompanyMinimum();
        } else {
            openDeclaration(code);
            typeField(7, QStringLiteral("abc"));
        }
        // Counted before the other program writes, as the cases expect a change relative to this
        // number.
        const int before = rows();
        {
            // Holds the other program's transaction open with the given statement in it. The inner
            // block ends the object before the tables are checked.
            txtest::OtherWriteInProgress other(
                DATABASE, office.yearDatabase(), [&](db::Database &db) {
                    switch (c.other) {
                    case Imports:
                        db.execute(
                            QStringLiteral("UPDATE FRONTESPIZIO SET FR_3 = ?, FR_43 = ? "
                                           "WHERE CODAZI = ?"),
                            {QStringLiteral("BETA IMPORTATA"), QStringLiteral("00008000"), code});
                        break;
                    case MergesAway:
                        db.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ?"),
                                   {code});
                        break;
                    case ReloadsUnderTheCode:
                        // The reload uses the same company code with a different fiscal code, so
                        // the two cover pages would not share a key.
                        db.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) "
                                                  "VALUES (?, ?, ?)"),
                                   {code, reloadedCfd, QStringLiteral("COPIA")});
                        break;
                    }
                });
            // The import ends in a question about loading the stored data, the other two in a
            // plain notice, so the answers differ.
            if (c.other == Imports)
                office.dialogs.answer(vbNo); // "Vuoi ricaricare i dati memorizzati ?"
            else
                office.dialogs.answer(vbOK);
            click(QStringLiteral("cmdmemorizza"));
            // Shows that the other transaction was really finished by the time the store returned,
            // so the decision was taken on committed data.
            EXPECT_TRUE(other.committed());
        }
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        EXPECT_EQ(office.dialogs.last().text.toStdString(), c.box.toStdString());
        EXPECT_EQ(SWVARIAZ, 1) << "what was typed stays, unstored";
        switch (c.other) {
        case Imports:
            EXPECT_EQ(stored(code, cfd, QStringLiteral("FR_3")).toString(),
                      QStringLiteral("BETA IMPORTATA"));
            EXPECT_EQ(stored(code, cfd, QStringLiteral("FR_43")).toString(),
                      QStringLiteral("00008000"));
            // The typed text must not be mixed into the imported row, even though the import left
            // this field alone.
            EXPECT_TRUE(stored(code, cfd, QStringLiteral("FR_7")).isNull());
            EXPECT_EQ(rows(), before);
            break;
        case MergesAway:
            EXPECT_FALSE(stored(code, cfd, QStringLiteral("FR_3")).isValid());
            // One row fewer: the merge took it away and the store did not bring it back.
            EXPECT_EQ(rows(), before - 1);
            break;
        case ReloadsUnderTheCode:
            // Counted by company code alone, since a second cover page would have the other fiscal
            // code and a lookup by the full key would miss it.
            EXPECT_EQ(DATABASE
                          .scalar(QStringLiteral("SELECT COUNT(*) FROM FRONTESPIZIO WHERE "
                                                 "CODAZI = ?"),
                                  {code})
                          .toInt(),
                      1);
            EXPECT_EQ(stored(code, reloadedCfd, QStringLiteral("FR_3")).toString(),
                      QStringLiteral("COPIA"));
            break;
        }
        office.dialogs.answer(vbNo); // "Salvare ?" on the way back to the list
        click(QStringLiteral("cmdselprec"));
    }
}

// A new declaration whose key another workstation stored while the clerk typed: the store does not
// write over that cover page; asked, the page takes it.
TEST_F(CoverRecordTest, ANewDeclarationStoredMeanwhileElsewhereIsNotWrittenOver)
{
    const QString cfd = COMPANY_CF + QStringLiteral("     ");
    // The typed 7 becomes 007, the code under which the other workstation stores its row below.
    newDeclaration(QStringLiteral("7"), COMPANY_CF, QStringLiteral("gamma srl"));
    ASSERT_EQ(w().currentPage(), 1);
    fillCompanyMinimum();
    // Stored after the page was filled, under the code and padded fiscal code that the page is
    // about to use.
    insertRow(QStringLiteral("007"), cfd, {{QStringLiteral("FR_3"), QStringLiteral("GAMMA ALTROVE")}});
    office.dialogs.answer(vbNo);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_TRUE(office.dialogs.last().text.startsWith(
        QStringLiteral("Attenzione !!!!\rI dati sono stati modificati")));
    EXPECT_EQ(stored(QStringLiteral("007"), cfd, QStringLiteral("FR_3")).toString(),
              QStringLiteral("GAMMA ALTROVE"));
    // The town typed on the page has not been added to the other workstation's row.
    EXPECT_TRUE(stored(QStringLiteral("007"), cfd, QStringLiteral("FR_21")).isNull());

    office.dialogs.answer(vbYes);
    click(QStringLiteral("cmdmemorizza"));
    // Yes loads the other row, so its name replaces the one typed for the new declaration.
    EXPECT_EQ(w().Text1(3)->text(), QStringLiteral("GAMMA ALTROVE"));
    EXPECT_EQ(SWVARIAZ, 0);
    // The loaded row has a name but no address, so the boxes the checks ask for are filled again.
    fillCompanyMinimum();
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(office.dialogs.shown().size(), 2);
    EXPECT_EQ(stored(QStringLiteral("007"), cfd, QStringLiteral("FR_21")).toString(),
              QStringLiteral("MILANO"));
    // The store adds the address and keeps the name taken from the other workstation.
    EXPECT_EQ(stored(QStringLiteral("007"), cfd, QStringLiteral("FR_3")).toString(),
              QStringLiteral("GAMMA ALTROVE"));
}

// Calls the conversions directly, without a window, to pin the edge cases of each kind of field in
// both directions.
TEST(CoverFieldForms, StoredAndShownFormsByKind)
{
    using cover::coverField;
    // Box 18 is filled with zeros to five places, so 5 gives 00005 and an empty box 00000. Box 8
    // drops the blanks before 123 and fills to twelve. A date is turned round, 15/03/2007 giving
    // 20070315. In box 49 a zero or a blank is stored as empty text, while box 6 keeps its zero,
    // and the text in box 3 keeps its outer blanks.
    const struct
    {
        int box;
        const char *boxText, *stored;
    } toStore[] = {
        {18, "5", "00005"},
        {18, "", "00000"},
        {8, "  123", "000000000123"},
        {13, "15/03/2007", "20070315"},
        {13, "00/00/0000", "00000000"},
        {20, "03/2007", "200703"},
        {20, "00/0000", "000000"},
        {49, "1", "1"},
        {49, "0", ""},
        {49, " ", ""},
        {6, "0", "0"},
        {3, " a ", " a "},
    };
    for (const auto &c : toStore) {
        EXPECT_EQ(cover::storedText(*coverField(c.box), QString::fromLatin1(c.boxText)),
                  QString::fromLatin1(c.stored))
            << "box " << c.box << " '" << c.boxText << "'";
    }
    // The way back to the screen. 20070315 is split into 15/03/2007, and a Null date has nothing
    // to split, which leaves the two slashes. A zero in box 49 is shown as an empty box.
    const struct
    {
        int box;
        QVariant stored;
        const char *shown;
    } toShow[] = {
        {13, QStringLiteral("20070315"), "15/03/2007"},
        {13, QVariant(), "//"},
        {20, QStringLiteral("200703"), "03/2007"},
        {49, QStringLiteral("2"), "2"},
        {49, QStringLiteral("0"), ""},
        {3, QVariant(), ""},
    };
    for (const auto &c : toShow) {
        EXPECT_EQ(cover::shownText(*coverField(c.box), c.stored), QString::fromLatin1(c.shown))
            << "box " << c.box;
    }
    // The form a box takes when it is emptied. A date keeps its zeros and slashes, unlike a Null
    // date read from the table, which shows the slashes alone.
    EXPECT_EQ(cover::clearedText(cover::Kind::N), QStringLiteral("0"));
    EXPECT_EQ(cover::clearedText(cover::Kind::E), QStringLiteral("0"));
    EXPECT_EQ(cover::clearedText(cover::Kind::D), QStringLiteral("00/00/0000"));
    EXPECT_EQ(cover::clearedText(cover::Kind::M), QStringLiteral("00/0000"));
}

} // namespace
} // namespace covertest
