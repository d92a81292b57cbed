#include "cascades.h"

#include "common.h"
#include "declaration_rows.h"
#include "loaded_copies.h"
#include "payee_counts.h"
#include "platform/dialogs.h"
#include "ui/kit.h"
#include "vb.h"
#include "work_list_queries.h"

#include <QStringList>

#include <optional>

namespace cover {

using platform::CR;

QString companyKey(const QString &code)
{
    return vb::Right(QStringLiteral("000") + vb::Trim(code), 3);
}

QString fiscalKey(const QString &code)
{
    return vb::Left(vb::Trim(code) + vb::Space(16), 16);
}

ListLineKey listLineKey(const QString &line)
{
    return {vb::Left(line, 3), vb::Mid(line, 5, 16)};
}

QList<QPair<QString, QString>> followingAgents(db::Database &database, const QString &codazi,
                                               const QString &oldCfd)
{
    return declrows::agentsBearing(database, companyKey(codazi), fiscalKey(oldCfd));
}

bool declarationExists(db::Database &database, const QString &codazi, const QString &cfd)
{
    return declrows::coverPageStands(database, codazi, cfd);
}

QString declarationGoneText(const QString &codazi, const QString &cfd)
{
    return declrows::coverPageGoneText(codazi, cfd) + CR + CR +
           QStringLiteral("Ripetere l'operazione dall'elenco aggiornato.");
}

namespace {

QString agentCodes(const QList<QPair<QString, QString>> &agents)
{
    QString lines;
    for (const auto &[code, cfs] : agents)
        lines += CR + QStringLiteral("  ditta ") + code + QStringLiteral(" c.f. ") + vb::Trim(cfs);
    return lines.isEmpty() ? QStringLiteral(" nessuno") : lines;
}

} // namespace

rowchoice::Choice codeChangeChoice(db::Database &database, const QString &codazi,
                                   const QString &oldCfd, const QString &newCfd,
                                   const QStringList &staying)
{
    const QString code = companyKey(codazi);
    const QString oldCode = fiscalKey(oldCfd);
    const QString newCode = fiscalKey(newCfd);
    // What the new code certifies once the change is done: the declarant's own rows and those of
    // the agents that follow it, all then filed under the new code.
    QList<QPair<QString, QString>> owners{{code, oldCode}};
    for (const auto &agent : followingAgents(database, code, oldCode))
        if (agent.first != code && !staying.contains(agent.first))
            owners << agent;
    QList<declrows::RowGroup> moving;
    for (const declrows::Table &t : declrows::TABLES)
        if (t.identity)
            for (const auto &[owner, cfs] : std::as_const(owners))
                moving << declrows::rowGroups(database, t, owner, oldCode, cfs);
    rowchoice::Choice choice = declrows::newCodeChoice(database, moving, newCode, {code}, {});
    // The agents of other codes keep theirs; but a declaration that shared the old code with this
    // one (a head office or a branch, a copy or its original) was written in its place, and now
    // both are: the rows those agents certify there meet this declaration's.
    QList<declrows::RowGroup> keepingTheirCodes, beside;
    for (const auto &[agent, cfs] : declrows::presentedAgents(database, code)) {
        if (worklistsql::sameAgent(cfs, oldCode))
            continue;
        QList<declrows::RowGroup> rows;
        for (const declrows::Table &t : declrows::TABLES)
            if (t.identity)
                rows << declrows::rowGroups(database, t, agent, oldCode, cfs);
        declrows::BroughtKeys keys;
        keys.addGroups(rows);
        // A key met there meets every row of the agents' code elsewhere too: the file carries
        // them all from then on.
        const QList<declrows::RowGroup> elsewhere =
            declrows::agentsOfCodeElsewhere(database, cfs, keys, {code}, {}, newCode);
        QSet<QString> met;
        for (const declrows::RowGroup &g : elsewhere)
            if (worklistsql::sameAgent(g.cfd, oldCode))
                met.insert(g.table + u'|' + g.key);
        for (const declrows::RowGroup &g : elsewhere)
            if (met.contains(g.table + u'|' + g.key))
                beside << g;
        if (!met.isEmpty())
            keepingTheirCodes << rows;
    }
    if (!beside.isEmpty()) {
        declrows::label(keepingTheirCodes, rowchoice::Row::Side::Brought,
                        QStringLiteral("ditta %1"));
        rowchoice::Choice split = declrows::choiceOf(beside, keepingTheirCodes, newCode);
        declrows::nameGroups(database, split);
        choice.groups << split.groups;
        choice.declarationNames.insert(split.declarationNames);
    }
    return choice;
}

void CAMBIACF(db::Database &database, const QString &codazi, const QString &oldCfd,
              const QString &newCfd, const QStringList &staying,
              const std::optional<QList<QPair<QString, QString>>> &shown,
              const rowchoice::Choice *chosen)
{
    const QString code = companyKey(codazi);
    const QString oldCode = fiscalKey(oldCfd);
    const QString newCode = fiscalKey(newCfd);
    QStringList stayingCodes;
    for (const QString &agent : staying)
        stayingCodes << companyKey(agent);

    db::Transaction transaction(database);
    // The clerk answered over the declaration and its agents as they were read: another program
    // may have deleted the declaration, changed its code or its agents since.
    if (shown) {
        if (!declarationExists(database, code, oldCode))
            throw StaleChange(declarationGoneText(code, oldCode));
        const QList<QPair<QString, QString>> following = followingAgents(database, code, oldCode);
        if (following != *shown)
            throw StaleChange(
                QStringLiteral("I sostituti presentati con il codice fiscale della dichiarazione "
                               "sono cambiati mentre la domanda era aperta (un altro programma ha "
                               "lavorato sulla stessa dichiarazione):") +
                CR + QStringLiteral("mostrati:") + agentCodes(*shown) + CR +
                QStringLiteral("ora:") + agentCodes(following) + CR + CR +
                QStringLiteral("Ripetere l'operazione per vedere i sostituti come sono ora."));
    }
    // Asked again inside the transaction: another workstation may have stored such an agent
    // since the frame asked.
    if (const QString refusal = presentedAgentRefusal(database, code, oldCode, newCode);
        !refusal.isEmpty())
        throw CodeChangeRefused(refusal);
    // An agent under the declarant's own company code files its rows as the declarant's own:
    // nothing tells them apart to leave them their code.
    if (stayingCodes.contains(code))
        throw CodeChangeRefused(
            QStringLiteral("Attenzione !!! Il sostituto codice ditta ") + code +
            QStringLiteral(" ha il codice ditta della dichiarazione: i suoi quadri sono quelli del "
                           "dichiarante e ne prendono il codice fiscale nuovo"));
    // The rows the clerk let go, where they stand, before anything moves: the choice holds for
    // the rows the clerk saw.
    if (chosen) {
        rowchoice::Choice applied = *chosen;
        const QStringList changed = declrows::applyChoice(
            database, applied, codeChangeChoice(database, code, oldCode, newCode, stayingCodes));
        if (!changed.isEmpty())
            throw StaleChange(rowchoice::changedReport(changed));
    }
    // What the declaration holds moves before its cover page, which tells what it holds.
    declrows::moveHeld(database, code, oldCode, newCode, stayingCodes);
    database.execute(QStringLiteral("UPDATE FRONTESPIZIO SET CFD = ? WHERE CODAZI = ? AND CFD = ?"),
                     {newCode, code, oldCode});
    loadedcopy::follow(database, code, oldCode, newCode);
    // Record B announces what the file carries: rows that stood apart under the new code may be
    // reached now, and the agents of the declarant's own fiscal code took the new one, which the
    // company's other cover pages, presenting the same agents, no longer find their rows under.
    payeecount::refreshWalked(database, payeecount::coverPages(database, code));
    transaction.commit();
}

QString presentedAgentRefusal(db::Database &database, const QString &codazi, const QString &oldCfd,
                              const QString &newCfd)
{
    // An agent of the declarant's own code of now follows the change: a change of case alone
    // meets no other.
    if (worklistsql::sameAgent(newCfd, oldCfd))
        return {};
    QStringList bearing;
    for (const auto &[agent, cfs] : declrows::agentsBearing(database, companyKey(codazi), newCfd))
        if (!bearing.contains(agent))
            bearing << agent;
    if (bearing.isEmpty())
        return {};
    return QStringLiteral("Attenzione !!! Il codice fiscale ") + vb::Trim(newCfd) +
           (bearing.size() == 1 ? QStringLiteral(" e' quello del sostituto codice ditta ")
                                : QStringLiteral(" e' quello dei sostituti codice ditta ")) +
           bearing.join(QStringLiteral(", ")) +
           (bearing.size() == 1 ? QStringLiteral(" presentato dalla dichiarazione")
                                : QStringLiteral(" presentati dalla dichiarazione")) +
           CR + CR +
           QStringLiteral("Il codice fiscale della dichiarazione non e' stato cambiato: "
                          "verificare il codice fiscale nuovo. Se e' errato quello del sostituto, "
                          "correggerlo prima in Gestione Anagrafiche, Sostituti");
}

CodeRefusal codeChangeRefusal(db::Database &database, const QString &codazi, const QString &oldCfd,
                              const QString &newCfd)
{
    using namespace platform;
    const QString code = companyKey(codazi);
    const QString newCode = fiscalKey(newCfd);
    // Both existence tests come before the form of the code.
    if (declarationExists(database, code, newCode))
        return {QStringLiteral("Dichiarazione esistente !!!!"), vbCritical};
    if (database
            .scalar(QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE CFD = ? LIMIT 1"), {newCode})
            .isValid())
        return {QStringLiteral("Attenzione !!! Frontespizio gia' esistente con codice fiscale ") +
                    vb::Trim(newCode),
                vbInformation};
    if (const QString refusal = presentedAgentRefusal(database, code, fiscalKey(oldCfd), newCode);
        !refusal.isEmpty())
        return {refusal, vbCritical};
    return {};
}

bool deleteDeclaration(db::Database &database, const QString &codazi, const QString &cfd)
{
    const QString code = companyKey(codazi);
    const QString cf = fiscalKey(cfd);

    db::Transaction transaction(database);

    if (!declarationExists(database, code, cf))
        return false;

    // The declarant's employee payees and those of the agents it presents, then every row it
    // holds: another cover page of its fiscal code keeps the rest of the rows under that code. A
    // company code with a cover page of its own keeps its payees and its own rows, an agent using
    // it or not; the agent's rows under this declaration's fiscal code go with it.
    for (const QString &company : declrows::companyCodes(database, code))
        database.execute(QStringLiteral("DELETE FROM PERCETTORI WHERE CODAZI = ?1 AND (CODAZI = ?2 "
                                        "OR CODAZI NOT IN (SELECT CODAZI FROM FRONTESPIZIO))"),
                         {company, code});
    declrows::deleteHeld(database, code, cf);

    database.execute(QStringLiteral("DELETE FROM ANAGSOSTITUTI WHERE ASOST_10 = ?"), {code});
    database.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = ?"),
                     {code, cf});
    loadedcopy::forget(database, code, cf);
    // A copy of the declaration stands alone from now on: nothing else holds its original's rows.
    loadedcopy::originalGone(database, code);

    transaction.commit();
    return true;
}

int countCertifications(db::Database &database, CounterFamily family, const QString &codazi,
                        const QString &cfd)
{
    return int(payeecount::payees(database,
                                  family == EmployeeCertifications
                                      ? payeecount::Family::Employee
                                      : payeecount::Family::SelfEmployment,
                                  companyKey(codazi), fiscalKey(cfd)));
}

QString cascadeErrorText(const std::exception &error)
{
    if (const auto *refused = dynamic_cast<const CodeChangeRefused *>(&error))
        return refused->text();
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&error))
        return QStringLiteral("Errore n. %1: %2")
            .arg(dbError->number())
            .arg(dbError->description());
    return QStringLiteral("Errore: %1").arg(QString::fromLocal8Bit(error.what()));
}

