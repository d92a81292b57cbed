/*
 * Runs the window where employee certifications are chosen, typed, checked, stored, deleted and
 * listed on paper. The user goes from declarations to payees to one payee's certifications, and
 * from there to fourteen pages of boxes generated from the field table. CARICADATI brings the
 * located rows into the boxes; CONTROLLOCAMPI and MEMORIZZADATI take them back to
 * storeCertification. The selection lives in CODAZISEL, CFDSEL, CFSSEL, CFPSEL and SEQSEL.
 * SWVARIAZ marks unsaved typing and SWESITO a failed check or store, and the buttons that leave a
 * certification consult both.
 */
#include "qualadip.h"

#include "archive_checks.h"
#include "certification_store.h"
#include "certification_values.h"
#include "checks.h"
#include "common.h"
#include "declaration_rows.h"
#include "export_layout.h"
#include "loaded_copies.h"
#include "masks.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "shared/control_list.h"
#include "shared/cover_counters.h"
#include "shared/line_click.h"
#include "shared/selection_lines.h"
#include "ui/check_box.h"
#include "ui/entry_box.h"
#include "ui/kit.h"
#include "vb.h"
#include "work_list_queries.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDate>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include <algorithm>

using namespace platform;

namespace empl {

namespace {

const QString DESIGN_CAPTION =
    QStringLiteral("Certificazioni Lavoro dipendente / Assimilati /Assistenza fiscale");

// The box that takes the focus when a page is reached going forward and going back.
struct PageFocus
{
    int forward;
    int back;
};
// The numbers are entry boxes of the page's table, looked up by showPage with text(), so a check
// box cannot be named here. Page 7 alone has two different targets, 125 going forward and 108
// going back.
constexpr PageFocus PAGE_FOCUS[14] = {{1, 1},     {66, 66},   {33, 33}, {1, 1},  {43, 43},
                                      {102, 102}, {125, 108}, {59, 59}, {3, 3},  {15, 15},
                                      {133, 133}, {1, 1},     {24, 24}, {46, 46}};

// Width of a box in twips by its kind and the characters it takes.
int boxWidth(Kind kind, int width)
{
    switch (kind) {
    case Kind::Amount:
        return 1650;
    case Kind::Percentage:
        return 720;
    case Kind::Date:
        return 1250;
    case Kind::FiscalCode:
        return 1750;
    case Kind::Digits:
        return 2150;
    default:
        // Two characters would give 120 + 2 * 105 = 330 and are raised to 360; four give 540.
        return qMax(360, 120 + width * 105);
    }
}

// The layout measures are in twips, 15 to a pixel at 96 dots per inch, so 285 is 19 pixels.
constexpr int BOX_HEIGHT = 285;
constexpr int LOOKUP_WIDTH = 285;
constexpr int GAP = 90;
constexpr int LINE_GAP = 30;
constexpr int PAGE_WIDTH = 11745;
constexpr int PAGE_MARGIN = 120;
// The width of a page's boxes and titles, inside the room its scroll bar would take.
constexpr int CONTENT_WIDTH = PAGE_WIDTH - 420;
// Initials of the Italian month names, January first, so position 0 is January and position 11
// December.
const char *const MONTH_INITIALS = "GFMAMGLASOND";

// The line chosen in a list as the window built it, without the mark a copy shows.
QString currentText(const QListWidget *l)
{
    return loadedcopy::lineOf(l->currentItem());
}

QFont captionFont()
{
    return kit::sans(6.75);
}

// The titles of a page: its part's at the top, its blocks' headings, the captions over boxes that
// stand together.
QFont partFont()
{
    return kit::sans(8.25, true);
}

QFont headingFont()
{
    return kit::sans(7.5, true);
}

QFont groupFont()
{
    return kit::sans(6.75, true);
}

int twipsOf(int pixels)
{
    // 1440 twips and 96 pixels make an inch: 19 pixels are 285 twips.
    return int(pixels * 1440.0 / 96.0);
}

// Height in twips that a text needs when wrapped into the width.
int wrappedHeight(const QString &text, int width, const QFont &font)
{
    if (text.isEmpty())
        return 0;
    const QFontMetrics fm(font);
    // The 1000 pixels are no limit on the height: boundingRect returns the rectangle the wrapped
    // text really takes, which may be taller.
    const QRect r = fm.boundingRect(QRect(0, 0, kit::pixelsX(width), 1000),
                                    Qt::TextWordWrap | Qt::AlignLeft, text);
    // The added pixel and 15 twips leave a little slack under the last line.
    return twipsOf(r.height() + 1) + 15;
}

int captionHeight(const QString &caption, int width)
{
    return wrappedHeight(caption, width, captionFont());
}

// Width in twips of a text on one line.
int lineWidth(const QString &text, const QFont &font)
{
    return twipsOf(QFontMetrics(font).horizontalAdvance(text) + 2);
}

// The room a caption asks for: on one line when it is short, else wrapped within a box's room,
// never narrower than its longest word.
int captionRoom(const QString &caption)
{
    if (caption.isEmpty())
        return 0;
    int widest = 0;
    for (const QString &word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = qMax(widest, lineWidth(word, captionFont()));
    // A caption 800 twips long gets 800 and stays on one line; one of 3000 gets 1100 and wraps. A
    // single word of 1300 raises the room to 1300, since word wrapping cannot break it.
    return qMax(widest, qMin(lineWidth(caption, captionFont()), 1100));
}

// The room a caption over several boxes asks for: as a box's, wrapped within a wider room.
int groupRoom(const QString &caption)
{
    int widest = 0;
    for (const QString &word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = qMax(widest, lineWidth(word, groupFont()));
    return qMax(widest, qMin(lineWidth(caption, groupFont()), 2200));
}

// A box's caption under a title over it: what follows the title, when it begins with it.
QString underTitle(const QString &caption, const QString &title)
{
    if (caption == title)
        return QString();
    // The separator is part of the comparison: a caption that merely begins with the same words,
    // without " - " after them, is kept whole.
    const QString lead = title + QStringLiteral(" - ");
    return caption.startsWith(lead) ? caption.mid(lead.size()) : caption;
}

} // namespace

QUALADIP::QUALADIP() : TaskWindow(DESIGN_CAPTION)
{
    setObjectName(QStringLiteral("QUALADIP"));
    // Its frame is fixed and has the close box alone, but nothing keeps the user from moving it.
    kit::fixWindowFrame(this, true);
    // Only the controls are made here. The database is opened in load(), so nothing called from
    // build() may read a table.
    build();
}

void QUALADIP::handle(const std::function<void()> &handler)
{
    // Qt does not support an exception leaving a slot, so the slots that can reach the database or
    // the printer run their work through this guard.
    kit::guard(windowTitle(), handler);
}

// ---- building the window ------------------------------------------------------------------

void QUALADIP::build()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    // Sibling widgets made later lie above earlier ones, so this order also decides what covers
    // what. The look-up frame is made at the end of buildPages, after the fourteen pages it has to
    // cover.
    buildSelection(central);
    buildHeader(central);
    buildPages(central);
    buildButtonBar(central);
    // A declaration chosen with a double click puts away the list that holds the focus: the
    // payee list takes it as it shows.
    kit::focusOnHide(FrmSelezione[0], [this] { return List2; });
}

void QUALADIP::buildSelection(QWidget *central)
{
    using kit::label;
    FrmSelezione[0] = kit::frame(central, QStringLiteral("FrmSelezione_0"), QString(), {});
    QWidget *f0 = FrmSelezione[0];
    label(f0, QStringLiteral("LabTitolo0"),
          QStringLiteral(" Certificazioni Lavoro dipendente / Assimilati /Ass.fiscale"),
          {150, 120, 8000, 285}, kit::sans(9.75, true));
    label(f0, QStringLiteral("LabLista0"),
          QStringLiteral("Lista dichiarazioni  e relativi sostituti (ditte da operazione "
                         "straordinarie e successioni)"),
          {150, 450, 11000, 285});
    label(f0, QStringLiteral("LabColonne0"),
          QStringLiteral(" Azienda - Codice fiscale - Denominazione/Nominativo"),
          {150, 750, 8000, 285});
    List1 = kit::list(f0, QStringLiteral("List1"), {150, 1050, 11400, 3300});
    label(f0, QStringLiteral("LabOrdine"), QStringLiteral("Tipo ordinamento per"),
          {150, 4450, 2000, 285});
    const char *order3[] = {"codice azienda", "codice fiscale", "denominazione/nominativo"};
    auto *group3 = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        Option3[i] =
            kit::option(f0, kit::indexed(QStringLiteral("Option3"), i),
                        QString::fromLatin1(order3[i]), {2200 + i * 2400, 4450, 2300, 285});
        group3->addButton(Option3[i]);
        // toggled comes from the button switched off as well as from the one switched on; without
        // the test the list would be built twice for one choice. It also comes when code calls
        // setChecked, which is why the click handlers consult flags such as SWORDINEDICH.
        connect(Option3[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                handle([&] { Option3_Click(i); });
        });
    }
    label(f0, QStringLiteral("LabHint"),
          QStringLiteral("Selezionare azienda con un doppio click del mouse"),
          {150, 4850, 6000, 285});
    // Label3 holds the progress lines: 0 here for building the payee list, 1 and 2 in the payee
    // frame for rebuilding and printing, 3 for a deletion, and 4 in the header for storing.
    Label3[0] = label(f0, QStringLiteral("Label3_0"), QString(), {150, 5150, 7000, 285});
    cmduscita[1] = kit::button(f0, QStringLiteral("cmduscita_1"), QStringLiteral("Uscita"),
                               {9800, 4900, 1700, 500});
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this] { handle([&] { List1_DblClick(); }); });

    FrmSelezione[1] = kit::frame(central, QStringLiteral("FrmSelezione_1"), QString(), {});
    QWidget *f1 = FrmSelezione[1];
    label(f1, QStringLiteral("LabTitolo1"),
          QStringLiteral(" Certificazioni Lavoro dipendente / Assimilati /Assistenza fiscale"),
          {150, 120, 8000, 285}, kit::sans(9.75, true));
    label(f1, QStringLiteral("LabColonne1"),
          QStringLiteral(" Azienda - C.Fiscale - Nominativo - Certificati S/N"),
          {90, 700, 6400, 285});
    List2 = kit::list(f1, QStringLiteral("List2"), {90, 990, 6465, 3630});
    label(f1, QStringLiteral("LabCompilate"), QStringLiteral(" Certificazioni compilate"),
          {6650, 700, 4950, 285});
    List3 = kit::list(f1, QStringLiteral("List3"), {6650, 990, 4950, 1900});
    // The four buttons share one parent frame, where Qt would make them exclude one another. Two
    // groups keep the choice of filter and the choice of order independent.
    auto *group1 = new QButtonGroup(this);
    auto *group2 = new QButtonGroup(this);
    const char *filter[] = {"Percettori con/senza certificazioni", "Percettori con certificazioni"};
    const char *order2[] = {"Ordinamento per codice fiscale", "Ordinamento per nominativo"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = kit::option(f1, kit::indexed(QStringLiteral("Option1"), i),
                                 QString::fromLatin1(filter[i]), {6650, 3000 + i * 285, 4950, 270});
        Option2[i] = kit::option(f1, kit::indexed(QStringLiteral("Option2"), i),
                                 QString::fromLatin1(order2[i]), {6650, 3650 + i * 285, 4950, 270});
        group1->addButton(Option1[i]);
        group2->addButton(Option2[i]);
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                handle([&] { Option1_Click(i); });
        });
        connect(Option2[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                handle([&] { Option2_Click(i); });
        });
    }
    Label3[1] = label(f1, QStringLiteral("Label3_1"), QString(), {90, 4700, 6465, 285});
    Label3[2] = label(f1, QStringLiteral("Label3_2"), QString(), {90, 5000, 6465, 285});
    Label3[3] = label(f1, QStringLiteral("Label3_3"), QString(), {6650, 4250, 2900, 285});
    Cmdcancella = kit::button(f1, QStringLiteral("Cmdcancella"),
                              QStringLiteral("Cancella certificazione"), {9600, 4250, 2000, 400});
    cmdstlst = kit::button(f1, QStringLiteral("cmdstlst"), QStringLiteral("Lista di controllo"),
                           {6650, 4850, 1600, 500});
    CmdListAziSost =
        kit::button(f1, QStringLiteral("CmdListAziSost"),
                    QStringLiteral("&Lista Aziende/Sostituti"), {8300, 4850, 1900, 500});
    cmduscita[2] = kit::button(f1, QStringLiteral("cmduscita_2"), QStringLiteral("Uscita"),
                               {10250, 4850, 1350, 500});
    certif::onLineClick(List2, [this] { handle([&] { List2_Click(); }); });
    // The row change is followed, not the click, so the delete button also keeps up with the arrow
    // keys and with rows set by code. The handler reads no table and needs no guard.
    connect(List3, &QListWidget::currentRowChanged, this, [this] { List3_Click(); });
    connect(List3, &QListWidget::itemDoubleClicked, this,
            [this] { handle([&] { List3_DblClick(); }); });
    connect(Cmdcancella, &QPushButton::clicked, this,
            [this] { handle([&] { Cmdcancella_Click(); }); });
    connect(cmdstlst, &QPushButton::clicked, this, [this] { handle([&] { cmdstlst_Click(); }); });
    connect(CmdListAziSost, &QPushButton::clicked, this,
            [this] { handle([&] { CmdListAziSost_Click(); }); });
    // The two exit buttons of the selection frames are connected here, index 1 having been made
    // with the first frame. Index 0 belongs to the button bar and is connected in buildButtonBar.
    for (int i = 1; i < 3; ++i)
        connect(cmduscita[i], &QPushButton::clicked, this,
                [this, i] { handle([&] { cmduscita_Click(i); }); });
}

