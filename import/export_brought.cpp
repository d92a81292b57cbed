/*
 * Indexes the export's certification, fee and section ST records by company code and declarant,
 * then by agent fiscal code, and turns the rows found there into groups for display. Gathering
 * empties the index and adds each file given in turn, so an agent's rows stay in table and file
 * order. Lookups return references into the index, which hold only until the next gather or clear,
 * or a shared empty value.
 */
#include "export_brought.h"

namespace payroll {

void ExportBrought::gather(const ExportRecords *certifications, const ExportRecords *fees,
                           const ExportRecords *stLines)
{
    // Without this a second gathering would append the same rows again.
    clear();
    if (certifications)
        add(*certifications, "QUADROLDIP1", "CFP", &declrows::BroughtKeys::employees);
    if (fees)
        add(*fees, "QUADROLAUT", "CFP", &declrows::BroughtKeys::fees);
    if (stLines)
        add(*stLines, "QUADROST", "ST_1", &declrows::BroughtKeys::periods);
}

void ExportBrought::clear()
{
    brought.clear();
}

// The member pointer `keys` picks which key set of each agent receives the values of `keyField`.
void ExportBrought::add(const ExportRecords &records, const char *table, const char *keyField,
                        QSet<QString> declrows::BroughtKeys::*keys)
{
    const ExportLayout &layout = records.layout();
    const int codazi = layout.indexOf("CODAZI");
    const int cfd = layout.indexOf("CFD");
    const int cfs = layout.indexOf("CFS");
    const int key = layout.indexOf(keyField);
    const QString name = QString::fromLatin1(table);
    struct Shown
    {
        declrows::Figure figure;
        int field;
    };
    // Column positions are looked up once per file; a figure the layout lacks keeps -1 and is
    // formatted from a null value.
    QList<Shown> shown;
    for (const declrows::Figure &f : declrows::figures(name))
        shown.append({f, layout.indexOf(f.field)});
    // Records of one company and declarant usually stand together: the last one's agents are
    // looked up again without hashing its codes.
    QPair<QString, QString> last;
    QMap<QString, Brought> *agents = nullptr;
    for (qint64 i = 0; i < records.size(); ++i) {
        QPair<QString, QString> company{records.text(i, codazi), records.text(i, cfd)};
        if (!agents || company != last) {
            // Inserting into the hash may move its maps, so the pointer is replaced by the same
            // statement that can insert.
            agents = &brought[company];
            last = std::move(company);
        }
        Brought &b = (*agents)[records.text(i, cfs)];
        BroughtRow row{name, records.text(i, key), i, {}};
        for (const Shown &s : std::as_const(shown))
            row.figures << declrows::figureText(
                s.figure, s.field < 0 ? QVariant() : records.value(i, s.field).toVariant());
        (b.keys.*keys).insert(row.key);
        // Moved last, since the key set still needs the row's key.
        b.rows.append(std::move(row));
    }
}

QList<declrows::RowGroup> broughtGroups(const QList<BroughtRow> &rows, const QString &codazi,
                                        const QString &cfd, const QString &cfs,
                                        const QString &declaration)
{
    QList<declrows::RowGroup> groups;
    const QString who = QStringLiteral("da importare, codice ") + codazi;
    // Positions rather than pointers, as the list may reallocate while it grows. Keys A, B, A in
    // one table give group 0 with the first and third rows and group 1 with the second.
    QHash<QPair<QString, QString>, qsizetype> at;
    for (const BroughtRow &b : rows) {
        rowchoice::Row row;
        row.side = rowchoice::Row::Side::Brought;
        row.who = who;
        row.declaration = declaration;
        row.table = b.table;
        row.codazi = codazi;
        row.cfd = cfd;
        row.cfs = cfs;
        row.record = b.record;
        row.figures = b.figures;
        const QPair<QString, QString> key{b.table, b.key};
        if (!at.contains(key)) {
            // The size before appending is the new group's position.
            at.insert(key, groups.size());
            groups.append({b.table, codazi, cfd, cfs, b.key, cfs, {}});
        }
        groups[at.value(key)].rows << row;
    }
    return groups;
}

const QMap<QString, Brought> &ExportBrought::of(const QString &codazi, const QString &cfd) const
{
    static const QMap<QString, Brought> none;
    const auto it = brought.constFind({codazi, cfd});
    return it == brought.cend() ? none : *it;
}

const Brought &ExportBrought::of(const QString &codazi, const QString &cfd,
                                 const QString &cfs) const
{
    static const Brought none;
    // An unknown company yields the empty map, so the search below also ends in the empty value.
    const QMap<QString, Brought> &agents = of(codazi, cfd);
    const auto it = agents.constFind(cfs);
    return it == agents.cend() ? none : *it;
}

} // namespace payroll
