// Storing, reloading and deleting certifications, and the counters of the cover page.

#include "freel_fixture.h"

using namespace platform;

namespace txtest {
namespace {

class FreelRecordTest : public FreelTest
{
protected:
    void SetUp() override
    {
        FreelTest::SetUp();
        seedOffice();
        open();
    }

    void startNew(const QString &company, const QString &cfp)
    {
        chooseCompany(company);
        choosePayee(company, cfp);
        openCertification(0);
        ASSERT_TRUE(frame(QStringLiteral("Frmmoduli_0"))->isVisible());
        ASSERT_EQ(label(QStringLiteral("LabCertifDip")), QStringLiteral("NUOVA"));
    }

    // Chooses the line `below` the company's own on the declaration list, the payee and its first
    // certification; returns the certification list.
    QListWidget *chooseCertification(const QString &company, int below, const QString &cfp)
    {
        QListWidget *l1 = list(QStringLiteral("List1"));
        doubleClickLine(l1, lineStarting(l1, company + QLatin1Char(' ')) + below);
        choosePayee(company, cfp);
        QListWidget *l3 = list(QStringLiteral("List3"));
        clickLine(l3, 1);
        return l3;
    }

    // Every later write of the cover page fails, as on a locked or full disk.
    static void refuseCoverPageWrites()
    {
        DATABASE.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON FRONTESPIZIO BEGIN "
                                        "SELECT RAISE(ABORT, 'locked'); END"));
    }

    // The last message says the store or the deletion (`what`) changed nothing, with the reason.
    void expectNothingChanged(const QString &what)
    {
        EXPECT_EQ(office->dialogs.last().icon, vbCritical);
        EXPECT_TRUE(office->dialogs.last().text.startsWith(
            what + QStringLiteral(" NON effettuata: nessun dato e' stato modificato\r\r")))
            << office->dialogs.last().text.toStdString();
    }

    void expectCounters(const QString &value)
    {
        for (const char *f : {"FR_44", "FR_65", "FR_73"})
            EXPECT_EQ(counter(QString::fromLatin1(f)), value) << f;
    }

    QVariantMap row(qlonglong seq)
    {
        QVariantMap m;
        db::Recordset rs =
            DATABASE.openQuery(QStringLiteral("SELECT * FROM QUADROLAUT WHERE SEQ = ?"), {seq});
        if (!rs.eof())
            for (const QString &f : rs.fieldNames())
                m.insert(f.toUpper(), rs.value(f));
        rs.close();
        return m;
    }
};

