// The rules every registry shares: the form of its keys, the key filter of typed codes and the
// form test of a fiscal code, with the marking of a refused box.

#include "checks.h"
#include "common.h"
#include "platform/dialogs.h"
#include "registry_rules.h"
#include "registry_window.h"
#include "tests/support/scripted_dialogs.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace txtest {
namespace {

// Both keys drop the blanks around the typed text. The company key is then filled with zeros on
// the left and keeps the last three characters, so "7" gives "007" and "1234" gives "234". The
// fiscal key is filled with blanks on the right to 16 but never cut: the 17 characters of the last
// case stay whole.
TEST(RegistryRules, KeysTakeTheOneFormEverySeekUses)
{
    const struct
    {
        QString typed, company, fiscal;
    } cases[] = {
        {"", "000", QString(16, u' ')},
        {"7", "007", "7" + QString(15, u' ')},
        {" 12 ", "012", "12" + QString(14, u' ')},
        {"1234", "234", "1234" + QString(12, u' ')},
        {"RSSMRA70E21F205F", "05F", "RSSMRA70E21F205F"},
        {"  RSSMRA70E21F205FX", "05FX", "RSSMRA70E21F205FX"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(registries::fiscalKey(c.typed), c.fiscal);
        // The company key is compared only for the first four cases, whose trimmed text has 0, 1,
        // 2 and 4 characters.
        if (c.typed.trimmed().size() <= 4) {
            EXPECT_EQ(registries::companyKey(c.typed), c.company);
        }
    }
}

// The filter changes the key code in place. Small letters move to capitals, including accented
// ones (0xE0 becomes 0xC0), while digits, the blank, Backspace (8) and a swallowed key (0) must
// come through as they are.
TEST(RegistryRules, TheKeyFilterUpperCasesLettersOnly)
{
    const struct
    {
        int typed, passed;
    } cases[] = {{'a', 'A'}, {'Z', 'Z'}, {'5', '5'}, {8, 8}, {0, 0}, {0xE0, 0xC0}, {' ', ' '}};
    for (const auto &c : cases) {
        int key = c.typed;
        registries::upperCaseKey(key);
        EXPECT_EQ(key, c.passed) << c.typed;
    }
}

TEST(RegistryRules, TheExceptionalEventsAreTheThreeCodesWithTheirExplanations)
{
    // A line that starts with a blank carries on the explanation above it; the other lines start
    // with their one-character code.
    QStringList codes;
    for (const QString &line : registries::exceptionalEvents())
        if (!line.startsWith(u' '))
            codes << line.left(1);
    EXPECT_EQ(codes, (QStringList{"1", "3", "4"}));
}

// A partita IVA right by its check digit, and a codice fiscale right by its check letter.
QString rightVat()
{
    return QStringLiteral("01234567897");
}

// Tries the 26 letters until the check returns 0, so no check letter is worked out by hand here.
// The result is empty if none fits.
QString rightCf(const QString &first15)
{
    for (char c = 'A'; c <= 'Z'; ++c)
        if (CONTROLLACODFISC(first15 + QLatin1Char(c)) == 0)
            return first15 + QLatin1Char(c);
    return {};
}

// Asks for result 1 exactly, not just any result other than 0, so the code fails in the check
// letter and not in some other way.
QString wrongCf(const QString &first15)
{
    for (char c = 'A'; c <= 'Z'; ++c)
        if (CONTROLLACODFISC(first15 + QLatin1Char(c)) == 1)
            return first15 + QLatin1Char(c);
    return {};
}

TEST(RegistryRules, TheFiscalCodeFormTest)
{
    // Confirms the samples first: with check digit 7 the number passes, with 0 in its place it
    // gives 1. The cases below rest on both.
    ASSERT_EQ(CONTROLLAPIVA(rightVat()), 0);
    ASSERT_EQ(CONTROLLAPIVA(QStringLiteral("01234567890")), 1);
    const QString vatQuestion =
        QStringLiteral("Partita IVA formalmente errata\r\rVuoi proseguire ugualmente ?");
    const QString cfQuestion =
        QStringLiteral("Codice fiscale formalmente errato\r\rVuoi proseguire ugualmente");
    struct Case
    {
        const char *name;
        QString code;
        // Chooses how a partita IVA is recognised: by reading as a number, or by being made of
        // digits only.
        bool digitsOnly;
        // The replies to the boxes the case is expected to raise, in order.
        QList<int> answers;
        bool accepted;
        QString message; // "" when none
        int icon;
    };
    const Case cases[] = {
        {"right partita IVA", rightVat(), false, {}, true, {}, 0},
        {"right codice fiscale", rightCf("RSSMRA70E21F205"), false, {}, true, {}, 0},
        {"ten digits",
         "0123456789",
         false,
         {vbOK},
         false,
         "Lunghezza partita IVA errata",
         vbInformation},
        {"sixteen digits",
         "0123456789012345",
         false,
         {vbOK},
         false,
         "Lunghezza partita IVA errata",
         vbInformation},
        {"fifteen characters",
         "RSSMRA70E21F205",
         false,
         {vbOK},
         false,
         "Lunghezza codice fiscale errata",
         vbInformation},
        {"wrong partita IVA, No", "01234567890", false, {vbNo}, false, vatQuestion, vbQuestion},
        {"wrong partita IVA, Yes", "01234567890", false, {vbYes}, true, vatQuestion, vbQuestion},
        {"wrong codice fiscale, No",
         wrongCf("RSSMRA70E21F205"),
         false,
         {vbNo},
         false,
         cfQuestion,
         vbInformation},
        {"wrong codice fiscale, Yes",
         wrongCf("RSSMRA70E21F205"),
         false,
         {vbYes},
         true,
         cfQuestion,
         vbInformation},
        // A grouped number reads as a number under the Italian settings, but is not made of
        // digits: the two tests of a partita IVA part there.
        {"grouped number, numeric test",
         "1.234.567",
         false,
         {vbOK},
         false,
         "Lunghezza partita IVA errata",
         vbInformation},
        {"grouped number, digits test",
         "1.234.567",
         true,
         {vbOK},
         false,
         "Lunghezza codice fiscale errata",
         vbInformation},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new script for each case, so shown() counts only the boxes of that case.
        ScriptedDialogs dialogs;
        for (int a : c.answers)
            dialogs.answer(a);
        QLineEdit box;
        // Starts from the unmarked colours, so any yellow found afterwards was set by the call.
        registries::setBlackOnWhite(&box);
        const bool accepted = registries::fiscalCodeFormAccepted(
            &box, c.code, c.code,
            {.caption = QStringLiteral("Titolo"), .digitsOnly = c.digitsOnly});
        EXPECT_EQ(accepted, c.accepted);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.shown().isEmpty());
        } else {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.last().text, c.message);
            EXPECT_EQ(dialogs.last().icon, c.icon);
            EXPECT_EQ(dialogs.last().title, QStringLiteral("Titolo"));
        }
        // Under these options the mark follows the result alone: a wrong code accepted with Yes
        // stays white, even though a question was asked.
        EXPECT_EQ(registries::isBlackOnYellow(&box), !c.accepted) << "a refused box is marked";
    }
}

