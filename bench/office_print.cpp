// The print of an office, timed as the office runs it, beside its floor: the same pages written
// with bare QPdfWriter calls. The window's pages are first recorded (a run to the recording
// printer that keeps the page images it was given), so that the floor writes exactly what the
// window printed; the timed run then prints the same database afresh to the PDF printer.
#include "office_print.h"

#include "database_access.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "print/stplaser_window.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QSettings>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace bench {

namespace {

using platform::RecordingPrinter;

// Answers every message at once, keeping what it was told.
class TellingDialogs : public platform::Dialogs
{
public:
    int message(const QString &, const QString &text, int, int buttons) override
    {
        texts << text;
        return (buttons & 0xF) == platform::vbYesNo ? platform::vbYes : platform::vbOK;
    }
    QString input(const QString &, const QString &, const QString &) override { return {}; }
    QStringList texts;
};

// The recording printer, also keeping the pictures each ended job painted, in order, and none of
// the call log a whole office would fill memory with.
class PageRecorder : public RecordingPrinter
{
public:
    QList<QList<QImage>> pictures; // per ended job

    void print(const QString &text) override
    {
        RecordingPrinter::print(text);
        calls.clear();
    }
    void paintPicture(const QImage &picture, double x, double y, double width,
                      double height) override
    {
        RecordingPrinter::paintPicture(picture, x, y, width, height);
        painted << picture;
        calls.clear();
    }
    void endDoc() override
    {
        const bool holding = !current().pages.isEmpty();
        RecordingPrinter::endDoc();
        if (holding)
            pictures << painted;
        painted.clear();
        calls.clear();
    }
    void killDoc() override
    {
        RecordingPrinter::killDoc();
        painted.clear();
    }

private:
    QList<QImage> painted;
};

struct Office
{
    QString root, archive, programs, prints, floor, pristine;
};

void setSetting(const QString &name, const QString &value)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VELDORANT"),
                QStringLiteral("MIRVALO"));
    s.setValue(name, value);
    s.sync();
}

bool copyWritable(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    return QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
}

// An archive folder holding a copy of the year database, a programs folder with the page images,
// and the settings pointing at both and at the folder of the printed files.
bool makeOffice(Office &office, const QString &yearDatabase)
{
    const QDir root(office.root);
    office.archive = root.filePath(QStringLiteral("archivio"));
    office.programs = root.filePath(QStringLiteral("programmi"));
    office.prints = root.filePath(QStringLiteral("stampe"));
    office.floor = root.filePath(QStringLiteral("floor"));
    office.pristine = root.filePath(QStringLiteral("PRISTINE.MDB"));
    const QString config = root.filePath(QStringLiteral("config"));
    const QString images = office.programs + QStringLiteral("/MODULI770");
    for (const QString &dir : {office.archive, images, office.prints, office.floor, config}) {
        if (!QDir().mkpath(dir))
            return false;
    }
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    setSetting(QStringLiteral("PERCORSOARCHIVI"), office.archive);
    setSetting(QStringLiteral("PERCORSOPROGRAMMI"), office.programs);
    setSetting(QStringLiteral("CARTELLASTAMPE"), office.prints);
    if (!copyWritable(QStringLiteral(TX_TEMPLATE_FILE), office.archive + "/SQXQXXXX.MDB") ||
        !copyWritable(yearDatabase, office.pristine))
        return false;
    const QDir drawn(QStringLiteral(TX_PROGRAMS_DIR "/MODULI770"));
    for (const char *file : STPLASER::imageFiles()) {
        const QString name = QString::fromLatin1(file);
        if (!QFile::copy(drawn.filePath(name), images + u'/' + name))
            return false;
    }
    return true;
}

