/*
 * Checks a set of payroll export files before an import changes the archive, and gives back
 * Italian messages for the user; an empty result means no objection. FullImport::problems() first
 * asks for the spelling clashes in the folder and, once the records are read and converted, for
 * the rows of unknown companies and the company codes held twice. The test within the files
 * compares each key with those before it, while the test against the database goes through
 * codeHolder(), which the full and the selective import share. Nothing is written here and no
 * state is kept between calls.
 */
#include "export_set.h"

#include "full_import.h"

#include "vb.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <functional>

namespace payroll {

namespace {

// The field is looked up by its name in the layout on each call, so the checks don't depend on the
// order of the fields in a file.
QString keyText(const ExportRecords &records, const char *name, qint64 i)
{
    return records.text(i, records.layout().indexOf(name));
}

// `ownCf` is the fiscal code the checked record brings and `otherCf` the one already holding the
// code. Both are trimmed for the message alone: the comparisons are made by the callers on the
// untrimmed values.
QString clashText(const QString &code, const QString &file, const QString &ownCf,
                  const QString &holder, const QString &otherCf)
{
    return QStringLiteral("Attenzione !!! Codice azienda ") + code + QStringLiteral(" del file ") +
           file + QStringLiteral(" (codice fiscale ") + vb::Trim(ownCf) +
           QStringLiteral(") gia' utilizzato ") + holder + QStringLiteral(" con codice fiscale ") +
           vb::Trim(otherCf);
}

// Who holds the code, as a fragment for clashText(). Alone it means a holder in the database;
// fileCodeClashes() adds " del file " and a name when the holder is in the export itself.
const QString BY_DECLARATION = QStringLiteral("dalla dichiarazione");
const QString BY_AGENT = QStringLiteral("dal sostituto d'imposta");

} // namespace

QStringList caseClashes(const QString &folder)
{
    QStringList found;
    // Hidden and system entries and folders are listed too, so a folder spelled like an export
    // file counts as a second spelling. Sorting by name keeps the spellings in the message in a
    // steady order.
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const char *name : EXPORT_FILES) {
        QStringList spellings;
        for (const QString &entry : entries)
            if (entry.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                spellings << entry;
        if (spellings.size() > 1)
            found << QStringLiteral("Nella cartella %1 ci sono piu' files di nome %2 (%3): "
                                    "lasciarne uno solo.")
                         .arg(folder, QString::fromLatin1(name),
                              spellings.join(QStringLiteral(", ")));
    }
    return found;
}

// The cover pages are gathered first, then the agents, because the later walks look rows up in the
// sets filled by these two. If FRONTE.T07 gives no records, the first record of each other file
// that has some is reported.
QStringList foreignCompanies(const CompanyFiles &files)
{
    QStringList found;
    QSet<QString> codes;                              // company codes of FRONTE.T07
    QSet<std::pair<QString, QString>> declarations;   // their (code, fiscal code) pairs
    QHash<QString, QSet<QString>> presentedBy;        // agent code -> codes presenting it
    QHash<QString, QHash<QString, QString>> agentsOf; // presenting code -> its agents' CFS -> code
    QHash<QString, QSet<QString>> cfsOfAgent;         // agent code -> its CFS
    for (qint64 i = 0; i < files.fronte.size(); ++i) {
        const QString codazi = keyText(files.fronte, "CODAZI", i);
        codes.insert(codazi);
        declarations.insert({codazi, keyText(files.fronte, "CFD", i)});
    }
    // The text of the record goes in last, so a percent sign in it is not taken for a place
    // marker. Records are counted from 1 in messages, from 0 in the code.
    auto notCarried = [](const ExportRecords &f, qint64 i, const QString &what) {
        return QStringLiteral("Il file %1 contiene al record %2 %3 che non e' presente nel file "
                              "FRONTE.T07.")
            .arg(QString::fromLatin1(f.layout().fileName))
            .arg(i + 1)
            .arg(what);
    };
    // Stops at the first fault, which gives at most one message a walk instead of one for each
    // row. The function passed returns an empty text for a good record. Whatever it gathers on the
    // way ends at that fault as well.
    auto walk = [&](const ExportRecords &f, const std::function<QString(qint64)> &fn) {
        for (qint64 i = 0; i < f.size(); ++i) {
            const QString fault = fn(i);
            if (!fault.isEmpty()) {
                found << fault;
                return;
            }
        }
    };
    // This walk both checks and gathers: an agent enters the three maps only after its presenting
    // company is found among the cover pages. It has to come before the walk of ANAGPERC.T07 and
    // those of the declaration rows, which would otherwise refuse the agents' rows.
    walk(files.sostitut, [&](qint64 i) {
        const QString by = keyText(files.sostitut, "ASOST_10", i);
        if (!codes.contains(by))
            return notCarried(files.sostitut, i,
                              QStringLiteral("il sostituto %1 della ditta %2")
                                  .arg(keyText(files.sostitut, "CODAZI", i), by));
        const QString agent = keyText(files.sostitut, "CODAZI", i);
        const QString cfs = keyText(files.sostitut, "CFS", i);
        presentedBy[agent].insert(by);
        agentsOf[by].insert(cfs, agent);
        cfsOfAgent[agent].insert(cfs);
        return QString();
    });
    walk(files.anagperc, [&](qint64 i) {
        const QString codazi = keyText(files.anagperc, "CODAZI", i);
        if (codes.contains(codazi) || presentedBy.contains(codazi))
            return QString();
        return notCarried(files.anagperc, i, QStringLiteral("la ditta %1").arg(codazi));
    });
    // Rows of a declaration: its own, or those of an agent presented by a company whose cover page
    // carries the same declarant's fiscal code.
    auto declarationRow = [&](const ExportRecords &f) {
        walk(f, [&](qint64 i) {
            const QString codazi = keyText(f, "CODAZI", i);
            const QString cfd = keyText(f, "CFD", i);
            if (declarations.contains({codazi, cfd}))
                return QString();
            for (const QString &by : presentedBy.value(codazi))
                if (declarations.contains({by, cfd}))
                    return QString();
            return notCarried(f, i,
                              QStringLiteral("la ditta %1 con codice fiscale dichiarante %2")
                                  .arg(codazi, vb::Trim(cfd)));
        });
    };
    declarationRow(files.parcelle);
    declarationRow(files.quadst);
    declarationRow(files.quadip1);
    // A certification or section ST line under a declarant's own company code belongs to the
    // declarant, and one under an agent's company code to that agent: the telematic file and the
    // prints take no other, so it would be in neither. An agent's row under the code of the
    // declaration that presents it is refused as well, as it would be sent under nobody.
    // The records are read upper-cased, so fiscal codes compare as they are.
    auto ownerOfRow = [&](const ExportRecords &f) {
        walk(f, [&](qint64 i) {
            const QString codazi = keyText(f, "CODAZI", i);
            const QString cfd = keyText(f, "CFD", i);
            const QString cfs = keyText(f, "CFS", i);
            QString owner;
            if (declarations.contains({codazi, cfd})) {
                if (cfs == cfd)
                    return QString();
                // Either lookup gives an empty text when it finds nothing, which tells a fiscal
                // code unknown to this declaration from one of an agent it presents.
                const QString agent = agentsOf.value(codazi).value(cfs);
                owner = agent.isEmpty()
                            ? QStringLiteral("non e' ne' il dichiarante ne' un suo sostituto")
                            : QStringLiteral("e' quello del sostituto %1, le cui righe vanno "
                                             "sotto il suo codice ditta,")
                                  .arg(agent);
            } else {
                const auto agentCfs = cfsOfAgent.constFind(codazi);
                // A code that belongs to no gathered agent is left to declarationRow(), so the
                // same row is not reported twice. An agent may have several fiscal codes here, and
                // a match with one of them is enough.
                if (agentCfs == cfsOfAgent.constEnd() || agentCfs->contains(cfs))
                    return QString();
                owner = QStringLiteral("non e' quello del sostituto ") + codazi;
            }
            return QStringLiteral("Il file %1 contiene al record %2 la ditta %3 con codice "
                                  "fiscale dichiarante %4 e codice fiscale sostituto %5, che "
                                  "%6 nel file SOSTITUT.T07.")
                .arg(QString::fromLatin1(f.layout().fileName))
                .arg(i + 1)
                .arg(codazi, vb::Trim(cfd), vb::Trim(cfs), owner);
        });
    };
    ownerOfRow(files.parcelle);
    ownerOfRow(files.quadst);
    ownerOfRow(files.quadip1);
    return found;
}

// Declarations are asked before agents and the first clash ends the search, so one message comes
// back even when several rows hold the code; the sorted queries make it the same one each time.
QString codeHolder(db::Database &database, const QString &code, const QString &file,
                   const QString &ownCf, const QString &cfd, const QString &cfs,
                   const QStringList &leaving)
{
    db::Recordset declarations = database.openQuery(
        QStringLiteral("SELECT CFD FROM FRONTESPIZIO WHERE CODAZI = ? ORDER BY CFD"), {code});
    for (; !declarations.eof(); declarations.moveNext()) {
        const QString other = declarations.text(QStringLiteral("CFD"));
        // The test is for a null text, not an empty one: callers pass QString() to say that no
        // holder of this kind is acceptable. An empty but not null fiscal code would be compared
        // like any other. Case is ignored, so a stored code in small letters is still the same
        // holder.
        if (cfd.isNull() || other.compare(cfd, Qt::CaseInsensitive) != 0)
            return clashText(code, file, ownCf, BY_DECLARATION, other);
    }
    declarations.close();
    db::Recordset agents = database.openQuery(
        QStringLiteral("SELECT CFS, ASOST_10 FROM ANAGSOSTITUTI WHERE CODAZI = ? ORDER BY CFS"),
        {code});
    for (; !agents.eof(); agents.moveNext()) {
        if (leaving.contains(agents.text(QStringLiteral("ASOST_10")), Qt::CaseInsensitive))
            continue;
        const QString other = agents.text(QStringLiteral("CFS"));
        if (cfs.isNull() || other.compare(cfs, Qt::CaseInsensitive) != 0)
            return clashText(code, file, ownCf, BY_AGENT, other);
    }
    return {};
}

// The first fiscal code seen for a company code stays the reference: 001/AAA, 001/BBB, 001/CCC
// give two messages, both naming AAA as the holder. The same pair repeated gives none.
QStringList fileCodeClashes(const CompanyKeys &fronte, const CompanyKeys &sostitut)
{
    QStringList found;
    const QString fronteName = QString::fromLatin1(FRONTE.fileName);
    const QString sostitutName = QString::fromLatin1(SOSTITUT.fileName);
    QHash<QString, QString> declarationOf, agentOf;
    for (const auto &[codazi, cfd] : fronte) {
        const auto seen = declarationOf.constFind(codazi);
        if (seen == declarationOf.cend())
            declarationOf.insert(codazi, cfd);
        else if (seen->compare(cfd, Qt::CaseInsensitive) != 0)
            found << clashText(codazi, fronteName, cfd,
                               BY_DECLARATION + QStringLiteral(" del file ") + fronteName, *seen);
    }
    for (const auto &[codazi, cfs] : sostitut) {
        // No fiscal codes are compared here: an agent under a declaration's company code clashes
        // even when both have the same fiscal code. Skipping the rest keeps the record from being
        // reported a second time against another agent.
        if (declarationOf.contains(codazi)) {
            found << clashText(codazi, sostitutName, cfs,
                               BY_DECLARATION + QStringLiteral(" del file ") + fronteName,
                               declarationOf.value(codazi));
            continue;
        }
        const auto seen = agentOf.constFind(codazi);
        if (seen == agentOf.cend())
            agentOf.insert(codazi, cfs);
        else if (seen->compare(cfs, Qt::CaseInsensitive) != 0)
            found << clashText(codazi, sostitutName, cfs,
                               BY_AGENT + QStringLiteral(" del file ") + sostitutName, *seen);
    }
    return found;
}

QStringList companyCodeClashes(db::Database &database, const ExportRecords &fronte,
                               const ExportRecords &sostitut)
{
    const QString fronteName = QString::fromLatin1(FRONTE.fileName);
    const QString sostitutName = QString::fromLatin1(SOSTITUT.fileName);
    CompanyKeys fronteKeys, sostitutKeys;
    for (qint64 i = 0; i < fronte.size(); ++i)
        fronteKeys.append({keyText(fronte, "CODAZI", i), keyText(fronte, "CFD", i)});
    for (qint64 i = 0; i < sostitut.size(); ++i)
        sostitutKeys.append({keyText(sostitut, "CODAZI", i), keyText(sostitut, "CFS", i)});
    QStringList found = fileCodeClashes(fronteKeys, sostitutKeys);
    // Each company code once, as its first record gives it, in file order: an agent's code that
    // FRONTE.T07 holds is told above.
    CompanyKeys declarations, agents;
    // One set serves both loops, so a code taken by a declaration is not asked of the database
    // again as an agent's.
    QSet<QString> seen;
    for (const auto &key : std::as_const(fronteKeys))
        if (!seen.contains(key.first)) {
            seen.insert(key.first);
            declarations.append(key);
        }
    for (const auto &key : std::as_const(sostitutKeys))
        if (!seen.contains(key.first)) {
            seen.insert(key.first);
            agents.append(key);
        }
    // A declaration of FRONTE.T07 already stored under the same fiscal code is replaced, and its
    // stored agents are deleted with it.
    QStringList leaving;
    for (const auto &[codazi, cfd] : std::as_const(declarations))
        if (database
                .scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO WHERE CODAZI = ? AND "
                                       "CFD = ?"),
                        {codazi, cfd})
                .toLongLong() > 0)
            leaving << codazi;
    for (const auto &[codazi, cfd] : std::as_const(declarations)) {
        const QString clash =
            codeHolder(database, codazi, fronteName, cfd, cfd, QString(), leaving);
        if (!clash.isEmpty())
            found << clash;
    }
    for (const auto &[codazi, cfs] : std::as_const(agents)) {
        const QString clash =
            codeHolder(database, codazi, sostitutName, cfs, QString(), cfs, leaving);
        if (!clash.isEmpty())
            found << clash;
    }
    return found;
}

QString selectiveCodeClash(db::Database &database, const QString &codazi, const QString &cfd,
                           const QString &agentCode, const QString &agentCfs)
{
    // No leaving companies are passed, so stored agents count as holders whoever presents them.
    QString clash =
        codeHolder(database, codazi, QString::fromLatin1(FRONTE.fileName), cfd, cfd, QString());
    // The agent is looked up only if the declarant's code is free, so the caller gets one message
    // at most.
    if (clash.isEmpty() && !agentCode.isEmpty())
        clash = codeHolder(database, agentCode, QString::fromLatin1(SOSTITUT.fileName), agentCfs,
                           QString(), agentCfs);
    return clash;
}

} // namespace payroll
