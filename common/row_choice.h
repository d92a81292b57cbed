#pragma once

// The clerk's choice where rows of one key meet under two company codes: every row of the key on
// either side is listed with a tick, and a row stays only while it is ticked. Plain data, so that
// the steps build it from the database, the window shows it and a test answers it alike.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db {
class Database;
}

namespace rowchoice {

// One row met. `side` tells whether the declaration holds it now or the step brings it; `who`
// names where it stands in the clerk's words ("ditta 001", "filiale 002", "da importare, codice
// 005"), made from the facts below and never read back for them; `figures` are what the row
// shows of itself ("reddito 30000,00", "ritenute 7000,00").
// The rest says which row it is, for the step that applies the choice: a row of the database by
// its table and SEQ, a record of the export by its place in its file.
struct Row
{
    enum class Side { Held, Brought };
    Side side = Side::Held;
    QString who;
    QStringList figures;
    bool stays = true;

    QString table; // QUADROLDIP1 (a certification with its three other parts), QUADROLAUT, QUADROST
    QString codazi, cfd, cfs;
    qint64 seq = -1;    // a database row
    qint64 record = -1; // an export record, counted from 0 in its file
    // The company code the row stands under once the step is done, for the file's modules: empty
    // for the declaration's own rows, an agent's code for an agent's (declrows::nameGroups).
    QString module;
    // What the row is, read from the database and the export, never from `who`: the window's
    // list of declarations, its buttons and a copy's opening ticks are made from these.
    // The company code of the declaration the row stands in before the step: its own cover
    // page's; for an agent's row the declaration presenting the agent (an own-code agent's is its
    // declarant's); for an export's record the declaration the export's cover record names; for a
    // row a file brings, the declaration it is loaded into.
    QString declaration = {};
    // The company code of the declaration the row is filed in once the step is done (a branch's
    // rows: the absorbing declaration's); empty where it stays where it stands.
    QString filedIn = {};
    // The fiscal code that certifies the row before the step (a held row's the code it carries; a
    // brought row's the code certifying it before the step files it, under another code or the
    // same, as a branch's own rows are its declarant's, or the code a change of code gives it),
    // and the one that certifies it once the step is done; empty where the step does not tell
    // (then every row of its group counts as certified alike).
    QString certifying = {};
    QString certifyingAfter = {};
    // The company code of the recorded copy (a cover page the reload loaded beside another of its
    // fiscal code) whose row this is; empty for any other row.
    QString copy = {};
    // For a copy's row, the company code of the declaration that holds its original's rows now:
    // the original's own, or the one that absorbed it; empty where the original went.
    QString copyOf = {};
    // Where the row came from, as the archive records it (ORIGINE): the declarations a merge
    // brought it from, blank-separated, "?" where it stood before the archive recorded it, empty
    // for a row made where it stands. A copy's row names so the declaration its file was written
    // from, where that went into another (empty: the one holding its original's rows, copyOf).
    QString origin = {};
    // For a copy's row the window shows beside another (counterpart), each box the telematic file
    // carries of the two rows that holds a figure of its own on each: what Conferma drops where
    // the copy's row stays unticked. Empty where they carry the same, or nothing was compared.
    struct Difference
    {
        QString label, copy, other;
    };
    QList<Difference> differences = {};
    // A held row that stands under the fiscal code of another declaration than the one the rows
    // brought of its company code go into (an agent's rows left under the declaration that
    // presented it before): no row brought replaces it, and it stays or goes by its own tick.
    bool underAnotherDeclarant = false;
};

// The rows of one key: the part ("Lav. dipendente", "Lav. autonomo", "Quadro ST"), the payee or
// period, and the agent fiscal code where it is not the declarant's (empty otherwise).
struct Group
{
    QString part, key, agent;
    // Whether `agent` is a declarant's own fiscal code (its rows, before the step, the declarant's
    // own), which the heading names as a declarant's, not an agent's.
    bool agentDeclarant = false;
    // The other fiscal codes that certify rows of the group now, beside `agent`, each with its
    // kind ("dich. " and the declarant's code, "sost. " and an agent's): the heading names every
    // code the group holds, the declarant's own where it is the only one.
    QStringList alsoCertifying = {};
    // The payee's surname and name as its registry holds them, beside the fiscal code of an
    // employee's or a fee's key; empty for a period, or a payee no registry row names.
    QString name;
    // The table and the agent fiscal code the rows carry once the step is done (the declarant's
    // own where `agent` is empty), for the step that applies the choice.
    QString table, carried;
    QList<Row> rows;
    // With every row kept, two of them stand under one company code once the step is done (the
    // declaration's own rows, or one agent's), where the file writes a payee's certifications
    // into one module. Rows under twin company codes of one agent are not: the file writes them
    // in one module only where nothing comes between, and the closing box names those.
    bool oneModule = false;
};

// Section SX of a merge, one line for each declaration's section: the absorbing declaration's
// first, then each branch's in the order merged. The sections ticked are added field by field and
// row by row into the absorbing declaration's; where the absorbing declaration's own is unticked,
// the branches' ticked take its place (the first one's rows whole, the others' amounts added).
struct SxLine
{
    // The declaration whose section it is: company code and declarant fiscal code.
    QString declaration, cfd;
    QString who;
    QStringList figures;
    // The absorbing declaration's own section.
    bool held = false;
    // Facts, as a row's: the company code of the recorded copy whose section it is, and the
    // declaration that holds the copy's original's amounts now (none where the original went).
    QString copy = {}, copyOf = {};
    bool stays = true;
    // The section's ORIGINE, as a row's: the declarations whose sections it counts once a merge
    // added others into it; a copy's, the declaration its file was written from.
    QString origin = {};
    // For a copy's line: its section's own ORIGINE, the sections it counts as the section the
    // file was written from counted them (others a merge had added into the original's); empty
    // where it counted the original's own alone.
    QString counted = {};
    // For a copy's line whose original (the declaration holding its rows, copyOf) is no line of
    // the choice, standing outside the step: whether that declaration's section counts the
    // original's where it stands.
    bool originalCounted = false;
};
struct Sx
{
    bool shown = false;
    QList<SxLine> lines;
    // The absorbing declaration's line; null where there is none.
    const SxLine *held() const;
    // Whether a line of another declaration than the absorbing one is ticked.
    bool branchKept() const;
    // Whether the declaration's section is counted once the step is done: its line ticked, or
    // nothing asked of section SX.
    bool counts(const QString &declaration) const;
};
// A group's code in its heading: "sost. " and an agent's code, "dich. " and a declarant's own
// (Group::agentDeclarant).
QString agentWords(const Group &g);

// What becomes of one declaration's section SX, in the clerk's words: "sommato", "resta", ...
QString sxWords(const SxLine &line);

// The step that asks: what an unticked row becomes, and which words the window gives, are its.
// CodeChange: a declaration given another fiscal code, whose rows then stand beside those the new
// code certifies already; every row shown is in the archive, and an unticked one is deleted.
// Reload: the rows a telematic file brings into a declaration, beside those its codes certify
// elsewhere.
enum class Step { Merge, Import, CodeChange, Reload };

struct Choice
{
    QList<Group> groups;
    Sx sx;
    Step step = Step::Import;
    // The name of each declaration the rows stand in (by declarationKey of Row::declaration), as
    // its cover page, the export's cover record or the agents' registry gives it, where one does:
    // the window offers each by its name too.
    QHash<QString, QString> declarationNames = {};
    // The fiscal code a change of code gives the declaration (Step::CodeChange): the window says
    // which held rows it certifies already and which an agent's code certifies.
    QString newCode = {};
    // The company codes of the declarations the step works on (a merge's absorbing declaration and
    // its branches); empty for every declaration. A row of another one is shown for what it meets
    // and is never paired with a copy's, nor unticked, as the window opens.
    QStringList within = {};
    // Whether the window opened with a copy's rows beside its original's (keepOriginal), their
    // differences read (Row::differences): the words beside them are then the window's.
    bool copiesMet = false;
    // Whether the step works on the declaration (`within`).
    bool works(const QString &declaration) const;
    // What an unticked row the step brings becomes, in the closing box: "non accorpata" (a
    // branch's), "non importata" (an export's).
    QString droppedWords() const
    {
        switch (step) {
        case Step::Merge:
            return QStringLiteral("non accorpata");
        case Step::CodeChange:
            return QStringLiteral("cancellata");
        case Step::Reload:
            return QStringLiteral("non caricata");
        case Step::Import:
            break;
        }
        return QStringLiteral("non importata");
    }
    // Nothing to ask: no rows met and no section SX shown.
    bool isEmpty() const { return groups.isEmpty() && !sx.shown; }
    // Every row and every section SX ticked: the outcome of two companies.
    void keepAll();
    // The ticks a window opens with where a reloaded copy meets its original: a copy is its
    // original's earlier file, by the clerk's word at the reload. An original and all its copies
    // count as one declaration: in each group, the copies' rows of the step (works) open unticked
    // where the original (the declaration holding its rows now, Row::copyOf) has a row of the key,
    // whatever their figures; where it has none, the first copy's rows stay ticked (the copy's
    // alone) and the other copies' open unticked. Decided by these facts alone, never by a
    // likeness of values: Conferma as the window opens files each row once with the original's
    // figures, and the window names beside each copy's row what it carries differently
    // (Row::differences). A copy's section SX opens unticked wherever its original's is counted:
    // a line of the choice, or where it stands outside the step (SxLine::originalCounted); of
    // copies whose original's is counted nowhere, the first one's stays.
    void keepOriginal();
    // What the buttons "Restano le nuove" (Held) and "Restano le esistenti" (Brought) set: in each
    // group that has rows on the other side, the rows of `side` unticked and the others ticked; a
    // group with no row on the other side is left as it is, so that no button empties a key.
    // Section SX likewise: the absorbing declaration's line is the held side, the branches' the
    // brought one, where the side kept shows amounts.
    void untick(Row::Side side);
    // What "Restano le righe di" sets for one declaration (its company code, Row::declaration): in
    // each group holding a row of it, its rows ticked and the rows of other declarations that
    // the same fiscal code certified before the step (Row::certifying) unticked; a row another
    // code certified (the absorbing declarant's own beside a branch's of another code) and a
    // group without a row of that declaration are left as they are. A copy's rows count as its
    // original's (Row::copyOf) for a press for any other declaration. A press for a recorded
    // copy of the step keeps its rows and unticks only the rows that were its original's
    // (originalsOrigin) and those of the other copies of it the step works on: never a row the
    // holder of the original's rows held of its own, nor one whose origin the archive cannot
    // tell. Section SX: the pressed declaration's line ticked (a copy's only where its original's
    // section is counted nowhere else), and unticked the lines of its original and its copies
    // and of other declarations of its declarant's fiscal code; a press never unticks the
    // absorbing declaration's own line, and ticks it again rather than leave the declaration
    // without the section it had.
    void keepDeclaration(const QString &declaration);
    // Whether the row `row` of group `group` stays, and with it every other listing of the same
    // row (by its table and SEQ, an export's by its table and record): a row met through two
    // groups has one tick.
    void setStays(qsizetype group, qsizetype row, bool stays);
    // The rows the clerk unticked.
    QList<Row> goes() const;
    // The same rows with the same figures, whatever the ticks: what a step read again inside its
    // transaction is what the clerk was shown.
    bool sameRows(const Choice &other) const;
    // The export records the clerk unticked, by the table they go to.
    QHash<QString, QSet<qint64>> untickedRecords() const;
    // What changed between this reading and `other`, in the clerk's words, one line for one row
    // (a row is the same row by its table and SEQ, an export's by its table and record): moved to
    // another company code ("spostata alla ditta 005"), its figures or its place changed
    // ("cambiata: reddito 100,00 ora 150,00"), gone from the database ("non c'e' piu'"), still
    // where it was but no longer met ("non e' piu' tra le righe da scegliere"), each row of `other`
    // this one lacks ("ora tra le righe da scegliere"), and a count of the rows read again with the
    // same figures (written anew by another program: the choice, made by their old places, no
    // longer reaches them). A change of section SX comes first.
    // `whereNow` tells the company code a database row of this reading carries now, none where it
    // is gone; without it, a row `other` lacks is taken as still where it was. Empty when nothing
    // changed.
    using WhereNow = std::function<std::optional<QString>(const Row &)>;
    QStringList differences(const Choice &other, const WhereNow &whereNow = {}) const;
};

// Whether the row is a recorded copy's whose original stands (Row::copyOf): a copy standing for
// an original that went is a declaration of its own.
bool copysRow(const Row &row);
// The declaration a copy's row or section is the earlier file of, as the archive records it: the
// one its origin names, else the one holding its original's rows (copyOf); "?" where the archive
// cannot tell (a copy loaded before it recorded origins).
QString fileOf(const QString &origin, const QString &copyOf);
// Whether a row of the declaration holding a copy's original's rows was the original's, for the
// copy's row `copy` (its file, fileOf): any row of the declaration the file was written from, a
// row a merge brought from it into another, and a copy's standing for an original that went;
// Unknown where the archive cannot tell (a row, or the copy, of before it recorded origins).
enum class Origin { Original, Other, Unknown };
Origin originalsOrigin(const Row &held, const Row &copy);
// Whether the section SX of `declaration`, of origin `origin`, counts the section of the
// declaration `file` a copy's was written from: its own while no merge recorded others, or one the
// merge added into it; counted where the archive cannot tell.
bool sectionCounts(const QString &declaration, const QString &origin, const QString &file);
// The origin a section SX records where a merge left every section out (the absorbing
// declaration's own and each branch's unticked): it counts none, not even its own.
inline constexpr const char *NO_SECTION_COUNTED = "-";
// Whether the section SX of `declaration`, of origin `origin`, counts what the copy's section
// `copy` holds: its file's (sectionCounts), or every section its own origin names
// (SxLine::counted: the original's own had been replaced by a branch's when the file was written).
bool countsCopysSection(const QString &declaration, const QString &origin, const SxLine &copy);
// The words beside a held row whose origin the archive cannot tell, where a copy of the step is
// of the declaration holding it: "Restano le righe di" for the copy leaves it ticked.
inline constexpr const char *ORIGIN_UNKNOWN = "accorpata prima che l'archivio ne registrasse la "
                                              "provenienza";

// The row a copy's row of the step is shown beside as the window opens (Choice::keepOriginal):
// the original's row of the key (its n-th row beside the copy's n-th, its last beside any further
// one), or where the original has none the first copy's; none for the first copy's own rows, a
// row of no copy, or one of a declaration outside the step. `row` is one of the group's rows.
const Row *counterpart(const Choice &choice, const Group &group, const Row &row);
// The words beside a row, made from its facts: for a copy's row of the step, what it carries
// differently from its counterpart ("la copia porta ritenute 95,00, l'originale 40,00"), or that
// the copy alone carries it; empty for the others.
QString rowNote(const Choice &choice, const Group &group, const Row &row);

// The words beside a copy's row of a key its original has no row of, which opens ticked.
inline constexpr const char *COPY_ALONE = "solo nella copia";

// The captions of the window's buttons, the letter Alt presses marked with '&'.
inline constexpr const char *CONFIRM = "&Conferma";
inline constexpr const char *KEEP_NEW = "Restano le &nuove";
inline constexpr const char *KEEP_EXISTING = "Restano le &esistenti";
inline constexpr const char *CANCEL = "&Annulla";
inline constexpr const char *KEEP_DECLARATION = "Restano le righe &di";
// A caption as the clerk reads it, without its mark.
QString caption(const char *marked);

// A declaration's company code as the choice's names are keyed by it, blanks and case aside.
QString declarationKey(const QString &declaration);
// The declarations the choice's rows stand in, by company code, in the order the rows are listed:
// those keepDeclaration can keep.
QStringList declarations(const Choice &choice);
// A declaration as the window's list offers it: "dich. 001", and its name where the choice has it.
QString declarationWords(const Choice &choice, const QString &declaration);

// The words at the top of the window, paragraph by paragraph, for the choice's step: what the
// list is and what an unticked row becomes in this step, what the buttons set, section SX's three
// ways where the merge shows it; where the rows shown call for them, a reloaded copy's rows (which
// to keep, by their words), rows of one key that only their amounts tell apart, rows of another
// declaration (the rows of a key standing in two declarations once the step is done, one export
// or two) and two section ST lines of one period that may be two payments (never a copy's line
// beside its original's, Row::copyOf). Each is read from the rows' facts, never from their words.
QStringList windowWords(const Choice &choice);
// Whether two rows of the group that stay, as ticked, stand under one company code once the step
// is done (Row::module): a held row a replacement takes does not stay.
bool twoInOneModule(const Group &group);
// The group with every one of its rows kept: what keeping them all would leave.
Group everyRowKept(Group group);
// The line under a key's heading while the rows ticked leave the payee two certifications in one
// module of the file (an employee's, `oneModule` and twoInOneModule: the later one's income
// lost); empty for the others.
QString groupNote(const Group &group);
// The clerk's name of a row of a declaration the reload loaded under a free code beside another
// cover page of its fiscal code, a %1 for its company code.
inline constexpr const char *LOADED_WHO = "ditta %1 (caricata dal file)";

// Whether a held row of the group goes because a row the step brings under its company code
// stays: the replacement takes it, whatever its own tick (never a row under another declarant,
// Row::underAnotherDeclarant).
bool takenByReplacement(const Group &group, const Row &row);

// The lines of the closing box: each key met, headed as the window heads it (with the payee's
// name), with what stayed and what went ("sostituita" for a row the replacement took), and section
// SX.
QStringList outcomeLines(const Choice &choice);
// What changed between the rows shown and those read again inside the step's transaction, in
// the clerk's words (differences); empty when they are the same (the choice then holds). The
// database tells, by a row's table and SEQ, whether it is gone and which company code it carries
// now.
QStringList changedSince(const Choice &shown, const Choice &now, db::Database &database);
// Those lines under their heading, for a step's closing box; empty when no rows met.
QString report(const Choice &choice);
// The words a step's closing box adds: the rows met (report) and the payees left with
// certifications whose later amounts the file does not carry (once_per_payee.h, as lines);
// empty when there is neither.
QString closingWords(const Choice &choice, const QStringList &oncePerPayee);
// Why a step changed nothing: the rows shown changed while the clerk chose, and how; of a long
// list, its count and its first lines.
QString changedReport(const QStringList &changed);

} // namespace rowchoice
