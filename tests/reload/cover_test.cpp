// The cover page read back from record B: the field map on records built position by position,
// the choice between adding, overwriting and keeping a cover page, the agents' company codes,
// the counters of the cover page, and a load that fails and leaves nothing behind.

#include "load.h"

#include "payee_counts.h"
#include "section_flags.h"
#include "shared_state.h"
#include "tests/support/telematic_builder.h"
#include "tests/support/temp_archive.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using txtest::TelematicRecord;

namespace {

// Eleven digits filled with blanks to 16 characters, the width at which the table and record B
// hold it.
const QString CFD = QStringLiteral("01234567890     ");
const QString PERSON = QStringLiteral("RSSMRA80A01H501U");

// Imitates a line of the list of declarations to load: a fixed start, the 16 characters of the
// code, a blank, the name filled to 30, then the marks. The load cuts the code and name for its
// messages out of this line, so the widths matter.
QString lineOf(const QString &cfd, const QString &name)
{
    return QStringLiteral("- Dic. da acquisire - ") + cfd + QStringLiteral(" ") +
           name.leftJustified(30) + QStringLiteral("    S        N    N      N      N    ");
}

class Cover : public ::testing::Test
{
protected:
    // The tests reach the tables through DATABASE, so the year's database has to be open before
    // any of them runs.
    void SetUp() override { office.openYearDatabase(); }

    // The cover page a record makes on a fresh row.
    static QVariantMap read(const TelematicRecord &b)
    {
        // Emptied first, so that each call makes the one row that is read back at the end.
        DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO"));
        db::Recordset cover = DATABASE.openTable(QStringLiteral("FRONTESPIZIO"));
        cover.addNew();
        cover.setValue(QStringLiteral("CODAZI"), QStringLiteral("001"));
        cover.setValue(QStringLiteral("CFD"), CFD);
        // The defaults go in before the record is read: the other way round they would wipe what
        // it supplied. Fields that the record leaves out keep their default.
        reload::AZZERAFRONTESPIZIO(cover);
        reload::CARICARECORDB(cover, b.chars());
        cover.update();
        cover.close();
        // Read back from the table, so the tests see the values as stored and not as they were
        // set.
        return row(QStringLiteral("001"), CFD);
    }

    // Gives the columns by name, or an empty map when there is no such row, which is how a test
    // can tell that nothing was written.
    static QVariantMap row(const QString &codazi, const QString &cfd)
    {
        QVariantMap values;
        db::Recordset rs = DATABASE.openQuery(
            QStringLiteral("SELECT * FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = ?"),
            {codazi, cfd});
        if (!rs.eof())
            for (const QString &f : rs.fieldNames())
                values.insert(f, rs.value(f));
        rs.close();
        return values;
    }

    // Puts the record into the staging table from which the load reads. The declaration's code is
    // taken from the record itself, the 16 characters after the type letter.
    static void stage(const TelematicRecord &b)
    {
        DATABASE.execute(QStringLiteral("INSERT INTO SUPPMAGNETICO (CAMPO, CFD, SERVIZIO) VALUES "
                                        "(?, ?, '00000000000000000001')"),
                         {b.chars(), b.chars().mid(1, 16)});
    }

    // The least a load needs: the company code and declaration to load, and the list line for its
    // messages. Tests set the other choices, such as Check4, on the result.
    reload::LoadContext context(const QString &codazi = QStringLiteral("001"),
                                const QString &cfd = CFD)
    {
        reload::LoadContext c;
        c.CODAZICARICO = codazi;
        c.CFDCARICO = cfd;
        c.listLine = lineOf(cfd, QStringLiteral("ALFA SRL"));
        return c;
    }

