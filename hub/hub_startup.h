#pragma once

#include <QString>
#include <functional>

// What the launcher checks before anything else, and its own start-up.

// The text of an item of the user's regional settings (LOCALE_SDECIMAL, LOCALE_SSHORTDATE).
QString LEGGIIMPOSTAZIONELOCALE(int item);

// The three checks, in this order; the first that fails shows its message and ends the program.
// The title is the launcher's caption.
void checkDecimalSeparator(const QString &title);
void checkScreen(const QString &title);
void checkShortDate(const QString &title);

// The short-date pattern in the form the messages show it: P upper case, Q with the Italian
// letters (G for D, A for Y).
QString italianDatePattern(const QString &upperPattern);

// Prints the sheet that tells the user how to set the short-date pattern. Printer errors pass
// to the caller.
void printDateInstructions(const QString &P, const QString &Q);

// The launcher's start-up: that of every program, with the background picture loaded once the
// folders are known. The loader gets the picture's path, or an empty text when it is missing.
void CONTROLLOPROCEDURAMDI(const std::function<void(const QString &)> &loadPicture);
