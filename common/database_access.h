#pragma once

#include <QString>

namespace db {
class StagingOwner;
class PrintListOwner;
} // namespace db

// Opening and closing the year database and its shared recordsets.
void APRIDATABASE();
void CHIUDIRECORDSET();
void CHIUDIDATABASE();
void CONTROLLAFRONTESPIZIO(const QString &caption);

// Opens the year database at a program's load; a database that is missing, damaged or held by
// another user is reported in the suite's style and ends the program, so that no window works on
// a database it does not have.
void openDatabaseOrEnd(const QString &caption);

// Takes the staging table SUPPMAGNETICO of the open year database for `owner`. When another
// program owns it, says so under `caption`, naming what cannot be done now (`refused`), and
// gives false: the caller then changes nothing.
bool takeStagingOrSay(db::StagingOwner &owner, const QString &caption, const QString &refused);
// The same for the work list of the certifications TABAPPOSTAMPA, which the telematic run and
// the print runs fill and read back.
bool takePrintListOrSay(db::PrintListOwner &owner, const QString &caption, const QString &refused);