    txtest::TempArchive office;
};

// Each case writes a few pieces of text into an otherwise empty record B and names the columns
// that must follow from them, so one rule is looked at by itself.
TEST_F(Cover, FieldMapReadsEachBlockByItsRule)
{
    struct Case
    {
        const char *name;
        // Each text takes just its own length, so a case can also fill part of a field, or run
        // pieces together, as with the surname at 95 and the first name at 119.
        QList<std::pair<int, QString>> chunks; // position, text
        // Columns not named here are not checked.
        QMap<QString, QVariant> expected;
    };
    // Sixty different characters, so a cut in the wrong place shows. FR_32 takes the first 24, A
    // to X; FR_33 takes the next 20, Y to h; the last 16 are dropped.
    const QString denomination60 =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwx");
    // Dates are turned from day first to year first: 032006 is kept as 200603, and 5 012006, with
    // a blank after the day, as 20060105. In section 1 the blank count at 797 is filled by the 3
    // at 857, while the 5 at 805 stands although 865 says 8. The character at 796 decides which
    // counters are read: 1, 2 and 3 each read their own, while a blank or 5 reads none.
    const Case cases[] = {
        {"a blank sex reads a company even with a surname at 95",
         {{95, "ROSSI"}, {119, "MARIO"}, {139, "ALFA SRL"}, {486, "12"}, {488, "032006"}},
         {{"FR_3", "ALFA SRL"}, {"FR_2", ""}, {"FR_27", "12"}, {"FR_20", "200603"}}},
        {"a natural person",
         {{95, "ROSSI"}, {119, "MARIO"}, {383, "5 012006"}, {391, "M"}, {392, " ROMA "}},
         {{"FR_3", "ROSSI"},
          {"FR_2", "MARIO"},
          {"FR_13", "20060105"},
          {"FR_14", "M"},
          {"FR_15", "ROMA"},
          {"FR_20", "000000"},
          {"FR_27", "0"}}},
        {"dates of zeros or blanks and months of blanks",
         {{391, "F"}, {383, "00000000"}, {478, "        "}, {1424, "31122006"}},
         {{"FR_13", "00000000"}, {"FR_19", "00000000"}, {"FR_103", "20061231"}}},
        // Each count and mark that the record carries in the field of its send type goes into
        // the three fields of its family, as the cover page keeps them.
        {"section 2 reads only its own counters, from 857 when 797 is zero",
         {{796, "2"}, {797, "00000000"}, {805, "00000004"}, {857, "00000007"}, {813, "1"}},
         {{"FR_64", 7},
          {"FR_65", 4},
          {"FR_43", 7},
          {"FR_71", 7},
          {"FR_44", 4},
          {"FR_73", 4},
          {"FR_45", "0"},
          {"FR_66", "0"}}},
        {"section blank writes no counter",
         {{797, "00000009"}, {813, "1"}},
         {{"FR_43", "0"}, {"FR_45", "0"}, {"FR_64", "0"}}},
        {"section 5 writes no counter", {{796, "5"}, {797, "00000009"}}, {{"FR_43", "0"}}},
        {"section 1: the protocol block fills zeros only",
         {{796, "1"},
          {797, "        "},
          {805, "00000005"},
          {813, "0"},
          {814, " "},
          {855, "1"},
          {856, "1"},
          {857, "00000003"},
          {865, "00000008"}},
         {{"FR_43", 3},
          {"FR_44", 5},
          {"FR_45", "1"},
          {"FR_46", " "},
          {"FR_64", 3},
          {"FR_71", 3},
          {"FR_65", 5},
          {"FR_73", 5},
          {"FR_66", "1"},
          {"FR_74", "1"},
          {"FR_75", " "}}},
        {"section 3 with the presenting subject",
         {{796, "3"}, {797, "00000002"}, {813, "1"}, {815, "1"}, {816, " 12345678901  "}},
         {{"FR_71", 2},
          {"FR_66", "1"},
          {"FR_72", "1"},
          {"FR_68", "12345678901"},
          {"FR_43", 2},
          {"FR_64", 2},
          {"FR_45", "1"},
          {"FR_74", "1"},
          {"FR_44", "0"},
          {"FR_73", "0"}}},
        {"notification domicile without a first name",
         {{1030, "RSSMRA80A01H501U"}, {1106, "BIANCHI"}},
         {{"FR_86", "RSSMRA80A01H501U"}, {"FR_87", ""}, {"FR_88", ""}}},
        {"notification domicile of a person",
         {{1106, "BIANCHI"}, {1130, "LUCA"}, {1046, "NON LETTO"}},
         {{"FR_87", "BIANCHI"}, {"FR_88", "LUCA"}}},
        {"a company as representative keeps 44 characters of its name",
         {{1406, "12345678901"}, {1443, denomination60}, {1503, "NON LETTO"}},
         {{"FR_30", "12345678901"},
          {"FR_32", denomination60.left(24)},
          {"FR_33", denomination60.mid(24, 20)}}},
        {"a person as representative",
         {{1406, "VRDLGU70A01F205X"}, {1503, "VERDI"}, {1527, "LUIGI"}, {1547, "M"}},
         {{"FR_32", "VERDI"}, {"FR_33", "LUIGI"}, {"FR_34", "M"}}},
        {"codes as they stand, trims and the e-mail's first 30",
         {{90, "1"}, {94, " "}, {217, QString(40, QLatin1Char('x'))}, {761, "ABC"}, {832, "  17 "}},
         {{"FR_54", "1"},
          {"FR_6", " "},
          {"FR_10", QString(30, QLatin1Char('x'))},
          {"FR_81", QStringLiteral("ABC").leftJustified(16)},
          {"FR_55", "17"}}},
    };
    for (const Case &c : cases) {
        TelematicRecord b(QLatin1Char('B'), CFD);
        for (const auto &[position, text] : c.chunks)
            b.put(position, text.size(), text);
        const QVariantMap got = read(b);
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) {
            // Compared as text, so the number 7 and the text 7 are equal, and so are null and
            // empty. DefaultsReachEveryField looks at nulls, and storedColumns at types.
            EXPECT_EQ(got.value(it.key()).toString(), it.value().toString())
                << c.name << " " << it.key().toStdString();
        }
    }
}

