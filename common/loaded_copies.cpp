#include "loaded_copies.h"

#include "db/database.h"
#include "db/recordset.h"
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

// Whether the record names each copy's original: a year database of before it does not.
bool hasOriginal(db::Database &database)
{
    return database
        .scalar(QStringLiteral(
            "SELECT 1 FROM pragma_table_info('CARICATIDAFILE') WHERE name = 'ORIGINALE'"))
        .isValid();
}

// The original of a copy of (codazi, cfd) loaded now: the first other cover page of its fiscal
// code that is no copy, else the original of the first that is.
QString originalBeside(db::Database &database, const QString &codazi, const QString &cfd)
{
    db::Recordset rs = database.openQuery(
        QStringLiteral("SELECT CODAZI FROM FRONTESPIZIO WHERE CFD = ? AND CODAZI <> ? ORDER BY "
                       "CODAZI IN (SELECT CODAZI FROM CARICATIDAFILE WHERE CFD = ?), CODAZI"),
        {cfd, codazi, cfd});
    QString found;
    if (!rs.eof())
        found = rs.text(QStringLiteral("CODAZI"));
    rs.close();
    if (found.isEmpty() || !marked(database, found, cfd))
        return found;
    return originalOf(database, found, cfd).value_or(QString());
}

} // namespace

void mark(db::Database &database, const QString &codazi, const QString &cfd)
{
    // The template makes the table: a year database of before it goes without the record.
    if (!hasTable(database))
        return;
    if (!hasOriginal(database)) {
        database.execute(
            QStringLiteral("INSERT OR IGNORE INTO CARICATIDAFILE (CODAZI, CFD) VALUES (?, ?)"),
            {codazi, cfd});
        return;
    }
    const QString original = originalBeside(database, codazi, cfd);
    database.execute(QStringLiteral("INSERT OR IGNORE INTO CARICATIDAFILE (CODAZI, CFD, "
                                    "ORIGINALE) VALUES (?, ?, ?)"),
                     {codazi, cfd, original.isEmpty() ? QVariant() : QVariant(original)});
}

std::optional<QString> originalOf(db::Database &database, const QString &codazi, const QString &cfd)
{
    if (!hasTable(database))
        return std::nullopt;
    if (!hasOriginal(database)) {
        if (!marked(database, codazi, cfd))
            return std::nullopt;
        db::Recordset rs = database.openQuery(
            QStringLiteral("SELECT CODAZI FROM FRONTESPIZIO WHERE CFD = ? AND CODAZI <> ? AND "
                           "CODAZI NOT IN (SELECT CODAZI FROM CARICATIDAFILE WHERE CFD = ?) "
                           "ORDER BY CODAZI"),
            {cfd, codazi, cfd});
        const QString found = rs.eof() ? QString() : rs.text(QStringLiteral("CODAZI"));
        rs.close();
        return found;
    }
    db::Recordset rs = database.openQuery(
        QStringLiteral("SELECT coalesce(ORIGINALE, '') AS ORIGINALE FROM CARICATIDAFILE WHERE "
                       "CODAZI = ? AND CFD = ?"),
        {codazi, cfd});
    std::optional<QString> found;
    if (!rs.eof())
        found = rs.text(QStringLiteral("ORIGINALE"));
    rs.close();
    return found;
}

void originalMerged(db::Database &database, const QString &original, const QString &absorbing)
{
    if (hasTable(database) && hasOriginal(database))
        database.execute(
            QStringLiteral("UPDATE CARICATIDAFILE SET ORIGINALE = ? WHERE ORIGINALE = ?"),
            {absorbing, original});
}

void originalGone(db::Database &database, const QString &original)
{
    if (hasTable(database) && hasOriginal(database))
        database.execute(
            QStringLiteral("UPDATE CARICATIDAFILE SET ORIGINALE = NULL WHERE ORIGINALE = ?"),
            {original});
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
