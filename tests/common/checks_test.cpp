/*
 * Checks the tests for fiscal codes and VAT numbers, which return 0 for a right code and 1 for a
 * wrong one, and the conversion of a number to the text of its whole part. Tables drive the
 * checks, with the reason or value of each row traced so that a failure names it.
 */
#include "common/checks.h"

#include <gtest/gtest.h>

namespace {

struct CodeCase
{
    const char16_t *code;
    int expected;
    const char *why;
};

TEST(ControllaCodFisc, ChecksLengthCharacterSetAndCheckLetter)
{
    // The code must arrive trimmed and in capitals. Letters may stand for digits, as N for the
    // final 2, but the check letter must then be recomputed: S becomes H.
    const CodeCase cases[] = {
        {u"RSSMRA85T10A562S", 0, "well-known right code"},
        {u"BNCGNN80A41H501X", 0, "woman (day + 40)"},
        {u"VRDGPP13R10B293P", 0, "right code"},
        {u"FRRLCU75M22F205O", 0, "right code"},
        {u"MNTCRL01E53L219X", 0, "right code"},
        {u"RSSMRA85T10A56NH", 0, "last digit substituted, check letter recomputed"},
        {u"FRRLCU75M22F2LRU", 0, "municipality digits substituted"},
        {u"RSSMRAURTMLARSNL", 0, "every digit substituted"},
        {u"RSSMRA85T10A56NS", 1, "substituted without recomputing the check letter"},
        {u"RSSMRA85T10A562T", 1, "wrong check letter"},
        {u"RSSMRA85T10A5628", 1, "check character is a digit"},
        {u"rssmra85t10a562s", 1, "lower case"},
        {u"RSSMRA85T10A562s", 1, "lower-case check letter"},
        {u"RSSMRA85T10A562", 1, "15 characters"},
        {u"RSSMRA85T10A562SX", 1, "17 characters"},
        {u"RSSMRA85T10A562 ", 1, "16 with a trailing blank"},
        {u" RSSMRA85T10A562", 1, "16 with a leading blank"},
        {u"RSSMRA85T10A-62S", 1, "sign in the first fifteen"},
        {u"RSSMRÀ85T10A562S", 1, "accented letter"},
        {u"", 1, "empty"},
    };
    for (const CodeCase &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(CONTROLLACODFISC(QString::fromUtf16(c.code)), c.expected)
            << QString::fromUtf16(c.code).toStdString();
    }
}

TEST(ControllaPiva, ChecksTheLuhnDigitOfTheFirstTen)
{
    // For 1234567890 the odd places add 25 and the doubled even ones 4 + 8 + 3 + 7 + 0 = 22: total
    // 47, and 3 completes 50. The empty text totals 0 and passes, so 0 does not prove that a
    // number was given.
    const CodeCase cases[] = {
        {u"12345678903", 0, "digits 1 to 9 and 0: total 47, check digit 3"},
        {u"00000000000", 0, "all zeros"},
        {u"01234567897", 0, "right number"},
        {u"07654321004", 0, "right number"},
        {u"99999999990", 0, "doubled nines add 1 + 8"},
        {u"11111111115", 0, "right number"},
        {u"1234567890A", 1, "letter in place of the check digit"},
        {u"1234567890", 1, "missing eleventh character counts 0"},
        {u"", 0, "empty: every character counts 0"},
        {u"ABCDEFGHIJK", 0, "letters count 0"},
        {u"12345678903X", 0, "length is the caller's test"},
    };
    for (const CodeCase &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(CONTROLLAPIVA(QString::fromUtf16(c.code)), c.expected)
            << QString::fromUtf16(c.code).toStdString();
    }
}

TEST(ControllaPiva, EveryOtherCheckDigitIsWrong)
{
    for (char d = '0'; d <= '9'; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(CONTROLLAPIVA(QStringLiteral("1234567890") + QChar(d)), d == '3' ? 0 : 1);
    }
}

TEST(CifrePiva, TruncatesAfterMovingATenthAwayFromZero)
{
    // 17.95 moves to 18.05 and gives 18, while 9.89 moves to 9.99 and stays 9. Below zero the
    // tenth is subtracted: -2.95 gives -3, and -0.05 gives 0 without a sign.
    const struct
    {
        double value;
        const char *expected;
    } cases[] = {
        {0, "0"},    {18, "18"}, {7, "7"},      {10, "10"},   {17.95, "18"},
        {9.89, "9"}, {-3, "-3"}, {-2.95, "-3"}, {-0.05, "0"}, {90, "90"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CIFREPIVA(c.value), QString::fromLatin1(c.expected));
    }
}

} // namespace
