/*
 * Builds the window that prints forms of totals for chosen companies and drives the run. Companies
 * move from the left list to the right one, and the print button walks the right one. Each company
 * gives two lists of certifications, its own and its agents', and each list is stored in the work
 * table, read back row by row, added into TOT and printed as one job. The totals, the module count
 * and the last codes read are members shared by the totalling and the page methods, so one list
 * must be totalled and printed before the next is stored. SWST_SINO tells whether the form in hand
 * has anything to print, SWST_SINOgen whether the run has printed a form.
 */
#include "stplasqu_window.h"

#include "common.h"
#include "database_access.h"
#include "db/staging_owner.h"
#include "placement.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "printer_choice.h"
#include "ui/kit.h"
#include "vb.h"
#include "work_list.h"
#include "work_list_queries.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace platform;

namespace {

const QString OWN_TITLE = QStringLiteral("Stampa modello ") + tx::MODELLO +
                          QStringLiteral(" Semplificato  (modulo di quadratura Lav.Dip/Aut "
                                         "mod.laser)");
const QString PRINTER_FRAME = QStringLiteral("Stampante Attualmente selezionata :");
const QString DETAIL_FRAME = QStringLiteral(" Dettaglio moduli in stampa");
const QString WAIT_EMPLOYEE =
    QStringLiteral("Attendere...prego - Stampa Quadro Lavoro Dip. in corso");
const QString WAIT_SELF_EMPLOYED =
    QStringLiteral("Attendere...prego - Stampa Quadro Lavoro Aut. in corso");
const QString COMPANIES =
    QStringLiteral("SELECT CODAZI, CFD, FR_2, FR_3, FR_14 FROM FRONTESPIZIO ORDER BY CODAZI, CFD");
// The order matters beyond the progress text: the codes in the head of a form are those the
// totalling loop leaves behind, so they come from the end of this order.
const QString WORK_LIST = QStringLiteral("SELECT * FROM TABAPPOSTAMPA ORDER BY NCOMUNICAZ, SEQ");

// The images of the page-image folder, in the order of the image controls.
constexpr std::array<const char *, 9> IMAGE_FILES = {"front107.BMP", "front207.BMP", "LADIP107.BMP",
                                                     "LADIP207.BMP", "LADIP307.BMP", "LADIP407.BMP",
                                                     "LAVAUT07.BMP", "QUAST07.BMP",  "QUASX07.BMP"};
// Positions in IMAGE_FILES: the four employee pages take entries 2 to 5 (LADIP107.BMP to
// LADIP407.BMP), the self-employment page entry 6 (LAVAUT07.BMP). Reordering the file names means
// changing these too.
constexpr std::size_t EMPLOYEE_IMAGE = 2, SELF_EMPLOYED_IMAGE = 6;

// Shows a changed widget in the middle of a long run, which does not return to the event loop by
// itself. User input is held back while the events are processed, so a click cannot start a second
// handler inside the running one.
void repaintNow(QWidget *w)
{
    w->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Qt does not let the checked button of an auto-exclusive group be unchecked, so exclusivity is
// lifted for the moment of the change and then put back.
void clearOption(QRadioButton *b)
{
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
}

// The module counts are doubles; the cast drops any decimals, so 12.0 is shown as "12".
QString whole(double number)
{
    return QString::number(qint64(number));
}

// The certification rows the seeks stand on, read by field name.
layout::FieldReader rowOf(db::Recordset &rs)
{
    // The recordset is captured by reference: the reader gives the row current when it is called,
    // not when it was made, and must not outlive the recordset.
    return [&rs](const QString &field) { return rs.value(field); };
}

// The five values identify one certification in the order the seeks expect them; the same key
// serves all four employee tables and the self-employment table.
QVariantList keyOf(const db::Recordset &work)
{
    QVariantList key;
    for (const char *f : {"CODAZI", "CFD", "CFS", "CFP", "SEQ"})
        key << work.value(QString::fromLatin1(f));
    return key;
}

} // namespace

STPLASQU::STPLASQU(QWidget *parent) : TaskWindow(OWN_TITLE, parent)
{
    setObjectName(QStringLiteral("STPLASQU"));
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("client"));
    setCentralWidget(central);

