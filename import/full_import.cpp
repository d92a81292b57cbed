#include "full_import.h"

#include "declaration_rows.h"
#include "loaded_copies.h"
#include "once_per_payee.h"
#include "payee_counts.h"
#include "section_flags.h"
#include "work_list_queries.h"

#include "export_set.h"
#include "sql_text.h"

#include "common.h"
#include "platform/dialogs.h"
#include "platform/files.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace payroll {

const char *const STEP_CAPTIONS[STEP_COUNT] = {
    " Acquisizione FRONTESPIZIO",
    " Acquisizione SOSTITUTI (anagrafiche di ditte da operazione straordinarie e successioni)",
    " Acquisizione PERCETTORI Lav.dipendente/Assimilati/Assistenza fiscale",
    " Acquisizione PERCETTORI Lav.autonomo/Provvigioni/Redditi diversi",
    " Acquisizione QUADRO Certificazioni Lavoro dipendente/Assimilati/Assistenza fiscale",
    " Acquisizione QUADRO Certificazioni Lavoro autonomo/Provvigioni/Redditi diversi",
    " Acquisizione QUADRO ST Ritenute operate,trattenute per assistenza fiscale e imposta "
    "sostitutiva",
};

const char *const EXPORT_FILES[11] = {
    "FRONTE.T07",  "SOSTITUT.T07", "QUADST.T07",  "QUADSX.T07",   "PARCELLE.T07", "QUADIP1.T07",
    "QUADIP2.T07", "QUADIP3.T07",  "QUADIP4.T07", "ANAGPARC.T07", "ANAGPERC.T07",
};

FullImport::FullImport(db::Database &db, const QString &archive)
    : database(db), folder(archive), fronte(FRONTE, archive), sostitut(SOSTITUT, archive),
      anagperc(ANAGPERC, archive), anagparc(ANAGPARC, archive), parcelle(PARCELLE, archive),
      quadst(QUADST, archive), certifications(std::make_unique<EmployeeCertificationFiles>(archive))
{
    found = presentFiles();
    for (StepStatus &s : statuses)
        s = StepStatus::ToDo;
}

FullImport::~FullImport() = default;

QStringList FullImport::presentFiles() const
{
    QStringList paths;
    for (const char *name : EXPORT_FILES) {
        const QString path = platform::findFile(folder, QString::fromLatin1(name));
        if (QFileInfo(path).isFile())
            paths << path;
    }
    return paths;
}

std::array<FullImport::Read, 10> FullImport::readFiles() const
{
    return {{{&fronte, &keptFronte},
             {&sostitut, &keptSostitut},
             {&anagperc, &keptAnagperc},
             {&anagparc, &keptAnagparc},
             {&parcelle, &keptParcelle},
             {&quadst, &keptQuadst},
             {&certifications->files()[0], &keptCertifications[0]},
             {&certifications->files()[1], &keptCertifications[1]},
             {&certifications->files()[2], &keptCertifications[2]},
             {&certifications->files()[3], &keptCertifications[3]}}};
}

bool FullImport::hasCoverPages() const
{
    return fronte.exists();
}

QStringList FullImport::problems() const
{
    QStringList list;
    const std::array<Read, 10> files = readFiles();
    for (const Read &r : files)
        if (r.file->exists() && !r.file->isWhole())
            list << QStringLiteral("Il file %1 e' incompleto: la sua lunghezza (%2 caratteri) non "
                                   "e' un multiplo della lunghezza del record (%3 caratteri).")
                        .arg(QString::fromLatin1(r.file->layout().fileName))
                        .arg(r.file->size())
                        .arg(r.file->layout().recordLength);
    list << certifications->problems();
    list << caseClashes(folder);
    if (!list.isEmpty())
        return list; // the records cannot be trusted to stand where the layouts say
    for (const Read &r : files) {
        try {
            r.kept->refresh(*r.file);
        } catch (const ExportError &e) {
            list << e.message();
        }
    }
    if (!list.isEmpty())
        return list;
    list << foreignCompanies(
        {keptFronte, keptSostitut, keptAnagperc, keptParcelle, keptQuadst, keptCertifications[0]});
    db::Database db = database;
    list << companyCodeClashes(db, keptFronte, keptSostitut);
    return list;
}

QStringList FullImport::missingFiles() const
{
    QStringList names;
    const ExportFile *files[] = {&sostitut,
                                 &anagperc,
                                 &anagparc,
                                 &certifications->files()[0],
                                 &certifications->files()[1],
                                 &certifications->files()[2],
                                 &certifications->files()[3],
                                 &parcelle,
                                 &quadst};
    for (const ExportFile *f : files)
        if (!f->exists())
            names << QString::fromLatin1(f->layout().fileName);
    return names;
}

