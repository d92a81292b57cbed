#include "cascades.h"

#include "common.h"
#include "payee_counts.h"
#include "platform/dialogs.h"
#include "ui/kit.h"
#include "vb.h"

#include <QStringList>

#include <optional>

namespace cover {

namespace {

using platform::CR;

// The tables that hold a declaration's rows under its CODAZI and CFD, in the order the cascades
// treat them. Section SX has no CFS and belongs to the declarant alone: no agent has SX rows.
struct SectionTable
{
    const char *name;
    bool hasCfs;
};

constexpr std::array<SectionTable, 7> SECTION_TABLES{{
    {"QUADROLDIP1", true},
    {"QUADROLDIP2", true},
    {"QUADROLDIP3", true},
    {"QUADROLDIP4", true},
    {"QUADROLAUT", true},
    {"QUADROST", true},
    {"QUADROSX", false},
}};

QString tableName(const SectionTable &table)
{
    return QString::fromLatin1(table.name);
}

// The rows under the fiscal code ?2 that are the declaration (?1, ?2)'s to delete or move: those
// of every company code but another cover page's of that fiscal code (the imports can make one)
// and the agents that one presents.
const QString NOT_OF_ANOTHER_COVER_PAGE = QStringLiteral(
    "CFD = ?2 AND CODAZI NOT IN (SELECT F.CODAZI FROM FRONTESPIZIO F WHERE F.CFD = ?2 AND "
    "F.CODAZI <> ?1) AND CODAZI NOT IN (SELECT A.CODAZI FROM ANAGSOSTITUTI A JOIN FRONTESPIZIO F "
    "ON F.CODAZI = A.ASOST_10 WHERE F.CFD = ?2 AND F.CODAZI <> ?1)");

struct Agent
{
    QString codazi;
    QString cfs;
};

// The withholding agents presented by a declaration.
QList<Agent> agentsOf(db::Database &database, const QString &codazi)
{
    QList<Agent> agents;
    db::Recordset rs = database.openQuery(
        QStringLiteral("SELECT CODAZI, CFS FROM ANAGSOSTITUTI WHERE ASOST_10 = ? ORDER BY rowid"),
        {codazi});
    for (; !rs.eof(); rs.moveNext())
        agents.append({rs.text(QStringLiteral("CODAZI")), rs.text(QStringLiteral("CFS"))});
    rs.close();
    return agents;
}

} // namespace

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

void CAMBIACF(db::Database &database, const QString &codazi, const QString &oldCfd,
              const QString &newCfd)
{
    const QString code = companyKey(codazi);
    const QString oldCode = fiscalKey(oldCfd);
    const QString newCode = fiscalKey(newCfd);

    db::Transaction transaction(database);

    // The declarant: the cover page, then its own rows, which carry its code as CFS too.
    database.execute(QStringLiteral("UPDATE FRONTESPIZIO SET CFD = ? WHERE CODAZI = ? AND CFD = ?"),
                     {newCode, code, oldCode});
    for (const SectionTable &table : SECTION_TABLES) {
        if (table.hasCfs) {
            database.execute(QStringLiteral("UPDATE %1 SET CFD = ?, CFS = ? "
                                            "WHERE CODAZI = ? AND CFD = ? AND CFS = ?")
                                 .arg(tableName(table)),
                             {newCode, newCode, code, oldCode, oldCode});
        } else {
            database.execute(QStringLiteral("UPDATE %1 SET CFD = ? WHERE CODAZI = ? AND CFD = ?")
                                 .arg(tableName(table)),
                             {newCode, code, oldCode});
        }
    }

    // The agents keep their own CFS; only the declarant's code they carry changes. Their rows go
    // by company code, which is the agent's alone, whatever CFS they carry: a correction of the
    // agent's code made while another declaration presented it left its rows here with the code
    // of before, and under the old fiscal code no declaration would reach or name them. The
    // declarant's own code is no agent's: its rows under another CFS stay where they are.
    for (const Agent &agent : agentsOf(database, code)) {
        if (agent.codazi == code)
            continue;
        for (const SectionTable &table : SECTION_TABLES) {
            if (!table.hasCfs)
                continue;
            database.execute(QStringLiteral("UPDATE %1 SET CFD = ? WHERE CODAZI = ? AND CFD = ?")
                                 .arg(tableName(table)),
                             {newCode, agent.codazi, oldCode});
        }
    }
    // So do the rows of an agent that another declaration presents now, and of a company code
    // that nobody holds: the runs of this declaration name them, under the old code none would.
    // What the deletion of the declaration would take moves with it, but for the declarant's own
    // rows under another CFS, which keep the old code.
    for (const SectionTable &table : SECTION_TABLES)
        database.execute(
            QStringLiteral("UPDATE %1 SET CFD = ?3 WHERE CODAZI <> ?1 AND ").arg(tableName(table)) +
                NOT_OF_ANOTHER_COVER_PAGE,
            {code, oldCode, newCode});

    transaction.commit();
}

bool deleteDeclaration(db::Database &database, const QString &codazi, const QString &cfd)
{
    const QString code = companyKey(codazi);
    const QString cf = fiscalKey(cfd);

    db::Transaction transaction(database);

    const QVariant found = database.scalar(
        QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = ?"), {code, cf});
    if (!found.isValid())
        return false;

    // The declarant's employee payees and those of the agents it presents.
    const QList<Agent> agents = agentsOf(database, code);
    database.execute(QStringLiteral("DELETE FROM PERCETTORI WHERE CODAZI = ?"), {code});
    for (const Agent &agent : agents)
        database.execute(QStringLiteral("DELETE FROM PERCETTORI WHERE CODAZI = ?"), {agent.codazi});

    // Every row under the declaration's fiscal code goes, whatever company code and CFS it
    // carries: the declarant's own, its agents' under a code of before a correction, and those of
    // an agent that has come to be presented by another declaration since, or whose registry row
    // is gone. Left here, a full import that creates the declaration again and presents such an
    // agent would find them beside what it brings. Only another cover page of the same fiscal
    // code (the imports can make one) keeps its rows and those of the agents it presents.
    for (const SectionTable &table : SECTION_TABLES)
        database.execute(QStringLiteral("DELETE FROM %1 WHERE ").arg(tableName(table)) +
                             NOT_OF_ANOTHER_COVER_PAGE,
                         {code, cf});

    database.execute(QStringLiteral("DELETE FROM ANAGSOSTITUTI WHERE ASOST_10 = ?"), {code});
    database.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = ?"),
                     {code, cf});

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
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&error))
        return QStringLiteral("Errore n. %1: %2")
            .arg(dbError->number())
            .arg(dbError->description());
    return QStringLiteral("Errore: %1").arg(QString::fromLocal8Bit(error.what()));
}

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
    RISPOSTA = MsgBox(question.join(CR) + CR, vbCritical + vbYesNo, title);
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
    if (!deleted)
        return false;
    // The declaration is gone whatever happens to the list now.
    QString listFailure;
    if (listaDichiarazioni) {
        try {
            listaDichiarazioni();
        } catch (const std::exception &error) {
            listFailure = cascadeErrorText(error);
        }
    }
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
