/*
 * Exercises the window that keeps the registry of fee payees: inserting a payee, changing its code
 * and deleting it, with the effects on the certifications that carry the same code. A test seeds
 * PERCPARCELLE and QUADROLAUT, opens the window, then compares the dialogs shown and the stored
 * rows with a snapshot taken before the action. Answers go into office->dialogs before the click
 * that raises the boxes, because the boxes come up while that click is handled. Codes are stored
 * padded with blanks to sixteen characters, so comparisons with stored rows use padded() unless
 * the code already fills the width. The fault and vanished-row tests check that registry and
 * certifications change together or not at all.
 */
#include "fees_fixture.h"

#include "fees/fee_cascades.h"
#include "platform/dialogs.h"

using namespace platform;
using registries::ANAGPARC;
using registries::isBlackOnYellow;

namespace txtest {
namespace {

// Declarations that hold the payees: a declarant, an agent it presents, another declarant.
const QString declarant = QStringLiteral("01234567897");
// An eleven-digit code like the declarant's, so it is padded in the tables. The agent appears only
// as the third field of a certification, under the declarant that presents it.
const QString agent = QStringLiteral("12345678903");
// Sixteen characters long, so this declarant's code fills its column without padding, and the
// declarations cover both widths of code.
const QString otherDeclarant = QStringLiteral("VRDGPP50A01H501Z");

// Gives the payee one certification in each of three places: the declarant's own, the agent's
// under that same declarant, and another declarant's. A change or deletion that stopped at one
// CODAZI or one declarant would leave some behind. The four values stand in the order CODAZI, CFD,
// CFS, CFP.
QList<Certification> certificationsOf(const QString &payee)
{
    return {{QStringLiteral("001"), declarant, declarant, payee},
            {QStringLiteral("004"), declarant, agent, payee},
            {QStringLiteral("002"), otherDeclarant, otherDeclarant, payee}};
}

// Certifications of Rossi and of Bianchi, interleaved so that a statement running over the wrong
// rows shows.
QList<Certification> mixedCertifications()
{
    QList<Certification> all;
    const QList<Certification> r = certificationsOf(rossiCode);
    const QList<Certification> b = certificationsOf(bianchiCode);
    // Both lists come from certificationsOf, so they have the same length and one index serves for
    // both. The result alternates: Rossi 001, Bianchi 001, Rossi 004, Bianchi 004, Rossi 002,
    // Bianchi 002.
    for (int i = 0; i < r.size(); ++i)
        all << r[i] << b[i];
    return all;
}

// The certification rows with one code put in place of another.
QStringList recoded(const QStringList &rows, const QString &from, const QString &to)
{
    // Rows keep their order, so a comparison with the result also fails if rows come back in
    // another order, not only if a code is wrong.
    QStringList result;
    for (const QString &row : rows) {
        QStringList parts = row.split(QLatin1Char('|'));
        // The payee is the fourth field. The match is exact, blanks included, so the code to
        // replace must be given padded as it is stored; an unpadded short code would match nothing
        // and leave the expectation equal to the old rows.
        if (parts[3] == from)
            parts[3] = to;
        result << parts.join(QLatin1Char('|'));
    }
    return result;
}

// The expected rows after a deletion: everything except the given payee's rows, in the same order.
// The code must be padded here too, or no row is dropped.
QStringList without(const QStringList &rows, const QString &code)
{
    QStringList result;
    for (const QString &row : rows)
        if (row.split(QLatin1Char('|'))[3] != code)
            result << row;
    return result;
}

// One refusal of the insertion frame: what is typed, the answers to questions, the boxes shown
// (the last one is the refusal, or the question refused) and the box marked.
struct InsertRefusal
{
    const char *name;
    QString code, surname;
    // One answer for each box, in the order the boxes appear. The length of the list is also the
    // number of boxes the case must show.
    QList<int> answers;
    QString message;
    int icon;
    int buttons;
    // Name of the entry box that must turn black on yellow and take the focus, which tells the
    // user where to correct.
    const char *marked;
};

// The cases pin the order of the checks as well as their texts. With everything empty the missing
// code is reported, not the missing surname. A wrong check letter is asked about before the
// surname is required, and before the code is looked up in the registry, as the two cases with two
// answers show.
TEST_F(FeesWindowTest, TheInsertionRefusesWithTheFirstFailingCheck)
{
    // Seeded with a code that fails the formal check, so the last case can accept the question
    // with Yes and still be stopped by the duplicate check that follows it.
    const FeePayee wrongCode{QStringLiteral("AAAAAAAAAAAAAAAA"), {{1, QStringLiteral("ERRATO")}}};
    const InsertRefusal cases[] = {
        {"everything empty",
         {},
         {},
         {vbOK},
         QStringLiteral("Inserire Codice Fiscale"),
         vbInformation,
         vbOKOnly,
         "TEXTCF"},
        {"blanks only",
         QStringLiteral("   "),
         QStringLiteral("X"),
         {vbOK},
         QStringLiteral("Inserire Codice Fiscale"),
         vbInformation,
         vbOKOnly,
         "TEXTCF"},
        {"no surname",
         rossiCode.left(15) + QLatin1Char('X'),
         {},
         {vbYes, vbOK},
         QStringLiteral("Inserire Cognome o Denom."),
         vbInformation,
         vbOKOnly,
         "TextCOGNO"},
        {"short partita IVA",
         QStringLiteral("12345"),
         QStringLiteral("X"),
         {vbOK},
         QStringLiteral("Lunghezza partita IVA errata"),
         vbInformation,
         vbOKOnly,
         "TEXTCF"},
        {"short codice fiscale",
         QStringLiteral("RSSMRA70E21F205"),
         QStringLiteral("X"),
         {vbOK},
         QStringLiteral("Lunghezza codice fiscale errata"),
         vbInformation,
         vbOKOnly,
         "TEXTCF"},
        {"digits and a letter are a codice fiscale",
         QStringLiteral("0123456789A"),
         QStringLiteral("X"),
         {vbOK},
         QStringLiteral("Lunghezza codice fiscale errata"),
         vbInformation,
         vbOKOnly,
         "TEXTCF"},
        {"wrong partita IVA not accepted",
         QStringLiteral("01234567890"),
         QStringLiteral("X"),
         {vbNo},
         QStringLiteral("Partita IVA formalmente errata\r\rVuoi proseguire ugualmente ?"),
         vbQuestion,
         vbYesNo,
         "TEXTCF"},
        {"wrong codice fiscale not accepted",
         QStringLiteral("RSSMRA70E21F205A"),
         QStringLiteral("X"),
         {vbNo},
         QStringLiteral("Codice fiscale formalmente errato\r\rVuoi proseguire ugualmente"),
         vbInformation,
         vbYesNo,
         "TEXTCF"},
        {"existing code",
         rossiCode.toLower(),
         QStringLiteral("X"),
         {vbOK},
         QStringLiteral("Anagrafica parcella codice fiscale esistente !!!!"),
         vbCritical,
         vbOKOnly,
         "TEXTCF"},
        {"existing partita IVA",
         alfaVat,
         QStringLiteral("X"),
         {vbOK},
         QStringLiteral("Anagrafica parcella codice fiscale esistente !!!!"),
         vbCritical,
         vbOKOnly,
         "TEXTCF"},
        {"wrong code accepted, then found",
         wrongCode.code,
         QStringLiteral("X"),
         {vbYes, vbOK},
         QStringLiteral("Anagrafica parcella codice fiscale esistente !!!!"),
         vbCritical,
         vbOKOnly,
         "TEXTCF"},
    };
    // Three payees are seeded, and the count at the end must still be three. The cases for
    // existing codes need Rossi, Alfa and the wrong code to be there before the window opens.
    seed({rossi, alfa, wrongCode});
    open();
    for (const InsertRefusal &c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog record is shared by all cases. Without clearing it the count below would
        // include the boxes of the cases before.
        office->dialogs.clear();
        for (int a : c.answers)
            office->dialogs.answer(a);
        insertPayee(c.code, c.surname);
        // An equal count proves that no further check ran after the refusal. It is an assertion
        // because last() needs a box to look at; a failure ends the whole test, not just this
        // case.
        ASSERT_EQ(office->dialogs.shown().size(), c.answers.size());
        EXPECT_EQ(office->dialogs.last().text, c.message);
        EXPECT_EQ(office->dialogs.last().icon, c.icon);
        EXPECT_EQ(office->dialogs.last().buttons, c.buttons);
        EXPECT_EQ(office->dialogs.last().title, feesCaption);
        EntryBox *marked = entry(c.marked);
        EXPECT_TRUE(isBlackOnYellow(marked));
        EXPECT_TRUE(marked->hasFocus());
        EXPECT_TRUE(window->insertFrame()->isVisible()) << "the frame stays open";
        EXPECT_FALSE(window->recordPage()->isVisible());
        // The flag becomes 1 only when an insertion is accepted and opens the new payee, so a
        // refusal must leave it at 0.
        EXPECT_EQ(SWNUOVO, 0);
    }
    // The last case leaves its mark on TEXTCF, so that is the box where an edit can be seen to
    // remove it.
    QTest::keyClick(entry("TEXTCF"), Qt::Key_Backspace);
    EXPECT_FALSE(isBlackOnYellow(entry("TEXTCF"))) << "typing takes the mark away";
    EXPECT_EQ(storedCodes().size(), 3);
}

TEST_F(FeesWindowTest, AnAcceptedInsertionOpensTheNewPayeeAndAStoreAddsIt)
{
    seed({rossi});
    open();
    // Typed in lower case with stray blanks on purpose: code and names must come out in capitals,
    // and the names without the blanks around them.
    insertPayee(bianchiCode.toLower(), QStringLiteral(" bianchi "), QStringLiteral("luca "));
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    ASSERT_TRUE(window->recordPage()->isVisible());
    EXPECT_TRUE(window->header()->isVisible());
    EXPECT_FALSE(window->selectionPage()->isVisible());
    EXPECT_FALSE(window->insertFrame()->isVisible());
    EXPECT_EQ(box(0)->text(), bianchiCode);
    EXPECT_EQ(box(1)->text(), QStringLiteral("BIANCHI"));
    EXPECT_EQ(box(2)->text(), QStringLiteral("LUCA"));
    EXPECT_EQ(label("LabCOGNODEN"), QStringLiteral("BIANCHI LUCA"));
    EXPECT_EQ(label("LabCF"), bianchiCode);
    // Until the store the selected code is held as typed in capitals, without padding. After the
    // store it is the padded form, as read from the table, which is why the later check uses
    // padded().
    EXPECT_EQ(window->CFPSELEZ, bianchiCode);
    // The new payee has no row yet, so there is no stored position to move from; both buttons come
    // back after the store.
    EXPECT_FALSE(window->previousButton()->isEnabled());
    EXPECT_FALSE(window->nextButton()->isEnabled());
    EXPECT_EQ(SWNUOVO, 1);
    EXPECT_EQ(SWVARIAZ, 0);
    EXPECT_EQ(storedCodes().size(), 1) << "nothing is written before the store";

    click("cmdmemorizza");
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    // The whole row is compared, so the map must name every column. The numeric fields left
    // untouched are stored as zeros of fixed width, eight for APARC_4 and three for APARC_14, not
    // as empty text.
    std::map<QString, QString> expected = {
        {QStringLiteral("CFP"), padded(bianchiCode)},
        {QStringLiteral("APARC_1"), QStringLiteral("BIANCHI")},
        {QStringLiteral("APARC_2"), QStringLiteral("LUCA")},
        {QStringLiteral("APARC_4"), QStringLiteral("00000000")},
        {QStringLiteral("APARC_9"), QStringLiteral("00")},
        {QStringLiteral("APARC_14"), QStringLiteral("000")},
        {QStringLiteral("APARC_15"), QStringLiteral("0")},
    };
    // The remaining columns were left empty. A null QString equals an empty one, so this does not
    // tell a NULL in the table from an empty text.
    for (int n : {3, 5, 6, 7, 8, 10, 11, 12, 13, 16})
        expected[QStringLiteral("APARC_%1").arg(n)] = QString();
    EXPECT_EQ(stored(bianchiCode), expected);
    EXPECT_EQ(SWNUOVO, 0);
    EXPECT_TRUE(window->previousButton()->isEnabled());
    EXPECT_TRUE(window->nextButton()->isEnabled());
    EXPECT_EQ(window->CFPSELEZ, padded(bianchiCode));
    EXPECT_EQ(label("LabCOGNODEN"), QStringLiteral(" BIANCHI LUCA"));

    click("cmdparcsuc");
    EXPECT_EQ(window->CFPSELEZ, padded(rossiCode)) << "the moves work on the stored payee";
    click("cmdselprec");
    // Two payees give three lines, because the first line of the list is not a payee; Bianchi is
    // therefore found at index 1.
    EXPECT_EQ(lines().size(), 3);
    EXPECT_TRUE(lines()[1].startsWith(bianchiCode + QStringLiteral(" BIANCHI LUCA")));
}

TEST_F(FeesWindowTest, ANewPayeeLeftUntouchedIsDroppedWithoutAQuestion)
{
    seed({rossi});
    open();
    // A partita IVA accepted in spite of its check digit, a short one padded when stored.
    office->dialogs.answer(vbYes);
    insertPayee(QStringLiteral("01234567890"), QStringLiteral("beta"));
    ASSERT_TRUE(window->recordPage()->isVisible());
    click("cmdselprec");
    // The single box is the question about the check digit asked during the insertion. Leaving the
    // page added none, and the payee was not written.
    EXPECT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(storedCodes().size(), 1);

    office->dialogs.answer(vbYes);
    insertPayee(QStringLiteral("01234567890"), QStringLiteral("beta"));
    // Editing one box is what makes the difference from the first half: leaving the page now asks
    // a question, and Yes stores the payee.
    type(10, QStringLiteral("via roma 1"));
    office->dialogs.answer(vbYes);
    click("cmdselprec");
    EXPECT_EQ(stored(QStringLiteral("01234567890"))[QStringLiteral("CFP")],
              QStringLiteral("01234567890     "));
    EXPECT_EQ(lines().size(), 3);
}

// Opens the code change for a payee and types the new code.
class CodeChangeTest : public FeesWindowTest
{
protected:
    // Works from the open list to the confirm button. Any answers must be queued before the call,
    // since the boxes appear during the last click, and the caller checks them afterwards. The
    // code is typed key by key so that the box treats it as it treats a user's typing, capitals
    // included.
    void change(const QString &from, const QString &to)
    {
        clickLine(lineStarting(from));
        click("CmdCambia");
        QTest::keyClicks(entry("Text2"), to);
        click("CmdConfermaCF");
    }