void QUALADIP::buildHeader(QWidget *central)
{
    using kit::label;
    Frmtestata = kit::frame(central, QStringLiteral("Frmtestata"), QString(), {});
    QWidget *h = Frmtestata;
    label(h, QStringLiteral("Label5_0"), QStringLiteral("Dichiarante"), {100, 150, 1100, 285});
    LabCOGNODEN = label(h, QStringLiteral("LabCOGNODEN"), QString(), {1200, 150, 6000, 285});
    label(h, QStringLiteral("Label5_2"), QStringLiteral("C.F."), {7300, 150, 450, 285});
    LabCFD = label(h, QStringLiteral("LabCFD"), QString(), {7750, 150, 2200, 285});
    label(h, QStringLiteral("Label5_3"), QStringLiteral("Ditta"), {10000, 150, 600, 285});
    LabAZI = label(h, QStringLiteral("LabAZI"), QString(), {10600, 150, 900, 285});
    label(h, QStringLiteral("LabSostituto"), QStringLiteral("Sostituto"), {100, 500, 1100, 285});
    LabCOGNODENsost =
        label(h, QStringLiteral("LabCOGNODENsost"), QString(), {1200, 500, 6000, 285});
    label(h, QStringLiteral("LABCFsostcap"), QStringLiteral("C.F."), {7300, 500, 450, 285});
    LABCFsost = label(h, QStringLiteral("LABCFsost"), QString(), {7750, 500, 2200, 285});
    label(h, QStringLiteral("LabAZIsostcap"), QStringLiteral("Ditta"), {10000, 500, 600, 285});
    LabAZIsost = label(h, QStringLiteral("LabAZIsost"), QString(), {10600, 500, 900, 285});
    Label5[4] =
        label(h, QStringLiteral("Label5_4"), QStringLiteral("Nominativo"), {100, 870, 1100, 285});
    LabNominativoPerc =
        label(h, QStringLiteral("LabNominativoPerc"), QString(), {1200, 870, 2300, 285});
    Label5[5] = label(h, QStringLiteral("Label5_5"), QStringLiteral("C.F."), {3550, 870, 400, 285});
    LABCFperc = label(h, QStringLiteral("LABCFperc"), QString(), {3950, 870, 1750, 285});
    Label5[1] =
        label(h, QStringLiteral("Label5_1"), QStringLiteral("N.Certif."), {5750, 870, 700, 285});
    LabCertifDip = label(h, QStringLiteral("LabCertifDip"), QString(), {6450, 870, 800, 285});
    Label3[4] = label(h, QStringLiteral("Label3_4"), QString(), {7290, 870, 4365, 285});
    Label3[4]->setFrameShape(QFrame::Box);
}

void QUALADIP::buildPages(QWidget *central)
{
    for (int i = 0; i < 14; ++i) {
        Frmmoduli[i] =
            kit::frame(central, kit::indexed(QStringLiteral("Frmmoduli"), i), QString(), {});
        // The filter sees mouse presses on the frame around the scrolled content. buildPage
        // installs it on the content too, so that both areas close the pop-up.
        Frmmoduli[i]->installEventFilter(this);
        buildPage(i);
    }
    // The look-up pop-up lies over the pages.
    Framecodif = kit::frame(central, QStringLiteral("Framecodif"), QString(), {});
    kit::paint(Framecodif, kit::colour::black, kit::colour::taskBackground);
    LabTabmin = kit::label(Framecodif, QStringLiteral("LabTabmin"), QString(), {50, 240, 5900, 285},
                           kit::courier(9.75, true));
    LabTabmin->setFrameShape(QFrame::Box);
    ListTabmin = kit::lookUpList(Framecodif, QStringLiteral("ListTabmin"), {50, 540, 5900, 2400},
                                 [this](int row) { handle([&] { ListTabmin_DblClick(row); }); });
    ListTabmin->installEventFilter(this);
    Framecodif->hide();
    // addControl has filled this map while the pages were built, so the loop must come after them;
    // a button added to the map later would stay without a handler.
    for (auto &[index, b] : CMDAPRILIST) {
        const int i = index;
        connect(b, &QPushButton::clicked, this,
                [this, i] { handle([&] { CMDAPRILIST_Click(i); }); });
    }
}

