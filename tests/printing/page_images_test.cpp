// The drawn page images: every box named in words, no word over a box or another word nor so
// near one on its line that the two read as one, each block's title beside its first row, no box
// over another, nothing on the field map's texts, every line of a grid drawn alike, everything
// inside the printable area, line art one bit a pixel; every value the declaration print writes
// inside its box, no line through a caption or a field map's mark, captions drawn large enough to
// read; on the printed page, paper between every value's ink and the lines' ink.

#include "fieldmap/mapping_sheets.h"
#include "page_captions.h"
#include "page_images.h"
#include "page_items.h"
#include "placement.h"
#include "platform/printer.h"
#include "printing_fixture.h"

#include "tests/support/temp_archive.h"

#include <QDir>
#include <QFontMetricsF>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

using namespace pageimage;

namespace {

// Two captions side by side on one line with less than this between them read as one.
constexpr double CAPTIONS_APART = 0.12;

// Whether two texts neither overlap nor stand so close on one line that they read as one caption.
bool readApart(const QRectF &a, const QRectF &b)
{
    if (a.intersects(b))
        return false;
    const bool oneLine = a.top() < b.bottom() && b.top() < a.bottom();
    return !oneLine ||
           std::max(a.left(), b.left()) - std::min(a.right(), b.right()) >= CAPTIONS_APART;
}

// The titles of a page's blocks that do not stand beside the first row of their block: a title's
// middle lies between the top of the captions above that row's boxes and the foot of the boxes.
QStringList titlesAwayFromTheirBlocks(const layout::Page &page, const Art &art)
{
    QStringList faults;
    for (const layout::Group &group : layout::imageGroups(page)) {
        if (!*group.caption)
            continue;
        double first = 1e9;
        for (const layout::Item &item : group.items)
            if (item.render != layout::Render::Literal || layout::captionOf(item))
                first = std::min(first, item.row);
        const QString caption = QString::fromUtf8(group.caption);
        const auto title = std::find_if(art.titles.begin(), art.titles.end(), [&](const Text &t) {
            return t.lines.join(u' ') == caption;
        });
        if (title == art.titles.end()) {
            faults << caption + QStringLiteral(": no title");
            continue;
        }
        const double middle = title->rect.center().y();
        if (middle < first - 0.6 || middle > first + 0.45)
            faults << QStringLiteral("%1: its middle at %2, its first row at %3")
                          .arg(caption)
                          .arg(middle, 0, 'f', 2)
                          .arg(first, 0, 'f', 2);
    }
    return faults;
}

TEST(PageImages, EveryBoxIsNamedInWordsWhereNothingElseStands)
{
    static const QRegularExpression fieldName(QStringLiteral("\\b[A-Z]+[0-9]*_[0-9]+\\b"));
    int index = 0;
    for (const layout::Page &page : layout::pages()) {
        SCOPED_TRACE(page.file);
        const std::vector<QRectF> clear = fieldmap::textAreas(index);
        ASSERT_FALSE(clear.empty()); // the field map writes over every page image
        const Art art = layoutPage(page, clear, fieldmap::markAreas(index++));
        EXPECT_TRUE(art.cut.isEmpty()) << art.cut.join(u'\n').toStdString();
        EXPECT_FALSE(art.labels.empty());
        std::vector<Text> texts = art.labels;
        texts.insert(texts.end(), art.titles.begin(), art.titles.end());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Text &t = texts[i];
            const QString words = t.lines.join(u' ');
            EXPECT_FALSE(words.contains(fieldName)) << words.toStdString();
            EXPECT_GE(t.rect.left(), LEFT_CM);
            EXPECT_LE(t.rect.right(), RIGHT_LIMIT_CM) << words.toStdString();
            for (const QRectF &box : art.boxes)
                EXPECT_FALSE(t.rect.intersects(box)) << words.toStdString();
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_TRUE(readApart(t.rect, texts[j].rect))
                    << words.toStdString() << " / " << texts[j].lines.join(u' ').toStdString();
            for (const QRectF &area : clear)
                EXPECT_TRUE(readApart(t.rect, area)) << words.toStdString() << " / field map";
        }
        EXPECT_EQ(titlesAwayFromTheirBlocks(page, art).join(u'\n').toStdString(), "");
        for (std::size_t i = 0; i < art.boxes.size(); ++i) {
            EXPECT_LE(art.boxes[i].right(), RIGHT_LIMIT_CM);
            // A box that gave way to a neighbour's mark is still drawn, not turned inside out.
            EXPECT_GT(art.boxes[i].width(), 0.1)
                << art.boxes[i].top() << ", " << art.boxes[i].left();
            EXPECT_GT(art.boxes[i].height(), 0.1)
                << art.boxes[i].top() << ", " << art.boxes[i].left();
            for (std::size_t j = i + 1; j < art.boxes.size(); ++j)
                EXPECT_FALSE(art.boxes[i].intersects(art.boxes[j]))
                    << art.boxes[j].top() << ", " << art.boxes[j].left();
        }
    }
}

