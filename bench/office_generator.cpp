/*
 * Writes a made-up office's payroll export, and measures how fast plain SQLite calls can insert
 * the rows an import makes of it. The export is derived from loop counters alone, so the same size
 * gives the same records on every run. Stored rows are read into memory together with an INSERT
 * that matches their columns, and the timed functions put them back through a connection of their
 * own. The database they write to must already have the same tables. Reading is done beforehand,
 * so it weighs on no figure.
 */
#include "office_generator.h"

#include "export_builder.h"
#include "export_layout.h"

#include "db/database.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

using namespace payroll;
using txtest::ExportRecord;

namespace bench {

// The two per-company counts stay as they are, because they already grow with the companies: a
// factor of 3 turns 300 companies into 900, and 18000 payees into 54000.
OfficeSize OfficeSize::times(int factor) const
{
    OfficeSize s = *this;
    s.companies *= factor;
    s.employeeCertifications *= factor;
    s.fees *= factor;
    s.freelancers *= factor;
    return s;
}

OfficeSize OfficeSize::part(int divisor) const
{
    OfficeSize s = *this;
    // Whole division could reach zero (300 / 400 gives 0), and writeOfficeExport takes remainders
    // by the number of companies and of freelancers, so each count is held at 1 or more.
    s.companies = std::max(1, s.companies / divisor);
    s.employeeCertifications = std::max(1, s.employeeCertifications / divisor);
    s.fees = std::max(1, s.fees / divisor);
    s.freelancers = std::max(1, s.freelancers / divisor);
    return s;
}

bool copyTemplate(const QString &path)
{
    // QFile::copy does not replace an existing file, so a path already taken gives false as well.
    if (!QFile::copy(QStringLiteral(TX_TEMPLATE_FILE), path))
        return false;
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return true;
}

namespace {

QString code(int n)
{
    // Padding never shortens: 7 gives 007, while 1200 keeps its four digits.
    return QString::number(n).rightJustified(3, QLatin1Char('0'));
}
QString companyFiscalCode(int c)
{
    // Eleven digits, too large for 32 bits, hence the LL: company 1 gives 10000007919.
    return QString::number(10000000000LL + c * 7919LL);
}
QString personFiscalCode(int company, int p)
{
    // The company's number is part of the code, so payee 7 of company 5, PRS005000000007X, differs
    // from payee 7 of another company.
    return QStringLiteral("PRS%1%2X")
        .arg(company, 3, 10, QLatin1Char('0'))
        .arg(p, 9, 10, QLatin1Char('0'));
}
bool hasAgent(int c)
{
    return c % 10 == 0;
}
// Agents are numbered after the companies, so a larger office keeps its codes apart.
int agentCode(const OfficeSize &size, int c)
{
    // With 300 companies, company 20 gets agent 302 and the agents run from 301 to 330. Company 21
    // would give 302 too, so callers check hasAgent first.
    return size.companies + c / 10;
}

} // namespace

// Gathers the records in memory, one list per file, and writes them at the end. Certifications and
// fees work out their company and person again from their own counters, so they must follow the
// same rules as the loops that create those records.
void writeOfficeExport(const QString &folder, const OfficeSize &size)
{
    QList<ExportRecord> fronte, agents, payees, freelancers, fees, lines;
    QList<ExportRecord> p1, p2, p3, p4;
    for (int c = 1; c <= size.companies; ++c) {
        ExportRecord r(FRONTE);
        r.set("CODAZI", code(c)).set("CFD", companyFiscalCode(c));
        // A company: its registered office, with no birthplace or birth date of a person.
        r.set("FR_3", QStringLiteral("Società %1 srl").arg(c)).set("FR_43", "60");
        r.set("FR_21", "ROMA").set("FR_22", "RM").set("FR_85", "H501");
        r.set("FR_23", QStringLiteral("VIA ROMA %1").arg(c)).set("FR_24", "00100");
        fronte << r;
        if (hasAgent(c)) {
            ExportRecord a(SOSTITUT);
            a.set("CODAZI", code(agentCode(size, c)))
                .set("CFS", companyFiscalCode(agentCode(size, c)));
            // ASOST_10 holds the company's own code, the one field of this record that leads from
            // the agent back to it.
            a.set("ASOST_1", "incorporata srl").set("ASOST_10", code(c));
            agents << a;
        }
        for (int p = 0; p < size.payeesPerCompany; ++p) {
            // In a company with an agent, payees 0, 5, 10 and so on are filed under the agent's
            // code, 12 out of 60. The certifications below repeat this test and must agree with
            // it.
            const bool underAgent = hasAgent(c) && p % 5 == 0;
            ExportRecord r(ANAGPERC);
            r.set("CODAZI", code(underAgent ? agentCode(size, c) : c))
                .set("CFP", personFiscalCode(c, p));
            r.set("PERC_1", QStringLiteral("Cognomè %1").arg(p)).set("PERC_2", "Nome");
            r.set("PERC_4", "19700101").set("PERC_5", "ROMA").set("PERC_11", p == 7 ? "E" : "D");
            // Payee 7 refers to payee 8 of the same company, who is in the file only when a
            // company has at least nine payees.
            if (p == 7)
                r.set("PERC_13", personFiscalCode(c, 8));
            payees << r;
        }
        for (int l = 0; l < size.stLinesPerCompany; ++l) {
            ExportRecord r(QUADST);
            r.set("CODAZI", code(c)).set("CFD", companyFiscalCode(c));
            r.set("CFS", companyFiscalCode(c))
                .set("ST_1", QStringLiteral("2006%1").arg(l + 1, 2, 10, QLatin1Char('0')));
            r.amount("ST_2", 1234.5 + l).amount("ST_5", 1234.5 + l).set("ST_10", "1001");
            r.set("ST_14", "20070116");
            lines << r;
        }
    }
    for (int j = 0; j < size.employeeCertifications; ++j) {
        // The company changes with every certification and the payee after each full round of
        // companies. With the default sizes, 300 falls on company 1, payee 1. After 18000 the
        // pairs start again, so the last 2000 are second certifications.
        const int c = j % size.companies + 1;
        const int p = (j / size.companies) % size.payeesPerCompany;
        const bool underAgent = hasAgent(c) && p % 5 == 0;
        const QString cfs = companyFiscalCode(underAgent ? agentCode(size, c) : c);
        ExportRecord r1(QUADIP1), r2(QUADIP2), r3(QUADIP3), r4(QUADIP4);
        // CODAZI and CFS follow the agent where there is one, while CFD remains the company's.
        r1.set("CODAZI", code(underAgent ? agentCode(size, c) : c))
            .set("CFD", companyFiscalCode(c));
        r1.set("CFS", cfs).set("CFP", personFiscalCode(c, p));
        r1.amount("LDIP1_1", 25000 + j).amount("LDIP1_5", 5000).amount("LDIP1_7", 450.25);
        r1.set("LDIP1_4", "365").set("LDIP1_56", "2006");
        // Only the first part is given codes. The other three belong to it by position alone, so
        // the four lists must gain one record each per pass.
        r2.amount("LDIP2_1", 1500).set("LDIP2_6", "20060101").set("LDIP2_8", "12");
        r3.set("LDIP3_3", "INPS").set("LDIP3_6", "111111111111").amount("LDIP3_23", 3000);
        r4.set("LDIP4_1", "07").amount("LDIP4_2", 120).amount("LDIP4_9", 35).set("LDIP4_11", "05");
        p1 << r1;
        p2 << r2;
        p3 << r3;
        p4 << r4;
    }
    for (int f = 0; f < size.freelancers; ++f) {
        ExportRecord r(ANAGPARC);
        // The fees below build this code again from the same pattern, so the two must be changed
        // together.
        r.set("CFP", QStringLiteral("FRL%1AAAAAAAAA").arg(f, 4, 10, QLatin1Char('0')));
        r.set("APARC_1", QStringLiteral("Professionista %1").arg(f)).set("APARC_4", "19600101");
        freelancers << r;
    }
    for (int k = 0; k < size.fees; ++k) {
        const int c = k % size.companies + 1;
        ExportRecord r(PARCELLE);
        r.set("CODAZI", code(c)).set("CFD", companyFiscalCode(c)).set("CFS", companyFiscalCode(c));
        // The remainder brings the fees back to the first freelancer once all have had one: with
        // 2000 fees and 1500 freelancers, the first 500 get two.
        r.set("CFP",
              QStringLiteral("FRL%1AAAAAAAAA").arg(k % size.freelancers, 4, 10, QLatin1Char('0')));
        r.set("LAUT_1", "A")
            .set("LAUT_2", "2006")
            .amount("LAUT_4", 1000 + k)
            .amount("LAUT_7", 1000);
        r.amount("LAUT_8", 200);
        fees << r;
    }
    txtest::writeExportFile(folder, FRONTE, fronte);
    // An office of fewer than ten companies has no agents, and the empty list is passed on all the
    // same.
    txtest::writeExportFile(folder, SOSTITUT, agents);
    txtest::writeExportFile(folder, ANAGPERC, payees);
    txtest::writeExportFile(folder, ANAGPARC, freelancers);
    txtest::writeExportFile(folder, PARCELLE, fees);
    txtest::writeExportFile(folder, QUADST, lines);
    txtest::writeExportFile(folder, QUADIP1, p1);
    txtest::writeExportFile(folder, QUADIP2, p2);
    txtest::writeExportFile(folder, QUADIP3, p3);
    txtest::writeExportFile(folder, QUADIP4, p4);
}

// Their order is also the order of the lists that readImportedRows returns, and so the order in
// which those rows are inserted again.
const char *const TABLES[] = {"FRONTESPIZIO", "ANAGSOSTITUTI", "PERCETTORI",  "PERCPARCELLE",
                              "QUADROLDIP1",  "QUADROLDIP2",   "QUADROLDIP3", "QUADROLDIP4",
                              "QUADROLAUT",   "QUADROST"};

QList<TableRows> readImportedRows(db::Database &database)
{
    return readRows(database, QList<const char *>(std::begin(TABLES), std::end(TABLES)));
}

QList<TableRows> readRows(db::Database &database, const QList<const char *> &tables)
{
    QList<TableRows> out;
    for (const char *table : tables) {
        sqlite3_stmt *stmt = nullptr;
        // A table name cannot be a bound parameter, so it is joined into the text.
        sqlite3_prepare_v2(database.handle(), (QByteArray("SELECT * FROM ") + table).constData(),
                           -1, &stmt, nullptr);
        TableRows t;
        const int n = sqlite3_column_count(stmt);
        QStringList names, marks;
        for (int i = 0; i < n; ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
            // The position serves bareInsertsByDeclaration, which groups rows by this column; it
            // stays -1 when no column has the name.
            if (name.compare(QLatin1String("CODAZI"), Qt::CaseInsensitive) == 0)
                t.codazi = i;
            names << QStringLiteral("\"%1\"").arg(name);
            marks << QStringLiteral("?");
        }
        // Columns are named in the order the SELECT returns them, which is the order of the values
        // in each row, so binding by position fits.
        t.insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(QString::fromLatin1(table), names.join(','), marks.join(','))
                       .toUtf8();
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QVariantList row;
            for (int i = 0; i < n; ++i) {
                // SQLite types each value rather than the column, so the type is asked again for
                // every field.
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER:
                    row << qlonglong(sqlite3_column_int64(stmt, i));
                    break;
                case SQLITE_FLOAT:
                    row << sqlite3_column_double(stmt, i);
                    break;
                case SQLITE_NULL:
                    row << QVariant();
                    break;
                default:
                    // Copied at once, as SQLite's pointer holds only until the next step. The
                    // bytes stay UTF-8, which spares a conversion when they are bound again.
                    row << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
                }
            }
            t.rows << row;
        }
        sqlite3_finalize(stmt);
        out << t;
    }
    return out;
}

