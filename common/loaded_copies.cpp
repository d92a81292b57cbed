#include "loaded_copies.h"

#include "db/database.h"
#include "ui/kit.h"

#include <QFontMetrics>
#include <QListWidget>

namespace loadedcopy {

namespace {

const QString TABLE = QStringLiteral("CARICATIDAFILE");

// What a list of declarations shows after the name of a cover page recorded here.
const QString LIST_MARK = QStringLiteral(" (caricata dal file)");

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

QString listLine(const QListWidget *list, db::Database &database, const QString &codazi,
                 const QString &cfd, const QString &line)
{
    return marked(database, codazi, cfd) ? markedLine(list, line) : line;
}

QString markedLine(const QListWidget *list, const QString &line)
{
    const int room = kit::lineRoom(list);
    const QFontMetrics metrics(list->font());
    // The code, the fiscal code and the blanks around it: columns 1 to 21.
    constexpr int KEY_COLUMNS = 21;
    QString name = line.mid(KEY_COLUMNS);
    QString shown = line + LIST_MARK;
    while (!name.isEmpty() && metrics.horizontalAdvance(shown) > room) {
        name.chop(1);
        shown = line.left(KEY_COLUMNS) + name.trimmed() + LIST_MARK;
    }
    return shown;
}

} // namespace loadedcopy
