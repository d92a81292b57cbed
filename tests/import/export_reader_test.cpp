// The reading of the export files: the conversion rules, the upper-casing in the code page, the
// framing in whole records, and the layout tables themselves.
#include "export_builder.h"
#include "export_reader.h"

#include "codepage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

using namespace payroll;

namespace {

struct RuleCase
{
    const char *what;
    Rule rule;
    int length;
    QString raw;
    QVariant expected;
};

QVariant convert(Rule rule, int length, const QString &raw)
{
    static const char *name = "X";
    const ExportField field{name, 1, length, rule, "K"};
    return fieldValue(QUADST, field, raw, 1);
}

} // namespace

TEST(ExportRules, EachRuleGivesTheStoredValue)
{
    const RuleCase cases[] = {
        {"text trims both sides", Rule::Text, 10, "  ALFA SRL", QString("ALFA SRL")},
        {"text of blanks is empty", Rule::Text, 4, "    ", QString("")},
        {"text keeps inner blanks", Rule::Text, 8, " A  B   ", QString("A  B")},
        {"as read keeps a blank", Rule::AsRead, 1, " ", QString(" ")},
        {"code fills zeros on the left", Rule::Code, 3, "7  ", QString("007")},
        {"code of blanks is zeros", Rule::Code, 8, "        ", QString("00000000")},
        {"full code unchanged", Rule::Code, 8, "20070131", QString("20070131")},
        {"code keeps an inner blank", Rule::Code, 6, "2006 1", QString("2006 1")},
        {"code keeps a letter", Rule::Code, 1, "A", QString("A")},
        {"date unchanged", Rule::Date, 8, "20070131", QString("20070131")},
        {"date of a leap year's 29 February", Rule::Date, 8, "20080229", QString("20080229")},
        {"blank date is zeros", Rule::Date, 8, "        ", QString("00000000")},
        {"date of zeros", Rule::Date, 8, "00000000", QString("00000000")},
        {"date written without a leading zero", Rule::Date, 8, " 9991231", QString("09991231")},
        {"fiscal code at the right", Rule::FiscalCode, 16, "     01234567890",
         QString("01234567890     ")},
        {"fiscal code at the left", Rule::FiscalCode, 16, "01234567890     ",
         QString("01234567890     ")},
        {"full fiscal code", Rule::FiscalCode, 16, "RSSMRA80A01H501U", QString("RSSMRA80A01H501U")},
        {"blank fiscal code", Rule::FiscalCode, 16, QString(16, ' '), QString(16, ' ')},
        {"amount with decimal comma", Rule::Amount, 14, "00000000012,50", 12.5},
        {"amount of zeros", Rule::Amount, 14, "00000000000000", 0.0},
        {"negative amount", Rule::Amount, 14, "-0000000012,50", -12.5},
        {"amount with the sign after it", Rule::Amount, 14, "0000000012,50-", -12.5},
        {"amount of blanks reads as nothing paid", Rule::Amount, 14, QString(14, ' '), 0.0},
        {"count of digits", Rule::Count, 14, "00000000000012", qint64(12)},
        {"count with a letter", Rule::Count, 3, "12A", 0},
        {"count of blanks", Rule::Count, 3, "   ", 0},
        {"count of a lone sign", Rule::Count, 3, " + ", 0},
        {"zero constant", Rule::Zero, 0, "", 0},
        {"text constant", Rule::Constant, 0, "", QString("K")},
    };
    for (const RuleCase &c : cases) {
        const QVariant got = convert(c.rule, c.length, c.raw);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << got.toString().toStdString();
        if (c.expected.typeId() == QMetaType::Double) {
            EXPECT_EQ(got.typeId(), QMetaType::Double) << c.what;
        }
    }
}

