#include "declaration_list.h"

#include "reload_values.h"
#include "staged_copy.h"
#include "vb.h"

#include "db/prepared.h"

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

struct Declarant
{
    QString cfd;      // the code as the table holds it
    QString types;    // the record types staged for it
    StagedRange rows; // from its first row to its last
};

// A declarant as the staging table groups and orders it, from the bytes of its code: fiscal codes
// are compared without regard to ASCII case, as the table's collation compares them, and a Null
// code stands apart, before the others.
QByteArray groupKeyOf(QByteArrayView cfd, bool null)
{
    if (null)
        return QByteArray(1, '\0');
    QByteArray key = '\1' + cfd.toByteArray();
    for (char &c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}

// The first record B of a declarant: the lowest number the intake gave it.
struct FirstB
{
    std::string servizio;
    bool nullServizio = true;
    QString campo;
};

// The list's lines, one for each declarant in the order of their codes.
QList<ListedDeclaration> lines(const QMap<QByteArray, Declarant> &declarants,
                               const QHash<QString, FirstB> &recordsB)
{
    QList<ListedDeclaration> lines;
    for (const Declarant &d : declarants) {
        const QString cfd = padded(d.cfd, 16);
        const auto found = recordsB.constFind(vb::UCase(cfd));
        const bool hasB = found != recordsB.constEnd();
        const QString name = hasB ? listName(found->campo) : padded(NO_COVER_PAGE, 30);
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

} // namespace

QList<ListedDeclaration> listDeclarations(db::Database &database)
{
    // One walk of the staging table in its own order, whatever its size, without a sort: the
    // record types of each declarant, where each run of a declarant's rows begins, and the first
    // record B of each declarant in file order.
    QHash<QString, FirstB> recordsB;
    QMap<QByteArray, Declarant> declarants;
    db::Prepared rows(database,
                      QStringLiteral("SELECT rowid, CFD, CAMPO, SERVIZIO FROM SUPPMAGNETICO "
                                     "ORDER BY rowid"));
    Declarant *open = nullptr; // the declarant of the run being read
    Declarant *current = nullptr;
    std::string lastCfd;
    bool lastNull = false;
    qint64 lastRowid = 0;
    bool any = false;
    while (rows.next()) {
        const qint64 rowid = rows.integer(0);
        const bool nullCfd = rows.isNull(1);
        const QByteArrayView cfd = rows.utf8(1);
        // A run goes on while the codes are the same but for case, on consecutive rows.
        const bool sameCode = any && nullCfd == lastNull &&
                              (nullCfd || compareNoCase(cfd, QByteArrayView(lastCfd)) == 0);
        const bool exactCode = sameCode && (nullCfd || QByteArrayView(lastCfd) == cfd);
        if (!exactCode) {
            current = &declarants[groupKeyOf(cfd, nullCfd)];
            if (current->types.isEmpty() && current->cfd.isEmpty())
                current->cfd = nullCfd ? QString() : QString::fromUtf8(cfd);
        }
        if (!sameCode || rowid != lastRowid + 1) {
            if (open)
                open->rows.last = std::max(open->rows.last, rowid - 1);
            open = current;
            if (open->rows.first == 0 || rowid < open->rows.first)
                open->rows.first = rowid;
        }
        lastCfd.assign(cfd.data(), std::size_t(cfd.size()));
        lastNull = nullCfd;
        lastRowid = rowid;
        any = true;

        // The type, in upper case as SQL's upper() makes it of an ASCII letter.
        const QByteArrayView campo = rows.isNull(2) ? QByteArrayView() : rows.utf8(2);
        QString type;
        if (!campo.isEmpty()) {
            if (static_cast<unsigned char>(campo[0]) < 0x80) {
                const char letter = campo[0];
                type = QChar::fromLatin1(letter >= 'a' && letter <= 'z' ? char(letter - 'a' + 'A')
                                                                        : letter);
            } else {
                // A character past ASCII, as substr() cuts it: one code point.
                const QString text = QString::fromUtf8(campo);
                type = text.left(text.at(0).isHighSurrogate() ? 2 : 1);
            }
        }
        if (!current->types.contains(type))
            current->types += type;
        if (type != QLatin1String("B"))
            continue;
        const bool nullServizio = rows.isNull(3);
        const QByteArrayView servizio = rows.utf8(3);
        FirstB &b = recordsB[vb::UCase(padded(nullCfd ? QString() : QString::fromUtf8(cfd), 16))];
        const bool earlier =
            b.campo.isNull() ||
            (nullServizio
                 ? !b.nullServizio
                 : !b.nullServizio && compareNoCase(servizio, QByteArrayView(b.servizio)) < 0);
        if (earlier) {
            b.servizio.assign(servizio.data(), std::size_t(servizio.size()));
            b.nullServizio = nullServizio;
            b.campo = QString::fromUtf8(campo);
        }
    }
    if (open)
        open->rows.last = std::max(open->rows.last, lastRowid);

    return lines(declarants, recordsB);
}

QList<ListedDeclaration> listDeclarations(db::Database &database, const StagedCopy *intake)
{
    if (!intake || !intake->current(database))
        return listDeclarations(database);
    // The copy's runs stand for the table's rows: the declarants, their record types, their
    // stretches of rows and their first records B come out as the walk of the table finds them.
    // The rows are numbered in the order staged, so the first record B is the first one met.
    QHash<QString, FirstB> recordsB;
    QMap<QByteArray, Declarant> declarants;
    for (std::size_t r = 0; r < intake->runs.size(); ++r) {
        const StagedCopy::Run &run = intake->runs[r];
        Declarant &d = declarants[groupKeyOf(run.cfd.toUtf8(), false)];
        if (d.types.isEmpty() && d.cfd.isEmpty())
            d.cfd = run.cfd;
        for (int bit = 0; bit < 26; ++bit) {
            const QChar type = QChar::fromLatin1(char('A' + bit));
            if (run.types & (1u << bit) && !d.types.contains(type))
                d.types += type;
        }
        const qint64 first = intake->rowidOf(run.firstRow);
        const qint64 last = intake->rowidOf(intake->endOf(r) - 1);
        if (d.rows.first == 0 || first < d.rows.first)
            d.rows.first = first;
        d.rows.last = std::max(d.rows.last, last);
        if (run.firstB < 0)
            continue;
        FirstB &b = recordsB[vb::UCase(padded(run.cfd, 16))];
        if (b.campo.isNull())
            b.campo = intake->campo(intake->rows[std::size_t(run.firstB)]);
    }
    return lines(declarants, recordsB);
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
