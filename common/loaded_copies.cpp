#include "loaded_copies.h"

#include "db/database.h"

namespace loadedcopy {

namespace {

const QString TABLE = QStringLiteral("CARICATIDAFILE");

bool hasTable(db::Database &database)
{
    return database
        .scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                {TABLE})
        .isValid();
}

} // namespace

void mark(db::Database &database, const QString &codazi, const QString &cfd)
{
    // The template makes the table: a year database of before it goes without the record.
    if (hasTable(database))
        database.execute(
            QStringLiteral("INSERT OR IGNORE INTO CARICATIDAFILE (CODAZI, CFD) VALUES (?, ?)"),
            {codazi, cfd});
}

bool marked(db::Database &database, const QString &codazi, const QString &cfd)
{
    if (!hasTable(database))
        return false;
    return database
        .scalar(QStringLiteral("SELECT 1 FROM CARICATIDAFILE WHERE CODAZI = ? AND CFD = ?"),
                {codazi, cfd})
        .isValid();
}

void follow(db::Database &database, const QString &codazi, const QString &oldCfd,
            const QString &newCfd)
{
    if (hasTable(database))
        database.execute(
            QStringLiteral("UPDATE CARICATIDAFILE SET CFD = ? WHERE CODAZI = ? AND CFD = ?"),
            {newCfd, codazi, oldCfd});
}

void forget(db::Database &database, const QString &codazi, const QString &cfd)
{
    if (hasTable(database))
        database.execute(QStringLiteral("DELETE FROM CARICATIDAFILE WHERE CODAZI = ? AND CFD = ?"),
                         {codazi, cfd});
}

} // namespace loadedcopy
