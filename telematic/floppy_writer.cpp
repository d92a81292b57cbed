/*
 * Spreads the staged rows of SUPPMAGNETICO over diskettes, each drive letter being a folder taken
 * from a setting. Each diskette's file is built whole in memory, from record A through its rows to
 * record Z, then handed to the disk writer; only after that is the next diskette asked for. Giving
 * up travels back as a false result from the writer, or as SWANNULLATO from the request, which
 * returns nothing. The target path comes from the shared DIRDESTINAZIONE and NOMEFILEBASE, so both
 * must be set before a run.
 */
#include "floppy_writer.h"

#include "platform/dialogs.h"
#include "platform/registry.h"
#include "record_engine.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "vb.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <cmath>

using platform::CR;

// Set to 1 by retry as well, so it also marks a failed write the user chose not to repeat. A run
// and each request reset it to 0.
int SWANNULLATO = 0;

namespace {

struct DriveSetting
{
    const char *drive;
    const char *setting;
};

// The order here is the order in which drives are offered and matched: a folder lying under both
// mapped folders is reported as A:.
constexpr DriveSetting DRIVES[] = {{"A:", DISKETTE_A_SETTING}, {"B:", DISKETTE_B_SETTING}};

const QString CANCELLED = QStringLiteral("Procedura di scarico su dischetto annullata dall'utente");

// A box shown during the writing: the hourglass gives way to the pointer while the user answers.
int ask(const QString &text, int style, const QString &title)
{
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::restoreOverrideCursor();
    const int answer = platform::MsgBox(text, style, title);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    return answer;
}

// The question after a failing step: true to try the step again.
bool retry(bool diskFull, const FloppyWriterContext &context)
{
    const QString text =
        QStringLiteral("Drive ") + context.drive +
        (diskFull ? QStringLiteral(" spazio su disco insufficiente ! .....Riprovare ?")
                  : QStringLiteral(" non pronto ! .....Riprovare ?"));
    if (ask(text, platform::vbQuestion + platform::vbYesNo, context.caption) == platform::vbYes)
        return true;
    ask(CANCELLED, platform::vbInformation, context.caption);
    // RICHIESTA_FLOPPY has no result of its own, so its caller learns of the refusal from this
    // flag.
    SWANNULLATO = 1;
    return false;
}

// The folder and the name are joined as they stand, so DIRDESTINAZIONE must already end in a
// separator. The extension is fixed because every diskette carries the same name.
QString diskettePath()
{
    return DIRDESTINAZIONE + NOMEFILEBASE + QStringLiteral(".001");
}

QByteArray fileLine(const QString &record)
{
    return recordBytes(record) + QByteArrayLiteral("\r\n");
}

// Writes one diskette's whole file, under a temporary name that becomes the file's own only when
// all of it is on the diskette. A diskette that refuses it (removed, full, write-protected) gets
// the drive question; an incomplete file is never left behind to pass for a telematic file.
// False when the user gave up.
bool writeDiskette(const QByteArray &content, const FloppyWriterContext &context)
{
    for (;;) {
        QSaveFile file(diskettePath());
        // With the fallback on, Qt would write straight into the final file where no temporary one
        // can be created, and an interrupted write could leave part of it under the real name.
        file.setDirectWriteFallback(false);
        const bool opened = file.open(QIODevice::WriteOnly);
        // A short write counts as a failure, and the flush brings out errors still hidden in the
        // buffer before the file takes its name.
        bool ok = opened && file.write(content) == content.size() && file.flush();
        // Read before cancelWriting, which sets an error of its own.
        bool full = file.error() == QFileDevice::ResourceError;
        if (ok)
            ok = file.commit();
        else
            file.cancelWriting();
        if (ok) {
            QCoreApplication::processEvents();
            return true;
        }
        // A diskette that runs out of room mostly takes a short write without an error: the room
        // left, once the partial copy is gone, tells it.
        if (opened && !full) {
            const QStorageInfo disk(QFileInfo(diskettePath()).absolutePath());
            // A negative figure means the room is unknown and does not count as full. For example,
            // 300000 bytes of content with 120000 available gives the message about space, with
            // 500000 available the one about the drive not being ready.
            full = disk.isValid() && disk.bytesAvailable() >= 0 &&
                   disk.bytesAvailable() < content.size();
        }
        if (!retry(full, context))
            return false;
    }
}

} // namespace