// Every column of a cover page as stored, its type with its value; not the row's identity, which
// a row made again never has the same.
std::string storedColumns(const QString &codazi, const QString &cfd)
{
    QStringList names;
    // The names come from the table itself, so a column added later is compared without a change
    // here.
    db::Recordset columns = DATABASE.openQuery(
        QStringLiteral("SELECT name FROM pragma_table_info('FRONTESPIZIO') WHERE name <> ?"),
        {QString::fromLatin1(db::IDENTITY_COLUMN)});
    for (; !columns.eof(); columns.moveNext())
        names << columns.text(QStringLiteral("name"));
    columns.close();
    QStringList stored;
    // SQLite's quote gives a value as it would be written in SQL, so the type shows: the text 12
    // appears in quotes, the number 12 without them, and null as NULL.
    for (const QString &name : names)
        stored << name + QLatin1Char('=') +
                      DATABASE
                          .scalar(QStringLiteral("SELECT quote(\"%1\") FROM FRONTESPIZIO WHERE "
                                                 "CODAZI = ? AND CFD = ?")
                                      .arg(name),
                                  {codazi, cfd})
                          .toString();
    return stored.join(QLatin1Char(' ')).toStdString();
}

// The load stores a new cover page as the table's recordset stores the same fields, column by
// column and type by type, in the plain table and in one with a number column; its counters and
// marks as the rows it holds give them.
TEST_F(Cover, TheLoadStoresWhatTheRecordsetStores)
{
    // The second record has a company name made of digits and separators, for the table with the
    // number column; the others cover companies, natural persons, counters and representatives.
    const QList<QList<std::pair<int, QString>>> records = {
        {{95, "ROSSI"}, {119, "MARIO"}, {139, "ALFA SRL"}, {486, "12"}, {488, "032006"}},
        {{139, "1.234,5"}},
        {{95, "ROSSI"}, {119, "MARIO"}, {383, "5 012006"}, {391, "M"}, {392, " ROMA "}},
        {{796, "1"}, {797, "        "}, {805, "00000005"}, {813, "0"}, {857, "00000003"}},
        {{796, "3"}, {797, "00000002"}, {813, "1"}, {815, "1"}, {816, " 12345678901  "}},
        {{1406, "12345678901"}, {1443, "DENOMINAZIONE SOCIETA RAPPRESENTANTE"}, {832, "  17 "}},
        {{1406, "VRDLGU70A01F205X"}, {1503, "VERDI"}, {1106, "BIANCHI"}, {1130, "LUCA"}},
    };
    // The plain table comes first, because the second round replaces it for the rest of the test.
    for (const bool numbers : {false, true}) {
        if (numbers) {
            // A table whose denomination is a number column: the recordset stores a name that
            // reads as a number converted.
            QString sql = DATABASE
                              .scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = "
                                                     "'table' AND name = 'FRONTESPIZIO'"))
                              .toString();
            sql.replace(QRegularExpression(QStringLiteral("\"FR_3\"\\s+TEXT")),
                        QStringLiteral("\"FR_3\" NUMERIC"));
            // Without this check, a pattern that no longer fits the table's definition would let
            // the second round repeat the first unnoticed.
            ASSERT_TRUE(sql.contains(QStringLiteral("\"FR_3\" NUMERIC")));
            // Read before the table is dropped, since SQLite drops its indexes with it. Indexes
            // without SQL text are those SQLite makes for the table's own constraints, and they
            // return with the table.
            QStringList indexes;
            db::Recordset rs = DATABASE.openQuery(
                QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                               "tbl_name = 'FRONTESPIZIO' AND sql IS NOT NULL"));
            for (; !rs.eof(); rs.moveNext())
                indexes << rs.text(QStringLiteral("sql"));
            rs.close();
            DATABASE.execute(QStringLiteral("DROP TABLE FRONTESPIZIO"));
            DATABASE.execute(sql);
            for (const QString &index : indexes)
                DATABASE.execute(index);
        }
        for (const auto &chunks : records) {
            TelematicRecord b(QLatin1Char('B'), CFD);
            for (const auto &[position, text] : chunks)
                b.put(position, int(text.size()), text);
            // First way: the row is made through the recordset, and its columns are kept as the
            // expected text.
            read(b);
            // A load then sets the payee counters and section marks from the rows the declaration
            // holds, none here, whatever record B announced.
            setSectionFlags(DATABASE, QStringLiteral("001"), CFD);
            payeecount::recountBoth(DATABASE, QStringLiteral("001"), CFD);
            const std::string expected = storedColumns(QStringLiteral("001"), CFD);
            // Second way: the row is removed and the same record goes through the load, which has
            // to add the cover page anew.
            DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO"));
            DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO"));
            stage(b);
            reload::LoadContext ctx = context();
            reload::RICARICAMOD770(DATABASE, ctx);
            EXPECT_EQ(storedColumns(QStringLiteral("001"), CFD), expected)
                << chunks.first().second.toStdString() << (numbers ? " with a number column" : "");
        }
    }
}

