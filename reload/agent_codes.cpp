#include "agent_codes.h"

#include "left_out.h"
#include "load.h"
#include "reload_values.h"
#include "replaced_rows.h"
#include "vb.h"
#include "work_list_queries.h"

#include "db/database.h"
#include "db/recordset.h"

#include <algorithm>

namespace reload {

namespace {

// The agents' registry, as the main menu names its program.
QString agentsProgram()
{
    return u'\'' + leftout::menuItems().at(5) + u'\'';
}

struct CarriedPart
{
    QChar record;
    const char *agentField;
};

constexpr CarriedPart CARRIED[] = {
    {QLatin1Char('E'), ST_AGENT_FIELD},
    {QLatin1Char('G'), EMPLOYEE_AGENT_FIELD},
    {QLatin1Char('H'), SELF_EMPLOYMENT_AGENT_FIELD},
};

// Whom the file carries rows for, over every part that has agents.
CarriedParties carried(db::Database &database, LoadContext &context)
{
    CarriedParties all;
    for (const CarriedPart &p : CARRIED) {
        const CarriedParties of =
            carriedParties(stagedSlots(database, context, p.record), QLatin1String(p.agentField));
        all.declarant = all.declarant || of.declarant;
        for (const QString &agent : of.agents)
            if (!all.agents.contains(agent))
                all.agents << agent;
    }
    return all;
}

// The codes under which the declaration presents agents of the fiscal code, in the order the
// agent search meets them and read as it reads them; a code that is a cover page of the
// declarant's fiscal code is that declaration's, not an agent's.
QStringList presentedCodes(db::Database &database, const QString &codazi, const QString &cfd,
                           const QString &cfs)
{
    QStringList codes;
    for (const Filed &agent : presentedAs(database, codazi, cfs)) {
        const QVariant cover =
            database.scalar(QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE CODAZI = ? AND "
                                           "CFD = ?"),
                            {agent.codazi, cfd});
        if (!cover.isValid() || cover.isNull())
            codes << agent.codazi;
    }
    return codes;
}

QString codesText(const QStringList &codes)
{
    return codes.join(QStringLiteral(", "));
}

// "Il codice ditta 006 <one>" or "I codici ditta 006, 007 <many>".
QString codesSay(const QStringList &codes, const QString &one, const QString &many)
{
    return codes.size() == 1 ? QStringLiteral("Il codice ditta ") + codes.first() + u' ' + one
                             : QStringLiteral("I codici ditta ") + codesText(codes) + u' ' + many;
}

// A fiscal code the file carries that the declaration presents under more than one company code.
struct SharedCode
{
    QString cfs;         // 16 characters
    bool declarant;      // the declarant's own fiscal code, presented as an agent too
    QString loadedUnder; // the code the file's rows of it go to
    QStringList others;  // the other codes, ascending
};

QList<SharedCode> sharedCodes(db::Database &database, const LoadContext &context,
                              const CarriedParties &parties)
{
    const QString &codazi = context.CODAZICARICO;
    const QString &cfd = context.CFDCARICO;
    QList<SharedCode> codes;
    if (parties.declarant) {
        const QStringList own = presentedCodes(database, codazi, cfd, cfd);
        if (!own.isEmpty())
            codes.append({cfd, true, codazi, own});
    }
    for (const QString &agent : parties.agents) {
        if (agent == cfd)
            continue;
        // The agent search takes the first of them.
        const QStringList under = presentedCodes(database, codazi, cfd, agent);
        if (under.size() > 1)
            codes.append({agent, false, under.first(), under.mid(1)});
    }
    return codes;
}

// Who the file carries once, and where its rows go: the words of both boxes but the tense.
QString carriedOnce(const SharedCode &code, bool done)
{
    const QString cfs = vb::Trim(code.cfs);
    const QString went = done ? QStringLiteral(" sono state caricate con il codice ditta ")
                              : QStringLiteral(" verranno caricate con il codice ditta ");
    if (code.declarant)
        return QStringLiteral("Il file porta le righe dei sostituti con il codice fiscale del "
                              "dichiarante ") +
               cfs + QStringLiteral(" (codici ditta ") + codesText(code.others) +
               QStringLiteral(") tra quelle del dichiarante, senza distinguerle: tutte") + went +
               code.loadedUnder + u'.';
    return QStringLiteral("Il file porta una sola volta il sostituto ") + cfs +
           QStringLiteral(", che la dichiarazione presenta con i codici ditta ") +
           codesText(QStringList{code.loadedUnder} + code.others) +
           QStringLiteral(": le sue righe") + went + code.loadedUnder + u'.';
}

bool hasRows(db::Database &database, const QString &codazi, const QString &cfd)
{
    for (const char *table : {"QUADROLDIP1", "QUADROLAUT", "QUADROST"}) {
        const QVariant found =
            database.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE CODAZI = ? AND CFD = ? LIMIT 1")
                                .arg(QLatin1String(table)),
                            {codazi, cfd});
        if (found.isValid() && !found.isNull())
            return true;
    }
    return false;
}

