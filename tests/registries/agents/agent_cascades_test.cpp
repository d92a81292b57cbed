/*
 * Checks what changing an agent's fiscal code and deleting an agent do to the tables holding its
 * rows, first by calling the registries functions on the year database, then through the window. A
 * typical test takes a snapshot of the tables, runs the operation and compares a second snapshot
 * with the first one less the rows the operation may touch, so a stray change elsewhere fails too.
 * Triggers that refuse a write cause faults halfway, after which both snapshots must be equal. In
 * the window tests the dialog answers have to be queued before the click that raises the boxes.
 */
#include "agents_fixture.h"

#include "platform/dialogs.h"

#include <QLabel>

using namespace platform;
using registries::ANAGSOST;

namespace txtest {
namespace {

// The rows of the cascade tables that hold a company code and a fiscal code in CFS.
int rowsOf(db::Database &db, const QString &code, const QString &cfs)
{
    // One sum over six tables: a row in each gives 6, two in each give 12. The sum does not tell
    // which table a row is in; the snapshot comparisons do that.
    int n = 0;
    // The table name goes in through arg() because SQL can bind values but not identifiers. The
    // fiscal code is bound padded to 16 characters, the form in which it is stored.
    for (const char *t :
         {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4", "QUADROLAUT", "QUADROST"})
        n += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODAZI = ? AND CFS = ?")
                           .arg(QLatin1String(t)),
                       {code, pad16(cfs)})
                 .toInt();
    return n;
}

// What is left of the snapshot once the rows an operation may touch are taken out.
// With a declarant's code, only the rows filed under that declarant (the agent's own row has
// none).
std::map<QString, QStringList> without(std::map<QString, QStringList> all, const QString &code,
                                       const QString &cfs, const QString &cfd = {})
{
    for (auto &[table, rows] : all) {
        // A row is one string of NAME=value parts closed by a bar. The bar after the value makes
        // the match exact: "CODAZI=01|" is not found in a row of company 010.
        rows.removeIf([&](const QString &row) {
            const bool company = row.contains(QStringLiteral("CODAZI=") + code + QLatin1Char('|'));
            // Payees are matched by the company code alone, whatever fiscal code they belong to,
            // because that is how the deletion removes them.
            if (table == QLatin1String("PERCETTORI"))
                return company;
            // A row passes when no declarant is asked for, when it has no CFD field, or when its
            // CFD is the one given. Without the second case the agent's registry row, which the
            // change rewrites, would stay in and differ between the snapshots.
            const bool declarant = cfd.isEmpty() || !row.contains(QStringLiteral("|CFD=")) ||
                                   row.contains(QStringLiteral("|CFD=") + pad16(cfd));
            return company && declarant &&
                   row.contains(QStringLiteral("|CFS=") + pad16(cfs) + QLatin1Char('|'));
        });
    }
    return all;
}

TEST_F(AgentsTest, FiscalCodeChangeMovesExactlyTheAgentsRowsOfItsDeclarant)
{
    seedOffice();
    // The change recounts the presenting declaration's payees; the seeded payees have no type and
    // no registry row, so with the counters in line the cover pages stay as they are.
    countersInLine();
    const auto before = snapshot();
    const QString newCode = rightCf(QStringLiteral("BNCLCU80A01H501"));
    {
        db::Database db = db::Database::open(office->yearDatabase());
        // The company code is passed as 10 while the rows hold 010, so the function has to
        // zero-fill it itself; the counts below look under 010.
        registries::changeAgentFiscalCode(db, QStringLiteral("10"), cfsBeta, pad16(cfdAlfa),
                                          newCode);
        // Two certifications of each kind and two ST lines under declarant 001 moved; the ones
        // filed under another declarant's code stay with the old fiscal code.
        EXPECT_EQ(rowsOf(db, QStringLiteral("010"), newCode), 12);
        // Six rows stay under the old code. With the twelve moved, two in each of the six tables,
        // that accounts for 18.
        EXPECT_EQ(rowsOf(db, QStringLiteral("010"), cfsBeta), 6);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANAGSOSTITUTI WHERE CODAZI = ? "
                                           "AND CFS = ?"),
                            {QStringLiteral("010"), pad16(newCode)})
                      .toInt(),
                  1)
            << "the row is keyed by the new code, blank-padded";
        db.close();
    }
    // Nothing else changed: the other agents, the declarations, the payees.
    auto after = snapshot();
    // without() strips the company's payees from both sides, so this table is compared whole here,
    // or a change to those rows would go unseen.
    EXPECT_EQ(after[QStringLiteral("PERCETTORI")], before.at(QStringLiteral("PERCETTORI")));
    EXPECT_EQ(after[QStringLiteral("FRONTESPIZIO")], before.at(QStringLiteral("FRONTESPIZIO")));
    // The two sides are cut differently. After the change, whatever carries the new code is taken
    // out; before it, just the rows filed under cfdAlfa are. The rows of the other declarant
    // therefore remain on both sides and must be equal.
    EXPECT_EQ(without(after, QStringLiteral("010"), newCode),
              without(before, QStringLiteral("010"), cfsBeta, cfdAlfa))
        << "only the agent's rows of its declarant moved";
}

