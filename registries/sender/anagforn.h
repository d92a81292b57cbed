#pragma once

#include "registry_window.h"

#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace registries {

// txsender: the senders of the telematic file, one list for the whole year, each of three types
// (natural person, legal person, tax assistance centre) with a block of boxes of its own.
class ANAGFORN : public RegistryWindow
{
    Q_OBJECT

public:
    explicit ANAGFORN(QWidget *parent = nullptr);

    void LISTAFORNITORI();

    QString CODFORNCORRENTE;

    static const QString BANNER;

protected:
    void buildList() override { LISTAFORNITORI(); }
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

private:
    void buildSelectionPage();
    void buildRecordPage();
    void typeSwitch(int index);
    void enableBlock(int index);
    void selectType(int index);
    int selectedType() const;
    void clearBoxes();
    void listClicked();
    void listDoubleClicked();
    void confirmInsertion();
    void deleteSender();
    void textFornLeft();

    QListWidget *List1 = nullptr;
    QPushButton *Cmdcancella = nullptr;
    QLabel *Label2_0 = nullptr;
    EntryBox *TEXTFORN = nullptr;
    QPushButton *CmdInserimento[2] = {};
    QRadioButton *Option1[3] = {};
    QLabel *Label4[4] = {};
    QLabel *label3_0 = nullptr;
    QLabel *captions[26] = {};
    QPushButton *CMDAPRILIST[5] = {};
};

} // namespace registries
