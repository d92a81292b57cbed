#include "page_images.h"

#include "page_captions.h"
#include "platform/printer.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>

namespace pageimage {

namespace {

using layout::Item;
using layout::Render;

constexpr double CM_PER_POINT = 2.54 / 72;
// Label sizes, largest first; a caption takes the first size at which it fits.
constexpr double LABEL_POINTS[] = {6, 5.5, 5};
constexpr double LINE_SPACING = 1.2;
// The column left of the boxes, where the blocks' titles stand.
constexpr double TITLE_LEFT = 0.2, TITLE_RIGHT = 3.65;
// How far a title's middle may stand above the top of its block's first row (level with the
// captions over the row's boxes) and below it (level with the boxes).
constexpr double TITLE_ABOVE = 0.5, TITLE_BELOW = 0.35;
// Two texts side by side on one line with less room than this between them read as one caption.
constexpr double CAPTIONS_APART = 0.12;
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
    // The texts printed over the image are kept as far from its own words as those are kept from
    // each other.
    explicit Layout(std::span<const QRectF> keepClear) : printed(keepClear.begin(), keepClear.end())
    {
        for (const QRectF &text : keepClear)
            taken.push_back(text.adjusted(-CAPTIONS_APART, 0, CAPTIONS_APART, 0));
    }

    bool isFree(const QRectF &r) const
    {
        if (r.left() < LEFT_CM + 0.05 || r.right() > RIGHT_LIMIT_CM || r.top() < TOP_CM + 0.05 ||
            r.bottom() > TOP_CM + HEIGHT_CM - 0.05)
            return false;
        return std::none_of(taken.begin(), taken.end(),
                            [&](const QRectF &t) { return t.intersects(r); });
    }
    void take(const QRectF &r) { taken.push_back(r); }
    // Whether the rectangle meets none of the texts printed over the image.
    bool clearOfPrinted(const QRectF &r) const
    {
        return std::none_of(printed.begin(), printed.end(),
                            [&](const QRectF &t) { return t.intersects(r); });
    }

private:
    std::vector<QRectF> printed;
    std::vector<QRectF> taken;
};

// From the centre of a box's line to what the box holds, a value's ink or a mark, on every side:
// the line's half width and the paper left clear, 0.035 cm. The picture's pixels and the print's
// letters each fall a shade off their places on the page (up to a hundredth of a centimetre
// between them): what is left is at least 0.02 cm between the value's ink and the line's.
constexpr double MARGIN = LINE_CM / 2 + 0.035;
// The room between two boxes parted, or between a box and a value it gives way to.
constexpr double GAP = 0.01;

// Where the ink of `characters` characters of Courier New at `points` may lie, printed at
// (row, column): from the column to the end of the last character's cell (capitals such as W
// and A fill their cells), and from the row, where an accented capital reaches, down to the foot
// of the lowest descender, or of a comma for an item that prints figures alone. The boxes of a
// line keep one top whatever they hold.
QRectF courierInk(double row, double column, double characters, double points, bool figures)
{
    constexpr double EM_CM = 2.54 / 72;
    // The PDF printer sets a font in whole dots of its 1200 to the inch: 10 points come out as
    // 167 dots, a shade more than 10 points, and a long text as much wider.
    constexpr double DOTS_PER_POINT = 1200.0 / 72;
    const double printed = std::max(points, std::round(points * DOTS_PER_POINT) / DOTS_PER_POINT);
    return {column, row, layout::courierWidth(characters, printed),
            (figures ? FIGURES_INK_DEPTH : COURIER_INK_DEPTH) * printed * EM_CM};
}

// Whether an item prints figures, signs and marks alone, never letters.
bool printsFigures(const Item &item)
{
    switch (item.render) {
    case Render::Amount:
    case Render::Rounded:
    case Render::Count:
    case Render::Percent:
    case Render::TwoDigits:
    case Render::DayMonthYear:
    case Render::MonthYear:
    case Render::XWhen1:
    case Render::EventCode:
    case Render::BelowOne:
    case Render::MonthBoxes:
        return true;
    default:
        return false;
    }
}

QRectF boxOf(const QRectF &ink)
{
    return ink.adjusted(-MARGIN, -MARGIN, MARGIN, MARGIN);
}

// The boxes of an item: around each part of its value the print writes, at every length it can
// have in the size the print sets that length in. A text the print sets smaller when it is long
// prints at its full size when it is short: its box is as wide as the longest and as high as the
// shortest.
std::vector<QRectF> boxesOf(const Item &item)
{
    std::vector<QRectF> boxes;
    const std::vector<double> columns = layout::boxColumns(item);
    const bool dated = item.render == Render::DayMonthYear || item.render == Render::MonthYear;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        int characters = layout::widthInCharacters(item);
        if (dated)
            characters = c + 1 == columns.size() ? 4 : 2;
        // Amounts are not set smaller: they end at their box's edge whatever their length.
        const bool fitted =
            columns.size() == 1 && item.render != Render::Amount && item.render != Render::Rounded;
        const bool figures = printsFigures(item);
        QRectF ink = courierInk(item.row, columns[c], characters, item.size, figures);
        if (fitted) {
            ink = QRectF();
            for (int length = 1; length <= characters; ++length)
                ink = ink.united(courierInk(item.row, columns[c], length,
                                            layout::fittedSize(item, length), figures));
        }
        boxes.push_back(boxOf(ink));
    }
    return boxes;
}

