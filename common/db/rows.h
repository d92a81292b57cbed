#pragma once

// Rows as the engine gives them, kept in a compact form inside the layer: walks and seeks read
// rows by the hundred and the programs read a few fields of each, so a field becomes a QVariant
// or a QString only when it is read. Not for the programs.

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace db {

// One stored value: its storage type as the engine reports it, a number held in place, or where
// its bytes lie among the batch's.
struct Cell
{
    union {
        qint64 integer;
        double real;
        quint64 offset;
    };
    quint32 size = 0;
    int type = SQLITE_NULL;
};

// Rows read by one statement, all of the same width, in two buffers: the cells, and the bytes of
// their texts and blobs. Filled, then shared by the rows taken from it, and no longer changed.
class RowBatch
{
public:
    explicit RowBatch(int width) : columns(width) {}
    // A batch of the statement's columns `picked`, in that order.
    explicit RowBatch(std::vector<int> picked)
        : columns(int(picked.size())), picks(std::move(picked))
    {}

    // Appends the row the statement stands on, its columns from `from` on (the picked ones,
    // where the batch was made with them).
    void append(sqlite3_stmt *stmt, int from);
    // Room for `rows` rows: their cells at once, their bytes once the first row tells their size.
    void reserve(int rows)
    {
        expected = rows;
        cells.reserve(std::size_t(rows) * std::size_t(columns));
    }
    int count() const { return rows; }
    int width() const { return columns; }
    const Cell *row(int at) const { return cells.data() + std::size_t(at) * std::size_t(columns); }
    const char *data() const { return bytes.data(); }

private:
    int columns;
    std::vector<int> picks;
    int rows = 0;
    int expected = 0;
    std::vector<Cell> cells;
    std::string bytes;
};

// One row of a batch, or no row at all. Copies share the batch.
class Row
{
public:
    Row() = default;
    Row(std::shared_ptr<const RowBatch> batch, int at)
        : batch(std::move(batch)), cells(this->batch->row(at))
    {}

    bool isEmpty() const { return !batch; }
    void clear() { *this = Row(); }
    int size() const { return batch ? batch->width() : 0; }
    bool sameAs(const Row &other) const { return cells == other.cells && batch == other.batch; }

    // The storage type of a field (SQLITE_NULL past the last one).
    int type(int i) const { return i >= 0 && i < size() ? cells[i].type : SQLITE_NULL; }
    const Cell &cell(int i) const { return cells[i]; }
    // The bytes of a text or blob field.
    QByteArrayView bytes(int i) const
    {
        return QByteArrayView(batch->data() + cells[i].offset, qsizetype(cells[i].size));
    }

    // The field as a statement's column gives it: Null as an invalid QVariant, whole numbers as
    // qlonglong, real ones as double, texts as QString, blobs as QByteArray.
    QVariant value(int i) const;
    // The field as textOf gives it: Null as the empty text, a real number as the Italian settings
    // write it.
    QString text(int i) const;
    // The field as a number: a text as the Italian settings read it (13 when it is no number),
    // Null an error (94).
    double number(int i) const;
    QVariantList toList() const;

private:
    std::shared_ptr<const RowBatch> batch;
    const Cell *cells = nullptr;
};

// A list of values read as a number, as the layer reads a field.
double numberOf(const QVariant &v);

} // namespace db
