/*
 * Converts stored field values into the texts and ticks that the entry boxes show, and supplies
 * the contents of an empty box. Null and invalid values are caught first by numberOf and textOf,
 * so the rules built on them work on a plain number or string. The day-month and month-block
 * functions read the layouts that dayMonthValue and monthsValue write.
 */
#include "certification_values.h"

#include "vb.h"

namespace empl {

namespace {

double numberOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        const QString s = vb::Trim(v.toString());
        // A text that is not numeric as a whole goes through vb::Val instead of being refused.
        return vb::IsNumeric(s) ? vb::CDbl(s) : vb::Val(s);
    }
    return v.toDouble();
}

QString textOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // A whole number is written without decimals, 305.0 as "305", so that the rules that cut
        // by position find plain digits.
        if (d == static_cast<double>(static_cast<qlonglong>(d)))
            return QString::number(static_cast<qlonglong>(d));
    }
    return v.toString();
}

QString withoutBlanks(const QString &s)
{
    QString r = s;
    r.remove(QLatin1Char(' '));
    return r;
}

QString lastOf(const QString &zeros, const QString &text)
{
    return vb::Right(zeros + text, int(zeros.size()));
}

} // namespace

QString amountText(double value)
{
    return vb::Format(value, QStringLiteral("##########0.#0"));
}

QString percentageText(double value)
{
    return vb::Format(value, QStringLiteral("##0.#0"));
}

QString loadedText(LoadRule rule, const QVariant &stored)
{
    switch (rule) {
    case LoadRule::Amount:
        return amountText(numberOf(stored));
    case LoadRule::Percentage:
        return percentageText(numberOf(stored));
    case LoadRule::Date: {
        const QString v = textOf(stored);
        if (v.isEmpty())
            return QStringLiteral("00/00/0000");
        // "20051225" becomes "25/12/2005".
        return vb::Mid(v, 7, 2) + QLatin1Char('/') + vb::Mid(v, 5, 2) + QLatin1Char('/') +
               vb::Left(v, 4);
    }
    case LoadRule::Year:
        return lastOf(QStringLiteral("0000"), vb::Trim(textOf(stored)));
    case LoadRule::TwoDigits:
        return lastOf(QStringLiteral("00"), withoutBlanks(textOf(stored)));
    case LoadRule::DayCount:
        return textOf(stored);
    case LoadRule::Text:
        return vb::Trim(textOf(stored));
    default:
        return QString();
    }
}

QString loadedDay(const QVariant &stored)
{
    // The month stands first: "0305" is day 05 and month 03.
    return lastOf(QStringLiteral("00"), withoutBlanks(vb::Mid(textOf(stored), 3, 2)));
}

QString loadedMonth(const QVariant &stored)
{
    return lastOf(QStringLiteral("00"), withoutBlanks(vb::Mid(textOf(stored), 1, 2)));
}

bool loadedTick(const QVariant &stored)
{
    return textOf(stored) == QLatin1String("1");
}

QString emptyText(Kind kind)
{
    switch (kind) {
    case Kind::Amount:
        return amountText(0);
    case Kind::Percentage:
        return percentageText(0);
    case Kind::Date:
        return QStringLiteral("00/00/0000");
    case Kind::TwoDigits:
    case Kind::DayMonth:
        return QStringLiteral("00");
    case Kind::Days:
    case Kind::Digits:
        return QStringLiteral("0");
    case Kind::Year:
        return QStringLiteral("0000");
    default:
        return QString();
    }
}

MonthBlockTicks loadedMonthBlock(bool empty, const QVariant &allMonths, const QVariant &months)
{
    MonthBlockTicks t;
    if (empty)
        return t;
    if (loadedTick(allMonths)) {
        t.all = true;
        return t;
    }
    // "0" is a ticked month, "1" one left out: "011111111111" ticks January alone. Padding with
    // zeros on the left guarantees the twelve characters that at(k) reads, so an empty value ticks
    // all twelve.
    const QString m = lastOf(QStringLiteral("000000000000"), withoutBlanks(textOf(months)));
    for (int k = 0; k < 12; ++k)
        t.months[k] = m.at(k) != QLatin1Char('1');
    return t;
}

} // namespace empl
