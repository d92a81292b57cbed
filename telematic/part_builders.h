#pragma once

// The builders of the parts that follow record B in a declaration: section ST (records E), section
// SX (record F), the employee certifications (records G) and the self-employment certifications
// (records H). The generation run reaches them only through these procedures.

// Section ST lines of RSSQL1 from its current row; for an agent's lines RSSQL2 is on the agent.
void MODQUADROST();
// Section ST lines of RSSQL1 from its current row, going on with the declarant's lines.
void continueSectionSt();
// Section SX rows of RSSQL1 from its first row.
void MODQUADROSX();
// The employee certifications of the declaration being generated, into TABAPPOSTAMPA.
void ESTRAILAVDIP();
// Records G of the listed employee certifications.
void LAVDIPENDENTE();
// The self-employment certifications of the declaration being generated, into TABAPPOSTAMPA.
void ESTRAILAVAUT();
// Records H of the listed self-employment certifications.
void LAVAUTONOMO();
