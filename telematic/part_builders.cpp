#include "part_builders.h"

#include "telematic_state.h"

// The fields of records E, F, G and H are not written yet: each builder marks that it ran and
// sets its record type, as the run and the engine expect, and stages nothing.

void MODQUADROST()
{
    SWGENERATO = 1;
    TIPORECORD = QStringLiteral("E");
}

void MODQUADROSX()
{
    SWGENERATO = 1;
    TIPORECORD = QStringLiteral("F");
}

void ESTRAILAVDIP() {}

void LAVDIPENDENTE()
{
    SWGENERATO = 1;
    TIPORECORD = QStringLiteral("G");
}

void ESTRAILAVAUT() {}

void LAVAUTONOMO()
{
    SWGENERATO = 1;
    TIPORECORD = QStringLiteral("H");
}
