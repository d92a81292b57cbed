#pragma once

#include "db/recordset.h"
#include "ui/task_window.h"

#include <QImage>
#include <QString>
#include <QVariantList>
#include <array>
#include <exception>
#include <functional>

namespace platform {
class PrinterError;
}

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// The two tables whose pages are counted before they are printed.
enum class ModuleTable { QUADROST, QUADROLAUT };

// The window of txprint: the choice between printing several declarations with the sections
// ticked for all of them and printing one declaration with picked certifications, the printer
// choice, and the print runs over the page images.
class STPLASER : public TaskWindow
{
    Q_OBJECT

public:
    explicit STPLASER(QWidget *parent = nullptr);

    // The load, in the order the program has always followed: caption and size, the common
    // start-up, the page images, the frames, the database and its tables, the lists, the images.
    void Form_Load();

    // The state shared by the window's procedures, by the names they use.
    int NDICH = 0;
    QString PORTA;
    int SWSTAMPA_ERR = 0;
    int SWST_SINOSINGOLO = 0;
    int SWST_SINO = 0;
    int SW_TRONCATO = 0;
    QString NOMESTAMPANTE;
    double NPROGRMODULO = 0;
    double NPROGRCERTIF = 0;
    int Swnewpage = 0;
    QString APPO;
    double StartPos = 0;
    double VALORE = 0;
    QString CAMPOINSTAMPA;
    double nmodulotot = 0;
    int dadovetutti = 0;
    int dadovesingolo = 0;
    double STRIGATOP1 = 0;
    double STRIGATOP2 = 0;
    double SW_REGCOM = 0;
    QString EVENTECCSOST;

    // The page images, in the order of their file names.
    static const std::array<const char *, 10> &imageFiles();
    const QImage &Image1(int index) const { return images.at(std::size_t(index)); }

    void impostaposizioni();
    void APRITAB();
    void CHIUDITAB();
    void CARICALISTAAZIENDE();
    void ImpostaDefaultTutti();
    void ImpostaDefaultSing();
    void calcola_moduli(ModuleTable nometab);
    void CALCIMPORTI(double TABVALORE, double nspace);

    void STAMPATUTTI();
    void STAMPASINGOLO();
    void STAMPAFRONTESPIZIO();
    void STAMPAQUADROST();
    void STAMPAQUADROLAVAUT();
    void STAMPAQUADROLAVDIP();
    void ESTRAILAVDIP();
    void ESTRAILAVAUT();
    void STAMPAQUADROSX();

    // The close path after a printer error: unloads the window, which ends the program.
    void cmduscita_Click(int index);

protected:
    void closeTables() override;

private:
    void buildSelection(QWidget *central);
    void buildAll(QWidget *central);
    void buildSingle(QWidget *central);
    void guarded(const std::function<void()> &handler);
    QString caption() const { return windowTitle(); }

    // The printer's name with where it is, for the printer frames; 484 closes the window.
    bool showPrinter();
    // A printer failure: a missing printer ends the program, any other is told.
    void printerFailed(const platform::PrinterError &e);
    // A failure inside a section printer, reported in the program's style; 484 ends the program.
    void reportPrintError(const std::exception &e);
    // After a section printer: discards the job on failure (false: stop the run), else ends it
    // when the printer started, discards it otherwise.
    bool endOfSection();
    // One declaration of the run over several: its ticked sections in order; false stops the run.
    bool printDeclaration(const QString &codazi, const QString &cfd);
    bool printSectionSt(const QString &codazi, const QString &cfd);
    bool printSectionSx(const QString &codazi, const QString &cfd);
    void stPageHeader(int &counter);
    void showModule(QLabel *label);
    void setStep(const QString &text);
    // The line of the declaration the work list is made for (see dadovetutti).
    QString currentDeclaration() const;
    // The declaration chosen in List3, empty when none is.
    QString chosenDeclaration() const;
    // The line of the declaration whose cover page `cover` stands on, unmarked (loaded_copies.h
    // marks a copy the reload loaded, within each list's width).
    QString declarationLine(const db::Recordset &cover) const;

    void onOption2(int index);
    void onSelPrec(int index);
    void onStampante();
    void onStampa(int index);
    void onList1DoubleClick();
    void onList2DoubleClick();
    void onSelTutti();
    void onDeselTutti();
    void onSelQuadri();
    void onOption6(int index);
    void onList3Current();
    void onOption4(int index);
    void onCheck2();
    // Marks printed, in one transaction, the certifications of the job just ended.
    void markPrinted();
    // One page of the employee certification the work list stands on. A page that fails is
    // reported and its certification's job discarded: false then.
    bool printEmployeePage(int page, bool payeeFound);
    // The final word of a print: "Stampa terminata", or that some certification was not printed.
    void reportEnd();

    std::array<QImage, 10> images;
    // The certifications the work lists left out during the run, named at its end.
    QStringList leftOut;
    // Keys of the self-employment certifications in the job being built.
    QList<QVariantList> inJob;
    // The work list of the employee run; its current row is the certification being printed.
    db::Recordset RSINSTAMPA;
    // A certification the print listed was not printed: one of its pages failed, or it could not
    // be read back whole when its turn came.
    bool certificationLost = false;

    QGroupBox *frameSelezione = nullptr;
    QGroupBox *frameTutti = nullptr;
    QGroupBox *frameSingolo = nullptr;
    QGroupBox *frameLista = nullptr;
    QGroupBox *frame1 = nullptr;
    QGroupBox *frame5 = nullptr;
    QGroupBox *frame6 = nullptr;
    QGroupBox *frame8 = nullptr;
    std::array<QLabel *, 8> label1{};
    std::array<QLabel *, 2> label7{};
    std::array<QLabel *, 2> label8{};
    QLabel *label6 = nullptr;
    QLabel *label9 = nullptr;
    QLabel *label10 = nullptr;
    QLabel *label11 = nullptr;
    QListWidget *list1 = nullptr;
    QListWidget *list2 = nullptr;
    QListWidget *list3 = nullptr;
    QListWidget *list4 = nullptr;
    std::array<QRadioButton *, 2> option2{};
    std::array<QRadioButton *, 4> option1{};
    std::array<QRadioButton *, 4> option6{};
    std::array<QRadioButton *, 2> option4{};
    std::array<QCheckBox *, 5> check1{};
    QCheckBox *checkDescr = nullptr;
    QCheckBox *check2 = nullptr;
    QPushButton *cmdSelQuadri = nullptr;
    std::array<QPushButton *, 3> cmdUscita{};
    std::array<QPushButton *, 2> cmdStampa{};
    std::array<QPushButton *, 2> cmdStampante{};
    std::array<QPushButton *, 2> cmdSelPrec{};
};
