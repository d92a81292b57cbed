/*
 * Runs the window that keeps the fee payees in PERCPARCELLE, one row per fiscal code. Constant
 * tables describe the frames, boxes and look-ups, and the code that builds, clears, loads and
 * stores the record page works from them. A list line or the insert frame puts the payee's code in
 * CFPSELEZ; the page is then filled, checked by CONTROLLOCAMPI, which answers through SWESITO, and
 * written by writeRecord, which does no field checks itself. Loading and clearing end by setting
 * SWVARIAZ to 0, the mark of an unchanged page. Changing a code and deleting a payee go through
 * functions that take the whole database.
 */
#include "fees/anagparc.h"

#include "checks.h"
#include "common.h"
#include "fees/fee_cascades.h"
#include "masks.h"
#include "payee_counts.h"
#include "platform/dialogs.h"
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
#include <optional>

using namespace platform;

namespace registries {

namespace {

// TABMIN_SG starts on CHIAVE2, the order by name in which the look-up lists the states.
// CONTROLLOCAMPI moves it to CHIAVE1 to seek by code and must put CHIAVE2 back.
const RegistryTable feeTables[] = {
    {"PERCPARCELLE", "CHIAVE", &RSPERCPARCELLE},
    {"TABMIN_PROV", "CHIAVE", &RSTABMIN_PROV},
    {"TABMIN_SF", "CHIAVE", &RSTABMIN_SF},
    {"TABMIN_SG", "CHIAVE2", &RSTABMIN_SG},
};

const char *const feeKey[] = {"CFP"};

// The insert and code-change frames share one rectangle, so openCodeChange hides the first before
// it shows the second. In storedRow the prefix and the 16 match the fields APARC_1 to APARC_16
// that writeRecord fills, and dateBox is the birth date's box in feeBoxes; a new field or another
// number has to be changed in both places.
const RegistryDesign feeDesign = {
    .windowName = "ANAGPARC",
    .ownTitle = "Gestione percettori lavoro autonomo / Provvigioni / Redditi diversi",
    .needsCoverPage = false, // one registry for every company: no declaration is needed
    .databaseBeforeFrames = true,
    .tables = feeTables,
    .recordPage = {5800, 120, 900, 11745},
    .buttonBar = {915, 120, 6650, 11745},
    .selectionPage = {5865, 120, 900, 11745},
    .insertFrame = {3495, 6960, 720, 4635},
    .hasHeader = true,
    .header = {615, 120, 210, 11745},
    .hasCodeChangeFrame = true,
    .codeChangeFrame = {3495, 6960, 720, 4635},
    .previousName = "cmdparcprec",
    .previousCaption = "Anagrafica precedente",
    .nextName = "cmdparcsuc",
    .nextCaption = "Anagrafica successiva",
    .backCaption = "Altra anagrafica",
    .dateBox = 4,
    .moveModel = MoveModel::Table,
    .choiceChangesOnlyOnRecordPage = false,
    .storedRow = {"PERCPARCELLE", feeKey, "APARC_", 16},
};

// The kind decides a box's empty value, which keys it takes, and how its field is loaded and
// stored. A new kind needs a look at each switch on it, since the default branches treat it as
// plain upper-case text.
enum class Kind { Key, Text, Sex, Date, Province, Region, State, Heir };

// The record page: box n edits APARC_n (Text1(0) shows CFP, Check1(15) is APARC_15). Captions
// stand at (left, top) in twips with the box under them; lookUp is the button beside the box.
struct FeeBox
{
    int n;
    const char *caption;
    // Given to addRecordBox as the size of the box's text; for regions and states it is also the
    // length to which the code is zero-filled on storing.
    int width;
    Kind kind;
    int left;
    int top;
    int boxWidth;
    // Number of the button in feeLookUps, or -1 for a box without one.
    int lookUp;
};

// The entries follow the page from top to bottom, not the field numbers: 15 and 16 stand before
// 11. Code that starts from a number must therefore go through feeBox and not index the array.
constexpr FeeBox feeBoxes[] = {
    {0, "Codice Fiscale", 16, Kind::Key, 240, 480, 2100, -1},
    {1, "Cognome o Denominazione", 30, Kind::Text, 2520, 480, 3700, -1},
    {2, "Nome / continuazione denominazione", 20, Kind::Text, 6420, 480, 2600, -1},
    {3, "Sesso ( M/F )", 1, Kind::Sex, 240, 1080, 400, -1},
    {4, "Data di nascita", 10, Kind::Date, 1440, 1080, 1300, -1},
    {5, "Comune (o Stato estero) di nascita", 40, Kind::Text, 2940, 1080, 4600, -1},
    {6, "Prov.(sigla)", 2, Kind::Province, 7740, 1080, 450, 0},
    {7, "Comune", 40, Kind::Text, 240, 1680, 4600, -1},
    {8, "Prov.(sigla)", 2, Kind::Province, 5040, 1680, 450, 1},
    {9, "Codice regione", 2, Kind::Region, 6240, 1680, 450, 2},
    {10, "Via e numero civico", 35, Kind::Text, 240, 2280, 4100, -1},
    {15, "Erede", 1, Kind::Heir, 4540, 2280, 900, -1},
    {16, "Eventi eccezionali", 1, Kind::Text, 5640, 2280, 400, 4},
    {11, "Codice di identificazione fiscale estero", 30, Kind::Text, 240, 3420, 3700, -1},
    {12, "Localit\u00e0 di residenza estera", 40, Kind::Text, 4140, 3420, 4600, -1},
    {13, "Frazione,via e numero civico", 35, Kind::Text, 240, 4020, 4100, -1},
    {14, "Codice stato estero", 3, Kind::State, 4540, 4020, 550, 3},
};

// A caption runs up to the next caption of its row, the last one of a row a little past its box.
constexpr int captionWidth(const FeeBox &box)
{
    // The caption starts from its wished width and shrinks to leave 60 twips before the nearest
    // caption to its right. Box 3 wishes max(400 + 300, 1600) = 1600, but box 4 starts at 1440 on
    // the same row, so it gets 1440 - 240 - 60 = 1140.
    int width = std::max(box.boxWidth + 300, 1600);
    for (const FeeBox &other : feeBoxes)
        if (other.top == box.top && other.left > box.left)
            width = std::min(width, other.left - box.left - 60);
    return width;
}

// Finds the entry by its field number. A number missing from the table gives the first entry, the
// key box, so callers must pass a listed one.
const FeeBox &feeBox(int n)
{
    for (const FeeBox &b : feeBoxes)
        if (b.n == n)
            return b;
    return feeBoxes[0];
}

// Tells lookUp where a pop-up's lines come from, and lookUpValue at which end of a line the code
// stands.
enum class Source { Provinces, Regions, States, Events };

// The look-up pop-ups: the box each button fills, the pop-up's place (twips), its caption, its
// lines and how many leading characters tell a line from a continuation line.
struct FeeLookUp
{
    int button;
    int box;
    TwipsRect frame;
    const char *caption;
    Source source;
    // Handed on as codeWidth. For the states it covers the first three letters of the name,
    // because their code ends the line.
    int testWidth;
};

// Button numbers must agree with the lookUp column of feeBoxes: box 14 names button 3 there, and
// button 3 names box 14 here.
constexpr FeeLookUp feeLookUps[] = {
    {0, 6, {1840, 4950, 2790, 5085}, " Tabella province", Source::Provinces, 2},
    {1, 8, {1840, 3280, 3430, 5085}, " Tabella province", Source::Provinces, 2},
    {2, 9, {1840, 4950, 3470, 5085}, " Tabella regioni", Source::Regions, 2},
    {3, 14, {2840, 2600, 2600, 5085}, " Tabella stati esteri", Source::States, 3},
    {4, 16, {1965, 1900, 4190, 8100}, " Eventi eccezionali", Source::Events, 1},
};

// Gives null for an unknown button; both callers test for it.
const FeeLookUp *feeLookUp(int button)
{
    for (const FeeLookUp &l : feeLookUps)
        if (l.button == button)
            return &l;
    return nullptr;
}

// The hints of the selection page, under the insert and code-change frames.
struct Hint
{
    // Goes into the label's object name, such as Label1_9; the place on the page comes from top
    // alone.
    int index;
    const char *text;
    int top;
};

constexpr Hint hints[] = {
    {2, "Doppio  click  del  mouse  su  una anagrafica  esistente per gestirla", 900},
    {3, "Doppio click del mouse su 'INSERIMENTO NUOVA ANAGRAFICA ' per inserirne una nuova.", 1500},
    {4, "Un  click  del  mouse  su  una anagrafica  esistente per cancellare percettore", 2100},
    {9,
     "Per modificare un codice fiscale di una anagrafica percettore, singolo click sulla "
     "anagrafica interessata e premere il pulsante relativo",
     2700},
    {8,
     "Per cancellare un percettore, singolo click sulla anagrafica interessata e premere il "
     "pulsante relativo",
     3400},
};

QString fieldName(int n)
{
    return QStringLiteral("APARC_%1").arg(n);
}

// These values store back as empty codes: "00/00/0000" becomes "00000000", and the "0" of a region
// or state is filled to "00" or "000".
QString emptyValue(Kind kind)
{
    switch (kind) {
    case Kind::Date:
        return QStringLiteral("00/00/0000");
    case Kind::Region:
    case Kind::State:
        return QStringLiteral("0");
    default:
        return QString();
    }
}

// Region and foreign-state codes are kept zero-filled to the width of their box.
QString zeroFilled(const QString &text, int width)
{
    // Zeros go in front and the rightmost characters are kept: "7" at width 2 gives "00007" and
    // then "07", and blank text at width 3 gives "000". Four zeros are enough for widths up to 4;
    // text longer than the width loses its leading characters.
    return vb::Right(QStringLiteral("0000") + vb::Trim(text), width);
}

} // namespace

// Serves both as the list's first line and as the text that listClicked and listDoubleClicked
// compare with the chosen line, so it must stay different from a payee's line.
const QString ANAGPARC::BANNER =
    QStringLiteral("---------------- INSERIMENTO NUOVA ANAGRAFICA  ----------------");

// The base class gets feeDesign first; the builders then fill the frames it hands out.
ANAGPARC::ANAGPARC(QWidget *parent) : RegistryWindow(feeDesign, parent)
{
    buildSelectionPage();
    buildInsertFrame();
    buildCodeChangeFrame();
    buildHeader();
    buildRecordPage();
}

void ANAGPARC::buildSelectionPage()
{
    QGroupBox *page = selectionPage();
    kit::place(kit::label(page, QStringLiteral("Label1_0"),
                          QStringLiteral(" Selezione percettori lavoro autonomo / Provvigioni / "
                                         "Redditi diversi"),
                          {}),
               180, 240, 11385, 300);
    kit::place(kit::label(page, QStringLiteral("Label1_1"),
                          QStringLiteral(" Codice fiscale - Cognome/nome o Denominazione"), {}),
               180, 840, 6675, 255);
    List1 = new QListWidget(page);
    List1->setObjectName(QStringLiteral("List1"));
    // A fixed-pitch font keeps the code and name columns of the lines aligned.
    List1->setFont(kit::courier());
    kit::place(List1, 180, 1110, 6675, 3840);
    // Stays hidden except while LISTAPERCETTORI counts the rows it reads.
    progress = kit::label(page, QStringLiteral("Label2_8"), QString(), {});
    kit::place(progress, 180, 4980, 6675, 255);
    progress->hide();

    kit::place(
        kit::label(page, QStringLiteral("Label3"), QStringLiteral("Tipo ordinamento per"), {}), 180,
        5340, 1800, 255);
    const char *orders[] = {"codice fiscale", "cognome nome / denominazione"};
    const int lefts[] = {2040, 3840};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(orders[i]), page);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        kit::place(Option1[i], lefts[i], 5310, i == 0 ? 1700 : 3000, 300);
        // Qt sends clicked for the user's click but not for setChecked, so choosing the order from
        // code does not rebuild the list.
        connect(Option1[i], &QRadioButton::clicked, this,
                [this] { guarded([this] { sortClicked(); }); });
    }

    for (const Hint &h : hints) {
        QLabel *hint = kit::label(page, QStringLiteral("Label1_%1").arg(h.index),
                                  QString::fromLatin1(h.text), {});
        hint->setWordWrap(true);
        // Three lines of the longest hint take the whole step to the next one.
        kit::place(hint, 7080, h.top, 4400, 600);
    }
    Cmdcancella =
        kit::button(page, QStringLiteral("Cmdcancella"), QStringLiteral("Cancella Percettore"), {});
    kit::place(Cmdcancella, 6960, 4500, 2280, 450);
    // Off until listClicked sees a payee's line; on the banner there is nothing to delete.
    Cmdcancella->setEnabled(false);
    CmdCambia = kit::button(page, QStringLiteral("CmdCambia"), QStringLiteral("&Cambia C.F."), {});
    kit::place(CmdCambia, 9360, 4500, 2220, 450);

    choosesOnSelection(List1, [this] { listClicked(); });
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this] { guarded([this] { listDoubleClicked(); }); });
    connect(Cmdcancella, &QPushButton::clicked, this,
            [this] { guarded([this] { deletePayee(); }); });
    connect(CmdCambia, &QPushButton::clicked, this,
            [this] { guarded([this] { openCodeChange(); }); });
}