TEST_F(FreelRecordTest, NewCertificationIsStoredAsTypedAndReloadedInDisplayForm)
{
    startNew(QStringLiteral("001"), NERI);
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("cmdcertifprec"))->isEnabled());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("cmdcertifsuc"))->isEnabled());
    EXPECT_EQ(box(2)->text(), QStringLiteral("0000"));
    type(1, QStringLiteral("q"));
    type(2, QStringLiteral("6"));
    QTest::mouseClick(find<CheckBox>(QStringLiteral("Check1_3")), Qt::LeftButton, {}, QPoint(5, 5));
    type(4, QStringLiteral("1234,5"));
    type(5, QStringLiteral("-"));
    type(22, QStringLiteral("7"));
    click(QStringLiteral("cmdmemorizza"));

    const QVariantMap r = row(4);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r[QStringLiteral("CODAZI")].toString(), QStringLiteral("001"));
    EXPECT_EQ(r[QStringLiteral("CFS")].toString(), CFD_001);
    EXPECT_EQ(r[QStringLiteral("CFP")].toString(), NERI);
    EXPECT_EQ(r[QStringLiteral("LAUT_1")].toString(), QStringLiteral("Q"));
    EXPECT_EQ(r[QStringLiteral("LAUT_2")].toString(), QStringLiteral("   6"));
    EXPECT_EQ(r[QStringLiteral("LAUT_3")].toString(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(r[QStringLiteral("LAUT_4")].toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(r[QStringLiteral("LAUT_5")].toDouble(), 0);
    EXPECT_DOUBLE_EQ(r[QStringLiteral("LAUT_22")].toDouble(), 7);
    EXPECT_TRUE(r[QStringLiteral("LAUT_14")].isNull());

    // The page shows the stored values again, the new line is selected and numbered.
    EXPECT_EQ(box(2)->text(), QStringLiteral("0006"));
    EXPECT_EQ(box(4)->text().trimmed(), QStringLiteral("1234,50"));
    EXPECT_EQ(box(5)->text().trimmed(), QStringLiteral("0,00"));
    EXPECT_EQ(SWVARIAZ, 0);
    EXPECT_EQ(label(QStringLiteral("LabCertifDip")), QStringLiteral("00000001"));
    QListWidget *l3 = list(QStringLiteral("List3"));
    ASSERT_EQ(l3->count(), 2);
    EXPECT_EQ(l3->currentRow(), 1);
    EXPECT_EQ(l3->item(1)->text(), QStringLiteral("Certificazione numero 00000001") +
                                       QString(30, QLatin1Char(' ')) + QStringLiteral("00000004"));
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("cmdcertifprec"))->isEnabled());
    // The payee's mark turned to S.
    EXPECT_TRUE(lines(list(QStringLiteral("List2")))
                    .contains(QStringLiteral("001 ") + NERI +
                              QStringLiteral(" NERI .                         - S")));
    expectCounters(QStringLiteral("3"));

    // Stored again: the same row, no new line, no counter change.
    type(1, QStringLiteral("z"));
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(certifications(QStringLiteral("001"), NERI), 1);
    EXPECT_EQ(row(4)[QStringLiteral("LAUT_1")].toString(), QStringLiteral("Z"));
    EXPECT_EQ(l3->count(), 2);
    expectCounters(QStringLiteral("3"));
}

TEST_F(FreelRecordTest, AnUntouchedNewCertificationKeepsYearZeroAndZeroAmounts)
{
    startNew(QStringLiteral("001"), NERI);
    click(QStringLiteral("cmdmemorizza"));
    const QVariantMap r = row(4);
    EXPECT_EQ(r[QStringLiteral("LAUT_1")].toString(), QString());
    EXPECT_EQ(r[QStringLiteral("LAUT_2")].toString(), QStringLiteral("0000"));
    EXPECT_EQ(r[QStringLiteral("LAUT_3")].toString(), QStringLiteral("0"));
    for (int n = 4; n <= 22; ++n) {
        if (freel::isAmountField(n)) {
            EXPECT_DOUBLE_EQ(r[QStringLiteral("LAUT_%1").arg(n)].toDouble(), 0) << n;
        }
    }
}

TEST_F(FreelRecordTest, SecondCertificationOfAPayeeLeavesTheCounters)
{
    startNew(QStringLiteral("001"), ROSSI);
    type(4, QStringLiteral("50"));
    click(QStringLiteral("cmdmemorizza"));
    expectCounters(QStringLiteral("00000002"));
    QListWidget *l3 = list(QStringLiteral("List3"));
    ASSERT_EQ(l3->count(), 4);
    EXPECT_EQ(l3->item(3)->text().mid(22, 8), QStringLiteral("00000003"));
    EXPECT_EQ(label(QStringLiteral("LabCertifDip")), QStringLiteral("00000003"));
    // Previous goes to the line above; next reports the last.
    click(QStringLiteral("cmdcertifprec"));
    EXPECT_EQ(box(4)->text().trimmed(), QStringLiteral("200,00"));
    click(QStringLiteral("cmdcertifsuc"));
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdcertifsuc"));
    EXPECT_EQ(office->dialogs.last().text.left(47),
              QStringLiteral("Sei all'ultima certificazione per il percettore"));
}

