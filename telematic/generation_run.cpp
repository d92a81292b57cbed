#include "generation_run.h"

#include "declaration_rows.h"
#include "left_out.h"
#include "loaded_copies.h"
#include "part_builders.h"
#include "record_engine.h"
#include "section_flags.h"
#include "shared_fiscal_codes.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "vb.h"
#include "work_list.h"
#include "work_list_queries.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QString SECTION_ST_QUERY = QStringLiteral(
    "SELECT * FROM QUADROST WHERE CODAZI = ? AND CFD = ? AND CFS = ? ORDER BY ST_1, ST_10");

// The name of the cover page of company code `codazi` (of fiscal code `cfd` where given), as the
// cover page gives it; empty where none stands.
QString coverName(const QString &codazi, const QString &cfd = {})
{
    db::Recordset page = DATABASE.openQuery(
        QStringLiteral("SELECT FR_2, FR_3, FR_14 FROM FRONTESPIZIO WHERE CODAZI = ? ORDER BY "
                       "CFD <> ?, CFD LIMIT 1"),
        {codazi, cfd});
    const QString name = page.eof() ? QString()
                                    : declrows::coverPageName(page.text(QStringLiteral("FR_3")),
                                                              page.text(QStringLiteral("FR_2")),
                                                              page.text(QStringLiteral("FR_14")));
    page.close();
    return name;
}

// The declarant's fiscal code of a declaration line, as the tables compare it.
QString lineFiscalCode(const QString &line)
{
    return fiscalCodeKey(vb::Mid(line, 5, 16));
}

} // namespace

void beginStaging(int declarations)
{
    DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO"));
    RSSUPPMAGNETICO = DATABASE.openTable(QStringLiteral("SUPPMAGNETICO"));
    prepareStaging();
    NSERVIZIO = 0;
    SWGENERATO = 0;
    holdProducerTaxCode(true);
    // The file writer of the previous run used the record buffer for its lines: a part that
    // closes its record without having opened one must not stage that line again.
    RECORDCORRENTE.clear();
    NCAMPI = 0;
    CERTIFICATIESCLUSI.clear();
    DICHIARAZIONIESCLUSE.clear();
    DICHIARAZIONISTESSOCF.clear();
    DICHIARAZIONINONSCRITTE.clear();
    DICHIARAZIONICOPIA.clear();
    CERTIFICATIDUEVOLTE.clear();
    beginWrittenRows();
    FRONTESPIZISTESSOCF.clear();
    CONTATORIDIFFORMI.clear();
    PERCIPIENTIRIPETUTI.clear();
    IMPORTOECCEDENTE.clear();
    AZIENDAESCLUSA.assign(size_t(declarations), false);
    NRECORDAZIENDA.assign(size_t(declarations), 0);
    MODULIAZIENDA.clear();
    for (int i = 0; i < declarations; ++i)
        MODULIAZIENDA.append(QStringLiteral("NNNNN"));
}

void endStaging()
{
    holdProducerTaxCode(false);
    releaseStaging();
    RSSUPPMAGNETICO.close();
}