namespace {

// Binds a row read by readRows to an insert of its table and runs it.
void insertRow(sqlite3 *conn, sqlite3_stmt *stmt, const QVariantList &row)
{
    // Fields count from 0, SQLite's parameters from 1.
    for (int i = 0; i < row.size(); ++i) {
        const QVariant &v = row[i];
        if (v.isNull())
            sqlite3_bind_null(stmt, i + 1);
        else if (v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(stmt, i + 1, v.toDouble());
        else {
            // Whatever is not null, whole or real is taken to be a QByteArray, as readRows stores
            // it; a row with another type would be misread here.
            const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
            // SQLITE_STATIC makes SQLite use the bytes without copying them, so the row must stay
            // unchanged until the step below has run.
            sqlite3_bind_text(stmt, i + 1, b.constData(), int(b.size()), SQLITE_STATIC);
        }
    }
    // A refused row is reported and the run goes on with the next one.
    if (sqlite3_step(stmt) != SQLITE_DONE)
        std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(conn));
    // The reset makes the statement ready for the next row, whose values replace all of these
    // bindings.
    sqlite3_reset(stmt);
}

sqlite3_stmt *prepareInsert(sqlite3 *conn, const TableRows &t)
{
    // The caller owns the statement and must finalize it.
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(conn, t.insert.constData(), -1, &stmt, nullptr);
    return stmt;
}

// Inserts every row of `table` through one statement of its own; returns how many.
qint64 insertTable(sqlite3 *conn, const TableRows &table)
{
    sqlite3_stmt *stmt = prepareInsert(conn, table);
    for (const QVariantList &row : table.rows)
        insertRow(conn, stmt, row);
    sqlite3_finalize(stmt);
    return table.rows.size();
}

} // namespace