    // The controls the open frame switches off must all be on again once it closes, whatever the
    // outcome was. This looks only at whether they are enabled; a line need not be selected.
    bool listEnabled()
    {
        return list()->isEnabled() &&
               find<QPushButton>(QStringLiteral("Cmdcancella"))->isEnabled() &&
               find<QPushButton>(QStringLiteral("CmdCambia"))->isEnabled() &&
               find<QRadioButton>(QStringLiteral("Option1_0"))->isEnabled() &&
               find<QRadioButton>(QStringLiteral("Option1_1"))->isEnabled();
    }
};

TEST_F(CodeChangeTest, ChangingACodeMovesEveryCertificationOfThePayeeAndItsRow)
{
    // The false asks for a wrong check letter, so the formal question comes up as well. The ZZZ at
    // the start sends the changed payee to the end of the sorted list, which shows whether the
    // list was ordered afresh.
    const QString newCode = codeWithCheck(QStringLiteral("ZZZMRA70E21F205"), false);
    seed({rossi, bianchi, alfa}, mixedCertifications());
    open();
    // The snapshots are taken before the change, because the expected state is derived from them:
    // the same rows with only the code replaced.
    const QStringList before = certifications();
    const std::map<QString, QString> rossiRow = stored(rossiCode);
    const std::map<QString, QString> bianchiRow = stored(bianchiCode);

    clickLine(lineStarting(rossiCode));
    click("CmdCambia");
    ASSERT_TRUE(window->codeChangeFrame()->isVisible());
    EXPECT_EQ(label("Label2_11"), padded(rossiCode));
    EXPECT_EQ(label("Label2_7"), QStringLiteral(" Percettore:ROSSI MARIO"));
    EXPECT_TRUE(entry("Text2")->hasFocus());
    // While the frame is open the list and its buttons are off, so the selection cannot move to
    // another payee while a new code is being typed for this one.
    EXPECT_FALSE(list()->isEnabled());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("Cmdcancella"))->isEnabled());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("CmdCambia"))->isEnabled());
    EXPECT_FALSE(find<QRadioButton>(QStringLiteral("Option1_1"))->isEnabled());

    QTest::keyClicks(entry("Text2"), newCode.toLower());
    EXPECT_EQ(entry("Text2")->text(), newCode);
    office->dialogs.answer(vbYes); // the formal check: the letter is wrong, go on all the same
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click("CmdConfermaCF");
    // The boxes are, in order, the formal question, the confirmation of the change and the report
    // of its outcome.
    ASSERT_EQ(office->dialogs.shown().size(), 3);
    EXPECT_EQ(office->dialogs.shown()[1].text,
              QStringLiteral("Il codice fiscale del percettore selezionato sara' cambiato\r\r"
                             "Proseguo ???"));
    EXPECT_EQ(office->dialogs.shown()[1].icon, vbCritical);
    EXPECT_EQ(office->dialogs.shown()[1].buttons, vbYesNo);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Per il percettore RSSMRA70E21F205F ROSSI MARIO\r\r"
                             "Cambio codice fiscale eseguito !\r\rNuovo codice fiscale ") +
                  newCode);
    EXPECT_EQ(office->dialogs.last().icon, vbInformation);

    // The old code is padded for the match; the new one already has sixteen characters and goes in
    // as it is.
    EXPECT_EQ(certifications(), recoded(before, padded(rossiCode), newCode))
        << "every declaration's certifications, and no other payee's, under the new code";
    std::map<QString, QString> moved = rossiRow;
    moved[QStringLiteral("CFP")] = newCode;
    EXPECT_EQ(stored(newCode), moved) << "the row keeps its data";
    EXPECT_TRUE(stored(rossiCode).empty());
    EXPECT_EQ(stored(bianchiCode), bianchiRow);

    EXPECT_FALSE(window->codeChangeFrame()->isVisible());
    // Seventeen characters are the code's sixteen and the blank after it, so a longer or shifted
    // code would not match.
    EXPECT_EQ(lines().last().left(17), newCode + QLatin1Char(' ')) << "in its sorted place";
    EXPECT_EQ(list()->selectedItems().size(), 0);
    EXPECT_TRUE(listEnabled());
    EXPECT_FALSE(find<QLabel>(QStringLiteral("Label2_15"))->isVisible());

    // No line is chosen now, though the buttons are enabled.
    office->dialogs.clear();
    office->dialogs.answer(vbOK);
    office->dialogs.answer(vbOK);
    click("CmdCambia");
    click("Cmdcancella");
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(office->dialogs.shown()[0].text,
              QStringLiteral("Nessuna anagrafica sostituto selezionata per il cambio codice "
                             "fiscale"));
    EXPECT_EQ(office->dialogs.shown()[1].text,
              QStringLiteral("Nessun percettore selezionato per la cancellazione"));
    EXPECT_FALSE(window->codeChangeFrame()->isVisible());
}

