/*
 * Runs the self-employment certifications from choice to storage. A double click on a declaration
 * lists the payees, a click on a payee lists its certifications, and a double click there opens
 * the entry page, empty or loaded. The list lines carry the keys in fixed columns, and the
 * handlers cut them out into the shared CODAZISELEZ, CFDSELEZ, CFSSELEZ, CFPSELEZ and SEQSELEZ,
 * from which seeks, storing and deletion build their keys. SWVARIAZ marks typing not yet stored
 * and must be settled before the page is left. Frames share one area and are shown in turn.
 */
#include "qualaut.h"

#include "archive_checks.h"
#include "common.h"
#include "declaration_rows.h"
#include "loaded_copies.h"
#include "masks.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "shared/line_click.h"
#include "shared/selection_lines.h"
#include "ui/check_box.h"
#include "ui/entry_box.h"
#include "ui/kit.h"
#include "vb.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace platform;

namespace freel {

namespace {

const QString DESIGN_CAPTION =
    QStringLiteral("Certificazioni Lavoro autonomo / Provvigioni / Redditi diversi");
const QString BANNER = QStringLiteral("------- INSERIMENTO NUOVA CERTIFICAZIONE -------");
// Used when a certification is loaded, when the page is cleared and when a box is left, so an
// amount looks the same whichever way it got there.
const QString AMOUNT_PATTERN = QStringLiteral("##########0.#0");
// J, K and O are left out, just as no row of the look-up begins with them; a reason added there
// needs its letter here too.
const QString REASON_KEYS = QStringLiteral("ABCDEFGHILMNPQRSTUVWXYZabcdefghilmnpqrstuvwxyz ");
// Compared with the lines counted by the control list. After a 7-line heading 59 payees fit before
// the page break, after a 9-line one 57.
constexpr int PAGE_LINES = 66;

// Fills with blanks or cuts to exactly the given width: for width 4, "AB" gains two blanks and
// "ABCDE" becomes "ABCD". The handlers read list lines back by column, so a longer text must not
// push the next column along.
QString pad(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

// Eight digits with leading zeros, 12 giving 00000012. The certification lines are read back by
// taking exactly eight characters, so the width here and there must agree.
QString zero8(qlonglong n)
{
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

// repaint() draws at once, whereas update() would wait for the event loop, which does not run
// during the long listing loops; their progress text would not be seen.
void paintNow(QWidget *w)
{
    w->repaint();
}

// One box of the entry page: field number, caption, place in twips.
struct BoxPlace
{
    // Also the key of the box in Text1 and the number in its object name and its LAUT field.
    int n;
    const char *caption;
    int left;
    int top;
};

// Numbers 3 and 14 are missing: 3 is the tick box, made apart, and 14 has no control. Code that
// runs from 1 to 22 has to step over both. The order here does not set the tab order, which
// TAB_ORDER gives.
constexpr BoxPlace BOXES[] = {
    {1, "Causale", 480, 1080},
    {2, "Anno", 1290, 1080},
    {4, "Ammontare lordo corrisposto", 3150, 1080},
    {5, "Somme non soggette a ritenuta per regime convenzionale", 5220, 1080},
    {6, "Altre somme non soggette a ritenuta", 7380, 1080},
    {7, "Imponibile", 9540, 1080},
    {15, "Ritenute a titolo di acconto", 3150, 1890},
    {8, "Ritenute a titolo di imposta", 5220, 1890},
    {9, "Ritenute sospese", 7380, 1890},
    {16, "Addizionale regionale a titolo di acconto", 9540, 1890},
    {10, "Addizionale regionale a titolo d'imposta", 3150, 2700},
    {11, "Addizionale regionale sospesa", 5220, 2700},
    {12, "Imponibile anni precedenti", 7380, 2700},
    {13, "Ritenute operate anni precedenti", 9570, 2700},
    {17, "Contributi previdenziali a carico del soggetto erogante", 3150, 3540},
    {18, "Contributi previdenziali a carico del percipiente", 5220, 3540},
    {19, "Spese rimborsate", 7380, 3540},
    {20, "Ritenute rimborsate", 9540, 3540},
    {21, "Somme corrisposte prima della data di fallimento", 3150, 4650},
    {22, "Somme corrisposte dal curatore/commissario", 7380, 4650},
};

// The tab order of the entry page, by object name.
constexpr const char *TAB_ORDER[] = {
    "Text1_1",      "CMDAPRILIST_0", "Text1_2",     "Check1_3",     "Text1_4",       "Text1_5",
    "Text1_6",      "Text1_7",       "Text1_15",    "Text1_8",      "Text1_9",       "Text1_16",
    "Text1_10",     "Text1_11",      "Text1_12",    "Text1_13",     "Text1_17",      "Text1_18",
    "Text1_19",     "Text1_20",      "Text1_21",    "Text1_22",     "cmdcertifprec", "cmdcertifsuc",
    "cmdselprec_1", "cmdselprec_0",  "cmduscita_0", "cmdmemorizza",
};

// The line chosen in a list as the window built it, without the mark a copy shows.
QString currentText(const QListWidget *l)
{
    return loadedcopy::lineOf(l->currentItem());
}

} // namespace

QUALAUT::QUALAUT() : TaskWindow(DESIGN_CAPTION)
{
    setObjectName(QStringLiteral("QUALAUT"));
    build();
}

// Runs a handler under kit::guard with the window's title. A database error is caught inside
// first, so that a pending edit is cancelled, and is then thrown on for kit::guard to deal with.
template <class F> void QUALAUT::guarded(F &&f)
{
    kit::guard(windowTitle(), [&] {
        try {
            f();
        } catch (const db::DbError &) {
            // A row left half-written would block every later write of the table.
            if (RSQUADROLAUT.isOpen() && RSQUADROLAUT.editMode() != db::EditMode::None)
                RSQUADROLAUT.cancelUpdate();
            throw;
        }
    });
}

// Makes the controls and connects them once. The frames get empty rectangles here, and
// IMPOSTAFRAME gives them their places. Object names matter: SistemaTabIndex finds the entry
// controls by them.
void QUALAUT::build()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);

