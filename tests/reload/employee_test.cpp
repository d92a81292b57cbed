// The employee-certification loader: the keys and their places, the joined boxes, the read-back
// rule of every kind of field, the boundaries of certifications, payees, agents, heirs and the
// deceased, and a declaration refused whole.

#include "employee.h"
#include "load.h"

#include "import_fixture.h"
#include "shared_state.h"
#include "tests/support/temp_archive.h"

#include <gtest/gtest.h>

namespace {

using reload::EmployeeCertification;

// ---- gathering ----------------------------------------------------------------------------------

// The element a key lands in, as text: "" when it landed nowhere.
QString landed(const EmployeeCertification &c, const char *where, int element)
{
    // The element number is an index into the array, which for some joined boxes is not the number
    // in the key: DBB12 is looked for at element 112, DBA40 at 140, while DBA80 stays at 80. The
    // two boxes A07 and A10 are single strings, so the element is not used for them.
    const QString w = QString::fromLatin1(where);
    if (w == QLatin1String("DA"))
        return c.CERTDA[std::size_t(element)];
    if (w == QLatin1String("DB1"))
        return c.CERTDB1[std::size_t(element)];
    if (w == QLatin1String("A07"))
        return c.CERTDBA07;
    if (w == QLatin1String("A10"))
        return c.CERTDBA10;
    if (w == QLatin1String("DB2"))
        return c.CERTDB2[std::size_t(element)];
    if (w == QLatin1String("DC"))
        return c.CERTDC[std::size_t(element)];
    // Whatever is not one of the places above is read from CERTDD, so a misspelt place in a case
    // would look there instead of failing by itself.
    return c.CERTDD[std::size_t(element)];
}

TEST(EmployeeGathering, KeysLandInTheirElements)
{
    // One key gathered into an empty certification: the place it must reach, and the text that
    // must then stand in the whole element, not only in the part the key fills.
    struct Case
    {
        const char *key;
        const char *value;
        const char *where;
        int element;
        const char *expected;
    };
    // Plain columns are stored trimmed and otherwise as they came. A part of a joined DB box takes
    // two digits of four: DBB12 with "5" gives "00" and "05", DBA80 with "123" keeps the last two
    // digits and gives "2300". DC element 36 is ten characters, two, two and six, filled with
    // blanks: DCC36 with "ABCDEFG" leaves four blanks and keeps the first six letters.
    const Case cases[] = {
        {"DA002", " ROSSI ", "DA", 2, "ROSSI"},
        {"DA016", "H501", "DA", 16, "H501"},
        {"DB001", "1234,56", "DB1", 1, "1234,56"},
        {"DB068", "X", "DB1", 68, "X"},
        {"DBA07", "7", "A07", 0, "7"},
        {"DBA10", "10", "A10", 0, "10"},
        {"DB069", "69", "DB2", 69, "69"},
        // Compared as texts: DB095 to DB099 and DB100 to DB111.
        {"DB095", "95", "DB2", 95, "95"},
        {"DB100", "100", "DB2", 100, "100"},
        {"DB111", "111", "DB2", 111, "111"},
        {"DB183", "183", "DB2", 183, "183"},
        {"DBB12", "5", "DB2", 112, "0005"},
        {"DBA40", "3", "DB2", 140, "0300"},
        {"DBA80", "123", "DB2", 80, "2300"},
        {"DC001", "1", "DC", 1, "1"},
        {"DC084", "1", "DC", 84, "1"},
        {"DCB22", "2", "DC", 22, "02"},
        {"DCA22", "1", "DC", 22, "10"},
        {"DCC36", "ABCDEFG", "DC", 36, "    ABCDEF"},
        {"DCA36", "7", "DC", 36, "7         "},
        {"DD001", "5", "DD", 1, "5"},
        {"DD073", "0315", "DD", 73, "0315"},
        {"DD005", "1", "DD", 5, "1"},
    };
    for (const Case &c : cases) {
        // A new certification for each key, so that nothing gathered for an earlier case can make
        // a later one pass.
        EmployeeCertification cert;
        EXPECT_TRUE(
            reload::gatherKey(cert, QString::fromLatin1(c.key), QString::fromLatin1(c.value)))
            << c.key;
        EXPECT_EQ(landed(cert, c.where, c.element), QString::fromLatin1(c.expected)) << c.key;
    }
}

// A key without a place lands nowhere. The loader refuses the declaration for one that names a
// box all the same, whose value would be lost: a box read in parts written whole in digits, or a
// column with a letter out of its place, which falls within a range as a text but names no
// element by its leading digits. Any other key names no box and is passed over.
TEST(EmployeeGathering, KeysWithoutAPlaceLandNowhere)
{
    // The flag is what keyNamesABox must answer. DB080 or DC022 is a box that only its lettered
    // parts may fill, so it is true; DB01A sorts among the DB columns, so it is true as well.
    // DB184, DC085 and DD074 come just after the last column of their quadro and name nothing. A
    // DA key without a place is false even with a stray letter, as DA01A shows.
    const std::pair<const char *, bool> keys[] = {
        {"DA001", false}, {"DB080", true},  {"DB092", true},  {"DB112", true},  {"DB131", true},
        {"DB140", true},  {"DBB07", false}, {"DC022", true},  {"DC036", true},  {"DD074", false},
        {"DE001", false}, {"AU001", false}, {"DB01A", true},  {"DB10A", true},  {"DC01A", true},
        {"DD05X", true},  {"DB0A5", true},  {"DA01A", false}, {"DA017", false}, {"DB184", false},
        {"DBA11", false}, {"DC085", false},
    };
    for (const auto &[key, box] : keys) {
        EmployeeCertification cert;
        EXPECT_FALSE(reload::gatherKey(cert, QString::fromLatin1(key), QStringLiteral("9"))) << key;
        EXPECT_FALSE(cert.holdsPayee() || cert.holdsCertification()) << key;
        // These two boxes are looked at separately because they do not make a certification count
        // as held, so the check above would not notice a value that landed in one of them.
        EXPECT_TRUE(cert.CERTDBA07.isEmpty() && cert.CERTDBA10.isEmpty()) << key;
        EXPECT_EQ(reload::keyNamesABox(QString::fromLatin1(key)), box) << key;
    }
}

TEST(EmployeeGathering, JoinedBoxesTakeTheirPartsInAnyOrder)
{
    // The parts are gathered in the order listed, which is the point of the test; dc tells whether
    // the element is in CERTDC or in CERTDB2.
    struct Case
    {
        std::vector<std::pair<const char *, const char *>> parts;
        int element;
        const char *expected;
        bool dc;
    };
    // A part must write its own positions and leave the others as they are. "7" and "12" for box
    // 80 give "07" and "12", so "0712" whichever comes first. For box 36 the three parts arrive
    // backwards and still give "7 ", "12" and "ABCDEF". When a part never comes its positions keep
    // their filler: zeros in a DB box, blanks in box 36.
    const Case cases[] = {
        {{{"DBA80", "7"}, {"DBB80", "12"}}, 80, "0712", false},
        {{{"DBB80", "12"}, {"DBA80", "7"}}, 80, "0712", false},
        {{{"DBB31", "5"}}, 131, "0005", false},
        {{{"DCB22", "2"}, {"DCA22", "1"}}, 22, "12", true},
        {{{"DCC36", "ABCDEFG"}, {"DCB36", "12"}, {"DCA36", "7"}}, 36, "7 12ABCDEF", true},
        {{{"DCB36", "12"}}, 36, "  12      ", true},
    };
    for (const Case &c : cases) {
        EmployeeCertification cert;
        for (const auto &[key, value] : c.parts)
            reload::gatherKey(cert, QString::fromLatin1(key), QString::fromLatin1(value));
        EXPECT_EQ(c.dc ? cert.CERTDC[std::size_t(c.element)] : cert.CERTDB2[std::size_t(c.element)],
                  QString::fromLatin1(c.expected))
            << c.parts.front().first;
        // One part alone is enough for the certification to count as held.
        EXPECT_TRUE(cert.holdsCertification());
    }
}

TEST(EmployeeGathering, WhatCountsAsPayeeAndAsCertification)
{
    struct Case
    {
        const char *key;
        bool payee, certification;
    };
    // DA002 to DA012 are sampled at both ends as payee data. DA013 and DA016 are gathered, yet
    // they make neither a payee nor a certification, and the same goes for DBA07 and DBA10 when
    // they come alone. A column of DB, DC or DD makes a certification without making a payee.
    const Case cases[] = {
        {"DA002", true, false},  {"DA012", true, false},  {"DA013", false, false},
        {"DA016", false, false}, {"DBA07", false, false}, {"DBA10", false, false},
        {"DB001", false, true},  {"DB069", false, true},  {"DC084", false, true},
        {"DD073", false, true},
    };
    for (const Case &c : cases) {
        EmployeeCertification cert;
        reload::gatherKey(cert, QString::fromLatin1(c.key), QStringLiteral("1"));
        EXPECT_EQ(cert.holdsPayee(), c.payee) << c.key;
        EXPECT_EQ(cert.holdsCertification(), c.certification) << c.key;
    }
}

// ---- field rules --------------------------------------------------------------------------------

// The field as the certification sets it; an invalid value when it is left unassigned.
QVariant fieldAfter(const std::vector<std::pair<QString, QString>> &keys, int table,
                    const QString &field)
{
    // The keys go through gatherKey in the order given, then the row of one table is built and
    // searched by field name. An empty text is a valid QVariant, so a field set to "" can be told
    // from one left unassigned. A field name the table does not have also gives an invalid value.
    EmployeeCertification cert;
    for (const auto &[key, value] : keys)
        reload::gatherKey(cert, key, value);
    for (const reload::CertificationField &f : reload::certificationFields(cert, table))
        if (f.field == field)
            return f.value;
    return {};
}

// One line of a rule table: a single key at most is gathered, and a single field of the given
// table is looked at. An expected "" and an expected nullptr are different things: the first wants
// the field set to an empty text, the second wants it absent from the row.
struct RuleCase
{
    int table;
    const char *key;
    const char *value; // nullptr: the file has no such field
    const char *field;
    const char *expected; // nullptr: left unassigned
};

void check(const std::vector<RuleCase> &cases)
{
    for (const RuleCase &c : cases) {
        std::vector<std::pair<QString, QString>> keys;
        // A null value means the key is not gathered at all, which is not the same case as a key
        // that came with blanks.
        if (c.value)
            keys.emplace_back(QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        const QVariant v = fieldAfter(keys, c.table, QString::fromLatin1(c.field));
        const std::string where = std::string(c.key) + " '" + (c.value ? c.value : "(none)") + "'";
        if (!c.expected) {
            EXPECT_FALSE(v.isValid()) << where << " gave " << v.toString().toStdString();
            continue;
        }
        // A failed ASSERT leaves this function, so the remaining cases of the same list are not
        // run; the EXPECT checks let the list go on.
        ASSERT_TRUE(v.isValid()) << where;
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int)
            EXPECT_DOUBLE_EQ(v.toDouble(), QString::fromLatin1(c.expected).toDouble()) << where;
        else
            EXPECT_EQ(v.toString().toStdString(), c.expected) << where;
    }
}

TEST(EmployeeFieldRules, Amounts)
{
    // An amount has a decimal comma and is rounded to two places: "1234,567" becomes 1234.57. A
    // zero is an amount and is set, while blanks or a missing column leave the field out of the
    // row.
    check({
        {1, "DB001", "1234,56", "LDIP1_1", "1234.56"},
        {1, "DB001", "1234,567", "LDIP1_1", "1234.57"},
        {1, "DB001", "-15,5", "LDIP1_1", "-15.5"},
        {1, "DB001", "0", "LDIP1_1", "0"},
        {1, "DB001", "   ", "LDIP1_1", nullptr},
        {1, "DB001", nullptr, "LDIP1_1", nullptr},
        {1, "DBA07", "7,5", "LDIP1_74", "7.5"},
        {2, "DB073", "12,5", "LDIP2_5", "12.5"},
        {2, "DB165", "3", "LDIP2_73", "3"},
        {3, "DC004", "1000", "LDIP3_9", "1000"},
        {3, "DC058", "58", "LDIP3_109", "58"},
        {3, "DC059", "59", "LDIP3_110", "59"},
        {3, "DC078", "1,25", "LDIP3_143", "1.25"},
        {4, "DD002", "1234,56", "LDIP4_2", "1234.56"},
        {4, "DD069", "69", "LDIP4_62", "69"},
    });
}

TEST(EmployeeFieldRules, TextsYearsAndFlags)
{
    // Years keep the last four digits, filled with zeros on the left: "6" gives "0006" and "20061"
    // gives "0061". Two-digit fields do the same with two, so "123" gives "23". The strict flags
    // trim blanks and then want exactly "1", so "01" is "0"; the flags of DD go by the number, so
    // "01" and even "2" are "1" and "S" is "0". Missing years, flags and two-digit codes become
    // zeros, not empty texts.
    check({
        // Texts: trimmed, no zeros added, empty when absent.
        {1, "DB003", "45", "LDIP1_4", "45"},
        {1, "DB003", nullptr, "LDIP1_4", ""},
        {1, "DB047", " RSSMRA80A01H501U ", "LDIP1_37", "RSSMRA80A01H501U"},
        {2, "DB077", "12", "LDIP2_16", "12"},
        {2, "DB183", "Z", "LDIP2_101", "Z"},
        {3, "DC001", "1234567890", "LDIP3_3", "1234567890"},
        {4, "DD014", "5", "LDIP4_11", "5"},
        {4, "DD071", "00012", "LDIP4_64", "00012"},
        // Years.
        {1, "DB023", "2006", "LDIP1_59", "2006"},
        {1, "DB023", "6", "LDIP1_59", "0006"},
        {1, "DB023", "20061", "LDIP1_59", "0061"},
        {1, "DB067", nullptr, "LDIP1_56", "0000"},
        {2, "DB086", "6", "LDIP2_33", "0006"},
        {3, "DC025", "2006", "LDIP3_22", "2006"},
        {3, "DC025", nullptr, "LDIP3_22", "0000"},
        // Flags: exactly "1".
        {1, "DB034", " 1 ", "LDIP1_30", "1"},
        {1, "DB035", "01", "LDIP1_6", "0"},
        {1, "DB036", "S", "LDIP1_64", "0"},
        {1, "DB036", nullptr, "LDIP1_64", "0"},
        {2, "DB078", "1", "LDIP2_17", "1"},
        {3, "DC002", "1", "LDIP3_132", "1"},
        {3, "DC084", "X", "LDIP3_123", "0"},
        // Flags by number, quadro DD.
        {4, "DD036", "1", "LDIP4_29", "1"},
        {4, "DD036", "2", "LDIP4_29", "1"},
        {4, "DD037", "01", "LDIP4_30", "1"},
        {4, "DD037", "S", "LDIP4_30", "0"},
        {4, "DD037", nullptr, "LDIP4_30", "0"},
        // Two digits.
        {4, "DD001", "5", "LDIP4_1", "05"},
        {4, "DD038", "12", "LDIP4_31", "12"},
        {4, "DD043", "123", "LDIP4_36", "23"},
        {4, "DD051", nullptr, "LDIP4_44", "00"},
        // The printed flag.
        {1, "DB001", nullptr, "LDIP1_57", "N"},
    });
}

TEST(EmployeeFieldRules, DatesDayMonthsAndMonthStrings)
{
    // Dates turn from day first to year first: "01032006" is stored as "20060301". Four-digit
    // columns swap their two pairs, "0315" to "1503", and give "0000" for what is no number. Month
    // strings are stored reversed, a "1" of the file as "0", and only the first twelve characters
    // count. Two cases do not follow plain reversal: twelve "0" stay twelve "0", and "01" gives
    // "10" followed by ten "0".
    check({
        {2, "DB074", "01032006", "LDIP2_6", "20060301"},
        {2, "DB075", nullptr, "LDIP2_7", "00000000"},
        {3, "DC038", "15032006", "LDIP3_89", "20060315"},
        {3, "DC039", "0", "LDIP3_90", "00000000"},
        {3, "DC040", "00000000", "LDIP3_91", "00000000"},
        {3, "DC064", nullptr, "LDIP3_129", "00000000"},
        {3, "DC081", "0315", "LDIP3_120", "1503"},
        {3, "DC082", "0000", "LDIP3_121", "0000"},
        {3, "DC082", nullptr, "LDIP3_121", "0000"},
        {4, "DD072", "0315", "LDIP4_65", "1503"},
        {4, "DD073", "0", "LDIP4_66", "0000"},
        {4, "DD073", "ab", "LDIP4_66", "0000"},
        {3, "DC011", "010000000000", "LDIP3_14", "101111111111"},
        {3, "DC011", "01", "LDIP3_14", "100000000000"},
        {3, "DC017", "000000000000", "LDIP3_6", "000000000000"},
        // An absent column: no month ticked, as the entry window stores it.
        {3, "DC017", nullptr, "LDIP3_6", "111111111111"},
        {3, "DC011", nullptr, "LDIP3_14", "111111111111"},
        {3, "DC017", "0100000000001111", "LDIP3_6", "101111111111"},
    });
}

// A month column the file leaves out: no month ticked, unless the box for all months is ticked,
// which the entry window stores with twelve "0".
TEST(EmployeeFieldRules, MonthsLeftOutAreStoredAsTheEntryWindowStoresThem)
{
    // Several keys may be needed for one field here, because the stored months depend both on the
    // month column and on the box for all months.
    struct Case
    {
        std::vector<std::pair<QString, QString>> keys;
        const char *field;
        const char *expected;
    };
    // Each month column has its own box: DC010 goes with DC011 and LDIP3_14, DC016 with DC017 and
    // LDIP3_6. Ticking DC010 therefore leaves LDIP3_6 at twelve "1". A box holding "0" is not
    // ticked, and a month column that is present wins over a ticked box, as the last case shows.
    const Case cases[] = {
        {{}, "LDIP3_14", "111111111111"},
        {{}, "LDIP3_6", "111111111111"},
        {{{"DC010", "1"}}, "LDIP3_14", "000000000000"},
        {{{"DC016", "1"}}, "LDIP3_6", "000000000000"},
        {{{"DC010", "1"}}, "LDIP3_6", "111111111111"},
        {{{"DC010", "0"}}, "LDIP3_14", "111111111111"},
        {{{"DC010", "1"}, {"DC011", "010000000000"}}, "LDIP3_14", "101111111111"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fieldAfter(c.keys, 3, QString::fromLatin1(c.field)).toString().toStdString(),
                  c.expected)
            << c.field << " with " << c.keys.size() << " keys";
    }
}

TEST(EmployeeFieldRules, NumericChecksPairsAndPieces)
{
    // A day count that is not wholly a number, as "3a", becomes 0, and so does a missing one. The
    // joined boxes are cut again into a field for each part: DBA80 with "3" is kept as "0300", so
    // LDIP2_8 is "03" and LDIP2_9 "00". Box 22 gives one character to each field, and both are
    // empty when no part came, not "0". The blanks of box 36 are kept, so a missing part is two
    // blanks and not an empty text.
    check({
        {3, "DC041", "365", "LDIP3_92", "365"},
        {3, "DC046", "3a", "LDIP3_101", "0"},
        {3, "DC048", nullptr, "LDIP3_124", "0"},
        {3, "DC054", "12", "LDIP3_127", "12"},
        {2, "DBA80", "3", "LDIP2_8", "03"},
        {2, "DBA80", "3", "LDIP2_9", "00"},
        {2, "DBB80", "5", "LDIP2_8", "00"},
        {2, "DBB80", "5", "LDIP2_9", "05"},
        {2, "DBB40", nullptr, "LDIP2_129", "00"},
        {2, "DBA12", "4", "LDIP2_102", "04"},
        {3, "DCB22", "2", "LDIP3_19", "0"},
        {3, "DCB22", "2", "LDIP3_11", "2"},
        {3, "DCA22", nullptr, "LDIP3_19", ""},
        {3, "DCB36", "12", "LDIP3_133", "  "},
        {3, "DCB36", "12", "LDIP3_134", "12"},
        {3, "DCC36", "ABCDEFG", "LDIP3_135", "ABCDEF"},
        {3, "DCA36", "7", "LDIP3_133", "7 "},
    });
}

TEST(EmployeeFieldRules, EveryBoxOfTheFileReachesItsField)
{
    // Every key filled: the rows set as many fields as the tables have, and never the fields no
    // column of the file carries.
    EmployeeCertification cert;
    // The loop runs to 183, the last DB column, for all three quadri. DC and DD end earlier, and
    // some DB numbers are read only in parts; gatherKey returns false for those keys and stores
    // nothing, so the result need not be looked at.
    for (const char *quadro : {"DB", "DC", "DD"})
        for (int column = 1; column <= 183; ++column)
            reload::gatherKey(cert,
                              QStringLiteral("%1%2")
                                  .arg(QString::fromLatin1(quadro))
                                  .arg(column, 3, 10, QLatin1Char('0')),
                              QStringLiteral("1"));
    // These boxes have no key written wholly in digits, so the loop above cannot fill them.
    // Leaving one out would lower the count of the fields it feeds only if they are amounts, since
    // the other kinds are set even when empty.
    for (const char *key : {"DBA07", "DBA10", "DBA80", "DBB80", "DBA81", "DBB81", "DBA82", "DBB82",
                            "DBA92", "DBB92", "DBA93", "DBB93", "DBA94", "DBB94", "DBA12", "DBB12",
                            "DBA13", "DBB13", "DBA14", "DBB14", "DBA31", "DBB31", "DBA32", "DBB32",
                            "DBA40", "DBB40", "DCA22", "DCB22", "DCA36", "DCB36", "DCC36"})
        reload::gatherKey(cert, QString::fromLatin1(key), QStringLiteral("1"));
    // The counts to keep in step with the field tables: a field added to or taken from a table
    // changes its number here, and an amount changes both numbers.
    const struct
    {
        int table;
        int fields;
        int amounts; // numbers: the amounts, and in table 3 the six day counts too
        std::vector<const char *> never;
    } tables[] = {
        {1, 71, 54, {"LDIP1_3", "LDIP1_18", "LDIP1_19", "LDIP1_22", "LDIP1_28"}},
        {2, 127, 55, {"LDIP2_14", "LDIP2_42"}},
        {3, 87, 37 + 6, {"LDIP3_1", "LDIP3_2", "LDIP3_7", "LDIP3_33", "LDIP3_35", "LDIP3_138"}},
        {4, 66, 48, {"LDIP4_67", "LDIP4_73"}},
    };
    for (const auto &t : tables) {
        QSet<QString> seen;
        for (const reload::CertificationField &f : reload::certificationFields(cert, t.table)) {
            // A field set twice in one row is caught here; the set alone would hide it, since a
            // second insert of the same name does not change its size.
            EXPECT_FALSE(seen.contains(f.field)) << f.field.toStdString();
            seen.insert(f.field);
        }
        EXPECT_EQ(seen.size(), t.fields) << "table " << t.table;
        int numbers = 0;
        // Only values held as doubles are counted, each comparison adding 0 or 1. A field that
        // changed from an amount to a text would keep the total of fields and still be caught
        // here.
        for (const reload::CertificationField &f : reload::certificationFields(cert, t.table))
            numbers += f.value.typeId() == QMetaType::Double;
        EXPECT_EQ(numbers, t.amounts) << "table " << t.table;
        // An empty certification assigns every field but the amounts.
        const int dayCounts = t.table == 3 ? 6 : 0;
        // Amounts are left out of an empty certification, but the six day counts of table 3 are
        // set to zero although they too are numbers, so they are added back: 87 - 43 + 6 = 50
        // fields. For table 1 it is 71 - 54 = 17.
        EXPECT_EQ(reload::certificationFields(EmployeeCertification(), t.table).size(),
                  t.fields - t.amounts + dayCounts)
            << "table " << t.table;
        for (const char *field : t.never)
            EXPECT_FALSE(seen.contains(QString::fromLatin1(field))) << field;
    }
}

// ---- the load -----------------------------------------------------------------------------------

const QString CFD = QStringLiteral("01234567890     ");
// Eleven digits and five blanks: the codes are sixteen characters long, and they are compared with
// the stored ones with their blanks.
const QString AGENT = QStringLiteral("09876543210     ");
const QString P1 = QStringLiteral("RSSMRA80A01H501U");
const QString P2 = QStringLiteral("BNCLGU75B02F205X");
const QString HEIR = QStringLiteral("VRDGNN60C03L219K");

// Stages the records of a declaration, runs the loader on them and reads the tables back.
// GoogleTest builds a new object for each test, so each has its own archive and its own numbering
// of records. Within one test the tables live on, and a test that loops over cases has to empty
// them itself.
class EmployeeLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The database has to be open before the cover page can be written. Its counter starts at
        // 7, a number that no load in these tests produces, so finding 7 afterwards means the
        // cover page was not rewritten.
        office.openYearDatabase();
        DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_43) "
                                        "VALUES ('001', ?, 'ALFA', '7')"),
                         {CFD});
    }

    // Adds one record G: the letter, the eight characters of the code and the value filled to
    // sixteen. The code is the quadro, three digits of row and three characters of column, so
    // DB002A80 is key DBA80 in row 002. CFS is the declarant even for what belongs to an agent,
    // since an agent is made known only by a record DA000000.
    void stage(const QString &cfp, int seq, const QString &code, const QString &value)
    {
        // The number grows with each record and is written with leading zeros, so its order as a
        // text is the order of staging. The tests on agents and on heirs rest on that order.
        ++servizio;
        DATABASE.execute(QStringLiteral("INSERT INTO SUPPMAGNETICO (CAMPO, CFD, CFS, CFP, SEQ, "
                                        "SERVIZIO) VALUES (?, ?, ?, ?, ?, ?)"),
                         {QStringLiteral("G") + code + value.leftJustified(16), CFD, CFD, cfp,
                          QStringLiteral("%1").arg(seq, 16, 10, QLatin1Char('0')),
                          QStringLiteral("%1").arg(servizio, 20, 10, QLatin1Char('0'))});
    }

    // Runs the loader for company 001. Without append the certifications stored for the declarant
    // are replaced, with it they are kept beside the new ones. A refused declaration comes out as
    // a LoadFailed exception, which only the test that expects it catches.
    void load(bool append = false)
    {
        reload::LoadContext context;
        context.CODAZICARICO = QStringLiteral("001");
        context.CFDCARICO = CFD;
        context.listLine = QStringLiteral("- Dic. da acquisire - ") + CFD + QStringLiteral(" ALFA");
        context.Check2 = append;
        reload::RICARICAMOD770(DATABASE, context);
    }

    // A certification is one row in each of the four tables under the same key, so all four are
    // written. It carries no payee of its own in PERCETTORI, and that is why the tests can count
    // the payees from zero.
    void storedCertification(const QString &codazi, const QString &cfs, const QString &cfp)
    {
        for (int part = 1; part <= 4; ++part)
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, "
                                            "SEQ) VALUES (?, ?, ?, ?, 900)")
                                 .arg(part),
                             {codazi, CFD, cfs, cfp});
    }

    static QList<QVariantMap> rows(const QString &table, const QString &where = {},
                                   const QVariantList &params = {})
    {
        return txtest::rowsOf(DATABASE, table, where, params);
    }
    // The staging, the certifications, the payees and the agents emptied, for a case of its own.
    static void emptyTables()
    {
        // The cover page is not in the list and keeps its row, which the loader needs, so its
        // counter carries over from one case to the next.
        for (const char *table : {"SUPPMAGNETICO", "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3",
                                  "QUADROLDIP4", "PERCETTORI", "ANAGSOSTITUTI"})
            DATABASE.execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
    }
    // The payee P1 as a company already has it: "VECCHIO".
    static void knownPayee(const QString &codazi)
    {
        // Only the name and the type are filled. PERC_8 and PERC_12 stay null, so a load that
        // wrote over the payee would show there as well as in the name.
        DATABASE.execute(QStringLiteral("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_1, PERC_11) "
                                        "VALUES (?, ?, 'VECCHIO', 'D')"),
                         {codazi, P1});
    }
    static QString counter()
    {
        // No condition is needed, because SetUp writes the only cover page.
        return DATABASE.scalar(QStringLiteral("SELECT FR_43 FROM FRONTESPIZIO")).toString();
    }

    txtest::TempArchive office;
    int servizio = 0;
};

