#include "prev/recovery_window.h"

#include "common.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "platform/printer.h"
#include "ui/check_box.h"
#include "designed_label.h"
#include "ui/kit.h"
#include "vb.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace platform;

namespace utilities {

namespace {

// The labels of the window: where they stand, their colours (0 for none), font and frame.
struct LabelDesign
{
    const char *name;
    int container; // 0 the main frame, 1 the counters, 2 the progress frame
    kit::Twips place;
    const char *text;
    unsigned foreground;
    unsigned background;
    const char *font;
    double size;
    bool border;
    bool centred;
};

constexpr unsigned NONE = NO_BACKGROUND;

// Colours as the designs give them, &H00BBGGRR&. The two heading boxes take Courier a size
// smaller than the designs, so that the sender heading shows whole.
constexpr LabelDesign labels[] = {
    {"Label1_0", 0, {210, 330, 11385, 345}, "", 0x800000, NONE, "MS Sans Serif", 9.75, true, false},
    {"Label1_3",
     0,
     {180, 810, 6675, 285},
     "",
     0x000000,
     0xC0FFFF,
     "Courier New",
     9,
     true,
     false},
    {"Label1_1",
     0,
     {180, 1170, 6675, 285},
     "",
     0x000000,
     0xFFFFFF,
     "Courier New",
     9,
     true,
     false},
    {"Label1_2",
     0,
     {7140, 990, 4185, 1095},
     "",
     0x0000C0,
     NONE,
     "MS Sans Serif",
     9.75,
     false,
     true},
    {"Label1_4",
     0,
     {7170, 2190, 4185, 1035},
     "",
     0x0000C0,
     NONE,
     "MS Sans Serif",
     9.75,
     false,
     true},
    {"Label1_5",
     0,
     {7200, 3360, 4185, 1515},
     "",
     0x0000C0,
     NONE,
     "MS Sans Serif",
     9.75,
     false,
     true},
    {"Label5",
     1,
     {60, 150, 3195, 315},
     " Anagrafiche da importare :",
     0x000000,
     0xC0FFFF,
     "MS Sans Serif",
     9.75,
     true,
     false},
    {"Label8",
     1,
     {3300, 150, 645, 315},
     " 0",
     0x000000,
     0xFFFFFF,
     "MS Sans Serif",
     9.75,
     true,
     true},
    {"Label6",
     1,
     {60, 600, 3195, 315},
     " Anagrafiche Importate :",
     0x000000,
     0xC0FFC0,
     "MS Sans Serif",
     9.75,
     true,
     false},
    {"Label9",
     1,
     {3300, 600, 645, 315},
     " 0",
     0x000000,
     0xFFFFFF,
     "MS Sans Serif",
     9.75,
     true,
     true},
    {"Label7",
     1,
     {60, 960, 3195, 315},
     " Anagrafiche scartate :",
     0x000000,
     0x8080FF,
     "MS Sans Serif",
     9.75,
     true,
     false},
    {"Label10",
     1,
     {3300, 960, 645, 315},
     " 0",
     0x000000,
     0xFFFFFF,
     "MS Sans Serif",
     9.75,
     true,
     true},
    {"Label2", 2, {90, 510, 5415, 345}, "", 0x000000, 0xFFFFFF, "MS Sans Serif", 9.75, true, true},
    {"Label4", 2, {90, 900, 5415, 345}, "", 0x000000, 0xC0FFFF, "MS Sans Serif", 9.75, true, true},
};

const QString DASHES = QString(80, QLatin1Char('-'));

} // namespace

QString previousYearDatabasePath()
{
    return findFile(DIRARCHIVI,
                    QStringLiteral("Z770") + tx::ANNOPRECEDENTE + QStringLiteral(".MDB"));
}

RecoveryWindow::RecoveryWindow(const RecoveryDesign &design, QWidget *parent)
    : TaskWindow(vb::Trim(QString::fromUtf8(design.ownTitle)), parent), plan(design)
{
    setObjectName(QString::fromLatin1(design.windowName));
    buildWindow();
}

void RecoveryWindow::buildWindow()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    FrmSelezione =
        kit::frame(central, QStringLiteral("FrmSelezione"), {}, {60, 30, 11745, 8205}, font());
    auto *Frame1 =
        kit::frame(FrmSelezione, QStringLiteral("Frame1"), {}, {7260, 5460, 4035, 1365}, font());
    List1 = kit::list(FrmSelezione, QStringLiteral("List1"), {180, 1470, 6675, 5310});
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    auto *Shape1 = new QFrame(FrmSelezione);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    kit::place(Shape1, {6960, 840, 4575, 4275});
    Shape1->setStyleSheet(QStringLiteral("border: 1px solid #808080;"));
    FrmAvanzamento = kit::frame(FrmSelezione, QStringLiteral("FrmAvanzamento"), {},
                                {690, 2730, 5685, 1785}, font());
    FrmAvanzamento->hide();