// Fills a row with the defaults alone, without a record B. The sample takes one or more columns of
// each empty form: 0, 00000000 for a date, 000000 for a month, and empty text.
TEST_F(Cover, DefaultsReachEveryField)
{
    db::Recordset cover = DATABASE.openTable(QStringLiteral("FRONTESPIZIO"));
    cover.addNew();
    cover.setValue(QStringLiteral("CODAZI"), QStringLiteral("001"));
    cover.setValue(QStringLiteral("CFD"), CFD);
    reload::AZZERAFRONTESPIZIO(cover);
    cover.update();
    cover.close();
    const QVariantMap got = row(QStringLiteral("001"), CFD);
    const std::pair<int, const char *> cases[] = {
        {4, "0"}, {13, "00000000"}, {20, "000000"},    {43, "0"},         {83, "0"}, {3, ""},
        {85, ""}, {92, "0"},        {102, "00000000"}, {103, "00000000"}, {105, ""},
    };
    for (const auto &[n, value] : cases) {
        const QVariant v = got.value(QStringLiteral("FR_%1").arg(n));
        // Tested separately, because a null also turns into empty text and would pass the
        // comparison below.
        EXPECT_FALSE(v.isNull()) << n;
        EXPECT_EQ(v.toString(), QString::fromLatin1(value)) << n;
    }
}

