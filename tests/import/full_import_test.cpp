// The full import run on a real year database: what a declaration brings, what a replaced one
// loses, how a second import of the same files leaves the database, and how a damaged or faulty
// export leaves it untouched.
#include "full_import.h"

#include "declaration_rows.h"
#include "import_fixture.h"
#include "tests/support/choice_answers.h"

#include "common.h"
#include "tests/support/temp_archive.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace payroll;
using namespace txtest;

namespace {

// The rows of a group as the window lists them: who, then the figures.
QStringList shownRows(const rowchoice::Group &g)
{
    QStringList rows;
    for (const rowchoice::Row &r : g.rows)
        rows << r.who + ": " + r.figures.join(", ");
    return rows;
}

// The import's question where one key meets: counts the times asked, checks that the one group
// shows `rows` (as shownRows gives them), then answers with `answer`.
declrows::ChoiceAsk oneKeyShowing(int &asked, const QStringList &rows,
                                  const std::function<bool(rowchoice::Choice &)> &answer)
{
    return [&asked, rows, answer](rowchoice::Choice &m) {
        ++asked;
        EXPECT_EQ(m.groups.size(), 1);
        if (m.groups.size() != 1)
            return false;
        EXPECT_EQ(shownRows(m.groups[0]), rows);
        return answer(m);
    };
}

struct Recorder : ImportListener
{
    QList<int> started;
    StepStatus finished[STEP_COUNT] = {};
    void stepStarted(int step) override { started << step; }
    void stepFinished(int step, StepStatus s) override { finished[step] = s; }
};

class FullImportTest : public ::testing::Test
{
protected:
    void SetUp() override { office.openYearDatabase(); }

    void runImport()
    {
        FullImport import(DATABASE, office.archive());
        ASSERT_TRUE(import.problems().isEmpty()) << import.problems().join('\n').toStdString();
        import.run(recorder);
    }
    QVariantMap cover(const QString &codazi, const QString &cfd)
    {
        const auto rows =
            rowsOf(DATABASE, "FRONTESPIZIO", "CODAZI = ? AND CFD = ?", {codazi, key16(cfd)});
        return rows.value(0);
    }
    qint64 count(const QString &table, const QString &where = "1 = 1",
                 const QVariantList &params = {})
    {
        return DATABASE.scalar("SELECT count(*) FROM " + table + " WHERE " + where, params)
            .toLongLong();
    }
    QStringList exportFiles() const { return txtest::exportFiles(office.archive()); }

    TempArchive office;
    Recorder recorder;
};

} // namespace

TEST_F(FullImportTest, ANewDeclarationArrivesWhole)
{
    writeSampleExport(office.archive());
    runImport();

    for (int step = 0; step < STEP_COUNT; ++step)
        EXPECT_EQ(recorder.finished[step], StepStatus::Done) << "step " << step;
    EXPECT_EQ(recorder.started, QList<int>({0, 1, 2, 3, 4, 5, 6}));

    const QVariantMap fr = cover("001", CFD_001);
    ASSERT_FALSE(fr.isEmpty());
    const std::pair<const char *, QVariant> coverFields[] = {
        {"FR_1", ""},
        {"FR_2", ""},
        {"FR_3", QString::fromUtf8("SOCIETÀ NICOLÒ")},
        {"FR_7", "12345"},
        {"FR_13", "00000000"},
        {"FR_20", "200701"},
        // Section SX is emptied by the import and not refilled: its flags follow, whatever the
        // export said ("1", "" and "0" here).
        {"FR_46", "0"},
        {"FR_103", "20070615"},
        {"FR_54", "0"},
        {"FR_61", ""},
        {"FR_67", "0"},
        {"FR_75", "0"},
        {"FR_43", "3"},
        {"FR_64", "3"},
        {"FR_71", "3"}, // A and D, and B of the agent
        {"FR_44", "2"},
        {"FR_65", "2"},
        {"FR_73", "2"}, // P, and Q of the agent
        {"FR_45", "1"},
        {"FR_66", "1"},
        {"FR_74", "1"},
    };
    for (const auto &[field, value] : coverFields)
        EXPECT_EQ(fr.value(field).toString(), value.toString()) << field;

    const QVariantMap agentRow = rowsOf(DATABASE, "ANAGSOSTITUTI").value(0);
    EXPECT_EQ(agentRow.value("CFS").toString(), key16(CFS_005));
    EXPECT_EQ(agentRow.value("ASOST_1").toString(), "FUSA SRL");
    EXPECT_EQ(agentRow.value("ASOST_4").toString(), "00000000");
    EXPECT_EQ(agentRow.value("ASOST_10").toString(), "001");

    EXPECT_EQ(count("PERCETTORI"), 4);
    const auto a = rowsOf(DATABASE, "PERCETTORI", "CFP = ?", {PAYEE_A}).value(0);
    EXPECT_EQ(a.value("PERC_1").toString(), QString::fromUtf8("ROSSI À"));
    EXPECT_EQ(a.value("PERC_11").toString(), "D");
    const auto d = rowsOf(DATABASE, "PERCETTORI", "CFP = ?", {PAYEE_D}).value(0);
    EXPECT_EQ(d.value("PERC_11").toString(), "X") << "the payee an heir names is deceased";
    const auto h = rowsOf(DATABASE, "PERCETTORI", "CFP = ?", {PAYEE_H}).value(0);
    EXPECT_EQ(h.value("PERC_13").toString(), PAYEE_D);

    const auto p = rowsOf(DATABASE, "PERCPARCELLE", "CFP = ?", {FREE_P}).value(0);
    EXPECT_EQ(p.value("APARC_1").toString(), QString::fromUtf8("GALLÒ"));
    EXPECT_EQ(p.value("APARC_4").toString(), "19750412");
    EXPECT_EQ(count("PERCPARCELLE", "CFP = ?", {key16(FREE_Q)}), 1);

    // Four rows per certification under one SEQ, a different SEQ for each.
    const auto parts1 = rowsOf(DATABASE, "QUADROLDIP1");
    ASSERT_EQ(parts1.size(), 4);
    QSet<qint64> seqs;
    for (const QVariantMap &r : parts1) {
        const qint64 seq = r.value("SEQ").toLongLong();
        seqs.insert(seq);
        for (const char *table : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            EXPECT_EQ(
                count(table, "SEQ = ? AND CODAZI = ? AND CFD = ? AND CFS = ? AND CFP = ?",
                      {seq, r.value("CODAZI"), r.value("CFD"), r.value("CFS"), r.value("CFP")}),
                1)
                << table << " " << seq;
        EXPECT_EQ(r.value("LDIP1_57").toString(), "N");
        EXPECT_EQ(r.value("LDIP1_3").toDouble(), 0);
        EXPECT_EQ(r.value("LDIP1_4").toDouble(), 365);
    }
    EXPECT_EQ(seqs.size(), 4);
    EXPECT_EQ(parts1[0].value("LDIP1_1").toDouble(), 20000);
    EXPECT_EQ(parts1[3].value("CODAZI").toString(), "005");
    EXPECT_EQ(parts1[3].value("CFS").toString(), key16(CFS_005));
    const auto p2 = rowsOf(DATABASE, "QUADROLDIP2").value(0);
    EXPECT_EQ(p2.value("LDIP2_8").toString(), "03");
    EXPECT_EQ(p2.value("LDIP2_24").toString(), "3");
    const auto p3 = rowsOf(DATABASE, "QUADROLDIP3").value(0);
    EXPECT_EQ(p3.value("LDIP3_3").toString(), "INPS");
    EXPECT_EQ(p3.value("LDIP3_36").toString(), "00000000");
    EXPECT_EQ(p3.value("LDIP3_4").toString(), "");
    const auto p4 = rowsOf(DATABASE, "QUADROLDIP4").value(0);
    EXPECT_EQ(p4.value("LDIP4_1").toString(), "06");
    EXPECT_EQ(p4.value("LDIP4_31").toString(), "00");
    EXPECT_EQ(p4.value("LDIP4_73").toString(), "0");

    const auto fees = rowsOf(DATABASE, "QUADROLAUT");
    ASSERT_EQ(fees.size(), 3);
    EXPECT_EQ(fees[0].value("LAUT_1").toString(), "A");
    EXPECT_EQ(fees[0].value("LAUT_3").toString(), "0");
    EXPECT_EQ(fees[0].value("LAUT_4").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(fees[1].value("LAUT_8").toDouble(), 100);
    EXPECT_EQ(fees[0].value("LAUT_14").toString(), "N");
    EXPECT_EQ(fees[0].value("LAUT_19").toDouble(), 0);

    const auto lines = rowsOf(DATABASE, "QUADROST");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value("ST_1").toString(), "200601");
    EXPECT_EQ(lines[0].value("ST_7").toString(), "AB");
    EXPECT_EQ(lines[0].value("ST_9").toString(), "0");
    EXPECT_EQ(lines[0].value("ST_5").toDouble(), 1200);
    EXPECT_EQ(lines[1].value("CODAZI").toString(), "005");
    EXPECT_EQ(count("QUADROSX"), 0);
}

TEST_F(FullImportTest, ImportingTheSameFilesTwiceGivesTheSameDatabaseAsOnce)
{
    writeSampleExport(office.archive());
    // A cover page whose company code is written "7  " meets the rows written "007".
    writeExportFile(office.archive(), FRONTE,
                    {coverPage("001", CFD_001, "UNO"), coverPage("7  ", "  77777777777", "SETTE")});
    writeExportFile(office.archive(), PARCELLE,
                    {fee("007", "77777777777", "77777777777", FREE_P, 10),
                     fee("1", CFD_001, CFD_001, FREE_P, 20)});
    runImport();
    const QStringList once = dumpTables(DATABASE);
    runImport();
    EXPECT_EQ(dumpTables(DATABASE), once);
    EXPECT_EQ(count("FRONTESPIZIO"), 2);
    EXPECT_EQ(cover("007", "77777777777").value("FR_44").toString(), "1");
    EXPECT_EQ(cover("001", CFD_001).value("FR_44").toString(), "1");
}

TEST_F(FullImportTest, AReplacedDeclarationLosesExactlyItsOldRows)
{
    const QString cfdOther = "11111111111";
    const QString old = key16(CFD_001), other = key16(cfdOther), cfs = key16(CFS_005);
    auto add = [](const QString &sql, const QVariantList &params) {
        DATABASE.execute(sql, params);
    };
    add("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_57) VALUES (?, ?, ?, ?)",
        {"001", old, "VECCHIO", "FIRMA"});
    add("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES (?, ?, ?)", {"002", other, "ALTRA"});
    add("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES (?, ?, ?)", {"005", cfs, "001"});
    add("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES (?, ?, ?)",
        {"006", key16("06666666666"), "002"});
    for (const QString &codazi : {QString("001"), QString("005"), QString("002")})
        add("INSERT INTO PERCETTORI (CODAZI, CFP) VALUES (?, ?)", {codazi, key16(PAYEE_A)});
    add("INSERT INTO PERCPARCELLE (CFP) VALUES (?)", {key16(FREE_P)});
    // Rows of the declaration, of its agent under it, of the agent under another declarant, of
    // the other declaration, and of the declarant under the fiscal code it had before a change,
    // with another CFS (no cover page has that code: its runs name them).
    const QString former = key16("99999999999");
    const QVariantList keys[] = {{"001", old, old},
                                 {"005", old, cfs},
                                 {"005", other, cfs},
                                 {"002", other, other},
                                 {"001", former, key16("STRANIERO0000000")}};
    for (const QVariantList &k : keys) {
        const qint64 seq =
            DATABASE
                .scalar("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP) VALUES (?, ?, ?, ?) "
                        "RETURNING SEQ",
                        k + QVariantList{key16(PAYEE_A)})
                .toLongLong();
        for (const char *t : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            add(QString("INSERT INTO %1 (CODAZI, CFD, CFS, CFP, SEQ) VALUES (?, ?, ?, ?, ?)")
                    .arg(t),
                k + QVariantList{key16(PAYEE_A), seq});
        add("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP) VALUES (?, ?, ?, ?)",
            k + QVariantList{key16(FREE_P)});
        add("INSERT INTO QUADROST (CODAZI, CFD, CFS) VALUES (?, ?, ?)", k);
    }
    add("INSERT INTO QUADROSX (CODAZI, CFD, SEQ) VALUES (?, ?, ?)", {"001", old, "001"});
    add("INSERT INTO QUADROSX (CODAZI, CFD, SEQ) VALUES (?, ?, ?)", {"002", other, "001"});

    writeExportFile(office.archive(), FRONTE, {coverPage("001", CFD_001, "NUOVO")});
    runImport();

    const QVariantMap fr = cover("001", CFD_001);
    EXPECT_EQ(fr.value("FR_3").toString(), "NUOVO");
    EXPECT_EQ(fr.value("FR_57").toString(), "") << "what was typed on the cover page is replaced";
    for (const char *t :
         {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4", "QUADROLAUT", "QUADROST"}) {
        EXPECT_EQ(count(t, "CFD = ?", {old}), 0) << t << ": the declaration's and its agent's";
        EXPECT_EQ(count(t, "CFD = ?", {former}), 0) << t << ": left under its code of before";
        EXPECT_EQ(count(t, "CODAZI = ? AND CFD = ?", {"005", other}), 1)
            << t << ": the agent's rows under another declarant stay";
        EXPECT_EQ(count(t, "CODAZI = ?", {"002"}), 1) << t << ": the other declaration stays";
    }
    EXPECT_EQ(count("QUADROSX", "CODAZI = ?", {"001"}), 0);
    EXPECT_EQ(count("QUADROSX", "CODAZI = ?", {"002"}), 1);
    EXPECT_EQ(count("PERCETTORI", "CODAZI IN ('001', '005')"), 0);
    EXPECT_EQ(count("PERCETTORI", "CODAZI = '002'"), 1);
    EXPECT_EQ(count("ANAGSOSTITUTI"), 1) << "only the other declaration's agent stays";
    EXPECT_EQ(count("PERCPARCELLE"), 1);
    EXPECT_EQ(count("FRONTESPIZIO"), 2);
}

// A declaration the export adds finds rows under its fiscal code that agent 005 left there (its
// declaration went while another one presented it, and no cover page holds them now). The export
// presents the agent by it: the agent's rows are the export's alone, whatever CFS the old ones
// carried. Rows of the declarant's own company code and of a company the export does not present
// are not the export's, and stay.
TEST_F(FullImportTest, ADeclarationTheImportAddsHoldsItsExportedAgentsRowsOnce)
{
    const QString cfd = key16(CFD_001), cfs = key16(CFS_005), before = key16("05050505050");
    const QVariantList keys[] = {
        {"005", cfd, cfs}, {"005", cfd, before}, {"001", cfd, cfd}, {"007", cfd, before}};
    for (const QVariantList &k : keys) {
        DATABASE.execute("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP) VALUES (?, ?, ?, ?)",
                         k + QVariantList{key16(FREE_P)});
        DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS) VALUES (?, ?, ?)", k);
    }
    writeExportFile(office.archive(), FRONTE, {coverPage("001", CFD_001, "NUOVA")});
    writeExportFile(office.archive(), SOSTITUT, {agent("005", CFS_005, "001")});
    writeExportFile(office.archive(), PARCELLE, {fee("005", CFD_001, CFS_005, FREE_P, 100)});
    runImport();
    // The export's fee replaces the one of its key, also under the agent's code of before, which
    // no registry row of 005 holds any more: the rows 005 left behind are its own. What it does
    // not bring again stays.
    EXPECT_EQ(count("QUADROLAUT", "CODAZI = '005' AND CFS = ?", {cfs}), 1);
    EXPECT_EQ(count("QUADROLAUT", "CODAZI = '005' AND CFS = ? AND LAUT_4 = 100", {cfs}), 1);
    EXPECT_EQ(count("QUADROLAUT", "CODAZI = '005' AND CFS = ?", {before}), 0);
    EXPECT_EQ(count("QUADROST", "CODAZI = '005'"), 2);
    for (const char *t : {"QUADROLAUT", "QUADROST"}) {
        EXPECT_EQ(count(t, "CODAZI = '001'"), 1) << t;
        EXPECT_EQ(count(t, "CODAZI = '007'"), 1) << t;
    }
}

// Company code 002 names two registry rows: agent X presented by 001 and agent W presented by
// 004. The full import of 001, whose export no longer presents 002/X, takes X's rows under 001's
// fiscal code with it and leaves W's wherever they stand. X's row under a fiscal code no cover
// page has is no import's to delete: it stays, and so does X's registry row, through which 001
// reaches it and its runs name it.
TEST_F(FullImportTest, DroppingAnAgentLeavesTheRowsOfAnotherRegistryRowOfItsCompanyCode)
{
    const QString cfd = key16(CFD_001), x = key16(CFS_005), w = key16("04040404040"),
                  gone = key16("09090909090");
    DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('001', ?), ('004', ?)",
                     {cfd, key16("04444444444")});
    DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('002', ?, '001'), "
                     "('002', ?, '004')",
                     {x, w});
    for (const QString &declarant : {cfd, gone})
        for (const QString &agentCode : {x, w})
            DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1) VALUES ('002', ?, ?, "
                             "'012006')",
                             {declarant, agentCode});
    writeExportFile(office.archive(), FRONTE, {coverPage("001", CFD_001, "NUOVA")});
    runImport();
    EXPECT_EQ(count("QUADROST", "CODAZI = '002' AND CFS = ? AND CFD = ?", {x, cfd}), 0);
    EXPECT_EQ(count("QUADROST", "CODAZI = '002' AND CFS = ? AND CFD = ?", {x, gone}), 1);
    EXPECT_EQ(count("ANAGSOSTITUTI", "CODAZI = '002' AND CFS = ? AND ASOST_10 = '001'", {x}), 1);
    EXPECT_EQ(count("QUADROST", "CODAZI = '002' AND CFS = ?", {w}), 2);
    EXPECT_EQ(count("ANAGSOSTITUTI", "CODAZI = '002' AND CFS = ?", {w}), 1);
}

