#include "amounts.h"

#include "vb.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace amounts {

namespace {

// An amount rounded to whole cents the way vb::Format rounds it for "0.00": first to the 15
// significant digits a double holds, then half away from zero. Nothing when the amount is too
// large for a 64-bit count of cents, or when its 16th digit onwards lie too close to a half for
// the C library's digits to be sure to match the formatter's, which then decides itself.
bool centsOf(double magnitude, unsigned long long &cents)
{
    if (!(magnitude < 1e15))
        return false;
    if (magnitude == 0) {
        cents = 0;
        return true;
    }
    // An amount that is the double nearest to a whole number of cents, with at most 15 digits,
    // reads back as that number at 15 digits: no digits need to be written out.
    if (magnitude < 1e13) {
        const long long whole = std::llround(magnitude * 100);
        if (double(whole) / 100 == magnitude) {
            cents = static_cast<unsigned long long>(whole);
            return true;
        }
    }
    // 21 significant digits, exactly rounded: "d.dddddddddddddddddddde-XX".
    char buffer[40];
    const int length = std::snprintf(buffer, sizeof buffer, "%.20e", magnitude);
    if (length < 26 || buffer[1] != '.' || buffer[22] != 'e')
        return false;
    unsigned long long digits = static_cast<unsigned long long>(buffer[0] - '0');
    for (int i = 2; i < 16; ++i)
        digits = digits * 10 + static_cast<unsigned long long>(buffer[i] - '0');
    // Digits 16 to 21 say on which side of a half the 15-digit rounding falls.
    const char *tail = buffer + 16;
    const int tailCompare = std::strncmp(tail, "500000", 6);
    if (tailCompare == 0)
        return false;
    int exponent = std::atoi(buffer + 23);
    if (tailCompare > 0 && ++digits == 1000000000000000ULL) {
        digits /= 10;
        ++exponent;
    }
    if (exponent > 14)
        return false;
    // The value is digits / 10^places.
    const int places = 14 - exponent;
    if (places <= 2) {
        cents = digits;
        for (int i = places; i < 2; ++i)
            cents *= 10;
        return true;
    }
    if (places >= 18) {
        cents = 0;
        return true;
    }
    unsigned long long dropped = 1;
    for (int i = 2; i < places; ++i)
        dropped *= 10;
    cents = digits / dropped;
    if (digits % dropped >= dropped / 2)
        ++cents;
    return true;
}

} // namespace

QString text(double amount, Form form)
{
    // The decimal formatter works on the digits themselves, so amounts beyond the range of a
    // 64-bit integer keep every digit; the amounts of a declaration take the short way to the
    // same text.
    if (form == Form::TwoDecimals) {
        unsigned long long cents = 0;
        if (!std::isfinite(amount) || !centsOf(std::fabs(amount), cents))
            return vb::Format(amount, QStringLiteral("0.00"));
        const unsigned long long rest = cents % 100;
        QString out = amount < 0 && cents != 0 ? QStringLiteral("-") : QString();
        out += QString::number(cents / 100);
        out += QLatin1Char(',');
        out += QLatin1Char(char('0' + rest / 10));
        out += QLatin1Char(char('0' + rest % 10));
        return out;
    }
    const double whole = vb::Int(amount);
    if (std::fabs(whole) < 1e15)
        return QString::number(static_cast<qint64>(whole));
    return vb::Format(whole, QStringLiteral("0"));
}

std::optional<QString> fitted(double amount, Form form, int width)
{
    const QString bare = text(amount, form);
    if (bare.size() > width)
        return std::nullopt;
    return bare.rightJustified(width, QLatin1Char(' '));
}

} // namespace amounts
