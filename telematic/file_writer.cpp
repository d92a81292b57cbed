#include "file_writer.h"

#include "constants.h"
#include "db/database.h"
#include "db/file_lock.h"
#include "db/prepared.h"
#include "db/recordset.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "record_engine.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "vb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using platform::CR;

namespace {

// A number this run holds: a lock on the hidden file beside the telematic file's name, into which
// the file is written. Nothing bears the telematic name until every file of the run is complete,
// so a run that dies leaves no file under it, and the lock goes with the run.
struct Reservation
{
    int number;
    db::FileLock lock;
    bool named = false; // the file took its name: the hidden name is no longer the run's
};
QList<Reservation> reservations;
// The file that could not be created for want of a writable folder, as opposed to a number taken.
QString unwritablePath;
// What bears a hidden name of the folder (the journal's, a reservation's) and is not a plain file
// of the program: a link, a FIFO, a folder. Nothing is written beside it.
QStringList planted;
std::function<void(FolderStep, const QString &)> folderStepHook;
std::function<bool(const QString &)> journalRemoval;

void reached(FolderStep step, const QString &path)
{
    if (folderStepHook)
        folderStepHook(step, path);
}

Reservation *reservationOf(int number)
{
    for (Reservation &r : reservations)
        if (r.number == number)
            return &r;
    return nullptr;
}

QString threeDigits(double number)
{
    return vb::Right(QStringLiteral("000") + QString::number(qint64(number)), 3);
}

QString fileName(double number)
{
    return NOMEFILEBASE + QStringLiteral(".") + threeDigits(number);
}

// The names of the folder in capitals: a telematic file copied in from Windows may carry any case.
QSet<QString> folderNames()
{
    QSet<QString> names;
    const QStringList entries = QDir(DIRDESTINAZIONE)
                                    .entryList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                               QDir::System | QDir::NoDotAndDotDot);
    for (const QString &e : entries)
        names.insert(e.toUpper());
    return names;
}

QString reservationPath(int number)
{
    return platform::temporaryBeside(telematicFilePath(number));
}

// The telematic file's name a hidden reservation's name stands for.
QString reservedFileName(const QString &name)
{
    return name.mid(1, name.size() - 5);
}

bool reservationName(const QString &name)
{
    return name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".tmp")) &&
           isTelematicName(reservedFileName(name));
}

// A reservation that is also its telematic file: a run that died between giving the file its
// name and taking the hidden one away, on a folder that renames only by replacing. The clearing of
// its journal settles it; any other second name of a hidden file is a hard link put there.
bool ownSecondName(const QString &name, const struct stat &named)
{
    if (!reservationName(name))
        return false;
    struct stat telematic;
    return ::lstat(QFile::encodeName(DIRDESTINAZIONE + reservedFileName(name)).constData(),
                   &telematic) == 0 &&
           db::sameFile(telematic, named);
}

// Whether the folder's hidden name `name` bears something other than a plain file of the
// program's own: a link, a FIFO, a folder, or a second name of a file elsewhere.
bool plantedUnder(const QString &name)
{
    struct stat named;
    if (::lstat(QFile::encodeName(DIRDESTINAZIONE + name).constData(), &named) != 0)
        return false;
    return !S_ISREG(named.st_mode) || (named.st_nlink > 1 && !ownSecondName(name, named));
}

