/*
 * Classifies the rows and declarations left out of a telematic file, a print or a total, and
 * builds the Italian texts that say what was left out and what to do about it. The reason builders
 * and the classifier share fixed phrases, so a reason written into a line can be read back as a
 * kind, and each kind leads to its own paragraph of steps. The send and print boxes share one
 * builder, which lays out the blocks of rows first, noting which kinds are in sight, and then the
 * steps. Another group of texts covers several cover pages with one declarant's fiscal code. One
 * function reads the database and shows a message; the others hand back their results and keep no
 * state between calls.
 */
#include "left_out.h"

#include "constants.h"
#include "once_per_payee.h"
#include "platform/dialogs.h"
#include "shared_state.h"

#include "db/db_error.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace leftout {

namespace {

// Written by presentedElsewhereReason() and searched for by kindOf(). The leading space parts it
// from the fiscal code it follows, and the open bracket is closed by the builder, so a change of
// wording here must still fit both uses.
const QString PRESENTED_ELSEWHERE = QStringLiteral(" presentato da altra dichiarazione (ditta ");
// Opens the reason built by otherCfsReason(). kindOf() searches for it with a space in front, so
// the reason has to stand after other text in the line.
const QString OTHER_CFS = QStringLiteral("codice fiscale sostituto ");
const QString UNREGISTERED = QStringLiteral("codice ditta senza anagrafica (sostituto ");
const QString OTHER_DECLARATION =
    QStringLiteral("codice ditta di una dichiarazione con altro codice fiscale (");
const QString OLD_DECLARANT = QStringLiteral("codice fiscale dichiarante senza frontespizio ");
// Compared with the text at KIND_AT of a left-out line and also with FiledTwice::kind, so both
// must spell the section exactly like this. The same holds for SELF_EMPLOYED.
const QString SECTION_ST = QStringLiteral("Quadro ST");
// Why a file leaves out a second declaration of a declarant, as the run and the imports tell it.
const QString ONE_PER_DECLARANT =
    QStringLiteral("un file porta una sola dichiarazione per codice fiscale del dichiarante");
const QString SELF_EMPLOYED = QStringLiteral("Lav.Aut.");
// Where the kind stands in a left-out line: after the company code and the declarant's fiscal
// code in 16 columns.
constexpr int KIND_AT = 21;

// The values are positions in the list menuItems() returns: PAYEES is 0, the first caption, and
// BRANCHES is 9, the last. Moving or inserting an entry in one without the other makes the steps
// send the user to the wrong program.
enum Item {
    PAYEES,
    FEES,
    EMPLOYEE_CERTIFICATIONS,
    FULL_IMPORT,
    SELECTIVE_IMPORT,
    AGENTS,
    COVER_PAGES,
    SELF_EMPLOYMENT_CERTIFICATIONS,
    SECTION_ST_LINES,
    BRANCHES
};

// An item of the main menu, quoted as the steps name it.
QString item(Item which)
{
    // menuItems() builds its list anew at each call, and at() needs an index inside it, which
    // holds as long as Item and the list have the same entries.
    return u'\'' + menuItems().at(which) + u'\'';
}

// What the run does with the rows it takes, and doing it again.
QString done(Run run)
{
    // The words are feminine plural participles because they complete sentences about "righe" and
    // "certificazioni", such as those of heading(). Total leaves the switch and takes the last
    // return.
    switch (run) {
    case Run::Send:
        return QStringLiteral("inserite nel file telematico");
    case Run::Print:
        return QStringLiteral("stampate");
    case Run::Total:
        break;
    }
    return QStringLiteral("totalizzate");
}

// Gives an infinitive with no full stop, so it can follow "poi" or "e" inside a sentence; the
// callers add the punctuation. Print and Total share the same words.
QString again(Run run)
{
    return run == Run::Send ? QStringLiteral("ripetere la generazione")
                            : QStringLiteral("ripetere la stampa");
}

// A step taken in the employee payee registry: in the company the line names, or else in the
// declaration's; then the run again.
QString inPayeeRegistry(const QString &step, Run run)
{
    // The step must be an infinitive phrase without a full stop, as " nell'anagrafica" follows it
    // directly. The line names a company only when it carries the words of companyLead(); the text
    // covers both cases because it is told once for all rows of the kind.
    return step + QStringLiteral(" nell'anagrafica ") + item(PAYEES) +
           QStringLiteral(" della ditta indicata nella riga (\"ditta\" e il codice, prima del "
                          "motivo), altrimenti in quella della ditta della dichiarazione; poi ") +
           again(run) + u'.';
}

// What the full import does to what was typed by hand, and so when to run it.
QString fullImportReplaces()
{
    // A complete text with its own full stop. The paragraphs that use it put it last, so that the
    // warning about lost manual changes follows the steps it concerns.
    return QStringLiteral("L'importazione completa ") + item(FULL_IMPORT) +
           QStringLiteral(" sostituisce tutta la dichiarazione con il contenuto dell'esportazione "
                          "dati, comprese le variazioni fatte a mano dopo l'ultima importazione: "
                          "eseguirla prima degli altri passi indicati.");
}

// The step that brings an agent's rows back where they belong: importing the agent again,
// presented by `by`, which replaces its rows there.
QString importAgainBy(const QString &by)
{
    // A fragment that starts in lower case and has no full stop, for use in mid sentence. `by` is
    // a noun phrase that fits after "presentato da": "essa" where the declaration has just been
    // named, "questa dichiarazione" otherwise.
    return QStringLiteral("importare di nuovo il sostituto presentato da ") + by +
           QStringLiteral(" (") + item(FULL_IMPORT) + QStringLiteral(" o ") +
           item(SELECTIVE_IMPORT) + u')';
}

// Rows no window reaches (`which`, the paragraph's lead) that only the full import of the
// declaration clears.
QString clearedByFullImport(const QString &which, Run run)
{
    // `which` must be a feminine plural subject, since "non sono raggiungibili" and "Le elimina"
    // agree with it.
    return which +
           QStringLiteral(" non sono raggiungibili da alcuna gestione. Le elimina l'importazione "
                          "completa della dichiarazione; poi ") +
           again(run) + QStringLiteral(". ") + fullImportReplaces();
}

// The merge step of sameFiscalCodeAdvice, without the words on a copy written.
QStringList mergeAdvice(const QList<SharedFiscalCode> &codes, bool afterRun);

// One paragraph covers all rows of a kind, so it refers to "la riga" for the details and never
// quotes a single row. steps() decides which paragraphs are told and in what order.
QString paragraph(Kind kind, Run run)
{
    // There is no default case: a Kind without a case of its own would drop to the last return and
    // be told as presented by another declaration. A new kind needs its case here and a place in
    // IMPORTS or BY_HAND.
    switch (kind) {
    case Kind::NoPayee:
        return inPayeeRegistry(QStringLiteral("Percettore lav.dip. non in anagrafica: inserire il "
                                              "percettore"),
                               run);
    // Self-employed payees have a registry of their own, so this kind does not go through
    // inPayeeRegistry(), which names the employees' one.
    case Kind::NoSelfEmployedPayee:
        return QStringLiteral("Percettore lav.aut. non in anagrafica: inserire il percettore "
                              "nell'anagrafica ") +
               item(FEES) + QStringLiteral(" e ") + again(run) + u'.';
    case Kind::NoType:
        return inPayeeRegistry(QStringLiteral("Tipo percettore mancante: indicare il tipo del "
                                              "percettore"),
                               run);
    case Kind::OrphanHeir:
        return inPayeeRegistry(QStringLiteral("Erede senza percettore deceduto: inserire il "
                                              "percettore deceduto indicato, di tipo X,"),
                               run);
    // The order inside the text matters: the heir is corrected in the payroll procedure and
    // exported again before the selective import, because that import overwrites the chosen payees
    // with what the export holds. That is why this kind stands in IMPORTS, although the other heir
    // kind is settled by hand.
    case Kind::HeirWithoutDeceased:
        return QStringLiteral("Erede senza codice fiscale del percettore deceduto: l'erede e' "
                              "stato importato senza il codice del percettore deceduto, che "
                              "nessuna gestione permette di indicare. Correggere l'erede nella "
                              "procedura paghe Vendaro, ripetere l'esportazione dati e importare "
                              "di nuovo l'erede con il percettore deceduto (") +
               item(SELECTIVE_IMPORT) +
               QStringLiteral(", lavoro dipendente, della ditta indicata nella riga o di quella "
                              "della dichiarazione), che sostituisce i dati dei percettori scelti "
                              "con quelli dell'esportazione; poi ") +
               again(run) + u'.';
    case Kind::Incomplete:
        return QStringLiteral("Certificazione incompleta: aprire la certificazione (") +
               item(EMPLOYEE_CERTIFICATIONS) +
               QStringLiteral("), completare le pagine vuote, memorizzarla e ") + again(run) + u'.';
    case Kind::Missing:
        return QStringLiteral("Certificazione non trovata: e' stata cancellata durante "
                              "l'elaborazione; ") +
               again(run) + u'.';
    case Kind::OtherCfs:
        return clearedByFullImport(
            QStringLiteral("Codice fiscale sostituto diverso: le righe registrate sotto un codice "
                           "fiscale che non e' ne' quello del dichiarante ne' quello attuale del "
                           "sostituto (per esempio quello di prima di una correzione)"),
            run);
    // Covers both outcomes. Rows that belong here come back by importing the agent or by entering
    // it under the same company and fiscal codes; rows not needed are removed by entering the
    // agent in that way and then deleting it, which takes its rows along.
    case Kind::Unregistered:
        return QStringLiteral("Ditta senza anagrafica: le righe registrate sotto un codice ditta "
                              "che non e' ne' quello di una dichiarazione ne' quello di un "
                              "sostituto in anagrafica (per esempio di un sostituto cancellato "
                              "con la dichiarazione che lo presentava) non sono raggiungibili da "
                              "alcuna gestione. Se appartengono a questa dichiarazione, ") +
               importAgainBy(QStringLiteral("essa")) +
               QStringLiteral(", oppure inserirlo con quel codice ditta e quel codice fiscale, "
                              "presentato da questa dichiarazione, nell'anagrafica ") +
               item(AGENTS) +
               QStringLiteral("; se non servono, inserirlo cosi' e poi cancellarlo: le righe "
                              "vanno con lui. Poi ") +
               again(run) + QStringLiteral(". ") + fullImportReplaces();
    case Kind::OtherDeclaration:
        return QStringLiteral("Ditta con dichiarazione propria: le righe registrate sotto questa "
                              "dichiarazione con il codice ditta di una dichiarazione con altro "
                              "codice fiscale (per esempio di un sostituto che ha poi avuto una "
                              "dichiarazione propria) non sono ") +
               done(run) + QStringLiteral(". Se appartengono a questa dichiarazione, ") +
               importAgainBy(QStringLiteral("essa")) + QStringLiteral(", che le sostituisce, e ") +
               again(run) +
               QStringLiteral("; altrimenti le elimina l'importazione completa della "
                              "dichiarazione. ") +
               fullImportReplaces();
    // Two owners are told apart here: rows under the declaration's own company go with its full
    // import, while rows of an agent stay until an import brings them again or the agent is
    // deleted.
    case Kind::OldDeclarant:
        // An import deletes an agent's rows there only where its export brings their payee or
        // period again: the others go with the agent.
        return QStringLiteral("Codice fiscale dichiarante senza frontespizio: le righe rimaste "
                              "sotto un codice fiscale che nessuna dichiarazione ha piu' (quello "
                              "di prima di un cambio, di una dichiarazione accorpata o "
                              "cancellata), con un codice fiscale sostituto diverso da quello del "
                              "dichiarante, non sono raggiungibili da alcuna gestione. Quelle "
                              "della ditta della dichiarazione le elimina la sua importazione "
                              "completa; quelle di un sostituto, l'importazione che le riporta "
                              "(e le mostra accanto alle nuove) o, se non servono, la "
                              "cancellazione del sostituto nell'anagrafica ") +
               item(AGENTS) + QStringLiteral(", che porta via con se' tutte le sue righe. Poi ") +
               again(run) + QStringLiteral(". ") + fullImportReplaces();
    // Leaves the switch for the return below it, which is also where a value without a case would
    // end.
    case Kind::PresentedElsewhere:
        break;
    }
    return QStringLiteral("Sostituto presentato da altra dichiarazione: le sue righe restano in "
                          "archivio sotto questa, ma non sono ") +
           done(run) + QStringLiteral(". Se le appartengono, ") +
           importAgainBy(QStringLiteral("questa dichiarazione")) + QStringLiteral(" e ") +
           again(run) + QStringLiteral("; altrimenti non occorre altro. ") + fullImportReplaces();
}

// The kinds whose steps are imports, in the order their steps are told, ahead of the amounts too
// wide and the other kinds: an import replaces rows, and with them whatever the office typed by
// hand in the other steps.
constexpr Kind IMPORTS[] = {Kind::OtherCfs,         Kind::OldDeclarant, Kind::PresentedElsewhere,
                            Kind::OtherDeclaration, Kind::Unregistered, Kind::HeirWithoutDeceased};
// The other kinds, in the order their steps are told.
constexpr Kind BY_HAND[] = {Kind::NoPayee,    Kind::NoSelfEmployedPayee, Kind::NoType,
                            Kind::OrphanHeir, Kind::Incomplete,          Kind::Missing};
// Sizes the `seen` array in steps(), which is indexed by the numeric value of a Kind. With 6 kinds
// in each list it is 12, so the values of Kind must lie between 0 and 11 and each kind must stand
// in exactly one of the two lists.
constexpr std::size_t KIND_COUNT = std::size(IMPORTS) + std::size(BY_HAND);

} // namespace

