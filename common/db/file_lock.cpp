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

// Locks the whole of the open file `fd`; false, with the file closed, when another holder's lock is
// in the way and we do not wait.
bool lockOpened(int fd, bool exclusive, bool wait)
{
    struct flock fl = wholeFile(exclusive ? F_WRLCK : F_RDLCK);
    int locked;
    do
        locked = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
    while (locked != 0 && wait && errno == EINTR);
    if (locked != 0)
        ::close(fd);
    return locked == 0;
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
        if (!lockOpened(fd, exclusive, wait))
            return {FileLock::Refused, -1};
        // The last holder may have removed the file between our open and our lock.
        struct stat opened, named;
        if (fstat(fd, &opened) == 0 && stat(name.constData(), &named) == 0 &&
            sameFile(opened, named))
            return {FileLock::Held, fd};
        ::close(fd);
    }
    return {FileLock::NoFile, -1};
}

bool notAPlainFile(const QByteArray &name)
{
    struct stat named;
    return ::lstat(name.constData(), &named) == 0 && !S_ISREG(named.st_mode);
}

} // namespace

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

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

FileLock takeOwnFileLock(const QString &path, bool wait)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; wait || attempt < 5; ++attempt) {
        if (notAPlainFile(name))
            return {FileLock::NotAFile, -1};
        // Never through a link, and never stopped on a FIFO put under the name meanwhile.
        const int fd =
            ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0)
            return {notAPlainFile(name) ? FileLock::NotAFile : FileLock::NoFile, -1};
        struct stat opened;
        if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return {FileLock::NotAFile, -1};
        }
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        if (!lockOpened(fd, true, wait))
            return {FileLock::Refused, -1};
        // The last holder may have removed the file between our open and our lock.
        struct stat named;
        if (::lstat(name.constData(), &named) == 0 && sameFile(opened, named)) {
            // A file the program made has one name while no holder links it: a second name is a
            // hard link put in its place, which would have a file elsewhere read and emptied.
            if (named.st_nlink > 1) {
                ::close(fd);
                return {FileLock::NotAFile, -1};
            }
            return {FileLock::Held, fd};
        }
        ::close(fd);
    }
    return {FileLock::NoFile, -1};
}

bool namesLockedFile(const QString &path, const FileLock &lock)
{
    struct stat opened, named;
    return lock.fd >= 0 && fstat(lock.fd, &opened) == 0 &&
           ::lstat(QFile::encodeName(path).constData(), &named) == 0 && S_ISREG(named.st_mode) &&
           sameFile(opened, named);
}

void releaseOwnFileLock(const QString &path, FileLock &lock)
{
    if (lock.fd >= 0) {
        struct flock fl = wholeFile(F_WRLCK);
        if (fcntl(lock.fd, F_OFD_SETLK, &fl) == 0 && namesLockedFile(path, lock))
            ::unlink(QFile::encodeName(path).constData());
    }
    dropFileLock(lock);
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