// Gives the file written under its reservation its own name, which no other file may bear: a name
// already taken is never taken from the file that bears it, and nothing put under the hidden name
// in the run's file's place takes it.
bool takeName(int number)
{
    const Reservation *reserved = reservationOf(number);
    if (!reserved || !db::namesLockedFile(reservationPath(number), reserved->lock)) {
        const QString hiddenName = QFileInfo(reservationPath(number)).fileName();
        if (plantedUnder(hiddenName))
            planted << hiddenName;
        return false;
    }
    const QByteArray hidden = QFile::encodeName(reservationPath(number));
    const QByteArray name = QFile::encodeName(telematicFilePath(number));
    if (::renameat2(AT_FDCWD, hidden.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // A folder that renames only by replacing: a second link, which a taken name refuses.
    if (::link(hidden.constData(), name.constData()) != 0)
        return false;
    ::unlink(hidden.constData());
    return true;
}

// What a run that ended before all of its files bore their names left under telematic names.
struct UnfinishedRun
{
    QStringList removed; // the files that went
    QStringList kept;    // the files that could not go: no file is named beside them
};

QString journalPath()
{
    return DIRDESTINAZIONE + QStringLiteral(".") + NOMEFILEBASE + QStringLiteral(".jnl");
}

// What stands in the way of the folder's journal.
enum class JournalTrouble {
    None,
    NotAFile,    // something other than a plain file bears its name
    Unreadable,  // it is there and cannot be opened or read
    Unwritable,  // it cannot be written, nor emptied and removed
    Unremovable, // emptied, it cannot be removed
};

// Removes the journal; false when the folder refuses.
bool removeJournal(const QString &path)
{
    if (journalRemoval)
        return journalRemoval(path);
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

// The hidden journal of the folder, held by one run at a time while its files take their names,
// and naming them meanwhile. Names found in it by its next holder are those of a run that ended
// half-way: that run never said it was done, so its declarations are written again and its files
// go, or they would be sent twice. Anything else under its name is never opened: a link planted
// there would have the names read from, and the journal emptied into, a file elsewhere.
class Journal
{
public:
    Journal() : lock(db::takeOwnFileLock(journalPath(), true))
    {
        struct stat named;
        if (lock.outcome == db::FileLock::NotAFile)
            problem = JournalTrouble::NotAFile;
        // A folder that makes no file at all is told by the first file the run cannot make.
        else if (lock.outcome != db::FileLock::Held &&
                 ::lstat(QFile::encodeName(journalPath()).constData(), &named) == 0)
            problem = JournalTrouble::Unreadable;
    }
    ~Journal()
    {
        letGo();
        db::dropFileLock(lock);
    }
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    bool held() const { return lock.outcome == db::FileLock::Held; }
    JournalTrouble trouble() const { return problem; }

    // Removes the files of the run that ended half-way; those that cannot go stay named.
    UnfinishedRun clear()
    {
        UnfinishedRun run;
        QByteArray text;
        char buffer[4096];
        ssize_t n;
        while ((n = ::pread(lock.fd, buffer, sizeof buffer, text.size())) > 0)
            text.append(buffer, n);
        if (n < 0) {
            // What it names is not known: it stays as it is.
            problem = JournalTrouble::Unreadable;
            keep = true;
            return run;
        }
        if (text.isEmpty())
            return run;
        // A line the run did not end names no file that took its name.
        const QList<QByteArray> lines = text.split('\n');
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QString name = QString::fromLatin1(lines.at(i));
            if (!isTelematicName(name))
                continue;
            if (::unlink(QFile::encodeName(DIRDESTINAZIONE + name).constData()) == 0)
                run.removed << name;
            else if (errno != ENOENT)
                run.kept << name;
        }
        keep = !write(run.kept) || !run.kept.isEmpty();
        return run;
    }

    // Names the files of a run, before the first of them takes its name.
    bool write(const QStringList &names)
    {
        QByteArray text;
        for (const QString &name : names)
            text += name.toLatin1() + '\n';
        const bool written =
            ::ftruncate(lock.fd, 0) == 0 &&
            ::pwrite(lock.fd, text.constData(), size_t(text.size()), 0) == text.size() &&
            ::fdatasync(lock.fd) == 0;
        if (!written)
            problem = JournalTrouble::Unwritable;
        return written;
    }

    // Ends the holding: the journal is emptied and synced, so that one the folder does not let go
    // names no file, then removed; one that still names files an unfinished run left stays as it
    // is. The lock is kept until the journal is dropped.
    JournalTrouble letGo()
    {
        if (!held() || done || keep)
            return problem;
        done = true;
        const bool emptied = ::ftruncate(lock.fd, 0) == 0 && ::fsync(lock.fd) == 0;
        // Whatever took the name meanwhile is not the journal, and stays.
        if (db::namesLockedFile(journalPath(), lock) && !removeJournal(journalPath()))
            problem = emptied ? JournalTrouble::Unremovable : JournalTrouble::Unwritable;
        return problem;
    }

private:
    db::FileLock lock;
    JournalTrouble problem = JournalTrouble::None;
    bool keep = false; // the journal still names files: it stays for the next holder
    bool done = false;
};

// The verb of the box that names a journal in the way.
QString journalVerb(JournalTrouble trouble)
{
    switch (trouble) {
    case JournalTrouble::Unreadable:
        return QStringLiteral("leggere");
    case JournalTrouble::Unremovable:
        return QStringLiteral("cancellare");
    default:
        return QStringLiteral("scrivere");
    }
}

// The hidden names of the folder, the journal's and the reservations', that something other than
// a plain file of the program's own bears: a link is never followed, nor a FIFO opened.
QStringList plantedNames()
{
    QStringList names;
    const QDir folder(DIRDESTINAZIONE);
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : entries)
        if ((name == QFileInfo(journalPath()).fileName() || reservationName(name)) &&
            plantedUnder(name))
            names << name;
    return names;
}

// What the program's hidden files in the folder are: the user meets their names in a box, and a
// file manager does not show them unless asked to.
// What the journal is for, in both boxes that name it.
const QString JOURNAL_PURPOSE = QStringLiteral("annota i file di una generazione in corso, per "
                                               "cancellarli se si interrompe");

QString hiddenFilesNote()
{
    return QStringLiteral("Sono i nomi dei file nascosti del programma (il nome inizia con un "
                          "punto: la gestione file li mostra solo se si sceglie di vedere i file "
                          "nascosti): ") +
           QFileInfo(journalPath()).fileName() + u' ' + JOURNAL_PURPOSE + QStringLiteral("; .") +
           NOMEFILEBASE + QStringLiteral(".NNN.tmp riserva il file ") + NOMEFILEBASE +
           QStringLiteral(".NNN mentre viene scritto.");
}

// Tells the user what bears the folder's hidden names in place of the program's files: nothing is
// written into the folder until it is gone, and nothing is done to it.
void tellPlanted(const QStringList &names, const QString &caption)
{
    platform::MsgBox(QStringLiteral("Attenzione !!!") + CR + CR +
                         QStringLiteral("Nella cartella:") + CR + CR + DIRDESTINAZIONE + CR + CR +
                         QStringLiteral("i seguenti nomi riservati al programma non sono file "
                                        "ordinari (collegamenti, cartelle o altro):") +
                         CR + CR + names.join(CR) + CR + CR + hiddenFilesNote() + CR + CR +
                         QStringLiteral("Nessun file verra' creato nella cartella finche' non "
                                        "saranno cancellati: mostrare i file nascosti della "
                                        "cartella e cancellare o spostare altrove i nomi elencati "
                                        "(cancellando un collegamento non si cancella il file a "
                                        "cui punta)"),
                     platform::vbExclamation, caption);
}

// What the journal that stands in the way is, and what to do about it.
QString journalNote(JournalTrouble trouble)
{
    QString note = QStringLiteral("E' il file nascosto del programma (il nome inizia con un punto) "
                                  "che ") +
                   JOURNAL_PURPOSE + u'.';
    switch (trouble) {
    case JournalTrouble::Unreadable:
        note += QStringLiteral(" Puo' contenere i nomi dei file di una generazione interrotta: non "
                               "cancellarlo, ma ridare il permesso di leggerlo e di scriverlo.");
        break;
    case JournalTrouble::Unremovable:
        // Removing a file takes the right to write in its folder, which the clerk's account
        // rarely has where the program's lacked it: the program removes the journal itself as it
        // next starts, once the right is back.
        note += QStringLiteral(" E' stato svuotato e non nomina piu' alcun file: ridare il "
                               "permesso di scrivere nella cartella che lo contiene, e il "
                               "programma lo cancellera' al prossimo avvio.");
        break;
    default:
        note += QStringLiteral(" Non cancellarlo: ridare il permesso di scrivere nella cartella e "
                               "nel file.");
        break;
    }
    return note;
}

void tellUnfinishedRun(const UnfinishedRun &run, const QString &caption)
{
    if (run.removed.isEmpty() && run.kept.isEmpty())
        return;
    QString text = QStringLiteral("Attenzione !!!") + CR + CR +
                   QStringLiteral("Una generazione di file nella cartella:") + CR + CR +
                   DIRDESTINAZIONE + CR + CR +
                   QStringLiteral("si e' interrotta prima del termine.");
    if (!run.removed.isEmpty())
        text += CR + CR + QStringLiteral("Sono stati cancellati i suoi file:") + CR + CR +
                run.removed.join(CR) + CR + CR +
                QStringLiteral("Le dichiarazioni che contenevano vanno generate di nuovo");
    if (!run.kept.isEmpty())
        text += CR + CR + QStringLiteral("Impossibile cancellare i suoi file:") + CR + CR +
                run.kept.join(CR) + CR + CR +
                QStringLiteral("Nessun file verra' creato nella cartella finche' non saranno "
                               "cancellati");
    platform::MsgBox(text, platform::vbExclamation, caption);
}

// What the folder's journal gave as a run or txsend started.
struct JournalCheck
{
    UnfinishedRun earlier;
    JournalTrouble trouble = JournalTrouble::None;
};

// Removes the files a run that ended half-way left in the folder and tells the user which went.
JournalCheck clearUnfinishedRun(const QString &caption)
{
    JournalCheck check;
    {
        Journal journal;
        if (journal.held()) {
            check.earlier = journal.clear();
            journal.letGo();
        }
        check.trouble = journal.trouble();
    }
    // Told once the journal is let go: a run beside does not wait on the box.
    tellUnfinishedRun(check.earlier, caption);
    return check;
}

// The telematic files of a run, each written under its hidden reservation in the target folder.
// They take their own names together, once the last record Z is in: a full disk, a failed write or
// a run killed half-way never leaves a file of the run under a telematic name, where the next run,
// which writes every declaration again, would leave it to be sent twice.
class TelematicFiles
{
public:
    // Starts the file of `number`, the one open before having been closed.
    bool open(double number)
    {
        current = int(number);
        numbers.push_back(current);
        file = std::make_unique<QFile>();
        const Reservation *reserved = reservationOf(current);
        // A dead run may have left a file of its own under the reservation.
        opened = reserved && ::ftruncate(reserved->lock.fd, 0) == 0 &&
                 ::lseek(reserved->lock.fd, 0, SEEK_SET) == 0 &&
                 file->open(reserved->lock.fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
        return opened;
    }
    bool isOpen() const { return opened; }
    bool writeLine(const QString &line)
    {
        const QByteArray bytes = recordBytes(line);
        return file->write(bytes) == bytes.size() && file->write("\r\n", 2) == 2;
    }
    // Ends the open file, all of it written under its reservation.
    bool close()
    {
        opened = false;
        const bool ok = file->flush() && ::fdatasync(int(file->handle())) == 0;
        file->close();
        return ok;
    }
    // Gives every file its own name, all of them or none: the folder's journal names them until
    // the last has its name, and is emptied before it is let go. False at the first that cannot
    // take it, which path() names, when the journal is in the way, which journalTrouble() tells,
    // or when an unfinished run left files that cannot go; `unfinished` tells what such a run
    // left.
    bool publish(UnfinishedRun &unfinished)
    {
        Journal journal;
        current = numbers.empty() ? current : numbers.front();
        if (!journal.held()) {
            // Not even made: the folder refuses it.
            trouble = journal.trouble() == JournalTrouble::None ? JournalTrouble::Unwritable
                                                                : journal.trouble();
            return false;
        }
        // A run that ended half-way since this one began.
        unfinished = journal.clear();
        trouble = journal.trouble();
        if (trouble != JournalTrouble::None || !unfinished.kept.isEmpty())
            return false;
        QStringList names;
        for (int number : numbers)
            names << fileName(number);
        if (!journal.write(names)) {
            trouble = journal.trouble();
            return false;
        }
        for (qsizetype k = 0; k < qsizetype(numbers.size()); ++k) {
            current = numbers[size_t(k)];
            if (!takeName(current)) {
                // The name is not the run's: the journal no longer names it, and the files
                // named so far go.
                names.resize(k);
                journal.write(names);
                for (const QString &name : std::as_const(names))
                    QFile::remove(DIRDESTINAZIONE + name);
                return false;
            }
            reservationOf(current)->named = true;
            reached(FolderStep::Named, telematicFilePath(current));
        }
        numbers.clear();
        if (journal.letGo() == JournalTrouble::Unwritable) {
            // Still naming the files, it would have the next holder remove them as an unfinished
            // run's: they go now, and the run has written nothing.
            for (const QString &name : std::as_const(names))
                QFile::remove(DIRDESTINAZIONE + name);
            trouble = JournalTrouble::Unwritable;
            return false;
        }
        return true;
    }
    // What of the journal stopped the run, if anything.
    JournalTrouble journalTrouble() const { return trouble; }
    // Drops the open file; the reservations take the files not under their names.
    void discard()
    {
        if (opened)
            file->close();
        numbers.clear();
        opened = false;
    }
    QString path() const { return telematicFilePath(current); }

private:
    std::vector<int> numbers; // the files of the run, in the order they were written
    std::unique_ptr<QFile> file;
    int current = 0;
    bool opened = false;
    JournalTrouble trouble = JournalTrouble::None;
};

// Staged rows read by their rowids, fixed beforehand in the order the file takes them, as a query
// recordset fixes its rows: rowids that follow one another are read in one walk of at most RUN
// rows, so no read of the database lasts longer than a few hundred records take to write.
class StagedReader
{
public:
    // Makes `rowids` the rows record() reads.
    void select(QList<qint64> rowids)
    {
        current = std::move(rowids);
        runEnd = 0;
        range.reset();
    }

    qsizetype count() const { return current.size(); }

    // The record of row `r` of the selection, taken in order, as a recordset reads it; a row
    // deleted meanwhile is an error.
    QString record(qsizetype r)
    {
        const qint64 rowid = current.at(r);
        if (r >= runEnd) {
            runEnd = r + 1;
            while (runEnd < current.size() && runEnd - r < RUN &&
                   current.at(runEnd) == current.at(runEnd - 1) + 1)
                ++runEnd;
            range.bind(1, rowid);
            range.bind(2, current.at(runEnd - 1));
        }
        if (!range.next() || range.integer(0) != rowid) {
            range.reset();
            db::raise(db::ErrRecordDeleted);
        }
        const QVariant value = range.value(1);
        // The walk ends with its run.
        if (r + 1 == runEnd)
            range.reset();
        return db::textOf(value);
    }

private:
    static constexpr qsizetype RUN = 256;
    QList<qint64> current;
    qsizetype runEnd = 0;
    db::Prepared range{DATABASE, QStringLiteral("SELECT rowid, CAMPO FROM SUPPMAGNETICO WHERE "
                                                "rowid BETWEEN ? AND ? ORDER BY rowid")};
};

// The staged rows of every declaration in the order of their running numbers, found in one read
// of the work table, which has no index: searching it once for each declaration would read the
// whole table as many times as there are declarations.
class StagedRows
{
public:
    StagedRows()
    {
        db::Prepared all(DATABASE, QStringLiteral("SELECT rowid, CODAZI, CFD FROM SUPPMAGNETICO "
                                                  "ORDER BY CODAZI, CFD, SERVIZIO"));
        while (all.next()) {
            const QVariant codazi = all.value(1);
            const QVariant cfd = all.value(2);
            // A key without value matches no declaration.
            if (codazi.isNull() || cfd.isNull())
                continue;
            rows[key(codazi.toString(), cfd.toString())].append(all.integer(0));
        }
    }

    QList<qint64> of(const QString &codazi, const QString &cfd) const
    {
        return rows.value(key(codazi, cfd));
    }

private:
    static QString key(const QString &codazi, const QString &cfd)
    {
        return db::foldedNoCase(codazi) + QLatin1Char('\n') + db::foldedNoCase(cfd);
    }
    QHash<QString, QList<qint64>> rows;
};

// The row writer: counts the staged row by its type and writes its record.
bool writeRow(TelematicFiles &file, const QString &campo)
{
    return file.writeLine(SCRIVI_RECORD_ALTRI(campo));
}

bool openWithRecordA(TelematicFiles &file, double number, const FileWriterContext &context)
{
    if (!file.open(number))
        return false;
    SCRIVI_RECORD_A(context);
    return file.writeLine(RECORDA);
}

bool closeWithRecordZ(TelematicFiles &file)
{
    SCRIVI_RECORD_Z();
    const bool ok = file.writeLine(RECORDZ);
    return file.close() && ok;
}

// A file the run could not write, or the journal in the way (`trouble`), said with what it is.
void reportWriteFailure(const QString &path, const FileWriterContext &context,
                        JournalTrouble trouble = JournalTrouble::None)
{
    platform::MsgBox(
        QStringLiteral("Attenzione !!!") + CR + CR + QStringLiteral("Impossibile ") +
            journalVerb(trouble) + QStringLiteral(" il file ") + path + CR + CR +
            (trouble == JournalTrouble::None ? QString() : journalNote(trouble) + CR + CR) +
            QStringLiteral("Verificare la cartella di destinazione e ripetere "
                           "l'operazione"),
        platform::vbCritical, context.caption);
}

// Lets the numbers of the run go with the files left under their reservations; a file that took
// its name no longer bears the reservation's, which another run may hold by now.
void forgetReservations()
{
    for (Reservation &r : reservations)
        if (r.named)
            db::dropFileLock(r.lock);
        else
            db::releaseOwnFileLock(reservationPath(r.number), r.lock);
    reservations.clear();
}

// The numbers reserved that no record went into: they got no file.
QSet<int> unusedReservations()
{
    QSet<int> unused;
    for (const Reservation &r : std::as_const(reservations))
        if (!r.named)
            unused.insert(r.number);
    forgetReservations();
    return unused;
}

// A run that died after reserving a number left the hidden file of its reservation, which goes
// only under its lock: a run that took the number meanwhile holds the file it found. Anything but
// a plain file under a reservation's name is left as it is. With
// `emptyFiles`, also an empty file under a telematic name that no live run holds, which an earlier
// release of the writer left so.
void removeDeadReservations(bool emptyFiles)
{
    const QFileInfoList entries = QDir(DIRDESTINAZIONE).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &info : entries) {
        if (isTelematicName(info.fileName()) && info.size() == 0) {
            if (emptyFiles && !db::fileLockHeld(info.filePath()))
                QFile::remove(info.filePath());
        } else if (reservationName(info.fileName())) {
            db::FileLock lock = db::takeOwnFileLock(info.filePath(), false);
            if (lock.outcome != db::FileLock::Held)
                continue;
            reached(FolderStep::RemovingDeadReservation, info.filePath());
            db::releaseOwnFileLock(info.filePath(), lock);
        }
    }
}

} // namespace