void ANAGPARC::buildInsertFrame()
{
    QGroupBox *frame = insertFrame();
    kit::place(kit::label(frame, QStringLiteral("Label2_2"),
                          QStringLiteral("Inserimento nuova anagrafica "), {}),
               120, 240, 4395, 255);
    // Kept as a member because confirmInsertion builds its "Inserire ..." message from this
    // caption; the surname's caption below is used in the same way.
    insertCodeCaption =
        kit::label(frame, QStringLiteral("Label2_1"), QStringLiteral("Codice Fiscale"), {});
    kit::place(insertCodeCaption, 240, 660, 2000, 255);
    TEXTCF = addFrameBox(frame, QStringLiteral("TEXTCF"), 16);
    TEXTCF->setFont(kit::courier());
    kit::place(TEXTCF, 240, 915, 2200, 285);
    insertSurnameCaption =
        kit::label(frame, QStringLiteral("Label2_4"), QStringLiteral("Cognome o Denom."), {});
    kit::place(insertSurnameCaption, 240, 1290, 2000, 255);
    TextCOGNO = addFrameBox(frame, QStringLiteral("TextCOGNO"), 30);
    kit::place(TextCOGNO, 240, 1545, 4155, 285);
    kit::place(kit::label(frame, QStringLiteral("Label2_5"), QStringLiteral("Nome"), {}), 240, 1920,
               2000, 255);
    TextNOME = addFrameBox(frame, QStringLiteral("TextNOME"), 20);
    kit::place(TextNOME, 240, 2175, 2900, 285);
    const char *captions[] = {"Conferma inserimento", "Annulla"};
    for (int i = 0; i < 2; ++i) {
        CmdInserimento[i] = kit::button(frame, QStringLiteral("CmdInserimento_%1").arg(i),
                                        QString::fromLatin1(captions[i]), {});
        kit::place(CmdInserimento[i], 240 + i * 2160, 2760, 2040, 450);
    }
    connect(CmdInserimento[0], &QPushButton::clicked, this,
            [this] { guarded([this] { confirmInsertion(); }); });
    // Hiding the frame is enough to cancel: nothing has been written to the table by then, and the
    // boxes are emptied when the frame is next opened.
    connect(CmdInserimento[1], &QPushButton::clicked, this, [this] { insertFrame()->hide(); });
}

