#include "fieldmap/frm_mappatura.h"

#include "common.h"
#include "fieldmap/mapping_sheets.h"
#include "platform/dialogs.h"
#include "platform/help_viewer.h"
#include "platform/printer.h"
#include "printer_choice.h"
#include "run_lock.h"
#include "ui/kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace fieldmap {

using namespace platform;

namespace {

const QString CAPTION =
    QStringLiteral("Stampa Mappatura Modello ") + tx::MODELLO + QStringLiteral(" Semplificato");
const QString SELECT_ALL = QStringLiteral("Seleziona tutti i quadri");
const QString DESELECT_ALL = QStringLiteral("Deseleziona tutti i quadri");

constexpr quint32 DARK_RED = 0x000080;
constexpr quint32 DARK_BLUE = 0x800000;
constexpr quint32 HINT_RED = 0x0000C0;

struct BoxDesign
{
    const char *caption;
    kit::Twips at;
};
// The two long captions wrap on two lines; their boxes are a little taller than the Windows
// version's, whose font was smaller than its stand-in.
constexpr BoxDesign BOXES[] = {
    {"Modulo Frontespizio", {150, 450, 5205, 300}},
    {"Modulo lavoro dipendente, assimilati ed assistenza fiscale", {150, 1200, 5505, 540}},
    {"Modulo lavoro autonomo, provvigioni e redditi diversi", {150, 2130, 4935, 540}},
    {"Modulo ST", {150, 3030, 3015, 300}},
    {"Modulo SX", {150, 3690, 2355, 300}},
};

struct HintDesign
{
    const char *name;
    const char *text;
    kit::Twips at;
};
// Each hint ends where the next begins, so the labels do not lie on one another.
constexpr HintDesign HINTS[] = {
    {"Label2",
     "Selezionare nella colonna di sinistra i moduli mappati da stampare con un click del mouse "
     "sulla casella corrispondente.",
     {120, 570, 5415, 900}},
    {"Label3",
     "Per selezionare o deselezionare  tutti i moduli premere il tasto \"Seleziona/Deseleziona "
     "tutti i quadri\".",
     {120, 1470, 5415, 960}},
    {"Label4",
     "Premere il pulsante \"Monografia 770\" per visualizzare e stampare le specifiche di "
     "compilazione delle caselle del 770",
     {150, 2430, 5415, 1020}},
    {"Label5",
     "Premere il pulsante \"Selezione Stampante\" per modificare la stampante utilizzata dal "
     "programma.",
     {120, 3450, 5415, 615}},
    {"Label6",
     "Premere il pulsante \"Stampa mappatura\" per stampare i moduli mappati selezionati "
     "precedentemente",
     {150, 4320, 5415, 765}},
};

// The progress text of each form and the procedure that prints it, in the order of the boxes.
// The job name says which form's map a file holds.
struct Run
{
    const char *what;
    void (*print)(const std::array<QImage, 10> &, const QString &);
    const char *job;
};
const Run RUNS[] = {
    {"il modulo FRONTESPIZIO ", MAPPATURAFRONTE, "mappatura_frontespizio"},
    {"il certificato LAVORO DIPENDENTE ", MAPPATURALAVDIP, "mappatura_lavoro_dipendente"},
    {"il certificato LAVORO AUTONOMO ", MAPPATURALAVAUT, "mappatura_lavoro_autonomo"},
    {"il QUADRO ST ", MAPPATURAQUAST, "mappatura_quadro_ST"},
    {"il QUADRO SX ", MAPPATURAQUASX, "mappatura_quadro_SX"},
};

QGroupBox *titledFrame(QWidget *parent, const QString &name, const QString &caption,
                       const kit::Twips &at, double points)
{
    QGroupBox *g = kit::frame(parent, name, caption, at, kit::sans(points, true));
    kit::paint(g, DARK_RED, kit::colour::taskBackground);
    return g;
}

QLabel *printerLabel(QWidget *parent, const QString &name)
{
    QLabel *l = kit::label(parent, name, {}, {60, 420, 11175, 405}, kit::sans(12, true));
    l->setFrameShape(QFrame::Box);
    kit::foreground(l, DARK_BLUE);
    return l;
}

} // namespace

