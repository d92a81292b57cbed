#pragma once

// Record H: the self-employment certifications of the work list as quadro AU, one module per
// payee, the payee block with the payee's first certification, the agent field before the first
// certification of each agent.

// The walk over TABAPPOSTAMPA; stages every record H of the declaration.
void LAVAUTONOMO();
// The fields of the certification RSQUADROLAUT stands on, in the payee's module.
void LAVAUT1();