TEST_F(EmployeeLoad, WithoutRecordsGNothingIsTouched)
{
    storedCertification(QStringLiteral("001"), CFD, P1);
    load();
    EXPECT_EQ(rows(QStringLiteral("QUADROLDIP1")).size(), 1);
    EXPECT_EQ(counter(), QStringLiteral("7"));
}

TEST_F(EmployeeLoad, CertificationsOfOnePayeeShareNothingButThePayee)
{
    // The stored certification is of another payee than the staged ones, so its disappearance
    // shows that the replacement goes by declarant and not by payee.
    storedCertification(QStringLiteral("001"), CFD, P2);
    stage(P1, 1, QStringLiteral("DA001002"), QStringLiteral("ROSSI"));
    stage(P1, 1, QStringLiteral("DA001011"), QStringLiteral("ROMA"));
    stage(P1, 1, QStringLiteral("DA001012"), QStringLiteral("RM"));
    stage(P1, 1, QStringLiteral("DA001005"), QStringLiteral("01021980"));
    stage(P1, 1, QStringLiteral("DB001001"), QStringLiteral("1000"));
    // The second certification has no DA records at all: the payee data came with the first, and
    // it must still be stored under the same payee.
    stage(P1, 2, QStringLiteral("DB002001"), QStringLiteral("2000"));
    stage(P1, 2, QStringLiteral("DB002A80"), QStringLiteral("3"));
    load();

    const QList<QVariantMap> payees = rows(QStringLiteral("PERCETTORI"));
    ASSERT_EQ(payees.size(), 1);
    const std::pair<const char *, const char *> expected[] = {
        {"CFP", "RSSMRA80A01H501U"}, {"CODAZI", "001"}, {"PERC_1", "ROSSI"},
        {"PERC_4", "19800201"},      {"PERC_9", "RM"},  {"PERC_11", "D"},
        {"PERC_12", "001"},          {"PERC_13", ""},   {"PERC_7", ""},
    };
    for (const auto &[field, value] : expected)
        EXPECT_EQ(payees[0].value(QString::fromLatin1(field)).toString().toStdString(), value)
            << field;
    // The place is stored filled with blanks to forty characters, and PERC_16, for which nothing
    // was staged, is forty blanks. PERC_7 and PERC_13 above are instead empty texts when they have
    // no value.
    EXPECT_EQ(payees[0].value(QStringLiteral("PERC_8")).toString(),
              QStringLiteral("ROMA").leftJustified(40));
    EXPECT_EQ(payees[0].value(QStringLiteral("PERC_16")).toString(), QString(40, QLatin1Char(' ')));

    const QList<QVariantMap> first = rows(QStringLiteral("QUADROLDIP1"));
    // Three certifications have existed, one stored and two staged, and two are left.
    ASSERT_EQ(first.size(), 2) << "the declarant's stored certification is replaced";
    EXPECT_EQ(first[0].value(QStringLiteral("LDIP1_1")).toDouble(), 1000.0);
    EXPECT_EQ(first[1].value(QStringLiteral("LDIP1_1")).toDouble(), 2000.0);
    // SEQ is what tells apart two certifications of the same payee and what ties together the four
    // rows of each, so it must differ between them and be equal across the tables.
    EXPECT_NE(first[0].value(QStringLiteral("SEQ")), first[1].value(QStringLiteral("SEQ")));
    for (int part = 2; part <= 4; ++part) {
        const QList<QVariantMap> other = rows(QStringLiteral("QUADROLDIP%1").arg(part));
        ASSERT_EQ(other.size(), 2) << part;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(other[i].value(QStringLiteral("SEQ")), first[i].value(QStringLiteral("SEQ")))
                << part;
    }
    EXPECT_EQ(rows(QStringLiteral("QUADROLDIP2"))[1].value(QStringLiteral("LDIP2_8")).toString(),
              QStringLiteral("03"));
    // Two certifications of one payee count as one on the cover page.
    EXPECT_EQ(counter(), QStringLiteral("1"));
}

