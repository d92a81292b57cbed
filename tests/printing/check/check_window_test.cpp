// The reconciliation window: its start-up, the choice of companies and options, the checks of the
// print button, and the forms it prints through the recording printer.

#include "check_fixture.h"

#include "db/staging_owner.h"
#include "payee_counts.h"
#include "platform/instance.h"
#include "tests/support/child_process.h"
#include "tests/support/layout_check.h"

#include <QGroupBox>
#include <QRadioButton>

using namespace checktest;
using namespace platform;

namespace {

const QString CAPTION = QStringLiteral(
    "Stampa modello 770/2007 Semplificato  (modulo di quadratura Lav.Dip/Aut mod.laser)");
// The fiscal code fills 16 places before the name: the 11 digits of company 002 are followed by
// five blanks of padding and the separating one, so both names start in the same column.
const QString LINE1 = QStringLiteral("001 RSSMRA70A01H501U ROSSI MARIO");
const QString LINE2 = QStringLiteral("002 01234567890      ALFA SRL");
const QString A = QStringLiteral("AAAAAA00A00A000A");
const QString B = QStringLiteral("BBBBBB00B00B000B");
// The agents' codes differ from CF_PERSON, the declarant of their certifications. That difference
// between CFS and CFD sends a certification to the agents' form instead of the company's own.
const QString AGENT1 = QStringLiteral("AGENTEA000000001");
const QString AGENT2 = QStringLiteral("AGENTEB000000002");
const QString DONE = QStringLiteral("Stampa terminata");

// Composed at the call, not once with the constants above, so it takes whatever tx::TITOLOBASE
// holds when a test compares a title.
QString caption()
{
    return tx::TITOLOBASE + CAPTION;
}

// The texts of a job's page at a row (centimetres), trimmed, from the left.
QStringList textsAt(const RecordingPrinter::Job &job, int page, double row)
{
    // A page the job lacks reads as an empty one through value(), so the result is an empty list,
    // not a crash. An expectation of no text would therefore also hold for a missing page; the
    // page count has to be checked apart.
    QStringList out;
    for (const auto &item : printtest::texts(job.pages.value(page))) {
        // The match is exact once the row is turned into twips, with no tolerance: a text moved by
        // one twip is no longer found at its row.
        if (item.y == printtest::twips(row))
            out << item.text.trimmed();
    }
    return out;
}

// The shared printer name is set before load(), because the window reads it while starting. The
// label shows it in capitals and marks it as a network printer; a plain name such as the one in
// the tractor test is marked as local.
TEST_F(CheckWindowTest, StartsWithEveryCompanyListedAndNothingChosen)
{
    rec.printer.setDeviceName(QStringLiteral("\\\\server\\laser"));
    load();
    EXPECT_EQ(w().windowTitle(), caption());
    EXPECT_EQ(text(QStringLiteral("Label1_0")), u' ' + CAPTION);
    EXPECT_EQ(text(QStringLiteral("Label6")),
              QStringLiteral("\\\\SERVER\\LASER (Stampante di rete)"));
    EXPECT_EQ(control<QGroupBox>(QStringLiteral("Frame5"))->title(),
              QStringLiteral("Stampante Attualmente selezionata :"));
    EXPECT_FALSE(control(QStringLiteral("Label7_0"))->isVisible());
    EXPECT_EQ(lines(QStringLiteral("List1")), (QStringList{LINE1, LINE2}));
    EXPECT_TRUE(lines(QStringLiteral("List2")).isEmpty());
    EXPECT_TRUE(control<QRadioButton>(QStringLiteral("Option2_0"))->isChecked());
    EXPECT_FALSE(control<QRadioButton>(QStringLiteral("Option5_1"))->isChecked());
    EXPECT_FALSE(control<QRadioButton>(QStringLiteral("Option5_2"))->isChecked());
    EXPECT_TRUE(text(QStringLiteral("StatusBar1_1")).startsWith(QStringLiteral("Release ")));
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(w().Image1(i).isNull()) << i;
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
}

TEST_F(CheckWindowTest, CompaniesMoveBetweenTheListsOneByOneOrAllAtOnce)
{
    load();
    // Line numbers count from 0, so this moves company 002 first. Company 001, moved after it,
    // must still come out above it in List2: the lists keep the order of the companies, not that
    // of the clicks.
    txtest::doubleClickLine(list(QStringLiteral("List1")), 1);
    EXPECT_EQ(lines(QStringLiteral("List1")), QStringList{LINE1});
    EXPECT_EQ(lines(QStringLiteral("List2")), QStringList{LINE2});
    txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
    EXPECT_EQ(lines(QStringLiteral("List2")), (QStringList{LINE1, LINE2}));
    txtest::doubleClickLine(list(QStringLiteral("List2")), 1);
    EXPECT_EQ(lines(QStringLiteral("List1")), QStringList{LINE2});

    click(QStringLiteral("cmdseltutti"));
    EXPECT_EQ(lines(QStringLiteral("List2")), (QStringList{LINE1, LINE2}));
    EXPECT_TRUE(lines(QStringLiteral("List1")).isEmpty());
    // Every company already chosen: said, and they stay chosen.
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdseltutti"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Non esistono aziende da selezionare"));
    EXPECT_EQ(office.dialogs.last().title, QStringLiteral("ATTENZIONE"));
    EXPECT_EQ(office.dialogs.last().icon, vbNoIcon);
    EXPECT_EQ(lines(QStringLiteral("List2")), (QStringList{LINE1, LINE2}));
    click(QStringLiteral("cmddeseleztutti"));
    EXPECT_EQ(lines(QStringLiteral("List1")), (QStringList{LINE1, LINE2}));
    EXPECT_TRUE(lines(QStringLiteral("List2")).isEmpty());
}

