#include "part_builders.h"

#include "column_map.h"
#include "record_e.h"
#include "record_f.h"
#include "work_list.h"

// Records G and H are built by their walkers (record_g.cpp, record_h.cpp), whose parts carry
// their own traps; sections ST and SX run under one trap each.

void MODQUADROST()
{
    runTrapped(QStringLiteral("Creazione quadro ST - Contattare Veldorant servizi"),
               writeSectionStLines);
}

void continueSectionSt()
{
    runTrapped(QStringLiteral("Creazione quadro ST - Contattare Veldorant servizi"),
               continueSectionStLines);
}

void MODQUADROSX()
{
    runTrapped(QStringLiteral("Creazione quadro SX -  Veldorant servizi"), writeSectionSx);
}

void ESTRAILAVDIP()
{
    listEmployeeCertifications();
}

void ESTRAILAVAUT()
{
    listSelfEmploymentCertifications();
}