TEST_F(AgentsTest, DeletionRemovesExactlyTheAgentsRowsAndThePayeesOfItsCode)
{
    seedOffice();
    // The seeded payees have no type and no registry row: no count changes, so with the counters
    // in line the cover pages stay as they are.
    countersInLine();
    const auto before = snapshot();
    {
        db::Database db = db::Database::open(office->yearDatabase());
        registries::deleteAgent(db, QStringLiteral("010"), cfsBeta);
        EXPECT_EQ(rowsOf(db, QStringLiteral("010"), cfsBeta), 0)
            << "every certification and ST line of the code and fiscal code, whatever declarant";
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PERCETTORI WHERE CODAZI = ?"),
                            {QStringLiteral("010")})
                      .toInt(),
                  0);
        db.close();
    }
    const auto after = snapshot();
    // No declarant is given to without(), so it takes out the agent's rows under whichever CFD,
    // the same reach the deletion has. The second snapshot is compared uncut: a row of the agent
    // left behind fails the test just as a lost row of another agent does.
    EXPECT_EQ(after, without(before, QStringLiteral("010"), cfsBeta));
    // Fixed sizes, so that the comparison above cannot pass on empty tables: three agents less one
    // leave two.
    EXPECT_EQ(after.at(QStringLiteral("ANAGSOSTITUTI")).size(), 2);
    EXPECT_EQ(after.at(QStringLiteral("PERCETTORI")).size(), 3);
}

// Record B announces section ST by the presenting declaration's flags, so they follow the lines
// the deletion leaves: the agent's go, the declarant's own and the other agents' stay.
TEST_F(AgentsTest, DeletionSetsThePresentingDeclarationsSectionStFlags)
{
    struct Case
    {
        const char *why;
        const char *othersLinesKept; // "" when only the agent's lines are left before the deletion
        const char *flags;
    };
    const Case cases[] = {
        {"the agent held the declaration's only lines", "", "0/0/0"},
        {"the declarant's own lines remain", "001", "1/1/1"},
        {"another agent's lines remain", "011", "1/1/1"},
    };
    const auto flags = [](db::Database &db, const QString &code) {
        QStringList values;
        for (const char *f : {"FR_45", "FR_66", "FR_74"})
            values << db.scalar(QStringLiteral("SELECT %1 FROM FRONTESPIZIO WHERE CODAZI = ?")
                                    .arg(QLatin1String(f)),
                                {code})
                          .toString();
        return values.join(QLatin1Char('/'));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The old archive is destroyed before the new one is built. The assignment alone would
        // build the new one while the old still exists.
        office.reset();
        office = std::make_unique<TempArchive>();
        seedOffice();
        db::Database db = db::Database::open(office->yearDatabase());
        // Trims the section ST lines down to the case: with 001 kept, the lines of 011 go. Agent
        // 010 is not in this list, so its own lines are there for the deletion to remove in each
        // case.
        for (const char *code : {"001", "011"})
            if (QLatin1String(code) != QLatin1String(c.othersLinesKept))
                db.execute(QStringLiteral("DELETE FROM QUADROST WHERE CODAZI = ?"),
                           {QString::fromLatin1(code)});
        // The flags must start at 1, or the 0/0/0 case would pass without the deletion having
        // written anything.
        ASSERT_EQ(flags(db, QStringLiteral("001")), "1/1/1");
        registries::deleteAgent(db, QStringLiteral("010"), cfsBeta);
        EXPECT_EQ(flags(db, QStringLiteral("001")), QString::fromLatin1(c.flags));
        EXPECT_EQ(flags(db, QStringLiteral("002")), "1/1/1")
            << "the other declaration, whose lines of the agent's code are not the agent's";
        db.close();
    }
}

