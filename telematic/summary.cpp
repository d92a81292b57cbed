#include "summary.h"

#include "constants.h"
#include "file_writer.h"
#include "left_out.h"
#include "once_per_payee.h"
#include "platform/printer.h"
#include "telematic_state.h"
#include "vb.h"
#include "work_list.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString DASHES = QString(80, QLatin1Char('-'));
// The lines of the page header.
constexpr int HEADER_LINES = 7;
// The lines of the notes, which need no more room than as many lines of the list.
constexpr int NOTES_LINES = 37;
// Where a long entry of a listing goes on: under the kind, clear of the declaration's code and
// fiscal code that head it.
constexpr int CONTINUATION = 21;

// Where the path of a file goes on when it does not fit on the line of its heading.
constexpr int PATH_INDENT = 10;

// A file's full path in spans that fit the sheet: the folder broken after a "/" wherever a span
// of it fits, cut only where one folder's name alone is wider than the line, and the file's own
// name whole on the last span, so that its number is never parted from it. The first span has
// `first` columns, the others `next`.
QStringList pathSpans(const QString &folder, const QString &name, int first, int next)
{
    QStringList parts;
    for (qsizetype from = 0; from < folder.size();) {
        const qsizetype slash = folder.indexOf(u'/', from);
        const qsizetype end = slash < 0 ? folder.size() : slash + 1;
        parts << folder.mid(from, end - from);
        from = end;
    }
    parts << name;
    QStringList spans{QString()};
    const auto room = [&] { return (spans.size() == 1 ? first : next) - spans.last().size(); };
    for (QString part : parts) {
        if (part.size() > room() && !spans.last().isEmpty())
            spans << QString();
        while (part.size() > room()) {
            const int fits = int(room());
            spans.last() += part.left(fits);
            part = part.mid(fits);
            spans << QString();
        }
        spans.last() += part;
    }
    return spans;
}

// An entry as printed: one line when it fits the width of the dashes, otherwise broken between
// words over lines that go on indented, so that no reason runs off the sheet.
QStringList fitted(const QString &entry)
{
    return leftout::wrapped(entry, int(DASHES.size()), CONTINUATION);
}

class SummaryPrint
{
public:
    SummaryPrint(platform::Printer &printer, const SummaryChoices &choices)
        : p(printer), choices(choices)
    {}

    void run()
    {
        page = 0;
        NOMEFILECORRENTE.clear();
        p.setFontName(QStringLiteral("Courier New"));
        p.setFontSize(10);
        p.setFontBold(false);
        sheetLines = linesOnSheet();
        pageHeader();
        for (const QString &entry : NOMEFILEAZIENDA) {
            if (vb::Trim(entry).isEmpty())
                continue;
            const QString name = vb::Mid(entry, 81, 12);
            // A declaration line goes on the page only with the block of the file it begins, so
            // that no block is parted from its first declaration at the foot of a sheet.
            const bool sameFile = name == NOMEFILECORRENTE;
            if (!fits(sameFile ? 1 : blockLines(name) + 1)) {
                p.newPage();
                pageHeader();
                if (sameFile) {
                    line();
                    p.setFontBold(true);
                    pathLines(QStringLiteral("segue FILE "), name);
                    line();
                    sendTypeLine();
                    p.setFontBold(false);
                }
            }
            if (!sameFile) {
                NOMEFILECORRENTE = name;
                line();
                p.setFontBold(true);
                pathLines(QStringLiteral("NOME FILE "), name);
                line(QStringLiteral("CREATO IL ") + fileTime(DIRDESTINAZIONE + name));
                p.setFontBold(false);
                line(QStringLiteral("Contiene le seguenti dichiarazioni:"));
                line();
                p.setFontBold(true);
                sendTypeLine();
                p.setFontBold(false);
            }
            line(vb::Mid(entry, 6, 60) + QStringLiteral(" ") + vb::Mid(entry, 66, 9));
        }
        line(DASHES);
        gap();
        leftOut();
        if (SWESPORTAZIONE != 1) {
            if (lines + NOTES_LINES > sheetLines)
                p.newPage();
            const QStringList notes = CARICANOTE();
            for (int i = 1; i <= NOTES_LINES; ++i) {
                p.setFontSize(i >= 30 && i <= 36 ? 8 : 10);
                p.setFontBold(i == 2 || i == 30 || i == 31 || i == 33 || i == 35);
                p.print(notes.at(i));
            }
            p.setFontBold(false);
            p.setFontSize(10);
        }
        p.endDoc();
    }

private:
    // How many lines of the summary's font the printer's sheet holds: its printable height over
    // the taller of a plain and a bold line, as the printer measures them. A hundredth of a twip
    // keeps the sum of the lines' heights from passing the foot by its rounding.
    int linesOnSheet()
    {
        double height = p.textHeight();
        p.setFontBold(true);
        height = std::max(height, p.textHeight());
        p.setFontBold(false);
        return height > 0 ? int((p.printableHeight() - 0.01) / height) : 0;
    }

