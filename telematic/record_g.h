#pragma once

// Record G: the employee certifications of the work list, one module per payee and withholding
// agent: a payee's certifications under one agent's fiscal code (the declarant's own and those of
// an agent of its fiscal code are one) share a module, while another agent's certification of the
// same payee opens one of its own, with its own income, next to it or not. Each certification is
// written in four parts into its module, in the row that is its ordinal within the module: the
// agent field, the payee's data and quadro DB up to column 068; quadro DB from column 069; quadro
// DC; quadro DD, for the module's first certification only.

// The walk over TABAPPOSTAMPA; stages every record G of the declaration.
void LAVDIPENDENTE();

// The parts of one certification, with the recordsets on its rows and on its payee.
void LAVDIPENDENTE1();
void LAVDIPENDENTE2();
void LAVDIPENDENTE3();
void LAVDIPENDENTE4();