    frameTutti = kit::frame(central, QStringLiteral("FrameTutti"), {}, {90, 30, 11805, 7785});
    label1[0] = kit::label(frameTutti, QStringLiteral("Label1_0"), {}, {120, 210, 11565, 345},
                           kit::sans(9.75, true));
    kit::foreground(label1[0], kit::colour::darkBlue);
    label1[4] = kit::label(frameTutti, QStringLiteral("Label1_4"),
                           QStringLiteral(" Azienda - Codice fiscale - Cognome/nome"),
                           {120, 630, 5865, 285}, kit::courier(9.75, true));
    kit::paint(label1[4], kit::colour::windowText, kit::colour::windowBackground);
    list1 = kit::list(frameTutti, QStringLiteral("List1"), {120, 930, 5865, 3420});
    label1[1] = kit::label(frameTutti, QStringLiteral("Label1_1"),
                           QStringLiteral("Lista Aziende selezionate"), {7200, 630, 4485, 285},
                           kit::courier(9.75, true));
    label1[1]->setAlignment(Qt::AlignCenter);
    kit::paint(label1[1], kit::colour::windowText, kit::colour::paleYellow);
    list2 = kit::list(frameTutti, QStringLiteral("List2"), {7200, 930, 4485, 3420});
    kit::paint(list2, kit::colour::windowText, kit::colour::grey);
    for (QLabel *l : {label1[0], label1[4], label1[1]}) {
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true);
    }
    // Both lists keep themselves sorted by text, so an item moved back lands in its old place and
    // the print follows the text order, not the order in which companies were chosen.
    list1->setSortingEnabled(true);
    list2->setSortingEnabled(true);

    auto *selTutti = kit::button(frameTutti, QStringLiteral("cmdseltutti"),
                                 QStringLiteral("Selez.Tutti"), {6030, 630, 1095, 585});
    auto *deselTutti = kit::button(frameTutti, QStringLiteral("cmddeseleztutti"),
                                   QStringLiteral("Deselez.Tutti"), {6030, 1260, 1095, 585});
    auto *stampante = kit::button(frameTutti, QStringLiteral("cmdstampante_0"),
                                  QStringLiteral("Stampante..."), {6030, 1890, 1095, 585});
    cmdStampa = kit::button(frameTutti, QStringLiteral("cmdstampa_0"), QStringLiteral("Stampa"),
                            {6030, 2520, 1095, 555});
    auto *uscita = kit::button(frameTutti, QStringLiteral("cmduscita_0"), QStringLiteral("Esci"),
                               {6030, 3120, 1095, 585});

    auto *frame1 =
        kit::frame(frameTutti, QStringLiteral("Frame1"),
                   QStringLiteral("Selezione moduli da stampare"), {120, 4470, 11535, 3165});
    // The amount options and the form options sit in separate frames. Qt groups auto-exclusive
    // radio buttons by parent, so a choice in one frame leaves the other frame's choice alone.
    auto *frame3 = kit::frame(frame1, QStringLiteral("Frame3_1"), {}, {60, 180, 5655, 765});
    option2[0] = kit::option(frame3, QStringLiteral("Option2_0"),
                             QStringLiteral("Importi troncati"), {90, 180, 1605, 225});
    option2[1] = kit::option(frame3, QStringLiteral("Option2_1"),
                             QStringLiteral("Importi non troncati"), {90, 450, 2025, 225});
    for (QRadioButton *b : option2)
        kit::foreground(b, 0x0000C0);

    frame5 = kit::frame(frame1, QStringLiteral("Frame5"), PRINTER_FRAME, {5730, 180, 5685, 765});
    label6 = kit::label(frame5, QStringLiteral("Label6"), {}, {180, 240, 5295, 225});
    kit::foreground(label6, kit::colour::darkBlue);
    label7 = kit::label(frame5, QStringLiteral("Label7_0"), {}, {180, 480, 5295, 225});
    kit::foreground(label7, 0x000080);
    label7->hide();

    auto *frame4 = kit::frame(frame1, QStringLiteral("Frame4"), {}, {60, 900, 5655, 2175});
    option5[1] =
        kit::option(frame4, QStringLiteral("Option5_1"),
                    QStringLiteral("Modulo lavoro dipendente, assimilati ed assistenza fiscale"),
                    {120, 510, 5445, 195});
    option5[2] =
        kit::option(frame4, QStringLiteral("Option5_2"),
                    QStringLiteral("Modulo lavoro autonomo, provvigioni e redditi diversi"),
                    {120, 780, 5325, 195});
    auto *label8 = kit::label(frame4, QStringLiteral("Label8"),
                              QStringLiteral("Il programma produce un unico modulo che totalizza "
                                             "tutti i campi importo presenti nel modulo "
                                             "selezionato per la stampa"),
                              {150, 1110, 5385, 705}, kit::sans(9.75, true));
    label8->setWordWrap(true);
    kit::foreground(label8, 0x0000C0);

    auto *frame2 = kit::frame(frame1, QStringLiteral("Frame2"), {}, {5730, 900, 5685, 2175});
    struct Hint
    {
        const char *name;
        const char *text;
        int top, height;
    };
    static constexpr Hint hints[] = {
        {"Label2",
         "Due click sulla denominazione dell'azienda, presente nella lista Aziende, per "
         "selezionarla.",
         180, 435},
        {"Label3",
         "Due click sulla denominazione dell'azienda, presente nella lista 'Aziende selezionate', "
         "per deselezionarla.",
         660, 465},
        {"Label4",
         "Premere il pulsante 'Selez.Tutti' per selezionare tutte le aziende presenti nella lista "
         "aziende.",
         1140, 465},
        {"Label5",
         "Premere il pulsante 'Deselez.Tutti' per deselezionare tutte le aziende presenti nella "
         "lista 'aziende selezionate'.",
         1620, 465},
    };
    for (const Hint &h : hints) {
        QLabel *l = kit::label(frame2, QString::fromLatin1(h.name), QString::fromUtf8(h.text),
                               {90, h.top, 5535, h.height});
        l->setWordWrap(true);
        kit::foreground(l, kit::colour::red);
    }

    // The handlers that can touch the database or the printer run through guarded; closing the
    // window and switching the amount option are connected directly.
    connect(list1, &QListWidget::itemDoubleClicked, this,
            [this] { guarded([&] { onList1DoubleClick(); }); });
    connect(list2, &QListWidget::itemDoubleClicked, this,
            [this] { guarded([&] { onList2DoubleClick(); }); });
    connect(selTutti, &QPushButton::clicked, this, [this] { guarded([&] { onSelTutti(); }); });
    connect(deselTutti, &QPushButton::clicked, this, [this] { guarded([&] { onDeselTutti(); }); });
    connect(stampante, &QPushButton::clicked, this, [this] { guarded([&] { onStampante(); }); });
    connect(cmdStampa, &QPushButton::clicked, this, [this] { guarded([&] { onStampa(); }); });
    connect(uscita, &QPushButton::clicked, this, [this] { cmduscita_Click(0); });
    for (QRadioButton *b : option2)
        connect(b, &QRadioButton::clicked, this, [this] { onOption2(); });
}

