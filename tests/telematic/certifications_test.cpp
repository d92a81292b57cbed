// Records G and H: the work lists of a declaration and its agent, one module per payee with the
// payee's certifications in rows 001, 002 ..., the payee's data and quadro DD with the first only,
// the agent field before an agent's certifications, the heir's and the foreign payee's cases, and
// the certifications the run cannot write, reported with their payee.

#include "once_per_payee.h"
#include "part_builders.h"
#include "payee_counts.h"
#include "platform/printer.h"
#include "staging_fixture.h"
#include "summary.h"
#include "work_list.h"

using namespace txtest;

namespace {

// The tests insert rows into DATABASE, run the work list alone or a whole staging run, then read
// back the staged records and the global lists the run leaves behind. The payee codes are more
// than labels, because modules are expected in the text order of the codes within one agent: MNC
// before RSS before VRDGPP before VRDNNA. BNCLGU would sort before them all, so finding it last
// shows that the agent's certifications follow the declarant's. Changing a code can therefore
// change the module numbers the tests expect.
const QString PAYEE_A = QStringLiteral("RSSMRA80A01H501U"); // three certifications
const QString PAYEE_D = QStringLiteral("VRDGPP40C03L219Y"); // deceased
const QString PAYEE_H = QStringLiteral("VRDNNA70D44L219Z"); // heir of D
const QString PAYEE_M = QStringLiteral("MNCMRC70A01F205Q"); // certification without its fourth row
const QString ORPHAN = QStringLiteral("ZZZRFN70A01F205Q");  // heir of nobody in the company
const QString UNTYPED = QStringLiteral("NNNTYP70A01F205Q"); // payee without a type
const QString PAYEE_B = QStringLiteral("BNCLGU75B02F205X"); // the agent's

// Row builders for the employee tables, shared by the tests below and by SelfEmployment. They
// write straight to DATABASE and check nothing, so a test can also store the incomplete and
// contradictory rows that the run has to report.
class Certifications : public StagingTest
{
protected:
    // The map is taken by value and completed here. CODAZI, CFP and PERC_11 replace entries of the
    // same name in it, so a caller cannot set those three through it. A null type leaves the payee
    // without one, which office001 uses for UNTYPED.
    void payee(const QString &codazi, const QString &cfp, const QVariant &type,
               QMap<QString, QVariant> more = {})
    {
        more.insert("CODAZI", codazi);
        more.insert("CFP", cf16(cfp));
        more.insert("PERC_11", type);
        addRow("PERCETTORI", more);
    }

    // One employee certification: its four rows (or the first `parts` of them).
    void certification(const QString &codazi, const QString &cfs, const QString &cfp,
                       const QList<QMap<QString, QVariant>> &values, int parts = 4)
    {
        // The four tables share this key, with the fiscal codes padded to 16 characters. Tests
        // that need a code stored in another spelling cannot use this builder, since cf16 is
        // applied to each code.
        QMap<QString, QVariant> key{
            {"CODAZI", codazi}, {"CFD", cf16(CFD)}, {"CFS", cf16(cfs)}, {"CFP", cf16(cfp)}};
        QMap<QString, QVariant> first = key;
        // A list shorter than four is allowed: value() gives an empty map for a missing part, and
        // that part's row then holds the key alone.
        const QMap<QString, QVariant> firstValues = values.value(0);
        for (auto it = firstValues.begin(); it != firstValues.end(); ++it)
            first.insert(it.key(), it.value());
        addRow("QUADROLDIP1", first);
        // The first row goes in without a SEQ of its own from here, and the number it got is read
        // back as the highest in the table. The read must come directly after the insert: another
        // QUADROLDIP1 row in between would tie parts 2 to 4 to the wrong certification.
        key.insert("SEQ", DATABASE.scalar("SELECT max(SEQ) FROM QUADROLDIP1"));
        // With parts at 3 the loop ends before QUADROLDIP4, which gives the incomplete
        // certification. That is different from an empty fourth map, which still stores a row.
        for (int part = 2; part <= parts; ++part) {
            QMap<QString, QVariant> row = key;
            const QMap<QString, QVariant> more = values.value(part - 1);
            for (auto it = more.begin(); it != more.end(); ++it)
                row.insert(it.key(), it.value());
            addRow(QStringLiteral("QUADROLDIP%1").arg(part), row);
        }
    }

