// The section loaders on staged rows: section ST over modules and agent blocks, appended or
// replacing, with its conversions; section SX placed through the writer's maps; and the codes and
// amounts that refuse a declaration, leaving the stored sections as they were.

#include "load.h"

#include "import_fixture.h"
#include "shared_state.h"
#include "telematic_records.h"
#include "tests/support/temp_archive.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

const QString CFD = QStringLiteral("01234567890     ");
const QString AGENT = QStringLiteral("09876543210     ");

class Sections : public ::testing::Test
{
protected:
    void SetUp() override
    {
        office.openYearDatabase();
        DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_45, "
                                        "FR_46) VALUES ('001', ?, 'ALFA', '0', '0')"),
                         {CFD});
    }

    // One staged slot: the type, the code and the value as the file has it.
    void stage(const QString &type, const QString &code, const QString &value)
    {
        ++servizio;
        DATABASE.execute(
            QStringLiteral("INSERT INTO SUPPMAGNETICO (CAMPO, CFD, SERVIZIO) VALUES (?, ?, ?)"),
            {type + code + value.leftJustified(16, QLatin1Char(' '), true), CFD,
             QStringLiteral("%1").arg(servizio, 20, 10, QLatin1Char('0'))});
    }

    // `modules` are the intake's marks of where the file's modules begin.
    reload::LoadContext load(bool append = false, const reload::ModuleMarks &modules = {})
    {
        reload::LoadContext context;
        context.modules = modules;
        context.CODAZICARICO = QStringLiteral("001");
        context.CFDCARICO = CFD;
        context.listLine = QStringLiteral("- Dic. da acquisire - ") + CFD +
                           QStringLiteral(" ALFA                              S");
        context.Check1 = append;
        context.Check4 = false;
        reload::RICARICAMOD770(DATABASE, context);
        return context;
    }

    static QList<QVariantMap> lines(const QString &where = {})
    {
        QList<QVariantMap> rows = txtest::rowsOf(DATABASE, QStringLiteral("QUADROST"), where);
        std::sort(rows.begin(), rows.end(), [](const QVariantMap &a, const QVariantMap &b) {
            return a.value(QStringLiteral("SEQ")).toInt() < b.value(QStringLiteral("SEQ")).toInt();
        });
        return rows;
    }

    static QString cover(const char *field)
    {
        return DATABASE
            .scalar(QStringLiteral("SELECT %1 FROM FRONTESPIZIO WHERE CODAZI = '001'")
                        .arg(QString::fromLatin1(field)))
            .toString();
    }

    txtest::TempArchive office;
    int servizio = 0;
};

TEST_F(Sections, StLinesOverTwoModulesKeepFileOrder)
{
    for (int module = 0; module < 2; ++module)
        for (int row = 2; row <= (module == 0 ? 13 : 5); ++row)
            stage(QStringLiteral("E"),
                  QStringLiteral("ST") + QStringLiteral("%1").arg(row, 3, 10, QLatin1Char('0')) +
                      QStringLiteral("001"),
                  QStringLiteral("%1%2").arg(module + 1, 2, 10, QLatin1Char('0')).arg(2000 + row));
    const reload::LoadContext context = load();
    EXPECT_EQ(context.SWCARICATO, 1);
    const QList<QVariantMap> got = lines();
    ASSERT_EQ(got.size(), 16);
    EXPECT_EQ(got[0].value(QStringLiteral("ST_1")).toString(), QStringLiteral("200201"));
    EXPECT_EQ(got[11].value(QStringLiteral("ST_1")).toString(), QStringLiteral("201301"));
    EXPECT_EQ(got[12].value(QStringLiteral("ST_1")).toString(), QStringLiteral("200202"));
    EXPECT_EQ(cover("FR_45"), QStringLiteral("1"));
}