struct ChangeRefusal
{
    const char *name;
    QString typed;
    QList<int> answers;
    // The box is not named in the structure, because the new code has only Text2 to be typed in.
    QString message; // empty: no message, the focus goes back to the box
    int icon;
};

TEST_F(CodeChangeTest, ARefusedNewCodeChangesNothing)
{
    const ChangeRefusal cases[] = {
        {"empty", QStringLiteral("  "), {}, {}, 0},
        {"own code",
         rossiCode,
         {vbOK},
         QStringLiteral("Anagrafica parcella codice fiscale esistente !!!!"),
         vbCritical},
        {"another payee's code, before its form",
         alfaVat.left(10) + QStringLiteral("  "),
         {vbOK},
         QStringLiteral("Lunghezza partita IVA errata"),
         vbInformation},
        {"existing partita IVA",
         alfaVat,
         {vbOK},
         QStringLiteral("Anagrafica parcella codice fiscale esistente !!!!"),
         vbCritical},
        {"short codice fiscale",
         QStringLiteral("RSSMRA70"),
         {vbOK},
         QStringLiteral("Lunghezza codice fiscale errata"),
         vbInformation},
        {"wrong codice fiscale not accepted",
         QStringLiteral("RSSMRA70E21F205A"),
         {vbNo},
         QStringLiteral("Codice fiscale formalmente errato\r\rVuoi proseguire ugualmente"),
         vbInformation},
        {"wrong partita IVA not accepted",
         QStringLiteral("01234567890"),
         {vbNo},
         QStringLiteral("Partita IVA formalmente errata\r\rVuoi proseguire ugualmente ?"),
         vbQuestion},
    };
    // Bianchi is left out of the registry, so the code of Bianchi is free for the last step, where
    // the change must get as far as its confirmation.
    seed({rossi, alfa}, certificationsOf(rossiCode));
    open();
    const QStringList before = certifications();
    for (const ChangeRefusal &c : cases) {
        SCOPED_TRACE(c.name);
        office->dialogs.clear();
        for (int a : c.answers)
            office->dialogs.answer(a);
        change(rossiCode, c.typed);
        ASSERT_EQ(office->dialogs.shown().size(), c.answers.size());
        // The empty case shows no box, so there is no last message to read; only the focus and the
        // open frame are checked.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(office->dialogs.last().text, c.message);
            EXPECT_EQ(office->dialogs.last().icon, c.icon);
            EXPECT_TRUE(isBlackOnYellow(entry("Text2")));
        }
        EXPECT_TRUE(entry("Text2")->hasFocus());
        EXPECT_TRUE(window->codeChangeFrame()->isVisible()) << "the frame stays open";
        // Closes the frame so that the next case can choose its line again. It checks in passing
        // that cancelling gives the list back.
        click("CmdAnnullaCF");
        EXPECT_FALSE(window->codeChangeFrame()->isVisible());
        EXPECT_TRUE(listEnabled());
    }

    // Answered No at the last question: nothing changes and the frame closes.
    office->dialogs.clear();
    // One answer is enough: the code is well formed and not registered, so the only box is the
    // confirmation. Unlike a refused code, a No here closes the frame.
    office->dialogs.answer(vbNo);
    change(rossiCode, bianchiCode);
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_FALSE(window->codeChangeFrame()->isVisible());
    EXPECT_TRUE(listEnabled());
    EXPECT_EQ(certifications(), before);
    EXPECT_EQ(storedCodes(), (QStringList{padded(alfaVat), padded(rossiCode)}));
}

