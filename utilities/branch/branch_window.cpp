#include "branch/branch_window.h"

#include "common.h"
#include "db/db_error.h"
#include "designed_label.h"
#include "loaded_copies.h"
#include "platform/dialogs.h"
#include "ui/kit.h"
#include "vb.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <optional>

using namespace platform;

namespace utilities {

namespace {

const QString CAPTION = QStringLiteral("Acccorpamento filiali");
const QString HINT_CHOOSE =
    QStringLiteral("Doppio click del mouse per selezionare azienda accorpatrice");
const QString HINT_BRANCHES =
    QStringLiteral("Evidenziare con un click del mouse le aziende che si intendono accorpare");
const QString PURPOSE = QStringLiteral(
    "Questo programma permette di far confluire le dichiarazioni di una o piu' aziende nella  "
    "dichiarazione dell'azienda accorpatrice selezionata");
const QString WAITING = QStringLiteral("Attendere prego......Elaborazione in corso");
constexpr unsigned BACKGROUND = kit::colour::taskBackground;
constexpr unsigned WINDOW = kit::colour::windowBackground;

// The labels of the window, one row each: where they stand, colours, font.
struct LabelDesign
{
    const char *name;
    kit::Twips place;
    const char *text;
    unsigned foreground;
    unsigned background;
    const char *font;
    double size;
    bool border;
    bool centred;
};

constexpr LabelDesign LABELS[] = {
    {"Label2_0",
     {210, 240, 1875, 315},
     " Azienda selezionata",
     0x800000,
     BACKGROUND,
     "MS Sans Serif",
     8.25,
     true,
     false},
    {"Label2_1",
     {2190, 240, 9375, 315},
     "",
     0x000080,
     BACKGROUND,
     "MS Sans Serif",
     8.25,
     true,
     false},
    {"Label1_0",
     {210, 750, 5415, 345},
     "Selezionare l'azienda accorpatrice",
     0x800000,
     BACKGROUND,
     "MS Sans Serif",
     9.75,
     true,
     true},
    {"Label1_4",
     {210, 1110, 5415, 285},
     " Azienda - Codice fiscale - Cognome/nome",
     0x000000,
     WINDOW,
     "Courier New",
     9.75,
     true,
     false},
    {"Label1_2",
     {6150, 720, 5415, 345},
     "Selezionare le aziende da accorpare",
     0x000080,
     BACKGROUND,
     "MS Sans Serif",
     9.75,
     true,
     true},
    {"Label1_1",
     {6150, 1080, 5415, 315},
     " Azienda - Codice fiscale - Cognome/nome",
     0x000000,
     WINDOW,
     "Courier New",
     9.75,
     true,
     false},
    {"Label4",
     {2340, 3930, 3465, 405},
     "",
     0x000080,
     BACKGROUND,
     "MS Sans Serif",
     8.25,
     false,
     false},
    {"Label3",
     {210, 4620, 11355, 945},
     "",
     0x0000C0,
     BACKGROUND,
     "MS Sans Serif",
     13.5,
     true,
     true},
};

// The grey separators: left, top, width, height (a line is one pixel thick).
constexpr kit::Twips SEPARATORS[] = {
    {210, 630, 11340, 0}, {210, 3750, 11340, 0}, {180, 4500, 11340, 0}, {5910, 630, 0, 3120}};

QListWidget *companyList(QWidget *parent, const char *name, const kit::Twips &at)
{
    auto *list = kit::list(parent, QString::fromLatin1(name), at);
    list->setSortingEnabled(true);
    return list;
}

// The line of a declaration in one of the lists, a cover page the reload loaded beside another of
// its fiscal code marked after its name.
QString listLine(QListWidget *list, db::Database &database, const db::Recordset &cover)
{
    const QString codazi = cover.text(QStringLiteral("CODAZI"));
    const QString cfd = cover.text(QStringLiteral("CFD"));
    return loadedcopy::listLine(list, database, codazi, cfd,
                                branch::companyLine(codazi, cfd, cover.text(QStringLiteral("FR_3")),
                                                    cover.text(QStringLiteral("FR_2")),
                                                    cover.text(QStringLiteral("FR_14"))));
}

} // namespace

FILIALI::FILIALI(QWidget *parent) : TaskWindow(vb::Trim(CAPTION), parent)
{
    setObjectName(QStringLiteral("FILIALI"));
    setStyleSheet(
        QStringLiteral("QMainWindow { background-color: %1; }").arg(kit::css(BACKGROUND)));
    auto *central = new QWidget(this);
    setCentralWidget(central);
    FrmSelezione = new QGroupBox(central);
    FrmSelezione->setObjectName(QStringLiteral("FrmSelezione"));

    QLabel *made[std::size(LABELS)] = {};
    for (size_t i = 0; i < std::size(LABELS); ++i)
        made[i] = makeLabel(FrmSelezione, LABELS[i]);
    Label2_1 = made[1];
    Label4 = made[6];
    Label3 = made[7];
    for (const kit::Twips &p : SEPARATORS) {
        auto *line = new QFrame(FrmSelezione);
        line->setGeometry(kit::pixels(p).adjusted(0, 0, p.width ? 0 : 1, p.height ? 0 : 1));
        line->setStyleSheet(QStringLiteral("background-color: #808080;"));
    }
    auto *Shape1 = new QFrame(FrmSelezione);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    kit::place(Shape1, {2250, 3840, 3675, 585});
    Shape1->setStyleSheet(QStringLiteral("border: 1px solid #808080;"));
    Shape1->lower();

    List1 = companyList(FrmSelezione, "List1", {210, 1440, 5415, 2160});
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List2 = companyList(FrmSelezione, "List2", {6150, 1440, 5415, 2160});
    List2->setSelectionMode(QAbstractItemView::MultiSelection);

    auto *cmduscita =
        kit::button(FrmSelezione, QStringLiteral("cmduscita_1"), QStringLiteral("Uscita"),
                    {210, 3840, 2025, 585}, FrmSelezione->font());
    Conferma = kit::button(FrmSelezione, QStringLiteral("Conferma"), QStringLiteral("Conferma"),
                           {5970, 3840, 2175, 585}, FrmSelezione->font());
    cmdselprec = kit::button(FrmSelezione, QStringLiteral("cmdselprec"),
                             QStringLiteral("Seleziona altra azienda accorpatrice"),
                             {8160, 3840, 3405, 585}, FrmSelezione->font());

    kit::onLineClick(List1, [this] { clickList1(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { dblClickList1(); });
    connect(cmdselprec, &QPushButton::clicked, this, [this] { clickCmdselprec(); });
    connect(Conferma, &QPushButton::clicked, this, [this] { clickConferma(); });
    connect(cmduscita, &QPushButton::clicked, this, [this] { close(); });
    IMPOSTAFRAME();
}

void FILIALI::load()
{
    commonStartUp();
    openDatabaseOrEnd(windowTitle());
    IMPOSTAFRAME();
    // A table that cannot be read stops the program: the window cannot work without it.
    if (!kit::guard(windowTitle(), [this] {
            APRITAB();
            LISTADICHIARAZIONI();
        })) {
        close();
        return;
    }
    show();
}

void FILIALI::APRITAB()
{
    RSFRONTESPIZIO = DATABASE.openTable(QStringLiteral("FRONTESPIZIO"));
    RSFRONTESPIZIO.setIndex(QStringLiteral("CHIAVE"));
}

void FILIALI::CHIUDITAB()
{
    kit::closeTables({&RSFRONTESPIZIO, &RSSQL1, &RSSQL2, &RSSQL3});
}

void FILIALI::closeTables()
{
    CHIUDITAB();
}

void FILIALI::IMPOSTAFRAME()
{
    Conferma->hide();
    cmdselprec->hide();
    FrmSelezione->setTitle(QString());
    FrmSelezione->show();
    kit::place(FrmSelezione, {120, 900, 11745, 5715});
    Label4->setText(HINT_CHOOSE);
    Label3->setText(PURPOSE);
    Label2_1->clear();
}

void FILIALI::LISTADICHIARAZIONI()
{
    List1->clear();
    // The table is read afresh, so that declarations deleted by a merge are gone.
    APRITAB();
    if (RSFRONTESPIZIO.recordCount() == 0)
        return;
    for (RSFRONTESPIZIO.moveFirst(); !RSFRONTESPIZIO.eof(); RSFRONTESPIZIO.moveNext())
        List1->addItem(listLine(List1, DATABASE, RSFRONTESPIZIO));
    List1->setCurrentRow(-1);
}

void FILIALI::LISTAFILIALI()
{
    List2->clear();
    if (RSFRONTESPIZIO.recordCount() == 0 || !List1->currentItem())
        return;
    const QString code = List1->currentItem()->text().left(3);
    for (RSFRONTESPIZIO.moveFirst(); !RSFRONTESPIZIO.eof(); RSFRONTESPIZIO.moveNext()) {
        const QString codazi = RSFRONTESPIZIO.text(QStringLiteral("CODAZI"));
        if (vb::Trim(codazi) == code)
            continue;
        List2->addItem(listLine(List2, DATABASE, RSFRONTESPIZIO));
    }
    List2->clearSelection();
}

void FILIALI::clickList1()
{
    if (!List1->currentItem())
        return;
    Label2_1->setText(QLatin1Char(' ') + vb::Trim(List1->currentItem()->text()));
    Label4->setText(HINT_CHOOSE);
    List2->clear();
}

void FILIALI::dblClickList1()
{
    if (!List1->currentItem() || vb::Trim(List1->currentItem()->text()).isEmpty())
        return;
    Conferma->show();
    cmdselprec->show();
    kit::guard(windowTitle(), [this] { LISTAFILIALI(); });
    // The branches are chosen next, before the absorbing company's list is locked under the
    // focus; with no branch to offer, the way back to another absorbing company.
    kit::giveFocus(List2->count() > 0 ? static_cast<QWidget *>(List2) : cmdselprec);
    List1->setEnabled(false);
    Label4->setText(HINT_BRANCHES);
}

void FILIALI::clickCmdselprec()
{
    List2->clear();
    List1->setEnabled(true);
    kit::guard(windowTitle(), [this] { LISTADICHIARAZIONI(); });
    // The next step is the choice of an absorbing company: the focus goes to its list, read
    // afresh with no current line, before the buttons that may hold it go.
    kit::giveFocus(List1);
    Conferma->hide();
    cmdselprec->hide();
    Label4->setText(HINT_CHOOSE);
    Label3->setText(PURPOSE);
}

void FILIALI::clickConferma()
{
    // Nothing escapes the click: a failure is told and the window goes on.
    kit::guard(windowTitle(), [this] { mergeRun(); });
}

void FILIALI::mergeRun()
{
    QList<branch::CompanyKey> branches;
    for (int i = 0; i < List2->count(); ++i)
        if (List2->item(i)->isSelected())
            branches.append(branch::keyFromLine(List2->item(i)->text()));
    if (branches.isEmpty()) {
        MsgBox(QStringLiteral("Nessuna azienda da accorpare e' stata selezionata "),
               vbInformation + vbOKOnly, windowTitle());
        LISTAFILIALI();
        return;
    }
    if (!List1->currentItem())
        return;
    const QString absorbingLine = List1->currentItem()->text();
    // A copy whose original nobody has told is told before the merge meets its rows.
    for (const branch::CompanyKey &company :
         QList<branch::CompanyKey>{branch::keyFromLine(absorbingLine)} + branches)
        if (!loadedcopy::settleOpen(DATABASE, windowTitle(), company.codazi, company.cfd,
                                    QStringLiteral("Accorpamento annullato: nessuna dichiarazione "
                                                   "e' stata modificata") +
                                        CR + CR + loadedcopy::openCopyRefused(company.codazi))) {
            clickCmdselprec();
            return;
        }
    // A copy takes in no declaration but its original: said before anything is asked.
    const QString copyOnly =
        branch::copyTakesOnlyItsOriginal(DATABASE, branch::keyFromLine(absorbingLine), branches);
    if (!copyOnly.isEmpty()) {
        MsgBox(copyOnly, vbExclamation + vbOKOnly, windowTitle());
        clickCmdselprec();
        return;
    }
    // A copy the reload made chosen to absorb its original: the clerk hears it before choosing
    // any row, and may go back to choose the original.
    const QString copyWarning =
        branch::copyAbsorbingWarning(DATABASE, branch::keyFromLine(absorbingLine), branches);
    if (!copyWarning.isEmpty() &&
        MsgBox(copyWarning, vbYesNo + vbExclamation + vbDefaultButton2, windowTitle()) != vbYes) {
        clickCmdselprec();
        return;
    }
    if (MsgBox(QStringLiteral("Attenzione !!!") + CR + CR +
                   QStringLiteral("Sei sicuro della variazione ?"),
               vbYesNo + vbInformation, windowTitle()) != vbYes) {
        clickCmdselprec();
        return;
    }

    std::optional<kit::BusyCursor> busy(std::in_place);
    Label3->setText(WAITING);
    Label3->repaint();
    const branch::CompanyKey absorbing = branch::keyFromLine(absorbingLine);
    CODAZIACCORPATRICE = absorbing.codazi;
    CFDACCORPATRICE = absorbing.cfd;
    // Rows of one key met under two company codes are shown to the clerk before anything
    // changes. While the clerk chooses nothing is being worked on: the window's banner and the
    // busy pointer wait for the answer, and come back only when the merge runs.
    const declrows::ChoiceAsk clerk = declrows::askClerk(windowTitle());
    const declrows::ChoiceAsk ask = [&](rowchoice::Choice &choice) {
        busy.reset();
        Label3->setText(PURPOSE);
        Label3->repaint();
        const bool confirmed = clerk(choice);
        if (confirmed) {
            busy.emplace();
            Label3->setText(WAITING);
            Label3->repaint();
        }
        return confirmed;
    };
    QString failure;
    branch::MergeOutcome outcome;
    try {
        outcome = branch::mergeBranches(DATABASE, absorbing, branches, totals, ask);
    } catch (const std::exception &e) {
        failure = kit::describeError(e);
    }
    busy.reset();
    Label3->setText(PURPOSE);
    Label3->repaint();

    if (!failure.isEmpty()) {
        // The run is all or nothing: the database is as it was before the click.
        MsgBox(QStringLiteral("Accorpamento non eseguito: nessuna dichiarazione e' stata "
                              "modificata") +
                   CR + CR + failure,
               vbCritical + vbOKOnly, windowTitle());
    } else if (outcome.stopped()) {
        MsgBox(QStringLiteral("Accorpamento annullato: nessuna dichiarazione e' stata "
                              "modificata"),
               vbInformation + vbOKOnly, windowTitle());
    } else if (!outcome.gone.isEmpty()) {
        // Gone before any row was shown: there is no choice whose rows changed.
        MsgBox(QStringLiteral("Accorpamento annullato: nessuna dichiarazione e' stata "
                              "modificata") +
                   CR + CR + outcome.gone.join(CR) + CR + CR +
                   QStringLiteral("Scegliere di nuovo le aziende dalla lista."),
               vbExclamation + vbOKOnly, windowTitle());
    } else if (!outcome.changed.isEmpty()) {
        MsgBox(QStringLiteral("Accorpamento annullato: nessuna dichiarazione e' stata "
                              "modificata") +
                   CR + CR + rowchoice::changedReport(outcome.changed),
               vbExclamation + vbOKOnly + msgListing, windowTitle());
    } else {
        const QString report = branch::mergeReport(outcome);
        MsgBox(QStringLiteral("Elaborazione terminata......") + CR + CR +
                   QStringLiteral("Le dichiarazioni delle aziende selezionate sono confluite") +
                   CR + QStringLiteral("nella dichiarazione dell'azienda accorpatrice :") + CR +
                   CR + absorbingLine + (report.isEmpty() ? QString() : CR + CR + report),
               vbInformation + vbOKOnly + (report.isEmpty() ? 0 : msgListing), windowTitle());
    }
    clickCmdselprec();
    // The absorbing company as the list reads it now: a copy the reload made is the file's no
    // longer once it absorbed a declaration that is not one.
    if (outcome.done)
        for (int i = 0; i < List1->count(); ++i) {
            const branch::CompanyKey listed = branch::keyFromLine(List1->item(i)->text());
            if (listed.codazi == absorbing.codazi && listed.cfd == absorbing.cfd)
                Label2_1->setText(QLatin1Char(' ') + vb::Trim(List1->item(i)->text()));
        }
}

} // namespace utilities
