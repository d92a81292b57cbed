/*
 * Runs the window that lists, adds, edits, recodes and deletes the rows of ANAGSOSTITUTI. Constant
 * tables describe the boxes and pop-ups, and the building, loading, checking and storing code
 * loops over them. The key pair CODAZISOSTITUTO and CFSOSTITUTO comes from a slice of the chosen
 * list line, or from the insert frame for a new agent, and later seeks use it. CONTROLLOCAMPI
 * answers through SWESITO, and writeRecord stores the row and the payee counters in one
 * transaction. Code change and deletion put their questions here, then hand the rows to the
 * cascade functions and report what those throw.
 */
#include "agents/anagsost.h"

#include "agents/agent_cascades.h"
#include "checks.h"
#include "common.h"
#include "declaration_rows.h"
#include "loaded_copies.h"
#include "masks.h"
#include "payee_counts.h"
#include "platform/dialogs.h"
#include "registry_rules.h"
#include "ui/entry_box.h"
#include "ui/kit.h"
#include "vb.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

using namespace platform;

namespace registries {

namespace {

// Each table is paired with the index it works on and the shared recordset the methods below seek
// in. linkedDeclaration switches FRONTESPIZIO to another index for a moment and must put CHIAVE
// back.
const RegistryTable agentTables[] = {
    {"FRONTESPIZIO", "CHIAVE", &RSFRONTESPIZIO},
    {"ANAGSOSTITUTI", "CHIAVE", &RSANAGSOSTITUTI},
    {"TABMIN_PROV", "CHIAVE", &RSTABMIN_PROV},
};

// Same order as the seeks on RSANAGSOSTITUTI: company code first, then fiscal code.
const char *const agentKey[] = {"CODAZI", "CFS"};

// The figures must agree with agentBoxes: dateBox 4 is the one box of Kind::Date, and the prefix
// ASOST_ with 11 covers ASOST_1 to ASOST_11. The insert frame and the code change frame fill the
// same rectangle, which is why openCodeChange hides the first before it shows the second.
const RegistryDesign agentDesign = {
    .windowName = "ANAGSOST",
    .ownTitle = "Anagrafiche di ditte da operazioni straordinarie e successioni",
    .needsCoverPage = true,
    .databaseBeforeFrames = false,
    .tables = agentTables,
    .recordPage = {5800, 120, 900, 11745},
    .buttonBar = {915, 120, 6650, 11745},
    .selectionPage = {6015, 120, 900, 11745},
    .insertFrame = {3555, 6900, 750, 4755},
    .hasHeader = true,
    .header = {615, 120, 210, 11745},
    .hasCodeChangeFrame = true,
    .codeChangeFrame = {3555, 6900, 750, 4755},
    .previousName = "cmdparcprec",
    .previousCaption = "Anagrafica precedente",
    .nextName = "cmdparcsuc",
    .nextCaption = "Anagrafica successiva",
    .backCaption = "Altra anagrafica",
    .dateBox = 4,
    .moveModel = MoveModel::Table,
    .choiceChangesOnlyOnRecordPage = true,
    .storedRow = {"ANAGSOSTITUTI", agentKey, "ASOST_", 11},
};

// Decides how a box is emptied, loaded, filtered at the keyboard and stored. Text, Province and
// Event share the default treatment: upper-case keys and the text stored as it stands. A province
// is checked against its table in CONTROLLOCAMPI, not while it is typed.
enum class Kind { Text, Sex, Date, Province, LinkedCode, Event };

// The record page: Text1(n) edits ASOST_n; places in twips, the caption just above the box.
struct AgentBox
{
    // Serves as the index of Text1, the number of the ASOST_ column and, less one, the position in
    // agentBoxes.
    int n;
    const char *caption;
    // Counted in characters as typed: the date takes 10 with its slashes, though its column holds
    // the 8 digits alone.
    int length;
    Kind kind;
    int left;
    int top;
    int width;
};

// Keep the entries in order of n, from 1 and without gaps, because agentBox finds them by
// position. A new box also needs its column in the table and a higher count in
// agentDesign.storedRow.
constexpr AgentBox agentBoxes[] = {
    {1, "Cognome o Denominazione", 30, Kind::Text, 1800, 1410, 3525},
    {2, "Nome", 20, Kind::Text, 5520, 1410, 2325},
    {3, "Sesso ( M/F )", 1, Kind::Sex, 8220, 1410, 345},
    {4, "Data di nascita", 10, Kind::Date, 1800, 2070, 1305},
    {5, "Comune (o Stato estero) di nascita", 40, Kind::Text, 3810, 2070, 4065},
    {6, "Prov.(sigla)", 2, Kind::Province, 8220, 2070, 405},
    {7, "Comune", 40, Kind::Text, 1800, 2730, 4425},
    {8, "Prov.(sigla)", 2, Kind::Province, 6930, 2730, 435},
    {9, "Via e numero civico", 35, Kind::Text, 1800, 3390, 3915},
    {10, "Codice azienda collegata", 3, Kind::LinkedCode, 8220, 2730, 735},
    {11, "Eventi eccezionali", 1, Kind::Event, 9840, 1380, 345},
};

constexpr const AgentBox &agentBox(int n)
{
    // Box 4, the birth date, is agentBoxes[3]. The index is not checked, so n must lie between 1
    // and 11.
    return agentBoxes[n - 1];
}

// The small look-up buttons of the record page, beside their boxes.
struct LookUpButton
{
    // Matches the n of a lookUps entry and indexes CMDAPRILIST.
    int n;
    int left;
    int top;
    int height;
};

// Number 3 is absent because that button stands in the insert frame, where buildInsertFrame makes
// it.
constexpr LookUpButton recordLookUps[] = {
    {0, 8640, 2070, 285},
    {1, 7380, 2730, 285},
    {2, 8970, 2730, 285},
    {4, 10200, 1380, 315},
};

// Names the source of a pop-up's lines, so that two buttons can share one source and differ in the
// box they fill.
enum class Lines { Provinces, Declarations, Events };

// What each look-up button opens: the pop-up's place (height, left, top, width), its caption,
// its lines, and how many leading characters of a line are the code.
struct LookUpDesign
{
    int n;
    TwipsRect frame;
    const char *caption;
    Lines lines;
    // Must equal the width of the code that opens each line: 2 for a province, 3 for a company
    // code, 1 for an event.
    int codeWidth;
};

// Found by n, not by position. Entries 2 and 3 list the same declarations: 2 fills box 10 of the
// record page, 3 fills TextAZICOL of the insert frame.
constexpr LookUpDesign lookUps[] = {
    {0, {2580, 4890, 3350, 4155}, " Tabella province", Lines::Provinces, 2},
    {1, {2580, 3620, 3960, 4155}, " Tabella province", Lines::Provinces, 2},
    {2,
     {2580, 420, 4000, 8955},
     " Azienda - Codice fiscale - Cognome/nome o Denominazione",
     Lines::Declarations,
     3},
    {3,
     {1840, 1070, 4300, 8600},
     " Azienda - Codice fiscale - Cognome/nome o Denominazione",
     Lines::Declarations,
     3},
    {4, {1965, 2500, 2650, 8100}, " Eventi Eccezionali", Lines::Events, 1},
};

// The boxes of the insert frame: the label's index and caption, the box and its length.
struct InsertBox
{
    // Also the index in insertLabels, by which confirmInsertion names the field left empty. Number
    // 2 is not used here because it belongs to the frame's title.
    int label;
    const char *caption;
    const char *name;
    int length;
    // True for the company codes, which get a code box, right-aligned and of fixed width, instead
    // of a plain text box.
    bool code;
};

// The order must be that of the `boxes` array in buildInsertFrame, which ties each entry to its
// member by position.
constexpr InsertBox insertBoxes[] = {
    {0, "Codice Azienda", "TEXTAZI", 3, true},
    {1, "Codice Fiscale", "TEXTCF", 16, false},
    {4, "Cognome o Denom.", "TextCOGNO", 30, false},
    {5, "Nome", "TextNOME", 20, false},
    {6, "Cod. Azienda collegata", "TextAZICOL", 3, true},
};

// Indexed like Option1: the button checked at k selects statement k.
const char *const orderSelects[] = {
    "SELECT * FROM ANAGSOSTITUTI  order by codazi",
    "SELECT * FROM ANAGSOSTITUTI  order by cfs",
    "SELECT * FROM ANAGSOSTITUTI  order by ASOST_1,ASOST_2",
};

// Turns a box number into its column: 10 gives ASOST_10, the code of the company that presents the
// agent.
QString fieldName(int n)
{
    return QStringLiteral("ASOST_%1").arg(n);
}

// The last argument of leftJustified makes it cut as well as pad, so the result has exactly
// `width` characters whatever the length of the name.
QString padCut(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

// Whether a table has a row with these values; the names are the program's own, every value is
// bound.
bool hasRow(const char *table, std::initializer_list<std::pair<const char *, QString>> where)
{
    // Conditions and values grow in step, so each question mark meets its own value. For CODAZI
    // and CFD the clause becomes "CODAZI = ? AND CFD = ?", and both must match in the same row.
    QStringList conditions;
    QVariantList values;
    for (const auto &[field, value] : where) {
        conditions << QLatin1String(field) + QStringLiteral(" = ?");
        values << value;
    }
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                            .arg(QLatin1String(table), conditions.join(QStringLiteral(" AND ")));
    return DATABASE.scalar(sql, values).toInt() > 0;
}

} // namespace

// Doubles as a marker: the handlers compare the chosen line with this text to tell "insert a new
// agent" from an agent's row, so the list must show it unaltered.
const QString ANAGSOST::BANNER =
    QStringLiteral("------------ INSERIMENTO NUOVA ANAGRAFICA SOSTITUTO ------------");

// The pages and frames come from RegistryWindow, built from agentDesign; the calls here put the
// controls into them. The list stays empty until firstList fills it.
ANAGSOST::ANAGSOST(QWidget *parent) : RegistryWindow(agentDesign, parent)
{
    buildSelectionPage();
    buildInsertFrame();
    buildCodeChangeFrame();
    buildHeader();
    buildRecordPage();
}

void ANAGSOST::buildSelectionPage()
{
    QGroupBox *page = selectionPage();
    kit::place(kit::label(page, QStringLiteral("Label1_0"),
                          QStringLiteral(" Selezione Anagrafiche sostituti  (anagrafiche di ditte "
                                         "da operazioni straordinarie e successioni)"),
                          {}),
               180, 120, 11385, 300);
    kit::place(kit::label(page, QStringLiteral("Label1_4"),
                          QStringLiteral(" Azienda - Codice fiscale - Denominazione/Nominativo"),
                          {}),
               180, 480, 6675, 255);
    List1 = new QListWidget(page);
    List1->setObjectName(QStringLiteral("List1"));
    // A fixed-pitch font keeps code, fiscal code and name in columns, since each line is a single
    // string with padded parts.
    List1->setFont(kit::courier());
    // The banner runs to the edge of the lines' area: the list does not scroll sideways to the
    // blank after it, as the Windows list did not.
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    kit::place(List1, 180, 750, 6675, 4200);

    const char *hints[] = {
        "Doppio  click  del  mouse  su  una anagrafica sostituto esistente per gestirla",
        "Doppio click su 'INSERIMENTO NUOVA ANAGRAFICA SOSTITUTO' per inserirne una nuova.",
        "Per modificare un codice fiscale di una anagrafica sostituto, singolo click sulla "
        "anagrafica interessata e premere il pulsante relativo",
        "Per cancellare un  sostituto, singolo click sulla anagrafica interessata e premere il "
        "pulsante relativo",
    };
    for (int i = 0; i < 4; ++i) {
        QLabel *hint =
            kit::label(page, QStringLiteral("Label3_%1").arg(i), QString::fromLatin1(hints[i]), {});
        hint->setWordWrap(true);
        kit::place(hint, 6900, 800 + i * 850, 4755, 800);
    }

    auto *Frame2 = new QGroupBox(QStringLiteral("Tipo ordinamento per"), page);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    kit::place(Frame2, 6900, 4400, 2900, 1300);
    const char *orders[] = {"codice azienda", "codice fiscale", "denominazione/nominativo"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(orders[i]), Frame2);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        kit::place(Option1[i], 120, 240 + i * 330, 2600, 300);
        // A change of order toggles two buttons, the one going off and the one coming on. Testing
        // `on` rebuilds the list once, and SWLISTASOST keeps it from being rebuilt while firstList
        // sets the starting order.
        connect(Option1[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on && SWLISTASOST == 1)
                guarded([this] { LISTASOSTITUTI(); });
        });
    }

