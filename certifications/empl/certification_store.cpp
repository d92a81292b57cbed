/*
 * Converts the texts of the entry boxes into stored values and writes or deletes the four rows of
 * a certification. The write runs through tables 1 to 4 in order, because the row added to the
 * first supplies the SEQ under which the other three are stored. Declaration and payee are
 * required before the first row is touched, and the payee count is made after the last one, still
 * ahead of the commit, so it sees the new rows.
 */
#include "certification_store.h"

#include "masks.h"
#include "payee_counts.h"
#include "shared/archive_rows.h"
#include "shared/cover_counters.h"
#include "shared/store_table.h"
#include "vb.h"

namespace empl {

namespace {

// Keeps as many characters from the right as `zeros` has: "00" with "7" gives "07", with an empty
// text "00", and with "123" it gives "23", the front being lost.
QString lastOf(const QString &zeros, const QString &text)
{
    return vb::Right(zeros + text, int(zeros.size()));
}

// The declaration's count of payees follows the rows the telematic file will carry, read from the
// table inside the caller's transaction: another workstation may have changed them since the
// window listed them.
void recountPayees(db::Database &database, const Declarant &declarant,
                   const std::function<void()> &counting)
{
    if (counting)
        counting();
    payeecount::recount(database, payeecount::Family::Employee, declarant.codazi, declarant.cfd);
}

QString tableName(int t)
{
    return QStringLiteral("QUADROLDIP%1").arg(t);
}

} // namespace

QVariant storedValue(StoreRule rule, const QString &text)
{
    switch (rule) {
    case StoreRule::Number:
        return certif::amountValue(text);
    case StoreRule::DigitText: {
        // Twenty digits are more than a number column keeps exactly.
        const QVariant v = VALORENUMERICO(text);
        // Digits come back as a string; a result of another type is stored as "0".
        if (v.typeId() != QMetaType::QString)
            return QStringLiteral("0");
        QString digits = vb::Trim(v.toString());
        digits.remove(QLatin1Char(' '));
        return digits;
    }
    case StoreRule::YearText:
        return lastOf(QStringLiteral("0000"), vb::Trim(text));
    case StoreRule::TwoDigitText:
        return lastOf(QStringLiteral("00"), vb::Trim(text));
    case StoreRule::DateText:
        // Positions count from 1: "25/12/2005" becomes "20051225", and an unfilled "00/00/0000"
        // becomes "00000000".
        return vb::Mid(text, 7, 4) + vb::Mid(text, 4, 2) + vb::Mid(text, 1, 2);
    case StoreRule::TrimmedText:
        return vb::Trim(text);
    case StoreRule::TextAsTyped:
        return text;
    default:
        // Check boxes, month blocks and day-month pairs need more than one text, so MEMORIZZADATI
        // builds their values itself and does not come here for them.
        return QVariant();
    }
}

QString dayMonthValue(const QString &day, const QString &month)
{
    // Day "5" and month "3" give "0305"; two empty boxes give "0000".
    return lastOf(QStringLiteral("00"), vb::Trim(month)) +
           lastOf(QStringLiteral("00"), vb::Trim(day));
}

QString monthsValue(bool all, const std::array<bool, 12> &ticked)
{
    QString months(12, QLatin1Char('0'));
    if (!all)
        for (int k = 0; k < 12; ++k)
            months[k] = ticked[k] ? QLatin1Char('0') : QLatin1Char('1');
    return months;
}

qlonglong storeCertification(db::Database &database, const CertificationKey &key,
                             const CertificationValues &values, const Declarant &declarant,
                             const std::function<void()> &counting, const LoadedParts &loaded)
{
    db::Transaction transaction(database);
    archive::requireLoadedDeclaration(database, declarant.codazi, declarant.cfd,
                                      declarant.identity);
    certif::requireEmployeePayee(database, key.codazi, key.cfp);
    qlonglong seq = key.seq;
    bool added = false;
    for (int t = 1; t <= 4; ++t) {
        certif::StoreTable table(database, tableName(t), loaded[std::size_t(t)]);
        db::Recordset &rs = *table;
        db::PendingEditGuard guard(rs);
        // For a new certification seq is still 0 at table 1; from table 2 on it is the number that
        // table 1 supplied.
        rs.seek({key.codazi, key.cfd, key.cfs, key.cfp, seq});
        // A missing first row means the certification itself is gone. A missing row in tables 2 to
        // 4 is a lacking part and is added below.
        if (t == 1 && seq != 0 && rs.noMatch())
            certif::certificationGone();
        if (rs.noMatch()) {
            added = true;
            rs.addNew();
            rs.setValue(QStringLiteral("CODAZI"), key.codazi);
            rs.setValue(QStringLiteral("CFD"), key.cfd);
            rs.setValue(QStringLiteral("CFS"), key.cfs);
            rs.setValue(QStringLiteral("CFP"), key.cfp);
            // The new SEQ can be read from the record as soon as addNew has run, before update.
            if (t == 1)
                seq = rs.value(QStringLiteral("SEQ")).toLongLong();
            else
                rs.setValue(QStringLiteral("SEQ"), seq);
        } else {
            rs.edit();
        }
        for (auto it = values[t].cbegin(); it != values[t].cend(); ++it)
            rs.setValue(it.key(), it.value());
        rs.update();
    }
    // A new certification, or a part added to one that lacked it, may give the file a module.
    if (added)
        recountPayees(database, declarant, counting);
    transaction.commit();
    return seq;
}

void deleteCertification(db::Database &database, const CertificationKey &key,
                         const Declarant &declarant, const std::function<void()> &counting)
{
    db::Transaction transaction(database);
    bool removed = false;
    for (int t = 1; t <= 4; ++t) {
        db::Recordset rs = certif::keyedTable(database, tableName(t));
        rs.seek({key.codazi, key.cfd, key.cfs, key.cfp, key.seq});
        // Missing parts are passed over; the deletion is refused only when none of the four rows
        // was there.
        if (!rs.noMatch()) {
            rs.deleteRecord();
            removed = true;
        }
        rs.close();
    }
    if (!removed)
        certif::certificationGone();
    recountPayees(database, declarant, counting);
    transaction.commit();
}

} // namespace empl
