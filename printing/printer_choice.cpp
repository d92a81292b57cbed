#include "printer_choice.h"

#include "platform/dialogs.h"

QString printerKind(const QString &deviceName)
{
    return deviceName.startsWith(QLatin1String("\\\\")) ? QStringLiteral("(Stampante di rete)")
                                                        : QStringLiteral("(Stampante locale)");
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
