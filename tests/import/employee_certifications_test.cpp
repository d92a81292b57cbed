// The employee certification importer: the codes of the tax assistance that depend on their
// amounts, the months reset when nothing was paid, the fiscal codes too short to be one, and the
// selection of certifications by key that the selective import relies on.
#include "employee_certifications.h"
#include "import_fixture.h"

#include "common.h"
#include "payee_counts.h"
#include "tests/support/temp_archive.h"

#include <gtest/gtest.h>

using namespace payroll;
using namespace txtest;

namespace {

// Each test gets a fresh TempArchive with its year database opened, so rows left by one test can't
// reach the next. Within a test nothing is cleared automatically, which is why importOne deletes
// the certification tables itself.
class EmployeeCertificationTest : public ::testing::Test
{
protected:
    // The database must be open before a test body runs, because the bodies go straight to
    // DATABASE.
    void SetUp() override { office.openYearDatabase(); }

    // Imports one certification whose records the case has shaped; returns its four rows.
    QList<QVariantMap> importOne(const std::function<void(Certification &)> &shape)
    {
        // The cases of one test share the database. Without clearing all four tables, value(0)
        // below could return the row of an earlier case.
        DATABASE.execute("DELETE FROM QUADROLDIP1");
        for (const char *t : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            DATABASE.execute(QString("DELETE FROM %1").arg(t));
        // The shape function edits the records before they are written, so its change goes through
        // the files and the importer like real export data. The last argument ends up in LDIP1_1.
        Certification c = certification("001", CFD_001, CFD_001, PAYEE_A, 100);
        shape(c);
        writeCertifications(office.archive(), {c});
        EmployeeCertificationFiles files(office.archive());
        EXPECT_EQ(importEmployeeCertifications(DATABASE, files), 1);
        QList<QVariantMap> rows;
        // The rows are in part order, so part n is at index n - 1. For an empty table value(0)
        // gives an empty map, which keeps the list at four entries and the index in range.
        for (const char *t : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            rows << rowsOf(DATABASE, t).value(0);
        return rows;
    }

    TempArchive office;
};

// One row of the table: how to alter the standard certification, and the field of one part to look
// at after the import.
struct MoveCase
{
    const char *what;
    std::function<void(Certification &)> shape;
    int part; // 1 to 4
    const char *field;
    // Compared through toString(), so a null column and an empty text count as equal.
    QVariant expected;
};

// Takes away the amount that alone keeps the assistance month in the standard certification: with
// it at zero, LDIP4_1 is stored as "00" instead of "06".
void zeroAssistance(Certification &c)
{
    c.part4.amount("LDIP4_2", 0);
}

} // namespace

TEST_F(EmployeeCertificationTest, FieldsDependingOnOthersAreSetByTheirRules)
{
    // The signs matter here. The region code needs a sum above zero, so 100 keeps it and -100
    // drops it, while the municipality code stays with -5. The month looks at the sum as well: 100
    // and -100 make 0 and reset it.
    const MoveCase cases[] = {
        {"region code without amounts is dropped",
         [](Certification &c) { c.part4.set("LDIP4_11", "05"); }, 4, "LDIP4_11", ""},
        {"region code kept with an amount",
         [](Certification &c) { c.part4.set("LDIP4_11", "05").amount("LDIP4_9", 100); }, 4,
         "LDIP4_11", "05"},
        {"region code dropped on a negative sum",
         [](Certification &c) { c.part4.set("LDIP4_11", "05").amount("LDIP4_8", -100); }, 4,
         "LDIP4_11", ""},
        {"municipality code kept on a negative sum",
         [](Certification &c) { c.part4.set("LDIP4_19", "H501").amount("LDIP4_17", -5); }, 4,
         "LDIP4_19", "H501"},
        {"second municipality code ignores the third amount",
         [](Certification &c) { c.part4.set("LDIP4_23", "F205").amount("LDIP4_22", 7); }, 4,
         "LDIP4_23", ""},
        {"second municipality code kept on its first amount",
         [](Certification &c) { c.part4.set("LDIP4_23", "f205").amount("LDIP4_20", 7); }, 4,
         "LDIP4_23", "F205"},
        {"assistance month reset when nothing was paid",
         [](Certification &c) { zeroAssistance(c); }, 4, "LDIP4_1", "00"},
        {"assistance month reset when the amounts cancel out",
         [](Certification &c) { c.part4.amount("LDIP4_2", 100).amount("LDIP4_3", -100); }, 4,
         "LDIP4_1", "00"},
        {"assistance month kept on the amount beside the dropped code",
         [](Certification &c) {
             // LDIP4_2 is zeroed first so that only the 7 in LDIP4_22 can keep the month. That
             // amount doesn't keep the code in LDIP4_23, yet it does count for the month.
             zeroAssistance(c);
             c.part4.amount("LDIP4_22", 7);
         },
         4, "LDIP4_1", "06"},
        {"blank month is zeros", [](Certification &c) { c.part4.set("LDIP4_1", ""); }, 4, "LDIP4_1",
         "00"},
        {"rectifying month kept with its amounts",
         [](Certification &c) { c.part4.amount("LDIP4_33", 10); }, 4, "LDIP4_31", "11"},
        {"ten characters are no fiscal code",
         [](Certification &c) { c.part1.set("LDIP1_37", "1234567890"); }, 1, "LDIP1_37", ""},
        {"a partita IVA stays, trimmed",
         [](Certification &c) { c.part1.set("LDIP1_37", "01234567890"); }, 1, "LDIP1_37",
         "01234567890"},
        {"a fiscal code stays, in capitals",
         [](Certification &c) { c.part2.set("LDIP2_124", "rssmra80a01h501u"); }, 2, "LDIP2_124",
         "RSSMRA80A01H501U"},
        {"short code in part 3 emptied", [](Certification &c) { c.part3.set("LDIP3_131", "ABC"); },
         3, "LDIP3_131", ""},
        {"short code in part 4 emptied",
         [](Certification &c) { c.part4.set("LDIP4_63", "123456789"); }, 4, "LDIP4_63", ""},
        {"printed flag starts as not printed", [](Certification &) {}, 1, "LDIP1_57", "N"},
        {"blank check box of part 3 is empty text", [](Certification &) {}, 3, "LDIP3_132", ""},
        {"blank check box of part 3 is zero", [](Certification &) {}, 3, "LDIP3_5", "0"},
        {"day and month filled with zeros", [](Certification &c) { c.part3.set("LDIP3_120", "7"); },
         3, "LDIP3_120", "0007"},
        {"period text not padded", [](Certification &c) { c.part2.set("LDIP2_25", "4"); }, 2,
         "LDIP2_25", "4"},
        {"leading characters of a part are not read",
         [](Certification &c) { c.part2.at(1, "999ZZZZZZZZZZZZZZZZ"); }, 2, "CODAZI", "001"},
    };
    // Every case starts from a new standard certification, so changes don't add up from one case
    // to the next.
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<QVariantMap> rows = importOne(c.shape);
        EXPECT_EQ(rows[c.part - 1].value(c.field).toString(), c.expected.toString()) << c.field;
    }
}

TEST_F(EmployeeCertificationTest, OnlyTheAcceptedCertificationsAreStored)
{
    // The amounts 1, 2 and 3 tell the certifications apart, since the first and third have the
    // same key.
    writeCertifications(office.archive(), {certification("001", CFD_001, CFD_001, PAYEE_A, 1),
                                           certification("001", CFD_001, CFD_001, PAYEE_B, 2),
                                           certification("001", CFD_001, CFD_001, PAYEE_A, 3)});
    EmployeeCertificationFiles files(office.archive());
    // The filter sees the key and not the amounts, so it accepts both certifications of PAYEE_A.
    // The codes in the key are in the form key16 gives, hence the conversion before comparing. The
    // result counts what was stored, 2 of the 3 in the files.
    const int stored = importEmployeeCertifications(
        DATABASE, files, [](const CertificationKey &k) { return k.cfp == key16(PAYEE_A); });
    EXPECT_EQ(stored, 2);
    const auto rows = rowsOf(DATABASE, "QUADROLDIP1");
    ASSERT_EQ(rows.size(), 2);
    // Amounts 1 and 3 show that a repeated key is stored twice, in file order, and that the 2 of
    // PAYEE_B was left out.
    EXPECT_EQ(rows[0].value("LDIP1_1").toDouble(), 1);
    EXPECT_EQ(rows[1].value("LDIP1_1").toDouble(), 3);
    // The selection has to hold for the other parts too, or part 4 would keep a row without its
    // part 1.
    EXPECT_EQ(DATABASE.scalar("SELECT count(*) FROM QUADROLDIP4").toInt(), 2);
}

// The counter the import writes is the number of modules the telematic file carries.
TEST_F(EmployeeCertificationTest, TheCounterCountsPayeesOnceAndAgentsUnderTheirOwnCodes)
{
    const QString cfd = key16(CFD_001), cfs = key16(CFS_005);
    DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('001', ?)", {cfd});
    // ASOST_10 holds the declarant's company code and so ties agent 005 to declarant 001.
    DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('005', ?, '001')",
                     {cfs});
    // PAYEE_A is registered under both company codes, so a count by fiscal code alone would give
    // one module where two are due.
    for (const auto &[codazi, cfp] : {std::pair{"001", PAYEE_A},
                                      {"001", PAYEE_B},
                                      {"001", PAYEE_D},
                                      {"005", PAYEE_A},
                                      {"005", PAYEE_H}})
        DATABASE.execute("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_11) VALUES (?, ?, 'D')",
                         {codazi, key16(cfp)});
    // A three times; B under the agent's fiscal code but the declarant's company code, which no
    // list of the writer takes; D without certifications; the agent's A, a module of its own
    // after the declarant's A, as each withholding agent's certifications are; the agent's H under
    // another declarant.
    const QVariantList certs[] = {
        {"001", cfd, cfd, key16(PAYEE_A)}, {"001", cfd, cfd, key16(PAYEE_A)},
        {"001", cfd, cfd, key16(PAYEE_A)}, {"001", cfd, cfs, key16(PAYEE_B)},
        {"005", cfd, cfs, key16(PAYEE_A)}, {"005", key16("99999999999"), cfs, key16(PAYEE_H)}};
    for (const QVariantList &k : certs) {
        DATABASE.execute("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP) VALUES (?, ?, ?, ?)", k);
        // Part 1 goes in first because its insert yields the SEQ that parts 2 to 4 repeat. The
        // three certifications of PAYEE_A have identical codes, and only SEQ tells which rows
        // belong together.
        const QVariant seq = DATABASE.scalar("SELECT max(SEQ) FROM QUADROLDIP1");
        for (int part = 2; part <= 4; ++part)
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, SEQ) "
                                            "VALUES (?, ?, ?, ?, ?)")
                                 .arg(part),
                             QVariantList(k) << seq);
    }
    payeecount::recount(DATABASE, payeecount::Family::Employee, "001", cfd);
    const auto fr = rowsOf(DATABASE, "FRONTESPIZIO").value(0);
    // Six certifications give 2: the declarant's three for PAYEE_A count once, the agent's PAYEE_A
    // adds one, and PAYEE_B, PAYEE_D and PAYEE_H add nothing.
    for (const char *f : {"FR_43", "FR_64", "FR_71"})
        EXPECT_EQ(fr.value(f).toString(), "2") << f;
}