TEST_F(EmployeeLoad, AgentsTakeTheCertificationsAfterTheirRow)
{
    for (const bool append : {false, true}) {
        emptyTables();
        storedCertification(QStringLiteral("001"), CFD, P2);
        stage(P1, 1, QStringLiteral("DA001002"), QStringLiteral("ROSSI"));
        stage(P1, 1, QStringLiteral("DB001001"), QStringLiteral("1"));
        // The same payee and SEQ after the agent row is a certification of the agent; the same
        // agent named twice is looked up and cleared once.
        for (int i = 0; i < 2; ++i) {
            // The value of this record names the agent, and the records staged after it belong to
            // that agent although their CFP and SEQ are those already used for the declarant.
            stage(P1, 1, QStringLiteral("DA000000"), AGENT);
            stage(P1, 1, QStringLiteral("DA001002"), QStringLiteral("ROSSI"));
            stage(P1, 1, QStringLiteral("DB001001"), QStringLiteral("2"));
        }
        load(append);
        const QList<QVariantMap> own =
            rows(QStringLiteral("QUADROLDIP1"), QStringLiteral("CFS = ?"), {CFD});
        // Replacing leaves only the new certification of P1; appending leaves it beside the stored
        // one of P2.
        EXPECT_EQ(own.size(), append ? 2 : 1) << append;
        const QList<QVariantMap> agent =
            rows(QStringLiteral("QUADROLDIP1"), QStringLiteral("CFS = ?"), {AGENT});
        // Both certifications of the agent must be there. Clearing the agent again when it is
        // named the second time would delete the first and leave one. The company code 002 is new,
        // given because the archive knew only 001.
        ASSERT_EQ(agent.size(), 2) << append;
        EXPECT_EQ(agent[0].value(QStringLiteral("CODAZI")).toString(), QStringLiteral("002"));
        EXPECT_EQ(rows(QStringLiteral("ANAGSOSTITUTI")).size(), 1);
        const QList<QVariantMap> payees =
            rows(QStringLiteral("PERCETTORI"), QStringLiteral("CFP = ?"), {P1});
        ASSERT_EQ(payees.size(), 2) << "one payee under each company code";
        EXPECT_EQ(payees[1].value(QStringLiteral("PERC_12")).toString(), QStringLiteral("002"));
        // The cover page counts the payees the declaration now has as the telematic file
        // carries them: the declarant's P1 and then the agent's P1 are a module each, as they
        // came, each under its withholding agent.
        EXPECT_EQ(counter(), QStringLiteral("2")) << append;
    }
}

