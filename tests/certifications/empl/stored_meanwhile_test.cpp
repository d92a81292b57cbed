// A certification another program writes while its page is open (another workstation storing it,
// an import writing it again, a deletion, a merge taking its declaration): the page's store never
// writes over it, says what happened and keeps the page on screen as typed.
#include "db/database.h"
#include "empl_fixture.h"
#include "tests/support/other_write_in_progress.h"
#include "tests/support/registry_row_meanwhile.h"

using namespace empltest;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;

namespace {

class StoredMeanwhileTest : public EmplTest
{
protected:
    // ROSSI's certification opened on its page, and a new income typed over the stored 10.
    void openAndType()
    {
        seedOffice();
        seq = certification("001", CFD_001, ROSSI, {{"LDIP1_1", 10}, {"LDIP4_1", "05"}});
        open();
        chooseCompany("001 ");
        choosePayee("001 " + ROSSI);
        openCertification(1);
        ASSERT_EQ(box(1, 1)->text(), "10,00");
        typeIncome("20");
    }

    // Types the income over the one shown, as the clerk does, and leaves its box.
    void typeIncome(const QString &keys)
    {
        box(1, 1)->setFocus();
        box(1, 1)->setText(QString());
        box(1, 1)->typeText(keys);
        QTest::keyClick(box(1, 1), Qt::Key_Tab);
        ASSERT_EQ(SWVARIAZ, 1);
    }

    // The page as the clerk left it: the certification on screen, as typed.
    void expectPageKept()
    {
        EXPECT_TRUE(shown("Frmmoduli_0"));
        EXPECT_FALSE(shown("FrmSelezione_1"));
        EXPECT_EQ(box(1, 1)->text(), "20,00");
        EXPECT_EQ(window->SEQSEL, seq);
        EXPECT_FALSE(shown("Label3_4"));
    }

    static QString income()
    {
        return DATABASE.scalar("SELECT LDIP1_1 FROM QUADROLDIP1").toString();
    }

    qlonglong seq = 0;
};

QString notStored(const QString &why)
{
    return "Memorizzazione NON effettuata: nessun dato e' stato modificato\r\rErrore 3021\r" + why;
}

} // namespace

