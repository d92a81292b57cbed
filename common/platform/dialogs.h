#pragma once

#include "row_choice.h"

#include <QString>

namespace platform {

// The message box of the Windows version, with its button sets, icons and answer codes, so the
// programs ask and branch exactly as they always did.
// Plain numbers rather than enums, because the programs add a button set and an icon.
inline constexpr int vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3,
                     vbYesNo = 4, vbRetryCancel = 5;
inline constexpr int vbNoIcon = 0, vbCritical = 16, vbQuestion = 32, vbExclamation = 48,
                     vbInformation = 64;
// Which button is the default: the first unless one of these is added to the style. The bits
// reach Dialogs::message inside `buttons`, above the button set.
inline constexpr int vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512;
// Not a style of the Windows version: the text is a listing whose lines are laid out in columns,
// as the fixed-column lists are. The box shows it in the lists' fixed-pitch font, so that the
// columns stay aligned; a row wider than the box goes on below, indented further than the row, so
// that its tail never reads as a row of its own. It reaches Dialogs::message inside `buttons`, as
// the default button does.
inline constexpr int msgListing = 0x1000000;
inline constexpr int vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6,
                     vbNo = 7;

// The line break of the programs' message texts.
inline const QString CR = QStringLiteral("\r");

// The suite's own message box answers as the Windows one (Enter on the button with the focus, the
// letter a button's caption marks, with Alt or alone; Escape as its way out) and fits the screen
// whatever its text: a line wider than the box goes on below it, nothing cut, and a text taller
// than the screen scrolls inside the box, by the page keys too, with the buttons in sight below.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    virtual int message(const QString &title, const QString &text, int icon, int buttons) = 0;
    // The typed text; empty when the user cancels, as the input box of the Windows version.
    virtual QString input(const QString &prompt, const QString &title,
                          const QString &defaultText) = 0;
    // Rows of one key under two company codes: the clerk ticks which stay (the suite's own
    // window, common/ui/row_choice_window.h). False when the clerk stops: nothing is to change.
    virtual bool chooseRows(const QString &title, rowchoice::Choice &choice);
};

// The dialogs in use: the suite's own message box and Qt's input box, unless a test has put its
// own in place.
Dialogs &dialogs();
void setDialogs(Dialogs *d);

// Shaped like the call the programs make: style is buttons + icon.
int MsgBox(const QString &text, int style, const QString &title);
QString InputBox(const QString &prompt, const QString &title, const QString &defaultText = {});

} // namespace platform
