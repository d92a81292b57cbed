// The window of txsend driven as a user would: choosing declarations, parts, send type, sender
// and folder, the refused runs with their messages, a whole run that writes the file and prints
// the summary, and the list of the files already in the folder.

#include "database_access.h"
#include "db/staging_owner.h"
#include "file_writer.h"
#include "floppy_writer.h"
#include "full_import.h"
#include "import_fixture.h"
#include "left_out.h"
#include "loaded_copies.h"
#include "planted_box.h"
#include "platform/printer.h"
#include "send_office.h"
#include "summary_lines.h"
#include "supmagne_window.h"
#include "telematic_records.h"
#include "telematic_state.h"
#include "tests/support/child_process.h"
#include "tests/support/copy_answer.h"
#include "tests/support/layout_check.h"
#include "tests/support/list_driver.h"
#include "tests/support/lookup_rule.h"
#include "tests/support/shown_path.h"
#include "tests/support/temp_archive.h"
#include "ui/check_box.h"
#include "ui/drive_lists.h"
#include "ui/entry_box.h"
#include "ui/kit.h"
#include "work_list.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using txtest::cf16;
using txtest::field;
using namespace platform;

namespace {

using txtest::COMPANY;
using txtest::PERSON;

// The entries of a listing of the printed summary from line `from` to the blank or dashed line
// that closes them, each as one text: an entry wider than the sheet's 80 columns goes on over lines
// indented by 21, which are joined back. Every line must fit the sheet.
QStringList printedEntries(const QStringList &lines, qsizetype from, qsizetype *end = nullptr)
{
    QStringList entries;
    qsizetype at = from;
    // The scan stops on the closing line and not past it, so `at` is the index of the first blank
    // or dashed line, or lines.size() when the listing runs to the end. A `from` already on such a
    // line gives an empty list, which is how a heading with nothing under it shows up in the
    // comparisons.
    for (; at < lines.size() && !lines.at(at).isEmpty() &&
           !lines.at(at).startsWith(QStringLiteral("-----"));
         ++at) {
        // EXPECT and not ASSERT: a fatal gtest assertion can stand only in a function returning
        // void, and this one returns the list. A line that is too wide is reported and the scan
        // goes on.
        EXPECT_LE(lines.at(at).size(), 80) << lines.at(at).toStdString();
        // A line indented by 21 belongs to the entry before it. The isEmpty() test keeps last()
        // from being called on an empty list when the first line of the listing is itself
        // indented; that line then starts an entry of its own.
        if (lines.at(at).startsWith(QString(21, QLatin1Char(' '))) && !entries.isEmpty())
            entries.last() += QLatin1Char(' ') + lines.at(at).trimmed();
        else
            entries << lines.at(at);
    }
    // The caller gets the index of the closing line itself, so what follows a listing starts at
    // *end + 1. The tests of the advice paragraphs rely on this to find the text printed under the
    // entries.
    if (end)
        *end = at;
    return entries;
}

// SetUp fills the database but opens no window, so that a test can first add rows, plant files or
// change settings and then call open() or writeEverything(). The members are public because tables
// of cases hold lambdas that take the fixture, or the text of its members, and drive the window
// from outside a member function.
class SendWindow : public txtest::SendOffice
{
public:
    void SetUp() override
    {
        // The first map goes to the cover page of the company, 002, and the second to that of the
        // person, 001. The values come back in the records: FR_55 at position 832 of the company's
        // record B, and the 3 of FR_43 as 00000003 at position 797 of the person's.
        openOffice({{"FR_55", "12345678901234567"}, {"FR_64", "00000004"}},
                   {{"FR_43", "00000003"}, {"FR_71", "6"}});
        // The one sender the look-up offers. Its FORN_25 is the fiscal code expected in record A
        // when chooseSender(0) was used with sender type 1, and FORN_12 is the name shown beside
        // the code 005.
        txtest::addRow(QStringLiteral("ANAFORNMAGNETICO"), {{"CODFORNITORE", "005"},
                                                            {"FORN_1", "2"},
                                                            {"FORN_12", "Studio Verdi"},
                                                            {"FORN_25", "VRDGPP60C03L219K"}});
        // A second sender that the look-up must not show: with FORN_1 at 9 it stays out of the
        // list, and LookUpsFillTheSenderBoxes expects 005 alone. Row 0 of the list is therefore
        // 005 in every test that adds no sender.
        txtest::addRow(QStringLiteral("ANAFORNMAGNETICO"),
                       {{"CODFORNITORE", "006"}, {"FORN_1", "9"}, {"FORN_12", "Nascosto"}});
        // The database is left closed before the window opens. A test that adds rows before
        // opening the window reopens it with openYearDatabase(), adds them and calls this again.
        CHIUDIDATABASE();
    }

    void TearDown() override
    {
        // The window goes first, while the office that the base class set up still stands. The
        // unique_ptr alone would destroy it after this method, when SendOffice::TearDown() has
        // already run.
        window.reset();
        SendOffice::TearDown();
    }

