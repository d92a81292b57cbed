// The built template database: every table, column, key and index the programs open, the
// column types where writers disagree, and the reference rows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// A connection to a template file; read-only unless asked otherwise.
class Db
{
public:
    // A failed open is recorded as a test failure and not thrown, so the object exists either way.
    // Neither set of flags includes SQLITE_OPEN_CREATE: a wrong path is reported instead of
    // leaving a new, empty database behind.
    explicit Db(const std::string &path, bool writable = false)
    {
        const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db);
    }
    ~Db() { sqlite3_close(db); }
    // The object owns its connection; a copy would close the same handle a second time.
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    // Rows of a query, every value as text ("<null>" for Null).
    std::vector<Strings> rows(const std::string &sql, const Strings &params = {}) const
    {
        sqlite3_stmt *st = nullptr;
        std::vector<Strings> out;
        // SQL that does not compile, for example because it names a missing column, fails the test
        // here and gives no rows. Callers that index into the result therefore check its size
        // first.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
            return out;
        }
        // SQLite numbers parameters from 1 while the vector starts at 0. Every parameter is bound
        // as text, and SQLITE_TRANSIENT makes SQLite take its own copy.
        for (size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(st, int(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            Strings row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // SQLite converts whatever is stored to text, so an integer 5 comes back as "5"
                // and a real 12 as "12.0"; the expected strings in the tests are written in that
                // form. A null pointer stands for an SQL Null.
                const auto *t = sqlite3_column_text(st, c);
                row.push_back(t ? reinterpret_cast<const char *>(t) : "<null>");
            }
            out.push_back(row);
        }
        sqlite3_finalize(st);
        return out;
    }
    std::string value(const std::string &sql, const Strings &params = {}) const
    {
        const auto r = rows(sql, params);
        return r.empty() || r[0].empty() ? "<none>" : r[0][0];
    }
    // Runs a statement; returns SQLite's result code.
    int exec(const std::string &sql)
    {
        // Extended result codes are off unless asked for, so a broken unique key and a missing NOT
        // NULL value both come back as plain SQLITE_CONSTRAINT, which the tests compare with.
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }

    // What the schema declares for a column, not what its rows hold. autoIncrement is set only by
    // the AUTOINCREMENT keyword; a plain INTEGER PRIMARY KEY leaves it false.
    struct Column
    {
        std::string type, collation;
        bool notNull = false, autoIncrement = false;
    };
    // Reads the declaration through SQLite's metadata call. An unknown table or column fails the
    // test and returns a Column with empty strings and false flags, so the caller's own checks may
    // fail after it.
    Column column(const std::string &table, const std::string &name) const
    {
        const char *type = nullptr, *coll = nullptr;
        int notNull = 0, pk = 0, autoinc = 0;
        Column c;
        if (sqlite3_table_column_metadata(db, nullptr, table.c_str(), name.c_str(), &type, &coll,
                                          &notNull, &pk, &autoinc) != SQLITE_OK) {
            ADD_FAILURE() << table << "." << name << ": " << sqlite3_errmsg(db);
            return c;
        }
        c.type = type ? type : "";
        c.collation = coll ? coll : "";
        c.notNull = notNull;
        c.autoIncrement = autoinc;
        return c;
    }
    Strings columns(const std::string &table) const
    {
        Strings out;
        for (const auto &r : rows("SELECT name FROM pragma_table_info(?) ORDER BY cid", {table}))
            out.push_back(r[0]);
        return out;
    }

private:
    sqlite3 *db = nullptr;
};

// Both ends are included: numbered("ST_", 1, 3) gives ST_1, ST_2, ST_3. A start beyond the end
// gives an empty list.
Strings numbered(const std::string &prefix, int from, int to)
{
    Strings out;
    for (int n = from; n <= to; ++n)
        out.push_back(prefix + std::to_string(n));
    return out;
}

