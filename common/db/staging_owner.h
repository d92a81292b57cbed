#pragma once

// The staging table SUPPMAGNETICO is one table that the telematic run and the reload of a
// telematic file share: each fills it and then reads back what it filled, so only one program at
// a time may own it. Ownership is a lock held by the owning process on a small file beside the
// year database, so it ends with the process, however the process ends: a program that stops
// abruptly leaves no owner behind.

#include "db/file_lock.h"

#include <QString>

namespace db {

class StagingOwner
{
public:
    StagingOwner() = default;
    ~StagingOwner() { release(); }
    StagingOwner(const StagingOwner &) = delete;
    StagingOwner &operator=(const StagingOwner &) = delete;

    // Takes the staging table of the year database at `databasePath` for this program, or keeps
    // it when taken already. False when another program, on this workstation or another, owns
    // it. A folder that lets us make no lock file cannot hold an owner: the table is then taken
    // without one, as the database opens without its lock file there.
    bool take(const QString &databasePath);
    void release();
    bool owned() const { return taken; }

    // The lock file: the year database's name with the extension "STG".
    static QString lockFilePath(const QString &databasePath);

private:
    QString path;
    FileLock lock;
    bool taken = false;
};

} // namespace db