QString SCRIVI_RECORD_ALTRI(const QString &campo)
{
    RECORDCORRENTE.clear();
    const QStringView type = QStringView(campo).left(1);
    if (type == QLatin1String("B"))
        NRECORDB += 1;
    else if (type == QLatin1String("E"))
        NRECORDE += 1;
    else if (type == QLatin1String("F"))
        NRECORDF += 1;
    else if (type == QLatin1String("G"))
        NRECORDG += 1;
    else if (type == QLatin1String("H"))
        NRECORDH += 1;
    RECORDCORRENTE = vb::Left(campo, RECORD_LENGTH);
    return RECORDCORRENTE;
}

std::vector<HiddenListItem> hiddenList(const QStringList &declarations)
{
    // Fewest records first, then by the declaration's line. The order uses the whole count, so a
    // declaration of 10,000 records or more still sorts last.
    std::vector<HiddenListItem> sorted;
    for (int i = 0; i < declarations.size(); ++i) {
        // A declaration left out for an amount too wide has no file and is not listed under one.
        if (size_t(i) < AZIENDAESCLUSA.size() && AZIENDAESCLUSA.at(size_t(i)))
            continue;
        const double count = NRECORDAZIENDA.at(size_t(i));
        const QString flags = MODULIAZIENDA.at(i);
        QString marks;
        for (int k = 0; k < 5; ++k)
            marks += (k ? QStringLiteral(" ") : QString()) + flags.at(k);
        const QString item =
            vb::Right(QStringLiteral("0000") + QString::number(qint64(count)), 4) +
            QStringLiteral("-") +
            vb::Trim(declarations.at(i)).leftJustified(60, QLatin1Char(' '), true) +
            marks.leftJustified(9, QLatin1Char(' '), true);
        sorted.push_back({i, count, item});
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const HiddenListItem &a, const HiddenListItem &b) {
                         if (a.records != b.records)
                             return a.records < b.records;
                         return a.item < b.item;
                     });
    return sorted;
}

