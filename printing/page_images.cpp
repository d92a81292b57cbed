#include "page_images.h"

#include "page_captions.h"
#include "platform/printer.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace pageimage {

namespace {

using layout::Item;
using layout::Render;

constexpr double CM_PER_POINT = 2.54 / 72;
// Label sizes, largest first; a caption takes the first size at which it fits.
constexpr double LABEL_POINTS[] = {6, 5.5, 5, 4.5};
constexpr double LINE_SPACING = 1.2;
// The column left of the boxes, where the blocks' titles stand.
constexpr double TITLE_LEFT = 0.2, TITLE_RIGHT = 3.65;
// The page's title, in the corner below the last boxes and right of any legend.
constexpr QRectF PAGE_TITLE_AREA(16.3, 27.35, RIGHT_LIMIT_CM - 16.3, 0.69);

QFont labelFont(double points, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans Narrow"));
    font.setPointSizeF(points);
    font.setBold(bold);
    // Measured at one resolution and drawn at another: unhinted glyphs keep their widths.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The width of a label's text in centimetres.
double textWidth(const QString &text, double points, bool bold)
{
    // A little room for the drawing resolution's rounding.
    return platform::widthInTwips(labelFont(points, bold), text) / platform::TWIPS_PER_INCH * 2.54 *
           1.03;
}

double lineHeight(double points)
{
    return points * CM_PER_POINT * LINE_SPACING;
}

// The words of the text in lines no wider than width; empty when a word alone is wider.
QStringList wrap(const QString &text, double width, double points, bool bold)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (textWidth(longer, points, bold) <= width) {
            line = longer;
            continue;
        }
        if (line.isEmpty())
            return {};
        lines << line;
        line = word;
        if (textWidth(line, points, bold) > width)
            return {};
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

double widest(const QStringList &lines, double points, bool bold)
{
    double w = 0;
    for (const QString &line : lines)
        w = std::max(w, textWidth(line, points, bold));
    return w;
}

// A run of boxes that one label names: a field's box, or its boxes side by side on one line.
struct Unit
{
    QRectF span;
    QString caption;
    bool named = false; // a printed heading left of it names it already
};

class Layout
{
public:
    explicit Layout(std::span<const QRectF> keepClear) : taken(keepClear.begin(), keepClear.end())
    {}

    bool isFree(const QRectF &r) const
    {
        if (r.left() < LEFT_CM + 0.05 || r.right() > RIGHT_LIMIT_CM || r.top() < TOP_CM + 0.05 ||
            r.bottom() > TOP_CM + HEIGHT_CM - 0.05)
            return false;
        return std::none_of(taken.begin(), taken.end(),
                            [&](const QRectF &t) { return t.intersects(r); });
    }
    void take(const QRectF &r) { taken.push_back(r); }

private:
    std::vector<QRectF> taken;
};

QRectF boxOf(const Item &item, double column, int characters)
{
    const double height = layout::courierHeight(item.size);
    const double width = layout::courierWidth(characters, item.size);
    return {column - 0.03, item.row - 0.03, width + 0.06, height + 0.06};
}

std::vector<QRectF> boxesOf(const Item &item)
{
    std::vector<QRectF> boxes;
    const std::vector<double> columns = layout::boxColumns(item);
    const bool dated = item.render == Render::DayMonthYear || item.render == Render::MonthYear;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        int characters = layout::widthInCharacters(item);
        if (dated)
            characters = c + 1 == columns.size() ? 4 : 2;
        QRectF box = boxOf(item, columns[c], characters);
        // A box as wide as its characters would reach into the next one: it ends before it, as
        // its value, set smaller, does.
        if (columns.size() == 1)
            box.setRight(std::min(box.right(), item.col + layout::roomAfter(item) - 0.08));
        boxes.push_back(box);
    }
    return boxes;
}

bool isMark(const QRectF &text, std::span<const QRectF> marks)
{
    return std::find(marks.begin(), marks.end(), text) != marks.end();
}

// A box whose lower edge would cross a text written just below it (the field map's legend) ends
// above that text: its value is printed in its upper part, clear of it. A mark written over the
// box is the box's own.
QRectF endAbove(QRectF box, std::span<const QRectF> texts, std::span<const QRectF> marks)
{
    for (const QRectF &t : texts) {
        if (t.intersects(box) && t.top() > box.center().y() && !isMark(t, marks))
            box.setBottom(std::min(box.bottom(), t.top() - 0.02));
    }
    return box;
}

// The room a box leaves around a mark written in it, as around a value.
constexpr double MARK_MARGIN = 0.03;
// How far left of a box a mark may begin and still be that box's.
constexpr double MOST_LEFT_OF_BOX = 0.6;

// The field map writes a mark (a field's code, "UT") over a box where the official page has one.
// The boxes follow the marks: the box a mark begins in, or the next on its line when it begins
// just left of one, grows to hold it; a mark with no box gets one of its own; a box that a mark
// or another box's mark would cross gives way. Boxes end up apart, each holding its marks, and
// never reach past the image's right edge or into the field map's other texts below them.
void followMarks(std::vector<QRectF> &boxes, std::span<const QRectF> marks,
                 std::span<const QRectF> texts)
{
    if (marks.empty())
        return;
    // What each box must hold: the marks given to it.
    std::vector<QRectF> held(boxes.size());
    for (const QRectF &mark : marks) {
        const double middle = mark.center().y();
        std::optional<std::size_t> home;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            const QRectF &box = boxes[b];
            if (box.top() >= middle || box.bottom() <= middle)
                continue;
            if (box.left() <= mark.left() + 0.001 && mark.left() < box.right()) {
                home = b;
                break;
            }
            if (box.left() > mark.left() && box.left() - mark.left() <= MOST_LEFT_OF_BOX &&
                (!home || box.left() < boxes[*home].left()))
                home = b;
        }
        if (!home) {
            home = boxes.size();
            boxes.push_back(mark);
            held.emplace_back();
        }
        held[*home] = held[*home].isNull() ? mark : held[*home].united(mark);
    }
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        if (!held[b].isNull())
            boxes[b] = boxes[b].united(
                held[b].adjusted(-MARK_MARGIN, -MARK_MARGIN, MARK_MARGIN, MARK_MARGIN));
        boxes[b].setRight(std::min(boxes[b].right(), RIGHT_LIMIT_CM));
    }
    // Two boxes that meet are parted where the one's marks end and the other's begin, in the
    // middle of the room between them, across the shorter way.
    const auto part = [](double &lowEnd, double &highStart, double lowHeld, double highHeld) {
        double cut = (lowEnd + highStart) / 2;
        if (!std::isnan(lowHeld))
            cut = std::max(cut, lowHeld);
        if (!std::isnan(highHeld))
            cut = std::min(cut, highHeld);
        if (!std::isnan(lowHeld) && !std::isnan(highHeld) && lowHeld > highHeld)
            cut = (lowHeld + highHeld) / 2; // marks that meet themselves: part them in between
        lowEnd = cut - 0.005;
        highStart = cut + 0.005;
    };
    constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
    for (int pass = 0; pass < 4; ++pass) {
        bool parted = false;
        for (std::size_t a = 0; a < boxes.size(); ++a) {
            for (std::size_t b = a + 1; b < boxes.size(); ++b) {
                if (!boxes[a].intersects(boxes[b]))
                    continue;
                const QRectF common = boxes[a].intersected(boxes[b]);
                const bool across = common.width() <= common.height();
                const bool aFirst = across ? boxes[a].center().x() <= boxes[b].center().x()
                                           : boxes[a].center().y() <= boxes[b].center().y();
                QRectF &low = aFirst ? boxes[a] : boxes[b];
                QRectF &high = aFirst ? boxes[b] : boxes[a];
                const QRectF &lowHeld = aFirst ? held[a] : held[b];
                const QRectF &highHeld = aFirst ? held[b] : held[a];
                if (across) {
                    double lowEnd = low.right(), highStart = high.left();
                    part(lowEnd, highStart, lowHeld.isNull() ? NONE : lowHeld.right(),
                         highHeld.isNull() ? NONE : highHeld.left());
                    low.setRight(std::min(low.right(), lowEnd));
                    high.setLeft(std::max(high.left(), highStart));
                } else {
                    double lowEnd = low.bottom(), highStart = high.top();
                    part(lowEnd, highStart, lowHeld.isNull() ? NONE : lowHeld.bottom(),
                         highHeld.isNull() ? NONE : highHeld.top());
                    low.setBottom(std::min(low.bottom(), lowEnd));
                    high.setTop(std::max(high.top(), highStart));
                }
                parted = true;
            }
        }
        if (!parted)
            break;
    }
    // A grown box ends above the texts below it, as the others do.
    for (QRectF &box : boxes)
        box = endAbove(box, texts, marks);
}