TEST_F(CheckWindowTest, ThePrintButtonSetsA4FirstAndRefusesAnIncompleteChoice)
{
    load();
    struct Case
    {
        bool companies;
        const char *message;
    };
    // The rows run in this order on one window. The first finds no company chosen, the second adds
    // the companies but still no form, so the message moves from the missing company to the
    // missing form.
    const Case cases[] = {
        {false, "ATTENZIONE !!! Nessuna dichiarazione selezionata. Impossibile Stampare"},
        {true, "ATTENZIONE !! Selezionare almeno un quadro da stampare"},
    };
    for (const Case &c : cases) {
        if (c.companies)
            click(QStringLiteral("cmdseltutti"));
        click(QStringLiteral("Option2_1"));
        // Letter is put back before each click, so finding A4 afterwards proves that this click
        // set it, although the print itself was refused.
        rec.printer.setPaperSize(vbPRPSLetter);
        office.dialogs.answer(vbOK);
        click(QStringLiteral("cmdstampa_0"));
        EXPECT_EQ(office.dialogs.last().text, QString::fromLatin1(c.message));
        EXPECT_EQ(office.dialogs.last().icon, vbCritical);
        EXPECT_EQ(office.dialogs.last().title, caption());
        EXPECT_EQ(rec.printer.paperSize(), vbPRPSA4);
        // Nothing else changes.
        EXPECT_EQ(lines(QStringLiteral("List2")).size(), c.companies ? 2 : 0);
        EXPECT_TRUE(control<QRadioButton>(QStringLiteral("Option2_1"))->isChecked());
    }
    EXPECT_TRUE(rec.printer.jobs.isEmpty());
}

TEST_F(CheckWindowTest, ATractorPrinterIsOnlyWarnedOfAndAskedAboutBeforeAPrint)
{
    load();
    // The name and the paper bin stand for what the user picks in the printer choice; they are in
    // place before the click, which reads them to decide on the warning and to refresh Label6.
    rec.printer.setChoice(QStringLiteral("Aghi"));
    rec.printer.setPaperBin(vbPRBNTractor);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampante_0"));
    EXPECT_TRUE(
        office.dialogs.last().text.startsWith(QStringLiteral("ATTENZIONE !!\r\rLa stampante")));
    EXPECT_EQ(office.dialogs.last().icon, vbInformation);
    EXPECT_EQ(text(QStringLiteral("Label6")), QStringLiteral("AGHI (Stampante locale)"));

    choose(1);
    // Answering No must leave the window ready for another try: both companies and the form stay
    // chosen, unlike after a finished print, which resets them.
    office.dialogs.answer(vbNo);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_TRUE(
        office.dialogs.last().text.endsWith(QStringLiteral("\r\rVuoi continuare ugualmente ?")));
    EXPECT_EQ(office.dialogs.last().buttons, vbYesNo);
    EXPECT_EQ(lines(QStringLiteral("List2")).size(), 2);
    EXPECT_TRUE(control<QRadioButton>(QStringLiteral("Option5_1"))->isChecked());
    EXPECT_TRUE(rec.printer.jobs.isEmpty());
}

// Company 001 has certifications of its own and of two agents; company 002 has none.
class CheckPrintTest : public CheckWindowTest
{
public:
    void prepare() override
    {
        // The amounts are picked for their sums. The company's own come to 1000.50 - 200.25 =
        // 800.25 and 100.10 + 0.20 = 100.30, shown as 800 and 100 without decimals. The agents'
        // come to 1 + 2 + 3 + 4 = 10 and 5 + 6 = 11, so an amount landing on the wrong form
        // changes a total.
        const QString own = QStringLiteral("001");
        addPayee(own, A, QStringLiteral("C"));
        addPayee(own, B, QStringLiteral("C"));
        addEmployee(own, CF_PERSON, CF_PERSON, A, {{"LDIP1_1", 1000.50}, {"LDIP1_4", 31}});
        addEmployee(own, CF_PERSON, CF_PERSON, B, {{"LDIP1_1", -200.25}, {"LDIP2_1", 7}});
        addSelfEmployed(own, CF_PERSON, CF_PERSON, A, {{"LAUT_4", 100.10}});
        addSelfEmployed(own, CF_PERSON, CF_PERSON, B, {{"LAUT_4", 0.20}});

        // The agents' payees come A, A, B, then A again under the second agent.
        addAgent(QStringLiteral("102"), AGENT2, own);
        // Agent 102 is registered before agent 101, yet the tests expect AGENT2 as the last agent
        // read, so the order of insertion in the registry must not decide the order of the walk.
        addAgent(QStringLiteral("101"), AGENT1, own);
        addPayee(QStringLiteral("101"), A, QStringLiteral("C"));
        addPayee(QStringLiteral("101"), B, QStringLiteral("C"));
        addPayee(QStringLiteral("102"), A, QStringLiteral("C"));
        addEmployee(QStringLiteral("101"), CF_PERSON, AGENT1, A, {{"LDIP1_1", 1}});
        addEmployee(QStringLiteral("101"), CF_PERSON, AGENT1, A, {{"LDIP1_1", 2}});
        addEmployee(QStringLiteral("101"), CF_PERSON, AGENT1, B, {{"LDIP1_1", 3}});
        addEmployee(QStringLiteral("102"), CF_PERSON, AGENT2, A, {{"LDIP1_1", 4}});
        addSelfEmployed(QStringLiteral("101"), CF_PERSON, AGENT1, A, {{"LAUT_4", 5}});
        addSelfEmployed(QStringLiteral("102"), CF_PERSON, AGENT2, B, {{"LAUT_4", 6}});
    }