void AZZERATIPORECTOT()
{
    NRECORDB = NRECORDE = NRECORDF = NRECORDG = NRECORDH = 0;
}

void SCRIVI_RECORD_A(const FileWriterContext &context)
{
    QString sender = vb::Space(16);
    if (SWESPORTAZIONE == 0) {
        if (vb::Val(context.senderCode) != 0) {
            RSANAFORNMAGNETICO.seek(
                {vb::Right(QStringLiteral("000") + vb::Trim(context.senderCode), 3)});
            if (!RSANAFORNMAGNETICO.noMatch())
                sender = vb::Trim(RSANAFORNMAGNETICO.text(QStringLiteral("FORN_25")))
                             .leftJustified(16, QLatin1Char(' '), true);
        }
        if (vb::Val(context.presentingCode) != 0) {
            RSFRONTESPIZIO.seek(
                {vb::Right(QStringLiteral("000") + vb::Trim(context.presentingCode), 3),
                 vb::Trim(context.presentingCfd).leftJustified(16, QLatin1Char(' '))});
            if (!RSFRONTESPIZIO.noMatch())
                sender = vb::Trim(RSFRONTESPIZIO.text(QStringLiteral("CFD")))
                             .leftJustified(16, QLatin1Char(' '), true);
        }
    }
    RECORDA = QStringLiteral("A") + vb::Space(14) + QStringLiteral("77S07") +
              vb::Right(QStringLiteral("00") + vb::Trim(TIPOFORNITORE), 2) + sender;
    RECORDA += vb::Space(483) + QStringLiteral("0000") + QStringLiteral("0000") + vb::Space(1368) +
               QStringLiteral("A");
}

