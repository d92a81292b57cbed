#pragma once

// The statements the importers run, built once per layout from its field table. Values always
// travel as bound parameters.

#include "export_layout.h"
#include "export_reader.h"

#include "db/database.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QVariantList>

struct sqlite3_stmt;

namespace payroll {

// "INSERT INTO <table> (<every field of the layout>, <extra>) VALUES (?, ...)"; with
// `returning`, the statement gives back that column of the new row.
QString insertSql(const ExportLayout &layout, const QStringList &extra = {},
                  const QString &returning = {});

// Whether the cover page (codazi, cfd) is stored, by its key exactly as the export writes it.
bool coverPageStored(db::Database &database, const QString &codazi, const QString &cfd);

// "UPDATE <table> SET <every field but the keys> = ? WHERE <key> = ? AND ...": the row keeps its
// key, as a row found by its key is edited.
QString updateSql(const ExportLayout &layout);

// The values of the fields that are not keys, followed by those of the keys, in the order of
// updateSql's parameters.
QVariantList updateParams(const ExportLayout &layout, const QVariantList &values);
void updateParams(const ExportLayout &layout, const FieldValues &values, FieldValues &params);

// One statement prepared for the whole of a step and run once per record: the tens of thousands
// of rows of a year's certifications are written without preparing, looking up or converting
// anything twice.
class PreparedStatement
{
public:
    PreparedStatement(db::Database &database, const QString &sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    // Binds the values in order and runs the statement; the first column of the row it returns
    // (an INSERT ... RETURNING), Null when it returns none.
    QVariant run(const QVariantList &values);
    // The same from values kept converted: texts go to the engine as they are, without a copy.
    QVariant run(const FieldValues &values);
    // The rows the last run added, changed or deleted.
    int changedRows() const { return changed; }

private:
    [[noreturn]] void fail(int rc);
    QVariant step();

    db::Database database;
    sqlite3_stmt *stmt = nullptr;
    QStringEncoder utf8{QStringEncoder::Utf8};
    QByteArray buffer;
    int changed = 0;
};

} // namespace payroll
