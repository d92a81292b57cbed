/*
 * Keeps the registry of senders on two pages: a list from which a sender is opened, added or
 * deleted, and a record page that edits one row. The number n ties everything together: Text1(n),
 * captions[n] and field FORN_n belong to the same entry of senderBoxes, which drives building,
 * loading, checking and writing. A row travels from RSANAFORNMAGNETICO through CARICADATI into the
 * boxes, is judged by CONTROLLOCAMPI, which answers in SWESITO, and goes back through writeRecord.
 * CODFORNCORRENTE carries the sender's code between the pages and has to be set before a row is
 * written or sought again.
 */
#include "sender/anagforn.h"

#include "checks.h"
#include "common.h"
#include "masks.h"
#include "platform/dialogs.h"
#include "registry_rules.h"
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

using namespace platform;

namespace registries {

namespace {

const RegistryTable senderTables[] = {
    {"FRONTESPIZIO", "CHIAVE", &RSFRONTESPIZIO},
    {"ANAFORNMAGNETICO", "CHIAVE", &RSANAFORNMAGNETICO},
    {"TABMIN_PROV", "CHIAVE", &RSTABMIN_PROV},
};

const char *const senderKey[] = {"CODFORNITORE"};

// The prefix and the 25 in storedRow agree with the fields used below: FORN_1 holds the type and
// FORN_2 to FORN_25 the boxes. A further field has to be counted here as well as added to
// senderBoxes.
const RegistryDesign senderDesign = {
    .windowName = "ANAGFORN",
    .ownTitle = "Anagrafica fornitore invio telematico (Intermediari)",
    .needsCoverPage = false, // the registry is the year's, not a declaration's
    .databaseBeforeFrames = false,
    .tables = senderTables,
    .recordPage = {6750, 120, 0, 11745},
    .buttonBar = {915, 120, 6810, 11745},
    .selectionPage = {5715, 120, 900, 11745},
    .insertFrame = {1875, 6900, 2190, 4725},
    .hasHeader = false,
    .hasCodeChangeFrame = false,
    .previousName = "CMDFORNPREC",
    .previousCaption = "Anagrafica precedente",
    .nextName = "CMDFORNSUCC",
    .nextCaption = "Anagrafica successiva",
    .backCaption = "Altra anagrafica",
    .dateBox = 5,
    .moveModel = MoveModel::Table,
    .choiceChangesOnlyOnRecordPage = true,
    .storedRow = {"ANAFORNMAGNETICO", senderKey, "FORN_", 25},
};

// The kind decides a box's empty value, its key handling, what happens on leaving it, when it
// counts as missing and how it is stored. Province differs from Text by its look-up button;
// FiscalCode takes the default branch wherever the kind is switched on.
enum class Kind { Text, Sex, Date, Postcode, Province, FiscalCode };

// The boxes of the record page, Text1(n) editing FORN_n. Block 0 is the fiscal code, which every
// type has; rows place the boxes of blocks 1 to 3 on the page.
struct SenderBox
{
    int n;
    const char *caption;
    // Length in characters; buildRecordPage also derives the width on the page from it.
    int width;
    // One more than the index into blocks, so block 2 is described by blocks[1].
    int block;
    Kind kind;
    // Index into rowTops; -1 marks the fiscal code, which buildRecordPage places by hand.
    int row;
};

// The entries must run on from 2 without gaps, because senderBox() finds them by position. Within
// a row their order is also the order from left to right on the page.
constexpr SenderBox senderBoxes[] = {
    {2, "Cognome", 24, 1, Kind::Text, 0},
    {3, "Nome", 20, 1, Kind::Text, 0},
    {4, "Sesso    M/F", 1, 1, Kind::Sex, 0},
    {5, "Data di nascita", 10, 1, Kind::Date, 0},
    {6, "Comune (o Stato estero) di nascita", 40, 1, Kind::Text, 0},
    {7, "Prov.(sigla)", 2, 1, Kind::Province, 0},
    {8, "Comune residenza", 40, 1, Kind::Text, 1},
    {9, "Prov.(sigla)", 2, 1, Kind::Province, 1},
    {10, "Indirizzo di residenza", 35, 1, Kind::Text, 1},
    {11, "Cap", 5, 1, Kind::Postcode, 1},
    {12, "Denominazione", 60, 2, Kind::Text, 2},
    {13, "Comune sede legale", 40, 2, Kind::Text, 3},
    {14, "Prov.(sigla)", 2, 2, Kind::Province, 3},
    {15, "Indirizzo", 35, 2, Kind::Text, 3},
    {16, "Cap", 5, 2, Kind::Postcode, 3},
    {17, "Comune domicilio fiscale", 40, 2, Kind::Text, 4},
    {18, "Prov.(sigla)", 2, 2, Kind::Province, 4},
    {19, "Indirizzo", 35, 2, Kind::Text, 4},
    {20, "Cap", 5, 2, Kind::Postcode, 4},
    {21, "Comune", 40, 3, Kind::Text, 5},
    {22, "Prov.(sigla)", 2, 3, Kind::Province, 5},
    {23, "Indirizzo", 35, 3, Kind::Text, 5},
    {24, "Cap", 5, 3, Kind::Postcode, 5},
    {25, "Codice fiscale", 16, 0, Kind::FiscalCode, -1},
};

// n must lie between 2 and 25: box 2 is entry 0 and the fiscal code, box 25, is entry 23.
constexpr const SenderBox &senderBox(int n)
{
    return senderBoxes[n - 2];
}

// The blocks of the three types: their boxes, heading and place on the page (twips).
struct Block
{
    // First and last box number of the block, both included.
    int first;
    int last;
    const char *heading;
    int top;
};

// Indexed like Option1, while the block numbers of senderBoxes and the stored FORN_1 are one
// higher: a legal person is option 1, blocks[1], block 2 and FORN_1 "2".
constexpr Block blocks[] = {
    {2, 11, "Persona fisica", 1380},
    {12, 20, "Persona giuridica", 3100},
    {21, 24, "CAF", 5360},
};

// Top of the captions of each row of boxes; the boxes stand under them.
constexpr int rowTops[] = {1680, 2340, 3400, 4000, 4600, 5660};

// The province look-ups: the box each button fills and where the pop-up opens (twips).
struct ProvinceLookUp
{
    // Index into CMDAPRILIST, and the number lookUp() is asked for.
    int button;
    int box;
    int top;
    int left;
};

constexpr ProvinceLookUp provinceLookUps[] = {
    {0, 7, 2340, 7950},  {1, 9, 3030, 1800},  {2, 14, 4770, 1800},
    {3, 18, 2640, 1800}, {4, 22, 3720, 1800},
};

// The order in which the checks look the provinces up.
constexpr int provinceBoxes[] = {7, 9, 14, 18, 22};

// What a box shows when nothing has been entered. The zeros matter to CONTROLLOCAMPI, which tests
// postcodes by value and dates by validity rather than for being blank.
QString emptyValue(Kind kind)
{
    switch (kind) {
    case Kind::Date:
        return QStringLiteral("00/00/0000");
    case Kind::Postcode:
        return QStringLiteral("00000");
    default:
        return QString();
    }
}

QString fieldName(int n)
{
    return QStringLiteral("FORN_%1").arg(n);
}

} // namespace

// The line is recognised by comparing its whole text, so the list must hold it unaltered. Its
// leading hyphens sort before digits, which keeps it above codes that start with a digit.
const QString ANAGFORN::BANNER =
    QStringLiteral("---------- INSERIMENTO NUOVA ANAGRAFICA FORNITORE ----------");

ANAGFORN::ANAGFORN(QWidget *parent) : RegistryWindow(senderDesign, parent)
{
    buildSelectionPage();
    buildRecordPage();
}

void ANAGFORN::buildSelectionPage()
{
    QGroupBox *page = selectionPage();
    kit::place(kit::label(page, QStringLiteral("Label1_0"),
                          QStringLiteral(" Selezione Anagrafiche fornitore supporto magnetico"),
                          {}),
               180, 120, 11385, 300);
    kit::place(kit::label(page, QStringLiteral("Label1_1"),
                          QStringLiteral(" Lista fornitori supporto magnetico"), {}),
               180, 480, 6675, 255);
    List1 = new QListWidget(page);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(kit::courier());
    // Lines are ordered by their text and therefore by the code they start with, whatever order
    // the rows are read in.
    List1->setSortingEnabled(true);
    kit::place(List1, 180, 750, 6675, 3900);
    kit::place(kit::label(page, QStringLiteral("Label1_2"),
                          QStringLiteral("Doppio  click  del  mouse  su  una anagrafica fornitore "
                                         "esistente per gestirla"),
                          {}),
               180, 4740, 9500, 255);
    kit::place(kit::label(page, QStringLiteral("Label1_4"),
                          QStringLiteral("Doppio click su 'INSERIMENTO NUOVA ANAGRAFICA "
                                         "FORNITORE' per inserirne una nuova."),
                          {}),
               180, 5010, 9500, 255);
    Cmdcancella = new QPushButton(QStringLiteral("Cancella anagrafica fornitore"), page);
    Cmdcancella->setObjectName(QStringLiteral("Cmdcancella"));
    Cmdcancella->setAutoDefault(false);
    kit::markButtonFocus(Cmdcancella);
    kit::place(Cmdcancella, 6900, 4200, 3000, 450);

    // Selecting a line only adjusts the delete button; opening a sender or starting an insertion
    // takes the double click connected below.
    choosesOnSelection(List1, [this] { listClicked(); });
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this] { guarded([this] { listDoubleClicked(); }); });
    connect(Cmdcancella, &QPushButton::clicked, this,
            [this] { guarded([this] { deleteSender(); }); });

    QGroupBox *frame = insertFrame();
    kit::place(kit::label(frame, QStringLiteral("Label3_1"),
                          QStringLiteral("Inserimento nuova Anagrafica fornitore"), {}),
               120, 120, 4485, 255);
    Label2_0 =
        kit::label(frame, QStringLiteral("Label2_0"), QStringLiteral("Codice fornitore"), {});
    kit::place(Label2_0, 240, 600, 1700, 255);
    TEXTFORN = addFrameBox(frame, QStringLiteral("TEXTFORN"), 3);
    kit::place(TEXTFORN, 2000, 570, 600, 285);
    // The key returned by MASCHERANUMERO replaces the typed one. The 3 agrees with the three
    // characters of the box, as the 5 does for the postcodes.
    TEXTFORN->setKeyPress([this](int &key) { key = MASCHERANUMERO(*TEXTFORN, key, 0, 0, 3, 0); });
    connect(TEXTFORN, &EntryBox::LostFocus, this, [this] { textFornLeft(); });
    const char *captions[] = {"Conferma inserimento", "&Annulla"};
    for (int i = 0; i < 2; ++i) {
        CmdInserimento[i] =
            kit::button(frame, kit::indexed(QStringLiteral("CmdInserimento"), i),
                        QString::fromLatin1(captions[i]), {240 + i * 2160, 1200, 2040, 450});
        hidesLookUpOnFocus(CmdInserimento[i]);
    }
    connect(CmdInserimento[0], &QPushButton::clicked, this,
            [this] { guarded([this] { confirmInsertion(); }); });
    // Cancelling needs nothing undone, since no row is added before the record page is stored.
    connect(CmdInserimento[1], &QPushButton::clicked, this, [this] { insertFrame()->hide(); });
}