namespace {

// Builds the declarations' list again; the text of its failure, none where it was built.
QString listAgain(const std::function<void()> &listaDichiarazioni)
{
    if (listaDichiarazioni) {
        try {
            listaDichiarazioni();
        } catch (const std::exception &error) {
            return cascadeErrorText(error);
        }
    }
    return {};
}

} // namespace

bool confirmDeclarationDeletion(const QString &listLine, const QString &title,
                                const std::function<void()> &listaDichiarazioni)
{
    using namespace platform;
    if (vb::Trim(listLine).isEmpty()) {
        MsgBox(QStringLiteral("Nessuna dichiarazione selezionata per la cancellazione"),
               vbInformation, title);
        return false;
    }
    const ListLineKey key = listLineKey(listLine);
    // The list may be older than the archive: another program may have deleted the declaration
    // or changed its code since it was read.
    const auto sayGone = [&] {
        const QString listFailure = listAgain(listaDichiarazioni);
        if (!listFailure.isEmpty())
            MsgBox(listFailure, vbCritical, title);
        MsgBox(QStringLiteral("Cancellazione annullata: nessuna dichiarazione e' stata "
                              "cancellata") +
                   CR + CR + declarationGoneText(key.codazi, key.cfd),
               vbExclamation, title);
    };
    bool exists = false;
    try {
        exists = declarationExists(DATABASE, key.codazi, key.cfd);
    } catch (const std::exception &error) {
        MsgBox(QStringLiteral("Cancellazione non eseguita") + CR + CR + cascadeErrorText(error),
               vbCritical, title);
        return false;
    }
    if (!exists) {
        sayGone();
        return false;
    }

    // Where the reload made copies of it, the clerk hears which one stands for it afterwards.
    QString standIn;
    try {
        standIn = loadedcopy::standInNotice(DATABASE, key.codazi);
    } catch (const std::exception &error) {
        MsgBox(QStringLiteral("Cancellazione non eseguita") + CR + CR + cascadeErrorText(error),
               vbCritical, title);
        return false;
    }
    const QStringList question{
        vb::Trim(listLine),
        QString(),
        QStringLiteral("Vuoi cancellare la dichiarazione selezionata ?"),
        QString(),
        QStringLiteral("Rispondendo affermativamente si cancella tutta"),
        QStringLiteral("la dichiarazione ") + tx::MODELLO +
            QStringLiteral(" con i relativi quadri:"),
        QStringLiteral("lavoro dipendente, lavoro autonomo, quadro ST , quadro SX,"),
        QStringLiteral("anagrafiche percettori lavoro dipendente e, se presenti,"),
        QStringLiteral("i quadri e le anagrafiche dei sostituti collegati"),
    };
    RISPOSTA = MsgBox(question.join(CR) + CR + (standIn.isEmpty() ? QString() : CR + standIn + CR),
                      vbCritical + vbYesNo, title);
    if (RISPOSTA != vbYes) {
        SWVARIAZ = 0;
        return false;
    }
    RISPOSTA = MsgBox(QStringLiteral("La dichiarazione selezionata sara' definitivamente "
                                     "cancellata") +
                          CR + CR + QStringLiteral("Proseguo ???"),
                      vbCritical + vbYesNo, title);
    if (RISPOSTA != vbYes) {
        SWVARIAZ = 0;
        return false;
    }

    std::optional<kit::BusyCursor> busy(std::in_place);
    bool deleted = false;
    try {
        deleted = deleteDeclaration(DATABASE, key.codazi, key.cfd);
    } catch (const std::exception &error) {
        busy.reset();
        MsgBox(QStringLiteral("Cancellazione non eseguita") + CR + CR + cascadeErrorText(error) +
                   CR + CR + QStringLiteral("La dichiarazione non e' stata modificata"),
               vbCritical, title);
        return false;
    }
    if (!deleted) {
        // Gone while the questions waited: the answers were about a declaration that is no more.
        busy.reset();
        sayGone();
        return false;
    }
    // The declaration is gone whatever happens to the list now.
    const QString listFailure = listAgain(listaDichiarazioni);
    busy.reset();
    if (!listFailure.isEmpty())
        MsgBox(listFailure, vbCritical, title);
    MsgBox(QStringLiteral("Cancellazione effettuata"), vbInformation, title);
    return true;
}