void SCRIVI_RECORD_Z()
{
    auto nine = [](double n) {
        return vb::Right(QStringLiteral("000000000") + QString::number(qint64(n)), 9);
    };
    RECORDZ = QStringLiteral("Z") + vb::Space(14) + nine(NRECORDB) + nine(NRECORDE) +
              nine(NRECORDF) + nine(NRECORDG) + nine(NRECORDH) + vb::Space(1837) +
              QStringLiteral("A");
}

bool isTelematicName(const QString &name)
{
    if (!name.startsWith(NOMEFILEBASE + QLatin1Char('.'), Qt::CaseInsensitive) ||
        name.size() != NOMEFILEBASE.size() + 4)
        return false;
    const QString ext = vb::Right(vb::Trim(name), 3);
    return vb::IsNumeric(ext) && ext.size() == 3 && ext.at(0).isDigit() && ext.at(2).isDigit();
}

QString closingHeading()
{
    return SWESPORTAZIONE == 1 ? QStringLiteral("Generazione file per esportazione dati terminato")
                               : QStringLiteral("Generazione file per invio telematico terminato");
}

QString telematicFilePath(int number)
{
    return DIRDESTINAZIONE + fileName(number);
}

void removeUnfinishedRun(const QString &caption)
{
    // Nothing is done beside what was planted under the hidden names.
    const QStringList found = plantedNames();
    if (!found.isEmpty()) {
        tellPlanted(found, caption);
        return;
    }
    const JournalTrouble trouble = clearUnfinishedRun(caption).trouble;
    if (trouble == JournalTrouble::NotAFile) {
        tellPlanted({QFileInfo(journalPath()).fileName()}, caption);
        return;
    }
    if (trouble != JournalTrouble::None)
        platform::MsgBox(QStringLiteral("Attenzione !!!") + CR + CR +
                             QStringLiteral("Impossibile ") + journalVerb(trouble) +
                             QStringLiteral(" il file ") + journalPath() + CR + CR +
                             journalNote(trouble) + CR + CR +
                             QStringLiteral("Verificare la cartella di destinazione"),
                         platform::vbExclamation, caption);
    removeDeadReservations(false);
}

