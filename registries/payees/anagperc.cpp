/*
 * Runs the window in which a clerk picks a declaration or one of its agents, then one of its
 * employee payees, and edits, inserts, recodes or deletes that payee. Control goes from the
 * declaration list to the payee list to the record page, and back. The lists double as data: codes
 * are cut out of the current line by column, so the layout of a line and its readers must change
 * together. The codes chosen last stay in CODAZISELEZ, CFPSELEZ, CFDSELEZ and CFSSELEZ for the
 * seeks and stores. An insertion, a recoding or a deletion rebuilds the payee list.
 */
#include "payees/anagperc.h"

#include "archive_checks.h"
#include "checks.h"
#include "common.h"
#include "declaration_rows.h"
#include "loaded_copies.h"
#include "masks.h"
#include "payee_counts.h"
#include "payees/payee_cascades.h"
#include "platform/dialogs.h"
#include "registry_rules.h"
#include "ui/entry_box.h"
#include "ui/kit.h"
#include "vb.h"
#include "work_list_queries.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <optional>

using namespace platform;

namespace registries {

namespace {

// Each table goes with its index name and the shared recordset it is reached through. Seeks on
// PERCETTORI pass the company code and then the payee's fiscal code; the seek on FRONTESPIZIO
// passes the company code and then the declarant's.
const RegistryTable payeeTables[] = {
    {"PERCETTORI", "CHIAVE", &RSPERCETTORI},   {"FRONTESPIZIO", "CHIAVE", &RSFRONTESPIZIO},
    {"TABMIN_PROV", "CHIAVE", &RSTABMIN_PROV}, {"TABMIN_SD", "CHIAVE", &RSTABMIN_SD},
    {"TABCOMUNI", "CHIAVE", &RSTABCOMUNI},
};

// CODAZI has to stay among the key fields under this name: LoadedRow::movedTo() looks it up to
// tell a row moved to another company from one that kept its code.
const char *const payeeKey[] = {"CODAZI", "CFP"};

// The box of a new payee refused because the agent it was typed under went meanwhile.
QString agentGoneText(const QString &codazi, const QString &cfs)
{
    return QStringLiteral("Il sostituto ") + companyKey(codazi) + QStringLiteral(" c.f. ") +
           vb::Trim(cfs) +
           QStringLiteral(" non e' piu' in archivio come era quando e' stato scelto: un altro "
                          "programma l'ha cancellato, l'ha tolto dalla dichiarazione che lo "
                          "presenta o ne ha cambiato il codice fiscale.");
}

// The date box, the field prefix and the field count describe the same boxes as payeeBoxes: PERC_1
// to PERC_18, with the birth date in box 4. A field added to the page needs the count here, an
// entry in payeeBoxes and a new upper bound in the loops that run to 18. Designated initializers
// must keep the member order of the struct.
const RegistryDesign payeeDesign = {
    .windowName = "ANAGPERC",
    .ownTitle = "Gestione percettori Lavoro dipendente / Assimilati ",
    .needsCoverPage = true,
    .databaseBeforeFrames = false,
    .tables = payeeTables,
    .recordPage = {5800, 120, 900, 11745},
    .buttonBar = {915, 120, 6650, 11745},
    .selectionPage = {5715, 120, 900, 11745},
    .insertFrame = {3555, 6630, 240, 4995},
    .hasHeader = true,
    .header = {1005, 120, 0, 11745},
    .hasCodeChangeFrame = true,
    .codeChangeFrame = {3555, 6630, 240, 4995},
    .previousName = "cmdpercprec",
    .previousCaption = "Percettore precedente",
    .nextName = "cmdpercsuc",
    .nextCaption = "Percettore successivo",
    .backCaption = "Altro percettore",
    .dateBox = 4,
    .moveModel = MoveModel::List,
    .choiceChangesOnlyOnRecordPage = false,
    // The skeleton's selection page is the payee page; the declaration page comes before it.
    .selectionPageName = "FrmSelezione_1",
    .insertFrameName = "Frminserimento",
    .selectionExitName = "cmduscita_2",
    .backName = "cmdselprec_0",
    .otherBackName = "cmdselprec_1",
    .otherBackCaption = "Altra Azienda/Sostituto",
    .barLeft = 120,
    .barStep = 1920,
    .barButtonWidth = 1800,
    .lookUpOverRecordPage = true,
    .storedRow = {"PERCETTORI", payeeKey, "PERC_", 18},
};

// Selects what recordKeyPress() does with a typed key: turn it to upper case, admit a fixed set of
// letters for sex and type, or apply the date mask.
enum class Mask { Upper, Sex, Date, Type };

// The boxes of the record page, Text1(n) editing PERC_n, placed row by row from the left; a box
// with a look-up has its button right of it. The municipality boxes of the two domiciles are
// narrower, so that the municipality code and its picker stand left of where the second
// domicile's municipality list opens, in sight while the clerk chooses.
struct PayeeBox
{
    // Number of the box and of its field, not a position: the table is in screen order, so 14 and
    // 15 come before 8.
    int n;
    const char *caption;
    int width;
    int row;
    Mask mask;
    // Look-up button beside the box, an index into payeeLookUps; -1 where there is none.
    int button;
    int maxWidth = 3300; // twips
};

// Each n from 1 to 18 stands here once, and recordKeyPress() relies on finding it. Within a row
// the order is left to right, since buildRecordPage() places each box after the one before.
constexpr PayeeBox payeeBoxes[] = {
    {1, "Cognome", 30, 0, Mask::Upper, -1},
    {2, "Nome", 30, 0, Mask::Upper, -1},
    {3, "Sesso M/F", 1, 0, Mask::Sex, -1},
    {4, "Data di nascita", 10, 0, Mask::Date, -1},
    {5, "Comune (o Stato estero) di nascita", 40, 1, Mask::Upper, -1},
    {6, "Prov.(sigla)", 2, 1, Mask::Upper, 0},
    {7, "Categorie particolari", 2, 1, Mask::Upper, 2},
    {14, "Previdenza complementare", 1, 1, Mask::Upper, -1},
    {15, "Eventi eccezionali", 1, 1, Mask::Upper, 8},
    {8, "Comune", 40, 2, Mask::Upper, -1, 2400},
    {9, "Prov.(sigla)", 2, 2, Mask::Upper, 1},
    {10, "Codice comune", 4, 2, Mask::Upper, 5},
    {16, "Comune", 40, 3, Mask::Upper, -1, 2400},
    {17, "Prov.(sigla)", 2, 3, Mask::Upper, 7},
    {18, "Codice comune", 4, 3, Mask::Upper, 6},
    {11, "Tipo percettore", 1, 4, Mask::Type, 3},
    {13, "C.f. Deceduto", 16, 4, Mask::Upper, 4},
    {12, "Codice Dipendente (VENDARO)", 10, 4, Mask::Upper, -1},
};

// Top of the captions of each row (twips); the boxes stand under them.
constexpr int rowTops[] = {900, 1560, 2480, 3400, 4080};

// The look-up buttons: the box each fills, where the pop-up opens, its caption and what a choice
// takes from a line.
enum class Take { FirstTwo, First, Fiscal, LastFour };
// Where the lines of a pop-up come from; lookUp() has a branch for each.
enum class Source { Provinces, Categories, Types, Deceased, Municipalities, Events };

// One pop-up. lookUp() builds its lines by source and lookUpValue() cuts the chosen line by take,
// so the two must agree on the columns: LastFour works because a municipality line ends with its
// code.
struct PayeeLookUp
{
    // Same as the entry's position in payeeLookUps, which lookUp() and lookUpValue() index
    // directly.
    int button;
    int box;
    const char *caption;
    Source source;
    TwipsRect frame; // height, left, top, width
    Take take;
};

// Ordered by button number, 0 to 8, without gaps. The box here and the button in payeeBoxes must
// name the same pairs, for example button 4 with box 13.
const PayeeLookUp payeeLookUps[] = {
    {0, 6, " Tabella province", Source::Provinces, {1950, 2730, 2650, 4335}, Take::FirstTwo},
    {1, 9, " Tabella province", Source::Provinces, {1950, 7080, 3640, 4335}, Take::FirstTwo},
    {2,
     7,
     " Tabella categorie particolari",
     Source::Categories,
     {3210, 4750, 2650, 4755},
     Take::FirstTwo},
    {3, 11, " Tipo percettore", Source::Types, {1500, 1200, 3200, 3135}, Take::First},
    {4, 13, " Lista percettori deceduti", Source::Deceased, {2595, 270, 1530, 5355}, Take::Fiscal},
    {5, 10, " Lista comuni", Source::Municipalities, {1935, 4770, 3640, 6105}, Take::LastFour},
    {6, 18, " Lista comuni", Source::Municipalities, {1935, 4760, 2040, 6105}, Take::LastFour},
    {7, 17, " Tabella province", Source::Provinces, {1950, 7080, 2040, 4335}, Take::FirstTwo},
    {8, 15, " Eventi eccezionali", Source::Events, {3210, 350, 2650, 10200}, Take::First},
};

// A choice stores the first letter in PERC_11. Two letters also steer the code: E makes PERC_13
// mandatory and lists the payee under its deceased, X offers the payee in the pop-up of deceased
// payees.
const char *const payeeTypes[] = {"C Collab.coord. e cont.", "D Lavoratore dipendente", "E Erede",
                                  "X Deceduto"};

QString fieldName(int n)
{
    return QStringLiteral("PERC_%1").arg(n);
}

// Cut to n characters or filled with blanks up to n.
QString padded(const QString &text, int n)
{
    return text.left(n).leftJustified(n, QLatin1Char(' '));
}

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

bool isBlank(const QString &text)
{
    return vb::Trim(text).isEmpty();
}

} // namespace

// Row 0 of List2 after each rebuild. The code knows it by that position, not by its text: a double
// click on row 0 opens the insertion frame, and list2Clicked() keeps the payee commands disabled
// for it.
const QString ANAGPERC::BANNER =
    QStringLiteral("-------------- INSERIMENTO NUOVA ANAGRAFICA --------------");

// The base class supplies the frames that most of these calls fill. The declaration page is the
// exception: buildDeclarationPage() creates it and framesPlaced() gives it its place.
ANAGPERC::ANAGPERC(QWidget *parent) : RegistryWindow(payeeDesign, parent)
{
    buildDeclarationPage();
    buildPayeePage();
    buildInsertFrame();
    buildCodeChangeFrame();
    buildHeader();
    buildRecordPage();
}

// Builds the first page: the list of declarations with their agents, three sort buttons and the
// exit. A double click on a line leads on to the payees.
void ANAGPERC::buildDeclarationPage()
{
    FrmSelezione0 = new QGroupBox(central);
    FrmSelezione0->setObjectName(QStringLiteral("FrmSelezione_0"));
    // Back to the declarations from the payee list, the focus on one of its buttons goes to the
    // declarations' list as the payee list goes.
    kit::focusListOnHide(selectionPage(), central);
    QGroupBox *page = FrmSelezione0;
    kit::place(kit::label(page, QStringLiteral("Label1_0"),
                          QStringLiteral(" Gestione percettori Lavoro dipendente / Assimilati "),
                          {}),
               180, 120, 11385, 300);
    kit::place(kit::label(page, QStringLiteral("Label2_4"),
                          QStringLiteral("Lista dichiarazioni  e relativi sostituti (ditte da "
                                         "operazione straordinarie e successioni)"),
                          {}),
               180, 420, 11385, 255);
    kit::place(kit::label(page, QStringLiteral("Label1_1"),
                          QStringLiteral(" Azienda - Codice fiscale - Denominazione/Nominativo"),
                          {}),
               180, 720, 7575, 255);
    List1 = kit::list(page, QStringLiteral("List1"), {});
    kit::place(List1, 180, 990, 7575, 3900);
    kit::place(kit::label(page, QStringLiteral("Label4"),
                          QStringLiteral("Selezionare azienda con un doppio click del mouse"), {}),
               180, 4950, 7575, 255);
    // Progress line for LISTAPERCETTORI(), which list1DoubleClicked() runs while this page is
    // still the visible one and the payee page, with its own labels, is hidden.
    Label2_17 = kit::label(page, QStringLiteral("Label2_17"), QString(), {});
    kit::place(Label2_17, 180, 5250, 7575, 255);

    auto *frame = new QGroupBox(QStringLiteral("Tipo ordinamento per"), page);
    frame->setObjectName(QStringLiteral("Frame1"));
    kit::place(frame, 7920, 990, 3600, 1500);
    const char *orders[] = {"codice azienda", "codice fiscale", "denominazione/nominativo"};
    for (int i = 0; i < 3; ++i) {
        Option2[i] = new QRadioButton(QString::fromLatin1(orders[i]), frame);
        Option2[i]->setObjectName(QStringLiteral("Option2_%1").arg(i));
        kit::place(Option2[i], 180, 300 + i * 360, 3300, 300);
        // A click toggles two buttons of the group, one off and one on; testing the flag gives a
        // single rebuild. SWLISTADICH is 0 while firstList() sets the initial choice, so that the
        // list is not built twice.
        connect(Option2[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on && SWLISTADICH == 1)
                guarded([this] { LISTADICHIARAZIONI(); });
        });
    }
    auto *exit = kit::button(page, QStringLiteral("cmduscita_1"), QStringLiteral("Uscita"), {});
    kit::place(exit, 11745 - 1800, 5715 - 660, 1560, 450);
    hidesLookUpOnFocus(exit);
    connect(exit, &QPushButton::clicked, this, [this] {
        SWVARIAZ = 0;
        close();
    });
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this] { guarded([this] { list1DoubleClicked(); }); });
}

