/*
 * Builds the list of a declaration's certifications, owner by owner, and writes it to the table
 * TABAPPOSTAMPA. Each row read becomes an entry with its module number, its keys, its printed flag
 * and a fixed-width line for picking. Employee certifications are reached through payees and their
 * heirs, so a second pass over the owner's rows finds those the walk missed; self-employment ones
 * are read straight from the owner. Rows that cannot be listed end up as text lines with a reason,
 * gathered beside the entries and shown by a separate call.
 */
#include "work_list.h"

#include "db/database.h"
#include "platform/dialogs.h"
#include "shared_state.h"
#include "vb.h"
#include "work_list_queries.h"

#include <QSet>
#include <span>

namespace worklist {

namespace {

using namespace worklistsql;

// An owner of the walk, and whether it is one of the declaration's agents (every owner but the
// first), whose lines the lists lay out narrower.
struct Owner : worklistsql::Owner
{
    bool agent;
};

QList<Owner> owners(const QString &codazi, const QString &cfd)
{
    QList<Owner> list;
    // The list is empty only while the first owner is being added, so that one gets agent false
    // and the rest true. The order given by printedOwners therefore decides the layout.
    for (const worklistsql::Owner &owner : worklistsql::printedOwners(DATABASE, codazi, cfd))
        list.append({owner, !list.isEmpty()});
    return list;
}

QString digits(double number, int width)
{
    // The number is cut to an integer, padded with zeros and trimmed from the left: 12 in width 10
    // gives "0000000012", while 12345 in width 4 keeps only "2345".
    return vb::Right(QString(width, u'0') + QString::number(qint64(number)), width);
}

QString fit(const QString &text, int width)
{
    // The last argument allows cutting: "ROSSI" in 8 gains three blanks, and a longer text loses
    // its end, so the columns after it stay put.
    return text.leftJustified(width, u' ', true);
}

QString name(const QString &surname, const QString &firstName)
{
    return vb::Trim(surname) + u' ' + vb::Trim(firstName);
}

// Columns 48 to 162: the name, and the declaration that presents an agent.
QString nameBlock(const QString &fullName, int width, bool agent, const QString &presenter)
{
    // Both forms fill 115 characters, 45 + 70 for an agent and width + (115 - width) otherwise. An
    // agent's name gets 45 whatever width says.
    if (agent)
        return fit(fullName, 45) + fit(QStringLiteral(" Az.pres.") + presenter, 70);
    return fit(fullName, width) + QString(115 - width, u' ');
}

QString printedFlag(const db::Recordset &rs, const char *field)
{
    // A blank flag counts as not printed; any other value is returned as stored, untrimmed.
    const QString flag = rs.text(QString::fromLatin1(field));
    return vb::Trim(flag).isEmpty() ? QStringLiteral("N") : flag;
}

QString pickLine(const Entry &e, const QString &names)
{
    // Before the names come 28 characters (6 blanks, a one-letter flag, 8 blanks, 10 digits, 3
    // separators) plus codazi and cfp. The names start at column 48 only if those two codes take
    // 19 together, since they go in here without padding.
    QString line = QString(6, u' ') + e.printed + QString(8, u' ') + digits(e.module, 10) + u' ' +
                   e.codazi + u' ' + e.cfp + u' ' + names + digits(e.module, 10) + e.codazi +
                   fit(vb::Trim(e.cfd), 16) + fit(vb::Trim(e.cfs), 16) + fit(vb::Trim(e.cfp), 16) +
                   digits(e.seq.toDouble(), 10);
    if (e.ordinal > 0)
        line += digits(e.ordinal, 10);
    return line;
}

// One object serves all the owners of a declaration: the previous payee, the module and the
// ordinal carry over from one owner to the next, so the numbering does not restart at an agent.
class EmployeeList
{
public:
    EmployeeList(const QString &codazi, const QString &cfd) : codazi(codazi), cfd(cfd) {}

    void payees(const Owner &owner)
    {
        db::Recordset payees = DATABASE.openQuery(PAYEES, {owner.codazi});
        for (; !payees.eof(); payees.moveNext()) {
            const QString payee = payees.text(QStringLiteral("CFP"));
            // The name is narrower for agents and heirs, but nameBlock pads it to the same total,
            // so the keys after it do not move.
            certifications(
                owner, payee,
                name(payees.text(QStringLiteral("PERC_1")), payees.text(QStringLiteral("PERC_2"))),
                owner.agent ? 45 : 61);
            // The heirs are copied out and their recordset closed before certifications() opens
            // queries of its own. Their rows follow directly after those of the payee they belong
            // to.
            db::Recordset heirs = DATABASE.openQuery(HEIRS, {owner.codazi, payee});
            QList<QPair<QString, QString>> found;
            for (; !heirs.eof(); heirs.moveNext())
                found.append({heirs.text(QStringLiteral("CFP")),
                              name(heirs.text(QStringLiteral("PERC_1")),
                                   heirs.text(QStringLiteral("PERC_2")))});
            heirs.close();
            for (const auto &[heir, heirName] : found)
                certifications(owner, heir, heirName, 45);
        }
        payees.close();
        // Must come after the loop, because it compares the owner's rows with the entries
        // collected so far.
        unlisted(owner);
    }