// Agent 003 of fiscal code cfs, registered as presented by 001, with a line of 01/2006 (40) under
// cfd; nothing else in the tables it fills.
namespace {
void agentLineUnder003(const QString &cfd, const QString &cfs)
{
    for (const char *t : {"FRONTESPIZIO", "ANAGSOSTITUTI", "QUADROST"})
        DATABASE.execute(QStringLiteral("DELETE FROM ") + t);
    DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('003', ?, '001')",
                     {cfs});
    DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('003', ?, ?, "
                     "'200601', 40)",
                     {cfd, cfs});
}
} // namespace

// Declaration 001 was deleted, leaving agent 003 registered as presented by its company code with
// a line of 01/2006; the export adds 001 again presenting the same agent fiscal code as 005, with
// a line of that period. The run asks first: Annulla changes nothing, every row kept keeps both
// lines, the new rows alone leave the export's and drop 003, left without rows, the existing rows
// alone import no line of 005. A change of 003's line while the clerk chooses stops the run.
TEST_F(FullImportTest, ADeclarationAddedBesideAnotherCodeOfItsAgentAsksTheClerk)
{
    const QString cfd = key16(CFD_001), cfs = key16(CFS_005);
    struct Case
    {
        int pick; // 0 stop, 1 every row, 2 the new rows alone, 3 the existing rows alone
        bool ran;
        qint64 lines003, registered003, lines005;
    };
    const Case cases[] = {
        {0, false, 1, 1, 0},
        {1, true, 1, 1, 1},
        {2, true, 0, 0, 1},
        {3, true, 1, 1, 0},
    };
    writeExportFile(office.archive(), FRONTE, {coverPage("001", CFD_001, "NUOVA")});
    writeExportFile(office.archive(), SOSTITUT, {agent("005", CFS_005, "001")});
    writeExportFile(office.archive(), QUADST, {stLine("005", CFD_001, CFS_005, "200601", 50)});
    for (const Case &c : cases) {
        agentLineUnder003(cfd, cfs);
        FullImport import(DATABASE, office.archive());
        ASSERT_TRUE(import.problems().isEmpty());
        int asked = 0;
        // The export's figure is shown beside the stored one.
        import.setChoiceAsk(oneKeyShowing(asked,
                                          {"ditta 003: ritenute 40,00",
                                           "da importare, codice 005: ritenute 50,00"},
                                          [&](rowchoice::Choice &m) {
        if (c.pick == 2)
            m.untick(rowchoice::Row::Side::Held);
        if (c.pick == 3)
            m.untick(rowchoice::Row::Side::Brought);
        return c.pick != 0;
    }));
    EXPECT_EQ(import.run(recorder), c.ran);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(count("QUADROST", "CODAZI = '003'"), c.lines003);
    EXPECT_EQ(count("ANAGSOSTITUTI", "CODAZI = '003'"), c.registered003);
    EXPECT_EQ(count("QUADROST", "CODAZI = '005'"), c.lines005);
    EXPECT_EQ(count("FRONTESPIZIO"), c.ran ? 1 : 0);
}
}

