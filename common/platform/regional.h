#pragma once

#include <QString>

namespace platform {

// The regional settings and the screen, as the launcher checks them before anything else.
// Item numbers of the Windows locale information, so the callers read as they always did.
inline constexpr int LOCALE_SDECIMAL = 14;
inline constexpr int LOCALE_SSHORTDATE = 31;

class Regional
{
public:
    virtual ~Regional() = default;
    // The text of a locale item (decimal separator, short-date pattern in the Windows form such
    // as "dd/MM/yyyy"); empty when the item is unknown.
    virtual QString localeInfo(int item) const = 0;
    // The screen in twips and its twips per pixel, as the Windows Screen object gives them.
    virtual double screenWidthTwips() const = 0;
    virtual double screenHeightTwips() const = 0;
    virtual double twipsPerPixelX() const = 0;
    virtual double twipsPerPixelY() const = 0;
};

// The settings in use: the system's unless a test has put its own in place.
Regional &regional();
void setRegional(Regional *r);

// The system's settings: the C library's locale of the user's environment (as
// setlocale(LC_ALL, "") takes it) and the primary screen.
class SystemRegional : public Regional
{
public:
    QString localeInfo(int item) const override;
    double screenWidthTwips() const override;
    double screenHeightTwips() const override;
    double twipsPerPixelX() const override;
    double twipsPerPixelY() const override;
};

// A C library date format ("%d/%m/%Y") in the Windows pattern form ("dd/MM/yyyy").
QString windowsDatePattern(const QString &strftimeFormat);

// Settings fixed by a test.
class FixedRegional : public Regional
{
public:
    QString decimalSeparator = QStringLiteral(",");
    QString shortDate = QStringLiteral("dd/MM/yyyy");
    int screenWidthPixels = 1024, screenHeightPixels = 768;
    double twipsPerPixel = 15;

    QString localeInfo(int item) const override
    {
        return item == LOCALE_SDECIMAL     ? decimalSeparator
               : item == LOCALE_SSHORTDATE ? shortDate
                                           : QString();
    }
    double screenWidthTwips() const override { return screenWidthPixels * twipsPerPixel; }
    double screenHeightTwips() const override { return screenHeightPixels * twipsPerPixel; }
    double twipsPerPixelX() const override { return twipsPerPixel; }
    double twipsPerPixelY() const override { return twipsPerPixel; }
};

} // namespace platform
