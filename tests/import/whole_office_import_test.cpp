// A whole small office, every field of every export file written with a value of its own, imported
// and compared column by column with what each field's rule makes of it: a value stored in the
// wrong column, with the wrong type, or a row lost or added shows at once.
#include "full_import.h"
#include "import_fixture.h"

#include "common.h"
#include "tests/support/temp_archive.h"

#include <QDate>
#include <QMap>
#include <gtest/gtest.h>

#include <cstring>

using namespace payroll;
using namespace txtest;

namespace {

// The columns the run works out after loading (counters and section flags of the cover page);
// their own tests check them.
const char *const DERIVED[] = {"FR_43", "FR_44", "FR_45", "FR_46", "FR_64", "FR_65",
                               "FR_66", "FR_67", "FR_71", "FR_73", "FR_74", "FR_75"};

bool derived(const char *name)
{
    for (const char *d : DERIVED)
        if (std::strcmp(d, name) == 0)
            return true;
    return false;
}

bool shortCode(const ExportLayout &layout, const char *name)
{
    const ExportLayout *const parts[4] = {&QUADIP1, &QUADIP2, &QUADIP3, &QUADIP4};
    for (int p = 0; p < 4; ++p)
        if (parts[p] == &layout)
            for (const char *f : SHORT_CODE_FIELDS[p])
                if (std::strcmp(f, name) == 0)
                    return true;
    return false;
}

bool certificationPart(const ExportLayout &layout)
{
    return &layout == &QUADIP1 || &layout == &QUADIP2 || &layout == &QUADIP3 || &layout == &QUADIP4;
}

// One record of the export and the row it must become: the keys given, every other field filled
// with a value made from the record's number and the field's place, so that no two fields agree.
struct Written
{
    ExportRecord record;
    QVariantMap row; // column -> value as the import binds it
};

Written fill(const ExportLayout &layout, int n, const QMap<QString, QString> &given)
{
    Written w{ExportRecord(layout), {}};
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const ExportField &f = layout.fields[i];
        const QString name = QString::fromLatin1(f.name);
        if (given.contains(name)) {
            w.record.set(f.name, given.value(name));
            switch (f.rule) {
            case Rule::Code:
            case Rule::Date:
                w.row[name] = given.value(name).rightJustified(f.length, QLatin1Char('0'));
                break;
            case Rule::FiscalCode:
                w.row[name] = given.value(name).leftJustified(16);
                break;
            default:
                w.row[name] = given.value(name);
            }
            continue;
        }
        const int k = n * 1000 + int(i);
        switch (f.rule) {
        case Rule::Text:
        case Rule::AsRead: {
            // Lower case and an accented letter, which the import turns to capitals; a blank
            // inside the value, which it keeps.
            const QString text =
                (QChar(u'a' + (n + int(i)) % 26) + QStringLiteral("è %1").arg(k)).left(f.length);
            w.record.set(f.name, text);
            QString stored = text.toUpper();
            if (f.rule == Rule::AsRead)
                stored = stored.leftJustified(f.length);
            else
                stored = stored.trimmed();
            if (shortCode(layout, f.name) && stored.trimmed().size() < 11)
                stored.clear();
            w.row[name] = stored;
            break;
        }
        case Rule::Code: {
            const QString digits = QString::number(k).right(f.length);
            w.record.set(f.name, digits);
            w.row[name] = digits.rightJustified(f.length, QLatin1Char('0'));
            break;
        }
        case Rule::Date: {
            // A day of the calendar of its own for each field.
            const QString day = QDate(1950, 1, 1).addDays(k % 36500).toString("yyyyMMdd");
            w.record.set(f.name, day);
            w.row[name] = day;
            break;
        }
        case Rule::FiscalCode: {
            const QString code = QStringLiteral("FC%1").arg(k).left(f.length);
            w.record.set(f.name, code);
            w.row[name] = code.leftJustified(16);
            break;
        }
        case Rule::Amount: {
            // Amounts of the certifications stay positive, so that no code or month they govern
            // is cleared; elsewhere some are negative.
            const double value = (k + 0.25) * (!certificationPart(layout) && i % 4 == 0 ? -1 : 1);
            if (f.length >= 14) {
                w.record.amount(f.name, value);
                w.row[name] = value;
            } else {
                const QString digits = QString::number(k).right(f.length);
                w.record.set(f.name, digits);
                w.row[name] = digits.toDouble();
            }
            break;
        }
        case Rule::Count:
            w.record.set(f.name, QString::number(n + int(i)));
            w.row[name] = qint64(n + int(i));
            break;
        case Rule::Zero:
            w.row[name] = 0;
            break;
        case Rule::Constant:
            w.row[name] = QString::fromLatin1(f.constant);
            break;
        }
    }
    return w;
}

struct Table
{
    const ExportLayout *layout;
    QList<Written> records;
};

// The stored form of every compared column of every row, in the order the rows were added.
QStringList storedRows(db::Database &database, const char *table, const QStringList &columns)
{
    QStringList quoted;
    for (const QString &c : columns)
        quoted << QStringLiteral("quote(\"%1\")").arg(c);
    QStringList out;
    db::Recordset rs =
        database.openQuery(QStringLiteral("SELECT ") + quoted.join(',') + QStringLiteral(" FROM ") +
                           QString::fromLatin1(table) + QStringLiteral(" ORDER BY rowid"));
    for (; !rs.eof(); rs.moveNext()) {
        QStringList row;
        for (int i = 0; i < columns.size(); ++i)
            row << columns[i] + QLatin1Char('=') + rs.value(quoted[i]).toString();
        out << row.join(QLatin1Char('|'));
    }
    rs.close();
    return out;
}

} // namespace