// The order is fixed by the Item enum, which indexes this list. Captions are quoted word for word
// in the steps, uneven spacing included.
QStringList menuItems()
{
    return {QStringLiteral("Percettori Lavoro dipendente / Assimilati /Assistenza fiscale"),
            QStringLiteral("Percettori Lavoro autonomo / Provvigioni / Redditi diversi"),
            QStringLiteral("Certificazioni Lavoro dipendente / Assimilati /Assistenza fiscale"),
            QStringLiteral("Importazione dati per mod.") + tx::MODELLO +
                QStringLiteral(" da Vendaro"),
            QStringLiteral("Importazione Selettiva dati per mod.") + tx::MODELLO +
                QStringLiteral(" da Vendaro"),
            QStringLiteral("Sostituti  (anagrafiche di ditte da operazioni straordinarie e "
                           "successioni)"),
            QStringLiteral("Frontespizio"),
            QStringLiteral("Certificazioni Lavoro autonomo / Provvigioni / Redditi diversi"),
            QStringLiteral("Quadro ST"),
            QStringLiteral("Accorpamento filiali")};
}

// Ends with a colon and a space so that the reason can follow directly. The space also lets
// kindOf() find an OTHER_CFS reason placed right after it.
QString companyLead(const QString &codazi)
{
    return QStringLiteral("ditta ") + codazi + QStringLiteral(": ");
}

