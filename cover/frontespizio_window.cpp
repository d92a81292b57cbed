/*
 * Runs the cover-page window: a list to pick, add, delete or recode a declaration, four pages of
 * boxes to edit it, and the store into the FRONTESPIZIO table. A double click seeks the record,
 * and IMPOSTATESTATA, PULISCICAMPI and CARICADATI carry it to the screen; MEMORIZZADATI checks the
 * boxes and writes them back in a transaction. These steps share the table's current record, the
 * key in CODAZIATTUALE and CFDATTUALE, and the flags SWNUOVO, SWVARIAZ, SWPERSFISICA and SWESITO,
 * where SWESITO at 1 means a store was refused or failed. The constructor builds the controls;
 * Form_Load must then open the tables.
 */
#include "frontespizio_window.h"

#include "archive_checks.h"
#include "cascades.h"
#include "checks.h"
#include "common.h"
#include "cover_checks.h"
#include "cover_fields.h"
#include "cover_lookups.h"
#include "loaded_copies.h"
#include "masks.h"
#include "platform/dialogs.h"
#include "ui/check_box.h"
#include "ui/entry_box.h"
#include "ui/kit.h"
#include "vb.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace platform;
using cover::Kind;

namespace {

// Row 0 of the list. onListDoubleClick recognises it by its position, not by this text, so nothing
// may be inserted before it.
const QString BANNER =
    QStringLiteral("-------------- INSERIMENTO NUOVO FRONTESPIZIO --------------");
// The two headings over the fiscal domicile block; the label testate3_25 is switched between them
// together with SWPERSFISICA.
const QString DOMICILIO_PF = QStringLiteral("Resid.anagrafica o Domicilio fiscale");
const QString DOMICILIO_ALTRI = QStringLiteral("Domicilio fiscale (se diverso sede legale)");

const QColor WINDOW_COLOUR = kit::vbColour(kit::colour::taskBackground);
const QColor VALUE_COLOUR = kit::vbColour(0x80FFFF);
const QColor CAPTION_COLOUR = kit::vbColour(0xD5D273);
const QColor HINT_COLOUR = kit::vbColour(0x0000C0);

// Takes out inner blanks too, so a date mask with gaps in it still compares equal to the zero mask
// that stands for no date.
QString stripped(const QString &text)
{
    QString s = text;
    return s.remove(u' ');
}

// Tells the boxes of the pages from the controls that hang on them. Check_PF does not begin with
// Check1_, so buildPage treats it as a control attached to the box before it.
bool isTextBoxName(const QString &name)
{
    return name.startsWith(QStringLiteral("Text1_")) || name.startsWith(QStringLiteral("Check1_"));
}

// Takes the part after the first underscore, so CMDAPRILIST_49 gives 49 just as Text1_49 does. A
// part that is not a number gives 0.
int boxNumber(const QString &name)
{
    return name.section(u'_', 1).toInt();
}

// The headings of the blocks of the pages, by group.
QString groupHeading(const QString &group)
{
    // Built once, at the first call. PF and DF are listed empty because buildPage makes their
    // headings itself, from labels whose text changes with the kind of subject; an empty heading
    // draws no line.
    static const std::map<QString, QString> headings{
        {QStringLiteral("TD"), QStringLiteral("TIPO DI DICHIARAZIONE  -  N.PROTOCOLLO")},
        {QStringLiteral("SO"), QStringLiteral("DATI RELATIVI AL SOSTITUTO")},
        {QStringLiteral("PF"), QString()},
        {QStringLiteral("SL"), QStringLiteral("Sede legale")},
        {QStringLiteral("DF"), QString()},
        {QStringLiteral("AS"), QString()},
        {QStringLiteral("NA"), QStringLiteral("DOMICILIO PER LA NOTIFICAZIONE DEGLI ATTI")},
        {QStringLiteral("RA"),
         QStringLiteral("DATI RELATIVI AL RAPPRESENTANTE FIRMATARIO DELLA DICHIARAZIONE")},
        {QStringLiteral("S1"),
         QStringLiteral("REDAZIONE  DELLA DICHIARAZIONE (ciascuna sezione è alternativa alle "
                        "altre)  -  Sez. I trasmissione integrale modello 770 semplificato")},
        {QStringLiteral("S2"),
         QStringLiteral("Sez. II trasmissione mod. 770 semplificato con successivo invio di ST e "
                        "SX nel mod. 770 ordinario")},
        {QStringLiteral("S3"), QStringLiteral("Sez. III trasmissione mod.770 semplificato per le "
                                              "sole certificazioni lavoro dipendente")},
        {QStringLiteral("S4"), QStringLiteral("Sez. IV trasmissione mod.770 semplificato per le "
                                              "sole certificazioni lavoro autonomo")},
        {QStringLiteral("FI"), QStringLiteral("FIRMA DELLA DICHIARAZIONE")},
        {QStringLiteral("IM"), QStringLiteral("IMPEGNO ALLA PRESENTAZIONE TELEMATICA")},
        {QStringLiteral("RI"), QStringLiteral("Riservato all'intermediario")},
        {QStringLiteral("VC"), QStringLiteral("VISTO DI CONFORMITA' - Riservato al C.A.F o al "
                                              "professionista")},
    };
    const auto it = headings.find(group);
    return it == headings.end() ? QString() : it->second;
}

// The look-up pop-ups open at fixed places, over the middle of their pages. A box with a
// picker that would lie under a pop-up of its page is laid out clear of them all, so that while a
// list is open the box being filled stays in sight and every picker of the page can still be
// clicked: pushed to the right end of its line (the rest of the block follows on the next line),
// or to the start of a new line. The last line of the first page stands at the foot of the page,
// below every pop-up, and takes the boxes of the state, legal nature and situation beside the
// end of the fiscal domicile.
// Where a box stands besides next in its line: at the right end of it, starting a new line, on the
// page's foot line, going on in the line of the block before it, or right under the box before
// it as the second line of what that box's caption names.
enum class CellPlace { RightEnd, NewLine, Foot, SameLine, Under };

CellPlace const *cellPlace(int box)
{
    // Boxes not listed here simply follow in their line. The pointer handed out stays valid, since
    // the map is static and not changed after it is built.
    static const std::map<int, CellPlace> places{
        {12, CellPlace::RightEnd}, {22, CellPlace::RightEnd}, {16, CellPlace::RightEnd},
        {84, CellPlace::RightEnd}, {17, CellPlace::Foot},     {26, CellPlace::SameLine},
        {98, CellPlace::RightEnd}, {31, CellPlace::RightEnd}, {37, CellPlace::RightEnd},
        {39, CellPlace::RightEnd}, {82, CellPlace::NewLine},  {58, CellPlace::Under},
        {60, CellPlace::Under},
    };
    const auto it = places.find(box);
    return it == places.end() ? nullptr : &it->second;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction: the controls as the window was designed.

FRONTESPIZIO::FRONTESPIZIO(QWidget *parent)
    : TaskWindow(QStringLiteral("Gestione frontespizio"), parent)
{
    // The parts are built in order of need: the pages and the bar hand their focus to
    // frmSelezione, so that comes first, and IMPOSTAFRAME comes last because it places and hides
    // the frames the builders made. No table is touched here; Form_Load does that.
    setObjectName(QStringLiteral("FRONTESPIZIO"));
    // Disabled captions stay readable on the window colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x70, 0x70, 0x70));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x70, 0x70));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x70, 0x70));
    setPalette(pal);
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("client"));
    setCentralWidget(central);
    buildSelection(central);
    buildPages(central);
    buildBar(central);
    // Back to the list, with the focus in a box of a page or on a button of the bar: the list takes
    // it as they go, out of sight already, so that no check of a box being left runs for a page
    // the clerk is putting away. A page that gives way to another keeps to its own focus rule.
    for (QWidget *area : {static_cast<QWidget *>(pages[0]), static_cast<QWidget *>(pages[1]),
                          static_cast<QWidget *>(pages[2]), static_cast<QWidget *>(pages[3]),
                          static_cast<QWidget *>(frmBottoni)})
        kit::focusListOnHide(area, frmSelezione);
    buildHeading(central);
    buildLookup(central);
    IMPOSTAFRAME();
}

EntryBox *FRONTESPIZIO::Text1(int n) const
{
    // nullptr for a number without an entry box, check box fields included. The callers here use
    // the result at once, so they have to pass the number of a box that buildPage made.
    const auto it = text1.find(n);
    return it == text1.end() ? nullptr : it->second;
}

CheckBox *FRONTESPIZIO::Check1(int n) const
{
    const auto it = check1.find(n);
    return it == check1.end() ? nullptr : it->second;
}

int FRONTESPIZIO::currentPage() const
{
    // Asks for visibility relative to this window, so the answer holds even while the window
    // itself is not shown. The result is 0 when the list is up instead of a page, and onPageButton
    // then does nothing.
    for (int i = 0; i < 4; ++i) {
        if (pages[std::size_t(i)]->isVisibleTo(const_cast<FRONTESPIZIO *>(this)))
            return i + 1;
    }
    return 0;
}

void FRONTESPIZIO::buildSelection(QWidget *central)
{
    frmSelezione = new QWidget(central);
    frmSelezione->setObjectName(QStringLiteral("FrmSelezione"));

    auto *title = kit::label(frmSelezione, QStringLiteral("Label1_0"),
                             QStringLiteral(" Gestione frontespizio"), {}, kit::sans(9.75, true));
    title->setFrameShape(QFrame::Box);
    kit::paint(title, kit::vbColour(0x800000), WINDOW_COLOUR);
    kit::place(title, 180, 300, 11385, 345);

    auto *heading =
        kit::label(frmSelezione, QStringLiteral("Label1_4"),
                   QStringLiteral(" Azienda - Codice fiscale - Denominazione/Nominativo"), {},
                   kit::sans(8.25, true));
    heading->setFont(kit::courier(9.75, true));
    heading->setFrameShape(QFrame::Box);
    kit::place(heading, 180, 750, 6465, 285);

    list1 = kit::list(frmSelezione, QStringLiteral("List1"), {180, 1050, 6465, 3840});
    // currentRowChanged follows the keyboard as well as the mouse; itemClicked adds the click on
    // the line that is already current, which changes no row but still has to put the insertion
    // panel away.
    connect(list1, &QListWidget::currentRowChanged, this, [this] { onListClick(); });
    connect(list1, &QListWidget::itemClicked, this, [this] { onListClick(); });
    connect(list1, &QListWidget::itemDoubleClicked, this, [this] { onListDoubleClick(); });

    auto *orderFrame = new QFrame(frmSelezione);
    orderFrame->setObjectName(QStringLiteral("FrameOrdinamento"));
    orderFrame->setFrameShape(QFrame::Box);
    kit::place(orderFrame, 180, 4890, 5475, 795);
    auto *label6 = kit::label(orderFrame, QStringLiteral("Label6"),
                              QStringLiteral("Tipo ordinamento per"), {}, kit::sans(8.25, true));
    QFont underlined = kit::sans(8.25, true);
    underlined.setUnderline(true);
    label6->setFont(underlined);
    kit::paint(label6, kit::vbColour(0xC00000), WINDOW_COLOUR);
    label6->setAutoFillBackground(false);
    label6->move(kit::pixelsX(120), kit::pixelsY(180));
    label6->adjustSize();
    const char *orders[] = {"codice azienda", "codice fiscale", "denominazione/nominativo"};
    const int optionLeft[] = {150, 1680, 3150};
    for (int i = 0; i < 3; ++i) {
        auto *o = kit::option(orderFrame, kit::indexed(QStringLiteral("Option2"), i),
                              QString::fromLatin1(orders[i]), {});
        kit::foreground(o, HINT_COLOUR);
        o->move(kit::pixelsX(optionLeft[i]), kit::pixelsY(450));
        o->adjustSize();
        // toggled fires for the button going off as well as for the one coming on; reacting to the
        // second alone reads the list once per change.
        connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                onOrder(i);
        });
        option2[std::size_t(i)] = o;
    }

    auto *rect = new QFrame(frmSelezione);
    rect->setObjectName(QStringLiteral("Shape1"));
    rect->setFrameShape(QFrame::Box);
    QPalette rp = rect->palette();
    rp.setColor(QPalette::WindowText, kit::vbColour(0x808080));
    rect->setPalette(rp);
    kit::place(rect, 6930, 780, 4605, 2865);
    struct Hint
    {
        int index, left, top, height;
        const char *text;
    };
    const Hint hints[] = {
        {1, 7080, 960, 450,
         "Doppio click su 'INSERIMENTO NUOVO FRONTESPIZIO' per inserirne uno nuovo."},
        {2, 7110, 1470, 450, "Doppio click del mouse su un  FRONTESPIZIO esistente per gestirlo"},
        {3, 7110, 1980, 700,
         "Per modificare un codice fiscale di una dichiarazione, singolo click sulla "
         "dichiarazione interessata e premere il pulsante relativo"},
        {5, 7140, 2730, 700,
         "Per cancellare una dichiarazione, singolo click sulla dichiarazione interessata e "
         "premere il pulsante relativo"},
    };
    for (const Hint &h : hints) {
        auto *l = kit::label(frmSelezione, QStringLiteral("Label1_%1").arg(h.index),
                             QString::fromLatin1(h.text), {}, kit::sans(8.25, true));
        l->setWordWrap(true);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, HINT_COLOUR);
        l->setPalette(p);
        kit::place(l, h.left, h.top, 4305, h.height);
    }

    auto *exit =
        kit::button(frmSelezione, QStringLiteral("cmduscita_1"), QStringLiteral("Uscita"), {});
    kit::place(exit, 6750, 4320, 1515, 585);
    // The list's exit passes 1 and the bar's exit passes 0; onExit asks about unsaved changes for
    // the second alone.
    connect(exit, &QPushButton::clicked, this, [this] { onExit(1); });
    cmdCancella = kit::button(frmSelezione, QStringLiteral("Cmdcancella"),
                              QStringLiteral("Cancella dichiarazione"), {});
    kit::place(cmdCancella, 8280, 4320, 2025, 585);
    connect(cmdCancella, &QPushButton::clicked, this, [this] { cancellaDichiarazione(); });
    cmdCambia =
        kit::button(frmSelezione, QStringLiteral("CmdCambia"), QStringLiteral("&Cambia C.F."), {});
    kit::place(cmdCambia, 10320, 4320, 1305, 585);
    connect(cmdCambia, &QPushButton::clicked, this, [this] { cambiaCodiceFiscale(); });

    buildInsertFrame();

    frameCambiaCf = new cover::FrameCambiaCf(frmSelezione);
    frameCambiaCf->setObjectName(QStringLiteral("FrameCambiaCf"));
    kit::focusListOnHide(frameCambiaCf, frmSelezione);
    label2_15 = frameCambiaCf->findChild<QLabel *>(QStringLiteral("Label2_15"));
    // While the change panel is open, the list, its order and both buttons are locked, so the
    // declaration it was opened for cannot be swapped or deleted from behind it.
    auto listControls = [this](bool enabled) {
        cmdCancella->setEnabled(enabled);
        cmdCambia->setEnabled(enabled);
        list1->setEnabled(enabled);
        for (QRadioButton *o : option2)
            o->setEnabled(enabled);
    };
    connect(frameCambiaCf, &cover::FrameCambiaCf::opened, this,
            [listControls] { listControls(false); });
    connect(frameCambiaCf, &cover::FrameCambiaCf::closed, this,
            [listControls] { listControls(true); });
    // After a change the lines are read again, since they carry the key that a double click seeks
    // with. A database error on the way is reported by guarded instead of leaving the slot as an
    // exception.
    connect(frameCambiaCf, &cover::FrameCambiaCf::declarationChanged, this,
            [this] { guarded([this] { LISTADICHIARAZIONI(); }); });
}

