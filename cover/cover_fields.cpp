/*
 * Describes the fields of the cover page in one constant table and converts their values between
 * the stored form and the text of the box. Callers look a field up by number with coverField, then
 * pass its definition to shownText when loading and to storedText when saving. The field's kind
 * selects the conversion in both directions, so a change to one function usually needs its
 * counterpart in the other. Dates and months are stored year first and shown day or month first.
 * None of the functions keeps state or validates: malformed text is converted by position like any
 * other.
 */
#include "cover_fields.h"

#include "vb.h"

#include <algorithm>
#include <array>

namespace cover {

namespace {

using enum Kind;

// Rows must stay in number order without gaps, because coverField computes the index from the
// number. The width has two meanings: for kind N it is the number of digits storedText writes,
// while for D and M it is the length of the shown text, slashes included, so a date of width 10 is
// stored in 8 characters and a month of width 7 in 6.
constexpr std::array<FieldDef, 104> fields{{
    {2, 1, "SO", "Nome", 30, T},
    {3, 1, "SO", "Cognome ovvero Denomianzione", 60, T},
    {4, 1, "TD", "Correttiva nei termini", 1, F},
    {5, 1, "TD", "Dichiarazione integrativa", 1, F},
    {6, 1, "TD", "Eventi eccezionali", 1, E},
    {7, 1, "SO", "Codice attività", 5, T},
    {8, 1, "SO", "Telefono (Prefisso e numero)", 12, N},
    {9, 1, "SO", "Fax (Prefisso e numero)", 12, N},
    {10, 1, "SO", "Indirizzo di posta elettronica", 30, T},
    {11, 1, "PF", "Comune (o Stato estero) di nascita", 40, T},
    {12, 1, "PF", "Prov.(sigla)", 2, T},
    {13, 1, "PF", "Data di nascita", 10, D},
    {14, 1, "PF", "Sesso ( M/F )", 1, T},
    {15, 1, "DF", "Comune", 40, T},
    {16, 1, "DF", "Prov.(sigla)", 2, T},
    {17, 1, "DF", "Frazione,via e numero civico", 35, T},
    {18, 1, "DF", "C.a.p.", 5, N},
    {19, 1, "PF", "Data della variazione", 10, D},
    {20, 1, "SL", "Data variazione", 7, M},
    {21, 1, "SL", "Comune", 40, T},
    {22, 1, "SL", "Prov.(sigla)", 2, T},
    {23, 1, "SL", "Frazione,via e numero civico", 35, T},
    {24, 1, "SL", "C.a.p.", 5, N},
    {25, 1, "DF", "Data variazione", 7, M},
    {26, 1, "AS", "Stato (tab.SA)", 1, N},
    {27, 1, "AS", "Natura giuridica (tab.SB)", 2, N},
    {28, 1, "AS", "Situazione (tab.SC)", 1, N},
    {29, 1, "AS", "C.F.del dicastero di appartenenza", 11, T},
    {30, 2, "RA", "Codice fiscale", 16, T},
    {31, 2, "RA", "Codice carica", 2, N},
    {32, 2, "RA", "Cognome / denominazione", 24, T},
    {33, 2, "RA", "Nome / continuazione denominazione", 20, T},
    {34, 2, "RA", "Sesso ( M/F )", 1, T},
    {35, 2, "RA", "Data di nascita", 10, D},
    {36, 2, "RA", "Comune (o Stato estero) di nascita", 40, T},
    {37, 2, "RA", "Prov. (sigla)", 2, T},
    {38, 2, "RA", "Comune", 40, T},
    {39, 2, "RA", "Prov. ", 2, T},
    {40, 2, "RA", "C.a.p.", 5, N},
    {41, 2, "RA", "Frazione, via e numero civico", 35, T},
    {42, 2, "RA", "Telefono (pref. e numero)", 12, N},
    {43, 3, "S1", "N.Comunic.certif. lav.dip.  ed assim.", 8, N},
    {44, 3, "S1", "N.Comunic.certif. lav.autonomo", 8, N},
    {45, 3, "S1", "ST", 1, F},
    {46, 3, "S1", "SX", 1, F},
    {47, 4, "IM", "Codice fiscale intermediario", 16, T},
    {48, 4, "IM", "N.iscrizione albo C.A.F.", 5, N},
    {49, 4, "IM", "Impegno a trasmettere in via telematica la dichiarazione", 1, I},
    {50, 4, "RI", "Ricezione avviso telematico", 1, F},
    {51, 4, "RI", "Data dell'impegno", 10, D},
    {52, 4, "VC", "Codice fiscale del professionista", 16, T},
    {53, 4, "VC",
     "Si appone il visto ai sensi dell'art.35 del D.Lgs.9 luglio 1997,n.241 e successive "
     "modificazioni (non richiesto per il supporto magnetico770/2007)",
     1, F},
    {54, 1, "TD", "Comunicazione di mancata corrispondenza dei dati da trasmettere", 1, F},
    {55, 1, "TD", "Identificativo", 17, N},
    {56, 1, "TD", "Progressivo dichiarazione", 6, N},
    {57, 3, "FI", "Il dichiarante", 25, T},
    {58, 3, "FI", "", 25, T},
    {59, 3, "FI", "Firma dell'incaricato del controllo contabile", 25, T},
    {60, 3, "FI", "", 25, T},
    {61, 3, "FI",
     "Invio avviso telematico all'intermediario (non richiesto per il supporto magnetico770/2007)",
     1, F},
    {62, 3, "FI", "Firma del dichiarante", 1, F},
    {63, 4, "RI", "Firma dell'intermediario", 1, F},
    {64, 3, "S2", "N.Comunic.certif. lav.dip.  ed assim.", 8, N},
    {65, 3, "S2", "N.Comunic.certif. lav.autonomo", 8, N},
    {66, 3, "S3", "ST", 1, F},
    {67, 3, "S3", "SX", 1, F},
    {68, 3, "S3", "C.f. sogg.che presenta restante parte dichiaraz.", 16, T},
    {69, 4, "VC", "Firma del riquadro 'Visto di conformita'", 1, F},
    {70, 3, "S1", "Pres.mod.770 ord.2007", 1, F},
    {71, 3, "S3", "N.Comunic.certif. lav.dip.  ed assim.", 8, N},
    {72, 3, "S3", "Pres.mod.770 ord.2007", 1, F},
    {73, 3, "S4", "N.Comunic.certif. lav.autonomo", 8, N},
    {74, 3, "S4", "ST", 1, F},
    {75, 3, "S4", "SX", 1, F},
    {76, 3, "S4", "Pres.mod.770 ord.2007", 1, F},
    {77, 3, "S4", "C.f. sogg.che presenta restante parte dichiaraz.", 16, T},
    {78, 4, "RI", "", 25, T},
    {79, 4, "RI", "", 25, T},
    {80, 4, "VC", "Firma del responsabile del caaf o del professionista", 25, T},
    {81, 3, "FI", "Codice fiscale dell'incaricato del controllo contabile", 16, T},
    {82, 3, "FI", "Soggetto", 1, T},
    {83, 3, "FI", "Firma dell'incaricato del controllo contab.", 1, F},
    {84, 1, "DF", "Codice comune", 4, T},
    {85, 1, "SL", "Codice comune", 4, T},
    {86, 2, "NA", "Codice fiscale", 16, T},
    {87, 2, "NA", "Cognome / ufficio / denominazione", 40, T},
    {88, 2, "NA", "Nome", 20, T},
    {89, 2, "NA", "Comune", 40, T},
    {90, 2, "NA", "Prov.(sigla)", 2, T},
    {91, 2, "NA", "Codice comune", 4, T},
    {92, 2, "NA", "C.a.p.", 5, N},
    {93, 2, "NA", "Tipologia", 15, T},
    {94, 2, "NA", "Indirizzo", 35, T},
    {95, 2, "NA", "N. civico", 5, T},
    {96, 2, "NA", "Frazione", 35, T},
    {97, 2, "NA", "Stato estero (riservato ai residenti all'estero)", 24, T},
    {98, 2, "NA", "Cod.Stato estero", 3, T},
    {99, 2, "NA", "Stato federato, provincia, contea", 24, T},
    {100, 2, "NA", "Localita' di residenza", 24, T},
    {101, 2, "NA", "Indirizzo estero", 35, T},
    {102, 2, "RA", "Data apertura fallimento", 10, D},
    {103, 2, "RA", "Data carica", 10, D},
    {104, 4, "VC", "Codice fiscale del responsabile del C.A.F.", 16, T},
    {105, 4, "VC", "Codice fiscale del C.A.F.", 16, T},
}};

// Stops the build when a row is missing, doubled or out of place: index i must hold field i + 2,
// so index 16 holds field 18. Without it coverField could silently return the wrong definition.
static_assert([] {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].number != int(i) + 2)
            return false;
    }
    return true;
}());

