#include "pickin_window.h"

#include "full_import.h"
#include "selective_lists.h"

#include "common.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using platform::CR;
using platform::MsgBox;

namespace {

const QString TITLE = QStringLiteral("Importazione selettiva dati per mod.") + tx::MODELLO +
                      QStringLiteral(" da procedura Paghe");
const QString WAIT = QStringLiteral("Attendere prego ...... aggiornamento in corso");

int px(int twips)
{
    return TaskWindow::twipsToPixelsX(twips);
}
int py(int twips)
{
    return TaskWindow::twipsToPixelsY(twips);
}

QString missingExportText()
{
    return QStringLiteral("I files di export ") + tx::MODELLO +
           QStringLiteral(" Semplificato, creati dalla procedura Paghe non esistono.") + CR + CR +
           QStringLiteral("Le possibili cause possono essere le seguenti :") + CR + CR +
           QStringLiteral("1. L'acquisizione dei files di export ") + tx::MODELLO +
           QStringLiteral(" e' gia' stata  effettuata. ") + CR + CR +
           QStringLiteral("2. Non e'stata eseguita l'esportazione dati per mod.") + tx::MODELLO +
           QStringLiteral(" Sempl. da Paghe.");
}

bool coverPagesExported()
{
    return QFileInfo(platform::findFile(DIRARCHIVI, QStringLiteral("FRONTE.T07"))).isFile();
}

QGroupBox *frame(const QString &name, QWidget *parent)
{
    auto *box = new QGroupBox(name, parent);
    box->setObjectName(name);
    return box;
}

QListWidget *list(const QString &name, QWidget *parent, QAbstractItemView::SelectionMode mode)
{
    auto *box = new QListWidget(parent);
    box->setObjectName(name);
    box->setSelectionMode(mode);
    box->setFont(QFont(QStringLiteral("Courier New"), 9));
    return box;
}

} // namespace

QLabel *ACQUISIZSEL::label(const QString &name, const QString &text, QWidget *parent, int left,
                           int top, int width, int height)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(px(left), py(top), px(width), py(height));
    l->setWordWrap(true);
    return l;
}

QPushButton *ACQUISIZSEL::button(const QString &name, const QString &text, QWidget *parent,
                                 int left, int top)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(px(left), py(top), px(2265), py(615));
    return b;
}