    // Declaration frame.
    FrmSelezione[0] = kit::frame(central, QStringLiteral("FrmSelezione_0"), {}, {}, kit::sans());
    QWidget *f0 = FrmSelezione[0];
    kit::label(f0, QStringLiteral("LabTitolo0"),
               QStringLiteral(" Certificazioni Lavoro autonomo / Provvigioni / Redd.diversi"),
               {150, 150, 6000, 285});
    kit::label(f0, QStringLiteral("LabLista0"),
               QStringLiteral("Lista dichiarazioni  e relativi sostituti (ditte da operazione "
                              "straordinarie e successioni)"),
               {150, 450, 11000, 285});
    kit::label(f0, QStringLiteral("LabColonne0"),
               QStringLiteral(" Azienda - Codice fiscale - Denominazione/Nominativo"),
               {150, 750, 8000, 285});
    List1 = kit::list(f0, QStringLiteral("List1"), {150, 1050, 11400, 3300});
    kit::label(f0, QStringLiteral("LabOrdine"), QStringLiteral("Tipo ordinamento per"),
               {150, 4450, 2000, 285});
    const char *order3[] = {"codice azienda", "codice fiscale", "denominazione/nominativo"};
    auto *group3 = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        Option3[i] =
            kit::option(f0, QStringLiteral("Option3_%1").arg(i), QString::fromLatin1(order3[i]),
                        {2200 + i * 2400, 4450, 2300, 285});
        group3->addButton(Option3[i]);
        // toggled fires both for the button switched off and for the one switched on; reacting to
        // the second alone builds the list once per change. The index is captured by value, as the
        // loop variable is gone when the slot runs.
        connect(Option3[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                guarded([&] { Option3_Click(i); });
        });
    }
    kit::label(f0, QStringLiteral("LabHint"),
               QStringLiteral("Selezionare azienda con un doppio click del mouse"),
               {150, 4850, 6000, 285});
    // The Label3 array carries progress texts: 0 for the first payee list, 1 and 2 for a new
    // listing and for printing, 3 for a deletion, 4 for storing.
    Label3[0] = kit::label(f0, QStringLiteral("Label3_0"), QString(), {150, 5150, 6000, 285});
    cmduscita[1] = kit::button(f0, QStringLiteral("cmduscita_1"), QStringLiteral("Uscita"),
                               {9800, 4900, 1700, 500});
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this] { guarded([&] { List1_DblClick(); }); });

    // Heading.
    Frmtestata = kit::frame(central, QStringLiteral("Frmtestata"), {}, {}, kit::sans());
    QWidget *h = Frmtestata;
    kit::label(h, QStringLiteral("LabDichiarante"), QStringLiteral("Dichiarante"),
               {100, 150, 1100, 285});
    LabCOGNODEN = kit::label(h, QStringLiteral("LabCOGNODEN"), QString(), {1200, 150, 6000, 285});
    kit::label(h, QStringLiteral("LabCFDcap"), QStringLiteral("C.F."), {7300, 150, 450, 285});
    LabCFD = kit::label(h, QStringLiteral("LabCFD"), QString(), {7750, 150, 2200, 285});
    kit::label(h, QStringLiteral("LabAZIcap"), QStringLiteral("Ditta "), {10000, 150, 600, 285});
    LabAZI = kit::label(h, QStringLiteral("LabAZI"), QString(), {10600, 150, 700, 285});
    kit::label(h, QStringLiteral("LabSostituto"), QStringLiteral("Sostituto"),
               {100, 500, 1100, 285});
    LabCOGNODENsost =
        kit::label(h, QStringLiteral("LabCOGNODENsost"), QString(), {1200, 500, 6000, 285});
    kit::label(h, QStringLiteral("LABCFsostcap"), QStringLiteral("C.F."), {7300, 500, 450, 285});
    LABCFsost = kit::label(h, QStringLiteral("LABCFsost"), QString(), {7750, 500, 2200, 285});
    kit::label(h, QStringLiteral("LabAZIsostcap"), QStringLiteral("Ditta "),
               {10000, 500, 600, 285});
    LabAZIsost = kit::label(h, QStringLiteral("LabAZIsost"), QString(), {10600, 500, 700, 285});
    // Collects captions and values of the payee line, so that IMPOSTATESTATADIC can hide them
    // together and IMPOSTATESTADIP show them together.
    payeeRow << kit::label(h, QStringLiteral("LabNominativocap"), QStringLiteral("Nominativo"),
                           {100, 870, 1100, 285});
    LabNominativoPerc =
        kit::label(h, QStringLiteral("LabNominativoPerc"), QString(), {1200, 870, 2200, 285});
    payeeRow << LabNominativoPerc
             << kit::label(h, QStringLiteral("LABCFperccap"), QStringLiteral("C.F."),
                           {3450, 870, 400, 285});
    LABCFperc = kit::label(h, QStringLiteral("LABCFperc"), QString(), {3850, 870, 1850, 285});
    payeeRow << LABCFperc
             << kit::label(h, QStringLiteral("LabCertifDipcap"), QStringLiteral("N.Certif."),
                           {5750, 870, 750, 285});
    LabCertifDip = kit::label(h, QStringLiteral("LabCertifDip"), QString(), {6510, 870, 765, 285});
    payeeRow << LabCertifDip;
    Label3[4] = kit::label(h, QStringLiteral("Label3_4"), QString(), {7290, 870, 4365, 285});
    Label3[4]->setFrameShape(QFrame::Box);

    // Payee frame.
    FrmSelezione[1] = kit::frame(central, QStringLiteral("FrmSelezione_1"), {}, {}, kit::sans());
    QWidget *f1 = FrmSelezione[1];
    kit::label(f1, QStringLiteral("LabTitolo1"),
               QStringLiteral(" Certificazioni Lavoro autonomo / Provvigioni / Redditi diversi"),
               {150, 150, 6000, 285});
    kit::label(f1, QStringLiteral("LabColonne1"),
               QStringLiteral(" Azienda - C.Fiscale - Nominativo - Certificati S/N"),
               {150, 700, 6300, 285});
    List2 = kit::list(f1, QStringLiteral("List2"), {150, 990, 6315, 3630});
    kit::label(f1, QStringLiteral("LabCompilate"), QStringLiteral(" Certificazioni compilate"),
               {6600, 700, 5000, 285});
    List3 = kit::list(f1, QStringLiteral("List3"), {6600, 990, 5000, 2000});
    // Two groups are needed because both pairs of buttons share one parent: Qt makes ungrouped
    // radio buttons of a parent exclusive, so choosing an order would switch off the filter.
    auto *group1 = new QButtonGroup(this);
    auto *group2 = new QButtonGroup(this);
    const char *filter[] = {"Percettori con/senza certificazioni", "Percettori con certificazioni"};
    const char *order2[] = {"Ordinamento per codice fiscale", "Ordinamento per nominativo"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = kit::option(f1, QStringLiteral("Option1_%1").arg(i),
                                 QString::fromLatin1(filter[i]), {6600, 3100 + i * 300, 5000, 285});
        Option2[i] = kit::option(f1, QStringLiteral("Option2_%1").arg(i),
                                 QString::fromLatin1(order2[i]), {6600, 3750 + i * 300, 5000, 285});
        group1->addButton(Option1[i]);
        group2->addButton(Option2[i]);
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                guarded([&] { Option1_Click(i); });
        });
        connect(Option2[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                guarded([&] { Option2_Click(i); });
        });
    }
    Label3[1] = kit::label(f1, QStringLiteral("Label3_1"), QString(), {150, 4700, 6300, 285});
    Label3[2] = kit::label(f1, QStringLiteral("Label3_2"), QString(), {150, 5000, 6300, 285});
    Label3[3] = kit::label(f1, QStringLiteral("Label3_3"), QString(), {6600, 4400, 5000, 285});
    Label3[3]->setFrameShape(QFrame::Box);
    cmdstlst = kit::button(f1, QStringLiteral("cmdstlst"), QStringLiteral("Lista di controllo"),
                           {6600, 4850, 1600, 500});
    CmdListAziSost =
        kit::button(f1, QStringLiteral("CmdListAziSost"),
                    QStringLiteral("&Lista Aziende/Sostituti"), {8250, 4850, 1700, 500});
    cmduscita[2] = kit::button(f1, QStringLiteral("cmduscita_2"), QStringLiteral("Uscita"),
                               {10000, 4850, 1600, 500});
    Cmdcancella = kit::button(f1, QStringLiteral("Cmdcancella"),
                              QStringLiteral("Cancella certificazione"), {9600, 4350, 2000, 450});
    certif::onLineClick(List2, [this] { guarded([&] { List2_Click(); }); });
    // currentRowChanged also fires when code moves the row, so the delete button follows
    // setCurrentRow as well as the mouse.
    connect(List3, &QListWidget::currentRowChanged, this, [this] { List3_Click(); });
    connect(List3, &QListWidget::itemDoubleClicked, this,
            [this] { guarded([&] { List3_DblClick(); }); });
    connect(cmdstlst, &QPushButton::clicked, this, [this] { guarded([&] { cmdstlst_Click(); }); });
    connect(CmdListAziSost, &QPushButton::clicked, this,
            [this] { guarded([&] { CmdListAziSost_Click(); }); });
    connect(Cmdcancella, &QPushButton::clicked, this,
            [this] { guarded([&] { Cmdcancella_Click(); }); });

    buildEntryPage();

    // Entry buttons.
    Frmbottoni = kit::frame(central, QStringLiteral("Frmbottoni"), {}, {}, kit::sans());
    QWidget *b = Frmbottoni;
    // The captions of the bar fit their buttons only in a smaller size of the font.
    const QFont bar = kit::sans(7);
    cmdcertifprec =
        kit::button(b, QStringLiteral("cmdcertifprec"), QStringLiteral("Certificazione precedente"),
                    {150, 250, 1850, 500}, bar);
    cmdcertifsuc =
        kit::button(b, QStringLiteral("cmdcertifsuc"), QStringLiteral("Certificazione successiva"),
                    {2050, 250, 1850, 500}, bar);
    cmdselprec[1] =
        kit::button(b, QStringLiteral("cmdselprec_1"), QStringLiteral("Altra Azienda/Sostituto"),
                    {3950, 250, 1850, 500}, bar);
    cmdselprec[0] = kit::button(b, QStringLiteral("cmdselprec_0"),
                                QStringLiteral("Altro percettore"), {5850, 250, 1850, 500}, bar);
    cmduscita[0] = kit::button(b, QStringLiteral("cmduscita_0"), QStringLiteral("Uscita"),
                               {7750, 250, 1850, 500}, bar);
    cmdmemorizza = kit::button(b, QStringLiteral("cmdmemorizza"), QStringLiteral("Memorizza"),
                               {9650, 250, 1850, 500}, bar);
    connect(cmdcertifprec, &QPushButton::clicked, this,
            [this] { guarded([&] { cmdcertifprec_Click(); }); });
    connect(cmdcertifsuc, &QPushButton::clicked, this,
            [this] { guarded([&] { cmdcertifsuc_Click(); }); });
    connect(cmdmemorizza, &QPushButton::clicked, this,
            [this] { guarded([&] { cmdmemorizza_Click(); }); });
    // Index 0 leads back to the payees and index 1 to the declarations; cmdselprec_Click tells
    // them apart by it.
    for (int i = 0; i < 2; ++i)
        connect(cmdselprec[i], &QPushButton::clicked, this,
                [this, i] { guarded([&] { cmdselprec_Click(i); }); });
    // Button 0 sits on the entry bar, 1 and 2 on the two selection frames. The index lets
    // cmduscita_Click ask about unsaved typing just where there can be some.
    for (int i = 0; i < 3; ++i)
        connect(cmduscita[i], &QPushButton::clicked, this,
                [this, i] { guarded([&] { cmduscita_Click(i); }); });
    // eventFilter watches these buttons for the focus: when one receives it, an open
    // payment-reason look-up is closed.
    for (QWidget *w : {static_cast<QWidget *>(cmdcertifprec), static_cast<QWidget *>(cmdcertifsuc),
                       static_cast<QWidget *>(cmdselprec[0]), static_cast<QWidget *>(cmdselprec[1]),
                       static_cast<QWidget *>(cmduscita[0]), static_cast<QWidget *>(cmduscita[1]),
                       static_cast<QWidget *>(cmduscita[2]), static_cast<QWidget *>(cmdmemorizza)})
        w->installEventFilter(this);
    // A declaration chosen with a double click puts away the list that holds the focus: the
    // payee list takes it as it shows.
    kit::focusOnHide(FrmSelezione[0], [this] { return List2; });
}

