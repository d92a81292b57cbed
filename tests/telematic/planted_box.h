#pragma once

// The box txsend shows where something other than a plain file of its own bears one of its
// hidden names in the folder, as the tests of the writer and of the window expect it.

#include <QString>

// What the box about the folder's hidden names says of them, and what to do.
inline QString hiddenFilesAdvice()
{
    return QStringLiteral("\r\rSono i nomi dei file nascosti del programma (il nome inizia con un "
                          "punto: la gestione file li mostra solo se si sceglie di vedere i file "
                          "nascosti): .MOD77007.jnl annota i file di una generazione in corso, per "
                          "cancellarli se si interrompe; .MOD77007.NNN.tmp riserva il file "
                          "MOD77007.NNN mentre viene scritto.\r\rNessun file verra' creato nella "
                          "cartella finche' non saranno cancellati: mostrare i file nascosti della "
                          "cartella e cancellare o spostare altrove i nomi elencati (cancellando un "
                          "collegamento non si cancella il file a cui punta)");
}

// The box that names what bears the folder's hidden names in place of the program's own files.
inline QString plantedBox(const QString &folder, const QString &name)
{
    return QStringLiteral("Attenzione !!!\r\rNella cartella:\r\r") + folder +
           QStringLiteral("\r\ri seguenti nomi riservati al programma non sono file ordinari "
                          "(collegamenti, cartelle o altro):\r\r") +
           name + hiddenFilesAdvice();
}