// Runs a handler under kit::guard with this window's caption, since an exception must not leave a
// slot and pass through Qt's event loop.
void STPLASQU::guarded(const std::function<void()> &handler)
{
    kit::guard(caption(), handler);
}

// ---------------------------------------------------------------------------------------------
// Start-up and close-down.

void STPLASQU::Form_Load()
{
    // The bare title is set first because impostaposizioni puts TITOLOBASE in front of whatever
    // title the window has; calling that method a second time would add the prefix twice.
    setWindowTitle(OWN_TITLE);
    label1[0]->setText(QStringLiteral(" ") + OWN_TITLE);

    CONTROLLOPROCEDURA();

    impostaposizioni();
    setSizeTwips(TASK_WIDTH, TASK_HEIGHT);
    centre();
    show();

    openDatabaseOrEnd(caption());
    // A step that fails is reported and the load goes on with the next.
    const auto step = [this](const std::function<void()> &work) {
        try {
            work();
        } catch (const std::exception &e) {
            // A missing printer is the one failure that closes the window. The return leaves this
            // step only, not Form_Load.
            if (kit::errorNumber(e) == ERR_NO_PRINTER) {
                reportNoPrinter(ERR_NO_PRINTER);
                cmduscita_Click(0);
                return;
            }
            MsgBox(QStringLiteral("Errore N.") + QString::number(kit::errorNumber(e)) + CR +
                       kit::errorDescription(e),
                   vbCritical, caption());
        }
    };
    step([this] { APRITAB(); });
    step([this] { CARICAAZIENDE(); });
    panel1()->setText(QStringLiteral("Release ") + releaseLabel());
    panel2()->clear();
    // Each image is a step of its own, so one that fails does not keep the others from loading. An
    // image left null is refused later by formImage, when its form is printed.
    for (std::size_t i = 0; i < images.size(); ++i) {
        step([&] { loadPageImage(images[i], IMAGE_FILES[i]); });
    }
    ImpostaDefaultTutti();
}

