/*
 * Turns the items of a layout table and one row of data into texts with columns, and sends them to
 * the printer. For each item placeAll asks render for its texts; render tests the item's
 * condition, reads the field through the caller's reader and shapes the value by the item's form.
 * Codes that wait for an amount are settled in placeAll instead, which remembers whether a
 * releasing amount has printed since the last code, so the order of a table matters. Amounts go
 * out through placeAmount, other texts through STAMPATESTO, set smaller when they would run into
 * the next box.
 */
#include "page_items.h"

#include "placement.h"
#include "platform/printer.h"
#include "vb.h"

#include <cmath>

namespace layout {

QString fieldText(const FieldReader &read, const char *field)
{
    const QVariant v = read(QString::fromLatin1(field));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

namespace {

bool allZeros(const QString &text)
{
    // The empty text and blanks alone also count as all zeros, since a test over no characters is
    // true; a field without a value is therefore skipped too.
    const QString t = vb::Trim(text);
    return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c == u'0'; });
}

bool skipped(Skip skip, const QString &text)
{
    switch (skip) {
    case Skip::WhenZero:
        // Val reads only the number a text begins with, so a text that starts with a letter counts
        // as zero and is skipped here. Codes with letters need the all-zeros test instead.
        return vb::Val(text) == 0;
    case Skip::WhenAllZeros:
        return allZeros(text);
    case Skip::WhenTrimmedIs0:
        return vb::Trim(text) == u"0";
    case Skip::WhenIs0:
        return text == u"0";
    case Skip::WhenNumericZero:
        return vb::IsNumeric(text) && vb::CDbl(text) == 0;
    case Skip::Never:
        break;
    }
    return false;
}

bool holds(const Item &item, const FieldReader &read, bool signature)
{
    switch (item.when) {
    case When::Always:
        return true;
    case When::Equals:
        return fieldText(read, item.whenField) == QLatin1String(item.whenValue);
    case When::NotEquals:
        return fieldText(read, item.whenField) != QLatin1String(item.whenValue);
    case When::TrimmedIs1:
        return vb::Trim(fieldText(read, item.whenField)) == u"1";
    case When::ZeroValue:
        return vb::Val(fieldText(read, item.whenField)) == 0;
    case When::Signature:
        return signature;
    case When::NonZeroValue:
        return vb::Val(fieldText(read, item.whenField)) != 0;
    case When::Released:
        // The walk over the page decides: it knows what printed before.
        return true;
    }
    return false;
}

QString padCut(const QString &text, int n)
{
    return text.leftJustified(n, u' ', true);
}

// A part of a date, left out when it reads as zero.
void datePart(QList<Placed> &out, double col, const QString &part)
{
    if (vb::Val(part) != 0)
        out.append({col, part});
}

// An amount between 0 and 1 exclusive; a field without a value, or no number, does not count.
bool belowOne(const FieldReader &read, const char *field)
{
    const QVariant v = read(QString::fromLatin1(field));
    if (!v.isValid() || v.isNull())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d > 0 && d < 1;
}

} // namespace

QString roundedBox(double amount, int width, int truncated)
{
    // Adding a half and rounding down sends 12.5 to 13, 0.4 to 0 and -12.5 to -12. In a width of
    // 14, 13 then gets twelve blanks before it, while 0 comes back as the empty text.
    const double whole = vb::Int(amount + 0.5);
    const QString text = vb::Format(whole, truncated == 1 ? QStringLiteral("##########0.#0")
                                                          : QStringLiteral("#############0"));
    // A text wider than its box is kept whole, as an amount's is, so that no digit is lost.
    const QString box = text.size() >= width ? text : vb::Space(width - int(text.size())) + text;
    return vb::Val(box) == 0 ? QString() : box;
}

double fieldAmount(const FieldReader &read, const char *field)
{
    const QVariant v = read(QString::fromLatin1(field));
    if (!v.isValid() || v.isNull())
        throw vb::VbError(vb::ErrInvalidUseOfNull, QStringLiteral("Utilizzo non valido di Null"));
    bool ok = false;
    const double d = v.toDouble(&ok);
    // An empty text that is not Null holds no number, so it raises this error and not the one
    // above.
    if (!ok)
        throw vb::VbError(vb::ErrTypeMismatch, QStringLiteral("Tipo non corrispondente"));
    return d;
}