ACQUISIZSEL::ACQUISIZSEL(QWidget *parent) : TaskWindow(TITLE, parent)
{
    setObjectName(QStringLiteral("ACQUISIZSEL"));
    auto *central = new QWidget(this);
    setCentralWidget(central);
    Label1_0 = label(QStringLiteral("Label1_0"), QString(), central, 90, 210, 11835, 315);
    Label1_0->setAlignment(Qt::AlignCenter);

    // Step 1: the companies and the section.
    FrmACQUISIZIONE = frame(QStringLiteral("FrmACQUISIZIONE"), central);
    label(QStringLiteral("Label2_0"), QStringLiteral(" Lista aziende presenti"), FrmACQUISIZIONE,
          150, 240, 11565, 285);
    label(QStringLiteral("Label5_0"), QStringLiteral(" Cod.Azi C.F. O P.Iva Denominazione"),
          FrmACQUISIZIONE, 150, 600, 11565, 285);
    List1 = list(QStringLiteral("List1"), FrmACQUISIZIONE, QAbstractItemView::SingleSelection);
    Frame1 = frame(QStringLiteral("Frame1"), FrmACQUISIZIONE);
    Frame1->setTitle(QString());
    Frame1->setGeometry(px(150), py(4440), px(11565), py(855));
    const char *const sections[] = {"Lavoro dipendente", "Lavoro autonomo", "Quadro ST"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(sections[i]), Frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setGeometry(px(120 + 1800 * i), py(180), px(1755), py(285));
    }
    CheckFronte = new QCheckBox(QStringLiteral("Sovrascrivere frontespizio esistente"), Frame1);
    CheckFronte->setObjectName(QStringLiteral("CheckFronte"));
    CheckFronte->setGeometry(px(5640), py(180), px(3500), py(285));
    label(QStringLiteral("Label12"),
          QStringLiteral("Selezionare azienda e quadro da aggiornare ed eventualmente il flag se "
                         "si vuole sovrascrivere il frontespizio esistente"),
          Frame1, 120, 480, 11300, 330);
    label(QStringLiteral("Label1_2"),
          QStringLiteral("Attenzione !!! Questo programma deve essere eseguito da una unica "
                         "postazione (se in rete)"),
          FrmACQUISIZIONE, 150, 5340, 11565, 285);
    cmduscita[1] = button(QStringLiteral("cmduscita_1"), QStringLiteral("&Uscita"), FrmACQUISIZIONE,
                          150, 5670);
    cmdconfselez = button(QStringLiteral("cmdconfselez"), QStringLiteral("&Conferma Selezione"),
                          FrmACQUISIZIONE, 2490, 5670);

    // The heading of step 2: the declarant and the chosen agent (the declarant again for itself).
    Frmtestata = frame(QStringLiteral("Frmtestata"), central);
    label(QStringLiteral("LabDich"), QStringLiteral("Dichiarante"), Frmtestata, 120, 180, 1100,
          285);
    LabCOGNODEN = label(QStringLiteral("LabCOGNODEN"), {}, Frmtestata, 1260, 180, 5500, 285);
    label(QStringLiteral("LabCfd0"), QStringLiteral("C.F."), Frmtestata, 6840, 180, 500, 285);
    LabCFD = label(QStringLiteral("LabCFD"), {}, Frmtestata, 7380, 180, 2200, 285);
    label(QStringLiteral("LabAzi0"), QStringLiteral("Ditta "), Frmtestata, 9700, 180, 700, 285);
    LabAZI = label(QStringLiteral("LabAZI"), {}, Frmtestata, 10440, 180, 1000, 285);
    label(QStringLiteral("LabSost"), QStringLiteral("Sostituto"), Frmtestata, 120, 540, 1100, 285);
    LabCOGNODENsost =
        label(QStringLiteral("LabCOGNODENsost"), {}, Frmtestata, 1260, 540, 5500, 285);
    label(QStringLiteral("LabCfs0"), QStringLiteral("C.F."), Frmtestata, 6840, 540, 500, 285);
    LABCFsost = label(QStringLiteral("LABCFsost"), {}, Frmtestata, 7380, 540, 2200, 285);
    label(QStringLiteral("LabAzis0"), QStringLiteral("Ditta "), Frmtestata, 9700, 540, 700, 285);
    LabAZIsost = label(QStringLiteral("LabAZIsost"), {}, Frmtestata, 10440, 540, 1000, 285);

    // Step 2 of the certification sections: the payees.
    FrmAggiornaPerc = frame(QStringLiteral("FrmAggiornaPerc"), central);
    Label4 = label(QStringLiteral("Label4"), {}, FrmAggiornaPerc, 150, 300, 6465, 285);
    List2 = list(QStringLiteral("List2"), FrmAggiornaPerc, QAbstractItemView::MultiSelection);
    const char *const all[] = {"Seleziona tutti", "Deselezione tutti"};
    for (int i = 0; i < 2; ++i) {
        Option2[i] = new QRadioButton(QString::fromLatin1(all[i]), FrmAggiornaPerc);
        Option2[i]->setObjectName(QStringLiteral("Option2_%1").arg(i));
        Option2[i]->setGeometry(px(6800), py(630 + 400 * i), px(2500), py(285));
        connect(Option2[i], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    }
    Label3_0 = label(QStringLiteral("Label3_0"), {}, FrmAggiornaPerc, 6800, 1500, 4900, 1300);
    label(QStringLiteral("Label11"),
          QStringLiteral("Selezionare con un click del mouse i percettori da aggiornare"),
          FrmAggiornaPerc, 6800, 2900, 4900, 600);
    Label9 = label(QStringLiteral("Label9"), WAIT, FrmAggiornaPerc, 150, 4320, 11565, 285);
    cmduscita[2] = button(QStringLiteral("cmduscita_2"), QStringLiteral("&Uscita"), FrmAggiornaPerc,
                          150, 4650);
    cmdconferma[1] =
        button(QStringLiteral("cmdconferma_1"), QStringLiteral("&Conferma Importazione dati"),
               FrmAggiornaPerc, 2490, 4650);
    CmdSelezPrec[1] = button(QStringLiteral("CmdSelezPrec_1"), QStringLiteral("Selezione Aziende"),
                             FrmAggiornaPerc, 4830, 4650);

    // Step 2 of section ST: the notice only.
    FrmAggiornaSt = frame(QStringLiteral("FrmAggiornaSt"), central);
    label(QStringLiteral("Label7"), QStringLiteral(" Aggiornamento QUADRO ST"), FrmAggiornaSt, 150,
          300, 11565, 285);
    label(QStringLiteral("Label6"),
          QStringLiteral("Proseguendo con 'Conferma Importazione dati',  tutti i dati relativi al "
                         "QUADRO ST per la dichiarazione selezionata verranno cancellati e "
                         "sostituiti dalla nuova importazione"),
          FrmAggiornaSt, 150, 900, 11565, 900);
    Label10 = label(QStringLiteral("Label10"), WAIT, FrmAggiornaSt, 150, 4320, 11565, 285);
    cmduscita[0] =
        button(QStringLiteral("cmduscita_0"), QStringLiteral("&Uscita"), FrmAggiornaSt, 150, 4650);
    cmdconferma[0] =
        button(QStringLiteral("cmdconferma_0"), QStringLiteral("&Conferma Importazione dati"),
               FrmAggiornaSt, 2490, 4650);
    CmdSelezPrec[0] = button(QStringLiteral("CmdSelezPrec_0"), QStringLiteral("Selezione Aziende"),
                             FrmAggiornaSt, 4830, 4650);

    for (int i = 0; i < 3; ++i)
        connect(cmduscita[i], &QPushButton::clicked, this, [this, i] { cmduscita_Click(i); });
    for (int i = 0; i < 2; ++i) {
        connect(cmdconferma[i], &QPushButton::clicked, this, [this, i] { cmdconferma_Click(i); });
        connect(CmdSelezPrec[i], &QPushButton::clicked, this, [this, i] { CmdSelezPrec_Click(i); });
    }
    connect(cmdconfselez, &QPushButton::clicked, this, [this] { cmdconfselez_Click(); });
}

void ACQUISIZSEL::Form_Load()
{
    Label1_0->setText(TITLE);
    setWindowTitle(tx::TITOLOBASE + TITLE);
    SWVARIAZ = 0;
    commonStartUp();
    IMPOSTAFRAME();
    if (!coverPagesExported()) {
        MsgBox(missingExportText(), platform::vbInformation, windowTitle());
        close(); // back to the hub
        return;
    }
    caricafrontespizi();
    pulisciselez();
    openDatabaseOrEnd(windowTitle());
    SWESITO = 0;
}

void ACQUISIZSEL::IMPOSTAFRAME()
{
    for (QGroupBox *f : {FrmACQUISIZIONE, Frmtestata, FrmAggiornaPerc, FrmAggiornaSt})
        f->setTitle(QString());
    FrmACQUISIZIONE->setGeometry(px(90), py(540), px(11835), py(6375));
    Frmtestata->setGeometry(px(90), py(570), px(11835), py(915));
    FrmAggiornaPerc->setGeometry(px(90), py(1560), px(11835), py(5355));
    FrmAggiornaSt->setGeometry(px(90), py(1560), px(11835), py(5355));
    List1->setGeometry(px(150), py(960), px(11565), py(3420));
    List2->setGeometry(px(150), py(630), px(6465), py(3630));
    Frmtestata->hide();
    FrmAggiornaPerc->hide();
    FrmAggiornaSt->hide();
    Label9->hide();
    Label10->hide();
    FrmACQUISIZIONE->show();
}

void ACQUISIZSEL::caricafrontespizi()
{
    List1->clear();
    List1->addItems(payroll::companyRows(DIRARCHIVI));
}

void ACQUISIZSEL::caricapercettori()
{
    List2->clear();
    const int section = chosenSection();
    if (section == 0 || section == 1)
        List2->addItems(
            payroll::payeeRows(DIRARCHIVI, payroll::Section(section), choice.CODAZISEL));
}

int ACQUISIZSEL::chosenSection() const
{
    for (int i = 0; i < 3; ++i)
        if (Option1[i]->isChecked())
            return i;
    return -1;
}

void ACQUISIZSEL::clearSections()
{
    // Radio buttons of one frame keep one of them checked unless told otherwise.
    for (QRadioButton *o : Option1) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

void ACQUISIZSEL::pulisciselez()
{
    List1->clearSelection();
    clearSections();
    CheckFronte->setChecked(false);
    for (QRadioButton *o : Option2) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

void ACQUISIZSEL::cmdconfselez_Click()
{
    const QString caption = windowTitle();
    const QList<QListWidgetItem *> chosen = List1->selectedItems();
    if (chosen.isEmpty()) {
        MsgBox(QStringLiteral("Nessuna azienda selezionata"), platform::vbInformation, caption);
        return;
    }
    payroll::selectCompany(chosen.first()->text(), choice);
    LabCOGNODEN->setText(QLatin1Char(' ') + choice.COGNODENDICH);
    LabCOGNODENsost->setText(QLatin1Char(' ') + choice.COGNODENSOST);
    LabCFD->setText(QLatin1Char(' ') + choice.CFDDICH);
    LABCFsost->setText(QLatin1Char(' ') + choice.CFSSOST);
    LabAZI->setText(QLatin1Char(' ') + choice.CODAZIDICH);
    LabAZIsost->setText(QLatin1Char(' ') + choice.CODAZISOST);

    const int section = chosenSection();
    if (section < 0) {
        MsgBox(QStringLiteral("Nessuna quadro selezionato da importare"), platform::vbInformation,
               caption);
        return;
    }
    if (section == 2) {
        FrmACQUISIZIONE->hide();
        FrmAggiornaPerc->hide();
        FrmAggiornaSt->show();
        Frmtestata->show();
        return;
    }
    Label4->setText(section == 0 ? QStringLiteral(" Lista percettori quadro lavoro dipendente")
                                 : QStringLiteral(" Lista percettori quadro lavoro autonomo  "));
    try {
        caricapercettori();
    } catch (const std::exception &e) {
        MsgBox(QString::fromLocal8Bit(e.what()), platform::vbCritical, caption);
        return;
    }
    if (List2->count() == 0) {
        MsgBox(QStringLiteral("Nessuna percettore trovato per azienda selezionata"),
               platform::vbInformation, caption);
        pulisciselez();
        return;
    }
    Label3_0->setText(
        QStringLiteral("Proseguendo con 'Conferma Importazione dati', tutte le certificazioni dei "
                       "percettori selezionati del QUADRO LAVORO ") +
        (section == 0 ? QStringLiteral("DIPENDENTE") : QStringLiteral("AUTONOMO")) +
        QStringLiteral(" verranno cancellati e sostituiti dalla nuova importazione"));
    FrmACQUISIZIONE->hide();
    FrmAggiornaSt->hide();
    FrmAggiornaPerc->show();
    Frmtestata->show();
}

void ACQUISIZSEL::Option2_Click(int index)
{
    for (int i = 0; i < List2->count(); ++i)
        List2->item(i)->setSelected(index == 0);
    // The two buttons work as push buttons.
    for (QRadioButton *o : Option2) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

void ACQUISIZSEL::cmdconferma_Click(int)
{
    const QString caption = windowTitle();
    const int section = chosenSection();
    if (section < 0)
        return;
    choice.section = payroll::Section(section);
    choice.overwriteCoverPage = CheckFronte->isChecked();
    choice.payees.clear();
    if (section != 2)
        for (int i = 0; i < List2->count(); ++i)
            if (List2->item(i)->isSelected())
                choice.payees << payroll::payeeCode(List2->item(i)->text());
    const QString refused = payroll::selectionProblem(choice);
    if (!refused.isEmpty()) {
        MsgBox(refused, platform::vbInformation, caption);
        return;
    }

    QLabel *progress = section == 2 ? Label10 : Label9;
    QString failure;
    bool damaged = false;
    try {
        payroll::SelectiveImport import(DATABASE, DIRARCHIVI);
        const QStringList problems = import.problems(choice);
        if (!problems.isEmpty()) {
            damaged = true;
            failure = problems.join(CR);
        } else {
            progress->setVisible(true);
            progress->repaint();
            QApplication::setOverrideCursor(Qt::WaitCursor);
            import.run(choice);
        }
    } catch (const payroll::ExportError &e) {
        failure = e.message();
    } catch (const db::DbError &e) {
        failure = QStringLiteral("Errore ") + QString::number(e.number()) + QStringLiteral(" - ") +
                  e.description();
    } catch (const vb::VbError &e) {
        failure = QStringLiteral("Errore ") + QString::number(e.number()) + QStringLiteral(" - ") +
                  e.description();
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    progress->hide();

    if (damaged) {
        // A damaged set is refused whole, before a single row is touched.
        MsgBox(QStringLiteral("I files di export ") + tx::MODELLO +
                   QStringLiteral(" Semplificato, creati dalla procedura Paghe, non sono "
                                  "integri:") +
                   CR + CR + failure + CR + CR +
                   QStringLiteral("Nessun dato e' stato importato. Ripetere l'esportazione "
                                  "dati per mod.") +
                   tx::MODELLO + QStringLiteral(" Sempl. da Paghe."),
               platform::vbCritical, caption);
        return;
    }
    if (!failure.isEmpty()) {
        MsgBox(QStringLiteral("Importazione non eseguita.") + CR + CR + failure + CR + CR +
                   QStringLiteral("L'archivio non e' stato modificato e i files di export "
                                  "sono rimasti nella cartella ") +
                   DIRARCHIVI + QStringLiteral("."),
               platform::vbCritical, caption);
        return;
    }
    MsgBox(payroll::reportText(choice), platform::vbInformation, caption);
    CmdSelezPrec_Click(0);
}

void ACQUISIZSEL::CmdSelezPrec_Click(int)
{
    pulisciselez();
    FrmAggiornaPerc->hide();
    FrmAggiornaSt->hide();
    Frmtestata->hide();
    FrmACQUISIZIONE->show();
}

void ACQUISIZSEL::cmduscita_Click(int)
{
    const QString caption = windowTitle();
    if (coverPagesExported()) {
        const int answer = MsgBox(
            QStringLiteral("Attenzione !!! Uscendo dal programma di importazione selettiva gli "
                           "archivi relativi verranno cancellati") +
                CR +
                QStringLiteral("Si e' certi di aver finito tutte le attivita' di "
                               "aggiornamento selettivo ?"),
            platform::vbYesNo + platform::vbInformation, caption);
        if (answer != platform::vbYes)
            return;
        QStringList kept;
        for (const char *name : payroll::EXPORT_FILES) {
            const QString path = platform::findFile(DIRARCHIVI, QString::fromLatin1(name));
            if (QFileInfo(path).isFile() && !QFile::remove(path))
                kept << QFileInfo(path).fileName();
        }
        if (!kept.isEmpty())
            MsgBox(QStringLiteral("Impossibile cancellare i files di export:") + CR + CR +
                       kept.join(CR),
                   platform::vbExclamation, caption);
    }
    close(); // back to the hub
}

void ACQUISIZSEL::closeTables()
{
    SWESITO = 0;
}