// One employee certification (its four rows) stored under (codazi, cfd, cfs) with an income.
static void storeCertification(const QString &codazi, const QString &cfd, const QString &cfs,
                               const QString &payee, double income)
{
    DATABASE.execute("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP, LDIP1_1) VALUES (?, ?, ?, ?, "
                     "?)",
                     {codazi, cfd, cfs, payee, income});
    const QVariant seq = DATABASE.scalar("SELECT last_insert_rowid()");
    for (int part = 2; part <= 4; ++part)
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, SEQ) "
                                        "VALUES (?, ?, ?, ?, ?)")
                             .arg(part),
                         {codazi, cfd, cfs, payee, seq});
}

// An agent fiscal code stands under 005 (A 100) and, by a registry row of 001, under 003 (A 120);
// the export adds 001 presenting the agent as 005 with A at 150. The window lists 005's own row
// beside the record that replaces it: the record left out is not imported and leaves that row
// (the run deleted it unseen), the row unticked with the record kept is replaced, both unticked
// neither stays. 003's row stays throughout.
TEST_F(FullImportTest, ARecordLeftOutLeavesTheRowOfItsCodeItWouldHaveReplaced)
{
    const QString cfd = key16(CFD_001), cfs = key16(CFS_005), a = key16(PAYEE_A);
    // 005's row stands in no declaration of 001's: the record names the one it goes into.
    const QString replaced = "ditta 005, sostituita dalla nuova",
                  record = "da importare, codice 005, dich. 001";
    struct Case
    {
        const char *name;
        std::function<void(rowchoice::Choice &)> pick;
        const char *income005, *replacedWord, *recordWord;
    };
    const Case cases[] = {
        {"Restano le esistenti",
         [](rowchoice::Choice &c) { c.untick(rowchoice::Row::Side::Brought); }, "100", "resta",
         "non importata"},
        {"the row of 005 unticked, the record kept",
         [&](rowchoice::Choice &c) { txtest::untickWho(c, {replaced}); }, "150", "sostituita",
         "resta"},
        {"both unticked",
         [&](rowchoice::Choice &c) {
             txtest::untickWho(c, {replaced, record});
         },
         "", "cancellata", "non importata"},
        {"every row as the window opens", [](rowchoice::Choice &) {}, "150", "sostituita", "resta"},
    };
    writeExportFile(office.archive(), FRONTE, {coverPage("001", CFD_001, "NUOVA")});
    writeExportFile(office.archive(), SOSTITUT, {agent("005", CFS_005, "001")});
    writeCertifications(office.archive(), {certification("005", CFD_001, CFS_005, PAYEE_A, 150)});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *t : {"FRONTESPIZIO", "ANAGSOSTITUTI", "QUADROLDIP1", "QUADROLDIP2",
                              "QUADROLDIP3", "QUADROLDIP4"})
            DATABASE.execute(QStringLiteral("DELETE FROM ") + t);
        DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('003', ?, "
                         "'001')",
                         {cfs});
        storeCertification("003", cfd, cfs, a, 120);
        storeCertification("005", cfd, cfs, a, 100);
        FullImport import(DATABASE, office.archive());
        ASSERT_TRUE(import.problems().isEmpty());
        QStringList shown;
        const auto answer = [&](rowchoice::Choice &m) {
            for (const rowchoice::Group &g : m.groups)
                for (const rowchoice::Row &r : g.rows)
                    shown << r.who;
            c.pick(m);
            return true;
        };
        import.setChoiceAsk(answer);
        ASSERT_TRUE(import.run(recorder));
        EXPECT_EQ(shown, (QStringList{"ditta 003", replaced, record}));
        const auto incomes = [&](const char *codazi) {
            return DATABASE
                .scalar("SELECT group_concat(CAST(LDIP1_1 AS INTEGER)) FROM QUADROLDIP1 WHERE "
                        "CODAZI = ? AND CFP = ?",
                        {codazi, a})
                .toString();
        };
        EXPECT_EQ(incomes("003"), "120");
        EXPECT_EQ(incomes("005"), c.income005);
        for (const char *t : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
            EXPECT_EQ(count(t, "CODAZI = '005'"), count("QUADROLDIP1", "CODAZI = '005'")) << t;
        QStringList lines = rowchoice::outcomeLines(import.choice());
        const auto wordOf = [&](const QString &who) {
            for (const QString &line : std::as_const(lines))
                if (line.startsWith("   " + who + " "))
                    return line.section(": ", -1);
            return QString();
        };
        EXPECT_EQ(wordOf(replaced), c.replacedWord);
        EXPECT_EQ(wordOf(record), c.recordWord);
        EXPECT_EQ(wordOf("ditta 003"), "resta");
    }
}

// Another program deletes, moves or changes the line held while the clerk chooses: the run
// changes nothing and names what happened to the line, the database telling where it is now.
TEST_F(FullImportTest, RowsChangedWhileTheClerkChoosesStopTheRun)
{
    const QString cfd = key16(CFD_001), cfs = key16(CFS_005);
    writeExportFile(office.archive(), FRONTE, {coverPage("001", CFD_001, "NUOVA")});
    writeExportFile(office.archive(), SOSTITUT, {agent("005", CFS_005, "001")});
    writeExportFile(office.archive(), QUADST, {stLine("005", CFD_001, CFS_005, "200601", 50)});
    const QString line =
        QStringLiteral("Quadro ST 200601 sost. ") + cfs.trimmed() + QStringLiteral(" - ditta 003");
    const struct
    {
        const char *what, *meanwhile;
        QString changed;
    } cases[] = {
        {"deleted", "DELETE FROM QUADROST WHERE CODAZI = '003'",
         QStringLiteral("non c'e' piu': ") + line + QStringLiteral(": ritenute 40,00")},
        {"moved to 007", "UPDATE QUADROST SET CODAZI = '007' WHERE CODAZI = '003'",
         QStringLiteral("spostata alla ditta 007: ") + line + QStringLiteral(": ritenute 40,00")},
        {"its amount changed", "UPDATE QUADROST SET ST_2 = 45 WHERE CODAZI = '003'",
         QStringLiteral("cambiata: ritenute 40,00 ora 45,00 - ") + line},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        agentLineUnder003(cfd, cfs);
        FullImport import(DATABASE, office.archive());
        ASSERT_TRUE(import.problems().isEmpty());
        import.setChoiceAsk([&c](rowchoice::Choice &m) {
            m.untick(rowchoice::Row::Side::Held);
        DATABASE.execute(QString::fromLatin1(c.meanwhile));
        return true;
    });
    EXPECT_FALSE(import.run(recorder));
    EXPECT_TRUE(import.changed().contains(c.changed)) << import.changed().join(u'\n').toStdString();
    EXPECT_EQ(count("FRONTESPIZIO"), 0);
    EXPECT_EQ(count("QUADROST", "CODAZI = '005'"), 0);
    EXPECT_EQ(count("ANAGSOSTITUTI", "CODAZI = '003'"), 1);
}
}

// 001 and 002 share a fiscal code, and 001 presents agent 010 with a certification imported from
// the payroll and one typed in the entry window. The export of 002 presents 010: its import
// replaces the certification it brings again and leaves the typed one with the agent.
TEST_F(FullImportTest, AnAgentTakenFromAnotherDeclarationKeepsTheRowsTheExportDoesNotBring)
{
    const QString cfd = key16(CFD_001), cfs = key16(CFS_005);
    DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('001', ?), ('002', ?)",
                     {cfd, cfd});
    DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('010', ?, '001')",
                     {cfs});
    for (const auto &[payee, income] :
         {std::pair{key16(PAYEE_A), 1000.0}, std::pair{key16(PAYEE_B), 2000.0}}) {
        DATABASE.execute("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP, LDIP1_1) VALUES "
                         "('010', ?, ?, ?, ?)",
                         {cfd, cfs, payee, income});
        const QVariant seq = DATABASE.scalar("SELECT last_insert_rowid()");
        for (int part = 2; part <= 4; ++part)
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, "
                                            "SEQ) VALUES ('010', ?, ?, ?, ?)")
                                 .arg(part),
                             {cfd, cfs, payee, seq});
    }
    writeExportFile(office.archive(), FRONTE, {coverPage("002", CFD_001, "FILIALE")});
    writeExportFile(office.archive(), SOSTITUT, {agent("010", CFS_005, "002")});
    writeCertifications(office.archive(), {certification("010", CFD_001, CFS_005, PAYEE_A, 1500)});
    runImport();
    for (const char *t : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"}) {
        EXPECT_EQ(count(t, "CODAZI = '010' AND CFP = ?", {key16(PAYEE_A)}), 1) << t;
        EXPECT_EQ(count(t, "CODAZI = '010' AND CFP = ?", {key16(PAYEE_B)}), 1) << t;
    }
    EXPECT_EQ(count("QUADROLDIP1", "CFP = ? AND LDIP1_1 = 1500", {key16(PAYEE_A)}), 1);
    EXPECT_EQ(count("QUADROLDIP1", "CFP = ? AND LDIP1_1 = 2000", {key16(PAYEE_B)}), 1);
}

