#include "branch/branch_merge.h"
#include "branch/branch_window.h"

#include "common.h"
#include "db/database.h"
#include "loaded_copies.h"
#include "platform/dialogs.h"
#include "tests/support/child_process.h"
#include "tests/support/layout_check.h"
#include "tests/support/meanwhile_on_box.h"
#include "tests/support/temp_archive.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

class BranchWindow : public ::testing::Test
{
protected:
    txtest::TempArchive office;
    std::unique_ptr<utilities::FILIALI> window;

    // 001 absorbs; 002 (a natural person) and 0'3 are branches; 009 stays apart.
    void SetUp() override
    {
        office.openYearDatabase();
        const auto cover = [](const char *codazi, const char *cfd, const char *name,
                              const char *first, const char *flag) {
            DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_2, "
                                            "FR_14) VALUES (?, ?, ?, ?, ?)"),
                             {QString::fromLatin1(codazi), QString::fromLatin1(cfd),
                              QString::fromLatin1(name), QString::fromLatin1(first),
                              QString::fromLatin1(flag)});
        };
        cover("001", "ABSRBN00A01H501X", "ASSORBENTE SPA", "", "");
        cover("002", "RSSMRA70E21F205F", "ROSSI", "MARIO", "M");
        cover("0'3", "BR'NCH2         ", "D'ANGELO SRL", "", "");
        cover("009", "OTHER           ", "ALTRA SRL", "", "");
        DATABASE.execute(QStringLiteral(
            "INSERT INTO PERCETTORI (CODAZI, CFP, PERC_11) VALUES ('002', 'P1', 'D')"));
        // A whole certification, its four parts: the telematic file carries it, so it counts.
        for (int part = 1; part <= 4; ++part)
            DATABASE.execute(
                QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, SEQ) VALUES "
                               "('002', 'RSSMRA70E21F205F', 'RSSMRA70E21F205F', 'P1', 1)")
                    .arg(part));
        CHIUDIDATABASE();
        resetSharedState();
    }

    void open()
    {
        window = std::make_unique<utilities::FILIALI>();
        window->load();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    template <class T = QWidget> T *find(const char *name) const
    {
        T *w = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QStringList lines(const char *list) const
    {
        QStringList out;
        auto *l = find<QListWidget>(list);
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    void click(const char *list, int row, bool twice = false)
    {
        auto *l = find<QListWidget>(list);
        const QPoint at = l->visualItemRect(l->item(row)).center();
        // Each click comes well after the one before, so that two of them are never taken
        // for a double click.
        const int pause = QApplication::doubleClickInterval() + 10;
        if (twice) {
            // A double click begins as a click, which makes the line current.
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at, pause);
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
        } else
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at, pause);
    }
    void press(const char *button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    int covers(const char *codazi)
    {
        return DATABASE
            .scalar(QStringLiteral("SELECT COUNT(*) FROM FRONTESPIZIO WHERE CODAZI = ?"),
                    {QString::fromLatin1(codazi)})
            .toInt();
    }
};

TEST_F(BranchWindow, ListsTheDeclarationsAndLocksTheChoice)
{
    open();
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral(" Gestione Modello 770/2007 (Semplificato) - Acccorpamento filiali"));
    EXPECT_EQ(lines("List1"), (QStringList{QStringLiteral("0'3 BR'NCH2          D'ANGELO SRL"),
                                           QStringLiteral("001 ABSRBN00A01H501X ASSORBENTE SPA"),
                                           QStringLiteral("002 RSSMRA70E21F205F ROSSI MARIO"),
                                           QStringLiteral("009 OTHER            ALTRA SRL")}));
    EXPECT_FALSE(find<QPushButton>("Conferma")->isVisible());

    click("List1", 1);
    EXPECT_EQ(find<QLabel>("Label2_1")->text(),
              QStringLiteral(" 001 ABSRBN00A01H501X ASSORBENTE SPA"));
    click("List1", 1, true);
    EXPECT_TRUE(find<QPushButton>("Conferma")->isVisible());
    EXPECT_FALSE(find<QListWidget>("List1")->isEnabled());
    EXPECT_EQ(lines("List2").size(), 3);
    EXPECT_FALSE(lines("List2").join(QLatin1Char('|')).contains(QStringLiteral("001 ")));
    EXPECT_EQ(find<QLabel>("Label4")->text(),
              QStringLiteral("Evidenziare con un click del mouse le aziende che si intendono "
                             "accorpare"));

    // Nothing selected: told, nothing changed, still locked.
    office.dialogs.answer(vbOK);
    press("Conferma");
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Nessuna azienda da accorpare e' stata selezionata "));
    EXPECT_TRUE(find<QPushButton>("Conferma")->isVisible());

    // Answer No: nothing changes and the choice is released.
    click("List2", 0);
    office.dialogs.clear();
    office.dialogs.answer(vbNo);
    press("Conferma");
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Attenzione !!!\r\rSei sicuro della variazione ?"));
    EXPECT_EQ(office.dialogs.last().icon, vbInformation);
    EXPECT_EQ(office.dialogs.last().buttons, vbYesNo);
    EXPECT_EQ(office.dialogs.last().title, window->windowTitle());
    EXPECT_EQ(covers("0'3"), 1);
    EXPECT_FALSE(find<QPushButton>("Conferma")->isVisible());
    EXPECT_TRUE(find<QListWidget>("List1")->isEnabled());
    EXPECT_EQ(lines("List2").size(), 0);
}

