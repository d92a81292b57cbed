// The work list of the certifications is one table that every print run, and the telematic run,
// empties, fills and then reads back certification by certification. A print run of one year
// database in a process of its own, as on another workstation, and a second print run or a
// telematic run that comes while the first is half-way through its certifications. Were the
// second let in, it would replace the list under the first, which would go on printing the
// second's certifications under its own declaration; so the second is refused with its message
// and the first prints its own list whole.

#include "database_access.h"
#include "db/staging_owner.h"
#include "platform/instance.h"
#include "print_window_fixture.h"
#include "supmagne_window.h"
#include "telematic_state.h"

#include "tests/support/child_process.h"
#include <QPushButton>
#include <functional>

using namespace printtest;
using namespace platform;

namespace {

const QString P = QStringLiteral("PPPPPP00P00P000P");
const QString Q = QStringLiteral("QQQQQQ00Q00Q000Q");
const QString R = QStringLiteral("RRRRRR00R00R000R");

// A printer that stops the run at the end of its first job until the test resumes it.
class PauseAfterFirstJob : public RecordingPrinter
{
public:
    explicit PauseAfterFirstJob(txtest::Child &child) : child(child) {}
    void endDoc() override
    {
        RecordingPrinter::endDoc();
        if (!paused) {
            paused = true;
            child.pause();
        }
    }

private:
    txtest::Child &child;
    bool paused = false;
};

class WorkListRuns : public PrintWindowTest
{
public:
    void prepare() override
    {
        // Declaration 001: three certifications of P and one of Q; declaration 003: three of R.
        for (const auto &[codazi, cfd, cfp] :
             {std::tuple{"001", CF_PERSON, P}, {"001", CF_PERSON, Q}, {"003", CF_OTHER, R}})
            DATABASE.execute(QStringLiteral("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_1, PERC_2, "
                                            "PERC_11) VALUES (?, ?, ?, 'NOME', 'D')"),
                             {QString::fromLatin1(codazi), cfp, QStringLiteral("COGNOME ") + cfp});
        for (const auto &[codazi, cfd, cfp] : {std::tuple{"001", CF_PERSON, P},
                                               {"001", CF_PERSON, P},
                                               {"001", CF_PERSON, P},
                                               {"001", CF_PERSON, Q},
                                               {"003", CF_OTHER, R},
                                               {"003", CF_OTHER, R},
                                               {"003", CF_OTHER, R}}) {
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP, "
                                            "LDIP1_57) VALUES (?, ?, ?, ?, 'N')"),
                             {QString::fromLatin1(codazi), cfd, cfd, cfp});
            const qint64 seq =
                DATABASE.scalar(QStringLiteral("SELECT MAX(SEQ) FROM QUADROLDIP1")).toLongLong();
            for (const char *table : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
                DATABASE.execute(QStringLiteral("INSERT INTO %1 (CODAZI, CFD, CFS, CFP, SEQ) "
                                                "VALUES (?, ?, ?, ?, ?)")
                                     .arg(QLatin1String(table)),
                                 {QString::fromLatin1(codazi), cfd, cfd, cfp, seq});
        }
    }

    // The employee certifications of the declaration at `row` of the list, printed.
    void printEmployee(int row)
    {
        click(QStringLiteral("Option2_0"));
        txtest::doubleClickLine(list(QStringLiteral("List1")), row);
        click(QStringLiteral("Check1_1"));
        click(QStringLiteral("cmdstampa_0"));
    }

    void printInChild(txtest::Child &child);
    void expectPrintedWhole(txtest::Child &first);
};

// The print run of declaration 001 in a child process, which stops after its first
// certification until the test resumes it.
void WorkListRuns::printInChild(txtest::Child &child)
{
    PauseAfterFirstJob printer(child);
    setPrinter(&printer);
    load();
    // The other run is on another workstation: this one's instance does not keep it out.
    releaseInstance();
    printEmployee(0);
    // Every job of the run is a certification of declaration 001.
    QStringList names;
    for (const RecordingPrinter::Job &job : printer.endedJobs())
        names << job.name;
    EXPECT_EQ(names, QStringList({QStringLiteral("001_lavoro_dipendente_") + P,
                                  QStringLiteral("001_lavoro_dipendente_") + P,
                                  QStringLiteral("001_lavoro_dipendente_") + P,
                                  QStringLiteral("001_lavoro_dipendente_") + Q}));
    setPrinter(&rec.printer);
}

