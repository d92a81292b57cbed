/*
 * Checks the user's settings before the launcher goes on: decimal separator, screen size and
 * short-date pattern. A check returns silently when it finds nothing to refuse; otherwise it shows
 * a message and ends the program, so a later check can count on the earlier ones having passed.
 * The date check also prints a sheet of instructions, built from a fixed table of lines, and
 * reports a printer error before ending. The last function wraps the start-up shared with the
 * other programs and hands the background picture's path to the caller's loader.
 */
#include "hub_startup.h"

#include "common.h"
#include "platform/dialogs.h"
#include "platform/instance.h"
#include "platform/printer.h"
#include "platform/regional.h"

#include <cmath>

using namespace platform;

QString LEGGIIMPOSTAZIONELOCALE(int item)
{
    return regional().localeInfo(item);
}

void checkDecimalSeparator(const QString &title)
{
    // The full stop is the one separator refused here; a comma, or any other text, passes.
    if (LEGGIIMPOSTAZIONELOCALE(LOCALE_SDECIMAL) != QLatin1String("."))
        return;
    static const char *const lines[] = {
        "Attenzione !!!\r\r",
        "Attualmente il separatore decimale e' impostato sul '.' (punto)\r",
        "Il programma 770/Semplificato richiede come  separatore decimale la  ',' (virgola)\r\r",
        "Per modificare manualmente l'impostazione in ',' (virgola) eseguire le seguenti "
        "instruzioni:\r\r",
        "1 - premere     START/AVVIO\r",
        "2 - selezionare IMPOSTAZIONI\r",
        "3 - selezionare PANNELLO DI CONTROLLO\r",
        "4 - selezionare IMPOSTAZIONI INTERNAZIONALI\r",
        "5 - selezionare NUMERI\r",
        "6 - DIGITARE NEL CAMPO SEPARATORE DECIMALE LA ',' (virgola)\r",
        "7 - PREMERE IL BOTTONE 'APPLICA'\r\r",
        "Premere 'SI' per modificare direttamente le impostazioni (il programma 770 verrà "
        "chiuso)\r",
        "Premere 'NO' per modificare manualmente le impostazioni  (il programma 770 verrà "
        "chiuso)\r\r",
        "N.B.: Per rendere operative le modifiche il programma 770 dovrà essere rilanciato\r",
    };
    // The pieces carry their own \r breaks, so they are joined with nothing between them. They go
    // through fromUtf8 because some hold accented letters.
    QString text;
    for (const char *line : lines)
        text += QString::fromUtf8(line);
    // There is no regional-settings panel to open here: Yes and No both end the program, and the
    // user changes the locale of the session.
    MsgBox(text, vbCritical + vbYesNo, title);
    endProgram(0);
}

void checkScreen(const QString &title)
{
    // As the Windows version divided: each operand rounded to a whole number (half to even),
    // then an integer division.
    const auto whole = [](double v) { return qint64(std::nearbyint(v)); };
    const Regional &r = regional();
    const qint64 tppX = whole(r.twipsPerPixelX()), tppY = whole(r.twipsPerPixelY());
    // A scale that rounds to zero, such as 0.5 under half to even, would make the divisions below
    // fail. The size then cannot be worked out and the check is passed over.
    if (tppX == 0 || tppY == 0)
        return;
    // 9600 twips at 15 to the pixel give 640, and 7200 give 480, the size refused below; 12000 and
    // 9000 give 800 by 600, which passes.
    const qint64 width = whole(r.screenWidthTwips()) / tppX;
    const qint64 height = whole(r.screenHeightTwips()) / tppY;
    if (width == 640 && height == 480) {
        MsgBox(QStringLiteral("Attenzione !!!") + CR +
                   QStringLiteral("La risoluzione video deve essere 800x600"),
               vbInformation + vbOKOnly, title);
        endProgram(0);
    }
}

// Swaps letters one for one and leaves the rest, M and separators included: "M/D/YYYY" becomes
// "M/G/AAAA". Lower-case letters are not recognised, so the caller must raise the pattern to
// capitals first, as checkShortDate() does.
QString italianDatePattern(const QString &upperPattern)
{
    QString q = upperPattern;
    for (QChar &c : q) {
        if (c == QLatin1Char('D'))
            c = QLatin1Char('G');
        else if (c == QLatin1Char('Y'))
            c = QLatin1Char('A');
    }
    return q;
}

void checkShortDate(const QString &title)
{
    // Raised to capitals so that "dd/MM/yyyy" equals the pattern wanted. The comparison is
    // otherwise exact: "D/M/YYYY", "DD/MM/YY" and "DD-MM-YYYY" are all refused.
    const QString P = LEGGIIMPOSTAZIONELOCALE(LOCALE_SSHORTDATE).toUpper();
    if (P == QLatin1String("DD/MM/YYYY"))
        return;
    const QString Q = italianDatePattern(P);
    MsgBox(
        QStringLiteral("Attenzione !!!") + CR + CR +
            QStringLiteral("Attualmente il formato data e' impostato nel seguente formato:") + CR +
            QStringLiteral("'") + Q + QStringLiteral("' (") + P + QStringLiteral(") ") + CR + CR +
            QStringLiteral("Il programma 770/Semplificato richiede il formato di data breve:") +
            CR + QStringLiteral("'GG/MM/AAAA'(DD/MM/YYYY)") + CR + CR +
            QStringLiteral(
                "Per modificare manualmente l'impostazione DATA eseguire le istruzioni") +
            CR +
            QStringLiteral("che verranno stampate dopo che avrete dato 'OK' a questo messaggio.") +
            CR + QStringLiteral("OPPURE CONTATTARE CORVANTI") + CR + CR,
        vbCritical + vbOKOnly, title);
    // Printing waits until the message is closed, because the message tells the user that the
    // sheet follows the OK.
    try {
        printDateInstructions(P, Q);
    } catch (const PrinterError &e) {
        // The program ends all the same; the user learns why no sheet came out.
        MsgBox(QStringLiteral("Errore N.") + QString::number(e.number()) + CR +
                   (e.number() == ERR_NO_PRINTER
                        ? QStringLiteral("Nessuna stampante installata non e' possibile proseguire")
                        : e.description()),
               vbCritical + vbOKOnly, QStringLiteral("Attenzione !!!"));
        // The error may have struck with part of the sheet already sent to the job, so the job is
        // dropped. A failure in doing so is swallowed, since nothing may keep the program from
        // ending below.
        try {
            printer().killDoc();
        } catch (...) {
        }
    }
    endProgram(0);
}

