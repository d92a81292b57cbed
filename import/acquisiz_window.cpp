#include "acquisiz_window.h"

#include "common.h"
#include "platform/dialogs.h"

#include "vb.h"
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using platform::CR;
using platform::MsgBox;

namespace {

// Colours of the Windows version, written there as &H00BBGGRR&.
const QColor BACKGROUND(0xB4, 0xC8, 0xC8);  // &H00C8C8B4&
const QColor HINT(0xC0, 0x00, 0x00);        // &H000000C0&
const QColor DARK_BLUE(0x00, 0x00, 0x80);   // &H00800000&
const QColor NOTICE_BLUE(0x00, 0x00, 0xC0); // &H00C00000&
const QColor GREY(0x80, 0x80, 0x80);        // &H00808080&

const QString TITLE = QStringLiteral("Importazione dati per mod.770/2007 da procedura Paghe");

int px(int twips)
{
    return TaskWindow::twipsToPixelsX(twips);
}
int py(int twips)
{
    return TaskWindow::twipsToPixelsY(twips);
}

} // namespace

const QColor ACQUISIZ::RED(0xFF, 0x00, 0x00);   // &H000000FF&
const QColor ACQUISIZ::GREEN(0x00, 0xFF, 0x00); // &H0000FF00&

QLabel *ACQUISIZ::makeLabel(const QString &name, int left, int top, int width, int height,
                            QWidget *parent, bool border, Qt::Alignment align, double points,
                            const QColor &text, const QColor &background)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(px(left), py(top), px(width), py(height));
    if (border)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(align | Qt::AlignVCenter);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setBold(true);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Window, background);
    label->setPalette(pal);
    label->setAutoFillBackground(true);
    return label;
}

ACQUISIZ::ACQUISIZ(QWidget *parent) : TaskWindow(TITLE, parent)
{
    setObjectName(QStringLiteral("ACQUISIZ"));
    auto *central = new QWidget(this);
    setCentralWidget(central);

    FrmACQUISIZIONE = new QGroupBox(QStringLiteral("FrmACQUISIZIONE"), central);
    FrmACQUISIZIONE->setObjectName(QStringLiteral("FrmACQUISIZIONE"));
    FrmACQUISIZIONE->setGeometry(px(60), py(540), px(11715), py(6015));
    QWidget *frame = FrmACQUISIZIONE;

    const QColor systemWindow = QApplication::palette().color(QPalette::Base);
    Label1[0] = makeLabel(QStringLiteral("Label1_0"), 120, 300, 11475, 315, frame, true,
                          Qt::AlignHCenter, 9.75, HINT, systemWindow);

    Shape1[1] = new QFrame(frame);
    Shape1[1]->setObjectName(QStringLiteral("Shape1_1"));
    Shape1[1]->setGeometry(px(120), py(780), px(11475), py(2565));
    Shape1[1]->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1[1]->setStyleSheet(QStringLiteral("QFrame { color: %1; }").arg(GREY.name()));

    for (int row = 0; row < payroll::STEP_COUNT; ++row) {
        Label2[row] = makeLabel(QStringLiteral("Label2_%1").arg(row), 210, 870 + 330 * row, 9465,
                                285, frame, true, Qt::AlignLeft, 8.25, DARK_BLUE, BACKGROUND);
        Label2[row]->setText(QString::fromLatin1(payroll::STEP_CAPTIONS[row]));
        Label2[row + 8] =
            makeLabel(QStringLiteral("Label2_%1").arg(row + 8), 9690, 870 + 330 * row, 1815, 285,
                      frame, true, Qt::AlignHCenter, 8.25, HINT, BACKGROUND);
        Label2[row + 8]->setText(QStringLiteral("Da Eseguire"));
    }

    Label3 = makeLabel(QStringLiteral("Label3"), 120, 3840, 11445, 345, frame, true,
                       Qt::AlignHCenter, 8.25, DARK_BLUE, BACKGROUND);
    Label3->setText(QStringLiteral("Attendere prego.........Elaborazione in corso"));
    Label3->hide();

    Label1[2] = makeLabel(QStringLiteral("Label1_2"), 150, 4440, 11325, 315, frame, false,
                          Qt::AlignHCenter, 9.75, NOTICE_BLUE, BACKGROUND);
    Label1[2]->setText(QStringLiteral("Attenzione !!! Questo programma deve essere eseguito da una "
                                      "unica postazione (se in rete)"));

    cmduscita_1 = new QPushButton(QStringLiteral("&Uscita"), frame);
    cmduscita_1->setObjectName(QStringLiteral("cmduscita_1"));
    cmduscita_1->setGeometry(px(120), py(4890), px(2055), py(795));
    connect(cmduscita_1, &QPushButton::clicked, this, [this] { cmduscita_Click(1); });

    cmdconferma = new QPushButton(QStringLiteral("&Conferma Importazione dati"), frame);
    cmdconferma->setObjectName(QStringLiteral("cmdconferma"));
    cmdconferma->setGeometry(px(2190), py(4890), px(2265), py(795));
    connect(cmdconferma, &QPushButton::clicked, this, [this] { cmdconferma_Click(); });

    // MS Sans Serif 8.25 of the Windows version, so that the captions fit their buttons.
    QFont buttonFont(QStringLiteral("Liberation Sans"));
    buttonFont.setPointSizeF(8.25);
    cmduscita_1->setFont(buttonFont);
    cmdconferma->setFont(buttonFont);

    Shape1[0] = new QFrame(frame);
    Shape1[0]->setObjectName(QStringLiteral("Shape1_0"));
    Shape1[0]->setGeometry(px(4500), py(4890), px(7125), py(795));
    Shape1[0]->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1[0]->setStyleSheet(QStringLiteral("QFrame { color: %1; }").arg(GREY.name()));

    Label1[1] = makeLabel(QStringLiteral("Label1_1"), 4530, 4920, 7065, 735, frame, false,
                          Qt::AlignHCenter, 9.75, HINT, BACKGROUND);
    Label1[1]->setWordWrap(true);
}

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

