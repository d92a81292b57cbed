#include "placement.h"

#include "amounts.h"

#include "platform/printer.h"
#include "vb.h"

#include <algorithm>

void STAMPATESTO(double row, double column, QString &text)
{
    if (vb::Trim(text).isEmpty())
        return;
    platform::Printer &p = platform::printer();
    p.setCurrentX(platform::cmToTwips(column));
    p.setCurrentY(platform::cmToTwips(row));
    p.print(text);
    text.clear();
}

void placeAmount(double row, double column, QString &text, int nspace)
{
    if (vb::Trim(text).isEmpty())
        return;
    platform::Printer &p = platform::printer();
    const int excess = int(text.size()) - nspace;
    const double shift = excess > 0 ? p.textWidth(text.left(excess)) : 0;
    p.setCurrentX(platform::cmToTwips(column) - shift);
    p.setCurrentY(platform::cmToTwips(row));
    p.print(text);
    text.clear();
}

void STAMPAIMMAGINE(const QImage &picture, double x, double y, double width, double height)
{
    platform::printer().paintPicture(picture, platform::cmToTwips(x), platform::cmToTwips(y),
                                     platform::cmToTwips(width), platform::cmToTwips(height));
}

AmountText formatAmount(double amount, int nspace, int truncated)
{
    AmountText result;
    const amounts::Form form =
        truncated == 1 ? amounts::Form::TwoDecimals : amounts::Form::WholeUnits;
    result.value = truncated == 1 ? amount : vb::Int(amount);
    const QString digits = amounts::text(amount, form);
    const bool zero = std::none_of(digits.cbegin(), digits.cend(),
                                   [](QChar c) { return c.isDigit() && c != u'0'; });
    if (zero)
        result.text = vb::Space(nspace);
    else
        // A text wider than its box is kept whole: placeAmount moves it left to end at the edge.
        result.text = amounts::fitted(amount, form, nspace).value_or(digits);
    return result;
}