// Builds the payee page inside the base's selection page: the list, its hints, two sort buttons
// and the commands for the selected payee. List2, the sort buttons, Cmdcancella and CmdCambia are
// disabled together while the code-change frame is open.
void ANAGPERC::buildPayeePage()
{
    QGroupBox *page = selectionPage();
    kit::place(kit::label(page, QStringLiteral("Label1_4"),
                          QStringLiteral(" Azienda - Codice fiscale - Cognome/nome"), {}),
               180, 120, 6375, 255);
    List2 = kit::list(page, QStringLiteral("List2"), {});
    kit::place(List2, 180, 390, 6375, 4050);
    const struct
    {
        const char *name;
        const char *text;
        int top;
    } hints[] = {
        {"Label1_7", "Doppio  click  del  mouse  su  una anagrafica  esistente per gestirla", 1300},
        {"Label1_6",
         "Doppio click del mouse su 'INSERIMENTO NUOVA ANAGRAFICA ' per inserirne una nuova.",
         1900},
        {"Label1_2",
         "Un  click  del  mouse  su  una anagrafica  esistente per cancellare percettore", 2500},
        {"Label1_9",
         "Per modificare un codice fiscale di una anagrafica percettore, singolo click sulla "
         "anagrafica interessata e premere il pulsante relativo",
         3100},
        {"Label1_8",
         "Per cancellare un percettore, singolo click sulla anagrafica interessata e premere il "
         "pulsante relativo",
         3700},
    };
    for (const auto &h : hints) {
        QLabel *label =
            kit::label(page, QString::fromLatin1(h.name), QString::fromLatin1(h.text), {});
        label->setWordWrap(true);
        // Three lines of the longest hint take the whole step to the next one.
        kit::place(label, 6630, h.top, 5000, 600);
    }
    Label2_8 =
        kit::label(page, QStringLiteral("Label2_8"),
                   QStringLiteral("Attendere prego....creazione lista percettori in corso"), {});
    kit::place(Label2_8, 180, 4500, 6375, 255);
    Label2_20 = kit::label(page, QStringLiteral("Label2_20"), QString(), {});
    kit::place(Label2_20, 180, 4800, 6375, 255);
    Label2_19 = kit::label(page, QStringLiteral("Label2_19"), QString(), {});
    kit::place(Label2_19, 180, 5100, 6375, 255);

    auto *frame = new QGroupBox(QStringLiteral("Tipo ordinamento per"), page);
    frame->setObjectName(QStringLiteral("Frame2"));
    kit::place(frame, 6630, 120, 2400, 1000);
    const char *orders[] = {"codice fiscale", "cognome nome"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(orders[i]), frame);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        kit::place(Option1[i], 120, 300 + i * 330, 2200, 300);
        // Rebuilds only for the button that goes on. It stays idle while list1DoubleClicked()
        // resets the order before its own build (SWLISTAPERC is 0) and while an open code change
        // keeps List2 disabled.
        connect(Option1[i], &QRadioButton::toggled, this, [this](bool on) {
            if (!on || SWLISTAPERC == 0 || !List2->isEnabled())
                return;
            // LISTAPERCETTORI() shows Label2_8 with whatever text it holds, so a caller that wants
            // its own wording sets it first.
            Label2_8->setText(
                QStringLiteral("Attendere...creazione lista percettori per ordinamento richiesto"));
            guarded([this] { LISTAPERCETTORI(); });
        });
    }
    Cmdcancella =
        kit::button(page, QStringLiteral("Cmdcancella"), QStringLiteral("Cancella Percettore"), {});
    kit::place(Cmdcancella, 9150, 120, 2400, 450);
    CmdCambia = kit::button(page, QStringLiteral("CmdCambia"), QStringLiteral("&Cambia C.F."), {});
    kit::place(CmdCambia, 9150, 660, 2400, 450);
    CmdListAziSost = kit::button(page, QStringLiteral("CmdListAziSost"),
                                 QStringLiteral("&Lista Aziende/Sostituti"), {});
    kit::place(CmdListAziSost, 11745 - 4200, 5715 - 660, 2300, 450);

    // The program's own moves through the list (walking the payees from the record page) happen
    // with the focus elsewhere and choose nothing.
    choosesOnSelection(
        List2, [this] { list2Clicked(); }, true);
    connect(List2, &QListWidget::itemDoubleClicked, this,
            [this] { guarded([this] { list2DoubleClicked(); }); });
    connect(Cmdcancella, &QPushButton::clicked, this,
            [this] { guarded([this] { deletePayeeClicked(); }); });
    connect(CmdCambia, &QPushButton::clicked, this,
            [this] { guarded([this] { openCodeChange(); }); });
    connect(CmdListAziSost, &QPushButton::clicked, this,
            [this] { guarded([this] { backToDeclarations(); }); });
}

