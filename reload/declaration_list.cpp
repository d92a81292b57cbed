#include "declaration_list.h"

#include "reload_values.h"
#include "staged_copy.h"
#include "vb.h"

#include "db/prepared.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <deque>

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
    QString recordB;  // its record B; Null when the file has none for it
};

// The declarations of one declarant's code, in file order. A file carries one declaration for
// each declarant; one that carries a second record B of the code (a second cover page of the same
// fiscal code, written by a run that did not keep them apart) has a second declaration from that
// record on, which is loaded apart.
using Declarations = std::deque<Declarant>;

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

// The declaration of `group` a row of type `type` belongs to: the last one, or a new one from a
// record B when the last one has its record B already.
Declarant &declarationOf(Declarations &group, const QString &cfd, QStringView type)
{
    if (group.empty() || (type == u"B" && !group.back().recordB.isNull())) {
        group.emplace_back();
        group.back().cfd = cfd;
    }
    return group.back();
}

// Where the ordinal of a declaration stands in its line: the last four columns, after the marks,
// for the declarations of a code the file carries more than once.
QString ordinal(const Declarations &group, std::size_t i)
{
    return group.size() < 2 ? vb::Space(4)
                            : (QStringLiteral("(") + QString::number(i + 1) + QStringLiteral(")"))
                                  .rightJustified(4);
}

// The list's lines, one for each declaration in the order of their codes, then of the file.
QList<ListedDeclaration> lines(const QMap<QByteArray, Declarations> &declarants)
{
    QList<ListedDeclaration> lines;
    for (const Declarations &group : declarants)
        for (std::size_t i = 0; i < group.size(); ++i) {
            const Declarant &d = group[i];
            const QString cfd = padded(d.cfd, 16);
            const bool hasB = !d.recordB.isNull();
            const QString name = hasB ? listName(d.recordB) : padded(NO_COVER_PAGE, 30);
            const auto has = [&d](char type) { return d.types.contains(QLatin1Char(type)); };
            const QString marks = mark(hasB) + vb::Space(8) + mark(has('E')) + vb::Space(4) +
                                  mark(has('F')) + vb::Space(6) + mark(has('G')) + vb::Space(6) +
                                  mark(has('H'));
            lines.append({PREFISSODAACQUISIRE + cfd + QStringLiteral(" ") + name + vb::Space(4) +
                              marks + ordinal(group, i),
                          d.rows});
        }
    return lines;
}

} // namespace

QList<ListedDeclaration> listDeclarations(db::Database &database)
{
    // One walk of the staging table in its own order (the file's), whatever its size, without a
    // sort: the record types of each declaration, where each run of its rows begins, and its
    // record B.
    QMap<QByteArray, Declarations> declarants;
    db::Prepared rows(database, QStringLiteral("SELECT rowid, CFD, CAMPO FROM SUPPMAGNETICO "
                                               "ORDER BY rowid"));
    Declarant *open = nullptr; // the declaration of the run being read
    Declarant *current = nullptr;
    std::string lastCfd;
    bool lastNull = false;
    qint64 lastRowid = 0;
    bool any = false;
    while (rows.next()) {
        const qint64 rowid = rows.integer(0);
        const bool nullCfd = rows.isNull(1);
        const QByteArrayView cfd = rows.utf8(1);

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

        // A run goes on while the codes are the same but for case, on consecutive rows, up to a
        // record B that opens a declaration of its own.
        const bool sameCode = any && nullCfd == lastNull &&
                              (nullCfd || compareNoCase(cfd, QByteArrayView(lastCfd)) == 0);
        const bool exactCode = sameCode && (nullCfd || QByteArrayView(lastCfd) == cfd);
        Declarant *before = current;
        if (!exactCode || type == QLatin1String("B"))
            current = &declarationOf(declarants[groupKeyOf(cfd, nullCfd)],
                                     nullCfd ? QString() : QString::fromUtf8(cfd), type);
        if (!sameCode || current != before || rowid != lastRowid + 1) {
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

        if (!current->types.contains(type))
            current->types += type;
        if (type == QLatin1String("B") && current->recordB.isNull())
            current->recordB = QString::fromUtf8(campo);
    }
    if (open)
        open->rows.last = std::max(open->rows.last, lastRowid);

    return lines(declarants);
}

QList<ListedDeclaration> listDeclarations(db::Database &database, const StagedCopy *intake)
{
    if (!intake || !intake->current(database))
        return listDeclarations(database);
    // The copy's runs stand for the table's rows: the declarations, their record types, their
    // stretches of rows and their records B come out as the walk of the table finds them. A run
    // holds one record B at most, at its start.
    QMap<QByteArray, Declarations> declarants;
    for (std::size_t r = 0; r < intake->runs.size(); ++r) {
        const StagedCopy::Run &run = intake->runs[r];
        Declarant &d = declarationOf(declarants[groupKeyOf(run.cfd.toUtf8(), false)], run.cfd,
                                     run.firstB >= 0 ? u"B" : u"");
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
        if (run.firstB >= 0 && d.recordB.isNull())
            d.recordB = intake->campo(intake->rows[std::size_t(run.firstB)]);
    }
    return lines(declarants);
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

QString lineOrdinal(const QString &line)
{
    return vb::Trim(vb::Mid(line, 103, 4));
}

QString lineDescription(const QString &line)
{
    const QString ordinal = lineOrdinal(line);
    return vb::Trim(vb::Mid(line, 23, 47)) +
           (ordinal.isEmpty() ? QString() : QStringLiteral(" ") + ordinal);
}

} // namespace reload
