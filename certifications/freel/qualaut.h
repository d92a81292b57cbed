#pragma once

#include "certification_store.h"
#include "ui/task_window.h"

#include <QString>
#include <QStringList>
#include <array>
#include <map>

class CheckBox;
class EntryBox;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace freel {

// The lines of the payment-reason look-up: each code line starts with its letter and a blank,
// its continuation lines with two blanks.
const QStringList &paymentReasonLines();

// The window of the self-employment certifications: from the declarations and the agents they
// present to the self-employed payees and their certifications, the entry page of one
// certification and the printed control list.
class QUALAUT : public TaskWindow
{
    Q_OBJECT

public:
    QUALAUT();

    // Start-up: the common start, the database, the cover-page check and the first list. May
    // close the window (and so end the program) when there is no cover page.
    void load();

    // Window state of the current choice.
    QString CODAZISELEZ, CFDSELEZ, CFSSELEZ, CFPSELEZ, CHIAVEDICHIARAZIONE, TESTOMESSAGGIO;
    // The identity of the chosen declaration's cover page as the choice found it: a certification
    // is stored only under that very declaration, not under one deleted and made again under its
    // key meanwhile.
    qint64 declarationIdentity = -1;
    qlonglong SEQSELEZ = 0;
    int SWOPZIONE1 = 0, SWOPZIONE2 = 0, SWOPZIONE3 = 0, SWCARICACERTIF = 1;
    qlonglong NPERCETTORI = 0, NCERTIFICAZIONI = 0;
    int INDICELISTA = 0;

    // Procedures of the window.
    void IMPOSTAFRAME();
    void LISTADICHIARAZIONI();
    void IMPOSTATESTATADIC();
    void LISTAPERCETTORI(bool keepCertifications = false);
    void LISTACERTIFICAZIONI();
    void IMPOSTATESTADIP();
    bool MESSAGGIOVARIAZ(); // false: the user chose to stay
    void RITORNASELEZPERC();
    void APRITAB();
    void CHIUDITAB();
    void CARICADATI();
    void PULISCICAMPI();
    void CONTROLLOCAMPI() {}
    bool MEMORIZZADATI(); // false: nothing was stored, and the user was told why
    void SistemaTabIndex();
    void listadicontrollo();

    QWidget *popUp() const;

protected:
    void closeTables() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool queryUnload() override;

private:
    void build();
    void buildEntryPage();
    void clearList3();
    void selectPayeeLine(int row); // as setting the list's index: runs the payee click
    void selectedDeclarationLine(int &row, QString &line) const;
    QString selectedDeclarationLineText() const;
    void loadSelectedCertification();
    void storeCertification();
    DeclarationKey declarationKey() const;
    CertificationKey certificationKey() const;

    // Handlers.
    void List1_DblClick();
    // The chosen declaration chosen again from the list as it stands now, as a double click on its
    // line does; what the page held is left.
    void chooseDeclarationAgain();
    void List2_Click();
    void List3_Click();
    void List3_DblClick();
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Option3_Click(int index);
    void cmdcertifprec_Click();
    void cmdcertifsuc_Click();
    void cmdselprec_Click(int index);
    void CmdListAziSost_Click();
    void cmdstlst_Click();
    void cmduscita_Click(int index);
    void Cmdcancella_Click();
    void cmdmemorizza_Click();
    void CMDAPRILIST_Click(int index);
    void ListTabmin_DblClick(int row);
    void Text1_KeyPress(int index, int &keyAscii);
    void Text1_GotFocus(int index);
    void Text1_LostFocus(int index);
    void hidePopUp();
    // Ends the pop-up, by a choice or by Esc, with the focus in the box it serves.
    void leavePopUp();

    template <class F> void guarded(F &&f);

    QGroupBox *FrmSelezione[2]{};
    QGroupBox *Frmtestata = nullptr, *Frmmoduli0 = nullptr, *Frmbottoni = nullptr,
              *Framecodif = nullptr;
    QListWidget *List1 = nullptr, *List2 = nullptr, *List3 = nullptr, *ListTabmin = nullptr;
    QRadioButton *Option1[2]{}, *Option2[2]{}, *Option3[3]{};
    QLabel *Label3[5]{};
    QLabel *LabCOGNODEN = nullptr, *LabCFD = nullptr, *LabAZI = nullptr;
    QLabel *LabCOGNODENsost = nullptr, *LABCFsost = nullptr, *LabAZIsost = nullptr;
    QLabel *LabNominativoPerc = nullptr, *LABCFperc = nullptr, *LabCertifDip = nullptr;
    QList<QWidget *> payeeRow;
    QLabel *LabTabmin = nullptr;
    QPushButton *cmduscita[3]{}, *cmdselprec[2]{};
    QPushButton *cmdstlst = nullptr, *CmdListAziSost = nullptr, *Cmdcancella = nullptr,
                *cmdcertifprec = nullptr, *cmdcertifsuc = nullptr, *cmdmemorizza = nullptr,
                *CMDAPRILIST0 = nullptr;
    std::map<int, EntryBox *> Text1;
    CheckBox *Check1_3 = nullptr;
    bool unloading = false;
};

} // namespace freel
