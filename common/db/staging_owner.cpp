/*
 * Holds a work table through a lock file, whose path comes from the function each derived class
 * passes to the base constructor.
 */
#include "db/staging_owner.h"

namespace db {

QString StagingOwner::lockFilePath(const QString &databasePath)
{
    return lockFileBeside(databasePath, QStringLiteral("STG"));
}

QString PrintListOwner::lockFilePath(const QString &databasePath)
{
    return lockFileBeside(databasePath, QStringLiteral("LST"));
}

bool WorkTableOwner::take(const QString &databasePath)
{
    if (taken)
        return true;
    const QString file = lockFileOf(databasePath);
    FileLock taking = takeFileLock(file, true);
    if (taking.outcome == FileLock::Refused)
        return false;
    // Set only past the refusal, so a failed take leaves release(), which the destructor also
    // calls, nothing to undo.
    path = file;
    lock = taking;
    taken = true;
    return true;
}

void WorkTableOwner::release()
{
    if (!taken)
        return;
    releaseFileLock(path, lock);
    taken = false;
}

} // namespace db