void ANAGPARC::buildCodeChangeFrame()
{
    QGroupBox *frame = codeChangeFrame();
    // Left blank here; openCodeChange writes the payee's name into it, and the old code into
    // Label2_11, each time the frame opens.
    changePayee = kit::label(frame, QStringLiteral("Label2_7"), QString(), {});
    kit::place(changePayee, 120, 240, 4395, 255);
    kit::place(
        kit::label(frame, QStringLiteral("Label2_14"), QStringLiteral("Cod.fiscale vecchio"), {}),
        240, 660, 1700, 255);
    changeOldCode = kit::label(frame, QStringLiteral("Label2_11"), QString(), {});
    changeOldCode->setFont(kit::courier());
    kit::place(changeOldCode, 2040, 660, 2400, 255);
    kit::place(
        kit::label(frame, QStringLiteral("Label2_12"), QStringLiteral("Cod.fiscale nuovo"), {}),
        240, 1080, 1700, 255);
    Text2 = addFrameBox(frame, QStringLiteral("Text2"), 16);
    Text2->setFont(kit::courier(9.75));
    kit::place(Text2, 2040, 1035, 2400, 330);
    QLabel *hint = kit::label(frame, QStringLiteral("Label2_13"),
                              QStringLiteral("Il programma attribuisce il nuovo codice fiscale al "
                                             "percettore e ai relativi quadri compilati"),
                              {});
    hint->setWordWrap(true);
    kit::place(hint, 240, 1500, 4200, 540);
    changeProgress =
        kit::label(frame, QStringLiteral("Label2_15"),
                   QStringLiteral("Attendere prego....cambio codice fiscale in corso"), {});
    kit::place(changeProgress, 240, 2160, 4200, 255);
    // Shown by confirmCodeChange for as long as the change runs.
    changeProgress->hide();
    CmdAnnullaCF =
        kit::button(frame, QStringLiteral("CmdAnnullaCF"), QStringLiteral("&Annulla"), {});
    kit::place(CmdAnnullaCF, 240, 2760, 2040, 450);
    CmdConfermaCF =
        kit::button(frame, QStringLiteral("CmdConfermaCF"), QStringLiteral("&Conferma"), {});
    kit::place(CmdConfermaCF, 2400, 2760, 2040, 450);
    // Cancelling touches no table, so it is connected without the guarded call that the confirm
    // button has.
    connect(CmdAnnullaCF, &QPushButton::clicked, this, [this] { closeCodeChange(); });
    connect(CmdConfermaCF, &QPushButton::clicked, this,
            [this] { guarded([this] { confirmCodeChange(); }); });
}