TEST_F(EmployeeLoad, AnHeirMarksTheDeceasedOfItsCompanyOnly)
{
    // Three payees that are already there: the deceased in the company being loaded, the same code
    // in another company, and an unrelated payee of the first company. Only the first may change.
    DATABASE.execute(QStringLiteral("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_1, PERC_11) "
                                    "VALUES ('001', ?, 'DEFUNTO', 'D'), ('005', ?, 'ALTRO', 'D'), "
                                    "('001', ?, 'ESTRANEO', 'D')"),
                     {P2, P2, QStringLiteral("XXXXXX00X00X000X")});
    stage(HEIR, 1, QStringLiteral("DA001002"), QStringLiteral("VERDI"));
    stage(HEIR, 1, QStringLiteral("DA001009"), QStringLiteral("Z"));
    // Column DB163 of the heir's certification carries the code of the deceased, and it is the
    // only link between the two.
    stage(HEIR, 1, QStringLiteral("DB001163"), P2);
    // A second heir naming no deceased marks nobody, and stays a payee of its own with its
    // special category: an heir without a deceased would be left out of every later file.
    stage(P1, 1, QStringLiteral("DA001002"), QStringLiteral("ROSSI"));
    stage(P1, 1, QStringLiteral("DA001009"), QStringLiteral("Z"));
    stage(P1, 1, QStringLiteral("DB001001"), QStringLiteral("5"));
    load();
    // When no row is found, value(0) gives an empty map, so the checks fail on their values
    // instead of reading outside the list.
    const QVariantMap heir =
        rows(QStringLiteral("PERCETTORI"), QStringLiteral("CFP = ?"), {HEIR}).value(0);
    EXPECT_EQ(heir.value(QStringLiteral("PERC_11")).toString(), QStringLiteral("E"));
    EXPECT_EQ(heir.value(QStringLiteral("PERC_13")).toString(), P2);
    EXPECT_EQ(heir.value(QStringLiteral("PERC_7")).toString(), QStringLiteral("Z"));
    const QList<QVariantMap> deceased =
        rows(QStringLiteral("PERCETTORI"), QStringLiteral("CFP = ?"), {P2});
    ASSERT_EQ(deceased.size(), 2);
    // The link is written on both sides: the heir is type E with the code of the deceased in
    // PERC_13, the deceased is type X with the code of the heir.
    EXPECT_EQ(deceased[0].value(QStringLiteral("PERC_11")).toString(), QStringLiteral("X"));
    EXPECT_EQ(deceased[0].value(QStringLiteral("PERC_13")).toString(), HEIR);
    EXPECT_EQ(deceased[1].value(QStringLiteral("PERC_11")).toString(), QStringLiteral("D"))
        << "another company's payee is not touched";
    // Counts over all companies, so it also covers the unrelated payee, and shows that the second
    // heir marked nobody.
    EXPECT_EQ(rows(QStringLiteral("PERCETTORI"), QStringLiteral("PERC_11 = 'X'")).size(), 1);
    const QVariantMap alone =
        rows(QStringLiteral("PERCETTORI"), QStringLiteral("CFP = ?"), {P1}).value(0);
    EXPECT_EQ(alone.value(QStringLiteral("PERC_11")).toString(), QStringLiteral("D"));
    EXPECT_EQ(alone.value(QStringLiteral("PERC_13")).toString(), QString());
    EXPECT_EQ(alone.value(QStringLiteral("PERC_7")).toString(), QStringLiteral("Z"));
}