// Builds the small frame that asks for the key and the name of a new payee. The boxes are created
// from rows and handed to the members through boxes, so both arrays must keep the same order.
void ANAGPERC::buildInsertFrame()
{
    QGroupBox *frame = insertFrame();
    kit::place(kit::label(frame, QStringLiteral("Label2_2"),
                          QStringLiteral("Inserimento nuova anagrafica"), {}),
               120, 120, 4700, 255);
    const struct
    {
        const char *label;
        const char *caption;
        const char *box;
        int width;
    } rows[] = {
        {"Label2_0", "Codice Azienda", "TEXTAZI", 3},
        {"Label2_1", "Codice Fiscale", "TEXTCF", 16},
        {"Label2_10", "Cognome", "TextCOGNO", 30},
        {"Label2_9", "Nome", "TextNOME", 30},
    };
    EntryBox **boxes[] = {&TEXTAZI, &TEXTCF, &TextCOGNO, &TextNOME};
    for (int i = 0; i < 4; ++i) {
        kit::place(kit::label(frame, QString::fromLatin1(rows[i].label),
                              QString::fromLatin1(rows[i].caption), {}),
                   120, 540 + i * 600, 1500, 255);
        EntryBox *box = addFrameBox(frame, QString::fromLatin1(rows[i].box), rows[i].width);
        // The width grows with the text: 3 characters give 500 twips, 16 give 1800, and 30 give
        // 3200, which is also the cap.
        kit::place(box, 1680, 510 + i * 600, std::min(rows[i].width * 100 + 200, 3200), 285);
        *boxes[i] = box;
    }
    // The company is not typed: list2DoubleClicked() takes it from the current line of the first
    // page.
    TEXTAZI->setEnabled(false);
    const char *captions[] = {"Conferma inserimento", "&Annulla"};
    for (int i = 0; i < 2; ++i) {
        QPushButton *button = kit::button(frame, QStringLiteral("CmdInserimento_%1").arg(i),
                                          QString::fromLatin1(captions[i]), {});
        kit::place(button, 240 + i * 2400, 2950, 2200, 450);
        // Confirming runs under guarded(). Cancelling just hides the frame, since opening it
        // stored nothing and disabled nothing.
        if (i == 0)
            connect(button, &QPushButton::clicked, this,
                    [this] { guarded([this] { confirmInsertion(); }); });
        else
            connect(button, &QPushButton::clicked, this, [this] { insertFrame()->hide(); });
    }
}

// Builds the frame for a new fiscal code. openCodeChange() fills the company, the payee and the
// old code each time the frame opens; Label2_15 is shown only while the change runs.
void ANAGPERC::buildCodeChangeFrame()
{
    QGroupBox *frame = codeChangeFrame();
    Label2_16 = kit::label(frame, QStringLiteral("Label2_16"), QString(), {});
    kit::place(Label2_16, 120, 120, 4750, 255);
    Label2_7 = kit::label(frame, QStringLiteral("Label2_7"), QString(), {});
    kit::place(Label2_7, 120, 420, 4750, 255);
    kit::place(
        kit::label(frame, QStringLiteral("Label2_14"), QStringLiteral("Cod.fiscale vecchio"), {}),
        120, 780, 1700, 255);
    Label2_11 = kit::label(frame, QStringLiteral("Label2_11"), QString(), {});
    Label2_11->setFont(kit::courier());
    kit::place(Label2_11, 1900, 780, 2500, 255);
    kit::place(
        kit::label(frame, QStringLiteral("Label2_12"), QStringLiteral("Cod.fiscale nuovo"), {}),
        120, 1140, 1700, 255);
    Text2 = addFrameBox(frame, QStringLiteral("Text2"), 16);
    Text2->setFont(kit::courier(9.75));
    kit::place(Text2, 1900, 1110, 2700, 315);
    QLabel *hint = kit::label(frame, QStringLiteral("Label2_13"),
                              QStringLiteral("Il programma attribuisce il nuovo codice fiscale al "
                                             "percettore e ai relativi quadri compilati"),
                              {});
    hint->setWordWrap(true);
    kit::place(hint, 120, 1560, 4750, 600);
    Label2_15 = kit::label(frame, QStringLiteral("Label2_15"),
                           QStringLiteral("Attendere prego....cambio codice fiscale in corso"), {});
    kit::place(Label2_15, 120, 2220, 4750, 255);
    QPushButton *cancel =
        kit::button(frame, QStringLiteral("CmdAnnullaCF"), QStringLiteral("&Annulla"), {});
    kit::place(cancel, 240, 2900, 2100, 450);
    QPushButton *confirm =
        kit::button(frame, QStringLiteral("CmdConfermaCF"), QStringLiteral("&Conferma"), {});
    kit::place(confirm, 2580, 2900, 2100, 450);
    // Cancelling goes through closeCodeChange() rather than a plain hide, because the list and its
    // buttons were disabled when the frame opened.
    connect(cancel, &QPushButton::clicked, this, [this] { closeCodeChange(); });
    connect(confirm, &QPushButton::clicked, this,
            [this] { guarded([this] { confirmCodeChange(); }); });
}

// Builds two rows of labels, the declarant above and the agent below, each with company code,
// fiscal code and name. The arrays labels and names are parallel: position [r][c] of one belongs
// to the same position of the other. IMPOSTATESTATADIC() fills them; for a declaration's own line
// both rows name the same company.
void ANAGPERC::buildHeader()
{
    QGroupBox *frame = header();
    const char *rowCaptions[] = {"Dichiarante", "Sostituto"};
    QLabel **labels[2][3] = {{&LabAZI, &LabCFD, &LabCOGNODEN},
                             {&LabAZIsost, &LABCFsost, &LabCOGNODENsost}};
    const char *names[2][3] = {{"LabAZI", "LabCFD", "LabCOGNODEN"},
                               {"LabAZIsost", "LABCFsost", "LabCOGNODENsost"}};
    const int lefts[] = {1500, 2200, 4400};
    const int widths[] = {600, 2100, 7100};
    for (int r = 0; r < 2; ++r) {
        kit::place(kit::label(frame, QStringLiteral("LabRiga_%1").arg(r),
                              QString::fromLatin1(rowCaptions[r]), {}),
                   120, 240 + r * 360, 1300, 285);
        for (int c = 0; c < 3; ++c) {
            QLabel *label = kit::label(frame, QString::fromLatin1(names[r][c]), QString(), {});
            label->setFrameShape(QFrame::Box);
            kit::place(label, lefts[c], 240 + r * 360, widths[c], 285);
            *labels[r][c] = label;
        }
    }
}

// Lays out the boxes of payeeBoxes, each with its caption above and its look-up button to the
// right. Positions are computed, not listed, so a box added to a row shifts those after it.
void ANAGPERC::buildRecordPage()
{
    QGroupBox *page = recordPage();
    const QFont sans = kit::sans(8);
    page->setFont(sans);
    kit::place(kit::label(page, QStringLiteral("Label1_5"),
                          QStringLiteral(" Gestione percettori Lavoro dipendente / Assimilati "),
                          {}),
               240, 120, 11265, 255);
    kit::place(kit::label(page, QStringLiteral("Label5_1"), QStringLiteral("C.F."), {}), 240, 420,
               500, 255);
    Label1_3 = kit::label(page, QStringLiteral("Label1_3"), QString(), {});
    Label1_3->setFont(kit::courier());
    kit::place(Label1_3, 780, 420, 2500, 255);
    kit::place(kit::label(page, QStringLiteral("Label1_10"),
                          QStringLiteral("PARTE A  DATI RELATIVI AL DIPENDENTE, PENSIONATO O "
                                         "ALTRO PERCETTORE DELLE SOMME"),
                          {}),
               3400, 420, 8100, 255);
    kit::place(kit::label(page, QStringLiteral("Label1_11"),
                          QStringLiteral("Domicilio fiscale al 31/12/2005 o alla data di "
                                         "cessazione del rapporto di lavoro se precedente"),
                          {}),
               240, 2220, 11265, 255);
    kit::place(kit::label(page, QStringLiteral("Label1_12"),
                          QStringLiteral("Domicilio fiscale al 01/01/2007"), {}),
               240, 3140, 11265, 255);
    // afterStore() shows this label, with the text given here, while the payee list is rebuilt
    // behind the record page.
    Label2_18 =
        kit::label(page, QStringLiteral("Label2_18"),
                   QStringLiteral("Attendere prego....creazione lista percettori in corso"), {});
    kit::place(Label2_18, 240, 5300, 6000, 255);
    Label2_18->hide();

    const QFontMetrics captionMetrics(sans);
    // Next free x of each row, in pixels. The array needs as many elements as rowTops has rows.
    int x[5];
    std::fill(std::begin(x), std::end(x), kit::pixelsX(240));
    for (const PayeeBox &b : payeeBoxes) {
        EntryBox *box = addRecordBox(b.n, page, b.width);
        QLabel *caption = kit::label(page, QStringLiteral("label3_%1").arg(b.n),
                                     QString::fromLatin1(b.caption), {}, sans);
        const int top = kit::pixelsY(rowTops[b.row]);
        // A 10-character box takes 10 * 110 + 160 = 1260 twips. One of 30 characters would take
        // 3460 and is cut to 3300; boxes 8 and 16, with a maxWidth of their own, stop at 2400.
        const int boxWidth = kit::pixelsX(std::min(b.width * 110 + 160, b.maxWidth));
        const int buttonWidth = b.button >= 0 ? kit::pixelsX(300) : 0;
        const int captionWidth = captionMetrics.horizontalAdvance(caption->text()) + 4;
        caption->setGeometry(x[b.row], top, captionWidth, kit::pixelsY(255));
        box->setGeometry(x[b.row], top + kit::pixelsY(240), boxWidth, kit::pixelsY(285));
        if (b.button >= 0)
            addLookUpButton(b.button, page)
                ->setGeometry(x[b.row] + boxWidth, top + kit::pixelsY(240), buttonWidth,
                              kit::pixelsY(285));
        // Advances by the wider of the caption and the box with its button, so that a long caption
        // over a one-character box does not run into the next one. The 120 twips are the gap.
        x[b.row] += std::max(boxWidth + buttonWidth, captionWidth) + kit::pixelsX(120);
    }
    // The clerk cannot edit this box, yet it is loaded and stored like the others: writeRecord()
    // writes all 18, so the value goes back as it came.
    Text1(12)->setEnabled(false);

    connect(otherBackButton(), &QPushButton::clicked, this,
            [this] { guarded([this] { declarationsFromRecordPage(); }); });
}