// A page's boxes stand in its rows, each with its caption above it, under the titles of the page
// and its blocks; a row that does not fit the page's width goes on in the next line, a block's
// heading starts a line of its own, and boxes under one caption are kept on one line where they
// fit it. The page scrolls only when its lines are taller than it.
void QUALADIP::buildPage(int pageIndex)
{
    const int table = tableOfPage(pageIndex);
    auto *scroll = new QScrollArea(Frmmoduli[pageIndex]);
    scroll->setObjectName(QStringLiteral("scroll_%1").arg(pageIndex));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    kit::place(scroll, {60, 240, PAGE_WIDTH - 120, 5900 - 300});
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("content_%1").arg(pageIndex));
    content->setAutoFillBackground(false);
    // A click on the page, between its boxes, closes the look-up pop-up.
    content->installEventFilter(this);
    // 11325 - 120 - 60 = 11145 twips are there for the cells of one line.
    const int usable = CONTENT_WIDTH - PAGE_MARGIN - 60;
    // Page 9 is the page of the month blocks. Numbers above 200 are month ticks there and month
    // entry boxes of day-month pairs elsewhere, so the number alone does not tell what to build.
    const bool monthPage = pageIndex == 8;

    // One cell a box: the box, the look-up button beside it, what is printed after it, and its
    // caption above them.
    struct Cell
    {
        PageStop stop;
        int box = 0;
        int lookup = -1;
        QString caption;
        QString beside;
        // Width kept for the whole cell: the largest of the caption, the box with its button, and
        // the box with the words printed after it. Later steps may widen it, the box itself
        // keeping its size.
        int room = 0;
        bool rowStart = false;
        int x = 0;
        int stack = 0; // height of its caption and the captions of the groups over it so far
    };
    QList<Cell> cells;
    for (const QList<PageStop> &row : pageRows(pageIndex)) {
        bool rowStart = true;
        for (const PageStop &stop : row) {
            if (stop.lookup) {
                // A look-up stop makes no cell of its own but joins the box before it. pageRows
                // therefore has to name the box first; a page that began with a button would leave
                // last() without a cell.
                cells.last().lookup = stop.index;
                continue;
            }
            Cell c;
            c.stop = stop;
            c.rowStart = rowStart;
            rowStart = false;
            // Extra boxes such as 214 or 220 have no entry in the field table and fall through to
            // the branches below, which tell them apart by the page.
            if (const Field *f = field(table, stop.index); f && !(monthPage && stop.index > 200)) {
                if (f->kind == Kind::Check && f->load == LoadRule::MonthBlock) {
                    // The "Tutti" of a month strip, whose initials begin with its own.
                    c.box = 400 + lineWidth(QStringLiteral("Tutti"), captionFont());
                    c.caption = QStringLiteral("T");
                } else if (f->kind == Kind::Check || f->kind == Kind::HiddenCheck) {
                    // 400 twips for the tick square and its margin, plus the caption, which a
                    // check box shows beside itself and not above. The cell's caption stays empty
                    // for that reason.
                    c.box = 400 + lineWidth(QString::fromUtf8(f->caption), captionFont());
                } else if (f->kind == Kind::MonthBlock) {
                    c.box = 330;
                    c.caption = QStringLiteral("G");
                } else {
                    c.box = boxWidth(f->kind, f->width);
                    c.caption = QString::fromUtf8(f->caption);
                }
                // The two look-up buttons that the Tab key reaches last still stand beside their
                // boxes.
                if (!monthPage && (f->lookup == 0 || f->lookup == 123))
                    c.lookup = f->lookup;
            } else if (monthPage) { // a month of a month block
                c.box = 330;
                // January's box is a field of its own and was given its "G" above, so the extra
                // boxes begin at position 1: 214 and 236 give "F", 224 and 246 give "D".
                c.caption = QString(
                    QLatin1Char(MONTH_INITIALS[stop.index - (stop.index < 230 ? 214 : 236) + 1]));
            } else { // the month box of a day-month pair, under the pair's caption
                c.box = boxWidth(Kind::TwoDigits, 2);
            }
            cells.append(c);
        }
    }
    // Turns a box number into its position among the cells, -1 when the page has no such box.
    // Lines, spans and groups below work with positions, not with box numbers.
    const auto at = [&cells](int index) {
        for (int i = 0; i < cells.size(); ++i)
            if (cells[i].stop.index == index)
                return i;
        return -1;
    };

    // The page's titles, each over the cells from..to.
    struct Span
    {
        TitleKind kind;
        int from;
        int to;
        QString text;
    };
    QStringList parts;
    QList<Span> spans;
    for (const Title &t : pageTitles()) {
        if (t.page != pageIndex + 1)
            continue;
        const QString text = QString::fromUtf8(t.text);
        const int from = at(t.first);
        const int to = at(t.last);
        if (t.kind == TitleKind::Part) {
            parts << text;
        } else if (from < 0 || to < from) {
            // A title whose first box is not on this page, or whose last box does not come at or
            // after it, is left out.
            continue;
        } else if (t.kind == TitleKind::Beside) {
            cells[from].beside = text;
        } else {
            spans.append({t.kind, from, to, text});
            // Titles strip the captions in the order in which pageTitles lists them, so an outer
            // title has to come before the inner one. "A - B - C" under "A" and then "B" ends as
            // "C"; with "B" first it would keep "B - C", because the caption does not yet begin
            // with "B".
            for (int i = from; i <= to; ++i)
                cells[i].caption = underTitle(cells[i].caption, text);
        }
    }
    // A day-month pair's caption ("Data inizio GG MM") stands over both its boxes.
    for (int i = 0; i < cells.size(); ++i) {
        const Field *f = field(table, cells[i].stop.index);
        if (f && f->kind == Kind::DayMonth && !monthPage) {
            // The month box has the day's number plus 100, 120 and 220 or 65 and 165. It must
            // stand in this page's rows after the day, because its position is used below as an
            // index without a further test.
            spans.append({TitleKind::Group, i, at(f->n + 100), cells[i].caption});
            cells[i].caption.clear();
        }
    }
    const auto roomOf = [](const Cell &c) {
        int room = qMax(c.box, captionRoom(c.caption));
        if (c.lookup >= 0)
            room = qMax(room, c.box + LOOKUP_WIDTH);
        // For a date box of 1250 with a button, the words begin after 1250 + 285 + 90 = 1625
        // twips, and their own width is added to that.
        if (!c.beside.isEmpty())
            room = qMax(room, (c.lookup >= 0 ? c.box + LOOKUP_WIDTH : c.box) + GAP +
                                  lineWidth(c.beside, captionFont()));
        return room;
    };
    for (Cell &c : cells)
        c.room = roomOf(c);
    // A caption over boxes that stand together widens its last box rather than take more lines
    // than a box's caption would.
    for (const Span &s : std::as_const(spans)) {
        if (s.kind != TitleKind::Group)
            continue;
        // The start at -GAP offsets the gap after the last cell: two cells of 360 give -90 + 450 +
        // 450 = 810. If the group's caption asks for 1000, the last cell grows by 190 to 550.
        int width = -GAP;
        for (int i = s.from; i <= s.to; ++i)
            width += cells[i].room + GAP;
        cells[s.to].room += qMax(0, groupRoom(s.text) - width);
    }

    // Cells into lines.
    struct Line
    {
        int from;
        int to;
        QStringList headings;
    };
    QList<Line> lines;
    int used = 0;
    for (int i = 0; i < cells.size(); ++i) {
        QStringList headings;
        int group = 0; // the room of the boxes under a caption that begins here
        for (const Span &s : std::as_const(spans)) {
            if (s.from != i)
                continue;
            if (s.kind == TitleKind::Heading) {
                headings << s.text;
            } else if (group == 0) {
                // The whole group is measured at its first cell, so that the line is changed
                // before the group and not in the middle of it. Of several groups that begin at
                // this cell, the first in the list is the one measured.
                for (int j = s.from; j <= s.to; ++j)
                    group += cells[j].room + GAP;
            }
        }
        const int need = qMax(group, cells[i].room + GAP);
        // With 10000 twips used, a group of 1500 would end at 11500, beyond 11145, and so opens a
        // new line. A group wider than a whole line still starts a new one and is then broken cell
        // by cell, as its later cells are measured singly.
        if (lines.isEmpty() || cells[i].rowStart || !headings.isEmpty() || used + need > usable) {
            lines.append({i, i, headings});
            used = 0;
        }
        lines.last().to = i;
        used += cells[i].room + GAP;
    }

    int y = 45;
    const auto titleLine = [&](const QStringList &texts, const QFont &font) {
        int x = PAGE_MARGIN;
        int height = 0;
        for (const QString &text : texts) {
            // A title gets its one-line width, but no more than is left up to the right end of the
            // line, where it wraps. The y that the cells continue from then moves down by the
            // tallest title.
            const int width = qMin(lineWidth(text, font), PAGE_MARGIN + usable - x);
            const int h = wrappedHeight(text, width, font);
            QLabel *l = kit::label(content, QString(), text, {x, y, width, h}, font);
            l->setWordWrap(true);
            x += width + 300;
            height = qMax(height, h);
        }
        y += height + 30;
    };
    if (!parts.isEmpty())
        titleLine(parts, partFont());
    for (const Line &line : std::as_const(lines)) {
        if (!line.headings.isEmpty())
            titleLine(line.headings, headingFont());
        // The width left over in a line widens its captions.
        int total = 0;
        int captioned = 0;
        for (int i = line.from; i <= line.to; ++i) {
            total += cells[i].room + GAP;
            captioned += cells[i].caption.isEmpty() ? 0 : 1;
        }
        // The spare width is shared among the cells with a caption: (11145 - 9000) / 3 = 715 twips
        // for three of them, at most 1200. A line with one cell is not widened, and an overfull
        // line yields 0, not a negative share.
        const int extra = line.to > line.from && captioned > 0
                              ? qBound(0, (usable - total) / captioned, 1200)
                              : 0;
        int cx = PAGE_MARGIN;
        for (int i = line.from; i <= line.to; ++i) {
            Cell &c = cells[i];
            if (!c.caption.isEmpty())
                c.room += extra;
            c.x = cx;
            // Measured after the widening, since a wider room may need fewer lines. From here on,
            // stack grows with each group placed over the cell.
            c.stack = captionHeight(c.caption, c.room);
            cx += c.room + GAP;
        }
        // The captions over boxes that stand together, the innermost first, each above the
        // captions under it.
        struct Placed
        {
            int from, to, above, height;
            QString text;
        };
        QList<Placed> groups;
        for (const Span &s : std::as_const(spans)) {
            // A group broken over two lines is cut to the part on this line, so its caption is
            // repeated over the boxes on each of them.
            const int from = qMax(s.from, line.from);
            const int to = qMin(s.to, line.to);
            if (s.kind == TitleKind::Group && from <= to)
                groups.append({from, to, 0, 0, s.text});
        }
        // Groups over fewer cells go first and so end up nearer to the boxes. The sort is stable:
        // of two groups over equally many cells, the one listed later is placed higher where they
        // overlap.
        std::stable_sort(groups.begin(), groups.end(), [](const Placed &a, const Placed &b) {
            return a.to - a.from < b.to - b.from;
        });
        // A group sits on the tallest stack beneath it and raises its cells to one common height.
        // With captions of 300 and 600 and a group of 200, above is 600 and both stacks become
        // 800, on which a wider group then rests.
        for (Placed &g : groups) {
            const int width = cells[g.to].x + cells[g.to].room - cells[g.from].x;
            g.height = wrappedHeight(g.text, width, groupFont());
            for (int i = g.from; i <= g.to; ++i)
                g.above = qMax(g.above, cells[i].stack);
            for (int i = g.from; i <= g.to; ++i)
                cells[i].stack = g.above + g.height;
        }
        // The tallest stack sets the top edge of the boxes, which is the same for the whole line.
        // Lower captions are moved down to end right above their box.
        int captionRow = 0;
        for (int i = line.from; i <= line.to; ++i)
            captionRow = qMax(captionRow, cells[i].stack);
        for (const Placed &g : std::as_const(groups)) {
            const int width = cells[g.to].x + cells[g.to].room - cells[g.from].x;
            QLabel *l =
                kit::label(content, QString(), g.text,
                           {cells[g.from].x, y + captionRow - g.above - g.height, width, g.height},
                           groupFont());
            l->setWordWrap(true);
            l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        }
        for (int i = line.from; i <= line.to; ++i) {
            const Cell &c = cells[i];
            if (!c.caption.isEmpty()) {
                const int h = captionHeight(c.caption, c.room);
                QLabel *cap = kit::label(content, QString(), c.caption,
                                         {c.x, y + captionRow - h, c.room, h}, captionFont());
                cap->setWordWrap(true);
                cap->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
            }
            int w = c.room;
            // The width passed counts only for check boxes with their text inside; entry boxes
            // take theirs from kind and length, and look-up buttons have a fixed one.
            addControl(content, c.stop, table, monthPage, c.x, y + captionRow, w);
            int after = c.x + c.box;
            if (c.lookup >= 0) {
                addControl(content, {c.lookup, true}, table, false, after, y + captionRow, w);
                after += LOOKUP_WIDTH;
            }
            if (!c.beside.isEmpty())
                kit::label(
                    content, QString(), c.beside,
                    {after + GAP, y + captionRow, lineWidth(c.beside, captionFont()), BOX_HEIGHT},
                    captionFont())
                    ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        y += captionRow + BOX_HEIGHT + LINE_GAP;
    }
    // The hidden boxes of pages 12 and 13 stand below the rows, with their captions.
    const int shownHeight = y + 15; // the hidden boxes below need no scrolling
    if (pageIndex == 11 || pageIndex == 12) {
        // Fields 67 to 72 of table 4 belong to page 12 and field 73 to page 13. The boxes are made
        // although they stay hidden, because IMPOSTAFRAME and SistemaTabIndex work on them. Their
        // labels are numbered from 21 (67 - 46) to 27.
        const int from = pageIndex == 11 ? 67 : 73;
        const int to = pageIndex == 11 ? 72 : 73;
        for (int n = from; n <= to; ++n) {
            int w = 0;
            testate16[n - 46] =
                kit::label(content, kit::indexed(QStringLiteral("testate16"), n - 46),
                           QStringLiteral("Importo inferiore all'unità di euro"),
                           {PAGE_MARGIN, y, 3000, 285}, captionFont());
            addControl(content, {n, false}, table, false, PAGE_MARGIN + 3000, y, w);
            y += 300;
        }
    }
    // The content includes the hidden boxes, while the scroll bar below is decided by shownHeight,
    // taken before they were added.
    content->resize(kit::pixelsX(CONTENT_WIDTH), kit::pixelsY(y + 60));
    // Rows that fit the page need no scroll bar, and none may take width from the boxes.
    scroll->setVerticalScrollBarPolicy(shownHeight > 5900 - 300 ? Qt::ScrollBarAlwaysOn
                                                                : Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
}

// Makes one control and enters it under its number in CMDAPRILIST, Text or Check. The maps are the
// way the rest of the window reaches its controls, so a box made elsewhere would not be loaded,
// cleared, checked or stored. The number is unique within a table for Text and Check, but across
// the whole window for the look-up buttons.
QWidget *QUALADIP::addControl(QWidget *page, const PageStop &stop, int table, bool monthPage, int x,
                              int y, int &width)
{
    if (stop.lookup) {
        auto *b = kit::button(page, kit::indexed(QStringLiteral("CMDAPRILIST"), stop.index),
                              QStringLiteral("..."), {x, y, LOOKUP_WIDTH, BOX_HEIGHT});
        CMDAPRILIST[stop.index] = b;
        return b;
    }
    const Field *f = field(table, stop.index);
    // A number without a field is a month: a tick on page 9, an entry box of two digits on the
    // other pages.
    const bool isCheck =
        f ? (f->kind == Kind::Check || f->kind == Kind::HiddenCheck || f->kind == Kind::MonthBlock)
          : monthPage;
    if (isCheck) {
        auto *c = new CheckBox(page);
        c->setObjectName(kit::indexed(QStringLiteral("Check%1").arg(table), stop.index));
        if (f && (f->kind == Kind::Check || f->kind == Kind::HiddenCheck)) {
            c->setText(QString::fromUtf8(f->caption));
            c->setFont(captionFont());
            kit::place(c, {x, y, width, BOX_HEIGHT});
            if (f->kind == Kind::Check && f->load == LoadRule::MonthBlock)
                c->setText(QStringLiteral("Tutti"));
        } else {
            // Month ticks carry no text; their initial is a label above them, made by buildPage.
            kit::place(c, {x, y, 300, BOX_HEIGHT});
        }
        Check[table][stop.index] = c;
        const int n = stop.index;
        connect(c, &CheckBox::Click, this, [this, table, n] { Check_Click(table, n); });
        c->installEventFilter(this);
        return c;
    }
    auto *box = new EntryBox(page);
    box->setObjectName(kit::indexed(QStringLiteral("Text%1").arg(table), stop.index));
    const Kind kind = f ? f->kind : Kind::TwoDigits;
    box->setMaxLength(f ? f->width : 2);
    box->setFont(kit::courier(8.25));
    if (kind == Kind::Amount || kind == Kind::Percentage || kind == Kind::Days ||
        kind == Kind::Digits)
        box->setAlignment(Qt::AlignRight);
    kit::place(box, {x, y, boxWidth(kind, f ? f->width : 2), BOX_HEIGHT});
    Text[table][stop.index] = box;
    // A failed check paints the box yellow; the first change of its text takes the mark away
    // again.
    connect(box, &EntryBox::Change, this,
            [box] { kit::paint(box, kit::colour::black, kit::colour::white); });
    const int n = stop.index;
    // The key is passed by reference: what Text_KeyPress leaves in it is what the box goes on
    // with, and 0 means that nothing is typed.
    box->setKeyPress([this, table, n](int &key) { Text_KeyPress(table, n, key); });
    connect(box, &EntryBox::GotFocus, this, [this, table, n] { Text_GotFocus(table, n); });
    connect(box, &EntryBox::LostFocus, this,
            [this, table, n] { handle([&] { Text_LostFocus(table, n); }); });
    box->installEventFilter(this);
    return box;
}

void QUALADIP::buildButtonBar(QWidget *central)
{
    Frmbottoni = kit::frame(central, QStringLiteral("Frmbottoni"), QString(), {});
    QWidget *b = Frmbottoni;
    struct Bar
    {
        const char *name;
        const char *caption;
    };
    // The position of a button here is also its position in WIDTHS and in made[]. A button
    // inserted in the middle shifts the assignments below, so the three must be changed together.
    static constexpr Bar BAR[] = {
        {"cmdcertifprec", "Certificazione precedente"},
        {"cmdcertifsuc", "Certificazione successiva"},
        {"cmdindietro", "Pag.prec."},
        {"cmdavanti", "Pag.succ."},
        {"cmdselprec_1", "Altra Azienda/Sostituto"},
        {"cmdselprec_0", "Altro percettore"},
        {"cmduscita_0", "Uscita"},
        {"cmdmemorizza", "Memorizza"},
    };
    QPushButton *made[8];
    int left = 100;
    for (int i = 0; i < 8; ++i) {
        // The widths add up to 11000. Starting at 100 with seven gaps of 50, the last button ends
        // at 11450, inside the bar's 11745.
        static constexpr int WIDTHS[8] = {2050, 2050, 900, 900, 1850, 1400, 800, 1050};
        const int w = WIDTHS[i];
        made[i] = kit::button(b, QString::fromLatin1(BAR[i].name),
                              QString::fromLatin1(BAR[i].caption), {left, 240, w, 500});
        left += w + 50;
    }
    cmdcertifprec = made[0];
    cmdcertifsuc = made[1];
    cmdindietro = made[2];
    cmdavanti = made[3];
    cmdselprec[1] = made[4];
    cmdselprec[0] = made[5];
    cmduscita[0] = made[6];
    cmdmemorizza = made[7];
    connect(cmdavanti, &QPushButton::clicked, this, [this] { handle([&] { cmdavanti_Click(); }); });
    connect(cmdindietro, &QPushButton::clicked, this,
            [this] { handle([&] { cmdindietro_Click(); }); });
    connect(cmdcertifprec, &QPushButton::clicked, this,
            [this] { handle([&] { cmdcertifprec_Click(); }); });
    connect(cmdcertifsuc, &QPushButton::clicked, this,
            [this] { handle([&] { cmdcertifsuc_Click(); }); });
    for (int i = 0; i < 2; ++i)
        connect(cmdselprec[i], &QPushButton::clicked, this,
                [this, i] { handle([&] { cmdselprec_Click(i); }); });
    connect(cmduscita[0], &QPushButton::clicked, this,
            [this] { handle([&] { cmduscita_Click(0); }); });
    connect(cmdmemorizza, &QPushButton::clicked, this,
            [this] { handle([&] { MEMORIZZADATI(); }); });
    // The buttons for the previous and next page are not watched: showPage moves the focus to a
    // box of the new page, and that closes the pop-up.
    for (QPushButton *w :
         {cmdmemorizza, cmdcertifprec, cmdcertifsuc, cmduscita[0], cmdselprec[0], cmdselprec[1]})
        w->installEventFilter(this);
}

bool QUALADIP::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListTabmin && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            // Escape closes the list without a choice and hands the focus to the box it serves.
            // Returning true keeps the key from going further, where it could act on the window.
            kit::closeLookUp(Framecodif, lookUpBox());
            return true;
        }
        return TaskWindow::eventFilter(watched, event);
    }
    // Focus arriving at a watched box, tick or button closes the pop-up. The list is watched too,
    // for Escape, and is excepted here, or it would close on receiving the focus as it opens. The
    // event itself goes on to the control.
    if (event->type() == QEvent::FocusIn && watched != ListTabmin && Framecodif->isVisible())
        hidePopUp();
    else if (event->type() == QEvent::MouseButtonPress &&
             (watched->objectName().startsWith(QLatin1String("Frmmoduli")) ||
              watched->objectName().startsWith(QLatin1String("content_"))))
        hidePopUp();
    return TaskWindow::eventFilter(watched, event);
}

void QUALADIP::hidePopUp()
{
    // Put away from within its list (a click on the page), the pop-up hands the focus to the box
    // it serves, as after a choice, not to whatever control follows the list.
    kit::dismissLookUp(Framecodif, ListTabmin, lookUpBox());
}

EntryBox *QUALADIP::text(int table, int index) const
{
    const auto it = Text[table].find(index);
    // nullptr answers for a number without an entry box. CONTROLLOCAMPI relies on it when it runs
    // through all fields, check boxes included.
    return it == Text[table].end() ? nullptr : it->second;
}

CheckBox *QUALADIP::check(int table, int index) const
{
    const auto it = Check[table].find(index);
    return it == Check[table].end() ? nullptr : it->second;
}

// ---- load and unload ------------------------------------------------------------------------

void QUALADIP::load()
{
    setWindowTitle(tx::TITOLOBASE + vb::Trim(DESIGN_CAPTION));
    commonStartUp();
    IMPOSTAFRAME();
    SistemaTabIndex();
    show();
    const QString caption = windowTitle();
    openDatabaseOrEnd(caption);
    bool loaded = kit::guard(caption, [&] {
        CONTROLLAFRONTESPIZIO(vb::Mid(caption, 2));
        // With SWFRONTESPIZIO at 1 no table is opened, and the window is closed right after the
        // guard.
        if (SWFRONTESPIZIO == 1)
            return;
        APRITAB();
        // setChecked sets off Option3_Click. With the flag at 0 that click does nothing, and the
        // list is built once, by the call below; from then on a change of order rebuilds it.
        SWORDINEDICH = 0;
        Option3[0]->setChecked(true);
        LISTADICHIARAZIONI();
        SWORDINEDICH = 1;
    });
    if (!loaded || SWFRONTESPIZIO == 1) {
        close();
        return;
    }
    lastLookUp = 0;
    SWVARIAZ = 0;
    SWESITO = 0;
    // At 1, a click on a payee also lists the certifications. Printing the control list sets it to
    // 0 while it steps through the payees.
    SWLISTACERT = 1;
}

