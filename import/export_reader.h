#pragma once

// Reading the payroll export files: records of fixed length, bytes in the Windows code page,
// each record upper-cased as a whole before its fields are cut and converted by their rules.

#include "export_layout.h"

#include <QFile>
#include <QString>
#include <QVariant>
#include <stdexcept>
#include <string>
#include <vector>

namespace payroll {

// A fault of the export files that stops an import before it writes, or rolls back what it
// wrote: the text is the message shown to the user.
class ExportError : public std::runtime_error
{
public:
    explicit ExportError(const QString &message)
        : std::runtime_error(message.toStdString()), text(message)
    {}
    const QString &message() const { return text; }

private:
    QString text;
};

// One export file of the archive folder, found by its name whatever the case of its letters.
class ExportFile
{
public:
    ExportFile(const ExportLayout &layout, const QString &folder);

    // Looks at the file again as it stands now (presence, size, tail), forgetting what was read
    // of it: the payroll program may have written it again since.
    void lookAgain();

    const ExportLayout &layout() const { return *lay; }
    bool exists() const { return present; }
    QString path() const { return filePath; }
    qint64 size() const { return bytes; }
    // Whole records only: characters after the last whole record are never read.
    qint64 recordCount() const { return bytes / lay->recordLength; }
    // No record is cut short: the file ends with its last whole record, or with line ends and
    // end-of-file marks after it (CR, LF, 0x1A), as a copy through a text tool leaves it. Any
    // other bytes there are what is left of a record.
    bool isWhole() const { return whole; }

    // Record i (from 0), decoded and upper-cased. The text is the caller's own: it stays valid
    // while later records are read.
    QString record(qint64 i) const;
    // The same record without a copy: the view holds until the next record is read.
    QStringView recordView(qint64 i) const;

    // The bytes of `count` records from record `first`, as the file holds them; the records are
    // read in blocks of recordsPerBlock().
    QByteArray recordBytes(qint64 first, qint64 count) const;
    qint64 recordsPerBlock() const;
    // A hash of the bytes of every whole record, read now: equal for equal contents, as
    // ExportRecords::hash() gives it for the records it read.
    std::size_t recordsHash() const;
    // Records' bytes decoded and upper-cased, one character a byte.
    static QString decodeRecords(const QByteArray &bytes);

private:
    void load(qint64 first) const;

    const ExportLayout *lay;
    QString folder;
    QString filePath;
    bool present = false;
    qint64 bytes = 0;
    bool whole = true;
    // The records read last, kept so that a walk through the file reads it in large blocks.
    mutable QFile file;
    mutable QString chunk;
    mutable qint64 chunkFirst = -1;
    mutable qint64 chunkCount = 0;
};

// The whole text turned to capitals character by character, accented letters included; a letter
// whose capital the code page lacks stays as it is, so a record keeps its length.
void upperCaseInPlace(QString &text);

// The stored value of one field of an upper-cased record. An amount not in the export's form
// (digits, a sign at either end, one decimal comma), a date that names no day of the calendar
// (all zeros, a blank date, stands for none), or a control character or a byte the code page
// does not define in any field that is read, raises ExportError naming the file, the record
// (from 1), the field and its value.
QVariant fieldValue(const ExportLayout &layout, const ExportField &field, QStringView record,
                    qint64 recordNumber);

// The values of every field of the layout, in its order.
void readFields(const ExportLayout &layout, QStringView record, qint64 recordNumber,
                QVariantList &values);

// One field's stored value as the import binds it: a whole number, a real number, or a text in
// UTF-8 held by the records it was read from (or by the program, for fixed texts).
struct FieldValue
{
    enum class Kind : unsigned char { Integer, Real, Text };
    Kind kind = Kind::Integer;
    quint32 length = 0; // of a text, in bytes
    union {
        qint64 integer = 0;
        double real;
        const char *text;
    };

    static FieldValue ofInteger(qint64 v);
    static FieldValue ofReal(double v);
    // The bytes must outlive the value; a Latin-1 literal of plain ASCII qualifies.
    static FieldValue ofText(const char *utf8, qsizetype bytes);

    // The same value as fieldValue() gives it.
    QVariant toVariant() const;
    QString toString() const;
};
using FieldValues = std::vector<FieldValue>;

// Records of one export file read once and kept converted, every field of each in the form it is
// stored in, so that the whole-input check and the load share one reading. Numbers take eight
// bytes a field and texts their UTF-8 bytes: a year's employee certifications take about as much
// memory as their files.
class ExportRecords
{
public:
    explicit ExportRecords(const ExportLayout &layout);

    // Every whole record of the file; the first field that cannot be read raises ExportError as
    // fieldValue() does, and nothing is kept.
    void readAll(const ExportFile &file);
    // The same, but the records already kept stay when the file's bytes are those they were read
    // from: the check before a run does not convert again what the window's check converted.
    void refresh(const ExportFile &file);
    // Converts and keeps one more record (numbered from 1 in messages).
    void append(QStringView record, qint64 recordNumber);
    void clear();

    const ExportLayout &layout() const { return *lay; }
    qint64 size() const { return qint64(bases.size()); }
    // The hash of the bytes the records were last read from (ExportFile::recordsHash()).
    std::size_t hash() const { return readHash; }
    // The values of record i (from 0), in the layout's order; texts point into this object.
    void values(qint64 i, FieldValues &out) const;
    FieldValue value(qint64 i, int field) const;
    QString text(qint64 i, int field) const { return value(i, field).toString(); }

private:
    union Slot {
        qint64 integer;
        double real;
        struct
        {
            quint32 offset; // from the record's first byte in `pool`
            quint32 length;
        } text;
    };
    const ExportLayout *lay;
    std::vector<Slot> cells;
    std::vector<FieldValue::Kind> kinds;
    std::vector<qint64> bases;
    std::string pool;
    // What the kept records were read from: their number and a hash of their bytes.
    bool whole = false;
    qint64 readCount = 0;
    std::size_t readHash = 0;
};

// The fiscal-code form of keys: trimmed and padded with blanks to 16 characters.
QString fiscalCodeKey(QStringView text);
// The company-code form: the last three characters of "000" and the trimmed text.
QString companyCodeKey(QStringView text);

} // namespace payroll
