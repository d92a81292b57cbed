#pragma once

// The generated office of the benchmarks: a payroll program's export of a large office's year
// (companies, some with a withholding agent, their payees, employee and self-employment
// certifications, section ST lines), and the floor of any import: the same rows inserted with bare
// prepared statements.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

namespace db {
class Database;
}

namespace bench {

struct OfficeSize
{
    int companies = 300;
    int employeeCertifications = 20000;
    int fees = 2000;
    int freelancers = 1500;
    int stLinesPerCompany = 12;
    int payeesPerCompany = 60;

    // The same office `factor` times over: as many more companies, payees and certifications.
    OfficeSize times(int factor) const;
    // One `divisor`-th of the office, for runs short enough to profile.
    OfficeSize part(int divisor) const;
};

// Writes the export files of the office into `folder`.
void writeOfficeExport(const QString &folder, const OfficeSize &size);

// Copies the empty year database to `path`, writable; false when the template is missing.
bool copyTemplate(const QString &path);

struct TableRows
{
    QByteArray insert;
    QList<QVariantList> rows;
    int codazi = -1; // the column of the company code, -1 when the table has none
};

// Every row the import left in the tables it fills, with its columns, SEQ included.
QList<TableRows> readImportedRows(db::Database &database);
// Every row of the given tables, likewise.
QList<TableRows> readRows(db::Database &database, const QList<const char *> &tables);

// Inserts the rows into the database at `path` in one transaction with bare prepared statements;
// returns the seconds taken and sets `rows`.
double bareInserts(const QString &path, const QList<TableRows> &tables, qint64 &rows);

// As bareInserts, but the rows of `staged` go first in one transaction, then every declaration's
// rows of `tables` in a transaction of their own, as a load commits each declaration; a row's
// declaration is its company code, or the declaration's code `declarationOf` gives for an
// agent's. Sets `commits` to the number of those transactions.
double bareInsertsByDeclaration(const QString &path, const TableRows &staged,
                                const QList<TableRows> &tables,
                                const QHash<QByteArray, QByteArray> &declarationOf, qint64 &rows,
                                int &commits);

} // namespace bench
