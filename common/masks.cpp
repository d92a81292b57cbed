#include "masks.h"

#include "ui/text_box.h"
#include "vb.h"

#include <algorithm>
#include <array>

namespace {

constexpr int keyBackspace = 8;

bool isDigitKey(int key)
{
    return key >= '0' && key <= '9';
}

QString withoutBlanks(const QString &text)
{
    return QString(text).remove(u' ');
}

bool onlyZeros(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c != u'0')
            return false;
    }
    return true;
}

// The texts of a box that shows a zero value, which the first key empties.
bool showsZero(const QString &text, int decimalDigits)
{
    const QString shown = vb::Trim(text);
    const QString zeros(decimalDigits, u'0');
    return shown.isEmpty() || shown == QStringLiteral("0") ||
           shown == QStringLiteral("0,") + zeros || shown == QStringLiteral("0.") + zeros ||
           shown == QStringLiteral(",") + zeros || shown == QStringLiteral(".") + zeros ||
           onlyZeros(text);
}

// How many characters the leading number of a text takes written out without its sign: its
// whole digits without leading zeros, then a point and its decimals without trailing zeros ("0"
// for a zero or no number). Counted on the text's digits, so that a long digit code is measured
// digit for digit and never as a number's exponent form.
int writtenWidth(const QString &text)
{
    QString plain = vb::ValDigits(text);
    if (plain.startsWith(u'-'))
        plain.remove(0, 1);
    const qsizetype point = plain.indexOf(u'.');
    QStringView whole = point < 0 ? QStringView(plain) : QStringView(plain).first(point);
    QStringView fraction = point < 0 ? QStringView() : QStringView(plain).sliced(point + 1);
    while (whole.startsWith(u'0'))
        whole = whole.sliced(1);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (whole.isEmpty() && fraction.isEmpty())
        return 1;
    return int(whole.size() + (fraction.isEmpty() ? 0 : 1 + fraction.size()));
}

// What a digit typed at a position of an overtyped box must respect.
enum class Place { Free, Separator, DayTens, DayUnits, MonthTens, MonthUnits, YearFirst };

struct OvertypeLayout
{
    const char16_t *empty;
    std::array<Place, 10> places; // positions past the last listed one are Free
    int lastDigit;                // the caret stays here instead of moving on
};

constexpr OvertypeLayout dateLayout{u"00/00/0000",
                                    {Place::DayTens, Place::DayUnits, Place::Separator,
                                     Place::MonthTens, Place::MonthUnits, Place::Separator,
                                     Place::YearFirst, Place::Free, Place::Free, Place::Free},
                                    9};

constexpr OvertypeLayout monthYearLayout{u"00/0000",
                                         {Place::MonthTens, Place::MonthUnits, Place::Separator,
                                          Place::Free, Place::Free, Place::Free, Place::Free},
                                         6};

Place placeAt(const OvertypeLayout &layout, int position)
{
    return position >= 0 && position < int(layout.places.size()) ? layout.places[position]
                                                                 : Place::Free;
}

bool refuses(Place place, QChar digit, const QString &text, int position)
{
    // The neighbouring digit as text: empty past either end of a short text.
    auto at = [&](int p) { return p < 0 ? QString() : vb::Mid(text, p + 1, 1); };
    switch (place) {
    case Place::DayTens:
        return digit > u'3' || (digit == u'3' && at(position + 1) > u"1");
    case Place::DayUnits:
        return (at(position - 1) == u"3" && digit > u'1') ||
               (at(position - 1) == u"0" && digit == u'0');
    case Place::MonthTens:
        return digit > u'1' || (digit == u'1' && at(position + 1) > u"2");
    case Place::MonthUnits:
        return (at(position - 1) != u"0" && digit > u'2') ||
               (at(position - 1) == u"0" && digit == u'0');
    case Place::YearFirst:
        return digit != u'1' && digit != u'2';
    case Place::Free:
    case Place::Separator:
        break;
    }
    return false;
}

TextBox &overtype(TextBox &box, int keyAscii, const OvertypeLayout &layout)
{
    const QString empty = QString::fromUtf16(layout.empty);
    if (withoutBlanks(box.text()).isEmpty())
        box.setText(empty);
    if (keyAscii == keyBackspace) {
        box.setText(empty);
        box.setSelStart(0); // overtyping starts again from the first digit
        return box;
    }
    if (!isDigitKey(keyAscii)) {
        box.beep();
        return box;
    }
    const int p = box.selStart();
    const Place place = placeAt(layout, p);
    if (place == Place::Separator)
        return box;
    const QChar digit(keyAscii);
    const QString text = box.text();
    if (refuses(place, digit, text, p)) {
        box.beep();
        return box;
    }
    box.setText(vb::Left(text, p) + digit + vb::Mid(text, p + 2));
    if (p == layout.lastDigit)
        box.setSelStart(p);
    else if (placeAt(layout, p + 1) == Place::Separator)
        box.setSelStart(p + 2);
    else
        box.setSelStart(p + 1);
    return box;
}

} // namespace

