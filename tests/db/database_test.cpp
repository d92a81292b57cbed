#include "db/database.h"
#include "db/prepared.h"
#include "other_connection.h"
#include "schema_database.h"
#include "tests/support/child_process.h"
#include "tests/support/other_write_in_progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>

using db::Database;
using db::DbError;
using db::Recordset;

using dbtest::errorOf;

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
CREATE TABLE SOST (IDENTITA INTEGER PRIMARY KEY AUTOINCREMENT,
                   CODAZI TEXT COLLATE NOCASE NOT NULL, NOME TEXT COLLATE NOCASE,
                   IMPORTO REAL DEFAULT 0);
CREATE UNIQUE INDEX SOST__CHIAVE ON SOST (CODAZI);
)";

class DatabaseTest : public dbtest::SchemaDatabase
{
protected:
    DatabaseTest() : SchemaDatabase(kSchema) {}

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
};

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

// The same query text opened again reads what the schema holds now: a column added since, by
// this program or by another one, is there, and one table's columns never stand for another's.
TEST_F(DatabaseTest, QueryOpenedAgainFollowsTheSchema)
{
    addDich(QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("Rossi"));
    const QString sql = QStringLiteral("SELECT * FROM DICH WHERE CODAZI = ?");
    Recordset before = database.openQuery(sql, {QStringLiteral("001")});
    EXPECT_FALSE(before.hasField(QStringLiteral("EXTRA")));

    database.execute(QStringLiteral("ALTER TABLE DICH ADD COLUMN EXTRA TEXT DEFAULT 'x'"));
    Recordset after = database.openQuery(sql, {QStringLiteral("001")});
    ASSERT_TRUE(after.hasField(QStringLiteral("EXTRA")));
    EXPECT_EQ(after.text(QStringLiteral("extra")), QStringLiteral("x"));
    EXPECT_EQ(after.text(QStringLiteral("NOME")), QStringLiteral("Rossi"));
    // The recordset opened earlier keeps the columns it opened with.
    EXPECT_EQ(before.text(QStringLiteral("NOME")), QStringLiteral("Rossi"));

    ASSERT_TRUE(dbtest::runElsewhere(path, "ALTER TABLE DICH ADD COLUMN LATER TEXT DEFAULT 'y'"));
    Recordset third = database.openQuery(sql, {QStringLiteral("001")});
    ASSERT_TRUE(third.hasField(QStringLiteral("LATER")));
    EXPECT_EQ(third.text(QStringLiteral("LATER")), QStringLiteral("y"));
    third.edit();
    third.setValue(QStringLiteral("LATER"), QStringLiteral("z"));
    third.update();
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT LATER FROM DICH")).toString(),
              QStringLiteral("z"));
}