// Agent 012 certified a payee and paid a month under declaration 002 (its registry row there, or
// moved to 003 since), and the clerk typed a second certification and a fee for it there. The
// export of 003 presents 012 with the payee and the month again: the rows under 002's code are
// another declaration's, shown beside the records of their key and never replaced by them; each
// stays or goes by its own tick. The rows of keys the export does not bring stay whatever the
// answer.
TEST_F(FullImportTest, AnAgentsRowsUnderAnotherDeclarantAreShownBesideTheRecordsOfTheirKey)
{
    const QString cf2 = key16("22222222222"), cf3 = key16("33333333333"),
                  ag12 = key16("20000000012");
    const QStringList shownCertification{
        "ditta 012, dich. 002: reddito 1000,00, ritenute 230,00",
        "da importare, codice 012, dich. 003: reddito 1500,00, ritenute 345,00"};
    const QStringList shownLine{"ditta 012, dich. 002: ritenute 70,00",
                                "da importare, codice 012, dich. 003: ritenute 30,00"};
    const struct
    {
        Pick pick;
        const char *incomes002, *incomes003, *lines002, *lines003;
    } cases[] = {
        {Pick::All, "1000 2000", "1500", "70", "30"},
        {Pick::New, "2000", "1500", "", "30"},
        {Pick::Existing, "1000 2000", "", "70", ""},
    };
    const auto concat = [](const QString &column, const QString &table, const QString &cfd) {
        return DATABASE
            .scalar(QStringLiteral("SELECT group_concat(CAST(%1 AS INTEGER), ' ') FROM (SELECT "
                                   "%1 FROM %2 WHERE CODAZI = '012' AND CFD = ? ORDER BY %1)")
                        .arg(column, table),
                    {cfd})
            .toString()
            .toStdString();
    };
    writeExportFile(office.archive(), FRONTE, {coverPage("003", "33333333333", "TRE")});
    writeExportFile(office.archive(), SOSTITUT, {agent("012", "20000000012", "003")});
    writeExportFile(office.archive(), QUADST,
                    {stLine("012", "33333333333", "20000000012", "200601", 30)});
    writeCertifications(office.archive(),
                        {certification("012", "33333333333", "20000000012", PAYEE_A, 1500)});
    for (const char *presenter : {"002", "003"})
        for (const auto &c : cases) {
            SCOPED_TRACE(presenter);
            SCOPED_TRACE(int(c.pick));
            for (const char *t : {"FRONTESPIZIO", "ANAGSOSTITUTI", "QUADROLDIP1", "QUADROLDIP2",
                                  "QUADROLDIP3", "QUADROLDIP4", "QUADROLAUT", "QUADROST"})
                DATABASE.execute(QStringLiteral("DELETE FROM ") + t);
            DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('002', ?, "
                             "'DUE'), ('003', ?, 'TRE')",
                             {cf2, cf3});
            DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('012', ?, "
                             "?)",
                             {ag12, presenter});
            for (const auto &[payee, income] :
                 {std::pair{key16(PAYEE_A), 1000.0}, std::pair{key16(PAYEE_B), 2000.0}}) {
                DATABASE.execute("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP, LDIP1_1, "
                                 "LDIP1_5) VALUES ('012', ?, ?, ?, ?, ?)",
                                 {cf2, ag12, payee, income, income * 0.23});
                const QVariant seq = DATABASE.scalar("SELECT last_insert_rowid()");
                for (int part = 2; part <= 4; ++part)
                    DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, "
                                                    "CFP, SEQ) VALUES ('012', ?, ?, ?, ?)")
                                         .arg(part),
                                     {cf2, ag12, payee, seq});
            }
            DATABASE.execute("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, LAUT_4) VALUES "
                             "('012', ?, ?, ?, 100)",
                             {cf2, ag12, key16(PAYEE_A)});
            DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('012', "
                             "?, ?, '200601', 70)",
                             {cf2, ag12});
            FullImport full(DATABASE, office.archive());
            ASSERT_TRUE(full.problems().isEmpty());
            int asked = 0;
            QStringList outcome;
            full.setChoiceAsk([&](rowchoice::Choice &m) {
                ++asked;
                EXPECT_EQ(m.groups.size(), 2);
                QList<QStringList> groups;
                for (const rowchoice::Group &g : m.groups)
                    groups << shownRows(g);
                EXPECT_EQ(groups, QList<QStringList>({shownCertification, shownLine}));
                const bool go = picking(c.pick)(m);
                outcome = rowchoice::outcomeLines(m);
                return go;
            });
            ASSERT_TRUE(full.run(recorder));
            EXPECT_EQ(asked, 1);
            // A row under 002's code is no replacement's: it stays while ticked.
            EXPECT_FALSE(outcome.join('\n').contains("sostituita"))
                << outcome.join('\n').toStdString();
            EXPECT_EQ(concat("LDIP1_1", "QUADROLDIP1", cf2), c.incomes002);
            EXPECT_EQ(concat("LDIP1_1", "QUADROLDIP1", cf3), c.incomes003);
            EXPECT_EQ(count("QUADROLDIP4", "CODAZI = '012' AND CFD = ?", {cf2}),
                      QString::fromLatin1(c.incomes002).split(' ').size());
            EXPECT_EQ(concat("ST_2", "QUADROST", cf2), c.lines002);
            EXPECT_EQ(concat("ST_2", "QUADROST", cf3), c.lines003);
            EXPECT_EQ(count("QUADROLAUT", "CODAZI = '012' AND CFD = ?", {cf2}), 1);
        }
}

TEST_F(FullImportTest, AQuoteInAnExportedCodeReachesOnlyItsOwnKey)
{
    DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES (?, ?)",
                     {"001", key16(CFD_001)});
    DATABASE.execute("INSERT INTO PERCETTORI (CODAZI, CFP) VALUES (?, ?)", {"001", key16(PAYEE_A)});
    DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS) VALUES (?, ?, ?)",
                     {"001", key16(CFD_001), key16(CFD_001)});
    writeExportFile(office.archive(), FRONTE, {coverPage("1'", "X' OR 'A'='A", "QUOTE")});
    runImport();
    EXPECT_EQ(count("FRONTESPIZIO"), 2);
    EXPECT_EQ(count("PERCETTORI"), 1);
    EXPECT_EQ(count("QUADROST"), 1);
    EXPECT_EQ(count("FRONTESPIZIO", "CODAZI = ? AND CFD = ?", {"01'", key16("X' OR 'A'='A")}), 1);
}

TEST_F(FullImportTest, ADamagedSetIsRefusedBeforeAnythingIsWritten)
{
    struct Damage
    {
        const char *what;
        std::function<void(const QString &)> spoil;
        const char *named;
    };
    const Damage cases[] = {
        {"cover pages cut short",
         [](const QString &f) {
             writeExportFile(f, FRONTE, {coverPage("001", CFD_001, "A")}, QByteArray(20, ' '));
         },
         "FRONTE.T07"},
        {"section ST cut short",
         [](const QString &f) {
             writeExportFile(f, QUADST, {stLine("001", CFD_001, CFD_001, "200601", 1)},
                             QByteArray(100, ' '));
         },
         "QUADST.T07"},
        {"fewer records in part 2",
         [](const QString &f) { writeExportFile(f, QUADIP2, {ExportRecord(QUADIP2)}); },
         "QUADIP2.T07"},
        {"part 3 missing", [](const QString &f) { QFile::remove(f + "/QUADIP3.T07"); },
         "QUADIP3.T07"},
    };
    for (const Damage &c : cases) {
        SCOPED_TRACE(c.what);
        writeSampleExport(office.archive());
        c.spoil(office.archive());
        const QStringList before = dumpTables(DATABASE);
        FullImport import(DATABASE, office.archive());
        const QStringList problems = import.problems();
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems[0].contains(c.named)) << problems[0].toStdString();
        EXPECT_THROW(import.run(recorder), ExportError);
        EXPECT_EQ(dumpTables(DATABASE), before);
        EXPECT_TRUE(QFileInfo::exists(office.archive() + "/FRONTE.T07"));
    }
}