    // The common office of the employee tests: ten certifications, of which one has no fourth row
    // and two belong to payees the list refuses. The expected values in the tests are worked out
    // from the figures here, so a change to one of them has to be followed through to each test
    // that calls this.
    void office001()
    {
        addRow(
            "ANAGSOSTITUTI",
            {{"CODAZI", "005"}, {"CFS", cf16(AGENT_CFS)}, {"ASOST_10", "001"}, {"ASOST_11", "0"}});
        // Several values are stored in a form the file must not repeat: a surname of 20 letters,
        // longer than one 16 character value, a province in lower case, a date as year, month,
        // day, and a category of 00 that counts as none.
        payee("001", PAYEE_A, "D",
              {{"PERC_1", "Abcdefghijklmnopqrst"},
               {"PERC_2", "Mario"},
               {"PERC_3", "M"},
               {"PERC_4", "19800101"},
               {"PERC_5", "Roma"},
               {"PERC_6", "rm"},
               {"PERC_7", "00"},
               {"PERC_15", "3"},
               {"PERC_8", "Roma"},
               {"PERC_9", "RM"},
               {"PERC_10", "H501"},
               {"PERC_16", "Milano"}});
        payee("001", PAYEE_D, "C", {{"PERC_1", "Verdi"}, {"PERC_4", "00000000"}});
        // The type is in lower case, yet this payee is still expected to be handled as an heir.
        // PERC_13 ties the heir to the deceased payee by fiscal code.
        payee("001", PAYEE_H, "e", {{"PERC_1", "Verdi"}, {"PERC_13", cf16(PAYEE_D)}});
        payee("001", PAYEE_M, "D", {{"PERC_1", "Manca"}});
        // PERC_13 names a code that no payee row carries, so the heir cannot be placed after a
        // deceased payee and is reported instead.
        payee("001", ORPHAN, "E", {{"PERC_1", "Orfano"}, {"PERC_13", cf16("XXXXXXXXXXXXXXXX")}});
        payee("001", UNTYPED, QVariant(), {{"PERC_1", "Senzatipo"}});
        payee("005", PAYEE_B, "D", {{"PERC_1", "Bianchi"}});

        // Payee A: a full first certification, ended employment, and two more.
        certification("001", CFD, PAYEE_A,
                      {{{"LDIP1_1", 20000.75},
                        {"LDIP1_4", 365.0},
                        {"LDIP1_30", "1"},
                        {"LDIP1_37", PAYEE_D},
                        {"LDIP1_38", "7"},
                        {"LDIP1_40", 0.4},
                        {"LDIP1_60", 1500.0},
                        {"LDIP1_59", "2005"}},
                       {{"LDIP2_1", 800.0},
                        {"LDIP2_5", 12.5},
                        {"LDIP2_6", "20010315"},
                        {"LDIP2_7", "20061231"},
                        {"LDIP2_8", "0"},
                        {"LDIP2_9", "7"},
                        {"LDIP2_19", "0"},
                        {"LDIP2_26", "a"}},
                       {{"LDIP3_13", "0"},
                        {"LDIP3_14", "011111111110"},
                        {"LDIP3_9", 1234.5},
                        {"LDIP3_120", "1503"},
                        {"LDIP3_23", -50.0},
                        {"LDIP3_143", 12.5}},
                       {{"LDIP4_1", "7"},
                        {"LDIP4_2", 0.4},
                        {"LDIP4_3", 0.4},
                        {"LDIP4_4", 0.4},
                        {"LDIP4_5", 0.4},
                        {"LDIP4_8", 120.0},
                        {"LDIP4_11", "5"},
                        {"LDIP4_15", "7"},
                        {"LDIP4_19", "h501"},
                        {"LDIP4_16", 0.7},
                        {"LDIP4_29", "1"},
                        {"LDIP4_64", "123"},
                        {"LDIP4_65", "0615"}}});
        // Income 999 and LDIP4_1 are once-per-payee figures, so from this later certification they
        // reach no record and are named in PERCIPIENTIRIPETUTI. LDIP1_60, LDIP1_37 and LDIP2_1
        // repeat, and are written in row 002.
        certification("001", CFD, PAYEE_A,
                      {{{"LDIP1_1", 999.0}, {"LDIP1_60", 10.0}, {"LDIP1_37", PAYEE_D}},
                       {{"LDIP2_1", 20.0}},
                       {{"LDIP3_84", 1000.0},
                        {"LDIP3_5", "0"},
                        {"LDIP3_6", "000000111111"},
                        {"LDIP3_3", "1234567"}},
                       {{"LDIP4_1", "9"}}});
        // A single repeatable amount: it proves that the third certification takes row 003 and
        // adds nothing to the figures reported as left out.
        certification("001", CFD, PAYEE_A, {{{"LDIP1_61", 3.0}}, {}, {}, {}});
        certification("001", CFD, PAYEE_D,
                      {{{"LDIP1_1", 5000.0}, {"LDIP1_37", PAYEE_B}}, {}, {}, {}});
        // Both of the heir's certifications carry LDIP1_37, so that its absence from the module
        // comes from the heir's case and not from missing data.
        certification("001", CFD, PAYEE_H,
                      {{{"LDIP1_1", 700.0}, {"LDIP1_37", PAYEE_D}}, {}, {}, {}});
        certification("001", CFD, PAYEE_H,
                      {{{"LDIP1_40", 5.0}, {"LDIP1_37", PAYEE_D}}, {}, {}, {}});
        certification("001", CFD, PAYEE_M, {{{"LDIP1_1", 1.0}}, {}, {}}, 3);
        certification("001", CFD, ORPHAN, {{{"LDIP1_1", 2.0}}, {}, {}, {}});
        certification("001", CFD, UNTYPED, {{{"LDIP1_1", 3.0}}, {}, {}, {}});
        certification("005", AGENT_CFS, PAYEE_B, {{{"LDIP1_1", 15000.0}}, {}, {}, {}});
    }

