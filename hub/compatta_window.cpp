#include "compatta_window.h"

#include "common.h"
#include "compaction.h"
#include "platform/dialogs.h"
#include "platform/instance.h"
#include "platform/printer.h"
#include "platform/regional.h"
#include "ui/task_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace platform;

const QString COMPATTA::DESIGN_CAPTION = QStringLiteral("Compatta archivio 770/AAAA");

namespace {

const QColor BACKGROUND(0xB4, 0xC8, 0xC8); // &H00C8C8B4&

// Colours are written as the Windows version's &H00BBGGRR& values.
QColor vbColor(quint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QRect twips(int left, int top, int width, int height)
{
    return QRect(TaskWindow::twipsToPixelsX(left), TaskWindow::twipsToPixelsY(top),
                 TaskWindow::twipsToPixelsX(width), TaskWindow::twipsToPixelsY(height));
}

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &place, const QString &text,
                  double points, quint32 foreColor, bool bordered, bool opaqueWhite)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    QFont font(substituteFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(true);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, vbColor(foreColor));
    if (opaqueWhite) {
        pal.setColor(QPalette::Window, Qt::white);
        label->setAutoFillBackground(true);
    }
    label->setPalette(pal);
    if (bordered)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

QString yearFile()
{
    return QStringLiteral("Z770") + tx::ANNO + QStringLiteral(".MDB");
}

} // namespace