    // Called again, this builds the new window while the old one still exists and destroys the old
    // one on assignment. Tests that change the database between two windows call window.reset()
    // beforehand, so that the old window does not stand over rows being deleted.
    void open()
    {
        window = std::make_unique<SUPMAGNE>();
        window->load();
        QApplication::setActiveWindow(window.get());
        // The tests of the focus need an active window, since focusWidget() reports the widget of
        // the active one. A fatal failure here ends open() and not the test that called it: the
        // test goes on with whatever window there is.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Looks a control up by its object name anywhere below the window. A wrong name or a wrong
    // type records a failure and still returns null, because a function with a result cannot use
    // ASSERT, so a caller that uses the pointer at once depends on the name being right.
    template <class T = QWidget> T *find(const QString &name) const
    {
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QListWidget *list(const char *name) const
    {
        return find<QListWidget>(QString::fromLatin1(name));
    }
    // Controls that form a numbered group are named with the group's name, an underscore and the
    // index from 0. Of the Text1 boxes, 0 holds the sender's code, 1 the sender type, 2 the code
    // of the presenting company and 3 that company's fiscal code.
    EntryBox *box(int n) const { return find<EntryBox>(QStringLiteral("Text1_%1").arg(n)); }
    CheckBox *check(int n) const { return find<CheckBox>(QStringLiteral("Check1_%1").arg(n)); }
    void click(const QString &name)
    {
        QWidget *w = find<QWidget>(name);
        ASSERT_NE(w, nullptr);
        // The click lands 4 pixels from the left edge at half height, where a check box or an
        // option button has its mark. The middle of a wide one can lie to the right of its text,
        // where Qt does not take the click as one on the button.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
    }
    // The full text of each row, in the order shown. Many tests have a local variable `lines` for
    // the printed summary, which hides this method from its declaration to the end of its scope,
    // so the lists have to be read before it there.
    static QStringList lines(QListWidget *l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    static void doubleClick(QListWidget *l, int row)
    {
        // Mouse events for a list go to its viewport, and visualItemRect() gives its rectangle in
        // viewport coordinates, so the two match. The row must exist, since item() returns null
        // past the end. The plain click makes the row current before the double-click acts on it.
        const QPoint at = l->visualItemRect(l->item(row)).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    }
    // Types into the sender type box as a user would and then leaves it. Leaving matters: the box
    // completes its text when the focus goes, so that a typed 7 is read back as 07, and the run
    // reads the completed value.
    void typeSenderType(const QString &text)
    {
        box(1)->setFocus();
        // Backspace first: the box is full and the mask resets it to zero.
        QTest::keyClick(box(1), Qt::Key_Backspace);
        box(1)->typeText(text);
        // The focus goes to the button that starts the run, but the button is not pressed, so that
        // the caller can still queue answers for the boxes the run will show.
        find<QPushButton>(QStringLiteral("cmdgenera_0"))->setFocus();
    }
    // Picks from the first look-up, the list of senders. Row 0 is sender 005 with the rows that
    // SetUp adds. The choice also empties the boxes of the presenting company, because a run has
    // one or the other as its sender.
    void chooseSender(int row)
    {
        click(QStringLiteral("CMDAPRILIST_0"));
        doubleClick(list("ListTabmin"), row);
    }
    // Counts what is in the staging table. It is empty after a run that went to its end, and a run
    // that was refused must leave it as it found it, so the refusal tests plant one row and look
    // for it afterwards.
    int staged() const
    {
        return DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM SUPPMAGNETICO")).toInt();
    }
    // Every declaration written for export, `boxes` message boxes answered OK on the way.
    void writeEverything(int boxes)
    {
        // No sender is chosen here: Option3_1 makes a file for export, which the run accepts
        // without one. That keeps the count of boxes simple. One answer covers the closing message
        // alone, and two cover a box naming what was left out followed by the closing message.
        open();
        click(QStringLiteral("cmdseltutti"));
        click(QStringLiteral("Option3_1"));
        // The answers are queued before the click, because the boxes come up while the click is
        // still being handled and nothing after it would run in time. A test checks shown().size()
        // or pending() afterwards to learn whether the number was right.
        for (int i = 0; i < boxes; ++i)
            office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdgenera_0"));
    }
    // The telematic files of earlier runs, so that the next run writes the first number again.
    void removeTelematicFiles() const
    {
        // A run takes the first number that is free in the folder, so a test that reads file(1)
        // after several runs has to clear the earlier files. The pattern begins with the visible
        // name, so a hidden file such as .MOD77007.jnl is not matched by it.
        for (const QString &f :
             QDir(office->archive()).entryList({QStringLiteral("MOD77007.*")}, QDir::Files))
            QFile::remove(office->archive() + u'/' + f);
    }
    bool yellow(int n) const
    {
        // A refused run paints the boxes it complains about yellow. The colour is read from the
        // palette's base, which is the background of a text box, and compared for an exact match.
        return box(n)->palette().color(QPalette::Base) == QColor(Qt::yellow);
    }

    // Null until open() is called. The window belongs to the fixture, so pointers to its controls
    // obtained through find() are dead after reset() or after another open().
    std::unique_ptr<SUPMAGNE> window;
};

// The state that the other tests start from: both declarations on the left, the five parts ticked,
// no sender, the first send type, and the archive as the target folder.
TEST_F(SendWindow, LoadsDeclarationsAndDefaults)
{
    open();
    // The fiscal code takes 16 columns in a row of the list. A company's code has 11 digits, so 5
    // blanks fill it up and one more separates it from the name: six blanks in the second row, one
    // in the first.
    EXPECT_EQ(lines(list("List1")), QStringList({QStringLiteral("001 RSSMRA80A01H501U Rossi Mario"),
                                                 QStringLiteral("002 01234567890      Alfa Srl")}));
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral(" Gestione Modello 770/2007 (Semplificato) - Generazione file per "
                             "invio telematico modello 770/2007 semplificato"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(check(i)->value(), 1);
    // An empty box shows zeros to the width of its mask, three for the sender's code and two for
    // the sender type. Tests compare with these texts, and not with an empty one, to see that
    // nothing is chosen.
    EXPECT_EQ(box(0)->text(), QStringLiteral("000"));
    EXPECT_EQ(box(1)->text(), QStringLiteral("00"));
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("Option1_0"))->isChecked());
    // The label may shorten a long folder in the middle, so the path is read through shownPath()
    // and not from the label's text. The slash at the end is part of what the label shows.
    EXPECT_EQ(txtest::shownPath(find<QLabel>(QStringLiteral("Label6"))),
              office->archive() + QStringLiteral("/"));
}

TEST_F(SendWindow, DeclarationsMoveBetweenTheLists)
{
    open();
    // Row 1 is moved before row 0 so that the order of choice differs from the order of the codes.
    // The list on the right must then read 002, 001: it appends and does not sort.
    doubleClick(list("List1"), 1);
    doubleClick(list("List1"), 0);
    EXPECT_EQ(lines(list("List2")).value(0).left(3), QStringLiteral("002"));
    EXPECT_EQ(lines(list("List2")).value(1).left(3), QStringLiteral("001"));
    EXPECT_EQ(list("List1")->count(), 0);
    // Moves 002 back and leaves 001 on the right. The click on "select all" that follows therefore
    // has one row to append, and the right-hand list comes out as 001, 002, the reverse of the
    // order above.
    doubleClick(list("List2"), 0);
    EXPECT_EQ(lines(list("List1")), QStringList({QStringLiteral("002 01234567890      Alfa Srl")}));

    click(QStringLiteral("cmdseltutti"));
    EXPECT_EQ(lines(list("List2")).value(0).left(3), QStringLiteral("001"));
    EXPECT_EQ(list("List2")->count(), 2);
    // Nothing is left to move now, so the second click on the same button is answered with a
    // message, which needs its answer queued. The count of 2 checked after it shows that the
    // refusal neither doubles the rows nor drops them.
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdseltutti"));
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Non esistono aziende da selezionare"));
    EXPECT_EQ(office->dialogs.last().title, QStringLiteral("ATTENZIONE"));
    EXPECT_EQ(list("List2")->count(), 2);
    click(QStringLiteral("cmddeseleztutti"));
    EXPECT_EQ(list("List2")->count(), 0);
    EXPECT_EQ(list("List1")->count(), 2);
}

// Each send type ticks its own set of the five parts, and the presets replace what was ticked
// before instead of adding to it. The last case brings all five back, which the button tested at
// the end then starts from.
TEST_F(SendWindow, SendTypesPresetTheParts)
{
    open();
    const struct
    {
        // The option's index and the value expected in each of the five check boxes, in the order
        // Check1_0 to Check1_4. Option 0 is chosen when the window opens, so the table runs from 3
        // down to 0 and every click is a change of option.
        int option;
        int parts[5];
    } cases[] = {
        {3, {1, 0, 1, 1, 1}}, {2, {1, 1, 0, 1, 1}}, {1, {1, 1, 1, 0, 0}}, {0, {1, 1, 1, 1, 1}}};
    for (const auto &c : cases) {
        click(QStringLiteral("Option1_%1").arg(c.option));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(check(i)->value(), c.parts[i]) << c.option << " box " << i;
    }
    // The button works as a switch. The first click leaves all parts ticked and turns its caption
    // into the offer to untick them, and the second click does so. A test that wants no part at
    // all therefore clicks it twice.
    click(QStringLiteral("Cmdselquadri"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("Cmdselquadri"))->text(),
              QStringLiteral("Deseleziona tutti i quadri"));
    click(QStringLiteral("Cmdselquadri"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(check(i)->value(), 0);
}

// The three look-ups share one frame and one list, filled according to the button pressed. The
// test follows the values from the list into the boxes and checks that the sender and the
// presenting company exclude each other.
TEST_F(SendWindow, LookUpsFillTheSenderBoxes)
{
    open();
    click(QStringLiteral("CMDAPRILIST_0"));
    // The sender 006 that SetUp also stored is missing from the list, so the look-up filters the
    // table and does not merely show it.
    EXPECT_EQ(lines(list("ListTabmin")), QStringList({QStringLiteral("005 Studio Verdi")}));
    doubleClick(list("ListTabmin"), 0);
    EXPECT_EQ(box(0)->text(), QStringLiteral("005"));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("Framecodif"))->isVisible());

    // An entry of this list can take more than one line. A double-click on a continuation line has
    // to give the code of the entry it belongs to, so row 8 yields 10, while row 1 yields 01.
    click(QStringLiteral("CMDAPRILIST_1"));
    doubleClick(list("ListTabmin"), 8); // a continuation line of "10 - C.A.F. ..."
    EXPECT_EQ(box(1)->text(), QStringLiteral("10"));
    click(QStringLiteral("CMDAPRILIST_1"));
    doubleClick(list("ListTabmin"), 1);
    EXPECT_EQ(box(1)->text(), QStringLiteral("01"));

    // The third look-up lists the declarations. Row 1 is the company, whose code goes into box 2
    // and its fiscal code, padded to 16, into box 3. The sender 005 chosen above is back to 000,
    // because the two ways of naming a sender cannot stand together.
    click(QStringLiteral("CMDAPRILIST_2"));
    doubleClick(list("ListTabmin"), 1);
    EXPECT_EQ(box(2)->text(), QStringLiteral("002"));
    EXPECT_EQ(box(3)->text(), cf16(COMPANY));
    EXPECT_EQ(box(0)->text(), QStringLiteral("000"));
    // The same exclusion in the other direction: choosing a sender puts the company's code back to
    // 000 and empties the fiscal code beside it.
    chooseSender(0);
    EXPECT_EQ(box(2)->text(), QStringLiteral("000"));
    EXPECT_EQ(box(3)->text(), QString());

    typeSenderType(QStringLiteral("7"));
    EXPECT_EQ(box(1)->text(), QStringLiteral("07"));
}

// Runs one window through each reason for a refusal. After every one the staging table, the folder
// and the printer must be as before, and the message, its icon, its title and the boxes painted
// yellow must be the right ones.
TEST_F(SendWindow, RefusedRunsChangeNothing)
{
    struct Case
    {
        const char *name;
        // Brings the window from the common starting state to the one fault under test, with
        // everything else in order, so that the single message expected can come from that fault
        // alone.
        std::function<void(SendWindow &)> prepare;
        QString message;
        QList<int> yellowBoxes;
    };
    // The order counts. The steps before each case reset the declarations and the parts, but do
    // not touch the sender or the options for amounts and for the kind of creation. The case
    // without a sender thus stands before those that choose one, and the case with decimals stands
    // last.
    const Case cases[] = {
        {"no declaration",
         [](SendWindow &) {},
         QStringLiteral("ATTENZIONE !!! Nessuna dichiarazione selezionata\rImpossibile generare "
                        "file per invio telematico"),
         {}},
        {"no part",
         [](SendWindow &t) {
             t.click(QStringLiteral("cmdseltutti"));
             // Two clicks on the switch: the first leaves all five parts ticked and the second
             // unticks them. One click would leave every part chosen, and the run would stop at
             // the missing sender instead.
             t.click(QStringLiteral("Cmdselquadri"));
             t.click(QStringLiteral("Cmdselquadri"));
         },
         QStringLiteral("ATTENZIONE !! Nessun modulo selezionato"),
         {}},
        {"no sender",
         [](SendWindow &t) {
             t.click(QStringLiteral("cmdseltutti"));
             // Type 1 is an accepted one, so the refusal can come only from the missing sender.
             // Both boxes that could have held one turn yellow, the sender's code and the
             // presenting company's.
             t.typeSenderType(QStringLiteral("1"));
         },
         QStringLiteral("ATTENZIONE !!! Anagrafica fornitore o Codice Azienda presentatrice .... "
                        "obbligatorio\r\rSelezionare i dati necessari"),
         {0, 2}},
        {"sender type 5",
         [](SendWindow &t) {
             t.click(QStringLiteral("cmdseltutti"));
             t.chooseSender(0);
             // The sender is chosen and the type is the single thing wrong: 5 is not among 1, 6,
             // 7, 8 and 10. The box of the type alone is expected in yellow.
             t.typeSenderType(QStringLiteral("5"));
         },
         QStringLiteral("ATTENZIONE !!! Tipo fornitore... Valori ammessi 1/6/7/8/10"),
         {1}},
        {"decimals for sending",
         [](SendWindow &t) {
             t.click(QStringLiteral("cmdseltutti"));
             // Decimals are refused while the creation is for sending, so the test goes to export,
             // takes the decimals there and comes back. The window lets the combination stand
             // until the run starts, and the run is what refuses it.
             t.click(QStringLiteral("Option3_1"));
             t.click(QStringLiteral("Option2_1"));
             t.click(QStringLiteral("Option3_0"));
             t.chooseSender(0);
             t.typeSenderType(QStringLiteral("1"));
         },
         QStringLiteral("ATTENZIONE !!! Importi non troncati non ammessi nella creazione per "
                        "invio\r\rSelezionare 'Importi troncati'"),
         {}},
    };
    open();
    // One foreign row in the staging table, put there while the window is open. If a refused run
    // emptied or refilled the table, the count of 1 checked after each case would change.
    DATABASE.execute(
        QStringLiteral("INSERT INTO SUPPMAGNETICO (CODAZI, CAMPO) VALUES ('999', 'X')"));
    for (const Case &c : cases) {
        click(QStringLiteral("cmddeseleztutti"));
        // Choosing another send type and then the first one again makes the presets act, which
        // ticks all five parts. A click on the option already chosen might change nothing after a
        // case that unticked them.
        click(QStringLiteral("Option1_1"));
        click(QStringLiteral("Option1_0"));
        c.prepare(*this);
        // The boxes are forgotten after the case is prepared and before the run, so the size of 1
        // checked below counts the run's own messages and nothing shown on the way.
        office->dialogs.clear();
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdgenera_0"));
        ASSERT_EQ(office->dialogs.shown().size(), 1) << c.name;
        EXPECT_EQ(office->dialogs.last().text, c.message) << c.name;
        EXPECT_EQ(office->dialogs.last().icon, vbCritical) << c.name;
        EXPECT_EQ(office->dialogs.last().title, window->windowTitle()) << c.name;
        for (int n : c.yellowBoxes)
            EXPECT_TRUE(yellow(n)) << c.name << " box " << n;
        EXPECT_EQ(staged(), 1) << c.name;
        EXPECT_FALSE(QFile::exists(file(1))) << c.name;
        EXPECT_TRUE(printer.endedJobs().isEmpty());
    }
}

// A refusal is not wholly without effect on the window when the file is meant for sending: the
// part for the cover page is ticked again before the check of the sender type fails, and the focus
// goes to the box that has to be corrected.
TEST_F(SendWindow, RefusalsInSendingModeTickTheCoverPageAndFocusTheType)
{
    open();
    click(QStringLiteral("cmdseltutti"));
    click(QStringLiteral("Option1_0"));
    // The first part is unticked by hand here, and the check that follows makes sure of it;
    // otherwise the value of 1 expected after the refusal would prove nothing. The click goes to
    // the left edge for the same reason as in click().
    QTest::mouseClick(check(0), Qt::LeftButton, {}, QPoint(4, check(0)->height() / 2));
    ASSERT_EQ(check(0)->value(), 0);
    chooseSender(0);
    // A two-digit type just past the accepted 10, so the check is on the list of values and not on
    // the number of digits.
    typeSenderType(QStringLiteral("11"));
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdgenera_0"));
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("ATTENZIONE !!! Tipo fornitore... Valori ammessi 1/6/7/8/10"));
    EXPECT_EQ(check(0)->value(), 1);
    EXPECT_EQ(QApplication::focusWidget(), box(1));
}

// Covers the choice of another folder together with the presenting company as sender, the second
// way of filling record A.
TEST_F(SendWindow, ChosenFolderReceivesTheFile)
{
    // The folder is made before the window opens, so that the list of folders already holds it
    // when it is first filled.
    QDir().mkpath(office->archive() + QStringLiteral("/uscita"));
    open();
    QListWidget *folders = find<QListWidget>(QStringLiteral("Dir1_list"));
    const QStringList shown = lines(folders);
    // Folders in this list are indented by their depth, so the name is matched with any number of
    // blanks in front. The row found is checked before it is used, since indexOf() gives -1 when
    // there is none.
    const int row = int(shown.indexOf(QRegularExpression(QStringLiteral("^ *uscita$"))));
    ASSERT_GE(row, 0);
    doubleClick(folders, row);
    const QString target = office->archive() + QStringLiteral("/uscita/");
    EXPECT_EQ(txtest::shownPath(find<QLabel>(QStringLiteral("Label6"))), target);
    click(QStringLiteral("cmdseltutti"));
    click(QStringLiteral("CMDAPRILIST_2"));
    // Row 0 of the third look-up is declaration 001, the person. The sender type 10 and that
    // fiscal code then stand side by side in record A: 2 characters from position 21 and 16 after
    // them, the 18 compared below.
    doubleClick(list("ListTabmin"), 0);
    typeSenderType(QStringLiteral("10"));
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdgenera_0"));
    const QStringList records = txtest::readTelematicFile(target + QStringLiteral("MOD77007.001"));
    // One record A, one B for each of the two declarations and one Z. With no certifications in
    // the database, that is the whole file, and the same count of 4 appears in the other tests
    // that write both.
    ASSERT_EQ(records.size(), 4);
    // The presenting company sends: its fiscal code in record A.
    EXPECT_EQ(field(records[0], 21, 18), QStringLiteral("10") + PERSON);
    // file(1) is the first name in the archive folder itself, which must stay empty: the file went
    // into the chosen folder and was not written in both.
    EXPECT_FALSE(QFile::exists(file(1)));
}

// The tables can be closed by hand and again by whatever closes the window, so a second call has
// to find them closed and do nothing: no error and no message.
TEST_F(SendWindow, ClosingTheTablesTwiceIsQuiet)
{
    open();
    window->CHIUDITAB();
    window->CHIUDITAB();
    EXPECT_FALSE(RSFRONTESPIZIO.isOpen());
    EXPECT_FALSE(RSANAFORNMAGNETICO.isOpen());
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

// No declaration is chosen here, which is itself a reason for a refusal. Only the message about
// the numbers appears, which shows that the free number is looked for before anything the user
// chose.
TEST_F(SendWindow, EveryNumberTakenStopsBeforeAnyOtherCheck)
{
    // The number is the three-digit extension of the file, so 999 empty files use up the whole
    // range. Their content does not matter; a name that exists counts as taken.
    for (int n = 1; n <= 999; ++n) {
        QFile f(file(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    open();
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdgenera_0"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Attenzione !!!\r\rNumerazione esaurita per nomi file 770/2007 "
                             "presenti nella cartella:\r\r") +
                  (office->archive() + QStringLiteral("/")).toUpper() +
                  QStringLiteral("\r\rProcedere alla cancellazione dei file non utilizzati "
                                 "oppure spostarli in un'altra cartella\r"));
    EXPECT_EQ(office->dialogs.last().icon, vbInformation);
}

// Four complete runs in one window, one for each send type, with a file already in the folder. It
// checks the records, the reset of the window after each run, the numbering from one run to the
// next and the summaries at the end.
TEST_F(SendWindow, WholeRunWritesTheFileForEachSendTypeAndPrintsTheSummary)
{
    {
        // The first number is taken by a file with known content. The runs must pass over it,
        // which is why the numbers expected start at 2, and the content is read again at the end
        // to see that it was not touched.
        QFile existing(file(1));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("kept");
    }
    open();
    const struct
    {
        // The send type is the option's index plus 1 and opens the block of 20 characters at
        // position 796. Eight digits of a counter follow: 3 for the first type and 6 for the
        // third, the values SetUp put in FR_43 and FR_71, and zeros for the other two.
        int option;
        const char *block796; // send type and counters of record B
    } cases[] = {{0, "10000000300000000000"},
                 {1, "20000000000000000000"},
                 {2, "30000000600000000000"},
                 {3, "40000000000000000000"}};
    // Each run follows another in the same window, as in an office: nothing of the previous
    // run's files may reach the next one.
    int number = 2;
    for (const auto &c : cases) {
        // A finished run empties the choices, the sender and the send type, so each turn of the
        // loop makes all of them again. This also means that a case cannot pass on what an earlier
        // one had chosen.
        click(QStringLiteral("cmdseltutti"));
        click(QStringLiteral("Option1_%1").arg(c.option));
        chooseSender(0);
        typeSenderType(QStringLiteral("1"));
        office->dialogs.clear();
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdgenera_0"));
        ASSERT_EQ(office->dialogs.shown().size(), 1) << c.option;
        EXPECT_TRUE(office->dialogs.last().text.startsWith(
            QStringLiteral("Generazione file per invio telematico terminato")))
            << office->dialogs.last().text.toStdString();

        const QStringList records = txtest::readTelematicFile(file(number));
        ASSERT_EQ(records.size(), 4) << c.option;
        // The 23 characters are the fixed 77S07, the sender type 01 and the 16 of the sender's
        // fiscal code: 5 + 2 + 16. The 1 typed into the box has become 01.
        EXPECT_EQ(field(records[0], 16, 23), QStringLiteral("77S0701VRDGPP60C03L219K"));
        EXPECT_EQ(field(records[1], 1, 17), QStringLiteral("B") + PERSON);
        // The producer's fiscal code in each record, 11 digits filled with blanks to 16. The test
        // of the default code reads the same position and finds eleven zeros there.
        EXPECT_EQ(field(records[1], 74, 16), QStringLiteral("11122233344     "));
        EXPECT_EQ(field(records[1], 796, 20), QString::fromLatin1(c.block796)) << c.option;
        EXPECT_EQ(field(records[2], 1, 17), QStringLiteral("B") + cf16(COMPANY));
        EXPECT_EQ(field(records[2], 832, 17), QStringLiteral("12345678901234567"));
        // Record Z counts the records of the file by kind. The first nine digits say 2, for the
        // two records B, and the other 36 are zeros, since no other kind was written.
        EXPECT_EQ(field(records[3], 16, 45),
                  QStringLiteral("000000002000000000000000000000000000000000000"));
        // The run takes its own rows out of the staging table when it is done, so that the next
        // one starts from an empty table.
        EXPECT_EQ(staged(), 0);

        // The window is back at its defaults.
        EXPECT_EQ(list("List2")->count(), 0);
        EXPECT_EQ(list("List1")->count(), 2);
        EXPECT_EQ(box(0)->text(), QStringLiteral("000"));
        EXPECT_TRUE(find<QRadioButton>(QStringLiteral("Option1_0"))->isChecked());
        // Each run leaves its file in the folder, so the next free number is one higher: the four
        // runs write 002 to 005.
        ++number;
    }
    QFile kept(file(1));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArrayLiteral("kept"));
    txtest::screenshot(window.get(), QStringLiteral("supmagne_after_runs"));

    const QList<RecordingPrinter::Job> jobs = printer.endedJobs();
    // One job for each run, in the order of the runs, so jobs[3] further down is the summary of
    // send type 4. Jobs are taken once they have ended.
    ASSERT_EQ(jobs.size(), 4);
    const QStringList lines = jobs.first().lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Importi troncati - Valido per invio")));
    EXPECT_TRUE(txtest::printedPaths(lines, QStringLiteral("NOME FILE ")).contains(file(2)));
    // The list of files keeps to the sheet, whatever the archive folder.
    const qsizetype notes =
        lines.indexOf(QStringLiteral("NOTE IMPORTANTI DA LEGGERE ATTENTAMENTE"));
    ASSERT_GT(notes, 0);
    // Only the part above the notes is measured. The slice stops one line short of their heading,
    // and the text of the notes below it is not held to 80 columns by this check.
    for (const QString &line : lines.mid(0, notes - 1))
        EXPECT_LE(line.size(), 80) << line.toStdString();
    // mid(5) cuts the first five characters, 0001-, so the text looked for begins with 001 and the
    // fiscal code. It is filled to 60 columns, after which come the five flags for the parts, S
    // for a part written and N for one that is not.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("0001-001 RSSMRA80A01H501U Rossi Mario").mid(5).leftJustified(60) +
        QStringLiteral(" S N N N N")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" NOTE IMPORTANTI DA LEGGERE ATTENTAMENTE").mid(1)));
    // The heading of the columns starts at 61 where the flags above start after 60 columns and a
    // blank, so each letter stands over its own flag.
    EXPECT_TRUE(jobs[3].lines().contains(
        QStringLiteral("Tipo invio 4 - Solo certif-lav.aut.").leftJustified(61) +
        QStringLiteral("F D A T X")));
}

