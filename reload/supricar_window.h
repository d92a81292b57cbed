#pragma once

// The window of txreload: the choice of a telematic file (over several diskettes on drive A:),
// the list of the declarations it holds, and the load of one declaration into the year database.

#include "db/staging_owner.h"
#include "intake.h"
#include "load.h"
#include "ui/task_window.h"

#include <QList>
#include <functional>

class CheckBox;
class DirListBox;
class DriveListBox;
class EntryBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class SUPRICAR : public TaskWindow
{
    Q_OBJECT
public:
    explicit SUPRICAR(QWidget *parent = nullptr);

    // The start-up of the window.
    void load();

    // Procedures of the window.
    void impostaposizioni();
    void IMPOSTADIRECTORY();
    void AGGIORNALABINFODIREC();
    void CARICAFILE();
    void LISTADARICARICARE();
    void caricalistadichesi();
    void AZZERASELEZ();
    void CARICADICHIARAZIONE();
    void RICARICAMOD770();

    // Handlers.
    void Drive1_Change();
    void Dir1_Change();
    void CmdSelPrec_Click(int index);
    void Command1_Click();
    void List1_Click();
    void List1_DblClick();
    void List2_Click();
    void List2_DblClick();

    QString caption() const;

protected:
    // The loaders' statements go before the database is closed.
    void closeTables() override;

private:
    void buildControls();
    void backToArchive();
    // For a new cover page beside others of its fiscal code, or a load over a copy whose original
    // is open (`existing`): which declaration the file was written from, or none, as the clerk
    // answers. False when he cancels.
    bool chooseOriginal(bool existing);
    // A step of reading a file, with the busy signs shown: false when it failed, which it has
    // said; `earlier` counts the diskettes of the file read before.
    bool readStep(const std::function<void()> &step, int earlier);
    QString typedName() const;

    QGroupBox *FrameRichiesta = nullptr;
    QGroupBox *FrameDich = nullptr;
    QGroupBox *FrameSelezCaric = nullptr;
    QLabel *Label1[2] = {};
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *Label12 = nullptr;
    QLabel *Label14 = nullptr;
    DriveListBox *Drive1 = nullptr;
    DirListBox *Dir1 = nullptr;
    EntryBox *Text1 = nullptr;
    EntryBox *Text2 = nullptr;
    QListWidget *List1 = nullptr;
    QListWidget *List2 = nullptr;
    CheckBox *Check[4] = {};
    QPushButton *CmdConferma[2] = {};
    QPushButton *CmdSelPrec[2] = {};
    QPushButton *cmduscita[2] = {};
    QPushButton *Command1 = nullptr;

    QString DIRDESTINAZIONE;
    QString FILEDARICARICARE;
    reload::IntakeState intake;
    QList<int> CODICISTESSOCF;
    reload::LoadContext loadContext;
    // The declarations the clerk chose among, for the closing box's words.
    QList<loadedcopy::Original> answered;
    db::StagingOwner staging;
    bool handlingDrive = false;
};
