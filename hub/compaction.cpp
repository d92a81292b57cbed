#include "compaction.h"

#include "common.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The run-time's numbers for failed file operations, so the message reads as it always did.
[[noreturn]] void fileError(const QString &action, const QString &path, int err)
{
    int number = 75;
    QString text = QStringLiteral("Errore di accesso al percorso o al file");
    if (err == ENOENT) {
        number = 53;
        text = QStringLiteral("Impossibile trovare il file");
    } else if (err == ENOSPC || err == EFBIG || err == EDQUOT) {
        number = 61;
        text = QStringLiteral("Disco pieno");
    } else if (err == EACCES || err == EPERM || err == EROFS) {
        number = 70;
        text = QStringLiteral("Autorizzazione negata");
    }
    throw CompactionError(number, text + QStringLiteral(" (") + action + QLatin1Char(' ') + path +
                                      QStringLiteral(": ") +
                                      QString::fromLocal8Bit(std::strerror(err)) +
                                      QLatin1Char(')'));
}

void syncPath(const QString &path, bool directory)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

CompactionFiles &systemFiles()
{
    static CompactionFiles files;
    return files;
}

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

void CompactionFiles::remove(const QString &path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        fileError(QStringLiteral("cancellazione di"), path, errno);
}

void CompactionFiles::compact(const QString &source, const QString &target)
{
    db::Database::compact(source, target);
}

void CompactionFiles::keepBackup(const QString &database, const QString &backup)
{
    // A full copy rather than a second link to the same file: a backup must not change when the
    // database does, even after a run that stopped half-way. It is written under a temporary
    // name, so that a half copy never bears the backup's name.
    const QString temp = platform::temporaryBeside(backup);
    QFile::remove(temp);
    QFile from(database);
    if (!from.open(QIODevice::ReadOnly))
        fileError(QStringLiteral("copia di"), database, errno ? errno : EIO);
    QFile to(temp);
    if (!to.open(QIODevice::WriteOnly))
        fileError(QStringLiteral("copia di"), temp, errno ? errno : EIO);
    while (!from.atEnd()) {
        const QByteArray block = from.read(1 << 20);
        if (block.isEmpty() && from.error() != QFileDevice::NoError)
            break;
        if (to.write(block) != block.size()) {
            const int err = errno ? errno : ENOSPC;
            to.close();
            QFile::remove(temp);
            fileError(QStringLiteral("copia di"), database, err);
        }
    }
    if (from.error() != QFileDevice::NoError || !to.flush()) {
        to.close();
        QFile::remove(temp);
        fileError(QStringLiteral("copia di"), database, EIO);
    }
    ::fsync(to.handle());
    to.close();
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(backup).constData()) != 0) {
        const int err = errno;
        QFile::remove(temp);
        fileError(QStringLiteral("copia di"), database, err);
    }
}

void CompactionFiles::replace(const QString &file, const QString &database)
{
    syncPath(file, false);
    if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(database).constData()) != 0)
        fileError(QStringLiteral("ridenominazione di"), file, errno);
    syncPath(QFileInfo(database).absolutePath(), true);
}

Compaction::Compaction(const QString &databasePath, CompactionFiles *f)
    : database(databasePath), files(f ? f : &systemFiles())
{
    const QFileInfo info(databasePath);
    copy = QDir(info.path()).filePath(QStringLiteral("mdb") + tx::ANNO + QStringLiteral(".MDB"));
    const QString trimmed = databasePath.trimmed();
    backup = trimmed.left(trimmed.size() - 3) + QStringLiteral("BAK");
}

bool Compaction::inUse() const
{
    return db::Database::inUse(database);
}

void Compaction::hold()
{
    DATABASE = db::Database::open(database, true);
}

void Compaction::release()
{
    CHIUDIDATABASE();
}

QStringList Compaction::copyFiles() const
{
    // The engine keeps a journal beside a database it writes; one left with an old copy would be
    // taken for the new copy's own and played back into it.
    return {copy, copy + QStringLiteral("-journal"), copy + QStringLiteral("-wal"),
            copy + QStringLiteral("-shm")};
}

void Compaction::removeCopyNow() noexcept
{
    for (const QString &path : copyFiles()) {
        try {
            files->remove(path);
        } catch (...) {
        }
    }
}

bool Compaction::run()
{
    // What an earlier run that failed or was stopped half-way left behind.
    for (const QString &path : copyFiles())
        if (path == copy ? ESISTEFILE(path) : QFileInfo::exists(path))
            files->remove(path);
    try {
        files->compact(database, copy);
        if (!ESISTEFILE(copy))
            return false;
        verifyCopy();
        // The old backup stays until the new one is whole: the new one takes its name in one
        // rename, so there is a backup at every moment.
        files->keepBackup(database, backup);
        files->replace(copy, database);
    } catch (...) {
        // A failed run leaves nothing of its own behind, the engine's journal of the copy
        // included: a copy it could not finish for lack of room keeps its journal.
        removeCopyNow();
        throw;
    }
    return true;
}

// The copy takes the database's place only when it opens, passes the engine's own check and
// holds every row of every table.
void Compaction::verifyCopy()
{
    QString problem;
    try {
        db::Database check = db::Database::open(copy);
        const QString integrity = check.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (integrity != QLatin1String("ok"))
            problem = integrity;
        const QString tables = QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
            "ORDER BY name");
        db::Recordset names = DATABASE.openQuery(tables);
        for (; problem.isEmpty() && !names.eof(); names.moveNext()) {
            const QString table = names.text(QStringLiteral("name"));
            const QString count = QStringLiteral("SELECT count(*) FROM ") + quoted(table);
            if (DATABASE.scalar(count).toLongLong() != check.scalar(count).toLongLong())
                problem = QStringLiteral("tabella ") + table;
        }
        names.close();
        check.close();
    } catch (const db::DbError &e) {
        problem = e.description();
    }
    if (!problem.isEmpty()) {
        removeCopyNow();
        throw CompactionError(db::ErrUnrecognizedFormat,
                              QStringLiteral("La copia compattata non e' valida (") + problem +
                                  QLatin1Char(')'));
    }
}