void ANAGFORN::buildRecordPage()
{
    QGroupBox *page = recordPage();
    // MS Sans Serif 8 of the captions.
    const QFont sans = kit::sans(8);
    page->setFont(sans);
    kit::place(kit::label(page, QStringLiteral("Label1_3"),
                          QStringLiteral(" Anagrafica fornitore invio telematico (Intermediari)"),
                          {}),
               240, 60, 11265, 300);
    label3_0 = kit::label(page, QStringLiteral("label3_0"), QString(), {});
    label3_0->setFrameShape(QFrame::Box);
    kit::paint(label3_0, label3_0->palette().color(QPalette::WindowText),
               kit::vbColour(kit::colour::paleYellow));
    kit::place(label3_0, 240, 420, 11265, 330);

    Label4[3] = kit::label(page, QStringLiteral("Label4_3"), QStringLiteral("Tipo fornitore"), {});
    kit::place(Label4[3], 240, 930, 1500, 255);
    const char *types[] = {"Persona fisica", "Persona giuridica", "CAF"};
    // Left edge of the next option, in pixels: each option takes the width its own text asks for,
    // and the next starts 240 twips after it.
    int optionLeft = kit::pixelsX(1800);
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(types[i]), page);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setGeometry(optionLeft, kit::pixelsY(900), Option1[i]->sizeHint().width(),
                                kit::pixelsY(300));
        optionLeft += Option1[i]->width() + kit::pixelsX(240);
        // toggled also fires for the option being switched off; only the one going on may choose
        // the block.
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                guarded([this, i] { typeSwitch(i); });
        });
    }
    captions[25] = kit::label(page, QStringLiteral("testate3_23"),
                              QString::fromLatin1(senderBox(25).caption), {});
    kit::place(captions[25], 7000, 930, 1300, 255);
    // The fiscal code belongs to no block, so the loop over senderBoxes below skips it and its box
    // is made here.
    kit::place(addRecordBox(25, page, senderBox(25).width), 8400, 900, 1850, 285);

    QFont bold = sans;
    bold.setBold(true);
    bold.setUnderline(true);
    for (int b = 0; b < 3; ++b) {
        Label4[b] = kit::label(page, QStringLiteral("Label4_%1").arg(b),
                               QString::fromLatin1(blocks[b].heading), {});
        Label4[b]->setFont(bold);
        kit::place(Label4[b], 240, blocks[b].top, 3000, 255);
    }
    for (int top : {3000, 5260}) {
        auto *rule = new QFrame(page);
        rule->setFrameShape(QFrame::HLine);
        kit::place(rule, 240, top, 11265, 30);
    }

    // Each row runs left to right; a column is as wide as its box (and pop-up button) or its
    // caption, whichever is wider.
    const QFontMetrics captionMetrics(sans);
    // Next free left edge of each row, in pixels. Boxes of one row need not follow each other in
    // the table, as each row keeps its own position.
    int x[6] = {0, 0, 0, 0, 0, 0};
    for (int r = 0; r < 6; ++r)
        x[r] = kit::pixelsX(240);
    for (const SenderBox &b : senderBoxes) {
        if (b.block == 0)
            continue;
        EntryBox *box = addRecordBox(b.n, page, b.width);
        captions[b.n] = kit::label(page, QStringLiteral("label3_%1").arg(b.n),
                                   QString::fromLatin1(b.caption), {});
        const int top = kit::pixelsY(rowTops[b.row]);
        // Long boxes scroll rather than run off the page.
        const int boxWidth =
            kit::pixelsX(std::min(b.width * 96 + 160, b.width >= 40 ? 3300 : 5900));
        const int buttonWidth = kit::pixelsX(300);
        // The pop-up button stands against the right side of a province box, so both count towards
        // the column: 2 characters give 2 * 96 + 160 = 352 twips, and the button's 300 make 652.
        // If the caption is wider than that, the caption sets the column.
        int column = boxWidth + (b.kind == Kind::Province ? buttonWidth : 0);
        const int captionWidth = captionMetrics.horizontalAdvance(captions[b.n]->text()) + 4;
        column = std::max(column, captionWidth);
        captions[b.n]->setGeometry(x[b.row], top, captionWidth, kit::pixelsY(255));
        box->setGeometry(x[b.row], top + kit::pixelsY(240), boxWidth, kit::pixelsY(285));
        if (b.kind == Kind::Province) {
            // Finds the button that fills this box; a province box without an entry in
            // provinceLookUps would get no button, and its slot in CMDAPRILIST would stay null.
            for (const ProvinceLookUp &p : provinceLookUps) {
                if (p.box != b.n)
                    continue;
                CMDAPRILIST[p.button] = addLookUpButton(p.button, page);
                CMDAPRILIST[p.button]->setGeometry(x[b.row] + boxWidth, top + kit::pixelsY(240),
                                                   buttonWidth, kit::pixelsY(285));
            }
        }
        x[b.row] += column + kit::pixelsX(60);
    }
}