// An amount is the number nearest to its digits, however many there are: the same double the C++
// library reads from the same digits with a decimal point.
TEST(ExportRules, AnAmountIsTheNearestNumberToItsDigits)
{
    QStringList texts = {
        "00000000012,50",
        "00000000000,01",
        "99999999999,99",
        "0,1",
        "0,3",
        "123456789012345",
        "999999999999999",
        "1234567890123456",
        "12345678901234567",
        "9007199254740993",
        "0,000000000000001",
        "1,0000000000000001",
        "12,",
        ",5",
        "-0,00",
        "0000000000000,00-",
        "4503599627370497,5",
        "1,7976931348623157",
        "00000000000000",
        "-00000012345,67",
    };
    // Amounts as the payroll program writes them, cents of every size and sign.
    for (qint64 cents = 1; cents < 10'000'000'000'000LL; cents = cents * 7 + 3)
        for (const char *sign : {"", "-"})
            texts << QString::fromLatin1(sign) + QString::number(cents / 100) + u',' +
                         QString::number(cents % 100).rightJustified(2, u'0');
    for (const QString &text : std::as_const(texts)) {
        SCOPED_TRACE(text.toStdString());
        QString plain = text;
        bool negative = false;
        if (plain.endsWith(u'-') || plain.startsWith(u'-')) {
            negative = true;
            plain.remove(u'-');
        }
        const QByteArray dotted = plain.replace(u',', u'.').toLatin1();
        double expected = 0;
        const auto read =
            std::from_chars(dotted.constData(), dotted.constData() + dotted.size(), expected);
        ASSERT_EQ(read.ptr, dotted.constData() + dotted.size());
        if (negative)
            expected = -expected;
        const QVariant got = convert(Rule::Amount, int(text.size()), text);
        ASSERT_EQ(got.typeId(), QMetaType::Double);
        const double value = got.toDouble();
        // Exactly equal, and a zero is never a negative zero.
        EXPECT_EQ(value, expected) << QString::number(value, 'g', 17).toStdString();
        EXPECT_FALSE(value == 0 && std::signbit(value));
    }
}

TEST(ExportRules, AnAmountThatIsNoNumberNamesFileRecordAndField)
{
    const ExportField field = QUADST.fields[QUADST.indexOf("ST_2")];
    try {
        fieldValue(QUADST, field, QString(field.from - 1, ' ') + "0000000012A,50", 7);
        FAIL() << "a letter in an amount was taken";
    } catch (const ExportError &e) {
        EXPECT_TRUE(e.message().contains("QUADST.T07")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("record 7")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("ST_2")) << e.message().toStdString();
    }
}

// An amount has one form; anything else refuses the set, naming the file, the record, the field
// and the value, rather than being read another way (a dot as a thousands separator would store
// "12.50" as 1250).
TEST(ExportRules, AnAmountOutsideTheExportFormIsRefused)
{
    const char *const values[] = {
        "00000000012.50", "    1.234,50  ", "0000000012,5,0", "00000000012 50", "+-000000012,50",
        "-000000012,50-", "     ,        ", "    -         ", "0000000012E+02", "000000001250%%",
    };
    const ExportField field = QUADST.fields[QUADST.indexOf("ST_2")];
    for (const char *v : values) {
        SCOPED_TRACE(v);
        const QString raw = QString::fromLatin1(v);
        try {
            const QVariant got = fieldValue(QUADST, field, QString(field.from - 1, ' ') + raw, 3);
            ADD_FAILURE() << "taken as " << got.toString().toStdString();
        } catch (const ExportError &e) {
            for (const QString &part : {QStringLiteral("QUADST.T07"), QStringLiteral("record 3"),
                                        QStringLiteral("ST_2"), QStringLiteral("\"") + raw + u'"'})
                EXPECT_TRUE(e.message().contains(part)) << e.message().toStdString();
        }
    }
}