QString missingFilesQuestion(const QString &folder, const QStringList &missing)
{
    struct Held
    {
        const char *file;
        const char *what;
    };
    static constexpr Held HELD[] = {
        {"SOSTITUT.T07", "anagrafiche dei sostituti"},
        {"ANAGPERC.T07", "percettori di lavoro dipendente"},
        {"ANAGPARC.T07", "percettori di lavoro autonomo (restano come sono in archivio)"},
        {"QUADIP1.T07", "certificazioni di lavoro dipendente"},
        {"QUADIP2.T07", "certificazioni di lavoro dipendente"},
        {"QUADIP3.T07", "certificazioni di lavoro dipendente"},
        {"QUADIP4.T07", "certificazioni di lavoro dipendente"},
        {"PARCELLE.T07", "certificazioni di lavoro autonomo"},
        {"QUADST.T07", "righe del quadro ST"},
    };
    const QString CR = platform::CR;
    QString text = QStringLiteral("Attenzione !!! Nella cartella ") + folder +
                   QStringLiteral(" mancano questi files di export (o non sono files):") + CR;
    for (const QString &name : missing) {
        QString what;
        for (const Held &h : HELD)
            if (name == QLatin1String(h.file))
                what = QString::fromLatin1(h.what);
        text += CR + name + QStringLiteral(" - ") + what;
    }
    text += CR + CR +
            QStringLiteral("I dati di questi files non saranno importati e, per le dichiarazioni "
                           "importate, quelli gia' presenti in archivio saranno cancellati.") +
            CR + CR + QStringLiteral("Vuoi eseguire ugualmente l'importazione ?");
    return text;
}

bool FullImport::run(ImportListener &l)
{
    listener = &l;
    for (StepStatus &s : statuses)
        s = StepStatus::ToDo;
    // The records are many: they go when the run ends, however it ends.
    struct Release
    {
        FullImport &import;
        ~Release()
        {
            for (const Read &r : import.readFiles())
                r.kept->clear();
            import.brought.clear();
            import.broughtGathered = false;
        }
    } release{*this};
    broughtGathered = false;
    // The user may have been asked about missing files meanwhile: what is read is each file as
    // it stands now, and the set the user agreed to.
    read.clear();
    for (ExportFile *f : {&fronte, &sostitut, &anagperc, &anagparc, &parcelle, &quadst})
        f->lookAgain();
    certifications->lookAgain();
    const QStringList before = found;
    found = presentFiles();
    QStringList moved;
    for (const QString &path : found)
        if (!before.contains(path))
            moved << QStringLiteral("Il file %1 e' comparso nella cartella dopo la verifica dei "
                                    "files di export.")
                         .arg(QFileInfo(path).fileName());
    for (const QString &path : before)
        if (!found.contains(path))
            moved << QStringLiteral("Il file %1 non e' piu' nella cartella dopo la verifica dei "
                                    "files di export.")
                         .arg(QFileInfo(path).fileName());
    if (!moved.isEmpty())
        throw ExportError(moved.join(platform::CR));
    const QStringList damaged = problems();
    if (!damaged.isEmpty())
        throw ExportError(damaged.join(platform::CR));
    QList<ReadFile> stored;
    for (const Read &r : readFiles())
        if (r.file->exists())
            stored.append({&r.file->layout(), r.file->path(), r.file->size(), r.kept->hash()});
    registeredFeePayees.clear();
    movedAgents.clear();
    // Rows of the keys the export brings that a declaration it adds holds under another company
    // code of the agent: the clerk says which stay, before anything changes.
    chosen = findChoice();
    changedRows.clear();
    if (!chosen.isEmpty() && choiceAsk && !choiceAsk(chosen))
        return false;
    db::Transaction transaction(database);
    // The choice holds for the rows the clerk saw, read again now that no other program writes.
    changedRows = rowchoice::changedSince(chosen, findChoice(), database);
    if (!changedRows.isEmpty())
        return false;
    skipped = chosen.untickedRecords();
    declrows::deleteGone(database, chosen);
    ACQFRONTESPIZIO();
    ACQSOSTITUTI();
    ACQANAGPERC();
    ACQANAGPARC();
    ACQLAVDIP();
    ACQLAVAUT();
    ACQQUADST();
    // A declaration of an agent's fiscal code that the export leaves as it is may have lost rows
    // the clerk unticked: its counters and marks follow what it holds now.
    for (const auto &[other, otherCfd] :
         declrows::declarationsHolding(database, chosen.goes(), {})) {
        setSectionFlags(database, other, otherCfd);
        payeecount::recountBoth(database, other, otherCfd);
    }
    for (auto it = presentingOf.cbegin(); it != presentingOf.cend(); ++it) {
        rowchoice::Choice of;
        for (int g : it.value())
            of.groups << chosen.groups[g];
        declrows::dropEmptiedAgents(database, it.key(), of);
    }
    // The section flags and both counter families of each imported cover page follow the rows the
    // run left, whichever steps found their files: its section SX was emptied and is not
    // refilled, its certifications are those the export brought, or none when their files were
    // missing. Values taken from the export as they stood would let record B announce sections
    // and certifications that no record carries.
    QList<payeecount::Declaration> imported;
    forEachCoverPage([this, &imported](const QString &codazi, const QString &cfd) {
        setSectionFlags(database, codazi, cfd);
        payeecount::recountBoth(database, codazi, cfd);
        imported.append({codazi, cfd});
    });
    // Two certifications of one payee file the amounts of the first alone: the clerk hears of
    // those the run leaves so.
    repeatedPayees.clear();
    for (const payeecount::Declaration &d : std::as_const(imported))
        repeatedPayees << onceperpayee::lines(database, d.codazi, d.cfd);
    // The self-employed payees are one registry for every company: a payee the run adds is
    // written from now on in every declaration that holds its certifications, those the run did
    // not import included, and record B must announce it there too. Every other declaration the
    // run did not import stays as it was.
    // An agent the export has presented by another company code leaves its rows under the fiscal
    // code of the declaration it left, and its rows under the new one's come into that walk: both
    // declarations announce other payees and sections from now on, imported by the run or not.
    for (const auto &[presentedBefore, presentedAfter] : std::as_const(movedAgents))
        imported << payeecount::agentMoved(database, presentedBefore, presentedAfter, imported);
    payeecount::recountHolding(database, payeecount::Family::SelfEmployment, registeredFeePayees,
                               {}, imported);
    transaction.commit();
    read = stored;
    return true;
}

