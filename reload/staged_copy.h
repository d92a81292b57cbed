#pragma once

// What the intake staged, kept beside the staging table: the bytes of the files read, where the
// text of each staged row lies in them, and the runs of rows of each declarant. While nothing has
// written SUPPMAGNETICO since the rows went in, the declaration list and the loads take from here
// the rows the table would give them, without reading them back.

#include "db/database.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace reload {

struct StagedRange;
struct StagedRows;

// Where the file's modules begin among the staged rows, so that a load can say which module a
// row came from: the running number (SERVIZIO) of the first row of a record whose module differs
// from the record before, the module's number as the record's header writes it, and whether the
// header gave no payee code (the rows then carry a placeholder of the intake's in its place).
struct ModuleMark
{
    qint64 servizio = 0;
    qint64 module = 0;
    bool noPayeeCode = false;
};
using ModuleMarks = QList<ModuleMark>;

// The mark of the row numbered `servizio`: null when no mark reaches it.
const ModuleMark *markOf(const ModuleMarks &marks, qint64 servizio);

struct StagedCopy
{
    // One staged row: its CAMPO is the type byte followed by `length` bytes of its file from
    // `at`, decoded; a continued field's text, joined and trimmed, is kept whole instead.
    struct Row
    {
        static constexpr quint16 JOINED = 0xFFFF; // `at` is then the index of the joined text
        quint32 at = 0;
        quint16 length = 0;
        quint8 file = 0;
        char type = 0;     // as read: the list and the loads take it in upper case
        qint32 payee = -1; // the index of its CFP; -1 for a row without CFP and SEQ
        qint32 seq = 0;
    };

    // Consecutive rows of one declarant's code, exactly as staged; a record B begins a run.
    struct Run
    {
        std::size_t firstRow = 0;
        QString cfd;
        quint32 types = 0;          // a bit for each letter of the record types, A at bit 0
        std::ptrdiff_t firstB = -1; // the first row of a record B
    };

    // The stamp of SUPPMAGNETICO when the rows went in, and the rowid of the first.
    db::TableStamp stamp;
    qint64 firstRowid = 1;
    QList<QByteArray> files;
    std::vector<Row> rows;
    std::vector<Run> runs;
    QStringList joined;
    QStringList payees;
    // The running number of the last row: the copy holds rows numbered in the order staged.
    qint64 lastServizio = 0;

    // True while the staging table still holds exactly these rows.
    bool current(db::Database &database) const;

    qint64 lastRowid() const { return firstRowid + qint64(rows.size()) - 1; }
    qint64 rowidOf(std::size_t row) const { return firstRowid + qint64(row); }
    std::size_t endOf(std::size_t run) const
    {
        return run + 1 < runs.size() ? runs[run + 1].firstRow : rows.size();
    }

    // The running number (SERVIZIO) of the row at `index`: the copy holds rows numbered one
    // after another, the last of them `lastServizio`.
    qint64 servizioOf(std::size_t index) const
    {
        return lastServizio - qint64(rows.size() - 1 - index);
    }

    // The row's CAMPO as the table holds it.
    QString campo(const Row &row) const;

    // A declarant's rows within `range` (all of them when it is empty), as readStagedRows reads
    // them from the table: codes compared as the table's collation compares them.
    StagedRows rowsOf(const QString &cfd, const StagedRange &range) const;

    // The memory the copy takes, roughly, in bytes.
    qint64 footprint() const;
};

// A running number as the staging table writes it: `width` digits, zero-padded.
QString zeroPadded(qint64 number, int width);

// A staged row's type letter in upper case.
inline char upperType(char type)
{
    return type >= 'a' && type <= 'z' ? char(type - 'a' + 'A') : type;
}

} // namespace reload