// Whether the cover page is added, overwritten or kept.
TEST_F(Cover, LoadAddsOverwritesOrKeepsTheCoverPage)
{
    struct Case
    {
        const char *name;
        bool recordB;
        bool existing;
        // Lets the load replace a cover page that is already there; without it the existing one is
        // kept.
        bool check4;
        QString fr3;  // the cover page's name afterwards
        // Tells replacing from merging: H501 must be gone after a replacement, since the new page
        // starts from the defaults.
        QString fr85; // a field record B of a natural person does not supply
        // In these cases it stays 0 just where there is no record B but a cover page exists. A
        // page kept although record B came still counts as loaded.
        int loaded;   // SWCARICATO
        // Expected just when there is neither a record B nor a cover page; a page named Dato
        // mancante is then added.
        bool notice;  // "non esiste frontespizio"
    };
    const Case cases[] = {
        {"no record B, no cover page", false, false, false, "Dato mancante", "", 1, true},
        {"no record B, a cover page", false, true, true, "VECCHIO", "H501", 0, false},
        {"record B, no cover page", true, false, false, "ROSSI", "", 1, false},
        {"record B, a cover page kept", true, true, false, "VECCHIO", "H501", 1, false},
        {"record B, a cover page replaced", true, true, true, "ROSSI", "", 1, false},
    };
    for (const Case &c : cases) {
        DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO"));
        DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO"));
        if (c.existing)
            DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_85) "
                                            "VALUES ('001', ?, 'VECCHIO', 'H501')"),
                             {CFD});
        if (c.recordB) {
            TelematicRecord b(QLatin1Char('B'), CFD);
            // The sex at 391 matters: were it blank, the name would be read from the company's
            // field and ROSSI would be lost.
            b.put(95, 24, QStringLiteral("ROSSI")).put(391, 1, QStringLiteral("M"));
            stage(b);
        }
        reload::LoadContext ctx = context();
        ctx.Check4 = c.check4;
        QStringList progress;
        ctx.progress = [&progress](const QString &text) { progress << text; };
        reload::RICARICAMOD770(DATABASE, ctx);
        const QVariantMap got = row(QStringLiteral("001"), CFD);
        EXPECT_EQ(got.value(QStringLiteral("FR_3")).toString(), c.fr3) << c.name;
        EXPECT_EQ(got.value(QStringLiteral("FR_85")).toString(), c.fr85) << c.name;
        EXPECT_EQ(ctx.SWCARICATO, c.loaded) << c.name;
        EXPECT_EQ(ctx.notices.size(), c.notice ? 1 : 0) << c.name;
        // The two messages come in each case, also when the cover page is kept. Their text is the
        // code with its blanks and the trimmed name from the list line.
        EXPECT_EQ(progress.value(0).toStdString(),
                  "Frontespizio in caricamento - 01234567890      ALFA SRL -")
            << c.name;
        EXPECT_EQ(progress.value(1).toStdString(),
                  "Quadro ST in caricamento - 01234567890      ALFA SRL -")
            << c.name;
    }
}

