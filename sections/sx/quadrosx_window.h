#pragma once

#include "sx_section.h"
#include "ui/task_window.h"

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <map>

class CheckBox;
class EntryBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// The window of txsheetsx: the declarations of the cover pages and, for the one chosen, the
// page of section SX with its thirty regional lines edited one at a time.
class QUADROSX : public TaskWindow
{
    Q_OBJECT

public:
    explicit QUADROSX(QWidget *parent = nullptr);

    // The load: start-up, database, cover-page check, tables and the list of declarations.
    void Form_Load();

    EntryBox *Text1(int n) const;
    EntryBox *Text2(int n) const;
    CheckBox *Check1(int n) const;
    QListWidget *List1() const { return list1; }
    QListWidget *List2() const { return list2; }

    // The state of the window, by the names its procedures use.
    QString CODAZISELEZ;
    QString CFDSELEZ;
    QString SEQCORRENTE;
    sx::Values VALORISX;
    int SWVARIAZRIGO = 0;
    int SWOPZIONE2 = 0;
    QString TESTOMESSAGGIO;
    double TOTCOLONNA[7]{}; // TOTCOLONNA1 to TOTCOLONNA6 at 1 to 6
    double TOTCOLONNAARR = 0;
    int SWDIFFSX4 = 0;
    double TOTALEQUADRO = 0;

    void APRITAB();
    void CHIUDITAB();
    void IMPOSTAFRAME();
    void LISTADICHIARAZIONI();
    void IMPOSTATESTATADIC();
    // Loads the chosen declaration's section, creating its rows where it has none; false, with
    // nothing read or written, where the declaration is no longer in the archive.
    bool LEGGICREAQUADROSX();
    void LISTASXREGIONI();
    void CARICADATIARRAY();
    void CARICADATI();
    void PULISCICAMPI();
    void PULISCICAMPIARRAY();
    // False when another program's change to the section refused the store.
    bool MEMORIZZADATI();
    void MEMORIZZAARRAY();
    void ABILITAFRAMERIGHI();
    void DISABILITAFRAMERIGHI();
    void RITORNASELEZDIC();
    void MESSAGGIOVARIAZ();
    void MESSAGGIOVARIAZRIGO();
    void CONTROLLOCAMPI() {}
    void CONTROLLORIGHI();
    void RICALCOLAIMPORTI();
    void verificaimportisx();

protected:
    void closeTables() override;

private:
    void buildSelection(QWidget *central);
    void buildHeading(QWidget *central);
    void buildPage(QWidget *central);
    void buildRegions();
    void wireAmountBox(EntryBox *box, bool lineBox);
    void guarded(const std::function<void()> &handler);
    QString caption() const { return windowTitle(); }
    // Refuses, as the engine does for a single row, a store over a row another program changed
    // or deleted since the section was loaded; row is 1 to 31, values what the store would write.
    void checkRowUnchanged(int row, const std::array<QVariant, sx::FIELDS + 1> &values) const;

    void computeColumnTotals();
    double boxNumber(int k) const; // line box k (1 to 6) as a number
    bool lineCheck(int box, bool refused, const QString &message);
    QString currentRegionalLine() const;
    void takeSeqFromLine();

    // Handlers.
    void onList1DoubleClick();
    void onOption(int index);
    void onList2Click();
    void onList2DoubleClick();
    void onConferma();
    void onAnnulla();
    void onElimina();
    void onMemorizza();
    void onAltraAzienda();
    void onUscita();
    void onTotali();
    void onStampaLista();

    QFrame *frmSelezione = nullptr;
    QFrame *frmTestata = nullptr;
    QGroupBox *frmModuli = nullptr;
    QGroupBox *frameRegioni = nullptr;
    QFrame *frameImporti = nullptr;
    QListWidget *list1 = nullptr;
    QListWidget *list2 = nullptr;
    QRadioButton *option2[3]{};
    QLabel *labCOGNODEN = nullptr;
    QLabel *labCF = nullptr;
    QLabel *labAZI = nullptr;
    QLabel *label2_18 = nullptr;
    QPushButton *cmdUscita[2]{};
    QPushButton *cmdSelPrec = nullptr;
    QPushButton *cmdMemorizza = nullptr;
    QPushButton *cmdStLista = nullptr;
    QPushButton *cmdTotali = nullptr;
    QPushButton *cmdElimina = nullptr;
    QPushButton *cmdAnnulla = nullptr;
    QPushButton *cmdConferma = nullptr;
    std::map<int, EntryBox *> text1;
    std::map<int, EntryBox *> text2;
    std::map<int, CheckBox *> check1;
    std::map<int, QLabel *> testate3;

    // The section's stored values as loaded, by row and field, and which rows were there: the
    // rows are stored one by one after a seek, so the engine's own check sees nothing older.
    std::array<std::array<QVariant, sx::FIELDS + 1>, sx::ROWS + 1> loadedValues;
    std::array<bool, sx::ROWS + 1> loadedRows{};
    // Each loaded row's identity: a row deleted and made again under its key meanwhile (the
    // declaration typed anew, or imported again) is not the row the page loaded.
    std::array<qint64, sx::ROWS + 1> loadedIdentities{};
    // The store found a row made again: its refusal says so.
    mutable bool rowMadeAgain = false;
};
