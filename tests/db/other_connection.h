#pragma once

// SQL run on a database file through a connection of its own, as another program (or the tool
// that made the file) would run it.

#include <QString>
#include <sqlite3.h>

namespace dbtest {

inline bool runElsewhere(const QString &path, const char *sql)
{
    sqlite3 *other = nullptr;
    const bool opened = sqlite3_open(path.toUtf8().constData(), &other) == SQLITE_OK;
    const bool ran = opened && sqlite3_exec(other, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(other);
    return ran;
}

} // namespace dbtest