    // Queues one OK, enough for a print that ends with a single box. A test that expects a second
    // box queues another answer before calling this. The companies must be back in List1, because
    // choose() picks them all and that button answers with a message when none is left.
    void print(int kind, bool decimals = false)
    {
        choose(kind);
        if (decimals)
            click(QStringLiteral("Option2_1"));
        office.dialogs.answer(vbOK);
        click(QStringLiteral("cmdstampa_0"));
    }
};

TEST_F(CheckPrintTest, ACompanyGetsAFormOfItsOwnAndOneOfItsAgentsTogether)
{
    struct Case
    {
        int kind;
        int sheets;
        double headRow, agentRow, firstAmountRow;
        QStringList ownAmounts, agentsAmounts;
    };
    // The columns after the kind are the sheets per form, then the rows of the head, of the
    // agent's code and of the first amount, and last the expected totals. The two forms place
    // their head and amounts at different rows, hence a set for each.
    const Case cases[] = {
        {1, 4, 3.75, 4.9, 10.55, {QStringLiteral("800")}, {QStringLiteral("10")}},
        {2, 1, 3.7, 4.9, 13.7, {QStringLiteral("100")}, {QStringLiteral("11")}},
    };
    load();
    for (const Case &c : cases) {
        // Both kinds are printed from one window, so the jobs and boxes of the first print are
        // dropped before the second. The companies can be chosen again because a finished print
        // puts them back in List1.
        rec.printer.jobs.clear();
        office.dialogs.clear();
        print(c.kind);
        ASSERT_EQ(rec.printer.jobs.size(), 2) << c.kind;
        for (const auto &job : rec.printer.jobs) {
            EXPECT_FALSE(job.killed);
            EXPECT_EQ(job.pages.size(), c.sheets) << c.kind;
        }
        const auto &own = rec.printer.jobs[0];
        const auto &agents = rec.printer.jobs[1];
        const QString form = c.kind == 1 ? QStringLiteral("001_quadratura_lavoro_dipendente")
                                         : QStringLiteral("001_quadratura_lavoro_autonomo");
        EXPECT_EQ(own.name, form);
        EXPECT_EQ(agents.name, form + QStringLiteral("_sostituti"));
        // Payees A and B have one certification each on the company's own form, so the count is 2
        // for both kinds. The agent's row stays empty here, which is how the own form differs from
        // the agents' one.
        EXPECT_EQ(textsAt(own, 0, c.headRow),
                  (QStringList{QStringLiteral("0000000000000002"), CF_PERSON}));
        EXPECT_TRUE(textsAt(own, 0, c.agentRow).isEmpty());
        EXPECT_EQ(textsAt(own, 0, c.firstAmountRow), c.ownAmounts);
        // The agents' head counts A, A, B, A as three modules (employee form) or four
        // certifications, and names the last agent read.
        EXPECT_EQ(textsAt(agents, 0, c.headRow),
                  (QStringList{c.kind == 1 ? QStringLiteral("0000000000000003")
                                           : QStringLiteral("0000000000000002"),
                               CF_PERSON}));
        EXPECT_EQ(textsAt(agents, 0, c.agentRow), QStringList{AGENT2});
        EXPECT_EQ(textsAt(agents, 0, c.firstAmountRow), c.agentsAmounts);
        // Company 002 printed nothing; the work is said to be done once.
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        EXPECT_EQ(office.dialogs.last().text, DONE);
        EXPECT_EQ(office.dialogs.last().icon, vbInformation);
        // The choices are reset and the totals are back to zero.
        EXPECT_EQ(lines(QStringLiteral("List1")).size(), 2);
        EXPECT_TRUE(lines(QStringLiteral("List2")).isEmpty());
        EXPECT_FALSE(control<QRadioButton>(QStringLiteral("Option5_1"))->isChecked());
        EXPECT_FALSE(control<QRadioButton>(QStringLiteral("Option5_2"))->isChecked());
        // The progress label is hidden again and Label6 is back to the printer's name, as after
        // start-up.
        EXPECT_FALSE(control(QStringLiteral("Label7_0"))->isVisible());
        EXPECT_TRUE(text(QStringLiteral("Label6")).startsWith(QStringLiteral("PDF")));
        // Totals left over would be added to the next form printed from the same window, so they
        // are checked after each kind.
        for (double v : w().totals().dip1)
            EXPECT_EQ(v, 0);
        for (double v : w().totals().aut)
            EXPECT_EQ(v, 0);
    }
}