    Cmdcancella =
        kit::button(page, QStringLiteral("Cmdcancella"), QStringLiteral("Cancella sostituto"), {});
    kit::place(Cmdcancella, 180, 5100, 2100, 450);
    CmdCambia = kit::button(page, QStringLiteral("CmdCambia"), QStringLiteral("&Cambia C.F."), {});
    kit::place(CmdCambia, 2400, 5100, 2100, 450);

    // A selection only sets the state of the two buttons; it is the double click below that opens
    // an agent or the insert frame.
    choosesOnSelection(List1, [this] { listClicked(); });
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this] { guarded([this] { listDoubleClicked(); }); });
    connect(Cmdcancella, &QPushButton::clicked, this,
            [this] { guarded([this] { deleteAgent(); }); });
    connect(CmdCambia, &QPushButton::clicked, this,
            [this] { guarded([this] { openCodeChange(); }); });
}

void ANAGSOST::buildInsertFrame()
{
    QGroupBox *frame = insertFrame();
    insertLabels[2] = kit::label(frame, QStringLiteral("Label2_2"),
                                 QStringLiteral("Inserimento nuova Anagrafica sostituto"), {});
    kit::place(insertLabels[2], 120, 120, 4515, 255);
    // Pairs with insertBoxes by position: entry i of that table creates the box stored through
    // boxes[i]. Reordering one without the other would put a field's text in the wrong member.
    EntryBox **boxes[] = {&TEXTAZI, &TEXTCF, &TextCOGNO, &TextNOME, &TextAZICOL};
    for (int i = 0; i < 5; ++i) {
        const InsertBox &b = insertBoxes[i];
        // Rows are 420 twips apart: 600, 1020, 1440, 1860 and 2280.
        const int top = 600 + i * 420;
        insertLabels[b.label] = kit::label(frame, QStringLiteral("Label2_%1").arg(b.label),
                                           QString::fromLatin1(b.caption), {});
        kit::place(insertLabels[b.label], 120, top + 30, 1900, 255);
        const QString name = QString::fromLatin1(b.name);
        EntryBox *box = b.code ? addCodeBox(frame, name) : addFrameBox(frame, name, b.length);
        if (b.code)
            box->setAlignment(Qt::AlignRight);
        // The width follows the length up to a limit: 16 characters give 16 * 96 + 160 = 1696
        // twips, while 30 would give 3040 and are held to 2600 so that the box stays inside the
        // frame.
        kit::place(box, 2040, top, b.code ? 600 : std::min(2600, b.length * 96 + 160), 315);
        *boxes[i] = box;
    }
    CMDAPRILIST[3] = addLookUpButton(3, frame);
    // Placed on the row of the fifth box, TextAZICOL (600 + 4 * 420 = 2280), just past its right
    // edge at 2040 + 600.
    kit::place(CMDAPRILIST[3], 2660, 600 + 4 * 420, 285, 285);
    const char *captions[] = {"Conferma inserimento", "&Annulla"};
    for (int i = 0; i < 2; ++i) {
        CmdInserimento[i] = kit::button(frame, QStringLiteral("CmdInserimento_%1").arg(i),
                                        QString::fromLatin1(captions[i]), {});
        kit::place(CmdInserimento[i], 240 + i * 2160, 2900, 2040, 450);
        hidesLookUpOnFocus(CmdInserimento[i]);
    }
    connect(CmdInserimento[0], &QPushButton::clicked, this,
            [this] { guarded([this] { confirmInsertion(); }); });
    connect(CmdInserimento[1], &QPushButton::clicked, this, [this] { insertFrame()->hide(); });
}

