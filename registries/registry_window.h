#pragma once

#include "db/recordset.h"
#include "loaded_row.h"
#include "ui/kit.h"
#include "ui/task_window.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>

class EntryBox;
class QFont;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace registries {

// A place and size in twips, in the order the window designs list them.
struct TwipsRect
{
    int height = 0;
    int left = 0;
    int top = 0;
    int width = 0;

    operator kit::Twips() const { return {left, top, width, height}; }
};

// One table a registry window opens at load: its name, the index it walks and seeks by, and the
// shared recordset variable that keeps it.
struct RegistryTable
{
    const char *name;
    const char *index;
    db::Recordset *recordset;
};

// How "previous" and "next" walk: through the registry table in its key order, or through the
// lines of the list the user chose from.
enum class MoveModel { Table, List };

// What distinguishes one registry window from the others, as data. The window's own procedures
// (list, page, checks, store, look-ups) are the virtual hooks of RegistryWindow.
struct RegistryDesign
{
    const char *windowName = nullptr;
    const char *ownTitle = nullptr;
    bool needsCoverPage = false;
    bool databaseBeforeFrames = false;
    std::span<const RegistryTable> tables = {};
    TwipsRect recordPage = {};
    TwipsRect buttonBar = {};
    TwipsRect selectionPage = {};
    TwipsRect insertFrame = {};
    bool hasHeader = false;
    TwipsRect header = {};
    bool hasCodeChangeFrame = false;
    TwipsRect codeChangeFrame = {};
    const char *previousName = nullptr;
    const char *previousCaption = nullptr;
    const char *nextName = nullptr;
    const char *nextCaption = nullptr;
    const char *backCaption = nullptr;
    int dateBox = 0;
    MoveModel moveModel = MoveModel::Table;
    // A code chosen into a box of the insert frame is not a change of the record page.
    bool choiceChangesOnlyOnRecordPage = false;

    // Names of the skeleton's own controls, for a registry whose window names them otherwise.
    const char *selectionPageName = "FrmSelezione";
    const char *insertFrameName = "FrmInserimento";
    const char *selectionExitName = "cmduscita_1";
    const char *backName = "cmdselprec";
    // A second way back from the record page, to a selection page before the list: the button
    // stands right of the first and the registry connects it (otherBackButton()).
    const char *otherBackName = nullptr;
    const char *otherBackCaption = nullptr;
    // The buttons of the bar, from the left: where the first stands, the step, their width.
    int barLeft = 240;
    int barStep = 2280;
    int barButtonWidth = 2100;
    // The look-up pop-up opens within the record page instead of over the whole window.
    bool lookUpOverRecordPage = false;
    // The row the record page loads and stores.
    StoredRow storedRow = {};
};

// Text colours of the entry boxes: black on white, and black on yellow for the box a check
// refused.
void setBlackOnWhite(QWidget *box);
void setBlackOnYellow(QWidget *box);
// A date typed in a registry's date box is wrong when it is not the untouched mask and names no
// real day or has no year.
bool typedDateWrong(const QString &text);
bool isBlackOnYellow(const QWidget *box);
// A box a check refused: black on yellow, with the focus.
void markRefused(QWidget *box);

// The text of the selected line of a list, "" when none is selected.
QString selectedLine(const QListWidget *list);

// The window every registry program is built on: a selection page with the registry's list and
// its insert frame, a record page with its button bar (store, previous, next, back to the list,
// exit), an optional header, and the look-up pop-up of the coded boxes. It loads and unloads the
// window, keeps the unsaved-changes flag and asks the save question on every way off the record
// page. The registry supplies its list, page, checks, storing and look-ups through the hooks.
class RegistryWindow : public TaskWindow
{
    Q_OBJECT

public:
    explicit RegistryWindow(const RegistryDesign &design, QWidget *parent = nullptr);
    ~RegistryWindow() override;

    // The window's load: start-up, frames, database, tables, first list. It may end the program.
    void load();

    void APRITAB();
    void CHIUDITAB();
    void IMPOSTAFRAME();
    void MESSAGGIOVARIAZ();
    void RITORNASELEZDIC();
    // Checks the record page and, when it passes, stores it.
    void MEMORIZZADATI();

    const RegistryDesign &design() const { return plan; }
    QString caption() const { return windowTitle(); }

