// The record engine and the value writers: headers, slots, continuation fields, the 75-slot
// limit, staging with running numbers and part flags, and what each writer writes or leaves out.

#include "codepage.h"
#include "generation_run.h"
#include "record_engine.h"
#include "record_fixture.h"
#include "telematic_records.h"
#include "telematic_state.h"
#include "tests/support/temp_archive.h"
#include "value_writers.h"

#include <gtest/gtest.h>

using txtest::field;

namespace {

// The tests drive the engine through its globals: TIPORECORD, QUADRO and the current codes go in,
// RECORDCORRENTE and NCAMPI come out. NCAMPI is the number of the next free slot, so it is 1 right
// after a header and one more than the slots written later on.
class RecordEngine : public txtest::RecordTest
{
protected:
    // Writing takes two steps: COMPONICAMPO leaves the code and value in CAMPOCOMPOSTO, and
    // AGGIUNGICAMPO moves that into the open record. A record must therefore be open before this
    // is called.
    void write(const QString &value, double row = 1, const QString &column = QStringLiteral("1"))
    {
        COMPONICAMPO(value, row, column);
        AGGIUNGICAMPO();
    }
};

// The header takes 89 characters, and the first slot follows at position 90. Each part of the test
// changes some globals and opens a record again; what it does not set carries over from the part
// before.
TEST_F(RecordEngine, HeadersCarryDeclarationModuleProtocolPayeeAndProducer)
{
    TIPORECORD = QStringLiteral("G");
    PROGRESSIVOMODULO = 12;
    SWPROTOCOLLO = 1;
    CFPCORRENTE = QStringLiteral("VRDLGI70B02F205X");
    APRIRECORDPERC();
    ASSERT_EQ(RECORDCORRENTE.size(), 89);
    EXPECT_EQ(field(RECORDCORRENTE, 1, 1), QStringLiteral("G"));
    EXPECT_EQ(field(RECORDCORRENTE, 2, 16), CFD);
    EXPECT_EQ(field(RECORDCORRENTE, 18, 8), QStringLiteral("00000012"));
    EXPECT_EQ(field(RECORDCORRENTE, 26, 3), QStringLiteral("   "));
    EXPECT_EQ(field(RECORDCORRENTE, 29, 1), QStringLiteral("A"));
    EXPECT_EQ(field(RECORDCORRENTE, 30, 16), QStringLiteral("VRDLGI70B02F205X"));
    EXPECT_EQ(field(RECORDCORRENTE, 46, 28), QString(28, QLatin1Char(' ')));
    EXPECT_EQ(field(RECORDCORRENTE, 74, 16), QStringLiteral("12345678901     "));
    EXPECT_EQ(NCAMPI, 1);

    // With SWSENZACFP on, the payee's code is left out although CFPCORRENTE still holds one. With
    // the protocol off as well, position 29 and the 16 after it are blank, 17 in all.
    SWSENZACFP = 1;
    SWPROTOCOLLO = 0;
    TIPORECORD = QStringLiteral("H");
    APRIRECORDPERC();
    EXPECT_EQ(field(RECORDCORRENTE, 29, 17), QString(17, QLatin1Char(' ')));

    TIPORECORD = QStringLiteral("E");
    CFDCORRENTE = QStringLiteral("01234567890");
    APRIRECORDQUADRO();
    EXPECT_EQ(field(RECORDCORRENTE, 2, 16), QStringLiteral("01234567890     "));
    EXPECT_EQ(field(RECORDCORRENTE, 30, 44), QString(44, QLatin1Char(' ')));

    // Codes longer than their place are cut, a module number beyond eight digits keeps its last
    // eight, and the header keeps its length.
    TIPORECORD = QStringLiteral("G");
    // Switched back off, or the payee's place would stay blank and the cut of its code could not
    // be seen.
    SWSENZACFP = 0;
    // The leading blanks are removed before the cut; cutting first would lose two letters from the
    // end and leave two blanks in front.
    CFDCORRENTE = QStringLiteral("  ABCDEFGHIJKLMNOPQR");
    CFPCORRENTE = QStringLiteral("VRDLGI70B02F205XYZ ");
    PROGRESSIVOMODULO = 123456789;
    APRIRECORDPERC();
    ASSERT_EQ(RECORDCORRENTE.size(), 89);
    EXPECT_EQ(field(RECORDCORRENTE, 2, 16), QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(field(RECORDCORRENTE, 18, 8), QStringLiteral("23456789"));
    EXPECT_EQ(field(RECORDCORRENTE, 30, 16), QStringLiteral("VRDLGI70B02F205X"));
    EXPECT_EQ(field(RECORDCORRENTE, 74, 16), QStringLiteral("12345678901     "));
}

// The full length adds up as 89 for the header, 75 slots of 24, 8 blanks and the closing A: 89 +
// 1800 + 8 + 1 = 1898. With one slot used, the blanks after it are 74 times 24 plus 8, which is
// 1784.
TEST_F(RecordEngine, OneSlotRecordIsStagedWithRunningNumberCountAndPartFlag)
{
    startE();
    write(QStringLiteral("abc"), 7, QStringLiteral("A07"));
    CHIUDIRECORD();
    CHIUDIRECORD(); // a record with no slot is never staged
    const QStringList rows = staged();
    ASSERT_EQ(rows.size(), 1);
    const QString &r = rows.first();
    ASSERT_EQ(r.size(), 1898);
    EXPECT_EQ(field(r, 90, 24), QStringLiteral("ST007A07ABC             "));
    EXPECT_EQ(field(r, 114, 1784), QString(1784, QLatin1Char(' ')));
    EXPECT_EQ(field(r, 1898, 1), QStringLiteral("A"));
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT SERVIZIO FROM SUPPMAGNETICO")).toString(),
              QStringLiteral("00000000000000000001"));
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT CODAZI FROM SUPPMAGNETICO")).toString(),
              QStringLiteral("001"));
    EXPECT_EQ(NRECORDAZIENDA[0], 1);
    // Only the letter of the E part turns to S, and only for the current declaration; the next
    // entry keeps its five N.
    EXPECT_EQ(MODULIAZIENDA[0], QStringLiteral("NNNSN"));
    EXPECT_EQ(MODULIAZIENDA[1], QStringLiteral("NNNNN"));
}

