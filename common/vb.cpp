/*
 * Converts between numbers, dates and text by Visual Basic's rules, with the Italian decimal comma
 * and grouping dot. Numbers to be laid out become a Decimal, taken from a double or straight from
 * written digits, which is rounded and arranged as digit strings and not by binary arithmetic.
 * Reading goes through italianDigits for Italian text and through ValDigits for Val. Bad arguments
 * and overflows leave as VbError, and string positions count from 1.
 */
#include "vb.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

namespace vb {

namespace {

const QChar blank = u' ';

// Only the ASCII digits count; QChar::isDigit would also let in the digits of other scripts.
bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

[[noreturn]] void invalidCall()
{
    throw VbError(ErrInvalidProcedureCall,
                  QStringLiteral("Chiamata di routine o argomento non validi"));
}

[[noreturn]] void overflow()
{
    throw VbError(ErrOverflow, QStringLiteral("Overflow"));
}

// A magnitude written out in decimal: the whole part without leading zeros ("" for less than
// one) and the fraction without trailing zeros. Only the 15 significant digits a double holds
// are taken, so 1.005 reads as 1.005 and not as the binary value just below it.
struct Decimal
{
    QString whole;
    QString fraction;
    int exponent = 0; // of the first significant digit; meaningless for zero
    // All digits from the first non-zero one, without trailing zeros. Only decimalOf fills this
    // and the exponent; decimalOfDigits leaves both at their defaults.
    QString significant;
};

// Prints 15 significant digits in exponent form and moves the point by hand. 1234.5 prints as
// 1.23450000000000e+03, giving digits 12345 and exponent 3, hence whole 1234 and fraction 5.
// Infinity and NaN raise the overflow error.
Decimal decimalOf(double magnitude)
{
    Decimal d;
    if (!std::isfinite(magnitude))
        overflow();
    if (magnitude == 0)
        return d;
    const QString e = QString::number(magnitude, 'e', 14); // "d.dddddddddddddde+XX"
    const qsizetype at = e.indexOf(u'e');
    QString digits = e.left(at);
    digits.remove(u'.');
    // Ends at the latest at the first digit, which is not 0 since zero has already returned.
    while (digits.endsWith(u'0'))
        digits.chop(1);
    d.significant = digits;
    d.exponent = e.mid(at + 1).toInt();
    if (d.exponent >= 0) {
        // Too few digits to reach the units place: 1200 has digits 12 and exponent 3, so two zeros
        // are added.
        if (digits.size() <= d.exponent + 1) {
            d.whole = digits + QString(d.exponent + 1 - digits.size(), u'0');
        } else {
            d.whole = digits.left(d.exponent + 1);
            d.fraction = digits.mid(d.exponent + 1);
        }
    } else {
        // Puts back the zeros between the point and the first digit: 0.05 has exponent -2, so one
        // zero goes before the 5.
        d.fraction = QString(-d.exponent - 1, u'0') + digits;
    }
    return d;
}

// Rounds half away from zero to `decimals` places of the fraction.
void roundTo(Decimal &d, int decimals)
{
    if (d.fraction.size() <= decimals)
        return;
    // The first dropped digit alone decides: 1.005 to two places drops a 5 and becomes 1.01.
    const bool up = d.fraction.at(decimals) >= u'5';
    d.fraction.truncate(decimals);
    if (!up)
        return;
    // Whole and fraction are joined so that a carry can cross the point. 9.99 to one place leaves
    // 99, which turns to 00 and gains a leading 1: whole 10, fraction 0. An empty string works
    // too, so 0.5 to no places becomes 1.
    QString all = d.whole + d.fraction;
    qsizetype i = all.size() - 1;
    while (i >= 0 && all.at(i) == u'9') {
        all[i] = u'0';
        --i;
    }
    if (i < 0)
        all.prepend(u'1');
    else
        all[i] = QChar(all.at(i).unicode() + 1);
    d.whole = all.left(all.size() - decimals);
    d.fraction = all.right(decimals);
}

// An empty string counts as zero, as the whole part of a Decimal below one is empty.
bool isZero(const QString &digits)
{
    for (QChar c : digits) {
        if (c != u'0')
            return false;
    }
    return true;
}

// The general form shared by Str and CStr: up to 15 significant digits, exponent form outside
// 1E-04 to 1E+15.
QString generalForm(double magnitude, QChar point, bool zeroBeforePoint)
{
    const Decimal d = decimalOf(magnitude);
    if (magnitude == 0)
        return QStringLiteral("0");
    // The exponent has at least two digits: 0.00001 gives 1E-05, while 0.0001, with exponent -4,
    // is still written out.
    if (d.exponent >= 15 || d.exponent < -4) {
        QString text = d.significant.left(1);
        if (d.significant.size() > 1)
            text += point + d.significant.mid(1);
        text += u'E';
        text += d.exponent < 0 ? u'-' : u'+';
        text += QStringLiteral("%1").arg(std::abs(d.exponent), 2, 10, QChar(u'0'));
        return text;
    }
    // The whole part is empty below one, so the caller chooses between .5 and 0.5.
    QString text = d.whole.isEmpty() && zeroBeforePoint ? QStringLiteral("0") : d.whole;
    if (!d.fraction.isEmpty())
        text += point + d.fraction;
    return text;
}

// The Italian reading of a number (see IsNumeric) as plain decimal text: an optional "-", the
// digits and, when there are decimals, "." and the decimal digits, every digit as written. Empty
// when the text is not a number.
std::optional<QString> italianDigits(const QString &text)
{
    // Takes an optional sign, digits with dots among them, then an optional comma with decimals:
    // 1.234,50 becomes 1234.50. A dot is accepted only after a digit and before the comma, so .5
    // is not a number here, though ,5 is.
    const QString t = Trim(text);
    qsizetype i = 0;
    QString plain;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) {
        if (t.at(i) == u'-')
            plain += u'-';
        ++i;
    }
    bool anyDigit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (isDigit(c)) {
            plain += c;
            anyDigit = true;
        } else if (c == u'.' && anyDigit) {
            // grouping: Windows does not hold the groups to three digits, nor do we
        } else {
            break;
        }
    }
    if (i < t.size() && t.at(i) == u',') {
        plain += u'.';
        for (++i; i < t.size() && isDigit(t.at(i)); ++i) {
            plain += t.at(i);
            anyDigit = true;
        }
    }
    // Anything left over, such as a letter or a second comma, rejects the whole text, and so does
    // a text without digits.
    if (i != t.size() || !anyDigit)
        return std::nullopt;
    // A comma with no decimals after it is allowed: 5, reads as 5.
    if (plain.endsWith(u'.'))
        plain.chop(1);
    // Gives a bare fraction its zero, after the sign if there is one: -,5 becomes -0.5.
    if (plain.startsWith(u'.') || plain.startsWith(QStringLiteral("-.")))
        plain.insert(plain.indexOf(u'.'), u'0');
    return plain;
}

