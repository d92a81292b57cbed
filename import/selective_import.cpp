#include "selective_import.h"

#include "export_brought.h"
#include "export_set.h"
#include "full_import.h"
#include "sql_text.h"

#include "common.h"
#include "declaration_parts.h"
#include "declaration_rows.h"
#include "loaded_copies.h"
#include "once_per_payee.h"
#include "payee_counts.h"
#include "platform/dialogs.h"
#include "section_flags.h"
#include "vb.h"
#include "work_list_queries.h"

#include <QSet>
#include <vector>

namespace payroll {

namespace {

// The cover-page fields the section importers keep: the selective cover page never writes them
// over an existing row. A new row starts them at the values of a declaration with nothing in it.
struct CounterStart
{
    const char *name;
    QVariant (*value)();
};
const CounterStart COUNTERS[] = {
    {"FR_43", [] { return QVariant(qlonglong(0)); }},
    {"FR_44", [] { return QVariant(qlonglong(0)); }},
    {"FR_45", [] { return QVariant(QStringLiteral("0")); }},
    {"FR_46", [] { return QVariant(QStringLiteral("0")); }},
    {"FR_64", [] { return QVariant(qlonglong(0)); }},
    {"FR_65", [] { return QVariant(qlonglong(0)); }},
    {"FR_66", [] { return QVariant(QString()); }},
    {"FR_67", [] { return QVariant(QString()); }},
    {"FR_71", [] { return QVariant(qlonglong(0)); }},
    {"FR_73", [] { return QVariant(qlonglong(0)); }},
    {"FR_74", [] { return QVariant(QStringLiteral("0")); }},
    {"FR_75", [] { return QVariant(QStringLiteral("0")); }},
};

bool isCounter(const char *name)
{
    for (const CounterStart &c : COUNTERS)
        if (qstrcmp(c.name, name) == 0)
            return true;
    return false;
}

// FRONTE.T07 without the counters.
const ExportLayout &coverPageLayout()
{
    static const std::vector<ExportField> fields = [] {
        std::vector<ExportField> out;
        for (const ExportField &f : FRONTE.fields)
            if (!isCounter(f.name))
                out.push_back(f);
        return out;
    }();
    static const ExportLayout layout{FRONTE.fileName, FRONTE.recordLength, FRONTE.table,
                                     std::span<const ExportField>(fields)};
    return layout;
}

// Field `index` of the layout in its stored form: the keys are cut alone, so that records of
// other companies are never converted and a bad amount in them stops nothing.
QString keyOf(const ExportLayout &layout, int index, QStringView record, qint64 number)
{
    return fieldValue(layout, layout.fields[index], record, number).toString();
}

// A code of the lists in the form the keys of the records are stored in.
QString companyCode(const QString &text)
{
    QString upper = text;
    upperCaseInPlace(upper);
    return companyCodeKey(upper);
}

QString fiscalCode(const QString &text)
{
    QString upper = text;
    upperCaseInPlace(upper);
    return fiscalCodeKey(upper);
}

// Adds the row, or overwrites every field but the key of the row already under the key. True
// when the row was added.
bool upsert(PreparedStatement &update, PreparedStatement &insert, const ExportLayout &layout,
            const QVariantList &values)
{
    update.run(updateParams(layout, values));
    if (update.changedRows() != 0)
        return false;
    insert.run(values);
    return true;
}

// The company code that presents the agent (its ASOST_10); empty when the registry lacks it.
QString presentingCode(db::Database &database, const QString &codazi, const QString &cfs)
{
    const QVariant code =
        database.scalar(QStringLiteral("SELECT ASOST_10 FROM ANAGSOSTITUTI WHERE CODAZI = ? AND "
                                       "CFS = ?"),
                        {codazi, cfs});
    return code.isValid() && !code.isNull() ? code.toString() : QString();
}

bool needsPayees(Section section)
{
    return section == Section::Employees || section == Section::SelfEmployed;
}

} // namespace

QString selectionProblem(const Selection &selection)
{
    if (needsPayees(selection.section) && selection.payees.isEmpty())
        return QStringLiteral("Nessuna percettore selezionato");
    return {};
}

QString reportText(const Selection &s)
{
    const QString CR = platform::CR;
    QString title;
    switch (s.section) {
    case Section::Employees:
        title = QStringLiteral("Acquisizione QUADRO LAV.DIP. per ");
        break;
    case Section::SelfEmployed:
        title = QStringLiteral("Acquisizione QUADRO LAV.AUT. per ");
        break;
    case Section::SectionST:
        title = QStringLiteral("Acquisizione QUADRO ST per ");
        break;
    }
    QString text = title + tx::MODELLO + QStringLiteral(" Semplificato....Terminato") + CR + CR;
    const QString declarant =
        s.CODAZIDICH + QLatin1Char(' ') + s.CFDDICH + QLatin1Char(' ') + s.COGNODENDICH.trimmed();
    if (!s.agentChosen())
        text += declarant + CR;
    else
        text += s.CODAZISOST + QLatin1Char(' ') + s.CFSSOST + QLatin1Char(' ') +
                s.COGNODENSOST.trimmed() + CR + QStringLiteral("Sostituto della ditta ") +
                declarant + CR + QStringLiteral("Anagrafica sostituto aggiornato");
    if (s.overwriteCoverPage)
        text += CR + QStringLiteral("Frontespizio relativo aggiornato come da selezioni richieste");
    return text;
}

SelectiveImport::SelectiveImport(db::Database &db, const QString &archive)
    : database(db), folder(archive), fronte(FRONTE, archive), sostitut(SOSTITUT, archive),
      anagperc(ANAGPERC, archive), anagparc(ANAGPARC, archive), parcelle(PARCELLE, archive),
      quadst(QUADST, archive), certifications(std::make_unique<EmployeeCertificationFiles>(archive))
{}

SelectiveImport::~SelectiveImport() = default;

QStringList SelectiveImport::problems(const Selection &selection) const
{
    std::vector<const ExportFile *> files = {&fronte};
    if (selection.agentChosen())
        files.push_back(&sostitut);
    switch (selection.section) {
    case Section::Employees:
        files.push_back(&anagperc);
        for (const ExportFile &f : certifications->files())
            files.push_back(&f);
        break;
    case Section::SelfEmployed:
        files.push_back(&anagparc);
        files.push_back(&parcelle);
        break;
    case Section::SectionST:
        files.push_back(&quadst);
        break;
    }
    QStringList list;
    for (const ExportFile *f : files)
        if (f->exists() && !f->isWhole())
            list << QStringLiteral("Il file %1 e' incompleto: la sua lunghezza (%2 caratteri) non "
                                   "e' un multiplo della lunghezza del record (%3 caratteri).")
                        .arg(QString::fromLatin1(f->layout().fileName))
                        .arg(f->size())
                        .arg(f->layout().recordLength);
    if (selection.section == Section::Employees)
        list << certifications->problems();
    list << caseClashes(folder);
    if (!list.isEmpty())
        return list;
    // The cover page is added when missing and the chosen agent written: neither may take a
    // company code that another fiscal code holds.
    const QString codazi = companyCode(selection.CODAZIDICH);
    QString cfd = fiscalCode(selection.CFDDICH);
    const QString agentCode = companyCode(selection.CODAZISEL);
    const QString agentCfs = fiscalCode(selection.CFSSOST);
    bool agentWritten = false; // only an agent that SOSTITUT.T07 brings is written
    db::Database db = database;
    try {
        // A company code the files give two fiscal codes refuses the set as the full import
        // refuses it: the run would keep one record's cover page and store the section under the
        // other's fiscal code, where no cover page stands.
        CompanyKeys fronteKeys, sostitutKeys;
        for (qint64 i = 0; fronte.exists() && i < fronte.recordCount(); ++i) {
            const QString r = fronte.record(i);
            fronteKeys.append({keyOf(FRONTE, 0, r, i + 1), keyOf(FRONTE, 1, r, i + 1)});
        }
        for (qint64 i = 0; sostitut.exists() && sostitut.isWhole() && i < sostitut.recordCount();
             ++i) {
            const QString r = sostitut.record(i);
            sostitutKeys.append({keyOf(SOSTITUT, 0, r, i + 1), keyOf(SOSTITUT, 1, r, i + 1)});
        }
        list << fileCodeClashes(fronteKeys, sostitutKeys);
        if (!list.isEmpty())
            return list;
        for (qint64 i = 0; fronte.exists() && i < fronte.recordCount(); ++i) {
            const QString r = fronte.record(i);
            if (keyOf(FRONTE, 0, r, i + 1) == codazi) {
                cfd = keyOf(FRONTE, 1, r, i + 1);
                // The record is read whole only when the run writes it, and then it must be
                // readable as the full import reads it.
                if (selection.overwriteCoverPage || !coverPageStored(db, codazi, cfd)) {
                    QVariantList values;
                    readFields(coverPageLayout(), r, i + 1, values);
                }
                break;
            }
        }
        for (qint64 i = 0; selection.agentChosen() && sostitut.exists() &&
                           i < sostitut.recordCount() && !agentWritten;
             ++i) {
            const QString r = sostitut.record(i);
            agentWritten = keyOf(SOSTITUT, 0, r, i + 1) == agentCode &&
                           keyOf(SOSTITUT, 1, r, i + 1) == agentCfs;
        }
    } catch (const ExportError &e) {
        return {e.message()};
    }
    const QString clash =
        selectiveCodeClash(db, codazi, cfd, agentWritten ? agentCode : QString(), agentCfs);
    if (!clash.isEmpty())
        list << clash;
    return list;
}

bool SelectiveImport::run(const Selection &selection)
{
    const QString refused = selectionProblem(selection);
    if (!refused.isEmpty())
        throw ExportError(refused);
    const QStringList damaged = problems(selection);
    if (!damaged.isEmpty())
        throw ExportError(damaged.join(platform::CR));

    codaziSel = companyCode(selection.CODAZISEL);
    codaziDich = companyCode(selection.CODAZIDICH);
    cfdDich = fiscalCode(selection.CFDDICH);
    cfsSost = fiscalCode(selection.CFSSOST);
    overwriteCoverPage = selection.overwriteCoverPage;
    payees.clear();
    for (const QString &cfp : selection.payees) {
        const QString key = fiscalCode(cfp);
        if (!payees.contains(key))
            payees << key;
    }

    registered.clear();
    // Rows of one key the run brings (or makes the declaration reach) that the declaration holds
    // under another code of the chosen fiscal code: the clerk ticks which stay, before anything
    // changes.
    chosen = choiceOf(selection.section);
    changedRows.clear();
    if (!chosen.isEmpty() && choiceAsk && !choiceAsk(chosen))
        return false;
    db::Transaction transaction(database);
    // The choice holds for the rows the clerk saw, read again now that no other program writes.
    changedRows = rowchoice::changedSince(chosen, choiceOf(selection.section), database);
    if (!changedRows.isEmpty())
        return false;
    // Every record the run reads is of the chosen section's one file.
    skipped.clear();
    for (const QSet<qint64> &records : chosen.untickedRecords())
        skipped.unite(records);
    declrows::deleteGone(database, chosen);
    // Where the clerk left out every record of a key, the chosen company's rows of that key that
    // the records would have replaced stay as the clerk left them.
    withheld = declrows::withheldKeys(chosen, codaziSel, cfdDich, cfsSost);
    ACQFRONTESPIZIO();
    // The agent's row names the declaration that presents it: the export may name another one.
    QString presentedBefore, presentedAfter;
    if (selection.agentChosen()) {
        presentedBefore = presentingCode(database, codaziSel, cfsSost);
        ACQSOSTITUTI();
        presentedAfter = presentingCode(database, codaziSel, cfsSost);
    }
    switch (selection.section) {
    case Section::Employees:
        ACQANAGPERC();
        ACQLAVDIP();
        break;
    case Section::SelfEmployed:
        ACQANAGPARC();
        ACQLAVAUT();
        break;
    case Section::SectionST:
        ACQQUADST();
        break;
    }
    // An agent now presented by another declaration leaves its rows under the fiscal code of the
    // one it left, whose walk no longer reaches them, and brings the rows it has under the new
    // one's: both announce other payees and sections from now on.
    QList<payeecount::Declaration> recounted =
        payeecount::agentMoved(database, presentedBefore, presentedAfter);
    // Record B announces the payees that records G and H carry. The chosen declaration's
    // certifications of the payees were replaced, when their files were there; a payee written
    // again may have a type, a deceased payee or, in the shared self-employed registry, a row it
    // lacked, and so be written from now on in every declaration that holds its certifications,
    // whether or not their files were there. All of it is the section's own family: the other
    // family's counters, typed on the cover page perhaps, stay as they are.
    if (needsPayees(selection.section)) {
        const payeecount::Family family = selection.section == Section::Employees
                                              ? payeecount::Family::Employee
                                              : payeecount::Family::SelfEmployment;
        const payeecount::Declaration chosen{codaziDich, cfdDich};
        if (!recounted.contains(chosen)) {
            payeecount::recount(database, family, codaziDich, cfdDich);
            recounted.append(chosen);
        }
        payeecount::recountHolding(database, family, registered, codaziSel, recounted);
    }
    if (!chosen.goes().isEmpty()) {
        // A declaration whose rows the clerk let go counts what it holds now: one of another
        // fiscal code, or another of the same (a head office beside its branch).
        for (const auto &[other, otherCfd] :
             declrows::declarationsHolding(database, chosen.goes(), {})) {
            payeecount::recountBoth(database, other, otherCfd);
            setSectionFlags(database, other, otherCfd);
        }
        declrows::dropEmptiedAgents(database, codaziDich, chosen);
        // The section's marks and the counters follow the rows that stand.
        payeecount::recountBoth(database, codaziDich, cfdDich);
        setSectionFlags(database, codaziDich, cfdDich);
    }
    // Two certifications of one payee file the amounts of the first alone: the clerk hears of
    // those the declaration holds so.
    repeatedPayees = onceperpayee::lines(database, codaziDich, cfdDich);
    transaction.commit();
    return true;
}

QString SelectiveImport::deletion(const QString &table, bool byPayee) const
{
    QString sql = QStringLiteral("DELETE FROM %1 WHERE CODAZI = ?1 AND CFD = ?2 AND ").arg(table) +
                  declrows::ownedBy(table, QStringLiteral("?3"));
    if (byPayee)
        sql += QStringLiteral(" AND CFP = ?4");
    return sql;
}

QVariantList SelectiveImport::replacedKey() const
{
    return {codaziSel, cfdDich, cfsSost};
}

QList<declrows::RowGroup> SelectiveImport::broughtRows(Section section) const
{
    QList<BroughtRow> rows;
    const auto gather = [this, &rows](const ExportFile &file, const ExportLayout &layout,
                                      const char *table, int keyField, bool byPayee) {
        if (!file.exists())
            return;
        const QList<declrows::Figure> shown = declrows::figures(QString::fromLatin1(table));
        for (qint64 i = 0; i < file.recordCount(); ++i) {
            const QString r = file.record(i);
            if (keyOf(layout, 0, r, i + 1) != codaziSel || keyOf(layout, 1, r, i + 1) != cfdDich ||
                keyOf(layout, 2, r, i + 1) != cfsSost)
                continue;
            const QString key = keyOf(layout, keyField, r, i + 1);
            if (byPayee && !payees.contains(key))
                continue;
            BroughtRow row{QString::fromLatin1(table), key, i, {}};
            for (const declrows::Figure &f : shown) {
                QVariant amount;
                try {
                    amount = fieldValue(layout, layout.fields[layout.indexOf(f.field)], r, i + 1);
                } catch (const ExportError &) {
                    // A figure the run would refuse is shown as none: the window only names it.
                }
                row.figures << declrows::figureText(f, amount);
            }
            rows << row;
        }
    };
    switch (section) {
    case Section::Employees:
        if (certifications->allPresent())
            gather(certifications->files()[0], QUADIP1, "QUADROLDIP1", QUADIP1.indexOf("CFP"),
                   true);
        break;
    case Section::SelfEmployed:
        gather(parcelle, PARCELLE, "QUADROLAUT", PARCELLE.indexOf("CFP"), true);
        break;
    case Section::SectionST:
        gather(quadst, QUADST, "QUADROST", QUADST.indexOf("ST_1"), false);
        break;
    }
    return broughtGroups(rows, codaziSel, cfdDich, cfsSost, codaziDich);
}

bool SelectiveImport::movesAgentHere() const
{
    if (!agentCompany() || !sostitut.exists())
        return false;
    db::Database db = database;
    if (presentingCode(db, codaziSel, cfsSost).compare(codaziDich, Qt::CaseInsensitive) == 0)
        return false;
    const int presentedBy = SOSTITUT.indexOf("ASOST_10");
    QString presenter;
    for (qint64 i = 0; i < sostitut.recordCount(); ++i) {
        const QString r = sostitut.record(i);
        if (keyOf(SOSTITUT, 0, r, i + 1) == codaziSel && keyOf(SOSTITUT, 1, r, i + 1) == cfsSost)
            presenter = keyOf(SOSTITUT, presentedBy, r, i + 1);
    }
    return presenter.compare(codaziDich, Qt::CaseInsensitive) == 0;
}

rowchoice::Choice SelectiveImport::choiceOf(Section section) const
{
    QList<declrows::RowGroup> brought = broughtRows(section);
    declrows::BroughtKeys keys;
    keys.addGroups(brought);
    // The keys of the section's records alone, before an agent moved here brings its other rows
    // within reach.
    const declrows::BroughtKeys recordKeys = keys;
    db::Database db = database;
    // The chosen company's rows of the keys it brings again, which the run replaces: listed
    // beside the records that replace them wherever the keys meet another code.
    QList<declrows::RowGroup> replaced =
        declrows::replacedRows(db, codaziSel, cfdDich, cfsSost, keys);
    // An agent the run moves to the declaration brings every section of its rows under the
    // declarant's fiscal code within the declaration's reach, but the rows the run itself
    // replaces: all of them meet the rows of the declaration's other codes of the agent's fiscal
    // code. They are in the archive already: existing rows, named by the declaration that
    // presented the agent.
    if (movesAgentHere()) {
        const QString before = presentingCode(db, codaziSel, cfsSost).trimmed();
        // Rows a copy the reload made presented are the file's, as its own are.
        const bool beforeLoaded = !before.isEmpty() && loadedcopy::marked(db, before, cfdDich);
        const QString words = before.isEmpty() ? QStringLiteral("ditta %1, gia' in archivio")
                              : beforeLoaded   ? QString::fromLatin1(rowchoice::LOADED_WHO) +
                                                   QStringLiteral(", presentato da ") + before
                                             : QStringLiteral("ditta %1, presentato da ") + before;
        for (const declrows::Table &t : declrows::TABLES) {
            if (!t.identity)
                continue;
            const QString name = declrows::tableName(t);
            const bool replacedPart = (section == Section::Employees && name == "QUADROLDIP1") ||
                                      (section == Section::SelfEmployed && name == "QUADROLAUT") ||
                                      (section == Section::SectionST && name == "QUADROST");
            QList<declrows::RowGroup> standing;
            for (declrows::RowGroup &g : declrows::rowGroups(db, t, codaziSel, cfdDich, cfsSost)) {
                if (replacedPart && (section == Section::SectionST || payees.contains(g.key)))
                    continue;
                g.heldWho = words;
                keys.of(name).insert(g.key);
                standing << g;
            }
            declrows::label(standing, rowchoice::Row::Side::Held, words);
            brought << standing;
        }
    }
    QList<declrows::RowGroup> held =
        declrows::heldUnderOtherCodes(db, codaziDich, cfdDich, codaziSel, cfsSost, keys);
    // A declaration the reload loaded beside another of its fiscal code is named as the file's,
    // its agents' rows with its own.
    const bool loaded = loadedcopy::marked(db, codaziDich, cfdDich);
    declrows::label(held, rowchoice::Row::Side::Held,
                    loaded ? QString::fromLatin1(rowchoice::LOADED_WHO)
                           : QStringLiteral("ditta %1"));
    if (loaded && !movesAgentHere()) {
        const QString replacedWho =
            QString::fromLatin1(rowchoice::LOADED_WHO) + QStringLiteral(", sostituita dalla nuova");
        for (declrows::RowGroup &g : replaced)
            g.heldWho = replacedWho;
        declrows::label(replaced, rowchoice::Row::Side::Held, replacedWho);
    }
    held << replaced;
    // The agent's rows of the keys the run brings that stand under another declarant's fiscal
    // code, or under one no cover page has (left there by the declaration that presented it
    // before): shown beside the records as the full import shows them. Those under no cover page
    // the records replace unless the clerk leaves the records out; another declaration's stay or
    // go by their own ticks.
    if (codaziSel.compare(codaziDich, Qt::CaseInsensitive) != 0)
        held << declrows::agentRowsApart(db, codaziSel, cfsSost, recordKeys, {cfdDich});
    // Rows certified by the one fiscal code in another declaration, which the file carries under
    // that code beside these: an agent's rows beside the own rows of the declaration of the
    // agent's code, or the declarant's own beside an agent of its code another declaration
    // presents (a company absorbed during the year, reported both ways).
    if (!worklistsql::sameAgent(cfsSost, cfdDich)) {
        // Those of the agent's code wherever they stand: a declaration of that code, or another
        // agent bearing it that another declaration presents.
        held << declrows::certifiedElsewhere(db, cfsSost, keys, {codaziDich}, {codaziSel},
                                             cfdDich);
    } else {
        // The declarant's own rows, or those of an agent it presents under the declarant's own
        // fiscal code, which the file carries among the declarant's own alike.
        const QStringList chosenAgent =
            codaziSel.compare(codaziDich, Qt::CaseInsensitive) == 0 ? QStringList{}
                                                                     : QStringList{codaziSel};
        held << declrows::agentsOfCodeElsewhere(db, cfdDich, keys, {}, chosenAgent);
    }
    rowchoice::Choice choice = declrows::choiceOf(held, brought, cfdDich);
    declrows::nameGroups(db, choice);
    return choice;
}

void SelectiveImport::ACQFRONTESPIZIO()
{
    if (!fronte.exists())
        return;
    const ExportLayout &layout = coverPageLayout();
    const qint64 n = fronte.recordCount();
    for (qint64 i = 0; i < n; ++i) {
        const QString r = fronte.record(i);
        if (keyOf(FRONTE, 0, r, i + 1) != codaziDich)
            continue;
        // The first record of the company is its cover page; any later one is not looked at. A
        // stored cover page that stays as it is needs nothing else of the record.
        const bool exists = coverPageStored(database, codaziDich, keyOf(FRONTE, 1, r, i + 1));
        if (exists && !overwriteCoverPage)
            return;
        QVariantList values;
        readFields(layout, r, i + 1, values);
        if (!exists) {
            QStringList extra;
            for (const CounterStart &c : COUNTERS) {
                extra << QString::fromLatin1(c.name);
                values << c.value();
            }
            PreparedStatement(database, insertSql(layout, extra)).run(values);
        } else {
            PreparedStatement(database, updateSql(layout)).run(updateParams(layout, values));
            // The cover page is the export's now, no longer a copy the reload loaded.
            loadedcopy::forget(database, codaziDich, keyOf(FRONTE, 1, r, i + 1));
        }
        return;
    }
}

void SelectiveImport::ACQSOSTITUTI()
{
    if (!sostitut.exists())
        return;
    PreparedStatement insert(database, insertSql(SOSTITUT));
    PreparedStatement update(database, updateSql(SOSTITUT));
    QVariantList values;
    const qint64 n = sostitut.recordCount();
    for (qint64 i = 0; i < n; ++i) {
        const QString r = sostitut.record(i);
        if (keyOf(SOSTITUT, 0, r, i + 1) != codaziSel || keyOf(SOSTITUT, 1, r, i + 1) != cfsSost)
            continue;
        // Every record of the agent is written in turn: the last one is what the row keeps.
        readFields(SOSTITUT, r, i + 1, values);
        upsert(update, insert, SOSTITUT, values);
    }
}

void SelectiveImport::ACQANAGPERC()
{
    if (!anagperc.exists())
        return;
    PreparedStatement insert(database, insertSql(ANAGPERC));
    PreparedStatement update(database, updateSql(ANAGPERC));
    QVariantList values;
    const qint64 n = anagperc.recordCount();
    for (const QString &cfp : std::as_const(payees)) {
        if (cfp.trimmed().isEmpty())
            continue; // a payee without a fiscal code cannot be kept
        for (qint64 i = 0; i < n; ++i) {
            const QString r = anagperc.record(i);
            if (keyOf(ANAGPERC, 0, r, i + 1) != codaziSel || keyOf(ANAGPERC, 1, r, i + 1) != cfp)
                continue;
            // Only the first record of the payee in its company counts.
            readFields(ANAGPERC, r, i + 1, values);
            upsert(update, insert, ANAGPERC, values);
            registered << cfp;
            break;
        }
    }
    markDeceasedPayees(database);
}

void SelectiveImport::ACQANAGPARC()
{
    if (!anagparc.exists())
        return;
    PreparedStatement insert(database, insertSql(ANAGPARC));
    PreparedStatement update(database, updateSql(ANAGPARC));
    QVariantList values;
    const qint64 n = anagparc.recordCount();
    for (const QString &cfp : std::as_const(payees))
        for (qint64 i = 0; i < n; ++i) {
            const QString r = anagparc.record(i);
            if (keyOf(ANAGPARC, 0, r, i + 1) != cfp)
                continue;
            // Every record of the payee is written in turn: the last one is what the row keeps.
            // The writer asks of the registry only whether it holds the payee, so only a payee
            // it lacked changes what other declarations carry.
            readFields(ANAGPARC, r, i + 1, values);
            if (upsert(update, insert, ANAGPARC, values))
                registered << cfp;
        }
}

void SelectiveImport::ACQLAVDIP()
{
    // The four files make one certification each record: without all of them nothing is read,
    // and nothing is deleted either.
    if (!certifications->allPresent())
        return;
    for (const QString &table : declparts::tables(declparts::Part::Employee)) {
        PreparedStatement remove(database, deletion(table, true));
        for (const QString &cfp : std::as_const(payees))
            if (!withheld.employees.contains(cfp))
                remove.run(replacedKey() << cfp);
    }
    const QSet<QString> chosen(payees.cbegin(), payees.cend());
    importEmployeeCertifications(
        database, *certifications, [this, &chosen](const CertificationKey &key) {
            return key.codazi == codaziSel && key.cfd == cfdDich && key.cfs == cfsSost &&
                   chosen.contains(key.cfp) && !skipped.contains(key.record);
        });
}

void SelectiveImport::ACQLAVAUT()
{
    if (!parcelle.exists())
        return;
    PreparedStatement remove(database, deletion(QStringLiteral("QUADROLAUT"), true));
    PreparedStatement insert(database, insertSql(PARCELLE));
    QVariantList values;
    const qint64 n = parcelle.recordCount();
    for (const QString &cfp : std::as_const(payees)) {
        if (!withheld.fees.contains(cfp))
            remove.run(replacedKey() << cfp);
        for (qint64 i = 0; i < n; ++i) {
            const QString r = parcelle.record(i);
            if (keyOf(PARCELLE, 0, r, i + 1) != codaziSel ||
                keyOf(PARCELLE, 1, r, i + 1) != cfdDich ||
                keyOf(PARCELLE, 2, r, i + 1) != cfsSost || keyOf(PARCELLE, 3, r, i + 1) != cfp ||
                skipped.contains(i))
                continue;
            readFields(PARCELLE, r, i + 1, values);
            insert.run(values);
        }
    }
}

void SelectiveImport::ACQQUADST()
{
    if (!quadst.exists())
        return;
    // The lines of a period whose records the clerk left out all stay as the clerk left them.
    QString sql = deletion(QStringLiteral("QUADROST"), false);
    QVariantList params = replacedKey();
    if (!withheld.periods.isEmpty()) {
        QStringList marks;
        for (const QString &period : std::as_const(withheld.periods)) {
            params << period;
            marks << QStringLiteral("?%1").arg(params.size());
        }
        sql += QStringLiteral(" AND ifnull(ST_1, '') NOT IN (%1)").arg(marks.join(u','));
    }
    database.execute(sql, params);
    PreparedStatement insert(database, insertSql(QUADST));
    QVariantList values;
    const qint64 n = quadst.recordCount();
    for (qint64 i = 0; i < n; ++i) {
        const QString r = quadst.record(i);
        if (keyOf(QUADST, 0, r, i + 1) != codaziSel || keyOf(QUADST, 1, r, i + 1) != cfdDich ||
            keyOf(QUADST, 2, r, i + 1) != cfsSost || skipped.contains(i))
            continue;
        readFields(QUADST, r, i + 1, values);
        insert.run(values);
    }
    // The declarant's section ST flags follow the lines it now has, those of its agents included:
    // an import that found none for the company takes them away.
    setSectionStFlags(database, codaziDich, cfdDich);
}

} // namespace payroll