QStringList presentedNotCarried(db::Database &database, const LoadContext &context,
                                const CarriedParties &parties)
{
    QStringList lines;
    db::Recordset agents = database.openQuery(
        QStringLiteral("SELECT CODAZI, CFS FROM ANAGSOSTITUTI WHERE ASOST_10 = ? ORDER BY CODAZI"),
        {context.CODAZICARICO});
    for (; !agents.eof(); agents.moveNext()) {
        // The file carries an agent as the agent search finds it, whatever blanks or case the
        // registry holds; one of the declarant's own fiscal code among the declarant's rows.
        const QString cfs = agents.text(QStringLiteral("CFS"));
        const auto same = [&cfs](const QString &agent) {
            return worklistsql::sameAgent(agent, cfs);
        };
        if (worklistsql::sameAgent(cfs, context.CFDCARICO) ||
            std::any_of(parties.agents.cbegin(), parties.agents.cend(), same))
            continue;
        lines << QStringLiteral("ditta ") + agents.text(QStringLiteral("CODAZI")) +
                     QStringLiteral(" sostituto ") + vb::Trim(cfs);
    }
    agents.close();
    return lines;
}

} // namespace

QStringList agentCodesAhead(db::Database &database, LoadContext &context)
{
    QStringList lines;
    for (const SharedCode &code : sharedCodes(database, context, carried(database, context)))
        lines << carriedOnce(code, false) + u' ' +
                     codesSay(code.others,
                              QStringLiteral("non ricevera' righe dal file: se ne resta senza e "
                                             "non serve piu', cancellarlo con "),
                              QStringLiteral("non riceveranno righe dal file: se ne restano senza "
                                             "e non servono piu', cancellarli con ")) +
                     agentsProgram() + u'.';
    return lines;
}

QStringList agentCodesDone(db::Database &database, LoadContext &context)
{
    const CarriedParties parties = carried(database, context);
    QStringList lines;
    for (const SharedCode &code : sharedCodes(database, context, parties)) {
        QStringList empty, kept;
        for (const QString &other : code.others)
            (hasRows(database, other, context.CFDCARICO) ? kept : empty) << other;
        QString line = carriedOnce(code, true);
        if (!empty.isEmpty())
            line += u' ' +
                    codesSay(empty,
                             QStringLiteral("e' rimasto senza righe: se non serve piu', "
                                            "cancellarlo con "),
                             QStringLiteral("sono rimasti senza righe: se non servono piu', "
                                            "cancellarli con ")) +
                    agentsProgram() + u'.';
        if (!kept.isEmpty())
            line += u' ' + codesSay(kept,
                                    QStringLiteral("conserva le righe delle parti accodate o che "
                                                   "il file non contiene."),
                                    QStringLiteral("conservano le righe delle parti accodate o "
                                                   "che il file non contiene."));
        if (!lines.isEmpty())
            lines << QString();
        lines << line;
    }
    if (context.registeredAgents.isEmpty())
        return lines;
    if (!lines.isEmpty())
        lines << QString();
    lines << QStringLiteral("Sostituti che la dichiarazione non presentava, registrati dal "
                            "ricarico (completarne l'anagrafica con ") +
                 agentsProgram() + QStringLiteral("):");
    lines << context.registeredAgents;
    // An agent's fiscal code corrected after the file was written leaves the declaration
    // presenting the corrected code, which the file does not carry, beside the code of before the
    // load registered: only then can the agent's rows stand twice.
    const QStringList notCarried = presentedNotCarried(database, context, parties);
    if (!notCarried.isEmpty())
        lines << QString()
              << QStringLiteral("La dichiarazione presenta anche sostituti che il file non "
                                "contiene:")
              << notCarried << QString()
              << QStringLiteral("Se uno di questi e' un sostituto registrato sopra, con il codice "
                                "fiscale corretto dopo la scrittura del file, le sue righe stanno "
                                "due volte nella dichiarazione: cancellare con ") +
                     agentsProgram() +
                     QStringLiteral(" il sostituto registrato dal ricarico (il codice ditta "
                                    "indicato sopra), e con esso le sue righe.");
    return lines;
}

} // namespace reload
