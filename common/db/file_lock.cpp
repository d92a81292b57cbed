#include "db/file_lock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

bool pathUnusable(const QByteArray &name)
{
    struct stat link, target;
    if (::lstat(name.constData(), &link) != 0)
        return false;
    return ::stat(name.constData(), &target) != 0 || !S_ISREG(target.st_mode);
}

// The whole file, from its first byte to any length.
struct flock wholeFile(short type)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return fl;
}

FileLock lockFile(const QString &path, bool exclusive, bool wait)
{
    const QByteArray name = QFile::encodeName(path);
    if (pathUnusable(name))
        return {exclusive ? FileLock::Refused : FileLock::NoFile, -1};
    // A waiter may find the file it waited on removed by the holder it waited for, every time.
    for (int attempt = 0; wait || attempt < 5; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return {FileLock::NoFile, -1};
        struct flock fl = wholeFile(exclusive ? F_WRLCK : F_RDLCK);
        int locked;
        do
            locked = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
        while (locked != 0 && wait && errno == EINTR);
        if (locked != 0) {
            ::close(fd);
            return {FileLock::Refused, -1};
        }
        // The last holder may have removed the file between our open and our lock.
        struct stat opened, named;
        if (fstat(fd, &opened) == 0 && stat(name.constData(), &named) == 0 &&
            opened.st_ino == named.st_ino && opened.st_dev == named.st_dev)
            return {FileLock::Held, fd};
        ::close(fd);
    }
    return {FileLock::NoFile, -1};
}

} // namespace

QString lockFileBeside(const QString &databasePath, const QString &extension)
{
    if (databasePath.endsWith(QLatin1String(".MDB"), Qt::CaseInsensitive))
        return databasePath.left(databasePath.size() - 3) + extension;
    return databasePath + QLatin1Char('.') + extension;
}

FileLock takeFileLock(const QString &path, bool exclusive)
{
    return lockFile(path, exclusive, false);
}

FileLock waitForFileLock(const QString &path)
{
    return lockFile(path, true, true);
}

void releaseFileLock(const QString &path, FileLock &lock)
{
    if (lock.fd >= 0) {
        // Only a holder alone can make its lock exclusive.
        struct flock fl = wholeFile(F_WRLCK);
        if (fcntl(lock.fd, F_OFD_SETLK, &fl) == 0)
            ::unlink(QFile::encodeName(path).constData());
    }
    dropFileLock(lock);
}

void dropFileLock(FileLock &lock)
{
    if (lock.fd >= 0)
        ::close(lock.fd);
    lock = {};
}

bool fileLockHeld(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (pathUnusable(name))
        return true;
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock fl = wholeFile(F_WRLCK);
    const bool held = fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

} // namespace db