void STPLASQU::impostaposizioni()
{
    frameTutti->show();
    setWindowTitle(tx::TITOLOBASE + vb::Trim(windowTitle()));
    frame5->setTitle(PRINTER_FRAME);
    label7->hide();
    label7->clear();
    if (showPrinter())
        repaintNow(label6);
}

// Reads the current printer's caption into NOMESTAMPANTE and label6. The result is true only when
// the label was renewed, which is when the callers repaint it. The name is kept because label6
// carries the waiting text during a run and gets the name back afterwards.
bool STPLASQU::showPrinter()
{
    try {
        NOMESTAMPANTE = printerCaption(PORTA);
        label6->setText(NOMESTAMPANTE);
        return true;
    } catch (const PrinterError &e) {
        // Only a missing printer ends the program; any other failure is told for what it is.
        if (e.number() != ERR_NO_PRINTER) {
            MsgBox(QStringLiteral("Errore N.") + QString::number(e.number()) + CR + e.description(),
                   vbCritical, caption());
            return false;
        }
        reportNoPrinter(e.number());
        cmduscita_Click(0);
        return false;
    }
}

void STPLASQU::APRITAB()
{
    worklist::openTables(false);
}

void STPLASQU::CHIUDITAB()
{
    kit::closeTables({&RSTABAPPOSTAMPA, &RSFRONTESPIZIO, &RSPERCETTORI, &RSPERCPARCELLE,
                      &RSQUADROLDIP1, &RSQUADROLDIP2, &RSQUADROLDIP3, &RSQUADROLDIP4,
                      &RSQUADROLAUT});
}

void STPLASQU::closeTables()
{
    CHIUDITAB();
}

void STPLASQU::cmduscita_Click(int)
{
    close();
}

// ---------------------------------------------------------------------------------------------
// The companies, the options and the printer.

QStringList STPLASQU::companyLines()
{
    QStringList lines;
    db::Recordset rs = DATABASE.openQuery(COMPANIES);
    for (; !rs.eof(); rs.moveNext()) {
        // ESTRAILAVDIP and ESTRAILAVAUT cut the codes back out of this text by position, so the
        // layout is fixed: a three-character CODAZI in columns 1 to 3, a blank, CFD in 5 to 20, a
        // blank, then the name from 22. CFD is padded or cut to exactly 16, so an 11-character
        // code is followed by five blanks.
        QString line = rs.text(QStringLiteral("CODAZI")) + u' ' +
                       vb::Trim(rs.text(QStringLiteral("CFD"))).leftJustified(16, u' ', true) +
                       u' ' + rs.text(QStringLiteral("FR_3"));
        // FR_2 is added only when FR_14 is filled in. It comes after the fixed columns, so it does
        // not disturb the codes.
        if (!vb::Trim(rs.text(QStringLiteral("FR_14"))).isEmpty())
            line += u' ' + rs.text(QStringLiteral("FR_2"));
        lines << line;
    }
    rs.close();
    return lines;
}

void STPLASQU::CARICAAZIENDE()
{
    list1->clear();
    list1->addItems(companyLines());
}

void STPLASQU::ImpostaDefaultTutti()
{
    // The constructor makes buttons 1 and 2 only; the test passes over an entry that has no
    // button. Afterwards neither form is chosen, and onStampa refuses to print until one is.
    for (QRadioButton *b : option5) {
        if (b)
            clearOption(b);
    }
    option2[0]->setChecked(true);
    // Set by hand because setChecked does not emit clicked, so onOption2 does not run for the
    // default.
    SW_TRONCATO = 0;
}