// Runs the same wrong number twice, answered Yes both times. Only yellowBeforeMessage makes the
// difference to the mark: with it the box is yellow before the question and stays so, without it
// the accepted box is never marked.
TEST(RegistryRules, APrefixLeadsEveryMessageAndAnEarlyMarkStaysAfterAYes)
{
    ScriptedDialogs dialogs;
    dialogs.answer(vbYes);
    QLineEdit box;
    registries::setBlackOnWhite(&box);
    const QString prefix = QStringLiteral("Campo C.F. Deceduto\r\r");
    EXPECT_TRUE(registries::fiscalCodeFormAccepted(
        &box, QStringLiteral("01234567890"), QStringLiteral("01234567890"),
        {.caption = QStringLiteral("Titolo"), .prefix = prefix, .yellowBeforeMessage = true}));
    EXPECT_TRUE(dialogs.last().text.startsWith(prefix + QStringLiteral("Partita IVA")));
    EXPECT_TRUE(registries::isBlackOnYellow(&box)) << "turned yellow before the question";

    dialogs.answer(vbYes);
    // The first half left the box yellow, so it has to be reset before the second can show
    // anything.
    registries::setBlackOnWhite(&box);
    EXPECT_TRUE(registries::fiscalCodeFormAccepted(&box, QStringLiteral("01234567890"),
                                                   QStringLiteral("01234567890"),
                                                   {.caption = QStringLiteral("Titolo")}));
    EXPECT_FALSE(registries::isBlackOnYellow(&box)) << "marked only when refused";
}

} // namespace
} // namespace txtest
