// The regional settings as the launcher reads them from the C library's locale.
#include "platform/regional.h"

#include <QByteArray>
#include <cmath>
#include <gtest/gtest.h>
#include <locale.h>

using namespace platform;

TEST(Regional, DateFormatsReadAsWindowsPatterns)
{
    const struct
    {
        const char *format;
        const char *pattern;
    } cases[] = {
        {"%d/%m/%Y", "dd/MM/yyyy"}, // it_IT
        {"%m/%d/%Y", "MM/dd/yyyy"}, // en_US
        {"%m/%d/%y", "MM/dd/yy"},   // C
        {"%d.%m.%Y", "dd.MM.yyyy"}, // de_DE
        {"%Y-%m-%d", "yyyy-MM-dd"}, // sv_SE
        {"%F", "yyyy-MM-dd"},
        {"%D", "MM/dd/yy"},
        {"%e/%m/%Y", "d/MM/yyyy"},
        {"%-d/%-m/%Y", "d/M/yyyy"},   // no padding: no leading zero
        {"%_d/%0m/%Y", "dd/MM/yyyy"}, // other padding keeps two places
        {"%Ey", "yy"},
        {"%d %B %Y", "dd MMMM yyyy"},
        {"100%%", "100%"},
        {"%Q", "%Q"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(windowsDatePattern(QString::fromLatin1(c.format)), QString::fromLatin1(c.pattern))
            << c.format;
}

namespace {

bool installed(const char *name)
{
    locale_t loc = newlocale(LC_ALL_MASK, name, locale_t(0));
    if (loc)
        freelocale(loc);
    return loc != locale_t(0);
}

// Runs with LC_ALL set as the user's environment would set it.
struct Environment
{
    QByteArray saved = qgetenv("LC_ALL");
    explicit Environment(const char *value) { qputenv("LC_ALL", value); }
    ~Environment()
    {
        if (saved.isNull())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", saved);
    }
};

} // namespace

TEST(Regional, SystemSettingsComeFromTheUsersLocale)
{
    SystemRegional system;
    {
        Environment c("C");
        EXPECT_EQ(system.localeInfo(LOCALE_SDECIMAL), QStringLiteral("."));
        EXPECT_EQ(system.localeInfo(LOCALE_SSHORTDATE), QStringLiteral("MM/dd/yy"));
    }
    {
        // A locale that is not installed is the C library's own, as setlocale makes it.
        Environment missing("xx_YY.UTF-8");
        EXPECT_EQ(system.localeInfo(LOCALE_SDECIMAL), QStringLiteral("."));
    }
    if (!installed("it_IT.UTF-8"))
        GTEST_SKIP() << "the it_IT.UTF-8 locale is not installed";
    Environment italian("it_IT.UTF-8");
    EXPECT_EQ(system.localeInfo(LOCALE_SDECIMAL), QStringLiteral(","));
    EXPECT_EQ(system.localeInfo(LOCALE_SSHORTDATE), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(system.localeInfo(99), QString());
    EXPECT_GT(system.twipsPerPixelX(), 0);
    EXPECT_DOUBLE_EQ(system.screenWidthTwips() / system.twipsPerPixelX(),
                     std::round(system.screenWidthTwips() / system.twipsPerPixelX()));
}
