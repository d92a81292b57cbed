#pragma once

// Record E: the section ST lines of one owner (the declarant, or one withholding agent), twelve
// lines a module, the agent block in row 001 of an agent's first module.

// The lines of RSSQL1 from its current row; for an agent's lines RSSQL2 is on the agent. The
// record of the last module stays open for the caller's CHIUDIRECORD.
void writeSectionStLines();
// The lines of RSSQL1 from its current row, filed among the declarant's: numbered on after the
// lines written last, in the module being built while it has room, and never under an agent
// block. For an agent of the declarant's own fiscal code, which the file cannot tell from the
// declarant: a reader takes one run of modules whose rows go on as one declarant's lines.
void continueSectionStLines();
