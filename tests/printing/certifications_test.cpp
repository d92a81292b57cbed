// The work list of certifications, the pick list of the single-declaration mode, and the
// self-employment certifications printed and marked.

#include "print_window_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace printtest;
using namespace platform;
using Item = RecordingPrinter::Item;

namespace {

// Placed so that payee order and code order differ: sorted by code alone, HHHHHH comes before
// ZZZZZZ, but the expected list puts the heir Z directly after the deceased D and the heir H last,
// at the place of the deceased P.
const QString A = QStringLiteral("AAAAAA00A00A000A");
const QString D = QStringLiteral("DDDDDD00D00D000D");
const QString HEIR_OF_D = QStringLiteral("ZZZZZZ00Z00Z000Z");
const QString P = QStringLiteral("PPPPPP00P00P000P");
const QString HEIR_OF_P = QStringLiteral("HHHHHH00H00H000H");
const QString ORPHAN = QStringLiteral("OOOOOO00O00O000O");
const QString UNKNOWN = QStringLiteral("UUUUUU00U00U000U");
const QString AGENT = QStringLiteral("AGNTUN70A01H501X");

// The surname is stored with a leading blank, so that the pick list's "COGNOME A NOME" also proves
// it is trimmed. PERC_13 ties an heir, type E, to the payee it inherits from; the other types
// leave it unset.
void addPayee(const QString &codazi, const QString &cfp, const QString &type,
              const QString &deceased = {})
{
    DATABASE.execute(QStringLiteral("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_1, PERC_2, PERC_11, "
                                    "PERC_13) VALUES (?, ?, ?, ?, ?, ?)"),
                     {codazi, cfp, QStringLiteral(" COGNOME ") + cfp.left(1),
                      QStringLiteral("NOME"), type, deceased});
}

// Returns the SEQ of the row just added. Reading MAX(SEQ) works because a new row gets the highest
// number in the table. With no third code argument the printed flag is stored as NULL, which the
// work list must show as "N", like a blank.
qint64 addEmployee(const QString &codazi, const QString &cfs, const QString &cfp,
                   const QVariant &printed = {})
{
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP, LDIP1_57) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {codazi, CF_PERSON, cfs, cfp, printed});
    return DATABASE.scalar(QStringLiteral("SELECT MAX(SEQ) FROM QUADROLDIP1")).toLongLong();
}

// The defaults are what the page checks rely on: 1234.56 prints as "1234", the padded " 1 " in
// LAUT_3 prints as an "X", and LAUT_14 starts at "N" so that a later "S" can only come from a
// print.
qint64 addSelfEmployed(const QString &codazi, const QString &cfs, const QString &cfp,
                       double amount = 1234.56)
{
    DATABASE.execute(
        QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, LAUT_1, LAUT_2, "
                       "LAUT_3, LAUT_4, LAUT_14) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {codazi, CF_PERSON, cfs, cfp, QStringLiteral("A"), QStringLiteral("2006"),
         QStringLiteral(" 1 "), amount, QStringLiteral("N")});
    return DATABASE.scalar(QStringLiteral("SELECT MAX(SEQ) FROM QUADROLAUT")).toLongLong();
}

// The birth date 19650312 is printed in three pieces (12, 03, 1965) and the code "0000" must print
// as nothing. A state in APARC_14 makes the payee a resident abroad, whose page shows the state
// and not the fiscal code.
void addParcel(const QString &cfp, const QString &surname, const QString &name,
               const QString &state = {})
{
    DATABASE.execute(
        QStringLiteral("INSERT INTO PERCPARCELLE (CFP, APARC_1, APARC_2, APARC_4, "
                       "APARC_11, APARC_14) VALUES (?, ?, ?, ?, ?, ?)"),
        {cfp, surname, name, QStringLiteral("19650312"), QStringLiteral("0000"), state});
}