TEST(WholeOfficeImport, EveryFieldOfEveryFileLandsInItsColumnWithItsType)
{
    TempArchive office;
    office.openYearDatabase();
    const QString cfd2 = QStringLiteral("22222222222");
    struct Key
    {
        const char *codazi;
        QString cfd, cfs, cfp;
    };
    QList<Table> tables = {{&FRONTE, {}},   {&SOSTITUT, {}}, {&ANAGPERC, {}}, {&ANAGPARC, {}},
                           {&PARCELLE, {}}, {&QUADST, {}},   {&QUADIP1, {}},  {&QUADIP2, {}},
                           {&QUADIP3, {}},  {&QUADIP4, {}}};
    auto add = [&](int table, int n, const QMap<QString, QString> &given) {
        tables[table].records << fill(*tables[table].layout, n, given);
    };
    add(0, 1, {{"CODAZI", "1"}, {"CFD", CFD_001}});
    add(0, 2, {{"CODAZI", "002"}, {"CFD", cfd2}});
    add(1, 3, {{"CODAZI", "005"}, {"CFS", CFS_005}, {"ASOST_10", "001"}});
    add(2, 4, {{"CODAZI", "001"}, {"CFP", PAYEE_A}, {"PERC_11", "D"}});
    add(2, 5, {{"CODAZI", "005"}, {"CFP", PAYEE_B}, {"PERC_11", "D"}});
    add(2, 6, {{"CODAZI", "002"}, {"CFP", PAYEE_D}, {"PERC_11", "D"}});
    add(3, 7, {{"CFP", FREE_P}});
    add(3, 8, {{"CFP", FREE_Q}});
    add(4, 9, {{"CODAZI", "001"}, {"CFD", CFD_001}, {"CFS", CFD_001}, {"CFP", FREE_P}});
    add(4, 10, {{"CODAZI", "005"}, {"CFD", CFD_001}, {"CFS", CFS_005}, {"CFP", FREE_Q}});
    add(4, 11, {{"CODAZI", "002"}, {"CFD", cfd2}, {"CFS", cfd2}, {"CFP", FREE_Q}});
    add(5, 12, {{"CODAZI", "001"}, {"CFD", CFD_001}, {"CFS", CFD_001}});
    add(5, 13, {{"CODAZI", "002"}, {"CFD", cfd2}, {"CFS", cfd2}});
    const Key certificationKeys[] = {{"001", CFD_001, CFD_001, PAYEE_A},
                                     {"005", CFD_001, CFS_005, PAYEE_B},
                                     {"002", cfd2, cfd2, PAYEE_D}};
    int n = 14;
    for (const Key &key : certificationKeys) {
        add(6, n++, {{"CODAZI", key.codazi}, {"CFD", key.cfd}, {"CFS", key.cfs}, {"CFP", key.cfp}});
        const QVariantMap &first = tables[6].records.last().row;
        for (int part = 7; part <= 9; ++part) {
            add(part, n++, {});
            for (const char *k : {"CODAZI", "CFD", "CFS", "CFP"})
                tables[part].records.last().row[k] = first.value(k);
        }
    }
    for (const Table &t : std::as_const(tables)) {
        QList<ExportRecord> records;
        for (const Written &w : t.records)
            records << w.record;
        writeExportFile(office.archive(), *t.layout, records);
    }

    {
        FullImport import(DATABASE, office.archive());
        ASSERT_TRUE(import.problems().isEmpty()) << import.problems().join('\n').toStdString();
        ImportListener quiet;
        import.run(quiet);
    }

    // The expected rows go through a table of the same columns, so that each value takes the
    // column's own type as the import's did.
    for (const Table &t : std::as_const(tables)) {
        const QString table = QString::fromLatin1(t.layout->table);
        SCOPED_TRACE(table.toStdString());
        QStringList columns = t.records.first().row.keys();
        columns.erase(std::remove_if(columns.begin(), columns.end(),
                                     [](const QString &c) { return derived(qPrintable(c)); }),
                      columns.end());
        DATABASE.execute(QStringLiteral("DROP TABLE IF EXISTS temp.EXPECTED"));
        DATABASE.execute(QStringLiteral("CREATE TEMP TABLE EXPECTED AS SELECT * FROM ") + table +
                         QStringLiteral(" WHERE 0"));
        QStringList quotedColumns, marks;
        for (const QString &c : std::as_const(columns)) {
            quotedColumns << QLatin1Char('"') + c + QLatin1Char('"');
            marks << QStringLiteral("?");
        }
        for (const Written &w : t.records) {
            QVariantList values;
            for (const QString &c : std::as_const(columns))
                values << w.row.value(c);
            DATABASE.execute(QStringLiteral("INSERT INTO temp.EXPECTED (") +
                                 quotedColumns.join(',') + QStringLiteral(") VALUES (") +
                                 marks.join(',') + QLatin1Char(')'),
                             values);
        }
        const QStringList expected = storedRows(DATABASE, "temp.EXPECTED", columns);
        const QStringList stored = storedRows(DATABASE, t.layout->table, columns);
        ASSERT_EQ(stored.size(), t.records.size());
        for (int r = 0; r < stored.size(); ++r) {
            const QStringList want = expected[r].split('|'), got = stored[r].split('|');
            for (int c = 0; c < want.size(); ++c)
                EXPECT_EQ(got[c].toStdString(), want[c].toStdString()) << "row " << r + 1;
        }
    }
}
