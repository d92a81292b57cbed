#pragma once

#include "declaration_rows.h"

#include <QString>
#include <QStringList>

#include <array>
#include <stdexcept>

namespace db {
class Database;
}

namespace branch {

// A declaration as a line of the window's lists: company code in columns 1-3, fiscal code
// (trimmed, padded or cut to 16) in columns 5-20, the name from column 22.
struct CompanyKey
{
    QString codazi; // 3 characters
    QString cfd;    // 16 characters, blanks kept
};
QString companyLine(const QString &codazi, const QString &cfd, const QString &name,
                    const QString &firstName, const QString &naturalPersonFlag);
CompanyKey keyFromLine(const QString &line);

// The section SX amounts of the branches, summed while they are merged and added into the
// absorbing declaration at the end.
struct SxTotals
{
    // SX_1..SX_7, SX_11..SX_23 of row "001", in this order.
    std::array<double, 20> row001{};
    // SX_2..SX_7 of rows "002".."031", indexed by the row number.
    std::array<std::array<double, 32>, 6> rows{};
    void clear();
};

// The summed fields of row "001", in the order of SxTotals::row001.
extern const std::array<const char *, 20> SX_ROW001_FIELDS;

// Adds the section SX rows of (codazi, cfd) into the totals; changes nothing.
void addBranchSx(db::Database &database, SxTotals &totals, const QString &codazi,
                 const QString &cfd);
// Deletes the section SX rows of (codazi, cfd).
void deleteBranchSx(db::Database &database, const QString &codazi, const QString &cfd);
// Deletes the section SX rows of (codazi, cfd), those foldSx adds into.
void clearSx(db::Database &database, const QString &codazi, const QString &cfd);
// Files the section SX rows of (codazi, cfd) whole under (toCodazi, toCfd), but those of a row
// number (SEQ) it has already, which stay where they are.
void moveSx(db::Database &database, const QString &codazi, const QString &cfd,
            const QString &toCodazi, const QString &toCfd);
// Adds the totals into the section SX rows of (codazi, cfd); creates its 31 rows when it has none,
// and makes up a partial section whole where the totals bring an amount to a row it lacks. An
// empty box (Null or blank) is taken as 0 and gets its total. Whether any amount other than 0
// was added.
bool foldSx(db::Database &database, const SxTotals &totals, const QString &codazi,
            const QString &cfd);

// Writes both families into FR_43/FR_64/FR_71 and FR_44/FR_65/FR_73 of the cover page, when
// there is one.
void recountCounters(db::Database &database, const QString &codazi, const QString &cfd);

// A merge refused before anything is written; the text is the message shown to the user.
class MergeRefused : public std::runtime_error
{
public:
    explicit MergeRefused(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// A company code is one number space for declarations and agents: the merge re-codes every payee
// of a branch's code and files rows under the absorbing code, so a code that another fiscal code
// also holds would carry that other company's payees along. The message naming the code and both
// fiscal codes for the first such code among the absorbing declaration and the branches; empty
// when there is none.
QString companyCodeClash(db::Database &database, const CompanyKey &absorbing,
                         const QList<CompanyKey> &branches);

// Where the absorbing declaration is a cover page the reload loaded beside another of its fiscal
// code (loaded_copies.h) and a branch of that fiscal code is not, the box the window shows before
// the rows are chosen: the absorbing company is the file's, and the merge would delete the other
// cover page with what the file does not carry; choose that one as the absorbing company. The
// clerk goes on (Si) or goes back (No, the button the box stands on). Empty where there is
// nothing to say. Reads only.
QString copyAbsorbingWarning(db::Database &database, const CompanyKey &absorbing,
                             const QList<CompanyKey> &branches);

// A recorded copy whose original stands (loaded_copies.h) takes in no declaration but its
// original, so that copied rows never become a declaration's of its own: the message refusing a
// merge of any other declaration into it, naming the declaration to merge into; empty where the
// absorbing declaration may take in every branch. Reads only.
QString copyTakesOnlyItsOriginal(db::Database &database, const CompanyKey &absorbing,
                                 const QList<CompanyKey> &branches);

// The rows of each key that the branches bring and that the absorbing declaration holds (or
// another branch brings) under another company code, every row with its tick, and section SX
// where a branch brings amounts to it (or a reloaded copy, branch or absorbing, meets one). The
// ticks are those the window opens with: every row and the sum, but where a reloaded copy meets
// the declaration it was loaded from, whose rows and section SX are kept (Choice::keepOriginal).
// Reads only.
rowchoice::Choice mergeChoice(db::Database &database, const CompanyKey &absorbing,
                              const QList<CompanyKey> &branches);

// What a merge did where rows of one key met under two company codes.
struct MergeOutcome
{
    rowchoice::Choice choice; // as the clerk left it
    bool stop = false;        // the clerk stopped: nothing changed
    QStringList changed;      // the rows changed meanwhile: nothing changed
    // The declarations chosen that no longer stood so before any row was read: nothing changed.
    QStringList gone;
    // The payees the absorbing declaration holds with two or more certifications whose later
    // ones hold amounts the file does not carry (once_per_payee.h), as lines.
    QStringList oncePerPayee;
    // Whether an amount of the branches' section SX other than 0 reached the absorbing one.
    bool sxAdded = false;
    bool done = false;
    bool stopped() const { return stop; }
};

// Merges the branches, in the order given, into the absorbing declaration: payees,
// certifications, section ST lines, section SX amounts, agents and their sections under the
// branch's fiscal code, and the rows the branch alone held there (declaration_rows.h); deletes the
// branches' cover pages and recounts the absorbing declaration's counters. Where what the branches
// bring meets rows of the same key under another company code, `ask` is asked once before
// anything changes: each unticked row goes (the declaration's deleted, a branch's dropped with its
// cover page), section SX is added, kept or taken from the branches (their sum, the first
// branch's rows taken whole and the rows it lacks from the others) as the clerk set it, and a stop
// changes nothing; with no `ask` every row stays and section SX is added. A registry row a branch
// brought whose rows met were all unticked goes where the absorbing declaration presents that
// agent under another code. The rows are read again inside the transaction: where they are no
// longer those shown, nothing changes and `changed` says what differs. All or nothing: on any
// failure the database is left as it was and the error is thrown (db::DbError, or MergeRefused for
// a company code another fiscal code holds).
// A branch payee whose fiscal code the absorbing company already has stays where it is. The
// absorbing declaration's section ST and SX flags follow the rows it ends with. An absorbing
// declaration the reload recorded as a copy (loaded_copies.h) stays recorded only where every
// branch is one as well.
MergeOutcome mergeBranches(db::Database &database, const CompanyKey &absorbing,
                           const QList<CompanyKey> &branches, SxTotals &totals,
                           const declrows::ChoiceAsk &ask = {});

// The lines the closing message adds on the rows of one key met: what stayed and what went, and
// section SX as it ended (amounts added only where some were). Empty when none met.
QString mergeReport(const MergeOutcome &outcome);

} // namespace branch
