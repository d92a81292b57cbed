#pragma once

// The click of a payee list as the certification windows take it: a line chosen by the mouse,
// the keys or the program, and also a click on the line that is already selected, which changes
// no current line yet is a click on that payee all the same (after the control list, say, the
// first line stands selected with nothing listed for it).

#include <QString>

#include <functional>

class QListWidget;

namespace certif {

// Runs `click` whenever a line of the list becomes the current one and whenever the mouse clicks
// the current line again; never twice for one click.
void onLineClick(QListWidget *list, const std::function<void()> &click);

// Makes `row` the current line as a click on it does: a line that already is the current one (a
// list that took the focus from the keyboard shows its first line so, unheard) changes nothing the
// list would report, so `click` runs all the same, and the keys the window holds are the line's.
void clickLine(QListWidget *list, int row, const std::function<void()> &click);

// Chooses again, in a declaration list read anew, the line that stands for the same choice as
// `line` (the same company and agent under the same declaration), whatever names the list gives
// now, and opens it as a double click does (`open`); where no line does, the list takes the focus.
void chooseSameDeclaration(QListWidget *list, const QString &line,
                           const std::function<void()> &open);

} // namespace certif
