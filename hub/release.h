#pragma once

// The release of the year database's structure: the row of table RELEASE, and the upgrade steps
// that bring a database of an older release up to this build's.
inline constexpr int CURRENT_DATABASE_RELEASE = 0;

// Makes sure table RELEASE has its row, and runs the upgrade steps from the stored release on.
// Needs the year database open; errors pass to the caller.
void AGGIORNARELEASE();
