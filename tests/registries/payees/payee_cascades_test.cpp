// The fiscal-code change and the deletion of a payee, carried into its certifications and its
// heirs, each as one whole: an unrelated payee or declaration stays whole, and a fault half-way
// leaves the database as it was.

#include "payee_counts.h"
#include "payees/payee_cascades.h"
#include "payees_fixture.h"

using namespace platform;
using registries::ANAGPERC;
using registries::isBlackOnYellow;

namespace txtest {
namespace {

// Each new code is 16 characters long and passes the formal check, so a change to one of them
// raises just the final confirmation. A code that failed the check would bring up one more
// question and shift the answers the tests queue.
const QString NEW_VERDI = QStringLiteral("VRDLGU50A01H502P");
const QString NEW_ROSSI = QStringLiteral("RSSMRA71E21F205G");
const QString NEW_PAOLO = QStringLiteral("VRDPLA83B02H501W");

// The tests drive the window by control name and read the result back from the database. Answers
// to message boxes are queued before the click that raises them, because the boxes come and go
// inside that click; a missing or extra answer would fall to the wrong box.
class PayeeCascadeTest : public PayeeWindowTest
{
protected:
    // The rows are seeded here but the window is left closed, so a test can add payees of its own
    // before it calls open(), and the last one can do without a window.
    void SetUp() override { seedOffice(); }

    // The value of below counts lines down from the payee's own: 0 is the payee, 1 the note line
    // under an heir.
    void chooseLine(const QString &company, const QString &cfp, int below = 0)
    {
        // With the payee page already up the company is not chosen again, and the argument then
        // serves just to find the line. A test that wants another company must go back to the
        // company list first.
        if (!frame(QStringLiteral("FrmSelezione_1"))->isVisible())
            chooseCompany(company);
        clickLine(list(2), payeeLine(company, cfp) + below);
    }

    // Opens the change frame on a payee line, types the new code and confirms it.
    void changeCode(const QString &newCode)
    {
        click(QStringLiteral("CmdCambia"));
        // A fatal assertion in a helper returns from the helper and not from the test, so a frame
        // that fails to open is followed by the caller's own checks failing as well.
        ASSERT_TRUE(window->codeChangeFrame()->isVisible());
        type(entry(QStringLiteral("Text2")), newCode);
        click(QStringLiteral("CmdConfermaCF"));
    }

    // The rows of the snapshot that the test expects to change, left out of a comparison.
    static QStringList without(QStringList rows, const QStringList &codes)
    {
        // The code is looked for anywhere in the row, so a row that merely refers to it in another
        // column is dropped along with the payee's own. Pass the old and the new code together:
        // the first matches the rows before the change, the second those after it.
        rows.removeIf([&](const QString &r) {
            for (const QString &code : codes)
                if (r.contains(code))
                    return true;
            return false;
        });
        return rows;
    }

    // The snapshot rows as a change of code leaves them on the cover page of 001: it recounts the
    // declaration, whose counters the fixture holds at 9, into the payees the telematic file
    // carries: ROSSI, VERDI and his two heirs, and the agent's BIANCHI and ROSSI.
    static QStringList recounted(QStringList rows)
    {
        const QString cover = QStringLiteral("001|") + CFD_001 + QLatin1Char('|');
        // The match needs the cover row of 001 with its three counters still as seeded; a row
        // holding other values passes through unchanged. The new count is written without leading
        // zeros, hence 6 and not 00000006: ROSSI, VERDI, ANNA and PAOLO make four, the agent's two
        // make six.
        rows.replaceInStrings(cover + QStringLiteral("00000009|00000009|00000009"),
                              cover + QStringLiteral("6|6|6"));
        return rows;
    }

