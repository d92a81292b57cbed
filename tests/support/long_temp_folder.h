#pragma once

// A temporary folder with a long path, for the tests that show what a long folder does to what
// the suite prints, shows and listens on.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace txtest {

// While it lives, the temporary folder (TMPDIR) is a new folder whose path is `length`
// characters long, or the one in force where that is already as long; afterwards the temporary
// folder is what it was. A TempArchive made meanwhile lies under it.
class LongTemporaryFolder
{
public:
    explicit LongTemporaryFolder(int length) : saved(qgetenv("TMPDIR"))
    {
        folder = base.path();
        for (int i = 0; folder.size() < length; ++i) {
            const qsizetype left = length - folder.size() - 1;
            folder +=
                QLatin1Char('/') + QString(std::min<qsizetype>(std::max<qsizetype>(left, 1), 60),
                                           QChar(u'a' + i % 26));
        }
        EXPECT_TRUE(QDir().mkpath(folder));
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~LongTemporaryFolder()
    {
        if (saved.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", saved);
    }
    LongTemporaryFolder(const LongTemporaryFolder &) = delete;
    LongTemporaryFolder &operator=(const LongTemporaryFolder &) = delete;

    QString path() const { return folder; }

private:
    QByteArray saved;
    QTemporaryDir base;
    QString folder;
};

} // namespace txtest