// Rebuilds the list from the table. Each sender's line must begin with its code, because
// listDoubleClicked and deleteSender cut the first three characters back out of it. A row whose
// FORN_1 is not 1, 2 or 3 gets no line.
void ANAGFORN::LISTAFORNITORI()
{
    List1->clear();
    List1->addItem(BANNER);
    db::Recordset &rs = RSANAFORNMAGNETICO;
    // With no rows the list holds just the insertion line, and moveFirst is not tried on an empty
    // table.
    if (rs.recordCount() == 0)
        return;
    rs.moveFirst();
    while (!rs.eof()) {
        const QString code = rs.text(QStringLiteral("CODFORNITORE"));
        const QString type = rs.text(QStringLiteral("FORN_1"));
        const auto field = [&rs](int n) { return vb::Trim(rs.text(fieldName(n))); };
        if (type == QLatin1String("1"))
            List1->addItem(code + QLatin1Char(' ') + field(2) + QLatin1Char(' ') + field(3));
        else if (type == QLatin1String("2"))
            List1->addItem(code + QLatin1Char(' ') + field(12));
        else if (type == QLatin1String("3"))
            List1->addItem(code + QStringLiteral(" Caf sede di ") + field(21) + QLatin1Char(' ') +
                           field(23));
        rs.moveNext();
    }
}