void QUALADIP::IMPOSTAFRAME()
{
    Cmdcancella->setEnabled(false);
    // Table 4 ends at field 73, so the numbers from 67 on are just the seven hidden boxes; each
    // goes together with its label.
    for (auto &[n, c] : Check[4])
        if (n >= 67) {
            testate16[n - 46]->hide();
            c->hide();
        }
    for (int i = 0; i < 14; ++i) {
        Frmmoduli[i]->setTitle(QString());
        Frmmoduli[i]->setTitle(QStringLiteral(" Pagina (%1 di 14) ").arg(i + 1));
        Frmmoduli[i]->hide();
        // The fourteen pages share one place, from 1250 to 7150, between the header and the button
        // bar at 7200. One page at most may be shown at a time; visiblePage returns the first it
        // finds.
        kit::place(Frmmoduli[i], {120, 1250, 11745, 5900});
    }
    for (QGroupBox *f : {Frmbottoni, Frmtestata, FrmSelezione[0], FrmSelezione[1]}) {
        f->setTitle(QString());
        f->hide();
    }
    kit::place(Frmbottoni, {120, 7200, 11745, 915});
    kit::place(Frmtestata, {120, 0, 11745, 1245});
    kit::place(FrmSelezione[0], {120, 1200, 11745, 5565});
    kit::place(FrmSelezione[1], {120, 1200, 11745, 5565});
    FrmSelezione[0]->show();
    for (QLabel *l : Label3)
        l->hide();
    kit::place(Label3[4], {7290, 870, 4365, 285});
    kit::place(List2, {90, 990, 6465, 3630});
}

void QUALADIP::SistemaTabIndex()
{
    // Builds a single chain through the boxes of all pages, then the buttons. Controls on hidden
    // pages stay in the chain, and Qt passes over them when Tab is pressed.
    QList<QWidget *> order;
    for (int p = 0; p < 14; ++p) {
        const int table = tableOfPage(p);
        for (const QList<PageStop> &row : pageRows(p))
            for (const PageStop &s : row) {
                // On page 9 the numbers above 200 are month boxes; elsewhere Text3(220) and
                // Text3(221) are the months of the day-month pairs.
                const bool monthBox = p == 8 && s.index > 200;
                QWidget *w = s.lookup ? static_cast<QWidget *>(CMDAPRILIST[s.index])
                             : !monthBox && text(table, s.index)
                                 ? static_cast<QWidget *>(text(table, s.index))
                                 : static_cast<QWidget *>(check(table, s.index));
                if (w)
                    order << w;
            }
    }
    order << cmdcertifprec << cmdcertifsuc << cmdindietro << cmdavanti << cmdselprec[1]
          << cmdselprec[0] << cmduscita[0] << List1 << cmdmemorizza;
    for (int n = 67; n <= 73; ++n)
        order << check(4, n);
    order << CMDAPRILIST[0] << CMDAPRILIST[123];
    // setTabOrder places the second widget after the first, so the pairs must be linked from front
    // to back. A gap in the list breaks the chain at that place and is not handed to Qt.
    for (int i = 1; i < order.size(); ++i)
        if (order[i - 1] && order[i])
            QWidget::setTabOrder(order[i - 1], order[i]);
}

void QUALADIP::APRITAB()
{
    const struct
    {
        db::Recordset *rs;
        const char *table;
    } tables[] = {{&RSPERCETTORI, "PERCETTORI"},   {&RSFRONTESPIZIO, "FRONTESPIZIO"},
                  {&RSQUADROLDIP1, "QUADROLDIP1"}, {&RSQUADROLDIP2, "QUADROLDIP2"},
                  {&RSQUADROLDIP3, "QUADROLDIP3"}, {&RSQUADROLDIP4, "QUADROLDIP4"},
                  {&RSTABMIN_SE, "TABMIN_SE"},     {&RSTABCOMUNI, "TABCOMUNI"},
                  {&RSTABMIN_SF, "TABMIN_SF"}};
    for (const auto &t : tables) {
        *t.rs = DATABASE.openTable(QString::fromLatin1(t.table));
        // The seeks in this window give their values in the order of the fields of this index, so
        // a table opened without it could not be searched.
        t.rs->setIndex(QStringLiteral("CHIAVE"));
    }
}

void QUALADIP::CHIUDITAB()
{
    for (db::Recordset *rs :
         {&RSPERCETTORI, &RSFRONTESPIZIO, &RSQUADROLDIP1, &RSQUADROLDIP2, &RSQUADROLDIP3,
          &RSQUADROLDIP4, &RSTABCOMUNI, &RSTABMIN_SE, &RSTABMIN_SF}) {
        try {
            rs->close();
        } catch (const db::DbError &e) {
            // A table that was not opened, as when load() stopped early, is passed over and the
            // closing goes on. Another error ends it, and the tables after it are not reached.
            if (e.number() != db::ErrObjectNotSet)
                return;
        }
    }
}

void QUALADIP::closeTables()
{
    CHIUDITAB();
}

// ---- the three lists --------------------------------------------------------------------------

void QUALADIP::LISTADICHIARAZIONI()
{
    int order = 0;
    for (int i = 0; i < 3; ++i)
        if (Option3[i]->isChecked())
            order = i;
    certif::listDeclarations(List1, order);
    // With no line current, List1_DblClick has nothing to act on until the user picks one.
    List1->setCurrentRow(-1);
}

void QUALADIP::Option3_Click(int)
{
    // The number of the option is not needed: LISTADICHIARAZIONI reads the order from the buttons.
    // The flag holds the list back while load() sets the first option.
    if (SWORDINEDICH == 1)
        LISTADICHIARAZIONI();
}

void QUALADIP::List1_DblClick()
{
    const int row = List1->currentRow();
    if (row < 0 || vb::Trim(currentText(List1)).isEmpty())
        return;
    // Such a line cannot be chosen itself; the choice moves to the line above it, and the text is
    // read again from there below.
    if (certif::isPresentingLine(currentText(List1)) && row > 0)
        List1->setCurrentRow(row - 1);
    const QString codazi = vb::Left(currentText(List1), 3);
    // The list may be older than the archive: a declaration another program took away meanwhile
    // takes no certification, and is told so before anything is asked of it (its payees went
    // with it). The cover page found is the one its certifications are stored under.
    const certif::DeclarationKey key = certif::declarationKey(currentText(List1));
    // -1 also stands for a line without a declarant, for which no cover page is looked up and the
    // test below does not apply. The identity is kept until MEMORIZZADATI hands it to
    // storeCertification, which compares it with the declaration then in the archive.
    declarationIdentity =
        key.dichsel.isEmpty()
            ? -1
            : declrows::coverPageIdentity(DATABASE, key.declarantCode(), key.cfd());
    if (!key.dichsel.isEmpty() && declarationIdentity < 0) {
        kit::declarationGone(windowTitle(), key.declarantCode(), key.cfd());
        LISTADICHIARAZIONI();
        return;
    }
    db::Recordset payees = DATABASE.openQuery(
        QStringLiteral("SELECT * FROM PERCETTORI where CODAZI = ? order by codazi,cfp"), {codazi});
    const bool none = payees.eof();
    // Nothing in the window has changed up to this point, so a company without payees leaves the
    // user at the list of declarations.
    payees.close();
    if (none) {
        MsgBox(QStringLiteral("Per inserire certificazioni") + CR + CR +
                   QStringLiteral("Inserire prima anagrafica percettori per azienda selezionata"),
               vbInformation, windowTitle());
        return;
    }
    // Must come before LISTAPERCETTORI, which searches the certifications with the CFDSEL and
    // CFSSEL set here.
    IMPOSTATESTATADIC();
    // Both flags go to 0 so that the two setChecked calls do not build the payee list themselves.
    // It is built once below, and the flags go back to 1 afterwards.
    SWFILTROPERC = 0;
    SWORDINEPERC = 0;
    Option1[0]->setChecked(true);
    Option2[0]->setChecked(true);
    Label3[0]->show();
    // The list is built without a return to the event loop, so the label would not appear in time
    // without a direct repaint.
    Label3[0]->repaint();
    LISTAPERCETTORI();
    Label3[0]->hide();
    SWFILTROPERC = 1;
    SWORDINEPERC = 1;
    FrmSelezione[0]->hide();
    Frmtestata->show();
    SWLISTACERT = 1;
    FrmSelezione[1]->show();
}

void QUALADIP::chooseDeclarationAgain()
{
    // The text is taken before LISTADICHIARAZIONI replaces the lines, because the same declaration
    // is looked for by it at the end. Choosing it again runs List1_DblClick, which reads the
    // identity of the new cover page; without that the next store would be refused again.
    const QString chosen = currentText(List1);
    SWVARIAZ = 0;
    hidePopUp();
    hidePages();
    Frmbottoni->hide();
    FrmSelezione[1]->hide();
    Frmtestata->hide();
    LISTADICHIARAZIONI();
    FrmSelezione[0]->show();
    IMPOSTATESTATADIC();
    certif::chooseSameDeclaration(List1, chosen, [this] { List1_DblClick(); });
}

void QUALADIP::IMPOSTATESTATADIC()
{
    for (QLabel *l : {LABCFperc, LabNominativoPerc, LabCertifDip}) {
        l->clear();
        l->hide();
    }
    for (int i : {4, 5, 1})
        Label5[i]->hide();
    // Besides filling the header, the chosen line yields DICHSEL, CFDSEL, CFSSEL and CODAZISEL,
    // from which the later searches and stores are keyed. Calling this with another line current
    // changes the selection, not just the labels.
    const QString line = currentText(List1);
    const certif::DeclarationKey key = certif::declarationKey(line);
    LABCFsost->setText(QLatin1Char(' ') + vb::Trim(key.cfs));
    LabCOGNODENsost->setText(QLatin1Char(' ') + vb::Trim(vb::Mid(line, 21, 60)));
    LabAZIsost->setText(QLatin1Char(' ') + key.codazi);
    DICHSEL = key.dichsel;
    CFDSEL = key.cfd();
    CFSSEL = key.cfs;
    CODAZISEL = key.codazi;
    // Without a declarant, or when its cover page is not found, the three declarant labels are not
    // touched. cmdselprec_Click and CmdListAziSost_Click clear them beforehand, so that no earlier
    // name stays on.
    if (!DICHSEL.isEmpty()) {
        RSFRONTESPIZIO.seek({key.declarantCode(), key.cfd()});
        if (!RSFRONTESPIZIO.noMatch()) {
            // A copy the reload recorded says so beside its name.
            LabCOGNODEN->setText(QLatin1Char(' ') +
                                 vb::Trim(vb::Trim(RSFRONTESPIZIO.text(QStringLiteral("FR_3"))) +
                                          QLatin1Char(' ') +
                                          vb::Trim(RSFRONTESPIZIO.text(QStringLiteral("FR_2")))) +
                                 loadedcopy::copyMark(DATABASE, key.declarantCode(), key.cfd()));
            LabCFD->setText(QLatin1Char(' ') + RSFRONTESPIZIO.text(QStringLiteral("CFD")));
            LabAZI->setText(QLatin1Char(' ') + RSFRONTESPIZIO.text(QStringLiteral("CODAZI")));
        }
    }
    for (QLabel *l : {LabCOGNODEN, LabCFD, LABCFsost, LabAZI})
        l->repaint();
}

void QUALADIP::LISTAPERCETTORI()
{
    kit::BusyCursor wait;
    List3->clear();
    Cmdcancella->setEnabled(false);
    List2->clear();
    NPERCESAMINATI = 0;
    if (Label3[0]->isVisible())
        Label3[0]->repaint();
    if (Label3[1]->isVisible()) {
        Label3[1]->repaint();
        Label3[2]->setText(QStringLiteral("Percettori esaminati N.0"));
        Label3[2]->repaint();
    }
    // The company comes from the line current in List1, which must therefore keep its choice while
    // the payee frame is shown in its place.
    const QString codazi = vb::Left(currentText(List1), 3);
    const bool byName = Option2[1]->isChecked();
    const bool all = Option1[0]->isChecked();
    const QString order = byName ? QStringLiteral(" order by codazi,perc_1,perc_2")
                                 : QStringLiteral(" order by codazi,cfp");
    // The seek gives four of the five key fields and leaves out SEQ, so a payee counts as having
    // certifications whatever their numbers are.
    auto hasCertifications = [&](const QString &cfp) {
        RSQUADROLDIP1.seek({codazi, CFDSEL, CFSSEL, cfp});
        return !RSQUADROLDIP1.noMatch();
    };
    // A payee whose type was never set is no heir: the payee registry lists it among the others.
    db::Recordset payees = DATABASE.openQuery(
        QStringLiteral("SELECT * FROM PERCETTORI where (PERC_11 IS NULL OR PERC_11 <> 'E') AND "
                       "CODAZI = ?") +
            order,
        {codazi});
    while (!payees.eof()) {
        const QString cfp = payees.text(QStringLiteral("CFP"));
        const QString pc = payees.text(QStringLiteral("CODAZI"));
        const QString surname = payees.text(QStringLiteral("PERC_1"));
        const QString name = payees.text(QStringLiteral("PERC_2"));
        const bool found = hasCertifications(cfp);
        if (found || all)
            List2->addItem(certif::payeeLine(pc, cfp, surname, name, found));
        // The heirs of a payee are asked for right after it and listed under it. That is why the
        // outer query leaves out the payees of type 'E': they would otherwise appear twice.
        db::Recordset heirs = DATABASE.openQuery(
            QStringLiteral("SELECT * FROM PERCETTORI where PERC_11 = 'E' AND CODAZI = ? AND ") +
                worklistsql::NAMES_DECEASED + order,
            {pc, cfp});
        while (!heirs.eof()) {
            const QString hcfp = heirs.text(QStringLiteral("CFP"));
            const QString hcodazi = heirs.text(QStringLiteral("CODAZI"));
            const bool heirFound = hasCertifications(hcfp);
            if (heirFound || all)
                List2->addItem(certif::payeeLine(hcodazi, hcfp,
                                                 heirs.text(QStringLiteral("PERC_1")),
                                                 heirs.text(QStringLiteral("PERC_2")), heirFound));
            List2->addItem(certif::heirLine(surname, name, hcfp, hcodazi));
            heirs.moveNext();
        }
        heirs.close();
        NPERCESAMINATI += 1;
        const QString count = QString::number(qlonglong(NPERCESAMINATI));
        // The count goes to whichever progress label is visible: label 0 when the list is first
        // built from the declarations, labels 1 and 2 when a filter or order is changed.
        if (Label3[0]->isVisible()) {
            Label3[0]->setText(QStringLiteral("Attendere...creazione lista percettori (N.") +
                               count + QStringLiteral(")"));
            Label3[0]->repaint();
        }
        if (Label3[1]->isVisible()) {
            Label3[2]->setText(QStringLiteral("Percettori esaminati N.") + count);
            Label3[2]->repaint();
        }
        payees.moveNext();
    }
    payees.close();
    for (int i = 0; i < 3; ++i)
        Label3[i]->hide();
}

