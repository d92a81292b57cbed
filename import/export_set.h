#pragma once

// Checks of a set of payroll export files as a whole, made before an import writes or deletes
// anything: names that clash by case, fields that cannot be read, records of companies the cover
// pages do not carry, and company codes that would stand for two companies.

#include "export_reader.h"

#include "db/database.h"

#include <QStringList>

#include <utility>

namespace payroll {

// One message for each export file found in the folder under more than one spelling ("FRONTE.T07"
// and "fronte.t07"): which of them the import would read is a matter of chance.
QStringList caseClashes(const QString &folder);

// The records of the full import's files that name companies, as read for one run (none for a
// missing file).
struct CompanyFiles
{
    const ExportRecords &fronte, &sostitut, &anagperc, &parcelle, &quadst, &quadip1;
};

// One message for each file holding a record whose company FRONTE.T07 does not carry: a
// declaration's rows under its code and fiscal code, an agent's under the agent's own code and
// the fiscal code of a declaration that presents it (SOSTITUT.T07), an agent presented by a
// company of FRONTE.T07. The cover-page step only replaces the declarations of FRONTE.T07, so
// such rows would be added on top of those already stored. Also one for each certification or
// section ST file holding a record under a declarant's company code whose CFS is not the
// declarant's (an agent's rows stand under the agent's own code), or under an agent's company
// code whose CFS is not the agent's: no run would ever send or print it.
QStringList foreignCompanies(const CompanyFiles &files);

// The keys of FRONTE.T07 (company code, declarant's fiscal code) or of SOSTITUT.T07 (company code,
// agent's fiscal code), in file order, as the records give them.
using CompanyKeys = QList<std::pair<QString, QString>>;
// One message for each company code that the files themselves give two fiscal codes: twice in
// FRONTE.T07, twice in SOSTITUT.T07, or in both. The import of such a set would store rows under a
// company code and a fiscal code that no cover page of the set has: every import refuses it.
QStringList fileCodeClashes(const CompanyKeys &fronte, const CompanyKeys &sostitut);

// A company code is one number space for declarations and agents. One message for each code of
// FRONTE.T07 or SOSTITUT.T07 that another fiscal code already holds, in the files themselves or in
// the database once the declarations of FRONTE.T07 have replaced their stored selves (their
// agents go with them).
QStringList companyCodeClashes(db::Database &database, const ExportRecords &fronte,
                               const ExportRecords &sostitut);

// The same rule for a selective import, which adds the declarant's cover page when it is missing
// and writes the chosen agent: the message when the declarant's code (with the fiscal code of its
// cover page in FRONTE.T07) or the agent's code is held by another fiscal code; empty otherwise.
// An empty agent code means the declarant was chosen.
QString selectiveCodeClash(db::Database &database, const QString &codazi, const QString &cfd,
                           const QString &agentCode, const QString &agentCfs);

// Who else holds a company code in the database: the message naming the other fiscal code, empty
// when nobody does. `cfd` is the declaration's fiscal code and `cfs` the agent's that may hold
// the code already (the row the caller writes over); a null one means any holder of that kind
// clashes. Agents presented by a company of `leaving` are about to go and are not counted.
QString codeHolder(db::Database &database, const QString &code, const QString &file,
                   const QString &ownCf, const QString &cfd, const QString &cfs,
                   const QStringList &leaving = {});

} // namespace payroll