// `ofAgent` changes only the ending, that is, whose code the row's one was compared with. kindOf()
// looks at the opening words alone, so both forms give the same kind and the same steps.
QString otherCfsReason(const QString &cfs, bool ofAgent)
{
    return OTHER_CFS + cfs.trimmed() +
           (ofAgent ? QStringLiteral(" diverso da quello del sostituto")
                    : QStringLiteral(" diverso dal dichiarante"));
}

// The words before the fiscal code are not part of the constant searched for; the kind is
// recognised from what comes after the code.
QString presentedElsewhereReason(const QString &cfs, const QString &presenter)
{
    return QStringLiteral("sostituto ") + cfs.trimmed() + PRESENTED_ELSEWHERE +
           presenter.trimmed() + u')';
}

// The fiscal code is trimmed because it may come padded with blanks, which would otherwise show
// before the closing bracket.
QString unregisteredReason(const QString &cfs)
{
    return UNREGISTERED + cfs.trimmed() + u')';
}

// The agent's code comes first in the parameters but second in the text: the declaration's fiscal
// code `cfd` completes the phrase of OTHER_DECLARATION, and `cfs` follows after "sostituto".
// Swapped arguments would still compile, as both are strings.
QString otherDeclarationReason(const QString &cfs, const QString &cfd)
{
    return OTHER_DECLARATION + cfd.trimmed() + QStringLiteral(", sostituto ") + cfs.trimmed() +
           u')';
}

// Here the declarant's code comes first in both the parameters and the text, unlike in
// otherDeclarationReason().
QString oldDeclarantReason(const QString &cfd, const QString &cfs)
{
    return OLD_DECLARANT + cfd.trimmed() + QStringLiteral(" (sostituto ") + cfs.trimmed() + u')';
}

// The choice made here also decides the advice. With a code, the line is an OrphanHeir and the
// deceased payee can be entered by hand; with an empty or blank code nobody can say whom to enter,
// and the line becomes a HeirWithoutDeceased, settled by an import.
QString orphanHeirReason(const QString &deceased)
{
    const QString code = deceased.trimmed();
    return code.isEmpty() ? QString::fromLatin1(HEIR_WITHOUT_DECEASED_CODE)
                          : QString::fromLatin1(ORPHAN_HEIR) + QLatin1Char(' ') + code;
}

// Reads the kind back from the text of a line, since the lists carry no separate field for it. The
// tests go from the reasons about codes and declarations to those about payees and certifications,
// and the first match wins. A new reason needs a phrase that no earlier test finds in it.
Kind kindOf(const QString &line)
{
    if (line.contains(UNREGISTERED))
        return Kind::Unregistered;
    if (line.contains(OTHER_DECLARATION))
        return Kind::OtherDeclaration;
    if (line.contains(OLD_DECLARANT))
        return Kind::OldDeclarant;
    if (line.contains(PRESENTED_ELSEWHERE))
        return Kind::PresentedElsewhere;
    // The added space asks for the phrase after other text, as in a full line. The bare result of
    // otherCfsReason(), with nothing before it, would not match.
    if (line.contains(QLatin1Char(' ') + OTHER_CFS))
        return Kind::OtherCfs;
    if (line.contains(QLatin1String(ORPHAN_HEIR)))
        return Kind::OrphanHeir;
    if (line.contains(QLatin1String(HEIR_WITHOUT_DECEASED_CODE)))
        return Kind::HeirWithoutDeceased;
    if (line.contains(QLatin1String(NO_TYPE)))
        return Kind::NoType;
    if (line.contains(QLatin1String(INCOMPLETE)))
        return Kind::Incomplete;
    if (line.contains(QLatin1String(MISSING)))
        return Kind::Missing;
    // Reached when no reason is recognised, so the row is taken as one whose payee is not in the
    // registry. What stands at column 21 then tells which registry. mid() past the end gives an
    // empty string, so a short line counts as NoPayee.
    return line.mid(KIND_AT).startsWith(SELF_EMPLOYED) ? Kind::NoSelfEmployedPayee : Kind::NoPayee;
}

