// The template as the programs see it: through the database layer, by table and index name.
#include "db/database.h"
#include "tests/support/temp_archive.h"

#include <gtest/gtest.h>

namespace {

// The indexes to try are read from the template itself, so a new one is covered without touching
// this test. Names have the form table, two underscores, index: "TABMIN_SG__CHIAVE1" is opened as
// table TABMIN_SG with index CHIAVE1. In LIKE a bare underscore matches any character, hence the
// escaped pair.
TEST(TemplateThroughLayer, EveryTableAndIndexOpensByItsName)
{
    txtest::TempArchive office;
    db::Database database = db::Database::open(office.templatePath());
    db::Recordset indexes = database.openQuery(QStringLiteral(
        "SELECT tbl_name, name FROM sqlite_master WHERE type = 'index' AND name LIKE '%!_!_%' "
        "ESCAPE '!' ORDER BY tbl_name, name"));
    int seen = 0;
    for (; !indexes.eof(); indexes.moveNext(), ++seen) {
        const QString table = indexes.text(QStringLiteral("tbl_name"));
        const QString index = indexes.text(QStringLiteral("name")).section(QStringLiteral("__"), 1);
        SCOPED_TRACE((table + QLatin1Char('.') + index).toStdString());
        db::Recordset rs = database.openTable(table);
        rs.setIndex(index);
        int walked = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            ++walked;
        // Walking in index order has to visit as many rows as the recordset counts, for empty
        // tables too, where both are 0.
        EXPECT_EQ(walked, rs.recordCount());
        rs.close();
    }
    // Without this floor the test would pass when the query matched no index and the loop never
    // ran.
    EXPECT_GT(seen, 20);
    database.close();
}

TEST(TemplateThroughLayer, CodesAreFoundAsTheWindowsSeekThem)
{
    txtest::TempArchive office;
    db::Database database = db::Database::open(office.templatePath());
    struct Case
    {
        const char *table, *index, *field;
        QVariantList key;
        const char *expected; // nullptr: no match
    };
    // Keys compare as text without regard to case: "rm" finds "RM", but "5" does not find "05",
    // because nothing pads the code or reads it as a number.
    const Case cases[] = {
        {"TABMIN_PROV", "CHIAVE", "codprov", {QStringLiteral("RM")}, "RM"},
        {"TABMIN_PROV", "CHIAVE", "codprov", {QStringLiteral("rm")}, "RM"},
        {"TABMIN_PROV", "CHIAVE", "codprov", {QStringLiteral("MB")}, nullptr},
        {"TABMIN_SF", "CHIAVE", "cod_tmsf", {QStringLiteral("05")}, "05"},
        {"TABMIN_SF", "CHIAVE", "cod_tmsf", {QStringLiteral("5")}, nullptr},
        {"TABMIN_SG", "CHIAVE1", "cod_tmsg", {QStringLiteral("087")}, "087"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2")
                         .arg(QLatin1String(c.table), c.key.first().toString())
                         .toStdString());
        db::Recordset rs = database.openTable(QLatin1String(c.table));
        rs.setIndex(QLatin1String(c.index));
        rs.seek(c.key);
        EXPECT_EQ(rs.noMatch(), c.expected == nullptr);
        // The field is read only where a match is expected, since a failed seek has no row to
        // show.
        if (c.expected) {
            EXPECT_EQ(rs.text(QLatin1String(c.field)), QLatin1String(c.expected));
        }
    }
    database.close();
}

} // namespace
