/*
 * Puts the selected printer into words for the windows and reads the page images from the folder
 * DIRMODULI. The caption joins the device name to the kind worked out from it, while the image
 * side first checks a whole list of files and later loads them one by one. Loading tests for the
 * file again, so one that vanishes in between still gets its own error.
 */
#include "printer_choice.h"

#include "constants.h"
#include "platform/dialogs.h"
#include "platform/instance.h"
#include "platform/printer.h"
#include "shared_state.h"
#include "startup.h"
#include "vb.h"

#include <QImage>

QString printerKind(const QString &deviceName, bool pdfPrinter)
{
    if (pdfPrinter)
        return platform::pdfPrinterPlace();
    // The literal stands for two backslashes: "\\server\laser" is a network printer, "LPT1" a
    // local one.
    return deviceName.startsWith(QLatin1String("\\\\")) ? QStringLiteral("(Stampante di rete)")
                                                        : QStringLiteral("(Stampante locale)");
}

QString printerCaption(QString &kind)
{
    const platform::Printer &p = platform::printer();
    const QString device = p.deviceName();
    kind = printerKind(device, p.isPdfPrinter());
    // Capitals apply to the device alone: "laser1" becomes "LASER1 (Stampante locale)".
    return vb::UCase(device) + u' ' + kind;
}

void reportNoPrinter(int number)
{
    using platform::CR;
    platform::MsgBox(QStringLiteral("Errore N.") + QString::number(number) + CR +
                         QStringLiteral("Nessuna stampante installata non e' possibile proseguire"),
                     platform::vbCritical, QStringLiteral("Attenzione !!!"));
}

QString tractorWarning()
{
    using platform::CR;
    return QStringLiteral("ATTENZIONE !!") + CR + CR +
           QStringLiteral("La stampante selezionata non è una stampante laser.") + CR + CR +
           QStringLiteral("La stampa laser dei moduli 770 con questa stampante potrebbe "
                          "risultare illeggibile.") +
           CR + CR +
           QStringLiteral(
               "Si consiglia di selezionare una stampante laser o a getto d'inchiostro.");
}

void requirePageImages(std::span<const char *const> files, const QString &caption)
{
    using namespace platform;
    for (const char *file : files) {
        if (!ESISTEFILE(tx::joinPath(DIRMODULI, QString::fromLatin1(file)))) {
            MsgBox(QStringLiteral("Non esistono le immagini del mod.770") + CR +
                       QStringLiteral("Contattare la Corvanti") + CR +
                       QStringLiteral("Potra' essere effettuato solo la stampa su modulo continuo"),
                   vbCritical, caption);
            endProgram(0);
        }
    }
}

void loadPageImage(QImage &image, const char *file)
{
    const QString path = tx::joinPath(DIRMODULI, QString::fromLatin1(file));
    // QImage::load answers false both for an absent file and for an unreadable one, so existence
    // is tested first to keep error 53 apart from 481.
    if (!ESISTEFILE(path))
        throw vb::VbError(53, QStringLiteral("Impossibile trovare il file ") + path);
    if (!image.load(path))
        throw vb::VbError(481, QStringLiteral("Immagine non valida: ") + path);
}
