/*
 * Lets a clerk pick a declaration, or one of the agents it presents, and then list, enter, change,
 * delete and print its section ST lines. The text of the chosen list line carries the keys:
 * IMPOSTATESTATADIC cuts them into CODAZISELEZ, CFDSELEZ, CFSSELEZ and CHIAVEDICHIARAZIONE, and
 * the later queries and seeks work from these. The handlers speak to each other through shared
 * flags: SWVARIAZ for unsaved changes, SWESITO for a refused store, SWNUOVO for a new line and
 * RISPOSTA for the last answer. Storing and deleting touch the line and the flags of its cover
 * page in one transaction. Form_Load has to open the tables before a handler seeks in them.
 */
#include "quadrost_window.h"

#include "archive_checks.h"
#include "common.h"
#include "declaration_rows.h"
#include "masks.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "section_flags.h"
#include "st_control_list.h"
#include "ui/check_box.h"
#include "ui/entry_box.h"
#include "ui/kit.h"
#include "vb.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

using platform::CR;
using platform::MsgBox;
using platform::vbCritical;
using platform::vbInformation;
using platform::vbOKOnly;
using platform::vbQuestion;
using platform::vbYes;
using platform::vbYesNo;
using platform::vbYesNoCancel;

// Both the text of the first line of List2 and its marker: selectedSeq and the click handlers
// recognise the new-line entry by comparing with this whole string.
const QString QUADROST::BANNER = QStringLiteral("-------- INSERIMENTO NUOVA RIGA --------");

namespace {

// The leading blank sets the text off from the border of the two headings; the constructor trims
// it away for the window title.
const QString TITLE = QStringLiteral(" Gestione Quadro ST - Ritenute operate ,trattenute per "
                                     "assistenza fiscale e imposte sostitutive");
// Shared by the cleared, the loaded and the just-left amount boxes, so that an amount looks the
// same whichever way it came to the screen.
const QString AMOUNT_PATTERN = QStringLiteral("##########0.#0");
// Stands for "no date". It fails the date test, so onTextLostFocus lets it through by comparing
// the text, and MEMORIZZADATI turns it into "00000000".
const QString EMPTY_DATE = QStringLiteral("00/00/0000");

// What each entry box of a line edits and how it takes keys.
enum class Kind { Month, Year, Amount, Notes, Tribute, Region, Date };

// One row describes a box for its whole life: buildEntryPage makes it, PULISCICAMPI clears it,
// CARICADATI fills it and MEMORIZZADATI stores it, each choosing by kind.
struct BoxSpec
{
    // Names the control, keys the text1 map and, from 2 up, names the column: 6 gives Text1_6 and
    // ST_6. Boxes 0 and 1 share ST_1 as year and month.
    int n;
    Kind kind;
    int maxLength;
    bool rightAligned;
    int left, top, width, height; // twips within the entry page
};

// The numbers are also written out elsewhere: the checks, the key rules and the lost-focus rule
// take 2 to 6 as the amounts and address 7, 10, 13 and 14 directly. Renumbering a row means
// changing those places too.
constexpr BoxSpec BOXES[] = {
    {0, Kind::Month, 2, false, 90, 1410, 375, 345},
    {1, Kind::Year, 4, false, 480, 1410, 585, 345},
    {2, Kind::Amount, 14, true, 1170, 1410, 1710, 345},
    {3, Kind::Amount, 14, true, 2910, 1410, 1750, 345},
    {4, Kind::Amount, 14, true, 4650, 1410, 1750, 345},
    {5, Kind::Amount, 14, true, 6390, 1410, 1750, 345},
    {6, Kind::Amount, 14, true, 90, 2640, 1750, 345},
    {7, Kind::Notes, 11, false, 2670, 2640, 1425, 345},
    {10, Kind::Tribute, 4, false, 4590, 2640, 675, 345},
    {13, Kind::Region, 2, false, 6210, 2640, 465, 345},
    {14, Kind::Date, 10, true, 6990, 2640, 1155, 345},
};

// A tick keeps its state in the column ST_n as "1" or "0"; n also names the control and keys
// check1.
struct TickSpec
{
    int n;
    int left, top;
};

// Tick 12 lies under the "Tesoreria" caption and tick 15 under "Ravved."; their numbers must stay
// clear of those in BOXES, since both tables form ST_ column names.
constexpr TickSpec TICKS[] = {{12, 5730, 2700}, {15, 2130, 2700}};

// A caption of the entry page. Its number names the label and keys label3, through which
// DISABILITAFRMINS greys the captions together with the boxes.
struct LabelSpec
{
    int n;
    const char *caption;
    int left, top, width, height;
    bool leftAligned;
    unsigned colour; // 0xBBGGRR as the design gives it
};

// These numbers do not follow those of the boxes: caption 11, "MM   AAAA", stands over boxes 0 and
// 1, and caption 8 over box 10.
constexpr LabelSpec LABELS[] = {
    {0, "Periodo di riferimento", 90, 660, 1035, 420, true, 0x000080},
    {11, "MM   AAAA", 90, 1125, 1035, 240, true, 0x800000},
    {1, "Ritenute operate", 1260, 1170, 1575, 225, false, 0x000080},
    {2, "Importi utilizzati a scomputo", 3060, 960, 1485, 435, false, 0x000080},
    {3, "Crediti d'imposta utilizzati a scomputo", 4680, 840, 1690, 525, false, 0x000080},
    {4, "Importo versato", 6600, 1140, 1305, 195, false, 0x000080},
    {5, "Interessi", 240, 2370, 1305, 195, false, 0x000080},
    {15, "Ravved.", 1890, 2400, 765, 225, false, 0x000080},
    {6, "Note", 2880, 2400, 1005, 195, false, 0x000080},
    {8, "Codice tributo / capitolo", 4380, 2040, 975, 585, false, 0x000080},
    {9, "Tesoreria", 5430, 2400, 765, 225, false, 0x000080},
    {10, " Codice regione", 6210, 2220, 705, 405, false, 0x000080},
    {14, "Data di versamento", 7020, 2220, 1155, 405, false, 0x000080},
};

// The note codes a line may carry, with the explanation the look-up list shows.
const char *const NOTE_CODES_LIST[] = {
    "A - se il sostituto ha effettuato i versamenti alla",
    "    scadenza  prevista dall'art. 2, comma 1, del D.P.R.",
    "    n. 445 del 1997",
    "B - se il versamento si riferisce a ritenute operate ai",
    "    sensi degli artt. 23 e 24 del D.P.R. n. 600 del 1973,",
    "    su somme e valori relativi al 2006 erogati entro il",
    "    12 gennaio 2007",
    "C - nel caso di erogazione di prestazioni in forma di",
    "    capitale compresa nel maturato al 21/12/2000 erogata",
    "    a lavoratore autonomo e versata con cod. tributo 1040",
    "D - Se il sostituto d'imposta ha effettuato il conguaglio",
    "    dei redditi erogati nel 2006 nel mese di gennaio 2007",
    "E - Se il sostituto d'imposta ha effettuato il conguaglio",
    "    dei redditi erogati nel 2006 nel mese di febbraio 2007",
    "F - Presenza nella colonna 'Importi a debito versati' del",
    "    modello pagamento F24 di importi inferiori all'unita'",
    "    di euro che per effetto del troncamento non trovano",
    "    esposizione nel punto 5 del prospetto ST",
    "L - Se nel rigo, relativo  a  ritenute indicate nel",
    "    prospetto ST intestato al soggetto estinto, sono",
    "    riportati i dati del versamento effettuato dal ",
    "    soggetto che prosegue l'attivita' nei  casi  di",
    "    operazioni straordinarie  o  di successioni.",
    "M - Se nel rigo sono riportati i dati dell'ammontare",
    "    complessivo delle residue rate di addizionale",
    "    regionale all'IRPEF, di addizionale comunale",
    "    all'IRPEF, nonchè del saldo e primo acconto",
    "    IRPEF, delle addizionali regionale e comunale",
    "    all'IRPEF, degli acconti a tassazione separata",
    "    nonche' del secondo acconto IRPEF dovuto a seguito",
    "    di conguaglio da assistenza fiscale,non prelevato",
    "    per effetto del passaggio di dipendenti con ",
    "    prosecuzione del rapporto di lavoro, senza estinzione",
    "    del precedente sostituto d'imposta",
    "N - Se nel rigo sono riportati, per ciascun periodo di",
    "    riferimento e tributo, i dati dell'ammontare",
    "    complessivo delle residue rate di addizionale regionale",
    "    all'IRPEF, di addizionale comunale all'IRPEF, nonchè",
    "    del saldo e primo acconto IRPEF, delle addizionali",
    "    regionale e comunale all'IRPEF, degli acconti a",
    "    tassazione separata nonche' del secondo acconto IRPEF",
    "    dovuto a seguito di conguaglio da assistenza fiscale,",
    "    prelevato dal successivo sostituto d'imposta per",
    "    effetto del passaggio di dipendenti con prosecuzione",
    "    del rapporto di lavoro, senza estinzione del precedente",
    "    sostituto d'imposta",
    "S - Se nel rigo sono riportati i dati dell'ammontare",
    "    complessivo delle addizionali di competenza ",
    "    dell'anno di imposta corrente",
    "Z - Nel caso di sospensione dei termini relativi ai",
    "    versamenti delle ritenute alla fonte",
};

// The same eleven letters appear in the look-up list above and in the refusal message of
// CONTROLLOCAMPI; a new code has to be added in all three places.
const QString VALID_NOTE_CODES = QStringLiteral("ABCDEFLMNSZ");

// Place and heading of a pop-up. onApriList picks the row by position, the first for button 0 and
// the second otherwise, so a further table needs its own case there.
struct LookupSpec
{
    int index;
    int left, top, width, height;
    const char *heading;
};

// Each pop-up covers whole every caption and box it lies over, down to the captions of the second
// row of boxes, so that no edge of them shows around it.
constexpr LookupSpec LOOKUPS[] = {
    {0, 80, 650, 8100, 1975, " Codifica NOTE"},
    {2, 2880, 650, 5295, 1975, " Tabella Regioni"},
};

// The position is the number of the sort option: 0 company code, 1 fiscal code, 2 name.
// AGENT_SELECTS must keep the same order, because LISTADICHIARAZIONI uses one index for both.
const char *const DECLARATION_SELECTS[] = {
    "SELECT * FROM frontespizio order by codazi",
    "SELECT * FROM frontespizio order by cfd",
    "SELECT * FROM frontespizio order by fr_3,fr_2",
};
// The parameter is the company code of the presenting declaration. The sort therefore orders the
// agents below their own declaration, not across the whole list.
const char *const AGENT_SELECTS[] = {
    "SELECT * FROM ANAGSOSTITUTI where ASOST_10 = ? order by codazi",
    "SELECT * FROM ANAGSOSTITUTI where ASOST_10 = ? order by cfs",
    "SELECT * FROM ANAGSOSTITUTI where ASOST_10 = ? order by asost_1,asost_2",
};

// A label of the window, boxed or not.
QLabel *boxed(QLabel *label, bool bordered)
{
    if (bordered)
        label->setFrameShape(QFrame::Box);
    // Handed back so that the call can be wrapped around the kit::label that makes the label.
    return label;
}

QString fit(const QString &text, int width)
{
    // The last argument also cuts: "AB" in width 4 gives "AB" and two blanks, "ABCDE" gives
    // "ABCD". Lines of List1 are read back by position, so a long name must not push the key
    // along.
    return text.leftJustified(width, u' ', true);
}

QString zeroPadded(const QString &text, int width)
{
    // "7" in width 3 becomes "0007" and then "007". A text longer than the width keeps its last
    // characters.
    return vb::Right(QString(width, u'0') + vb::Trim(text), width);
}

// The number an entry box reads: the shared numeric test first, so that a text with other
// characters, a lone sign or nothing counts as zero.
double boxNumber(const QString &text)
{
    // VALORENUMERICO answers with a variant that may hold a number or a text, so the two are told
    // apart before converting.
    const QVariant v = VALORENUMERICO(text);
    if (v.typeId() != QMetaType::QString)
        return v.toDouble();
    const QString t = v.toString();
    // CDbl is reached only for a text that passed IsNumeric; the others give 0, which the checks
    // treat as an empty box.
    return vb::IsNumeric(t) ? vb::CDbl(t) : 0.0;
}

// The subject of the "row gone" message, shared by storing and deleting so that both name the line
// alike.
const QString LINE_GONE = QStringLiteral("La riga");

// What a line is written under, sought inside the store's transaction: the presenting declaration
// and, for an agent's line, the agent it still presents. Another program or workstation may have
// deleted either since the lists were made, and a line under nothing would never be sent.
void requireOwners(db::Database &database, const QString &declaration, const QString &codazi,
                   const QString &cfs)
{
    // The key is 16 characters of fiscal code followed by 3 of company code, hence position 17 for
    // the company.
    const QString presenting = vb::Mid(declaration, 17, 3);
    archive::requireDeclaration(database, presenting, vb::Left(declaration, 16));
    // A line whose company is the presenting one belongs to the declaration itself and has no
    // agent to look for.
    if (codazi != presenting && !archive::agentStands(database, codazi, cfs, presenting))
        archive::rowGone(QStringLiteral("Il sostituto"));
}

} // namespace

