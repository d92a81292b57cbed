#pragma once

// The state every program of the suite shares between its procedures: the folders found at
// start-up, the open year database with one recordset variable per table, and the working flags.

#include "db/database.h"
#include "db/recordset.h"

#include <QString>
#include <array>

extern QString VALOREARCHIVI;
extern QString VALOREPROGRAMMI;
extern QString DIRARCHIVI;
extern QString DIRPROGRAMMI;
extern QString FILESFONDO;
extern QString FILEDATABASE;
extern QString DIRMODULI;

extern db::Database DATABASE;

extern db::Recordset RSFRONTESPIZIO;
extern db::Recordset RSANAGSOSTITUTI;
extern db::Recordset RSPERCPARCELLE;
extern db::Recordset RSPERCETTORI;
extern db::Recordset RSQUADROLAUT;
extern db::Recordset RSQUADROLDIP1;
extern db::Recordset RSQUADROLDIP2;
extern db::Recordset RSQUADROLDIP3;
extern db::Recordset RSQUADROLDIP4;
extern db::Recordset RSQUADROST;
extern db::Recordset RSQUADROSX;
extern db::Recordset RSRELEASE;
extern db::Recordset RSTABMIN_PROV;
extern db::Recordset RSTABMIN_SA;
extern db::Recordset RSTABMIN_SB;
extern db::Recordset RSTABMIN_SC;
extern db::Recordset RSTABMIN_SD;
extern db::Recordset RSTABMIN_SE;
extern db::Recordset RSTABMIN_SF;
extern db::Recordset RSTABMIN_SG;
extern db::Recordset RSTABAPPOSTAMPA;
extern db::Recordset RSSUPPMAGNETICO;
extern db::Recordset RSSQL1;
extern db::Recordset RSSQL2;
extern db::Recordset RSSQL3;
extern db::Recordset RSSQL4;
extern db::Recordset RSTABCOMUNI;
extern db::Recordset RSTABHELPDIP;
extern db::Recordset RSANAFORNMAGNETICO;

extern int SWFRONTESPIZIO; // 1 when no cover page exists
extern int SWVARIAZ;       // 1 while the record on screen has unsaved changes
extern int SWNUOVO;        // 1 while the record on screen is a new one
extern int SWESITO;        // outcome of the last step
extern int RISPOSTA;       // answer of the last question box
extern QString CONDIZIONESQL;

// Every recordset variable, in the order the close-down closes them.
const std::array<db::Recordset *, 29> &sharedRecordsets();

// Puts every shared variable back as it is when a program starts (the tests run many starts in
// one process).
void resetSharedState();