// The rows are inserted in reverse, so the order of insertion would give SECONDA. SERVIZIO, filled
// with zeros to one width, carries the order of the file.
TEST_F(Cover, TheFirstRecordBOfTheFileIsRead)
{
    TelematicRecord first(QLatin1Char('B'), CFD);
    first.put(139, 60, QStringLiteral("PRIMA"));
    TelematicRecord second(QLatin1Char('B'), CFD);
    second.put(139, 60, QStringLiteral("SECONDA"));
    DATABASE.execute(QStringLiteral("INSERT INTO SUPPMAGNETICO (CAMPO, CFD, SERVIZIO) VALUES "
                                    "(?, ?, '00000000000000000002'), (?, ?, "
                                    "'00000000000000000001')"),
                     {second.chars(), CFD, first.chars(), CFD});
    reload::LoadContext ctx = context();
    reload::RICARICAMOD770(DATABASE, ctx);
    EXPECT_EQ(row(QStringLiteral("001"), CFD).value(QStringLiteral("FR_3")).toString(),
              QStringLiteral("PRIMA"));
}

TEST_F(Cover, AFailedLoadLeavesNothingAndSaysSo)
{
    TelematicRecord b(QLatin1Char('B'), CFD);
    stage(b);
    // Refuses the insertion of the cover page halfway through the load. A temporary trigger
    // belongs to the connection, so it does not reach the stored database.
    DATABASE.execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON FRONTESPIZIO "
                                    "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    reload::LoadContext ctx = context();
    try {
        reload::RICARICAMOD770(DATABASE, ctx);
        FAIL() << "the load went through";
    } catch (const reload::LoadFailed &e) {
        // The title names the step that failed. The text starts with the error, then gives the
        // declaration, and ends by saying that nothing of it was loaded.
        EXPECT_EQ(e.title, QStringLiteral("Caricamento Frontespizio"));
        EXPECT_TRUE(e.text.startsWith(QStringLiteral("Errore N.:"))) << e.text.toStdString();
        EXPECT_TRUE(e.text.endsWith(
            QStringLiteral("\r\rCaricamento Frontespizio dichiarazione:\r01234567890      ALFA "
                           "SRL\r\rNessun dato della dichiarazione e' stato caricato")))
            << e.text.toStdString();
    }
    EXPECT_EQ(ctx.SWCARICATO, 0);
    EXPECT_TRUE(row(QStringLiteral("001"), CFD).isEmpty());
    // RAISE(ABORT) undoes the failed statement but leaves an open transaction open, so the load
    // has to roll back by itself.
    EXPECT_FALSE(DATABASE.inTransaction());
}