// Tests the position and not just the presence of the words: a 3-character company code, a space,
// 16 columns of fiscal code and another space put the kind at index 21. "Quadro ST" further on,
// inside a reason, does not count.
bool sectionStLine(const QString &line)
{
    return line.mid(KIND_AT).startsWith(SECTION_ST);
}

// Each line goes to exactly one of the two lists and keeps its order there. Whatever is not a
// section ST line counts as a certification.
Parted parted(const QStringList &lines)
{
    Parted out;
    for (const QString &line : lines)
        (sectionStLine(line) ? out.stLines : out.certifications) << line;
    return out;
}

// The wording ends in "state" so that the participle from done() agrees with it; a total gives
// "... non sono state totalizzate:".
QString heading(Run run, bool sectionSt)
{
    return (sectionSt ? QStringLiteral("Le seguenti righe del quadro ST non sono state ")
                      : QStringLiteral("Le seguenti certificazioni non sono state ")) +
           done(run) + u':';
}

namespace {

// What to do, one paragraph for each kind of row among `shown` and `elsewhere` (the rows only the
// printed summary names), for the declarations of a fiscal code already in the run and for those
// with an amount too wide, in a fixed order: the imports first, as they replace what was typed by
// hand in the other steps. A kind whose rows are all elsewhere says where they are, so that no
// step speaks of a row the box does not show.
QStringList steps(Run run, const QStringList &shown, const QStringList &elsewhere,
                  const QStringList &merge, bool tooWide)
{
    // NOT_SEEN is 0, so the empty initialiser of the array below marks each kind as absent.
    enum Seen { NOT_SEEN, SHOWN, ELSEWHERE };
    Seen seen[KIND_COUNT] = {};
    // The rows out of sight are marked first and those in sight second, so SHOWN overwrites
    // ELSEWHERE. A kind with one row on show and thirty past the limit gets no pointer to the
    // summary, because the reader can see at least one example.
    for (const QString &line : elsewhere)
        seen[int(kindOf(line))] = ELSEWHERE;
    for (const QString &line : shown)
        seen[int(kindOf(line))] = SHOWN;
    // Adds the pointer to the summary when not a single row of the kind is in the box; otherwise
    // the paragraph would speak of something the reader cannot find there.
    const auto told = [&](Kind kind) {
        QString text = paragraph(kind, run);
        if (seen[int(kind)] == ELSEWHERE)
            text += QStringLiteral(" Le righe di questo tipo sono elencate nella stampa "
                                   "riepilogativa.");
        return text;
    };
    QStringList out;
    for (Kind kind : IMPORTS)
        if (seen[int(kind)] != NOT_SEEN)
            out << told(kind);
    // The merge comes after the imports, which replace rows, and before the corrections made by
    // hand. An empty list adds nothing.
    out << merge;
    if (tooWide)
        out << QStringLiteral("Importo troppo lungo: correggere gli importi indicati e ") +
                   again(run) + u'.';
    // Only now the kinds corrected by hand: told earlier, an import done afterwards could
    // overwrite what had just been typed.
    for (Kind kind : BY_HAND)
        if (seen[int(kind)] != NOT_SEEN)
            out << told(kind);
    return out;
}

// The box: each block under its title, its first `shown` lines and, past them, the pointer to
// the summary; then the steps.
QString box(Run run, const QStringList &lines, const SendOutcome &outcome, qsizetype shown)
{
    using platform::CR;
    // A run that writes no file says so, whatever else it has to tell.
    const bool noFile = run == Run::Send && !outcome.summaryPrinted;
    // An empty text tells the caller there is nothing to show. `merges` is not tested, as it is
    // used only along with a filled sameFiscalCode; a send run without a printed summary opens the
    // box even when all the lists are empty.
    if (lines.isEmpty() && outcome.tooWide.isEmpty() && outcome.sameFiscalCode.isEmpty() &&
        outcome.notWritten.isEmpty() && outcome.oncePerPayee.isEmpty() &&
        outcome.copies.isEmpty() && outcome.twice.isEmpty() && !noFile)
        return {};
    // The rows whose kinds have steps of their own, in sight or past the first lines.
    QStringList inSight, elsewhere;
    // Builds the text of a block and, when `kinds` is true, also sorts its rows into inSight and
    // elsewhere. The blocks of certifications and section ST therefore have to be built before
    // steps() is called, or their advice would be missing.
    const auto block = [&](const QString &title, const QStringList &rows, bool kinds) {
        if (rows.isEmpty())
            return QString();
        QString text = title + CR + CR;
        // The loop runs over all the rows even past the limit, since the hidden ones must still
        // reach `elsewhere` and get their steps.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (i < shown)
                text += rows.at(i) + CR;
            if (kinds)
                (i < shown ? inSight : elsewhere) << rows.at(i);
        }
        // With 23 rows and a limit of 20 the block ends with "... e altre 3". When `shown` is the
        // largest qsizetype this is never true, and no summary is mentioned.
        if (rows.size() > shown)
            text += QStringLiteral("... e altre ") + QString::number(rows.size() - shown) +
                    QStringLiteral(" (vedere la stampa riepilogativa)") + CR;
        return text + CR;
    };
    const Parted rows = parted(lines);
    // Asked for only when the box also has a block of declarations with the same fiscal code,
    // because the notice points to the merge step "indicato sotto", which is given under the same
    // condition.
    const QStringList copyWritten =
        outcome.sameFiscalCode.isEmpty() ? QStringList() : copyWrittenNotice(outcome.merges);
    // The most pressing news comes first: a file that must not be sent, then the lack of any file.
    // The blocks joined here pass `kinds` as false, as their lines concern whole declarations and
    // kindOf() would misread them as missing payees.
    QString text = QStringLiteral("Attenzione !!!") + CR + CR +
                   (copyWritten.isEmpty() ? QString() : copyWritten.join(CR + CR) + CR + CR) +
                   (noFile ? QStringLiteral("Nessun file generato: nessuna delle dichiarazioni "
                                            "scelte e' stata inserita nel file telematico.") +
                                 CR + CR
                           : QString()) +
                   block(QStringLiteral("Le seguenti dichiarazioni non sono state inserite nel "
                                        "file telematico perche' non hanno nulla da scrivere:"),
                         outcome.notWritten, false) +
                   block(QStringLiteral("Le seguenti dichiarazioni non sono state inserite nel "
                                        "file telematico perche' un importo supera la lunghezza "
                                        "del proprio campo:"),
                         outcome.tooWide, false) +
                   block(copiesBoxHeading(), outcome.copies, false) +
                   block(sameFiscalCodeBoxHeading(), outcome.sameFiscalCode, false);
    // The limit counts for each block apart, so up to 20 certifications and 20 section ST lines
    // can show together.
    text += block(heading(run, false), rows.certifications, true);
    text += block(heading(run, true), rows.stLines, true);
    text += block(filedTwiceBoxHeading(), filedTwiceLines(outcome.twice), false);
    text += block(onceperpayee::boxHeading(), outcome.oncePerPayee, false);
    // The box opens with the copy written, and gives the merge step without saying it again.
    const QStringList merge =
        outcome.sameFiscalCode.isEmpty() ? QStringList() : mergeAdvice(outcome.merges, true);
    // inSight and elsewhere are complete by now. A declaration with an amount too wide is no Kind,
    // so its step is switched on by the last argument.
    QStringList told = steps(run, inSight, elsewhere, merge, !outcome.tooWide.isEmpty());
    // Copies go ahead of the imports as well, since a copy is to be merged or deleted as a whole.
    if (!outcome.copies.isEmpty())
        told.prepend(copiesAdvice());
    // Gives no paragraphs when nothing was filed twice, so it can be appended without a test.
    told << filedTwiceAdvice(outcome.twice);
    // Made one by hand, after whatever the other steps bring or correct.
    if (!outcome.oncePerPayee.isEmpty())
        told << onceperpayee::advice(true);
    return text + told.join(CR + CR);
}