// A file may end in line ends or an end-of-file mark after its last record, as a copy made by
// hand or a text editor leaves it: those bytes are no record and the set is imported. Any other
// bytes there are a record cut short, and the set is refused naming the file.
TEST_F(FullImportTest, OnlyLineEndsAndEndOfFileMarksMayFollowTheLastRecord)
{
    struct Case
    {
        const char *what;
        const ExportLayout *layout;
        QByteArray tail;
        bool imported;
    };
    const Case cases[] = {
        {"CR LF after the cover pages", &FRONTE, "\r\n", true},
        {"an end-of-file mark after the section ST lines", &QUADST, "\x1a", true},
        {"CR LF and the mark after part 2", &QUADIP2, "\r\n\x1a", true},
        {"LF alone after the self-employed payees", &ANAGPARC, "\n", true},
        {"several of them", &SOSTITUT, "\r\n\r\n\x1a\x1a\r", true},
        {"a blank", &QUADST, " ", false},
        {"a line end and a letter", &FRONTE, "\r\nX", false},
        {"a NUL", &QUADIP2, QByteArray(1, '\0'), false},
        {"a mark and a digit", &PARCELLE,
         "\x1a"
         "0",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeSampleExport(office.archive());
        const QStringList before = dumpTables(DATABASE);
        const QString name = QString::fromLatin1(c.layout->fileName);
        QFile file(office.archive() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(c.tail);
        file.close();
        FullImport import(DATABASE, office.archive());
        const QStringList problems = import.problems();
        if (c.imported) {
            EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
            import.run(recorder);
            EXPECT_EQ(count("FRONTESPIZIO"), 1);
            EXPECT_EQ(count("QUADROLDIP1"), 4);
            EXPECT_EQ(count("QUADROST"), 2);
            continue;
        }
        ASSERT_EQ(problems.size(), 1);
        EXPECT_EQ(problems[0], QStringLiteral("Il file %1 e' incompleto: la sua lunghezza (%2 "
                                              "caratteri) non e' un multiplo della lunghezza del "
                                              "record (%3 caratteri).")
                                   .arg(name)
                                   .arg(QFileInfo(file).size())
                                   .arg(c.layout->recordLength));
        EXPECT_THROW(import.run(recorder), ExportError);
        EXPECT_EQ(dumpTables(DATABASE), before);
    }
}

// A date that names no day, in any file of the set, refuses the whole set before the cover-page
// step empties the declaration it would replace: the database and the export files stay.
TEST_F(FullImportTest, AnImpossibleDateRefusesTheSetBeforeAnythingIsDeleted)
{
    writeSampleExport(office.archive());
    runImport();
    const QStringList before = dumpTables(DATABASE);

    // Each file written again with its last record carrying the date; the other records are
    // sound.
    struct Case
    {
        const char *value;
        const ExportLayout *layout;
        const char *field;
        QList<ExportRecord> records;
    };
    const QList<ExportRecord> fourParts3(4, ExportRecord(QUADIP3));
    const Case cases[] = {
        {"20071332",
         &ANAGPERC,
         "PERC_4",
         {payee("005", PAYEE_B, "bianchi"), payee("001", PAYEE_A, "rossi")}},
        {"31022007", &FRONTE, "FR_103", {coverPage("001", CFD_001, "societa")}},
        {"99999999", &QUADIP3, "LDIP3_129", fourParts3},
        {"20070229", &QUADST, "ST_14", {stLine("005", CFD_001, CFS_005, "200602", 300)}},
        {"20060931", &SOSTITUT, "ASOST_4", {agent("005", CFS_005, "001")}},
        {"19750012", &ANAGPARC, "APARC_4", {freelance(FREE_Q, "studio")}},
    };
    for (const Case &c : cases) {
        const QString file = QString::fromLatin1(c.layout->fileName);
        SCOPED_TRACE(file.toStdString() + " " + c.value);
        writeSampleExport(office.archive());
        QList<ExportRecord> records = c.records;
        records.last().set(c.field, QString::fromLatin1(c.value));
        writeExportFile(office.archive(), *c.layout, records);
        FullImport import(DATABASE, office.archive());
        const QStringList problems = import.problems();
        ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
        for (const QString &part :
             {file, QString::fromLatin1(c.field), QString::fromLatin1(c.value),
              QStringLiteral("data non valida")})
            EXPECT_TRUE(problems[0].contains(part)) << problems[0].toStdString();
        EXPECT_THROW(import.run(recorder), ExportError);
        EXPECT_FALSE(DATABASE.inTransaction());
        EXPECT_EQ(dumpTables(DATABASE), before);
        EXPECT_TRUE(QFileInfo::exists(office.archive() + "/" + file));
    }
}

TEST_F(FullImportTest, AFaultHalfWayLeavesTheDatabaseAsItWas)
{
    // A declaration already there, which the cover-page step would replace.
    writeSampleExport(office.archive());
    runImport();
    const QStringList before = dumpTables(DATABASE);

    writeSampleExport(office.archive());
    ExportRecord bad = fee("001", CFD_001, CFD_001, FREE_P, 1);
    bad.set("LAUT_5", "00000000A12,50");
    writeExportFile(office.archive(), PARCELLE, {fee("001", CFD_001, CFD_001, FREE_P, 2), bad});
    FullImport import(DATABASE, office.archive());
    try {
        import.run(recorder);
        FAIL() << "a letter in an amount was imported";
    } catch (const ExportError &e) {
        EXPECT_TRUE(e.message().contains("PARCELLE.T07")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("record 2")) << e.message().toStdString();
    }
    EXPECT_EQ(recorder.finished[4], StepStatus::Done) << "the steps before it had run";
    EXPECT_FALSE(DATABASE.inTransaction());
    EXPECT_EQ(dumpTables(DATABASE), before);
}

TEST_F(FullImportTest, FilesRewrittenBetweenTheCheckAndTheRunAreReadAgain)
{
    // The window checks the set, then asks about missing files: the payroll program may write the
    // export again meanwhile, record for record the same length or longer.
    struct Rewrite
    {
        const char *what;
        std::function<void(const QString &)> rewrite;
        std::function<void()> expect;
    };
    const Rewrite cases[] = {
        {"another name on the cover page",
         [](const QString &f) {
             writeExportFile(f, FRONTE, {coverPage("001", CFD_001, QString::fromUtf8("Nuovà"))});
         },
         [this] {
             EXPECT_EQ(cover("001", CFD_001).value("FR_3").toString(), QString::fromUtf8("NUOVÀ"));
         }},
        {"another income in a certification",
         [](const QString &f) {
             writeCertifications(f, {certification("001", CFD_001, CFD_001, PAYEE_A, 20000),
                                     certification("001", CFD_001, CFD_001, PAYEE_A, 1000),
                                     certification("001", CFD_001, CFD_001, PAYEE_D, 5000),
                                     certification("005", CFD_001, CFS_005, PAYEE_B, 16000)});
         },
         [this] {
             EXPECT_EQ(count("QUADROLDIP1", "LDIP1_1 = 16000 AND CFS = ?", {key16(CFS_005)}), 1);
             EXPECT_EQ(count("QUADROLDIP1", "LDIP1_1 = 15000"), 0);
         }},
        {"a section ST line more", writeLongerSectionSt,
         [this] { EXPECT_EQ(count("QUADROST"), 3); }},
    };
    for (const Rewrite &c : cases) {
        SCOPED_TRACE(c.what);
        writeSampleExport(office.archive());
        FullImport import(DATABASE, office.archive());
        ASSERT_TRUE(import.problems().isEmpty());
        c.rewrite(office.archive());
        import.run(recorder);
        c.expect();
    }

    // A fault written after the check stops the run before it writes.
    writeSampleExport(office.archive());
    const QStringList before = dumpTables(DATABASE);
    FullImport import(DATABASE, office.archive());
    ASSERT_TRUE(import.problems().isEmpty());
    ExportRecord bad = fee("001", CFD_001, CFD_001, FREE_P, 1);
    bad.set("LAUT_5", "00000000A12,50");
    writeExportFile(
        office.archive(), PARCELLE,
        {fee("001", CFD_001, CFD_001, FREE_P, 2), bad, fee("005", CFD_001, CFS_005, FREE_Q, 300)});
    EXPECT_THROW(import.run(recorder), ExportError);
    EXPECT_EQ(dumpTables(DATABASE), before);
}

// The user agreed to import the set without the files then missing: a file that comes or goes
// before the run makes another set, and the run is refused with nothing written.
TEST_F(FullImportTest, AFileThatComesOrGoesAfterTheCheckRefusesTheRun)
{
    const QString parcelle = office.archive() + "/PARCELLE.T07";
    struct Case
    {
        const char *what;
        std::function<void()> before, after;
        const char *named;
    };
    const Case cases[] = {
        {"comes", [&] { QFile::remove(parcelle); }, [&] { writeSampleExport(office.archive()); },
         "Il file PARCELLE.T07 e' comparso nella cartella dopo la verifica dei files di export."},
        {"goes", [] {}, [&] { QFile::remove(parcelle); },
         "Il file PARCELLE.T07 non e' piu' nella cartella dopo la verifica dei files di export."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeSampleExport(office.archive());
        c.before();
        const QStringList before = dumpTables(DATABASE);
        FullImport import(DATABASE, office.archive());
        ASSERT_TRUE(import.problems().isEmpty());
        c.after();
        try {
            import.run(recorder);
            ADD_FAILURE() << "the run went on";
        } catch (const ExportError &e) {
            EXPECT_EQ(e.message(), QLatin1String(c.named));
        }
        EXPECT_EQ(dumpTables(DATABASE), before);
    }
}

// The completion message waits on the user: a file the payroll program writes again meanwhile
// holds data the run did not store, so the whole set stays for another import.
TEST_F(FullImportTest, AFileWrittenAgainAfterTheRunReadItKeepsTheWholeSet)
{
    struct Case
    {
        const char *what;
        std::function<void(const QString &)> rewrite;
    };
    const Case cases[] = {
        {"longer", writeLongerSectionSt},
        {"as long, another amount",
         [](const QString &f) {
             writeExportFile(f, QUADST,
                             {stLine("001", CFD_001, CFD_001, "200601", 1200),
                              stLine("005", CFD_001, CFS_005, "200602", 301)});
         }},
        {"shorter",
         [](const QString &f) {
             writeExportFile(f, QUADST, {stLine("001", CFD_001, CFD_001, "200601", 1200)});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeSampleExport(office.archive());
        const QStringList files = exportFiles();
        FullImport import(DATABASE, office.archive());
        import.run(recorder);
        c.rewrite(office.archive());
        QStringList changed;
        EXPECT_TRUE(import.deleteFiles(&changed).isEmpty());
        EXPECT_EQ(changed, QStringList{"QUADST.T07"});
        EXPECT_EQ(exportFiles(), files);
    }
    // Files as the run read them go, QUADSX.T07 with them.
    writeSampleExport(office.archive());
    FullImport import(DATABASE, office.archive());
    import.run(recorder);
    QStringList changed{"stale"};
    EXPECT_TRUE(import.deleteFiles(&changed).isEmpty());
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(exportFiles().isEmpty());
}

TEST_F(FullImportTest, MissingFilesLeaveTheirStepsUndoneAndOnlyFoundFilesAreDeleted)
{
    writeExportFile(office.archive(), "fronte.t07", {coverPage("001", CFD_001, "A")});
    writeExportFile(office.archive(), QUADST, {});
    FullImport import(DATABASE, office.archive());
    import.run(recorder);
    const StepStatus expected[] = {StepStatus::Done,    StepStatus::Missing, StepStatus::Missing,
                                   StepStatus::Missing, StepStatus::Missing, StepStatus::Missing,
                                   StepStatus::Empty};
    for (int step = 0; step < STEP_COUNT; ++step)
        EXPECT_EQ(recorder.finished[step], expected[step]) << "step " << step;
    // The declaration was emptied and nothing refilled it: no payee has a certification.
    for (const char *counter : {"FR_43", "FR_64", "FR_71", "FR_44", "FR_65", "FR_73"})
        EXPECT_EQ(cover("001", CFD_001).value(counter).toString(), "0") << counter;
    // A file that arrives after the import was prepared is not the import's to delete.
    writeExportFile(office.archive(), SOSTITUT, {agent("005", CFS_005, "001")});
    EXPECT_TRUE(import.deleteFiles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(office.archive() + "/fronte.t07"));
    EXPECT_FALSE(QFileInfo::exists(office.archive() + "/QUADST.T07"));
    EXPECT_TRUE(QFileInfo::exists(office.archive() + "/SOSTITUT.T07"));
}

// A declaration imported again without some of its files keeps only the rows the run brought:
// both counter families follow those rows, whichever steps found their files, so that record B
// announces no certification that no record carries.
TEST_F(FullImportTest, BothCounterFamiliesFollowTheRowsWhateverFilesAreMissing)
{
    const QStringList employeeFiles = {"QUADIP1.T07", "QUADIP2.T07", "QUADIP3.T07", "QUADIP4.T07"};
    struct Case
    {
        const char *what;
        QStringList missing;
        const char *employees, *selfEmployed;
    };
    const Case cases[] = {
        {"every file", {}, "3", "2"},
        {"no employee certifications", employeeFiles, "0", "2"},
        {"no self-employment certifications", {"PARCELLE.T07"}, "3", "0"},
        {"neither", employeeFiles + QStringList{"PARCELLE.T07"}, "0", "0"},
        {"no employee payees", {"ANAGPERC.T07"}, "0", "2"},
    };
    writeSampleExport(office.archive());
    runImport();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeSampleExport(office.archive());
        for (const QString &name : c.missing)
            ASSERT_TRUE(QFile::remove(office.archive() + "/" + name));
        runImport();
        const QVariantMap fr = cover("001", CFD_001);
        for (const char *counter : {"FR_43", "FR_64", "FR_71"})
            EXPECT_EQ(fr.value(counter).toString(), c.employees) << counter;
        for (const char *counter : {"FR_44", "FR_65", "FR_73"})
            EXPECT_EQ(fr.value(counter).toString(), c.selfEmployed) << counter;
    }
}

TEST_F(FullImportTest, SelfEmploymentCountersFollowThePayeeChangesOfEachAgent)
{
    struct Case
    {
        const char *what;
        QList<QStringList> agentPayees; // one list per agent, agents in fiscal-code order
        int expected;                   // with the declarant's payees A and B
    };
    const Case cases[] = {
        {"declarant only", {}, 2},
        // The declarant's last payee is the agent's first: one module for the two.
        {"an agent sharing B", {{"B", "C"}}, 3},
        {"two agents meeting on C", {{"A", "C"}, {"C", "D"}}, 5},
        {"two agents apart", {{"A", "C"}, {"B", "C"}}, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<ExportRecord> agents, fees;
        fees << fee("001", CFD_001, CFD_001, "A", 1) << fee("001", CFD_001, CFD_001, "B", 1)
             << fee("001", CFD_001, CFD_001, "A", 1);
        for (int k = 0; k < c.agentPayees.size(); ++k) {
            const QString code = QString("00%1").arg(k + 5);
            const QString cfs = QString("0000000000%1").arg(k + 1);
            agents << agent(code, cfs, "001");
            for (const QString &p : c.agentPayees[k])
                fees << fee(code, CFD_001, cfs, p, 1);
        }
        writeExportFile(office.archive(), FRONTE, {coverPage("001", CFD_001, "A")});
        writeExportFile(office.archive(), SOSTITUT, agents);
        writeExportFile(office.archive(), PARCELLE, fees);
        writeExportFile(
            office.archive(), ANAGPARC,
            {freelance("A", "a"), freelance("B", "b"), freelance("C", "c"), freelance("D", "d")});
        runImport();
        EXPECT_EQ(cover("001", CFD_001).value("FR_44").toInt(), c.expected);
        EXPECT_EQ(cover("001", CFD_001).value("FR_73").toInt(), c.expected);
    }
}

TEST_F(FullImportTest, AnHeirMarksOnlyItsOwnCompanysPayee)
{
    writeExportFile(office.archive(), FRONTE,
                    {coverPage("001", CFD_001, "A"), coverPage("002", "22222222222", "B"),
                     coverPage("003", "33333333333", "C"), coverPage("004", "44444444444", "D")});
    writeExportFile(office.archive(), ANAGPERC,
                    {payee("001", PAYEE_H, "erede", "E", PAYEE_D), payee("002", PAYEE_D, "altro"),
                     payee("003", PAYEE_A, "erede", "E", PAYEE_B.toLower()),
                     payee("003", PAYEE_B, "deceduto"), payee("004", PAYEE_B, "senza erede")});
    runImport();
    auto type = [this](const QString &codazi, const QString &cfp) {
        return rowsOf(DATABASE, "PERCETTORI", "CODAZI = ? AND CFP = ?", {codazi, key16(cfp)})
            .value(0)
            .value("PERC_11")
            .toString();
    };
    EXPECT_EQ(type("002", PAYEE_D), "D");
    EXPECT_EQ(type("003", PAYEE_B), "X");
    EXPECT_EQ(type("004", PAYEE_B), "D");
    EXPECT_EQ(type("003", PAYEE_A), "E");
}

TEST_F(FullImportTest, ACoverPageFindsItsDeclarationWhateverFormItsKeyIsWrittenIn)
{
    struct Case
    {
        const char *what;
        QString codazi, cfd;
        bool replaces; // the stored declaration 001 is found and emptied
        bool refused;  // the company code is another fiscal code's
    };
    const Case cases[] = {
        {"as stored", "001", CFD_001, true, false},
        {"code without zeros, fiscal code at the right, lower case", "1  ",
         "     " + CFD_001.toLower(), true, false},
        {"same code, another fiscal code", "001", "22222222222", false, true},
        {"same fiscal code, another code", "002", CFD_001, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DATABASE.execute("DELETE FROM FRONTESPIZIO");
        DATABASE.execute("DELETE FROM PERCETTORI");
        DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES (?, ?, ?)",
                         {"001", key16(CFD_001), "PRIMA"});
        DATABASE.execute("INSERT INTO PERCETTORI (CODAZI, CFP) VALUES (?, ?)",
                         {"001", key16(PAYEE_A)});
        writeExportFile(office.archive(), FRONTE, {coverPage(c.codazi, c.cfd, "dopo")});
        if (c.refused) {
            const QStringList before = dumpTables(DATABASE);
            FullImport import(DATABASE, office.archive());
            EXPECT_EQ(import.problems().size(), 1);
            EXPECT_THROW(import.run(recorder), ExportError);
            EXPECT_EQ(dumpTables(DATABASE), before);
            continue;
        }
        runImport();
        EXPECT_EQ(count("FRONTESPIZIO"), c.replaces ? 1 : 2);
        EXPECT_EQ(cover("001", CFD_001).value("FR_3").toString(), c.replaces ? "DOPO" : "PRIMA");
        EXPECT_EQ(count("PERCETTORI"), c.replaces ? 0 : 1);
    }
}

// A merger year: BETA (004) is a declaration of its own and also an agent (014, BETA's fiscal
// code) of ALFA (001), with the same section ST line. An import that brings one side while the
// other stands in the archive, or both at once, shows the line of each side beside the other's:
// the file would carry the period twice under BETA's code. What the clerk leaves is what stays.
TEST_F(FullImportTest, AnAgentsRowsMeetTheOwnRowsOfTheDeclarationOfItsFiscalCode)
{
    const QString cfdBeta = QStringLiteral("05554443332");
    struct Case
    {
        const char *name;
        bool betaStored, alfaStored, betaExported, alfaExported;
        // 1 every row, 2 the new rows alone, 3 the existing rows alone, 4 BETA's declaration, 5
        // ALFA's (its agent's rows), by "Restano le righe di"
        int pick;
        QStringList who;
        qint64 lines004, lines014;
    };
    const Case cases[] = {
        {"ALFA brought, BETA stored, every row",
         true,
         false,
         false,
         true,
         1,
         {"ditta 004, dich. 004: ritenute 40,00", "da importare, codice 014, dich. 001: ritenute 50,00"},
         1,
         1},
        {"ALFA brought, BETA stored, the new rows",
         true,
         false,
         false,
         true,
         2,
         {"ditta 004, dich. 004: ritenute 40,00", "da importare, codice 014, dich. 001: ritenute 50,00"},
         0,
         1},
        {"ALFA brought, BETA stored, the existing rows",
         true,
         false,
         false,
         true,
         3,
         {"ditta 004, dich. 004: ritenute 40,00", "da importare, codice 014, dich. 001: ritenute 50,00"},
         1,
         0},
        {"BETA brought, ALFA stored, the existing rows",
         false,
         true,
         true,
         false,
         3,
         {"ditta 014, dich. 001: ritenute 50,00", "da importare, codice 004, dich. 004: ritenute 40,00"},
         0,
         1},
        {"BETA brought, ALFA stored, the new rows",
         false,
         true,
         true,
         false,
         2,
         {"ditta 014, dich. 001: ritenute 50,00", "da importare, codice 004, dich. 004: ritenute 40,00"},
         1,
         0},
        {"both brought, every row",
         false,
         false,
         true,
         true,
         1,
         {"da importare, codice 014, dich. 001: ritenute 50,00", "da importare, codice 004, dich. 004: ritenute 40,00"},
         1,
         1},
        // One export holding both companies: every row is new, the sides say nothing of whose row
        // is whose and the words name the declaration of the agent's; one press keeps one
        // declaration's.
        {"both brought, BETA's declaration",
         false,
         false,
         true,
         true,
         4,
         {"da importare, codice 014, dich. 001: ritenute 50,00", "da importare, codice 004, dich. 004: ritenute 40,00"},
         1,
         0},
        {"both brought, ALFA's agent",
         false,
         false,
         true,
         true,
         5,
         {"da importare, codice 014, dich. 001: ritenute 50,00", "da importare, codice 004, dich. 004: ritenute 40,00"},
         0,
         1},
        {"BETA brought, ALFA stored, ALFA's declaration",
         false,
         true,
         true,
         false,
         5,
         {"ditta 014, dich. 001: ritenute 50,00", "da importare, codice 004, dich. 004: ritenute 40,00"},
         0,
         1},
        {"ALFA brought, BETA stored, BETA's declaration",
         true,
         false,
         false,
         true,
         4,
         {"ditta 004, dich. 004: ritenute 40,00", "da importare, codice 014, dich. 001: ritenute 50,00"},
         1,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *t : {"FRONTESPIZIO", "ANAGSOSTITUTI", "QUADROST"})
            DATABASE.execute(QStringLiteral("DELETE FROM ") + t);
        if (c.betaStored) {
            DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('004', ?)",
                             {key16(cfdBeta)});
            DATABASE.execute(
                "INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('004', ?, "
                "?, '200601', 40)",
                {key16(cfdBeta), key16(cfdBeta)});
        }
        if (c.alfaStored) {
            DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('001', ?)",
                             {key16(CFD_001)});
            DATABASE.execute(
                "INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('014', ?, '001')",
                {key16(cfdBeta)});
            DATABASE.execute(
                "INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('014', ?, "
                "?, '200601', 50)",
                {key16(CFD_001), key16(cfdBeta)});
        }
        QList<ExportRecord> pages, agents, lines;
        if (c.alfaExported) {
            pages << coverPage("001", CFD_001, "ALFA");
            agents << agent("014", cfdBeta, "001");
            lines << stLine("014", CFD_001, cfdBeta, "200601", 50);
        }
        if (c.betaExported) {
            pages << coverPage("004", cfdBeta, "BETA");
            lines << stLine("004", cfdBeta, cfdBeta, "200601", 40);
        }
        writeExportFile(office.archive(), FRONTE, pages);
        writeExportFile(office.archive(), SOSTITUT, agents);
        writeExportFile(office.archive(), QUADST, lines);
        FullImport import(DATABASE, office.archive());
        ASSERT_TRUE(import.problems().isEmpty());
        int asked = 0;
        import.setChoiceAsk(oneKeyShowing(asked, c.who, [&](rowchoice::Choice &m) {
        // The lines of two declarations, whichever exports brought them: the window says whose
        // each is and that both may be real payments, one export or two.
        const QString words = rowchoice::windowWords(m).join(u'\n');
        EXPECT_TRUE(words.contains(QStringLiteral("Una riga \"dich. ...\" e' della dichiarazione "
                                                  "indicata")))
            << words.toStdString();
        EXPECT_TRUE(words.contains(QStringLiteral("Due righe ST dello stesso periodo possono "
                                                  "essere due versamenti veri")))
            << words.toStdString();
        if (c.pick == 2)
            m.untick(rowchoice::Row::Side::Held);
        if (c.pick == 3)
            m.untick(rowchoice::Row::Side::Brought);
        // Each declaration by its company code, stored or brought alike: ALFA's agent 014 is
        // ALFA's; the export's cover records name the declarations it brings.
        const QStringList offered = rowchoice::declarations(m);
        const QString beta = QStringLiteral("004"), alfa = QStringLiteral("001");
        EXPECT_EQ(QSet<QString>(offered.cbegin(), offered.cend()), (QSet<QString>{alfa, beta}))
            << offered.join(u'|').toStdString();
        EXPECT_EQ(rowchoice::declarationWords(m, alfa),
                  c.alfaExported ? QStringLiteral("dich. 001  ALFA") : QStringLiteral("dich. 001"));
        EXPECT_EQ(rowchoice::declarationWords(m, beta),
                  c.betaExported ? QStringLiteral("dich. 004  BETA") : QStringLiteral("dich. 004"));
        if (c.pick == 4)
            m.keepDeclaration(beta);
        if (c.pick == 5)
            m.keepDeclaration(alfa);
        return true;
    }));
    EXPECT_TRUE(import.run(recorder));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(count("QUADROST", "CODAZI = '004'"), c.lines004);
    EXPECT_EQ(count("QUADROST", "CODAZI = '014'"), c.lines014);
}
}

// The merger year with BETA's own-code agent: BETA (004) files its own line and that of its
// agent 018 (BETA's fiscal code), ALFA (001) that of its agent 014 (BETA's code too), one period.
// Whatever brought the lines (one export holding both companies, or either export after the
// other), one press of a declaration keeps its rows, its agents' among them, and unticks the other
// declaration's: 018's line is BETA's as much as BETA's own, 014's is ALFA's.
TEST_F(FullImportTest, OnePressKeepsOneDeclarationWhateverTheOrderOfTheExports)
{
    const QString cfdBeta = QStringLiteral("05554443332");
    const struct
    {
        const char *name;
        bool alfaStored, betaStored;
    } orders[] = {
        {"one export holding both companies", false, false},
        {"ALFA's export, then BETA's", true, false},
        {"BETA's export, then ALFA's", false, true},
    };
    for (const auto &order : orders) {
        for (const bool keepBeta : {true, false}) {
            SCOPED_TRACE(std::string(order.name) + (keepBeta ? ", BETA kept" : ", ALFA kept"));
            for (const char *t : {"FRONTESPIZIO", "ANAGSOSTITUTI", "QUADROST"})
                DATABASE.execute(QStringLiteral("DELETE FROM ") + t);
            // A declaration as an earlier import left it: its cover page, its agent of BETA's
            // code and their section ST lines of the period.
            const auto store = [&](const char *codazi, const QString &cfd, const char *name,
                                   const char *agentCode,
                                   const QList<std::pair<const char *, int>> &lines) {
                DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES (?, ?, ?)",
                                 {codazi, key16(cfd), name});
                DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES "
                                 "(?, ?, ?)",
                                 {agentCode, key16(cfdBeta), codazi});
                for (const auto &[code, amount] : lines)
                    DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES "
                                     "(?, ?, ?, '200601', ?)",
                                     {code, key16(cfd), key16(cfdBeta), amount});
            };
            if (order.betaStored)
                store("004", cfdBeta, "BETA", "018", {{"004", 40}, {"018", 30}});
            if (order.alfaStored)
                store("001", CFD_001, "ALFA", "014", {{"014", 50}});
            QList<ExportRecord> pages, agents, lines;
            if (!order.alfaStored) {
                pages << coverPage("001", CFD_001, "ALFA");
                agents << agent("014", cfdBeta, "001");
                lines << stLine("014", CFD_001, cfdBeta, "200601", 50);
            }
            if (!order.betaStored) {
                pages << coverPage("004", cfdBeta, "BETA");
                agents << agent("018", cfdBeta, "004");
                lines << stLine("004", cfdBeta, cfdBeta, "200601", 40)
                      << stLine("018", cfdBeta, cfdBeta, "200601", 30);
            }
            writeExportFile(office.archive(), FRONTE, pages);
            writeExportFile(office.archive(), SOSTITUT, agents);
            writeExportFile(office.archive(), QUADST, lines);
            FullImport import(DATABASE, office.archive());
            ASSERT_TRUE(import.problems().isEmpty());
            int asked = 0;
            import.setChoiceAsk([&](rowchoice::Choice &m) {
                ++asked;
            EXPECT_EQ(rowchoice::declarations(m).size(), 2)
                << rowchoice::declarations(m).join(u'|').toStdString();
            EXPECT_EQ(rowchoice::declarationWords(m, QStringLiteral("004")),
                      QStringLiteral("dich. 004  BETA"));
            m.keepDeclaration(keepBeta ? QStringLiteral("004") : QStringLiteral("001"));
            return true;
        });
        EXPECT_TRUE(import.run(recorder));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(count("QUADROST", "CODAZI = '004'"), keepBeta ? 1 : 0);
        EXPECT_EQ(count("QUADROST", "CODAZI = '018'"), keepBeta ? 1 : 0);
        EXPECT_EQ(count("QUADROST", "CODAZI = '014'"), keepBeta ? 0 : 1);
    }
}
}

