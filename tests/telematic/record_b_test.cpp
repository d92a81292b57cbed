// Record B of a natural person and of a company, by send type, module boxes and protocol: the
// positions of a table of fields, checked against the built record.

#include "generation_run.h"
#include "record_b.h"
#include "record_engine.h"
#include "telematic_records.h"
#include "telematic_state.h"
#include "tests/support/temp_archive.h"

#include <gtest/gtest.h>

using txtest::cf16;
using txtest::field;

namespace {

// PERSON has the 16 characters a declarant's place holds, COMPANY just 11. That difference is why
// every lookup goes through cf16 and why the staging test can hand in the shorter form.
const QString PERSON = QStringLiteral("RSSMRA80A01H501U");
const QString COMPANY = QStringLiteral("01234567890");

// Each test starts from two FRONTESPIZIO rows, 001 for the person and 002 for the company. The
// tests position the shared recordset on one of them through seek, let the builder fill the global
// RECORDB, and compare it by position. RECORDB, the current codes and the switches are globals, so
// a test has to set what it depends on.
class RecordB : public ::testing::Test
{
protected:
    // The order matters: the producer's code is stored before the state is reset, since a reset
    // drops any code kept from an earlier run, and the database is opened before rows are added to
    // it.
    void SetUp() override
    {
        office.setSetting(QStringLiteral("CODICEFISCALEPRODUTTORE"), QStringLiteral("98765432109"));
        office.openYearDatabase();
        resetTelematicState();
        // Several values are shaped to exercise a conversion: dates as year-month-day, a telephone
        // with separators, mixed case text. FR_55 and FR_56 are left out on purpose of the
        // expected zeros at 832 and 849, and FR_88 is empty so that FR_87 alone is expected at
        // 1046.
        txtest::addRow(QStringLiteral("FRONTESPIZIO"), {{"CODAZI", "001"},
                                                        {"CFD", cf16(PERSON)},
                                                        {"FR_2", "Mario"},
                                                        {"FR_3", "Rossi"},
                                                        {"FR_14", "M"},
                                                        {"FR_13", "19800101"},
                                                        {"FR_11", "Roma"},
                                                        {"FR_12", "RM"},
                                                        {"FR_15", "Milano"},
                                                        {"FR_16", "MI"},
                                                        {"FR_17", "Via Roma 1"},
                                                        {"FR_18", "20100"},
                                                        {"FR_84", "F205"},
                                                        {"FR_19", "20060115"},
                                                        {"FR_8", "02/123-456"},
                                                        {"FR_10", "mario@example.it"},
                                                        {"FR_43", "00000005"},
                                                        {"FR_44", "00000002"},
                                                        {"FR_45", "1"},
                                                        {"FR_46", "0"},
                                                        {"FR_70", " 1"},
                                                        {"FR_54", "1"},
                                                        {"FR_48", "12"},
                                                        {"FR_49", "3"},
                                                        {"FR_30", "VRDLGI70B02F205X"},
                                                        {"FR_32", "Verdi"},
                                                        {"FR_33", "Luigi"},
                                                        {"FR_35", "19700202"},
                                                        {"FR_39", "ee"},
                                                        {"FR_38", "Francia"},
                                                        {"FR_87", "Studio Bianchi"},
                                                        {"FR_88", ""},
                                                        {"FR_74", "1"},
                                                        {"FR_102", "00000000"}});
        // This row differs where the layout branches: no sex in FR_14, a six-digit year and month
        // in FR_20, both protocol fields filled, and both FR_87 and FR_88 present. FR_105 has 16
        // characters for a place of 11, and FR_48 holds letters where digits are expected.
        txtest::addRow(QStringLiteral("FRONTESPIZIO"), {{"CODAZI", "002"},
                                                        {"CFD", cf16(COMPANY)},
                                                        {"FR_3", "Alfa Srl"},
                                                        {"FR_14", ""},
                                                        {"FR_27", "3"},
                                                        {"FR_20", "200512"},
                                                        {"FR_21", "Torino"},
                                                        {"FR_22", "TO"},
                                                        {"FR_15", "Torino"},
                                                        {"FR_55", "12345678901234567"},
                                                        {"FR_56", "123456"},
                                                        {"FR_64", "7"},
                                                        {"FR_65", "3"},
                                                        {"FR_30", "09876543210"},
                                                        {"FR_32", "ALFA"},
                                                        {"FR_33", "BETA SRL"},
                                                        {"FR_88", "Anna"},
                                                        {"FR_87", "Bianchi"},
                                                        {"FR_105", "ABCDEFGHIJKLMNOP"},
                                                        {"FR_74", "1"},
                                                        {"FR_75", "1"},
                                                        {"FR_73", "00000009"},
                                                        {"FR_49", "2"},
                                                        {"FR_48", "AB"}});
        // The recordset is opened once both rows exist, and the index has to be chosen before seek
        // can look up a company code together with a declarant's code.
        RSFRONTESPIZIO = DATABASE.openTable(QStringLiteral("FRONTESPIZIO"));
        RSFRONTESPIZIO.setIndex(QStringLiteral("CHIAVE"));
    }