bool FullImport::stillAsRead(const ReadFile &file) const
{
    const ExportFile now(*file.layout, folder);
    try {
        return now.path() == file.path && now.exists() && now.size() == file.size &&
               now.recordsHash() == file.hash;
    } catch (const ExportError &) {
        return false; // cut short while it was read again: written again
    }
}

QStringList FullImport::deleteFiles(QStringList *changed)
{
    // A file written again since the run read it holds data the run did not store.
    QStringList rewritten;
    for (const ReadFile &file : std::as_const(read))
        if (!stillAsRead(file))
            rewritten << QFileInfo(file.path).fileName();
    if (changed)
        *changed = rewritten;
    QStringList failed;
    if (!rewritten.isEmpty())
        return failed;
    for (const QString &path : std::as_const(found))
        if (QFileInfo::exists(path) && !QFile::remove(path))
            failed << QFileInfo(path).fileName();
    return failed;
}

bool FullImport::beginStep(int step, bool present)
{
    SWESITO = 0;
    if (!present) {
        statuses[step] = StepStatus::Missing;
        if (listener)
            listener->stepFinished(step, statuses[step]);
        return false;
    }
    if (listener)
        listener->stepStarted(step);
    return true;
}

void FullImport::endStep(int step)
{
    statuses[step] = SWESITO == 1 ? StepStatus::Done : StepStatus::Empty;
    if (listener)
        listener->stepFinished(step, statuses[step]);
}

template <typename Fn> void FullImport::forEachCoverPage(Fn fn)
{
    const ExportRecords &records = recordsOf(keptFronte, fronte);
    for (qint64 i = 0; i < records.size(); ++i)
        fn(records.text(i, 0), records.text(i, 1));
}

const ExportRecords &FullImport::recordsOf(ExportRecords &kept, const ExportFile &file)
{
    if (kept.size() != (file.exists() ? file.recordCount() : 0))
        kept.readAll(file);
    return kept;
}

void FullImport::deleteDeclaration(const QString &codazi, const QString &cfd,
                                   const QStringList &exported)
{
    deleteCompanyRows({codazi}, cfd);
    // The declarant's rows that a change of its fiscal code left under the code of before, with
    // another CFS: its runs name them, and its import replaces them with the rest.
    declrows::deleteUnderNoCoverPage(database, codazi);
    database.execute(QStringLiteral("DELETE FROM QUADROSX WHERE CODAZI = ? AND CFD = ?"),
                     {codazi, cfd});
    database.execute(QStringLiteral("DELETE FROM PERCETTORI WHERE CODAZI = ?"), {codazi});
    // An agent's rows under this declaration go by its company code and its fiscal code, and with
    // them those under a code no registry row of its company code holds any more: a change of its
    // fiscal code while another declaration presented it reached only its rows under that one, and
    // those it had left here keep the old code. The declaration's new content is the export's, so
    // none of them may stay beside it. Another registry row's rows of the same company code stay.
    const QList<QPair<QString, QString>> agents = declrows::presentedAgents(database, codazi);
    QStringList agentCodes;
    for (const auto &[agentCode, agentCfs] : agents) {
        if (!agentCodes.contains(agentCode))
            agentCodes << agentCode;
        database.execute(QStringLiteral("DELETE FROM PERCETTORI WHERE CODAZI = ?"), {agentCode});
        declrows::deleteOwnedRows(database, agentCode, agentCfs, cfd);
    }
    // An agent the export no longer presents leaves the registry with the declaration's agents,
    // but one with rows under a fiscal code no cover page has (left there by a change of code, a
    // merge or a deletion of the declaration that presented it before, typed rows among them):
    // they are no import's to delete, and the declaration reaches them, and its runs name them,
    // only while it presents the agent.
    QList<QPair<QString, QString>> keptAgents;
    for (const auto &agent : agents)
        if (!exported.contains(agent.first) &&
            declrows::holdsUnderNoCoverPage(database, agent.first, agent.second))
            keptAgents << agent;
    // An agent the export presents by this declaration may stand in the registry under another
    // one, having been moved there by a selective run, or presented by another declaration of
    // this fiscal code: its rows under this code are that declaration's or were typed since, and
    // only those the export brings again go. Its payees stay: they are the company's of the agent,
    // whoever presents it, and the payee step overwrites those the export holds.
    QStringList others;
    for (const QString &agentCode : exported)
        if (!agentCodes.contains(agentCode))
            others << agentCode;
    deleteBroughtAgain(others, cfd);
    QString kept;
    QVariantList params{codazi};
    for (const auto &[agentCode, agentCfs] : std::as_const(keptAgents)) {
        kept += QStringLiteral(" AND NOT (CODAZI = ? AND CFS = ?)");
        params << agentCode << agentCfs;
    }
    database.execute(QStringLiteral("DELETE FROM ANAGSOSTITUTI WHERE ASOST_10 = ?") + kept, params);
}

