/*
 * Checks how an amount becomes text, as whole units or with two decimals after a comma, and how
 * that text is fitted into a fixed width. Tables of chosen values fix the expected texts and the
 * refusals, and values that are not finite must throw. The last test takes vb::Format as its
 * reference and compares both forms over awkward values and a generated spread. The tests share no
 * state.
 */
#include "common/amounts.h"
#include "common/vb.h"

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace {

using amounts::Form;

TEST(Amounts, TextInEachForm)
{
    // Whole units go down to the integer below, not towards zero: 34.99 gives 34, but -0.5 gives
    // -1. Two decimals round, and a half goes up: 1234567.125, exact in binary, ends in 13.
    const struct
    {
        double amount;
        Form form;
        const char *text;
    } cases[] = {
        {34.99, Form::WholeUnits, "34"},
        {0.99, Form::WholeUnits, "0"},
        {-0.5, Form::WholeUnits, "-1"},
        {-34.0, Form::WholeUnits, "-34"},
        {34.5, Form::TwoDecimals, "34,50"},
        {0.5, Form::TwoDecimals, "0,50"},
        {0, Form::TwoDecimals, "0,00"},
        {-12.3, Form::TwoDecimals, "-12,30"},
        {1234567.125, Form::TwoDecimals, "1234567,13"},
        // Beyond a 64-bit integer every digit is still there.
        {1e20, Form::WholeUnits, "100000000000000000000"},
        {12345678901234.5, Form::WholeUnits, "12345678901234"},
        {12345678901234.5, Form::TwoDecimals, "12345678901234,50"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(amounts::text(c.amount, c.form), QString::fromLatin1(c.text))
            << c.amount << " " << int(c.form);
}

TEST(Amounts, FittedIsRightJustifiedOrRefusedNeverCut)
{
    // Sign and comma take up width too: -123456789 fills 10 places, while one more digit makes 11
    // and is refused. 9999999.995 becomes 10000000,00, which is 11 characters.
    const struct
    {
        double amount;
        Form form;
        int width;
        const char *text; // nullptr: does not fit
    } cases[] = {
        {34.99, Form::WholeUnits, 13, "           34"},
        {1234567890.0, Form::WholeUnits, 10, "1234567890"},
        {12345678901.0, Form::WholeUnits, 10, nullptr},
        {-123456789.0, Form::WholeUnits, 10, "-123456789"},
        {-1234567890.0, Form::WholeUnits, 10, nullptr},
        {1234567.89, Form::TwoDecimals, 10, "1234567,89"},
        {12345678.9, Form::TwoDecimals, 10, nullptr},
        // Rounding to two decimals may add the digit that no longer fits.
        {9999999.995, Form::TwoDecimals, 10, nullptr},
        {12345678901234.5, Form::WholeUnits, 13, nullptr},
        {1234567890123.0, Form::WholeUnits, 13, "1234567890123"},
        {0, Form::TwoDecimals, 4, "0,00"},
    };
    for (const auto &c : cases) {
        const std::optional<QString> got = amounts::fitted(c.amount, c.form, c.width);
        // The message reads got only when the check fails, that is, when it holds a text.
        if (c.text == nullptr)
            EXPECT_FALSE(got.has_value()) << c.amount << " got " << got->toStdString();
        else
            EXPECT_EQ(got.value_or(QStringLiteral("<none>")), QString::fromLatin1(c.text))
                << c.amount;
    }
}

TEST(Amounts, AValueThatIsNotANumberIsAnErrorNotAText)
{
    // An empty result means too wide, so these values must throw instead of passing for that.
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        for (const Form form : {Form::WholeUnits, Form::TwoDecimals})
            EXPECT_THROW(amounts::fitted(bad, form, 18), vb::VbError);
}

// The text of an amount is the one vb::Format gives for the same form, to the last digit: on
// amounts whose 16th digit is a half, near the 15 digits a double holds, and on a spread of every
// size.
TEST(Amounts, TextIsWhatTheFormatterWrites)
{
    QList<double> values{0.0,
                         -0.0,
                         1.005,
                         2.675,
                         0.125,
                         0.005,
                         0.015,
                         -0.004999,
                         -0.005,
                         1e-7,
                         0.1 + 0.2,
                         9999999.995,
                         1000000000000.125,
                         999999999999999.9,
                         999999999999999.0,
                         99999999999999.99,
                         9999999999999.99,
                         -9999999999999.9,
                         99999999999.995,
                         0.29,
                         -1.1,
                         1e13 - 0.01,
                         1e15,
                         1000000000000000.5,
                         -123456789012.345,
                         4503599627370495.5,
                         1e300};
    // A fixed seed repeats the same numbers on each run, so a failure can be reproduced.
    std::mt19937_64 random(770);
    // The exponent is what is drawn, so small and large sizes get equal shares, from 1e-8 to about
    // 3e15.
    std::uniform_real_distribution<double> digits(-8.0, 15.5);
    // The half cents below are built as cents * 10 + 5, at most 999999995, which fits an int; a
    // bound ten times larger would overflow. A draw of 123 gives 1235 / 1000, or 1.235.
    std::uniform_int_distribution<int> cents(-99999999, 99999999);
    std::uniform_int_distribution<long long> manyCents(-999999999999999LL, 999999999999999LL);
    for (int i = 0; i < 20000; ++i) {
        const double magnitude = std::pow(10.0, digits(random));
        values << (i % 2 ? magnitude : -magnitude);
        // Amounts as they are typed: whole cents, and halves of a cent.
        values << cents(random) / 100.0 << (cents(random) * 10 + 5) / 1000.0
               << double(manyCents(random)) / 100.0;
    }
    for (const double amount : values) {
        EXPECT_EQ(amounts::text(amount, Form::TwoDecimals),
                  vb::Format(amount, QStringLiteral("0.00")))
            << std::to_string(amount);
        // Int comes first because the format alone would round: 34.99 would become 35, not 34.
        EXPECT_EQ(amounts::text(amount, Form::WholeUnits),
                  vb::Format(vb::Int(amount), QStringLiteral("0")))
            << std::to_string(amount);
    }
}

} // namespace
