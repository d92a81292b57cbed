#pragma once

#include <QString>

class QWidget;

// Hands the workstation over to a task program: closes the database, brings the program to the
// front when it already runs or starts it with the release label as its only argument, and ends
// the launcher in every case.
[[noreturn]] void launchProgram(const QString &program);

// Opens the help H ("helptel" or "helpimp") on its first page.
void openHelp(QWidget *owner, const QString &help);

// The about box of the launcher.
void showAbout();
