/*
 * Gives the loads their staged rows from the files' bytes held in memory, in place of reading the
 * staging table back. rowsOf clips a rowid range to the copy, finds the first run that touches it
 * by binary search, and walks the runs whose code matches, sorting rows by upper-case type letter.
 * campo makes the text of one row at the moment it is needed, so the copy holds offsets and not
 * decoded strings. The results stand for the table only while current is true, which is for the
 * caller to check, as rowsOf does not.
 */
#include "staged_copy.h"

#include "codepage.h"
#include "reload_values.h"
#include "vb.h"

#include <algorithm>

namespace reload {

QString zeroPadded(qint64 number, int width)
{
    // Number 7 at width 3 gives "000" + "7" = "0007", whose last three characters are "007". A
    // number longer than the width loses its leading digits.
    return vb::Right(QString(width, QLatin1Char('0')) + QString::number(number), width);
}

const ModuleMark *markOf(const ModuleMarks &marks, qint64 servizio)
{
    // The marks must be in ascending servizio order. With marks at 1 and 50, row 49 finds the mark
    // at 50 and steps back to 1, while row 50 goes past its own mark and steps back onto it.
    const auto after =
        std::upper_bound(marks.cbegin(), marks.cend(), servizio,
                         [](qint64 n, const ModuleMark &mark) { return n < mark.servizio; });
    return after == marks.cbegin() ? nullptr : &*(after - 1);
}

bool StagedCopy::current(db::Database &database) const
{
    return database.tableStamp(QStringLiteral("SUPPMAGNETICO")) == stamp;
}

QString StagedCopy::campo(const Row &row) const
{
    // This test comes first because `at` is here an index into `joined`, not a byte offset into a
    // file.
    if (row.length == Row::JOINED)
        return joined.at(qsizetype(row.at));
    // The byte before the text is decoded with it and then stands for the type: one text is
    // made rather than two. Every staged text lies past the first byte of its record.
    QString text = codepage::decode(
        QByteArray::fromRawData(files.at(row.file).constData() + row.at - 1, row.length + 1));
    text[0] = QChar::fromLatin1(row.type);
    return text;
}

namespace {

// Two codes equal as the staging table's collation compares them: ASCII letters without regard
// to case, every other character as it is.
bool sameCode(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (x != y && fold(x) != fold(y))
            return false;
    }
    return true;
}

} // namespace

StagedRows StagedCopy::rowsOf(const QString &cfd, const StagedRange &range) const
{
    StagedRows out;
    const qint64 from = range.isEmpty() ? firstRowid : std::max(range.first, firstRowid);
    const qint64 to = range.isEmpty() ? lastRowid() : std::min(range.last, lastRowid());
    // An empty copy ends here too, its lastRowid being one below firstRowid, so the search below
    // has at least one row to look for.
    if (from > to)
        return out;
    // Rowids become indexes: with firstRowid 101, rowids 103 to 105 are rows 2 to 4, both ends
    // included.
    const std::size_t fromRow = std::size_t(from - firstRowid);
    const std::size_t toRow = std::size_t(to - firstRowid);
    // The runs are in row order: the first that reaches the range is found by halving.
    auto run = std::upper_bound(runs.begin(), runs.end(), fromRow,
                                [](std::size_t row, const Run &r) { return row < r.firstRow; });
    // One step back from the first run starting after fromRow gives the run that holds it; this
    // needs the first run to start at row 0.
    std::size_t r = std::size_t(run - runs.begin()) - 1;
    qint32 lastPayee = -2;
    QString payee;
    bool haveSeq = false;
    qint64 lastSeq = 0;
    QString seq;
    QChar listed;
    QList<StagedSlot> *list = nullptr;
    for (; r < runs.size() && runs[r].firstRow <= toRow; ++r) {
        if (!sameCode(runs[r].cfd, cfd))
            continue;
        const std::size_t end = std::min(endOf(r), toRow + 1);
        for (std::size_t i = std::max(runs[r].firstRow, fromRow); i < end; ++i) {
            const Row &row = rows[i];
            const QChar type = QChar::fromLatin1(upperType(row.type));
            // The list is looked up again whenever the type changes, so the pointer is not used
            // across an insertion of another type.
            if (!list || type != listed) {
                list = &out.byType[type];
                listed = type;
            }
            if (row.payee < 0) {
                list->append({campo(row), QString(), QString(), servizioOf(i)});
                continue;
            }
            if (row.payee != lastPayee) {
                lastPayee = row.payee;
                payee = payees.at(row.payee);
            }
            if (!haveSeq || row.seq != lastSeq) {
                haveSeq = true;
                lastSeq = row.seq;
                seq = zeroPadded(row.seq, 16);
            }
            list->append({campo(row), payee, seq, servizioOf(i)});
        }
    }
    return out;
}

qint64 StagedCopy::footprint() const
{
    qint64 bytes = qint64(rows.capacity() * sizeof(Row) + runs.capacity() * sizeof(Run));
    for (const QByteArray &file : files)
        bytes += file.size();
    for (const Run &run : runs)
        bytes += run.cfd.size() * 2;
    for (const QString &text : joined)
        bytes += text.size() * 2 + 32;
    for (const QString &text : payees)
        bytes += text.size() * 2 + 32;
    return bytes;
}

} // namespace reload
