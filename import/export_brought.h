#pragma once

// What the payroll export brings under each company code, declarant and agent fiscal code,
// gathered in one pass over the certification, fee and section ST records. The full import looks
// a declaration's rows up here instead of walking every record for each declaration it adds or
// replaces, so its search grows with the export alone.

#include "declaration_rows.h"
#include "export_reader.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace payroll {

// One record of the export: the table it goes into (QUADROLDIP1, QUADROLAUT, QUADROST), its key
// (the payee's fiscal code, or the period ST_1 of a section ST line), its place in its file (from
// 0) and its figures as the clerk is shown them ("reddito 30000,00"; "-" for one not read).
struct BroughtRow
{
    QString table;
    QString key;
    qint64 record = -1;
    QStringList figures;
};

// The records the export brings under one company code, declarant and agent fiscal code, in the
// order of the tables above and of their files, with their keys.
struct Brought
{
    QList<BroughtRow> rows;
    declrows::BroughtKeys keys;
};

// The rows one company code brings under a declarant and agent fiscal code for the declaration
// whose cover record presents it (`declaration`, its company code: the company's own, or the
// one presenting it as an agent), grouped by key in the order met, as the clerk is shown them
// ("da importare, codice NNN"); the window's list of declarations names the declaration.
QList<declrows::RowGroup> broughtGroups(const QList<BroughtRow> &rows, const QString &codazi,
                                        const QString &cfd, const QString &cfs,
                                        const QString &declaration);

class ExportBrought
{
public:
    // Indexes every record of the files given; a null file brings nothing (the certifications
    // are left out unless every part of them is present, as their step does).
    void gather(const ExportRecords *certifications, const ExportRecords *fees,
                const ExportRecords *stLines);
    void clear();

    // What company code `codazi` brings under the declarant `cfd`, by agent fiscal code in order.
    // The codes are in the stored form of the export's records.
    const QMap<QString, Brought> &of(const QString &codazi, const QString &cfd) const;
    const Brought &of(const QString &codazi, const QString &cfd, const QString &cfs) const;

private:
    void add(const ExportRecords &records, const char *table, const char *keyField,
             QSet<QString> declrows::BroughtKeys::*keys);

    QHash<QPair<QString, QString>, QMap<QString, Brought>> brought;
};

} // namespace payroll