const ExportBrought &FullImport::exportBrought()
{
    if (!broughtGathered) {
        brought.gather(certifications->allPresent()
                           ? &recordsOf(keptCertifications[0], certifications->files()[0])
                           : nullptr,
                       parcelle.exists() ? &recordsOf(keptParcelle, parcelle) : nullptr,
                       quadst.exists() ? &recordsOf(keptQuadst, quadst) : nullptr);
        broughtGathered = true;
    }
    return brought;
}

void FullImport::deleteBroughtAgain(const QStringList &companyCodes, const QString &cfd)
{
    // Rows of another company code are never replaced here, even of the same agent fiscal code:
    // where they hold what the export brings, the clerk was asked before the run.
    if (companyCodes.isEmpty())
        return;
    QStringList codes = companyCodes;
    codes.sort();
    codes.removeDuplicates();
    const ExportBrought &index = exportBrought();
    for (const QString &code : std::as_const(codes)) {
        const QMap<QString, Brought> &agents = index.of(code, cfd);
        // A key whose records the clerk left out all keeps the rows they would have replaced.
        for (auto it = agents.cbegin(); it != agents.cend(); ++it)
            declrows::deleteBroughtAgain(
                database, cfd, it.key(), {code},
                it.value().keys.without(declrows::withheldKeys(chosen, code, cfd, it.key())));
    }
}

