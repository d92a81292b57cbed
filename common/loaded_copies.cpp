#include "loaded_copies.h"

#include "db/database.h"
#include "db/recordset.h"
#include "declaration_rows.h"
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

// Of a year database whose record does not name originals: the original of the recorded copy
// (codazi, cfd) as the update fills it in (bringUpToDate). The lowest other cover page of its
// fiscal code that is no copy; where every one is, the lowest copy stands for the declaration
// and the others are its copies.
QString inferredOriginal(db::Database &database, const QString &codazi, const QString &cfd)
{
    const QVariant plain = database.scalar(
        QStringLiteral("SELECT min(CODAZI) FROM FRONTESPIZIO WHERE CFD = ?1 AND CODAZI <> ?2 AND "
                       "CODAZI NOT IN (SELECT CODAZI FROM CARICATIDAFILE WHERE CFD = ?1)"),
        {cfd, codazi});
    if (!plain.isNull())
        return plain.toString();
    const QString first =
        database
            .scalar(QStringLiteral("SELECT min(CODAZI) FROM FRONTESPIZIO WHERE CFD = ?1 AND "
                                   "CODAZI IN (SELECT CODAZI FROM CARICATIDAFILE WHERE CFD = ?1)"),
                    {cfd})
            .toString();
    return first.compare(codazi, Qt::CaseInsensitive) == 0 ? QString() : first;
}

} // namespace

QList<Original> originals(db::Database &database, const QString &codazi, const QString &cfd)
{
    QList<Original> found;
    if (!hasTable(database))
        return found;
    // Each other cover page of the code for what it stands for: a copy for its original where
    // that stands (but the cover page loaded now), any other for itself.
    db::Recordset rs = database.openQuery(
        QStringLiteral("SELECT CODAZI FROM FRONTESPIZIO WHERE CFD = ? AND CODAZI <> ?"),
        {cfd, codazi});
    QStringList others;
    for (; !rs.eof(); rs.moveNext())
        others << rs.text(QStringLiteral("CODAZI"));
    rs.close();
    QStringList codes;
    for (const QString &other : std::as_const(others)) {
        const QString original = standingOriginal(database, other, cfd);
        const QString stands =
            original.isEmpty() || original.compare(codazi, Qt::CaseInsensitive) == 0 ? other
                                                                                     : original;
        if (!codes.contains(stands, Qt::CaseInsensitive))
            codes << stands;
    }
    codes.sort(Qt::CaseInsensitive);
    for (const QString &code : std::as_const(codes)) {
        db::Recordset page = database.openQuery(
            QStringLiteral("SELECT FR_2, FR_3, FR_14 FROM FRONTESPIZIO WHERE CODAZI = ? ORDER BY "
                           "CFD <> ?, CFD LIMIT 1"),
            {code, cfd});
        found.append({code, page.eof()
                                ? QString()
                                : declrows::coverPageName(page.text(QStringLiteral("FR_3")),
                                                          page.text(QStringLiteral("FR_2")),
                                                          page.text(QStringLiteral("FR_14")))});
        page.close();
    }
    return found;
}

void mark(db::Database &database, const QString &codazi, const QString &cfd,
          const QString &original)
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
    QString chosen = original;
    if (chosen.isEmpty()) {
        // Nobody to ask: of several, the lowest that is no copy, else the lowest.
        const QList<Original> candidates = originals(database, codazi, cfd);
        for (const Original &o : candidates)
            if (chosen.isEmpty() && !marked(database, o.codazi, cfd))
                chosen = o.codazi;
        if (chosen.isEmpty() && !candidates.isEmpty())
            chosen = candidates.first().codazi;
    }
    database.execute(QStringLiteral("INSERT OR IGNORE INTO CARICATIDAFILE (CODAZI, CFD, "
                                    "ORIGINALE) VALUES (?, ?, ?)"),
                     {codazi, cfd, chosen.isEmpty() ? QVariant() : QVariant(chosen)});
}

std::optional<QString> originalOf(db::Database &database, const QString &codazi, const QString &cfd)
{
    if (!hasTable(database))
        return std::nullopt;
    if (!hasOriginal(database)) {
        if (!marked(database, codazi, cfd))
            return std::nullopt;
        return inferredOriginal(database, codazi, cfd);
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

QString standingOriginal(db::Database &database, const QString &codazi, const QString &cfd)
{
    const std::optional<QString> original = originalOf(database, codazi, cfd);
    if (!original || original->isEmpty())
        return {};
    const bool stands =
        database.scalar(QStringLiteral("SELECT 1 FROM FRONTESPIZIO WHERE CODAZI = ?"), {*original})
            .isValid();
    return stands ? *original : QString();
}

void originalMerged(db::Database &database, const QString &original, const QString &absorbing)
{
    if (!hasTable(database) || !hasOriginal(database))
        return;
    // Never a copy of itself: the copy that absorbed its original is the declaration now.
    database.execute(
        QStringLiteral("DELETE FROM CARICATIDAFILE WHERE CODAZI = ? AND ORIGINALE = ?"),
        {absorbing, original});
    database.execute(QStringLiteral("UPDATE CARICATIDAFILE SET ORIGINALE = ? WHERE ORIGINALE = ?"),
                     {absorbing, original});
}

void originalGone(db::Database &database, const QString &original)
{
    if (!hasTable(database) || !hasOriginal(database))
        return;
    // One holder of the original's rows counts from now on: the first copy.
    const QVariant first = database.scalar(
        QStringLiteral("SELECT min(CODAZI) FROM CARICATIDAFILE WHERE ORIGINALE = ?"), {original});
    if (first.isNull())
        return;
    database.execute(QStringLiteral("UPDATE CARICATIDAFILE SET ORIGINALE = CASE WHEN CODAZI = ?1 "
                                    "THEN NULL ELSE ?1 END WHERE ORIGINALE = ?2"),
                     {first, original});
}

void bringUpToDate(db::Database &database)
{
    if (!hasTable(database) || hasOriginal(database))
        return;
    try {
        db::Transaction transaction(database);
        QList<std::pair<QString, QString>> copies;
        db::Recordset rs =
            database.openQuery(QStringLiteral("SELECT CODAZI, CFD FROM CARICATIDAFILE"));
        for (; !rs.eof(); rs.moveNext())
            copies.append({rs.text(QStringLiteral("CODAZI")), rs.text(QStringLiteral("CFD"))});
        rs.close();
        QVariantList originals;
        for (const auto &[codazi, cfd] : std::as_const(copies)) {
            const QString original = inferredOriginal(database, codazi, cfd);
            originals << (original.isEmpty() ? QVariant() : QVariant(original));
        }
        database.execute(QStringLiteral("ALTER TABLE CARICATIDAFILE ADD COLUMN ORIGINALE TEXT "
                                        "COLLATE NOCASE"));
        for (qsizetype i = 0; i < copies.size(); ++i)
            database.execute(QStringLiteral("UPDATE CARICATIDAFILE SET ORIGINALE = ? WHERE "
                                            "CODAZI = ? AND CFD = ?"),
                             {originals.at(i), copies.at(i).first, copies.at(i).second});
        transaction.commit();
    } catch (const db::DbError &) {
        // Read-only, or held by another program's write beyond the wait: the record is read as
        // the update would fill it, and the next opening tries again.
    }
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
