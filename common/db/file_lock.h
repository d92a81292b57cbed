#pragma once

// Locks held on a small file beside the year database, by an open file description of this
// process: the system drops them when the process ends, however it ends, so a program stopped
// abruptly never leaves a lock behind (the file may stay; its lock does not). Byte-range locks
// work across workstations on a shared folder that supports them.

#include <QString>

#include <sys/stat.h>

namespace db {

// The name of a lock file beside a database: the database's own with `extension` in place of
// "MDB" ("Z7702007.LDB" beside "Z7702007.MDB").
QString lockFileBeside(const QString &databasePath, const QString &extension);

// What taking a lock file gave.
struct FileLock
{
    enum Outcome { Held, NoFile, Refused, NotAFile };
    Outcome outcome = NoFile;
    int fd = -1; // the open descriptor while Held
};

// Takes a shared or an exclusive lock on the file at `path`, making the file when missing.
// NoFile when the folder does not let us make or open one; Refused when another holder's lock
// is in the way. Something other than a file under the name (a folder, a device, a link to
// nowhere) cannot tell whether anybody holds it: an exclusive lock is then refused, a shared one
// goes without the file.
FileLock takeFileLock(const QString &path, bool exclusive);

// Takes an exclusive lock as takeFileLock does, waiting while another holder has it.
FileLock waitForFileLock(const QString &path);

// Takes an exclusive lock, as takeFileLock or, with `wait`, waitForFileLock do, on a file of the
// program's own in a folder others may write into: the name is never followed to another file,
// and anything other than a plain file under it (a link, a FIFO, a folder, a device), or a plain
// file with a second name (a hard link) once no other holder has it, gives NotAFile, with nothing
// followed, made or changed.
FileLock takeOwnFileLock(const QString &path, bool wait);

// True when the two are the one file, under whatever names.
bool sameFile(const struct stat &a, const struct stat &b);

// True when the name bears the very file the lock is held on, not something put in its place.
bool namesLockedFile(const QString &path, const FileLock &lock);

// Lets a lock taken by takeOwnFileLock go; the last holder removes the file while the name still
// bears it, and nothing else under the name.
void releaseOwnFileLock(const QString &path, FileLock &lock);

// Lets the lock go; the last holder removes the file, so that a file left behind means a
// holder somewhere or a program that stopped abruptly.
void releaseFileLock(const QString &path, FileLock &lock);

// Lets the lock go and leaves the file where it is, whatever now bears its name.
void dropFileLock(FileLock &lock);

// True while some process, on this machine or another that shares the folder, holds a lock on
// the file, and whenever something other than a file bears its name.
bool fileLockHeld(const QString &path);

} // namespace db