TEST_F(BranchWindow, MergesTheSelectedBranchesAndListsWhatIsLeft)
{
    open();
    click("List1", 1, true);
    click("List2", 0); // 0'3
    click("List2", 1); // 002
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbOK);
    press("Conferma");
    ASSERT_EQ(office.dialogs.shown().size(), 2) << office.dialogs.last().text.toStdString();
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Elaborazione terminata......\r\rLe dichiarazioni delle aziende "
                             "selezionate sono confluite\rnella dichiarazione dell'azienda "
                             "accorpatrice :\r\r001 ABSRBN00A01H501X ASSORBENTE SPA"));
    EXPECT_EQ(covers("0'3") + covers("002"), 0);
    EXPECT_EQ(covers("009"), 1);
    EXPECT_EQ(window->CODAZIACCORPATRICE, QStringLiteral("001"));
    EXPECT_EQ(window->CFDACCORPATRICE, QStringLiteral("ABSRBN00A01H501X"));
    EXPECT_EQ(DATABASE
                  .scalar(QStringLiteral("SELECT FR_43 FROM FRONTESPIZIO WHERE CODAZI = "
                                         "'001'"))
                  .toString(),
              QStringLiteral("1"));
    EXPECT_EQ(lines("List1"), (QStringList{QStringLiteral("001 ABSRBN00A01H501X ASSORBENTE SPA"),
                                           QStringLiteral("009 OTHER            ALTRA SRL")}));
    EXPECT_FALSE(find<QPushButton>("Conferma")->isVisible());
    EXPECT_EQ(find<QLabel>("Label3")->text().left(25), QStringLiteral("Questo programma permette"));
}

// 002 is a copy whose original nobody has told (an older year database): before the merge meets
// its rows the clerk is asked whose copy it is, with the reload's question. Annulla merges
// nothing and says why; "nessuna" records it as no copy and the merge goes on.
TEST_F(BranchWindow, ACopyWhoseOriginalIsOpenIsAskedAboutBeforeTheMerge)
{
    office.openYearDatabase();
    loadedcopy::mark(DATABASE, QStringLiteral("002"), QStringLiteral("RSSMRA70E21F205F"),
                     loadedcopy::OPEN_ORIGINAL);
    CHIUDIDATABASE();
    // Annulla first: it leaves the copy as it was for the answer after it.
    for (const QString &typed : {QString(), QStringLiteral("N")}) {
        SCOPED_TRACE(typed.isEmpty() ? "Annulla" : "nessuna");
        window.reset();
        open();
        click("List1", 1, true);
        click("List2", 1); // 002
        office.dialogs.clear();
        office.dialogs.answerInput(typed);
        office.dialogs.answer(typed.isEmpty() ? vbOK : vbYes);
        if (!typed.isEmpty())
            office.dialogs.answer(vbOK);
        press("Conferma");
        EXPECT_EQ(office.dialogs.pending(), 0);
        const QList<txtest::Box> &boxes = office.dialogs.shown();
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes.first().isInput);
        EXPECT_TRUE(boxes.first().text.startsWith(
            QStringLiteral("La dichiarazione 002 ROSSI MARIO (codice fiscale RSSMRA70E21F205F) e' "
                           "stata caricata dal file")))
            << boxes.first().text.toStdString();
        if (typed.isEmpty()) {
            EXPECT_EQ(boxes.last().text,
                      QStringLiteral("Accorpamento annullato: nessuna dichiarazione e' stata "
                                     "modificata\r\r") +
                          loadedcopy::openCopyRefused(QStringLiteral("002")));
            EXPECT_EQ(covers("002"), 1);
            EXPECT_TRUE(loadedcopy::originalOpen(DATABASE, QStringLiteral("002"),
                                                 QStringLiteral("RSSMRA70E21F205F")));
        } else {
            EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Elaborazione terminata")))
                << boxes.last().text.toStdString();
            EXPECT_EQ(covers("002"), 0);
        }
    }
}

// 001 holds a certification of P1 as 002 does: the merge shows both before it changes anything.
// Annulla leaves everything as it was; No keeps both and the closing box says so.
TEST_F(BranchWindow, RowsOfOneKeyUnderTwoCodesAreTheClerksToKeepOrStop)
{
    open();
    for (int part = 1; part <= 4; ++part)
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, SEQ) "
                                        "VALUES ('001', 'ABSRBN00A01H501X', 'ABSRBN00A01H501X', "
                                        "'P1', 7)")
                             .arg(part));
    DATABASE.execute(QStringLiteral("UPDATE PERCETTORI SET PERC_1 = 'BIANCHI', PERC_2 = 'LUCA' "
                                    "WHERE CFP = 'P1'"));
    const auto mergeRossi = [&](bool keepAll) {
        office.dialogs.clear();
        click("List1", 1, true);
        click("List2", 1); // 002
        office.dialogs.answer(vbYes);
        if (keepAll)
            office.dialogs.answerRows([&](rowchoice::Choice &) {
                // Nothing is being worked on while the clerk chooses.
                EXPECT_EQ(find<QLabel>("Label3")->text().left(25),
                          QStringLiteral("Questo programma permette"));
                EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            });
        else
            office.dialogs.answerRowsCancel();
        office.dialogs.answer(vbOK);
        press("Conferma");
        ASSERT_EQ(office.dialogs.shown().size(), 2) << office.dialogs.last().text.toStdString();
        ASSERT_EQ(office.dialogs.rowsShown().size(), 1);
        const rowchoice::Choice &question = office.dialogs.rowsShown().last().choice;
        ASSERT_EQ(question.groups.size(), 1);
        EXPECT_EQ(question.groups[0].key, QStringLiteral("P1"));
        QStringList who;
        for (const rowchoice::Row &r : question.groups[0].rows)
            who << r.who;
        EXPECT_EQ(who, (QStringList{QStringLiteral("ditta 001"), QStringLiteral("filiale 002")}));
        EXPECT_EQ(question.step, rowchoice::Step::Merge);
        EXPECT_EQ(question.groups[0].name, QStringLiteral("BIANCHI LUCA"));
    };
    mergeRossi(false);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Accorpamento annullato: nessuna dichiarazione e' stata modificata"));
    EXPECT_EQ(covers("002"), 1);
    EXPECT_EQ(DATABASE
                  .scalar(QStringLiteral("SELECT count(*) FROM QUADROLDIP1 WHERE CODAZI = "
                                         "'002'"))
                  .toInt(),
              1);

    mergeRossi(true);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(office.dialogs.last().text.contains(QStringLiteral("filiale 002")) &&
                office.dialogs.last().text.contains(QStringLiteral("resta")))
        << office.dialogs.last().text.toStdString();
    EXPECT_EQ(covers("002"), 0);
    EXPECT_EQ(DATABASE
                  .scalar(QStringLiteral("SELECT count(*) FROM QUADROLDIP4 WHERE CODAZI = "
                                         "'001' AND CFP = 'P1'"))
                  .toInt(),
              2);
    txtest::boxScreenshot(office.dialogs.last().title, office.dialogs.last().text,
                          office.dialogs.last().buttons + office.dialogs.last().icon,
                          QStringLiteral("branch_meeting_closing"));
}

