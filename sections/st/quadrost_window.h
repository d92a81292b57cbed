#pragma once

#include "ui/task_window.h"

#include <QString>
#include <array>
#include <exception>
#include <map>

class CheckBox;
class EntryBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// The window of txsheetst: the list of declarations with the agents they present, and the lines
// of section ST (withholdings paid over) of the declarant or agent chosen there.
class QUADROST : public TaskWindow
{
    Q_OBJECT

public:
    explicit QUADROST(QWidget *parent = nullptr);

    // The load: start-up, frames, database, cover-page check, tables, list of declarations.
    void Form_Load();

    // The controls, by the names the program gives them.
    EntryBox *Text1(int n) const;
    CheckBox *Check1(int n) const;
    QListWidget *List1() const { return list1; }
    QListWidget *List2() const { return list2; }
    QListWidget *ListTabmin() const { return listTabmin; }
    QFrame *Framecodif() const { return framecodif; }

    // The choice made in the list of declarations.
    QString CODAZISELEZ;
    QString CFSSELEZ;
    QString CHIAVEDICHIARAZIONE;
    QString CFDSELEZ;
    // The identity of the chosen declaration's cover page: a line is stored only under that very
    // declaration, not under one deleted and made again under its key meanwhile.
    qint64 declarationIdentity = -1;
    int SWOPZIONE3 = 0;
    int INDICELISTA = 0;

    // The window's procedures.
    void IMPOSTAFRAME();
    void LISTADICHIARAZIONI();
    void IMPOSTATESTATADIC();
    void LISTAQUADROST();
    void DISABILITAFRMINS(bool enable);
    void MESSAGGIOVARIAZ();
    void APRITAB();
    void CHIUDITAB();
    void CARICADATI();
    void PULISCICAMPI();
    void CONTROLLOCAMPI();
    void MEMORIZZADATI();

    static const QString BANNER;

protected:
    void closeTables() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSelection(QWidget *central);
    void buildHeading(QWidget *central);
    void buildLines(QWidget *central);
    void buildEntryPage();
    void buildLookup();

    // Handlers.
    void onOption(int index);
    void onList1DoubleClick();
    void onList2Click();
    void onList2DoubleClick();
    void onCancella();
    void onSelPrec(int index);
    void onUscita(int index);
    void onMemorizza();
    void onStLista();
    void onHelp();
    void onApriList(int index);
    void onTakeCode(int row);
    void onTextKeyPress(int n, int &key);
    void onTextGotFocus(int n);
    void onTextLostFocus(int n);

    bool saveStep(); // false: the leaving button does nothing more
    // Back to the list of lines, rebuilt with no line chosen, holding the focus.
    void returnToLineList();
    void hideLookup();
    // The box the list opened last fills.
    EntryBox *lookUpBox() const;
    bool seekSelectedLine(); // RSQUADROST on the line selected in List2
    int selectedSeq() const; // 0 for the banner
    void refuse(int box, const QString &message);
    bool askGoOn(const QString &question, int focusBox);
    void reportError(const std::exception &error);
    QString caption() const { return windowTitle(); }

    QFrame *frmSelezione = nullptr;
    QFrame *frmTestata = nullptr;
    QFrame *frmModuli = nullptr;
    QFrame *frmInserimento = nullptr;
    QFrame *framecodif = nullptr;
    QListWidget *list1 = nullptr;
    QListWidget *list2 = nullptr;
    QListWidget *listTabmin = nullptr;
    QLabel *labTabmin = nullptr;
    std::array<QRadioButton *, 3> option3{};
    QLabel *labCOGNODEN = nullptr, *labCFD = nullptr, *labAZI = nullptr;
    QLabel *labCOGNODENsost = nullptr, *labCFsost = nullptr, *labAZIsost = nullptr;
    QPushButton *cmdCancella = nullptr;
    QPushButton *cmdMemorizza = nullptr;
    std::array<QPushButton *, 2> cmdSelPrec{};
    std::array<QPushButton *, 2> cmdUscita{};
    QPushButton *cmdStLista = nullptr;
    QPushButton *cmdHelp = nullptr;
    std::map<int, QPushButton *> cmdApriList;
    std::map<int, EntryBox *> text1;
    std::map<int, CheckBox *> check1;
    std::map<int, QLabel *> label3;
};