void ANAGPARC::buildHeader()
{
    QGroupBox *frame = header();
    kit::place(kit::label(frame, QStringLiteral("Label2_3"), QStringLiteral("Percettore"), {}), 120,
               240, 1000, 255);
    LabCOGNODEN = kit::label(frame, QStringLiteral("LabCOGNODEN"), QString(), {});
    LabCOGNODEN->setFrameShape(QFrame::Box);
    kit::place(LabCOGNODEN, 1200, 180, 5700, 330);
    kit::place(kit::label(frame, QStringLiteral("Label5"), QStringLiteral("C.F."), {}), 7140, 240,
               500, 255);
    LabCF = kit::label(frame, QStringLiteral("LabCF"), QString(), {});
    LabCF->setFrameShape(QFrame::Box);
    LabCF->setFont(kit::courier());
    kit::place(LabCF, 7680, 180, 2400, 330);
}

void ANAGPARC::buildRecordPage()
{
    QGroupBox *page = recordPage();
    page->setFont(kit::sans(8));
    const QFont bold = kit::sans(8, true);
    QLabel *heading = kit::label(page, QStringLiteral("Label4_0"),
                                 QStringLiteral("DATI RELATIVI AL PERCIPIENTE DELLE SOMME"), {});
    heading->setFont(bold);
    kit::place(heading, 240, 150, 6000, 255);
    QLabel *foreign = kit::label(page, QStringLiteral("Label4_1"),
                                 QStringLiteral("RISERVATO AI PERCIPIENTI ESTERI"), {});
    foreign->setFont(bold);
    kit::place(foreign, 240, 3060, 6000, 255);
    auto *rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    kit::place(rule, 240, 2980, 11265, 30);
    QLabel *note = kit::label(
        page, QStringLiteral("Label4_2"),
        QStringLiteral("N.B. Se inserito campo 'Nome' vengono richiesti obbligatoriamente 'data "
                       "di nascita','comune(o stato estero) di nascita,'provincia di nascita "
                       ",'sesso'"),
        {});
    note->setWordWrap(true);
    kit::place(note, 240, 4980, 11265, 500);

    for (const FeeBox &b : feeBoxes) {
        // Read as UTF-8 because one caption holds an accented letter, which Latin-1 decoding would
        // turn into two wrong characters.
        const QString caption = QString::fromUtf8(b.caption);
        if (b.kind == Kind::Heir) {
            Check1_15 = new CheckBox(caption, page);
            Check1_15->setObjectName(QStringLiteral("Check1_15"));
            // The tick box carries its own caption, so it gets no label, but it stands 240 twips
            // down like the entry boxes to line up with its row.
            kit::place(Check1_15, b.left, b.top + 240, b.boxWidth, 285);
            // A tick by the user is a change like a key typed; the page's own loading is not.
            connect(Check1_15, &QCheckBox::clicked, this, [] { SWVARIAZ = 1; });
            // No entry box is made for number 15, so loops over the boxes must leave the heir out
            // before they call Text1.
            continue;
        }
        kit::place(kit::label(page, QStringLiteral("label3_%1").arg(b.n), caption, {}), b.left,
                   b.top, captionWidth(b), 255);
        EntryBox *box = addRecordBox(b.n, page, b.width);
        kit::place(box, b.left, b.top + 240, b.boxWidth, 285);
        // The fiscal code is the row's key and cannot be typed over here. A new one comes from the
        // insert frame, a changed one from the code-change frame, which also looks for duplicates.
        if (b.kind == Kind::Key)
            box->setEnabled(false);
        if (b.n == 9 || b.n == 14 || b.n == 16)
            box->setAlignment(Qt::AlignRight);
        // The button touches the right edge of its box: for box 6 it starts at 7740 + 450 = 8190.
        if (b.lookUp >= 0)
            kit::place(addLookUpButton(b.lookUp, page), b.left + b.boxWidth, b.top + 240, 300, 285);
    }
}

// Holds SWLISTAPERC at 0 while the order is set to fiscal code, so that sortClicked cannot build
// the list as well, then builds it once and lets later clicks through.
void ANAGPARC::firstList()
{
    SWLISTAPERC = 0;
    Option1[0]->setChecked(true);
    LISTAPERCETTORI();
    SWLISTAPERC = 1;
}

// Does nothing until firstList has finished its own listing.
void ANAGPARC::sortClicked()
{
    if (SWLISTAPERC == 1)
        LISTAPERCETTORI();
}

// Rebuilds the list from the table in the chosen order. Both buttons go off first because clearing
// the list takes away the line they would act on.
void ANAGPARC::LISTAPERCETTORI()
{
    Cmdcancella->setEnabled(false);
    CmdCambia->setEnabled(false);
    int examined = 0;
    List1->hide();
    const QString counted = QStringLiteral("Percettori esaminati N.");
    progress->setText(counted + QString::number(examined));
    progress->show();
    progress->repaint();
    List1->clear();
    // RSSQL1 is a shared recordset and not a local one, so both ways out of the reading below must
    // close it.
    RSSQL1 = DATABASE.openQuery(Option1[0]->isChecked()
                                    ? QStringLiteral("SELECT * FROM PERCPARCELLE  order by cfp")
                                    : QStringLiteral("SELECT * FROM PERCPARCELLE  order by "
                                                     "APARC_1,APARC_2"));
    try {
        // Added before the row count is looked at, so an empty table still offers the line that
        // opens the insert frame.
        List1->addItem(BANNER);
        if (RSSQL1.recordCount() > 0) {
            RSSQL1.moveFirst();
            while (!RSSQL1.eof()) {
                const QString code = vb::Trim(RSSQL1.text(QStringLiteral("CFP")));
                const QString name = vb::Trim(RSSQL1.text(QStringLiteral("APARC_1"))) +
                                     QLatin1Char(' ') +
                                     vb::Trim(RSSQL1.text(QStringLiteral("APARC_2")));
                // The layout is fixed: 16 characters of code, one blank, 45 of name. Other methods
                // cut the line by position, taking the code with Left(line, 16) and the name from
                // character 18, so a change here must be made there too. An 11-character code gets
                // five blanks after it.
                List1->addItem(vb::Left(code + vb::Space(16), 16) + QLatin1Char(' ') +
                               vb::Left(name + vb::Space(45), 45));
                ++examined;
                progress->setText(counted + QString::number(examined));
                // The loop does not return to Qt's event loop, so the count has to be painted at
                // once to be seen moving.
                progress->repaint();
                RSSQL1.moveNext();
            }
        }
    } catch (...) {
        // Puts the window back as after a good run and passes the error on; without this the list
        // would stay hidden.
        RSSQL1.close();
        progress->hide();
        List1->show();
        throw;
    }
    RSSQL1.close();
    progress->hide();
    List1->show();
}