// Gives the declaration page the same rectangle as the payee page and shows only the first, so
// that the two take turns in one place. The progress labels stay hidden until some work shows
// them.
void ANAGPERC::framesPlaced()
{
    kit::place(FrmSelezione0, payeeDesign.selectionPage);
    FrmSelezione0->setTitle(QString());
    FrmSelezione0->show();
    selectionPage()->hide();
    for (QLabel *label : {Label2_8, Label2_17, Label2_18, Label2_19, Label2_20})
        label->hide();
    Label2_15->hide();
    Cmdcancella->setEnabled(false);
    kit::place(List2, 180, 390, 6375, 4050);
}

// Preselects the order by company code. SWLISTADICH stays 0 until the list stands, so that
// setChecked() does not start a build before the explicit one.
void ANAGPERC::firstList()
{
    SWLISTADICH = 0;
    Option2[0]->setChecked(true);
    LISTADICHIARAZIONI();
    SWLISTADICH = 1;
}

// ---------------------------------------------------------------------------------------------
// Lists and header

void ANAGPERC::LISTADICHIARAZIONI()
{
    // Lists each declaration followed by its agents, with two lines for an agent: its own and a
    // note naming the declaring company. Clearing the list drops the current line, so
    // companyLine() has a line to read only after the clerk has chosen one again.
    List1->clear();
    int order = 0;
    for (int i = 0; i < 3; ++i)
        if (Option2[i]->isChecked())
            order = i;
    // Both arrays are indexed by the sort button: the agents under a declaration follow the same
    // criterion as the declarations, each query with its own column names.
    const QString declarationOrder[] = {QStringLiteral("codazi"), QStringLiteral("cfd"),
                                        QStringLiteral("fr_3,fr_2")};
    const QString agentOrder[] = {QStringLiteral("codazi"), QStringLiteral("cfs"),
                                  QStringLiteral("asost_1,asost_2")};
    RSSQL2 = DATABASE.openQuery(QStringLiteral("SELECT * FROM frontespizio order by ") +
                                declarationOrder[order]);
    while (!RSSQL2.eof()) {
        const QString codazi = RSSQL2.text(QStringLiteral("CODAZI"));
        const QString cfd = vb::Trim(RSSQL2.text(QStringLiteral("CFD")));
        const QString fr2 = vb::Trim(RSSQL2.text(QStringLiteral("FR_2")));
        const QString fr3 = vb::Trim(RSSQL2.text(QStringLiteral("FR_3")));
        // With FR_14 filled, the line shows FR_3 and FR_2 together; otherwise it shows FR_3 alone.
        const bool naturalPerson = !isBlank(RSSQL2.text(QStringLiteral("FR_14")));
        // The last 19 characters of a line identify the declarant: 16 of fiscal code, then 3 of
        // company code. After company (1-3), fiscal code (5-20), name (22-81) and 30 blanks, this
        // tail stands at 112-130, where IMPOSTATESTATADIC() reads it with Right(line, 19).
        const QString tail = padded(cfd, 16) + companyKey(codazi);
        // A copy is told from its original wherever it is named.
        const QString mark =
            loadedcopy::copyMark(DATABASE, codazi, RSSQL2.text(QStringLiteral("CFD")));
        loadedcopy::addLine(List1,
                            codazi + QLatin1Char(' ') + padded(cfd, 16) + QLatin1Char(' ') +
                                padded(naturalPerson ? fr3 + QLatin1Char(' ') + fr2 : fr3, 60) +
                                blanks(30) + tail,
                            mark);
        RSSQL1 = DATABASE.openQuery(
            QStringLiteral("SELECT * FROM ANAGSOSTITUTI where ASOST_10 = ? order by ") +
                agentOrder[order],
            {codazi});
        while (!RSSQL1.eof()) {
            const auto field = [](const char *name) {
                return vb::Trim(RSSQL1.text(QString::fromLatin1(name)));
            };
            // An agent's line begins with the agent's own company and fiscal code but ends with
            // the declarant's tail, so that one line identifies both.
            List1->addItem(RSSQL1.text(QStringLiteral("CODAZI")) + QLatin1Char(' ') +
                           padded(field("CFS"), 16) + QLatin1Char(' ') +
                           padded(field("ASOST_1") + QLatin1Char(' ') + field("ASOST_2"), 60) +
                           blanks(30) + tail);
            // The 21 blanks cover the code columns; list1DoubleClicked() recognises a note by them
            // and steps up to the agent's line.
            loadedcopy::addLine(List1,
                                blanks(21) + QStringLiteral("Presentata dalla ditta ") + codazi +
                                    QLatin1Char(' ') + fr3 + QLatin1Char(' ') + fr2,
                                mark);
            RSSQL1.moveNext();
        }
        RSSQL2.moveNext();
    }
    RSSQL1.close();
    RSSQL2.close();
}

// The current line of List1 tells which company is being worked on: the payee list, the header,
// the insertion and the deletion each read it again. It therefore has to stay current for as long
// as the payee pages are open.
QString ANAGPERC::companyLine() const
{
    // The line as built: its name's columns hold the name alone, without a copy's mark.
    return loadedcopy::lineOf(List1->currentItem());
}

// repaint() draws the label at once. The callers keep the interface thread busy, so an ordinary
// update would appear only when the work is over.
void ANAGPERC::setProgress(QLabel *label, const QString &text)
{
    label->setText(text);
    label->show();
    label->repaint();
}

// Rebuilds List2 for the company of companyLine(): the banner, then each payee that is not an
// heir, and under it its heirs, each followed by a note line. A payee with two heirs takes five
// lines but counts as one in NPERCESAMINATI. The rebuild drops the selection, so the two payee
// commands are disabled first; a caller that needs a current line sets it afterwards.
void ANAGPERC::LISTAPERCETTORI()
{
    NPERCESAMINATI = 0;
    List2->hide();
    Label2_8->show();
    Label2_8->repaint();
    const auto count = [this] { return QString::number(NPERCESAMINATI); };
    // Writes the count on both pages, since a rebuild may run while either of them is the visible
    // one.
    const auto progress = [&] {
        setProgress(Label2_20, QStringLiteral("Percettori esaminati N.") + count());
        setProgress(Label2_17,
                    QStringLiteral("Attendere prego....creazione lista percettori in corso (N.") +
                        count() + QLatin1Char(')'));
    };
    progress();
    kit::BusyCursor busy;
    Cmdcancella->setEnabled(false);
    CmdCambia->setEnabled(false);
    List2->clear();
    List2->addItem(BANNER);
    // Both queries use this order, so the heirs of a payee are sorted among themselves as the
    // payees are.
    const QString order =
        Option1[1]->isChecked() ? QStringLiteral("perc_1,perc_2") : QStringLiteral("cfp");
    // In SQL a null PERC_11 compared with <> is not true, so the query needs its own IS NULL test
    // to keep such rows.
    const QString heirType = QStringLiteral("E");
    // A payee without a type is listed like any other that is not an heir.
    RSSQL1 = DATABASE.openQuery(
        QStringLiteral("SELECT CODAZI,CFP,PERC_1,PERC_2 FROM PERCETTORI where "
                       "(PERC_11 IS NULL OR PERC_11 <> ?) AND CODAZI = ? order by ") +
            order,
        {heirType, vb::Left(companyLine(), 3)});
    while (!RSSQL1.eof()) {
        const QString codazi = RSSQL1.text(QStringLiteral("CODAZI"));
        const QString cfp = RSSQL1.text(QStringLiteral("CFP"));
        const QString surname = RSSQL1.text(QStringLiteral("PERC_1"));
        const QString name = RSSQL1.text(QStringLiteral("PERC_2"));
        // Company in columns 1-3, fiscal code in 5-20, name from 22. The padding keeps the columns
        // fixed for a code shorter than 16 characters, so that readers can take it with Mid(line,
        // 5, 16).
        List2->addItem(codazi + QLatin1Char(' ') + padded(vb::Trim(cfp), 16) + QLatin1Char(' ') +
                       surname + QLatin1Char(' ') + name);
        // Heirs enter the list only here, bound to the company and fiscal code of the payee just
        // listed; the outer query leaves them out.
        RSSQL2 = DATABASE.openQuery(
            QStringLiteral("SELECT CODAZI,CFP,PERC_1,PERC_2 FROM PERCETTORI where PERC_11 = ? "
                           "AND CODAZI = ? AND ") +
                worklistsql::NAMES_DECEASED + QStringLiteral(" order by ") + order,
            {heirType, codazi, cfp});
        while (!RSSQL2.eof()) {
            const auto field = [](const char *f) {
                return vb::Trim(RSSQL2.text(QString::fromLatin1(f)));
            };
            List2->addItem(RSSQL2.text(QStringLiteral("CODAZI")) + QLatin1Char(' ') +
                           padded(field("CFP"), 16) + QLatin1Char(' ') + field("PERC_1") +
                           QLatin1Char(' ') + field("PERC_2"));
            // Blank over all 21 code columns, which is what isNoteLine() tests. The heir it
            // belongs to is the line directly above.
            List2->addItem(blanks(21) + QStringLiteral("EREDE DI ") + surname + QLatin1Char(' ') +
                           name);
            RSSQL2.moveNext();
        }
        RSSQL2.close();
        NPERCESAMINATI += 1;
        progress();
        RSSQL1.moveNext();
    }
    RSSQL1.close();
    for (QLabel *label : {Label2_8, Label2_20, Label2_17}) {
        label->hide();
        label->repaint();
    }
    List2->show();
}

