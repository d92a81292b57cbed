// The walk of a column map and the shortcuts it takes: the places of the map's fields are found
// again whenever the recordset's fields change, a zero amount left out leaves the run's state as
// the full writers leave it, a leading number reads as vb::Val reads it, and a record is staged
// only into the run's open table.

#include "column_map.h"
#include "db/db_error.h"
#include "generation_run.h"
#include "record_engine.h"
#include "record_fixture.h"
#include "section_maps.h"
#include "telematic_records.h"
#include "telematic_state.h"
#include "tests/support/temp_archive.h"
#include "value_writers.h"
#include "vb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using txtest::field;

namespace {

class ColumnWalk : public txtest::RecordTest
{
protected:
    // The slots ST_LINE writes for the current row of `rs`, walked by the map walker, or by
    // reading every field by name; the error number that stopped the walk, 0 for none.
    QString walked(db::Recordset &rs, bool byName, int &error)
    {
        startE();
        error = 0;
        MapContext context;
        context.rs = &rs;
        context.row = 2;
        try {
            if (byName) {
                for (const Column &c : ST_LINE)
                    writeColumn(c, context);
            } else {
                writeColumns(ST_LINE, context);
            }
        } catch (const db::DbError &e) {
            error = e.number();
        }
        return RECORDCORRENTE.mid(HEADER_LENGTH);
    }
};

// The same map walked in turn over recordsets whose fields lie in other places, or lack one of
// the map's fields: every walk writes what reading each field by name writes.
TEST_F(ColumnWalk, PlacesFollowTheFieldsOfEachRecordset)
{
    txtest::addRow(QStringLiteral("QUADROST"),
                   {{QStringLiteral("CODAZI"), QStringLiteral("001")},
                    {QStringLiteral("CFD"), CFD},
                    {QStringLiteral("CFS"), CFD},
                    {QStringLiteral("ST_1"), QStringLiteral("200703")},
                    {QStringLiteral("ST_2"), 1500.5},
                    {QStringLiteral("ST_3"), 0.0},
                    {QStringLiteral("ST_4"), 0.0},
                    {QStringLiteral("ST_5"), 1500.5},
                    {QStringLiteral("ST_6"), 7.25},
                    {QStringLiteral("ST_7"), QStringLiteral("note")},
                    {QStringLiteral("ST_10"), QStringLiteral("1040")},
                    {QStringLiteral("ST_12"), QStringLiteral("1")},
                    {QStringLiteral("ST_13"), QStringLiteral("7")},
                    {QStringLiteral("ST_14"), QStringLiteral("20070316")},
                    {QStringLiteral("ST_15"), QStringLiteral("0")}});
    SWNONTRONCATI = 1;
    const struct
    {
        const char *name;
        const char *sql;
        int error; // of the walk, for a recordset without one of the map's fields
    } layouts[] = {
        {"every field", "SELECT * FROM QUADROST", 0},
        {"reversed",
         "SELECT ST_15, ST_14, ST_13, ST_12, ST_10, ST_7, ST_6, ST_5, ST_4, ST_3, ST_2, "
         "ST_1 FROM QUADROST",
         0},
        {"without ST_7",
         "SELECT ST_1, ST_2, ST_3, ST_4, ST_5, ST_6, ST_10, ST_12, ST_13, ST_14, ST_15 FROM "
         "QUADROST",
         db::ErrItemNotFound},
        {"every field again", "SELECT * FROM QUADROST", 0},
        {"in lower case",
         "SELECT st_14, st_1, st_2, st_3, st_4, st_5, st_6, st_7, st_10, st_12, "
         "st_13, st_15 FROM QUADROST",
         0},
    };
    QString full;
    for (const auto &l : layouts) {
        SCOPED_TRACE(l.name);
        db::Recordset rs = DATABASE.openQuery(QString::fromLatin1(l.sql));
        int nameError = 0, walkError = 0;
        const QString byName = walked(rs, true, nameError);
        const QString byWalk = walked(rs, false, walkError);
        EXPECT_EQ(byWalk, byName);
        EXPECT_EQ(walkError, l.error);
        EXPECT_EQ(nameError, l.error);
        if (l.error == 0) {
            if (full.isEmpty())
                full = byWalk;
            EXPECT_EQ(byWalk, full);
        }
        rs.close();
    }
    // The columns ST_LINE writes for the row, the zero amounts and the unticked box left out.
    EXPECT_EQ(full, QStringLiteral("ST002001          032007"
                                   "ST002002         1500,50"
                                   "ST002005         1500,50"
                                   "ST002006            7,25"
                                   "ST002008NOTE            "
                                   "ST0020091040            "
                                   "ST002010               1"
                                   "ST002011              07"
                                   "ST002012        16032007"));
}

// What the writers of amounts leave behind, through writeAmount as through CALCIMPORTI and the
// writer: the record, the value texts, the helper number and the run's list of wide amounts.
TEST_F(ColumnWalk, AnAmountWrittenOrLeftOutLeavesTheStateOfTheFullWriters)
{
    const double amounts[] = {0.0, -0.0, 0.004, -0.004, 0.5, -0.5, 12.34, -12.34, 1e15, 1e13};
    const ValueWriter writers[] = {SCRIVICAMPOPOS, SCRIVICAMPONONZERO, SCRIVICAMPONUM,
                                   SCRIVICAMPOTESTO};
    struct State
    {
        QString record, valorecampo, eccedente, escluse;
        double appoggio;
    };
    auto state = [] {
        return State{RECORDCORRENTE, VALORECAMPO, IMPORTOECCEDENTE,
                     DICHIARAZIONIESCLUSE.join(QLatin1Char('\n')), VALOREAPPOGGIO};
    };
    for (int notTruncated : {0, 1}) {
        for (const double amount : amounts) {
            for (size_t w = 0; w < std::size(writers); ++w) {
                for (const int width : {13, 4}) {
                    SCOPED_TRACE(testing::Message()
                                 << "truncated " << !notTruncated << " amount " << amount
                                 << " writer " << w << " width " << width);
                    SWNONTRONCATI = notTruncated;
                    auto run = [&](bool shortcut) {
                        startE();
                        DICHIARAZIONIESCLUSE.clear();
                        VALORECAMPO = QStringLiteral("before");
                        IMPORTOECCEDENTE = QStringLiteral("earlier");
                        VALOREAPPOGGIO = 99;
                        if (shortcut) {
                            writeAmount(writers[w], 1, QStringLiteral("2"), amount, width);
                        } else {
                            CALCIMPORTI(amount, width);
                            QString value = VALORECAMPO;
                            writers[w](1, QStringLiteral("2"), value);
                        }
                        return state();
                    };
                    const State full = run(false);
                    const State quick = run(true);
                    EXPECT_EQ(quick.record, full.record);
                    EXPECT_EQ(quick.valorecampo, full.valorecampo);
                    EXPECT_EQ(quick.eccedente, full.eccedente);
                    EXPECT_EQ(quick.escluse, full.escluse);
                    EXPECT_EQ(std::signbit(quick.appoggio), std::signbit(full.appoggio));
                    EXPECT_EQ(quick.appoggio, full.appoggio);
                }
            }
        }
    }
}

TEST_F(ColumnWalk, LeadingNumbersReadAsValReadsThem)
{
    const char *texts[] = {"",
                           "   ",
                           "0",
                           "0000",
                           "-0",
                           "+7",
                           "  150  ",
                           " 1 2 3",
                           "\t4\n5",
                           "12abc",
                           "abc12",
                           "- 5",
                           "--5",
                           "+-5",
                           "3.5",
                           ".5",
                           "5.",
                           "1,5",
                           "999999999999999",
                           "1234567890123456",
                           "0000000000000001",
                           "-999999999999999",
                           "99999999999999999999999"};
    for (const char *t : texts) {
        const QString text = QString::fromLatin1(t);
        double expected = 0;
        int expectedError = 0;
        try {
            expected = vb::Val(text);
        } catch (const vb::VbError &e) {
            expectedError = e.number();
        }
        double read = 0;
        int error = 0;
        try {
            read = leadingVal(text);
        } catch (const vb::VbError &e) {
            error = e.number();
        }
        EXPECT_EQ(error, expectedError) << t;
        EXPECT_EQ(read, expected) << t;
        EXPECT_EQ(std::signbit(read), std::signbit(expected)) << t;
    }
}

TEST_F(ColumnWalk, ARecordIsStagedOnlyIntoTheOpenStagingTable)
{
    startE();
    COMPONICAMPO(QStringLiteral("x"), 2, QStringLiteral("1"));
    AGGIUNGICAMPO();
    CHIUDIRECORD();
    ASSERT_EQ(staged().size(), 1);
    EXPECT_EQ(NSERVIZIO, 1);
    const QString record = staged().at(0);
    EXPECT_EQ(record.size(), RECORD_LENGTH);
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT SERVIZIO FROM SUPPMAGNETICO")),
              QVariant(QStringLiteral("00000000000000000001")));
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT CODAZI || CFD FROM SUPPMAGNETICO")),
              QVariant(QStringLiteral("001") + CFD));

    endStaging();
    int error = 0;
    try {
        stageRecord(record, 0);
    } catch (const db::DbError &e) {
        error = e.number();
    }
    EXPECT_EQ(error, db::ErrObjectInvalid);
    EXPECT_EQ(staged().size(), 1);
}

} // namespace
