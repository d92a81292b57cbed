#pragma once

#include "registry_window.h"

#include <QString>

namespace rowchoice {
struct Choice;
}

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace registries {

// txagents: the withholding agents that the declarations present (companies from extraordinary
// operations and successions), each with a company code from the declarations' own number space.
class ANAGSOST : public RegistryWindow
{
    Q_OBJECT

public:
    explicit ANAGSOST(QWidget *parent = nullptr);

    void LISTASOSTITUTI();
    void CAMBIACF(const rowchoice::Choice *chosen = nullptr);

    // The key of the agent on the record page.
    QString CODAZISOSTITUTO;
    QString CFSOSTITUTO;
    int SWLISTASOST = 0;

    static const QString BANNER;

protected:
    void buildList() override { LISTASOSTITUTI(); }
    void firstList() override;
    void IMPOSTATESTATA() override;
    void PULISCICAMPI() override;
    void CARICADATI() override;
    void CONTROLLOCAMPI() override;
    void writeRecord() override;
    void afterStore() override;
    QString newRowOwnerGone() override;
    void recordKeyPress(int n, int &keyAscii) override;
    void recordBoxLeft(int n) override;
    db::Recordset &registryTable() override;
    void takePageKey() override;
    void seekPageKey() override;
    LookUp lookUp(int n) override;
    // The start of the list line of the record on the page.
    QString pageLineStart() const;
    void lineMadeCurrent(QListWidget *list) override;

private:
    // Whether a cover page stands under the linked company code of box 10, and its fiscal code.
    bool linkedDeclaration(QString &cfd);
    // The fiscal code of the linked declaration the checks found.
    QString checkedLinkCfd;
    void buildSelectionPage();
    void buildInsertFrame();
    void buildCodeChangeFrame();
    void buildHeader();
    void buildRecordPage();
    void clearBoxes();
    void listClicked();
    void listDoubleClicked();
    void openInsertion();
    void confirmInsertion();
    void openCodeChange();
    void confirmCodeChange();
    void closeCodeChange();
    void deleteAgent();
    void setSelectionEnabled(bool enabled);

    QString RIGASOSTITUTO;
    QString CFDDICHIARANTE;
    QString CFNUOVO;

    QListWidget *List1 = nullptr;
    QRadioButton *Option1[3] = {};
    QPushButton *Cmdcancella = nullptr;
    QPushButton *CmdCambia = nullptr;
    QPushButton *CMDAPRILIST[5] = {};

    EntryBox *TEXTAZI = nullptr;
    EntryBox *TEXTCF = nullptr;
    EntryBox *TextCOGNO = nullptr;
    EntryBox *TextNOME = nullptr;
    EntryBox *TextAZICOL = nullptr;
    QLabel *insertLabels[7] = {};
    QPushButton *CmdInserimento[2] = {};

    QLabel *Label2_7 = nullptr;
    QLabel *Label2_11 = nullptr;
    QLabel *Label2_15 = nullptr;
    QLabel *Label2_16 = nullptr;
    EntryBox *Text2 = nullptr;
    QPushButton *CmdAnnullaCF = nullptr;
    QPushButton *CmdConfermaCF = nullptr;

    QLabel *LabAZI = nullptr;
    QLabel *LabCF = nullptr;
    QLabel *LabCOGNODEN = nullptr;
};

} // namespace registries