COMPATTA::COMPATTA(QWidget *parent, CompactionFiles *f) : QWidget(parent), files(f)
{
    setObjectName(QStringLiteral("COMPATTA"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(DESIGN_CAPTION);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, BACKGROUND);
    setPalette(pal);
    setAutoFillBackground(true);

    Frmcompatta = new QFrame(this);
    Frmcompatta->setObjectName(QStringLiteral("Frmcompatta"));
    Frmcompatta->setGeometry(twips(60, 0, 7065, 4005));
    Frmcompatta->setFrameStyle(QFrame::Box | QFrame::Sunken);

    Label1_0 =
        makeLabel(Frmcompatta, "Label1_0", twips(150, 300, 6795, 315),
                  QStringLiteral(" Compatta archivio 770/AAAA"), 9.75, 0x000000C0, true, true);
    Shape1_1 = new QFrame(Frmcompatta);
    Shape1_1->setObjectName(QStringLiteral("Shape1_1"));
    Shape1_1->setGeometry(twips(150, 720, 6795, 1755));
    Shape1_1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1_1->setStyleSheet(QStringLiteral("color: #808080"));
    Label1_1 =
        makeLabel(Frmcompatta, "Label1_1", twips(210, 810, 6675, 315),
                  QStringLiteral(" Compatta archivio 770/AAAA"), 8.25, 0x00C00000, true, false);
    Line1 = new QFrame(Frmcompatta);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(twips(150, 1260, 6780, 15));
    Line1->setFrameStyle(QFrame::HLine | QFrame::Plain);
    Line1->setStyleSheet(QStringLiteral("color: #808080"));
    Label1_2 = makeLabel(Frmcompatta, "Label1_2", twips(1200, 1320, 4875, 1095),
                         QStringLiteral("Attenzione !!! Questo programma deve essere eseguito da "
                                        "una unica postazione (se in rete)"),
                         13.5, 0x000000C0, false, false);
    Label3 = makeLabel(Frmcompatta, "Label3", twips(150, 2580, 6795, 315),
                       QStringLiteral("Attendere prego.........Elaborazione in corso"), 8.25,
                       0x00800000, true, false);

    cmduscita_1 = new QPushButton(QStringLiteral("&Uscita"), Frmcompatta);
    cmduscita_1->setObjectName(QStringLiteral("cmduscita_1"));
    cmduscita_1->setGeometry(twips(150, 2970, 3375, 885));
    cmdconferma = new QPushButton(QStringLiteral("&Conferma compatta "), Frmcompatta);
    cmdconferma->setObjectName(QStringLiteral("cmdconferma"));
    cmdconferma->setGeometry(twips(3540, 2970, 3405, 885));

    connect(cmduscita_1, &QPushButton::clicked, this, [this] { cmduscita_Click(); });
    connect(cmdconferma, &QPushButton::clicked, this, [this] { cmdconferma_Click(); });
}

void COMPATTA::load()
{
    CONTROLLINDIRIZZI();
    IMPOSTAFRAME();
    show();
    cmdconferma->setText(QStringLiteral("&Compatta ") + yearFile());
    Label1_0->setText(QStringLiteral("Compatta archivio ") + QStringLiteral("(") + yearFile() +
                      QStringLiteral(")"));
    Label1_1->setText(FILEDATABASE);
    setWindowTitle(QStringLiteral("Compatta archivio ") + tx::MODELLO + QStringLiteral("(") +
                   yearFile() + QStringLiteral(")"));
    Label3->setText(QStringLiteral("Attendere prego compattazione archivio ") +
                    QStringLiteral("(") + yearFile() + QStringLiteral(")"));
}

void COMPATTA::CONTROLLINDIRIZZI()
{
    readFoldersOrEnd();
    // Unlike the start-up of the programs, the year database is never made here.
    for (const QString &name : {QStringLiteral("SQXQXXXX.MDB"), yearFile()}) {
        const QString path = tx::joinPath(DIRARCHIVI, name);
        if (!ESISTEFILE(path))
            endForMissingFile(path, windowTitle());
    }
    FILEDATABASE = tx::joinPath(DIRARCHIVI, yearFile());
}

void COMPATTA::IMPOSTAFRAME()
{
    const int height = 4575, width = 7335;
    setFixedSize(TaskWindow::twipsToPixelsX(width), TaskWindow::twipsToPixelsY(height));
    // Centred as the launcher is: screen less window in twips, halved by integer division.
    const Regional &r = regional();
    const qint64 left = (qRound64(r.screenWidthTwips()) - width) / 2;
    const qint64 top = (qRound64(r.screenHeightTwips()) - height) / 2;
    move(TaskWindow::twipsToPixelsX(int(left)), TaskWindow::twipsToPixelsY(int(top)));
    Frmcompatta->setWindowTitle(QString());
    Label3->hide();
}

void COMPATTA::cmdconferma_Click()
{
    Compaction compaction(FILEDATABASE, files);
    int number = 0;
    QString description;
    try {
        Label3->show();
        Label3->repaint();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (compaction.inUse()) {
            QApplication::restoreOverrideCursor();
            MsgBox(QStringLiteral("Attenzione !!!!") + CR + QStringLiteral("Il file ") +
                       tx::joinPath(DIRARCHIVI, yearFile()) + CR +
                       QStringLiteral("Risulta in uso da altro utente") + CR +
                       QStringLiteral("Non e' possibile compattare") + CR +
                       QStringLiteral("Per compattare l'archivio tutti gli utenti devono "
                                      "chiudere la procedura 770"),
                   vbCritical + vbOKOnly, windowTitle());
            endProgram(0);
        }
        compaction.hold();
        const bool done = compaction.run();
        compaction.release();
        Label3->hide();
        Label3->repaint();
        QApplication::restoreOverrideCursor();
        if (done)
            MsgBox(QStringLiteral("Compatta archivio 770 terminato"), vbInformation + vbOKOnly,
                   QStringLiteral("Compatta archivio 770"));
        return;
    } catch (const CompactionError &e) {
        number = e.number();
        description = e.description();
    } catch (const db::DbError &e) {
        number = e.number();
        description = e.description();
    } catch (const std::exception &e) {
        number = 51; // internal error
        description = QString::fromLocal8Bit(e.what());
    }
    // The database is let go before the message, so no lock outlives the program.
    compaction.release();
    QApplication::restoreOverrideCursor();
    MsgBox(QStringLiteral("Si e' verificato l'errore n:") + QString::number(number) + CR +
               description,
           vbCritical + vbOKOnly, QStringLiteral("Compatta archivio 770"));
    endProgram(0);
}

void COMPATTA::cmduscita_Click()
{
    close();
}

void COMPATTA::closeEvent(QCloseEvent *event)
{
    CHIUDIDATABASE();
    hide();
    event->accept();
}