TEST_F(RecordEngine, PartFlagFollowsRecordType)
{
    const struct
    {
        const char *type;
        const char *flags;
    } cases[] = {{"E", "NNNSN"}, {"F", "NNNNS"}, {"G", "NSNNN"}, {"H", "NNSNN"}};
    // The flags are put back to N each time, since they add up over a declaration. All four types
    // are opened with APRIRECORDPERC, which shows that the flag comes from TIPORECORD and not from
    // the way the record was opened.
    for (const auto &c : cases) {
        MODULIAZIENDA[0] = QStringLiteral("NNNNN");
        TIPORECORD = QString::fromLatin1(c.type);
        QUADRO = QStringLiteral("XX");
        APRIRECORDPERC();
        write(QStringLiteral("1"));
        CHIUDIRECORD();
        EXPECT_EQ(MODULIAZIENDA[0], QString::fromLatin1(c.flags)) << c.type;
    }
}

// A slot has 8 characters of code and 16 of value. A continuation repeats the code and spends one
// value character on the plus sign, so it carries 15. Hence 31 characters fit in two slots (16 +
// 15), 32 need a third, and 40 split as 16, 15 and 9.
TEST_F(RecordEngine, LongValuesTakeContinuationFieldsWithTheSameCode)
{
    const struct
    {
        int length;
        int slotCount;
    } cases[] = {{16, 1}, {17, 2}, {31, 2}, {32, 3}, {40, 3}};
    for (const auto &c : cases) {
        startE();
        // Running letters rather than one repeated, so that a piece cut at the wrong character
        // does not match.
        QString value;
        for (int i = 0; i < c.length; ++i)
            value += QChar(QLatin1Char('a' + i % 26));
        write(value, 1, QStringLiteral("5"));
        EXPECT_EQ(NCAMPI - 1, c.slotCount) << c.length;
        const QString upper = value.toUpper();
        EXPECT_EQ(field(RECORDCORRENTE, 90, 24), QStringLiteral("ST001005") + upper.left(16));
        if (c.slotCount >= 2) {
            EXPECT_EQ(field(RECORDCORRENTE, 114, 24),
                      QStringLiteral("ST001005+") + upper.mid(16, 15).leftJustified(15));
        }
    }
}

