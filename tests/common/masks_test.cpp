/*
 * Types keys one at a time into an in-memory text box through the keystroke masks and checks the
 * text, the caret and the beeps they leave, along with a key filter and a check of numeric values.
 * The box keeps its state from key to key, so a row of a table is a whole typing session and its
 * later keys depend on the earlier ones. The numeric mask hands back a key that still has to be
 * applied to the box, while the two date masks edit the box themselves.
 */
#include "common/masks.h"
#include "memory_text_box.h"

#include <gtest/gtest.h>

namespace {

// "\b" in a key string stands for Backspace.
QString keysOf(const char *keys)
{
    // Each byte becomes one QChar of the same code, so a "\b" reaches the masks as key 8.
    return QString::fromLatin1(keys);
}

QString rightAligned(const char *text, int width)
{
    // Blanks go in on the left: "12,5" in a width of 14 becomes ten blanks and the four
    // characters. Longer text is not cut, so an overfull result would still show as a difference.
    return QString::fromLatin1(text).rightJustified(width);
}

TEST(FiltraTasto, PassesOnlyTheAllowedCharacters)
{
    const struct
    {
        int key;
        // UTF-16 literals keep è as the single unit 0xE8, the same number as its key code in the
        // table.
        const char16_t *allowed;
        int upperCase;
        // Zero means the key is refused. Backspace (8) passes although no list holds it.
        int expected;
    } cases[] = {
        {'a', u"ABab", 1, 'A'},  {'A', u"ABab", 1, 'A'},
        {'c', u"ABab", 1, 0},    {8, u"ABab", 1, 8},
        {'a', u"ABab", 0, 'a'},  {'a', u"AB", 1, 0}, // tested before upper-casing
        {'m', u"MmFf ", 1, 'M'}, {' ', u"1340 ", 1, ' '},
        {'2', u"1340 ", 1, 0},   {0xE8, u"è", 1, 0xE8}, // accented letters are never changed
        {0, u"AB", 1, 0},        {255, u"AB", 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // The filter also writes its answer into the variable it is given, so it needs a copy that
        // can change, and both the returned value and the variable are checked.
        int key = c.key;
        EXPECT_EQ(FILTRATASTO(key, QString::fromUtf16(c.allowed), c.upperCase), c.expected);
        EXPECT_EQ(key, c.expected);
    }
}

struct NumberCase
{
    const char *why;
    // sign and decimals are switches, 0 or 1; the last two are the most digits accepted before and
    // after the comma. With 10 and 2, a sign, ten digits, the comma and two decimals fill the
    // length of 14 exactly.
    int length, sign, decimals, integerDigits, decimalDigits;
    const char *start;
    const char *keys;
    const char *expected; // right-aligned in the box's length unless `literal`
    int caret;
    // Set where the box must end truly empty: padding an expected "" to the length would ask for
    // 14 blanks instead.
    bool literal = false;
};

TEST(MascheraNumero, KeystrokesAndResultingText)
{
    // In "12\b7" Backspace leaves a lone zero, which the 7 then replaces instead of following it.
    // The last row starts with ten digits, yet the 3 is accepted, because only the digits after
    // the leading zeros count towards the limit of ten.
    const NumberCase cases[] = {
        {"digits enter from the right", 14, 1, 1, 10, 2, "", "12,5", "12,5", 14},
        {"second decimal accepted", 14, 1, 1, 10, 2, "", "12,50", "12,50", 14},
        {"decimals full", 14, 1, 1, 10, 2, "", "12,501", "12,50", 14},
        {"point typed as comma into a zero box", 14, 1, 1, 10, 2, "0,00", ".", ",", 14},
        {"right-aligned zero replaced", 14, 1, 1, 10, 2, "          0,00", "7", "7", 14},
        {"any refused key still empties a zero box", 14, 1, 1, 10, 2, "0,00", "a", "", 0, true},
        {"minus then digit", 14, 1, 1, 10, 2, "", "-5", "-5", 14},
        {"second minus refused", 14, 1, 1, 10, 2, "", "-5-", "-5", 14},
        {"sign over a lone sign replaces it", 14, 1, 1, 10, 2, "", "+-", "-", 14},
        {"sign over a number is ignored", 14, 1, 1, 10, 2, "", "12+", "12", 14},
        {"zero after the minus stays", 14, 1, 1, 10, 2, "", "-05", "-05", 14},
        {"letters refused", 14, 1, 1, 10, 2, "", "1a2", "12", 14},
        {"one comma only", 14, 1, 1, 10, 2, "", "1,2,3", "1,23", 14},
        {"whole part full", 14, 1, 1, 10, 2, "", "12345678901", "1234567890", 14},
        {"comma after a full whole part", 14, 1, 1, 10, 2, "", "12345678901,129", "1234567890,12",
         14},
        {"full box of sign, digits and decimals", 14, 1, 1, 10, 2, "", "-1234567890,125",
         "-1234567890,12", 14},
        {"Backspace resets to zero", 14, 1, 1, 10, 2, "", "12,5\b", "0", 14},
        {"digit after Backspace replaces the zero", 14, 1, 1, 10, 2, "", "12\b7", "7", 14},
        {"no sign nor decimals", 3, 0, 0, 3, 0, "", ",.+-", "", 0, true},
        {"three digits fill a box of three", 3, 0, 0, 3, 0, "", "1234", "123", 3},
        {"Backspace in a box of three", 3, 0, 0, 3, 0, "", "123\b", "0", 3},
        {"counter set by the program", 5, 0, 0, 5, 0, "12", "3", "123", 5},
        {"zeros with blanks are replaced", 5, 0, 0, 5, 0, "   00", "7", "7", 5},
        {"zeros only are emptied", 5, 0, 0, 5, 0, "000", "7", "7", 5},
        {"twenty digits fill a box of twenty", 20, 0, 0, 20, 0, "", "123456789012345678901",
         "12345678901234567890", 20},
        {"leading zeros of a number set by the program do not count", 14, 1, 1, 10, 2,
         "0000000012", "3", "00000000123", 14},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.why);
        MemoryTextBox box(c.length, QString::fromLatin1(c.start));
        for (QChar key : keysOf(c.keys)) {
            // The mask's answer must go back into the box before the next key, or that key would
            // be judged against text lacking the one just typed.
            box.apply(MASCHERANUMERO(box, key.unicode(), c.sign, c.decimals, c.integerDigits,
                                     c.decimalDigits));
        }
        const QString expected =
            c.literal ? QString::fromLatin1(c.expected) : rightAligned(c.expected, c.length);
        EXPECT_EQ(box.text(), expected);
        EXPECT_EQ(box.selStart(), c.caret);
        // Keys refused by this mask are dropped silently, unlike those the date masks refuse.
        EXPECT_EQ(box.beeps, 0);
    }
}

TEST(MascheraNumero, BackspaceHandsBackAZeroTheFullBoxDrops)
{
    // The answer is not applied here, so the text compared is what the mask itself wrote: 13
    // blanks and the zero, already filling the box.
    MemoryTextBox box(14, QStringLiteral("          12,5"));
    EXPECT_EQ(MASCHERANUMERO(box, 8, 1, 1, 10, 2), '0');
    EXPECT_EQ(box.text(), rightAligned("0", 14));
}

TEST(MascheraNumero, NoKeyCodeRaises)
{
    for (int key = 0; key <= 255; ++key) {
        // A fresh box for each code, so that no key is tried on text changed by the one before.
        MemoryTextBox box(14, QStringLiteral("        -12,50"));
        EXPECT_NO_THROW(MASCHERANUMERO(box, key, 1, 1, 10, 2)) << key;
    }
}

struct OvertypeCase
{
    const char *why;
    const char *start;
    // Counted from 0, so in a date 2 and 5 are the slashes and 9 is the last digit of the year.
    int caret;
    const char *keys;
    const char *expected;
    int expectedCaret;
    // The total over all the keys of the row, not just the last.
    int beeps;
};

// Both date masks share this signature, so one runner serves them. The reference they return is
// ignored, since the result is read from the box.
void runOvertype(TextBox &(*mask)(TextBox &, int), int length, const OvertypeCase &c)
{
    SCOPED_TRACE(c.why);
    MemoryTextBox box(length, QString::fromLatin1(c.start));
    box.setSelStart(c.caret);
    for (QChar key : keysOf(c.keys))
        mask(box, key.unicode());
    EXPECT_EQ(box.text(), QString::fromLatin1(c.expected));
    EXPECT_EQ(box.selStart(), c.expectedCaret);
    EXPECT_EQ(box.beeps, c.beeps);
}

TEST(MascheraData, KeystrokesAndResultingText)
{
    // In "351" the 3 gives 30/00/0000 with the caret at 1, the 5 would make day 35 and beeps, and
    // the 1 makes 31 and moves the caret past the slash to 3. A new tens digit is judged with the
    // units already there, so a 1 typed over month 05 is refused as 15. A zero in the tens may
    // leave 00 for the moment; 00 is refused when the units digit is typed.
    const OvertypeCase cases[] = {
        {"first key fills an empty box", "", 0, "3", "30/00/0000", 1, 0},
        {"blank box counts as empty", "          ", 0, "1", "10/00/0000", 1, 0},
        {"day 35 refused, 31 accepted, caret over the slash", "", 0, "351", "31/00/0000", 3, 1},
        {"month tens 2 refused", "31/00/0000", 3, "2", "31/00/0000", 3, 1},
        {"year starting with 3 refused", "31/12/0000", 6, "3", "31/12/0000", 6, 1},
        {"whole date typed", "", 0, "15032007", "15/03/2007", 9, 0},
        {"caret stays on the last year digit", "15/03/2007", 9, "8", "15/03/2008", 9, 0},
        {"month 15 refused", "00/05/2007", 3, "1", "00/05/2007", 3, 1},
        {"day 35 refused at the tens", "05/03/2007", 0, "3", "05/03/2007", 0, 1},
        {"day 31 accepted at the tens", "01/03/2007", 0, "3", "31/03/2007", 1, 0},
        {"day 00 refused", "00/00/0000", 1, "0", "00/00/0000", 1, 1},
        {"day 32 refused", "30/00/0000", 1, "2", "30/00/0000", 1, 1},
        {"month 13 refused", "01/10/2007", 4, "3", "01/10/2007", 4, 1},
        {"month 00 refused", "01/00/2007", 4, "0", "01/00/2007", 4, 1},
        {"month 09 accepted", "01/00/2007", 4, "9", "01/09/2007", 6, 0},
        {"year may start with 1 or 2", "01/01/0000", 6, "1", "01/01/1000", 7, 0},
        {"year starting with 0 refused", "01/01/0000", 6, "0", "01/01/0000", 6, 1},
        {"31/02 passes the mask", "00/00/0000", 0, "3102", "31/02/0000", 6, 0},
        {"slash ignored without a beep", "12/05/2007", 2, "5", "12/05/2007", 2, 0},
        {"second slash ignored", "12/05/2007", 5, "5", "12/05/2007", 5, 0},
        {"non-digit beeps", "12/05/2007", 0, "a", "12/05/2007", 0, 1},
        {"Backspace clears the date", "12/05/2007", 7, "\b", "00/00/0000", 0, 0},
        {"a digit at the very end is appended", "01/01/2007", 10, "5", "01/01/20075", 11, 0},
    };
    for (const OvertypeCase &c : cases)
        runOvertype(MASCHERADATA, 10, c);
}

TEST(MascheraMeseAnno, KeystrokesAndResultingText)
{
    // In "2152" the 2 and the 5 beep, as they would make months 20 and 15, while the 1 and the
    // last 2 make 12. The first digit of the year is free here, where the full date takes only 1
    // or 2.
    const OvertypeCase cases[] = {
        {"first key fills an empty box", "", 0, "0", "00/0000", 1, 0},
        {"2 refused, 1 accepted, 5 refused, 2 jumps the slash", "00/0000", 0, "2152", "12/0000", 3,
         2},
        {"month 00 refused", "00/0000", 1, "0", "00/0000", 1, 1},
        {"month 15 refused", "05/2007", 0, "1", "05/2007", 0, 1},
        {"month 12 accepted", "02/2007", 0, "1", "12/2007", 1, 0},
        {"year digits, the fifth replaces the last", "12/0000", 3, "20078", "12/2008", 6, 0},
        {"any first year digit", "12/0000", 3, "9", "12/9000", 4, 0},
        {"slash ignored without a beep", "12/2007", 2, "1", "12/2007", 2, 0},
        {"non-digit beeps", "12/2007", 4, "-", "12/2007", 4, 1},
        {"Backspace clears month and year", "12/2007", 5, "\b", "00/0000", 0, 0},
    };
    for (const OvertypeCase &c : cases)
        runOvertype(MASCHERAMESEANNO, 7, c);
}

TEST(OvertypeMasks, NoKeyCodeRaises)
{
    for (int key = 0; key <= 255; ++key) {
        // Caret 10 is the place after the last digit of the date; for the seven-character month,
        // values from 8 up lie beyond its end.
        for (int caret = 0; caret <= 10; ++caret) {
            MemoryTextBox date(10, QStringLiteral("31/12/2007"));
            date.setSelStart(caret);
            EXPECT_NO_THROW(MASCHERADATA(date, key));
            MemoryTextBox month(7, QStringLiteral("12/2007"));
            month.setSelStart(caret);
            EXPECT_NO_THROW(MASCHERAMESEANNO(month, key));
        }
    }
}

TEST(ValoreNumerico, PassesNumericTextUnchanged)
{
    // Accepted values come back as they were, blanks and separators included, and strings stay
    // strings. The others give the integer 0, even an empty string or an invalid QVariant.
    const struct
    {
        QVariant value;
        QVariant expected;
    } cases[] = {
        {QStringLiteral("12,50"), QStringLiteral("12,50")},
        {QStringLiteral("1.000,5"), QStringLiteral("1.000,5")},
        {QStringLiteral("    1.234,56"), QStringLiteral("    1.234,56")},
        {QStringLiteral("1-2"), QStringLiteral("1-2")},
        {QStringLiteral("-0,5"), QStringLiteral("-0,5")},
        {QStringLiteral("12a"), 0},
        {QStringLiteral("1E5"), 0},
        {QStringLiteral(""), 0},
        {QStringLiteral("  "), 0},
        {QStringLiteral("+"), 0},
        {QStringLiteral(" - "), 0},
        {QVariant(), 0},
        {12.5, 12.5},
        {-3, -3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        const QVariant result = VALORENUMERICO(c.value);
        // The type is compared on its own because QVariant holds an int and a double of the same
        // value to be equal, which would hide a change of type.
        EXPECT_EQ(result.typeId(), c.expected.typeId());
        EXPECT_EQ(result, c.expected);
    }
}

} // namespace