// Company 001 presents agent 101 with payees A and B, a twin code 103 of 101's fiscal code (stored
// in lower case) with payee B, and agent 102 with payee B: the telematic file writes A and B of
// 101 with 103's B, then 102's B in a module of its own, three modules in all, and the agents'
// form names as many as record B announces.
class CheckModulesTest : public CheckWindowTest
{
public:
    void prepare() override
    {
        const QString own = QStringLiteral("001");
        addAgent(QStringLiteral("101"), AGENT1, own);
        addAgent(QStringLiteral("102"), AGENT2, own);
        // The lower-case code makes the twin a test of comparing without regard to case. Read as
        // agent 101, its B follows 101's B and opens no module: A is 1, B is 2, the twin's B stays
        // in 2, and 102's B is 3. Compared by case, the twin would count as another agent.
        addAgent(QStringLiteral("103"), AGENT1.toLower(), own);
        for (const QString &code :
             {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")})
            addPayee(code, B, QStringLiteral("C"));
        addPayee(QStringLiteral("101"), A, QStringLiteral("C"));
        addEmployee(QStringLiteral("101"), CF_PERSON, AGENT1, A, {{"LDIP1_1", 1}});
        addEmployee(QStringLiteral("101"), CF_PERSON, AGENT1, B, {{"LDIP1_1", 2}});
        addEmployee(QStringLiteral("103"), CF_PERSON, AGENT1.toLower(), B, {{"LDIP1_1", 3}});
        addEmployee(QStringLiteral("102"), CF_PERSON, AGENT2, B, {{"LDIP1_1", 4}});
    }
};

TEST_F(CheckModulesTest, TheAgentsFormCountsTheModulesTheFileWrites)
{
    load();
    // The count is asked of the database directly, apart from the window, and the printed head is
    // then compared with it. Should the two ways of counting part, the test fails even where both
    // look plausible alone.
    const qlonglong announced = payeecount::payees(DATABASE, payeecount::Family::Employee,
                                                   QStringLiteral("001"), CF_PERSON);
    EXPECT_EQ(announced, 3);
    choose(1);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    // The declarant has no certification of its own: the agents' form alone.
    ASSERT_EQ(rec.printer.jobs.size(), 1);
    const auto &agents = rec.printer.jobs[0];
    EXPECT_EQ(agents.name, QStringLiteral("001_quadratura_lavoro_dipendente_sostituti"));
    // The number is padded with zeros to 16 places, so 3 is printed as fifteen zeros and a 3. The
    // total below is 1 + 2 + 3 + 4 = 10: the twin's certification opens no module but its amount
    // still counts.
    EXPECT_EQ(textsAt(agents, 0, 3.75),
              (QStringList{QString::number(announced).rightJustified(16, u'0'), CF_PERSON}));
    EXPECT_EQ(textsAt(agents, 0, 10.55), QStringList{QStringLiteral("10")});
}

// The work list belongs to one run at a time: with another program's run holding it, the print
// is refused with the message and prints nothing; once it is free, the print goes on.
TEST_F(CheckPrintTest, APrintWhileAnotherRunOwnsTheWorkListIsRefused)
{
    load();
    db::PrintListOwner other;
    // An assertion, not an expectation: if the list could not be taken, the print below would go
    // through and the rest would test nothing.
    ASSERT_TRUE(other.take(office.yearDatabase()));
    print(1);
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text, printtest::PRINT_IN_USE);
    EXPECT_EQ(office.dialogs.last().icon, vbCritical);
    EXPECT_TRUE(rec.printer.jobs.isEmpty());

    other.release();
    office.dialogs.clear();
    office.dialogs.answer(vbOK);
    // Only the button is clicked this time. The refused print left the companies and the form
    // chosen, and going through choose() again would hide it if they had been lost.
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_EQ(rec.printer.jobs.size(), 2);
    EXPECT_EQ(office.dialogs.last().text, DONE);
}

// The button's own checks need no work list: with another run holding it they say what they
// say; a print they let through is refused before the tractor question is asked.
TEST_F(CheckPrintTest, WithTheWorkListHeldTheChecksSpeakFirstAndNothingIsAsked)
{
    struct Case
    {
        const char *what;
        bool companies;
        int kind;
        const QString message;
    };
    // The case without a form has to come first: a refused print keeps the chosen form and nothing
    // in the loop clears it, so after the second row Option5_1 stays set.
    const Case cases[] = {
        {"no form", true, 0,
         QStringLiteral("ATTENZIONE !! Selezionare almeno un quadro da stampare")},
        {"no company", false, 1,
         QStringLiteral("ATTENZIONE !!! Nessuna dichiarazione selezionata. Impossibile Stampare")},
        {"a tractor printer", true, 1, printtest::PRINT_IN_USE},
    };
    load();
    rec.printer.setPaperBin(vbPRBNTractor);
    db::PrintListOwner other;
    ASSERT_TRUE(other.take(office.yearDatabase()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from an empty choice lets the next click find companies to move in each round;
        // with both already chosen it would put up its own message instead.
        click(QStringLiteral("cmddeseleztutti"));
        if (c.companies)
            click(QStringLiteral("cmdseltutti"));
        if (c.kind != 0)
            click(QStringLiteral("Option5_1"));
        // Boxes from the preparing clicks are dropped here, so that the count below concerns the
        // print button alone.
        office.dialogs.clear();
        office.dialogs.answer(vbOK);
        click(QStringLiteral("cmdstampa_0"));
        // One box, with the critical icon, is what shows that the tractor question was not asked:
        // it would have been a second box or one with Yes and No.
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        EXPECT_EQ(office.dialogs.last().text, c.message);
        EXPECT_EQ(office.dialogs.last().icon, vbCritical);
    }
    EXPECT_TRUE(rec.printer.jobs.isEmpty());
}

// A printer through which another workstation removes a certification of the list while the
// form is totalled: the run reads the paper size before each certification it adds.
class RemovedWhileTotalled : public RecordingPrinter
{
public:
    std::function<void()> meanwhile;
    // The reading of the paper size, counted from 1, at which the callback runs. Left at 0 it does
    // not run, since the counter is raised before it is compared.
    int at = 0;
    int paperSize() const override
    {
        // The callback runs before the size is returned, so its change to the database is complete
        // when the run goes on to the certification. Equality with the count makes it run once.
        if (++asked == at && meanwhile)
            meanwhile();
        return RecordingPrinter::paperSize();
    }

private:
    // Mutable because the base class declares the reading const. It is not reset, so it counts
    // from the creation of the printer, and the printer has to be put in place right before the
    // print it watches.
    mutable int asked = 0;
};

// The form goes without a certification that was listed and is gone when its turn comes (an
// import of the office on another workstation replaces them): the print does not end as if every
// listed certification had been totalled.
TEST_F(CheckPrintTest, ACertificationGoneBeforeItIsTotalledEndsThePrintWithErrors)
{
    load();
    RemovedWhileTotalled printer;
    // Asked at the button, then before A and before B of the company's own list.
    printer.at = 2;
    printer.meanwhile = [this] {
        // A connection of its own plays the other workstation; it is closed before the callback
        // returns, so nothing of it is left open while the print goes on.
        db::Database other = db::Database::open(office.yearDatabase());
        // Removing the row of one of the four tables is enough for the certification to count as
        // gone. The condition on CFS spares agent 101's certification of the same payee B, so the
        // agents' form still adds up to 10.
        other.execute(QStringLiteral("DELETE FROM QUADROLDIP3 WHERE CFP = ? AND CFS = ?"),
                      {B, CF_PERSON});
        other.close();
    };
    setPrinter(&printer);
    choose(1);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    // The recording printer goes back before the local one is destroyed, as the program would
    // otherwise keep a pointer to an object that no longer exists.
    setPrinter(&rec.printer);
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Attenzione !!! Stampa terminata con errori: non tutte le "
                             "certificazioni sono state totalizzate"));
    EXPECT_EQ(office.dialogs.last().icon, vbExclamation);
    // The company's form holds A alone; the agents' form is whole.
    const QList<RecordingPrinter::Job> ended = printer.endedJobs();
    ASSERT_EQ(ended.size(), 2);
    // With B gone its -200.25 is missing from the sum, so the form shows 1000 where the complete
    // one shows 800.
    EXPECT_EQ(textsAt(ended[0], 0, 10.55), QStringList{QStringLiteral("1000")});
    EXPECT_EQ(textsAt(ended[1], 0, 10.55), QStringList{QStringLiteral("10")});
}