// Slot 75 begins at 90 + 74 × 24 = 1866 and ends at 1889, which leaves the 8 blanks before the
// closing letter. A value may be split between two records: the new one opens with the
// continuation, plus sign included, and not with a fresh first slot.
TEST_F(RecordEngine, SeventySixthSlotStartsNextRecordWithSameHeader)
{
    startE(3);
    for (int i = 1; i <= 74; ++i)
        write(QStringLiteral("X"), i);
    // A 40-character value whose first slot is the 75th: its two continuations open the next.
    write(QString(40, QLatin1Char('Q')), 75);
    write(QStringLiteral("Y"), 76);
    CHIUDIRECORD();
    const QStringList rows = staged();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(field(rows[0], 1866, 24), QStringLiteral("ST075001") + QString(16, QLatin1Char('Q')));
    EXPECT_EQ(field(rows[0], 1890, 8), QString(8, QLatin1Char(' ')));
    EXPECT_EQ(field(rows[1], 1, 89), field(rows[0], 1, 89));
    EXPECT_EQ(field(rows[1], 18, 8), QStringLiteral("00000003"));
    EXPECT_EQ(field(rows[1], 90, 24), QStringLiteral("ST075001+") + QString(15, QLatin1Char('Q')));
    EXPECT_EQ(field(rows[1], 114, 24), QStringLiteral("ST075001+") + QString(9, QLatin1Char('Q')) +
                                           QString(6, QLatin1Char(' ')));
    EXPECT_EQ(field(rows[1], 138, 24), QStringLiteral("ST076001Y               "));
    // The count covers the record closed by the overflow as well as the one closed by the explicit
    // call.
    EXPECT_EQ(NRECORDAZIENDA[0], 2);
}

// A code is always 8 characters: two for QUADRO, three for the row, three for the column. The
// column is trimmed before it is filled with zeros, so " 6 " gives 006. Fixed widths matter
// because the value follows directly, with no separator.
TEST_F(RecordEngine, FieldCodesPadRowAndColumn)
{
    const struct
    {
        const char *quadro;
        double row;
        const char *column;
        const char *code;
    } cases[] = {{"DB", 7, "A07", "DB007A07"},
                 {"DB", 1, "7", "DB001007"},
                 {"DA", 0, "0", "DA000000"},
                 {"SX", 41, " 6 ", "SX041006"},
                 // Rows beyond three digits keep their last three, a negative row its sign.
                 {"DB", 1234, "1", "DB234001"},
                 {"DB", -5, "1", "DB0-5001"}};
    for (const auto &c : cases) {
        QUADRO = QString::fromLatin1(c.quadro);
        COMPONICAMPO(QStringLiteral("v"), c.row, QString::fromLatin1(c.column));
        EXPECT_EQ(CAMPOCOMPOSTO, QString::fromLatin1(c.code) + QStringLiteral("V"));
    }
}

// Writers take the value by reference and may change it, so a case states two results: what
// reaches the record, and what the caller is left holding.
struct WriterCase
{
    const char *name;
    void (*writer)(double, const QString &, QString &);
    const char *value;
    const char *slot;  // value of the slot written, nullptr when none
    const char *after; // the caller's value afterwards
};

