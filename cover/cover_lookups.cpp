/*
 * Holds the pick lists of the cover page and turns a line chosen in one of them back into the code
 * for a box. A caller finds the row of a picker with lookup, gets the lines from fixedLines or
 * tableLines according to its source, shows them, and passes the same lines with the chosen row to
 * chosenCode. The line builders and chosenCode share one layout: the line that starts an entry has
 * its code at the start or at the end, and continuation lines begin with blanks. The explanations
 * behind the help buttons are built here too.
 */
#include "cover_lookups.h"

#include "constants.h"
#include "db/recordset.h"
#include "platform/dialogs.h"
#include "vb.h"

#include <array>

namespace cover {

namespace {

using enum Source;
using enum Cut;

// The rows are keyed by their first number, not by their position: the indexes jump from 13 to 49
// and 82, so lookup compares them. The cut of a row has to agree with the lines of its source:
// codes at the front for First1 and First2, at the end for Last3 and Last4.
constexpr std::array<LookupDef, 16> lists{{
    {0, 1, 26, SA, " Tabella SA - Stato della societa' o ente......", First1, 2600, 4460, 5085,
     1840},
    {1, 1, 27, SB, " Tabella SB - Natura giuridica", First2, 4550, 2470, 5085, 3840},
    {2, 1, 28, SC, " Tabella SC - Situazione della societa' o ente......", First1, 1810, 4480, 5085,
     1840},
    {3, 2, 31, Roles, " Tabella codice carica", First2, 4950, 10, 5285, 4155},
    {4, 1, 12, Province, " Tabella province", First2, 1970, 3700, 5085, 1840},
    {5, 1, 16, Province, " Tabella province", First2, 4290, 3360, 5085, 1840},
    {6, 1, 22, Province, " Tabella province", First2, 4270, 4400, 5085, 1840},
    {7, 2, 37, Province, " Tabella province", First2, 5400, 3450, 5085, 1840},
    {8, 2, 39, Province, " Tabella province", First2, 5400, 3970, 5085, 1840},
    {9, 2, 90, Province, " Tabella province", First2, 2470, 2100, 5085, 1840},
    {10, 2, 91, Comuni, " Tabella codici Comuni", Last4, 3420, 2120, 6105, 1935},
    {11, 1, 85, Comuni, " Tabella codici Comuni", Last4, 4900, 2100, 6105, 1935},
    {12, 1, 84, Comuni, " Tabella codici Comuni", Last4, 4900, 3400, 6105, 1935},
    {13, 2, 98, States, " Tabella SG - Paesi esteri", Last3, 2100, 3300, 5085, 2840},
    {49, 4, 49, Commitment, " Impegno presentazione telematica", First1, 4960, 2280, 5285, 2155},
    {82, 3, 82, Auditor, " Soggetto", First1, 2900, 4200, 5285, 2155},
}};

// Codes take the first two columns, right-aligned, and continuation lines leave both blank. Text
// in either column would make chosenCode read a continuation line as an entry of its own.
const char *const rolesList[] = {
    " 1 Rappresentante  legale , negoziale  o ",
    "   di fatto, socio amministratore",
    " 2 Rappresentante di minore, inabilitato ",
    "   o interdetto, ovvero curatore dell'eredita'",
    "   giacente, amministratore di eredita' ",
    "   devoluta sotto condizione sospensiva o in ",
    "   favore di nascituro non ancora concepito ",
    "   ovvero amministratore di sostegno per le",
    "   persone con limitata capacita' di agire",
    " 3 Curatore fallimentare",
    " 4 Commissario liquidatore (liquidazione ",
    "   coatta amministrativa ovvero amminstrazione",
    "   straordinaria)",
    " 5 Commissario giudiziale (amministrazione",
    "   controllata) ovvero custode giudiziario ",
    "   (custodia giudiziaria), ovvero ",
    "   amministratore giudiziario in qualita' ",
    "   di rappresentante, dei beni sequestrati",
    " 6 Rappresentante fiscale di soggetto non ",
    "   residente",
    " 7 Erede",
    " 8 Liquidatore (liquidazione volontaria)",
    " 9 Soggetto tenuto a presentare la dichiaraz.",
    "   ai fini IVA x conto  del  soggetto estinto",
    "   a  seguito  di  operazioni straordinarie o",
    "   altre trasformaz. sostanziali  soggettive",
    "   (cessionario d'azienda,soc.tà beneficiaria",
    "   incorporante,conferitaria, ecc..); ovvero,",
    "   ai  fini   delle   imposte  sui   redditi,",
    "   rappresentante  della società beneficiaria",
    "   (scissione) o  della società risultante da",
    "   fusione o incorporazione",
    "10 Rappresentante  fiscale  di  soggetto  non",
    "   residente   con  le  limitazioni  di   cui",
    "   all'art.44, comma 3, del D.L.  n. 331/1993",
    "11 Soggetto esercente l'attività tutoria  del",
    "   minore  o  interdetto  in  relazione  alla",
    "   funzione istituzionale rivestita.",
    "12 Liquidatore ( liquidazione  volontaria  di",
    "   ditta individuale - periodo ante  messa in",
    "   liquidazione)",
    "13 Amministratore di condominio",
    "14 Soggetto che sottoscrive la dichiarazione",
    "   per conto di una pubblica amministrazione",
    "15 Commissario liquidatore di  una  pubblica",
    "   amministrazione",
};

// One-digit codes stand in the first column, and this list is tested on that one character.
const char *const commitmentList[] = {
    "1 Dichiarazione predisposta", "  direttamente dal contribuente", "2 Dichiarazione predisposta",
    "  dal medesimo soggetto che", "  ne cura la trasmissione",
};

// Laid out as the commitment list: choosing the third line climbs two lines and gives 1.
const char *const auditorList[] = {
    "1 Revisore contabile iscritto presso",
    "  il Registro  istituito  presso  il",
    "  Ministero della giustizia",
    "2 Presidente della societa' di revisione",
    "  iscritto presso il Registro  istituito",
    "  presso il Ministero della giustizia",
    "  o,in alternativa, dal soggetto che ne",
    "  ha la rappresentanza ai fini del",
    "  controllo contabile",
    "3 Presidente del collegio sindacale",
};

// N is deduced from the array, so adding a line to a list needs no count to be changed. The texts
// are read as UTF-8 because some carry accented letters.
template <std::size_t N> QStringList toList(const char *const (&lines)[N])
{
    QStringList out;
    for (const char *line : lines)
        out << QString::fromUtf8(line);
    return out;
}

QString field(const db::Recordset &rs, const char *name)
{
    return rs.text(QString::fromLatin1(name));
}

} // namespace

std::span<const LookupDef> lookups()
{
    return lists;
}

// nullptr means that no list belongs to the index; onOpenList and onChooseLine then do nothing.
const LookupDef *lookup(int index)
{
    for (const LookupDef &l : lists) {
        if (l.index == index)
            return &l;
    }
    return nullptr;
}

QStringList fixedLines(Source source)
{
    switch (source) {
    case Roles:
        return toList(rolesList);
    case Commitment:
        return toList(commitmentList);
    case Auditor:
        return toList(auditorList);
    default:
        return {};
    }
}

QStringList codedLines(Source source, const QString &code, const QString &description)
{
    // Long descriptions run over continuation lines of 40 characters, which begin with blanks so
    // that a choice on them finds the entry line above.
    const QString t = vb::Trim(description);
    if (t.size() <= 40)
        return {code + u' ' + t};
    // The lead must cover the columns chosenCode tests: two for SB, one for SA and SC. Three and
    // two blanks do so.
    const QString lead = source == SB ? QStringLiteral("   ") : QStringLiteral("  ");
    QStringList out;
    // A description of 95 characters without outer blanks gives 2 full pieces, characters 1 to 40
    // and 41 to 80, and a rest of 15 on a third line. Exactly 80 characters give two lines,
    // because the rest is then empty.
    const int pieces = int(t.size() / 40);
    for (int k = 1; k <= pieces; ++k) {
        const QString piece = vb::Mid(description, 1 + 40 * (k - 1), 40);
        if (k == 1)
            out << code + u' ' + vb::Trim(piece);
        else
            out << lead + (source == SB ? piece : vb::Trim(piece));
    }
    // Mid without a length runs to the end, so the tail is kept even when leading blanks, which
    // the count above left out, push the text further along.
    const QString rest = vb::Trim(vb::Mid(description, 1 + 40 * pieces));
    if (!rest.isEmpty())
        out << lead + rest;
    return out;
}

QString provinceLine(const QString &code, const QString &name)
{
    return code + u' ' + vb::Trim(name);
}

QString comuneLine(const QString &comune, const QString &prov, const QString &codice)
{
    // The code stands last because chosenCode takes the last four characters, whatever the length
    // of the name.
    return comune + u' ' + prov + u' ' + codice;
}

QString stateLine(const QString &code, const QString &name)
{
    // Padding and then cutting to 40 puts the code in column 42: a name of 7 letters gets 33
    // blanks, one of 50 loses its last 10.
    return vb::Left(vb::Trim(name) + vb::Space(40), 40) + u' ' + code;
}

QStringList tableLines(Source source, db::Recordset &table)
{
    QStringList out;
    // Tested first, so that an empty table is not asked to move to a first record.
    if (table.recordCount() == 0)
        return out;
    // The window keeps these tables open and also seeks in the province table, so the position on
    // entry can be any row; the walk starts over from the first.
    for (table.moveFirst(); !table.eof(); table.moveNext()) {
        switch (source) {
        case SA:
            out << codedLines(source, field(table, "cod_tmsA"), field(table, "descr_tmsa"));
            break;
        case SB:
            out << codedLines(source, field(table, "cod_tmsb"), field(table, "noresid_tmsb"));
            break;
        case SC:
            out << codedLines(source, field(table, "cod_tmsc"), field(table, "descr_tmsc"));
            break;
        case Province:
            out << provinceLine(field(table, "codprov"), field(table, "descprov"));
            break;
        case Comuni:
            out << comuneLine(field(table, "COMUNE"), field(table, "PROV"), field(table, "CODICE"));
            break;
        case States:
            out << stateLine(field(table, "cod_tmsg"), field(table, "descr_tmsg"));
            break;
        default:
            break;
        }
    }
    return out;
}

QString chosenCode(const LookupDef &list, const QStringList &lines, int row)
{
    // How many leading characters decide whether a line starts an entry: two for the lists cut
    // with First2, whose one-digit codes can have a blank in front, one for the others.
    const int testWidth = list.index == 1 || (list.index >= 3 && list.index <= 9) ? 2 : 1;
    // Climbs from the chosen line to the entry it belongs to. In the roles list row 1 begins with
    // blanks, so the loop moves to row 0, whose first two characters give the code 1. A row of -1
    // or past the end does not enter the loop and yields the empty text.
    for (int r = row; r >= 0 && r < lines.size(); --r) {
        const QString &line = lines[r];
        if (vb::Trim(vb::Left(line, testWidth)).isEmpty())
            continue;
        switch (list.cut) {
        case First1:
            return vb::Trim(vb::Left(line, 1));
        case First2:
            return vb::Trim(vb::Left(line, 2));
        case Last3:
            return vb::Trim(vb::Right(line, 3));
        case Last4:
            return vb::Trim(vb::Right(line, 4));
        }
    }
    return QString();
}

HelpText helpText(int index)
{
    const QString cr = platform::CR;
    // Shared by the first two explanations, which differ in whether the correction comes before or
    // after the deadline.
    const QString sent = QStringLiteral("un modello '") + tx::MODELLO +
                         QStringLiteral(" Semplificato' gia' inviato.");
    switch (index) {
    case 0:
        return {QStringLiteral("Correttiva nei termini"),
                QStringLiteral("Barrare questa casella per rettificare o integrare,") + cr +
                    QStringLiteral("prima della scadenza del termine di presentazione,") + cr +
                    sent + cr};
    case 1:
        return {QStringLiteral("Dichiarazione integrativa"),
                QStringLiteral("Barrare questa casella per rettificare o integrare,") + cr +
                    QStringLiteral("scaduti i termini di presentazione della dichiarazione,") + cr +
                    sent + cr};
    default: {
        // Reached by the button beside box 6, whose index is 2, and by other indexes as well.
        static const char *const lines[] = {
            "1 - per i contribuenti vittime di richieste estorsive per i quali l’art.20, comma 2, "
            "della",
            "    l.23 02/1999, n.44, ha disposto la proroga di tre anni dei termini di scadenza",
            "    degli adempimenti fiscali ricadenti entro un anno dalla data dell’evento lesivo",
            "3 - per i contribuenti, residenti alla data del 31/10/2002 nei comuni delle province "
            "di",
            "    Campobasso e di Foggia che sono stati colpiti dagli eventi sismici per i quali i "
            "Decreti del",
            "    14 novembre 2002 (G.U.n.270 del 18 novembre 2002), del 15 novembre 2002 (G.U.",
            "    n.272 del 20/11/2002) e del 9 gennaio 2003 (G.U.n.16 del 21 gennaio 2003)",
            "    hanno previsto la sospensione dal 31/10/2002 al 31/03/2003. Detti termini "
            "prorogati",
            "    al 31/12/2005 dall’art. 4, c.1,della ord.del Pres.del Consiglio",
            "    dei Ministri 7 maggio 2004 n.3354, sono stati ulteriormente prorogati al "
            "31/12/2006",
            "    dall’art.1,c.1, della ordinanza del Pres. del Cons.dei Ministri 17/02/2006",
            "    n.3496 (G.U.n.50 del 1/03/2006)",
            "4 - per i contribuenti colpiti da altri eventi eccezionali",
        };
        QString text;
        for (const char *line : lines)
            text += QString::fromUtf8(line) + cr;
        return {QStringLiteral("Eventi eccezionali"), text};
    }
    }
}

} // namespace cover