void STPLASQU::onOption2()
{
    // The second option is "Importi non troncati", so 1 stands for amounts with their decimals, as
    // the page functions take it, and 0 for whole amounts.
    SW_TRONCATO = option2[1]->isChecked() ? 1 : 0;
}

void STPLASQU::onList1DoubleClick()
{
    QListWidgetItem *item = list1->currentItem();
    if (!item || item->text().isEmpty())
        return;
    list2->addItem(item->text());
    // The text is copied to the other list before the item goes. takeItem hands the item's
    // ownership to the caller, so it has to be deleted here.
    delete list1->takeItem(list1->row(item));
}

void STPLASQU::onList2DoubleClick()
{
    QListWidgetItem *item = list2->currentItem();
    if (!item || item->text().isEmpty())
        return;
    list1->addItem(item->text());
    delete list2->takeItem(list2->row(item));
}

void STPLASQU::onSelTutti()
{
    if (list1->count() == 0)
        MsgBox(QStringLiteral("Non esistono aziende da selezionare"), vbOKOnly,
               QStringLiteral("ATTENZIONE"));
    // The right list is emptied and filled again from the database rather than topped up from the
    // left one, so companies already moved by hand do not appear twice. With the left list empty
    // the message is shown and the refill gives the full list again.
    list2->clear();
    list2->addItems(companyLines());
    list1->clear();
}

void STPLASQU::onDeselTutti()
{
    list2->clear();
    CARICAAZIENDE();
}

void STPLASQU::onStampante()
{
    try {
        printer().choosePrinter(this);
        if (printer().paperBin() == vbPRBNTractor)
            MsgBox(tractorWarning(), vbInformation + vbOKOnly, caption());
    } catch (const std::exception &) {
        // The choice is shown again from the printer as it now stands.
    }
    if (showPrinter())
        repaintNow(label6);
}

// ---------------------------------------------------------------------------------------------
// The print.

void STPLASQU::onStampa()
{
    // A printer that went away after the load ends the program as one missing at the load does.
    const auto noPrinter = [this](const PrinterError &e) {
        // Any other printer error goes on to the guarded wrapper of the button's click.
        if (e.number() != ERR_NO_PRINTER)
            throw e;
        reportNoPrinter(e.number());
        cmduscita_Click(0);
    };
    try {
        reconciliation::ensureA4();
    } catch (const PrinterError &e) {
        noPrinter(e);
        return;
    }
    // Stays 0 until printForm has ended a job, so a run in which no form came out does not
    // announce a finished print.
    SWST_SINOgen = 0;
    if (list2->count() == 0) {
        MsgBox(QStringLiteral(
                   "ATTENZIONE !!! Nessuna dichiarazione selezionata. Impossibile Stampare"),
               vbCritical, caption());
        return;
    }
    const bool employee = option5[1]->isChecked();
    if (!employee && !option5[2]->isChecked()) {
        MsgBox(QStringLiteral("ATTENZIONE !! Selezionare almeno un quadro da stampare"), vbCritical,
               caption());
        return;
    }
    // The work list is this run's from its first declaration to its last page; a program that
    // holds it is told before the run asks anything.
    db::PrintListOwner workList;
    // The owner is a local of the whole method, not of the printing block, so it lasts through the
    // run and every early return below lets it go.
    if (!takePrintListOrSay(workList, caption(), PRINT_REFUSED))
        return;
    try {
        if (printer().paperBin() == vbPRBNTractor &&
            MsgBox(tractorWarning() + CR + CR + QStringLiteral("Vuoi continuare ugualmente ?"),
                   vbInformation + vbYesNo, caption()) == vbNo)
            return;
    } catch (const PrinterError &e) {
        noPrinter(e);
        return;
    }

    // Both gather over all companies of the run and are reported once at its end, so they are
    // cleared here and not for each form.
    leftOut.clear();
    certificationLost = false;
    {
        // The block ends before the closing messages, so the busy cursor is gone by the time they
        // wait for an answer.
        kit::BusyCursor busy;
        frame5->setTitle(DETAIL_FRAME);
        label7->show();
        label7->clear();
        repaintNow(label7);
        // The count can be taken once: the loop does not change list2, and repaintNow keeps the
        // user's clicks out until the run is over.
        const int count = list2->count();
        // A failure while the work lists are made stops the print; the choices are reset all
        // the same.
        kit::guard(caption(), [&] {
            for (NDICH = 0; NDICH < count; ++NDICH) {
                // ESTRAILAVDIP and ESTRAILAVAUT take their company from the current item, so the
                // row must be set before either is called.
                list2->setCurrentRow(NDICH);
                label6->setText(employee ? WAIT_EMPLOYEE : WAIT_SELF_EMPLOYED);
                repaintNow(label6);
                label7->clear();
                repaintNow(label7);
                // An error while a form is totalled or printed is caught inside the STAMPAQUAD
                // methods, and the loop goes on with the next form. What reaches the guard around
                // the loop, such as a failed reading or storing of a list, ends the run for the
                // remaining companies.
                if (employee)
                    ESTRAILAVDIP();
                else
                    ESTRAILAVAUT();
            }
        });
        // The choice is emptied after a failed run as well as after a good one, and every company
        // is back in the left list.
        list2->clear();
        CARICAAZIENDE();
    }
    frame5->setTitle(PRINTER_FRAME);
    label6->setText(NOMESTAMPANTE);
    label7->hide();
    label7->clear();
    repaintNow(label7);
    ImpostaDefaultTutti();
    worklist::reportLeftOut(leftOut, caption(), leftout::Run::Total);
    // A lost certification outranks the plain end message, even when forms were printed. When
    // nothing was lost and no form was printed, neither message appears.
    if (certificationLost)
        MsgBox(QStringLiteral("Attenzione !!! Stampa terminata con errori: non tutte le "
                              "certificazioni sono state totalizzate"),
               vbExclamation, caption());
    else if (SWST_SINOgen == 1)
        MsgBox(QStringLiteral("Stampa terminata"), vbInformation, caption());
}