// Keeps two failures apart: text that is not a number returns nothing, while a number too large
// for a double throws. IsNumeric and CDbl build on this difference.
std::optional<double> readItalian(const QString &text)
{
    const std::optional<QString> plain = italianDigits(text);
    if (!plain)
        return std::nullopt;
    bool ok = false;
    const double value = plain->toDouble(&ok);
    if (!ok || !std::isfinite(value))
        overflow();
    // Negative zero compares equal to 0 and is replaced by plain zero, so -0 leaves no sign
    // behind.
    return value == 0 ? 0.0 : value;
}

// A magnitude written in plain decimal digits ("1234.5", "-0.25" without its sign) as the
// formatter takes it: every digit kept, however many there are.
Decimal decimalOfDigits(QStringView plain)
{
    // The sign is dropped, so the caller must pass it to formatted separately. 007.50 gives whole
    // 7 and fraction 5.
    Decimal d;
    if (plain.startsWith(u'-'))
        plain = plain.sliced(1);
    const qsizetype point = plain.indexOf(u'.');
    QString whole = (point < 0 ? plain : plain.first(point)).toString();
    QString fraction = point < 0 ? QString() : plain.sliced(point + 1).toString();
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    d.whole = whole;
    d.fraction = fraction;
    return d;
}

// A number pattern taken apart (see Format).
struct NumberPattern
{
    bool hasPoint = false;
    int scale = 0; // thousands divided away
    bool grouping = false;
    // The fewest digits before the decimal point; shorter numbers are filled with zeros on the
    // left.
    qsizetype minWhole = 0;
    int decimals = 0;
    int minDecimals = 0;
};

