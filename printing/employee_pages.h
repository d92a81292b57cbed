#pragma once

#include "page_items.h"

// Page 1 of an employee certification, over its image already painted, into the printer's current
// job, ended by a new page. read gives the fields of the certification's rows, of the payee's row
// and NCOMUNICAZ of the work list; payeeFound says whether the payee's row was found. The page
// marks nothing: the caller marks the certification once the job holding it has ended. Errors
// (the printer's, an amount without a value) reach the caller.
void printEmployeePage1(const layout::FieldReader &read, bool payeeFound, int truncated);

// The certificate number at the head of pages 2 to 4: the last 12 digits of the work list's
// NCERTIF in the single-declaration print, of the certification's ordinal among its payee's
// otherwise.
QString certificateNumber(bool singleDeclaration, const QString &ncertif, double ordinal);

// Page 2 of an employee certification, as page 1: the payee's code when its row was found, the
// certificate number and the severance-pay boxes.
void printEmployeePage2(const layout::FieldReader &read, bool payeeFound,
                        const QString &certificate, int truncated);

// Page 3: the head of page 2, the remaining boxes of the second row and the social-security boxes
// of the third. The months and the character boxes are printed as transparent text.
void printEmployeePage3(const layout::FieldReader &read, bool payeeFound,
                        const QString &certificate, int truncated);

// Page 4: the head of page 2 and the tax-assistance boxes of the fourth row, with the marks of
// the lines whose amounts all lie below one euro worked out from the amounts themselves.
void printEmployeePage4(const layout::FieldReader &read, bool payeeFound,
                        const QString &certificate, int truncated);
