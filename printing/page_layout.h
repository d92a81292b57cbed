#pragma once

// The boxes of the printed pages as tables of data: where each value goes (row and column in
// centimetres), which field it comes from, how it is rendered, when it is printed and in which
// font. The printing code walks these tables, and the build draws the page images from the same
// tables, so a box on the image and the value printed into it cannot drift apart.

#include <QString>
#include <functional>
#include <span>
#include <vector>

namespace layout {

enum class Render {
    Literal,      // the field column holds the text itself
    AsStored,     // unchanged, blanks included
    Trimmed,      // blanks removed at both ends
    First,        // padded and cut to n characters, not trimmed
    TrimmedFirst, // trimmed, then padded and cut to n
    RightAligned, // blanks in front, the last n characters kept
    XWhen1,       // "X" when the field is exactly "1"
    EventCode,    // as stored when it is "1", "3" or "4"
    DayMonthYear, // AAAAMMGG as day, month and year at col, col2, col3; zero parts left out
    MonthYear,    // AAAAMM as month and year at col, col2; zero parts left out
    Part,         // characters start to start + length - 1 of the text
    Amount,       // a number right-aligned in n characters, blanks when it shows as zero
    Count,        // the number the text begins with, as plain digits; nothing when it is 0
    Percent,      // "##0.#0", right-aligned in n characters when n is not 0; nothing for 0
    TwoDigits,    // the trimmed text's last two characters, "0" in front; nothing when 0
    Rounded,      // the amount rounded half up to whole units, right-aligned in n; nothing for 0
    Joined,       // field, one blank, field2, as stored
    MonthBoxes, // "X" at col when field2 is "1"; else "X" for each "0" of field, from col2 by col3
    CharBoxes,  // the first n characters of field, one a box, from col by col2
    BelowOne,   // "X" when field, field2 and field3 all lie strictly between 0 and 1
};

enum class Skip {
    Never,
    WhenZero,        // the number the text begins with is 0
    WhenAllZeros,    // trimmed, empty or only "0"
    WhenTrimmedIs0,  // trimmed, exactly "0"
    WhenIs0,         // exactly "0", not trimmed
    WhenNumericZero, // the whole text is a number, and that number is 0
};

enum class When {
    Always,
    Equals,       // whenField equals whenValue exactly
    NotEquals,    // whenField differs from whenValue
    TrimmedIs1,   // whenField trimmed is "1"
    ZeroValue,    // the number whenField begins with is 0
    Signature,    // the declarant's signature test of the chosen section
    NonZeroValue, // the number whenField begins with is not 0
    Released,     // an amount marked `releases` printed since the last item of this kind
};

struct Item
{
    double row;
    double col;
    const char *field;
    Render render = Render::AsStored;
    int n = 0; // the characters kept; for texts printed as stored or trimmed, the box's width
    Skip skip = Skip::Never;
    double size = 10;
    bool bold = false;
    When when = When::Always;
    const char *whenField = nullptr;
    const char *whenValue = nullptr;
    double col2 = 0;
    double col3 = 0;
    int start = 0, length = 0;    // of a part
    bool drop = false;            // a mark printed a little below its line (section ST)
    const char *field2 = nullptr; // the further fields of a box built from several
    const char *field3 = nullptr;
    bool releases = false; // printing this amount lets the next Released item print
};

// A page: its image file, the title drawn on the image, and its groups of items. Each group
// carries the caption the image gives its boxes (a group of the cover page is printed only for a
// natural person, only for a company, or only for one section).
struct Group
{
    const char *caption;
    std::span<const Item> items;
    // The repeated lines of a grid page carry no labels of their own: the first line's name them.
    bool labelled = true;
};

struct Page
{
    const char *file;
    const char *title;
    std::span<const Group> groups;
};

// The ten pages, in the order of the window's image controls.
std::span<const Page> pages();
// The groups of boxes a page's image shows: its fixed groups and, for the pages whose lines lie
// on a grid, the line tables laid over every row of the grid.
std::vector<Group> imageGroups(const Page &page);

// The groups of the cover page, by what decides them.
namespace cover {
std::span<const Item> header(); // page 1, printed when asked for
std::span<const Item> page2Head();
std::span<const Item> page2Person();
std::span<const Item> page2Company();
std::span<const Item> page2Tail();
std::span<const Item> page3Representative();     // in size 10
std::span<const Item> page3Section(int section); // 0 to 3, Sez. I to IV, in size 9
std::span<const Item> page3Signature();
std::span<const Item> page3Tail();
} // namespace cover

// Section ST: twelve lines a page, each on two print lines; in its line table row 1 stands for
// the upper print line and row 2 for the lower.
namespace st {
inline constexpr int LINES_PER_PAGE = 12;
inline constexpr double FIRST_TOP1 = 6.1, FIRST_TOP2 = 7.3;
std::span<const Item> header(); // the declarant's code and the module box
std::span<const Item> agent();  // an agent's code and events code
std::span<const Item> line();
// Moves the two print lines on to the next grid row after line `counter` (1 to 12) of a page.
void advance(int counter, double &top1, double &top2);
// How far a mark drops below the lower print line.
double drop(double top2);
} // namespace st

// Section SX: the fixed boxes of row "001" and the six boxes of a regional row at its print row.
namespace sx {
inline constexpr double FIRST_ROW = 8.6;
std::span<const Item> fixed();
std::span<const Item> regional(); // row 0 stands for the regional row's print row
double next(double row);
} // namespace sx

// Page 1 of the employee certification: header, payee and fiscal-data boxes. The reader gives
// NCOMUNICAZIONE (the work list's number in 16 digits), CFSAGENTE (an agent's code, empty on the
// declarant's own) and EREDE ("S" on an heir's certification) under names of their own.
namespace employee {
std::span<const Item> page1Header();
std::span<const Item> page1Payee();
std::span<const Item> page1Fiscal();
// Page 2: the payee's code (printed when the payee's row was found), the certificate number and
// the severance-pay boxes. The reader gives NCERTIFICATO, the certificate number in 12 digits.
std::span<const Item> page2Payee();
std::span<const Item> page2Number();
std::span<const Item> page2Body();
// Pages 3 and 4 begin with the same head as page 2 (page2Payee, page2Number). Page 3's reader
// also gives BLOCCODIPENDENTE ("1" when the employee's social-security block prints: the
// collaborator's amounts LDIP3_84 to LDIP3_87 add up to 0 or LDIP3_9 is not 0) and COLLABORATORE
// (that sum), which decides the collaborator's month line.
std::span<const Item> page3Body();
// Page 4: the amounts of the region and municipality lines release the code that ends the line.
std::span<const Item> page4Body();
} // namespace employee

// The self-employment certification: header, payee and certification boxes. The reader gives the
// boxes whose content depends on other fields under names of their own: NCERTIFICAZIONE (the
// module number in 16 digits), CFSAGENTE (an agent's code, empty on the declarant's own),
// CFPSTAMPA (the payee's code, empty for a payee resident abroad), NOMINATIVO and SECONDONOME
// (the name as a company's or as a person's).
namespace selfemployment {
std::span<const Item> header();
std::span<const Item> payee();
std::span<const Item> certification();
} // namespace selfemployment

// The room, in centimetres, from an item's column to the next box on its line of its page (or to
// the right edge of the printable area, 20 cm): a value wider than that would run over the next
// box. Items of no page's tables have the whole width of the sheet.
double roomAfter(const Item &item);
// The size, in points, at which `characters` characters of the item, printed at its column, end
// before the next box of its line: the item's own size when they fit. The print sets a text that
// long in it, and the page images draw the item's box around it.
double fittedSize(const Item &item, double characters);

// Courier New, the font of the values, sets every character 0.6 of its size wide and a line
// 1.15 of its size high: the width and height, in centimetres, of `characters` characters at
// `points`.
inline constexpr double courierWidth(double characters, double points)
{
    return characters * 0.6 * points * 2.54 / 72;
}
inline constexpr double courierHeight(double points)
{
    return 1.15 * points * 2.54 / 72;
}

// The width in characters an item takes on the page, for the boxes of the images.
int widthInCharacters(const Item &item);
// The columns of the boxes an item fills, left to right: one for most items, several for dates,
// month lines and character boxes.
std::vector<double> boxColumns(const Item &item);
// The running column of a line of equally spaced boxes: the step is added box after box, as the
// printing code does, so a box lands on the same twip on the image and on the page.
std::vector<double> steppedColumns(double first, double step, int count);

} // namespace layout