void QUALADIP::Option1_Click(int index)
{
    // The flag is 0 while List1_DblClick sets the first option, which must not build the list on
    // its own.
    if (SWFILTROPERC != 1)
        return;
    Label3[1]->setText(QStringLiteral("Attendere...creazione lista ") + Option1[index]->text());
    // Shown before the call, because LISTAPERCETTORI writes its progress to labels it finds
    // visible. List2 is hidden meanwhile so that it is not redrawn line by line.
    Label3[1]->show();
    Label3[2]->show();
    List2->hide();
    LISTAPERCETTORI();
    List2->show();
    Label3[1]->hide();
    Label3[2]->hide();
}

void QUALADIP::Option2_Click(int index)
{
    if (SWORDINEPERC != 1)
        return;
    Label3[1]->setText(QStringLiteral("Attendere...creazione lista percettori ") +
                       Option2[index]->text());
    Label3[1]->show();
    Label3[2]->show();
    List2->hide();
    LISTAPERCETTORI();
    List2->show();
    Label3[1]->hide();
    Label3[2]->hide();
}

void QUALADIP::List2_Click()
{
    if (SWLISTACERT == 1)
        Cmdcancella->setEnabled(false);
    // The key is set whatever the flag says: printControlList steps through the payees with this
    // method and needs CODAZISEL and CFPSEL, but not the certifications.
    const certif::PayeeKey key = certif::payeeKey(currentText(List2));
    CODAZISEL = key.codazi;
    CFPSEL = key.cfp;
    if (SWLISTACERT == 1)
        LISTACERTIFICAZIONI();
}

void QUALADIP::LISTACERTIFICAZIONI()
{
    List3->clear();
    Cmdcancella->setEnabled(false);
    // Row 0 is the banner for a new certification, so certification number k stands in row k. The
    // row tests in this class, such as `> 0` for a deletion, rest on that.
    List3->addItem(certif::NEW_CERTIFICATION_BANNER);
    db::Recordset rows = DATABASE.openQuery(
        QStringLiteral("SELECT SEQ FROM QUADROLDIP1 where CODAZI = ? AND CFD = ? AND CFS = ? AND "
                       "CFP = ? ORDER BY SEQ"),
        {CODAZISEL, CFDSEL, CFSSEL, CFPSEL});
    int ordinal = 0;
    while (!rows.eof()) {
        // The ordinal counts the lines from 1 without gaps, while SEQ may have gaps after
        // deletions. SEQ is written into the line too, and certificationSeq reads it back from
        // there when the line is chosen.
        List3->addItem(
            certif::certificationLine(++ordinal, qlonglong(rows.number(QStringLiteral("SEQ")))));
        rows.moveNext();
    }
    rows.close();
    List3->setCurrentRow(-1);
}

void QUALADIP::List3_Click()
{
    Cmdcancella->setEnabled(List3->currentRow() > 0);
}

bool QUALADIP::locateCertification()
{
    // Puts the four recordsets on the rows of the selected certification; CARICADATI reads from
    // wherever they stand. The first table alone decides whether the certification exists. A miss
    // in one of the others is not an error here and is reported by CARICADATI as a missing part.
    const QVariantList key{CODAZISEL, CFDSEL, CFSSEL, CFPSEL, SEQSEL};
    RSQUADROLDIP1.seek(key);
    if (RSQUADROLDIP1.noMatch())
        return false;
    RSQUADROLDIP2.seek(key);
    RSQUADROLDIP3.seek(key);
    RSQUADROLDIP4.seek(key);
    return true;
}

void QUALADIP::List3_DblClick()
{
    const int row = List3->currentRow();
    if (row < 0)
        return;
    SWNUOVO = 0;
    // Done before the choice of new or stored, because IMPOSTATESTADIP takes the code and name for
    // the header from the record found here.
    RSPERCETTORI.seek({certif::code3(CODAZISEL), certif::fiscal16(CFPSEL)});
    if (RSPERCETTORI.noMatch())
        return;
    // Row 0 is a new certification: SEQSEL 0 makes MEMORIZZADATI add rows, and there is no
    // previous or next certification to go to until it is stored.
    if (row == 0) {
        Cmdcancella->setEnabled(false);
        cmdcertifprec->setEnabled(false);
        cmdcertifsuc->setEnabled(false);
        SWNUOVO = 1;
        SEQSEL = 0;
        IMPOSTATESTADIP();
        PULISCICAMPI();
    } else {
        SEQSEL = double(certif::certificationSeq(currentText(List3)));
        if (!locateCertification())
            return;
        cmdcertifprec->setEnabled(true);
        cmdcertifsuc->setEnabled(true);
        IMPOSTATESTADIP();
        // The boxes are emptied first because CARICADATI skips a table without a row; values of
        // the certification shown before would otherwise stay in its boxes.
        PULISCICAMPI();
        CARICADATI();
    }
    FrmSelezione[1]->hide();
    hidePages();
    Frmbottoni->show();
    Frmmoduli[0]->show();
    text(1, 1)->setFocus();
}

void QUALADIP::IMPOSTATESTADIP()
{
    if (SWNUOVO == 1) {
        LabCertifDip->setText(QStringLiteral("NUOVA"));
    } else {
        // Eight characters from position 23 of the line hold the ordinal. When they are blank, the
        // number already shown is left as it is.
        const QString ordinal = vb::Mid(currentText(List3), 23, 8);
        if (!vb::Trim(ordinal).isEmpty())
            LabCertifDip->setText(ordinal);
    }
    LABCFperc->setText(QLatin1Char(' ') + RSPERCETTORI.text(QStringLiteral("CFP")));
    LabNominativoPerc->setText(
        QLatin1Char(' ') + vb::Trim(RSPERCETTORI.text(QStringLiteral("PERC_1"))) +
        QLatin1Char(' ') + vb::Left(vb::Trim(RSPERCETTORI.text(QStringLiteral("PERC_2"))), 1) +
        QStringLiteral("."));
    for (QLabel *l : {LABCFperc, LabNominativoPerc, LabCertifDip, Label5[4], Label5[5], Label5[1]})
        l->show();
}

void QUALADIP::RITORNASELEZPERC()
{
    hidePages();
    Frmbottoni->hide();
    LISTACERTIFICAZIONI();
    FrmSelezione[1]->show();
}

void QUALADIP::cmdselprec_Click(int index)
{
    if (SWVARIAZ == 1) {
        MESSAGGIOVARIAZ();
        if (RISPOSTA == vbCancel)
            return;
        // After "No" the changes are given up. SWESITO is put back too, because it may still be 1
        // from an earlier failed store, and the next test would then keep the user on the page.
        if (RISPOSTA == vbNo) {
            SWESITO = 0;
            SWVARIAZ = 0;
        }
        // Reached with 1 after "Yes" when a check failed or the store was refused: the
        // certification stays on the pages for correction.
        if (SWESITO == 1)
            return;
    }
    hidePages();
    // Index 1 goes back to the declarations, index 0 to the payees of the same declaration.
    if (index == 1) {
        Frmbottoni->hide();
        Frmtestata->hide();
        for (QLabel *l : {LabCOGNODEN, LabAZI, LabCFD})
            l->clear();
        LISTADICHIARAZIONI();
        FrmSelezione[0]->show();
        IMPOSTATESTATADIC();
        // The rebuilt list has no line chosen: it holds the focus with none current.
        kit::giveFocus(List1);
        return;
    }
    RITORNASELEZPERC();
    IMPOSTATESTATADIC();
    kit::focusShownList(FrmSelezione[1]);
}

void QUALADIP::CmdListAziSost_Click()
{
    List2->clear();
    List3->clear();
    Cmdcancella->setEnabled(false);
    FrmSelezione[1]->hide();
    Frmtestata->hide();
    for (QLabel *l : {LabCOGNODEN, LabAZI, LabCFD})
        l->clear();
    LISTADICHIARAZIONI();
    FrmSelezione[0]->show();
    kit::giveFocus(List1);
}

// ---- pages ----------------------------------------------------------------------------------

int QUALADIP::visiblePage() const
{
    // isVisible also needs the frames around a page to be shown, so -1 comes back while one of the
    // selection lists is in its place.
    for (int i = 0; i < 14; ++i)
        if (Frmmoduli[i]->isVisible())
            return i;
    return -1;
}

void QUALADIP::hidePages()
{
    for (QGroupBox *p : Frmmoduli)
        p->hide();
}

void QUALADIP::showPage(int pageIndex, bool forward)
{
    hidePages();
    Frmmoduli[pageIndex]->show();
    const int n = forward ? PAGE_FOCUS[pageIndex].forward : PAGE_FOCUS[pageIndex].back;
    // The page is shown before the focus is set on it. The box that receives it runs
    // Text_GotFocus, which places the caret and closes a look-up pop-up.
    if (QWidget *w = text(tableOfPage(pageIndex), n))
        w->setFocus();
}

void QUALADIP::cmdavanti_Click()
{
    const int shown = visiblePage();
    // The pages go round: after the fourteenth comes the first, which is also shown when none is
    // visible.
    showPage(shown < 0 || shown == 13 ? 0 : shown + 1, true);
}

void QUALADIP::cmdindietro_Click()
{
    const int shown = visiblePage();
    // From the first page back leads to the fourteenth; with no page visible the first is shown.
    showPage(shown == 0 ? 13 : shown < 0 ? 0 : shown - 1, false);
}

void QUALADIP::cmdcertifprec_Click()
{
    if (SWVARIAZ == 1) {
        MESSAGGIOVARIAZ();
        // SWESITO counts only together with "Yes": after "No" it may still be 1 from an earlier
        // attempt, which must not stop the move.
        if (RISPOSTA == vbCancel || (RISPOSTA == vbYes && SWESITO == 1))
            return;
    }
    const int row = List3->currentRow();
    if (row <= 1) {
        MsgBox(QStringLiteral("Sei alla prima certificazione per il percettore") + CR + CR +
                   vb::Trim(LABCFperc->text()) + QLatin1Char(' ') +
                   vb::Trim(LabNominativoPerc->text()),
               vbInformation, windowTitle());
        // On row 1 there is no earlier certification, but the current one is loaded again, which
        // after "No" puts the stored values back in the boxes. Below row 1 no certification is
        // chosen and there is nothing to load.
        if (row < 1)
            return;
    } else {
        List3->setCurrentRow(row - 1);
    }
    loadChosenCertification();
}

void QUALADIP::cmdcertifsuc_Click()
{
    if (SWVARIAZ == 1) {
        MESSAGGIOVARIAZ();
        if (RISPOSTA == vbCancel || (RISPOSTA == vbYes && SWESITO == 1))
            return;
    }
    const int row = List3->currentRow();
    // With three certifications the list has four rows, the banner included, and row 3 is the
    // last.
    if (List3->count() == 0 || row == List3->count() - 1) {
        MsgBox(QStringLiteral("Sei all'ultima certificazione per il percettore") + CR + CR +
                   vb::Trim(LABCFperc->text()) + QLatin1Char(' ') +
                   vb::Trim(LabNominativoPerc->text()),
               vbInformation, windowTitle());
        return;
    }
    List3->setCurrentRow(row + 1);
    loadChosenCertification();
}

void QUALADIP::loadChosenCertification()
{
    SEQSEL = double(certif::certificationSeq(currentText(List3)));
    // The order matters: the rows are located with the new SEQSEL, then the boxes are emptied,
    // then filled. The header comes last and takes its number from the line now current in List3.
    if (!locateCertification())
        return;
    PULISCICAMPI();
    CARICADATI();
    IMPOSTATESTADIP();
}

void QUALADIP::cmduscita_Click(int index)
{
    // Buttons 1 and 2 stand in the selection frames, where no page is open, so leaving from there
    // asks nothing about changes.
    if (index == 1 || index == 2)
        SWVARIAZ = 0;
    if (SWVARIAZ == 1) {
        MESSAGGIOVARIAZ();
        if (RISPOSTA == vbCancel)
            return;
        if (RISPOSTA == vbNo) {
            SWESITO = 0;
            SWVARIAZ = 0;
        } else if (SWESITO == 1) {
            return;
        }
    }
    close();
}

// ---- loading and clearing -------------------------------------------------------------------

void QUALADIP::PULISCICAMPI()
{
    for (const Field &f : allFields()) {
        switch (f.kind) {
        case Kind::None:
        // Both kinds have nothing to clear: the first has no box, and the second is neither loaded
        // nor stored.
        case Kind::HiddenCheck:
            break;
        case Kind::Check:
            check(f.table, f.n)->setValue(0);
            break;
        // The twelve months only: the block's "Tutti" is a field of its own of kind Check and is
        // cleared by the case above.
        case Kind::MonthBlock:
            for (int m = 1; m <= 12; ++m)
                check(f.table, monthBoxIndex(f.n, m))->setValue(0);
            break;
        // The month boxes have no entry in the field table, so this loop would not reach them by
        // itself. In table 3 they are 120 + 100 and 121 + 100, in table 4 they are 120 + 45 = 165
        // and 121 + 45 = 166.
        case Kind::DayMonth:
            text(f.table, f.n)->setText(emptyText(f.kind));
            // Either day of a table's pairs clears both month boxes of the table.
            for (int second : {120, 121})
                if (EntryBox *month = text(f.table, f.table == 3 ? second + 100 : second + 45))
                    month->setText(emptyText(f.kind));
            kit::paint(text(f.table, f.n), kit::colour::black, kit::colour::white);
            break;
        default:
            text(f.table, f.n)->setText(emptyText(f.kind));
            kit::paint(text(f.table, f.n), kit::colour::black, kit::colour::white);
        }
    }
    // Reset after the boxes are set, so that nothing the loop may have set off counts as typing by
    // the user.
    SWVARIAZ = 0;
}

