// Entering a certification: what typing does in each kind of box, the checks before a store, the
// store and the deletion from the window, and a store that fails.
#include "checks.h"
#include "empl_fixture.h"
#include "tests/support/painted_captions.h"
#include "ui/kit.h"
#include "vb.h"

using namespace empltest;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;
using txtest::PaintedCaptions;

namespace {

// Drives the real certification window through its boxes and buttons, then compares three things:
// the texts on the pages, the globals SWVARIAZ, SWNUOVO and SWESITO, and the rows in the archive.
// A test opens a new certification with openNew, or seeds a stored one itself, and fills boxes
// either by keys, which go through the rules of the box, or by setText. Answers to dialogs have to
// be queued before the click that raises them, in the order in which the dialogs come.
class EntryTest : public EmplTest
{
protected:
    // A new certification of NERI, who has none. He is given a payee type, so that the telematic
    // file carries him and the cover page counts him.
    void openNew()
    {
        seedOffice();
        // An UPDATE on a missing row changes nothing and reports no error, so the seeding has to
        // come first.
        DATABASE.execute("UPDATE PERCETTORI SET PERC_11 = 'D' WHERE CFP = ?", {NERI});
        open();
        chooseCompany("001 ");
        choosePayee("001 " + NERI);
        openCertification(0);
    }

    // Walks forward until the field is visible. Reaching an earlier page relies on the walk going
    // round from the last page to the first, so 14 clicks, one for each page, are enough from
    // anywhere.
    void showPageOf(int table, int n)
    {
        // A number belongs either to an entry box or to a tick box, so a null box means a tick.
        // The cast gives both branches of the conditional one common type.
        QWidget *w = box(table, n) ? static_cast<QWidget *>(box(table, n)) : tick(table, n);
        for (int i = 0; i < 14 && !w->isVisible(); ++i)
            click("cmdavanti");
    }

    // Types into a box as a user does, then leaves it for the first box of page 1.
    void typeAndLeave(int table, int n, const QString &keys, bool clear = false)
    {
        // The page has to be shown first, because a hidden box cannot take the keyboard focus.
        showPageOf(table, n);
        EntryBox *b = box(table, n);
        b->setFocus();
        // Without clearing, the keys act on the text the box already holds. Clearing with no keys
        // tests what leaving an emptied box puts into it.
        if (clear)
            b->setText(QString());
        b->typeText(keys);
        leave(table, n);
    }

    void leave(int table, int n)
    {
        // The next box of the same page takes the focus, as the Tab key would give it.
        QTest::keyClick(box(table, n), Qt::Key_Tab);
    }

    // Counts the first of the four QUADROLDIP tables only; tests about partial writes count the
    // others themselves.
    static int rows() { return DATABASE.scalar("SELECT count(*) FROM QUADROLDIP1").toInt(); }
    // The counter is compared as text: "00000000" is the value before a first store, while a
    // recount writes "1" or "0" without padding.
    static QString counter()
    {
        return DATABASE.scalar("SELECT FR_43 FROM FRONTESPIZIO WHERE CODAZI = '001'").toString();
    }
    bool yellow(int table, int n) const
    {
        return box(table, n)->palette().color(QPalette::Base) == QColor(Qt::yellow);
    }
};

// A fiscal code whose control letter is wrong.
QString wrongFiscalCode()
{
    // Only the sixteenth character varies. The code needs its full length, since a
    // fifteen-character one is stopped earlier by the length check and never reaches the question
    // about a wrong control letter.
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QString code = QString("RSSMRA40A01F205") + c;
        if (CONTROLLACODFISC(code) == 1)
            return code;
    }
    return {};
}

} // namespace

