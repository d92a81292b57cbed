#pragma once

// A year database made from a schema through a connection of its own, as the tool that makes the
// template does, then opened by the test; and the number of the error a call raises.

#include "db/database.h"
#include "other_connection.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace dbtest {

// The number of the database error `run` raises, 0 when it raises none.
inline int errorOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const db::DbError &e) {
        return e.number();
    }
    return 0;
}

class SchemaDatabase : public ::testing::Test
{
protected:
    explicit SchemaDatabase(const char *schema) : schema(schema) {}
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("Z7702007.MDB"));
        ASSERT_TRUE(runElsewhere(path, schema));
        database = db::Database::open(path);
    }
    void TearDown() override
    {
        if (database.isOpen())
            database.close();
    }

    const char *const schema;
    QTemporaryDir dir;
    QString path;
    db::Database database;
};

} // namespace dbtest
