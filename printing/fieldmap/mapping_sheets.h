#pragma once

// The field correspondence sheets: the empty pages of the return, each box marked with the
// payroll program's field that fills it ("T014", "X178"), "UT" where the user types it, "ST" where
// the printing fills it, "CALCOLO" where it is worked out. Every text, place and font is fixed:
// the sheets are tables of notes walked by one loop.

#include <QImage>
#include <QRectF>
#include <QString>

#include <array>
#include <span>
#include <vector>

namespace fieldmap {

// One step of a sheet, in print order: a note at a row and column (centimetres), or a change of
// the font that holds until the next one (0 or -1: that property stays as it is).
struct Note
{
    bool isFont = false;
    double row = 0, column = 0;
    const char *text = nullptr;
    double size = 0;
    int bold = -1;
    int underline = -1;
};

struct Sheet
{
    int image; // index of the page image (image control) painted under the notes
    std::span<const Note> notes;
};

struct Mapping
{
    std::span<const Sheet> sheets;
    // Set before anything is painted (the employee certification alone): size, 0 for none.
    double fontBeforeFirstSheet;
    // The font every sheet's notes begin in; a sheet without notes sets nothing.
    double notesSize;
    bool notesBold;
    std::array<double, 3> legendRows;
    // The legend's own font; 0 prints it in the font the notes left.
    double legendSize;
    bool legendBold;
    // Bold is turned off after the legend.
    bool boldOffAfterLegend;
    // A failed mapping aborts its print document (nothing of it is printed); the others leave it
    // open for the next mapping of the run to draw on into.
    bool abortOnError;
};

// The five forms, in the order of the window's boxes: cover page, employee certification,
// self-employment certification, section ST, section SX.
enum Form { COVER, EMPLOYEE, SELF_EMPLOYMENT, SECTION_ST, SECTION_SX, FORMS };
const Mapping &mapping(Form form);

// The line at the top of every sheet.
QString titleLine();
// The three legend lines.
const std::array<QString, 3> &legend();

// What the sheets printed over page image `image` (0 to 9) write on it: the title line, the notes
// and the legend, each as the rectangle it takes, in centimetres from the corner of the printable
// area. The page images keep their own words off these.
std::vector<QRectF> textAreas(int image);
// Of those, the notes that mark a box: a field's code, "UT", "ST" or "CALCOLO". The page images
// draw a box under each of them.
std::vector<QRectF> markAreas(int image);
// Whether a note marks a box (a field's code, alone or with others or its case, or "UT", "ST",
// "CALCOLO") rather than heading, explaining or captioning the page.
bool marksABox(const QString &text);

// Prints the form's sheets as one print document on the current printer. An error stops it and
// is reported in a message box (caption: the window's, for errors other than "no printer"); the
// call then returns normally so the run can go on with the next form.
void printMapping(Form form, const std::array<QImage, 10> &images, const QString &caption);

// The window's procedures, one per form.
void MAPPATURAFRONTE(const std::array<QImage, 10> &images, const QString &caption);
void MAPPATURALAVDIP(const std::array<QImage, 10> &images, const QString &caption);
void MAPPATURALAVAUT(const std::array<QImage, 10> &images, const QString &caption);
void MAPPATURAQUAST(const std::array<QImage, 10> &images, const QString &caption);
void MAPPATURAQUASX(const std::array<QImage, 10> &images, const QString &caption);

} // namespace fieldmap
