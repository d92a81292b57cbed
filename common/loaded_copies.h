#pragma once

// The cover pages the reload loaded under a free code beside another cover page of the same
// declarant's fiscal code. The reload records each one as it loads it, with the declaration it is
// a copy of (its original: the other cover page of that code); the row choice reads the record to
// name such a declaration's rows "caricata dal file" and to find its original's rows, never
// guessing from the values. The record goes with the cover page (deleted, or merged into another),
// and where the cover page absorbs a declaration that is not recorded: its rows are then no longer
// the file's alone. The original is followed by its company code: through a change of its fiscal
// code it stays, through a merge it becomes the absorbing declaration (which holds its rows from
// then on), and with its deletion it goes (the copy then stands alone). A year database made
// before the record existed lacks its table, and no program makes tables: there nothing is
// recorded and nothing is found, and the rows read as any other declaration's; one made before
// the original was recorded takes, for a copy, the first other cover page of its fiscal code that
// is no copy.
//
// Every value reaches the database as a bound parameter.

#include <QString>

#include <optional>

class QListWidget;

namespace db {
class Database;
}

namespace loadedcopy {

// Records the cover page (codazi, cfd) as loaded by the reload beside another of its fiscal code,
// a copy of that one (the first by company code that is no copy; where all are, the original of
// the first).
void mark(db::Database &database, const QString &codazi, const QString &cfd);
// Whether the reload loaded the cover page (codazi, cfd) beside another of its fiscal code.
bool marked(db::Database &database, const QString &codazi, const QString &cfd);
// Of a recorded copy (codazi, cfd), the company code of the declaration that holds its original's
// rows now; empty where the original went. None where the cover page is no recorded copy.
std::optional<QString> originalOf(db::Database &database, const QString &codazi,
                                  const QString &cfd);
// The declaration `original` was merged into `absorbing`: the copies of it are copies of what
// `absorbing` now holds.
void originalMerged(db::Database &database, const QString &original, const QString &absorbing);
// The declaration `original` was deleted: its copies stand alone.
void originalGone(db::Database &database, const QString &original);
// Follows the cover page (codazi, oldCfd) to its corrected fiscal code newCfd.
void follow(db::Database &database, const QString &codazi, const QString &oldCfd,
            const QString &newCfd);
// Lets go of the record of the cover page (codazi, cfd): it was deleted or merged, or absorbed a
// declaration that is not recorded.
void forget(db::Database &database, const QString &codazi, const QString &cfd);

// The line `line` of the declaration (codazi, cfd) in a list of declarations, whose lines carry
// the company code in columns 1 to 3 and the fiscal code in columns 5 to 20, cut back by position,
// and the name from column 22. Marked when the reload loaded the cover page beside another of its
// fiscal code: the mark follows the name within the list's width, the name giving way, so that
// the mark is never past the edge; the code and the fiscal code keep their columns.
QString listLine(const QListWidget *list, db::Database &database, const QString &codazi,
                 const QString &cfd, const QString &line);
// `line` marked as listLine marks a recorded cover page's, for one already known to be recorded.
QString markedLine(const QListWidget *list, const QString &line);

} // namespace loadedcopy
