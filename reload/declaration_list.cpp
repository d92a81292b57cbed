#include "declaration_list.h"

#include "vb.h"

#include <QHash>
#include <QMap>

#include <algorithm>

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

namespace {

// A declarant as the staging table groups and orders it: fiscal codes are compared without
// regard to ASCII case, as the table's collation compares them, and a Null code stands apart,
// before the others.
QByteArray groupKey(const QVariant &cfd)
{
    if (!cfd.isValid() || cfd.isNull())
        return QByteArray(1, '\0');
    QByteArray key = '\1' + cfd.toString().toUtf8();
    for (char &c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}

struct Declarant
{
    QString cfd;      // the code as the table holds it
    QString types;    // the record types staged for it
    StagedRange rows; // from its first row to its last
};

} // namespace

QList<ListedDeclaration> listDeclarations(db::Database &database)
{
    // Three walks of the staging table whatever its size, none of them sorting the whole of it: the
    // first record B of each declarant in file order, the record types of each declarant, and where
    // each run of a declarant's rows begins.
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

    QMap<QByteArray, Declarant> declarants;
    db::Recordset types = database.openQuery(QStringLiteral(
        "SELECT DISTINCT CFD, upper(substr(CAMPO, 1, 1)) AS TIPO FROM SUPPMAGNETICO"));
    for (; !types.eof(); types.moveNext()) {
        const QVariant cfd = types.value(QStringLiteral("CFD"));
        Declarant &d = declarants[groupKey(cfd)];
        if (d.types.isEmpty() && d.cfd.isEmpty())
            d.cfd = cfd.toString();
        d.types += types.text(QStringLiteral("TIPO"));
    }
    types.close();

    // A run ends where the next one begins; the last one at the table's last row.
    db::Recordset runs = database.openQuery(QStringLiteral(
        "SELECT b.rowid AS FIRSTROW, b.CFD AS CFD FROM SUPPMAGNETICO AS b LEFT JOIN SUPPMAGNETICO "
        "AS a ON a.rowid = b.rowid - 1 WHERE a.rowid IS NULL OR a.CFD IS NOT b.CFD ORDER BY "
        "b.rowid"));
    Declarant *open = nullptr;
    for (; !runs.eof(); runs.moveNext()) {
        const qint64 first = runs.value(QStringLiteral("FIRSTROW")).toLongLong();
        if (open)
            open->rows.last = std::max(open->rows.last, first - 1);
        open = &declarants[groupKey(runs.value(QStringLiteral("CFD")))];
        if (open->rows.first == 0 || first < open->rows.first)
            open->rows.first = first;
    }
    runs.close();
    if (open)
        open->rows.last = std::max(
            open->rows.last,
            database.scalar(QStringLiteral("SELECT max(rowid) FROM SUPPMAGNETICO")).toLongLong());

    QList<ListedDeclaration> lines;
    for (const Declarant &d : std::as_const(declarants)) {
        const QString cfd = padded(d.cfd, 16);
        const auto found = recordsB.constFind(vb::UCase(cfd));
        const bool hasB = found != recordsB.constEnd();
        const QString name = hasB ? listName(*found) : padded(NO_COVER_PAGE, 30);
        const auto has = [&d](char type) { return d.types.contains(QLatin1Char(type)); };
        const QString marks = mark(hasB) + vb::Space(8) + mark(has('E')) + vb::Space(4) +
                              mark(has('F')) + vb::Space(6) + mark(has('G')) + vb::Space(6) +
                              mark(has('H'));
        lines.append({PREFISSODAACQUISIRE + cfd + QStringLiteral(" ") + name + vb::Space(4) +
                          marks + vb::Space(4),
                      d.rows});
    }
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
