#pragma once

// The placement of texts and pictures on a laser page, in centimetres from the corner of the page
// as the printer addresses it, and the printed form of an amount. Every printing program places
// its texts through these, so all of them put a box's value at the same spot.

#include <QImage>
#include <QString>

// Prints the text at the row and column (centimetres) in the printer's current font and empties
// it. A text that is blank after trimming prints nothing and is left as it is.
void STAMPATESTO(double row, double column, QString &text);

// Paints the picture stretched into the rectangle (centimetres).
void STAMPAIMMAGINE(const QImage &picture, double x, double y, double width, double height);

// The printed form of an amount, right-aligned in nspace characters: with its two decimals when
// truncated is 1, cut down to the whole number below it otherwise; blanks when it shows as zero.
// A text longer than nspace is kept whole, so that no digit is lost: placeAmount sets it smaller.
// value receives the amount formatted (its whole part when truncated).
struct AmountText
{
    QString text;
    double value = 0;
};
AmountText formatAmount(double amount, int nspace, int truncated);

// Places an amount text made for a box nspace characters wide at the box's row and column. A text
// longer than the box is set smaller, every character kept, so that it fills the box and no more.
// The text is emptied as STAMPATESTO empties it.
void placeAmount(double row, double column, QString &text, int nspace);