void QUALADIP::CARICADATI()
{
    db::Recordset *rows[5] = {nullptr, &RSQUADROLDIP1, &RSQUADROLDIP2, &RSQUADROLDIP3,
                              &RSQUADROLDIP4};
    QStringList missing;
    // Table 1 needs no test: locateCertification, which has to run before this method, fails when
    // its row is missing.
    for (int t = 2; t <= 4; ++t)
        if (rows[t]->noMatch())
            missing << QStringLiteral("QUADROLDIP%1").arg(t);
    for (const Field &f : allFields()) {
        if (f.load == LoadRule::NotRead || rows[f.table]->noMatch())
            continue;
        db::Recordset &rs = *rows[f.table];
        const QVariant v = rs.value(fieldName(f.table, f.n));
        switch (f.load) {
        case LoadRule::Check:
            check(f.table, f.n)->setValue(0);
            check(f.table, f.n)->setValue(loadedTick(v) ? 1 : 0);
            break;
        case LoadRule::DayMonth:
            text(f.table, f.n)->setText(loadedDay(v));
            text(f.table, f.n + 100)->setText(loadedMonth(v));
            break;
        case LoadRule::MonthBlock: {
            // Fields 5 and 6 are "Tutti" and the months of one block, whose amounts are fields 84
            // to 87; fields 13 and 14 are those of the other, with field 9 as its amount.
            const bool second = f.n == 5 || f.n == 6;
            const int all = second ? 5 : 13;
            const int january = all + 1;
            const auto amount = [&](int n) {
                const QVariant a = rs.value(fieldName(3, n));
                return a.isNull() || !a.isValid() ? 0.0 : a.toDouble();
            };
            // A block without amounts shows no ticks. Its stored text may well be twelve "0",
            // which by itself would read as all months ticked.
            const bool empty =
                second ? amount(84) + amount(85) + amount(86) + amount(87) == 0 : amount(9) == 0;
            // The branch for the months reads the tick that is set here, so the "Tutti" field has
            // to come before the months field in allFields.
            if (f.n == all) {
                check(3, all)->setValue(0);
                if (!empty && loadedTick(v)) {
                    check(3, all)->setValue(1);
                    for (int m = 1; m <= 12; ++m)
                        check(3, monthBoxIndex(january, m))->setValue(0);
                }
            } else if (empty || check(3, all)->value() == 0) {
                // "Tutti" is known to be off unless the block is empty, so an invalid value is
                // passed for it. What remains is the months text, where "0" is a tick:
                // "011111111111" ticks January.
                const MonthBlockTicks ticks = loadedMonthBlock(empty, QVariant(), v);
                for (int m = 1; m <= 12; ++m)
                    check(3, monthBoxIndex(january, m))->setValue(ticks.months[m - 1] ? 1 : 0);
            }
            break;
        }
        default:
            text(f.table, f.n)->setText(loadedText(f.load, v));
        }
    }
    // A fiscal code shorter than a partita IVA is none.
    for (int t = 1; t <= 4; ++t)
        for (const char *name : payroll::SHORT_CODE_FIELDS[t - 1]) {
            // The number after the underscore picks the box: "LDIP2_19" gives 19.
            const int n = QString::fromLatin1(name).section(QLatin1Char('_'), 1).toInt();
            EntryBox *box = text(t, n);
            if (box && vb::Trim(box->text()).size() < 11)
                box->setText(QString());
        }
    SWVARIAZ = 0;
    // The flag is already 0, so the message leaves the pages unchanged in its sense. The boxes of
    // the missing parts hold the empty values from PULISCICAMPI, and the next store adds those
    // rows.
    if (!missing.isEmpty())
        MsgBox(QStringLiteral("Certificazione incompleta: mancano i dati di ") +
                   missing.join(QStringLiteral(", ")) + CR +
                   QStringLiteral("Le pagine relative sono mostrate vuote"),
               vbInformation, windowTitle());
}

// ---- typing -------------------------------------------------------------------------------

const Field *QUALADIP::ruleOf(int table, int index) const
{
    if (const Field *f = field(table, index))
        return f;
    // A month box follows the rules of its day: 220 has no field in table 3 and takes those of
    // 120, 165 in table 4 those of 65.
    return field(table, index - 100);
}

void QUALADIP::Text_KeyPress(int table, int index, int &key)
{
    // Set before the key is judged, so a key that the mask then refuses also counts as a change.
    SWVARIAZ = 1;
    const Field *f = ruleOf(table, index);
    EntryBox *box = text(table, index);
    if (!f || !box)
        return;
    switch (f->typing) {
    case Typing::Amount:
        // The mask looks at the text and caret of the box and returns the key to go on with. The
        // last two arguments are the whole digits and the decimals the box admits.
        key = MASCHERANUMERO(*box, key, 1, 1, 10, 2);
        break;
    case Typing::Percentage:
        key = MASCHERANUMERO(*box, key, 0, 1, 3, 2);
        break;
    case Typing::Whole:
        key = MASCHERANUMERO(*box, key, 0, 0, box->maxLength(), 0);
        break;
    case Typing::Date:
        MASCHERADATA(*box, key);
        // MASCHERADATA writes the digit into the mask itself; passing the key on would type it a
        // second time.
        key = 0;
        break;
    case Typing::Choice:
        // The box is emptied before the key is filtered, so a key outside the list takes the old
        // character away as well.
        box->setText(QString());
        FILTRATASTO(key, QString::fromLatin1(f->choices), 1);
        break;
    case Typing::Upper:
        // Backspace (8) and a key already set to 0 are control values, not characters, and pass
        // unchanged.
        if (key > 0 && key != 8)
            key = QChar(key).toUpper().unicode();
        break;
    case Typing::None:
        break;
    }
}

void QUALADIP::Text_GotFocus(int table, int index)
{
    const Field *f = ruleOf(table, index);
    EntryBox *box = text(table, index);
    // Boxes with caretAtEnd start behind their last possible character, the others at the first,
    // where a mask such as the date's is overtyped from the left.
    if (f && box)
        box->setSelStart(f->caretAtEnd ? box->maxLength() : 0);
    hidePopUp();
}

void QUALADIP::Text_LostFocus(int table, int index)
{
    const Field *f = ruleOf(table, index);
    EntryBox *box = text(table, index);
    if (!f || !box)
        return;
    const QString trimmed = vb::Trim(box->text());
    switch (f->leaving) {
    case Leaving::AmountFormat:
    case Leaving::PercentageFormat:
    case Leaving::WholeFormat: {
        // A whole number gets one place for each character of the box: a maximum length of 3 gives
        // "##0". The other two patterns are those of amountText and percentageText, so that a box
        // looks the same after typing as after loading.
        const QString pattern =
            f->leaving == Leaving::AmountFormat       ? QStringLiteral("##########0.#0")
            : f->leaving == Leaving::PercentageFormat ? QStringLiteral("##0.#0")
                                                      : QString(box->maxLength() - 1, '#') + '0';
        // An emptied box takes the formatted zero and is not left blank.
        box->setText(vb::Format(trimmed.isEmpty() ? QStringLiteral("0") : box->text(), pattern));
        break;
    }
    case Leaving::BlankPad3:
        // "5" becomes "5" with two blanks before it; a longer text is not cut.
        box->setText(trimmed.rightJustified(3, QLatin1Char(' ')));
        break;
    case Leaving::ZeroPad:
        // "7" in a box of width 2 becomes "07".
        box->setText(trimmed.rightJustified(f->width, QLatin1Char('0')));
        break;
    case Leaving::DateCheck:
        // The window losing the activation to a message box, or the page being put away, is
        // no leaving.
        if (!QApplication::focusWidget() || !box->isVisible())
            return;
        // The untouched mask means no date and passes. A year 0000 is refused without asking
        // isWrongDate.
        if (trimmed != QLatin1String("00/00/0000") &&
            (vb::Right(trimmed, 4) == QLatin1String("0000") || isWrongDate(trimmed))) {
            MsgBox(QStringLiteral("Data errata"), vbInformation, windowTitle());
            kit::paint(box, kit::colour::black, kit::colour::yellow);
            // The focus goes back after the message, which had taken it; the yellow stays until
            // the text changes.
            box->setFocus();
        }
        break;
    case Leaving::Unchanged:
        break;
    }
}

void QUALADIP::Check_Click(int table, int index)
{
    SWVARIAZ = 1;
    // The month blocks are all in table 3. Taking a tick away ends here as well, so the
    // setValue(0) calls below cannot start another round of clearing.
    if (table != 3 || check(3, index)->value() == 0)
        return;
    // Within a block "Tutti" and the months it leaves out are never ticked together.
    const auto inBlock = [](int january, int i) {
        for (int m = 1; m <= 12; ++m)
            if (monthBoxIndex(january, m) == i)
                return true;
        return false;
    };
    // Each pair is the "Tutti" box and the January box of a block. Ticking 215, March of the first
    // block, clears 13; ticking 13 clears 14 and 214 to 224.
    for (const auto &[all, january] : {std::pair{13, 14}, std::pair{5, 6}}) {
        if (index == all)
            for (int m = 1; m <= 12; ++m)
                check(3, monthBoxIndex(january, m))->setValue(0);
        else if (inBlock(january, index))
            check(3, all)->setValue(0);
    }
}

// ---- checks, store, delete ------------------------------------------------------------------

namespace {

enum class Rule { DayCount, Month, DayMonth, FiscalCode };

struct CheckRow
{
    Rule rule;
    int table;
    int n;
    // Set for the DayMonth rows alone; the other rules build their own text, and the pointer stays
    // null for them.
    const char *message;
};

// The checks of a certification, in their order; the first failure ends the run.
constexpr CheckRow CHECKS[] = {
    {Rule::DayCount, 1, 4, nullptr},
    {Rule::DayCount, 1, 31, nullptr},
    {Rule::Month, 2, 9, nullptr},
    {Rule::Month, 2, 11, nullptr},
    {Rule::Month, 2, 13, nullptr},
    {Rule::Month, 2, 25, nullptr},
    {Rule::Month, 2, 44, nullptr},
    {Rule::Month, 2, 51, nullptr},
    {Rule::Month, 2, 75, nullptr},
    {Rule::Month, 2, 103, nullptr},
    {Rule::Month, 2, 105, nullptr},
    {Rule::Month, 2, 109, nullptr},
    {Rule::Month, 2, 127, nullptr},
    {Rule::Month, 2, 129, nullptr},
    {Rule::DayCount, 3, 92, nullptr},
    {Rule::DayCount, 3, 101, nullptr},
    {Rule::DayCount, 3, 124, nullptr},
    {Rule::DayCount, 3, 125, nullptr},
    {Rule::DayCount, 3, 126, nullptr},
    {Rule::DayCount, 3, 127, nullptr},
    {Rule::DayMonth, 3, 120, "GG/MM Data inizio"},
    {Rule::DayMonth, 3, 121, "GG/MM Data fine"},
    {Rule::DayMonth, 4, 65, "GG/MM ricezione mod.730-4 errato"},
    {Rule::DayMonth, 4, 66, "GG/MM ricezione mod.730-4 rettificativo errato"},
    {Rule::Month, 4, 1, nullptr},
    {Rule::Month, 4, 31, nullptr},
    {Rule::Month, 4, 36, nullptr},
    {Rule::Month, 4, 44, nullptr},
    {Rule::FiscalCode, 1, 37, nullptr},
    {Rule::FiscalCode, 1, 63, nullptr},
    {Rule::FiscalCode, 1, 73, nullptr},
    {Rule::FiscalCode, 2, 38, nullptr},
    {Rule::FiscalCode, 2, 39, nullptr},
    {Rule::FiscalCode, 2, 71, nullptr},
    {Rule::FiscalCode, 2, 72, nullptr},
    {Rule::FiscalCode, 2, 82, nullptr},
    {Rule::FiscalCode, 2, 112, nullptr},
    {Rule::FiscalCode, 2, 124, nullptr},
    {Rule::FiscalCode, 3, 15, nullptr},
    {Rule::FiscalCode, 3, 88, nullptr},
    {Rule::FiscalCode, 3, 130, nullptr},
    {Rule::FiscalCode, 3, 131, nullptr},
    {Rule::FiscalCode, 4, 63, nullptr},
};

QString twoDigits(const QString &text)
{
    // "5" gives "05", the two digits that the date pattern in CONTROLLOCAMPI asks for.
    return vb::Right(QStringLiteral("00") + vb::Trim(text), 2);
}

} // namespace

void QUALADIP::showPageOf(int table, int index)
{
    hidePages();
    // Fields count their pages from 1, the frames from 0. A field without a box has page 0 and
    // must not be passed here. Month boxes are found through the field of their day.
    Frmmoduli[ruleOf(table, index)->page - 1]->show();
}

void QUALADIP::failCheck(int table, int index, const QString &message, bool pair)
{
    // The page comes up before the message, so that the user sees the yellow box behind it. The
    // focus is set last, because the message box takes it while open. SWESITO at 1 tells the
    // callers to stop.
    showPageOf(table, index);
    kit::paint(text(table, index), kit::colour::black, kit::colour::yellow);
    if (pair)
        kit::paint(text(table, index + 100), kit::colour::black, kit::colour::yellow);
    MsgBox(message, vbInformation, windowTitle());
    SWESITO = 1;
    text(table, index)->setFocus();
}

bool QUALADIP::checkFiscalCode(int table, int index)
{
    EntryBox *box = text(table, index);
    const QString trimmed = vb::Trim(box->text());
    if (trimmed.isEmpty())
        return true;
    // A numeric text is taken as a partita IVA of 11 digits, anything else as a fiscal code of 16
    // characters. A wrong length is refused outright.
    const bool vatNumber = vb::IsNumeric(box->text());
    if (trimmed.size() != (vatNumber ? 11 : 16)) {
        failCheck(table, index,
                  vatNumber ? QStringLiteral("Lunghezza partita IVA errata")
                            : QStringLiteral("Lunghezza codice fiscale errata"));
        return false;
    }
    // 0 from the control routines means correct. With the right length but a wrong check, the user
    // may keep the code by answering "Yes"; "No" counts as a failed check.
    if ((vatNumber ? CONTROLLAPIVA(box->text()) : CONTROLLACODFISC(box->text())) == 0)
        return true;
    showPageOf(table, index);
    kit::paint(box, kit::colour::black, kit::colour::yellow);
    const int answer = vatNumber ? MsgBox(QStringLiteral("Partita IVA formalmente errata") + CR +
                                              CR + QStringLiteral("Vuoi proseguire ugualmente ?"),
                                          vbQuestion + vbYesNo, windowTitle())
                                 : MsgBox(QStringLiteral("Codice fiscale formalmente errato") + CR +
                                              CR + QStringLiteral("Vuoi proseguire ugualmente"),
                                          vbInformation + vbYesNo, windowTitle());
    if (answer == vbYes)
        return true;
    SWESITO = 1;
    box->setFocus();
    return false;
}