// Fills the header and the selected codes from the current line of the first page. The front
// columns give the agent's row, CODAZISELEZ and CFSSELEZ; the tail gives declarantCode and
// CFDSELEZ. Since it overwrites CODAZISELEZ, a caller that holds a payee's key, such as
// afterStore(), has to take that key again afterwards.
void ANAGPERC::IMPOSTATESTATADIC()
{
    const QString line = companyLine();
    LABCFsost->setText(QLatin1Char(' ') + vb::Trim(vb::Mid(line, 5, 16)));
    LabCOGNODENsost->setText(QLatin1Char(' ') + vb::Trim(vb::Mid(line, 21, 60)));
    LabAZIsost->setText(QLatin1Char(' ') + vb::Left(line, 3));
    // With a tail made of a 16-character code and 003, Left(tail, 16) is the code and Mid(tail,
    // 17, 3) is 003.
    const QString tail = vb::Right(line, 19);
    CFDSELEZ = vb::Left(tail, 16);
    declarantCode = vb::Mid(tail, 17, 3);
    CFSSELEZ = vb::Mid(line, 5, 16);
    CODAZISELEZ = vb::Left(line, 3);
    RSFRONTESPIZIO.seek({vb::Mid(tail, 17, 3), CFDSELEZ});
    // When no cover page is found, the declarant's labels keep their former text;
    // backToDeclarations() empties them between one declaration and the next.
    if (!RSFRONTESPIZIO.noMatch()) {
        // A copy the reload recorded says so beside its name.
        LabCOGNODEN->setText(QLatin1Char(' ') +
                             vb::Trim(vb::Trim(RSFRONTESPIZIO.text(QStringLiteral("FR_3"))) +
                                      QLatin1Char(' ') +
                                      vb::Trim(RSFRONTESPIZIO.text(QStringLiteral("FR_2")))) +
                             loadedcopy::copyMark(DATABASE, declarantCode, CFDSELEZ));
        LabCFD->setText(QLatin1Char(' ') + RSFRONTESPIZIO.text(QStringLiteral("CFD")));
        LabAZI->setText(QLatin1Char(' ') + RSFRONTESPIZIO.text(QStringLiteral("CODAZI")));
    }
    for (QLabel *label : {LabCOGNODEN, LabCFD, LABCFsost, LabAZI})
        label->repaint();
}

// Opens the payees of the chosen declaration or agent. The current line is settled first, because
// the list and the header are both built from it through companyLine().
void ANAGPERC::list1DoubleClicked()
{
    int row = List1->currentRow();
    if (row < 0 || isBlank(List1->item(row)->text()))
        return;
    // A note line stands for the agent above it.
    if (isBlank(vb::Left(List1->item(row)->text(), 21)) && row > 0)
        List1->setCurrentRow(--row);
    // At 0 this switch keeps the sort buttons' handler from building the list as well. The only
    // build is the explicit call below, after which clicks on the sort buttons take effect.
    SWLISTAPERC = 0;
    Option1[0]->setChecked(true);
    LISTAPERCETTORI();
    SWLISTAPERC = 1;
    IMPOSTATESTATADIC();
    header()->show();
    selectionPage()->show();
    // The payee list takes the focus before the declarations go, which held it.
    focusLine(List2, QString());
    FrmSelezione0->hide();
}

// Enables the payee commands by the position of the current line: with no line (-1) or the banner
// (0) they stay disabled. It also closes an insertion frame left open.
void ANAGPERC::list2Clicked()
{
    insertFrame()->hide();
    const bool payee = List2->currentRow() > 0;
    Cmdcancella->setEnabled(payee);
    CmdCambia->setEnabled(payee);
}

// Opens the insertion frame for the banner and the record page for a payee; a note line leads to
// the heir above it.
void ANAGPERC::list2DoubleClicked()
{
    insertFrame()->hide();
    int row = List2->currentRow();
    if (row < 0 || isBlank(List2->item(row)->text()))
        return;
    if (row == 0) {
        // Empties the record page too: confirmInsertion() writes only the surname and the name
        // into its boxes, so the values of a payee viewed before would otherwise stay in the rest.
        PULISCICAMPI();
        for (EntryBox *box : {TEXTCF, TEXTAZI, TextCOGNO, TextNOME})
            setBlackOnWhite(box);
        TEXTAZI->setText(vb::Left(companyLine(), 3));
        TEXTCF->setText(QString());
        TextCOGNO->setText(QString());
        TextNOME->setText(QString());
        insertFrame()->show();
        insertFrame()->raise();
        TEXTCF->setFocus();
        return;
    }
    if (isBlank(vb::Left(List2->item(row)->text(), 4)) && row > 1)
        List2->setCurrentRow(--row);
    const QString line = List2->item(row)->text();
    CODAZISELEZ = vb::Left(line, 3);
    CFPSELEZ = vb::Mid(line, 5, 16);
    // The row may have gone since the list was built, and then the page is not opened. Otherwise
    // CARICADATI() depends on this seek, as it reads the row RSPERCETTORI stands on.
    RSPERCETTORI.seek({companyKey(CODAZISELEZ), fiscalKey(CFPSELEZ)});
    if (RSPERCETTORI.noMatch())
        return;
    PULISCICAMPI();
    CARICADATI();
    showRecordPage(false, Text1(1));
}

// Returns to the first page with its list read afresh, and hides everything that belongs to the
// company just left.
void ANAGPERC::backToDeclarations()
{
    // A frame left open would act on the next company with this one's payee.
    if (!codeChangeFrame()->isHidden())
        closeCodeChange();
    for (QLabel *label : {LabCOGNODEN, LabAZI, LabCFD})
        label->setText(QString());
    LISTADICHIARAZIONI();
    // Shown before the payee page is hidden, so that its list can receive the focus at that
    // moment.
    FrmSelezione0->show();
    insertFrame()->hide();
    selectionPage()->hide();
    header()->hide();
    recordPage()->hide();
    buttonBar()->hide();
    hideLookUp();
    // The rebuilt list has no line current: it holds the focus with none.
    kit::giveFocus(List1);
}

// leaveRecordPage() can keep the clerk on the page; then nothing is rebuilt or hidden.
void ANAGPERC::declarationsFromRecordPage()
{
    if (leaveRecordPage())
        backToDeclarations();
}

// Shows the payee list as it stands and looks for the line of the page's payee through
// pageLineStart().
void ANAGPERC::RITORNASELEZPERC()
{
    insertFrame()->hide();
    selectionPage()->show();
    recordPage()->hide();
    buttonBar()->hide();
    hideLookUp();
    focusLine(List2, pageLineStart());
}

// Rebuilds before it searches, since LISTAPERCETTORI() clears the lines and with them the current
// one.
void ANAGPERC::returnToRebuiltSelection()
{
    LISTAPERCETTORI();
    RITORNASELEZPERC();
}

// The start of a payee's list line: company, one blank, fiscal code. It has to follow the columns
// that LISTAPERCETTORI() writes, or the line of the payee is not found.
QString ANAGPERC::pageLineStart() const
{
    return CODAZISELEZ + QLatin1Char(' ') + fiscalKey(CFPSELEZ);
}

// The selection handler set in buildPayeePage() ignores moves made by the program, so a line made
// current that way gets its button states here.
void ANAGPERC::lineMadeCurrent(QListWidget *list)
{
    if (list == List2)
        list2Clicked();
}

// ---------------------------------------------------------------------------------------------
// Moving between the payees of the list

bool ANAGPERC::isNoteLine(const QString &line) const
{
    // A payee's line has its company and fiscal code in these 21 columns and the banner has
    // dashes, so only the EREDE DI lines are blank there.
    return isBlank(vb::Left(line, 21));
}

QString ANAGPERC::walkEndMessage(bool last) const
{
    // Names the company from the header's lower row, the one whose payees are listed; for an agent
    // it differs from the declarant.
    return (last ? QStringLiteral("Ultimo percettore per l'azienda ")
                 : QStringLiteral("Primo percettore per l'azienda ")) +
           vb::Trim(LabAZIsost->text()) + QLatin1Char(' ') + vb::Trim(LabCOGNODENsost->text());
}

// Loads the payee of a line into the page already open, as list2DoubleClicked() does but without
// showing any frame. The line must be a payee's, since a note line holds no key in these columns.
void ANAGPERC::openWalkedLine(const QString &line)
{
    CODAZISELEZ = vb::Left(line, 3);
    CFPSELEZ = vb::Mid(line, 5, 16);
    seekPageKey();
    if (RSPERCETTORI.noMatch())
        return;
    PULISCICAMPI();
    CARICADATI();
}

db::Recordset &ANAGPERC::registryTable()
{
    return RSPERCETTORI;
}

// Takes the key from the row itself, so RSPERCETTORI must stand on one.
void ANAGPERC::takePageKey()
{
    CODAZISELEZ = RSPERCETTORI.text(QStringLiteral("CODAZI"));
    CFPSELEZ = RSPERCETTORI.text(QStringLiteral("CFP"));
}

