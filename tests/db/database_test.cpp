#include "db/database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using db::Database;
using db::DbError;
using db::Recordset;

namespace {

// A small database shaped like the suite's tables: text keys compared without regard to case, a
// unique key index and a plain one, and a table numbered by the database.
const char *kSchema = R"(
CREATE TABLE DICH (CODAZI TEXT COLLATE NOCASE NOT NULL, CFD TEXT COLLATE NOCASE NOT NULL,
                   NOME TEXT COLLATE NOCASE, IMPORTO NUMERIC);
CREATE UNIQUE INDEX DICH__CHIAVE ON DICH (CODAZI, CFD);
CREATE INDEX DICH__CHIAVE2 ON DICH (NOME);
CREATE TABLE CERT (SEQ INTEGER PRIMARY KEY AUTOINCREMENT, CODAZI TEXT COLLATE NOCASE NOT NULL,
                   CFP TEXT COLLATE NOCASE NOT NULL, NOTE TEXT COLLATE NOCASE DEFAULT 'N');
CREATE UNIQUE INDEX CERT__CHIAVE ON CERT (CODAZI, CFP, SEQ);
)";

class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("Z7702007.MDB"));
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        database = Database::open(path);
    }
    void TearDown() override
    {
        if (database.isOpen())
            database.close();
    }

    void addDich(const QString &codazi, const QString &cfd, const QVariant &nome)
    {
        database.execute(QStringLiteral("INSERT INTO DICH (CODAZI, CFD, NOME) VALUES (?, ?, ?)"),
                         {codazi, cfd, nome});
    }

    static QStringList walk(Recordset &rs, bool forward, const QString &field)
    {
        QStringList seen;
        if (forward) {
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                seen << rs.text(field);
        } else {
            for (rs.moveLast(); !rs.bof(); rs.movePrevious())
                seen << rs.text(field);
        }
        return seen;
    }

    QTemporaryDir dir;
    QString path;
    Database database;
};

int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const DbError &e) {
        return e.number();
    }
    return 0;
}

TEST_F(DatabaseTest, OpenRefusesMissingAndForeignFiles)
{
    EXPECT_EQ(errorOf([&] { Database::open(dir.filePath(QStringLiteral("none.MDB"))); }), 3024);
    EXPECT_EQ(errorOf([&] { Database::open(dir.path()); }), 3024);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.MDB"))))
        << "opening must never create a database";

    const QString damaged = dir.filePath(QStringLiteral("damaged.MDB"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_EQ(errorOf([&] { Database::open(damaged); }), 3343);
    EXPECT_FALSE(Database::inUse(damaged)) << "a failed open leaves no user behind";
}

TEST_F(DatabaseTest, LockFileMarksTheDatabaseInUse)
{
    const QString ldb = dir.filePath(QStringLiteral("Z7702007.LDB"));
    EXPECT_EQ(Database::lockFilePath(path), ldb);
    EXPECT_TRUE(QFile::exists(ldb));
    EXPECT_TRUE(Database::inUse(path));
    EXPECT_EQ(errorOf([&] { Database::open(path, true); }), 3045);

    Database second = Database::open(path); // a second shared user is welcome
    database.close();
    EXPECT_TRUE(Database::inUse(path));
    second.close();
    EXPECT_FALSE(Database::inUse(path));
    EXPECT_FALSE(QFile::exists(ldb)) << "the last user removes the lock file";

    Database exclusive = Database::open(path, true);
    EXPECT_EQ(errorOf([&] { Database::open(path); }), 3045);
    exclusive.close();
}

TEST_F(DatabaseTest, ClosingTwiceOrNothingGivesTheEngineNumbers)
{
    Recordset nothing;
    EXPECT_EQ(errorOf([&] { nothing.close(); }), 91);
    Recordset rs = database.openTable(QStringLiteral("DICH"));
    rs.close();
    EXPECT_EQ(errorOf([&] { rs.close(); }), 3420);
    EXPECT_EQ(errorOf([&] { rs.moveFirst(); }), 3420);

    Recordset open = database.openTable(QStringLiteral("DICH"));
    database.close();
    EXPECT_EQ(errorOf([&] { open.moveFirst(); }), 3420)
        << "closing the database closes its recordsets";
    EXPECT_EQ(errorOf([&] { database.close(); }), 3420);
    EXPECT_EQ(errorOf([] { Database().close(); }), 91);
}

TEST_F(DatabaseTest, SeekFindsExactKeysWithoutRegardToCase)
{
    addDich(QStringLiteral("001"), QStringLiteral("RSSMRA85T10A562S"), QStringLiteral("Rossi"));
    addDich(QStringLiteral("002"), QStringLiteral("01234567890     "), QStringLiteral("Bianchi"));
    Recordset rs = database.openTable(QStringLiteral("DICH"));
    rs.setIndex(QStringLiteral("CHIAVE"));

    rs.seek({QStringLiteral("001"), QStringLiteral("rssmra85t10a562s")});
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.text(QStringLiteral("nome")), QStringLiteral("Rossi"));

    rs.seek({QStringLiteral("002"), QStringLiteral("01234567890")});
    EXPECT_TRUE(rs.noMatch()) << "trailing blanks are part of the key";
    EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("NOME")); }), 3021);

    rs.seek({QStringLiteral("002"), QStringLiteral("01234567890     ")});
    EXPECT_FALSE(rs.noMatch());
    EXPECT_EQ(errorOf([&] { rs.setIndex(QStringLiteral("NOPE")); }), 3800);
    EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("NOPE")); }), 3265);
}