// Shared steps of the tests: rows are seeded through DATABASE, the connection is closed, the
// window is loaded, and then the controls are clicked in the order a user would.
class CertificationsTest : public PrintWindowTest
{
public:
    // Opens the year database so that a test can add its rows before the window loads. Close it
    // again before load(), as chooseSingle() does.
    void open() { DATABASE = db::Database::open(office.yearDatabase()); }
    // Loads the window in single-declaration mode with the first declaration of List3 chosen. The
    // line has to be clicked before a kind of certification is, because a kind without a
    // declaration is refused with a message.
    void chooseSingle()
    {
        DATABASE.close();
        load();
        click(QStringLiteral("Option2_1"));
        txtest::clickLine(list(QStringLiteral("List3")), 0);
    }
    // One row of TABAPPOSTAMPA. Both workTable() and the expected list fill it by position, so a
    // change in the order of the fields must be made in both.
    struct Row
    {
        double module;
        QString cfs, cfp;
        qint64 seq;
        QString printed, ncertif;
    };
    // Reads the rows in the order they were inserted, so comparing two lists also checks the order
    // in which the certifications will print.
    QList<Row> workTable()
    {
        QList<Row> out;
        db::Recordset rs =
            DATABASE.openQuery(QStringLiteral("SELECT * FROM TABAPPOSTAMPA ORDER BY rowid"));
        for (; !rs.eof(); rs.moveNext())
            out.append({rs.value("NCOMUNICAZ").toDouble(), rs.text("CFS"), rs.text("CFP"),
                        rs.value("SEQ").toLongLong(), rs.text("stampato"), rs.text("NCERTIF")});
        rs.close();
        return out;
    }
};

