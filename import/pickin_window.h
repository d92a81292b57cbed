#pragma once

// txpickin's one window: the company list and the section (step 1), then the payees of the
// chosen company or the section ST notice (step 2), the run of the choice and the way back.

#include "selective_import.h"

#include "ui/task_window.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class ACQUISIZSEL : public TaskWindow
{
    Q_OBJECT
public:
    explicit ACQUISIZSEL(QWidget *parent = nullptr);

    // The load: captions, the common start-up, the frames, the company list, the year database.
    // Without the cover-page export file it tells the user and returns to the hub.
    void Form_Load();

    void caricafrontespizi();
    void caricapercettori();
    void IMPOSTAFRAME();
    void pulisciselez();

    void cmdconfselez_Click();
    void cmdconferma_Click(int index);
    void CmdSelezPrec_Click(int index);
    void cmduscita_Click(int index);
    void Option2_Click(int index);

    // The choice confirmed last, as the run reads it.
    const payroll::Selection &selection() const { return choice; }

protected:
    void closeTables() override;

private:
    int chosenSection() const;
    void clearSections();

    payroll::Selection choice;

    QLabel *Label1_0;
    QGroupBox *FrmACQUISIZIONE, *Frmtestata, *FrmAggiornaPerc, *FrmAggiornaSt, *Frame1;
    QListWidget *List1, *List2;
    std::array<QRadioButton *, 3> Option1{};
    std::array<QRadioButton *, 2> Option2{};
    QCheckBox *CheckFronte;
    QLabel *LabCOGNODEN, *LabCFD, *LabAZI, *LabCOGNODENsost, *LABCFsost, *LabAZIsost;
    QLabel *Label4, *Label3_0, *Label9, *Label10;
    std::array<QPushButton *, 3> cmduscita{};
    std::array<QPushButton *, 2> cmdconferma{};
    std::array<QPushButton *, 2> CmdSelezPrec{};
    QPushButton *cmdconfselez;
};