// Record B announces the payees its records G and H carry, so the presenting declaration's counters
// follow the rows the deletion leaves; the other declaration's stay as they were.
TEST_F(AgentsTest, DeletionRecountsThePresentingDeclarationsPayees)
{
    seedOffice();
    {
        db::Database db = db::Database::open(office->yearDatabase());
        // Payees the writer lists: typed employee payees, registered self-employed payees.
        db.execute(QStringLiteral("UPDATE PERCETTORI SET PERC_11 = 'D'"));
        db.execute(QStringLiteral("INSERT INTO PERCPARCELLE (CFP) SELECT DISTINCT CFP FROM "
                                  "QUADROLAUT"));
        db.close();
    }
    // Has to follow the two writes above. They make the payees countable, and the counters must
    // start from the new totals for the step from 4 to 2 below to be the deletion's doing.
    countersInLine();
    const auto counters = [](db::Database &db, const QString &code) {
        QStringList values;
        for (const char *f : {"FR_43", "FR_64", "FR_71", "FR_44", "FR_65", "FR_73"})
            values << db.scalar(QStringLiteral("SELECT %1 FROM FRONTESPIZIO WHERE CODAZI = ?")
                                    .arg(QLatin1String(f)),
                                {code})
                          .toString();
        return values.join(QLatin1Char('/'));
    };
    db::Database db = db::Database::open(office->yearDatabase());
    // 001: its own payee, two of agent 010, one of agent 011; 002: one of agent 020.
    ASSERT_EQ(counters(db, QStringLiteral("001")), "4/4/4/4/4/4");
    ASSERT_EQ(counters(db, QStringLiteral("002")), "1/1/1/1/1/1");
    registries::deleteAgent(db, QStringLiteral("010"), cfsBeta);
    // Four less the agent's two leaves 2: the declarant's own payee and the one of agent 011.
    EXPECT_EQ(counters(db, QStringLiteral("001")), "2/2/2/2/2/2");
    for (auto family : {payeecount::Family::Employee, payeecount::Family::SelfEmployment})
        EXPECT_EQ(payeecount::payees(db, family, QStringLiteral("001"), pad16(cfdAlfa)), 2);
    EXPECT_EQ(counters(db, QStringLiteral("002")), "1/1/1/1/1/1")
        << "the agent's rows under 002's fiscal code were never 002's";
    db.close();
}

// A fault part way through: a trigger refuses a write after some tables were already changed.
struct Fault
{
    const char *name;
    // A complete statement, run as it stands. In SQLite, RAISE(ABORT) undoes the refused statement
    // alone and leaves the transaction open, so the writes made before it disappear only if the
    // operation rolls back.
    const char *trigger;
    bool change;
};

