/*
 * Drives a selective import of payroll export files as a two-step window: the clerk picks a
 * company and a section, then confirms the payees or, for section ST, a notice. The steps are
 * group boxes built once and shown or hidden in turn, and the checked section button decides which
 * second step appears and what is imported. The choice member carries the selection from the first
 * step to the import, which is checked before it runs. After an import the window returns to the
 * company list with the export files still in place, so several imports can follow one another.
 * The files are deleted on the way out through an exit button, once the clerk agrees.
 */
#include "pickin_window.h"

#include "full_import.h"
#include "selective_lists.h"

#include "common.h"
#include "declaration_rows.h"
#include "left_out.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "ui/kit.h"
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

// Tests for a regular file, so a missing FRONTE.T07 and a folder of that name both count as no
// export. Form_Load asks this before offering anything and cmduscita_Click before deleting
// anything.
bool coverPagesExported()
{
    return QFileInfo(platform::findFile(DIRARCHIVI, QStringLiteral("FRONTE.T07"))).isFile();
}

// The labels of the window wrap their text.
QLabel *wrapped(QLabel *label)
{
    // The label is handed back so that the call can enclose the creation of a label and still be
    // assigned to a member.
    label->setWordWrap(true);
    return label;
}

// The rows are columns of text laid out in one string, so the list uses a Courier font to keep
// them aligned. No position is given here: IMPOSTAFRAME places both lists.
QListWidget *fixedList(QWidget *parent, const QString &name, QAbstractItemView::SelectionMode mode)
{
    auto *box = kit::list(parent, name, {}, kit::courier(9));
    box->setSelectionMode(mode);
    return box;
}

} // namespace