    // Runs one statement of any kind, since the tests also pass a DELETE and a DROP TRIGGER. It
    // goes through a connection of its own, so the window meets the effect as a change made from
    // outside. A trigger must not be TEMP: SQLite keeps those private to the connection that
    // creates them, and this one is closed at once.
    void injectFault(const QString &trigger)
    {
        db::Database db = db::Database::open(office->yearDatabase());
        db.execute(trigger);
        db.close();
    }
};

// Follows one successful change from the opening of the frame to the state of the list afterwards.
// VERDI is chosen because he is deceased: his code stands in his own row, in his certifications,
// and in the rows and certifications of his two heirs, so all these places have to move together.
TEST_F(PayeeCascadeTest, ChangingADeceasedCodeCarriesItIntoCertificationsHeirsAndTheirs)
{
    open();
    // Taken after open(), so that whatever opening the window may write is not mistaken for an
    // effect of the change.
    const QStringList before = snapshot();
    chooseLine(QStringLiteral("001"), VERDI);
    click(QStringLiteral("CmdCambia"));
    ASSERT_TRUE(window->codeChangeFrame()->isVisible());
    EXPECT_EQ(label(QStringLiteral("Label2_11")), VERDI);
    EXPECT_EQ(label(QStringLiteral("Label2_16")), QStringLiteral(" Azienda:001  ALFA SPA"));
    EXPECT_EQ(label(QStringLiteral("Label2_7")), QStringLiteral(" Percettore:VERDI LUIGI"));
    // While the frame is open the list, its order and both actions are locked, which keeps the
    // chosen payee the one whose code is being typed.
    for (const char *name : {"Cmdcancella", "CmdCambia", "List2", "Option1_0", "Option1_1"})
        EXPECT_FALSE(find(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(entry(QStringLiteral("Text2"))->hasFocus());

    // Typed in lower case on purpose: the box must hold capitals before the code is confirmed, as
    // the checks below look the row up by the capital form.
    type(entry(QStringLiteral("Text2")), NEW_VERDI.toLower());
    EXPECT_EQ(entry(QStringLiteral("Text2"))->text(), NEW_VERDI);
    // Yes answers the warning that the code is about to change, OK closes the report of success.
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("CmdConfermaCF"));
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(office->dialogs.shown()[0].text,
              QStringLiteral("Il codice fiscale del percettore selezionato sara' cambiato\r\r"
                             "Proseguo ???"));
    EXPECT_EQ(office->dialogs.shown()[0].icon, vbCritical);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Per il percettore 001 ") + VERDI +
                  QStringLiteral(" VERDI LUIGI\r\rCambio codice fiscale eseguito !\r\r"
                                 "Nuovo codice fiscale ") +
                  NEW_VERDI);

    // No row under the old code and one under the new, still typed X, means the payee was renamed
    // and not copied. The certifications tell the same story: four counts of 1 moved from the old
    // code to the new.
    EXPECT_EQ(payees(QStringLiteral("001"), VERDI), 0);
    EXPECT_EQ(field(QStringLiteral("001"), NEW_VERDI, QStringLiteral("PERC_11")),
              QStringLiteral("X"));
    EXPECT_EQ(certifications(QStringLiteral("001"), CFD_001, NEW_VERDI), (QList<int>{1, 1, 1, 1}));
    EXPECT_EQ(certifications(QStringLiteral("001"), CFD_001, VERDI), (QList<int>{0, 0, 0, 0}));
    // An heir points to the deceased twice, in PERC_13 of the payee row and in LDIP1_37 of the
    // certification. Changing one without the other would leave the heir tied to a code that no
    // longer exists.
    for (const QString &heir : {ANNA, PAOLO}) {
        EXPECT_EQ(field(QStringLiteral("001"), heir, QStringLiteral("PERC_13")), NEW_VERDI);
        EXPECT_EQ(scalar(QStringLiteral("SELECT LDIP1_37 FROM QUADROLDIP1 WHERE CFP = ?"), {heir})
                      .toString(),
                  NEW_VERDI);
    }
    // Nothing else moved but the counters of the declaration.
    EXPECT_EQ(without(snapshot(), {VERDI, NEW_VERDI}),
              without(recounted(before), {VERDI, NEW_VERDI}));

    EXPECT_FALSE(window->codeChangeFrame()->isVisible());
    EXPECT_TRUE(list(2)->isEnabled());
    // Twenty characters cover the company, a blank and the 16 of the fiscal code. Finding ANNA
    // directly below the new code shows that the list was built again from the changed rows, heirs
    // included.
    EXPECT_EQ(list(2)->item(payeeLine(QStringLiteral("001"), NEW_VERDI) + 1)->text().left(20),
              QStringLiteral("001 ") + ANNA)
        << "the heirs follow the new code in the list";
    // The buttons are enabled again with no line chosen.
    EXPECT_EQ(list(2)->selectedItems().size(), 0);
    // The earlier boxes are forgotten here, so that last() can speak just for the clicks that
    // follow. With no line chosen, each button answers with a notice instead of acting on the
    // payee handled before.
    office->dialogs.clear();
    office->dialogs.answer(vbOK);
    click(QStringLiteral("CmdCambia"));
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Nessuna anagrafica sostituto selezionata per il cambio codice "
                             "fiscale"));
    office->dialogs.answer(vbOK);
    click(QStringLiteral("Cmdcancella"));
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Nessun percettore selezionato per la cancellazione"));
}

