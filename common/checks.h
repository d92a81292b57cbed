#pragma once

// Formal checks of the fiscal codes the programs are given. They only say whether a code is
// formally right; the caller picks the check (a numeric value is a partita IVA) and tests the
// length first.

#include <QString>

// 0 when the code is a formally right codice fiscale (16 characters, the first fifteen digits or
// upper-case letters, the sixteenth the check letter), 1 otherwise.
int CONTROLLACODFISC(const QString &code);

// 0 when the 11th character is the check digit of the first ten, 1 otherwise. A character that
// is not a digit, or missing, counts 0.
int CONTROLLAPIVA(const QString &number);

// The value moved 0.1 away from zero and truncated toward zero, as decimal text ("18", "-3").
QString CIFREPIVA(double value);
