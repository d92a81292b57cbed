#pragma once

// Which certification and section rows belong to a declaration, for the steps that delete,
// replace or move rows and for the runs that list the rows no window shows.
//
// Three words, one idea each:
// - A declaration (codazi, cfd) *reaches* a row when its windows and runs find it: the rows of its
//   company code, and of each agent it presents (the agent's company code and fiscal code), under
//   its fiscal code.
// - It *holds* what it reaches and what its runs list as left out (left_out.h): rows of its codes
//   under a fiscal code of before a correction; while it is the only cover page of its fiscal
//   code, rows there of a company nobody presents; rows of its codes under a fiscal code no cover
//   page has. held() is that condition.
// - A company code *owns* its rows of an agent fiscal code (ownedBy): those carrying that code,
//   and those carrying a code no registry row or cover page of the company code has any more.
//
// The rule:
// - A step deletes a row only where its own behaviour deletes it (a declaration's or an agent's
//   deletion, an import replacing what it brings again: never an agent's rows under another
//   declarant's fiscal code, or under a code no cover page has, of keys the export does not
//   bring; those of a key it brings are shown beside its records, agentRowsApart), or where it
//   brings a row of the same key (company code, declarant, agent fiscal code, payee or period)
//   again under the same company code (deleteBroughtAgain; under a code no cover page has, shown
//   beside what replaces it). Nothing is decided by likeness of values.
// - A row is certified by the fiscal code the file files it under: a declarant's own by the
//   declarant's code, an agent's by the agent's, an own-code agent's by the declarant's. Rows of
//   one key meet when one code certifies them, read before the step and after it, anywhere in the
//   archive: a row the step files under another code stands in the key of its code before and of
//   its code after, and choiceOf joins the two. A recorded copy's rows meet its original's, and
//   those of the agents its original presents, when the copy is merged, into its original, with it
//   or into any other declaration, whatever code certifies them now. Two declarations of one
//   declarant's code (a head office and its branch, a copy and its original) meet only when merged.
// - Every step that files rows or gives them a new certifying code asks choiceOf and shows what it
//   finds in the row choice (row_choice.h) before anything changes: every row the step would
//   delete is shown (the row of the same company code a brought row replaces too), every row
//   ticked as the window opens but a recorded copy's beside its original; the buttons only set
//   ticks and no button empties a key; an unticked row is deleted where it stands, in another
//   declaration too (which then counts what it holds), or not brought.
// - What the window shows and what its buttons do are made from facts each row carries, read here
//   from the database and by the steps from the export (Row::declaration, filedIn, certifying,
//   certifyingAfter, copy; nameGroups fills those a step leaves), never from the words it shows.
// - A step that waited on the clerk reads again, inside its transaction, all it showed or read
//   before the wait (the rows met, the cover pages) and changes nothing, saying so, where another
//   program changed it meanwhile (applyChoice, coverPageStands).
// - Three steps keep their own key-exact deletion, each touching one declaration and deleting
//   what it replaces: the selective import (the chosen company's rows of its section), the payee
//   registry's deletion (one certification) and the reload (reload/replaced_rows.h).
//
// Every value reaches the database as a bound parameter.

#include "row_choice.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace db {
class Database;
}

