/*
 * Runs the window that prints declaration forms on a laser printer, either whole sections for
 * several declarations or picked certifications of one. In the first mode STAMPATUTTI walks list2
 * and hands each declaration to printDeclaration; in the second onOption4 fills list4 and
 * STAMPASINGOLO prints the lines picked there. Certifications go through a stored work list in
 * both modes, which must be written before a print routine reads it. The print routines catch
 * their own failures and leave the outcome in shared flags, from which endOfSection ends or
 * discards the job and decides whether the run goes on.
 */
#include "stplaser_window.h"

#include "common.h"
#include "cover_page.h"
#include "database_access.h"
#include "db/staging_owner.h"
#include "employee_pages.h"
#include "loaded_copies.h"
#include "page_items.h"
#include "placement.h"
#include "platform/dialogs.h"
#include "platform/instance.h"
#include "platform/printer.h"
#include "printer_choice.h"
#include "section_flags.h"
#include "ui/kit.h"
#include "vb.h"
#include "work_list.h"
#include "work_list_queries.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace platform;

namespace {

const QString CAPTION = QStringLiteral("Stampa modello ") + tx::MODELLO +
                        QStringLiteral(" Semplificato (modulo laser)");
const QString PRINTER_FRAME = QStringLiteral("Stampante Attualmente selezionata :");
// During a run the printer frame shows progress in place of the printer's name, and its title
// changes with it. STAMPATUTTI does this to frame5 and STAMPASINGOLO to frame6, and both put
// PRINTER_FRAME back at the end.
const QString DETAIL_FRAME = QStringLiteral(" Dettaglio moduli in stampa");
// These two captions are also the state of the section button: onSelQuadri compares the button's
// text with SELECT_ALL to decide whether to tick or untick. Text set on that button has to be one
// of the two.
const QString SELECT_ALL = QStringLiteral("Seleziona tutti i quadri");
const QString DESELECT_ALL = QStringLiteral("Deseleziona tutti i quadri");
// The heading that names no kind of certification. It comes back whenever list4 no longer belongs
// to a chosen kind: after another declaration is chosen, after a run, and after a print request
// with nothing picked.
const QString LIST4_HEADING =
    QStringLiteral("Lista certificazioni (selezionare certificazioni da stampare)");

// An option button cleared without choosing another of its group.
void clearOption(QRadioButton *b)
{
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so exclusivity is
    // lifted for the moment of the change. It must be switched back on, or two options of the
    // group could stay chosen together.
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
}

void repaintNow(QWidget *w)
{
    // repaint draws at once, without waiting for the event loop, which a running print keeps busy.
    // The pending events are then handled except for clicks and keys, so the user cannot start a
    // second action in the middle of a run; that input waits until the run is over.
    w->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The description of an error, as the run-time gives it.
QString descriptionOf(const std::exception &e)
{
    // The error classes of this program carry their own description and are tried first. Only an
    // exception of none of these classes falls back on what(), whose bytes are read in the
    // system's local encoding.
    if (const auto *p = dynamic_cast<const PrinterError *>(&e))
        return p->description();
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->description();
    if (const auto *v = dynamic_cast<const vb::VbError *>(&e))
        return v->description();
    return QString::fromLocal8Bit(e.what());
}

int numberOf(const std::exception &e)
{
    if (const auto *v = dynamic_cast<const vb::VbError *>(&e))
        return v->number();
    return kit::errorNumber(e);
}

// A failure told for what it is: its number and its description.
void reportFailure(const std::exception &e, const QString &caption)
{
    MsgBox(QStringLiteral("Errore N.") + QString::number(numberOf(e)) + CR + descriptionOf(e),
           vbCritical, caption);
}

// The rows of a table that belong to one party of a declaration, bound by value.
int partyRows(const QString &table, const QString &codazi, const QString &cfd, const QString &cfs)
{
    // A table name cannot be bound as a parameter, so each table has its own fixed statement. Any
    // name other than QUADROST counts rows of QUADROLAUT, so a third table needs a branch of its
    // own here.
    const QString sql = table == u"QUADROST"
                            ? QStringLiteral("SELECT COUNT(*) FROM QUADROST WHERE CODAZI = ? AND "
                                             "CFD = ? AND CFS = ?")
                            : QStringLiteral("SELECT COUNT(*) FROM QUADROLAUT WHERE CODAZI = ? "
                                             "AND CFD = ? AND CFS = ?");
    return DATABASE.scalar(sql, {codazi, cfd, cfs}).toInt();
}

} // namespace

const std::array<const char *, 10> &STPLASER::imageFiles()
{
    return PAGE_IMAGE_FILES;
}

// Builds the three frames once; impostaposizioni later decides which of them shows. buildAll has
// to run before buildSingle, because buildSingle also connects the print, printer and back buttons
// that buildAll creates at index 0.
STPLASER::STPLASER(QWidget *parent) : TaskWindow(CAPTION, parent)
{
    setObjectName(QStringLiteral("STPLASER"));
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("client"));
    setCentralWidget(central);
    buildSelection(central);
    buildAll(central);
    buildSingle(central);
}

void STPLASER::guarded(const std::function<void()> &handler)
{
    // Qt does not support an exception leaving a slot, so the handlers that query the database or
    // print are passed through this guard, with the window's caption for the message. A new
    // connection whose handler can throw belongs here too.
    kit::guard(caption(), handler);
}

// ---------------------------------------------------------------------------------------------
// Construction.

void STPLASER::buildSelection(QWidget *central)
{
    // The four numbers of a control's place are left, top, width and height in twips, 1440 to the
    // inch, measured from the frame that holds it. Moving a frame therefore moves its controls
    // along with it.
    frameSelezione =
        kit::frame(central, QStringLiteral("FrameSelezione"), {}, {90, 400, 11805, 4500});
    label1[2] = kit::label(frameSelezione, QStringLiteral("Label1_2"), {}, {120, 200, 11500, 300},
                           kit::sans(9.75, true));
    option2[0] = kit::option(frameSelezione, QStringLiteral("Option2_0"),
                             QStringLiteral("Stampa una o piu dichiarazioni"),
                             {600, 900, 8000, 300}, kit::sans(8.25, true));
    label8[0] =
        kit::label(frameSelezione, QStringLiteral("Label8_0"),
                   QStringLiteral("Permette di stampare singoli moduli 770 o tutti , per una "
                                  "o piu dichiarazioni"),
                   {900, 1250, 10500, 300});
    option2[1] = kit::option(
        frameSelezione, QStringLiteral("Option2_1"),
        QStringLiteral(
            "Stampa di una singola dichiarazione con selezione certificazioni da stampare"),
        {600, 1900, 10000, 300}, kit::sans(8.25, true));
    label8[1] =
        kit::label(frameSelezione, QStringLiteral("Label8_1"),
                   QStringLiteral("Permette di stampare o il modulo 770 lavoro dipendente o il "
                                  "lavoro autonomo selezionando le certicazioni"),
                   {900, 2250, 10500, 300});
    cmdUscita[1] = kit::button(frameSelezione, QStringLiteral("cmduscita_1"),
                               QStringLiteral("Esci"), {10200, 3800, 1300, 420});
    for (int i = 0; i < 2; ++i)
        connect(option2[i], &QRadioButton::clicked, this,
                [this, i] { guarded([&] { onOption2(i); }); });
    connect(cmdUscita[1], &QPushButton::clicked, this, [this] { cmduscita_Click(1); });
}

