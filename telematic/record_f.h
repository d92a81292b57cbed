#pragma once

// Record F: section SX of the declaration as one module, the declaration-level lines and the
// thirty regional lines, staged before it returns.

// The 31 rows of RSSQL1 from its first row, in SEQ order.
void writeSectionSx();
