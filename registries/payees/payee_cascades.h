#pragma once

#include "db/database.h"
#include "registry_rules.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace registries {

// The company a payee is filed under: its code, the fiscal code of the declarant that presents
// it, and its own fiscal code (the agent's, or the declarant's again). The certifications of the
// company's payees carry all three.
struct PayeeCompany
{
    QString codazi;
    QString cfd;
    QString cfs;
};

// The heirs of a payee of a company: the fiscal codes of the rows of type "E" that name it as
// the deceased, in fiscal-code order.
QStringList payeeHeirs(db::Database &database, const QString &codazi, const QString &cfp);

// The heirs that go with a payee when it is deleted: those of a deceased payee (type "X", read
// trimmed and in either case), none for any other. The question before the deletion and the
// deletion read the type by this one rule, so that what is asked is what is done.
QStringList heirsDeletedWith(db::Database &database, const QString &codazi, const QString &cfp);

// Gives a payee a new fiscal code: its certifications of the company, its heirs' link to it and
// the heirs' certifications' link, and last its own row; then recounts the employee counters of
// each declaration that holds a certification of the payee, under either code, or of its heirs. One
// transaction: a failure half-way leaves everything as it was. False, with nothing changed, when
// the payee's row is not there.
bool changePayeeCode(db::Database &database, const PayeeCompany &company, const QString &oldCfp,
                     const QString &newCfp);

struct PayeeDeletion
{
    bool found = false;
    bool heirs = false;
    qint64 counted = 0;
};

// Deletes a payee with its certifications of the company and, when it is deceased, its heirs and
// theirs; then recounts the declaration and writes its three counters of payees with
// certifications. One transaction: a failure half-way leaves everything as it was. `recounting`,
// when given, is called once the rows are gone and the recount begins, for the window's caption.
PayeeDeletion deletePayee(db::Database &database, const PayeeCompany &company, const QString &cfp,
                          const QString &declarantCodazi,
                          const std::function<void()> &recounting = {});

} // namespace registries
