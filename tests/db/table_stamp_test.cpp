/*
 * Checks the stamp a database gives for one table: it has to stay equal while nothing can have
 * touched that table, and differ after each change listed here. Every test starts from a file that
 * a separate connection made from the schema and that is then opened here. A test takes a stamp of
 * WORK, does something, and compares a second stamp with the first. DICH is the other table,
 * written to show that changes made here to it do not count against WORK.
 */
#include "db/database.h"
#include "db/prepared.h"
#include "other_connection.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <sqlite3.h>

using db::Database;

namespace {

// WORK starts with rows A and B so that the cases that change A or delete B hit a real row; a
// statement that matched nothing would say nothing about the stamp. DICH needs its row 001 for the
// update in the first test.
const char *kSchema = R"(
CREATE TABLE WORK (CFD TEXT COLLATE NOCASE, CAMPO TEXT COLLATE NOCASE);
CREATE TABLE DICH (CODAZI TEXT COLLATE NOCASE, NOME TEXT COLLATE NOCASE);
INSERT INTO WORK VALUES ('A', 'uno'), ('B', 'due');
INSERT INTO DICH VALUES ('001', 'ALFA');
)";

// The members are public because the lambdas in the table of changes reach them through a
// TableStamp reference. Inside the tests the plain name means this fixture, so the stamp type is
// written db::TableStamp.
class TableStamp : public ::testing::Test
{
public:
    void SetUp() override { fresh(); }

    // A new database of the schema, open.
    void fresh()
    {
        if (database.isOpen())
            database.close();
        // Replacing the folder object removes the former folder with the file in it, which is why
        // the database on that file is closed first.
        dir = std::make_unique<QTemporaryDir>();
        path = dir->filePath(QStringLiteral("Z7702007.MDB"));
        ASSERT_TRUE(dbtest::runElsewhere(path, kSchema));
        database = Database::open(path);
    }
    void TearDown() override
    {
        // The test of the closed database closes it itself, so it may no longer be open here.
        if (database.isOpen())
            database.close();
    }

    // A statement run by another program on the same file.
    void elsewhere(const char *sql) { ASSERT_TRUE(dbtest::runElsewhere(path, sql)); }

    // Declared before the database, hence destroyed after it: the folder outlasts whatever is open
    // in it.
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    Database database;
};

TEST_F(TableStamp, StaysWhileOnlyOtherTablesAreWrittenHere)
{
    const db::TableStamp before = database.tableStamp(QStringLiteral("WORK"));
    ASSERT_TRUE(before.known());
    {
        db::Transaction transaction(database);
        database.execute(QStringLiteral("INSERT INTO DICH VALUES (?, ?)"),
                         {QStringLiteral("002"), QStringLiteral("BETA")});
        database.execute(QStringLiteral("UPDATE DICH SET NOME = ? WHERE CODAZI = ?"),
                         {QStringLiteral("GAMMA"), QStringLiteral("001")});
        database.execute(QStringLiteral("DELETE FROM DICH WHERE CODAZI = ?"),
                         {QStringLiteral("002")});
        // Asked while the writes to DICH are still uncommitted; the comparison at the end of the
        // test asks again after the commit.
        EXPECT_EQ(database.tableStamp(QStringLiteral("WORK")), before);
        transaction.commit();
    }
    db::Recordset dich = database.openTable(QStringLiteral("DICH"));
    dich.addNew();
    dich.setValue(QStringLiteral("CODAZI"), QStringLiteral("003"));
    dich.update();
    dich.close();
    // Reading WORK itself, to the last row, must leave its stamp alone too.
    db::Prepared read(database, QStringLiteral("SELECT CAMPO FROM WORK"));
    while (read.next()) {
    }
    // The name as the program spells it, in any case.
    EXPECT_EQ(database.tableStamp(QStringLiteral("work")), before);
}

TEST_F(TableStamp, MovesWithEveryWayTheTableCanChange)
{
    // A DELETE with no WHERE is a case apart from the delete of one row: SQLite can empty a table
    // without visiting its rows, and then does not call the update hook for them.
    const struct
    {
        const char *name;
        std::function<void(TableStamp &)> change;
    } cases[] = {
        {"a row added",
         [](TableStamp &t) {
             t.database.execute(QStringLiteral("INSERT INTO WORK VALUES (?, ?)"),
                                {QStringLiteral("C"), QStringLiteral("tre")});
         }},
        {"a row changed",
         [](TableStamp &t) {
             t.database.execute(QStringLiteral("UPDATE WORK SET CAMPO = ? WHERE CFD = ?"),
                                {QStringLiteral("x"), QStringLiteral("A")});
         }},
        {"a row deleted",
         [](TableStamp &t) {
             t.database.execute(QStringLiteral("DELETE FROM WORK WHERE CFD = ?"),
                                {QStringLiteral("B")});
         }},
        {"the table emptied at once",
         [](TableStamp &t) { t.database.execute(QStringLiteral("DELETE FROM WORK")); }},
        {"the table made again",
         [](TableStamp &t) {
             t.database.execute(QStringLiteral("DROP TABLE WORK"));
             t.database.execute(QStringLiteral("CREATE TABLE WORK (CFD TEXT, CAMPO TEXT)"));
         }},
        {"a row added through a recordset",
         [](TableStamp &t) {
             db::Recordset work = t.database.openTable(QStringLiteral("WORK"));
             work.addNew();
             work.setValue(QStringLiteral("CFD"), QStringLiteral("D"));
             work.update();
             work.close();
         }},
        {"the table written by another program",
         [](TableStamp &t) { t.elsewhere("DELETE FROM WORK WHERE CFD = 'A'"); }},
        // Another program's commit tells nothing of which table it wrote.
        {"another table written by another program",
         [](TableStamp &t) { t.elsewhere("INSERT INTO DICH VALUES ('009', 'ZETA')"); }},
        {"the database opened again",
         [](TableStamp &t) {
             // The rows are the same before and after; what differs is the opening, and a stamp
             // must not carry over from one to the next.
             t.database.close();
             t.database = Database::open(t.path);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file and its own first stamp, so a change made by an earlier case
        // cannot make a later one pass.
        fresh();
        const db::TableStamp before = database.tableStamp(QStringLiteral("WORK"));
        c.change(*this);
        EXPECT_FALSE(database.tableStamp(QStringLiteral("WORK")) == before);
    }
}

TEST_F(TableStamp, AClosedDatabaseHasNoStamp)
{
    const db::TableStamp open = database.tableStamp(QStringLiteral("WORK"));
    database.close();
    const db::TableStamp closed = database.tableStamp(QStringLiteral("WORK"));
    EXPECT_FALSE(closed.known());
    // Like a NaN, an unknown stamp differs even from itself, so comparing two of them can never be
    // read as "nothing changed".
    EXPECT_FALSE(closed == closed);
    EXPECT_FALSE(closed == open);
    // A database that was never opened answers as a closed one does.
    EXPECT_FALSE(Database().tableStamp(QStringLiteral("WORK")).known());
}

} // namespace