// One agent fiscal code under two company codes presented by two declarations: GAMMA (003)
// presents agent 014 of BETA's fiscal code, and the export brings ALFA (001) presenting agent 015
// of that code, with a line of the same month. The file would carry the period twice under BETA's
// code: the import shows GAMMA's row beside the record, and what the clerk leaves is what stays.
TEST_F(FullImportTest, AnAgentsRowsMeetThoseOfAnotherAgentOfItsCodeAnotherDeclarationPresents)
{
    const QString cfdBeta = QStringLiteral("05554443332"), cfdGamma = QStringLiteral("07778889990");
    for (const bool keepNew : {true, false}) {
        SCOPED_TRACE(keepNew ? "the new rows" : "the existing rows");
        for (const char *t : {"FRONTESPIZIO", "ANAGSOSTITUTI", "QUADROST"})
            DATABASE.execute(QStringLiteral("DELETE FROM ") + t);
        DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('003', ?)",
                         {key16(cfdGamma)});
        DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('014', ?, '003')",
                         {key16(cfdBeta)});
        DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('014', ?, ?, "
                         "'200601', 50)",
                         {key16(cfdGamma), key16(cfdBeta)});
        writeExportFile(office.archive(), FRONTE, {coverPage("001", CFD_001, "ALFA")});
        writeExportFile(office.archive(), SOSTITUT, {agent("015", cfdBeta, "001")});
        writeExportFile(office.archive(), QUADST, {stLine("015", CFD_001, cfdBeta, "200601", 60)});
        FullImport import(DATABASE, office.archive());
        ASSERT_TRUE(import.problems().isEmpty());
        int asked = 0;
        import.setChoiceAsk(oneKeyShowing(
            asked,
            {"ditta 014, dich. 003: ritenute 50,00",
             "da importare, codice 015, dich. 001: ritenute 60,00"},
            [&](rowchoice::Choice &m) {
                m.untick(keepNew ? rowchoice::Row::Side::Held : rowchoice::Row::Side::Brought);
                return true;
            }));
        EXPECT_TRUE(import.run(recorder));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(count("QUADROST", "CODAZI = '014'"), keepNew ? 0 : 1);
        EXPECT_EQ(count("QUADROST", "CODAZI = '015'"), keepNew ? 1 : 0);
    }
}

