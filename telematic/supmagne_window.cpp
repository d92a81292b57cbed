/*
 * Lets the user choose declarations, parts, send type and target folder, then stages the chosen
 * declarations in the database and writes them to numbered files, or counts the diskettes they
 * would need. The choices live partly in the controls and partly in shared globals such as
 * DIRDESTINAZIONE, SWESPORTAZIONE and SWNONTRONCATI, which the option and folder handlers keep in
 * step. The load step must open the tables and set the defaults before a run can start. A second
 * panel lists and deletes files made earlier, and a pop-up list fills the sender boxes.
 */
#include "supmagne_window.h"

#include "common.h"
#include "database_access.h"
#include "db/staging_owner.h"
#include "file_writer.h"
#include "floppy_writer.h"
#include "generation_run.h"
#include "left_out.h"
#include "loaded_copies.h"
#include "masks.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/registry.h"
#include "startup.h"
#include "summary.h"
#include "telematic_state.h"
#include "ui/check_box.h"
#include "ui/drive_lists.h"
#include "ui/entry_box.h"
#include "ui/kit.h"
#include "ui/path_label.h"
#include "vb.h"
#include "work_list.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include <optional>

using namespace platform;

namespace {

const QString TITLE = QStringLiteral("Generazione file per invio telematico modello ") +
                      tx::MODELLO + QStringLiteral(" semplificato");

// Position i stands for send type i + 1. The same order is used by SEND_TYPE_PARTS, SEND_TYPE_HELP
// and the Option1 buttons, so a change of order must be made in all of them. The printed summary
// takes its captions from the buttons as well.
const char *const SEND_TYPE_CAPTIONS[4] = {"1 - Integrale", "2 - Con succ.invio ST/SX",
                                           "3 - Solo certif.lav.dip.", "4 - Solo certif-lav.aut."};

// The parts each send type selects: cover page, employee, self-employment, ST, SX.
// "Seleziona tutti i quadri", the lowest control under the look-up pop-up.
constexpr kit::Twips SELECT_ALL_PARTS{3000, 2430, 2535, 345};

// The row is the index of the Option1 button and the column the index of the Check1 box. Row 1,
// for example, ticks the first three boxes and leaves ST and SX clear.
constexpr int SEND_TYPE_PARTS[4][5] = {
    {1, 1, 1, 1, 1},
    {1, 1, 1, 0, 0},
    {1, 1, 0, 1, 1},
    {1, 0, 1, 1, 1},
};

// One printed line of the sender-type list, not one sender type: a description may run over
// several lines.
struct SenderTypeLine
{
    const char *text;
};

// A line that begins a sender type has its code in the first two characters; the lines that go on
// with it have blanks there. ListTabmin_DblClick depends on this to find the code from any line of
// a description, so a continuation must keep at least two leading blanks.
constexpr SenderTypeLine SENDER_TYPE_LINES[] = {
    {"01 - Soggetti che inviano le proprie dichiarazioni"},
    {"     usando il canale Internet"},
    {"06 - Amministrazione dello Stato"},
    {"07 - Ente Poste"},
    {"08 - Banche convenzionate"},
    {"10 - C.A.F. dipendenti e pensionati"},
    {"   - C.A.F. imprese"},
    {"   - Societa' ed enti di cui all'art.3, comma 2"},
    {"     del DPR 322/98 (se tale societa' appatiene"},
    {"     a  un  gruppo  puo' tasmettere la  propria"},
    {"     dichiarazione  e  quella  dell'aziende del"},
    {"     gruppo"},
    {"   - Altri intermediari di cui all'art.3,comma 3"},
    {"     lett a),b),c) ed e) del DPR 322/98"},
    {"   - Societa'  degli  Ordini  di  cui all'art.3"},
    {"     Decr. Dir. 18/02/1999"},
    {"   - Soggetto che trasmette le dichiarazioni per"},
    {"     le quali  l'impegno  a trasmettere e' stato"},
    {"     assunto da un professionista deceduto"},
};

// The help on one send type, which CMDHELP_Click joins to the caption of the matching option.
struct HelpText
{
    // Begins with an apostrophe because it closes the quotation that CMDHELP_Click opens before
    // the option's caption.
    const char *section;
    const char *transmission;
};

constexpr HelpText SEND_TYPE_HELP[4] = {
    {"' Redazione della dichiarazione Sezione I",
     "Trasmissione integrale del Modello 770 Semplificato"},
    {"' Redazione della dichiarazione Sezione II",
     "Trasmissione Modello 770 Semplificato con successivo invio di ST e SX nel Modello 770 "
     "Ordinario"},
    {"' Redazione della dichiarazione Sezione III",
     "Trasmissione Modello 770 Semplificato per le sole comunicazioni dati certificazioni lavoro "
     "dipendente"},
    {"' Redazione della dichiarazione Sezione IV",
     "Trasmissione Modello 770 Semplificato per le sole comunicazioni dati certificazioni lavoro "
     "autonomo"},
};

constexpr unsigned BACK = kit::colour::taskBackground;

// The labels of the window wrap their text.
QLabel *wrapped(QLabel *label)
{
    // The label is handed back so that the call can be put around its creation, in the same
    // statement.
    label->setWordWrap(true);
    return label;
}

// The frames of the window are filled with its colour.
QGroupBox *filled(QGroupBox *frame)
{
    kit::paint(frame, kit::colour::black, BACK);
    return frame;
}

// Whether a click that reached a frame is the frame's own: a click that a frame within it let
// pass (on its free area, a label, a disabled control) belongs to that frame alone.
bool clickedOn(QGroupBox *frame, QMouseEvent *event)
{
    // Climbs from the deepest child under the mouse towards the frame; meeting another group box
    // on the way means the click was made inside that one. Without this, a single click on the
    // free area of Framedrive, which must not close the look-up list, would close it as soon as
    // the click passed up to FrameSelezGenerali.
    for (QWidget *w = frame->childAt(event->position().toPoint()); w && w != frame;
         w = w->parentWidget())
        if (qobject_cast<QGroupBox *>(w))
            return false;
    return true;
}

// For showing a folder to the user: "/dati/" becomes "/dati", while the root "/" is kept, since a
// text of one character is left alone. Paths used for building file names keep their slash, see
// IMPOSTADIRECTORY.
QString withoutFinalSlash(const QString &folder)
{
    QString f = vb::Trim(folder);
    if (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

} // namespace

// Makes the controls and nothing more. The database, the tables and the default choices are the
// work of load().
SUPMAGNE::SUPMAGNE(QWidget *parent) : TaskWindow(TITLE, parent)
{
    buildControls();
}

// The title of the message boxes. It follows the window title, which impostaposizioni changes
// after construction.
QString SUPMAGNE::caption() const
{
    return windowTitle();
}

// Creates the controls first and connects most of the handlers afterwards, when every control they
// touch exists. The event filters come last for the same reason. Places and sizes are in twips and
// relative to the parent frame, so moving a frame moves what it holds.
void SUPMAGNE::buildControls()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    kit::paint(central, kit::colour::black, BACK);

    FrameTutti = filled(kit::frame(central, QStringLiteral("FrameTutti"), {}, {90, 0, 11805, 8295},
                                   kit::sans(8.25, true)));
    Label1[0] = wrapped(kit::label(FrameTutti, QStringLiteral("Label1_0"), {},
                                   {120, 210, 11565, 345}, kit::sans(9.75, true)));
    Label1[0]->setFrameShape(QFrame::Box);
    kit::paint(Label1[0], 0x800000, BACK);
    Label1[4] = wrapped(kit::label(FrameTutti, QStringLiteral("Label1_4"),
                                   QStringLiteral(" Azienda - Codice fiscale - Cognome/nome"),
                                   {120, 630, 5175, 285}, kit::courier(9.75, true)));
    Label1[4]->setFrameShape(QFrame::Box);
    List1 = kit::list(FrameTutti, QStringLiteral("List1"), {120, 960, 5175, 2580});
    // List1 sorts itself, so a declaration put back by List2_DblClick falls into its place. List2
    // is left unsorted and keeps the order in which declarations were chosen, which is the order
    // the run takes them in.
    List1->setSortingEnabled(true);
    Label1[1] = wrapped(kit::label(FrameTutti, QStringLiteral("Label1_1"),
                                   QStringLiteral("Lista Aziende selezionate"),
                                   {6480, 630, 5175, 285}, kit::courier(9.75, true)));
    Label1[1]->setAlignment(Qt::AlignCenter);
    Label1[1]->setFrameShape(QFrame::Box);
    kit::paint(Label1[1], kit::colour::black, 0x80FFFF);
    List2 = kit::list(FrameTutti, QStringLiteral("List2"), {6480, 960, 5175, 2580});

    cmdseltutti =
        kit::button(FrameTutti, QStringLiteral("cmdseltutti"), QStringLiteral("Selez.Tutti"),
                    {5340, 630, 1095, 585}, kit::sans(8.25, true));
    cmddeseleztutti =
        kit::button(FrameTutti, QStringLiteral("cmddeseleztutti"), QStringLiteral("Deselez.Tutti"),
                    {5340, 1260, 1095, 585}, kit::sans(8.25, true));
    cmdgenera = kit::button(FrameTutti, QStringLiteral("cmdgenera_0"), QStringLiteral("Genera"),
                            {5340, 1890, 1095, 765}, kit::sans(8.25, true));
    cmduscita[0] = kit::button(FrameTutti, QStringLiteral("cmduscita_0"), QStringLiteral("Esci"),
                               {5340, 2670, 1095, 825}, kit::sans(8.25, true));

    // Covers the area of List2 while a run is in progress. It must be raised when shown, as
    // cmdgenera_Click and cmdcalcfloppy_Click do.
    FrameElab = filled(kit::frame(FrameTutti, QStringLiteral("FrameElab"), {},
                                  {6480, 600, 5190, 3000}, kit::sans(8.25, true)));
    Label11 = wrapped(kit::label(FrameElab, QStringLiteral("Label11"),
                                 QStringLiteral("Generazione per invio telematico o esportazione"),
                                 {90, 270, 5025, 645}, kit::sans(12, true)));
    Label11->setAlignment(Qt::AlignCenter);
    Label9 = wrapped(kit::label(FrameElab, QStringLiteral("Label9"),
                                QStringLiteral("Attendere prego....elaborazione in corso"),
                                {90, 1050, 5025, 465}, kit::sans(12, true)));
    Label9->setAlignment(Qt::AlignCenter);
    kit::paint(Label9, 0x0000C0, BACK);
    Label10[0] = wrapped(kit::label(FrameElab, QStringLiteral("Label10_0"),
                                    QStringLiteral("Ditta in elaborazione"), {90, 1830, 5025, 315},
                                    kit::sans(8.25, true)));
    Label10[1] = wrapped(kit::label(FrameElab, QStringLiteral("Label10_1"),
                                    QStringLiteral("Ditta in elaborazione"), {90, 2160, 5025, 315},
                                    kit::sans(8.25, true)));
    Label7_0 = wrapped(kit::label(FrameElab, QStringLiteral("Label7_0"),
                                  QStringLiteral("Modulo in scarico"), {90, 2520, 5025, 345},
                                  kit::sans(8.25, true)));
    for (QLabel *l : {Label10[0], Label10[1], Label7_0}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
    }
    FrameElab->hide();

    FrameSelezGenerali =
        kit::frame(FrameTutti, QStringLiteral("FrameSelezGenerali"),
                   QStringLiteral(" Selezione moduli da scaricare e tipo scarico dei dati "),
                   {120, 3570, 11535, 4605}, kit::sans(8.25, true));

    QGroupBox *Frametroncatisino =
        filled(kit::frame(FrameSelezGenerali, QStringLiteral("Frametroncatisino"), {},
                          {90, 180, 5595, 435}, kit::sans(8.25, true)));
    Option2[0] = kit::option(Frametroncatisino, QStringLiteral("Option2_0"),
                             QStringLiteral("Importi troncati"), {90, 180, 1605, 225},
                             kit::sans(8.25, true));
    Option2[1] = kit::option(Frametroncatisino, QStringLiteral("Option2_1"),
                             QStringLiteral("Importi non troncati"), {1800, 180, 2025, 225},
                             kit::sans(8.25, true));
    QGroupBox *Frametipoinvio =
        filled(kit::frame(FrameSelezGenerali, QStringLiteral("Frametipoinvio"), {},
                          {60, 630, 5655, 495}, kit::sans(8.25, true)));
    CMDHELP[0] = kit::button(Frametipoinvio, QStringLiteral("CMDHELP_0"), QStringLiteral("?"),
                             {60, 150, 315, 300}, kit::sans(8.25, true));
    Option3[0] = kit::option(Frametipoinvio, QStringLiteral("Option3_0"),
                             QStringLiteral("Creazione per invio"), {570, 180, 1995, 225},
                             kit::sans(8.25, true));
    Option3[1] = kit::option(Frametipoinvio, QStringLiteral("Option3_1"),
                             QStringLiteral("Creazione per esportazione"), {2910, 180, 2655, 225},
                             kit::sans(8.25, true));
    QGroupBox *FrameTipoScarico =
        filled(kit::frame(FrameSelezGenerali, QStringLiteral("FrameTipoScarico"), {},
                          {60, 1110, 5655, 645}, kit::sans(8.25, true)));
    CMDHELP[1] =
        kit::button(FrameTipoScarico, QStringLiteral("CMDHELP_1"), QStringLiteral("Tipo invio"),
                    {60, 120, 825, 510}, kit::sans(7.5, true)); // smaller: 8.25 points are cut
    // The two rows taller than on the Windows version, as tall as the frame of an option's focus
    // needs to stay clear of its caption's letters, within the part of the frame that the frame
    // below leaves in sight.
    const kit::Twips optionPlaces[4] = {
        {900, 45, 1545, 240}, {900, 315, 2505, 240}, {3390, 45, 2175, 240}, {3390, 315, 2205, 240}};
    for (int i = 0; i < 4; ++i)
        Option1[i] = kit::option(FrameTipoScarico, QStringLiteral("Option1_%1").arg(i),
                                 QString::fromLatin1(SEND_TYPE_CAPTIONS[i]), optionPlaces[i],
                                 kit::sans(8.25, true));

    FrameSelezioni = filled(kit::frame(FrameSelezGenerali, QStringLiteral("FrameSelezioni"), {},
                                       {60, 1680, 5655, 2835}, kit::sans(8.25, true)));
    wrapped(kit::label(FrameSelezioni, QStringLiteral("Label8_0"),
                       QStringLiteral("Anagrafica fornitore"), {150, 240, 2400, 225},
                       kit::sans(8.25, true)));
    wrapped(kit::label(FrameSelezioni, QStringLiteral("Label8_1"), QStringLiteral("Tipo fornitore"),
                       {3420, 210, 1350, 225}, kit::sans(8.25, true)));
    wrapped(kit::label(FrameSelezioni, QStringLiteral("Label8_3"),
                       QStringLiteral("Codice Azienda presentatrice"), {150, 540, 2580, 225},
                       kit::sans(8.25, true)));
    wrapped(kit::label(
        FrameSelezioni, QStringLiteral("Label8_2"),
        QStringLiteral("Selezionare anagrafica fornitore se l'invio viene effettuato da soggetti "
                       "diversi dall'azienda (Consulenti/Caaf...) oppure selezionare il codice "
                       "dell'azienda presentatrice"),
        {150, 840, 5385, 615}, kit::sans(8.25, true)));
    // The boxes of the second line and the two right-hand pickers stand a little further right
    // than the captions alone would need, so that every caption shows on one line.
    const kit::Twips textPlaces[4] = {{2640, 180, 435, 285},
                                      {4800, 180, 375, 285},
                                      {2790, 480, 435, 285},
                                      {3240, 480, 1935, 285}};
    // These lengths also set the width of the zero padding when a box loses the focus, and the
    // first three must agree with the characters ListTabmin_DblClick cuts from a list line. The 16
    // of the last box is the width of the code taken from a declaration line.
    const int textLengths[4] = {3, 2, 3, 16};
    for (int i = 0; i < 4; ++i) {
        Text1[i] = new EntryBox(FrameSelezioni);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        kit::place(Text1[i], textPlaces[i]);
        Text1[i]->setMaxLength(textLengths[i]);
        // The sender type is the one box open to typing. The others are filled from the look-up
        // lists, so that a code and the text beside it come from the same line.
        Text1[i]->setEnabled(i == 1);
        EntryBox *box = Text1[i];
        // Any change of the text takes away the yellow that runChecks paints on a box it has
        // refused.
        connect(box, &EntryBox::Change, this, [box] {
            QPalette pal = box->palette();
            pal.setColor(QPalette::Base, Qt::white);
            pal.setColor(QPalette::Text, Qt::black);
            box->setPalette(pal);
        });
        connect(box, &EntryBox::GotFocus, this, [this, box] {
            hideLookUp();
            box->setSelStart(box->maxLength());
        });
        // Pads with zeros on the left to the full width of the box: "6" becomes "06" in the sender
        // type, and an empty box becomes "00", which runChecks then reads as not filled in.
        connect(box, &EntryBox::LostFocus, this, [box] {
            box->setText(
                vb::Right(QStringLiteral("000000") + vb::Trim(box->text()), box->maxLength()));
        });
        if (i <= 1)
            box->setKeyPress(
                [box](int &key) { key = MASCHERANUMERO(*box, key, 0, 0, box->maxLength(), 0); });
    }
    const kit::Twips listButtons[3] = {
        {3090, 180, 285, 285}, {5220, 180, 285, 285}, {5220, 510, 285, 255}};
    // The index of the button becomes TIPOLISTA: 0 opens the senders, 1 the sender types, 2 the
    // declarations for the presenting company.
    for (int i = 0; i < 3; ++i) {
        CMDAPRILIST[i] = kit::button(FrameSelezioni, QStringLiteral("CMDAPRILIST_%1").arg(i),
                                     QStringLiteral("..."), listButtons[i], kit::sans(8.25, true));
        connect(CMDAPRILIST[i], &QPushButton::clicked, this, [this, i] { CMDAPRILIST_Click(i); });
    }
    const char *const checkCaptions[5] = {
        "Modulo Frontespizio", "Modulo lavoro dipendente, assimilati ed assistenza fiscale",
        "Modulo lavoro autonomo, provvigioni e redditi diversi", "Modulo ST", "Modulo SX"};
    const int checkWidths[5] = {2445, 5535, 5055, 2445, 2445};
    // The order of the boxes is fixed by SEND_TYPE_PARTS and by tickedParts, which reads them by
    // index. Each stands 240 twips below the one before, from 1530 for the first to 2490 for the
    // last.
    for (int i = 0; i < 5; ++i) {
        Check1[i] = new CheckBox(QString::fromLatin1(checkCaptions[i]), FrameSelezioni);
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        Check1[i]->setFont(kit::sans(8.25, true));
        kit::place(Check1[i], 60, 1530 + 240 * i, checkWidths[i], 255);
        connect(Check1[i], &CheckBox::Click, this, [this] { hideLookUp(); });
    }
    Cmdselquadri = kit::button(FrameSelezioni, QStringLiteral("Cmdselquadri"),
                               QStringLiteral("Seleziona tutti i quadri"), SELECT_ALL_PARTS,
                               kit::sans(8.25, true));
    List3 = kit::list(FrameSelezioni, QStringLiteral("List3"), {4080, 1530, 1245, 255},
                      kit::sans(8.25, true));
    List3->setSortingEnabled(true);
    List3->hide();

    Framecodif = filled(kit::frame(FrameSelezioni, QStringLiteral("Framecodif"), {},
                                   {60, 500, 5535, 1845}, kit::sans(8.25, true)));
    LabTabmin = wrapped(kit::label(Framecodif, QStringLiteral("LabTabmin"), {},
                                   {50, 240, 5435, 285}, kit::courier(9.75, true)));
    LabTabmin->setFrameShape(QFrame::Box);
    // The callback receives the chosen row, and ListTabmin_DblClick accepts a negative row as a
    // choice with no line.
    ListTabmin = kit::lookUpList(Framecodif, QStringLiteral("ListTabmin"), {50, 540, 5435, 1245},
                                 [this](int row) { ListTabmin_DblClick(row); });
    // Lets eventFilter see Escape before the list does. The list is not among the closers further
    // down, since taking the focus must not shut its own pop-up.
    ListTabmin->installEventFilter(this);
    Framecodif->hide();

    Framedrive = kit::frame(FrameSelezGenerali, QStringLiteral("Framedrive"), {},
                            {5730, 180, 5685, 2355}, kit::sans(8.25, true));
    Label6 = wrapped(kit::label(Framedrive, QStringLiteral("Label6"),
                                QStringLiteral("Drive selezionato"), {120, 210, 5445, 285},
                                kit::sans(8.25, true)));
    Label6->setFrameShape(QFrame::Box);
    Label6->setWordWrap(false);
    // Pairs each diskette drive with the folder that stands for it, so that the drive list can
    // offer drives as entries of their own.
    QList<DriveListBox::Diskette> diskettes;
    for (const QString &drive : disketteDrives())
        diskettes.append({drive, disketteFolder(drive)});
    Drive1 = new DriveListBox(diskettes, Framedrive);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    kit::place(Drive1, 120, 480, 5445, 315);
    Dir1 = new DirListBox(Framedrive);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    kit::place(Dir1, 120, 810, 5445, 1440);

    Frameutili = filled(kit::frame(FrameSelezGenerali, QStringLiteral("Frameutili"), {},
                                   {5730, 2520, 5685, 1995}, kit::sans(8.25, true)));
    wrapped(kit::label(
        Frameutili, QStringLiteral("Label2"),
        QStringLiteral("Due click sulla denominazione dell'azienda, presente nella lista Aziende, "
                       "per selezionarla."),
        {90, 150, 5535, 405}, kit::sans(8.25, true)));
    wrapped(kit::label(
        Frameutili, QStringLiteral("Label3"),
        QStringLiteral("Due click sulla denominazione dell'azienda, presente nella lista "
                       "'Aziende selezionate', per deselezionarla."),
        {90, 630, 5535, 405}, kit::sans(8.25, true)));
    Cmdcancella[0] = kit::button(Frameutili, QStringLiteral("Cmdcancella_0"), {},
                                 {90, 1110, 5505, 345}, kit::sans(8.25, true));
    cmdcalcfloppy = kit::button(Frameutili, QStringLiteral("cmdcalcfloppy"), {},
                                {90, 1560, 5505, 375}, kit::sans(8.25, true));

    // A child of the central widget and not of FrameTutti: listfiledata disables FrameTutti while
    // this panel is open, and a disabled parent would disable the panel with it.
    FrameListaFile = filled(kit::frame(central, QStringLiteral("FrameListaFile"), {},
                                       {5940, 3750, 5683, 4320}, kit::sans(8.25, true)));
    Label4[0] = wrapped(
        kit::label(FrameListaFile, QStringLiteral("Label4_0"),
                   QStringLiteral(" Doppio Click del mouse per cancellare il file interessato"),
                   {60, 210, 5565, 315}, kit::sans(8.25, true)));
    Label4[2] = wrapped(kit::label(FrameListaFile, QStringLiteral("Label4_2"),
                                   QStringLiteral(" Data creazione nel formato AAAA-MM-GG"),
                                   {60, 510, 5565, 255}, kit::sans(8.25, true)));
    List4 = kit::list(FrameListaFile, QStringLiteral("List4"), {60, 780, 5565, 1920},
                      kit::courier(8.25, true));
    // The sorting is by the text of the lines, so listfiledata puts the chosen order's key, date
    // or name, at the start of each line.
    List4->setSortingEnabled(true);
    Label4[1] =
        wrapped(kit::label(FrameListaFile, QStringLiteral("Label4_1"), QStringLiteral(" DIRECTORY"),
                           {60, 2760, 5565, 285}, kit::sans(8.25, true)));
    // The order options lie between two lines across the frame.
    for (int i = 0; i < 2; ++i) {
        auto *line = new QFrame(FrameListaFile);
        line->setObjectName(QStringLiteral("Line1_%1").arg(i));
        line->setFrameStyle(QFrame::HLine | QFrame::Plain);
        kit::place(line, 60, i == 0 ? 3075 : 3375, 5580, 15);
    }
    wrapped(kit::label(FrameListaFile, QStringLiteral("Label5"), QStringLiteral("Ordinamento:"),
                       {210, 3150, 1125, 225}, kit::sans(8.25, true)));
    Option4[0] = kit::option(FrameListaFile, QStringLiteral("Option4_0"),
                             QStringLiteral("Per data creazione"), {1560, 3150, 1935, 195},
                             kit::sans(8.25, true));
    Option4[1] =
        kit::option(FrameListaFile, QStringLiteral("Option4_1"), QStringLiteral("Per nome file"),
                    {3630, 3150, 1455, 195}, kit::sans(8.25, true));
    cmdselprec = kit::button(FrameListaFile, QStringLiteral("cmdselprec"),
                             QStringLiteral("Ritorna a selezioni scarico"), {60, 3450, 2265, 795},
                             kit::sans(8.25, true));
    cmduscita[1] =
        kit::button(FrameListaFile, QStringLiteral("cmduscita_1"), QStringLiteral("Esci"),
                    {2340, 3450, 1635, 795}, kit::sans(8.25, true)); // room for the caption beside
    Cmdcancella[1] = kit::button(FrameListaFile, QStringLiteral("Cmdcancella_1"),
                                 QStringLiteral("Cancella tutti i file"), {3990, 3450, 1635, 795},
                                 kit::sans(8.25, true));
    FrameListaFile->hide();
    // Back from the file list, the focus returns to the button that opened it.
    kit::focusOnHide(FrameListaFile, [this] { return Cmdcancella[0]; });
    // Stays hidden until load() has shown the window and started to fill it.
    FrameTutti->hide();

    // Every handler runs to its end inside the event; what its work throws is reported here.
    auto guarded = [this](auto handler) {
        // The handler is captured by value, as the returned function outlives this method's local
        // variables.
        return [this, handler] { kit::guard(caption(), handler); };
    };
    connect(List1, &QListWidget::itemDoubleClicked, this, guarded([this] { List1_DblClick(); }));
    connect(List2, &QListWidget::itemDoubleClicked, this, guarded([this] { List2_DblClick(); }));
    connect(cmdseltutti, &QPushButton::clicked, this, guarded([this] { cmdseltutti_Click(); }));
    connect(cmddeseleztutti, &QPushButton::clicked, this,
            guarded([this] { cmddeseleztutti_Click(); }));
    connect(cmdgenera, &QPushButton::clicked, this, [this] { cmdgenera_Click(); });
    for (QPushButton *b : cmduscita)
        connect(b, &QPushButton::clicked, this, [this] { close(); });
    // A change of option makes two buttons toggle, the one switched off and the one switched on;
    // acting on the second alone runs the handler once. The signal also comes when code calls
    // setChecked, but not when the button is already in that state, and ImpostaDefaultTutti and
    // Cmdcancella_Click allow for this.
    for (int i = 0; i < 4; ++i)
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option1_Click(i);
        });
    for (int i = 0; i < 2; ++i) {
        connect(Option2[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option2_Click(i);
        });
        connect(Option3[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option3_Click(i);
        });
        // Choosing an order builds the file list again, since the order lies in the text of its
        // lines.
        connect(Option4[i], &QRadioButton::toggled, this, guarded([this, i] {
                    if (Option4[i]->isChecked())
                        listfiledata();
                }));
        connect(CMDHELP[i], &QPushButton::clicked, this, [this, i] { CMDHELP_Click(i); });
        connect(Cmdcancella[i], &QPushButton::clicked, this,
                guarded([this, i] { Cmdcancella_Click(i); }));
    }
    connect(Cmdselquadri, &QPushButton::clicked, this, [this] { Cmdselquadri_Click(); });
    connect(Dir1, &DirListBox::Change, this, [this] { Dir1_Change(); });
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(List4, &QListWidget::itemDoubleClicked, this, [this] { List4_DblClick(); });
    connect(cmdselprec, &QPushButton::clicked, this, [this] { cmdselprec_Click(); });
    connect(cmdcalcfloppy, &QPushButton::clicked, this, [this] { cmdcalcfloppy_Click(); });
    // The look-up list closes as soon as the user turns to anything else: the window coming
    // back, the focus reaching one of these controls, a click on a frame.
    installEventFilter(this);
    // Controls whose receiving the focus closes the pop-up. The folder list is taken from inside
    // Dir1, because that inner list is the widget the focus reaches.
    QList<QWidget *> closers = {List1,     List2,        cmdseltutti,  cmddeseleztutti,
                                cmdgenera, Cmdselquadri, Dir1->list(), Drive1};
    for (QWidget *w : Check1)
        closers << w;
    for (QRadioButton *o : Option2) {
        closers << o;
        // A click on the option already chosen changes nothing and moves no focus, yet closes it.
        connect(o, &QRadioButton::clicked, this, [this] { hideLookUp(); });
    }
    // The frames are watched for mouse presses and not for the focus; eventFilter tells the two
    // kinds apart by their type.
    closers << FrameTutti << FrameElab << FrameListaFile << FrameSelezGenerali << FrameSelezioni
            << Frametipoinvio << Frametroncatisino << Frameutili << Framecodif << Framedrive;
    for (QWidget *w : closers)
        w->installEventFilter(this);
}

