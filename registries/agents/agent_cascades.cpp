#include "agents/agent_cascades.h"

#include "declaration_rows.h"
#include "payee_counts.h"
#include "vb.h"
#include "work_list_queries.h"

namespace registries {

namespace {

// The cover pages of the company that presents the agent (its ASOST_10), read from the agent's
// row while it stands under the code it has.
QList<payeecount::Declaration> presentingDeclarations(db::Database &database,
                                                      const QString &companyCode,
                                                      const QString &fiscalCode)
{
    const QString presenting = companyKey(
        database
            .scalar(
                QStringLiteral("SELECT ASOST_10 FROM ANAGSOSTITUTI WHERE CODAZI = ? AND CFS = ?"),
                {companyCode, fiscalCode})
            .toString());
    return payeecount::coverPages(database, presenting);
}

} // namespace

rowchoice::Choice agentCodeChangeChoice(db::Database &database, const QString &companyCode,
                                        const QString &oldFiscalCode,
                                        const QString &declarantFiscalCode,
                                        const QString &newFiscalCode)
{
    const QString code = companyKey(companyCode);
    const QString oldCode = fiscalKey(oldFiscalCode);
    const QString newCode = fiscalKey(newFiscalCode);
    const QString declarant = fiscalKey(declarantFiscalCode);
    QList<declrows::RowGroup> moving;
    for (const declrows::Table &t : declrows::TABLES)
        if (t.identity)
            moving << declrows::rowGroups(database, t, code, declarant, oldCode);
    return declrows::newCodeChoice(database, moving, newCode, {}, {code});
}

void changeAgentFiscalCode(db::Database &database, const QString &companyCode,
                           const QString &oldFiscalCode, const QString &declarantFiscalCode,
                           const QString &newFiscalCode, const rowchoice::Choice *chosen)
{
    const QString code = companyKey(companyCode);
    const QString oldCode = fiscalKey(oldFiscalCode);
    const QString newCode = fiscalKey(newFiscalCode);
    const QString declarant = fiscalKey(declarantFiscalCode);
    db::Transaction transaction(database);
    // Asked again here, where no other program writes until the commit: the question waited on
    // the clerk, and another workstation may have changed the agent or its declaration meanwhile.
    const QVariant presentingField = database.scalar(
        QStringLiteral("SELECT ASOST_10 FROM ANAGSOSTITUTI WHERE CODAZI = ? AND CFS = ?"),
        {code, oldCode});
    if (!presentingField.isValid())
        throw AgentChangeRefused(agentGoneRefusal);
    const QString presenting = companyKey(presentingField.toString());
    if (database
            .scalar(QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE CFD = ? LIMIT 1"), {newCode})
            .isValid())
        throw AgentChangeRefused(onCoverPageRefusal);
    if (database
            .scalar(QStringLiteral("SELECT 1 FROM ANAGSOSTITUTI WHERE CFS = ? LIMIT 1"), {newCode})
            .isValid())
        throw AgentChangeRefused(registeredRefusal);
    // The code the declaration's file would carry the agent under, compared as its module key
    // compares it: twice, or among the declarant's own rows.
    if (const QString twice = presentedTwiceMessage(database, code, newCode, presenting);
        !twice.isEmpty())
        throw AgentChangeRefused(twice);
    const QList<payeecount::Declaration> presentingPages =
        payeecount::coverPages(database, presenting);
    if (presentingPages.isEmpty())
        throw AgentChangeRefused(noCoverPageRefusal);
    // The agent's rows stand under its declarant's fiscal code: a declaration given another code
    // meanwhile took them along, and another declaration presenting the agent now reaches others.
    if (!database
             .scalar(QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = ?"),
                     {presenting, declarant})
             .isValid())
        throw AgentChangeRefused(
            QStringLiteral("Attenzione !!! La dichiarazione che presenta il sostituto e' stata "
                           "modificata da un altro utente dopo essere stata letta"));
    // The rows the clerk let go, where they stand, while the choice holds for the rows shown.
    if (chosen) {
        rowchoice::Choice applied = *chosen;
        const QStringList changed = declrows::applyChoice(
            database, applied, agentCodeChangeChoice(database, code, oldCode, declarant, newCode));
        if (!changed.isEmpty())
            throw AgentChangeRefused(rowchoice::changedReport(changed));
    }
    for (const declrows::Table &table : declrows::TABLES)
        if (table.hasCfs)
            database.execute(QStringLiteral("UPDATE %1 SET CFS = ? WHERE CODAZI = ? AND CFD = ? "
                                            "AND CFS = ?")
                                 .arg(declrows::tableName(table)),
                             {newCode, code, declarant, oldCode});
    database.execute(
        QStringLiteral("UPDATE ANAGSOSTITUTI SET CFS = ? WHERE CODAZI = ? AND CFS = ?"),
        {newCode, code, oldCode});
    // The writer walks the agents in order of fiscal code, and the payees of one agent next to
    // another's may share a module: the new code can move the agent among the others. Record B
    // must announce what records G and H carry, so the counters follow.
    payeecount::recountBoth(database, presentingPages);
    transaction.commit();
}

void deleteAgent(db::Database &database, const QString &companyCode, const QString &fiscalCode)
{
    const QString code = companyKey(companyCode);
    const QString fiscal = fiscalKey(fiscalCode);
    db::Transaction transaction(database);
    // The declaration that presents the agent, named by the agent's row while it is there: its
    // section ST flags and its payee counters count the agent's rows, which go with it.
    const QList<payeecount::Declaration> presenting =
        presentingDeclarations(database, code, fiscal);
    // Under the presenting declaration its rows go by its company code, which is the agent's
    // alone, whatever fiscal code they carry: a correction of its code made while another
    // declaration presented it left its rows here with the code of before, and with its row gone
    // no window would reach them.
    QStringList presentingCfds;
    for (const payeecount::Declaration &declaration : presenting)
        presentingCfds << declaration.cfd;
    declrows::deleteAgentRows(database, code, fiscal, presentingCfds);
    // The employee payees are filed by company code alone. Where another registry row or a
    // cover page of the code still stands, the payees its certifications name are its too: only
    // those no row of the code certifies any more go.
    const bool codeStillNeeded =
        database
            .scalar(QStringLiteral("SELECT 1 FROM ANAGSOSTITUTI WHERE CODAZI = ?1 AND CFS <> ?2 "
                                   "UNION ALL SELECT 1 FROM FRONTESPIZIO WHERE CODAZI = ?1 "
                                   "LIMIT 1"),
                    {code, fiscal})
            .isValid();
    if (codeStillNeeded)
        database.execute(QStringLiteral("DELETE FROM PERCETTORI WHERE CODAZI = ?1 AND CFP NOT IN "
                                        "(SELECT CFP FROM QUADROLDIP1 WHERE CODAZI = ?1 AND CFP "
                                        "IS NOT NULL)"),
                         {code});
    else
        database.execute(QStringLiteral("DELETE FROM PERCETTORI WHERE CODAZI = ?"), {code});
    database.execute(QStringLiteral("DELETE FROM ANAGSOSTITUTI WHERE CODAZI = ? AND CFS = ?"),
                     {code, fiscal});
    payeecount::refreshWalked(database, presenting);
    transaction.commit();
}

QString presentedTwiceMessage(db::Database &database, const QString &agentCode,
                              const QString &agentFiscalCode, const QString &presentingCode)
{
    // An agent no company presents is walked by no declaration's file.
    if (vb::Trim(presentingCode).isEmpty())
        return {};
    const QString presenting = companyKey(presentingCode);
    // A row already presented by that company changes nothing of what the declaration presents:
    // its store goes through, whatever other codes of its fiscal code the declaration holds (an
    // export may present one agent fiscal code under two company codes).
    const QVariant stored = database.scalar(
        QStringLiteral("SELECT ASOST_10 FROM ANAGSOSTITUTI WHERE CODAZI = ? AND CFS = ?"),
        {companyKey(agentCode), fiscalKey(agentFiscalCode)});
    if (stored.isValid() && !stored.isNull() && companyKey(stored.toString()) == presenting)
        return {};
    const QStringList others = declrows::twinCodes(database, presenting, fiscalKey(agentFiscalCode),
                                                   companyKey(agentCode));
    if (!others.isEmpty())
        return QStringLiteral("Attenzione !!! Il sostituto con codice fiscale %1 e' gia' "
                              "presentato dalla ditta %2 con il codice ditta %3")
            .arg(vb::Trim(fiscalKey(agentFiscalCode)), presenting, vb::Trim(others.first()));
    // The company's own fiscal code presents it already, under the company's own code: the file
    // carries an agent of the declarant's fiscal code among the declarant's own rows, a copy that
    // read those rows back as its own among them.
    bool ownCode = false;
    db::Recordset covers = database.openQuery(
        QStringLiteral("SELECT CFD FROM FRONTESPIZIO WHERE CODAZI = ? ORDER BY CFD"), {presenting});
    for (; !covers.eof() && !ownCode; covers.moveNext())
        ownCode = worklistsql::sameAgent(covers.text(QStringLiteral("CFD")), agentFiscalCode);
    covers.close();
    if (!ownCode)
        return {};
    return QStringLiteral("Attenzione !!! Il sostituto con codice fiscale %1 e' gia' presentato "
                          "dalla ditta %2 come dichiarante")
        .arg(vb::Trim(fiscalKey(agentFiscalCode)), presenting);
}

} // namespace registries