// One certification of cfp under codazi, its four parts sharing one SEQ.
void certify(const char *codazi, const char *cfd, const char *cfp)
{
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP) VALUES (?, ?, "
                                    "?, ?)"),
                     {QString::fromLatin1(codazi), QString::fromLatin1(cfd),
                      QString::fromLatin1(cfd), QString::fromLatin1(cfp)});
    for (int part = 2; part <= 4; ++part)
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, SEQ) "
                                        "SELECT CODAZI, CFD, CFS, CFP, SEQ FROM QUADROLDIP1 WHERE "
                                        "SEQ = (SELECT max(SEQ) FROM QUADROLDIP1)")
                             .arg(part));
}

// Another program changes the rows while the clerk chooses: the merge changes nothing and its box
// says what happened. Section SX, whose amounts the clerk saw, heads the lines, within the first
// ones a long list shows; a row the archive held all along that the step now meets (another
// program gave it the payee met) reads as now among the rows, never as new.
TEST_F(BranchWindow, TheStopNamesSectionSxFirstAndARowNowMetAsSuch)
{
    open();
    const char *absorbing = "ABSRBN00A01H501X", *branch = "RSSMRA70E21F205F";
    certify("001", absorbing, "P1");
    for (int i = 2; i <= 13; ++i) {
        const QByteArray payee = "P" + QByteArray::number(i);
        certify("001", absorbing, payee.constData());
        certify("002", branch, payee.constData());
    }
    // 001's certification of another payee, which no branch meets.
    certify("001", absorbing, "P99");
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_2) VALUES ('001', "
                                    "?, '004', 500), ('002', ?, '004', 300)"),
                     {QString::fromLatin1(absorbing), QString::fromLatin1(branch)});
    const auto mergeMeanwhile = [&](const QStringList &statements) {
        office.dialogs.clear();
        click("List1", 1, true);
        click("List2", 1); // 002
        office.dialogs.answer(vbYes);
        office.dialogs.answerRows([&](rowchoice::Choice &c) {
            EXPECT_TRUE(c.sx.shown);
            for (const QString &sql : statements)
                office.runElsewhere(sql);
        });
        office.dialogs.answer(vbOK);
        press("Conferma");
        EXPECT_EQ(covers("002"), 1) << "nothing merged";
        return office.dialogs.last().text.split(u'\r');
    };

    // 001's certification of P99 given P1's code: the merge now meets it.
    QStringList toP1;
    for (int part = 1; part <= 4; ++part)
        toP1 << QStringLiteral("UPDATE QUADROLDIP%1 SET CFP = 'P1' WHERE CFP = 'P99'").arg(part);
    const QStringList met = mergeMeanwhile(toP1);
    EXPECT_EQ(met.filter(QStringLiteral("nuova")), QStringList()) << met.join(u'\n').toStdString();
    // The heading names both declarants' codes: the branch's rows are certified by its own
    // until the merge files them under 001's.
    EXPECT_EQ(met.filter(QStringLiteral("ora tra le righe da scegliere: Lav. dipendente P1, dich. "
                                        "ABSRBN00A01H501X, dich. RSSMRA70E21F205F - ditta 001"))
                  .size(),
              1)
        << met.join(u'\n').toStdString();

    // The branch's certifications gone: a line for each of the 27 rows shown (13 of the branch
    // gone, 14 of 001 no longer met), section SX's first.
    QStringList branchGone;
    for (int part = 1; part <= 4; ++part)
        branchGone << QStringLiteral("DELETE FROM QUADROLDIP%1 WHERE CODAZI = '002'").arg(part);
    const QStringList gone = mergeMeanwhile(branchGone);
    const qsizetype count = gone.indexOf(QStringLiteral("28 differenze, le prime 20:"));
    ASSERT_GE(count, 0) << gone.join(u'\n').toStdString();
    EXPECT_EQ(gone.value(count + 1), QStringLiteral("Quadro SX: importi cambiati"));
    EXPECT_EQ(gone.value(count + 21), QStringLiteral("... e altre 8"));
    txtest::boxScreenshot(office.dialogs.last().title, office.dialogs.last().text,
                          office.dialogs.last().buttons + office.dialogs.last().icon,
                          QStringLiteral("branch_stop_changed"));
}

