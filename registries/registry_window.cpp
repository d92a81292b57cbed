#include "registry_window.h"

#include "common.h"
#include "db/database.h"
#include "db/db_error.h"
#include "loaded_copies.h"
#include "masks.h"
#include "platform/dialogs.h"
#include "registry_rules.h"
#include "ui/entry_box.h"
#include "ui/kit.h"
#include "vb.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <stdexcept>
#include <string>

using namespace platform;

namespace registries {

namespace {

QGroupBox *makeFrame(QWidget *parent, const char *name)
{
    QGroupBox *frame = kit::frame(parent, QString::fromLatin1(name), QString(), {}, kit::sans());
    frame->hide();
    return frame;
}

} // namespace

void setBlackOnWhite(QWidget *box)
{
    kit::paint(box, kit::colour::black, kit::colour::white);
}

void setBlackOnYellow(QWidget *box)
{
    kit::paint(box, kit::colour::black, kit::colour::yellow);
}

void markRefused(QWidget *box)
{
    setBlackOnYellow(box);
    box->setFocus();
}

bool isBlackOnYellow(const QWidget *box)
{
    // The colours the window gave the box: a disabled box shows its text greyed.
    return box->palette().color(QPalette::Active, QPalette::Base) ==
               kit::vbColour(kit::colour::yellow) &&
           box->palette().color(QPalette::Active, QPalette::Text) ==
               kit::vbColour(kit::colour::black);
}

QString selectedLine(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

RegistryWindow::RegistryWindow(const RegistryDesign &design, QWidget *parent)
    : TaskWindow(vb::Trim(QString::fromUtf8(design.ownTitle)), parent), plan(design)
{
    setObjectName(QString::fromLatin1(design.windowName));
    central = new QWidget(this);
    central->setObjectName(QStringLiteral("client"));
    setCentralWidget(central);

    FrmSelezione = makeFrame(central, plan.selectionPageName);
    FrmInserimento = makeFrame(FrmSelezione, plan.insertFrameName);
    kit::focusListOnHide(FrmInserimento, FrmSelezione);
    if (plan.hasCodeChangeFrame) {
        FrameCambiaCf = makeFrame(FrmSelezione, "FrameCambiaCf");
        kit::focusListOnHide(FrameCambiaCf, FrmSelezione);
    }
    if (plan.hasHeader)
        Frmtestata = makeFrame(central, "Frmtestata");
    Frmmoduli = makeFrame(central, "Frmmoduli_0");
    Frmmoduli->installEventFilter(this);
    Frmbottoni = makeFrame(central, "Frmbottoni");
    // The record page and its bar go with the focus on a button or in a box when the clerk goes
    // back to a list: the list shown takes it as they go, out of sight already, so that no check of
    // a box being left runs for a box the clerk is putting away.
    for (QWidget *area : {static_cast<QWidget *>(Frmmoduli), static_cast<QWidget *>(Frmbottoni)})
        kit::focusListOnHide(area, central);

    const TwipsRect &sel = plan.selectionPage;
    cmduscita1 =
        kit::button(FrmSelezione, QString::fromLatin1(plan.selectionExitName),
                    QStringLiteral("Uscita"), {sel.width - 1800, sel.height - 660, 1560, 450});
    connect(cmduscita1, &QPushButton::clicked, this, [this] { exitFromSelectionPage(); });

    cmdmemorizza =
        kit::button(Frmbottoni, QStringLiteral("cmdmemorizza"), QStringLiteral("Memorizza"), {});
    prevButton = kit::button(Frmbottoni, QString::fromLatin1(plan.previousName),
                             QString::fromUtf8(plan.previousCaption), {});
    succButton = kit::button(Frmbottoni, QString::fromLatin1(plan.nextName),
                             QString::fromUtf8(plan.nextCaption), {});
    cmdselprec = kit::button(Frmbottoni, QString::fromLatin1(plan.backName),
                             QString::fromUtf8(plan.backCaption), {});
    if (plan.otherBackName)
        otherBack = kit::button(Frmbottoni, QString::fromLatin1(plan.otherBackName),
                                QString::fromUtf8(plan.otherBackCaption), {});
    cmduscita0 =
        kit::button(Frmbottoni, QStringLiteral("cmduscita_0"), QStringLiteral("Uscita"), {});
    int left = plan.barLeft;
    for (QPushButton *b :
         {cmdmemorizza, prevButton, succButton, cmdselprec, otherBack, cmduscita0}) {
        if (!b)
            continue;
        kit::place(b, left, 270, plan.barButtonWidth, 450);
        hidesLookUpOnFocus(b);
        left += plan.barStep;
    }
    hidesLookUpOnFocus(cmduscita1);
    connect(cmdmemorizza, &QPushButton::clicked, this,
            [this] { guarded([this] { MEMORIZZADATI(); }); });
    connect(prevButton, &QPushButton::clicked, this,
            [this] { guarded([this] { moveTo(false); }); });
    connect(succButton, &QPushButton::clicked, this, [this] { guarded([this] { moveTo(true); }); });
    connect(cmdselprec, &QPushButton::clicked, this, [this] { guarded([this] { backToList(); }); });
    connect(cmduscita0, &QPushButton::clicked, this,
            [this] { guarded([this] { exitFromRecordPage(); }); });

    Framecodif = makeFrame(plan.lookUpOverRecordPage ? static_cast<QWidget *>(Frmmoduli) : central,
                           "Framecodif");
    LabTabmin = kit::label(Framecodif, QStringLiteral("LabTabmin"), QString(), {});
    LabTabmin->setAlignment(Qt::AlignCenter);
    ListTabmin = kit::lookUpList(Framecodif, QStringLiteral("ListTabmin"), {},
                                 [this](int row) { guarded([this, row] { chooseLookUp(row); }); });
    ListTabmin->installEventFilter(this);
}

RegistryWindow::~RegistryWindow()
{
    // Tearing the widgets down moves the focus about: no handler of a window that is going may
    // run on it.
    for (QObject *child : findChildren<QObject *>()) {
        child->disconnect(this);
        child->removeEventFilter(this);
    }
}

EntryBox *RegistryWindow::Text1(int n) const
{
    const auto found = recordBoxes.constFind(n);
    if (found == recordBoxes.constEnd())
        throw std::out_of_range("Text1(" + std::to_string(n) + ") is not a box of this page");
    return found.value();
}

void RegistryWindow::guarded(const std::function<void()> &handler)
{
    kit::guard(caption(), handler);
}

void RegistryWindow::load()
{
    commonStartUp();
    const QString title = caption();
    if (plan.databaseBeforeFrames) {
        openDatabaseOrEnd(title);
        IMPOSTAFRAME();
    } else {
        IMPOSTAFRAME();
        show();
        openDatabaseOrEnd(title);
    }
    try {
        if (plan.needsCoverPage) {
            CONTROLLAFRONTESPIZIO(vb::Trim(title));
            if (SWFRONTESPIZIO == 1) {
                close();
                return;
            }
        }
        APRITAB();
        firstList();
    } catch (const db::DbError &e) {
        // A year database without the registry's tables cannot be worked on: say so and go back.
        MsgBox(kit::describeError(e), vbCritical + vbOKOnly, title);
        close();
        return;
    }
    INDICELISTA = 0;
    SWVARIAZ = 0;
    SWESITO = 0;
    if (plan.databaseBeforeFrames)
        show();
    // The registry opens on its list, where the clerk chooses what to work on; left to the order
    // the controls were built in, the focus would open on "Uscita".
    kit::focusShownList(selectionPage());
}

void RegistryWindow::APRITAB()
{
    for (const RegistryTable &t : plan.tables) {
        *t.recordset = DATABASE.openTable(QString::fromLatin1(t.name));
        t.recordset->setIndex(QString::fromLatin1(t.index));
    }
}

void RegistryWindow::CHIUDITAB()
{
    for (const RegistryTable &t : plan.tables) {
        try {
            t.recordset->close();
        } catch (const db::DbError &e) {
            if (e.number() != db::ErrObjectNotSet)
                return;
        }
    }
}

void RegistryWindow::closeTables()
{
    try {
        CHIUDITAB();
    } catch (...) {
    }
}

void RegistryWindow::IMPOSTAFRAME()
{
    struct Placed
    {
        QGroupBox *frame;
        const TwipsRect *rect;
        bool shown;
    };
    const Placed frames[] = {
        {Frmmoduli, &plan.recordPage, false},       {Frmbottoni, &plan.buttonBar, false},
        {Frmtestata, &plan.header, false},          {FrmSelezione, &plan.selectionPage, true},
        {FrmInserimento, &plan.insertFrame, false}, {FrameCambiaCf, &plan.codeChangeFrame, false},
    };
    for (const Placed &p : frames) {
        if (!p.frame)
            continue;
        p.frame->setTitle(QString());
        kit::place(p.frame, *p.rect);
        p.frame->setVisible(p.shown);
    }
    // The insert and code-change frames open over the hints of the selection page.
    FrmInserimento->raise();
    if (FrameCambiaCf)
        FrameCambiaCf->raise();
    Framecodif->hide();
    framesPlaced();
}

void RegistryWindow::MESSAGGIOVARIAZ()
{
    RISPOSTA = askToSaveChanges(caption());
    if (RISPOSTA == vbYes) {
        MEMORIZZADATI();
        if (SWESITO != 1)
            SWVARIAZ = 0;
    } else if (RISPOSTA == vbNo) {
        SWVARIAZ = 0;
    }
}

bool RegistryWindow::leaveRecordPage()
{
    if (SWVARIAZ != 1)
        return true;
    MESSAGGIOVARIAZ();
    if (RISPOSTA == vbYes)
        return SWESITO != 1;
    if (RISPOSTA == vbNo) {
        SWESITO = 0;
        SWVARIAZ = 0;
        return true;
    }
    return false;
}

void RegistryWindow::MEMORIZZADATI()
{
    CONTROLLOCAMPI();
    if (SWESITO == 1)
        return;
    // What a new row was to stand under, where it went meanwhile: the box that says so.
    QString ownerGone;
    try {
        // The row is read again under the write lock the store holds to its end: what another
        // program wrote after the page loaded it is never written over.
        db::Transaction transaction(DATABASE);
        if (SWNUOVO != 1)
            loadedRow.checkUnchanged(DATABASE);
        else
            ownerGone = newRowOwnerGone();
        if (ownerGone.isEmpty()) {
            writeRecord();
            transaction.commit();
        }
    } catch (const std::exception &e) {
        if (!kit::isRefusedStore(e))
            throw;
        // Nothing is stored.
        SWESITO = 1;
        storeRefused();
        return;
    }
    if (!ownerGone.isEmpty()) {
        // Nothing is stored, and the page has no company to be stored under any more.
        SWESITO = 1;
        MsgBox(ownerGone, vbExclamation + vbOKOnly, caption());
        SWVARIAZ = 0;
        returnToDeclarations();
        return;
    }
    SWVARIAZ = 0;
    if (SWNUOVO == 1) {
        SWNUOVO = 0;
        setMoveButtonsEnabled(true);
    }
    afterStore();
}

void RegistryWindow::storeRefused()
{
    if (!pageRowStands()) {
        leaveGoneRow();
        return;
    }
    const auto reload = [this] {
        // The row may have gone while the box waited.
        if (!pageRowStands()) {
            leaveGoneRow();
            return;
        }
        afterStore();
        SWVARIAZ = 0;
        // A new key another program stored meanwhile: its row is the page's from now on.
        if (SWNUOVO == 1) {
            SWNUOVO = 0;
            setMoveButtonsEnabled(true);
        }
    };
    // The row under the page's key is not the one the page loaded: it was deleted and made again.
    if (SWNUOVO != 1 && loadedRow.madeAgain(DATABASE))
        kit::refusedMadeAgain(caption(), reload);
    else
        kit::refusedStore(caption(), true, reload);
}

bool RegistryWindow::pageRowStands()
{
    seekPageKey();
    return !registryTable().noMatch();
}

void RegistryWindow::leaveGoneRow()
{
    // Nothing stands under the page's key to load or to store into: the page gives way to the
    // list, which no longer holds the row. A row another program moved to another company code is
    // told where it went.
    const QString movedTo = loadedRow.movedTo(DATABASE);
    kit::refusedStore(caption(), false, {}, movedTo);
    SWVARIAZ = 0;
    loadedRow.forget();
    // A row moved to another company went with its company (a merge): the company's list, read
    // again, would be empty or gone; the declarations' list shows where things stand now.
    if (movedTo.isEmpty())
        returnToRebuiltSelection();
    else
        returnToDeclarations();
}

void RegistryWindow::rowLoaded()
{
    loadedRow.take(plan.storedRow, registryTable(), DATABASE);
}

bool RegistryWindow::addsRow(const db::Recordset &rs) const
{
    // A new key another program stored while the clerk typed: writing the page into that row would
    // write over what the other program stored, which the page never showed.
    if (!rs.noMatch()) {
        if (SWNUOVO == 1)
            db::raise(db::ErrWriteConflict);
        return false;
    }
    if (SWNUOVO != 1)
        db::raise(db::ErrRecordDeleted);
    return true;
}

void RegistryWindow::RITORNASELEZDIC()
{
    buildList();
    FrmInserimento->hide();
    FrmSelezione->show();
    Frmmoduli->hide();
    Frmbottoni->hide();
    if (Frmtestata)
        Frmtestata->hide();
    hideLookUp();
    // The rebuilt list has no line chosen: it holds the focus with none current.
    kit::giveFocus(kit::shownList(FrmSelezione));
}

void RegistryWindow::showRecordPage(bool newKey, QWidget *first)
{
    SWNUOVO = newKey ? 1 : 0;
    if (newKey)
        loadedRow.forget();
    setMoveButtonsEnabled(!newKey);
    Frmmoduli->show();
    Frmbottoni->show();
    if (Frmtestata)
        Frmtestata->show();
    // The page's first box takes the focus before the selection goes, so that the focus passes
    // through no hidden control on the way.
    kit::giveFocus(first);
    hideSelection();
}

void RegistryWindow::focusLine(QListWidget *list, const QString &start)
{
    if (!list)
        return;
    kit::giveFocus(list, kit::rowStarting(list, start));
    if (focusWidget() == list)
        lineMadeCurrent(list);
}

void RegistryWindow::rebuildWithFocus(QListWidget *list, const std::function<void()> &rebuild)
{
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
    rebuild();
    focusLine(list, QString());
}

void RegistryWindow::hideSelection()
{
    FrmSelezione->hide();
}

void RegistryWindow::setMoveButtonsEnabled(bool enabled)
{
    prevButton->setEnabled(enabled);
    succButton->setEnabled(enabled);
}

void RegistryWindow::backToList()
{
    if (!leaveRecordPage())
        return;
    returnToSelection();
}

void RegistryWindow::exitFromRecordPage()
{
    if (leaveRecordPage())
        close();
}

void RegistryWindow::exitFromSelectionPage()
{
    SWVARIAZ = 0;
    close();
}

void RegistryWindow::moveTo(bool next)
{
    if (!leaveRecordPage())
        return;
    if (plan.moveModel == MoveModel::Table)
        moveInTable(next);
    else
        moveInList(next);
}

void RegistryWindow::moveInTable(bool next)
{
    db::Recordset &rs = registryTable();
    if (next ? !rs.eof() : !rs.bof()) {
        if (next)
            rs.moveNext();
        else
            rs.movePrevious();
    }
    if (next ? rs.eof() : rs.bof()) {
        MsgBox(next ? QStringLiteral("Ultima Anagrafica") : QStringLiteral("Prima Anagrafica"),
               vbInformation + vbOKOnly, caption());
        seekPageKey();
    } else {
        takePageKey();
        seekPageKey();
    }
    IMPOSTATESTATA();
    PULISCICAMPI();
    CARICADATI();
}

void RegistryWindow::moveInList(bool next)
{
    QListWidget *list = walkList();
    if (!list)
        return;
    const int row = list->currentRow();
    const int last = list->count() - 1;
    if (next ? row >= last : row <= 1) {
        MsgBox(walkEndMessage(next), vbInformation + vbOKOnly, caption());
        return;
    }
    int target = next ? row + 1 : row - 1;
    if (isNoteLine(list->item(target)->text())) {
        if (next && target == last) {
            list->setCurrentRow(target);
            MsgBox(walkEndMessage(true), vbInformation + vbOKOnly, caption());
            return;
        }
        target = next ? target + 1 : target - 1;
    }
    list->setCurrentRow(target);
    openWalkedLine(list->item(target)->text());
}

EntryBox *RegistryWindow::addRecordBox(int n, QWidget *parent, int maxLength)
{
    auto *box = new EntryBox(parent);
    box->setObjectName(kit::indexed(QStringLiteral("Text1"), n));
    box->setMaxLength(maxLength);
    box->setFont(kit::courier());
    setBlackOnWhite(box);
    box->setKeyPress([this, n](int &keyAscii) {
        SWVARIAZ = 1;
        recordKeyPress(n, keyAscii);
    });
    connect(box, &EntryBox::Change, this, [box] { setBlackOnWhite(box); });
    connect(box, &EntryBox::GotFocus, this, [this, box, n] {
        box->setSelStart(n == plan.dateBox ? 0 : int(box->text().size()));
        hideLookUp();
    });
    connect(box, &EntryBox::LostFocus, this, [this, box, n] {
        if (!box->focusedByLookUp())
            guarded([this, n] { recordBoxLeft(n); });
    });
    recordBoxes.insert(n, box);
    return box;
}

EntryBox *RegistryWindow::addFrameBox(QWidget *parent, const QString &name, int maxLength)
{
    auto *box = new EntryBox(parent);
    box->setObjectName(name);
    box->setFont(kit::courier());
    box->setMaxLength(maxLength);
    setBlackOnWhite(box);
    box->setKeyPress(upperCaseKey);
    connect(box, &EntryBox::Change, this, [box] { setBlackOnWhite(box); });
    connect(box, &EntryBox::GotFocus, this, [this, box] {
        box->setSelStart(int(box->text().size()));
        hideLookUp();
    });
    return box;
}

EntryBox *RegistryWindow::addCodeBox(QWidget *parent, const QString &name)
{
    EntryBox *box = addFrameBox(parent, name, 3);
    box->setKeyPress([box](int &key) { key = MASCHERANUMERO(*box, key, 0, 0, 3, 0); });
    connect(box, &EntryBox::LostFocus, this, [box] {
        // A box the user never entered stays as it is: an empty one is still missing, not "000".
        if (!box->focusedByLookUp())
            box->setText(companyKey(box->text()));
    });
    return box;
}

QPushButton *RegistryWindow::addLookUpButton(int n, QWidget *parent)
{
    auto *button = kit::button(parent, kit::indexed(QStringLiteral("CMDAPRILIST"), n),
                               QStringLiteral("..."), {});
    connect(button, &QPushButton::clicked, this,
            [this, n] { guarded([this, n] { openLookUp(n); }); });
    return button;
}

void RegistryWindow::choosesOnSelection(QListWidget *list, const std::function<void()> &click,
                                        bool focusOnly)
{
    connect(list, &QListWidget::itemClicked, this, [this, click] { guarded(click); });
    connect(list, &QListWidget::itemSelectionChanged, this, [this, list, click, focusOnly] {
        if ((!focusOnly || list->hasFocus()) && !list->selectedItems().isEmpty())
            guarded(click);
    });
}

void RegistryWindow::hidesLookUpOnFocus(QWidget *control)
{
    control->installEventFilter(this);
}

void RegistryWindow::hideLookUp()
{
    kit::dismissLookUp(Framecodif, ListTabmin, lookUpTarget);
}

void RegistryWindow::openLookUp(int n)
{
    if (!lookUpAllowed(n))
        return;
    if (n == INDICELISTA && !Framecodif->isHidden()) {
        hideLookUp();
        return;
    }
    INDICELISTA = n;
    ListTabmin->clear();
    Framecodif->setTitle(QString());
    const LookUp look = lookUp(n);
    if (!look.shown) {
        hideLookUp();
        return;
    }
    kit::place(Framecodif, look.frame);
    const int inner = look.frame.width - 100;
    kit::place(LabTabmin, 50, 240, inner, 255);
    kit::place(ListTabmin, 50, 540, inner, look.frame.height - 600);
    for (int i = 0; i < look.lines.size(); ++i)
        ListTabmin->addItem(loadedcopy::markedLine(ListTabmin, look.lines[i], look.marks.value(i)));
    LabTabmin->setText(look.caption);
    lookUpCodeWidth = look.codeWidth;
    lookUpTarget = look.target;
    kit::showLookUp(Framecodif, ListTabmin, lookUpTarget);
}

void RegistryWindow::chooseLookUp(int row)
{
    if (!lookUpTarget)
        return;
    if (row >= 0) {
        // A long description goes on over continuation lines whose code columns are blank: they
        // stand for the code of the line they continue.
        while (row > 0 &&
               vb::Trim(vb::Left(ListTabmin->item(row)->text(), lookUpCodeWidth)).isEmpty())
            --row;
        lookUpTarget->setText(lookUpValue(INDICELISTA, ListTabmin->item(row)->text()));
        if (plan.choiceChangesOnlyOnRecordPage)
            SWVARIAZ = FrmSelezione->isHidden() ? 1 : 0;
        else
            SWVARIAZ = 1;
    }
    leaveLookUp();
}

void RegistryWindow::leaveLookUp()
{
    // The box the look-up serves takes the focus, however the pop-up ended: hidden with the focus
    // in its list, the pop-up would pass it on to whatever follows the list, where the next key
    // would land unseen (the agents' list behind the insert frame, the sender type).
    kit::closeLookUp(Framecodif, lookUpTarget);
}

QString RegistryWindow::lookUpValue(int n, const QString &line) const
{
    Q_UNUSED(n)
    return vb::Trim(vb::Left(line, lookUpCodeWidth));
}

bool RegistryWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListTabmin && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            leaveLookUp();
            return true;
        }
    } else if (watched == Frmmoduli && event->type() == QEvent::MouseButtonPress) {
        hideLookUp();
    } else if (event->type() == QEvent::FocusIn && qobject_cast<QPushButton *>(watched)) {
        hideLookUp();
    }
    return TaskWindow::eventFilter(watched, event);
}

bool typedDateWrong(const QString &text)
{
    const QString date = vb::Trim(text);
    return date != QLatin1String("00/00/0000") && isWrongDate(date);
}

void RegistryWindow::checkDateLeft(EntryBox *box, const QString &message)
{
    if (!QApplication::focusWidget() || !recordPage()->isVisible())
        return;
    if (typedDateWrong(box->text())) {
        MsgBox(message, vbInformation + vbOKOnly, caption());
        setBlackOnYellow(box);
        box->setFocus();
    }
}

QStringList RegistryWindow::provinceLines()
{
    QStringList lines;
    db::Recordset &rs = RSTABMIN_PROV;
    if (rs.recordCount() == 0)
        return lines;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        lines << rs.text(QStringLiteral("codprov")) + QLatin1Char(' ') +
                     vb::Trim(rs.text(QStringLiteral("descprov")));
    return lines;
}

} // namespace registries
