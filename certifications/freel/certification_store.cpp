/*
 * Writes or deletes one QUADROLAUT row and brings the cover page's payee count into line inside
 * the same transaction. Storing checks the declaration and the payee first, then seeks the
 * five-part key and adds or edits the row; deleting seeks the same key and refuses when nothing is
 * found. An exception leaves before the commit, so row and count stay as they were.
 */
#include "certification_store.h"

#include "db/database.h"
#include "db/recordset.h"
#include "masks.h"
#include "payee_counts.h"
#include "shared/archive_rows.h"
#include "shared/store_table.h"
#include "vb.h"

namespace freel {

namespace {

// The count of payees follows the table, read inside the caller's transaction: another
// workstation may have stored or deleted the same payee's certifications since the window
// listed them.
void recountPayees(db::Database &database, const DeclarationKey &declaration,
                   const std::function<void()> &counting)
{
    // The callback is empty when the caller passes none, and calling an empty std::function throws
    // std::bad_function_call.
    if (counting)
        counting();
    payeecount::recount(database, payeecount::Family::SelfEmployment, declaration.codazi,
                        declaration.cfd);
}

} // namespace

qlonglong storeCertification(db::Database &database, const DeclarationKey &declaration,
                             const CertificationKey &key, const CertificationEntry &entry,
                             const std::function<void()> &counting, db::Recordset *loaded)
{
    db::Transaction transaction(database);
    // Declaration and payee are checked before a row is touched, so a refusal leaves no edit
    // pending.
    archive::requireLoadedDeclaration(database, declaration.codazi, declaration.cfd,
                                      declaration.identity);
    certif::requireSelfEmployedPayee(database, key.cfp);
    certif::StoreTable table(database, QStringLiteral("QUADROLAUT"), loaded);
    db::Recordset &rs = *table;
    rs.seek({key.codazi, key.cfd, key.cfs, key.cfp, key.seq});
    // A stored certification that has gone is not written again as a new one.
    if (rs.noMatch() && key.seq != 0)
        certif::certificationGone();
    const bool adding = rs.noMatch();
    if (adding) {
        // SEQ is not set here: it is read back from the row further down and returned to the
        // caller.
        rs.addNew();
        rs.setValue(QStringLiteral("CODAZI"), key.codazi);
        rs.setValue(QStringLiteral("CFD"), key.cfd);
        rs.setValue(QStringLiteral("CFS"), key.cfs);
        rs.setValue(QStringLiteral("CFP"), key.cfp);
    } else {
        rs.edit();
    }
    try {
        rs.setValue(QStringLiteral("LAUT_1"), entry.reason);
        rs.setValue(QStringLiteral("LAUT_2"), entry.year);
        rs.setValue(QStringLiteral("LAUT_3"),
                    entry.advance ? QStringLiteral("1") : QStringLiteral("0"));
        // Numbers outside the amount range are skipped, so the map cannot overwrite the reason,
        // the year or the tick.
        for (const auto &[n, text] : entry.amounts)
            if (isAmountField(n))
                rs.setValue(QStringLiteral("LAUT_%1").arg(n), amountValue(text));
        const qlonglong seq = rs.value(QStringLiteral("SEQ")).toLongLong();
        rs.update();
        // An edited row leaves the payee's number of certifications unchanged, so no recount is
        // needed.
        if (adding)
            recountPayees(database, declaration, counting);
        transaction.commit();
        return seq;
    } catch (...) {
        // The recordset may be the caller's own and outlive this call, so it must not stay in edit
        // mode.
        if (rs.editMode() != db::EditMode::None)
            rs.cancelUpdate();
        throw;
    }
}

void deleteCertification(db::Database &database, const DeclarationKey &declaration,
                         const CertificationKey &key, const std::function<void()> &counting)
{
    db::Transaction transaction(database);
    db::Recordset rs = certif::keyedTable(database, QStringLiteral("QUADROLAUT"));
    rs.seek({key.codazi, key.cfd, key.cfs, key.cfp, key.seq});
    if (rs.noMatch())
        certif::certificationGone();
    rs.deleteRecord();
    rs.close();
    recountPayees(database, declaration, counting);
    transaction.commit();
}

} // namespace freel
