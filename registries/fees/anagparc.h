#pragma once

#include "registry_rules.h"
#include "registry_window.h"

#include <QString>

class CheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace registries {

// txfees: the self-employed payees, one registry for every company of the year database. A
// payee's fiscal code reaches the self-employment certifications of every declaration, so a
// change of code and a deletion are carried into all of them.
class ANAGPARC : public RegistryWindow
{
    Q_OBJECT

public:
    explicit ANAGPARC(QWidget *parent = nullptr);

    void LISTAPERCETTORI();
    void IMPOSTATESTATA() override;
    // Moves the payee's certifications and then its row to CFPNUOVO, all or nothing; false when
    // the payee's row is gone.
    bool CAMBIACF();

    QString CFPSELEZ;
    QString CFPNUOVO;
    QString RIGAPERCETTORE;
    int SWLISTAPERC = 0;

    static const QString BANNER;

protected:
    void buildList() override { LISTAPERCETTORI(); }
    void firstList() override;
    void PULISCICAMPI() override;
    void CARICADATI() override;
    void CONTROLLOCAMPI() override;
    void writeRecord() override;
    void afterStore() override;
    void recordKeyPress(int n, int &keyAscii) override;
    void recordBoxLeft(int n) override;
    db::Recordset &registryTable() override;
    void takePageKey() override;
    void seekPageKey() override;
    LookUp lookUp(int n) override;
    void lineMadeCurrent(QListWidget *list) override;
    QString lookUpValue(int n, const QString &line) const override;

private:
    void buildSelectionPage();
    void buildInsertFrame();
    void buildCodeChangeFrame();
    void buildHeader();
    void buildRecordPage();
    void clearPage();
    void listClicked();
    void listDoubleClicked();
    void sortClicked();
    void confirmInsertion();
    // The formal test of a new fiscal code typed into box; false when the code is refused.
    bool fiscalCodeAccepted(EntryBox *box, const QString &trimmed, const QString &tested);
    void openCodeChange();
    void closeCodeChange();
    void confirmCodeChange();
    void deletePayee();

    QListWidget *List1 = nullptr;
    QLabel *progress = nullptr;
    QRadioButton *Option1[2] = {};
    QPushButton *Cmdcancella = nullptr;
    QPushButton *CmdCambia = nullptr;
    QLabel *insertCodeCaption = nullptr;
    QLabel *insertSurnameCaption = nullptr;
    EntryBox *TEXTCF = nullptr;
    EntryBox *TextCOGNO = nullptr;
    EntryBox *TextNOME = nullptr;
    QPushButton *CmdInserimento[2] = {};
    QLabel *changePayee = nullptr;
    QLabel *changeOldCode = nullptr;
    QLabel *changeProgress = nullptr;
    EntryBox *Text2 = nullptr;
    QPushButton *CmdAnnullaCF = nullptr;
    QPushButton *CmdConfermaCF = nullptr;
    QLabel *LabCOGNODEN = nullptr;
    QLabel *LabCF = nullptr;
    CheckBox *Check1_15 = nullptr;
};

} // namespace registries