// A field named by a constant text reads as by its name in a string, also when the same buffer
// names another field next time.
TEST_F(DatabaseTest, FieldsNamedByConstantTexts)
{
    addDich(QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("Rossi"));
    database.execute(QStringLiteral("UPDATE DICH SET IMPORTO = ?"), {1234.5});
    Recordset rs = database.openQuery(QStringLiteral("SELECT * FROM DICH"));
    EXPECT_EQ(rs.text("nome"), QStringLiteral("Rossi"));
    EXPECT_EQ(rs.text("IMPORTO"), QStringLiteral("1234,5"));
    EXPECT_EQ(rs.number("IMPORTO"), 1234.5);
    EXPECT_EQ(rs.value("CFD").toString(), QStringLiteral("A"));
    char name[16];
    const struct
    {
        const char *field;
        const char *text;
    } cases[] = {{"CODAZI", "001"}, {"CFD", "A"}, {"NOME", "Rossi"}, {"CODAZI", "001"}};
    for (const auto &c : cases) {
        std::strcpy(name, c.field);
        EXPECT_EQ(rs.text(name), QString::fromLatin1(c.text)) << c.field;
    }
    std::strcpy(name, "NOPE");
    EXPECT_EQ(errorOf([&] { rs.text(name); }), 3265);
    rs.edit();
    rs.setValue(QStringLiteral("NOME"), QVariant());
    EXPECT_EQ(errorOf([&] { rs.number("NOME"); }), 94);
    EXPECT_EQ(rs.text("NOME"), QString());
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

// A walk reads rows ahead of where it stands; whatever is written meanwhile, by whom, shows as the
// walk reaches it, in both directions and inside a transaction as well as outside.
TEST_F(DatabaseTest, WalkSeesWhatIsWrittenWhileItGoes)
{
    enum Writer { ThisConnection, OtherRecordset, OtherProgram };
    enum Change { Rename, Delete, Insert, MoveKey };
    const struct
    {
        const char *name;
        Writer writer;
        Change change;
        bool forward;
        bool inTransaction;
    } cases[] = {
        {"a statement renames a row ahead", ThisConnection, Rename, true, false},
        {"a statement deletes a row ahead", ThisConnection, Delete, true, false},
        {"a statement adds a row ahead", ThisConnection, Insert, true, false},
        {"a statement moves a row's key behind the walk", ThisConnection, MoveKey, true, false},
        {"a statement renames, inside a transaction", ThisConnection, Rename, true, true},
        {"a statement adds, inside a transaction", ThisConnection, Insert, true, true},
        {"a statement adds, walking backwards", ThisConnection, Insert, false, false},
        {"another recordset renames a row ahead", OtherRecordset, Rename, true, false},
        {"another recordset renames, inside a transaction", OtherRecordset, Rename, true, true},
        {"another program renames a row ahead", OtherProgram, Rename, true, false},
        {"another program deletes a row ahead", OtherProgram, Delete, true, false},
        {"another program adds a row ahead", OtherProgram, Insert, true, false},
        {"another program adds, walking backwards", OtherProgram, Insert, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        database.execute(QStringLiteral("DELETE FROM DICH"));
        QStringList expected;
        {
            db::Transaction rows(database);
            for (int i = 1; i <= 40; ++i) {
                const QString code = QString::number(i).rightJustified(3, QLatin1Char('0'));
                addDich(code, QStringLiteral("A"), QStringLiteral("n") + code);
                expected << QStringLiteral("n") + code;
            }
            rows.commit();
        }
        // The walk stands on its fifth row, a few rows after it already read; the change touches
        // one of those.
        const QString target = c.forward ? QStringLiteral("007") : QStringLiteral("034");
        std::unique_ptr<db::Transaction> transaction;
        if (c.inTransaction)
            transaction = std::make_unique<db::Transaction>(database);
        Recordset rs = database.openTable(QStringLiteral("DICH"));
        rs.setIndex(QStringLiteral("CHIAVE"));
        QStringList seen;
        if (c.forward)
            rs.moveFirst();
        else
            rs.moveLast();
        for (int i = 0; i < 4; ++i) {
            seen << rs.text(QStringLiteral("NOME"));
            c.forward ? rs.moveNext() : rs.movePrevious();
        }
        if (!c.forward)
            std::reverse(expected.begin(), expected.end());
        const int at = int(expected.indexOf(QStringLiteral("n") + target));

        QString sql;
        QVariantList params;
        switch (c.change) {
        case Rename:
            sql = QStringLiteral("UPDATE DICH SET NOME = ? WHERE CODAZI = ?");
            params = {QStringLiteral("renamed"), target};
            expected[at] = QStringLiteral("renamed");
            break;
        case Delete:
            sql = QStringLiteral("DELETE FROM DICH WHERE CODAZI = ?");
            params = {target};
            expected.removeAt(at);
            break;
        case Insert:
            sql = QStringLiteral("INSERT INTO DICH (CODAZI, CFD, NOME) VALUES (?, ?, ?)");
            params = {target, QStringLiteral("B"), QStringLiteral("added")};
            expected.insert(c.forward ? at + 1 : at, QStringLiteral("added"));
            break;
        case MoveKey:
            sql = QStringLiteral("UPDATE DICH SET CODAZI = ? WHERE CODAZI = ?");
            params = {QStringLiteral("000"), target};
            expected.removeAt(at);
            break;
        }
        if (c.writer == ThisConnection) {
            database.execute(sql, params);
        } else if (c.writer == OtherRecordset) {
            Recordset other = database.openTable(QStringLiteral("DICH"));
            other.setIndex(QStringLiteral("CHIAVE"));
            other.seek({target});
            ASSERT_FALSE(other.noMatch());
            other.edit();
            other.setValue(QStringLiteral("NOME"), QStringLiteral("renamed"));
            other.update();
            other.close();
        } else {
            Database program = Database::open(path);
            program.execute(sql, params);
            program.close();
        }
        for (; c.forward ? !rs.eof() : !rs.bof(); c.forward ? rs.moveNext() : rs.movePrevious())
            seen << rs.text(QStringLiteral("NOME"));
        EXPECT_EQ(seen, expected);
        rs.close();
        if (transaction)
            transaction->commit();
    }
}

// A query keeps the rows it found when it opened, but reads each as it stands when the walk gets
// there, though the rows near its start were read with the open.
TEST_F(DatabaseTest, QueryWalkReadsRowsAsTheyStandWhenReached)
{
    const struct
    {
        const char *name;
        const char *sql;
        bool otherProgram;
        const char *third; // what the third row reads, nullptr when it is gone
    } cases[] = {
        {"a statement renames", "UPDATE DICH SET NOME = 'renamed' WHERE CODAZI = '003'", false,
         "renamed"},
        {"a statement deletes", "DELETE FROM DICH WHERE CODAZI = '003'", false, nullptr},
        {"another program renames", "UPDATE DICH SET NOME = 'renamed' WHERE CODAZI = '003'", true,
         "renamed"},
        {"a new row stays out", "INSERT INTO DICH (CODAZI, CFD, NOME) VALUES ('002', 'B', 'new')",
         false, "003"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        database.execute(QStringLiteral("DELETE FROM DICH"));
        for (const char *code : {"001", "002", "003", "004"})
            addDich(QString::fromLatin1(code), QStringLiteral("A"), QString::fromLatin1(code));
        Recordset rs = database.openQuery(QStringLiteral("SELECT * FROM DICH ORDER BY CODAZI"));
        rs.moveNext();
        if (c.otherProgram) {
            Database program = Database::open(path);
            program.execute(QString::fromLatin1(c.sql));
            program.close();
        } else {
            database.execute(QString::fromLatin1(c.sql));
        }
        rs.moveNext();
        if (c.third) {
            EXPECT_EQ(rs.text(QStringLiteral("NOME")), QString::fromLatin1(c.third));
        }
        else
            EXPECT_EQ(errorOf([&] { rs.text(QStringLiteral("NOME")); }), 3167);
        rs.moveNext();
        EXPECT_EQ(rs.text(QStringLiteral("NOME")), QStringLiteral("004"));
        rs.moveNext();
        EXPECT_TRUE(rs.eof());
        rs.close();
    }
}

// Rows a transaction wrote and then took back vanish from a walk that had already read them.
TEST_F(DatabaseTest, WalkForgetsRowsOfATransactionRolledBack)
{
    for (const char *code : {"001", "002", "003", "004", "005", "006"})
        addDich(QString::fromLatin1(code), QStringLiteral("A"), QString::fromLatin1(code));
    const struct
    {
        const char *name;
        bool nested;
    } cases[] = {{"the whole transaction", false}, {"a step inside a transaction", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<db::Transaction> outer;
        if (c.nested)
            outer = std::make_unique<db::Transaction>(database);
        Recordset rs = database.openTable(QStringLiteral("DICH"));
        rs.setIndex(QStringLiteral("CHIAVE"));
        QStringList seen{rs.text(QStringLiteral("NOME"))};
        {
            db::Transaction t(database);
            addDich(QStringLiteral("004"), QStringLiteral("B"), QStringLiteral("phantom"));
            rs.moveNext();
            seen << rs.text(QStringLiteral("NOME"));
        } // not committed
        for (rs.moveNext(); !rs.eof(); rs.moveNext())
            seen << rs.text(QStringLiteral("NOME"));
        EXPECT_EQ(seen, QStringList({"001", "002", "003", "004", "005", "006"}));
        rs.close();
        if (outer)
            outer->commit();
    }
}

// A window may stand on a row of a walk for as long as the user likes: meanwhile no read lock is
// held, so another program can take the whole file and write, and the walk goes on with what it
// wrote.
TEST_F(DatabaseTest, AnotherProgramWritesWhileAWalkIsHeldOpen)
{
    for (const char *code : {"001", "002", "003", "004", "005", "006"})
        addDich(QString::fromLatin1(code), QStringLiteral("A"), QString::fromLatin1(code));
    Recordset table = database.openTable(QStringLiteral("DICH"));
    table.setIndex(QStringLiteral("CHIAVE"));
    table.moveNext();
    Recordset query = database.openQuery(QStringLiteral("SELECT * FROM DICH ORDER BY CODAZI"));
    query.moveNext();

    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 0); // a lock still held shows as an error at once
    const char *writes = "BEGIN EXCLUSIVE;"
                         "UPDATE DICH SET NOME = 'written' WHERE CODAZI IN ('003', '004');"
                         "COMMIT;";
    EXPECT_EQ(sqlite3_exec(other, writes, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close(other);

    table.moveNext();
    query.moveNext();
    EXPECT_EQ(table.text(QStringLiteral("NOME")), QStringLiteral("written"));
    EXPECT_EQ(query.text(QStringLiteral("NOME")), QStringLiteral("written"));
    table.moveNext();
    EXPECT_EQ(table.text(QStringLiteral("NOME")), QStringLiteral("written"));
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

// A write past the process's file-size limit is a full disk wherever the engine meets it: while a
// statement runs (the journal of a long transaction, a compacted copy) or while it commits (the
// database file grows at the end); the data stay as they were.
TEST_F(DatabaseTest, AWritePastTheFileSizeLimitIsAFullDisk)
{
    {
        db::Transaction fill(database);
        for (int i = 0; i < 60; ++i)
            addDich(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("A"),
                    QString(2000, QLatin1Char('x')));
        fill.commit();
    }
    const rlim_t size = rlim_t(QFileInfo(path).size());
    const struct
    {
        const char *what;
        rlim_t limit;
        std::function<void()> write;
    } cases[] = {
        {"a row stored at once, the file growing as it commits", size,
         [&] {
             addDich(QStringLiteral("999"), QStringLiteral("B"), QString(20000, QLatin1Char('y')));
         }},
        {"a long transaction, its journal growing as it runs", size / 2,
         [&] {
             db::Transaction all(database);
             database.execute(QStringLiteral("UPDATE DICH SET NOME = upper(NOME)"));
             all.commit();
         }},
        {"a compacted copy", size / 2,
         [&] { Database::compact(path, dir.filePath(QStringLiteral("copy.MDB"))); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const txtest::ChildResult child = txtest::runInChild([&] {
            // As every program does at start-up, so that the write fails instead of the process.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{c.limit, c.limit};
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
            EXPECT_EQ(errorOf(c.write), db::ErrDiskFull);
            EXPECT_EQ(database.scalar(QStringLiteral("SELECT count(*) FROM DICH")).toInt(), 60);
            EXPECT_EQ(database
                          .scalar(QStringLiteral(
                              "SELECT count(*) FROM DICH WHERE NOME = upper(NOME) COLLATE BINARY"))
                          .toInt(),
                      0);
        });
        EXPECT_TRUE(child.returned);
    }
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT count(*) FROM DICH")).toInt(), 60);
}

// Something other than a lock file under the lock file's name cannot tell who holds the database:
// it counts as in use, so nobody takes the database for himself alone, while sharing goes on.
TEST_F(DatabaseTest, LockPathThatIsNotAFileCountsAsInUse)
{
    database.close();
    const QString ldb = dir.filePath(QStringLiteral("Z7702007.LDB"));
    const struct
    {
        const char *name;
        std::function<bool()> make;
    } cases[] = {
        {"folder", [&] { return QDir().mkdir(ldb); }},
        {"link to nowhere",
         [&] { return QFile::link(dir.filePath(QStringLiteral("nowhere")), ldb); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        EXPECT_TRUE(Database::inUse(path));
        EXPECT_EQ(errorOf([&] { Database::open(path, true).close(); }), 3045);
        Database shared = Database::open(path);
        EXPECT_EQ(shared.scalar(QStringLiteral("SELECT count(*) FROM DICH")).toInt(), 0);
        shared.close();
        EXPECT_TRUE(Database::inUse(path));
        ASSERT_TRUE(QDir().rmdir(ldb) || QFile::remove(ldb));
    }
    EXPECT_FALSE(Database::inUse(path));
}

// A page loads a row, the user types, and the page stores it later: what another program wrote
// into that row meanwhile is never overwritten without a word.
TEST_F(DatabaseTest, UpdateRefusesToWriteOverAnotherProgramsChange)
{
    enum Meanwhile {
        Nothing,
        OtherWritesName,
        OtherWritesTheTypedName,
        OtherWritesAmount,
        OtherDeletes,
        OtherMakesAgain,
        WeWriteName,
        WeDelete
    };
    enum Before { Edit, ReseekThenEdit, ReadAgainThenEdit };
    const struct
    {
        const char *name;
        bool query;
        Meanwhile meanwhile;
        Before before;
        int error;
        const char *storedName;
    } cases[] = {
        {"nobody else wrote", false, Nothing, Edit, 0, "Typed"},
        {"another program changed the field", false, OtherWritesName, Edit, 3197, "Other"},
        {"the store seeks the row again", false, OtherWritesName, ReseekThenEdit, 3197, "Other"},
        {"the page loaded the row again", false, OtherWritesName, ReadAgainThenEdit, 0, "Typed"},
        {"another field changed", false, OtherWritesAmount, Edit, 0, "Typed"},
        {"another program wrote the same value", false, OtherWritesTheTypedName, Edit, 0, "Typed"},
        {"another program deleted the row", false, OtherDeletes, Edit, 3167, nullptr},
        {"another program deleted the row and made it again", false, OtherMakesAgain, Edit, 3167,
         "Again"},
        {"this program changed it itself", false, WeWriteName, Edit, 0, "Typed"},
        {"this program deleted it itself", false, WeDelete, Edit, 3167, nullptr},
        {"query: another program made the row again", true, OtherMakesAgain, Edit, 3167, "Again"},
        {"query: this program deleted it itself", true, WeDelete, Edit, 3167, nullptr},
        {"query: another program changed the field", true, OtherWritesName, Edit, 3197, "Other"},
        {"query: another field changed", true, OtherWritesAmount, Edit, 0, "Typed"},
        {"query: the page loaded the row again", true, OtherWritesName, ReadAgainThenEdit, 0,
         "Typed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        database.execute(QStringLiteral("DELETE FROM DICH"));
        addDich(QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("Loaded"));
        addDich(QStringLiteral("002"), QStringLiteral("B"), QStringLiteral("Beside"));

        Recordset rs;
        if (c.query) {
            rs = database.openQuery(QStringLiteral("SELECT * FROM DICH WHERE CODAZI = ?"),
                                    {QStringLiteral("001")});
        } else {
            rs = database.openTable(QStringLiteral("DICH"));
            rs.setIndex(QStringLiteral("CHIAVE"));
            rs.seek({QStringLiteral("001"), QStringLiteral("A")});
        }
        ASSERT_EQ(rs.text(QStringLiteral("NOME")), QStringLiteral("Loaded"));
        rs.value(QStringLiteral("IMPORTO"));

        Database other = Database::open(path);
        switch (c.meanwhile) {
        case Nothing:
            break;
        case OtherWritesName:
            other.execute(QStringLiteral("UPDATE DICH SET NOME = ? WHERE CODAZI = ?"),
                          {QStringLiteral("Other"), QStringLiteral("001")});
            break;
        case OtherWritesTheTypedName:
            other.execute(QStringLiteral("UPDATE DICH SET NOME = ? WHERE CODAZI = ?"),
                          {QStringLiteral("Typed"), QStringLiteral("001")});
            break;
        case OtherWritesAmount:
            other.execute(QStringLiteral("UPDATE DICH SET IMPORTO = ? WHERE CODAZI = ?"),
                          {12.5, QStringLiteral("001")});
            break;
        case OtherDeletes:
            other.execute(QStringLiteral("DELETE FROM DICH WHERE CODAZI = ?"),
                          {QStringLiteral("001")});
            break;
        case OtherMakesAgain:
            other.execute(QStringLiteral("DELETE FROM DICH WHERE CODAZI = ?"),
                          {QStringLiteral("001")});
            other.execute(QStringLiteral("INSERT INTO DICH (CODAZI, CFD, NOME) VALUES (?, ?, ?)"),
                          {QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("Again")});
            break;
        case WeWriteName:
            database.execute(QStringLiteral("UPDATE DICH SET NOME = ? WHERE CODAZI = ?"),
                             {QStringLiteral("Ours"), QStringLiteral("001")});
            break;
        case WeDelete:
            database.execute(QStringLiteral("DELETE FROM DICH WHERE CODAZI = ?"),
                             {QStringLiteral("001")});
            break;
        }
        other.close();
        // Moving over another row and back is a new look at the row.
        if (c.before == ReseekThenEdit)
            rs.seek({QStringLiteral("001"), QStringLiteral("A")});
        if (c.before == ReadAgainThenEdit) {
            if (c.query)
                rs.moveFirst();
            else
                rs.seek({QStringLiteral("001"), QStringLiteral("A")});
            rs.text(QStringLiteral("NOME"));
        }

        const int error = errorOf([&] {
            db::PendingEditGuard guard(rs);
            rs.edit();
            rs.setValue(QStringLiteral("NOME"), QStringLiteral("Typed"));
            rs.update();
        });
        EXPECT_EQ(error, c.error);
        const QVariant stored = database.scalar(
            QStringLiteral("SELECT NOME FROM DICH WHERE CODAZI = ?"), {QStringLiteral("001")});
        if (c.storedName) {
            EXPECT_EQ(stored.toString(), QString::fromLatin1(c.storedName));
        }
        else
            EXPECT_TRUE(stored.isNull());
        EXPECT_EQ(database
                      .scalar(QStringLiteral("SELECT NOME FROM DICH WHERE CODAZI = ?"),
                              {QStringLiteral("002")})
                      .toString(),
                  QStringLiteral("Beside"));
        if (c.error == 0) {
            // After its own store the page holds the row as stored: a second store is no conflict.
            EXPECT_EQ(errorOf([&] {
                          rs.edit();
                          rs.setValue(QStringLiteral("NOME"), QStringLiteral("Again"));
                          rs.update();
                      }),
                      0);
        }
        rs.close();
    }
}

// A row keeps its identity through every change of its fields; one deleted and made again under
// its key by another program is another row, which a page that finds its row again by the key
// tells apart (a store of it is refused), and the row the page loaded is refused as gone.
TEST_F(DatabaseTest, ARowMadeAgainUnderItsKeyIsAnotherRow)
{
    addDich(QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("Loaded"));
    addDich(QStringLiteral("002"), QStringLiteral("B"), QStringLiteral("Beside"));
    Recordset rs = database.openTable(QStringLiteral("DICH"));
    rs.setIndex(QStringLiteral("CHIAVE"));
    rs.seek({QStringLiteral("001"), QStringLiteral("A")});
    const qint64 loaded = rs.identity();
    rs.text(QStringLiteral("NOME"));

    Database other = Database::open(path);
    other.execute(QStringLiteral("UPDATE DICH SET IMPORTO = 5 WHERE CODAZI = ?"),
                  {QStringLiteral("001")});
    other.close();
    rs.seek({QStringLiteral("001"), QStringLiteral("A")});
    EXPECT_EQ(rs.identity(), loaded);

    ASSERT_TRUE(dbtest::runElsewhere(path, "DELETE FROM DICH WHERE CODAZI = '001'; "
                                           "INSERT INTO DICH (CODAZI, CFD, NOME) "
                                           "VALUES ('001', 'A', 'Again')"));
    const auto store = [&] {
        db::PendingEditGuard guard(rs);
        rs.edit();
        rs.setValue(QStringLiteral("NOME"), QStringLiteral("Typed"));
        rs.update();
    };
    // The row the page stands on went: nothing is written over the one made again.
    EXPECT_EQ(errorOf(store), 3167);
    rs.seek({QStringLiteral("001"), QStringLiteral("A")});
    EXPECT_NE(rs.identity(), loaded);
    EXPECT_EQ(
        database.scalar(QStringLiteral("SELECT NOME FROM DICH WHERE CODAZI = '001'")).toString(),
        QStringLiteral("Again"));
    rs.close();
}

// A table whose key is no number the database gives keeps a row's identity in its identity
// column: a row deleted and made again in the very place of the table's last row, which SQLite
// would give again, is another row all the same, with the same values too, and a store of the row
// the page loaded is refused as over a row gone.
TEST_F(DatabaseTest, ARowMadeAgainInTheLastRowsPlaceIsAnotherRow)
{
    database.execute(QStringLiteral("INSERT INTO SOST (CODAZI, NOME) VALUES ('001', 'Loaded')"));
    Recordset rs = database.openTable(QStringLiteral("SOST"));
    rs.setIndex(QStringLiteral("CHIAVE"));
    rs.seek({QStringLiteral("001")});
    const qint64 loaded = rs.identity();
    rs.text(QStringLiteral("NOME"));

    ASSERT_TRUE(dbtest::runElsewhere(path, "DELETE FROM SOST WHERE CODAZI = '001'; "
                                           "INSERT INTO SOST (CODAZI, NOME) "
                                           "VALUES ('001', 'Loaded')"));
    const auto store = [&] {
        db::PendingEditGuard guard(rs);
        rs.edit();
        rs.setValue(QStringLiteral("NOME"), QStringLiteral("Typed"));
        rs.update();
    };
    EXPECT_EQ(errorOf(store), 3167);
    rs.seek({QStringLiteral("001")});
    EXPECT_GT(rs.identity(), loaded);
    EXPECT_EQ(
        database.scalar(QStringLiteral("SELECT NOME FROM SOST WHERE CODAZI = '001'")).toString(),
        QStringLiteral("Loaded"));

    // A row added through the recordset after the last one went takes no identity given before.
    rs.deleteRecord();
    rs.addNew();
    rs.setValue(QStringLiteral("CODAZI"), QStringLiteral("002"));
    rs.update();
    rs.moveToLastModified();
    EXPECT_GT(rs.identity(), loaded + 1);
    rs.close();
}

// The identity column is the layer's, no field of the programs: no recordset shows it, a table's
// or a query's, a "*" of a plain select or of any other included, and a new row gets it without
// being given it.
TEST_F(DatabaseTest, TheIdentityColumnIsNoField)
{
    database.execute(QStringLiteral("INSERT INTO SOST (CODAZI, NOME) VALUES ('001', 'Uno')"));
    addDich(QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("Loaded"));
    const QStringList fields{QStringLiteral("CODAZI"), QStringLiteral("NOME"),
                             QStringLiteral("IMPORTO")};
    const struct
    {
        const char *name;
        const char *sql; // none: the table
        bool editable;
    } cases[] = {
        {"the table", nullptr, true},
        {"a plain select", "SELECT * FROM SOST WHERE CODAZI = ?", true},
        {"a plain select of a named table", "SELECT s.* FROM SOST s WHERE CODAZI = ?", true},
        {"a select with a sub-select",
         "SELECT * FROM SOST WHERE CODAZI IN (SELECT CODAZI FROM "
         "DICH WHERE CODAZI = ?)",
         false},
        {"a join", "SELECT * FROM SOST JOIN DICH USING (CODAZI) WHERE CODAZI = ?", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Recordset rs;
        if (c.sql) {
            rs = database.openQuery(QString::fromLatin1(c.sql), {QStringLiteral("001")});
        } else {
            rs = database.openTable(QStringLiteral("SOST"));
            rs.setIndex(QStringLiteral("CHIAVE"));
            rs.seek({QStringLiteral("001")});
        }
        const QStringList names = rs.fieldNames();
        EXPECT_EQ(names.mid(0, 3), fields);
        EXPECT_FALSE(names.contains(QStringLiteral("IDENTITA"), Qt::CaseInsensitive));
        EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("IDENTITA")); }), 3265);
        EXPECT_EQ(rs.text(QStringLiteral("NOME")), QStringLiteral("Uno"));
        EXPECT_EQ(rs.number(QStringLiteral("IMPORTO")), 0.0);
        if (c.editable) {
            // Written through the recordset, compared and read back without the column.
            rs.edit();
            rs.setValue(QStringLiteral("IMPORTO"), 7.5);
            rs.update();
            EXPECT_EQ(rs.number(QStringLiteral("IMPORTO")), 7.5);
            database.execute(QStringLiteral("UPDATE SOST SET IMPORTO = 0"));
        }
        rs.close();
    }
}

// The refused store keeps telling the truth until the page loads the row again.
TEST_F(DatabaseTest, RefusedStoreGoesThroughOnceTheRowIsLoadedAgain)
{
    addDich(QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("Loaded"));
    Recordset rs = database.openTable(QStringLiteral("DICH"));
    rs.setIndex(QStringLiteral("CHIAVE"));
    rs.seek({QStringLiteral("001"), QStringLiteral("A")});
    rs.text(QStringLiteral("NOME"));
    Database other = Database::open(path);
    other.execute(QStringLiteral("UPDATE DICH SET NOME = ?"), {QStringLiteral("Other")});
    other.close();
    const auto store = [&] {
        db::PendingEditGuard guard(rs);
        rs.seek({QStringLiteral("001"), QStringLiteral("A")});
        rs.edit();
        rs.setValue(QStringLiteral("NOME"), QStringLiteral("Typed"));
        rs.update();
    };
    EXPECT_EQ(errorOf(store), 3197);
    EXPECT_EQ(errorOf(store), 3197);
    EXPECT_EQ(rs.editMode(), db::EditMode::None);
    rs.seek({QStringLiteral("001"), QStringLiteral("A")});
    EXPECT_EQ(rs.text(QStringLiteral("NOME")), QStringLiteral("Other"));
    EXPECT_EQ(errorOf(store), 0);
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT NOME FROM DICH")).toString(),
              QStringLiteral("Typed"));
    rs.close();
}

// Two workstations: another program's write transaction is changing the row when the store is
// pressed. The store waits for the lock, and compares the row only once it holds it: it never
// writes the page's values over what the other program committed while it waited, and the
// database stays as the other program left it. The other program commits on the store's first
// wait for the lock, whichever statement of the store waits first.
TEST_F(DatabaseTest, StoreWaitingOnAnotherProgramsWriteComparesWhatItCommitted)
{
    const struct
    {
        const char *name;
        const char *otherWrites;
        QVariant value;
        int error;
        const char *storedName;
        double storedAmount;
    } cases[] = {
        {"another program changes the field", "UPDATE DICH SET NOME = ?", QStringLiteral("Other"),
         3197, "Other", 0},
        {"another program deletes the row", "DELETE FROM DICH WHERE CODAZI = ?",
         QStringLiteral("001"), 3167, nullptr, 0},
        {"another program changes another field", "UPDATE DICH SET IMPORTO = ?", 12.5, 0, "Typed",
         12.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        database.execute(QStringLiteral("DELETE FROM DICH"));
        database.execute(
            QStringLiteral("INSERT INTO DICH (CODAZI, CFD, NOME, IMPORTO) VALUES (?, ?, ?, 0)"),
            {QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("Loaded")});
        Recordset rs = database.openTable(QStringLiteral("DICH"));
        rs.setIndex(QStringLiteral("CHIAVE"));
        rs.seek({QStringLiteral("001"), QStringLiteral("A")});
        ASSERT_EQ(rs.text(QStringLiteral("NOME")), QStringLiteral("Loaded"));

        int error = 0;
        {
            txtest::OtherWriteInProgress other(database, path, [&](Database &db) {
                db.execute(QString::fromLatin1(c.otherWrites), {c.value});
            });
            error = errorOf([&] {
                db::PendingEditGuard guard(rs);
                rs.edit();
                rs.setValue(QStringLiteral("NOME"), QStringLiteral("Typed"));
                rs.update();
            });
            EXPECT_TRUE(other.committed()) << "the store never met the other program's write";
        }
        EXPECT_EQ(error, c.error);
        Recordset stored = database.openQuery(QStringLiteral("SELECT NOME, IMPORTO FROM DICH"));
        if (c.storedName) {
            ASSERT_FALSE(stored.eof());
            EXPECT_EQ(stored.text(QStringLiteral("NOME")), QString::fromLatin1(c.storedName));
            EXPECT_EQ(stored.number(QStringLiteral("IMPORTO")), c.storedAmount);
        } else {
            EXPECT_TRUE(stored.eof());
        }
        stored.close();
        EXPECT_FALSE(database.inTransaction());
        rs.close();
    }
}

// Engine errors reach the user in the words of the Italian engine, with its numbers; a read that
// meets another program's write is told the database is busy, not that it could not update.
TEST_F(DatabaseTest, EngineErrorsAreNumberedAndInItalian)
{
    const struct
    {
        int rc;
        bool reading;
        int number;
        const char *text;
    } cases[] = {
        {SQLITE_BUSY, true, 3211, "Il database è momentaneamente in uso"},
        {SQLITE_BUSY, false, 3260, "Impossibile aggiornare. Bloccato da un altro utente."},
        {SQLITE_FULL, false, 3026, "Spazio su disco insufficiente."},
        {SQLITE_IOERR_WRITE, false, 3043, "Errore di rete o del disco."},
        {SQLITE_NOMEM, true, 7, "Memoria esaurita"},
        {SQLITE_CORRUPT, true, 3343, "Formato di database"},
        {SQLITE_CONSTRAINT_CHECK, false, 3317, "Uno o più valori non sono consentiti"},
        {SQLITE_CONSTRAINT_UNIQUE, false, 3022, "Le modifiche richieste alla tabella"},
        {SQLITE_PROTOCOL, false, 3146,
         "Errore imprevisto del modulo di gestione di database (codice 15)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rc);
        try {
            db::raiseEngine(nullptr, c.rc, c.reading);
            ADD_FAILURE() << "nothing raised";
        } catch (const DbError &e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_TRUE(e.description().startsWith(QString::fromUtf8(c.text)))
                << e.description().toStdString();
        }
    }

    // Through the layer: a file that cannot grow is a full disk, and the row is not there.
    database.execute(QStringLiteral("CREATE TABLE BIG (T TEXT)"));
    const int pages = database.scalar(QStringLiteral("PRAGMA page_count")).toInt();
    database.scalar(QStringLiteral("PRAGMA max_page_count = ") + QString::number(pages));
    EXPECT_EQ(errorOf([&] {
                  database.execute(QStringLiteral("INSERT INTO BIG VALUES (?)"),
                                   {QString(100000, u'x')});
              }),
              3026);
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT count(*) FROM BIG")).toInt(), 0);
    // A rule of the database's own speaks with its own text.
    database.execute(QStringLiteral("CREATE TRIGGER rule BEFORE DELETE ON DICH BEGIN "
                                    "SELECT RAISE(ABORT, 'Cancellazione non consentita'); END"));
    addDich(QStringLiteral("009"), QStringLiteral("Z"), QStringLiteral("z"));
    try {
        database.execute(QStringLiteral("DELETE FROM DICH"));
        ADD_FAILURE() << "nothing raised";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), 3317);
        EXPECT_EQ(e.description(), QStringLiteral("Cancellazione non consentita"));
    }
    try {
        database.execute(QStringLiteral("SELEC NOME FROM DICH"));
        ADD_FAILURE() << "nothing raised";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), 3075);
        EXPECT_EQ(e.description(), QStringLiteral("Errore di sintassi nell'espressione della "
                                                  "query 'SELEC NOME FROM DICH'."));
    }
}

// Another program's long write holds the file: a read waits for it, and when the wait runs out it
// is told that the database is busy.
TEST_F(DatabaseTest, ReadDuringAnotherProgramsWriteSaysBusy)
{
    addDich(QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("x"));
    Database writer = Database::open(path);
    writer.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    writer.execute(QStringLiteral("UPDATE DICH SET NOME = ?"), {QStringLiteral("y")});
    try {
        database.scalar(QStringLiteral("SELECT NOME FROM DICH"));
        ADD_FAILURE() << "the read went through a held file";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), 3211);
        EXPECT_FALSE(e.description().contains(QStringLiteral("Impossibile aggiornare")));
    }
    writer.execute(QStringLiteral("COMMIT"));
    writer.close();
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT NOME FROM DICH")).toString(),
              QStringLiteral("y"));
}

} // namespace

TEST_F(DatabaseTest, TextsComeBackAsTheyWereBound)
{
    const QString texts[] = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("ROSSI MARIO"),
        QStringLiteral("  spazi  "),
        QStringLiteral("CITTA' àèéìòù"),
        QStringLiteral("€ 12,50"),
        QString::fromUtf8("\xF0\x9D\x84\x9E clef"), // beyond the basic plane: two code units
        QString(300, u'x') + QStringLiteral("ß"),
    };
    int n = 0;
    for (const QString &text : texts) {
        const QString codazi = QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0'));
        addDich(codazi, QStringLiteral("CF"), text);
        const QVariant stored =
            database.scalar(QStringLiteral("SELECT NOME FROM DICH WHERE CODAZI = ?"), {codazi});
        EXPECT_FALSE(stored.isNull()) << n;
        EXPECT_EQ(stored.toString(), text) << n;
        EXPECT_EQ(
            database
                .scalar(QStringLiteral("SELECT length(NOME) FROM DICH WHERE CODAZI = ?"), {codazi})
                .toInt(),
            text.size() - (n == 7 ? 1 : 0))
            << n; // the engine counts a character beyond the basic plane once
    }
}