bool click(QWidget &window, const char *name)
{
    auto *button = window.findChild<QAbstractButton *>(QString::fromLatin1(name));
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

struct WindowRun
{
    double seconds = 0;
    int declarations = 0;
    QStringList messages;
    bool ok = false;
};

// The window on a fresh copy of the database: several declarations, `count` of them from the
// `first` in the list, every section ticked, then "Stampa".
WindowRun runWindow(const Office &office, int first, int count)
{
    WindowRun run;
    if (!copyWritable(office.pristine, office.archive + QStringLiteral("/Z7702007.MDB")))
        return run;
    TellingDialogs told;
    platform::Dialogs &before = platform::dialogs();
    platform::setDialogs(&told);
    {
        STPLASER window;
        window.Form_Load();
        auto *chosen = window.findChild<QListWidget *>(QStringLiteral("List2"));
        if (told.texts.isEmpty() && chosen && click(window, "Option2_0") &&
            click(window, "cmdseltutti") && click(window, "Cmdselquadri")) {
            while (chosen->count() > first + count)
                delete chosen->takeItem(chosen->count() - 1);
            for (int i = 0; i < first && chosen->count() > 0; ++i)
                delete chosen->takeItem(0);
            run.declarations = chosen->count();
            QElapsedTimer timer;
            timer.start();
            run.ok = click(window, "cmdstampa_0");
            run.seconds = timer.nsecsElapsed() / 1e9;
        }
        // Closing the window would end the program, as it goes back to the menu.
        window.CHIUDITAB();
    }
    CHIUDIDATABASE();
    platform::setDialogs(&before);
    run.messages = told.texts;
    run.ok = run.ok && !run.messages.isEmpty() && run.messages.last() == u"Stampa terminata";
    return run;
}

QFont floorFont(const RecordingPrinter::Item &item)
{
    QFont font(platform::substituteFamily(item.fontName));
    font.setPointSizeF(item.fontSize > 0 ? item.fontSize : 10);
    font.setBold(item.bold);
    font.setUnderline(item.underline);
    if (font.family().contains(QLatin1String("Mono")))
        font.setStyleHint(QFont::TypeWriter);
    return font;
}

// One file per job, as the PDF printer writes them: A4 with the same margins, each text at its
// twips from the corner of the printable area, its baseline one ascent down.
double writeFloor(const QList<RecordingPrinter::Job> &jobs, const QList<QList<QImage>> &pictures,
                  const QString &folder, const QString &prefix, bool withImages)
{
    QElapsedTimer timer;
    timer.start();
    for (qsizetype j = 0; j < jobs.size(); ++j) {
        QPdfWriter writer(folder + u'/' + prefix + QString::number(j) + QStringLiteral(".pdf"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(platform::PDF_MARGIN_MM, platform::PDF_MARGIN_MM,
                                        platform::PDF_MARGIN_MM, platform::PDF_MARGIN_MM),
                              QPageLayout::Millimeter);
        QPainter painter(&writer);
        const double scale = writer.resolution() / double(platform::TWIPS_PER_INCH);
        qsizetype picture = 0;
        QString family;
        double size = -1, ascent = 0;
        bool bold = false, underline = false;
        for (qsizetype p = 0; p < jobs[j].pages.size(); ++p) {
            if (p > 0)
                writer.newPage();
            for (const RecordingPrinter::Item &item : jobs[j].pages[p].items) {
                if (item.kind == RecordingPrinter::Item::Picture) {
                    const QImage &image = pictures[j][picture++];
                    if (withImages)
                        painter.drawImage(QRectF(item.x * scale, item.y * scale, item.width * scale,
                                                 item.height * scale),
                                          image);
                    continue;
                }
                if (item.text.isEmpty())
                    continue;
                if (item.fontName != family || item.fontSize != size || item.bold != bold ||
                    item.underline != underline) {
                    family = item.fontName;
                    size = item.fontSize;
                    bold = item.bold;
                    underline = item.underline;
                    const QFont font = floorFont(item);
                    painter.setFont(font);
                    ascent = QFontMetricsF(font, &writer).ascent();
                }
                painter.drawText(QPointF(item.x * scale, item.y * scale + ascent), item.text);
            }
        }
    }
    return timer.nsecsElapsed() / 1e9;
}

void tell(const char *what, const QStringList &messages)
{
    for (qsizetype i = 0; i < messages.size() && i < 5; ++i)
        std::fprintf(stderr, "%s: %s\n", what,
                     qPrintable(QString(messages[i]).replace(u'\r', u' ')));
}

int listedDeclarations(const QString &yearDatabase)
{
    sqlite3 *conn = nullptr;
    int count = -1;
    if (sqlite3_open_v2(QFile::encodeName(yearDatabase).constData(), &conn, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(conn, "SELECT COUNT(*) FROM FRONTESPIZIO", -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(conn);
    return count;
}

void removeFiles(const QString &folder)
{
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
}

// One batch of declarations: recorded, printed, then written bare. Its files are counted and
// removed, as a whole office's would fill the disk.
bool printBatch(const Office &office, int first, int count, PrintRun &run)
{
    PageRecorder recorder;
    platform::setPrinter(&recorder);
    const WindowRun recorded = runWindow(office, first, count);
    platform::setPrinter(nullptr);
    const QList<RecordingPrinter::Job> jobs = recorder.endedJobs();
    if (!recorded.ok || jobs.size() != recorder.pictures.size()) {
        tell("printing (recorded)", recorded.messages);
        return false;
    }
    for (const RecordingPrinter::Job &job : jobs)
        run.pages += int(job.pages.size());

    if (!platform::printer().isPdfPrinter()) {
        std::fprintf(stderr, "printing: the printer in use is %s, not the PDF printer\n",
                     qPrintable(platform::printer().deviceName()));
        return false;
    }
    const WindowRun printed = runWindow(office, first, count);
    if (!printed.ok)
        tell("printing", printed.messages);
    run.seconds += printed.seconds;
    run.declarations += printed.declarations;
    const int files =
        int(QDir(office.prints).entryList({QStringLiteral("*.pdf")}, QDir::Files).size());
    run.files += files;
    for (const QFileInfo &file : QDir(office.prints).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        run.bytes += file.size();
    removeFiles(office.prints);

    const QString prefix = QStringLiteral("floor_%1_").arg(first);
    run.floor += writeFloor(jobs, recorder.pictures, office.floor, prefix, true);
    removeFiles(office.floor);
    run.textFloor += writeFloor(jobs, recorder.pictures, office.floor, prefix, false);
    removeFiles(office.floor);
    return printed.ok && files == jobs.size();
}

} // namespace

PrintRun printOffice(const QString &yearDatabase, const QString &folder, int declarations)
{
    PrintRun run;
    Office office;
    office.root = folder;
    const int listed = listedDeclarations(yearDatabase);
    if (listed < 0 || !makeOffice(office, yearDatabase)) {
        std::fprintf(stderr, "printing: the office could not be set up under %s\n",
                     qPrintable(folder));
        return run;
    }
    // The suite's own PDF printer, whatever queues the machine has: a queue named like it (as
    // a CUPS PDF queue often is) must not receive the office.
    platform::setFallbackPrinter(platform::makePdfPrinter());
    const int wanted = declarations < 0 ? listed : std::min(declarations, listed);
    // A few declarations at a time keep the recorded pages of the floor within memory.
    constexpr int BATCH = 10;
    run.ok = true;
    for (int first = 0; run.ok && first < wanted; first += BATCH)
        run.ok = printBatch(office, first, std::min(BATCH, wanted - first), run);
    return run;
}

} // namespace bench