// Nine certifications go in and seven must be listed. Those of one payee that follow each other
// share a module and are numbered within it: A's three are 1, 2 and 3 of module 1.
TEST_F(CertificationsTest, EmployeeWorkListFollowsPayeesHeirsAndAgentsInBothModes)
{
    open();
    addPayee(QStringLiteral("001"), A, QStringLiteral("D"));
    addPayee(QStringLiteral("001"), D, QStringLiteral("X"));
    addPayee(QStringLiteral("001"), HEIR_OF_D, QStringLiteral("E"), D);
    addPayee(QStringLiteral("001"), P, QStringLiteral("C"));
    addPayee(QStringLiteral("001"), HEIR_OF_P, QStringLiteral("E"), P);
    addPayee(QStringLiteral("001"), ORPHAN, QStringLiteral("E"), QStringLiteral("NESSUNO"));
    addPayee(QStringLiteral("101"), HEIR_OF_P, QStringLiteral("C"));
    // ASOST_10 = 001 makes company 101 an agent of declaration 001, which brings its
    // certifications into that declaration's list.
    DATABASE.execute(
        QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES (?, ?, ?)"),
        {QStringLiteral("101"), AGENT, QStringLiteral("001")});
    // A's three certifications are added with those of other payees in between, so the list has to
    // bring them together by payee and keep them in SEQ order.
    const qint64 a1 = addEmployee(QStringLiteral("001"), CF_PERSON, A, QStringLiteral("S"));
    const qint64 heirP = addEmployee(QStringLiteral("001"), CF_PERSON, HEIR_OF_P);
    const qint64 a2 = addEmployee(QStringLiteral("001"), CF_PERSON, A, QStringLiteral(" "));
    const qint64 d = addEmployee(QStringLiteral("001"), CF_PERSON, D);
    const qint64 a3 = addEmployee(QStringLiteral("001"), CF_PERSON, A);
    const qint64 heirD = addEmployee(QStringLiteral("001"), CF_PERSON, HEIR_OF_D);
    // Two that must be left out and named in the message: ORPHAN is an heir whose deceased,
    // NESSUNO, is no payee, and UNKNOWN has no row in PERCETTORI.
    addEmployee(QStringLiteral("001"), CF_PERSON, ORPHAN);
    addEmployee(QStringLiteral("001"), CF_PERSON, UNKNOWN);
    // The agent's payee has the same code as the declarant's last one, so its certification joins
    // module 4 as number 2 and opens no module 5.
    const qint64 agentFirst = addEmployee(QStringLiteral("101"), AGENT, HEIR_OF_P);

    // The ordinal within the module in sixteen digits, zero-padded.
    const QString one = QStringLiteral("0000000000000001");
    const QString two = QStringLiteral("0000000000000002");
    // Modules count upwards across the list while the ordinal starts again at 1 in each. The flag
    // is "S" only for a1; the blank of a2 and the NULL of a3 both become "N".
    const QList<Row> expected = {
        {1, CF_PERSON, A, a1, "S", one},
        {1, CF_PERSON, A, a2, "N", two},
        {1, CF_PERSON, A, a3, "N", QStringLiteral("0000000000000003")},
        {2, CF_PERSON, D, d, "N", one},
        {3, CF_PERSON, HEIR_OF_D, heirD, "N", one},
        {4, CF_PERSON, HEIR_OF_P, heirP, "N", one},
        {4, AGENT, HEIR_OF_P, agentFirst, "N", two},
    };
    chooseSingle();
    // The answer is queued before the click because the message box opens while the click is still
    // being handled.
    office.dialogs.answer(vbOK); // the certifications left out
    click(QStringLiteral("Option4_0"));
    const txtest::Box &box = office.dialogs.last();
    EXPECT_TRUE(box.text.contains(QStringLiteral("001 RSSMRA70A01H501U Lav.Dip. ") + ORPHAN +
                                  QStringLiteral(" erede senza percettore deceduto")));
    EXPECT_TRUE(box.text.contains(UNKNOWN + QStringLiteral(" percettore non in anagrafica")));
    // Used for both modes, which must give identical rows. The ASSERT leaves only the lambda, so
    // it protects the indexing below it but does not end the test.
    const auto sameRows = [&](const QList<Row> &got) {
        ASSERT_EQ(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].module, expected[i].module) << i;
            EXPECT_EQ(got[i].cfs, expected[i].cfs) << i;
            EXPECT_EQ(got[i].cfp, expected[i].cfp) << i;
            EXPECT_EQ(got[i].seq, expected[i].seq) << i;
            EXPECT_EQ(got[i].printed, expected[i].printed) << i;
            EXPECT_EQ(got[i].ncertif, expected[i].ncertif) << i;
        }
    };
    sameRows(workTable());
    // The total counts modules, not certifications: seven rows, four modules.
    EXPECT_EQ(w().nmodulotot, 4);

    const QStringList picks = lines(QStringLiteral("List4"));
    ASSERT_EQ(picks.size(), 7);
    // The visible part takes columns 0 to 161. The key follows: module 10, company 3, three fiscal
    // codes of 16, SEQ 10 and ordinal 10, which is 81 columns, and 162 + 81 = 243.
    const QString first = picks[0];
    EXPECT_EQ(first.size(), 243);
    EXPECT_EQ(first.left(6), QString(6, u' '));
    EXPECT_EQ(first.mid(6, 1), "S");
    EXPECT_EQ(first.mid(7, 8), QString(8, u' '));
    EXPECT_EQ(first.mid(15, 10), "0000000001");
    EXPECT_EQ(first.mid(26, 3), "001");
    EXPECT_EQ(first.mid(30, 16), A);
    EXPECT_EQ(first.mid(47, 115), QStringLiteral("COGNOME A NOME").leftJustified(115));
    EXPECT_EQ(first.mid(162, 10), "0000000001");
    EXPECT_EQ(first.mid(172, 3), "001");
    EXPECT_EQ(first.mid(175, 16), CF_PERSON);
    EXPECT_EQ(first.mid(191, 16), CF_PERSON);
    EXPECT_EQ(first.mid(207, 16), A);
    // The SEQ in the key identifies the row itself; payee and company would not do, since A has
    // three certifications that agree in both.
    EXPECT_EQ(first.mid(223, 10), QStringLiteral("%1").arg(a1, 10, 10, QChar(u'0')));
    EXPECT_EQ(first.mid(233, 10), "0000000001");
    EXPECT_EQ(picks[2].mid(233, 10), "0000000003");
    EXPECT_EQ(picks[1].mid(6, 1), "N"); // a blank flag
    // An heir's name is cut at 45 and followed by blanks; an agent's payee names the declaration.
    EXPECT_EQ(picks[4].mid(47, 115), QStringLiteral("COGNOME Z NOME").leftJustified(115));
    // The 115 columns of the name split into 45 for the name and 70 for the note naming the
    // declaration the agent belongs to.
    EXPECT_EQ(picks[6].mid(47, 115), QStringLiteral("COGNOME H NOME").leftJustified(45) +
                                         QStringLiteral(" Az.pres.001").leftJustified(70));
    // The note names company 001, but the key must carry the agent's own company and fiscal code,
    // under which the certification is stored.
    EXPECT_EQ(picks[6].mid(172, 3), "101");
    EXPECT_EQ(picks[6].mid(191, 16), AGENT);

    // The run over several declarations takes the declaration from its own list.
    DATABASE.execute(QStringLiteral("DELETE FROM TABAPPOSTAMPA"));
    click(QStringLiteral("cmdselprec_1"));
    click(QStringLiteral("Option2_0"));
    txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
    // List3 now stands on row 2, whereas the single mode had chosen row 0. Getting the same rows
    // again shows that this run does not take its declaration from List3.
    list(QStringLiteral("List2"))->setCurrentRow(0);
    list(QStringLiteral("List3"))->setCurrentRow(2);
    // The extraction is called directly, not through a button, so the test sets dadovetutti itself
    // beforehand.
    w().dadovetutti = 0;
    w().ESTRAILAVDIP();
    sameRows(workTable());
}