bool confirmCertificationRecount(CounterFamily family, const QString &codazi, const QString &cfd,
                                 const QString &title, const CounterPage &page)
{
    using namespace platform;
    const QString caption = page.caption ? page.caption(family) : QString();
    RISPOSTA = MsgBox(QStringLiteral("Ricalcolo del campo ") + CR + caption + CR +
                          QStringLiteral("Si vuole proseguire ?"),
                      vbQuestion + vbYesNo, title);
    if (RISPOSTA != vbYes)
        return false;

    if (page.showProgress)
        page.showProgress(true);
    std::optional<kit::BusyCursor> busy(std::in_place);
    const int changedBefore = SWVARIAZ;
    SWVARIAZ = 1;
    int count = 0;
    try {
        count = countCertifications(DATABASE, family, codazi, cfd);
    } catch (const std::exception &error) {
        SWVARIAZ = changedBefore;
        if (page.showProgress)
            page.showProgress(false);
        busy.reset();
        MsgBox(QStringLiteral("Ricalcolo non eseguito") + CR + CR + cascadeErrorText(error),
               vbCritical, title);
        return false;
    }
    if (page.setBox) {
        for (int box : COUNTER_BOXES[std::size_t(family)])
            page.setBox(box, QString::number(count));
    }
    if (page.showProgress)
        page.showProgress(false);
    return true;
}

} // namespace cover