// A box whose lower edge would cross a text written just below it (the field map's legend) ends
// above that text, as far as the room of the value it holds allows: the value printed in it
// comes first.
QRectF endAbove(QRectF box, std::span<const QRectF> texts, const QRectF &held = {},
                const QRectF &value = {})
{
    for (const QRectF &t : texts) {
        if (t.intersects(box) && t.top() > box.center().y() && !held.contains(t))
            box.setBottom(std::max(std::min(box.bottom(), t.top() - 0.02),
                                   value.isNull() ? box.top() : value.bottom()));
    }
    return box;
}

// A box of the image while it is shaped: the room its value takes, which field it belongs to, and
// what of the field map's texts written over it it holds.
struct Box
{
    QRectF rect;
    QRectF value; // the value's widest text with its margins; null for a box of a mark alone
    std::vector<std::size_t> fields; // of the page's items whose parts it holds; none for a mark's
    const char *name = nullptr;      // of the field the value comes from (a date's parts share it)
    QRectF held = {};
    bool joined = false; // made one with another box of its field
};

QRectF unite(const QRectF &a, const QRectF &b)
{
    return a.isNull() ? b : b.isNull() ? a : a.united(b);
}

// How far left of a box a mark may begin and still be that box's.
constexpr double MOST_LEFT_OF_BOX = 0.6;

// Gives back what a grown box took of a rectangle it must keep clear of (another box's value, a
// caption it does not hold): the box ends short of it on the side of `own` that faces it, the
// side that leaves the box the largest; with no such side, the box keeps to `own`. Nothing of
// `own` is given.
QRectF giveWay(QRectF grown, const QRectF &own, const QRectF &other)
{
    if (!grown.intersects(other))
        return grown;
    QRectF best;
    // Edges that meet are apart, whatever the last digit of their sums.
    const auto apart = [](const QRectF &a, const QRectF &b) {
        const QRectF common = a.intersected(b);
        return common.width() < 1e-9 || common.height() < 1e-9;
    };
    const auto consider = [&](QRectF r) {
        if (r.width() > 0 && r.height() > 0 && r.contains(own) && apart(r, other) &&
            (best.isNull() || r.width() * r.height() > best.width() * best.height()))
            best = r;
    };
    QRectF r = grown;
    r.setRight(std::max(own.right(), other.left() - GAP));
    consider(r);
    r = grown;
    r.setLeft(std::min(own.left(), other.right() + GAP));
    consider(r);
    r = grown;
    r.setBottom(std::max(own.bottom(), other.top() - GAP));
    consider(r);
    r = grown;
    r.setTop(std::min(own.top(), other.bottom() + GAP));
    consider(r);
    return best.isNull() ? own : best;
}