TEST_F(BranchWindow, AFailedMergeIsToldAndChangesNothing)
{
    open();
    DATABASE.execute(
        QStringLiteral("CREATE TRIGGER fault BEFORE DELETE ON FRONTESPIZIO WHEN "
                       "OLD.CODAZI = '0''3' BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    click("List1", 1, true);
    click("List2", 0);
    click("List2", 1);
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbOK);
    press("Conferma");
    ASSERT_EQ(office.dialogs.shown().size(), 2) << office.dialogs.last().text.toStdString();
    EXPECT_TRUE(office.dialogs.last().text.startsWith(
        QStringLiteral("Accorpamento non eseguito: nessuna dichiarazione e' stata modificata")));
    EXPECT_EQ(covers("0'3") + covers("002"), 2);
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT CODAZI FROM QUADROLDIP1")).toString(),
              QStringLiteral("002"));
    EXPECT_EQ(lines("List1").size(), 4);
    EXPECT_FALSE(find<QPushButton>("Conferma")->isVisible());
}

// 005 is 001's file loaded again beside it, 006 a copy of 009's with a long name. The lists mark
// each copy after its name, within the list's width, the code and fiscal code in their columns.
// Chosen to absorb 001, the copy brings a box before anything else: "No" (where the box stands)
// goes back to the choice with nothing changed; "Si" goes on to the merge. 001 absorbing its copy
// is the usual merge, with no box.
TEST_F(BranchWindow, ACopyChosenToAbsorbItsOriginalIsToldFirst)
{
    office.openYearDatabase();
    DATABASE.execute(
        QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('005', "
                       "'ABSRBN00A01H501X', 'ASSORBENTE SPA'), ('006', 'OTHER', "
                       "'ALTRA SRL SOCIETA'' DI SERVIZI AMMINISTRATIVI E CONTABILI')"));
    DATABASE.execute(QStringLiteral("INSERT INTO CARICATIDAFILE (CODAZI, CFD, ORIGINALE) VALUES "
                                    "('005', 'ABSRBN00A01H501X', '001'), ('006', 'OTHER', '009')"));
    CHIUDIDATABASE();
    resetSharedState();
    open();
    const QStringList listed = lines("List1");
    ASSERT_EQ(listed.size(), 6);
    EXPECT_TRUE(listed[3].startsWith(QStringLiteral("005 ABSRBN00A01H501X ASSOR")));
    EXPECT_TRUE(listed[4].startsWith(QStringLiteral("006 OTHER            ALTRA SRL")));
    EXPECT_EQ(listed[1], QStringLiteral("001 ABSRBN00A01H501X ASSORBENTE SPA"));
    auto *list = find<QListWidget>("List1");
    for (const int copy : {3, 4}) {
        EXPECT_TRUE(listed[copy].endsWith(copy == 3 ? QStringLiteral(" (copia della 001)")
                                                    : QStringLiteral(" (copia della 009)")))
            << listed[copy].toStdString();
        // Whole within the list, a scroll bar beside it or not.
        EXPECT_LE(list->fontMetrics().horizontalAdvance(listed[copy]),
                  list->viewport()->width() -
                      list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list))
            << listed[copy].toStdString();
    }
    EXPECT_EQ(txtest::layoutFaults(window.get()).join(QLatin1Char('\n')).toStdString(), "");
    txtest::screenshot(window.get(), QStringLiteral("branch_copies_marked"));

    const auto chooseCopyAbsorbing001 = [&] {
        office.dialogs.clear();
        click("List1", 3, true); // 005, the copy
        const QStringList branches = lines("List2");
        ASSERT_EQ(branches[1], QStringLiteral("001 ABSRBN00A01H501X ASSORBENTE SPA"));
        click("List2", 1);
    };
    const QString warning = branch::copyAbsorbingWarning(
        DATABASE, {QStringLiteral("005"), QStringLiteral("ABSRBN00A01H501X")},
        {{QStringLiteral("001"), QStringLiteral("ABSRBN00A01H501X")}});
    EXPECT_TRUE(warning.contains(QStringLiteral("scegliere come azienda accorpatrice la ditta 001 "
                                                "e di accorpare in essa la ditta 005")))
        << warning.toStdString();

    chooseCopyAbsorbing001();
    office.dialogs.answer(vbNo);
    press("Conferma");
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text, warning);
    EXPECT_EQ(office.dialogs.last().buttons, vbYesNo + vbDefaultButton2);
    EXPECT_EQ(office.dialogs.last().icon, vbExclamation);
    EXPECT_EQ(office.dialogs.last().title, window->windowTitle());
    txtest::boxScreenshot(office.dialogs.last().title, office.dialogs.last().text,
                          office.dialogs.last().buttons + office.dialogs.last().icon,
                          QStringLiteral("branch_copy_absorbing"));
    EXPECT_EQ(covers("001") + covers("005"), 2);
    EXPECT_FALSE(find<QPushButton>("Conferma")->isVisible());
    EXPECT_TRUE(find<QListWidget>("List1")->isEnabled());
    EXPECT_EQ(lines("List1"), listed);

    chooseCopyAbsorbing001();
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbOK);
    press("Conferma");
    ASSERT_EQ(office.dialogs.shown().size(), 3) << office.dialogs.last().text.toStdString();
    EXPECT_EQ(office.dialogs.shown()[1].text,
              QStringLiteral("Attenzione !!!\r\rSei sicuro della variazione ?"));
    EXPECT_TRUE(office.dialogs.last().text.startsWith(QStringLiteral("Elaborazione terminata")));
    EXPECT_EQ(covers("001"), 0);
    EXPECT_EQ(covers("005"), 1);

    // The original absorbing a copy: no box.
    EXPECT_TRUE(branch::copyAbsorbingWarning(
                    DATABASE, {QStringLiteral("001"), QStringLiteral("ABSRBN00A01H501X")},
                    {{QStringLiteral("005"), QStringLiteral("ABSRBN00A01H501X")}})
                    .isEmpty());
    // Nor a copy absorbing a declaration of another fiscal code, or another copy.
    EXPECT_TRUE(
        branch::copyAbsorbingWarning(DATABASE, {QStringLiteral("006"), QStringLiteral("OTHER")},
                                     {{QStringLiteral("005"), QStringLiteral("ABSRBN00A01H501X")},
                                      {QStringLiteral("0'3"), QStringLiteral("BR'NCH2         ")}})
            .isEmpty());
}

