/*
 * Fixes the behaviour of the vb functions, which follow Visual Basic with Italian separators: a
 * comma for decimals, a point for grouping. Most tests walk a table of inputs and expected
 * results, written as plain literals that q turns into QString, with SCOPED_TRACE identifying the
 * failing row. Calls that must fail go through expectError, which compares the number carried by
 * the VbError. Val and the IsNumeric and CDbl pair read text by different rules, so their tables
 * differ on purpose: Val stops at a comma, while CDbl takes it as the decimal separator.
 */
#include "common/vb.h"

#include <gtest/gtest.h>

namespace {

// Decodes as UTF-8 so that an accented letter becomes one character; the tests on length and
// position of "città" or "àèì" depend on it.
QString q(const char *text)
{
    return QString::fromUtf8(text);
}

// Passes only when the call throws a VbError with this number. Returning normally is recorded as a
// failure, and an exception of another type is not caught here.
void expectError(int number, const std::function<void()> &call)
{
    try {
        call();
        ADD_FAILURE() << "no error raised";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), number);
    }
}

// In a pattern 0 forces a digit and # allows one. With ".#0" the last 0 forces both decimals, so
// 34.5 gives "34,50"; with ".0#" it gives one or two, so 1234.5 gives "1234,5". Without a 0 before
// the point the whole part may vanish, as in ",5". Halves round away from zero: 2.5 gives 3 and
// -2.5 gives -3. A comma between digit places groups by thousands, while one at the end of the
// whole part divides by a thousand, so 1234567 becomes 1234.567 and then "1235".
TEST(VbFormat, NumberPatterns)
{
    const struct
    {
        double value;
        const char *pattern;
        const char *expected;
    } cases[] = {
        {34.5, "##########0.#0", "34,50"},
        {0.5, "##########0.#0", "0,50"},
        {34, "##########0.#0", "34,00"},
        {-12.3, "##########0.#0", "-12,30"},
        {0, "##########0.#0", "0,00"},
        {1234567.891, "##########0.#0", "1234567,89"},
        {12345678901234.5, "##########0.#0", "12345678901234,50"}, // whole part never cut
        {1.005, "##########0.#0", "1,01"}, // rounded on the decimal digits, not the binary value
        {2.675, "##########0.#0", "2,68"},
        {0.1 + 0.2, "##########0.#0", "0,30"},
        {-0.001, "##########0.#0", "0,00"}, // no sign on a value that rounds to zero
        {-0.005, "##########0.#0", "-0,01"},
        {0.125, "##0.#0", "0,13"},
        {1234.5, "###########.0#", "1234,5"},
        {1234, "###########.0#", "1234,0"},
        {1234.567, "###########.0#", "1234,57"},
        {0.5, "###########.0#", ",5"},
        {0, "###########.0#", ",0"},
        {3.14159, "0.00", "3,14"},
        {7, "000", "007"},
        {1234, "000", "1234"},
        {2.5, "#############0", "3"},
        {-2.5, "#############0", "-3"},
        {0, "#############0", "0"},
        {5, "#.##", "5,"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {999.999, "#,##0.00", "1.000,00"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {12, "#,##0.00", "12,00"},
        {1234567, "0,", "1235"},
        {0.5, "", "0,5"},
    };
    for (const auto &c : cases) {
        // The pattern is part of the trace because one value appears under several patterns.
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
        EXPECT_EQ(vb::Format(c.value, q(c.pattern)), q(c.expected));
    }
}

// The text is read by the Italian rules with outer blanks ignored, so " 1.234,5 " loses its
// grouping point and becomes "1234,50". Text that is no number, and empty text, comes back as it
// is instead of raising an error.
TEST(VbFormat, TextIsFormattedOnlyWhenItReadsAsANumber)
{
    const QString amount = QStringLiteral("##########0.#0");
    EXPECT_EQ(vb::Format(QStringLiteral("12,5"), amount), QStringLiteral("12,50"));
    EXPECT_EQ(vb::Format(QStringLiteral(" 1.234,5 "), amount), QStringLiteral("1234,50"));
    EXPECT_EQ(vb::Format(QStringLiteral("        -0,5"), amount), QStringLiteral("-0,50"));
    EXPECT_EQ(vb::Format(QStringLiteral("abc"), amount), QStringLiteral("abc"));
    EXPECT_EQ(vb::Format(QString(), amount), QString());
}

// A numeric text is laid out from its own digits, not from a double's fifteen: a twenty-digit
// code comes back digit for digit, and rounding looks at the digits as written.
TEST(VbFormat, TextKeepsEveryDigit)
{
    // "1,00499999999999999" shows the difference: cut to fifteen digits it would read 1,005 and
    // round up to 1,01, but the third decimal as written is 4, so the result is 1,00. Leading
    // zeros are dropped ("007" gives "7"), a carry may lengthen the whole part ("9999,995" gives
    // "10000,00"), and "500" under "0," is 0.5, which rounds to 1.
    const struct
    {
        const char *text;
        const char *pattern;
        const char *expected;
    } cases[] = {
        {"12345678901234567890", "###################0", "12345678901234567890"},
        {"00012345678901234567890", "###################0", "12345678901234567890"},
        {"  98765432109876543210", "###################0", "98765432109876543210"},
        {"0", "###################0", "0"},
        {"007", "##0", "7"},
        {"-1234567890123456,78", "##########0.#0", "-1234567890123456,78"},
        {"1,005", "0.00", "1,01"},
        {"1,00499999999999999", "0.00", "1,00"},
        {"-0,001", "0.00", "0,00"},
        {"9999,995", "#0.00", "10000,00"},
        {"1.234.567,5", "#,##0.00", "1.234.567,50"},
        {"1234567", "0,", "1235"},
        {"1234567", "0,.0", "1234,6"},
        {"500", "0,", "1"},
        {"12,5", "", "12,5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.pattern);
        EXPECT_EQ(vb::Format(q(c.text), q(c.pattern)), q(c.expected));
    }
}

// Percent signs and sections split by a semicolon are refused with an error, so an unsupported
// pattern cannot pass unnoticed as a wrong amount.
TEST(VbFormat, PatternWithOtherCharactersIsAnError)
{
    expectError(vb::ErrInvalidProcedureCall, [] { vb::Format(1.0, QStringLiteral("0.00%")); });
    expectError(vb::ErrInvalidProcedureCall,
                [] { vb::Format(1.0, QStringLiteral("0.00;(0.00)")); });
}

// Here mm is the month, and upper or lower case makes no difference. A single d or m gives no
// leading zero. An invalid QDate formats as empty text, not as an error.
TEST(VbFormat, DatePatterns)
{
    const QDate date(2007, 3, 5);
    EXPECT_EQ(vb::Format(date, QStringLiteral("dd/mm/yyyy")), QStringLiteral("05/03/2007"));
    EXPECT_EQ(vb::Format(date, QStringLiteral("DD/MM/YYYY")), QStringLiteral("05/03/2007"));
    EXPECT_EQ(vb::Format(date, QStringLiteral("d/m/yy")), QStringLiteral("5/3/07"));
    EXPECT_EQ(vb::Format(date, QStringLiteral("yyyymmdd")), QStringLiteral("20070305"));
    EXPECT_EQ(vb::Format(QDate(), QStringLiteral("dd/mm/yyyy")), QString());
}

// Blanks are skipped even between digits, so " 1 2 3" is 123. Reading stops at the first character
// that cannot continue the number: a comma, a second point, a letter or a later sign. The e of
// "1e5" stops it too, giving 1. Text with no leading number gives 0, never an error.
TEST(VbVal, ReadsTheLeadingNumber)
{
    const struct
    {
        const char *text;
        double expected;
    } cases[] = {
        {"12,50", 12},  {"0,5", 0},      {"   ", 0},          {"", 0},      {"-", 0},
        {"+", 0},       {" 1 2 3", 123}, {"-12.5abc", -12.5}, {"+ 7", 7},   {"1.2.3", 1.2},
        {".5", 0.5},    {"- .5", -0.5},  {"--5", 0},          {"12-3", 12}, {"00012", 12},
        {"   -0,5", 0}, {"1e5", 1},      {"x12", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(vb::Val(q(c.text)), c.expected);
    }
}

// ValDigits returns what Val reads as text, so codes too long for a double keep all their digits
// and leading zeros stay. The point is tidied: ".5" gains a zero, "12." loses its point. Where Val
// gives 0 for lack of digits, this gives empty text, which tells "-" apart from a written zero.
TEST(VbVal, DigitsAreTheTextValReads)
{
    const struct
    {
        const char *text;
        const char *digits;
    } cases[] = {
        {"12,50", "12"},   {"   ", ""},        {"-", ""},
        {" 1 2 3", "123"}, {"-12.5abc", "-12.5"}, {".5", "0.5"},
        {"12.", "12"},     {"00012", "00012"},   {"12345678901234567890", "12345678901234567890"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vb::ValDigits(q(c.text)), q(c.digits));
    }
}

// Stricter than Val: the whole text must be a number. Outer blanks are allowed, but not blanks
// between digits or between sign and digits. A point is only grouping, so "1.2" is 12 and ".5" is
// refused, while ",5" is one half.
TEST(VbNumeric, ItalianReading)
{
    const struct
    {
        const char *text;
        bool numeric;
        double value;
    } cases[] = {
        {"12345678901", true, 12345678901.0},
        {"00000000012,50", true, 12.5},
        {"0,50", true, 0.5},
        {"1.234,5", true, 1234.5},
        {"1.2", true, 12}, // grouping is not held to three digits
        {"-3", true, -3},
        {" +7 ", true, 7},
        {"        -12,5", true, -12.5},
        {",5", true, 0.5},
        {"5,", true, 5},
        {"", false, 0},
        {"  ", false, 0},
        {"-", false, 0},
        {",", false, 0},
        {".5", false, 0},
        {"1,2,3", false, 0},
        {"1 2", false, 0},
        {"12a", false, 0},
        {"RSSMRA85T10A562S", false, 0},
        {"- 5", false, 0},
        {"1-2", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vb::IsNumeric(q(c.text)), c.numeric);
        // IsNumeric and CDbl have to agree: whatever the first refuses in this table must make the
        // second raise a type mismatch. The value column is not used for those rows.
        if (c.numeric)
            EXPECT_DOUBLE_EQ(vb::CDbl(q(c.text)), c.value);
        else
            expectError(vb::ErrTypeMismatch, [&] { vb::CDbl(q(c.text)); });
    }
}

TEST(VbNumeric, TooLargeIsAnOverflowNotANumber)
{
    // Four hundred nines are well formed but exceed the largest double, about 1.8E+308. CDbl
    // therefore reports an overflow and not a type mismatch, the one case here where a refused
    // text raises a different error.
    const QString huge = QString(400, u'9');
    EXPECT_FALSE(vb::IsNumeric(huge));
    expectError(vb::ErrOverflow, [&] { vb::CDbl(huge); });
}

// Accepts day, month and a four-digit year separated by slashes, with one-digit days and months
// allowed. The date must exist: 29/02 passes in 2008 but not in 2007. Years start at 100, so
// "01/01/0100" is a date and "01/01/0099" is not.
TEST(VbIsDate, DayMonthYearOfTheCalendar)
{
    const struct
    {
        const char *text;
        bool expected;
    } cases[] = {
        {"15/03/2007", true},   {"29/02/2008", true},  {"29/02/2007", false},
        {"31/02/2007", false},  {"00/00/0000", false}, {"15/03/0000", false},
        {"01/01/0100", true},   {"01/01/0099", false}, {"1/3/2007", true},
        {" 15/03/2007 ", true}, {"15-03-2007", false}, {"15/13/2007", false},
        {"01/03/2007", true},   {"", false},           {"03/2007", false},
        {"15/03/07", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vb::IsDate(q(c.text)), c.expected);
    }
}

// The two differ only below zero: for -2.5 Int goes down to -3, while Fix drops the fraction and
// gives -2.
TEST(VbWhole, IntFloorsFixTruncates)
{
    const struct
    {
        double value, whole, fixed;
    } cases[] = {{2.5, 2, 2}, {-2.5, -3, -2}, {-0.5, -1, 0}, {3, 3, 3}, {0.99, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(vb::Int(c.value), c.whole);
        EXPECT_EQ(vb::Fix(c.value), c.fixed);
        // EXPECT_EQ takes -0.0 and 0 as equal, so the sign bit is tested separately. For -0.5 a
        // plain truncation would give negative zero.
        EXPECT_FALSE(std::signbit(vb::Fix(c.value)) && c.fixed == 0) << "negative zero";
    }
}

// Positions count from 1, and InStr gives 0 for not found. With a start of 3, the search in
// "abcabc" still counts from the beginning of the text and gives 4. Asking for more than there is,
// as in Left of 5 from "abc" or Mid past the end, returns what exists or nothing. The trimming
// functions remove blanks only, so tabs stay, and InStr tells upper from lower case.
TEST(VbText, CharactersNotBytes)
{
    EXPECT_EQ(vb::Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(vb::Trim(QStringLiteral("\ta \t")), QStringLiteral("\ta \t"));
    EXPECT_EQ(vb::TrimView(u"  a b  "), QStringView(u"a b"));
    EXPECT_EQ(vb::TrimView(u"\ta \t"), QStringView(u"\ta \t"));
    EXPECT_TRUE(vb::TrimView(u"   ").isEmpty());
    EXPECT_EQ(vb::LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(vb::RTrim(QStringLiteral("  a ")), QStringLiteral("  a"));
    EXPECT_EQ(vb::Left(QStringLiteral("abc"), 5), QStringLiteral("abc"));
    EXPECT_EQ(vb::Right(QStringLiteral("abc"), 2), QStringLiteral("bc"));
    EXPECT_EQ(vb::Mid(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(vb::Mid(QStringLiteral("abcdef"), 5), QStringLiteral("ef"));
    EXPECT_EQ(vb::Mid(QStringLiteral("abc"), 5), QString());
    EXPECT_EQ(vb::Mid(q("àèì"), 2, 1), q("è"));
    EXPECT_EQ(vb::Len(q("città")), 5);
    EXPECT_EQ(vb::Right(q("perché"), 2), q("hé"));
    EXPECT_EQ(vb::Space(3), QStringLiteral("   "));
    EXPECT_EQ(vb::UCase(q("àb")), q("ÀB"));
    EXPECT_EQ(vb::LCase(q("ÀB")), q("àb"));
    EXPECT_EQ(vb::InStr(QStringLiteral("a,b"), QStringLiteral(",")), 2);
    EXPECT_EQ(vb::InStr(QStringLiteral("abc"), QStringLiteral("x")), 0);
    EXPECT_EQ(vb::InStr(3, QStringLiteral("abcabc"), QStringLiteral("a")), 4);
    EXPECT_EQ(vb::InStr(QStringLiteral("abc"), QStringLiteral("A")), 0);
    EXPECT_EQ(vb::InStr(QStringLiteral("abc"), QString()), 1);
    EXPECT_EQ(vb::InStr(QString(), QStringLiteral("a")), 0);
}

// The counterpart of the lenient cases above: a length may be too long but not negative, and a
// start position of 0 is an error because counting begins at 1.
TEST(VbText, InvalidArgumentsAreErrorFive)
{
    const auto text = QStringLiteral("abc");
    expectError(vb::ErrInvalidProcedureCall, [&] { vb::Mid(text, 0); });
    expectError(vb::ErrInvalidProcedureCall, [&] { vb::Mid(text, 1, -1); });
    expectError(vb::ErrInvalidProcedureCall, [&] { vb::Left(text, -1); });
    expectError(vb::ErrInvalidProcedureCall, [&] { vb::Right(text, -1); });
    expectError(vb::ErrInvalidProcedureCall, [&] { vb::Space(-1); });
    expectError(vb::ErrInvalidProcedureCall, [&] { vb::InStr(0, text, text); });
}

// Str keeps a leading blank in place of the plus sign, writes a point and drops the zero before
// it; CStr has no blank, writes a comma and keeps the zero. Both show at most fifteen significant
// digits, so 0.1 + 0.2 gives .3. Fifteen whole digits are written out, while 1e15 needs sixteen
// and turns to exponent form, as 0.00001 does at the small end.
TEST(VbStr, NumbersAsText)
{
    const struct
    {
        double value;
        const char *str;
        const char *cstr;
    } cases[] = {
        {5, " 5", "5"},
        {-5, "-5", "-5"},
        {0, " 0", "0"},
        {0.5, " .5", "0,5"},
        {-0.5, "-.5", "-0,5"},
        {1234.5, " 1234.5", "1234,5"},
        {0.1 + 0.2, " .3", "0,3"},
        {123456789012345.0, " 123456789012345", "123456789012345"},
        {1e15, " 1E+15", "1E+15"},
        {-1.5e20, "-1.5E+20", "-1,5E+20"},
        {0.0001, " .0001", "0,0001"},
        {0.00001, " 1E-05", "1E-05"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.str);
        EXPECT_EQ(vb::Str(c.value), q(c.str));
        EXPECT_EQ(vb::CStr(c.value), q(c.cstr));
    }
}

// The variant's type picks the form: text passes unchanged with its blanks, a double gets the
// decimal comma, and a date is written as dd/mm/yyyy. A null variant raises an error instead of
// becoming empty text, so a caller must deal with null database values first.
TEST(VbStr, VariantsAsText)
{
    EXPECT_EQ(vb::CStr(QVariant(QStringLiteral(" x "))), QStringLiteral(" x "));
    EXPECT_EQ(vb::CStr(QVariant(42)), QStringLiteral("42"));
    EXPECT_EQ(vb::CStr(QVariant(12.5)), QStringLiteral("12,5"));
    EXPECT_EQ(vb::CStr(QVariant(QDate(2007, 3, 5))), QStringLiteral("05/03/2007"));
    expectError(vb::ErrInvalidUseOfNull, [] { vb::CStr(QVariant()); });
}

} // namespace
