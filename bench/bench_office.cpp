// A whole office's year, step by step: the payroll import of the generated office, then the
// telematic file of every declaration with every part, amounts with their decimals. Each step
// stands beside its floor measured in the same run (bare prepared inserts of the same rows; a bare
// read of the rows the file is made of plus a plain write of as many bytes), and the office runs
// at its size and at twice its size, to show how each step grows. The office's telematic file is
// then reloaded into an empty year database, declaration by declaration as the reload window loads
// them, and written again; the reload stands beside the import of the same office. Last, every
// declaration is printed, all parts, to the PDF printer, beside the same pages written with bare
// QPdfWriter calls. Arguments: a divisor of the office's size, then how many declarations to print.
#include "db/database.h"
#include "declaration_list.h"
#include "file_writer.h"
#include "full_import.h"
#include "generation_run.h"
#include "intake.h"
#include "load.h"
#include "load_listed.h"
#include "office_generator.h"
#include "office_print.h"
#include "platform/dialogs.h"
#include "shared_state.h"
#include "telematic_state.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sqlite3.h>

using namespace bench;

namespace {

// The run's messages are answered at once.
class SilentDialogs : public platform::Dialogs
{
public:
    int message(const QString &, const QString &, int, int) override { return platform::vbOK; }
    QString input(const QString &, const QString &, const QString &) override { return {}; }
};

struct Step
{
    double seconds = 0;
    double floor = 0;
    // Processor time of this process: on a machine shared with other work it moves less than
    // the time on the clock.
    double cpu = 0;
    double cpuFloor = 0;
};

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct OfficeRun
{
    Step import;
    Step file;
    qint64 importedRows = 0;
    qint64 readRows = 0;
    qint64 fileBytes = 0;
    int declarations = 0;
    bool ok = false;
};

struct ReloadRun
{
    double seconds = 0;
    double processor = 0; // of `seconds`, those spent on the processor
    double rewrite = 0;
    // Bare inserts of what the reload wrote: the staged rows, then each declaration's rows with a
    // commit of their own.
    double floor = 0;
    qint64 floorRows = 0;
    int floorCommits = 0;
    int files = 0;
    int listed = 0;
    int loaded = 0;
    int rewritten = 0;
    qint64 bytes = 0;
    bool ok = false;
};

// Every declaration gets a section SX, which the payroll export does not carry.
void addSectionSx(db::Database &database)
{
    db::Transaction t(database);
    database.execute(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_1, SX_2, SX_11) "
                                    "SELECT CODAZI, CFD, ?, ?, ?, ? FROM FRONTESPIZIO"),
                     {QStringLiteral("001"), 1500.5, 250.25, 99.0});
    t.commit();
}

// The lines of the generation window's list, one per declaration in key order.
QStringList declarationLines()
{
    QStringList lines;
    for (RSFRONTESPIZIO.moveFirst(); !RSFRONTESPIZIO.eof(); RSFRONTESPIZIO.moveNext())
        lines << RSFRONTESPIZIO.text(QStringLiteral("CODAZI")) + QStringLiteral(" ") +
                     RSFRONTESPIZIO.text(QStringLiteral("CFD")).trimmed().leftJustified(16) +
                     QStringLiteral(" ") + RSFRONTESPIZIO.text(QStringLiteral("FR_3"));
    return lines;
}

void openTelematicTables()
{
    resetTelematicState();
    RSTABAPPOSTAMPA = DATABASE.openTable(QStringLiteral("TABAPPOSTAMPA"));
    const std::pair<db::Recordset *, const char *> keyed[] = {
        {&RSFRONTESPIZIO, "FRONTESPIZIO"},        {&RSPERCETTORI, "PERCETTORI"},
        {&RSPERCPARCELLE, "PERCPARCELLE"},        {&RSQUADROLDIP1, "QUADROLDIP1"},
        {&RSQUADROLDIP2, "QUADROLDIP2"},          {&RSQUADROLDIP3, "QUADROLDIP3"},
        {&RSQUADROLDIP4, "QUADROLDIP4"},          {&RSQUADROLAUT, "QUADROLAUT"},
        {&RSANAFORNMAGNETICO, "ANAFORNMAGNETICO"}};
    for (const auto &[rs, table] : keyed) {
        *rs = DATABASE.openTable(QString::fromLatin1(table));
        rs->setIndex(QStringLiteral("CHIAVE"));
    }
}