// Builds the controls of both steps at once; moving between steps later only shows and hides
// frames. Each click handler runs inside kit::guard under the window's title. No data is read
// here: Form_Load does that.
ACQUISIZSEL::ACQUISIZSEL(QWidget *parent) : TaskWindow(TITLE, parent)
{
    setObjectName(QStringLiteral("ACQUISIZSEL"));
    // Its frame is fixed and has the close box alone, but nothing keeps the user from moving it.
    kit::fixWindowFrame(this, true);
    auto *central = new QWidget(this);
    setCentralWidget(central);
    Label1_0 =
        wrapped(kit::label(central, QStringLiteral("Label1_0"), QString(), {90, 210, 11835, 315}));
    Label1_0->setAlignment(Qt::AlignCenter);

    // Step 1: the companies and the section.
    FrmACQUISIZIONE = kit::frame(central, QStringLiteral("FrmACQUISIZIONE"), {}, {});
    wrapped(kit::label(FrmACQUISIZIONE, QStringLiteral("Label2_0"),
                       QStringLiteral(" Lista aziende presenti"), {150, 240, 11565, 285}));
    wrapped(kit::label(FrmACQUISIZIONE, QStringLiteral("Label5_0"),
                       QStringLiteral(" Cod.Azi C.F. O P.Iva Denominazione"),
                       {150, 600, 11565, 285}));
    List1 = fixedList(FrmACQUISIZIONE, QStringLiteral("List1"), QAbstractItemView::SingleSelection);
    Frame1 = kit::frame(FrmACQUISIZIONE, QStringLiteral("Frame1"), {}, {});
    Frame1->setTitle(QString());
    kit::place(Frame1, {150, 4440, 11565, 855});
    // The order matters: the index of the checked button is cast straight to payroll::Section, and
    // 2 is tested by number as section ST. A caption moved here without the enum would import
    // another section.
    const char *const sections[] = {"Lavoro dipendente", "Lavoro autonomo", "Quadro ST"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] =
            kit::option(Frame1, kit::indexed(QStringLiteral("Option1"), i),
                        QString::fromLatin1(sections[i]), {120 + 1800 * i, 180, 1755, 285});
    }
    CheckFronte =
        kit::check(Frame1, QStringLiteral("CheckFronte"),
                   QStringLiteral("Sovrascrivere frontespizio esistente"), {5640, 180, 3500, 285});
    wrapped(kit::label(
        Frame1, QStringLiteral("Label12"),
        QStringLiteral("Selezionare azienda e quadro da aggiornare ed eventualmente il flag se "
                       "si vuole sovrascrivere il frontespizio esistente"),
        {120, 480, 11300, 330}));
    wrapped(kit::label(
        FrmACQUISIZIONE, QStringLiteral("Label1_2"),
        QStringLiteral("Attenzione !!! Questo programma deve essere eseguito da una unica "
                       "postazione (se in rete)"),
        {150, 5340, 11565, 285}));
    // The number in the brackets tells which frame a button belongs to: for the exit buttons 1 is
    // the company step, 2 the payees and 0 section ST. The confirm and back buttons use 1 for the
    // payees and 0 for section ST.
    cmduscita[1] = kit::button(FrmACQUISIZIONE, QStringLiteral("cmduscita_1"),
                               QStringLiteral("&Uscita"), {150, 5670, 2265, 615});
    cmdconfselez = kit::button(FrmACQUISIZIONE, QStringLiteral("cmdconfselez"),
                               QStringLiteral("&Conferma Selezione"), {2490, 5670, 2265, 615});

    // The heading of step 2: the declarant and the chosen agent (the declarant again for itself).
    Frmtestata = kit::frame(central, QStringLiteral("Frmtestata"), {}, {});
    wrapped(kit::label(Frmtestata, QStringLiteral("LabDich"), QStringLiteral("Dichiarante"),
                       {120, 180, 1100, 285}));
    LabCOGNODEN =
        wrapped(kit::label(Frmtestata, QStringLiteral("LabCOGNODEN"), {}, {1260, 180, 5500, 285}));
    wrapped(kit::label(Frmtestata, QStringLiteral("LabCfd0"), QStringLiteral("C.F."),
                       {6840, 180, 500, 285}));
    LabCFD = wrapped(kit::label(Frmtestata, QStringLiteral("LabCFD"), {}, {7380, 180, 2200, 285}));
    wrapped(kit::label(Frmtestata, QStringLiteral("LabAzi0"), QStringLiteral("Ditta "),
                       {9700, 180, 700, 285}));
    LabAZI = wrapped(kit::label(Frmtestata, QStringLiteral("LabAZI"), {}, {10440, 180, 1000, 285}));
    wrapped(kit::label(Frmtestata, QStringLiteral("LabSost"), QStringLiteral("Sostituto"),
                       {120, 540, 1100, 285}));
    LabCOGNODENsost = wrapped(
        kit::label(Frmtestata, QStringLiteral("LabCOGNODENsost"), {}, {1260, 540, 5500, 285}));
    wrapped(kit::label(Frmtestata, QStringLiteral("LabCfs0"), QStringLiteral("C.F."),
                       {6840, 540, 500, 285}));
    LABCFsost =
        wrapped(kit::label(Frmtestata, QStringLiteral("LABCFsost"), {}, {7380, 540, 2200, 285}));
    wrapped(kit::label(Frmtestata, QStringLiteral("LabAzis0"), QStringLiteral("Ditta "),
                       {9700, 540, 700, 285}));
    LabAZIsost =
        wrapped(kit::label(Frmtestata, QStringLiteral("LabAZIsost"), {}, {10440, 540, 1000, 285}));

    // Step 2 of the certification sections: the payees.
    FrmAggiornaPerc = kit::frame(central, QStringLiteral("FrmAggiornaPerc"), {}, {});
    Label4 =
        wrapped(kit::label(FrmAggiornaPerc, QStringLiteral("Label4"), {}, {150, 300, 6465, 285}));
    // Several payees can be marked at once here, while List1 allows a single company.
    // cmdconferma_Click reads the marked rows back from this list.
    List2 = fixedList(FrmAggiornaPerc, QStringLiteral("List2"), QAbstractItemView::MultiSelection);
    const char *const all[] = {"Seleziona tutti", "Deselezione tutti"};
    for (int i = 0; i < 2; ++i) {
        Option2[i] = kit::option(FrmAggiornaPerc, kit::indexed(QStringLiteral("Option2"), i),
                                 QString::fromLatin1(all[i]), {6800, 630 + 400 * i, 2500, 285});
        // The index is captured by value because the loop variable no longer exists when the click
        // arrives.
        connect(Option2[i], &QRadioButton::clicked, this,
                [this, i] { kit::guard(windowTitle(), [&] { Option2_Click(i); }); });
    }
    Label3_0 = wrapped(
        kit::label(FrmAggiornaPerc, QStringLiteral("Label3_0"), {}, {6800, 1500, 4900, 1300}));
    wrapped(
        kit::label(FrmAggiornaPerc, QStringLiteral("Label11"),
                   QStringLiteral("Selezionare con un click del mouse i percettori da aggiornare"),
                   {6800, 2900, 4900, 600}));
    // The waiting text is set once and hidden by IMPOSTAFRAME; cmdconferma_Click shows it, or
    // Label10 for section ST, while the import runs.
    Label9 = wrapped(
        kit::label(FrmAggiornaPerc, QStringLiteral("Label9"), WAIT, {150, 4320, 11565, 285}));
    cmduscita[2] = kit::button(FrmAggiornaPerc, QStringLiteral("cmduscita_2"),
                               QStringLiteral("&Uscita"), {150, 4650, 2265, 615});
    cmdconferma[1] =
        kit::button(FrmAggiornaPerc, QStringLiteral("cmdconferma_1"),
                    QStringLiteral("&Conferma Importazione dati"), {2490, 4650, 2265, 615});
    CmdSelezPrec[1] = kit::button(FrmAggiornaPerc, QStringLiteral("CmdSelezPrec_1"),
                                  QStringLiteral("Selezione Aziende"), {4830, 4650, 2265, 615});

    // Step 2 of section ST: the notice only.
    FrmAggiornaSt = kit::frame(central, QStringLiteral("FrmAggiornaSt"), {}, {});
    wrapped(kit::label(FrmAggiornaSt, QStringLiteral("Label7"),
                       QStringLiteral(" Aggiornamento QUADRO ST"), {150, 300, 11565, 285}));
    wrapped(kit::label(
        FrmAggiornaSt, QStringLiteral("Label6"),
        QStringLiteral("Proseguendo con 'Conferma Importazione dati',  tutti i dati relativi al "
                       "QUADRO ST per la dichiarazione selezionata verranno cancellati e "
                       "sostituiti dalla nuova importazione"),
        {150, 900, 11565, 900}));
    Label10 = wrapped(
        kit::label(FrmAggiornaSt, QStringLiteral("Label10"), WAIT, {150, 4320, 11565, 285}));
    cmduscita[0] = kit::button(FrmAggiornaSt, QStringLiteral("cmduscita_0"),
                               QStringLiteral("&Uscita"), {150, 4650, 2265, 615});
    cmdconferma[0] =
        kit::button(FrmAggiornaSt, QStringLiteral("cmdconferma_0"),
                    QStringLiteral("&Conferma Importazione dati"), {2490, 4650, 2265, 615});
    CmdSelezPrec[0] = kit::button(FrmAggiornaSt, QStringLiteral("CmdSelezPrec_0"),
                                  QStringLiteral("Selezione Aziende"), {4830, 4650, 2265, 615});

    // The connections come after all the frames are built, because the buttons were created out of
    // index order and each array is complete only now.
    for (int i = 0; i < 3; ++i)
        connect(cmduscita[i], &QPushButton::clicked, this,
                [this, i] { kit::guard(windowTitle(), [&] { cmduscita_Click(i); }); });
    for (int i = 0; i < 2; ++i) {
        connect(cmdconferma[i], &QPushButton::clicked, this,
                [this, i] { kit::guard(windowTitle(), [&] { cmdconferma_Click(i); }); });
        connect(CmdSelezPrec[i], &QPushButton::clicked, this,
                [this, i] { kit::guard(windowTitle(), [&] { CmdSelezPrec_Click(i); }); });
    }
    connect(cmdconfselez, &QPushButton::clicked, this,
            [this] { kit::guard(windowTitle(), [&] { cmdconfselez_Click(); }); });

    // Where the focus goes as a step gives way to the next: from the companies to the payees, or
    // to the button that imports section ST, and back to the companies on the company worked on.
    kit::focusOnHide(FrmACQUISIZIONE, [this]() -> QWidget * {
        // The section is read when the focus has to move, not now, so the target follows the
        // button checked at that time. It works because the section stays checked while the second
        // step is open.
        return chosenSection() == 2 ? static_cast<QWidget *>(cmdconferma[0]) : List2;
    });
    for (QGroupBox *step : {FrmAggiornaPerc, FrmAggiornaSt})
        kit::focusOnHide(step, [this] { return List1; });
}