// Decides when the look-up list closes. Escape in the list leaves it and is consumed here; the
// other events are passed on after the pop-up has been hidden, so the click or focus change that
// closed it still has its usual effect. The branches are tried in order: the list, the window
// itself, a group box, then any other watched control.
bool SUPMAGNE::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListTabmin && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            leaveLookUp();
            return true;
        }
    } else if (watched == this) {
        if (event->type() == QEvent::WindowActivate)
            hideLookUp();
    } else if (auto *frame = qobject_cast<QGroupBox *>(watched)) {
        // Of the drive frame a double-click closes it, of every other frame a click.
        const QEvent::Type closing =
            frame == Framedrive ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
        if (event->type() == closing && clickedOn(frame, static_cast<QMouseEvent *>(event)))
            hideLookUp();
    } else if (watched != ListTabmin && event->type() == QEvent::FocusIn) {
        hideLookUp();
    }
    return TaskWindow::eventFilter(watched, event);
}

// Fills in the texts that depend on the model and the year, and hides the three large frames. The
// year is cut to its last two digits: "2007" would give "07", hence "MOD77007.nnn" in the
// captions.
void SUPMAGNE::impostaposizioni()
{
    Label1[0]->setText(QStringLiteral(" Generazione file per invio telematico modello ") +
                       tx::MODELLO + QStringLiteral(" semplificato"));
    const QString year2 = vb::Mid(tx::ANNO, 3, 2);
    Framedrive->setTitle(QStringLiteral("Selezionare percorso archivio MOD770") + year2 +
                         QStringLiteral(".nnn"));
    cmdcalcfloppy->setText(QStringLiteral("Calcolo n.floppy per esportazione dati ") + tx::MODELLO);
    Cmdcancella[0]->setText(QStringLiteral("Lista o eliminazione file MOD770") + year2 +
                            QStringLiteral(".nnn"));
    setWindowTitle(tx::TITOLOBASE + vb::Trim(TITLE));
    FrameTutti->hide();
    FrameListaFile->hide();
    FrameElab->hide();
}