// Kept by hand, not derived from the kind: boxes 8, 9, 42, 55 and 56 are of kind N but absent,
// while box 95 is of kind T and present. A new numeric field is not right-aligned until it is
// added here.
constexpr std::array rightAlignedBoxes{18, 24, 26, 27, 28, 31, 40, 43,
                                       44, 48, 64, 65, 71, 73, 92, 95};

} // namespace

std::span<const FieldDef> coverFields()
{
    return fields;
}

// Numbers run from 2 to 105, there being no field 1; anything outside gives nullptr, which the
// caller must test for. Field 84, for example, is found at index 82.
const FieldDef *coverField(int number)
{
    if (number < 2 || number > 105)
        return nullptr;
    return &fields[std::size_t(number - 2)];
}

// The number is neither padded nor checked against the table: 7 gives "FR_7", and a number without
// a field still gives a name.
QString fieldName(int number)
{
    return QStringLiteral("FR_%1").arg(number);
}

bool rightAligned(int number)
{
    return std::find(rightAlignedBoxes.begin(), rightAlignedBoxes.end(), number) !=
           rightAlignedBoxes.end();
}

QString clearedText(Kind kind)
{
    switch (kind) {
    case N:
    case E:
        return QStringLiteral("0");
    case D:
        return QStringLiteral("00/00/0000");
    case M:
        return QStringLiteral("00/0000");
    default:
        return QString();
    }
}