// 007 is 001's file loaded again beside it. Chosen to absorb the real branch 0'3, the merge is
// refused before anything is asked: one box says where to merge, nothing changes, and the window
// goes back to the choice of the absorbing company.
TEST_F(BranchWindow, ACopyChosenToAbsorbAnotherDeclarationIsRefusedFirst)
{
    office.openYearDatabase();
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('007', "
                                    "'ABSRBN00A01H501X', 'ASSORBENTE SPA')"));
    DATABASE.execute(QStringLiteral("INSERT INTO CARICATIDAFILE (CODAZI, CFD, ORIGINALE) VALUES "
                                    "('007', 'ABSRBN00A01H501X', '001')"));
    CHIUDIDATABASE();
    resetSharedState();
    open();
    const QStringList listed = lines("List1");
    ASSERT_TRUE(listed.value(3).startsWith(QStringLiteral("007 ABSRBN00A01H501X")));
    click("List1", 3, true);
    ASSERT_TRUE(lines("List2").value(0).startsWith(QStringLiteral("0'3 ")));
    click("List2", 0);
    office.dialogs.answer(vbOK);
    press("Conferma");
    ASSERT_EQ(office.dialogs.shown().size(), 1) << office.dialogs.last().text.toStdString();
    EXPECT_TRUE(office.dialogs.last().text.startsWith(
        QStringLiteral("La dichiarazione 007 e' una copia della dichiarazione 001: accorpare "
                       "nella 001.")))
        << office.dialogs.last().text.toStdString();
    EXPECT_EQ(office.dialogs.last().icon, vbExclamation);
    EXPECT_EQ(office.dialogs.last().buttons, vbOKOnly);
    EXPECT_EQ(covers("0'3") + covers("007"), 2);
    EXPECT_TRUE(find<QListWidget>("List1")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("Conferma")->isVisible());
    EXPECT_EQ(lines("List1"), listed);
}

// 005 is 001's file loaded again beside it. Chosen to absorb 001, the box answered Si and 001's
// rows kept as the window advises ("Restano le nuove"), 005 holds 001's rows: the lists no longer
// mark it as the file's, and at the next merge into it its rows read as its own, with no words
// advising to drop them.
TEST_F(BranchWindow, ACopyThatAbsorbedItsOriginalIsNoLongerMarkedAsTheFiles)
{
    office.openYearDatabase();
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('005', "
                                    "'ABSRBN00A01H501X', 'ASSORBENTE SPA')"));
    DATABASE.execute(QStringLiteral("INSERT INTO CARICATIDAFILE (CODAZI, CFD, ORIGINALE) VALUES "
                                    "('005', 'ABSRBN00A01H501X', '001')"));
    for (const char *codazi : {"001", "005"})
        for (int part = 1; part <= 4; ++part)
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, "
                                            "SEQ) VALUES (?, 'ABSRBN00A01H501X', "
                                            "'ABSRBN00A01H501X', 'P1', ?)")
                                 .arg(part),
                             {QString::fromLatin1(codazi), codazi[2] == '1' ? 7 : 8});
    CHIUDIDATABASE();
    resetSharedState();
    open();
    ASSERT_TRUE(lines("List1").value(3).startsWith(QStringLiteral("005 ABSRBN00A01H501X")));
    ASSERT_TRUE(lines("List1").value(3).endsWith(QStringLiteral(" (copia della 001)")));

    click("List1", 3, true); // 005, the copy
    ASSERT_EQ(lines("List2").value(1), QStringLiteral("001 ABSRBN00A01H501X ASSORBENTE SPA"));
    click("List2", 1);
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbYes);
    office.dialogs.answerRows([](rowchoice::Choice &c) { c.untick(rowchoice::Row::Side::Held); });
    office.dialogs.answer(vbOK);
    press("Conferma");
    ASSERT_EQ(office.dialogs.shown().size(), 3) << office.dialogs.last().text.toStdString();
    ASSERT_TRUE(office.dialogs.last().text.startsWith(QStringLiteral("Elaborazione terminata")));
    EXPECT_EQ(lines("List1"), (QStringList{QStringLiteral("0'3 BR'NCH2          D'ANGELO SRL"),
                                           QStringLiteral("002 RSSMRA70E21F205F ROSSI MARIO"),
                                           QStringLiteral("005 ABSRBN00A01H501X ASSORBENTE SPA"),
                                           QStringLiteral("009 OTHER            ALTRA SRL")}));
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM CARICATIDAFILE")).toInt(), 0);
    EXPECT_EQ(find<QLabel>("Label2_1")->text(),
              QStringLiteral(" 005 ABSRBN00A01H501X ASSORBENTE SPA"));
    EXPECT_EQ(txtest::layoutFaults(window.get()).join(QLatin1Char('\n')).toStdString(), "");
    txtest::screenshot(window.get(), QStringLiteral("branch_former_copy"));

    // 002 certifies P1 as 001 did: the next merge into 005 shows both rows.
    office.dialogs.clear();
    click("List1", 2, true);
    ASSERT_EQ(lines("List2").value(1), QStringLiteral("002 RSSMRA70E21F205F ROSSI MARIO"));
    click("List2", 1);
    office.dialogs.answer(vbYes);
    office.dialogs.answerRows();
    office.dialogs.answer(vbOK);
    press("Conferma");
    ASSERT_EQ(office.dialogs.shown().size(), 2) << office.dialogs.last().text.toStdString();
    ASSERT_EQ(office.dialogs.rowsShown().size(), 1);
    const rowchoice::Choice &question = office.dialogs.rowsShown().last().choice;
    ASSERT_EQ(question.groups.size(), 1);
    QStringList who;
    for (const rowchoice::Row &r : question.groups[0].rows)
        who << r.who;
    EXPECT_EQ(who, (QStringList{QStringLiteral("ditta 005"), QStringLiteral("filiale 002")}));
    const QString words = rowchoice::windowWords(question).join(u'\n');
    EXPECT_FALSE(words.contains(QStringLiteral("caricata dal file"))) << words.toStdString();
    EXPECT_FALSE(office.dialogs.last().text.contains(QStringLiteral("caricata dal file")))
        << office.dialogs.last().text.toStdString();
}