    QGroupBox *selectionPage() const { return FrmSelezione; }
    QGroupBox *insertFrame() const { return FrmInserimento; }
    QGroupBox *codeChangeFrame() const { return FrameCambiaCf; }
    QGroupBox *recordPage() const { return Frmmoduli; }
    QGroupBox *buttonBar() const { return Frmbottoni; }
    QGroupBox *header() const { return Frmtestata; }
    QGroupBox *lookUpFrame() const { return Framecodif; }
    QListWidget *lookUpList() const { return ListTabmin; }
    QPushButton *previousButton() const { return prevButton; }
    QPushButton *nextButton() const { return succButton; }
    QPushButton *otherBackButton() const { return otherBack; }
    QPushButton *selectionExitButton() const { return cmduscita1; }
    // Record box n; a number the page does not have is a fault of the program, reported as such
    // rather than read as a null box.
    EntryBox *Text1(int n) const;

    int INDICELISTA = 0;

protected:
    // The registry's list, built again from the database in the order chosen.
    virtual void buildList() = 0;
    // The first list at load; a registry with order options chooses its first one here.
    virtual void firstList() { buildList(); }
    virtual void IMPOSTATESTATA() {}
    virtual void PULISCICAMPI() = 0;
    virtual void CARICADATI() = 0;
    virtual void CONTROLLOCAMPI() = 0;
    // Writes the record page into its row (added or edited by its key); the checks passed, and the
    // row stands as the page loaded it.
    virtual void writeRecord() = 0;
    // What follows a store that went through, once the flags are put back.
    virtual void afterStore() {}
    // Where the registry's rows belong to a declaration (or to an agent it presents): whether what
    // a new row of the page would stand under still stands, asked inside the store's transaction.
    // Another program may have merged the declaration into another, deleted it or deleted the
    // agent since the page was opened: the row would then stand under a company code no
    // declaration or agent holds, shown by no window. The box that says what went, empty where
    // everything stands.
    virtual QString newRowOwnerGone() { return {}; }
    // The list of declarations (companies), read again: where the page goes when the company it
    // was working under went. A registry listed by no company shows its own list again.
    virtual void returnToDeclarations() { returnToRebuiltSelection(); }
    // Whether the store adds the page's row, the seek of its key having found none. A page opened
    // on a stored row whose seek no longer finds it was deleted, or given another key, by another
    // program since it was read: the store would add a row nobody typed beside the one that moved,
    // so it is refused as a row changed meanwhile is, and nothing is written.
    bool addsRow(const db::Recordset &rs) const;
    // The page has loaded the row the registry table stands on: what the store compares the row
    // with before it writes. Every CARICADATI ends with it.
    void rowLoaded();
    // The mask of record box n; the skeleton has already marked the page as changed.
    virtual void recordKeyPress(int n, int &keyAscii) = 0;
    virtual void recordBoxLeft(int n) { Q_UNUSED(n) }
    // The check made when a date box is left for another control of the page: a wrong date is
    // told with the message, and the box is marked and takes the focus back. The window losing
    // the activation to a message box, or the page being put away, is no leaving.
    void checkDateLeft(EntryBox *box, const QString &message);
    // The lines of the province look-up: code, one blank, the name, from RSTABMIN_PROV's first row.
    static QStringList provinceLines();

    // Walking the registry table: the table, taking the page's key from its current row, and
    // seeking the row of the page's key.
    virtual db::Recordset &registryTable() = 0;
    virtual void takePageKey() = 0;
    virtual void seekPageKey() = 0;

    // Walking the list: the list, whether a line is a note that belongs to the line above it, the
    // message at either end, and the load of the line reached.
    virtual QListWidget *walkList() const { return nullptr; }
    virtual bool isNoteLine(const QString &line) const
    {
        Q_UNUSED(line)
        return false;
    }
    virtual QString walkEndMessage(bool last) const
    {
        Q_UNUSED(last)
        return {};
    }
    virtual void openWalkedLine(const QString &line) { Q_UNUSED(line) }

    // The look-up of button n: the pop-up's place and size, its caption and lines, how many
    // leading characters of a line hold the code, and the box the code goes into.
    struct LookUp
    {
        TwipsRect frame;
        QString caption;
        QStringList lines;
        // What follows the name on a line of a declaration (loadedcopy::copyMark), line by line;
        // put within the list's width once the list has it.
        QStringList marks;
        int codeWidth = 0;
        EntryBox *target = nullptr;
        // False when the look-up has told the user why it has nothing to show.
        bool shown = true;
    };
    virtual LookUp lookUp(int n) = 0;
    // Whether button n may open its look-up now; a refusal tells the user why.
    virtual bool lookUpAllowed(int n)
    {
        Q_UNUSED(n)
        return true;
    }
    // The value that a choice on a line takes into the box of button n; the line is the one
    // whose code columns are not blank.
    virtual QString lookUpValue(int n, const QString &line) const;