// All cases run in one window, so a later case on the same box starts from what the earlier one
// left. Text1(38) holds "5" when "9" is typed, and the refused key leaves it empty rather than at
// "5".
TEST_F(EntryTest, EachBoxTakesKeysAndIsPutIntoShapeOnLeaving)
{
    struct Case
    {
        int table, n;
        const char *keys;
        bool clear;
        const char *left;
    };
    // The same kind of key ends in different shapes: "7" becomes "  7" in Text1(4), "0007" in
    // Text1(56) and stays "7" in Text3(92), while an emptied amount such as Text1(1) comes back as
    // "0,00".
    const Case cases[] = {
        {1, 1, "12345", false, "12345,00"},
        {1, 1, "", true, "0,00"},
        {1, 4, "7", false, "  7"},
        {1, 4, "", true, "   "},
        {1, 56, "7", false, "0007"},
        {1, 38, "5", false, "5"},
        {1, 38, "9", false, ""},
        {1, 69, "s", false, "S"},
        {2, 5, "", true, "0,00"},
        {2, 21, "", true, ""},
        {2, 8, "5", false, "05"},
        {2, 26, "b", false, "B"},
        {2, 26, "d", false, ""},
        {2, 26, " ", false, " "},
        {2, 38, "rssmra", true, "RSSMRA"},
        {3, 22, "", true, "0000"},
        {3, 92, "7", false, "7"},
        {3, 93, "x", true, "X"},
        {3, 138, "", true, "0"},
        {3, 120, "5", false, "05"},
        {4, 1, "3", false, "03"},
        {4, 27, "e", false, "E"},
    };
    openNew();
    for (const Case &c : cases) {
        SCOPED_TRACE(
            QString("Text%1(%2) <- \"%3\"").arg(c.table).arg(c.n).arg(c.keys).toStdString());
        // Reset for each case, or the mark left by an earlier box would satisfy the check below.
        SWVARIAZ = 0;
        typeAndLeave(c.table, c.n, QString::fromLatin1(c.keys), c.clear);
        EXPECT_EQ(box(c.table, c.n)->text(), QString::fromLatin1(c.left));
        // Cases without keys are left out, since there setText empties the box and only the Tab is
        // pressed. A refused key, such as "9" in Text1(38), still has to mark the certification
        // changed.
        if (*c.keys) {
            EXPECT_EQ(SWVARIAZ, 1);
        }
    }
    // Checked once for the whole run: none of these keys, refused ones included, may raise a
    // message.
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

// Enter and Esc are keys like any other: a single-choice box refuses them and is left empty, and
// the certification is marked changed; a masked number or date box keeps its text.
TEST_F(EntryTest, EnterAndEscReachTheKeyRules)
{
    struct Case
    {
        int table, n;
        const char *before;
        Qt::Key key;
        const char *after;
    };
    const Case cases[] = {
        {2, 26, "b", Qt::Key_Return, ""},
        {2, 26, "b", Qt::Key_Enter, ""},
        {2, 26, "b", Qt::Key_Escape, ""},
        {2, 1, "12", Qt::Key_Return, "12"},
        {2, 6, "12051970", Qt::Key_Escape, "12/05/1970"},
    };
    openNew();
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("Text%1(%2) key %3").arg(c.table).arg(c.n).arg(c.key).toStdString());
        showPageOf(c.table, c.n);
        EntryBox *b = box(c.table, c.n);
        b->setFocus();
        b->typeText(QString::fromLatin1(c.before));
        // Cleared after the first keys are typed, so that a 1 can come only from the key under
        // test.
        SWVARIAZ = 0;
        // Qt reports the Enter of the number pad as a key of its own with the keypad modifier, so
        // both forms are sent as a keyboard would send them.
        QTest::keyClick(b, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // Trimmed so that blanks the box puts around its text do not count.
        EXPECT_EQ(vb::Trim(b->text()), QString::fromLatin1(c.after));
        EXPECT_EQ(SWVARIAZ, 1);
        leave(c.table, c.n);
    }
}

// The box is not left here on purpose: the blanks are there only during typing, and leaving turns
// "  7" into "7", as the table of the first test shows.
TEST_F(EntryTest, DayCountShowsRightAlignedWhileTyped)
{
    openNew();
    showPageOf(3, 92);
    box(3, 92)->setFocus();
    box(3, 92)->typeText("7");
    EXPECT_EQ(box(3, 92)->text(), "  7");
}