// Each module starts a line of its own: two modules that each hold one line, in the same row, are
// two lines, as a file of an earlier release holds the only line of an agent filed under the
// declarant's own fiscal code after the declarant's. A line the file spreads over two records of
// one module stays one line.
TEST_F(Sections, EachModuleBeginsALine)
{
    const std::pair<const char *, const char *> given[] = {
        {"ST002001", "012006"}, {"ST002002", "1200"}, {"ST002005", "1200"},
        {"ST002001", "022006"}, {"ST002002", "300"},  {"ST002005", "300"},
    };
    for (const auto &[code, value] : given)
        stage(QStringLiteral("E"), QString::fromLatin1(code), QString::fromLatin1(value));
    // Module 1 over two records (its marks say so twice), then module 2.
    load(false, {{1, 1, false}, {3, 1, false}, {4, 2, false}});
    const QList<QVariantMap> got = lines();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].value(QStringLiteral("ST_1")).toString(), QStringLiteral("200601"));
    EXPECT_EQ(got[0].value(QStringLiteral("ST_5")).toDouble(), 1200.0);
    EXPECT_EQ(got[1].value(QStringLiteral("ST_1")).toString(), QStringLiteral("200602"));
    EXPECT_EQ(got[1].value(QStringLiteral("ST_2")).toDouble(), 300.0);
}

TEST_F(Sections, StLineFieldsByTheirForms)
{
    const std::pair<const char *, const char *> given[] = {
        {"ST002001", "122006"}, {"ST002002", "      1234,567"}, {"ST002005", "0,5"},
        {"ST002007", "1"},      {"ST002008", "NOTA LIBERA"},    {"ST002009", "1001"},
        {"ST002011", "05"},     {"ST002012", "05032007"},
    };
    for (const auto &[code, value] : given)
        stage(QStringLiteral("E"), QString::fromLatin1(code), QString::fromLatin1(value));
    stage(QStringLiteral("E"), QStringLiteral("ST003001"), QStringLiteral("012007"));
    load();
    const QList<QVariantMap> got = lines();
    ASSERT_EQ(got.size(), 2);
    const std::pair<const char *, QVariant> expected[] = {
        {"ST_1", "200612"}, {"ST_2", 1234.57},     {"ST_3", 0.0},           {"ST_5", 0.5},
        {"ST_15", "1"},     {"ST_12", "0"},        {"ST_7", "NOTA LIBERA"}, {"ST_10", "1001"},
        {"ST_13", "05"},    {"ST_14", "20070305"},
    };
    for (const auto &[field, value] : expected)
        EXPECT_EQ(got[0].value(QString::fromLatin1(field)).toString(), value.toString()) << field;
    EXPECT_EQ(got[1].value(QStringLiteral("ST_14")).toString(), QStringLiteral("00000000"));
    EXPECT_EQ(got[1].value(QStringLiteral("CFS")).toString(), CFD);
}

TEST_F(Sections, AgentBlockGetsItsCodeItsEventsAndItsLines)
{
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1) VALUES "
                                    "('001', ?, ?, '200501')"),
                     {CFD, CFD});
    stage(QStringLiteral("E"), QStringLiteral("ST002001"), QStringLiteral("012007"));
    for (int block = 0; block < 2; ++block) {
        // The writer repeats the agent field at each module of the same agent.
        stage(QStringLiteral("E"), QStringLiteral("ST001001"), AGENT);
        if (block == 0)
            stage(QStringLiteral("E"), QStringLiteral("ST001002"), QStringLiteral("1"));
        stage(QStringLiteral("E"), QStringLiteral("ST002001"), QStringLiteral("022007"));
        stage(QStringLiteral("E"), QStringLiteral("ST003002"), QStringLiteral("10,00"));
    }
    load();
    const QVariantMap agent = txtest::rowsOf(DATABASE, QStringLiteral("ANAGSOSTITUTI")).value(0);
    EXPECT_EQ(txtest::rowsOf(DATABASE, QStringLiteral("ANAGSOSTITUTI")).size(), 1);
    EXPECT_EQ(agent.value(QStringLiteral("CODAZI")).toString(), QStringLiteral("002"));
    EXPECT_EQ(agent.value(QStringLiteral("ASOST_10")).toString(), QStringLiteral("001"));
    EXPECT_EQ(agent.value(QStringLiteral("ASOST_11")).toString(), QStringLiteral("1"));
    const QList<QVariantMap> own = lines(QStringLiteral("CODAZI = '001'"));
    ASSERT_EQ(own.size(), 1) << "the declarant's stored line was replaced";
    EXPECT_EQ(own[0].value(QStringLiteral("ST_1")).toString(), QStringLiteral("200701"));
    const QList<QVariantMap> agents = lines(QStringLiteral("CODAZI = '002'"));
    ASSERT_EQ(agents.size(), 4);
    for (const QVariantMap &l : agents) {
        EXPECT_EQ(l.value(QStringLiteral("CFS")).toString(), AGENT);
        EXPECT_EQ(l.value(QStringLiteral("CFD")).toString(), CFD);
        EXPECT_NE(l.value(QStringLiteral("ST_2")).toDouble(), 1.0)
            << "the events code is not a line";
    }
}