// The producer's fiscal code still at its default, or missing: the run asks before it stages or
// writes anything, No being the default answer; No leaves the folder and the choices as they were,
// Yes writes the file with the default code.
TEST_F(SendWindow, DefaultProducerCodeIsAskedAboutBeforeAnyFile)
{
    // The path of the settings file is part of the question, so the text is put together here at
    // run time. The parts around it have to match to the last line break, since the whole text is
    // compared.
    const QString question =
        QStringLiteral("Attenzione !!!\r\rIl codice fiscale del produttore del software e' ancora "
                       "quello predefinito 00000000000\re verrebbe scritto in tutti i record dei "
                       "file.\r\rImpostare il codice corretto nel file delle impostazioni\r") +
        office->settingsFile() +
        QStringLiteral("\ralla voce CODICEFISCALEPRODUTTORE: le 11 cifre del codice fiscale della "
                       "Veldorant servizi, produttore del software, da richiedere alla sua "
                       "assistenza.\r\rGenerare comunque i file ?");
    const struct
    {
        const char *what;
        // Two ways to the same state: the setting removed, or present with the default value. Both
        // must lead to the same question and to the same eleven zeros in the file.
        bool remove;
    } cases[] = {{"the default", false}, {"no setting", true}};
    int number = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.remove)
            office->removeSetting(QStringLiteral("CODICEFISCALEPRODUTTORE"));
        else
            office->setSetting(QStringLiteral("CODICEFISCALEPRODUTTORE"),
                               QStringLiteral("00000000000"));
        // A new window for each case, opened after the setting was changed, so the case does not
        // depend on when the window reads the setting.
        open();
        click(QStringLiteral("cmdseltutti"));
        chooseSender(0);
        typeSenderType(QStringLiteral("1"));
        office->dialogs.clear();
        // No is answered first, in the same window that will then be used for Yes. The
        // declarations still chosen after the refusal are what the second click writes, without
        // choosing anything again.
        office->dialogs.answer(vbNo);
        click(QStringLiteral("cmdgenera_0"));
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(office->dialogs.last().text, question);
        EXPECT_EQ(office->dialogs.last().icon, vbQuestion);
        // The second button is the default, so a user who presses Enter without reading does not
        // start the run.
        EXPECT_EQ(office->dialogs.last().buttons, vbYesNo + vbDefaultButton2);
        EXPECT_EQ(office->dialogs.last().title, window->caption());
        EXPECT_FALSE(QFile::exists(file(number)));
        EXPECT_EQ(list("List2")->count(), 2) << "the choices stay";

        // Two answers this time, the question and the closing message. pending() at 0 afterwards
        // shows that both boxes really came up; a run that skipped the question would leave one
        // answer over.
        office->dialogs.answer(vbYes);
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdgenera_0"));
        EXPECT_EQ(office->dialogs.pending(), 0);
        const QStringList records = txtest::readTelematicFile(file(number));
        ASSERT_EQ(records.size(), 4);
        EXPECT_EQ(field(records[1], 74, 16), QStringLiteral("00000000000     "));
        // The file of the first case stays in the folder, so the second case has to find its own
        // under the next number.
        ++number;
    }
}

// With the staging table held by another program, the run says so before it asks anything.
TEST_F(SendWindow, ATableInUseIsToldBeforeTheProducerQuestion)
{
    // The default code would raise the question tested above. Here it must not come up, because
    // the run finds the table held first, and one box in all is expected.
    office->setSetting(QStringLiteral("CODICEFISCALEPRODUTTORE"), QStringLiteral("00000000000"));
    open();
    click(QStringLiteral("cmdseltutti"));
    chooseSender(0);
    typeSenderType(QStringLiteral("1"));
    db::StagingOwner other;
    // A second owner in the same process stands in for the other program. It stays in scope across
    // the click, so the table is held for the whole attempt.
    ASSERT_TRUE(other.take(office->yearDatabase()));
    office->dialogs.clear();
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdgenera_0"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_TRUE(office->dialogs.last().text.startsWith(
        QStringLiteral("Attenzione !!!!\rL'archivio di appoggio dei file telematici\r")))
        << office->dialogs.last().text.toStdString();
    EXPECT_EQ(office->dialogs.last().icon, vbCritical);
    EXPECT_FALSE(QFile::exists(file(1)));
}

// Two lines cross the file list above and below its order options.
TEST_F(SendWindow, TheFileListDrawsItsTwoLines)
{
    open();
    // An empty file is enough. With no telematic file in the folder the button would answer with a
    // message and the frame would stay hidden.
    QFile f(file(1));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    click(QStringLiteral("Cmdcancella_0"));
    auto *frame = find<QWidget>(QStringLiteral("FrameListaFile"));
    ASSERT_TRUE(frame->isVisible());
    // The distance of each line from the top in the units of the form, which kit::pixels()
    // converts together with the rest of the rectangle. The position is checked here, and the
    // picture below shows that something is painted there.
    const int heights[] = {3075, 3375};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto *line = frame->findChild<QFrame *>(QStringLiteral("Line1_%1").arg(i));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->frameShape(), QFrame::HLine);
        EXPECT_EQ(line->geometry(), kit::pixels({60, heights[i], 5580, 15}));
        // Drawn: the frame's picture holds a dark row across the line.
        const QImage picture = frame->grab().toImage();
        const QRect drawn = line->geometry();
        int dark = 0;
        for (int y = drawn.top(); y <= drawn.bottom(); ++y)
            for (int x = drawn.left(); x <= drawn.right(); ++x)
                dark += qGray(picture.pixel(x, y)) < 80 ? 1 : 0;
        EXPECT_GE(dark, drawn.width() * 9 / 10);
    }
}

// An export can be made without a sender and with decimals, two things that are refused for
// sending. The file and the summary must show that it is not one to send.
TEST_F(SendWindow, ExportWithDecimalsCarriesNoSender)
{
    open();
    click(QStringLiteral("cmdseltutti"));
    // Export has to be chosen before the decimals: with a creation for sending, the click on the
    // decimals is turned back.
    click(QStringLiteral("Option3_1"));
    click(QStringLiteral("Option2_1"));
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdgenera_0"));
    const QStringList records = txtest::readTelematicFile(file(1));
    ASSERT_EQ(records.size(), 4);
    // Where a sender would stand, the file has the type 00 after the fixed 77S07 and 16 blanks for
    // the fiscal code, again 23 characters in all.
    EXPECT_EQ(field(records[0], 16, 23), QStringLiteral("77S0700") + QString(16, QLatin1Char(' ')));
    EXPECT_TRUE(printer.endedJobs().value(0).lines().contains(
        QStringLiteral("Importi non troncati - Non valido per invio")));
}

// The option itself goes back to truncated amounts when the creation is for sending, without a
// message. The global SWNONTRONCATI is checked as well as the button, since the two could
// otherwise disagree.
TEST_F(SendWindow, DecimalsCannotBeChosenForSending)
{
    open();
    click(QStringLiteral("Option2_1"));
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("Option2_0"))->isChecked());
    EXPECT_EQ(SWNONTRONCATI, 0);
}

// Goes through the list of files from an empty folder to the removal of the last file. While the
// list is open the rest of the window is disabled, and it is enabled again when the list closes.
TEST_F(SendWindow, FileListShowsAndDeletesTheTelematicFiles)
{
    open();
    office->dialogs.answer(vbOK);
    click(QStringLiteral("Cmdcancella_0"));
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Nessun file presente nella cartella \r\r") + office->archive());
    // Two telematic files and one whose extension is not a number. The third must neither appear
    // in the list nor be removed by the button that deletes everything, although its name begins
    // in the same way.
    for (const char *name : {"MOD77007.001", "MOD77007.002", "MOD77007.BAK"}) {
        QFile f(office->archive() + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    click(QStringLiteral("Cmdcancella_0"));
    ASSERT_TRUE(find<QWidget>(QStringLiteral("FrameListaFile"))->isVisible());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("FrameTutti"))->isEnabled());
    click(QStringLiteral("Option4_1"));
    QStringList shown = lines(list("List4"));
    // Two rows for three files: the one ending in BAK is left out. Each row has a fixed width of
    // 85 and holds the name twice, at its start and again from column 54.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].size(), 85);
    EXPECT_EQ(shown[0].left(15), QStringLiteral("MOD77007.001 - "));
    EXPECT_EQ(shown[0].mid(54, 12), QStringLiteral("MOD77007.001"));

    // The first double-click is answered No and must leave the file alone. The second, on the same
    // row, is answered Yes and removes both the file and its row, so one row is left.
    office->dialogs.answer(vbNo);
    doubleClick(list("List4"), 0);
    EXPECT_TRUE(QFile::exists(file(1)));
    office->dialogs.answer(vbYes);
    doubleClick(list("List4"), 0);
    EXPECT_TRUE(office->dialogs.last().text.startsWith(QStringLiteral("Il file ") + file(1)));
    EXPECT_FALSE(QFile::exists(file(1)));
    EXPECT_EQ(list("List4")->count(), 1);

    // With the last files deleted the list has nothing more to show, so the frame closes by itself
    // and the window can be used again.
    office->dialogs.answer(vbYes);
    click(QStringLiteral("Cmdcancella_1"));
    EXPECT_FALSE(QFile::exists(file(2)));
    EXPECT_TRUE(QFile::exists(office->archive() + QStringLiteral("/MOD77007.BAK")));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("FrameListaFile"))->isVisible());
    EXPECT_TRUE(find<QWidget>(QStringLiteral("FrameTutti"))->isEnabled());
}

} // namespace

namespace {

// One employee certification of the person's declaration 001, its four rows, for the payee, with
// an amount in the field named.
void addPersonCertification(const QString &cfp, const char *field = "LDIP1_1",
                            double amount = 1000.0)
{
    // Inserted without a SEQ, which the database then gives. The other three rows of the
    // certification need that same number to be recognised as parts of it. Inside this function
    // `field` is the name of the column and hides the function that cuts a field out of a record.
    txtest::addRow(QStringLiteral("QUADROLDIP1"), {{"CODAZI", "001"},
                                                   {"CFD", cf16(PERSON)},
                                                   {"CFS", cf16(PERSON)},
                                                   {"CFP", cf16(cfp)},
                                                   {field, amount}});
    // The highest SEQ is that of the row just inserted, as long as the numbers grow and nothing
    // else writes to the table in between. It must therefore be read straight after the first
    // insertion.
    const QVariant seq = DATABASE.scalar(QStringLiteral("SELECT max(SEQ) FROM QUADROLDIP1"));
    for (const char *table : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
        txtest::addRow(QString::fromLatin1(table), {{"CODAZI", "001"},
                                                    {"CFD", cf16(PERSON)},
                                                    {"CFS", cf16(PERSON)},
                                                    {"CFP", cf16(cfp)},
                                                    {"SEQ", seq}});
}

TEST_F(SendWindow, CertificationsLeftOutAreToldAndPrintedWithTheirPayee)
{
    office->openYearDatabase();
    const QString payee = QStringLiteral("BNCLGU75B02F205X");
    const QString orphan = QStringLiteral("ZZZRFN70A01F205Q");
    // Two payees of the person's declaration: one in order, and one registered as an heir, type E,
    // of a deceased payee that no row describes. Both get a complete certification, so the missing
    // deceased payee is the one difference that can keep the second out.
    txtest::addRow(QStringLiteral("PERCETTORI"),
                   {{"CODAZI", "001"}, {"CFP", cf16(payee)}, {"PERC_11", "D"}, {"PERC_1", "B"}});
    txtest::addRow(QStringLiteral("PERCETTORI"), {{"CODAZI", "001"},
                                                  {"CFP", cf16(orphan)},
                                                  {"PERC_11", "E"},
                                                  {"PERC_13", cf16(QStringLiteral("NESSUNO"))}});
    for (const QString &cfp : {payee, orphan})
        addPersonCertification(cfp);
    CHIUDIDATABASE();

    writeEverything(2);

    const QString leftOut = QStringLiteral("001 ") + PERSON + QStringLiteral(" Lav.Dip. ") +
                            orphan + QStringLiteral(" erede senza percettore deceduto NESSUNO");
    // The box naming the certification left out, then the closing message: the two answers
    // writeEverything() was given.
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_TRUE(office->dialogs.shown().first().text.contains(leftOut));
    EXPECT_EQ(office->dialogs.shown().first().title, window->caption());

    const QStringList records = txtest::readTelematicFile(file(1));
    QStringList payees;
    // The payee's fiscal code is at position 30 of a record G. Collecting it from all of them
    // shows that the heir is missing from the whole file, and that the other payee appears there
    // once.
    for (const QString &r : records)
        if (r.at(0) == QLatin1Char('G'))
            payees << field(r, 30, 16);
    EXPECT_EQ(payees, QStringList{cf16(payee)});

    const QStringList lines = printer.endedJobs().value(0).lines();
    const qsizetype heading =
        lines.indexOf(QStringLiteral("Certificazioni non inserite nei file:"));
    ASSERT_GE(heading, 0);
    EXPECT_EQ(printedEntries(lines, heading + 1).value(0), leftOut);
}

// Agent 005 of the company, now presented by the person's declaration: its certifications and its
// section ST line stay under the company's fiscal code, where no declaration's walk reaches them.
// The run names each, saying what happened, and leaves them where they are.
TEST_F(SendWindow, AMovedAgentsRowsLeftUnderTheDeclarationItLeftAreNamed)
{
    // The agent's own row says that 001 presents it, through ASOST_10, while its rows in the other
    // tables still have the company's fiscal code in CFD. This contradiction is what the run has
    // to notice.
    office->openYearDatabase();
    const QString agent = QStringLiteral("09876543210");
    const QString payee = QStringLiteral("BNCLGU75B02F205X");
    txtest::addRow(
        QStringLiteral("ANAGSOSTITUTI"),
        {{"CODAZI", "005"}, {"CFS", cf16(agent)}, {"ASOST_1", "Beta"}, {"ASOST_10", "001"}});
    txtest::addRow(QStringLiteral("PERCETTORI"),
                   {{"CODAZI", "005"}, {"CFP", cf16(payee)}, {"PERC_11", "D"}, {"PERC_1", "B"}});
    txtest::addRow(QStringLiteral("PERCPARCELLE"), {{"CFP", cf16(payee)}, {"APARC_1", "B"}});
    const QMap<QString, QVariant> key{
        {"CODAZI", "005"}, {"CFD", cf16(COMPANY)}, {"CFS", cf16(agent)}, {"CFP", cf16(payee)}};
    // The four parts are given the same SEQ by hand, so that the certification is complete and
    // cannot be left out for a missing part.
    for (const char *table : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"}) {
        QMap<QString, QVariant> row = key;
        row.insert(QStringLiteral("SEQ"), 7);
        txtest::addRow(QString::fromLatin1(table), row);
    }
    QMap<QString, QVariant> fee = key;
    fee.insert({{"LAUT_1", "A"}, {"LAUT_4", 100.0}});
    txtest::addRow(QStringLiteral("QUADROLAUT"), fee);
    txtest::addRow(QStringLiteral("QUADROST"), {{"CODAZI", "005"},
                                                {"CFD", cf16(COMPANY)},
                                                {"CFS", cf16(agent)},
                                                {"ST_1", "012007"},
                                                {"ST_2", 10.0}});
    // One employee certification, one fee and one line of section ST, counted by their first
    // tables alone: 3. It is counted again after the run, since the rows must be named and not
    // removed.
    const auto stored = [] {
        int rows = 0;
        for (const char *table : {"QUADROLDIP1", "QUADROLAUT", "QUADROST"})
            rows += DATABASE
                        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODAZI = '005'")
                                    .arg(QLatin1String(table)))
                        .toInt();
        return rows;
    };
    ASSERT_EQ(stored(), 3);
    CHIUDIDATABASE();

    writeEverything(2);

    // The company's 11 digits are followed by six blanks, five to fill the code to 16 and one as a
    // separator. The period 012007 is filled to the same width below, with ten blanks.
    const QString head = QStringLiteral("002 ") + COMPANY + QStringLiteral("      ");
    const QString why = QStringLiteral(" ditta 005: sostituto ") + agent +
                        QStringLiteral(" presentato da altra dichiarazione (ditta 001)");
    // The three lines are written in alphabetical order on purpose. The printed ones come from two
    // listings and are sorted before the comparison, so a line added here has to keep that order.
    const QStringList named{head + QStringLiteral("Lav.Aut. ") + payee + why,
                            head + QStringLiteral("Lav.Dip. ") + payee + why,
                            head + QStringLiteral("Quadro ST 012007          ") + why};
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    const QString box = office->dialogs.shown().first().text;
    for (const QString &line : named)
        EXPECT_TRUE(box.contains(line)) << box.toStdString();

    const QStringList lines = printer.endedJobs().value(0).lines();
    QStringList printed;
    // Certifications and lines of section ST have a heading each in the summary, so both listings
    // are collected before they are compared with the three names.
    for (const char *heading :
         {"Certificazioni non inserite nei file:", "Righe del quadro ST non inserite nei file:"}) {
        const qsizetype at = lines.indexOf(QLatin1String(heading));
        ASSERT_GE(at, 0) << heading;
        printed << printedEntries(lines, at + 1);
    }
    printed.sort();
    EXPECT_EQ(printed, named);
    EXPECT_EQ(stored(), 3) << "nothing deleted";
}

// Record B announces the counters as the cover page holds them: one typed, or carried from
// elsewhere, that is not the number of modules the run wrote is named in the printed summary, in
// the style of the certifications left out, and goes into the file as it stands.
TEST_F(SendWindow, ACounterOtherThanTheModulesWrittenIsNamedInTheSummary)
{
    // One complete certification against a counter of 3 on the person's cover page. Nothing is
    // wrong with the row itself, so it is written, and the one thing to tell is the difference
    // between the two numbers.
    office->openYearDatabase();
    const QString payee = QStringLiteral("BNCLGU75B02F205X");
    txtest::addRow(QStringLiteral("PERCETTORI"),
                   {{"CODAZI", "001"}, {"CFP", cf16(payee)}, {"PERC_11", "D"}, {"PERC_1", "B"}});
    addPersonCertification(payee);
    CHIUDIDATABASE();

    writeEverything(1);
    ASSERT_EQ(office->dialogs.shown().size(), 1) << "nothing left out: only the closing message";

    // 001 announces 3 employee payees (FR_43) and its file carries one; 002 announces none and
    // carries none, and the self-employed payees agree for both.
    const QStringList lines = printer.endedJobs().value(0).lines();
    const qsizetype heading = lines.indexOf(
        QStringLiteral("Numero percipienti diverso dai moduli scritti (ricalcolare dal "
                       "frontespizio):"));
    ASSERT_GE(heading, 0);
    // The line for 001 is followed at once by the dashes that close the listing. This is how the
    // test sees that 002, whose counter and modules agree, is not named.
    EXPECT_EQ(lines.value(heading + 1),
              QStringLiteral("001 ") + PERSON +
                  QStringLiteral(" Lav.Dip. percipienti 3 diverso dai moduli scritti 1"));
    EXPECT_EQ(lines.value(heading + 2), QString(80, QLatin1Char('-')));

    bool found = false;
    // Position 797 comes right after the send type at 796 and holds eight digits. The flag `found`
    // is needed because the check sits inside a condition: without it the test would pass if the
    // record were missing altogether.
    for (const QString &r : txtest::readTelematicFile(file(1)))
        if (field(r, 1, 17) == QStringLiteral("B") + cf16(PERSON)) {
            found = true;
            EXPECT_EQ(field(r, 797, 8), QStringLiteral("00000003")) << "as the cover page holds it";
        }
    EXPECT_TRUE(found);
}

// Declaration 001 with one certification whose amount is one digit too wide for its field.
void addWideCertification(const QString &payee)
{
    // The payee is registered in full, so the amount is the only reason for leaving something out.
    // The decimals of the amount do not appear in the message, which gives 12345678901234, 14
    // digits.
    txtest::addRow(QStringLiteral("PERCETTORI"),
                   {{"CODAZI", "001"}, {"CFP", cf16(payee)}, {"PERC_11", "D"}, {"PERC_1", "B"}});
    addPersonCertification(payee, "LDIP1_40", 12345678901234.5);
}

// A declaration left out for an amount too wide for its field is named after staging and in the
// summary, and listed under no file; the other declaration is written.
TEST_F(SendWindow, ADeclarationWithAnAmountTooWideIsNamedAndLeftOut)
{
    office->openYearDatabase();
    const QString payee = QStringLiteral("BNCLGU75B02F205X");
    addWideCertification(payee);
    CHIUDIDATABASE();

    writeEverything(2);

    const QString named = QStringLiteral("001 ") + PERSON + QStringLiteral(" Lav.Dip. ") + payee +
                          QStringLiteral(" campo DB001050 importo 12345678901234 troppo lungo");
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_TRUE(office->dialogs.shown().first().text.contains(named))
        << office->dialogs.shown().first().text.toStdString();

    // Only the company's cover page is in the file.
    const QStringList records = txtest::readTelematicFile(file(1));
    // Records A, B and Z. The declaration with the wide amount is left out whole, with its cover
    // page, and not just the certification that carries the amount.
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(field(records[1], 1, 17), QStringLiteral("B") + cf16(COMPANY));

    const QStringList lines = printer.endedJobs().value(0).lines();
    const qsizetype heading = lines.indexOf(
        QStringLiteral("Dichiarazioni non inserite nei file (importo troppo lungo per il campo):"));
    ASSERT_GE(heading, 0);
    EXPECT_EQ(printedEntries(lines, heading + 1).value(0), named);
    // The summary may name the person in the listing of what was left out, but not on a line that
    // also has a file name, which would say that the declaration is in that file.
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(PERSON) && line.contains(QStringLiteral("MOD77007")))
            << line.toStdString();
}