bool sameLine(const QRectF &a, const QRectF &b)
{
    return std::abs(a.top() - b.top()) < 0.12;
}

// The label above its boxes, or else left of them, at the largest size that finds room.
std::optional<Text> placeLabel(const Unit &unit, const std::vector<Unit> &units, const Layout &free,
                               const QString &caption)
{
    double right = RIGHT_LIMIT_CM, left = LEFT_CM + 0.1;
    for (const Unit &other : units) {
        if (&other == &unit || !sameLine(other.span, unit.span))
            continue;
        if (other.span.left() > unit.span.left())
            right = std::min(right, other.span.left() - 0.08);
        else if (other.span.right() <= unit.span.left() + 0.01)
            left = std::max(left, other.span.right() + 0.08);
    }
    for (const double points : LABEL_POINTS) {
        for (int count = 1; count <= 3; ++count) {
            const QStringList lines = wrap(caption, right - unit.span.left(), points, false);
            if (lines.isEmpty() || lines.size() > count)
                continue;
            const double height = lines.size() * lineHeight(points);
            const QRectF above(unit.span.left(), unit.span.top() - 0.02 - height,
                               widest(lines, points, false), height);
            if (free.isFree(above))
                return Text{above, lines, points, false};
            break;
        }
    }
    for (const double points : LABEL_POINTS) {
        const double room = unit.span.left() - 0.12 - left;
        const QStringList lines = wrap(caption, room, points, false);
        if (lines.isEmpty() || lines.size() > 2)
            continue;
        const double width = widest(lines, points, false);
        const double height = lines.size() * lineHeight(points);
        const QRectF beside(unit.span.left() - 0.12 - width, unit.span.center().y() - height / 2,
                            width, height);
        if (free.isFree(beside))
            return Text{beside, lines, points, false};
    }
    return std::nullopt;
}