// A payee without a type is neither a payee nor an heir to the walk: its certifications are not
// totalled, and the print names them before it ends.
TEST_F(CheckPrintTest, CertificationsOfAPayeeWithoutATypeAreNamed)
{
    const QString untyped = QStringLiteral("NNNNNN00N00N000N");
    // These rows are added outside prepare(), so the test opens the database itself and closes it
    // again before load().
    DATABASE = db::Database::open(office.yearDatabase());
    addPayee(QStringLiteral("001"), untyped);
    addPayee(QStringLiteral("102"), untyped);
    // No type at all, as a payee stored without one holds it.
    DATABASE.execute(QStringLiteral("UPDATE PERCETTORI SET PERC_11 = NULL WHERE CFP = ?"),
                     {untyped});
    // The amounts are far larger than the others, so if either were totalled the 800 and 10
    // checked at the end could not come out.
    addEmployee(QStringLiteral("001"), CF_PERSON, CF_PERSON, untyped, {{"LDIP1_1", 50000}});
    addEmployee(QStringLiteral("102"), CF_PERSON, AGENT2, untyped, {{"LDIP1_1", 60000}});
    DATABASE.close();
    load();
    // Two boxes are expected, the list of what was left out and the closing message; this answers
    // one and print() queues the other.
    office.dialogs.answer(vbOK);
    print(1);
    ASSERT_EQ(office.dialogs.shown().size(), 2);
    // The agent's certification names the agent's company, where its payee is to be given a type.
    const QString line = QStringLiteral("001 ") + CF_PERSON + QStringLiteral(" Lav.Dip. ") +
                         untyped + QStringLiteral(" tipo percettore mancante");
    const QString agentsLine = QStringLiteral("001 ") + CF_PERSON + QStringLiteral(" Lav.Dip. ") +
                               untyped + QStringLiteral(" ditta 102: tipo percettore mancante");
    const QString box = office.dialogs.shown()[0].text;
    const QString rows = QStringLiteral("Attenzione !!!\r\rLe seguenti certificazioni non sono "
                                        "state totalizzate:\r\r") +
                         line + u'\r' + agentsLine + QStringLiteral("\r\r");
    ASSERT_TRUE(box.startsWith(rows)) << box.toStdString();
    // Then what to do: give the payee a type in its registry and print again.
    EXPECT_TRUE(box.mid(rows.size()).startsWith(QStringLiteral("Tipo percettore mancante:")));
    EXPECT_TRUE(box.endsWith(QStringLiteral("ripetere la stampa."))) << box.toStdString();
    EXPECT_EQ(office.dialogs.shown()[0].icon, vbExclamation);
    EXPECT_EQ(office.dialogs.shown()[0].buttons, vbOKOnly + msgListing) << "a listing";
    EXPECT_EQ(office.dialogs.last().text, DONE);
    // The forms total what they totalled before.
    ASSERT_EQ(rec.printer.jobs.size(), 2);
    EXPECT_EQ(textsAt(rec.printer.jobs[0], 0, 10.55), QStringList{QStringLiteral("800")});
    EXPECT_EQ(textsAt(rec.printer.jobs[1], 0, 10.55), QStringList{QStringLiteral("10")});
}

