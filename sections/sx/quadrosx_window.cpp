/*
 * Shows and edits one declaration's SX section, from the choice in list1 to the store in QUADROSX.
 * A double click loads the section's rows into VALORISX: row 1 goes to the page's boxes, while the
 * other rows are regional lines, opened one at a time in the Text2 boxes and copied back to
 * VALORISX on confirmation. MEMORIZZADATI writes all the rows in one transaction, after comparing
 * them with what was loaded. The handlers talk through shared switches: SWVARIAZ (page changed),
 * SWVARIAZRIGO (line changed), SWESITO (a check refused) and RISPOSTA (last answer). Form_Load
 * must open the tables before the list is used.
 */
#include "quadrosx_window.h"

#include "archive_checks.h"
#include "common.h"
#include "declaration_rows.h"
#include "loaded_copies.h"
#include "masks.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "section_flags.h"
#include "sx_control_list.h"
#include "ui/check_box.h"
#include "ui/entry_box.h"
#include "ui/kit.h"
#include "vb.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

// Serves as the window title and as the heading of both the selection frame and the page.
const QString TITOLO = QStringLiteral("Gestione Quadro SX - Riepilogo delle compensazioni");

// Colours of the regional headings: navy while a line is open for editing, dark grey otherwise.
const QColor NAVY = kit::vbColour(kit::colour::darkBlue);
const QColor DARK_GREY = kit::vbColour(0x404040);

// The window is drawn in a smaller sans than the others.
constexpr double SMALL = 7.5;

// The labels of the window wrap their text.
QLabel *wrapped(QLabel *label)
{
    label->setWordWrap(true);
    // The label is handed back so that the call can wrap kit::label and its result still be
    // assigned to a member, as with labCOGNODEN.
    return label;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction.

QUADROSX::QUADROSX(QWidget *parent) : TaskWindow(TITOLO, parent)
{
    setObjectName(QStringLiteral("QUADROSX"));
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("client"));
    setCentralWidget(central);
    // The selection frame must exist before focusOnHide is given it below; the lambda there looks
    // up Text1(1) when it runs, after buildPage has filled text1.
    buildSelection(central);
    buildHeading(central);
    buildPage(central);
    // A declaration chosen with a double click puts away the list that holds the focus: the first
    // box of its page takes it.
    kit::focusOnHide(frmSelezione, [this] { return Text1(1); });
    // Starts with empty texts; PULISCICAMPIARRAY puts "0" in the cells before a declaration is
    // loaded.
    for (auto &row : VALORISX)
        row.fill(QString());
}

void QUADROSX::buildSelection(QWidget *central)
{
    frmSelezione = new QFrame(central);
    frmSelezione->setObjectName(QStringLiteral("FrmSelezione_0"));
    frmSelezione->setFrameShape(QFrame::Box);
    wrapped(kit::label(frmSelezione, {}, QStringLiteral(" ") + TITOLO, {120, 120, 11500, 300},
                       kit::sans(SMALL, true)));
    wrapped(kit::label(frmSelezione, {}, QStringLiteral("Lista aziende presenti nel frontespizio"),
                       {120, 480, 8000, 240}, kit::sans(SMALL, true)));
    wrapped(kit::label(frmSelezione, {},
                       QStringLiteral(" Azienda - Codice fiscale - Denominazione/Nominativo"),
                       {120, 780, 8000, 240}, kit::sans(SMALL, false)));
    list1 = kit::list(frmSelezione, QStringLiteral("List1"), {120, 1020, 11500, 3600});
    wrapped(kit::label(frmSelezione, {}, QStringLiteral("Tipo ordinamento per"),
                       {120, 4700, 2000, 240}, kit::sans(SMALL, false)));
    static const char *const orders[] = {"codice azienda", "codice fiscale",
                                         "denominazione/nominativo"};
    for (int i = 0; i < 3; ++i) {
        // Left edges fall at 2200, 4600 and 7000; with a width of 2300 this leaves 100 between one
        // option and the next.
        option2[i] = kit::option(frmSelezione, kit::indexed(QStringLiteral("Option2"), i),
                                 QString::fromLatin1(orders[i]), {2200 + i * 2400, 4680, 2300, 280},
                                 kit::sans(SMALL));
        // The index is passed on but the order is read again from the buttons by
        // LISTADICHIARAZIONI, so the handler needs no state of its own.
        connect(option2[i], &QRadioButton::clicked, this,
                [this, i] { guarded([&] { onOption(i); }); });
    }
    wrapped(kit::label(frmSelezione, {},
                       QStringLiteral("Selezionare azienda con un doppio click del mouse"),
                       {120, 5100, 6000, 240}, kit::sans(SMALL, false)));
    // The exit button of the selection; cmdUscita[0] is the one on the page. Both lead to
    // onUscita.
    cmdUscita[1] =
        kit::button(frmSelezione, QStringLiteral("cmduscita_1"), QStringLiteral("Uscita"),
                    {10200, 5100, 1300, 400}, kit::sans(SMALL));
    connect(list1, &QListWidget::itemDoubleClicked, this,
            [this] { guarded([&] { onList1DoubleClick(); }); });
    connect(cmdUscita[1], &QPushButton::clicked, this, [this] { guarded([&] { onUscita(); }); });
}

void QUADROSX::buildHeading(QWidget *central)
{
    frmTestata = new QFrame(central);
    frmTestata->setObjectName(QStringLiteral("Frmtestata"));
    frmTestata->setFrameShape(QFrame::Box);
    wrapped(kit::label(frmTestata, {}, QStringLiteral("Dichiarante"), {120, 180, 900, 240},
                       kit::sans(SMALL, false)));
    labCOGNODEN = wrapped(kit::label(frmTestata, QStringLiteral("LabCOGNODEN"), {},
                                     {1050, 150, 5000, 285}, kit::sans(SMALL, true)));
    wrapped(kit::label(frmTestata, {}, QStringLiteral("C.F."), {6150, 180, 400, 240},
                       kit::sans(SMALL, false)));
    labCF = wrapped(kit::label(frmTestata, QStringLiteral("LabCF"), {}, {6600, 150, 2200, 285},
                               kit::sans(SMALL, true)));
    wrapped(kit::label(frmTestata, {}, QStringLiteral("Ditta "), {9000, 180, 600, 240},
                       kit::sans(SMALL, false)));
    labAZI = wrapped(kit::label(frmTestata, QStringLiteral("LabAZI"), {}, {9650, 150, 800, 285},
                                kit::sans(SMALL, true)));
    for (QLabel *l : {labCOGNODEN, labCF, labAZI})
        l->setFrameShape(QFrame::Box);
}

// Gives an amount box its look and its key, focus and change handlers. The page's boxes pass false
// for lineBox, the regional ones true, which makes typing in them mark the open line as changed as
// well as the section.
void QUADROSX::wireAmountBox(EntryBox *box, bool lineBox)
{
    box->setFont(kit::courier());
    box->setAlignment(Qt::AlignRight);
    box->setMaxLength(14);
    kit::paint(box, kit::colour::black, kit::colour::white);
    // The switches are raised by key presses and not by Change, so texts set from code while
    // loading or clearing do not count as the user's changes. A key counts even if the mask then
    // turns it down, as the switches go up first.
    box->setKeyPress([this, box, lineBox](int &key) {
        SWVARIAZ = 1;
        if (lineBox)
            SWVARIAZRIGO = 1;
        key = MASCHERANUMERO(*box, key, 1, 1, 10, 2);
    });
    // 14 is the maximum length set above, so the caret goes to the end of the amount whatever its
    // length.
    connect(box, &EntryBox::GotFocus, this, [box] { box->setSelStart(14); });
    // A new text takes away the yellow that lineCheck puts on a refused box.
    connect(box, &EntryBox::Change, this,
            [box] { kit::paint(box, kit::colour::black, kit::colour::white); });
    // On leaving, an emptied box becomes "0" and then takes the common pattern, so the checks and
    // the store find a formatted amount rather than a blank.
    connect(box, &EntryBox::LostFocus, this, [box] {
        if (vb::Trim(box->text()).isEmpty())
            box->setText(QStringLiteral("0"));
        box->setText(vb::Format(box->text(), sx::BOX_PATTERN));
    });
}