// Needs RSPERCPARCELLE to stand on a row. Besides filling the header it sets CFPSELEZ, from which
// writeRecord later finds the row again.
void ANAGPARC::IMPOSTATESTATA()
{
    db::Recordset &rs = RSPERCPARCELLE;
    CFPSELEZ = rs.text(QStringLiteral("CFP"));
    LabCF->setText(QLatin1Char(' ') + CFPSELEZ);
    LabCOGNODEN->setText(QLatin1Char(' ') + rs.text(QStringLiteral("APARC_1")) + QLatin1Char(' ') +
                         rs.text(QStringLiteral("APARC_2")));
    LabCF->repaint();
    LabCOGNODEN->repaint();
}

// Moving to another line drops an insertion that was begun. The buttons then come on for a payee's
// line and go off for the banner or when no line is selected.
void ANAGPARC::listClicked()
{
    insertFrame()->hide();
    const QString line = selectedLine(List1);
    const bool payee = !line.isNull() && line != BANNER;
    Cmdcancella->setEnabled(payee);
    CmdCambia->setEnabled(payee);
}

// Opens the insert frame on the banner, or the record page on a payee's line.
void ANAGPARC::listDoubleClicked()
{
    if (insertFrame()->isVisible())
        insertFrame()->hide();
    const QString line = selectedLine(List1);
    if (vb::Trim(line).isEmpty())
        return;
    if (line == BANNER) {
        for (EntryBox *box : {TEXTCF, TextCOGNO, TextNOME}) {
            setBlackOnWhite(box);
            box->setText(QString());
        }
        insertFrame()->show();
        TEXTCF->setFocus();
        // Empties the record page now, because confirmInsertion fills just boxes 0 to 2; otherwise
        // a new payee would take over the other data of the last one shown.
        PULISCICAMPI();
        return;
    }
    // The code cut from the line goes through fiscalKey, the padded form used by the seeks of this
    // table. The row may have gone since the list was built, and then the page stays closed.
    RSPERCPARCELLE.seek({fiscalKey(vb::Left(line, 16))});
    if (RSPERCPARCELLE.noMatch())
        return;
    // The header and the loader both read the current row, so they must follow a seek that found
    // it.
    IMPOSTATESTATA();
    PULISCICAMPI();
    CARICADATI();
    // False marks a page opened on a stored row; confirmInsertion passes true for a new one.
    showRecordPage(false, Text1(1));
}

// Also takes off the yellow that a failed check left on a box. It leaves SWVARIAZ alone, so its
// callers set the flag when they are done.
void ANAGPARC::clearPage()
{
    Check1_15->setValue(0);
    for (const FeeBox &b : feeBoxes) {
        if (b.kind == Kind::Heir)
            continue;
        setBlackOnWhite(Text1(b.n));
        Text1(b.n)->setText(emptyValue(b.kind));
    }
}

void ANAGPARC::PULISCICAMPI()
{
    clearPage();
    // Set after the boxes are emptied, so that the page counts as unchanged whatever the clearing
    // did to the flag.
    SWVARIAZ = 0;
}

// Fills the page from the row on which RSPERCPARCELLE stands; the caller must have found it.
void ANAGPARC::CARICADATI()
{
    clearPage();
    db::Recordset &rs = RSPERCPARCELLE;
    for (const FeeBox &b : feeBoxes) {
        switch (b.kind) {
        case Kind::Key:
            Text1(0)->setText(rs.text(QStringLiteral("CFP")));
            break;
        case Kind::Date: {
            // A row written without a birth date shows the empty date, which stores back as
            // "00000000", not bare slashes that no check would let through.
            QString date = rs.text(fieldName(4));
            if (vb::Trim(date).isEmpty())
                date = QStringLiteral("00000000");
            // The table keeps dates as year, month, day: "19800131" is shown as "31/01/1980".
            // writeRecord turns it round again.
            Text1(4)->setText(vb::Mid(date, 7, 2) + QLatin1Char('/') + vb::Mid(date, 5, 2) +
                              QLatin1Char('/') + vb::Mid(date, 1, 4));
            break;
        }
        case Kind::Heir:
            // Any value but "1", a blank included, shows as not ticked.
            Check1_15->setValue(rs.text(fieldName(15)) == QLatin1String("1") ? 1 : 0);
            break;
        default:
            Text1(b.n)->setText(rs.text(fieldName(b.n)));
            break;
        }
    }
    rowLoaded();
    SWVARIAZ = 0;
}

void ANAGPARC::recordKeyPress(int n, int &keyAscii)
{
    EntryBox *box = Text1(n);
    const FeeBox &b = feeBox(n);
    switch (b.kind) {
    case Kind::Sex:
        // The box holds one letter, so the old one is removed to let the new one in without
        // selecting it first.
        box->setText(QString());
        FILTRATASTO(keyAscii, QStringLiteral("MmFf "), 1);
        break;
    case Kind::Date:
        MASCHERADATA(*box, keyAscii);
        // The date mask works on the box itself, so the key is dropped here to keep it from being
        // entered a second time.
        keyAscii = 0;
        break;
    case Kind::Region:
    case Kind::State:
        keyAscii = MASCHERANUMERO(*box, keyAscii, 0, 0, b.width, 0);
        break;
    default:
        upperCaseKey(keyAscii);
        break;
    }
}

// Checks the birth date as soon as the user leaves its box. The other boxes wait for
// CONTROLLOCAMPI, which tests the date again.
void ANAGPARC::recordBoxLeft(int n)
{
    if (n == 4)
        checkDateLeft(Text1(4), QStringLiteral("Data errata"));
}

