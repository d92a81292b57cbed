// The full payroll import of a large office's year: 300 companies, 20,000 employee
// certifications, 2,000 self-employment certifications, their payees and section ST lines.
// Prints the import's time beside the time of inserting the same rows into the same tables with
// bare prepared statements in one transaction, which is the floor any import stands on.
#include "full_import.h"
#include "office_generator.h"
#include "selective_lists.h"

#include "db/database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sqlite3.h>

using namespace payroll;
using namespace bench;

namespace {

// Where the time goes, step by step.
struct StepTimes : ImportListener
{
    QElapsedTimer clock;
    double seconds[STEP_COUNT] = {};
    void stepStarted(int) override { clock.start(); }
    void stepFinished(int step, StepStatus) override { seconds[step] = clock.nsecsElapsed() / 1e9; }
};

// Processor time of this process: on a machine shared with other work it moves less than the
// time on the clock.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString archive = dir.path();
    const QString yearDatabase = archive + QStringLiteral("/Z7702007.MDB");
    const QString bareDatabase = archive + QStringLiteral("/BARE.MDB");
    if (!copyTemplate(yearDatabase) || !copyTemplate(bareDatabase)) {
        std::fprintf(stderr, "template missing: %s\n", TX_TEMPLATE_FILE);
        return 1;
    }
    // An optional argument runs the office that many times over, to see how the import grows.
    const OfficeSize office = OfficeSize().times(argc > 1 ? std::max(1, std::atoi(argv[1])) : 1);
    writeOfficeExport(archive, office);

    // txpickin's list of a company's self-employed payees, which the clerk waits for.
    QElapsedTimer listTimer;
    listTimer.start();
    const qsizetype listed =
        payeeRows(archive, Section::SelfEmployed, QStringLiteral("001")).size();
    const double listSeconds = listTimer.nsecsElapsed() / 1e9;

    db::Database database = db::Database::open(yearDatabase);
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuSeconds();
    FullImport import(database, archive);
    const QStringList problems = import.problems();
    const double checkSeconds = timer.nsecsElapsed() / 1e9;
    if (!problems.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problems.join('\n')));
        return 1;
    }
    StepTimes steps;
    import.run(steps);
    const double importSeconds = timer.nsecsElapsed() / 1e9;
    const double importCpu = cpuSeconds() - cpuStart;
    const QList<TableRows> tables = readImportedRows(database);

    // The same export once more: every declaration is found and replaced.
    timer.restart();
    FullImport again(database, archive);
    ImportListener quiet;
    again.run(quiet);
    const double againSeconds = timer.nsecsElapsed() / 1e9;
    database.close();

    qint64 rows = 0;
    const double bareCpuStart = cpuSeconds();
    const double bareSeconds = bareInserts(bareDatabase, tables, rows);
    const double bareCpu = cpuSeconds() - bareCpuStart;
    std::printf("payroll import, %d companies, %d employee and %d self-employment "
                "certifications:\n",
                office.companies, office.employeeCertifications, office.fees);
    std::printf("  full import (read, convert, replace, recount): %7.2f s\n", importSeconds);
    std::printf("  bare prepared inserts of the same %lld rows:    %7.2f s\n",
                static_cast<long long>(rows), bareSeconds);
    std::printf(
        "    check of the whole set, reading every record:                        %6.2f s\n",
        checkSeconds);
    for (int step = 0; step < STEP_COUNT; ++step)
        std::printf("    step %d %-60.60s %6.2f s\n", step + 1, STEP_CAPTIONS[step] + 1,
                    steps.seconds[step]);
    std::printf("  the same export again, replacing every declaration: %.2f s\n", againSeconds);
    std::printf("  txpickin's list of the self-employed payees of 001 (%lld): %.2f s\n",
                static_cast<long long>(listed), listSeconds);
    std::printf("  ratio: %.2f (target: 3 or less)\n", importSeconds / bareSeconds);
    std::printf("  processor time: import %.2f s, bare inserts %.2f s, ratio %.2f\n", importCpu,
                bareCpu, importCpu / bareCpu);
    return 0;
}