// The order is layout, presence of the export, company list, then database. Both early exits
// therefore leave before the database is opened, and the clerk meets an empty window at most
// behind a message.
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
    // An export that cannot be read leaves nothing to choose from: the user is told why and
    // goes back to the hub, with the files where they are.
    if (!kit::guard(windowTitle(), [this] { caricafrontespizi(); })) {
        close();
        return;
    }
    pulisciselez();
    openDatabaseOrEnd(windowTitle());
    SWESITO = 0;
}

// Sets the starting state: the company frame visible, the heading, both second steps and the
// waiting labels hidden. The group box titles are blanked as well.
void ACQUISIZSEL::IMPOSTAFRAME()
{
    for (QGroupBox *f : {FrmACQUISIZIONE, Frmtestata, FrmAggiornaPerc, FrmAggiornaSt})
        f->setTitle(QString());
    // The company frame covers the same area as the heading and a second step together, so the two
    // sets must not be visible at once. The heading ends at 570 + 915 = 1485, above the second
    // step at 1560, and both steps end at 6915 (540 + 6375 and 1560 + 5355).
    kit::place(FrmACQUISIZIONE, {90, 540, 11835, 6375});
    kit::place(Frmtestata, {90, 570, 11835, 915});
    kit::place(FrmAggiornaPerc, {90, 1560, 11835, 5355});
    kit::place(FrmAggiornaSt, {90, 1560, 11835, 5355});
    kit::place(List1, {150, 960, 11565, 3420});
    kit::place(List2, {150, 630, 6465, 3630});
    Frmtestata->hide();
    FrmAggiornaPerc->hide();
    FrmAggiornaSt->hide();
    Label9->hide();
    Label10->hide();
    FrmACQUISIZIONE->show();
}

