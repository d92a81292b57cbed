// A statement prepared once for a long run: values bound from its own buffers stay right when the
// next value is shorter, longer or not ASCII; a query is walked forward and may run again with new
// values; the errors are the layer's own; a closed database refuses it.
#include "db/database.h"
#include "db/prepared.h"
#include "other_connection.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using db::Database;
using db::DbError;
using db::Prepared;

namespace {

class PreparedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("Z7702007.MDB"));
        ASSERT_TRUE(
            dbtest::runElsewhere(path, "CREATE TABLE T (K TEXT COLLATE NOCASE NOT NULL, V, N REAL);"
                                       "CREATE UNIQUE INDEX T__CHIAVE ON T (K);"));
        database = Database::open(path);
    }
    void TearDown() override
    {
        if (database.isOpen())
            database.close();
    }

    int errorOf(const std::function<void()> &run)
    {
        try {
            run();
        } catch (const DbError &e) {
            return e.number();
        }
        return 0;
    }

    QTemporaryDir dir;
    QString path;
    Database database;
};

TEST_F(PreparedTest, EachRowKeepsTheValuesBoundForIt)
{
    // Each value is shorter or longer than the one bound before it in the same place, so a
    // buffer that kept a stale length or tail would show.
    struct Row
    {
        QString key;
        QVariant value;
    };
    const Row rows[] = {
        {QStringLiteral("A long key of many characters"), QStringLiteral("first value, long")},
        {QStringLiteral("B"), QStringLiteral("x")},
        {QStringLiteral("Città è perché"), QStringLiteral("€ 12,50")},
        {QStringLiteral("D"), QString()},
        {QStringLiteral("E"), QVariant()},
        {QStringLiteral("F"), QVariant(qint64(42))},
        {QStringLiteral("G"), QVariant(2.5)},
        {QStringLiteral("H"), QVariant(true)},
    };
    Prepared insert(database, QStringLiteral("INSERT INTO T (K, V) VALUES (?, ?)"));
    EXPECT_EQ(insert.parameterCount(), 2);
    for (const Row &row : rows) {
        insert.bind(1, row.key);
        insert.bind(2, row.value);
        EXPECT_EQ(insert.execute(), 1);
    }

    Prepared read(database, QStringLiteral("SELECT K, V, typeof(V) FROM T ORDER BY rowid"));
    for (const Row &row : rows) {
        ASSERT_TRUE(read.next());
        EXPECT_EQ(read.text(0), row.key);
        EXPECT_EQ(read.utf8(0), row.key.toUtf8());
        const QString type = read.text(2);
        if (!row.value.isValid()) {
            EXPECT_TRUE(read.isNull(1));
            EXPECT_TRUE(read.utf8(1).isNull());
            EXPECT_EQ(type, QLatin1String("null"));
        } else if (row.value.typeId() == QMetaType::QString) {
            // The empty text is stored as text, never as Null.
            EXPECT_EQ(type, QLatin1String("text")) << row.key.toStdString();
            EXPECT_FALSE(read.utf8(1).isNull()) << row.key.toStdString();
            EXPECT_EQ(read.value(1).toString(), row.value.toString());
        } else if (row.value.typeId() == QMetaType::Double) {
            EXPECT_EQ(type, QLatin1String("real"));
            EXPECT_EQ(read.real(1), row.value.toDouble());
        } else {
            EXPECT_EQ(type, QLatin1String("integer"));
            EXPECT_EQ(read.integer(1), row.value.toLongLong());
        }
    }
    EXPECT_FALSE(read.next());
}

TEST_F(PreparedTest, AQueryRunsAgainWithNewValuesEvenHalfWalked)
{
    for (const char *key : {"a1", "a2", "b1"})
        database.execute(QStringLiteral("INSERT INTO T (K, V) VALUES (?, 'v')"),
                         {QString::fromLatin1(key)});
    Prepared query(database,
                   QStringLiteral("SELECT K FROM T WHERE substr(K, 1, 1) = ? ORDER BY K"));
    query.bind(1, QStringLiteral("a"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.text(0), QLatin1String("a1"));
    // Binding ends the walk: the query starts over with the new value.
    query.bind(1, QStringLiteral("b"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.text(0), QLatin1String("b1"));
    EXPECT_FALSE(query.next());
    // Past its last row it runs again with the values it holds.
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.text(0), QLatin1String("b1"));
}

TEST_F(PreparedTest, ErrorsAreTheLayersOwnAndLeaveTheStatementUsable)
{
    EXPECT_EQ(errorOf([&] { Prepared(database, QStringLiteral("SELECT * FROM MISSING")); }),
              db::ErrTableNotFound);
    EXPECT_EQ(errorOf([&] { Prepared(database, QStringLiteral("SELEKT 1")); }), db::ErrSyntax);

    Prepared insert(database, QStringLiteral("INSERT INTO T (K, V, N) VALUES (?, ?, ?)"));
    insert.bind(1, QStringLiteral("key"));
    insert.bind(2, QStringLiteral("one"));
    insert.bind(3, 1.0);
    insert.execute();
    EXPECT_EQ(insert.lastInsertRowid(), 1);
    // The key differs only in case: the unique index compares without regard to it.
    insert.bind(1, QStringLiteral("KEY"));
    EXPECT_EQ(errorOf([&] { insert.execute(); }), db::ErrDuplicateKey);
    insert.bindNull(1);
    EXPECT_EQ(errorOf([&] { insert.execute(); }), db::ErrNullInKey);
    insert.bind(1, QStringLiteral("other"));
    EXPECT_EQ(insert.execute(), 1);
    EXPECT_EQ(insert.lastInsertRowid(), 2);
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 2);
}

TEST_F(PreparedTest, AClosedDatabaseRefusesItAndAnEmptyOneIsNotSet)
{
    Prepared query(database, QStringLiteral("SELECT count(*) FROM T"));
    database.close();
    EXPECT_EQ(errorOf([&] { query.next(); }), db::ErrObjectInvalid);
    EXPECT_EQ(errorOf([&] { query.bind(1, qint64(1)); }), db::ErrObjectInvalid);
    Prepared none;
    EXPECT_FALSE(none.isPrepared());
    EXPECT_EQ(errorOf([&] { none.execute(); }), db::ErrObjectNotSet);
}

} // namespace