// Makes one pass the current work list, which the STAMPAQUAD method called next reads back. The
// module count becomes the "di" figure of the progress text, while the left-out certifications add
// up over the run.
void STPLASQU::listPass(const worklist::Result &pass)
{
    worklist::store(pass);
    nmodulotot = pass.modules;
    leftOut << pass.leftOut;
}

// Prints up to two employee forms for the current company. Both lists are fetched together before
// the first is printed, so an agent moved during the printing cannot be counted in both forms or
// missed in silence. They are stored one at a time because both pass through the same work table,
// and the job name is set before each form because printForm uses it.
void STPLASQU::ESTRAILAVDIP()
{
    if (!list2->currentItem())
        return;
    const QString line = list2->currentItem()->text();
    const QString codazi = vb::Mid(line, 1, 3), cfd = vb::Mid(line, 5, 16);
    formJob = jobName({codazi, QStringLiteral("quadratura_lavoro_dipendente")});
    const reconciliation::Passes passes = reconciliation::employeePasses(codazi, cfd);
    listPass(passes.own);
    STAMPAQUADLAVDIP();
    formJob = jobName({codazi, QStringLiteral("quadratura_lavoro_dipendente_sostituti")});
    listPass(passes.agents);
    STAMPAQUADLAVDIP();
}

// Works as ESTRAILAVDIP does, with the self-employment lists and their one-page form.
void STPLASQU::ESTRAILAVAUT()
{
    if (!list2->currentItem())
        return;
    const QString line = list2->currentItem()->text();
    const QString codazi = vb::Mid(line, 1, 3), cfd = vb::Mid(line, 5, 16);
    formJob = jobName({codazi, QStringLiteral("quadratura_lavoro_autonomo")});
    const reconciliation::Passes passes = reconciliation::selfEmployedPasses(codazi, cfd);
    listPass(passes.own);
    STAMPAQUADLAVAUT();
    formJob = jobName({codazi, QStringLiteral("quadratura_lavoro_autonomo_sostituti")});
    listPass(passes.agents);
    STAMPAQUADLAVAUT();
}

void STPLASQU::AZZERATOTALI()
{
    reconciliation::zero(TOT);
}