// What the run tells for each kind of row it leaves out: the row under a heading that says what it
// is (a certification, a section ST line, a declaration), and one paragraph that names what the
// office can do about that kind, and about no other kind, in the box and in the printed summary.
struct LeftOutCase
{
    const char *kind;
    // Run after the tables involved have been emptied, so each case states all the rows it depends
    // on and none of them can come from the case before.
    std::function<void()> add; // the rows, added while the database is open
    QStringList named;         // the lines the run names: certifications and section ST lines
    QStringList tooWide;       // the lines of declarations left out for an amount too wide
    QString label;             // the opening words of the paragraph, before its colon
    QStringList steps;         // what the paragraph names for the office to do
};

const QString PAYEE = QStringLiteral("BNCLGU75B02F205X");
const QString OLD_CFS = QStringLiteral("09876543210");
// The same agent after a correction: the two codes differ in their last digit. Rows that keep the
// old one no longer match the agent registered under the new one.
const QString NEW_CFS = QStringLiteral("09876543219");

// Puts together the line the run is expected to show. The item is filled to 16 columns like a
// fiscal code, which suits a payee's code and a period such as 012007 alike, so the reasons line
// up under one another.
QString leftOutLine(const QString &codazi, const QString &cfd, const QString &kind,
                    const QString &item, const QString &reason)
{
    return codazi + u' ' + cf16(cfd) + u' ' + kind + u' ' + cf16(item) + u' ' + reason;
}

// A default QVariant is stored as null, so leaving out the last argument gives an heir without a
// deceased payee, and passing QVariant() as the type gives a payee without a type. Both are cases
// of their own in the table below.
void addPayee(const QString &cfp, const QVariant &type, const QVariant &deceased = {})
{
    txtest::addRow(QStringLiteral("PERCETTORI"), {{"CODAZI", "001"},
                                                  {"CFP", cf16(cfp)},
                                                  {"PERC_1", "B"},
                                                  {"PERC_11", type},
                                                  {"PERC_13", deceased}});
}

// Writes the first of the four parts only. The cases that use it are left out for their company
// code or fiscal code, and that is the reason expected in the message, not the missing parts.
void addCertificationRow(const QString &codazi, const QString &cfd, const QString &cfs)
{
    txtest::addRow(QStringLiteral("QUADROLDIP1"), {{"CODAZI", codazi},
                                                   {"CFD", cf16(cfd)},
                                                   {"CFS", cf16(cfs)},
                                                   {"CFP", cf16(PAYEE)},
                                                   {"LDIP1_1", 10.0}});
}

// An agent that the person's declaration 001 presents.
void addAgentOf001(const QString &codazi, const QString &cfs)
{
    txtest::addRow(
        QStringLiteral("ANAGSOSTITUTI"),
        {{"CODAZI", codazi}, {"CFS", cf16(cfs)}, {"ASOST_1", "Beta"}, {"ASOST_10", "001"}});
}

// The smallest line of section ST: the period and one amount. The period is also what names the
// line in the messages.
void addSectionStLine(const QString &codazi, const QString &cfd, const QString &cfs)
{
    txtest::addRow(QStringLiteral("QUADROST"), {{"CODAZI", codazi},
                                                {"CFD", cf16(cfd)},
                                                {"CFS", cf16(cfs)},
                                                {"ST_1", "012007"},
                                                {"ST_2", 10.0}});
}

const QString PAYEES_ITEM =
    QStringLiteral("'Percettori Lavoro dipendente / Assimilati /Assistenza fiscale'");
const QString FULL_IMPORT = QStringLiteral("'Importazione dati per mod.770/2007 da Vendaro'");
const QString SELECTIVE_IMPORT =
    QStringLiteral("'Importazione Selettiva dati per mod.770/2007 da Vendaro'");
const QString AGENTS_ITEM =
    QStringLiteral("'Sostituti  (anagrafiche di ditte da operazioni straordinarie e successioni)'");

// Builds the whole table anew at each call. The test goes through it twice, once to collect the
// labels and once to run the cases; the lambdas touch the database only when `add` is called.
QList<LeftOutCase> leftOutCases()
{
    const auto person = [](const char *kind, const QString &item, const QString &reason) {
        return leftOutLine(QStringLiteral("001"), PERSON, QLatin1String(kind), item, reason);
    };
    const QString wideLine = QStringLiteral("001 ") + PERSON + QStringLiteral(" Lav.Dip. ") +
                             PAYEE +
                             QStringLiteral(" campo DB001050 importo 12345678901234 troppo lungo");
    // Begins with a blank because it follows directly on an item already filled to its 16 columns.
    // The reasons passed through leftOutLine() have none, since that function puts the separator
    // in.
    const QString moved = QStringLiteral(" ditta 005: sostituto ") + OLD_CFS +
                          QStringLiteral(" presentato da altra dichiarazione (ditta 001)");
    const QString oldCode = QStringLiteral("ditta 101: codice fiscale sostituto ") + OLD_CFS +
                            QStringLiteral(" diverso da quello del sostituto");
    const QString unregistered =
        QStringLiteral("ditta 105: codice ditta senza anagrafica (sostituto ") + OLD_CFS + u')';
    return {
        {"employee payee missing from the registry",
         [] { addPersonCertification(PAYEE); },
         {person("Lav.Dip.", PAYEE, QStringLiteral("percettore non in anagrafica"))},
         {},
         QStringLiteral("Percettore lav.dip. non in anagrafica"),
         {PAYEES_ITEM}},
        {"payee without a type",
         [] {
             addPayee(PAYEE, QVariant());
             addPersonCertification(PAYEE);
         },
         {person("Lav.Dip.", PAYEE, QStringLiteral("tipo percettore mancante"))},
         {},
         QStringLiteral("Tipo percettore mancante"),
         {PAYEES_ITEM}},
        {"heir whose deceased payee is missing",
         [] {
             // The heir's row names a deceased payee who has no row of his own. The case after
             // this one leaves the name out as well, which is another reason with other steps,
             // since the export and not the registry has to be corrected.
             addPayee(PAYEE, QStringLiteral("E"), cf16(QStringLiteral("VRDGPP40C03L219Y")));
             addPersonCertification(PAYEE);
         },
         {person("Lav.Dip.", PAYEE,
                 QStringLiteral("erede senza percettore deceduto VRDGPP40C03L219Y"))},
         {},
         QStringLiteral("Erede senza percettore deceduto"),
         {PAYEES_ITEM, QStringLiteral("tipo X")}},
        {"heir whose row names no deceased payee, as only an export leaves one",
         [] {
             addPayee(PAYEE, QStringLiteral("E"));
             addPersonCertification(PAYEE);
         },
         {person("Lav.Dip.", PAYEE,
                 QStringLiteral("erede senza codice fiscale del percettore deceduto"))},
         {},
         QStringLiteral("Erede senza codice fiscale del percettore deceduto"),
         {QStringLiteral("Correggere l'erede nella procedura paghe"),
          QStringLiteral("ripetere l'esportazione dati"), SELECTIVE_IMPORT}},
        {"employee certification that lacks a part",
         [] {
             addPayee(PAYEE, QStringLiteral("D"));
             addPersonCertification(PAYEE);
             // Takes away one of the four parts after a complete certification was written, so the
             // remaining parts still agree in their SEQ and the gap is the only fault.
             DATABASE.execute(QStringLiteral("DELETE FROM QUADROLDIP3"));
         },
         {person("Lav.Dip.", PAYEE, QStringLiteral("certificazione incompleta"))},
         {},
         QStringLiteral("Certificazione incompleta"),
         {QStringLiteral("'Certificazioni Lavoro dipendente / Assimilati /Assistenza fiscale'"),
          QStringLiteral("memorizzarla")}},
        {"self-employed payee missing from the registry",
         [] {
             txtest::addRow(QStringLiteral("QUADROLAUT"), {{"CODAZI", "001"},
                                                           {"CFD", cf16(PERSON)},
                                                           {"CFS", cf16(PERSON)},
                                                           {"CFP", cf16(PAYEE)},
                                                           {"LAUT_1", "A"},
                                                           {"LAUT_4", 100.0}});
         },
         {person("Lav.Aut.", PAYEE, QStringLiteral("percettore non in anagrafica"))},
         {},
         QStringLiteral("Percettore lav.aut. non in anagrafica"),
         {QStringLiteral("'Percettori Lavoro autonomo / Provvigioni / Redditi diversi'")}},
        {"row under the declarant's code with another fiscal code",
         [] { addCertificationRow(QStringLiteral("001"), PERSON, OLD_CFS); },
         {person("Lav.Dip.", PAYEE,
                 QStringLiteral("codice fiscale sostituto ") + OLD_CFS +
                     QStringLiteral(" diverso dal dichiarante"))},
         {},
         QStringLiteral("Codice fiscale sostituto diverso"),
         {FULL_IMPORT}},
        {"agent's rows under its fiscal code of before a correction",
         [] {
             // The agent is registered under the new code and its two rows keep the old one. The
             // expected reason speaks of the code and not of an unknown company, because company
             // code 101 is known.
             addAgentOf001(QStringLiteral("101"), NEW_CFS);
             addCertificationRow(QStringLiteral("101"), PERSON, OLD_CFS);
             addSectionStLine(QStringLiteral("101"), PERSON, OLD_CFS);
         },
         {person("Lav.Dip.", PAYEE, oldCode),
          person("Quadro ST", QStringLiteral("012007"), oldCode)},
         {},
         QStringLiteral("Codice fiscale sostituto diverso"),
         {FULL_IMPORT}},
        {"agent another declaration presents",
         [] {
             // The agent belongs to 001 while its rows lie under the company's fiscal code. The
             // lines expected therefore begin with 002, the declaration that holds the rows, and
             // mention 001 as the one that presents the agent.
             addAgentOf001(QStringLiteral("005"), OLD_CFS);
             addCertificationRow(QStringLiteral("005"), COMPANY, OLD_CFS);
             addSectionStLine(QStringLiteral("005"), COMPANY, OLD_CFS);
         },
         {QStringLiteral("002 ") + cf16(COMPANY) + QStringLiteral(" Lav.Dip. ") + PAYEE + moved,
          QStringLiteral("002 ") + cf16(COMPANY) + QStringLiteral(" Quadro ST 012007          ") +
              moved},
         {},
         QStringLiteral("Sostituto presentato da altra dichiarazione"),
         {FULL_IMPORT, SELECTIVE_IMPORT}},
        {"rows of a company code that no agent and no declaration holds",
         [] {
             // Company code 105 gets rows but no agent and no cover page. The advice expected has
             // one step more than in the case before, the window where agents are registered.
             addCertificationRow(QStringLiteral("105"), PERSON, OLD_CFS);
             addSectionStLine(QStringLiteral("105"), PERSON, OLD_CFS);
         },
         {person("Lav.Dip.", PAYEE, unregistered),
          person("Quadro ST", QStringLiteral("012007"), unregistered)},
         {},
         QStringLiteral("Ditta senza anagrafica"),
         {FULL_IMPORT, SELECTIVE_IMPORT, AGENTS_ITEM}},
        {"declaration with an amount too wide",
         [] { addWideCertification(PAYEE); },
         {},
         {wideLine},
         QStringLiteral("Importo troppo lungo"),
         {QStringLiteral("correggere gli importi indicati")}},
    };
}