namespace {

// One printed line of the instruction sheet; an empty text stands for a blank line between the
// sections.
struct SheetLine
{
    const char *text; // "%1" stands for Q, "%2" for P
    bool bold;
};

// Line 26 has four asterisks where 15 and 38 have three, and the blanks at the ends of the lines
// belong to them.
constexpr SheetLine SHEET[] = {
    {"Attenzione !!!", true},
    {"Attualmente il formato data e' impostato nel seguente formato  '%1' (%2) ", false},
    {"Il programma 770/Semplificato richiede il formato di data breve 'GG/MM/AAAA'(DD/MM/YYYY)",
     false},
    {"Per modificare manualmente l'impostazione DATA eseguire le istruzioni", false},
    {"", false},
    {"COME CAMBIARE LE IMPOSTAZIONI DELLA DATA", true},
    {"", false},
    {"Sistema operativo WINDOWS 98", true},
    {"", false},
    {"da START/AVVIO", false},
    {"   IMPOSTAZIONI", false},
    {"   PANNELLO DI CONTROLLO", false},
    {"   IMPOSTAZIONI INTERNAZIONALI ", false},
    {"   SELEZIONARE DA PANNELLO LA VOCE 'DATA'", false},
    {"   CAMBIARE LE IMPOSTAZIONI *** ", true},
    {"   APPLICA", false},
    {"   OK E CHIUDERE IL PANNELLO DI CONTROLLO", false},
    {"", false},
    {"Sistema operativo WINDOWS 2000", true},
    {"", false},
    {"da START/AVVIO", false},
    {"   IMPOSTAZIONI", false},
    {"   PANNELLO DI CONTROLLO", false},
    {"   OPZIONI INTERNAZIONALI ", false},
    {"   SELEZIONARE DA PANNELLO LA VOCE 'DATA'", false},
    {"   CAMBIARE LE IMPOSTAZIONI **** ", true},
    {"   APPLICA", false},
    {"   OK E CHIUDERE IL PANNELLO DI CONTROLLO", false},
    {"", false},
    {"Sistema operativo WINDOWS XP", true},
    {"", false},
    {"da START", false},
    {"   PANNELLO DI CONTROLLO", false},
    {"   DATA/ORA/LINGUA E OPZIONI INTERNAZIONALI ", false},
    {"   MODIFICARE FORMATO DI NUMERI DATA E ORA ", false},
    {"   PERSONALIZZA", false},
    {"   SELEZIONARE DA PANNELLO LA VOCE 'DATA'", false},
    {"   CAMBIARE LE IMPOSTAZIONI *** ", true},
    {"   APPLICA", false},
    {"   OK E CHIUDERE IL PANNELLO DI CONTROLLO", false},
    {"", false},
    {"*** IMPOSTAZIONI FORMATO 'DATA'", true},
    {"", true},
    {"FORMATO DATA BREVE SELEZIONARE 'GG/MM/AAAA'", true},
    {"FORMATO SEPARATOREDATA SELEZIONARE '/'", true},
    {"FORMATO DATA ESTESA LASCIARE L'IMPOSTAZIONE CORRENTE", true},
    {"", true},
    {"N.B. LEGENDA FORMATO DATA CON SISTEMI OPERATIVI IN INGLESE", true},
    {"     GG=DD MM=MM AAAA=YYYY", true},
};

} // namespace

void printDateInstructions(const QString &P, const QString &Q)
{
    Printer &p = printer();
    // Job name and font are set before the first line, so they hold for the whole sheet; the bold
    // setting alone changes from line to line.
    p.setJobName(QStringLiteral("istruzioni_formato_data"));
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(10);
    for (const SheetLine &line : SHEET) {
        QString text = QString::fromUtf8(line.text);
        // Lines without a marker skip arg(), which would log a warning about missing places. Both
        // values go in with a single call, so a "%" inside a pattern is not taken for another
        // marker. With Q "G/M/AAAA" and P "D/M/YYYY" the line ends in "'G/M/AAAA' (D/M/YYYY) ".
        if (text.contains(QLatin1String("%1")))
            text = text.arg(Q, P);
        // Set for every line, plain ones too, or the bold of a heading would run on into the text
        // under it.
        p.setFontBold(line.bold);
        p.print(text);
    }
    // Reached when the whole table has been printed. An exception above skips it and leaves the
    // job open, which is why checkShortDate() calls killDoc().
    p.endDoc();
}

// FILESFONDO is read when the lambda runs, not when it is made, because the folders are still
// unknown at this point. The loader is captured by reference, so the lambda must not be kept
// beyond this call.
void CONTROLLOPROCEDURAMDI(const std::function<void(const QString &)> &loadPicture)
{
    // The common start-up, with the background picture loaded as soon as the folders are known.
    CONTROLLOPROCEDURA(
        [&loadPicture] { loadPicture(ESISTEFILE(FILESFONDO) ? FILESFONDO : QString()); });
}
