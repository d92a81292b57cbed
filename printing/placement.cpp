#include "placement.h"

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
    QString digits;
    if (truncated == 1) {
        result.value = amount;
        digits = vb::Format(amount, QStringLiteral("##########0.#0"));
    } else {
        result.value = vb::Int(amount);
        digits = vb::Format(result.value, QStringLiteral("0"));
    }
    digits = vb::Trim(digits);
    const bool zero = std::none_of(digits.cbegin(), digits.cend(),
                                   [](QChar c) { return c.isDigit() && c != u'0'; });
    if (zero)
        result.text = vb::Space(nspace);
    else
        result.text =
            digits.size() >= nspace ? digits : vb::Space(nspace - int(digits.size())) + digits;
    return result;
}
