/*
 * Builds the common task window and runs its life from start-up to the return to the hub. The
 * constructor sets caption, colours and status panels; commonStartUp then sizes and centres the
 * window and fills the panels. Closing goes through closeEvent, which asks queryUnload, lets
 * closeTables run and ends in returnToHub, so the process does not outlive an accepted close.
 */
#include "ui/task_window.h"

#include "common.h"
#include "platform/dialogs.h"
#include "platform/instance.h"
#include "ui/kit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>

TaskWindow::TaskWindow(const QString &title, QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(tx::TITOLOBASE + title);
    kit::fixWindowFrame(this, false);
    kit::applyListKeys();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xB4, 0xC8, 0xC8)); // &H00C8C8B4&
    // The style's grey for disabled text all but vanishes on this ground; the system's grey
    // text colour stays readable while still telling a disabled control apart.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    setPalette(pal);
    setAutoFillBackground(true);

    statusPanel1 = new QLabel(this);
    statusPanel1->setObjectName(QStringLiteral("StatusBar1_1"));
    statusPanel2 = new QLabel(this);
    statusPanel2->setObjectName(QStringLiteral("StatusBar1_2"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    // The stretch factors share the bar's width one to three, so panel 1 gets about a quarter.
    // Both labels belong to Qt's parent tree and are not deleted here.
    statusBar()->addWidget(statusPanel1, 1);
    statusBar()->addWidget(statusPanel2, 3);
}

QString TaskWindow::releaseLabel()
{
    // value(1) gives an empty string when the program was started without arguments, where
    // operator[] would be out of range.
    return QCoreApplication::arguments().value(1);
}

// An inch has 1440 twips, so 96 dpi gives 15 twips to the pixel. A missing screen or a dpi of zero
// falls back to 96, which keeps the divisor above zero.
static double twipsPerPixel(bool horizontal)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = !screen      ? 96.0
                       : horizontal ? screen->logicalDotsPerInchX()
                                    : screen->logicalDotsPerInchY();
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

// Adding 0.5 before the cut to int rounds to the nearest pixel: at 96 dpi 12120 twips become 808
// pixels.
int TaskWindow::twipsToPixelsX(int twips)
{
    return int(twips / twipsPerPixel(true) + 0.5);
}

int TaskWindow::twipsToPixelsY(int twips)
{
    return int(twips / twipsPerPixel(false) + 0.5);
}

void TaskWindow::setSizeTwips(int width, int height)
{
    setFixedSize(twipsToPixelsX(width), twipsToPixelsY(height));
}

void TaskWindow::centre()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    kit::placeWindow(
        this, {area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2});
}

void TaskWindow::commonStartUp()
{
    CONTROLLOPROCEDURA();
    setSizeTwips(TASK_WIDTH, TASK_HEIGHT);
    // Must follow setSizeTwips, because centre works from the window's current width and height.
    centre();
    statusPanel1->setText(QStringLiteral("Release ") + releaseLabel());
    statusPanel2->clear();
}

// The order matters: a refusal by queryUnload leaves everything open, and closeTables runs while
// the database is still open. What closeTables throws is dropped, so that the hub still comes
// back.
void TaskWindow::closeEvent(QCloseEvent *event)
{
    if (!queryUnload()) {
        event->ignore();
        return;
    }
    try {
        closeTables();
    } catch (...) {
    }
    event->accept();
    returnToHub();
}

void returnToHub()
{
    CHIUDIDATABASE();
    try {
        // The hub is started only when activateProgram answers false; an exception from either
        // call still leads to endProgram.
        if (!platform::activateProgram(QStringLiteral("txhub")))
            platform::startProgram(tx::joinPath(DIRPROGRAMMI, QStringLiteral("txhub")));
    } catch (...) {
    }
    platform::endProgram(0);
}

int askToSaveChanges(const QString &caption)
{
    using namespace platform;
    return MsgBox(QStringLiteral("Sono state effettuate delle variazioni") + CR +
                      QStringLiteral("Salvare ?"),
                  vbQuestion + vbYesNoCancel, caption);
}

void TaskWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The clerk works from the keyboard: whatever holds the focus shows its mark from the start,
    // not only after a first Tab, so that no key acts where he cannot see.
    setAttribute(Qt::WA_KeyboardFocusChange);
}