void setJournalRemoval(std::function<bool(const QString &path)> remove)
{
    journalRemoval = std::move(remove);
}

void setFolderStepHook(std::function<void(FolderStep, const QString &)> hook)
{
    folderStepHook = std::move(hook);
}

void NFILELIBERO(const FileWriterContext &context)
{
    SWNUMERAZIONEESAURITA = 0;
    const QSet<QString> taken = folderNames();
    for (int n = 1; n <= 999; ++n) {
        if (taken.contains(fileName(n).toUpper()))
            continue;
        // Held by the lock of its hidden reservation, which a live run holds alone.
        const QString held = reservationPath(n);
        db::FileLock lock = db::takeOwnFileLock(held, false);
        if (lock.outcome == db::FileLock::Refused)
            continue;
        if (lock.outcome == db::FileLock::NotAFile) {
            planted << QFileInfo(held).fileName();
            SWNUMERAZIONEESAURITA = 1;
            return;
        }
        if (lock.outcome == db::FileLock::NoFile) {
            // Not a number taken meanwhile: the folder itself refuses the file.
            unwritablePath = telematicFilePath(n);
            SWNUMERAZIONEESAURITA = 1;
            return;
        }
        // A run that ended since the folder was read gave its file this name: nothing already in
        // the folder is ever replaced.
        if (QFileInfo::exists(telematicFilePath(n))) {
            db::releaseOwnFileLock(held, lock);
            continue;
        }
        NUMEROFILECORRENTE = n;
        NUMEROFILELIBERO = n;
        reservations.append({n, lock});
        return;
    }
    SWNUMERAZIONEESAURITA = 1;
    platform::MsgBox(
        QStringLiteral("Attenzione !!!") + CR + CR +
            QStringLiteral("Numerazione esaurita per nomi file ") + tx::MODELLO +
            QStringLiteral(" presenti nella cartella:") + CR + CR +
            vb::UCase(vb::Trim(DIRDESTINAZIONE)) + CR + CR +
            QStringLiteral("Verranno creati solo i file '") + NOMEFILEBASE +
            QStringLiteral(".NNN' con eventuali sequenze") + CR +
            QStringLiteral("libere comprese tra ") + threeDigits(PRIMOFILELIBERO) +
            QStringLiteral(" e ") + threeDigits(NUMEROFILELIBERO) + CR + CR +
            QStringLiteral("Procedere alla cancellazione dei file non utilizzati oppure "
                           "spostarli in un'altra cartella") +
            CR + CR +
            QStringLiteral("Ripetere l'operazione per le aziende che non sono incluse nella "
                           "lista dei file generati") +
            CR + QStringLiteral("stampata al termine di questa operazione") + CR,
        platform::vbInformation, context.caption);
}