TEST_F(CheckPrintTest, TheProgressShowsTheModuleTotalledAndTheWorkTableKeepsTheAgentsList)
{
    struct Case
    {
        int kind;
        QString progress;
        int rows;
    };
    // The progress numbers modules against certifications on the employee form: the agents' A, A,
    // B, A are four rows but three modules, so it ends at 3 of 4. On the self-employment form both
    // numbers count certifications and end at 2 of 2. The double blank in the second text is part
    // of it.
    const Case cases[] = {
        {1, QStringLiteral("Modulo in totalizzazione n.3 di 4"), 4},
        {2, QStringLiteral("Modulo in totalizzazione  n.2 di 2"), 2},
    };
    load();
    click(QStringLiteral("cmdseltutti"));
    // The extraction is called directly, without the print button, so the test itself makes
    // company 001 the current line of the chosen list.
    list(QStringLiteral("List2"))->setCurrentRow(0);
    for (const Case &c : cases) {
        if (c.kind == 1)
            w().ESTRAILAVDIP();
        else
            w().ESTRAILAVAUT();
        EXPECT_EQ(text(QStringLiteral("Label7_0")), c.progress);
        EXPECT_EQ(w().nmodulotot, c.rows);
        EXPECT_EQ(w().CFSINSTAMPA, AGENT2);
        // The condition on CFS leaves out the declarant's own certifications, so the rows counted
        // are those of the agents' list, still in the table after the form has ended.
        EXPECT_EQ(DATABASE
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM TABAPPOSTAMPA WHERE CFS <> "
                                             "? AND NCERTIF IS NULL"),
                              {CF_PERSON})
                      .toInt(),
                  c.rows);
    }
    // Two kinds with two forms each, the company's own and its agents'.
    EXPECT_EQ(rec.printer.endedJobs().size(), 4);
}

TEST_F(CheckPrintTest, AmountsWithDecimalsAreChosenForOnePrintOnly)
{
    load();
    print(1, true);
    ASSERT_EQ(rec.printer.jobs.size(), 2);
    EXPECT_EQ(textsAt(rec.printer.jobs[0], 0, 10.55), QStringList{QStringLiteral("800,25")});
    // Payee B's 7 in LDIP2_1 is the amount of the second sheet, so the decimals are seen to reach
    // the later sheets as well. The second print below does not touch the option and must come out
    // as 800 again.
    EXPECT_EQ(textsAt(rec.printer.jobs[0], 1, 2.95), QStringList{QStringLiteral("7,00")});
    EXPECT_TRUE(control<QRadioButton>(QStringLiteral("Option2_0"))->isChecked());
    rec.printer.jobs.clear();
    print(1);
    EXPECT_EQ(textsAt(rec.printer.jobs[0], 0, 10.55), QStringList{QStringLiteral("800")});
}

TEST_F(CheckPrintTest, APrinterOnAnotherPaperIsSwitchedToA4BeforeTheFirstImage)
{
    load();
    rec.printer.setPaperSize(vbPRPSLetter);
    // Cleared after the test has set Letter, so that the one PaperSize call recorded is the
    // program's own. Two forms are printed, and one call means that the paper is left alone once
    // it is A4.
    rec.printer.calls.clear();
    print(1);
    QStringList names;
    for (const auto &call : rec.printer.calls)
        names << call.name;
    const qsizetype set = names.indexOf(QStringLiteral("PaperSize"));
    ASSERT_GE(set, 0);
    EXPECT_EQ(rec.printer.calls[set].args.value(0).toInt(), vbPRPSA4);
    EXPECT_LT(set, names.indexOf(QStringLiteral("PaintPicture")));
    EXPECT_EQ(names.count(QStringLiteral("PaperSize")), 1);
}

TEST_F(CheckPrintTest, APrinterFailureInsideAFormPrintsNothingOfItAndTheNextFormGoesOn)
{
    load();
    // A first print finds where the first form's second sheet begins; the printer then jams
    // there once.
    rec.printer.calls.clear();
    print(1);
    qsizetype secondSheet = -1;
    // Finds the position of the second PaintPicture call, the image of the second sheet. Positions
    // count from 0, so it equals the number of calls that come before it, which is the number the
    // printer is told to let through. This relies on both prints making the same calls.
    for (qsizetype i = 0, pictures = 0; i < rec.printer.calls.size() && secondSheet < 0; ++i) {
        if (rec.printer.calls[i].name == u"PaintPicture" && ++pictures == 2)
            secondSheet = i;
    }
    ASSERT_GT(secondSheet, 0);
    rec.printer.jobs.clear();
    office.dialogs.clear();
    rec.printer.failOnceAfter(int(secondSheet), ERR_PRINTER);
    choose(1);
    // Two answers: one for the failure inside the first form, one for the message at the end,
    // which still comes because the second form was printed.
    office.dialogs.answer(vbOK);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    ASSERT_EQ(office.dialogs.shown().size(), 2);
    EXPECT_EQ(office.dialogs.shown()[0].text,
              QStringLiteral("Errore N.482\r") + describePrinterError(ERR_PRINTER) +
                  QStringLiteral("\r\rNon e' possibile proseguire"));
    EXPECT_EQ(office.dialogs.shown()[0].icon, vbCritical);
    EXPECT_EQ(office.dialogs.shown()[0].title, caption());
    EXPECT_EQ(office.dialogs.last().text, DONE);
    const QList<RecordingPrinter::Job> ended = rec.printer.endedJobs();
    // The form that failed is not among the ended jobs, although its first sheet had been drawn.
    // The one left carries an agent's code at row 4.9, so it is the agents' form.
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(textsAt(ended[0], 0, 4.9), QStringList{AGENT2});
}