// The list is emptied before the files are read, so a reading that throws leaves no old rows
// behind. The exception goes up to the guard in Form_Load.
void ACQUISIZSEL::caricafrontespizi()
{
    List1->clear();
    List1->addItems(payroll::companyRows(DIRARCHIVI));
}

// Needs a checked section and a company already stored in choice, since CODAZISEL selects the
// rows. An exception leaves the list empty and reaches the guard in cmdconfselez_Click.
void ACQUISIZSEL::caricapercettori()
{
    List2->clear();
    const int section = chosenSection();
    // A large office's registry and fee file take a while to read: the clerk sees the program
    // at work rather than a window that seems frozen.
    const kit::BusyCursor busy;
    // Section ST and a missing choice (-1) have no payees, so for them the list just stays empty.
    if (section == 0 || section == 1)
        List2->addItems(
            payroll::payeeRows(DIRARCHIVI, payroll::Section(section), choice.CODAZISEL));
}

// Returns 0, 1 or 2 for the checked button and -1 when none is. The buttons keep their state while
// their frame is hidden, so the second step can still ask for the section.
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

// Clears what is marked in the first step and the two select-all buttons. The rows of List2 and
// the contents of choice stay as they are until the next selection replaces them. Clearing the
// selection of List1 does not move its current row, so the keyboard position remains on the last
// company.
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