// Also takes away the yellow left by an earlier refusal.
void ANAGFORN::clearBoxes()
{
    for (const SenderBox &b : senderBoxes) {
        setBlackOnWhite(Text1(b.n));
        Text1(b.n)->setText(emptyValue(b.kind));
    }
}

// Brings the page to the state of a new sender: empty boxes, no pending change and natural person
// chosen.
void ANAGFORN::PULISCICAMPI()
{
    clearBoxes();
    SWVARIAZ = 0;
    selectType(0);
}

// Shows the current row of RSANAFORNMAGNETICO without seeking it, so the caller must have found
// the row first. Colours and old values are cleared before anything is read.
void ANAGFORN::CARICADATI()
{
    clearBoxes();
    db::Recordset &rs = RSANAFORNMAGNETICO;
    for (const SenderBox &b : senderBoxes) {
        const QString value = rs.text(fieldName(b.n));
        QString shown;
        if (b.kind == Kind::Date) {
            // A row written without a birth date shows the empty date, not bare slashes.
            const QString date = value.isEmpty() ? QStringLiteral("00000000") : value;
            // The table holds year, month and day without separators: "19650328" gives "28", "03"
            // and "1965", shown as 28/03/1965. writeRecord does the reverse.
            shown = vb::Mid(date, 7, 2) + QLatin1Char('/') + vb::Mid(date, 5, 2) +
                    QLatin1Char('/') + vb::Mid(date, 1, 4);
        } else if (b.kind == Kind::Postcode) {
            // Restores leading zeros: "184" becomes "00000184" and its last five characters are
            // "00184". An empty field shows 00000.
            shown = vb::Right(QStringLiteral("00000") + value, 5);
        } else {
            shown = vb::Trim(value);
        }
        Text1(b.n)->setText(shown);
    }
    // Qt does not let the checked button of an exclusive group be unchecked directly, so
    // exclusivity is lifted for the moment; the blocked signals keep typeSwitch out of it. With no
    // option left on, a row of unknown type makes selectedType() return -1 instead of the previous
    // sender's type.
    for (QRadioButton *option : Option1) {
        option->setAutoExclusive(false);
        const QSignalBlocker quiet(option);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    const QString type = rs.text(QStringLiteral("FORN_1"));
    const auto field = [&rs](int n) { return vb::Trim(rs.text(fieldName(n))); };
    QString heading = QLatin1Char(' ') + rs.text(QStringLiteral("CODFORNITORE"));
    if (type == QLatin1String("1")) {
        selectType(0);
        heading += QLatin1Char(' ') + field(2) + QLatin1Char(' ') + field(3);
    } else if (type == QLatin1String("2")) {
        selectType(1);
        heading += QLatin1Char(' ') + field(12);
    } else if (type == QLatin1String("3")) {
        selectType(2);
        heading += QStringLiteral(" Caf sede di ") + field(21);
    }
    label3_0->setText(heading);
    rowLoaded();
    // Comes last, so that filling the boxes does not leave the freshly read row marked as changed.
    SWVARIAZ = 0;
}

// Checks the option with its signal blocked and then calls typeSwitch itself. The switch thus runs
// once in either case, including when the option was already on and Qt would emit no signal.
void ANAGFORN::selectType(int index)
{
    {
        const QSignalBlocker quiet(Option1[index]);
        Option1[index]->setChecked(true);
    }
    typeSwitch(index);
}

// Index of the chosen option, or -1 when none is on. Callers test for -1 before using it as an
// index into blocks or adding 1 for FORN_1.
int ANAGFORN::selectedType() const
{
    for (int i = 0; i < 3; ++i)
        if (Option1[i]->isChecked())
            return i;
    return -1;
}

// Disables the boxes of all three blocks, then enables the one asked for. The fiscal code, box 25,
// is left out because it serves every type. CONTROLLOCAMPI relies on the enabled state to tell
// which provinces to look up.
void ANAGFORN::enableBlock(int index)
{
    for (int n = 2; n <= 24; ++n) {
        Text1(n)->setEnabled(false);
        captions[n]->setEnabled(false);
    }
    for (QPushButton *button : CMDAPRILIST)
        button->setEnabled(false);
    for (int b = 0; b < 3; ++b)
        Label4[b]->setEnabled(b == index);
    // A button follows the box it fills: button 2 fills box 14, which lies within 12 to 20, so it
    // is enabled for blocks[1].
    for (const ProvinceLookUp &p : provinceLookUps)
        if (p.box >= blocks[index].first && p.box <= blocks[index].last)
            CMDAPRILIST[p.button]->setEnabled(true);
    for (int n = blocks[index].first; n <= blocks[index].last; ++n) {
        Text1(n)->setEnabled(true);
        captions[n]->setEnabled(true);
    }
}

// Focus moves to the block's first box only when the page is on view; while a row is loaded behind
// the list, showRecordPage is given the box to start on.
void ANAGFORN::typeSwitch(int index)
{
    enableBlock(index);
    if (recordPage()->isVisible())
        Text1(blocks[index].first)->setFocus();
}

void ANAGFORN::recordKeyPress(int n, int &keyAscii)
{
    EntryBox *box = Text1(n);
    switch (senderBox(n).kind) {
    case Kind::Sex:
        // The box holds one character, so it is emptied first and the new letter takes the place
        // of the old.
        box->setText(QString());
        FILTRATASTO(keyAscii, QStringLiteral("MmFf "), 1);
        break;
    case Kind::Date:
        // The mask works on the box itself; the key is then set to 0 so that it is not entered a
        // second time.
        MASCHERADATA(*box, keyAscii);
        keyAscii = 0;
        break;
    case Kind::Postcode:
        keyAscii = MASCHERANUMERO(*box, keyAscii, 0, 0, 5, 0);
        break;
    default:
        upperCaseKey(keyAscii);
        break;
    }
}

// Completes a postcode to five digits, "184" becoming "00184", and checks the date of birth. Boxes
// of other kinds are left as typed.
void ANAGFORN::recordBoxLeft(int n)
{
    EntryBox *box = Text1(n);
    const Kind kind = senderBox(n).kind;
    if (kind == Kind::Postcode)
        box->setText(vb::Right(QStringLiteral("00000") + vb::Trim(box->text()), 5));
    else if (kind == Kind::Date)
        checkDateLeft(box, QStringLiteral("Data di nascita errata"));
}

// Checks run in a fixed order and stop at the first refusal: fiscal code present, boxes of the
// chosen type filled, form of the fiscal code, provinces known. SWESITO ends at 0 when the page is
// accepted and at 1 when it is refused.
void ANAGFORN::CONTROLLOCAMPI()
{
    SWESITO = 0;
    for (const SenderBox &b : senderBoxes)
        setBlackOnWhite(Text1(b.n));
    // Marks the box before the message opens, so the user sees which one is meant, and puts the
    // cursor there once it is closed.
    const auto fail = [this](EntryBox *box, const QString &message) {
        setBlackOnYellow(box);
        SWESITO = 1;
        MsgBox(message, vbInformation + vbOKOnly, caption());
        box->setFocus();
    };

    EntryBox *fiscal = Text1(25);
    const QString code = vb::Trim(fiscal->text());
    if (code.isEmpty()) {
        fail(fiscal, QStringLiteral("Inserire codice fiscale"));
        return;
    }

    const int type = selectedType();
    // Every box of the chosen block is compulsory; the other two blocks are not looked at. Without
    // a chosen type this step is passed over.
    if (type >= 0) {
        for (int n = blocks[type].first; n <= blocks[type].last; ++n) {
            const SenderBox &b = senderBox(n);
            const QString text = Text1(n)->text();
            // Zeros count as nothing entered: a postcode of 00000 has value 0 and is missing,
            // although its text is not blank.
            bool missing;
            if (b.kind == Kind::Postcode)
                missing = vb::Val(text) == 0;
            else if (b.kind == Kind::Date)
                missing = !vb::IsDate(text);
            else
                missing = vb::Trim(text).isEmpty();
            if (missing) {
                fail(Text1(n), captions[n]->text() + QStringLiteral(" - Dato obbligatorio"));
                return;
            }
        }
    }

    // The box is marked before the message or the question; after a Yes it stays yellow.
    if (!fiscalCodeFormAccepted(
            fiscal, code, code,
            {.caption = caption(), .yellowBeforeMessage = true, .focusBeforeMessage = true})) {
        SWESITO = 1;
        return;
    }

    // Boxes of the other types are disabled and may still hold text typed before the type was
    // changed. They are skipped, since writeRecord empties them anyway.
    for (int n : provinceBoxes) {
        EntryBox *box = Text1(n);
        if (!box->isEnabled() || vb::Trim(box->text()).isEmpty())
            continue;
        RSTABMIN_PROV.seek({box->text()});
        if (RSTABMIN_PROV.noMatch()) {
            fail(box, QStringLiteral("Provincia non valida"));
            return;
        }
    }
    SWESITO = 0;
}

// Stores the page under CODFORNCORRENTE. The seek comes first because it decides which row is
// edited; addsRow says whether a new one is needed, and only a new row has its key set.
void ANAGFORN::writeRecord()
{
    db::Recordset &rs = RSANAFORNMAGNETICO;
    const QString key = companyKey(CODFORNCORRENTE);
    rs.seek({key});
    db::PendingEditGuard guard(rs);
    if (addsRow(rs)) {
        rs.addNew();
        rs.setValue(QStringLiteral("CODFORNITORE"), key);
    } else {
        rs.edit();
    }
    // Options count from 0 and FORN_1 from 1, so CAF, option 2, is stored as "3". With no option
    // on, FORN_1 and the blocks stay as they are.
    const int type = selectedType();
    if (type >= 0) {
        rs.setValue(QStringLiteral("FORN_1"), QString::number(type + 1));
        // Only the block of the type is kept: the others go back to their empty values.
        for (const SenderBox &b : senderBoxes)
            if (b.block != 0 && b.block != type + 1)
                Text1(b.n)->setText(emptyValue(b.kind));
    }
    // All boxes are written, the emptied ones too: a legal person turned into a CAF loses its
    // stored FORN_12 to FORN_20.
    for (const SenderBox &b : senderBoxes) {
        const QString text = Text1(b.n)->text();
        // The date is turned round for storing: 28/03/1965 gives "1965", "03" and "28", hence
        // "19650328". An empty 00/00/0000 becomes "00000000", which CARICADATI shows as the empty
        // date again.
        QString value;
        if (b.kind == Kind::Date)
            value = vb::Mid(text, 7, 4) + vb::Mid(text, 4, 2) + vb::Mid(text, 1, 2);
        else if (b.kind == Kind::Postcode)
            value = vb::Right(QStringLiteral("00000") + vb::Trim(text), 5);
        else
            value = vb::Trim(text);
        rs.setValue(fieldName(b.n), value);
    }
    rs.update();
}

// Reads the stored row back, so that the page shows what the table now holds, the heading takes
// the sender's name and the blocks emptied by writeRecord agree with the table.
void ANAGFORN::afterStore()
{
    db::Recordset &rs = RSANAFORNMAGNETICO;
    rs.seek({companyKey(CODFORNCORRENTE)});
    if (rs.noMatch())
        return;
    CARICADATI();
    CODFORNCORRENTE = rs.text(QStringLiteral("CODFORNITORE"));
}

db::Recordset &ANAGFORN::registryTable()
{
    return RSANAFORNMAGNETICO;
}

// Remembers the code of the row the table stands on; seekPageKey uses it to come back to the same
// sender.
void ANAGFORN::takePageKey()
{
    CODFORNCORRENTE = RSANAFORNMAGNETICO.text(QStringLiteral("CODFORNITORE"));
}

void ANAGFORN::seekPageKey()
{
    RSANAFORNMAGNETICO.seek({companyKey(CODFORNCORRENTE)});
}

// Describes the pop-up for button n, from 0 to 4. All five show the same provinces and differ in
// their place and in the box that receives the choice.
RegistryWindow::LookUp ANAGFORN::lookUp(int n)
{
    LookUp look;
    for (const ProvinceLookUp &p : provinceLookUps) {
        if (p.button != n)
            continue;
        // frame takes left before top, while provinceLookUps lists top before left.
        look.frame = {2385, p.left, p.top, 3705};
        look.target = Text1(p.box);
    }
    look.caption = QStringLiteral(" Tabella province");
    look.codeWidth = 2;
    look.lines = provinceLines();
    return look;
}

// Hides an insertion in progress and allows deletion for a real sender, not for the insertion
// line. A null line means nothing is selected, and the button keeps its state.
void ANAGFORN::listClicked()
{
    insertFrame()->hide();
    const QString line = selectedLine(List1);
    if (!line.isNull())
        Cmdcancella->setEnabled(line != BANNER);
}

// The insertion line opens the small frame for a new code; any other line opens the sender whose
// code it starts with.
void ANAGFORN::listDoubleClicked()
{
    insertFrame()->hide();
    const QString line = selectedLine(List1);
    if (vb::Trim(line).isEmpty())
        return;
    if (line == BANNER) {
        TEXTFORN->setText(QString());
        setBlackOnWhite(TEXTFORN);
        insertFrame()->show();
        TEXTFORN->setFocus();
        PULISCICAMPI();
        return;
    }
    // Relies on the line format of LISTAFORNITORI, where the code fills the first three
    // characters.
    CODFORNCORRENTE = vb::Left(line, 3);
    RSANAFORNMAGNETICO.seek({companyKey(CODFORNCORRENTE)});
    if (RSANAFORNMAGNETICO.noMatch())
        return;
    // PULISCICAMPI is needed although CARICADATI clears the boxes too: it enables the natural
    // person's block. A row of unknown type then still has box 2 enabled, which is where the
    // fallback to block 0 below puts the cursor.
    PULISCICAMPI();
    CARICADATI();
    // The page opens on the first box of the sender's type.
    showRecordPage(false, Text1(blocks[std::max(selectedType(), 0)].first));
}

// Brings the code to the form used as key in the table. It can run twice on the same text, on
// leaving the box and again on confirming, so companyKey must accept its own result.
void ANAGFORN::textFornLeft()
{
    TEXTFORN->setText(companyKey(TEXTFORN->text()));
}

void ANAGFORN::confirmInsertion()
{
    // The code as leaving its box makes it, also when the button was reached without leaving it.
    textFornLeft();
    // An empty code and one made of zeros both have value 0 and are refused.
    if (vb::Val(vb::Trim(TEXTFORN->text())) == 0) {
        MsgBox(QStringLiteral("Inserire ") + Label2_0->text(), vbInformation + vbOKOnly, caption());
        markRefused(TEXTFORN);
        return;
    }
    // Without this search the record page would open as new for a code that already has a row.
    RSANAFORNMAGNETICO.seek({companyKey(TEXTFORN->text())});
    if (!RSANAFORNMAGNETICO.noMatch()) {
        MsgBox(QStringLiteral("Attenzione !!! Anagrafica fornitore gia' presente."),
               vbCritical + vbOKOnly, caption());
        markRefused(TEXTFORN);
        return;
    }
    // From here on the code lives in CODFORNCORRENTE, from which writeRecord makes the new row's
    // key; the table itself is not touched yet.
    CODFORNCORRENTE = TEXTFORN->text();
    showRecordPage(true, Text1(25));
    // Agrees with the type PULISCICAMPI chose when the insertion line was double-clicked.
    enableBlock(0);
    // The heading names the code until the first store names the sender.
    label3_0->setText(QLatin1Char(' ') + CODFORNCORRENTE);
}

// Gives a line of List1 made current by the program the same effect on the delete button as a
// click; other lists are ignored.
void ANAGFORN::lineMadeCurrent(QListWidget *list)
{
    if (list == List1)
        listClicked();
}

// Deletes the selected sender after two separate confirmations; a No to either leaves the table
// untouched.
void ANAGFORN::deleteSender()
{
    const QString line = selectedLine(List1);
    if (vb::Trim(line).isEmpty()) {
        MsgBox(QStringLiteral("Nessun sostituto selezionato per la cancellazione"),
               vbInformation + vbOKOnly, caption());
        return;
    }
    // Taken from the line rather than from CODFORNCORRENTE, which still names the sender last
    // opened and may be a different one.
    const QString code = vb::Left(line, 3);
    RISPOSTA = MsgBox(vb::Trim(line) + CR + CR +
                          QStringLiteral("Vuoi cancellare il fornitore selezionato ?") + CR + CR,
                      vbYesNo + vbCritical, caption());
    if (RISPOSTA != vbYes) {
        SWVARIAZ = 0;
        return;
    }
    RISPOSTA = MsgBox(QStringLiteral("Il fornitore selezionato sara' definitivamente cancellato") +
                          CR + CR + QStringLiteral("Proseguo ???"),
                      vbYesNo + vbCritical, caption());
    if (RISPOSTA != vbYes) {
        SWVARIAZ = 0;
        return;
    }
    kit::BusyCursor busy;
    RSANAFORNMAGNETICO.seek({code});
    if (!RSANAFORNMAGNETICO.noMatch()) {
        RSANAFORNMAGNETICO.deleteRecord();
        // The list is rebuilt before the closing message, so the deleted sender is already gone
        // from it when the user reads that.
        rebuildWithFocus(List1, [this] { LISTAFORNITORI(); });
        SWVARIAZ = 0;
        MsgBox(QStringLiteral("Cancellazione effettuata"), vbInformation + vbOKOnly, caption());
    }
}

} // namespace registries