FrmMappatura::FrmMappatura(QWidget *parent) : TaskWindow(QString(), parent)
{
    setObjectName(QStringLiteral("FrmMappatura"));
    // Unlike the other task windows this one is not pinned where it was centred: its frame is
    // fixed, but nothing keeps the user from moving it.
    kit::fixWindowFrame(this, true);
    auto *central = new QWidget(this);
    setCentralWidget(central);

    frame1 = titledFrame(central, QStringLiteral("Frame1"), {}, {90, 0, 11715, 8235}, 8.25);
    frame4 = titledFrame(frame1, QStringLiteral("Frame4"),
                         QStringLiteral("Selezione dei modelli da stampare"),
                         {210, 330, 5685, 5505}, 12);
    for (std::size_t i = 0; i < check1.size(); ++i) {
        check1[i] =
            kit::check(frame4, kit::indexed(QStringLiteral("Check1"), int(i)),
                       QString::fromUtf8(BOXES[i].caption), BOXES[i].at, kit::sans(12, true));
        kit::foreground(check1[i], DARK_BLUE);
        kit::wrapCaption(check1[i]);
    }
    auto *line = new QFrame(frame4);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    kit::place(line, 150, 4290, 5400, 15);
    kit::paint(line, kit::colour::white, kit::colour::white);
    cmdTutti = kit::button(frame4, QStringLiteral("CmdTutti"), SELECT_ALL, {90, 4530, 5445, 855},
                           kit::sans(9.75));

    QGroupBox *frame5 = titledFrame(frame1, QStringLiteral("Frame5"), QStringLiteral("Help"),
                                    {5910, 330, 5685, 5505}, 12);
    for (const HintDesign &h : HINTS) {
        QLabel *l = kit::label(frame5, QString::fromLatin1(h.name), QString::fromUtf8(h.text), h.at,
                               kit::sans(9.75, true));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        kit::foreground(l, HINT_RED);
    }

    frame2 = titledFrame(frame1, QStringLiteral("Frame2"),
                         QStringLiteral("Stampante attualmente selezionata"),
                         {240, 5910, 11355, 1155}, 9.75);
    label1 = printerLabel(frame2, QStringLiteral("Label1"));

    frame3 = titledFrame(frame1, QStringLiteral("Frame3"), {}, {240, 7080, 11355, 1095}, 8.25);
    auto *command4 = kit::button(frame3, QStringLiteral("Command4"),
                                 QStringLiteral("Monografia 770"), {180, 180, 2685, 825});
    auto *command3 = kit::button(frame3, QStringLiteral("Command3"),
                                 QStringLiteral("Seleziona Stampante"), {2940, 180, 2685, 825});
    auto *command1 = kit::button(frame3, QStringLiteral("Command1"),
                                 QStringLiteral("Stampa mappatura"), {5700, 180, 2685, 825});
    auto *command2 = kit::button(frame3, QStringLiteral("Command2"), QStringLiteral("Uscita"),
                                 {8490, 180, 2685, 825});

    // The progress frame lies exactly over the printer's frame while a run prints.
    frame6 = titledFrame(central, QStringLiteral("Frame6"),
                         QStringLiteral("Avanzamento processo di stampa"), {330, 5910, 11355, 1155},
                         9.75);
    label7 = printerLabel(frame6, QStringLiteral("Label7"));
    frame6->hide();

    // The frames' dark red is for their captions; the buttons keep their own black.
    for (QPushButton *b : {cmdTutti, command1, command2, command3, command4})
        kit::foreground(b, kit::colour::black);

    connect(cmdTutti, &QPushButton::clicked, this,
            [this] { kit::guard(CAPTION, [this] { CmdTutti_Click(); }); });
    connect(command1, &QPushButton::clicked, this,
            [this] { kit::guard(CAPTION, [this] { Command1_Click(); }); });
    connect(command2, &QPushButton::clicked, this, [this] { close(); });
    connect(command3, &QPushButton::clicked, this,
            [this] { kit::guard(CAPTION, [this] { Command3_Click(); }); });
    connect(command4, &QPushButton::clicked, this,
            [this] { kit::guard(CAPTION, [this] { Command4_Click(); }); });
}