// Makes the controls only; the database is opened and the lists are filled in Form_Load. The
// lambda looks list2 up when the frame hides, so it follows the member rather than a pointer taken
// here.
QUADROST::QUADROST(QWidget *parent) : TaskWindow(vb::Trim(TITLE), parent)
{
    setObjectName(QStringLiteral("QUADROST"));
    auto *central = new QWidget(this);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    buildSelection(central);
    buildHeading(central);
    buildLines(central);
    // A declaration chosen with a double click puts away the list that holds the focus: the
    // lines of what was chosen take it as they show.
    kit::focusOnHide(frmSelezione, [this] { return list2; });
}

// Gives null for a number without a box, such as 8. The code of the window itself uses text1.at(),
// which throws instead, so a wrong number there does not pass unnoticed.
EntryBox *QUADROST::Text1(int n) const
{
    auto it = text1.find(n);
    return it == text1.end() ? nullptr : it->second;
}

// Numbers 12 and 15 have a tick; another number gives null.
CheckBox *QUADROST::Check1(int n) const
{
    auto it = check1.find(n);
    return it == check1.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------
// Building the window.

void QUADROST::buildSelection(QWidget *central)
{
    // Holds the first page. It is shown by IMPOSTAFRAME at the start and again by onSelPrec(1),
    // and hidden once a declaration has been chosen.
    frmSelezione = new QFrame(central);
    frmSelezione->setObjectName(QStringLiteral("FrmSelezione_0"));
    auto *t1 = boxed(
        kit::label(frmSelezione, {}, TITLE, {210, 330, 11145, 345}, kit::sans(9.75, true)), true);
    kit::foreground(t1, kit::vbColour(0x800000));
    auto *t2 =
        boxed(kit::label(frmSelezione, {},
                         QStringLiteral("Lista dichiarazioni  e relativi sostituti (ditte da "
                                        "operazione straordinarie e successioni)"),
                         {210, 780, 11175, 345}, kit::sans(9.75, true)),
              true);
    t2->setAlignment(Qt::AlignCenter);
    kit::paint(t2, Qt::white, kit::vbColour(0x800000));
    boxed(kit::label(frmSelezione, {},
                     QStringLiteral(" Azienda - Codice fiscale - Denominazione/Nominativo"),
                     {210, 1140, 11175, 285}, kit::courier(9.75, true)),
          true);
    list1 = kit::list(frmSelezione, QStringLiteral("List1"), {210, 1440, 11175, 3420});
    // A single click just marks the line; opening a declaration takes the double click.
    connect(list1, &QListWidget::itemDoubleClicked, this, [this] { onList1DoubleClick(); });

    auto *sortBox = new QFrame(frmSelezione);
    kit::place(sortBox, 1140, 4890, 5640, 735);
    auto *sortLabel = kit::label(sortBox, {}, QStringLiteral("Tipo ordinamento per"), {});
    QFont underlined = kit::sans(8.25, true);
    underlined.setUnderline(true);
    sortLabel->setFont(underlined);
    kit::foreground(sortLabel, kit::vbColour(0xC00000));
    // Positions inside the sort box are in pixels, worked out from the size kit::place gave it,
    // unlike the twips used for the controls around it.
    sortLabel->setGeometry(4, 0, sortBox->width() - 8, sortBox->height() / 3);
    const char *const captions[] = {"codice azienda", "codice fiscale", "denominazione/nominativo"};
    for (int i = 0; i < 3; ++i) {
        auto *o = kit::option(sortBox, kit::indexed(QStringLiteral("Option3"), i),
                              QString::fromLatin1(captions[i]), {}, kit::sans(8.25, true));
        kit::foreground(o, kit::vbColour(0x0000C0));
        // Listens to clicked, which Qt sends for the user's action and not for setChecked, so
        // choosing the first option in Form_Load does not come through here.
        connect(o, &QRadioButton::clicked, this, [this, i] { onOption(i); });
        option3[std::size_t(i)] = o;
    }
    // The three captions differ much in length: each option is as wide as its caption, and the
    // room left over is shared out between them.
    int used = 0;
    for (QRadioButton *o : option3)
        used += o->sizeHint().width();
    // With a box 376 pixels wide and captions adding up to 300, each option gains (376 - 8 - 300)
    // / 3 = 22. Captions wider than the box would give a negative share, so it stops at 0.
    const int spare = std::max(0, (sortBox->width() - 8 - used) / 3);
    int left = 4;
    for (QRadioButton *o : option3) {
        const int width = o->sizeHint().width() + spare;
        o->setGeometry(left, sortBox->height() / 2, width, sortBox->height() / 2 - 2);
        left += width;
    }
    cmdUscita[1] =
        kit::button(frmSelezione, QStringLiteral("cmduscita_1"), QStringLiteral("Uscita"),
                    {210, 4980, 915, 645}, kit::sans(8.25, true));
    connect(cmdUscita[1], &QPushButton::clicked, this, [this] { onUscita(1); });
    auto *hint =
        boxed(kit::label(frmSelezione, {},
                         QStringLiteral("Selezionare azienda con un doppio click del mouse"),
                         {6810, 4980, 4755, 645}, kit::sans(12, true)),
              true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    kit::foreground(hint, kit::vbColour(0x0000C0));
}

void QUADROST::buildHeading(QWidget *central)
{
    frmTestata = new QFrame(central);
    frmTestata->setObjectName(QStringLiteral("Frmtestata"));
    // Six cells to a row, a caption followed by its value three times over; lefts, widths,
    // captions and names are read with the same cell number and must keep the same length.
    static constexpr int lefts[] = {90, 1050, 8160, 8550, 10560, 11070};
    static constexpr int widths[] = {945, 7095, 375, 1995, 495, 585};
    struct Row
    {
        int top;
        const char *caption;
        const char *name, *cf, *azi;
    };
    // The object names are looked up again below by exact spelling, capitals included
    // ("LABCFsost", not "LabCFsost").
    static constexpr Row rows[] = {
        {210, "Dichiarante", "LabCOGNODEN", "LabCFD", "LabAZI"},
        {540, "Sostituto", "LabCOGNODENsost", "LABCFsost", "LabAZIsost"}};
    for (const Row &row : rows) {
        const QString captions[] = {QString::fromLatin1(row.caption), {},
                                    QStringLiteral("C.F."),           {},
                                    QStringLiteral("Ditta "),         {}};
        const char *const names[] = {nullptr, row.name, nullptr, row.cf, nullptr, row.azi};
        for (int c = 0; c < 6; ++c) {
            // A cell with an object name is a value to be filled in later; one without is a fixed
            // caption. This decides the font, the colours and the alignment.
            const bool value = names[c] != nullptr;
            QLabel *l =
                boxed(kit::label(frmTestata, value ? QString::fromLatin1(names[c]) : QString(),
                                 captions[c], {lefts[c], row.top, widths[c], 285},
                                 value ? kit::courier() : kit::sans(8.25, true)),
                      true);
            if (value) {
                kit::paint(l, Qt::black, kit::vbColour(0x80FFFF));
            } else {
                l->setAlignment(Qt::AlignCenter);
                kit::paint(l, Qt::black, kit::vbColour(0xD5D273));
            }
        }
    }
    // findChild gives null when a name does not match, and IMPOSTATESTATADIC uses these pointers
    // without testing them, so a name changed in the table must be changed here as well.
    labCOGNODEN = frmTestata->findChild<QLabel *>(QStringLiteral("LabCOGNODEN"));
    labCFD = frmTestata->findChild<QLabel *>(QStringLiteral("LabCFD"));
    labAZI = frmTestata->findChild<QLabel *>(QStringLiteral("LabAZI"));
    labCOGNODENsost = frmTestata->findChild<QLabel *>(QStringLiteral("LabCOGNODENsost"));
    labCFsost = frmTestata->findChild<QLabel *>(QStringLiteral("LABCFsost"));
    labAZIsost = frmTestata->findChild<QLabel *>(QStringLiteral("LabAZIsost"));
}

void QUADROST::buildLines(QWidget *central)
{
    frmModuli = new QFrame(central);
    frmModuli->setObjectName(QStringLiteral("Frmmoduli_0"));
    frmModuli->setAcceptDrops(true);
    frmModuli->installEventFilter(this);
    auto *t1 = boxed(
        kit::label(frmModuli, {}, TITLE, {150, 270, 11415, 285}, kit::sans(8.25, true)), true);
    kit::paint(t1, Qt::white, kit::vbColour(0x800000));
    auto *t2 = boxed(kit::label(frmModuli, {}, QStringLiteral(" Righi quadro ST"),
                                {150, 690, 3105, 285}, kit::sans(8.25, true)),
                     true);
    kit::paint(t2, Qt::white, kit::vbColour(0x800000));
    list2 = kit::list(frmModuli, QStringLiteral("List2"), {150, 990, 3105, 4155});
    // One click shows the line in the closed boxes and lets it be deleted; the double click
    // connected next opens the boxes for editing.
    kit::onLineClick(list2, [this] { onList2Click(); });
    connect(list2, &QListWidget::itemDoubleClicked, this, [this] { onList2DoubleClick(); });

    frmInserimento = new QFrame(frmModuli);
    frmInserimento->setObjectName(QStringLiteral("Frminserimento"));
    frmInserimento->setFrameShape(QFrame::Box);
    kit::place(frmInserimento, 3330, 720, 8235, 3765);
    kit::paint(frmInserimento, Qt::black, kit::vbColour(kit::colour::taskBackground));
    // Lets eventFilter see a click on the bare page, which puts an open look-up away.
    frmInserimento->installEventFilter(this);
    buildEntryPage();

    cmdCancella =
        kit::button(frmInserimento, QStringLiteral("CmdCancella"), QStringLiteral("Cancella riga"),
                    {120, 3090, 1800, 585}, kit::sans(8.25, true));
    cmdSelPrec[0] = kit::button(frmInserimento, QStringLiteral("cmdselprec_0"),
                                QStringLiteral("Ritorna lista ritenute operate"),
                                {1935, 3090, 2500, 585}, kit::sans(8.25, true));
    cmdMemorizza =
        kit::button(frmInserimento, QStringLiteral("cmdmemorizza"), QStringLiteral("Memorizza"),
                    {4450, 3090, 3695, 585}, kit::sans(8.25, true));
    cmdStLista = kit::button(frmModuli, QStringLiteral("CmdStLista"),
                             QStringLiteral("Stampa lista di controllo"), {3390, 4560, 2100, 585},
                             kit::sans(8.25, true));
    cmdHelp = kit::button(frmModuli, QStringLiteral("cmdhelp"), QStringLiteral("?"),
                          {5505, 4560, 810, 585}, kit::sans(8.25, true));
    cmdSelPrec[1] = kit::button(frmModuli, QStringLiteral("cmdselprec_1"),
                                QStringLiteral("Altra Azienda/Sostituto"), {6330, 4560, 2715, 585},
                                kit::sans(8.25, true));
    cmdUscita[0] = kit::button(frmModuli, QStringLiteral("cmduscita_0"), QStringLiteral("Uscita"),
                               {9030, 4560, 2565, 585}, kit::sans(8.25, true));
    connect(cmdCancella, &QPushButton::clicked, this, [this] { onCancella(); });
    connect(cmdMemorizza, &QPushButton::clicked, this, [this] { onMemorizza(); });
    connect(cmdStLista, &QPushButton::clicked, this, [this] { onStLista(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { onHelp(); });
    for (int i = 0; i < 2; ++i) {
        connect(cmdSelPrec[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { onSelPrec(i); });
        connect(cmdUscita[std::size_t(i)], &QPushButton::clicked, this, [this, i] { onUscita(i); });
    }
    // The focus arriving on one of these buttons closes the look-up through eventFilter.
    // cmdUscita[1] is made by buildSelection, which therefore has to run before this method.
    for (QWidget *w : {static_cast<QWidget *>(cmdCancella), static_cast<QWidget *>(cmdMemorizza),
                       static_cast<QWidget *>(cmdSelPrec[0]), static_cast<QWidget *>(cmdSelPrec[1]),
                       static_cast<QWidget *>(cmdUscita[0]), static_cast<QWidget *>(cmdUscita[1])})
        w->installEventFilter(this);

    const char *const hints[] = {
        "Doppio  click  del  mouse  su  una riga  esistente per gestirla",
        "Doppio click del mouse su 'INSERIMENTO NUOVA RIGA' per inserirne una nuova.",
        "Un click  del  mouse  su  una riga  esistente per cancellarla",
    };
    // The three hints stand at 5310, 5520 and 5730, each one line height below the one before.
    int top = 5310;
    for (const char *h : hints) {
        auto *l = boxed(kit::label(frmModuli, {}, QString::fromLatin1(h), {210, top, 11300, 210},
                                   kit::sans(8.25, true)),
                        false);
        kit::foreground(l, kit::vbColour(0x0000C0));
        top += 210;
    }
    // Made after the boxes, captions and buttons of the entry page, because among sibling widgets
    // Qt draws the later one on top and the pop-up has to cover them.
    buildLookup();
}

void QUADROST::buildEntryPage()
{
    for (const LabelSpec &row : LABELS) {
        QLabel *l =
            boxed(kit::label(frmInserimento, QStringLiteral("Label3_%1").arg(row.n),
                             QString::fromUtf8(row.caption),
                             {row.left, row.top, row.width, row.height}, kit::sans(8.25, true)),
                  false);
        l->setWordWrap(true);
        l->setAlignment(row.leftAligned ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        kit::paint(l, kit::vbColour(row.colour), kit::vbColour(kit::colour::taskBackground));
        label3[row.n] = l;
    }
    for (const BoxSpec &row : BOXES) {
        auto *box = new EntryBox(frmInserimento);
        box->setObjectName(QStringLiteral("Text1_%1").arg(row.n));
        box->setFont(kit::courier());
        box->setMaxLength(row.maxLength);
        box->setAlignment(row.rightAligned ? Qt::AlignRight | Qt::AlignVCenter
                                           : Qt::AlignLeft | Qt::AlignVCenter);
        kit::place(box, row.left, row.top, row.width, row.height);
        const int n = row.n;
        // The key is passed by reference: onTextKeyPress may replace it with a capital or set it
        // to 0 to drop it.
        box->setKeyPress([this, n](int &key) { onTextKeyPress(n, key); });
        // Typing into a box that CONTROLLOCAMPI marked yellow takes the mark away. Whether the
        // line counts as changed is left to the key handler, so filling the boxes from the archive
        // does not ask for a save.
        connect(box, &EntryBox::Change, this,
                [box] { kit::paint(box, kit::colour::black, kit::colour::white); });
        connect(box, &EntryBox::GotFocus, this, [this, n] { onTextGotFocus(n); });
        connect(box, &EntryBox::LostFocus, this, [this, n] { onTextLostFocus(n); });
        text1[n] = box;
    }
    for (const TickSpec &row : TICKS) {
        auto *tick = new CheckBox(frmInserimento);
        tick->setObjectName(QStringLiteral("Check1_%1").arg(row.n));
        kit::place(tick, row.left, row.top, 285, 285);
        // Raises the change flag. PULISCICAMPI and CARICADATI also set the ticks, which is why
        // they lower the flag after doing so.
        connect(tick, &CheckBox::Click, this, [] { SWVARIAZ = 1; });
        tick->installEventFilter(this);
        check1[row.n] = tick;
    }
    // The numbers go into INDICELISTA, from which lookUpBox finds the box served: 0 is the notes
    // box 7, 2 the region box 13.
    for (const auto &[index, left, top] : {std::tuple{0, 4110, 2670}, std::tuple{2, 6690, 2670}}) {
        QPushButton *b =
            kit::button(frmInserimento, QStringLiteral("CMDAPRILIST_%1").arg(index),
                        QStringLiteral("..."), {left, top, 285, 315}, kit::sans(8.25, true));
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const int i = index;
        connect(b, &QPushButton::clicked, this, [this, i] { onApriList(i); });
        cmdApriList[index] = b;
    }
}

void QUADROST::buildLookup()
{
    framecodif = new QFrame(frmInserimento);
    framecodif->setObjectName(QStringLiteral("Framecodif"));
    framecodif->setFrameShape(QFrame::Box);
    kit::paint(framecodif, Qt::black, kit::vbColour(kit::colour::taskBackground));
    // Stays hidden and without a size until onApriList, since each of the two tables has its own
    // place and heading.
    framecodif->hide();
    labTabmin =
        kit::label(framecodif, QStringLiteral("LabTabmin"), {}, {}, kit::courier(9.75, true));
    labTabmin->setFrameShape(QFrame::Box);
    // The chosen row number goes to onTakeCode, which takes a negative one as no choice.
    listTabmin = kit::lookUpList(framecodif, QStringLiteral("ListTabmin"), {},
                                 [this](int row) { onTakeCode(row); });
    listTabmin->installEventFilter(this);
}

bool QUADROST::eventFilter(QObject *watched, QEvent *event)
{
    // The list is the one watched control whose keys matter here; Escape leaves the box as it was.
    if (watched == listTabmin && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            kit::closeLookUp(framecodif, lookUpBox());
            // The key is used up here, so that Escape does not go on to the list or the window.
            return true;
        }
    } else if (watched != listTabmin && event->type() == QEvent::FocusIn) {
        // The list itself is left out of this branch: it takes the focus when the pop-up opens and
        // would otherwise close it at once.
        hideLookup();
    } else if ((watched == frmInserimento && event->type() == QEvent::MouseButtonPress) ||
               (watched == frmModuli && event->type() == QEvent::Drop)) {
        hideLookup();
    }
    // Events that closed the pop-up are still passed on, so the click or the focus change does its
    // usual work as well.
    return TaskWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Load and exit.

void QUADROST::Form_Load()
{
    // The steps depend on each other: frames first, then the database, then the cover page check,
    // then the tables, and last the list that reads them.
    commonStartUp();
    IMPOSTAFRAME();
    openDatabaseOrEnd(caption());
    CONTROLLAFRONTESPIZIO(vb::Trim(caption()));
    if (SWFRONTESPIZIO == 1) {
        // Nothing to work on without a declaration: back to the hub.
        CHIUDITAB();
        returnToHub();
    }
    APRITAB();
    // While this is 0 onOption does nothing; the list is filled once by the explicit call, and the
    // options start to work when it becomes 1.
    SWOPZIONE3 = 0;
    option3[0]->setChecked(true);
    LISTADICHIARAZIONI();
    SWOPZIONE3 = 1;
    PULISCICAMPI();
    // Makes lookUpBox point at the notes box until a look-up button is pressed.
    INDICELISTA = 0;
    SWVARIAZ = 0;
    SWESITO = 0;
}

void QUADROST::closeTables()
{
    CHIUDITAB();
}

void QUADROST::APRITAB()
{
    RSFRONTESPIZIO = DATABASE.openTable(QStringLiteral("FRONTESPIZIO"));
    // A seek gives its values in the order of the index: company and fiscal code here; company,
    // declarant, agent and SEQ for QUADROST.
    RSFRONTESPIZIO.setIndex(QStringLiteral("CHIAVE"));
    RSTABMIN_SF = DATABASE.openTable(QStringLiteral("TABMIN_SF"));
    RSTABMIN_SF.setIndex(QStringLiteral("CHIAVE"));
    RSQUADROST = DATABASE.openTable(QStringLiteral("QUADROST"));
    RSQUADROST.setIndex(QStringLiteral("CHIAVE"));
}

void QUADROST::CHIUDITAB()
{
    // RSSQL1 and RSSQL2 are not in the list because the methods that open them close them when
    // their loop ends.
    kit::closeTables({&RSFRONTESPIZIO, &RSQUADROST, &RSTABMIN_SF});
}

void QUADROST::reportError(const std::exception &error)
{
    MsgBox(kit::describeError(error), vbCritical + vbOKOnly, caption());
}

// ---------------------------------------------------------------------------------------------
// Frames and lists.

void QUADROST::IMPOSTAFRAME()
{
    // All three frames are hidden before they are placed, then the selection alone is shown.
    // Heading and lines belong together, one from 0 to 1005 and the other from 1000 down; the
    // selection overlaps both and takes turns with them.
    frmModuli->hide();
    kit::place(frmModuli, 120, 1000, 11745, 6000);
    frmTestata->hide();
    kit::place(frmTestata, 120, 0, 11745, 1005);
    frmSelezione->hide();
    kit::place(frmSelezione, 120, 900, 11745, 5800);
    // Closes the entry page, so that it is shut when the lines first show.
    DISABILITAFRMINS(false);
    frmSelezione->show();
}

void QUADROST::LISTADICHIARAZIONI()
{
    list1->clear();
    // With no option checked the list goes by company code.
    int order = 0;
    for (int i = 0; i < 3; ++i) {
        if (option3[std::size_t(i)]->isChecked())
            order = i;
    }
    RSSQL1 = DATABASE.openQuery(QString::fromLatin1(DECLARATION_SELECTS[order]));
    for (; !RSSQL1.eof(); RSSQL1.moveNext()) {
        const QString codazi = RSSQL1.text(QStringLiteral("CODAZI"));
        const QString cfd = vb::Trim(RSSQL1.text(QStringLiteral("CFD")));
        const QString fr3 = vb::Trim(RSSQL1.text(QStringLiteral("FR_3")));
        const QString fr2 = vb::Trim(RSSQL1.text(QStringLiteral("FR_2")));
        // FR_2 is joined to the name just when FR_14 is filled; otherwise FR_3 stands alone.
        const QString name =
            vb::Trim(RSSQL1.text(QStringLiteral("FR_14"))).isEmpty() ? fr3 : fr3 + u' ' + fr2;
        // Nineteen characters that end both the declaration's line and those of its agents, so
        // that either leads back to the same cover page.
        const QString key = fit(cfd, 16) + zeroPadded(codazi, 3);
        // Columns, for a company code of three characters: company 1-3, fiscal code 5-20, name
        // 22-81, thirty blanks, key 112-130. IMPOSTATESTATADIC and onList1DoubleClick cut by these
        // positions, so a changed width here must be changed there too.
        list1->addItem(codazi + u' ' + fit(cfd, 16) + u' ' + fit(name, 60) + vb::Space(30) + key);

        RSSQL2 = DATABASE.openQuery(QString::fromLatin1(AGENT_SELECTS[order]), {codazi});
        for (; !RSSQL2.eof(); RSSQL2.moveNext()) {
            const QString a1 = vb::Trim(RSSQL2.text(QStringLiteral("ASOST_1")));
            const QString a2 = vb::Trim(RSSQL2.text(QStringLiteral("ASOST_2")));
            // An agent with neither name part still gets a line, so that it can be seen and
            // opened.
            const QString agentName = a1.isEmpty() && a2.isEmpty()
                                          ? QStringLiteral("Anagrafica sostituto da integrare")
                                          : a1 + u' ' + a2;
            list1->addItem(RSSQL2.text(QStringLiteral("CODAZI")) + u' ' +
                           fit(vb::Trim(RSSQL2.text(QStringLiteral("CFS"))), 16) + u' ' +
                           fit(agentName, 60) + vb::Space(30) + key);
            // The 21 leading blanks mark this as the second line of the agent above;
            // onList1DoubleClick recognises it by them. It carries no key.
            list1->addItem(vb::Space(21) + QStringLiteral("Presentata dalla ditta ") + codazi +
                           u' ' + fr3 + u' ' + fr2);
        }
        RSSQL2.close();
    }
    RSSQL1.close();
    // Leaves no line chosen, so a handler that asks for the current item gets null rather than a
    // line the clerk did not pick.
    list1->setCurrentRow(-1);
    list1->clearSelection();
}

void QUADROST::IMPOSTATESTATADIC()
{
    // Reads the current line of List1 even while that page is hidden: MEMORIZZADATI calls back
    // here to take up a declaration made again, and the line is still the one chosen.
    const QString line = list1->currentItem() ? list1->currentItem()->text() : QString();
    labCFsost->setText(u' ' + vb::Trim(vb::Mid(line, 5, 16)));
    labCOGNODENsost->setText(u' ' + vb::Trim(vb::Mid(line, 22, 60)));
    labAZIsost->setText(u' ' + vb::Left(line, 3));
    // For an agent's line these characters name the presenting declaration, while the start of the
    // line names the agent.
    CHIAVEDICHIARAZIONE = vb::Right(line, 19);
    // Kept at the full 16 characters, blanks included: the same values are written into new lines
    // and used to find them again, so trimming one side would part them.
    CFDSELEZ = vb::Left(CHIAVEDICHIARAZIONE, 16);
    CFSSELEZ = vb::Mid(line, 5, 16);
    CODAZISELEZ = vb::Left(line, 3);
    // The index wants the company first, the reverse of the order in the key.
    RSFRONTESPIZIO.seek({vb::Mid(CHIAVEDICHIARAZIONE, 17, 3), vb::Left(CHIAVEDICHIARAZIONE, 16)});
    // Remembers which row the cover page is. MEMORIZZADATI compares it later: the same company and
    // fiscal code on another row means the declaration was deleted and made again.
    declarationIdentity = RSFRONTESPIZIO.noMatch() ? -1 : RSFRONTESPIZIO.identity();
    if (!RSFRONTESPIZIO.noMatch()) {
        labCOGNODEN->setText(u' ' +
                             vb::Trim(vb::Trim(RSFRONTESPIZIO.text(QStringLiteral("FR_3"))) + u' ' +
                                      vb::Trim(RSFRONTESPIZIO.text(QStringLiteral("FR_2")))));
        labCFD->setText(u' ' + RSFRONTESPIZIO.text(QStringLiteral("CFD")));
        labAZI->setText(u' ' + RSFRONTESPIZIO.text(QStringLiteral("CODAZI")));
    }
    // repaint draws at once, without waiting for the event loop, which gets its turn after the
    // lines have been read.
    for (QLabel *l : {labCOGNODEN, labCFD, labCFsost, labAZI})
        l->repaint();
}

void QUADROST::LISTAQUADROST()
{
    list2->clear();
    // First in the list even when no line is stored, so a new one can be entered for an empty
    // section.
    list2->addItem(BANNER);
    // ST_1 holds year and month as AAAAMM, so ordering by it puts the lines in order of period.
    RSSQL1 = DATABASE.openQuery(QStringLiteral("SELECT * FROM QUADROST where CODAZI = ? AND CFD = "
                                               "? AND CFS = ? order by st_1,ST_10"),
                                {CODAZISELEZ, CFDSELEZ, CFSSELEZ});
    int ordinal = 0;
    for (; !RSSQL1.eof(); RSSQL1.moveNext()) {
        // Just a count for the eye, begun again at each filling. The second line with SEQ 15 reads
        // "Riga numero 00000002" and, thirty blanks further, "00000015"; the last eight digits are
        // the real key.
        ++ordinal;
        list2->addItem(
            QStringLiteral("Riga numero ") + zeroPadded(QString::number(ordinal), 8) +
            vb::Space(30) +
            zeroPadded(QString::number(qlonglong(RSSQL1.number(QStringLiteral("SEQ")))), 8));
    }
    RSSQL1.close();
    list2->setCurrentRow(-1);
    list2->clearSelection();
}

// Opens the entry page when given true and closes it when given false, whatever the name suggests.
// SWNUOVO has to be set before the call, since the delete button depends on it.
void QUADROST::DISABILITAFRMINS(bool enable)
{
    for (auto &[n, l] : label3)
        l->setEnabled(enable);
    for (auto &[n, b] : cmdApriList)
        b->setEnabled(enable);
    cmdCancella->setEnabled(enable);
    cmdMemorizza->setEnabled(enable);
    cmdSelPrec[0]->setEnabled(enable);
    // The control list can be printed while the entry page is closed, so it does not compete with
    // a line being typed.
    cmdStLista->setEnabled(!enable);
    for (auto &[n, box] : text1)
        box->setEnabled(enable);
    for (auto &[n, tick] : check1)
        tick->setEnabled(enable);
    // A new line is not in the archive yet and cannot be deleted.
    if (SWNUOVO == 1)
        cmdCancella->setEnabled(false);
    // Comes after the boxes have been enabled, as Qt gives no focus to a disabled widget.
    if (enable)
        text1.at(0)->setFocus();
}

void QUADROST::MESSAGGIOVARIAZ()
{
    // The answer stays in RISPOSTA, where saveStep reads it. Cancel changes nothing here: SWVARIAZ
    // keeps its 1 and the line remains open.
    RISPOSTA = MsgBox(QStringLiteral("Sono state effettuate delle variazioni") + CR +
                          QStringLiteral("Salvare ?"),
                      vbYesNoCancel + vbQuestion, caption());
    if (RISPOSTA == vbYes) {
        MEMORIZZADATI();
        // A refused store keeps the flag up, so that leaving the line asks again.
        if (SWESITO != 1)
            SWVARIAZ = 0;
    } else if (RISPOSTA == platform::vbNo) {
        SWVARIAZ = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Selection events.

void QUADROST::onOption(int)
{
    if (SWOPZIONE3 != 1)
        return;
    kit::guard(caption(), [&] { LISTADICHIARAZIONI(); });
}

void QUADROST::onList1DoubleClick()
{
    kit::guard(caption(), [&] {
        QListWidgetItem *item = list1->currentItem();
        if (!item || vb::Trim(item->text()).isEmpty())
            return;
        // The "Presentata dalla ditta" line under an agent is blank in its first 21 columns; the
        // choice moves up one row to the agent's own line, which holds the fiscal code and the
        // key.
        if (vb::Trim(vb::Left(item->text(), 21)).isEmpty()) {
            const int row = list1->currentRow();
            if (row <= 0)
                return;
            list1->setCurrentRow(row - 1);
        }
        // Has to come before the checks that follow: it sets CHIAVEDICHIARAZIONE and CFDSELEZ,
        // which they read.
        IMPOSTATESTATADIC();
        // The list may be older than the archive: a declaration another program took away
        // meanwhile has no lines to show or to take new ones.
        const QString presenting = vb::Mid(CHIAVEDICHIARAZIONE, 17, 3);
        if (!declrows::coverPageStands(DATABASE, presenting, CFDSELEZ)) {
            kit::declarationGone(caption(), presenting, CFDSELEZ);
            LISTADICHIARAZIONI();
            return;
        }
        LISTAQUADROST();
        PULISCICAMPI();
        frmSelezione->hide();
        frmTestata->show();
        frmModuli->show();
    });
}

int QUADROST::selectedSeq() const
{
    QListWidgetItem *item = list2->currentItem();
    // 0 stands for "no stored line": nothing chosen, or the banner. MEMORIZZADATI adds a line in
    // that case and onCancella does nothing.
    if (!item || item->text() == BANNER)
        return 0;
    // Reads the key back from the end of the line: "00000015" gives 15.
    return vb::Right(item->text(), 8).toInt();
}

bool QUADROST::seekSelectedLine()
{
    // Leaves RSQUADROST standing on the line found, which CARICADATI then reads and onCancella
    // deletes. When it gives false there is no row to work on.
    RSQUADROST.seek({CODAZISELEZ, CFDSELEZ, CFSSELEZ, selectedSeq()});
    return !RSQUADROST.noMatch();
}

void QUADROST::onList2Click()
{
    kit::guard(caption(), [&] {
        QListWidgetItem *item = list2->currentItem();
        if (!item)
            return;
        // Emptied first, so that a line that has meanwhile gone shows blank boxes and not the
        // values of the one clicked before.
        PULISCICAMPI();
        // The banner stands for a line not yet written: nothing to delete, whether the click or a
        // key reached it.
        if (item->text() == BANNER) {
            cmdCancella->setEnabled(false);
            return;
        }
        if (seekSelectedLine())
            CARICADATI();
        // The rest of the entry page stays closed: after one click the line can be deleted but not
        // edited.
        cmdCancella->setEnabled(true);
    });
}

void QUADROST::onList2DoubleClick()
{
    kit::guard(caption(), [&] {
        QListWidgetItem *item = list2->currentItem();
        if (!item)
            return;
        // Settled before DISABILITAFRMINS, which reads it to decide on the delete button. It is
        // cleared first because an earlier new line may have left it at 1.
        SWNUOVO = 0;
        PULISCICAMPI();
        if (item->text() == BANNER)
            SWNUOVO = 1;
        else if (seekSelectedLine()) // the row may have gone since the click
            CARICADATI();
        // The boxes open, and the month takes the focus, before the list that holds it closes.
        DISABILITAFRMINS(true);
        // The list stays shut while a line is open: storing and deleting find their row through
        // its current item, which must not move under the boxes.
        list2->setEnabled(false);
        text1.at(0)->setFocus();
    });
}

// ---------------------------------------------------------------------------------------------
// Leaving a line, the list or the program.

bool QUADROST::saveStep()
{
    // True tells the caller that it may leave the line: nothing was changed, the changes were
    // stored, or the clerk gave them up.
    if (SWVARIAZ != 1)
        return true;
    MESSAGGIOVARIAZ();
    if (RISPOSTA == platform::vbCancel)
        return false;
    // An earlier refused store may have left a 1 here; giving the changes up clears it, or the
    // clerk could not get away from the line.
    if (RISPOSTA == platform::vbNo)
        SWESITO = 0;
    // After a yes this is false when a check or the archive refused the line, which then stays on
    // screen.
    return SWESITO != 1;
}

void QUADROST::returnToLineList()
{
    LISTAQUADROST();
    // Cleared before the entry page closes, because DISABILITAFRMINS looks at it.
    SWNUOVO = 0;
    // A disabled list cannot take the focus, so it is enabled before giveFocus.
    list2->setEnabled(true);
    // The line boxes and their buttons close under the clerk's hands: the list takes the focus
    // before they do, so that no button Qt would choose by the tab order ("?", whose Space opens
    // the help) gets it on the way. The rebuilt list has no line chosen and holds the focus with
    // none current.
    kit::giveFocus(list2);
    DISABILITAFRMINS(false);
    // Also lowers SWVARIAZ, so a line left behind does not ask to be saved later.
    PULISCICAMPI();
}

void QUADROST::onSelPrec(int index)
{
    kit::guard(caption(), [&] {
        if (!saveStep())
            return;
        // 0 is the button of the entry page and goes back to the lines of the same agent; 1 goes
        // on to put the lines away and show the declarations.
        if (index == 0) {
            returnToLineList();
            return;
        }
        frmModuli->hide();
        frmTestata->hide();
        SWNUOVO = 0;
        DISABILITAFRMINS(false);
        list2->setEnabled(true);
        // Read again from the archive, so that declarations added or deleted since are shown as
        // they now stand.
        LISTADICHIARAZIONI();
        frmSelezione->show();
        // The rebuilt list has no line chosen: it holds the focus with none current.
        kit::giveFocus(list1);
    });
}

void QUADROST::onUscita(int index)
{
    bool stay = false;
    // Button 0 stands beside the lines and asks about unsaved changes; button 1 is on the
    // selection page, where no line is open. A cancelled or refused save, or an error on the way,
    // keeps the window open.
    if (!kit::guard(caption(), [&] { stay = index == 0 && !saveStep(); }) || stay)
        return;
    SWVARIAZ = 0;
    close();
}

void QUADROST::onMemorizza()
{
    kit::guard(caption(), [&] { MEMORIZZADATI(); });
}

void QUADROST::onStLista()
{
    hideLookup();
    stlist::Choice choice;
    choice.codazi = CODAZISELEZ;
    choice.cfd = CFDSELEZ;
    choice.cfs = CFSSELEZ;
    // The headings go along as they read on screen, so the printed list carries the same names
    // without looking them up again.
    choice.headAziSost = labAZIsost->text();
    choice.headNameSost = labCOGNODENsost->text();
    choice.headCfSost = labCFsost->text();
    choice.headAzi = labAZI->text();
    choice.headName = labCOGNODEN->text();
    choice.headCfd = labCFD->text();
    // Not under kit::guard like the other handlers, because a printer error first has to drop the
    // job already begun.
    try {
        stlist::printControlList(caption(), choice);
    } catch (const platform::PrinterError &e) {
        // A job cut short prints nothing half-way: the list is printed again from the start.
        try {
            // Dropping the job may fail in its turn; that second error is swallowed so that the
            // first, which tells the cause, is the one shown.
            platform::printer().killDoc();
        } catch (...) {
        }
        MsgBox(QStringLiteral("Errore ") + QString::number(e.number()) + CR + e.description(),
               vbCritical + vbOKOnly, caption());
    } catch (const std::exception &e) {
        reportError(e);
    }
}

void QUADROST::onHelp()
{
    hideLookup();
    MsgBox(stlist::helpText(), vbInformation + vbOKOnly, QString::fromLatin1(stlist::HELP_TITLE));
}

// ---------------------------------------------------------------------------------------------
// The line on screen.

void QUADROST::PULISCICAMPI()
{
    for (const BoxSpec &row : BOXES) {
        EntryBox *box = text1.at(row.n);
        kit::paint(box, kit::colour::black, kit::colour::white);
        switch (row.kind) {
        case Kind::Month:
            // The zeros filled in here are what CONTROLLOCAMPI counts as an empty period, so the
            // two must agree.
            box->setText(QStringLiteral("00"));
            break;
        case Kind::Year:
            box->setText(QStringLiteral("0000"));
            break;
        case Kind::Amount:
            box->setText(vb::Format(0.0, AMOUNT_PATTERN));
            break;
        case Kind::Date:
            box->setText(EMPTY_DATE);
            break;
        default:
            // Notes, tribute code and region start blank.
            box->setText(QString());
        }
    }
    for (auto &[n, tick] : check1)
        tick->setValue(0);
    // Lowered last, after the ticks, since their Click raises it.
    SWVARIAZ = 0;
}

void QUADROST::CARICADATI()
{
    // Year and month in one column: "200612" shows as month "12" and year "2006".
    const QString st1 = RSQUADROST.text(QStringLiteral("ST_1"));
    for (const BoxSpec &row : BOXES) {
        EntryBox *box = text1.at(row.n);
        const QString field = QStringLiteral("ST_%1").arg(row.n);
        switch (row.kind) {
        case Kind::Month:
            box->setText(vb::Mid(st1, 5, 2));
            break;
        case Kind::Year:
            box->setText(vb::Left(st1, 4));
            break;
        case Kind::Amount:
            box->setText(vb::Format(RSQUADROST.value(field).toDouble(), AMOUNT_PATTERN));
            break;
        case Kind::Notes:
        case Kind::Tribute:
            box->setText(vb::Trim(RSQUADROST.text(field)));
            break;
        case Kind::Region:
            // "3" shows as "03" and an empty region as "00", which MEMORIZZADATI stores as empty
            // again.
            box->setText(vb::Right(QStringLiteral("00") + vb::Trim(RSQUADROST.text(field)), 2));
            break;
        case Kind::Date: {
            // Stored as AAAAMMGG: "20070116" shows as "16/01/2007". A stored "00000000" is no date
            // and shows as EMPTY_DATE.
            const QString st14 = RSQUADROST.text(field);
            const QString shown =
                vb::Mid(st14, 7, 2) + u'/' + vb::Mid(st14, 5, 2) + u'/' + vb::Left(st14, 4);
            box->setText(vb::IsDate(shown) ? shown : EMPTY_DATE);
            break;
        }
        }
    }
    for (auto &[n, tick] : check1) {
        tick->setValue(0);
        // Anything but "1" leaves the tick off, an empty column included.
        if (RSQUADROST.text(QStringLiteral("ST_%1").arg(n)) == QStringLiteral("1"))
            tick->setValue(1);
    }
    // A line just loaded counts as unchanged until a key, a tick or a look-up choice alters it.
    SWVARIAZ = 0;
}

void QUADROST::refuse(int box, const QString &message)
{
    // Marks the store as refused for MEMORIZZADATI and saveStep. The caller still has to return by
    // itself, or the later checks would go on asking.
    SWESITO = 1;
    MsgBox(message, vbInformation + vbOKOnly, caption());
    text1.at(box)->setFocus();
}

// A question that lets the user store the line anyway: true goes on with the checks.
bool QUADROST::askGoOn(const QString &question, int focusBox)
{
    // Yes passes this one check; the ones after it still run and may refuse the line. No counts as
    // a refusal and puts the focus on the box to fill.
    if (MsgBox(question, vbYesNo + vbInformation, caption()) == vbYes) {
        SWESITO = 0;
        return true;
    }
    SWESITO = 1;
    text1.at(focusBox)->setFocus();
    return false;
}

void QUADROST::CONTROLLOCAMPI()
{
    // Takes off the yellow of the previous attempt, so that the marks belong to this one.
    for (auto &[n, box] : text1)
        kit::paint(box, kit::colour::black, kit::colour::white);
    const auto yellow = [](EntryBox *box) {
        kit::paint(box, kit::colour::black, kit::colour::yellow);
    };
    // Padded as MEMORIZZADATI will store them: "1" is checked as "01", and an empty box as "00".
    const QString month = vb::Right(QStringLiteral("00") + vb::Trim(text1.at(0)->text()), 2);
    const QString year = vb::Right(QStringLiteral("0000") + vb::Trim(text1.at(1)->text()), 4);
    // Indexed by box number, so places 0 and 1, the month and the year, stay at zero.
    double amounts[7] = {};
    for (int n = 2; n <= 6; ++n)
        amounts[n] = boxNumber(vb::Trim(text1.at(n)->text()));
    const QString notes = text1.at(7)->text();
    const QString trimmedNotes = vb::Trim(notes);

    // True when the page is as PULISCICAMPI leaves it. One tick or a valid date is enough to go on
    // to the checks below.
    const bool noData = month == QStringLiteral("00") && year == QStringLiteral("0000") &&
                        amounts[2] == 0 && amounts[3] == 0 && amounts[4] == 0 && amounts[5] == 0 &&
                        amounts[6] == 0 && trimmedNotes.isEmpty() &&
                        vb::Trim(text1.at(10)->text()).isEmpty() &&
                        vb::Trim(text1.at(13)->text()).isEmpty() && check1.at(12)->value() == 0 &&
                        check1.at(15)->value() == 0 && !vb::IsDate(text1.at(14)->text());
    if (noData) {
        refuse(0, QStringLiteral("Nessun dato inserito non procedo alla memorizzazione"));
        return;
    }
    // Clears the result of an earlier attempt; from here a check that refuses sets it back to 1.
    SWESITO = 0;

    if (month + year == QStringLiteral("000000")) {
        yellow(text1.at(0));
        yellow(text1.at(1));
        if (!askGoOn(QStringLiteral("Periodo di riferimento mancante") + CR +
                         QStringLiteral("Vuoi proseguire ?"),
                     0))
            return;
    }
    // 12 passes and 13 is refused; "00" counts as a missing month and not as a wrong one.
    if (month != QStringLiteral("00") && boxNumber(text1.at(0)->text()) > 12) {
        yellow(text1.at(0));
        refuse(0, QStringLiteral("Periodo di rifemento 'MESE ERRATO'"));
        return;
    }
    // 1900 passes, 1899 does not. A short entry such as "6" has become "0006" and is refused here.
    if (year != QStringLiteral("0000") && boxNumber(text1.at(1)->text()) < 1900) {
        yellow(text1.at(1));
        refuse(1, QStringLiteral("Periodo di riferimento 'ANNO NON VALIDO'"));
        return;
    }
    if (amounts[3] + amounts[2] + amounts[4] + amounts[5] + amounts[6] == 0) {
        yellow(text1.at(2));
        refuse(2, QStringLiteral("Nessun importo inserito"));
        return;
    }
    if (!trimmedNotes.isEmpty()) {
        const QString codes = vb::UCase(vb::Left(notes, int(trimmedNotes.size())));
        // Goes letter by letter: "ABX" is refused at the X, which the message names.
        for (const QChar c : codes) {
            if (!VALID_NOTE_CODES.contains(c)) {
                yellow(text1.at(7));
                refuse(7, QStringLiteral("Campo NOTE codifica non valida ") + c + CR + CR +
                              QStringLiteral("Codifica valida A B C D E F L M N S Z"));
                return;
            }
        }
        const QString whole = vb::UCase(trimmedNotes);
        static const QStringList periodCodes{QStringLiteral("A"), QStringLiteral("B"),
                                             QStringLiteral("D"), QStringLiteral("E"),
                                             QStringLiteral("M")};
        // Applies when one of these letters is the whole note: "A" with 01/2007 asks, while "AF"
        // is not tested. The clerk may still store the line.
        if (periodCodes.contains(whole) && month + year != QStringLiteral("122006")) {
            yellow(text1.at(0));
            yellow(text1.at(1));
            if (!askGoOn(QStringLiteral("Data di riferimento non valida per i codici A,B,D,E,M "
                                        "deve essere = a '122006'") +
                             CR + QStringLiteral("Vuoi proseguire ?"),
                         0))
                return;
        }
    }
    // The tribute code is asked for when box 2, 5 or 6 holds an amount; amounts in boxes 3 and 4
    // alone do not need it.
    if (amounts[2] + amounts[5] + amounts[6] != 0 && vb::Trim(text1.at(10)->text()).isEmpty()) {
        yellow(text1.at(10));
        if (!askGoOn(QStringLiteral("Codice tributo mancante Vuoi proseguire ?"), 10))
            return;
    }
    // 21 passes and 22 is refused. An empty box reads as 0 and passes, so the region may be left
    // out.
    if (boxNumber(text1.at(13)->text()) > 21) {
        yellow(text1.at(13));
        refuse(13, QStringLiteral("Codifica  regione 'NON VALIDA'") + CR + CR +
                       QStringLiteral("Codifica valida DA 1 A 21 "));
        return;
    }
}

void QUADROST::MEMORIZZADATI()
{
    CONTROLLOCAMPI();
    // The check has already told the clerk why; the archive has not been touched yet.
    if (SWESITO == 1)
        return;

    // The line and the section flags of its cover page go in together or not at all.
    db::Transaction transaction(DATABASE);
    const QString presenting = vb::Mid(CHIAVEDICHIARAZIONE, 17, 3);
    try {
        requireOwners(DATABASE, CHIAVEDICHIARAZIONE, CODAZISELEZ, CFSSELEZ);
        // The declaration was deleted and made again meanwhile (typed anew, or its new export
        // imported): its lines are others, and the page's line would stand beside them.
        RSFRONTESPIZIO.seek({presenting, CFDSELEZ});
        if (RSFRONTESPIZIO.identity() != declarationIdentity) {
            // Ended before the question is put, so that no transaction stays open while the clerk
            // thinks it over.
            transaction.rollback();
            // Whatever the answer, this line was not stored. If the clerk declines, the page stays
            // as typed.
            SWESITO = 1;
            if (kit::askLoadMadeAgain(
                    caption(), archive::declarationMadeAgainQuestion(presenting, CFDSELEZ))) {
                // Takes the identity of the new cover page, without which the next store would
                // stop here again.
                IMPOSTATESTATADIC();
                SWVARIAZ = 0;
                returnToLineList();
            }
            return;
        }
        // The page writes only into the line it loaded: one that went meanwhile (deleted, or
        // replaced by an import or a reload of its declaration, which brings its lines under new
        // numbers while the cover page keeps its row) is not made again beside what stands now.
        // Only a page opened as a new line adds one.
        RSQUADROST.seek({CODAZISELEZ, CFDSELEZ, CFSSELEZ, selectedSeq()});
        if (RSQUADROST.noMatch() && selectedSeq() != 0)
            archive::rowGone(LINE_GONE);
        if (RSQUADROST.noMatch()) {
            // Reached with the banner chosen, since a stored line that is missing was dealt with
            // above. The three keys are set here once and left alone in a later edit.
            RSQUADROST.addNew();
            RSQUADROST.setValue(QStringLiteral("CODAZI"), CODAZISELEZ);
            RSQUADROST.setValue(QStringLiteral("CFD"), CFDSELEZ);
            RSQUADROST.setValue(QStringLiteral("CFS"), CFSSELEZ);
        } else {
            RSQUADROST.edit();
        }
        // Month "12" and year "2006" are stored as "200612", the form LISTAQUADROST sorts by.
        RSQUADROST.setValue(QStringLiteral("ST_1"),
                            vb::Right(QStringLiteral("0000") + vb::Trim(text1.at(1)->text()), 4) +
                                vb::Right(QStringLiteral("00") + vb::Trim(text1.at(0)->text()), 2));
        for (const BoxSpec &row : BOXES) {
            const QString field = QStringLiteral("ST_%1").arg(row.n);
            EntryBox *box = text1.at(row.n);
            switch (row.kind) {
            case Kind::Amount:
                RSQUADROST.setValue(field, boxNumber(box->text()));
                break;
            case Kind::Region:
                // "00" is how CARICADATI shows an empty region, so it goes back as empty; "3" is
                // stored as "03".
                if (vb::Trim(box->text()) == QStringLiteral("00")) {
                    box->setText(QString());
                    RSQUADROST.setValue(field, QString());
                } else {
                    RSQUADROST.setValue(field,
                                        vb::Right(QStringLiteral("00") + vb::Trim(box->text()), 2));
                }
                break;
            case Kind::Date:
                // "16/01/2007" becomes "20070116" and "00/00/0000" becomes "00000000", the form
                // CARICADATI turns round again.
                RSQUADROST.setValue(field, vb::Mid(box->text(), 7, 4) + vb::Mid(box->text(), 4, 2) +
                                               vb::Mid(box->text(), 1, 2));
                break;
            case Kind::Notes:
            case Kind::Tribute:
                RSQUADROST.setValue(field, box->text());
                break;
            // Month and year were written together into ST_1 before the loop.
            default:
                break;
            }
        }
        for (auto &[n, tick] : check1)
            RSQUADROST.setValue(QStringLiteral("ST_%1").arg(n),
                                tick->value() != 0 ? QStringLiteral("1") : QStringLiteral("0"));

        RSFRONTESPIZIO.seek(
            {vb::Mid(CHIAVEDICHIARAZIONE, 17, 3), vb::Left(CHIAVEDICHIARAZIONE, 16)});
        if (!RSFRONTESPIZIO.noMatch()) {
            RSFRONTESPIZIO.edit();
            // With this line the declaration has a section ST, so its flags go up. onCancella
            // brings them up to date after a deletion through setSectionStFlags.
            for (const char *flag : SECTION_ST_FLAGS)
                RSFRONTESPIZIO.setValue(QString::fromLatin1(flag), QStringLiteral("1"));
            RSFRONTESPIZIO.update();
        }
        RSQUADROST.update();
        // Both updates have to be done by now; an error in either goes to the catch below with
        // nothing committed.
        transaction.commit();
        RSQUADROST.moveToLastModified();
    } catch (const std::exception &e) {
        // Nothing was stored: the line stays on screen as typed, to be stored again.
        for (db::Recordset *rs : {&RSQUADROST, &RSFRONTESPIZIO}) {
            try {
                // Tried on both tables, since the error may have come before or after either was
                // put in edit. A failure here is passed over so that the error that matters is
                // still reported.
                rs->cancelUpdate();
            } catch (...) {
            }
        }
        // Tells saveStep that the line is not stored, which keeps the clerk on it.
        SWESITO = 1;
        // Another program changed the line since it was loaded: offer the stored one.
        if (!kit::refusedStore(e, caption(), [this] {
                if (seekSelectedLine()) {
                    PULISCICAMPI();
                    CARICADATI();
                }
            }))
            kit::reportNotRun(caption(), kit::notRun::store, e);
        return;
    }

    // Lowered after the commit and not before, so that a failed store still counts as unsaved
    // work.
    SWVARIAZ = 0;
    returnToLineList();
}

void QUADROST::onCancella()
{
    kit::guard(caption(), [&] {
        RISPOSTA = MsgBox(QStringLiteral("Vuoi cancellare la riga corrente"), vbYesNo + vbCritical,
                          caption());
        if (RISPOSTA != vbYes)
            return;
        // What was typed into a line about to be deleted is given up, so that onSelPrec below goes
        // back without asking to save it.
        SWVARIAZ = 0;
        // No stored line chosen (the banner, or none) is no line of the archive: there is nothing
        // to delete, and nothing to say.
        if (selectedSeq() == 0)
            return;
        // The line and the "section ST present" flags of its declaration go together: without
        // its last line the declaration has no section ST. The line is sought inside the
        // transaction, so that one another workstation deleted is neither counted nor reported
        // as deleted here.
        try {
            db::Transaction transaction(DATABASE);
            if (!seekSelectedLine())
                archive::rowGone(LINE_GONE);
            RSQUADROST.deleteRecord();
            // Runs after the deletion and before the commit, so that the flags are worked out from
            // the lines that remain.
            setSectionStFlags(DATABASE, vb::Mid(CHIAVEDICHIARAZIONE, 17, 3),
                              vb::Left(CHIAVEDICHIARAZIONE, 16));
            transaction.commit();
        } catch (const std::exception &e) {
            kit::reportNotRun(caption(), kit::notRun::deletion, e);
            // A line already gone leaves the list: it shows what the archive holds.
            if (kit::errorNumber(e) == db::ErrNoCurrentRecord)
                returnToLineList();
            return;
        }
        // With SWVARIAZ at 0 this goes straight back to the line list and reads it again; the
        // message follows once the deleted line is off the screen.
        onSelPrec(0);
        MsgBox(QStringLiteral("Cancellazione effettuata"), vbInformation + vbOKOnly, caption());
    });
}

// ---------------------------------------------------------------------------------------------
// Entry rules and the look-up pop-up.

void QUADROST::onTextKeyPress(int n, int &key)
{
    // Raised by the key itself, before the mask has its say, so a key the mask then drops also
    // counts as a change.
    SWVARIAZ = 1;
    EntryBox *box = text1.at(n);
    switch (n) {
    case 0:
    case 13:
        key = MASCHERANUMERO(*box, key, 0, 0, 2, 0);
        break;
    case 1:
        key = MASCHERANUMERO(*box, key, 0, 0, 4, 0);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        key = MASCHERANUMERO(*box, key, 1, 1, 10, 2);
        break;
    case 14:
        // The mask works on the box directly; the key is set to 0 afterwards so that the box does
        // not type it a second time.
        MASCHERADATA(*box, key);
        key = 0;
        break;
    default:
        // Notes and tribute codes are typed in capitals: 'a' (97) becomes 'A' (65). Accented
        // letters lie above 127 and go through QChar.
        if (key >= 'a' && key <= 'z')
            key -= 32;
        else if (key > 127)
            key = QChar(key).toUpper().unicode();
        break;
    }
}

void QUADROST::onTextGotFocus(int n)
{
    EntryBox *box = text1.at(n);
    // The date is overtyped from its first character, as the box already holds all ten; in the
    // others the cursor goes after the text.
    box->setSelStart(n == 14 ? 0 : int(box->text().size()));
    hideLookup();
}

void QUADROST::onTextLostFocus(int n)
{
    EntryBox *box = text1.at(n);
    // Boxes 2 to 6 are the amounts. An emptied one becomes "0" first, so that Format has a number
    // to work on.
    if (n >= 2 && n <= 6) {
        if (vb::Trim(box->text()).isEmpty())
            box->setText(QStringLiteral("0"));
        box->setText(vb::Format(box->text(), AMOUNT_PATTERN));
    } else if (n == 14) {
        const QString text = vb::Trim(box->text());
        // A date left untouched passes; a wrong one is marked yellow and takes the focus back
        // until it is put right or set to zeros.
        if (text != EMPTY_DATE && isWrongDate(text)) {
            MsgBox(QStringLiteral("Data errata"), vbInformation + vbOKOnly, caption());
            kit::paint(box, kit::colour::black, kit::colour::yellow);
            box->setFocus();
        }
    }
}

// Tests for the frame because the event filters are installed while the page is being built,
// before buildLookup has made the pop-up.
void QUADROST::hideLookup()
{
    // Put away from within its list (a click on the page), the pop-up hands the focus to the box
    // it serves, as after a choice, not to whatever control follows the list.
    if (framecodif)
        kit::dismissLookUp(framecodif, listTabmin, lookUpBox());
}

EntryBox *QUADROST::lookUpBox() const
{
    // Goes by the look-up opened last, so INDICELISTA must be set before the pop-up is shown or
    // closed.
    return text1.at(INDICELISTA == 0 ? 7 : 13);
}

void QUADROST::onApriList(int index)
{
    kit::guard(caption(), [&] {
        // A second press on the same button closes the pop-up; the other button goes on and
        // refills it with its own table. These buttons carry no event filter, so the pop-up is
        // still open when the press arrives.
        if (INDICELISTA == index && framecodif->isVisible()) {
            hideLookup();
            return;
        }
        // Set before showLookUp, which is handed the box that lookUpBox finds from it.
        INDICELISTA = index;
        listTabmin->clear();
        const LookupSpec &row = index == 0 ? LOOKUPS[0] : LOOKUPS[1];
        kit::place(framecodif, row.left, row.top, row.width, row.height);
        if (index == 0) {
            // Read as UTF-8 because some explanations hold accented letters.
            for (const char *line : NOTE_CODES_LIST)
                listTabmin->addItem(QString::fromUtf8(line));
        } else {
            // Each line starts with the region code, which onTakeCode cuts from the first two
            // characters.
            for (RSTABMIN_SF.moveFirst(); !RSTABMIN_SF.eof(); RSTABMIN_SF.moveNext())
                listTabmin->addItem(RSTABMIN_SF.text(QStringLiteral("cod_tmsf")) + u' ' +
                                    vb::Trim(RSTABMIN_SF.text(QStringLiteral("descr_tmsf"))));
        }
        // For the notes, 8100 wide, this gives 8000 with 50 free on each side; the list runs from
        // 540 for 1975 - 600 = 1375, which leaves 60 below it.
        const int width = row.width - 100;
        labTabmin->setText(QString::fromLatin1(row.heading));
        kit::place(labTabmin, (row.width - width) / 2, 240, width, 300);
        kit::place(listTabmin, (row.width - width) / 2, 540, width, row.height - 600);
        kit::showLookUp(framecodif, listTabmin, lookUpBox());
    });
}

void QUADROST::onTakeCode(int row)
{
    EntryBox *box = lookUpBox();
    // A negative row means nothing was chosen: the pop-up closes and the box keeps its text.
    if (row >= 0) {
        // Explanations run over several lines, and the later ones start with blanks. A choice on "
        // n. 445 del 1997" climbs to the line "A - ..." that holds the code; row 0 ends the climb.
        while (row > 0 && listTabmin->item(row)->text().startsWith(QStringLiteral("  ")))
            --row;
        const QString line = listTabmin->item(row)->text();
        if (INDICELISTA == 0) {
            const QString code = vb::Left(line, 1);
            // A code already present is not added twice. The eleven codes, once each, just fill
            // the eleven characters of the box.
            if (!vb::UCase(box->text()).contains(code))
                box->setText(vb::Trim(box->text()) + code);
        } else {
            // A line has one region, so the choice replaces what was there, where a note code is
            // added to the others.
            box->setText(vb::Trim(vb::Left(line, 2)));
        }
        // The text was set without a key press, so the change has to be marked here.
        SWVARIAZ = 1;
    }
    kit::closeLookUp(framecodif, box);
}