void QUALADIP::CONTROLLOCAMPI()
{
    SWESITO = 0;
    // SEQSEL 0 is a certification not yet stored; without typing there is nothing to save. The
    // checks below still run, and none of them puts SWESITO back to 0.
    if (SEQSEL == 0 && SWVARIAZ == 0) {
        MsgBox(QStringLiteral("Nessun dato inserito... il nuovo certificato non viene memorizzato"),
               vbInformation, windowTitle());
        SWESITO = 1;
    }
    // The income year is the edition's, whatever the computer's clock says.
    const int year = tx::ANNOPRECEDENTE.toInt();
    // The limit follows the income year: 365 for 2005, 366 for 2004.
    const int dayLimit = QDate(year, 2, 29).isValid() ? 366 : 365;
    // Takes away the yellow marks of an earlier run, so that just the failure of this one is
    // marked.
    for (const Field &f : allFields())
        if (EntryBox *box = f.kind == Kind::None ? nullptr : text(f.table, f.n))
            kit::paint(box, kit::colour::black, kit::colour::white);
    for (const CheckRow &c : CHECKS) {
        EntryBox *box = text(c.table, c.n);
        switch (c.rule) {
        case Rule::DayCount:
            if (certif::amountValue(box->text()) > dayLimit) {
                failCheck(c.table, c.n,
                          QStringLiteral("N.GG Non puo' essere maggiore di  ") +
                              QString::number(dayLimit));
                return;
            }
            break;
        case Rule::Month:
            // 0 passes, as the box of an unused month holds "00".
            if (certif::amountValue(box->text()) > 12) {
                failCheck(c.table, c.n, QStringLiteral("MM non puo' essere maggiore di 12"));
                return;
            }
            break;
        case Rule::DayMonth: {
            EntryBox *month = text(c.table, c.n + 100);
            // A pair with both boxes at zero is not filled in and is not checked.
            if (certif::amountValue(box->text()) == 0 && certif::amountValue(month->text()) == 0)
                break;
            // The pair is read as a date of the income year: day 31 and month 4 fail, and 29/02
            // passes only in a leap year.
            const QDate date = QDate::fromString(twoDigits(box->text()) + QLatin1Char('/') +
                                                     twoDigits(month->text()) + QLatin1Char('/') +
                                                     QString::number(year),
                                                 QStringLiteral("dd/MM/yyyy"));
            if (!date.isValid()) {
                failCheck(c.table, c.n, QString::fromLatin1(c.message), true);
                return;
            }
            break;
        }
        case Rule::FiscalCode:
            if (!checkFiscalCode(c.table, c.n))
                return;
            break;
        }
    }
}

void QUALADIP::MEMORIZZADATI()
{
    CONTROLLOCAMPI();
    if (SWESITO == 1)
        return;
    kit::BusyCursor wait;
    kit::showProgress(Label3[4], SEQSEL == 0
                                     ? QStringLiteral("Attendere...inserimento in corso")
                                     : QStringLiteral("Attendere...aggiornamento in corso"));
    // A field that is not stored gets no entry here, so an existing row keeps what it holds in it.
    CertificationValues values;
    for (const Field &f : allFields()) {
        const QString name = fieldName(f.table, f.n);
        switch (f.store) {
        case StoreRule::NotStored:
            break;
        case StoreRule::CheckText:
            values[f.table][name] =
                check(f.table, f.n)->value() != 0 ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case StoreRule::MonthsText: {
            std::array<bool, 12> ticked{};
            for (int m = 1; m <= 12; ++m)
                ticked[m - 1] = check(3, monthBoxIndex(f.n, m))->value() != 0;
            // The "Tutti" box has the number before the months field, 13 for 14 and 5 for 6. When
            // it is ticked, the twelve month ticks are not looked at.
            values[f.table][name] = monthsValue(check(3, f.n - 1)->value() != 0, ticked);
            break;
        }
        case StoreRule::DayMonthText:
            values[f.table][name] =
                dayMonthValue(text(f.table, f.n)->text(), text(f.table, f.n + 100)->text());
            break;
        default:
            values[f.table][name] = storedValue(f.store, text(f.table, f.n)->text());
        }
    }
    // SEQSEL is kept as a double and is 0 for a new certification. The declarant passed below is
    // cut out of DICHSEL: sixteen characters of fiscal code, then three of company code.
    const CertificationKey key{CODAZISEL, CFDSEL, CFSSEL, CFPSEL, qlonglong(SEQSEL)};
    qlonglong seq = 0;
    try {
        // Through the tables the page read the certification from: a part another program
        // changed since is not written over.
        seq = storeCertification(
            DATABASE, key, values,
            {vb::Mid(DICHSEL, 17, 3), vb::Left(DICHSEL, 16), declarationIdentity},
            [this] {
                kit::showProgress(Label3[4], QStringLiteral("Attendere...ricalcolo "
                                                            "n.certificati in corso"));
            },
            {nullptr, &RSQUADROLDIP1, &RSQUADROLDIP2, &RSQUADROLDIP3, &RSQUADROLDIP4});
    } catch (const archive::DeclarationMadeAgain &e) {
        // The declaration was deleted and made again meanwhile (typed anew, or its new export
        // imported): its payees' certifications are others, and this one would stand beside
        // them. Nothing was stored; the declaration is loaded as it stands only when asked for.
        Label3[4]->hide();
        SWESITO = 1;
        if (kit::askLoadMadeAgain(windowTitle(), e.description()))
            chooseDeclarationAgain();
        return;
    } catch (const std::exception &e) {
        // Nothing was stored: the certification stays on the pages as typed, a new one still
        // new, and the caller of the save question stays where it is. Where another program
        // changed it since it was loaded, the stored one is loaded only when asked for.
        Label3[4]->hide();
        SWESITO = 1;
        // The reload offered here is the usual one of locating, emptying and filling, and it gives
        // up what was typed. When refusedStore returns false, the failure is reported as a store
        // that was not carried out.
        if (!kit::refusedStore(e, windowTitle(), [this] {
                if (locateCertification()) {
                    PULISCICAMPI();
                    CARICADATI();
                }
            }))
            kit::reportNotRun(windowTitle(), kit::notRun::store, e);
        return;
    }
    if (SEQSEL == 0) {
        // Row 0 is the banner, so the count before adding is the ordinal of the new line and its
        // row as well: with two certifications the list has three rows, and the new one is number
        // 3 in row 3.
        const int k = List3->count();
        List3->addItem(certif::certificationLine(k, seq));
        List3->setCurrentRow(k);
        // Eight digits with leading zeros, 3 as "00000003". The number is set directly because
        // LISTAPERCETTORI, called below for a new certification, empties List3.
        LabCertifDip->setText(QStringLiteral("%1").arg(k, 8, 10, QLatin1Char('0')));
    }
    SEQSEL = double(seq);
    // The stored rows are read back, so the boxes show what was really kept, and the recordsets
    // stand on the rows as they are now for the next store.
    if (locateCertification()) {
        cmdcertifprec->setEnabled(true);
        cmdcertifsuc->setEnabled(true);
        PULISCICAMPI();
        CARICADATI();
    }
    // The first certification of a payee changes its mark in the payee list, and with it what the
    // filter shows, so the list is made again.
    if (SWNUOVO == 1)
        LISTAPERCETTORI();
    SWNUOVO = 0;
    Label3[4]->hide();
    Label3[4]->repaint();
    IMPOSTATESTADIP();
}

void QUALADIP::MESSAGGIOVARIAZ()
{
    RISPOSTA = askToSaveChanges(windowTitle());
    if (RISPOSTA == vbYes) {
        MEMORIZZADATI();
        // The outcome reaches the callers through RISPOSTA and SWESITO: "Yes" with SWESITO at 1
        // was not stored, and the changes stay marked. "Cancel" touches nothing.
        if (SWESITO != 1)
            SWVARIAZ = 0;
    } else if (RISPOSTA == vbNo) {
        SWVARIAZ = 0;
    }
}

void QUALADIP::Cmdcancella_Click()
{
    const int row = List3->currentRow();
    if (row < 1)
        return;
    // Copied now because the lines are removed and rebuilt further down; the SEQ to delete is read
    // from this copy.
    const QString line = currentText(List3);
    RSPERCETTORI.seek({certif::code3(CODAZISEL), certif::fiscal16(CFPSEL)});
    // When the payee is no longer found, the question names the selected company and fiscal code
    // in its place.
    const QString payee = RSPERCETTORI.noMatch()
                              ? CODAZISEL + QLatin1Char(' ') + CFPSEL
                              : RSPERCETTORI.text(QStringLiteral("CODAZI")) + QLatin1Char(' ') +
                                    certif::fiscal16(RSPERCETTORI.text(QStringLiteral("CFP"))) +
                                    QLatin1Char(' ') + RSPERCETTORI.text(QStringLiteral("PERC_1")) +
                                    QLatin1Char(' ') + RSPERCETTORI.text(QStringLiteral("PERC_2"));
    RISPOSTA = MsgBox(QStringLiteral("Vuoi cancellare la certificazione corrente") + CR + CR +
                          QStringLiteral("N.certificazione ") + vb::Mid(line, 23, 8) + CR + payee,
                      vbYesNo + vbCritical, windowTitle());
    if (RISPOSTA != vbYes)
        return;
    SWVARIAZ = 0;
    // The lists are rebuilt and the button disabled under the clerk's hands: the certification
    // list takes the focus first, not the next button by the tab order ("Lista di controllo",
    // whose Space would print).
    kit::giveFocus(List3);
    kit::showProgress(Label3[3], QStringLiteral("Attendere...cancellazione in corso"));
    SEQSEL = double(certif::certificationSeq(line));
    {
        // The inner block ends the wait cursor before the closing message is shown.
        kit::BusyCursor wait;
        try {
            // No identity is given: a deletion uses the declarant's code and fiscal code alone,
            // for the new payee count.
            deleteCertification(DATABASE, {CODAZISEL, CFDSEL, CFSSEL, CFPSEL, qlonglong(SEQSEL)},
                                {vb::Mid(DICHSEL, 17, 3), vb::Left(DICHSEL, 16)}, [this] {
                                    kit::showProgress(
                                        Label3[3],
                                        QStringLiteral("Attendere...ricalcolo n.certificazioni"));
                                });
        } catch (const std::exception &e) {
            Label3[3]->hide();
            kit::reportNotRun(windowTitle(), kit::notRun::deletion, e);
            // A certification another workstation deleted leaves the lists: they show the
            // archive.
            if (kit::errorNumber(e) == db::ErrNoCurrentRecord) {
                LISTAPERCETTORI();
                LISTACERTIFICAZIONI();
            }
            kit::giveFocus(List3);
            return;
        }
        // takeItem hands the line over to the caller, who has to delete it.
        delete List3->takeItem(row);
        Label3[3]->setText(QStringLiteral("Attendere...creazione lista certificati"));
        Label3[3]->repaint();
        // The order is needed: LISTAPERCETTORI empties List3, and LISTACERTIFICAZIONI then fills
        // it again from CFPSEL, not from a line of the rebuilt payee list.
        LISTAPERCETTORI();
        LISTACERTIFICAZIONI();
        Label3[3]->hide();
        Label3[3]->repaint();
    }
    // The rebuilt list shows its banner as the current line: no certification line is chosen,
    // as the disabled button says.
    kit::giveFocus(List3);
    MsgBox(QStringLiteral("Cancellazione effettuata"), vbInformation, windowTitle());
}

// ---- look-up lists --------------------------------------------------------------------------

