/*
 * Fixed-width records are filled in memory and written back to back with no separators, so a
 * reader finds record n only by its length. Every setter overwrites characters in place and keeps
 * the record at its layout's length. Positions in the layouts count from 1, hence the `- 1` at
 * each replacement.
 */
#include "export_builder.h"

#include "codepage.h"

#include <QFile>
#include <stdexcept>

namespace txtest {

namespace {

const payroll::ExportField &fieldOf(const payroll::ExportLayout &layout, const char *name)
{
    // A field with `from` 0 has no place in the record, so setting it is refused like an unknown
    // name.
    const int i = layout.indexOf(name);
    if (i < 0 || layout.fields[i].from == 0)
        throw std::logic_error(std::string("no such field in the file: ") + name);
    return layout.fields[i];
}

} // namespace

QString amountText(double value)
{
    QString t =
        QString::number(std::abs(value), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    // The sign takes one of the 14 places and goes before the zeros: -12.5 gives "-0000000012,50".
    if (value < 0)
        return QLatin1Char('-') + t.rightJustified(13, QLatin1Char('0'));
    return t.rightJustified(14, QLatin1Char('0'));
}

// Only the layout's address is kept, so the layout must outlive the record.
ExportRecord::ExportRecord(const payroll::ExportLayout &l)
    : layout(&l), chars(l.recordLength, QLatin1Char(' '))
{
    for (const payroll::ExportField &f : l.fields)
        if (f.rule == payroll::Rule::Amount)
            chars.replace(f.from - 1, f.length, QString(f.length, QLatin1Char('0')));
}

ExportRecord &ExportRecord::set(const char *field, const QString &text)
{
    const payroll::ExportField &f = fieldOf(*layout, field);
    // Cutting before padding makes the replacement exactly `f.length` characters, so later fields
    // never shift.
    chars.replace(f.from - 1, f.length, text.left(f.length).leftJustified(f.length));
    return *this;
}

ExportRecord &ExportRecord::amount(const char *field, double value)
{
    return set(field, amountText(value));
}

ExportRecord &ExportRecord::at(int from, const QString &text)
{
    // Text running past the record's end is cut there.
    const int n = std::min<int>(text.size(), layout->recordLength - from + 1);
    chars.replace(from - 1, n, text.left(n));
    return *this;
}

QByteArray ExportRecord::bytes() const
{
    return codepage::encode(chars);
}

void writeExportFile(const QString &folder, const payroll::ExportLayout &layout,
                     const QList<ExportRecord> &records, const QByteArray &trailing)
{
    writeExportFile(folder, QString::fromLatin1(layout.fileName), records, trailing);
}

void writeExportFile(const QString &folder, const QString &name, const QList<ExportRecord> &records,
                     const QByteArray &trailing)
{
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
    for (const ExportRecord &r : records)
        file.write(r.bytes());
    file.write(trailing);
}

} // namespace txtest