// Prepares the window in a fixed order: shared state, captions, the target folder, the database,
// the tables, the list read from them, and the defaults. Each guarded step reports its own error
// and lets the next one run. It must come before any use of the window, because the handlers read
// recordsets and globals set here.
void SUPMAGNE::load()
{
    resetTelematicState();
    impostaposizioni();
    commonStartUp();
    show();
    FrameTutti->show();
    // The load tells an error in this window's own words and goes on with the next step.
    const auto describe = [](const std::exception &e) {
        if (const auto *d = dynamic_cast<const db::DbError *>(&e))
            return QStringLiteral("Errore N.") + QString::number(d->number()) + CR +
                   d->description();
        return QStringLiteral("Errore N.") + CR + QString::fromUtf8(e.what());
    };
    const auto step = [&](const std::function<void()> &work) {
        kit::guard(caption(), work, describe);
    };
    // The path is read back from Dir1 after being set, so that the target and the folder list
    // agree on one spelling. The slash is added again because the path read back replaces the one
    // that had it.
    step([this] {
        DIRDESTINAZIONE = DIRARCHIVI;
        IMPOSTADIRECTORY();
        Dir1->setPath(DIRARCHIVI);
        DIRDESTINAZIONE = Dir1->path();
        IMPOSTADIRECTORY();
        AGGIORNALABINFODIREC();
    });
    // Stands between the steps because the tables opened next, and the list and defaults after
    // them, need the database.
    openDatabaseOrEnd(caption());
    step([this] { APRITAB(); });
    step([this] { CARICALISTAAZIENDE(); });
    panel1()->setText(QStringLiteral("Release ") + vb::Trim(releaseLabel()));
    panel2()->clear();
    step([this] { ImpostaDefaultTutti(); });
    // A run that died while its files took their names left some of them to be sent twice.
    step([this] { removeUnfinishedRun(caption()); });
}