TEST_F(Sections, StAppendsOrReplaces)
{
    for (const bool append : {false, true}) {
        DATABASE.execute(QStringLiteral("DELETE FROM QUADROST"));
        DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO"));
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1) VALUES "
                                        "('001', ?, ?, '200501')"),
                         {CFD, CFD});
        stage(QStringLiteral("E"), QStringLiteral("ST002001"), QStringLiteral("012007"));
        load(append);
        EXPECT_EQ(lines().size(), append ? 2 : 1) << append;
    }
}

TEST_F(Sections, SxCodesLandOnTheWritersFields)
{
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_2) VALUES "
                                    "('001', ?, '040', 5), ('009', ?, '001', 7)"),
                     {CFD, CFD});
    const std::pair<const char *, const char *> given[] = {
        {"SX035002", "1"},    {"SX001004", "      100,25"}, {"SX041002", "3"},
        {"SX041004", "4"},    {"SX005003", "12,5"},         {"SX034006", "6"},
        {"SX004001", "1000"}, {"SX036002", "7,1"},
    };
    for (const auto &[code, value] : given)
        stage(QStringLiteral("F"), QString::fromLatin1(code), QString::fromLatin1(value));
    load();
    const QList<QVariantMap> rows =
        txtest::rowsOf(DATABASE, QStringLiteral("QUADROSX"), QStringLiteral("CODAZI = '001'"));
    ASSERT_EQ(rows.size(), 31);
    QMap<QString, QVariantMap> bySeq;
    for (const QVariantMap &r : rows)
        bySeq.insert(r.value(QStringLiteral("SEQ")).toString(), r);
    struct Case
    {
        const char *seq, *field;
        QVariant value;
    };
    const Case cases[] = {
        {"001", "SX_9", "1"},     {"001", "SX_8", "0"},  {"001", "SX_10", "0"},
        {"001", "SX_24", 100.25}, {"001", "SX_25", 3.0}, {"001", "SX_21", 4.0},
        {"001", "SX_2", 1000.0},  {"001", "SX_14", 7.1}, {"001", "SX_1", 0.0},
        {"002", "SX_4", 12.5},    {"031", "SX_7", 6.0},  {"031", "SX_2", 0.0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(bySeq.value(QString::fromLatin1(c.seq)).value(QString::fromLatin1(c.field)),
                  c.value)
            << c.seq << " " << c.field;
    EXPECT_EQ(txtest::rowsOf(DATABASE, QStringLiteral("QUADROSX"), QStringLiteral("CODAZI = '009'"))
                  .size(),
              1)
        << "another company code keeps its section";
    EXPECT_EQ(cover("FR_46"), QStringLiteral("1"));
}

// A code the section has no place for, or an amount that is not a number, refuses the whole
// declaration: nothing of the load stays.
TEST_F(Sections, UnplaceableCodesAndAmountsRefuseTheDeclaration)
{
    struct Case
    {
        const char *name;
        const char *type, *code, *value;
        const char *head;
    };
    // A line the section does not have, a column that would reach into another line's boxes, or
    // a lettered column of section SX, whose leading digits would name some box.
    const Case cases[] = {
        {"SX row 38", "F", "SX038001", "1", "Errore N.:9 "},
        {"SX column 7 of a regional line", "F", "SX010007", "1", "Errore N.:9 "},
        {"SX column 0 of a regional line", "F", "SX010000", "1", "Errore N.:9 "},
        {"SX35 column 4", "F", "SX035004", "1", "Errore N.:9 "},
        {"SX a letter column", "F", "SX005A01", "9", "Errore N.:9 "},
        {"SX amount with letters", "F", "SX005001", "1X", "Errore N.:13 "},
        {"ST amount with letters", "E", "ST002002", "1X", "Errore N.:13 "},
        {"ST column 13", "E", "ST002013", "1", "Errore N.:9 "},
        // A "+" after a slot of another code continues nothing, and no number begins with it.
        {"SX amount beginning with +", "F", "SX005001", "+5", "Errore N.:9 "},
        {"ST amount beginning with +", "E", "ST002002", "+5", "Errore N.:9 "},
        {"ST period beginning with +", "E", "ST003001", "+12007", "Errore N.:9 "},
    };
    for (const Case &c : cases) {
        DATABASE.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO"));
        DATABASE.execute(QStringLiteral("DELETE FROM QUADROST"));
        DATABASE.execute(QStringLiteral("DELETE FROM QUADROSX"));
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1) VALUES "
                                        "('001', ?, ?, '200501')"),
                         {CFD, CFD});
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_2) VALUES "
                                        "('001', ?, '001', 5)"),
                         {CFD});
        stage(QStringLiteral("E"), QStringLiteral("ST002001"), QStringLiteral("012007"));
        stage(QString::fromLatin1(c.type), QString::fromLatin1(c.code),
              QString::fromLatin1(c.value));
        try {
            load();
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const reload::LoadFailed &e) {
            EXPECT_EQ(e.title.toStdString(), "Caricamento dichiarazione") << c.name;
            EXPECT_TRUE(e.text.startsWith(QString::fromLatin1(c.head))) << e.text.toStdString();
            // A code without a box is named with the record it came in and the agent whose
            // rows it stands among.
            const bool box = QByteArray(c.head) == "Errore N.:9 ";
            EXPECT_TRUE(
                e.text.contains((box ? QStringLiteral("record ") + QString::fromLatin1(c.type) +
                                           QStringLiteral(" del sostituto ") + CFD.trimmed() +
                                           QStringLiteral(", campo ")
                                     : QStringLiteral("campo ")) +
                                QString::fromLatin1(c.code)))
                << e.text.toStdString();
            EXPECT_TRUE(e.text.endsWith(
                QStringLiteral("Nessun dato della dichiarazione e' stato caricato")));
        }
        EXPECT_EQ(lines().value(0).value(QStringLiteral("ST_1")).toString(),
                  QStringLiteral("200501"))
            << c.name;
        EXPECT_EQ(txtest::rowsOf(DATABASE, QStringLiteral("QUADROSX")).size(), 1) << c.name;
        EXPECT_EQ(cover("FR_45"), QStringLiteral("0")) << c.name;
    }
}

