/*
 * Runs the payroll import from a window that shows one status row for each step. Form_Load must
 * follow the constructor, since it fills in the remaining captions and opens the year database a
 * run works on. The confirm button checks the export through payroll::FullImport, opens the shared
 * recordsets and passes the window itself to run(), which reports back through stepStarted and
 * stepFinished. A run ends stored, stopped or failed, and the export files are deleted only in the
 * first case. The recordsets stay open no longer than the run.
 */
#include "acquisiz_window.h"

#include "common.h"
#include "declaration_rows.h"
#include "left_out.h"
#include "platform/dialogs.h"
#include "ui/kit.h"

#include "vb.h"
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <optional>

using platform::CR;
using platform::MsgBox;

namespace {

// Visual Basic colours keep red in the lowest byte and blue in the highest: 0x0000C0 is a dark
// red, and 0xC00000 below is a blue. Read as ordinary RGB, the two would be swapped.
constexpr quint32 HINT = 0x0000C0;
constexpr quint32 DARK_BLUE = kit::colour::darkBlue;
constexpr quint32 NOTICE_BLUE = 0xC00000;

const QString TITLE = QStringLiteral("Importazione dati per mod.770/2007 da procedura Paghe");

// The labels of the window: bold, filled with their back colour, some boxed.
QLabel *boxLabel(QWidget *parent, const QString &name, const kit::Twips &at, bool border,
                 Qt::Alignment align, double points, quint32 text, const QColor &background)
{
    auto *label = kit::label(parent, name, {}, at, kit::sans(points, true));
    if (border)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(align | Qt::AlignVCenter);
    kit::paint(label, kit::vbColour(text), background);
    return label;
}

} // namespace

const QColor ACQUISIZ::RED = kit::vbColour(kit::colour::red);
const QColor ACQUISIZ::GREEN = kit::vbColour(kit::colour::green);

