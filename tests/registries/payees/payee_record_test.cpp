// The record page of a payee: its masks, its checks with their messages and marked boxes, the
// store, the save question, and the insertion of a new payee.

#include "db/prepared.h"
#include "payee_counts.h"
#include "payees_fixture.h"
#include "tests/support/box_menu.h"
#include "work_list_queries.h"

using namespace platform;
using registries::ANAGPERC;
using registries::isBlackOnYellow;

namespace txtest {
namespace {

// The tests open one payee, type into the numbered boxes, then store with cmdmemorizza or leave
// the page, and compare the messages, the boxes and the stored row. Two flags are followed
// throughout: SWVARIAZ is 1 while the page holds changes not stored, and SWESITO is 1 after a
// store that was refused and 0 after one that went through. Messages are answered from a queue, so
// each answer is set before the click that needs it.
class PayeeRecordTest : public PayeeWindowTest
{
protected:
    void openRossi()
    {
        seedOffice();
        open();
        chooseCompany(QStringLiteral("001"));
        openPayee(QStringLiteral("001"), ROSSI);
        ASSERT_TRUE(window->recordPage()->isVisible());
    }

    // Back to the list without storing, and the same payee opened again.
    void reopenRossi()
    {
        // Leaving a changed page raises the save question, answered No here. The date is put right
        // first, because a wrong one raises its own message when its box is left, and that would
        // use up the queued answer. On an unchanged page nothing is asked, so nothing is queued
        // that a later message could take by mistake.
        if (SWVARIAZ == 1) {
            type(4, QStringLiteral("21051970"));
            office->dialogs.answer(vbNo);
        }
        click(QStringLiteral("cmdselprec_0"));
        openPayee(QStringLiteral("001"), ROSSI);
    }
};

TEST_F(PayeeRecordTest, BoxMasks)
{
    openRossi();
    struct Case
    {
        int box;
        QString typed;
        QString shown;
    };
    // In "mZ" the M is accepted, then the Z empties the box and is itself dropped, which leaves
    // nothing. "eA" goes the same way in box 11. Names, codes and types are raised to capitals,
    // and the eight digits of a date gain their slashes.
    const Case cases[] = {
        {3, QStringLiteral("f"), QStringLiteral("F")},
        {3, QStringLiteral("Z"), QString()},
        {3, QStringLiteral("mZ"), QString()}, // every key empties the box first
        {11, QStringLiteral("x"), QStringLiteral("X")},
        {11, QStringLiteral("eA"), QString()},
        {11, QStringLiteral("c"), QStringLiteral("C")},
        {1, QStringLiteral("d'amico"), QStringLiteral("D'AMICO")},
        {13, QStringLiteral("vrd1"), QStringLiteral("VRD1")},
        {4, QStringLiteral("01021971"), QStringLiteral("01/02/1971")},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so the 1 expected below comes from this case's keys and not from
        // an earlier one.
        SWVARIAZ = 0;
        type(c.box, c.typed);
        EXPECT_EQ(box(c.box)->text(), c.shown) << c.box << " " << c.typed.toStdString();
        EXPECT_EQ(SWVARIAZ, 1) << "a key typed marks the page as changed, even when dropped";
    }
    // The date box was typed in last, and moving the focus away runs its check. 01/02/1971 is a
    // real date, so no message may follow.
    box(1)->setFocus();
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
}

TEST_F(PayeeRecordTest, EachCheckRefusesWithItsMessageAndMarksItsBox)
{
    openRossi();
    struct Case
    {
        // The pairs are typed in this order. The deceased's code in box 13 is checked for type
        // "E", so those cases set box 11 first.
        std::vector<std::pair<int, QString>> typed;
        int box;
        QString message;
        int boxesShown = 1; // a wrong date is told on leaving it too
    };
    const QString deceased = QStringLiteral("Campo C.F. Deceduto\r\r");
    // Blanks alone count as missing for the name and the sex. 31021970 is 31 February and 12050000
    // has the year 0000: both are wrong dates, while an emptied date is a missing one with another
    // message. In box 13 the ten digits are measured as a partita IVA, which has 11, and the
    // fifteen characters with letters as a codice fiscale, which has 16.
    const Case cases[] = {
        {{{1, QString()}}, 1, QStringLiteral("Inserire cognome")},
        {{{2, QStringLiteral("  ")}}, 2, QStringLiteral("Inserire nome")},
        {{{3, QStringLiteral("Z")}}, 3, QStringLiteral("Inserire sesso")},
        {{{3, QStringLiteral(" ")}}, 3, QStringLiteral("Inserire sesso")},
        {{{4, QStringLiteral("31021970")}}, 4, QStringLiteral("Data di nascita errata"), 2},
        {{{4, QStringLiteral("12050000")}}, 4, QStringLiteral("Data di nascita errata"), 2},
        {{{4, QString()}}, 4, QStringLiteral("Inserire data di nascita")},
        {{{5, QString()}}, 5, QStringLiteral("Inserire Comune o stato estero di nascita")},
        {{{6, QString()}}, 6, QStringLiteral("Inserire provincia di nascita")},
        {{{6, QStringLiteral("ZZ")}}, 6, QStringLiteral("Inserire una provincia valida")},
        {{{9, QStringLiteral("ZZ")}}, 9, QStringLiteral("Inserire una provincia valida")},
        {{{11, QStringLiteral("Z")}}, 11, QStringLiteral("Codifica TIPO percettore non valido ")},
        {{{11, QStringLiteral("e")}, {13, QString()}},
         13,
         QStringLiteral("Tipo percettore = 'E'EREDE\r\rCampo C.F. Deceduto obbligatorio")},
        {{{11, QStringLiteral("E")}, {13, QStringLiteral("1234567890")}},
         13,
         deceased + QStringLiteral("Lunghezza partita IVA errata")},
        {{{11, QStringLiteral("E")}, {13, QStringLiteral("VRDLGU50A01H501")}},
         13,
         deceased + QStringLiteral("Lunghezza codice fiscale errata")},
    };
    for (const Case &c : cases) {
        // Every case starts again from the stored row, since a refused store leaves the wrong text
        // in its box and the next store would meet it again.
        reopenRossi();
        for (const auto &[n, text] : c.typed)
            type(n, text);
        // Clearing after the typing drops the save question raised by the reopening, so the count
        // below covers this case alone.
        office->dialogs.clear();
        // One answer for each message: a wrong date needs two, the first when the click takes the
        // focus from its box and the second from the store's own check.
        for (int i = 0; i < c.boxesShown; ++i)
            office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdmemorizza"));
        const std::string what = c.message.toStdString();
        ASSERT_EQ(office->dialogs.shown().size(), c.boxesShown) << what;
        EXPECT_EQ(office->dialogs.last().text, c.message);
        EXPECT_EQ(office->dialogs.last().icon, vbInformation) << what;
        EXPECT_EQ(office->dialogs.last().title, payeeCaption) << what;
        EXPECT_TRUE(isBlackOnYellow(box(c.box))) << what;
        EXPECT_TRUE(box(c.box)->hasFocus()) << what;
        // All eighteen boxes are looked at, so a mark left on any box other than the refused one
        // is caught too.
        for (int n = 1; n <= 18; ++n)
            EXPECT_EQ(isBlackOnYellow(box(n)), n == c.box) << what << " box " << n;
        EXPECT_EQ(SWESITO, 1) << what;
        // A refused store leaves the changes pending, so leaving the page would still ask about
        // them.
        EXPECT_EQ(SWVARIAZ, 1) << what;
        EXPECT_EQ(field(QStringLiteral("001"), ROSSI, QStringLiteral("PERC_11")),
                  QStringLiteral("D"))
            << what << ": nothing stored";
    }
}

TEST_F(PayeeRecordTest, AFormallyWrongDeceasedCodeIsAskedAbout)
{
    openRossi();
    struct Case
    {
        QString code;
        QString question;
        int icon;
    };
    // Both codes have the right length, 11 digits and 16 characters, so they pass the length check
    // and fail only on their form. That is put as a question and not as a refusal. The two
    // questions differ in their icon and in the closing question mark, and both are held to as
    // they stand.
    const Case cases[] = {
        {QStringLiteral("12345678901"),
         QStringLiteral("Campo C.F. Deceduto\r\rPartita IVA formalmente errata\r\r"
                        "Vuoi proseguire ugualmente ?"),
         vbQuestion},
        {QStringLiteral("VRDLGU50A01H501A"),
         QStringLiteral("Campo C.F. Deceduto\r\rCodice fiscale formalmente errato\r\r"
                        "Vuoi proseguire ugualmente"),
         vbInformation},
    };
    for (const Case &c : cases) {
        type(11, QStringLiteral("E"));
        type(13, c.code);
        office->dialogs.clear();
        office->dialogs.answer(vbNo);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(office->dialogs.last().text, c.question);
        EXPECT_EQ(office->dialogs.last().icon, c.icon);
        EXPECT_EQ(office->dialogs.last().buttons, vbYesNo);
        EXPECT_EQ(SWESITO, 1);
        EXPECT_TRUE(box(13)->hasFocus());
        EXPECT_EQ(field(QStringLiteral("001"), ROSSI, QStringLiteral("PERC_11")),
                  QStringLiteral("D"));

        // After No the code is still in its box, so the same store is simply tried again and
        // answered Yes.
        office->dialogs.answer(vbYes);
        click(QStringLiteral("cmdmemorizza"));
        EXPECT_EQ(SWESITO, 0);
        // Stored in the form of the payee keys it names.
        EXPECT_EQ(field(QStringLiteral("001"), ROSSI, QStringLiteral("PERC_13")),
                  c.code.leftJustified(16));
        EXPECT_EQ(field(QStringLiteral("001"), ROSSI, QStringLiteral("PERC_11")),
                  QStringLiteral("E"));
        // Going back to type "D" and storing returns the row to a payee who is no heir. The next
        // case relies on it, as it expects PERC_11 to be "D" after its own refusal.
        type(11, QStringLiteral("D"));
        click(QStringLiteral("cmdmemorizza"));
    }
}

// The deceased's code typed rather than chosen from its list (a partita IVA of 11 digits) is
// stored in the form of the payee keys: the heir stays under its deceased in the list, in the
// count of payees and in the walk the telematic file and the prints take. An heir stored before
// with the code as typed is found as well.
TEST_F(PayeeRecordTest, AnHeirWhoseDeceasedCodeIsTypedStaysListedCountedAndWritten)
{
    seedOffice();
    const QString company = QStringLiteral("12345678903");
    const QString older = QStringLiteral("BNCNNA70A41H501X");
    payee({QStringLiteral("001"),
           company.leftJustified(16),
           QStringLiteral("DITTA"),
           QString(),
           QStringLiteral("X"),
           QString(),
           {}});
    // This heir names its deceased with the bare 11 digits, while the deceased's own key, stored
    // above, is padded to 16. The two forms have to be matched for it to be found.
    payee({QStringLiteral("001"),
           older,
           QStringLiteral("BIANCO"),
           QStringLiteral("ANNA"),
           QStringLiteral("E"),
           company,
           {}});
    for (const QString &cfp : {company.leftJustified(16), older, NERI})
        certification(QStringLiteral("001"), CFD_001, CFD_001, cfp);
    // The count is read through a connection of its own, so it rests on what is stored and not on
    // what the window holds.
    const auto counted = [this] {
        db::Database db = db::Database::open(office->yearDatabase());
        const qlonglong n =
            payeecount::payees(db, payeecount::Family::Employee, QStringLiteral("001"), CFD_001);
        db.close();
        return n;
    };
    const auto walked = [this] {
        db::Database db = db::Database::open(office->yearDatabase());
        QStringList met;
        {
            db::Prepared payees(db, worklistsql::PAYEE_CODES);
            db::Prepared heirs(db, worklistsql::HEIR_CODES);
            worklistsql::walkPayees(payees, heirs, QStringLiteral("001"),
                                    [&met](const QString &cfp) { met << cfp.trimmed(); });
        }
        db.close();
        return met;
    };
    // Taken while the payee is not yet tied to the deceased. Making it an heir must neither drop
    // it from the count nor count it twice.
    const qlonglong before = counted();
    open();
    chooseCompany(QStringLiteral("001"));
    openPayee(QStringLiteral("001"), NERI);
    type(11, QStringLiteral("E"));
    type(13, company);
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    EXPECT_EQ(field(QStringLiteral("001"), NERI, QStringLiteral("PERC_13")),
              company.leftJustified(16));

    // The way back goes through the list of companies, and choosing the company again gives the
    // payee list that is checked below.
    click(QStringLiteral("cmdselprec_0"));
    click(QStringLiteral("CmdListAziSost"));
    chooseCompany(QStringLiteral("001"));
    const QStringList listed = lines(list(2));
    // The entry has an empty name, so its line ends with the blank that parts surname and name.
    const qsizetype deceased = listed.indexOf(QStringLiteral("001 ") + company.leftJustified(16) +
                                              QStringLiteral(" DITTA "));
    ASSERT_GE(deceased, 0) << listed.join(u'\n').toStdString();
    // The 21 blanks are the company code and its blank (4), the key (16) and one more blank, so
    // the note stands under the surname. Each heir's line is followed by one.
    const QString note = QString(21, QLatin1Char(' ')) + QStringLiteral("EREDE DI DITTA ");
    EXPECT_EQ(
        listed.mid(deceased + 1, 4),
        QStringList({QStringLiteral("001 ") + older + QStringLiteral(" BIANCO ANNA"), note,
                     QStringLiteral("001 ") + NERI + QStringLiteral(" NERI GIUSEPPE"), note}));

    EXPECT_EQ(counted(), before);
    const QStringList met = walked();
    const qsizetype at = met.indexOf(company);
    ASSERT_GE(at, 0);
    // The walk gives the deceased first and then both heirs, in the same order as the list on
    // screen, whether their reference to the deceased was padded or not.
    EXPECT_EQ(met.mid(at, 3), QStringList({company, older, NERI}));
}

TEST_F(PayeeRecordTest, StoreWritesTheRowAloneAsTheBoxesHoldIt)
{
    openRossi();
    // A copy of all the payee rows before the store, used at the end to show that no other row was
    // touched.
    const QStringList before = snapshot();
    type(1, QStringLiteral("ROSSI "));
    type(4, QStringLiteral("12051970"));
    type(7, QStringLiteral("a"));
    type(13, QStringLiteral("VRDLGU50A01H501K")); // dropped: the type is not "E"
    type(17, QStringLiteral("zz"));               // not looked up
    type(18, QStringLiteral("f205"));
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    EXPECT_EQ(SWVARIAZ, 0);
    EXPECT_EQ(SWESITO, 0);
    EXPECT_TRUE(window->recordPage()->isVisible());
    // The date typed as 12051970 is stored year first, as 19700512, while the box goes on showing
    // 12/05/1970. The blank typed after the surname is kept, and the small letters have become
    // capitals.
    const std::map<QString, QString> expected = {
        {"PERC_1", "ROSSI "}, {"PERC_2", "MARIO"},  {"PERC_3", "M"}, {"PERC_4", "19700512"},
        {"PERC_5", "MILANO"}, {"PERC_6", "MI"},     {"PERC_7", "A"}, {"PERC_8", ""},
        {"PERC_11", "D"},     {"PERC_12", "V0001"}, {"PERC_13", ""}, {"PERC_17", "ZZ"},
        {"PERC_18", "F205"},
    };
    for (const auto &[name, value] : expected)
        EXPECT_EQ(field(QStringLiteral("001"), ROSSI, name), value) << name.toStdString();
    // The code dropped from the row is cleared from the page as well, so the two still agree after
    // the store.
    EXPECT_EQ(box(13)->text(), QString());
    EXPECT_EQ(box(4)->text(), QStringLiteral("12/05/1970"));
    // Every other row is as it was.
    QStringList after = snapshot();
    QStringList otherBefore = before, otherAfter = after;
    // Each line of the snapshot begins with company and key. The payee's own line is taken out of
    // both copies, because it is the one that is meant to differ.
    const QString own = QStringLiteral("001|") + ROSSI + QLatin1Char('|');
    otherBefore.removeIf([&](const QString &r) { return r.startsWith(own); });
    otherAfter.removeIf([&](const QString &r) { return r.startsWith(own); });
    EXPECT_EQ(otherAfter, otherBefore);
}

// An import (another program) rewrites the payee on screen: the store refuses to put the old
// values back, keeps what was typed, and loads the stored row only when asked.
TEST_F(PayeeRecordTest, StoreOverAnotherProgramsChangeIsRefused)
{
    openRossi();
    const QString address = field(QStringLiteral("001"), ROSSI, QStringLiteral("PERC_7"));
    type(7, QStringLiteral("a"));
    // A separate connection plays the other program, and the row changes after the page has loaded
    // it.
    db::Database import = db::Database::open(office->yearDatabase());
    import.execute(QStringLiteral("UPDATE PERCETTORI SET PERC_1 = ? WHERE CODAZI = ? AND CFP = ?"),
                   {QStringLiteral("ROSSI IMPORTATO"), QStringLiteral("001"), ROSSI});
    import.close();

    // No leaves both sides as they are: the page keeps the old surname and the typed "A", and the
    // archive keeps the imported surname and the old PERC_7.
    office->dialogs.answer(vbNo);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().icon, vbExclamation);
    EXPECT_TRUE(office->dialogs.last().text.startsWith(
        QStringLiteral("Attenzione !!!!\rI dati sono stati modificati")));
    EXPECT_EQ(box(7)->text(), QStringLiteral("A"));
    EXPECT_EQ(box(1)->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(SWVARIAZ, 1);
    EXPECT_TRUE(window->recordPage()->isVisible());
    EXPECT_EQ(field(QStringLiteral("001"), ROSSI, QStringLiteral("PERC_1")),
              QStringLiteral("ROSSI IMPORTATO"));
    EXPECT_EQ(field(QStringLiteral("001"), ROSSI, QStringLiteral("PERC_7")), address);

    // The page still rests on the row as first loaded, so a second store meets the same question.
    // Yes replaces all the boxes with the stored row and drops the typed change.
    office->dialogs.answer(vbYes);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(box(1)->text(), QStringLiteral("ROSSI IMPORTATO"));
    EXPECT_EQ(SWVARIAZ, 0);
    // Typed again because the reload discarded it. The page now matches the stored row, so this
    // store passes without a third message and keeps the imported surname.
    type(7, QStringLiteral("a"));
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(field(QStringLiteral("001"), ROSSI, QStringLiteral("PERC_7")), QStringLiteral("A"));
    EXPECT_EQ(field(QStringLiteral("001"), ROSSI, QStringLiteral("PERC_1")),
              QStringLiteral("ROSSI IMPORTATO"));
}

TEST_F(PayeeRecordTest, AnImportedRowWithoutDateCannotBeStoredUntilOneIsTyped)
{
    seedOffice();
    // The key is plain text blank-padded to 16, and the date is eight zeros, which the page shows
    // as 00/00/0000.
    payee({QStringLiteral("001"),
           QStringLiteral("IMPORTATO       "),
           QStringLiteral("IMP"),
           QStringLiteral("ORTATO"),
           QStringLiteral("D"),
           QString(),
           {{4, QStringLiteral("00000000")},
            {3, QStringLiteral("F")},
            {5, QStringLiteral("X")},
            {6, QStringLiteral("RM")}}});
    open();
    chooseCompany(QStringLiteral("001"));
    openPayee(QStringLiteral("001"), QStringLiteral("IMPORTATO       "));
    EXPECT_EQ(box(4)->text(), QStringLiteral("00/00/0000"));
    // Only the name is touched, but the store checks the untouched boxes too. A date of zeros
    // counts as missing, not as wrong, hence the message asking for one.
    type(2, QStringLiteral("ORTATA"));
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Inserire data di nascita"));
    type(4, QStringLiteral("01011980"));
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(
        field(QStringLiteral("001"), QStringLiteral("IMPORTATO       "), QStringLiteral("PERC_4")),
        QStringLiteral("19800101"));
}

// Edits made without typing a character are changes: leaving asks. In the date box they go
// through its mask, which keeps the box a whole date.
TEST_F(PayeeRecordTest, EditsWithoutTypingAreAskedAbout)
{
    openRossi();
    // Kept so that the last step given to the helper can type the original name back.
    const QString name = box(2)->text();
    expectUntypedEditsAsked(
        box(2), office->dialogs, [this] { click(QStringLiteral("cmdselprec_0")); },
        [&] { type(2, name); });
    expectUntypedEditsAsked(
        box(4), office->dialogs,
        [this] {
            // The edit leaves the mask with its zeros and not an empty box. This is checked just
            // before the page is left, while the edited value is still on show.
            EXPECT_EQ(box(4)->text(), QStringLiteral("00/00/0000"));
            click(QStringLiteral("cmdselprec_0"));
        },
        [this] { type(4, QStringLiteral("21051970")); });
    EXPECT_TRUE(window->recordPage()->isVisible());
}

TEST_F(PayeeRecordTest, TheSaveQuestionOnLeaving)
{
    openRossi();
    const QString question = QStringLiteral("Sono state effettuate delle variazioni\rSalvare ?");
    // Cancel stays with the changes.
    type(1, QStringLiteral("BIANCHI"));
    office->dialogs.answer(vbCancel);
    click(QStringLiteral("cmdselprec_0"));
    EXPECT_EQ(office->dialogs.last().text, question);
    EXPECT_EQ(office->dialogs.last().title, payeeCaption);
    EXPECT_TRUE(window->recordPage()->isVisible());
    EXPECT_EQ(box(1)->text(), QStringLiteral("BIANCHI"));
    // Yes with a failing check stays with the box marked.
    type(6, QStringLiteral("ZZ"));
    // Two answers in the order they are needed: Yes to the save question, then OK to the message
    // of the check that fails.
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdpercsuc"));
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Inserire una provincia valida"));
    EXPECT_TRUE(window->recordPage()->isVisible());
    // The move to the next payee was given up with the store, so the chosen payee has not changed.
    EXPECT_EQ(window->CFPSELEZ, ROSSI);
    EXPECT_TRUE(isBlackOnYellow(box(6)));
    // No leaves without storing.
    office->dialogs.answer(vbNo);
    // This button leads back to the list of companies. The surname and the province typed above
    // are lost, and the row keeps its old surname.
    click(QStringLiteral("cmdselprec_1"));
    EXPECT_TRUE(frame(QStringLiteral("FrmSelezione_0"))->isVisible());
    EXPECT_EQ(field(QStringLiteral("001"), ROSSI, QStringLiteral("PERC_1")),
              QStringLiteral("ROSSI"));
    // Yes stores and leaves.
    chooseCompany(QStringLiteral("001"));
    openPayee(QStringLiteral("001"), ROSSI);
    type(2, QStringLiteral("MARIA"));
    office->dialogs.answer(vbYes);
    click(QStringLiteral("cmdpercsuc"));
    // The change is stored under the payee being left, and only then does the page hold the next
    // one.
    EXPECT_EQ(window->CFPSELEZ, VERDI);
    EXPECT_EQ(field(QStringLiteral("001"), ROSSI, QStringLiteral("PERC_2")),
              QStringLiteral("MARIA"));
    // Nothing left in the queue means that each expected question was really asked.
    EXPECT_EQ(office->dialogs.pending(), 0);
}

// ---------------------------------------------------------------------------------------------
// Insertion

class PayeeInsertionTest : public PayeeWindowTest
{
protected:
    // The first line of the payee list stands for a new payee, and a double click on it opens the
    // insertion frame for the chosen company. The window must already be open, as this helper does
    // not open it.
    void openInsertion(const QString &company = QStringLiteral("001"))
    {
        chooseCompany(company);
        doubleClickLine(list(2), 0);
        ASSERT_TRUE(window->insertFrame()->isVisible());
    }