TEST_F(SendWindow, EveryKindOfRowLeftOutIsToldWithAStepTheOfficeCanTake)
{
    const QStringList labels = [] {
        QStringList all;
        for (const LeftOutCase &c : leftOutCases())
            all << c.label + u':';
        // Two cases share the label about a different fiscal code. Left in twice, it would be
        // counted twice for the one paragraph it opens, and the count of exactly 1 below would
        // fail.
        all.removeDuplicates();
        return all;
    }();
    const QString dashes(80, QLatin1Char('-'));
    for (const LeftOutCase &c : leftOutCases()) {
        SCOPED_TRACE(c.kind);
        // The old window goes before the tables are emptied, and the printed jobs and boxes are
        // cleared with it, so that first() and value(0) below refer to this case.
        window.reset();
        printer.jobs.clear();
        office->dialogs.clear();
        office->openYearDatabase();
        // Every table that any case writes to is emptied. A new case that adds rows to another
        // table needs that table here too.
        for (const char *table : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4",
                                  "QUADROLAUT", "QUADROST", "PERCETTORI", "ANAGSOSTITUTI"})
            DATABASE.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        c.add();
        CHIUDIDATABASE();
        removeTelematicFiles();

        writeEverything(2);

        ASSERT_EQ(office->dialogs.shown().size(), 2);
        const QString box = office->dialogs.shown().first().text;
        EXPECT_EQ(office->dialogs.shown().first().buttons, msgListing)
            << "shown as a listing, in columns";
        QStringList certifications, stLines;
        // Lines of section ST are told under a heading of their own, so the expected lines are
        // split by the words that mark them. The order within each group stays that of the table.
        for (const QString &line : c.named)
            (line.contains(QStringLiteral(" Quadro ST ")) ? stLines : certifications) << line;
        // Checks one heading of the box. With no lines expected the heading itself must be absent;
        // otherwise the heading, an empty line and all the lines must follow one another without a
        // gap, in which case nothing else can be listed between them.
        const auto block = [&box](const char *heading, const QStringList &lines) {
            if (lines.isEmpty()) {
                EXPECT_FALSE(box.contains(QLatin1String(heading))) << box.toStdString();
                return;
            }
            EXPECT_TRUE(box.contains(QLatin1String(heading) + CR + CR + lines.join(CR) + CR))
                << box.toStdString();
        };
        block("Le seguenti dichiarazioni non sono state inserite nel file telematico perche' un "
              "importo supera la lunghezza del proprio campo:",
              c.tooWide);
        block("Le seguenti certificazioni non sono state inserite nel file telematico:",
              certifications);
        block("Le seguenti righe del quadro ST non sono state inserite nel file telematico:",
              stLines);

        // One paragraph says what to do, about this kind only, and names no disabled box.
        const QStringList paragraphs = box.split(CR + CR);
        // Paragraphs are parted by an empty line, and the advice is the last of them. Its full
        // text is kept, because the printed summary must say the same.
        const QString advice = paragraphs.last();
        EXPECT_TRUE(advice.startsWith(c.label + u':')) << advice.toStdString();
        for (const QString &step : c.steps)
            EXPECT_TRUE(advice.contains(step)) << step.toStdString();
        // Counts the paragraphs that begin with the label of any case. Exactly one is allowed, so
        // advice meant for another kind of row would be noticed even if the right one is there as
        // well.
        int told = 0;
        for (const QString &p : paragraphs)
            for (const QString &label : labels)
                told += p.startsWith(label) ? 1 : 0;
        EXPECT_EQ(told, 1) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("collegata"), Qt::CaseInsensitive));

        // The summary: each listing under its heading, then the same paragraph in lines that
        // keep to the sheet's 80 columns, broken between words.
        const QStringList lines = printer.endedJobs().value(0).lines();
        // The counterpart of `block` for the printed sheet. An assertion that fails in here leaves
        // this lambda only, and the listings that follow are still checked.
        const auto listing = [&](const char *heading, const QStringList &named) {
            const qsizetype at = lines.indexOf(QLatin1String(heading));
            if (named.isEmpty()) {
                EXPECT_LT(at, 0) << heading;
                return;
            }
            ASSERT_GE(at, 0) << heading;
            qsizetype end = 0;
            EXPECT_EQ(printedEntries(lines, at + 1, &end), named);
            ASSERT_EQ(lines.value(end), QString());
            QStringList step;
            qsizetype i = end + 1;
            // Collects the printed advice up to an empty or dashed line. Joined with single
            // blanks, its lines must give the text of the box back exactly, which shows that the
            // text was broken between words and that nothing was lost at a break.
            for (; i < lines.size() && !lines.at(i).isEmpty() && lines.at(i) != dashes; ++i) {
                EXPECT_LE(lines.at(i).size(), 80) << lines.at(i).toStdString();
                EXPECT_FALSE(lines.at(i).startsWith(u' ')) << lines.at(i).toStdString();
                step << lines.at(i);
            }
            EXPECT_EQ(step.join(u' '), advice);
            EXPECT_EQ(lines.value(i), dashes) << "one paragraph under the listing";
        };
        // One call for each of the three headings, also for those without lines in this case, so
        // that a heading printed over nothing is found as well.
        listing("Dichiarazioni non inserite nei file (importo troppo lungo per il campo):",
                c.tooWide);
        listing("Certificazioni non inserite nei file:", certifications);
        listing("Righe del quadro ST non inserite nei file:", stLines);
    }
}