// Builds the widgets with their fixed texts only; those that name the model wait for Form_Load.
// Places are in twips, as left, top, width and height inside the parent. Siblings created later
// lie on top in Qt, so each Shape1 box is made before the labels that stand inside it.
ACQUISIZ::ACQUISIZ(QWidget *parent) : TaskWindow(TITLE, parent)
{
    setObjectName(QStringLiteral("ACQUISIZ"));
    auto *central = new QWidget(this);
    setCentralWidget(central);

    FrmACQUISIZIONE =
        kit::frame(central, QStringLiteral("FrmACQUISIZIONE"), {}, {60, 540, 11715, 6015});
    QWidget *frame = FrmACQUISIZIONE;

    const QColor systemWindow = kit::vbColour(kit::colour::windowBackground);
    Label1[0] = boxLabel(frame, QStringLiteral("Label1_0"), {120, 300, 11475, 315}, true,
                         Qt::AlignHCenter, 9.75, HINT, systemWindow);

    Shape1[1] = new QFrame(frame);
    Shape1[1]->setObjectName(QStringLiteral("Shape1_1"));
    kit::place(Shape1[1], {120, 780, 11475, 2565});
    Shape1[1]->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1[1]->setStyleSheet(
        QStringLiteral("QFrame { color: %1; }").arg(kit::css(kit::colour::darkGrey)));

    // Rows are 330 twips apart: row 0 starts at 870 and row 6 at 870 + 330 * 6 = 2850, ending at
    // 3135, inside the box that ends at 780 + 2565 = 3345. A further row needs a taller box and a
    // larger Label2 array.
    for (int row = 0; row < payroll::STEP_COUNT; ++row) {
        Label2[row] = boxLabel(frame, QStringLiteral("Label2_%1").arg(row),
                               {210, 870 + 330 * row, 9465, 285}, true, Qt::AlignLeft, 8.25,
                               DARK_BLUE, kit::vbColour(kit::colour::taskBackground));
        Label2[row]->setText(QString::fromLatin1(payroll::STEP_CAPTIONS[row]));
        // Captions take indexes 0 to 6 and statuses 8 to 14, so Label2[7] stays null and a loop
        // over the whole array must allow for it.
        Label2[row + 8] = boxLabel(frame, QStringLiteral("Label2_%1").arg(row + 8),
                                   {9690, 870 + 330 * row, 1815, 285}, true, Qt::AlignHCenter, 8.25,
                                   HINT, kit::vbColour(kit::colour::taskBackground));
        Label2[row + 8]->setText(QStringLiteral("Da Eseguire"));
    }

    Label3 =
        boxLabel(frame, QStringLiteral("Label3"), {120, 3840, 11445, 345}, true, Qt::AlignHCenter,
                 8.25, DARK_BLUE, kit::vbColour(kit::colour::taskBackground));
    // A placeholder: stepStarted replaces it with the caption of the running step before the label
    // is first shown.
    Label3->setText(QStringLiteral("Attendere prego.........Elaborazione in corso"));
    Label3->hide();

    Label1[2] =
        boxLabel(frame, QStringLiteral("Label1_2"), {150, 4440, 11325, 315}, false,
                 Qt::AlignHCenter, 9.75, NOTICE_BLUE, kit::vbColour(kit::colour::taskBackground));
    Label1[2]->setText(QStringLiteral("Attenzione !!! Questo programma deve essere eseguito da una "
                                      "unica postazione (se in rete)"));

    // MS Sans Serif 8.25 of the Windows version, so that the captions fit their buttons.
    cmduscita_1 = kit::button(frame, QStringLiteral("cmduscita_1"), QStringLiteral("&Uscita"),
                              {120, 4890, 2055, 795});
    // Exceptions must not pass through a Qt signal, hence the guard around the handler. The title
    // is read at the click, so the caption is the one Form_Load has set, not the one given at
    // construction.
    connect(cmduscita_1, &QPushButton::clicked, this,
            [this] { kit::guard(windowTitle(), [this] { cmduscita_Click(1); }); });

    cmdconferma =
        kit::button(frame, QStringLiteral("cmdconferma"),
                    QStringLiteral("&Conferma Importazione dati"), {2190, 4890, 2265, 795});
    connect(cmdconferma, &QPushButton::clicked, this,
            [this] { kit::guard(windowTitle(), [this] { cmdconferma_Click(); }); });

    Shape1[0] = new QFrame(frame);
    Shape1[0]->setObjectName(QStringLiteral("Shape1_0"));
    kit::place(Shape1[0], {4500, 4890, 7125, 795});
    Shape1[0]->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1[0]->setStyleSheet(
        QStringLiteral("QFrame { color: %1; }").arg(kit::css(kit::colour::darkGrey)));

    Label1[1] = boxLabel(frame, QStringLiteral("Label1_1"), {4530, 4920, 7065, 735}, false,
                         Qt::AlignHCenter, 9.75, HINT, kit::vbColour(kit::colour::taskBackground));
    Label1[1]->setWordWrap(true);
}

// Completes the window once it is constructed. The order counts: the title is set before
// openDatabaseOrEnd, which takes it as the caption for its messages.
void ACQUISIZ::Form_Load()
{
    Label1[0]->setText(QStringLiteral("Importazione dati per mod.") + tx::MODELLO +
                       QStringLiteral(" da procedura Paghe"));
    Label1[1]->setText(
        QStringLiteral("Attenzione !!! Se il programma 'Importazione dati per mod.") + tx::MODELLO +
        QStringLiteral(" da procedura Paghe' viene eseguito piu' volte, per "
                       "dichiarazione 770 uguale, l'ultima importazione "
                       "sostituisce quella esistente"));
    setWindowTitle(tx::TITOLOBASE + TITLE);
    commonStartUp();
    IMPOSTAFRAME();
    // The tables are opened by each run, not here.
    openDatabaseOrEnd(windowTitle());
    SWESITO = 0;
}

// Brings the check-list to its starting state. The constructor wrote the same status text in the
// hint colour; the red that stands for a step not done comes from here.
void ACQUISIZ::IMPOSTAFRAME()
{
    FrmACQUISIZIONE->setTitle(QString());
    for (int row = 0; row < payroll::STEP_COUNT; ++row)
        setStatus(row, QStringLiteral("Da Eseguire"), RED);
}