// What a seek finds, asked of the engine directly: the name of the first row in key order whose
// leading key parts are those given, or "-" when none has them.
QString soughtDirectly(Database &database, const QVariantList &key)
{
    const char *const parts[] = {"CODAZI = ?", "CFD = ?"};
    QStringList terms;
    for (int i = 0; i < key.size(); ++i)
        terms << QString::fromLatin1(parts[i]);
    const QVariant v =
        database.scalar(QStringLiteral("SELECT coalesce(NOME, '') FROM DICH WHERE ") +
                            terms.join(QStringLiteral(" AND ")) +
                            QStringLiteral(" ORDER BY CODAZI, CFD, rowid LIMIT 1"),
                        key);
    return v.isValid() ? v.toString() : QStringLiteral("-");
}

QString soughtThrough(Recordset &rs, const QVariantList &key)
{
    rs.seek(key);
    return rs.noMatch() ? QStringLiteral("-") : rs.text(QStringLiteral("NOME"));
}

// Seeks key after key in index order are answered from rows read with the seeks before; every
// answer is the engine's own, whatever the keys: in order or not, missing, in other letter
// cases, shorter than the index, beyond the last row, or holding letters beyond ASCII.
TEST_F(DatabaseTest, SeeksFindWhatTheEngineFinds)
{
    {
        db::Transaction rows(database);
        for (int i = 1; i <= 120; ++i) {
            if (i % 7 == 0)
                continue; // gaps: keys that are sought and missing
            const QString code = QString::number(i).rightJustified(3, QLatin1Char('0'));
            for (const char *cfd : {"A", "b", "C\u00c8"})
                addDich(code, QString::fromUtf8(cfd), code + QString::fromUtf8(cfd));
        }
        rows.commit();
    }
    const struct
    {
        const char *name;
        std::function<QVariantList(int)> key; // the key of the n-th seek
        int seeks;
    } cases[] = {
        {"every row in order",
         [](int n) -> QVariantList {
             const char *const cfd[] = {"A", "b", "C\u00c8"};
             return {QString::number(n / 3 + 1).rightJustified(3, QLatin1Char('0')),
                     QString::fromUtf8(cfd[n % 3])};
         },
         360},
        {"in order, other letter cases",
         [](int n) -> QVariantList {
             return {QString::number(n / 2 + 1).rightJustified(3, QLatin1Char('0')),
                     n % 2 ? QStringLiteral("B") : QStringLiteral("a")};
         },
         240},
        {"first parts only",
         [](int n) -> QVariantList {
             return {QString::number(n + 1).rightJustified(3, QLatin1Char('0'))};
         },
         125},
        {"leaping forward",
         [](int n) -> QVariantList {
             return {QString::number(n * 11 % 130 + 1).rightJustified(3, QLatin1Char('0')),
                     QStringLiteral("A")};
         },
         60},
        {"back and forth",
         [](int n) -> QVariantList {
             return {QString::number(n % 2 ? 100 - n : n + 1).rightJustified(3, QLatin1Char('0')),
                     QStringLiteral("b")};
         },
         90},
        {"keys between rows",
         [](int n) -> QVariantList {
             return {QString::number(n / 2 + 1).rightJustified(3, QLatin1Char('0')),
                     n % 2 ? QStringLiteral("AA") : QStringLiteral("A")};
         },
         80},
        {"a whole key, then its first part",
         [](int n) -> QVariantList {
             const QString code = QString::number(n / 2 + 1).rightJustified(3, QLatin1Char('0'));
             return n % 2 ? QVariantList{code} : QVariantList{code, QStringLiteral("b")};
         },
         100},
        {"a number for a text",
         [](int n) -> QVariantList {
             return {QString::number(n + 1).rightJustified(3, QLatin1Char('0')), n};
         },
         20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Recordset rs = database.openTable(QStringLiteral("DICH"));
        rs.setIndex(QStringLiteral("CHIAVE"));
        for (int n = 0; n < c.seeks; ++n) {
            const QVariantList key = c.key(n);
            ASSERT_EQ(soughtThrough(rs, key), soughtDirectly(database, key)) << "seek " << n;
        }
        rs.close();
    }
}

// Rows read ahead with one seek are never the answer to a later one once the rows have changed:
// a row renamed, deleted or added between two seeks, by this program or by another, shows at
// the next seek, and a walk from a row found goes on through the rows as they are.
TEST_F(DatabaseTest, SeeksSeeWhatIsWrittenBetweenThem)
{
    // A statement run whole that only adds rows leaves the rows read ahead of other tables as they
    // are; how it is spelt, or that it runs through a statement kept for a long run, must not hide
    // a row it adds to the sought table. A table emptied at once names no row at all.
    enum Writer { ThisConnection, LongRunStatement, OtherRecordset, OtherProgram };
    enum Change { Rename, Delete, Insert, InsertSpeltOtherwise, EmptyTable };
    const struct
    {
        const char *name;
        Writer writer;
        Change change;
    } cases[] = {
        {"a statement renames the row sought next", ThisConnection, Rename},
        {"a statement deletes the row sought next", ThisConnection, Delete},
        {"a statement adds the row sought next", ThisConnection, Insert},
        {"a statement in small letters adds the row sought next", ThisConnection,
         InsertSpeltOtherwise},
        {"a statement kept for a long run adds the row sought next", LongRunStatement, Insert},
        {"a statement empties the table", ThisConnection, EmptyTable},
        {"another recordset renames the row sought next", OtherRecordset, Rename},
        {"another program renames the row sought next", OtherProgram, Rename},
        {"another program deletes the row sought next", OtherProgram, Delete},
        {"another program adds the row sought next", OtherProgram, Insert},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        database.execute(QStringLiteral("DELETE FROM DICH"));
        database.execute(QStringLiteral("DELETE FROM CERT"));
        for (int i = 1; i <= 30; ++i)
            if (i != 12)
                addDich(QString::number(i).rightJustified(3, QLatin1Char('0')), QStringLiteral("A"),
                        QStringLiteral("n%1").arg(i));
        Recordset rs = database.openTable(QStringLiteral("DICH"));
        rs.setIndex(QStringLiteral("CHIAVE"));
        // A run of seeks in order, which reads rows beyond the last one found; a write to another
        // table meanwhile leaves what was read as it is.
        for (int i = 1; i <= 10; ++i) {
            rs.seek({QString::number(i).rightJustified(3, QLatin1Char('0')), QStringLiteral("A")});
            ASSERT_FALSE(rs.noMatch());
            database.execute(QStringLiteral("INSERT INTO CERT (CODAZI, CFP) VALUES ('001', ?)"),
                             {QString::number(i)});
        }
        const QString target = c.change == Insert || c.change == InsertSpeltOtherwise
                                   ? QStringLiteral("012")
                                   : QStringLiteral("011");
        QString sql;
        switch (c.change) {
        case Rename:
            sql = QStringLiteral("UPDATE DICH SET NOME = 'renamed' WHERE CODAZI = ?");
            break;
        case Delete:
            sql = QStringLiteral("DELETE FROM DICH WHERE CODAZI = ?");
            break;
        case Insert:
            sql = QStringLiteral("INSERT INTO DICH (CODAZI, CFD, NOME) VALUES (?, 'A', 'added')");
            break;
        case InsertSpeltOtherwise:
            sql = QStringLiteral(
                "\n  insert\tinto DICH (CODAZI, CFD, NOME) VALUES (?, 'A', 'added')");
            break;
        case EmptyTable:
            sql = QStringLiteral("DELETE FROM DICH");
            break;
        }
        if (c.writer == ThisConnection) {
            if (c.change == EmptyTable)
                database.execute(sql);
            else
                database.execute(sql, {target});
        } else if (c.writer == LongRunStatement) {
            db::Prepared insert(database, sql);
            insert.bind(1, target);
            insert.execute();
        } else if (c.writer == OtherRecordset) {
            Recordset other = database.openTable(QStringLiteral("DICH"));
            other.setIndex(QStringLiteral("CHIAVE"));
            other.seek({target});
            ASSERT_FALSE(other.noMatch());
            other.edit();
            other.setValue(QStringLiteral("NOME"), QStringLiteral("renamed"));
            other.update();
            other.close();
        } else {
            Database program = Database::open(path);
            program.execute(sql, {target});
            program.close();
        }
        for (const char *code : {"011", "012", "013"})
            EXPECT_EQ(soughtThrough(rs, {QString::fromLatin1(code), QStringLiteral("A")}),
                      soughtDirectly(database, {QString::fromLatin1(code), QStringLiteral("A")}))
                << code;
        rs.seek({QStringLiteral("010"), QStringLiteral("A")});
        QStringList walked, expected;
        for (; !rs.noMatch() && !rs.eof(); rs.moveNext())
            walked << rs.text(QStringLiteral("NOME"));
        for (int i = 10; i <= 30; ++i) {
            const QString name =
                soughtDirectly(database, {QString::number(i).rightJustified(3, QLatin1Char('0')),
                                          QStringLiteral("A")});
            if (name != QLatin1String("-"))
                expected << name;
        }
        EXPECT_EQ(walked, expected);
        rs.close();
    }
}

// The key's last part is a number: given as a whole number, as a number with decimals or as a
// text of digits, it finds what the engine finds.
TEST_F(DatabaseTest, SeeksOnNumberedRowsTakeTheNumberInAnyForm)
{
    for (int i = 0; i < 12; ++i)
        database.execute(QStringLiteral("INSERT INTO CERT (CODAZI, CFP) VALUES ('001', ?)"),
                         {i < 6 ? QStringLiteral("P") : QStringLiteral("Q")});
    Recordset rs = database.openTable(QStringLiteral("CERT"));
    rs.setIndex(QStringLiteral("CHIAVE"));
    const struct
    {
        QVariant seq;
        const char *cfp;
        qint64 found; // 0 for none
    } cases[] = {
        {qlonglong(1), "P", 1},  {2.0, "P", 2},          {QStringLiteral("3"), "p", 3},
        {qlonglong(4), "P", 4},  {4.5, "P", 0},          {qlonglong(6), "P", 6},
        {qlonglong(7), "P", 0},  {qlonglong(7), "Q", 7}, {8.0, "Q", 8},
        {qlonglong(9), "Q", 9},  {1e300, "Q", 0},        {qlonglong(12), "Q", 12},
        {qlonglong(13), "Q", 0}, {qlonglong(2), "P", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seq.toString().toStdString() + " " + c.cfp);
        rs.seek({QStringLiteral("001"), QString::fromLatin1(c.cfp), c.seq});
        EXPECT_EQ(rs.noMatch(), c.found == 0);
        if (c.found) {
            EXPECT_EQ(rs.value(QStringLiteral("SEQ")).toLongLong(), c.found);
        }
    }
}

// Names are found by where their text lies; a buffer that holds one name and then another, long
// names that differ only past their twentieth letter among them, reads each its own field.
TEST_F(DatabaseTest, OneBufferNamesFieldAfterField)
{
    database.execute(QStringLiteral("CREATE TABLE LUNGHI (IMPORTO_PERCEPITO_NEL_2006 REAL, "
                                    "IMPORTO_PERCEPITO_NEL_2007 REAL, BREVE TEXT)"));
    database.execute(QStringLiteral("INSERT INTO LUNGHI VALUES (1, 2, 'x')"));
    Recordset rs = database.openTable(QStringLiteral("LUNGHI"));
    char name[40];
    const struct
    {
        const char *field;
        const char *text;
    } cases[] = {{"IMPORTO_PERCEPITO_NEL_2006", "1"},
                 {"IMPORTO_PERCEPITO_NEL_2007", "2"},
                 {"BREVE", "x"},
                 {"IMPORTO_PERCEPITO_NEL_2006", "1"},
                 {"importo_percepito_nel_2007", "2"}};
    for (int round = 0; round < 2; ++round) {
        for (const auto &c : cases) {
            std::strcpy(name, c.field);
            EXPECT_EQ(rs.text(name), QString::fromLatin1(c.text)) << c.field;
        }
    }
    std::strcpy(name, "IMPORTO_PERCEPITO_NEL_2008");
    EXPECT_EQ(errorOf([&] { rs.text(name); }), 3265);
}