// Builds the frame in which the new fiscal code is typed. openCodeChange fills the labels that
// name the agent and its old code, and confirmCodeChange reads Text2.
void ANAGSOST::buildCodeChangeFrame()
{
    QGroupBox *frame = codeChangeFrame();
    Label2_16 = kit::label(frame, QStringLiteral("Label2_16"), QString(), {120, 240, 4515, 255},
                           kit::sans(8.25, true));
    Label2_7 = kit::label(frame, QStringLiteral("Label2_7"), QString(), {120, 540, 4515, 255},
                          kit::sans(8.25, true));
    for (QLabel *l : {Label2_16, Label2_7})
        kit::paint(l, kit::colour::white, kit::colour::darkBlue);
    kit::place(
        kit::label(frame, QStringLiteral("Label2_14"), QStringLiteral("Cod.fiscale vecchio"), {}),
        120, 960, 1800, 255);
    Label2_11 = kit::label(frame, QStringLiteral("Label2_11"), QString(), {});
    Label2_11->setFont(kit::courier());
    kit::place(Label2_11, 2000, 960, 2600, 255);
    kit::place(
        kit::label(frame, QStringLiteral("Label2_12"), QStringLiteral("Cod.fiscale nuovo"), {}),
        120, 1380, 1800, 255);
    Text2 = addFrameBox(frame, QStringLiteral("Text2"), 16);
    Text2->setFont(kit::courier(9.75));
    kit::place(Text2, 2000, 1350, 2600, 330);
    QLabel *hint = kit::label(frame, QStringLiteral("Label2_13"),
                              QStringLiteral("Il programma attribuisce il nuovo codice fiscale al "
                                             "sostituto e ai relativi quadri compilati"),
                              {});
    hint->setWordWrap(true);
    kit::foreground(hint, kit::colour::red);
    kit::place(hint, 120, 1800, 4515, 500);
    Label2_15 = kit::label(frame, QStringLiteral("Label2_15"),
                           QStringLiteral("Attendere prego....cambio codice fiscale in corso"), {});
    kit::place(Label2_15, 120, 2400, 4515, 255);
    // Shown by confirmCodeChange just while the change runs, and hidden again on success and on
    // failure alike.
    Label2_15->hide();
    CmdAnnullaCF =
        kit::button(frame, QStringLiteral("CmdAnnullaCF"), QStringLiteral("&Annulla"), {});
    CmdConfermaCF =
        kit::button(frame, QStringLiteral("CmdConfermaCF"), QStringLiteral("&Conferma"), {});
    kit::place(CmdAnnullaCF, 240, 2900, 2040, 450);
    kit::place(CmdConfermaCF, 2400, 2900, 2040, 450);
    connect(CmdAnnullaCF, &QPushButton::clicked, this, [this] { closeCodeChange(); });
    connect(CmdConfermaCF, &QPushButton::clicked, this,
            [this] { guarded([this] { confirmCodeChange(); }); });
}

// The three value labels are filled by IMPOSTATESTATA from a stored row, or by confirmInsertion
// from the typed values while the agent has no row yet.
void ANAGSOST::buildHeader()
{
    QGroupBox *frame = header();
    kit::place(kit::label(frame, QStringLiteral("Label5_0"), QStringLiteral("Sostituto"), {}), 120,
               240, 900, 255);
    kit::place(kit::label(frame, QStringLiteral("Label5_1"), QStringLiteral("Ditta "), {}), 1080,
               240, 500, 255);
    LabAZI = kit::label(frame, QStringLiteral("LabAZI"), QString(), {});
    kit::place(LabAZI, 1600, 240, 600, 255);
    kit::place(kit::label(frame, QStringLiteral("Label5_2"), QStringLiteral("C.F."), {}), 2300, 240,
               450, 255);
    LabCF = kit::label(frame, QStringLiteral("LabCF"), QString(), {});
    kit::place(LabCF, 2800, 240, 2200, 255);
    LabCOGNODEN = kit::label(frame, QStringLiteral("LabCOGNODEN"), QString(), {});
    kit::place(LabCOGNODEN, 5100, 240, 6500, 255);
    for (QLabel *l : {LabAZI, LabCF, LabCOGNODEN})
        l->setFont(kit::courier());
}

void ANAGSOST::buildRecordPage()
{
    QGroupBox *page = recordPage();
    page->setFont(kit::sans(8));
    kit::place(kit::label(page, QStringLiteral("Label1_3"),
                          QStringLiteral(" Anagrafiche di ditte da operazioni straordinarie e "
                                         "successioni"),
                          {}),
               240, 120, 11265, 300);
    kit::place(
        kit::label(page, QStringLiteral("Label1_5"), QStringLiteral("DATI RELATIVI SOSTITUTO"), {}),
        240, 600, 11265, 255);
    // Boxes and captions come from the same entry, so a caption follows its box: it is moved to
    // 255 twips above the box's top.
    for (const AgentBox &b : agentBoxes) {
        EntryBox *box = addRecordBox(b.n, page, b.length);
        kit::place(box, b.left, b.top, b.width, b.n == 11 ? 345 : 315);
        QLabel *caption = kit::label(page, QStringLiteral("testate1_%1").arg(b.n),
                                     QString::fromLatin1(b.caption), {});
        caption->adjustSize();
        caption->move(kit::pixelsX(b.left), kit::pixelsY(b.top - 255));
    }
    Text1(10)->setAlignment(Qt::AlignRight);
    // The linked company cannot be typed here. Its code arrives from the look-up, from the stored
    // row or from the insert frame, and CONTROLLOCAMPI still checks it, because the declaration
    // may have gone since.
    Text1(10)->setEnabled(false);
    for (const LookUpButton &l : recordLookUps) {
        CMDAPRILIST[l.n] = addLookUpButton(l.n, page);
        kit::place(CMDAPRILIST[l.n], l.left, l.top, 285, l.height);
    }
    CMDAPRILIST[2]->hide();
    QLabel *note = kit::label(
        page, QStringLiteral("testate3_0"),
        QStringLiteral("N.B. Se inserito campo 'Nome' vengono richiesti obbligatoriamente 'data di "
                       "nascita','comune(o stato estero) di nascita,'provincia di nascita "
                       ",'sesso'"),
        {});
    note->setWordWrap(true);
    kit::place(note, 240, 4000, 11265, 500);
}