// Opens the tables that stay open as long as the window needs them. Those in the list are set to
// the index CHIAVE, and a seek on them must give its key fields in that index's order.
// TABAPPOSTAMPA is opened without an index.
void SUPMAGNE::APRITAB()
{
    RSTABAPPOSTAMPA = DATABASE.openTable(QStringLiteral("TABAPPOSTAMPA"));
    const std::pair<db::Recordset *, const char *> keyed[] = {
        {&RSFRONTESPIZIO, "FRONTESPIZIO"},        {&RSPERCETTORI, "PERCETTORI"},
        {&RSPERCPARCELLE, "PERCPARCELLE"},        {&RSQUADROLDIP1, "QUADROLDIP1"},
        {&RSQUADROLDIP2, "QUADROLDIP2"},          {&RSQUADROLDIP3, "QUADROLDIP3"},
        {&RSQUADROLDIP4, "QUADROLDIP4"},          {&RSQUADROLAUT, "QUADROLAUT"},
        {&RSANAFORNMAGNETICO, "ANAFORNMAGNETICO"}};
    for (const auto &[rs, table] : keyed) {
        *rs = DATABASE.openTable(QString::fromLatin1(table));
        rs->setIndex(QStringLiteral("CHIAVE"));
    }
}

// Closes what APRITAB opened and also RSSUPPMAGNETICO, which APRITAB does not open.
void SUPMAGNE::CHIUDITAB()
{
    kit::closeTables({&RSTABAPPOSTAMPA, &RSFRONTESPIZIO, &RSPERCETTORI, &RSPERCPARCELLE,
                      &RSQUADROLDIP1, &RSQUADROLDIP2, &RSQUADROLDIP3, &RSQUADROLDIP4, &RSQUADROLAUT,
                      &RSANAFORNMAGNETICO, &RSSUPPMAGNETICO});
}

void SUPMAGNE::closeTables()
{
    CHIUDITAB();
}

// Builds the list line of the declaration RSFRONTESPIZIO stands on, so the caller must have placed
// the recordset on a record. Other methods cut the line by position, the declaration's code from
// characters 1 to 3 and the fiscal code from 5 to 20, so its layout cannot change alone. The
// leading :: calls the free function of the same name; without it the name would mean this member.
QString SUPMAGNE::declarationLine() const
{
    return ::declarationLine(
        RSFRONTESPIZIO.text(QStringLiteral("CODAZI")), RSFRONTESPIZIO.text(QStringLiteral("CFD")),
        RSFRONTESPIZIO.text(QStringLiteral("FR_3")), RSFRONTESPIZIO.text(QStringLiteral("FR_2")),
        RSFRONTESPIZIO.text(QStringLiteral("FR_14")));
}

// Fills List1 with every declaration in the table, without looking at what List2 holds. Whoever
// calls it with declarations already chosen must empty List2 first, or they would stand in both
// lists. The walk leaves RSFRONTESPIZIO at its end.
void SUPMAGNE::CARICALISTAAZIENDE()
{
    List1->clear();
    // With an empty table there is no first record to move to.
    if (RSFRONTESPIZIO.recordCount() == 0)
        return;
    for (RSFRONTESPIZIO.moveFirst(); !RSFRONTESPIZIO.eof(); RSFRONTESPIZIO.moveNext())
        List1->addItem(declarationLine());
}

// Puts the choices back to truncated amounts, creation for sending, the first send type and all
// parts ticked, and empties the sender boxes. It runs at load and again after a run, so no choice
// carries over to the next one. Checking an option here also runs its handler when the option was
// not already checked.
void SUPMAGNE::ImpostaDefaultTutti()
{
    for (EntryBox *box : Text1) {
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        box->setPalette(pal);
    }
    Option2[0]->setChecked(true);
    SWNONTRONCATI = 0;
    // The default is creation for sending, which takes no diskette.
    if (!disketteDrive(DIRDESTINAZIONE).isEmpty())
        leaveDiskette();
    // Must follow the departure from the diskette: checking this option runs Option3_Click(0),
    // which shows a message when the target is still on a diskette drive.
    Option3[0]->setChecked(true);
    SWESPORTAZIONE = 0;
    Option1[0]->setChecked(true);
    Text1[0]->setText(QStringLiteral("000"));
    Text1[1]->setText(QStringLiteral("00"));
    Text1[2]->setText(QStringLiteral("000"));
    Text1[3]->setText(QString());
    // cmdgenera_Click looks for a free number under this stem, so the stem has to be set before
    // the first run.
    NOMEFILEBASE = fileStem();
    Cmdselquadri->setText(QStringLiteral("Seleziona tutti i quadri"));
    // When the first send type was already checked, setChecked sent no signal and Option1_Click
    // did not run. Ticking the boxes here brings back any part the user had cleared by hand.
    if (Option1[0]->isChecked())
        for (CheckBox *c : Check1)
            c->setValue(1);
}

// Moves the chosen declaration to the selected list. The line's text is the only thing that
// travels, and the run later reads the declaration's key out of it.
void SUPMAGNE::List1_DblClick()
{
    QListWidgetItem *item = List1->currentItem();
    if (!item || !item->isSelected() || item->text().isEmpty())
        return;
    List2->addItem(item->text());
    // takeItem removes the item from the list and leaves it to the caller to delete.
    delete List1->takeItem(List1->row(item));
}

// The way back from List1_DblClick; List1 sorts the returned line into place.
void SUPMAGNE::List2_DblClick()
{
    QListWidgetItem *item = List2->currentItem();
    if (!item || !item->isSelected() || item->text().isEmpty())
        return;
    List1->addItem(item->text());
    delete List2->takeItem(List2->row(item));
}

void SUPMAGNE::cmdseltutti_Click()
{
    if (List1->count() == 0)
        MsgBox(QStringLiteral("Non esistono aziende da selezionare"), vbInformation,
               QStringLiteral("ATTENZIONE"));
    // The selected list is built again from the table instead of moving the remaining lines, so
    // declarations chosen earlier do not appear twice. The order becomes that of the table's index
    // and no longer the order of choice.
    List2->clear();
    if (RSFRONTESPIZIO.recordCount() > 0)
        for (RSFRONTESPIZIO.moveFirst(); !RSFRONTESPIZIO.eof(); RSFRONTESPIZIO.moveNext())
            List2->addItem(declarationLine());
    List1->clear();
}

void SUPMAGNE::cmddeseleztutti_Click()
{
    List2->clear();
    CARICALISTAAZIENDE();
}

// Makes the ticked parts match the send type. All five boxes are cleared first, so parts left from
// the previous type, or ticked by hand, do not stay on. The user may change the boxes again
// afterwards.
void SUPMAGNE::Option1_Click(int index)
{
    hideLookUp();
    for (int i = 0; i < 5; ++i)
        Check1[i]->setValue(0);
    for (int i = 0; i < 5; ++i)
        if (SEND_TYPE_PARTS[index][i])
            Check1[i]->setValue(1);
}

// Keeps untruncated amounts out of a creation for sending: the choice is turned back to the first
// option and the switch to 0. In an export the switch simply follows the buttons, 0 for truncated
// and 1 for not truncated.
void SUPMAGNE::Option2_Click(int index)
{
    hideLookUp();
    if (index == 1 && Option3[0]->isChecked()) {
        // Checking the other option calls this method again with index 0, which passes the test
        // above and does not come back here.
        Option2[0]->setChecked(true);
        SWNONTRONCATI = 0;
        return;
    }
    SWNONTRONCATI = Option2[0]->isChecked() ? 0 : 1;
}