    Result result;

private:
    void certifications(const Owner &owner, const QString &cfp, const QString &fullName, int width)
    {
        db::Recordset rs =
            DATABASE.openQuery(EMPLOYEE_CERTIFICATIONS, {owner.codazi, cfd, owner.cfs, cfp});
        for (; !rs.eof(); rs.moveNext()) {
            Entry e;
            e.codazi = rs.text(QStringLiteral("CODAZI"));
            e.cfd = rs.text(QStringLiteral("CFD"));
            e.cfs = rs.text(QStringLiteral("CFS"));
            e.cfp = rs.text(QStringLiteral("CFP"));
            e.seq = rs.value(QStringLiteral("SEQ"));
            e.printed = printedFlag(rs, "LDIP1_57");
            // A new module at every change of payee along the list, agents included.
            if (e.cfp != previous) {
                // Only the row just before is compared: payees A, A, B, A give modules 1, 1, 2, 3
                // and ordinals 1, 2, 1, 1.
                previous = e.cfp;
                ordinal = 1;
                ++module;
            } else {
                ++ordinal;
            }
            e.module = module;
            e.ordinal = ordinal;
            e.line = pickLine(e, nameBlock(fullName, width, owner.agent, codazi));
            result.entries.append(e);
        }
        rs.close();
        // Counts modules, not certifications: two rows of one payee add one.
        result.modules = module;
    }

    // The owner's certifications the walk did not reach, each with the reason.
    void unlisted(const Owner &owner)
    {
        // The entries of earlier owners are passed too, which does no harm as rows are matched by
        // SEQ alone.
        result.leftOut << unlistedEmployees(codazi, cfd, owner.codazi, owner.cfs, result.entries);
    }