TEST_F(EntryTest, WrongDateIsToldOnLeavingAndKeepsTheFocus)
{
    openNew();
    office->dialogs.answer(vbOK);
    // The eight digits are typed without separators and the box shows 31/02/2006: complete in
    // form, but not a day of the calendar.
    typeAndLeave(2, 6, "31022006");
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text, "Data errata");
    EXPECT_EQ(box(2, 6)->text(), "31/02/2006");
    EXPECT_TRUE(yellow(2, 6));
    EXPECT_EQ(QApplication::focusWidget(), box(2, 6));

    box(2, 6)->setText("00/00/0000");
    EXPECT_FALSE(yellow(2, 6)) << "a change of text makes the box white again";
    leave(2, 6);
    // The list of dialogs was not cleared, so a size still at 1 means that leaving with 00/00/0000
    // added none.
    EXPECT_EQ(office->dialogs.shown().size(), 1) << "the empty date is no error";
}

// Tick 13 stands for all months and excludes the single ones in both directions: ticking it clears
// them, and ticking a month clears it. Ticks 5 and 246 repeat the second direction in the other
// month block.
TEST_F(EntryTest, MonthBlockKeepsAllAndMonthsApart)
{
    openNew();
    showPageOf(3, 13);
    // The month ticks are not numbered in one run, so the sample takes 14 and some of those above
    // 200.
    for (int m : {14, 214, 215, 224})
        tick(3, m)->click();
    tick(3, 13)->click();
    for (int m : {14, 214, 215, 224})
        EXPECT_EQ(tick(3, m)->value(), 0) << m;
    tick(3, 220)->click();
    EXPECT_EQ(tick(3, 13)->value(), 0);
    EXPECT_EQ(tick(3, 220)->value(), 1);
    tick(3, 5)->click();
    tick(3, 246)->click();
    EXPECT_EQ(tick(3, 5)->value(), 0);
    EXPECT_EQ(SWVARIAZ, 1);
}

// Each case puts one wrong value into an otherwise acceptable certification, tries to store it and
// takes the value out again, so the message, the page and the yellow box can be due to that value
// alone.
TEST_F(EntryTest, FirstFailingCheckShowsItsPageAndStoresNothing)
{
    // When `second` is set, it goes into the box numbered n + 100: day 31 in Text3(120) with month
    // 04 in Text3(220). `page` counts from 0, as visiblePage does.
    struct Case
    {
        int table, n;
        const char *text;
        const char *second; // the month box of a pair
        int page;
        const char *message;
    };
    // Numbers stand just past their limit, such as 366 days. Pairs fail as dates: 31/04 does not
    // exist, and neither does 29/02 in a year without a leap day. A day without a month (15/00)
    // and a month without a day (00/05) are refused too. Sixteen digits in Text4(63) get the
    // message for a VAT number, although that box also takes a fiscal code.
    const Case cases[] = {
        {1, 4, "366", nullptr, 0, "N.GG Non puo' essere maggiore di  365"},
        {1, 31, "400", nullptr, 1, "N.GG Non puo' essere maggiore di  365"},
        {2, 129, "13", nullptr, 6, "MM non puo' essere maggiore di 12"},
        {3, 125, "400", nullptr, 10, "N.GG Non puo' essere maggiore di  365"},
        {3, 120, "31", "04", 10, "GG/MM Data inizio"},
        {3, 121, "29", "02", 10, "GG/MM Data fine"},
        {4, 65, "15", "00", 13, "GG/MM ricezione mod.730-4 errato"},
        {4, 66, "00", "05", 13, "GG/MM ricezione mod.730-4 rettificativo errato"},
        {4, 31, "13", nullptr, 12, "MM non puo' essere maggiore di 12"},
        {1, 63, "1234567890", nullptr, 1, "Lunghezza partita IVA errata"},
        {2, 124, "RSSMRA40A01F20X", nullptr, 5, "Lunghezza codice fiscale errata"},
        {3, 15, "0", nullptr, 9, "Lunghezza partita IVA errata"},
        {4, 63, "1234567890123456", nullptr, 13, "Lunghezza partita IVA errata"},
    };
    openNew();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message + QString(" in Text%1(%2)").arg(c.table).arg(c.n).toStdString());
        click("cmdindietro"); // away from the page of the box
        const QString before = box(c.table, c.n)->text();
        box(c.table, c.n)->setText(c.text);
        if (c.second)
            box(c.table, c.n + 100)->setText(c.second);
        // The text was put in without keys, so the test marks the certification as changed itself.
        SWVARIAZ = 1;
        // Emptied for each case, so that the size of 1 below counts this store alone.
        office->dialogs.clear();
        office->dialogs.answer(vbOK);
        click("cmdmemorizza");
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(office->dialogs.last().text, c.message);
        EXPECT_EQ(window->visiblePage(), c.page);
        EXPECT_TRUE(yellow(c.table, c.n));
        if (c.second) {
            EXPECT_TRUE(yellow(c.table, c.n + 100));
        }
        // For a pair, both boxes turn yellow but the focus goes to the first, the day.
        EXPECT_EQ(QApplication::focusWidget(), box(c.table, c.n));
        EXPECT_EQ(SWESITO, 1);
        EXPECT_EQ(rows(), 0);
        // The old text has to come back, or the next store could stop at this box again and report
        // the wrong message and page. Only the first box of a pair is remembered; the month is put
        // to "00".
        box(c.table, c.n)->setText(before);
        if (c.second)
            box(c.table, c.n + 100)->setText("00");
    }
}