TEST_F(RecordEngine, ValueWritersWriteOrLeaveOut)
{
    // NUM looks only at the leading number: 0,50 reads as 0 and is left out, while 34,50 is
    // written whole. POS and NONZERO read the entire regional number, so POS writes 0,50 but not
    // -3. A blank or unreadable number leaves "0" with the caller; a readable one that is not
    // written stays untouched. The N writers fill with zeros and keep the last digits, 2007 giving
    // 07 in N2, whereas POS keeps the first 16 characters. ALFA puts capitals in the slot only.
    const WriterCase cases[] = {
        {"NUM empty", SCRIVICAMPONUM, "", nullptr, "0"},
        {"NUM 150", SCRIVICAMPONUM, "  150", "             150", "             150"},
        {"NUM 0,50", SCRIVICAMPONUM, "0,50", nullptr, "0,50"},
        {"NUM 34,50", SCRIVICAMPONUM, "34,50", "           34,50", "           34,50"},
        {"NUM -3", SCRIVICAMPONUM, "-3", "              -3", "              -3"},
        {"POS 0,50", SCRIVICAMPOPOS, "0,50", "            0,50", "            0,50"},
        {"POS -3", SCRIVICAMPOPOS, "-3", nullptr, "-3"},
        {"POS ABC", SCRIVICAMPOPOS, "ABC", nullptr, "0"},
        {"NONZERO -3", SCRIVICAMPONONZERO, "-3", "              -3", "              -3"},
        {"CF partita IVA", SCRIVICAMPOCF, "01234567890", "01234567890     ", "01234567890     "},
        {"CF 10 chars", SCRIVICAMPOCF, "0123456789", nullptr, "0123456789"},
        {"N2 7", SCRIVICAMPON2, "7", "              07", "              07"},
        {"N5 123", SCRIVICAMPON5, "123", "           00123", "           00123"},
        {"N5 0", SCRIVICAMPON5, "0", nullptr, "0"},
        {"N2 2007", SCRIVICAMPON2, " 2007 ", "              07", "              07"},
        {"N3 blanks inside", SCRIVICAMPON3, " 5 ", "             005", "             005"},
        {"N10 eleven digits", SCRIVICAMPON10, "12345678901", "      2345678901",
         "      2345678901"},
        {"N2 blank", SCRIVICAMPON2, "  ", nullptr, "0"},
        {"POS blank", SCRIVICAMPOPOS, "   ", nullptr, "0"},
        {"POS empty", SCRIVICAMPOPOS, "", nullptr, "0"},
        {"NONZERO blank", SCRIVICAMPONONZERO, " ", nullptr, "0"},
        {"POS twenty digits", SCRIVICAMPOPOS, "12345678901234567890", "1234567890123456",
         "1234567890123456"},
        {"ALFA mi", SCRIVICAMPOALFA, "  mi ", "MI              ", "mi              "},
        {"TESTO blank", SCRIVICAMPOTESTO, "   ", nullptr, "   "},
        {"DEC 12,5", SCRIVICAMPODEC, "12,5", "           12,50", "           12,50"},
        {"DEC 0", SCRIVICAMPODEC, "0", nullptr, "0"},
        {"DEC blank", SCRIVICAMPODEC, "  ", nullptr, "0"},
        {"DEC -0,00", SCRIVICAMPODEC, " -0,00", nullptr, " -0,00"},
        {"DEC 0,01", SCRIVICAMPODEC, "0,01", "            0,01", "            0,01"},
        {"DEC 1.234,5", SCRIVICAMPODEC, "1.234,5", "         1234,50", "         1234,50"},
        {"DEC abc", SCRIVICAMPODEC, "abc", nullptr, "0"},
        // Numbers in every shape the regional reading takes, and some it refuses.
        {"POS -0,00", SCRIVICAMPOPOS, "   -0,00", nullptr, "   -0,00"},
        {"POS 1.234,5", SCRIVICAMPOPOS, "1.234,5", "         1.234,5", "         1.234,5"},
        {"POS +5", SCRIVICAMPOPOS, "+5", "              +5", "              +5"},
        {"POS 12,", SCRIVICAMPOPOS, " 12, ", "             12,", "             12,"},
        {"POS ,5", SCRIVICAMPOPOS, ",5", "              ,5", "              ,5"},
        {"POS 0,0a", SCRIVICAMPOPOS, "0,0a", nullptr, "0"},
        {"POS 1,2,3", SCRIVICAMPOPOS, "1,2,3", nullptr, "0"},
        {"POS - 5", SCRIVICAMPOPOS, "- 5", nullptr, "0"},
        {"NONZERO 0000,00", SCRIVICAMPONONZERO, "  0000,00  ", nullptr, "  0000,00  "},
        {"NONZERO -0,01", SCRIVICAMPONONZERO, "-0,01", "           -0,01", "           -0,01"},
        // The leading number: blanks anywhere are passed over, the first other character ends it.
        {"NUM 0.5", SCRIVICAMPONUM, "  0.5", "             0.5", "             0.5"},
        {"NUM 0 0 1", SCRIVICAMPONUM, " 0 0 1", "           0 0 1", "           0 0 1"},
        {"NUM -.0", SCRIVICAMPONUM, "-.0", nullptr, "-.0"},
        {"NUM 00x7", SCRIVICAMPONUM, "00x7", nullptr, "00x7"},
        {"NUM 0.0.1", SCRIVICAMPONUM, "0.0.1", nullptr, "0.0.1"},
        {"NUM +0,", SCRIVICAMPONUM, "+0,", nullptr, "+0,"},
        // Upper case beyond ASCII keeps each character's length.
        {"ALFA accents", SCRIVICAMPOALFA, "\xc3\xa0\xc3\xa9\xc3\x9f",
         "\xc3\x80\xc3\x89\xc3\x9f             ", "\xc3\xa0\xc3\xa9\xc3\x9f             "},
    };
    // Each case opens a record of its own, so the slot under test is always the first and its
    // value starts at 98, past the 8 characters of code.
    for (const WriterCase &c : cases) {
        startE();
        // The caller's value is a variable apart from VALORECAMPO here; the case where they are
        // one and the same behaves differently and has its own test.
        VALORECAMPO = QStringLiteral("untouched");
        QString value = QString::fromUtf8(c.value);
        c.writer(1, QStringLiteral("1"), value);
        if (c.slot) {
            ASSERT_EQ(NCAMPI, 2) << c.name;
            EXPECT_EQ(field(RECORDCORRENTE, 98, 16), QString::fromUtf8(c.slot)) << c.name;
        } else {
            EXPECT_EQ(NCAMPI, 1) << c.name;
        }
        EXPECT_EQ(value, QString::fromUtf8(c.after)) << c.name;
    }
}

