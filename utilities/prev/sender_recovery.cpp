#include "prev/recovery_window.h"

#include "common.h"
#include "vb.h"

#include <QListWidget>

namespace utilities {

namespace {

const RecoveryDesign senderDesign = {
    "RECMAGN",
    "Recupero Anagrafica fornitore invio telematico (Intermediari) dal modello 770/2006 "
    "Semplificato",
    "ANAFORNMAGNETICO",
    "CODFORNITORE",
    &RSANAFORNMAGNETICO,
    "FORN_",
    1,
    25,
    {
        " Anagrafica fornitore invio telematico 770/2006 Semplificato",
        "Nella lista di sinistra sono riportate tutte le anagrafiche fornitori supporto magnetico "
        "presenti nel database modello 770/2006 Semplificato.",
        " Selezione fornitori invio telematico (Intermediari) da importare nel 770/2007 "
        "Semplificato",
        "Selezionare con un click del mouse una o più anagrafiche fornitori supporto magnetico "
        "da importare nel 770/2007 Semplificato",
        "Premere il tasto Importa Anagrafiche per iniziare l'operazione di importazione. Alla "
        "fine della procedura, in caso di anagrafiche scartate ( poichè già presenti nel "
        "770/2007), verrà effettuata una stampa di riepilogo.",
    },
    " Lista Fornitori supporto magnetico",
    "IMPORTAZIONE ANAGRAFICA FORNITORE :",
    "Seleziona tutti i fornitori supporto magnetico",
    "Deseleziona tutti i fornitori supporto magnetico",
    "Seleziona tutti i i fornitori supporto magnetico",
    "Nessun fornitore selezionato per l'esportazione",
    9360,
};

} // namespace

RECMAGN::RECMAGN(QWidget *parent) : RecoveryWindow(senderDesign, parent) {}

void RECMAGN::LISTAFORNITORI()
{
    List1->clear();
    db::Recordset &rs = RS770AAPREC;
    if (rs.recordCount() == 0)
        return;
    const auto field = [&rs](const char *name) { return vb::Trim(rs.text(QLatin1String(name))); };
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString code = rs.text(QStringLiteral("CODFORNITORE"));
        const QString type = rs.text(QStringLiteral("FORN_1"));
        QString line;
        if (type == QLatin1String("1"))
            line = code + QLatin1Char(' ') + field("FORN_2") + QLatin1Char(' ') + field("FORN_3");
        else if (type == QLatin1String("2"))
            line = code + QLatin1Char(' ') + field("FORN_12");
        else if (type == QLatin1String("3"))
            line = code + QStringLiteral(" Caf sede di ") + field("FORN_21") + QLatin1Char(' ') +
                   field("FORN_23");
        else
            continue; // a row without a valid type is neither listed nor copied
        addLine(line, code);
    }
}

QString RECMAGN::storedKey(const QString &key) const
{
    return vb::Trim(key);
}

QString RECMAGN::rowInHand(const db::Recordset &rs) const
{
    return rs.text(QStringLiteral("FORN_2")) + QLatin1Char(' ') + rs.text(QStringLiteral("FORN_3"));
}

QString RECMAGN::notCopiedLine(const QString &key, const db::Recordset &rs) const
{
    return vb::Trim(key) + QLatin1Char(' ') + rowInHand(rs);
}

} // namespace utilities