void STPLASER::buildAll(QWidget *central)
{
    // This frame has the same place and size as frameSingolo, so the two cover each other. The
    // handlers hide one mode's frame before the other can be chosen, by way of frameSelezione.
    frameTutti = kit::frame(central, QStringLiteral("FrameTutti"), {}, {90, 30, 11805, 7785});
    label1[0] = kit::label(frameTutti, QStringLiteral("Label1_0"), {}, {120, 120, 11500, 300},
                           kit::sans(9.75, true));
    label1[4] = kit::label(frameTutti, QStringLiteral("Label1_4"),
                           QStringLiteral(" Azienda - Codice fiscale - Cognome/nome"),
                           {120, 480, 5600, 240});
    list1 = kit::list(frameTutti, QStringLiteral("List1"), {120, 720, 5600, 2800});
    label1[1] = kit::label(frameTutti, QStringLiteral("Label1_1"),
                           QStringLiteral("Lista Aziende selezionate"), {6000, 480, 5660, 240});
    list2 = kit::list(frameTutti, QStringLiteral("List2"), {6000, 720, 5660, 2800});
    // Both lists sort their lines as text, and a line begins with the company code followed by the
    // declarant's code. STAMPATUTTI prints in the order of list2, so the declarations come out by
    // those codes and not in the order they were chosen.
    list1->setSortingEnabled(true);
    list2->setSortingEnabled(true);

    struct Hint
    {
        const char *name;
        const char *text;
        kit::Twips at;
    };
    static constexpr Hint hints[] = {
        {"Label2",
         "Due click sulla denominazione dell'azienda, presente nella lista Aziende, per "
         "selezionarla.",
         {120, 3560, 5600, 420}},
        {"Label3",
         "Due click sulla denominazione dell'azienda, presente nella lista 'Aziende selezionate', "
         "per deselezionarla.",
         {6000, 3560, 5660, 420}},
        {"Label4",
         "Premere il pulsante 'Selez.Tutti' per selezionare tutte le aziende presenti nella lista "
         "aziende.",
         {120, 4000, 5600, 420}},
        {"Label5",
         "Premere il pulsante 'Deselez.Tutti' per deselezionare tutte le aziende presenti nella "
         "lista 'aziende selezionate'.",
         {6000, 4000, 5660, 420}},
    };
    for (const Hint &h : hints) {
        QLabel *l =
            kit::label(frameTutti, QString::fromLatin1(h.name), QString::fromUtf8(h.text), h.at);
        l->setWordWrap(true);
    }
    auto *selTutti = kit::button(frameTutti, QStringLiteral("cmdseltutti"),
                                 QStringLiteral("Selez.Tutti"), {120, 4480, 1800, 375});
    auto *deselTutti = kit::button(frameTutti, QStringLiteral("cmddeseleztutti"),
                                   QStringLiteral("Deselez.Tutti"), {6000, 4480, 1800, 375});

    frame1 = kit::frame(frameTutti, QStringLiteral("Frame1"),
                        QStringLiteral("Selezione moduli da stampare"), {120, 4950, 7400, 2760});
    static constexpr const char *sections[5] = {
        "Modulo Frontespizio", "Modulo lavoro dipendente, assimilati ed assistenza fiscale",
        "Modulo lavoro autonomo, provvigioni e redditi diversi", "Modulo ST", "Modulo SX"};
    for (int i = 0; i < 5; ++i) {
        // The index of a box is what printDeclaration goes by: 0 cover page, 1 employee, 2
        // self-employment, 3 section ST, 4 section SX. The order of the captions above must
        // therefore stay in step with the tests there.
        check1[std::size_t(i)] =
            kit::check(frame1, kit::indexed(QStringLiteral("Check1"), i),
                       QString::fromLatin1(sections[i]), {120, 260 + i * 285, 4600, 270});
        // A box clicked by hand makes the next press of the button tick them all. The signal
        // clicked is sent for the user's clicks and not for setChecked, so onSelQuadri can change
        // the boxes without undoing the caption it sets itself.
        connect(check1[std::size_t(i)], &QCheckBox::clicked, this,
                [this] { cmdSelQuadri->setText(SELECT_ALL); });
    }
    cmdSelQuadri =
        kit::button(frame1, QStringLiteral("Cmdselquadri"), SELECT_ALL, {120, 1740, 2800, 375});
    checkDescr = kit::check(
        frame1, QStringLiteral("CheckDESCR"),
        QStringLiteral("Stampare sul primo foglio frontespizio identificazione dichiarazione"),
        {120, 2280, 7100, 300});
    auto *sezioni = kit::frame(frame1, QStringLiteral("FrameSezioni"),
                               QStringLiteral("Sezione da stampare frontespizio"),
                               {4800, 200, 2560, 1220}, kit::sans(7.5));
    static constexpr const char *sez[4] = {"Sez. I", "Sez. II", "Sez. III", "Sez. IV"};
    // The four options stand in two columns and two rows: i % 2 picks the column and i / 2 the
    // row. Option 3, for example, lands at 160 + 1150 = 1310 across and 330 + 380 = 710 down. The
    // index is also the section number given to the cover page.
    for (int i = 0; i < 4; ++i)
        option1[std::size_t(i)] = kit::option(
            sezioni, kit::indexed(QStringLiteral("Option1"), i), QString::fromLatin1(sez[i]),
            {160 + (i % 2) * 1150, 330 + (i / 2) * 380, 1050, 285});
    auto *importi = kit::frame(frame1, QStringLiteral("FrameImporti"), {}, {4800, 1480, 2560, 700});
    // The two modes have a pair of these options each, 0 and 1 here, 2 and 3 in the single mode.
    // The second of a pair asks for amounts with decimals, an order onOption6 relies on.
    option6[0] = kit::option(importi, QStringLiteral("Option6_0"),
                             QStringLiteral("Importi troncati"), {160, 60, 2200, 285});
    option6[1] = kit::option(importi, QStringLiteral("Option6_1"),
                             QStringLiteral("Importi non troncati"), {160, 360, 2200, 285});

    frame5 =
        kit::frame(frameTutti, QStringLiteral("Frame5"), PRINTER_FRAME, {7640, 4950, 4040, 1450});
    label6 = kit::label(frame5, QStringLiteral("Label6"), QStringLiteral("Nome Stampante"),
                        {120, 300, 3800, 520});
    label6->setWordWrap(true);
    label7[0] = kit::label(frame5, QStringLiteral("Label7_0"), {}, {120, 880, 3800, 450});
    cmdStampante[0] = kit::button(frameTutti, QStringLiteral("cmdstampante_0"),
                                  QStringLiteral("Stampante..."), {7640, 6520, 1300, 420});
    cmdStampa[0] = kit::button(frameTutti, QStringLiteral("cmdstampa_0"), QStringLiteral("Stampa"),
                               {9010, 6520, 1300, 420});
    cmdUscita[0] = kit::button(frameTutti, QStringLiteral("cmduscita_0"), QStringLiteral("Esci"),
                               {10380, 6520, 1300, 420});
    cmdSelPrec[0] = kit::button(frameTutti, QStringLiteral("cmdselprec_0"),
                                QStringLiteral("Selezioni precedenti"), {7640, 7060, 2670, 420});

    connect(list1, &QListWidget::itemDoubleClicked, this,
            [this] { guarded([&] { onList1DoubleClick(); }); });
    connect(list2, &QListWidget::itemDoubleClicked, this,
            [this] { guarded([&] { onList2DoubleClick(); }); });
    connect(selTutti, &QPushButton::clicked, this, [this] { guarded([&] { onSelTutti(); }); });
    connect(deselTutti, &QPushButton::clicked, this, [this] { guarded([&] { onDeselTutti(); }); });
    connect(cmdSelQuadri, &QPushButton::clicked, this, [this] { onSelQuadri(); });
    for (int i = 0; i < 2; ++i)
        connect(option6[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { onOption6(i); });
}

void STPLASER::buildSingle(QWidget *central)
{
    frameSingolo = kit::frame(central, QStringLiteral("FrameSingolo"), {}, {90, 30, 11805, 7785});
    label1[3] = kit::label(frameSingolo, QStringLiteral("Label1_3"), {}, {120, 120, 11500, 300},
                           kit::sans(9.75, true));
    // The lines of this list are made by the same declarationLine as those of list1, so the keys
    // stand at the same columns in both modes. Unlike list1 it is not sorted here and keeps the
    // order in which it is filled.
    label1[5] = kit::label(frameSingolo, QStringLiteral("Label1_5"),
                           QStringLiteral(" Azienda - Codice fiscale - Cognome/nome"),
                           {120, 480, 7400, 240});
    list3 = kit::list(frameSingolo, QStringLiteral("List3"), {120, 720, 7400, 1700});

    frame6 =
        kit::frame(frameSingolo, QStringLiteral("Frame6"), PRINTER_FRAME, {7700, 420, 3980, 1380});
    label9 = kit::label(frame6, QStringLiteral("Label9"), QStringLiteral("Nome Stampante"),
                        {120, 300, 3740, 520});
    label9->setWordWrap(true);
    label7[1] = kit::label(frame6, QStringLiteral("Label7_1"), {}, {120, 860, 3740, 450});
    label11 = kit::label(frameSingolo, QStringLiteral("Label11"), {}, {7660, 1880, 4060, 900},
                         kit::sans(7.5));
    kit::paint(label11, kit::colour::black, kit::colour::grey);
    label11->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    frame8 = kit::frame(frameSingolo, QStringLiteral("Frame8"), {}, {120, 2500, 7400, 1750});
    option4[0] = kit::option(frame8, QStringLiteral("Option4_0"),
                             QStringLiteral("Lavoro dipendente, assimilati ed assistenza fiscale"),
                             {120, 200, 4900, 285});
    option4[1] = kit::option(frame8, QStringLiteral("Option4_1"),
                             QStringLiteral("Lavoro autonomo, provvigioni e redditi diversi"),
                             {120, 560, 4900, 285});
    check2 =
        kit::check(frame8, QStringLiteral("Check2_0"),
                   QStringLiteral("Seleziona tutte le certificazioni"), {120, 1100, 4900, 285});
    auto *importi =
        kit::frame(frame8, QStringLiteral("FrameImportiSingolo"), {}, {5100, 160, 2200, 750});
    option6[2] = kit::option(importi, QStringLiteral("Option6_2"),
                             QStringLiteral("Importi troncati"), {100, 60, 2000, 285});
    option6[3] = kit::option(importi, QStringLiteral("Option6_3"),
                             QStringLiteral("Importi non troncati"), {100, 380, 2000, 285});

    cmdStampante[1] = kit::button(frameSingolo, QStringLiteral("cmdstampante_1"),
                                  QStringLiteral("Stampante..."), {7700, 2900, 1900, 400});
    cmdStampa[1] = kit::button(frameSingolo, QStringLiteral("cmdstampa_1"),
                               QStringLiteral("Stampa"), {9780, 2900, 1900, 400});
    cmdSelPrec[1] = kit::button(frameSingolo, QStringLiteral("cmdselprec_1"),
                                QStringLiteral("Selezioni precedenti"), {7700, 3420, 1900, 400});
    cmdUscita[2] = kit::button(frameSingolo, QStringLiteral("cmduscita_2"), QStringLiteral("Esci"),
                               {9780, 3420, 1900, 400});

    frameLista =
        kit::frame(frameSingolo, QStringLiteral("FrameLista"), {}, {120, 4350, 11625, 3285});
    label1[6] = kit::label(frameLista, QStringLiteral("Label1_6"), LIST4_HEADING,
                           {120, 120, 11300, 240}, kit::sans(8.25, true));
    label1[7] =
        kit::label(frameLista, QStringLiteral("Label1_7"),
                   QStringLiteral(" Stampato S/N N.Modulo Nominativo"), {120, 380, 11300, 240});
    list4 = kit::list(frameLista, QStringLiteral("List4"), {120, 620, 11380, 2560});
    // Each click turns one line on or off and leaves the others alone, so several certifications
    // can be picked without holding a key. STAMPASINGOLO reads the selection of the lines, not the
    // current row.
    list4->setSelectionMode(QAbstractItemView::MultiSelection);
    label10 = kit::label(frameSingolo, QStringLiteral("Label10"),
                         QStringLiteral("Attendere prego........verifiche in corso"),
                         {120, 5160, 11625, 495}, kit::sans(13.5, true));
    label10->setAlignment(Qt::AlignCenter);
    label10->hide();

    for (int i = 2; i < 4; ++i)
        connect(option6[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { onOption6(i); });
    for (int i = 0; i < 2; ++i)
        connect(option4[std::size_t(i)], &QRadioButton::clicked, this,
                [this, i] { guarded([&] { onOption4(i); }); });
    connect(check2, &QCheckBox::clicked, this, [this] { guarded([&] { onCheck2(); }); });
    // A row of -1 arrives when the list is emptied or its current line is taken away. It is passed
    // over, so that only a declaration made current clears the certifications listed below.
    connect(list3, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            guarded([&] { onList3Current(); });
    });

    // The buttons that exist once per mode are connected here, where both are built: index 0
    // belongs to the frame for several declarations and index 1 to the single one. The handlers
    // take the index to know which mode called.
    for (int i = 0; i < 2; ++i) {
        connect(cmdSelPrec[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { onSelPrec(i); });
        connect(cmdStampante[std::size_t(i)], &QPushButton::clicked, this,
                [this] { onStampante(); });
        connect(cmdStampa[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { guarded([&] { onStampa(i); }); });
    }
    connect(cmdUscita[0], &QPushButton::clicked, this, [this] { cmduscita_Click(0); });
    connect(cmdUscita[2], &QPushButton::clicked, this, [this] { cmduscita_Click(2); });
}

// ---------------------------------------------------------------------------------------------
// Start-up and close-down.

void STPLASER::Form_Load()
{
    setWindowTitle(CAPTION);
    for (int i : {0, 2, 3})
        label1[std::size_t(i)]->setText(QStringLiteral(" ") + CAPTION);
    setSizeTwips(TASK_WIDTH, TASK_HEIGHT);
    centre();
    show();

    CONTROLLOPROCEDURA();

    // The images are asked for before the database is opened and before any table or list is
    // loaded. They are loaded into memory only at the end of this function.
    requirePageImages(REQUIRED_PAGE_IMAGES, CAPTION);

    impostaposizioni();
    openDatabaseOrEnd(caption());
    // Each start-up step runs on its own: a failure is reported and the steps after it are still
    // tried, so one page image that cannot be read does not keep the others from loading.
    const auto step = [this](const std::function<void()> &work) {
        try {
            work();
        } catch (const PrinterError &e) {
            if (e.number() == ERR_NO_PRINTER) {
                reportNoPrinter(e.number());
                cmduscita_Click(0);
            }
            reportFailure(e, caption());
        } catch (const std::exception &e) {
            reportFailure(e, caption());
        }
    };
    // The tables are opened before the lists are filled, and both need the database opened just
    // above. Moving either step up would make it run without a connection.
    step([this] { APRITAB(); });
    step([this] { CARICALISTAAZIENDE(); });
    panel1()->setText(QStringLiteral("Release ") + releaseLabel());
    panel2()->clear();
    // The index of an image is fixed by PAGE_IMAGE_FILES and used as a bare number when printing:
    // 0 to 2 for the cover, 3 to 6 for the four employee pages, 7 for self-employment, 8 for
    // section ST, 9 for section SX. A change in the order of the files must be followed there.
    for (std::size_t i = 0; i < images.size(); ++i) {
        step([&] { loadPageImage(images[i], PAGE_IMAGE_FILES[i]); });
    }
}

void STPLASER::impostaposizioni()
{
    frameSingolo->hide();
    frameTutti->hide();
    frameSelezione->show();
    frameLista->show();
    label10->hide();
    label1[6]->setText(LIST4_HEADING);
    // The prefix is put before whatever title the window has at this moment. A second call without
    // setting the title afresh would put the prefix there twice, which is why Form_Load sets the
    // title first.
    setWindowTitle(tx::TITOLOBASE + vb::Trim(windowTitle()));
    frame5->setTitle(PRINTER_FRAME);
    frame6->setTitle(PRINTER_FRAME);
    for (QLabel *l : label7) {
        l->hide();
        l->clear();
    }
    label11->setText(QStringLiteral("1 - Selezionare azienda") + u'\n' +
                     QStringLiteral("2 - Selezionare Lavoro dipendente o Lavoro autonomo") + u'\n' +
                     QStringLiteral("3 - Selezionare le certificazioni da stampare") + u'\n');
}

void STPLASER::APRITAB()
{
    worklist::openTables(true);
}

void STPLASER::CHIUDITAB()
{
    kit::closeTables({&RSTABAPPOSTAMPA, &RSFRONTESPIZIO, &RSPERCETTORI, &RSPERCPARCELLE,
                      &RSQUADROLDIP1, &RSQUADROLDIP2, &RSQUADROLDIP3, &RSQUADROLDIP4, &RSQUADROLAUT,
                      &RSANAGSOSTITUTI});
}

void STPLASER::closeTables()
{
    CHIUDITAB();
}

void STPLASER::cmduscita_Click(int)
{
    close();
}

// ---------------------------------------------------------------------------------------------
// Modes and the printer.

bool STPLASER::showPrinter()
{
    try {
        // The name is kept in NOMESTAMPANTE as well as shown, because label6 and label9 are
        // overwritten with progress texts during a run. STAMPATUTTI and STAMPASINGOLO restore the
        // labels from it at the end.
        NOMESTAMPANTE = printerCaption(PORTA);
        label6->setText(NOMESTAMPANTE);
        label9->setText(NOMESTAMPANTE);
        return true;
    } catch (const PrinterError &e) {
        printerFailed(e);
        return false;
    }
}

void STPLASER::printerFailed(const PrinterError &e)
{
    // Only a missing printer ends the program; any other failure is told for what it is.
    if (e.number() != ERR_NO_PRINTER) {
        reportFailure(e, caption());
        return;
    }
    reportNoPrinter(e.number());
    cmduscita_Click(0);
}

void STPLASER::onOption2(int index)
{
    // The mode's frame shows and its list of declarations takes the focus before the choice
    // goes: left on the hidden option, the next arrow key would choose the other mode unseen.
    if (index == 1) {
        list4->clear();
        ImpostaDefaultSing();
        frameSingolo->show();
        // With no declaration chosen yet none is made current: choosing a kind then still asks
        // for a declaration.
        kit::giveFocus(list3);
    } else {
        ImpostaDefaultTutti();
        frameTutti->show();
        kit::giveFocus(list1);
    }
    frameSelezione->hide();
    // The first section of the cover page is the starting choice in either mode. The
    // ImpostaDefault functions do not touch this group, so it is set here and again after each run
    // in onStampa.
    option1[0]->setChecked(true);
    showPrinter();
}

void STPLASER::onSelPrec(int index)
{
    frameSelezione->show();
    for (QRadioButton *b : option2)
        clearOption(b);
    // Back on the choice, the focus is on the mode just left, before its frame goes.
    kit::giveFocus(option2[index == 1 ? 1 : 0]);
    (index == 1 ? frameSingolo : frameTutti)->hide();
}

void STPLASER::onStampante()
{
    // Only a printer that is not there ends the handler early, since the window is then closing.
    // Any other failure of the choice goes on to showPrinter, which reads the printer again and
    // reports a failure of its own if there is one.
    try {
        printer().choosePrinter(this);
        if (printer().paperBin() == vbPRBNTractor)
            MsgBox(tractorWarning(), vbInformation + vbOKOnly, caption());
    } catch (const PrinterError &e) {
        if (e.number() == ERR_NO_PRINTER) {
            reportNoPrinter(e.number());
            cmduscita_Click(0);
            return;
        }
    } catch (const std::exception &) {
        // The choice is shown again from the printer as it now stands.
    }
    // A false result means the failure was already reported and the window may be closing, so the
    // label is then left alone.
    if (showPrinter())
        repaintNow(label6);
}

void STPLASER::onStampa(int index)
{
    // Index 0 prints the chosen sections of all the lines in list2, index 1 the certifications
    // picked in list4.
    if (index == 0)
        STAMPATUTTI();
    else
        STAMPASINGOLO();
    option1[0]->setChecked(true);
}

// ---------------------------------------------------------------------------------------------
// The declaration lists and the section choice.

QString STPLASER::declarationLine(const db::Recordset &cover) const
{
    // The line doubles as a record of fixed columns: the company code in 1 to 3, a blank, then the
    // declarant's code in 5 to 20. The printing code cuts both keys back out with Mid at 1 and 5,
    // so a code of 11 characters is filled up with 5 blanks and a longer one than 16 is cut.
    // Changing the layout means changing every such Mid.
    QString line = cover.text(QStringLiteral("CODAZI")) + u' ' +
                   vb::Trim(cover.text(QStringLiteral("CFD"))).leftJustified(16, u' ', true) +
                   u' ' + cover.text(QStringLiteral("FR_3"));
    // The second name field is added only when FR_14 holds something. It comes after the key
    // columns, as does FR_3, so a name of any length leaves the keys where they are.
    if (!vb::Trim(cover.text(QStringLiteral("FR_14"))).isEmpty())
        line += u' ' + cover.text(QStringLiteral("FR_2"));
    return line;
}

void STPLASER::CARICALISTAAZIENDE()
{
    list1->clear();
    list3->clear();
    // The order of the query matters for list3, which is not sorted by the widget; list1 puts its
    // lines in order by itself.
    db::Recordset rs = DATABASE.openQuery(QStringLiteral(
        "SELECT CODAZI, CFD, FR_2, FR_3, FR_14 FROM FRONTESPIZIO ORDER BY CODAZI, CFD"));
    QStringList lines, single;
    for (; !rs.eof(); rs.moveNext()) {
        const QString line = declarationLine(rs);
        // A copy the reload loaded carries its mark within the width of each list.
        const QString mark = loadedcopy::copyMark(DATABASE, rs.text(QStringLiteral("CODAZI")),
                                                  rs.text(QStringLiteral("CFD")));
        lines << loadedcopy::markedLine(list1, line, mark);
        single << loadedcopy::markedLine(list3, line, mark);
    }
    rs.close();
    list1->addItems(lines);
    // Filling the list or setting its current row would otherwise set off onList3Current, which
    // empties list4 and resets the options. Row -1 leaves no declaration current, so
    // chosenDeclaration gives an empty text until the user picks one.
    const QSignalBlocker quiet(list3);
    list3->addItems(single);
    list3->setCurrentRow(-1);
}

void STPLASER::onList1DoubleClick()
{
    QListWidgetItem *item = list1->currentItem();
    if (!item || item->text().isEmpty())
        return;
    const QString line = item->text();
    // A declaration already chosen is printed once: it is not listed twice.
    if (list2->findItems(line, Qt::MatchExactly).isEmpty())
        list2->addItem(line);
    // takeItem removes the line from the list and hands its ownership to the caller, so it has to
    // be deleted here. The text was copied beforehand because the item does not outlive this
    // statement.
    delete list1->takeItem(list1->row(item));
}

void STPLASER::onList2DoubleClick()
{
    QListWidgetItem *item = list2->currentItem();
    if (!item || item->text().isEmpty())
        return;
    const QString line = item->text();
    if (list1->findItems(line, Qt::MatchExactly).isEmpty())
        list1->addItem(line);
    delete list2->takeItem(list2->row(item));
}

void STPLASER::onSelTutti()
{
    if (list1->count() == 0)
        MsgBox(QStringLiteral("Non esistono aziende da selezionare"), vbOKOnly,
               QStringLiteral("ATTENZIONE"));
    // The list is rebuilt from the table and not from what is left in list1. It is emptied first
    // so that declarations moved there one by one do not appear twice, and list1 is emptied
    // afterwards because all its lines are now on the other side.
    list2->clear();
    db::Recordset rs = DATABASE.openQuery(QStringLiteral(
        "SELECT CODAZI, CFD, FR_2, FR_3, FR_14 FROM FRONTESPIZIO ORDER BY CODAZI, CFD"));
    // A line moves between the two lists as it is: it is made for the narrower one.
    for (; !rs.eof(); rs.moveNext())
        list2->addItem(loadedcopy::listLine(list1, DATABASE, rs.text(QStringLiteral("CODAZI")),
                                            rs.text(QStringLiteral("CFD")), declarationLine(rs)));
    rs.close();
    list1->clear();
}

void STPLASER::onDeselTutti()
{
    list2->clear();
    CARICALISTAAZIENDE();
}

void STPLASER::onSelQuadri()
{
    // The caption says what the press will do. A disabled box stays unticked even when all are
    // asked for, and the caption then changes to the opposite action.
    const bool tick = cmdSelQuadri->text() == SELECT_ALL;
    for (QCheckBox *c : check1)
        c->setChecked(tick && c->isEnabled());
    cmdSelQuadri->setText(tick ? DESELECT_ALL : SELECT_ALL);
}

void STPLASER::onOption6(int index)
{
    // Index 0 or 1 leads to the pair at 0, index 2 or 3 to the pair at 2. The value is 1 for the
    // second option of the pair, the one that keeps the decimals, and 0 for whole amounts:
    // formatAmount prints two decimals when it is given 1. A click on option 3, for example, reads
    // option6[3] and sets 1.
    const int pair = index < 2 ? 0 : 2;
    SW_TRONCATO = option6[std::size_t(pair + 1)]->isChecked() ? 1 : 0;
}

void STPLASER::onList3Current()
{
    // The certifications listed belong to the declaration chosen before, so they go at once
    // together with the kind. Left in place, they could be picked and printed under the new
    // declaration's name.
    list4->clear();
    for (QRadioButton *b : option4)
        clearOption(b);
    label1[6]->setText(LIST4_HEADING);
    ImpostaDefaultSing();
}

void STPLASER::ImpostaDefaultTutti()
{
    for (QCheckBox *c : check1)
        c->setChecked(false);
    checkDescr->setChecked(false);
    cmdSelQuadri->setText(SELECT_ALL);
    // Both pairs are set because the two modes share the one SW_TRONCATO. setChecked does not send
    // clicked, so onOption6 is not called and the variable has to be set here as well.
    option6[0]->setChecked(true);
    option6[2]->setChecked(true);
    SW_TRONCATO = 0;
}

void STPLASER::ImpostaDefaultSing()
{
    for (QRadioButton *b : option4)
        clearOption(b);
    option6[0]->setChecked(true);
    option6[2]->setChecked(true);
    SW_TRONCATO = 0;
    // The box that selects all certifications stays disabled until onOption4 has filled the list;
    // before that it would have nothing to act on.
    check2->setEnabled(false);
    check2->setChecked(false);
    check2->setText(QStringLiteral("Seleziona tutte le certificazioni"));
}

void STPLASER::calcola_moduli(ModuleTable nometab)
{
    const QString table = nometab == ModuleTable::QUADROST ? QStringLiteral("QUADROST")
                                                           : QStringLiteral("QUADROLAUT");
    // The keys come from the current line of list2, so the caller must have made the declaration
    // current. STAMPATUTTI does so before each declaration.
    const QString line = list2->currentItem() ? list2->currentItem()->text() : QString();
    const QString codazi = vb::Mid(line, 1, 3);
    const QString cfd = vb::Mid(line, 5, 16);
    // Section ST takes 12 lines a module and self-employment one row a module; a started module
    // counts as a whole one. With 13 lines VALORE is 13 / 12, about 1.08, whose whole part 1
    // becomes 2, while 24 lines give exactly 2.
    const auto pages = [&](int rows) {
        VALORE = nometab == ModuleTable::QUADROST ? rows / 12.0 : double(rows);
        const double whole = vb::Int(VALORE);
        return whole + (VALORE > whole ? 1 : 0);
    };
    // The declarant's own rows set the total and the agents' rows add to it. When there are no
    // rows of the declarant's own, the total is not touched, so callers have to set nmodulotot to
    // 0 first.
    if (const int n = partyRows(table, codazi, cfd, cfd); n > 0)
        nmodulotot = pages(n);
    db::Recordset agents = DATABASE.openQuery(worklistsql::AGENTS, {codazi});
    for (; !agents.eof(); agents.moveNext()) {
        const int n = partyRows(table, agents.text(QStringLiteral("CODAZI")), cfd,
                                agents.text(QStringLiteral("CFS")));
        if (n > 0)
            nmodulotot += pages(n);
    }
    agents.close();
}

void STPLASER::CALCIMPORTI(double TABVALORE, double nspace)
{
    const AmountText amount = formatAmount(TABVALORE, int(nspace), SW_TRONCATO);
    VALORE = amount.value;
    CAMPOINSTAMPA = amount.text;
}

// ---------------------------------------------------------------------------------------------
// The print runs.

void STPLASER::reportPrintError(const std::exception &e)
{
    const int number = numberOf(e);
    // The print routines catch their exceptions and return normally, so this flag is how a failure
    // reaches endOfSection. It makes endOfSection discard the job and stop the run, and makes
    // reportEnd keep silent, since the error has been told here.
    SWSTAMPA_ERR = 1;
    if (number == ERR_NO_PRINTER) {
        reportNoPrinter(number);
        // Nothing of a job the printer refused may come out later.
        try {
            printer().killDoc();
        } catch (...) {
        }
        cmduscita_Click(0);
        return;
    }
    MsgBox(QStringLiteral("Errore N.") + QString::number(number) + CR + descriptionOf(e) + CR + CR +
               QStringLiteral("Non e' possibile proseguire"),
           vbCritical, caption());
}

bool STPLASER::endOfSection()
{
    // Closes the section's job in one of three ways: after a reported error the job is discarded,
    // when the section was printed it is ended, and when nothing was started it is dropped. False
    // tells the caller to stop the whole run, not just this section.
    if (SWSTAMPA_ERR == 1) {
        // The certifications of a discarded job must not be marked as printed, now or with a later
        // job, so their keys go with it.
        inJob.clear();
        try {
            printer().killDoc();
        } catch (...) {
        }
        return false;
    }
    try {
        // SWST_SINOSINGOLO is set to 0 before each section and to 1 by the routine that prints it.
        // It speaks of the current section only, while SWST_SINO remembers for the closing message
        // that something in the run was reached.
        if (SWST_SINOSINGOLO == 1)
            printer().endDoc();
        else
            printer().killDoc();
    } catch (const std::exception &e) {
        // A job the printer could not take is lost: said, and the run stops.
        reportPrintError(e);
        inJob.clear();
        try {
            printer().killDoc();
        } catch (...) {
        }
        return false;
    }
    // The marks are written only here, after endDoc has returned without an exception.
    markPrinted();
    return true;
}

void STPLASER::markPrinted()
{
    // Only STAMPAQUADROLAVAUT fills inJob, so this does nothing after the other sections. Employee
    // certifications have a job each and are marked one by one in their own routine.
    if (inJob.isEmpty())
        return;
    db::Transaction transaction(DATABASE);
    // Each key holds CODAZI, CFD, CFS, CFP and SEQ in the order of the question marks above.
    // STAMPAQUADROLAVAUT builds it in that order, and a change on one side has to be made on the
    // other. All certifications of the job are marked in one transaction.
    for (const QVariantList &key : std::as_const(inJob))
        DATABASE.execute(QStringLiteral("UPDATE QUADROLAUT SET LAUT_14 = 'S' WHERE CODAZI = ? AND "
                                        "CFD = ? AND CFS = ? AND CFP = ? AND SEQ = ?"),
                         key);
    transaction.commit();
    inJob.clear();
}

void STPLASER::setStep(const QString &text)
{
    // Shows the step in the labels of the mode for several declarations and empties the module
    // counter of the step before. Both are repainted at once because the run does not return to
    // the event loop between sections.
    label6->setText(text);
    repaintNow(label6);
    label7[0]->clear();
    repaintNow(label7[0]);
}

void STPLASER::STAMPAFRONTESPIZIO()
{
    // The flags are raised before printing starts, so a page that fails halfway still counts as
    // begun. The fields are read from the row of RSFRONTESPIZIO on which printDeclaration has
    // placed the table.
    SWST_SINOSINGOLO = 1;
    SWST_SINO = 1;
    try {
        CoverOptions options;
        options.identification = checkDescr->isChecked();
        for (int i = 0; i < 4; ++i) {
            if (option1[std::size_t(i)]->isChecked())
                options.section = i;
        }
        printCoverPage([](const QString &field) { return RSFRONTESPIZIO.value(field); }, options,
                       {&images[0], &images[1], &images[2]});
    } catch (const std::exception &e) {
        reportPrintError(e);
    }
}

void STPLASER::STAMPATUTTI()
{
    EVENTECCSOST.clear();
    // These checks come before anything is changed or printed, so leaving at one of them keeps the
    // lists and options as the user set them.
    if (list2->count() == 0) {
        MsgBox(QStringLiteral(
                   "ATTENZIONE !!! Nessuna dichiarazione selezionata. Impossibile Stampare"),
               vbCritical, caption());
        return;
    }
    if (std::none_of(check1.cbegin(), check1.cend(), [](QCheckBox *c) { return c->isChecked(); })) {
        MsgBox(QStringLiteral("ATTENZIONE !! Selezionare almeno un quadro da stampare"), vbCritical,
               caption());
        return;
    }
    // A run that prints certifications owns their work list from its first declaration to its
    // last page; a program that holds it is told before the run asks anything.
    db::PrintListOwner workList;
    if ((check1[1]->isChecked() || check1[2]->isChecked()) &&
        !takePrintListOrSay(workList, caption(), PRINT_REFUSED))
        return;
    try {
        if (printer().paperBin() == vbPRBNTractor &&
            MsgBox(tractorWarning() + CR + CR + QStringLiteral("Vuoi continuare ugualmente ?"),
                   vbInformation + vbYesNo, caption()) == vbNo)
            return;
    } catch (const PrinterError &e) {
        printerFailed(e);
        return;
    }

    {
        // The busy cursor covers the printing and the reloading of the lists. Its block closes
        // before the final messages, which wait for the user.
        kit::BusyCursor busy;
        SWST_SINO = 0;
        SWSTAMPA_ERR = 0;
        certificationLost = false;
        // The entries left out are gathered over all the declarations of the run and reported once
        // at the end, so the list has to start empty.
        leftOut.clear();
        frame5->setTitle(DETAIL_FRAME);
        label7[0]->show();
        label7[0]->clear();
        repaintNow(label7[0]);

        const int count = list2->count();
        for (NDICH = 0; NDICH < count; ++NDICH) {
            // Making the line current is more than display: calcola_moduli and currentDeclaration
            // read the declaration from the current line of list2. Without it the work list and
            // the module total would be made for another declaration.
            list2->setCurrentRow(NDICH);
            const QString line = list2->item(NDICH)->text();
            // False means a section failed or the printer is gone; the declarations after it are
            // then not tried.
            if (!printDeclaration(vb::Mid(line, 1, 3), vb::Mid(line, 5, 16)))
                break;
        }

        // The chosen lines are dropped and list1 is loaded again from the table even when the run
        // stopped early, so a repeat needs a new choice.
        list2->clear();
        CARICALISTAAZIENDE();
    }
    frame5->setTitle(PRINTER_FRAME);
    label6->setText(NOMESTAMPANTE);
    label7[0]->hide();
    label7[0]->clear();
    repaintNow(label7[0]);
    ImpostaDefaultTutti();
    worklist::reportLeftOut(leftOut, caption(), leftout::Run::Print);
    reportEnd();
}

void STPLASER::reportEnd()
{
    // The flag still holds the failure at this point: printDeclaration sets it to 0 before each
    // section, but a failed section ends the run at once, so no later section can reset it.
    if (SWSTAMPA_ERR != 0)
        return;
    // A certification listed and not printed is said even when nothing else was printed.
    if (certificationLost)
        MsgBox(QStringLiteral("Attenzione !!! Stampa terminata con errori: non tutte le "
                              "certificazioni sono state stampate"),
               vbExclamation, caption());
    else if (SWST_SINO == 1)
        MsgBox(QStringLiteral("Stampa terminata"), vbInformation, caption());
}

bool STPLASER::printDeclaration(const QString &codazi, const QString &cfd)
{
    if (check1[0]->isChecked()) {
        RSFRONTESPIZIO.seek({codazi, cfd});
        setStep(QStringLiteral("Attendere...prego - Stampa Frontespizio in corso"));
        // A declaration without a cover row prints no cover and goes on to its other sections;
        // this is not treated as an error.
        if (!RSFRONTESPIZIO.noMatch()) {
            SWST_SINOSINGOLO = 0;
            SWSTAMPA_ERR = 0;
            printer().setJobName(jobName({codazi, QStringLiteral("frontespizio")}));
            STAMPAFRONTESPIZIO();
            if (!endOfSection())
                return false;
        }
    }
    if (check1[1]->isChecked()) {
        NPROGRMODULO = 0;
        NPROGRCERTIF = 0;
        SWST_SINOSINGOLO = 0;
        SWSTAMPA_ERR = 0;
        setStep(QStringLiteral("Attendere...prego - Stampa Quadro Lavoro Dip. in corso"));
        // This has to be set before the extraction: with 0, currentDeclaration reads list2 and
        // ESTRAILAVDIP leaves list4 alone. A value of 1 left from the single mode would take the
        // declaration from list3.
        dadovetutti = 0;
        // The extraction stores the work list and the print routine reads it back from
        // TABAPPOSTAMPA, so the two calls cannot change places.
        ESTRAILAVDIP();
        STAMPAQUADROLAVDIP();
        if (!endOfSection())
            return false;
    }
    if (check1[2]->isChecked()) {
        NPROGRMODULO = 0;
        SWST_SINOSINGOLO = 0;
        SWSTAMPA_ERR = 0;
        Swnewpage = 0;
        APPO.clear();
        setStep(QStringLiteral("Attendere...prego - Stampa Quadro Lavoro Aut. in corso"));
        nmodulotot = 0;
        calcola_moduli(ModuleTable::QUADROLAUT);
        dadovetutti = 0;
        ESTRAILAVAUT();
        STAMPAQUADROLAVAUT();
        if (!endOfSection())
            return false;
    }
    if (check1[3]->isChecked() && !printSectionSt(codazi, cfd))
        return false;
    if (check1[4]->isChecked() && !printSectionSx(codazi, cfd))
        return false;
    return true;
}

bool STPLASER::printSectionSt(const QString &codazi, const QString &cfd)
{
    // The declarant's own lines are stored with CFS equal to CFD, an agent's with the agent's
    // code. The same statement serves for both: first with the declarant's code given twice, then
    // once for each agent.
    static const QString lines =
        QStringLiteral("SELECT * FROM QUADROST WHERE CODAZI = ? AND CFD = ? AND CFS = ? "
                       "ORDER BY ST_1, ST_10");
    // The module number starts again once for the section and not for each agent, so it runs on
    // across the agents' jobs. That matches calcola_moduli: 13 own lines and 5 of one agent give 2
    // + 1 = 3 modules, and the agent's page is number 3.
    NPROGRMODULO = 0;
    SWST_SINOSINGOLO = 0;
    SWSTAMPA_ERR = 0;
    Swnewpage = 0;
    APPO.clear();
    setStep(QStringLiteral("Attendere...prego - Stampa Quadro ST in corso"));
    nmodulotot = 0;
    calcola_moduli(ModuleTable::QUADROST);

    RSSQL1 = DATABASE.openQuery(lines, {codazi, cfd, cfd});
    // Without rows nothing is printed and no job is opened. The check is also what stPageHeader
    // needs, as it reads the codes for the top of the page from the current row.
    if (RSSQL1.recordCount() > 0) {
        RSSQL1.moveFirst();
        printer().setJobName(jobName({codazi, QStringLiteral("quadro_ST")}));
        STAMPAQUADROST();
        if (!endOfSection()) {
            RSSQL1.close();
            return false;
        }
    }
    RSSQL1.close();

    RSSQL2 = DATABASE.openQuery(worklistsql::AGENTS, {codazi});
    bool going = true;
    for (; going && !RSSQL2.eof(); RSSQL2.moveNext()) {
        SWST_SINOSINGOLO = 0;
        SWSTAMPA_ERR = 0;
        // The events code belongs to one agent. It is emptied for each so that an agent without a
        // row in ANAGSOSTITUTI does not get the code of the one before.
        EVENTECCSOST.clear();
        const QString agentCfs = RSSQL2.text(QStringLiteral("CFS"));
        RSSQL1 = DATABASE.openQuery(lines, {RSSQL2.text(QStringLiteral("CODAZI")), cfd, agentCfs});
        if (RSSQL1.recordCount() > 0) {
            RSSQL4 = DATABASE.openQuery(
                QStringLiteral("SELECT * FROM ANAGSOSTITUTI WHERE CFS = ? AND ASOST_10 = ?"),
                {agentCfs, codazi});
            if (!RSSQL4.eof())
                EVENTECCSOST = vb::Trim(RSSQL4.text(QStringLiteral("ASOST_11")));
            RSSQL4.close();
            // Each agent is a job of its own, so its first page must not begin with a page break.
            // Only this switch is reset; the module number carries on.
            Swnewpage = 0;
            printer().setJobName(jobName({codazi, QStringLiteral("quadro_ST"), agentCfs}));
            STAMPAQUADROST();
            // A failed job ends the loop through its condition, and the recordsets are still
            // closed on the way out.
            going = endOfSection();
        }
        RSSQL1.close();
    }
    RSSQL2.close();
    leftOut << worklist::otherCfsSectionStLines(codazi, cfd);
    return going;
}

bool STPLASER::printSectionSx(const QString &codazi, const QString &cfd)
{
    NPROGRMODULO = 0;
    SWST_SINOSINGOLO = 0;
    SWSTAMPA_ERR = 0;
    Swnewpage = 0;
    setStep(QStringLiteral("Attendere...prego - Stampa Quadro SX in corso"));
    RSSQL1 = DATABASE.openQuery(
        QStringLiteral("SELECT * FROM QUADROSX WHERE CODAZI = ? AND CFD = ? ORDER BY SEQ"),
        {codazi, cfd});
    if (RSSQL1.recordCount() == 0) {
        RSSQL1.close();
        return true;
    }
    // The section is printed by the test the cover page's mark and the telematic file take: its
    // signed sum is not zero. Amounts that cancel out give no page, as they give no mark and no
    // record F; a ticked box alone gives one.
    bool filed = false;
    try {
        VALORE = sectionSxSum(RSSQL1);
        filed = sectionSxFiled(VALORE);
    } catch (const std::exception &e) {
        // The error raises SWSTAMPA_ERR, so the printing below is skipped while endOfSection is
        // still called, to drop the job and stop the run.
        reportPrintError(e);
    }
    if (SWSTAMPA_ERR == 0 && filed) {
        // The sum was taken over this same recordset, so it goes back to the first row:
        // STAMPAQUADROSX prints from the current row to the end.
        RSSQL1.moveFirst();
        printer().setJobName(jobName({codazi, QStringLiteral("quadro_SX")}));
        STAMPAQUADROSX();
    }
    RSSQL1.close();
    // When there is no error and nothing to file, no job was begun, and the section counts as done
    // without endOfSection.
    if (SWSTAMPA_ERR == 1 || filed)
        return endOfSection();
    return true;
}

void STPLASER::showModule(QLabel *label)
{
    label->setText(QStringLiteral("Modulo in stampa n.") + QString::number(NPROGRMODULO) +
                   QStringLiteral(" di ") + QString::number(nmodulotot));
    repaintNow(label);
}

void STPLASER::stPageHeader(int &counter)
{
    Printer &p = printer();
    // Starts a module: the number goes up, the form is painted and the two print lines return to
    // the first row of the grid. It is called for the first page and again whenever twelve lines
    // are full.
    NPROGRMODULO += 1;
    showModule(label7[0]);
    // The first page of a job is there already, so only the following ones ask for a new page.
    // Whoever opens a new job has to set Swnewpage back to 0.
    if (Swnewpage != 0)
        p.newPage();
    Swnewpage = 1;
    counter = 1;
    STRIGATOP1 = layout::st::FIRST_TOP1;
    STRIGATOP2 = layout::st::FIRST_TOP2;
    STAMPAIMMAGINE(images[8], 0.1, 0.1, 20, 28);
    // Keeps the last two characters after putting two zeros in front: 3 becomes "003" and then
    // "03", while 12 becomes "0012" and then "12".
    const QString module = vb::Right(QStringLiteral("00") + QString::number(NPROGRMODULO), 2);
    // MODULO and EVENTECCSOST are names the box tables use for values that are not read from
    // QUADROST. Every other name is a column of the current row, the one that opens the page, so
    // RSSQL1 must stand on a row here.
    const layout::FieldReader read = [&](const QString &f) -> QVariant {
        if (f == u"MODULO")
            return module;
        if (f == u"EVENTECCSOST")
            return EVENTECCSOST;
        return RSSQL1.value(f);
    };
    layout::printItems(layout::st::header(), read);
    // The declarant's own lines, however their codes are spelt, carry no agent block.
    if (!worklistsql::sameAgent(RSSQL1.text(QStringLiteral("CFS")),
                                RSSQL1.text(QStringLiteral("CFD"))))
        layout::printItems(layout::st::agent(), read);
}

void STPLASER::STAMPAQUADROST()
{
    SWST_SINOSINGOLO = 1;
    SWST_SINO = 1;
    try {
        Printer &p = printer();
        p.setFontName(QStringLiteral("Courier New"));
        p.setFontSize(10);
        p.setFontBold(false);
        int counter = 1;
        stPageHeader(counter);
        const layout::FieldReader read = [](const QString &f) { return RSSQL1.value(f); };
        // In the line table row 1 means the upper print line and row 2 the lower, not centimetres.
        // On the first line of a page they stand at 6.1 and 7.3 cm; a mark with drop set is placed
        // a little lower still.
        const auto row = [this](const layout::Item &item) {
            return (item.row == 1 ? STRIGATOP1 : STRIGATOP2) +
                   (item.drop ? layout::st::drop(STRIGATOP2) : 0);
        };
        for (; !RSSQL1.eof(); RSSQL1.moveNext()) {
            // The test comes before a line is printed and not after, so a new page begins only
            // when there is a thirteenth line for it. A section of exactly 12 lines ends without
            // an empty second module.
            if (counter == layout::st::LINES_PER_PAGE + 1)
                stPageHeader(counter);
            layout::printItems(layout::st::line(), read, row, SW_TRONCATO);
            // advance expects the number of the line just printed, 1 to 12, so the counter goes up
            // only afterwards.
            layout::st::advance(counter, STRIGATOP1, STRIGATOP2);
            ++counter;
        }
    } catch (const std::exception &e) {
        reportPrintError(e);
    }
}

void STPLASER::STAMPAQUADROSX()
{
    SWST_SINOSINGOLO = 1;
    SWST_SINO = 1;
    try {
        StartPos = layout::sx::FIRST_ROW;
        STAMPAIMMAGINE(images[9], 0.1, 0.1, 20, 28);
        Printer &p = printer();
        p.setFontName(QStringLiteral("Courier New"));
        p.setFontSize(9);
        p.setFontBold(false);
        const layout::FieldReader read = [](const QString &f) { return RSSQL1.value(f); };
        for (; !RSSQL1.eof(); RSSQL1.moveNext()) {
            const QString seq = RSSQL1.text(QStringLiteral("SEQ"));
            // Row "001" fills the fixed boxes. Any other code is turned into a line of the
            // regional grid, and a row whose code gives no line prints nothing.
            if (seq == u"001") {
                layout::printItems(layout::sx::fixed(), read, false, SW_TRONCATO);
            } else if (const std::optional<int> row = sectionSxRegionalRow(seq)) {
                // The grid's line of the row's own region, wherever rows are lacking.
                StartPos = layout::sx::FIRST_ROW;
                for (int r = 2; r < *row; ++r)
                    StartPos = layout::sx::next(StartPos);
                layout::printItems(
                    layout::sx::regional(), read, [this](const layout::Item &) { return StartPos; },
                    SW_TRONCATO);
            }
        }
    } catch (const std::exception &e) {
        reportPrintError(e);
    }
}

void STPLASER::STAMPASINGOLO()
{
    db::PrintListOwner workList;
    {
        kit::BusyCursor busy;
        frameLista->hide();
        label10->setText(QStringLiteral("Attendere prego ....... verifiche in corso"));
        label10->show();
        repaintNow(label10);
        // The picked lines carry their keys beyond the visible text.
        worklist::Result picked;
        for (int i = 0; i < list4->count(); ++i) {
            // NoUpdate moves the current row without changing the selection. A plain change of row
            // could alter the very picks this loop is reading.
            list4->setCurrentRow(i, QItemSelectionModel::NoUpdate);
            if (!list4->item(i)->isSelected())
                continue;
            const QString line = list4->item(i)->text();
            worklist::Entry e;
            // The keys stand in fixed columns that follow one another without gaps: 163 + 10 =
            // 173, then 3, 16, 16, 16, 10 and 10 characters up to column 243. The lines added in
            // ESTRAILAVDIP and ESTRAILAVAUT must keep these widths, or the wrong certification is
            // looked up.
            e.module = vb::Val(vb::Mid(line, 163, 10));
            e.codazi = vb::Mid(line, 173, 3);
            e.cfd = vb::Mid(line, 176, 16);
            e.cfs = vb::Mid(line, 192, 16);
            e.cfp = vb::Mid(line, 208, 16);
            e.seq = vb::Val(vb::Mid(line, 224, 10));
            e.ordinal = int(vb::Val(vb::Mid(line, 234, 10)));
            picked.entries.append(e);
        }
        if (picked.entries.isEmpty()) {
            label10->hide();
            MsgBox(QStringLiteral("Nessun certificazione selezionata per la stampa"), vbInformation,
                   caption());
            // The clerk begins the choice again: no kind stays chosen, and the heading names
            // none, while the lines already listed stay to be picked from.
            for (QRadioButton *b : option4)
                clearOption(b);
            if (list4->count() > 0)
                list4->setCurrentRow(0, QItemSelectionModel::NoUpdate);
            frameLista->show();
            label1[6]->setText(LIST4_HEADING);
            return;
        }
        // The picks are this run's work list from here to its last page.
        if (!takePrintListOrSay(workList, caption(), PRINT_REFUSED)) {
            label10->hide();
            frameLista->show();
            return;
        }
        // The print routines go through the stored work list without any filter. Storing the picks
        // is therefore what limits the run to them; without this step the whole list stored by
        // onOption4 would be printed.
        worklist::store(picked);
        label10->setText(QStringLiteral("Attendere prego ....... preparazione stampa in corso"));
        repaintNow(label10);
        frame6->setTitle(DETAIL_FRAME);
        label7[1]->show();
        label7[1]->clear();
        repaintNow(label7[1]);
        SWST_SINO = 0;
        SWST_SINOSINGOLO = 0;
        SWSTAMPA_ERR = 0;
        certificationLost = false;
        // dadovesingolo was set by onOption4 when list4 was filled, so it tells which kind the
        // picked lines are: 1 for self-employment, 0 for employee.
        if (dadovesingolo == 1) {
            Swnewpage = 0;
            APPO.clear();
            label9->setText(
                QStringLiteral("Attendere...prego - Stampa Quadro Lavoro Aut. in corso"));
            repaintNow(label9);
            STAMPAQUADROLAVAUT();
        } else {
            label9->setText(
                QStringLiteral("Attendere...prego - Stampa Quadro Lavoro Dip. in corso"));
            repaintNow(label9);
            STAMPAQUADROLAVDIP();
        }
        // The result is not needed here, as this mode prints a single section and has nothing left
        // to stop. The call itself closes the job and marks the self-employment certifications.
        endOfSection();

        label10->hide();
        frame6->setTitle(PRINTER_FRAME);
        label9->setText(NOMESTAMPANTE);
        label7[1]->hide();
        label7[1]->clear();
        repaintNow(label7[1]);
        list4->clear();
        frameLista->show();
        ImpostaDefaultSing();
        // The list is empty and no kind is chosen: the heading names none either.
        label1[6]->setText(LIST4_HEADING);
        // Loading the lists again leaves no declaration current in list3, so the next run begins
        // with choosing one.
        CARICALISTAAZIENDE();
    }
    reportEnd();
}

QString STPLASER::currentDeclaration() const
{
    // dadovetutti decides where the declaration comes from: 1 means the line chosen in list3, 0
    // the line of list2 that STAMPATUTTI has made current. Without such a line the text is empty,
    // and so are the keys cut from it.
    if (dadovetutti == 1)
        return chosenDeclaration();
    return list2->currentItem() ? list2->currentItem()->text() : QString();
}

QString STPLASER::chosenDeclaration() const
{
    // The line the keys act on is the declaration once it is selected.
    const QListWidgetItem *item = list3->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void STPLASER::ESTRAILAVDIP()
{
    // Makes the work list of the employee certifications and stores it. In the single mode the
    // same entries are also listed for picking; in the other they are printed straight away.
    // dadovetutti must be set before the call, since it selects both the declaration and the use
    // of list4.
    const QString line = currentDeclaration();
    if (dadovetutti == 1)
        list4->clear();
    const worklist::Result result = worklist::employee(vb::Mid(line, 1, 3), vb::Mid(line, 5, 16));
    worklist::store(result);
    if (dadovetutti == 1) {
        for (const worklist::Entry &e : result.entries)
            list4->addItem(e.line);
    }
    leftOut << result.leftOut;
    // The total shown as "di" in the progress text comes from this result. It overwrites what was
    // there, so it holds for the last list made.
    nmodulotot = result.modules;
}

void STPLASER::ESTRAILAVAUT()
{
    const QString line = currentDeclaration();
    if (dadovetutti == 1)
        list4->clear();
    const worklist::Result result =
        worklist::selfEmployment(vb::Mid(line, 1, 3), vb::Mid(line, 5, 16), dadovetutti == 1);
    worklist::store(result);
    if (dadovetutti == 1) {
        for (const worklist::Entry &e : result.entries) {
            // An entry without a line is stored but not offered in list4. It can then not be
            // picked, and STAMPASINGOLO stores the picked entries only.
            if (!e.line.isEmpty())
                list4->addItem(e.line);
        }
    }
    leftOut << result.leftOut;
    nmodulotot = result.modules;
}

void STPLASER::onOption4(int index)
{
    check2->setEnabled(false);
    check2->setChecked(false);
    check2->setText(QStringLiteral("Seleziona tutte le certificazioni"));
    if (chosenDeclaration().isEmpty()) {
        MsgBox(QStringLiteral("Nessuna azienda selezionata"), vbInformation, caption());
        for (QRadioButton *b : option4)
            clearOption(b);
        return;
    }
    // Set before the extraction, so that the declaration is read from list3 and the entries are
    // put into list4.
    dadovetutti = 1;
    leftOut.clear();
    db::PrintListOwner workList;
    // The extraction writes the shared work list, so it needs the list's ownership even though
    // nothing is printed yet. When that is refused, the option is cleared again and no kind looks
    // chosen.
    if (!takePrintListOrSay(workList, caption(), PRINT_REFUSED)) {
        for (QRadioButton *b : option4)
            clearOption(b);
        return;
    }
    {
        kit::BusyCursor busy;
        if (index == 1) {
            label1[6]->setText(QStringLiteral(
                "Lista certificazioni lavoro autonomo (selezionare certificazioni da stampare)"));
            // Remembered for later: STAMPASINGOLO picks the print routine by it and onCheck2 the
            // heading.
            dadovesingolo = 1;
            ESTRAILAVAUT();
        } else {
            label1[6]->setText(QStringLiteral(
                "Lista certificazioni lavoro dipendente (selezionare certificazioni da stampare)"));
            dadovesingolo = 0;
            ESTRAILAVDIP();
        }
    }
    check2->setEnabled(true);
    worklist::reportLeftOut(leftOut, caption(), leftout::Run::Print);
}

void STPLASER::onCheck2()
{
    kit::BusyCursor busy;
    frameLista->hide();
    const bool all = check2->isChecked();
    check2->setText(all ? QStringLiteral("Deseleziona tutte le certificazioni")
                        : QStringLiteral("Seleziona tutte le certificazioni"));
    if (!all) {
        // The heading names the kind the list was made of.
        const bool employee = dadovesingolo == 0;
        label1[6]->setText(employee ? QStringLiteral("Lista certificazioni lavoro dipendente "
                                                     "(selezionare certificazioni da stampare)")
                                    : QStringLiteral("Lista certificazioni lavoro autonomo "
                                                     "(selezionare certificazioni da stampare)"));
    }
    for (int i = 0; i < list4->count(); ++i)
        list4->item(i)->setSelected(all);
    // The current row goes back to the top with NoUpdate, which leaves the selection made in the
    // loop above as it is.
    if (list4->count() > 0)
        list4->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    frameLista->show();
}

void STPLASER::STAMPAQUADROLAVAUT()
{
    SWST_SINOSINGOLO = 1;
    // The run says "Stampa terminata" once it has reached this section, even when the
    // declaration holds no self-employment certification to print.
    SWST_SINO = 1;
    // inJob must hold the certifications of this job alone, because endOfSection marks everything
    // in it as printed.
    inJob.clear();
    try {
        Printer &p = printer();
        // One job holds them all: the payee is named when they are all of one.
        const QString payee =
            DATABASE
                .scalar(QStringLiteral("SELECT CASE WHEN COUNT(DISTINCT CFP) = 1 THEN MIN(CFP) END "
                                       "FROM TABAPPOSTAMPA"))
                .toString();
        p.setJobName(jobName(
            {vb::Mid(currentDeclaration(), 1, 3), QStringLiteral("lavoro_autonomo"), payee}));
        db::Recordset work = DATABASE.openQuery(
            QStringLiteral("SELECT * FROM TABAPPOSTAMPA ORDER BY NCOMUNICAZ, SEQ"));
        for (; !work.eof(); work.moveNext()) {
            // The same key serves twice: to find the row here and, through inJob, to mark it in
            // markPrinted, which binds the values in this order.
            const QVariantList key{
                work.value(QStringLiteral("CODAZI")), work.value(QStringLiteral("CFD")),
                work.value(QStringLiteral("CFS")), work.value(QStringLiteral("CFP")),
                work.value(QStringLiteral("SEQ"))};
            RSQUADROLAUT.seek(key);
            if (RSQUADROLAUT.noMatch()) {
                // Listed and gone since (another workstation deleted or imported it again).
                certificationLost = true;
                continue;
            }
            NPROGRMODULO += 1;
            STAMPAIMMAGINE(images[7], 0.1, 0.1, 20, 28);
            p.setFontName(QStringLiteral("Courier New"));
            p.setFontSize(10);
            p.setFontBold(false);
            const double number = work.value(QStringLiteral("NCOMUNICAZ")).toDouble();
            for (QLabel *l : label7) {
                l->setText(QStringLiteral("Modulo in stampa n.") + QString::number(number) +
                           QStringLiteral(" di ") + QString::number(nmodulotot));
                repaintNow(l);
            }
            const QString cfp = RSQUADROLAUT.text(QStringLiteral("CFP"));
            RSPERCPARCELLE.seek({cfp});
            // A payee not found in the registry leaves the payee boxes empty, but the
            // certification itself is still printed.
            const bool payeeFound = !RSPERCPARCELLE.noMatch();
            // A code that is a number is taken for a company and any other for a person. For a
            // company the two name fields are trimmed, joined without a blank and printed as one
            // name, and the second name stays empty; a person's two names keep a box each.
            const bool company = vb::IsNumeric(cfp);
            const layout::FieldReader read = [&](const QString &f) -> QVariant {
                // The number is filled up with zeros on the left to 16 digits: 42 is printed as 14
                // zeros followed by 42.
                if (f == u"NCERTIFICAZIONE")
                    return vb::Right(QString(16, u'0') + QString::number(number), 16);
                if (f == u"CFSAGENTE")
                    return worklistsql::sameAgent(RSQUADROLAUT.text(QStringLiteral("CFS")),
                                                  RSQUADROLAUT.text(QStringLiteral("CFD")))
                               ? QString()
                               : RSQUADROLAUT.text(QStringLiteral("CFS"));
                // The payee's code is printed only when the number in APARC_14 is 0, which also
                // holds for an empty field; otherwise the box stays empty.
                if (f == u"CFPSTAMPA")
                    return vb::Val(vb::Trim(RSPERCPARCELLE.text(QStringLiteral("APARC_14")))) == 0
                               ? RSPERCPARCELLE.text(QStringLiteral("CFP"))
                               : QString();
                if (f == u"NOMINATIVO")
                    return company ? vb::Trim(RSPERCPARCELLE.text(QStringLiteral("APARC_1"))) +
                                         vb::Trim(RSPERCPARCELLE.text(QStringLiteral("APARC_2")))
                                   : RSPERCPARCELLE.text(QStringLiteral("APARC_1"));
                if (f == u"SECONDONOME")
                    return company ? QString() : RSPERCPARCELLE.text(QStringLiteral("APARC_2"));
                if (f.startsWith(u"APARC_"))
                    return RSPERCPARCELLE.value(f);
                return RSQUADROLAUT.value(f);
            };
            layout::printItems(layout::selfemployment::header(), read);
            if (payeeFound)
                layout::printItems(layout::selfemployment::payee(), read);
            layout::printItems(layout::selfemployment::certification(), read, false, SW_TRONCATO);
            p.newPage();
            // The key is added only after the whole certification was laid out. An exception
            // before this point leads to endOfSection discarding the job and emptying inJob, so
            // none of its certifications is marked.
            inJob.append(key);
        }
        work.close();
    } catch (const std::exception &e) {
        reportPrintError(e);
    }
}

void STPLASER::STAMPAQUADROLAVDIP()
{
    // Unlike the self-employment routine, this one gives each certification a job of its own, and
    // it raises SWST_SINO only when a page is begun. A declaration without employee certifications
    // therefore does not by itself bring the message that the print has ended.
    SWST_SINOSINGOLO = 1;
    try {
        APPO.clear();
        RSINSTAMPA = DATABASE.openQuery(
            QStringLiteral("SELECT * FROM TABAPPOSTAMPA  order by NCOMUNICAZ,SEQ"));
        for (; !RSINSTAMPA.eof(); RSINSTAMPA.moveNext()) {
            const QString codazi = RSINSTAMPA.text(QStringLiteral("CODAZI"));
            const QString cfp = RSINSTAMPA.text(QStringLiteral("CFP"));
            const QVariantList key{codazi, RSINSTAMPA.value(QStringLiteral("CFD")),
                                   RSINSTAMPA.value(QStringLiteral("CFS")), cfp,
                                   RSINSTAMPA.value(QStringLiteral("SEQ"))};
            // A certification is spread over four tables with the same key and is printed only
            // when all four have the row. The seek stands outside the test, so each table is moved
            // to this key even after one has failed and none is left on an earlier certification.
            bool complete = true;
            for (db::Recordset *rs :
                 {&RSQUADROLDIP1, &RSQUADROLDIP2, &RSQUADROLDIP3, &RSQUADROLDIP4}) {
                rs->seek(key);
                complete = complete && !rs->noMatch();
            }
            RSPERCETTORI.seek({codazi, cfp});
            const bool payeeFound = !RSPERCETTORI.noMatch();
            if (!complete) {
                // Listed and not read back whole since (another workstation deleted or imported
                // it again): the run does not end as if everything was printed.
                certificationLost = true;
                continue;
            }
            NPROGRMODULO += 1;

            const double number = RSINSTAMPA.value(QStringLiteral("NCOMUNICAZ")).toDouble();
            for (QLabel *l : label7) {
                l->setText(QStringLiteral("Modulo in stampa n.") + QString::number(number) +
                           QStringLiteral(" di ") + QString::number(nmodulotot));
                repaintNow(l);
            }
            // Without its registry row the payee is still told apart by the work list's code.
            const QString payee = payeeFound ? RSPERCETTORI.text(QStringLiteral("CFP")) : cfp;
            // Counts the certifications of one payee as they follow each other in the work list,
            // starting again when the payee changes: payees A, A, B get 1, 2, 1. printEmployeePage
            // passes the count on for the certificate number.
            if (payee != APPO) {
                APPO = payee;
                NPROGRCERTIF = 1;
            } else {
                NPROGRCERTIF += 1;
            }

            printer().setJobName(jobName(
                {vb::Mid(currentDeclaration(), 1, 3), QStringLiteral("lavoro_dipendente"), cfp}));
            bool printed = true;
            // Pages 1 to 4 use images 3 to 6, hence page + 2. The loop ends at the first page that
            // fails, as its job has been discarded by then.
            for (int page = 1; page <= 4 && printed; ++page) {
                SWST_SINO = 1;
                STAMPAIMMAGINE(images[std::size_t(page + 2)], 0.1, 0.1, 20, 28);
                printed = printEmployeePage(page, payeeFound);
            }
            if (SWSTAMPA_ERR == 1)
                return; // no printer: the window is closing
            if (!printed) {
                // The certification's pages went with its job; it stays to be printed.
                certificationLost = true;
                continue;
            }
            // An exception here goes to the outer catch and past the update below, so the
            // certification stays unmarked and the run stops.
            printer().endDoc();
            // Only a certification whose job the printer took counts as printed.
            db::Transaction transaction(DATABASE);
            // Marked at once and in a transaction of its own, so the certifications already
            // printed keep their mark when a later one fails.
            DATABASE.execute(
                QStringLiteral("UPDATE QUADROLDIP1 SET LDIP1_57 = 'S' WHERE CODAZI = ? "
                               "AND CFD = ? AND CFS = ? AND CFP = ? AND SEQ = ?"),
                key);
            transaction.commit();
        }
        RSINSTAMPA.close();
    } catch (const std::exception &e) {
        reportPrintError(e);
    }
}

bool STPLASER::printEmployeePage(int page, bool payeeFound)
{
    try {
        // The beginning of a field's name tells which table it is read from. Names that match none
        // of them are looked up in the work list row, so a field of a new table needs a test
        // before that last line.
        const layout::FieldReader read = [&](const QString &f) -> QVariant {
            if (f.startsWith(u"LDIP1_"))
                return RSQUADROLDIP1.value(f);
            if (f.startsWith(u"LDIP2_"))
                return RSQUADROLDIP2.value(f);
            if (f.startsWith(u"LDIP3_"))
                return RSQUADROLDIP3.value(f);
            if (f.startsWith(u"LDIP4_"))
                return RSQUADROLDIP4.value(f);
            if (f.startsWith(u"PERC_") || f == u"CFP")
                return RSPERCETTORI.value(f);
            return RSINSTAMPA.value(f);
        };
        const QString certificate = certificateNumber(
            dadovetutti != 0, RSINSTAMPA.text(QStringLiteral("NCERTIF")), NPROGRCERTIF);
        switch (page) {
        case 1:
            printEmployeePage1(read, payeeFound, SW_TRONCATO);
            break;
        case 2:
            printEmployeePage2(read, payeeFound, certificate, SW_TRONCATO);
            break;
        case 3:
            printEmployeePage3(read, payeeFound, certificate, SW_TRONCATO);
            break;
        default:
            printEmployeePage4(read, payeeFound, certificate, SW_TRONCATO);
            break;
        }
        return true;
    } catch (const std::exception &e) {
        // A printer that is gone raises SWSTAMPA_ERR through reportPrintError and ends the run.
        // Any other failure costs only this certification: its job is discarded, the flag is set
        // to 0, and the caller notes the loss and goes on with the next one.
        if (numberOf(e) == ERR_NO_PRINTER) {
            reportPrintError(e);
            return false;
        }
        MsgBox(QStringLiteral("Errore N.") + QString::number(numberOf(e)) + CR + descriptionOf(e) +
                   CR + CR + QStringLiteral("Non e' possibile proseguire"),
               vbCritical, caption());
        // With the flag at 1 the caller would take this for a printer that is gone and return,
        // leaving the rest of the work list unprinted.
        SWSTAMPA_ERR = 0;
        try {
            printer().killDoc();
        } catch (...) {
        }
        return false;
    }
}