// Builds the page of row 1 from tables: fixed captions, then the boxes of sx::PAGE_BOXES, the
// three check boxes, the regional frame and the buttons. Boxes and checks are kept in maps keyed
// by field number, which lets loading and storing go from field n straight to its control.
void QUADROSX::buildPage(QWidget *central)
{
    frmModuli = new QGroupBox(central);
    frmModuli->setObjectName(QStringLiteral("Frmmoduli_0"));
    wrapped(kit::label(frmModuli, {}, QStringLiteral(" ") + TITOLO, {120, 45, 11500, 240},
                       kit::sans(SMALL, true)));

    // Captions of the page's lines, beside or above their boxes. The long ones take two lines.
    struct Caption
    {
        const char *text;
        int left, top, width, height;
    };
    static constexpr Caption captions[] = {
        {"SX1", 120, 360, 500, 240},
        {"Credito  derivante  da  conguaglio  di  fine  anno o  per cessazione del rapporto di "
         "lavoro in corso d'anno",
         650, 300, 6080, 360},
        {"Credito   derivante   da   conguaglio  da assistenza fiscale", 650, 690, 6080, 240},
        {"Credito   derivante  da   compenso  per  assistenza fiscale", 650, 1020, 6080, 240},
        {"Versamenti 2006 in eccesso", 650, 1350, 6080, 240},
        {"SX4  Importo complessivo ", 120, 1650, 4000, 240},
        {"SX35  Regioni a statuto speciale", 120, 3150, 1500, 360},
        {"Riepilogo del credito da utilizzare in compensazione", 120, sx::PAGE_LOWER, 6000, 240},
        {"SX36 Credito scaturito da ritenute di lav.dip,assimilati e assistenza fiscale "
         "(di cui ceduto)",
         120, sx::PAGE_LOWER + 300, 6600, 240},
        {"SX37 Credito scaturito da ritenute di lav.aut.,provvigioni e redditi diversi "
         "(di cui ceduto)",
         120, sx::PAGE_LOWER + 630, 6600, 240},
        {"Riepilogo altri crediti", 120, sx::PAGE_LOWER + 930, 3000, 240},
        {"SX39 Cred.di cui all'art.4 del dlgs 143/2000", 120, sx::PAGE_LOWER + 1200, 6000, 240},
        {"SX41 Credito per anticipo sul TFR versato negli anni 1997 e 1998", 120,
         sx::PAGE_LOWER + 1500, 11500, 240},
    };
    for (const Caption &c : captions)
        wrapped(kit::label(frmModuli, {}, QString::fromUtf8(c.text),
                           {c.left, c.top, c.width, c.height}, kit::sans(SMALL, false)));
    // The boxes of SX39 and SX41, each under its own caption.
    struct BoxCaption
    {
        // Number of the box in sx::PAGE_BOXES, which is also the field's number in row 1.
        int field;
        const char *text;
    };
    static constexpr BoxCaption boxCaptions[] = {
        {17, "Credito maturato nel 2006"}, {18, "Credito utilizzato in F24"},
        {19, "Ammontare cred.residuo"},    {20, "Credito spettante nel 2006"},
        {25, "Credito acquisito"},         {26, "Credito ceduto"},
        {21, "Credito utilizzato in F24"}, {22, "Cred.utilizzato a scomputo"},
        {23, "Ammontare cred.residuo"},
    };
    for (const BoxCaption &c : boxCaptions) {
        // The caption takes its place from the box itself, so a field named in boxCaptions must
        // also be in PAGE_BOXES: the entry found is read directly.
        const auto box = std::find_if(sx::PAGE_BOXES.begin(), sx::PAGE_BOXES.end(),
                                      [&c](const sx::PageBox &b) { return b.field == c.field; });
        // A caption 240 high placed 240 above the box's top ends exactly where the box begins.
        kit::label(frmModuli, QStringLiteral("captionText1_%1").arg(c.field),
                   QString::fromUtf8(c.text), {box->left, box->top - 240, 1800, 240},
                   kit::sans(SMALL, false));
    }
    // The longest column heading takes three lines.
    for (int k = 0; k < 6; ++k)
        wrapped(kit::label(frmModuli, {}, QString::fromLatin1(sx::COLUMN_CAPTIONS[std::size_t(k)]),
                           {750 + k * 1830, 1890, 1800, 540}, kit::sans(SMALL, false)));

    // Text1 number n shows field n of row 1; CARICADATI and MEMORIZZADATI both rely on this
    // numbering.
    for (const sx::PageBox &b : sx::PAGE_BOXES) {
        auto *box = new EntryBox(frmModuli);
        box->setObjectName(QStringLiteral("Text1_%1").arg(b.field));
        kit::place(box, b.left, b.top, 1700, 300);
        wireAmountBox(box, false);
        text1[b.field] = box;
    }
    // Beside the regional lines, under the button that recomputes SX4 from them.
    cmdTotali =
        kit::button(frmModuli, QStringLiteral("Cmdtotali"), QStringLiteral("Ricalcola totali"),
                    {120, 2790, 1500, 300}, kit::sans(SMALL));
    cmdTotali->setToolTip(QStringLiteral("Ricalcola totali"));
    static const char *const sx35[] = {"VA", "SA", "SI"};
    // Fields 8, 9 and 10 of row 1 are the check boxes VA, SA and SI. Subtracting 8 gives the index
    // of the caption and the vertical step: tops at 3540, 3840 and 4140.
    for (int n = 8; n <= 10; ++n) {
        auto *check = new CheckBox(QString::fromLatin1(sx35[n - 8]), frmModuli);
        check->setObjectName(QStringLiteral("Check1_%1").arg(n));
        check->setFont(kit::sans(SMALL));
        kit::place(check, 240, 3540 + (n - 8) * 300, 800, 280);
        // Loading and clearing also set these boxes, which is why CARICADATI and PULISCICAMPI
        // lower SWVARIAZ after they have done so.
        connect(check, &CheckBox::Click, this, [] { SWVARIAZ = 1; });
        check1[n] = check;
    }
    buildRegions();

    cmdStLista = kit::button(frmModuli, QStringLiteral("CmdStLista"),
                             QStringLiteral("Stampa lista di controllo"),
                             {120, sx::PAGE_LOWER + 2310, 2400, 330}, kit::sans(SMALL));
    cmdSelPrec =
        kit::button(frmModuli, QStringLiteral("cmdselprec_1"), QStringLiteral("Altra Azienda"),
                    {6000, sx::PAGE_LOWER + 2310, 1700, 330}, kit::sans(SMALL));
    cmdUscita[0] = kit::button(frmModuli, QStringLiteral("cmduscita_0"), QStringLiteral("Uscita"),
                               {7800, sx::PAGE_LOWER + 2310, 1700, 330}, kit::sans(SMALL));
    cmdMemorizza =
        kit::button(frmModuli, QStringLiteral("cmdmemorizza"), QStringLiteral("Memorizza"),
                    {9600, sx::PAGE_LOWER + 2310, 1700, 330}, kit::sans(SMALL));
    connect(cmdStLista, &QPushButton::clicked, this, [this] { guarded([&] { onStampaLista(); }); });
    connect(cmdSelPrec, &QPushButton::clicked, this,
            [this] { guarded([&] { onAltraAzienda(); }); });
    connect(cmdUscita[0], &QPushButton::clicked, this, [this] { guarded([&] { onUscita(); }); });
    connect(cmdMemorizza, &QPushButton::clicked, this, [this] { guarded([&] { onMemorizza(); }); });
    connect(cmdTotali, &QPushButton::clicked, this, [this] { guarded([&] { onTotali(); }); });
}