// Patterns use the Visual Basic notation, with comma for groups and point for decimals, whatever
// the output shows. #,##0.00 gives grouping, one whole digit at least and exactly two decimals.
// Any character besides 0, #, comma and point raises the invalid call error.
NumberPattern numberPattern(const QString &pattern)
{
    for (QChar c : pattern) {
        if (c != u'0' && c != u'#' && c != u',' && c != u'.')
            invalidCall();
    }
    NumberPattern p;
    const qsizetype point = pattern.indexOf(u'.');
    p.hasPoint = point >= 0;
    const QString wholePattern = point < 0 ? pattern : pattern.left(point);
    const QString fractionPattern = point < 0 ? QString() : pattern.mid(point + 1);
    if (fractionPattern.contains(u'.') || fractionPattern.contains(u','))
        invalidCall();

    // Commas right before the decimal point scale; commas among the places group.
    QString places = wholePattern;
    // Must run before the test for grouping, or a scaling comma would be taken for a grouping one.
    // In #,##0, the last comma sets the scale to 1 and the first one groups.
    while (places.endsWith(u',')) {
        places.chop(1);
        ++p.scale;
    }
    p.grouping = places.contains(u',');
    places.remove(u',');
    const qsizetype firstZero = places.indexOf(u'0');
    // Every place from the first 0 onward is compulsory, even a # that follows it.
    p.minWhole = firstZero < 0 ? 0 : places.size() - firstZero;
    p.decimals = int(fractionPattern.size());
    // Decimals up to the last 0 are always shown: 0.0# allows two and requires one. Without a 0,
    // lastIndexOf gives -1 and the result is 0.
    p.minDecimals = int(fractionPattern.lastIndexOf(u'0') + 1);
    return p;
}

// The digits of a magnitude laid out by a pattern; `negative` when the value was below zero.
QString formatted(Decimal d, bool negative, const NumberPattern &p)
{
    // Rounding comes first, as its carry can lengthen the whole part and so change padding and
    // grouping. 1234.5 with #,##0.00 ends as 1.234,50.
    roundTo(d, p.decimals);
    QString fraction = d.fraction;
    while (fraction.size() > p.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    while (fraction.size() < p.minDecimals)
        fraction += u'0';
    QString whole = d.whole;
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.size() < p.minWhole)
        whole.prepend(QString(p.minWhole - whole.size(), u'0'));
    // Works from the right, so each dot leaves the positions still to come unchanged: 1234567
    // becomes 1234.567, then 1.234.567.
    if (p.grouping) {
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, u'.');
    }

    // Tested on the rounded digits, so that -0.001 with 0.00 gives 0,00 without a minus.
    const bool minus = negative && !(isZero(d.whole) && isZero(d.fraction));
    QString text = minus ? QStringLiteral("-") : QString();
    text += whole;
    // The comma follows the pattern and not the digits: 5 with 0.# gives 5 and a bare comma.
    if (p.hasPoint)
        text += u',' + fraction;
    return text;
}

} // namespace

// The sign travels apart from the magnitude, which is divided by 1000 for each scaling comma. An
// empty pattern gives the CStr form.
QString Format(double value, const QString &pattern)
{
    if (pattern.isEmpty())
        return CStr(value);
    const NumberPattern p = numberPattern(pattern);
    return formatted(decimalOf(std::fabs(value) / std::pow(1000.0, p.scale)), value < 0, p);
}