// ALFA (001) is stored and its export presents BETA's fiscal code under two codes, 015 and 016,
// each with a line of January and of February; GAMMA (003) presents agent 014 of that code with a
// January line. January meets 014's; February, which the two codes of ALFA's alone bring and the
// file carries together, meets nothing and is not shown.
TEST_F(FullImportTest, TwoCodesOfOneAgentInAStoredDeclarationMeetOnlyWhereAnotherDeclarationDoes)
{
    const QString cfdBeta = QStringLiteral("05554443332"), cfdGamma = QStringLiteral("07778889990");
    DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('001', ?)", {key16(CFD_001)});
    DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES ('003', ?)", {key16(cfdGamma)});
    DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('014', ?, '003')",
                     {key16(cfdBeta)});
    DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('014', ?, ?, "
                     "'200601', 50)",
                     {key16(cfdGamma), key16(cfdBeta)});
    writeExportFile(office.archive(), FRONTE, {coverPage("001", CFD_001, "ALFA")});
    writeExportFile(office.archive(), SOSTITUT,
                    {agent("015", cfdBeta, "001"), agent("016", cfdBeta, "001")});
    writeExportFile(office.archive(), QUADST,
                    {stLine("015", CFD_001, cfdBeta, "200601", 60),
                     stLine("015", CFD_001, cfdBeta, "200602", 61),
                     stLine("016", CFD_001, cfdBeta, "200601", 70),
                     stLine("016", CFD_001, cfdBeta, "200602", 71)});
    FullImport import(DATABASE, office.archive());
    ASSERT_TRUE(import.problems().isEmpty());
    int asked = 0;
    import.setChoiceAsk(oneKeyShowing(asked,
                                      {"ditta 014, dich. 003: ritenute 50,00",
                                       "da importare, codice 015, dich. 001: ritenute 60,00",
                                       "da importare, codice 016, dich. 001: ritenute 70,00"},
                                      [](rowchoice::Choice &) { return true;
}));
EXPECT_TRUE(import.run(recorder));
EXPECT_EQ(asked, 1);
EXPECT_EQ(count("QUADROST", "ST_1 = '200602'"), 2);
}

