#pragma once

// What the registry programs share beyond their window skeleton: the form of their keys, the
// upper-casing of typed codes, the list of exceptional events and the form test of a fiscal code.

#include <QString>
#include <QStringList>

class QWidget;

namespace registries {

// A company code as every seek and every new row has it: three digits, zero-filled.
QString companyKey(const QString &code);
// A fiscal code as every seek and every new row has it: trimmed, blank-padded to 16.
QString fiscalKey(const QString &code);

// The key filter of the boxes that take codes and names: letters become upper case, backspace
// and dropped keys pass as they are.
void upperCaseKey(int &keyAscii);

// The exceptional events a payee or an agent may name; a line beginning with blanks goes on from
// the line above.
const QStringList &exceptionalEvents();

// How a window tests the form of a fiscal code: what its messages begin with, whether a code is a
// partita IVA because it reads as a number or only when it is made of digits, and when the box
// is marked (black on yellow, with the focus): after the message, or turned yellow before it and
// given the focus before or after it.
struct FiscalCodeForm
{
    QString caption = {};
    QString prefix = {};
    bool digitsOnly = false;
    bool yellowBeforeMessage = false;
    bool focusBeforeMessage = false;
};

// The form test: a partita IVA must be 11 characters long, a codice fiscale 16; a formally wrong
// one is accepted only on a Yes to the question. `tested` is the text the formal tests are run
// on (some windows test the text as typed, others trimmed). False when the code is refused; the
// box is then marked.
bool fiscalCodeFormAccepted(QWidget *box, const QString &text, const QString &tested,
                            const FiscalCodeForm &form);

} // namespace registries