// Rows under the declarant's company code that carry another fiscal code as CFS, and rows under
// an agent's company code that carry another fiscal code than the agent's, are in no owner's
// walk: the list names them as it names the payees it cannot take.
TEST_F(CertificationsTest, RowsUnderTheDeclarantsOrAnAgentsCodeOfAnotherCfsAreNamed)
{
    // Eleven digits padded to the sixteen columns of a stored fiscal code; the messages show it
    // without the blanks.
    const QString other = QStringLiteral("55555555555     ");
    open();
    // A is a known payee under both company codes, and P has its own row too, so the differing CFS
    // is the only ground for leaving their certifications out.
    addPayee(QStringLiteral("001"), A, QStringLiteral("D"));
    addPayee(QStringLiteral("101"), A, QStringLiteral("D"));
    addParcel(P, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    DATABASE.execute(
        QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES (?, ?, ?)"),
        {QStringLiteral("101"), AGENT, QStringLiteral("001")});
    // For each kind, one certification that belongs to the declarant and two with the other CFS,
    // one under the declarant's company and one under the agent's.
    addEmployee(QStringLiteral("001"), CF_PERSON, A);
    addEmployee(QStringLiteral("001"), other, A);
    addEmployee(QStringLiteral("101"), other, A);
    addSelfEmployed(QStringLiteral("001"), CF_PERSON, P);
    addSelfEmployed(QStringLiteral("001"), other, P);
    addSelfEmployed(QStringLiteral("101"), other, P);
    const QString reason = QStringLiteral(" codice fiscale sostituto 55555555555 diverso dal "
                                          "dichiarante");
    const QString agentReason = QStringLiteral(" ditta 101: codice fiscale sostituto 55555555555 "
                                               "diverso da quello del sostituto");
    struct Kind
    {
        const char *option;
        QString named; // the declaration, the kind and the payee
    };
    // The message starts each line with declaration, kind and payee. Both reasons are looked for
    // after the declarant's code 001, as the agent's company appears only within its reason.
    const Kind kinds[] = {
        {"Option4_0", QStringLiteral("001 RSSMRA70A01H501U Lav.Dip. ") + A},
        {"Option4_1", QStringLiteral("001 RSSMRA70A01H501U Lav.Aut. ") + P},
    };
    chooseSingle();
    qsizetype shown = 0;
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.option);
        office.dialogs.answer(vbOK);
        click(QLatin1String(k.option));
        // The boxes are not cleared between the kinds, so the count must grow by exactly one: both
        // left-out rows are reported in a single box.
        ASSERT_EQ(office.dialogs.shown().size(), ++shown);
        for (const QString &why : {reason, agentReason})
            EXPECT_TRUE(office.dialogs.last().text.contains(k.named + why))
                << office.dialogs.last().text.toStdString();
        // Of the three certifications of the kind, only the one with the declarant's own CFS can
        // be picked.
        EXPECT_EQ(lines(QStringLiteral("List4")).size(), 1);
    }
}