// The lines of a grid page are one form repeated: what the field map writes over a value's boxes
// on one line is laid, for the boxes' shapes, over the same value's boxes on every line, so that
// every line is drawn alike. `lines` are the grid's lines, each the same table at its own rows.
std::vector<QRectF> onEveryLine(std::span<const QRectF> texts, std::span<const layout::Group> lines)
{
    std::vector<QRectF> all(texts.begin(), texts.end());
    for (const QRectF &text : texts) {
        // The value it lies over most.
        double most = 0;
        std::size_t line = 0, item = 0;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            for (std::size_t i = 0; i < lines[l].items.size(); ++i) {
                for (const QRectF &box : boxesOf(lines[l].items[i])) {
                    const QRectF common = box.intersected(text);
                    if (common.width() * common.height() > most) {
                        most = common.width() * common.height();
                        line = l;
                        item = i;
                    }
                }
            }
        }
        if (most <= 0)
            continue;
        for (std::size_t l = 0; l < lines.size(); ++l)
            if (l != line)
                all.push_back(
                    text.translated(0, lines[l].items[item].row - lines[line].items[item].row));
    }
    return all;
}

bool sameLine(const QRectF &a, const QRectF &b)
{
    return std::abs(a.top() - b.top()) < 0.12;
}

// A text of the field map laid over boxes of one field (a date's day, month and year, the two
// parts of a code) cannot stand clear of the lines between them: the field's boxes on that line
// become one box, which holds the text whole. A text over boxes of several fields changes nothing.
void joinFieldUnder(std::vector<Box> &boxes, const QRectF &text)
{
    std::vector<std::size_t> under;
    for (std::size_t b = 0; b < boxes.size(); ++b)
        if (!boxes[b].joined && boxes[b].rect.intersects(text))
            under.push_back(b);
    if (under.size() < 2)
        return;
    Box &first = boxes[under.front()];
    const auto ofField = [&](const Box &b) {
        return b.name && first.name && std::string_view(b.name) == first.name;
    };
    if (!std::all_of(under.begin(), under.end(), [&](std::size_t b) { return ofField(boxes[b]); }))
        return;
    for (Box &other : boxes) {
        if (&other == &first || other.joined || !ofField(other) ||
            !sameLine(other.rect, first.rect))
            continue;
        first.rect = first.rect.united(other.rect);
        first.value = unite(first.value, other.value);
        first.held = unite(first.held, other.held);
        first.fields.insert(first.fields.end(), other.fields.begin(), other.fields.end());
        other.joined = true;
    }
}