// The members may hold text typed by the clerk or cut from a list line, so both pass through
// companyKey() and fiscalKey() to reach the form used for the table's key.
void ANAGPERC::seekPageKey()
{
    RSPERCETTORI.seek({companyKey(CODAZISELEZ), fiscalKey(CFPSELEZ)});
}

// ---------------------------------------------------------------------------------------------
// The record page

void ANAGPERC::PULISCICAMPI()
{
    // The empty birth date is the text 00/00/0000, not an empty box, and CONTROLLOCAMPI() compares
    // with exactly this text. SWVARIAZ is cleared last, after the boxes have been written.
    for (int n = 1; n <= 18; ++n) {
        setBlackOnWhite(Text1(n));
        Text1(n)->setText(n == 4 ? QStringLiteral("00/00/0000") : QString());
    }
    SWVARIAZ = 0;
}

// Shows the row RSPERCETTORI stands on, so a seek that matched must come first. rowLoaded() runs
// once the boxes are filled and while the recordset still stands on that row.
void ANAGPERC::CARICADATI()
{
    for (int n = 1; n <= 18; ++n)
        Text1(n)->setText(n == 4 ? QStringLiteral("00/00/0000") : QString());
    db::Recordset &rs = RSPERCETTORI;
    Label1_3->setText(QLatin1Char(' ') + rs.text(QStringLiteral("CFP")));
    for (int n = 1; n <= 18; ++n) {
        const QString value = rs.text(fieldName(n));
        if (n == 4) {
            // A row written without a birth date shows the empty date, not bare slashes.
            const QString date = value.isEmpty() ? QStringLiteral("00000000") : value;
            // Turns yyyymmdd into the form of the box: 19600215 gives 15, 02 and 1960, shown as
            // 15/02/1960. storedValue in writeRecord() does the reverse.
            Text1(n)->setText(vb::Mid(date, 7, 2) + QLatin1Char('/') + vb::Mid(date, 5, 2) +
                              QLatin1Char('/') + vb::Mid(date, 1, 4));
        } else {
            Text1(n)->setText(value);
        }
    }
    rowLoaded();
    SWVARIAZ = 0;
}

// Handles a key by the mask that payeeBoxes gives for box n. keyAscii is a reference, so what is
// changed here reaches the caller.
void ANAGPERC::recordKeyPress(int n, int &keyAscii)
{
    EntryBox *box = Text1(n);
    const auto row = std::find_if(std::begin(payeeBoxes), std::end(payeeBoxes),
                                  [n](const PayeeBox &b) { return b.n == n; });
    switch (row->mask) {
    case Mask::Sex:
        // Emptying the one-character box first lets a new letter replace the old one without
        // deleting it by hand.
        box->setText(QString());
        FILTRATASTO(keyAscii, QStringLiteral("MmFf "), 1);
        break;
    case Mask::Type:
        box->setText(QString());
        FILTRATASTO(keyAscii, QStringLiteral("DdEeCcXx "), 1);
        break;
    case Mask::Date:
        // The mask works on the box itself, so the key is cleared afterwards to keep the digit
        // from being entered a second time.
        MASCHERADATA(*box, keyAscii);
        keyAscii = 0;
        break;
    case Mask::Upper:
        upperCaseKey(keyAscii);
        break;
    }
}

// The birth date is the one box tested here on leaving; the others wait for CONTROLLOCAMPI().
void ANAGPERC::recordBoxLeft(int n)
{
    if (n == 4)
        checkDateLeft(Text1(4), QStringLiteral("Data di nascita errata"));
}

// Checks the boxes and leaves the result in SWESITO: 0 accepted, 1 refused. The first failure ends
// the check with its box yellow and focused, so the clerk meets one message at a time. Colours of
// an earlier refusal are removed at the start.
void ANAGPERC::CONTROLLOCAMPI()
{
    SWESITO = 0;
    for (int n = 1; n <= 18; ++n)
        setBlackOnWhite(Text1(n));
    const auto fail = [this](int n, const QString &message) {
        setBlackOnYellow(Text1(n));
        SWESITO = 1;
        MsgBox(message, vbInformation + vbOKOnly, caption());
        Text1(n)->setFocus();
    };
    const auto empty = [this](int n) { return isBlank(Text1(n)->text()); };
    // Seeks the text of the box in the province table. Box 9 may be left empty, so its check tests
    // for that before it calls this.
    const auto provinceUnknown = [this](int n) {
        RSTABMIN_PROV.seek({Text1(n)->text()});
        return RSTABMIN_PROV.noMatch();
    };
    const QString date = vb::Trim(Text1(4)->text());
    // An untouched date is told from a wrong one, so that each gets its own message.
    const bool noDate = date == QLatin1String("00/00/0000");

    // The tests run in array order, and each lambda is called only when its turn comes. For box 6
    // the empty test has to precede the table test, so that a missing province gets the message
    // that asks for one.
    struct Check
    {
        int box;
        std::function<bool()> fails;
        const char *message;
    };
    const Check checks[] = {
        {1, [&] { return empty(1); }, "Inserire cognome"},
        {2, [&] { return empty(2); }, "Inserire nome"},
        {3, [&] { return empty(3); }, "Inserire sesso"},
        {4, [&] { return !noDate && isWrongDate(date); }, "Data di nascita errata"},
        {4, [&] { return noDate; }, "Inserire data di nascita"},
        {5, [&] { return empty(5); }, "Inserire Comune o stato estero di nascita"},
        {6, [&] { return empty(6); }, "Inserire provincia di nascita"},
        {6, [&] { return provinceUnknown(6); }, "Inserire una provincia valida"},
        {9, [&] { return !empty(9) && provinceUnknown(9); }, "Inserire una provincia valida"},
        {11, [&] { return empty(11); }, "Codifica TIPO percettore non valido "},
    };
    for (const Check &c : checks) {
        if (c.fails()) {
            fail(c.box, QString::fromLatin1(c.message));
            return;
        }
    }
    // The deceased's code belongs to heirs alone. With another type it is emptied here and
    // writeRecord() stores the empty value, so a type changed from E to D also drops the link to
    // the deceased.
    if (vb::UCase(vb::Trim(Text1(11)->text())) != QLatin1String("E")) {
        Text1(13)->setText(QString());
        return;
    }
    // An heir is listed under the payee it names, so type E needs this code.
    if (empty(13)) {
        fail(13, QStringLiteral("Tipo percettore = 'E'EREDE") + CR + CR +
                     QStringLiteral("Campo C.F. Deceduto obbligatorio"));
        return;
    }
    // The deceased's code is turned yellow before its message and gets the focus after it.
    if (!fiscalCodeFormAccepted(Text1(13), Text1(13)->text(), vb::Trim(Text1(13)->text()),
                                {.caption = caption(),
                                 .prefix = QStringLiteral("Campo C.F. Deceduto") + CR + CR,
                                 .yellowBeforeMessage = true}))
        SWESITO = 1;
}

// Stores the page as a new row or over the existing one, together with the counters that depend on
// it. The order matters: seek, compare the stored type and deceased's code with the boxes, and
// only then set the new values, which would hide the old ones from the comparison.
void ANAGPERC::writeRecord()
{
    db::Recordset &rs = RSPERCETTORI;
    const QString codazi = companyKey(CODAZISELEZ);
    const QString cfp = fiscalKey(CFPSELEZ);
    // Kept for afterStore(), which rebuilds the list only for a new payee.
    storingNew = SWNUOVO == 1;
    // The row and the counters it changes are stored together, or neither is.
    db::Transaction transaction(DATABASE);
    rs.seek({codazi, cfp});
    db::PendingEditGuard guard(rs);
    // What a box stores: the birth date as yyyymmdd, the deceased's code in the form of the
    // payee's key it names, typed or chosen.
    const auto storedValue = [this](int n) {
        const QString text = Text1(n)->text();
        // 15/02/1960 gives 1960, 02 and 15, stored as 19600215.
        if (n == 4)
            return vb::Mid(text, 7, 4) + vb::Mid(text, 4, 2) + vb::Mid(text, 1, 2);
        if (n == 13 && !vb::Trim(text).isEmpty())
            return fiscalKey(text);
        return text;
    };
    // The type and the deceased payee place the payee in the writer's list, or leave it out.
    bool placeChanged = addsRow(rs);
    if (placeChanged) {
        rs.addNew();
        // The key in the one form every seek of the table uses.
        rs.setValue(QStringLiteral("CODAZI"), codazi);
        rs.setValue(QStringLiteral("CFP"), cfp);
    } else {
        for (int n : {11, 13}) {
            // A null field counts as changed even when its box is empty, so the counters are then
            // recounted too.
            const QVariant stored = rs.value(fieldName(n));
            placeChanged = placeChanged || stored.isNull() || stored.toString() != storedValue(n);
        }
        rs.edit();
    }
    for (int n = 1; n <= 18; ++n)
        rs.setValue(fieldName(n), storedValue(n));
    rs.update();
    // Record B announces the payees that records G carry: a payee typed, or an heir given its
    // deceased payee, is written from now on, in the declarations that hold its certifications.
    if (placeChanged)
        payeecount::recountHolding(DATABASE, payeecount::Family::Employee, {cfp}, codazi);
    // Comes after the recount, so that the counters belong to the same transaction as the row.
    transaction.commit();
}

