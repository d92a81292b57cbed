/*
 * Leads the clerk from a file on disk to a declaration stored in the archive, through three
 * frames: the file request, the list of its declarations and the load choice laid over that list.
 * CARICAFILE reads and stages the file and fills List1; a double click there opens the load
 * choice; CARICADICHIARAZIONE checks the company code, builds a new loadContext and hands over to
 * RICARICAMOD770, which runs the load and reports it. The staging table is held from the intake
 * for as long as the list is offered. Intake, context and the codes of the same fiscal code are
 * shared between these steps, so their order matters.
 */
#include "supricar_window.h"

#include "agent_codes.h"
#include "load_statements.h"

#include "declaration_list.h"
#include "declaration_rows.h"
#include "floppy_writer.h"
#include "left_out.h"
#include "loaded_copies.h"
#include "masks.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "shared_state.h"
#include "startup.h"
#include "ui/check_box.h"
#include "ui/drive_lists.h"
#include "ui/entry_box.h"
#include "ui/kit.h"
#include "ui/path_label.h"
#include "vb.h"

#include "database_access.h"
#include "db/db_error.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>

#include <optional>

using namespace platform;
using kit::Twips;

namespace {

const QString TITLE = QStringLiteral("Importa file dichiarazioni");
// This text is both shown and tested: the List2 handlers compare a line with it to tell the
// message from a declaration, so the line has to be added exactly as it stands here.
const QString NO_SAME_CF = QStringLiteral("Nessuna dichiarazione presente con stesso C.F.");
const QString WAIT_LOAD = QStringLiteral("Attendere prego.....acquisizione in corso");

// The file request and the declaration list take the same place in the window, so one has to be
// hidden for the other to be seen.
constexpr Twips FRAME_PLACE{120, 90, 11715, 5355};

// The item roles of a declaration's line that hold the rowids of its staged rows.
constexpr int FIRST_STAGED_ROW = Qt::UserRole;
constexpr int LAST_STAGED_ROW = Qt::UserRole + 1;

} // namespace

SUPRICAR::SUPRICAR(QWidget *parent) : TaskWindow(TITLE, parent)
{
    buildControls();
}

QString SUPRICAR::caption() const
{
    return windowTitle();
}

