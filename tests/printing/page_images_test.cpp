// The drawn page images: every box named in words, no word over a box or another word, no box
// over another, nothing on the field map's texts, everything inside the printable area, line art
// one bit a pixel; every value the declaration print writes inside its box, and no line through
// a caption.

#include "fieldmap/mapping_sheets.h"
#include "page_captions.h"
#include "page_images.h"
#include "page_items.h"
#include "placement.h"
#include "platform/printer.h"
#include "printing_fixture.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

using namespace pageimage;

namespace {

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
            for (const QRectF &area : clear)
                EXPECT_FALSE(t.rect.intersects(area)) << words.toStdString();
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(t.rect.intersects(texts[j].rect))
                    << words.toStdString() << " / " << texts[j].lines.join(u' ').toStdString();
        }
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

// Every value part the print writes on a page's image at its widest, each item printed on its own
// through the page tables' own printing, in its font (set smaller where the print sets it so).
std::vector<Written> widestValues(const layout::Page &page)
{
    std::vector<Written> out;
    for (const layout::Group &group : layout::imageGroups(page)) {
        for (std::size_t i = 0; i < group.items.size(); ++i) {
            const layout::Item &item = group.items[i];
            if (item.render == layout::Render::Literal && !layout::captionOf(item))
                continue; // a printed heading, no value
            // A line's code prints after an amount of its line.
            std::size_t from = i;
            if (item.when == layout::When::Released)
                while (from > 0 && !group.items[from].releases)
                    --from;
            for (const bool single : {false, true}) {
                if (single && item.render != layout::Render::MonthBoxes)
                    continue;
                printtest::RecordingScope rec;
                for (std::size_t k = from; k <= i; ++k) {
                    const layout::Item &printedItem = group.items[k];
                    layout::printItems(
                        std::span(&printedItem, 1),
                        [&](const QString &field) {
                            return widestValue(printedItem, field, single);
                        },
                        true, 1);
                }
                const auto &pages = rec.printer.current().pages;
                EXPECT_FALSE(pages.isEmpty()) << item.field << " prints nothing";
                for (const auto &page : pages)
                    for (const auto &printed : page.items)
                        if (printed.kind == platform::RecordingPrinter::Item::Text)
                            out.push_back(writtenAs(printed, item.field));
            }
        }
    }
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

TEST_P(EveryPageImage, DrawsNoLineThroughACaption)
{
    const int index = GetParam();
    const layout::Page &page = layout::pages()[std::size_t(index)];
    const std::vector<QRectF> texts = fieldmap::textAreas(index);
    const std::vector<QRectF> marks = fieldmap::markAreas(index);
    const Art art = layoutPage(page, texts, marks);
    const PaintedBoxes painted(art);
    // The captions: the image's own words, and the field map's words over it that mark no box.
    std::vector<std::pair<QRectF, QString>> captions;
    for (const std::vector<Text> *words : {&art.labels, &art.titles})
        for (const Text &t : *words)
            captions.emplace_back(t.rect, t.lines.join(u' '));
    for (const QRectF &area : texts) {
        if (std::find(marks.begin(), marks.end(), area) != marks.end())
            continue;
        // Of a line of Courier New, the characters take the height from the top of a tall letter
        // to the foot of a descending one.
        const double size = area.height() / layout::courierHeight(1);
        const QFontMetricsF metrics = twipMetrics(courier(size, false));
        const QRectF tall = metrics.tightBoundingRect(QStringLiteral("dgpX"));
        const double baseline = area.top() + metrics.ascent() / TWIPS_PER_CM;
        captions.emplace_back(QRectF(area.left(), baseline + tall.top() / TWIPS_PER_CM,
                                     area.width(), tall.height() / TWIPS_PER_CM),
                              QStringLiteral("field map text"));
    }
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

INSTANTIATE_TEST_SUITE_P(PageImages, EveryPageImage, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int> &info) {
                             QString file = QString::fromLatin1(layout::pages()[info.param].file);
                             return file.remove(QStringLiteral(".BMP")).toStdString();
                         });

} // namespace