// Builds the page from BOXES, with one set of handlers for the boxes that receive their field
// number. Text1 is filled here, so methods that use Text1.at() can run only afterwards.
void QUALAUT::buildEntryPage()
{
    Frmmoduli0 = kit::frame(centralWidget(), QStringLiteral("Frmmoduli_0"), {}, {}, kit::sans());
    // Lets eventFilter see a mouse press on the bare page, which puts the look-up away.
    Frmmoduli0->installEventFilter(this);
    QWidget *page = Frmmoduli0;
    kit::label(page, QStringLiteral("LabSomme"), QStringLiteral("DATI RELATIVI ALLE SOMME EROGATE"),
               {150, 150, 6000, 285});
    kit::label(page, QStringLiteral("LabFallimento"),
               QStringLiteral("FALLIMENTO E LIQUIDAZIONE COATTA AMMINISTRATIVA"),
               {150, 4200, 2900, 700})
        ->setWordWrap(true);
    auto *rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    kit::place(rule, {100, 4080, 11550, 30});

    for (const BoxPlace &p : BOXES) {
        auto *box = new EntryBox(page);
        box->setObjectName(QStringLiteral("Text1_%1").arg(p.n));
        const int n = p.n;
        if (n == 1) {
            kit::place(box, {p.left, p.top, 375, 345});
            box->setMaxLength(1);
        } else if (n == 2) {
            kit::place(box, {p.left, p.top, 615, 345});
            box->setMaxLength(4);
        } else {
            kit::place(box, {p.left, p.top, 1755, 345});
            box->setMaxLength(14);
            box->setAlignment(Qt::AlignRight);
            box->setFont(kit::courier(8.25));
        }
        // The first two captions are narrow because their boxes stand close together: the reason
        // starts at 480 and the year at 1290, so a caption 2050 wide would run over its neighbour.
        // The year's 700 ends at 1990, just before the caption at 2000.
        auto *caption = kit::label(page, {}, QString::fromUtf8(p.caption),
                                   {p.left, p.top - 420, n <= 2 ? 700 : 2050, 420}, kit::sans(7));
        caption->setWordWrap(true);
        Text1[n] = box;
        box->setKeyPress([this, n](int &key) { Text1_KeyPress(n, key); });
        connect(box, &EntryBox::GotFocus, this, [this, n] { Text1_GotFocus(n); });
        connect(box, &EntryBox::LostFocus, this, [this, n] { Text1_LostFocus(n); });
        // Editing a box brings back black on white, so a box that was marked with other colours
        // loses the mark as soon as its text changes.
        connect(box, &EntryBox::Change, this, [box] {
            QPalette pal = box->palette();
            pal.setColor(QPalette::Text, Qt::black);
            pal.setColor(QPalette::Base, Qt::white);
            box->setPalette(pal);
        });
    }
    CMDAPRILIST0 = kit::button(page, QStringLiteral("CMDAPRILIST_0"), QStringLiteral("..."),
                               {870, 1110, 285, 315});
    connect(CMDAPRILIST0, &QPushButton::clicked, this, [this] { CMDAPRILIST_Click(0); });
    Check1_3 = new CheckBox(page);
    Check1_3->setObjectName(QStringLiteral("Check1_3"));
    kit::place(Check1_3, {2310, 1200, 255, 195});
    kit::label(page, {}, QStringLiteral("Anticipazione"), {2000, 660, 1100, 420}, kit::sans(7));
    connect(Check1_3, &CheckBox::Click, this, [] { SWVARIAZ = 1; });
    // The tick box lies just above the look-up: the clerk who turns to it is done with the list,
    // which would otherwise stay open over the boxes with no key to close it.
    Check1_3->installEventFilter(this);

    // A child of the entry page, so its position is relative to that page and it disappears when
    // the page is hidden.
    Framecodif = kit::frame(page, QStringLiteral("Framecodif"), {}, {}, kit::sans());
    LabTabmin = kit::label(Framecodif, QStringLiteral("LabTabmin"), QString(), {},
                           kit::courier(9.75, true));
    LabTabmin->setFrameShape(QFrame::Box);
    ListTabmin = kit::lookUpList(Framecodif, QStringLiteral("ListTabmin"), {},
                                 [this](int row) { ListTabmin_DblClick(row); });
    // Needed for the Escape key, which eventFilter handles while the list has the focus.
    ListTabmin->installEventFilter(this);
    Framecodif->hide();
}

QWidget *QUALAUT::popUp() const
{
    return Framecodif;
}

// Closes the look-up in three cases: Escape in its list, a press on the bare page, and the focus
// reaching a watched button or the tick box. The text boxes are not watched; they close it in
// Text1_GotFocus. Escape is consumed by returning true, while the other events go on to their
// control.
bool QUALAUT::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListTabmin && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            leavePopUp();
            return true;
        }
    } else if (watched == Frmmoduli0 && event->type() == QEvent::MouseButtonPress) {
        hidePopUp();
    } else if (event->type() == QEvent::FocusIn && watched != ListTabmin && watched != Frmmoduli0) {
        // Read before hidePopUp, which hides the frame and can pass the focus to the reason box.
        // Without the earlier answer there would be no telling whether the focus has to be given
        // back.
        const bool open = Framecodif->isVisible();
        hidePopUp();
        // The control the clerk turned to from the list shows that it holds the focus now.
        if (open)
            kit::giveFocus(static_cast<QWidget *>(watched));
    }
    return TaskWindow::eventFilter(watched, event);
}

// Start-up in a fixed order: the frames are placed, the database is opened, the cover page is
// checked, and then the tables are opened and the first list is built. A database error after the
// opening is shown with its number and closes the window.
void QUALAUT::load()
{
    commonStartUp();
    const QString title = windowTitle();
    // Runs before show(), so the window first appears with its frames placed and just the
    // declaration list visible.
    IMPOSTAFRAME();
    show();
    openDatabaseOrEnd(title);
    try {
        TESTOMESSAGGIO = vb::Trim(title);
        CONTROLLAFRONTESPIZIO(TESTOMESSAGGIO);
        // The check answers through SWFRONTESPIZIO; the value 1 ends the program here, before the
        // tables are opened.
        if (SWFRONTESPIZIO == 1) {
            close();
            return;
        }
        IMPOSTAFRAME();
        SistemaTabIndex();
        APRITAB();
        // Keeps Option3_Click quiet while setChecked fires toggled; otherwise the declaration list
        // would be built there and again two lines below.
        SWOPZIONE3 = 0;
        Option3[0]->setChecked(true);
        LISTADICHIARAZIONI();
        SWOPZIONE3 = 1;
    } catch (const db::DbError &e) {
        MsgBox(QStringLiteral("Errore ") + QString::number(e.number()) + CR + e.description(),
               vbCritical + vbOKOnly, title);
        close();
        return;
    }
    INDICELISTA = 0;
    SWVARIAZ = 0;
    SWESITO = 0;
    // With 1 a click on a payee also lists its certifications. The control list sets it to 0 while
    // it runs through the payees.
    SWCARICACERTIF = 1;
}

// Hides the five frames, places them and shows the declaration frame. The two selection frames
// have the same rectangle and the entry page covers nearly the same area, so whoever shows one
// must hide the others. The page starts at 1250, below the heading's end at 1245, and 1250 + 5400
// = 6650 is where the button bar begins.
void QUALAUT::IMPOSTAFRAME()
{
    for (QGroupBox *f : {FrmSelezione[0], FrmSelezione[1], Frmtestata, Frmmoduli0, Frmbottoni}) {
        f->setTitle(QString());
        f->hide();
    }
    kit::place(Frmtestata, {120, 0, 11745, 1245});
    kit::place(FrmSelezione[0], {120, 1200, 11745, 5595});
    kit::place(FrmSelezione[1], {120, 1200, 11745, 5595});
    kit::place(Frmmoduli0, {120, 1250, 11745, 5400});
    kit::place(Frmbottoni, {120, 6650, 11745, 915});
    for (QLabel *l : Label3)
        l->hide();
    FrmSelezione[0]->show();
    Cmdcancella->setEnabled(false);
}

