#pragma once

// The cover pages that share one declarant's fiscal code. A payroll export can give two company
// codes of one declarant a cover page each (a head office and its branch), and a telematic file
// carries one declaration for each declarant: the office merges them with the branch merge, into
// the declaration whose cover page is the declarant's own, as the merge deletes the cover pages
// of the companies it absorbs. The telematic run, the imports and their words read them here.

#include "db/database.h"

#include <QList>
#include <QString>
#include <QStringList>

struct SharedFiscalCode
{
    QString cfd;       // the fiscal code, trimmed
    QStringList lines; // each cover page's declaration line (code, fiscal code, name), by code
    // The company code whose cover page is the declarant's own, when the names tell it or when
    // it is the only one the reload did not load beside another (loaded_copies.h); empty when
    // neither tells.
    QString own;
    // The company codes whose cover pages the reload loaded beside another of the fiscal code.
    QStringList copies = {};
    // The company code a telematic run wrote of the fiscal code, the others left out; empty
    // elsewhere.
    QString written = {};
};

// A declaration's line as the lists of declarations show it: the company code, a blank, the
// fiscal code trimmed and padded to 16, a blank, the name (a natural person's followed by a blank
// and the first name).
QString declarationLine(const QString &codazi, const QString &cfd, const QString &surname,
                        const QString &firstName, const QString &sex);

// Every fiscal code that more than one cover page holds, in the order of the codes; only those
// among `cfds` when it is given (compared as the tables compare them). The declarant's own cover
// page is looked for among those not recorded as copies: the one left, or the one their names
// tell.
QList<SharedFiscalCode> sharedFiscalCodes(db::Database &database, const QStringList &cfds = {});

// Which of the declaration lines of one fiscal code is the declarant's own cover page: the one
// whose name, as a whole, every other begins with and goes on from ("ALFA SRL" beside "ALFA SRL
// FILIALE BARI"), as a branch is named after the company. Its company code; empty when the names
// do not tell (all alike, or none the start of the others).
QString ownCoverPage(const QStringList &lines);

// A fiscal code as the tables compare it: trimmed, in capitals.
QString fiscalCodeKey(const QString &cfd);

// Of the cover page (codazi, cfd), where the reload recorded it as a copy whose original stands
// (the declaration holding the original's rows has a cover page, under whatever fiscal code): that
// declaration's company code. Empty where the cover page is no recorded copy or its original went:
// such a declaration is one of its own. A file never carries a copy beside its original.
QString standingOriginal(db::Database &database, const QString &codazi, const QString &cfd);