// The field map writes a mark (a field's code, "UT") over a box where the official page has one,
// and on some sheets a caption over a box or between boxes. The values the declaration print
// writes come first: every box keeps the room its value takes. Within that, the boxes follow the
// field map: the parts of one field a text spans become one box; the box a mark begins in, or the
// next on its line when it begins just left of one, grows to hold it, and a box a caption lies
// over grows to hold the caption; a mark with no box gets one of its own where no value is. A box
// grows only where it takes no room from another box's value nor runs into a caption it does not
// hold; boxes that still meet are parted between what each holds. A mark that finds no room stays
// where its table puts it, over a line if need be.
void followFieldMap(std::vector<Box> &boxes, std::span<const QRectF> marks,
                    std::span<const QRectF> captions)
{
    const auto takesValueRoom = [&](const QRectF &r) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const Box &b) {
            return !b.value.isNull() && b.value.adjusted(-GAP, -GAP, GAP, GAP).intersects(r);
        });
    };
    for (const auto &texts : {marks, captions})
        for (const QRectF &text : texts)
            joinFieldUnder(boxes, text);
    std::erase_if(boxes, [](const Box &b) { return b.joined; });
    for (const QRectF &mark : marks) {
        const double middle = mark.center().y();
        std::optional<std::size_t> home;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            const QRectF &box = boxes[b].rect;
            if (box.top() >= middle || box.bottom() <= middle)
                continue;
            if (box.left() <= mark.left() + 0.001 && mark.left() < box.right()) {
                home = b;
                break;
            }
            if (box.left() > mark.left() && box.left() - mark.left() <= MOST_LEFT_OF_BOX &&
                (!home || box.left() < boxes[*home].rect.left()))
                home = b;
        }
        if (!home) {
            if (takesValueRoom(mark.adjusted(-MARGIN, -MARGIN, MARGIN, MARGIN)))
                continue;
            home = boxes.size();
            boxes.push_back({mark, {}, {}});
        }
        boxes[*home].held = unite(boxes[*home].held, mark);
    }
    // The captions: held by the box they lie over, or else kept clear of.
    std::vector<QRectF> clearOf;
    for (const QRectF &caption : captions) {
        std::vector<std::size_t> under;
        for (std::size_t b = 0; b < boxes.size(); ++b)
            if (boxes[b].rect.intersects(caption))
                under.push_back(b);
        if (under.empty())
            clearOf.push_back(caption);
        else if (under.size() == 1)
            boxes[under.front()].held = unite(boxes[under.front()].held, caption);
        // Over the boxes of several fields, nothing can hold it.
    }

    // Each box grows to hold what it was given, short of the other values and of the captions.
    for (Box &box : boxes) {
        if (box.held.isNull())
            continue;
        const QRectF own = box.value.isNull() ? box.rect : box.value;
        QRectF grown = box.rect.united(box.held.adjusted(-MARGIN, -MARGIN, MARGIN, MARGIN));
        grown.setRight(std::min(grown.right(), RIGHT_LIMIT_CM));
        for (const Box &other : boxes)
            if (&other != &box && !other.value.isNull())
                grown = giveWay(grown, own, other.value);
        for (const QRectF &caption : clearOf)
            grown = giveWay(grown, own, caption);
        box.rect = grown;
    }

    // Two boxes that still meet are parted across the way their values lie apart (or else the
    // shorter way), where the one's marks end and the other's begin, in the middle of the room
    // between them, never inside a value.
    constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
    const auto part = [](double &lowEnd, double &highStart, double lowHeld, double highHeld,
                         double lowValue, double highValue) {
        double cut = (lowEnd + highStart) / 2;
        if (!std::isnan(lowHeld))
            cut = std::max(cut, lowHeld);
        if (!std::isnan(highHeld))
            cut = std::min(cut, highHeld);
        if (!std::isnan(lowHeld) && !std::isnan(highHeld) && lowHeld > highHeld)
            cut = (lowHeld + highHeld) / 2; // marks that meet themselves: part them in between
        if (!std::isnan(lowValue))
            cut = std::max(cut, lowValue + GAP / 2);
        if (!std::isnan(highValue))
            cut = std::min(cut, highValue - GAP / 2);
        lowEnd = cut - GAP / 2;
        highStart = cut + GAP / 2;
    };
    const auto edge = [](const QRectF &r, double (QRectF::*side)() const) {
        return r.isNull() ? NONE : (r.*side)();
    };
    for (int pass = 0; pass < 4; ++pass) {
        bool parted = false;
        for (std::size_t a = 0; a < boxes.size(); ++a) {
            for (std::size_t b = a + 1; b < boxes.size(); ++b) {
                if (!boxes[a].rect.intersects(boxes[b].rect))
                    continue;
                const QRectF &va = boxes[a].value, &vb = boxes[b].value;
                const QRectF common = boxes[a].rect.intersected(boxes[b].rect);
                bool across = common.width() <= common.height();
                if (!va.isNull() && !vb.isNull())
                    across = va.right() <= vb.left() || vb.right() <= va.left();
                const bool aFirst = across
                                        ? boxes[a].rect.center().x() <= boxes[b].rect.center().x()
                                        : boxes[a].rect.center().y() <= boxes[b].rect.center().y();
                Box &low = aFirst ? boxes[a] : boxes[b];
                Box &high = aFirst ? boxes[b] : boxes[a];
                // The sides that face each other: the low box's end and the high box's start.
                using Side = double (QRectF::*)() const;
                using SetSide = void (QRectF::*)(qreal);
                const Side end = across ? &QRectF::right : &QRectF::bottom;
                const Side start = across ? &QRectF::left : &QRectF::top;
                const SetSide setEnd = across ? &QRectF::setRight : &QRectF::setBottom;
                const SetSide setStart = across ? &QRectF::setLeft : &QRectF::setTop;
                double lowEnd = (low.rect.*end)(), highStart = (high.rect.*start)();
                part(lowEnd, highStart, edge(low.held, end), edge(high.held, start),
                     edge(low.value, end), edge(high.value, start));
                (low.rect.*setEnd)(std::min((low.rect.*end)(), lowEnd));
                (high.rect.*setStart)(std::max((high.rect.*start)(), highStart));
                parted = true;
            }
        }
        if (!parted)
            break;
    }
    // A grown box ends above the texts below it, as the others do.
    for (Box &box : boxes)
        box.rect = endAbove(box.rect, captions, box.held, box.value);
}