void WorkListRuns::expectPrintedWhole(txtest::Child &first)
{
    first.resume();
    const txtest::ChildResult result = first.finish();
    EXPECT_TRUE(result.returned);
    EXPECT_EQ(result.failures, QString()) << result.failures.toStdString();
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_EQ(result.boxes[0].text, QStringLiteral("Stampa terminata"));
}

TEST_F(WorkListRuns, ASecondPrintRunWhileTheFirstPrintsIsRefusedAndTheFirstPrintsItsOwnList)
{
    txtest::Child first([this](txtest::Child &child) { printInChild(child); }, {vbOK});
    ASSERT_TRUE(first.waitForPause());

    // The second run comes while the first has printed one certification of four.
    office.dialogs.answer(vbOK);
    load();
    printEmployee(2);
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text, PRINT_IN_USE);
    EXPECT_EQ(office.dialogs.last().icon, vbCritical);
    EXPECT_TRUE(rec.printer.endedJobs().isEmpty());

    ASSERT_NO_FATAL_FAILURE(expectPrintedWhole(first));

    // Once the first is over, the second prints.
    office.dialogs.clear();
    office.dialogs.answer(vbOK);
    window.reset();
    load();
    printEmployee(2);
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));
    EXPECT_EQ(rec.printer.endedJobs().size(), 3);
}

// The list of one declaration's certifications to pick from is made in the work list too: while
// another run owns it, the list is refused and nothing is listed; the single print likewise.
TEST_F(WorkListRuns, PickingAndPrintingSingleCertificationsWaitForTheOwner)
{
    load();
    click(QStringLiteral("Option2_1"));
    txtest::clickLine(list(QStringLiteral("List3")), 0);
    db::PrintListOwner other;
    ASSERT_TRUE(other.take(office.yearDatabase()));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("Option4_0"));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text, PRINT_IN_USE);
    EXPECT_FALSE(control<QRadioButton>(QStringLiteral("Option4_0"))->isChecked());
    EXPECT_TRUE(lines(QStringLiteral("List4")).isEmpty());

    other.release();
    click(QStringLiteral("Option4_0"));
    ASSERT_EQ(lines(QStringLiteral("List4")).size(), 4);
    click(QStringLiteral("Check2_0"));
    ASSERT_TRUE(other.take(office.yearDatabase()));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_1"));
    ASSERT_EQ(office.dialogs.shown().size(), 2);
    EXPECT_EQ(office.dialogs.last().text, PRINT_IN_USE);
    EXPECT_TRUE(rec.printer.endedJobs().isEmpty());
    EXPECT_EQ(lines(QStringLiteral("List4")).size(), 4) << "the picks stay for another try";

    other.release();
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_1"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));
    EXPECT_EQ(rec.printer.endedJobs().size(), 4);
}

// A telematic run fills the same list for the records of the employee certifications.
TEST_F(WorkListRuns, ATelematicRunWhileAPrintRunsIsRefusedAndThePrintIsWhole)
{
    office.setSetting(QString::fromLatin1(PRODUCER_SETTING), QStringLiteral("11122233344"));
    txtest::Child first([this](txtest::Child &child) { printInChild(child); }, {vbOK});
    ASSERT_TRUE(first.waitForPause());

    office.dialogs.answer(vbOK);
    {
        SUPMAGNE send;
        send.load();
        QApplication::setActiveWindow(&send);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&send));
        auto *export_ = send.findChild<QRadioButton *>(QStringLiteral("Option3_1"));
        QTest::mouseClick(export_, Qt::LeftButton, {}, QPoint(8, export_->height() / 2));
        txtest::doubleClickLine(send.findChild<QListWidget *>(QStringLiteral("List1")), 2);
        auto *generate = send.findChild<QPushButton *>(QStringLiteral("cmdgenera_0"));
        QTest::mouseClick(generate, Qt::LeftButton, {}, generate->rect().center());
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        EXPECT_EQ(office.dialogs.last().text,
                  printListInUse(
                      QStringLiteral("Non e' possibile generare i file per invio telematico")));
        EXPECT_EQ(office.dialogs.last().icon, vbCritical);
        EXPECT_EQ(QDir(office.archive()).entryList({QStringLiteral("MOD77007.*")}), QStringList());
    }
    CHIUDIDATABASE();

    ASSERT_NO_FATAL_FAILURE(expectPrintedWhole(first));
}

