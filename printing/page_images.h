#pragma once

#include "page_layout.h"

#include <QImage>
#include <QRectF>
#include <QStringList>

#include <span>
#include <vector>

// Our own stand-in for the image of an official page: the 20 x 28 cm area the pages are painted
// into (from 0.1 cm, 0.1 cm of the printable area), with a box wherever a value of its tables
// prints, each box labelled in words with its field's caption, the titles of its blocks and the
// page's title. Everything is worked out in centimetres of the page, then drawn as black line art
// on white, one bit a pixel.
namespace pageimage {

inline constexpr double LEFT_CM = 0.1, TOP_CM = 0.1, WIDTH_CM = 20, HEIGHT_CM = 28;
// Nothing is drawn right of this: the printable area of the PDF printer is 20 cm wide, and the
// image begins 0.1 cm in.
inline constexpr double RIGHT_LIMIT_CM = 19.9;
// The resolution the images are drawn at: a caption's capitals of 5 points take 14 pixels, enough
// for their letters to keep their shapes on paper.
inline constexpr int DOTS_PER_INCH = 300;
// A box's line, centred on the box's edge: two pixels at that resolution.
inline constexpr double LINE_CM = 2 * 2.54 / DOTS_PER_INCH;
// How far down from its row the ink of a line of Courier New may reach, in ems of its size: to
// the foot of its lowest descender, 0.22 em below the baseline, which lies 0.83 em down.
inline constexpr double COURIER_INK_DEPTH = 1.06;
// The same for figures, signs and X alone: to the foot of a comma, 0.18 em below the baseline.
inline constexpr double FIGURES_INK_DEPTH = 1.01;

// A text of the image: its lines, the rectangle they take, their size in points.
struct Text
{
    QRectF rect;
    QStringList lines;
    double points = 0;
    bool bold = false;
};

struct Art
{
    std::vector<QRectF> boxes;
    // For each box, the room it keeps for the value the print writes in it (its ink at every
    // length, with its margins); null for the box of a mark alone.
    std::vector<QRectF> values;
    std::vector<Text> labels; // one for each box (or run of boxes) of a field
    std::vector<Text> titles; // the page's and its blocks'
    QStringList cut;          // captions that had to be shortened to find room
};

// Lays out the page: boxes from the page's tables, each around the values the print writes in it,
// then the titles and a label for each box where it overlaps nothing, keeping clear of the given
// rectangles (the texts other printings write over the image). Of those, `marks` name the boxes
// they stand in (the field map's codes): a box grows to hold its marks, and the box a caption
// lies over to hold the caption, where that takes no room from a value.
Art layoutPage(const layout::Page &page, std::span<const QRectF> keepClear = {},
               std::span<const QRectF> marks = {});

// Draws the art as a picture of WIDTH_CM x HEIGHT_CM, black on white, one bit a pixel.
QImage drawArt(const Art &art, int dotsPerInch = DOTS_PER_INCH);

} // namespace pageimage

QImage drawPageImage(const layout::Page &page, std::span<const QRectF> keepClear = {},
                     std::span<const QRectF> marks = {},
                     int dotsPerInch = pageimage::DOTS_PER_INCH);