TEST_F(FreelRecordTest, UpdatingAPrintedCertificationKeepsItsPrintedFlag)
{
    DATABASE.execute(QStringLiteral("UPDATE QUADROLAUT SET LAUT_14 = 'S' WHERE SEQ = 1"));
    chooseCompany(QStringLiteral("001"));
    choosePayee(QStringLiteral("001"), ROSSI);
    openCertification(1);
    type(6, QStringLiteral("12"));
    click(QStringLiteral("cmdmemorizza"));
    const QVariantMap r = row(1);
    EXPECT_EQ(r[QStringLiteral("LAUT_14")].toString(), QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(r[QStringLiteral("LAUT_6")].toDouble(), 12);
    EXPECT_DOUBLE_EQ(r[QStringLiteral("LAUT_4")].toDouble(), 100);
}

// Another program rewrites the certification on screen: neither the store button nor the save
// question on leaving puts the old amount back; the page stays with what was typed, and loads the
// stored certification only when asked.
TEST_F(FreelRecordTest, StoreOverAnotherProgramsChangeIsRefused)
{
    chooseCompany(QStringLiteral("001"));
    choosePayee(QStringLiteral("001"), ROSSI);
    openCertification(1);
    type(6, QStringLiteral("12"));
    db::Database other = db::Database::open(office->yearDatabase());
    other.execute(QStringLiteral("UPDATE QUADROLAUT SET LAUT_6 = ? WHERE SEQ = 1"), {7.0});
    other.close();
    const auto storedAmount = [] {
        return DATABASE.scalar(QStringLiteral("SELECT LAUT_6 FROM QUADROLAUT WHERE SEQ = 1"))
            .toDouble();
    };

    office->dialogs.answer(vbNo);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    EXPECT_TRUE(office->dialogs.last().text.startsWith(
        QStringLiteral("Attenzione !!!!\rI dati sono stati modificati")));
    EXPECT_DOUBLE_EQ(storedAmount(), 7.0);
    EXPECT_EQ(SWVARIAZ, 1);
    EXPECT_FALSE(find<QLabel>(QStringLiteral("Label3_4"))->isVisible());

    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbNo);
    click(QStringLiteral("cmdselprec_1"));
    ASSERT_EQ(office->dialogs.shown().size(), 3);
    EXPECT_TRUE(frame(QStringLiteral("Frmmoduli_0"))->isVisible());
    EXPECT_DOUBLE_EQ(storedAmount(), 7.0);
    EXPECT_EQ(SWVARIAZ, 1);

    office->dialogs.answer(vbYes);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office->dialogs.shown().size(), 4);
    EXPECT_EQ(box(6)->text().trimmed(), QStringLiteral("7,00"));
    EXPECT_EQ(SWVARIAZ, 0);
    type(6, QStringLiteral("\b12"));
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(office->dialogs.shown().size(), 4);
    EXPECT_DOUBLE_EQ(storedAmount(), 12.0);
}

