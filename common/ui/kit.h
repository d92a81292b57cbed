#pragma once

// The window kit: what every window of the suite builds its controls with, so that placement,
// colours, fonts, the busy cursor and the reporting of errors are written once.
//
// Windows were designed in twips (1440 to the inch) with VB colour codes (&H00BBGGRR&) and the
// fonts of the Windows version; the kit turns those into Qt terms.

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>

#include <exception>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace db {
class Recordset;
}

namespace kit {

// ---- placement -------------------------------------------------------------------------------

// A rectangle in twips, as the windows were laid out.
struct Twips
{
    int left = 0, top = 0, width = 0, height = 0;
};

int pixelsX(int twips);
int pixelsY(int twips);
QRect pixels(const Twips &t);
void place(QWidget *w, const Twips &t);
void place(QWidget *w, int left, int top, int width, int height);

// ---- colours ---------------------------------------------------------------------------------

// VB colour codes by name. Values of the form &H8000000n& are the system's own colours.
namespace colour {
inline constexpr quint32 black = 0x000000;
inline constexpr quint32 white = 0xFFFFFF;
inline constexpr quint32 red = 0x0000FF;
inline constexpr quint32 green = 0x00FF00;
inline constexpr quint32 blue = 0xFF0000;
inline constexpr quint32 yellow = 0x00FFFF;
inline constexpr quint32 darkBlue = 0x800000;
inline constexpr quint32 grey = 0xC0C0C0;
inline constexpr quint32 darkGrey = 0x808080;
inline constexpr quint32 paleYellow = 0x80FFFF;
// The background of the task windows.
inline constexpr quint32 taskBackground = 0xC8C8B4;
inline constexpr quint32 buttonFace = 0x8000000F;
inline constexpr quint32 windowBackground = 0x80000005;
inline constexpr quint32 windowText = 0x80000008;
inline constexpr quint32 buttonText = 0x80000012;
} // namespace colour

QColor vbColour(quint32 value);
// The colour as a style-sheet value (system colours as the palette's role).
QString css(quint32 value);
// Fore and back colour of a control, filling its background. The fore colour is that of the
// enabled control: disabled, it and whatever it holds show grey text.
void paint(QWidget *w, quint32 fore, quint32 back);
void paint(QWidget *w, const QColor &fore, const QColor &back);
void foreground(QWidget *w, quint32 fore);
void foreground(QWidget *w, const QColor &fore);

// ---- fonts -----------------------------------------------------------------------------------

// "Courier New" of the Windows version: fixed pitch, so the fixed-column lists line up on any
// font set.
QFont courier(double points = 8.25, bool bold = false);
// "MS Sans Serif" of the Windows version.
QFont sans(double points = 8.25, bool bold = false);
// A font by its Windows name ("Courier New", "MS Sans Serif", "Arial", "Times New Roman").
QFont windowsFont(const QString &name, double points, bool bold = false);

// ---- control builders (each sets the objectName, the font and the place) ----------------------

QLabel *label(QWidget *parent, const QString &name, const QString &text, const Twips &at,
              const QFont &font = sans());
// A command button, which marks its focus (markButtonFocus).
QPushButton *button(QWidget *parent, const QString &name, const QString &caption, const Twips &at,
                    const QFont &font = sans());
// The focus mark of a command button: a solid frame in the colour of a list's chosen line, inside
// the button's edge, whenever the button holds the focus, however it came to it. The style's own
// mark is a faint outline much like the default button's, shown only after a key moved the focus:
// a clerk who cannot see that a button holds the focus presses Space or Enter on it unawares.
void markButtonFocus(QPushButton *button);
// An option button and a tick box, which mark their focus (markChoiceFocus).
QRadioButton *option(QWidget *parent, const QString &name, const QString &caption, const Twips &at,
                     const QFont &font = sans());
QCheckBox *check(QWidget *parent, const QString &name, const QString &caption, const Twips &at,
                 const QFont &font = sans());
// The focus mark of a tick box or an option button, as plain as a button's: a solid frame two
// pixels wide around its caption (its box, when it has none) whenever it holds the focus, however
// it came to it, in the colour of its caption where that stands out on its ground, black or white
// otherwise. The style's own mark is a faint outline of the caption: the clerk is to see at a
// glance where Space ticks.
void markChoiceFocus(QAbstractButton *choice);
// Puts the mark on every tick box and option button of the application as it is first shown,
// and the frame of the whole list (see markLineFocus) on every list, whoever built it; in force
// from the start of every program of the suite.
void applyFocusMarks();
// The focus mark of the current line of a list or tree, as plain as a button's: a solid frame two
// pixels wide around the line, in the colour of its text, while the list holds the focus, so that
// the clerk sees the line Space ticks or picks. A line shown chosen in a list that chooses one
// line at a time needs none and gets none: its colour marks it. Every line is made as much taller
// as the mark needs to stand clear of its tick box and text, unless the view draws its lines with
// a delegate of its own (set it first). With no current line, a frame of the same kind marks the
// focus of the whole list: round the area of a list's lines, a blank pixel clear of them (the
// list keeps that room at its edge), or just inside the edge of a tree's, whose lines have room.
// The lists of the kit have both marks, their lines of text having room for the line's.
void markLineFocus(QAbstractItemView *view);
// The focus mark of a list whose chosen line shows where the list stands rather than a choice the
// clerk makes as he moves (the folder of a folder list, chosen with the focus and without): the
// frame round its lines marks its focus whether a line is current or not.
void markFocusRoundTheLines(QAbstractItemView *view);
// The focus mark of a drop-down list (the drive list), as plain as a button's and in the same
// place: the style's own mark is a faint outline.
void markDropDownFocus(QComboBox *box);
// A VB frame: a titled box when it has a caption, a plain panel otherwise. Frames that are laid
// over other controls are opaque, so what lies under them never shows through. A caption stands in
// the frame's top line, which breaks behind it, as on the Windows version: the line runs at the
// caption's half height, above the controls the windows place below the caption, whatever the
// style would draw.
QGroupBox *frame(QWidget *parent, const QString &name, const QString &caption, const Twips &at,
                 const QFont &font = sans(8.25, true));
// A fixed-column list in Courier. Lines that carry a hidden key keep it out of sight (see
// hiddenKeyAt), and what lies past the right edge is not scrolled to.
QListWidget *list(QWidget *parent, const QString &name, const Twips &at,
                  const QFont &font = courier());

// ---- the keys of a list -------------------------------------------------------------------------
//
// Every list of the suite answers the keyboard as the list box of the Windows version did: a key
// that moves the chosen line (the arrows, the page keys, Home and End, a typed letter) is a choice
// of that line as a click on it is, and Space chooses the current line and does nothing else (the
// item view would take it as the start of a search for a line beginning with a blank and choose
// another line). A line a key reaches is chosen even when it was current already (End on a list of
// one line with none current). A list whose lines are picked one by one (multi-selection) keeps
// its own keys, but only a click or Space picks or drops a line: the other keys, a typed letter or
// figure too, move the current line alone.

// Runs `click` on a click on a line of `list` and whenever the keyboard chooses a line of it, so
// that what a click shows or enables follows the line chosen either way; a move of the program's
// own (a line made current, a rebuild) runs nothing.
void onLineClick(QListWidget *list, std::function<void()> click);
// Puts the rule in force for every list of the application; the task windows do so as they are
// built, and so does every list the kit builds.
void applyListKeys();

// The list of a look-up pop-up, which behaves as the list box of the Windows version: it shows no
// line selected when it opens, and none when its window gets the focus back; a click, the arrow
// keys or a typed letter select a line. Enter or a double-click is a choice: choose(row) with the
// selected line, or with -1 when none is selected or the double-click is below the last line,
// which takes nothing (the box keeps what it holds) where the window has no rule of its own for
// it; the pop-up closes as after any choice.
QListWidget *lookUpList(QWidget *parent, const QString &name, const Twips &at,
                        const std::function<void(int row)> &choose);
// Shows a look-up pop-up over the controls it lies on and gives its list the focus, no line
// selected. `served` is the box its choice fills, or the control that stands for it. The pop-up
// lives no longer than that box is on the screen and open to the user: when the box, or the frame
// or page it lies on, is hidden or disabled, the pop-up closes, and a choice that would reach it
// there takes nothing and closes the pop-up, so no key or code goes where the user cannot see it.
void showLookUp(QWidget *frame, QListWidget *list, QWidget *served);
// Hides a look-up pop-up after a choice, the focus going straight to `next` when one is given and
// the user can reach it: hidden with the focus in its list, the pop-up would hand it to the
// control after the list in the tab order, whose own handlers (a check of a box being left, say)
// would run for nothing on the way. With no `next`, or one hidden or disabled, that control keeps
// it. A button given the focus shows its focus mark. An entry box given the focus counts as not
// entered by the user (EntryBox::focusedByLookUp) until he works in it or leaves it: the checks
// and rewrites of a box being left are not his doing then.
void closeLookUp(QWidget *frame, QWidget *next);
// Hides a look-up pop-up the user turned away from. With the focus still in its list (the window
// came back, a click fell on a frame) the focus goes to `next`, as after a choice, rather than on
// to whatever follows the list; otherwise the control the user turned to keeps it.
void dismissLookUp(QWidget *frame, QListWidget *list, QWidget *next);

// ---- where the focus goes ----------------------------------------------------------------------
//
// A window that hides, disables or empties what holds the focus (a frame, a page, a list, a
// button, an option) says where the focus goes: to the control the clerk works with next (the
// page's first box, its list, the button that continues). Left to Qt, the focus would pass on by
// the tab order to a control nobody chose, hidden or not, whose handlers would run for nothing and
// where the next key would act unseen.

// Gives the focus to `next`, a control in sight and open to the user, as the program's own move:
// the control shows the style's focus mark too, which the style draws only after a move by the
// keyboard otherwise (the kit's own marks show however the focus came). A list keeps its current
// line, marked; one with no line chosen makes none current (the item view would make its first line
// current, a choice nobody made) and marks its focus as a whole. No handler of the list hears of
// it. Does nothing when `next` is null, hidden or disabled.
void giveFocus(QWidget *next);
// The same for a list, making `line` current (the line the clerk worked on), and chosen but in a
// list whose lines are picked one by one (multi-selection); -1 keeps the current line as giveFocus
// does.
void giveFocus(QListWidget *list, int line);
// Makes the line that begins with `start` the current line of a list, chosen as giveFocus chooses
// it, with no handler of the list hearing of it, so that the list shows it when it next takes the
// focus: a list rebuilt while a frame laid over it holds it disabled comes back on the line the
// clerk worked on. With no such line the list is left as it is.
void keepLine(QListWidget *list, const QString &start);

// The width the text of a line has in `list`, the room of its vertical scroll bar kept whether the
// bar shows or not: what a line may fill for none of it to lie past the edge.
int lineRoom(const QListWidget *list);

// The first line of `list` that begins with `start`, -1 when none does or `start` is empty: the
// line a window finds again by its key once it has rebuilt the list, to give the focus back to the
// line worked on.
int rowStarting(const QListWidget *list, const QString &start);

// The first list in sight on `page`, null when none is.
QListWidget *shownList(QWidget *page);

// Gives the focus to the first list in sight on a page just shown (giveFocus): the button that led
// there went out of sight with its page.
void focusShownList(QWidget *page);

// Whether the focus of the window is on `area` or on a control inside it.
bool focusWithin(const QWidget *area);

// The one rule for a control the program hides while the focus is on it or inside it: `area` (a
// frame, a page, a list, a button, an option) hidden by itself hands the focus to what `next`
// gives at that moment, through giveFocus, before Qt would pass it on. When that control is not in
// sight yet (the page it lies on shows after this one hides), the focus waits on no control until
// it shows, unless the program gives the focus elsewhere first. An area that goes with the page
// or frame it lies on is not hidden by itself: whoever hides that one says where the focus goes.
// A program that disables or empties what holds the focus gives it on itself (giveFocus) first:
// Qt moves the focus of a control being disabled before anyone hears of it.
void focusOnHide(QWidget *area, std::function<QWidget *()> next);

// Makes `frame` hand the focus to the first list in sight on `page` whenever the program hides it
// with the focus inside (focusOnHide): an insert or code-change frame laid over its page, or a
// page and its bar giving way to the list they were opened from. The list must be in reach as the
// frame hides: a frame that disables it while open enables it again before hiding.
void focusListOnHide(QWidget *frame, QWidget *page);

// Where the hidden key of a list line begins, -1 when it has none. The Windows version kept a
// line's key out of sight by setting it past the list's right edge, after a wide run of blanks;
// the key is the text after the line's last run of at least 20 blanks that follows other text.
// A list shows it only when the whole line fits its width.
int hiddenKeyAt(const QString &line);

// Breaks a button's caption into lines that fit its width, as the Windows version's check boxes
// and option buttons wrapped a long caption inside a taller box.
void wrapCaption(QAbstractButton *b);

// The control array name of the Windows version: "Text1_43" for Text1(43).
QString indexed(const QString &name, int index);

// ---- windows ------------------------------------------------------------------------------------

// The frame of a window of fixed size: a title bar with the close box and neither a minimise nor
// a maximise button. A window the user may not move stays where the program places it
// (placeWindow): a move by the user is undone at once, as far as the window manager lets it.
void fixWindowFrame(QWidget *window, bool movable);
// Places a window; one that may not be moved is kept there.
void placeWindow(QWidget *window, const QPoint &at);

// ---- long work and errors ----------------------------------------------------------------------

// The hourglass for the life of the object.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// For the life of the object, the control that holds the focus now (the button that starts a run)
// is the one that gets it back (giveFocus) when the object goes: the run disables it, and Qt hands
// the focus of a disabled control to no control at all. Let go with the run's controls enabled
// again.
class FocusKept
{
public:
    FocusKept();
    ~FocusKept();
    FocusKept(const FocusKept &) = delete;
    FocusKept &operator=(const FocusKept &) = delete;

private:
    QPointer<QWidget> focus;
};

// A progress label of long work: its caption, shown and painted at once, before the work goes on
// without returning to the event loop.
void showProgress(QLabel *progress, const QString &caption);

// A database, printer, conversion or other error as the programs show it: "Errore N", a line break
// and the engine's description for a numbered error; the plain text otherwise.
QString describeError(const std::exception &e);
// The number of a database, printer or conversion error; 0 for any other.
int errorNumber(const std::exception &e);
// The error's own description, without its number, for the messages that place the number
// themselves ("Errore N." + number + CR + description).
QString errorDescription(const std::exception &e);

// Runs a window's handler so that nothing it throws reaches the event loop: an error is shown
// in a critical message box under the window's caption. Returns false when the handler threw.
bool guard(const QString &caption, const std::function<void()> &handler);
// The same for a window whose own messages put an error in other words.
bool guard(const QString &caption, const std::function<void()> &handler,
           const std::function<QString(const std::exception &)> &describe);

// The close of a window's tables: a table never opened or already closed is passed over, every
// other one is closed even when one fails, and the first failure is then thrown to the caller.
void closeTables(std::initializer_list<db::Recordset *> tables);

// ---- stores over rows changed elsewhere --------------------------------------------------------

// A record page's store refused because another program changed or deleted the row since the page
// loaded it: says so under the page's caption and asks whether to load the stored row, which
// reload then does; otherwise the typed values stay on screen, unstored. Returns false, showing
// nothing, for any other error, which the caller handles as before.
bool refusedStore(const std::exception &e, const QString &caption,
                  const std::function<void()> &reload);
// The same where the page has found that the row it loaded was deleted and another made under its
// key meanwhile (`madeAgain`, telling a deletion, 3167): the box says so and offers the row that
// stands now.
bool refusedStore(const std::exception &e, const QString &caption,
                  const std::function<void()> &reload, bool madeAgain);
// Whether an error is such a refusal: the row changed (3197) or deleted (3167) meanwhile.
bool isRefusedStore(const std::exception &e);
// The same refusal told by a page that has since looked for its row under its key: a row that
// stands is told as changed and its load offered, as above; a row gone, or standing under another
// key, is told as deleted, with nothing to offer, since nothing under the page's key could be
// loaded; a row another program moved to another company code (`movedTo`, where the page knows
// it) is told as moved there.
void refusedStore(const QString &caption, bool rowStands, const std::function<void()> &reload,
                  const QString &movedTo = {});
// A store refused because the row the page loaded was deleted and another made under its key
// meanwhile (typed anew on another workstation, brought again by an import): nothing was stored.
// Says so as the refusals above do, and offers to load the row that stands now, which reload then
// does; otherwise the typed values stay on screen, unstored.
void refusedMadeAgain(const QString &caption, const std::function<void()> &reload);
// The same told by a page that names its row itself: the store's "not run" box, a blank line and
// `question` (the row, that it was deleted and made again meanwhile, and whether to load it).
// True when the clerk answers Si'.
bool askLoadMadeAgain(const QString &caption, const QString &question);
// A declaration chosen from a list older than the archive: another program deleted it, merged it
// into another or changed its fiscal code since the list was read. Says so under the window's
// caption; the window then shows its list again, as it stands now.
void declarationGone(const QString &caption, const QString &codazi, const QString &cfd);

// A change over several tables (a code change, a deletion, a store) that an error stopped: its
// transaction was rolled back, so the user is told what did not run, that no data changed, and
// why. Every window says it the same way: a critical box under the window's caption reading
// "<what>: nessun dato e' stato modificato", a blank line, and the error as describeError gives it.
namespace notRun {
inline const QString codeChange = QStringLiteral("Cambio codice fiscale NON eseguito");
inline const QString deletion = QStringLiteral("Cancellazione NON effettuata");
inline const QString store = QStringLiteral("Memorizzazione NON effettuata");
} // namespace notRun
QString notRunText(const QString &what, const std::exception &e);
void reportNotRun(const QString &caption, const QString &what, const std::exception &e);

} // namespace kit