// Covers the refusals around a pick: a kind chosen too early is unchecked again and leaves the
// select-all box disabled, and printing with nothing selected starts no job.
TEST_F(CertificationsTest, ChoosingAKindNeedsADeclarationAndTheBoxPicksEveryLine)
{
    open();
    addParcel(QStringLiteral("RSSMRA70A01H501U"), QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    for (int i = 0; i < 3; ++i)
        addSelfEmployed(QStringLiteral("001"), CF_PERSON, QStringLiteral("RSSMRA70A01H501U"));
    DATABASE.close();
    load();
    click(QStringLiteral("Option2_1"));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("Option4_1"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Nessuna azienda selezionata"));
    EXPECT_FALSE(control<QRadioButton>(QStringLiteral("Option4_1"))->isChecked());
    EXPECT_FALSE(control(QStringLiteral("Check2_0"))->isEnabled());

    txtest::clickLine(list(QStringLiteral("List3")), 0);
    click(QStringLiteral("Option4_1"));
    EXPECT_EQ(text(QStringLiteral("Label1_6")),
              QStringLiteral(
                  "Lista certificazioni lavoro autonomo (selezionare certificazioni da stampare)"));
    const QStringList picks = lines(QStringLiteral("List4"));
    ASSERT_EQ(picks.size(), 3);
    // Ten columns shorter than an employee line, 243 - 10 = 233, because the key has no ordinal at
    // its end.
    EXPECT_EQ(picks[2].size(), 233);
    // All three are of one payee and still take modules 1, 2 and 3. Self-employment certifications
    // do not share a module as those of an employee do.
    EXPECT_EQ(picks[2].mid(15, 10), "0000000003");
    EXPECT_EQ(w().nmodulotot, 3);
    // The first click selects every line and turns the caption into its opposite; the second
    // clears the selection.
    click(QStringLiteral("Check2_0"));
    EXPECT_EQ(list(QStringLiteral("List4"))->selectedItems().size(), 3);
    EXPECT_EQ(control<QCheckBox>(QStringLiteral("Check2_0"))->text(),
              QStringLiteral("Deseleziona tutte le certificazioni"));
    click(QStringLiteral("Check2_0"));
    EXPECT_TRUE(list(QStringLiteral("List4"))->selectedItems().isEmpty());

    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_1"));
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Nessun certificazione selezionata per la stampa"));
    EXPECT_TRUE(rec.printer.endedJobs().isEmpty());
}

// Four payees whose pages differ in what is left blank: a person, a company with a zero amount, a
// resident abroad and one with no row in PERCPARCELLE.
TEST_F(CertificationsTest, SelfEmploymentPrintsOneJobAndMarksOnlyWhatReachedThePrinter)
{
    open();
    addParcel(QStringLiteral("RSSMRA70A01H501U"), QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    addParcel(QStringLiteral("01234567890     "), QStringLiteral("ALFA COSTRUZIONI"),
              QStringLiteral(" SRL"));
    addParcel(QStringLiteral("SMTJHN60A01Z404X"), QStringLiteral("SMITH"), QStringLiteral("JOHN"),
              QStringLiteral("069"));
    addSelfEmployed(QStringLiteral("001"), CF_PERSON, QStringLiteral("RSSMRA70A01H501U"));
    addSelfEmployed(QStringLiteral("001"), CF_PERSON, QStringLiteral("01234567890     "), 0);
    addSelfEmployed(QStringLiteral("001"), CF_PERSON, QStringLiteral("SMTJHN60A01Z404X"));
    // No PERCPARCELLE row exists for this code. The certification is printed and marked all the
    // same, unlike an employee's without a payee, which is left out of the list.
    addSelfEmployed(QStringLiteral("001"), CF_PERSON, QStringLiteral("MISSINGPAYEE0000"));
    DATABASE.close();
    load();
    click(QStringLiteral("Option2_0"));
    txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
    click(QStringLiteral("Check1_2"));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));
    const auto jobs = rec.printer.endedJobs();
    ASSERT_EQ(jobs.size(), 1);
    ASSERT_EQ(jobs[0].pages.size(), 4);
    EXPECT_EQ(jobs[0].name, QStringLiteral("001_lavoro_autonomo")); // of several payees
    // The text printed at an exact position of a page, or an empty string if nothing was printed
    // there. The comparison is exact, so row and column must be the ones the page uses, put
    // through the same twips().
    const auto at = [&](int page, double row, double col) {
        for (const Item &i : texts(jobs[0].pages[page]))
            if (i.y == twips(row) && i.x == twips(col))
                return i.text;
        return QString();
    };
    // In order of the payees' codes: the company, the missing payee, the person, the foreigner.
    EXPECT_EQ(at(0, 3.7, 6), "0000000000000001");
    EXPECT_EQ(at(0, 3.7, 11.7), CF_PERSON);
    // A company's two name fields are joined in the surname's place, the second one trimmed, so no
    // blank is left before "SRL"; the place of the first name stays empty.
    EXPECT_EQ(at(0, 6.1, 8.4), QStringLiteral("ALFA COSTRUZIONISRL").leftJustified(30));
    EXPECT_EQ(at(0, 6.1, 15.3), QString());
    EXPECT_EQ(at(0, 13.7, 9.8), QString()); // zero amount
    EXPECT_EQ(at(1, 6.1, 8.4), QString());  // payee missing: header and amounts only
    EXPECT_EQ(at(1, 3.7, 6), "0000000000000002");
    // The decimals are cut off, not rounded: 1234.56 gives 1234 where rounding would give 1235.
    EXPECT_EQ(at(1, 13.7, 9.8), QStringLiteral("1234").rightJustified(18));
    EXPECT_EQ(at(2, 6.1, 3.8), "RSSMRA70A01H501U");
    EXPECT_EQ(at(2, 6.1, 8.4), QStringLiteral("ROSSI").leftJustified(30));
    EXPECT_EQ(at(2, 6.1, 15.3), QStringLiteral("MARIO").leftJustified(18));
    EXPECT_EQ(at(2, 7.3, 5.1), "12");
    EXPECT_EQ(at(2, 7.3, 5.9), "03");
    EXPECT_EQ(at(2, 7.3, 6.5), "1965");
    EXPECT_EQ(at(2, 10.9, 3.8), QString()); // a code of zeros
    EXPECT_EQ(at(2, 13.7, 7.4), "X");       // " 1 " trimmed
    EXPECT_EQ(at(2, 13.7, 9.8), QStringLiteral("1234").rightJustified(18));
    EXPECT_EQ(at(2, 12.1, 18.2), QString());
    EXPECT_EQ(at(3, 6.1, 3.8), QString()); // resident abroad: no code, the state instead
    EXPECT_EQ(at(3, 12.1, 18.2), "069");
    // Reads the marks through a newly opened connection, so they must have reached the database
    // file.
    DATABASE = db::Database::open(office.yearDatabase());
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROLAUT WHERE LAUT_14 = 'S'"))
                  .toInt(),
              4);
    DATABASE.close();
}

