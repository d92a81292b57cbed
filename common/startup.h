#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace platform {
class RegistryKey;
}

// The start-up every program runs when its main window loads: a second instance ends, the folders
// come from the registry, the template must exist, and the year database is made from it when
// missing.
// afterFolders runs once the folders are known and before the template is looked for (the
// launcher loads its background picture there).
void CONTROLLOPROCEDURA(const std::function<void()> &afterFolders = {});
bool LEGGIPERCORSI();
QString LEGGIREGISTRO(quintptr root, const QString &subkey, const QString &valueName);
QString LEGGIVALOREREGISTRO(const platform::RegistryKey *key, const QString &valueName);
bool ESISTEFILE(const QString &path);

// Makes the year database from the template when it is missing. The copy is written under a
// temporary name, checked (the engine's integrity check and every table the programs open) and
// renamed, so a half-written or damaged year database never exists; false when it fails, with
// what is wrong with the template in badTemplate when that is the reason.
bool createYearDatabase(const QString &templatePath, const QString &databasePath,
                        QString *badTemplate = nullptr);

// The steps the start-up variants share: the folders from the registry (ending the program when
// the archive folder is not configured), and the check of a file it needs, which ends it with the
// message that fits when the file is missing or is there but cannot be read (its permissions,
// say).
void readFoldersOrEnd();
void requireFile(const QString &path, const QString &title);