class CheckUnreadableTest : public CheckPrintTest
{
public:
    void prepare() override
    {
        // The base rows have to exist first, since the updates below act on them. Selecting on CFS
        // leaves the certifications of AGENT1 and AGENT2 readable, so the agents' form of both
        // kinds can still be printed.
        CheckPrintTest::prepare();
        // An amount without a value in one of the company's own certifications.
        DATABASE.execute(QStringLiteral("UPDATE QUADROLDIP3 SET LDIP3_9 = NULL WHERE CFS = ?"),
                         {CF_PERSON});
        DATABASE.execute(QStringLiteral("UPDATE QUADROLAUT SET LAUT_22 = NULL WHERE CFS = ?"),
                         {CF_PERSON});
    }
};

TEST_F(CheckUnreadableTest, ACertificationThatCannotBeTotalledStopsItsFormOnly)
{
    load();
    for (int kind : {1, 2}) {
        rec.printer.jobs.clear();
        office.dialogs.clear();
        choose(kind);
        // One answer for error 94, raised by the amount without a value, and one for the closing
        // message.
        office.dialogs.answer(vbOK);
        office.dialogs.answer(vbOK);
        click(QStringLiteral("cmdstampa_0"));
        ASSERT_EQ(office.dialogs.shown().size(), 2) << kind;
        EXPECT_TRUE(office.dialogs.shown()[0].text.startsWith(QStringLiteral("Errore N.94\r")));
        EXPECT_TRUE(office.dialogs.shown()[0].text.endsWith(
            QStringLiteral("\r\rNon e' possibile proseguire")));
        EXPECT_EQ(office.dialogs.last().text, DONE);
        // Only the agents' form, whole.
        ASSERT_EQ(rec.printer.jobs.size(), 1) << kind;
        EXPECT_FALSE(rec.printer.jobs[0].killed);
        EXPECT_EQ(textsAt(rec.printer.jobs[0], 0, 4.9), QStringList{AGENT2});
    }
}

class CheckEmptyTest : public CheckWindowTest
{
};

// No answer is queued because no box may appear. Even with nothing to print, the run puts the
// companies back and returns the decimals option to its first choice, and the work table is left
// empty.
TEST_F(CheckEmptyTest, CompaniesWithoutCertificationsPrintNothingAndSayNothing)
{
    load();
    choose(1);
    click(QStringLiteral("Option2_1"));
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
    EXPECT_TRUE(rec.printer.jobs.isEmpty());
    EXPECT_TRUE(rec.printer.current().pages.isEmpty());
    EXPECT_EQ(lines(QStringLiteral("List1")).size(), 2);
    EXPECT_TRUE(control<QRadioButton>(QStringLiteral("Option2_0"))->isChecked());
    DATABASE = db::Database::open(office.yearDatabase());
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM TABAPPOSTAMPA")).toInt(), 0);
}

TEST_F(CheckPrintTest, NoPrinterAtThePrintButtonEndsTheProgram)
{
    load();
    // The program ends itself here, which would take the test runner along, so the steps run in a
    // child process that reports its boxes and how it ended. The failure after the click is
    // reached only if the program goes on.
    const txtest::ChildResult r = txtest::runInChild(
        [&] {
            // Set after load(), so the window starts with a working printer and the error meets
            // the first call made by the print button.
            rec.printer.failAfter(0, ERR_NO_PRINTER);
            choose(1);
            click(QStringLiteral("cmdstampa_0"));
            ADD_FAILURE() << "the program went on";
        },
        {vbOK});
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].title, QStringLiteral("Attenzione !!!"));
    EXPECT_EQ(r.boxes[0].text,
              QStringLiteral("Errore N.484\rNessuna stampante installata non e' possibile "
                             "proseguire"));
    EXPECT_EQ(r.boxes[0].icon, vbCritical);
}

TEST_F(CheckPrintTest, NoPrinterWhileAPageIsPrintedEndsTheProgramWithNothingPrinted)
{
    load();
    const txtest::ChildResult r = txtest::runInChild(
        [&] {
            // Letting 40 calls pass puts the failure inside the printing instead of at the button.
            // The single box is the error itself, with no message that the print has finished.
            rec.printer.failAfter(40, ERR_NO_PRINTER);
            choose(2);
            click(QStringLiteral("cmdstampa_0"));
            ADD_FAILURE() << "the program went on";
        },
        {vbOK});
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].title, QStringLiteral("Attenzione !!!"));
}

TEST_F(CheckWindowTest, NoPrinterAtStartUpOrEsciEndTheProgram)
{
    const txtest::ChildResult none = txtest::runInChild(
        [&] {
            // Set before load(), because it is the start-up that has to meet the missing printer.
            rec.printer.failNow(ERR_NO_PRINTER);
            load();
            ADD_FAILURE() << "the program went on";
        },
        {vbOK});
    EXPECT_TRUE(none.ended);
    ASSERT_EQ(none.boxes.size(), 1);
    EXPECT_EQ(none.boxes[0].title, QStringLiteral("Attenzione !!!"));
    EXPECT_EQ(none.boxes[0].text,
              QStringLiteral("Errore N.484\rNessuna stampante installata non e' possibile "
                             "proseguire"));

    // No answers are supplied: leaving by the button must ask nothing and end with exit code 0.
    const txtest::ChildResult esci = txtest::runInChild([&] {
        load();
        click(QStringLiteral("cmduscita_0"));
        ADD_FAILURE() << "the program went on";
    });
    EXPECT_TRUE(esci.ended);
    EXPECT_EQ(esci.exitCode, 0);
    EXPECT_TRUE(esci.boxes.isEmpty());
}

