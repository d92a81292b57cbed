#pragma once

// The writing of the self-employment certifications, apart from the window that types them: a
// certification and the count of payees on its declaration's cover page change together or not
// at all.

#include "db/recordset.h"
#include "shared/cover_counters.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <map>

namespace db {
class Database;
}

namespace freel {

// The cover page that counts the payees: the declaration's company code and fiscal code; and,
// where a page chose it, the identity of the cover page it loaded (-1 where none did).
struct DeclarationKey
{
    QString codazi;
    QString cfd;
    qint64 identity = -1;
};

// One certification: the company and agent presenting it, the payee, and its SEQ (0 for one not
// yet stored).
struct CertificationKey
{
    QString codazi;
    QString cfd;
    QString cfs;
    QString cfp;
    qlonglong seq = 0;
};

// The entry page as typed: the payment reason (LAUT_1), the year (LAUT_2), the advance tick
// (LAUT_3) and the amount boxes by field number.
struct CertificationEntry
{
    QString reason;
    QString year;
    bool advance = false;
    std::map<int, QString> amounts;
};

// The field numbers of the amount boxes of a certification.
bool isAmountField(int n);

// An amount box's text as the number the table keeps, and a stored counter read as a number: as
// in every certification program.
using certif::amountValue;
using certif::counterValue;

// Stores the certification: a new row when none has its key, the same row otherwise. A new row
// has the cover page's count of payees (FR_44, FR_65, FR_73) counted again from the tables inside
// the same transaction (payee_counts.h); `counting` runs just before, for the window's progress
// line. Returns the SEQ of the row.
// `loaded`, when given, is the table (index CHIAVE) through which the page read the
// certification: storing through it refuses to write over a change another program made since.
// A certification whose declaration or payee is no longer in the archive, and a stored one
// (seq not 0) that is itself no longer there, are refused with error 3021 and nothing written;
// one whose declaration was deleted and made again since the page loaded it, with
// archive::DeclarationMadeAgain.
qlonglong storeCertification(db::Database &database, const DeclarationKey &declaration,
                             const CertificationKey &key, const CertificationEntry &entry,
                             const std::function<void()> &counting = {},
                             db::Recordset *loaded = nullptr);

// Deletes the certification and counts the cover page's payees again; `counting` runs just
// before. A certification no longer in the archive is refused with error 3021 and nothing
// changed.
void deleteCertification(db::Database &database, const DeclarationKey &declaration,
                         const CertificationKey &key, const std::function<void()> &counting = {});

} // namespace freel