QList<Placed> render(const Item &item, const FieldReader &read, bool signature, int truncated)
{
    QList<Placed> out;
    if (!holds(item, read, signature))
        return out;
    if (item.render == Render::Literal) {
        out.append({item.col, QString::fromLatin1(item.field)});
        return out;
    }
    // Amounts, rounded boxes, below-one marks and percentages do not look at the item's skip test:
    // each has its own rule for printing nothing, here a formatted text that is blank.
    if (item.render == Render::Amount) {
        const QString text = formatAmount(fieldAmount(read, item.field), item.n, truncated).text;
        if (!vb::Trim(text).isEmpty())
            out.append({item.col, text});
        return out;
    }
    if (item.render == Render::Rounded) {
        const QString text = roundedBox(fieldAmount(read, item.field), item.n, truncated);
        if (!text.isEmpty())
            out.append({item.col, text});
        return out;
    }
    if (item.render == Render::BelowOne) {
        if (belowOne(read, item.field) && belowOne(read, item.field2) &&
            belowOne(read, item.field3))
            out.append({item.col, QStringLiteral("X")});
        return out;
    }
    if (item.render == Render::Percent) {
        const double value = fieldAmount(read, item.field);
        // Nothing when the printed form reads as zero.
        if (std::round(std::abs(value) * 100) == 0)
            return out;
        const QString text = vb::Format(value, QStringLiteral("##0.#0"));
        // A width pads the text on the left: 6 for a text of five characters puts one blank before
        // it. Without a width the text starts at the column itself.
        out.append({item.col, item.n > 0 ? vb::Right(vb::Space(item.n) + text, item.n) : text});
        return out;
    }
    if (item.render == Render::Part) {
        // The skip test sees the slice, not the whole field: with the test for zero, 20070015
        // loses its month 00 while the year 2007 still prints.
        const QString text = vb::Mid(fieldText(read, item.field), item.start, item.length);
        if (!skipped(item.skip, text))
            out.append({item.col, text});
        return out;
    }
    const QString value = fieldText(read, item.field);
    if (skipped(item.skip, value))
        return out;
    QString text;
    switch (item.render) {
    case Render::AsStored:
        text = value;
        break;
    case Render::Trimmed:
        text = vb::Trim(value);
        break;
    case Render::First:
        text = padCut(value, item.n);
        break;
    case Render::TrimmedFirst:
        text = padCut(vb::Trim(value), item.n);
        break;
    case Render::RightAligned:
        // A value longer than n loses its first characters, not its last.
        text = vb::Right(vb::Space(item.n) + value, item.n);
        break;
    case Render::XWhen1:
        if (value == u"1")
            text = QStringLiteral("X");
        break;
    case Render::EventCode:
        if (value == u"1" || value == u"3" || value == u"4")
            text = value;
        break;
    case Render::Count:
        if (const double count = vb::Val(value); count != 0)
            text = vb::CStr(count);
        break;
    case Render::TwoDigits:
        // 7 becomes 007 and then 07; 0 becomes 00 and is cleared.
        text = vb::Right(QStringLiteral("00") + vb::Trim(value), 2);
        if (vb::Val(text) == 0)
            text.clear();
        break;
    case Render::DayMonthYear:
        // The value is stored as year, month, day: 20070315 gives 15, 03 and 2007. A part that is
        // zero leaves only its own box empty.
        datePart(out, item.col, vb::Mid(value, 7, 2));
        datePart(out, item.col2, vb::Mid(value, 5, 2));
        datePart(out, item.col3, vb::Mid(value, 1, 4));
        return out;
    case Render::MonthYear:
        datePart(out, item.col, vb::Mid(value, 5, 2));
        datePart(out, item.col2, vb::Mid(value, 1, 4));
        return out;
    case Render::Joined:
        text = value + u' ' + fieldText(read, item.field2);
        break;
    case Render::MonthBoxes: {
        // The all-months mark stands alone: once it is set, the single months are not looked at.
        if (fieldText(read, item.field2) == u"1") {
            out.append({item.col, QStringLiteral("X")});
            return out;
        }
        // The entry window stores a marked month as "0".
        const std::vector<double> columns = steppedColumns(item.col2, item.col3, item.n);
        for (int k = 0; k < item.n; ++k)
            if (vb::Mid(value, k + 1, 1) == u"0")
                out.append({columns[std::size_t(k)], QStringLiteral("X")});
        return out;
    }
    case Render::CharBoxes: {
        if (vb::Trim(value).isEmpty())
            return out;
        const std::vector<double> columns = steppedColumns(item.col, item.col2, item.n);
        for (int k = 0; k < item.n; ++k) {
            const QString c = vb::Mid(value, k + 1, 1);
            if (!vb::Trim(c).isEmpty())
                out.append({columns[std::size_t(k)], c});
        }
        return out;
    }
    case Render::Literal:
    case Render::Amount:
    case Render::Part:
    case Render::Percent:
    case Render::Rounded:
    case Render::BelowOne:
        break;
    }
    // A mark that is not set arrives here with an empty text and still makes one entry. Amounts
    // returned earlier with an empty list, which placeAll relies on to know that nothing printed.
    out.append({item.col, text});
    return out;
}