// A code that names no box (line 3 of section SX, a column lines SX1 and SX41 do not have, in
// digits or letters, column 000 or a lettered column of section ST) is passed over: the
// declaration loads with everything else, no line is made of it, and the notice at the end names
// it.
TEST_F(Sections, CodesWithoutABoxArePassedOverAndTold)
{
    struct Case
    {
        const char *name;
        const char *type, *code, *value;
    };
    const Case cases[] = {
        {"SX row 3", "F", "SX003001", "99"},
        {"SX1 column 5", "F", "SX001005", "99"},
        {"SX41 column 7", "F", "SX041007", "99"},
        {"SX1 a letter column", "F", "SX001A01", "99"},
        {"SX row 3 a letter column", "F", "SX003A01", "99"},
        {"SX41 a letter column", "F", "SX041A01", "99"},
        {"ST column 0", "E", "ST002000", "1"},
        {"ST column 0 on a row of its own", "E", "ST003000", "1"},
        {"ST a letter column", "E", "ST002A02", "032008"},
        {"ST a letter column of the agent's row", "E", "ST001A02", "1"},
    };
    for (const Case &c : cases) {
        for (const char *table : {"SUPPMAGNETICO", "QUADROST", "QUADROSX"})
            DATABASE.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        stage(QStringLiteral("E"), QStringLiteral("ST002001"), QStringLiteral("012007"));
        stage(QStringLiteral("F"), QStringLiteral("SX004001"), QStringLiteral("10"));
        stage(QString::fromLatin1(c.type), QString::fromLatin1(c.code),
              QString::fromLatin1(c.value));
        const reload::LoadContext context = load();
        const QString told = QStringLiteral("record %1 del sostituto %2, campo %3 valore '%4'")
                                 .arg(QLatin1String(c.type), CFD.trimmed(), QLatin1String(c.code),
                                      QLatin1String(c.value));
        ASSERT_EQ(context.listings.filter(told).size(), 1)
            << c.name << ": " << context.listings.join(u'|').toStdString();
        const QList<QVariantMap> st = lines();
        ASSERT_EQ(st.size(), 1) << c.name;
        EXPECT_EQ(st[0].value(QStringLiteral("ST_1")).toString(), QStringLiteral("200701"));
        EXPECT_EQ(st[0].value(QStringLiteral("ST_2")).toDouble(), 0) << c.name;
        const QList<QVariantMap> sx = txtest::rowsOf(DATABASE, QStringLiteral("QUADROSX"));
        ASSERT_EQ(sx.size(), 31) << c.name;
        for (const QVariantMap &row : sx) {
            for (int n = 1; n <= 26; ++n) {
                if (n < 8 || n > 10) {
                    EXPECT_EQ(
                        row.value(QStringLiteral("SX_%1").arg(n)).toDouble(),
                        row.value(QStringLiteral("SEQ")) == QLatin1String("001") && n == 2 ? 10 : 0)
                        << c.name << " "
                        << row.value(QStringLiteral("SEQ")).toString().toStdString() << " SX_" << n;
                }
            }
        }
        EXPECT_EQ(cover("FR_45"), QStringLiteral("1")) << c.name;
        EXPECT_EQ(cover("FR_46"), QStringLiteral("1")) << c.name;
        DATABASE.execute(QStringLiteral("UPDATE FRONTESPIZIO SET FR_45 = '0', FR_46 = '0'"));
    }
}