    QWidget *containers[] = {FrmSelezione, Frame1, FrmAvanzamento};
    QLabel *made[std::size(labels)] = {};
    for (size_t i = 0; i < std::size(labels); ++i)
        made[i] = makeLabel(containers[labels[i].container], labels[i]);
    const auto label = [&](const char *name) {
        for (size_t i = 0; i < std::size(labels); ++i)
            if (qstrcmp(labels[i].name, name) == 0)
                return made[i];
        return static_cast<QLabel *>(nullptr);
    };
    for (int i = 0; i < 6; ++i)
        Label1[i] = label(QStringLiteral("Label1_%1").arg(i).toLatin1().constData());
    Label1[1]->setText(QString::fromUtf8(plan.columnHeading));
    Label2 = label("Label2");
    Label2->setText(QString::fromUtf8(plan.progressCaption));
    Label4 = label("Label4");
    Label8 = label("Label8");
    Label9 = label("Label9");
    Label10 = label("Label10");

    List2 = kit::list(FrmSelezione, QStringLiteral("List2"), {7020, 5190, 4545, 255}, font());
    List2->hide();

    Check1 = new CheckBox(QString::fromUtf8(plan.checkDesign), FrmSelezione);
    Check1->setObjectName(QStringLiteral("Check1"));
    kit::place(Check1, {180, 7020, 4875, 195});
    Check1->setFont(kit::sans(8.25, true));
    Check1->setStyleSheet(QStringLiteral("color: #800000;"));
    connect(Check1, &CheckBox::Click, this, [this] { guarded([this] { checkClicked(); }); });

    cmduscita = kit::button(FrmSelezione, QStringLiteral("cmduscita_1"), QStringLiteral("Uscita"),
                            {7020, 7200, 2265, 855}, font());
    connect(cmduscita, &QPushButton::clicked, this, [this] { close(); });
    CmdImporta = kit::button(FrmSelezione, QStringLiteral("CmdImporta"),
                             QStringLiteral("Importa Anagrafiche"),
                             {plan.importLeft, 7200, 2265, 855}, font());
    connect(CmdImporta, &QPushButton::clicked, this, [this] { guarded([this] { copyRun(); }); });
}

void RecoveryWindow::guarded(const std::function<void()> &step)
{
    // The window cannot go on without its lists: say why and give the workstation back.
    if (!kit::guard(caption(), step))
        close();
}

void RecoveryWindow::load()
{
    commonStartUp();
    IMPOSTAFRAME();
    show();
    if (!controllo770AAPREC()) {
        close();
        return;
    }
    openDatabaseOrEnd(caption());
    try {
        APRIDB770AAPREC();
    } catch (const db::DbError &e) {
        // A damaged or foreign file: nothing is read from it and nothing written anywhere.
        CHIUDIDB770AAPREC();
        MsgBox(QStringLiteral("ATTENZIONE Il database del 770/") + tx::ANNOPRECEDENTE +
                   QStringLiteral(" Semplificato non e' leggibile") + CR + e.description() + CR +
                   CR + QStringLiteral("Impossibile continuare con l'importazione"),
               vbCritical + vbOKOnly, appTitle());
        close();
        return;
    }
    guarded([this] {
        APRITAB();
        afterTables();
        listRows();
    });
}