// The accepted side of the limits in the test above: 365 where 366 fails, 12 where 13 fails, and
// 28/02 where 29/02 fails.
TEST_F(EntryTest, LimitsPassAndTheEditionYearHasNoLeapDay)
{
    openNew();
    box(1, 4)->setText("365");
    box(2, 129)->setText("12");
    box(3, 120)->setText("28");
    box(3, 220)->setText("02");
    SWVARIAZ = 1;
    click("cmdmemorizza");
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

// Nothing is typed between opening and storing. After the refusal SWNUOVO is still 1, so the
// certification stays a new one and can be filled in.
TEST_F(EntryTest, EmptyNewCertificationIsNotStored)
{
    openNew();
    office->dialogs.answer(vbOK);
    click("cmdmemorizza");
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              "Nessun dato inserito... il nuovo certificato non viene memorizzato");
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(SWNUOVO, 1);
}

TEST_F(EntryTest, FormallyWrongCodesAskWhetherToKeepThem)
{
    // The payee and the text are QString because they are built at run time, one of them by
    // wrongFiscalCode.
    struct Case
    {
        QString payee;
        int table, n;
        QString text;
        const char *question;
        int icon;
    };
    // Both texts have the right length, 11 digits and 16 characters, so they pass the length check
    // and reach the control check. The two questions differ in their ending and in their icon, and
    // both are compared exactly.
    const Case cases[] = {
        {NERI, 1, 63, "12345678901",
         "Partita IVA formalmente errata\r\rVuoi proseguire ugualmente ?", platform::vbQuestion},
        {ROSSI, 4, 63, wrongFiscalCode(),
         "Codice fiscale formalmente errato\r\rVuoi proseguire ugualmente",
         platform::vbInformation},
    };
    // Guards the test data: if this number passed the control check, no question would be asked
    // and the failures below would mislead.
    ASSERT_EQ(CONTROLLAPIVA("12345678901"), 1);
    openNew();
    // Rows add up over the cases, as both run in the same office: NERI's Yes makes it 1, ROSSI's
    // No must leave it at 1, and his Yes makes it 2.
    int stored = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.question);
        // NERI's certification is stored by now, so the second case goes back to the lists and
        // starts a new one for another payee.
        if (c.payee != NERI) {
            click("cmdselprec_0");
            choosePayee("001 " + c.payee);
            openCertification(0);
        }
        box(c.table, c.n)->setText(c.text);
        SWVARIAZ = 1;
        // No comes first because it stores nothing and leaves the wrong code in its box, where the
        // second click finds it again for the Yes.
        for (int answer : {vbNo, vbYes}) {
            office->dialogs.clear();
            office->dialogs.answer(answer);
            click("cmdmemorizza");
            ASSERT_EQ(office->dialogs.shown().size(), 1);
            EXPECT_EQ(office->dialogs.last().text, c.question);
            EXPECT_EQ(office->dialogs.last().icon, c.icon);
            if (answer == vbNo) {
                EXPECT_EQ(rows(), stored) << "No stores nothing";
                EXPECT_TRUE(yellow(c.table, c.n));
                EXPECT_EQ(QApplication::focusWidget(), box(c.table, c.n));
            } else {
                EXPECT_EQ(rows(), ++stored) << "Yes keeps the code";
            }
        }
    }
}