// 005 is 001's file loaded again beside it, in whole euros. Chosen to absorb 001, the box answered
// Si, the window opens with section SX set to 001's and the copy's row unticked: Conferma as it
// opens leaves P1's certification once, 001's with its cents, and 001's section SX whole, 500,25,
// not added to the copy's. The window itself, shown so, is laid out whole, and its Conferma keeps
// the ticks it opened with.
TEST_F(BranchWindow, ACopyAbsorbingItsOriginalOpensKeepingTheOriginals)
{
    office.openYearDatabase();
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('005', "
                                    "'ABSRBN00A01H501X', 'ASSORBENTE SPA')"));
    DATABASE.execute(QStringLiteral("INSERT INTO CARICATIDAFILE (CODAZI, CFD, ORIGINALE) VALUES "
                                    "('005', 'ABSRBN00A01H501X', '001')"));
    for (const auto &[codazi, income] : {std::pair{"001", 690.23}, std::pair{"005", 690.0}}) {
        for (int part = 1; part <= 4; ++part)
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, "
                                            "SEQ) VALUES (?, 'ABSRBN00A01H501X', "
                                            "'ABSRBN00A01H501X', 'P1', ?)")
                                 .arg(part),
                             {QString::fromLatin1(codazi), codazi[2] == '1' ? 7 : 8});
        DATABASE.execute(QStringLiteral("UPDATE QUADROLDIP1 SET LDIP1_1 = ? WHERE CODAZI = ?"),
                         {income, QString::fromLatin1(codazi)});
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_1, SX_2, SX_8) "
                                        "VALUES (?, 'ABSRBN00A01H501X', '004', 0, ?, '0')"),
                         {QString::fromLatin1(codazi), codazi[2] == '1' ? 500.25 : 500.0});
    }
    CHIUDIDATABASE();
    resetSharedState();
    open();
    ASSERT_TRUE(lines("List1").value(3).startsWith(QStringLiteral("005 ABSRBN00A01H501X")));
    click("List1", 3, true); // 005, the copy
    ASSERT_EQ(lines("List2").value(1), QStringLiteral("001 ABSRBN00A01H501X ASSORBENTE SPA"));
    click("List2", 1);
    const QString warning = branch::copyAbsorbingWarning(
        DATABASE, {QStringLiteral("005"), QStringLiteral("ABSRBN00A01H501X")},
        {{QStringLiteral("001"), QStringLiteral("ABSRBN00A01H501X")}});
    ASSERT_FALSE(warning.isEmpty());
    office.dialogs.answer(vbYes); // the copy absorbing its original: go on
    office.dialogs.answer(vbYes);
    office.dialogs.answerRows(); // Conferma as the window opens
    office.dialogs.answer(vbOK);
    press("Conferma");
    ASSERT_EQ(office.dialogs.shown().size(), 3) << office.dialogs.last().text.toStdString();
    EXPECT_EQ(office.dialogs.shown()[0].text, warning);
    ASSERT_TRUE(office.dialogs.last().text.startsWith(QStringLiteral("Elaborazione terminata")));
    ASSERT_EQ(office.dialogs.rowsShown().size(), 1);
    rowchoice::Choice opened = office.dialogs.rowsShown().last().choice;
    EXPECT_TRUE(opened.sx.shown);
    // The copy absorbing its original: its own section left out, the original's taken.
    ASSERT_EQ(opened.sx.lines.size(), 2);
    EXPECT_FALSE(opened.sx.lines[0].stays);
    EXPECT_TRUE(opened.sx.lines[1].stays);
    ASSERT_EQ(opened.groups.size(), 1);
    QStringList ticks;
    for (const rowchoice::Row &r : opened.groups[0].rows)
        ticks << (r.stays ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + r.who;
    EXPECT_EQ(ticks, (QStringList{QStringLiteral("[ ] ditta 005 (caricata dal file)"),
                                  QStringLiteral("[x] filiale 001")}));

    EXPECT_EQ(covers("001"), 0);
    EXPECT_EQ(DATABASE
                  .scalar(QStringLiteral("SELECT group_concat(CODAZI || ':' || LDIP1_1) FROM "
                                         "QUADROLDIP1 WHERE CFD = 'ABSRBN00A01H501X'"))
                  .toString(),
              QStringLiteral("005:690.23"));
    for (const char *t : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
        EXPECT_EQ(
            DATABASE
                .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE CFD = 'ABSRBN00A01H501X'")
                            .arg(QLatin1String(t)))
                .toInt(),
            1)
            << t;
    EXPECT_EQ(DATABASE
                  .scalar(QStringLiteral("SELECT group_concat(CODAZI || ':' || SX_2) FROM "
                                         "QUADROSX"))
                  .toString(),
              QStringLiteral("005:500.25"));

    // The window as it opened, for real: nothing overlaps, no caption is cut, and Conferma
    // changes no tick.
    platform::Dialogs *scripted = &platform::dialogs();
    platform::setDialogs(nullptr);
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || seen)
            return;
        seen = true;
        EXPECT_EQ(txtest::layoutFaults(dialog).join(QLatin1Char('\n')).toStdString(), "");
        const QString words = dialog->findChild<QLabel *>(QStringLiteral("RowChoiceWords"))->text();
        EXPECT_TRUE(words.contains(QStringLiteral("all'apertura senza spunta dove l'originale "
                                                  "ha la chiave, qualunque ne siano gli importi")))
            << words.toStdString();
        // Under the copy's row, what it carries differently from the original's.
        const auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("RowChoiceList"));
        QStringList shown;
        const QAbstractItemModel *model = list->model();
        for (int i = 0; i < model->rowCount(); ++i) {
            const QModelIndex head = model->index(i, 0);
            shown << head.data().toString();
            for (int j = 0; j < model->rowCount(head); ++j)
                shown << model->index(j, 0, head).data().toString();
        }
        const qsizetype copyRow = shown.indexOf(QRegularExpression(
            QStringLiteral("resta  ditta 005 \\(caricata dal file\\) +reddito .*")));
        ASSERT_GE(copyRow, 0) << shown.join(u'\n').toStdString();
        EXPECT_EQ(shown.value(copyRow + 1).trimmed(),
                  QStringLiteral("la copia porta reddito 690,00, l'originale 690,23"))
            << shown.join(u'\n').toStdString();
        txtest::screenshot(dialog, QStringLiteral("branch_copy_absorbing_rows"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("RowChoiceConfirm")),
                          Qt::LeftButton);
    });
    poll.start();
    rowchoice::Choice confirmed = opened;
    EXPECT_TRUE(platform::dialogs().chooseRows(window->windowTitle(), confirmed));
    poll.stop();
    platform::setDialogs(scripted);
    EXPECT_TRUE(seen);
    ASSERT_EQ(confirmed.sx.lines.size(), opened.sx.lines.size());
    for (qsizetype i = 0; i < opened.sx.lines.size(); ++i)
        EXPECT_EQ(confirmed.sx.lines[i].stays, opened.sx.lines[i].stays);
    EXPECT_EQ(confirmed.goes().size(), 1);
    EXPECT_EQ(rowchoice::outcomeLines(confirmed), rowchoice::outcomeLines(opened));
}