// Fills the list once when the window starts. With SWLISTASOST at 0 the button's toggle does not
// fill it too, and the explicit call also covers the case where the first button was already
// checked and no toggle fires.
void ANAGSOST::firstList()
{
    SWLISTASOST = 0;
    Option1[0]->setChecked(true);
    LISTASOSTITUTI();
    SWLISTASOST = 1;
}

// Rebuilds the list in the chosen order, the banner first. Columns 1-3 hold the company code, 5-20
// the fiscal code and 22-66 the name, with a blank between. listDoubleClicked, openCodeChange and
// deleteAgent cut the key out by these positions, and pageLineStart rebuilds the start of a line,
// so the layout must change in all of them together.
void ANAGSOST::LISTASOSTITUTI()
{
    List1->clear();
    List1->addItem(BANNER);
    QString select;
    for (int k = 0; k < 3; ++k)
        if (Option1[k]->isChecked())
            select = QString::fromLatin1(orderSelects[k]);
    // With no order chosen there is no statement to run, and the list keeps just the banner.
    if (select.isEmpty())
        return;
    RSSQL1 = DATABASE.openQuery(select);
    if (RSSQL1.recordCount() > 0) {
        RSSQL1.moveFirst();
        while (!RSSQL1.eof()) {
            QString name = vb::Trim(RSSQL1.text(fieldName(1))) + QLatin1Char(' ') +
                           vb::Trim(RSSQL1.text(fieldName(2)));
            // Two empty fields still leave the joining blank, hence the trim before the test.
            if (vb::Trim(name).isEmpty())
                name = QStringLiteral("Anagrafica con dati da integrare");
            List1->addItem(RSSQL1.text(QStringLiteral("CODAZI")) + QLatin1Char(' ') +
                           fiscalKey(RSSQL1.text(QStringLiteral("CFS"))) + QLatin1Char(' ') +
                           padCut(name, 45));
            RSSQL1.moveNext();
        }
    }
    RSSQL1.close();
}

// Takes the key and the header from the current row of RSANAGSOSTITUTI, so the caller must have
// sought it and found a match.
void ANAGSOST::IMPOSTATESTATA()
{
    db::Recordset &rs = RSANAGSOSTITUTI;
    CODAZISOSTITUTO = rs.text(QStringLiteral("CODAZI"));
    CFSOSTITUTO = rs.text(QStringLiteral("CFS"));
    LabCF->setText(QLatin1Char(' ') + CFSOSTITUTO);
    LabCOGNODEN->setText(QLatin1Char(' ') + rs.text(fieldName(1)) + QLatin1Char(' ') +
                         rs.text(fieldName(2)));
    LabAZI->setText(QLatin1Char(' ') + CODAZISOSTITUTO);
    // Painted at once, without waiting for the event loop.
    for (QLabel *l : {LabCF, LabCOGNODEN, LabAZI})
        l->repaint();
}

// Gives each box the value that stands for "nothing entered": zeros between slashes for the date,
// which CONTROLLOCAMPI recognises, 0 for the linked company, and empty text elsewhere.
void ANAGSOST::clearBoxes()
{
    for (const AgentBox &b : agentBoxes) {
        EntryBox *box = Text1(b.n);
        setBlackOnWhite(box);
        if (b.kind == Kind::Date)
            box->setText(QStringLiteral("00/00/0000"));
        else if (b.kind == Kind::LinkedCode)
            box->setText(QStringLiteral("0"));
        else
            box->setText(QString());
    }
}

void ANAGSOST::PULISCICAMPI()
{
    clearBoxes();
    // Reset after the boxes are filled, so that setting them from the program does not count as a
    // change by the user.
    SWVARIAZ = 0;
}

// Shows the current row of RSANAGSOSTITUTI in the boxes; the caller must have found it first.
void ANAGSOST::CARICADATI()
{
    clearBoxes();
    db::Recordset &rs = RSANAGSOSTITUTI;
    for (const AgentBox &b : agentBoxes) {
        const QString value = rs.text(fieldName(b.n));
        if (b.kind == Kind::Date) {
            // A row written without a birth date shows the empty date, not bare slashes.
            const QString date = value.isEmpty() ? QStringLiteral("00000000") : value;
            // The column holds year, month and day without separators: 19640305 is shown as
            // 05/03/1964. writeRecord does the reverse.
            Text1(b.n)->setText(vb::Mid(date, 7, 2) + QLatin1Char('/') + vb::Mid(date, 5, 2) +
                                QLatin1Char('/') + vb::Mid(date, 1, 4));
        } else {
            Text1(b.n)->setText(value);
        }
    }
    // Comes after the last box is filled, when page and row agree.
    rowLoaded();
    SWVARIAZ = 0;
}

// Filters a key before the box takes it. The key is passed by reference: what is left in keyAscii
// is what gets typed, and 0 means nothing does.
void ANAGSOST::recordKeyPress(int n, int &keyAscii)
{
    EntryBox *box = Text1(n);
    switch (agentBox(n).kind) {
    case Kind::Sex:
        // The box holds a single letter, so it is emptied at each key and the new letter replaces
        // the old one.
        box->setText(QString());
        FILTRATASTO(keyAscii, QStringLiteral("MmFf "), 1);
        break;
    case Kind::Date:
        MASCHERADATA(*box, keyAscii);
        // The mask is handed the box itself along with the key; zeroing the key afterwards keeps
        // it from being entered once more.
        keyAscii = 0;
        break;
    case Kind::LinkedCode:
        keyAscii = MASCHERANUMERO(*box, keyAscii, 0, 0, 3, 0);
        break;
    default:
        upperCaseKey(keyAscii);
        break;
    }
}

// Brings the linked company to its key form and checks the date as the user leaves the box. The
// other kinds wait for CONTROLLOCAMPI.
void ANAGSOST::recordBoxLeft(int n)
{
    EntryBox *box = Text1(n);
    const Kind kind = agentBox(n).kind;
    if (kind == Kind::LinkedCode)
        box->setText(companyKey(box->text()));
    else if (kind == Kind::Date)
        checkDateLeft(box, QStringLiteral("Data di nascita errata"));
}