// Deletions: the counter drops only when the payee has no certification left under the chosen
// company, declarant and agent; a certification of the same payee elsewhere still counts.
TEST_F(FreelRecordTest, DeletionsKeepTheCounterInStep)
{
    struct Case
    {
        const char *what;
        const char *company;
        int below;
        QString cfp;
        int answer;
        QString counterAfter;
        int rowsLeft;
    };
    const QList<Case> cases = {
        {"answered No", "001", 0, ROSSI, vbNo, QStringLiteral("00000002"), 2},
        {"one of two", "001", 0, ROSSI, vbYes, QStringLiteral("00000002"), 1},
        {"the last of the declarant's", "001", 0, ROSSI, vbYes, QStringLiteral("1"), 0},
        {"the agent's only one", "005", 1, BIANCHI, vbYes, QStringLiteral("0"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QListWidget *l3 = chooseCertification(QString::fromLatin1(c.company), c.below, c.cfp);
        office->dialogs.clear();
        office->dialogs.answer(c.answer);
        if (c.answer == vbYes)
            office->dialogs.answer(vbOK);
        click(QStringLiteral("Cmdcancella"));
        ASSERT_FALSE(office->dialogs.shown().isEmpty());
        EXPECT_EQ(office->dialogs.shown()[0].text,
                  QStringLiteral("Vuoi cancellare la certificazione corrente\r\rN.certificazione "
                                 "00000001\r") +
                      QString::fromLatin1(c.company) + QLatin1Char(' ') + c.cfp +
                      (c.cfp == ROSSI ? QStringLiteral(" ROSSI MARIO")
                                      : QStringLiteral(" BIANCHI GIANNI")));
        if (c.answer == vbYes) {
            EXPECT_EQ(office->dialogs.last().text, QStringLiteral("Cancellazione effettuata"));
        }
        EXPECT_EQ(certifications(QString::fromLatin1(c.company), c.cfp), c.rowsLeft);
        EXPECT_EQ(l3->count(), c.rowsLeft + 1);
        // No changes nothing; a deletion rebuilds the list with no line selected.
        EXPECT_EQ(find<QPushButton>(QStringLiteral("Cmdcancella"))->isEnabled(), c.answer == vbNo);
        expectCounters(c.counterAfter);
        click(QStringLiteral("CmdListAziSost"));
    }
}

// The certification and its cover-page counter are written together: when the counter cannot be
// written the certification is not stored either, and the page still holds a new certification.
TEST_F(FreelRecordTest, AFailedCounterWriteStoresNothing)
{
    startNew(QStringLiteral("001"), NERI);
    type(4, QStringLiteral("10"));
    refuseCoverPageWrites();
    office->dialogs.answer(vbOK);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office->dialogs.shown().size(), 1);
    expectNothingChanged(QStringLiteral("Memorizzazione"));
    EXPECT_EQ(certifications(QStringLiteral("001"), NERI), 0);
    expectCounters(QStringLiteral("00000002"));
    EXPECT_EQ(list(QStringLiteral("List3"))->count(), 1);
    EXPECT_EQ(label(QStringLiteral("LabCertifDip")), QStringLiteral("NUOVA"));
    EXPECT_EQ(box(4)->text().trimmed(), QStringLiteral("10,00"));

    // Once the cover page can be written again the same page stores as the first certification.
    DATABASE.execute(QStringLiteral("DROP TRIGGER refuse"));
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(certifications(QStringLiteral("001"), NERI), 1);
    expectCounters(QStringLiteral("3"));
    EXPECT_EQ(list(QStringLiteral("List3"))->count(), 2);
}

// A deletion the counter cannot follow deletes nothing, and says so the way every window does.
TEST_F(FreelRecordTest, AFailedDeletionKeepsTheCertificationAndSaysSo)
{
    QListWidget *l3 = chooseCertification(QStringLiteral("005"), 1, BIANCHI);
    refuseCoverPageWrites();
    office->dialogs.clear();
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("Cmdcancella"));
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    expectNothingChanged(QStringLiteral("Cancellazione"));
    EXPECT_EQ(certifications(QStringLiteral("005"), BIANCHI), 1);
    EXPECT_EQ(l3->count(), 2);
    expectCounters(QStringLiteral("00000002"));
}

