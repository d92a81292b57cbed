#pragma once

#include <QStringList>

class QWidget;

// The check every window passes in each of its states: what a user sees is whole.
// - No two visible controls overlap, unless one is a frame laid over the other: such a frame
//   must be opaque and stacked above what it covers, or the covered controls show through it.
// - Every label, command button, check box, option button and frame caption shows its whole
//   text in its font.
// - No line runs through a frame's caption as the window draws it (its own border, the border of
//   a frame inside it or laid over it).
// - No list shows the hidden key of a line: the text a line sets past the list's right edge after
//   a wide run of blanks, as the Windows version kept keys out of sight.
// Returns one line per fault, naming the controls; empty when the window is sound.
namespace txtest {

QStringList layoutFaults(QWidget *window);

// The controls beside an open pop-up that it covers only in part: their edges would show
// around it. One line per control, its name and caption.
QStringList halfCovered(QWidget *popUp);

// Whether a button shows its focus as plainly as a list shows its chosen line: a solid line in
// the colour of that line runs along each of its four sides, near its edge, as it is painted now.
bool marksFocusPlainly(QWidget *button);

// Saves a picture of the window (for a person to look at) when TX_SCREENSHOTS names a folder.
void screenshot(QWidget *window, const QString &name);

// Shows a box in the suite's own message box, as the clerk would see it, saves its picture as
// `screenshot` does and closes it. The scripted dialogs stand aside while it is shown.
void boxScreenshot(const QString &title, const QString &text, int style, const QString &name);
// The same for the suite's input box, asking `prompt`.
void inputScreenshot(const QString &title, const QString &prompt, const QString &name);

} // namespace txtest
