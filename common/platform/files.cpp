/*
 * Looks up a file name in one folder regardless of case, and builds hidden temporary names,
 * without opening or changing a file.
 */
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString findFile(const QString &folder, const QString &name)
{
    const QString exact = folder + QLatin1Char('/') + name;
    // The exact spelling wins, so the folder is listed only when that is absent.
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + entry;
    return exact;
}

QString temporaryBeside(const QString &path)
{
    const QFileInfo file(path);
    return file.absolutePath() + QStringLiteral("/.") + file.fileName() + QStringLiteral(".tmp");
}

} // namespace platform
