#pragma once

// The control list of section ST: the stored lines of the company chosen in the window and, on
// request, of every agent it presents, each company a block with its heading and totals, with
// the references (STnn, MOD.nn) the checking program of the telematic file gives a wrong line.
// The references are the file's: the agents come in the file's order, and the lines of an agent
// of the declarant's own fiscal code go on in the declarant's modules, as the file writes them.

#include <QString>

namespace db {
class Recordset;
}

namespace stlist {

// What the window shows of its choice: the keys as held (blanks kept) and the heading captions.
struct Choice
{
    QString codazi;                                // the chosen company's code
    QString cfd;                                   // the declaration's fiscal code
    QString cfs;                                   // the chosen company's fiscal code
    QString headAziSost, headNameSost, headCfSost; // chosen company (heading, agent row)
    QString headAzi, headName, headCfd;            // declarant (heading, first row)
};

// Prints the whole list to the current printer, asking on the way; messages titled `caption`.
void printControlList(const QString &caption, const Choice &choice);

// An amount right-aligned in 10 columns; a longer formatted text loses its leftmost characters.
QString amountCell(double value);
// The printed line of one stored row (the current row of `row`), with its line number.
QString rowLine(const db::Recordset &row, int lineNumber);

// The explanation behind the help button of the lines page.
QString helpText();
inline const char *const HELP_TITLE = "Stampa lista di controllo quadro ST";

} // namespace stlist