// The lists of certifications belong to the runs that fill them: a telematic run or a diskette
// count of cover pages alone fills none and goes on while a print holds the list; one with the
// employee or self-employment records ticked is refused.
TEST_F(WorkListRuns, OnlyRunsThatListCertificationsWaitForTheWorkList)
{
    struct Case
    {
        const char *what;
        const char *button;
        int part; // the part ticked beside the cover page: 0 none, 1 records G, 2 records H
        QString message;
    };
    const QString countRefused =
        printListInUse(QStringLiteral("Non e' possibile calcolare il numero dei floppy necessari"));
    const QString runRefused =
        printListInUse(QStringLiteral("Non e' possibile generare i file per invio telematico"));
    const Case cases[] = {
        {"cover pages written", "cmdgenera_0", 0, QString()},
        {"cover pages counted", "cmdcalcfloppy", 0,
         QStringLiteral("Per esportare le dichiarazioni selezionate occorrono N.1 floppy da 1.44 "
                        "MB\r\rPrima di effettuare la 'creazione per l'esportazione dei dati' "
                        "assicurarsi di avere\ril numero dei floppy richiesto e gia formattati")},
        {"employee records written", "cmdgenera_0", 1, runRefused},
        {"self-employment records written", "cmdgenera_0", 2, runRefused},
        {"employee records counted", "cmdcalcfloppy", 1, countRefused},
        {"self-employment records counted", "cmdcalcfloppy", 2, countRefused},
    };
    office.setSetting(QString::fromLatin1(PRODUCER_SETTING), QStringLiteral("11122233344"));
    db::PrintListOwner print;
    ASSERT_TRUE(print.take(office.yearDatabase()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &file : QDir(office.archive()).entryList({QStringLiteral("MOD77007.*")}))
            QFile::remove(office.archive() + u'/' + file);
        office.dialogs.clear();
        office.dialogs.answer(vbOK);
        {
            SUPMAGNE send;
            send.load();
            QApplication::setActiveWindow(&send);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&send));
            const auto mark = [&](const QString &name) {
                QWidget *box = send.findChild<QWidget *>(name);
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            };
            mark(QStringLiteral("Option3_1"));
            // Every part is ticked at the start: the cover page alone stays, with the case's.
            for (int part = 1; part < 5; ++part)
                if (part != c.part)
                    mark(QStringLiteral("Check1_%1").arg(part));
            txtest::doubleClickLine(send.findChild<QListWidget *>(QStringLiteral("List1")), 0);
            auto *button = send.findChild<QPushButton *>(QLatin1String(c.button));
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        }
        CHIUDIDATABASE();
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        const QStringList written =
            QDir(office.archive()).entryList({QStringLiteral("MOD77007.*")});
        if (c.message.isEmpty()) {
            EXPECT_EQ(written, QStringList{QStringLiteral("MOD77007.001")});
            EXPECT_EQ(office.dialogs.last().icon, vbInformation);
        } else {
            EXPECT_EQ(office.dialogs.last().text, c.message);
            EXPECT_TRUE(written.isEmpty());
        }
    }
}