// Checks the date, the provinces, the region and the state in that order and stops at the first
// refusal. The answer is SWESITO: 0 when the page may be stored, 1 when a box was refused.
void ANAGPARC::CONTROLLOCAMPI()
{
    SWESITO = 0;
    for (int n = 0; n <= 14; ++n)
        setBlackOnWhite(Text1(n));
    // Colours the box and sets SWESITO before the message, and moves the focus after it, so that
    // the user comes back to the box to correct.
    const auto fail = [this](int n, const QString &message) {
        EntryBox *box = Text1(n);
        setBlackOnYellow(box);
        recordPage()->show();
        SWESITO = 1;
        MsgBox(message, vbInformation + vbOKOnly, caption());
        box->setFocus();
    };

    if (typedDateWrong(Text1(4)->text())) {
        fail(4, QStringLiteral("Data errata"));
        return;
    }
    for (int n : {6, 8}) {
        const QString province = Text1(n)->text();
        // A blank province is accepted; one that is filled in must be in the table.
        if (vb::Trim(province).isEmpty())
            continue;
        RSTABMIN_PROV.seek({province});
        if (RSTABMIN_PROV.noMatch()) {
            fail(n, QStringLiteral("Inserire una provincia valida"));
            return;
        }
    }
    const QString region = vb::Trim(Text1(9)->text());
    // Blank, "0" and "00" all have the value 0 and mean no region, so they are not looked up. A
    // typed "7" is sought as "07".
    if (vb::Val(region) != 0) {
        RSTABMIN_SF.seek({zeroFilled(region, 2)});
        if (RSTABMIN_SF.noMatch()) {
            fail(9, QStringLiteral("Inserire un codice regione valido"));
            return;
        }
    }
    // The states are listed by name and sought by code: the list's order comes back whatever
    // the seek finds or throws.
    RSTABMIN_SG.setIndex(QStringLiteral("CHIAVE1"));
    // Starts as true so that a blank or zero state code, which is not sought, passes.
    bool stateFound = true;
    try {
        const QString state = vb::Trim(Text1(14)->text());
        if (vb::Val(state) != 0) {
            // The number mask leaves the code right-aligned with blanks: it is sought zero-filled,
            // as the store writes it.
            RSTABMIN_SG.seek({zeroFilled(state, 3)});
            stateFound = !RSTABMIN_SG.noMatch();
        }
    } catch (...) {
        // An error in the seek must not leave the table ordered by code, or the look-up of the
        // states would lose its order by name.
        RSTABMIN_SG.setIndex(QStringLiteral("CHIAVE2"));
        throw;
    }
    if (!stateFound)
        fail(14, QStringLiteral("Inserire una codice stato estero valido"));
    RSTABMIN_SG.setIndex(QStringLiteral("CHIAVE2"));
}

// Adds or updates the row of CFPSELEZ from the page. It takes the boxes as they are, so the checks
// have to come before it.
void ANAGPARC::writeRecord()
{
    db::Recordset &rs = RSPERCPARCELLE;
    const QString key = fiscalKey(CFPSELEZ);
    // The row and the counters it changes are stored together, or neither is.
    db::Transaction transaction(DATABASE);
    rs.seek({key});
    // Declared after the transaction and therefore destroyed before it: on an error the pending
    // edit is dealt with while the transaction still exists.
    db::PendingEditGuard guard(rs);
    const bool registering = addsRow(rs);
    if (registering) {
        rs.addNew();
        // Written in the padded form every seek of the table uses, whatever was typed.
        rs.setValue(QStringLiteral("CFP"), key);
        rs.setValue(fieldName(1), Text1(1)->text());
        rs.setValue(fieldName(2), Text1(2)->text());
    } else {
        rs.edit();
    }
    // Goes by field number, so the key is not among the fields written; an update cannot change
    // the fiscal code.
    for (int n = 1; n <= 16; ++n) {
        const FeeBox &b = feeBox(n);
        QString value;
        switch (b.kind) {
        case Kind::Date: {
            const QString text = Text1(4)->text();
            // The reverse of the loading: characters 7 to 10, 4 to 5 and 1 to 2 of "31/01/1980"
            // give "19800131". It relies on the full ten-character form.
            value = vb::Mid(text, 7, 4) + vb::Mid(text, 4, 2) + vb::Mid(text, 1, 2);
            break;
        }
        case Kind::Region:
        case Kind::State:
            // The filled code goes back into the box as well, so the page shows what is stored:
            // "7" becomes "07" for a region and "007" for a state.
            Text1(n)->setText(zeroFilled(Text1(n)->text(), b.width));
            value = Text1(n)->text();
            break;
        case Kind::Heir:
            value = Check1_15->value() == 1 ? QStringLiteral("1") : QStringLiteral("0");
            break;
        default:
            value = Text1(n)->text();
            break;
        }
        rs.setValue(fieldName(n), value);
    }
    // The row must be written before the recount below, which depends on the payee being in the
    // registry.
    rs.update();
    // The writer passes over a certification whose payee the registry lacks: once registered, the
    // payee is written in every declaration that holds one, and record B announces it there.
    if (registering)
        payeecount::recountHolding(DATABASE, payeecount::Family::SelfEmployment, {key});
    // Comes last: an error in the update or the recount leaves before this point, with nothing
    // committed.
    transaction.commit();
}

// Finds the stored row again and reloads header and page from it, so the user sees the table's
// values and SWVARIAZ returns to 0. If the row is gone by then, the page stays as it is.
void ANAGPARC::afterStore()
{
    db::Recordset &rs = RSPERCPARCELLE;
    rs.seek({fiscalKey(CFPSELEZ)});
    if (rs.noMatch())
        return;
    IMPOSTATESTATA();
    CARICADATI();
    CFPSELEZ = rs.text(QStringLiteral("CFP"));
}

db::Recordset &ANAGPARC::registryTable()
{
    return RSPERCPARCELLE;
}

// Works as a pair with seekPageKey: this one notes the key of the current row, the other brings
// the table back to the row with that key.
void ANAGPARC::takePageKey()
{
    CFPSELEZ = RSPERCPARCELLE.text(QStringLiteral("CFP"));
}