TEST_F(CodeChangeTest, AFaultHalfWayLeavesPayeeAndCertificationsAsTheyWere)
{
    seed({rossi, bianchi}, mixedCertifications());
    // The registry row cannot be rewritten: the certifications have moved by then.
    onDatabase(QStringLiteral("CREATE TRIGGER fault BEFORE UPDATE OF CFP ON PERCPARCELLE "
                              "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    open();
    const QStringList before = certifications();
    const std::map<QString, QString> row = stored(rossiCode);
    // A correct check letter this time, so the boxes are only the confirmation and the report of
    // the fault.
    const QString newCode = codeWithCheck(QStringLiteral("ZZZMRA70E21F205"), true);
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    change(rossiCode, newCode);
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_TRUE(office->dialogs.last().text.startsWith(
        QStringLiteral("Cambio codice fiscale NON eseguito: nessun dato e' stato modificato")))
        << office->dialogs.last().text.toStdString();
    EXPECT_TRUE(office->dialogs.last().text.contains(QStringLiteral("disco pieno")));
    EXPECT_EQ(office->dialogs.last().icon, vbCritical);
    // In SQLite RAISE(ABORT) undoes only the statement that fired the trigger and leaves an open
    // transaction standing. The rows moved by earlier statements return only if the change rolls
    // everything back.
    EXPECT_EQ(certifications(), before) << "the certifications moved first are moved back";
    EXPECT_EQ(stored(rossiCode), row);
    EXPECT_TRUE(stored(newCode).empty());
    EXPECT_FALSE(window->codeChangeFrame()->isVisible());
    EXPECT_FALSE(find<QLabel>(QStringLiteral("Label2_15"))->isVisible());
    // The wait cursor must be taken off on the failing path too; Qt returns null here only when no
    // override is left.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(listEnabled());

    // The window goes on working on the database it left whole.
    openPayee(rossiCode);
    EXPECT_EQ(box(1)->text(), QStringLiteral("ROSSI"));
}

// Another workstation deleted the payee after it was listed: its certifications are not moved
// to a code no registry row carries, and the user is told, as the employee payees' window does.
TEST_F(CodeChangeTest, APayeeGoneFromTheRegistryIsRefusedAndItsCertificationsStay)
{
    seed({rossi, bianchi}, mixedCertifications());
    open();
    // Done after open(), so the list still shows Rossi while the row is gone. Done earlier, there
    // would be no line to click.
    onDatabase(QStringLiteral("DELETE FROM PERCPARCELLE WHERE CFP LIKE 'RSS%'"));
    const QStringList before = certifications();
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    // The check digit is right, so no formal question precedes the confirmation: the digits in odd
    // places add up to 20, the doubled ones, reduced to single digits, to 23, and the final 7
    // brings 43 to 50.
    change(rossiCode, QStringLiteral("01234567897"));
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Nessun percettore trovato "));
    EXPECT_EQ(office->dialogs.last().icon, vbInformation);
    EXPECT_EQ(certifications(), before);
    EXPECT_EQ(storedCodes(), QStringList{padded(bianchiCode)});
    EXPECT_FALSE(window->codeChangeFrame()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(listEnabled());
    for (const QString &line : lines())
        EXPECT_FALSE(line.startsWith(rossiCode)) << "the list no longer offers the vanished payee";
}

// The same refusal straight on the tables, and the deletion's: nothing moves or goes.
TEST_F(CodeChangeTest, TheCascadesLeaveCertificationsAloneWhenThePayeeRowIsGone)
{
    seed({rossi, bianchi}, mixedCertifications());
    onDatabase(QStringLiteral("DELETE FROM PERCPARCELLE WHERE CFP LIKE 'RSS%'"));
    db::Database db = db::Database::open(office->yearDatabase());
    // Holds the connection by reference and counts anew at each call, so the same lambda gives the
    // number before and after the refused cascades.
    const auto rows = [&db] {
        return db
            .scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROLAUT WHERE CFP = ?"),
                    {padded(rossiCode)})
            .toInt();
    };
    const int certified = rows();
    // Without certifications to lose, the equal counts below would prove nothing.
    ASSERT_GT(certified, 0);
    EXPECT_FALSE(registries::changeFeePayeeCode(db, padded(rossiCode), padded(alfaVat)));
    EXPECT_FALSE(registries::deleteFeePayee(db, padded(rossiCode)));
    EXPECT_EQ(rows(), certified);
    // The same calls succeed when the row exists, so the two refusals above come from the missing
    // row. Alfa is not seeded here, which leaves its code free to receive Bianchi.
    EXPECT_TRUE(registries::changeFeePayeeCode(db, padded(bianchiCode), padded(alfaVat)));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PERCPARCELLE WHERE CFP = ?"),
                        {padded(alfaVat)})
                  .toInt(),
              1);
    EXPECT_TRUE(registries::deleteFeePayee(db, padded(alfaVat)));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROLAUT WHERE CFP = ?"),
                        {padded(alfaVat)})
                  .toInt(),
              0);
    db.close();
}

