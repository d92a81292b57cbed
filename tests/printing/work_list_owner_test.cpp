// The work list of the certifications is one table that every print run, and the telematic run,
// empties, fills and then reads back certification by certification. Two print runs of one year
// database, each in a process of its own as on two workstations: the second comes while the
// first is half-way through its certifications. Were it let in, it would replace the list under
// the first, which would go on printing the second's certifications under its own declaration;
// so the second is refused with its message and the first prints its own list whole.

#include "database_access.h"
#include "db/staging_owner.h"
#include "platform/instance.h"
#include "print_window_fixture.h"
#include "tests/support/child_process.h"

using namespace printtest;
using namespace platform;

namespace {

const QString P = QStringLiteral("PPPPPP00P00P000P");
const QString Q = QStringLiteral("QQQQQQ00Q00Q000Q");
const QString R = QStringLiteral("RRRRRR00R00R000R");

const QString PRINT_IN_USE =
    QStringLiteral("Attenzione !!!!\rL'archivio di appoggio delle certificazioni\rRisulta in uso "
                   "da altro utente o da altro programma\r(generazione file per invio telematico "
                   "o stampa certificazioni in corso)\rNon e' possibile stampare le "
                   "certificazioni\rRipetere l'operazione al termine dell'elaborazione in corso");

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

class TwoPrintRuns : public PrintWindowTest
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
};

TEST_F(TwoPrintRuns, ASecondRunWhileTheFirstPrintsIsRefusedAndTheFirstPrintsItsOwnList)
{
    txtest::Child first(
        [this](txtest::Child &child) {
            PauseAfterFirstJob printer(child);
            setPrinter(&printer);
            load();
            // The other run is on another workstation: this one's instance does not keep it out.
            releaseInstance();
            printEmployee(0);
            // Every job of the run is a certification of declaration 001.
            const QList<RecordingPrinter::Job> jobs = printer.endedJobs();
            QStringList names;
            for (const RecordingPrinter::Job &job : jobs)
                names << job.name;
            EXPECT_EQ(names, QStringList({QStringLiteral("001_lavoro_dipendente_") + P,
                                          QStringLiteral("001_lavoro_dipendente_") + P,
                                          QStringLiteral("001_lavoro_dipendente_") + P,
                                          QStringLiteral("001_lavoro_dipendente_") + Q}));
            setPrinter(&rec.printer);
        },
        {vbOK});
    ASSERT_TRUE(first.waitForPause());

    // The second run comes while the first has printed one certification of four.
    office.dialogs.answer(vbOK);
    load();
    printEmployee(2);
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text, PRINT_IN_USE);
    EXPECT_EQ(office.dialogs.last().icon, vbCritical);
    EXPECT_TRUE(rec.printer.endedJobs().isEmpty());

    first.resume();
    const txtest::ChildResult result = first.finish();
    EXPECT_TRUE(result.returned);
    EXPECT_EQ(result.failures, QString()) << result.failures.toStdString();
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_EQ(result.boxes[0].text, QStringLiteral("Stampa terminata"));

    // Once the first is over, the second prints.
    office.dialogs.clear();
    office.dialogs.answer(vbOK);
    window.reset();
    load();
    printEmployee(2);
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));
    EXPECT_EQ(rec.printer.endedJobs().size(), 3);
}

} // namespace