rowchoice::Choice FullImport::findChoice()
{
    rowchoice::Choice found;
    presentingOf.clear();
    if (!sostitut.exists() || !fronte.exists())
        return found;
    // The agents the export presents, by the company code that presents them (ASOST_10): code
    // and fiscal code, in the file's order.
    QHash<QString, QList<QPair<QString, QString>>> presentedBy;
    const ExportRecords &agents = recordsOf(keptSostitut, sostitut);
    const int presenting = SOSTITUT.indexOf("ASOST_10");
    for (qint64 i = 0; i < agents.size(); ++i)
        presentedBy[agents.text(i, presenting)].append({agents.text(i, 0), agents.text(i, 1)});
    const ExportBrought &index = exportBrought();
    // A stored declaration loses its agents with their rows and gets the export's: no other code
    // of an agent it brings stays presented. A declaration the export adds may find agents
    // registered as presented by its company code already, which stay beside the export's.
    forEachCoverPage([&](const QString &codazi, const QString &cfd) {
        if (coverPageStored(database, codazi, cfd))
            return;
        const QList<QPair<QString, QString>> presented = presentedBy.value(codazi);
        QStringList exported{codazi};
        for (const auto &agent : presented)
            exported << agent.first;
        if (presented.isEmpty())
            return;
        QList<declrows::RowGroup> held, replaced, bringing;
        for (const auto &[code, cfs] : presented) {
            const Brought &rows = index.of(code, cfd, cfs);
            if (rows.keys.isEmpty())
                continue;
            // The export's own codes are replaced by the import: they meet nothing.
            for (const declrows::RowGroup &g :
                 declrows::heldUnderOtherCodes(database, codazi, cfd, code, cfs, rows.keys))
                if (!exported.contains(g.codazi))
                    held << g;
            // An agent's rows of the keys it brings again under its own code are replaced: shown
            // beside the records that replace them wherever the key meets another code. The
            // declarant's own code is no agent's: its rows stay.
            if (code != codazi)
                replaced << declrows::replacedRows(database, code, cfd, cfs, rows.keys);
            bringing << broughtGroups(rows.rows, code, cfd, cfs, codazi);
        }
        declrows::label(held, rowchoice::Row::Side::Held, QStringLiteral("ditta %1"));
        held << replaced;
        const rowchoice::Choice of = declrows::choiceOf(held, bringing, cfd);
        for (const rowchoice::Group &g : of.groups) {
            presentingOf[codazi] << int(found.groups.size());
            found.groups << g;
        }
    });
    // An agent's rows certified by the fiscal code of another declaration: that declaration's own
    // rows of the same payee or period are filed under the same code in the file (a company
    // absorbed during the year, reported both as an agent and as a declarant; or an agent that a
    // reload read back as its declarant's own). Those already in the archive, and those the export
    // brings for that declaration, are shown beside them: the file would carry the certification
    // twice under one code.
    QStringList exportCodes;
    forEachCoverPage([&](const QString &codazi, const QString &) { exportCodes << codazi; });
    QSet<QString> shownRecords;
    const auto recordId = [](const rowchoice::Row &r) {
        return r.table + u'|' + QString::number(r.record);
    };
    for (const rowchoice::Group &g : std::as_const(found.groups))
        for (const rowchoice::Row &r : g.rows)
            if (r.record >= 0)
                shownRecords.insert(recordId(r));
    // Adds the choice over the rows to what is found, each export record once: where a record is
    // shown already (among the rows of its own declaration, or met through another code), the
    // rows this meeting finds beside it join that group, so that no row of the archive meeting it
    // is left unseen. With `heldOnly`, a key only where a row of the archive is among its rows.
    const auto sameRow = [&recordId](const rowchoice::Row &a, const rowchoice::Row &b) {
        if (a.record >= 0 || b.record >= 0)
            return a.record >= 0 && b.record >= 0 && recordId(a) == recordId(b);
        return a.table == b.table && a.codazi == b.codazi && a.cfd == b.cfd && a.cfs == b.cfs &&
               a.seq == b.seq;
    };
    const auto meet = [&](const QList<declrows::RowGroup> &held,
                          const QList<declrows::RowGroup> &bringing, const QString &cfd,
                          bool heldOnly) {
        const rowchoice::Choice of = declrows::choiceOf(held, bringing, cfd);
        for (const rowchoice::Group &g : of.groups) {
            if (heldOnly &&
                std::none_of(g.rows.cbegin(), g.rows.cend(), [](const rowchoice::Row &r) {
                    return r.side == rowchoice::Row::Side::Held;
                }))
                continue;
            qsizetype into = -1;
            for (const rowchoice::Row &r : g.rows) {
                if (r.record < 0 || !shownRecords.contains(recordId(r)))
                    continue;
                for (qsizetype i = 0; i < found.groups.size() && into < 0; ++i)
                    if (std::any_of(found.groups[i].rows.cbegin(), found.groups[i].rows.cend(),
                                    [&](const rowchoice::Row &o) { return sameRow(o, r); }))
                        into = i;
                if (into >= 0)
                    break;
            }
            for (const rowchoice::Row &r : g.rows)
                if (r.record >= 0)
                    shownRecords.insert(recordId(r));
            if (into < 0) {
                found.groups << g;
                continue;
            }
            rowchoice::Group &joined = found.groups[into];
            for (const rowchoice::Row &r : g.rows)
                if (std::none_of(joined.rows.cbegin(), joined.rows.cend(),
                                 [&](const rowchoice::Row &o) { return sameRow(o, r); }))
                    joined.rows << r;
            // The rows of the archive first, as every group shows them.
            std::stable_partition(
                joined.rows.begin(), joined.rows.end(),
                [](const rowchoice::Row &r) { return r.side == rowchoice::Row::Side::Held; });
            QStringList codes = g.alsoCertifying;
            if (!g.agent.isEmpty() && g.agent != joined.agent)
                codes.prepend(QStringLiteral("sost. ") + g.agent);
            for (const QString &c : std::as_const(codes))
                if (!joined.alsoCertifying.contains(c) && c.mid(6) != joined.agent)
                    joined.alsoCertifying << c;
        }
    };
    // The rows of the archive that records of an agent replace under the declaration presenting
    // it in the export, which stay where the clerk leaves the records out: every agent's of a
    // declaration the export adds, and those of an agent a stored one does not present (its own
    // agents' rows go with it whatever the clerk ticks). The declarant's own code is no agent's.
    const auto replacedBy = [this](const QString &declaration, const QString &declarationCfd,
                                   const QString &code, const QString &cfs,
                                   const declrows::BroughtKeys &keys) {
        QList<declrows::RowGroup> replaced;
        if (code == declaration)
            return replaced;
        if (coverPageStored(database, declaration, declarationCfd))
            for (const auto &[own, ownCfs] : declrows::presentedAgents(database, declaration))
                if (own == code)
                    return replaced;
        replaced << declrows::replacedRows(database, code, declarationCfd, cfs, keys);
        return replaced;
    };
    // The company codes whose rows the export files under a declarant's own code: the declarant
    // and the agents it presents under that code, with the agent fiscal code of their rows.
    const auto ownCode = [&presentedBy](const QString &codazi, const QString &cfd) {
        QList<QPair<QString, QString>> owners{{codazi, cfd}};
        for (const auto &[code, cfs] : presentedBy.value(codazi))
            if (code != codazi && worklistsql::sameAgent(cfs, cfd))
                owners.append({code, cfs});
        return owners;
    };
    // Agents the export presents are moved to the declaration that presents them there: the rows
    // they leave under another declarant are no longer filed with its own.
    QStringList exportAgents;
    for (const auto &presented : std::as_const(presentedBy))
        for (const auto &agent : presented)
            exportAgents << agent.first;
    forEachCoverPage([&](const QString &codazi, const QString &cfd) {
        // The agents it presents by the fiscal code that certifies their rows, but its own.
        QList<QString> codes;
        QHash<QString, QList<QPair<QString, QString>>> byCode;
        for (const auto &[code, cfs] : presentedBy.value(codazi)) {
            if (worklistsql::sameAgent(cfs, cfd) || index.of(code, cfd, cfs).keys.isEmpty())
                continue;
            const QString key = cfs.trimmed().toUpper();
            if (!byCode.contains(key))
                codes << key;
            byCode[key] << QPair<QString, QString>{code, cfs};
        }
        for (const QString &certifying : std::as_const(codes)) {
            QList<declrows::RowGroup> held, bringing, replaced;
            declrows::BroughtKeys keys;
            for (const auto &[code, cfs] : byCode.value(certifying)) {
                const Brought &rows = index.of(code, cfd, cfs);
                keys.addGroups(rows.rows);
                bringing << broughtGroups(rows.rows, code, cfd, cfs, codazi);
                replaced << replacedBy(codazi, cfd, code, cfs, rows.keys);
            }
            // In the archive, what the agents' code certifies where the export leaves it as it
            // stands: a declaration of that code, or another agent bearing it that another
            // declaration presents.
            held << declrows::certifiedElsewhere(database, certifying, keys, exportCodes,
                                                 exportAgents, cfd);
            // The keys met there: the agent's codes of one declaration are filed together in the
            // file, so a key they alone bring meets nothing, whatever another key meets.
            const auto keyOf = [](const QString &table, const QString &key) {
                return table + u'|' + key;
            };
            QSet<QString> metKeys;
            for (const declrows::RowGroup &g : std::as_const(held))
                metKeys.insert(keyOf(g.table, g.key));
            held << replaced;
            // In the export: the declarations of the agents' code it brings, with their agents
            // of their own code, and the agents of that code another declaration it brings
            // presents.
            for (qint64 i = 0; i < recordsOf(keptFronte, fronte).size(); ++i) {
                const QString other = recordsOf(keptFronte, fronte).text(i, 0);
                const QString otherCfd = recordsOf(keptFronte, fronte).text(i, 1);
                if (other == codazi)
                    continue;
                QList<QPair<QString, QString>> owners;
                if (worklistsql::sameAgent(otherCfd, certifying))
                    owners = ownCode(other, otherCfd);
                else
                    for (const auto &[code, cfs] : presentedBy.value(other))
                        if (code != other && worklistsql::sameAgent(cfs, certifying))
                            owners.append({code, cfs});
                for (const auto &[ownerCode, ownerCfs] : owners) {
                    QList<BroughtRow> same;
                    for (const BroughtRow &b : index.of(ownerCode, otherCfd, ownerCfs).rows)
                        if (keys.of(b.table).contains(b.key))
                            same << b;
                    for (const BroughtRow &b : std::as_const(same))
                        metKeys.insert(keyOf(b.table, b.key));
                    bringing << broughtGroups(same, ownerCode, otherCfd, ownerCfs, other);
                    // The rows those records replace there stand beside them too.
                    declrows::BroughtKeys sameKeys;
                    sameKeys.addGroups(same);
                    held << replacedBy(other, otherCfd, ownerCode, ownerCfs, sameKeys);
                }
            }
            const auto unmet = [&](const declrows::RowGroup &g) {
                return !metKeys.contains(keyOf(g.table, g.key));
            };
            held.removeIf(unmet);
            bringing.removeIf(unmet);
            if (!metKeys.isEmpty())
                meet(held, bringing, cfd, false);
        }
    });
    // The other way round: a declaration the export brings whose own rows meet those of an agent
    // of its fiscal code that a declaration the export leaves as it is presents.
    forEachCoverPage([&](const QString &codazi, const QString &cfd) {
        const QList<QPair<QString, QString>> owners = ownCode(codazi, cfd);
        declrows::BroughtKeys ownKeys;
        for (const auto &[code, cfs] : owners)
            ownKeys.addGroups(index.of(code, cfd, cfs).rows);
        if (ownKeys.isEmpty())
            return;
        const QList<declrows::RowGroup> held = declrows::agentsOfCodeElsewhere(
            database, cfd, ownKeys, exportCodes, exportCodes + exportAgents);
        if (held.isEmpty())
            return;
        QList<declrows::RowGroup> bringing;
        for (const auto &[code, cfs] : owners)
            bringing << broughtGroups(index.of(code, cfd, cfs).rows, code, cfd, cfs, codazi);
        // The declaration's own rows and its agent's of its code were filed together already: a
        // key is shown here where the other declaration's agent holds it.
        meet(held, bringing, cfd, true);
    });
    // An agent's rows under another declarant's fiscal code, or under one no cover page has (left
    // there by the declaration that presented it before), of keys the export brings again for it:
    // shown beside the records. Those under no cover page the records replace unless the clerk
    // leaves the records out; another declaration's stay or go by their own ticks. Rows of other
    // keys stay where they stand, whatever the export, and so do the rows under the codes of the
    // declarations the export brings, which their own import replaces or keeps.
    QStringList exportCfds;
    forEachCoverPage([&](const QString &, const QString &cfd) { exportCfds << cfd; });
    forEachCoverPage([&](const QString &codazi, const QString &cfd) {
        for (const auto &[code, cfs] : presentedBy.value(codazi)) {
            if (code == codazi)
                continue;
            const Brought &rows = index.of(code, cfd, cfs);
            QList<declrows::RowGroup> held =
                declrows::agentRowsApart(database, code, cfs, rows.keys, exportCfds);
            if (held.isEmpty())
                continue;
            declrows::BroughtKeys keys;
            keys.addGroups(held);
            QList<BroughtRow> same;
            for (const BroughtRow &b : rows.rows)
                if (keys.of(b.table).contains(b.key))
                    same << b;
            meet(held, broughtGroups(same, code, cfd, cfs, codazi), cfd, false);
        }
    });
    // The declarations the export brings by the names their cover records give: two companies of
    // one export are told apart by them before either is stored.
    const ExportRecords &pages = recordsOf(keptFronte, fronte);
    const int fr3 = FRONTE.indexOf("FR_3"), fr2 = FRONTE.indexOf("FR_2"),
              fr14 = FRONTE.indexOf("FR_14");
    for (qint64 i = 0; i < pages.size(); ++i)
        found.declarationNames.insert(
            rowchoice::declarationKey(pages.text(i, 0)),
            declrows::coverPageName(pages.text(i, fr3), pages.text(i, fr2), pages.text(i, fr14)));
    declrows::nameGroups(database, found);
    return found;
}

