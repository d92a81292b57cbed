#pragma once

// The printed summary of the telematic files a run has made: each file with its full path and
// the time it was written, the declarations it holds with their parts, a page header repeating
// the run's settings and, for files made for sending, the notes on the control program.

#include <QString>
#include <QStringList>

namespace platform {
class Printer;
}

struct SummaryChoices
{
    int sendType = 0;             // 1 to 4, 0 when none is chosen
    QStringList sendTypeCaptions; // the captions of the four send types
};

// Lines 1 to 37 of the notes (index 0 and 38 to 40 are not printed).
QStringList CARICANOTE();

// Prints the summary from NOMEFILEAZIENDA, DIRDESTINAZIONE, SWNONTRONCATI and SWESPORTAZIONE as
// one job. Printer errors go to the caller.
void STAMPARESOCONTO(platform::Printer &printer, const SummaryChoices &choices);
