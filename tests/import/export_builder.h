#pragma once

// Builds payroll export files for the tests and the benchmark from field values, through the
// same layout tables the import reads them with.

#include "export_layout.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace txtest {

class ExportRecord
{
public:
    // A record of blanks whose amount fields read zero, as the payroll program writes them.
    explicit ExportRecord(const payroll::ExportLayout &layout);

    // The text left-aligned in the field and cut to its length.
    ExportRecord &set(const char *field, const QString &text);
    // An amount as the payroll program writes it: 14 characters, decimal comma ("00000000012,50").
    ExportRecord &amount(const char *field, double value);
    // Characters at a position of the record, for positions that no field reads.
    ExportRecord &at(int from, const QString &text);

    QString text() const { return chars; }
    // The record in the Windows code page, one byte per character.
    QByteArray bytes() const;

private:
    const payroll::ExportLayout *layout;
    QString chars;
};

// The text of an amount field for a value.
QString amountText(double value);

// Writes the records as the layout's file in the folder, followed by `trailing` bytes.
void writeExportFile(const QString &folder, const payroll::ExportLayout &layout,
                     const QList<ExportRecord> &records, const QByteArray &trailing = {});
// The same under another spelling of the name, as another program may write it.
void writeExportFile(const QString &folder, const QString &name, const QList<ExportRecord> &records,
                     const QByteArray &trailing = {});

} // namespace txtest