// Switches between export and sending. An export needs no sender, so the sender boxes are reset;
// coming back to sending does not restore them, and the user has to choose again. The amounts
// option is left as it is here, and runChecks refuses a sending that still has untruncated
// amounts.
void SUPMAGNE::Option3_Click(int index)
{
    hideLookUp();
    if (index == 1) {
        SWESPORTAZIONE = 1;
        Text1[0]->setText(QStringLiteral("000"));
        Text1[1]->setText(QStringLiteral("00"));
        Text1[2]->setText(QStringLiteral("000"));
        Text1[3]->setText(QString());
    } else {
        SWESPORTAZIONE = 0;
        // A file for sending never goes onto a diskette: the target leaves the drive with the
        // export that chose it.
        const QString drive = disketteDrive(DIRDESTINAZIONE);
        if (!drive.isEmpty()) {
            MsgBox(QStringLiteral("Il drive '") + drive +
                       QStringLiteral("' Non puo' essere utilizzato per l'invio telematico"),
                   vbInformation, caption());
            leaveDiskette();
        }
    }
}

// The button's caption is the only record of what the next click does, so the text compared here
// must stay the same as the one set below and in buildControls and ImpostaDefaultTutti. A change
// of send type does not alter the caption.
void SUPMAGNE::Cmdselquadri_Click()
{
    hideLookUp();
    if (Cmdselquadri->text() != QLatin1String("Seleziona tutti i quadri")) {
        for (CheckBox *c : Check1)
            c->setValue(0);
        Cmdselquadri->setText(QStringLiteral("Seleziona tutti i quadri"));
    } else {
        for (CheckBox *c : Check1)
            c->setValue(1);
        Cmdselquadri->setText(QStringLiteral("Deseleziona tutti i quadri"));
    }
}

// The common way for other controls to dismiss the pop-up. The test on Framecodif covers a call
// made before buildControls has reached the pop-up.
void SUPMAGNE::hideLookUp()
{
    if (Framecodif)
        kit::dismissLookUp(Framecodif, ListTabmin, lookUpFocus());
}

// Opens the pop-up with the lines that belong to the button, or closes it when the same button is
// pressed while its list is open. TIPOLISTA keeps the kind of list, and ListTabmin_DblClick and
// lookUpFocus read it later, so it has to be set before the pop-up is shown.
void SUPMAGNE::CMDAPRILIST_Click(int index)
{
    if (TIPOLISTA == index && Framecodif->isVisible()) {
        Framecodif->hide();
        return;
    }
    TIPOLISTA = index;
    ListTabmin->clear();
    // Over the second row of sender boxes, from its top edge, so no sliver of it shows above.
    int top = 480;
    QStringList lines;
    try {
        if (index == 0) {
            if (RSANAFORNMAGNETICO.recordCount() > 0) {
                for (RSANAFORNMAGNETICO.moveFirst(); !RSANAFORNMAGNETICO.eof();
                     RSANAFORNMAGNETICO.moveNext()) {
                    auto f = [](const char *name) {
                        return vb::Trim(RSANAFORNMAGNETICO.text(QString::fromLatin1(name)));
                    };
                    // A code "7" becomes "007". The fixed width matters because the choice is read
                    // back from the first three characters of the line.
                    const QString code = vb::Right(
                        QStringLiteral("000") +
                            vb::Trim(RSANAFORNMAGNETICO.text(QStringLiteral("CODFORNITORE"))),
                        3);
                    // The type decides which fields hold the sender's name: FORN_2 and FORN_3 for
                    // type 1, FORN_12 for type 2, FORN_21 and FORN_23 for type 3. A record of
                    // another type adds no line.
                    const QString type = RSANAFORNMAGNETICO.text(QStringLiteral("FORN_1"));
                    if (type == QLatin1String("1"))
                        lines << code + QStringLiteral(" ") + f("FORN_2") + QStringLiteral(" ") +
                                     f("FORN_3");
                    else if (type == QLatin1String("2"))
                        lines << code + QStringLiteral(" ") + f("FORN_12");
                    else if (type == QLatin1String("3"))
                        lines << code + QStringLiteral(" C.A.F.") + f("FORN_21") +
                                     QStringLiteral(" ") + f("FORN_23");
                }
            }
        } else if (index == 1) {
            for (const SenderTypeLine &l : SENDER_TYPE_LINES)
                lines << QString::fromLatin1(l.text);
        } else {
            // The boxes of the second row end at 480 + 285 = 765, so a pop-up that starts at 800
            // leaves in sight the two boxes this list fills.
            top = 800;
            if (RSFRONTESPIZIO.recordCount() > 0)
                for (RSFRONTESPIZIO.moveFirst(); !RSFRONTESPIZIO.eof(); RSFRONTESPIZIO.moveNext())
                    lines << declarationLine();
        }
    } catch (const db::DbError &e) {
        // After an error the pop-up still opens, with the lines read up to that point.
        MsgBox(QString::number(e.number()) + QStringLiteral(" ") + e.description(), vbCritical,
               caption());
    }
    // The pop-up reaches down past the part boxes and their button, so that none of them shows
    // half covered beneath it; the list takes the height gained.
    constexpr int bottom = SELECT_ALL_PARTS.top + SELECT_ALL_PARTS.height + 15;
    // The bottom edge is 2430 + 345 + 15 = 2790. From a top of 480 the frame is 2310 high and its
    // list 1710; from a top of 800 they are 1990 and 1390. The 600 taken off is the 540 above the
    // list and a margin of 60 below it.
    kit::place(Framecodif, 60, top, 5535, bottom - top);
    kit::place(ListTabmin, 50, 540, 5435, bottom - top - 600);
    ListTabmin->addItems(lines);
    const char *const titles[3] = {" Anagrafica fornitore", " Tipo fornitore",
                                   " Lista dichiarazioni"};
    LabTabmin->setText(QString::fromLatin1(titles[index]));
    // Shown after the lines, the title and the size are in place, so the list from the previous
    // button is not seen.
    kit::showLookUp(Framecodif, ListTabmin, lookUpFocus());
}

// Takes the chosen line into the boxes that belong to TIPOLISTA, then closes the pop-up. All boxes
// turn white first, since a choice may answer a check that had painted two of them yellow.
void SUPMAGNE::ListTabmin_DblClick(int row)
{
    for (EntryBox *box : Text1) {
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        box->setPalette(pal);
    }
    // A choice with no line chosen still clears the sender or the presenting company; the sender
    // type stays as it was.
    const QString line = row >= 0 ? ListTabmin->item(row)->text() : QString();
    if (TIPOLISTA == 0) {
        // Sender and presenting company exclude each other: choosing one sets the other back to
        // zeros, here and in the last branch. The run passes both codes on to the file writer.
        Text1[0]->setText(vb::Trim(vb::Left(line, 3)));
        Text1[2]->setText(QStringLiteral("000"));
        Text1[3]->setText(QString());
    } else if (TIPOLISTA == 1) {
        // Climbs from the chosen line to the nearest one that starts with a code. A click on row
        // 7, "Societa' ed enti", finds blanks there and on row 6, then the "10" of row 5.
        for (; row >= 0; --row) {
            const QString code = vb::Trim(vb::Left(ListTabmin->item(row)->text(), 2));
            if (!code.isEmpty()) {
                Text1[1]->setText(code);
                break;
            }
        }
    } else {
        // Character 4 parts the two fields of the line: the company's code lies in characters 1 to
        // 3 and its fiscal code in the 16 characters from the fifth.
        Text1[2]->setText(vb::Mid(line, 1, 3));
        Text1[0]->setText(QStringLiteral("000"));
        Text1[3]->setText(vb::Mid(line, 5, 16));
    }
    leaveLookUp();
}

// Used when the list itself ends, by a choice or by Escape, and gives the focus a definite place
// to go. Closing caused by another control goes through hideLookUp.
void SUPMAGNE::leaveLookUp()
{
    kit::closeLookUp(Framecodif, lookUpFocus());
}

QWidget *SUPMAGNE::lookUpFocus() const
{
    // The box the list fills, or the list's button where that box takes no typing: left to
    // itself the focus would pass on to the drive list, where the next arrow key would change the
    // target drive.
    return TIPOLISTA == 1 ? static_cast<QWidget *>(Text1[1])
                          : static_cast<QWidget *>(CMDAPRILIST[TIPOLISTA]);
}

// Button 0 explains creation for sending, under that option's caption as title; button 1 builds
// one text for the four send types.
void SUPMAGNE::CMDHELP_Click(int index)
{
    if (index == 0) {
        MsgBox(QStringLiteral("Attenzione il programma genera sempre un nuovo invio completo.") +
                   CR + CR + QStringLiteral("Per inviare rettifiche o integrazioni a modelli '") +
                   tx::MODELLO + QStringLiteral(" Semplificato'") + CR +
                   QStringLiteral("gia' inviati, accertarsi che nei relativi frontespizi sia "
                                  "stata barrata") +
                   CR +
                   QStringLiteral("la casella 'Correttiva nei termini' o la casella "
                                  "'Dichiarazione integrativa'.") +
                   CR,
               vbInformation, Option3[0]->text());
        return;
    }
    QString text = QStringLiteral("Selezionare una delle 4 opzioni disponibili ") + CR + CR;
    // The captions come from the buttons, so help and window show the same words. The apostrophe
    // opened here is closed by the first character of the section text.
    for (int i = 0; i < 4; ++i)
        text += CR + QStringLiteral("'") + Option1[i]->text() +
                QString::fromLatin1(SEND_TYPE_HELP[i].section) + CR + CR +
                QString::fromLatin1(SEND_TYPE_HELP[i].transmission) + CR;
    text += CR + QStringLiteral("N.B. I dati per il supporto magnetico verranno prelevati dalla "
                                "relativa sezione del frontespizio");
    MsgBox(text, vbInformation, caption());
}

// Gives the target folder its final slash, because file names are appended to it directly: "/dati"
// becomes "/dati/". Calling it again changes nothing, so callers need not know whether it has
// already run.
void SUPMAGNE::IMPOSTADIRECTORY()
{
    if (!vb::Trim(DIRDESTINAZIONE).endsWith(QLatin1Char('/')))
        DIRDESTINAZIONE += QLatin1Char('/');
}