// The refused write differs from entry to entry, so the rollback is tried with different work
// behind it. The last trigger is limited to UPDATE OF FR_43: it fires when a statement sets that
// column and lets other cover page updates through.
const Fault faults[] = {
    {"change refused at the agent's row",
     "CREATE TRIGGER fault BEFORE UPDATE ON ANAGSOSTITUTI BEGIN SELECT RAISE(ABORT, 'disk'); END",
     true},
    {"change refused at section ST",
     "CREATE TRIGGER fault BEFORE UPDATE ON QUADROST BEGIN SELECT RAISE(ABORT, 'disk'); END", true},
    {"deletion refused at the payees",
     "CREATE TRIGGER fault BEFORE DELETE ON PERCETTORI BEGIN SELECT RAISE(ABORT, 'disk'); END",
     false},
    {"deletion refused at the agent's row",
     "CREATE TRIGGER fault BEFORE DELETE ON ANAGSOSTITUTI BEGIN SELECT RAISE(ABORT, 'disk'); END",
     false},
    {"deletion refused at the payee counters",
     "CREATE TRIGGER fault BEFORE UPDATE OF FR_43 ON FRONTESPIZIO BEGIN SELECT RAISE(ABORT, "
     "'disk'); END",
     false},
};

TEST_F(AgentsTest, AFaultPartWayLeavesEveryTableAsItWas)
{
    for (const Fault &f : faults) {
        SCOPED_TRACE(f.name);
        // A trigger belongs to the database schema and outlives the connection that made it, so
        // each fault gets a new archive; otherwise it would meet the previous trigger as well.
        office = std::make_unique<TempArchive>();
        seedOffice();
        db::Database db = db::Database::open(office->yearDatabase());
        // Created after the seeding, which therefore writes undisturbed.
        db.execute(QString::fromLatin1(f.trigger));
        db.close();
        const auto before = snapshot();
        db = db::Database::open(office->yearDatabase());
        if (f.change)
            EXPECT_THROW(
                registries::changeAgentFiscalCode(db, QStringLiteral("010"), cfsBeta, cfdAlfa,
                                                  rightCf(QStringLiteral("BNCLCU80A01H501"))),
                db::DbError);
        else
            EXPECT_THROW(registries::deleteAgent(db, QStringLiteral("010"), cfsBeta), db::DbError);
        // The exception alone is not enough: a transaction left open would still hold the earlier
        // writes, and the next statement on this connection would join it.
        EXPECT_FALSE(db.inTransaction());
        db.close();
        EXPECT_EQ(snapshot(), before);
    }
}

// The window's side: the change frame for agent 010.
class AgentCodeChangeTest : public AgentsTest
{
protected:
    void SetUp() override
    {
        seedOffice();
        open();
    }

    void openChange(const QString &code)
    {
        // CmdCambia works on the selected line, so the list has to be clicked first; with nothing
        // selected the window answers with a message instead of opening the frame.
        clickLine(lineStarting(code + QLatin1Char(' ')));
        click(QStringLiteral("CmdCambia"));
    }

    void confirm(const QString &newCode)
    {
        typeInto(entry(QStringLiteral("Text2")), newCode);
        click(QStringLiteral("CmdConfermaCF"));
    }
};