    // Reads the work list in its own numbering and checks on the way that the numbers run 1, 2, 3
    // without a gap or a duplicate. A failure there is reported but does not stop the reading, so
    // the caller still compares the whole list.
    QStringList listedPayees()
    {
        QStringList cfps;
        db::Recordset rs =
            DATABASE.openQuery("SELECT CFP, NCOMUNICAZ FROM TABAPPOSTAMPA ORDER BY NCOMUNICAZ");
        for (int n = 1; !rs.eof(); rs.moveNext(), ++n) {
            EXPECT_EQ(rs.number("NCOMUNICAZ"), n);
            cfps << rs.text("CFP").trimmed();
        }
        return cfps;
    }
};

TEST_F(Certifications, EmployeeListPutsHeirsAfterTheirDeceasedAndAgentsLast)
{
    office001();
    // The list is built here without a staging run, so the test itself sets the current company
    // and fiscal code that ESTRAILAVDIP works on.
    CODAZICORRENTE = "001";
    CFDCORRENTE = cf16(CFD);
    ESTRAILAVDIP();
    // Eight of the ten certifications are listed. M's is among them although its fourth row is
    // missing: the list does not refuse it, and it is reported only in a staging run, which is why
    // the next test counts three left out and this one two.
    EXPECT_EQ(listedPayees(), (QStringList{PAYEE_M, PAYEE_A, PAYEE_A, PAYEE_A, PAYEE_D, PAYEE_H,
                                           PAYEE_H, PAYEE_B}));
    db::Recordset printed = DATABASE.openQuery("SELECT stampato FROM TABAPPOSTAMPA");
    for (; !printed.eof(); printed.moveNext())
        EXPECT_EQ(printed.text("stampato"), "N") << "no printed flag stored";
    // The list could not take two certifications: each is recorded with its payee and reason.
    EXPECT_EQ(CERTIFICATIESCLUSI,
              (QStringList{"001 " + cf16(CFD) + " Lav.Dip. " + cf16(UNTYPED) +
                               " tipo percettore mancante",
                           "001 " + cf16(CFD) + " Lav.Dip. " + cf16(ORPHAN) +
                               " erede senza percettore deceduto XXXXXXXXXXXXXXXX"}));
}

TEST_F(Certifications, OneModulePerPayeeWithItsCertificationsInRows)
{
    office001();
    stage(only(&PartChoices::employee));
    const QStringList records = staged();
    for (const QString &r : records) {
        expectWellFormed(r);
        EXPECT_EQ(field(r, 1, 1), "G");
    }
    // Groups the records by module number. A QMap keeps its keys sorted, so comparing them with 1
    // to 4 also shows that no number was skipped for the payees and the certification left out.
    const auto byModule = modules(records);
    ASSERT_EQ(byModule.keys(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(field(byModule[1][0], 30, 16), cf16(PAYEE_A)) << "M's certification is incomplete";
    EXPECT_EQ(field(byModule[2][0], 30, 16), cf16(PAYEE_D));
    EXPECT_EQ(field(byModule[3][0], 30, 16), cf16(PAYEE_H));
    EXPECT_EQ(field(byModule[4][0], 30, 16), cf16(PAYEE_B));

    // The fields of the module's records become one map from code to value. A code is the quadro
    // in two letters, the row in three digits and the column in three characters, so DB002047 is
    // quadro DB, row 002, column 047.
    const auto a = fieldsOf(byModule[1]);
    EXPECT_FALSE(a.contains("DA000000")) << "the declarant's own certification";
    EXPECT_EQ(a.value("DA001001"), cf16(PAYEE_A));
    EXPECT_EQ(a.value("DA001002").trimmed(), "ABCDEFGHIJKLMNOPQRST") << "a long surname continues";
    // The stored 19800101 turns into day, month, year and stands at the right of its 16
    // characters, while text such as the province stands at the left. The comparison includes the
    // blanks, so a wrong alignment fails too.
    EXPECT_EQ(a.value("DA001005"), right16("01011980"));
    EXPECT_EQ(a.value("DA001007"), left16("RM"));
    EXPECT_FALSE(a.contains("DA001009")) << "special category 00";
    EXPECT_EQ(a.value("DA001010"), right16("3"));
    EXPECT_FALSE(a.contains("DA001014")) << "the employment ended";
    // 20000.75 loses its cents by truncation, not by rounding, which would give 20001.
    EXPECT_EQ(a.value("DB001001"), right16("20000"));
    EXPECT_EQ(a.value("DB001003"), right16("365"));
    EXPECT_EQ(a.value("DB001034"), right16("1"));
    EXPECT_EQ(a.value("DB001047"), left16(PAYEE_D));
    EXPECT_EQ(a.value("DB001048"), right16("7"));
    EXPECT_FALSE(a.contains("DB001050")) << "0.40 truncates to nothing";
    EXPECT_EQ(a.value("DB001023"), right16("2005"));
    // The second certification: only the repeatable groups, in row 002.
    EXPECT_FALSE(a.contains("DB002001"));
    // The row number is the certification's place among the payee's own: 10 comes from the second
    // certification, and the 3 below from the third, although that one has no other figure.
    EXPECT_EQ(a.value("DB002024"), right16("10"));
    EXPECT_EQ(a.value("DB002047"), left16(PAYEE_D));
    EXPECT_EQ(a.value("DB003025"), right16("3"));
    // Quadro DB from column 069.
    EXPECT_EQ(a.value("DB001069"), right16("800"));
    // The decimals stay here even in a run that truncates amounts: 12.5 is written as 12,50 next
    // to an 800 without cents.
    EXPECT_EQ(a.value("DB001073"), right16("12,50"));
    EXPECT_EQ(a.value("DB001074"), right16("15032001"));
    EXPECT_FALSE(a.contains("DB001A80")) << "no years";
    // A one digit number is filled up to the field's two digits, so 7 becomes 07, whereas the 0
    // stored for the years leaves its field out altogether.
    EXPECT_EQ(a.value("DB001B80"), right16("07"));
    EXPECT_FALSE(a.contains("DB001088")) << "title 0";
    EXPECT_EQ(a.value("DB001098"), left16("A"));
    EXPECT_EQ(a.value("DB002069"), right16("20"));
    // Quadro DC: month string inverted, rounded amount, day-month swapped, the percentage.
    EXPECT_EQ(a.value("DC001011"), right16("100000000001"));
    // Unlike the amounts of quadro DB this one is rounded: 1234.5 gives 1235, where truncation
    // would give 1234.
    EXPECT_EQ(a.value("DC001004"), right16("1235"));
    EXPECT_EQ(a.value("DC001081"), right16("0315"));
    EXPECT_EQ(a.value("DC001026"), right16("-50"));
    EXPECT_EQ(a.value("DC001078"), right16("12,50"));
    // The second certification is collaboration-only: block 2 with its months, not block 1.
    EXPECT_EQ(a.value("DC002012"), right16("1000"));
    // The same inversion as in row 001: the stored 000000111111 becomes 111111000000.
    EXPECT_EQ(a.value("DC002017"), right16("111111000000"));
    EXPECT_FALSE(a.contains("DC002001"));
    // Quadro DD, from the first certification only.
    EXPECT_EQ(a.value("DD001001"), right16("07"));
    for (const char *absent : {"DD001002", "DD001003", "DD001004", "DD001006", "DD001009",
                               "DD001019", "DD001020", "DD001023", "DD001024"})
        EXPECT_FALSE(a.contains(absent)) << absent;
    EXPECT_EQ(a.value("DD001005"), right16("1")) << "three amounts below one euro";
    EXPECT_EQ(a.value("DD001010"), right16("120"));
    EXPECT_EQ(a.value("DD001014"), right16("05"));
    EXPECT_EQ(a.value("DD001036"), right16("1"));
    // Numbers of fixed length are filled with zeros on the left, 123 to five digits, and 0615
    // changes its two halves over to 1506.
    EXPECT_EQ(a.value("DD001071"), right16("00123"));
    EXPECT_EQ(a.value("DD001072"), right16("1506"));
    // Looks through each code of the module instead of naming some, so that a value from the
    // second certification, whose LDIP4_1 is 9, cannot turn up in any other row of quadro DD.
    for (const QString &code : a.keys())
        EXPECT_FALSE(code.startsWith("DD") && code.mid(2, 3) != "001") << code.toStdString();

    const auto d = fieldsOf(byModule[2]);
    EXPECT_EQ(d.value("DB001047"), left16(PAYEE_B));
    EXPECT_FALSE(d.contains("DA001005")) << "birth date of zeros";
    // value() gives an empty string for a code the map does not hold, so this passes for a field
    // left out as well as for one written empty.
    EXPECT_EQ(d.value("DA001014"), QString()) << "no domicile text to write";
    const auto h = fieldsOf(byModule[3]);
    EXPECT_EQ(h.value("DB001001"), right16("700"));
    EXPECT_FALSE(h.contains("DB001047")) << "an heir's first certification";
    EXPECT_EQ(h.value("DB002050"), right16("5"));
    EXPECT_FALSE(h.contains("DB002047")) << "nor its later ones";
    const auto b = fieldsOf(byModule[4]);
    EXPECT_EQ(b.value("DA000000"), left16(AGENT_CFS));
    // Presence in the map says nothing about position, so the slots are read in record order: the
    // agent field has to be the very first of the module's first record.
    EXPECT_EQ(slotsOf(byModule[4][0]).first().code, "DA000000");

    // Two were refused by the work list and the third, M's, was found incomplete during the run.
    // The list therefore collects from both stages of one run.
    EXPECT_EQ(CERTIFICATIESCLUSI.size(), 3);
    EXPECT_TRUE(CERTIFICATIESCLUSI.contains("001 " + cf16(CFD) + " Lav.Dip. " + cf16(PAYEE_M) +
                                            " certificazione incompleta"));
    // One letter for each of five parts. An employee run sets the second to S, and the
    // self-employed run further down sets the third.
    EXPECT_EQ(MODULIAZIENDA.value(0), "NSNNN");
}

TEST_F(Certifications, AmountsTruncatedAndNot)
{
    office001();
    // The cases come in pairs, the same field with truncation and without. Quadro DC is the
    // exception to note: 1234.5 is rounded in both modes, and the second only adds decimals,
    // giving 1235,00. An empty expected value stands for a field that is not written.
    struct Case
    {
        int notTruncated;
        const char *code;
        QString value;
    } cases[] = {
        {0, "DB001001", right16("20000")}, {1, "DB001001", right16("20000,75")},
        {0, "DB001050", QString()},        {1, "DB001050", right16("0,40")},
        {0, "DC001004", right16("1235")},  {1, "DC001004", right16("1235,00")},
        {0, "DD001002", QString()},        {1, "DD001002", right16("0,40")},
        {0, "DD001005", right16("1")},     {1, "DD001005", right16("1")},
        {0, "DD001020", QString()},        {1, "DD001020", right16("0,70")},
        {0, "DD001024", QString()},        {1, "DD001024", left16("H501")},
    };
    // Each case stages again over the same office, so the result must not depend on what the run
    // before it left behind. The switch is a global and has to be set before the run that is to
    // obey it.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.notTruncated << " " << c.code);
        SWNONTRONCATI = c.notTruncated;
        stage(only(&PartChoices::employee));
        // Module 1 is payee A's, since M's incomplete certification, listed ahead of it, takes no
        // module. A field missing from the module reads as an empty string and so matches the
        // cases that expect none.
        EXPECT_EQ(fieldsOf(modules(staged())[1]).value(c.code), c.value);
    }
}

// Adds the builders for fees. It inherits from Certifications, so the last test's mixture of
// employees and fees could use either family, but the tests based on this class need no employee
// rows.
class SelfEmployment : public Certifications
{
protected:
    // PERCPARCELLE gets no company code, unlike PERCETTORI, so one row serves a payee under the
    // declarant and under an agent alike.
    void freelance(const QString &cfp, QMap<QString, QVariant> more)
    {
        more.insert("CFP", cf16(cfp));
        addRow("PERCPARCELLE", more);
    }
    // The gross amount is the one figure each fee must have. Calling this again for the same
    // company, agent and payee adds another certification, which is expected as the next row of
    // the same module.
    void fee(const QString &codazi, const QString &cfs, const QString &cfp, double gross,
             QMap<QString, QVariant> more = {})
    {
        more.insert("CODAZI", codazi);
        more.insert("CFD", cf16(CFD));
        more.insert("CFS", cf16(cfs));
        more.insert("CFP", cf16(cfp));
        more.insert("LAUT_4", gross);
        addRow("QUADROLAUT", more);
    }
};

// As text the digits of COMPANY sort before GLL, and GLL before SMT, which gives modules 1, 2 and
// 3 for the declarant. The foreign payee is recognised by data in PERCPARCELLE, where APARC_14 is
// 40, against 000 for the Italian one.
const QString ITALIAN = QStringLiteral("GLLPLA60E05H501W");
const QString FOREIGN = QStringLiteral("SMTJHN60E05Z114K");
const QString COMPANY = QStringLiteral("12345678901");

TEST_F(SelfEmployment, ModulesForItalianForeignAndCompanyPayees)
{
    addRow("ANAGSOSTITUTI", {{"CODAZI", "005"}, {"CFS", cf16(AGENT_CFS)}, {"ASOST_10", "001"}});
    freelance(ITALIAN, {{"APARC_1", "Gallo"},
                        {"APARC_2", "Paola"},
                        {"APARC_4", "19600505"},
                        {"APARC_6", "rm"},
                        {"APARC_7", "Comune con un nome lungo oltre sedici"},
                        {"APARC_9", "5"},
                        {"APARC_14", "000"},
                        {"APARC_15", "1"}});
    freelance(FOREIGN, {{"APARC_1", "Smith"}, {"APARC_14", "40"}, {"APARC_12", "London"}});
    freelance(COMPANY, {{"APARC_1", "Studio"}, {"APARC_2", "Associato"}});
    fee("001", CFD, ITALIAN, 1000, {{"LAUT_2", "2006"}, {"LAUT_3", "1"}, {"LAUT_14", "S"}});
    fee("001", CFD, ITALIAN, 34.5);
    fee("001", CFD, FOREIGN, 200);
    fee("001", CFD, COMPANY, 300);
    // No PERCPARCELLE row exists for this code, so the fee cannot be written and must be reported
    // with its payee.
    fee("001", CFD, "NONINANAGRAFICA", 50);
    // The same payee as in the first two fees, but under the agent: it must open a module of its
    // own instead of becoming row 003 of the declarant's.
    fee("005", AGENT_CFS, ITALIAN, 400);

    // Set before staging so that amounts keep their cents: 34.5 is then expected as 34,50 and 1000
    // as 1000,00.
    SWNONTRONCATI = 1;
    stage(only(&PartChoices::selfEmployed));
    const QStringList records = staged();
    for (const QString &r : records) {
        expectWellFormed(r);
        EXPECT_EQ(field(r, 1, 1), "H");
    }
    const auto byModule = modules(records);
    // Six fees give four modules: the Italian payee's two share one, and the fee without a
    // registered payee gives none.
    ASSERT_EQ(byModule.keys(), (QList<int>{1, 2, 3, 4}));

    // Payee codes in text order: the partita IVA first.
    const auto company = fieldsOf(byModule[1]);
    EXPECT_EQ(field(byModule[1][0], 30, 16), cf16(COMPANY));
    // The two stored name parts are joined into the surname field for a company, and the first
    // name field stays out. For a person they go to separate fields.
    EXPECT_EQ(company.value("AU001002"), "STUDIO ASSOCIATO");
    EXPECT_FALSE(company.contains("AU001003"));

    const auto italian = fieldsOf(byModule[2]);
    EXPECT_EQ(italian.value("AU001001"), cf16(ITALIAN));
    EXPECT_EQ(italian.value("AU001002"), left16("GALLO"));
    EXPECT_EQ(italian.value("AU001003"), left16("PAOLA"));
    EXPECT_EQ(italian.value("AU001005"), right16("05051960"));
    EXPECT_EQ(italian.value("AU001007"), left16("RM"));
    EXPECT_EQ(italian.value("AU001008").trimmed(), "COMUNE CON UN NOME LUNGO OLTRE SEDICI");
    EXPECT_EQ(italian.value("AU001010"), right16("05"));
    EXPECT_EQ(italian.value("AU001012"), right16("1"));
    EXPECT_FALSE(italian.contains("AU001017"));
    EXPECT_EQ(italian.value("AU001019"), right16("2006"));
    EXPECT_EQ(italian.value("AU001020"), right16("1"));
    EXPECT_EQ(italian.value("AU001021"), right16("1000,00"));
    EXPECT_EQ(italian.value("AU002021"), right16("34,50"));
    EXPECT_FALSE(italian.contains("AU002001")) << "the payee block only in row 1";

    const auto foreign = fieldsOf(byModule[3]);
    // A foreign payee's code is left blank in the head of the record and out of the fields as
    // well, and the country is filled up to three digits, from 40 to 040.
    EXPECT_EQ(field(byModule[3][0], 30, 16), QString(16, ' '));
    EXPECT_FALSE(foreign.contains("AU001001"));
    EXPECT_EQ(foreign.value("AU001015"), left16("LONDON"));
    EXPECT_EQ(foreign.value("AU001017"), right16("040"));

    // The agent's certification of the Italian payee: a module of its own after the foreign
    // payee's, opened by the agent field.
    const auto agent = fieldsOf(byModule[4]);
    EXPECT_EQ(slotsOf(byModule[4][0]).first().code, "AU000000");
    EXPECT_EQ(agent.value("AU000000"), left16(AGENT_CFS));
    EXPECT_EQ(agent.value("AU001021"), right16("400,00"));

    EXPECT_EQ(CERTIFICATIESCLUSI,
              (QStringList{"001 " + cf16(CFD) + " Lav.Aut. " + cf16("NONINANAGRAFICA") +
                           " percettore non in anagrafica"}));
    EXPECT_EQ(MODULIAZIENDA.value(0), "NNSNN");
}

TEST_F(Certifications, LeftOutCertificationsInTheMessageAndTheSummary)
{
    office001();
    stage(only(&PartChoices::employee));
    // The checks below go through this list, and with an empty one the loop would pass without
    // testing anything, so the test stops here if the run did not leave out three.
    ASSERT_EQ(CERTIFICATIESCLUSI.size(), 3);

    // The answer has to be waiting before the call, because the dialog is opened and answered
    // inside reportLeftOut.
    office.dialogs.answer(platform::vbOK);
    reportLeftOut(QStringLiteral("txsend"));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    for (const QString &line : CERTIFICATIESCLUSI)
        EXPECT_TRUE(office.dialogs.last().text.contains(line)) << line.toStdString();
    // What to do about each kind, once each, the payees' registry before the certification; last,
    // payee A's three certifications, whose second holds figures written from the first alone.
    const QStringList paragraphs = office.dialogs.last().text.split(QStringLiteral("\r\r"));
    ASSERT_GE(paragraphs.size(), 4);
    const QStringList labels = {QStringLiteral("Tipo percettore mancante:"),
                                QStringLiteral("Erede senza percettore deceduto:"),
                                QStringLiteral("Certificazione incompleta:"),
                                QStringLiteral("Piu' certificazioni dello stesso percipiente:")};
    // Counts back from the end, so paragraphs in front of the four explanations may vary in
    // number. The size check above keeps the index from going below zero.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(paragraphs[paragraphs.size() - 4 + i].startsWith(labels[i]))
            << paragraphs[paragraphs.size() - 4 + i].toStdString();
    // The six blanks are the five that pad the 11 characters of the fiscal code to 16, and the
    // separator. Only the second certification's 999 and month 9 are named: the third holds just a
    // repeatable amount, which the file does carry.
    EXPECT_EQ(PERCIPIENTIRIPETUTI,
              QStringList{QStringLiteral("001 ") + CFD + QStringLiteral("      Lav.Dip. ") +
                          PAYEE_A +
                          QStringLiteral(" 3 certificazioni; non inseriti nel file: reddito "
                                         "999,00, ass.fiscale saldo 2005 mese 9")});

    platform::RecordingPrinter printer;
    STAMPARESOCONTO(printer, {});
    const QStringList lines = printer.endedJobs().value(0).lines();
    const qsizetype heading = lines.indexOf("Certificazioni non inserite nei file:");
    ASSERT_GE(heading, 0);
    // An entry wider than the sheet goes on over lines indented under its kind.
    QStringList entries;
    // Joins wrapped lines back into entries. The 21 blanks are the width in front of the kind:
    // three for the company, a blank, 16 for the fiscal code and a blank. Four lines are read for
    // three entries, which leaves room for one continuation. The first line must not be indented,
    // as there would be no entry to add it to.
    for (const QString &line : lines.mid(heading + 1, 4)) {
        if (line.startsWith(QString(21, u' ')))
            entries.last() += u' ' + line.trimmed();
        else
            entries << line;
    }
    // Cut to three because the fourth line read may belong to whatever follows if no entry was
    // wrapped.
    EXPECT_EQ(entries.mid(0, 3), CERTIFICATIESCLUSI);
}

// A payee's certifications that the walk writes into one module: the figures the file carries
// from the first alone are named for the later ones, and only where the staged records put the
// certifications into one module and a later one holds such a figure. A module holds one agent's
// certifications: where the agent's fiscal code changes, the payee's next certification opens a
// module of its own with its own income, next to the one before or not; twin company codes of one
// fiscal code, and the declarant beside an agent of its own fiscal code, stay one module. Record B
// announces as many payees as there are modules.
TEST_F(Certifications, PayeesWhoseLaterCertificationsHoldFiguresTheFileLeavesOutAreNamed)
{
    using Values = QList<QMap<QString, QVariant>>;
    // Each case fills empty tables itself, and gives both results of the run: the line that names
    // what was left out, and the incomes by module. The second shows whether certifications were
    // merged or kept apart, which an empty line alone would not tell.
    struct Case
    {
        const char *what;
        std::function<void()> fill; // declaration 001
        QString named;              // the line's tail after the payee, empty for none
        QStringList incomesOfA;     // DB001001 of each of payee A's modules, in the file's order
    };
    // Agents follow each other in the order of their fiscal codes, so this value must stay above
    // AGENT_CFS for the case with two agents to have payee A's certifications side by side.
    const QString OTHER_AGENT_CFS = QStringLiteral("09876543211"); // after AGENT_CFS
    const auto agent = [](const QString &codazi, const QString &cfs) {
        addRow("ANAGSOSTITUTI", {{"CODAZI", codazi}, {"CFS", cf16(cfs)}, {"ASOST_10", "001"}});
    };
    const auto a = [this](const QString &codazi = QStringLiteral("001")) {
        payee(codazi, PAYEE_A, "D");
    };
    const auto income = [this](const QString &codazi, const QString &cfs, const QString &cfp,
                               double amount) {
        certification(codazi, cfs, cfp, Values{{{"LDIP1_1", amount}}, {}, {}, {}});
    };
    const Case cases[] = {
        {"a payee certified once",
         [&] {
             a();
             income("001", CFD, PAYEE_A, 30000.0);
         },
         {},
         {"30000"}},
        {"a later certification with repeatable groups only",
         [&] {
             a();
             income("001", CFD, PAYEE_A, 30000.0);
             // Each figure above zero is in a repeatable group and gets its own row in the file.
             // The income is stored as 0.0, which counts as no figure, so nothing is named.
             certification("001", CFD, PAYEE_A,
                           Values{{{"LDIP1_60", 700.0}, {"LDIP1_40", 50.0}, {"LDIP1_1", 0.0}},
                                  {{"LDIP2_1", 800.0}},
                                  {{"LDIP3_9", 100.0}},
                                  {}});
         },
         {},
         {"30000"}},
        {"days, a tick and the tax assistance of a later certification",
         [&] {
             a();
             income("001", CFD, PAYEE_A, 30000.0);
             // A zero counts as nothing here too: LDIP1_64 and LDIP4_1 are set but missing from
             // the expected line, while the tick is named by its label without a value.
             certification("001", CFD, PAYEE_A,
                           Values{{{"LDIP1_4", "120"}, {"LDIP1_6", "1"}, {"LDIP1_64", "0"}},
                                  {},
                                  {},
                                  {{"LDIP4_2", 100.0}, {"LDIP4_1", "0"}}});
         },
         QStringLiteral(" 2 certificazioni; non inseriti nel file: giorni lav.dip. 120, maggiore "
                        "ritenuta, ass.fiscale saldo 2005 rimborsato 100,00"),
         {"30000"}},
        {"a later certification whose once-per-payee fields hold no value",
         [&] {
             a();
             income("001", CFD, PAYEE_A, 30000.0);
             // Covers the ways of storing nothing: a zero amount, zeros of several lengths, a
             // blank and an empty string. If one of them were taken for a value, the payee would
             // be named for no reason.
             certification("001", CFD, PAYEE_A,
                           Values{{{"LDIP1_1", 0.0},
                                   {"LDIP1_4", "000"},
                                   {"LDIP1_69", " "},
                                   {"LDIP1_6", "0"},
                                   {"LDIP1_60", 700.0}},
                                  {},
                                  {},
                                  {{"LDIP4_1", "00"},
                                   {"LDIP4_27", " "},
                                   {"LDIP4_63", ""},
                                   {"LDIP4_64", "00000"},
                                   {"LDIP4_65", "0000"},
                                   {"LDIP4_66", "0000"}}});
         },
         {},
         {"30000"}},
        {"dates without a value beside figures with one",
         [&] {
             a();
             income("001", CFD, PAYEE_A, 30000.0);
             // The line gives 0615 as it is stored, although the file itself writes such a value
             // with its halves swapped. The 0000 beside it is not named.
             certification("001", CFD, PAYEE_A,
                           Values{{{"LDIP1_5", 50.0}},
                                  {},
                                  {},
                                  {{"LDIP4_65", "0000"},
                                   {"LDIP4_66", "0615"},
                                   {"LDIP4_63", "12345"},
                                   {"LDIP4_28", "1"}}});
         },
         QStringLiteral(" 2 certificazioni; non inseriti nel file: ritenute 50,00, ass.fiscale "
                        "rettificativo 1, ass.fiscale ricezione 730-4 rettificativo 0615"),
         {"30000"}},
        {"the incomes of two later certifications added up",
         [&] {
             // The sum covers the later certifications only, 100 + 200.5 = 300,50, since the first
             // income of 30000 is in the file. The count of 3 in the line does include the first.
             a();
             for (double amount : {30000.0, 100.0, 200.5})
                 income("001", CFD, PAYEE_A, amount);
         },
         QStringLiteral(" 3 certificazioni; non inseriti nel file: reddito 300,50"),
         {"30000"}},
        {"a later certification the walk passes over, lacking its fourth row",
         [&] {
             a();
             income("001", CFD, PAYEE_A, 30000.0);
             // Without its fourth row the certification is not written, so it counts neither as a
             // second one nor for its income of 5000, and the payee is not named here.
             certification("001", CFD, PAYEE_A, Values{{{"LDIP1_1", 5000.0}}, {}, {}}, 3);
         },
         {},
         {"30000"}},
        {"the declarant's last payee is the agent's first",
         [&] {
             // A's two certifications follow each other directly in the list, with only the
             // agent's code changing between them. A comparison of payee codes alone would merge
             // them and lose the 7000.
             agent("005", AGENT_CFS);
             a();
             a("005");
             income("001", CFD, PAYEE_A, 30000.0);
             certification("005", AGENT_CFS, PAYEE_A,
                           Values{{{"LDIP1_1", 7000.0}, {"LDIP1_5", 1200.0}}, {}, {}, {}});
         },
         {},
         {"30000", "7000"}},
        {"one agent's last payee is the next one's first",
         [&] {
             agent("005", AGENT_CFS);
             agent("006", OTHER_AGENT_CFS);
             // B sorts before A and D after it, so A closes the first agent's certifications and
             // opens the second's. Without these neighbours the case would not test payees in the
             // middle of longer lists.
             payee("005", PAYEE_B, "D");
             a("005");
             a("006");
             payee("006", PAYEE_D, "D");
             income("005", AGENT_CFS, PAYEE_B, 10.0);
             income("005", AGENT_CFS, PAYEE_A, 3000.0);
             income("006", OTHER_AGENT_CFS, PAYEE_A, 7000.0);
             income("006", OTHER_AGENT_CFS, PAYEE_D, 20.0);
         },
         {},
         {"3000", "7000"}},
        {"another payee of the declarant between",
         [&] {
             agent("005", AGENT_CFS);
             a();
             payee("001", PAYEE_D, "D");
             a("005");
             income("001", CFD, PAYEE_A, 30000.0);
             income("001", CFD, PAYEE_D, 10.0);
             // This certification has no income, hence the empty entry for the second module. Its
             // LDIP1_5 is in that module as a first certification, so nothing is named.
             certification("005", AGENT_CFS, PAYEE_A, Values{{{"LDIP1_5", 1200.0}}, {}, {}, {}});
         },
         {},
         {"30000", ""}},
        {"twin company codes of one agent's fiscal code",
         [&] {
             // Two company codes, one fiscal code: the module follows the fiscal code, so the
             // second income of 7000 finds no place and is named. The line then lists both
             // companies, as the payee's certifications come from more than one.
             agent("005", AGENT_CFS);
             agent("006", AGENT_CFS);
             a("005");
             a("006");
             income("005", AGENT_CFS, PAYEE_A, 3000.0);
             income("006", AGENT_CFS, PAYEE_A, 7000.0);
         },
         QStringLiteral(" 2 certificazioni (ditte 005, 006); non inseriti nel file: reddito "
                        "7000,00"),
         {"3000"}},
        {"the declarant and an agent of its own fiscal code",
         [&] {
             agent("007", CFD);
             a();
             a("007");
             income("001", CFD, PAYEE_A, 30000.0);
             income("007", CFD, PAYEE_A, 500.0);
         },
         QStringLiteral(" 2 certificazioni (ditte 001, 007); non inseriti nel file: reddito "
                        "500,00"),
         {"30000"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, so the rows of the case before must go first, the agents
        // included: a leftover agent would change how the modules are divided.
        for (const char *table : {"PERCETTORI", "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3",
                                  "QUADROLDIP4", "ANAGSOSTITUTI"})
            DATABASE.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        c.fill();

        // What a merge or an import foretells, before any run, is what the writer then finds.
        const QStringList foretold = onceperpayee::lines(DATABASE, "001", CFD);
        stage(only(&PartChoices::employee));
        const QString head =
            QStringLiteral("001 ") + CFD + QStringLiteral("      Lav.Dip. ") + PAYEE_A;
        EXPECT_EQ(PERCIPIENTIRIPETUTI,
                  c.named.isEmpty() ? QStringList() : QStringList{head + c.named});
        EXPECT_EQ(foretold, PERCIPIENTIRIPETUTI);
        const QMap<int, QStringList> byModule = modules(staged());
        QStringList incomesOfA;
        // The loop goes through the modules in number order, so the incomes come out in the order
        // of the file. A module without an income adds an empty string instead of being skipped,
        // which keeps the number of modules visible.
        for (const QStringList &module : byModule)
            if (field(module.first(), 30, 16) == cf16(PAYEE_A))
                incomesOfA << fieldsOf(module).value("DB001001").trimmed();
        EXPECT_EQ(incomesOfA, c.incomesOfA);
        // Counted against all the modules, not only payee A's, because a payee certified by two
        // agents counts twice, just as it is written twice.
        EXPECT_EQ(payeecount::payees(DATABASE, payeecount::Family::Employee, "001", cf16(CFD)),
                  byModule.size())
            << "record B announces the modules";
    }
}

// The agent field follows the key the modules follow, whatever the stored codes' case or trailing
// blanks: written once at the head of an agent's first module, never for the declarant's own
// fiscal code, in records G, H and E alike; record B announces the modules written.
TEST_F(Certifications, TheAgentFieldFollowsTheModuleKeyWhateverTheCodesSpelling)
{
    const QString DECLARANT = QStringLiteral("DCHRSS60A01H501Q"); // with letters, for the case
    const QString AGENT = QStringLiteral("VRDLGI60C03H501K");
    // Holds the codes exactly as they go into the tables. The builders of this test must not pass
    // them through cf16, or the differences in blanks under test would disappear.
    struct Code
    {
        QString codazi, cfd, cfs; // as stored, blanks and case included
    };
    struct Case
    {
        const char *what;
        QString declaration; // the declaration's line
        Code own, agent;     // the declarant's rows, the agent's
        QStringList fields;  // the agent fields written, "type code=value"
    };
    const QString padded = cf16(CFD);
    // Only the first case has an agent whose code differs in more than spelling, so only there is
    // the agent field expected, once in each of the records E, G and H. In the other two the agent
    // is the declarant under another spelling, and the list must stay empty.
    const Case cases[] = {
        {"an agent's later certification stored in lower case",
         line(QStringLiteral("001"), DECLARANT),
         {"001", cf16(DECLARANT), cf16(DECLARANT)},
         {"005", cf16(DECLARANT), cf16(AGENT)},
         {"E ST001001=" + AGENT, "G DA000000=" + AGENT, "H AU000000=" + AGENT}},
        {"an agent of the declarant's own fiscal code stored in lower case",
         line(QStringLiteral("001"), DECLARANT),
         {"001", cf16(DECLARANT), cf16(DECLARANT)},
         {"007", cf16(DECLARANT), cf16(DECLARANT.toLower())},
         {}},
        {"an agent of the declarant's own fiscal code stored without trailing blanks",
         line(),
         {"001", padded, padded},
         {"007", padded, CFD},
         {}},
    };
    // Does the work of certification() with the codes stored as given; only the payee's is padded.
    // The later parts again take the SEQ of the row just inserted.
    const auto employee = [](const Code &c, const QString &cfs, const QString &cfp, double income) {
        const QMap<QString, QVariant> key{
            {"CODAZI", c.codazi}, {"CFD", c.cfd}, {"CFS", cfs}, {"CFP", cf16(cfp)}};
        QMap<QString, QVariant> first = key;
        first.insert("LDIP1_1", income);
        addRow("QUADROLDIP1", first);
        QMap<QString, QVariant> rest = key;
        rest.insert("SEQ", DATABASE.scalar("SELECT max(SEQ) FROM QUADROLDIP1"));
        for (const char *table : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            addRow(QString::fromLatin1(table), rest);
    };
    const auto fee = [](const Code &c, const QString &cfs, const QString &cfp, double gross) {
        addRow("QUADROLAUT", {{"CODAZI", c.codazi},
                              {"CFD", c.cfd},
                              {"CFS", cfs},
                              {"CFP", cf16(cfp)},
                              {"LAUT_4", gross}});
    };
    // The month is written with two digits, so 1 gives 200601. The same amount goes into ST_2 and
    // ST_5.
    const auto stLine = [](const Code &c, const QString &cfs, int month, double withheld) {
        addRow("QUADROST", {{"CODAZI", c.codazi},
                            {"CFD", c.cfd},
                            {"CFS", cfs},
                            {"ST_1", QStringLiteral("2006%1").arg(month, 2, 10, QChar(u'0'))},
                            {"ST_2", withheld},
                            {"ST_5", withheld},
                            {"ST_10", "1001"}});
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table :
             {"PERCETTORI", "PERCPARCELLE", "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3",
              "QUADROLDIP4", "QUADROLAUT", "QUADROST", "ANAGSOSTITUTI"})
            DATABASE.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        addRow("ANAGSOSTITUTI", {{"CODAZI", c.agent.codazi},
                                 {"CFS", c.agent.cfs},
                                 {"ASOST_10", "001"},
                                 {"ASOST_11", "0"}});
        for (const Code &owner : {c.own, c.agent}) {
            payee(owner.codazi, PAYEE_A, "D");
            payee(owner.codazi, PAYEE_B, "D");
        }
        addRow("PERCPARCELLE", {{"CFP", cf16(PAYEE_A)}, {"APARC_1", "Rossi"}});
        addRow("PERCPARCELLE", {{"CFP", cf16(PAYEE_B)}, {"APARC_1", "Bianchi"}});
        // The declarant's payee A; the agent's A twice, its second certification spelling the
        // agent's code in lower case, then its B; the same for fees and section ST.
        employee(c.own, c.own.cfs, PAYEE_A, 100.0);
        // One payee under two spellings of the agent's code: both certifications belong to one
        // module, and the change of spelling must not bring a second agent field.
        employee(c.agent, c.agent.cfs, PAYEE_A, 200.0);
        employee(c.agent, c.agent.cfs.toLower(), PAYEE_A, 300.0);
        employee(c.agent, c.agent.cfs.toLower(), PAYEE_B, 400.0);
        fee(c.own, c.own.cfs, PAYEE_A, 10.0);
        fee(c.agent, c.agent.cfs, PAYEE_A, 20.0);
        fee(c.agent, c.agent.cfs.toLower(), PAYEE_B, 30.0);
        stLine(c.own, c.own.cfs, 1, 50.0);
        // Fourteen lines whose spelling alternates from one to the next, so a comparison of the
        // raw codes would see a new agent at nearly every line. The month wraps round after 12, so
        // 13 to 15 become 1 to 3, and the amounts 62 to 75 differ for each line.
        for (int month = 2; month <= 15; ++month)
            stLine(c.agent, month % 2 ? c.agent.cfs : c.agent.cfs.toLower(), (month - 1) % 12 + 1,
                   60.0 + month);
        // The three parts run together, since the expected list holds the agent fields of E, G and
        // H in one sequence. The declaration's line is passed along because the declarant differs
        // between the cases.
        stage(PartChoices{false, true, true, true, false, 0}, c.declaration);
        const QStringList records = staged();
        QStringList fields;
        // The three codes an agent field can have, matched as a whole. Each hit is kept in file
        // order, so a field written twice or in the wrong record makes the list differ.
        static const QRegularExpression agentField(
            QStringLiteral("^(ST001001|DA000000|AU000000)$"));
        for (const QString &r : records)
            for (const Slot &slot : slotsOf(r))
                if (agentField.match(slot.code).hasMatch())
                    fields << r.left(1) + u' ' + slot.code + u'=' + slot.value.trimmed();
        EXPECT_EQ(fields, c.fields);
        // Record B announces the employee modules the file holds.
        int employeeModules = 0;
        // The module number takes eight characters after the first 17 of the record. A module can
        // fill several records, so the highest number is taken instead of counting records.
        for (const QString &r : records)
            if (r.startsWith(u'G'))
                employeeModules = std::max(employeeModules, r.mid(17, 8).toInt());
        // The declarant's code is passed as it is stored. In the first case the count must be 3:
        // the declarant's A, the agent's A under both spellings, and the agent's B.
        EXPECT_EQ(payeecount::payees(DATABASE, payeecount::Family::Employee, "001", c.own.cfd),
                  employeeModules);
    }
}

} // namespace