// A title in the column left of the boxes, from the top of its block down until it finds room.
std::optional<Text> placeTitle(const QString &title, double top, const Layout &free)
{
    for (const double points : {6.5, 6.0, 5.5}) {
        const QStringList lines = wrap(title, TITLE_RIGHT - TITLE_LEFT, points, true);
        if (lines.isEmpty() || lines.size() > 4)
            continue;
        const double height = lines.size() * lineHeight(points);
        for (double y = top; y < top + 2.5; y += 0.1) {
            const QRectF r(TITLE_LEFT, y, widest(lines, points, true), height);
            if (free.isFree(r))
                return Text{r, lines, points, true};
        }
    }
    return std::nullopt;
}

} // namespace

Art layoutPage(const layout::Page &page, std::span<const QRectF> keepClear,
               std::span<const QRectF> marks)
{
    Art art;
    Layout free(keepClear);
    struct Block
    {
        QString title;
        double top;
    };
    // Every box first, so that the boxes can follow the marks written over them before any label
    // looks for room; the headings printed on the page keep labels off them.
    struct Field
    {
        const layout::Group *group;
        const Item *item;
        std::size_t first, count; // of art.boxes
        QRectF heading;           // the printed heading just before, if any
    };
    const std::vector<layout::Group> groups = layout::imageGroups(page);
    std::vector<Field> fields;
    for (const layout::Group &group : groups) {
        QRectF heading;
        for (const Item &item : group.items) {
            if (item.render == Render::Literal && !layout::captionOf(item)) {
                heading = boxOf(item, item.col, layout::widthInCharacters(item));
                free.take(heading);
                continue;
            }
            const std::size_t first = art.boxes.size();
            for (const QRectF &box : boxesOf(item))
                art.boxes.push_back(endAbove(box, keepClear, marks));
            fields.push_back({&group, &item, first, art.boxes.size() - first, heading});
            heading = QRectF();
        }
    }
    followMarks(art.boxes, marks, keepClear);
    for (const QRectF &box : art.boxes)
        free.take(box.adjusted(-0.02, -0.02, 0.02, 0.02));

    std::vector<Block> blocks;
    std::vector<Unit> units;
    for (std::size_t f = 0; f < fields.size();) {
        const layout::Group &group = *fields[f].group;
        double top = 1e9;
        for (; f < fields.size() && fields[f].group == &group; ++f) {
            const Field &field = fields[f];
            QRectF span;
            for (std::size_t b = field.first; b < field.first + field.count; ++b)
                span = span.isNull() ? art.boxes[b] : span.united(art.boxes[b]);
            top = std::min(top, span.top());
            const char *caption = layout::captionOf(*field.item);
            const QString words =
                group.labelled && caption ? QString::fromUtf8(caption) : QString();
            // The parts of one field printed side by side on a line share one label.
            if (!units.empty() && group.labelled && sameLine(units.back().span, span) &&
                units.back().caption == words && span.left() - units.back().span.right() < 0.9) {
                units.back().span = units.back().span.united(span);
                continue;
            }
            units.push_back(
                {span, words,
                 sameLine(field.heading, span) && field.heading.right() <= span.left()});
        }
        if (*group.caption && top < 1e9)
            blocks.push_back({QString::fromUtf8(group.caption), top});
    }

    // The page's title first, in its corner, then the labels, then the blocks' titles where room
    // is left.
    const QString title =
        QStringLiteral("Modello 770/2007 Semplificato - ") + QString::fromUtf8(page.title);
    for (const double points : {7.0, 6.5, 6.0, 5.5}) {
        const QStringList lines = wrap(title, PAGE_TITLE_AREA.width(), points, true);
        const double height = lines.size() * lineHeight(points);
        if (lines.isEmpty() || height > PAGE_TITLE_AREA.height())
            continue;
        const double width = widest(lines, points, true);
        const QRectF r(PAGE_TITLE_AREA.right() - width, PAGE_TITLE_AREA.bottom() - height, width,
                       height);
        if (!free.isFree(r))
            continue;
        art.titles.push_back({r, lines, points, true});
        free.take(r);
        break;
    }
    for (const Unit &unit : units) {
        if (unit.caption.isEmpty())
            continue;
        std::optional<Text> label = placeLabel(unit, units, free, unit.caption);
        // No room for the whole caption: its first words, as many as find room.
        const QStringList all = unit.caption.split(u' ', Qt::SkipEmptyParts);
        QStringList words = all;
        while (!label && words.size() > 1) {
            words.removeLast();
            label = placeLabel(unit, units, free, words.join(u' ') + u'.');
        }
        if ((!label && !unit.named) || (label && words.size() < all.size()))
            art.cut << unit.caption;
        if (!label)
            continue;
        art.labels.push_back(*label);
        free.take(label->rect.adjusted(-0.04, -0.01, 0.04, 0.01));
    }
    for (const Block &block : blocks) {
        if (const std::optional<Text> t = placeTitle(block.title, block.top - 0.3, free)) {
            art.titles.push_back(*t);
            free.take(t->rect.adjusted(-0.05, -0.05, 0.05, 0.05));
        } else {
            art.cut << block.title;
        }
    }
    return art;
}

