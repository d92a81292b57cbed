// The reload alone, in milliseconds: the intake, the declaration list, then the load of every
// declaration into an empty year database, plain and the window's way (asking about the rows met)
// side by side, each into a year of its own. The file is one of 300 companies and 20,000 employee
// certifications (or of the sizes given: certifications, then companies), or the telematic files
// "MOD77007.*" of a folder given instead. TX_BENCH_RELOAD_DATABASE names where to keep a copy of
// the database reloaded the window's way.
#include "declaration_list.h"
#include "intake.h"
#include "load.h"
#include "load_listed.h"
#include "shared_state.h"
#include "tests/support/telematic_builder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <ctime>

namespace {

// The generated file: every company with its cover page, twelve section ST lines and its share of
// the certifications.
QString writeFile(const QString &folder, int certifications, int companies, int &records)
{
    QList<txtest::TelematicRecord> built;
    for (int c = 1; c <= companies; ++c) {
        const QString cfd = QStringLiteral("0%1").arg(c, 10, 10, QLatin1Char('0'));
        txtest::TelematicRecord b(QLatin1Char('B'), cfd);
        b.put(139, 60, QStringLiteral("SOCIETA %1").arg(c));
        built << b;
        txtest::TelematicRecord e(QLatin1Char('E'), cfd);
        for (int row = 1; row <= 12; ++row)
            e.slot(QStringLiteral("ST") + QStringLiteral("%1").arg(row, 3, 10, QLatin1Char('0')) +
                       QStringLiteral("002"),
                   QStringLiteral("1234,56").rightJustified(16));
        built << e;
        const int mine = certifications / companies + (c <= certifications % companies ? 1 : 0);
        for (int p = 1; p <= mine; ++p) {
            const QString cfp = QStringLiteral("RSSMRA80A01H%1").arg(p, 4, 10, QLatin1Char('0'));
            txtest::TelematicRecord g(QLatin1Char('G'), cfd, p, cfp);
            g.slot(QStringLiteral("DA001001"), cfp)
                .slot(QStringLiteral("DA001002"), QStringLiteral("ROSSI"))
                .slot(QStringLiteral("DA001003"), QStringLiteral("MARIO"));
            for (int col = 1; col <= 40; ++col)
                g.slot(QStringLiteral("DB001%1").arg(col, 3, 10, QLatin1Char('0')),
                       QStringLiteral("%1,00").arg(col * 100).rightJustified(16));
            built << g;
        }
    }
    records = int(built.size()) + 2;
    const QString file = folder + QStringLiteral("/MOD77007.001");
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(txtest::telematicFile(built));
    return file;
}

// One reload of the files into a fresh copy of the template, loaded the given way.
struct Reload
{
    qint64 staged = 0, listed = 0, load = 0, loadProcessor = 0;
    int rows = 0, lines = 0, loaded = 0;
    double footprint = -1;
};

Reload reloadInto(const QString &path, const QStringList &files, bench::LoadWay way,
                  const QString &keep)
{
    Reload run;
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(TX_TEMPLATE_FILE), path)) {
        std::fprintf(stderr, "template missing: %s\n", TX_TEMPLATE_FILE);
        return run;
    }
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    DATABASE = db::Database::open(path);
    QElapsedTimer timer;
    timer.start();
    reload::IntakeState state = reload::beginLoad(DATABASE);
    for (const QString &file : files)
        reload::RICARICA(DATABASE, file, state, file == files.first());
    run.staged = timer.restart();
    // TX_BENCH_RELOAD_FROM_TABLE reads the staged rows back from the table, for a comparison.
    if (qEnvironmentVariableIsSet("TX_BENCH_RELOAD_FROM_TABLE"))
        state.staged.reset();
    const QList<reload::ListedDeclaration> lines =
        reload::listDeclarations(DATABASE, state.staged.get());
    run.lines = int(lines.size());
    run.listed = timer.restart();
    const std::clock_t processor = std::clock();
    try {
        run.loaded = bench::loadListed(DATABASE, lines, state.staged, way);
    } catch (const reload::LoadFailed &e) {
        std::fprintf(stderr, "reload failed: %s\n", qPrintable(e.text));
    }
    run.load = timer.elapsed();
    run.loadProcessor = qint64(std::clock() - processor) * 1000 / CLOCKS_PER_SEC;
    run.rows = DATABASE.scalar(QStringLiteral("SELECT count(*) FROM SUPPMAGNETICO")).toInt();
    if (state.staged)
        run.footprint = double(state.staged->footprint()) / (1024 * 1024);
    DATABASE.close();
    // The reloaded database kept for a comparison of its contents, when a path is named.
    if (!keep.isEmpty() && (QFile::remove(keep) || !QFile::exists(keep)))
        QFile::copy(path, keep);
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_ALL, "");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Z7702007.MDB"));

    QStringList files;
    int records = 0;
    int companies = 0;
    if (argc > 1 && QFileInfo(QString::fromLocal8Bit(argv[1])).isDir()) {
        for (const QFileInfo &f :
             QDir(QString::fromLocal8Bit(argv[1]))
                 .entryInfoList({QStringLiteral("MOD77007.*")}, QDir::Files, QDir::Name)) {
            files << f.filePath();
            records += int(f.size() / reload::RECORD_BYTES);
        }
    } else {
        const int certifications = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
        companies = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
        files << writeFile(dir.path(), certifications, companies, records);
    }

    // The plain load, with nobody to ask, beside the window's, which asks about the rows met:
    // each into an empty year of its own.
    const struct
    {
        bench::LoadWay way;
        const char *name;
    } ways[] = {{bench::LoadWay::Plain, "plain"}, {bench::LoadWay::Window, "window's way"}};
    bool all = true;
    qint64 loads[2] = {};
    for (int i = 0; i < 2; ++i) {
        const Reload run = reloadInto(path, files, ways[i].way,
                                      ways[i].way == bench::LoadWay::Window
                                          ? qEnvironmentVariable("TX_BENCH_RELOAD_DATABASE")
                                          : QString());
        loads[i] = run.load;
        if (i == 0 && run.footprint >= 0)
            std::printf("intake's copy of the staged rows: %.1f MB\n", run.footprint);
        std::printf("reload intake (%s): %d records, %d staged rows in %lld ms; list of %d "
                    "declarations in %lld ms; %d declarations loaded in %lld ms (processor %lld "
                    "ms)\n",
                    ways[i].name, records, run.rows, run.staged, run.lines, run.listed, run.loaded,
                    run.load, run.loadProcessor);
        all = all && run.loaded == run.lines && (companies == 0 || run.lines == companies);
    }
    std::printf("load the window's way against the plain load: %.2f times\n",
                loads[0] > 0 ? double(loads[1]) / double(loads[0]) : 0.0);
    return all ? 0 : 1;
}
