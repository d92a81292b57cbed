/*
 * Holds the text of the payment-reason look-up and the rule that tells which LAUT numbers are
 * amounts. The rows become one string list, built at the first call, which the entry window loads
 * into its look-up. A row that opens a reason has its letter in the first column and a
 * continuation row begins with a space; the window depends on this when it walks up from a
 * double-clicked row to the letter. The amount rule is shared by the store and the entry page, so
 * both treat the same numbers as amounts.
 */
#include "qualaut.h"

namespace freel {

namespace {

// The payment-reason codes as the look-up shows them, one printed line per row.
constexpr const char *REASON_LINES[] = {
    "A Prestazioni di lavoro autonomo rientranti nell'esercizio di arte o",
    "  professione abituale",
    "B Utilizzazione economica, da parte dell'autore o dell'inventore, di opere",
    "  dell'ingegno, di brevetti industriali e di processi, formule o informazioni",
    "  relativi ad esperienze acquisite in campo industriale, commerciale o scientifico",
    "C Utili derivanti da contratti di associazione in partecipazione e da contratti",
    "  di cointeressenza, quando l'apporto e' costituito esclusivamente dalla prestazione",
    "  di lavoro",
    "D Utili spettanti ai soci promotori ed ai soci fondatori di societa' di capitali",
    "E Levata di protesti cambiari da parte dei segretari comunali",
    "F Prestazioni rese dagli sportivi con contratto di lavoro autonomo",
    "G Indennita' corrisposte per la cessazione di attivita' sportiva professionale",
    "H Indennita' corrisposte per la cessazione dei rapporti di agenzia delle persone fisiche",
    "  e delle societa' di persone con esclusione delle somme maturate entro il 31/12/2003,gia'",
    "  imputate per competenza e tassate come reddito d'impresa.",
    "I Indennita' corrisposte per la cessazione da funzioni notarili",
    "L Utilizzazione economica, da parte di soggetto diverso dall'autore o dall'inventore,",
    "  di opere dell'ingegno, di brevetti industriali e di processi, formule e informazioni",
    "  relativi ad esperienze acquisite in campo industriale, commerciale o scientifico",
    "M Prestazioni di lavoro autonomo non esercitate abitualmente",
    "N Indennita' di trasferta, rimborso forfetario di spese, premi e compensi erogati",
    "  nell'esercizio diretto di attivita' sportive dilettantistiche, in relazione a",
    "  rapporti di collaborazione coordinata e continuativa di carattere amministrativo",
    "  gestionale di natura non professionale resi a favore di societ\xc3\xa0 e associazioni",
    "  sportive dilettantistiche e di cori, bande filodrammatiche da parte del direttore",
    "  e dei collaboratori tecnici.",
    "P Compensi corrisposti a soggetti non residenti privi di stabile organizzazione",
    "  per l'uso o la concessione di uso di attrezzature industriali, commerciali o",
    "  scientifiche che si trovano nel territorio dello stato",
    "Q Provvigioni corrisposte ad agente o rappresentante di commercio monomandatario",
    "R Provvigioni corrisposte ad agente o rappresentante di commercio plurimandatario",
    "S Provvigioni corrisposte a commissionario",
    "T Provvigioni corrisposte a mediatore",
    "U Provvigioni corrisposte a procacciatore di affari",
    "V Provvigioni corrisposte a incaricato per le vendite a domicilio",
    "W Provvigioni corrisposte a incaricato per la vendita porta a porta e per la vendita",
    "  ambulante di giornali quotidiani e periodici (L.25/02/1987 n.67)",
    "X Canoni corrisposti nel 2004 da societa' o enti residenti ovvero da stabili",
    "  organizzazioni di societa' estere di cui all'art.26 quater,c.1,lettera a)",
    "  e b) del DPR 600/1973, a societa' o stabili organizzazioni di societa', ",
    "  situate in altro stato membro dell'Unione Europea in presenza dei requisiti",
    "  di cui al citato articolo 26 quater, del DPR 600/1973, per i quali e' stato",
    "  effettuato il rimborso della ritenuta ai sensi dell'art.4 del D.lgs. ",
    "  30/05/2005 n.143",
    "Y Canoni corrisposti dal 1/01/2005 al 26/07/2005 da societa' o enti residenti ",
    "  ovvero da stabili organizzazioni di societa' estere di cui all'art.26 quater,",
    "  c.1,lettera a) e b) del DPR 600/1973,a societa' o stabili organizzazioni",
    "  di societa', situate in altro stato membro dell'Unione Europea in presenza",
    "  dei requisiti di cui al citato articolo 26 quater, del DPR 600/1973,per i",
    "  quali e' stato effettuato il rimborso della ritenuta ai sensi dell'art.4",
    "  del D.lgs. 30/05/2005 n.143",
    "Z Titolo diverso dai precedenti",
};

} // namespace

// Hands out a reference to a function-local static, so the strings are converted once and later
// calls cost nothing. The list outlives its callers, who may keep the reference.
const QStringList &paymentReasonLines()
{
    static const QStringList lines = [] {
        QStringList l;
        // Decoded as UTF-8 because one row holds an accented letter as the two bytes c3 a0; read
        // as Latin-1 it would show as two characters.
        for (const char *line : REASON_LINES)
            l << QString::fromUtf8(line);
        return l;
    }();
    return lines;
}

// Numbers 1 to 3 are the reason, the year and the advance tick, and 14 has no box on the page. So
// 13 and 15 give true, while 14 and 23 give false. A number added here needs its own box in the
// window, which looks boxes up with Text1.at(n), and that throws std::out_of_range for a missing
// one.
bool isAmountField(int n)
{
    return (n >= 4 && n <= 13) || (n >= 15 && n <= 22);
}

} // namespace freel