void FullImport::deleteCompanyRows(const QStringList &companyCodes, const QString &cfd)
{
    declrows::deleteCompanyRows(database, companyCodes, cfd);
}

void FullImport::ACQFRONTESPIZIO()
{
    if (!beginStep(0, fronte.exists()))
        return;
    PreparedStatement insert(database, insertSql(FRONTE));
    PreparedStatement update(database, updateSql(FRONTE));
    // The company codes of the agents the export presents, by the company code that presents
    // them (ASOST_10).
    QHash<QString, QStringList> exportedAgents;
    if (sostitut.exists()) {
        const ExportRecords &agents = recordsOf(keptSostitut, sostitut);
        const int presentedBy = SOSTITUT.indexOf("ASOST_10");
        for (qint64 i = 0; i < agents.size(); ++i)
            exportedAgents[agents.text(i, presentedBy)].append(agents.text(i, 0));
    }
    const ExportRecords &records = recordsOf(keptFronte, fronte);
    FieldValues values, params;
    for (qint64 i = 0; i < records.size(); ++i) {
        records.values(i, values);
        const QString codazi = values[0].toString();
        const QString cfd = values[1].toString();
        const bool exists = coverPageStored(database, codazi, cfd);
        if (exists) {
            // The declaration is replaced: what the export brings again goes first.
            deleteDeclaration(codazi, cfd, exportedAgents.value(codazi));
            updateParams(FRONTE, values, params);
            update.run(params);
            // The cover page is the export's now, no longer a copy the reload loaded.
            loadedcopy::forget(database, codazi, cfd);
        } else {
            // The export is the declaration's content, also for one it adds: an agent it presents
            // by it may have left rows under this fiscal code, as when the declaration was deleted
            // while another one presented the agent. What the export brings replaces them. The
            // declarant's own company code is not an agent's: rows under it stay.
            QStringList agents = exportedAgents.value(codazi);
            agents.removeAll(codazi);
            deleteBroughtAgain(agents, cfd);
            insert.run(values);
        }
        SWESITO = 1;
    }
    endStep(0);
}