void closeTelematicTables()
{
    for (db::Recordset *rs :
         {&RSTABAPPOSTAMPA, &RSFRONTESPIZIO, &RSPERCETTORI, &RSPERCPARCELLE, &RSQUADROLDIP1,
          &RSQUADROLDIP2, &RSQUADROLDIP3, &RSQUADROLDIP4, &RSQUADROLAUT, &RSANAFORNMAGNETICO})
        rs->close();
}

// Staging and writing of every declaration, as the generation window runs them.
bool telematicRun(const QString &folder, int &declarations)
{
    openTelematicTables();
    const QStringList lines = declarationLines();
    declarations = int(lines.size());
    DIRDESTINAZIONE = folder + QStringLiteral("/");
    SWNONTRONCATI = 1;
    SWESPORTAZIONE = 0;
    TIPOFORNITORE = QStringLiteral("01");
    MAXRECORD = 7892;
    NUMEROFILELIBERO = PRIMOFILELIBERO = NUMEROFILECORRENTE = 1;
    PartChoices parts;
    parts.cover = parts.employee = parts.selfEmployed = parts.sectionSt = parts.sectionSx = true;
    parts.sendType = 1;
    {
        db::Transaction staging(DATABASE);
        beginStaging(declarations);
        stageDeclarations(lines, parts, {});
        endStaging();
        staging.commit();
    }
    FileWriterContext context;
    context.declarations = lines;
    const bool ok = SWGENERATO == 1 && CREAFILEMOD770(context);
    closeTelematicTables();
    return ok;
}

// The tables a declaration is made of: the file is read from them, the reload writes them.
const char *const FILE_SOURCES[] = {"FRONTESPIZIO", "ANAGSOSTITUTI", "PERCETTORI",  "PERCPARCELLE",
                                    "QUADROLDIP1",  "QUADROLDIP2",   "QUADROLDIP3", "QUADROLDIP4",
                                    "QUADROLAUT",   "QUADROST",      "QUADROSX"};

// The floor of the file: every row the file is made of read with bare stepping, every column
// fetched, then as many bytes as the files hold written in one go.
double fileFloor(const QString &path, qint64 bytes, const QString &scratch, qint64 &rows,
                 double &cpu)
{
    const double cpuStart = cpuSeconds();
    sqlite3 *conn = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &conn, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer timer;
    timer.start();
    rows = 0;
    qint64 touched = 0;
    for (const char *table : FILE_SOURCES) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(conn, (QByteArray("SELECT * FROM ") + table).constData(), -1, &stmt,
                           nullptr);
        const int n = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                sqlite3_column_text(stmt, i);
                touched += sqlite3_column_bytes(stmt, i);
            }
            ++rows;
        }
        sqlite3_finalize(stmt);
    }
    QFile out(scratch);
    out.open(QIODevice::WriteOnly);
    out.write(QByteArray(bytes, ' '));
    out.close();
    const double seconds = timer.nsecsElapsed() / 1e9;
    cpu = cpuSeconds() - cpuStart;
    sqlite3_close_v2(conn);
    return touched >= 0 ? seconds : 0;
}

qint64 bytesIn(const QString &folder)
{
    qint64 total = 0;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files))
        total += f.size();
    return total;
}

