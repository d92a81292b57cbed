/*
 * Shows the window that compacts the year database and drives one Compaction from it. load() comes
 * first: it tests the files and fixes FILEDATABASE, places and shows the window, then writes the
 * captions that name the year. The confirm button checks whether the database is in use, holds it,
 * compacts it and lets it go, with the busy cursor up until a message is due. After a normal run
 * the window stays open, while a database in use or an error ends the whole program. Closing the
 * window also closes the database.
 */
#include "compatta_window.h"

#include "common.h"
#include "compaction.h"
#include "platform/dialogs.h"
#include "platform/instance.h"
#include "platform/printer.h"
#include "platform/regional.h"
#include "ui/kit.h"
#include "ui/path_label.h"
#include "ui/task_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <optional>

using namespace platform;

const QString COMPATTA::DESIGN_CAPTION = QStringLiteral("Compatta archivio 770/AAAA");

namespace {

// The labels of the window are bold, centred and wrap their text.
QLabel *caption(QWidget *parent, const char *name, const kit::Twips &at, const QString &text,
                double points, quint32 foreColor, bool bordered, bool opaqueWhite)
{
    auto *label = kit::label(parent, QLatin1String(name), text, at, kit::sans(points, true));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    // An opaque label gets its own white ground; the others set just the text colour and let the
    // frame behind them show.
    if (opaqueWhite)
        kit::paint(label, foreColor, kit::colour::white);
    else
        kit::foreground(label, foreColor);
    if (bordered)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

QString yearFile()
{
    // With ANNO "2007" this gives "Z7702007.MDB". The tests, the captions and FILEDATABASE take
    // the name from here, so they cannot drift apart.
    return QStringLiteral("Z770") + tx::ANNO + QStringLiteral(".MDB");
}

} // namespace

COMPATTA::COMPATTA(QWidget *parent, CompactionFiles *f) : QWidget(parent), files(f)
{
    setObjectName(QStringLiteral("COMPATTA"));
    kit::fixWindowFrame(this, true);
    // The window destroys itself once a close is accepted, so it must be created with new and
    // opened afresh afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // This caption serves until load() ends. A file found missing in CONTROLLINDIRIZZI() is
    // therefore reported under it, with the year still written AAAA.
    setWindowTitle(DESIGN_CAPTION);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kit::vbColour(kit::colour::taskBackground));
    setPalette(pal);
    setAutoFillBackground(true);

    Frmcompatta = new QFrame(this);
    Frmcompatta->setObjectName(QStringLiteral("Frmcompatta"));
    // Positions are twips in the order left, top, width, height. Those of the controls below count
    // from the corner of this frame, not of the window.
    kit::place(Frmcompatta, {60, 0, 7065, 4005});
    Frmcompatta->setFrameStyle(QFrame::Box | QFrame::Sunken);

    // Tall enough for the bold 9.75-point caption, which a 315-twip box cuts at the foot.
    Label1_0 = caption(Frmcompatta, "Label1_0", {150, 300, 6795, 360},
                       QStringLiteral(" Compatta archivio 770/AAAA"), 9.75, 0x000000C0, true, true);
    // Siblings created later lie on top, so this box must be made before Label1_1, Line1 and
    // Label1_2, which sit inside it: it spans 720 to 2475 twips from the top and they fall between
    // 810 and 2415.
    Shape1_1 = new QFrame(Frmcompatta);
    Shape1_1->setObjectName(QStringLiteral("Shape1_1"));
    kit::place(Shape1_1, {150, 720, 6795, 1755});
    Shape1_1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1_1->setStyleSheet(QStringLiteral("color: #808080"));
    Label1_1 =
        caption(Frmcompatta, "Label1_1", {210, 810, 6675, 315},
                QStringLiteral(" Compatta archivio 770/AAAA"), 8.25, 0x00C00000, true, false);
    Line1 = new QFrame(Frmcompatta);
    Line1->setObjectName(QStringLiteral("Line1"));
    kit::place(Line1, {150, 1260, 6780, 15});
    Line1->setFrameStyle(QFrame::HLine | QFrame::Plain);
    Line1->setStyleSheet(QStringLiteral("color: #808080"));
    Label1_2 = caption(Frmcompatta, "Label1_2", {1200, 1320, 4875, 1095},
                       QStringLiteral("Attenzione !!! Questo programma deve essere eseguito da "
                                      "una unica postazione (se in rete)"),
                       13.5, 0x000000C0, false, false);
    Label3 = caption(Frmcompatta, "Label3", {150, 2580, 6795, 315},
                     QStringLiteral("Attendere prego.........Elaborazione in corso"), 8.25,
                     0x00800000, true, false);

    cmduscita_1 = kit::button(Frmcompatta, QStringLiteral("cmduscita_1"), QStringLiteral("&Uscita"),
                              {150, 2970, 3375, 885});
    // The two buttons fill the width of the labels above: this one ends at 3540 + 3405 = 6945, as
    // the labels do at 150 + 6795.
    cmdconferma = kit::button(Frmcompatta, QStringLiteral("cmdconferma"),
                              QStringLiteral("&Conferma compatta "), {3540, 2970, 3405, 885});