void ACQUISIZ::IMPOSTAFRAME()
{
    FrmACQUISIZIONE->setTitle(QString());
    for (int row = 0; row < payroll::STEP_COUNT; ++row)
        setStatus(row, QStringLiteral("Da Eseguire"), RED);
}

void ACQUISIZ::setStatus(int row, const QString &text, const QColor &colour)
{
    QLabel *label = statusLabel(row);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->setText(text);
}

void ACQUISIZ::stepStarted(int step)
{
    Label3->setVisible(true);
    Label3->setText(QStringLiteral("Attendere prego.....") + Label2[step]->text().trimmed());
    Label3->repaint();
}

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
        setStatus(step, QStringLiteral("Non eseguita"), RED);
        return; // repainted with the window, as before
    case payroll::StepStatus::ToDo:
        setStatus(step, QStringLiteral("Da Eseguire"), RED);
        break;
    }
    statusLabel(step)->repaint();
}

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

void ACQUISIZ::CHIUDITAB()
{
    db::Recordset *const tables[] = {&RSFRONTESPIZIO, &RSANAGSOSTITUTI, &RSPERCPARCELLE,
                                     &RSPERCETTORI,   &RSQUADROLAUT,    &RSQUADROLDIP1,
                                     &RSQUADROLDIP2,  &RSQUADROLDIP3,   &RSQUADROLDIP4,
                                     &RSQUADROST,     &RSQUADROSX};
    for (db::Recordset *rs : tables) {
        try {
            rs->close();
        } catch (const db::DbError &e) {
            if (e.number() != db::ErrObjectNotSet)
                return;
        }
    }
}

void ACQUISIZ::closeTables()
{
    SWESITO = 0;
    CHIUDITAB();
}

void ACQUISIZ::cmduscita_Click(int)
{
    close();
}

void ACQUISIZ::cmdconferma_Click()
{
    const QString caption = windowTitle();
    for (int row = 0; row < payroll::STEP_COUNT; ++row)
        setStatus(row, QStringLiteral("Da Eseguire"), RED);

    QString failure;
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
        if (!missing.isEmpty() &&
            MsgBox(payroll::missingFilesQuestion(DIRARCHIVI, missing),
                   platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2,
                   caption) != platform::vbYes)
            return;

        APRITAB();
        FrmACQUISIZIONE->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            import.run(*this);
        } catch (const payroll::ExportError &e) {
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
        QApplication::restoreOverrideCursor();

        if (failure.isEmpty()) {
            MsgBox(QStringLiteral("Acquisizione dati per ") + tx::MODELLO +
                       QStringLiteral(" Semplificato....Terminato"),
                   platform::vbInformation, caption);
            // Only a run that stored everything gives up its files.
            const QStringList kept = import.deleteFiles();
            if (!kept.isEmpty())
                MsgBox(QStringLiteral("Impossibile cancellare i files di export:") + CR + CR +
                           kept.join(CR) + CR + CR +
                           QStringLiteral("Cancellarli prima di eseguire una nuova "
                                          "importazione."),
                       platform::vbExclamation, caption);
        } else {
            for (int row = 0; row < payroll::STEP_COUNT; ++row)
                setStatus(row, QStringLiteral("Da Eseguire"), RED);
            MsgBox(QStringLiteral("Importazione non eseguita.") + CR + CR + failure + CR + CR +
                       QStringLiteral("L'archivio non e' stato modificato e i files di export "
                                      "sono rimasti nella cartella ") +
                       DIRARCHIVI + QStringLiteral("."),
                   platform::vbCritical, caption);
        }
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        MsgBox(QStringLiteral("Importazione non eseguita.") + CR + CR +
                   QString::fromLocal8Bit(e.what()),
               platform::vbCritical, caption);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        MsgBox(QStringLiteral("Importazione non eseguita."), platform::vbCritical, caption);
    }
    Label3->hide();
    Label3->clear();
    FrmACQUISIZIONE->setEnabled(true);
    CHIUDITAB();
}
