// Adds 100,000 payees through a table recordset in one transaction, then walks them in key order,
// and prints rows per second for each: the pattern of the imports and of every list.
#include "db/database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Z7702007.MDB"));
    if (!QFile::copy(QStringLiteral(TX_TEMPLATE_FILE), path)) {
        std::fprintf(stderr, "template missing: %s\n", TX_TEMPLATE_FILE);
        return 1;
    }
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    const int rows = 100000;
    db::Database database = db::Database::open(path);
    db::Recordset rs = database.openTable(QStringLiteral("PERCETTORI"));
    rs.setIndex(QStringLiteral("CHIAVE"));

    QElapsedTimer timer;
    timer.start();
    {
        db::Transaction t(database);
        for (int i = 0; i < rows; ++i) {
            // Keys arrive out of order, as payees of many companies do.
            const int n = int((qint64(i) * 7919) % rows);
            rs.addNew();
            rs.setValue(QStringLiteral("CODAZI"),
                        QString::number(n % 300 + 1).rightJustified(3, '0'));
            rs.setValue(QStringLiteral("CFP"),
                        QStringLiteral("CF%1").arg(n, 14, 10, QLatin1Char('0')));
            rs.setValue(QStringLiteral("PERC_1"), QStringLiteral("COGNOME %1").arg(n));
            rs.update();
        }
        t.commit();
    }
    const double addSeconds = timer.nsecsElapsed() / 1e9;

    timer.restart();
    int walked = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (!rs.text(QStringLiteral("CFP")).isEmpty())
            ++walked;
    }
    const double walkSeconds = timer.nsecsElapsed() / 1e9;

    std::printf("add-new and update, one transaction: %d rows in %.2f s, %.0f rows/s\n", rows,
                addSeconds, rows / addSeconds);
    std::printf("walk in key order:                   %d rows in %.2f s, %.0f rows/s\n", walked,
                walkSeconds, walked / walkSeconds);
    rs.close();
    database.close();
    return walked == rows ? 0 : 1;
}
