#pragma once

// The cover pages the reload loaded as copies of another cover page of the same declarant's fiscal
// code. The reload records each one as it loads it, with the declaration it is a copy of (its
// original); the row choice reads the record to name such a declaration's rows "caricata dal file"
// and to find its original's rows, never guessing from the values.
//
// The original is the declaration the file was written from, and only the clerk can tell it:
// wherever a declaration of the file's fiscal code stands, the reload asks (ask) which one of them,
// each taken for what it stands for (a recorded copy whose original stands for that original, any
// other for itself), or a declaration of another fiscal code holding rows of every payee of the
// file (the original merged into it, or given its code), or none: a declaration of another company
// of the code (a branch, or a declaration deleted and loaded again that no copy stands for), which
// is loaded as a declaration of its own and is no copy. A copy of a copy is thus a copy of the
// first's original, and a reload over a recorded copy leaves it a copy of the same original.
//
// The record goes with the cover page (deleted, or merged into another), and where the cover page
// absorbs a declaration that is not recorded: its rows are then no longer the file's alone. The
// original is followed by its company code: through a change of its fiscal code it stays, through
// a merge it becomes the absorbing declaration (which holds its rows from then on); with its
// deletion the first of its copies (the lowest code) stands for it as a declaration of its own, the
// record keeping which declaration it stands for (the question names it so), and the others become
// copies of that one, so that the rows count once.
//
// A copy's original may be open: recorded as a copy, but nobody has told of which declaration yet
// (OPEN_ORIGINAL in ORIGINALE, never a company code). A year database made before the record named
// originals is brought up to date so where the archive cannot tell for certain, and a load with
// nobody to ask records its copy so. An open original is neither a declaration nor "none": the
// readers find no original's rows for it and never take the copy for one standing alone; the
// telematic run leaves such a copy out and names it, and the branch merge refuses it until the
// clerk answers the question (settleOpen), which the reload over it asks too.
//
// A year database made before the record existed lacks its table, and no program makes tables:
// there nothing is recorded and nothing is found, and the rows read as any other declaration's.
// One made before the original was recorded gains it the first time a program opens it
// (bringUpToDate), filled only where rows tell it; where it cannot be written then (a read-only
// file, a lock held), the record is read as the update would have filled it.
//
// Every value reaches the database as a bound parameter.

#include <QList>
#include <QString>

#include <optional>

class QListWidget;
class QListWidgetItem;

namespace db {
class Database;
}