// One opening of the frame serves all the cases: a refusal leaves it open with the focus in the
// box, so the next code can be typed straight away. The snapshot at the end covers all the
// attempts at once.
TEST_F(PayeeCascadeTest, RefusedNewCodesKeepTheFrameOpenAndChangeNothing)
{
    open();
    const QStringList before = snapshot();
    chooseLine(QStringLiteral("001"), ROSSI);
    // A case is the typed code, the answer to the single box it raises, and that box's text and
    // icon. Plain errors take OK; the doubts about form are questions and take No, which stops the
    // change there.
    struct Case
    {
        QString code;
        int answer;
        QString message;
        int icon;
    };
    // The payee's own code counts as existing, and NERI in lower case is found as well. The length
    // message follows the content: RSSMRA71E21 has 11 characters, as many as a VAT number, yet is
    // judged as a fiscal code. In 12345678901 the check digit is wrong: the odd places add to 25,
    // the doubled even ones to 22, and 47 calls for a final 3. The last code differs from
    // NEW_ROSSI just in its check letter.
    const Case cases[] = {
        {ROSSI, vbOK, QStringLiteral("Percettore esistente !!!!"), vbCritical},
        {NERI.toLower(), vbOK, QStringLiteral("Percettore esistente !!!!"), vbCritical},
        {QStringLiteral("1234567890"), vbOK, QStringLiteral("Lunghezza partita IVA errata"),
         vbInformation},
        {QStringLiteral("RSSMRA71E21"), vbOK, QStringLiteral("Lunghezza codice fiscale errata"),
         vbInformation},
        {QStringLiteral("12345678901"), vbNo,
         QStringLiteral("Partita IVA formalmente errata\r\rVuoi proseguire ugualmente ?"),
         vbQuestion},
        {QStringLiteral("RSSMRA71E21F205A"), vbNo,
         QStringLiteral("Codice fiscale formalmente errato\r\rVuoi proseguire ugualmente"),
         vbInformation},
    };
    click(QStringLiteral("CmdCambia"));
    for (const Case &c : cases) {
        type(entry(QStringLiteral("Text2")), c.code);
        office->dialogs.clear();
        office->dialogs.answer(c.answer);
        click(QStringLiteral("CmdConfermaCF"));
        const std::string what = c.code.toStdString();
        // A single box means the final confirmation was never reached; a second one would show
        // that a refused code had gone on towards the change.
        ASSERT_EQ(office->dialogs.shown().size(), 1) << what;
        EXPECT_EQ(office->dialogs.last().text, c.message) << what;
        EXPECT_EQ(office->dialogs.last().icon, c.icon) << what;
        EXPECT_TRUE(window->codeChangeFrame()->isVisible()) << what;
        EXPECT_TRUE(isBlackOnYellow(entry(QStringLiteral("Text2")))) << what;
        EXPECT_TRUE(entry(QStringLiteral("Text2"))->hasFocus()) << what;
    }
    // An empty code only puts the focus back; No to the last question closes the frame.
    type(entry(QStringLiteral("Text2")), QString());
    // No answer is queued, because the empty code must raise no box at all.
    office->dialogs.clear();
    click(QStringLiteral("CmdConfermaCF"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    // The code is good this time, so the one question left is the final one. No to it closes the
    // frame, whereas No to a doubt about form keeps it open for a correction.
    type(entry(QStringLiteral("Text2")), NEW_ROSSI);
    office->dialogs.answer(vbNo);
    click(QStringLiteral("CmdConfermaCF"));
    EXPECT_FALSE(window->codeChangeFrame()->isVisible());
    EXPECT_TRUE(list(2)->isEnabled());
    EXPECT_EQ(snapshot(), before);
}

// Another workstation deleted the payee after it was listed: neither the change nor the deletion
// touches its certifications, and the user is told.
TEST_F(PayeeCascadeTest, APayeeRowGoneMeanwhileIsRefused)
{
    open();
    // This local counter takes the place of the fixture's function of the same name within the
    // test. It looks at one table and one company, under the old code.
    const auto certifications = [this] {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CODAZI = '001' AND "
                                     "CFP = ?"),
                      {ROSSI})
            .toInt();
    };
    const int before = certifications();
    // Without a certification to begin with, the later comparisons would hold even if the cascade
    // had run.
    ASSERT_GT(before, 0);
    chooseLine(QStringLiteral("001"), ROSSI);
    // The line is chosen first and the row removed afterwards, through the second connection, so
    // the window still shows a payee the database no longer has.
    injectFault(QStringLiteral("DELETE FROM PERCETTORI WHERE CODAZI = '001' AND CFP = '") + ROSSI +
                QStringLiteral("'"));

    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    changeCode(NEW_ROSSI);
    // The question comes before the row is found missing, so Yes is still needed and the refusal
    // arrives as the second box.
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Nessun percettore trovato "));
    EXPECT_EQ(office->dialogs.last().icon, vbInformation);
    EXPECT_FALSE(window->codeChangeFrame()->isVisible());
    EXPECT_EQ(certifications(), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CFP = ?"), {NEW_ROSSI})
                  .toInt(),
              0);

    // The list was not rebuilt by the refusal: the vanished line can still be chosen.
    office->dialogs.clear();
    clickLine(list(2), payeeLine(QStringLiteral("001"), ROSSI));
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("Cmdcancella"));
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    // The question normally opens with a line giving company, code and name. With no row to read
    // them from, it starts directly at its fixed text.
    EXPECT_TRUE(office->dialogs.shown()[0].text.startsWith(
        QStringLiteral("Vuoi cancellare l'anagrafica del percettore selezionato ?")))
        << "no description of a payee that is not there";
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Nessun percettore trovato "));
    EXPECT_EQ(certifications(), before);
}

