/*
 * Holds the one definition of each global that the start-up and the windows work on. The start-up
 * fills the folder and file strings, and the recordsets are reached by name or, for work on the
 * whole set, through the pointer list. The reset walks that same list, so a recordset left out of
 * it would keep its old contents from one start to the next.
 */
#include "shared_state.h"

// The start-up reads this from the registry and ends the program if it is empty; DIRARCHIVI is a
// copy of it, and FILESFONDO and FILEDATABASE are paths built on DIRARCHIVI.
QString VALOREARCHIVI;
QString VALOREPROGRAMMI;
QString DIRARCHIVI;
QString DIRPROGRAMMI;
QString FILESFONDO;
QString FILEDATABASE;
QString DIRMODULI;

// Defined before the recordsets so that it outlives them at exit: globals of one source file are
// destroyed in reverse order of definition.
db::Database DATABASE;

db::Recordset RSFRONTESPIZIO;
db::Recordset RSANAGSOSTITUTI;
db::Recordset RSPERCPARCELLE;
db::Recordset RSPERCETTORI;
db::Recordset RSQUADROLAUT;
db::Recordset RSQUADROLDIP1;
db::Recordset RSQUADROLDIP2;
db::Recordset RSQUADROLDIP3;
db::Recordset RSQUADROLDIP4;
db::Recordset RSQUADROST;
db::Recordset RSQUADROSX;
db::Recordset RSRELEASE;
db::Recordset RSTABMIN_PROV;
db::Recordset RSTABMIN_SA;
db::Recordset RSTABMIN_SB;
db::Recordset RSTABMIN_SC;
db::Recordset RSTABMIN_SD;
db::Recordset RSTABMIN_SE;
db::Recordset RSTABMIN_SF;
db::Recordset RSTABMIN_SG;
db::Recordset RSTABAPPOSTAMPA;
db::Recordset RSSUPPMAGNETICO;
// The four RSSQL variables match no table name in the start-up's check: 25 tables there plus these
// 4 make the 29 listed below.
db::Recordset RSSQL1;
db::Recordset RSSQL2;
db::Recordset RSSQL3;
db::Recordset RSSQL4;
db::Recordset RSTABCOMUNI;
db::Recordset RSTABHELPDIP;
db::Recordset RSANAFORNMAGNETICO;

int SWFRONTESPIZIO = 0;
int SWVARIAZ = 0;
int SWNUOVO = 0;
int SWESITO = 0;
int RISPOSTA = 0;
QString CONDIZIONESQL;

const std::array<db::Recordset *, 29> &sharedRecordsets()
{
    // The size must follow the list: a surplus entry does not compile, but a missing one leaves a
    // null pointer at the end, which the reset would dereference.
    static const std::array<db::Recordset *, 29> all = {&RSFRONTESPIZIO,
                                                        &RSANAGSOSTITUTI,
                                                        &RSPERCPARCELLE,
                                                        &RSPERCETTORI,
                                                        &RSQUADROLAUT,
                                                        &RSQUADROLDIP1,
                                                        &RSQUADROLDIP2,
                                                        &RSQUADROLDIP3,
                                                        &RSQUADROLDIP4,
                                                        &RSQUADROST,
                                                        &RSQUADROSX,
                                                        &RSRELEASE,
                                                        &RSTABMIN_PROV,
                                                        &RSTABMIN_SA,
                                                        &RSTABMIN_SB,
                                                        &RSTABMIN_SC,
                                                        &RSTABMIN_SD,
                                                        &RSTABMIN_SE,
                                                        &RSTABMIN_SF,
                                                        &RSTABMIN_SG,
                                                        &RSTABAPPOSTAMPA,
                                                        &RSSUPPMAGNETICO,
                                                        &RSSQL1,
                                                        &RSSQL2,
                                                        &RSSQL3,
                                                        &RSSQL4,
                                                        &RSTABCOMUNI,
                                                        &RSTABHELPDIP,
                                                        &RSANAFORNMAGNETICO};
    return all;
}

void resetSharedState()
{
    // Closing comes first, while DATABASE still holds the connection that the assignment below
    // replaces.
    if (DATABASE.isOpen())
        DATABASE.close();
    VALOREARCHIVI.clear();
    VALOREPROGRAMMI.clear();
    DIRARCHIVI.clear();
    DIRPROGRAMMI.clear();
    FILESFONDO.clear();
    FILEDATABASE.clear();
    DIRMODULI.clear();
    DATABASE = db::Database();
    // Assigns through the pointer, so each variable keeps its address and the list stays valid.
    for (db::Recordset *rs : sharedRecordsets())
        *rs = db::Recordset();
    SWFRONTESPIZIO = SWVARIAZ = SWNUOVO = SWESITO = RISPOSTA = 0;
    CONDIZIONESQL.clear();
}