TEST_F(CertificationsTest, ADeclarationWithoutCertificationsOfTheKindTickedPrintsNothing)
{
    struct Case
    {
        const char *box;
        bool done; // "Stampa terminata" follows
    };
    // The employee printer says the run printed something only when it printed a certification;
    // the self-employment section, once reached, has the run say it is done.
    const Case cases[] = {{"Check1_1", false}, {"Check1_2", true}};
    // No certifications are added, so both kinds find an empty list.
    load();
    click(QStringLiteral("Option2_0"));
    for (const Case &c : cases) {
        office.dialogs.clear();
        txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
        click(QString::fromLatin1(c.box));
        if (c.done)
            office.dialogs.answer(vbOK);
        click(QStringLiteral("cmdstampa_0"));
        // The boxes were cleared at the start of the pass, so this also shows that the employee
        // case ends without any message.
        ASSERT_EQ(office.dialogs.shown().size(), c.done ? 1 : 0) << c.box;
        if (c.done) {
            EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));
            EXPECT_EQ(office.dialogs.last().icon, vbInformation);
        }
        EXPECT_TRUE(rec.printer.endedJobs().isEmpty()) << c.box;
        // Checked besides the ended jobs, since a page begun and never finished would show up only
        // here.
        EXPECT_TRUE(rec.printer.current().pages.isEmpty()) << c.box;
    }
}

