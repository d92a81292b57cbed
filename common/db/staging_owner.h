#pragma once

// The staging table SUPPMAGNETICO is one table that the telematic run and the reload of a
// telematic file share: each fills it and then reads back what it filled, so only one program at
// a time may own it. Ownership is a lock held by the owning process on a small file beside the
// year database, so it ends with the process, however the process ends: a program that stops
// abruptly leaves no owner behind.

#include "db/file_lock.h"

#include <QString>

namespace db {

// One owner at a time of a work table of the year database, by a lock file whose extension names
// the table.
class WorkTableOwner
{
public:
    // Where the table's lock file lies beside the year database at a path.
    using LockFilePath = QString (*)(const QString &databasePath);

    explicit WorkTableOwner(LockFilePath lockFileOf) : lockFileOf(lockFileOf) {}
    ~WorkTableOwner() { release(); }
    WorkTableOwner(const WorkTableOwner &) = delete;
    WorkTableOwner &operator=(const WorkTableOwner &) = delete;

    // Takes the staging table of the year database at `databasePath` for this program, or keeps
    // it when taken already. False when another program, on this workstation or another, owns
    // it. A folder that lets us make no lock file cannot hold an owner: the table is then taken
    // without one, as the database opens without its lock file there.
    bool take(const QString &databasePath);
    void release();
    bool owned() const { return taken; }

private:
    LockFilePath lockFileOf;
    QString path;
    FileLock lock;
    bool taken = false;
};

class StagingOwner : public WorkTableOwner
{
public:
    StagingOwner() : WorkTableOwner(&StagingOwner::lockFilePath) {}
    // The lock file: the year database's name with the extension "STG".
    static QString lockFilePath(const QString &databasePath);
};

// The work list of the certifications, TABAPPOSTAMPA, is filled and then read back by the
// telematic run and by the print runs alike: one run at a time owns it, as the staging table.
class PrintListOwner : public WorkTableOwner
{
public:
    PrintListOwner() : WorkTableOwner(&PrintListOwner::lockFilePath) {}
    // The lock file: the year database's name with the extension "LST".
    static QString lockFilePath(const QString &databasePath);
};

} // namespace db