// A code as an import may have written it: a quote in it must neither break nor widen the
// statements that carry it.
const QString hostile = QStringLiteral("X' OR 1=1 OR 'A");

// Pasted between quotes, the code would turn a condition into CFP = 'X' OR 1=1 OR 'A ', true for
// every row. Rossi and Bianchi are seeded beside it so that a statement widened this way would
// show in their rows.
TEST_F(CodeChangeTest, AHostileCodeIsChangedAndDeletedAsAnyOther)
{
    const FeePayee quoted{hostile, {{1, QStringLiteral("D'ANGELO")}}};
    seed({quoted, rossi, bianchi},
         mixedCertifications() +
             QList<Certification>{{QStringLiteral("001"), declarant, declarant, hostile}});
    open();
    const QStringList before = certifications();
    // Sixteen characters with a quote inside, so the new code puts the same strain on the
    // statements as the old one. It fails the formal check, hence three answers.
    const QString dangelo = QStringLiteral("D'NGLA70E21F205X");
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    change(hostile, dangelo.toLower());
    ASSERT_EQ(office->dialogs.shown().size(), 3);
    EXPECT_TRUE(office->dialogs.last().text.contains(QStringLiteral("eseguito")));
    EXPECT_EQ(certifications(), recoded(before, padded(hostile), dangelo));
    EXPECT_EQ(stored(dangelo)[QStringLiteral("APARC_1")], QStringLiteral("D'ANGELO"));

    office->dialogs.clear();
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    clickLine(lineStarting(dangelo));
    click("Cmdcancella");
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Cancellazione effettuata"));
    // The snapshot still has these rows under the first code, so that is the code to leave out,
    // although they were deleted under the new one.
    EXPECT_EQ(certifications(), without(before, padded(hostile)));
    EXPECT_EQ(storedCodes(), (QStringList{padded(bianchiCode), padded(rossiCode)}));

    // Seeded afresh under the hostile code itself, it is deleted alone.
    db::Database db = db::Database::open(office->yearDatabase());
    db.execute(QStringLiteral("INSERT INTO PERCPARCELLE (CFP, APARC_1) VALUES (?, ?)"),
               {padded(hostile), QStringLiteral("X")});
    db.execute(QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP) VALUES (?,?,?,?)"),
               {QStringLiteral("001"), padded(declarant), padded(declarant), padded(hostile)});
    db.close();
    // Taken after the rows are added, and without the hostile payee's own: the deletion must leave
    // exactly this.
    const QStringList others = without(certifications(), padded(hostile));
    // The rows were written through another connection while the window was open. The click makes
    // the window list the payees again, so that the line chosen below exists.
    QTest::mouseClick(find<QRadioButton>(QStringLiteral("Option1_0")), Qt::LeftButton);
    office->dialogs.clear();
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    clickLine(lineStarting(hostile));
    click("Cmdcancella");
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(certifications(), others);
    EXPECT_EQ(storedCodes(), (QStringList{padded(bianchiCode), padded(rossiCode)}));
}