// A date names a day of the calendar or none (all zeros): anything else refuses the set as an
// amount that is no number does, naming the file, the record, the field and the value.
TEST(ExportRules, ADateThatNamesNoDayIsRefused)
{
    const char *const values[] = {
        "20071332",                                     // month 13
        "31022007",                                     // day, month and year the wrong way round
        "99999999", "20070229",                         // no 29 February in 2007
        "20070431", "20070100", "20070015", "00000615", // no year
        "00991231",                                     // a year the entry windows do not take
        "1975    ",                                     // zero-filled to 00001975
        "2007 1 1", "2007-1-1", "200701AB", "0000000A",
    };
    struct Field
    {
        const ExportLayout *layout;
        const char *name;
    };
    const Field fields[] = {{&FRONTE, "FR_13"},     {&SOSTITUT, "ASOST_4"}, {&ANAGPERC, "PERC_4"},
                            {&ANAGPARC, "APARC_4"}, {&QUADST, "ST_14"},     {&QUADIP2, "LDIP2_7"},
                            {&QUADIP3, "LDIP3_129"}};
    for (const Field &f : fields) {
        const ExportField &field = f.layout->fields[f.layout->indexOf(f.name)];
        ASSERT_EQ(field.rule, Rule::Date) << f.name;
        for (const char *v : values) {
            SCOPED_TRACE(std::string(f.name) + " " + v);
            const QString raw = QString::fromLatin1(v);
            QString record(f.layout->recordLength, u' ');
            record.replace(field.from - 1, field.length, raw);
            try {
                const QVariant got = fieldValue(*f.layout, field, record, 4);
                ADD_FAILURE() << "taken as " << got.toString().toStdString();
            } catch (const ExportError &e) {
                EXPECT_TRUE(e.message().contains("data non valida")) << e.message().toStdString();
                for (const QString &part :
                     {QString::fromLatin1(f.layout->fileName), QStringLiteral("record 4"),
                      QString::fromLatin1(f.name), QStringLiteral("\"") + raw + u'"'})
                    EXPECT_TRUE(e.message().contains(part)) << e.message().toStdString();
            }
        }
    }
}