// Decides by numeric value, not by text, so "0", "00" and blanks all count as zero.
static bool readsNonZero(const QString &text)
{
    return vb::Val(vb::Trim(text)) != 0;
}

QString shownText(const FieldDef &field, const QVariant &stored)
{
    const QString s = stored.isValid() && !stored.isNull() ? stored.toString() : QString();
    switch (field.kind) {
    // Positions count from 1: "20070331" gives "31", "03" and "2007", shown as "31/03/2007".
    case D:
        return vb::Mid(s, 7, 2) + u'/' + vb::Mid(s, 5, 2) + u'/' + vb::Mid(s, 1, 4);
    case M:
        return vb::Mid(s, 5, 2) + u'/' + vb::Mid(s, 1, 4);
    case I:
        return readsNonZero(s) ? s : QString();
    // Only the exact text "1" counts as set; any other stored value, empty included, shows as "0".
    case F:
        return s == QStringLiteral("1") ? QStringLiteral("1") : QStringLiteral("0");
    // Kind N comes through here unchanged, so the leading zeros added by storedText stay visible
    // in the box.
    default:
        return s;
    }
}

QString storedText(const FieldDef &field, const QString &boxText)
{
    switch (field.kind) {
    // Zeros are put in front and the last width characters kept: with width 5, "123" becomes
    // "00123" and an empty box "00000". Text longer than the width loses its leading characters,
    // "123456" becoming "23456".
    case N:
        return vb::Right(QString(field.width, u'0') + vb::Trim(boxText), field.width);
    // The parts are cut at fixed positions, so day and month need two digits each: "31/03/2007"
    // gives "20070331", but "1/3/2007" would be cut in the wrong places. The zero date becomes
    // eight zeros, which shownText turns back into "00/00/0000".
    case D:
        return vb::Mid(boxText, 7, 4) + vb::Mid(boxText, 4, 2) + vb::Mid(boxText, 1, 2);
    // Same fixed positions: "03/2007" gives "200703".
    case M:
        return vb::Mid(boxText, 4, 4) + vb::Mid(boxText, 1, 2);
    // A zero is stored as empty text, matching what shownText displays for it; any other value is
    // stored as typed, without trimming.
    case I:
        return readsNonZero(boxText) ? boxText : QString();
    // Kinds T, F and E are stored exactly as the box holds them; the width is not enforced here,
    // so the box has to limit the length.
    default:
        return boxText;
    }
}

} // namespace cover
