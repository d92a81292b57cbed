#pragma once

#include "reconciliation.h"
#include "ui/task_window.h"

#include <QImage>
#include <QString>
#include <array>
#include <exception>
#include <functional>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// The window of txprintchk: the companies to print, the kind of form and the truncation of
// amounts, the printer, and for each chosen company the reconciliation forms of its own
// certifications and of its agents' certifications.
class STPLASQU : public TaskWindow
{
    Q_OBJECT

public:
    explicit STPLASQU(QWidget *parent = nullptr);

    // The load: caption, the common start-up, the printer, the database and its tables, the
    // companies, the images, the default options. A step that fails is reported and the load
    // goes on: a page image missing stops only the forms printed over it.
    void Form_Load();

    // The state shared by the window's procedures, by the names they use.
    int NDICH = 0;
    QString PORTA;
    QString NOMESTAMPANTE;
    int SW_TRONCATO = 0;
    int SWST_SINOgen = 0;
    int SWST_SINO = 0;
    double NPROGRMODULO = 0;
    double nmodulotot = 0;
    QString CFDINSTAMPA;
    QString CFSINSTAMPA;

    const reconciliation::Totals &totals() const { return TOT; }
    const QImage &Image1(int index) const { return images.at(std::size_t(index)); }

    void impostaposizioni();
    void ImpostaDefaultTutti();
    void CARICAAZIENDE();
    void APRITAB();
    void CHIUDITAB();

    void ESTRAILAVDIP();
    void ESTRAILAVAUT();
    void AZZERATOTALI();
    void TOTALIZZALAVDIP();
    void TOTALIZZALAVAUT();
    void STAMPAQUADLAVDIP();
    void STAMPAQUADLAVAUT();

    void stampalavdip1();
    void stampalavdip2();
    void stampalavdip3();
    void stampalavdip4();
    void stampalaut1();

    // Unloads the window, which ends the program and hands the workstation back to txhub.
    void cmduscita_Click(int index);

protected:
    void closeTables() override;

private:
    QString caption() const { return windowTitle(); }
    void guarded(const std::function<void()> &handler);

    // The printer's name and where it is; false after the no-printer error closed the window.
    bool showPrinter();
    // An error of a run, reported once: the form's job is discarded, and the no-printer error
    // closes the window.
    void reportRunError(const std::exception &e);
    void printForm(const std::function<void()> &pages);
    // Empties the work table and lists one pass into it; nmodulotot counts its modules.
    void listPass(const worklist::Result &pass);
    void showProgress(const QString &text);
    reconciliation::Head head() const;
    // The image of a form's page; one that did not load stops the form (error 481).
    const QImage &formImage(std::size_t index) const;

    void onStampante();
    void onStampa();
    void onSelTutti();
    void onDeselTutti();
    void onList1DoubleClick();
    void onList2DoubleClick();
    void onOption2();
    QStringList companyLines();

    reconciliation::Totals TOT;
    // The name of the job of the form being printed: the company, the kind, whose totals.
    QString formJob;
    // The certifications the lists of the print left out, named at its end.
    QStringList leftOut;
    // A certification listed for a form could not be read back whole when it was totalled.
    bool certificationLost = false;
    std::array<QImage, 9> images;

    QGroupBox *frameTutti = nullptr;
    QGroupBox *frame5 = nullptr;
    std::array<QLabel *, 5> label1{};
    QLabel *label6 = nullptr;
    QLabel *label7 = nullptr;
    QListWidget *list1 = nullptr;
    QListWidget *list2 = nullptr;
    std::array<QRadioButton *, 2> option2{};
    std::array<QRadioButton *, 3> option5{};
    QPushButton *cmdStampa = nullptr;
};
