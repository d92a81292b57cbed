#pragma once

// The window of txsend: the declarations to send, the parts, send type, amounts, creation mode
// and sender of the run, the target folder and its telematic files, and the run behind "Genera".

#include "ui/task_window.h"

#include <QList>
#include <QStringList>

class CheckBox;
class DirListBox;
class DriveListBox;
class EntryBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
struct PartChoices;

class SUPMAGNE : public TaskWindow
{
    Q_OBJECT
public:
    explicit SUPMAGNE(QWidget *parent = nullptr);

    // The load of the window: start-up, tables, lists and defaults.
    void load();

    // Procedures of the window.
    void impostaposizioni();
    void APRITAB();
    void CHIUDITAB();
    void ImpostaDefaultTutti();
    void CARICALISTAAZIENDE();
    void IMPOSTADIRECTORY();
    void AGGIORNALABINFODIREC();
    void listfiledata();

    // Handlers.
    void List1_DblClick();
    void List2_DblClick();
    void cmdseltutti_Click();
    void cmddeseleztutti_Click();
    void cmdgenera_Click();
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Option3_Click(int index);
    void Cmdselquadri_Click();
    void CMDAPRILIST_Click(int index);
    void ListTabmin_DblClick(int row);
    void leaveLookUp();
    void CMDHELP_Click(int index);
    void Dir1_Change();
    void Drive1_Change();
    void Cmdcancella_Click(int index);
    void List4_DblClick();
    void cmdselprec_Click();
    void cmdcalcfloppy_Click();

    QString caption() const;

protected:
    void closeTables() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void hideLookUp();
    // Where the focus goes when the look-up list closes with the focus in it.
    QWidget *lookUpFocus() const;
    void backToArchive();
    // Back to the archive folder without the drive list's own checks.
    void leaveDiskette();
    int driveIndex(const QString &drive) const; // the drive list's line of "A:" or "B:"
    QString declarationLine() const;            // the current row of RSFRONTESPIZIO as a list line
    bool runChecks();
    // The parts ticked and the send type chosen, as a run or a count takes them.
    PartChoices tickedParts() const;
    // Yes to writing files with the producer's fiscal code still at its default, or no need to ask.
    bool producerCodeConfirmed();
    void printSummary();
    void refreshLabel(QLabel *label);
    int selectedSendType() const;

    QGroupBox *FrameTutti = nullptr;
    QGroupBox *FrameElab = nullptr;
    QGroupBox *FrameSelezGenerali = nullptr;
    QGroupBox *FrameSelezioni = nullptr;
    QGroupBox *Framedrive = nullptr;
    QGroupBox *Frameutili = nullptr;
    QGroupBox *FrameListaFile = nullptr;
    QGroupBox *Framecodif = nullptr;
    QLabel *Label1[5] = {};
    QLabel *Label6 = nullptr;
    QLabel *Label7_0 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10[2] = {};
    QLabel *Label11 = nullptr;
    QLabel *Label4[3] = {};
    QLabel *LabTabmin = nullptr;
    QListWidget *List1 = nullptr;
    QListWidget *List2 = nullptr;
    QListWidget *List3 = nullptr;
    QListWidget *List4 = nullptr;
    QListWidget *ListTabmin = nullptr;
    QPushButton *cmdseltutti = nullptr;
    QPushButton *cmddeseleztutti = nullptr;
    QPushButton *cmdgenera = nullptr;
    QPushButton *cmduscita[2] = {};
    QPushButton *Cmdcancella[2] = {};
    QPushButton *cmdcalcfloppy = nullptr;
    QPushButton *Cmdselquadri = nullptr;
    QPushButton *CMDAPRILIST[3] = {};
    QPushButton *CMDHELP[2] = {};
    QPushButton *cmdselprec = nullptr;
    QRadioButton *Option1[4] = {};
    QRadioButton *Option2[2] = {};
    QRadioButton *Option3[2] = {};
    QRadioButton *Option4[2] = {};
    CheckBox *Check1[5] = {};
    EntryBox *Text1[4] = {};
    DriveListBox *Drive1 = nullptr;
    DirListBox *Dir1 = nullptr;

    int TIPOLISTA = 0;
    bool handlingDrive = false;
};