void FRONTESPIZIO::buildInsertFrame()
{
    // The panel for a new declaration lies over the hints to the right of the list. Its boxes come
    // from one table, and their captions are kept in insertLabels by number, because they are
    // greyed with their boxes and quoted in the messages of onInsertCommand.
    frmInserimento = new QFrame(frmSelezione);
    frmInserimento->setObjectName(QStringLiteral("FrmInserimento"));
    kit::focusListOnHide(frmInserimento, frmSelezione);
    frmInserimento->setFrameShape(QFrame::Box);
    kit::paint(frmInserimento, Qt::black, WINDOW_COLOUR);

    auto *head =
        kit::label(frmInserimento, QStringLiteral("Label2_2"),
                   QStringLiteral("Inserimento nuova dichiarazione"), {}, kit::sans(8.25, true));
    head->setAlignment(Qt::AlignCenter);
    head->setFrameShape(QFrame::Box);
    kit::paint(head, Qt::black, kit::vbColour(0xC0FFFF));
    kit::place(head, 150, 240, 4575, 345);

    struct Row
    {
        int labelIndex;
        const char *caption;
        int labelTop;
        EntryBox **box;
        const char *name;
        int left, top, width, limit;
    };
    // The numbers 0, 1, 8, 9 and 10 are the keys under which other methods fetch the captions with
    // at, which throws for a missing one. The last figure of a row is the length limit: 3 for the
    // company code and 16 for the fiscal code, the same widths a list line gives them.
    const Row rows[] = {
        {0, "Codice Azienda", 900, &textAZI, "TEXTAZI", 1485, 780, 495, 3},
        {1, "Codice Fiscale", 1350, &textCF, "TEXTCF", 1485, 1260, 1905, 16},
        {10, "Cognome", 1770, &textCOGNO, "TextCOGNO", 1470, 1650, 3195, 30},
        {9, "Nome", 2190, &textNOME, "TextNOME", 1485, 2040, 3135, 30},
        {8, "Denominazione", 2550, &textDENOM, "TextDENOM", 1485, 2430, 3105, 60},
    };
    for (const Row &r : rows) {
        QLabel *l = kit::label(frmInserimento, QStringLiteral("Label2_%1").arg(r.labelIndex),
                               QString::fromLatin1(r.caption), {}, kit::sans(8.25, true));
        kit::paint(l, kit::vbColour(0x000080), WINDOW_COLOUR);
        l->setAutoFillBackground(false);
        l->move(kit::pixelsX(180), kit::pixelsY(r.labelTop) - 4);
        l->adjustSize();
        insertLabels[r.labelIndex] = l;
        auto *box = new EntryBox(frmInserimento);
        box->setObjectName(QString::fromLatin1(r.name));
        box->setFont(kit::courier());
        box->setMaxLength(r.limit);
        kit::place(box, r.left, r.top, r.width, 315);
        *r.box = box;
        connect(box, &EntryBox::Change, this, [this, box] { unmark(box); });
        connect(box, &EntryBox::GotFocus, box, [box] { box->setSelStart(box->text().size()); });
        // The member behind r.box was set just above, so the comparison already works while the
        // company code box itself is being made.
        if (box == textAZI) {
            box->setKeyPress([box](int &key) { key = MASCHERANUMERO(*box, key, 0, 0, 3, 0); });
            connect(box, &EntryBox::LostFocus, this, [this] { onTextAziLostFocus(); });
        } else {
            // Upper-cases what is typed. Values outside 1 to 65535 are left alone, because a QChar
            // holds one 16-bit unit and 0 stands for no key.
            box->setKeyPress([](int &key) {
                if (key > 0 && key <= 0xFFFF)
                    key = int(QChar(key).toUpper().unicode());
            });
        }
    }
    checkPFINS = new CheckBox(QStringLiteral("Persona fisica"), frmInserimento);
    checkPFINS->setObjectName(QStringLiteral("Check_PFINS"));
    checkPFINS->setLayoutDirection(Qt::RightToLeft);
    checkPFINS->setFont(kit::sans(8.25, true));
    kit::place(checkPFINS, 3060, 870, 1515, 285);
    connect(checkPFINS, &CheckBox::Click, this, [this] { onCheckPFINS(); });
    checkPFINS->installEventFilter(this);
    // An unticked box means a subject with a denomination, so surname and name start locked.
    textCOGNO->setEnabled(false);
    textNOME->setEnabled(false);

    const char *captions[] = {"Conferma inserimento", "&Annulla"};
    const int lefts[] = {2430, 150};
    for (int i = 0; i < 2; ++i) {
        auto *b = kit::button(frmInserimento, QStringLiteral("CmdInserimento_%1").arg(i),
                              QString::fromLatin1(captions[i]), {});
        kit::place(b, lefts[i], 2880, 2265, 405);
        // 0 confirms the insertion, 1 cancels it.
        connect(b, &QPushButton::clicked, this, [this, i] { onInsertCommand(i); });
    }
}

void FRONTESPIZIO::buildPages(QWidget *central)
{
    for (int i = 0; i < 4; ++i) {
        auto *page = new QGroupBox(central);
        page->setObjectName(QStringLiteral("Frmmoduli_%1").arg(i));
        page->setFont(kit::sans(8.25, true));
        // Lets eventFilter close an open look-up when the bare page is clicked.
        page->installEventFilter(this);
        pages[std::size_t(i)] = page;
    }
    for (int i = 1; i <= 4; ++i)
        buildPage(i);
    // Made after the boxes of the third page, so that it lies over them. calcolaCertificazioni
    // shows it while a count runs.
    label3 = kit::label(pages[2], QStringLiteral("Label3"),
                        QStringLiteral("Attendere...prego Ricalcolo n.certificazioni"), {},
                        kit::sans(8.25, true));
    label3->setWordWrap(true);
    label3->setAlignment(Qt::AlignCenter);
    label3->setFrameShape(QFrame::Box);
    kit::paint(label3, HINT_COLOUR, WINDOW_COLOUR);
    kit::place(label3, 10530, 1380, 1125, 675);
}