TEST_F(AgentCodeChangeTest, FrameShowsTheAgentAndLocksTheList)
{
    const QString line = lines()[lineStarting(QStringLiteral("010 "))];
    openChange(QStringLiteral("010"));
    ASSERT_TRUE(window->codeChangeFrame()->isVisible());
    EXPECT_EQ(find<QLabel>(QStringLiteral("Label2_16"))->text(),
              QStringLiteral(" Azienda:010 c.f. ") + pad16(cfsBeta));
    EXPECT_EQ(find<QLabel>(QStringLiteral("Label2_7"))->text(),
              QStringLiteral(" Rag.soc.:BETA SRL"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("Label2_11"))->text(), pad16(cfsBeta));
    EXPECT_FALSE(find<QLabel>(QStringLiteral("Label2_15"))->isVisible());
    // While the frame is open, the agent being changed must not be switched for another or deleted
    // under it.
    for (const char *locked :
         {"List1", "Cmdcancella", "CmdCambia", "Option1_0", "Option1_1", "Option1_2"})
        EXPECT_FALSE(find(QString::fromLatin1(locked))->isEnabled()) << locked;
    EXPECT_TRUE(entry(QStringLiteral("Text2"))->hasFocus());

    click(QStringLiteral("CmdConfermaCF"));
    EXPECT_TRUE(office->dialogs.shown().isEmpty()) << "an empty code only keeps the focus";
    EXPECT_TRUE(entry(QStringLiteral("Text2"))->hasFocus());

    click(QStringLiteral("CmdAnnullaCF"));
    EXPECT_FALSE(window->codeChangeFrame()->isVisible());
    for (const char *unlocked : {"List1", "Cmdcancella", "CmdCambia", "Option1_2"})
        EXPECT_TRUE(find(QString::fromLatin1(unlocked))->isEnabled()) << unlocked;
    EXPECT_EQ(lines()[lineStarting(QStringLiteral("010 "))], line);
}