QImage drawArt(const Art &art, int dotsPerInch)
{
    const double px = dotsPerInch / 2.54; // pixels per centimetre
    QImage gray(int(WIDTH_CM * px), int(HEIGHT_CM * px), QImage::Format_Grayscale8);
    gray.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    gray.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    gray.fill(Qt::white);
    // From centimetres of the page to pixels of the image, which begins 0.1 cm in.
    const auto at = [px](const QRectF &r) {
        return QRectF((r.left() - LEFT_CM) * px, (r.top() - TOP_CM) * px, r.width() * px,
                      r.height() * px);
    };
    {
        QPainter painter(&gray);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        for (const QRectF &box : art.boxes)
            painter.drawRect(at(box));
        const auto write = [&](const Text &t) {
            painter.setFont(labelFont(t.points, t.bold));
            const double step = lineHeight(t.points) * px;
            QRectF line = at(t.rect);
            line.setHeight(step);
            line.setRight((RIGHT_LIMIT_CM - LEFT_CM) *
                          px); // drawn from the left, never cut by rounding
            for (const QString &text : t.lines) {
                painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text);
                line.translate(0, step);
            }
        };
        for (const Text &t : art.titles)
            write(t);
        for (const Text &t : art.labels)
            write(t);
    }
    // One bit a pixel, black (0) on white (1): the two-colour form a PDF stores as a mask.
    QImage mono(gray.size(), QImage::Format_Mono);
    mono.setDotsPerMeterX(gray.dotsPerMeterX());
    mono.setDotsPerMeterY(gray.dotsPerMeterY());
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *in = gray.constScanLine(y);
        uchar *out = mono.scanLine(y);
        std::fill(out, out + mono.bytesPerLine(), uchar(0xFF));
        for (int x = 0; x < gray.width(); ++x)
            if (in[x] < 160)
                out[x >> 3] &= uchar(~(0x80 >> (x & 7)));
    }
    return mono;
}

} // namespace pageimage

QImage drawPageImage(const layout::Page &page, std::span<const QRectF> keepClear,
                     std::span<const QRectF> marks, int dotsPerInch)
{
    return pageimage::drawArt(pageimage::layoutPage(page, keepClear, marks), dotsPerInch);
}