// Links the controls pair by pair in the order of TAB_ORDER. A name that finds no widget breaks
// the chain at that point, and linking resumes with the next pair found, so renaming a control in
// build() means changing the table too.
void QUALAUT::SistemaTabIndex()
{
    QWidget *previous = nullptr;
    for (const char *name : TAB_ORDER) {
        QWidget *w = findChild<QWidget *>(QString::fromLatin1(name));
        if (previous && w)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// The seeks of the other methods go by the index CHIAVE set here, with the key fields in its
// order. RSQUADROLAUT stays open for the window's life, as storing goes through the same recordset
// the page was read from.
void QUALAUT::APRITAB()
{
    RSFRONTESPIZIO = DATABASE.openTable(QStringLiteral("FRONTESPIZIO"));
    RSFRONTESPIZIO.setIndex(QStringLiteral("CHIAVE"));
    RSQUADROLAUT = DATABASE.openTable(QStringLiteral("QUADROLAUT"));
    RSQUADROLAUT.setIndex(QStringLiteral("CHIAVE"));
    RSPERCPARCELLE = DATABASE.openTable(QStringLiteral("PERCPARCELLE"));
    RSPERCPARCELLE.setIndex(QStringLiteral("CHIAVE"));
}

void QUALAUT::CHIUDITAB()
{
    kit::closeTables({&RSPERCPARCELLE, &RSFRONTESPIZIO, &RSQUADROLAUT});
}

void QUALAUT::closeTables()
{
    CHIUDITAB();
}

bool QUALAUT::queryUnload()
{
    return true;
}

// ---- Lists ----------------------------------------------------------------------------------

void QUALAUT::LISTADICHIARAZIONI()
{
    // Order 0, the company code, stands when no button is checked.
    int order = 0;
    for (int i = 0; i < 3; ++i)
        if (Option3[i]->isChecked())
            order = i;
    certif::listDeclarations(List1, order);
}

// The index is not needed: LISTADICHIARAZIONI reads the chosen order from the buttons themselves.
void QUALAUT::Option3_Click(int)
{
    if (SWOPZIONE3 == 1)
        LISTADICHIARAZIONI();
}

QString QUALAUT::selectedDeclarationLineText() const
{
    return currentText(List1);
}

// Takes the chosen declaration to the payee frame. It stops on a blank line, on an archive without
// payees and on a declaration that is gone; in the last case the list is built again, so that the
// line disappears.
void QUALAUT::List1_DblClick()
{
    int row = List1->currentRow();
    if (row < 0 || vb::Trim(currentText(List1)).isEmpty())
        return;
    // A line whose first 21 columns are blank has neither company code nor fiscal code, so the
    // line above it is taken as the chosen one.
    if (vb::Trim(vb::Left(currentText(List1), 21)).isEmpty() && row > 0)
        List1->setCurrentRow(row - 1);
    // Counted at each double click rather than at start-up, so payees entered since then are seen.
    const QVariant payees = DATABASE.scalar(QStringLiteral("SELECT count(*) FROM PERCPARCELLE"));
    if (payees.toLongLong() == 0) {
        MsgBox(QStringLiteral("Per inserire certificazioni") + CR + CR +
                   QStringLiteral("Inserire prima anagrafica percettori"),
               vbInformation, windowTitle());
        return;
    }
    // Must come before the identity look-up, as it cuts CHIAVEDICHIARAZIONE and CFDSELEZ out of
    // the chosen line.
    IMPOSTATESTATADIC();
    // The list may be older than the archive: a declaration another program took away meanwhile
    // takes no certification. The cover page found is the one its certifications are stored
    // under.
    declarationIdentity =
        declrows::coverPageIdentity(DATABASE, vb::Mid(CHIAVEDICHIARAZIONE, 17, 3), CFDSELEZ);
    if (declarationIdentity < 0) {
        kit::declarationGone(windowTitle(), vb::Mid(CHIAVEDICHIARAZIONE, 17, 3), CFDSELEZ);
        LISTADICHIARAZIONI();
        return;
    }
    // Both switches stay 0 while the buttons go back to their first choice; otherwise setChecked
    // would make the option handlers list the payees before the call below does.
    SWOPZIONE1 = 0;
    SWOPZIONE2 = 0;
    Option1[0]->setChecked(true);
    Option2[0]->setChecked(true);
    // The label's visibility is what makes LISTAPERCETTORI show a running count in it, so it has
    // to be shown before the call.
    Label3[0]->show();
    LISTAPERCETTORI();
    Label3[0]->hide();
    SWOPZIONE1 = 1;
    SWOPZIONE2 = 1;
    FrmSelezione[0]->hide();
    Frmtestata->show();
    SWCARICACERTIF = 1;
    FrmSelezione[1]->show();
}

// Goes back to the declaration list and repeats the choice by running List1_DblClick on the same
// line, which also takes the new identity of the cover page. Typing on the page is given up, so
// SWVARIAZ is cleared first.
void QUALAUT::chooseDeclarationAgain()
{
    // Kept before LISTADICHIARAZIONI rebuilds the list, as the current line is lost with it.
    const QString chosen = selectedDeclarationLineText();
    SWVARIAZ = 0;
    hidePopUp();
    Frmmoduli0->hide();
    Frmbottoni->hide();
    FrmSelezione[1]->hide();
    Frmtestata->hide();
    LISTADICHIARAZIONI();
    FrmSelezione[0]->show();
    IMPOSTATESTATADIC();
    certif::chooseSameDeclaration(List1, chosen, [this] { List1_DblClick(); });
}

// Splits the chosen line by its columns: 1 to 3 the company code, 5 to 20 the agent's fiscal code,
// 22 to 81 the name, and the last 19 the key of the cover page. Heading and key variables are set
// together. With no line chosen the key variables become empty.
void QUALAUT::IMPOSTATESTATADIC()
{
    for (QWidget *w : payeeRow)
        w->hide();
    LABCFperc->clear();
    LabNominativoPerc->clear();
    LabCertifDip->clear();
    const QString l = selectedDeclarationLineText();
    LABCFsost->setText(QLatin1Char(' ') + vb::Trim(vb::Mid(l, 5, 16)));
    LabCOGNODENsost->setText(QLatin1Char(' ') + vb::Trim(vb::Mid(l, 22, 60)));
    LabAZIsost->setText(QLatin1Char(' ') + vb::Left(l, 3));
    // The tail of 19 characters holds the declarant's fiscal code in positions 1 to 16 and the
    // company code in 17 to 19, hence Mid(..., 17, 3) wherever the cover page is sought.
    CHIAVEDICHIARAZIONE = vb::Right(l, 19);
    CFDSELEZ = vb::Left(CHIAVEDICHIARAZIONE, 16);
    CFSSELEZ = vb::Mid(l, 5, 16);
    CODAZISELEZ = vb::Left(l, 3);
    // Without a line there is no seek and the declarant's three labels keep their text, which is
    // why the callers that go back to the declarations clear them themselves.
    if (!l.isEmpty()) {
        RSFRONTESPIZIO.seek(
            {vb::Mid(CHIAVEDICHIARAZIONE, 17, 3), vb::Left(CHIAVEDICHIARAZIONE, 16)});
        if (!RSFRONTESPIZIO.noMatch()) {
            // A copy the reload recorded says so beside its name.
            LabCOGNODEN->setText(QLatin1Char(' ') +
                                 vb::Trim(vb::Trim(RSFRONTESPIZIO.text(QStringLiteral("FR_3"))) +
                                          QLatin1Char(' ') +
                                          vb::Trim(RSFRONTESPIZIO.text(QStringLiteral("FR_2")))) +
                                 loadedcopy::copyMark(DATABASE, vb::Mid(CHIAVEDICHIARAZIONE, 17, 3),
                                                      vb::Left(CHIAVEDICHIARAZIONE, 16)));
            LabCFD->setText(QLatin1Char(' ') + RSFRONTESPIZIO.text(QStringLiteral("CFD")));
            LabAZI->setText(QLatin1Char(' ') + RSFRONTESPIZIO.text(QStringLiteral("CODAZI")));
        }
    }
    // Painted at once because a long listing may follow before the event loop runs again.
    for (QLabel *lab : {LabCOGNODEN, LabCFD, LABCFsost, LabAZI})
        paintNow(lab);
}

// Goes through the payee table in the chosen order and marks each payee S or N according to
// whether the declaration has a certification for it. With the second filter the N lines are left
// out, though they are still counted as examined. keepCertifications leaves the certification list
// alone, for the call that follows a store.
void QUALAUT::LISTAPERCETTORI(bool keepCertifications)
{
    if (!keepCertifications)
        clearList3();
    List2->clear();
    const kit::BusyCursor wait;
    NPERCETTORI = 0;
    if (Label3[0]->isVisible())
        paintNow(Label3[0]);
    if (Label3[1]->isVisible()) {
        paintNow(Label3[1]);
        Label3[2]->setText(QStringLiteral("Percettori esaminati N.") +
                           QString::number(NPERCETTORI));
    }
    // Taken from the declaration line, not from CODAZISELEZ, which List2_Click overwrites with
    // whatever the payee line holds.
    const QString code = vb::Left(selectedDeclarationLineText(), 3);
    RSSQL1 = DATABASE.openQuery(Option2[0]->isChecked()
                                    ? QStringLiteral("SELECT * FROM PERCPARCELLE  order by cfp")
                                    : QStringLiteral("SELECT * FROM PERCPARCELLE  order by "
                                                     "aparc_1,aparc_2"));
    const bool all = Option1[0]->isChecked();
    while (!RSSQL1.eof()) {
        const QString cfp = RSSQL1.text(QStringLiteral("CFP"));
        // Seeks with four of the five key fields: without SEQ, one certification of the payee is
        // enough for a match.
        RSQUADROLAUT.seek({code, CFDSELEZ, CFSSELEZ, cfp});
        const bool certified = !RSQUADROLAUT.noMatch();
        if (certified || all) {
            // The second name is cut to its initial, so ALFA and BETA give "ALFA B." in the list.
            const QString name =
                vb::Trim(RSSQL1.text(QStringLiteral("APARC_1"))) + QLatin1Char(' ') +
                vb::Left(vb::Trim(RSSQL1.text(QStringLiteral("APARC_2"))), 1) + QLatin1Char('.');
            // List2_Click reads this line back: the company code from column 1 and the fiscal code
            // from columns 5 to 20. The name and the S or N after them are for display.
            List2->addItem(code + QLatin1Char(' ') + pad(vb::Trim(cfp), 16) + QLatin1Char(' ') +
                           pad(name, 30) +
                           (certified ? QStringLiteral(" - S") : QStringLiteral(" - N")));
        }
        ++NPERCETTORI;
        if (Label3[0]->isVisible()) {
            Label3[0]->setText(QStringLiteral("Attendere...creazione lista percettori (N.") +
                               QString::number(NPERCETTORI) + QLatin1Char(')'));
            paintNow(Label3[0]);
        }
        if (Label3[1]->isVisible()) {
            Label3[2]->setText(QStringLiteral("Percettori esaminati N.") +
                               QString::number(NPERCETTORI));
            paintNow(Label3[2]);
        }
        RSSQL1.moveNext();
    }
    for (int i = 0; i < 3; ++i)
        Label3[i]->hide();
    RSSQL1.close();
}

// Lists the payees again under the new filter. SWOPZIONE1 is 0 while List1_DblClick presets the
// buttons, and then nothing happens here. The two labels are shown first because LISTAPERCETTORI
// writes its progress into visible labels alone.
void QUALAUT::Option1_Click(int index)
{
    if (SWOPZIONE1 != 1)
        return;
    Label3[1]->setText(QStringLiteral("Attendere...creazione lista ") + Option1[index]->text());
    Label3[1]->show();
    Label3[2]->show();
    paintNow(Label3[1]);
    paintNow(Label3[2]);
    // Hidden while it is filled, so that it is not redrawn for the lines being added.
    List2->hide();
    LISTAPERCETTORI();
    List2->show();
    Label3[1]->hide();
    Label3[2]->hide();
}

// Works as Option1_Click does, under its own switch. The order itself is read from Option2 by
// LISTAPERCETTORI.
void QUALAUT::Option2_Click(int index)
{
    if (SWOPZIONE2 != 1)
        return;
    Label3[1]->setText(QStringLiteral("Attendere...creazione lista percettori ") +
                       Option2[index]->text());
    Label3[1]->show();
    Label3[2]->show();
    paintNow(Label3[1]);
    paintNow(Label3[2]);
    List2->hide();
    LISTAPERCETTORI();
    List2->show();
    Label3[1]->hide();
    Label3[2]->hide();
}

// Chooses a line from code with the effect of a click, so that List2_Click sets CFPSELEZ; the
// control list needs that for its query.
void QUALAUT::selectPayeeLine(int row)
{
    certif::clickLine(List2, row, [this] { guarded([&] { List2_Click(); }); });
}

// Takes the key from the payee line and lists the payee's certifications. While the control list
// is printed, SWCARICACERTIF is 0 and just the key is set, which spares a query and a rebuilt list
// per payee.
void QUALAUT::List2_Click()
{
    const QString l = currentText(List2);
    CODAZISELEZ = vb::Left(l, 3);
    CFPSELEZ = vb::Mid(l, 5, 16);
    if (SWCARICACERTIF == 1) {
        Cmdcancella->setEnabled(false);
        LISTACERTIFICAZIONI();
    }
}

void QUALAUT::clearList3()
{
    List3->clear();
    Cmdcancella->setEnabled(false);
}

// Row 0 is the banner for a new certification and the stored ones start at row 1; the other
// handlers rely on that to tell new from stored and to recognise the first one.
void QUALAUT::LISTACERTIFICAZIONI()
{
    clearList3();
    List3->addItem(BANNER);
    // Ordered by number, so the ordinals come out the same each time and a new certification
    // (the highest number) stays last, where the store appends its line.
    RSSQL1 = DATABASE.openQuery(QStringLiteral("SELECT * FROM QUADROLAUT where CODAZI = ? AND "
                                               "CFD = ? AND CFS = ? AND CFP = ? ORDER BY SEQ"),
                                {CODAZISELEZ, CFDSELEZ, CFSSELEZ, CFPSELEZ});
    qlonglong ordinal = 1;
    while (!RSSQL1.eof()) {
        // The caption is 22 characters long, so the ordinal fills columns 23 to 30, and SEQ ends
        // the line after 30 blanks. For the second certification with SEQ 15, Mid(line, 23, 8)
        // gives 00000002 and Right(line, 8) gives 00000015. storeCertification builds its line the
        // same way, and the two must stay alike.
        List3->addItem(QStringLiteral("Certificazione numero ") + zero8(ordinal) +
                       QString(30, QLatin1Char(' ')) +
                       zero8(RSSQL1.value(QStringLiteral("SEQ")).toLongLong()));
        ++ordinal;
        RSSQL1.moveNext();
    }
    RSSQL1.close();
    Cmdcancella->setEnabled(false);
}

void QUALAUT::List3_Click()
{
    // Row 0 is the banner and -1 means no line, so neither can be deleted.
    Cmdcancella->setEnabled(List3->currentRow() > 0);
}

// Opens the entry page, empty for row 0 and loaded for the others. It returns without changing
// frames when the payee or the certification is no longer found.
void QUALAUT::List3_DblClick()
{
    const int row = List3->currentRow();
    if (row < 0 || vb::Trim(currentText(List3)).isEmpty())
        return;
    SWNUOVO = 0;
    // Besides checking that the payee exists, this places RSPERCPARCELLE on the row from which
    // IMPOSTATESTADIP takes the name and the fiscal code.
    RSPERCPARCELLE.seek({pad(vb::Trim(CFPSELEZ), 16)});
    if (RSPERCPARCELLE.noMatch())
        return;
    if (row == 0) {
        Cmdcancella->setEnabled(false);
        // A new certification has no place in the list yet, so there is no previous or next one
        // until it is stored.
        cmdcertifprec->setEnabled(false);
        cmdcertifsuc->setEnabled(false);
        SWNUOVO = 1;
        // SEQ 0 is what makes the store add a row instead of looking for a stored one.
        SEQSELEZ = 0;
        IMPOSTATESTADIP();
        PULISCICAMPI();
    } else {
        SEQSELEZ = vb::Right(currentText(List3), 8).toLongLong();
        RSQUADROLAUT.seek({CODAZISELEZ, CFDSELEZ, CFSSELEZ, CFPSELEZ, SEQSELEZ});
        if (RSQUADROLAUT.noMatch())
            return;
        cmdcertifprec->setEnabled(true);
        cmdcertifsuc->setEnabled(true);
        IMPOSTATESTADIP();
        // Cleared before loading, so colours left by an earlier certification are gone even where
        // the text stays the same.
        PULISCICAMPI();
        CARICADATI();
    }
    FrmSelezione[1]->hide();
    Frmmoduli0->show();
    Frmbottoni->show();
    Text1.at(1)->setFocus();
}

// Fills the payee part of the heading from the row RSPERCPARCELLE stands on, so the callers must
// have found the payee before. The ordinal comes from the certification line; if that is blank,
// the label keeps its number.
void QUALAUT::IMPOSTATESTADIP()
{
    if (SWNUOVO == 1) {
        LabCertifDip->setText(QStringLiteral("NUOVA"));
    } else {
        const QString ordinal = vb::Mid(currentText(List3), 23, 8);
        if (!vb::Trim(ordinal).isEmpty())
            LabCertifDip->setText(ordinal);
    }
    LABCFperc->setText(QLatin1Char(' ') + RSPERCPARCELLE.text(QStringLiteral("CFP")));
    LabNominativoPerc->setText(
        QLatin1Char(' ') + vb::Trim(RSPERCPARCELLE.text(QStringLiteral("APARC_1"))) +
        QLatin1Char(' ') + vb::Trim(RSPERCPARCELLE.text(QStringLiteral("APARC_2"))));
    for (QWidget *w : payeeRow)
        w->show();
}

// Moves the page to the line now chosen in List3. The boxes are cleared after the seek has
// succeeded, so a certification that is gone leaves the page as it was.
void QUALAUT::loadSelectedCertification()
{
    SEQSELEZ = vb::Right(currentText(List3), 8).toLongLong();
    RSQUADROLAUT.seek({CODAZISELEZ, CFDSELEZ, CFSSELEZ, CFPSELEZ, SEQSELEZ});
    if (!RSQUADROLAUT.noMatch()) {
        PULISCICAMPI();
        CARICADATI();
        IMPOSTATESTADIP();
    }
}

void QUALAUT::cmdcertifprec_Click()
{
    // The question is asked just when something was typed. False from it means cancel or a failed
    // store, and then the page must stay where it is.
    if (SWVARIAZ == 1 && !MESSAGGIOVARIAZ())
        return;
    // Row 1 is the first certification because row 0 is the banner. At the first one the message
    // appears and the same certification is read again.
    if (List3->currentRow() <= 1) {
        MsgBox(QStringLiteral("Sei alla prima certificazione per il percettore") + CR + CR +
                   vb::Trim(LABCFperc->text()) + QLatin1Char(' ') +
                   vb::Trim(LabNominativoPerc->text()),
               vbInformation, windowTitle());
    } else {
        List3->setCurrentRow(List3->currentRow() - 1);
    }
    loadSelectedCertification();
}

void QUALAUT::cmdcertifsuc_Click()
{
    if (SWVARIAZ == 1 && !MESSAGGIOVARIAZ())
        return;
    // With the banner and two certifications the count is 3: from row 1 the test 2 < 3 moves on,
    // from row 2 the test 3 < 3 fails and the message says this is the last.
    if (List3->currentRow() + 1 < List3->count()) {
        List3->setCurrentRow(List3->currentRow() + 1);
        loadSelectedCertification();
    } else {
        MsgBox(QStringLiteral("Sei all'ultima certificazione per il percettore") + CR + CR +
                   vb::Trim(LABCFperc->text()) + QLatin1Char(' ') +
                   vb::Trim(LabNominativoPerc->text()),
               vbInformation, windowTitle());
    }
}

// Returns whether the caller may leave the page: true after a successful store or a No, false
// after Cancel or a store that failed. On a true result SWVARIAZ is 0, so the question does not
// come twice.
bool QUALAUT::MESSAGGIOVARIAZ()
{
    RISPOSTA = MsgBox(QStringLiteral("Sono state effettuate delle variazioni") + CR +
                          QStringLiteral("Salvare ?"),
                      vbQuestion + vbYesNoCancel, windowTitle());
    if (RISPOSTA == vbYes) {
        // A page that could not be stored is not left: what was typed stays on screen.
        if (!MEMORIZZADATI())
            return false;
        SWVARIAZ = 0;
        return true;
    }
    if (RISPOSTA == vbNo) {
        SWVARIAZ = 0;
        return true;
    }
    return false;
}

// Lists the certifications anew from the archive before the frame appears, so one just stored is
// shown with its number.
void QUALAUT::RITORNASELEZPERC()
{
    Frmmoduli0->hide();
    Frmbottoni->hide();
    LISTACERTIFICAZIONI();
    FrmSelezione[1]->show();
}

// Leaves the entry page for the payees with index 0 and for the declarations with index 1. The
// question about unsaved typing comes before anything is hidden, so Cancel leaves the page
// untouched.
void QUALAUT::cmdselprec_Click(int index)
{
    if (SWVARIAZ == 1 && !MESSAGGIOVARIAZ())
        return;
    hidePopUp();
    if (index == 0) {
        RITORNASELEZPERC();
        // The declaration line is still chosen here, so this restores the key variables from it
        // and hides the payee part of the heading.
        IMPOSTATESTATADIC();
        kit::focusShownList(FrmSelezione[1]);
        return;
    }
    Frmmoduli0->hide();
    Frmbottoni->hide();
    Frmtestata->hide();
    // IMPOSTATESTATADIC leaves these three labels alone when no line is chosen, as is the case
    // after the list is rebuilt, so they are emptied here.
    LabCOGNODEN->clear();
    LabAZI->clear();
    LabCFD->clear();
    LISTADICHIARAZIONI();
    FrmSelezione[0]->show();
    IMPOSTATESTATADIC();
    // The rebuilt list has no line chosen: it holds the focus with none current.
    kit::giveFocus(List1);
}

// Goes back from the payee frame to the declarations. No question about changes is asked, as the
// entry page is not shown together with this frame.
void QUALAUT::CmdListAziSost_Click()
{
    List2->clear();
    clearList3();
    FrmSelezione[1]->hide();
    Frmtestata->hide();
    LabCOGNODEN->clear();
    LabAZI->clear();
    LabCFD->clear();
    LISTADICHIARAZIONI();
    FrmSelezione[0]->show();
    kit::giveFocus(List1);
}

void QUALAUT::cmdstlst_Click()
{
    // Set to 0 for the whole print and put back on both ways out; left at 0, a click on a payee
    // would no longer list its certifications.
    SWCARICACERTIF = 0;
    try {
        listadicontrollo();
    } catch (...) {
        SWCARICACERTIF = 1;
        throw;
    }
    SWCARICACERTIF = 1;
}

void QUALAUT::cmduscita_Click(int index)
{
    // Buttons 1 and 2 lie outside the entry page, so they close without asking.
    if (index == 0 && SWVARIAZ == 1 && !MESSAGGIOVARIAZ())
        return;
    SWVARIAZ = 0;
    close();
}

// ---- The certification record -----------------------------------------------------------------

void QUALAUT::CARICADATI()
{
    // Reads the row RSQUADROLAUT stands on, so callers seek and test noMatch first. Number 14
    // matches no branch and is passed over.
    for (int n = 1; n <= 22; ++n) {
        const QString field = QStringLiteral("LAUT_%1").arg(n);
        if (n == 1) {
            Text1.at(1)->setText(RSQUADROLAUT.text(field));
        } else if (n == 2) {
            // Brings the year to four digits: "5" becomes 0005 and an empty field 0000, the value
            // a cleared page shows.
            Text1.at(2)->setText(
                vb::Right(QStringLiteral("0000") + vb::Trim(RSQUADROLAUT.text(field)), 4));
        } else if (n == 3) {
            // Unticked first, so a stored value other than "1" leaves the box empty.
            Check1_3->setValue(0);
            if (RSQUADROLAUT.text(field) == QStringLiteral("1"))
                Check1_3->setValue(1);
        } else if (isAmountField(n)) {
            Text1.at(n)->setText(
                vb::Format(counterValue(RSQUADROLAUT.value(field)), AMOUNT_PATTERN));
        }
    }
    // Cleared after the boxes are filled, so that the page counts as unchanged whatever the
    // filling set off.
    SWVARIAZ = 0;
}

// Gives the page the values of a new certification: no reason, year 0000, amounts of zero and no
// tick.
void QUALAUT::PULISCICAMPI()
{
    for (int n = 1; n <= 22; ++n) {
        // Neither number has an entry in Text1, so at() would throw.
        if (n == 3 || n == 14)
            continue;
        // The colours are set here as well as in the Change handler, because a text set to the
        // value it already has may bring no change.
        QPalette pal = Text1.at(n)->palette();
        pal.setColor(QPalette::Text, Qt::black);
        pal.setColor(QPalette::Base, Qt::white);
        Text1.at(n)->setPalette(pal);
        if (n == 1)
            Text1.at(1)->setText(QString());
        else if (n == 2)
            Text1.at(2)->setText(QStringLiteral("0000"));
        else
            Text1.at(n)->setText(vb::Format(0.0, AMOUNT_PATTERN));
    }
    Check1_3->setValue(0);
    SWVARIAZ = 0;
}

// Company and fiscal code come from the tail of the declaration line, not from CODAZISELEZ: the
// payees are counted on the declarant's cover page, while the certification is kept under the
// agent's company code.
DeclarationKey QUALAUT::declarationKey() const
{
    return {vb::Mid(CHIAVEDICHIARAZIONE, 17, 3), vb::Left(CHIAVEDICHIARAZIONE, 16),
            declarationIdentity};
}

CertificationKey QUALAUT::certificationKey() const
{
    return {CODAZISELEZ, CFDSELEZ, CFSSELEZ, CFPSELEZ, SEQSELEZ};
}

// Checks and stores the page, and returns true when the row was written. On failure it undoes what
// storeCertification had changed on screen and in the key, so the clerk can correct and store
// again.
bool QUALAUT::MEMORIZZADATI()
{
    // The checks report through SWESITO; the value 1 stops the store before anything is written.
    CONTROLLOCAMPI();
    if (SWESITO == 1)
        return false;
    const kit::BusyCursor wait;
    // Saved because storeCertification changes the number, the list and the ordinal before it has
    // finished, and a later step can still throw.
    const qlonglong startSeq = SEQSELEZ;
    const int startLines = List3->count();
    const QString startOrdinal = LabCertifDip->text();
    try {
        storeCertification();
    } catch (const std::exception &e) {
        // Nothing was stored: the page stays as it was, a new certification still new.
        if (RSQUADROLAUT.isOpen() && RSQUADROLAUT.editMode() != db::EditMode::None)
            RSQUADROLAUT.cancelUpdate();
        // takeItem passes ownership of the line to the caller, so the delete is needed. Removing
        // from the end takes off just the lines added since the start.
        while (List3->count() > startLines)
            delete List3->takeItem(List3->count() - 1);
        // Back to 0 for a new certification: with another number the next attempt would look for a
        // stored row and be refused.
        SEQSELEZ = startSeq;
        LabCertifDip->setText(startOrdinal);
        Label3[4]->hide();
        // The declaration was deleted and made again meanwhile (typed anew, or its new export
        // imported): its certifications are others, and this one would stand beside them. The
        // declaration is loaded as it stands only when asked for.
        if (const auto *again = dynamic_cast<const archive::DeclarationMadeAgain *>(&e)) {
            if (kit::askLoadMadeAgain(windowTitle(), again->description()))
                chooseDeclarationAgain();
            return false;
        }
        // Another program changed the certification since it was loaded: nothing is stored,
        // and the page offers to load what is stored now.
        const bool refused = kit::refusedStore(e, windowTitle(), [this] {
            // Seeks again so that CARICADATI reads the row as it stands in the archive now.
            RSQUADROLAUT.seek({CODAZISELEZ, CFDSELEZ, CFSSELEZ, CFPSELEZ, SEQSELEZ});
            if (!RSQUADROLAUT.noMatch()) {
                PULISCICAMPI();
                CARICADATI();
            }
        });
        // False means the error was not such a refusal, so it still has to be reported.
        if (!refused)
            kit::reportNotRun(windowTitle(), kit::notRun::store, e);
        return false;
    }
    return true;
}

// Gathers the page into an entry, stores it, and brings list, heading and boxes into line with the
// stored row. It catches nothing itself; MEMORIZZADATI repairs the screen after an exception.
void QUALAUT::storeCertification()
{
    // This seek chooses the progress text; the store seeks again inside its transaction.
    RSQUADROLAUT.seek({CODAZISELEZ, CFDSELEZ, CFSSELEZ, CFPSELEZ, SEQSELEZ});
    kit::showProgress(Label3[4], RSQUADROLAUT.noMatch()
                                     ? QStringLiteral("Attendere...inserimento in corso")
                                     : QStringLiteral("Attendere...aggiornamento in corso"));
    CertificationEntry entry;
    entry.reason = Text1.at(1)->text();
    entry.year = Text1.at(2)->text();
    entry.advance = Check1_3->value() == 1;
    for (int n = 1; n <= 22; ++n)
        if (isAmountField(n))
            entry.amounts[n] = Text1.at(n)->text();
    // The namespace is spelled out because the member function of the same name would hide the
    // free one. The callback runs when a row is added, as an edit brings no recount.
    const qlonglong seq = freel::storeCertification(
        DATABASE, declarationKey(), certificationKey(), entry,
        [this] {
            kit::showProgress(Label3[4],
                              QStringLiteral("Attendere...ricalcolo n.certificati in corso"));
        },
        &RSQUADROLAUT);
    // SEQSELEZ still tells a new certification from a stored one here, so it must not be replaced
    // before this block. The banner is not counted in k: with the banner and two certifications k
    // is 2, and the new line gets ordinal 3.
    if (SEQSELEZ == 0) {
        const int k = List3->count() - 1;
        List3->addItem(QStringLiteral("Certificazione numero ") + zero8(k + 1) +
                       QString(30, QLatin1Char(' ')) + zero8(seq));
        List3->setCurrentRow(List3->count() - 1);
        LabCertifDip->setText(zero8(k + 1));
    }
    SEQSELEZ = seq;
    // Read back after storing, so the boxes show what the table holds and loading clears SWVARIAZ.
    RSQUADROLAUT.seek({CODAZISELEZ, CFDSELEZ, CFSSELEZ, CFPSELEZ, SEQSELEZ});
    if (!RSQUADROLAUT.noMatch()) {
        cmdcertifprec->setEnabled(true);
        cmdcertifsuc->setEnabled(true);
        PULISCICAMPI();
        CARICADATI();
    }
    // The payee's mark may change from N to S. The certification list is kept, since its chosen
    // line supplies the ordinal for IMPOSTATESTADIP below.
    if (SWNUOVO == 1)
        LISTAPERCETTORI(true);
    // Must be 0 before IMPOSTATESTADIP, which would otherwise go on showing NUOVA instead of the
    // ordinal.
    SWNUOVO = 0;
    Label3[4]->hide();
    paintNow(Label3[4]);
    IMPOSTATESTADIP();
}

void QUALAUT::cmdmemorizza_Click()
{
    MEMORIZZADATI();
}

// Deletes the certification chosen in List3 after a confirmation, then rebuilds both lists from
// the archive. On an error the lists stay as they are, unless the row was already gone.
void QUALAUT::Cmdcancella_Click()
{
    TESTOMESSAGGIO.clear();
    // Supplies the payee's name for the question. If the payee is not found the text stays empty
    // and the question is asked without it.
    RSPERCPARCELLE.seek({pad(vb::Trim(CFPSELEZ), 16)});
    if (!RSPERCPARCELLE.noMatch()) {
        TESTOMESSAGGIO =
            vb::Left(currentText(List2).isEmpty() ? CODAZISELEZ : currentText(List2), 3) +
            QLatin1Char(' ') + pad(vb::Trim(RSPERCPARCELLE.text(QStringLiteral("CFP"))), 16) +
            QLatin1Char(' ') + RSPERCPARCELLE.text(QStringLiteral("APARC_1")) + QLatin1Char(' ') +
            RSPERCPARCELLE.text(QStringLiteral("APARC_2"));
    }
    const QString line = currentText(List3);
    RISPOSTA =
        MsgBox(QStringLiteral("Vuoi cancellare la certificazione corrente") + CR + CR +
                   QStringLiteral("N.certificazione ") + vb::Mid(line, 23, 8) + CR + TESTOMESSAGGIO,
               vbCritical + vbYesNo, windowTitle());
    if (RISPOSTA != vbYes)
        return;
    SWVARIAZ = 0;
    // The lists are rebuilt and the button disabled under the clerk's hands: the certification
    // list takes the focus first, not the next button by the tab order ("Lista di controllo",
    // whose Space would print).
    kit::giveFocus(List3);
    Label3[3]->setText(QStringLiteral("Attendere...cancellazione in corso"));
    Label3[3]->show();
    paintNow(Label3[3]);
    const int position = List3->currentRow();
    // The certification need not have been opened, so its number is taken from the line here;
    // certificationKey() below reads it from SEQSELEZ.
    SEQSELEZ = vb::Right(line, 8).toLongLong();
    try {
        // Declared inside the try block, so the busy cursor ends before an error message is shown.
        const kit::BusyCursor wait;
        freel::deleteCertification(DATABASE, declarationKey(), certificationKey(), [this] {
            kit::showProgress(Label3[3], QStringLiteral("Attendere...ricalcolo n.certificazioni"));
        });
    } catch (const std::exception &e) {
        Label3[3]->hide();
        kit::reportNotRun(windowTitle(), kit::notRun::deletion, e);
        // A certification another workstation deleted leaves the lists: they show the archive.
        if (kit::errorNumber(e) == db::ErrNoCurrentRecord) {
            LISTAPERCETTORI();
            LISTACERTIFICAZIONI();
        }
        kit::giveFocus(List3);
        return;
    }
    delete List3->takeItem(position);
    Label3[3]->setText(QStringLiteral("Attendere...creazione lista certificati"));
    Label3[3]->show();
    paintNow(Label3[3]);
    // The payee's mark goes from S to N with its last certification, and the ordinals close up: of
    // 1, 2 and 3, deleting the second leaves 1 and 2.
    LISTAPERCETTORI();
    LISTACERTIFICAZIONI();
    Label3[3]->hide();
    paintNow(Label3[3]);
    // The rebuilt list shows its banner as the current line: no certification line is chosen,
    // as the disabled button says.
    kit::giveFocus(List3);
    MsgBox(QStringLiteral("Cancellazione effettuata"), vbInformation, windowTitle());
}

// ---- Entry rules and the payment-reason look-up ----------------------------------------------

void QUALAUT::hidePopUp()
{
    // Put away from within its list (a click on the page), the pop-up hands the focus to the reason
    // box, as after a choice, not to whatever control follows the list.
    kit::dismissLookUp(Framecodif, ListTabmin, Text1.at(1));
}

void QUALAUT::CMDAPRILIST_Click(int index)
{
    // A second press of the button closes the open look-up instead of filling it again.
    if (INDICELISTA == index && Framecodif->isVisible()) {
        hidePopUp();
        return;
    }
    INDICELISTA = index;
    ListTabmin->clear();
    Framecodif->setTitle(QString());
    // Across the last column of boxes and its captions, which it would otherwise cover in part.
    const int width = 11050, height = 2625;
    if (index == 0) {
        // Relative to the entry page, as the frame lies inside it.
        kit::place(Framecodif, {570, 1470, width, height});
        ListTabmin->addItems(paymentReasonLines());
        LabTabmin->setText(QStringLiteral(" Codifica Causale del pagamento"));
    }
    // Leaves 50 at either side: 11050 - 100 = 10950, and half of the remaining 100 is the left
    // edge. The list runs from 540 for 2025, ending 60 above the frame's lower edge.
    const int inner = width - 100;
    const int left = (width - inner) / 2;
    kit::place(LabTabmin, {left, 240, inner, 300});
    kit::place(ListTabmin, {left, 540, inner, height - 600});
    kit::showLookUp(Framecodif, ListTabmin, Text1.at(1));
}

void QUALAUT::ListTabmin_DblClick(int row)
{
    if (INDICELISTA == 0 && row >= 0) {
        // A reason may take several rows, so a row starting with a blank leads up to the one with
        // the letter: from the third row of B two steps up reach "B Utilizzazione", and "B" goes
        // into the box.
        while (row > 0 && ListTabmin->item(row)->text().startsWith(QLatin1Char(' ')))
            --row;
        // The letter arrives without a key press in the box, so the change has to be marked here.
        SWVARIAZ = 1;
        Text1.at(1)->setText(ListTabmin->item(row)->text().left(1));
    }
    leavePopUp();
}

void QUALAUT::leavePopUp()
{
    // The reason box the list serves takes the focus straight from the list, however it ended.
    kit::closeLookUp(Framecodif, Text1.at(1));
}

// Marks the page as changed and passes the key through the filter for its kind of box. The key is
// a reference, so what the filter returns takes the place of what was typed.
void QUALAUT::Text1_KeyPress(int index, int &keyAscii)
{
    SWVARIAZ = 1;
    EntryBox *box = Text1.at(index);
    if (index == 1) {
        // The box holds one character, so the old letter is removed to make room for the new one.
        box->setText(QString());
        keyAscii = FILTRATASTO(keyAscii, REASON_KEYS, 1);
    } else if (index == 2) {
        keyAscii = MASCHERANUMERO(*box, keyAscii, 0, 0, 4, 0);
    } else {
        keyAscii = MASCHERANUMERO(*box, keyAscii, 1, 1, 10, 2);
    }
}

void QUALAUT::Text1_GotFocus(int index)
{
    EntryBox *box = Text1.at(index);
    // In the year the cursor goes to the start, in the other boxes behind the text. min is given
    // int explicitly because maxLength() and length() can differ in type, and a template cannot
    // deduce one from two.
    if (index == 2)
        box->setSelStart(0);
    else
        box->setSelStart(std::min<int>(box->maxLength(), box->text().length()));
    // The text boxes have no event filter, so the look-up is closed here when one of them gets the
    // focus.
    hidePopUp();
}

// Puts an amount into the common pattern when its box is left; the reason and the year stay as
// typed. An empty box becomes "0" first, so it ends as a formatted zero.
void QUALAUT::Text1_LostFocus(int index)
{
    if (!isAmountField(index))
        return;
    EntryBox *box = Text1.at(index);
    if (vb::Trim(box->text()).isEmpty())
        box->setText(QStringLiteral("0"));
    // The text is formatted as itself: one that reads as no number (a lone minus sign) stays as
    // typed, for the clerk to finish, rather than turning into a zero he never typed.
    box->setText(vb::Format(box->text(), AMOUNT_PATTERN));
}

// ---- The control list ------------------------------------------------------------------------

void QUALAUT::listadicontrollo()
{
    // Prints one line per payee in List2, in the filter and order shown there, with the number of
    // its certifications, and a total at the end. The caller keeps SWCARICACERTIF at 0 meanwhile.
    Printer &p = printer();
    int lines = 0;
    int page = 0;
    qlonglong total = 0;
    // Whatever becomes of the job, the window goes back to the payee list.
    const auto backToList = [this] {
        Label3[1]->hide();
        Label3[2]->hide();
        if (List2->count() > 0)
            selectPayeeLine(0);
        List2->show();
        clearList3();
    };
    try {
        // Its scope is the try block, so the normal cursor is back before the closing message
        // appears.
        const kit::BusyCursor wait;
        p.setJobName(jobName({CODAZISELEZ, QStringLiteral("lista_controllo")}));
        p.setFontName(QStringLiteral("Courier New"));
        p.setFontSize(9);
        p.setFontBold(false);
        Label3[1]->setText(QStringLiteral("Attendere...stampa ") + cmdstlst->text());
        Label3[1]->show();
        paintNow(Label3[1]);
        Label3[2]->show();
        paintNow(Label3[2]);
        // Hidden because the loop moves the chosen line from payee to payee; backToList shows it
        // again.
        List2->hide();
        NPERCETTORI = 0;

        const QString rule(99, QLatin1Char('-'));
        // When declarant and agent have different fiscal codes the heading gains a rule and a line
        // naming the declarant, two lines more.
        const bool agent = vb::Trim(LabCFD->text()) != vb::Trim(LABCFsost->text());
        auto heading = [&] {
            ++page;
            lines = 0;
            p.print(rule);
            p.print(pad(QStringLiteral("Lista di controllo n.certificazioni presenti - quadro "
                                       "lav.aut. ") +
                            tx::MODELLO + QStringLiteral(" Semplificato"),
                        85) +
                    QStringLiteral("Pagina ") + QString::number(page));
            p.print(rule);
            p.print(QStringLiteral("Azienda        ") + vb::Trim(LabAZIsost->text()) +
                    QLatin1Char(' ') + pad(vb::Trim(LabCOGNODENsost->text()), 59) +
                    QStringLiteral(" C.F.") + vb::Trim(LABCFsost->text()));
            if (agent) {
                p.print(rule);
                p.print(QStringLiteral("Az.Dichiarante ") + vb::Trim(LabAZI->text()) +
                        QLatin1Char(' ') + pad(vb::Trim(LabCOGNODEN->text()), 59) +
                        QStringLiteral(" C.F.") + vb::Trim(LabCFD->text()));
            }
            p.print(rule);
            p.print(pad(QStringLiteral("Azi"), 4) + pad(QStringLiteral("Codice fiscale"), 17) +
                    pad(QStringLiteral("Nominativo"), 51) +
                    QStringLiteral("Numero certificazioni"));
            p.print(rule);
            // Has to match the number of lines printed above: seven, or nine with the declarant. A
            // line added to the heading must be added here, or the page break comes too late.
            lines += agent ? 9 : 7;
        };

        heading();
        for (int row = 0; row < List2->count(); ++row) {
            // Sets CODAZISELEZ and CFPSELEZ through List2_Click; the count and the seek below use
            // them.
            selectPayeeLine(row);
            // Tested before a payee is printed, so a break comes just when another line follows.
            // Equality is enough, as lines starts at 7 or 9 and grows by one per payee.
            if (lines == PAGE_LINES) {
                p.print(rule);
                p.newPage();
                heading();
            }
            NCERTIFICAZIONI =
                DATABASE
                    .scalar(QStringLiteral("SELECT count(*) FROM QUADROLAUT where CODAZI = ? AND "
                                           "CFD = ? AND CFS = ? AND CFP = ?"),
                            {CODAZISELEZ, CFDSELEZ, CFSSELEZ, CFPSELEZ})
                    .toLongLong();
            total += NCERTIFICAZIONI;
            RSPERCPARCELLE.seek({pad(vb::Trim(CFPSELEZ), 16)});
            // The payee may have been removed since the list was built; a line is still printed,
            // so the number of lines matches the payees examined.
            if (RSPERCPARCELLE.noMatch()) {
                p.print(QStringLiteral("DIPENDENTE NON TROVATO"));
            } else {
                const QString start =
                    vb::Trim(LabAZIsost->text()) + QLatin1Char(' ') +
                    pad(vb::Trim(RSPERCPARCELLE.text(QStringLiteral("CFP"))), 16) +
                    QLatin1Char(' ') +
                    pad(vb::Trim(RSPERCPARCELLE.text(QStringLiteral("APARC_1"))) +
                            QLatin1Char(' ') +
                            vb::Trim(RSPERCPARCELLE.text(QStringLiteral("APARC_2"))),
                        45) +
                    QString(12, QLatin1Char(' '));
                // Numbers are right-aligned in four columns, 7 being printed after three blanks;
                // zero is written as a word.
                p.print(start + (NCERTIFICAZIONI > 0
                                     ? vb::Right(QString(4, QLatin1Char(' ')) +
                                                     QString::number(NCERTIFICAZIONI),
                                                 4)
                                     : QStringLiteral("Nessuna")));
            }
            ++lines;
            ++NPERCETTORI;
            Label3[2]->setText(QStringLiteral("Percettori esaminati N.") +
                               QString::number(NPERCETTORI));
            paintNow(Label3[2]);
        }
        p.print(rule);
        p.print(QStringLiteral("Totale certificazioni presenti ") + QString::number(total));
        p.print(rule);
        p.endDoc();
    } catch (...) {
        // A job cut short prints nothing half-way: the list is printed again from the start.
        try {
            // Cancelling the job can fail as well; that second error is dropped so that the first
            // one reaches the caller.
            p.killDoc();
        } catch (const PrinterError &) {
        }
        backToList();
        // Thrown on to cmdstlst_Click, which restores SWCARICACERTIF, and from there to the guard
        // around the handler.
        throw;
    }
    // Done before the message, so the payee list is already visible again behind it.
    backToList();
    MsgBox(QStringLiteral("Stampa - Lista di controllo quadro Lavoro autonomo .... Terminata"),
           vbInformation, windowTitle());
}

} // namespace freel