QString disketteFolder(const QString &drive)
{
    for (const DriveSetting &d : DRIVES) {
        if (vb::UCase(vb::Trim(drive)) != QLatin1String(d.drive))
            continue;
        const QString folder = vb::Trim(platform::ownSetting(QString::fromLatin1(d.setting)));
        // An empty path would otherwise resolve to the current directory and pass for a mapped
        // drive.
        if (folder.isEmpty())
            return {};
        // disketteDrive compares paths as text, so both sides must go through this same
        // normalisation.
        return QDir::cleanPath(QDir(folder).absolutePath());
    }
    return {};
}

QStringList disketteDrives()
{
    QStringList drives;
    for (const DriveSetting &d : DRIVES)
        if (!disketteFolder(QString::fromLatin1(d.drive)).isEmpty())
            drives << QString::fromLatin1(d.drive);
    return drives;
}

QString disketteDrive(const QString &folder)
{
    if (vb::Trim(folder).isEmpty())
        return {};
    const QString clean = QDir::cleanPath(QDir(vb::Trim(folder)).absolutePath());
    for (const QString &drive : disketteDrives()) {
        const QString root = disketteFolder(drive);
        // The added slash keeps /mnt/a from matching /mnt/ab. A drive mapped to "/" matches only
        // "/" itself, or every folder would belong to it.
        if (clean == root ||
            (root != QLatin1String("/") && clean.startsWith(root + QLatin1Char('/'))))
            return drive;
    }
    return {};
}

// Hidden and system entries count as content. A folder that does not exist also lists nothing and
// gives true, so callers must check that it exists first.
bool isEmptyDiskette(const QString &folder)
{
    return QDir(folder)
        .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .isEmpty();
}

int disketteCount(double records)
{
    if (records <= 0)
        return 0;
    // DISKETTE_RECORDS is 755, so 755 rows give 1 and 756 give 2; `records` being a double keeps
    // the division from truncating.
    return int(std::ceil(records / DISKETTE_RECORDS));
}

void RICHIESTA_FLOPPY(const FloppyWriterContext &context)
{
    SWANNULLATO = 0;
    ask(QStringLiteral("Inserire dischetto successivo nel drive ") + context.drive +
            QStringLiteral(" e premere Ok"),
        platform::vbInformation, context.caption);
    for (;;) {
        // Looked up afresh on each pass, since the medium may have changed while a box was open.
        const QString root = disketteFolder(context.drive);
        const QDir dir(root);
        if (root.isEmpty() || !dir.exists() || !dir.isReadable()) {
            if (!retry(false, context))
                return;
            continue;
        }
        // Pressing Ok without changing the diskette is caught here, because the file just written
        // is still on it.
        if (isEmptyDiskette(root))
            return;
        if (ask(QStringLiteral("Il drive '") + context.drive +
                    QStringLiteral(" Contiene dei file, inserire altro dischetto "),
                platform::vbInformation + platform::vbRetryCancel,
                context.caption) == platform::vbRetry)
            continue;
        ask(CANCELLED, platform::vbInformation, context.caption);
        SWANNULLATO = 1;
        return;
    }
}