// Reads the telematic files of `files` back into a new year database under `folder`, giving each
// declaration the first free company code, then writes the reloaded office's file again.
ReloadRun reloadOffice(const QString &folder, const QString &files)
{
    ReloadRun run;
    const QString yearDatabase = folder + QStringLiteral("/Z7702007.MDB");
    const QString rewritten = folder + QStringLiteral("/invii");
    if (!QDir().mkpath(rewritten) || !copyTemplate(yearDatabase)) {
        std::fprintf(stderr, "template missing: %s\n", TX_TEMPLATE_FILE);
        return run;
    }
    const QFileInfoList parts =
        QDir(files).entryInfoList({QStringLiteral("MOD77007.*")}, QDir::Files, QDir::Name);
    run.files = int(parts.size());
    // The office's files kept for the reload benchmark, when a folder is named.
    const QString keep = qEnvironmentVariable("TX_BENCH_OFFICE_FILES");
    if (!keep.isEmpty() && QDir().mkpath(keep))
        for (const QFileInfo &part : parts)
            QFile::copy(part.filePath(), keep + QLatin1Char('/') + part.fileName());
    DATABASE = db::Database::open(yearDatabase);
    try {
        QElapsedTimer timer;
        timer.start();
        const std::clock_t processor = std::clock();
        reload::IntakeState state = reload::beginLoad(DATABASE);
        for (const QFileInfo &part : parts)
            reload::RICARICA(DATABASE, part.filePath(), state, &part == &parts.first());
        const QList<reload::ListedDeclaration> listed =
            reload::listDeclarations(DATABASE, state.staged.get());
        run.listed = int(listed.size());
        run.loaded = loadListed(DATABASE, listed, state.staged);
        run.seconds = timer.nsecsElapsed() / 1e9;
        run.processor = double(std::clock() - processor) / CLOCKS_PER_SEC;
        const QList<TableRows> staged = readRows(DATABASE, {"SUPPMAGNETICO"});
        const QList<TableRows> loaded = readRows(
            DATABASE, QList<const char *>(std::begin(FILE_SOURCES), std::end(FILE_SOURCES)));
        QHash<QByteArray, QByteArray> declarationOf;
        db::Recordset agents =
            DATABASE.openQuery(QStringLiteral("SELECT CODAZI, ASOST_10 FROM ANAGSOSTITUTI"));
        for (; !agents.eof(); agents.moveNext())
            declarationOf.insert(agents.text(QStringLiteral("CODAZI")).toUtf8(),
                                 agents.text(QStringLiteral("ASOST_10")).toUtf8());
        agents.close();
        const QString bare = folder + QStringLiteral("/BARE.MDB");
        if (copyTemplate(bare))
            run.floor = bareInsertsByDeclaration(bare, staged.first(), loaded, declarationOf,
                                                 run.floorRows, run.floorCommits);
        timer.restart();
        run.ok = telematicRun(rewritten, run.rewritten) && run.loaded == run.listed;
        run.rewrite = timer.nsecsElapsed() / 1e9;
    } catch (const reload::LoadFailed &e) {
        std::fprintf(stderr, "reload failed: %s\n", qPrintable(e.text));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "reload failed: %s\n", e.what());
    }
    DATABASE.close();
    run.bytes = bytesIn(rewritten);
    return run;
}

OfficeRun runOffice(const OfficeSize &size, ReloadRun *reloaded = nullptr,
                    PrintRun *printed = nullptr, int printedDeclarations = -1)
{
    OfficeRun run;
    QTemporaryDir dir;
    const QString archive = dir.path();
    const QString yearDatabase = archive + QStringLiteral("/Z7702007.MDB");
    const QString bareDatabase = archive + QStringLiteral("/BARE.MDB");
    const QString files = archive + QStringLiteral("/invii");
    if (!copyTemplate(yearDatabase) || !copyTemplate(bareDatabase) || !QDir().mkpath(files)) {
        std::fprintf(stderr, "template missing: %s\n", TX_TEMPLATE_FILE);
        return run;
    }
    writeOfficeExport(archive, size);

    DATABASE = db::Database::open(yearDatabase);
    QElapsedTimer timer;
    timer.start();
    const double importCpuStart = cpuSeconds();
    {
        payroll::FullImport import(DATABASE, archive);
        if (!import.problems().isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(import.problems().join('\n')));
            return run;
        }
        payroll::ImportListener quiet;
        import.run(quiet);
    }
    run.import.seconds = timer.nsecsElapsed() / 1e9;
    run.import.cpu = cpuSeconds() - importCpuStart;
    const QList<TableRows> tables = readImportedRows(DATABASE);
    const double floorCpuStart = cpuSeconds();
    run.import.floor = bareInserts(bareDatabase, tables, run.importedRows);
    run.import.cpuFloor = cpuSeconds() - floorCpuStart;

    addSectionSx(DATABASE);
    timer.restart();
    const double cpuStart = cpuSeconds();
    run.ok = telematicRun(files, run.declarations);
    run.file.seconds = timer.nsecsElapsed() / 1e9;
    run.file.cpu = cpuSeconds() - cpuStart;
    DATABASE.close();
    run.fileBytes = bytesIn(files);
    run.file.floor = fileFloor(yearDatabase, run.fileBytes, archive + QStringLiteral("/FLOOR.BIN"),
                               run.readRows, run.file.cpuFloor);
    if (reloaded && run.ok)
        *reloaded = reloadOffice(archive + QStringLiteral("/ricarico"), files);
    if (printed)
        *printed =
            printOffice(yearDatabase, archive + QStringLiteral("/stampa"), printedDeclarations);
    return run;
}

