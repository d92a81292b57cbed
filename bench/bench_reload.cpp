// The reload alone, in milliseconds: the intake, the declaration list, then the load of every
// declaration into an empty year database. The file is one of 300 companies and 20,000 employee
// certifications (or of the sizes given: certifications, then companies), or the telematic files
// "MOD77007.*" of a folder given instead. TX_BENCH_RELOAD_DATABASE names where to keep a copy of
// the reloaded database.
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_ALL, "");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Z7702007.MDB"));
    if (!QFile::copy(QStringLiteral(TX_TEMPLATE_FILE), path)) {
        std::fprintf(stderr, "template missing: %s\n", TX_TEMPLATE_FILE);
        return 1;
    }
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    DATABASE = db::Database::open(path);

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

    QElapsedTimer timer;
    timer.start();
    reload::IntakeState state = reload::beginLoad(DATABASE);
    for (const QString &file : files)
        reload::RICARICA(DATABASE, file, state, file == files.first());
    const qint64 staged = timer.restart();
    // TX_BENCH_RELOAD_FROM_TABLE reads the staged rows back from the table, for a comparison.
    if (qEnvironmentVariableIsSet("TX_BENCH_RELOAD_FROM_TABLE"))
        state.staged.reset();
    const QList<reload::ListedDeclaration> lines =
        reload::listDeclarations(DATABASE, state.staged.get());
    const qint64 listed = timer.restart();
    const std::clock_t processor = std::clock();
    int loaded = 0;
    try {
        loaded = bench::loadListed(DATABASE, lines, state.staged);
    } catch (const reload::LoadFailed &e) {
        std::fprintf(stderr, "reload failed: %s\n", qPrintable(e.text));
    }
    const qint64 load = timer.elapsed();
    const qint64 loadProcessor = qint64(std::clock() - processor) * 1000 / CLOCKS_PER_SEC;
    const int rows = DATABASE.scalar(QStringLiteral("SELECT count(*) FROM SUPPMAGNETICO")).toInt();
    if (state.staged)
        std::printf("intake's copy of the staged rows: %.1f MB\n",
                    double(state.staged->footprint()) / (1024 * 1024));
    std::printf("reload intake: %d records, %d staged rows in %lld ms; list of %d declarations in "
                "%lld ms; %d declarations loaded in %lld ms (processor %lld ms)\n",
                records, rows, staged, int(lines.size()), listed, loaded, load, loadProcessor);
    DATABASE.close();
    // The reloaded database kept for a comparison of its contents, when a path is named.
    const QString keep = qEnvironmentVariable("TX_BENCH_RELOAD_DATABASE");
    if (!keep.isEmpty() && (QFile::remove(keep) || !QFile::exists(keep)))
        QFile::copy(path, keep);
    const bool all = loaded == lines.size() && (companies == 0 || lines.size() == companies);
    return all ? 0 : 1;
}