// Whether a payee is the heir of the deceased its certification names is settled once the
// declaration is in: another producer may write the heir's module before the deceased's, and the
// two are linked all the same. A deceased that is not in the load leaves the heir a payee of its
// own, whatever the order.
TEST_F(EmployeeLoad, AnHeirIsLinkedToItsDeceasedWhicheverModuleComesFirst)
{
    // The two modules are functions so that the loop can stage them in either order; the record
    // number grows at each call, and so the order of the calls is the order in the file.
    const auto heirModule = [this] {
        stage(HEIR, 1, QStringLiteral("DA001002"), QStringLiteral("VERDI"));
        stage(HEIR, 1, QStringLiteral("DA001009"), QStringLiteral("Z"));
        stage(HEIR, 1, QStringLiteral("DB001163"), P2);
    };
    const auto deceasedModule = [this] {
        stage(P2, 1, QStringLiteral("DA001002"), QStringLiteral("BIANCHI"));
        stage(P2, 1, QStringLiteral("DB001001"), QStringLiteral("100"));
    };
    // Gives the whole row of a payee, not its type alone, and an empty map when there is none.
    const auto type = [](const QString &cfp) {
        return txtest::rowsOf(DATABASE, QStringLiteral("PERCETTORI"), QStringLiteral("CFP = ?"),
                              {cfp})
            .value(0);
    };
    for (const bool heirFirst : {true, false}) {
        SCOPED_TRACE(heirFirst ? "heir first" : "deceased first");
        emptyTables();
        if (heirFirst) {
            heirModule();
            deceasedModule();
        } else {
            deceasedModule();
            heirModule();
        }
        load();
        EXPECT_EQ(type(HEIR).value(QStringLiteral("PERC_11")).toString(), QStringLiteral("E"));
        EXPECT_EQ(type(HEIR).value(QStringLiteral("PERC_13")).toString(), P2);
        EXPECT_EQ(type(P2).value(QStringLiteral("PERC_11")).toString(), QStringLiteral("X"));
        EXPECT_EQ(type(P2).value(QStringLiteral("PERC_13")).toString(), HEIR);
        // The deceased and its heir, each with a certification of its own.
        EXPECT_EQ(counter(), QStringLiteral("2"));
    }
    // The certification still names P2, but P2 is neither staged nor stored, so the heir must end
    // as an ordinary payee: type D and no code in PERC_13.
    emptyTables();
    heirModule();
    load();
    EXPECT_EQ(type(HEIR).value(QStringLiteral("PERC_11")).toString(), QStringLiteral("D"));
    EXPECT_EQ(type(HEIR).value(QStringLiteral("PERC_13")).toString(), QString());
}