// An agent already registered under the declaration being loaded keeps its code. Otherwise it is
// added under the first code that neither a cover page nor an agent holds: with 001 and 002 held
// by declarations and 003 by an agent, it gets 004.
TEST_F(Cover, AgentsKeepTheirCodeOrTakeTheFirstFree)
{
    const QString agent = QStringLiteral("09876543210");
    struct Case
    {
        const char *name;
        QStringList declarations;                  // codes held by cover pages
        // The second value goes into ASOST_10, the company code of the declaration that presents
        // the agent. The search is for 001, the code in the context.
        QList<std::pair<QString, QString>> agents; // code, presenting declaration of `agent`
        QString expected;
        bool added;
    };
    const Case cases[] = {
        {"registered under this declaration", {"001"}, {{"004", "001"}}, "004", false},
        {"registered only under another", {"001", "002"}, {{"003", "002"}}, "004", true},
        {"codes 001 to 004 taken", {"001", "002"}, {{"003", "002"}, {"004", "002"}}, "005", true},
    };
    for (const Case &c : cases) {
        DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO"));
        DATABASE.execute(QStringLiteral("DELETE FROM ANAGSOSTITUTI"));
        for (const QString &code : c.declarations)
            DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES (?, ?)"),
                             {code, code + QStringLiteral("             ")});
        for (const auto &[code, by] : c.agents)
            DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) "
                                            "VALUES (?, ?, ?)"),
                             {code, agent.leftJustified(16), by});
        reload::LoadContext ctx = context();
        reload::CERCA_SOSTITUTO(DATABASE, ctx, agent + QStringLiteral("     "));
        EXPECT_EQ(ctx.CODAZICORRENTE, c.expected) << c.name;
        EXPECT_EQ(ctx.CFSCORRENTE, agent.leftJustified(16)) << c.name;
        // Tells an added row from one that was there: a new row has its date default of zeros in
        // ASOST_4, while the rows inserted above leave it null, which reads as empty text.
        const QVariant asost4 = DATABASE.scalar(
            QStringLiteral("SELECT ASOST_4 FROM ANAGSOSTITUTI WHERE CODAZI = ? AND ASOST_10 = "
                           "'001'"),
            {c.expected});
        EXPECT_EQ(asost4.toString(), c.added ? QStringLiteral("00000000") : QString()) << c.name;
    }

    // With every code taken the search gives up.
    db::Transaction quick(DATABASE);
    // Takes the codes 001 to 999, the whole range of three digits. OR IGNORE passes over a code
    // that is already held, as the last case has left some behind.
    for (int n = 1; n <= 999; ++n)
        DATABASE.execute(QStringLiteral("INSERT OR IGNORE INTO ANAGSOSTITUTI (CODAZI, CFS) VALUES "
                                        "(?, 'X')"),
                         {QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'))});
    quick.commit();
    reload::LoadContext ctx = context();
    EXPECT_THROW(reload::CERCA_SOSTITUTO(DATABASE, ctx, QStringLiteral("NUOVO")),
                 reload::CodesExhausted);
}

// Each call updates one family of three columns. LDIP and LAUT write the number of payees, ST a
// mark of 1, and a name such as ALTRO changes nothing.
TEST_F(Cover, CountersAndMarksOfTheCoverPage)
{
    // The other columns are left null, so a column that no call has written can be told from one
    // set to 0.
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_43, FR_44, FR_45, "
                                    "FR_46) VALUES ('001', ?, '0', '0', '0', '0')"),
                     {CFD});
    reload::LoadContext ctx = context();
    ctx.NPERCETTORI = 12;
    reload::AGGIORNAFRONTESPIZIO(DATABASE, ctx, QStringLiteral("LDIP"));
    ctx.NPERCETTORI = 3;
    reload::AGGIORNAFRONTESPIZIO(DATABASE, ctx, QStringLiteral("LAUT"));
    // NPERCETTORI is still 3 here, yet the family of FR_45 must get 1: it is a mark, not a count.
    reload::AGGIORNAFRONTESPIZIO(DATABASE, ctx, QStringLiteral("ST"));
    reload::AGGIORNAFRONTESPIZIO(DATABASE, ctx, QStringLiteral("ALTRO"));
    // Each into the three fields of its family, one for each send type.
    const QVariantMap got = row(QStringLiteral("001"), CFD);
    for (const char *field : {"FR_43", "FR_64", "FR_71"})
        EXPECT_EQ(got.value(QString::fromLatin1(field)).toString(), QStringLiteral("12")) << field;
    for (const char *field : {"FR_44", "FR_65", "FR_73"})
        EXPECT_EQ(got.value(QString::fromLatin1(field)).toString(), QStringLiteral("3")) << field;
    for (const char *field : {"FR_45", "FR_66", "FR_74"})
        EXPECT_EQ(got.value(QString::fromLatin1(field)).toString(), QStringLiteral("1")) << field;
    // FR_46 keeps the 0 it was inserted with, and FR_67 and FR_75 stay null, so none of the four
    // calls has touched them.
    EXPECT_EQ(got.value(QStringLiteral("FR_46")).toString(), QStringLiteral("0"));
    for (const char *field : {"FR_67", "FR_75"})
        EXPECT_TRUE(got.value(QString::fromLatin1(field)).isNull()) << field;
}

} // namespace
