#include "placement.h"

#include "amounts.h"

#include "platform/printer.h"
#include "vb.h"

#include <QHash>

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
    // A text longer than the box is set smaller, every character kept, so that it stays inside
    // the box's lines: it would otherwise run over the box on its left.
    const double size = p.fontSize();
    if (text.size() > nspace) {
        const double room = p.textWidth(QString(nspace, u'0'));
        double smaller = size * nspace / double(text.size());
        p.setFontSize(smaller);
        // The printer may round a size up: the text must end inside the box all the same.
        while (smaller > 1 && p.textWidth(text) > room) {
            smaller -= 0.25;
            p.setFontSize(smaller);
        }
    }
    p.setCurrentX(platform::cmToTwips(column));
    p.setCurrentY(platform::cmToTwips(row));
    p.print(text);
    p.setFontSize(size);
    text.clear();
}

namespace {

// A two-colour picture as black (0) on white (1): the form a PDF keeps as a one-bit mask rather
// than as a colour picture. A bitmap file read back holds its two colours the other way round, so
// such a picture is turned once and the turned copy kept: painted again, it is the same image,
// which a PDF file stores only once.
const QImage &printable(const QImage &picture)
{
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    if (picture.depth() != 1 || picture.colorCount() != 2 || picture.color(0) != white ||
        picture.color(1) != black)
        return picture;
    static QHash<qint64, QImage> turned;
    const auto found = turned.constFind(picture.cacheKey());
    if (found != turned.cend())
        return *found;
    // The pictures of one program are a handful; a long run that loads others starts afresh.
    if (turned.size() >= 32)
        turned.clear();
    QImage copy = picture.convertToFormat(QImage::Format_Mono);
    copy.invertPixels();
    copy.setColorTable({black, white});
    return *turned.insert(picture.cacheKey(), copy);
}

} // namespace

void STAMPAIMMAGINE(const QImage &picture, double x, double y, double width, double height)
{
    platform::printer().paintPicture(printable(picture), platform::cmToTwips(x),
                                     platform::cmToTwips(y), platform::cmToTwips(width),
                                     platform::cmToTwips(height));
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
        // A text wider than its box is kept whole: placeAmount sets it smaller to fit the box.
        result.text = amounts::fitted(amount, form, nspace).value_or(digits);
    return result;
}