// Passing VALORECAMPO itself makes the global and the caller's value the same string. The writer
// empties the global when it writes nothing, so -3 is lost here, while the table's -3 in a
// separate variable survives. When it does write, the padded value remains.
TEST_F(RecordEngine, PositiveWriterEmptiesValorecampoWhenItWritesNothing)
{
    startE();
    VALORECAMPO = QStringLiteral("-3");
    SCRIVICAMPOPOS(1, QStringLiteral("1"), VALORECAMPO);
    EXPECT_TRUE(VALORECAMPO.isEmpty());
    VALORECAMPO = QStringLiteral("5");
    SCRIVICAMPOPOS(1, QStringLiteral("1"), VALORECAMPO);
    EXPECT_EQ(VALORECAMPO, QStringLiteral("               5"));
}

TEST_F(RecordEngine, AmountsTruncatedOrWithDecimals)
{
    const struct
    {
        int notTruncated;
        double amount;
        int width;
        const char *text;
    } cases[] = {{0, 34.99, 13, "           34"},     {0, 0.99, 13, "            0"},
                 {0, -0.5, 13, "           -1"},      {1, 0, 13, "         0,00"},
                 {1, 34.5, 13, "        34,50"},      {1, -12.3, 10, "    -12,30"},
                 {0, 1234567890.0, 10, "1234567890"}, {0, 25.0, 18, "                25"}};
    for (const auto &c : cases) {
        SWNONTRONCATI = c.notTruncated;
        CALCIMPORTI(c.amount, c.width);
        EXPECT_EQ(VALORECAMPO, QString::fromLatin1(c.text)) << c.amount;
        EXPECT_TRUE(IMPORTOECCEDENTE.isEmpty()) << c.amount;
    }
}

