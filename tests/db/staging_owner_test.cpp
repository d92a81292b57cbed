// The owner of the staging table: one at a time, the lock file gone with the last owner, and a
// name that cannot carry the lock refusing everybody rather than letting two in.

#include "db/staging_owner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(StagingOwner, OneOwnerAtATime)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("Z7702007.MDB"));
    const QString lockFile = dir.filePath(QStringLiteral("Z7702007.STG"));
    EXPECT_EQ(db::StagingOwner::lockFilePath(database), lockFile);

    // Two owners in one process stand for two programs: the lock belongs to each one's own
    // opening of the file, not to the process.
    db::StagingOwner first, second;
    ASSERT_TRUE(first.take(database));
    EXPECT_TRUE(first.take(database)) << "an owner keeps what it has";
    EXPECT_TRUE(QFile::exists(lockFile));
    EXPECT_FALSE(second.take(database));
    EXPECT_FALSE(second.owned());
    first.release();
    EXPECT_FALSE(QFile::exists(lockFile)) << "the last owner removes the lock file";
    EXPECT_TRUE(second.take(database));
    EXPECT_FALSE(first.take(database));
    {
        db::StagingOwner third;
        second.release();
        EXPECT_TRUE(third.take(database));
    }
    EXPECT_TRUE(first.take(database)) << "an owner that goes lets the table go";
    first.release();

    // A folder under the lock file's name cannot tell whether anyone owns the table.
    ASSERT_TRUE(QDir().mkdir(lockFile));
    EXPECT_FALSE(first.take(database));
}

} // namespace