// The telematic run's box shows the first lines of each block when its summary lists them all.
constexpr qsizetype SHOWN_BESIDE_SUMMARY = 20;

} // namespace

// Steps alone, without blocks of rows. All lines count as shown, so no paragraph refers to the
// summary, and the merge step is left out.
QStringList advice(Run run, const QStringList &lines, bool tooWide)
{
    return steps(run, lines, {}, {}, tooWide);
}

QString boxText(Run run, const QStringList &lines, const QStringList &tooWide)
{
    // The prints have nothing else that names their rows, and their box, which scrolls, shows
    // every line.
    if (run != Run::Send)
        return box(run, lines, {tooWide, {}, false, {}, {}, {}},
                   std::numeric_limits<qsizetype>::max());
    // The flag set to true stands for a printed summary: the box stops at 20 lines a block and
    // does not say that no file was made. A send that may end without a file has to go through
    // sendBoxText() with its real outcome.
    return sendBoxText(lines, {tooWide, {}, true, {}, {}, {}});
}

QString sendBoxText(const QStringList &lines, const SendOutcome &outcome)
{
    // Without a summary the box is the only place that names the rows, so the limit is lifted and
    // each one is listed.
    return box(Run::Send, lines, outcome,
               outcome.summaryPrinted ? SHOWN_BESIDE_SUMMARY
                                      : std::numeric_limits<qsizetype>::max());
}

QString copyOfReason(const QString &original, const QString &copyName, const QString &originalName)
{
    QString text = QStringLiteral("copia della dichiarazione ") + original +
                   QStringLiteral(": non scritta, accorparla o cancellarla");
    // One known name is enough to add the bracket, which then shows both labels even if the other
    // name is empty. With neither name the reason ends at "cancellarla".
    if (!copyName.isEmpty() || !originalName.isEmpty())
        text += QStringLiteral(" (copia: ") + copyName + QStringLiteral("; originale ") + original +
                QStringLiteral(": ") + originalName + u')';
    return text;
}

QString copiesBoxHeading()
{
    return QStringLiteral("Le seguenti dichiarazioni non sono state inserite nel file telematico "
                          "perche' sono copie caricate dal file, di una dichiarazione presente "
                          "in archivio o di cui non si sa l'originale:");
}

QString copiesSummaryHeading()
{
    return QStringLiteral("Dichiarazioni non inserite nei file (copie caricate dal file):");
}

QString copiesCountHeading()
{
    return QStringLiteral("Le seguenti dichiarazioni non sono contate, perche' copie caricate dal "
                          "file:");
}

QString copiesAdvice()
{
    // Names the two ways out for a copy, merging it or deleting it, and covers the copy whose
    // original is unknown, for which there is no company to merge into.
    return QStringLiteral("Copia caricata dal file: il file telematico porterebbe due volte le "
                          "certificazioni della dichiarazione originale. Accorpare la copia "
                          "nella dichiarazione indicata con ") +
           item(BRANCHES) +
           QStringLiteral(" (azienda accorpatrice la dichiarazione indicata), oppure cancellarla "
                          "con ") +
           item(COVER_PAGES) +
           QStringLiteral(" (\"Cancella dichiarazione\"). Di una copia di cui non si sa "
                          "l'originale, rispondere alla domanda che la generazione pone "
                          "all'avvio, o fare quanto dice la sua riga. Poi ripetere la "
                          "generazione.");
}

namespace {

bool sectionStKind(const FiledTwice &twice)
{
    return twice.kind == SECTION_ST;
}

// The item of the main menu whose program shows the rows of the kind.
QString programOf(const FiledTwice &twice)
{
    // Anything that is neither section ST nor self-employed falls to the employee certifications,
    // so a new value of `kind` would be sent there too.
    return item(sectionStKind(twice)          ? SECTION_ST_LINES
                : twice.kind == SELF_EMPLOYED ? SELF_EMPLOYMENT_CERTIFICATIONS
                                              : EMPLOYEE_CERTIFICATIONS);
}

// Only the words for Same lack a closing ": controllare"; filedTwiceLine() picks its separator
// accordingly.
QString findingWords(const FiledTwice &twice)
{
    using Finding = FiledTwice::Finding;
    switch (twice.finding) {
    case Finding::Same:
        // Two fees, or two section ST lines of one period, of equal amounts may be two real
        // payments, as the row choice window says of two lines of one period.
        return sectionStKind(twice)
                   ? QStringLiteral("due righe con gli stessi importi (possono essere due "
                                    "versamenti veri)")
               : twice.kind == SELF_EMPLOYED
                   ? QStringLiteral("due compensi con gli stessi importi (possono essere due "
                                    "pagamenti veri)")
                   : QStringLiteral("certificato due volte");
    case Finding::TwoCodes:
        // The same payment under the code of before a correction and the new one, or under the
        // absorbed company's code and the absorbing one's in a merger year; or two payments.
        return sectionStKind(twice)
                   ? QStringLiteral("stessi importi sotto due codici fiscali (un codice corretto, "
                                    "una fusione, o due versamenti veri): controllare")
                   : QStringLiteral("stessi importi sotto due codici fiscali (un codice corretto, "
                                    "una fusione, o due pagamenti veri): controllare");
    // Differ takes the return after the switch, which speaks of two different rows or
    // certifications and so does not suggest a repeated payment.
    case Finding::Differ:
        break;
    }
    return sectionStKind(twice)
               ? QStringLiteral("due righe diverse dello stesso periodo: controllare")
               : QStringLiteral("due certificazioni diverse dello stesso percettore: controllare");
}

} // namespace