TEST_F(DatabaseTest, WalksFollowTheCurrentIndexBothWays)
{
    addDich(QStringLiteral("003"), QStringLiteral("C"), QStringLiteral("beta"));
    addDich(QStringLiteral("001"), QStringLiteral("B"), QVariant());
    addDich(QStringLiteral("002"), QStringLiteral("A"), QStringLiteral("Alfa"));
    addDich(QStringLiteral("001"), QStringLiteral("a"), QStringLiteral("BETA"));
    addDich(QStringLiteral("004"), QStringLiteral("D"), QVariant());
    Recordset rs = database.openTable(QStringLiteral("DICH"));

    EXPECT_EQ(walk(rs, true, QStringLiteral("CODAZI")),
              QStringList({"003", "001", "002", "001", "004"}))
        << "stored order without an index";
    rs.setIndex(QStringLiteral("CHIAVE"));
    EXPECT_EQ(walk(rs, true, QStringLiteral("CFD")), QStringList({"a", "B", "A", "C", "D"}));
    EXPECT_EQ(walk(rs, false, QStringLiteral("CFD")), QStringList({"D", "C", "A", "B", "a"}));
    // Nulls sort first and equal names keep the order they were stored in.
    rs.setIndex(QStringLiteral("CHIAVE2"));
    EXPECT_EQ(walk(rs, true, QStringLiteral("CFD")), QStringList({"B", "D", "A", "C", "a"}));
    EXPECT_EQ(walk(rs, false, QStringLiteral("CFD")), QStringList({"a", "C", "A", "D", "B"}));

    rs.moveLast();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), 3021);
    rs.movePrevious();
    EXPECT_EQ(rs.text(QStringLiteral("CFD")), QStringLiteral("a"));
    EXPECT_EQ(rs.recordCount(), 5);
}

TEST_F(DatabaseTest, EmptyTableIsAtBothEnds)
{
    Recordset rs = database.openTable(QStringLiteral("DICH"));
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("CODAZI")); }), 3021);
}

TEST_F(DatabaseTest, AddNewGivesSeqAtOnceAndNeverReusesIt)
{
    Recordset rs = database.openTable(QStringLiteral("CERT"));
    rs.setIndex(QStringLiteral("CHIAVE"));
    rs.addNew();
    const qint64 first = rs.value(QStringLiteral("SEQ")).toLongLong();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(rs.text(QStringLiteral("NOTE")), QStringLiteral("N")) << "column default";
    rs.setValue(QStringLiteral("CODAZI"), QStringLiteral("001"));
    rs.setValue(QStringLiteral("CFP"), QStringLiteral("X"));
    rs.update();

    rs.addNew();
    EXPECT_EQ(rs.value(QStringLiteral("SEQ")).toLongLong(), 2);
    rs.cancelUpdate();

    rs.seek({QStringLiteral("001"), QStringLiteral("X"), first});
    ASSERT_FALSE(rs.noMatch());
    rs.deleteRecord();
    EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("SEQ")); }), 3167);

    rs.addNew();
    EXPECT_EQ(rs.value(QStringLiteral("SEQ")).toLongLong(), 3)
        << "a number given once is never given again, even after a cancel and a delete";
    rs.setValue(QStringLiteral("CODAZI"), QStringLiteral("001"));
    rs.setValue(QStringLiteral("CFP"), QStringLiteral("Y"));
    rs.update();
    rs.moveToLastModified();
    EXPECT_EQ(rs.text(QStringLiteral("CFP")), QStringLiteral("Y"));
    EXPECT_EQ(rs.recordCount(), 1);
}

