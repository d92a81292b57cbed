/*
 * Checks the folder list and the drive list. DirListBox is driven over a temporary folder tree,
 * through setPath and then through an activated row, with its path and its Change signal compared
 * after each step. DriveListBox is built from pairs of drive name and folder and asked for its
 * rows and for the index of a drive.
 */
#include "common/ui/drive_lists.h"

#include <QDir>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DriveLists, FolderListShowsTheChainAboveAndTheFoldersInside)
{
    QTemporaryDir tmp;
    const QString base = tmp.path();
    QDir(base).mkpath(QStringLiteral("office/Zeta"));
    QDir(base).mkpath(QStringLiteral("office/alfa"));
    DirListBox dirs;
    QSignalSpy changes(&dirs, &DirListBox::Change);
    dirs.setPath(base + QStringLiteral("/office/../office"));
    EXPECT_EQ(dirs.path(), QDir::cleanPath(base + QStringLiteral("/office")));
    EXPECT_EQ(changes.count(), 1);
    QListWidget *entries = dirs.list();
    const int rows = entries->count();
    // The chain above the current folder is as long as the temporary path is deep, so the
    // subfolders are found by counting back from the last row: at least office, alfa and Zeta must
    // be there.
    ASSERT_GE(rows, 3);
    // The current folder is selected; the folders inside follow in name order, case aside.
    EXPECT_EQ(entries->currentItem()->text().trimmed(), QStringLiteral("office"));
    EXPECT_EQ(entries->item(rows - 2)->text().trimmed(), QStringLiteral("alfa"));
    EXPECT_EQ(entries->item(rows - 1)->text().trimmed(), QStringLiteral("Zeta"));

    // Setting the same folder again is no change; opening a folder inside is one.
    dirs.setPath(base + QStringLiteral("/office"));
    EXPECT_EQ(changes.count(), 1);
    // Emitting the list widget's own signal stands in for the user activating the row, with no
    // need to show the window.
    emit entries->itemActivated(entries->item(rows - 1));
    EXPECT_EQ(dirs.path(), QDir::cleanPath(base + QStringLiteral("/office/Zeta")));
    EXPECT_EQ(changes.count(), 2);
}

TEST(DriveLists, DriveListOffersTheRootAndTheMappedDiskettes)
{
    const DriveListBox drives({{QStringLiteral("A:"), QStringLiteral("/media/a")},
                               {QStringLiteral("B:"), QStringLiteral("/media/b")}});
    ASSERT_EQ(drives.count(), 3);
    EXPECT_EQ(drives.itemText(0), QDir::rootPath());
    EXPECT_EQ(drives.itemText(1), QStringLiteral("A:  (/media/a)"));
    // The root takes row 0, so the second mapped drive is at 2; the lower-case letter shows that
    // case is ignored.
    EXPECT_EQ(drives.indexOfDrive(QStringLiteral("b:")), 2);
    EXPECT_EQ(drives.indexOfDrive(QStringLiteral("C:")), 0) << "an unknown drive is the root";
    const DriveListBox none({});
    EXPECT_EQ(none.count(), 1);
    EXPECT_EQ(none.indexOfDrive(QStringLiteral("A:")), 0);
}

} // namespace
