#pragma once

// Record E: the section ST lines of one owner (the declarant, or one withholding agent), twelve
// lines a module, the agent block in row 001 of an agent's first module.

// The lines of RSSQL1 from its current row; for an agent's lines RSSQL2 is on the agent. The
// record of the last module stays open for the caller's CHIUDIRECORD.
void writeSectionStLines();