int FILTRATASTO(int &keyAscii, const QString &allowed, int upperCase)
{
    if (keyAscii == keyBackspace)
        return keyAscii;
    if (keyAscii > 0 && keyAscii <= 0xFFFF && allowed.contains(QChar(char16_t(keyAscii)))) {
        if (upperCase != 0 && keyAscii >= 'a' && keyAscii <= 'z')
            keyAscii -= 32;
        return keyAscii;
    }
    keyAscii = 0;
    return 0;
}

int MASCHERANUMERO(TextBox &box, int keyAscii, int sign, int decimals, int integerDigits,
                   int decimalDigits)
{
    const int length = box.maxLength();
    const int s = sign != 0 ? 1 : 0;
    const int c = decimals != 0 ? 1 : 0;
    int key = keyAscii;

    if (showsZero(box.text(), decimalDigits))
        box.setText(QString());

    if ((key == ',' || key == '.') && c == 0)
        return 0;
    if (key == '.')
        key = ',';
    if (key != keyBackspace && key != '+' && key != '-' && key != ',' && !isDigitKey(key))
        return 0;
    QString text = box.text();
    if (key == ',' && text.contains(u','))
        return 0;
    if (key == '-' && text.contains(u'-'))
        return 0;
    if ((key == '+' || key == '-') && s == 0)
        return 0;

    const int comma = vb::InStr(text, QStringLiteral(","));
    const int minus = s != 0 ? vb::InStr(text, QStringLiteral("-")) : 0;
    const QString number = minus != 0 ? vb::Mid(vb::Trim(text), 2) : text;
    const int wholeWidth = comma == 0 ? writtenWidth(number) : 0;
    const int decimalsTyped = comma != 0 ? vb::Len(vb::Trim(vb::Mid(text, comma + 1))) : 0;

    auto writeBack = [&](const QString &shown) {
        box.setText(shown);
        box.setSelStart(length);
        return key;
    };

    // Backspace never deletes one character: it resets the number to zero. The "0" handed back
    // is not inserted, the box being full.
    if (key == keyBackspace) {
        box.setText(vb::Space(std::max(length - 1, 0)) + u'0');
        box.setSelStart(length);
        return '0';
    }
    if (vb::Len(vb::Trim(text)) == s + c + integerDigits + decimalDigits)
        return writeBack(text);
    // A zero typed earlier is replaced by the digit now typed.
    if (vb::Val(text) == 0 && comma == 0 && minus == 0 && text.endsWith(u'0'))
        text.clear();
    if (comma == 0 && wholeWidth == integerDigits && key != ',')
        return writeBack(text);
    if (comma != 0 && decimalsTyped == decimalDigits)
        return 0;
    // A sign goes in front of the digits: over a number that is not zero it is ignored; over a
    // zero the last character gives way to it, so a sign typed over a lone sign replaces it.
    if ((key == '+' || key == '-') && !withoutBlanks(text).isEmpty() && !text.contains(u'-')) {
        if (vb::Val(text) != 0)
            return writeBack(text);
        text = vb::Left(text, std::max(length - 1, 0));
    }
    // Shift left by one: the box appends the key at the right end.
    return writeBack(vb::Mid(vb::Right(vb::Space(length) + text, length), 2));
}

TextBox &MASCHERADATA(TextBox &box, int keyAscii)
{
    return overtype(box, keyAscii, dateLayout);
}

TextBox &MASCHERAMESEANNO(TextBox &box, int keyAscii)
{
    return overtype(box, keyAscii, monthYearLayout);
}

QVariant VALORENUMERICO(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    const QString text = vb::CStr(value);
    const QString trimmed = vb::Trim(text);
    if (trimmed.isEmpty() || trimmed == u"+" || trimmed == u"-")
        return 0;
    for (QChar ch : text) {
        if (!QStringView(u"0123456789+-., ").contains(ch))
            return 0;
    }
    return value;
}

bool isWrongDate(const QString &date)
{
    return vb::Right(date, 4) == QLatin1String("0000") || !vb::IsDate(date);
}