// Record B of each declaration that held one of the payee's certifications announces the payees
// its records H carry once the payee is gone; a declaration that held none keeps its counters.
TEST_F(FeesWindowTest, DeletionRemovesThePayeeFromEveryDeclarationAndRecountsThem)
{
    seed({rossi, bianchi, alfa},
         mixedCertifications() +
             QList<Certification>{{QStringLiteral("003"), alfaVat, alfaVat, alfaVat}});
    // The insert() calls below work on the year database opened here. It is closed again before
    // the window opens.
    office->openYearDatabase();
    // Writes one cover with the same starting number in its three counters, so a single loop can
    // check them all at the end.
    const auto cover = [](const QString &codazi, const QString &cfd, const char *count) {
        const QString n = QString::fromLatin1(count);
        insert(QStringLiteral("FRONTESPIZIO"),
               {QStringLiteral("CODAZI"), QStringLiteral("CFD"), QStringLiteral("FR_44"),
                QStringLiteral("FR_65"), QStringLiteral("FR_73")},
               {codazi, padded(cfd), n, n, n});
    };
    // 001 presents agent 004: Rossi and Bianchi under each; 002 holds both; 003 holds neither,
    // and its counters, as stale as they are, are none of the deletion's business.
    cover(QStringLiteral("001"), declarant, "00000002");
    // Both covers start at 2, for Rossi and Bianchi, and must drop to 1. Declaration 001 keeps two
    // certifications, its own and the agent's, but both are Bianchi's, so it still announces one
    // payee.
    cover(QStringLiteral("002"), otherDeclarant, "00000002");
    // The eight-digit form also shows that the cover was not rewritten: a recounted one holds a
    // plain 1.
    cover(QStringLiteral("003"), alfaVat, "00000007");
    insert(QStringLiteral("ANAGSOSTITUTI"),
           {QStringLiteral("CODAZI"), QStringLiteral("CFS"), QStringLiteral("ASOST_10")},
           {QStringLiteral("004"), padded(agent), QStringLiteral("001")});
    CHIUDIDATABASE();
    open();
    const QStringList before = certifications();
    const std::map<QString, QString> bianchiRow = stored(bianchiCode);

    // Answered No: nothing changes.
    office->dialogs.answer(vbNo);
    // Refusing first shows that the question comes before any row is touched. The same line is
    // then chosen again and the answer is Yes.
    clickLine(lineStarting(rossiCode));
    click("Cmdcancella");
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("RSSMRA70E21F205F ROSSI MARIO\r\r"
                             "Vuoi cancellare l'anagrafica del percettore selezionato ?\r\r"
                             "Rispondendo affermativamente si cancellano tutte\r"
                             "le certificazioni di lavoro autonomo da tutte le\r"
                             "dichiarazioni 770 in cui e'presente\r"));
    EXPECT_EQ(office->dialogs.last().icon, vbCritical);
    EXPECT_EQ(office->dialogs.last().buttons, vbYesNo);
    EXPECT_EQ(certifications(), before);
    EXPECT_EQ(storedCodes().size(), 3);
    EXPECT_EQ(lines().size(), 4);

    office->dialogs.clear();
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    clickLine(lineStarting(rossiCode));
    click("Cmdcancella");
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Cancellazione effettuata"));
    EXPECT_EQ(office->dialogs.last().icon, vbInformation);
    EXPECT_EQ(certifications(), without(before, padded(rossiCode)));
    // The seed has three certifications each for Rossi and Bianchi and one for Alfa, seven in all;
    // without Rossi's three, four remain.
    EXPECT_EQ(certifications().size(), 4) << "the certifications of Bianchi and Alfa stay whole";
    EXPECT_EQ(storedCodes(), (QStringList{padded(alfaVat), padded(bianchiCode)}));
    EXPECT_EQ(stored(bianchiCode), bianchiRow);
    // 001: Bianchi, the declarant's last payee and its agent's first, one module; 002: Bianchi.
    for (const char *field : {"FR_44", "FR_65", "FR_73"})
        EXPECT_EQ(column(QStringLiteral("FRONTESPIZIO"), field),
                  (QStringList{"00000007", "1", "1"}))
            << field;
    EXPECT_EQ(lines().size(), 3);
    // Alfa now takes index 1, below the first line that is not a payee, so Bianchi stands at 2.
    EXPECT_EQ(lineStarting(bianchiCode), 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FeesWindowTest, DeletingAPayeeGoneFromTheRegistryDeletesNothing)
{
    seed({rossi, bianchi}, mixedCertifications());
    open();
    onDatabase(QStringLiteral("DELETE FROM PERCPARCELLE WHERE CFP LIKE 'RSS%'"));
    const QStringList before = certifications();
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    clickLine(lineStarting(rossiCode));
    click("Cmdcancella");
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    // With the row present the question opens with the payee's code and name. Here the row is
    // gone, so the text starts directly with the question.
    EXPECT_TRUE(office->dialogs.shown()[0].text.startsWith(
        QStringLiteral("Vuoi cancellare l'anagrafica del percettore selezionato ?")));
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Nessun percettore trovato "));
    EXPECT_EQ(certifications(), before) << "not even the certifications";
}