// Checks the record page before a store and leaves the answer in SWESITO: 0 to go on, 1 when
// refused. It stops at the first failure, so the user sees one message and one marked box at a
// time.
void ANAGSOST::CONTROLLOCAMPI()
{
    SWESITO = 0;
    for (const AgentBox &b : agentBoxes)
        setBlackOnWhite(Text1(b.n));
    // Returns nothing, which lets the checks below leave the method with `return fail(...)`. The
    // focus moves after the message is closed, so the user lands in the box to correct.
    const auto fail = [this](int n, const QString &message) {
        setBlackOnYellow(Text1(n));
        SWESITO = 1;
        MsgBox(message, vbInformation + vbOKOnly, caption());
        Text1(n)->setFocus();
    };
    const auto empty = [this](int n) { return vb::Trim(Text1(n)->text()).isEmpty(); };
    // Seeks the typed code in the province table, moving the position of that shared recordset.
    const auto noProvince = [this](int n) {
        RSTABMIN_PROV.seek({Text1(n)->text()});
        return RSTABMIN_PROV.noMatch();
    };

    // Box 2, the first name, decides between a company and a person. Empty, the birth data and the
    // sex are wiped, even if typed; filled, each of them becomes mandatory.
    if (empty(2)) {
        // A company has no birth data and no sex.
        for (int n : {3, 5, 6})
            Text1(n)->setText(QString());
        Text1(4)->setText(QStringLiteral("00/00/0000"));
    } else {
        if (empty(3))
            return fail(3, QStringLiteral("Inserire Sesso"));
        if (typedDateWrong(Text1(4)->text()))
            return fail(4, QStringLiteral("Data di nascita errata"));
        // The all-zero date is what an untouched box holds, so it gets a request to enter the date
        // instead of the message for a wrong one.
        if (vb::Trim(Text1(4)->text()) == QLatin1String("00/00/0000"))
            return fail(4, QStringLiteral("Inserire data di nascita"));
        if (empty(5))
            return fail(5, QStringLiteral("Inserire comune di nascita"));
        if (noProvince(6))
            return fail(6, QStringLiteral("Inserire una provincia di nascita valida"));
    }
    if (empty(7))
        return fail(7, QStringLiteral("Inserire comune di residenza o domicilio fiscale"));
    if (noProvince(8))
        return fail(
            8, QStringLiteral("Inserire una provincia di residenza o domicilio fiscale valida"));

    // On success this also keeps the declarant's fiscal code in checkedLinkCfd, which
    // newRowOwnerGone needs to name the declaration if it disappears before the store.
    if (!linkedDeclaration(checkedLinkCfd)) {
        // Emptied first: a change of the text takes the mark away.
        Text1(10)->setText(QString());
        setBlackOnYellow(Text1(10));
        SWESITO = 1;
        MsgBox(QStringLiteral("Attenzione !!! Il codice azienda collegata inserito non è presente "
                              "nel frontespizio"),
               vbCritical + vbOKOnly, caption());
        return;
    }
    // One declaration presenting one agent fiscal code under two company codes would carry the
    // agent's rows twice in its file. The box takes its code from the look-up alone: marked, as
    // a missing linked company is, for the look-up to choose again.
    if (const QString twice =
            presentedTwiceMessage(DATABASE, CODAZISOSTITUTO, CFSOSTITUTO, Text1(10)->text());
        !twice.isEmpty()) {
        setBlackOnYellow(Text1(10));
        SWESITO = 1;
        MsgBox(twice, vbCritical + vbOKOnly, caption());
        return;
    }
    if (empty(9))
        return fail(9, QStringLiteral("Inserire indirizzo di residenza o domicilio fiscale"));
    SWESITO = 0;
}

// Stores the page in the agent's row, new or existing. It throws AgentChangeRefused when the
// declaration already presents the agent, so a caller must expect the exception as well as SWESITO
// at 1.
void ANAGSOST::writeRecord()
{
    db::Recordset &rs = RSANAGSOSTITUTI;
    // The row and the counters it changes are stored together, or neither is.
    db::Transaction transaction(DATABASE);
    // Asked again where the store writes: another workstation may have given the presenting
    // declaration the agent's code, or registered the agent under it, since the checks read them.
    if (const QString twice =
            presentedTwiceMessage(DATABASE, CODAZISOSTITUTO, CFSOSTITUTO, Text1(10)->text());
        !twice.isEmpty()) {
        // The box is marked before the throw, since nothing after the throw runs here. No row has
        // been touched at this point.
        setBlackOnYellow(Text1(10));
        SWESITO = 1;
        throw AgentChangeRefused(twice);
    }
    // The position left by earlier seeks cannot be relied on: the row is sought again inside the
    // transaction, and the choice between adding and editing follows from it.
    rs.seek({companyKey(CODAZISOSTITUTO), fiscalKey(CFSOSTITUTO)});
    db::PendingEditGuard guard(rs);
    // The company code whose declarations walked the agent's rows before the store, if any.
    QString presenting;
    if (addsRow(rs)) {
        // The key in the one form every seek of the table uses.
        rs.addNew();
        rs.setValue(QStringLiteral("CODAZI"), companyKey(CODAZISOSTITUTO));
        rs.setValue(QStringLiteral("CFS"), fiscalKey(CFSOSTITUTO));
    } else {
        // Read before the loop below overwrites ASOST_10; afterwards the company the agent is
        // leaving could no longer be told. For a new row it stays empty.
        presenting = companyKey(rs.text(QStringLiteral("ASOST_10")));
        rs.edit();
    }
    for (const AgentBox &b : agentBoxes) {
        const QString text = Text1(b.n)->text();
        QString value = text;
        // Turns 05/03/1964 into 19640305; the empty date 00/00/0000 becomes 00000000.
        if (b.kind == Kind::Date)
            value = vb::Mid(text, 7, 4) + vb::Mid(text, 4, 2) + vb::Mid(text, 1, 2);
        else if (b.kind == Kind::LinkedCode)
            value = companyKey(text);
        rs.setValue(fieldName(b.n), value);
    }
    // The row is written before the counters are recounted, and both precede the commit, so the
    // recount can see the agent under its new company.
    rs.update();
    // The writer gives the agent's payees modules and its section ST lines a record E in the
    // declaration that presents it: an agent registered, or presented by another declaration,
    // changes what record B must announce there and in the declaration it left.
    payeecount::agentMoved(DATABASE, presenting, companyKey(Text1(10)->text()));
    transaction.commit();
}

// Looks for the cover page of the company in box 10. It seeks by company code alone, which needs
// the CHIAVECODAZI index in place of the usual one. `cfd` is set when a page is found and left as
// it was otherwise.
bool ANAGSOST::linkedDeclaration(QString &cfd)
{
    RSFRONTESPIZIO.setIndex(QStringLiteral("CHIAVECODAZI"));
    RSFRONTESPIZIO.seek({companyKey(Text1(10)->text())});
    const bool found = !RSFRONTESPIZIO.noMatch();
    if (found)
        cfd = RSFRONTESPIZIO.text(QStringLiteral("CFD"));
    // Put back whether or not a page was found, because RSFRONTESPIZIO is shared and was opened on
    // this index. The fiscal code above is read first, while the recordset still stands on the
    // page found.
    RSFRONTESPIZIO.setIndex(QStringLiteral("CHIAVE"));
    return found;
}