    // What a registry places at load beyond the frames of its design.
    virtual void framesPlaced() {}

    // Builders for the registry's record page.
    EntryBox *addRecordBox(int n, QWidget *parent, int maxLength);
    // A box of the insert or code-change frame: Courier, black on white until a check refuses
    // it, the caret after its text on entry, letters typed upper-cased.
    EntryBox *addFrameBox(QWidget *parent, const QString &name, int maxLength);
    // A company-code box of such a frame: three digits, zero-filled when it is left.
    EntryBox *addCodeBox(QWidget *parent, const QString &name);
    QPushButton *addLookUpButton(int n, QWidget *parent);
    // Focus on this control hides the look-up pop-up.
    void hidesLookUpOnFocus(QWidget *control);
    // A line chosen in the list, by a click or by the keyboard, runs `click`. With `focusOnly`
    // a line the program itself moves to (while the focus is elsewhere) does not.
    void choosesOnSelection(QListWidget *list, const std::function<void()> &click,
                            bool focusOnly = false);

    // Back from the record page to the selection, after the check; a registry with more than
    // one selection page goes back to its own.
    virtual void returnToSelection() { RITORNASELEZDIC(); }
    // Back to the selection with its list built again, the page's row being gone.
    virtual void returnToRebuiltSelection() { RITORNASELEZDIC(); }
    // The selection gives way to the record page.
    virtual void hideSelection();
    // The program made a line of `list` current: the buttons that act on the chosen line follow
    // it, as after a click on it.
    virtual void lineMadeCurrent(QListWidget *list) { Q_UNUSED(list) }
    // Gives `list` the focus on the line that begins with `start` (the line it has when none
    // does, or no start is given), and lets the buttons follow it.
    void focusLine(QListWidget *list, const QString &start);
    // Builds a list again after a deletion, with the focus on it: the buttons that act on a line go
    // disabled and the list out of sight while it is built, so no control holds the focus until
    // the list is back.
    void rebuildWithFocus(QListWidget *list, const std::function<void()> &rebuild);

    // The check made before leaving the record page: true to go on.
    bool leaveRecordPage();
    // The selection page gives way to the record page, its button bar and header, with the focus
    // on `first`, the box the page opens on. A record opened from the list or reached by a move is
    // stored already; a new key is not, and may not be left by a move until it is.
    void showRecordPage(bool newKey, QWidget *first = nullptr);
    void setMoveButtonsEnabled(bool enabled);
    void hideLookUp();

    // Runs an event handler through the kit's guard, under the window's caption.
    void guarded(const std::function<void()> &handler);

    void closeTables() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *central = nullptr;

private:
    void moveTo(bool next);
    void moveInTable(bool next);
    void moveInList(bool next);
    void openLookUp(int n);
    void chooseLookUp(int row);
    // Ends the pop-up, by a choice or without one.
    void leaveLookUp();
    void backToList();
    // A store refused over a row another program changed or deleted since the page loaded it.
    void storeRefused();
    bool pageRowStands();
    void leaveGoneRow();
    void exitFromRecordPage();
    void exitFromSelectionPage();

    const RegistryDesign &plan;
    QGroupBox *FrmSelezione = nullptr;
    QGroupBox *FrmInserimento = nullptr;
    QGroupBox *FrameCambiaCf = nullptr;
    QGroupBox *Frmmoduli = nullptr;
    QGroupBox *Frmbottoni = nullptr;
    QGroupBox *Frmtestata = nullptr;
    QGroupBox *Framecodif = nullptr;
    QLabel *LabTabmin = nullptr;
    QListWidget *ListTabmin = nullptr;
    QPushButton *cmdmemorizza = nullptr;
    QPushButton *prevButton = nullptr;
    QPushButton *succButton = nullptr;
    QPushButton *cmdselprec = nullptr;
    QPushButton *cmduscita0 = nullptr;
    QPushButton *cmduscita1 = nullptr;
    QPushButton *otherBack = nullptr;
    QMap<int, EntryBox *> recordBoxes;
    LoadedRow loadedRow;
    int lookUpCodeWidth = 0;
    EntryBox *lookUpTarget = nullptr;
};

} // namespace registries