// Tells whether the declaration and the agent chosen on the first page still stand for a new
// payee. An empty text means that they do; otherwise the text is the message for the clerk. A
// payee under the declarant's own company code needs the cover page alone.
QString ANAGPERC::newRowOwnerGone()
{
    if (!declrows::coverPageStands(DATABASE, declarantCode, CFDSELEZ))
        return declrows::coverPageGoneText(declarantCode, CFDSELEZ);
    // A payee of an agent's company code stands under that agent, as the declaration presents
    // it: where the agent went (deleted, moved to another declaration, given another fiscal
    // code), the payee would stand under a code no agent and no cover page holds.
    const QString codazi = companyKey(CODAZISELEZ);
    if (codazi != declarantCode &&
        !archive::agentStands(DATABASE, codazi, fiscalKey(CFSSELEZ), declarantCode))
        return agentGoneText(codazi, CFSSELEZ);
    return {};
}

// Brings the page and the list in line with what was stored. The row is sought again by its key
// and read back, so the boxes show the stored values, such as a deceased's code in its key form.
void ANAGPERC::afterStore()
{
    if (storingNew) {
        storingNew = false;
        setProgress(Label2_18, Label2_18->text());
        // A new payee gets its line only through a rebuild; after a change to an existing one the
        // list keeps its lines.
        LISTAPERCETTORI();
        Label2_18->hide();
    }
    seekPageKey();
    if (RSPERCETTORI.noMatch())
        return;
    IMPOSTATESTATADIC();
    CARICADATI();
    // IMPOSTATESTATADIC() has just put the company line's code into CODAZISELEZ, so the key is
    // taken back from the row.
    CODAZISELEZ = RSPERCETTORI.text(QStringLiteral("CODAZI"));
    CFPSELEZ = RSPERCETTORI.text(QStringLiteral("CFP"));
    // Comparing the fiscal code columns is enough, as the list holds a single company. The first
    // match ends the search, and note lines are blank in these columns.
    for (int i = 0; i < List2->count(); ++i) {
        if (vb::Mid(List2->item(i)->text(), 5, 16) == CFPSELEZ) {
            List2->setCurrentRow(i);
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Look-ups

bool ANAGPERC::lookUpAllowed(int n)
{
    // Here n is the number of the button, not of a box: button 4 lists the deceased payees, while
    // the type is read from box 11. A lower-case e is accepted too.
    if (n == 4 && vb::UCase(Text1(11)->text()) != QLatin1String("E")) {
        MsgBox(QStringLiteral("Lista percettori defunti solo con 'Tipo percettore = E Erede'"),
               vbInformation + vbOKOnly, caption());
        return false;
    }
    return true;
}

// Prepares the pop-up of button n: place, caption and target box come from payeeLookUps, the lines
// from that entry's source. Each branch must put the code where lookUpValue() will cut it out.
RegistryWindow::LookUp ANAGPERC::lookUp(int n)
{
    const PayeeLookUp &p = payeeLookUps[n];
    LookUp look;
    look.frame = p.frame;
    look.caption = QString::fromLatin1(p.caption);
    look.codeWidth = 2;
    look.target = Text1(p.box);
    // Walks a table from its first row to its end. The count is tested first, so that moveFirst()
    // is not called on an empty table.
    const auto walk = [](db::Recordset &rs, const std::function<void()> &each) {
        if (rs.recordCount() == 0)
            return;
        rs.moveFirst();
        while (!rs.eof()) {
            each();
            rs.moveNext();
        }
    };
    switch (p.source) {
    case Source::Provinces:
        look.lines = provinceLines();
        break;
    case Source::Categories:
        walk(RSTABMIN_SD, [&] {
            const QString code = RSTABMIN_SD.text(QStringLiteral("cod_tmsd"));
            const QString stored = RSTABMIN_SD.text(QStringLiteral("descR_tmsd"));
            const QString description = vb::Trim(stored);
            // A longer description is broken into lines of 38 characters. With 100 characters and
            // no surrounding blanks chunks is 2: characters 1-38 follow the code, 39-76 go on the
            // next line and the last 24 on a third. With exactly 76 the rest is empty and adds no
            // line.
            if (description.size() <= 38) {
                look.lines << code + QLatin1Char(' ') + description;
                return;
            }
            const int chunks = int(description.size() / 38);
            for (int i = 1; i <= chunks; ++i) {
                const QString chunk = vb::Trim(vb::Mid(stored, 1 + 38 * (i - 1), 38));
                // Only the first line carries the code; the following ones start with two blanks
                // instead.
                look.lines << (i == 1 ? code + QLatin1Char(' ') : QStringLiteral("  ")) + chunk;
            }
            const QString rest = vb::Trim(stored.mid(38 * chunks));
            if (!rest.isEmpty())
                look.lines << QStringLiteral("  ") + rest;
        });
        break;
    case Source::Types:
        for (const char *line : payeeTypes)
            look.lines << QString::fromLatin1(line);
        break;
    case Source::Events:
        look.lines = exceptionalEvents();
        break;
    case Source::Municipalities:
        // The code closes the line, because names differ in length and Take::LastFour reads from
        // the right.
        walk(RSTABCOMUNI, [&] {
            look.lines << RSTABCOMUNI.text(QStringLiteral("COMUNE")) + QLatin1Char(' ') +
                              RSTABCOMUNI.text(QStringLiteral("PROV")) + QLatin1Char(' ') +
                              RSTABCOMUNI.text(QStringLiteral("CODICE"));
        });
        break;
    case Source::Deceased:
        // Only payees of type X in the same company are offered, so CODAZISELEZ must already hold
        // the company of the page.
        RSSQL1 = DATABASE.openQuery(
            QStringLiteral("SELECT * FROM PERCETTORI where PERC_11 = ? AND CODAZI = ?"),
            {QStringLiteral("X"), CODAZISELEZ});
        if (RSSQL1.recordCount() == 0) {
            MsgBox(QStringLiteral("Nessun percettore deceduto presente in archivio percettori"),
                   vbInformation + vbOKOnly, caption());
            RSSQL1.close();
            // The clerk has had the message, so the result is marked as not to be shown and
            // carries no lines.
            look.shown = false;
            return look;
        }
        while (!RSSQL1.eof()) {
            look.lines << RSSQL1.text(QStringLiteral("CODAZI")) + QLatin1Char(' ') +
                              padded(vb::Trim(RSSQL1.text(QStringLiteral("CFP"))), 16) +
                              QLatin1Char(' ') + RSSQL1.text(QStringLiteral("PERC_1")) +
                              QLatin1Char(' ') + RSSQL1.text(QStringLiteral("PERC_2"));
            RSSQL1.moveNext();
        }
        RSSQL1.close();
        break;
    }
    return look;
}

// Cuts the value for the box out of the chosen line, by the columns of its source. The type line
// "E Erede" gives E; a deceased payee's line has its company in 1-3 and a blank in 4, so its
// fiscal code is Mid(line, 5, 16).
QString ANAGPERC::lookUpValue(int n, const QString &line) const
{
    switch (payeeLookUps[n].take) {
    case Take::FirstTwo:
        return vb::Trim(vb::Left(line, 2));
    case Take::First:
        return vb::Left(line, 1);
    case Take::Fiscal:
        return vb::Mid(line, 5, 16);
    case Take::LastFour:
        return vb::Right(line, 4);
    }
    return QString();
}

// ---------------------------------------------------------------------------------------------
// Insertion and fiscal-code change

void ANAGPERC::confirmInsertion()
{
    // Checks the new key and the names, then opens the record page on them. No row is written
    // here: writeRecord() adds it when the page is stored. An empty fiscal code skips the form
    // test and is caught by the required fields below.
    if (!isBlank(TEXTCF->text()) &&
        !fiscalCodeFormAccepted(TEXTCF, TEXTCF->text(), vb::Trim(TEXTCF->text()),
                                {.caption = caption()}))
        return;
    TEXTAZI->setText(companyKey(TEXTAZI->text()));
    const auto missing = [this](const QString &caption) {
        MsgBox(QStringLiteral("Inserire ") + caption, vbInformation + vbOKOnly, this->caption());
    };
    // A company code that is blank or all zeros reads as 0 and is refused.
    if (vb::Val(TEXTAZI->text()) == 0) {
        missing(QStringLiteral("Codice Azienda"));
        setBlackOnYellow(TEXTAZI);
        return;
    }
    const struct
    {
        EntryBox *box;
        const char *caption;
    } required[] = {{TEXTCF, "Codice Fiscale"}, {TextCOGNO, "Cognome"}, {TextNOME, "Nome"}};
    for (const auto &r : required) {
        if (isBlank(r.box->text())) {
            markRefused(r.box);
            missing(QString::fromLatin1(r.caption));
            return;
        }
    }
    // The fiscal code is sought in the same key form that writeRecord() stores, so that an
    // existing payee is found as the table keeps it.
    RSPERCETTORI.seek({TEXTAZI->text(), fiscalKey(TEXTCF->text())});
    if (!RSPERCETTORI.noMatch()) {
        MsgBox(QStringLiteral("Percettore esistente !!!!"), vbCritical + vbOKOnly, caption());
        return;
    }
    // From here on the new key is the key of the page. The boxes other than surname and name were
    // emptied when the insertion frame opened.
    CODAZISELEZ = TEXTAZI->text();
    CFPSELEZ = TEXTCF->text();
    Text1(1)->setText(TextCOGNO->text());
    Text1(2)->setText(TextNOME->text());
    Label1_3->setText(vb::Trim(TEXTCF->text()) + QLatin1Char(' '));
    // The first argument marks a new payee; list2DoubleClicked() passes false for an existing one.
    showRecordPage(true, Text1(1));
    insertFrame()->hide();
    SWVARIAZ = 0;
}

// Opens the frame on the payee of the current line and freezes the list. The codes and the line
// are taken here and used by confirmCodeChange(), so the selection must not move in between.
void ANAGPERC::openCodeChange()
{
    int row = List2->currentRow();
    if (row == 0)
        return;
    // The button can be enabled with no line current, because closeCodeChange() enables it
    // whatever the list holds.
    if (row < 0) {
        MsgBox(QStringLiteral("Nessuna anagrafica sostituto selezionata per il cambio codice "
                              "fiscale"),
               vbInformation + vbOKOnly, caption());
        return;
    }
    if (isNoteLine(List2->item(row)->text()) && row > 1)
        List2->setCurrentRow(--row);
    // Kept as text for the final message: by then the list has been rebuilt and this line is gone.
    RIGAPERCETTORE = List2->item(row)->text();
    CODAZISELEZ = vb::Left(RIGAPERCETTORE, 3);
    CFPSELEZ = vb::Mid(RIGAPERCETTORE, 5, 16);
    Label2_11->setText(CFPSELEZ);
    Label2_16->setText(QStringLiteral(" Azienda:") + CODAZISELEZ + QLatin1Char(' ') +
                       LabCOGNODENsost->text());
    Label2_7->setText(QStringLiteral(" Percettore:") + vb::Trim(vb::Mid(RIGAPERCETTORE, 21)));
    insertFrame()->hide();
    codeChangeFrame()->show();
    codeChangeFrame()->raise();
    Text2->setText(QString());
    // The new code's box first: the button pressed goes disabled with the list.
    kit::giveFocus(Text2);
    for (QWidget *w :
         std::initializer_list<QWidget *>{Cmdcancella, CmdCambia, List2, Option1[0], Option1[1]})
        w->setEnabled(false);
}

// Undoes what openCodeChange() disabled, however the frame is left. Both methods must name the
// same five widgets, or one of them would stay disabled.
void ANAGPERC::closeCodeChange()
{
    // The list first: the frame hands the focus to it as it hides.
    for (QWidget *w :
         std::initializer_list<QWidget *>{Cmdcancella, CmdCambia, List2, Option1[0], Option1[1]})
        w->setEnabled(true);
    codeChangeFrame()->hide();
}

// Refuses in turn an empty box, a code already present in the company and a code of the wrong
// form, and only then asks and carries out the change. Typing the payee's present code falls under
// the second case, since its own row answers the seek.
void ANAGPERC::confirmCodeChange()
{
    CFPNUOVO = fiscalKey(Text2->text());
    if (isBlank(Text2->text())) {
        Text2->setFocus();
        return;
    }
    RSPERCETTORI.seek({companyKey(CODAZISELEZ), CFPNUOVO});
    if (!RSPERCETTORI.noMatch()) {
        MsgBox(QStringLiteral("Percettore esistente !!!!"), vbCritical + vbOKOnly, caption());
        markRefused(Text2);
        return;
    }
    if (!fiscalCodeFormAccepted(Text2, Text2->text(), vb::Trim(Text2->text()),
                                {.caption = caption()}))
        return;
    RISPOSTA = MsgBox(QStringLiteral("Il codice fiscale del percettore selezionato sara' "
                                     "cambiato") +
                          CR + CR + QStringLiteral("Proseguo ???"),
                      vbYesNo + vbCritical, caption());
    if (RISPOSTA != vbYes) {
        SWVARIAZ = 0;
        closeCodeChange();
        return;
    }
    bool changed = false;
    {
        // Held in an optional so that the catch block can end the busy cursor before it opens a
        // message. On the normal path the end of this block does so, before the messages below.
        std::optional<kit::BusyCursor> busy(std::in_place);
        setProgress(Label2_15, Label2_15->text());
        try {
            // Passes the payee's company with the fiscal codes of declarant and agent, then the
            // old and the new code. A false result skips the rebuild and leads to the message that
            // no payee was found.
            changed =
                changePayeeCode(DATABASE, {CODAZISELEZ, CFDSELEZ, CFSSELEZ}, CFPSELEZ, CFPNUOVO);
        } catch (const std::exception &e) {
            // The frame stays open with the new code, to be confirmed again.
            Label2_15->hide();
            busy.reset();
            kit::reportNotRun(caption(), kit::notRun::codeChange, e);
            return;
        }
        if (changed) {
            Label2_8->setText(
                QStringLiteral("Attendere...riordino lista percettori per cambio codice fiscale"));
            // Runs while List2 is still disabled, so that neither the list nor the sort buttons
            // can be used during the rebuild; closeCodeChange() enables them afterwards.
            LISTAPERCETTORI();
        }
        Label2_15->hide();
        Label2_15->repaint();
        closeCodeChange();
    }
    SWVARIAZ = 0;
    if (!changed) {
        MsgBox(QStringLiteral("Nessun percettore trovato "), vbInformation + vbOKOnly, caption());
        return;
    }
    MsgBox(QStringLiteral("Per il percettore ") + vb::Trim(RIGAPERCETTORE) + CR + CR +
               QStringLiteral("Cambio codice fiscale eseguito !") + CR + CR +
               QStringLiteral("Nuovo codice fiscale ") + CFPNUOVO,
           vbInformation + vbOKOnly, caption());
}

// ---------------------------------------------------------------------------------------------
// Deletion

void ANAGPERC::deletePayeeClicked()
{
    // Asks, then deletes the selected payee through deletePayee() and rebuilds the list. From a
    // note line it acts on the heir above it. The row is read first, so that the question can name
    // the payee.
    int row = List2->currentRow();
    if (row > 1 && isNoteLine(List2->item(row)->text()))
        List2->setCurrentRow(--row);
    if (row < 0) {
        MsgBox(QStringLiteral("Nessun percettore selezionato per la cancellazione"),
               vbInformation + vbOKOnly, caption());
        return;
    }
    const QString line = List2->item(row)->text();
    CODAZISELEZ = vb::Left(line, 3);
    CFPSELEZ = vb::Mid(line, 5, 16);
    SWEREDI = 0;
    CFPEREDE = QString();
    QString description;
    RSPERCETTORI.seek({companyKey(CODAZISELEZ), fiscalKey(CFPSELEZ)});
    const bool found = !RSPERCETTORI.noMatch();
    if (found) {
        const auto field = [](const char *f) {
            return vb::Trim(RSPERCETTORI.text(QString::fromLatin1(f)));
        };
        description = field("CODAZI") + QLatin1Char(' ') + field("CFP") + QLatin1Char(' ') +
                      field("PERC_1") + QLatin1Char(' ') + field("PERC_2") + CR + CR;
        // Makes the question mention the heirs when the payee has some that would be deleted with
        // it.
        if (!heirsDeletedWith(DATABASE, CODAZISELEZ, CFPSELEZ).isEmpty())
            SWEREDI = 1;
    }
    RISPOSTA = MsgBox(description +
                          QStringLiteral("Vuoi cancellare l'anagrafica del percettore "
                                         "selezionato ?") +
                          CR + CR +
                          QStringLiteral("Rispondendo affermativamente si cancellano, dalla "
                                         "dichiarazione") +
                          CR +
                          QStringLiteral("770 corrente, tutte le certificazioni di lavoro "
                                         "dipendente") +
                          CR +
                          (SWEREDI == 1 ? QStringLiteral("ed eventuali eredi collegati al "
                                                         "percettore selezionato") +
                                              CR
                                        : QStringLiteral("collegate al percettore selezionato")),
                      vbYesNo + vbCritical, caption());
    if (RISPOSTA != vbYes)
        return;
    // A payee missing from the table is reported after the question, and no deletion is started.
    if (!found) {
        MsgBox(QStringLiteral("Nessun percettore trovato "), vbInformation + vbOKOnly, caption());
        return;
    }
    PayeeDeletion done;
    {
        // The optional lets the catch block restore the cursor before the error message appears.
        std::optional<kit::BusyCursor> busy(std::in_place);
        setProgress(Label2_19, QStringLiteral("Attendere prego...cancellazione in corso"));
        try {
            // The declaration is the one of the company line: its code is the last three
            // characters of the line.
            done =
                deletePayee(DATABASE, {CODAZISELEZ, CFDSELEZ, CFSSELEZ}, CFPSELEZ,
                            vb::Right(companyLine(), 3), [this] {
                                // A callback for the cascade, so that the label can change while
                                // deletePayee() is still running.
                                setProgress(Label2_19, QStringLiteral("Attendere prego...ricalcolo "
                                                                      "n.certificati"));
                            });
        } catch (const std::exception &e) {
            Label2_19->hide();
            busy.reset();
            kit::reportNotRun(caption(), kit::notRun::deletion, e);
            return;
        }
        NPERCCERTIFICATI = done.counted;
        // Done even when deletePayee() found no row, so that the line of a payee deleted meanwhile
        // disappears from the list.
        rebuildWithFocus(List2, [this] { LISTAPERCETTORI(); });
        Label2_19->hide();
        Label2_19->repaint();
    }
    // The row can go between the first seek and the deletion, as the question stays open until the
    // clerk answers.
    if (!done.found) {
        MsgBox(QStringLiteral("Nessun percettore trovato "), vbInformation + vbOKOnly, caption());
        return;
    }
    MsgBox(QStringLiteral("Cancellazione effettuata"), vbInformation + vbOKOnly, caption());
}

} // namespace registries