// A printer that fails otherwise when its name is read is told for what it is; the window opens.
TEST_F(CheckWindowTest, AnotherPrinterFailureAtStartUpIsToldForWhatItIs)
{
    // A single failure, so the calls after it succeed and the start-up can go on. Error 482 is
    // only reported, whereas 484, no printer installed, ends the program.
    rec.printer.failOnceAfter(0, ERR_PRINTER);
    office.dialogs.answer(vbOK);
    load();
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Errore N.482\rErrore della stampante."));
    EXPECT_EQ(office.dialogs.last().icon, vbCritical);
    EXPECT_EQ(office.dialogs.last().title, w().windowTitle());
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(lines(QStringLiteral("List1")).isEmpty());
}

// A form's image missing: the load says so in this program's words and the window opens; the
// form printed over that image is refused, the other kind still prints.
TEST_F(CheckPrintTest, AMissingFormImageIsToldAtStartUpAndStopsOnlyItsForm)
{
    // Each row gives the missing image, the kind of form that needs it and the kind that does not;
    // the second row swaps the kinds.
    const struct
    {
        const char *missing;
        int refused, printed;
    } cases[] = {{"LADIP307.BMP", 1, 2}, {"LAVAUT07.BMP", 2, 1}};
    for (const auto &c : cases) {
        const QString path = office.programs() + QStringLiteral("/MODULI770/") + c.missing;
        const QString aside = path + QStringLiteral(".aside");
        // The image is moved aside, not deleted, because the next round needs it back: with both
        // missing, the other kind could not be printed either. load() is then run anew in each
        // round, as the images are read at start-up.
        ASSERT_TRUE(QFile::rename(path, aside));
        office.dialogs.clear();
        rec.printer.jobs.clear();
        office.dialogs.answer(vbOK);
        load();
        ASSERT_EQ(office.dialogs.shown().size(), 1) << c.missing;
        const txtest::Box &box = office.dialogs.last();
        EXPECT_EQ(box.title, caption());
        EXPECT_EQ(box.icon, vbCritical);
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Errore N.53\r"))) << c.missing;
        EXPECT_TRUE(box.text.contains(QLatin1String(c.missing)));
        EXPECT_TRUE(w().isVisible());
        EXPECT_EQ(lines(QStringLiteral("List1")).size(), 2);

        // Both forms of the company refused, nothing of them printed, no "Stampa terminata".
        office.dialogs.clear();
        // With the answer queued by print() this makes two, one for the company's own form and one
        // for its agents', each refused with error 481.
        office.dialogs.answer(vbOK);
        print(c.refused);
        ASSERT_EQ(office.dialogs.shown().size(), 2) << c.missing;
        for (const txtest::Box &b : office.dialogs.shown())
            EXPECT_TRUE(b.text.startsWith(QStringLiteral("Errore N.481\r"))) << c.missing;
        EXPECT_TRUE(rec.printer.endedJobs().isEmpty());
        print(c.printed);
        EXPECT_EQ(office.dialogs.last().text, DONE);
        EXPECT_EQ(rec.printer.endedJobs().size(), 2);
        ASSERT_TRUE(QFile::rename(aside, path));
    }
}

TEST_F(CheckWindowTest, ADatabaseThatCannotBeOpenedEndsTheProgramAfterItsMessage)
{
    // The file is overwritten with 4096 bytes of plain text, which is no database, so it exists
    // but cannot be used.
    QFile file(office.yearDatabase());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    file.close();
    const txtest::ChildResult r = txtest::runInChild(
        [&] {
            load();
            ADD_FAILURE() << "the program went on";
        },
        {vbOK, vbOK, vbOK});
    EXPECT_TRUE(r.ended);
    // Three answers are at hand and at least one box is required: the test fixes the icon of the
    // first message, not how many follow it.
    ASSERT_GE(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].icon, vbCritical);
}

TEST_F(CheckWindowTest, NothingOverlapsAndNoCaptionIsCut)
{
    load();
    EXPECT_EQ(txtest::layoutFaults(window.get()), QStringList());
    txtest::screenshot(window.get(), QStringLiteral("stplasqu_loaded"));
    choose(1);
    click(QStringLiteral("Option2_1"));
    // The second check wants the window as it looks during a print, without running one: the
    // hidden progress label is shown and long texts are set by hand, with numbers of several
    // digits to take up more width.
    control(QStringLiteral("Label7_0"))->show();
    control<QLabel>(QStringLiteral("Label7_0"))
        ->setText(QStringLiteral("Modulo in totalizzazione n.12 di 345"));
    control<QGroupBox>(QStringLiteral("Frame5"))
        ->setTitle(QStringLiteral(" Dettaglio moduli in stampa"));
    control<QLabel>(QStringLiteral("Label6"))
        ->setText(QStringLiteral("Attendere...prego - Stampa Quadro Lavoro Dip. in corso"));
    EXPECT_EQ(txtest::layoutFaults(window.get()), QStringList());
    txtest::screenshot(window.get(), QStringLiteral("stplasqu_printing"));
}

} // namespace
