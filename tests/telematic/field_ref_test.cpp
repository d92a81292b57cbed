// A map's field read trimmed: from the stored bytes of a text, from the text otherwise, always
// what vb::Trim of the field's text gives.

#include "column_map.h"
#include "db/database.h"
#include "db/db_error.h"
#include "vb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// V has no declared type, so each value keeps the storage type it was written with.
const char *kSchema = R"(
CREATE TABLE T (K INTEGER PRIMARY KEY, V);
INSERT INTO T (V) VALUES ('1'), ('  1  '), (' 1'), ('1 '), ('01'), ('0'), ('00'), (' 00 '), ('');
INSERT INTO T (V) VALUES ('   '), (' città già '), ('	1'), (NULL), (1), (0), (1.0), (0.5);
INSERT INTO T (V) VALUES (X'31'), (X''), ('1 2');
)";

TEST(FieldRefTrimmed, IsTheTrimmedTextOfEveryStoredValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Z7702007.MDB"));
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    db::Database database = db::Database::open(path);
    db::Recordset rs = database.openQuery(QStringLiteral("SELECT * FROM T ORDER BY K"));
    const int place = rs.fieldIndex("V");
    int rows = 0;
    for (; !rs.eof(); rs.moveNext(), ++rows) {
        const QString expected = vb::Trim(rs.fieldText(place));
        SCOPED_TRACE(expected.toStdString());
        // By place, by name, and from an edit's buffer.
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(way);
            if (way == 2)
                rs.edit();
            const FieldRef field{rs, "V", way == 1 ? -1 : place};
            const QString trimmed = field.trimmed();
            EXPECT_EQ(trimmed, expected);
            EXPECT_EQ(trimmed.isNull(), expected.isNull());
            for (const char *ascii : {"1", "0", "00", ""})
                EXPECT_EQ(field.trimmedIs(ascii), expected == QLatin1String(ascii)) << ascii;
            if (way == 2)
                rs.cancelUpdate();
        }
    }
    EXPECT_EQ(rows, 20);
    // Without a current row it raises what the text raises.
    const FieldRef field{rs, "V", place};
    int error = 0;
    try {
        field.trimmed();
    } catch (const db::DbError &e) {
        error = e.number();
    }
    EXPECT_EQ(error, db::ErrNoCurrentRecord);
    rs.close();
    database.close();
}

} // namespace