TEST_F(FeesWindowTest, AFaultHalfWayThroughADeletionKeepsTheCertifications)
{
    // The trigger stops the deletion of the registry row, which comes after that of the
    // certifications, so the test reaches the point where half the work is done.
    seed({rossi, bianchi}, mixedCertifications());
    onDatabase(QStringLiteral("CREATE TRIGGER fault BEFORE DELETE ON PERCPARCELLE "
                              "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    open();
    const QStringList before = certifications();
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    clickLine(lineStarting(rossiCode));
    click("Cmdcancella");
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_TRUE(office->dialogs.last().text.startsWith(
        QStringLiteral("Cancellazione NON effettuata: nessun dato e' stato modificato")));
    EXPECT_TRUE(office->dialogs.last().text.contains(QStringLiteral("disco pieno")));
    EXPECT_EQ(office->dialogs.last().icon, vbCritical);
    EXPECT_EQ(certifications(), before) << "the certifications deleted first are back";
    EXPECT_EQ(storedCodes(), (QStringList{padded(bianchiCode), padded(rossiCode)}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Opening the payee afterwards shows that the failed deletion left neither the window nor its
    // database stuck.
    openPayee(rossiCode);
    EXPECT_EQ(box(1)->text(), QStringLiteral("ROSSI"));
}

} // namespace
} // namespace txtest