namespace loadedcopy {

// What ORIGINALE holds for a copy whose original nobody has told yet. No company code reads so.
inline const QString OPEN_ORIGINAL = QStringLiteral("?");
inline bool isOpen(const QString &original)
{
    return original == OPEN_ORIGINAL;
}

// A declaration a new copy may be of: its company code and its name as its cover page gives it.
struct Original
{
    QString codazi;
    QString name;
    // Its fiscal code where it is not the copy's (the original merged into it, or given its code).
    QString otherCfd = {};
    // Where it is a copy standing for its deleted original: that original's company code.
    QString standsFor = {};
};
// The declarations a file of the declarant `cfd`, loaded now under the company code `codazi`, may
// have been written from, by company code: those standing under `cfd` but `codazi`, each taken for
// what it stands for (a copy whose original is open for itself); then, where one of them stands or
// (codazi, cfd) is a recorded copy, those of another fiscal code that reach rows of every one of
// `payees` (as filePayees gives them), no copy of a declaration standing among them. None: the
// load is no copy. Reads only.
QList<Original> originals(db::Database &database, const QString &codazi, const QString &cfd,
                          const QStringList &payees);
// The same, the payees those of the certifications and fees (codazi, cfd) reaches: a copy's own.
QList<Original> originals(db::Database &database, const QString &codazi, const QString &cfd);
// The payees' fiscal codes of a copy's certifications and fees as originals() compares them:
// trimmed, in upper case, once each, sorted; a placeholder for a payee without a code dropped.
QStringList filePayees(const QStringList &cfps);
// Whether `original` is among originals(): a step that asked the clerk checks so inside its
// transaction, as another program may have merged, deleted or re-coded the one named meanwhile.
bool isOriginal(db::Database &database, const QString &codazi, const QString &cfd,
                const QString &original);
bool isOriginal(db::Database &database, const QString &codazi, const QString &cfd,
                const QString &original, const QStringList &payees);

// The clerk's answer to which declaration a file was written from.
struct Answer
{
    enum class Kind {
        Unasked, // nobody was asked: a copy is recorded with its original open
        Own,     // none: the declaration of another company of the code, no copy
        CopyOf,  // a copy of `original`
    };
    Kind kind = Kind::Unasked;
    QString original;
};
// The question, in one box the scripted dialogs answer as any input box: `heading` says what is
// asked of (the file to load, or a copy whose original is open), then every candidate by company
// code and name (those of another fiscal code apart, with their code) and "N" for none, and of a
// copy standing for a deleted original, which one. The clerk types a code of the list (a code
// typed short, "5", is the list's "005") or N; another code is refused and asked again. Nothing is
// preselected. With no candidate the box says so, and that N keeps the copy as a declaration of
// its own (one not to be kept is deleted with the cover page's program). std::nullopt when the
// clerk cancels. `codazi` is the code the copy has or will have.
std::optional<Answer> ask(const QString &title, const QString &heading, const QString &codazi,
                          const QList<Original> &candidates);
// The closing words of a load the clerk answered: `answer` of the declaration loaded under
// `codazi`. Empty for an unasked one.
QString answeredNotice(const Answer &answer, const QString &codazi,
                       const QList<Original> &candidates);

// The copy (codazi, cfd) just loaded holds the section SX of `original` as the file was written:
// where that counted sections a merge had added into it (its ORIGINE), the copy's records that it
// counts them too, so that a merge never takes the copy's for a section counted nowhere. Only as
// the file is loaded: later the original's section may be another. mark does it.
void takeSectionOrigin(db::Database &database, const QString &codazi, const QString &cfd,
                       const QString &original);
// Records the cover page (codazi, cfd), loaded by the reload beside another of its fiscal code, as
// a copy of `original`, one of originals(), or with its original open (OPEN_ORIGINAL) where nobody
// was asked. Nothing is chosen here.
void mark(db::Database &database, const QString &codazi, const QString &cfd,
          const QString &original);
// Records the clerk's answer for the cover page (codazi, cfd): a copy of the one named, or no copy
// (the record let go). Inside the caller's transaction, after isOriginal.
void tell(db::Database &database, const QString &codazi, const QString &cfd, const Answer &answer);
// Whether the cover page (codazi, cfd) is a copy whose original is open.
bool originalOpen(db::Database &database, const QString &codazi, const QString &cfd);
// Where (codazi, cfd) is a copy whose original is open: asks the clerk (ask, titled `title`) and
// records the answer in a transaction of its own, checked there. True where there is nothing to
// ask or the answer is recorded; false where the clerk cancelled (the box `cancelled` says so) or
// another program changed what was asked meanwhile (a box says what).
bool settleOpen(db::Database &database, const QString &title, const QString &codazi,
                const QString &cfd, const QString &cancelled);
// Why the branch merge refuses a copy whose original is open, as the absorbing declaration or a
// branch.
QString openCopyRefused(const QString &codazi);
// What the telematic run says of a copy it leaves out because its original is open: the merge
// tells it.
QString openCopyReason();
// The same of the copy (codazi, cfd): where no declaration may be its original (originals() finds
// none), nothing is to be merged with, and the step is the run's own question answered N, or the
// copy's deletion.
QString openCopyReason(db::Database &database, const QString &codazi, const QString &cfd);
// What the diskette count says after naming such a copy: the run asks about it as it begins, and
// writes it where the clerk keeps it as a declaration of its own, so that the count falls short.
QString openCopyCountNotice();

// Whether the cover page (codazi, cfd) is recorded as a copy.
bool marked(db::Database &database, const QString &codazi, const QString &cfd);
// Of a recorded copy (codazi, cfd), the company code of the declaration that holds its original's
// rows now; empty where the original went; OPEN_ORIGINAL where nobody has told it. None where the
// cover page is no recorded copy.
std::optional<QString> originalOf(db::Database &database, const QString &codazi,
                                  const QString &cfd);
// Of a recorded copy (codazi, cfd), the company code of the declaration holding its original's
// rows, where that declaration stands (under whatever fiscal code); OPEN_ORIGINAL where nobody has
// told it; empty where the cover page is no copy, or a copy standing for an original that went (it
// is then a declaration of its own). A file never carries a copy beside its original, nor one
// whose original is open.
QString standingOriginal(db::Database &database, const QString &codazi, const QString &cfd);
// The rows of the copy (codazi, cfd), its agents' under its fiscal code among them, record
// `original` as the declaration their file was written from, where they record no origin yet: its
// original goes into another declaration, or into the copy itself (whose own rows then meet
// another copy's as the original's).
void writtenFrom(db::Database &database, const QString &codazi, const QString &cfd,
                 const QString &original);
// The declaration `original` was merged into `absorbing`: the copies of it are copies of what
// `absorbing` now holds, and their rows record `original` as the declaration their file was
// written from (where they record none yet, writtenFrom), as the rows the merge brought record
// it. A copy of it that absorbed it is a copy no more: it holds the original's rows itself.
void originalMerged(db::Database &database, const QString &original, const QString &absorbing);
// The declaration `original` was deleted: the first of its copies by company code stands alone,
// recorded as standing for `original`, and the others are copies of it.
void originalGone(db::Database &database, const QString &original);
// What the deletion of the declaration `original` asks with: which copy of it stands for it
// afterwards (originalGone), named, and which others become that one's copies. Empty where it has
// no copy.
QString standInNotice(db::Database &database, const QString &original);
// Follows the cover page (codazi, oldCfd) to its corrected fiscal code newCfd.
void follow(db::Database &database, const QString &codazi, const QString &oldCfd,
            const QString &newCfd);
// A year database made before the record named each copy's original, or which deleted original a
// copy standing alone stands for, gains the columns, in one transaction. Each copy's original is
// filled only where the archive's rows tell it: the one declaration that is no copy whose rows of
// each of the copy's keys (the payees of its certifications and fees, the periods of its section ST
// lines, its agents' included) carry the copy's figures to the euro, one of the copy's fiscal code
// where one does, else one of another code (the original merged away, or given another fiscal
// code). Otherwise (no rows, none or several alike) the original is left open for the clerk: being
// the only declaration of the code that is no copy never tells it, as a real branch's file loaded
// beside its head office, or a copy left standing for a deleted head office beside a real branch,
// is the one such. Which original a standing copy stood for is not known: left unsaid. A database
// that cannot be written now is left as it is, and read as the update would have filled it: the
// next program that opens it tries again. In the same transaction, separate steps give a database
// made before rows had a lasting identity its identity column (rowidentity), and the row tables
// made before they recorded where each row came from that column (declrows::ORIGIN_TABLES), "?"
// for every row standing: the archive cannot tell which a merge brought.
void bringUpToDate(db::Database &database);
// Lets go of the record of the cover page (codazi, cfd): it was deleted or merged, or absorbed a
// declaration that is not recorded.
void forget(db::Database &database, const QString &codazi, const QString &cfd);

// What tells a recorded copy in a list of declarations and in the heading of a window that works
// on one, after the declaration's name: " (copia della NNN)", NNN the company code of the
// declaration holding its original's rows (standingOriginal), or " (copia, originale da indicare)"
// where nobody has told it yet; empty for any other cover page, a copy standing for an original
// that went too (it is a declaration of its own).
QString copyMark(db::Database &database, const QString &codazi, const QString &cfd);

// The line `line` of the declaration (codazi, cfd) in a list of declarations, whose lines carry
// the company code in columns 1 to 3, the fiscal code in columns 5 to 20 and the name from column
// 22, marked as copyMark says: the mark follows the name within the list's width, the name giving
// way, so that the mark is never past the edge. The code and the fiscal code keep their columns,
// and a hidden key at the end of the line (kit::hiddenKeyAt) its place and its blanks.
QString listLine(const QListWidget *list, db::Database &database, const QString &codazi,
                 const QString &cfd, const QString &line);
// `line` marked with `mark` (copyMark) as listLine marks it; unchanged for an empty mark.
QString markedLine(const QListWidget *list, const QString &line, const QString &mark);
// Adds `line` to `list`, shown marked with `mark` as markedLine marks it. The line keeps the name
// in its own columns for whatever the window reads from it: the item holds it as built, as
// lineOf gives it back.
void addLine(QListWidget *list, const QString &line, const QString &mark);
// The line of `item` as the window built it, without the mark it shows; "" for none.
QString lineOf(const QListWidgetItem *item);

} // namespace loadedcopy