namespace {

enum class Source { HelpDip, TabminSE, TabminSF, Comuni, Fund };

// One look-up button: the box it fills, its list, and where the pop-up opens.
struct LookUp
{
    // The button numbers are unique over the four tables, the box numbers are not. Where a number
    // is taken, the button has another one: 19 serves table 2, so box 19 has button 219 in table 3
    // and 119 in table 4, and box 122 of table 2 has button 0.
    int button;
    int table;
    int box;
    Source source;
    const char *key; // the TABhelpDIP list
    int left, top;
};

constexpr LookUp LOOKUPS[] = {
    {38, 1, 38, Source::TabminSE, nullptr, 4500, 3150},
    {39, 1, 39, Source::HelpDip, "DIP1T39", 5200, 3150},
    {19, 2, 19, Source::HelpDip, "DIP2T19", 4750, 3630},
    {26, 2, 26, Source::HelpDip, "DIP2T26", 4900, 3000},
    {79, 2, 79, Source::HelpDip, "DIP2T79", 4000, 2400},
    {0, 2, 122, Source::HelpDip, "DIP2T123", 4000, 2400},
    {31, 2, 31, Source::HelpDip, "DIP2T31", 4700, 3350},
    {36, 2, 36, Source::HelpDip, "DIP2T36", 4150, 2500},
    {123, 2, 123, Source::HelpDip, "DIP2T123", 4150, 2500},
    {110, 2, 110, Source::HelpDip, "DIP2T110", 3010, 2700},
    {113, 2, 113, Source::HelpDip, "DIP2T113", 2030, 3600},
    {114, 2, 114, Source::HelpDip, "DIP2T114", 340, 1710},
    {18, 3, 18, Source::HelpDip, "DIP3T18", 1450, 3550},
    {219, 3, 19, Source::HelpDip, "DIP3T18", 2150, 3550},
    {211, 3, 11, Source::Fund, nullptr, 2800, 3550},
    {20, 3, 20, Source::HelpDip, "DIP3T18", 3500, 3550},
    {21, 3, 21, Source::HelpDip, "DIP3T18", 4200, 3550},
    {93, 3, 93, Source::HelpDip, "DIP3T93", 2300, 3200},
    {98, 3, 98, Source::HelpDip, "DIP3T98", 3200, 3200},
    {99, 3, 99, Source::HelpDip, "DIP3T99", 4000, 3200},
    {100, 3, 100, Source::HelpDip, "DIP3T100", 4800, 3200},
    {102, 3, 102, Source::HelpDip, "DIP3T102", 900, 3200},
    {103, 3, 103, Source::HelpDip, "DIP3T102", 2350, 3200},
    {104, 3, 104, Source::HelpDip, "DIP3T102", 3680, 3200},
    {105, 3, 105, Source::HelpDip, "DIP3T102", 5150, 3200},
    {118, 3, 118, Source::HelpDip, "DIP3T118", 2640, 3520},
    {122, 3, 122, Source::Comuni, nullptr, 4850, 3520},
    {11, 4, 11, Source::TabminSF, nullptr, 5400, 4050},
    {15, 4, 15, Source::TabminSF, nullptr, 5400, 1380},
    {119, 4, 19, Source::Comuni, nullptr, 5500, 2300},
    {23, 4, 23, Source::Comuni, nullptr, 5500, 3200},
    {27, 4, 27, Source::HelpDip, "DIP4T27", 2970, 3100},
    {28, 4, 28, Source::HelpDip, "DIP4T28", 4500, 3100},
    {35, 4, 35, Source::HelpDip, "DIP4T35", 5610, 3930},
    {46, 4, 46, Source::HelpDip, "DIP4T46", 2520, 2280},
};

const LookUp *lookUp(int button)
{
    for (const LookUp &l : LOOKUPS)
        if (l.button == button)
            return &l;
    return nullptr;
}

const char *const FUND_LINES[] = {"1 = Personale in regime di fine serv.TFR",
                                  "2 = Personale optante TFR",
                                  "3 = Personale in regime di fine serv.TFS"};
const char *const SE_EXTRA_LINES[] = {"8 Passaggio di dipendenti senza interruzioni",
                                      "  di rapporti di lavoro e senza estinzione  ",
                                      "  del sostituto cedente"};

QStringList helpLines(const QString &key)
{
    QStringList lines;
    db::Recordset rs = DATABASE.openQuery(
        QStringLiteral("SELECT * FROM TABhelpDIP where TRIM(CAMPO) = ? ORDER BY Campo,sequenza"),
        {key});
    // The code fills the first two places, followed by a blank and 50 characters of description.
    // ListTabmin_DblClick cuts the code out by position, so this layout and that method belong
    // together.
    for (; !rs.eof(); rs.moveNext())
        lines << certif::cutOrPad(vb::Trim(rs.text(QStringLiteral("CODICE"))), 2) +
                     QLatin1Char(' ') +
                     certif::cutOrPad(vb::Trim(rs.text(QStringLiteral("DESCRIZIONE"))), 50);
    rs.close();
    return lines;
}

// A long description goes on in lines of their own, in chunks of 50 characters.
QStringList seLines(db::Recordset &rs)
{
    QStringList lines;
    // An empty table gives an empty list, without the extra lines either.
    if (rs.recordCount() == 0)
        return lines;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString code = rs.text(QStringLiteral("cod_tmse"));
        const QString stored = rs.text(QStringLiteral("descr_tmse"));
        // Of 120 characters two lines of 50 are made and the last 20 go on a third; below 50 the
        // description stays on the code's line.
        const int chunks = int(vb::Trim(stored).size()) / 50;
        if (chunks == 0) {
            lines << code + QLatin1Char(' ') + vb::Trim(stored);
            continue;
        }
        // The first line starts with the code, the others with two blanks, by which
        // ListTabmin_DblClick recognises a continuation.
        for (int k = 0; k < chunks; ++k)
            lines << (k == 0 ? code + QLatin1Char(' ') : QStringLiteral("  ")) +
                         vb::Trim(vb::Mid(stored, 1 + 50 * k, 50));
        const QString rest = vb::Trim(vb::Mid(stored, 1 + 50 * chunks));
        if (!rest.isEmpty())
            lines << QStringLiteral("  ") + rest;
    }
    for (const char *l : SE_EXTRA_LINES)
        lines << QString::fromLatin1(l);
    return lines;
}

QStringList tableLines(db::Recordset &rs, const std::initializer_list<const char *> &fields)
{
    QStringList lines;
    if (rs.recordCount() == 0)
        return lines;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList parts;
        for (const char *f : fields)
            parts << rs.text(QString::fromLatin1(f));
        // The order of the fields matters to the choice: the code is read from the front of the
        // line for the regions, but from its end for the municipalities, where CODICE must stay
        // the last field.
        lines << parts.join(QLatin1Char(' '));
    }
    return lines;
}

} // namespace

QWidget *QUALADIP::popUp() const
{
    return Framecodif;
}

EntryBox *QUALADIP::lookUpBox() const
{
    // The box follows the button pressed last and not the focus, so it is still known when the
    // pop-up closes.
    const LookUp *l = lookUp(lastLookUp);
    return l ? text(l->table, l->box) : nullptr;
}

void QUALADIP::CMDAPRILIST_Click(int index)
{
    const LookUp *l = lookUp(index);
    if (!l)
        return;
    // A second press on the same button closes the list. The look-up buttons are not watched by
    // eventFilter, so pressing one does not close the pop-up before this test. Another button goes
    // on and fills the list anew.
    if (lastLookUp == index && Framecodif->isVisible()) {
        hidePopUp();
        return;
    }
    lastLookUp = index;
    ListTabmin->clear();
    Framecodif->setTitle(QString());
    kit::place(Framecodif, {l->left, l->top, 6000, 3000});
    // This title stays for the lists taken from TABhelpDIP and for the fund lines; the three
    // tables replace it.
    QString title = QStringLiteral(" Codifica mod.") + tx::MODELLO;
    switch (l->source) {
    case Source::HelpDip:
        ListTabmin->addItems(helpLines(QString::fromLatin1(l->key)));
        break;
    case Source::TabminSE:
        ListTabmin->addItems(seLines(RSTABMIN_SE));
        title = QStringLiteral(" Tabella ministeriale SE");
        break;
    case Source::TabminSF:
        ListTabmin->addItems(tableLines(RSTABMIN_SF, {"cod_tmsf", "descr_tmsf"}));
        title = QStringLiteral(" Tabella Regioni");
        break;
    case Source::Comuni:
        ListTabmin->addItems(tableLines(RSTABCOMUNI, {"COMUNE", "PROV", "CODICE"}));
        title = QStringLiteral(" Tabella Comuni");
        break;
    case Source::Fund:
        for (const char *line : FUND_LINES)
            ListTabmin->addItem(QString::fromLatin1(line));
        break;
    }
    LabTabmin->setText(title);
    kit::showLookUp(Framecodif, ListTabmin, lookUpBox());
}

void QUALADIP::ListTabmin_DblClick(int row)
{
    const LookUp *l = lookUp(lastLookUp);
    if (!l)
        return;
    EntryBox *box = lookUpBox();
    // For buttons 0 and 38 two leading characters decide whether a line has a code, for the others
    // three.
    const int lead = l->button == 0 || l->button == 38 ? 2 : 3;
    // Goes up from a continuation line to the line with its code: a choice of "  del sostituto
    // cedente" ends two rows higher, at "8 Passaggio...".
    while (row >= 0 && vb::Left(ListTabmin->item(row)->text(), lead).trimmed().isEmpty() &&
           vb::Left(ListTabmin->item(row)->text(), 1) == QLatin1String(" "))
        --row;
    // No code line at or above the chosen one: the box keeps what it holds.
    if (row >= 0) {
        const QString line = ListTabmin->item(row)->text();
        SWVARIAZ = 1;
        const bool municipality = l->source == Source::Comuni;
        // The length of the box decides how much is taken: a box of one character gets "8" from "8
        // Passaggio...". For municipalities the characters come from the right end of the line.
        box->setText(vb::Trim(municipality ? vb::Right(line, box->maxLength())
                                           : vb::Left(line, box->maxLength())));
    }
    kit::closeLookUp(Framecodif, box);
}

// ---- the control list -------------------------------------------------------------------------

void QUALADIP::cmdstlst_Click()
{
    // With the flag at 0, stepping through the payees sets the key alone and does not rebuild the
    // certification list for each line printed.
    SWLISTACERT = 0;
    listadicontrollo();
    SWLISTACERT = 1;
}

void QUALADIP::listadicontrollo()
{
    try {
        printControlList();
    } catch (const std::exception &e) {
        // A printer or database failure abandons the document: nothing of it is printed, and
        // the window is left as a finished list leaves it, the payee key and the certification
        // list agreeing again.
        try {
            // Abandoning the document may fail as well; that must not hide the first error or keep
            // the window from being put back in order.
            printer().killDoc();
        } catch (...) {
        }
        if (RSSQL1.isOpen())
            RSSQL1.close();
        backToPayeeList();
        SWLISTACERT = 1;
        MsgBox(kit::describeError(e), vbCritical + vbOKOnly, windowTitle());
        return;
    }
    MsgBox(QStringLiteral("Stampa - Lista di controllo quadro Lavoro dipendente .... Terminata"),
           vbInformation, windowTitle());
}

void QUALADIP::printControlList()
{
    Printer &p = printer();
    p.setJobName(jobName({CODAZISEL, QStringLiteral("lista_controllo")}));
    kit::BusyCursor wait;
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(9);
    p.setFontBold(false);
    int lines = 0;
    int page = 0;
    qlonglong total = 0;
    NPERCESAMINATI = 0;
    Label3[1]->setText(QStringLiteral("Attendere...stampa ") + cmdstlst->text());
    Label3[1]->show();
    Label3[1]->repaint();
    Label3[2]->show();
    Label3[2]->repaint();
    List2->hide();

    // 99 characters, as wide as the column heading: 31 up to the end of "Nominativo", 52 blanks
    // and 16 for "N.certificazioni".
    const QString rule(99, QLatin1Char('-'));
    // The declarant is printed as a second company only where its fiscal code differs from that of
    // the chosen line.
    const bool agent = vb::Trim(LABCFsost->text()) != vb::Trim(LabCFD->text());
    const auto heading = [&] {
        ++page;
        lines = 0;
        for (const QString &l : certif::controlListHeading(
                 QStringLiteral("Lista di controllo n.certificazioni presenti - quadro lav.dip. ") +
                     tx::MODELLO + QStringLiteral(" Semplificato"),
                 page, {LabAZIsost->text(), LabCOGNODENsost->text(), LABCFsost->text()},
                 agent ? certif::HeadingCompany{LabAZI->text(), LabCOGNODEN->text(), LabCFD->text()}
                       : certif::HeadingCompany{},
                 QStringLiteral("Azi Codice fiscale   Nominativo") + vb::Space(52) +
                     QStringLiteral("N.certificazioni")))
            p.print(l);
        // The line count starts from what the heading takes, 9 with the second company and 7
        // without; a payee line that finds 66 or more opens a new page.
        lines += agent ? 9 : 7;
    };

    heading();
    const int count = List2->count();
    for (int row = 0; row < count; ++row) {
        // Stepping through List2 prints the payees in the order and with the filter chosen on the
        // screen, and sets CODAZISEL and CFPSEL for the count below.
        certif::clickLine(List2, row, [this] { List2_Click(); });
        const QString line = List2->item(row)->text();
        if (vb::Trim(vb::Left(line, 4)).isEmpty()) {
            // A note line without its last 19 characters. The 21 blanks put it under the names: 3
            // for the company, 16 for the fiscal code and a blank after each.
            p.print(vb::Space(21) +
                    vb::Trim(vb::Left(vb::LTrim(line), int(vb::LTrim(line).size()) - 19)));
            ++lines;
        } else {
            // A note after an heir may already have filled the page.
            if (lines >= 66) {
                p.print(rule);
                p.newPage();
                heading();
            }
            const qlonglong mine =
                DATABASE
                    .scalar(QStringLiteral("SELECT count(*) FROM QUADROLDIP1 where CODAZI = ? AND "
                                           "CFD = ? AND CFS = ? AND CFP = ?"),
                            {CODAZISEL, CFDSEL, CFSSEL, CFPSEL})
                    .toLongLong();
            // Added before the payee is looked up, so the total includes the certifications of one
            // that is then printed as not found.
            total += mine;
            RSPERCETTORI.seek({certif::code3(CODAZISEL), certif::fiscal16(CFPSEL)});
            if (RSPERCETTORI.noMatch()) {
                p.print(QStringLiteral("DIPENDENTE NON TROVATO"));
            } else {
                p.print(RSPERCETTORI.text(QStringLiteral("CODAZI")) + QLatin1Char(' ') +
                        certif::fiscal16(RSPERCETTORI.text(QStringLiteral("CFP"))) +
                        QLatin1Char(' ') +
                        certif::cutOrPad(vb::Trim(RSPERCETTORI.text(QStringLiteral("PERC_1"))) +
                                             QLatin1Char(' ') +
                                             vb::Trim(RSPERCETTORI.text(QStringLiteral("PERC_2"))),
                                         61) +
                        vb::Space(8) +
                        (mine == 0 ? QStringLiteral("Nessuna")
                                   : vb::Right(QString::number(mine).rightJustified(4), 4)));
            }
            ++lines;
        }
        NPERCESAMINATI += 1;
        Label3[2]->setText(QStringLiteral("Percettori esaminati N.") +
                           QString::number(qlonglong(NPERCESAMINATI)));
        Label3[2]->repaint();
    }
    p.print(rule);
    p.print(QStringLiteral("Totale certificazioni presenti ") + QString::number(total));
    p.print(rule);
    p.endDoc();
    // Reached after the document is finished. When printing fails, listadicontrollo makes the same
    // call, so the window ends in the same state either way.
    backToPayeeList();
}

void QUALADIP::backToPayeeList()
{
    Label3[1]->hide();
    Label3[2]->hide();
    // The key follows the first line, also when that line was already the current one.
    if (List2->count() > 0)
        certif::clickLine(List2, 0, [this] { List2_Click(); });
    List2->show();
    // The key now names the first payee, while these lines may belong to another; emptied, the
    // list offers no certification to open or delete until a payee is clicked.
    List3->clear();
    Cmdcancella->setEnabled(false);
}

} // namespace empl
