#pragma once

// Record F: section SX of the declaration as one module, the declaration-level lines and the
// thirty regional lines, staged before it returns.

// The rows of RSSQL1 from its first row, in SEQ order, each on the line of its own number.
void writeSectionSx();