// 001's section SX holds an empty box on row 002, as a section stored by an older release may;
// branch 002 brings 74,00 there. Added, the box holds 74,00 and the closing box says the amounts
// were added. Then 001's box holds a text that is no amount and 0'3 brings 74,00 again: nothing is
// added, and the closing box says that the existing section stays.
TEST_F(BranchWindow, TheClosingBoxCallsTheBranchsAmountsAddedOnlyWhereTheyWere)
{
    open();
    const auto certify = [](const char *codazi, const char *cfd, int seq) {
        for (int part = 1; part <= 4; ++part)
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, "
                                            "SEQ) VALUES (?, ?, ?, 'P1', ?)")
                                 .arg(part),
                             {QString::fromLatin1(codazi), QString::fromLatin1(cfd),
                              QString::fromLatin1(cfd), seq});
    };
    // 001 and 0'3 certify P1 as 002 does: each merge shows the rows, and section SX with them.
    certify("001", "ABSRBN00A01H501X", 7);
    certify("0'3", "BR'NCH2         ", 8);
    for (int i = 1; i <= 31; ++i)
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_1, SX_2, SX_8, "
                                        "SX_9, SX_10) VALUES ('001', 'ABSRBN00A01H501X', ?, 0, "
                                        "?, '0', '0', '0')"),
                         {QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                          i == 2 ? QVariant() : QVariant(0.0)});
    for (const char *branch : {"002", "0'3"})
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_2) SELECT ?, "
                                        "CFD, '002', 74 FROM FRONTESPIZIO WHERE CODAZI = ?"),
                         {QString::fromLatin1(branch), QString::fromLatin1(branch)});
    const auto box = [] {
        return DATABASE
            .scalar(QStringLiteral("SELECT SX_2 FROM QUADROSX WHERE CODAZI = '001' AND SEQ = "
                                   "'002'"))
            .toString();
    };
    const auto mergeInto001 = [&](int branchLine) {
        office.dialogs.clear();
        click("List1", 1, true);
        click("List2", branchLine);
        office.dialogs.answer(vbYes);
        office.dialogs.answerRows();
        office.dialogs.answer(vbOK);
        press("Conferma");
        ASSERT_EQ(office.dialogs.shown().size(), 2) << office.dialogs.last().text.toStdString();
        ASSERT_EQ(office.dialogs.rowsShown().size(), 1);
        const rowchoice::Choice &question = office.dialogs.rowsShown().last().choice;
        EXPECT_TRUE(question.sx.shown);
        ASSERT_GE(question.sx.lines.size(), 2);
        EXPECT_EQ(question.sx.lines.last().figures, QStringList{QStringLiteral("rigo 002 74,00")});
    };

    mergeInto001(1); // 002
    if (HasFatalFailure())
        return;
    EXPECT_EQ(box(), QStringLiteral("74"));
    EXPECT_TRUE(office.dialogs.last().text.contains(
        QStringLiteral("\rQuadro SX\r   ditta 001: resta\r   filiale 002: sommato")))
        << office.dialogs.last().text.toStdString();

    DATABASE.execute(QStringLiteral("UPDATE QUADROSX SET SX_2 = 'abc' WHERE CODAZI = '001' AND "
                                    "SEQ = '002'"));
    mergeInto001(0); // 0'3
    if (HasFatalFailure())
        return;
    EXPECT_EQ(box(), QStringLiteral("abc"));
    EXPECT_TRUE(office.dialogs.last().text.contains(
        QStringLiteral("\rQuadro SX\r   ditta 001: resta\r   filiale 0'3: non sommato")))
        << office.dialogs.last().text.toStdString();
    EXPECT_EQ(DATABASE
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROSX WHERE CODAZI <> "
                                         "'001'"))
                  .toInt(),
              0);
    txtest::boxScreenshot(office.dialogs.last().title, office.dialogs.last().text,
                          office.dialogs.last().buttons + office.dialogs.last().icon,
                          QStringLiteral("branch_sx_not_added"));
}