TEST_F(AgentCodeChangeTest, RefusalsKeepTheFrameOpenAndChangeNothing)
{
    struct Case
    {
        QString typed;
        QString message;
        int icon;
        bool marked;
    };
    // The first two codes belong to declarations, the next two to agents, 010's own present code
    // among them. The last two fail on length: ten digits are taken for a partita IVA, which has
    // 11, and letters for a codice fiscale, which has 16. Only the length errors mark the box.
    const Case cases[] = {
        {cfdRossi,
         QStringLiteral("Attenzione !!! Il codice fiscale inserito per il sostituto e' gia "
                        "presente nel frontespizio"),
         vbCritical, false},
        {cfdAlfa,
         QStringLiteral("Attenzione !!! Il codice fiscale inserito per il sostituto e' gia "
                        "presente nel frontespizio"),
         vbCritical, false},
        {cfsBeta,
         QStringLiteral("Attenzione !!! Il codice fiscale inserito per il sostituto e' gia "
                        "presente "),
         vbCritical, false},
        {cfsGamma.toLower(),
         QStringLiteral("Attenzione !!! Il codice fiscale inserito per il sostituto e' gia "
                        "presente "),
         vbCritical, false},
        {QStringLiteral("1234567890"), QStringLiteral("Lunghezza partita IVA errata"),
         vbInformation, true},
        {QStringLiteral("ABC"), QStringLiteral("Lunghezza codice fiscale errata"), vbInformation,
         true},
    };
    const auto before = snapshot();
    // Opened once: a refusal leaves the frame open, so the cases follow one another in the same
    // box.
    openChange(QStringLiteral("010"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        office->dialogs.clear();
        office->dialogs.answer(vbOK);
        confirm(c.typed);
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(office->dialogs.last().text, c.message);
        EXPECT_EQ(office->dialogs.last().icon, c.icon);
        EXPECT_EQ(office->dialogs.last().title, agentsCaption);
        EXPECT_EQ(registries::isBlackOnYellow(entry(QStringLiteral("Text2"))), c.marked);
        EXPECT_TRUE(entry(QStringLiteral("Text2"))->hasFocus());
        EXPECT_TRUE(window->codeChangeFrame()->isVisible());
    }
    // A formally wrong code: the question, answered No.
    office->dialogs.clear();
    office->dialogs.answer(vbNo);
    // The right length but a wrong check digit. The odd places of the first ten digits give 25,
    // the doubled even ones 4+8+3+7+0 = 22, which makes 47, so the check digit would be 3 and not
    // 1.
    confirm(QStringLiteral("12345678901"));
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Partita IVA formalmente errata\r\rVuoi proseguire ugualmente ?"));
    EXPECT_EQ(office->dialogs.last().icon, vbQuestion);
    office->dialogs.answer(vbNo);
    // Differs from cfdRossi in the last letter alone, X for F. It is thus not a code in use and
    // has the right length; what remains to object to is the check letter.
    confirm(QStringLiteral("RSSMRA70E21F205X"));
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Codice fiscale formalmente errato\r\rVuoi proseguire ugualmente"));
    EXPECT_EQ(office->dialogs.last().icon, vbInformation);
    EXPECT_TRUE(window->codeChangeFrame()->isVisible());

    // The final question answered No closes the frame.
    office->dialogs.clear();
    office->dialogs.answer(vbNo);
    // A well-formed, unused code passes the checks, so the one box shown is the final question. No
    // to it closes the frame, whereas No to the two form questions above left it open.
    confirm(rightCf(QStringLiteral("BNCLCU80A01H501")));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Il codice fiscale del sostituto selezionato sara' cambiato\r\r"
                             "Proseguo ???"));
    EXPECT_EQ(office->dialogs.last().icon, vbCritical);
    EXPECT_FALSE(window->codeChangeFrame()->isVisible());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(AgentCodeChangeTest, PresentingDeclarationWithoutCoverPageIsRefusedBeforeTheFormTest)
{
    // Agent 020 is presented by 002, so this leaves the agent without the cover page of its
    // declaration. The window is already open, and the row is removed under it.
    DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ?"),
                     {QStringLiteral("002")});
    openChange(QStringLiteral("020"));
    office->dialogs.answer(vbOK);
    // ABC is also too short, as the previous test shows. That the single box speaks of the cover
    // page proves which check comes first.
    confirm(QStringLiteral("ABC"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Attenzione !!! Non esiste il frontespizio del dichiarante "));
    EXPECT_EQ(office->dialogs.last().icon, vbCritical);
    EXPECT_TRUE(window->codeChangeFrame()->isVisible());
    click(QStringLiteral("CmdAnnullaCF"));
    EXPECT_FALSE(window->codeChangeFrame()->isVisible());
}

TEST_F(AgentCodeChangeTest, AHostileCodeIsStoredAsTypedAndMovesTheRows)
{
    // Sixteen characters with quotes: formally wrong, kept by answering Yes.
    const QString hostile = QStringLiteral("X' OR '1'='1'--Z");
    ASSERT_EQ(hostile.size(), 16);
    // Read before the change, because the closing report quotes the list line as it stood then.
    const QString line = lines()[lineStarting(QStringLiteral("010 "))];
    openChange(QStringLiteral("010"));
    // Three answers in the order of the boxes: Yes to the formally wrong code, Yes to the final
    // question, OK to the report.
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    confirm(hostile);
    ASSERT_EQ(office->dialogs.shown().size(), 3);
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Per il sostituto ") + vb::Trim(line) +
                                               QStringLiteral("\r\rCambio codice fiscale eseguito "
                                                              "!\r\rNuovo codice fiscale ") +
                                               hostile);
    EXPECT_EQ(office->dialogs.last().icon, vbInformation);
    EXPECT_FALSE(window->codeChangeFrame()->isVisible());
    EXPECT_EQ(SWVARIAZ, 0);
    db::Database db = db::Database::open(office->yearDatabase());
    // The same 12 and 6 as for an ordinary code: the quotes are stored as part of the value and do
    // not alter which rows the statements reach.
    EXPECT_EQ(rowsOf(db, QStringLiteral("010"), hostile), 12);
    EXPECT_EQ(rowsOf(db, QStringLiteral("010"), cfsBeta), 6);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANAGSOSTITUTI")).toInt(), 3);
    db.close();
    EXPECT_EQ(stored(QStringLiteral("010"))[QStringLiteral("CFS")], hostile);
    // The line is the company code and a blank, the 16-character fiscal code, and the name part
    // filled to 46: 4 + 16 + 46 = 66 characters. leftJustified applies to the name part alone.
    EXPECT_EQ(lines()[lineStarting(QStringLiteral("010 "))],
              QStringLiteral("010 ") + hostile + QStringLiteral(" BETA SRL").leftJustified(46));
}