// Text that is not numeric comes back unchanged, and so does a number too large for a double,
// since IsNumeric refuses it.
QString Format(const QString &text, const QString &pattern)
{
    if (!IsNumeric(text))
        return text;
    if (pattern.isEmpty())
        return CStr(CDbl(text));
    // The text's own digits, not a double's fifteen: a long digit code keeps every digit.
    const NumberPattern p = numberPattern(pattern);
    // Always holds a value here, because IsNumeric has accepted the same text through the same
    // parser.
    const QString plain = *italianDigits(text);
    Decimal d = decimalOfDigits(plain);
    // Divides by 1000 for each scaling comma by moving digits across the point: 1234567 becomes
    // 1234 and 567. Once the whole part runs out zeros are put in, so 5 becomes a fraction of 005.
    for (int k = 0; k < p.scale * 3; ++k) {
        d.fraction.prepend(d.whole.isEmpty() ? QChar(u'0') : d.whole.back());
        if (!d.whole.isEmpty())
            d.whole.chop(1);
    }
    while (d.fraction.endsWith(u'0'))
        d.fraction.chop(1);
    return formatted(d, plain.startsWith(u'-'), p);
}

// Walks the pattern by runs of d, m and y in either case and copies other characters as they
// stand. An invalid date gives an empty string.
QString Format(const QDate &date, const QString &pattern)
{
    if (!date.isValid())
        return QString();
    QString text;
    qsizetype i = 0;
    auto run = [&](QChar letter) {
        qsizetype n = 0;
        while (i + n < pattern.size() && pattern.at(i + n).toLower() == letter)
            ++n;
        return n;
    };
    while (i < pattern.size()) {
        const QChar c = pattern.at(i).toLower();
        if (c == u'd' || c == u'm') {
            // The run length is the minimum width: the fifth day is 5 with d and 05 with dd.
            const qsizetype n = std::min<qsizetype>(run(c), 2);
            const int part = c == u'd' ? date.day() : date.month();
            text += QStringLiteral("%1").arg(part, int(n), 10, QChar(u'0'));
            i += n;
        } else if (c == u'y') {
            const qsizetype n = run(c) >= 4 ? 4 : 2;
            text += n == 4 ? QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'))
                           : QStringLiteral("%1").arg(date.year() % 100, 2, 10, QChar(u'0'));
            i += n;
        } else {
            text += pattern.at(i);
            ++i;
        }
    }
    return text;
}

QString ValDigits(const QString &text)
{
    QString plain;
    bool negative = false;
    bool started = false;
    bool point = false;
    for (QChar c : text) {
        // Blanks, tabs and line feeds are passed over even between digits, so 1 2 reads as 12.
        if (c == blank || c == u'\t' || c == u'\n')
            continue;
        // A sign counts only before everything else; later on it ends the number.
        if (!started && (c == u'+' || c == u'-')) {
            negative = c == u'-';
            started = true;
        } else if (isDigit(c)) {
            plain += c;
            started = true;
        } else if (c == u'.' && !point) {
            plain += c;
            point = true;
            started = true;
        } else {
            break;
        }
    }
    if (plain.endsWith(u'.'))
        plain.chop(1);
    if (plain.isEmpty())
        return plain;
    if (plain.startsWith(u'.'))
        plain.prepend(u'0');
    return negative ? QStringLiteral("-") + plain : plain;
}

// Text without a leading number is worth 0 and raises no error; only a number beyond a double's
// range does.
double Val(const QString &text)
{
    const QString plain = ValDigits(text);
    if (plain.isEmpty())
        return 0;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        overflow();
    return value == 0 ? 0.0 : value;
}

// The overflow error is caught, so an oversized number answers false here, while CDbl throws on
// the same text.
bool IsNumeric(const QString &text)
{
    try {
        return readItalian(text).has_value();
    } catch (const VbError &) {
        return false;
    }
}

double CDbl(const QString &text)
{
    const std::optional<double> value = readItalian(text);
    if (!value)
        throw VbError(ErrTypeMismatch, QStringLiteral("Tipo non corrispondente"));
    return *value;
}