// Going back to the company list with the change frame open closes it: confirming it later
// would give another company's payee the new code.
TEST_F(PayeeCascadeTest, BackToTheCompaniesClosesTheChangeFrame)
{
    open();
    const QStringList before = snapshot();
    chooseLine(QStringLiteral("001"), ROSSI);
    click(QStringLiteral("CmdCambia"));
    ASSERT_TRUE(window->codeChangeFrame()->isVisible());
    type(entry(QStringLiteral("Text2")), NEW_ROSSI);
    click(QStringLiteral("CmdListAziSost"));
    // The first company is left with a code typed but not confirmed. Choosing another one must
    // find the frame closed, the list and its order buttons free, and nothing asked or written on
    // the way.
    chooseCompany(QStringLiteral("002"));
    EXPECT_FALSE(window->codeChangeFrame()->isVisible());
    EXPECT_TRUE(list(2)->isEnabled());
    for (const char *name : {"Option1_0", "Option1_1"})
        EXPECT_TRUE(find(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(office->dialogs.shown().isEmpty());
    EXPECT_EQ(snapshot(), before);

    // A change on the new company starts from its own line.
    clickLine(list(2), payeeLine(QStringLiteral("002"), ROSSI));
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    changeCode(NEW_ROSSI);
    // ROSSI is a payee of both companies, so a change that had kept the earlier choice would show
    // up as a rename under 001.
    EXPECT_EQ(payees(QStringLiteral("002"), NEW_ROSSI), 1);
    EXPECT_EQ(payees(QStringLiteral("001"), ROSSI), 1) << "the first company's payee is untouched";
}

// Moving through the payees with the arrow keys chooses a line as a click does.
TEST_F(PayeeCascadeTest, KeyboardSelectionActsAsAClick)
{
    open();
    chooseCompany(QStringLiteral("001"));
    QListWidget *payeeList = list(2);
    QPushButton *deleteButton = find<QPushButton>(QStringLiteral("Cmdcancella"));
    QPushButton *changeButton = find<QPushButton>(QStringLiteral("CmdCambia"));
    ASSERT_FALSE(deleteButton->isEnabled());
    payeeList->setFocus();
    // Row 0 is the banner. Making it current must leave the buttons off, or they would act on a
    // line that holds no payee.
    payeeList->setCurrentRow(0);
    EXPECT_FALSE(deleteButton->isEnabled()) << "the banner is no payee";
    // The keys are sent to the list itself, so the buttons have to follow the current line and not
    // just mouse clicks. Down goes from row 0 to row 1, the first payee; Up returns to the banner
    // and switches both buttons off again.
    QTest::keyClick(payeeList, Qt::Key_Down);
    ASSERT_EQ(payeeList->currentRow(), 1);
    EXPECT_TRUE(deleteButton->isEnabled());
    EXPECT_TRUE(changeButton->isEnabled());
    QTest::keyClick(payeeList, Qt::Key_Up);
    EXPECT_FALSE(deleteButton->isEnabled());
    EXPECT_FALSE(changeButton->isEnabled());

    // The line reached by the keyboard is the one the buttons act on.
    QTest::keyClick(payeeList, Qt::Key_Down);
    // No is enough here: the text of the question already tells which payee would be deleted, and
    // the row stays.
    office->dialogs.answer(vbNo);
    click(QStringLiteral("Cmdcancella"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    // The question opens with the company and the code, the first 20 characters of the line;
    // trimming drops the blanks that pad a short code.
    EXPECT_TRUE(
        office->dialogs.last().text.startsWith(payeeList->item(1)->text().left(20).trimmed()));
}

// ROSSI exists under 001, 002 and the agent 005 with the same code, so the change must go by
// company as well as by code. The certification counts show it: 3 stay under 001 and 1 under 002
// while the agent's move.
TEST_F(PayeeCascadeTest, AnAgentsPayeeChangesOnlyUnderTheAgent)
{
    open();
    const QStringList before = snapshot();
    chooseCompany(QStringLiteral("005"));
    chooseLine(QStringLiteral("005"), ROSSI);
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    changeCode(NEW_ROSSI);
    EXPECT_EQ(payees(QStringLiteral("005"), NEW_ROSSI), 1);
    EXPECT_EQ(certifications(QStringLiteral("005"), CFS_005, NEW_ROSSI), (QList<int>{1, 1, 1, 1}));
    EXPECT_EQ(payees(QStringLiteral("001"), ROSSI), 1);
    EXPECT_EQ(payees(QStringLiteral("002"), ROSSI), 1);
    EXPECT_EQ(certifications(QStringLiteral("001"), CFD_001, ROSSI), (QList<int>{3, 3, 3, 3}));
    EXPECT_EQ(certifications(QStringLiteral("002"), CFD_002, ROSSI), (QList<int>{1, 1, 1, 1}));
    QStringList after = snapshot();
    // Despite its name this removes the agent's rows and keeps the rest. What remains may differ
    // just in the counters of 001, the declaration that presents 005.
    const auto agentRows = [](QStringList rows) {
        rows.removeIf([](const QString &r) { return r.startsWith(QStringLiteral("005|")); });
        return rows;
    };
    EXPECT_EQ(agentRows(after), agentRows(recounted(before)))
        << "the agent's rows, and the counters of the declaration that presents it";
}

// Choosing the note line, one below PAOLO, must act on PAOLO. The new code carries quotes and an
// SQL condition: had it been pasted into a statement instead of passed as a value, the statement
// would break or reach other rows.
TEST_F(PayeeCascadeTest, AnHeirNoteLineChangesTheHeirAboveAndAQuoteIsJustACharacter)
{
    open();
    // Exactly 16 characters, so it gets past the length check and is stopped just by the question
    // on form, which is answered Yes.
    const QString hostile = QStringLiteral("VRD'PL' OR 1=1--");
    chooseLine(QStringLiteral("001"), PAOLO, 1);
    office->dialogs.answer(vbYes); // formally wrong: go on all the same
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    changeCode(hostile);
    EXPECT_EQ(office->dialogs.shown()[0].text,
              QStringLiteral("Codice fiscale formalmente errato\r\rVuoi proseguire ugualmente"));
    const QString key = hostile.leftJustified(16, QLatin1Char(' '));
    EXPECT_EQ(payees(QStringLiteral("001"), key), 1);
    EXPECT_EQ(payees(QStringLiteral("001"), PAOLO), 0);
    // The heir's own code has changed, but PERC_13 still names the deceased: the link runs from
    // heir to deceased, and that side was not renamed.
    EXPECT_EQ(field(QStringLiteral("001"), key, QStringLiteral("PERC_13")), VERDI);
    EXPECT_EQ(certifications(QStringLiteral("001"), CFD_001, key), (QList<int>{1, 1, 1, 1}));
    // All the seeded payees are still there: five under 001, one under 002 and two under 005.
    EXPECT_EQ(count(QStringLiteral("PERCETTORI"), QStringLiteral("1 = 1"), {}), 8);
    EXPECT_EQ(payees(QStringLiteral("001"), VERDI), 1);
}

// The trigger fires just for an update that sets CFP in PERCETTORI, so the heirs' PERC_13 can be
// written before the failure. The equal snapshot then proves that work already done was rolled
// back, and not merely that nothing had started.
TEST_F(PayeeCascadeTest, AFaultHalfWayThroughAChangeLeavesEverythingAsItWas)
{
    open();
    const QStringList before = snapshot();
    // The payee's own row is written last: everything else is done when it fails.
    injectFault(QStringLiteral("CREATE TRIGGER fault BEFORE UPDATE OF CFP ON PERCETTORI "
                               "BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    chooseLine(QStringLiteral("001"), VERDI);
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    changeCode(NEW_VERDI);
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(office->dialogs.last().icon, vbCritical);
    EXPECT_TRUE(office->dialogs.last().text.startsWith(
        QStringLiteral("Cambio codice fiscale NON eseguito: nessun dato e' stato modificato")));
    EXPECT_TRUE(office->dialogs.last().text.contains(QStringLiteral("guasto")))
        << office->dialogs.last().text.toStdString();
    EXPECT_EQ(snapshot(), before);
    // A transaction left open after the failure would hold later writes in it, and the repeat
    // below could not count as a fresh attempt.
    EXPECT_FALSE(DATABASE.inTransaction());

    // Once the fault is gone the same change goes through.
    injectFault(QStringLiteral("DROP TRIGGER fault"));
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    // The frame stayed open with the new code in it, so confirming again is enough; neither the
    // line nor the code has to be given a second time.
    click(QStringLiteral("CmdConfermaCF"));
    EXPECT_EQ(payees(QStringLiteral("001"), NEW_VERDI), 1);
    EXPECT_EQ(field(QStringLiteral("001"), ANNA, QStringLiteral("PERC_13")), NEW_VERDI);
}

// ---------------------------------------------------------------------------------------------
// Deletion

const QString questionBody =
    QStringLiteral("Vuoi cancellare l'anagrafica del percettore selezionato ?\r\r"
                   "Rispondendo affermativamente si cancellano, dalla dichiarazione\r"
                   "770 corrente, tutte le certificazioni di lavoro dipendente\r");

// The cases run one after another on the same database, so their order matters. PAOLO is deleted
// on his own before VERDI, which leaves ANNA as the one heir to go with him, and each counter
// continues from the case before.
TEST_F(PayeeCascadeTest, DeletionTakesThePayeeItsCertificationsAndTheHeirsOfADeceased)
{
    // A deceased payee with no heirs: the question must then end as it does for a living one,
    // without speaking of heirs. The code is padded to 16 characters, while the question shows it
    // trimmed.
    payee({QStringLiteral("001"),
           QStringLiteral("SOLO            "),
           QStringLiteral("SOLO"),
           QStringLiteral("DEFUNTO"),
           QStringLiteral("X"),
           QString(),
           {}});
    struct Case
    {
        QString cfp;
        int below; // 1: the heir note line under it
        QString described;
        QString ending;
        QStringList gone;
        QString counter; // of declaration 001 afterwards
    };
    const QString alone = QStringLiteral("collegate al percettore selezionato");
    // The counter starts from 6. ROSSI brings it to 5 and PAOLO to 4; SOLO was not among those
    // counted, so it stays at 4; VERDI and ANNA bring it to 2, the agent's BIANCHI and ROSSI.
    const Case cases[] = {
        {ROSSI,
         0,
         QStringLiteral("001 ") + ROSSI + QStringLiteral(" ROSSI MARIO\r\r"),
         alone,
         {ROSSI},
         QStringLiteral("5")},
        {PAOLO,
         1,
         QStringLiteral("001 ") + PAOLO + QStringLiteral(" VERDI PAOLO\r\r"),
         alone,
         {PAOLO},
         QStringLiteral("4")},
        {QStringLiteral("SOLO            "),
         0,
         QStringLiteral("001 SOLO SOLO DEFUNTO\r\r"),
         alone,
         {QStringLiteral("SOLO            ")},
         QStringLiteral("4")},
        {VERDI,
         0,
         QStringLiteral("001 ") + VERDI + QStringLiteral(" VERDI LUIGI\r\r"),
         QStringLiteral("ed eventuali eredi collegati al percettore selezionato\r"),
         {VERDI, ANNA},
         QStringLiteral("2")},
    };
    open();
    QStringList gone;
    for (const Case &c : cases) {
        // Taken anew for each case, since the earlier deletions are by now part of the starting
        // state.
        const QStringList before = snapshot();
        chooseLine(QStringLiteral("001"), c.cfp, c.below);
        office->dialogs.clear();
        office->dialogs.answer(vbYes);
        office->dialogs.answer(vbOK);
        click(QStringLiteral("Cmdcancella"));
        const std::string what = c.cfp.toStdString();
        ASSERT_EQ(office->dialogs.shown().size(), 2) << what;
        EXPECT_EQ(office->dialogs.shown()[0].text, c.described + questionBody + c.ending) << what;
        EXPECT_EQ(office->dialogs.shown()[0].icon, vbCritical) << what;
        EXPECT_EQ(office->dialogs.shown()[0].buttons, vbYesNo) << what;
        EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Cancellazione effettuata"));
        for (const QString &cfp : c.gone) {
            EXPECT_EQ(payees(QStringLiteral("001"), cfp), 0) << what;
            EXPECT_EQ(certifications(QStringLiteral("001"), CFD_001, cfp), (QList<int>{0, 0, 0, 0}))
                << what;
        }
        gone << c.gone;
        // The three counters of the cover page carry the same number and must move together.
        for (const char *name : {"FR_43", "FR_64", "FR_71"})
            EXPECT_EQ(counter(QStringLiteral("001"), CFD_001, QString::fromLatin1(name)), c.counter)
                << what << " " << name;
        // The same codes under the agent and the other declaration, and every other payee of
        // the company, are whole.
        QStringList kept = snapshot();
        // Rows of 001 are left out on both sides, as they are meant to change; what is compared is
        // the other companies, among them the agent and the second declaration, which have a ROSSI
        // too.
        kept.removeIf([](const QString &r) { return r.startsWith(QStringLiteral("001|")); });
        QStringList wasKept = before;
        wasKept.removeIf([](const QString &r) { return r.startsWith(QStringLiteral("001|")); });
        EXPECT_EQ(kept, wasKept) << what;
        // The banner in row 0 and no line for a deleted code show that the list was rebuilt. The
        // delete button is off again until a new line is chosen.
        EXPECT_EQ(lineStarting(list(2), ANAGPERC::BANNER), 0);
        for (int i = 0; i < list(2)->count(); ++i)
            for (const QString &cfp : c.gone)
                EXPECT_FALSE(list(2)->item(i)->text().startsWith(QStringLiteral("001 ") + cfp));
        EXPECT_FALSE(find(QStringLiteral("Cmdcancella"))->isEnabled());
    }
    EXPECT_EQ(payees(QStringLiteral("001"), NERI), 1);
    // Six payees of 001 with SOLO, five deleted: NERI alone is left.
    EXPECT_EQ(count(QStringLiteral("PERCETTORI"), QStringLiteral("CODAZI = '001'"), {}), 1);
}

// A deceased payee's type stored with a trailing blank: the question and the deletion read it
// alike, so the heir the question speaks of goes with the payee and none is left behind.
TEST_F(PayeeCascadeTest, TheQuestionAndTheDeletionReadTheDeceasedTypeAlike)
{
    const QString dead = QStringLiteral("MORTO           ");
    const QString heir = QStringLiteral("EREDE           ");
    // The type is an X followed by a blank. If the question trimmed it and the deletion did not,
    // the user would be told of heirs that then stayed behind, tied to a payee no longer there.
    payee({QStringLiteral("001"),
           dead,
           QStringLiteral("MORTO"),
           QStringLiteral("PIERO"),
           QStringLiteral("X "),
           QString(),
           {}});
    payee({QStringLiteral("001"),
           heir,
           QStringLiteral("EREDE"),
           QStringLiteral("ADA"),
           QStringLiteral("E"),
           dead,
           {}});
    open();
    chooseLine(QStringLiteral("001"), dead);
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("Cmdcancella"));
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_TRUE(office->dialogs.shown()[0].text.endsWith(
        QStringLiteral("ed eventuali eredi collegati al percettore selezionato\r")));
    EXPECT_EQ(payees(QStringLiteral("001"), dead), 0);
    EXPECT_EQ(payees(QStringLiteral("001"), heir), 0) << "no heir left under no deceased";
}

// The recount after a deletion is announced under the list, then the caption goes away.
TEST_F(PayeeCascadeTest, TheRecountIsAnnounced)
{
    open();
    chooseLine(QStringLiteral("001"), NERI);
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("Cmdcancella"));
    ASSERT_EQ(office->dialogs.last().text, QStringLiteral("Cancellazione effettuata"));
    // Hiding a label does not clear its text, so the last caption can still be read once the work
    // is over.
    QLabel *progress = find<QLabel>(QStringLiteral("Label2_19"));
    EXPECT_EQ(progress->text(), QStringLiteral("Attendere prego...ricalcolo n.certificati"))
        << "the last caption shown was the recount's";
    EXPECT_FALSE(progress->isVisible());
}

// The cascade calls the recount hook once, after the rows are gone and before the counters.
TEST_F(PayeeCascadeTest, TheDeletionCallsTheRecountHookBetweenDeletingAndCounting)
{
    open();
    int calls = 0;
    QVariant payeeRowsAtHook;
    QVariant counterAtHook;
    // Called directly, without the window and its boxes, so that the moment of the hook can be
    // observed. The hook reads through DATABASE, the connection the cascade works on, and so sees
    // the deletion as it stands at that point.
    registries::deletePayee(
        DATABASE, {QStringLiteral("001"), CFD_001, CFD_001}, NERI, QStringLiteral("001"), [&] {
            ++calls;
            payeeRowsAtHook = DATABASE.scalar(
                QStringLiteral("SELECT COUNT(*) FROM PERCETTORI WHERE CODAZI = '001' AND CFP = ?"),
                {NERI});
            counterAtHook = DATABASE.scalar(
                QStringLiteral("SELECT FR_43 FROM FRONTESPIZIO WHERE CODAZI = '001'"));
        });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(payeeRowsAtHook.toInt(), 0);
    EXPECT_EQ(counterAtHook.toString(), QStringLiteral("00000009")) << "not yet recounted";
}

// The cascade goes down from the deceased to the heirs and never up or sideways: with ANNA
// deleted, VERDI keeps his row and type, and PAOLO his certifications.
TEST_F(PayeeCascadeTest, AnHeirGoesAloneAndTheDeceasedStays)
{
    open();
    chooseLine(QStringLiteral("001"), ANNA);
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("Cmdcancella"));
    EXPECT_EQ(payees(QStringLiteral("001"), ANNA), 0);
    EXPECT_EQ(field(QStringLiteral("001"), VERDI, QStringLiteral("PERC_11")), QStringLiteral("X"));
    EXPECT_EQ(payees(QStringLiteral("001"), PAOLO), 1);
    EXPECT_EQ(certifications(QStringLiteral("001"), CFD_001, PAOLO), (QList<int>{1, 1, 1, 1}));
}

TEST_F(PayeeCascadeTest, NoDeletesNothingAndSaysNothingMore)
{
    open();
    const QStringList before = snapshot();
    chooseLine(QStringLiteral("001"), VERDI);
    office->dialogs.answer(vbNo);
    click(QStringLiteral("Cmdcancella"));
    // No is the one answer queued and the question the one box: no notice follows a deletion that
    // was declined.
    EXPECT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(snapshot(), before);
}

// The payee is the agent's, but the counters to correct stand on the cover page of 001, which
// presents the agent. Counting the agent alone would give 1 instead of 5.
TEST_F(PayeeCascadeTest, DeletingAnAgentsPayeeRecountsTheWholeDeclaration)
{
    open();
    chooseCompany(QStringLiteral("005"));
    chooseLine(QStringLiteral("005"), BIANCHI);
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("Cmdcancella"));
    EXPECT_EQ(payees(QStringLiteral("005"), BIANCHI), 0);
    EXPECT_EQ(certifications(QStringLiteral("005"), CFS_005, BIANCHI), (QList<int>{0, 0, 0, 0}));
    // ROSSI, VERDI and his two heirs of the declarant, ROSSI of the agent.
    for (const char *name : {"FR_43", "FR_64", "FR_71"})
        EXPECT_EQ(counter(QStringLiteral("001"), CFD_001, QString::fromLatin1(name)),
                  QStringLiteral("5"))
            << name;
    // The stored form with leading zeros shows that the other declaration was not even rewritten,
    // as a recount would have left a plain 1.
    EXPECT_EQ(counter(QStringLiteral("002"), CFD_002, QStringLiteral("FR_43")),
              QStringLiteral("00000001"));
}

// By the time the trigger fires, the payee, the heirs and their certifications have been deleted,
// so the equal snapshot shows them all restored.
TEST_F(PayeeCascadeTest, AFaultHalfWayThroughADeletionLeavesEverythingAsItWas)
{
    open();
    const QStringList before = snapshot();
    // The counters are written last.
    injectFault(QStringLiteral("CREATE TRIGGER fault BEFORE UPDATE ON FRONTESPIZIO "
                               "BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    chooseLine(QStringLiteral("001"), VERDI);
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("Cmdcancella"));
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(office->dialogs.last().icon, vbCritical);
    EXPECT_TRUE(office->dialogs.last().text.startsWith(
        QStringLiteral("Cancellazione NON effettuata: nessun dato e' stato modificato")));
    EXPECT_TRUE(office->dialogs.last().text.contains(QStringLiteral("guasto")));
    EXPECT_EQ(snapshot(), before);
    // The recount's caption must go away on the failing path too, or the window would go on asking
    // the user to wait.
    EXPECT_FALSE(find(QStringLiteral("Label2_19"))->isVisible());
}

// ROSSI has three certifications under 001 and adds one to the count. The same code under the
// agent adds another, since payees are counted by company: four of the declarant and two of the
// agent make 6.
TEST_F(PayeeCascadeTest, TheCountCountsPayeesNotCertifications)
{
    // The program's own connection is closed first, and the count is made on a separate one opened
    // straight on the year's file.
    CHIUDIDATABASE();
    db::Database db = db::Database::open(office->yearDatabase());
    EXPECT_EQ(payeecount::payees(db, payeecount::Family::Employee, QStringLiteral("001"), CFD_001),
              6);
    EXPECT_EQ(payeecount::payees(db, payeecount::Family::Employee, QStringLiteral("002"), CFD_002),
              1);
    db.close();
}

} // namespace
} // namespace txtest