// Builds the frames first and connects the signals last, since the handlers reach into controls of
// more than one frame and setting up a control could otherwise call a handler before its controls
// exist.
void SUPRICAR::buildControls()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    kit::paint(central, kit::colour::black, kit::colour::taskBackground);

    // The file choice.
    FrameRichiesta = kit::frame(central, QStringLiteral("FrameRichiesta"), {}, FRAME_PLACE);
    Label1[0] = kit::label(
        FrameRichiesta, kit::indexed(QStringLiteral("Label1"), 0),
        QStringLiteral(
            " Selezioni per importazione file dichiarazioni (da tracciato ministeriale)"),
        {120, 180, 11475, 315}, kit::sans(9.75, true));
    kit::paint(Label1[0], kit::colour::white, kit::colour::darkBlue);
    Label3 = kit::label(FrameRichiesta, QStringLiteral("Label3"),
                        QStringLiteral(" Selezionare percorso archivio e nome file da importare"),
                        {120, 660, 5600, 285});
    Label6 = kit::label(FrameRichiesta, QStringLiteral("Label6"),
                        QStringLiteral("Drive selezionato"), {120, 990, 5600, 285});
    Label6->setFrameShape(QFrame::Box);
    QList<DriveListBox::Diskette> diskettes;
    // Each diskette drive is paired with the folder that stands for it; Drive1_Change asks for
    // that folder again when the drive is chosen.
    for (const QString &drive : disketteDrives())
        diskettes.append({drive, disketteFolder(drive)});
    Drive1 = new DriveListBox(diskettes, FrameRichiesta);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    kit::place(Drive1, {120, 1335, 5600, 315});
    Dir1 = new DirListBox(FrameRichiesta);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    kit::place(Dir1, {120, 1710, 5600, 2895});
    Label2 = kit::label(FrameRichiesta, QStringLiteral("Label2"),
                        QStringLiteral(" Nome file da importare (nome + eventuale estensione)"),
                        {5940, 660, 5655, 285});
    Text1 = new EntryBox(FrameRichiesta);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(kit::sans());
    Text1->setMaxLength(40);
    kit::place(Text1, {5940, 990, 5655, 315});
    Label4 = kit::label(
        FrameRichiesta, QStringLiteral("Label4"),
        QStringLiteral(
            "Se il drive selezionato per il ricarico e' il drive 'A:\\' per poter gestire "
            "l'importazione di un file ministeriale salvato su piu floppy con lo stesso "
            "nome, la procedura chiedera' in automatico, a fine lettura di ogni "
            "supporto, l'esistenza di ulteriori floppy da ricaricare"),
        {5940, 1440, 5655, 1500});
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    kit::foreground(Label4, kit::colour::red);
    CmdConferma[0] = kit::button(FrameRichiesta, kit::indexed(QStringLiteral("CmdConferma"), 0),
                                 QStringLiteral("&Conferma"), {5940, 3150, 1800, 450});
    cmduscita[0] = kit::button(FrameRichiesta, kit::indexed(QStringLiteral("cmduscita"), 0),
                               QStringLiteral("Esci"), {9795, 3150, 1800, 450});
    Label5 = kit::label(FrameRichiesta, QStringLiteral("Label5"),
                        QStringLiteral("Attendere prego.....caricamento in corso"),
                        {5940, 3900, 5655, 315}, kit::sans(9.75, true));
    kit::foreground(Label5, kit::colour::red);

    // The declaration list.
    FrameDich = kit::frame(central, QStringLiteral("FrameDich"), {}, FRAME_PLACE);
    Label1[1] = kit::label(FrameDich, kit::indexed(QStringLiteral("Label1"), 1),
                           QStringLiteral(" Dichiarazioni presenti nel file selezionato"),
                           {120, 120, 11475, 315}, kit::sans(9.75, true));
    kit::paint(Label1[1], kit::colour::white, kit::colour::darkBlue);
    Label7 = kit::label(FrameDich, QStringLiteral("Label7"), reload::LIST_HEADING,
                        {120, 435, 11475, 255}, kit::courier());
    List1 = kit::list(FrameDich, QStringLiteral("List1"), {120, 690, 11475, 3555});
    // With sorting on, a line goes to its sorted place as it is inserted, so a row number holds
    // only until the list next changes. What belongs to a declaration is therefore kept on its
    // item.
    List1->setSortingEnabled(true);
    Label11 = kit::label(FrameDich, QStringLiteral("Label11"),
                         QStringLiteral(" Doppio click sulla dichiarazione da caricare"),
                         {120, 4440, 6900, 285});
    CmdSelPrec[0] = kit::button(FrameDich, kit::indexed(QStringLiteral("CmdSelPrec"), 0),
                                QStringLiteral("&Selezioni precedenti"), {7200, 4680, 2295, 450});
    cmduscita[1] = kit::button(FrameDich, kit::indexed(QStringLiteral("cmduscita"), 1),
                               QStringLiteral("Esci"), {9795, 4680, 1800, 450});

    // The load choice, over the list.
    FrameSelezCaric =
        kit::frame(FrameDich, QStringLiteral("FrameSelezCaric"), {}, {120, 690, 11475, 3555});
    // This frame is a child of FrameDich and covers exactly the place of List1, so the list keeps
    // its current line underneath, and CARICADICHIARAZIONE reads the declaration from that line.
    Label9 = kit::label(FrameSelezCaric, QStringLiteral("Label9"), {}, {60, 90, 11355, 285},
                        kit::sans(8.25, true));
    kit::paint(Label9, kit::colour::black, kit::colour::yellow);
    Label10 =
        kit::label(FrameSelezCaric, QStringLiteral("Label10"),
                   QStringLiteral(" Dichiarazioni presenti per il codice fiscale selezionato"),
                   {60, 420, 6135, 255});
    List2 = kit::list(FrameSelezCaric, QStringLiteral("List2"), {60, 675, 6135, 1455});
    Label8 = kit::label(FrameSelezCaric, QStringLiteral("Label8"),
                        QStringLiteral("Codice azienda da attribuire"), {6360, 450, 2700, 285});
    Text2 = new EntryBox(FrameSelezCaric);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFont(kit::sans());
    Text2->setMaxLength(3);
    Text2->setAlignment(Qt::AlignRight);
    kit::place(Text2, {9120, 420, 735, 315});
    const char *const checks[4] = {"Accoda righi Q.ST", "Accoda certif.lav.dip.",
                                   "Accoda certif.lav.aut.",
                                   "Sostituisci frontespizio (Solo in presenza di frontespizio)"};
    // The boxes stand 300 twips apart, at 840, 1140, 1440 and 1740. Their order is fixed by use:
    // CARICADICHIARAZIONE copies index 0 to 3 into Check1 to Check4 of the load context.
    for (int i = 0; i < 4; ++i) {
        Check[i] = new CheckBox(QString::fromLatin1(checks[i]), FrameSelezCaric);
        Check[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        Check[i]->setFont(kit::sans());
        kit::place(Check[i], {6360, 840 + 300 * i, 5040, 285});
    }
    Label12 = kit::label(
        FrameSelezCaric, QStringLiteral("Label12"),
        QStringLiteral("  Selezionare dalla lista la dichiarazione che si vuole sovrascrivere  "
                       "oppure attribuire un nuovo codice azienda per crearne una nuova"),
        {60, 2220, 11355, 540});
    Label12->setWordWrap(true);
    kit::foreground(Label12, kit::colour::darkBlue);
    // Label14 lies in the same place as Label12: the instructions give way to the progress text
    // during a load, and whoever shows one has to hide the other.
    Label14 = kit::label(FrameSelezCaric, QStringLiteral("Label14"), {}, {60, 2220, 11355, 540},
                         kit::sans(8.25, true));
    Label14->setWordWrap(true);
    kit::foreground(Label14, kit::colour::red);
    Command1 = kit::button(FrameSelezCaric, QStringLiteral("Command1"),
                           QStringLiteral("Guida per il ricarico"), {60, 2925, 2400, 450});
    CmdConferma[1] = kit::button(FrameSelezCaric, kit::indexed(QStringLiteral("CmdConferma"), 1),
                                 QStringLiteral("&Conferma"), {6360, 2925, 1800, 450});
    CmdSelPrec[1] = kit::button(FrameSelezCaric, kit::indexed(QStringLiteral("CmdSelPrec"), 1),
                                QStringLiteral("&Altra dichiarazione"), {8400, 2925, 2295, 450});

    // Wraps a member handler so that it runs inside kit::guard under the window's caption. The
    // steps that work on files or the database are connected through it; the plain screen handlers
    // are connected directly.
    const auto guarded = [this](auto handler) {
        return [this, handler] { kit::guard(caption(), [this, handler] { (this->*handler)(); }); };
    };
    connect(CmdConferma[0], &QPushButton::clicked, this, guarded(&SUPRICAR::CARICAFILE));
    connect(CmdConferma[1], &QPushButton::clicked, this, guarded(&SUPRICAR::CARICADICHIARAZIONE));
    connect(CmdSelPrec[0], &QPushButton::clicked, this, [this] { CmdSelPrec_Click(0); });
    connect(CmdSelPrec[1], &QPushButton::clicked, this, [this] { CmdSelPrec_Click(1); });
    for (QPushButton *exit : cmduscita)
        connect(exit, &QPushButton::clicked, this, [this] { close(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    kit::onLineClick(List1, [this] { List1_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, guarded(&SUPRICAR::List1_DblClick));
    kit::onLineClick(List2, [this] { List2_Click(); });
    connect(List2, &QListWidget::itemDoubleClicked, this, [this] { List2_DblClick(); });
    connect(Dir1, &DirListBox::Change, this, [this] { Dir1_Change(); });
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    // Where the focus goes as a frame gives way to the next: from the file request to the list of
    // its declarations, back from the list to the file name, and from the load choice to the list
    // on the declaration worked on.
    kit::focusOnHide(FrameRichiesta, [this] { return List1; });
    kit::focusOnHide(FrameDich, [this] { return Text1; });
    kit::focusListOnHide(FrameSelezCaric, FrameDich);
    // Codes up to 31 are control keys such as Backspace (8) and pass unchanged; anything above is
    // turned to upper case, so "a" is entered as "A".
    Text1->setKeyPress([](int &key) {
        if (key > 31)
            key = QChar(key).toUpper().unicode();
    });
    Text2->setKeyPress([this](int &key) { key = MASCHERANUMERO(*Text2, key, 0, 0, 3, 0); });
}

// Opens the window at the file request. The frames are all hidden before the window is shown, so
// none flashes up, and the request appears only after openDatabaseOrEnd has returned, since
// confirming a file needs the database.
void SUPRICAR::load()
{
    resetSharedState();
    impostaposizioni();
    commonStartUp();
    show();
    DIRDESTINAZIONE = DIRARCHIVI;
    IMPOSTADIRECTORY();
    AGGIORNALABINFODIREC();
    backToArchive();
    openDatabaseOrEnd(caption());
    panel1()->setText(QStringLiteral("Release ") + vb::Trim(releaseLabel()));
    panel2()->clear();
    FrameRichiesta->show();
    Text1->setText(QString());
    Text1->setFocus();
}

// Puts the window in its starting state with every frame hidden; the caller decides which one to
// show. Label11 and the first CmdSelPrec button are shown again because List1_DblClick hides them.
void SUPRICAR::impostaposizioni()
{
    Label5->hide();
    FrameRichiesta->hide();
    FrameDich->hide();
    FrameSelezCaric->hide();
    Text1->setText(QString());
    CmdSelPrec[0]->show();
    Label11->show();
    Label9->clear();
    Label14->hide();
    Label14->clear();
}

// Makes the folder end in a slash, as the file's name is joined straight onto it. "/data" becomes
// "/data/", and a second call leaves that alone, so the callers may repeat it freely.
void SUPRICAR::IMPOSTADIRECTORY()
{
    if (!vb::Trim(DIRDESTINAZIONE).endsWith(QLatin1Char('/')))
        DIRDESTINAZIONE += QLatin1Char('/');
}

void SUPRICAR::AGGIORNALABINFODIREC()
{
    kit::showPath(Label6, QStringLiteral(" "), vb::Trim(DIRDESTINAZIONE));
    // Drawn at once rather than at the next turn of the event loop, so the label is right even
    // when a long step follows.
    Label6->repaint();
}

// Returns drive, folder list and DIRDESTINAZIONE to the archive together. Choosing entry 0 would
// otherwise call Drive1_Change, which itself calls this method when a drive cannot be read; the
// blocked signal and the handlingDrive flag keep the two from calling each other in turn.
void SUPRICAR::backToArchive()
{
    handlingDrive = true;
    {
        const QSignalBlocker quiet(Drive1);
        Drive1->setCurrentIndex(0);
    }
    Dir1->setPath(DIRARCHIVI);
    // The path is read back from the list rather than copied from DIRARCHIVI, so the destination
    // is the folder the list really shows.
    DIRDESTINAZIONE = Dir1->path();
    IMPOSTADIRECTORY();
    AGGIORNALABINFODIREC();
    handlingDrive = false;
}

void SUPRICAR::Dir1_Change()
{
    DIRDESTINAZIONE = Dir1->path();
    IMPOSTADIRECTORY();
    AGGIORNALABINFODIREC();
}

// Moves the folder list to the chosen drive. If its folder is missing or unreadable, the clerk is
// told and everything goes back to the archive, so DIRDESTINAZIONE does not stay on a drive that
// has no usable folder.
void SUPRICAR::Drive1_Change()
{
    if (handlingDrive)
        return;
    const QString drive = Drive1->drive();
    const bool diskette = drive == QLatin1String("A:") || drive == QLatin1String("B:");
    // A: and B: are letters that stand for a folder looked up elsewhere; for any other entry the
    // text of the line is itself the folder.
    const QString folder = diskette ? disketteFolder(drive) : Drive1->currentText();
    if (folder.isEmpty() || !QDir(folder).exists() || !QDir(folder).isReadable()) {
        MsgBox(QStringLiteral("Nessun supporto nel drive ") + vb::UCase(drive), vbInformation,
               caption());
        backToArchive();
        return;
    }
    Dir1->setPath(folder);
    // Called directly so that DIRDESTINAZIONE follows the new folder whether or not setPath gives
    // a Change signal of its own.
    Dir1_Change();
}

QString SUPRICAR::typedName() const
{
    return vb::Trim(Text1->text());
}

// Runs one reading step with the frame disabled and the waiting label shown, and turns an
// exception into a message and a false result. `earlier` is the number of diskettes already read,
// which the messages take into account: 2 while the third is being read. Both the good and the
// failed path reach the lines that restore the frame.
bool SUPRICAR::readStep(const std::function<void()> &step, int earlier)
{
    kit::BusyCursor busy;
    // Disabled for the reading, the button that started it has the focus back when it is over.
    const kit::FocusKept pressed;
    FrameRichiesta->setEnabled(false);
    Label5->show();
    Label5->repaint();
    bool done = false;
    try {
        step();
        done = true;
    } catch (const reload::FramingError &e) {
        // Handlers are tried in order, so the framing error, which has a message built from the
        // file's name and its own details, must stay ahead of the general one.
        MsgBox(reload::framingMessage(typedName(), e, earlier), vbCritical, caption());
    } catch (const std::exception &e) {
        MsgBox(kit::describeError(e) + CR + CR + reload::nothingLoaded(earlier), vbCritical,
               caption());
    }
    Label5->hide();
    Label5->repaint();
    FrameRichiesta->setEnabled(true);
    return done;
}

// Reads the named file, over several diskettes if need be, then stages it and shows its list. The
// bytes are gathered first and the table is written only by the last step, so a refusal while
// reading ends the method before stageFiles is called.
void SUPRICAR::CARICAFILE()
{
    if (typedName().isEmpty()) {
        MsgBox(QStringLiteral("Inserire nome file da importare"), vbInformation, caption());
        Text1->setText(QString());
        Text1->setFocus();
        return;
    }
    // Only the sentence with the path is put in capitals; `last`, the advice that follows after a
    // blank line, is added as it is given.
    const auto missing = [this](const QString &last) {
        return vb::UCase(QStringLiteral("Il file ") + DIRDESTINAZIONE + typedName()) + CR + CR +
               last;
    };
    // The name is typed in capitals; the file is found whatever the case of its name.
    const auto found = [this] { return findFile(DIRDESTINAZIONE, typedName()); };
    // The search is run again at each use, since the folder's contents change as diskettes are
    // swapped.
    if (!ESISTEFILE(found())) {
        MsgBox(missing(QStringLiteral("Non esiste...inserire nome file corretto")), vbInformation,
               caption());
        Text1->setText(QString());
        Text1->setFocus();
        return;
    }
    // The reload owns the staging table from its intake for as long as its list is offered.
    if (!takeStagingOrSay(staging, caption(),
                          QStringLiteral("Non e' possibile importare il file dichiarazioni")))
        return;
    bool listed = false;
    // Every way out below releases the staging table unless the list was really shown, including
    // an exception. `listed` is declared before the guard so that it still exists when the guard
    // looks at it.
    const auto letGo = qScopeGuard([this, &listed] {
        if (!listed)
            staging.release();
    });
    // Kept because beginLoad replaces the whole intake, count included; a failed reading puts this
    // number back.
    const int readBefore = intake.SWRECORDLETTI;
    // The copy of the file read before goes with it.
    loadContext.intake.reset();
    intake = reload::beginLoad(DATABASE);
    FILEDARICARICARE = found();
    // The diskettes of a file are read and checked one by one and staged together once all are
    // read: a refused diskette leaves nothing of the file staged.
    QList<QByteArray> diskettes;
    // The count passed on is taken before the step runs, so it is the number of diskettes already
    // held. A diskette that fails throws before append and adds nothing to the list.
    const auto readDiskette = [&] {
        return readStep([&] { diskettes.append(reload::readChecked(FILEDARICARICARE)); },
                        int(diskettes.size()));
    };
    bool whole = readDiskette();
    if (whole && disketteDrive(DIRDESTINAZIONE) == QLatin1String("A:")) {
        bool more = MsgBox(QStringLiteral("Il file in caricamento continua su altri floppy ?"),
                           vbQuestion + vbYesNo, caption()) == vbYes;
        // Each round ends in one of four ways. A diskette read well leads to the question again; a
        // refused one clears `whole` and ends the loop; a missing file answered with OK goes round
        // again with `more` still true; and one answered with Cancel ends the loop with `whole`
        // still true, so the diskettes read until then go on to be staged.
        while (more) {
            MsgBox(QStringLiteral("Inserire floppy successivo e premere OK"), vbInformation,
                   caption());
            if (ESISTEFILE(found())) {
                FILEDARICARICARE = found();
                if (!readDiskette()) {
                    whole = false;
                    break;
                }
                more = MsgBox(QStringLiteral("Il file in caricamento continua su altri floppy ?"),
                              vbQuestion + vbYesNo, caption()) == vbYes;
            } else if (MsgBox(missing(QStringLiteral("Non esiste...inserire floppy corretto")),
                              vbInformation + vbOKCancel, caption()) == vbCancel) {
                break;
            }
        }
    }
    // A file without a declaration is said so, and the list of the file before stays.
    const auto stage = [&] {
        // The check comes before stageFiles so that, when it throws, readStep reports it and the
        // staging call is not reached.
        reload::checkDeclarations(diskettes);
        reload::stageFiles(DATABASE, diskettes, intake, true);
    };
    // The staging step is not tried at all when a diskette was refused, because the left side
    // already settles the condition.
    if (!whole || !readStep(stage, 0)) {
        intake.SWRECORDLETTI = readBefore;
        return;
    }
    if (intake.SWRECORDLETTI != 0) {
        LISTADARICARICARE();
        FrameRichiesta->hide();
        FrameDich->show();
        listed = true;
    }
}

void SUPRICAR::LISTADARICARICARE()
{
    List1->clear();
    // Each line keeps where its declarant's staged rows lie, so that its load reads those alone.
    for (const reload::ListedDeclaration &declaration :
         reload::listDeclarations(DATABASE, intake.staged.get())) {
        // Giving List1 as parent inserts the line at its sorted place and makes the list its
        // owner. The row range is set on the item afterwards and moves with it wherever the
        // sorting puts it.
        auto *item = new QListWidgetItem(declaration.line, List1);
        item->setData(FIRST_STAGED_ROW, declaration.rows.first);
        item->setData(LAST_STAGED_ROW, declaration.rows.last);
    }
}

// The declarations in List2 belong to the line chosen before, so a click on another line empties
// them; they are read again on the double click.
void SUPRICAR::List1_Click()
{
    List2->clear();
}

// Opens the load choice for the current line, or only tells the clerk that it has been loaded
// already. The same-code list is filled before the frame appears, as the code check in
// CARICADICHIARAZIONE relies on the codes gathered with it.
void SUPRICAR::List1_DblClick()
{
    QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    const QString line = item->text();
    // The first 22 characters of a line hold its state mark, and RICARICAMOD770 writes the
    // acquired mark there after a load, so this test keeps a declaration from being loaded twice
    // from one list.
    if (vb::Left(vb::Trim(line), 22) == reload::PREFISSOACQUISITA) {
        // Characters 40 to 69 hold the name and 23 to 38 the fiscal code. Where the name is only
        // the text for a missing cover page, the fiscal code is what the message shows.
        const QString text = vb::Trim(vb::Mid(line, 40, 30)) == reload::NO_COVER_PAGE
                                 ? vb::Trim(vb::Mid(line, 23, 16))
                                 : reload::lineDescription(line);
        MsgBox(QStringLiteral("Dichiarazione ") + text + QStringLiteral(" gia' acquisita"),
               vbCritical, caption());
        List2->clear();
        return;
    }
    caricalistadichesi();
    // Two declarations of one fiscal code are told apart by their place in the file.
    const QString ordinal = reload::lineOrdinal(line);
    // From character 23, 47 characters reach to 69, which takes the fiscal code, the gap after it
    // and the name in one piece.
    Label9->setText(QStringLiteral(" Dichiarazione in caricamento: ") + vb::Mid(line, 23, 47) +
                    (ordinal.isEmpty() ? QString() : QStringLiteral(" ") + ordinal));
    FrameRichiesta->hide();
    FrameSelezCaric->show();
    FrameSelezCaric->raise();
    kit::giveFocus(Text2);
    CmdSelPrec[0]->hide();
    Label11->hide();
    AZZERASELEZ();
}

// Fills two things that must agree: List2, which the clerk sees, and CODICISTESSOCF, the same
// company codes as numbers. With no current line the fiscal code is empty. Both are cleared first,
// so nothing of an earlier declaration remains.
void SUPRICAR::caricalistadichesi()
{
    List2->clear();
    CODICISTESSOCF.clear();
    QListWidgetItem *item = List1->currentItem();
    const QString cfd = item ? reload::lineFiscalCode(item->text()) : QString();
    db::Recordset rs = DATABASE.openQuery(
        QStringLiteral("SELECT CODAZI, CFD, FR_2, FR_3, FR_14 FROM FRONTESPIZIO WHERE CFD = ? "
                       "ORDER BY CFD, CODAZI"),
        {cfd});
    for (; !rs.eof(); rs.moveNext()) {
        // When FR_14 is filled, the name is FR_3 and the initial of FR_2: "ALFA" and "BETA" give
        // "ALFA B.". Otherwise it is the first 30 characters of FR_3.
        const QString name = !rs.text(QStringLiteral("FR_14")).isEmpty()
                                 ? rs.text(QStringLiteral("FR_3")) + QStringLiteral(" ") +
                                       vb::Left(rs.text(QStringLiteral("FR_2")), 1) +
                                       QStringLiteral(".")
                                 : vb::Left(rs.text(QStringLiteral("FR_3")), 30);
        // The code is padded to three characters and put first because List2_DblClick takes the
        // left three characters of the line as the code; a change to this layout has to be made
        // there too.
        List2->addItem(vb::Left(rs.text(QStringLiteral("CODAZI")) + vb::Space(3), 3) +
                       QStringLiteral(" ") +
                       vb::Left(vb::Trim(rs.text(QStringLiteral("CFD"))) + vb::Space(16), 16) +
                       QStringLiteral(" ") + vb::Left(vb::Trim(name) + vb::Space(30), 30));
        // Kept as a number so that "007" in the archive and a typed "7" compare equal.
        CODICISTESSOCF.append(int(vb::Val(rs.text(QStringLiteral("CODAZI")))));
    }
    rs.close();
    if (CODICISTESSOCF.isEmpty())
        List2->addItem(NO_SAME_CF);
}

// A single click only empties the code box; the double click fills it. Neither does anything on
// the line saying that no declaration was found.
void SUPRICAR::List2_Click()
{
    QListWidgetItem *item = List2->currentItem();
    if (item && vb::Trim(item->text()) != NO_SAME_CF)
        Text2->setText(QString());
}

void SUPRICAR::List2_DblClick()
{
    QListWidgetItem *item = List2->currentItem();
    if (item && vb::Trim(item->text()) != NO_SAME_CF)
        Text2->setText(vb::Left(item->text(), 3));
}

void SUPRICAR::AZZERASELEZ()
{
    Text2->setText(QString());
    for (CheckBox *c : Check)
        c->setValue(0);
}

// Checks the company code, builds the context of the load, puts the needed questions to the clerk
// and starts the load. Nothing is loaded before the last step. A missing or taken code leaves the
// load choice open to be corrected, while giving no answer about the original goes back to the
// list.
void SUPRICAR::CARICADICHIARAZIONE()
{
    // An empty box gives 0, as "000" does, and 0 is not accepted as a company code.
    const int number = int(vb::Val(vb::Trim(Text2->text())));
    if (number == 0) {
        MsgBox(QStringLiteral("Manca codice azienda"), vbInformation, caption());
        Text2->setFocus();
        return;
    }
    // The code is brought to the three digits used in the archive: 7 gives "0007", whose last
    // three characters are "007".
    const QString code = vb::Right(QStringLiteral("000") + QString::number(number), 3);
    // A code is the declaration's own when a declaration of the same fiscal code holds it; any
    // other code some row carries (a declaration's, an agent's, a payee or a row left under it)
    // keeps it. The refusal names what carries it, as a code left only under payees or rows of a
    // company with no cover page shows in no list, and the first code free.
    const QStringList carriers = CODICISTESSOCF.contains(number)
                                     ? QStringList()
                                     : reload::companyCodeCarriers(DATABASE, code);
    // An empty list means that the code may be used: either it belongs to this fiscal code
    // already, in which case the search was not made, or nothing carries it.
    if (!carriers.isEmpty()) {
        const QString free = reload::firstFreeCompanyCode(DATABASE);
        MsgBox(QStringLiteral("Codice azienda: ") + code +
                   QStringLiteral(" gia' attribuito...utilizzare altra numerazione ") + CR + CR +
                   QStringLiteral("Il codice ") + code + QStringLiteral(" e' presente in: ") +
                   carriers.join(QStringLiteral(", ")) + CR +
                   (free.isEmpty() ? QStringLiteral("Nessun codice libero")
                                   : QStringLiteral("Primo codice libero: ") + free),
               vbInformation, caption());
        Text2->setText(QString());
        Text2->setFocus();
        return;
    }
    QListWidgetItem *item = List1->currentItem();
    if (!item) {
        MsgBox(QStringLiteral("Nessuna dichiarazione selezionata"), vbInformation, caption());
        return;
    }
    // The loaders' statements serve the next load too.
    const std::shared_ptr<reload::LoadStatements> statements = loadContext.statements;
    loadContext = reload::LoadContext();
    loadContext.statements = statements;
    loadContext.intake = intake.staged;
    loadContext.modules = intake.modules;
    loadContext.CODAZICARICO = code;
    loadContext.CFDCARICO = reload::lineFiscalCode(item->text());
    loadContext.listLine = item->text();
    // The range stored on the line by LISTADARICARICARE limits the load to this declarant's rows,
    // which matters when one fiscal code occurs more than once in the file.
    loadContext.rows = {item->data(FIRST_STAGED_ROW).toLongLong(),
                        item->data(LAST_STAGED_ROW).toLongLong()};
    loadContext.Check1 = Check[0]->value() == 1;
    loadContext.Check2 = Check[1]->value() == 1;
    loadContext.Check3 = Check[2]->value() == 1;
    loadContext.Check4 = Check[3]->value() == 1;
    // An invalid or null result means that no cover page has both this code and this fiscal code.
    // The test is repeated below wherever a new declaration and an existing one are treated
    // differently.
    const QVariant existing = DATABASE.scalar(
        QStringLiteral("SELECT CODAZI FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = ?"),
        {loadContext.CODAZICARICO, loadContext.CFDCARICO});
    // The declaration as read here, the list's or the one just found, or the code found free: the
    // load checks it stands so once the clerk has answered, as another program may change it
    // meanwhile.
    loadContext.read = CODICISTESSOCF.contains(number) || (existing.isValid() && !existing.isNull())
                           ? reload::LoadContext::Read::CoverPage
                           : reload::LoadContext::Read::FreeCode;
    // Emptied here because chooseOriginal fills it only when a question was answered; on its early
    // returns the list of the last load would otherwise go into the closing message.
    answered.clear();
    if (!chooseOriginal(existing.isValid() && !existing.isNull())) {
        MsgBox(QStringLiteral("Caricamento annullato: ") + reload::NOTHING_LOADED, vbInformation,
               caption());
        List2->clear();
        CmdSelPrec_Click(1);
        return;
    }
    // Only a declaration already in the archive has rows to append to or replace, so a new one is
    // loaded without this confirmation.
    if (existing.isValid() && !existing.isNull()) {
        const auto option = [](bool append, const char *what) {
            return QString::fromLatin1(what) +
                   (append ? QStringLiteral(" verranno accodati a quelli esistenti")
                           // A part goes only for the declarant and the agents whose rows of
                           // it the file carries: the rest keep theirs.
                           : QStringLiteral(" verranno cancellati (per il dichiarante e i "
                                            "sostituti di cui il file li contiene)")) +
                   CR;
        };
        // The file cannot tell apart the codes of one fiscal code: the clerk hears where its rows
        // go before answering. The staged rows read for it are read again by the load.
        const QStringList shared = reload::agentCodesAhead(DATABASE, loadContext);
        loadContext.staged.reset();
        const QString question = QStringLiteral("Dichiarazione:") +
                                 vb::Trim(loadContext.CODAZICARICO) + QStringLiteral(" ") +
                                 vb::Trim(loadContext.CFDCARICO) + QStringLiteral(" esistente") +
                                 CR + CR + QStringLiteral("Opzioni di ricarico selezionate:") + CR +
                                 CR + option(loadContext.Check1, "Righi quadro ST") +
                                 option(loadContext.Check2, "Certificati lavoro dipendente") +
                                 option(loadContext.Check3, "Certificati lavoro autonomo") + CR +
                                 (shared.isEmpty() ? QString() : shared.join(CR + CR) + CR + CR) +
                                 reload::WRITE_UNTRUNCATED + CR + CR +
                                 QStringLiteral("Le impostazioni evidenziate sono corrette ?") + CR;
        // Any answer but yes returns with the load choice still open and its code and checks as
        // they were, so the clerk can change an option and confirm again.
        if (MsgBox(question, vbQuestion + vbYesNo, caption()) != vbYes)
            return;
    }
    RICARICAMOD770();
    // The screen goes back to the list after any load, whether it was stored, stopped or failed,
    // as RICARICAMOD770 has already given its messages by then.
    List2->clear();
    CmdSelPrec_Click(1);
}

// Settles whether the file is a copy of another declaration, and returns false only when the clerk
// closes the question without an answer. `offered` has three states for the load: unset when an
// existing declaration needs no question, an empty list when no candidate was found, and otherwise
// the company codes put to the clerk.
bool SUPRICAR::chooseOriginal(bool existing)
{
    loadContext.original = {};
    loadContext.offered.reset();
    loadContext.filePayees.clear();
    // Over a declaration of the archive the question is asked only where it is a copy whose
    // original nobody has told: any other keeps what it is.
    if (existing &&
        !loadedcopy::originalOpen(DATABASE, loadContext.CODAZICARICO, loadContext.CFDCARICO))
        return true;
    // The first search goes without payees. The file's payees are read, and the search made again
    // with them, only if that search finds something or the declaration exists, so a plain new
    // declaration skips the reading.
    QList<loadedcopy::Original> originals =
        loadedcopy::originals(DATABASE, loadContext.CODAZICARICO, loadContext.CFDCARICO, {});
    // Where the question is asked, a declaration of another fiscal code holding rows of every
    // payee of the file is offered too: the original merged into it, or given its code.
    if (!originals.isEmpty() || existing) {
        loadContext.filePayees = reload::filePayeesOf(DATABASE, loadContext);
        originals = loadedcopy::originals(DATABASE, loadContext.CODAZICARICO, loadContext.CFDCARICO,
                                          loadContext.filePayees);
    }
    // What the clerk answers about, or that nothing was to be asked: the load checks it holds.
    loadContext.offered = QStringList();
    for (const loadedcopy::Original &o : originals)
        loadContext.offered->append(o.codazi);
    // A new declaration with no candidates needs no question. An existing one whose original is
    // still open is asked about even with an empty list.
    if (originals.isEmpty() && !existing)
        return true;
    // The name the file carries, beside those of the archive: a branch is told from its head
    // office so.
    const QString heading = QStringLiteral("Il file porta la dichiarazione di ") +
                            vb::Mid(loadContext.listLine, 40, 30).simplified() +
                            QStringLiteral(" (codice fiscale ") + vb::Trim(loadContext.CFDCARICO) +
                            QStringLiteral("), da caricare con il codice azienda ") +
                            loadContext.CODAZICARICO + u'.';
    const std::optional<loadedcopy::Answer> answer =
        loadedcopy::ask(caption(), heading, loadContext.CODAZICARICO, originals);
    if (!answer)
        return false;
    loadContext.original = *answer;
    // Kept beside the answer because the closing message of RICARICAMOD770 is built from the
    // candidates as the clerk saw them.
    answered = originals;
    return true;
}

// Lets go of what the window holds on the database: the prepared statements carried from load to
// load and its hold on the staging table.
void SUPRICAR::closeTables()
{
    loadContext.statements.reset();
    staging.release();
}

// Runs the load and shows its outcome. The work is done inside an inner block so that the busy
// cursor has ended before the closing messages appear, and RIGACARICATA is declared outside it
// because the last message needs the line's text.
void SUPRICAR::RICARICAMOD770()
{
    QString RIGACARICATA;
    {
        // Optional so that the cursor can be ended and begun again in mid-load; it is created busy
        // here and ends with the block at the latest.
        std::optional<kit::BusyCursor> busy(std::in_place);
        // Rows the file brings that meet rows the same fiscal code certifies in another
        // declaration are the clerk's to choose before anything is stored; while the clerk
        // chooses nothing is being worked on.
        const declrows::ChoiceAsk clerk = declrows::askClerk(caption());
        // The callback refers to `busy` and `clerk`, which live only in this block, so it may be
        // called only while the load below is running. After a refusal the cursor is not set busy
        // again.
        loadContext.ask = [&](rowchoice::Choice &choice) {
            busy.reset();
            const bool confirmed = clerk(choice);
            if (confirmed)
                busy.emplace();
            return confirmed;
        };
        Label12->hide();
        Label12->repaint();
        Label14->setText(WAIT_LOAD);
        Label14->show();
        // The labels are repainted by hand because the load runs inside this handler, and the
        // window would not otherwise be redrawn before it returns to the event loop.
        Label14->repaint();
        loadContext.progress = [this](const QString &text) {
            Label14->setText(text);
            Label14->repaint();
        };
        const int INDICELISTA = List1->currentRow();
        try {
            reload::RICARICAMOD770(DATABASE, loadContext);
        } catch (const reload::LoadFailed &e) {
            // A failed load puts the instructions back and returns before the list is touched, so
            // the line keeps its state and can be chosen again.
            Label14->hide();
            Label12->show();
            MsgBox(e.text, vbCritical, e.title);
            return;
        }
        // The line is replaced only when the load reports something stored. Its text from
        // character 23 on is copied before the item is deleted, and the acquired mark takes the
        // place of the first 22 characters.
        if (loadContext.SWCARICATO == 1) {
            QListWidgetItem *line = List1->item(INDICELISTA);
            RIGACARICATA = vb::Mid(line->text(), 23);
            // takeItem hands ownership to the caller, hence the delete; `line` must not be used
            // after this.
            delete List1->takeItem(INDICELISTA);
            // The new item carries no row range. It needs none, since List1_DblClick turns away a
            // line with this mark before a load can ask for its rows.
            auto *loaded = new QListWidgetItem(reload::PREFISSOACQUISITA + RIGACARICATA, List1);
            // The line worked on stays the current one, wherever the sorted list puts it.
            List1->setCurrentItem(loaded);
        }
        Label14->hide();
        Label14->repaint();
        Label12->show();
        Label12->repaint();
    }
    // A load the clerk stopped gets this one message, and notices gathered on the way are not
    // shown.
    if (loadContext.stopped) {
        MsgBox(QStringLiteral("Caricamento annullato: ") + reload::NOTHING_LOADED, vbInformation,
               caption());
        return;
    }
    // Notices and listings are shown before the test of SWCARICATO, so the clerk reads them even
    // when the load stored nothing.
    for (const QString &notice : loadContext.notices)
        MsgBox(notice, vbInformation, caption());
    for (const QString &listing : loadContext.listings)
        MsgBox(listing, vbInformation + platform::msgListing, caption());
    if (loadContext.SWCARICATO != 1)
        return;
    // A declaration loaded beside another cover page of its fiscal code is named with the steps
    // that leave one declaration of the code for the telematic file; a fault reading them leaves
    // the notice unsaid, the load being done.
    const QString met = rowchoice::report(loadContext.met);
    // Once the clerk told what the file is, the box says what was recorded, and no longer asks
    // him to tell a copy from another company.
    using Kind = loadedcopy::Answer::Kind;
    QString beside =
        loadedcopy::answeredNotice(loadContext.original, loadContext.CODAZICARICO, answered);
    if (loadContext.original.kind != Kind::CopyOf) {
        try {
            const QString shared = leftout::reloadedBesideNotice(
                sharedFiscalCodes(DATABASE, {loadContext.CFDCARICO}), loadContext.CODAZICARICO,
                loadContext.original.kind == Kind::Own);
            // With either text empty the two are simply joined, which gives the other one alone;
            // the blank line goes in only between two real texts.
            beside =
                beside.isEmpty() || shared.isEmpty() ? beside + shared : beside + CR + CR + shared;
        } catch (const db::DbError &) {
        }
    }
    // The mark is put back in front of the saved text because lineDescription expects a whole list
    // line. The box gets plainer as there is less to say: an exclamation when another declaration
    // is involved, a listing when only met rows are reported, and simple information when there is
    // neither.
    MsgBox(QStringLiteral("Dichiarazione:") +
               reload::lineDescription(reload::PREFISSOACQUISITA + RIGACARICATA) +
               QStringLiteral(" acquisita") +
               (loadContext.agentNotes.isEmpty() ? QString()
                                                 : CR + CR + loadContext.agentNotes.join(CR)) +
               (beside.isEmpty() ? QString() : CR + CR + beside) +
               (met.isEmpty() ? QString() : CR + CR + met),
           beside.isEmpty() && met.isEmpty() ? vbInformation
           : beside.isEmpty()                ? vbInformation + msgListing
                                             : vbExclamation + msgListing,
           caption());
}

// Index 0 goes back to the file request and gives up the staging table; any other index returns
// from the load choice to the list and keeps the table, since the lines still point to its rows.
// CARICADICHIARAZIONE calls it with 1 after a load. The lines after the branch undo what the load
// choice and the progress text had hidden.
void SUPRICAR::CmdSelPrec_Click(int index)
{
    if (index == 0) {
        // The list is let go: the next file's intake takes the staging table again.
        staging.release();
        CmdSelPrec[0]->show();
        FrameRichiesta->show();
        FrameDich->hide();
        FrameSelezCaric->hide();
        Text1->setText(QString());
        kit::giveFocus(Text1);
    } else {
        FrameDich->show();
        FrameSelezCaric->hide();
    }
    CmdSelPrec[0]->show();
    Label11->show();
    Label14->hide();
    Label14->repaint();
    Label12->show();
    Label12->repaint();
}

// The append-or-replace rule told here is also spelled out in the question of CARICADICHIARAZIONE,
// so a change in what the checks do has to be made in both texts.
void SUPRICAR::Command1_Click()
{
    const QString twice = CR + CR;
    MsgBox(QStringLiteral("Note per il ricarico") + twice +
               QStringLiteral("1 - Selezionare dalla lista la dichiarazione che si vuole "
                              "sovrascrivere  oppure attribuire un nuovo codice azienda per "
                              "crearne una nuova") +
               twice +
               QStringLiteral("2 - Se si vuole accodare ai dati ST LAVDIP e LAVAUT gia' presenti "
                              "quelli in ricarico, abilitare il check corrispondente. In caso "
                              "contrario la procedura sostituira' gli eventuali dati esistenti "
                              "con i dati in ricarico") +
               twice +
               QStringLiteral("3 - Se si vuole sostituire il frontespizio gia' presente , "
                              "abilitare il check corrispondente. In caso contrario la procedura "
                              "manterra' il frontespizio gia' presente") +
               twice + QStringLiteral("N.B. Il quadro SX, se presente, viene sempre sostituito") +
               twice + CR,
           vbInformation, caption());
}
