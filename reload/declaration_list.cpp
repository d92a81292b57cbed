#include "declaration_list.h"

#include "vb.h"

#include <QHash>

namespace reload {

namespace {

QString padded(const QString &text, int width)
{
    return vb::Left(vb::Trim(text) + vb::Space(width), width);
}

QString mark(bool present)
{
    return present ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

QString listName(const QString &recordB)
{
    const QString surname = vb::Mid(recordB, 95, 24);
    const QString name =
        vb::Trim(surname).isEmpty()
            ? vb::Mid(recordB, 139, 60)
            : surname + QStringLiteral(" ") + vb::Mid(recordB, 119, 1) + QStringLiteral(".");
    return padded(name, 30);
}

QList<ListedDeclaration> listDeclarations(db::Database &database)
{
    // The first record B of each declarant in file order, then the parts of every declarant in
    // one grouped pass: two walks of the staging table whatever its size.
    QHash<QString, QString> recordsB;
    db::Recordset b = database.openQuery(
        QStringLiteral("SELECT CFD, CAMPO FROM SUPPMAGNETICO WHERE upper(substr(CAMPO, 1, 1)) = ? "
                       "ORDER BY SERVIZIO"),
        {QStringLiteral("B")});
    for (; !b.eof(); b.moveNext()) {
        const QString key = vb::UCase(padded(b.text(QStringLiteral("CFD")), 16));
        if (!recordsB.contains(key))
            recordsB.insert(key, b.text(QStringLiteral("CAMPO")));
    }
    b.close();

    QList<ListedDeclaration> lines;
    db::Recordset parts = database.openQuery(QStringLiteral(
        "SELECT CFD, min(rowid) AS FIRSTROW, max(rowid) AS LASTROW, "
        "max(upper(substr(CAMPO, 1, 1)) = 'E') AS E, "
        "max(upper(substr(CAMPO, 1, 1)) = 'F') AS F, max(upper(substr(CAMPO, 1, 1)) = 'G') AS G, "
        "max(upper(substr(CAMPO, 1, 1)) = 'H') AS H FROM SUPPMAGNETICO GROUP BY CFD ORDER BY CFD"));
    for (; !parts.eof(); parts.moveNext()) {
        const QString cfd = padded(parts.text(QStringLiteral("CFD")), 16);
        const auto found = recordsB.constFind(vb::UCase(cfd));
        const bool hasB = found != recordsB.constEnd();
        const QString name = hasB ? listName(*found) : padded(NO_COVER_PAGE, 30);
        const auto has = [&parts](const char *type) {
            return parts.number(QString::fromLatin1(type)) != 0;
        };
        const QString marks = mark(hasB) + vb::Space(8) + mark(has("E")) + vb::Space(4) +
                              mark(has("F")) + vb::Space(6) + mark(has("G")) + vb::Space(6) +
                              mark(has("H"));
        lines.append({PREFISSODAACQUISIRE + cfd + QStringLiteral(" ") + name + vb::Space(4) +
                          marks + vb::Space(4),
                      {qint64(parts.number(QStringLiteral("FIRSTROW"))),
                       qint64(parts.number(QStringLiteral("LASTROW")))}});
    }
    parts.close();
    return lines;
}

QStringList declarationLines(db::Database &database)
{
    QStringList lines;
    for (const ListedDeclaration &d : listDeclarations(database))
        lines << d.line;
    return lines;
}

QString lineFiscalCode(const QString &line)
{
    return vb::Mid(line, 23, 16);
}

QString lineDescription(const QString &line)
{
    return vb::Trim(vb::Mid(line, 23, 47));
}

} // namespace reload