bool RecoveryWindow::controllo770AAPREC()
{
    if (ESISTEFILE(previousYearDatabasePath()))
        return true;
    MsgBox(QStringLiteral("ATTENZIONE Il database del 770/") + tx::ANNOPRECEDENTE +
               QStringLiteral(" Semplificato non esiste") + CR + CR +
               QStringLiteral("Impossibile continuare con l'importazione"),
           vbCritical + vbOKOnly, appTitle());
    return false;
}

void RecoveryWindow::APRIDB770AAPREC()
{
    DATABASE770AAPREC = db::Database::open(previousYearDatabasePath());
    RS770AAPREC = DATABASE770AAPREC.openTable(QString::fromLatin1(plan.table));
    RS770AAPREC.setIndex(QStringLiteral("CHIAVE"));
}

void RecoveryWindow::CHIUDIDB770AAPREC()
{
    // Last year's database is let go whatever became of its table; a failure is then told.
    std::exception_ptr failure;
    try {
        kit::closeTables({&RS770AAPREC});
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        DATABASE770AAPREC.close();
    } catch (const db::DbError &) {
        // Closing a database never opened is no failure.
    }
    if (failure)
        std::rethrow_exception(failure);
}

void RecoveryWindow::APRITAB()
{
    *plan.yearRecordset = DATABASE.openTable(QString::fromLatin1(plan.table));
    plan.yearRecordset->setIndex(QStringLiteral("CHIAVE"));
}

void RecoveryWindow::CHIUDITAB()
{
    try {
        plan.yearRecordset->close();
    } catch (const db::DbError &) {
    }
}

void RecoveryWindow::closeTables()
{
    CHIUDITAB();
    // Last year's database is let go here too: the lock file beside it must not outlive us.
    CHIUDIDB770AAPREC();
}

void RecoveryWindow::IMPOSTAFRAME()
{
    static constexpr int order[] = {3, 2, 0, 4, 5};
    for (int i = 0; i < 5; ++i)
        Label1[order[i]]->setText(QString::fromUtf8(plan.hints[i]));
    CmdImporta->setEnabled(true);
    FrmSelezione->setTitle(QString());
    FrmSelezione->setVisible(true);
    kit::place(FrmSelezione, {60, 30, 11745, 8205});
}

void RecoveryWindow::addLine(const QString &text, const QString &key)
{
    auto *item = new QListWidgetItem(text, List1);
    item->setData(Qt::UserRole, key);
}

void RecoveryWindow::checkClicked()
{
    if (Check1->value() == 1) {
        List1->setEnabled(false);
        for (int i = 0; i < List1->count(); ++i) {
            List1->setCurrentRow(i, QItemSelectionModel::NoUpdate);
            List1->item(i)->setSelected(true);
        }
        Check1->setText(QString::fromUtf8(plan.checkTicked));
        List1->setEnabled(true);
    } else {
        Check1->setText(QString::fromUtf8(plan.checkUnticked));
        List1->clear();
        listRows();
    }
}

void RecoveryWindow::raise(QLabel *counter)
{
    counter->setText(QString::number(int(vb::Val(vb::Trim(counter->text()))) + 1));
    counter->repaint();
}

bool RecoveryWindow::seekAny(db::Recordset &rs, const QStringList &forms)
{
    for (const QString &form : forms) {
        rs.seek({form});
        if (!rs.noMatch())
            return true;
    }
    return false;
}