// The steps told for rows that no window reaches are steps that clear them: the office follows the
// advice with the payroll export of the declaration, and the next run names nothing. An agent
// brought back keeps the rows the export does not bring again: the payroll export of the agent
// brings its certification and payee again.
TEST_F(SendWindow, FollowingTheAdviceOnRowsNoWindowReachesClearsThem)
{
    struct Case
    {
        const char *kind;
        std::function<void()> add;
        // What the payroll export of each case contains. Payees and certifications have defaults,
        // because the first case needs a cover page alone: importing its declaration is enough to
        // clear the stray row.
        QList<txtest::ExportRecord> covers, agents, payees = {};
        QList<txtest::Certification> certifications = {};
    };
    const Case cases[] = {
        {"row under the declarant's code with another fiscal code",
         [] { addCertificationRow(QStringLiteral("001"), PERSON, OLD_CFS); },
         {txtest::coverPage(QStringLiteral("001"), PERSON, QStringLiteral("Rossi"))},
         {}},
        {"agent another declaration presents, brought back to the one that holds its rows",
         [] {
             addAgentOf001(QStringLiteral("005"), OLD_CFS);
             addCertificationRow(QStringLiteral("005"), COMPANY, OLD_CFS);
             addSectionStLine(QStringLiteral("005"), COMPANY, OLD_CFS);
         },
         {txtest::coverPage(QStringLiteral("002"), COMPANY, QStringLiteral("Alfa Srl"))},
         {txtest::agent(QStringLiteral("005"), OLD_CFS, QStringLiteral("002"))},
         {txtest::payee(QStringLiteral("005"), QStringLiteral("BNCLGU75B02F205X"),
                        QStringLiteral("Bianchi"))},
         {txtest::certification(QStringLiteral("005"), COMPANY, OLD_CFS,
                                QStringLiteral("BNCLGU75B02F205X"), 1000)}},
        {"rows of a company code nobody holds, an agent's the import presents again",
         [] {
             addCertificationRow(QStringLiteral("105"), PERSON, OLD_CFS);
             addSectionStLine(QStringLiteral("105"), PERSON, OLD_CFS);
         },
         {txtest::coverPage(QStringLiteral("001"), PERSON, QStringLiteral("Rossi"))},
         {txtest::agent(QStringLiteral("105"), OLD_CFS, QStringLiteral("001"))},
         {txtest::payee(QStringLiteral("105"), QStringLiteral("BNCLGU75B02F205X"),
                        QStringLiteral("Bianchi"))},
         {txtest::certification(QStringLiteral("105"), PERSON, OLD_CFS,
                                QStringLiteral("BNCLGU75B02F205X"), 1000)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        window.reset();
        printer.jobs.clear();
        office->dialogs.clear();
        office->openYearDatabase();
        // Clears the tables from which the stray rows and the agents come. What the import of an
        // earlier case stored elsewhere stays, so a case should not count on payees being absent.
        for (const char *table : {"QUADROLDIP1", "QUADROST", "ANAGSOSTITUTI"})
            DATABASE.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        c.add();
        CHIUDIDATABASE();
        removeTelematicFiles();
        // The first run, before the advice is followed. If it named nothing, the second run would
        // prove nothing by being quiet, hence the fatal check of two boxes.
        writeEverything(2);
        ASSERT_EQ(office->dialogs.shown().size(), 2) << "the rows are named first";

        // The full import of the declaration that holds the rows, as the advice says.
        txtest::writeExportFile(office->archive(), payroll::FRONTE, c.covers);
        // A file is written only when the case has records for it. Nothing in the loop removes the
        // export files of an earlier case, so the case with the fewest files comes first in the
        // table.
        if (!c.agents.isEmpty())
            txtest::writeExportFile(office->archive(), payroll::SOSTITUT, c.agents);
        if (!c.payees.isEmpty())
            txtest::writeExportFile(office->archive(), payroll::ANAGPERC, c.payees);
        if (!c.certifications.isEmpty())
            txtest::writeCertifications(office->archive(), c.certifications);
        office->openYearDatabase();
        {
            // The import works on the open database and lives in a block of its own, so that it is
            // gone before the database is closed. Problems in the export files are looked for
            // before it runs, as they would make the result meaningless.
            payroll::FullImport import(DATABASE, office->archive());
            ASSERT_EQ(import.problems(), QStringList());
            payroll::ImportListener quiet;
            import.run(quiet);
        }
        CHIUDIDATABASE();

        window.reset();
        office->dialogs.clear();
        removeTelematicFiles();
        // One answer this time, for the closing message. Rows still left out would bring up a box
        // before it, and then both the count and the opening word checked below would be wrong.
        writeEverything(1);
        ASSERT_EQ(office->dialogs.shown().size(), 1)
            << office->dialogs.shown().first().text.toStdString();
        EXPECT_TRUE(office->dialogs.shown().first().text.startsWith(QStringLiteral("Generazione")))
            << office->dialogs.shown().first().text.toStdString();
    }
}

// With nothing else chosen, the run writes no file and prints nothing.
TEST_F(SendWindow, NoFileWhenEveryChosenDeclarationIsLeftOut)
{
    office->openYearDatabase();
    addWideCertification(QStringLiteral("BNCLGU75B02F205X"));
    CHIUDIDATABASE();

    open();
    // The row is found by the company code at its start and not by a fixed number, so the test
    // does not depend on how the list is sorted.
    doubleClick(list("List1"), txtest::lineStarting(list("List1"), QStringLiteral("001")));
    ASSERT_EQ(list("List2")->count(), 1);
    click(QStringLiteral("Option3_1"));
    // A single answer for the box that names the declaration. No closing message follows, because
    // there is no file to announce.
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdgenera_0"));

    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_TRUE(office->dialogs.last().text.contains(QStringLiteral("campo DB001050")));
    // The pattern has no dot, so it would also find a file of the run with some other ending.
    EXPECT_TRUE(
        QDir(office->archive()).entryList({QStringLiteral("MOD77007*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(printer.endedJobs().isEmpty());
}

// Shows a box the run showed in the suite's own message box and saves its picture, when the tests
// are asked for screenshots.
void boxScreenshot(const txtest::Box &shown, const QString &name)
{
    if (qEnvironmentVariable("TX_SCREENSHOTS").isEmpty())
        return;
    // The icon and the buttons are added together again, as one style value for the message box
    // that is drawn for the picture.
    txtest::boxScreenshot(shown.title, shown.text, shown.icon + shown.buttons, name);
}

// A run killed once its file has its name, before it could say it was done, would have its
// declarations written again beside it: txsend, as it starts, removes the file and says so.
TEST_F(SendWindow, TheStartRemovesTheFileOfARunKilledBeforeItWasDone)
{
    txtest::Child run([&](txtest::Child &child) {
        // The hook is set inside the child, so only its run is stopped. It pauses at the step
        // where the file has just been given its name; steps before that one pass through.
        setFolderStepHook([&](FolderStep step, const QString &) {
            if (step == FolderStep::Named)
                child.pause();
        });
        // No answer is queued, because the run is halted before it reaches its closing message.
        writeEverything(0);
    });
    ASSERT_TRUE(run.waitForPause());
    // The file must exist at this point, or its absence at the end would say nothing about the
    // cleaning done at the start. Killing the child then ends it without any of its own closing
    // steps.
    ASSERT_TRUE(QFile::exists(file(1)));
    run.kill();

    // The message comes up while the window loads, so its answer is queued before open() and not
    // before a click as elsewhere.
    office->dialogs.answer(vbOK);
    open();
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Attenzione !!!\r\rUna generazione di file nella cartella:\r\r") +
                  office->archive() +
                  QStringLiteral("/\r\rsi e' interrotta prima del termine.\r\rSono stati "
                                 "cancellati i suoi file:\r\rMOD77007.001\r\rLe dichiarazioni "
                                 "che contenevano vanno generate di nuovo"));
    EXPECT_EQ(office->dialogs.last().icon, vbExclamation);
    boxScreenshot(office->dialogs.last(), QStringLiteral("send_unfinished_run"));
    // Both patterns are needed: the telematic file and the hidden files that begin with a dot.
    // Without the Hidden flag the second pattern would find nothing on a system that hides such
    // names.
    EXPECT_EQ(QDir(office->archive())
                  .entryList({QStringLiteral("MOD77007.*"), QStringLiteral(".MOD77007.*")},
                             QDir::Files | QDir::Hidden),
              QStringList());
    EXPECT_EQ(lines(list("List1")).size(), 2);
}

// A link planted under the folder's journal, to a file elsewhere that names a telematic file of the
// folder: txsend, as it starts, follows nothing, names the link and leaves both files as they were.
TEST_F(SendWindow, TheStartNamesALinkPlantedUnderTheJournal)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString outside = elsewhere.filePath(QStringLiteral("outside.txt"));
    // The outside file has the form of a journal that names MOD77007.001, and a file of that name
    // does exist in the folder. Were the link followed, the start would take that file for the
    // rest of an interrupted run and remove it.
    for (const auto &[path, bytes] : {std::pair{outside, QByteArray("MOD77007.001\n")},
                                      std::pair{file(1), QByteArray("old file")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const QString journal = office->archive() + QStringLiteral("/.MOD77007.jnl");
    ASSERT_TRUE(QFile::link(outside, journal));

    office->dialogs.answer(vbOK);
    open();
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              plantedBox(office->archive() + QStringLiteral("/"), QStringLiteral(".MOD77007.jnl")));
    EXPECT_EQ(office->dialogs.last().icon, vbExclamation);
    boxScreenshot(office->dialogs.last(), QStringLiteral("send_planted_journal"));
    // The same two paths and contents as above, read back. Together with the last check, that the
    // journal is still a link, this covers all three things that were planted.
    for (const auto &[path, bytes] : {std::pair{outside, QByteArray("MOD77007.001\n")},
                                      std::pair{file(1), QByteArray("old file")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(f.readAll(), bytes);
    }
    EXPECT_TRUE(QFileInfo(journal).isSymLink());
}

// A chosen declaration whose cover page another program deletes before "Genera" is in no file:
// alone, no file is written and the box says so, naming it; beside another, the file holds the
// other alone, and the summary lists under the file only that one and names the gone one apart.
TEST_F(SendWindow, ADeclarationWhoseCoverPageWentIsInNoFile)
{
    const QString gone = QStringLiteral("001 ") + cf16(PERSON) + QStringLiteral(" ") +
                         QStringLiteral("frontespizio non piu' presente (cancellato o accorpato "
                                        "dopo la scelta)");
    const struct
    {
        const char *what;
        QStringList chosen;
    } cases[] = {
        {"alone", {"001"}},
        {"beside another", {"001", "002"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        removeTelematicFiles();
        office->dialogs.clear();
        printer.jobs.clear();
        office->openYearDatabase();
        // The cover page is deleted and inserted again, because the case before ended with it
        // deleted. Deleting first also serves the first case, where the page that SetUp made is
        // still there.
        DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '001'"));
        txtest::addRow(QStringLiteral("FRONTESPIZIO"), {{"CODAZI", "001"},
                                                        {"CFD", cf16(PERSON)},
                                                        {"FR_3", "Rossi"},
                                                        {"FR_2", "Mario"},
                                                        {"FR_14", "M"}});
        CHIUDIDATABASE();

        open();
        for (const QString &code : c.chosen)
            doubleClick(list("List1"), txtest::lineStarting(list("List1"), code));
        click(QStringLiteral("Option3_1"));
        // The deletion comes after the choice and before the run. The list in the window still
        // shows 001, so the run has to find out for itself that the cover page is gone.
        office->runElsewhere(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '001'"));
        const bool alone = c.chosen.size() == 1;
        // Alone, the box that says no file was made is the only one. Beside another declaration
        // the closing message follows it.
        for (int i = 0; i < (alone ? 1 : 2); ++i)
            office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdgenera_0"));
        EXPECT_EQ(office->dialogs.pending(), 0);
        ASSERT_FALSE(office->dialogs.shown().isEmpty());
        const QString box = office->dialogs.shown().first().text;
        // The line breaks on both sides make sure that the declaration has a line of its own in
        // the box.
        EXPECT_TRUE(box.contains(QStringLiteral("\r") + gone + QStringLiteral("\r")))
            << box.toStdString();
        const QStringList files =
            QDir(office->archive()).entryList({QStringLiteral("MOD77007*")}, QDir::Files);
        if (alone) {
            ASSERT_EQ(office->dialogs.shown().size(), 1);
            EXPECT_TRUE(box.startsWith(QStringLiteral(
                "Attenzione !!!\r\rNessun file generato: nessuna delle dichiarazioni scelte "
                "e' stata inserita nel file telematico.\r\r")))
                << box.toStdString();
            EXPECT_TRUE(files.isEmpty()) << files.join(u' ').toStdString();
            EXPECT_TRUE(printer.endedJobs().isEmpty());
            boxScreenshot(office->dialogs.last(), QStringLiteral("txsend_box_cover_page_gone"));
            // The rest of the loop reads a file and a summary, and neither exists when the gone
            // declaration was the only one chosen.
            continue;
        }
        EXPECT_FALSE(box.contains(QStringLiteral("Nessun file generato")));
        ASSERT_EQ(files, QStringList{QStringLiteral("MOD77007.001")});
        const QStringList records = txtest::readTelematicFile(file(1));
        ASSERT_GE(records.size(), 3);
        EXPECT_EQ(field(records[1], 1, 17), QStringLiteral("B") + cf16(COMPANY));
        // Every record is looked at and not the records B alone, since position 2 holds the
        // declarant's fiscal code in the other kinds too. None may carry the person's.
        for (const QString &record : records)
            EXPECT_NE(field(record, 2, 16), cf16(PERSON)) << record.left(20).toStdString();
        const QStringList lines = printer.endedJobs().value(0).lines();
        // A declaration listed under a file begins with its company code and ends with five flags,
        // S or N, one for each part. The lines of what was left out do not end that way, so the
        // pattern tells the two apart.
        const auto listedUnderAFile = [&lines](const QString &codazi) {
            return lines
                .filter(QRegularExpression(QStringLiteral("^") + codazi +
                                           QStringLiteral(" .* [SN] [SN] [SN] [SN] [SN]$")))
                .size();
        };
        EXPECT_EQ(listedUnderAFile(QStringLiteral("002")), 1) << lines.join(u'\n').toStdString();
        EXPECT_EQ(listedUnderAFile(QStringLiteral("001")), 0) << lines.join(u'\n').toStdString();
        const qsizetype heading = lines.indexOf(
            QStringLiteral("Dichiarazioni non inserite nei file (nulla da scrivere):"));
        ASSERT_GE(heading, 0) << lines.join(u'\n').toStdString();
        EXPECT_EQ(printedEntries(lines, heading + 1), QStringList{gone});
    }
}

// Twenty-two certifications of the person whose payees the registry lacks, and an amount too wide
// that leaves the declaration out whole.
void addTooWideWithTwentyTwoLeftOut()
{
    // The wide amount belongs to a payee who is registered and the 22 others to payees who are
    // not. The two kinds end up under different headings, and the second listing has 22 entries,
    // not 23.
    addWideCertification(QStringLiteral("BNCLGU75B02F205X"));
    // The number is filled to six digits, so each code has 16 characters, from NONINANAGR000000 to
    // NONINANAGR000021, and no code is contained in another.
    for (int i = 0; i < 22; ++i)
        addPersonCertification(QStringLiteral("NONINANAGR%1").arg(i, 6, 10, QChar(u'0')));
}

// A run that leaves out every declaration it was given writes no file and prints no summary: its
// box names every row it left out, and points to no summary.
TEST_F(SendWindow, WithoutAFileTheBoxNamesEveryRowLeftOut)
{
    office->openYearDatabase();
    addTooWideWithTwentyTwoLeftOut();
    CHIUDIDATABASE();

    open();
    doubleClick(list("List1"), txtest::lineStarting(list("List1"), QStringLiteral("001")));
    click(QStringLiteral("Option3_1"));
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdgenera_0"));

    ASSERT_EQ(office->dialogs.shown().size(), 1);
    const QString text = office->dialogs.last().text;
    // Each of the 22 codes is looked for one by one. Where a summary exists the box stops at
    // twenty, but here it is the only place that names them.
    for (int i = 0; i < 22; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("NONINANAGR%1").arg(i, 6, 10, QChar(u'0')))) << i;
    EXPECT_FALSE(text.contains(QStringLiteral("stampa riepilogativa"))) << text.toStdString();
    EXPECT_TRUE(
        QDir(office->archive()).entryList({QStringLiteral("MOD77007*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(printer.endedJobs().isEmpty());
    boxScreenshot(office->dialogs.last(), QStringLiteral("txsend_box_nothing_written"));

    // The same rows beside a declaration that is written: the box shows twenty and points to the
    // summary, which prints every one.
    office->dialogs.clear();
    // The same window goes on after the run that wrote nothing. Selecting all adds the company's
    // declaration, which can be written, so this time there is a file and a summary.
    click(QStringLiteral("cmdseltutti"));
    click(QStringLiteral("Option3_1"));
    office->dialogs.answer(vbOK);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdgenera_0"));
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    const QString beside = office->dialogs.shown().first().text;
    // 22 rows less the 20 shown leave the 2 of the message. The summary carries all of them, which
    // the size checked at the end confirms.
    EXPECT_TRUE(beside.contains(QStringLiteral("... e altre 2 (vedere la stampa riepilogativa)")))
        << beside.toStdString();
    boxScreenshot(office->dialogs.shown().first(), QStringLiteral("txsend_box_with_summary"));
    const QStringList lines = printer.endedJobs().value(0).lines();
    const qsizetype heading =
        lines.indexOf(QStringLiteral("Certificazioni non inserite nei file:"));
    ASSERT_GE(heading, 0);
    EXPECT_EQ(printedEntries(lines, heading + 1).size(), 22);
}

// A third declarant with two cover pages, the branch under the lower company code: 007 "BETA SPA
// FILIALE ROMA" and 008 "BETA SPA", whose name every other begins with.
const QString BETA = QStringLiteral("09876543210");

// Two cover pages of one fiscal code chosen for one run (an import can make them): the file
// carries the one of the lowest company code whatever the order of choice, and the others, left
// out whole, are named in the box and in the summary with the one written and with the merge that
// clears them, into the declarant's own cover page where the names tell it. The other
// declarations are written as before.
TEST_F(SendWindow, ASecondCoverPageOfAFiscalCodeIsLeftOutAndNamed)
{
    office->openYearDatabase();
    // A second cover page for the person, with the same name as 001. Since nothing in the names
    // sets one above the other, the advice for this code has to ask the clerk to choose.
    txtest::addRow(QStringLiteral("FRONTESPIZIO"), {{"CODAZI", "005"},
                                                    {"CFD", cf16(PERSON)},
                                                    {"FR_3", "Rossi"},
                                                    {"FR_2", "Mario"},
                                                    {"FR_14", "M"}});
    txtest::addRow(QStringLiteral("FRONTESPIZIO"),
                   {{"CODAZI", "007"}, {"CFD", cf16(BETA)}, {"FR_3", "BETA SPA FILIALE ROMA"}});
    txtest::addRow(QStringLiteral("FRONTESPIZIO"),
                   {{"CODAZI", "008"}, {"CFD", cf16(BETA)}, {"FR_3", "BETA SPA"}});
    txtest::addRow(QStringLiteral("PERCETTORI"), {{"CODAZI", "001"},
                                                  {"CFP", cf16(QStringLiteral("BNCLGU75B02F205X"))},
                                                  {"PERC_11", "D"},
                                                  {"PERC_1", "B"}});
    addPersonCertification(QStringLiteral("BNCLGU75B02F205X"));
    CHIUDIDATABASE();

    const QString person = QStringLiteral("005 ") + PERSON +
                           QStringLiteral(" stesso codice fiscale della ditta 001, inserita nel "
                                          "file");
    const QString beta =
        QStringLiteral("008 ") + cf16(BETA) +
        QStringLiteral(" stesso codice fiscale della ditta 007, inserita nel file");
    const struct
    {
        const char *what;
        QStringList chosen; // in the order of choice
    } cases[] = {
        {"the higher codes first", {"005", "008", "002", "001", "007"}},
        {"the lower codes first", {"001", "007", "002", "005", "008"}},
    };
    // One window serves both orders. A run that ends well puts all the declarations back on the
    // left, so the second case can choose from the full list again.
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        removeTelematicFiles();
        office->dialogs.clear();
        printer.jobs.clear();
        for (const QString &code : c.chosen)
            doubleClick(list("List1"), txtest::lineStarting(list("List1"), code));
        click(QStringLiteral("Option3_1"));
        office->dialogs.answer(vbOK);
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdgenera_0"));

        const QStringList records = txtest::readTelematicFile(file(1));
        QStringList declarants;
        for (const QString &r : records)
            if (r.at(0) == QLatin1Char('B'))
                declarants << field(r, 2, 16);
        // Sorted because the order of choice is what varies here and the set of declarants is what
        // must not. The expected list is in the same order: 012, then 098, then the letters of the
        // person's code.
        declarants.sort();
        EXPECT_EQ(declarants, QStringList({cf16(COMPANY), cf16(BETA), cf16(PERSON)}));

        ASSERT_EQ(office->dialogs.shown().size(), 2);
        const QString box = office->dialogs.shown().first().text;
        // The two lines come in the order of their company codes, 005 before 008, whichever was
        // chosen first. The heading, the lines and the breaks between them are compared as one
        // piece.
        EXPECT_TRUE(box.contains(QStringLiteral("Le seguenti dichiarazioni non sono state inserite "
                                                "nel file telematico perche' un file porta una "
                                                "sola dichiarazione per codice fiscale del "
                                                "dichiarante:") +
                                 CR + CR + person + CR + beta + CR))
            << box.toStdString();
        // The merge, then each fiscal code's: the head office named where the names tell it,
        // the clerk asked to choose it where they do not.
        const QString steps = box.mid(box.indexOf(beta) + beta.size());
        EXPECT_TRUE(steps.startsWith(CR + CR + QStringLiteral("Stesso codice fiscale: ")))
            << box.toStdString();
        EXPECT_TRUE(steps.contains(QStringLiteral("'Accorpamento filiali'"))) << box.toStdString();
        // The file carried 007, the lower code, and yet the merge is to go into 008: its name is
        // the one that the other begins with. The choice for the file and the choice for the merge
        // are independent of each other.
        EXPECT_TRUE(steps.contains(CR + CR + QStringLiteral("Codice fiscale ") + BETA +
                                   QStringLiteral(": azienda accorpatrice la ditta 008 BETA SPA, "
                                                  "il cui frontespizio e' quello del dichiarante")))
            << box.toStdString();
        EXPECT_TRUE(
            steps.contains(QStringLiteral("ditta da accorpare: 007 BETA SPA FILIALE ROMA.")))
            << box.toStdString();
        EXPECT_TRUE(steps.contains(CR + CR + QStringLiteral("Codice fiscale ") + PERSON +
                                   QStringLiteral(": ditte 001 Rossi Mario, 005 Rossi Mario. Le "
                                                  "denominazioni non dicono")))
            << box.toStdString();
        EXPECT_FALSE(steps.contains(QStringLiteral("\"della ditta\""))) << box.toStdString();
        boxScreenshot(office->dialogs.shown().first(),
                      QStringLiteral("txsend_box_same_fiscal_code"));

        const QStringList lines = printer.endedJobs().value(0).lines();
        const qsizetype heading = lines.indexOf(QStringLiteral(
            "Dichiarazioni non inserite nei file (stesso codice fiscale di una dichiarazione "
            "inserita):"));
        ASSERT_GE(heading, 0) << lines.join(u'\n').toStdString();
        qsizetype end = 0;
        EXPECT_EQ(printedEntries(lines, heading + 1, &end), QStringList({person, beta}));
        // The printed advice is broken into lines, so everything from the end of the listing is
        // joined with blanks before phrases are looked for in it.
        const QString advice = lines.mid(end).join(u' ');
        EXPECT_TRUE(advice.contains(QStringLiteral("'Accorpamento filiali'")));
        EXPECT_TRUE(advice.contains(QStringLiteral("azienda accorpatrice la ditta 008 BETA SPA")))
            << advice.toStdString();
        // The file's block lists the declaration of each code that went into it, not the other.
        const auto listedUnderAFile = [&lines](const QString &codazi, const QString &cfd) {
            return lines
                .filter(QRegularExpression(QStringLiteral("^") + codazi + u' ' + cf16(cfd) +
                                           QStringLiteral(" .* [SN] [SN] [SN] [SN] [SN]$")))
                .size();
        };
        // For each fiscal code the lower company code is listed under the file and the higher one
        // is not, in agreement with the declarations the box named.
        EXPECT_EQ(listedUnderAFile(QStringLiteral("001"), PERSON), 1);
        EXPECT_EQ(listedUnderAFile(QStringLiteral("005"), PERSON), 0);
        EXPECT_EQ(listedUnderAFile(QStringLiteral("007"), BETA), 1);
        EXPECT_EQ(listedUnderAFile(QStringLiteral("008"), BETA), 0);
    }

    // The second alone is the run's only declaration of its code, and goes into a file of its own.
    removeTelematicFiles();
    office->dialogs.clear();
    // Shows that 005 was left out because of its company in the run and not for a fault of its
    // own: chosen without 001 it is written, and only the closing message appears.
    doubleClick(list("List1"), txtest::lineStarting(list("List1"), QStringLiteral("005")));
    click(QStringLiteral("Option3_1"));
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdgenera_0"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    const QStringList alone = txtest::readTelematicFile(file(1));
    ASSERT_EQ(alone.size(), 3);
    EXPECT_EQ(field(alone[1], 1, 17), QStringLiteral("B") + cf16(PERSON));
}

// A copy txreload loaded beside its original is never written beside it, under a lower company
// code or a higher one: the original is written, and the box names the copy with its original
// under a heading of its own and with its step, never as a declaration of the shared code; the
// printed summary lists it too.
TEST_F(SendWindow, ACopyBesideItsOriginalIsLeftOutAndNamed)
{
    // Each turn marks one of the two declarations as the copy. When the copy has the lower code,
    // the rule of the lowest code would pick it, so that turn proves that the mark comes before
    // the rule.
    for (const char *copy : {"007", "008"}) {
        const bool copyFirst = QLatin1String(copy) == QLatin1String("007");
        const QString original = copyFirst ? QStringLiteral("008") : QStringLiteral("007");
        SCOPED_TRACE(copyFirst ? "the copy under the lower code" : "the original under it");
        window.reset();
        office->openYearDatabase();
        DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CFD = ?"), {cf16(BETA)});
        for (const char *codazi : {"007", "008"}) {
            txtest::addRow(QStringLiteral("FRONTESPIZIO"),
                           {{"CODAZI", codazi}, {"CFD", cf16(BETA)}, {"FR_3", "BETA SPA"}});
            // The mark of the turn before is taken away from both codes, since the cover pages
            // were deleted and inserted again under the same codes and would otherwise still be
            // known as copies.
            loadedcopy::forget(DATABASE, QString::fromLatin1(codazi), cf16(BETA));
        }
        // Marks the copy once both cover pages are in place, as the loop above has just cleared
        // the marks of both.
        txtest::markCopy(DATABASE, QString::fromLatin1(copy), cf16(BETA));
        CHIUDIDATABASE();
        removeTelematicFiles();
        office->dialogs.clear();
        printer.jobs.clear();

        open();
        for (const char *codazi : {"008", "007"})
            doubleClick(list("List1"),
                        txtest::lineStarting(list("List1"), QString::fromLatin1(codazi)));
        click(QStringLiteral("Option3_1"));
        office->dialogs.answer(vbOK);
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdgenera_0"));

        // The line names the original twice, in the reason and with its name at the end, so that
        // the office can tell the two declarations apart even though their names are the same
        // here.
        const QString named = QString::fromLatin1(copy) + u' ' + cf16(BETA) +
                              QStringLiteral(" copia della dichiarazione ") + original +
                              QStringLiteral(": non scritta, accorparla o cancellarla (copia: "
                                             "BETA SPA; originale ") +
                              original + QStringLiteral(": BETA SPA)");
        ASSERT_EQ(office->dialogs.shown().size(), 2);
        const QString box = office->dialogs.shown().first().text;
        EXPECT_TRUE(box.contains(leftout::copiesBoxHeading() + CR + CR + named + CR))
            << box.toStdString();
        EXPECT_TRUE(box.contains(leftout::copiesAdvice())) << box.toStdString();
        // Texts that belong to the case of two ordinary declarations with one fiscal code. A copy
        // has its own heading and its own step, so neither may appear in the box.
        for (const char *never : {"Il file generato porta", "stesso codice fiscale"})
            EXPECT_FALSE(box.contains(QLatin1String(never))) << box.toStdString();
        if (copyFirst)
            boxScreenshot(office->dialogs.shown().first(),
                          QStringLiteral("txsend_box_copy_left_out"));

        QStringList declarations;
        for (const QString &r : txtest::readTelematicFile(file(1)))
            if (r.at(0) == QLatin1Char('B'))
                declarations << field(r, 2, 16);
        // The count shows that one of the two went into the file but not which one, as both have
        // the same fiscal code. The line of the summary that begins with the original's company
        // code settles that.
        EXPECT_EQ(declarations.count(cf16(BETA)), 1);
        const QStringList lines = printer.endedJobs().value(0).lines();
        const qsizetype heading = lines.indexOf(leftout::copiesSummaryHeading());
        ASSERT_GE(heading, 0) << lines.join(u'\n').toStdString();
        EXPECT_EQ(printedEntries(lines, heading + 1), QStringList{named});
        EXPECT_EQ(
            lines
                .filter(QRegularExpression(QStringLiteral("^") + original + u' ' + cf16(BETA) +
                                           QStringLiteral(" .* [SN] [SN] [SN] [SN] [SN]$")))
                .size(),
            1)
            << lines.join(u'\n').toStdString();
    }
}

// A copy whose original nobody has told (an older year database that could not tell it) is asked
// about as the run begins, with the reload's question. Unanswered, it is left out whichever code
// is lower, named as such with the step that tells it, never taken for a declaration standing
// alone, and the declaration that is no copy is written; answered, it is the copy of the one named
// and left out as any copy.
TEST_F(SendWindow, ACopyWhoseOriginalIsOpenIsAskedAboutOrLeftOutAndNamed)
{
    // The copy and the text typed into the question. An empty text leaves the question unanswered,
    // with the copy once under the lower and once under the higher code; in the last case 8 is
    // typed for company code 008.
    const struct
    {
        const char *copy;
        QString typed;
    } cases[] = {{"007", {}}, {"008", {}}, {"007", QStringLiteral("8")}};
    for (const auto &c : cases) {
        const QString copy = QString::fromLatin1(c.copy);
        const QString other =
            copy == QLatin1String("007") ? QStringLiteral("008") : QStringLiteral("007");
        SCOPED_TRACE(copy.toStdString() + " " + c.typed.toStdString());
        window.reset();
        office->openYearDatabase();
        DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CFD = ?"), {cf16(BETA)});
        for (const char *codazi : {"007", "008"}) {
            txtest::addRow(QStringLiteral("FRONTESPIZIO"),
                           {{"CODAZI", codazi}, {"CFD", cf16(BETA)}, {"FR_3", "BETA SPA"}});
            loadedcopy::forget(DATABASE, QString::fromLatin1(codazi), cf16(BETA));
        }
        // Marks the copy with OPEN_ORIGINAL in place of a company code, which is the state that
        // makes the run ask.
        loadedcopy::mark(DATABASE, copy, cf16(BETA), loadedcopy::OPEN_ORIGINAL);
        CHIUDIDATABASE();
        removeTelematicFiles();
        office->dialogs.clear();
        printer.jobs.clear();

        open();
        for (const char *codazi : {"008", "007"})
            doubleClick(list("List1"),
                        txtest::lineStarting(list("List1"), QString::fromLatin1(codazi)));
        click(QStringLiteral("Option3_1"));
        office->dialogs.answerInput(c.typed);
        // A question left empty brings up one box more before the run goes on, so the unanswered
        // cases need three answers after the input and the answered one needs two.
        if (c.typed.isEmpty())
            office->dialogs.answer(vbOK);
        office->dialogs.answer(vbOK);
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdgenera_0"));
        EXPECT_EQ(office->dialogs.pending(), 0);

        const QList<txtest::Box> &boxes = office->dialogs.shown();
        // Four boxes when unanswered: the question, the box that follows an empty reply, the one
        // naming what was left out and the closing message. With a reply the second is missing,
        // which leaves three.
        ASSERT_EQ(boxes.size(), c.typed.isEmpty() ? 4 : 3);
        EXPECT_TRUE(boxes.first().isInput);
        EXPECT_TRUE(boxes.first().text.startsWith(QStringLiteral("La dichiarazione ") + copy +
                                                  QStringLiteral(" BETA SPA (codice fiscale ")))
            << boxes.first().text.toStdString();
        // The box that names the copy is the last but one in both cases, just before the closing
        // message, so it is counted from the end.
        const QString box = boxes.at(boxes.size() - 2).text;
        const QString named =
            copy + u' ' + cf16(BETA) + u' ' +
            (c.typed.isEmpty() ? loadedcopy::openCopyReason()
                               : QStringLiteral("copia della dichiarazione ") + other +
                                     QStringLiteral(": non scritta, accorparla o cancellarla "
                                                    "(copia: BETA SPA; originale ") +
                                     other + QStringLiteral(": BETA SPA)"));
        EXPECT_TRUE(box.contains(named + CR)) << box.toStdString();
        // The reason is taken from the program where the line is put together, so its wording is
        // held here once in full. Otherwise a changed text would pass unnoticed.
        EXPECT_EQ(loadedcopy::openCopyReason(),
                  QStringLiteral("copia ricaricata di cui non si sa l'originale: non scritta, "
                                 "indicarlo accorpandola con 'Accorpamento filiali'"));
        for (const char *never : {"copia della dichiarazione ?", "stesso codice fiscale"})
            EXPECT_FALSE(box.contains(QLatin1String(never))) << box.toStdString();
        // The other declaration is written, so no line of the box may begin with its company code
        // and the shared fiscal code.
        EXPECT_FALSE(box.contains(other + u' ' + cf16(BETA))) << box.toStdString();
        QStringList declarations;
        for (const QString &r : txtest::readTelematicFile(file(1)))
            if (r.at(0) == QLatin1Char('B'))
                declarations << field(r, 2, 16);
        EXPECT_EQ(declarations.count(cf16(BETA)), 1);
    }
}

// A declaration left out (an amount too wide for its field) or whose cover page went while the
// list stood (deleted elsewhere) files no fiscal code: the other declaration of its code is
// written, in either order of choice, and nothing is named as of a code already in the file.
TEST_F(SendWindow, ADeclarationNotWrittenLeavesItsFiscalCodeToTheNext)
{
    const struct
    {
        const char *what;
        // Chooses between the two ways in which 001 drops out: a certification that is added
        // before the window opens, or a cover page deleted once the choice is made.
        bool tooWide; // else the cover page goes
        QStringList chosen;
    } cases[] = {
        {"an amount too wide", true, {"001", "005"}},
        {"an amount too wide, chosen last", true, {"005", "001"}},
        {"the cover page gone", false, {"001", "005"}},
        {"the cover page gone, chosen last", false, {"005", "001"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        office->openYearDatabase();
        // Only the company's cover page is kept. The two of the person are inserted afresh,
        // because a case with a deleted page leaves 001 missing for the next one.
        DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI <> '002'"));
        for (const char *table :
             {"PERCETTORI", "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            DATABASE.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        for (const char *codazi : {"001", "005"})
            txtest::addRow(QStringLiteral("FRONTESPIZIO"), {{"CODAZI", codazi},
                                                            {"CFD", cf16(PERSON)},
                                                            {"FR_3", "Rossi"},
                                                            {"FR_2", "Mario"},
                                                            {"FR_14", "M"}});
        if (c.tooWide)
            addWideCertification(QStringLiteral("BNCLGU75B02F205X"));
        CHIUDIDATABASE();
        removeTelematicFiles();
        office->dialogs.clear();
        printer.jobs.clear();

        open();
        for (const QString &code : c.chosen)
            doubleClick(list("List1"), txtest::lineStarting(list("List1"), code));
        click(QStringLiteral("Option3_1"));
        // As in the case of the page alone, the deletion waits until 001 has been chosen. Done
        // before open(), it would merely keep 001 out of the list.
        if (!c.tooWide)
            office->runElsewhere(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '001'"));
        // The box naming the declaration left out, then the closing message.
        office->dialogs.answer(vbOK);
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdgenera_0"));

        const QStringList records = txtest::readTelematicFile(file(1));
        // The single record B must be that of 005. It has the same fiscal code as 001, so the
        // summary, where 005 is listed under the file, is what tells them apart.
        ASSERT_EQ(records.size(), 3) << "records A, B and Z";
        EXPECT_EQ(field(records[1], 1, 17), QStringLiteral("B") + cf16(PERSON));
        for (const txtest::Box &shown : office->dialogs.shown())
            EXPECT_FALSE(shown.text.contains(QStringLiteral("stesso codice fiscale")))
                << shown.text.toStdString();
        const QStringList lines = printer.endedJobs().value(0).lines();
        EXPECT_EQ(lines
                      .filter(QRegularExpression(QStringLiteral("^005 ") + PERSON +
                                                 QStringLiteral(" .* [SN] [SN] [SN] [SN] [SN]$")))
                      .size(),
                  1)
            << lines.join(u'\n').toStdString();
        if (c.tooWide) {
            EXPECT_TRUE(office->dialogs.shown().first().text.contains(
                QStringLiteral("campo DB001050 importo 12345678901234 troppo lungo")));
        }
    }
}

} // namespace

namespace {

// Opens each part of the window in turn and looks for texts or controls that do not fit. The
// pictures taken on the way are named after the state.
TEST_F(SendWindow, EveryStateOfTheWindowShowsWhole)
{
    open();
    // The faults are joined into one text and compared with an empty one, so that a failure prints
    // all of them and not just their number.
    const auto expectWhole = [&](const char *state) {
        EXPECT_EQ(txtest::layoutFaults(window.get()).join(u'\n').toStdString(), std::string())
            << state;
        txtest::screenshot(window.get(), QStringLiteral("supmagne_%1").arg(QLatin1String(state)));
    };
    expectWhole("load");
    for (int i = 0; i < 3; ++i) {
        click(QStringLiteral("CMDAPRILIST_%1").arg(i));
        ASSERT_TRUE(find<QWidget>(QStringLiteral("Framecodif"))->isVisible()) << i;
        // The pointer passed here belongs to a temporary that lives until the end of the
        // statement, which is long enough because expectWhole() uses the text at once and does not
        // keep it.
        expectWhole(QStringLiteral("lookup%1").arg(i).toLatin1().constData());
        EXPECT_EQ(txtest::halfCovered(find<QWidget>(QStringLiteral("Framecodif"))), QStringList())
            << i;
        // Choosing a row closes the frame, so the next button can be reached and the next state
        // does not show the list of this one.
        doubleClick(list("ListTabmin"), 0);
    }
    // The progress frame is shown only while a run goes on.
    find<QWidget>(QStringLiteral("FrameElab"))->show();
    expectWhole("run");
    find<QWidget>(QStringLiteral("FrameElab"))->hide();

    QFile f(file(1));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    click(QStringLiteral("Cmdcancella_0"));
    ASSERT_TRUE(find<QWidget>(QStringLiteral("FrameListaFile"))->isVisible());
    expectWhole("files");
}

} // namespace

namespace {

// However long the target folder, the two labels that name it keep to their box: they show its
// beginning and its end, with its last name whole where it fits, shortened in the middle where
// they must, and hold the whole path in their tooltip.
TEST_F(SendWindow, TheFolderLabelsShowTheFolderEndWhateverItsLength)
{
    open();
    auto *folders = find<DirListBox>(QStringLiteral("Dir1"));
    auto *chosen = find<QLabel>(QStringLiteral("Label6"));
    auto *listed = find<QLabel>(QStringLiteral("Label4_1"));
    const struct
    {
        // A length of 0 stands for the archive folder itself. The others go from a folder of
        // moderate length to one whose last name alone has 120 characters.
        int length;
        QString last;
    } cases[] = {
        {0, QString()},
        {70, QStringLiteral("uscita 770")},
        {100, QStringLiteral("invii telematici")},
        {200, QStringLiteral("uscita 770")},
        {200, QString(120, QLatin1Char('u'))},
    };
    const auto faults = [this] {
        return txtest::layoutFaults(window.get()).join(u'\n').toStdString();
    };
    for (const auto &c : cases) {
        // The archive itself, or a folder within it about `length` long that ends with `last`.
        QString folder = office->archive();
        // Adds folders of at most 40 characters until the wanted length is reached; the 2 stands
        // for two slashes. From an archive of 30, with length 100 and a last name of 16, the first
        // gets 40 (now 71), the second 11 (now 83), and the last name with its slash brings it to
        // 100. An archive that is already long gets no filler.
        for (qsizetype name = c.length - c.last.size() - folder.size() - 2; name > 0;
             name = c.length - c.last.size() - folder.size() - 2)
            folder += QLatin1Char('/') + QString(std::min<qsizetype>(name, 40), QLatin1Char('m'));
        if (!c.last.isEmpty())
            folder += QLatin1Char('/') + c.last;
        const QString end = folder.mid(folder.lastIndexOf(u'/') + 1);
        SCOPED_TRACE(folder.toStdString());
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile f(folder + QStringLiteral("/MOD77007.001"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();

        folders->setPath(folder);
        // The signal is sent by hand after the path is set, as a user's choice in the list would
        // send it, so that the window takes the new folder over into its labels.
        emit folders->Change();
        EXPECT_EQ(txtest::shownPath(chosen), folder + QStringLiteral("/"));
        // A last name shorter than 60 characters must be seen whole between its slashes. For the
        // one of 120 that is impossible, and its last ten characters are enough to show that the
        // end of the path was kept.
        if (end.size() < 60)
            EXPECT_TRUE(chosen->text().endsWith(QLatin1Char('/') + end + QLatin1Char('/')))
                << chosen->text().toStdString();
        else
            EXPECT_TRUE(chosen->text().endsWith(end.right(10) + QLatin1Char('/')))
                << chosen->text().toStdString();
        EXPECT_EQ(faults(), std::string());
        txtest::screenshot(window.get(), QStringLiteral("supmagne_folder%1").arg(folder.size()));

        click(QStringLiteral("Cmdcancella_0"));
        ASSERT_TRUE(find<QWidget>(QStringLiteral("FrameListaFile"))->isVisible());
        // This label shows the folder without the slash at its end, unlike the other one, so the
        // expected texts differ by that character.
        EXPECT_EQ(txtest::shownPath(listed), folder);
        EXPECT_TRUE(
            listed->text().endsWith(end.size() < 60 ? QLatin1Char('/') + end : end.right(10)))
            << listed->text().toStdString();
        EXPECT_EQ(faults(), std::string());
        txtest::screenshot(window.get(), QStringLiteral("supmagne_files%1").arg(folder.size()));
        // Goes back from the list of files to the window, where the next folder can be set.
        click(QStringLiteral("cmdselprec"));
    }
}

// Each look-up takes only a line the user chose; Enter in a list with no line chosen still
// clears the sender or the presenting company, as the run then expects. The window coming back
// closes the list without a choice.
TEST_F(SendWindow, EveryLookUpTakesOnlyTheLineChosen)
{
    office->openYearDatabase();
    // A second sender, so that the first look-up has two rows, 005 and 007, and the rule about
    // choosing can be tried on a row other than the first.
    txtest::addRow(
        QStringLiteral("ANAFORNMAGNETICO"),
        {{"CODFORNITORE", "007"}, {"FORN_1", "1"}, {"FORN_2", "ROSSI"}, {"FORN_3", "MARIO"}});
    CHIUDIDATABASE();
    open();
    // One line for each look-up, with its button, its box and the codes that go with it. The
    // sender type has std::nullopt where the other two have an empty text, in keeping with the
    // rule that only those two are cleared.
    const txtest::LookUpCase cases[] = {
        {"CMDAPRILIST_0", "Text1_0", "000", "005", 1, "007", 0, QString(), true},
        {"CMDAPRILIST_1", "Text1_1", "07", "01", 2, "06", 0, std::nullopt, true},
        {"CMDAPRILIST_2", "Text1_2", "000", "001", 1, "002", 0, QString(), true},
    };
    for (const txtest::LookUpCase &c : cases)
        txtest::expectLookUpRule(window.get(), c);
}

// A point where a click lands on the frame itself, none of its controls.
QPoint freePoint(QWidget *frame)
{
    QWidget *window = frame->window();
    // Tries every second point, from the top left. childAt() gives the innermost widget at a
    // point, so the frame itself is returned only where no control covers it; a list lying open
    // over the frame rules out the points beneath it.
    for (int y = 1; y < frame->height(); y += 2)
        for (int x = 1; x < frame->width(); x += 2)
            if (window->childAt(frame->mapTo(window, QPoint(x, y))) == frame)
                return {x, y};
    // Reported without ending the test, as the function must return a point. The click of the
    // caller then goes to the corner of the frame.
    ADD_FAILURE() << "no free point on " << frame->objectName().toStdString();
    return {};
}

// The look-up list closes as soon as the user turns to anything else. The focus is then on the
// control turned to, or, where the user turned to none (the window coming back, a click on a
// frame), with the list's button, as after a choice.
TEST_F(SendWindow, TheLookUpClosesWhenTheUserTurnsElsewhere)
{
    open();
    // Returns the action instead of performing it, so that the table can be filled before any
    // look-up is open. The name is captured as a pointer, which is sound because each one is a
    // string literal.
    const auto focusOn = [this](const char *name) {
        return [this, name] {
            find<QWidget>(QString::fromLatin1(name))->setFocus(Qt::TabFocusReason);
        };
    };
    const auto clickFrame = [this](const char *name) {
        return [this, name] {
            QWidget *frame = find<QWidget>(QString::fromLatin1(name));
            QTest::mouseClick(frame, Qt::LeftButton, {}, freePoint(frame));
        };
    };
    struct Closer
    {
        const char *event;
        std::function<void()> act;
        // The object name of the control that must have the focus afterwards: the one turned to,
        // or the look-up's button where the action gives the focus to nothing.
        const char *focus;
    };
    const Closer closers[] = {
        {"the window deactivated and activated again",
         [this] { txtest::turnAwayAndBack(window.get()); }, "CMDAPRILIST_0"},
        {"a click on the amounts option already chosen",
         [this] { click(QStringLiteral("Option2_0")); }, "Option2_0"},
        {"the focus to Option2_0", focusOn("Option2_0"), "Option2_0"},
        {"the focus to Option2_1", focusOn("Option2_1"), "Option2_1"},
        {"the focus to Check1_0", focusOn("Check1_0"), "Check1_0"},
        {"the focus to Check1_1", focusOn("Check1_1"), "Check1_1"},
        {"the focus to Check1_2", focusOn("Check1_2"), "Check1_2"},
        {"the focus to Check1_3", focusOn("Check1_3"), "Check1_3"},
        {"the focus to Check1_4", focusOn("Check1_4"), "Check1_4"},
        {"the focus to List1", focusOn("List1"), "List1"},
        {"the focus to List2", focusOn("List2"), "List2"},
        {"the focus to cmdseltutti", focusOn("cmdseltutti"), "cmdseltutti"},
        {"the focus to cmddeseleztutti", focusOn("cmddeseleztutti"), "cmddeseleztutti"},
        {"the focus to cmdgenera_0", focusOn("cmdgenera_0"), "cmdgenera_0"},
        {"the focus to Cmdselquadri", focusOn("Cmdselquadri"), "Cmdselquadri"},
        {"the focus to Drive1", focusOn("Drive1"), "Drive1"},
        {"a click on FrameTutti", clickFrame("FrameTutti"), "CMDAPRILIST_0"},
        {"a click on FrameSelezGenerali", clickFrame("FrameSelezGenerali"), "CMDAPRILIST_0"},
        {"a click on Frametroncatisino", clickFrame("Frametroncatisino"), "CMDAPRILIST_0"},
        {"a click on Frametipoinvio", clickFrame("Frametipoinvio"), "CMDAPRILIST_0"},
        {"a click on FrameSelezioni", clickFrame("FrameSelezioni"), "CMDAPRILIST_0"},
        {"a click on Frameutili", clickFrame("Frameutili"), "CMDAPRILIST_0"},
        {"a click on Framecodif", clickFrame("Framecodif"), "CMDAPRILIST_0"},
        {"a double-click on Framedrive",
         [this] {
             // A double-click here, where the other frames get a single click. The free point is
             // looked for when the action runs, with the list already open.
             QWidget *frame = find<QWidget>(QStringLiteral("Framedrive"));
             QTest::mouseDClick(frame, Qt::LeftButton, {}, freePoint(frame));
         },
         "CMDAPRILIST_0"},
    };
    QWidget *popUp = find<QWidget>(QStringLiteral("Framecodif"));
    for (const Closer &c : closers) {
        SCOPED_TRACE(c.event);
        // A case that failed to close the list would leave it lying over the button, and each case
        // after it would fail as well. Escape clears it away first.
        if (popUp->isVisible())
            QTest::keyClick(list("ListTabmin"), Qt::Key_Escape);
        click(QStringLiteral("CMDAPRILIST_0"));
        ASSERT_TRUE(popUp->isVisible());
        // The list must have the focus before the action. If it were elsewhere already, the focus
        // checked at the end could be where it is without the window having moved it.
        ASSERT_EQ(QApplication::focusWidget(), list("ListTabmin"));
        c.act();
        EXPECT_FALSE(popUp->isVisible());
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName().toStdString(), c.focus);
    }
}

// After a choice, or Escape, the focus is where the user can go on from the list's box or
// button: an arrow key then leaves the target drive as it was.
TEST_F(SendWindow, ClosingALookUpLeavesTheDriveListAlone)
{
    // A diskette drive for an arrow key to move to, and a creation for export, which takes it
    // without a word.
    const QString floppy = office->archive() + QStringLiteral("/floppy");
    QDir().mkpath(floppy);
    office->setSetting(QString::fromLatin1(DISKETTE_A_SETTING), floppy);
    open();
    click(QStringLiteral("Option3_1"));
    auto *drives = find<QComboBox>(QStringLiteral("Drive1"));
    // The computer's own drive and the diskette drive from the setting. With a single entry an
    // arrow key could not change the choice, and the test could not fail.
    ASSERT_EQ(drives->count(), 2);
    const int drive = drives->currentIndex();
    struct Case
    {
        int list;
        // The way the look-up is ended. For Escape the value is present but not used, since
        // `escape` is looked at first.
        txtest::LookUpGesture how; // Escape when neither Enter nor a double-click
        bool escape;
        const char *focus;
    };
    using G = txtest::LookUpGesture;
    // Each look-up is ended in four ways. The look-up of the sender type gives the focus to its
    // box, and the other two give it back to their button, whether something was chosen or not.
    const Case cases[] = {
        {0, G::DoubleClick, false, "CMDAPRILIST_0"}, {0, G::EnterAfterDown, false, "CMDAPRILIST_0"},
        {0, G::EnterAtOnce, false, "CMDAPRILIST_0"}, {0, G::EnterAtOnce, true, "CMDAPRILIST_0"},
        {1, G::DoubleClick, false, "Text1_1"},       {1, G::EnterAfterDown, false, "Text1_1"},
        {1, G::EnterAtOnce, false, "Text1_1"},       {1, G::EnterAtOnce, true, "Text1_1"},
        {2, G::DoubleClick, false, "CMDAPRILIST_2"}, {2, G::EnterAfterDown, false, "CMDAPRILIST_2"},
        {2, G::EnterAtOnce, false, "CMDAPRILIST_2"}, {2, G::EnterAtOnce, true, "CMDAPRILIST_2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "list " << c.list << ", "
                                        << (c.escape ? "Escape" : txtest::gestureName(c.how)));
        click(QStringLiteral("CMDAPRILIST_%1").arg(c.list));
        QListWidget *popUp = list("ListTabmin");
        ASSERT_TRUE(popUp->isVisible());
        if (c.escape)
            QTest::keyClick(popUp, Qt::Key_Escape);
        else
            txtest::endLookUp(popUp, c.how, 0);
        EXPECT_FALSE(popUp->isVisible());
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName().toStdString(), c.focus);
        // The second key goes to whichever control has the focus after the first, since an arrow
        // key pressed on a button can move the focus on. Neither of them may reach the list of
        // drives and change it.
        QTest::keyClick(focus, Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(drives->currentIndex(), drive);
    }
}

// One employee certification, its four rows, of the declaration (codazi, cfd) under the agent
// fiscal code cfs, with the amounts of its first row.
void addCertification(const QString &codazi, const QString &cfd, const QString &cfs,
                      const QString &cfp, const QMap<QString, QVariant> &amounts)
{
    QMap<QString, QVariant> key{
        {"CODAZI", codazi}, {"CFD", cf16(cfd)}, {"CFS", cf16(cfs)}, {"CFP", cf16(cfp)}};
    // The first row is inserted from a copy of the key, before SEQ is added to the key itself, so
    // that the database numbers it. The amounts belong to this row alone; the other three parts
    // have just the key.
    QMap<QString, QVariant> first = key;
    first.insert(amounts);
    txtest::addRow(QStringLiteral("QUADROLDIP1"), first);
    // Read straight after the insertion, when the highest number is that of the row above. Two
    // certifications of one payee added one after the other thus keep separate numbers for their
    // parts.
    key.insert(QStringLiteral("SEQ"),
               DATABASE.scalar(QStringLiteral("SELECT max(SEQ) FROM QUADROLDIP1")));
    for (const char *table : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
        txtest::addRow(QString::fromLatin1(table), key);
}

// The G records of one payee in a declaration's part of the file, by module number.
QMap<int, QStringList> payeeModules(const QStringList &records, const QString &cfd,
                                    const QString &cfp)
{
    // Records with the same module number are parts of one certification as the file tells it. The
    // number is at position 18 in eight digits, so the size of the map is the number of modules
    // the payee has.
    QMap<int, QStringList> modules;
    for (const QString &r : records)
        if (r.at(0) == u'G' && field(r, 2, 16) == cf16(cfd) && field(r, 30, 16) == cf16(cfp))
            modules[field(r, 18, 8).toInt()] << r;
    return modules;
}

const QString ONCE_PER_PAYEE_HEADING =
    QStringLiteral("Percipienti con piu' certificazioni (importi non inseriti nei file):");

// Payee A certified twice by the person's declaration (30,000 and 5,000), payee B once: the file
// carries A's income and withholding from the first certification alone, as it is written; the
// run's box and its summary name A with the 5,000 and the withholding the file does not carry,
// and the step that makes the two one. B is named nowhere.
TEST_F(SendWindow, APayeeCertifiedTwiceIsNamedWithTheFiguresTheFileDoesNotCarry)
{
    office->openYearDatabase();
    const QString a = QStringLiteral("BNCLGU75B02F205X");
    const QString b = QStringLiteral("VRDGPP40C03L219Y");
    // Both payees are registered in the same way, so what sets them apart is that one of them has
    // two certifications.
    for (const QString &cfp : {a, b})
        txtest::addRow(QStringLiteral("PERCETTORI"),
                       {{"CODAZI", "001"}, {"CFP", cf16(cfp)}, {"PERC_11", "D"}, {"PERC_1", "P"}});
    // The order of insertion decides which of the two is the first and goes into the file. Turned
    // round, the figures expected in the message would be 30,000 and 6,000 instead.
    addCertification("001", PERSON, PERSON, a, {{"LDIP1_1", 30000.0}, {"LDIP1_5", 6000.0}});
    addCertification("001", PERSON, PERSON, a, {{"LDIP1_1", 5000.0}, {"LDIP1_5", 1200.0}});
    addCertification("001", PERSON, PERSON, b, {{"LDIP1_1", 20000.0}});
    CHIUDIDATABASE();

    writeEverything(2);

    const QString named = QStringLiteral("001 ") + PERSON + QStringLiteral(" Lav.Dip. ") + a +
                          QStringLiteral(" 2 certificazioni; non inseriti nel file: reddito "
                                         "5000,00, ritenute 1200,00");
    const QString step = QStringLiteral("Piu' certificazioni dello stesso percipiente: riunirle in "
                                        "una sola con 'Certificazioni Lavoro dipendente");
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    const QString box = office->dialogs.shown().first().text;
    EXPECT_TRUE(box.contains(named)) << box.toStdString();
    EXPECT_TRUE(box.contains(step)) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("ripetere la generazione.")));
    EXPECT_FALSE(box.contains(b));

    const QStringList lines = printer.endedJobs().value(0).lines();
    const qsizetype heading = lines.indexOf(ONCE_PER_PAYEE_HEADING);
    ASSERT_GE(heading, 0);
    qsizetype end = 0;
    EXPECT_EQ(printedEntries(lines, heading + 1, &end), QStringList{named});
    // The step is printed in lines of at most 80 columns and may be broken anywhere between words
    // after that, so its first 60 characters are compared. They stand right below the empty line
    // that closes the listing.
    EXPECT_TRUE(lines.value(end + 1).startsWith(step.left(60)))
        << lines.value(end + 1).toStdString();
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(b)) << line.toStdString();

    // The file stays as written: one module for A, the income and withholding of the first.
    const QMap<int, QStringList> modules =
        payeeModules(txtest::readTelematicFile(file(1)), PERSON, a);
    // One module in spite of two certifications. Its fields begin with DB001, and a second
    // certification in it would show up as DB002, which is looked for below and must be missing.
    // The amounts are written without decimals.
    ASSERT_EQ(modules.size(), 1);
    const auto fields = txtest::fieldsOf(modules.first());
    EXPECT_EQ(fields.value("DB001001").trimmed(), QStringLiteral("30000"));
    EXPECT_EQ(fields.value("DB001005").trimmed(), QStringLiteral("6000"));
    EXPECT_FALSE(fields.contains("DB002001"));
    EXPECT_FALSE(fields.contains("DB002005"));
}

// Agent 030 of the company's own fiscal code: its rows are the declarant's in the file, and a
// payee certified by both (21,000 and 5,000) has one module, which carries 21,000 alone. The
// payee is named with both company codes.
TEST_F(SendWindow, APayeeOfTheDeclarantAndOfAnAgentOfItsOwnFiscalCodeIsNamed)
{
    office->openYearDatabase();
    const QString a = QStringLiteral("BNCLGU75B02F205X");
    // An agent whose fiscal code is that of the company presenting it. In the file its rows cannot
    // be told from the company's own, though they have another company code in the database.
    txtest::addRow(QStringLiteral("ANAGSOSTITUTI"), {{"CODAZI", "030"},
                                                     {"CFS", cf16(COMPANY)},
                                                     {"ASOST_1", "Alfa Srl ramo"},
                                                     {"ASOST_10", "002"}});
    // The payee is registered under both company codes, so neither certification can be left out
    // for a payee missing from the registry.
    for (const char *codazi : {"002", "030"})
        txtest::addRow(QStringLiteral("PERCETTORI"),
                       {{"CODAZI", codazi}, {"CFP", cf16(a)}, {"PERC_11", "D"}, {"PERC_1", "P"}});
    // Neither certification has a withholding, so the line expected names the income alone and
    // ends after it, where the test before has both figures.
    addCertification("002", COMPANY, COMPANY, a, {{"LDIP1_1", 21000.0}});
    addCertification("030", COMPANY, COMPANY, a, {{"LDIP1_1", 5000.0}});
    CHIUDIDATABASE();

    writeEverything(2);

    const QString named = QStringLiteral("002 ") + COMPANY + QStringLiteral("      Lav.Dip. ") + a +
                          QStringLiteral(" 2 certificazioni (ditte 002, 030); non inseriti nel "
                                         "file: reddito 5000,00");
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    const QString box = office->dialogs.shown().first().text;
    EXPECT_TRUE(box.contains(named)) << box.toStdString();
    const QStringList lines = printer.endedJobs().value(0).lines();
    const qsizetype heading = lines.indexOf(ONCE_PER_PAYEE_HEADING);
    ASSERT_GE(heading, 0);
    EXPECT_EQ(printedEntries(lines, heading + 1), QStringList{named});

    const QMap<int, QStringList> modules =
        payeeModules(txtest::readTelematicFile(file(1)), COMPANY, a);
    ASSERT_EQ(modules.size(), 1) << "the writer puts both certifications in one module";
    const auto fields = txtest::fieldsOf(modules.first());
    EXPECT_EQ(fields.value("DB001001").trimmed(), QStringLiteral("21000"));
    EXPECT_FALSE(fields.contains("DB002001"));
}

} // namespace