bool stageDeclaration(int index, const QString &line, const PartChoices &parts,
                      const StagingHooks &hooks)
{
    auto step = [&](const QString &text) {
        if (hooks.step)
            hooks.step(text);
    };
    NAZIENDA = index;
    SWPROTOCOLLO = 0;
    CAPTIONSUPMAGNE = hooks.caption;
    step({});
    if (hooks.select)
        hooks.select(index);
    NSERVIZIO = 0;
    NRECORDAZIENDA.at(size_t(index)) = 0;
    MODULIAZIENDA[index] = QStringLiteral("NNNNN");
    AZIENDAESCLUSA.at(size_t(index)) = false;
    const qsizetype tooWideBefore = DICHIARAZIONIESCLUSE.size();
    beginDeclarationRows();

    const QString c = vb::Mid(line, 1, 3);
    const QString d = vb::Mid(line, 5, 16).leftJustified(16, QLatin1Char(' '));
    CODAZICORRENTE = c;
    CFDCORRENTE = d;
    if (hooks.declaration)
        hooks.declaration(vb::Trim(vb::Mid(line, 1, 21)), vb::Trim(vb::Mid(line, 22)));

    std::vector<AnnouncedPayees> announced;
    if (parts.cover) {
        RSFRONTESPIZIO.seek({c, d});
        step(QStringLiteral("Generazione record Frontespizio in corso"));
        if (!RSFRONTESPIZIO.noMatch()) {
            FRONTESPIZIO(parts.recordB(), hooks.caption);
            announced = announcedPayees(parts.recordB());
        }
    }

    if (parts.sectionSt) {
        PROGRESSIVOMODULO = 0;
        TESTOAPPOGGIO.clear();
        step(QStringLiteral("Generazione record Quadro ST in corso"));
        // The lines of one owner (company code, CFS) under the declaration, by `write`.
        const auto lines = [&d](const QString &codazi, const QString &cfs, void (*write)()) {
            RSSQL1 = DATABASE.openQuery(SECTION_ST_QUERY, {codazi, d, cfs});
            if (RSSQL1.recordCount() > 0) {
                RSSQL1.moveFirst();
                write();
            }
            RSSQL1.close();
        };
        const auto agentLines = [&lines](void (*write)()) {
            lines(RSSQL2.text(QStringLiteral("CODAZI")), RSSQL2.text(QStringLiteral("CFS")), write);
        };
        lines(c, d, MODQUADROST);
        // The agents of the declarant's own fiscal code come first, and the file carries no agent
        // field for them: their lines go on in the declarant's modules, numbered on, as one
        // declarant's lines are. A module of their own would start again at row 002, where the
        // declarant's last line may stand.
        RSSQL2 = DATABASE.openQuery(worklistsql::AGENTS_AS_WRITTEN, {c, d});
        // A query opens on its first row; an empty one is at its end at once.
        for (; !RSSQL2.eof() && worklistsql::sameAgent(RSSQL2.text(QStringLiteral("CFS")), d);
             RSSQL2.moveNext())
            agentLines(continueSectionSt);
        CHIUDIRECORD();
        TESTOAPPOGGIO.clear();
        for (; !RSSQL2.eof(); RSSQL2.moveNext())
            agentLines(MODQUADROST);
        RSSQL2.close();
        CHIUDIRECORD();
        recordUnreachedSectionStLines();
    }

    if (parts.sectionSx) {
        PROGRESSIVOMODULO = 0;
        step(QStringLiteral("Generazione record Quadro SX in corso"));
        RSSQL1 = DATABASE.openQuery(
            QStringLiteral("SELECT * FROM QUADROSX WHERE CODAZI = ? AND CFD = ? ORDER BY SEQ"),
            {c, d});
        if (RSSQL1.recordCount() > 0) {
            VALOREAPPOGGIO = sectionSxSum(RSSQL1);
            RSSQL1.moveFirst();
            if (sectionSxFiled(VALOREAPPOGGIO))
                MODQUADROSX();
        }
        RSSQL1.close();
    }

    qint64 employeeModules = 0, selfEmploymentModules = 0;
    if (parts.employee) {
        step(QStringLiteral("Generazione record Quadro Lavoro Dip. in corso"));
        ESTRAILAVDIP();
        LAVDIPENDENTE();
        employeeModules = qint64(PROGRESSIVOMODULO);
    }

    if (parts.selfEmployed) {
        step(QStringLiteral("Generazione record Quadro Lavoro Aut. in corso"));
        ESTRAILAVAUT();
        LAVAUTONOMO();
        selfEmploymentModules = qint64(PROGRESSIVOMODULO);
    }

    // A declaration no file holds: its staged rows go, and no file names it.
    const auto leaveOut = [&] {
        DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO WHERE CODAZI = ? AND CFD = ?"),
                         {c, d});
        NRECORDAZIENDA.at(size_t(index)) = 0;
        MODULIAZIENDA[index] = QStringLiteral("NNNNN");
        AZIENDAESCLUSA.at(size_t(index)) = true;
        return false;
    };
    // A cut amount would tell the tax authority a different figure: the declaration stays out of
    // the files whole, and the run names the amounts.
    if (DICHIARAZIONIESCLUSE.size() > tooWideBefore)
        return leaveOut();
    // A declaration whose cover page went while the list stood (merged, or deleted elsewhere) is
    // no declaration of the file, whatever rows of its code are left: its fiscal code stays free
    // for another of the code. One with nothing to write for the parts chosen is in no file either.
    const bool coverGone = parts.cover && MODULIAZIENDA.at(index).at(0) != u'S';
    if (coverGone || NRECORDAZIENDA.at(size_t(index)) == 0) {
        DICHIARAZIONINONSCRITTE.append(
            c + u' ' + vb::Trim(d).leftJustified(16) + u' ' +
            (coverGone ? leftout::noCoverPageReason() : leftout::nothingToWriteReason()));
        return leaveOut();
    }
    // A counter typed on the cover page, or kept from a reloaded file, goes out as it stands: the
    // run names it when it is not the number of modules the file carries.
    for (const AnnouncedPayees &a : announced)
        recordCounterMismatch(a.employee ? worklistsql::EMPLOYEE : worklistsql::SELF_EMPLOYED,
                              a.count, a.employee ? employeeModules : selfEmploymentModules);
    if (parts.employee)
        PERCIPIENTIRIPETUTI << PERCIPIENTIRIPETUTIDICHIARAZIONE;
    keepDeclarationRows();
    return true;
}