// Leaves the first step only when a company and a section are chosen and, for the certification
// sections, at least one payee was found. On every other path the company frame stays visible.
void ACQUISIZSEL::cmdconfselez_Click()
{
    const QString caption = windowTitle();
    const QList<QListWidgetItem *> chosen = List1->selectedItems();
    if (chosen.isEmpty()) {
        MsgBox(QStringLiteral("Nessuna azienda selezionata"), platform::vbInformation, caption);
        return;
    }
    // The list is single-selection, so the first row is the only one. The choice is rebuilt from
    // the row's text, which ties this call to the row format that companyRows produces.
    payroll::selectCompany(chosen.first()->text(), choice);
    // The heading is filled before the section is checked. This shows nothing early, since
    // Frmtestata is hidden until the second step, and the next confirmation fills it again.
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
    // Section ST is replaced whole for the declaration, so there is no payee to pick and the payee
    // files are not read.
    if (section == 2) {
        FrmACQUISIZIONE->hide();
        FrmAggiornaPerc->hide();
        FrmAggiornaSt->show();
        Frmtestata->show();
        return;
    }
    Label4->setText(section == 0 ? QStringLiteral(" Lista percettori quadro lavoro dipendente")
                                 : QStringLiteral(" Lista percettori quadro lavoro autonomo  "));
    // When reading fails the clerk stays on the first step with company and section still marked,
    // unlike the empty list below, which clears them.
    if (!kit::guard(caption, [this] { caricapercettori(); }))
        return;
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

// Index 0 marks every payee, index 1 unmarks them all. The buttons are then released, so neither
// goes on claiming a state that a click on a single row would make untrue. Unchecking them from
// code does not emit clicked, so this handler is not entered again.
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

// Both confirm buttons come here and the index is ignored: the checked section alone decides what
// is imported. A refused or failed import leaves the second step open with its marks, while a
// completed or stopped one goes back to the companies.
void ACQUISIZSEL::cmdconferma_Click(int)
{
    const QString caption = windowTitle();
    const int section = chosenSection();
    if (section < 0)
        return;
    choice.section = payroll::Section(section);
    choice.overwriteCoverPage = CheckFronte->isChecked();
    // choice outlives a single confirmation, so the codes of the previous attempt must go first.
    // Without this, a retry after a refusal would add the same payees a second time.
    choice.payees.clear();
    // List2 may still hold marked rows from an earlier company when section ST is chosen, so they
    // are not collected for it.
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
    // These results are declared outside the try block because the import object ends with it,
    // while the messages below still need what it reported.
    QString failure;
    bool damaged = false;
    bool stopped = false;
    QStringList changed;
    rowchoice::Choice chosen;
    QStringList repeated;
    try {
        payroll::SelectiveImport import(DATABASE, DIRARCHIVI);
        // The set is checked before run() is called; a problem found here skips the run altogether
        // and is told apart from a failure by the damaged flag.
        const QStringList problems = import.problems(choice);
        if (!problems.isEmpty()) {
            damaged = true;
            failure = problems.join(CR);
        } else {
            progress->setVisible(true);
            // The import runs on this thread and holds up the event loop, so the label has to be
            // painted now or it might not appear until the work is over.
            progress->repaint();
            const kit::BusyCursor busy;
            // Rows of the keys the run brings that the declaration holds under another company
            // code of the agent: the clerk chooses before anything changes.
            import.setChoiceAsk(declrows::askClerk(caption));
            stopped = !import.run(choice);
            changed = import.changed();
            chosen = import.choice();
            repeated = import.oncePerPayee();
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
    // Reached after success, a stop and a caught exception alike, so the waiting label is gone
    // before any message opens.
    progress->hide();

    // Tested before the general failure, because a damaged set fills failure too and would
    // otherwise get the wrong text.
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
        // The message promises an unchanged archive and files still in place, so it is true only
        // as long as run() undoes its writes before it throws.
        MsgBox(QStringLiteral("Importazione non eseguita.") + CR + CR + failure + CR + CR +
                   QStringLiteral("L'archivio non e' stato modificato e i files di export "
                                  "sono rimasti nella cartella ") +
                   DIRARCHIVI + QStringLiteral("."),
               platform::vbCritical, caption);
        return;
    }
    if (stopped) {
        // A stop with names in changed comes from rows altered while the clerk was choosing, and
        // these are listed; with none, the clerk gave up and a short notice is enough.
        if (!changed.isEmpty())
            MsgBox(QStringLiteral("Importazione annullata: l'archivio non e' stato modificato.") +
                       CR + CR + rowchoice::changedReport(changed),
                   platform::vbExclamation + platform::msgListing, caption);
        else
            MsgBox(QStringLiteral("Importazione annullata: l'archivio non e' stato modificato."),
                   platform::vbInformation, caption);
        CmdSelezPrec_Click(0);
        return;
    }
    const QString outcome = rowchoice::closingWords(chosen, repeated);
    // With no closing words the report stands alone, without the blank line and without the
    // listing style.
    MsgBox(payroll::reportText(choice) + (outcome.isEmpty() ? QString() : CR + CR + outcome),
           platform::vbInformation + (outcome.isEmpty() ? 0 : platform::msgListing), caption);
    // A cover page the run added beside another of the declarant's fiscal code (a branch under a
    // company code of its own) keeps the telematic file from carrying both: the clerk hears of it
    // now, with the merge that clears it.
    leftout::tellSharedFiscalCodes(caption, {choice.CFDDICH});
    // The argument has no effect, as the handler ignores it. Returning to the companies also
    // clears the marks, so the next import starts from a new selection.
    CmdSelezPrec_Click(0);
}

// Clears the selection first, then swaps the frames. Hiding a second step is what sends the focus
// to List1.
void ACQUISIZSEL::CmdSelezPrec_Click(int)
{
    pulisciselez();
    FrmAggiornaPerc->hide();
    FrmAggiornaSt->hide();
    Frmtestata->hide();
    FrmACQUISIZIONE->show();
}

// Serves the three exit buttons. When FRONTE.T07 is absent the window closes with no question and
// deletes nothing, even if other export files are there. Otherwise any answer but yes keeps the
// window open and the files untouched.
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
        // Goes through all eleven export names, including files that no import of this session
        // used. A name with no regular file behind it is skipped and not reported as a failure.
        for (const char *name : payroll::EXPORT_FILES) {
            const QString path = platform::findFile(DIRARCHIVI, QString::fromLatin1(name));
            if (QFileInfo(path).isFile() && !QFile::remove(path))
                kept << QFileInfo(path).fileName();
        }
        // A file that cannot be deleted does not stop the loop or the exit: the names are
        // gathered, shown together, and the window then closes.
        if (!kept.isEmpty())
            MsgBox(QStringLiteral("Impossibile cancellare i files di export:") + CR + CR +
                       kept.join(CR),
                   platform::vbExclamation, caption);
    }
    close(); // back to the hub
}

// Closes no table itself; it only puts SWESITO back to 0, the value Form_Load ends with.
void ACQUISIZSEL::closeTables()
{
    SWESITO = 0;
}
