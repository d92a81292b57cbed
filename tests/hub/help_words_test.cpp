// The help pages say what the programs do at their edges, in the words the clerk meets: which
// import names which cover pages of one fiscal code, how the reload chooses an agent's code, what
// it replaces, refuses and names, that the telematic run writes no file without a declaration, and
// what the window that chooses rows met under two company codes does with each tick and button.

#include "declaration_rows.h"
#include "left_out.h"
#include "row_choice.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString page(const char *path)
{
    QFile file(QStringLiteral(TX_PROGRAMS_DIR) + QLatin1Char('/') + QLatin1String(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QString::fromUtf8(file.readAll()).simplified();
}

// A key of an employee with two rows: the window notes the certifications' one module.
rowchoice::Group twoEmployeeRows()
{
    rowchoice::Group g;
    g.table = QStringLiteral("QUADROLDIP1");
    g.rows.resize(2);
    g.oneModule = true;
    return g;
}

// The words of the choice's closing box and of a run stopped by rows changed meanwhile, as the
// steps write them: the pages quote them.
QStringList closingWords(rowchoice::Step step, bool sx)
{
    rowchoice::Choice choice;
    choice.step = step;
    rowchoice::Group group;
    group.part = QStringLiteral("Lav. dipendente");
    group.key = QStringLiteral("RSSMRA80A01H501U");
    for (const auto side : {rowchoice::Row::Side::Held, rowchoice::Row::Side::Brought})
        for (const bool stays : {true, false}) {
            rowchoice::Row row;
            row.side = side;
            row.who = QStringLiteral("ditta 001");
            row.stays = stays;
            group.rows << row;
        }
    choice.groups << group;
    choice.sx.shown = sx;
    if (sx)
        choice.sx.lines = {{QStringLiteral("001"), {}, QStringLiteral("ditta 001"), {}, true},
                           {QStringLiteral("002"), {}, QStringLiteral("filiale 002"), {}, false}};
    QStringList words = rowchoice::report(choice).split(u'\r').mid(0, 1);
    const auto outcomes = [&] {
        for (const QString &line : rowchoice::outcomeLines(choice))
            if (line.contains(QStringLiteral(": ")))
                words << line.section(QStringLiteral(": "), -1);
    };
    outcomes();
    for (rowchoice::SxLine &line : choice.sx.lines)
        line.stays = false;
    outcomes();
    words << rowchoice::changedReport({}).section(QStringLiteral(" ("), 0, 0);
    words.removeDuplicates();
    return words;
}

// A phrase of the window's own words for a step, which the page quotes: it must stay in those
// words, so that the page and the window cannot part. The rows shown call for every paragraph: a
// row a new one replaces, a reloaded copy's row.
QString windowPhrase(rowchoice::Step step, const QString &phrase)
{
    rowchoice::Choice choice;
    choice.step = step;
    choice.sx.shown = true;
    rowchoice::Group group;
    group.rows.resize(2);
    group.rows[0].who = QString::fromLatin1(declrows::REPLACED_WHO).arg("005");
    group.rows[1].side = rowchoice::Row::Side::Brought;
    group.rows[0].declaration = QStringLiteral("001");
    group.rows[1].who = QString::fromLatin1(rowchoice::LOADED_WHO).arg("009");
    group.rows[1].copy = group.rows[1].declaration = QStringLiteral("009");
    group.rows[1].copyOf = QStringLiteral("001");
    choice.groups << group;
    const QString words = rowchoice::windowWords(choice).join(u' ');
    EXPECT_TRUE(words.contains(phrase)) << phrase.toStdString();
    return phrase;
}

// The window's words per step, as the pages quote them: what an unticked row becomes, what the
// buttons set, section SX and the reloaded copy in the merge alone.
QStringList stepWords(rowchoice::Step step)
{
    const bool merge = step == rowchoice::Step::Merge;
    QStringList words{windowPhrase(step, merge ? QStringLiteral("non viene accorpata")
                                               : QStringLiteral("non viene importata")),
                      windowPhrase(step, QStringLiteral("nulla cambia prima di ") +
                                             rowchoice::caption(rowchoice::CONFIRM)),
                      windowPhrase(step, QStringLiteral("va via finche' resta spuntata una riga")),
                      QStringLiteral("<tt>") +
                          QString::fromLatin1(declrows::REPLACED_WHO).arg("005") +
                          QStringLiteral("</tt>"),
                      QStringLiteral("<tt>ditta 005, presentato da 009</tt>"),
                      QStringLiteral("cognome e il nome"),
                      rowchoice::groupNote(twoEmployeeRows()),
                      QStringLiteral("ciascuna un modulo a se'")};
    if (merge)
        words << QStringLiteral("<tt>") + QString::fromLatin1(rowchoice::LOADED_WHO).arg("009") +
                     QStringLiteral("</tt>")
              << windowPhrase(step, QStringLiteral("va via con il frontespizio della filiale"))
              << windowPhrase(step, QStringLiteral("Quadro SX, una riga per dichiarazione"))
              << windowPhrase(step, QStringLiteral("copia ricaricata da un file telematico"));
    return words;
}

// The choice window as the clerk sees it: its ticks, its buttons, what an unticked row becomes,
// the reloaded copy and the certification program that makes a payee's certifications one.
QStringList choiceWindowWords()
{
    const auto bold = [](const char *caption) {
        return QStringLiteral("<b>") + rowchoice::caption(caption) + QStringLiteral("</b>");
    };
    return {QStringLiteral("<b>resta</b>"),
            bold(rowchoice::CONFIRM),
            bold(rowchoice::KEEP_NEW),
            bold(rowchoice::KEEP_EXISTING),
            bold(rowchoice::KEEP_DECLARATION),
            bold(rowchoice::CANCEL),
            QStringLiteral("La lettera sottolineata preme il pulsante con Alt"),
            QStringLiteral("e' il pulsante predefinito"),
            QStringLiteral("Esc"),
            QStringLiteral("<tt>Lav. dipendente</tt>, <tt>Lav. autonomo</tt>, <tt>Quadro "
                           "ST</tt>"),
            QStringLiteral("<b>cancellata</b> (una certificazione di lavoro dipendente con le sue "
                           "altre tre parti)"),
            QStringLiteral("euro interi"),
            QStringLiteral("<b>Frontespizio</b> (txcover)"),
            QStringLiteral("<b>") + leftout::menuItems().at(2) + QStringLiteral("</b> (txempl)")};
}

TEST(HelpWords, EachPageSaysWhatItsProgramDoesAtTheEdges)
{
    const struct
    {
        const char *page;
        QStringList words; // each in the page, as one line of text
        QStringList never; // none in the page
    } cases[] = {
        // Both imports name the cover pages of one fiscal code, not the same ones.
        {"helpimp/contenuti.html",
         {QStringLiteral("l'<b>importazione completa</b> elenca tutti i codici fiscali "
                         "dell'archivio"),
          QStringLiteral("l'<b>importazione selettiva</b> elenca soltanto i frontespizi del codice "
                         "fiscale del dichiarante scelto")},
         {QStringLiteral("entrambe le importazioni li elencano")}},
        // The imports' choice of rows: an export's row unticked is not imported, a move of an
        // agent lists every section of both codes.
        {"helpimp/contenuti.html",
         choiceWindowWords() + closingWords(rowchoice::Step::Import, false) +
             stepWords(rowchoice::Step::Import) +
             QStringList{QStringLiteral("<tt>da importare, codice 006</tt>"),
                         QStringLiteral("<b>non viene importata</b>"),
                         QStringLiteral("si incontrano le righe di tutti i quadri dei due codici"),
                         QStringLiteral("comprese quelle del sostituto che l'importazione sposta")},
         {QStringLiteral("restano quelle gia' presenti")}},
        // The merge's page: the same window, a branch's row unticked going with its cover page,
        // and section SX added only while ticked.
        {"helptel/accorpamento.html",
         choiceWindowWords() + closingWords(rowchoice::Step::Merge, true) +
             stepWords(rowchoice::Step::Merge) +
             QStringList{QStringLiteral("<tt>filiale 002</tt>"),
                         QStringLiteral("<b>non viene accorpata</b>: va via con il frontespizio "
                                        "della filiale"),
                         QStringLiteral("All'apertura ogni quadro e' spuntato"),
                         QStringLiteral("quelli spuntati delle filiali ne prendono il posto"),
                         // A branch brought again after a merge that kept both sides.
                         QStringLiteral("togliere invece la spunta, riga per riga, soltanto alla "
                                        "riga vecchia della filiale"),
                         QStringLiteral("nell'avviso che precede il messaggio di fine creazione"),
                         // A reloaded copy's section SX, shown though no row meets.
                         QStringLiteral("la finestra si apre con il quadro SX anche se nessuna "
                                        "riga si incontra"),
                         // A merger year: a branch of another fiscal code meeting the agent the
                         // absorbing declaration presents under that code.
                         QStringLiteral("L'azienda accorpatrice e una filiale possono avere codici "
                                        "fiscali diversi"),
                         QStringLiteral("<b>Restano le esistenti</b> tiene quelle del sostituto"),
                         // A copy is its original's earlier file, wherever it is merged: its
                         // rows beside the original's unticked whatever their figures, what they
                         // carry differently named, a key the copy alone has kept, a row of
                         // unknown origin left by a press.
                         QStringLiteral("ovunque la copia si accorpi"),
                         QStringLiteral("<b>qualunque ne siano gli importi</b>"),
                         QStringLiteral("<tt>la copia porta ritenute a titolo di acconto 95,00, "
                                        "l'originale 40,00</tt>"),
                         QStringLiteral("<tt>") + QString::fromLatin1(rowchoice::COPY_ALONE),
                         QStringLiteral("<tt>") + QString::fromLatin1(rowchoice::ORIGIN_UNKNOWN),
                         QStringLiteral("il quadro SX della copia non e' spuntato dove e' contato "
                                        "quello dell'originale"),
                         // The words of a row brought of an agent, where two declarations meet.
                         QStringLiteral("<tt>da importare, codice 014, dich. 001</tt>")},
         {QStringLiteral("la stessa azienda caricata di nuovo, con i dati nuovi giusti")}},
        // The reload: the codes of new agents, the files refused, a declaration loaded beside one
        // of its fiscal code.
        {"helptel/ricarico.html",
         {QStringLiteral("il primo codice azienda libero a partire da 001"),
          QStringLiteral("in un archivio dell'anno vuoto"),
          QStringLiteral("Per mantenere i codici della procedura paghe"),
          QStringLiteral("non contano: il file si carica"),
          QStringLiteral("nessuna dichiarazione nel file"),
          QStringLiteral("interrotto a meta' di un record"), QStringLiteral("<b>copia</b>"),
          // A file meant for reloading keeps its cents only untruncated.
          QStringLiteral("un file da ricaricare va scritto con <b>Creazione per esportazione</b> "
                         "e <b>Importi non troncati</b>"),
          QStringLiteral("Cancella dichiarazione"), leftout::menuItems().last(),
          // What a load over a declaration replaces: each part for the parties the file carries
          // it for, the rest kept.
          QStringLiteral("ogni parte viene sostituita soltanto per i soggetti di cui il file la "
                         "contiene, e il resto rimane"),
          QStringLiteral("I sostituti di cui il file non contiene righe di quella parte "
                         "conservano le loro"),
          QStringLiteral("per il dichiarante e i sostituti di cui il file li contiene"),
          // What the load cannot tell apart, and the agent registered beside its corrected code.
          QStringLiteral("Il file porta quel sostituto una sola volta e non puo' distinguere i "
                         "codici"),
          QStringLiteral("rimasto senza righe"), QStringLiteral("codice fiscale di prima"),
          QStringLiteral("<tt>") + QString::fromLatin1(rowchoice::LOADED_WHO).arg("009") +
              QStringLiteral("</tt>"),
          // Merged as the window opens, the original's rows stay, whatever the copy's figures.
          QStringLiteral("qualunque siano gli importi della copia"),
          QStringLiteral("<tt>") + QString::fromLatin1(rowchoice::COPY_ALONE)},
         {QStringLiteral("sovrascritta"),
          QStringLiteral("<b>Restano le esistenti</b> se la copia")}},
        {"helptel/contenuti.html",
         {QStringLiteral("href=\"ricarico.html\""), QStringLiteral("href=\"accorpamento.html\"")},
         {}},
        // The telematic run: no file without a declaration, and the summary lists under a file
        // only what it holds.
        {"helptel/creazione.html",
         {QStringLiteral("non viene scritto alcun file (neanche uno con i soli record di testa e "
                         "di coda)"),
          QStringLiteral("Nessun file generato"),
          QStringLiteral("soltanto le dichiarazioni scritte in quel file"),
          QStringLiteral("cancellato o accorpato da un altro programma dopo la scelta"),
          QStringLiteral("href=\"accorpamento.html\""), QStringLiteral("<b>Restano le nuove</b>"),
          leftout::menuItems().at(2),
          QStringLiteral("Un avviso a parte, prima del messaggio di fine creazione"),
          QStringLiteral("ciascuna un modulo a se'"),
          QStringLiteral("togliere la spunta soltanto alla riga vecchia della filiale")},
         // The yes-or-no question the choice window replaced; the payees, declarations and
         // rows left out named by a box of their own before the closing one.
         {QStringLiteral("<b>Si'</b>"), QStringLiteral("<b>No</b>"),
          QStringLiteral("messaggio di fine creazione e la stampa riepilogativa")}},
    };
    for (const auto &c : cases) {
        const QString html = page(c.page);
        for (const QString &words : c.words)
            EXPECT_TRUE(html.contains(words)) << c.page << ": " << words.toStdString();
        for (const QString &words : c.never)
            EXPECT_FALSE(html.contains(words)) << c.page << ": " << words.toStdString();
    }
}

} // namespace