// The print's own checks need no work list: with another run holding it they say what they say,
// and a print they let through is refused before the tractor question is asked.
TEST_F(WorkListRuns, WithTheWorkListHeldThePrintsOwnChecksSpeakFirst)
{
    load();
    db::PrintListOwner other;
    ASSERT_TRUE(other.take(office.yearDatabase()));
    rec.printer.setPaperBin(vbPRBNTractor);
    struct Case
    {
        const char *what;
        std::function<void()> choose;
        const char *button;
        QString message;
        int icon;
    };
    const Case cases[] = {
        {"no declaration chosen",
         [this] {
             click(QStringLiteral("Option2_0"));
             click(QStringLiteral("Check1_1"));
         },
         "cmdstampa_0",
         QStringLiteral("ATTENZIONE !!! Nessuna dichiarazione selezionata. Impossibile Stampare"),
         vbCritical},
        {"a tractor printer", [this] { txtest::doubleClickLine(list(QStringLiteral("List1")), 0); },
         "cmdstampa_0", PRINT_IN_USE, vbCritical},
        {"no certification picked",
         [this] {
             click(QStringLiteral("cmdselprec_0"));
             click(QStringLiteral("Option2_1"));
         },
         "cmdstampa_1", QStringLiteral("Nessun certificazione selezionata per la stampa"),
         vbInformation},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.choose();
        office.dialogs.clear();
        office.dialogs.answer(vbOK);
        click(QLatin1String(c.button));
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        EXPECT_EQ(office.dialogs.last().text, c.message);
        EXPECT_EQ(office.dialogs.last().icon, c.icon);
    }
    EXPECT_TRUE(rec.printer.jobs.isEmpty());
}

// Another workstation imports the office again while the print is between two certifications:
// the rows the run listed are replaced (the database never gives a SEQ twice), and the run does
// not end as if it had printed everything it listed.
TEST_F(WorkListRuns, CertificationsReplacedUnderAPrintRunEndItWithErrors)
{
    txtest::Child first(
        [this](txtest::Child &child) {
            PauseAfterFirstJob printer(child);
            setPrinter(&printer);
            load();
            releaseInstance();
            printEmployee(0);
            EXPECT_EQ(printer.endedJobs().size(), 1);
            setPrinter(&rec.printer);
        },
        {vbOK});
    ASSERT_TRUE(first.waitForPause());
    {
        db::Database other = db::Database::open(office.yearDatabase());
        db::Transaction import(other);
        for (const char *table : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            other.execute(QStringLiteral("CREATE TEMP TABLE T_%1 AS SELECT * FROM %1 WHERE "
                                         "CODAZI = '001'")
                              .arg(QLatin1String(table)));
        other.execute(QStringLiteral("UPDATE T_QUADROLDIP1 SET LDIP1_57 = 'N'"));
        // New numbers: the first table gives them, the others follow.
        other.execute(QStringLiteral("UPDATE T_QUADROLDIP1 SET SEQ = SEQ + 1000"));
        for (const char *table : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            other.execute(
                QStringLiteral("UPDATE T_%1 SET SEQ = SEQ + 1000").arg(QLatin1String(table)));
        for (const char *table : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"}) {
            other.execute(
                QStringLiteral("DELETE FROM %1 WHERE CODAZI = '001'").arg(QLatin1String(table)));
            other.execute(
                QStringLiteral("INSERT INTO %1 SELECT * FROM T_%1").arg(QLatin1String(table)));
        }
        import.commit();
        other.close();
    }
    first.resume();
    const txtest::ChildResult result = first.finish();
    EXPECT_TRUE(result.returned);
    EXPECT_EQ(result.failures, QString()) << result.failures.toStdString();
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_EQ(result.boxes[0].text,
              QStringLiteral("Attenzione !!! Stampa terminata con errori: non tutte le "
                             "certificazioni sono state stampate"));
    db::Database file = db::Database::open(office.yearDatabase());
    EXPECT_EQ(file.scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CODAZI = '001' "
                                         "AND LDIP1_57 = 'N'"))
                  .toInt(),
              4)
        << "none of the rows now stored was printed";
    file.close();
}

} // namespace