// Changes only the text colour in a copy of the label's palette, so the other colour roles stay as
// they were.
void ACQUISIZ::setStatus(int row, const QString &text, const QColor &colour)
{
    QLabel *label = statusLabel(row);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->setText(text);
}

// Called from inside run(). The label is hidden between runs and is shown again here; repaint
// draws it at once, where a plain update would wait until control is back in the event loop.
void ACQUISIZ::stepStarted(int step)
{
    Label3->setVisible(true);
    Label3->setText(QStringLiteral("Attendere prego.....") + Label2[step]->text().trimmed());
    Label3->repaint();
}

// Turns the result of a step into its row's text and colour: green for Done, red for the other
// states. The rows are repainted at once so that the list moves on during the run, except after
// Missing, which returns early.
void ACQUISIZ::stepFinished(int step, payroll::StepStatus status)
{
    switch (status) {
    case payroll::StepStatus::Done:
        setStatus(step, QStringLiteral("Eseguita"), GREEN);
        break;
    case payroll::StepStatus::Empty:
        // The cover-page row has always shown this state with a capital E.
        setStatus(step, step == 0 ? QStringLiteral("Non Eseguita") : QStringLiteral("Non eseguita"),
                  RED);
        break;
    case payroll::StepStatus::Missing:
        // The run empties the progress line before every step; a step without its file leaves
        // it so.
        Label3->clear();
        // Row 0 gets the small e here, so on the cover-page row "Non eseguita" stands for Missing
        // and "Non Eseguita" for Empty.
        setStatus(step, QStringLiteral("Non eseguita"), RED);
        return; // repainted with the window, as before
    case payroll::StepStatus::ToDo:
        setStatus(step, QStringLiteral("Da Eseguire"), RED);
        break;
    }
    statusLabel(step)->repaint();
}

// Opens the tables into the shared recordsets, each on its index CHIAVE; the year database must be
// open already. If one of them fails, the exception leaves the earlier ones open, and the end of
// cmdconferma_Click closes them.
void ACQUISIZ::APRITAB()
{
    const std::pair<db::Recordset *, const char *> tables[] = {
        {&RSFRONTESPIZIO, "FRONTESPIZIO"}, {&RSANAGSOSTITUTI, "ANAGSOSTITUTI"},
        {&RSPERCPARCELLE, "PERCPARCELLE"}, {&RSPERCETTORI, "PERCETTORI"},
        {&RSQUADROLAUT, "QUADROLAUT"},     {&RSQUADROLDIP1, "QUADROLDIP1"},
        {&RSQUADROLDIP2, "QUADROLDIP2"},   {&RSQUADROLDIP3, "QUADROLDIP3"},
        {&RSQUADROLDIP4, "QUADROLDIP4"},   {&RSQUADROST, "QUADROST"},
        {&RSQUADROSX, "QUADROSX"},
    };
    for (const auto &[rs, name] : tables) {
        *rs = DATABASE.openTable(QString::fromLatin1(name));
        rs->setIndex(QStringLiteral("CHIAVE"));
    }
}

// Must name the same recordsets as APRITAB: one added there and not here would stay open after the
// run. It is also reached when a failure came before APRITAB, with none of them opened by this
// run.
void ACQUISIZ::CHIUDITAB()
{
    kit::closeTables({&RSFRONTESPIZIO, &RSANAGSOSTITUTI, &RSPERCPARCELLE, &RSPERCETTORI,
                      &RSQUADROLAUT, &RSQUADROLDIP1, &RSQUADROLDIP2, &RSQUADROLDIP3, &RSQUADROLDIP4,
                      &RSQUADROST, &RSQUADROSX});
}

void ACQUISIZ::closeTables()
{
    SWESITO = 0;
    CHIUDITAB();
}

// The index is ignored. close() goes through the window's close event, so any handling of that
// event applies here as well.
void ACQUISIZ::cmduscita_Click(int)
{
    close();
}