    QString codazi, cfd, previous;
    double module = 0;
    int ordinal = 0;
};

} // namespace

QStringList unlistedEmployees(const QString &codazi, const QString &cfd, const QString &ownerCodazi,
                              const QString &ownerCfs, const QList<Entry> &listed)
{
    // SEQ tells every certification apart: the database never gives one twice.
    QSet<qint64> taken;
    for (const Entry &e : listed)
        taken.insert(e.seq.toLongLong());
    QStringList lines;
    db::Recordset all =
        DATABASE.openQuery(OWNER_EMPLOYEE_CERTIFICATIONS, {ownerCodazi, cfd, ownerCfs});
    for (; !all.eof(); all.moveNext()) {
        // The test is per certification, so a payee the walk missed with two rows yields two
        // lines.
        if (taken.contains(all.value(QStringLiteral("SEQ")).toLongLong()))
            continue;
        const QString cfp = all.text(QStringLiteral("CFP"));
        lines << leftOutLine(codazi, cfd, EMPLOYEE, cfp,
                             unwalkedPayeeReason(DATABASE, ownerCodazi, cfp), ownerCodazi);
    }
    all.close();
    return lines;
}

namespace {

QStringList otherCfsRows(const QString &codazi, const QString &cfd, const char *table,
                         const QString &kind)
{
    QStringList lines;
    // Each row handed to the callback becomes one line; the callers differ only in the table
    // constant and the kind, which have to match.
    walkUnreached(DATABASE, table, codazi, cfd,
                  [&](const QString &rowCodazi, const QString &item, const QString &reason) {
                      lines << leftOutLine(codazi, cfd, kind, item, reason, rowCodazi);
                  });
    return lines;
}

} // namespace

QStringList otherCfsCertifications(const QString &codazi, const QString &cfd, bool employee)
{
    return otherCfsRows(codazi, cfd,
                        employee ? OTHER_CFS_EMPLOYEE_CERTIFICATIONS
                                 : OTHER_CFS_SELF_EMPLOYMENT_CERTIFICATIONS,
                        employee ? EMPLOYEE : SELF_EMPLOYED);
}

QStringList otherCfsSectionStLines(const QString &codazi, const QString &cfd)
{
    return otherCfsRows(codazi, cfd, OTHER_CFS_SECTION_ST_LINES, SECTION_ST);
}

Result employee(const QString &codazi, const QString &cfd)
{
    return inOneView([&] {
        // The list lives inside the lambda, so its result is returned as a copy. The rows under
        // another CFS are added last, after those the owners left out.
        EmployeeList list(codazi, cfd);
        for (const Owner &owner : owners(codazi, cfd))
            list.payees(owner);
        list.result.leftOut << otherCfsCertifications(codazi, cfd, true);
        return list.result;
    });
}

namespace {

Result selfEmploymentList(const QString &codazi, const QString &cfd, bool forPicking)
{
    Result result;
    for (const Owner &owner : owners(codazi, cfd)) {
        db::Recordset rs =
            DATABASE.openQuery(SELF_EMPLOYMENT_CERTIFICATIONS, {owner.codazi, cfd, owner.cfs});
        for (; !rs.eof(); rs.moveNext()) {
            Entry e;
            // Every certification is a module of its own, and the total doubles as the running
            // number across owners.
            e.module = ++result.modules;
            e.codazi = rs.text(QStringLiteral("CODAZI"));
            // pickLine trims and pads this key again, so the padding given to agents shows only in
            // the entry itself and in what store() writes.
            e.cfd = owner.agent ? fit(vb::Trim(rs.text(QStringLiteral("CFD"))), 16)
                                : rs.text(QStringLiteral("CFD"));
            e.cfs = rs.text(QStringLiteral("CFS"));
            e.cfp = rs.text(QStringLiteral("CFP"));
            e.seq = rs.value(QStringLiteral("SEQ"));
            e.printed = printedFlag(rs, "LAUT_14");
            db::Recordset payee = DATABASE.openQuery(
                QStringLiteral("SELECT APARC_1, APARC_2 FROM PERCPARCELLE WHERE CFP = ?"), {e.cfp});
            // A certification whose payee is not in PERCPARCELLE gets no line, yet it stays in the
            // entries and keeps its module number. Only a list made for picking reports it.
            if (!payee.eof())
                e.line = pickLine(e, nameBlock(name(payee.text(QStringLiteral("APARC_1")),
                                                    payee.text(QStringLiteral("APARC_2"))),
                                               45, owner.agent, codazi));
            else if (forPicking)
                result.leftOut << leftOutLine(codazi, cfd, SELF_EMPLOYED, e.cfp,
                                              QString::fromLatin1(leftout::NO_PAYEE), owner.codazi);
            payee.close();
            result.entries.append(e);
        }
        rs.close();
    }
    result.leftOut << otherCfsCertifications(codazi, cfd, false);
    return result;
}

} // namespace

Result selfEmployment(const QString &codazi, const QString &cfd, bool forPicking)
{
    return inOneView([&] { return selfEmploymentList(codazi, cfd, forPicking); });
}

void store(const Result &result)
{
    // Emptying the table and filling it share one transaction, and commit() is reached only after
    // the last insert. An empty result just clears the table.
    db::Transaction transaction(DATABASE);
    DATABASE.execute(QStringLiteral("DELETE FROM TABAPPOSTAMPA"));
    // NCERTIF takes the ordinal as sixteen digits, 3 becoming "0000000000000003", against ten in
    // the pick line; without a positive ordinal it is null.
    for (const Entry &e : result.entries)
        DATABASE.execute(
            QStringLiteral("INSERT INTO TABAPPOSTAMPA (NCOMUNICAZ, CODAZI, CFD, CFS, "
                           "CFP, SEQ, stampato, NCERTIF) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {e.module, e.codazi, e.cfd, e.cfs, e.cfp, e.seq, e.printed,
             e.ordinal > 0 ? QVariant(digits(e.ordinal, 16)) : QVariant()});
    transaction.commit();
}

void reportLeftOut(const QStringList &leftOut, const QString &caption, leftout::Run run)
{
    if (!leftOut.isEmpty())
        platform::MsgBox(leftout::boxText(run, leftOut),
                         platform::vbExclamation + platform::vbOKOnly + platform::msgListing,
                         caption);
}

void openTables(bool withAgents)
{
    // Opened apart from the others because no index is set on it.
    RSTABAPPOSTAMPA = DATABASE.openTable(QStringLiteral("TABAPPOSTAMPA"));
    struct Table
    {
        db::Recordset *rs;
        const char *name;
    };
    const Table tables[] = {{&RSFRONTESPIZIO, "FRONTESPIZIO"},  {&RSPERCETTORI, "PERCETTORI"},
                            {&RSPERCPARCELLE, "PERCPARCELLE"},  {&RSQUADROLDIP1, "QUADROLDIP1"},
                            {&RSQUADROLDIP2, "QUADROLDIP2"},    {&RSQUADROLDIP3, "QUADROLDIP3"},
                            {&RSQUADROLDIP4, "QUADROLDIP4"},    {&RSQUADROLAUT, "QUADROLAUT"},
                            {&RSANAGSOSTITUTI, "ANAGSOSTITUTI"}};
    // ANAGSOSTITUTI has to stay last in the array: without agents the first 8 of the 9 are taken,
    // which leaves out that one alone.
    for (const Table &t : std::span(tables).first(withAgents ? 9 : 8)) {
        *t.rs = DATABASE.openTable(QString::fromLatin1(t.name));
        t.rs->setIndex(QStringLiteral("CHIAVE"));
    }
}

} // namespace worklist
