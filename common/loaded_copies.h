#pragma once

// The cover pages the reload loaded under a free code beside another cover page of the same
// declarant's fiscal code. The reload records each one as it loads it; the row choice reads the
// record to name such a declaration's rows "caricata dal file", never guessing from the values.
// The record goes with the cover page (deleted, or merged into another), and where the cover page
// absorbs a declaration that is not recorded: its rows are then no longer the file's alone. A year
// database made before the record existed lacks its table, and no program makes tables: there
// nothing is recorded and nothing is found, and the rows read as any other declaration's.
//
// Every value reaches the database as a bound parameter.

#include <QString>

class QListWidget;

namespace db {
class Database;
}

namespace loadedcopy {

// Records the cover page (codazi, cfd) as loaded by the reload beside another of its fiscal code.
void mark(db::Database &database, const QString &codazi, const QString &cfd);
// Whether the reload loaded the cover page (codazi, cfd) beside another of its fiscal code.
bool marked(db::Database &database, const QString &codazi, const QString &cfd);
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