// A payee's module carries the payee data in its first certification only: a certification of
// the module under an agent that lacks the payee gives the agent the payee with those data; an
// agent that has the payee keeps it as it is.
TEST_F(EmployeeLoad, AnAgentsCertificationTakesThePayeeDataOfItsModule)
{
    for (const bool known : {false, true}) {
        emptyTables();
        if (known) {
            // In the second pass the agent already exists as company 005, so the load must use
            // that code; in the first pass it is unknown and gets 002.
            DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) "
                                            "VALUES ('005', ?, '001')"),
                             {AGENT});
            knownPayee(QStringLiteral("005"));
        }
        stage(P1, 1, QStringLiteral("DA001002"), QStringLiteral("ROSSI"));
        stage(P1, 1, QStringLiteral("DA001011"), QStringLiteral("ROMA"));
        stage(P1, 1, QStringLiteral("DB001001"), QStringLiteral("1"));
        stage(P1, 1, QStringLiteral("DA000000"), AGENT);
        // The agent's only record has no payee data, so the name and the place checked below can
        // only come from the certification staged before the agent.
        stage(P1, 2, QStringLiteral("DB002023"), QStringLiteral("2006"));
        load();
        const QString code = known ? QStringLiteral("005") : QStringLiteral("002");
        EXPECT_EQ(rows(QStringLiteral("QUADROLDIP1"), QStringLiteral("CODAZI = ?"), {code}).size(),
                  1)
            << known;
        const QList<QVariantMap> payee =
            rows(QStringLiteral("PERCETTORI"), QStringLiteral("CODAZI = ?"), {code});
        ASSERT_EQ(payee.size(), 1) << known;
        // The known payee keeps "VECCHIO", and the fields it never had stay empty: the new data do
        // not even fill the gaps. The unknown one gets the data of the module and the agent's
        // company code.
        EXPECT_EQ(payee[0].value(QStringLiteral("PERC_1")).toString(),
                  known ? QStringLiteral("VECCHIO") : QStringLiteral("ROSSI"));
        EXPECT_EQ(payee[0].value(QStringLiteral("PERC_8")).toString(),
                  known ? QString() : QStringLiteral("ROMA").leftJustified(40));
        EXPECT_EQ(payee[0].value(QStringLiteral("PERC_12")).toString(), known ? QString() : code);
    }
}