TEST(PageImages, TheDrawnPictureIsLineArtOfTheWholePageOneBitAPixel)
{
    const QImage image = drawPageImage(layout::pages()[3]);
    EXPECT_EQ(image.format(), QImage::Format_Mono);
    EXPECT_EQ(image.colorTable(), (QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    EXPECT_NEAR(image.width() * 100.0 / image.dotsPerMeterX(), WIDTH_CM, 0.05);
    EXPECT_NEAR(image.height() * 100.0 / image.dotsPerMeterY(), HEIGHT_CM, 0.05);
    // Nothing drawn in the last tenth of a centimetre on the right, which the printable area
    // leaves out.
    const int from = int((RIGHT_LIMIT_CM - LEFT_CM) * image.dotsPerMeterX() / 100.0) + 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = from; x < image.width(); ++x)
            ASSERT_EQ(image.pixelIndex(x, y), 1) << x << ", " << y;
}

// Keeps the pictures it is given.
class PictureRecorder : public platform::RecordingPrinter
{
public:
    QList<QImage> pictures;
    void paintPicture(const QImage &picture, double x, double y, double width,
                      double height) override
    {
        RecordingPrinter::paintPicture(picture, x, y, width, height);
        pictures << picture;
    }
};

TEST(PageImages, ABitmapReadBackIsHandedToThePrinterAsBlackOnWhite)
{
    // A bitmap file holds its two colours white first; the printer is given them black first,
    // the same image each time it is painted, so that a PDF keeps it once, as a mask.
    QImage read(16, 8, QImage::Format_Mono);
    read.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    read.fill(0);
    read.setPixel(3, 2, 1);
    PictureRecorder recorder;
    platform::setPrinter(&recorder);
    STAMPAIMMAGINE(read, 0.1, 0.1, 20, 28);
    STAMPAIMMAGINE(read, 0.1, 0.1, 20, 28);
    platform::setPrinter(nullptr);
    ASSERT_EQ(recorder.pictures.size(), 2);
    const QImage &given = recorder.pictures[0];
    EXPECT_EQ(given.colorTable(), (QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    EXPECT_EQ(given.pixel(3, 2), qRgb(0, 0, 0));
    EXPECT_EQ(given.pixel(4, 2), qRgb(255, 255, 255));
    EXPECT_EQ(given.cacheKey(), recorder.pictures[1].cacheKey());
}

// What a field reads when the item prints at its widest: as many characters as its box holds, the
// largest amount that fits, a full date, and whatever makes the item's condition hold. `single`
// picks the one box of a month line over its twelve.
QVariant widestValue(const layout::Item &item, const QString &field, bool single)
{
    using layout::Render;
    using layout::When;
    const auto is = [&](const char *name) { return name && field == QLatin1String(name); };
    const auto filled = [](int n) { return QString(n, u'8'); };
    if (is(item.whenField)) {
        switch (item.when) {
        case When::Equals:
            return QString::fromLatin1(item.whenValue);
        case When::NotEquals:
            return QString::fromLatin1(item.whenValue) + u'1';
        case When::ZeroValue:
            return QStringLiteral("0");
        default:
            return QStringLiteral("1");
        }
    }
    switch (item.render) {
    case Render::Amount:
    case Render::Rounded:
        // Two decimals after a comma fill the width, up to the digits an amount keeps exactly.
        return std::pow(10.0, std::min(item.n - 3, 13)) - 1;
    case Render::Percent:
        return 100.0;
    case Render::TwoDigits:
        return QStringLiteral("99");
    case Render::DayMonthYear:
        return QStringLiteral("20061130");
    case Render::MonthYear:
        return QStringLiteral("200611");
    case Render::XWhen1:
    case Render::EventCode:
        return QStringLiteral("1");
    case Render::MonthBoxes:
        if (is(item.field2))
            return QString::fromLatin1(single ? "1" : "0");
        return QString(item.n, u'0');
    case Render::BelowOne:
        return 0.5;
    case Render::Part:
        return filled(item.start + item.length - 1);
    case Render::Joined:
        return filled(is(item.field2) ? item.n - item.n / 2 - 1 : item.n / 2);
    default:
        return filled(item.n);
    }
}

// Font measures in twips, as the printer takes them.
QFontMetricsF twipMetrics(const QFont &font)
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(platform::TWIPS_PER_INCH / 0.0254));
        image.setDotsPerMeterY(qRound(platform::TWIPS_PER_INCH / 0.0254));
        return image;
    }();
    return QFontMetricsF(font, &device);
}

