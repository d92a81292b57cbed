/*
 * Prints sheets that show which field code belongs in which box of a form, and works out where
 * those texts fall on each page. Constant tables hold the content: a Mapping gives a form's sheets
 * and fonts, a Sheet pairs an index into the ten page images with its Notes, and a Note is either
 * a text at a position or a font change. The MAPPATURA functions pick a form for printMapping,
 * which runs printSheet on one sheet after another and turns exceptions into a message box.
 * textAreas and markAreas read the same tables through walkTexts without printing, so walkTexts
 * must follow printSheet in positions, sizes and order.
 */
#include "fieldmap/mapping_sheets.h"

#include "constants.h"
#include "page_layout.h"
#include "placement.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "vb.h"

#include <QRegularExpression>

#include <exception>

namespace fieldmap {

namespace {

// The zero size and the two -1 values are never read, because isFont is false. The pointer is
// stored as it is, so t must outlive the table; the string literals used here do.
constexpr Note text(double row, double column, const char *t)
{
    return {false, row, column, t, 0, -1, -1};
}

// A font change stays in force for the notes after it until another one replaces it. Size 0 and -1
// for bold or underline mean "leave as it is": font(0, 1, -1) only switches bold on, and font(20,
// 1, -1) before "INPS 1" needs the font(9, 0, -1) after it to bring back both size and weight.
constexpr Note font(double size, int bold, int underline)
{
    return {true, 0, 0, nullptr, size, bold, underline};
}

// The notes of each sheet, in print order. Positions in centimetres from the corner of the
// printable area; texts exactly as printed, blanks included.

// front207.BMP
constexpr Note COVER_2[] = {
    text(0.9, 3.9, "T012 Se persona fisica T013 Se persona giuridica"),
    text(2.1, 7.4, "UT"),
    text(2.1, 13.45, "UT"),
    text(2.1, 18.85, "UT"),
    text(3.3, 3.8, "T020 Se pers.fisica / T002+T003 Se pers.giuridica"),
    text(3.3, 12.6, "T021 Se persona fisica"),
    text(4.5, 3.8, "T012 Se pers.fisica / T013 Se pers. giuridica"),
    text(4.5, 12.6, "T014"),
    text(4.5, 14.7, "T223+T224"),
    text(5.7, 3.8, "T289"),
    text(5.7, 8.7, "T302"),
    text(6.9, 3.8, "T024"),
    text(6.9, 13, "T025"),
    text(6.9, 14.7, "T022"),
    text(6.9, 17.6, "T023"),
    text(6.9, 18.8, "T023"),
    text(8.1, 6, "T006 o T010"),
    text(8.1, 15.6, "T007 o T011"),
    text(8.1, 17.7, "T412 o T413"),
    text(9.3, 6, "T004 o T008"),
    text(9.3, 17.7, "T005 o T009"),
    text(10.5, 6.8, "UT"),
    text(11.7, 3.9, "UT"),
    text(11.7, 4.75, "UT"),
    text(11.7, 6.1, "T006"),
    text(11.7, 16, "T007"),
    text(11.7, 17.7, "T412"),
    text(12.9, 6.1, "T004"),
    text(12.9, 17.7, "T005"),
    text(14.1, 3.9, "UT"),
    text(14.1, 4.75, "UT"),
    text(14.1, 6.1, "T010"),
    text(14.1, 16, "T011"),
    text(14.1, 17.7, "T413"),
    text(15.3, 6.1, "T008"),
    text(15.3, 17.7, "T009"),
    text(16.5, 6.15, "T148"),
    text(16.5, 8.75, "T149"),
    text(16.5, 10.95, "T150"),
    text(16.5, 14.8, "UT"),
    text(17.7, 3.8, "UT"),
    text(18.9, 3.8, "UT"),
    text(18.9, 12.1, "UT"),
    text(20.1, 3.8, "UT"),
    text(20.1, 14, "UT"),
    text(20.1, 15.8, "UT"),
    text(20.1, 17.7, "UT"),
    text(21.3, 3.8, "UT"),
    text(21.3, 6, "UT"),
    text(21.3, 14.6, "UT"),
    text(21.3, 16.2, "UT"),
    text(22.5, 3.9, "UT"),
    text(22.5, 9.5, "UT"),
    text(22.5, 11.9, "UT"),
    text(23.7, 3.8, "UT"),
    text(23.7, 11.1, "UT"),
};
// front307.BMP
constexpr Note COVER_3[] = {
    text(2.5, 3.9, "T081"),
    text(2.5, 11.3, "T086"),
    text(2.5, 14.1, "T409"),
    text(2.5, 17.5, "T410"),
    text(3.7, 3.9, "T082"),
    text(3.7, 12.2, "T083"),
    text(3.7, 17.7, "T084"),
    text(3.7, 18.8, "T084"),
    text(4.9, 4.65, "T085"),
    text(4.9, 6.6, "T087"),
    text(4.9, 18, "T088"),
    text(6.1, 6.1, "T089"),
    text(6.1, 16, "T090"),
    text(6.1, 17.7, "T092"),
    text(7.3, 6.1, "T091"),
    text(7.3, 14.9, "T353 + T354"),
    font(0, 1, -1),
    text(10, 0.1, "Questa sezione e'"),
    text(10.3, 0.1, "gestita in modo"),
    text(10.6, 0.1, "automatico dal"),
    text(10.9, 0.1, "programma."),
    text(12, 0.1, "Fare riferimento"),
    text(12.3, 0.1, "all'Help in :"),
    text(13, 0.1, "- Gestione invio"),
    text(13.3, 0.1, "  telematico"),
    text(13.8, 0.1, "- Come predisporre i "),
    text(14.1, 0.1, "  dati per invio"),
    text(14.4, 0.1, "  telematico"),
    font(0, 0, -1),
    text(17.7, 3.9, "UT"),
    text(17.7, 8.8, "UT"),
    text(17.3, 12.8, "UT"),
    text(17.7, 12.8, "UT"),
    text(16.1, 12.8, "UT"),
    text(16.5, 12.8, "UT"),
    font(9, -1, -1),
    text(18.9, 7.8, "UT"),
    text(18.9, 17.8, "UT"),
    text(19.7, 18.8, "UT"),
    text(20.5, 5.8, "UT"),
    text(20.5, 6.6, "UT"),
    text(20.5, 7.4, "UT"),
    text(20.1, 12.5, "UT"),
    text(20.5, 12.5, "UT"),
    text(21.3, 8.3, "UT"),
    text(21.3, 15.1, "UT"),
    text(22.5, 3.9, "UT"),
    text(22.5, 13.4, "UT"),
};
// LADIP107.BMP
constexpr Note EMPLOYEE_1[] = {
    text(5.75, 4, "P004"),     text(5.75, 8.2, "P002"),   text(5.75, 15.25, "P003"),
    text(6.98, 3.85, "P008"),  text(6.98, 5.85, "P005"),  text(6.98, 8.2, "P006"),
    text(6.98, 14.7, "P007"),  text(6.98, 15.85, "P518"), text(6.98, 16.9, "P522"),
    text(6.98, 18.5, "P596"),  text(8.15, 3.85, "P009"),  text(8.15, 16.5, "P011"),
    text(8.15, 18.1, "P446"),  text(9.35, 3.85, "P589"),  text(9.35, 16.5, "P590"),
    text(9.35, 18.1, "P591"),  text(10.55, 4, "X173"),    text(10.55, 9.3, "X174"),
    text(10.55, 15.3, "X178"), text(10.55, 17.9, "X178"), text(11.35, 4, "X181"),
    text(11.35, 9.3, "X184"),  text(11.35, 14.6, "X059"), text(11.35, 17.2, "X088"),
    text(12.15, 4, "X421"),    text(12.15, 9.3, "X058"),  text(12.15, 14.6, "X345"),
    text(12.15, 17.2, "X089"), text(12.95, 4, "X182"),    text(12.95, 9.3, "X183"),
    text(12.95, 14.6, "X062"), text(13.75, 4, "X004"),    text(13.75, 9.3, "X061"),
    text(13.75, 14.6, "X346"), text(14.95, 4, "X460"),    text(14.95, 9.3, "X123"),
    text(14.95, 14.8, "X461"), text(15.75, 4, "X462"),    text(15.75, 9.3, "X179"),
    text(15.75, 14.8, "X453"), text(16.55, 5.5, "X090"),  text(16.55, 9.3, "X091"),
    text(16.55, 14.8, "X092"), text(17.75, 3.9, "X034"),  text(17.75, 8, "X432"),
    text(17.75, 12.1, "X028"), text(17.75, 16.4, "X007"), text(18.95, 3.9, "X186"),
    text(18.95, 8, "X454"),    text(18.95, 12.1, "X093"), text(18.95, 16.4, "X006"),
    text(20.15, 5.1, "X005"),  text(20.15, 9.4, "X416"),  text(20.15, 13.2, "X459"),
    text(20.15, 17.7, "X463"), text(20.95, 4, "X094"),    text(20.95, 6.5, "X095"),
    text(20.95, 10.7, "X096"), text(20.95, 14.8, "X097"), text(20.95, 18.3, "X098"),
    text(22.15, 4, "X017"),    text(22.15, 7.9, "X015"),  text(22.15, 11.9, "X013"),
    text(22.15, 15.8, "X147"), text(22.95, 4, "X099"),    text(22.95, 7.7, "X100"),
    text(22.95, 8.7, "X101"),  text(22.95, 9.8, "X102"),  text(22.95, 12.8, "X103"),
    text(22.95, 16.2, "X104"), text(23.75, 3.9, "X105"),  text(23.75, 8.1, "X106"),
    text(23.75, 12.2, "X107"), text(23.75, 16.2, "X108"), text(24.95, 3.9, "X188"),
    text(24.95, 7.3, "X002"),  text(24.95, 10.7, "X003"), text(24.95, 14.2, "X423"),
    text(24.95, 17.7, "X109"), text(26.15, 3.9, "X110"),  text(26.15, 8.1, "X111"),
    text(26.15, 12.2, "X112"), text(26.15, 16.3, "X113"), text(26.95, 3.9, "X114"),
    text(26.95, 8.1, "X115"),  text(26.95, 10.9, "X116"),
};
// LADIP207.BMP
constexpr Note EMPLOYEE_2[] = {
    text(2.95, 4, "X192"),     text(2.95, 7.4, "X193"),   text(2.95, 10.75, "X197"),
    text(2.95, 14.1, "X198"),  text(2.95, 17.6, "X201"),  text(4.95, 4.6, "X117"),
    text(4.95, 7.3, "X118"),   text(4.95, 9.3, "X119"),   text(4.95, 12.5, "X120"),
    text(4.95, 14.2, "X121"),  text(4.95, 15.1, "X122"),  font(8, -1, -1),
    text(6.95, 3.9, "X125"),   text(6.95, 4.9, "X266"),   text(6.95, 5.8, "X126"),
    text(6.95, 6.8, "X267"),   text(6.95, 7.8, "X127"),   text(6.95, 8.8, "X268"),
    text(6.95, 9.6, "X128"),   font(9, -1, -1),           text(6.95, 11.2, "X129"),
    text(6.95, 14.7, "X130"),  text(6.95, 18, "X131"),    text(8.55, 3.9, "X132"),
    text(8.55, 7.8, "X133"),   text(8.55, 9.3, "X134"),   text(8.55, 12.8, "X135"),
    text(8.55, 14.7, "X136"),  font(8, -1, -1),           text(10.95, 3.9, "X137"),
    text(10.95, 4.9, "X269"),  text(10.95, 5.8, "X138"),  text(10.95, 6.8, "X270"),
    text(10.95, 7.8, "X140"),  text(10.95, 8.8, "X271"),  font(9, -1, -1),
    text(10.95, 9.6, "X141"),  text(10.95, 11.2, "X142"), text(10.95, 14.7, "X143"),
    text(10.95, 18.5, "X144"), text(12.15, 3.9, "X145"),  text(12.15, 7.4, "X146"),
    text(12.15, 9.4, "X148"),  text(12.15, 13, "X149"),   text(12.15, 14.7, "X150"),
    text(13.75, 3.9, "X151"),  text(13.75, 7.2, "X152"),  text(13.75, 8.3, "X153"),
    text(13.75, 11.4, "X154"), text(13.75, 12.6, "X155"), text(13.75, 15.6, "X156"),
    text(13.75, 16.8, "X157"), text(14.95, 3.9, "X158"),  font(8, -1, -1),
    text(16.95, 3.9, "X159"),  text(16.95, 4.9, "X280"),  text(16.95, 5.8, "X160"),
    text(16.95, 6.8, "X273"),  text(16.95, 7.8, "X161"),  text(16.95, 8.8, "X274"),
    font(9, -1, -1),           text(16.95, 9.6, "X162"),  text(16.95, 11.2, "X163"),
    text(16.95, 14.7, "X164"), text(16.95, 18.5, "X165"), text(18.15, 4, "X166"),
    text(18.15, 7.5, "X167"),  text(18.15, 9.4, "X168"),  text(19.75, 3.9, "X169"),
    text(19.75, 7.2, "X175"),  text(19.75, 8.3, "X176"),  text(19.75, 11.4, "X177"),
    text(19.75, 12.6, "X180"), text(19.75, 15.6, "X185"), text(19.75, 16.8, "X187"),
    text(20.95, 3.9, "X189"),  text(22.5, 4, "X190"),     text(22.5, 6.1, "X191"),
    text(22.5, 7.1, "X275"),   text(22.5, 8.5, "X194"),   text(22.5, 9.5, "X276"),
    text(22.5, 10.8, "X195"),  text(22.5, 14.6, "X196"),  text(22.5, 16.4, "X199"),
    text(23.7, 4, "X200"),     text(23.7, 6.7, "X203"),   text(23.7, 13.5, "X204"),
    text(23.7, 16.4, "X205"),  text(25.3, 4.1, "X207"),   text(25.3, 5.1, "X277"),
    text(25.3, 6.8, "X208"),   text(25.3, 10.3, "X209"),  text(25.3, 11.4, "X210"),
    text(25.3, 14.9, "X211"),  text(25.3, 16.4, "X212"),  text(26.9, 4, "X214"),
    text(26.9, 7.2, "X215"),   text(26.9, 11.8, "X216"),  text(26.9, 15.2, "X217"),
};
// LADIP307.BMP
constexpr Note EMPLOYEE_3[] = {
    font(20, 1, -1),
    text(1, 16, "INPS 1"),
    font(9, 0, -1),
    text(2.95, 3.9, "X218"),
    text(2.95, 7.15, "X219"),
    text(2.95, 9.1, "X221"),
    text(2.95, 12.9, "X222"),
    text(2.95, 16.3, "X223"),
    text(4.15, 3.9, "X226"),
    text(4.15, 7.3, "X227"),
    text(4.15, 12.9, "X228"),
    text(4.15, 16.3, "X229"),
    text(5.35, 3.9, "X230"),
    text(5.35, 7.3, "X231"),
    text(5.35, 12.9, "X232"),
    text(5.35, 16.3, "X233"),
    text(6.95, 3.9, "X234"),
    text(6.95, 10.3, "X235"),
    text(6.95, 16.8, "X236"),
    font(8, -1, -1),
    text(7.75, 4.85, "X238"),
    text(7.75, 5.55, "X239"),
    text(7.75, 6.3, "X240"),
    text(7.75, 7.05, "X241"),
    text(7.75, 7.75, "X242"),
    text(7.75, 8.45, "X243"),
    text(7.75, 9.2, "X245"),
    text(7.75, 9.9, "X246"),
    text(7.75, 10.65, "X247"),
    text(7.75, 11.35, "X250"),
    text(7.75, 12.1, "X251"),
    text(7.75, 12.83, "X252"),
    text(7.75, 13.53, "X253"),
    text(7.75, 14.28, "X254"),
    text(7.75, 15.02, "X255"),
    text(7.75, 15.75, "X256"),
    text(7.75, 16.48, "X257"),
    text(7.75, 17.2, "X258"),
    text(8.95, 3.9, "X213"),
    text(8.95, 7.6, "X464"),
    text(8.95, 8.8, "X501"),
    text(8.95, 10.1, "X220"),
    text(8.95, 14.1, "X011"),
    text(8.95, 16.5, "X401"),
    text(8.95, 18.7, "X402"),
    text(10.15, 3.9, "X272"),
    text(10.15, 7.5, "X495"),
    text(10.135, 11.5, "X224"),
    text(10.135, 19.2, "X225"),
    text(11.35, 3.9, "X405"),
    text(11.35, 7.5, "X406"),
    text(11.35, 11.2, "X407"),
    text(11.35, 15, "X408"),
    text(12.535, 11.5, "X038"),
    text(12.535, 19.2, "X139"),
    text(13.75, 3.9, "X008"),
    text(13.75, 8.6, "X009"),
    text(13.75, 11.8, "X010"),
    text(13.75, 14.3, "X012"),
    text(13.45, 15.2, "X016"),
    text(13.75, 15.2, "X087"),
    text(13.75, 16.35, "X018"),
    text(13.75, 17.1, "X033"),
    font(9, -1, -1),
    text(13.75, 18, "X035"),
    text(14.95, 3.9, "X036"),
    text(14.95, 7, "X037"),
    text(14.95, 10.2, "X039"),
    text(14.95, 13.3, "X040"),
    text(14.95, 16.4, "X043"),
    text(16.15, 3.9, "X044"),
    text(16.15, 7, "X048"),
    text(16.15, 10.2, "X049"),
    text(16.15, 13.3, "X056"),
    text(16.15, 16.4, "X057"),
    text(17.35, 3.9, "X465"),
    text(17.35, 4.8, "X466"),
    text(17.35, 5.8, "X467"),
    text(17.35, 10.6, "X063"),
    text(17.35, 17.6, "X409"),
    text(18.55, 4.6, "X066"),
    text(18.55, 8, "X067"),
    text(18.55, 10.8, "X410"),
    text(18.55, 13.7, "X355"),
    font(8, -1, -1),
    text(18.55, 16.1, "X357"),
    text(18.55, 16.8, "X358"),
    text(18.55, 17.6, "X069"),
    text(18.55, 18.3, "X070"),
    font(9, -1, -1),
    text(19.75, 3.8, "X468"),
    text(19.75, 4.7, "X469"),
    text(19.75, 7, "X470"),
    text(19.75, 7.9, "X471"),
    text(19.75, 10.1, "X472"),
    text(19.75, 11.2, "X473"),
    text(19.75, 13.2, "X474"),
    text(19.75, 14.2, "X475"),
    text(19.75, 16.5, "X071"),
    text(20.95, 3.9, "X072"),
    text(20.95, 7, "X073"),
    text(20.95, 10.1, "X074"),
    text(20.95, 13.3, "X075"),
    text(20.95, 16.5, "X076"),
    text(22.15, 3.9, "X411"),
    text(22.15, 7, "X412"),
    text(22.15, 10.2, "X476"),
    text(22.15, 15.9, "X477"),
    text(23.35, 3.9, "X478"),
    text(23.35, 9.1, "X479"),
    text(23.35, 13.1, "X077"),
    text(23.35, 16.5, "X359"),
    text(24.55, 3.9, "X413"),
    text(24.55, 9.3, "X414"),
    text(24.55, 13.4, "X480"),
    text(24.55, 16.5, "X481"),
    text(25.7, 3.8, "X496"),
    text(25.7, 6.5, "X497"),
    text(25.7, 9.1, "X498"),
    text(25.7, 11.8, "X124"),
    text(25.7, 14.5, "X259"),
    text(25.7, 18.1, "X499"),
    text(26.9, 3.9, "X260"),
    text(26.9, 7, "X261"),
    font(8, -1, -1),
    text(26.9, 11.3, "X263"),
    text(26.9, 12.2, "X262"),
    text(26.9, 13.7, "X265"),
    text(26.9, 14.6, "X264"),
    font(9, -1, -1),
    text(26.9, 16.2, "X278"),
    text(26.9, 18.78, "X279"),
};
// LADIP307.BMP
constexpr Note EMPLOYEE_4[] = {
    font(20, 1, -1),
    text(1, 16, "INPS 2"),
    font(9, 0, -1),
    text(8.95, 3.9, "X237"),
    text(8.95, 7.6, "X014"),
    text(8.95, 8.8, "X041"),
    text(8.95, 10.1, "X244"),
    text(8.95, 14.1, "X011"),
    text(8.95, 16.5, "X401"),
    text(8.95, 18.7, "X402"),
    text(10.15, 3.9, "X502"),
    text(10.15, 7.5, "X495"),
    text(10.135, 11.5, "X248"),
    text(10.135, 19.2, "X249"),
};
// LADIP407.BMP
constexpr Note EMPLOYEE_5[] = {
    text(0.9, 4.7, "P004"),   text(2.9, 3.8, "07"),           text(2.9, 4.6, "Q196"),
    text(2.9, 8.2, "Q199"),   text(2.9, 12.6, "Q248"),        text(2.95, 16.85, "ST"),
    text(4.14, 16.85, "ST"),  text(5.34, 16.85, "ST"),        text(6.54, 16.85, "ST"),
    text(7.74, 16.85, "ST"),  text(8.94, 16.85, "ST"),        text(10.14, 16.85, "ST"),
    text(4.1, 3.8, "Q192"),   text(4.1, 8.2, "Q249"),         text(4.1, 12.6, "UT"),
    text(5.3, 3.8, "Q308"),   text(5.3, 8.2, "Q306"),         text(5.3, 12.6, "Q355"),
    text(5.3, 17.7, "Q310"),  text(6.5, 3.8, "Q309"),         text(6.5, 8.2, "Q307"),
    text(6.5, 12.6, "UT"),    text(6.5, 17.7, "Q311"),        text(7.7, 3.8, "Q353"),
    text(7.7, 8.2, "Q351"),   text(7.7, 12.6, "Q356"),        text(7.7, 17.7, "P446"),
    text(8.9, 3.8, "Q354"),   text(8.9, 8.2, "Q352"),         text(8.9, 12.6, "UT"),
    text(8.9, 17.7, "P446"),  text(10.1, 3.8, "Q312 + Q313"), text(10.1, 8.2, "UT"),
    text(10.1, 12.6, "UT"),   text(10.9, 4.9, "UT"),          text(10.9, 8.3, "UT"),
    text(10.92, 11.25, "UT"), text(10.92, 15.63, "UT"),       text(12.1, 3.8, "11"),
    text(12.1, 4.8, "Q194"),  text(12.1, 9.4, "UT"),          text(12.1, 14, "UT"),
    text(12.1, 18.2, "UT"),   text(13.7, 3.8, "UT"),          text(13.7, 4.9, "UT"),
    text(13.7, 8.6, "UT"),    text(13.7, 12.2, "UT"),         text(13.7, 15.8, "UT"),
    text(14.9, 4.9, "UT"),    text(14.9, 8.6, "UT"),          text(14.9, 12.2, "UT"),
    text(16.1, 3.8, "UT"),    text(16.1, 4.9, "UT"),          text(17.7, 3.8, "UT"),
    text(17.7, 4.8, "UT"),    text(17.7, 7.9, "UT"),          text(17.7, 11.6, "UT"),
    text(17.7, 14.7, "UT"),   text(18.9, 4.8, "UT"),          text(18.9, 7.9, "UT"),
    text(18.9, 11.6, "UT"),   text(18.9, 14.7, "UT"),         text(20.1, 4.8, "UT"),
    text(20.1, 7.9, "UT"),    text(20.1, 11.6, "UT"),         text(20.1, 14.7, "UT"),
    text(21.3, 4.8, "UT"),    text(21.3, 7.9, "UT"),          text(21.3, 11.6, "UT"),
    text(21.3, 14.7, "UT"),   text(22.5, 4.9, "Q502"),        text(22.5, 10.52, "Q503"),
    text(22.5, 13.3, "Q504"), text(22.5, 17.2, "UT"),
};
// LAVAUT07.BMP
constexpr Note SELF_EMPLOYMENT_1[] = {
    text(6.1, 3.9, "M004"),      text(6.1, 8.2, "M002"),     text(6.1, 15.2, "M003"),
    text(7.3, 3.9, "M008"),      text(7.3, 5, "M005"),       text(7.3, 8.2, "M006"),
    text(7.3, 18.4, "M007"),     text(8.5, 3.9, "M009"),     text(8.5, 16.4, "M011"),
    text(8.5, 17.9, "M023"),     text(9.7, 3.9, "M010"),     text(9.7, 16.85, "M024"),
    text(9.7, 18.2, "M025"),     text(10.9, 3.9, "M016"),    text(10.9, 9, "M014"),
    text(12.1, 3.9, "M022"),     text(12.1, 17.9, "M015"),   text(13.7, 3.9, "UT"),
    text(13.7, 5.5, "UT"),       text(13.705, 7.3, "UT"),    text(13.7, 9.8, "CALCOLO"),
    text(13.7, 15.5, "UT"),      text(14.9, 3.9, "CALCOLO"), text(14.9, 9.8, "CALCOLO"),
    text(14.9, 15.3, "CALCOLO"), text(16.1, 3.9, "UT"),      text(16.1, 9.8, "UT"),
    text(16.1, 15.3, "UT"),      text(17.3, 3.9, "UT"),      text(17.3, 9.8, "UT"),
    text(17.3, 15.3, "UT"),      text(18.5, 3.9, "UT"),      text(18.5, 9.8, "UT"),
    text(18.5, 15.3, "UT"),      text(19.7, 3.9, "UT"),      text(19.7, 9.8, "UT"),
    text(20.9, 3.9, "UT"),       text(20.9, 9.8, "UT"),
};
// QUAST07.BMP
constexpr Note SECTION_ST_1[] = {
    text(8.2, 3.8, "MESE"),
    text(8.2, 4.6, "2006"),
    font(6, -1, -1),
    text(8, 6.1, "Da col.F24 Sez.Erario:"),
    text(8.2, 6.1, "Ritenute operate"),
    text(8, 9.6, "Da col.F24 Sez.Erario:"),
    text(8.2, 9.6, "Importi in ecc.rest."),
    text(8, 12.8, "Da col.F24 Sez.Erario:"),
    text(8.2, 12.8, "Rit.comp.con cred.imp."),
    text(8, 16.15, "Importi a debito"),
    text(8.2, 16.15, "versati"),
    font(8, -1, -1),
    text(8.95, 3.9, "UT"),
    text(8.95, 7.3, "UT"),
    text(8.95, 9, "UT"),
    font(6, -1, -1),
    text(8.8, 11, "Da col.F24 :"),
    text(9, 11, "Codice tributo"),
    font(8, -1, -1),
    text(8.95, 13, "UT"),
    text(8.95, 14.5, "UT"),
    font(6, -1, -1),
    text(8.8, 16.7, "Da gestione F24"),
    text(9, 16.7, "Data versamento"),
    font(7, -1, -1),
    text(9.8, 3.8, "MESE"),
    text(9.8, 4.6, "2006"),
    font(6, -1, -1),
    text(9.6, 6.1, "Da col.F24 Sez.Regioni:"),
    text(9.8, 6.1, "Ritenute operate"),
    text(9.6, 9.6, "Da col.F24 Sez.Regioni:"),
    text(9.8, 9.6, "Importi in ecc.rest."),
    text(9.6, 12.8, "Da col.F24 Sez.Regioni:"),
    text(9.8, 12.8, "Rit.comp.con cred.imp."),
    text(9.6, 16.15, "Importi a debito"),
    text(9.8, 16.15, "versati"),
    font(8, -1, -1),
    text(10.55, 3.9, "UT"),
    text(10.55, 7.3, "UT"),
    text(10.55, 9, "UT"),
    font(6, -1, -1),
    text(10.4, 11, "Da col.F24:"),
    text(10.6, 11, "Codice tributo"),
    text(10.4, 14.5, "Da gestione F24:"),
    text(10.6, 14.5, "Codice regione"),
    font(8, -1, -1),
    text(10.55, 13, "UT"),
    font(6, -1, -1),
    text(10.4, 16.7, "Da gestione F24:"),
    text(10.6, 16.7, "Data versamento"),
    font(7, -1, -1),
    text(11.4, 3.8, "MESE"),
    text(11.4, 4.6, "2006"),
    font(6, -1, -1),
    text(11.2, 6.1, "Da col.F24 Sez.Comuni:"),
    text(11.4, 6.1, "Ritenute operate"),
    text(11.2, 9.6, "Da col.F24 Sez.Comuni:"),
    text(11.4, 9.6, "Importi in ecc.rest."),
    text(11.2, 12.8, "Da col.F24 Sez.Comuni:"),
    text(11.4, 12.8, "Rit.comp.con cred.imp."),
    text(11.2, 16.15, "Importi a debito"),
    text(11.4, 16.15, "versati"),
    font(8, -1, -1),
    text(12.15, 3.9, "UT"),
    text(12.15, 7.3, "UT"),
    text(12.15, 9, "UT"),
    font(6, -1, -1),
    text(12, 11, "Da col.F24:"),
    text(12.2, 11, "Codice tributo"),
    font(8, -1, -1),
    text(12.15, 14.5, "UT"),
    text(12.15, 13, "UT"),
    font(6, -1, -1),
    text(12, 16.7, "Da gestione F24:"),
    text(12.2, 16.7, "Data versamento"),
    font(8, -1, -1),
    text(12.9, 4.6, "N016"),
    text(12.9, 6.1, "N020"),
    text(12.9, 9.5, "UT"),
    text(12.9, 12.8, "UT"),
    text(12.9, 16.2, "UT"),
    text(13.73, 3.9, "UT"),
    text(13.73, 7.3, "N028"),
    text(13.73, 9, "UT"),
    text(13.73, 11.4, "N015"),
    text(13.73, 13, "UT"),
    text(13.73, 14.5, "UT"),
    text(13.73, 16.8, "N017"),
    font(6, -1, 1),
    text(6.8, 1, "Le  righe  del"),
    text(7.1, 1, "Quadro ST sono"),
    text(7.4, 1, "cosi composte:"),
    font(8, -1, 0),
    text(8, 1.1, "F24 SEZIONE"),
    text(8.3, 1.1, "ERARIO    ="),
    text(9.6, 1.1, "F24 SEZIONE"),
    text(9.9, 1.1, "REGIONI   ="),
    text(11.2, 1.1, "F24 SEZ. ICI"),
    text(11.5, 1.1, "ALTRI TRIB.="),
    text(12.8, 1.1, "PARCELLE"),
    text(13.1, 1.1, "ANNO PREC.="),
};

// The first cover sheet has no notes, so over image 0 only the title and the legend are printed.
// The numbers are positions in the caller's image array and must follow the order in which it is
// filled.
constexpr Sheet COVER_SHEETS[] = {{0, {}}, {1, COVER_2}, {2, COVER_3}};
// Image 5 appears twice on purpose: the same page is printed once with the "INPS 1" notes and once
// with the "INPS 2" notes, which makes five printed sheets from four images. Anything that looks
// sheets up by image gets both.
constexpr Sheet EMPLOYEE_SHEETS[] = {
    {3, EMPLOYEE_1}, {4, EMPLOYEE_2}, {5, EMPLOYEE_3}, {5, EMPLOYEE_4}, {6, EMPLOYEE_5}};
// A single sheet, so a run for this form makes no page break.
constexpr Sheet SELF_EMPLOYMENT_SHEETS[] = {{7, SELF_EMPLOYMENT_1}};
// The notes of this sheet change size many times, between 6, 7 and 8 points, and switch underline
// on for one block; the order of its entries therefore matters as much as their positions.
constexpr Sheet SECTION_ST_SHEETS[] = {{8, SECTION_ST_1}};
// Section SX is filled in by the user as a whole: one notice over the page.
constexpr Note SECTION_SX_1[] = {text(13, 5, "GESTITO DA UTENTE")};
// Image 9 is the last valid index of the ten images; a further page needs the array made larger
// wherever that type is written.
constexpr Sheet SECTION_SX_SHEETS[] = {{9, SECTION_SX_1}};

// The row is found by using the Form value as an index, so the rows must stay in the order of that
// enumeration. The values are positional: image sheets, font size before the first sheet, size and
// weight of the notes, the three legend rows in centimetres, then the legend's size and the
// remaining switches. A 0 for the first or the legend size means that no font is set at that
// point.
const Mapping MAPPINGS[FORMS] = {
    {COVER_SHEETS, 0, 8, false, {27, 27.5, 28}, 10, true, true, false},
    {EMPLOYEE_SHEETS, 9, 9, false, {27.3, 27.6, 27.9}, 0, false, false, true},
    {SELF_EMPLOYMENT_SHEETS, 0, 9, false, {27, 27.5, 28}, 10, true, true, false},
    {SECTION_ST_SHEETS, 0, 7, true, {27.1, 27.4, 27.7}, 10, true, true, false},
    {SECTION_SX_SHEETS, 0, 36, true, {27.3, 27.6, 27.9}, 8, false, false, false},
};

// The face has to stay fixed-pitch: area() derives a text's width from its number of characters
// alone, and the legend lines up its equals signs with blanks.
const QString COURIER = QStringLiteral("Courier New");

// Error 481 of the Windows run-time: a picture that cannot be painted.
constexpr int ERR_INVALID_PICTURE = 481;

// Underline is not touched here, so it survives a call to this function. A sheet that switches it
// on must switch it off again with a font note, as the section ST notes do with font(8, -1, 0), or
// the legend and the following sheets would be underlined too.
void setFont(platform::Printer &p, double size, bool bold)
{
    p.setFontName(COURIER);
    p.setFontSize(size);
    p.setFontBold(bold);
}

// Draws one sheet on the current page, in the order image, title, notes, legend. It neither starts
// nor ends a page; printMapping does that. Errors leave as exceptions for printMapping to report.
void printSheet(const Mapping &m, const Sheet &sheet, const std::array<QImage, 10> &images)
{
    platform::Printer &p = platform::printer();
    // at() throws std::out_of_range for an index past the ten images, which reaches the user
    // through the same report as a printer error.
    const QImage &image = images.at(std::size_t(sheet.image));
    // A sheet is never printed without its page: the numbers would float on a blank sheet.
    if (image.isNull())
        throw platform::PrinterError(ERR_INVALID_PICTURE, QStringLiteral("Immagine non valida"));
    // The page goes down first so that the title and the marks are written over it; painted later,
    // it could cover them.
    STAMPAIMMAGINE(image, 0.1, 0.1, 20, 28);

    // Sets size and weight afresh, so whatever the previous sheet's notes or legend left behind
    // does not reach this title.
    setFont(p, 14, true);
    QString title = titleLine();
    STAMPATESTO(0.1, 0.5, title);

    // With no notes the title's 14 point bold stays in force up to the legend. That does no harm
    // on the first cover sheet because its legend has its own size, 10; a sheet with neither notes
    // nor a legend size would print its legend in the title's font.
    if (!sheet.notes.empty())
        setFont(p, m.notesSize, m.notesBold);
    for (const Note &n : sheet.notes) {
        // Font notes act on the printer and print nothing.
        if (n.isFont) {
            if (n.size > 0)
                p.setFontSize(n.size);
            // Three states: 1 switches on, 0 switches off, and a negative value keeps the current
            // setting. The underline below works the same way.
            if (n.bold >= 0)
                p.setFontBold(n.bold == 1);
            if (n.underline >= 0)
                p.setFontUnderline(n.underline == 1);
            // A font note carries a null text and position 0, 0, so it must not go on to the
            // printing below.
            continue;
        }
        QString t = QString::fromUtf8(n.text);
        STAMPATESTO(n.row, n.column, t);
    }

    // With a legend size of 0 the legend takes the font the last note left. The employee sheets
    // rely on this: each of them ends at 9 points, not bold, so a font change left open at the end
    // of their notes would also change the legend.
    if (m.legendSize > 0)
        setFont(p, m.legendSize, m.legendBold);
    // One index serves both the lines and their rows, so legendRows must hold as many rows as
    // legend() has lines.
    for (std::size_t i = 0; i < legend().size(); ++i) {
        // A local copy, so nothing done to the argument can reach the shared legend strings.
        QString line = legend()[i];
        STAMPATESTO(m.legendRows[i], 1, line);
    }
    // Leaves the printer in normal weight for whatever is printed next. A following sheet does not
    // depend on it, since its title sets the weight itself.
    if (m.boldOffAfterLegend)
        p.setFontBold(false);
}

// Shows the error in a message box and returns; it does not rethrow. The caption is used for every
// error except the missing printer, which has its own fixed title.
void report(const std::exception &error, const QString &caption)
{
    using namespace platform;
    int number = 0;
    // The fallback for exceptions of other types, such as the std::out_of_range of a wrong image
    // index: these are shown as error number 0 with their what() text.
    QString description = QString::fromLocal8Bit(error.what());
    // The two casts find the types that carry a number and a description of their own, which then
    // replace the fallback values.
    if (const auto *e = dynamic_cast<const PrinterError *>(&error)) {
        number = e->number();
        description = e->description();
    } else if (const auto *e = dynamic_cast<const vb::VbError *>(&error)) {
        number = e->number();
        description = e->description();
    }
    // A missing printer gets a fixed sentence in place of the error's own description.
    if (number == ERR_NO_PRINTER)
        MsgBox(QStringLiteral("Errore N.") + QString::number(number) + CR +
                   QStringLiteral("Nessuna stampante installata non e' possibile proseguire"),
               vbCritical + vbOKOnly, QStringLiteral("Attenzione !!!"));
    else
        MsgBox(QStringLiteral("Errore N.") + QString::number(number) + CR + description + CR + CR +
                   QStringLiteral("Non e' possibile proseguire"),
               vbCritical + vbOKOnly, caption);
}

} // namespace

// The value serves directly as the index, so form must be one of those with a row in MAPPINGS. The
// table lasts as long as the program, so the reference may be kept.
const Mapping &mapping(Form form)
{
    return MAPPINGS[form];
}

// Shared by printSheet and walkTexts, so the measured width follows the printed title even when
// the model's name changes length.
QString titleLine()
{
    return QStringLiteral("CORRISPONDENZA CAMPI VENDARO CON MODELLO ") + tx::MODELLO +
           QStringLiteral(" SEMPLIFICATO");
}

// Built on the first call and then shared, so the reference stays valid. The blanks line up the
// equals signs in a fixed-pitch font: "UT" plus six blanks and "CALCOLO" plus one are both eight
// characters. The three words before the signs are also spelled out in the pattern of marksABox,
// so a new word has to be added in both places and needs a legend row in every Mapping.
const std::array<QString, 3> &legend()
{
    static const std::array<QString, 3> lines = {
        QStringLiteral("UT      = GESTITO MANUALMENTE DALL'UTENTE"),
        QStringLiteral("ST      = GESTITO DAL PROGRAMMA IN FASE DI STAMPA"),
        QStringLiteral("CALCOLO = FARE RIFERIMENTO ALLA CASELLA CORRISPONDENTE NELLA MONOGRAFIA")};
    return lines;
}

namespace {

// The rectangle a text takes at a row and column (centimetres) in Courier New of the size.
QRectF area(double row, double column, const QString &text, double size)
{
    // QRectF takes x before y, so the column comes first here, the reverse of the row and column
    // order used by the notes. Weight and underline are left out: bold Courier New has the same
    // character width as the regular face.
    return {column, row, layout::courierWidth(double(text.size()), size),
            layout::courierHeight(size)};
}

// Every text the sheets over page image `image` write, with its rectangle and whether it marks a
// box, in print order.
template <typename Visit> void walkTexts(int image, Visit visit)
{
    // Goes through the sheets of every form, since the page image is the only key. Image 5 is met
    // twice, so its title and legend are visited twice as well; an image no sheet uses gives no
    // visits.
    for (const Mapping &m : MAPPINGS) {
        for (const Sheet &sheet : m.sheets) {
            if (sheet.image != image)
                continue;
            // Row, column and size repeat those printSheet uses for the title; a change there has
            // to be made here too. The title and the legend are never marks, whatever they say.
            visit(area(0.1, 0.5, titleLine(), 14), false);
            // Starts again for each sheet, as printSheet does when it sets the notes' font, so a
            // size from one sheet does not carry over to the next.
            double size = m.notesSize;
            for (const Note &n : sheet.notes) {
                // Keeps the current size when the note gives 0. In section ST the size starts at
                // 7, drops to 6 for the small captions and is 8 when the first "UT" at row 8.95 is
                // measured.
                if (n.isFont && n.size > 0)
                    size = n.size;
                if (!n.isFont) {
                    const QString text = QString::fromUtf8(n.text);
                    visit(area(n.row, n.column, text, size), marksABox(text));
                }
            }
            // Read after the notes, because without a legend size the legend is printed in the
            // last size they set: 9 on both sheets over image 5, although each of them starts with
            // a 20 point heading.
            const double legendSize = m.legendSize > 0 ? m.legendSize : size;
            for (std::size_t i = 0; i < legend().size(); ++i)
                visit(area(m.legendRows[i], 1, legend()[i], legendSize), false);
        }
    }
}

} // namespace

// Tells the marks that stand for a box from headings and explanations printed on the same sheet.
// The whole text has to fit, so a legend line such as "UT      = ..." does not count although it
// starts with a mark.
bool marksABox(const QString &text)
{
    // A field's code, alone or with further codes or the case it applies to ("T006 o T010",
    // "T021 Se persona fisica"), or one of the three words of the legend.
    static const QRegularExpression mark(QStringLiteral("^(UT|ST|CALCOLO|[A-Z][0-9]{3}(\\b.*)?)$"));
    // A code is one capital and exactly three digits, and the word boundary stops a fourth: "Q312
    // + Q313" and "T002+T003" match, while "T0021", "F24 SEZIONE", "INPS 1", "2006" and the plain
    // numbers "07" and "11" do not.
    return mark.match(text).hasMatch();
}

// Includes the title and the legend, so even a sheet without notes gives rectangles: image 0
// yields four, the title and three legend lines. Rectangles may overlap where two sheets share an
// image.
std::vector<QRectF> textAreas(int image)
{
    std::vector<QRectF> areas;
    walkTexts(image, [&](const QRectF &r, bool) { areas.push_back(r); });
    return areas;
}

// The same walk as textAreas, in the same order, reduced to the marks. It can be empty for a valid
// image: image 0 has no notes, and the single notice over image 9 is not a mark.
std::vector<QRectF> markAreas(int image)
{
    std::vector<QRectF> areas;
    walkTexts(image, [&](const QRectF &r, bool mark) {
        if (mark)
            areas.push_back(r);
    });
    return areas;
}

// Prints a whole form as one document. Standard exceptions raised while printing end here as a
// message box, so the caller gets no result that tells a failed run from a complete one.
void printMapping(Form form, const std::array<QImage, 10> &images, const QString &caption)
{
    const Mapping &m = mapping(form);
    platform::Printer &p = platform::printer();
    try {
        // A size of 0 leaves the printer's font untouched at this point; printSheet sets the
        // title's font in either case.
        if (m.fontBeforeFirstSheet > 0)
            setFont(p, m.fontBeforeFirstSheet, false);
        for (std::size_t i = 0; i < m.sheets.size(); ++i) {
            printSheet(m, m.sheets[i], images);
            // Page breaks go only between sheets, so five sheets make four breaks and no blank
            // page follows the last one.
            if (i + 1 < m.sheets.size())
                p.newPage();
        }
        // Reached only when every sheet has been printed; an exception in any of them skips it.
        p.endDoc();
    } catch (const std::exception &e) {
        // The message comes before the abort, so a second failure in killDoc cannot hide the first
        // error.
        report(e, caption);
        if (m.abortOnError) {
            try {
                p.killDoc();
            } catch (...) {
                // The message has been given; a printer that cannot even abort has nothing left
                // to print.
            }
        }
    }
}

// Three sheets over images 0 to 2. The caption serves only as the title of an error message, here
// and in the four functions below.
void MAPPATURAFRONTE(const std::array<QImage, 10> &images, const QString &caption)
{
    printMapping(COVER, images, caption);
}

// Five sheets over images 3 to 6, with image 5 printed twice.
void MAPPATURALAVDIP(const std::array<QImage, 10> &images, const QString &caption)
{
    printMapping(EMPLOYEE, images, caption);
}

// One sheet over image 7, where every note is a mark: a field code, "UT" or "CALCOLO".
void MAPPATURALAVAUT(const std::array<QImage, 10> &images, const QString &caption)
{
    printMapping(SELF_EMPLOYMENT, images, caption);
}

// One sheet over image 8. Its notes start at 7 points bold, and because the font changes in them
// never touch the weight, they stay bold throughout.
void MAPPATURAQUAST(const std::array<QImage, 10> &images, const QString &caption)
{
    printMapping(SECTION_ST, images, caption);
}

// One sheet over image 9 with a single notice in 36 point bold, followed by the legend in 8 point
// regular.
void MAPPATURAQUASX(const std::array<QImage, 10> &images, const QString &caption)
{
    printMapping(SECTION_SX, images, caption);
}

} // namespace fieldmap
