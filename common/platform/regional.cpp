/*
 * Answers locale and screen questions in Windows terms from the C library's locale data and Qt's
 * primary screen. Callers go through regional(), which gives the object installed with
 * setRegional() or else one shared system object. Locale items are read from the environment on
 * each request, and date formats are then translated from strftime conversions to Windows picture
 * letters. Screen sizes are pixel counts multiplied by twips per pixel, derived from the logical
 * DPI of the same axis.
 */
#include "platform/regional.h"

#include <QGuiApplication>
#include <QScreen>
#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace platform {

namespace {

// Not owned: whoever installs an object must keep it alive until it is replaced or reset to null,
// which brings the system one back.
Regional *current = nullptr;

QString langInfo(nl_item item)
{
    // The user's locale from the environment, as setlocale(LC_ALL, "") would make it, read
    // without changing the locale of the running program. A locale that is not installed falls
    // back to the C library's own, as setlocale does.
    locale_t loc = newlocale(LC_ALL_MASK, "", locale_t(0));
    if (!loc)
        loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (!loc)
        return {};
    // The string returned belongs to the locale object, so it is copied into a QString before
    // freelocale().
    const QString text = QString::fromLocal8Bit(nl_langinfo_l(item, loc));
    freelocale(loc);
    return text;
}

double logicalDpi(bool horizontal)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no screen, or a DPI that is not positive, 96 is used, so the division by it in the
    // twips methods stays finite.
    const double dpi = !screen      ? 96.0
                       : horizontal ? screen->logicalDotsPerInchX()
                                    : screen->logicalDotsPerInchY();
    return dpi > 0 ? dpi : 96.0;
}

QSize screenPixels()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(0, 0);
}

} // namespace

Regional &regional()
{
    static SystemRegional system;
    return current ? *current : system;
}

void setRegional(Regional *r)
{
    current = r;
}

// Copies literal characters through and replaces each % conversion by its pattern: "%-d/%m/%Y"
// gives "d/MM/yyyy". A lone % at the end is kept as it is.
QString windowsDatePattern(const QString &format)
{
    static const struct
    {
        char conversion;
        const char *pattern;
    } conversions[] = {
        {'d', "dd"},       {'e', "d"},          {'m', "MM"},  {'Y', "yyyy"},
        {'y', "yy"},       {'b', "MMM"},        {'h', "MMM"}, {'B', "MMMM"},
        {'D', "MM/dd/yy"}, {'F', "yyyy-MM-dd"}, {'a', "ddd"}, {'A', "dddd"},
    };
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        QChar conv = format.at(++i);
        // Flags and the E/O modifiers change the form of a number, not its field; only "-"
        // (no padding) changes the pattern: a day or month without its leading zero.
        bool unpadded = false;
        // The bound keeps a format ending in a flag from being read past its end: "%-" comes out
        // unchanged.
        while ((conv == QLatin1Char('E') || conv == QLatin1Char('O') || conv == QLatin1Char('-') ||
                conv == QLatin1Char('_') || conv == QLatin1Char('0') || conv == QLatin1Char('^') ||
                conv == QLatin1Char('#')) &&
               i + 1 < format.size()) {
            unpadded = unpadded || conv == QLatin1Char('-');
            conv = format.at(++i);
        }
        if (unpadded && (conv == QLatin1Char('d') || conv == QLatin1Char('m'))) {
            out += conv == QLatin1Char('d') ? QLatin1Char('d') : QLatin1Char('M');
            continue;
        }
        if (conv == QLatin1Char('%')) {
            out += conv;
            continue;
        }
        bool known = false;
        for (const auto &k : conversions)
            if (conv == QLatin1Char(k.conversion)) {
                out += QLatin1String(k.pattern);
                known = true;
                break;
            }
        // An unknown conversion stays visible in the result, but without its flags: "%-j" becomes
        // "%j".
        if (!known)
            out += QLatin1Char('%') + conv;
    }
    return out;
}

QString SystemRegional::localeInfo(int item) const
{
    switch (item) {
    case LOCALE_SDECIMAL:
        return langInfo(RADIXCHAR);
    case LOCALE_SSHORTDATE:
        return windowsDatePattern(langInfo(D_FMT));
    default:
        return {};
    }
}

double SystemRegional::screenWidthTwips() const
{
    return screenPixels().width() * twipsPerPixelX();
}

double SystemRegional::screenHeightTwips() const
{
    return screenPixels().height() * twipsPerPixelY();
}

double SystemRegional::twipsPerPixelX() const
{
    // 1440 twips make an inch, so at 96 DPI a pixel is 15 twips and 1920 pixels are 28800.
    return 1440.0 / logicalDpi(true);
}

double SystemRegional::twipsPerPixelY() const
{
    return 1440.0 / logicalDpi(false);
}

} // namespace platform