// ALFA (001) is stored; agent 005 of BETA's fiscal code left a line under ALFA's code when it was
// ALFA's, and no registry row of ALFA presents it now; BETA (002) presents agent 014 of its own
// code with a line of the same month. ALFA's export presents 005 again: its record replaces the
// line 005 left, which the window lists beside it and 014's. The record left out leaves that line
// (the file of every declaration then carries the month under BETA's code in ALFA and in BETA,
// as the window showed); the line unticked goes with it; both unticked, 005 keeps no line.
TEST_F(FullImportTest, AStoredDeclarationListsTheRowAnAgentItNoLongerPresentsLeftUnderItsCode)
{
    const QString cfdBeta = QStringLiteral("05554443332");
    const QString left = "ditta 005, sostituita dalla nuova: ritenute 40,00",
                  record = "da importare, codice 005, dich. 001: ritenute 60,00";
    const struct
    {
        const char *name;
        QStringList unticked;
        const char *lines005;
    } cases[] = {
        {"the record left out", {record}, "40"},
        {"the line left unticked", {left}, "60"},
        {"both unticked", {left, record}, ""},
        {"as the window opens", {}, "60"},
    };
    writeExportFile(office.archive(), FRONTE, {coverPage("001", CFD_001, "ALFA")});
    writeExportFile(office.archive(), SOSTITUT, {agent("005", cfdBeta, "001")});
    writeExportFile(office.archive(), QUADST, {stLine("005", CFD_001, cfdBeta, "200601", 60)});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *t : {"FRONTESPIZIO", "ANAGSOSTITUTI", "QUADROST"})
            DATABASE.execute(QStringLiteral("DELETE FROM ") + t);
        DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('001', ?, 'ALFA')",
                         {key16(CFD_001)});
        DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('002', ?, 'BETA')",
                         {key16(cfdBeta)});
        DATABASE.execute(
            "INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('014', ?, '002')",
            {key16(cfdBeta)});
        DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('014', ?, ?, "
                         "'200601', 50)",
                         {key16(cfdBeta), key16(cfdBeta)});
        DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('005', ?, ?, "
                         "'200601', 40)",
                         {key16(CFD_001), key16(cfdBeta)});
        FullImport import(DATABASE, office.archive());
        ASSERT_TRUE(import.problems().isEmpty());
        int asked = 0;
        import.setChoiceAsk(oneKeyShowing(
            asked, {"ditta 014, dich. 002: ritenute 50,00", left, record},
            [&](rowchoice::Choice &m) {
                for (rowchoice::Group &g : m.groups)
                    for (rowchoice::Row &r : g.rows)
                        if (c.unticked.contains(r.who + ": " + r.figures.join(", ")))
                            r.stays = false;
        return true;
    }));
    EXPECT_TRUE(import.run(recorder));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(DATABASE
                  .scalar("SELECT group_concat(CAST(ST_2 AS INTEGER)) FROM QUADROST WHERE "
                          "CODAZI = '005'")
                  .toString(),
              QLatin1String(c.lines005));
    EXPECT_EQ(count("QUADROST", "CODAZI = '014'"), 1);
}
}

// One export brings ALFA (001) presenting agent 015 and GAMMA (003) presenting agent 014, both of
// BETA's fiscal code, with a line of the same month: the file of every declaration would carry
// the month twice under BETA's code. The two records are shown side by side before anything is
// stored, and "Restano le righe di" pressed for one declaration imports its record alone.
TEST_F(FullImportTest, TwoAgentsOfOneCodeThatOneExportBringsUnderTwoDeclarationsMeet)
{
    const QString cfdBeta = QStringLiteral("05554443332"), cfdGamma = QStringLiteral("07778889990");
    for (const char *kept : {"001", "003"}) {
        SCOPED_TRACE(kept);
        for (const char *t : {"FRONTESPIZIO", "ANAGSOSTITUTI", "QUADROST"})
            DATABASE.execute(QStringLiteral("DELETE FROM ") + t);
        writeExportFile(office.archive(), FRONTE,
                        {coverPage("001", CFD_001, "ALFA"), coverPage("003", cfdGamma, "GAMMA")});
        writeExportFile(office.archive(), SOSTITUT,
                        {agent("015", cfdBeta, "001"), agent("014", cfdBeta, "003")});
        writeExportFile(office.archive(), QUADST,
                        {stLine("015", CFD_001, cfdBeta, "200601", 60),
                         stLine("014", cfdGamma, cfdBeta, "200601", 50)});
        FullImport import(DATABASE, office.archive());
        ASSERT_TRUE(import.problems().isEmpty());
        int asked = 0;
        import.setChoiceAsk(oneKeyShowing(
            asked,
            {"da importare, codice 015, dich. 001: ritenute 60,00",
             "da importare, codice 014, dich. 003: ritenute 50,00"},
            [&](rowchoice::Choice &m) {
                m.keepDeclaration(QString::fromLatin1(kept));
        return true;
    }));
    EXPECT_TRUE(import.run(recorder));
    EXPECT_EQ(asked, 1);
    const bool alfa = QLatin1String(kept) == QLatin1String("001");
    EXPECT_EQ(count("QUADROST", "CODAZI = '015'"), alfa ? 1 : 0);
    EXPECT_EQ(count("QUADROST", "CODAZI = '014'"), alfa ? 0 : 1);
}
}

// Agent 011 of BETA's fiscal code left a line under ALFA's code (001) when GAMMA (002) took it
// over. One export brings DELTA (003), presenting agent 017 of BETA's code, then ALFA presenting
// 011 again, each with a line of the same month: DELTA's record is met first, beside 011's. The
// line 011 left, which 011's record replaces, is shown in that same group, not dropped with the
// record shown already: kept, the record replaces it; left out, the line stays.
class FullImportMeetingTest : public FullImportTest
{
protected:
    // Imports the export, its one key showing `shown` (each row's words and figures), with the
    // rows named in `unticked` left out.
    void importUnticking(const QStringList &shown, const QStringList &unticked)
    {
        FullImport import(DATABASE, office.archive());
        ASSERT_TRUE(import.problems().isEmpty());
        int asked = 0;
        import.setChoiceAsk(oneKeyShowing(asked, shown, [&](rowchoice::Choice &m) {
            for (rowchoice::Group &g : m.groups)
                for (rowchoice::Row &r : g.rows)
                    if (unticked.contains(r.who + ": " + r.figures.join(", ")))
                        r.stays = false;
            return true;
        }));
        EXPECT_TRUE(import.run(recorder));
        EXPECT_EQ(asked, 1);
    }
    // The section ST amounts stored under a company code, in whole euros.
    static QString stAmounts(const char *codazi)
    {
        return DATABASE
            .scalar("SELECT group_concat(CAST(ST_2 AS INTEGER)) FROM QUADROST WHERE CODAZI = ?",
                    {QString::fromLatin1(codazi)})
            .toString();
    }
};

TEST_F(FullImportMeetingTest, ARowMeetingARecordShownAlreadyJoinsItsGroup)
{
    const QString cfdBeta = QStringLiteral("05554443332"), cfdGamma = QStringLiteral("07778889990"),
                  cfdDelta = QStringLiteral("06667778881");
    const QString left = "ditta 011, sostituita dalla nuova: ritenute 50,00",
                  record011 = "da importare, codice 011, dich. 001: ritenute 60,00",
                  record017 = "da importare, codice 017, dich. 003: ritenute 70,00";
    const struct
    {
        const char *name;
        QStringList unticked;
        const char *lines011;
    } cases[] = {
        {"as the window opens", {}, "60"},
        {"011's record left out", {record011}, "50"},
    };
    writeExportFile(office.archive(), FRONTE,
                    {coverPage("003", cfdDelta, "DELTA"), coverPage("001", CFD_001, "ALFA")});
    writeExportFile(office.archive(), SOSTITUT,
                    {agent("017", cfdBeta, "003"), agent("011", cfdBeta, "001")});
    writeExportFile(office.archive(), QUADST,
                    {stLine("017", cfdDelta, cfdBeta, "200601", 70),
                     stLine("011", CFD_001, cfdBeta, "200601", 60)});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *t : {"FRONTESPIZIO", "ANAGSOSTITUTI", "QUADROST"})
            DATABASE.execute(QStringLiteral("DELETE FROM ") + t);
        DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('001', ?, 'ALFA'), "
                         "('002', ?, 'GAMMA')",
                         {key16(CFD_001), key16(cfdGamma)});
        DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('011', ?, '002')",
                         {key16(cfdBeta)});
        DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('011', ?, ?, "
                         "'200601', 50)",
                         {key16(CFD_001), key16(cfdBeta)});
        importUnticking({left, record017, record011}, c.unticked);
        EXPECT_EQ(stAmounts("011"), QLatin1String(c.lines011));
        EXPECT_EQ(count("QUADROST", "CODAZI = '017'"), 1);
    }
}

// Agent 018 of BETA's own fiscal code left a line under BETA's code (002) when ALFA (001) took it
// over. One export brings GAMMA (003), presenting agent 019 of BETA's code, and BETA presenting
// 018 again, each with a line of the same month. 018's record replaces the line it left: that line
// is shown beside the records, since where the record is left out it stays in BETA's file, under
// the code certifying GAMMA's agent's line too.
TEST_F(FullImportMeetingTest, TheRowARecordOfAnotherDeclarationOfTheExportReplacesIsShown)
{
    const QString cfdBeta = QStringLiteral("05554443332"), cfdGamma = QStringLiteral("07778889990");
    const QString left = "ditta 018, sostituita dalla nuova: ritenute 50,00",
                  record019 = "da importare, codice 019, dich. 003: ritenute 70,00",
                  record018 = "da importare, codice 018, dich. 002: ritenute 60,00";
    const struct
    {
        const char *name;
        QStringList unticked;
        const char *lines018;
    } cases[] = {
        {"as the window opens", {}, "60"},
        {"018's record left out", {record018}, "50"},
        {"both unticked", {left, record018}, ""},
    };
    writeExportFile(office.archive(), FRONTE,
                    {coverPage("003", cfdGamma, "GAMMA"), coverPage("002", cfdBeta, "BETA")});
    writeExportFile(office.archive(), SOSTITUT,
                    {agent("019", cfdBeta, "003"), agent("018", cfdBeta, "002")});
    writeExportFile(office.archive(), QUADST,
                    {stLine("019", cfdGamma, cfdBeta, "200601", 70),
                     stLine("018", cfdBeta, cfdBeta, "200601", 60)});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *t : {"FRONTESPIZIO", "ANAGSOSTITUTI", "QUADROST"})
            DATABASE.execute(QStringLiteral("DELETE FROM ") + t);
        DATABASE.execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('001', ?, 'ALFA'), "
                         "('002', ?, 'BETA')",
                         {key16(CFD_001), key16(cfdBeta)});
        DATABASE.execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('018', ?, '001')",
                         {key16(cfdBeta)});
        DATABASE.execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('018', ?, ?, "
                         "'200601', 50)",
                         {key16(cfdBeta), key16(cfdBeta)});
        importUnticking({left, record019, record018}, c.unticked);
        EXPECT_EQ(stAmounts("018"), QLatin1String(c.lines018));
        EXPECT_EQ(count("QUADROST", "CODAZI = '019'"), 1);
    }
}
