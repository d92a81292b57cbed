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
#include <cstdio>
#include <memory>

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
    QString root, archive, programs, prints, pristine;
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
    office.pristine = root.filePath(QStringLiteral("PRISTINE.MDB"));
    const QString config = root.filePath(QStringLiteral("config"));
    const QString images = office.programs + QStringLiteral("/MODULI770");
    for (const QString &dir : {office.archive, images, office.prints, config}) {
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

// The window on a fresh copy of the database: several declarations, all of them (or the first
// `declarations`), every section ticked, then "Stampa".
WindowRun runWindow(const Office &office, int declarations)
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
            if (declarations >= 0) {
                while (chosen->count() > declarations)
                    delete chosen->takeItem(chosen->count() - 1);
            }
            run.declarations = chosen->count();
            QElapsedTimer timer;
            timer.start();
            run.ok = click(window, "cmdstampa_0");
            run.seconds = timer.nsecsElapsed() / 1e9;
        }
        window.close();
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
                  const QString &folder, bool withImages)
{
    QElapsedTimer timer;
    timer.start();
    for (qsizetype j = 0; j < jobs.size(); ++j) {
        QPdfWriter writer(folder + QStringLiteral("/floor_%1.pdf").arg(j));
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

} // namespace

PrintRun printOffice(const QString &yearDatabase, const QString &folder, int declarations)
{
    PrintRun run;
    Office office;
    office.root = folder;
    if (!makeOffice(office, yearDatabase)) {
        std::fprintf(stderr, "printing: the office could not be set up under %s\n",
                     qPrintable(folder));
        return run;
    }

    PageRecorder recorder;
    platform::setPrinter(&recorder);
    const WindowRun recorded = runWindow(office, declarations);
    platform::setPrinter(nullptr);
    const QList<RecordingPrinter::Job> jobs = recorder.endedJobs();
    if (!recorded.ok || jobs.size() != recorder.pictures.size()) {
        tell("printing (recorded)", recorded.messages);
        return run;
    }
    for (const RecordingPrinter::Job &job : jobs)
        run.pages += int(job.pages.size());

    if (platform::printer().deviceName() != platform::pdfPrinterName()) {
        std::fprintf(stderr, "printing: the default printer here is %s, not the PDF printer\n",
                     qPrintable(platform::printer().deviceName()));
        return run;
    }
    const WindowRun printed = runWindow(office, declarations);
    if (!printed.ok)
        tell("printing", printed.messages);
    run.seconds = printed.seconds;
    run.declarations = printed.declarations;
    run.files = int(QDir(office.prints).entryList({QStringLiteral("*.pdf")}, QDir::Files).size());

    const QString floorImages = folder + QStringLiteral("/floor");
    const QString floorText = folder + QStringLiteral("/floortext");
    if (!QDir().mkpath(floorImages) || !QDir().mkpath(floorText))
        return run;
    run.floor = writeFloor(jobs, recorder.pictures, floorImages, true);
    run.textFloor = writeFloor(jobs, recorder.pictures, floorText, false);
    run.ok = printed.ok && run.files == jobs.size();
    return run;
}

} // namespace bench