// The boxes of a page are laid out in their tab order, block by block, each with its caption
// above it and its small buttons right of it; a block starts a new line under its heading.
void FRONTESPIZIO::buildPage(int pageNumber)
{
    // Works in two steps: the page's slice of the tab order becomes cells, a box with the small
    // controls that follow it, and the cells are then set out from left to right, with x, y and
    // rowHeight tracking the current line. Cells that belong at the right end or at the foot are
    // placed normally first and shifted afterwards.
    QGroupBox *page = pages[std::size_t(pageNumber - 1)];
    const QFont boxFont = kit::courier();
    const QFont captionFont = kit::sans(8.25, true);
    const QFontMetrics boxMetrics(boxFont);
    const QFontMetrics captionMetrics(captionFont);
    const int charWidth = boxMetrics.horizontalAdvance(u'M');
    // The page has no size yet while it is built. This is the width IMPOSTAFRAME gives it later,
    // so the two numbers must change together.
    const int pageWidth = kit::pixelsX(11745);
    const int margin = 8;
    const int gap = 8;
    const int lineHeight = captionMetrics.height();
    const int boxHeight = boxMetrics.height() + 6;
    const int smallButton = boxHeight;
    const int maxCaption = 250;

    // The controls that follow each box in the tab sequence (and the one "?" that is not in it).
    struct Cell
    {
        QString name;
        QStringList extras;
    };
    std::vector<Cell> cells;
    const auto sequence = cover::tabOrder();
    int first = 0, count = 0;
    // How many names of the tab order belong to pages 1 to 4. Page 3 starts at 44 + 37 = 81 and
    // takes 29 names, up to 109. Adding or moving a name in the tab order means adjusting these
    // figures, and the first name of a page must be a box, since the other controls attach to the
    // cell before them.
    const int pageSizes[] = {44, 37, 29, 15};
    for (int p = 1; p < pageNumber; ++p)
        first += pageSizes[p - 1];
    count = pageSizes[pageNumber - 1];
    for (int i = first; i < first + count; ++i) {
        const QString name = QString::fromLatin1(sequence[std::size_t(i)]);
        if (isTextBoxName(name))
            cells.push_back({name, {}});
        else
            cells.back().extras << name;
        // This button has no entry in the tab order, so it is attached to its box by hand.
        if (name == QStringLiteral("Text1_6"))
            cells.back().extras << QStringLiteral("CMDHELP_2");
    }

    // The first page holds the most lines: they stand closer, so that its last line clears the
    // pop-ups above it.
    const int lineGap = pageNumber == 1 ? 1 : 4;
    // The first line leaves room for the title of the group box.
    int x = margin, y = lineHeight + 6, rowHeight = 0;
    QString group;
    // On a line that is still empty y does not move, so two requests in a row leave no gap.
    auto newLine = [&] {
        if (x > margin)
            y += rowHeight + lineGap;
        x = margin;
        rowHeight = 0;
    };
    const auto shift = [](const std::vector<QWidget *> &widgets, int dx, int dy) {
        for (QWidget *w : widgets)
            w->move(w->x() + dx, w->y() + dy);
    };
    std::vector<QWidget *> rightRun; // the cells being pushed to the right end of their line
    std::vector<QWidget *> foot;     // the line at the foot of the page
    bool atFoot = false;
    QWidget *previous = nullptr; // the box placed last
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const Cell &cell = cells[c];
        const int n = boxNumber(cell.name);
        // The row must exist: group, caption, width and kind are read from it without a test, so a
        // box named in the tab order needs its entry in coverFields.
        const cover::FieldDef *def = cover::coverField(n);
        const CellPlace *place = cellPlace(n);
        const QString g = QString::fromLatin1(def->group);
        // A block is recognised by a change of group between neighbours, so the boxes of a group
        // have to stand together in the tab order, or its heading would be drawn again.
        if (g != group) {
            if (!place || *place != CellPlace::SameLine)
                newLine();
            else if (x > margin)
                x += 2 * gap; // a block going on in the same line stands apart
            group = g;
            // Two labels instead of one heading: SINOCAMPIPERSFISICA rewrites both with the kind
            // of subject and reaches them as 9 and 10 in testate3.
            if (g == QStringLiteral("PF")) {
                auto *t9 = kit::label(page, QStringLiteral("testate3_9"),
                                      QStringLiteral("PERSONE FISICHE"), {}, kit::sans(8.25, true));
                kit::paint(t9, Qt::black, CAPTION_COLOUR);
                t9->setGeometry(x, y, 130, lineHeight + 2);
                auto *t10 = kit::label(page, QStringLiteral("testate3_10"), QString(), {},
                                       kit::sans(8.25, true));
                t10->setFont(kit::sans(8.25, false));
                t10->setGeometry(x + 136, y, pageWidth - 2 * margin - 136, lineHeight + 2);
                testate3[9] = t9;
                testate3[10] = t10;
                y += lineHeight + std::max(lineGap, 2);
            } else if (g == QStringLiteral("DF")) {
                // Slot 25 of testate3 is this heading, not the caption of box 25; that is why the
                // captions stored further down, and the loop that greys them, leave out that
                // number.
                auto *t25 = kit::label(page, QStringLiteral("testate3_25"), DOMICILIO_ALTRI, {},
                                       kit::sans(8.25, true));
                kit::paint(t25, Qt::black, CAPTION_COLOUR);
                t25->setGeometry(x, y, pageWidth - 2 * margin, lineHeight + 2);
                testate3[25] = t25;
                y += lineHeight + std::max(lineGap, 2);
            } else if (!groupHeading(g).isEmpty()) {
                auto *h = kit::label(page, QStringLiteral("testata_%1").arg(g), groupHeading(g), {},
                                     kit::sans(8.25, true));
                kit::paint(h, Qt::black, CAPTION_COLOUR);
                h->setGeometry(x, y, pageWidth - 2 * margin, lineHeight + 2);
                y += lineHeight + std::max(lineGap, 2);
            }
        }

        // Width of the cell: the box and its buttons, or the caption when wider.
        int boxWidth = 0;
        QWidget *control = nullptr;
        QLabel *captionLabel = nullptr;
        const QString captionText = QString::fromUtf8(def->caption);
        int captionLines = 1;
        int cellWidth = 0;
        if (def->kind == Kind::F) {
            auto *c = new CheckBox(page);
            c->setObjectName(cell.name);
            c->setFont(captionFont);
            const int textWidth = captionMetrics.horizontalAdvance(captionText) + 24;
            // A caption that needs more than 330 pixels, tick square included, goes into a
            // wrapping label of its own, and the box keeps the text as its accessible name.
            if (textWidth <= 330) {
                c->setText(captionText);
                boxWidth = textWidth;
            } else {
                // Long captions wrap in a label beside an untitled box.
                c->setAccessibleName(captionText);
                boxWidth = 20;
                captionLabel = kit::label(page, QStringLiteral("Label_%1").arg(cell.name),
                                          captionText, {}, kit::sans(8.25, true));
                captionLabel->setWordWrap(true);
                captionLabel->setBuddy(c);
            }
            check1[n] = c;
            control = c;
            connect(c, &CheckBox::Click, this, [this, n] { onCheckClick(n); });
            c->installEventFilter(this);
        } else {
            auto *t = new EntryBox(page);
            t->setObjectName(cell.name);
            t->setFont(boxFont);
            t->setMaxLength(def->width);
            t->setAlignment(cover::rightAligned(n) ? Qt::AlignRight : Qt::AlignLeft);
            // The foot line holds two blocks: its long boxes show fewer characters (they scroll).
            const bool onFootLine = atFoot || (cellPlace(n) && *cellPlace(n) == CellPlace::Foot);
            // Widths are counted in characters, up to 30, or up to 24 on the foot line: a box for
            // 60 characters shows 30 of them, one for 16 shows all 16. The floor of 24 pixels
            // keeps one-character boxes from becoming too narrow.
            boxWidth = std::max(std::min(def->width, onFootLine ? 24 : 30) * charWidth + 10, 24);
            // Registered before wireTextBox runs, because that fetches the box from this map.
            text1[n] = t;
            control = t;
            wireTextBox(n);
        }
        int extrasWidth = 0;
        std::vector<QPushButton *> extraButtons;
        // The prefix of the name decides the kind of control. A name that fits none of the
        // branches would leave b null where its width is read, so a new kind of control needs a
        // branch of its own.
        for (const QString &extra : cell.extras) {
            QPushButton *b = nullptr;
            if (extra.startsWith(QStringLiteral("CMDAPRILIST_"))) {
                const int index = boxNumber(extra);
                b = kit::button(page, extra, QStringLiteral("..."), {});
                b->setFixedSize(smallButton, smallButton);
                cmdApriList[index] = b;
                connect(b, &QPushButton::clicked, this, [this, index] { onOpenList(index); });
            } else if (extra.startsWith(QStringLiteral("CMDHELP_"))) {
                const int index = boxNumber(extra);
                b = kit::button(page, extra, QStringLiteral("?"), {});
                b->setFixedSize(smallButton, smallButton);
                connect(b, &QPushButton::clicked, this, [this, index] { onHelp(index); });
            } else if (extra.startsWith(QStringLiteral("CMDCALCCERTIF_"))) {
                const int index = boxNumber(extra);
                b = kit::button(page, extra,
                                index == 0 ? QStringLiteral("Calcola Comunic.lav.dip")
                                           : QStringLiteral("Calcola Comunic.lav.aut"),
                                {});
                b->setFixedSize(b->sizeHint().width() + 6, smallButton + 2);
                connect(b, &QPushButton::clicked, this,
                        [this, index] { calcolaCertificazioni(index); });
            } else if (extra == QStringLiteral("Check_PF")) {
                checkPF = new CheckBox(QStringLiteral("Persona fisica"), page);
                checkPF->setObjectName(extra);
                checkPF->setFont(captionFont);
                checkPF->adjustSize();
                connect(checkPF, &CheckBox::Click, this, [this] { onCheckPF(); });
                extrasWidth += checkPF->width() + 8;
                // The vector holds push buttons, so an empty slot stands for checkPF, and the
                // placing code below reads it that way. The continue skips the width sum, which
                // would go through the null pointer.
                extraButtons.push_back(nullptr);
                continue;
            }
            extrasWidth += b->width() + 3;
            extraButtons.push_back(b);
        }
        if (def->kind == Kind::F) {
            cellWidth = boxWidth + extrasWidth;
            if (captionLabel) {
                const int labelWidth = 300;
                // An estimate from the length of the text: 600 pixels over 290 usable ones give 1
                // + 2 = 3 lines. The label's own heightForWidth corrects its height below when
                // more is needed.
                captionLines =
                    1 + captionMetrics.horizontalAdvance(captionText) / (labelWidth - 10);
                cellWidth += labelWidth;
            }
        } else {
            const int textWidth = captionMetrics.horizontalAdvance(captionText);
            // The caption may widen the cell up to 250 pixels and wraps beyond that: 400 pixels of
            // caption over a box of 100 make a cell of 250 with two caption lines.
            cellWidth = std::max(boxWidth + extrasWidth, std::min(textWidth, maxCaption));
            if (textWidth > cellWidth)
                captionLines = 2;
        }
        if (place && *place == CellPlace::Under && previous && def->kind != Kind::F) {
            // The second line of a signature: under the first, its caption over both.
            control->setGeometry(previous->x(), previous->y() + previous->height() + 2, boxWidth,
                                 boxHeight);
            // y is the top of the current line, so this is the distance from there to the lower
            // edge of the second box; without it the next line would be laid over that box. x
            // stays as it was, since the box takes no room in the line.
            rowHeight = std::max(rowHeight, control->y() + boxHeight - y);
            if (atFoot)
                foot.push_back(control);
            previous = control;
            continue;
        }
        if (place && (*place == CellPlace::NewLine || *place == CellPlace::Foot))
            newLine();
        // Set after the box was sized, which is why the width above also looks at the box's own
        // place: the box that opens the foot line would otherwise still get the wider limit.
        atFoot = atFoot || (place && *place == CellPlace::Foot);
        // Wraps when the cell would pass the right margin. A cell wider than the page is still
        // placed, at the start of a line of its own.
        if (x + cellWidth > pageWidth - margin)
            newLine();
        // Whatever belongs to the cell is collected here, because a later shift has to move box,
        // buttons and caption together.
        std::vector<QWidget *> cellWidgets{control};
        for (QPushButton *b : extraButtons)
            cellWidgets.push_back(b ? static_cast<QWidget *>(b) : checkPF);
        if (captionLabel)
            cellWidgets.push_back(captionLabel);

        int height = 0;
        if (def->kind == Kind::F) {
            // Check boxes stand on the line of the boxes, under the captions' line.
            const int top = y + lineHeight;
            control->setGeometry(x, top, boxWidth, boxHeight);
            int cx = x + boxWidth;
            if (captionLabel) {
                // A caption of several lines starts half a line higher, which brings it nearer the
                // middle of its box.
                captionLabel->setGeometry(
                    cx, y + lineHeight - (captionLines > 1 ? lineHeight / 2 : 0), 300,
                    std::max(captionLines * lineHeight + 4, captionLabel->heightForWidth(300)));
                cx += 300;
                height = std::max(lineHeight + boxHeight,
                                  captionLines * lineHeight + lineHeight / 2 + 4);
            } else {
                height = lineHeight + boxHeight;
            }
            for (std::size_t i = 0; i < extraButtons.size(); ++i) {
                QWidget *b = extraButtons[i] ? static_cast<QWidget *>(extraButtons[i]) : checkPF;
                b->move(cx + 3, top);
                cx += b->width() + 3;
            }
        } else {
            auto *cap = kit::label(page, QString(), captionText, {}, kit::sans(8.25, true));
            // The names and the members matter later: the captions kept in label2_6 and testate3
            // are enabled or greyed with the kind of subject, and those of boxes 43 and 44 are
            // found again by name in calcolaCertificazioni. The others are named after their box.
            if (n == 2) {
                cap->setObjectName(QStringLiteral("Label2_6"));
                label2_6 = cap;
            } else if ((n >= 11 && n <= 14) || (n >= 19 && n <= 29 && n != 25)) {
                cap->setObjectName(QStringLiteral("testate3_%1").arg(n));
                testate3[n] = cap;
            } else if (n == 43) {
                cap->setObjectName(QStringLiteral("testate4_28"));
            } else if (n == 44) {
                cap->setObjectName(QStringLiteral("testate4_27"));
            } else {
                cap->setObjectName(QStringLiteral("Label_%1").arg(cell.name));
            }
            cap->setWordWrap(captionLines > 1);
            cap->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
            // Wrapped lines stand at the label's line spacing, a little more than the font's
            // height.
            const int captionHeight = captionLines > 1 ? std::max(captionLines * lineHeight,
                                                                  cap->heightForWidth(cellWidth))
                                                       : lineHeight;
            cap->setGeometry(x, y, cellWidth, captionHeight);
            cellWidgets.push_back(cap);
            const int top = y + captionHeight;
            control->setGeometry(x, top, boxWidth, boxHeight);
            int cx = x + boxWidth;
            for (QPushButton *b : extraButtons) {
                QWidget *w = b ? static_cast<QWidget *>(b) : checkPF;
                w->move(cx + 3, top);
                cx += w->width() + 3;
            }
            height = captionHeight + boxHeight;
        }
        rowHeight = std::max(rowHeight, height);
        x += cellWidth + gap;
        previous = control;
        if (atFoot)
            foot.insert(foot.end(), cellWidgets.begin(), cellWidgets.end());
        if (place && *place == CellPlace::RightEnd) {
            rightRun.insert(rightRun.end(), cellWidgets.begin(), cellWidgets.end());
            // Neighbours that both belong at the right end stay in one run and are moved by the
            // same amount; shifting them one at a time would lay them over each other.
            const CellPlace *next =
                c + 1 < cells.size() ? cellPlace(boxNumber(cells[c + 1].name)) : nullptr;
            if (!next || *next != CellPlace::RightEnd) {
                // x has already moved past the last cell and its gap, so x - gap is the right edge
                // of the run. On a page 780 wide with x at 608, the run moves by 780 - 8 - 600 =
                // 172 pixels and ends at the margin.
                shift(rightRun, pageWidth - margin - (x - gap), 0);
                rightRun.clear();
                newLine();
            }
        }
    }
    if (!foot.empty()) {
        // 6100 is the page height set by IMPOSTAFRAME. The foot line was laid out right under the
        // rest and is now lowered until its bottom edge, y + rowHeight, meets the foot of the
        // page. On a page that is already full the distance would be negative, and max leaves the
        // line where it is.
        const int bottom = kit::pixelsY(6100) - margin / 2;
        shift(foot, 0, std::max(bottom - (y + rowHeight), 0));
    }
}