// Returns an empty text while the presenting declaration is still there, otherwise the message
// saying that it has gone. It relies on CONTROLLOCAMPI having filled checkedLinkCfd.
QString ANAGSOST::newRowOwnerGone()
{
    // The agent links to its presenting declaration by the company code alone: the declaration
    // the checks found under it is the one named if it went.
    QString now;
    if (linkedDeclaration(now))
        return {};
    return declrows::coverPageGoneText(companyKey(Text1(10)->text()), checkedLinkCfd);
}

// Reads the row back after the store, so that the header and the boxes show what the table holds,
// with the codes in key form. If the row is not found the page stays as it is.
void ANAGSOST::afterStore()
{
    db::Recordset &rs = RSANAGSOSTITUTI;
    rs.seek({companyKey(CODAZISOSTITUTO), fiscalKey(CFSOSTITUTO)});
    if (rs.noMatch())
        return;
    IMPOSTATESTATA();
    CARICADATI();
}

db::Recordset &ANAGSOST::registryTable()
{
    return RSANAGSOSTITUTI;
}

// Makes the recordset's current row the agent of the page; seekPageKey goes the other way, from
// the key to the row.
void ANAGSOST::takePageKey()
{
    CODAZISOSTITUTO = RSANAGSOSTITUTI.text(QStringLiteral("CODAZI"));
    CFSOSTITUTO = RSANAGSOSTITUTI.text(QStringLiteral("CFS"));
}

// Normalises both parts, because the key may hold text just as typed in the insert frame. The
// caller must test noMatch before it reads the row.
void ANAGSOST::seekPageKey()
{
    RSANAGSOSTITUTI.seek({companyKey(CODAZISOSTITUTO), fiscalKey(CFSOSTITUTO)});
}

// Describes the pop-up of button n in two steps: place, caption and lines from lookUps, then the
// box that receives the chosen code. A new button needs an entry in both.
RegistryWindow::LookUp ANAGSOST::lookUp(int n)
{
    LookUp look;
    for (const LookUpDesign &d : lookUps) {
        if (d.n != n)
            continue;
        look.frame = d.frame;
        look.caption = QString::fromLatin1(d.caption);
        look.codeWidth = d.codeWidth;
        switch (d.lines) {
        case Lines::Provinces:
            look.lines = provinceLines();
            break;
        case Lines::Declarations: {
            // Walks the shared recordset to its end, so code that needs a given cover page must
            // seek it again afterwards.
            db::Recordset &rs = RSFRONTESPIZIO;
            if (rs.recordCount() > 0) {
                rs.moveFirst();
                while (!rs.eof()) {
                    QString name = vb::Trim(rs.text(QStringLiteral("FR_3")));
                    // FR_2 is appended to FR_3 only where FR_14 is filled; otherwise the line
                    // shows FR_3 alone.
                    if (!vb::Trim(rs.text(QStringLiteral("FR_14"))).isEmpty())
                        name += QLatin1Char(' ') + vb::Trim(rs.text(QStringLiteral("FR_2")));
                    // The company code must come first, as codeWidth 3 takes the start of the
                    // line. Each line is followed by its mark, even where the mark is empty, so
                    // that the two lists stay the same length and match by position.
                    look.lines << rs.text(QStringLiteral("CODAZI")) + QLatin1Char(' ') +
                                      fiscalKey(rs.text(QStringLiteral("CFD"))) + QLatin1Char(' ') +
                                      padCut(name, 60);
                    // An agent is presented by an original, or by a copy told as such.
                    look.marks << loadedcopy::copyMark(DATABASE, rs.text(QStringLiteral("CODAZI")),
                                                       rs.text(QStringLiteral("CFD")));
                    rs.moveNext();
                }
            }
            break;
        }
        case Lines::Events:
            look.lines = exceptionalEvents();
            break;
        }
    }
    switch (n) {
    case 0:
        look.target = Text1(6);
        break;
    case 1:
        look.target = Text1(8);
        break;
    case 2:
        look.target = Text1(10);
        break;
    case 3:
        look.target = TextAZICOL;
        break;
    case 4:
        look.target = Text1(11);
        break;
    }
    return look;
}

// Offers deletion and code change for an agent's line and disables both on the banner. Without a
// selection the buttons keep the state they had.
void ANAGSOST::listClicked()
{
    insertFrame()->hide();
    const QString line = selectedLine(List1);
    if (line.isNull())
        return;
    Cmdcancella->setEnabled(line != BANNER);
    CmdCambia->setEnabled(line != BANNER);
}

void ANAGSOST::listDoubleClicked()
{
    insertFrame()->hide();
    const QString line = selectedLine(List1);
    if (vb::Trim(line).isEmpty())
        return;
    if (line == BANNER) {
        openInsertion();
        return;
    }
    // For "012 " followed by a 16-character fiscal code, positions 1-3 give 012 and positions 5-20
    // the fiscal code; position 4 is the blank between them.
    CODAZISOSTITUTO = vb::Left(line, 3);
    CFSOSTITUTO = vb::Mid(line, 5, 16);
    seekPageKey();
    // The list may be older than the table: an agent deleted from another workstation since is not
    // found, and no page opens for it.
    if (RSANAGSOSTITUTI.noMatch())
        return;
    IMPOSTATESTATA();
    PULISCICAMPI();
    CARICADATI();
    // False opens the page on a stored row; confirmInsertion passes true for an agent that has no
    // row yet.
    showRecordPage(false, Text1(1));
}

void ANAGSOST::openInsertion()
{
    for (EntryBox *box : {TEXTAZI, TEXTCF, TextCOGNO, TextNOME, TextAZICOL}) {
        setBlackOnWhite(box);
        box->setText(QString());
    }
    insertFrame()->show();
    insertFrame()->raise();
    TEXTAZI->setFocus();
    // Empties the record page too. confirmInsertion fills just the surname, the linked company
    // and, if given, the first name, so data of the agent shown before would otherwise stay in the
    // other boxes.
    PULISCICAMPI();
}