void ANAGPARC::seekPageKey()
{
    RSPERCPARCELLE.seek({fiscalKey(CFPSELEZ)});
}

// Describes the pop-up of button n: place, caption, lines and the box to fill. An unknown button
// gets an empty description without a target from here.
RegistryWindow::LookUp ANAGPARC::lookUp(int n)
{
    LookUp look;
    const FeeLookUp *def = feeLookUp(n);
    if (!def)
        return look;
    look.frame = def->frame;
    look.caption = QString::fromLatin1(def->caption);
    look.codeWidth = def->testWidth;
    look.target = Text1(def->box);

    const auto walk = [&look](db::Recordset &rs, const auto &line) {
        // An empty table has no first row to move to, so it yields no lines.
        if (rs.recordCount() == 0)
            return;
        rs.moveFirst();
        while (!rs.eof()) {
            look.lines << line(rs);
            rs.moveNext();
        }
    };
    switch (def->source) {
    case Source::Provinces:
        look.lines = provinceLines();
        break;
    case Source::Regions:
        // The code comes first and the name after a blank, so the base class's lookUpValue can
        // serve this list.
        walk(RSTABMIN_SF, [](db::Recordset &rs) {
            return rs.text(QStringLiteral("cod_tmsf")) + QLatin1Char(' ') +
                   vb::Trim(rs.text(QStringLiteral("descr_tmsf")));
        });
        break;
    case Source::States:
        // The name is padded or cut to 40 characters and the code follows a blank, from character
        // 42 on. The lines come in the order of the table's current index, which is why CHIAVE2
        // has to be in force here.
        walk(RSTABMIN_SG, [](db::Recordset &rs) {
            return vb::Left(vb::Trim(rs.text(QStringLiteral("descr_tmsg"))) + vb::Space(40), 40) +
                   QLatin1Char(' ') + rs.text(QStringLiteral("cod_tmsg"));
        });
        break;
    case Source::Events:
        look.lines = exceptionalEvents();
        break;
    }
    return look;
}

// Gives the code to put in the box from the chosen line; the states' lines end with their three
// characters of code, so these are cut from the right.
QString ANAGPARC::lookUpValue(int n, const QString &line) const
{
    // The foreign states keep their code at the end of the line, after the name.
    if (const FeeLookUp *def = feeLookUp(n); def && def->source == Source::States)
        return vb::Trim(vb::Right(line, 3));
    return RegistryWindow::lookUpValue(n, line);
}

bool ANAGPARC::fiscalCodeAccepted(EntryBox *box, const QString &trimmed, const QString &tested)
{
    // Insertion and code change both come through here, so a new code meets the same rule on form
    // in either frame.
    return fiscalCodeFormAccepted(box, trimmed, tested, {.caption = caption(), .digitsOnly = true});
}

// Checks the code, the surname and that the payee is new, then opens the record page with them. It
// writes no row: that is left to writeRecord, so a payee given up on the page leaves no trace in
// the table.
void ANAGPARC::confirmInsertion()
{
    const QString typed = TEXTCF->text();
    const QString code = vb::Trim(typed);
    if (!code.isEmpty()) {
        if (!fiscalCodeAccepted(TEXTCF, code, typed))
            return;
    } else {
        MsgBox(QStringLiteral("Inserire ") + insertCodeCaption->text(), vbInformation + vbOKOnly,
               caption());
        markRefused(TEXTCF);
        return;
    }
    // The surname or company name is required; the first name may stay blank.
    if (vb::Trim(TextCOGNO->text()).isEmpty()) {
        MsgBox(QStringLiteral("Inserire ") + insertSurnameCaption->text(), vbInformation + vbOKOnly,
               caption());
        markRefused(TextCOGNO);
        return;
    }
    // Sought in the padded form, since a code as typed, shorter than the key, might miss the
    // stored row and let a duplicate through.
    RSPERCPARCELLE.seek({fiscalKey(typed)});
    if (!RSPERCPARCELLE.noMatch()) {
        MsgBox(QStringLiteral("Anagrafica parcella codice fiscale esistente !!!!"),
               vbCritical + vbOKOnly, caption());
        markRefused(TEXTCF);
        return;
    }
    const QString surname = vb::Trim(TextCOGNO->text());
    const QString name = vb::Trim(TextNOME->text());
    LabCOGNODEN->setText(surname + QLatin1Char(' ') + name);
    Text1(1)->setText(surname);
    Text1(2)->setText(name);
    LabCF->setText(typed);
    Text1(0)->setText(typed);
    // Kept as typed; writeRecord passes it through fiscalKey before it seeks or stores.
    CFPSELEZ = typed;
    showRecordPage(true, Text1(1));
    insertFrame()->hide();
}

void ANAGPARC::openCodeChange()
{
    const QString line = selectedLine(List1);
    // closeCodeChange enables this button whatever the selection, so a click with no line chosen
    // has to be turned away here.
    if (vb::Trim(line).isEmpty()) {
        MsgBox(QStringLiteral("Nessuna anagrafica sostituto selezionata per il cambio codice "
                              "fiscale"),
               vbInformation + vbOKOnly, caption());
        return;
    }
    // Keeps the whole line, with the old code and the name, for the message that reports the
    // finished change.
    RIGAPERCETTORE = line;
    CFPSELEZ = vb::Left(line, 16);
    changeOldCode->setText(CFPSELEZ);
    changePayee->setText(QStringLiteral(" Percettore:") + vb::Trim(vb::Mid(line, 18)));
    insertFrame()->hide();
    codeChangeFrame()->show();
    Text2->setText(QString());
    // The new code's box first: the button pressed goes disabled with the list.
    kit::giveFocus(Text2);
    // With the list and the order buttons off, the selection cannot move while CFPSELEZ holds the
    // old code of the payee being changed.
    for (QWidget *control :
         std::initializer_list<QWidget *>{Cmdcancella, CmdCambia, List1, Option1[0], Option1[1]})
        control->setEnabled(false);
}

