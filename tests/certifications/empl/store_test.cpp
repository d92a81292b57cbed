// Storing and deleting a certification without the window: the stored forms, the four rows
// under one SEQ, the cover page's counter of payees, and a failure that leaves nothing behind.
#include "empl/certification_store.h"
#include "empl_fixture.h"
#include "tests/support/row_gone.h"

using namespace empltest;
using empl::StoreRule;

namespace {

// Checks the conversions from typed text to stored values, then runs the store and the delete
// directly against a seeded database and reads the tables back with plain SQL. A key with SEQ 0
// asks for a new certification; the SEQ that the store returns goes into the key of a later update
// or delete. Refusals and failures are judged by what they leave: row counts, the counters or a
// whole dump must match the state before the call. The counter test is one history whose steps
// build on each other, while the table of deletions starts from a new office for each case.
TEST(StoredValue, EachRuleGivesTheStoredForm)
{
    struct Case
    {
        StoreRule rule;
        const char *typed;
        // The type is part of the expectation: a string literal makes a text variant and a double
        // literal a numeric one, and the loop compares both.
        QVariant stored;
    };
    // What empty input gives depends on the rule: a year or a two-digit field fills with zeros, a
    // date stays empty, digit text becomes a single 0. A number that cannot be read whole, such as
    // 12a, gives 0 and not its leading 12.
    const Case cases[] = {
        {StoreRule::YearText, "7", "0007"},
        {StoreRule::YearText, "", "0000"},
        {StoreRule::YearText, " 2006 ", "2006"},
        {StoreRule::TwoDigitText, "5", "05"},
        {StoreRule::TwoDigitText, "", "00"},
        {StoreRule::DateText, "31/12/2006", "20061231"},
        {StoreRule::DateText, "00/00/0000", "00000000"},
        {StoreRule::DateText, "", ""},
        {StoreRule::Number, "1234,56", 1234.56},
        {StoreRule::Number, "-0,50", -0.5},
        {StoreRule::Number, "   ", 0.0},
        {StoreRule::Number, "+", 0.0},
        {StoreRule::Number, "12a", 0.0},
        {StoreRule::DigitText, "12345678901234567890", "12345678901234567890"},
        {StoreRule::DigitText, "", "0"},
        {StoreRule::TextAsTyped, " RSSMRA40A01F205X", " RSSMRA40A01F205X"},
        {StoreRule::TrimmedText, " RSSMRA40A01F205X ", "RSSMRA40A01F205X"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QVariant v = empl::storedValue(c.rule, QString::fromUtf8(c.typed));
        EXPECT_EQ(v, c.stored);
        // QVariant equality lets different numeric types match, an integer 0 and a double 0.0 for
        // example, so the type is compared separately.
        EXPECT_EQ(v.typeId(), c.stored.typeId());
    }
    // The day is passed first but the month is stored first, so 15 and 3 give 0315.
    EXPECT_EQ(empl::dayMonthValue("15", "3"), "0315");
    EXPECT_EQ(empl::dayMonthValue("31", "12"), "1231");
    EXPECT_EQ(empl::dayMonthValue("", ""), "0000");
}

TEST(MonthsValue, TickedMonthsAreZerosAndAllMonthsIsAllZeros)
{
    std::array<bool, 12> none{}, marchAndDecember{}, allButMarch{};
    // Index 0 is January, so these two ticks put zeros at the third and twelfth characters:
    // 110111111110.
    marchAndDecember[2] = marchAndDecember[11] = true;
    allButMarch.fill(true);
    allButMarch[2] = false;
    EXPECT_EQ(empl::monthsValue(false, none), "111111111111");
    EXPECT_EQ(empl::monthsValue(false, marchAndDecember), "110111111110");
    EXPECT_EQ(empl::monthsValue(false, allButMarch), "001000000000");
    // The first argument wins over the single ticks: twelve zeros come out although two months are
    // ticked.
    EXPECT_EQ(empl::monthsValue(true, marchAndDecember), "000000000000");
}

// gtest builds a new fixture object for each test. The keys are const, so a test that needs a
// stored SEQ copies rossi and sets the number in the copy.
class StoreTest : public EmplTest
{
protected:
    void SetUp() override
    {
        // An override replaces the base SetUp, which gtest then no longer calls by itself, so it
        // has to be called here before the seed.
        EmplTest::SetUp();
        seedOffice();
    }

    // Fills at least one column in each of the four parts, addressed by part number and then
    // column name. The income is the parameter, so repeated stores can differ in one value.
    static empl::CertificationValues sample(double income)
    {
        empl::CertificationValues v;
        v[1]["LDIP1_1"] = income;
        // The leading space is deliberate: it has to come back from the table unchanged.
        v[1]["LDIP1_37"] = QStringLiteral(" RSSMRA40A01F205X");
        v[2]["LDIP2_6"] = QStringLiteral("20061231");
        // Twenty digits exceed a signed 64-bit integer (about 9.2e18) and a double would round
        // them, so they survive only as text.
        v[3]["LDIP3_138"] = QStringLiteral("12345678901234567890");
        v[4]["LDIP4_1"] = QStringLiteral("05");
        return v;
    }

    // Joins the three counters of company 001's cover page so that one comparison covers them all,
    // as in 1/1/1. The text is shown as stored: the seeded 00000000 and a 0 written by the program
    // look different.
    static QString counters()
    {
        const QVariantList row = {
            DATABASE.scalar("SELECT FR_43 FROM FRONTESPIZIO WHERE CODAZI = '001'"),
            DATABASE.scalar("SELECT FR_64 FROM FRONTESPIZIO WHERE CODAZI = '001'"),
            DATABASE.scalar("SELECT FR_71 FROM FRONTESPIZIO WHERE CODAZI = '001'")};
        return row[0].toString() + "/" + row[1].toString() + "/" + row[2].toString();
    }

    // A table name cannot be bound as an SQL parameter, so it is put into the statement, while the
    // SEQ is bound.
    static int rows(const char *table, qlonglong seq)
    {
        return DATABASE.scalar(QString("SELECT count(*) FROM %1 WHERE SEQ = ?").arg(table), {seq})
            .toInt();
    }

    const empl::Declarant declarant{"001", CFD_001};
    const empl::CertificationKey rossi{"001", CFD_001, CFD_001, ROSSI, 0};
};

} // namespace

TEST_F(StoreTest, NewCertificationGetsFourRowsUnderOneSeq)
{
    const qlonglong seq = empl::storeCertification(DATABASE, rossi, sample(1234.56), declarant);
    for (const char *t : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
        EXPECT_EQ(rows(t, seq), 1) << t;
    EXPECT_EQ(DATABASE.scalar("SELECT typeof(LDIP1_1) FROM QUADROLDIP1").toString(), "real");
    EXPECT_EQ(DATABASE.scalar("SELECT LDIP1_1 FROM QUADROLDIP1").toDouble(), 1234.56);
    EXPECT_EQ(DATABASE.scalar("SELECT LDIP1_37 FROM QUADROLDIP1").toString(), " RSSMRA40A01F205X");
    EXPECT_EQ(DATABASE.scalar("SELECT LDIP3_138 FROM QUADROLDIP3").toString(),
              "12345678901234567890");
    EXPECT_EQ(DATABASE.scalar("SELECT CFP FROM QUADROLDIP4 WHERE SEQ = ?", {seq}).toString(),
              ROSSI);
}

TEST_F(StoreTest, StoringTwiceGivesTheSameRowsAndKeepsThePrintedFlag)
{
    empl::CertificationKey key = rossi;
    key.seq = empl::storeCertification(DATABASE, rossi, sample(10), declarant);
    // The sample has no LDIP1_57, so the flag is set by hand here; an update that replaced the
    // whole row would lose it.
    DATABASE.execute("UPDATE QUADROLDIP1 SET LDIP1_57 = 'S'");
    empl::storeCertification(DATABASE, key, sample(10), declarant);
    // Taken after one update, not after the insert, so the comparison is between two updates made
    // with the flag already set.
    const QStringList once = dump();
    empl::storeCertification(DATABASE, key, sample(10), declarant);
    EXPECT_EQ(dump(), once);
    EXPECT_EQ(DATABASE.scalar("SELECT LDIP1_57 FROM QUADROLDIP1").toString(), "S");
    EXPECT_EQ(DATABASE.scalar("SELECT count(*) FROM QUADROLDIP1").toInt(), 1);
}

TEST_F(StoreTest, UpdateAddsAPartFoundMissing)
{
    empl::CertificationKey key = rossi;
    // The key carries an existing SEQ, so the store is an update. A bare UPDATE touches nothing
    // and reports no error where a row is missing, hence the count of exactly one row in each
    // other part.
    key.seq = certification("001", CFD_001, ROSSI, {}, false);
    empl::storeCertification(DATABASE, key, sample(10), declarant);
    for (const char *t : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
        EXPECT_EQ(rows(t, key.seq), 1) << t;
}

TEST_F(StoreTest, CounterCountsPayeesWithCertificationsOnTheDeclarantsCoverPage)
{
    // BIANCHI is under company 005, yet the counters expected to move are those on the row of 001,
    // the declarant.
    const empl::CertificationKey bianchi{"005", CFD_001, CFS_005, BIANCHI, 0};
    struct Step
    {
        const char *what;
        std::function<void()> run;
        const char *counters;
    };
    // The lambdas capture these by reference, so each step reads the SEQ saved by an earlier one
    // when it runs. The steps therefore cannot be reordered.
    qlonglong first = 0, second = 0, agents = 0;
    const Step steps[] = {
        {"a payee's first certification",
         [&] { first = empl::storeCertification(DATABASE, rossi, sample(1), declarant); }, "1/1/1"},
        {"the same payee's second",
         [&] { second = empl::storeCertification(DATABASE, rossi, sample(2), declarant); },
         "1/1/1"},
        {"an update",
         [&] {
             empl::CertificationKey k = rossi;
             k.seq = first;
             empl::storeCertification(DATABASE, k, sample(3), declarant);
         },
         "1/1/1"},
        {"an agent's payee counts on the declarant's row",
         [&] { agents = empl::storeCertification(DATABASE, bianchi, sample(4), declarant); },
         "2/2/2"},
        {"deleting one of two",
         [&] {
             // ROSSI still has the first certification, so the payee goes on counting and the
             // figure stays at 2.
             empl::CertificationKey k = rossi;
             k.seq = second;
             empl::deleteCertification(DATABASE, k, declarant);
         },
         "2/2/2"},
        {"deleting the last",
         [&] {
             empl::CertificationKey k = rossi;
             k.seq = first;
             empl::deleteCertification(DATABASE, k, declarant);
         },
         "1/1/1"},
        {"a counter out of step never goes below zero",
         [&] {
             // Only FR_43 is put out of step. The other two go from 1 to 0 in the usual way, and
             // the emptied one must end at 0 as well, not at -1.
             DATABASE.execute("UPDATE FRONTESPIZIO SET FR_43 = '' WHERE CODAZI = '001'");
             empl::CertificationKey k = bianchi;
             k.seq = agents;
             empl::deleteCertification(DATABASE, k, declarant);
         },
         "0/0/0"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        EXPECT_EQ(counters(), s.counters);
    }
    // counters() turns whatever it reads into text, so a number stored in place of text would pass
    // unnoticed there.
    EXPECT_EQ(
        DATABASE.scalar("SELECT typeof(FR_43) FROM FRONTESPIZIO WHERE CODAZI = '001'").toString(),
        "text");
    EXPECT_EQ(DATABASE.scalar("SELECT count(*) FROM QUADROLDIP2").toInt(), 0);
}

TEST_F(StoreTest, FailureLeavesTheDatabaseAsItWas)
{
    // RAISE(ABORT) undoes the failing statement but leaves an open transaction open. Rows already
    // written to other tables disappear only if the store rolls back.
    DATABASE.execute("CREATE TRIGGER refuse BEFORE INSERT ON QUADROLDIP3 "
                     "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    EXPECT_THROW(empl::storeCertification(DATABASE, rossi, sample(1), declarant), std::exception);
    for (const char *t : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
        EXPECT_EQ(DATABASE.scalar(QString("SELECT count(*) FROM %1").arg(t)).toInt(), 0) << t;
    // This is the seeded text itself, so even a counter rewritten as a plain 0 would fail here.
    EXPECT_EQ(counters(), "00000000/00000000/00000000");
    // The database takes the next store once the fault is gone.
    DATABASE.execute("DROP TRIGGER refuse");
    empl::storeCertification(DATABASE, rossi, sample(1), declarant);
    EXPECT_EQ(counters(), "1/1/1");
}

TEST_F(StoreTest, NewCertificationNeedsItsDeclarationAndPayee)
{
    // Each key has SEQ 0, so these are refusals of new certifications. In the second case ROSSI
    // exists, but under 001: the payee must match together with the company.
    const struct
    {
        const char *why;
        empl::CertificationKey key;
        empl::Declarant declarant;
        const char *description;
    } cases[] = {
        {"no such payee",
         {"001", CFD_001, CFD_001, "XXXXXX00X00X000X", 0},
         declarant,
         "Il percettore non esiste piu' in archivio"},
        {"the payee of another company",
         {"005", CFD_001, CFS_005, ROSSI, 0},
         declarant,
         "Il percettore non esiste piu' in archivio"},
        {"no such declaration",
         rossi,
         {"003", CFD_001},
         "La dichiarazione non esiste piu' in archivio"},
    };
    // Nothing is reset between cases, because a refusal must leave the seeded state as it was; a
    // row left by one case would also fail the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        expectRowGone([&] { empl::storeCertification(DATABASE, c.key, sample(1), c.declarant); },
                      c.description);
        for (const char *t : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            EXPECT_EQ(DATABASE.scalar(QString("SELECT count(*) FROM %1").arg(t)).toInt(), 0) << t;
        EXPECT_EQ(counters(), "00000000/00000000/00000000");
    }
}

// Another workstation deleted the declaration (its cover page and all under it, as the cover-page
// program does), the payee, or only the certification on screen: storing it again is refused and
// writes no row under nothing.
TEST_F(StoreTest, AStoredCertificationIsWrittenOnlyWhileItAndItsOwnersExist)
{
    // The message names the owner that is missing before the certification itself: with the cover
    // page and all four parts gone, it speaks of the declaration.
    const struct
    {
        const char *why;
        QStringList deletions;
        const char *description;
    } cases[] = {
        {"the declaration deleted",
         {"DELETE FROM FRONTESPIZIO WHERE CODAZI = '001'", "DELETE FROM QUADROLDIP1",
          "DELETE FROM QUADROLDIP2", "DELETE FROM QUADROLDIP3", "DELETE FROM QUADROLDIP4"},
         "La dichiarazione non esiste piu' in archivio"},
        {"only the cover page deleted",
         {"DELETE FROM FRONTESPIZIO WHERE CODAZI = '001'"},
         "La dichiarazione non esiste piu' in archivio"},
        {"the payee deleted",
         {"DELETE FROM PERCETTORI WHERE CFP = '" + ROSSI + "'"},
         "Il percettore non esiste piu' in archivio"},
        {"the certification deleted",
         {"DELETE FROM QUADROLDIP1", "DELETE FROM QUADROLDIP2", "DELETE FROM QUADROLDIP3",
          "DELETE FROM QUADROLDIP4"},
         "La certificazione non esiste piu' in archivio"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // The deletions of the previous case are still in the database, so each case needs a new
        // office and a newly stored certification.
        newOffice();
        seedOffice();
        empl::CertificationKey key = rossi;
        key.seq = empl::storeCertification(DATABASE, rossi, sample(1), declarant);
        for (const QString &sql : c.deletions)
            DATABASE.execute(sql);
        // Taken after the deletions, so an equal dump means that the refused store neither brought
        // back nor changed a row.
        const QStringList before = dump();
        expectRowGone([&] { empl::storeCertification(DATABASE, key, sample(2), declarant); },
                      c.description);
        EXPECT_EQ(dump(), before);
    }
}

// A deletion that finds none of the four rows (another workstation deleted them, or the key is
// not the listed one) is refused: it says nothing was done and moves no counter.
TEST_F(StoreTest, ADeletionThatRemovesNoRowChangesNoCounter)
{
    empl::CertificationKey key = rossi;
    key.seq = empl::storeCertification(DATABASE, rossi, sample(1), declarant);
    ASSERT_EQ(counters(), "1/1/1");
    // Each key differs from the stored one in a single member. A deletion that went by SEQ alone
    // would remove ROSSI's rows in the first case.
    const empl::CertificationKey others[] = {
        {"001", CFD_001, CFD_001, NERI, key.seq}, // another payee under the listed SEQ
        {"001", CFD_001, CFD_001, ROSSI, key.seq + 1},
    };
    for (const empl::CertificationKey &k : others) {
        expectRowGone([&] { empl::deleteCertification(DATABASE, k, declarant); },
                      "La certificazione non esiste piu' in archivio");
        EXPECT_EQ(counters(), "1/1/1");
        EXPECT_EQ(rows("QUADROLDIP1", key.seq), 1);
    }
    // Parts of a certification whose first part is gone are removed, and the counter follows the
    // table: the payee has no certification left that the telematic file would carry.
    DATABASE.execute("DELETE FROM QUADROLDIP1");
    // Three rows out of four are enough for the deletion to go through without a refusal, and the
    // counters drop from 1 to 0.
    empl::deleteCertification(DATABASE, key, declarant);
    for (const char *t : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
        EXPECT_EQ(rows(t, key.seq), 0) << t;
    EXPECT_EQ(counters(), "0/0/0");
}