// While "Sei sicuro della variazione ?" waits, another program deletes a declaration of the merge
// or gives it another fiscal code. "Si" then changes nothing and says which declaration is no
// longer as the list showed it: no branch's rows move under a cover page that is gone.
TEST_F(BranchWindow, AMergeWhoseDeclarationWentMeanwhileChangesNothing)
{
    struct Case
    {
        const char *what, *sql, *named;
    };
    const Case cases[] = {
        {"the absorbing declaration deleted", "DELETE FROM FRONTESPIZIO WHERE CODAZI = '001'",
         "La dichiarazione 001 c.f. ABSRBN00A01H501X non e' piu' in archivio"},
        {"the absorbing declaration given another code",
         "UPDATE FRONTESPIZIO SET CFD = 'NUOVO0000000001 ' WHERE CODAZI = '001'",
         "La dichiarazione 001 c.f. ABSRBN00A01H501X non e' piu' in archivio"},
        {"a branch deleted", "DELETE FROM FRONTESPIZIO WHERE CODAZI = '002'",
         "La dichiarazione 002 c.f. RSSMRA70E21F205F non e' piu' in archivio"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        office.dialogs.clear();
        open();
        click("List1", 1, true);
        click("List2", 1); // 002
        const auto rows = [] {
            return DATABASE
                .scalar(QStringLiteral("SELECT GROUP_CONCAT(CODAZI || '/' || CFD) FROM "
                                       "QUADROLDIP1"))
                .toString();
        };
        const QString before = rows();
        {
            txtest::MeanwhileOnBox boxes(office.dialogs,
                                         QStringLiteral("Attenzione !!!\r\rSei sicuro"),
                                         [&] { office.runElsewhere(QString::fromLatin1(c.sql)); });
            office.dialogs.answer(vbYes);
            office.dialogs.answer(vbOK);
            press("Conferma");
        }
        ASSERT_EQ(office.dialogs.shown().size(), 2) << office.dialogs.last().text.toStdString();
        const QString told = office.dialogs.last().text;
        EXPECT_TRUE(told.startsWith(
            QStringLiteral("Accorpamento annullato: nessuna dichiarazione e' stata modificata")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromLatin1(c.named))) << told.toStdString();
        // Gone before any row was shown: no rows are said to have changed, and the clerk is told
        // what to do.
        EXPECT_FALSE(told.contains(QStringLiteral("righe mostrate"))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral("Scegliere di nuovo le aziende dalla lista.")))
            << told.toStdString();
        EXPECT_EQ(rows(), before) << "no row moved";
        EXPECT_EQ(covers("002"), QByteArray(c.what).contains("branch") ? 0 : 1);
        // The office as it was, for the next case.
        window.reset();
        for (const char *table : {"FRONTESPIZIO", "PERCETTORI", "QUADROLDIP1", "QUADROLDIP2",
                                  "QUADROLDIP3", "QUADROLDIP4"})
            office.runElsewhere(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        SetUp();
    }
}

TEST_F(BranchWindow, UscitaClosesTheDatabaseAndEndsTheProgram)
{
    const txtest::ChildResult result = txtest::runInChild([&] {
        open();
        press("cmduscita_1");
    });
    EXPECT_TRUE(result.ended);
    EXPECT_TRUE(result.boxes.isEmpty());
    EXPECT_TRUE(result.failures.isEmpty()) << result.failures.toStdString();
    // The database is let go: no lock is left beside it.
    EXPECT_FALSE(db::Database::inUse(office.yearDatabase()));
}

} // namespace

// The window shows whole before a choice and once the absorbing declaration is locked.
TEST_F(BranchWindow, EveryStateIsLaidOutWhole)
{
    open();
    EXPECT_EQ(txtest::layoutFaults(window.get()).join(QLatin1Char('\n')).toStdString(), "");
    txtest::screenshot(window.get(), QStringLiteral("branch_choice"));
    click("List1", 1);
    click("List1", 1, true);
    ASSERT_TRUE(find<QPushButton>("Conferma")->isVisible());
    EXPECT_EQ(txtest::layoutFaults(window.get()).join(QLatin1Char('\n')).toStdString(), "");
    txtest::screenshot(window.get(), QStringLiteral("branch_locked"));
}

// Once the branches are chosen, Tab from their list goes first to "Uscita", then on to
// "Conferma": whichever button holds the focus shows it plainly, so that the Space the clerk
// presses next does not end the program unseen.
TEST_F(BranchWindow, TheButtonTheClerkTabsToMarksItsFocusPlainly)
{
    open();
    click("List1", 1, true);
    click("List2", 0);
    auto *branches = find<QListWidget>("List2");
    ASSERT_EQ(QApplication::focusWidget(), branches);
    auto *uscita = find<QPushButton>("cmduscita_1");
    auto *conferma = find<QPushButton>("Conferma");

    QTest::keyClick(branches, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), uscita);
    EXPECT_TRUE(txtest::marksFocusPlainly(uscita));
    EXPECT_FALSE(txtest::marksFocusPlainly(conferma));
    EXPECT_EQ(txtest::layoutFaults(window.get()).join(QLatin1Char('\n')).toStdString(), "");
    txtest::screenshot(window.get(), QStringLiteral("txbranch_focus_uscita"));

    QTest::keyClick(uscita, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), conferma);
    EXPECT_TRUE(txtest::marksFocusPlainly(conferma));
    EXPECT_FALSE(txtest::marksFocusPlainly(uscita));
    txtest::screenshot(window.get(), QStringLiteral("txbranch_focus_conferma"));
}