// Runs one import from check to clean-up. Three questions come first: are there cover pages, are
// the files whole, and may the import go on without the missing ones. Each can return early, which
// is sound because the tables are still closed, the frame is enabled and the progress label is
// hidden, so the clean-up at the end has nothing to undo.
void ACQUISIZ::cmdconferma_Click()
{
    const QString caption = windowTitle();
    for (int row = 0; row < payroll::STEP_COUNT; ++row)
        setStatus(row, QStringLiteral("Da Eseguire"), RED);

    // Carries the text of an error out of the inner try. Together with stopped it selects the
    // closing message: stopped first, then an empty failure for success, then the error.
    QString failure;
    // Disabled for the run, the button that started it has the focus back when it is over.
    std::optional<kit::FocusKept> pressed;
    // The outer try takes what the inner one does not cover, such as an error while the export is
    // checked, the tables are opened or the files are deleted. The import object ends with this
    // block, before CHIUDITAB closes the recordsets.
    try {
        payroll::FullImport import(DATABASE, DIRARCHIVI);
        if (!import.hasCoverPages()) {
            MsgBox(QStringLiteral("I files di export ") + tx::MODELLO +
                       QStringLiteral(" Semplificato, creati dalla procedura Paghe non "
                                      "esistono.") +
                       CR + CR + QStringLiteral("Le possibili cause possono essere le seguenti :") +
                       CR + CR + QStringLiteral("1. L'acquisizione dei files di export ") +
                       tx::MODELLO + QStringLiteral(" e' gia' stata  effettuata. ") + CR + CR +
                       QStringLiteral("2. Non e'stata eseguita l'esportazione dati per mod.") +
                       tx::MODELLO + QStringLiteral(" Sempl. da Paghe."),
                   platform::vbInformation, caption);
            return;
        }
        // A damaged set is refused whole, before a single row is touched.
        const QStringList damaged = import.problems();
        if (!damaged.isEmpty()) {
            MsgBox(QStringLiteral("I files di export ") + tx::MODELLO +
                       QStringLiteral(" Semplificato, creati dalla procedura Paghe, non sono "
                                      "integri:") +
                       CR + CR + damaged.join(CR) + CR + CR +
                       QStringLiteral("Nessun dato e' stato importato. Ripetere l'esportazione "
                                      "dati per mod.") +
                       tx::MODELLO + QStringLiteral(" Sempl. da Paghe."),
                   platform::vbCritical, caption);
            return;
        }
        // Each missing file leaves its sections of the imported declarations empty: the user
        // decides, and the safe answer is the default.
        const QStringList missing = import.missingFiles();
        // The question is put only when files are missing, and any answer but Yes leaves without
        // importing.
        if (!missing.isEmpty() &&
            MsgBox(payroll::missingFilesQuestion(DIRARCHIVI, missing),
                   platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2,
                   caption) != platform::vbYes)
            return;

        APRITAB();
        // Must come before the frame is disabled: Qt takes the focus from a disabled widget, and
        // the button that had it could no longer be found.
        pressed.emplace();
        // Disables both buttons at once, so neither a second run nor the exit can be started from
        // them while the recordsets are in use.
        FrmACQUISIZIONE->setEnabled(false);
        std::optional<kit::BusyCursor> busy(std::in_place);
        bool stopped = false;
        try {
            // Rows of the keys the export brings that a declaration it adds holds under another
            // company code of an agent: the clerk chooses before anything changes.
            import.setChoiceAsk(declrows::askClerk(caption));
            // The window is the listener, so stepStarted and stepFinished are called during this
            // line. False means that the run was stopped without an error.
            stopped = !import.run(*this);
        } catch (const payroll::ExportError &e) {
            // The first handler that matches wins, so the specific types stand before
            // std::exception; after it, a type derived from it would lose its own number and
            // description.
            failure = e.message();
        } catch (const db::DbError &e) {
            failure = QStringLiteral("Errore ") + QString::number(e.number()) +
                      QStringLiteral(" - ") + e.description();
        } catch (const vb::VbError &e) {
            failure = QStringLiteral("Errore ") + QString::number(e.number()) +
                      QStringLiteral(" - ") + e.description();
        } catch (const std::exception &e) {
            failure = QString::fromLocal8Bit(e.what());
        }
        // Ends the busy cursor before the message boxes, which wait for the user. If an exception
        // escapes the inner handlers, the optional's destructor does the same.
        busy.reset();

        if (stopped) {
            // An empty list means that no rows changed by another program were reported, and the
            // message is then a plain notice without a listing.
            const QStringList changed = import.changed();
            MsgBox(
                QStringLiteral("Importazione annullata: l'archivio non e' stato modificato e i "
                               "files di export sono rimasti nella cartella ") +
                    DIRARCHIVI + QStringLiteral(".") +
                    (changed.isEmpty() ? QString() : CR + CR + rowchoice::changedReport(changed)),
                // Rows changed by another program stop the run as in the other steps that
                // choose rows: a warning, not a plain notice.
                changed.isEmpty() ? platform::vbInformation
                                  : platform::vbExclamation + platform::msgListing,
                caption);
        } else if (failure.isEmpty()) {
            const QString outcome = rowchoice::closingWords(import.choice(), import.oncePerPayee());
            MsgBox(QStringLiteral("Acquisizione dati per ") + tx::MODELLO +
                       QStringLiteral(" Semplificato....Terminato") +
                       (outcome.isEmpty() ? QString() : CR + CR + outcome),
                   platform::vbInformation + (outcome.isEmpty() ? 0 : platform::msgListing),
                   caption);
            // Only a run that stored everything gives up its files, and only as it read them.
            QStringList rewritten;
            // The return value lists the files that could not be deleted, while rewritten receives
            // those written again during the run. The two lists are reported separately because
            // the user must act differently: import again, or delete by hand.
            const QStringList kept = import.deleteFiles(&rewritten);
            if (!rewritten.isEmpty())
                MsgBox(QStringLiteral("Attenzione !!! I files di export sono stati scritti di "
                                      "nuovo durante l'importazione:") +
                           CR + CR + rewritten.join(CR) + CR + CR +
                           QStringLiteral("I loro nuovi dati non sono stati importati e i files "
                                          "sono rimasti nella cartella ") +
                           DIRARCHIVI + QStringLiteral(". Eseguire di nuovo l'importazione."),
                       platform::vbExclamation, caption);
            if (!kept.isEmpty())
                MsgBox(QStringLiteral("Impossibile cancellare i files di export:") + CR + CR +
                           kept.join(CR) + CR + CR +
                           QStringLiteral("Cancellarli prima di eseguire una nuova "
                                          "importazione."),
                       platform::vbExclamation, caption);
            // The cover pages of one declarant's fiscal code the import leaves in the year
            // database (a payroll export can give a head office and its branch a company code
            // each): a telematic file carries one of them, so the clerk hears of them here, with
            // the merge that clears them, rather than first at the telematic run.
            leftout::tellSharedFiscalCodes(caption);
        } else {
            // Steps finished before the error already show the green "Eseguita". As nothing of the
            // run is kept, all rows go back to the state before it.
            for (int row = 0; row < payroll::STEP_COUNT; ++row)
                setStatus(row, QStringLiteral("Da Eseguire"), RED);
            MsgBox(QStringLiteral("Importazione non eseguita.") + CR + CR + failure + CR + CR +
                       QStringLiteral("L'archivio non e' stato modificato e i files di export "
                                      "sono rimasti nella cartella ") +
                       DIRARCHIVI + QStringLiteral("."),
                   platform::vbCritical, caption);
        }
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("Importazione non eseguita.") + CR + CR +
                   QString::fromLocal8Bit(e.what()),
               platform::vbCritical, caption);
    } catch (...) {
        // Takes exceptions that do not derive from std::exception and so have no text to show.
        MsgBox(QStringLiteral("Importazione non eseguita."), platform::vbCritical, caption);
    }
    // Reached after a stored, a stopped and a failed run alike. The frame is enabled before
    // pressed is reset, since a disabled button cannot take the focus back.
    Label3->hide();
    Label3->clear();
    FrmACQUISIZIONE->setEnabled(true);
    pressed.reset();
    CHIUDITAB();
}