// Puts the finding first, then the payee or period, the fiscal codes, the places and the program
// to open, so that one line is enough to go and look at the rows.
QString filedTwiceLine(const FiledTwice &twice)
{
    QString text = findingWords(twice);
    // The words for Same run on into the item after a colon. The other findings already contain
    // one, in ": controllare", so a dash follows instead.
    text +=
        twice.finding == FiledTwice::Finding::Same ? QStringLiteral(": ") : QStringLiteral(" - ");
    text += twice.kind + u' ' + twice.item;
    if (!twice.name.isEmpty())
        text += QStringLiteral(" (") + twice.name + u')';
    // One code gives the singular form. With `oldAndNew` set there must be at least two codes, the
    // earlier one first, because at(0) and at(1) are read directly; otherwise the codes are joined
    // with "e" in no stated order.
    if (twice.codes.size() == 1)
        text += QStringLiteral(", codice fiscale ") + twice.codes.first();
    else if (twice.oldAndNew)
        text += QStringLiteral(", codici fiscali ") + twice.codes.at(0) +
                QStringLiteral(" (di prima) e ") + twice.codes.at(1) + QStringLiteral(" (nuovo)");
    else
        text += QStringLiteral(", codici fiscali ") + twice.codes.join(QStringLiteral(" e "));
    // Each place adds only what is not obvious. Two rows of company 005 under declaration 001 give
    // ", dich. 001 ditta 005 (2 righe)"; a single row of 001's own company gives just ", dich.
    // 001".
    for (const FiledTwice::Place &place : twice.places) {
        text += QStringLiteral(", dich. ") + place.declaration;
        if (place.company != place.declaration)
            text += QStringLiteral(" ditta ") + place.company;
        if (!place.copyOf.isEmpty())
            text += QStringLiteral(" (copia della dich. ") + place.copyOf + u')';
        if (place.rows > 1)
            text += QStringLiteral(" (") + QString::number(place.rows) + QStringLiteral(" righe)");
    }
    return text + QStringLiteral("; programma ") + programOf(twice);
}

QStringList filedTwiceLines(const QList<FiledTwice> &all)
{
    QStringList out;
    out.reserve(all.size());
    for (const FiledTwice &twice : all)
        out << filedTwiceLine(twice);
    return out;
}

QString filedTwiceBoxHeading()
{
    return QStringLiteral("I seguenti percettori e righe del quadro ST compaiono piu' di una "
                          "volta nel file telematico, che e' stato scritto comunque:");
}

QString filedTwiceSummaryHeading()
{
    return QStringLiteral("Percettori e righe del quadro ST presenti piu' volte nei file:");
}

QStringList filedTwiceAdvice(const QList<FiledTwice> &all)
{
    using Finding = FiledTwice::Finding;
    // One matching entry is enough to tell a paragraph, so each finding is explained once however
    // many lines have it, and in a fixed order whatever the order of the list.
    const auto found = [&all](Finding finding) {
        return std::any_of(all.cbegin(), all.cend(),
                           [finding](const FiledTwice &t) { return t.finding == finding; });
    };
    QStringList out;
    // The file is written as it stands, and no step deletes anything for it: the office looks
    // at the rows named, where and in the program the line names. Two payments of equal amounts
    // may both be real, as the row choice window says of two section ST lines of one period.
    if (found(Finding::Same))
        out << QStringLiteral("Certificato due volte: il file porta due volte, con gli stessi "
                              "importi, una certificazione, un compenso o una riga del quadro ST, "
                              "sotto lo stesso codice fiscale che li certifica, dalle "
                              "dichiarazioni e ditte indicate nella riga (o due volte dalla stessa "
                              "ditta). Due righe ST dello stesso periodo, o due compensi, possono "
                              "essere due versamenti veri anche con gli stessi importi: se lo "
                              "sono, restino entrambi. Controllare con il programma indicato "
                              "nella riga; se se ne corregge una, ripetere la generazione.");
    if (found(Finding::TwoCodes))
        out << QStringLiteral("Stessi importi sotto due codici fiscali: il file porta gli stessi "
                              "importi dello stesso percettore (o dello stesso periodo del quadro "
                              "ST) sotto due codici fiscali che li certificano. Puo' essere lo "
                              "stesso pagamento: una dichiarazione che ha cambiato codice "
                              "fiscale; l'anno di una fusione, con le righe della societa' "
                              "incorporata accorpate nella dichiarazione dell'incorporante e "
                              "riportate anche dal sostituto con il codice fiscale "
                              "dell'incorporata; una copia caricata dal file, accorpata in "
                              "un'altra dichiarazione, e la sua dichiarazione originale. Oppure "
                              "due sostituti hanno pagato davvero gli stessi importi, e restano "
                              "entrambi. Controllare con il programma indicato nella riga, nelle "
                              "dichiarazioni e ditte indicate; se se ne corregge una, ripetere la "
                              "generazione.");
    // Kept apart from the other two because the conclusion is different: differing amounts are no
    // sign of a repeat, so the text says that neither certification is to be deleted for this
    // reason.
    if (found(Finding::Differ))
        out << QStringLiteral("Due certificazioni diverse: il file porta per lo stesso "
                              "percettore (o per lo stesso periodo del quadro ST), sotto lo "
                              "stesso codice fiscale, righe con importi diversi da due "
                              "dichiarazioni o ditte: non sono la stessa certificazione, e "
                              "nessuna va cancellata per questo. Controllare con il programma "
                              "indicato nella riga che ciascuna sia giusta; se se ne corregge una, "
                              "ripetere la generazione.");
    return out;
}

QString noCoverPageReason()
{
    return QStringLiteral("frontespizio non piu' presente (cancellato o accorpato dopo la scelta)");
}