namespace declrows {

// The tables whose rows carry a company code and a declarant, in the order the steps treat them;
// `item` is the column that names a row in the lists of what a run leaves out (none where the
// row is named through another table's). Section SX has no CFS: it is the declarant's alone.
// `identity` is what tells one row from another in the telematic file, for the tables that have a
// row of their own there: an employee certification's agent, payee and income, a fee's agent,
// payee and gross amount, a section ST line's agent, period and amount withheld (the amount last).
struct Table
{
    const char *name;
    bool hasCfs;
    const char *item;
    const char *identity;
};
inline constexpr std::array<Table, 7> TABLES{{
    {"QUADROLDIP1", true, "CFP", "CFS, CFP, LDIP1_1"},
    {"QUADROLDIP2", true, nullptr, nullptr},
    {"QUADROLDIP3", true, nullptr, nullptr},
    {"QUADROLDIP4", true, nullptr, nullptr},
    {"QUADROLAUT", true, "CFP", "CFS, CFP, LAUT_4"},
    {"QUADROST", true, "ST_1", "CFS, ST_1, ST_2"},
    {"QUADROSX", false, nullptr, nullptr},
}};
QString tableName(const Table &table);
const Table &table(const char *name);

// What the clerk is shown of a row met, beside its key: a certification's income and withholding,
// a fee's gross amount, a section ST line's amount withheld. Fields of the table and of the
// export's records alike.
struct Figure
{
    const char *field;
    const char *label;
};
QList<Figure> figures(const QString &tableName);
// "reddito 30000,00": the label and the amount as amountText shows it.
QString figureText(const Figure &figure, const QVariant &value);
// The part of a table in the clerk's words: "Lav. dipendente", "Lav. autonomo", "Quadro ST".
QString partName(const QString &tableName);

// The condition over a table's rows (`table` names it, for the correlated terms) that the
// declaration bound as ?1 (company code) and ?2 (fiscal code) holds, as told above.
QString held(const Table &table);

// Whether the cover page (codazi, cfd) stands as it was read: company code and fiscal code as the
// lists give them (the code padded to 16, blanks kept). A step that waited on the clerk asks it
// inside its transaction: another program may have deleted the declaration or changed its code.
bool coverPageStands(db::Database &database, const QString &codazi, const QString &cfd);
// The identity of that cover page in its table (as Recordset::identity gives it), -1 where it does
// not stand: a declaration deleted and made again under its key is another cover page.
qint64 coverPageIdentity(db::Database &database, const QString &codazi, const QString &cfd);
// The words of a cover page that no longer stands so.
QString coverPageGoneText(const QString &codazi, const QString &cfd);

// The company codes whose rows the declaration reaches: its own, then its agents' (in order of
// their registry rows).
QStringList companyCodes(db::Database &database, const QString &codazi);
// The agent registry rows a company presents (but a row of its own code), by company code and
// agent fiscal code, in order.
QList<QPair<QString, QString>> presentedAgents(db::Database &database, const QString &codazi);
// The agent registry rows a company presents whose fiscal code is `code` as the file's module key
// reads it (trimmed, case ignored), by company code and agent fiscal code, in order.
QList<QPair<QString, QString>> agentsBearing(db::Database &database, const QString &codazi,
                                             const QString &code);

// Deletes every row the declaration holds, in every table, but the rows of another company code
// that has a cover page of its own and section SX under its agents' company codes. Of such a code
// the rows of an agent the declaration presents under it go all the same, those under the
// declaration's fiscal code with the agent's fiscal code as CFS: the code keeps its own rows. Runs
// inside the caller's transaction.
void deleteHeld(db::Database &database, const QString &codazi, const QString &cfd);

// Moves what the declaration (codazi, oldCfd) holds under its fiscal code to newCfd: its own rows
// with its fiscal code as CFS get the new code as CFD and CFS, its section SX rows and every
// other row it holds under the old code the new CFD, but its own rows under another CFS, which
// keep the old code (its runs name them there), and the rows of another company code that has a
// cover page of its own, but an agent's it presents under that code with the agent's fiscal code
// as CFS, which move. An agent it presents under its own fiscal code (as the file's module key
// compares it: trimmed, case ignored), whose rows the file carries among the declarant's own, takes
// the new code in its registry row and, with CFD, in the CFS of the rows it moves; an agent of any
// other code keeps it, and so does such an agent whose company code is in `staying` (a company
// presented here that files under its own code): its registry row and its rows' CFS keep the old
// code, its rows take the new CFD as any agent's do.
void moveHeld(db::Database &database, const QString &codazi, const QString &oldCfd,
              const QString &newCfd, const QStringList &staying = {});

// Deletes the rows of each company code under the fiscal code cfd, whatever CFS they carry, in
// every table but section SX: what the full import replaces of a declarant it brings.
void deleteCompanyRows(db::Database &database, const QStringList &companyCodes, const QString &cfd);

// Deletes the rows of company code codazi under cfd that it holds as agent fiscal code cfs (as
// ownedBy tells them), in every table but section SX: what goes with an agent of a declaration.
void deleteOwnedRows(db::Database &database, const QString &codazi, const QString &cfs,
                     const QString &cfd);

// Deletes an agent's rows (agentCodazi, agentCfs) under every declarant, and those it holds (as
// ownedBy tells them) under each fiscal code in `presentingCfds` and under a fiscal code no cover
// page has: with the agent gone no declaration would reach or name them. Rows of another registry
// row of the same company code stay.
void deleteAgentRows(db::Database &database, const QString &agentCodazi, const QString &agentCfs,
                     const QStringList &presentingCfds);

// Deletes the rows of a company code under every fiscal code that no cover page has, of agent
// fiscal code cfs as ownedBy tells them (every CFS when cfs is null): what the full import of its
// declaration replaces of the declarant's own company code besides the rows under its fiscal
// code, and what goes with an agent's deletion. No import deletes an agent's rows there: they
// are the rows a change of code, a merge or a deletion of the declaration that presented the
// agent left behind, certifications typed among them.
void deleteUnderNoCoverPage(db::Database &database, const QString &companyCode,
                            const QString &cfs = QString());
// Whether the agent (companyCode, cfs as ownedBy tells it) has rows under a fiscal code no cover
// page has: the declaration presenting it reaches them, and its runs name them, only while the
// registry row stands.
bool holdsUnderNoCoverPage(db::Database &database, const QString &companyCode, const QString &cfs);

// What a step brings again of one agent fiscal code under a declarant's fiscal code, by the key
// that tells one row from another: the payee of an employee certification or of a fee, the period
// (ST_1) of a section ST line.
struct BroughtKeys
{
    QSet<QString> employees, fees, periods;
    bool isEmpty() const { return employees.isEmpty() && fees.isEmpty() && periods.isEmpty(); }
    // These keys but those of `other`.
    BroughtKeys without(const BroughtKeys &other) const;
    // The keys of a table's rows (QUADROLDIP1, QUADROLAUT, QUADROST).
    QSet<QString> &of(const QString &tableName);
    const QSet<QString> &of(const QString &tableName) const;
    // The keys of the rows of the groups, each filed by its table.
    template <typename Groups> void addGroups(const Groups &groups)
    {
        for (const auto &g : groups)
            of(g.table).insert(g.key);
    }
};
// The keys of the rows of company code codazi under cfd with CFS cfs.
BroughtKeys rowKeys(db::Database &database, const QString &codazi, const QString &cfd,
                    const QString &cfs);
// The condition (`table` names it) that a row of a company code is that company's under the
// agent fiscal code bound as `cfsParam` (a placeholder such as "?3"): it carries that code, or a
// code that neither a registry row nor a cover page of its company code holds any more (a code of
// before a correction). A row under a code another registry row of the company code holds is that
// row's.
QString ownedBy(const QString &table, const QString &cfsParam);
// Deletes, of the rows under cfd of each company code in `codes`, those of a key in `keys` that
// the company holds under CFS cfs (as ownedBy tells them; any CFS when cfs is null): what a step
// replaces because it brings a row of that key again under the same company code. Rows of other
// keys, and rows of other company codes, stay.
void deleteBroughtAgain(db::Database &database, const QString &cfd, const QString &cfs,
                        const QStringList &codes, const BroughtKeys &keys);

// The company codes other than agentCode under which presentingCode presents an agent of fiscal
// code agentCfs, in order: where two codes of one agent fiscal code meet in one declaration.
QStringList twinCodes(db::Database &database, const QString &presentingCode,
                      const QString &agentCfs, const QString &agentCode);

// Rows of one key under two company codes: which stay is the clerk's to say, row by row
// (row_choice.h), never a likeness of values.
//
// The rows of one table and key where they stand now (company code, declarant fiscal code, agent
// fiscal code), and the agent fiscal code they carry in the declaration once the step is done.
// Each row has its SEQ and figures; the step sets its side and who.
struct RowGroup
{
    QString table; // QUADROLDIP1 (a certification with its three other parts), QUADROLAUT, QUADROST
    QString codazi, cfd, cfs, key;
    QString carried;
    QList<rowchoice::Row> rows;
    // Rows the declaration holds already among those a step gathers as what it brings (the rows
    // a merge replaces): their words, a %1 for the company code. label() gives them the held side
    // and these words, whatever it gives the rest.
    QString heldWho = {};
    // The fiscal code that certifies the rows now, where the step files them under another one
    // (`carried`): a branch's own rows, certified by the branch's code, become the absorbing
    // declarant's. choiceOf lets them meet the held rows of that code too.
    QString certifiedBy = {};
    // Held rows of a recorded copy's original: the copy's rows the step files under another code
    // meet them through the code that certified both before it (certifiedBy), wherever the copy
    // is merged. Where the step also brings or holds the same rows (the original merged with its
    // copy), the one row read twice joins its two keys, whatever code certifies it now.
    bool originalOfCopy = false;
    // Held rows of a company code the step brings rows of, under another fiscal code than the
    // declarant's (agentRowsApart): they stand apart from what the step brings of their key,
    // though one company code holds both, and choiceOf shows them beside it.
    bool apart = false;
};
// The words of a row of another declaration than the one the step works on, met because one
// fiscal code certifies it and a row the step files: its company code (%1), then the company code
// of the declaration it stands in (%2: its own, or the one presenting it as an agent).
inline constexpr const char *ELSEWHERE_WHO = "ditta %1, dich. %2";
// Those words with the declaration's code filled in, the company code left for label().
QString elsewhereWho(const QString &declaration);
// The words of a held row that a row the step brings of its company code and key replaces.
inline constexpr const char *REPLACED_WHO = "ditta %1, sostituita dalla nuova";
// Sets the side and the clerk's name of every row of the groups (but those of a group with
// heldWho, held with those words), and, where the step knows it, the company code of the
// declaration they stand in (Row::declaration; a database row's is read by nameGroups where the
// step leaves it empty).
void label(QList<RowGroup> &groups, rowchoice::Row::Side side, const QString &who,
           const QString &declaration = {});
// The choice over the rows of the groups: one group for each key (table, key, carried agent
// fiscal code) with rows under two or more company codes of which at least one is in `brought`
// (what the step brings, or brings within the declaration's reach). Every row of the key on
// either list is shown, the held rows first: a held row of the company code of a row brought of
// the key among them, which the step replaces (its words say so); a row on both lists is shown
// once, as brought. `cfd` is the declarant's fiscal code, for the groups' agent column.
rowchoice::Choice choiceOf(const QList<RowGroup> &held, const QList<RowGroup> &brought,
                           const QString &cfd);
// The held rows a step replaces, of company code codazi under cfd, of agent fiscal code cfs as
// ownedBy tells it, of the keys given: labelled held, in the words of REPLACED_WHO. Reads only.
QList<RowGroup> replacedRows(db::Database &database, const QString &codazi, const QString &cfd,
                             const QString &cfs, const BroughtKeys &keys);
// After the clerk's answer: a held row of a group that also has rows the step brings under its
// company code is the row they replace. While one of them stays the replacement takes the row,
// whatever its tick, and the choice says it goes; where the clerk unticked them all, it stays or
// goes by its own tick.
void settleReplaced(rowchoice::Choice &choice);
// The keys of the groups in which the step brings rows of company code codazi under cfd with
// agent fiscal code cfs and the clerk unticked every one: the step's replacement leaves that
// code's rows of those keys as the clerk left them.
BroughtKeys withheldKeys(const rowchoice::Choice &choice, const QString &codazi, const QString &cfd,
                         const QString &cfs);
// Whether the year database records where rows came from (ORIGINE, of the tables that carry it:
// QUADROLDIP1, QUADROLAUT, QUADROST and QUADROSX): an older one gains it when a program first
// opens it (loadedcopy::bringUpToDate), but not where it could not be written then.
bool recordsOrigin(db::Database &database);
// The tables that record where their rows came from.
inline constexpr std::array<const char *, 4> ORIGIN_TABLES{"QUADROLDIP1", "QUADROLAUT", "QUADROST",
                                                           "QUADROSX"};
// The origin the rows of the declaration (codazi, cfd) record, read from its certifications, fees
// and section ST lines: the first one recorded; empty where none is, or the database records none.
// Section SX is read apart (sectionOrigin): a copy's names what the section it was loaded from
// counted.
QString recordedOrigin(db::Database &database, const QString &codazi, const QString &cfd);
// The origin of the declaration's section SX (its rows carry one alike): empty where none is
// recorded.
QString sectionOrigin(db::Database &database, const QString &codazi, const QString &cfd);
// An origin with the company code `code` after the ones it names: what a row a merge brings from
// `code` records. As an SQL expression over the column ORIGINE, `param` the placeholder of the
// code.
QString appendedOrigin(const QString &param);

// Gives each row of the database the facts the step left to read (Row::declaration: its own
// cover page's company code, or the one presenting its agent; Row::copy, where that declaration
// is a recorded copy, and its Row::origin the copy's own rows record), each declaration its name
// (Choice::declarationNames, but those the step named already), and each group of an employee's or
// a fee's key the payee's surname and name, as the registry of a company code of its rows holds
// them (an employee's), or the fee payees' registry: where two rows of one fiscal code stand, the
// clerk reads whom they certify. It also tells each employee's group whether its rows, all kept,
// share a module of the file (Group::oneModule), as the step leaves their company codes. Where the
// rows stand in two declarations or more, a row the step brings names that declaration after its
// words, as ELSEWHERE_WHO does ("da importare, codice 014, dich. 001", "da importare, codice 003,
// dich. 003"). Reads only.
void nameGroups(db::Database &database, rowchoice::Choice &choice);
// A declaration's name as its cover page gives it, from its fields FR_3 (surname or company name),
// FR_2 (first name) and FR_14 (sex, given only for a person): the row choice offers each
// declaration by it.
QString coverPageName(const QString &fr3, const QString &fr2, const QString &fr14);
// Where a step asks the clerk: false stops it. With none, every row stays.
using ChoiceAsk = std::function<bool(rowchoice::Choice &choice)>;
// The suite's window of the choice under `title`.
ChoiceAsk askClerk(const QString &title);
// Settles the choice (settleReplaced), then deletes every row of the database that goes (a
// certification with its three other parts), by its SEQ and where it stood when shown.
void deleteGone(db::Database &database, rowchoice::Choice &choice);
// An amount as the window shows it: two decimals after a comma; "-" for none.
QString amountText(const QVariant &value);
// An amount as a number: a number stored, or the typed text with its decimal comma; none for an
// empty box or text that is no amount.
std::optional<double> amountOf(const QVariant &value);

// The groups of rows of `table` (one with an identity) of company code codazi under cfd, of the
// agent fiscal code cfs as ownedBy tells it (any when cfs is null), by CFS and key; of the keys in
// `keys` alone when it is given. `carried` is set to cfs, or to the rows' own CFS when null.
QList<RowGroup> rowGroups(db::Database &database, const Table &table, const QString &codazi,
                          const QString &cfd, const QString &cfs,
                          const QSet<QString> *keys = nullptr);
// The words of an agent's held row under a fiscal code no cover page has (%2), for its company
// code (%1): a row of the key brought again under that company code replaces it.
inline constexpr const char *NO_COVER_PAGE_WHO = "ditta %1 sotto %2, sostituita dalla nuova";
// The rows of the agent (codazi, cfs as ownedBy tells it), of the keys given, under a fiscal code
// that is none of `leavingCfds` (the codes of the cover pages the step writes): the rows a change
// of code, a merge or a deletion of the declaration that presented the agent, or the agent's move
// to another presenter, left behind, which an import bringing those keys again for the agent
// shows beside its records. Under a code no cover page has, the records replace them
// (settleReplaced) unless the clerk leaves them all out: labelled held in the words of
// NO_COVER_PAGE_WHO. Under another declarant's code, they are that declaration's
// (Row::declaration, named in ELSEWHERE_WHO): no record replaces them
// (Row::underAnotherDeclarant), each stays or goes by its own tick. Rows of other keys are no
// import's. Every group is apart. Reads only.
QList<RowGroup> agentRowsApart(db::Database &database, const QString &codazi, const QString &cfs,
                               const BroughtKeys &keys, const QStringList &leavingCfds);
// The rows a declaration (presentingCode, cfd) holds under other codes of agent fiscal code cfs
// than codazi (a registry row of it that presentingCode presents, or its own code for its own
// fiscal code), of the keys given: those an import of codazi's rows of those keys meets.
QList<RowGroup> heldUnderOtherCodes(db::Database &database, const QString &presentingCode,
                                    const QString &cfd, const QString &codazi, const QString &cfs,
                                    const BroughtKeys &keys);
// The declarations whose own fiscal code is `cfs` (trimmed, case ignored, as the file's module key
// reads it), but those of a company code in `leaving` (the step replaces them), by company code
// and fiscal code in order: where an agent's rows of that code would be filed beside what they
// certify themselves.
QList<QPair<QString, QString>> declarationsOfCode(db::Database &database, const QString &cfs,
                                                  const QStringList &leaving = {});
// The rows of the declaration (codazi, cfd) that its own fiscal code certifies in the file (its
// own, and those of an agent it presents under that code), of the keys given; labelled held with
// their company codes ("ditta %1"). The rows of the company codes in `bringing` are left out: the
// step brings those companies' rows under another declarant, and the rows they leave here are no
// longer filed with the declaration's own. Reads only.
QList<RowGroup> certifiedByDeclarant(db::Database &database, const QString &codazi,
                                     const QString &cfd, const BroughtKeys &keys,
                                     const QStringList &bringing = {});

// The cover pages presenting an agent registry row of the fiscal code `code` (trimmed, case
// ignored), but those of a company code in `leaving`, by company code and fiscal code in order.
QList<QPair<QString, QString>> presentersOfCode(db::Database &database, const QString &code,
                                                const QStringList &leaving = {});
// The rows, of the keys given, of the agents bearing the fiscal code `code` (as the file's module
// key reads it) that the declarations of another fiscal code present, but the declarations of a
// company code in `leavingPresenters` and the agents of one in `leavingAgents` (the step replaces
// or moves them): rows the file carries under `code` beside the own rows of the declaration of
// that code. Labelled held with their company codes ("ditta %1"). Reads only.
// `filingCfd`, where given, is the fiscal code of the declaration the step files into: the
// declarations of that code (a head office and its branch, a copy and its original) meet it when
// they are merged, and are left out here.
QList<RowGroup> agentsOfCodeElsewhere(db::Database &database, const QString &code,
                                      const BroughtKeys &keys, const QStringList &leavingPresenters,
                                      const QStringList &leavingAgents,
                                      const QString &filingCfd = {});

// Every row, of the keys given, that the fiscal code `code` certifies in the file outside what a
// step works on: the own rows of each declaration of that code (agentsBearing its code among
// them) and the rows of the agents of that code that declarations of another code present, but
// the declarations of a company code in `leavingDeclarations`, the agents of one in
// `leavingAgents` and the declarations of `filingCfd` (as agentsOfCodeElsewhere). Labelled held
// ("ditta %1"). Reads only.
QList<RowGroup> certifiedElsewhere(db::Database &database, const QString &code,
                                   const BroughtKeys &keys, const QStringList &leavingDeclarations,
                                   const QStringList &leavingAgents, const QString &filingCfd = {});

// The choice of a step that gives rows a new certifying code (a change of fiscal code of a
// declaration or an agent): the rows it moves (`moving`, as they stand now, labelled as those the
// step brings) beside the rows of the same keys that `newCode` already certifies elsewhere
// (certifiedElsewhere, but `leavingDeclarations` and `leavingAgents`). Empty where none meets.
// Reads only.
rowchoice::Choice newCodeChoice(db::Database &database, QList<RowGroup> moving,
                                const QString &newCode, const QStringList &leavingDeclarations,
                                const QStringList &leavingAgents);

// Inside a step's transaction, the clerk's choice `shown` against the rows read again (`now`):
// where they are the same, deletes every row that goes (deleteGone) and has each declaration that
// lost rows count what it holds, but those of the fiscal code `except` (where given: a load counts
// what its file says); else changes nothing.
// What changed, in the clerk's words (changedSince): empty where the choice was applied.
QStringList applyChoice(db::Database &database, rowchoice::Choice &shown,
                        const rowchoice::Choice &now, const QString &except = {});

// The cover pages under whose fiscal code a row of `rows` stood (by its CFD, exactly), but those of
// the fiscal codes in `except`, in order: the declarations of another code whose rows a step let
// go, whose counters and marks follow what they hold now. Reads only.
QList<QPair<QString, QString>> declarationsHolding(db::Database &database,
                                                   const QList<rowchoice::Row> &rows,
                                                   const QStringList &except);

// After the step: a registry row of the agent whose held rows went, left without rows, whose
// fiscal code the declaration presentingCode presents under another code that has rows of the
// key, goes too. So does a registry row the step brought (a database row of the brought side)
// whose rows met were all unticked and which is left without rows, where the declaration presents
// its fiscal code under another code. Where no company keeps the code, the payees of the agent's
// certifications the choice met pass to that other code where it lacks them; any other payee row
// under the code stays where it is.
void dropEmptiedAgents(db::Database &database, const QString &presentingCode,
                       const rowchoice::Choice &choice);

// Merges the branch (branchCodazi, branchCfd) into the absorbing declaration (codazi, cfd), for
// every table but section SX: the branch's own rows become the absorbing declarant's (company
// code, CFD and CFS); the rows of the agents it presents under its fiscal code, whatever CFS they
// carry, and the other rows it alone held under that code get the absorbing CFD; its own rows
// under a fiscal code no cover page has get the absorbing company code. Of an agent's rows already
// under the absorbing code under its own company code (left there when it moved away), those of a
// key it brings again are replaced; the rest stay. The keys it brings again are read from the
// branch's rows as they stand: where the clerk unticked every one of a key (and deleteGone took
// them), the rows of that key it would have replaced stay. Rows of other company codes stay:
// where they meet what the branch brings, the caller has asked the clerk first. Call it while the
// branch's agents still name the branch and its cover page stands.
void mergeBranchRows(db::Database &database, const QString &branchCodazi, const QString &branchCfd,
                     const QString &codazi, const QString &cfd);
// The groups of rows a merge of the branch into the absorbing declaration brings there, as they
// stand before it: the branch's own rows and those of the agents it presents, under its fiscal code
// and (for another fiscal code) under the absorbing one; with them, held (heldWho), the rows of
// the agents under the absorbing code that the merge replaces. Reads only.
QList<RowGroup> branchGroups(db::Database &database, const QString &branchCodazi,
                             const QString &branchCfd, const QString &cfd);
// The groups of rows the declaration holds under its fiscal code: its own and its agents'.
QList<RowGroup> declarationGroups(db::Database &database, const QString &codazi,
                                  const QString &cfd);

// A row the declaration holds and no walk of its owners reaches: its company code, fiscal code
// and CFS, what names it (the table's item column) and why it is left out (left_out.h).
struct NamedRow
{
    QString codazi, cfd, cfs, item, reason;
};
using NamedRowMeet = std::function<void(const NamedRow &row)>;
// The rows of `table` (a table with an item column) that the declaration holds and does not
// reach, by company code, CFS, item and SEQ.
void walkNamed(db::Database &database, const Table &table, const QString &codazi,
               const QString &cfd, const NamedRowMeet &meet);

} // namespace declrows