// While a certification is on the page, another workstation deletes its declaration (the cover
// page, and under a stored certification all the declaration holds, as the cover-page program
// does), its payee, or the stored certification itself: the store says so and writes nothing, least
// of all a row under no cover page, and the page stays as typed, a new certification still new.
TEST_F(FreelRecordTest, AStoreWhoseArchiveRowsWentIsRefused)
{
    struct Case
    {
        const char *why;
        QString cfp;
        int line; // of the certification list: 0 begins a new certification
        QStringList deletions;
        QString gone;
    };
    const QString coverPage = QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '001'");
    const auto ofPayee = [](const char *table, const QString &cfp) {
        return QStringLiteral("DELETE FROM %1 WHERE CFP = '%2'").arg(QLatin1String(table), cfp);
    };
    const Case cases[] = {
        {"a new one, the payee deleted",
         NERI,
         0,
         {ofPayee("PERCPARCELLE", NERI)},
         QStringLiteral("Il percettore")},
        {"a new one, the declaration deleted",
         NERI,
         0,
         {coverPage},
         QStringLiteral("La dichiarazione")},
        {"a stored one, the declaration deleted",
         ROSSI,
         1,
         {coverPage, QStringLiteral("DELETE FROM QUADROLAUT")},
         QStringLiteral("La dichiarazione")},
        {"a stored one, the payee deleted",
         ROSSI,
         1,
         {ofPayee("PERCPARCELLE", ROSSI), ofPayee("QUADROLAUT", ROSSI)},
         QStringLiteral("Il percettore")},
        {"a stored one, the certification deleted",
         ROSSI,
         1,
         {QStringLiteral("DELETE FROM QUADROLAUT WHERE SEQ = 1")},
         QStringLiteral("La certificazione")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        reopenOnNewOffice();
        chooseCompany(QStringLiteral("001"));
        choosePayee(QStringLiteral("001"), c.cfp);
        openCertification(c.line);
        const QString ordinal = label(QStringLiteral("LabCertifDip"));
        const int lines = list(QStringLiteral("List3"))->count();
        type(6, QStringLiteral("12"));
        for (const QString &sql : c.deletions)
            office->runElsewhere(sql);
        const int left = DATABASE.scalar(QStringLiteral("SELECT count(*) FROM QUADROLAUT")).toInt();
        office->dialogs.answer(vbOK);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(office->dialogs.last().icon, vbCritical);
        EXPECT_EQ(office->dialogs.last().text,
                  QStringLiteral("Memorizzazione NON effettuata: nessun dato e' stato "
                                 "modificato\r\rErrore 3021\r") +
                      c.gone + QStringLiteral(" non esiste piu' in archivio"));
        EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM QUADROLAUT")).toInt(), left);
        EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM QUADROLAUT WHERE SEQ > 3"))
                      .toInt(),
                  0);
        EXPECT_TRUE(frame(QStringLiteral("Frmmoduli_0"))->isVisible());
        EXPECT_EQ(label(QStringLiteral("LabCertifDip")), ordinal);
        EXPECT_EQ(list(QStringLiteral("List3"))->count(), lines);
        EXPECT_EQ(box(6)->text().trimmed(), QStringLiteral("12,00"));
        EXPECT_EQ(SWVARIAZ, 1);
    }
}

// Another workstation deletes declaration 001 and makes it again (imports its new export, which
// brings ROSSI's certifications again with other amounts) while a certification of ROSSI is typed
// under it, a new one or a stored one changed: nothing is stored beside or over what the import
// brought; the box says the declaration was made again and loads it, as its choice in the list
// does, only when asked; a certification typed then is stored as any other.
TEST_F(FreelRecordTest, ACertificationOfADeclarationMadeAgainMeanwhileIsNotStored)
{
    const QString madeAgain =
        QStringLiteral("Memorizzazione NON effettuata: nessun dato e' stato modificato\r\rLa "
                       "dichiarazione 001 c.f. 01234567897 e' stata cancellata e creata di nuovo "
                       "nel frattempo: caricarla ?");
    const auto table = [] {
        QStringList rows;
        db::Recordset rs =
            DATABASE.openQuery(QStringLiteral("SELECT * FROM QUADROLAUT ORDER BY SEQ"));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (const QString &f : rs.fieldNames())
                row << f + u'=' + rs.value(f).toString();
            rows << row.join(u' ');
        }
        rs.close();
        return rows;
    };
    const struct
    {
        const char *why;
        int line; // of the certification list: 0 begins a new certification
    } cases[] = {{"a new certification", 0}, {"a stored certification changed", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        reopenOnNewOffice();
        // Another declaration was filed after 001: the new cover page takes a new place.
        office->runElsewhere(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES "
                                            "('002', '98765432109     ', 'GAMMA SRL')"));
        chooseCompany(QStringLiteral("001"));
        choosePayee(QStringLiteral("001"), ROSSI);
        openCertification(c.line);
        type(6, QStringLiteral("12"));

        office->runElsewhere(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '001'"));
        office->runElsewhere(
            QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_2, FR_44, FR_65, "
                           "FR_73) VALUES ('001', ?, 'ALFA NUOVA', 'X', '00000002', '00000002', "
                           "'00000002')"),
            {CFD_001});
        office->runElsewhere(QStringLiteral("DELETE FROM QUADROLAUT WHERE CODAZI = '001'"));
        for (const int seq : {1, 2})
            office->runElsewhere(
                QStringLiteral("INSERT INTO QUADROLAUT (SEQ, CODAZI, CFD, CFS, CFP, LAUT_1, "
                               "LAUT_2, LAUT_3, LAUT_4) VALUES (?, '001', ?, ?, ?, 'A', '2006', "
                               "'0', 150)"),
                {seq, CFD_001, CFD_001, ROSSI});
        const QStringList brought = table();

        office->dialogs.answer(vbNo);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(office->dialogs.last().text, madeAgain);
        EXPECT_EQ(office->dialogs.last().icon, vbExclamation);
        EXPECT_EQ(office->dialogs.last().buttons, vbYesNo);
        EXPECT_EQ(table(), brought);
        EXPECT_TRUE(frame(QStringLiteral("Frmmoduli_0"))->isVisible());
        EXPECT_EQ(box(6)->text().trimmed(), QStringLiteral("12,00"));
        EXPECT_EQ(SWVARIAZ, 1);

        office->dialogs.answer(vbYes);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_EQ(office->dialogs.shown().size(), 2);
        EXPECT_EQ(office->dialogs.last().text, madeAgain);
        EXPECT_EQ(table(), brought);
        EXPECT_EQ(SWVARIAZ, 0);
        EXPECT_FALSE(frame(QStringLiteral("Frmmoduli_0"))->isVisible());
        EXPECT_TRUE(frame(QStringLiteral("FrmSelezione_1"))->isVisible());
        EXPECT_EQ(label(QStringLiteral("LabCOGNODEN")), QStringLiteral(" ALFA NUOVA X"));

        // Under the declaration that stands now, the certification is stored as any other.
        choosePayee(QStringLiteral("001"), ROSSI);
        openCertification(c.line);
        type(6, QStringLiteral("12"));
        click(QStringLiteral("cmdmemorizza"));
        EXPECT_EQ(office->dialogs.shown().size(), 2) << office->dialogs.last().text.toStdString();
        EXPECT_EQ(certifications(QStringLiteral("001"), ROSSI), c.line == 0 ? 3 : 2);
        EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT LAUT_6 FROM QUADROLAUT WHERE SEQ = 1"))
                      .toDouble(),
                  c.line == 0 ? 0.0 : 12.0);
    }
}