// Accepts day/month/year only, with a four-digit year and one or two digits for the others.
bool IsDate(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
    const QRegularExpressionMatch m = shape.match(Trim(text));
    if (!m.hasMatch())
        return false;
    const int year = m.captured(3).toInt();
    // The shape alone would let 31/02/2024 through; QDate refuses it. Years start at 100, as
    // Visual Basic's dates do.
    return year >= 100 && QDate(year, m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

// Rounds towards minus infinity, so -2.5 gives -3 where Fix gives -2.
double Int(double value)
{
    const double r = std::floor(value);
    return r == 0 ? 0.0 : r;
}

double Fix(double value)
{
    const double r = std::trunc(value);
    // Truncating -0.5 yields negative zero, which is turned into plain zero.
    return r == 0 ? 0.0 : r;
}

// The trim functions remove only the space character; QString::trimmed would take tabs and line
// ends as well.
QString LTrim(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == blank)
        ++i;
    return text.mid(i);
}

QString RTrim(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == blank)
        --n;
    return text.left(n);
}

QString Trim(const QString &text)
{
    return LTrim(RTrim(text));
}

// Copies nothing: the result points into the caller's text and must not outlive it.
QStringView TrimView(QStringView text)
{
    while (!text.isEmpty() && text.front() == blank)
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == blank)
        text.chop(1);
    return text;
}

// The check is needed because QString::left returns the whole string for a negative length. A
// length past the end simply gives all the text.
QString Left(const QString &text, int length)
{
    if (length < 0)
        invalidCall();
    return text.left(length);
}

QString Right(const QString &text, int length)
{
    if (length < 0)
        invalidCall();
    return text.right(length);
}

// Position 1 is the first character, hence the shift by one for Qt. A start past the end gives an
// empty string, but a start below 1 is an error.
QString Mid(const QString &text, int start)
{
    if (start < 1)
        invalidCall();
    return start > text.size() ? QString() : text.mid(start - 1);
}

QString Mid(const QString &text, int start, int length)
{
    if (start < 1 || length < 0)
        invalidCall();
    return start > text.size() ? QString() : text.mid(start - 1, length);
}

QString Space(int count)
{
    if (count < 0)
        invalidCall();
    return QString(count, blank);
}

QString UCase(const QString &text)
{
    return text.toUpper();
}

QString LCase(const QString &text)
{
    return text.toLower();
}

int Len(const QString &text)
{
    return int(text.size());
}

int InStr(const QString &text, const QString &sought)
{
    return InStr(1, text, sought);
}

int InStr(int start, const QString &text, const QString &sought)
{
    if (start < 1)
        invalidCall();
    // Comes before the test for an empty sought text, so searching in an empty text gives 0
    // whatever is sought.
    if (text.isEmpty() || start > text.size())
        return 0;
    if (sought.isEmpty())
        return start;
    // indexOf counts from 0 and gives -1 when nothing is found, so adding one yields both the
    // position and the 0 for not found. The search is case-sensitive.
    return int(text.indexOf(sought, start - 1) + 1);
}

// The place of the sign is always filled, with a blank when the value is not negative, and the
// zero before the point is left out: 0.5 gives a blank and .5, while CStr gives 0,5.
QString Str(double value)
{
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) +
           generalForm(std::fabs(value), u'.', false);
}

QString CStr(double value)
{
    return (value < 0 ? QStringLiteral("-") : QString()) +
           generalForm(std::fabs(value), u',', true);
}

QString CStr(const QVariant &value)
{
    // Null must be refused first, since toString would quietly turn it into an empty string.
    if (!value.isValid() || value.isNull())
        throw VbError(ErrInvalidUseOfNull, QStringLiteral("Utilizzo non valido di Null"));
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return CStr(value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        // Whole numbers skip the double form, so a long one keeps all its digits instead of
        // fifteen and never takes an exponent.
        return QString::number(value.toLongLong());
    case QMetaType::QDate:
        return Format(value.toDate(), QStringLiteral("dd/mm/yyyy"));
    default:
        return value.toString();
    }
}

} // namespace vb