    // Whether `count` more lines go on the page before its foot. A page that holds only its
    // header takes them all the same: a new sheet would have no more room.
    bool fits(int count) const { return lines + count <= sheetLines || lines <= HEADER_LINES; }

    // One line, counted; on a full page it begins the next, under its header.
    void line(const QString &text = {})
    {
        if (lines >= sheetLines && lines > HEADER_LINES) {
            p.newPage();
            pageHeader();
        }
        p.print(text);
        ++lines;
    }

    // An empty line that parts what follows, left out at the foot of a page, where the next
    // page's header parts it anyway.
    void gap()
    {
        if (lines < sheetLines) {
            p.print();
            ++lines;
        }
    }

    // The lines of the block that opens a file: the empty line before it, the path, the time it
    // was written, the heading, an empty line and the send type.
    int blockLines(const QString &name) const
    {
        return 1 + pathLineCount(QStringLiteral("NOME FILE "), name) + 3 + sendTypeLines();
    }

    void pageHeader()
    {
        ++page;
        p.print(DASHES);
        p.print(QStringLiteral("Lista riassuntiva dei file generati per invio telematico ") +
                tx::MODELLO + QStringLiteral("   Pagina ") + QString::number(page));
        p.print(DASHES);
        p.setFontBold(true);
        p.print((SWNONTRONCATI == 1 ? QStringLiteral("Importi non troncati - ")
                                    : QStringLiteral("Importi troncati - ")) +
                (SWESPORTAZIONE == 1 ? QStringLiteral("Non valido per invio")
                                     : QStringLiteral("Valido per invio")));
        p.setFontBold(false);
        p.print(DASHES);
        p.setFontBold(true);
        p.print(QStringLiteral(
            "Legenda moduli scaricati F=Frontespizio D=Lav.Dip. A=Lav.Aut. T=Q.ST X=Q.SX"));
        p.setFontBold(false);
        p.print(DASHES);
        lines = HEADER_LINES;
    }

    // What the run could not put into the files, so that the office completes or corrects it:
    // each listing followed by what to do about its rows.
    void leftOut()
    {
        using leftout::Run;
        listing(QStringLiteral("Dichiarazioni non inserite nei file (importo troppo lungo per il "
                               "campo):"),
                DICHIARAZIONIESCLUSE, leftout::advice(Run::Send, {}, true));
        listing(leftout::notWrittenSummaryHeading(), DICHIARAZIONINONSCRITTE);
        listing(leftout::copiesSummaryHeading(), DICHIARAZIONICOPIA, {leftout::copiesAdvice()});
        listing(leftout::sameFiscalCodeSummaryHeading(), DICHIARAZIONISTESSOCF,
                leftout::sameFiscalCodeAdvice(FRONTESPIZISTESSOCF));
        const leftout::Parted rows = leftout::parted(CERTIFICATIESCLUSI);
        listing(QStringLiteral("Certificazioni non inserite nei file:"), rows.certifications,
                leftout::advice(Run::Send, rows.certifications));
        listing(QStringLiteral("Righe del quadro ST non inserite nei file:"), rows.stLines,
                leftout::advice(Run::Send, rows.stLines));
        listing(QStringLiteral("Numero percipienti diverso dai moduli scritti (ricalcolare dal "
                               "frontespizio):"),
                CONTATORIDIFFORMI);
        listing(leftout::filedTwiceSummaryHeading(), leftout::filedTwiceLines(CERTIFICATIDUEVOLTE),
                leftout::filedTwiceAdvice(CERTIFICATIDUEVOLTE));
        listing(onceperpayee::summaryHeading(), PERCIPIENTIRIPETUTI, {onceperpayee::advice(true)});
    }

    // The entries under their heading, then what to do about them (`advice`), if anything.
    void listing(const QString &heading, const QStringList &entries, const QStringList &advice = {})
    {
        if (entries.isEmpty())
            return;
        if (!fits(1 + int(fitted(entries.first()).size()))) {
            p.newPage();
            pageHeader();
        }
        headingLines({heading});
        // A listing that goes on past its sheet says again what it lists, as a file's block does,
        // before its next entry or its advice.
        const QString segue = QStringLiteral("segue ") + heading;
        const QStringList segueLines =
            leftout::wrapped(segue, int(std::max(DASHES.size(), heading.size())), 6);
        const auto goOn = [&](int count) {
            if (fits(count))
                return;
            p.newPage();
            pageHeader();
            headingLines(segueLines);
        };
        for (const QString &entry : entries) {
            const QStringList printed = fitted(entry);
            goOn(int(printed.size()));
            for (const QString &text : printed)
                line(text);
        }
        // Each step a paragraph of its own, after an empty line, broken between words within the
        // width of the sheet.
        for (const QString &step : advice) {
            const QStringList printed = leftout::wrapped(step, int(DASHES.size()), 0);
            goOn(1 + int(printed.size()));
            line();
            for (const QString &text : printed)
                line(text);
        }
        line(DASHES);
        gap();
    }

    void headingLines(const QStringList &heading)
    {
        p.setFontBold(true);
        for (const QString &text : heading)
            line(text);
        p.setFontBold(false);
    }