// For a declaration that is there but yields no data for the chosen forms, unlike
// noCoverPageReason(), where the cover page itself has gone since it was chosen.
QString nothingToWriteReason()
{
    return QStringLiteral("nessun dato per i moduli scelti");
}

QString notWrittenSummaryHeading()
{
    return QStringLiteral("Dichiarazioni non inserite nei file (nulla da scrivere):");
}

// `kept` is the company whose declaration went into the file; the reason is worded from the side
// of the one left out.
QString sameFiscalCodeReason(const QString &kept)
{
    return QStringLiteral("stesso codice fiscale della ditta ") + kept +
           QStringLiteral(", inserita nel file");
}

QString sameFiscalCodeBoxHeading()
{
    return QStringLiteral("Le seguenti dichiarazioni non sono state inserite nel file telematico "
                          "perche' ") +
           ONE_PER_DECLARANT + u':';
}

QString sameFiscalCodeSummaryHeading()
{
    return QStringLiteral("Dichiarazioni non inserite nei file (stesso codice fiscale di una "
                          "dichiarazione inserita):");
}

// Warns only where the run wrote a reloaded copy in place of an original. An empty result means
// there is nothing to warn about, and both box() and sameFiscalCodeAdvice() rely on that to add
// nothing.
QStringList copyWrittenNotice(const QList<SharedFiscalCode> &codes)
{
    QStringList out;
    for (const SharedFiscalCode &code : codes) {
        // Skips a fiscal code for which nothing was written, and one whose written company is not
        // among the copies, as its file then holds an original.
        if (code.written.isEmpty() || !code.copies.contains(code.written))
            continue;
        // The first three characters of a line are the company code, the same form in which
        // `copies` holds its entries. What remains are the companies whose place the copy took.
        QStringList originals;
        for (const QString &line : code.lines)
            if (!code.copies.contains(line.left(3)))
                originals << line.left(3);
        QString text = QStringLiteral("Il file generato porta la ditta ") + code.written +
                       QStringLiteral(" (caricata dal file), copia ricaricata da un file "
                                      "telematico con gli importi in euro interi");
        // If all the cover pages of the code are copies, there is no original to name and this
        // clause is dropped.
        if (!originals.isEmpty())
            text += (originals.size() == 1 ? QStringLiteral(", al posto della ditta ")
                                           : QStringLiteral(", al posto delle ditte ")) +
                    originals.join(QStringLiteral(", "));
        out << text + QStringLiteral(": non inviarlo, ma generarlo di nuovo dopo l'accorpamento "
                                     "indicato sotto.");
    }
    return out;
}

QStringList sameFiscalCodeAdvice(const QList<SharedFiscalCode> &codes, bool afterRun)
{
    // The warning comes first because its last words send the reader to the merge step "indicato
    // sotto".
    return copyWrittenNotice(codes) + mergeAdvice(codes, afterRun);
}

namespace {

// Completes the declaration near the top, which box() needs; unnamed namespaces reopened in one
// source file are the same namespace. The first element is the general explanation and each
// following one concerns a single fiscal code. reloadedBesideNotice() drops the first with mid(1),
// so it must stay one single element.
QStringList mergeAdvice(const QList<SharedFiscalCode> &codes, bool afterRun)
{
    // This element is there even when `codes` is empty, so callers must check first that there is
    // something to merge.
    QStringList out{
        QStringLiteral("Stesso codice fiscale: piu' frontespizi dello stesso dichiarante sono "
                       "dichiarazioni distinte, e un file telematico ne porta una sola: ") +
        (afterRun ? QStringLiteral("la generazione ha inserito quella con il codice ditta piu' "
                                   "basso e lasciato fuori le altre. ")
                  : QStringLiteral("la generazione inserisce quella con il codice ditta piu' "
                                   "basso e lascia fuori le altre. ")) +
        QStringLiteral("Riunirle con ") + item(BRANCHES) +
        QStringLiteral(", scegliendo come azienda accorpatrice la ditta il cui frontespizio e' "
                       "quello del dichiarante (della sede, non di una filiale: l'accorpamento "
                       "cancella i frontespizi delle ditte accorpate) e accorpando in essa le "
                       "altre; poi ") +
        (afterRun ? QStringLiteral("ripetere la generazione.")
                  : QStringLiteral("generare il file telematico."))};
    for (const SharedFiscalCode &code : codes) {
        // A cover page the reload loaded beside the others is named as the file's.
        const auto named = [&code](const QString &line) {
            // Cuts the 16 columns of the fiscal code out of the line, as the paragraph already
            // opens with it: the company code in positions 0 to 2 is joined to the name that
            // starts at 21.
            return line.left(3) + u' ' + line.mid(21).trimmed() +
                   (code.copies.contains(line.left(3)) ? QStringLiteral(" (caricata dal file)")
                                                       : QString());
        };
        QString text = QStringLiteral("Codice fiscale ") + code.cfd + QStringLiteral(": ");
        // `own` holds the company known to be the declarant's own. If it is empty the choice is
        // left to the user, and the paragraph lists all the companies without proposing one.
        if (!code.own.isEmpty()) {
            QStringList absorbed;
            QString own;
            for (const QString &line : code.lines) {
                // The added space makes the whole company code match, not just its beginning. The
                // matching line becomes the absorbing company and the others the ones to absorb.
                if (line.startsWith(code.own + u' '))
                    own = named(line);
                else
                    absorbed << named(line);
            }
            // What tells the declarant's own: the other cover pages loaded from a file, or the
            // names of those that were not.
            const qsizetype originals = code.lines.size() - code.copies.size();
            // The reason given must fit how the choice could be made. With 3 cover pages and no
            // copies, the names decide; with 1 copy, 2 originals are left and names still decide
            // between them; with 2 copies only 1 original is left, and the reason is that the
            // others were loaded from a file.
            const QString why =
                code.copies.isEmpty() ? QStringLiteral("le denominazioni delle altre cominciano "
                                                       "con la sua")
                : originals > 1 ? QStringLiteral("le denominazioni delle altre non caricate dal "
                                                 "file cominciano con la sua")
                : absorbed.size() == 1 ? QStringLiteral("l'altro e' stato caricato dal file")
                                       : QStringLiteral("gli altri sono stati caricati dal file");
            text += QStringLiteral("azienda accorpatrice la ditta ") + own +
                    QStringLiteral(", il cui frontespizio e' quello del dichiarante (") + why +
                    QStringLiteral("); ") +
                    (absorbed.size() == 1 ? QStringLiteral("ditta da accorpare: ")
                                          : QStringLiteral("ditte da accorpare: ")) +
                    absorbed.join(QStringLiteral(", ")) + u'.';
        } else {
            // No candidate, so all the companies are listed alike, and the text gives the rule for
            // choosing: the head office absorbs the others.
            QStringList all;
            for (const QString &line : code.lines)
                all << named(line);
            text += QStringLiteral("ditte ") + all.join(QStringLiteral(", ")) +
                    QStringLiteral(". Le denominazioni non dicono quale frontespizio e' quello "
                                   "del dichiarante: scegliere come azienda accorpatrice la ditta "
                                   "della sede e accorpare in essa le altre.");
        }
        out << text;
    }
    return out;
}

} // namespace