// Checks the insert frame and opens the record page on a new agent. It writes nothing to the
// database: the row is added by writeRecord, once the page has been completed and checked.
void ANAGSOST::confirmInsertion()
{
    const auto critical = [this](const QString &message) {
        MsgBox(QStringLiteral("Attenzione !!! ") + message, vbCritical + vbOKOnly, caption());
    };
    // Takes the name of the field from its label on the frame, so message and caption always
    // agree. `label` is the number in insertBoxes, not the position of the box.
    const auto missing = [this](EntryBox *box, int label) {
        MsgBox(QStringLiteral("Inserire ") + insertLabels[label]->text(), vbInformation + vbOKOnly,
               caption());
        markRefused(box);
    };

    // The form is judged only when something has been typed; an empty fiscal code is left to the
    // check below, which asks for it by name.
    if (!vb::Trim(TEXTCF->text()).isEmpty() &&
        !fiscalCodeFormAccepted(TEXTCF, TEXTCF->text(), vb::Trim(TEXTCF->text()),
                                {.caption = caption()}))
        return;
    // Tests the number, not the text, so that 0 and 000 are refused like an empty box.
    if (vb::Val(vb::Trim(TEXTAZI->text())) == 0)
        return missing(TEXTAZI, 0);
    if (vb::Trim(TEXTCF->text()).isEmpty())
        return missing(TEXTCF, 1);
    if (vb::Trim(TextCOGNO->text()).isEmpty())
        return missing(TextCOGNO, 4);
    if (vb::Trim(TextAZICOL->text()).isEmpty())
        return missing(TextAZICOL, 6);

    // The codes are brought to key form before they are compared, as the rows hold them in that
    // form; the text as typed could miss an existing row.
    const QString code = companyKey(TEXTAZI->text());
    const QString fiscal = fiscalKey(TEXTCF->text());
    const QString linked = companyKey(TextAZICOL->text());
    // The pair is tested before each code alone, so that a declaration typed again as an agent
    // gets the message that says so. The same order is followed for the agents' registry below.
    if (hasRow("FRONTESPIZIO", {{"CODAZI", code}, {"CFD", fiscal}}))
        return critical(QStringLiteral(
            "Il codice azienda e il codice fiscale sono gia 'presenti come frontespizio."));
    if (hasRow("FRONTESPIZIO", {{"CODAZI", code}})) {
        critical(QStringLiteral(
            "Il codice azienda inserito per il sostituto e' gia presente nel frontespizio"));
        TEXTAZI->setFocus();
        return;
    }
    if (hasRow("FRONTESPIZIO", {{"CFD", fiscal}})) {
        critical(QStringLiteral(
            "Il codice fiscale inserito per il sostituto e' gia presente nel frontespizio"));
        TEXTCF->setFocus();
        return;
    }
    if (hasRow("ANAGSOSTITUTI", {{"CODAZI", code}, {"CFS", fiscal}}))
        return critical(QStringLiteral("Anagrafica sostituto gia' presente."));
    if (hasRow("ANAGSOSTITUTI", {{"CODAZI", code}})) {
        critical(QStringLiteral("Il codice azienda inserito per il sostituto e' gia presente "));
        TEXTAZI->setFocus();
        return;
    }
    if (hasRow("ANAGSOSTITUTI", {{"CFS", fiscal}})) {
        critical(QStringLiteral("Il codice fiscale inserito per il sostituto e' gia presente "));
        TEXTCF->setFocus();
        return;
    }
    // The linked company must be one that has a cover page, and the next check refuses one that is
    // itself registered as an agent. Either refusal empties the box, so that another code is
    // chosen.
    if (!hasRow("FRONTESPIZIO", {{"CODAZI", linked}})) {
        critical(
            QStringLiteral("Il codice azienda collegata inserito non è presente nel frontespizio"));
        TextAZICOL->setText(QString());
        TextAZICOL->setFocus();
        return;
    }
    if (hasRow("ANAGSOSTITUTI", {{"CODAZI", linked}})) {
        critical(QStringLiteral("Il codice azienda collegata inserito  è gia presente nelle "
                                "anagrafiche sostituti"));
        TextAZICOL->setText(QString());
        TextAZICOL->setFocus();
        return;
    }

    const QString surname = vb::Trim(TextCOGNO->text());
    const QString firstName = vb::Trim(TextNOME->text());
    LabCOGNODEN->setText(firstName.isEmpty() ? surname : surname + QLatin1Char(' ') + firstName);
    LabCF->setText(TEXTCF->text());
    LabAZI->setText(TEXTAZI->text());
    Text1(1)->setText(surname);
    // Left empty when no first name was given: CONTROLLOCAMPI reads the empty box as a company and
    // asks for no birth data.
    if (!firstName.isEmpty())
        Text1(2)->setText(firstName);
    Text1(10)->setText(vb::Trim(TextAZICOL->text()));
    // Kept as typed; seekPageKey, afterStore and writeRecord bring both codes to key form when
    // they use them.
    CFSOSTITUTO = TEXTCF->text();
    CODAZISOSTITUTO = TEXTAZI->text();
    showRecordPage(true, Text1(1));
    SWVARIAZ = 0;
}

// Locks the list and its buttons while the code change frame is open, so that the agent being
// changed cannot be swapped for another or deleted meanwhile. Each opening needs a closeCodeChange
// on its way out.
void ANAGSOST::setSelectionEnabled(bool enabled)
{
    Cmdcancella->setEnabled(enabled);
    CmdCambia->setEnabled(enabled);
    List1->setEnabled(enabled);
    for (QRadioButton *option : Option1)
        option->setEnabled(enabled);
}

// Opens the code change frame on the chosen line and fixes the agent it is about:
// confirmCodeChange works on the key stored here, not on the selection.
void ANAGSOST::openCodeChange()
{
    const QString line = selectedLine(List1);
    if (line == BANNER)
        return;
    if (vb::Trim(line).isEmpty()) {
        MsgBox(QStringLiteral("Nessuna anagrafica sostituto selezionata per il cambio codice "
                              "fiscale"),
               vbInformation + vbOKOnly, caption());
        return;
    }
    // The whole line is kept because the final message names the agent by it after the list has
    // been rebuilt.
    RIGASOSTITUTO = line;
    CODAZISOSTITUTO = vb::Left(line, 3);
    CFSOSTITUTO = vb::Mid(line, 5, 16);
    Label2_11->setText(CFSOSTITUTO);
    Label2_16->setText(QStringLiteral(" Azienda:") + CODAZISOSTITUTO + QStringLiteral(" c.f. ") +
                       CFSOSTITUTO);
    // Position 21 is the blank before the name; the trim removes it together with the padding.
    Label2_7->setText(QStringLiteral(" Rag.soc.:") + vb::Trim(vb::Mid(line, 21)));
    insertFrame()->hide();
    codeChangeFrame()->show();
    codeChangeFrame()->raise();
    Text2->setText(QString());
    setBlackOnWhite(Text2);
    // The new code's box first: the button pressed goes disabled with the list.
    kit::giveFocus(Text2);
    setSelectionEnabled(false);
}

void ANAGSOST::closeCodeChange()
{
    // The list first: the frame hands the focus to it as it hides.
    setSelectionEnabled(true);
    codeChangeFrame()->hide();
}