void ANAGPARC::closeCodeChange()
{
    // The list first: the frame hands the focus to it as it hides.
    for (QWidget *control :
         std::initializer_list<QWidget *>{Cmdcancella, CmdCambia, List1, Option1[0], Option1[1]})
        control->setEnabled(true);
    codeChangeFrame()->hide();
}

// Tests the new code, asks for confirmation, runs the change and rebuilds the list. A refused code
// leaves the frame open for another try; after the question the frame closes whatever the outcome.
void ANAGPARC::confirmCodeChange()
{
    CFPNUOVO = fiscalKey(Text2->text());
    const QString code = vb::Trim(Text2->text());
    // An empty box sends the user back to it without a message.
    if (code.isEmpty()) {
        Text2->setFocus();
        return;
    }
    // The new code must not belong to a registered payee. Typing the old code again is refused
    // here too, as its row is still in the table.
    RSPERCPARCELLE.seek({CFPNUOVO});
    if (!RSPERCPARCELLE.noMatch()) {
        MsgBox(QStringLiteral("Anagrafica parcella codice fiscale esistente !!!!"),
               vbCritical + vbOKOnly, caption());
        markRefused(Text2);
        return;
    }
    if (!fiscalCodeAccepted(Text2, code, CFPNUOVO))
        return;
    RISPOSTA = MsgBox(QStringLiteral("Il codice fiscale del percettore selezionato sara' "
                                     "cambiato") +
                          CR + CR + QStringLiteral("Proseguo ???"),
                      vbYesNo + vbCritical, caption());
    if (RISPOSTA == vbYes) {
        // Held in an optional so that the busy cursor can be ended before a message box opens, not
        // at the end of the block.
        std::optional<kit::BusyCursor> busy(std::in_place);
        changeProgress->show();
        changeProgress->repaint();
        bool changed = false;
        // An error is reported here and closes the frame, so the list and its buttons do not stay
        // disabled.
        try {
            changed = CAMBIACF();
        } catch (const std::exception &e) {
            changeProgress->hide();
            busy.reset();
            kit::reportNotRun(caption(), kit::notRun::codeChange, e);
            closeCodeChange();
            return;
        }
        changeProgress->hide();
        busy.reset();
        if (!changed) {
            // Another workstation deleted the payee meanwhile: its certifications stay put.
            SWVARIAZ = 0;
            // The list is rebuilt before the frame closes: rebuilding turns the two buttons off,
            // and closeCodeChange turns them on again with the list.
            LISTAPERCETTORI();
            closeCodeChange();
            MsgBox(QStringLiteral("Nessun percettore trovato "), vbInformation + vbOKOnly,
                   caption());
            return;
        }
        MsgBox(QStringLiteral("Per il percettore ") + vb::Trim(RIGAPERCETTORE) + CR + CR +
                   QStringLiteral("Cambio codice fiscale eseguito !") + CR + CR +
                   QStringLiteral("Nuovo codice fiscale ") + CFPNUOVO,
               vbInformation + vbOKOnly, caption());
        LISTAPERCETTORI();
    } else {
        SWVARIAZ = 0;
    }
    closeCodeChange();
}

// A line made current by other means than a click must set the buttons in the same way.
void ANAGPARC::lineMadeCurrent(QListWidget *list)
{
    if (list == List1)
        listClicked();
}

// Moves the payee from CFPSELEZ, taken from the list line, to CFPNUOVO, already padded by
// confirmCodeChange. False means that the old payee was not found.
bool ANAGPARC::CAMBIACF()
{
    return changeFeePayeeCode(DATABASE, CFPSELEZ, CFPNUOVO);
}

// Deletes the selected payee, and with it the certifications named in the question, after the user
// agrees.
void ANAGPARC::deletePayee()
{
    const QString line = selectedLine(List1);
    if (vb::Trim(line).isEmpty()) {
        MsgBox(QStringLiteral("Nessun percettore selezionato per la cancellazione"),
               vbInformation + vbOKOnly, caption());
        return;
    }
    CFPSELEZ = vb::Left(line, 16);
    db::Recordset &rs = RSPERCPARCELLE;
    // This seek serves the question, which names the payee from the table and not from a list that
    // may be out of date. A missing row is reported after the user has answered yes.
    rs.seek({fiscalKey(CFPSELEZ)});
    const bool found = !rs.noMatch();
    QString question;
    if (found)
        question = vb::Trim(rs.text(QStringLiteral("CFP"))) + QLatin1Char(' ') +
                   vb::Trim(rs.text(fieldName(1))) + QLatin1Char(' ') +
                   vb::Trim(rs.text(fieldName(2))) + CR + CR;
    question += QStringLiteral("Vuoi cancellare l'anagrafica del percettore selezionato ?") + CR +
                CR + QStringLiteral("Rispondendo affermativamente si cancellano tutte") + CR +
                QStringLiteral("le certificazioni di lavoro autonomo da tutte le") + CR +
                QStringLiteral("dichiarazioni 770 in cui e'presente") + CR;
    RISPOSTA = MsgBox(question, vbYesNo + vbCritical, caption());
    if (RISPOSTA != vbYes) {
        SWVARIAZ = 0;
        return;
    }
    if (!found) {
        MsgBox(QStringLiteral("Nessun percettore trovato "), vbInformation + vbOKOnly, caption());
        return;
    }
    CONDIZIONESQL = QStringLiteral(" CFP = ?");
    std::optional<kit::BusyCursor> busy(std::in_place);
    bool deleted = false;
    try {
        // Can still answer false although the seek above found the row, as it may go while the
        // question is open; the last message tells the two cases apart.
        deleted = deleteFeePayee(DATABASE, CFPSELEZ);
    } catch (const std::exception &e) {
        busy.reset();
        kit::reportNotRun(caption(), kit::notRun::deletion, e);
        return;
    }
    busy.reset();
    SWVARIAZ = 0;
    // Run for both answers, so a payee who had already gone leaves the list as well.
    rebuildWithFocus(List1, [this] { LISTAPERCETTORI(); });
    MsgBox(deleted ? QStringLiteral("Cancellazione effettuata")
                   : QStringLiteral("Nessun percettore trovato "),
           vbInformation + vbOKOnly, caption());
}

} // namespace registries
