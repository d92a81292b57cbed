// Adds 100,000 payees through a table recordset in one transaction, then walks them in key order,
// outside and inside a transaction, beside bare stepping over the same index in the same run, and
// prints rows per second for each: the pattern of the imports and of every list. Last, seeks every
// payee by its key in key order while a row is added to another table after each seek, as the
// telematic run seeks a certification's rows and stages its records.
#include "db/database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Every row in key order with every column fetched, as a walk loads them; counts the fiscal codes.
int bareStep(sqlite3 *conn)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(conn, "SELECT rowid, * FROM PERCETTORI ORDER BY CODAZI, CFP, rowid", -1,
                       &stmt, nullptr);
    const int n = sqlite3_column_count(stmt);
    int cfp = -1;
    for (int i = 0; i < n; ++i)
        if (qstrcmp(sqlite3_column_name(stmt, i), "CFP") == 0)
            cfp = i;
    int walked = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i)
            sqlite3_column_text(stmt, i);
        if (sqlite3_column_bytes(stmt, cfp) > 0)
            ++walked;
    }
    sqlite3_finalize(stmt);
    return walked;
}

} // namespace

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

    auto walk = [&rs] {
        int walked = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            if (!rs.text(QStringLiteral("CFP")).isEmpty())
                ++walked;
        }
        return walked;
    };
    struct Timed
    {
        int rows;
        double seconds;
    };
    auto timed = [&timer](const auto &f) {
        timer.restart();
        const int rows = f();
        return Timed{rows, timer.nsecsElapsed() / 1e9};
    };
    const Timed walkOutside = timed(walk);
    const Timed bareOutside = timed([&] { return bareStep(database.handle()); });
    Timed walkInside, bareInside;
    {
        db::Transaction t(database);
        walkInside = timed(walk);
        bareInside = timed([&] { return bareStep(database.handle()); });
        t.commit();
    }

    QList<QVariantList> keys;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        keys.append({rs.value(QStringLiteral("CODAZI")), rs.value(QStringLiteral("CFP"))});
    const Timed seeks = timed([&] {
        db::Transaction t(database);
        db::Recordset staged = database.openTable(QStringLiteral("TABAPPOSTAMPA"));
        int found = 0;
        for (const QVariantList &key : std::as_const(keys)) {
            rs.seek(key);
            if (rs.noMatch())
                continue;
            ++found;
            staged.addNew();
            staged.setValue(QStringLiteral("CFP"), rs.value(QStringLiteral("CFP")));
            staged.update();
        }
        staged.close();
        t.rollback();
        return found;
    });

    std::printf("add-new and update, one transaction: %d rows in %.2f s, %.0f rows/s\n", rows,
                addSeconds, rows / addSeconds);
    const struct
    {
        const char *name;
        Timed walk, bare;
    } lines[] = {{"outside a transaction", walkOutside, bareOutside},
                 {"inside a transaction", walkInside, bareInside}};
    for (const auto &l : lines) {
        std::printf("walk in key order, %s: %d rows in %.3f s, %.0f rows/s\n", l.name, l.walk.rows,
                    l.walk.seconds, l.walk.rows / l.walk.seconds);
        std::printf("  bare stepping of the same index:      %d rows in %.3f s, %.0f rows/s, "
                    "ratio %.2f (goal: 3 or less)\n",
                    l.bare.rows, l.bare.seconds, l.bare.rows / l.bare.seconds,
                    l.walk.seconds / l.bare.seconds);
    }
    std::printf("seek in key order, a row added elsewhere after each: %d rows in %.3f s, %.0f "
                "rows/s, ratio %.2f to bare stepping\n",
                seeks.rows, seeks.seconds, seeks.rows / seeks.seconds,
                seeks.seconds / bareInside.seconds);
    rs.close();
    database.close();
    return walkOutside.rows == rows && walkInside.rows == rows && bareOutside.rows == rows &&
                   seeks.rows == rows
               ? 0
               : 1;
}