    static QStringList spansOf(const QString &lead, const QString &name)
    {
        return pathSpans(DIRDESTINAZIONE, name, int(DASHES.size() - lead.size()),
                         int(DASHES.size()) - PATH_INDENT);
    }

    static int pathLineCount(const QString &lead, const QString &name)
    {
        return int(spansOf(lead, name).size());
    }

    void pathLines(const QString &lead, const QString &name)
    {
        const QStringList spans = spansOf(lead, name);
        line(lead + spans.first());
        for (qsizetype i = 1; i < spans.size(); ++i)
            line(vb::Space(PATH_INDENT) + spans.at(i));
    }

    // The send-type line takes no room when no send type is chosen.
    int sendTypeLines() const
    {
        return choices.sendType >= 1 && choices.sendType <= choices.sendTypeCaptions.size() ? 1 : 0;
    }

    void sendTypeLine()
    {
        if (sendTypeLines() == 0)
            return;
        const QString caption = choices.sendTypeCaptions.at(choices.sendType - 1);
        line((QStringLiteral("Tipo invio ") + caption).leftJustified(61, QLatin1Char(' '), true) +
             QStringLiteral("F D A T X"));
    }

    static QString fileTime(const QString &path)
    {
        const QFileInfo info(path);
        if (!info.exists())
            return {};
        return info.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }

    platform::Printer &p;
    const SummaryChoices &choices;
    int page = 0;
    // The lines printed on the page so far, its header's included, and the lines its sheet holds.
    int lines = 0;
    int sheetLines = 0;
};

} // namespace

QStringList CARICANOTE()
{
    const QString year2 = vb::Mid(tx::ANNO, 3, 2);
    const QString site = QStringLiteral("http://") + QString::fromLatin1(TAX_AUTHORITY_SITE);
    QStringList notes(41);
    const QString dashes = QString(86, QLatin1Char('-'));
    notes[1] = dashes;
    notes[2] = QStringLiteral("NOTE IMPORTANTI DA LEGGERE ATTENTAMENTE");
    notes[3] = dashes;
    const QStringList texts = {
        QStringLiteral("I file predisposti per l'invio telematico vengono generati dalla"),
        QStringLiteral("procedura '") + tx::MODELLO +
            QStringLiteral(" Semplificato' tenendo in considerazione la"),
        QStringLiteral("dimensione complessiva delle dichiarazioni da trasmettere."),
        QStringLiteral("Qualora queste ultime eccedano il limite previsto dalle specifiche"),
        QStringLiteral("tecniche riportate sul 'Supplemento Ordinario n.69 della G.U. n.60 del "
                       "13/03/2007'"),
        QStringLiteral("il programma generera' piu' file con nome MOD770") + year2 +
            QStringLiteral(".NNN dove NNN indica"),
        QStringLiteral("il numero progressivo del file come da dettaglio stampato."),
        QStringLiteral("Si precisa che ogni file generato comprende solo dichiarazioni complete,"),
        QStringLiteral("da sottoporre al programna di controllo come un invio di singolo file."),
        QString(),
        QStringLiteral("Note per l'utilizzo del programma di controllo"),
        QString(),
        QStringLiteral("1 - Avviare il programma"),
        QStringLiteral("2 - Scegliere il modulo da controllare (") + tx::MODELLO +
            QStringLiteral(" Semplificato)"),
        QStringLiteral("3 - Selezionare le opzioni 'solo controllo' o 'controllo e creazione....'"),
        QStringLiteral("4 - Premere il tasto 'Controlla' e alla domanda 'LA FORNITURA E' SU PIU' "
                       "FILE ?'"),
        QStringLiteral("    rispondere NO"),
        QStringLiteral("5 - Selezionare la cartella dove risiede/risiedono i file "),
        QStringLiteral("    digitare il nome MOD770") + year2 +
            QStringLiteral(".NNN da controllare"),
        QStringLiteral("6 - Alla richiesta del nome del file diagnostico e' possibile inputare il "
                       "nome"),
        QStringLiteral("    voluto oppure lasciare quello proposto"),
        QStringLiteral("7 - Seguire le successive operazioni richieste dal programma di controllo"),
        QString(),
        QStringLiteral("Ripetere le operazione per i successivi file se generati"),
        QString(),
        QStringLiteral("INDIRIZZI INTERNET PER SCARICARE IL PROGRAMMA DI CONTROLLO E ALTRA "
                       "DOCUMENTAZIONE"),
        site,
        QStringLiteral("Per le istruzioni:"),
        site + QStringLiteral("/modelli/770-semplificato"),
        QStringLiteral("Per le specifiche tecniche:"),
        site + QStringLiteral("/modelli/770-semplificato"),
        QStringLiteral("Per il controllo del modello 770 semplificato:"),
        site + QStringLiteral("/software/controllo-770-semplificato"),
    };
    for (int i = 0; i < texts.size(); ++i)
        notes[4 + i] = QStringLiteral(" ") + texts.at(i);
    notes[37] = dashes;
    return notes;
}

void STAMPARESOCONTO(platform::Printer &printer, const SummaryChoices &choices)
{
    SummaryPrint(printer, choices).run();
}