// Control characters and the bytes the code page leaves undefined would be stored, printed and
// written into the telematic file as they stand: read from a file, any field holding one refuses
// the set, whatever its rule.
TEST(ExportRules, ControlAndUndefinedBytesInAnyFieldAreRefused)
{
    struct Case
    {
        const char *field;
        char byte;
        const char *code; // as the message names it; empty when the byte has no character
    };
    const Case cases[] = {
        {"ST_7", '\0', "00"},      {"ST_7", '\r', "0D"},      {"ST_7", '\n', "0A"},
        {"ST_7", '\t', "09"},      {"ST_7", '\x7f', "7F"},    {"ST_7", '\x81', nullptr},
        {"ST_7", '\x8d', nullptr}, {"ST_7", '\x8f', nullptr}, {"ST_7", '\x90', nullptr},
        {"ST_7", '\x9d', nullptr}, {"CFS", '\0', "00"},       {"CODAZI", '\n', "0A"},
        {"ST_2", '\0', "00"},      {"ST_1", '\x81', nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " byte " + std::to_string(quint8(c.byte)));
        QTemporaryDir dir;
        txtest::ExportRecord good(QUADST), bad(QUADST);
        good.set("ST_7", "NOTE").amount("ST_2", 1);
        bad.set("ST_7", "NOTE").amount("ST_2", 1).set("CFS", "RSSMRA80A01H501U");
        QByteArray second = bad.bytes();
        const ExportField &f = QUADST.fields[QUADST.indexOf(c.field)];
        second[f.from] = c.byte; // the field's second character
        QFile out(dir.path() + "/QUADST.T07");
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(good.bytes() + second);
        out.close();
        ExportFile file(QUADST, dir.path());
        QVariantList values;
        EXPECT_NO_THROW(readFields(QUADST, file.record(0), 1, values));
        try {
            readFields(QUADST, file.record(1), 2, values);
            ADD_FAILURE() << "the byte was taken";
        } catch (const ExportError &e) {
            const QString m = e.message();
            EXPECT_TRUE(m.contains("QUADST.T07") && m.contains("record 2") &&
                        m.contains(QString::fromLatin1(c.field)))
                << m.toStdString();
            EXPECT_TRUE(m.contains("carattere non ammesso")) << m.toStdString();
            if (c.code) {
                EXPECT_TRUE(m.contains(QStringLiteral("codice %1").arg(QLatin1String(c.code))))
                    << m.toStdString();
            }
        }
    }
    // Every other byte of the code page is a character a field may hold.
    QString all;
    for (int b = 0x20; b <= 0xFF; ++b)
        if (b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            all += codepage::decode(QByteArray(1, char(b)));
    const ExportField notes = QUADST.fields[QUADST.indexOf("ST_7")];
    for (qsizetype at = 0; at < all.size(); at += notes.length) {
        const QString chunk = all.mid(at, notes.length).leftJustified(notes.length);
        EXPECT_NO_THROW(fieldValue(QUADST, notes, QString(notes.from - 1, ' ') + chunk, 1))
            << chunk.toStdString();
    }
}

// A record the caller holds stays as it was while later records are read, even from another part
// of the file.
TEST(ExportFiles, ARecordOutlivesTheReadingOfOthers)
{
    QTemporaryDir dir;
    QList<txtest::ExportRecord> records;
    for (int i = 0; i < 4000; ++i)
        records << txtest::ExportRecord(QUADST).set("ST_7", QString::number(i));
    txtest::writeExportFile(dir.path(), QUADST, records);
    ExportFile file(QUADST, dir.path());
    const QString first = file.record(0);
    const QString last = file.record(3999);
    const QString middle = file.record(2000);
    EXPECT_EQ(first.mid(115, 4), QStringLiteral("0   "));
    EXPECT_EQ(last.mid(115, 4), QStringLiteral("3999"));
    EXPECT_EQ(middle.mid(115, 4), QStringLiteral("2000"));
}

TEST(ExportRules, UpperCasingKeepsEveryCharacterInItsPlace)
{
    QString text = QString::fromUtf8("nicolò àèéìòù ß µ ÿ œ abc 123");
    const qsizetype length = text.size();
    upperCaseInPlace(text);
    EXPECT_EQ(text, QString::fromUtf8("NICOLÒ ÀÈÉÌÒÙ ß µ Ÿ Œ ABC 123"));
    EXPECT_EQ(text.size(), length);
}

TEST(ExportFiles, OnlyWholeRecordsAreRead)
{
    QTemporaryDir dir;
    txtest::ExportRecord a(QUADST), b(QUADST), c(QUADST);
    a.set("ST_7", "uno");
    b.set("ST_7", "due");
    c.set("ST_7", QString::fromUtf8("tré"));
    txtest::writeExportFile(dir.path(), "quadst.t07", {a, b, c}, QByteArray(20, 'x'));
    ExportFile file(QUADST, dir.path());
    ASSERT_TRUE(file.exists()) << "the name is matched whatever its case";
    EXPECT_EQ(file.recordCount(), 3);
    EXPECT_FALSE(file.isWhole());
    const QString third = file.record(2);
    EXPECT_EQ(third.size(), 146);
    EXPECT_EQ(third.mid(115, 3), QString::fromUtf8("TRÉ"));
    EXPECT_EQ(file.record(0).mid(115, 3), QString("UNO"));
    EXPECT_THROW(file.record(3), ExportError);
}

TEST(ExportFiles, AMissingFileIsNotThere)
{
    QTemporaryDir dir;
    ExportFile file(FRONTE, dir.path());
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(file.recordCount(), 0);
}

// The layout tables are data typed from the record descriptions: a wrong row would silently
// shift a field. Every field read must lie inside its record, no two may overlap, and the
// employee certification parts are read up to the documented last character.
TEST(ExportLayouts, FieldsLieInsideTheRecordWithoutOverlapping)
{
    struct Expect
    {
        const ExportLayout *layout;
        int fields;
        int lastRead;
    };
    const Expect layouts[] = {
        {&FRONTE, 107, 1454},  {&SOSTITUT, 13, 201}, {&ANAGPERC, 20, 253}, {&ANAGPARC, 17, 306},
        {&PARCELLE, 26, 258},  {&QUADST, 18, 146},   {&QUADIP1, 80, 960},  {&QUADIP2, 129, 1139},
        {&QUADIP3, 144, 1490}, {&QUADIP4, 73, 784},
    };
    for (const Expect &e : layouts) {
        const ExportLayout &l = *e.layout;
        EXPECT_EQ(int(l.fields.size()), e.fields) << l.fileName;
        QByteArray used(l.recordLength, 0);
        int last = 0;
        for (const ExportField &f : l.fields) {
            if (f.from == 0) {
                EXPECT_TRUE(f.rule == Rule::Zero || f.rule == Rule::Constant) << f.name;
                continue;
            }
            ASSERT_GE(f.from, 1) << f.name;
            ASSERT_LE(f.from + f.length - 1, l.recordLength) << l.fileName << " " << f.name;
            for (int p = f.from; p < f.from + f.length; ++p) {
                EXPECT_EQ(used[p - 1], 0) << l.fileName << " " << f.name << " overlaps at " << p;
                used[p - 1] = 1;
            }
            last = std::max(last, f.from + f.length - 1);
        }
        EXPECT_EQ(last, e.lastRead) << l.fileName;
    }
}
