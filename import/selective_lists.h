#pragma once

// The two lists of txpickin: the companies of the export (each declarant followed by the agents
// it presents) and the payees of the chosen company, as rows of fixed columns, and the choice
// read back from a company row. Codes are shown in the one form the import compares them in.

#include "selective_import.h"

#include <QStringList>

namespace payroll {

// One row per declarant of FRONTE.T07, each followed by one row per agent of SOSTITUT.T07 that
// it presents.
QStringList companyRows(const QString &folder);

// True for an agent row (its first four columns are blank).
bool isAgentRow(const QString &row);

// The choice of a company row: the seven values of the heading; section, check box and payees
// are left as they are.
void selectCompany(const QString &row, Selection &selection);

// The employee payees of the company (ANAGPERC.T07), or the self-employed payees that have a
// certification of the company (ANAGPARC.T07 and PARCELLE.T07), in file order.
QStringList payeeRows(const QString &folder, Section section, const QString &codaziSel);

// The fiscal code of a payee row.
QString payeeCode(const QString &row);

} // namespace payroll