namespace {

// The size, in points, at which a placed text ends before the next box of its line: the item's
// own size when it fits. The blanks a text is padded with at its end print nothing and take no
// room.
double fittedSize(const Item &item, const Placed &placed)
{
    // Room is measured from the item's first column, so the later boxes of a date or of a row of
    // characters keep the item's own size.
    if (placed.col != item.col)
        return item.size;
    qsizetype length = placed.text.size();
    while (length > 0 && placed.text.at(length - 1) == u' ')
        --length;
    return layout::fittedSize(item, double(length));
}

void placeAll(std::span<const Item> items, const FieldReader &read,
              const std::function<double(const Item &)> &row, bool signature, int truncated)
{
    platform::Printer &p = platform::printer();
    // Whether an amount that releases a line's code has printed since the last code.
    bool released = false;
    // By reference, because the room after an item is looked up by the item's address; a copy
    // would not be found.
    for (const Item &item : items) {
        // A line of month boxes is printed over the page image without blanking it.
        if (item.render == Render::MonthBoxes)
            p.setFontTransparent(true);
        QList<Placed> placed = render(item, read, signature, truncated);
        if (item.when == When::Released) {
            if (!released)
                placed.clear();
            // Cleared whether or not the code prints, so an amount releases only the next code.
            // This comes before the test for an empty list, so a code skipped as zero uses up the
            // release as well.
            released = false;
        }
        if (placed.isEmpty())
            continue;
        // Reached only when there is something to print: an amount whose formatted text is blank
        // releases nothing.
        if (item.releases)
            released = true;
        p.setFontName(QStringLiteral("Courier New"));
        p.setFontSize(item.size);
        p.setFontBold(item.bold);
        for (Placed placedText : placed) {
            if (item.render == Render::Amount || item.render == Render::Rounded) {
                placeAmount(row(item), placedText.col, placedText.text, item.n);
                continue;
            }
            // A text longer than the room before the next box on its line is set smaller, every
            // character kept, so that it ends before that box.
            const double size = fittedSize(item, placedText);
            if (size != item.size)
                p.setFontSize(size);
            STAMPATESTO(row(item), placedText.col, placedText.text);
            if (size != item.size)
                p.setFontSize(item.size);
        }
    }
}

} // namespace

void printItems(std::span<const Item> items, const FieldReader &read, bool signature, int truncated)
{
    placeAll(
        items, read, [](const Item &item) { return item.row; }, signature, truncated);
}

void printItems(std::span<const Item> items, const FieldReader &read,
                const std::function<double(const Item &)> &row, int truncated)
{
    // The signature is passed as false, so items that wait for it do not print through this form.
    placeAll(items, read, row, false, truncated);
}

} // namespace layout