bool CREAFILEMOD770FLOPPY(const FloppyWriterContext &context)
{
    auto progress = [&](const QString &a, const QString &b, const QString &c) {
        if (context.progress)
            context.progress(a, b, c);
    };
    const QString name = NOMEFILEBASE + QStringLiteral(".001");
    NOMEFILECORRENTE.clear();
    TESTOAPPOGGIO.clear();
    VALOREAPPOGGIO = 0;
    LIST3.clear();
    NOMEFILEAZIENDA.clear();
    SWNUMERAZIONEESAURITA = 0;
    NUMEROFILECORRENTE = 1;
    progress({}, {}, {});
    progress(QStringLiteral("Organizzazione file da scaricare in corso"), {},
             QStringLiteral("Creazione file ") + name);

    AZZERATIPORECTOT();
    // Every declaration is listed under the one file name that every diskette carries.
    for (const HiddenListItem &d : hiddenList(context.declarations)) {
        LIST3.append(d.item);
        // Padded or cut to exactly 74 characters, so that " FILE " starts in the same column on
        // every line.
        NOMEFILEAZIENDA.append(vb::Trim(d.item).leftJustified(74, QLatin1Char(' '), true) +
                               QStringLiteral(" FILE ") + name);
    }

    progress(QStringLiteral("Scrittura in corso"), {}, QStringLiteral("File ") + name);
    SWANNULLATO = 0;
    SCRIVI_RECORD_A(context);
    // Holding the whole diskette in memory lets writeDiskette start again from the first byte
    // after a failure, even on another medium.
    QByteArray diskette = fileLine(RECORDA);
    double written = 1; // records of the current diskette, record A included

    // Shared exit for a cancelled run. The staging table is emptied here too, so another attempt
    // needs the declarations staged again.
    auto giveUp = [&] {
        if (RSSUPPMAGNETICO.isOpen())
            RSSUPPMAGNETICO.close();
        if (context.backToArchive)
            context.backToArchive();
        DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO"));
        return false;
    };

    // The table in the order of staging: the declarations in list order, each in its own order.
    RSSUPPMAGNETICO = DATABASE.openTable(QStringLiteral("SUPPMAGNETICO"));
    for (; !RSSUPPMAGNETICO.eof(); RSSUPPMAGNETICO.moveNext()) {
        // Tested before a row is added, so a new diskette is asked for only when a row is waiting
        // for it. As record A counts as 1, the limit is passed after exactly MAXRECORD rows.
        if (written > MAXRECORD) {
            SCRIVI_RECORD_Z();
            diskette += fileLine(RECORDZ);
            if (!writeDiskette(diskette, context))
                return giveUp();
            written = 0;
            // The row writer counts by record type, so the reset comes after this diskette's
            // record Z and before the next one's rows.
            AZZERATIPORECTOT();
            RICHIESTA_FLOPPY(context);
            if (SWANNULLATO == 1)
                return giveUp();
            SCRIVI_RECORD_A(context);
            diskette = fileLine(RECORDA);
            written += 1;
        }
        diskette += fileLine(SCRIVI_RECORD_ALTRI(RSSUPPMAGNETICO.text(QStringLiteral("CAMPO"))));
        written += 1;
    }
    RSSUPPMAGNETICO.close();
    // Closes the last diskette, part filled or full. With no staged rows at all, it still gets a
    // file of records A and Z.
    SCRIVI_RECORD_Z();
    diskette += fileLine(RECORDZ);
    if (!writeDiskette(diskette, context))
        return giveUp();

    if (context.closeProgress)
        context.closeProgress();
    TESTOAPPOGGIO =
        closingHeading() + CR + CR + QStringLiteral("I file sono stati salvati nella cartella:") +
        CR + CR + DIRDESTINAZIONE + CR + CR +
        QStringLiteral("Verra' stampata una lista di controllo con le seguenti informazioni:") +
        CR + CR + QStringLiteral("1 - Directory e nome del file generato") + CR +
        QStringLiteral("2 - Elenco delle dichiarazioni contenute nel file") + CR;
    ask(TESTOAPPOGGIO, platform::vbInformation, context.caption);
    if (context.printSummary)
        context.printSummary();
    // Comes after the message that quotes DIRDESTINAZIONE, because this moves the target back to
    // the archive folder.
    if (context.backToArchive)
        context.backToArchive();
    DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO"));
    return true;
}
