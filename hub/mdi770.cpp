/*
 * Runs the launcher's main window: its menu, its start-up and its end. Two tables describe the
 * menu; the constructor turns them into actions whose object names let the captions that depend on
 * the year be filled in later. load() then sets captions and size, shows the window, runs the
 * settings checks and the common start-up, and brings the database to the current release. From
 * there the menu drives everything: starting a task program or closing the window ends this
 * program, while help, the about box and the compaction window leave it running.
 */
#include "mdi770.h"

#include "common.h"
#include "compatta_window.h"
#include "hub_startup.h"
#include "launcher.h"
#include "platform/dialogs.h"
#include "platform/instance.h"
#include "platform/printer.h"
#include "platform/regional.h"
#include "release.h"
#include "ui/kit.h"
#include "ui/task_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QVBoxLayout>

#include <optional>

using namespace platform;

namespace {

// What a click on an item does; buildMenu() turns the value into a call.
enum class Action { Exit, Launch, Help, Compact, About };

// One clickable item. The name becomes the action's object name, by which menuItem() finds it
// again, so it must be unique among the actions of the window.
struct MenuRow
{
    const char *top;     // the top menu the item belongs to
    const char *name;    // the item; the same as top for a top item that acts itself
    // An empty caption needs an entry of the same name in IMPOSTAPOSIZIONIMDI(), or the item stays
    // blank.
    const char *caption; // empty: set at load
    Action action;
    // The program for launchProgram() or the help for openHelp(); empty for the actions that take
    // neither.
    const char *target; // program or help
};

struct TopMenu
{
    const char *name;
    const char *caption;
};

// The order here is the order of the bar. The names are the keys by which the rows of MENU find
// their menu.
constexpr TopMenu TOP_MENUS[] = {
    {"USCITA", "&Uscita"},
    {"IMPORTA", "&Importazione dati"},
    {"ARCHIVI", "Gestione &Anagrafiche"},
    {"GESTDICHIARAZIONE", "Gestione D&ichiarazioni"},
    {"STAMPA", "Gestione &Stampe"},
    {"MAGNETICO", "Gestione &Invio telematico"},
    {"UTILVARIE", "Utilita' &varie"},
    {"info", "? Help"},
};

// Items appear in their menu in the order of the rows. A row whose name equals its top, as USCITA
// does, becomes a button of the bar itself.
constexpr MenuRow MENU[] = {
    {"USCITA", "USCITA", "&Uscita", Action::Exit, ""},
    {"IMPORTA", "IMPORTAVD", "", Action::Launch, "txfeedin"},
    {"IMPORTA", "IMPORTAZIONESELETTIVA", "", Action::Launch, "txpickin"},
    {"IMPORTA", "helpmappatura", "", Action::Help, "helpimp"},
    {"ARCHIVI", "TABPERCIPIENTI", "&Percettori Lavoro dipendente / Assimilati /Assistenza fiscale",
     Action::Launch, "txpayees"},
    {"ARCHIVI", "TABPARCELLE", "Pe&rcettori Lavoro autonomo / Provvigioni / Redditi diversi",
     Action::Launch, "txfees"},
    {"ARCHIVI", "TABSOSTITUTI",
     "&Sostituti  (anagrafiche di ditte da operazioni straordinarie e successioni)", Action::Launch,
     "txagents"},
    {"ARCHIVI", "RECAPARC", "", Action::Launch, "txfeesprev"},
    {"GESTDICHIARAZIONE", "DICHIARAZ", "&Frontespizio", Action::Launch, "txcover"},
    {"GESTDICHIARAZIONE", "QLAVDIP",
     "&Certificazioni Lavoro dipendente / Assimilati /Assistenza fiscale", Action::Launch,
     "txempl"},
    {"GESTDICHIARAZIONE", "QLAVAUT",
     "Certificazioni &Lavoro autonomo / Provvigioni / Redditi diversi", Action::Launch, "txfreel"},
    {"GESTDICHIARAZIONE", "QUAST", "&Quadro ST", Action::Launch, "txsheetst"},
    {"GESTDICHIARAZIONE", "QUASX", "Qua&dro SX", Action::Launch, "txsheetsx"},
    {"GESTDICHIARAZIONE", "UtilityFiliali", "&Accorpamento filiali", Action::Launch, "txbranch"},
    {"STAMPA", "STDICHIARAZMODLASER", "S&tampa dichiarazioni (&laser)", Action::Launch, "txprint"},
    {"STAMPA", "STDICHIARAZMODLASERQUAD", "Stampa mod.di q&uadratura Lav.Dip/Aut(modulo laser)",
     Action::Launch, "txprintchk"},
    {"MAGNETICO", "FORNITOREMAGNETICO", "&Fornitore invio telematico (Intermediari)",
     Action::Launch, "txsender"},
    {"MAGNETICO", "SCARICODICHIARAZ", "&Crea file per invio telematico", Action::Launch, "txsend"},
    {"MAGNETICO", "IMPORTDICHIARAZ", "&Importa file dichiarazioni", Action::Launch, "txreload"},
    {"MAGNETICO", "RECAFORN", "", Action::Launch, "txsendprev"},
    {"MAGNETICO", "telamaticohelp", "Come predisporre dati per invio telematico", Action::Help,
     "helptel"},
    {"UTILVARIE", "CompattaArc770", "Ripara/Compatta archivio 770/2007", Action::Compact, ""},
    {"info", "help1", "&Come predisporre dati per invio telematico", Action::Help, "helptel"},
    {"info", "help2", "", Action::Help, "helpimp"},
    {"info", "help3", "", Action::Launch, "txfieldmap"},
    {"info", "INFO1", "Informazioni su.....", Action::About, ""},
};

// The picture of the window's own design, drawn rather than shipped.
QPixmap designPicture(const QSize &size)
{
    // Measures below are shares of the size given, so the drawing scales with its label. For 217
    // by 233 pixels the white sheet keeps margins of about 26 and 14 pixels and is about 165 by
    // 205.
    QPixmap pixmap(size);
    pixmap.fill(kit::vbColour(kit::colour::taskBackground));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet = QRectF(pixmap.rect())
                             .adjusted(size.width() * 0.12, size.height() * 0.06,
                                       -size.width() * 0.12, -size.height() * 0.06);
    p.setPen(QPen(QColor(0x40, 0x40, 0x60), 2));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    QFont big = kit::sans(8.25, true);
    // The pixel size replaces the point size given above, which keeps the figure in proportion to
    // the sheet: 205 pixels of height give 57 here and 16 for the small text.
    big.setPixelSize(int(sheet.height() * 0.28));
    p.setFont(big);
    p.setPen(QColor(0x00, 0x00, 0xC0));
    p.drawText(sheet.adjusted(0, sheet.height() * 0.12, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("770"));
    QFont small = kit::sans();
    small.setPixelSize(int(sheet.height() * 0.08));
    p.setFont(small);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawText(sheet.adjusted(0, sheet.height() * 0.5, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Semplificato\n") + tx::ANNO);
    return pixmap;
}

} // namespace

MDI770::MDI770(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDI770"));
    setWindowTitle(QStringLiteral("Gestione modello 770/AAAA (semplificato)"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kit::vbColour(kit::colour::taskBackground));
    setPalette(pal);
    setAutoFillBackground(true);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Picture1 = new QLabel(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setPalette(pal);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(Picture1);
    // The stretch takes the space under Picture1, whose height IMPOSTAPOSIZIONIMDI() fixes, so the
    // picture stays at the top of the window.
    layout->addStretch(1);
    setCentralWidget(central);

    // A child of Picture1, not of the layout: it lies over the background picture and keeps its
    // place when that picture changes.
    Picture2 = new QLabel(Picture1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    // Must precede the next line, which draws the picture at the size the label has by then.
    kit::place(Picture2, {8340, 4050, 3255, 3495});
    Picture2->setPixmap(designPicture(Picture2->size()));

    StatusBar1_1 = new QLabel(this);
    StatusBar1_1->setObjectName(QStringLiteral("StatusBar1_1"));
    StatusBar1_2 = new QLabel(this);
    StatusBar1_2->setObjectName(QStringLiteral("StatusBar1_2"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // Stretch 1 against 3: the release gets about a quarter of the bar and the progress text the
    // rest.
    statusBar()->addWidget(StatusBar1_1, 1);
    statusBar()->addWidget(StatusBar1_2, 3);

    buildMenu();
}

void MDI770::buildMenu()
{
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    // The menu of the Windows version in its system font: at this size the whole bar fits the
    // window's width.
    const QFont menuFont = kit::sans();
    menuBar()->setFont(menuFont);
    QHash<QString, QMenu *> menus;
    for (const TopMenu &top : TOP_MENUS) {
        const QString name = QLatin1String(top.name);
        // USCITA opens no menu; its row in MENU puts it in the bar as a plain action further down.
        if (name == QLatin1String("USCITA"))
            continue;
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(top.caption));
        menu->setFont(menuFont);
        menu->setObjectName(name);
        // The menu's own action carries the name as well, so menuItem() can find a top menu and
        // not just the items inside one.
        menu->menuAction()->setObjectName(name);
        menus.insert(name, menu);
    }
    for (const MenuRow &row : MENU) {
        const QString name = QLatin1String(row.name);
        QAction *action = nullptr;
        if (name == QLatin1String(row.top)) {
            // A top item that acts itself goes first in the bar, as the menu lists it.
            action = new QAction(QString::fromUtf8(row.caption), this);
            // The menus are already in the bar, so the action goes before the first of them. With
            // an empty bar the null pointer makes insertAction() append.
            const QList<QAction *> bar = menuBar()->actions();
            menuBar()->insertAction(bar.isEmpty() ? nullptr : bar.first(), action);
        } else {
            // The menu is used without a null test: a row that is not its own top must name an
            // entry of TOP_MENUS other than USCITA.
            action = menus.value(QLatin1String(row.top))->addAction(QString::fromUtf8(row.caption));
        }
        action->setObjectName(name);
        // Copied so that the lambda, which runs long after this loop, holds its own values and no
        // reference to the row.
        const Action kind = row.action;
        const QString target = QLatin1String(row.target);
        connect(action, &QAction::triggered, this, [this, kind, target] {
            switch (kind) {
            case Action::Exit:
                // Ends the program as well, by way of closeEvent().
                close();
                break;
            case Action::Launch:
                launchProgram(target); // does not come back: the hub ends
            case Action::Help:
                openHelp(this, target);
                break;
            case Action::Compact:
                showCompaction();
                break;
            case Action::About:
                showAbout();
                break;
            }
        });
    }
}

QAction *MDI770::menuItem(const QString &name) const
{
    // The search goes down through the menus to the items inside them and stops at the first
    // match. An unknown name gives null, which the caller must test.
    for (QAction *a : findChildren<QAction *>())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void MDI770::IMPOSTAPOSIZIONIMDI()
{
    // ANNO "2007" gives "2006". The number is padded with zeros to four digits, the width the
    // captions show.
    const QString previousYear =
        QStringLiteral("%1").arg(tx::ANNO.toInt() - 1, 4, 10, QLatin1Char('0')).right(4);
    // Completes the rows of MENU whose caption is empty, now that MODELLO and the previous year
    // can be put in. The names must match those rows to the letter; one that matches nothing is
    // passed over silently.
    const struct
    {
        const char *name;
        QString caption;
    } captions[] = {
        {"IMPORTAVD", QStringLiteral("&Importazione dati per mod.") + tx::MODELLO +
                          QStringLiteral(" da Vendaro")},
        {"IMPORTAZIONESELETTIVA", QStringLiteral("Importazione &Selettiva dati per mod.") +
                                      tx::MODELLO + QStringLiteral(" da Vendaro")},
        {"RECAPARC",
         QStringLiteral("Recupero anagrafiche percettori lav.aut. da 770/") + previousYear},
        {"RECAFORN",
         QStringLiteral("Recupero anagrafiche fornitore telematico da 770/") + previousYear},
        {"helpmappatura", QStringLiteral("&Corrispondenza campi da procedura paghe a mod.") +
                              tx::MODELLO + QStringLiteral(" Semplificato")},
        {"help2", QStringLiteral("C&orrispondenza campi da procedura paghe a mod.") + tx::MODELLO +
                      QStringLiteral(" Semplificato")},
        {"help3", QStringLiteral("&Stampa mappatura campi da procedura paghe a mod.") +
                      tx::MODELLO + QStringLiteral(" Semplificato")},
    };
    for (const auto &c : captions)
        if (QAction *a = menuItem(QLatin1String(c.name)))
            a->setText(c.caption);

    setWindowTitle(QStringLiteral("Gestione modello ") + tx::MODELLO +
                   QStringLiteral(" (Semplificato) - V.") + tx::RELEASELABEL +
                   QStringLiteral(" -"));

    const Regional &r = regional();
    // Falls back to 15 twips per pixel, the value at 96 dots per inch (1440 / 96), so that a
    // missing scale cannot cause a division by zero.
    const double tppX = r.twipsPerPixelX() > 0 ? r.twipsPerPixelX() : 15;
    const double tppY = r.twipsPerPixelY() > 0 ? r.twipsPerPixelY() : 15;
    // Adding 0.5 before the cut rounds to the nearest pixel: 790.6 becomes 791 and 790.4 becomes
    // 790.
    resize(int(WIDTH / tppX + 0.5), int(HEIGHT / tppY + 0.5));
    // Centred in twips and turned into pixels afterwards. On a screen smaller than the window the
    // result is negative and the window starts beyond the edge.
    const qint64 left = (qRound64(r.screenWidthTwips()) - WIDTH) / 2;
    const qint64 top = (qRound64(r.screenHeightTwips()) - HEIGHT) / 2;
    move(int(left / tppX), int(top / tppY));
    Picture1->setFixedHeight(int(PICTURE1_HEIGHT / tppY + 0.5));
}

void MDI770::loadBackground(const QString &path)
{
    QPixmap picture;
    if (!path.isEmpty())
        picture.load(path); // by its contents, whatever the extension says
    // A picture that does not load leaves the background empty, as a missing one does.
    Picture1->setPixmap(picture);
    // Painted at once, because the start-up goes on without returning to the event loop. Picture2
    // follows, as it lies on top of Picture1.
    Picture1->repaint();
    Picture2->repaint();
}

void MDI770::load()
{
    // Comes first because it sets the title that the checks below show on their messages.
    IMPOSTAPOSIZIONIMDI();
    show();
    const QString title = windowTitle();
    checkDecimalSeparator(title);
    checkScreen(title);
    checkShortDate(title);
    // Placed after the checks, which need no folders, and before releaseStep(), which needs the
    // database path. The picture is loaded from inside this call.
    CONTROLLOPROCEDURAMDI([this](const QString &path) { loadBackground(path); });
    releaseStep();
}

void MDI770::releaseStep()
{
    StatusBar1_1->setText(QStringLiteral("Release ") + tx::RELEASELABEL);
    StatusBar1_2->setText(QStringLiteral(" Attendere prego ... verifica versione Archivio 770"));
    // The version check blocks the event loop, so the waiting text must be drawn before it begins.
    statusBar()->repaint();
    openDatabaseOrEnd(windowTitle());
    // Filled from the start, and optional so that the handler can give the normal cursor back
    // before its message opens.
    std::optional<kit::BusyCursor> busy(std::in_place);
    try {
        AGGIORNARELEASE();
    } catch (const db::DbError &e) {
        busy.reset();
        // Closed before the message, so the database is not kept open while the box waits for an
        // answer.
        CHIUDIDATABASE();
        MsgBox(QStringLiteral("Attenzione !!!!") + CR +
                   QStringLiteral("Non e' possibile verificare la versione dell'archivio ") +
                   FILEDATABASE + CR + QStringLiteral("Errore n:") + QString::number(e.number()) +
                   QStringLiteral(" ") + e.description() + CR +
                   QStringLiteral("Contattare la Veldorant servizi"),
               vbCritical + vbOKOnly, windowTitle());
        endProgram(0);
    }
    // The launcher keeps no hold on the database while the user chooses from the menu; the
    // compaction, which needs it exclusively, would otherwise find it in use.
    CHIUDIDATABASE();
    busy.reset();
    StatusBar1_2->clear();
    statusBar()->repaint();
}

void MDI770::showCompaction()
{
    // A compaction window already open is brought to the front; a second one would work on the
    // same database.
    if (compatta) {
        compatta->show();
        compatta->raise();
        compatta->activateWindow();
        return;
    }
    try {
        compatta = new COMPATTA(this, compactionFiles);
        // A missing folder or file ends the program inside this call; what arrives in the handler
        // below are other failures, reported under the number 51 that the compaction window also
        // uses for them.
        compatta->load();
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("Si e' verificato l'errore n:51") + CR +
                   QString::fromLocal8Bit(e.what()),
               vbCritical + vbOKOnly, QStringLiteral("Compatta archivio 770"));
        // Null when the constructor itself threw, since the pointer is assigned after it.
        // Otherwise the half-loaded window is closed, so the next choice of the item starts with a
        // new one.
        if (compatta)
            compatta->close();
    }
}

void MDI770::CHIUDIFORMS()
{
    // Nothing thrown while closing may pass on: closeEvent() still has to close the database and
    // end the program.
    try {
        if (compatta)
            compatta->close();
    } catch (...) {
    }
}

void MDI770::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The compaction window goes first, while its parent is still whole, then the database, and
    // the program ends last because endProgram() does not come back.
    CHIUDIFORMS();
    CHIUDIDATABASE();
    endProgram(0);
}
