#pragma once

#include "registry_window.h"

#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace registries {

// txpayees: the employee payees of every company of the year, those of each declarant and those
// of each withholding agent a declaration presents, with the heirs of deceased payees listed under
// them. A company is chosen from the declaration list; its payees are listed under a header that
// names the declarant and the company.
class ANAGPERC : public RegistryWindow
{
    Q_OBJECT

public:
    explicit ANAGPERC(QWidget *parent = nullptr);

    void LISTADICHIARAZIONI();
    void IMPOSTATESTATADIC();
    void LISTAPERCETTORI();
    void RITORNASELEZPERC();

    QString CODAZISELEZ;
    QString CFDSELEZ;
    // The company code of the declaration the chosen company belongs to (its own, or the one
    // presenting the agent).
    QString declarantCode;
    QString CFSSELEZ;
    QString CFPSELEZ;
    QString CFPNUOVO;
    QString RIGAPERCETTORE;
    QString CFPEREDE;
    int SWEREDI = 0;
    int SWLISTADICH = 0;
    int SWLISTAPERC = 0;
    qint64 NPERCESAMINATI = 0;
    qint64 NPERCCERTIFICATI = 0;

    static const QString BANNER;

protected:
    void buildList() override { LISTADICHIARAZIONI(); }
    void firstList() override;
    void PULISCICAMPI() override;
    void CARICADATI() override;
    void CONTROLLOCAMPI() override;
    void writeRecord() override;
    void afterStore() override;
    QString newRowOwnerGone() override;
    void returnToDeclarations() override { backToDeclarations(); }
    void recordKeyPress(int n, int &keyAscii) override;
    void recordBoxLeft(int n) override;
    db::Recordset &registryTable() override;
    void takePageKey() override;
    void seekPageKey() override;
    QListWidget *walkList() const override { return List2; }
    bool isNoteLine(const QString &line) const override;
    QString walkEndMessage(bool last) const override;
    void openWalkedLine(const QString &line) override;
    LookUp lookUp(int n) override;
    bool lookUpAllowed(int n) override;
    QString lookUpValue(int n, const QString &line) const override;
    void returnToSelection() override { RITORNASELEZPERC(); }
    void returnToRebuiltSelection() override;
    // The start of the list line of the record on the page.
    QString pageLineStart() const;
    void lineMadeCurrent(QListWidget *list) override;
    void framesPlaced() override;

private:
    void buildDeclarationPage();
    void buildPayeePage();
    void buildInsertFrame();
    void buildCodeChangeFrame();
    void buildHeader();
    void buildRecordPage();
    QString companyLine() const;
    void setProgress(QLabel *label, const QString &text);
    void list1DoubleClicked();
    void list2Clicked();
    void list2DoubleClicked();
    void backToDeclarations();
    void declarationsFromRecordPage();
    void confirmInsertion();
    void openCodeChange();
    void closeCodeChange();
    void confirmCodeChange();
    void deletePayeeClicked();

    QGroupBox *FrmSelezione0 = nullptr;
    QListWidget *List1 = nullptr;
    QListWidget *List2 = nullptr;
    QRadioButton *Option2[3] = {};
    QRadioButton *Option1[2] = {};
    QPushButton *Cmdcancella = nullptr;
    QPushButton *CmdCambia = nullptr;
    QPushButton *CmdListAziSost = nullptr;
    QLabel *Label2_8 = nullptr;
    QLabel *Label2_15 = nullptr;
    QLabel *Label2_17 = nullptr;
    QLabel *Label2_18 = nullptr;
    QLabel *Label2_19 = nullptr;
    QLabel *Label2_20 = nullptr;
    QLabel *Label2_7 = nullptr;
    QLabel *Label2_11 = nullptr;
    QLabel *Label2_16 = nullptr;
    QLabel *Label1_3 = nullptr;
    QLabel *LabCOGNODEN = nullptr;
    QLabel *LabCFD = nullptr;
    QLabel *LabAZI = nullptr;
    QLabel *LabCOGNODENsost = nullptr;
    QLabel *LABCFsost = nullptr;
    QLabel *LabAZIsost = nullptr;
    EntryBox *TEXTAZI = nullptr;
    EntryBox *TEXTCF = nullptr;
    EntryBox *TextCOGNO = nullptr;
    EntryBox *TextNOME = nullptr;
    EntryBox *Text2 = nullptr;
    bool storingNew = false;
};

} // namespace registries