// The label above its boxes, or else left of them, at the largest size that finds room. A label
// `reaching` is one that found no such room: it stands above its boxes, centred on them or as near
// that as it finds room, and may reach over the near halves of its neighbours on the line, where
// their own labels left room.
std::optional<Text> placeLabel(const Unit &unit, const std::vector<Unit> &units, const Layout &free,
                               const QString &caption, bool reaching)
{
    double right = RIGHT_LIMIT_CM, left = LEFT_CM + 0.1;
    // The middles of the neighbours' boxes: a label centred on its box between them is nearer its
    // own box than theirs.
    double rightMiddle = RIGHT_LIMIT_CM, leftMiddle = LEFT_CM + 0.1;
    for (const Unit &other : units) {
        if (&other == &unit || !sameLine(other.span, unit.span))
            continue;
        if (other.span.left() > unit.span.left()) {
            right = std::min(right, other.span.left() - CAPTIONS_APART);
            rightMiddle = std::min(rightMiddle, other.span.center().x());
        } else if (other.span.right() <= unit.span.left() + 0.01) {
            left = std::max(left, other.span.right() + CAPTIONS_APART);
            leftMiddle = std::max(leftMiddle, other.span.center().x());
        }
    }
    if (reaching) {
        for (const double points : LABEL_POINTS) {
            // In as few lines as find room: the words wrapped ever narrower.
            QStringList tried;
            for (double width = rightMiddle - leftMiddle; width > 0.2; width -= 0.05) {
                const QStringList lines = wrap(caption, width, points, false);
                if (lines.isEmpty() || lines.size() > 3)
                    break;
                if (lines == tried)
                    continue;
                tried = lines;
                const double wide = widest(lines, points, false);
                const double height = lines.size() * lineHeight(points);
                // Centred on its boxes, or else as near that as finds room.
                const double centred =
                    std::clamp(unit.span.center().x() - wide / 2, leftMiddle, rightMiddle - wide);
                for (double shift = 0; shift < unit.span.width() / 2; shift += 0.01) {
                    for (const double from : {centred - shift, centred + shift}) {
                        if (from < leftMiddle || from + wide > rightMiddle)
                            continue;
                        const QRectF above(from, unit.span.top() - 0.02 - height, wide, height);
                        if (free.isFree(above))
                            return Text{above, lines, points, false};
                    }
                }
            }
        }
        return std::nullopt;
    }
    for (const double points : LABEL_POINTS) {
        const QStringList lines = wrap(caption, right - unit.span.left(), points, false);
        if (lines.isEmpty() || lines.size() > 3)
            continue;
        const double height = lines.size() * lineHeight(points);
        const QRectF above(unit.span.left(), unit.span.top() - 0.02 - height,
                           widest(lines, points, false), height);
        if (free.isFree(above))
            return Text{above, lines, points, false};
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

// A title beside the first row of its block: in the column left of the boxes, as near as it finds
// room to level with the captions over the row's boxes; where the field map's notes fill the
// column there, right of the column, short of the row's first box. Either way well clear of the
// notes, so that it reads as no part of them.
std::optional<Text> placeTitle(const QString &title, const QRectF &firstRow, const Layout &free)
{
    for (const double points : {6.5, 6.0, 5.5}) {
        const QStringList lines = wrap(title, TITLE_RIGHT - TITLE_LEFT, points, true);
        if (lines.isEmpty() || lines.size() > 4)
            continue;
        const double width = widest(lines, points, true);
        const double height = lines.size() * lineHeight(points);
        const double preferred = firstRow.top() - 0.3 + height / 2;
        std::vector<double> middles;
        for (double m = firstRow.top() - TITLE_ABOVE; m <= firstRow.top() + TITLE_BELOW; m += 0.02)
            middles.push_back(m);
        std::stable_sort(middles.begin(), middles.end(), [&](double a, double b) {
            return std::abs(a - preferred) < std::abs(b - preferred);
        });
        std::vector<double> lefts{TITLE_LEFT};
        for (double x = TITLE_RIGHT + 0.35; x + width <= firstRow.left() - 0.3; x += 0.05)
            lefts.push_back(x);
        for (const double middle : middles) {
            for (const double x : lefts) {
                const QRectF r(x, middle - height / 2, width, height);
                if (free.isFree(r) && free.clearOfPrinted(r.adjusted(-0.3, -0.15, 0.3, 0.15)))
                    return Text{r, lines, points, true};
            }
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
        QRectF firstRow; // from the top of the block's first boxes and the left of the first
    };
    // Every box first, so that the boxes can follow the field map's texts written over them before
    // any label looks for room; the headings printed on the page keep labels off them.
    struct Field
    {
        const layout::Group *group;
        const Item *item;
        QRectF heading; // the printed heading just before, if any
    };
    // The field map's texts that mark no box: its captions, title, notes and legend.
    std::vector<QRectF> captions;
    std::copy_if(
        keepClear.begin(), keepClear.end(), std::back_inserter(captions),
        [&](const QRectF &t) { return std::find(marks.begin(), marks.end(), t) == marks.end(); });
    const std::vector<layout::Group> groups = layout::imageGroups(page);
    std::vector<Field> fields;
    std::vector<Box> boxes;
    for (const layout::Group &group : groups) {
        QRectF heading;
        for (const Item &item : group.items) {
            if (item.render == Render::Literal && !layout::captionOf(item)) {
                heading = boxOf(courierInk(item.row, item.col, layout::widthInCharacters(item),
                                           item.size, false));
                free.take(heading);
                continue;
            }
            for (const QRectF &box : boxesOf(item)) {
                // A value printed on two lines, each of its own field, nearer than a box's height
                // (a signature and its continuation): one box holds both.
                if (!boxes.empty() && !fields.empty() && fields.back().group == &group &&
                    boxes.back().fields.back() + 1 == fields.size() &&
                    std::abs(boxes.back().rect.left() - box.left()) < 0.01 &&
                    boxes.back().rect.intersects(box)) {
                    boxes.back().rect = boxes.back().value = boxes.back().rect.united(box);
                    boxes.back().fields.push_back(fields.size());
                    continue;
                }
                boxes.push_back({box, box, {fields.size()}, item.field});
            }
            fields.push_back({&group, &item, heading});
            heading = QRectF();
        }
    }
    const std::span<const layout::Group> lines =
        std::span(groups).subspan(std::min(page.groups.size(), groups.size()));
    followFieldMap(boxes, onEveryLine(marks, lines), onEveryLine(captions, lines));
    // The room of each field: what its boxes take.
    std::vector<QRectF> spans(fields.size());
    for (const Box &box : boxes) {
        art.boxes.push_back(box.rect);
        art.values.push_back(box.value);
        free.take(box.rect.adjusted(-0.02, -0.02, 0.02, 0.02));
        for (const std::size_t f : box.fields)
            spans[f] = unite(spans[f], box.rect);
    }

    std::vector<Block> blocks;
    std::vector<Unit> units;
    for (std::size_t f = 0; f < fields.size();) {
        const layout::Group &group = *fields[f].group;
        const std::size_t first = f;
        double top = 1e9;
        for (; f < fields.size() && fields[f].group == &group; ++f) {
            const Field &field = fields[f];
            const QRectF &span = spans[f];
            top = std::min(top, span.top());
            const char *caption = layout::captionOf(*field.item);
            const QString words =
                group.labelled && caption ? QString::fromUtf8(caption) : QString();
            // The parts of one field printed side by side on a line share one label, and the line
            // that continues another in its box takes that line's.
            if (!units.empty() && group.labelled && sameLine(units.back().span, span) &&
                units.back().caption == words && span.left() - units.back().span.right() < 0.9) {
                units.back().span = units.back().span.united(span);
                continue;
            }
            if (!units.empty() && units.back().span == span)
                continue;
            units.push_back(
                {span, words,
                 sameLine(field.heading, span) && field.heading.right() <= span.left()});
        }
        if (*group.caption && top < 1e9) {
            double left = RIGHT_LIMIT_CM;
            for (std::size_t g = first; g < f; ++g)
                if (!spans[g].isNull() && std::abs(spans[g].top() - top) < 0.12)
                    left = std::min(left, spans[g].left());
            blocks.push_back({QString::fromUtf8(group.caption),
                              QRectF(QPointF(left, top), QPointF(RIGHT_LIMIT_CM, top + 0.4))});
        }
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
        free.take(r.adjusted(-CAPTIONS_APART, 0, CAPTIONS_APART, 0));
        break;
    }
    // Every caption first where it finds room by its own boxes, then those left over the near
    // halves of their neighbours; last, the first words of any still without room.
    std::vector<const Unit *> waiting;
    for (const Unit &unit : units)
        if (!unit.caption.isEmpty())
            waiting.push_back(&unit);
    const auto put = [&](const Text &label) {
        art.labels.push_back(label);
        free.take(label.rect.adjusted(-CAPTIONS_APART, -0.01, CAPTIONS_APART, 0.01));
    };
    for (const bool reaching : {false, true}) {
        std::erase_if(waiting, [&](const Unit *unit) {
            const std::optional<Text> label =
                placeLabel(*unit, units, free, unit->caption, reaching);
            if (label)
                put(*label);
            return label.has_value();
        });
    }
    for (const Unit *unit : waiting) {
        std::optional<Text> label;
        QStringList words = unit->caption.split(u' ', Qt::SkipEmptyParts);
        while (!label && words.size() > 1) {
            words.removeLast();
            for (const bool reaching : {false, true})
                if (!label)
                    label = placeLabel(*unit, units, free, words.join(u' ') + u'.', reaching);
        }
        // A box a printed heading names needs no label of its own.
        if (label || !unit->named)
            art.cut << unit->caption;
        if (label)
            put(*label);
    }
    for (const Block &block : blocks) {
        if (const std::optional<Text> t = placeTitle(block.title, block.firstRow, free)) {
            art.titles.push_back(*t);
            free.take(t->rect.adjusted(-CAPTIONS_APART, -0.05, CAPTIONS_APART, 0.05));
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
    // From centimetres of the page to pixels of the image, which begins 0.1 cm in. The print
    // stretches the picture's whole pixels over WIDTH_CM x HEIGHT_CM: a centimetre is a shade
    // more than px pixels, and a line drawn at px would drift off its place towards the far edges.
    const double sx = gray.width() / WIDTH_CM, sy = gray.height() / HEIGHT_CM;
    const auto at = [sx, sy](const QRectF &r) {
        return QRectF((r.left() - LEFT_CM) * sx, (r.top() - TOP_CM) * sy, r.width() * sx,
                      r.height() * sy);
    };
    {
        QPainter painter(&gray);
        // Each line a band of whole pixels centred on the pixel edge nearest the box's edge, so
        // that it lies where its box says, whatever the resolution.
        const int thick = std::max(1, int(std::lround(LINE_CM * sx)));
        const int before = thick / 2;
        for (const QRectF &box : art.boxes) {
            const QRectF r = at(box);
            const int left = int(std::lround(r.left())), right = int(std::lround(r.right()));
            const int top = int(std::lround(r.top())), bottom = int(std::lround(r.bottom()));
            const int across = right - left + thick, down = bottom - top + thick;
            painter.fillRect(QRect(left - before, top - before, across, thick), Qt::black);
            painter.fillRect(QRect(left - before, bottom - before, across, thick), Qt::black);
            painter.fillRect(QRect(left - before, top - before, thick, down), Qt::black);
            painter.fillRect(QRect(right - before, top - before, thick, down), Qt::black);
        }
        const auto write = [&](const Text &t) {
            painter.setFont(labelFont(t.points, t.bold));
            const double step = lineHeight(t.points) * sy;
            QRectF line = at(t.rect);
            line.setHeight(step);
            line.setRight((RIGHT_LIMIT_CM - LEFT_CM) *
                          sx); // drawn from the left, never cut by rounding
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