// Expects the four recordsets to stand on rows of the same certification, as the seeks leave them,
// and passes them in table order, which is how addEmployee tells them apart. A summed field
// without a number throws, and the caller then drops the whole form.
void STPLASQU::TOTALIZZALAVDIP()
{
    const std::array<layout::FieldReader, 4> rows = {rowOf(RSQUADROLDIP1), rowOf(RSQUADROLDIP2),
                                                     rowOf(RSQUADROLDIP3), rowOf(RSQUADROLDIP4)};
    reconciliation::addEmployee(TOT, rows);
}

void STPLASQU::TOTALIZZALAVAUT()
{
    reconciliation::addSelfEmployment(TOT, rowOf(RSQUADROLAUT));
}

void STPLASQU::showProgress(const QString &text)
{
    label7->setText(text);
    repaintNow(label7);
}

// Returns a loaded image or throws. The callers ask for it inside printForm, so a missing image,
// even that of a later page, throws away the whole job. An index out of range throws from at().
const QImage &STPLASQU::formImage(std::size_t index) const
{
    // Without its image a form would be figures on a bare sheet.
    const QImage &image = images.at(index);
    if (image.isNull())
        throw vb::VbError(481,
                          QStringLiteral("Immagine non valida: ") +
                              tx::joinPath(DIRMODULI, QString::fromLatin1(IMAGE_FILES.at(index))));
    return image;
}

// Describes the form just totalled, so it has meaning only after the totalling loop and before the
// next one resets the count.
reconciliation::Head STPLASQU::head() const
{
    return {NPROGRMODULO, CFDINSTAMPA, CFSINSTAMPA};
}

void STPLASQU::reportRunError(const std::exception &e)
{
    // Nothing of a form that failed comes out: a form without its first page or missing some
    // totals would be worse than none.
    try {
        // The job is dropped before any message is shown. A failure of killDoc itself is
        // swallowed, so that the error that started all this is the one reported.
        printer().killDoc();
    } catch (...) {
    }
    const int number = kit::errorNumber(e);
    if (number == ERR_NO_PRINTER) {
        reportNoPrinter(number);
        cmduscita_Click(0);
        return;
    }
    MsgBox(QStringLiteral("Errore N.") + QString::number(number) + CR + kit::errorDescription(e) +
               CR + CR + QStringLiteral("Non e' possibile proseguire"),
           vbCritical, caption());
}

// Totals the stored work list into TOT, then prints the four pages as one job. The two stages have
// separate error handling: a failure while totalling returns before any page is printed, and a
// failure while printing is dealt with in printForm.
void STPLASQU::STAMPAQUADLAVDIP()
{
    NPROGRMODULO = 0;
    SWST_SINO = 0;
    AZZERATOTALI();
    try {
        // The form names as many modules as the telematic file writes for its certifications.
        worklistsql::Modules modules;
        db::Recordset work = DATABASE.openQuery(WORK_LIST);
        for (; !work.eof(); work.moveNext()) {
            reconciliation::ensureA4();
            CFDINSTAMPA = work.text(QStringLiteral("CFD"));
            CFSINSTAMPA = work.text(QStringLiteral("CFS"));
            const QVariantList key = keyOf(work);
            bool found = true;
            for (db::Recordset *rs :
                 {&RSQUADROLDIP1, &RSQUADROLDIP2, &RSQUADROLDIP3, &RSQUADROLDIP4}) {
                // All four tables are sought even after a miss; one miss is enough to reject the
                // certification, since part of it must not enter the totals.
                rs->seek(key);
                found = found && !rs->noMatch();
            }
            if (!found) {
                // Listed and not read back whole since (another workstation deleted or imported
                // it again): the form goes without it, and the print says so at its end.
                certificationLost = true;
                continue;
            }
            // Several certifications can share one module, so the count rises only when this one
            // opens a new one: if the first and third of three do, the form names 2 modules. The
            // check comes after the seeks, so a lost certification does not count, and modules is
            // declared outside the loop to serve the whole list.
            if (modules.opens(work.text(QStringLiteral("CFP")), CFSINSTAMPA))
                NPROGRMODULO += 1;
            showProgress(QStringLiteral("Modulo in totalizzazione n.") + whole(NPROGRMODULO) +
                         QStringLiteral(" di ") + whole(nmodulotot));
            TOTALIZZALAVDIP();
            // Set only after an addition has succeeded. With an empty list, or one whose
            // certifications were all lost, it stays 0 and printForm prints nothing.
            SWST_SINO = 1;
        }
        work.close();
    } catch (const std::exception &e) {
        // Amounts added before the error are discarded, so they cannot leak into a later form.
        AZZERATOTALI();
        reportRunError(e);
        return;
    }
    printForm([this] {
        const std::array<void (STPLASQU::*)(), 4> pages = {
            &STPLASQU::stampalavdip1, &STPLASQU::stampalavdip2, &STPLASQU::stampalavdip3,
            &STPLASQU::stampalavdip4};
        // The image is painted first and the amounts over it; the other way round the image would
        // cover them. Page index 0 takes image 2 and index 3 takes image 5.
        for (std::size_t page = 0; page < pages.size(); ++page) {
            STAMPAIMMAGINE(formImage(EMPLOYEE_IMAGE + page), 0.1, 0.1, 20, 28);
            (this->*pages[page])();
        }
    });
}

