// Reading a recordset's fields by their place: the place is the field's position among the
// recordset's fields, found as the readings by name find it, and every reading by place gives
// what the reading by name gives, errors included.

#include "db/database.h"
#include "schema_database.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using db::Database;
using db::DbError;
using db::Recordset;

using dbtest::errorOf;

namespace {

const char *kSchema = R"(
CREATE TABLE CERT (CODAZI TEXT COLLATE NOCASE NOT NULL, CFP TEXT COLLATE NOCASE NOT NULL,
                   NOTE TEXT COLLATE NOCASE DEFAULT 'N', IMPORTO NUMERIC, TESTO TEXT);
CREATE UNIQUE INDEX CERT__CHIAVE ON CERT (CODAZI, CFP);
INSERT INTO CERT VALUES ('001', 'AAA', 'prima', 12.5, '3,25');
INSERT INTO CERT VALUES ('001', 'BBB', NULL, NULL, 'due');
)";

class RecordsetPlaces : public dbtest::SchemaDatabase
{
protected:
    RecordsetPlaces() : SchemaDatabase(kSchema) {}
};

// Every field of every row, as text, number and value, by place and by name, on a table walked
// by its index and on a query that names its fields in another order and case.
TEST_F(RecordsetPlaces, ReadingsByPlaceAreTheReadingsByName)
{
    Recordset table = database.openTable(QStringLiteral("CERT"));
    table.setIndex(QStringLiteral("CHIAVE"));
    Recordset query = database.openQuery(
        QStringLiteral("SELECT testo, Importo, NOTE, CFP FROM CERT ORDER BY CFP"));
    for (Recordset *rs : {&table, &query}) {
        const QStringList names = rs->fieldNames();
        int rows = 0;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext(), ++rows) {
            for (const char *field : {"CFP", "note", "IMPORTO", "Testo"}) {
                SCOPED_TRACE(field);
                const int place = rs->fieldIndex(field);
                ASSERT_GE(place, 0);
                EXPECT_EQ(names.at(place).compare(QLatin1String(field), Qt::CaseInsensitive), 0);
                EXPECT_EQ(rs->fieldValue(place), rs->value(field));
                EXPECT_EQ(rs->fieldText(place), rs->text(field));
                double byName = 0;
                const int nameError = errorOf([&] { byName = rs->number(field); });
                double byPlace = 0;
                EXPECT_EQ(errorOf([&] { byPlace = rs->fieldNumber(place); }), nameError);
                if (nameError == 0) {
                    EXPECT_EQ(byPlace, byName);
                }
            }
        }
        EXPECT_EQ(rows, 2);
    }
}

TEST_F(RecordsetPlaces, MissingFieldsPlacesOutOfRangeAndNullNumbersRaise)
{
    Recordset rs = database.openTable(QStringLiteral("CERT"));
    rs.setIndex(QStringLiteral("CHIAVE"));
    rs.seek({QStringLiteral("001"), QStringLiteral("BBB")});
    ASSERT_FALSE(rs.noMatch());
    const int fields = int(rs.fieldNames().size());
    EXPECT_EQ(errorOf([&] { rs.fieldIndex("NESSUNO"); }), db::ErrItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.fieldValue(-1); }), db::ErrItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.fieldValue(fields); }), db::ErrItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.fieldNumber(rs.fieldIndex("IMPORTO")); }), db::ErrInvalidUseOfNull);
    EXPECT_EQ(rs.fieldText(rs.fieldIndex("IMPORTO")), QString());
    rs.close();
    EXPECT_EQ(errorOf([&] { rs.fieldValue(0); }), db::ErrObjectInvalid);
    EXPECT_EQ(errorOf([] { Recordset().fieldValue(0); }), db::ErrObjectNotSet);
}

// A new row is read from what the program has set so far, by place as by name.
TEST_F(RecordsetPlaces, ANewRowIsReadFromItsBuffer)
{
    Recordset rs = database.openTable(QStringLiteral("CERT"));
    rs.addNew();
    rs.setValue(QStringLiteral("CFP"), QStringLiteral("CCC"));
    EXPECT_EQ(rs.fieldText(rs.fieldIndex("CFP")), QStringLiteral("CCC"));
    EXPECT_EQ(rs.fieldText(rs.fieldIndex("NOTE")), rs.text("NOTE"));
    rs.cancelUpdate();
}

} // namespace
