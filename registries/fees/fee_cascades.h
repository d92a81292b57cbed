#pragma once

#include "db/database.h"
#include "registry_rules.h"

#include <QString>

namespace registries {

// The self-employed payees are one registry for every company of the year: a payee's fiscal code
// reaches its certifications in every declaration, so a change of code and a deletion are carried
// into all of them. Each runs as one transaction: a failure part way leaves every table as it was
// and is passed on to the caller.

// Gives a payee a new fiscal code: its certifications first, its row last; then recounts the
// self-employed payees of each declaration that holds a certification under either code. False,
// with nothing changed, when the payee's row is not there (another workstation deleted it
// meanwhile).
bool changeFeePayeeCode(db::Database &database, const QString &oldCode, const QString &newCode);

// Deletes a payee's certifications of every declaration and its row, and recounts the
// self-employed payees of each declaration that held one of them. False, with nothing deleted,
// when the payee's row is not there.
bool deleteFeePayee(db::Database &database, const QString &code);

} // namespace registries
