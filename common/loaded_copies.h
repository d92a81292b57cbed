#pragma once

// The cover pages the reload loaded under a free code beside another cover page of the same
// declarant's fiscal code. The reload records each one as it loads it, with the declaration it is
// a copy of (its original); the row choice reads the record to name such a declaration's rows
// "caricata dal file" and to find its original's rows, never guessing from the values.
//
// The original is the declaration the file was written from: of the declarations standing under
// the file's fiscal code, each taken for what it stands for (a recorded copy whose original stands
// for that original, any other for itself), the one there is; where there are several (a head
// office and its real branches) the clerk names it before anything is loaded (originals). A copy
// of a copy is thus a copy of the first's original, and a reload over a recorded copy leaves it a
// copy of the same original.
//
// The record goes with the cover page (deleted, or merged into another), and where the cover page
// absorbs a declaration that is not recorded: its rows are then no longer the file's alone. The
// original is followed by its company code: through a change of its fiscal code it stays, through
// a merge it becomes the absorbing declaration (which holds its rows from then on); with its
// deletion the first of its copies (the lowest code) stands for it as a declaration of its own and
// the others become copies of that one, so that the rows count once.
//
// A year database made before the record existed lacks its table, and no program makes tables:
// there nothing is recorded and nothing is found, and the rows read as any other declaration's.
// One made before the original was recorded gains it the first time a program opens it
// (bringUpToDate); where it cannot be written then (a read-only file, a lock held), the record is
// read as the update would have filled it.
//
// Every value reaches the database as a bound parameter.

#include <QList>
#include <QString>

#include <optional>

class QListWidget;

namespace db {
class Database;
}

namespace loadedcopy {

// A declaration a new copy may be of: its company code and its name as its cover page gives it.
struct Original
{
    QString codazi;
    QString name;
};
// The declarations a file of the declarant `cfd`, loaded now under the new company code `codazi`,
// may have been written from, by company code: those standing under `cfd`, each taken for what it
// stands for. None: the load is no copy. Several: the clerk names the file's own. Reads only.
QList<Original> originals(db::Database &database, const QString &codazi, const QString &cfd);
// Records the cover page (codazi, cfd), loaded by the reload beside another of its fiscal code,
// as a copy of `original`, one of originals(). Without `original` (nobody to ask): the one of
// originals(), and where there are several the lowest that is no copy, else the lowest.
void mark(db::Database &database, const QString &codazi, const QString &cfd,
          const QString &original = {});
// Whether the reload loaded the cover page (codazi, cfd) beside another of its fiscal code.
bool marked(db::Database &database, const QString &codazi, const QString &cfd);
// Of a recorded copy (codazi, cfd), the company code of the declaration that holds its original's
// rows now; empty where the original went. None where the cover page is no recorded copy.
std::optional<QString> originalOf(db::Database &database, const QString &codazi,
                                  const QString &cfd);
// The declaration `original` was merged into `absorbing`: the copies of it are copies of what
// `absorbing` now holds.
void originalMerged(db::Database &database, const QString &original, const QString &absorbing);
// The declaration `original` was deleted: the first of its copies by company code stands alone,
// and the others are copies of it.
void originalGone(db::Database &database, const QString &original);
// Follows the cover page (codazi, oldCfd) to its corrected fiscal code newCfd.
void follow(db::Database &database, const QString &codazi, const QString &oldCfd,
            const QString &newCfd);
// A year database made before the record named each copy's original gains the column, each copy
// filled by the rule above (where several declarations could be its original, the lowest that is
// no copy; where none is, the first copy stands alone and the others are its copies), in one
// transaction. A database that cannot be written now is left as it is, and read as the update
// would have filled it: the next program that opens it tries again.
void bringUpToDate(db::Database &database);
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