QFont courier(double size, bool bold)
{
    QFont font(platform::substituteFamily(QStringLiteral("Courier New")));
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

constexpr double TWIPS_PER_CM = 567;

// A value part as the print writes it: its text and the rectangle its characters take on the page
// (centimetres), from the first to the last character that is not a blank, from the height of a
// capital down to the line the characters stand on.
struct Written
{
    QString text;
    QRectF ink;
    QString field;
};

Written writtenAs(const platform::RecordingPrinter::Item &printed, const char *field)
{
    const QFont font = courier(printed.fontSize, printed.bold);
    const QFontMetricsF metrics = twipMetrics(font);
    const QString &text = printed.text;
    qsizetype first = 0, end = text.size();
    while (first < end && text.at(first) == u' ')
        ++first;
    while (end > first && text.at(end - 1) == u' ')
        --end;
    const double left = printed.x + platform::widthInTwips(font, text.left(first));
    const double right = printed.x + platform::widthInTwips(font, text.left(end));
    const double baseline = printed.y + metrics.ascent();
    return {text,
            QRectF(QPointF(left, baseline - metrics.capHeight()) / TWIPS_PER_CM,
                   QPointF(right, baseline) / TWIPS_PER_CM),
            QString::fromLatin1(field)};
}

// What a field reads when the item prints: the value of `value`, given the item, the field and
// whether the one box of a month line is wanted over its twelve.
using ValueOf = std::function<QVariant(const layout::Item &, const QString &, bool single)>;

// Prints every value of a page's image through the page tables' own printing, each item on its
// own with the values `value` gives (a line's code after the amount of its line that lets it
// print), and hands each item to `printed` once its values are on the printer. Items `value` reads
// as nothing print nothing.
void printValues(const layout::Page &page, const ValueOf &value,
                 const std::function<void(const layout::Item &)> &printed = {})
{
    for (const layout::Group &group : layout::imageGroups(page)) {
        for (std::size_t i = 0; i < group.items.size(); ++i) {
            const layout::Item &item = group.items[i];
            if (item.render == layout::Render::Literal && !layout::captionOf(item))
                continue; // a printed heading, no value
            // A line's code prints after an amount of its line, in the same walk.
            std::size_t from = i;
            if (item.when == layout::When::Released)
                while (from > 0 && !group.items[from].releases)
                    --from;
            const std::span<const layout::Item> walked(&group.items[from], i - from + 1);
            for (const bool single : {false, true}) {
                if (single && item.render != layout::Render::MonthBoxes)
                    continue;
                layout::printItems(
                    walked,
                    [&](const QString &field) {
                        // Each field as the item of the walk that reads it wants it.
                        for (const layout::Item &reader : walked) {
                            for (const char *name :
                                 {reader.field, reader.field2, reader.field3, reader.whenField})
                                if (name && field == QLatin1String(name))
                                    return value(reader, field, single);
                        }
                        return QVariant();
                    },
                    true, 1);
                if (printed)
                    printed(item);
            }
        }
    }
}

// Every value part the print writes on a page's image at its widest, each item printed on its own
// through the page tables' own printing, in its font (set smaller where the print sets it so).
std::vector<Written> widestValues(const layout::Page &page)
{
    std::vector<Written> out;
    printtest::RecordingScope rec;
    qsizetype seen = 0;
    printValues(
        page,
        [](const layout::Item &item, const QString &field, bool single) {
            return widestValue(item, field, single);
        },
        [&](const layout::Item &item) {
            QList<platform::RecordingPrinter::Item> texts;
            for (const auto &page : rec.printer.current().pages)
                texts << printtest::texts(page);
            EXPECT_LT(seen, texts.size()) << item.field << " prints nothing";
            for (; seen < texts.size(); ++seen)
                out.push_back(writtenAs(texts[seen], item.field));
        });
    return out;
}

// The page image as the print paints it (at 0.1 cm, 20 x 28 cm, in whole twips), boxes only: the
// pixels of a rectangle of the page (centimetres) whose centres lie inside it.
class PaintedBoxes
{
public:
    explicit PaintedBoxes(const Art &art)
    {
        Art boxes;
        boxes.boxes = art.boxes;
        image = drawArt(boxes);
    }
    // The black pixels inside the rectangle.
    int inkIn(const QRectF &cm) const
    {
        const double x0 = platform::cmToTwips(LEFT_CM), y0 = platform::cmToTwips(TOP_CM);
        const double sx = platform::cmToTwips(WIDTH_CM) / double(image.width());
        const double sy = platform::cmToTwips(HEIGHT_CM) / double(image.height());
        const QRectF twips(cm.topLeft() * TWIPS_PER_CM, cm.bottomRight() * TWIPS_PER_CM);
        const int fromX = std::max(0, int(std::ceil((twips.left() - x0) / sx - 0.5)));
        const int toX =
            std::min(image.width() - 1, int(std::floor((twips.right() - x0) / sx - 0.5)));
        const int fromY = std::max(0, int(std::ceil((twips.top() - y0) / sy - 0.5)));
        const int toY =
            std::min(image.height() - 1, int(std::floor((twips.bottom() - y0) / sy - 0.5)));
        int black = 0;
        for (int y = fromY; y <= toY; ++y)
            for (int x = fromX; x <= toX; ++x)
                black += image.pixelIndex(x, y) == 0;
        return black;
    }

private:
    QImage image;
};

// The room a line takes between two texts it parts: its own width and paper on either side.
constexpr double LINE_ROOM = LINE_CM + 2 * 0.035;

// The least room the images leave between a printed value and its box's lines, left and right.
constexpr double VALUE_MARGIN = 0.02;

class EveryPageImage : public ::testing::TestWithParam<int>
{
};

TEST_P(EveryPageImage, HoldsEveryValueThePrintWritesInsideItsBox)
{
    const layout::Page &page = layout::pages()[std::size_t(GetParam())];
    const Art art =
        layoutPage(page, fieldmap::textAreas(GetParam()), fieldmap::markAreas(GetParam()));
    const PaintedBoxes painted(art);
    QStringList faults;
    const std::vector<Written> values = widestValues(page);
    ASSERT_FALSE(values.empty());
    for (const Written &value : values) {
        const QRectF &ink = value.ink;
        const QString where = QStringLiteral("%1 \"%2\" at %3, %4")
                                  .arg(value.field, value.text)
                                  .arg(ink.top(), 0, 'f', 3)
                                  .arg(ink.left(), 0, 'f', 3);
        const auto box = std::find_if(art.boxes.begin(), art.boxes.end(),
                                      [&](const QRectF &b) { return b.contains(ink.center()); });
        if (box == art.boxes.end()) {
            faults << where + QStringLiteral(": in no box");
            continue;
        }
        if (ink.left() - box->left() < VALUE_MARGIN || box->right() - ink.right() < VALUE_MARGIN)
            faults << where + QStringLiteral(": %1 cm from the left line, %2 from the right")
                                  .arg(ink.left() - box->left(), 0, 'f', 3)
                                  .arg(box->right() - ink.right(), 0, 'f', 3);
        if (box->top() > ink.top() || box->bottom() < ink.bottom())
            faults << where + QStringLiteral(": its box runs from %1 to %2")
                                  .arg(box->top(), 0, 'f', 3)
                                  .arg(box->bottom(), 0, 'f', 3);
        // As painted, a line stands within half a pixel of its place: none comes near the value.
        if (const int black =
                painted.inkIn(ink.adjusted(-VALUE_MARGIN / 2, 0, VALUE_MARGIN / 2, 0)))
            faults << where + QStringLiteral(": %1 pixels of a line over it").arg(black);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " of " << values.size() << "\n"
                                  << faults.join(u'\n').toStdString();
}

TEST_P(EveryPageImage, DrawsNoLineThroughOrAgainstACaptionOrAMark)
{
    const int index = GetParam();
    const layout::Page &page = layout::pages()[std::size_t(index)];
    const std::vector<QRectF> texts = fieldmap::textAreas(index);
    const std::vector<QRectF> marks = fieldmap::markAreas(index);
    const Art art = layoutPage(page, texts, marks);
    const PaintedBoxes painted(art);
    // A text laid over the values of several fields (the section SX sheet's "GESTITO DA UTENTE",
    // across the whole section) cannot keep clear of their boxes: it is not one box's caption.
    const std::vector<Written> values = widestValues(page);
    const auto overSeveralFields = [&](const QRectF &rect) {
        QStringList fields;
        for (const Written &value : values)
            if (value.ink.intersects(rect) && !fields.contains(value.field))
                fields << value.field;
        return fields.size() > 1;
    };
    // Nor can a mark the field map writes where no line finds room beside it: over or against
    // another mark or the value of a further field, or past the edge of the printable area.
    const auto noRoomBeside = [&](const QRectF &mark) {
        const QRectF room = mark.adjusted(-LINE_ROOM, -LINE_ROOM, LINE_ROOM, LINE_ROOM);
        return room.right() > RIGHT_LIMIT_CM || overSeveralFields(room) ||
               std::any_of(marks.begin(), marks.end(), [&](const QRectF &other) {
                   return other != mark && other.intersects(room);
               });
    };
    // The captions: the image's own words, and the field map's words over it, its marks too (a
    // field's code written in a box stands clear of the box's lines).
    std::vector<std::pair<QRectF, QString>> captions;
    for (const std::vector<Text> *words : {&art.labels, &art.titles})
        for (const Text &t : *words)
            captions.emplace_back(t.rect, t.lines.join(u' '));
    for (const QRectF &area : texts) {
        const bool mark = std::find(marks.begin(), marks.end(), area) != marks.end();
        if (mark && noRoomBeside(area))
            continue;
        // Of a line of Courier New, the characters take the height from the top of a tall letter
        // to the foot of a descending one.
        const double size = area.height() / layout::courierHeight(1);
        const QFontMetricsF metrics = twipMetrics(courier(size, false));
        const QRectF tall = metrics.tightBoundingRect(QStringLiteral("dgpX"));
        const double baseline = area.top() + metrics.ascent() / TWIPS_PER_CM;
        captions.emplace_back(QRectF(area.left(), baseline + tall.top() / TWIPS_PER_CM,
                                     area.width(), tall.height() / TWIPS_PER_CM),
                              mark ? QStringLiteral("field map mark")
                                   : QStringLiteral("field map text"));
    }
    QStringList faults;
    for (const auto &[rect, words] : captions)
        if (overSeveralFields(rect))
            continue;
        else if (const int black = painted.inkIn(rect))
            faults << QStringLiteral("%1 at %2, %3: %4 pixels of a line over it")
                          .arg(words)
                          .arg(rect.top(), 0, 'f', 3)
                          .arg(rect.left(), 0, 'f', 3)
                          .arg(black);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " of " << captions.size() << "\n"
                                  << faults.join(u'\n').toStdString();
}

// The lines of a grid page (section ST's rows, section SX's regional rows) are one form repeated:
// each value's box has the same shape, measured from its print row, on every line, whatever the
// field map writes over some of them.
TEST(PageImages, DrawsEveryLineOfAGridAlike)
{
    int grids = 0;
    for (int index = 0; index < int(layout::pages().size()); ++index) {
        const layout::Page &page = layout::pages()[std::size_t(index)];
        const std::vector<layout::Group> groups = layout::imageGroups(page);
        if (groups.size() == page.groups.size())
            continue;
        ++grids;
        SCOPED_TRACE(page.file);
        const Art art = layoutPage(page, fieldmap::textAreas(index), fieldmap::markAreas(index));
        // The box around the first character of each value of a line, from the value's print
        // row.
        const auto shapeOf = [&](const layout::Group &line) {
            std::vector<std::pair<QString, QRectF>> shape;
            for (const layout::Item &item : line.items) {
                for (const double column : layout::boxColumns(item)) {
                    const QPointF first(column + 0.05, item.row + 0.15);
                    const auto box =
                        std::find_if(art.boxes.begin(), art.boxes.end(),
                                     [&](const QRectF &b) { return b.contains(first); });
                    shape.emplace_back(QLatin1String(item.field),
                                       box == art.boxes.end() ? QRectF()
                                                              : box->translated(0, -item.row));
                }
            }
            return shape;
        };
        const std::vector<std::pair<QString, QRectF>> first = shapeOf(groups[page.groups.size()]);
        QStringList faults;
        for (std::size_t g = page.groups.size() + 1; g < groups.size(); ++g) {
            const std::vector<std::pair<QString, QRectF>> shape = shapeOf(groups[g]);
            for (std::size_t b = 0; b < first.size(); ++b) {
                const QRectF &a = first[b].second, &o = shape[b].second;
                const auto near = [](double x, double y) { return std::abs(x - y) < 0.005; };
                if (a.isNull() != o.isNull() || !near(a.left(), o.left()) ||
                    !near(a.right(), o.right()) || !near(a.top(), o.top()) ||
                    !near(a.bottom(), o.bottom()))
                    faults << QStringLiteral("line %1, %2: %3 to %4 wide, %5 high; on the first "
                                             "line %6 to %7, %8 high")
                                  .arg(g - page.groups.size() + 1)
                                  .arg(shape[b].first)
                                  .arg(o.left(), 0, 'f', 2)
                                  .arg(o.right(), 0, 'f', 2)
                                  .arg(o.height(), 0, 'f', 2)
                                  .arg(a.left(), 0, 'f', 2)
                                  .arg(a.right(), 0, 'f', 2)
                                  .arg(a.height(), 0, 'f', 2);
            }
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
    EXPECT_EQ(grids, 2); // sections ST and SX
}

// What a field reads for the look at the printed page: a text of `length` characters (its widest
// when 0) made of the letters whose ink reaches furthest, W at both ends, which fills its cell,
// and between them an accented capital and letters that descend; the widest value otherwise.
QVariant inkValue(const layout::Item &item, const QString &field, bool single, int length)
{
    using layout::Render;
    const QVariant widest = widestValue(item, field, single);
    const bool text = item.render == Render::AsStored || item.render == Render::Trimmed ||
                      item.render == Render::First || item.render == Render::TrimmedFirst ||
                      item.render == Render::RightAligned || item.render == Render::CharBoxes ||
                      item.render == Render::Joined;
    if (!text || field != QLatin1String(item.field))
        return widest;
    const qsizetype widestLength = widest.toString().size();
    const qsizetype n = length > 0 ? std::min<qsizetype>(length, widestLength) : widestLength;
    static const QString between = QStringLiteral("\u00C0gQj\u00C9p");
    QString value;
    for (qsizetype i = 0; i < n; ++i)
        value += i == 0 || i + 1 == n ? QChar(u'W') : between.at(i % between.size());
    // A box left empty when its text reads as the number 0 gets a number in front.
    if (item.skip == layout::Skip::WhenZero)
        value[0] = u'8';
    return value;
}

// The printed page, as pdftoppm draws it in grey, without smoothing, `dpi` dots to the inch:
// the 20 x 28 cm the page images cover.
QImage renderedImageArea(const QString &pdf, int page, int dpi, const QString &scratch)
{
    const double inches = (platform::PDF_MARGIN_MM / 10 + LEFT_CM) / 2.54;
    const QStringList arguments =
        QStringLiteral("-r %1 -gray -aa no -aaVector no -f %2 -l %2 -x %3 -y %3 -W %4 -H %5")
            .arg(dpi)
            .arg(page)
            .arg(qRound(inches * dpi))
            .arg(qRound(WIDTH_CM / 2.54 * dpi))
            .arg(qRound(HEIGHT_CM / 2.54 * dpi))
            .split(u' ');
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 arguments + QStringList{QStringLiteral("-singlefile"), pdf, scratch});
    if (!render.waitForFinished(120000) || render.exitCode() != 0)
        return {};
    return QImage(scratch + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// The resolution the printed pages are looked at: 0.02 cm is nearly five dots.
constexpr int LOOK_DPI = 600;

// The ink the box lines leave around every value, as printed. Every value of the page's image is
// printed through the page tables' own printing over the image's lines alone (painted as the
// print paints its page images), at its widest and, for a text, also at three characters, in
// the glyphs whose ink reaches furthest; the pages are drawn by pdftoppm and no dot of a value's
// ink may lie within 0.02 cm of a dot of a line's.
TEST_P(EveryPageImage, LeavesEveryValuesInkClearOfTheLinesOnThePrintedPage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is installed by scripts/setup";
    const int index = GetParam();
    const layout::Page &page = layout::pages()[std::size_t(index)];
    const Art art = layoutPage(page, fieldmap::textAreas(index), fieldmap::markAreas(index));
    Art lines;
    lines.boxes = art.boxes;
    const QImage linesAlone = drawArt(lines);

    txtest::TempArchive office;
    const QString folder = office.root() + QStringLiteral("/stampe");
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), folder);
    const std::array<int, 2> lengths{0, 3};
    // Where each value was printed, for the report: its field and its texts' rectangles.
    std::vector<std::pair<QString, QRectF>> where;
    {
        printtest::RecordingScope rec;
        for (const int length : lengths) {
            qsizetype seen = 0;
            printValues(
                page,
                [&](const layout::Item &item, const QString &field, bool single) {
                    return inkValue(item, field, single, length);
                },
                [&](const layout::Item &item) {
                    const auto &pages = rec.printer.current().pages;
                    const QList<platform::RecordingPrinter::Item> texts =
                        printtest::texts(pages.back());
                    for (; seen < texts.size(); ++seen) {
                        const Written written = writtenAs(texts[seen], item.field);
                        where.emplace_back(
                            QStringLiteral("%1 \"%2\"").arg(written.field, written.text.trimmed()),
                            written.ink);
                    }
                });
            rec.printer.newPage();
        }
    }
    {
        const printtest::PdfScope pdf;
        platform::printer().setJobName(QStringLiteral("immagine"));
        STAMPAIMMAGINE(linesAlone, LEFT_CM, TOP_CM, WIDTH_CM, HEIGHT_CM);
        for (const int length : lengths) {
            platform::printer().newPage();
            printValues(page, [&](const layout::Item &item, const QString &field, bool single) {
                return inkValue(item, field, single, length);
            });
        }
        platform::printer().endDoc();
    }
    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    const QString file = QDir(folder).filePath(pdfs.first());
    const QString scratch = office.root() + QStringLiteral("/pagina");
    const QImage lineInk = renderedImageArea(file, 1, LOOK_DPI, scratch);
    ASSERT_FALSE(lineInk.isNull());

    // For every dot, how far along its row the nearest dot of a line's ink lies (255: far).
    const int w = lineInk.width(), h = lineInk.height();
    std::vector<uchar> across(std::size_t(w) * std::size_t(h), 255);
    for (int y = 0; y < h; ++y) {
        const uchar *row = lineInk.constScanLine(y);
        uchar *out = &across[std::size_t(y) * std::size_t(w)];
        int last = -1000;
        for (int x = 0; x < w; ++x) {
            if (row[x] < 128)
                last = x;
            out[x] = uchar(std::min(255, x - last));
        }
        last = 100000;
        for (int x = w - 1; x >= 0; --x) {
            if (row[x] < 128)
                last = x;
            out[x] = uchar(std::min<int>(out[x], std::min(255, last - x)));
        }
    }
    // Two dots at a distance of d dots between their middles leave d - 1 dots of paper between
    // them.
    const double clear = 0.02 / 2.54 * LOOK_DPI;
    const int reach = int(std::ceil(clear + 1));
    // The least paper between each value's ink and a line's, of the values nearer than 0.02 cm.
    QMap<QString, double> least;
    int inked = 0;
    for (std::size_t p = 0; p < lengths.size(); ++p) {
        const QImage values = renderedImageArea(file, int(p) + 2, LOOK_DPI, scratch);
        ASSERT_EQ(values.size(), lineInk.size());
        for (int y = 0; y < h; ++y) {
            const uchar *row = values.constScanLine(y);
            for (int x = 0; x < w; ++x) {
                if (row[x] >= 128)
                    continue;
                ++inked;
                double nearest = 1e9;
                for (int dy = -reach; dy <= reach; ++dy) {
                    if (y + dy < 0 || y + dy >= h)
                        continue;
                    const int dx = across[std::size_t(y + dy) * std::size_t(w) + std::size_t(x)];
                    nearest = std::min(nearest, std::hypot(double(dx), double(dy)));
                }
                if (nearest - 1 >= clear)
                    continue;
                // Named by the value printed there.
                const QPointF cm =
                    QPointF(x + 0.5, y + 0.5) * 2.54 / LOOK_DPI + QPointF(LEFT_CM, TOP_CM);
                QString named = QStringLiteral("a value at %1, %2")
                                    .arg(cm.y(), 0, 'f', 1)
                                    .arg(cm.x(), 0, 'f', 1);
                // From the accents above its capitals to the foot of its descenders.
                for (const auto &[text, rect] : where)
                    if (rect.adjusted(-0.02, -0.1, 0.02, 0.12).contains(cm))
                        named = text;
                const double paper = (nearest - 1) * 2.54 / LOOK_DPI;
                if (!least.contains(named) || paper < least[named])
                    least[named] = paper;
            }
        }
    }
    QStringList faults;
    for (auto it = least.cbegin(); it != least.cend(); ++it)
        faults << QStringLiteral("%1: %2 cm of paper to a line").arg(it.key()).arg(*it, 0, 'f', 3);
    EXPECT_GT(inked, 0) << "the values were printed";
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " values\n"
                                  << faults.join(u'\n').toStdString();
}

// The page images are read on paper: every caption and title is drawn with capitals at least 12
// dots high in the picture the print paints (the page image the build installs, stretched over
// 20 x 28 cm), so that its letters keep their shapes.
TEST_P(EveryPageImage, DrawsItsCaptionsWithCapitalsTwelveDotsHigh)
{
    const int index = GetParam();
    const layout::Page &page = layout::pages()[std::size_t(index)];
    const QImage installed(QStringLiteral(TX_PROGRAMS_DIR "/MODULI770/") +
                           QLatin1String(page.file));
    ASSERT_FALSE(installed.isNull());
    const double dotsPerCm = installed.width() / WIDTH_CM;
    EXPECT_NEAR(installed.height() / dotsPerCm, HEIGHT_CM, 0.05);
    const int dotsPerInch = qRound(dotsPerCm * 2.54);
    const Art art = layoutPage(page, fieldmap::textAreas(index), fieldmap::markAreas(index));
    std::vector<Text> texts = art.labels;
    texts.insert(texts.end(), art.titles.begin(), art.titles.end());
    ASSERT_FALSE(texts.empty());
    // A capital drawn alone in each size and weight the page's words take, as the images draw
    // their words: its height in dots.
    QMap<std::pair<double, bool>, int> capital;
    QStringList faults;
    for (const Text &t : texts) {
        const std::pair<double, bool> key(t.points, t.bold);
        if (!capital.contains(key)) {
            Art alone;
            alone.labels.push_back({QRectF(5, 5, 2, 1), {QStringLiteral("H")}, t.points, t.bold});
            const QImage drawn = drawArt(alone, dotsPerInch);
            int top = drawn.height(), bottom = -1;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (drawn.pixelIndex(x, y) == 0) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            capital[key] = bottom - top + 1;
        }
        if (capital[key] < 12)
            faults << QStringLiteral("\"%1\" in %2 points: capitals %3 dots high")
                          .arg(t.lines.join(u' '))
                          .arg(t.points)
                          .arg(capital[key]);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " of " << texts.size() << "\n"
                                  << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(PageImages, EveryPageImage, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int> &info) {
                             QString file = QString::fromLatin1(layout::pages()[info.param].file);
                             return file.remove(QStringLiteral(".BMP")).toStdString();
                         });

} // namespace