void SUPMAGNE::AGGIORNALABINFODIREC()
{
    kit::showPath(Label6, QStringLiteral(" "), vb::Trim(DIRDESTINAZIONE));
    refreshLabel(Label6);
}

// Paints at once instead of waiting for the event loop, which does not get its turn while a run is
// working. A label that is given a new text during a run needs this call to show it.
void SUPMAGNE::refreshLabel(QLabel *l)
{
    l->repaint();
}

// Makes the folder shown in Dir1 the target, then brings the drive list into line with it. The
// target and its label are updated even while a drive change is in progress; the second half is
// skipped then, because Drive1_Change is already deciding which drive applies.
void SUPMAGNE::Dir1_Change()
{
    DIRDESTINAZIONE = Dir1->path();
    IMPOSTADIRECTORY();
    AGGIORNALABINFODIREC();
    if (handlingDrive)
        return;
    // The folder list can reach a diskette's folder without the drive list: entering it is
    // choosing that drive, with its checks; leaving it puts the drive list back on the root.
    const QString drive = disketteDrive(Dir1->path());
    const int index = drive.isEmpty() ? 0 : driveIndex(drive);
    // Moving between folders of the same drive ends here, and so does the return call after the
    // two lists have been matched.
    if (index == Drive1->currentIndex())
        return;
    if (drive.isEmpty()) {
        // The signal is held back because Drive1_Change would set Dir1 to the folder of the entry
        // at index 0, taking the user away from the folder just entered.
        const QSignalBlocker quiet(Drive1);
        Drive1->setCurrentIndex(index);
    } else {
        // Left free to signal: Drive1_Change then applies the checks for a diskette and may send
        // the target back to the archive.
        Drive1->setCurrentIndex(index);
    }
}

int SUPMAGNE::driveIndex(const QString &drive) const
{
    return Drive1->indexOfDrive(drive);
}

// Accepts or refuses the drive chosen in the list. A diskette is refused in a creation for
// sending, and when it already holds files; a folder that is missing or cannot be read is refused
// for any drive. A refusal goes through backToArchive, so the list, the folder and the target
// agree again.
void SUPMAGNE::Drive1_Change()
{
    if (handlingDrive)
        return;
    // While this is set, the folder changes made below do not set the drive list in turn, and a
    // change of the drive list does not enter this method again. It has to be cleared on the way
    // out, so no branch may return early.
    handlingDrive = true;
    // The first two characters decide whether an entry is a diskette, and its folder then comes
    // from disketteFolder. Any other entry's text is itself the folder.
    const QString drive = vb::UCase(vb::Left(Drive1->currentText(), 2));
    const bool diskette = drive == QLatin1String("A:") || drive == QLatin1String("B:");
    const QString folder = diskette ? disketteFolder(drive) : Drive1->currentText();
    if (diskette && Option3[0]->isChecked()) {
        MsgBox(QStringLiteral("Il drive '") + drive +
                   QStringLiteral("' Non puo' essere utilizzato per l'invio telematico"),
               vbInformation, caption());
        backToArchive();
    } else if (folder.isEmpty() || !QDir(folder).exists() || !QDir(folder).isReadable()) {
        // A drive that does not answer: only a diskette drive is worth a word.
        if (diskette)
            MsgBox(QStringLiteral("Nessun dischetto nel drive ") + drive +
                       QStringLiteral(" Inserire un floppy pulito e riselezionare il drive"),
                   vbInformation, caption());
        backToArchive();
    } else {
        // The call that follows sets the target and its label without depending on a signal from
        // the folder list.
        Dir1->setPath(folder);
        Dir1_Change();
        // The target already points to the diskette at this moment, so a refusal here has to undo
        // it, which backToArchive does.
        if (diskette && !isEmptyDiskette(folder)) {
            MsgBox(QStringLiteral("Il drive '") + drive +
                       QStringLiteral(" Contiene dei file, per poterlo utilizzare e' necessario "
                                      "formattarlo"),
                   vbInformation, caption());
            backToArchive();
        } else if (diskette) {
            MsgBox(QStringLiteral("E' consigliabile, quando si scaricano una o piu' dicharazioni "
                                  "su floppy, selezionare prima il ") +
                       CR + QStringLiteral("'") + cmdcalcfloppy->text() + QStringLiteral("'") + CR +
                       QStringLiteral("Non tenere conto di questo messaggio se gia' eseguito"),
                   vbInformation, caption());
        }
    }
    handlingDrive = false;
}

// Returns the drive list, the folder list and the target to the archive folder. The drive list is
// silenced so that its handler does not start; callers set handlingDrive beforehand to quiet the
// second half of Dir1_Change too.
void SUPMAGNE::backToArchive()
{
    {
        const QSignalBlocker quiet(Drive1);
        Drive1->setCurrentIndex(0);
    }
    Dir1->setPath(DIRARCHIVI);
    DIRDESTINAZIONE = Dir1->path();
    IMPOSTADIRECTORY();
    AGGIORNALABINFODIREC();
}

// backToArchive for callers outside Drive1_Change. The flag's former value is put back instead of
// false, so a call made while a drive change is being handled does not end that protection too
// early.
void SUPMAGNE::leaveDiskette()
{
    const bool inside = handlingDrive;
    handlingDrive = true;
    backToArchive();
    handlingDrive = inside;
}

// The first button opens the list of files in the target folder, the second, on the list itself,
// deletes all the files listed. Both work on names accepted by isTelematicName, so other files in
// the folder are neither shown nor removed.
void SUPMAGNE::Cmdcancella_Click(int index)
{
    if (index == 0) {
        const QStringList names = QDir(DIRDESTINAZIONE).entryList(QDir::Files);
        bool any = false;
        for (const QString &n : names)
            any = any || isTelematicName(n);
        if (!any) {
            MsgBox(QStringLiteral("Nessun file presente nella cartella ") + CR + CR +
                       withoutFinalSlash(DIRDESTINAZIONE),
                   vbInformation, caption());
            return;
        }
        IMPOSTADIRECTORY();
        // Opens the list in date order. Checking the option runs listfiledata through its signal,
        // but an option already checked sends none, so the list is then built directly.
        if (Option4[0]->isChecked())
            listfiledata();
        else
            Option4[0]->setChecked(true);
        return;
    }
    if (MsgBox(QStringLiteral("Verranno cancellati tutti i file generati") + CR + CR +
                   QStringLiteral("Proseguo ???"),
               vbCritical + vbYesNo, caption()) != vbYes)
        return;
    // Collects the files that could not be removed, to name them together after the loop instead
    // of stopping at the first.
    QStringList kept;
    for (int row = 0; row < List4->count(); ++row) {
        List4->setCurrentRow(row);
        // The name is cut from the hidden part of the line, whose positions are fixed by
        // listfiledata, and is therefore the same in either order.
        const QString path = DIRDESTINAZIONE + vb::Trim(vb::Mid(List4->item(row)->text(), 55, 12));
        // A file that has meanwhile gone from the folder is passed over and does not count as one
        // that could not be deleted.
        if (ESISTEFILE(path) && !QFile::remove(path))
            kept << path;
    }
    List4->clear();
    if (!kept.isEmpty())
        MsgBox(QStringLiteral("Impossibile cancellare i file:") + CR + CR + kept.join(CR),
               vbInformation, caption());
    cmdselprec_Click();
}

// Builds the file panel from the present content of the target folder and opens it over the
// choices. It is also called again for each change of order, so it must work with the panel
// already open.
void SUPMAGNE::listfiledata()
{
    List4->clear();
    kit::showPath(Label4[1], QStringLiteral(" "), withoutFinalSlash(DIRDESTINAZIONE));
    const QFileInfoList files = QDir(DIRDESTINAZIONE).entryInfoList(QDir::Files);
    for (const QFileInfo &info : files) {
        const QString name = vb::Trim(info.fileName());
        if (!isTelematicName(name))
            continue;
        const QDateTime when = info.lastModified();
        const QString date = when.toString(QStringLiteral("yyyy-MM-dd"));
        const QString time = when.toString(QStringLiteral("HH:mm:ss"));
        QString visible;
        // Both forms are 34 characters long. By name: 12 for the name, 3 for the dash and its
        // blanks, 10 for the date, 1 blank, 8 for the time. By date: 19 for date and time padded
        // to 20, then 2, then 12. The date runs from year to day, so sorting the text also sorts
        // by time.
        if (Option4[1]->isChecked())
            visible = name.leftJustified(12, QLatin1Char(' '), true) + QStringLiteral(" - ") +
                      date + QStringLiteral(" ") + time;
        else
            visible = (date + QStringLiteral(" ") + time).leftJustified(20, QLatin1Char(' ')) +
                      QStringLiteral("- ") + name.leftJustified(12, QLatin1Char(' '), true);
        // After the 34 visible characters come 20 blanks, so the name always starts at character
        // 55 and takes 12, and the date and time start at 67. Cmdcancella_Click and List4_DblClick
        // cut the line at these places, whichever order is shown.
        List4->addItem(visible.leftJustified(34, QLatin1Char(' '), true) + vb::Space(20) +
                       name.leftJustified(12, QLatin1Char(' '), true) + date + QStringLiteral(" ") +
                       time);
    }
    FrameListaFile->show();
    FrameListaFile->raise();
    // Opened from the choices, the list takes the focus before the choices are disabled under
    // it; listed again in another order, the focus stays on the order option.
    if (!kit::focusWithin(FrameListaFile))
        kit::giveFocus(List4);
    // Keeps the target folder and the other choices from changing while the panel lists that
    // folder. cmdselprec_Click enables them again.
    FrameTutti->setEnabled(false);
}

// Asks before deleting the one file under the double-click. The name and the time of writing shown
// in the question are cut from the hidden part of the line.
void SUPMAGNE::List4_DblClick()
{
    QListWidgetItem *item = List4->currentItem();
    if (!item)
        return;
    // A copy of the text, taken before the item is deleted at the end.
    const QString line = item->text();
    const QString name = vb::Trim(vb::Mid(line, 55, 12));
    if (MsgBox(QStringLiteral("Il file ") + DIRDESTINAZIONE + name + CR +
                   QStringLiteral("Creato il ") + vb::Trim(vb::Mid(line, 67)) +
                   QStringLiteral(" verra' cancellato") + CR + CR + QStringLiteral("Proseguo ???"),
               vbCritical + vbYesNo, caption()) != vbYes)
        return;
    if (ESISTEFILE(DIRDESTINAZIONE + name))
        QFile::remove(DIRDESTINAZIONE + name);
    delete List4->takeItem(List4->row(item));
}

