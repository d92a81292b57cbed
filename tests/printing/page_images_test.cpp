// The drawn page images: every box named in words, no word over a box or another word, no box
// over another, nothing on the field map's texts, everything inside the printable area, line art
// one bit a pixel.

#include "fieldmap/mapping_sheets.h"
#include "page_captions.h"
#include "page_images.h"
#include "placement.h"
#include "platform/printer.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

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

} // namespace