    // Moves the recordset and the current codes together, since the builders read both. The codes
    // change only after the row is found. The declarant's code goes through cf16 for the key as
    // well as for CFDCORRENTE, so an 11-character code matches the stored one.
    void seek(const QString &code, const QString &cfd)
    {
        RSFRONTESPIZIO.seek({code, cf16(cfd)});
        ASSERT_FALSE(RSFRONTESPIZIO.noMatch());
        CFDCORRENTE = cf16(cfd);
        CODAZICORRENTE = code;
    }

    txtest::TempArchive office;
};

// One expected stretch of the record. Positions count from 1, so the closing A stands at 1898, the
// record's full length.
struct Expected
{
    int pos;
    int len;
    const char *text; // "0*" all zeros, " *" all blanks
};

// The length is checked first, because positions mean nothing in a record of another size. A plain
// text is filled with blanks on the right: "RM" over 2 stays as it is, "ROMA" over 40 gains 36
// blanks. Nothing is cut, so a text longer than its length can never match.
void expectFields(const QString &record, std::initializer_list<Expected> cases, const char *what)
{
    ASSERT_EQ(record.size(), 1898) << what;
    for (const Expected &e : cases) {
        QString want = QString::fromLatin1(e.text);
        if (want == QLatin1String("0*"))
            want = QString(e.len, QLatin1Char('0'));
        else if (want == QLatin1String(" *"))
            want = QString(e.len, QLatin1Char(' '));
        else
            want = want.leftJustified(e.len, QLatin1Char(' '));
        EXPECT_EQ(field(record, e.pos, e.len), want) << what << " at " << e.pos;
    }
}

TEST_F(RecordB, NaturalPersonSendType1AllBoxes)
{
    seek(QStringLiteral("001"), PERSON);
    buildRecordB({1, true, true, true, true});
    // Traced from the row: 19800101 turns into 01011980, 02/123-456 loses its separators and
    // becomes 02123456, and "ee" comes out as EE. The company's stretches stay at their defaults,
    // zeros for numbers and blanks for text. The 16-character FR_30 goes with a separate surname
    // and name at 1503 and 1527, leaving the 60 characters at 1443 blank.
    expectFields(RECORDB,
                 {{1, 1, "B"},
                  {2, 16, "RSSMRA80A01H501U"},
                  {18, 8, "00000001"},
                  {26, 48, " *"},
                  {74, 16, "98765432109"},
                  {90, 1, "1"},
                  {91, 1, "0"},
                  {95, 24, "ROSSI"},
                  {119, 20, "MARIO"},
                  {139, 60, " *"},
                  {217, 100, "MARIO@EXAMPLE.IT"},
                  {317, 12, "02123456"},
                  {329, 12, " *"},
                  {341, 40, "ROMA"},
                  {381, 2, "RM"},
                  {383, 8, "01011980"},
                  {391, 1, "M"},
                  {392, 40, "MILANO"},
                  {432, 2, "MI"},
                  {434, 35, "VIA ROMA 1"},
                  {469, 5, "20100"},
                  {474, 4, "F205"},
                  {478, 8, "15012006"},
                  {486, 2, "0*"},
                  {488, 6, "0*"},
                  {494, 77, " *"},
                  {571, 5, "0*"},
                  {576, 4, " *"},
                  {580, 6, "0*"},
                  {586, 40, " *"},
                  {674, 11, "0*"},
                  {796, 1, "1"},
                  {797, 8, "00000005"},
                  {805, 8, "00000002"},
                  {813, 1, "1"},
                  {814, 1, "0"},
                  {815, 1, "1"},
                  {816, 16, " *"},
                  {832, 17, "0*"},
                  {849, 6, "0*"},
                  {855, 1, "0"},
                  {856, 1, "0"},
                  {857, 16, "0*"},
                  {1046, 60, "STUDIO BIANCHI"},
                  {1106, 44, " *"},
                  {1443, 60, " *"},
                  {1503, 24, "VERDI"},
                  {1527, 20, "LUIGI"},
                  {1548, 8, "02021970"},
                  {1598, 40, " *"},
                  {1638, 2, "EE"},
                  {1692, 8, "0*"},
                  {1727, 5, "00012"},
                  {1732, 1, "0"},
                  {1786, 112, " *"},
                  {1898, 1, "A"}},
                 "person");
    // The switch follows the row's protocol fields, which this person lacks. The payee records'
    // headers depend on it for the letter at position 29.
    EXPECT_EQ(SWPROTOCOLLO, 0);
}

TEST_F(RecordB, CompanyWithProtocolSendType2)
{
    seek(QStringLiteral("002"), COMPANY);
    buildRecordB({2, true, false, true, true});
    // Here 200512 becomes 122005, and the person's name, birth and sex places stay at their
    // defaults. FR_32 and FR_33 are joined with nothing between them, ALFA and BETA SRL giving
    // ALFABETA SRL at 1443. With FR_88 filled, the surname and name go to 1106 and 1130 and 1046
    // stays blank. The letters AB in FR_48 leave five zeros at 1727.
    expectFields(RECORDB, {{2, 16, "01234567890"},   {95, 44, " *"},
                           {139, 60, "ALFA SRL"},    {341, 42, " *"},
                           {383, 8, "0*"},           {391, 1, " "},
                           {469, 5, "0*"},           {478, 8, "0*"},
                           {486, 2, "03"},           {488, 6, "122005"},
                           {494, 40, "TORINO"},      {534, 2, "TO"},
                           {586, 40, "TORINO"},      {796, 1, "2"},
                           {797, 8, "00000007"},     {805, 8, "0*"},
                           {813, 3, "000"},          {832, 17, "12345678901234567"},
                           {849, 6, "123456"},       {855, 2, "00"},
                           {857, 8, "00000007"},     {865, 8, "0*"},
                           {1046, 60, " *"},         {1106, 24, "BIANCHI"},
                           {1130, 20, "ANNA"},       {1443, 60, "ALFABETA SRL"},
                           {1503, 45, " *"},         {1548, 8, "0*"},
                           {1727, 5, "0*"},          {1732, 1, "2"},
                           {1758, 11, "ABCDEFGHIJK"}},
                 "company");
    EXPECT_EQ(SWPROTOCOLLO, 1);
}

TEST_F(RecordB, SendTypeAndProtocolBlocksFollowTheModuleBoxes)
{
    // Both blocks are compared whole, so a digit that slips by one place shows. In the first case
    // 796 reads as 4, eight zeros, 00000009, then 110; 855 reads as 11, eight zeros, 00000009. The
    // 9 is the company's FR_73.
    const struct
    {
        RecordBChoices choices;
        const char *block796; // positions 796-815
        const char *block855; // positions 855-872
    } cases[] = {
        // Send type 4, box S ticked: section ST flag at 813 and at 855; box A carries FR_73.
        {{4, true, true, true, true}, "40000000000000009110", "110000000000000009"},
        // Without the boxes the defaults stay.
        {{4, false, false, false, false}, "40000000000000000000", "000000000000000000"},
        // No send type: defaults everywhere, though the protocol is there.
        {{0, true, true, true, true}, "00000000000000000000", "000000000000000000"},
    };
    // The record is built anew for every combination, so nothing carries over from the previous
    // one. SWPROTOCOLLO is 1 even with send type 0: it depends on the row and not on the choices.
    for (const auto &c : cases) {
        seek(QStringLiteral("002"), COMPANY);
        buildRecordB(c.choices);
        EXPECT_EQ(field(RECORDB, 796, 20), QString::fromLatin1(c.block796)) << c.choices.sendType;
        EXPECT_EQ(field(RECORDB, 855, 18), QString::fromLatin1(c.block855)) << c.choices.sendType;
        EXPECT_EQ(SWPROTOCOLLO, 1);
    }
}

// Staging must be open and NAZIENDA set before the call, since the record count and the part flags
// are kept per declaration under that index.
TEST_F(RecordB, StagedAsTheDeclarationsFirstRow)
{
    beginStaging(1);
    NAZIENDA = 0;
    seek(QStringLiteral("002"), COMPANY);
    // Set after seek, which would otherwise put the padded code back; the call is expected to
    // restore the blanks itself.
    CFDCORRENTE = COMPANY; // as cut from a list line it may come without its blanks
    FRONTESPIZIO({1, true, true, true, true}, QStringLiteral("caption"));
    EXPECT_EQ(SWGENERATO, 1);
    EXPECT_EQ(CFDCORRENTE, cf16(COMPANY));
    EXPECT_EQ(NRECORDAZIENDA[0], 1);
    // The first of the five letters stands for record B. The other four belong to G, H, E and F in
    // that order and stay N, as no such record has been staged.
    EXPECT_EQ(MODULIAZIENDA[0], QStringLiteral("SNNNN"));
    db::Recordset rs = DATABASE.openQuery(QStringLiteral("SELECT * FROM SUPPMAGNETICO"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("SERVIZIO")), QStringLiteral("00000000000000000001"));
    EXPECT_EQ(rs.text(QStringLiteral("CODAZI")), QStringLiteral("002"));
    EXPECT_EQ(rs.text(QStringLiteral("CAMPO")), RECORDB);
}

// Kind "1" aligns right with zeros and keeps the last characters when too long, so 12345 over 3
// gives 345; 12A is kept and padded, while AB gives way to zeros. Kind "0" trims, aligns left with
// blanks and keeps the first characters, so abcdef over 3 gives abc.
TEST_F(RecordB, PlacementRules)
{
    const struct
    {
        const char *kind;
        int len;
        const char *value;
        const char *placed;
    } cases[] = {{"1", 5, "12A", "0012A"},   {"1", 5, "AB", "00000"},   {"1", 3, "12345", "345"},
                 {"0", 5, "  ab ", "ab   "}, {"0", 3, "abcdef", "abc"}, {"0", 4, "", "    "}};
    for (const auto &c : cases) {
        // A blank record of full length for each case, so that the stretch read back holds only
        // what this placement wrote.
        RECORDB = QString(1898, QLatin1Char(' '));
        QString value = QString::fromLatin1(c.value);
        POSIZIONACAMPO(QString::fromLatin1(c.kind), 10, c.len, value);
        // The caller's variable is rewritten too, padded or cut but in its own case; only the
        // record gets capitals. Code that uses the value afterwards sees the placed form.
        EXPECT_EQ(value, QString::fromLatin1(c.placed)) << c.value;
        EXPECT_EQ(field(RECORDB, 10, c.len), QString::fromLatin1(c.placed).toUpper()) << c.value;
    }
}

} // namespace