TEST_F(EmployeeLoad, AKnownPayeeKeepsItsData)
{
    knownPayee(QStringLiteral("001"));
    // Both a new name and the category "Z" arrive for a payee already present. Neither changes its
    // row, but its certification is stored all the same.
    stage(P1, 1, QStringLiteral("DA001002"), QStringLiteral("NUOVO"));
    stage(P1, 1, QStringLiteral("DA001009"), QStringLiteral("Z"));
    stage(P1, 1, QStringLiteral("DB001001"), QStringLiteral("5"));
    load();
    const QList<QVariantMap> payees = rows(QStringLiteral("PERCETTORI"));
    ASSERT_EQ(payees.size(), 1);
    EXPECT_EQ(payees[0].value(QStringLiteral("PERC_1")).toString(), QStringLiteral("VECCHIO"));
    EXPECT_EQ(payees[0].value(QStringLiteral("PERC_11")).toString(), QStringLiteral("D"));
    EXPECT_EQ(rows(QStringLiteral("QUADROLDIP1")).size(), 1);
}

TEST_F(EmployeeLoad, AnAmountThatIsNotANumberRefusesTheDeclaration)
{
    storedCertification(QStringLiteral("001"), CFD, P2);
    stage(P1, 1, QStringLiteral("DA001002"), QStringLiteral("ROSSI"));
    // The field rules turn a day count such as "3a" into 0, but an amount that cannot be read
    // stops the load, since there is no value to store for it.
    stage(P1, 1, QStringLiteral("DB001001"), QStringLiteral("12A"));
    try {
        load();
        // FAIL leaves the test, so the checks after the catch run only when the load was refused.
        FAIL() << "the load went through";
    } catch (const reload::LoadFailed &e) {
        EXPECT_TRUE(e.text.contains(QStringLiteral("Errore N.:13"))) << e.text.toStdString();
        EXPECT_TRUE(e.text.contains(QStringLiteral("DB001"))) << e.text.toStdString();
    }
    // The one row left is the certification stored at the start. The load would have replaced it,
    // so it shows that a refusal leaves the old data in place, with no payee added and the counter
    // still at 7.
    EXPECT_EQ(rows(QStringLiteral("QUADROLDIP1")).size(), 1) << "nothing deleted";
    EXPECT_TRUE(rows(QStringLiteral("PERCETTORI")).isEmpty());
    EXPECT_EQ(counter(), QStringLiteral("7"));
}

