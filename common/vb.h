#pragma once

// The conversions and text functions the programs take from the Visual Basic runtime, written
// once. Numbers and dates follow the Italian settings the launcher insists on: decimal comma,
// "." grouping thousands, dates as dd/mm/yyyy. Positions count characters (QChar), 1-based as
// in Basic.

#include <QDate>
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace vb {

// Runtime error numbers the programs may test for.
enum VbErrorNumber : int {
    ErrInvalidProcedureCall = 5,
    ErrOverflow = 6,
    ErrTypeMismatch = 13,
    ErrInvalidUseOfNull = 94,
};

class VbError : public std::runtime_error
{
public:
    VbError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description)
    {}
    int number() const { return number_; }
    const QString &description() const { return description_; }

private:
    int number_;
    QString description_;
};

// Number patterns: "0" a digit always written, "#" a digit written when significant, "." the
// decimal separator (written as ","), "," grouping of thousands (written as ".") when it stands
// among the integer places, or a division by 1000 for each one right before the decimal point
// (or the end of a pattern without one). Integer digits are never cut; decimals are rounded
// half away from zero on the value's 15 significant digits, and trailing zeros are dropped down
// to the last "0" place ("0.#0" always shows two decimals, "0.0#" one or two). An empty pattern
// gives CStr of the value. Any other character in a pattern raises error 5.
QString Format(double value, const QString &pattern);
// A text that reads as a number under the Italian settings is formatted as that number; any
// other text comes back unchanged.
QString Format(const QString &text, const QString &pattern);
// Date patterns: d, dd, m, mm, yy, yyyy (either case); every other character is copied. A null
// date gives "".
QString Format(const QDate &date, const QString &pattern);

// The number at the start of a text: blanks are skipped wherever they stand, then an optional
// sign, digits and one "." as decimal point; reading stops at the first other character (a
// comma included). A text with no number reads 0.
double Val(const QString &text);
// The number Val reads, as the plain decimal text it was read from: an optional "-", the digits
// and, when a point was read with digits after it, "." and those digits ("-12.5", "0.5" for
// ".5"); every digit as written, however many. Empty when the text has no number.
QString ValDigits(const QString &text);

// Whether a text reads as a number under the Italian settings: blanks around it, an optional
// leading sign, digits with "." grouping anywhere in the whole part, and one decimal comma.
bool IsNumeric(const QString &text);
// The number such a text reads as; error 13 for any other text, 6 when it overflows.
double CDbl(const QString &text);

// Whether a text (blanks around it allowed) is a day of the calendar written d/m/yyyy, day and
// month of one or two digits, year of four digits from 0100 to 9999.
bool IsDate(const QString &text);

double Int(double value); // the largest whole number not above the value
double Fix(double value); // the whole part, toward zero

QString Trim(const QString &text);      // blanks only; tabs and other white space stay
QStringView TrimView(QStringView text); // Trim without a copy
QString LTrim(const QString &text);
QString RTrim(const QString &text);
QString Left(const QString &text, int length);
QString Right(const QString &text, int length);
QString Mid(const QString &text, int start);
QString Mid(const QString &text, int start, int length);
QString Space(int count);
QString UCase(const QString &text);
QString LCase(const QString &text);
int Len(const QString &text);
// 1-based position of `sought` in `text` from `start` on, 0 when absent; exact comparison.
int InStr(const QString &text, const QString &sought);
int InStr(int start, const QString &text, const QString &sought);

// A number written with "." and no grouping, a blank before a number that is not negative and
// no zero before the point (Str(0.5) = " .5"); 15 significant digits, exponent form from 1E+15
// and below 1E-04.
QString Str(double value);
// A number written under the Italian settings: decimal comma, no grouping, no leading blank.
QString CStr(double value);
// Any value as text: numbers as CStr, dates as dd/mm/yyyy, text unchanged; error 94 for Null.
QString CStr(const QVariant &value);

} // namespace vb
