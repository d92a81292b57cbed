#pragma once

// The reconciliation forms: one employee form (four pages) or one self-employment form (one page)
// whose amount boxes hold the totals of a list of certifications. What needs no window lives
// here: the totals and the fields they sum, the lists of a company's certifications, and the
// pages printed from the totals.

#include "page_items.h"
#include "work_list.h"

#include <QImage>
#include <QString>
#include <array>
#include <span>

namespace reconciliation {

// The totals of one form, indexed by field number: dip1[7] is the total of LDIP1_7. Entry 0 and
// the entries of the fields that are not summed stay 0.
struct Totals
{
    std::array<double, 77> dip1{};
    std::array<double, 130> dip2{};
    std::array<double, 145> dip3{};
    std::array<double, 74> dip4{};
    std::array<double, 23> aut{};

    // The total of a field by its name ("LDIP3_9", "LAUT_4"); 0 for a name that is not one.
    double of(const QString &field) const;
};

// A run of field numbers, first to last.
struct Range
{
    int first, last;
};

// A certification table: its field prefix, its last field number and the numbers it sums.
struct Table
{
    const char *prefix;
    int last;
    std::span<const Range> summed;
};
// QUADROLDIP1 to QUADROLDIP4, then QUADROLAUT.
std::span<const Table> tables();
bool summed(const Table &table, int field);

void zero(Totals &totals);
// Adds one employee certification, read from its four rows (QUADROLDIP1 to QUADROLDIP4), to the
// totals. A summed field without a value, or that is no number, raises the run-time's error
// (94, 13) and leaves the totals as they were: a form never holds part of a certification.
void addEmployee(Totals &totals, std::span<const layout::FieldReader, 4> rows);
// The same for a self-employment certification (QUADROLAUT).
void addSelfEmployment(Totals &totals, const layout::FieldReader &row);

// The lists of one company's certifications, in the order they are totalled; each list's modules
// count the payees of the company's own employees (an heir's certification counting on its own)
// and every certification otherwise. entries[i].module is NCOMUNICAZ. The employee lists name in
// leftOut the certifications their walk of payees and heirs does not reach.
worklist::Result ownEmployees(const QString &codazi, const QString &cfd);
worklist::Result agentsEmployees(const QString &codazi, const QString &cfd);
worklist::Result ownSelfEmployed(const QString &codazi, const QString &cfd);
worklist::Result agentsSelfEmployed(const QString &codazi, const QString &cfd);

// A company's two lists of one kind, its own certifications and its agents', read from one view
// of the database: an agent that another program moves to or from the company meanwhile is in
// exactly one of them or named as left out, as the database stood before the move or after it.
struct Passes
{
    worklist::Result own, agents;
};
Passes employeePasses(const QString &codazi, const QString &cfd);
Passes selfEmployedPasses(const QString &codazi, const QString &cfd);

// What the head of a form names: the modules totalled and the declarant's and agent's codes of
// the last certification read.
struct Head
{
    double modules = 0;
    QString cfd, cfs;
};

// The pages of the employee form and the self-employment page, each over its image already
// painted, into the printer's current job and ended by a new page. truncated is 1 for amounts
// with their decimals. Errors of the printer reach the caller.
void printEmployeePage1(const Totals &totals, const Head &head, int truncated);
void printEmployeePage2(const Totals &totals, int truncated);
// Pages 3 and 4 hold the totals in the boxes where the certification's pages print the same
// amounts; rounded boxes carry whole units in either mode.
void printEmployeePage3(const Totals &totals, int truncated);
void printEmployeePage4(const Totals &totals, int truncated);
// The self-employment page sets the sheet to A4 and paints its own image.
void printSelfEmploymentPage(const Totals &totals, const Head &head, int truncated,
                             const QImage &image);

// The printer's paper set to A4 when it is on another size.
void ensureA4();

} // namespace reconciliation
