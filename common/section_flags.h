#pragma once

// The cover page's "section ST present" flags (FR_45, FR_66, FR_74) and "section SX present" flags
// (FR_46, FR_67, FR_75) follow the section rows: record B of the telematic file writes the flags as
// stored while records E and F are built from the rows, so whoever adds or removes section rows
// calls these to keep the file from contradicting itself. They write inside the caller's
// transaction, if any, and change nothing but the flags.

#include <QString>
#include <array>

namespace db {
class Database;
class Recordset;
} // namespace db

// The three flags of each section, one for each send type whose record B carries it: every
// program keeps them alike.
inline constexpr std::array<const char *, 3> SECTION_ST_FLAGS = {"FR_45", "FR_66", "FR_74"};
inline constexpr std::array<const char *, 3> SECTION_SX_FLAGS = {"FR_46", "FR_67", "FR_75"};

// True when section ST has a line the telematic file carries for the declaration: a line of the
// declarant itself (company code, declarant, agent = declarant) or of one of its agents (the
// agent's own company code, the declarant, the agent's fiscal code).
bool sectionStPresent(db::Database &database, const QString &codazi, const QString &cfd);

// What one row of QUADROSX adds to the sum the telematic writer tests before it writes section SX:
// its amounts (empty, Null or not a number count 0) and, in the totals row "001", each ticked box
// as 1. The flag and the writer take this one sum, so that they agree even when amounts cancel out.
double sectionSxRowSum(const db::Recordset &row);

// True when the declaration's section SX rows hold something the telematic file writes: an amount
// in any row, or a ticked box in the totals row "001".
bool sectionSxPresent(db::Database &database, const QString &codazi, const QString &cfd);

// Sets FR_45, FR_66, FR_74 of the declaration to "1" or "0" from its section ST lines.
void setSectionStFlags(db::Database &database, const QString &codazi, const QString &cfd);

// Sets FR_46, FR_67, FR_75 of the declaration to "1" or "0" from its section SX rows.
void setSectionSxFlags(db::Database &database, const QString &codazi, const QString &cfd);

// Both of the above.
void setSectionFlags(db::Database &database, const QString &codazi, const QString &cfd);