TEST_F(DatabaseTest, DuplicateKeyIsRefusedAndTheRowStaysInEdit)
{
    addDich(QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("x"));
    Recordset rs = database.openTable(QStringLiteral("DICH"));
    rs.setIndex(QStringLiteral("CHIAVE"));
    rs.addNew();
    rs.setValue(QStringLiteral("CODAZI"), QStringLiteral("001"));
    rs.setValue(QStringLiteral("CFD"), QStringLiteral("a"));
    EXPECT_EQ(errorOf([&] { rs.update(); }), 3022);
    EXPECT_EQ(rs.editMode(), db::EditMode::AddNew);
    rs.setValue(QStringLiteral("CFD"), QStringLiteral("B"));
    rs.update();
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(errorOf([&] { rs.update(); }), 3020);
}

TEST_F(DatabaseTest, PendingEditGuardDropsAFailedRowOnly)
{
    addDich(QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("x"));
    Recordset rs = database.openTable(QStringLiteral("DICH"));
    try {
        db::PendingEditGuard guard(rs);
        rs.addNew();
        rs.setValue(QStringLiteral("CODAZI"), QStringLiteral("001"));
        rs.setValue(QStringLiteral("CFD"), QStringLiteral("a"));
        rs.update(); // duplicate key: throws
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), 3022);
    }
    EXPECT_EQ(rs.editMode(), db::EditMode::None);
    {
        db::PendingEditGuard guard(rs);
        rs.addNew();
        rs.setValue(QStringLiteral("CODAZI"), QStringLiteral("002"));
        rs.setValue(QStringLiteral("CFD"), QStringLiteral("B"));
        rs.update();
    }
    EXPECT_EQ(rs.recordCount(), 2);
}

TEST_F(DatabaseTest, NullStaysDistinctFromEmptyText)
{
    addDich(QStringLiteral("001"), QStringLiteral("A"), QVariant());
    addDich(QStringLiteral("002"), QStringLiteral("B"), QString(""));
    Recordset rs = database.openQuery(QStringLiteral("SELECT * FROM DICH ORDER BY CODAZI"));
    EXPECT_TRUE(rs.value(QStringLiteral("nome")).isNull());
    EXPECT_EQ(rs.text(QStringLiteral("NOME")), QString());
    EXPECT_EQ(errorOf([&] { rs.number(QStringLiteral("IMPORTO")); }), 94);
    rs.moveNext();
    EXPECT_FALSE(rs.value(QStringLiteral("NOME")).isNull());

    rs.edit();
    rs.setValue(QStringLiteral("IMPORTO"), 1234.5);
    rs.update();
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("importo")), 1234.5);
    EXPECT_EQ(rs.text(QStringLiteral("importo")), QStringLiteral("1234,5"));
}