TEST_F(EntryTest, NewUserStoresACertificationSeesItListedAndDeletesIt)
{
    openNew();
    typeAndLeave(1, 1, "1500");
    typeAndLeave(1, 56, "2005");
    click("cmdmemorizza");
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    EXPECT_EQ(rows(), 1);
    // The store also recounts the cover page; this payee counts because openNew gave him a type.
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(SWNUOVO, 0);
    EXPECT_EQ(SWVARIAZ, 0);
    EXPECT_EQ(label("LabCertifDip"), "00000001");
    EXPECT_EQ(box(1, 1)->text(), "1500,00") << "the pages show what was stored";
    EXPECT_TRUE(find<QPushButton>("cmdcertifprec")->isEnabled());

    click("cmdselprec_0");
    // The button just clicked disappears together with the pages, so the focus has to be moved to
    // a visible control.
    EXPECT_EQ(QApplication::focusWidget(), list("List2")) << "on the payees, not the hidden button";
    EXPECT_GE(lineStarting(list("List2"), "001 " + NERI), 0);
    EXPECT_TRUE(
        list("List2")->item(lineStarting(list("List2"), "001 " + NERI))->text().endsWith(" - S"));
    // One line for a new certification and one for the certification just stored.
    ASSERT_EQ(list("List3")->count(), 2);

    clickLine(list("List3"), 1);
    ASSERT_TRUE(find<QPushButton>("Cmdcancella")->isEnabled());
    // Two dialogs follow: the question before the deletion and the message after it.
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click("Cmdcancella");
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(office->dialogs.shown()[0].text,
              "Vuoi cancellare la certificazione corrente\r\rN.certificazione 00000001\r001 " +
                  NERI + " NERI GIUSEPPE");
    EXPECT_EQ(office->dialogs.last().text, "Cancellazione effettuata");
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(counter(), "0");
    // Only the line for a new certification is left, so there is nothing to delete and the button
    // goes off.
    EXPECT_EQ(list("List3")->count(), 1);
    EXPECT_FALSE(find<QPushButton>("Cmdcancella")->isEnabled());
}

TEST_F(EntryTest, ProgressLabelsShowTheRecountOfTheCounters)
{
    openNew();
    // The label is hidden again when the click returns, so its texts have to be collected while
    // they are painted, by a recorder set up before the action.
    PaintedCaptions store(find<QLabel>("Label3_4"));
    typeAndLeave(1, 1, "1500");
    click("cmdmemorizza");
    ASSERT_EQ(counter(), "1");
    // The order matters: the recount is announced after the insertion, because it has to see the
    // new row.
    EXPECT_EQ(store.captions, (QStringList{"Attendere...inserimento in corso",
                                           "Attendere...ricalcolo n.certificati in corso"}));
    EXPECT_FALSE(find<QLabel>("Label3_4")->isVisible());

    click("cmdselprec_0");
    PaintedCaptions deletion(find<QLabel>("Label3_3"));
    clickLine(list("List3"), 1);
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click("Cmdcancella");
    ASSERT_EQ(counter(), "0");
    EXPECT_EQ(deletion.captions, (QStringList{"Attendere...cancellazione in corso",
                                              "Attendere...ricalcolo n.certificazioni",
                                              "Attendere...creazione lista certificati"}));
    EXPECT_FALSE(find<QLabel>("Label3_3")->isVisible());
}

TEST_F(EntryTest, DeletionAnsweredNoChangesNothing)
{
    seedOffice();
    certification("001", CFD_001, ROSSI);
    open();
    chooseCompany("001 ");
    choosePayee("001 " + ROSSI);
    clickLine(list("List3"), 1);
    office->dialogs.answer(vbNo);
    click("Cmdcancella");
    EXPECT_EQ(rows(), 1);
    // Both lines remain: the entry for a new certification and the stored one.
    EXPECT_EQ(list("List3")->count(), 2);
}