TEST_F(EmployeeLoad, DayCountsAreStoredAsNumbers)
{
    stage(P1, 1, QStringLiteral("DB001003"), QStringLiteral("45"));
    stage(P1, 1, QStringLiteral("DC001041"), QStringLiteral("365"));
    load();
    // LDIP1_4 comes out of the field rules as a text, so the type is asked of the database itself:
    // typeof gives "real", and SQLite writes the number 45 as "45.0" when it is joined to a text.
    const QVariant days =
        DATABASE.scalar(QStringLiteral("SELECT typeof(LDIP1_4) || LDIP1_4 FROM QUADROLDIP1"));
    EXPECT_EQ(days.toString(), QStringLiteral("real45.0"));
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT LDIP3_92 FROM QUADROLDIP3")).toDouble(), 365);
}

// One certification after another with the same fields, some filled and some left empty: each
// row has its own values, an empty field the value of an empty one whatever the row before held.
TEST_F(EmployeeLoad, EachRowHasItsOwnValuesWhateverTheRowBefore)
{
    // The empty values come after a filled one and also between two filled ones. A value left over
    // from the row before would show as "200/45" instead of "200/0".
    const char *const days[] = {"45", "", "", "7", ""};
    for (int seq = 1; seq <= 5; ++seq) {
        const QString row =
            QStringLiteral("DB") + QStringLiteral("%1").arg(seq, 3, 10, QLatin1Char('0'));
        // The amount is different in each certification and so identifies the row it belongs to.
        // The days are staged even when empty, as a record with sixteen blanks.
        stage(P1, seq, row + QStringLiteral("001"), QString::number(seq * 100));
        stage(P1, seq, row + QStringLiteral("003"), QString::fromLatin1(days[seq - 1]));
    }
    load();
    QStringList stored;
    for (const QVariantMap &row : rows(QStringLiteral("QUADROLDIP1")))
        stored << row.value(QStringLiteral("LDIP1_1")).toString() + QLatin1Char('/') +
                      row.value(QStringLiteral("LDIP1_4")).toString();
    // The order in which the rows are read back does not matter here. Sorting as texts gives the
    // right order because every amount has three digits.
    stored.sort();
    EXPECT_EQ(stored, QStringList({QStringLiteral("100/45"), QStringLiteral("200/0"),
                                   QStringLiteral("300/0"), QStringLiteral("400/7"),
                                   QStringLiteral("500/0")}));
}

} // namespace