TEST_F(DatabaseTest, NumberFieldsTakeTextAsTheItalianSettingsReadIt)
{
    addDich(QStringLiteral("001"), QStringLiteral("A"), QVariant());
    Recordset rs = database.openTable(QStringLiteral("DICH"));
    struct Case
    {
        QString typed;
        QVariant stored;
    };
    const Case cases[] = {{QStringLiteral("1.234,50"), 1234.5},
                          {QStringLiteral("   12,5"), 12.5},
                          {QStringLiteral("-3"), -3.0},
                          {QStringLiteral("abc"), QStringLiteral("abc")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        rs.edit();
        rs.setValue(QStringLiteral("IMPORTO"), c.typed);
        rs.update();
        EXPECT_EQ(database.scalar(QStringLiteral("SELECT IMPORTO FROM DICH")), c.stored);
    }
    // Text fields keep what they are given, digits included.
    rs.edit();
    rs.setValue(QStringLiteral("NOME"), QStringLiteral("1,5"));
    rs.update();
    EXPECT_EQ(rs.text(QStringLiteral("NOME")), QStringLiteral("1,5"));
}

TEST_F(DatabaseTest, QueryRowsAreFixedWhenItOpens)
{
    for (const char *cfd : {"A", "B", "C"})
        addDich(QStringLiteral("001"), QString::fromLatin1(cfd), QVariant());
    Recordset rs =
        database.openQuery(QStringLiteral("SELECT * FROM DICH WHERE CODAZI = ? ORDER BY CFD"),
                           {QStringLiteral("001")});
    ASSERT_EQ(rs.recordCount(), 3);
    // Moving every row out of the selection, key column included, neither skips nor revisits.
    QStringList seen;
    for (; !rs.eof(); rs.moveNext()) {
        seen << rs.text(QStringLiteral("CFD"));
        rs.edit();
        rs.setValue(QStringLiteral("CODAZI"), QStringLiteral("009"));
        rs.setValue(QStringLiteral("CFD"), QStringLiteral("Z") + rs.text(QStringLiteral("CFD")));
        rs.update();
    }
    EXPECT_EQ(seen, QStringList({"A", "B", "C"}));
    EXPECT_EQ(
        database.scalar(QStringLiteral("SELECT count(*) FROM DICH WHERE CODAZI = '009'")).toInt(),
        3);

    // Rows deleted by others after the open are seen as deleted.
    Recordset again = database.openQuery(QStringLiteral("SELECT CFD FROM DICH ORDER BY CFD"));
    database.execute(QStringLiteral("DELETE FROM DICH WHERE CFD = ?"), {QStringLiteral("ZB")});
    again.moveNext();
    EXPECT_EQ(errorOf([&] { again.text(QStringLiteral("CFD")); }), 3167);
    again.moveNext();
    EXPECT_EQ(again.text(QStringLiteral("cfd")), QStringLiteral("ZC"));
}

TEST_F(DatabaseTest, TableWalkSeesItsOwnEditsAndDeletes)
{
    for (const char *cfd : {"A", "B", "C", "D"})
        addDich(QStringLiteral("001"), QString::fromLatin1(cfd), QVariant());
    Recordset rs = database.openTable(QStringLiteral("DICH"));
    rs.setIndex(QStringLiteral("CHIAVE"));
    QStringList seen;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        seen << rs.text(QStringLiteral("CFD"));
        if (rs.text(QStringLiteral("CFD")) == QLatin1String("B"))
            rs.deleteRecord();
    }
    EXPECT_EQ(seen, QStringList({"A", "B", "C", "D"}));
    EXPECT_EQ(rs.recordCount(), 3);
}

TEST_F(DatabaseTest, ValuesAreBoundNeverSpliced)
{
    const QString hostile = QStringLiteral("X' OR '1'='1");
    addDich(QStringLiteral("001"), QStringLiteral("A"), QVariant());
    EXPECT_EQ(database.execute(QStringLiteral("DELETE FROM DICH WHERE CFD = ?"), {hostile}), 0);
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT count(*) FROM DICH")).toInt(), 1);
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    {
        db::Transaction t(database);
        addDich(QStringLiteral("001"), QStringLiteral("A"), QVariant());
        {
            db::Transaction inner(database);
            addDich(QStringLiteral("002"), QStringLiteral("B"), QVariant());
        } // the inner step failed: only its rows go
        t.commit();
    }
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT count(*) FROM DICH")).toInt(), 1);
    try {
        db::Transaction t(database);
        addDich(QStringLiteral("003"), QStringLiteral("C"), QVariant());
        addDich(QStringLiteral("003"), QStringLiteral("c"), QVariant()); // duplicate: throws
        t.commit();
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), 3022);
    }
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT count(*) FROM DICH")).toInt(), 1);
    EXPECT_FALSE(database.inTransaction());
}

TEST_F(DatabaseTest, CompactWritesAWholeCopy)
{
    addDich(QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("x"));
    database.close();
    const QString target = dir.filePath(QStringLiteral("mdb2007.MDB"));
    Database::compact(path, target);
    Database copy = Database::open(target);
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT NOME FROM DICH")).toString(), QStringLiteral("x"));
    copy.close();
}

} // namespace
