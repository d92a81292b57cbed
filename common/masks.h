#pragma once

// The key masks: an entry box's key-press handler passes each typed key code (8 for Backspace)
// to one of them and uses what it gives back, so that a box never holds what its kind refuses.

#include <QString>
#include <QVariant>

class TextBox;

// Lets through only the characters of `allowed` (exact comparison) and Backspace; with
// `upperCase` non-zero a letter a-z that passed becomes upper case. The key code is changed in
// place to the result.
int FILTRATASTO(int &keyAscii, const QString &allowed, int upperCase);

// Right-aligned number box: digits enter from the right within `integerDigits` whole and
// `decimalDigits` decimal places, with a leading "-" when `sign` is 1 and a decimal comma (also
// typed as ".") when `decimals` is 1. Backspace resets the box to zero. Returns the key code the
// box is to insert, or 0; may rewrite the box's text and caret.
int MASCHERANUMERO(TextBox &box, int keyAscii, int sign, int decimals, int integerDigits,
                   int decimalDigits);

// Overtyped date "00/00/0000": each digit replaces the one under the caret, digits that cannot
// start a valid day, month or year are refused with a beep, Backspace clears the date. The mask
// rewrites the box itself; the caller drops the key.
TextBox &MASCHERADATA(TextBox &box, int keyAscii);

// The same for a month and year "00/0000"; any year digit passes.
TextBox &MASCHERAMESEANNO(TextBox &box, int keyAscii);

// The value itself when it looks like a number (only digits, signs, points, commas and blanks,
// and more than a blank or a lone sign), else the integer 0. Null gives 0.
QVariant VALORENUMERICO(const QVariant &value);

// A date typed over the "00/00/0000" mask is wrong when it has no year or names no real day
// (31/02, 00/05). Whether an untouched mask counts as no date is each caller's rule.
bool isWrongDate(const QString &date);
