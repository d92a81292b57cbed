// Placing texts and pictures in centimetres, and the printed form of an amount.

#include "placement.h"
#include "printing_fixture.h"

#include <QImage>

using namespace printtest;

namespace {

TEST(Placement, CentimetresBecomeTwipsWithTheFractionDropped)
{
    struct Case
    {
        double cm;
        int twips;
    };
    const Case cases[] = {{0.1, 56},   {5.5, 3118},   {8.6, 4876}, {16.85, 9553},
                          {20, 11340}, {24.9, 14118}, {28, 15876}, {0, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(platform::cmToTwips(c.cm), c.twips) << c.cm;
}

TEST(Placement, TextPrintsWholeAtItsPlaceAndIsEmptiedUnlessBlank)
{
    struct Case
    {
        QString text;
        bool prints;
        QString left; // what the caller's variable holds afterwards
    };
    const Case cases[] = {
        {QString(), false, QString()},
        {QStringLiteral("   "), false, QStringLiteral("   ")},
        {QStringLiteral("  12"), true, QString()},
        {QStringLiteral("ROSSI "), true, QString()},
    };
    for (const Case &c : cases) {
        RecordingScope rec;
        QString text = c.text;
        STAMPATESTO(7.7, 11, text);
        EXPECT_EQ(text, c.left) << c.text.toStdString();
        const auto &pages = rec.printer.current().pages;
        if (!c.prints) {
            EXPECT_TRUE(pages.isEmpty()) << c.text.toStdString();
            continue;
        }
        ASSERT_EQ(pages.size(), 1);
        const auto items = texts(pages[0]);
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].text, c.text); // leading blanks kept: they shift the figures right
        EXPECT_EQ(items[0].x, 6237);
        EXPECT_EQ(items[0].y, 4365);
    }
}

TEST(Placement, PictureIsStretchedIntoItsRectangle)
{
    RecordingScope rec;
    STAMPAIMMAGINE(QImage(40, 30, QImage::Format_RGB32), 0.1, 0.1, 20, 28);
    const auto &item = rec.printer.current().pages.at(0).items.at(0);
    EXPECT_EQ(item.kind, platform::RecordingPrinter::Item::Picture);
    EXPECT_EQ(item.x, 56);
    EXPECT_EQ(item.y, 56);
    EXPECT_EQ(item.width, 11340);
    EXPECT_EQ(item.height, 15876);
    EXPECT_EQ(item.pictureSize, QSize(40, 30));
}

TEST(Placement, AmountsAreRightAlignedWithOrWithoutDecimals)
{
    struct Case
    {
        double amount;
        int width;
        int truncated;
        QString text;
        double value;
    };
    const QString blanks12(12, u' ');
    const Case cases[] = {
        {1234.5, 12, 1, QStringLiteral("     1234,50"), 1234.5},
        {-1234.5, 12, 1, QStringLiteral("    -1234,50"), -1234.5},
        {0, 12, 1, blanks12, 0},
        {0.004, 12, 1, blanks12, 0.004},
        {0.4, 12, 1, QStringLiteral("        0,40"), 0.4},
        {3, 12, 1, QStringLiteral("        3,00"), 3},
        {1234.99, 12, 0, QStringLiteral("        1234"), 1234},
        {0.99, 12, 0, blanks12, 0},
        {-0.5, 12, 0, QStringLiteral("          -1"), -1},
        {-1234.01, 12, 0, QStringLiteral("       -1235"), -1235},
        {1234.99, 12, 2, QStringLiteral("        1234"), 1234}, // any other choice truncates
        // Too long for its box: every digit is kept, still ending at the box's right edge.
        {123456789.25, 10, 1, QStringLiteral("123456789,25"), 123456789.25},
        {12345678901.0, 10, 0, QStringLiteral("12345678901"), 12345678901.0},
        {1234567890.0, 10, 0, QStringLiteral("1234567890"), 1234567890.0},
    };
    for (const Case &c : cases) {
        const AmountText a = formatAmount(c.amount, c.width, c.truncated);
        EXPECT_EQ(a.text, c.text) << c.amount << " mode " << c.truncated;
        EXPECT_DOUBLE_EQ(a.value, c.value) << c.amount << " mode " << c.truncated;
    }
}

// An amount wider than its box, at the widest the entry masks allow, is set smaller, every digit
// kept, so that it stays between the box's lines: it starts at the box's column and ends by its
// right edge, as one that fits does. The font is as it was afterwards.
TEST(Placement, ATooLongAmountIsSetSmallerInsideItsBox)
{
    RecordingScope rec;
    platform::Printer &p = platform::printer();
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(9);
    const double room = p.textWidth(QString(10, u'0'));
    QString fits = formatAmount(12345.67, 10, 1).text;
    QString longer = formatAmount(123456789.25, 10, 1).text;
    QString widest = formatAmount(9999999999.99, 10, 1).text;
    QString zero = formatAmount(0, 10, 1).text;
    placeAmount(5, 10, fits, 10);
    placeAmount(6, 10, longer, 10);
    placeAmount(7, 10, widest, 10);
    placeAmount(8, 10, zero, 10);
    EXPECT_EQ(p.fontSize(), 9);
    const auto items = texts(rec.printer.current().pages.at(0));
    ASSERT_EQ(items.size(), 3); // a zero amount leaves its box empty
    EXPECT_EQ(items[1].text, QStringLiteral("123456789,25"));
    EXPECT_EQ(items[2].text, QStringLiteral("9999999999,99"));
    for (const auto &item : items) {
        SCOPED_TRACE(item.text.toStdString());
        EXPECT_EQ(item.x, twips(10));
        p.setFontSize(item.fontSize);
        EXPECT_LE(p.textWidth(item.text), room + 0.5);
    }
    EXPECT_EQ(items[0].fontSize, 9);
    EXPECT_LT(items[1].fontSize, 9);
    EXPECT_LT(items[2].fontSize, items[1].fontSize);
}

} // namespace