void stageDeclarations(const QStringList &lines, const PartChoices &parts,
                       const StagingHooks &hooks)
{
    // The positions of each fiscal code's declarations, by company code: the lowest is tried
    // first, wherever the clerk chose it in the list.
    QHash<QString, QList<int>> byFiscalCode;
    QSet<int> copies;
    for (int i = 0; i < int(lines.size()); ++i) {
        // A copy beside its original would file every row of it twice, wherever the original
        // stands now and under whatever fiscal code: it is no declaration of its code to write.
        const QString c = vb::Mid(lines.at(i), 1, 3);
        const QString d = vb::Mid(lines.at(i), 5, 16).leftJustified(16, QLatin1Char(' '));
        const QString original = loadedcopy::standingOriginal(DATABASE, c, d);
        if (!original.isEmpty()) {
            DICHIARAZIONICOPIA.append(
                c + u' ' + vb::Trim(d).leftJustified(16) + u' ' +
                (loadedcopy::isOpen(original)
                     ? loadedcopy::openCopyReason(DATABASE, c, d)
                     : leftout::copyOfReason(original, coverName(c, d), coverName(original))));
            AZIENDAESCLUSA.at(size_t(i)) = true;
            copies.insert(i);
            continue;
        }
        byFiscalCode[lineFiscalCode(lines.at(i))] << i;
    }
    for (QList<int> &positions : byFiscalCode)
        std::stable_sort(positions.begin(), positions.end(), [&lines](int a, int b) {
            return vb::Mid(lines.at(a), 1, 3) < vb::Mid(lines.at(b), 1, 3);
        });
    QSet<QString> staged;
    QStringList sharedCodes;
    QHash<QString, QString> writtenOf;
    QSet<QString> writtenCodes;
    for (int i = 0; i < int(lines.size()); ++i) {
        const QString code = lineFiscalCode(lines.at(i));
        if (copies.contains(i) || staged.contains(code))
            continue;
        staged.insert(code);
        // A declaration left out, for an amount too wide or a cover page gone, files nothing: the
        // next of its code is tried.
        QString written;
        for (int at : byFiscalCode.value(code)) {
            const QString line = lines.at(at);
            if (written.isEmpty()) {
                if (stageDeclaration(at, line, parts, hooks))
                    written = vb::Mid(line, 1, 3);
                continue;
            }
            DICHIARAZIONISTESSOCF.append(vb::Mid(line, 1, 3) + u' ' +
                                         vb::Trim(vb::Mid(line, 5, 16)).leftJustified(16) + u' ' +
                                         leftout::sameFiscalCodeReason(written));
            AZIENDAESCLUSA.at(size_t(at)) = true;
            if (sharedCodes.isEmpty() || sharedCodes.last() != code)
                sharedCodes << code;
            writtenOf.insert(fiscalCodeKey(code), written);
        }
        if (!written.isEmpty())
            writtenCodes.insert(code);
    }
    // Where no declaration of a copy's fiscal code goes into a file, the rows of other companies
    // kept under that code (an agent's, left there when another declaration came to present it)
    // have no run but the copy's to name them: the lowest copy of the code names them, as its run
    // would, with the step each takes.
    QList<int> inOrder(copies.cbegin(), copies.cend());
    std::sort(inOrder.begin(), inOrder.end(), [&lines](int a, int b) {
        return vb::Mid(lines.at(a), 1, 3) < vb::Mid(lines.at(b), 1, 3);
    });
    for (int at : std::as_const(inOrder)) {
        const QString code = lineFiscalCode(lines.at(at));
        if (writtenCodes.contains(code))
            continue;
        writtenCodes.insert(code);
        recordHeldByCopy(vb::Mid(lines.at(at), 1, 3),
                         vb::Mid(lines.at(at), 5, 16).leftJustified(16, QLatin1Char(' ')),
                         parts.employee, parts.selfEmployed, parts.sectionSt);
    }
    if (!sharedCodes.isEmpty())
        FRONTESPIZISTESSOCF = sharedFiscalCodes(DATABASE, sharedCodes);
    // The words name the declaration written of each code: a reloaded copy's is no file to send.
    // A copy whose original stands is named on its own, with its own step, and is no declaration
    // of the code to merge.
    for (SharedFiscalCode &shared : FRONTESPIZISTESSOCF) {
        shared.written = writtenOf.value(fiscalCodeKey(shared.cfd));
        for (const QString &copy : QStringList(shared.copies)) {
            if (loadedcopy::standingOriginal(DATABASE, copy, shared.cfd.leftJustified(16))
                    .isEmpty())
                continue;
            shared.copies.removeAll(copy);
            shared.lines.erase(
                std::remove_if(shared.lines.begin(), shared.lines.end(),
                               [&copy](const QString &line) { return line.left(3) == copy; }),
                shared.lines.end());
        }
    }
    recordFiledTwice();
}