    // The company is not typed: its box is disabled and already filled from the choice in the
    // list.
    void fill(const QString &cf, const QString &surname, const QString &name)
    {
        type(entry(QStringLiteral("TEXTCF")), cf);
        type(entry(QStringLiteral("TextCOGNO")), surname);
        type(entry(QStringLiteral("TextNOME")), name);
    }
};

TEST_F(PayeeInsertionTest, RefusedInsertionsKeepTheFrameAndMarkTheBox)
{
    seedOffice();
    open();
    openInsertion();
    EXPECT_EQ(entry(QStringLiteral("TEXTAZI"))->text(), QStringLiteral("001"));
    EXPECT_FALSE(entry(QStringLiteral("TEXTAZI"))->isEnabled());
    EXPECT_TRUE(entry(QStringLiteral("TEXTCF"))->hasFocus());
    struct Case
    {
        QString cf, surname, name;
        int answer;
        QString message;
        int icon;
        QString marked; // empty: no box is marked
    };
    // The first code has 14 characters and is measured as a codice fiscale, the second has ten
    // digits and is measured as a partita IVA. The next two have the right length but a wrong
    // form, so they are questions, answered No. The last one is the code of a payee already
    // stored, typed in small letters: it is found because the letters are raised first, and no box
    // is marked for it.
    const Case cases[] = {
        {QStringLiteral("RSSMRA70E21F20"), QStringLiteral("A"), QStringLiteral("B"), vbOK,
         QStringLiteral("Lunghezza codice fiscale errata"), vbInformation,
         QStringLiteral("TEXTCF")},
        {QStringLiteral("1234567890"), QStringLiteral("A"), QStringLiteral("B"), vbOK,
         QStringLiteral("Lunghezza partita IVA errata"), vbInformation, QStringLiteral("TEXTCF")},
        {QStringLiteral("12345678901"), QStringLiteral("A"), QStringLiteral("B"), vbNo,
         QStringLiteral("Partita IVA formalmente errata\r\rVuoi proseguire ugualmente ?"),
         vbQuestion, QStringLiteral("TEXTCF")},
        {QStringLiteral("RSSMRA70E21F205A"), QStringLiteral("A"), QStringLiteral("B"), vbNo,
         QStringLiteral("Codice fiscale formalmente errato\r\rVuoi proseguire ugualmente"),
         vbInformation, QStringLiteral("TEXTCF")},
        {QString(), QStringLiteral("A"), QStringLiteral("B"), vbOK,
         QStringLiteral("Inserire Codice Fiscale"), vbInformation, QStringLiteral("TEXTCF")},
        {NERI, QString(), QStringLiteral("B"), vbOK, QStringLiteral("Inserire Cognome"),
         vbInformation, QStringLiteral("TextCOGNO")},
        {NERI, QStringLiteral("A"), QStringLiteral(" "), vbOK, QStringLiteral("Inserire Nome"),
         vbInformation, QStringLiteral("TextNOME")},
        {QStringLiteral("nregpp75d04l219q"), QStringLiteral("A"), QStringLiteral("B"), vbOK,
         QStringLiteral("Percettore esistente !!!!"), vbCritical, QString()},
    };
    // The frame stays open from one case to the next, so each refusal must also clear the mark set
    // by the one before.
    for (const Case &c : cases) {
        fill(c.cf, c.surname, c.name);
        office->dialogs.clear();
        office->dialogs.answer(c.answer);
        click(QStringLiteral("CmdInserimento_0"));
        const std::string what = c.message.toStdString();
        ASSERT_EQ(office->dialogs.shown().size(), 1) << what;
        EXPECT_EQ(office->dialogs.last().text, c.message);
        EXPECT_EQ(office->dialogs.last().icon, c.icon) << what;
        EXPECT_TRUE(window->insertFrame()->isVisible()) << what;
        EXPECT_FALSE(window->recordPage()->isVisible()) << what;
        for (const char *name : {"TEXTCF", "TextCOGNO", "TextNOME"}) {
            const QString n = QString::fromLatin1(name);
            EXPECT_EQ(isBlackOnYellow(entry(n)), n == c.marked) << what << " " << name;
            if (n == c.marked) {
                EXPECT_TRUE(entry(n)->hasFocus()) << what;
            }
        }
    }
    EXPECT_EQ(entry(QStringLiteral("TEXTCF"))->text(), QStringLiteral("NREGPP75D04L219Q"))
        << "typed letters are upper-cased";
    // The second button gives the insertion up. The code that was answered No must have left no
    // row behind.
    click(QStringLiteral("CmdInserimento_1"));
    EXPECT_FALSE(window->insertFrame()->isVisible());
    EXPECT_EQ(payees(QStringLiteral("001"), QStringLiteral("12345678901     ")), 0);
}

TEST_F(PayeeInsertionTest, AnAcceptedCodeOpensANewPayeeStoredOnlyByTheStore)
{
    seedOffice();
    open();
    openInsertion();
    fill(QStringLiteral("12345678901"), QStringLiteral("gialli"), QStringLiteral("gino"));
    // The code has 11 digits but a wrong form, so the insertion goes on only with this Yes.
    office->dialogs.answer(vbYes);
    click(QStringLiteral("CmdInserimento_0"));
    ASSERT_TRUE(window->recordPage()->isVisible());
    EXPECT_FALSE(window->insertFrame()->isVisible());
    EXPECT_FALSE(frame(QStringLiteral("FrmSelezione_1"))->isVisible());
    EXPECT_EQ(box(1)->text(), QStringLiteral("GIALLI"));
    EXPECT_EQ(box(2)->text(), QStringLiteral("GINO"));
    EXPECT_EQ(box(4)->text(), QStringLiteral("00/00/0000"));
    EXPECT_EQ(label(QStringLiteral("Label1_3")), QStringLiteral("12345678901 "));
    // A payee not yet stored has no place in the list, so there is nothing to step back or forward
    // from. Both buttons return once the store has written the row.
    EXPECT_FALSE(window->previousButton()->isEnabled());
    EXPECT_FALSE(window->nextButton()->isEnabled());
    EXPECT_EQ(SWNUOVO, 1);
    EXPECT_TRUE(box(1)->hasFocus());
    // Accepting the code opens the page but writes nothing. Until the store, the new payee exists
    // only on screen, which SWNUOVO tells.
    EXPECT_EQ(payees(QStringLiteral("001"), QStringLiteral("12345678901     ")), 0);

    // Surname and name came over from the insertion frame. The sex and the date, place and
    // province of birth are the rest of what the store asks for, and the type is set with them.
    type(3, QStringLiteral("m"));
    type(4, QStringLiteral("01011960"));
    type(5, QStringLiteral("ROMA"));
    type(6, QStringLiteral("RM"));
    type(11, QStringLiteral("D"));
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(office->dialogs.shown().size(), 1) << "only the partita IVA question";
    EXPECT_EQ(payees(QStringLiteral("001"), QStringLiteral("12345678901     ")), 1)
        << "the key is written blank-padded to 16";
    EXPECT_EQ(SWNUOVO, 0);
    EXPECT_TRUE(window->previousButton()->isEnabled());
    EXPECT_TRUE(window->nextButton()->isEnabled());
    EXPECT_EQ(window->CFPSELEZ, QStringLiteral("12345678901     "));
    const int line = payeeLine(QStringLiteral("001"), QStringLiteral("12345678901     "));
    // The 11 digits are padded to 16 and followed by one more blank, which makes the six blanks
    // before the surname.
    EXPECT_EQ(list(2)->item(line)->text(), QStringLiteral("001 12345678901      GIALLI GINO"));
    EXPECT_EQ(list(2)->currentRow(), line) << "the list is rebuilt with the new payee chosen";
    EXPECT_EQ(label(QStringLiteral("Label1_3")), QStringLiteral(" 12345678901     "));

    // The same code under another company is another payee.
    click(QStringLiteral("cmdselprec_1"));
    chooseCompany(QStringLiteral("005"));
    doubleClickLine(list(2), 0);
    EXPECT_EQ(entry(QStringLiteral("TEXTAZI"))->text(), QStringLiteral("005"));
    // This code is already stored under 001, where inserting it is refused as existing. Under 005
    // it opens a new page with no message, so the search for a double goes by company and code
    // together.
    fill(NERI, QStringLiteral("NERI"), QStringLiteral("G"));
    click(QStringLiteral("CmdInserimento_0"));
    EXPECT_TRUE(window->recordPage()->isVisible());
    EXPECT_EQ(window->CODAZISELEZ, QStringLiteral("005"));
}

// Another program merges the declaration into another (its cover page goes, its payees and agents
// follow the absorbing code) while a new payee of the declaration, or of an agent it presented, is
// being typed: the store is refused, inside the same transaction as the insert would be, so no
// payee stands under a company no declaration holds; the clerk is told, and the page gives way to
// the list of declarations, read again.
TEST_F(PayeeInsertionTest, ANewPayeeUnderADeclarationThatWentMeanwhileIsRefused)
{
    const QString cf = QStringLiteral("12345678901     ");
    // 001 is the declaration itself and 005 an agent it presents. The two differ in where the new
    // payee would be stored, but both depend on the same cover page.
    for (const char *company : {"001", "005"}) {
        SCOPED_TRACE(company);
        // The window goes first, then the archive it works on. A fresh archive is needed for each
        // company, since the merge below changes the declarations, payees and agents.
        window.reset();
        office.reset();
        office = std::make_unique<TempArchive>();
        seedOffice();
        open();
        openInsertion(QString::fromLatin1(company));
        fill(cf.trimmed(), QStringLiteral("gialli"), QStringLiteral("gino"));
        office->dialogs.answer(vbYes); // "Partita IVA formalmente errata"
        click(QStringLiteral("CmdInserimento_0"));
        ASSERT_TRUE(window->recordPage()->isVisible());
        type(3, QStringLiteral("m"));
        type(4, QStringLiteral("01011960"));
        type(5, QStringLiteral("ROMA"));
        type(6, QStringLiteral("RM"));
        type(11, QStringLiteral("D"));

        // Three statements play the merge after the page has been filled in: the cover page of 001
        // goes, its payees move to 002, and the agents are handed to 002. Payees whose code 002
        // already holds are left out of the move, so that none stands there twice.
        office->runElsewhere(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ?"),
                             {QStringLiteral("001")});
        office->runElsewhere(QStringLiteral("UPDATE PERCETTORI SET CODAZI = ? WHERE CODAZI = ? "
                                            "AND CFP NOT IN (SELECT CFP FROM PERCETTORI WHERE "
                                            "CODAZI = ?)"),
                             {QStringLiteral("002"), QStringLiteral("001"), QStringLiteral("002")});
        office->runElsewhere(QStringLiteral("UPDATE ANAGSOSTITUTI SET ASOST_10 = ?"),
                             {QStringLiteral("002")});
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_EQ(office->dialogs.shown().size(), 2);
        // The message names declaration 001 in both cases, even when the payee was being typed
        // under agent 005.
        EXPECT_EQ(office->dialogs.last().text.toStdString(),
                  "La dichiarazione 001 c.f. 01234567897 non e' piu' in archivio come era quando "
                  "e' stata scelta: un altro programma l'ha cancellata, accorpata ad un'altra o "
                  "ne ha cambiato il codice fiscale.");
        EXPECT_EQ(office->dialogs.last().title, payeeCaption);
        EXPECT_EQ(office->dialogs.last().icon, vbExclamation);
        // The new payee must be found neither under the company it was typed for nor under the
        // absorbing declaration.
        EXPECT_EQ(payees(QString::fromLatin1(company), cf), 0);
        EXPECT_EQ(payees(QStringLiteral("002"), cf), 0);

        // The declarations' list, read again: 001 is gone from it, its agent is 002's now.
        EXPECT_FALSE(window->recordPage()->isVisible());
        EXPECT_FALSE(window->selectionPage()->isVisible());
        EXPECT_TRUE(frame(QStringLiteral("FrmSelezione_0"))->isVisible());
        for (const QString &line : lines(list(1)))
            EXPECT_FALSE(line.startsWith(QStringLiteral("001 "))) << line.toStdString();
        EXPECT_GE(lineStarting(list(1), QStringLiteral("005 ")), 0);
        // The typed page is given up and no longer counts as changed, so nothing asks to save it
        // afterwards.
        EXPECT_EQ(SWVARIAZ, 0);
    }
}

// Another program (txagents) deletes the agent a new payee is being typed under, or gives it to
// another declaration, while its declaration stands: the store is refused inside the transaction
// the insert would run in, so no payee stands under a company code no agent and no cover page
// holds; the clerk is told, and the page gives way to the list of declarations, read again. The
// same for an agent of the declarant's own fiscal code.
TEST_F(PayeeInsertionTest, ANewPayeeUnderAnAgentThatWentMeanwhileIsRefused)
{
    const QString cf = QStringLiteral("12345678901     ");
    // The first two cases remove the agent's row. In the third the row is still there but belongs
    // to another declaration, so finding the agent by its code alone would not be enough to refuse
    // the store.
    const struct
    {
        const char *name;
        const char *company;
        const char *agentCf; // the agent's fiscal code, as the list shows it
        const char *meanwhile;
    } cases[] = {
        {"agent 005 deleted", "005", "12345678903", "DELETE FROM ANAGSOSTITUTI WHERE CODAZI = ?"},
        {"agent 006 of the declarant's own code deleted", "006", "01234567897",
         "DELETE FROM ANAGSOSTITUTI WHERE CODAZI = ?"},
        {"agent 005 given to declaration 002", "005", "12345678903",
         "UPDATE ANAGSOSTITUTI SET ASOST_10 = '002' WHERE CODAZI = ?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        office.reset();
        office = std::make_unique<TempArchive>();
        seedOffice();
        // Agent 006 carries the fiscal code of the declarant. When it is deleted, that code is
        // still in the archive on the cover page of 001, and this must not pass for the missing
        // agent.
        agent(QStringLiteral("006"), CFD_001, QStringLiteral("ALFA SPA"), QString(),
              QStringLiteral("001"));
        open();
        openInsertion(QString::fromLatin1(c.company));
        fill(cf.trimmed(), QStringLiteral("gialli"), QStringLiteral("gino"));
        office->dialogs.answer(vbYes); // "Partita IVA formalmente errata"
        click(QStringLiteral("CmdInserimento_0"));
        ASSERT_TRUE(window->recordPage()->isVisible());
        type(3, QStringLiteral("m"));
        type(4, QStringLiteral("01011960"));
        type(5, QStringLiteral("ROMA"));
        type(6, QStringLiteral("RM"));
        type(11, QStringLiteral("D"));

        // The change comes after the page is filled in and before the store, so the agent was
        // valid when it was chosen.
        office->runElsewhere(QString::fromLatin1(c.meanwhile), {QString::fromLatin1(c.company)});
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdmemorizza"));
        // The first message is the question about the form of the code, the second the refusal.
        ASSERT_EQ(office->dialogs.shown().size(), 2);
        // Here the message names the agent and its own fiscal code, since the declaration that
        // presented it still stands.
        EXPECT_EQ(office->dialogs.last().text,
                  QStringLiteral("Il sostituto ") + QString::fromLatin1(c.company) +
                      QStringLiteral(" c.f. ") + QString::fromLatin1(c.agentCf) +
                      QStringLiteral(" non e' piu' in archivio come era quando e' stato scelto: "
                                     "un altro programma l'ha cancellato, l'ha tolto dalla "
                                     "dichiarazione che lo presenta o ne ha cambiato il codice "
                                     "fiscale."));
        EXPECT_EQ(office->dialogs.last().title, payeeCaption);
        EXPECT_EQ(office->dialogs.last().icon, vbExclamation);
        EXPECT_EQ(payees(QString::fromLatin1(c.company), cf), 0);

        // The declarations' list, read again.
        EXPECT_FALSE(window->recordPage()->isVisible());
        EXPECT_TRUE(frame(QStringLiteral("FrmSelezione_0"))->isVisible());
        EXPECT_EQ(SWVARIAZ, 0);
    }
}

// Surname and name carried over from the insertion frame do not count as changes. Leaving at once
// therefore asks nothing and stores nothing, and the new payee is simply dropped.
TEST_F(PayeeInsertionTest, ANewPayeeLeftUnchangedIsNotStored)
{
    seedOffice();
    open();
    openInsertion();
    // This code raises no question about its form, so no answer is queued, and the empty list of
    // messages below covers both the insertion and the leaving.
    fill(QStringLiteral("GLLFNC66E05A944E"), QStringLiteral("GALLI"), QStringLiteral("FRANCA"));
    click(QStringLiteral("CmdInserimento_0"));
    ASSERT_TRUE(window->recordPage()->isVisible());
    click(QStringLiteral("cmdselprec_0"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    EXPECT_EQ(payees(QStringLiteral("001"), QStringLiteral("GLLFNC66E05A944E")), 0);
}

} // namespace
} // namespace txtest
