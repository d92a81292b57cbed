#pragma once

// The fields of the four tables of an employee-income certification (QUADROLDIP1 to
// QUADROLDIP4) with the entry box that edits each on the fourteen pages, and the rules by which
// a box is filled from the stored value, emptied and stored.

#include <QList>
#include <QString>
#include <span>

namespace empl {

// The kind of entry box, fixed by its design text and width.
enum class Kind : unsigned char {
    None,        // no box: the window neither shows nor writes the field
    Amount,      // "-9999999999,99" (pages 1 to 8) or "+9999999999,99" (pages 9 to 14)
    Percentage,  // "999,99"
    Days,        // "999"
    Digits,      // twenty "9"
    Year,        // "9999"
    TwoDigits,   // "00"
    Date,        // "00/00/0000"
    DayMonth,    // day box n and month box n + 100, "00" each
    Code,        // "A" to "AAAAAAAAAA"
    DigitCode,   // "9" or "99"
    FiscalCode,  // sixteen "A"
    Check,       // a check box
    MonthBlock,  // January box n and eleven more (n + 200 to n + 210)
    HiddenCheck, // a check box the window keeps hidden and never loads, clears or stores
};

// How the stored value is put into the box.
enum class LoadRule : unsigned char {
    NotRead,
    Amount,
    Percentage,
    Date,
    Year,
    TwoDigits,
    DayCount,
    Text,
    Check,
    DayMonth,
    MonthBlock,
};

// How the box's text is written into the field.
enum class StoreRule : unsigned char {
    NotStored,
    Number,       // the text's value under the Italian settings; what is no number stores 0
    DigitText,    // the digits as typed, so that none of the twenty is lost
    YearText,     // "0000" + trimmed text, last 4
    TwoDigitText, // "00" + trimmed text, last 2
    DateText,     // yyyymmdd
    DayMonthText, // month then day
    TrimmedText,
    TextAsTyped,
    CheckText, // "1" / "0"
    MonthsText,
};

// How a typed key is taken.
enum class Typing : unsigned char {
    None,
    Amount,     // sign, 10 integer digits, 2 decimals
    Percentage, // 3 integer digits, 2 decimals
    Whole,      // as many digits as the box takes
    Date,       // overtyped "00/00/0000"
    Choice,     // one character of a list, upper-cased, replacing what the box held
    Upper,      // any character, upper-cased
};

// What is done to the text when the box is left.
enum class Leaving : unsigned char {
    Unchanged,
    AmountFormat,
    PercentageFormat,
    WholeFormat,
    BlankPad3,
    ZeroPad, // to the box's width
    DateCheck,
};

struct Field
{
    int table; // 1 to 4
    int n;
    int page; // 1 to 14 as the user counts them; 0 for a field without a box
    Kind kind;
    int width;
    int lookup; // index of the look-up button beside the box, -1 when none
    LoadRule load;
    StoreRule store;
    Typing typing;
    const char *choices; // the characters of a Choice box
    bool caretAtEnd;
    Leaving leaving;
    const char *caption;
};

inline constexpr int FIELD_COUNT[5] = {0, 76, 129, 144, 73};

std::span<const Field> allFields();
// The field n of a table; nullptr when the table has no such field.
const Field *field(int table, int n);
// "LDIP2_19"
QString fieldName(int table, int n);
// "Text2_19" or "Check2_19"
QString controlName(int table, int n, Kind kind);
QString controlName(const Field &f);

// The table of the page with index 0 to 13.
int tableOfPage(int pageIndex);

// The month boxes of a month block, January to December: Check3(14), then Check3(214) to
// Check3(224); Check3(6), then Check3(236) to Check3(246).
int monthBoxIndex(int januaryIndex, int month); // month 1 to 12

// One place of a page's tab order: an entry control or a look-up button.
struct PageStop
{
    int index;   // field number, or the extra box index (214, 220, 165...), or the button index
    bool lookup; // a CMDAPRILIST button
};
// The entry controls of a page in rows, top to bottom, each row left to right.
QList<QList<PageStop>> pageRows(int pageIndex);

// What a page shows besides its boxes and their own captions, as the printed form has it: the part
// of the certification it belongs to, the headings of its blocks, the captions that stand over
// boxes side by side, and the words printed after a box.
enum class TitleKind : unsigned char {
    Part,    // at the top of the page, left to right
    Heading, // a line of its own over the boxes `first` to `last`
    Group,   // over the boxes `first` to `last`, side by side on one line
    Beside,  // after the box `first`, on its line
};

// `first` and `last` are entries of the page's rows (pageRows), the first and the last box of the
// block in their order there; 0 for a part's title. A box's caption that begins with the title of
// a heading or group over it, as "SALDO IRPEF 2005 - Mese" does, shows only what follows.
struct Title
{
    int page; // 1 to 14
    TitleKind kind;
    int first;
    int last;
    const char *text;
};
std::span<const Title> pageTitles();

} // namespace empl