bool CREAFILEMOD770(const FileWriterContext &context)
{
    auto progress = [&](const QString &a, const QString &b, const QString &c) {
        if (context.progress)
            context.progress(a, b, c);
    };
    NOMEFILECORRENTE.clear();
    TESTOAPPOGGIO.clear();
    VALOREAPPOGGIO = 0;
    double runTotal = 0;
    LIST3.clear();
    NOMEFILEAZIENDA.clear();
    SWNUMERAZIONEESAURITA = 0;
    forgetReservations();
    unwritablePath.clear();
    planted = plantedNames();
    // Nothing is written beside what was planted under the hidden names, nor beside files left by
    // a run that ended half-way, nor without a journal.
    const JournalCheck journal =
        planted.isEmpty() ? clearUnfinishedRun(context.caption) : JournalCheck{};
    if (journal.trouble == JournalTrouble::NotAFile)
        planted << QFileInfo(journalPath()).fileName();
    const bool journalInTheWay = journal.trouble == JournalTrouble::Unreadable ||
                                 journal.trouble == JournalTrouble::Unwritable;
    if (!planted.isEmpty() || journalInTheWay || !journal.earlier.kept.isEmpty()) {
        if (context.closeProgress)
            context.closeProgress();
        if (!planted.isEmpty())
            tellPlanted(planted, context.caption);
        else if (journalInTheWay)
            reportWriteFailure(journalPath(), context, journal.trouble);
        return false;
    }
    removeDeadReservations(true);
    NFILELIBERO(context);
    progress({}, {}, {});

    bool written = unwritablePath.isEmpty() && planted.isEmpty();
    QString failedPath = unwritablePath;
    JournalTrouble failedJournal = JournalTrouble::None;
    QString oversizeNote;
    if (SWNUMERAZIONEESAURITA != 1) {
        progress(QStringLiteral("Organizzazione file da scaricare in corso"), {},
                 QStringLiteral("Creazione file ") + NOMEFILEBASE + QStringLiteral(".NNN"));

        const std::vector<HiddenListItem> sorted = hiddenList(context.declarations);
        for (const HiddenListItem &d : sorted) {
            LIST3.append(d.item);
            runTotal += d.records;
        }
        for (int i = 0; i < int(sorted.size()); ++i)
            NOMEFILEAZIENDA.append(QString());

        auto element = [&](int position, double number) {
            return sorted[size_t(position)].item.leftJustified(74, QLatin1Char(' '), true) +
                   QStringLiteral(" FILE ") + fileName(number);
        };

        // The files that pass the limit, each holding one declaration too large for any file.
        QStringList oversize;
        const bool oneFile = runTotal + 2 <= MAXRECORD;
        if (oneFile) {
            for (int p = 0; p < int(sorted.size()); ++p)
                NOMEFILEAZIENDA[p] = element(p, NUMEROFILECORRENTE);
        } else {
            double running = 0;
            for (int p = 0; p < int(sorted.size()); ++p) {
                const double c = sorted[size_t(p)].records;
                // A declaration is never split: one that does not fit even alone goes whole into
                // a file of its own, which passes the limit and is named in the closing message.
                // A file that holds no record yet takes it, so that no number is left unused.
                if (running > 0 && running + c + 2 > MAXRECORD) {
                    NFILELIBERO(context);
                    if (!unwritablePath.isEmpty() || !planted.isEmpty()) {
                        written = false;
                        failedPath = unwritablePath;
                    }
                    if (SWNUMERAZIONEESAURITA == 1)
                        break;
                    running = 0;
                }
                NOMEFILEAZIENDA[p] = element(p, NUMEROFILECORRENTE);
                running += c;
                if (c + 2 > MAXRECORD)
                    oversize.append(fileName(NUMEROFILECORRENTE) + QStringLiteral(" ") +
                                    vb::Trim(context.declarations.at(sorted[size_t(p)].listIndex)));
            }
        }

        TelematicFiles file;
        if (!written) {
            // Nothing is written into a folder that refuses its files.
        } else if (oneFile) {
            AZZERATIPORECTOT();
            progress(QStringLiteral("Scrittura in corso"), {},
                     QStringLiteral("File ") + fileName(NUMEROFILECORRENTE));
            written = openWithRecordA(file, NUMEROFILECORRENTE, context);
            if (written) {
                StagedReader reader;
                {
                    QList<qint64> rowids;
                    db::Prepared order(DATABASE,
                                       QStringLiteral("SELECT rowid FROM SUPPMAGNETICO ORDER BY "
                                                      "CODAZI, CFD, SERVIZIO, substr(CAMPO, 1, 1), "
                                                      "substr(CAMPO, 18, 8)"));
                    while (order.next())
                        rowids.append(order.integer(0));
                    reader.select(std::move(rowids));
                }
                for (qsizetype r = 0; written && r < reader.count(); ++r)
                    written = writeRow(file, reader.record(r));
                written = closeWithRecordZ(file) && written;
            }
        } else {
            VALOREAPPOGGIO = 0;
            AZZERATIPORECTOT();
            const StagedRows staged;
            StagedReader reader;
            for (int p = 0; written && p < NOMEFILEAZIENDA.size(); ++p) {
                const QString entry = NOMEFILEAZIENDA.at(p);
                // Declarations left out (no number left, or too large for any file) have no file.
                if (vb::Trim(entry).isEmpty())
                    continue;
                NUMEROFILECORRENTE = vb::Val(vb::Mid(entry, 90, 3));
                progress(QStringLiteral("Scrittura in corso"), {},
                         QStringLiteral("File ") + fileName(NUMEROFILECORRENTE));
                reader.select(staged.of(vb::Mid(entry, 6, 3), vb::Mid(entry, 10, 16)));
                for (qsizetype r = 0; written && r < reader.count(); ++r) {
                    if (VALOREAPPOGGIO != NUMEROFILECORRENTE) {
                        VALOREAPPOGGIO = NUMEROFILECORRENTE;
                        if (file.isOpen()) {
                            written = closeWithRecordZ(file);
                            AZZERATIPORECTOT();
                        }
                        written = written && openWithRecordA(file, NUMEROFILECORRENTE, context);
                    }
                    written = written && writeRow(file, reader.record(r));
                }
            }
            if (written && file.isOpen())
                written = closeWithRecordZ(file);
        }
        UnfinishedRun unfinished;
        written = written && file.publish(unfinished);
        tellUnfinishedRun(unfinished, context.caption);
        if (file.journalTrouble() == JournalTrouble::NotAFile) {
            planted << QFileInfo(journalPath()).fileName();
        } else if (file.journalTrouble() != JournalTrouble::None) {
            failedPath = journalPath();
            failedJournal = file.journalTrouble();
        }
        if (!written && failedPath.isEmpty() && unfinished.kept.isEmpty() && planted.isEmpty())
            failedPath = file.path();
        file.discard();
        if (!oversize.isEmpty())
            oversizeNote = QStringLiteral("Attenzione !!! I seguenti file superano il limite di ") +
                           QString::number(qint64(MAXRECORD)) +
                           QStringLiteral(" record per file: ognuno contiene da solo una "
                                          "dichiarazione che non puo' essere divisa:") +
                           CR + CR + oversize.join(CR) + CR + CR;
    }

    if (!written) {
        // The staged rows stay for another run, which writes every declaration again.
        if (context.closeProgress)
            context.closeProgress();
        forgetReservations();
        // Files an unfinished run left and that could not go have been named already.
        if (!planted.isEmpty())
            tellPlanted(planted, context.caption);
        else if (!failedPath.isEmpty())
            reportWriteFailure(failedPath, context, failedJournal);
        return false;
    }
    // A declaration placed in a file that no record went into has no file: the summary names
    // only the files that are there.
    const QSet<int> unused = unusedReservations();
    for (QString &entry : NOMEFILEAZIENDA)
        if (!vb::Trim(entry).isEmpty() && unused.contains(int(vb::Val(vb::Mid(entry, 90, 3)))))
            entry.clear();

    if (context.closeProgress)
        context.closeProgress();
    TESTOAPPOGGIO =
        closingHeading() + CR + CR + QStringLiteral("I file sono stati salvati nella cartella:") +
        CR + CR + DIRDESTINAZIONE + CR + CR + oversizeNote +
        QStringLiteral("Verra' stampata una lista di controllo con le seguenti "
                       "informazioni:") +
        CR + CR + QStringLiteral("1 - Directory e nome dei file generati") + CR +
        QStringLiteral("2 - Elenco delle dichiarazioni contenute nei rispettivi file") + CR +
        QStringLiteral("3 - Modalita di verifica dei file con il programma di "
                       "controllo") +
        CR + QStringLiteral("    (scaricabile da ") + QString::fromLatin1(TAX_AUTHORITY_SITE) +
        QStringLiteral(") per la validazione prima dell'invio");
    platform::MsgBox(TESTOAPPOGGIO, platform::vbInformation, context.caption);
    if (context.printSummary)
        context.printSummary();
    DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO"));
    return true;
}