void FRONTESPIZIO::wireTextBox(int n)
{
    EntryBox *t = text1.at(n);
    t->setKeyPress([this, n](int &key) { onTextKeyPress(n, key); });
    // A mark set by a failed check goes away with the next change of the text.
    connect(t, &EntryBox::Change, this, [this, t] { unmark(t); });
    const Kind kind = cover::coverField(n)->kind;
    connect(t, &EntryBox::GotFocus, this, [this, t, kind] {
        // Date and month boxes hold a mask such as 00/00/0000, so the caret goes in front of it;
        // in the other boxes it goes behind the text.
        t->setSelStart(kind == Kind::D || kind == Kind::M ? 0 : int(t->text().size()));
        hideLookup();
    });
    // The filter is what runs the date check as a box is left. It is limited to these two kinds
    // because onTextLostFocus reads a box that is not a date as a month.
    if (kind == Kind::D || kind == Kind::M)
        t->installEventFilter(this);
}

void FRONTESPIZIO::buildBar(QWidget *central)
{
    frmBottoni = new QFrame(central);
    frmBottoni->setObjectName(QStringLiteral("Frmbottoni"));
    frmBottoni->setFrameShape(QFrame::Box);
    struct Bar
    {
        const char *name, *caption;
        int left, width;
    };
    const Bar bar[] = {
        {"cmdindietro", "Pagina precedente", 120, 1575},
        {"cmdavanti", "Pagina successiva", 1680, 1515},
        {"cmdfronprec", "Frontespizio precedente", 3210, 1875},
        {"cmdfronsuc", "Frontespizio successivo", 5100, 1875},
        {"cmdselprec", "Altra dichiarazione", 6990, 1695},
        {"cmduscita_0", "Uscita", 8700, 1515},
        {"cmdmemorizza", "Memorizza", 10230, 1485},
    };
    for (const Bar &b : bar) {
        auto *w = kit::button(frmBottoni, QString::fromLatin1(b.name),
                              QString::fromLatin1(b.caption), {});
        kit::place(w, b.left, 240, b.width, 585);
        // Lets eventFilter close an open look-up when the focus reaches a button of the bar.
        w->installEventFilter(this);
    }
    // Finds the buttons by the names in the table above, so the spellings in both places must
    // match.
    auto find = [this](const char *name) {
        return frmBottoni->findChild<QPushButton *>(QString::fromLatin1(name));
    };
    cmdFronPrec = find("cmdfronprec");
    cmdFronSuc = find("cmdfronsuc");
    connect(find("cmdindietro"), &QPushButton::clicked, this, [this] { onPageButton(false); });
    connect(find("cmdavanti"), &QPushButton::clicked, this, [this] { onPageButton(true); });
    connect(cmdFronPrec, &QPushButton::clicked, this, [this] { onMoveDeclaration(false); });
    connect(cmdFronSuc, &QPushButton::clicked, this, [this] { onMoveDeclaration(true); });
    connect(find("cmdselprec"), &QPushButton::clicked, this, [this] { onOtherDeclaration(); });
    connect(find("cmduscita_0"), &QPushButton::clicked, this, [this] { onExit(0); });
    connect(find("cmdmemorizza"), &QPushButton::clicked, this, [this] { onStore(); });
}

void FRONTESPIZIO::buildHeading(QWidget *central)
{
    frmTestata = new QFrame(central);
    frmTestata->setObjectName(QStringLiteral("Frmtestata"));
    frmTestata->setFrameShape(QFrame::Box);
    auto make = [this](const char *name, const QString &text, int left, int width, bool value) {
        QLabel *l =
            kit::label(frmTestata, QString::fromLatin1(name), text, {}, kit::sans(8.25, true));
        l->setFrameShape(QFrame::Box);
        kit::paint(l, Qt::black, value ? VALUE_COLOUR : CAPTION_COLOUR);
        kit::place(l, left, 210, width, 285);
        return l;
    };
    QLabel *d = make("Label2_3", QStringLiteral("Dichiarante"), 120, 945, false);
    d->setFont(kit::windowsFont(QStringLiteral("Times New Roman"), 8.25));
    d->setAlignment(Qt::AlignCenter);
    // The three value labels are kept as members because IMPOSTATESTATA and onInsertCommand
    // rewrite them for the declaration on screen.
    labCOGNODEN = make("LabCOGNODEN", QString(), 1080, 6765, true);
    labCOGNODEN->setFont(kit::courier());
    make("Label5", QStringLiteral("C.F."), 7860, 435, false);
    labCF = make("LabCF", QString(), 8310, 2115, true);
    labCF->setFont(kit::courier());
    make("Label8", QStringLiteral("Ditta "), 10440, 495, false);
    labAZI = make("LabAZI", QString(), 10950, 615, true);
    labAZI->setFont(kit::courier());
}

void FRONTESPIZIO::buildLookup(QWidget *central)
{
    // One pop-up serves the pickers of the pages. LISTAATTIVA says which of them it is showing,
    // and onOpenList refills, moves and resizes it at each opening.
    framecodif = new QFrame(central);
    framecodif->setObjectName(QStringLiteral("Framecodif"));
    framecodif->setFrameShape(QFrame::Box);
    kit::paint(framecodif, Qt::black, WINDOW_COLOUR);
    labTabmin =
        kit::label(framecodif, QStringLiteral("LabTabmin"), QString(), {}, kit::sans(8.25, true));
    labTabmin->setFont(kit::courier(9.75, true));
    labTabmin->setFrameShape(QFrame::Box);
    listTabmin = kit::lookUpList(framecodif, QStringLiteral("ListTabmin"), {},
                                 [this](int row) { onChooseLine(row); });
    // Needed for Escape, which eventFilter turns into closing the list.
    listTabmin->installEventFilter(this);
    framecodif->hide();
}

// ---------------------------------------------------------------------------------------------
// Load, frames, close.

void FRONTESPIZIO::Form_Load()
{
    // The order counts: the database is opened before APRITAB opens its tables, and the tables
    // before the list is read for the first time.
    commonStartUp();
    openDatabaseOrEnd(caption());
    IMPOSTAFRAME();
    SistemaTabIndex();
    APRITAB();
    // Held at 0 while the first order button is ticked, because ticking it runs onOrder, which
    // would then read the list in addition to the call below.
    SWFORMCARICATO = 0;
    option2[0]->setChecked(true);
    LISTADICHIARAZIONI();
    SWFORMCARICATO = 1;
    // The insertion panel starts for a subject that is not a natural person: the denomination is
    // open, and the captions of surname and name are greyed.
    checkPFINS->setValue(0);
    textDENOM->setEnabled(true);
    insertLabels.at(8)->setEnabled(true);
    insertLabels.at(9)->setEnabled(false);
    insertLabels.at(10)->setEnabled(false);
    LISTAATTIVA = 0;
    SWVARIAZ = 0;
    SWESITO = 0;
}

void FRONTESPIZIO::APRITAB()
{
    // The tables are kept open between actions, and the current record of RSFRONTESPIZIO is shared
    // by loading, paging and storing.
    RSFRONTESPIZIO = DATABASE.openTable(QStringLiteral("FRONTESPIZIO"));
    // Seeks through this index pass company code and fiscal code, in that order. onInsertCommand
    // leaves the index for a moment and has to come back to it.
    RSFRONTESPIZIO.setIndex(QStringLiteral("CHIAVE"));
    // These three tables are read from end to end for their pick lists and not searched, so no
    // index is chosen for them.
    RSTABMIN_SA = DATABASE.openTable(QStringLiteral("TABMIN_SA"));
    RSTABMIN_SB = DATABASE.openTable(QStringLiteral("TABMIN_SB"));
    RSTABMIN_SC = DATABASE.openTable(QStringLiteral("TABMIN_SC"));
    RSTABMIN_PROV = DATABASE.openTable(QStringLiteral("TABMIN_PROV"));
    // provinceKnown seeks a province code through this index.
    RSTABMIN_PROV.setIndex(QStringLiteral("CHIAVE"));
    RSTABCOMUNI = DATABASE.openTable(QStringLiteral("TABCOMUNI"));
    RSTABCOMUNI.setIndex(QStringLiteral("CHIAVE"));
    RSTABMIN_SG = DATABASE.openTable(QStringLiteral("TABMIN_SG"));
    RSTABMIN_SG.setIndex(QStringLiteral("CHIAVE2"));
}

void FRONTESPIZIO::CHIUDITAB()
{
    kit::closeTables({&RSFRONTESPIZIO, &RSTABMIN_SA, &RSTABMIN_SB, &RSTABMIN_SC, &RSTABMIN_PROV});
}

void FRONTESPIZIO::closeTables()
{
    CHIUDITAB();
}

void FRONTESPIZIO::IMPOSTAFRAME()
{
    // Runs from the constructor and again from Form_Load. The frames get fixed places in twips;
    // the pages and the list frame share the corner at 120, 900, so showing one goes with hiding
    // the other.
    for (int n = 0; n < 4; ++n) {
        QGroupBox *page = pages[std::size_t(n)];
        page->setTitle(QStringLiteral(" Pagina (%1 di 4) ").arg(n + 1));
        page->hide();
        kit::place(page, 120, 900, 11745, 6100);
    }
    kit::place(frmBottoni, 120, 7000, 11745, 915);
    frmBottoni->hide();
    kit::place(frmInserimento, 6720, 660, 4845, 3375);
    frmInserimento->hide();
    if (frameCambiaCf) {
        kit::place(frameCambiaCf, 6720, 660, 4845, 3555);
        frameCambiaCf->hide();
    }
    // Looked up by name inside another frame, so it can be null.
    if (label2_15)
        label2_15->hide();
    // The one frame left visible: the window opens on the list.
    kit::place(frmSelezione, 120, 900, 11745, 5955);
    frmSelezione->show();
    kit::place(frmTestata, 120, 210, 11745, 615);
    frmTestata->hide();
    label3->hide();
}

