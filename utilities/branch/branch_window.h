#pragma once

#include "branch/branch_merge.h"
#include "ui/task_window.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace utilities {

// The branch merging window: the user picks the absorbing company in List1 by a double click,
// selects the branches in List2 and confirms; the merge runs on the year database.
class FILIALI : public TaskWindow
{
    Q_OBJECT

public:
    explicit FILIALI(QWidget *parent = nullptr);
    // The start-up: common start-up, the year database, the list of declarations.
    void load();

    // The absorbing company of the last run, as cut from its list line.
    QString CODAZIACCORPATRICE;
    QString CFDACCORPATRICE;

protected:
    void closeTables() override;

private:
    void APRITAB();
    void CHIUDITAB();
    void IMPOSTAFRAME();
    void LISTADICHIARAZIONI();
    void LISTAFILIALI();
    void clickList1();
    void dblClickList1();
    void clickCmdselprec();
    void clickConferma();
    void mergeRun();

    branch::SxTotals totals;
    QGroupBox *FrmSelezione = nullptr;
    QLabel *Label2_1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QListWidget *List1 = nullptr;
    QListWidget *List2 = nullptr;
    QPushButton *Conferma = nullptr;
    QPushButton *cmdselprec = nullptr;
};

} // namespace utilities