QString sharedFiscalCodeNotice(const QList<SharedFiscalCode> &codes)
{
    using platform::CR;
    // Needed because the advice always has its general paragraph; without this test a warning
    // would appear with no declarations in it. tellSharedFiscalCodes() relies on the empty text to
    // stay silent.
    if (codes.isEmpty())
        return {};
    QString text = QStringLiteral("Attenzione !!!") + CR + CR +
                   QStringLiteral("Le seguenti dichiarazioni hanno lo stesso codice fiscale del "
                                  "dichiarante, e ") +
                   ONE_PER_DECLARANT + u':' + CR;
    for (const SharedFiscalCode &code : codes)
        text += CR + code.lines.join(CR) + CR;
    // `false` words the merge step for a file still to be generated instead of one just made.
    return text + CR + sameFiscalCodeAdvice(codes, false).join(CR + CR);
}

// Used after a declaration was loaded beside others of the same declarant. `toldOwn` says the user
// has already declared it to be another company's, which removes both the mark on its line and the
// advice to delete it.
QString reloadedBesideNotice(const QList<SharedFiscalCode> &codes, const QString &loaded,
                             bool toldOwn)
{
    using platform::CR;
    if (codes.isEmpty())
        return {};
    QString text = QStringLiteral("Attenzione !!!") + CR + CR +
                   QStringLiteral("La dichiarazione e' stata caricata con il codice ditta ") +
                   loaded +
                   QStringLiteral(" accanto ad altre dello stesso codice fiscale del dichiarante, "
                                  "e ") +
                   ONE_PER_DECLARANT + u':' + CR;
    // Each fiscal code forms a group set off by a blank line. The mark goes on the line that
    // begins with the loaded company code and a space, and is left out with `toldOwn`.
    for (const SharedFiscalCode &code : codes) {
        text += CR;
        for (const QString &line : code.lines)
            text += line +
                    (!toldOwn && line.startsWith(loaded + u' ')
                         ? QStringLiteral("  (caricata dal file)")
                         : QString()) +
                    CR;
    }
    // Whether the file held a copy of a declaration already here or a second company's, only
    // the clerk can tell: both steps are given, the merge by each fiscal code's paragraph alone,
    // which names the companies (the run's words on files are not for a load).
    // Where the clerk told it is another company's, that is the one step.
    const QString branchStep = QStringLiteral("riunirle con ") + item(BRANCHES) +
                               QStringLiteral(" prima di generare il file telematico.");
    // One step only, the merge. mid(1) leaves out the general paragraph of mergeAdvice(), which
    // speaks of what a generation does, and keeps the paragraphs that name the companies.
    if (toldOwn)
        return text + CR +
               (QStringList{QStringLiteral("E' la dichiarazione di un'altra ditta dello stesso "
                                           "dichiarante: ") +
                            branchStep} +
                mergeAdvice(codes, false).mid(1))
                   .join(CR + CR);
    // The two steps exclude each other: delete the loaded declaration if it repeats one already
    // present, or merge if it is another company's. The paragraphs on each fiscal code come last,
    // as they detail the merge.
    const QStringList steps =
        QStringList{QStringLiteral("Se la dichiarazione caricata e' una copia di una gia' "
                                   "presente: cancellarla con ") +
                        item(COVER_PAGES) + QStringLiteral(", richiamando la ditta ") + loaded +
                        QStringLiteral(" e premendo \"Cancella dichiarazione\"."),
                    QStringLiteral("Se invece e' la dichiarazione di un'altra ditta dello stesso "
                                   "dichiarante (per esempio una filiale): ") +
                        branchStep} +
        mergeAdvice(codes, false).mid(1);
    return text + CR + steps.join(CR + CR);
}

// Looks up the cover pages that share the given fiscal codes and warns about them. No message
// appears when none are shared.
void tellSharedFiscalCodes(const QString &caption, const QStringList &cfds)
{
    QString text;
    try {
        text = sharedFiscalCodeNotice(sharedFiscalCodes(DATABASE, cfds));
    } catch (const db::DbError &) {
        // A database error ends the check without a message and is not passed on, so the caller's
        // work goes on as if nothing were shared.
        return;
    }
    if (!text.isEmpty())
        platform::MsgBox(text, platform::vbExclamation + platform::msgListing, caption);
}

// Breaks a text into lines of at most `width` characters, those after the first indented. `width`
// must be greater than `indent`, as the difference is the room left on the later lines and each
// round has to take at least one character. With width 7 and indent 2, "aaa bbb ccc" gives "aaa
// bbb" and then "ccc" after two spaces.
QStringList wrapped(const QString &text, int width, int indent)
{
    QStringList out;
    QString rest = text;
    int room = width;
    while (rest.size() > room) {
        // Searching backwards from index `room` itself, and not from the one before, lets a word
        // end exactly at the margin: the space after it is not printed.
        int cut = int(rest.lastIndexOf(u' ', room));
        // No space was found, or only one at the very start, where a cut would take nothing. The
        // word is then split at the margin, which keeps the loop moving on.
        if (cut <= 0)
            cut = room;
        out << rest.left(cut).trimmed();
        rest = rest.mid(cut).trimmed();
        // From the second line on, the room is smaller by the indent, which is added only at the
        // end; the finished lines so stay within `width`.
        room = width - indent;
    }
    // The last piece always goes in, so an empty text gives one empty line and the list is never
    // empty.
    out << rest;
    for (qsizetype i = 1; i < out.size(); ++i)
        out[i] = QString(indent, u' ') + out[i];
    return out;
}

} // namespace leftout