void RecoveryWindow::copyRun()
{
    const QString title = caption();
    List1->hide();
    int selected = 0;
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->isSelected())
            ++selected;
    Label8->setText(QLatin1Char(' ') + QString::number(selected));
    if (selected == 0) {
        MsgBox(QString::fromUtf8(plan.nothingSelected), vbInformation + vbOKOnly, title);
        List1->show();
        return;
    }
    List2->clear();
    FrmAvanzamento->show();

    db::Recordset &year = *plan.yearRecordset;
    try {
        // The rows of a run are added all or nothing: a failure half-way leaves this year's
        // registry as it was before the run.
        db::Transaction transaction(DATABASE);
        QStringList copied;
        for (int i = 0; i < List1->count(); ++i) {
            QListWidgetItem *line = List1->item(i);
            if (!line->isSelected())
                continue;
            const QString key = line->data(Qt::UserRole).toString();
            const QStringList forms = keyForms(key);
            if (!seekAny(RS770AAPREC, forms))
                continue;
            Label4->setText(rowInHand(RS770AAPREC));
            Label4->repaint();
            if (!seekAny(year, forms)) {
                year.addNew();
                year.setValue(QString::fromLatin1(plan.keyField), storedKey(key));
                for (int n = plan.firstField; n <= plan.lastField; ++n) {
                    const QString field =
                        QString::fromLatin1(plan.fieldPrefix) + QString::number(n);
                    year.setValue(field, RS770AAPREC.value(field));
                }
                try {
                    year.update();
                } catch (...) {
                    year.cancelUpdate();
                    throw;
                }
                copied << storedKey(key);
                raise(Label9);
            } else {
                List2->addItem(notCopiedLine(key, RS770AAPREC));
                raise(Label10);
            }
        }
        afterCopying(copied);
        transaction.commit();
    } catch (const std::exception &e) {
        // Nothing of the run was kept: the window goes back to waiting with the counters as
        // they are in this year's registry, and the user is told why.
        List2->clear();
        Label9->setText(QStringLiteral(" 0"));
        Label10->setText(QStringLiteral(" 0"));
        List1->show();
        FrmAvanzamento->hide();
        MsgBox(QStringLiteral("Importazione non effettuata: nessuna anagrafica importata") + CR +
                   CR + kit::describeError(e),
               vbCritical + vbOKOnly, title);
        return;
    }
    List1->show();
    FrmAvanzamento->hide();

    int leftOut = 0;
    for (int i = 0; i < List2->count(); ++i)
        if (!vb::Trim(List2->item(i)->text()).isEmpty())
            ++leftOut;
    if (leftOut > 0) {
        MsgBox(QStringLiteral("Importazione Completata. Verr\u00e0 stampata una lista delle "
                              "Anagrafiche non importate"),
               vbInformation + vbOKOnly, title);
        try {
            printNotCopied();
        } catch (const PrinterError &e) {
            try {
                printer().killDoc();
            } catch (...) {
            }
            MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(),
                   vbInformation + vbOKOnly, title);
        }
    } else {
        MsgBox(QStringLiteral("Importazione Completata"), vbInformation + vbOKOnly, title);
    }
    CHIUDIDB770AAPREC();
    close();
}

void RecoveryWindow::printNotCopied()
{
    Printer &p = printer();
    p.setJobName(QStringLiteral("anagrafiche_non_importate"));
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(12);
    p.setFontBold(true);
    p.print(DASHES);
    p.print(QStringLiteral("Lista Anagrafiche non importate nel ") + tx::MODELLO +
            QStringLiteral(" in quanto gi\u00e0 esistenti"));
    p.print(DASHES);
    p.setFontBold(false);
    p.print();
    p.setFontSize(10);
    for (int i = 0; i < List2->count(); ++i)
        p.print(List2->item(i)->text());
    p.setFontSize(12);
    p.setFontBold(true);
    p.print(DASHES);
    p.setFontBold(false);
    p.endDoc();
}

} // namespace utilities