// Whatever another program wrote after the page loaded the certification, the store writes none
// of the four parts over it: the database stays as the other program left it.
TEST_F(StoredMeanwhileTest, AStoreNeverWritesOverWhatAnotherProgramWroteSinceThePageLoaded)
{
    struct Case
    {
        const char *why;
        std::function<void(const QString &yearDatabase)> other;
        // Empty where the certification stands, changed: the refusal offers its load.
        QString gone;
    };
    const QString merged = "UPDATE QUADROLDIP%1 SET CODAZI = '002', CFD = ?";
    const Case cases[] = {
        {"another workstation stored the first part",
         [](const QString &db) {
             writeElsewhere(db, Written::InPlace, "QUADROLDIP1", "CFP = ?", {ROSSI}, "LDIP1_1", 15);
         },
         {}},
        {"another workstation stored the last part",
         [](const QString &db) {
             writeElsewhere(db, Written::InPlace, "QUADROLDIP4", "CFP = ?", {ROSSI}, "LDIP4_1",
                            "07");
         },
         {}},
        {"the first part written again under its key",
         [](const QString &db) {
             writeElsewhere(db, Written::Again, "QUADROLDIP1", "CFP = ?", {ROSSI}, "LDIP1_1", 15);
         },
         {}},
        {"the certification deleted",
         [this](const QString &) {
             for (int t = 1; t <= 4; ++t)
                 office->runElsewhere(QString("DELETE FROM QUADROLDIP%1").arg(t));
         },
         notStored("La certificazione non esiste piu' in archivio")},
        {"the declaration merged into another",
         [&](const QString &) {
             office->runElsewhere("DELETE FROM FRONTESPIZIO WHERE CODAZI = '001'");
             office->runElsewhere("UPDATE PERCETTORI SET CODAZI = '002' WHERE CODAZI = '001'");
             for (int t = 1; t <= 4; ++t)
                 office->runElsewhere(merged.arg(t), {CFD_002});
         },
         notStored("La dichiarazione non esiste piu' in archivio")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        newOffice();
        openAndType();
        c.other(office->yearDatabase());
        const QStringList leftByTheOther = dump();
        office->dialogs.answer(c.gone.isEmpty() ? vbNo : vbOK);
        click("cmdmemorizza");
        const QList<Box> &boxes = office->dialogs.shown();
        EXPECT_EQ(boxes.size(), 1);
        if (!boxes.isEmpty() && c.gone.isEmpty()) {
            expectRefusal(boxes.last(), window->windowTitle(), true);
        } else if (!boxes.isEmpty()) {
            EXPECT_EQ(boxes.last().text, c.gone);
            EXPECT_EQ(boxes.last().icon, platform::vbCritical);
        }
        EXPECT_EQ(dump(), leftByTheOther);
        expectPageKept();
        EXPECT_EQ(SWVARIAZ, 1) << "the typed values are still to be stored";
    }
}

// The other program's store is in progress when the clerk presses the button: the page's store
// waits for it, then compares with what it committed.
TEST_F(StoredMeanwhileTest, AStoreWaitingOnAnotherProgramsWriteComparesWithWhatItCommitted)
{
    openAndType();
    {
        txtest::OtherWriteInProgress other(DATABASE, office->yearDatabase(), [](db::Database &db) {
            db.execute("UPDATE QUADROLDIP1 SET LDIP1_1 = 15");
        });
        office->dialogs.answer(vbNo);
        click("cmdmemorizza");
        EXPECT_TRUE(other.committed());
    }
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    expectRefusal(office->dialogs.last(), window->windowTitle(), true);
    EXPECT_EQ(income(), "15");
    expectPageKept();
}

// Told of the change, the clerk loads what the other program stored, and stores over it then.
TEST_F(StoredMeanwhileTest, TheStoredCertificationIsLoadedWhenAskedForAndThenStored)
{
    openAndType();
    writeElsewhere(office->yearDatabase(), Written::InPlace, "QUADROLDIP1", "CFP = ?", {ROSSI},
                   "LDIP1_1", 15);
    office->dialogs.answer(vbYes);
    click("cmdmemorizza");
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(box(1, 1)->text(), "15,00");
    EXPECT_EQ(SWVARIAZ, 0);
    EXPECT_TRUE(shown("Frmmoduli_0"));
    EXPECT_EQ(income(), "15");

    typeIncome("25");
    click("cmdmemorizza");
    EXPECT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_EQ(income(), "25");
}

// What another program wrote that the page neither shows nor stores (the printed flag), or the
// very values the page stores, is no change to refuse: the store goes through as before.
TEST_F(StoredMeanwhileTest, AWriteThatChangesNothingThePageStoresLetsTheStoreThrough)
{
    const struct
    {
        const char *why;
        const char *sql;
    } cases[] = {
        {"nothing written", nullptr},
        {"printed meanwhile", "UPDATE QUADROLDIP1 SET LDIP1_57 = 'S'"},
        {"the same income stored", "UPDATE QUADROLDIP1 SET LDIP1_1 = 20"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        newOffice();
        openAndType();
        if (c.sql)
            office->runElsewhere(c.sql);
        click("cmdmemorizza");
        EXPECT_TRUE(office->dialogs.shown().isEmpty());
        EXPECT_EQ(income(), "20");
        EXPECT_EQ(DATABASE.scalar("SELECT LDIP4_1 FROM QUADROLDIP4").toString(), "05");
        EXPECT_EQ(DATABASE.scalar("SELECT LDIP1_57 FROM QUADROLDIP1").toString(),
                  QString(c.sql && QString(c.sql).contains("57") ? "S" : ""));
        EXPECT_EQ(SWVARIAZ, 0);
        EXPECT_EQ(box(1, 1)->text(), "20,00");
    }
}

// Another workstation deletes declaration 001 and makes it again (imports its new export, which
// brings ROSSI's certification again with another income) while a certification of ROSSI is typed
// under it, a new one or the stored one changed: nothing is stored beside or over what the import
// brought; the box says the declaration was made again and loads it, as its choice in the list
// does, only when asked; a certification typed then is stored as any other.
TEST_F(StoredMeanwhileTest, ACertificationOfADeclarationMadeAgainMeanwhileIsNotStored)
{
    const QString madeAgain =
        "Memorizzazione NON effettuata: nessun dato e' stato modificato\r\rLa dichiarazione 001 "
        "c.f. 01234567897 e' stata cancellata e creata di nuovo nel frattempo: caricarla ?";
    const struct
    {
        const char *why;
        int row; // of the certification list: 0 a new certification, 1 the stored one
    } cases[] = {{"a new certification", 0}, {"the stored certification changed", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        newOffice();
        seedOffice();
        seq = certification("001", CFD_001, ROSSI, {{"LDIP1_1", 10}, {"LDIP4_1", "05"}});
        open();
        chooseCompany("001 ");
        choosePayee("001 " + ROSSI);
        openCertification(c.row);
        typeIncome("20");

        office->runElsewhere("DELETE FROM FRONTESPIZIO WHERE CODAZI = '001'");
        office->runElsewhere("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_2, FR_43, FR_64, "
                             "FR_71) VALUES ('001', ?, 'ALFA NUOVA', 'X', '00000001', '00000000', "
                             "'00000000')",
                             {CFD_001});
        for (int t = 1; t <= 4; ++t) {
            office->runElsewhere(QString("DELETE FROM QUADROLDIP%1").arg(t));
            office->runElsewhere(QString("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, SEQ) "
                                         "VALUES ('001', ?, ?, ?, ?)")
                                     .arg(t),
                                 {CFD_001, CFD_001, ROSSI, seq});
        }
        office->runElsewhere("UPDATE QUADROLDIP1 SET LDIP1_1 = 30");
        const QStringList brought = dump();

        office->dialogs.answer(vbNo);
        click("cmdmemorizza");
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(office->dialogs.last().text, madeAgain);
        EXPECT_EQ(office->dialogs.last().icon, platform::vbExclamation);
        EXPECT_EQ(office->dialogs.last().buttons, platform::vbYesNo);
        EXPECT_EQ(dump(), brought);
        EXPECT_TRUE(shown("Frmmoduli_0"));
        EXPECT_EQ(box(1, 1)->text(), "20,00");
        EXPECT_EQ(SWVARIAZ, 1) << "the typed values are still to be stored";

        office->dialogs.answer(vbYes);
        click("cmdmemorizza");
        ASSERT_EQ(office->dialogs.shown().size(), 2);
        EXPECT_EQ(office->dialogs.last().text, madeAgain);
        EXPECT_EQ(dump(), brought);
        EXPECT_EQ(SWVARIAZ, 0);
        EXPECT_FALSE(shown("Frmmoduli_0"));
        EXPECT_TRUE(shown("FrmSelezione_1"));
        EXPECT_EQ(label("LabCOGNODEN"), " ALFA NUOVA X");

        // Under the declaration that stands now, the certification is stored as any other.
        choosePayee("001 " + ROSSI);
        openCertification(c.row);
        typeIncome("20");
        click("cmdmemorizza");
        EXPECT_EQ(office->dialogs.shown().size(), 2) << office->dialogs.last().text.toStdString();
        EXPECT_EQ(DATABASE.scalar("SELECT count(*) FROM QUADROLDIP1").toInt(), c.row == 0 ? 2 : 1);
        EXPECT_EQ(
            DATABASE.scalar("SELECT LDIP1_1 FROM QUADROLDIP1 WHERE SEQ = ?", {seq}).toString(),
            c.row == 0 ? "30" : "20");
    }
}