// Rows may be marked only once the job has ended well. The same run is made twice: first on a
// probe to count its printer calls, then on a printer that fails at the last of them.
TEST_F(CertificationsTest, AJobThePrinterRefusesLeavesItsCertificationsUnprinted)
{
    open();
    addParcel(QStringLiteral("RSSMRA70A01H501U"), QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    for (int i = 0; i < 3; ++i)
        addSelfEmployed(QStringLiteral("001"), CF_PERSON, QStringLiteral("RSSMRA70A01H501U"));
    DATABASE.close();
    load();
    click(QStringLiteral("Option2_0"));
    txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
    click(QStringLiteral("Check1_2"));
    // The pages go through; the end of the job fails.
    RecordingPrinter probe;
    setPrinter(&probe);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    const int operations = int(probe.calls.size());
    ASSERT_EQ(probe.endedJobs().size(), 1);
    // When all certifications in the job are of one payee, its code is added to the job's name;
    // with several payees the name stops at "001_lavoro_autonomo".
    EXPECT_EQ(probe.endedJobs()[0].name,
              QStringLiteral("001_lavoro_autonomo_RSSMRA70A01H501U")); // all of one payee
    // The probe is a local object, so the fixture's printer is put back as soon as the count is
    // taken.
    setPrinter(&rec.printer);
    // The probe's run marked the three rows. Without this reset the final count could not tell
    // whether the failed run had left them alone.
    DATABASE.execute(QStringLiteral("UPDATE QUADROLAUT SET LAUT_14 = 'N'"));
    txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
    click(QStringLiteral("Check1_2"));
    // All calls but the last succeed: had the probe counted 10, nine would pass and the tenth, the
    // end of the job, would raise the error.
    rec.printer.failAfter(operations - 1, ERR_PRINTER);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    ASSERT_EQ(office.dialogs.shown().size(), 2); // the first run's end, then one error
    EXPECT_TRUE(office.dialogs.last().text.startsWith(QStringLiteral("Errore N.482\r")));
    EXPECT_TRUE(rec.printer.endedJobs().isEmpty());
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROLAUT WHERE LAUT_14 = 'N'"))
                  .toInt(),
              3);
}

TEST_F(CertificationsTest, PickedSelfEmploymentCertificationsPrintOnThePdfPrinter)
{
    QTemporaryDir folder;
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), folder.path());
    // Stays in scope for the whole test, so that the print below is made while it is in force.
    const PdfScope pdf;
    open();
    addParcel(QStringLiteral("RSSMRA70A01H501U"), QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    for (int i = 0; i < 3; ++i)
        addSelfEmployed(QStringLiteral("001"), CF_PERSON, QStringLiteral("RSSMRA70A01H501U"));
    chooseSingle();
    click(QStringLiteral("Option4_1"));
    txtest::clickLine(list(QStringLiteral("List4")), 0);
    txtest::clickLine(list(QStringLiteral("List4")), 2);
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_1"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));
    // Both certifications go into one file, and the pick list is emptied after the print, so it
    // has to be asked for again.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
    EXPECT_TRUE(lines(QStringLiteral("List4")).isEmpty());
    // Listed again, the two printed show "S".
    txtest::clickLine(list(QStringLiteral("List3")), 0);
    click(QStringLiteral("Option4_1"));
    const QStringList picks = lines(QStringLiteral("List4"));
    ASSERT_EQ(picks.size(), 3);
    EXPECT_EQ(picks[0].mid(6, 1), "S");
    EXPECT_EQ(picks[1].mid(6, 1), "N");
    EXPECT_EQ(picks[2].mid(6, 1), "S");
}