// Stores every record of a registry file: a row already under its key is overwritten, keeping its
// key; otherwise one is added. `needsCode`: records without a fiscal code (second field) are
// passed over.
void FullImport::storeRegistry(const ExportLayout &layout, ExportRecords &kept,
                               const ExportFile &file, bool needsCode, QStringList *added)
{
    PreparedStatement insert(database, insertSql(layout));
    PreparedStatement update(database, updateSql(layout));
    const ExportRecords &records = recordsOf(kept, file);
    FieldValues values, params;
    for (qint64 i = 0; i < records.size(); ++i) {
        records.values(i, values);
        if (needsCode && values[1].toString().trimmed().isEmpty())
            continue;
        updateParams(layout, values, params);
        update.run(params);
        if (update.changedRows() == 0) {
            insert.run(values);
            if (added)
                *added << values[0].toString();
        }
        SWESITO = 1;
    }
}

namespace {

// The company code that presents each registered agent (its ASOST_10), by company code and fiscal
// code of the agent.
QMap<QString, QString> presentingCodes(db::Database &database)
{
    QMap<QString, QString> codes;
    db::Recordset agents = database.openQuery(
        QStringLiteral("SELECT CODAZI, CFS, ASOST_10 FROM ANAGSOSTITUTI ORDER BY CODAZI, CFS"));
    for (; !agents.eof(); agents.moveNext())
        codes.insert(agents.text(QStringLiteral("CODAZI")) + QLatin1Char('|') +
                         agents.text(QStringLiteral("CFS")),
                     agents.text(QStringLiteral("ASOST_10")));
    agents.close();
    return codes;
}

} // namespace

