#pragma once

// Record G: the employee certifications of the work list, one module per payee. Each
// certification is written in four parts into its payee's module, in the row that is its ordinal
// within the payee: the agent field, the payee's data and quadro DB up to column 068; quadro DB
// from column 069; quadro DC; quadro DD, for the payee's first certification only.

// The walk over TABAPPOSTAMPA; stages every record G of the declaration.
void LAVDIPENDENTE();

// The parts of one certification, with the recordsets on its rows and on its payee.
void LAVDIPENDENTE1();
void LAVDIPENDENTE2();
void LAVDIPENDENTE3();
void LAVDIPENDENTE4();