TEST_F(AgentCodeChangeTest, AFailedChangeIsReportedAndChangesNothing)
{
    DATABASE.execute(QStringLiteral("CREATE TRIGGER fault BEFORE UPDATE ON ANAGSOSTITUTI BEGIN "
                                    "SELECT RAISE(ABORT, 'disk'); END"));
    const auto before = snapshot();
    openChange(QStringLiteral("010"));
    // Yes to the final question, OK to the failure report. The code is well formed, so no form
    // question comes before them.
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    confirm(rightCf(QStringLiteral("BNCLCU80A01H501")));
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_TRUE(office->dialogs.last().text.contains(
        QStringLiteral("Cambio codice fiscale NON eseguito: nessun dato e' stato modificato")));
    EXPECT_EQ(office->dialogs.last().icon, vbCritical);
    EXPECT_FALSE(find<QLabel>(QStringLiteral("Label2_15"))->isVisible());
    // A cursor set for the duration of the work has to be taken off on the failure path too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(snapshot(), before);
}

// Agent 030, presented by 002, bears agent 010's new code as another program spelt it (a blank
// before it), with a certification, a fee and a section ST line of payee PAYEE0101 as 010 holds:
// once 010 takes the code, the file would carry them twice under it. The change shows them side by
// side before anything changes; the rows the clerk unticks go where they stand, Annulla changes
// nothing.
TEST_F(AgentCodeChangeTest, RowsTheNewCodeCertifiesElsewhereAreShownBeforeTheChange)
{
    // The check digit is right (25 + 22 = 47, hence 3), so no form question comes up and the
    // queued answers stay in step with the boxes.
    const QString newCode = QStringLiteral("98765432103");
    // The leading blank makes this differ as a string from pad16(newCode), though both trim to the
    // same code. That is why rowsOf can count the rows of 010 and 030 apart.
    const QString spelt = pad16(QStringLiteral(" ") + newCode);
    struct Case
    {
        const char *what;
        bool cancel;
        const char *untick;
        // Sums over the six tables, as rowsOf gives them. Agent 030 starts with 6 rows, which drop
        // to 0 when unticked, while the 12 of 010 move either way; after Annulla none has moved
        // and the 6 are still there.
        int moved, elsewhere; // rows of 010 under the new code, of 030
    };
    const Case cases[] = {
        {"both kept", false, "", 12, 6},
        {"030's unticked", false, "030", 12, 0},
        {"Annulla", true, "", 0, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp has already opened a window on a seeded archive. Each case starts again from a new
        // one and adds agent 030 before opening the window.
        freshOffice();
        office->openYearDatabase();
        AgentRow other = agentGamma;
        other.code = QStringLiteral("030");
        other.fiscal = spelt;
        addAgent(other);
        addRowsOf(QStringLiteral("030"), cfdRossi, spelt, QStringLiteral("PAYEE0101"));
        CHIUDIDATABASE();
        open();
        openChange(QStringLiteral("010"));
        office->dialogs.answer(vbYes);
        QList<rowchoice::Choice> shown;
        if (c.cancel)
            office->dialogs.answerRowsCancel();
        else
            office->dialogs.answerRows([&](rowchoice::Choice &choice) {
                // Copied before the ticks are touched, so shown holds the choice as the window
                // offered it. The parameter is a reference: setting stays to false below is the
                // clerk's untick.
                shown << choice;
                for (rowchoice::Group &g : choice.groups)
                    for (rowchoice::Row &r : g.rows)
                        if (r.codazi == QLatin1String(c.untick))
                            r.stays = false;
            });
        office->dialogs.answer(vbOK);
        confirm(newCode);
        // An empty queue proves that the expected boxes, the choice of rows among them, did come
        // up.
        EXPECT_EQ(office->dialogs.pending(), 0);
        if (!c.cancel) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].groups.size(), 3) << "certification, fee and section ST line";
            EXPECT_TRUE(office->dialogs.last().text.contains(QStringLiteral("eseguito")));
        } else {
            EXPECT_EQ(office->dialogs.last().text,
                      QStringLiteral("Cambio codice fiscale annullato: nessun dato e' stato "
                                     "modificato"));
        }
        db::Database db = db::Database::open(office->yearDatabase());
        EXPECT_EQ(rowsOf(db, QStringLiteral("010"), newCode), c.moved);
        EXPECT_EQ(rowsOf(db, QStringLiteral("030"), spelt), c.elsewhere);
        db.close();
    }
}