// Another workstation deleted the certification chosen for deletion: the window does not say it
// deleted anything, the count of payees stays, and the lists show what the archive holds.
TEST_F(FreelRecordTest, DeletingACertificationAlreadyGoneChangesNoCounter)
{
    QListWidget *l3 = chooseCertification(QStringLiteral("005"), 1, BIANCHI);
    office->runElsewhere(QStringLiteral("DELETE FROM QUADROLAUT WHERE CFP = ?"), {BIANCHI});
    office->dialogs.clear();
    office->dialogs.answer(vbYes);
    office->dialogs.answer(vbOK);
    click(QStringLiteral("Cmdcancella"));
    ASSERT_EQ(office->dialogs.shown().size(), 2);
    EXPECT_EQ(office->dialogs.last().icon, vbCritical);
    EXPECT_EQ(office->dialogs.last().text,
              QStringLiteral("Cancellazione NON effettuata: nessun dato e' stato modificato\r\r"
                             "Errore 3021\rLa certificazione non esiste piu' in archivio"));
    expectCounters(QStringLiteral("00000002"));
    EXPECT_EQ(l3->count(), 1);
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("Cmdcancella"))->isEnabled());
    EXPECT_FALSE(find<QLabel>(QStringLiteral("Label3_3"))->isVisible());
}

TEST_F(FreelRecordTest, ADeclarantAndAnAgentCertifyingOnePayeeCountTwice)
{
    startNew(QStringLiteral("005"), ROSSI); // 005 is its own declaration-list line
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(counter(QStringLiteral("FR_44")), QStringLiteral("3"));
    EXPECT_EQ(certifications(QStringLiteral("005"), ROSSI), 1);
    EXPECT_EQ(
        DATABASE.scalar(QStringLiteral("SELECT CFS FROM QUADROLAUT WHERE SEQ = 4")).toString(),
        CFS_005);
}

} // namespace
} // namespace txtest
