#include "page_images.h"

#include "platform/printer.h"

#include <QFont>
#include <QPainter>

namespace {

constexpr double WIDTH_CM = 20, HEIGHT_CM = 28;
// The image is painted at 0.1 cm from the corner: a page position is 0.1 cm off on the image.
constexpr double ORIGIN_CM = 0.1;
constexpr double CM_PER_POINT = 2.54 / 72;

} // namespace

QImage drawPageImage(const layout::Page &page, int dotsPerInch)
{
    const double px = dotsPerInch / 2.54; // pixels per centimetre
    QImage image(int(WIDTH_CM * px), int(HEIGHT_CM * px), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(int(dotsPerInch / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink(90, 90, 90);
    painter.setPen(QPen(ink, 1));
    painter.drawRect(QRectF(1, 1, image.width() - 3, image.height() - 3));

    QFont title(platform::substituteFamily(QStringLiteral("Arial")));
    title.setPixelSize(int(0.45 * px));
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRectF(0, 0.05 * px, image.width(), 0.6 * px), Qt::AlignHCenter,
                     QStringLiteral("Modello 770/2007 Semplificato - ") +
                         QString::fromLatin1(page.title));

    QFont caption(platform::substituteFamily(QStringLiteral("Arial")));
    caption.setPixelSize(std::max(7, int(0.18 * px)));
    for (const layout::Group &group : layout::imageGroups(page)) {
        if (group.items.empty())
            continue;
        // The group's caption sits at the left margin, above its first row.
        double top = group.items.front().row;
        for (const layout::Item &item : group.items)
            top = std::min(top, item.row);
        caption.setBold(true);
        painter.setFont(caption);
        painter.setPen(ink);
        if (*group.caption)
            painter.drawText(QPointF(0.15 * px, (top - ORIGIN_CM) * px - 0.02 * px),
                             QString::fromLatin1(group.caption));
        caption.setBold(false);
        painter.setFont(caption);
        for (const layout::Item &item : group.items) {
            const double height = item.size * CM_PER_POINT * 1.15;
            const double charWidth = item.size * CM_PER_POINT * 0.6;
            const double width = layout::widthInCharacters(item) * charWidth;
            const std::vector<double> columns = layout::boxColumns(item);
            const bool dated = item.render == layout::Render::DayMonthYear ||
                               item.render == layout::Render::MonthYear;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const double w = !dated ? width : (c == 2 ? 4 : 2) * charWidth;
                const QRectF box((columns[c] - ORIGIN_CM - 0.03) * px,
                                 (item.row - ORIGIN_CM - 0.03) * px, (w + 0.06) * px,
                                 (height + 0.06) * px);
                painter.setPen(QPen(ink, 1));
                painter.drawRect(box);
                if (c == 0 && item.render != layout::Render::Literal)
                    painter.drawText(QPointF(box.left() + 1, box.top() - 1),
                                     QString::fromLatin1(item.field));
            }
        }
    }
    painter.end();
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}