// The self-employment counterpart of STAMPAQUADLAVDIP. One table holds the whole certification, so
// a single seek decides whether it is still there.
void STPLASQU::STAMPAQUADLAVAUT()
{
    AZZERATOTALI();
    NPROGRMODULO = 0;
    SWST_SINO = 0;
    try {
        db::Recordset work = DATABASE.openQuery(WORK_LIST);
        for (; !work.eof(); work.moveNext()) {
            CFDINSTAMPA = work.text(QStringLiteral("CFD"));
            CFSINSTAMPA = work.text(QStringLiteral("CFS"));
            RSQUADROLAUT.seek(keyOf(work));
            if (RSQUADROLAUT.noMatch()) {
                certificationLost = true;
                continue;
            }
            // Each certification found is a module of its own here, with no grouping by payee,
            // which matches how the self-employment lists count theirs.
            NPROGRMODULO += 1;
            showProgress(QStringLiteral("Modulo in totalizzazione  n.") + whole(NPROGRMODULO) +
                         QStringLiteral(" di ") + whole(nmodulotot));
            TOTALIZZALAVAUT();
            SWST_SINO = 1;
        }
        work.close();
    } catch (const std::exception &e) {
        AZZERATOTALI();
        reportRunError(e);
        return;
    }
    printForm([this] { stampalaut1(); });
}

// Prints the form the totals were taken for, as one job; an error throws the whole form away.
// Nothing prints when no certification was totalled.
void STPLASQU::printForm(const std::function<void()> &pages)
{
    if (SWST_SINO != 1)
        return;
    try {
        // The name is given before the first page so that the job carries it.
        printer().setJobName(formJob);
        pages();
        printer().endDoc();
        // Reached only when the pages and endDoc have all gone through, so a job that failed on
        // its last step does not count as printed.
        SWST_SINOgen = 1;
    } catch (const std::exception &e) {
        reportRunError(e);
    }
    // Runs after success and failure alike, so the totals do not outlive their form.
    AZZERATOTALI();
}

void STPLASQU::stampalavdip1()
{
    // The first employee page is the only one of the four that takes the head; the others need
    // just the totals and the amount mode.
    reconciliation::printEmployeePage1(TOT, head(), SW_TRONCATO);
}

void STPLASQU::stampalavdip2()
{
    reconciliation::printEmployeePage2(TOT, SW_TRONCATO);
}

void STPLASQU::stampalavdip3()
{
    reconciliation::printEmployeePage3(TOT, SW_TRONCATO);
}

void STPLASQU::stampalavdip4()
{
    reconciliation::printEmployeePage4(TOT, SW_TRONCATO);
}

void STPLASQU::stampalaut1()
{
    // This page paints its own image, so the image is handed over instead of being painted
    // beforehand. formImage runs before the call, so a missing image stops the form before
    // anything is drawn.
    reconciliation::printSelfEmploymentPage(TOT, head(), SW_TRONCATO,
                                            formImage(SELF_EMPLOYED_IMAGE));
}