void SUPMAGNE::cmdselprec_Click()
{
    // The choices are open again before the list goes, so the focus can return to them.
    FrameTutti->setEnabled(true);
    FrameListaFile->hide();
}

// Counts from 1, as the captions do, and gives 0 when no option is checked. The printed summary
// uses the same range and leaves out its send-type line for 0.
int SUPMAGNE::selectedSendType() const
{
    for (int i = 0; i < 4; ++i)
        if (Option1[i]->isChecked())
            return i + 1;
    return 0;
}

// Reads the boxes as they stand at the moment of the call. cmdgenera_Click must therefore call it
// after runChecks, which ticks the cover page for a sending.
PartChoices SUPMAGNE::tickedParts() const
{
    PartChoices parts;
    parts.cover = Check1[0]->value() == 1;
    parts.employee = Check1[1]->value() == 1;
    parts.selfEmployed = Check1[2]->value() == 1;
    parts.sectionSt = Check1[3]->value() == 1;
    parts.sectionSx = Check1[4]->value() == 1;
    parts.sendType = selectedSendType();
    return parts;
}

// Lets the run go on without a question unless the producer's code is still the default one. The
// second button, No, is preselected, so pressing Enter by habit does not start a run with the
// default code.
bool SUPMAGNE::producerCodeConfirmed()
{
    if (!producerTaxCodeIsDefault())
        return true;
    return MsgBox(QStringLiteral("Attenzione !!!") + CR + CR +
                      QStringLiteral("Il codice fiscale del produttore del software e' ancora "
                                     "quello predefinito ") +
                      QString::fromLatin1(PRODUCER_DEFAULT) + CR +
                      QStringLiteral("e verrebbe scritto in tutti i record dei file.") + CR + CR +
                      QStringLiteral("Impostare il codice corretto nel file delle impostazioni") +
                      CR + platform::ownSettingsFile() + CR + QStringLiteral("alla voce ") +
                      QString::fromLatin1(PRODUCER_SETTING) +
                      QStringLiteral(": le 11 cifre del codice fiscale della Veldorant servizi, "
                                     "produttore del software, da richiedere alla sua "
                                     "assistenza.") +
                      CR + CR + QStringLiteral("Generare comunque i file ?"),
                  vbQuestion + vbYesNo + vbDefaultButton2, caption()) == vbYes;
}

// Checks the choices before a run and stops at the first one that fails, after telling the user.
// It also completes them: it sets TIPOFORNITORE and, for a sending, ticks the cover page. The
// checks that hold for both kinds of run come first, those for a sending after the branch for
// export.
bool SUPMAGNE::runChecks()
{
    auto refuse = [this](const QString &text) {
        MsgBox(text, vbCritical, caption());
        return false;
    };
    // Marks a refused box; the mark goes as soon as its text changes or a line is chosen from a
    // look-up list.
    auto yellow = [](EntryBox *box) {
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, Qt::yellow);
        pal.setColor(QPalette::Text, Qt::black);
        box->setPalette(pal);
    };
    if (List2->count() == 0)
        return refuse(QStringLiteral("ATTENZIONE !!! Nessuna dichiarazione selezionata") + CR +
                      QStringLiteral("Impossibile generare file per invio telematico"));
    bool anyPart = false;
    for (CheckBox *c : Check1)
        anyPart = anyPart || c->value() == 1;
    if (!anyPart)
        return refuse(QStringLiteral("ATTENZIONE !! Nessun modulo selezionato"));
    if (!Option2[0]->isChecked() && !Option2[1]->isChecked())
        return refuse(QStringLiteral("ATTENZIONE !! Selezionare se il file deve essere generato "
                                     "con importi troncati o non troncati"));
    // An export needs neither sender nor sender type, and keeps the cover page as the user ticked
    // it.
    if (SWESPORTAZIONE == 1) {
        TIPOFORNITORE = QStringLiteral("00");
        return true;
    }
    Check1[0]->setValue(1);
    // A file for sending never carries decimals, whatever was chosen for an export before.
    if (Option2[1]->isChecked() || SWNONTRONCATI == 1)
        return refuse(QStringLiteral("ATTENZIONE !!! Importi non troncati non ammessi nella "
                                     "creazione per invio") +
                      CR + CR + QStringLiteral("Selezionare 'Importi troncati'"));
    // One of the two codes is enough. "000" and an empty box both have the value 0 and count as
    // not chosen, so both boxes are marked when neither has a code.
    if (vb::Val(Text1[0]->text()) == 0 && vb::Val(Text1[2]->text()) == 0) {
        yellow(Text1[0]);
        yellow(Text1[2]);
        return refuse(QStringLiteral("ATTENZIONE !!! Anagrafica fornitore o Codice Azienda "
                                     "presentatrice .... obbligatorio") +
                      CR + CR + QStringLiteral("Selezionare i dati necessari"));
    }
    // Compared as a number, so "6" and "06" are both accepted.
    const double type = vb::Val(Text1[1]->text());
    if (type != 1 && type != 6 && type != 7 && type != 8 && type != 10) {
        yellow(Text1[1]);
        MsgBox(QStringLiteral("ATTENZIONE !!! Tipo fornitore... Valori ammessi 1/6/7/8/10"),
               vbCritical, caption());
        Text1[1]->setFocus();
        return false;
    }
    Check1[0]->setValue(1);
    // Brought to two digits: "6" gives "006", whose last two characters are "06", and "10" gives
    // "0010" and then "10".
    TIPOFORNITORE = vb::Right(QStringLiteral("00") + vb::Trim(Text1[1]->text()), 2);
    return true;
}

// Prints the summary of the files just made. The captions are read from the buttons, in the order
// that makes selectedSendType an index into them. Printer errors end here in a message, so a
// failed print does not reach the handlers around the writing of the files.
void SUPMAGNE::printSummary()
{
    SummaryChoices choices;
    choices.sendType = selectedSendType();
    for (QRadioButton *o : Option1)
        choices.sendTypeCaptions << o->text();
    // Folder names in the list are cut at the same characters as the writer's entries.
    List3->clear();
    List3->addItems(LIST3);
    try {
        printer().setJobName(QStringLiteral("resoconto"));
        STAMPARESOCONTO(printer(), choices);
    } catch (const PrinterError &e) {
        // Cancelling the job may fail as well; that second error is dropped so that the first one,
        // the cause, is the one told.
        try {
            printer().killDoc();
        } catch (const PrinterError &) {
        }
        if (e.number() == ERR_NO_PRINTER)
            MsgBox(QStringLiteral("Errore N.") + QString::number(e.number()) + CR +
                       QStringLiteral("Nessuna stampante installata non e' possibile proseguire"),
                   vbCritical, QStringLiteral("Attenzione !!!"));
        else
            MsgBox(QStringLiteral("Errore N.") + QString::number(e.number()) + CR + e.description(),
                   vbCritical, caption());
    }
}

