#pragma once

#include "certification_fields.h"
#include "ui/task_window.h"

#include <QString>
#include <map>

class CheckBox;
class EntryBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace empl {

// The window of the employee-income certifications: from the declarations and the agents they
// present to the payees and their certifications, and the fourteen entry pages of one
// certification.
class QUALADIP : public TaskWindow
{
    Q_OBJECT

public:
    QUALADIP();

    // Start-up: the common start, the database, the cover-page check and the first list. Closes
    // the window (and so ends the program) when there is no cover page.
    void load();

    // The chosen key and the switches of the selection.
    QString CODAZISEL, CFDSEL, CFSSEL, CFPSEL, DICHSEL;
    // The identity of the chosen declaration's cover page as the choice found it: a certification
    // is stored only under that very declaration, not under one deleted and made again under its
    // key meanwhile.
    qint64 declarationIdentity = -1;
    double SEQSEL = 0;
    int SWLISTACERT = 1, SWORDINEDICH = 0, SWFILTROPERC = 0, SWORDINEPERC = 0;
    double NPERCESAMINATI = 0;
    int lastLookUp = 0;

    void IMPOSTAFRAME();
    void SistemaTabIndex();
    void APRITAB();
    void CHIUDITAB();
    void LISTADICHIARAZIONI();
    void IMPOSTATESTATADIC();
    void LISTAPERCETTORI();
    void LISTACERTIFICAZIONI();
    void IMPOSTATESTADIP();
    void RITORNASELEZPERC();
    void CARICADATI();
    void PULISCICAMPI();
    void CONTROLLOCAMPI();
    void MEMORIZZADATI();
    void MESSAGGIOVARIAZ();
    void listadicontrollo();
    QWidget *popUp() const;

    EntryBox *text(int table, int index) const;
    CheckBox *check(int table, int index) const;
    // The page with index 0 to 13 that is shown, -1 when none.
    int visiblePage() const;

protected:
    void closeTables() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void buildSelection(QWidget *central);
    void buildHeader(QWidget *central);
    void buildPages(QWidget *central);
    void buildPage(int pageIndex);
    void buildButtonBar(QWidget *central);
    QWidget *addControl(QWidget *page, const PageStop &stop, int table, bool monthPage, int x,
                        int y, int &width);
    bool locateCertification(); // seeks the four rows of the chosen key
    void showPage(int pageIndex, bool forward);
    void hidePages();
    void hidePopUp();
    // The box the list opened last fills.
    EntryBox *lookUpBox() const;
    void handle(const std::function<void()> &handler);

    // Handlers.
    void List1_DblClick();
    // The chosen declaration chosen again from the list as it stands now, as a double click on its
    // line does; what the pages held is left.
    void chooseDeclarationAgain();
    void List2_Click();
    void List3_Click();
    void List3_DblClick();
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Option3_Click(int index);
    void cmdavanti_Click();
    void cmdindietro_Click();
    void cmdcertifprec_Click();
    void cmdcertifsuc_Click();
    void cmdselprec_Click(int index);
    void CmdListAziSost_Click();
    void cmduscita_Click(int index);
    void loadChosenCertification();
    void Cmdcancella_Click();
    void cmdstlst_Click();
    void CMDAPRILIST_Click(int index);
    void ListTabmin_DblClick(int row);
    void printControlList();
    // The payee list as a finished control list leaves it: its first line chosen, no
    // certification listed.
    void backToPayeeList();
    void Check_Click(int table, int index);
    void Text_KeyPress(int table, int index, int &key);
    void Text_GotFocus(int table, int index);
    void Text_LostFocus(int table, int index);
    // The field whose rules a box follows: its own, or its day's for a month box of a pair.
    const Field *ruleOf(int table, int index) const;
    // The failure steps of the checks: the box's page, black on yellow, the message, the focus.
    void failCheck(int table, int index, const QString &message, bool pair = false);
    // The fiscal-code rule of the checks; false ends the run.
    bool checkFiscalCode(int table, int index);
    void showPageOf(int table, int index);

    QGroupBox *FrmSelezione[2]{};
    QGroupBox *Frmtestata = nullptr, *Frmbottoni = nullptr, *Framecodif = nullptr;
    QGroupBox *Frmmoduli[14]{};
    QListWidget *List1 = nullptr, *List2 = nullptr, *List3 = nullptr, *ListTabmin = nullptr;
    QLabel *LabTabmin = nullptr;
    QRadioButton *Option1[2]{}, *Option2[2]{}, *Option3[3]{};
    QLabel *Label3[5]{};
    QLabel *Label5[6]{};
    QLabel *LabCOGNODEN = nullptr, *LabCFD = nullptr, *LabAZI = nullptr;
    QLabel *LabCOGNODENsost = nullptr, *LABCFsost = nullptr, *LabAZIsost = nullptr;
    QLabel *LabNominativoPerc = nullptr, *LABCFperc = nullptr, *LabCertifDip = nullptr;
    QPushButton *cmduscita[3]{}, *cmdselprec[2]{};
    QPushButton *cmdstlst = nullptr, *CmdListAziSost = nullptr, *Cmdcancella = nullptr,
                *cmdcertifprec = nullptr, *cmdcertifsuc = nullptr, *cmdmemorizza = nullptr,
                *cmdavanti = nullptr, *cmdindietro = nullptr;
    std::map<int, EntryBox *> Text[5];
    std::map<int, CheckBox *> Check[5];
    std::map<int, QLabel *> testate16;
    std::map<int, QPushButton *> CMDAPRILIST;
};

} // namespace empl