// The pick list was made, then another workstation imported the office again: the second of
// the two picked certifications is stored anew under another number. The print goes without it
// and says that not everything picked was printed.
TEST_F(CertificationsTest, APickedCertificationReplacedBeforeThePrintEndsItWithErrors)
{
    struct Case
    {
        const char *what;
        const char *kind;
        const char *table;
        int pages; // of the one job printed
    };
    // One of the two picked certifications is still printed: an employee's takes four pages, a
    // self-employment one a single page.
    const Case cases[] = {
        {"employee", "Option4_0", "QUADROLDIP1", 4},
        {"self-employment", "Option4_1", "QUADROLAUT", 1},
    };
    open();
    addPayee(QStringLiteral("001"), P, QStringLiteral("D"));
    addParcel(P, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    for (int i = 0; i < 2; ++i) {
        const qint64 seq = addEmployee(QStringLiteral("001"), CF_PERSON, P);
        // The other three parts of an employee certification carry the SEQ of the first, which
        // ties them to it.
        for (const char *table : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            DATABASE.execute(QStringLiteral("INSERT INTO %1 (CODAZI, CFD, CFS, CFP, SEQ) "
                                            "VALUES ('001', ?, ?, ?, ?)")
                                 .arg(QLatin1String(table)),
                             {CF_PERSON, CF_PERSON, P, seq});
        addSelfEmployed(QStringLiteral("001"), CF_PERSON, P);
    }
    chooseSingle();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The window stays open for both kinds, so boxes and jobs are cleared to let the counts
        // below concern this case only.
        office.dialogs.clear();
        rec.printer.jobs.clear();
        txtest::clickLine(list(QStringLiteral("List3")), 0);
        click(QLatin1String(c.kind));
        click(QStringLiteral("Check2_0"));
        ASSERT_EQ(list(QStringLiteral("List4"))->selectedItems().size(), 2);
        {
            // A second connection to the same file plays the other workstation, while the window
            // keeps the list it has already built.
            db::Database other = db::Database::open(office.yearDatabase());
            const QString table = QLatin1String(c.table);
            other.execute(QStringLiteral("INSERT INTO %1 (CODAZI, CFD, CFS, CFP) VALUES ('001', "
                                         "?, ?, ?)")
                              .arg(table),
                          {CF_PERSON, CF_PERSON, P});
            const QVariant last =
                other.scalar(QStringLiteral("SELECT MAX(SEQ) FROM %1").arg(table));
            // The replacement goes in before the old row is removed, so it cannot take over its
            // number. With SEQ 1 and 2, the new row gets 3 and the highest below it, 2, is
            // deleted; the pick still asks for 1 and 2.
            other.execute(
                QStringLiteral("DELETE FROM %1 WHERE SEQ = (SELECT MAX(SEQ) FROM %1 WHERE SEQ < ?)")
                    .arg(table),
                {last});
            other.close();
        }
        office.dialogs.answer(vbOK);
        click(QStringLiteral("cmdstampa_1"));
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        EXPECT_EQ(office.dialogs.last().text,
                  QStringLiteral("Attenzione !!! Stampa terminata con errori: non tutte le "
                                 "certificazioni sono state stampate"));
        EXPECT_EQ(office.dialogs.last().icon, vbExclamation);
        const QList<RecordingPrinter::Job> jobs = rec.printer.endedJobs();
        // The surviving certification is not held back by the one that is gone: the job ends
        // normally and only the closing message differs.
        ASSERT_EQ(jobs.size(), 1);
        EXPECT_EQ(jobs[0].pages.size(), c.pages);
    }
}

} // namespace