// A new agent takes the first code no row of any table carries: a code under which a payee, a
// certification or a section row still stands names that row's company, and the agent would
// inherit it (a payee row a merge left under a branch's code became the agent's payee).
TEST_F(Sections, ANewAgentTakesACodeNoRowCarries)
{
    const QString other = QStringLiteral("05555555555     ");
    const QString payee = QStringLiteral("RSSMRA80A01H501U");
    struct Case
    {
        const char *name;
        QString sql;
        QVariantList values;
    };
    const QList<Case> cases{
        {"a cover page",
         QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('002', ?)"),
         {other}},
        {"an agent",
         QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS) VALUES ('002', ?)"),
         {other}},
        {"a payee",
         QStringLiteral("INSERT INTO PERCETTORI (CODAZI, CFP) VALUES ('002', ?)"),
         {payee}},
        {"an employee certification",
         QStringLiteral("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP) VALUES ('002', ?, ?, ?)"),
         {other, other, payee}},
        {"its fourth part alone",
         QStringLiteral(
             "INSERT INTO QUADROLDIP4 (CODAZI, CFD, CFS, CFP, SEQ) VALUES ('002', ?, ?, ?, 1)"),
         {other, other, payee}},
        {"a fee",
         QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP) VALUES ('002', ?, ?, ?)"),
         {other, other, payee}},
        {"a section ST line",
         QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1) VALUES ('002', ?, ?, "
                        "'200701')"),
         {other, other}},
        {"a section SX row",
         QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ) VALUES ('002', ?, '001')"),
         {other}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : {"ANAGSOSTITUTI", "PERCETTORI", "QUADROLDIP1", "QUADROLDIP4",
                                  "QUADROLAUT", "QUADROST", "QUADROSX", "SUPPMAGNETICO"})
            DATABASE.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI <> '001'"));
        DATABASE.execute(c.sql, c.values);
        EXPECT_FALSE(reload::companyCodeFree(DATABASE, QStringLiteral("002")));
        stage(QStringLiteral("E"), QStringLiteral("ST001001"), AGENT);
        stage(QStringLiteral("E"), QStringLiteral("ST002001"), QStringLiteral("022007"));
        const reload::LoadContext context = load();
        EXPECT_EQ(
            DATABASE
                .scalar(QStringLiteral("SELECT CODAZI FROM ANAGSOSTITUTI WHERE CFS = ?"), {AGENT})
                .toString(),
            QStringLiteral("003"));
        EXPECT_EQ(
            context.registeredAgents,
            QStringList{QStringLiteral("sostituto 09876543210 caricato con codice ditta 003")});
        EXPECT_EQ(lines(QStringLiteral("CODAZI = '003'")).size(), 1);
    }
    DATABASE.execute(QStringLiteral("DELETE FROM QUADROSX"));
    EXPECT_TRUE(reload::companyCodeFree(DATABASE, QStringLiteral("002")));
}