// Builds the regional frame: the list of lines, the three line buttons and the six amount boxes.
// Three numberings meet here: box Text2(n), with n from 12 to 17, holds column n - 10 of the row
// and is box n - 11 in the checks. So Text2(12) is column 2 and box 1, and Text2(17) is column 7
// and box 6.
void QUADROSX::buildRegions()
{
    frameRegioni = new QGroupBox(frmModuli);
    frameRegioni->setObjectName(QStringLiteral("Frameregioni"));
    kit::place(frameRegioni, 1680, 2790, 9950, 2190);
    list2 = kit::list(frameRegioni, QStringLiteral("List2"), {60, 120, 4000, 1620});
    wrapped(kit::label(
        frameRegioni, {},
        QStringLiteral("Un click del mouse su una voce della lista per visualizzarne i valori. "
                       "Due Click per modificarli."),
        {60, 1785, 4000, 360}, kit::sans(SMALL, false)));
    cmdElimina =
        kit::button(frameRegioni, QStringLiteral("cmdelimina"), QStringLiteral("Elimina importi"),
                    {4200, 1785, 1500, 330}, kit::sans(SMALL));
    cmdAnnulla = kit::button(frameRegioni, QStringLiteral("Cmdannulla"),
                             QStringLiteral("Annulla inserimento/variazione rigo"),
                             {5760, 1785, 2500, 330}, kit::sans(SMALL));
    cmdConferma =
        kit::button(frameRegioni, QStringLiteral("cmdconferma"), QStringLiteral("Conferma rigo"),
                    {8320, 1785, 1550, 330}, kit::sans(SMALL));
    frameImporti = new QFrame(frameRegioni);
    frameImporti->setObjectName(QStringLiteral("Frameimporti"));
    kit::place(frameImporti, 4200, 120, 5700, 1620);
    label2_18 = wrapped(kit::label(frameImporti, QStringLiteral("Label2_18"), {},
                                   {60, 60, 560, 285}, kit::sans(SMALL, true)));
    label2_18->setFrameShape(QFrame::Box);
    // Two rows of three columns beside the line code; the first row's headings take three lines.
    for (int n = 12; n <= 17; ++n) {
        // Boxes 12 to 14 form the upper row and 15 to 17 the lower. For n = 15, k is 3: left 680,
        // heading at 915 with height 360, box at 1275. For n = 14, k is 2: left 4020, heading at
        // 60 with height 540, box at 600.
        const int k = n - 12;
        const int left = 680 + (k % 3) * 1670;
        const int top = k < 3 ? 60 : 915;
        const int height = k < 3 ? 540 : 360;
        // These heading texts are used again by CONTROLLORIGHI to name the fields in its
        // questions, so a changed caption changes the messages too.
        auto *heading = wrapped(kit::label(frameImporti, QStringLiteral("testate3_%1").arg(n),
                                           QString::fromLatin1(sx::COLUMN_CAPTIONS[std::size_t(k)]),
                                           {left, top, 1650, height}, kit::sans(SMALL, false)));
        heading->setFont(kit::sans(SMALL));
        kit::foreground(heading, DARK_GREY);
        testate3[n] = heading;
        auto *box = new EntryBox(frameImporti);
        box->setObjectName(QStringLiteral("Text2_%1").arg(n));
        kit::place(box, left, top + height, 1600, 285);
        wireAmountBox(box, true);
        text2[n] = box;
    }
    // A click shows the line's amounts with the boxes still closed; a double click also opens them
    // for editing.
    kit::onLineClick(list2, [this] { guarded([&] { onList2Click(); }); });
    connect(list2, &QListWidget::itemDoubleClicked, this,
            [this] { guarded([&] { onList2DoubleClick(); }); });
    connect(cmdElimina, &QPushButton::clicked, this, [this] { guarded([&] { onElimina(); }); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { guarded([&] { onAnnulla(); }); });
    connect(cmdConferma, &QPushButton::clicked, this, [this] { guarded([&] { onConferma(); }); });
}

// Gives null for a number that has no box. The callers here use the result without a test, so they
// must ask for numbers that are in PAGE_BOXES. Text2 and Check1 work the same way for 12 to 17 and
// 8 to 10.
EntryBox *QUADROSX::Text1(int n) const
{
    const auto it = text1.find(n);
    return it == text1.end() ? nullptr : it->second;
}

EntryBox *QUADROSX::Text2(int n) const
{
    const auto it = text2.find(n);
    return it == text2.end() ? nullptr : it->second;
}

CheckBox *QUADROSX::Check1(int n) const
{
    const auto it = check1.find(n);
    return it == check1.end() ? nullptr : it->second;
}

// Runs a button or list handler under kit::guard, with the window's caption as the title. Handlers
// may therefore let an exception out, as onStampaLista does when it throws again.
void QUADROSX::guarded(const std::function<void()> &handler)
{
    kit::guard(caption(), handler);
}

// ---------------------------------------------------------------------------------------------
// Load and close.

void QUADROSX::Form_Load()
{
    commonStartUp();
    IMPOSTAFRAME();
    show();
    openDatabaseOrEnd(caption());
    TESTOMESSAGGIO = vb::Trim(caption());
    // A year database without the section's tables cannot be worked on: say so and go back.
    bool noCoverPages = false;
    // The load runs under the guard, whose false result means it did not go through. That case and
    // a year without cover pages, noted in noCoverPages, both end with the window closed.
    if (!kit::guard(caption(),
                    [&] {
                        // The outcome comes back in the shared switch SWFRONTESPIZIO, copied at
                        // once into a local for the test after the guard.
                        CONTROLLAFRONTESPIZIO(TESTOMESSAGGIO);
                        noCoverPages = SWFRONTESPIZIO == 1;
                        if (noCoverPages)
                            return;
                        APRITAB();
                        // While SWOPZIONE2 is 0, onOption does nothing, so choosing the first
                        // order here cannot build the list a second time. The option must be
                        // checked before LISTADICHIARAZIONI, which reads the order from the
                        // buttons.
                        SWOPZIONE2 = 0;
                        option2[0]->setChecked(true);
                        LISTADICHIARAZIONI();
                        SWOPZIONE2 = 1;
                    }) ||
        noCoverPages) {
        close();
        return;
    }
    SWVARIAZRIGO = 0;
    SWVARIAZ = 0;
    SWESITO = 0;
}

// Opens the two tables that stay open for the window's work. The index CHIAVE serves the seeks:
// company code and fiscal code for the cover page, the same two plus SEQ for a row of the section.
void QUADROSX::APRITAB()
{
    RSFRONTESPIZIO = DATABASE.openTable(QStringLiteral("FRONTESPIZIO"));
    RSFRONTESPIZIO.setIndex(QStringLiteral("CHIAVE"));
    RSQUADROSX = DATABASE.openTable(QStringLiteral("QUADROSX"));
    RSQUADROSX.setIndex(QStringLiteral("CHIAVE"));
}

void QUADROSX::CHIUDITAB()
{
    kit::closeTables({&RSFRONTESPIZIO, &RSQUADROSX});
}

void QUADROSX::closeTables()
{
    CHIUDITAB();
}

void QUADROSX::IMPOSTAFRAME()
{
    // The selection and the page share the same corner and take turns on screen. The heading ends
    // at 210 + 615 = 825, just above their top at 900.
    kit::place(frmSelezione, 120, 900, 11745, 5800);
    kit::place(frmTestata, 120, 210, 11745, 615);
    kit::place(frmModuli, 120, 900, 11745, sx::PAGE_HEIGHT);
    frmModuli->setTitle(QString());
    frmModuli->hide();
    frmTestata->hide();
    frmSelezione->hide();
    frmSelezione->show();
    // No regional line is open at the start: the amounts can be looked at but not typed, and the
    // line buttons wait for a choice.
    frameImporti->setEnabled(false);
    cmdElimina->setEnabled(false);
    cmdAnnulla->setEnabled(false);
    cmdConferma->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// The list of declarations.

void QUADROSX::LISTADICHIARAZIONI()
{
    // The statements stand in the order of the option buttons, so the index of the checked button
    // picks its sort order.
    static const char *const selects[] = {
        "SELECT * FROM frontespizio order by codazi",
        "SELECT * FROM frontespizio order by cfd",
        "SELECT * FROM frontespizio order by fr_3,fr_2",
    };
    // With no button checked the list is sorted by company code.
    int order = 0;
    for (int i = 0; i < 3; ++i) {
        if (option2[i]->isChecked())
            order = i;
    }
    list1->clear();
    RSSQL2 = DATABASE.openQuery(QString::fromLatin1(selects[order]));
    if (RSSQL2.recordCount() > 0) {
        for (RSSQL2.moveFirst(); !RSSQL2.eof(); RSSQL2.moveNext()) {
            // The line doubles as the record of the keys: company code in columns 1 to 3, fiscal
            // code in 5 to 20, padded so that the name begins after column 21. Other methods cut
            // the keys out by these positions, so the layout here and their Mid calls must change
            // together.
            QString line = RSSQL2.text(QStringLiteral("CODAZI")) + u' ' +
                           vb::Trim(RSSQL2.text(QStringLiteral("CFD"))).leftJustified(16) + u' ' +
                           RSSQL2.text(QStringLiteral("FR_3"));
            // FR_2 is added after FR_3 when FR_14 is filled in; otherwise FR_3 stands alone.
            if (!vb::Trim(RSSQL2.text(QStringLiteral("FR_14"))).isEmpty())
                line += u' ' + RSSQL2.text(QStringLiteral("FR_2"));
            // A copy is told from its original.
            loadedcopy::addLine(list1, line,
                                loadedcopy::copyMark(DATABASE,
                                                     RSSQL2.text(QStringLiteral("CODAZI")),
                                                     RSSQL2.text(QStringLiteral("CFD"))));
        }
    }
    RSSQL2.close();
}

void QUADROSX::onOption(int)
{
    // The switch is 0 during the first fill in Form_Load and 1 afterwards.
    if (SWOPZIONE2 == 1)
        LISTADICHIARAZIONI();
}

void QUADROSX::IMPOSTATESTATADIC()
{
    // The line as built: its name's columns hold the name alone, without a copy's mark.
    const QString line = loadedcopy::lineOf(list1->currentItem());
    // A copy the reload recorded says so beside its name.
    labCOGNODEN->setText(u' ' + vb::Trim(vb::Mid(line, 21, 60)) +
                         loadedcopy::copyMark(DATABASE, vb::Mid(line, 1, 3), vb::Mid(line, 5, 16)));
    // Reads the columns laid out by LISTADICHIARAZIONI. The line must still be the current one in
    // list1, also when MEMORIZZADATI calls this again after a store.
    labCF->setText(u' ' + vb::Trim(vb::Mid(line, 5, 16)));
    labAZI->setText(u' ' + vb::Trim(vb::Mid(line, 1, 3)));
    for (QLabel *l : {labCOGNODEN, labCF, labAZI})
        l->repaint();
}

// Opens the chosen declaration: keys from the line, controls and array cleared, section read or
// created, then the page shown in place of the list. If the cover page has gone meanwhile, the
// user is told and gets a rebuilt list.
void QUADROSX::onList1DoubleClick()
{
    QListWidgetItem *item = list1->currentItem();
    if (!item || vb::Trim(item->text()).isEmpty())
        return;
    const QString line = item->text();
    CODAZISELEZ = vb::Mid(line, 1, 3);
    // Padded to 16 characters, the form in which the fiscal code is written to and sought in the
    // tables.
    CFDSELEZ = vb::Mid(line, 5, 16).leftJustified(16);
    SEQCORRENTE = QStringLiteral("001");
    // Both must come before the load. CARICADATIARRAY skips rows it does not find and CARICADATI
    // turns check boxes on but not off, so without the clearing the values of the declaration
    // opened before would remain.
    PULISCICAMPI();
    PULISCICAMPIARRAY();
    if (!LEGGICREAQUADROSX()) {
        kit::declarationGone(caption(), CODAZISELEZ, CFDSELEZ);
        RITORNASELEZDIC();
        return;
    }
    IMPOSTATESTATADIC();
    frmModuli->show();
    frmTestata->show();
    // Hiding the frame moves the focus to the page's first box, so the page must be visible by
    // then.
    frmSelezione->hide();
    frameRegioni->setTitle(QString());
    // Opening a section is no change: with SWVARIAZ at 0, Memorizza does nothing and leaving asks
    // no question.
    SWVARIAZRIGO = 0;
    SWVARIAZ = 0;
    Text1(1)->setFocus();
    for (auto &[n, box] : text1)
        kit::paint(box, kit::colour::black, kit::colour::white);
}

// ---------------------------------------------------------------------------------------------
// Loading the section.

void QUADROSX::LISTASXREGIONI()
{
    // Filled afresh with fixed lines. Their first 4 characters are shown as the line code and
    // columns 41 to 43 carry the row number that takeSeqFromLine reads.
    list2->clear();
    for (int i = 0; i < int(sx::REGIONAL_LINES.size()); ++i)
        list2->addItem(sx::regionalListLine(i));
}

// Loads the section of the current line, creating its rows if there are none, and returns false
// when the cover page no longer stands. It uses both the line and CODAZISELEZ and CFDSELEZ, which
// the caller must have set from that same line.
bool QUADROSX::LEGGICREAQUADROSX()
{
    LISTASXREGIONI();
    const QString line = list1->currentItem()->text();
    const QString codazi = vb::Mid(line, 1, 3);
    const QString cfd = vb::Mid(line, 5, 16).leftJustified(16);
    // The section is read, or its 31 rows created, only while its declaration stands: the list
    // may be older than the archive, and rows under no cover page are in no file.
    db::Transaction transaction(DATABASE);
    if (!declrows::coverPageStands(DATABASE, codazi, cfd))
        return false;
    // The query tells whether the section exists; the values themselves are read by
    // CARICADATIARRAY through seeks on RSQUADROSX.
    RSSQL1 = DATABASE.openQuery(
        QStringLiteral("SELECT * FROM QUADROSX where CODAZI = ? AND CFD = ? order by seq"),
        {codazi, cfd});
    if (RSSQL1.recordCount() > 0) {
        // The array comes first, since CARICADATI fills the boxes from its row 1. Both run before
        // the commit, within the transaction that found the rows.
        CARICADATIARRAY();
        CARICADATI();
        RSSQL1.close();
        transaction.commit();
        // Compares the column totals with the page's boxes, so it has to follow CARICADATI.
        verificaimportisx();
        return true;
    }
    RSSQL1.close();
    // The section's 31 rows are created together or not at all.
    for (int row = 1; row <= sx::ROWS; ++row) {
        RSQUADROSX.addNew();
        RSQUADROSX.setValue(QStringLiteral("CODAZI"), codazi);
        RSQUADROSX.setValue(QStringLiteral("CFD"), cfd);
        RSQUADROSX.setValue(QStringLiteral("SEQ"), sx::seqText(row));
        // Check fields hold the text "0" and the other fields up to 10 the number 0; the later
        // fields are not set here.
        for (int n = 1; n <= 10; ++n) {
            if (sx::isCheckField(n))
                RSQUADROSX.setValue(sx::fieldName(n), QStringLiteral("0"));
            else
                RSQUADROSX.setValue(sx::fieldName(n), 0.0);
        }
        RSQUADROSX.update();
    }
    transaction.commit();
    // The new rows are read back so that their identities and values become the basis for
    // checkRowUnchanged at the next store.
    CARICADATIARRAY();
    CARICADATI();
    return true;
}

// Reads the rows by key into two sets of data: VALORISX, the texts the user edits, and
// loadedValues, loadedRows and loadedIdentities, the picture of the table that checkRowUnchanged
// compares with at the store. The second set must stay as loaded while the user works.
void QUADROSX::CARICADATIARRAY()
{
    for (int row = 1; row <= sx::ROWS; ++row) {
        RSQUADROSX.seek({CODAZISELEZ, CFDSELEZ, sx::seqText(row)});
        auto &seen = loadedValues[std::size_t(row)];
        // What an earlier load noted about this row is wiped first, so a row missing now leaves no
        // old values, no presence and identity -1. Its cells in VALORISX keep what the clearing
        // put there.
        seen.fill(QVariant());
        loadedRows[std::size_t(row)] = !RSQUADROSX.noMatch();
        loadedIdentities[std::size_t(row)] = -1;
        if (RSQUADROSX.noMatch())
            continue;
        loadedIdentities[std::size_t(row)] = RSQUADROSX.identity();
        for (int n = 1; n <= sx::FIELDS; ++n)
            seen[std::size_t(n)] = RSQUADROSX.value(sx::fieldName(n));
        auto &cells = VALORISX[std::size_t(row)];
        // Row 1 is the page itself and uses all the fields; the other rows are regional lines with
        // amounts in columns 2 to 7.
        if (row == 1) {
            for (int n = 1; n <= sx::FIELDS; ++n) {
                const QString value = vb::Trim(RSQUADROSX.text(sx::fieldName(n)));
                // Anything other than "1" counts as not checked, blank included, so the cell holds
                // just "0" or "1".
                if (sx::isCheckField(n))
                    cells[std::size_t(n)] =
                        value == u"1" ? QStringLiteral("1") : QStringLiteral("0");
                else
                    cells[std::size_t(n)] = value;
            }
        } else {
            for (int c = 2; c <= 7; ++c)
                cells[std::size_t(c)] = vb::Trim(RSQUADROSX.text(sx::fieldName(c)));
        }
    }
    SWVARIAZRIGO = 0;
    SWVARIAZ = 0;
}

void QUADROSX::CARICADATI()
{
    // Puts row 1 of VALORISX into the page's boxes. Regional lines are not shown here:
    // onList2Click takes them from the array when chosen.
    for (auto &[n, box] : text1)
        box->setText(vb::Format(vb::Trim(VALORISX[1][std::size_t(n)]), sx::BOX_PATTERN));
    // Turns a box on and does not turn it off, so PULISCICAMPI must have cleared the checks
    // before.
    for (auto &[n, check] : check1) {
        if (VALORISX[1][std::size_t(n)] != u"0")
            check->setValue(1);
    }
    // Lowered last, after the controls have been set, so that filling them does not pass for a
    // change by the user.
    SWVARIAZRIGO = 0;
    SWVARIAZ = 0;
}

// Clears what is on screen, page and regional boxes alike, and leaves VALORISX alone;
// PULISCICAMPIARRAY does the array. A load calls both.
void QUADROSX::PULISCICAMPI()
{
    const QString zero = vb::Format(0.0, sx::BOX_PATTERN);
    for (auto &[n, box] : text1) {
        box->setText(zero);
        kit::paint(box, kit::colour::black, kit::colour::white);
    }
    for (auto &[n, check] : check1)
        check->setValue(0);
    for (auto &[n, box] : text2) {
        box->setText(zero);
        kit::paint(box, kit::colour::black, kit::colour::white);
    }
    SWVARIAZRIGO = 0;
    SWVARIAZ = 0;
}

void QUADROSX::PULISCICAMPIARRAY()
{
    // "0" rather than an empty text, so a cell whose row is not found reads as a zero amount or an
    // unchecked box.
    for (auto &row : VALORISX)
        row.fill(QStringLiteral("0"));
    SWVARIAZRIGO = 0;
    SWVARIAZ = 0;
}

// ---------------------------------------------------------------------------------------------
// The regional lines.

QString QUADROSX::currentRegionalLine() const
{
    // An item can be current without being selected; that counts as no choice. The callers then
    // get an empty text and test for it.
    QListWidgetItem *item = list2->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// Turns columns 41 to 43 of the chosen line into the three-digit SEQ: "12" becomes "00012" and,
// cut from the right, "012". With no line chosen the result is "000", which is no row of the
// section, as these are numbered from 1.
void QUADROSX::takeSeqFromLine()
{
    SEQCORRENTE =
        vb::Right(QStringLiteral("000") + vb::Trim(vb::Mid(currentRegionalLine(), 41, 3)), 3);
}

void QUADROSX::onList2Click()
{
    // Opened before the test for an empty line, since onElimina itself returns when no line is
    // chosen.
    cmdElimina->setEnabled(true);
    const QString line = currentRegionalLine();
    if (vb::Trim(line).isEmpty())
        return;
    label2_18->setText(vb::Left(line, 4));
    label2_18->repaint();
    takeSeqFromLine();
    const int row = SEQCORRENTE.toInt();
    // Column c goes to box 10 + c, from Text2(12) to Text2(17). The amounts come from VALORISX, so
    // a line confirmed but not yet stored shows its new values.
    for (int c = 2; c <= 7; ++c)
        Text2(10 + c)->setText(
            vb::Format(VALORISX[std::size_t(row)][std::size_t(c)], sx::BOX_PATTERN));
}

void QUADROSX::onList2DoubleClick()
{
    if (vb::Trim(currentRegionalLine()).isEmpty())
        return;
    // The amounts are put in the boxes before these open, so editing begins from the values in the
    // array.
    onList2Click();
    ABILITAFRAMERIGHI();
}

// Opens the chosen line for editing and closes the rest of the page. Until the line is confirmed,
// cancelled or deleted, its amounts exist only in the Text2 boxes, and the controls that work on
// the whole section are shut.
void QUADROSX::ABILITAFRAMERIGHI()
{
    frameImporti->setEnabled(true);
    for (auto &[n, box] : text2)
        box->setEnabled(true);
    // The line's first box takes the focus before the list that holds it closes, so that Qt
    // hands it to no box of the page by the tab order on the way.
    Text2(12)->setFocus();
    for (auto &[n, box] : text1)
        box->setEnabled(false);
    for (auto &[n, check] : check1)
        check->setEnabled(false);
    for (auto &[n, heading] : testate3)
        kit::foreground(heading, NAVY);
    // The list is locked because onConferma takes the row number from its chosen line: a different
    // choice in mid-edit would send the amounts to the wrong row.
    list2->setEnabled(false);
    cmdAnnulla->setEnabled(true);
    cmdConferma->setEnabled(true);
    cmdElimina->setEnabled(true);
    // Leaving stays possible with a line open; onUscita then asks about the changes.
    cmdUscita[0]->setEnabled(true);
    // An open line is not in VALORISX yet, so storing, printing, changing company and recomputing
    // the totals wait until it is closed.
    cmdMemorizza->setEnabled(false);
    cmdStLista->setEnabled(false);
    cmdSelPrec->setEnabled(false);
    cmdTotali->setEnabled(false);
    label2_18->setText(vb::Left(currentRegionalLine(), 4));
    Text2(12)->setFocus();
}

void QUADROSX::DISABILITAFRAMERIGHI()
{
    // The line's boxes and buttons go out of use: a focus among them would go where nobody sees
    // it, so the list of lines takes it first, before any of them closes, with no line chosen.
    const bool focusOnLine = kit::focusWithin(frameRegioni) && focusWidget() != list2;
    // The list is enabled before anything else because a disabled widget cannot take the focus.
    list2->setEnabled(true);
    list2->clearSelection();
    // With the selection and the current item both gone, currentRegionalLine returns an empty text
    // until the user chooses again.
    list2->setCurrentItem(nullptr);
    if (focusOnLine)
        kit::giveFocus(list2);
    for (auto &[n, box] : text1)
        box->setEnabled(true);
    for (auto &[n, check] : check1)
        check->setEnabled(true);
    const QString zero = vb::Format(0.0, sx::BOX_PATTERN);
    // Clears the display alone: confirmed amounts are already in VALORISX, unconfirmed ones are
    // dropped here.
    for (auto &[n, box] : text2)
        box->setText(zero);
    for (auto &[n, heading] : testate3)
        kit::foreground(heading, DARK_GREY);
    cmdAnnulla->setEnabled(false);
    cmdConferma->setEnabled(false);
    cmdElimina->setEnabled(false);
    cmdUscita[0]->setEnabled(true);
    cmdMemorizza->setEnabled(true);
    cmdStLista->setEnabled(true);
    cmdSelPrec->setEnabled(true);
    cmdTotali->setEnabled(true);
    label2_18->clear();
    frameImporti->setEnabled(false);
    if (focusOnLine)
        kit::focusShownList(frameRegioni);
    // The refusal of a line check belongs to the line: once the line is closed it no longer
    // holds back the storing of the page.
    SWESITO = 0;
}

// Copies the six boxes into the row of VALORISX given by SEQCORRENTE, which the caller must have
// set. A text that VALORENUMERICO does not return as a string is kept as "0".
void QUADROSX::MEMORIZZAARRAY()
{
    const int row = SEQCORRENTE.toInt();
    for (int c = 2; c <= 7; ++c) {
        const QVariant value = VALORENUMERICO(vb::Trim(Text2(10 + c)->text()));
        VALORISX[std::size_t(row)][std::size_t(c)] =
            value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("0");
    }
    // Just the line's switch goes down; SWVARIAZ stays up, since the table has not received the
    // line yet.
    SWVARIAZRIGO = 0;
}

// Confirms the open line: checks, copy to the array, then closing. The row is read first, as
// closing clears the choice, and the copy follows the checks because CONTROLLORIGHI may itself
// rewrite box 6.
void QUADROSX::onConferma()
{
    takeSeqFromLine();
    CONTROLLORIGHI();
    // A refused line stays open, with the focus already on the box at fault.
    if (SWESITO == 1)
        return;
    MEMORIZZAARRAY();
    DISABILITAFRAMERIGHI();
}

// Asks about an open line's changes and answers in two switches: RISPOSTA holds the button
// pressed, SWESITO whether the checks refused the line. On Cancel, or on Yes with a refusal,
// SWVARIAZRIGO stays up and the question can come again.
void QUADROSX::MESSAGGIOVARIAZRIGO()
{
    const int answer = askToSaveChanges(caption());
    RISPOSTA = answer;
    if (answer == vbYes) {
        if (frameImporti->isEnabled()) {
            onConferma();
            // The questions of the checks answer into RISPOSTA too; the caller needs this one.
            RISPOSTA = answer;
            if (SWESITO == 1)
                return;
        }
        SWVARIAZRIGO = 0;
    } else if (answer == vbNo) {
        SWVARIAZRIGO = 0;
    }
}

// Closes the line, asking first if it was typed in. No drops the amounts; Yes stores them in the
// array through onConferma; Cancel or a refusal leaves the line open. After an accepted Yes the
// line is already closed and the closing below merely repeats.
void QUADROSX::onAnnulla()
{
    if (SWVARIAZRIGO == 1) {
        MESSAGGIOVARIAZRIGO();
        if (RISPOSTA == vbNo) {
            // The typed values are dropped, and with them a refusal of the checks.
            SWESITO = 0;
            SWVARIAZRIGO = 0;
        } else if (SWESITO == 1 || RISPOSTA == vbCancel) {
            return;
        }
    }
    DISABILITAFRAMERIGHI();
}

// Zeroes the chosen line after a confirmation, in the boxes and in VALORISX. The table keeps its
// row and gets the zeros when the section is next stored.
void QUADROSX::onElimina()
{
    const QString line = currentRegionalLine();
    if (line.isEmpty())
        return;
    if (MsgBox(QStringLiteral("Vuoi cancellare i valori della riga corrente ?") + CR + CR +
                   vb::Left(line, 40),
               vbCritical + vbYesNo, caption()) == vbNo)
        return;
    takeSeqFromLine();
    const int row = SEQCORRENTE.toInt();
    const QString zero = vb::Format(0.0, sx::BOX_PATTERN);
    for (int c = 2; c <= 7; ++c) {
        Text2(10 + c)->setText(zero);
        VALORISX[std::size_t(row)][std::size_t(c)] = QStringLiteral("0");
    }
    // The totals on the page are separate values of row 1. On No they stay as they are, until the
    // user recomputes them with the totals button.
    if (MsgBox(QStringLiteral("Vuoi ricalcolare gli importi?"), vbQuestion + vbYesNo, caption()) ==
        vbYes)
        RICALCOLAIMPORTI();
    DISABILITAFRAMERIGHI();
    // No key was typed, so the change must be flagged here; otherwise Memorizza would do nothing
    // and leaving would ask nothing.
    SWVARIAZ = 1;
}

// ---------------------------------------------------------------------------------------------
// The checks of a regional line, the column totals and SX4.

double QUADROSX::boxNumber(int k) const
{
    return sx::amount(Text2(11 + k)->text());
}

// Returns true when the checks may go on: either the condition is not met or the user accepts it.
// Answering No sets SWESITO to 1, leaves the box yellow and gives it the focus; answering Yes
// paints it white again. `box` counts from 1 to 6.
bool QUADROSX::lineCheck(int box, bool refused, const QString &message)
{
    if (!refused)
        return true;
    EntryBox *b = Text2(11 + box);
    kit::paint(b, kit::colour::black, kit::colour::yellow);
    RISPOSTA = MsgBox(message, vbQuestion + vbYesNo, caption());
    if (RISPOSTA == vbNo) {
        SWESITO = 1;
        b->setFocus();
        return false;
    }
    kit::paint(b, kit::colour::black, kit::colour::white);
    return true;
}

void QUADROSX::CONTROLLORIGHI()
{
    // Forgets an earlier refusal, so that the outcome is that of this run.
    SWESITO = 0;
    const auto heading = [this](int k) { return vb::Trim(testate3.at(11 + k)->text()); };
    // The boxes are compared in cents, so that amounts that balance to the cent pass.
    const auto box = [this](int k) { return sx::cents(Text2(11 + k)->text()); };

    TESTOMESSAGGIO = QStringLiteral(
        "Vuoi calcolare in automatico la casella 6 'Importo di cui si chiede il rimborso");
    // On No, box 6 keeps what the user typed and goes through the checks below like the others.
    RISPOSTA = MsgBox(TESTOMESSAGGIO, vbQuestion + vbYesNo, caption());
    if (RISPOSTA == vbYes) {
        // Box 6 is 1 - 2 + 3 - 4 - 5. With 100.00, 20.00, 5.00, 10.00 and 0.00 this gives 10000 -
        // 2000 + 500 - 1000 - 0 = 7500 cents, shown as 75.00.
        const qint64 computed = box(1) - box(2) + box(3) - box(4) - box(5);
        Text2(17)->setText(sx::formatCents(computed, sx::BOX6_PATTERN));
        // `box` reads the text afresh at each call, so this sees the amount just written. A result
        // of zero or less brings the notice and sets the box to zero.
        if (box(6) <= 0) {
            MsgBox(QStringLiteral("Attenzione !!!") + CR +
                       QStringLiteral("Importo di cui si chiede il rimborso ( ") +
                       sx::formatCents(computed, sx::BOX6_PATTERN) + QStringLiteral(" )") + CR +
                       QStringLiteral("Se il risultato della casella 6 e' negativo il valore "
                                      "verra' messo a zero"),
                   vbInformation + vbOKOnly, caption());
            Text2(17)->setText(vb::Format(0.0, sx::BOX6_PATTERN));
        }
    }

    const QString attention = QStringLiteral("ATTENZIONE!!!!") + CR + CR;
    const QString goOn = QStringLiteral("Vuoi continuare ugualmente?");

    TESTOMESSAGGIO = attention + QStringLiteral("Il campo ") + heading(2) + CR +
                     QStringLiteral("non può essere maggiore") + CR + QStringLiteral("del campo ") +
                     heading(1) + CR + CR + goOn;
    // After a refusal the later checks are skipped, so the user deals with one box at a time.
    if (!lineCheck(2, box(2) > box(1), TESTOMESSAGGIO))
        return;

    // Names the fields of the limit with their signs. `last` is the other one of boxes 5 and 6:
    // the check of 5 names 6, and the check of 6 names 5.
    const auto sumMessage = [&](int checked, int last) {
        return attention + QStringLiteral("Il campo ") + heading(checked) + CR +
               QStringLiteral("non puo essere maggiore di:") + CR + CR + QStringLiteral("Campo ") +
               heading(1) + QStringLiteral(" (-)") + CR + QStringLiteral("Campo ") + heading(2) +
               QStringLiteral(" (+)") + CR + QStringLiteral("Campo ") + heading(3) +
               QStringLiteral(" (-)") + CR + QStringLiteral("Campo ") + heading(last) + CR + CR +
               goOn;
    };
    TESTOMESSAGGIO = sumMessage(5, 6);
    // With boxes 1, 2, 3 and 6 at 100.00, 20.00, 5.00 and 75.00 the limit for box 5 is 80.00 +
    // (5.00 - 75.00) = 10.00; 10.00 passes and 10.01 raises the question.
    if (!lineCheck(5, box(5) > (box(1) - box(2)) + (box(3) - box(6)), TESTOMESSAGGIO))
        return;
    TESTOMESSAGGIO = sumMessage(6, 5);
    // Being the last check, its result is not needed here: onConferma reads SWESITO. With box 5 at
    // 0.00 and the same amounts the limit is 85.00, so 75.00 passes.
    lineCheck(6, box(6) > box(1) - box(2) + box(3) - box(5), TESTOMESSAGGIO);
}

void QUADROSX::computeColumnTotals()
{
    // The totals come in cents and counted from 0, while TOTCOLONNA holds amounts counted from 1:
    // 123456 cents at index 0 become 1234.56 in TOTCOLONNA[1].
    const std::array<qint64, 6> totals = sx::columnTotals(VALORISX);
    for (int k = 1; k <= 6; ++k)
        TOTCOLONNA[k] = double(totals[std::size_t(k - 1)]) / 100.0;
}

// Sets SWDIFFSX4 to 1 when a column total differs from its box on the page, and changes no amount.
// Total k belongs to box k + 1, so the six totals face Text1(2) to Text1(7).
void QUADROSX::verificaimportisx()
{
    computeColumnTotals();
    SWDIFFSX4 = 0;
    for (int k = 1; k <= 6; ++k) {
        // The total goes through the same pattern as the boxes and both sides are then compared in
        // whole cents, so binary fractions make no false difference. A total of zero is not
        // compared.
        TOTCOLONNAARR = vb::CDbl(vb::Format(TOTCOLONNA[k], sx::BOX_PATTERN));
        if (TOTCOLONNAARR != 0 &&
            std::llround(TOTCOLONNAARR * 100.0) != sx::cents(Text1(k + 1)->text()))
            SWDIFFSX4 = 1;
    }
}

// Takes the column totals from the regional lines to fields 2 to 7 of row 1, in the array and in
// the boxes. Both are needed: the store reads the boxes, while the array is what CARICADATI shows.
void QUADROSX::RICALCOLAIMPORTI()
{
    computeColumnTotals();
    double sum = 0;
    for (int k = 1; k <= 6; ++k) {
        const QString total = vb::Format(TOTCOLONNA[k], sx::BOX_PATTERN);
        VALORISX[1][std::size_t(k + 1)] = total;
        Text1(k + 1)->setText(total);
        sum += TOTCOLONNA[k];
    }
    if (SWDIFFSX4 != 1)
        SWVARIAZRIGO = 0;
    // Texts set from code raise no switch, so a recomputed page is marked as changed here.
    // onElimina raises the switch itself, whatever the sum.
    if (sum != 0)
        SWVARIAZ = 1;
}

void QUADROSX::onTotali()
{
    // Set to 1 for the call so that RICALCOLAIMPORTI leaves SWVARIAZRIGO as it is, then to 0
    // because page and columns now agree.
    SWDIFFSX4 = 1;
    RICALCOLAIMPORTI();
    SWDIFFSX4 = 0;
}

// ---------------------------------------------------------------------------------------------
// Storing and leaving.

bool QUADROSX::MEMORIZZADATI()
{
    // What is written, row by row, so that the section total is taken over the same values.
    sx::Values written;
    // Cells that a row does not use stay "0", so sectionTotal finds a number in all of them.
    for (auto &row : written)
        row.fill(QStringLiteral("0"));
    // A text that is no number is stored as zero, the same rule as in MEMORIZZAARRAY.
    const auto amountText = [](const QString &text) {
        const QVariant value = VALORENUMERICO(vb::Trim(text));
        return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("0");
    };

    // The 31 rows and the cover-page flags are written together or not at all.
    rowMadeAgain = false;
    try {
        db::Transaction transaction(DATABASE);
        // Comes first within the transaction: if the declaration has gone, the exception leaves
        // before a row is touched.
        archive::requireDeclaration(DATABASE, CODAZISELEZ, CFDSELEZ);
        for (int r = 1; r <= sx::ROWS; ++r) {
            // The shared SEQCORRENTE serves as the row key here and ends on the last row, so the
            // regional handlers set it again with takeSeqFromLine before using it.
            SEQCORRENTE = sx::seqText(r);
            auto &out = written[std::size_t(r)];
            // A value left invalid means a column this row does not use: it is neither compared by
            // checkRowUnchanged nor written.
            std::array<QVariant, sx::FIELDS + 1> values;
            if (r == 1) {
                // Row 1 is taken from the controls, the other rows from VALORISX. A regional line
                // still open is therefore not stored, as its amounts have not reached the array.
                for (int n = 1; n <= sx::FIELDS; ++n) {
                    if (sx::isCheckField(n)) {
                        out[std::size_t(n)] =
                            Check1(n)->value() == 1 ? QStringLiteral("1") : QStringLiteral("0");
                        values[std::size_t(n)] = out[std::size_t(n)];
                    } else {
                        out[std::size_t(n)] = amountText(Text1(n)->text());
                        values[std::size_t(n)] = sx::amount(out[std::size_t(n)]);
                    }
                }
            } else {
                for (int c = 2; c <= 7; ++c) {
                    out[std::size_t(c)] = amountText(VALORISX[std::size_t(r)][std::size_t(c)]);
                    values[std::size_t(c)] = sx::amount(out[std::size_t(c)]);
                }
            }
            // The key is rebuilt in its stored form: a code "7" is sought as "007", and the fiscal
            // code is padded to 16.
            RSQUADROSX.seek({vb::Right(QStringLiteral("000") + vb::Trim(CODAZISELEZ), 3),
                             vb::Trim(CFDSELEZ).leftJustified(16), SEQCORRENTE});
            // Stands between the seek and the edit, as it judges the row the seek has found. Its
            // exception leaves the transaction without a commit, so rows already written in this
            // loop are not kept.
            checkRowUnchanged(r, values);
            // A missing row gets this far only if it was missing at the load too, as
            // checkRowUnchanged raises otherwise; it is then created.
            if (RSQUADROSX.noMatch()) {
                RSQUADROSX.addNew();
                RSQUADROSX.setValue(QStringLiteral("CODAZI"), CODAZISELEZ);
                RSQUADROSX.setValue(QStringLiteral("CFD"), CFDSELEZ);
                RSQUADROSX.setValue(QStringLiteral("SEQ"), SEQCORRENTE);
            } else {
                RSQUADROSX.edit();
            }
            for (int n = 1; n <= sx::FIELDS; ++n) {
                if (values[std::size_t(n)].isValid())
                    RSQUADROSX.setValue(sx::fieldName(n), values[std::size_t(n)]);
            }
            RSQUADROSX.update();
        }
        // Cents to an amount, taken over `written` and so over the values the rows have just
        // received.
        TOTALEQUADRO = double(sx::sectionTotal(written)) / 100.0;
        RSFRONTESPIZIO.seek({CODAZISELEZ, CFDSELEZ});
        if (!RSFRONTESPIZIO.noMatch()) {
            // All the fields of SECTION_SX_FLAGS get the same flag, so the cover page tells in one
            // voice whether the section is filed.
            const QString flag =
                sectionSxFiled(TOTALEQUADRO) ? QStringLiteral("1") : QStringLiteral("0");
            RSFRONTESPIZIO.edit();
            for (const char *field : SECTION_SX_FLAGS)
                RSFRONTESPIZIO.setValue(QString::fromLatin1(field), flag);
            RSFRONTESPIZIO.update();
        }
        transaction.commit();
    } catch (const std::exception &e) {
        // The rolled-back rows leave no edit pending behind them.
        for (db::Recordset *rs : {&RSQUADROSX, &RSFRONTESPIZIO}) {
            try {
                if (rs->isOpen() && rs->editMode() != db::EditMode::None)
                    rs->cancelUpdate();
            } catch (...) {
            }
        }
        // Another program changed the section since it was loaded: nothing was stored, the typed
        // values stay on screen and the stored ones are loaded only when asked for. A declaration
        // that went meanwhile (deleted, merged into another, moved to another fiscal code) is
        // refused before any row is read: its page has nowhere to be stored, and is never
        // replaced by the empty one its rows would load.
        const auto reload = [this] {
            // An open line is closed before the reload, as its typed amounts belong to the rows
            // being replaced. This also lowers SWESITO, and MESSAGGIOVARIAZ looks at the closed
            // frame to tell that a reload took place.
            if (frameImporti->isEnabled())
                DISABILITAFRAMERIGHI();
            PULISCICAMPI();
            PULISCICAMPIARRAY();
            CARICADATIARRAY();
            CARICADATI();
            verificaimportisx();
        };
        if (!kit::refusedStore(e, caption(), reload, rowMadeAgain))
            kit::reportNotRun(caption(), kit::notRun::store, e);
        // False tells the callers that nothing was committed; they leave SWVARIAZ up or turn the
        // answer into Cancel.
        return false;
    }

    SWVARIAZRIGO = 0;
    SWVARIAZ = 0;
    // After the commit the section is read back. Without this the next store would compare with
    // the values and identities of the earlier load, and take this window's own writing for
    // another program's.
    IMPOSTATESTATADIC();
    PULISCICAMPI();
    PULISCICAMPIARRAY();
    CARICADATIARRAY();
    CARICADATI();
    return true;
}

// Compares the row just sought with what CARICADATIARRAY noted, and raises if it was deleted,
// added, replaced or changed meanwhile. `values` holds what is about to be written. Returning
// without an exception is the permission to write.
void QUADROSX::checkRowUnchanged(int row, const std::array<QVariant, sx::FIELDS + 1> &values) const
{
    if (RSQUADROSX.noMatch()) {
        // There at the load and gone now: deleted by someone else. Missing both times is no
        // conflict, and the caller adds the row.
        if (loadedRows[std::size_t(row)])
            db::raise(db::ErrRecordDeleted);
        return;
    }
    // Missing at the load and present now: another program has created it.
    if (!loadedRows[std::size_t(row)])
        db::raise(db::ErrWriteConflict);
    // The row under the key is another one: the loaded row went, whatever the new one holds.
    if (RSQUADROSX.identity() != loadedIdentities[std::size_t(row)]) {
        // Read in the catch of MEMORIZZADATI, where it lets kit::refusedStore tell a row that was
        // replaced from one that is merely gone.
        rowMadeAgain = true;
        db::raise(db::ErrRecordDeleted);
    }
    const auto &seen = loadedValues[std::size_t(row)];
    for (int n = 1; n <= sx::FIELDS; ++n) {
        if (!values[std::size_t(n)].isValid())
            continue;
        // Loaded 10, stored now 12: writing 15 would lose the other change and raises, writing 12
        // passes. If the table still holds 10, any new value passes.
        const QVariant stored = RSQUADROSX.value(sx::fieldName(n));
        // Writing what is already stored loses nothing, whoever stored it.
        if (stored != seen[std::size_t(n)] && stored != values[std::size_t(n)])
            db::raise(db::ErrWriteConflict);
    }
}

// Asks whether to store the section and does so on Yes. The callers read the outcome afterwards:
// RISPOSTA at vbCancel means stay, vbNo means drop the changes, and vbYes with SWESITO at 1 means
// a check held the store back.
void QUADROSX::MESSAGGIOVARIAZ()
{
    RISPOSTA = askToSaveChanges(caption());
    if (RISPOSTA == vbYes) {
        // A regional line the checks refused is no part of the section: what was confirmed is
        // stored and the user is told the line was left out, rather than nothing being stored
        // without a word.
        const bool refusedLine = SWESITO == 1 && frameImporti->isEnabled();
        // The line's refusal is set aside so that SWESITO, read just below, speaks for the page's
        // checks alone.
        if (refusedLine)
            SWESITO = 0;
        CONTROLLOCAMPI();
        if (SWESITO != 1) {
            if (!MEMORIZZADATI()) {
                // Nothing was stored: the page stays open, as on Cancel, with the refused line
                // still refused unless the stored section was loaded over it.
                SWESITO = refusedLine && frameImporti->isEnabled() ? 1 : 0;
                // A failed store is passed on as Cancel, so onAltraAzienda and onUscita stay on
                // the page instead of leaving with unstored values.
                RISPOSTA = vbCancel;
                return;
            }
            SWVARIAZ = 0;
            if (refusedLine)
                MsgBox(QStringLiteral("Quadro SX memorizzato.") + CR + CR +
                           QStringLiteral("La riga non confermata dai controlli non e' stata "
                                          "memorizzata."),
                       vbInformation + vbOKOnly, caption());
        }
    } else if (RISPOSTA == vbNo) {
        SWVARIAZ = 0;
    }
}

void QUADROSX::onMemorizza()
{
    // With nothing changed there is no write, and the stored rows are not even compared.
    if (SWVARIAZ != 1)
        return;
    CONTROLLOCAMPI();
    if (SWESITO == 1)
        return;
    // The switches stay up after a failure, so the user can try again and is still asked on
    // leaving.
    if (!MEMORIZZADATI())
        return;
    SWVARIAZ = 0;
    SWVARIAZRIGO = 0;
}

void QUADROSX::RITORNASELEZDIC()
{
    frmSelezione->show();
    // Rebuilt from the table rather than just shown again, so declarations added or removed
    // meanwhile appear as they now stand.
    LISTADICHIARAZIONI();
    frmModuli->hide();
    frmTestata->hide();
    // The rebuilt list has no line chosen: it holds the focus with none current.
    kit::giveFocus(list1);
}

// Goes back to the list of declarations, asking first if the section was changed. Cancel, a failed
// store or a refusal by the checks keeps the page open.
void QUADROSX::onAltraAzienda()
{
    if (SWVARIAZ == 1) {
        MESSAGGIOVARIAZ();
        if (RISPOSTA == vbCancel)
            return;
        if (RISPOSTA == vbNo) {
            // No drops the typed values, and with them the refusal and both change switches, so
            // nothing of this declaration weighs on the next one.
            SWESITO = 0;
            SWVARIAZ = 0;
            SWVARIAZRIGO = 0;
        } else if (SWESITO == 1) {
            return;
        }
    }
    RITORNASELEZDIC();
}

// Asks as onAltraAzienda does, then closes the window. It also serves the exit button of the
// selection, where SWVARIAZ is 0 once a page has been left and no question is asked.
void QUADROSX::onUscita()
{
    if (SWVARIAZ == 1) {
        MESSAGGIOVARIAZ();
        if (RISPOSTA == vbCancel)
            return;
        if (RISPOSTA == vbNo) {
            // Leaving without storing drops a refused line with the rest.
            SWESITO = 0;
            SWVARIAZ = 0;
            SWVARIAZRIGO = 0;
        } else if (SWESITO == 1) {
            return;
        }
    }
    close();
}

void QUADROSX::onStampaLista()
{
    // The list is hidden while the page is open but keeps its current line, from which the keys
    // are cut. The heading texts come from the labels filled for the same line.
    const QString line = list1->currentItem() ? list1->currentItem()->text() : QString();
    const QString codazi = vb::Mid(line, 1, 3);
    try {
        printer().setJobName(jobName({codazi, QStringLiteral("lista_controllo")}));
        sx::printControlList(codazi, vb::Mid(line, 5, 16).leftJustified(16),
                             {labAZI->text(), labCOGNODEN->text(), labCF->text()}, printer());
    } catch (...) {
        // Half a list is no control list: the job is dropped before the error is reported.
        try {
            printer().killDoc();
            RSSQL1.close();
        } catch (...) {
        }
        // Passed on to `guarded`, which reports it. The errors of the clean-up above are
        // swallowed, so the one reported is the one that stopped the print.
        throw;
    }
    // Reached when the whole list has gone through, as an exception leaves before this message.
    MsgBox(QStringLiteral("Stampa - Lista di controllo quadro SX .... Terminata"),
           vbInformation + vbOKOnly, caption());
}
