// The reload's intake and declaration list over a file of 300 companies and 20,000 employee
// certifications, in milliseconds.
#include "declaration_list.h"
#include "intake.h"
#include "shared_state.h"
#include "tests/support/telematic_builder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>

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

    const int companies = 300;
    const int certifications = 20000;
    QList<txtest::TelematicRecord> records;
    for (int c = 1; c <= companies; ++c) {
        const QString cfd = QStringLiteral("0%1").arg(c, 10, 10, QLatin1Char('0'));
        txtest::TelematicRecord b(QLatin1Char('B'), cfd);
        b.put(139, 60, QStringLiteral("SOCIETA %1").arg(c));
        records << b;
        txtest::TelematicRecord e(QLatin1Char('E'), cfd);
        for (int row = 1; row <= 12; ++row)
            e.slot(QStringLiteral("ST") + QStringLiteral("%1").arg(row, 3, 10, QLatin1Char('0')) +
                       QStringLiteral("002"),
                   QStringLiteral("1234,56").rightJustified(16));
        records << e;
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
            records << g;
        }
    }
    const QString file = dir.filePath(QStringLiteral("MOD77007.001"));
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(txtest::telematicFile(records));
    }

    QElapsedTimer timer;
    timer.start();
    reload::IntakeState state = reload::beginLoad(DATABASE);
    reload::RICARICA(DATABASE, file, state, true);
    const qint64 staged = timer.restart();
    const QStringList lines = reload::declarationLines(DATABASE);
    const qint64 listed = timer.elapsed();
    const int rows = DATABASE.scalar(QStringLiteral("SELECT count(*) FROM SUPPMAGNETICO")).toInt();
    std::printf("reload intake: %d records, %d staged rows in %lld ms; list of %d declarations in "
                "%lld ms\n",
                int(records.size()) + 2, rows, staged, int(lines.size()), listed);
    DATABASE.close();
    return lines.size() == companies ? 0 : 1;
}