// Another workstation deleted the certification chosen for deletion: the window says nothing was
// deleted, moves no counter and lists what the archive holds.
TEST_F(EntryTest, DeletingACertificationAlreadyGoneChangesNoCounter)
{
    seedOffice();
    certification("001", CFD_001, ROSSI);
    // The counters start at 1 so that a change would show. With the rows gone a recount would
    // write "0", so finding "1" at the end proves that none was made.
    DATABASE.execute("UPDATE FRONTESPIZIO SET FR_43 = '1', FR_64 = '1', FR_71 = '1'");
    open();
    chooseCompany("001 ");
    choosePayee("001 " + ROSSI);
    clickLine(list("List3"), 1);
    // Runs after the window has listed the certification and before the deletion is confirmed, so
    // the window still offers a line whose rows no longer exist in any of the four tables.
    for (int t = 1; t <= 4; ++t)
        office->runElsewhere(QString("DELETE FROM QUADROLDIP%1").arg(t));
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click("Cmdcancella");
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(office->dialogs.last().icon, platform::vbCritical);
    EXPECT_EQ(office->dialogs.last().text,
              "Cancellazione NON effettuata: nessun dato e' stato modificato\r\rErrore 3021\r"
              "La certificazione non esiste piu' in archivio");
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(list("List3")->count(), 1);
    EXPECT_FALSE(find<QPushButton>("Cmdcancella")->isEnabled());
    EXPECT_FALSE(find<QLabel>("Label3_3")->isVisible());
}

