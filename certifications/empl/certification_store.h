#pragma once

// Writing and deleting a certification's four rows, with the cover page's counter of payees
// that have employee certifications, each in one transaction: a failure leaves the database as
// it was and is raised to the caller. The counter is counted again from the tables inside that
// transaction, as every program counts it (payee_counts.h).

#include "certification_fields.h"
#include "db/database.h"
#include "db/recordset.h"

#include <QVariantMap>
#include <array>
#include <functional>

namespace empl {

struct CertificationKey
{
    QString codazi, cfd, cfs, cfp;
    qlonglong seq = 0; // 0 for a certification not yet stored
};

// The fields to write into each table (index 1 to 4), by name.
using CertificationValues = std::array<QVariantMap, 5>;

// The declarant whose cover page counts the payees: DICHSEL, its fiscal code and its code; and,
// where a page chose it, the identity of the cover page it loaded (-1 where none did).
struct Declarant
{
    QString codazi, cfd;
    qint64 identity = -1;
};

// The tables (index CHIAVE) through which the page read the certification's parts, by part (index
// 1 to 4); none where no page stands behind the store.
using LoadedParts = std::array<db::Recordset *, 5>;

// Adds the certification (seq 0) or updates its four rows, a part found missing being added;
// when a row was added the declarant's counters are counted again (`counting` runs just before,
// for the window's progress line). Returns the SEQ. A
// certification whose declaration or payee is no longer in the archive, and an update of one no
// longer there, are refused with error 3021 and nothing written; one whose declaration was
// deleted and made again since the page loaded it, with archive::DeclarationMadeAgain. Stored
// through the `loaded` tables, a part another program changed since the page read it is refused
// with 3197, and none of the four is written.
qlonglong storeCertification(db::Database &database, const CertificationKey &key,
                             const CertificationValues &values, const Declarant &declarant,
                             const std::function<void()> &counting = {},
                             const LoadedParts &loaded = {});

// Deletes the four rows and counts the declarant's counters again (`counting` runs just before).
// A certification no longer in the archive is refused with error 3021 and nothing changed.
void deleteCertification(db::Database &database, const CertificationKey &key,
                         const Declarant &declarant, const std::function<void()> &counting = {});

// The form a box's text is stored in, by the field's rule.
QVariant storedValue(StoreRule rule, const QString &text);
QString dayMonthValue(const QString &day, const QString &month);
// Twelve characters, January first: "0" for a month ticked, "1" for one not; all "0" when the
// block's all-months box is ticked.
QString monthsValue(bool all, const std::array<bool, 12> &ticked);

} // namespace empl