// Takes the new code through refusals, form check, question and clerk's choice to the change
// itself. Refusals that concern the typed code leave the frame open for another try; once the
// question has been asked, each way out closes it.
void ANAGSOST::confirmCodeChange()
{
    CFNUOVO = fiscalKey(Text2->text());
    if (vb::Trim(Text2->text()).isEmpty()) {
        Text2->setFocus();
        return;
    }
    const auto refuse = [this](const QString &message) {
        MsgBox(message, vbCritical + vbOKOnly, caption());
        Text2->setFocus();
    };
    if (hasRow("FRONTESPIZIO", {{"CFD", CFNUOVO}}))
        return refuse(onCoverPageRefusal);
    if (hasRow("ANAGSOSTITUTI", {{"CFS", CFNUOVO}}))
        return refuse(registeredRefusal);
    // The declaration that presents the agent, read from its row; a row gone meanwhile is told
    // as such, not as a declaration missing.
    RSANAGSOSTITUTI.seek({companyKey(CODAZISOSTITUTO), fiscalKey(CFSOSTITUTO)});
    if (RSANAGSOSTITUTI.noMatch()) {
        MsgBox(agentGoneRefusal, vbCritical + vbOKOnly, caption());
        LISTASOSTITUTI();
        closeCodeChange();
        return;
    }
    // Copied out of the row at once, so that what follows does not depend on where the shared
    // recordset stands.
    const QString presenting = companyKey(RSANAGSOSTITUTI.text(QStringLiteral("ASOST_10")));
    RSSQL1 = DATABASE.openQuery(QStringLiteral("SELECT * FROM frontespizio WHERE CODAZI = ?"),
                                {presenting});
    const bool found = RSSQL1.recordCount() > 0;
    if (found) {
        RSSQL1.moveFirst();
        // Passed to the change, which finds the agent's certifications and section ST lines by
        // this fiscal code together with the agent's own key.
        CFDDICHIARANTE = RSSQL1.text(QStringLiteral("CFD"));
    }
    RSSQL1.close();
    if (!found) {
        MsgBox(noCoverPageRefusal, vbCritical + vbOKOnly, caption());
        return;
    }
    // Comes after the look-ups, so a code already in use is reported as such before its form is
    // questioned.
    if (!fiscalCodeFormAccepted(Text2, CFNUOVO, vb::Trim(CFNUOVO), {.caption = caption()}))
        return;
    RISPOSTA = MsgBox(QStringLiteral("Il codice fiscale del sostituto selezionato sara' cambiato") +
                          CR + CR + QStringLiteral("Proseguo ???"),
                      vbYesNo + vbCritical, caption());
    if (RISPOSTA == vbYes) {
        // Rows of the new code that stand elsewhere beside the agent's are the clerk's to choose
        // before anything changes.
        std::optional<rowchoice::Choice> chosen;
        try {
            rowchoice::Choice choice = agentCodeChangeChoice(DATABASE, CODAZISOSTITUTO, CFSOSTITUTO,
                                                             CFDDICHIARANTE, CFNUOVO);
            // With no row of the new code standing elsewhere there is nothing to choose: `chosen`
            // stays empty and the change receives a null pointer.
            if (!choice.isEmpty()) {
                // The clerk's answers go into `choice` itself, which is why it is copied to
                // `chosen` after the call and not before. False means the clerk gave up, and
                // nothing has been written yet.
                if (!declrows::askClerk(caption())(choice)) {
                    SWVARIAZ = 0;
                    MsgBox(QStringLiteral("Cambio codice fiscale annullato: nessun dato e' stato "
                                          "modificato"),
                           vbInformation + vbOKOnly, caption());
                    closeCodeChange();
                    return;
                }
                chosen = choice;
            }
        } catch (const std::exception &e) {
            kit::reportNotRun(caption(), kit::notRun::codeChange, e);
            closeCodeChange();
            return;
        }
        // Held in an optional so that reset() can end the busy cursor before a message box opens,
        // not at the end of the block.
        std::optional<kit::BusyCursor> busy(std::in_place);
        Label2_15->show();
        Label2_15->repaint();
        try {
            CAMBIACF(chosen ? &*chosen : nullptr);
        } catch (const std::exception &e) {
            Label2_15->hide();
            busy.reset();
            kit::reportNotRun(caption(), kit::notRun::codeChange, e);
            // The failure may come from a change made on another workstation, so the list is read
            // again. The line is then sought by the old code, which the agent keeps when the
            // change is refused.
            LISTASOSTITUTI();
            kit::keepLine(List1, pageLineStart());
            closeCodeChange();
            return;
        }
        Label2_15->hide();
        busy.reset();
        MsgBox(
            QStringLiteral("Per il sostituto ") + vb::Trim(RIGASOSTITUTO) + CR + CR +
                QStringLiteral("Cambio codice fiscale eseguito !") + CR + CR +
                QStringLiteral("Nuovo codice fiscale ") + CFNUOVO +
                (chosen && !chosen->isEmpty() ? CR + CR + rowchoice::report(*chosen) : QString()),
            vbInformation + vbOKOnly + (chosen ? msgListing : 0), caption());
        LISTASOSTITUTI();
    } else {
        SWVARIAZ = 0;
    }
    closeCodeChange();
}

// Gives the first 20 characters of the agent's line as LISTASOSTITUTI writes them: code, blank,
// fiscal code. The name is left out because it may have changed since the line was shown.
QString ANAGSOST::pageLineStart() const
{
    return CODAZISOSTITUTO + QLatin1Char(' ') + fiscalKey(CFSOSTITUTO);
}

// A line made current by the program goes through the same handling as a click, so the two buttons
// match the line shown.
void ANAGSOST::lineMadeCurrent(QListWidget *list)
{
    if (list == List1)
        listClicked();
}

// Lets the exceptions of the cascade pass: confirmCodeChange catches them, tells the user and
// closes the frame.
void ANAGSOST::CAMBIACF(const rowchoice::Choice *chosen)
{
    // The change asks again what the window asked and read, the question having waited between.
    changeAgentFiscalCode(DATABASE, CODAZISOSTITUTO, CFSOSTITUTO, CFDDICHIARANTE, CFNUOVO, chosen);
}

void ANAGSOST::deleteAgent()
{
    const QString line = selectedLine(List1);
    if (vb::Trim(line).isEmpty()) {
        MsgBox(QStringLiteral("Nessun sostituto selezionato per la cancellazione"),
               vbInformation + vbOKOnly, caption());
        return;
    }
    CODAZISOSTITUTO = vb::Left(line, 3);
    CFSOSTITUTO = vb::Mid(line, 5, 16);
    RISPOSTA = MsgBox(
        vb::Trim(line) + CR + CR + QStringLiteral("Vuoi cancellare il sostituto selezionato ?") +
            CR + CR + QStringLiteral("Rispondendo affermativamente si cancelleranno tutti") + CR +
            QStringLiteral("i quadri: lavoro dipendente, lavoro autonomo, quadro "
                           "ST ,") +
            CR + QStringLiteral("e anagrafiche percettori lavoro dipendente") + CR,
        vbYesNo + vbCritical, caption());
    // The second question is put only after a yes to the first. Both answer through RISPOSTA, so
    // one test below covers a no to either.
    if (RISPOSTA == vbYes)
        RISPOSTA =
            MsgBox(QStringLiteral("Il sostituto selezionato sara' definitivamente cancellato") +
                       CR + CR + QStringLiteral("Proseguo ???"),
                   vbYesNo + vbCritical, caption());
    if (RISPOSTA != vbYes) {
        SWVARIAZ = 0;
        return;
    }
    std::optional<kit::BusyCursor> busy(std::in_place);
    seekPageKey();
    if (RSANAGSOSTITUTI.noMatch())
        return;
    try {
        // The qualifier is needed: inside the class the plain name means this method, which takes
        // no arguments, and hides the function that deletes the rows.
        registries::deleteAgent(DATABASE, CODAZISOSTITUTO, CFSOSTITUTO);
    } catch (const std::exception &e) {
        LISTASOSTITUTI();
        // Nothing was deleted: the agent stays the chosen line.
        kit::keepLine(List1, pageLineStart());
        // The busy cursor ends before the box opens, here and after a successful deletion.
        busy.reset();
        kit::reportNotRun(caption(), kit::notRun::deletion, e);
        return;
    }
    // The deleted line takes the selection with it, so the list is rebuilt by way of a helper that
    // also looks after the focus.
    rebuildWithFocus(List1, [this] { LISTASOSTITUTI(); });
    busy.reset();
    MsgBox(QStringLiteral("Cancellazione effettuata"), vbInformation + vbOKOnly, caption());
}

} // namespace registries