TEST_F(EntryTest, FailedStoreKeepsEverythingAndTheWindow)
{
    openNew();
    // The trigger refuses the third table, when rows of the first two may already be written. In
    // SQLite, ABORT undoes only the failing statement, so finding those tables empty afterwards
    // shows that the store takes back its earlier writes itself.
    DATABASE.execute("CREATE TRIGGER refuse BEFORE INSERT ON QUADROLDIP3 "
                     "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    typeAndLeave(1, 1, "99");
    office->dialogs.answer(vbYes); // store the changes
    office->dialogs.answer(vbOK);  // the error
    click("cmduscita_0");
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(office->dialogs.last().icon, platform::vbCritical);
    EXPECT_TRUE(office->dialogs.last().text.contains("disco pieno"));
    EXPECT_TRUE(window->isVisible()) << "Uscita stays after a store that failed";
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(DATABASE.scalar("SELECT count(*) FROM QUADROLDIP2").toInt(), 0);
    EXPECT_EQ(counter(), "00000000");
    EXPECT_EQ(list("List3")->count(), 1) << "no line for a certification that does not exist";
    EXPECT_EQ(SWNUOVO, 1);
    // No sequence number may stay assigned, or a second attempt would treat the certification as
    // one already in the archive.
    EXPECT_EQ(window->SEQSEL, 0);
    EXPECT_EQ(SWVARIAZ, 1);
    EXPECT_EQ(box(1, 1)->text(), "99,00");

    // With the obstacle gone, the same window stores the same text without retyping, which shows
    // that the failure left its state fit for another attempt.
    DATABASE.execute("DROP TRIGGER refuse");
    click("cmdmemorizza");
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(counter(), "1");
}

TEST_F(EntryTest, HiddenBoxAndPrintedFlagAreNotWritten)
{
    seedOffice();
    // LDIP1_57 starts as "S" so that a store that rewrote or emptied it would show.
    certification("001", CFD_001, ROSSI, {{"LDIP1_57", "S"}, {"LDIP1_1", 1}});
    open();
    chooseCompany("001 ");
    choosePayee("001 " + ROSSI);
    openCertification(1);
    // Ticked to a value that differs from the null in the archive; the column must still be null
    // after the store, while the change to Text1(1) is written.
    tick(4, 67)->setValue(1);
    box(1, 1)->setText("2");
    click("cmdmemorizza");
    EXPECT_EQ(DATABASE.scalar("SELECT LDIP1_1 FROM QUADROLDIP1").toDouble(), 2);
    EXPECT_EQ(DATABASE.scalar("SELECT LDIP1_57 FROM QUADROLDIP1").toString(), "S");
    EXPECT_TRUE(DATABASE.scalar("SELECT LDIP4_67 FROM QUADROLDIP4").isNull());
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(counter(), "00000000") << "an update counts nobody";
}

// The twenty-digit box holds a code, not an amount: leaving it, storing it and typing it keep
// every digit.
TEST_F(EntryTest, LongDigitBoxKeepsEveryDigit)
{
    // Twenty digits are more than a double can hold exactly, and this number is also above the
    // largest signed 64-bit integer, so a conversion to a number on the way would change the
    // digits.
    const QString stored = "12345678901234567890";
    seedOffice();
    certification("001", CFD_001, ROSSI, {{"LDIP1_1", 1}, {"LDIP3_138", stored}});
    open();
    chooseCompany("001 ");
    choosePayee("001 " + ROSSI);
    openCertification(1);
    showPageOf(3, 138);
    ASSERT_EQ(box(3, 138)->text(), stored);
    box(3, 138)->setFocus();
    leave(3, 138);
    EXPECT_EQ(box(3, 138)->text(), stored) << "tabbing through the box changes no digit";
    EXPECT_EQ(SWVARIAZ, 0);

    // Changes another box, so that the store really writes the certification and the long code
    // passes through it untouched.
    typeAndLeave(1, 1, "2");
    click("cmdmemorizza");
    EXPECT_EQ(DATABASE.scalar("SELECT LDIP3_138 FROM QUADROLDIP3").toString(), stored)
        << "storing another box writes the code as it was";

    const QString typed = "98765432109876543210";
    // Cleared first, because the box already holds twenty digits.
    typeAndLeave(3, 138, typed, true);
    EXPECT_EQ(box(3, 138)->text(), typed) << "all twenty digits are taken";
    click("cmdmemorizza");
    EXPECT_EQ(DATABASE.scalar("SELECT LDIP3_138 FROM QUADROLDIP3").toString(), typed);
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

// Another program deletes the declaration or the payee while a new certification is typed: the
// store says so and writes nothing, and the certification stays on the pages, still new.
TEST_F(EntryTest, NewCertificationWhoseDeclarationOrPayeeWasDeletedIsRefused)
{
    struct Case
    {
        const char *why;
        const char *deletion;
        QVariantList key;
        QString message;
    };
    const Case cases[] = {
        {"the payee deleted",
         "DELETE FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?",
         {"001", NERI},
         "Memorizzazione NON effettuata: nessun dato e' stato modificato\r\r"
         "Errore 3021\rIl percettore non esiste piu' in archivio"},
        {"the declaration deleted",
         "DELETE FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = ?",
         {"001", CFD_001},
         "Memorizzazione NON effettuata: nessun dato e' stato modificato\r\r"
         "Errore 3021\rLa dichiarazione non esiste piu' in archivio"},
    };
    // Each case gets a fresh office, since the deletion of the first would otherwise still be in
    // force in the second.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        newOffice();
        openNew();
        typeAndLeave(1, 1, "1500");
        // The deletion falls between typing and storing, when the window has already loaded both
        // rows, so only a new look at the archive during the store can find them missing.
        office->runElsewhere(QString::fromLatin1(c.deletion), c.key);
        office->dialogs.answer(vbOK);
        click("cmdmemorizza");
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(office->dialogs.last().text, c.message);
        EXPECT_EQ(office->dialogs.last().icon, platform::vbCritical);
        // All four tables are counted, because a store that stopped halfway could leave rows in a
        // later one while the first is empty.
        for (int t = 1; t <= 4; ++t)
            EXPECT_EQ(DATABASE.scalar(QString("SELECT count(*) FROM QUADROLDIP%1").arg(t)).toInt(),
                      0)
                << t;
        EXPECT_EQ(SWNUOVO, 1);
        EXPECT_EQ(window->SEQSEL, 0);
        EXPECT_EQ(label("LabCertifDip"), "NUOVA");
        EXPECT_EQ(box(1, 1)->text(), "1500,00");
        EXPECT_EQ(list("List3")->count(), 1);
    }
}