    connect(cmduscita_1, &QPushButton::clicked, this, [this] { cmduscita_Click(); });
    connect(cmdconferma, &QPushButton::clicked, this, [this] { cmdconferma_Click(); });
}

void COMPATTA::load()
{
    // Must come first: the captions below show FILEDATABASE, which is set there, and no window
    // appears when a file is missing.
    CONTROLLINDIRIZZI();
    IMPOSTAFRAME();
    show();
    cmdconferma->setText(QStringLiteral("&Compatta ") + yearFile());
    Label1_0->setText(QStringLiteral("Compatta archivio ") + QStringLiteral("(") + yearFile() +
                      QStringLiteral(")"));
    kit::showPath(Label1_1, {}, FILEDATABASE);
    setWindowTitle(QStringLiteral("Compatta archivio ") + tx::MODELLO + QStringLiteral("(") +
                   yearFile() + QStringLiteral(")"));
    Label3->setText(QStringLiteral("Attendere prego compattazione archivio ") +
                    QStringLiteral("(") + yearFile() + QStringLiteral(")"));
}

void COMPATTA::CONTROLLINDIRIZZI()
{
    readFoldersOrEnd();
    // Unlike the start-up of the programs, the year database is never made here.
    for (const QString &name : {QStringLiteral("SQXQXXXX.MDB"), yearFile()})
        requireFile(tx::joinPath(DIRARCHIVI, name), windowTitle());
    // Set once both files have passed their test. The confirm button builds its Compaction from
    // this path, so load() has to run before a click can work.
    FILEDATABASE = tx::joinPath(DIRARCHIVI, yearFile());
}

void COMPATTA::IMPOSTAFRAME()
{
    // Twips: at 15 to the pixel the window is 489 by 305 pixels.
    const int height = 4575, width = 7335;
    setFixedSize(kit::pixelsX(width), kit::pixelsY(height));
    // Centred as the launcher is: screen less window in twips, halved by integer division.
    const Regional &r = regional();
    // On a screen of 800 by 600 pixels at 15 twips each, left is (12000 - 7335) / 2 = 2332 and top
    // is (9000 - 4575) / 2 = 2212, the halves dropped.
    const qint64 left = (qRound64(r.screenWidthTwips()) - width) / 2;
    const qint64 top = (qRound64(r.screenHeightTwips()) - height) / 2;
    move(kit::pixelsX(int(left)), kit::pixelsY(int(top)));
    Frmcompatta->setWindowTitle(QString());
    Label3->hide();
}

void COMPATTA::cmdconferma_Click()
{
    Compaction compaction(FILEDATABASE, files);
    int number = 0;
    QString description;
    // Optional so that the cursor can be given back before a message box opens, yet still be given
    // back if an exception leaves the block.
    std::optional<kit::BusyCursor> busy;
    try {
        Label3->show();
        // The compaction runs in this same call and returns to no event loop, so the label must be
        // painted now or it would not be seen during the work.
        Label3->repaint();
        busy.emplace();
        if (compaction.inUse()) {
            busy.reset();
            MsgBox(QStringLiteral("Attenzione !!!!") + CR + QStringLiteral("Il file ") +
                       tx::joinPath(DIRARCHIVI, yearFile()) + CR +
                       QStringLiteral("Risulta in uso da altro utente") + CR +
                       QStringLiteral("Non e' possibile compattare") + CR +
                       QStringLiteral("Per compattare l'archivio tutti gli utenti devono "
                                      "chiudere la procedura 770"),
                   vbCritical + vbOKOnly, windowTitle());
            // Does not come back, so hold() is never tried on a database found in use.
            endProgram(0);
        }
        // The hold must precede run(): it keeps other programs from writing between the copy and
        // the replacement.
        compaction.hold();
        const bool done = compaction.run();
        compaction.release();
        Label3->hide();
        Label3->repaint();
        busy.reset();
        // False means that the engine left no copy and nothing changed; the window then returns to
        // rest without a message.
        if (done)
            MsgBox(QStringLiteral("Compatta archivio 770 terminato"), vbInformation + vbOKOnly,
                   QStringLiteral("Compatta archivio 770"));
        return;
    } catch (const CompactionError &e) {
        // CompactionError is itself a std::exception, so this handler must stand before the
        // general one, or its own number would be lost and 51 shown.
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
    busy.reset();
    MsgBox(QStringLiteral("Si e' verificato l'errore n:") + QString::number(number) + CR +
               description,
           vbCritical + vbOKOnly, QStringLiteral("Compatta archivio 770"));
    endProgram(0);
}

void COMPATTA::cmduscita_Click()
{
    close();
}

void COMPATTA::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The clerk works from the keyboard: the button holding the focus shows its mark from the
    // opening, not only after a first Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void COMPATTA::closeEvent(QCloseEvent *event)
{
    // Drops a database still open before the window goes; the accepted event then destroys the
    // object through WA_DeleteOnClose.
    CHIUDIDATABASE();
    hide();
    event->accept();
}