// An agent the declaration presents already, its fiscal code stored without trailing blanks or
// in lower case, is the agent of the file's records: its lines load under its code and keep the
// registry's spelling, and no second agent is registered.
TEST_F(Sections, AnAgentStoredInAnotherSpellingIsFoundAgain)
{
    const struct
    {
        const char *name;
        QString stored, filed;
    } cases[] = {
        {"no trailing blanks", QStringLiteral("09876543210"), AGENT},
        {"lower case", QStringLiteral("rssmra80a01h501u"), QStringLiteral("RSSMRA80A01H501U")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : {"ANAGSOSTITUTI", "QUADROST", "SUPPMAGNETICO"})
            DATABASE.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES "
                                        "('005', ?, '001')"),
                         {c.stored});
        stage(QStringLiteral("E"), QStringLiteral("ST001001"), c.filed);
        stage(QStringLiteral("E"), QStringLiteral("ST002001"), QStringLiteral("022007"));
        const reload::LoadContext context = load();
        EXPECT_TRUE(context.registeredAgents.isEmpty())
            << context.registeredAgents.join(u'|').toStdString();
        EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM ANAGSOSTITUTI")).toInt(), 1);
        const QList<QVariantMap> loaded = lines();
        ASSERT_EQ(loaded.size(), 1);
        EXPECT_EQ(loaded[0].value(QStringLiteral("CODAZI")).toString(), QStringLiteral("005"));
        EXPECT_EQ(loaded[0].value(QStringLiteral("CFS")).toString(), c.stored);
    }
}