// One whole run: find a free file number, check the choices, take hold of the staging tables,
// settle open copies, stage the declarations in one transaction, tell what was left out, then
// write the files. A refusal up to the settling of copies returns with the user's selection
// untouched. From the staging on, the end is the same after success or error: the selection is
// emptied and the defaults come back.
void SUPMAGNE::cmdgenera_Click()
{
    hideLookUp();
    Label11->setText(QStringLiteral("Generazione per invio telematico o esportazione"));
    refreshLabel(Label11);

    // A free file number first, before any other check.
    SWNUMERAZIONEESAURITA = 0;
    IMPOSTADIRECTORY();
    // Folders, hidden and system entries are included, because any entry with the name of a file
    // to be written makes that number unusable.
    const QStringList existing = QDir(DIRDESTINAZIONE)
                                     .entryList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                QDir::System | QDir::NoDotAndDotDot);
    // Names are compared in capitals, so one that differs only in the case of its letters also
    // takes its number.
    QSet<QString> taken;
    for (const QString &e : existing)
        taken.insert(e.toUpper());
    // Finds the lowest unused number from 1 to 999, with 0 meaning that none is left. With .001
    // and .003 present, the test of ".002" succeeds, free becomes 2 and the loop ends.
    int free = 0;
    for (int n = 1; n <= 999 && free == 0; ++n)
        if (!taken.contains((NOMEFILEBASE + QStringLiteral(".") +
                             vb::Right(QStringLiteral("000") + QString::number(n), 3))
                                .toUpper()))
            free = n;
    if (free == 0) {
        SWNUMERAZIONEESAURITA = 1;
        MsgBox(QStringLiteral("Attenzione !!!") + CR + CR +
                   QStringLiteral("Numerazione esaurita per nomi file ") + tx::MODELLO +
                   QStringLiteral(" presenti nella cartella:") + CR + CR +
                   vb::UCase(vb::Trim(DIRDESTINAZIONE)) + CR + CR +
                   QStringLiteral("Procedere alla cancellazione dei file non utilizzati oppure "
                                  "spostarli in un'altra cartella") +
                   CR,
               vbInformation, caption());
        return;
    }
    // The three start equal: the number found free, the first of this run and the current one.
    NUMEROFILELIBERO = free;
    PRIMOFILELIBERO = free;
    NUMEROFILECORRENTE = free;

    // Cleared before staging, because its value afterwards decides whether files are written;
    // LAVAUTONOMO, for one, sets it to 1.
    SWGENERATO = 0;
    if (!runChecks())
        return;
    const PartChoices parts = tickedParts();
    // The staging table is this run's from the first row staged to the last line written, and
    // the certifications' work list too when the run lists certifications; a program that holds
    // either is told before any question of the run is asked.
    db::StagingOwner owner;
    db::PrintListOwner workList;
    const QString refused = QStringLiteral("Non e' possibile generare i file per invio telematico");
    if (!takeStagingOrSay(owner, caption(), refused) ||
        (parts.listsCertifications() && !takePrintListOrSay(workList, caption(), refused)))
        return;
    if (!producerCodeConfirmed())
        return;

    // A copy of the selection taken before the work starts: List2 is emptied while the files are
    // being closed, yet the writer still needs the lines. The position of a line here is its row
    // in List2.
    QStringList lines;
    for (int i = 0; i < List2->count(); ++i)
        lines << List2->item(i)->text();
    // A copy chosen whose original nobody has told is told now; unanswered, the run leaves it
    // out and names it.
    for (const QString &line : std::as_const(lines)) {
        const QString codazi = vb::Mid(line, 1, 3);
        // Padded with blanks to 16 characters for the look-up: a code of 11 digits gets 5 blanks
        // after it.
        const QString cfd = vb::Mid(line, 5, 16).leftJustified(16, QLatin1Char(' '));
        loadedcopy::settleOpen(DATABASE, caption(), codazi, cfd,
                               QStringLiteral("La dichiarazione ") + codazi +
                                   QStringLiteral(" resta una copia di cui non si sa "
                                                  "l'originale: non sara' scritta."));
    }

    // Optional so that the waiting cursor can be taken away before a message box or a print and
    // put back after it; reset() ends it and emplace() starts a new one.
    std::optional<kit::BusyCursor> busy(std::in_place);
    FrameElab->show();
    FrameElab->raise();
    try {
        {
            // The block around this object ends it as soon as the staging is committed, before the
            // box on the rows left out opens. No transaction then waits for the user's answer or
            // spans the writing of the files.
            db::Transaction staging(DATABASE);
            beginStaging(int(lines.size()));
            IMPOSTADIRECTORY();
            Label7_0->clear();
            StagingHooks hooks;
            hooks.caption = caption();
            // Each label is painted right after its text is set, since the staging runs inside
            // this click handler and the event loop stands still.
            hooks.declaration = [this](const QString &a, const QString &b) {
                Label10[0]->setText(a);
                refreshLabel(Label10[0]);
                Label10[1]->setText(b);
                refreshLabel(Label10[1]);
            };
            hooks.step = [this](const QString &s) {
                Label7_0->setText(s);
                refreshLabel(Label7_0);
            };
            // The index counts the lines handed over, which stand in the same order as the rows of
            // List2, so the declaration being worked on is the one highlighted.
            hooks.select = [this](int index) { List2->setCurrentRow(index); };
            stageDeclarations(lines, parts, hooks);
            endStaging();
            staging.commit();
        }
        // A run whose every declaration was left out has nothing to send: no file and no
        // summary, so its box names every row it left out.
        const bool allLeftOut =
            !AZIENDAESCLUSA.empty() &&
            std::all_of(AZIENDAESCLUSA.begin(), AZIENDAESCLUSA.end(), [](bool out) { return out; });
        // all_of is true for an empty range, which is why the test above first asks for at least
        // one entry. Files are written when something was generated and at least one declaration
        // was not left out.
        const bool writes = SWGENERATO == 1 && !allLeftOut;
        busy.reset();
        reportLeftOut(caption(), writes);
        busy.emplace();
        const QString drive = disketteDrive(DIRDESTINAZIONE);
        if (writes) {
            // The limit on records depends on the target, so it is set once the drive is known and
            // before either writer starts.
            MAXRECORD = drive.isEmpty() ? 7892 : DISKETTE_RECORDS;
            FloppyWriterContext context;
            context.declarations = lines;
            context.senderCode = Text1[0]->text();
            context.presentingCode = Text1[2]->text();
            context.presentingCfd = Text1[3]->text();
            context.caption = caption();
            context.progress = [this](const QString &a, const QString &b, const QString &c) {
                Label10[0]->setText(a);
                Label10[1]->setText(b);
                Label7_0->setText(c);
                refreshLabel(Label7_0);
            };
            // Empties List2 as the progress frame closes; the writer goes on with its own copy of
            // the lines in the context.
            context.closeProgress = [this] {
                FrameElab->hide();
                List2->clear();
            };
            // Holds a reference to the local cursor, so this function must not be called after the
            // run has ended. The cursor is taken away while the summary prints, as printing may
            // open a message box.
            context.printSummary = [this, &busy] {
                busy.reset();
                printSummary();
                busy.emplace();
            };
            if (drive.isEmpty()) {
                CREAFILEMOD770(context);
            } else {
                context.drive = drive;
                // Gives the diskette writer a way to put the target back on the archive, with the
                // drive and folder lists following.
                context.backToArchive = [this] { leaveDiskette(); };
                CREAFILEMOD770FLOPPY(context);
            }
        }
    } catch (const db::DbError &e) {
        busy.reset();
        MsgBox(QStringLiteral("Errore N.") + QString::number(e.number()) + CR + e.description(),
               vbCritical, caption());
        busy.emplace();
    } catch (const std::exception &e) {
        busy.reset();
        MsgBox(QString::fromUtf8(e.what()), vbCritical, caption());
        busy.emplace();
    }

    // Reached after an error too, so the progress frame does not stay over the lists. List2 has to
    // be empty before List1 is filled again from the table.
    List2->clear();
    Label7_0->clear();
    FrameElab->hide();
    try {
        CARICALISTAAZIENDE();
    } catch (const db::DbError &) {
    }
    busy.reset();
    AGGIORNALABINFODIREC();
    // Comes last, as it may move the target off a diskette and resets the very choices the run was
    // reading until now.
    ImpostaDefaultTutti();
}

// Counts the diskettes an export would need by staging the chosen declarations as a run does,
// adding up their records and deleting the staged rows. No file is written and the selection stays
// as it was, so the user can go on to the export itself.
void SUPMAGNE::cmdcalcfloppy_Click()
{
    hideLookUp();
    Label11->setText(QStringLiteral("Calcolo n.floppy per esportazione dati ") + tx::MODELLO);
    refreshLabel(Label11);
    if (List2->count() == 0) {
        MsgBox(QStringLiteral("ATTENZIONE !!! Nessuna dichiarazione selezionata") + CR +
                   QStringLiteral("Impossibile generare file per invio telematico"),
               vbCritical, caption());
        return;
    }
    bool anyPart = false;
    for (CheckBox *c : Check1)
        anyPart = anyPart || c->value() == 1;
    if (!anyPart) {
        MsgBox(QStringLiteral("ATTENZIONE !! Nessun modulo selezionato"), vbCritical, caption());
        return;
    }

    // Exactly the parts ticked: the count never adds the cover page the run adds for sending.
    const PartChoices parts = tickedParts();
    // The selection is copied as in cmdgenera_Click, so that the index given to the select hook
    // matches a row of List2.
    QStringList lines;
    for (int i = 0; i < List2->count(); ++i)
        lines << List2->item(i)->text();

    db::StagingOwner owner;
    db::PrintListOwner workList;
    const QString refused =
        QStringLiteral("Non e' possibile calcolare il numero dei floppy necessari");
    // The count fills the same tables as a run, so it needs the same hold on them. The
    // certifications' work list is taken only when the ticked parts call for it.
    if (!takeStagingOrSay(owner, caption(), refused) ||
        (parts.listsCertifications() && !takePrintListOrSay(workList, caption(), refused)))
        return;
    std::optional<kit::BusyCursor> busy(std::in_place);
    bool counted = false;
    double records = 0;
    try {
        db::Transaction staging(DATABASE);
        beginStaging(int(lines.size()));
        IMPOSTADIRECTORY();
        // The count is always for diskettes, whatever the present target is.
        MAXRECORD = DISKETTE_RECORDS;
        FrameElab->show();
        FrameElab->raise();
        Label7_0->setText(QStringLiteral("Totalizzazione record"));
        refreshLabel(Label7_0);
        // No step hook is given, so Label7_0 keeps the text set above for the whole count.
        StagingHooks hooks;
        hooks.caption = caption();
        hooks.declaration = [this](const QString &a, const QString &b) {
            Label10[0]->setText(a);
            refreshLabel(Label10[0]);
            Label10[1]->setText(b);
            refreshLabel(Label10[1]);
        };
        hooks.select = [this](int index) { List2->setCurrentRow(index); };
        stageDeclarations(lines, parts, hooks);
        endStaging();
        // Nothing the count staged survives it.
        DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO"));
        staging.commit();
        // Added up after the commit, from the figures in memory, which deleting the staged rows
        // does not touch.
        for (double n : NRECORDAZIENDA)
            records += n;
        // Set last, so that an error at any earlier point leaves it false and no number is shown.
        counted = true;
    } catch (const db::DbError &e) {
        busy.reset();
        MsgBox(QStringLiteral("Errore N.") + QString::number(e.number()) + CR + e.description(),
               vbCritical, caption());
        busy.emplace();
    } catch (const std::exception &e) {
        busy.reset();
        MsgBox(QString::fromUtf8(e.what()), vbCritical, caption());
        busy.emplace();
    }
    Label7_0->clear();
    FrameElab->hide();
    busy.reset();
    // After an error its message has already been shown, and there is no total to give.
    if (!counted)
        return;
    TESTOAPPOGGIO = QStringLiteral("Per esportare le dichiarazioni selezionate occorrono N.") +
                    QString::number(disketteCount(records)) + QStringLiteral(" floppy da 1.44 MB") +
                    CR + CR +
                    QStringLiteral("Prima di effettuare la 'creazione per l'esportazione dei "
                                   "dati' assicurarsi di avere") +
                    CR + QStringLiteral("il numero dei floppy richiesto e gia formattati");
    // The copies the count left out are named, with why: one whose original nobody has told is
    // asked about as the run begins, and written there if the clerk keeps it as a declaration of
    // its own, so that the count is then short.
    if (!DICHIARAZIONICOPIA.isEmpty()) {
        TESTOAPPOGGIO +=
            CR + CR + leftout::copiesCountHeading() + CR + CR + DICHIARAZIONICOPIA.join(CR);
        // Asks for each copy left out whether its original is still unknown, with the key cut from
        // the line as in cmdgenera_Click. One such copy is enough to add the notice.
        const bool open = std::any_of(
            DICHIARAZIONICOPIA.cbegin(), DICHIARAZIONICOPIA.cend(), [](const QString &line) {
                return loadedcopy::originalOpen(DATABASE, vb::Mid(line, 1, 3),
                                                vb::Mid(line, 5, 16).leftJustified(16, u' '));
            });
        if (open)
            TESTOAPPOGGIO += CR + CR + loadedcopy::openCopyCountNotice();
    }
    MsgBox(TESTOAPPOGGIO, vbInformation, caption());
}
