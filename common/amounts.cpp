#include "amounts.h"

#include "vb.h"

namespace amounts {

QString text(double amount, Form form)
{
    // The decimal formatter works on the digits themselves, so amounts beyond the range of a
    // 64-bit integer keep every digit.
    if (form == Form::TwoDecimals)
        return vb::Format(amount, QStringLiteral("0.00"));
    return vb::Format(vb::Int(amount), QStringLiteral("0"));
}

std::optional<QString> fitted(double amount, Form form, int width)
{
    const QString bare = text(amount, form);
    if (bare.size() > width)
        return std::nullopt;
    return bare.rightJustified(width, QLatin1Char(' '));
}

} // namespace amounts
