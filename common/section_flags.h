#pragma once

// The cover page's "section ST present" flags (FR_45, FR_66, FR_74) and "section SX present" flags
// (FR_46, FR_67, FR_75) follow the section rows: record B of the telematic file writes the flags as
// stored while records E and F are built from the rows, so whoever adds or removes section rows
// calls these to keep the file from contradicting itself. They write inside the caller's
// transaction, if any, and change nothing but the flags.

#include <QString>
#include <array>
#include <optional>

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

// The regional row, 2 to 31, that a QUADROSX row's SEQ ("002" to "031") numbers; none for the
// totals row "001" and for any SEQ that numbers no row of the section. The file and the print put
// a regional row on the line of this number, whatever rows the section lacks.
std::optional<int> sectionSxRegionalRow(const QString &seq);

// What one row of QUADROSX adds to the signed sum that decides whether a declaration has a section
// SX: its amounts SX_2 to SX_7 and, in the totals row "001", SX_1 and SX_11 to SX_26 and 1 for
// each of the boxes SX_8 to SX_10 that is ticked. An amount that is empty, Null or not a number
// counts 0; amounts count to the cent, as they are kept.
double sectionSxRowSum(const db::Recordset &row);

// The signed sum of a declaration's section SX rows, read from the first row of `rows` to the
// end, where it leaves them. Added up in cents, so that amounts that cancel out (100 and -100,
// or 0,10 and 0,20 against 0,30) give 0.
double sectionSxSum(db::Recordset &rows);

// Whether a declaration whose section SX rows give `signedSum` has a section SX: printed by
// txprint, marked on the cover page (and so announced by record B), written as record F and
// flagged in the run's summary. Every one of them takes this test, so that they never disagree,
// also where amounts cancel out or where the only content is a ticked box.
inline bool sectionSxFiled(double signedSum)
{
    return signedSum != 0;
}

// True when the declaration's section SX rows pass sectionSxFiled.
bool sectionSxPresent(db::Database &database, const QString &codazi, const QString &cfd);

// Sets FR_45, FR_66, FR_74 of the declaration to "1" or "0" from its section ST lines.
void setSectionStFlags(db::Database &database, const QString &codazi, const QString &cfd);

// Sets FR_46, FR_67, FR_75 of the declaration to "1" or "0" from its section SX rows.
void setSectionSxFlags(db::Database &database, const QString &codazi, const QString &cfd);

// Both of the above.
void setSectionFlags(db::Database &database, const QString &codazi, const QString &cfd);
