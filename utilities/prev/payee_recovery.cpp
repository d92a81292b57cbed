#include "prev/recovery_window.h"

#include "common.h"
#include "payee_counts.h"
#include "ui/check_box.h"
#include "ui/kit.h"
#include "vb.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace utilities {

namespace {

const RecoveryDesign payeeDesign = {
    "RECPARC",
    "Recupero Anagr.percettori lav.aut./Provv./Redd.diversi dal mod.770/2006 Semplificato",
    "PERCPARCELLE",
    "CFP",
    &RSPERCPARCELLE,
    "APARC_",
    1,
    14, // the heir flag and the exceptional events belong to the year: they are not carried over
    {
        " Percettori lavoro Autonomo mod.770/2006 Semplificato",
        "Nella lista di sinistra sono riportate tutte le anagrafiche percettori lavoro autonomo "
        "presenti nel database modello 770/2006 Semplificato",
        " Selezione percettori lav.aut./Provv./Redd.diversi da importare nel 770/2007 "
        "Semplificato",
        "Selezionare con un click del mouse una o più anagrafiche percettori lavoro autonomo da "
        "importare nel 770/2007 Semplificato",
        "Premere il tasto Importa Anagrafiche per iniziare l'operazione di importazione. Alla "
        "fine della procedura, in caso di anagrafiche scartate ( poichè già presenti nel "
        "770/2007), verrà effettuata una stampa di riepilogo",
    },
    " Codice fiscale - Cognome/nome o Denominazione",
    "IMPORTAZIONE ANAGRAFICA PERCETTORE :",
    "Seleziona tutti i Percettori lavoro autonomo",
    "Deseleziona tutti i Percettori lavoro autonomo",
    "Seleziona tutti i Percettori lavoro autonomo",
    "Nessun percettore selezionato per l'esportazione",
    9330,
};

// The fiscal code in the one form the payee registry keeps it: trimmed, blank-padded to 16.
QString padded(const QString &code)
{
    const QString trimmed = vb::Trim(code);
    return trimmed.size() >= 16 ? trimmed : trimmed + vb::Space(16 - int(trimmed.size()));
}

} // namespace

RECPARC::RECPARC(QWidget *parent) : RecoveryWindow(payeeDesign, parent)
{
    Frame2 = kit::frame(FrmSelezione, QStringLiteral("Frame2"), {}, {180, 7260, 5295, 765},
                        FrmSelezione->font());
    auto *Label3 =
        kit::label(Frame2, QStringLiteral("Label3"), QStringLiteral("Tipo ordinamento per"),
                   {150, 150, 2235, 225}, Frame2->font());
    QFont bold = Label3->font();
    bold.setBold(true);
    bold.setUnderline(true);
    Label3->setFont(bold);
    Label3->setStyleSheet(QStringLiteral("color: #0000c0;"));
    const char *captions[] = {"codice fiscale", "cognome nome / denominazione"};
    // The longer caption takes the second row from the left edge, where it shows whole.
    const kit::Twips places[] = {{2400, 120, 2235, 285}, {150, 420, 3600, 285}};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = kit::option(Frame2, kit::indexed(QStringLiteral("Option1"), i),
                                 QString::fromLatin1(captions[i]), places[i], Frame2->font());
        Option1[i]->setStyleSheet(QStringLiteral("color: #c00000;"));
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                guarded([this, i] { orderClicked(i); });
        });
    }
}

void RECPARC::afterCopying(const QStringList &storedKeys)
{
    // The registry is one for every company: a payee copied from last year is written from now on
    // in every declaration that holds its certifications, and record B must announce it there.
    payeecount::recountHolding(DATABASE, payeecount::Family::SelfEmployment, storedKeys);
}

void RECPARC::afterTables()
{
    SWLISTA = 0;
    Option1[0]->setChecked(true);
    // LISTAPERCETTORI follows in the load; from then on the order option lists.
}

void RECPARC::LISTAPERCETTORI()
{
    CmdImporta->setEnabled(true);
    List1->clear();
    RSSQL1 = DATABASE770AAPREC.openQuery(
        Option1[0]->isChecked()
            ? QStringLiteral("SELECT * FROM PERCPARCELLE  order by cfp")
            : QStringLiteral("SELECT * FROM PERCPARCELLE  order by APARC_1,APARC_2"));
    if (RSSQL1.recordCount() > 0)
        RSSQL1.moveFirst();
    for (; RSSQL1.recordCount() > 0 && !RSSQL1.eof(); RSSQL1.moveNext()) {
        const QString code = RSSQL1.text(QStringLiteral("CFP"));
        const QString name = vb::Trim(RSSQL1.text(QStringLiteral("APARC_1"))) + QLatin1Char(' ') +
                             vb::Trim(RSSQL1.text(QStringLiteral("APARC_2")));
        const QString shown =
            name.size() >= 45 ? name.left(45) : name + vb::Space(45 - int(name.size()));
        addLine(padded(code).left(16) + QLatin1Char(' ') + shown, code);
    }
    RSSQL1.close();
    SWLISTA = 1;
}

void RECPARC::orderClicked(int)
{
    if (SWLISTA == 1)
        LISTAPERCETTORI();
    Check1->setValue(0);
}

QStringList RECPARC::keyForms(const QString &key) const
{
    // Rows written by the registry hold the padded form; a row written trimmed by some other
    // way is still the same payee.
    const QString trimmed = vb::Trim(key);
    QStringList forms{padded(key)};
    if (trimmed != forms.first())
        forms << trimmed;
    if (key != trimmed && key != forms.first())
        forms << key;
    return forms;
}

QString RECPARC::storedKey(const QString &key) const
{
    return padded(key);
}

QString RECPARC::rowInHand(const db::Recordset &rs) const
{
    return rs.text(QStringLiteral("APARC_1")) + QLatin1Char(' ') +
           rs.text(QStringLiteral("APARC_2"));
}

QString RECPARC::notCopiedLine(const QString &key, const db::Recordset &rs) const
{
    return vb::Trim(key) + QLatin1Char(' ') + rowInHand(rs);
}

} // namespace utilities