double bareInserts(const QString &path, const QList<TableRows> &tables, qint64 &rows)
{
    sqlite3 *conn = nullptr;
    // Without the create flag the file must already exist.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &conn, SQLITE_OPEN_READWRITE, nullptr);
    QElapsedTimer timer;
    timer.start();
    // IMMEDIATE takes the write lock at the start instead of at the first insert.
    sqlite3_exec(conn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    rows = 0;
    for (const TableRows &t : tables)
        rows += insertTable(conn, t);
    sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr);
    // Covers preparing the statements, the inserts and the commit, but not opening or closing the
    // file.
    const double seconds = timer.nsecsElapsed() / 1e9;
    sqlite3_close_v2(conn);
    return seconds;
}

// Groups pointers to the rows before timing, so the rows of `tables` must stay in place until the
// end. The map is sorted, so declarations are committed in ascending order of code.
double bareInsertsByDeclaration(const QString &path, const TableRows &staged,
                                const QList<TableRows> &tables,
                                const QHash<QByteArray, QByteArray> &declarationOf, qint64 &rows,
                                int &commits)
{
    // Each table's rows by declaration.
    QMap<QByteArray, QList<QList<const QVariantList *>>> byDeclaration;
    for (int t = 0; t < tables.size(); ++t)
        for (const QVariantList &row : tables[t].rows) {
            // Rows of a table without a company code get the empty code, and so share a group.
            const QByteArray code =
                tables[t].codazi >= 0 ? row[tables[t].codazi].toByteArray() : QByteArray();
            // A code without an entry stands for itself. If `declarationOf` leads 302 to 020, the
            // agent's rows join those of company 020 and are committed with them.
            QList<QList<const QVariantList *>> &perTable =
                byDeclaration[declarationOf.value(code, code)];
            // Gives the group a slot for every table, even those it has no rows in, so that slot t
            // matches insert t below.
            perTable.resize(tables.size());
            perTable[t] << &row;
        }
    sqlite3 *conn = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &conn, SQLITE_OPEN_READWRITE, nullptr);
    QList<sqlite3_stmt *> inserts;
    // Prepared once and outside the timing, since each statement serves all the declarations.
    for (const TableRows &t : tables)
        inserts << prepareInsert(conn, t);
    QElapsedTimer timer;
    timer.start();
    rows = 0;
    sqlite3_exec(conn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // These rows count in `rows`, but their transaction is not counted in `commits`.
    rows += insertTable(conn, staged);
    sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr);
    commits = 0;
    for (const QList<QList<const QVariantList *>> &perTable : std::as_const(byDeclaration)) {
        sqlite3_exec(conn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int t = 0; t < perTable.size(); ++t)
            for (const QVariantList *row : perTable[t]) {
                insertRow(conn, inserts[t], *row);
                ++rows;
            }
        sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr);
        ++commits;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Finalized before closing, as sqlite3_close_v2 keeps the connection alive while statements
    // remain.
    for (sqlite3_stmt *stmt : std::as_const(inserts))
        sqlite3_finalize(stmt);
    sqlite3_close_v2(conn);
    return seconds;
}

} // namespace bench