void FRONTESPIZIO::SistemaTabIndex()
{
    // Chains the controls in pairs, in the order of cover::tabOrder. A name without a control is
    // stepped over and the chain goes on from the last one found, so one missing control does not
    // break it.
    QWidget *previous = nullptr;
    for (const char *name : cover::tabOrder()) {
        QWidget *w = findChild<QWidget *>(QString::fromLatin1(name));
        if (!w)
            continue;
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    // The "?" of the exceptional events has no place of its own: it follows the placed ones.
    if (QWidget *help = findChild<QWidget *>(QStringLiteral("CMDHELP_2")); help && previous)
        setTabOrder(previous, help);
}

void FRONTESPIZIO::IMPOSTATESTATA()
{
    // Reads the record RSFRONTESPIZIO stands on, so a seek or move must have succeeded before. It
    // also sets CODAZIATTUALE and CFDATTUALE, the key under which the store will look for the
    // declaration.
    QString name = u' ' + vb::Trim(RSFRONTESPIZIO.text(QStringLiteral("FR_3")));
    // A filled FR_14 marks a natural person, as writeCoverPage empties it for other subjects. The
    // surname in FR_3 is then followed by the name in FR_2.
    if (!vb::Trim(RSFRONTESPIZIO.text(QStringLiteral("FR_14"))).isEmpty())
        name += u' ' + vb::Trim(RSFRONTESPIZIO.text(QStringLiteral("FR_2")));
    CODAZIATTUALE = RSFRONTESPIZIO.text(QStringLiteral("CODAZI"));
    CFDATTUALE = RSFRONTESPIZIO.text(QStringLiteral("CFD"));
    // A copy the reload recorded says so beside its name.
    labCOGNODEN->setText(name + loadedcopy::copyMark(DATABASE, CODAZIATTUALE, CFDATTUALE));
    labCF->setText(u' ' + CFDATTUALE);
    labAZI->setText(u' ' + CODAZIATTUALE);
    labCOGNODEN->repaint();
    labCF->repaint();
    labAZI->repaint();
}

void FRONTESPIZIO::MESSAGGIOVARIAZ()
{
    // Callers read the outcome from RISPOSTA and SWESITO: they stay where they are on Cancel, and
    // on Yes when SWESITO is 1. No drops the changes by clearing the flag, while the boxes keep
    // their text until something else is loaded.
    RISPOSTA = askToSaveChanges(caption());
    if (RISPOSTA == vbYes) {
        MEMORIZZADATI();
        // A refused store leaves the changes pending, so the question comes again at the next
        // attempt to leave.
        if (SWESITO != 1)
            SWVARIAZ = 0;
    } else if (RISPOSTA == vbNo) {
        SWVARIAZ = 0;
        SWESITO = 0;
    }
}

void FRONTESPIZIO::RITORNASELEZDIC()
{
    // Read first: if the query fails, the exception leaves the pages on screen as they are.
    LISTADICHIARAZIONI();
    frmInserimento->hide();
    // Shown before the pages are hidden, so that the list can take the focus from a box on them.
    frmSelezione->show();
    for (QGroupBox *page : pages)
        page->hide();
    frmBottoni->hide();
    frmTestata->hide();
    hideLookup();
    // The rebuilt list has no line chosen: it holds the focus with none current.
    focusList();
}

void FRONTESPIZIO::focusList()
{
    kit::giveFocus(list1);
    // The buttons that act on the chosen line follow the line the list now shows, as after a
    // click on it.
    if (focusWidget() == list1)
        onListClick();
}

void FRONTESPIZIO::showPage(int page, QWidget *focus)
{
    // The focus widget may be null: failBox passes none and sets the focus itself once its message
    // is closed.
    for (int i = 0; i < 4; ++i)
        pages[std::size_t(i)]->setVisible(i == page - 1);
    // A tick box given the focus shows its mark.
    kit::giveFocus(focus);
}

void FRONTESPIZIO::showCoverPage()
{
    frmBottoni->show();
    frmTestata->show();
    showPage(1, Check1(4));
    // Hidden after a box of the page has the focus; hiding it earlier would leave Qt to pick some
    // other control.
    frmSelezione->hide();
}

void FRONTESPIZIO::hideLookup()
{
    // Put away from within its list (a click on a page), the pop-up hands the focus back to the
    // picker that opened it, as Escape does: the box is not entered without a choice, and the next
    // key does not land unseen in whatever control follows the list.
    kit::dismissLookUp(framecodif, listTabmin, lookUpPicker());
}

QWidget *FRONTESPIZIO::lookUpPicker() const
{
    // LISTAATTIVA keeps its value after the pop-up closes, so this is the picker used last. An
    // index without a button gives nullptr.
    const auto picker = cmdApriList.find(LISTAATTIVA);
    return picker == cmdApriList.end() ? nullptr : picker->second;
}

void FRONTESPIZIO::mark(QWidget *box)
{
    // Yellow shows the box a check stopped at. unmark takes it back to black on white at the next
    // change of the text, at the next run of the checks, or when a declaration is loaded.
    kit::paint(box, kit::colour::black, kit::colour::yellow);
}

void FRONTESPIZIO::unmark(QWidget *box)
{
    kit::paint(box, kit::colour::black, kit::colour::white);
}

// An engine error met while the user works (a database held by another workstation, a damaged
// file): reported, and the window stays as it was, with what was typed still on screen.
bool FRONTESPIZIO::guarded(const std::function<void()> &handler)
{
    // The result is false when the handler ended in an error; onExit relies on that to keep the
    // window open.
    return kit::guard(caption(), handler, cover::cascadeErrorText);
}

void FRONTESPIZIO::reportError(const std::exception &error)
{
    MsgBox(cover::cascadeErrorText(error), vbCritical + vbOKOnly, caption());
}

// ---------------------------------------------------------------------------------------------
// The list of declarations.

void FRONTESPIZIO::LISTADICHIARAZIONI()
{
    // In the order of the option buttons: the number of the ticked one picks the query, and with
    // none ticked the list is ordered by company code.
    static const char *const selects[] = {
        "SELECT * FROM frontespizio order by codazi",
        "SELECT * FROM frontespizio order by cfd",
        "SELECT * FROM frontespizio order by fr_3,fr_2",
    };
    int order = 0;
    for (int i = 0; i < 3; ++i) {
        if (option2[std::size_t(i)]->isChecked())
            order = i;
    }
    // Filling the list would otherwise send currentRowChanged and run onListClick on half-built
    // lines.
    const QSignalBlocker block(list1);
    list1->clear();
    list1->addItem(BANNER);
    RSSQL2 = DATABASE.openQuery(QString::fromLatin1(selects[order]));
    if (RSSQL2.recordCount() > 0) {
        for (RSSQL2.moveFirst(); !RSSQL2.eof(); RSSQL2.moveNext()) {
            QString name = vb::Trim(RSSQL2.text(QStringLiteral("FR_3")));
            if (!vb::Trim(RSSQL2.text(QStringLiteral("FR_14"))).isEmpty())
                name += u' ' + vb::Trim(RSSQL2.text(QStringLiteral("FR_2")));
            // A copy the reload made is told from its original here too, before it is deleted
            // or merged.
            const QString codazi = RSSQL2.text(QStringLiteral("CODAZI"));
            // The line must keep this layout, because onListDoubleClick cuts the key out of it
            // again: the company code from columns 1 to 3, the fiscal code from columns 5 to 20.
            // The code is put into its key form for that reason.
            const QString cfd = cover::fiscalKey(RSSQL2.text(QStringLiteral("CFD")));
            list1->addItem(loadedcopy::listLine(list1, DATABASE, codazi,
                                                RSSQL2.text(QStringLiteral("CFD")),
                                                codazi + u' ' + cfd + u' ' + name));
        }
    }
    RSSQL2.close();
    // No line is chosen after a rebuild, so the buttons do not act on a declaration that merely
    // moved into the row of the old one.
    list1->setCurrentRow(-1);
    list1->clearSelection();
}

void FRONTESPIZIO::onOrder(int)
{
    if (SWFORMCARICATO != 1)
        return;
    guarded([&] { LISTADICHIARAZIONI(); });
}

void FRONTESPIZIO::onListClick()
{
    // A click in the list gives up an insertion that was begun. Row 0 is the line for a new
    // declaration, which can be neither deleted nor recoded, so both buttons go off there; with no
    // line current they keep their state.
    frmInserimento->hide();
    if (list1->currentRow() < 0)
        return;
    const bool declaration = list1->currentRow() > 0;
    cmdCancella->setEnabled(declaration);
    cmdCambia->setEnabled(declaration);
}

void FRONTESPIZIO::onListDoubleClick()
{
    frmInserimento->hide();
    QListWidgetItem *item = list1->currentItem();
    if (!item || vb::Trim(item->text()).isEmpty())
        return;
    if (list1->currentRow() == 0) {
        // The panel is kept between uses, so its texts and marks are cleared before it is shown
        // again.
        for (EntryBox *b : {textCF, textAZI, textCOGNO, textNOME, textDENOM}) {
            unmark(b);
            b->setText(QString());
        }
        checkPFINS->setValue(0);
        frmInserimento->show();
        frmInserimento->raise();
        textAZI->setFocus();
        // The pages may still hold the data of the declaration shown last. onInsertCommand fills
        // boxes 2 and 3 at most, so the rest has to be cleared here.
        PULISCICAMPI();
        return;
    }
    const QString line = item->text();
    try {
        // Mid counts from 1: after a code of three characters and one blank, the fiscal code
        // begins at column 5.
        RSFRONTESPIZIO.seek({vb::Left(line, 3), vb::Mid(line, 5, 16)});
        // The list is older than the archive: another program took the declaration away or
        // changed its code since it was read.
        if (RSFRONTESPIZIO.noMatch()) {
            kit::declarationGone(caption(), vb::Left(line, 3), vb::Mid(line, 5, 16));
            RITORNASELEZDIC();
            return;
        }
        IMPOSTATESTATA();
        // Comes before CARICADATI for what loading does not reset: the answers in CAMPIFORZATI,
        // which were given for the declaration shown before.
        PULISCICAMPI();
        CARICADATI();
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    // Reached when the load went through; after an error the list stays on screen.
    showCoverPage();
}

// ---------------------------------------------------------------------------------------------
// New declaration.

void FRONTESPIZIO::onCheckPFINS()
{
    // Switches the panel between surname with name and denomination. The three texts are emptied,
    // so nothing typed for one kind of subject is left in a locked box of the other.
    const bool person = checkPFINS->value() == 1;
    textDENOM->setEnabled(!person);
    insertLabels.at(8)->setEnabled(!person);
    textCOGNO->setEnabled(person);
    textNOME->setEnabled(person);
    insertLabels.at(10)->setEnabled(person);
    insertLabels.at(9)->setEnabled(person);
    textDENOM->setText(QString());
    textCOGNO->setText(QString());
    textNOME->setText(QString());
}

void FRONTESPIZIO::onTextAziLostFocus()
{
    // Brings the code to its key form as the box is left, so the user sees what will be compared
    // and stored.
    textAZI->setText(cover::companyKey(textAZI->text()));
}

// A company code is one number space for declarations and withholding agents: a code already
// held by either would later make one declaration's deletion remove another's payees.
bool FRONTESPIZIO::companyCodeInUse(const QString &code, QString &holder)
{
    // holder is written when the answer is true and left untouched otherwise. An invalid or null
    // result means that no row holds the code. The ordering makes the message name the same holder
    // each time when several rows share the code.
    const QVariant declaration = DATABASE.scalar(
        QStringLiteral("SELECT CFD FROM FRONTESPIZIO WHERE CODAZI = ? ORDER BY CFD"), {code});
    if (declaration.isValid() && !declaration.isNull()) {
        holder = QStringLiteral("Attenzione !!! Codice azienda ") + code +
                 QStringLiteral(" gia' utilizzato dalla dichiarazione con codice fiscale ") +
                 vb::Trim(declaration.toString());
        return true;
    }
    const QVariant agent = DATABASE.scalar(
        QStringLiteral("SELECT CFS FROM ANAGSOSTITUTI WHERE CODAZI = ? ORDER BY CFS"), {code});
    if (agent.isValid() && !agent.isNull()) {
        holder = QStringLiteral("Attenzione !!! Codice azienda ") + code +
                 QStringLiteral(" gia' utilizzato dal sostituto d'imposta con codice fiscale ") +
                 vb::Trim(agent.toString());
        return true;
    }
    return false;
}

void FRONTESPIZIO::onInsertCommand(int index)
{
    // 1 is the cancel button. The typed text stays in the hidden panel and is cleared when it is
    // next opened.
    if (index == 1) {
        frmInserimento->hide();
        return;
    }
    try {
        // Marks and focuses the box before the message appears, so the user sees which one it is
        // about.
        auto refuse = [this](EntryBox *box, const QString &text) {
            mark(box);
            box->setFocus();
            MsgBox(text, vbInformation + vbOKOnly, caption());
        };
        const QString cf = textCF->text();
        // The full key is tested before the fiscal code alone, so an identical declaration gets
        // its own message.
        RSFRONTESPIZIO.seek({cover::companyKey(textAZI->text()), cover::fiscalKey(cf)});
        if (!RSFRONTESPIZIO.noMatch()) {
            MsgBox(QStringLiteral("Dichiarazione esistente !!!!"), vbCritical + vbOKOnly,
                   caption());
            return;
        }
        // CHIAVECFD finds a fiscal code under whatever company code it stands. The answer is kept
        // in cfTaken before the index goes back to CHIAVE.
        RSFRONTESPIZIO.setIndex(QStringLiteral("CHIAVECFD"));
        RSFRONTESPIZIO.seek({cover::fiscalKey(cf)});
        const bool cfTaken = !RSFRONTESPIZIO.noMatch();
        RSFRONTESPIZIO.setIndex(QStringLiteral("CHIAVE"));
        if (cfTaken) {
            refuse(textCF, QStringLiteral(
                               "Attenzione !!! Frontespizio gia' esistente con codice fiscale ") +
                               vb::Trim(cf));
            return;
        }
        // An empty code passes here and is refused further down, after the company code has been
        // checked.
        if (!vb::Trim(cf).isEmpty()) {
            // A numeric text is taken as a VAT number and must have 11 characters, another text as
            // a fiscal code with 16. A wrong length is refused outright, while a failed formal
            // check, reported as 1, can be overridden by the user.
            if (vb::IsNumeric(cf)) {
                if (vb::Trim(cf).size() != 11) {
                    refuse(textCF, QStringLiteral("Lunghezza partita IVA errata"));
                    return;
                }
                if (CONTROLLAPIVA(vb::Trim(cf)) == 1 &&
                    MsgBox(QStringLiteral("Partita IVA formalmente errata") + CR + CR +
                               QStringLiteral("Vuoi proseguire ugualmente ?"),
                           vbQuestion + vbYesNo, caption()) != vbYes) {
                    mark(textCF);
                    textCF->setFocus();
                    return;
                }
            } else {
                if (vb::Trim(cf).size() != 16) {
                    refuse(textCF, QStringLiteral("Lunghezza codice fiscale errata"));
                    return;
                }
                if (CONTROLLACODFISC(vb::Trim(cf)) == 1 &&
                    MsgBox(QStringLiteral("Codice fiscale formalmente errato") + CR + CR +
                               QStringLiteral("Vuoi proseguire ugualmente"),
                           vbInformation + vbYesNo, caption()) != vbYes) {
                    mark(textCF);
                    textCF->setFocus();
                    return;
                }
            }
        }
        // Repeated here because the checks, the labels and CODAZIATTUALE take the text straight
        // from the box.
        textAZI->setText(cover::companyKey(textAZI->text()));
        // An empty code and a code of zeros both read as 0 and are refused.
        if (vb::Val(vb::Trim(textAZI->text())) == 0) {
            refuse(textAZI, QStringLiteral("Inserire ") + insertLabels.at(0)->text());
            return;
        }
        QString holder;
        if (companyCodeInUse(textAZI->text(), holder)) {
            refuse(textAZI, holder);
            return;
        }
        if (vb::Trim(textCF->text()).isEmpty()) {
            refuse(textCF, QStringLiteral("Inserire ") + insertLabels.at(1)->text());
            return;
        }
        const bool person = checkPFINS->value() == 1;
        if (person) {
            if (vb::Trim(textCOGNO->text()).isEmpty()) {
                refuse(textCOGNO, QStringLiteral("Inserire ") + insertLabels.at(10)->text());
                return;
            }
            if (vb::Trim(textNOME->text()).isEmpty()) {
                refuse(textNOME, QStringLiteral("Inserire ") + insertLabels.at(9)->text());
                return;
            }
        } else if (vb::Trim(textDENOM->text()).isEmpty()) {
            refuse(textDENOM, QStringLiteral("Inserire ") + insertLabels.at(8)->text());
            return;
        }

        // The checks are over; from here on the declaration exists on screen alone. Box 3 takes
        // the surname or the denomination, box 2 the name.
        if (person) {
            labCOGNODEN->setText(vb::Trim(textCOGNO->text()) + u' ' + vb::Trim(textNOME->text()));
            Text1(3)->setText(textCOGNO->text());
            Text1(2)->setText(textNOME->text());
        } else {
            labCOGNODEN->setText(vb::Trim(textDENOM->text()));
            Text1(3)->setText(textDENOM->text());
        }
        // Set before SINOCAMPIPERSFISICA, which opens and locks the boxes by it.
        SWPERSFISICA = person ? 1 : 0;
        testate3.at(25)->setText(person ? DOMICILIO_PF : DOMICILIO_ALTRI);
        labCF->setText(textCF->text());
        labAZI->setText(textAZI->text());
        CODAZIATTUALE = textAZI->text();
        CFDATTUALE = textCF->text();
        SINOCAMPIPERSFISICA();
        // Tells MEMORIZZADATI to expect no record under this key and to add one. Paging is locked
        // until then, because the table has no position for a declaration that is not yet stored.
        SWNUOVO = 1;
        cmdFronPrec->setEnabled(false);
        cmdFronSuc->setEnabled(false);
        showCoverPage();
        frmInserimento->hide();
    } catch (const std::exception &e) {
        // A seek may have failed while CHIAVECFD was selected, and the other seeks pass company
        // code and fiscal code, which need CHIAVE.
        RSFRONTESPIZIO.setIndex(QStringLiteral("CHIAVE"));
        reportError(e);
    }
}

// ---------------------------------------------------------------------------------------------
// The cover-page record.

void FRONTESPIZIO::PULISCICAMPI()
{
    // Forgets which doubtful fiscal codes the user chose to keep, so fiscalCodeChecks asks about
    // them again.
    CAMPIFORZATI.fill(0);
    for (const cover::FieldDef &f : cover::coverFields()) {
        if (f.kind == Kind::F) {
            Check1(f.number)->setValue(0);
        } else {
            EntryBox *t = Text1(f.number);
            unmark(t);
            t->setText(cover::clearedText(f.kind));
        }
    }
    // Reset last, so that changes made by the clearing itself do not count as the user's.
    SWVARIAZ = 0;
}

void FRONTESPIZIO::CARICADATI()
{
    // Remembered so that MEMORIZZADATI can tell this record from another one made later under the
    // same key.
    loadedIdentity = RSFRONTESPIZIO.identity();
    for (const cover::FieldDef &f : cover::coverFields()) {
        if (f.kind == Kind::F) {
            Check1(f.number)->setValue(0);
        } else {
            unmark(Text1(f.number));
            Text1(f.number)->setText(cover::clearedText(f.kind));
        }
    }
    for (const cover::FieldDef &f : cover::coverFields()) {
        const QVariant stored = RSFRONTESPIZIO.value(cover::fieldName(f.number));
        if (f.kind == Kind::F)
            Check1(f.number)->setValue(cover::shownText(f, stored) == QStringLiteral("1") ? 1 : 0);
        else
            Text1(f.number)->setText(cover::shownText(f, stored));
    }
    // The kind of subject is derived from FR_14 and not read from a field of its own. The flag is
    // set before SINOCAMPIPERSFISICA, which fits boxes, captions and pickers to it.
    if (!RSFRONTESPIZIO.text(QStringLiteral("FR_14")).isEmpty()) {
        SWPERSFISICA = 1;
        testate3.at(25)->setText(DOMICILIO_PF);
    } else {
        SWPERSFISICA = 0;
        testate3.at(25)->setText(DOMICILIO_ALTRI);
    }
    SINOCAMPIPERSFISICA();
    SWVARIAZ = 0;
}

void FRONTESPIZIO::MEMORIZZADATI()
{
    // CONTROLLOCAMPI shows its own messages and leaves SWESITO at 1 when a check fails, so there
    // is nothing to add here.
    CONTROLLOCAMPI();
    if (SWESITO == 1)
        return;
    // Taken from the remembered key and not from the page; the search, the new record and a later
    // reload all use these normalised forms.
    const QString codazi = cover::companyKey(CODAZIATTUALE);
    const QString cfd = cover::fiscalKey(CFDATTUALE);
    // What the store found under the write lock that keeps it from writing.
    enum class Refused { No, Gone, MadeAgain, KeyTaken, CodeTaken };
    Refused refused = Refused::No;
    QString holder;
    try {
        // The cover page is looked for, compared and written under one write lock: another
        // program's commit lands before the store, which then sees it, or after it.
        db::Transaction transaction(DATABASE);
        RSFRONTESPIZIO.seek({codazi, cfd});
        // With SWNUOVO at 0 the record must be there and be the one that was loaded; with SWNUOVO
        // at 1 it must be absent and its company code free. A missing record therefore leads to
        // Gone for a declaration already stored, and to the company code check for a new one.
        if (RSFRONTESPIZIO.noMatch() && SWNUOVO != 1) {
            // A declaration on screen that another program deleted, merged into another or moved
            // to another fiscal code meanwhile is not made again from the page: it would stand
            // with its old counters and none of its rows.
            refused = Refused::Gone;
        } else if (!RSFRONTESPIZIO.noMatch() && SWNUOVO != 1 &&
                   RSFRONTESPIZIO.identity() != loadedIdentity) {
            // The declaration on screen was deleted and another made under its key meanwhile
            // (typed anew, or its new export imported): the page's counters and marks are the old
            // declaration's and never go over the new one.
            refused = Refused::MadeAgain;
        } else if (!RSFRONTESPIZIO.noMatch() && SWNUOVO == 1) {
            // A new declaration whose key another workstation stored meanwhile: the page does not
            // write over the cover page it never showed.
            refused = Refused::KeyTaken;
        } else if (RSFRONTESPIZIO.noMatch() && companyCodeInUse(codazi, holder)) {
            // The code was taken since the declaration was begun (another workstation, a reload
            // under a free code): two cover pages never stand under one code.
            refused = Refused::CodeTaken;
        }
        // In the refused cases nothing is written and commit is not called.
        if (refused == Refused::No) {
            writeCoverPage(codazi, cfd);
            transaction.commit();
        }
    } catch (...) {
        // A failed update must not leave the recordset half-way through an edit.
        try {
            // A second failure here is swallowed, so that the first error is the one reported.
            RSFRONTESPIZIO.cancelUpdate();
        } catch (...) {
        }
        // Set before the error is sorted, so callers see a failed store whether it is reported
        // here or passed on.
        SWESITO = 1;
        try {
            // Rethrown to get at the exception as an object: refusedStore takes the conflicts it
            // recognises, and other errors go on to guarded in the calling handler.
            throw;
        } catch (const std::exception &e) {
            // Another program changed the declaration since it was loaded: nothing is stored.
            if (kit::refusedStore(e, caption(), [this, codazi, cfd] { reloadStored(codazi, cfd); }))
                return;
            throw;
        }
    }
    // The boxes come once the write lock is given back.
    switch (refused) {
    case Refused::No:
        break;
    case Refused::Gone:
        SWESITO = 1;
        kit::reportNotRun(caption(), kit::notRun::store,
                          archive::goneError(QStringLiteral("La dichiarazione")));
        return;
    case Refused::MadeAgain:
        SWESITO = 1;
        if (kit::askLoadMadeAgain(caption(), archive::declarationMadeAgainQuestion(codazi, cfd)))
            reloadStored(codazi, cfd);
        return;
    case Refused::KeyTaken:
        SWESITO = 1;
        kit::refusedStore(caption(), true, [this, codazi, cfd] { reloadStored(codazi, cfd); });
        return;
    case Refused::CodeTaken:
        SWESITO = 1;
        MsgBox(holder, vbInformation + vbOKOnly, caption());
        return;
    }
    SWVARIAZ = 0;
    // The declaration is in the table now, so paging from it works again.
    if (SWNUOVO == 1) {
        SWNUOVO = 0;
        cmdFronPrec->setEnabled(true);
        cmdFronSuc->setEnabled(true);
    }
    // Sought again so that the screen shows what was stored and CARICADATI takes the record's
    // present identity, against which the next store compares.
    RSFRONTESPIZIO.seek({codazi, cfd});
    if (!RSFRONTESPIZIO.noMatch()) {
        IMPOSTATESTATA();
        CARICADATI();
    }
    CODAZIATTUALE = RSFRONTESPIZIO.text(QStringLiteral("CODAZI"));
    CFDATTUALE = RSFRONTESPIZIO.text(QStringLiteral("CFD"));
}

void FRONTESPIZIO::writeCoverPage(const QString &codazi, const QString &cfd)
{
    // Relies on the seek just made by MEMORIZZADATI: noMatch still tells whether to add or to
    // edit. The key is written for a new record alone.
    if (RSFRONTESPIZIO.noMatch()) {
        RSFRONTESPIZIO.addNew();
        RSFRONTESPIZIO.setValue(QStringLiteral("CODAZI"), codazi);
        RSFRONTESPIZIO.setValue(QStringLiteral("CFD"), cfd);
    } else {
        RSFRONTESPIZIO.edit();
    }
    // Empties the boxes that do not apply to the kind of subject, on screen as well, so that text
    // left in a locked box is not stored. Boxes 20 and 25 hold months, 13 and 19 dates, so they
    // get their zero masks instead of the empty text.
    if (SWPERSFISICA == 1) {
        Text1(20)->setText(QStringLiteral("00/0000"));
        Text1(25)->setText(QStringLiteral("00/0000"));
        for (int n : {21, 22, 23, 24, 26, 27, 28, 29})
            Text1(n)->setText(QString());
    } else {
        for (int n : {2, 11, 12, 14})
            Text1(n)->setText(QString());
        Text1(13)->setText(QStringLiteral("00/00/0000"));
        Text1(19)->setText(QStringLiteral("00/00/0000"));
    }
    // Check boxes become 1 or 0, boxes 2 and 3 go in as they stand on screen, and the others pass
    // through storedText. This has to follow the emptying above, since the values are read from
    // the boxes.
    for (const cover::FieldDef &f : cover::coverFields()) {
        QString value;
        if (f.kind == Kind::F)
            value = Check1(f.number)->value() == 1 ? QStringLiteral("1") : QStringLiteral("0");
        else if (f.number <= 3)
            value = Text1(f.number)->text();
        else
            value = cover::storedText(f, Text1(f.number)->text());
        RSFRONTESPIZIO.setValue(cover::fieldName(f.number), value);
    }
    // The values set above reach the table with this call; if something before it throws,
    // MEMORIZZADATI cancels the edit.
    RSFRONTESPIZIO.update();
}

void FRONTESPIZIO::reloadStored(const QString &codazi, const QString &cfd)
{
    RSFRONTESPIZIO.seek({codazi, cfd});
    // The declaration may have gone while the box waited: the typed page stays, unstored.
    if (RSFRONTESPIZIO.noMatch())
        return;
    // Replaces what was typed with the stored declaration, in the same three steps as opening it
    // from the list, so the answers kept in CAMPIFORZATI go as well.
    IMPOSTATESTATA();
    PULISCICAMPI();
    CARICADATI();
    // A new key stored meanwhile by another workstation: its cover page is the page's from now on.
    if (SWNUOVO == 1) {
        SWNUOVO = 0;
        cmdFronPrec->setEnabled(true);
        cmdFronSuc->setEnabled(true);
    }
    CODAZIATTUALE = codazi;
    CFDATTUALE = cfd;
}

// ---------------------------------------------------------------------------------------------
// Editing behaviour.

void FRONTESPIZIO::SINOCAMPIPERSFISICA()
{
    // Everything here follows SWPERSFISICA, so callers set that flag first. The method changes
    // what can be entered, not what the boxes contain; those that no longer apply are emptied at
    // the store.
    const bool person = SWPERSFISICA == 1;
    testate3.at(9)->setText(person ? QStringLiteral("PERSONE FISICHE")
                                   : QStringLiteral("ALTRI SOGGETTI"));
    testate3.at(10)->setText(
        person ? QStringLiteral("Imprese  individuali e soggetti esercenti arti e professioni")
               : QStringLiteral("Artt.5,87 e 88 del testo unico delle imposte sui "
                                "redditi(DPR 22 DIC.1986,n.917)"));
    testate3.at(9)->repaint();
    testate3.at(10)->repaint();
    // These pickers serve boxes 26, 27, 28, 22 and 85, which are locked for a natural person.
    // Picker 4 serves box 12, open for a natural person alone, and picker 12 serves box 84, open
    // for both kinds.
    for (int i : {0, 1, 2, 6, 11})
        cmdApriList.at(i)->setEnabled(!person);
    cmdApriList.at(4)->setEnabled(person);
    cmdApriList.at(12)->setEnabled(true);
    for (int n : {2, 11, 12, 13, 14, 19})
        Text1(n)->setEnabled(person);
    for (int n : {11, 12, 13, 14, 19})
        testate3.at(n)->setEnabled(person);
    label2_6->setEnabled(person);
    Text1(84)->setEnabled(true);
    for (int n = 20; n <= 29; ++n) {
        Text1(n)->setEnabled(!person);
        if (n != 25)
            testate3.at(n)->setEnabled(!person);
    }
    Text1(85)->setEnabled(!person);
    // Keeps the tick in step when the kind comes from a loaded record or from the insertion panel.
    checkPF->setValue(person ? 1 : 0);
}

void FRONTESPIZIO::onCheckPF()
{
    // The flag set here also decides which checks CONTROLLOCAMPI runs and which boxes
    // writeCoverPage empties.
    SWPERSFISICA = checkPF->value();
    testate3.at(25)->setText(SWPERSFISICA == 1 ? DOMICILIO_PF : DOMICILIO_ALTRI);
    SINOCAMPIPERSFISICA();
}

void FRONTESPIZIO::onTextKeyPress(int n, int &key)
{
    // Set before the key is filtered, so a key that the filter drops counts as a change too.
    SWVARIAZ = 1;
    EntryBox *box = Text1(n);
    const Kind kind = cover::coverField(n)->kind;
    // The old character is removed first, so in these boxes a new key replaces it without any
    // deleting. The blank in each set of allowed characters lets the user leave the box blank
    // again.
    if (n == 6 || n == 14 || n == 34 || n == 49) {
        box->setText(QString());
        const QString allowed = n == 6    ? QStringLiteral("1340 ")
                                : n == 49 ? QStringLiteral("12 ")
                                          : QStringLiteral("MmFf ");
        FILTRATASTO(key, allowed, 1);
    } else if (kind == Kind::N) {
        key = MASCHERANUMERO(*box, key, 0, 0, box->maxLength(), 0);
    } else if (kind == Kind::D) {
        // The date and month masks write into the box themselves, so the key is cleared
        // afterwards; otherwise the box would insert it as well.
        MASCHERADATA(*box, key);
        key = 0;
    } else if (kind == Kind::M) {
        MASCHERAMESEANNO(*box, key);
        key = 0;
    } else if (key > 0 && key <= 0xFFFF) {
        key = int(QChar(key).toUpper().unicode());
    }
}

bool FRONTESPIZIO::dateWrong(int box)
{
    EntryBox *t = Text1(box);
    // A locked box or an untouched mask is no error here; a date that has to be given is tested by
    // DateMissing.
    if (!t->isEnabled() || stripped(t->text()) == QStringLiteral("00/00/0000"))
        return false;
    return isWrongDate(t->text());
}

bool FRONTESPIZIO::monthWrong(int box)
{
    EntryBox *t = Text1(box);
    if (!t->isEnabled() || stripped(t->text()) == QStringLiteral("00/0000"))
        return false;
    // A full date is needed for the test, so the first day is put in front: 03/2006 is tested as
    // 01/03/2006.
    return isWrongDate(QStringLiteral("01/") + t->text());
}

bool FRONTESPIZIO::onTextLostFocus(int n)
{
    // Returns true when an error was reported, which makes eventFilter send the focus back.
    // checkingFocus stops a second run while the message of the first is still open.
    if (checkingFocus)
        return false;
    EntryBox *t = Text1(n);
    const bool wrong = cover::coverField(n)->kind == Kind::D
                           ? stripped(vb::Trim(t->text())) != QStringLiteral("00/00/0000") &&
                                 isWrongDate(t->text())
                           : stripped(vb::Trim(t->text())) != QStringLiteral("00/0000") &&
                                 isWrongDate(QStringLiteral("01/") + t->text());
    if (!wrong)
        return false;
    checkingFocus = true;
    MsgBox(QStringLiteral("Data errata "), vbInformation + vbOKOnly, caption());
    mark(t);
    checkingFocus = false;
    return true;
}

void FRONTESPIZIO::onCheckClick(int n)
{
    // Boxes 4 and 5 exclude each other, though both may be empty. If clearing one of them runs
    // this method again, its value is 0 and neither branch applies, so the exchange ends there.
    if (n == 4 && Check1(4)->value() == 1)
        Check1(5)->setValue(0);
    else if (n == 5 && Check1(5)->value() == 1)
        Check1(4)->setValue(0);
    SWVARIAZ = 1;
}

void FRONTESPIZIO::onStore()
{
    // MEMORIZZADATI passes errors it does not handle on to its caller; guarded reports them, and
    // the typed page stays.
    guarded([&] { MEMORIZZADATI(); });
}

bool FRONTESPIZIO::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Reaching a button or a check box closes an open list, as entering a text box does
        // through wireTextBox. The list itself is neither, so it can hold the focus without
        // closing.
        if (qobject_cast<QPushButton *>(watched) || qobject_cast<QCheckBox *>(watched))
            hideLookup();
    } else if (event->type() == QEvent::FocusOut) {
        auto *box = qobject_cast<EntryBox *>(watched);
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A box is left when the user moves on, not when a message box or a menu takes the
        // window's focus for a moment.
        if (box && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            box->isVisible()) {
            // Reported as the box is left, before whatever the user clicked runs; the focus goes
            // back once Qt has finished moving it, unless the box has gone from the screen.
            const int n = boxNumber(box->objectName());
            // The entry boxes that carry this filter are the date and month boxes, which is what
            // onTextLostFocus expects.
            if (onTextLostFocus(n)) {
                QTimer::singleShot(0, this, [this, n] {
                    if (Text1(n)->isVisible())
                        Text1(n)->setFocus();
                });
            }
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (qobject_cast<QGroupBox *>(watched))
            hideLookup();
    } else if (event->type() == QEvent::KeyPress && watched == listTabmin) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Escape closes the list without a choice and gives the focus back to the picker;
        // returning true keeps the key from going further.
        if (key == Qt::Key_Escape) {
            kit::closeLookUp(framecodif, lookUpPicker());
            return true;
        }
    }
    return TaskWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Pages and declarations.

void FRONTESPIZIO::onPageButton(bool forward)
{
    // The boxes that take the focus on pages 2, 3 and 4. Page 1 starts with a check box, so its
    // entry is not read.
    const int firstBox[] = {0, 86, 43, 47};
    const int page = currentPage();
    if (page == 0)
        return;
    // Both directions wrap round: forward from page 4 gives 4 % 4 + 1 = 1, back from page 1 gives
    // 3 % 4 + 1 = 4, and back from page 3 gives 5 % 4 + 1 = 2.
    const int target = forward ? page % 4 + 1 : (page + 2) % 4 + 1;
    QWidget *focus = target == 1 ? static_cast<QWidget *>(Check1(4))
                                 : static_cast<QWidget *>(Text1(firstBox[target - 1]));
    showPage(target, focus);
}

void FRONTESPIZIO::onMoveDeclaration(bool forward)
{
    // Moves along the table in its index order, whatever order the list was sorted in. It starts
    // from the record RSFRONTESPIZIO stands on, so code that moves this recordset has to bring it
    // back to the declaration on screen.
    guarded([&] {
        if (SWVARIAZ == 1) {
            MESSAGGIOVARIAZ();
            // Stays on this declaration on Cancel, and when the store the user asked for did not
            // go through.
            if (RISPOSTA == vbCancel || (RISPOSTA == vbYes && SWESITO == 1))
                return;
        }
        CODAZIPRECEDENTE = CODAZIATTUALE;
        CFDPRECEDENTE = CFDATTUALE;
        // A recordset already past the end in this direction is not moved again.
        if (forward ? !RSFRONTESPIZIO.eof() : !RSFRONTESPIZIO.bof()) {
            if (forward)
                RSFRONTESPIZIO.moveNext();
            else
                RSFRONTESPIZIO.movePrevious();
        }
        // Past the first or last record there is nothing to show, so after the message the old
        // declaration is sought again and loaded anew below.
        if (forward ? RSFRONTESPIZIO.eof() : RSFRONTESPIZIO.bof()) {
            MsgBox(forward ? QStringLiteral("Ultimo frontespizio")
                           : QStringLiteral("Primo frontespizio"),
                   vbInformation + vbOKOnly, caption());
            RSFRONTESPIZIO.seek(
                {cover::companyKey(CODAZIPRECEDENTE), cover::fiscalKey(CFDPRECEDENTE)});
            if (!RSFRONTESPIZIO.noMatch()) {
                CODAZIATTUALE = CODAZIPRECEDENTE;
                CFDATTUALE = CFDPRECEDENTE;
            }
        } else {
            CODAZIATTUALE = RSFRONTESPIZIO.text(QStringLiteral("CODAZI"));
            CFDATTUALE = RSFRONTESPIZIO.text(QStringLiteral("CFD"));
            // Gives noMatch a fresh answer for the record just reached; the test below uses it for
            // both branches.
            RSFRONTESPIZIO.seek({cover::companyKey(CODAZIATTUALE), cover::fiscalKey(CFDATTUALE)});
        }
        if (RSFRONTESPIZIO.noMatch())
            return;
        IMPOSTATESTATA();
        PULISCICAMPI();
        CARICADATI();
    });
}

void FRONTESPIZIO::onOtherDeclaration()
{
    guarded([&] {
        if (SWVARIAZ == 1) {
            MESSAGGIOVARIAZ();
            if (RISPOSTA == vbCancel || (RISPOSTA == vbYes && SWESITO == 1))
                return;
        }
        RITORNASELEZDIC();
    });
}

void FRONTESPIZIO::onExit(int index)
{
    // From the list no page is being edited, so a flag left over is dropped without a question.
    // From the pages the window stays open on Cancel, on a refused store and on an error that
    // guarded has reported.
    if (index == 1) {
        SWVARIAZ = 0;
    } else if (SWVARIAZ == 1) {
        if (!guarded([this] { MESSAGGIOVARIAZ(); }))
            return;
        if (RISPOSTA == vbCancel || (RISPOSTA == vbYes && SWESITO == 1))
            return;
    }
    close();
}

// ---------------------------------------------------------------------------------------------
// The checks before a store.

void FRONTESPIZIO::failBox(int box, int page, const QString &message)
{
    EntryBox *t = Text1(box);
    mark(t);
    // The page is brought up before the message, so the marked box is in sight. The focus is set
    // after the message, when its box has given the focus back.
    showPage(page, nullptr);
    SWESITO = 1;
    MsgBox(message, vbInformation + vbOKOnly, caption());
    t->setFocus();
}

bool FRONTESPIZIO::provinceKnown(const QString &code)
{
    // Moves the position in the province table. The pick list does not depend on it, since
    // tableLines starts from the first row.
    RSTABMIN_PROV.seek({code});
    return !RSTABMIN_PROV.noMatch();
}

bool FRONTESPIZIO::checkFails(const cover::FieldCheck &check)
{
    using cover::Test;
    EntryBox *t = Text1(check.box);
    const QString text = t->text();
    // A filled box 15 switches on the two tests that end in IfDomicile; while it is blank they
    // pass.
    const bool domicile = !vb::Trim(Text1(15)->text()).isEmpty();
    bool fails = false;
    switch (check.test) {
    case Test::Empty:
        fails = vb::Trim(text).isEmpty();
        break;
    case Test::CapMissing:
        // Val reads 00000 as 0, so a code of zeros counts as missing, just like an empty one.
        fails = vb::Val(text) == 0;
        break;
    case Test::DateMissing:
        fails = stripped(text) == QStringLiteral("00/00/0000");
        break;
    case Test::DateWrong:
        fails = dateWrong(check.box);
        break;
    case Test::MonthWrong:
        fails = monthWrong(check.box);
        break;
    case Test::EmptyIfDomicile:
        fails = domicile && vb::Trim(text).isEmpty();
        break;
    case Test::CapIfDomicile:
        fails = domicile && vb::Val(text) == 0;
        break;
    case Test::ProvinceUnknown:
        // A blank province passes: whether one is required is left to the tests for empty boxes.
        fails = t->isEnabled() && !vb::Trim(text).isEmpty() && !provinceKnown(text);
        break;
    }
    // Reporting is done here for each kind of test, so a new check of an existing kind needs no
    // more than its row in a table.
    if (fails)
        failBox(check.box, check.page, QString::fromUtf8(check.message));
    return fails;
}

bool FRONTESPIZIO::fiscalCodeChecks()
{
    for (const cover::FiscalCodeCheck &check : cover::fiscalCodeChecks()) {
        const int n = check.box;
        // Box 29 is locked for a natural person and emptied at the store, so what it holds does
        // not matter then.
        if (n == 29 && SWPERSFISICA == 1)
            continue;
        const QString head = QString::fromUtf8(check.label) + CR + CR;
        EntryBox *t = Text1(n);
        const QString text = t->text();
        // Blank codes are left to the other checks, and a code the user has already accepted is
        // not questioned again when the same declaration is stored twice.
        if (vb::Trim(text).isEmpty() || CAMPIFORZATI[std::size_t(n)] != 0)
            continue;
        QString lengthError, question;
        int questionIcon = vbInformation;
        // Sorts each code into one of three outcomes: a wrong length fills lengthError and cannot
        // be overridden, a failed formal check fills question and is put to the user, and a code
        // that passes leaves both empty.
        if (vb::IsNumeric(text)) {
            if (vb::Trim(text).size() != 11)
                lengthError = QStringLiteral("Lunghezza partita IVA errata");
            else if (CONTROLLAPIVA(text) == 1) {
                question = QStringLiteral("Partita IVA formalmente errata") + CR + CR +
                           QStringLiteral("Vuoi proseguire ugualmente ?");
                questionIcon = vbQuestion;
            }
        } else {
            if (vb::Trim(text).size() != 16)
                lengthError = QStringLiteral("Lunghezza codice fiscale errata");
            else if (CONTROLLACODFISC(text) == 1)
                question = QStringLiteral("Codice fiscale formalmente errato") + CR + CR +
                           QStringLiteral("Vuoi proseguire ugualmente");
        }
        if (lengthError.isEmpty() && question.isEmpty())
            continue;
        mark(t);
        showPage(check.page, t);
        if (!lengthError.isEmpty()) {
            MsgBox(head + lengthError, vbInformation + vbOKOnly, caption());
            SWESITO = 1;
            return false;
        }
        if (MsgBox(head + question, questionIcon + vbYesNo, caption()) == vbYes) {
            // The answer is kept under the box number until PULISCICAMPI runs, and the loop goes
            // on with the next code.
            CAMPIFORZATI[std::size_t(n)] = 1;
            unmark(t);
            continue;
        }
        SWESITO = 1;
        return false;
    }
    return true;
}

void FRONTESPIZIO::CONTROLLOCAMPI()
{
    SWESITO = 0;
    // Marks from an earlier run go first, so that what is yellow afterwards belongs to this one.
    for (auto &[n, t] : text1)
        unmark(t);
    // Stops at the first failure: checkFails has by then shown the message and set SWESITO, so the
    // user deals with one box at a time.
    auto walk = [this](std::span<const cover::FieldCheck> table) {
        for (const cover::FieldCheck &check : table) {
            if (checkFails(check))
                return false;
        }
        return true;
    };
    // Each kind of subject has its own table of checks. The month checks go with the other
    // subjects, because the month boxes 20 and 25 are locked for a natural person.
    if (SWPERSFISICA == 1) {
        if (!walk(cover::naturalPersonChecks()))
            return;
    } else {
        if (!walk(cover::otherSubjectChecks()) || !walk(cover::monthChecks()))
            return;
    }
    if (!walk(cover::dateChecks()) || !walk(cover::provinceChecks()))
        return;
    // Comes last, as it may put questions to the user. It sets SWESITO itself, so its result is
    // not needed here.
    fiscalCodeChecks();
}

// ---------------------------------------------------------------------------------------------
// Look-up lists and help.

void FRONTESPIZIO::onOpenList(int index)
{
    const cover::LookupDef *def = cover::lookup(index);
    if (!def)
        return;
    // A second click on the same picker while its list is up closes the list instead of reading it
    // again.
    if (LISTAATTIVA == index && framecodif->isVisible()) {
        hideLookup();
        return;
    }
    // Set before the list is shown, because onChooseLine and lookUpPicker find the picker through
    // it.
    LISTAATTIVA = index;
    listTabmin->clear();
    // Gives the lines of the three built-in lists and nothing for a table source; the switch below
    // then fills in the rows of the table.
    QStringList lines = cover::fixedLines(def->source);
    try {
        switch (def->source) {
        case cover::Source::SA:
            lines = cover::tableLines(def->source, RSTABMIN_SA);
            break;
        case cover::Source::SB:
            lines = cover::tableLines(def->source, RSTABMIN_SB);
            break;
        case cover::Source::SC:
            lines = cover::tableLines(def->source, RSTABMIN_SC);
            break;
        case cover::Source::Province:
            lines = cover::tableLines(def->source, RSTABMIN_PROV);
            break;
        case cover::Source::Comuni:
            lines = cover::tableLines(def->source, RSTABCOMUNI);
            break;
        case cover::Source::States:
            lines = cover::tableLines(def->source, RSTABMIN_SG);
            break;
        default:
            break;
        }
    } catch (const std::exception &e) {
        // When a table cannot be read, the method ends before the pop-up is filled and shown.
        reportError(e);
        return;
    }
    listTabmin->addItems(lines);
    kit::place(framecodif, def->left, def->top, def->width, def->height);
    labTabmin->setText(QString::fromUtf8(def->heading));
    labTabmin->setGeometry(kit::pixelsX(50), kit::pixelsY(240), kit::pixelsX(def->width - 100),
                           kit::pixelsY(285));
    // The longer headings do not fit the pop-up in the design font: they take the largest
    // smaller size that shows them whole.
    for (const double points : {9.75, 8.25, 7.5, 6.75, 6.0}) {
        labTabmin->setFont(kit::courier(points, true));
        // If none of the sizes fits, the last one, 6 points, stays in place.
        if (labTabmin->fontMetrics().horizontalAdvance(labTabmin->text()) <=
            labTabmin->contentsRect().width())
            break;
    }
    // Leaves 50 twips at either side and 60 below the list, which starts at 540: in a pop-up 1840
    // high the list gets 1240.
    listTabmin->setGeometry(kit::pixelsX(50), kit::pixelsY(540), kit::pixelsX(def->width - 100),
                            kit::pixelsY(def->height - 600));
    kit::showLookUp(framecodif, listTabmin, Text1(def->box));
}

void FRONTESPIZIO::onChooseLine(int row)
{
    const cover::LookupDef *def = cover::lookup(LISTAATTIVA);
    if (!def)
        return;
    // The lines are taken from the list as shown, so the row and the texts handed to chosenCode
    // match even if the table has changed since.
    QStringList lines;
    for (int i = 0; i < listTabmin->count(); ++i)
        lines << listTabmin->item(i)->text();
    EntryBox *box = Text1(def->box);
    // A negative row closes the list without touching the box. The change flag is set by hand,
    // since setText does not pass through onTextKeyPress.
    if (row >= 0) {
        box->setText(cover::chosenCode(*def, lines, row));
        SWVARIAZ = 1;
    }
    // The focus goes on to the box just filled, whereas Escape returns it to the picker.
    kit::closeLookUp(framecodif, box);
}

void FRONTESPIZIO::onHelp(int index)
{
    const cover::HelpText help = cover::helpText(index);
    MsgBox(help.text, vbInformation + vbOKOnly, help.title);
}

// ---------------------------------------------------------------------------------------------
// The actions whose work is the cascades'.

void FRONTESPIZIO::cambiaCodiceFiscale()
{
    // Taken before the panel opens, because the panel locks the list. It gets the whole list line,
    // or the empty text when no line is current.
    QListWidgetItem *item = list1->currentItem();
    frmInserimento->hide();
    frameCambiaCf->openFor(item && list1->currentRow() >= 0 ? item->text() : QString());
}

void FRONTESPIZIO::cancellaDichiarazione()
{
    QListWidgetItem *item = list1->currentItem();
    frmInserimento->hide();
    // The chosen line is handed over as text, empty when there is none. The list is rebuilt
    // through the callback, and when the call returns true focusList puts the focus back on it.
    if (cover::confirmDeclarationDeletion(item && list1->currentRow() >= 0 ? item->text()
                                                                           : QString(),
                                          caption(), [this] { LISTADICHIARAZIONI(); }))
        focusList();
}

void FRONTESPIZIO::calcolaCertificazioni(int index)
{
    // These callbacks are how the recount reaches the window: to read a caption, to fill a box and
    // to show the waiting label.
    cover::CounterPage page;
    page.caption = [this](cover::CounterFamily family) {
        // The names are those buildPage gives to the captions of boxes 43 and 44, so they must
        // change in both places together.
        const QString name = family == cover::EmployeeCertifications
                                 ? QStringLiteral("testate4_28")
                                 : QStringLiteral("testate4_27");
        QLabel *l = findChild<QLabel *>(name);
        return l ? l->text() : QString();
    };
    page.setBox = [this](int box, const QString &text) { Text1(box)->setText(text); };
    page.showProgress = [this](bool visible) {
        label3->setVisible(visible);
        label3->raise();
        // Draws the label at once; an ordinary update would wait until control is back in the
        // event loop.
        label3->repaint();
    };
    // The index comes from the button's name, and buildPage captions the buttons by the same rule:
    // 0 for employees, otherwise self-employment. The key is the one of the declaration on screen.
    cover::confirmCertificationRecount(index == 0 ? cover::EmployeeCertifications
                                                  : cover::SelfEmploymentCertifications,
                                       CODAZIATTUALE, CFDATTUALE, caption(), page);
}
