// A telematic run over 300 declarations (records B staged and written into the file), beside a
// bare read of the same cover-page rows, in milliseconds.
#include "db/database.h"
#include "file_writer.h"
#include "generation_run.h"
#include "platform/dialogs.h"
#include "shared_state.h"
#include "telematic_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>

namespace {

// The run's closing message is answered at once.
class SilentDialogs : public platform::Dialogs
{
public:
    int message(const QString &, const QString &, int, int) override { return platform::vbOK; }
    QString input(const QString &, const QString &, const QString &) override { return {}; }
};

} // namespace

// Fills a copy of the template with made-up cover pages, times a plain read of them, then times
// staging and writing apart. The exit code is 0 only when CREAFILEMOD770 reports success.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_ALL, "");
    SilentDialogs dialogs;
    platform::setDialogs(&dialogs);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Z7702007.MDB"));
    if (!QFile::copy(QStringLiteral(TX_TEMPLATE_FILE), path)) {
        std::fprintf(stderr, "template missing: %s\n", TX_TEMPLATE_FILE);
        return 1;
    }
    // QFile::copy carries the template's permissions over, so a read-only template would give a
    // database that cannot be written.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    DATABASE = db::Database::open(path);

    const int declarations = 300;
    QStringList lines;
    {
        // One transaction holds the whole filling, which ends before the timer starts and so
        // counts in no figure.
        db::Transaction t(DATABASE);
        for (int i = 1; i <= declarations; ++i) {
            const QString code = QString::number(i).rightJustified(3, QLatin1Char('0'));
            // Eleven digits padded with blanks to 16 characters: declaration 7 gives 00000000007
            // and five blanks.
            const QString cfd =
                QStringLiteral("0%1").arg(i, 10, 10, QLatin1Char('0')).leftJustified(16);
            QVariantList params{code, cfd};
            QStringList names{QStringLiteral("CODAZI"), QStringLiteral("CFD")};
            // Names and values grow in step, since the markers are bound by position: CODAZI, CFD
            // and 104 FR_ columns make 106.
            for (int f = 2; f <= 105; ++f) {
                names << QStringLiteral("FR_%1").arg(f);
                params << QStringLiteral("VALORE %1").arg(f);
            }
            QStringList marks;
            for (int k = 0; k < names.size(); ++k)
                marks << QStringLiteral("?");
            DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (%1) VALUES (%2)")
                                 .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                             params);
            // The line repeats what was just stored: the three-digit code, a blank, the 16 padded
            // characters, a blank and the value of FR_3.
            lines << code + QStringLiteral(" ") + cfd + QStringLiteral(" VALORE 3");
        }
        t.commit();
    }

    QElapsedTimer timer;
    timer.start();
    // Counting the filled fields makes the loop fetch every value; with none empty it comes to 300
    // x 104 = 31200.
    int fields = 0;
    db::Recordset rs = DATABASE.openQuery(QStringLiteral("SELECT * FROM FRONTESPIZIO"));
    for (; !rs.eof(); rs.moveNext())
        for (int f = 2; f <= 105; ++f)
            fields += rs.text(QStringLiteral("FR_%1").arg(f)).isEmpty() ? 0 : 1;
    rs.close();
    const double readMs = timer.nsecsElapsed() / 1e6;

    // The reset comes before the assignments below, so that it cannot undo them.
    resetTelematicState();
    RSFRONTESPIZIO = DATABASE.openTable(QStringLiteral("FRONTESPIZIO"));
    RSFRONTESPIZIO.setIndex(QStringLiteral("CHIAVE"));
    RSANAFORNMAGNETICO = DATABASE.openTable(QStringLiteral("ANAFORNMAGNETICO"));
    RSANAFORNMAGNETICO.setIndex(QStringLiteral("CHIAVE"));
    // QTemporaryDir gives its path without a closing slash.
    DIRDESTINAZIONE = dir.path() + QStringLiteral("/");
    MAXRECORD = 7892;
    TIPOFORNITORE = QStringLiteral("01");
    PartChoices parts;
    parts.cover = parts.employee = parts.selfEmployed = parts.sectionSt = parts.sectionSx = true;
    parts.sendType = 1;
    FileWriterContext context;
    context.declarations = lines;

    timer.restart();
    {
        // The commit falls inside the staging time, and the writing starts only after it.
        db::Transaction t(DATABASE);
        beginStaging(declarations);
        stageDeclarations(lines, parts, {});
        endStaging();
        t.commit();
    }
    const double stageMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    const bool ok = CREAFILEMOD770(context);
    const double writeMs = timer.nsecsElapsed() / 1e6;

    std::printf("bare read of %d cover pages: %.1f ms (%d fields)\n", declarations, readMs, fields);
    std::printf(
        "telematic run over %d declarations: %.1f ms (staging %.1f ms, writing %.1f ms)%s\n",
        declarations, stageMs + writeMs, stageMs, writeMs, ok ? "" : " FAILED");
    // Closed here because the temporary folder, database included, is removed when main returns.
    DATABASE.close();
    return ok ? 0 : 1;
}
