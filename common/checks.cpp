#include "checks.h"

#include "vb.h"

#include <array>

namespace {

// Values of the characters at the odd positions (1, 3, ... 15): digits 0-9 count as the letters
// A-J, so one table serves both.
constexpr std::array<int, 26> oddValue = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                          20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

// The place of a character in the set 0-9, A-Z counted from 0; -1 outside it.
int placeOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'Z')
        return 10 + (u - u'A');
    return -1;
}

// A character's value in a partita IVA: its digit, or 0 for anything else and for a position
// past the end.
int digitAt(const QString &text, int position)
{
    const QString c = vb::Mid(text, position, 1);
    if (c.isEmpty() || c.at(0) < u'0' || c.at(0) > u'9')
        return 0;
    return c.at(0).unicode() - u'0';
}

} // namespace

int CONTROLLACODFISC(const QString &code)
{
    if (code.size() != 16)
        return 1;
    int sum = 0;
    for (int p = 1; p <= 15; ++p) {
        const int place = placeOf(code.at(p - 1));
        if (place < 0)
            return 1;
        if (p % 2 == 1)
            sum += oddValue[place < 10 ? place : place - 10];
        else
            sum += place < 10 ? place : place - 10;
    }
    const QChar expected = QChar(u'A' + sum % 26);
    return code.at(15) == expected ? 0 : 1;
}

int CONTROLLAPIVA(const QString &number)
{
    int total = 0;
    for (int p = 1; p <= 9; p += 2) {
        total += digitAt(number, p);
        const QString doubled = CIFREPIVA(2 * digitAt(number, p + 1));
        total += digitAt(doubled, 1);
        if (doubled.size() == 2)
            total += digitAt(doubled, 2);
    }
    const int last = digitAt(vb::Right(CIFREPIVA(total), 1), 1);
    const int check = last == 0 ? 0 : 10 - last;
    return digitAt(number, 11) == check ? 0 : 1;
}

QString CIFREPIVA(double value)
{
    const double whole = vb::Fix(value >= 0 ? value + 0.1 : value - 0.1);
    return QString::number(whole, 'f', 0);
}