void FrmMappatura::Form_Load()
{
    setWindowTitle(CAPTION);
    findChild<QPushButton *>(QStringLiteral("Command4"))
        ->setText(QStringLiteral("Monografia ") + tx::MODELLO);
    // The common start-up (folders, the status bar, the fixed size, centred).
    commonStartUp();
    showPrinter();
    show();

    for (const char *file : PAGE_IMAGE_FILES) {
        if (!ESISTEFILE(tx::joinPath(DIRMODULI, QString::fromLatin1(file)))) {
            MsgBox(QStringLiteral("Le Immagini del modello ") + tx::MODELLO +
                       QStringLiteral(" non esistono.Impossibile Stampare"),
                   vbCritical + vbOKOnly, QStringLiteral("MAPPATURA 770"));
            return;
        }
    }
    for (std::size_t i = 0; i < image1.size(); ++i)
        image1[i].load(tx::joinPath(DIRMODULI, QString::fromLatin1(PAGE_IMAGE_FILES[i])));
}

void FrmMappatura::showPrinter()
{
    // A printer that cannot be read at all is named by what it says of itself: the window
    // still opens, and the first print reports it.
    try {
        const QString device = printer().deviceName();
        label1->setText(device + u' ' + printerKind(device, printer().isPdfPrinter()));
    } catch (const PrinterError &e) {
        label1->setText(e.description());
    }
}

void FrmMappatura::CmdTutti_Click()
{
    // The toggle follows its caption alone, not the boxes.
    const bool select = cmdTutti->text() == SELECT_ALL;
    for (QCheckBox *c : check1)
        c->setChecked(select);
    cmdTutti->setText(select ? DESELECT_ALL : SELECT_ALL);
}

void FrmMappatura::Command1_Click()
{
    bool any = false;
    for (QCheckBox *c : check1)
        any = any || c->isChecked();
    if (!any) {
        MsgBox(QStringLiteral("Nessun modello selezionato. Impossibile Stampare"),
               vbCritical + vbOKOnly, windowTitle());
        return;
    }
    frame2->hide();
    frame6->show();
    frame6->raise();
    {
        // No other action of the window until the run ends, closing it included.
        running = true;
        const auto idle = qScopeGuard([this] { running = false; });
        const PrintRunLock lock({frame3, frame4});
        kit::BusyCursor busy;
        for (std::size_t i = 0; i < check1.size(); ++i) {
            if (!check1[i]->isChecked())
                continue;
            label7->setText(QStringLiteral("Sto stampando ") + QString::fromLatin1(RUNS[i].what) +
                            tx::MODELLO + QStringLiteral(" Semplificato"));
            label7->repaint();
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            printer().setJobName(QString::fromLatin1(RUNS[i].job));
            RUNS[i].print(image1, windowTitle());
        }
        // A last form that failed leaves its document open: nothing would ever end it, so it is
        // thrown away rather than printed half-made.
        try {
            printer().killDoc();
        } catch (...) {
        }
    }
    MsgBox(QStringLiteral("Stampa mappatura modello ") + tx::MODELLO +
               QStringLiteral(" semplificato terminata"),
           vbInformation + vbOKOnly, windowTitle());
    for (QCheckBox *c : check1)
        c->setChecked(false);
    frame2->show();
    frame6->hide();
}

void FrmMappatura::Command3_Click()
{
    try {
        printer().choosePrinter(this);
        if (printer().paperBin() == 8)
            MsgBox(tractorWarning(), vbInformation + vbOKOnly, windowTitle());
    } catch (...) {
        // Whatever the dialog or the printer says, the label shows the printer as it now is.
    }
    showPrinter();
    label1->repaint();
}

void FrmMappatura::Command4_Click()
{
    // The compilation specifications are the help pages of the payroll import.
    const QString help = tx::joinPath(DIRPROGRAMMI, QStringLiteral("helpimp"));
    if (ESISTEFILE(tx::joinPath(help, QStringLiteral("contenuti.html"))))
        helpViewer().displayTopic(this, help, QStringLiteral("contenuti.html"));
}

} // namespace fieldmap