void FullImport::ACQSOSTITUTI()
{
    if (!beginStep(1, sostitut.exists()))
        return;
    const QMap<QString, QString> before = presentingCodes(database);
    storeRegistry(SOSTITUT, keptSostitut, sostitut, false);
    const QMap<QString, QString> after = presentingCodes(database);
    for (auto a = after.cbegin(); a != after.cend(); ++a)
        if (before.value(a.key()) != a.value())
            movedAgents.append({before.value(a.key()), a.value()});
    endStep(1);
}

void FullImport::ACQANAGPERC()
{
    if (!beginStep(2, anagperc.exists()))
        return;
    // A payee without a fiscal code cannot be kept.
    storeRegistry(ANAGPERC, keptAnagperc, anagperc, true);
    markDeceasedPayees(database);
    endStep(2);
}

void markDeceasedPayees(db::Database &database)
{
    // Every heir of the registry marks the payee it names, in its own company, as deceased.
    db::Recordset heirs = database.openQuery(
        QStringLiteral("SELECT CODAZI, PERC_13 FROM PERCETTORI WHERE PERC_11 = ? "
                       "ORDER BY CODAZI, CFP"),
        {QStringLiteral("E")});
    for (; !heirs.eof(); heirs.moveNext()) {
        const QString deceased = heirs.text(QStringLiteral("PERC_13"));
        if (deceased.trimmed().isEmpty())
            continue;
        database.execute(
            QStringLiteral("UPDATE PERCETTORI SET PERC_11 = ? WHERE CODAZI = ? AND CFP = ?"),
            {QStringLiteral("X"), heirs.text(QStringLiteral("CODAZI")), fiscalCodeKey(deceased)});
    }
    heirs.close();
}

void FullImport::ACQANAGPARC()
{
    if (!beginStep(3, anagparc.exists()))
        return;
    // The writer asks of the registry only whether it holds a payee: a payee already there, its
    // fields overwritten, changes nothing another declaration carries.
    storeRegistry(ANAGPARC, keptAnagparc, anagparc, false, &registeredFeePayees);
    endStep(3);
}

void FullImport::ACQLAVDIP()
{
    if (!beginStep(4, certifications->allPresent()))
        return;
    for (int p = 0; p < 4; ++p)
        recordsOf(keptCertifications[p], certifications->files()[p]);
    const QSet<qint64> unticked = skipped.value(QStringLiteral("QUADROLDIP1"));
    importEmployeeCertifications(
        database, *certifications,
        unticked.isEmpty()
            ? std::function<bool(const CertificationKey &)>()
            : [&unticked](const CertificationKey &key) { return !unticked.contains(key.record); },
        [] { SWESITO = 1; }, &keptCertifications);
    // The counters are recounted at the end of the run, once every step has stored its rows.
    endStep(4);
}

void FullImport::ACQLAVAUT()
{
    if (!beginStep(5, parcelle.exists()))
        return;
    PreparedStatement insert(database, insertSql(PARCELLE));
    const ExportRecords &records = recordsOf(keptParcelle, parcelle);
    const QSet<qint64> unticked = skipped.value(QStringLiteral("QUADROLAUT"));
    FieldValues values, params;
    for (qint64 i = 0; i < records.size(); ++i) {
        if (unticked.contains(i))
            continue;
        records.values(i, values);
        insert.run(values);
        SWESITO = 1;
    }
    endStep(5);
}

void FullImport::ACQQUADST()
{
    if (!beginStep(6, quadst.exists()))
        return;
    PreparedStatement insert(database, insertSql(QUADST));
    PreparedStatement flag(database, QStringLiteral("UPDATE FRONTESPIZIO SET FR_45 = ?, FR_66 = ?, "
                                                    "FR_74 = ? WHERE CODAZI = ? AND CFD = ?"));
    const ExportRecords &records = recordsOf(keptQuadst, quadst);
    const QSet<qint64> unticked = skipped.value(QStringLiteral("QUADROST"));
    FieldValues values, params;
    for (qint64 i = 0; i < records.size(); ++i) {
        if (unticked.contains(i))
            continue;
        records.values(i, values);
        insert.run(values);
        // Section ST is present on the cover page of the line's own company and declarant.
        flag.run({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                  values[0].toVariant(), values[1].toVariant()});
        SWESITO = 1;
    }
    endStep(6);
}

} // namespace payroll