// Joins two column lists, keeping their order. The left one is taken by value, so certKey can
// begin several tables without being changed.
Strings operator+(Strings a, const Strings &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Serves both as the leading columns of the QUADROLDIP and QUADROLAUT tables and as the column
// list of their CHIAVE index, so changing its order changes what both checks expect.
const Strings certKey = {"CODAZI", "CFD", "CFS", "CFP", "SEQ"};

// Every table with its columns in order, as the programs address them.
const std::map<std::string, Strings> &expectedTables()
{
    // Names are compared exactly, upper and lower case included, so uneven spellings such as
    // cod_tmsA and descR_tmsd have to stay as they are. A column added to the template has to be
    // added here in the same position.
    static const std::map<std::string, Strings> tables = {
        {"FRONTESPIZIO", Strings{"IDENTITA", "CODAZI", "CFD"} + numbered("FR_", 1, 105)},
        {"ANAGSOSTITUTI", Strings{"IDENTITA", "CODAZI", "CFS"} + numbered("ASOST_", 1, 11)},
        {"ANAFORNMAGNETICO", Strings{"IDENTITA", "CODFORNITORE"} + numbered("FORN_", 1, 25)},
        {"PERCETTORI", Strings{"IDENTITA", "CODAZI", "CFP"} + numbered("PERC_", 1, 18)},
        {"PERCPARCELLE", Strings{"IDENTITA", "CFP"} + numbered("APARC_", 1, 16)},
        {"QUADROLDIP1", certKey + numbered("LDIP1_", 1, 76)},
        {"QUADROLDIP2", certKey + numbered("LDIP2_", 1, 129)},
        {"QUADROLDIP3", certKey + numbered("LDIP3_", 1, 144)},
        {"QUADROLDIP4", certKey + numbered("LDIP4_", 1, 73)},
        {"QUADROLAUT", certKey + numbered("LAUT_", 1, 22)},
        {"QUADROST", Strings{"CODAZI", "CFD", "CFS", "SEQ"} + numbered("ST_", 1, 15)},
        {"QUADROSX", Strings{"IDENTITA", "CODAZI", "CFD", "SEQ"} + numbered("SX_", 1, 26)},
        {"SUPPMAGNETICO", {"CODAZI", "CFD", "CFS", "CFP", "SEQ", "SERVIZIO", "CAMPO"}},
        {"TABAPPOSTAMPA",
         {"NCOMUNICAZ", "CODAZI", "CFD", "CFS", "CFP", "SEQ", "stampato", "NCERTIF"}},
        {"CARICATIDAFILE", {"CODAZI", "CFD", "ORIGINALE", "SOSTITUISCE"}},
        {"RELEASE", {"RELEASE"}},
        {"TABMIN_SA", {"cod_tmsA", "descr_tmsa"}},
        {"TABMIN_SB", {"cod_tmsb", "noresid_tmsb"}},
        {"TABMIN_SC", {"cod_tmsc", "descr_tmsc"}},
        {"TABMIN_SD", {"cod_tmsd", "descR_tmsd"}},
        {"TABMIN_SE", {"cod_tmse", "descr_tmse"}},
        {"TABMIN_SF", {"cod_tmsf", "descr_tmsf"}},
        {"TABMIN_SG", {"cod_tmsg", "descr_tmsg"}},
        {"TABMIN_PROV", {"codprov", "descprov"}},
        {"TABCOMUNI", {"COMUNE", "PROV", "CODICE"}},
        {"TABhelpDIP", {"CAMPO", "sequenza", "CODICE", "DESCRIZIONE"}},
    };
    return tables;
}

// One expected index. The database holds it under table and name joined by two underscores, which
// lets several tables each have a CHIAVE although SQLite index names are shared by the whole
// database.
struct Index
{
    std::string table, name;
    bool unique;
    Strings columns; // empty: any columns (a listing order left to the template)
};

// Every index a program sets, by the name the database layer looks for.
const std::vector<Index> &expectedIndexes()
{
    // The order of the columns matters as much as their names: SQLite can seek on leading columns
    // only, so CHIAVE on CODAZI, CFD cannot serve a search by CFD alone, and CHIAVECFD exists
    // beside it. An entry with an empty list still has its name, uniqueness, collation and Null
    // rules checked.
    static const std::vector<Index> indexes = {
        {"FRONTESPIZIO", "CHIAVE", true, {"CODAZI", "CFD"}},
        {"CARICATIDAFILE", "CHIAVE", true, {"CODAZI", "CFD"}},
        {"FRONTESPIZIO", "CHIAVECFD", false, {"CFD"}},
        {"FRONTESPIZIO", "CHIAVECODAZI", false, {"CODAZI"}},
        {"ANAGSOSTITUTI", "CHIAVE", true, {"CODAZI", "CFS"}},
        {"ANAGSOSTITUTI", "CHIAVECODAZI", false, {"CODAZI"}},
        {"ANAGSOSTITUTI", "CHIAVECFS", false, {"CFS"}},
        {"ANAFORNMAGNETICO", "CHIAVE", true, {"CODFORNITORE"}},
        {"PERCETTORI", "CHIAVE", true, {"CODAZI", "CFP"}},
        {"PERCPARCELLE", "CHIAVE", true, {"CFP"}},
        {"QUADROLDIP1", "CHIAVE", true, certKey},
        // The rows under a declarant's fiscal code, which the runs read for what they name.
        {"QUADROLDIP1", "CHIAVECFD", false, {"CFD", "CODAZI", "CFS"}},
        {"QUADROLAUT", "CHIAVECFD", false, {"CFD", "CODAZI", "CFS"}},
        {"QUADROST", "CHIAVECFD", false, {"CFD", "CODAZI", "CFS"}},
        {"QUADROLDIP2", "CHIAVE", true, certKey},
        {"QUADROLDIP3", "CHIAVE", true, certKey},
        {"QUADROLDIP4", "CHIAVE", true, certKey},
        {"QUADROLAUT", "CHIAVE", true, certKey},
        {"QUADROST", "CHIAVE", true, {"CODAZI", "CFD", "CFS", "SEQ"}},
        {"QUADROSX", "CHIAVE", true, {"CODAZI", "CFD", "SEQ"}},
        {"TABMIN_SD", "CHIAVE", true, {}},
        {"TABMIN_SE", "CHIAVE", true, {}},
        {"TABMIN_SF", "CHIAVE", true, {"cod_tmsf"}},
        {"TABMIN_SG", "CHIAVE1", false, {"cod_tmsg"}},
        {"TABMIN_SG", "CHIAVE2", false, {}},
        {"TABMIN_PROV", "CHIAVE", true, {"codprov"}},
        {"TABCOMUNI", "CHIAVE", true, {}},
        {"TABhelpDIP", "CHIAVE", true, {}},
    };
    return indexes;
}

class TemplateTest : public ::testing::Test
{
protected:
    // Google Test builds a new fixture for each test, so each one gets its own read-only
    // connection and cannot alter the template for the others.
    Db db{TX_TEMPLATE_FILE};
};

// Checks in both directions: each expected table must have exactly the listed columns, and the set
// of table names must match, so a table missing here or there fails. SQLite's own tables are left
// out, among them sqlite_sequence, which AUTOINCREMENT creates.
TEST_F(TemplateTest, HoldsEveryTableWithItsColumnsInOrder)
{
    std::set<std::string> actual;
    for (const auto &r : db.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                 "name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))
        actual.insert(r[0]);
    std::set<std::string> expected;
    for (const auto &[table, columns] : expectedTables()) {
        expected.insert(table);
        EXPECT_EQ(db.columns(table), columns) << table;
    }
    EXPECT_EQ(actual, expected);
}

TEST_F(TemplateTest, IndexesCarryTheNamesTheProgramsSet)
{
    std::set<std::string> expectedNames;
    for (const auto &ix : expectedIndexes()) {
        const std::string name = ix.table + "__" + ix.name;
        expectedNames.insert(name);
        const auto info =
            db.rows("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?", {ix.table, name});
        // This has to stop the test, since the next line reads info[0].
        ASSERT_EQ(info.size(), 1u) << name << " missing";
        EXPECT_EQ(info[0][0], ix.unique ? "1" : "0") << name;
        Strings columns;
        for (const auto &r :
             db.rows("SELECT name, coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno",
                     {name})) {
            columns.push_back(r[0]);
            // A seek on a text key finds the row whatever the case typed.
            if (db.column(ix.table, r[0]).type == "TEXT") {
                EXPECT_EQ(r[1], "NOCASE") << name << " on " << r[0];
            }
        }
        if (!ix.columns.empty()) {
            EXPECT_EQ(columns, ix.columns) << name;
        }
        EXPECT_FALSE(columns.empty()) << name;
        // CHIAVE stands for the primary key: no part of it may be missing (a SEQ that the
        // database numbers is never Null).
        if (ix.unique) {
            // SQLite treats Nulls as different from each other in a unique index, so a nullable
            // key column would let the same key be added twice.
            for (const auto &col : columns) {
                const auto c = db.column(ix.table, col);
                EXPECT_TRUE(c.notNull || c.autoIncrement) << name << " on " << col;
            }
        }
    }
    // No index beyond those: a stray unique one would refuse rows the programs add.
    for (const auto &r : db.rows("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                 "name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))
        EXPECT_TRUE(expectedNames.count(r[0])) << "unexpected index " << r[0];
}

// The collation belongs to the column and not just to its indexes, so a plain WHERE comparison
// ignores case too. The type is checked first: a declaration other than these three would skip the
// collation check and ends the test instead.
TEST_F(TemplateTest, EveryTextColumnComparesWithoutCase)
{
    for (const auto &[table, columns] : expectedTables())
        for (const auto &col : columns) {
            const auto c = db.column(table, col);
            ASSERT_TRUE(c.type == "TEXT" || c.type == "REAL" || c.type == "INTEGER")
                << table << "." << col << " is " << c.type;
            if (c.type == "TEXT") {
                EXPECT_EQ(c.collation, "NOCASE") << table << "." << col;
            }
        }
}

TEST_F(TemplateTest, SeqIsNumberedByTheDatabaseOnlyWhereTheProgramsLeaveItToIt)
{
    // A certificate gets its SEQ when its QUADROLDIP1 row is added, and the rows of QUADROLDIP2 to
    // QUADROLDIP4 are given that number, so those must not number themselves. QUADROSX is not
    // listed because its SEQ is text.
    const std::map<std::string, bool> autoSeq = {
        {"QUADROLDIP1", true},    {"QUADROLAUT", true},   {"QUADROST", true},
        {"QUADROLDIP2", false},   {"QUADROLDIP3", false}, {"QUADROLDIP4", false},
        {"TABAPPOSTAMPA", false},
    };
    for (const auto &[table, numbered] : autoSeq) {
        const auto c = db.column(table, "SEQ");
        EXPECT_EQ(c.type, "INTEGER") << table;
        EXPECT_EQ(c.autoIncrement, numbered) << table;
    }
}

// The tables a page loads a row of whose key is no number the database gives keep each row's
// identity in a column the database numbers and never numbers again, whatever was deleted.
TEST_F(TemplateTest, RowsOfTheTablesPagesLoadKeepAnIdentityNeverGivenAgain)
{
    // These are the tables of expectedTables() that have an IDENTITA column; a table that gains
    // one belongs here too.
    for (const char *table : {"FRONTESPIZIO", "ANAGSOSTITUTI", "ANAFORNMAGNETICO", "PERCETTORI",
                              "PERCPARCELLE", "QUADROSX"}) {
        const auto c = db.column(table, "IDENTITA");
        EXPECT_EQ(c.type, "INTEGER") << table;
        EXPECT_TRUE(c.autoIncrement) << table;
    }
}

// Columns whose writers disagree on the form: the type decides what a reader gets back.
TEST_F(TemplateTest, ColumnTypesWhereWritersDisagree)
{
    struct Case
    {
        const char *table, *column, *type;
    };
    // The declared type sets how SQLite converts what is written. A REAL column turns "012" into
    // 12.0 and loses the leading zero; a TEXT column keeps it, and stores the number 5 as "5". The
    // 20 digits of LDIP3_138 need TEXT because they exceed both a 64-bit integer and the precision
    // of a double.
    const Case cases[] = {
        {"FRONTESPIZIO", "FR_43", "TEXT"}, // counter: 8 digits or a plain number
        {"FRONTESPIZIO", "FR_87", "TEXT"}, // reloaded wider than the box
        {"FRONTESPIZIO", "FR_1", "TEXT"},
        {"QUADROLDIP1", "LDIP1_1", "REAL"},   // amount
        {"QUADROLDIP1", "LDIP1_4", "REAL"},   // days, imported as a 3-digit code
        {"QUADROLDIP1", "LDIP1_3", "REAL"},   // no box, imported as 0
        {"QUADROLDIP1", "LDIP1_57", "TEXT"},  // printed flag
        {"QUADROLDIP2", "LDIP2_16", "TEXT"},  // days kept as typed
        {"QUADROLDIP2", "LDIP2_5", "REAL"},   // percentage
        {"QUADROLDIP3", "LDIP3_22", "TEXT"},  // year kept as typed
        {"QUADROLDIP3", "LDIP3_138", "TEXT"}, // 20 digits
        {"QUADROLDIP3", "LDIP3_36", "TEXT"},  // no box, imported as "00000000"
        {"QUADROLDIP3", "LDIP3_38", "REAL"},  // no box, imported as 0
        {"QUADROLDIP4", "LDIP4_67", "TEXT"},  // check box written by the imports only
        {"QUADROLAUT", "LAUT_2", "TEXT"},
        {"QUADROLAUT", "LAUT_14", "TEXT"},
        {"QUADROLAUT", "LAUT_22", "REAL"},
        {"QUADROST", "ST_13", "TEXT"},
        {"QUADROST", "ST_6", "REAL"},
        {"QUADROSX", "SEQ", "TEXT"},
        {"QUADROSX", "SX_8", "TEXT"},
        {"QUADROSX", "SX_26", "REAL"},
        {"TABAPPOSTAMPA", "NCOMUNICAZ", "REAL"},
        {"TABAPPOSTAMPA", "NCERTIF", "TEXT"},
        {"SUPPMAGNETICO", "SERVIZIO", "TEXT"},
        {"RELEASE", "RELEASE", "INTEGER"},
        {"TABhelpDIP", "sequenza", "INTEGER"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db.column(c.table, c.column).type, c.type) << c.table << "." << c.column;
}

TEST_F(TemplateTest, TheWorkTablesAndTheReleaseRowComeEmpty)
{
    // The names are quoted in the query because RELEASE is also an SQL keyword in SQLite.
    for (const char *table : {"FRONTESPIZIO", "QUADROLDIP1", "QUADROLAUT", "QUADROST",
                              "SUPPMAGNETICO", "TABAPPOSTAMPA", "CARICATIDAFILE", "RELEASE"})
        EXPECT_EQ(db.value(std::string("SELECT count(*) FROM \"") + table + "\""), "0") << table;
}

// What the columns do with the values the programs write, on a writable copy.
class TemplateCopyTest : public ::testing::Test
{
protected:
    // Each test works on its own copy, so what it inserts reaches neither the template nor another
    // test. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = QDir(dir.path()).filePath(QStringLiteral("Z7702007.MDB")).toStdString();
        ASSERT_TRUE(QFile::copy(QStringLiteral(TX_TEMPLATE_FILE), QString::fromStdString(path)));
        // QFile::copy carries the permissions over, so a copy of a read-only template could not be
        // opened for writing without this.
        QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner);
    }
    // Removes the copy when the fixture is destroyed, by which time the Db local to the test body
    // has closed its connection.
    QTemporaryDir dir;
    std::string path;
};

// The first two rows get 1 and 2. Row 2 is deleted, and the next insert must get 3. Without
// AUTOINCREMENT SQLite would take the highest number present plus one and hand out 2 again. The
// highest row has to be the one deleted, as removing row 1 would not show the difference.
TEST_F(TemplateCopyTest, SeqIsNeverGivenTwice)
{
    Db db(path, true);
    const std::string add = "INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP) VALUES "
                            "('001', 'A', 'A', 'P')";
    ASSERT_EQ(db.exec(add), SQLITE_OK);
    ASSERT_EQ(db.exec(add), SQLITE_OK);
    const std::string last = db.value("SELECT max(SEQ) FROM QUADROLDIP1");
    ASSERT_EQ(db.exec("DELETE FROM QUADROLDIP1 WHERE SEQ = " + last), SQLITE_OK);
    ASSERT_EQ(db.exec(add), SQLITE_OK);
    EXPECT_EQ(db.value("SELECT max(SEQ) FROM QUADROLDIP1"), std::to_string(std::stoi(last) + 1));
    // Numbering has to start at 1 in a new copy, so the template must not carry a counter advanced
    // by rows that were added and deleted while it was built.
    EXPECT_EQ(db.value("SELECT min(SEQ) FROM QUADROLDIP1"), "1");
}

TEST_F(TemplateCopyTest, KeysRefuseDuplicatesWhateverTheCaseAndPlainIndexesDoNot)
{
    Db db(path, true);
    // This row is the one the next insert collides with: "rssmra" and "RSSMRA" are the same key
    // under NOCASE.
    EXPECT_EQ(db.exec("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('001', 'rssmra')"),
              SQLITE_OK);
    EXPECT_EQ(db.exec("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('001', 'RSSMRA')"),
              SQLITE_CONSTRAINT);
    // Another company code with the same fiscal code: CHIAVECFD is a plain index.
    EXPECT_EQ(db.exec("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('002', 'RSSMRA')"),
              SQLITE_OK);
    // CFD is left out and has no default to fall back on, so the NOT NULL rule refuses the row,
    // not the unique index.
    EXPECT_EQ(db.exec("INSERT INTO FRONTESPIZIO (CODAZI) VALUES ('003')"), SQLITE_CONSTRAINT);
    // QUADROLDIP2 does not number its rows, so SEQ is given. The same five key values are then
    // refused the second time.
    EXPECT_EQ(db.exec("INSERT INTO QUADROLDIP2 (CODAZI, CFD, CFS, CFP, SEQ) VALUES "
                      "('001', 'A', 'A', 'P', 7)"),
              SQLITE_OK);
    EXPECT_EQ(db.exec("INSERT INTO QUADROLDIP2 (CODAZI, CFD, CFS, CFP, SEQ) VALUES "
                      "('001', 'A', 'A', 'P', 7)"),
              SQLITE_CONSTRAINT);
}

TEST_F(TemplateCopyTest, ValuesKeepTheFormTheirReadersExpect)
{
    Db db(path, true);
    // FR_43 is given the number 5 without quotes and must read back as "5", not "5.0". The 60
    // characters of FR_87 must come back uncut.
    ASSERT_EQ(db.exec("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_43, FR_87) VALUES "
                      "('001', 'A', 5, '" +
                      std::string(60, 'X') + "')"),
              SQLITE_OK);
    EXPECT_EQ(db.value("SELECT FR_43 FROM FRONTESPIZIO"), "5");
    EXPECT_EQ(db.value("SELECT length(FR_87) FROM FRONTESPIZIO"), "60");

    ASSERT_EQ(db.exec("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP, LDIP1_4, LDIP1_1) VALUES "
                      "('001', 'A', 'A', 'P', '012', 1234567890.12)"),
              SQLITE_OK);
    // typeof shows the value as stored: the text '012' was converted on the way in, so readers get
    // the number 12 and the three-digit form is gone.
    EXPECT_EQ(db.value("SELECT typeof(LDIP1_4) || ' ' || LDIP1_4 FROM QUADROLDIP1"), "real 12.0");
    // Formatting to two decimals checks that a ten-digit amount keeps its cents, whatever form
    // SQLite would choose when turning a real into text.
    EXPECT_EQ(db.value("SELECT printf('%.2f', LDIP1_1) FROM QUADROLDIP1"), "1234567890.12");
    // Amounts left unwritten read as zero, texts as Null.
    EXPECT_EQ(db.value("SELECT LDIP1_5 FROM QUADROLDIP1"), "0.0");
    EXPECT_EQ(db.value("SELECT LDIP1_57 FROM QUADROLDIP1"), "<null>");

    // The number the database gave the QUADROLDIP1 row is read back and used as the key of its
    // QUADROLDIP3 row.
    const std::string seq = db.value("SELECT SEQ FROM QUADROLDIP1");
    ASSERT_EQ(db.exec("INSERT INTO QUADROLDIP3 (CODAZI, CFD, CFS, CFP, SEQ, LDIP3_138) VALUES "
                      "('001', 'A', 'A', 'P', " +
                      seq + ", '98765432109876543210')"),
              SQLITE_OK);
    // Stored as a number, this value would come back rounded and in exponent form.
    EXPECT_EQ(db.value("SELECT LDIP3_138 FROM QUADROLDIP3"), "98765432109876543210");
}

TEST_F(TemplateTest, RegionsAreTheTwentyOneOfTheReturn)
{
    const auto rows = db.rows("SELECT cod_tmsf, descr_tmsf FROM TABMIN_SF ORDER BY cod_tmsf");
    ASSERT_EQ(rows.size(), 21u);
    // Codes are padded to two digits, so sorting them as text also sorts them by number: n = 9
    // expects "09" at index 8, n = 10 expects "10" at index 9.
    for (int n = 1; n <= 21; ++n)
        EXPECT_EQ(rows[n - 1][0], (n < 10 ? "0" : "") + std::to_string(n));
    // Indexes run one behind the codes: Bolzano is region 03, Trento 18 and Valle d'Aosta 20.
    EXPECT_EQ(rows[2][1], "Bolzano");
    EXPECT_EQ(rows[17][1], "Trento");
    EXPECT_EQ(rows[19][1], "Valle d'Aosta");
}

// Tables SA and SB come filled, in the order of the instructions' numbering, which is the order
// their look-up lists show; every code is unique and fits its two-character box.
TEST_F(TemplateTest, StatusAndLegalNatureCodesAreShipped)
{
    // Counts are strings because value() returns text. TABMIN_SB has 44 codes but ends at 50,
    // since 44 to 49 are left out.
    const struct
    {
        const char *table, *code, *text;
        const char *count, *first, *last;
    } cases[] = {
        {"TABMIN_SA", "cod_tmsA", "descr_tmsa", "4", "1", "4"},
        {"TABMIN_SB", "cod_tmsb", "noresid_tmsb", "44", "1", "50"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const std::string table = std::string("\"") + c.table + "\"";
        const std::string code = std::string("\"") + c.code + "\"";
        const std::string text = std::string("\"") + c.text + "\"";
        EXPECT_EQ(db.value("SELECT count(*) FROM " + table), c.count);
        EXPECT_EQ(db.value("SELECT count(DISTINCT " + code + ") FROM " + table), c.count);
        // Accepts one digit or two with no leading zero: "7" and "43" pass, "07" and "100" are
        // counted as wrong.
        EXPECT_EQ(db.value("SELECT count(*) FROM " + table + " WHERE " + code +
                           " NOT GLOB '[1-9]' AND " + code + " NOT GLOB '[1-9][0-9]'"),
                  "0");
        EXPECT_EQ(db.value("SELECT count(*) FROM " + table + " WHERE trim(" + text + ") = ''"),
                  "0");
        // Ordering by rowid follows the order in which the rows were stored. Ordering by the code
        // would sort as text and put "10" before "2".
        EXPECT_EQ(db.value("SELECT " + code + " FROM " + table + " ORDER BY rowid LIMIT 1"),
                  c.first);
        EXPECT_EQ(db.value("SELECT " + code + " FROM " + table + " ORDER BY rowid DESC LIMIT 1"),
                  c.last);
    }
    EXPECT_EQ(db.value("SELECT descr_tmsa FROM TABMIN_SA WHERE cod_tmsA = '4'"),
              "Soggetto estinto");
    EXPECT_EQ(db.value("SELECT noresid_tmsb FROM TABMIN_SB WHERE cod_tmsb = '3'"),
              "Società per azioni");
    // Codes 44 to 49 belong to later editions and are not there.
    EXPECT_EQ(db.value("SELECT count(*) FROM TABMIN_SB WHERE CAST(cod_tmsb AS INTEGER) "
                       "BETWEEN 44 AND 49"),
              "0");
}

TEST_F(TemplateTest, ForeignStatesHaveUniqueThreeDigitCodes)
{
    EXPECT_EQ(db.value("SELECT count(*) FROM TABMIN_SG"), "218");
    // The index on cod_tmsg is not unique, so the database itself would accept a repeated code;
    // this count is what rules one out.
    EXPECT_EQ(db.value("SELECT count(DISTINCT cod_tmsg) FROM TABMIN_SG"), "218");
    EXPECT_EQ(db.value("SELECT count(*) FROM TABMIN_SG WHERE cod_tmsg NOT GLOB '[0-9][0-9][0-9]'"),
              "0");
    const std::map<std::string, std::string> known = {{"029", "FRANCIA"},
                                                      {"094", "GERMANIA"},
                                                      {"069", "STATI UNITI D'AMERICA"},
                                                      {"037", "SAN MARINO"},
                                                      {"285", "ISOLA NORFOLK"}};
    for (const auto &[code, name] : known)
        EXPECT_EQ(db.value("SELECT descr_tmsg FROM TABMIN_SG WHERE cod_tmsg = ?", {code}), name);
}

TEST_F(TemplateTest, ProvincesAreThoseOf2007)
{
    EXPECT_EQ(db.value("SELECT count(*) FROM TABMIN_PROV"), "107");
    // The lower-case code is deliberate: it finds RM through the column's NOCASE collation.
    EXPECT_EQ(db.value("SELECT descprov FROM TABMIN_PROV WHERE codprov = 'rm'"), "ROMA");
    for (const char *code :
         {"CI", "VS", "OG", "OT", "BI", "VB", "KR", "VV", "PO", "RN", "LC", "LO"})
        EXPECT_EQ(db.value("SELECT count(*) FROM TABMIN_PROV WHERE codprov = ?", {code}), "1")
            << code;
    for (const char *code : {"MB", "FM", "BT", "SU"})
        EXPECT_EQ(db.value("SELECT count(*) FROM TABMIN_PROV WHERE codprov = ?", {code}), "0")
            << code;
}

TEST_F(TemplateTest, MunicipalitiesAreThoseOf2007)
{
    EXPECT_EQ(db.value("SELECT count(*) FROM TABCOMUNI"), "8101");
    EXPECT_EQ(db.value("SELECT count(DISTINCT CODICE) FROM TABCOMUNI"), "8101");
    // GLOB respects case even on a NOCASE column, so "h501" would be counted as wrong.
    EXPECT_EQ(
        db.value("SELECT count(*) FROM TABCOMUNI WHERE CODICE NOT GLOB '[A-Z][0-9][0-9][0-9]'"),
        "0");
    // Every municipality lies in a province of the table: none in a province created later.
    EXPECT_EQ(db.value("SELECT count(*) FROM TABCOMUNI WHERE PROV NOT IN "
                       "(SELECT codprov FROM TABMIN_PROV)"),
              "0");
    struct Case
    {
        const char *code, *name, *province;
    };
    // Municipalities are looked up by code, and name and province are compared together, so a
    // correct name under a later province still fails: MONZA has to be in MI, and MB is not in the
    // province table at all.
    const Case cases[] = {
        {"H501", "ROMA", "RM"},
        {"F205", "MILANO", "MI"},
        {"E667", "LONATO", "BS"},   // renamed Lonato del Garda, with another code, later
        {"F704", "MONZA", "MI"},    // Monza e Brianza worked only from 2009
        {"D542", "FERMO", "AP"},    // Fermo likewise
        {"A669", "BARLETTA", "BA"}, // and Barletta-Andria-Trani
        {"B354", "CAGLIARI", "CA"},
        {"B745", "CARBONIA", "CI"}, // the Sardinian provinces of 2005
        {"G015", "OLBIA", "OT"},
        {"H974", "SANLURI", "VS"}, // Medio Campidano, "MD" in one source
        {"D205", "CUNEO", "CN"},
    };
    for (const auto &c : cases) {
        const auto rows = db.rows("SELECT COMUNE, PROV FROM TABCOMUNI WHERE CODICE = ?", {c.code});
        ASSERT_EQ(rows.size(), 1u) << c.code;
        EXPECT_EQ(rows[0], (Strings{c.name, c.province})) << c.code;
    }
    for (const char *code : {"M311", "M312"}) // created after 2007
        EXPECT_EQ(db.value("SELECT count(*) FROM TABCOMUNI WHERE CODICE = ?", {code}), "0") << code;
}

} // namespace
