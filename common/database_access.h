#pragma once

#include <QString>

// Opening and closing the year database and its shared recordsets.
void APRIDATABASE();
void CHIUDIRECORDSET();
void CHIUDIDATABASE();
void CONTROLLAFRONTESPIZIO(const QString &caption);

// Opens the year database at a program's load; a database that is missing, damaged or held by
// another user is reported in the suite's style and ends the program, so that no window works on
// a database it does not have.
void openDatabaseOrEnd(const QString &caption);