// The declaration presents agent 09876543210 under two codes, stored without trailing blanks
// under 005 and after a blank under 006, and an agent of the declarant's own fiscal code stored
// after a blank under 030, each with a line; the file carries the declarant's line, the agent's
// and a new agent's. The load reads the registry as the agent search does: the agent's lines of
// both codes give way to the file's under 005, 030's to the declarant's, the closing words name
// the codes left without lines, and no agent the file carries is named as missing from it.
TEST_F(Sections, AnAgentOfAnySpellingIsReplacedAndNamedAsTheSearchFindsIt)
{
    DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES "
                                    "('005', '09876543210', '001'), ('006', ' 09876543210', "
                                    "'001'), ('030', ' 01234567890', '001')"));
    for (const auto &[code, cfs, period] :
         {std::tuple{"005", "09876543210", "200604"}, std::tuple{"006", " 09876543210", "200605"},
          std::tuple{"030", " 01234567890", "200606"}})
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) "
                                        "VALUES (?, ?, ?, ?, 10)"),
                         {QLatin1String(code), CFD, QLatin1String(cfs), QLatin1String(period)});
    stage(QStringLiteral("E"), QStringLiteral("ST002001"), QStringLiteral("012006"));
    stage(QStringLiteral("E"), QStringLiteral("ST001001"), AGENT);
    stage(QStringLiteral("E"), QStringLiteral("ST002001"), QStringLiteral("022006"));
    stage(QStringLiteral("E"), QStringLiteral("ST001001"), QStringLiteral("11223344556"));
    stage(QStringLiteral("E"), QStringLiteral("ST002001"), QStringLiteral("032006"));
    const reload::LoadContext context = load();
    QStringList stored;
    for (const QVariantMap &line : lines())
        stored << line.value(QStringLiteral("CODAZI")).toString() + u'[' +
                      line.value(QStringLiteral("CFS")).toString() + u']' +
                      line.value(QStringLiteral("ST_1")).toString();
    EXPECT_EQ(stored, QStringList({QStringLiteral("001[") + CFD + QStringLiteral("]200601"),
                                   QStringLiteral("005[09876543210]200602"),
                                   QStringLiteral("002[11223344556     ]200603")}));
    const QString notes = context.agentNotes.join(u'\n');
    EXPECT_TRUE(notes.contains(
        QStringLiteral("Il file porta le righe dei sostituti con il codice fiscale del "
                       "dichiarante 01234567890 (codici ditta 030) tra quelle del dichiarante, "
                       "senza distinguerle: tutte sono state caricate con il codice ditta 001. Il "
                       "codice ditta 030 e' rimasto senza righe")))
        << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral(
        "Il file porta una sola volta il sostituto 09876543210, che la dichiarazione presenta "
        "con i codici ditta 005, 006: le sue righe sono state caricate con il codice ditta 005. "
        "Il codice ditta 006 e' rimasto senza righe")))
        << notes.toStdString();
    EXPECT_TRUE(
        notes.contains(QStringLiteral("sostituto 11223344556 caricato con codice ditta 002")))
        << notes.toStdString();
    EXPECT_FALSE(notes.contains(QStringLiteral("che il file non contiene"))) << notes.toStdString();
}

TEST_F(Sections, NoCodeLeftForANewAgentLoadsNothing)
{
    {
        db::Transaction quick(DATABASE);
        for (int n = 2; n <= 999; ++n)
            DATABASE.execute(
                QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS) VALUES (?, 'X')"),
                {QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'))});
        quick.commit();
    }
    DATABASE.execute(QStringLiteral("INSERT INTO SUPPMAGNETICO (CAMPO, CFD, SERVIZIO) VALUES (?, "
                                    "?, '00000000000000000000')"),
                     {QStringLiteral("B").leftJustified(1898), CFD});
    stage(QStringLiteral("E"), QStringLiteral("ST002001"), QStringLiteral("012007"));
    stage(QStringLiteral("E"), QStringLiteral("ST001001"), AGENT);
    stage(QStringLiteral("E"), QStringLiteral("ST002001"), QStringLiteral("022007"));
    DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO"));
    try {
        load();
        FAIL() << "loaded";
    } catch (const reload::LoadFailed &e) {
        EXPECT_TRUE(e.text.startsWith(
            QStringLiteral("Codici azienda/sostituti esauriti CONTATTARE CORVANTI\r\r")))
            << e.text.toStdString();
    }
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(txtest::rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO")).isEmpty())
        << "the cover page of the load goes too";
}

} // namespace