// Leading digits never vanish: an amount wider than its field, or than the 16 characters of a
// slot, comes back whole and flagged.
TEST_F(RecordEngine, AmountsWiderThanTheirFieldAreFlaggedNotCut)
{
    // Two limits apply, and the smaller one counts. 12345678,90 has 11 characters for a width of
    // 10. 12345678901234,50 would fit its width of 18, yet its 17 characters exceed a slot.
    // IMPORTOECCEDENTE then holds the same full text as VALORECAMPO.
    const struct
    {
        int notTruncated;
        double amount;
        int width;
        const char *text;
    } cases[] = {{0, 12345678901.0, 10, "12345678901"},
                 {0, 12345678901234.5, 13, "12345678901234"},
                 {1, 12345678.90, 10, "12345678,90"},
                 {1, 123456789012.5, 14, "123456789012,50"},
                 {1, 12345678901234.5, 18, "12345678901234,50"},
                 {0, 12345678901234500.0, 18, "12345678901234500"}};
    for (const auto &c : cases) {
        SWNONTRONCATI = c.notTruncated;
        CALCIMPORTI(c.amount, c.width);
        EXPECT_EQ(VALORECAMPO, QString::fromLatin1(c.text)) << c.amount;
        EXPECT_EQ(IMPORTOECCEDENTE, QString::fromLatin1(c.text)) << c.amount;
    }
    // The flag describes the latest amount only, so a caller has to look at it before converting
    // another.
    SWNONTRONCATI = 0;
    CALCIMPORTI(5, 10);
    EXPECT_TRUE(IMPORTOECCEDENTE.isEmpty()) << "a fitting amount clears the flag";
}

} // namespace

// The bytes of a record: printable ASCII upper-cased as it stands, every other character through
// the code page, each in its own place, whatever stands around it.
TEST_F(RecordEngine, RecordBytesTakeEachCharacterByItself)
{
    // The range runs over control characters, ASCII, Latin-1 and the letters just after it, so it
    // includes characters that take the direct path and characters that need the code page.
    for (char16_t u = 0; u < 0x250; ++u) {
        const QChar c(u);
        const bool printable = u >= 0x20 && u <= 0x7e;
        const char expected = printable ? char(u >= 'a' && u <= 'z' ? u - 32 : u)
                                        : codepage::encodeRecord(codepage::upper(QString(c))).at(0);
        // The neighbours are chosen at the edges: a and z must change, while the backquote and the
        // opening brace stand just outside that range and the tilde is the last printable one. Six
        // bytes for six characters means that no character may grow or vanish, since positions in
        // the file depend on it.
        const QByteArray bytes = recordBytes(QStringLiteral("az") + c + QStringLiteral("`{~"));
        ASSERT_EQ(bytes.size(), 6) << int(u);
        EXPECT_EQ(bytes.left(2), QByteArray("AZ")) << int(u);
        EXPECT_EQ(bytes.at(2), expected) << int(u);
        EXPECT_EQ(bytes.mid(3), QByteArray("`{~")) << int(u);
    }
    EXPECT_EQ(recordBytes(QString()), QByteArray());
}

// A run's statements belong to the database they were prepared on: records staged after the year
// database was closed and opened again go into the database open now.
TEST_F(RecordEngine, StagingFollowsTheDatabaseOpenNow)
{
    startE();
    write(QStringLiteral("before"));
    CHIUDIRECORD();
    // The table is closed before its database, and both globals are assigned again, because the
    // engine reaches the staging table through them.
    RSSUPPMAGNETICO.close();
    DATABASE.close();
    DATABASE = db::Database::open(office.yearDatabase());
    RSSUPPMAGNETICO = DATABASE.openTable(QStringLiteral("SUPPMAGNETICO"));
    // No new header is requested: after a close the engine continues with an empty record under
    // the same header, so this value lands in the first slot, at position 90.
    write(QStringLiteral("after"));
    CHIUDIRECORD();
    const QStringList rows = staged();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(field(rows[0], 90, 14), QStringLiteral("ST001001BEFORE"));
    EXPECT_EQ(field(rows[1], 90, 13), QStringLiteral("ST001001AFTER"));
    endStaging();
}
