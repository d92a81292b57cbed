#pragma once

#include "ui/task_window.h"

#include <QString>
#include <array>
#include <functional>
#include <map>

class CheckBox;
class EntryBox;
class QGroupBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace cover {
struct FieldCheck;
class FrameCambiaCf;
} // namespace cover

// The window of txcover: the list of declarations, the frame of a new declaration, and the four
// pages of a declaration's cover page.
class FRONTESPIZIO : public TaskWindow
{
    Q_OBJECT

public:
    explicit FRONTESPIZIO(QWidget *parent = nullptr);

    // The load: start-up, database, frames, tab order, tables and the list of declarations.
    void Form_Load();

    // The controls, by the names the program gives them.
    EntryBox *Text1(int n) const;
    CheckBox *Check1(int n) const;
    QListWidget *List1() const { return list1; }
    QListWidget *ListTabmin() const { return listTabmin; }
    QGroupBox *Frmmoduli(int n) const { return pages[std::size_t(n)]; }
    // The page on screen, 1 to 4; 0 when none is.
    int currentPage() const;

    int SWPERSFISICA = 0;
    QString CODAZIATTUALE;
    QString CFDATTUALE;

    // Kept when a formally wrong fiscal code was accepted after the question, by box number.
    std::array<int, 106> CAMPIFORZATI{};

    // The window's procedures.
    void APRITAB();
    void CHIUDITAB();
    void IMPOSTAFRAME();
    void IMPOSTATESTATA();
    void MESSAGGIOVARIAZ();
    void RITORNASELEZDIC();
    void LISTADICHIARAZIONI();
    void PULISCICAMPI();
    void CARICADATI();
    void MEMORIZZADATI();
    // Loads the stored cover page (codazi, cfd) over the page, after a refused store.
    void reloadStored(const QString &codazi, const QString &cfd);
    // Writes the page into the cover page the recordset stands on, or a new one where it stands
    // on none, inside the store's transaction.
    void writeCoverPage(const QString &codazi, const QString &cfd);
    void CONTROLLOCAMPI();
    void SINOCAMPIPERSFISICA();
    void SistemaTabIndex();

    // The actions on a declaration that the cascades carry out (change of fiscal code, deletion,
    // recount of the certification counters of page 3).
    void cambiaCodiceFiscale();
    void cancellaDichiarazione();
    void calcolaCertificazioni(int index);

protected:
    void closeTables() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSelection(QWidget *central);
    void buildInsertFrame();
    void buildPages(QWidget *central);
    void buildPage(int page);
    void buildBar(QWidget *central);
    void buildHeading(QWidget *central);
    void buildLookup(QWidget *central);
    void wireTextBox(int n);

    void showPage(int page, QWidget *focus);
    void showCoverPage(); // page 1 with the bar and the heading, the list hidden
    // Gives the rebuilt List1 the focus, with no line chosen, and the buttons that act on a
    // chosen line follow it.
    void focusList();
    void hideLookup();
    // The picker button of the list opened last.
    QWidget *lookUpPicker() const;
    void mark(QWidget *box);
    void unmark(QWidget *box);
    void failBox(int box, int page, const QString &message);
    bool checkFails(const cover::FieldCheck &check);
    bool fiscalCodeChecks();
    bool provinceKnown(const QString &code);
    bool dateWrong(int box);
    bool monthWrong(int box);
    QString caption() const { return windowTitle(); }
    // The identity of the cover page the page loaded: a store finds the row under the page's key
    // and writes it only where it is this very row, not one made again under the key meanwhile.
    qint64 loadedIdentity = -1;

    // Handlers.
    void onListClick();
    void onListDoubleClick();
    void onOrder(int index);
    void onInsertCommand(int index);
    void onCheckPFINS();
    void onTextAziLostFocus();
    void onTextKeyPress(int n, int &key);
    bool onTextLostFocus(int n); // true when the date was wrong and has been reported
    void onCheckClick(int n);
    void onCheckPF();
    void onPageButton(bool forward);
    void onMoveDeclaration(bool forward);
    void onOtherDeclaration();
    void onExit(int index);
    void onStore();
    void onOpenList(int index);
    void onChooseLine(int row);
    void onHelp(int index);

    bool companyCodeInUse(const QString &code, QString &holder);
    // Runs a handler so that an error it throws is told in the window's words; false when it
    // threw.
    bool guarded(const std::function<void()> &handler);
    void reportError(const std::exception &error);

    QWidget *frmSelezione = nullptr;
    QFrame *frmInserimento = nullptr;
    cover::FrameCambiaCf *frameCambiaCf = nullptr;
    QFrame *frmBottoni = nullptr;
    QFrame *frmTestata = nullptr;
    QFrame *framecodif = nullptr;
    std::array<QGroupBox *, 4> pages{};
    QListWidget *list1 = nullptr;
    QListWidget *listTabmin = nullptr;
    QLabel *labTabmin = nullptr;
    std::array<QRadioButton *, 3> option2{};
    QPushButton *cmdCancella = nullptr;
    QPushButton *cmdCambia = nullptr;
    QPushButton *cmdFronPrec = nullptr;
    QPushButton *cmdFronSuc = nullptr;
    QLabel *labCOGNODEN = nullptr;
    QLabel *labCF = nullptr;
    QLabel *labAZI = nullptr;
    QLabel *label2_15 = nullptr;
    QLabel *label3 = nullptr;

    EntryBox *textAZI = nullptr;
    EntryBox *textCF = nullptr;
    EntryBox *textCOGNO = nullptr;
    EntryBox *textNOME = nullptr;
    EntryBox *textDENOM = nullptr;
    CheckBox *checkPFINS = nullptr;
    CheckBox *checkPF = nullptr;
    std::map<int, QLabel *> insertLabels; // Label2(0), (1), (8), (9), (10)

    std::map<int, EntryBox *> text1;
    std::map<int, CheckBox *> check1;
    std::map<int, QLabel *> testate3;
    std::map<int, QPushButton *> cmdApriList;
    QLabel *label2_6 = nullptr;

    int SWFORMCARICATO = 0;
    int LISTAATTIVA = 0;
    QString CODAZIPRECEDENTE;
    QString CFDPRECEDENTE;
    bool checkingFocus = false; // a failed date is being reported: no other box checks itself
    bool loadingBoxes = false;
};