TEST_F(AgentsTest, DeletionThroughTheWindow)
{
    seedOffice();
    countersInLine();
    open();
    const auto before = snapshot();
    const QString line = lines()[lineStarting(QStringLiteral("010 "))];

    // Two questions guard the deletion. The first pass refuses the first one; the second pass
    // accepts it and refuses the next. Neither may change a table.
    for (const QList<int> &answers : {QList<int>{vbNo}, QList<int>{vbYes, vbNo}}) {
        office->dialogs.clear();
        clickLine(lineStarting(QStringLiteral("010 ")));
        for (int a : answers)
            office->dialogs.answer(a);
        click(QStringLiteral("Cmdcancella"));
        EXPECT_EQ(office->dialogs.shown().size(), answers.size());
        EXPECT_EQ(snapshot(), before);
    }
    // The boxes of the second pass are still held, as clear() runs at the start of a pass, so both
    // questions can be read here.
    const Box &first = office->dialogs.shown()[0];
    EXPECT_EQ(first.text,
              vb::Trim(line) + QStringLiteral("\r\rVuoi cancellare il sostituto selezionato ?\r\r"
                                              "Rispondendo affermativamente si cancelleranno tutti"
                                              "\ri quadri: lavoro dipendente, lavoro autonomo, "
                                              "quadro ST ,\re anagrafiche percettori lavoro "
                                              "dipendente\r"));
    EXPECT_EQ(first.icon, vbCritical);
    EXPECT_EQ(first.buttons, vbYesNo);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Il sostituto selezionato sara' definitivamente cancellato\r\r"
                             "Proseguo ???"));

    // A fault part way: told, nothing deleted, the agent still listed.
    DATABASE.execute(QStringLiteral("CREATE TRIGGER fault BEFORE DELETE ON PERCETTORI BEGIN "
                                    "SELECT RAISE(ABORT, 'disk'); END"));
    office->dialogs.clear();
    clickLine(lineStarting(QStringLiteral("010 ")));
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("Cmdcancella"));
    ASSERT_EQ(office->dialogs.shown().size(), 3);
    EXPECT_TRUE(office->dialogs.last().text.startsWith(
        QStringLiteral("Cancellazione NON effettuata: nessun dato e' stato modificato")));
    EXPECT_EQ(office->dialogs.last().icon, vbCritical);
    EXPECT_EQ(snapshot(), before);
    // The list has one line more than there are agents: 4 with three agents, 3 once one is
    // deleted.
    EXPECT_EQ(lines().size(), 4);
    DATABASE.execute(QStringLiteral("DROP TRIGGER fault"));

    office->dialogs.clear();
    clickLine(lineStarting(QStringLiteral("010 ")));
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("Cmdcancella"));
    ASSERT_EQ(office->dialogs.shown().size(), 3);
    EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Cancellazione effettuata"));
    EXPECT_EQ(snapshot(), without(before, QStringLiteral("010"), cfsBeta));
    EXPECT_EQ(lines().size(), 3);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The list is rebuilt with nothing chosen: both buttons say so.
    office->dialogs.clear();
    office->dialogs.answer(vbOK);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("Cmdcancella"));
    click(QStringLiteral("CmdCambia"));
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(office->dialogs.shown()[0].text,
              QStringLiteral("Nessun sostituto selezionato per la cancellazione"));
    EXPECT_EQ(office->dialogs.shown()[1].text,
              QStringLiteral("Nessuna anagrafica sostituto selezionata per il cambio codice "
                             "fiscale"));
}

} // namespace
} // namespace txtest