void printRun(const char *title, const OfficeSize &size, const OfficeRun &run)
{
    std::printf("%s: %d companies, %d employee and %d self-employment certifications\n", title,
                size.companies, size.employeeCertifications, size.fees);
    std::printf("  import:          %7.2f s, floor %6.2f s (bare inserts of %lld rows), ratio "
                "%5.2f (goal: 3 or less)\n",
                run.import.seconds, run.import.floor, static_cast<long long>(run.importedRows),
                run.import.seconds / run.import.floor);
    std::printf("  import:          %7.2f s of processor time, floor %6.2f s, ratio %5.2f\n",
                run.import.cpu, run.import.cpuFloor, run.import.cpu / run.import.cpuFloor);
    std::printf("  telematic file:  %7.2f s, floor %6.2f s (bare read of %lld rows, write of "
                "%lld bytes), ratio %5.2f (goal: 2 or less), %d declarations%s\n",
                run.file.seconds, run.file.floor, static_cast<long long>(run.readRows),
                static_cast<long long>(run.fileBytes), run.file.seconds / run.file.floor,
                run.declarations, run.ok ? "" : " FAILED");
    std::printf("  telematic file:  %7.2f s of processor time, floor %6.2f s, ratio %5.2f\n",
                run.file.cpu, run.file.cpuFloor, run.file.cpu / run.file.cpuFloor);
}

void printReload(const OfficeRun &office, const ReloadRun &run)
{
    std::printf("  reload:          %7.2f s for %d file(s), %d of %d declarations loaded, ratio to "
                "the import %5.2f (goal: 1.5 or less)%s\n",
                run.seconds, run.files, run.loaded, run.listed, run.seconds / office.import.seconds,
                run.ok ? "" : " FAILED");
    std::printf("                   %7.2f s of it on the processor, the rest waiting: for the disk "
                "to sync each declaration's commit, or for a free processor\n",
                run.processor);
    std::printf(
        "                   floor %6.2f s (bare inserts of %lld rows: the staged rows in one "
        "transaction, then each declaration's rows in one of its own, %d commits), ratio "
        "%5.2f\n",
        run.floor, static_cast<long long>(run.floorRows), run.floorCommits,
        run.seconds / run.floor);
    std::printf("  file rewritten:  %7.2f s, %lld bytes (first file %lld bytes), %d declarations\n",
                run.rewrite, static_cast<long long>(run.bytes),
                static_cast<long long>(office.fileBytes), run.rewritten);
}

} // namespace

int main(int argc, char **argv)
{
    // The print runs through its window, offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A second argument prints only that many declarations of the office: printing all of it
    // makes tens of thousands of pages.
    const int printedDeclarations = argc > 2 ? std::atoi(argv[2]) : -1;
    std::setlocale(LC_ALL, "");
    // A run takes minutes: each result shows as soon as it is measured, even through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    SilentDialogs dialogs;
    platform::setDialogs(&dialogs);

    // An optional divisor runs a part of the office, small enough to profile.
    const int divisor = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1;
    const OfficeSize office = OfficeSize().part(divisor);
    const OfficeSize twice = office.times(2);
    ReloadRun reloaded;
    PrintRun printed;
    const OfficeRun one = runOffice(office, &reloaded, &printed, printedDeclarations);
    printRun("office", office, one);
    printReload(one, reloaded);
    std::printf("  printing:        %7.2f s, %d pages, %.0f pages/s, %.1f KB a page (goal: 60 or "
                "less)%s\n",
                printed.seconds, printed.pages, printed.pages / printed.seconds,
                printed.pages > 0 ? double(printed.bytes) / printed.pages / 1024 : 0.0,
                printed.ok ? "" : " FAILED");
    std::printf("                   floor %6.2f s (bare QPdfWriter, page images included), ratio "
                "%.2f (goal: 3 or less)\n",
                printed.floor, printed.seconds / printed.floor);
    std::printf("                   text-alone floor %6.2f s (bare QPdfWriter, the same texts "
                "without the page images), ratio %.2f (goal: 2 or less)\n",
                printed.textFloor, printed.seconds / printed.textFloor);
    const OfficeRun two = runOffice(twice);
    printRun("office twice as large", twice, two);
    std::printf("growth, twice the office against the office (goal: 2.2 or less):\n");
    std::printf("  import:          %5.2f (processor time %5.2f)\n",
                two.import.seconds / one.import.seconds, two.import.cpu / one.import.cpu);
    std::printf("  telematic file:  %5.2f (processor time %5.2f)\n",
                two.file.seconds / one.file.seconds, two.file.cpu / one.file.cpu);
    return one.ok && two.ok && reloaded.ok && printed.ok ? 0 : 1;
}
