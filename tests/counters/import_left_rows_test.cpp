// What a full import leaves of an agent's rows that stand under a fiscal code no cover page has:
// agent 012, presented by 002, is moved to 003 in its registry; then 002 takes another fiscal
// code, is merged into 003 or is deleted, and 012's rows stay under 002's former code. The full
// import of 003 deletes none of them, whether its export presents 012 or not, but the rows of a
// key it brings again for 012, which the clerk sees beside the records replacing them.

#include "common.h"
#include "cover/cascades.h"
#include "declaration_rows.h"
#include "full_import.h"
#include "import_fixture.h"
#include "utilities/branch/branch_merge.h"
#include "work_list_queries.h"

#include "tests/support/choice_answers.h"
#include "tests/support/temp_archive.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using txtest::key16;

const QString CF2 = key16(QStringLiteral("22222222222"));
const QString CF3 = key16(QStringLiteral("33333333333"));
const QString NEW_CF = key16(QStringLiteral("66666666666"));
const QString AG12 = key16(QStringLiteral("20000000012"));
const QString PAID = key16(txtest::PAYEE_A);  // paid by the payroll
const QString TYPED = key16(txtest::PAYEE_B); // typed by the clerk in 012's windows
const QString PERIOD = QStringLiteral("200601");

void execute(const QString &sql, const QVariantList &values = {})
{
    DATABASE.execute(sql, values);
}

int countOf(const QString &sql, const QVariantList &values = {})
{
    return DATABASE.scalar(sql, values).toInt();
}

// 012's rows under 002's code: a certification (its four parts) and a fee of each payee, a
// section ST line.
void agentRows()
{
    execute("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES ('002', ?, 'DUE'), ('003', ?, "
            "'TRE')",
            {CF2, CF3});
    execute("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES ('012', ?, '002')", {AG12});
    for (const auto &[payee, income] : {std::pair{PAID, 1000.0}, std::pair{TYPED, 2000.0}}) {
        execute("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP, LDIP1_1) VALUES ('012', ?, ?, ?, "
                "?)",
                {CF2, AG12, payee, income});
        const QVariant seq = DATABASE.scalar("SELECT last_insert_rowid()");
        for (int part = 2; part <= 4; ++part)
            execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, SEQ) VALUES "
                                   "('012', ?, ?, ?, ?)")
                        .arg(part),
                    {CF2, AG12, payee, seq});
        execute("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, LAUT_4) VALUES ('012', ?, ?, ?, ?)",
                {CF2, AG12, payee, income / 10});
    }
    execute("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) VALUES ('012', ?, ?, ?, 70)",
            {CF2, AG12, PERIOD});
    // Stored under 003 in the agents' registry.
    execute("UPDATE ANAGSOSTITUTI SET ASOST_10 = '003' WHERE CODAZI = '012'");
}

// 012's rows under 002's former code, by table: "QUADROLDIP1 2 QUADROLDIP4 2 QUADROLAUT 2
// QUADROST 1".
QString leftUnder002()
{
    QStringList counts;
    for (const char *t : {"QUADROLDIP1", "QUADROLDIP4", "QUADROLAUT", "QUADROST"})
        counts << QString::fromLatin1(t) +
                      QStringLiteral(" %1").arg(countOf(
                          QStringLiteral("SELECT count(*) FROM %1 WHERE CODAZI = '012' AND CFD = ?")
                              .arg(QLatin1String(t)),
                          {CF2}));
    return counts.join(u' ');
}

// How many of 012's rows under 002's former code the runs of the declarations standing name.
int namedByRuns()
{
    int named = 0;
    db::Recordset covers = DATABASE.openQuery("SELECT CODAZI, CFD FROM FRONTESPIZIO");
    for (; !covers.eof(); covers.moveNext())
        for (const char *t : {"QUADROLDIP1", "QUADROLAUT", "QUADROST"})
            worklistsql::walkUnreached(
                DATABASE, t, covers.text("CODAZI"), covers.text("CFD"),
                [&named](const QString &codazi, const QString &, const QString &reason) {
                    if (codazi == QLatin1String("012") && reason.contains("22222222222"))
                        ++named;
                });
    covers.close();
    return named;
}

// 003's export: its own section ST line and, where `presenting`, agent 012 with a certification
// of the paid payee (1500,00).
void export003(const QString &folder, bool presenting)
{
    using namespace txtest;
    writeExportFile(folder, payroll::FRONTE, {coverPage("003", "33333333333", "TRE")});
    writeExportFile(folder, payroll::SOSTITUT,
                    presenting ? QList<ExportRecord>{agent("012", "20000000012", "003")}
                               : QList<ExportRecord>{});
    writeExportFile(folder, payroll::QUADST,
                    {stLine("003", "33333333333", "33333333333", PERIOD, 30)});
    writeCertifications(
        folder, presenting ? QList<Certification>{certification("012", "33333333333", "20000000012",
                                                                txtest::PAYEE_A, 1500)}
                           : QList<Certification>{});
}

class ImportLeftRows : public ::testing::Test
{
protected:
    void SetUp() override { office.openYearDatabase(); }

    // What 002 went through after 012 was moved: its code changed, merged into 003, deleted.
    struct Variant
    {
        const char *name;
        std::function<void()> step;
    };
    static QList<Variant> variants()
    {
        return {
            {"002's fiscal code changed",
             [] { cover::CAMBIACF(DATABASE, QStringLiteral("002"), CF2, NEW_CF); }},
            {"002 merged into 003",
             [] {
                 branch::SxTotals totals;
                 ASSERT_TRUE(branch::mergeBranches(DATABASE, {QStringLiteral("003"), CF3},
                                                   {{QStringLiteral("002"), CF2}}, totals,
                                                   txtest::picking(txtest::Pick::All))
                                 .done);
             }},
            {"002 deleted",
             [] { ASSERT_TRUE(cover::deleteDeclaration(DATABASE, QStringLiteral("002"), CF2)); }},
        };
    }

    txtest::TempArchive office;
};

// The export of 003 does not present 012: the agent's rows stay whole, and its registry row with
// them, so that 003's runs name them with the step that clears them. The import deleted them all
// in no window, the typed certification and fee among them.
TEST_F(ImportLeftRows, AnImportThatDoesNotBringAnAgentsRowsLeavesThemUnderTheFormerCode)
{
    for (const Variant &v : variants()) {
        SCOPED_TRACE(v.name);
        txtest::TempArchive fresh;
        fresh.openYearDatabase();
        agentRows();
        v.step();
        ASSERT_EQ(leftUnder002(), "QUADROLDIP1 2 QUADROLDIP4 2 QUADROLAUT 2 QUADROST 1");
        export003(fresh.archive(), false);
        payroll::FullImport import(DATABASE, fresh.archive());
        ASSERT_TRUE(import.problems().isEmpty());
        payroll::ImportListener quiet;
        ASSERT_TRUE(import.run(quiet));
        EXPECT_EQ(leftUnder002(), "QUADROLDIP1 2 QUADROLDIP4 2 QUADROLAUT 2 QUADROST 1");
        EXPECT_EQ(countOf("SELECT count(*) FROM ANAGSOSTITUTI WHERE CODAZI = '012' AND "
                          "ASOST_10 = '003'"),
                  1);
        EXPECT_EQ(namedByRuns(), 5);
        EXPECT_EQ(countOf("SELECT count(*) FROM QUADROST WHERE CODAZI = '003'"), 1);
    }
}

// 003's export presents 012 and brings a certification of the paid payee again: the clerk sees
// it beside the one under 002's former code, which it replaces as the window opens and leaves
// where the clerk leaves the record out. The typed payee's rows, the fees and the line stay.
TEST_F(ImportLeftRows, AKeyTheExportBringsAgainIsShownBesideTheRowItReplaces)
{
    const struct
    {
        txtest::Pick pick;
        const char *underCf2, *underCf3;
    } cases[] = {
        {txtest::Pick::All, "2000", "1500"},
        {txtest::Pick::New, "2000", "1500"},
        {txtest::Pick::Existing, "1000 2000", ""},
    };
    const auto incomes = [](const QString &cfd) {
        return DATABASE
            .scalar("SELECT group_concat(CAST(LDIP1_1 AS INTEGER), ' ') FROM (SELECT LDIP1_1 "
                    "FROM QUADROLDIP1 WHERE CODAZI = '012' AND CFD = ? ORDER BY LDIP1_1)",
                    {cfd})
            .toString();
    };
    for (const Variant &v : variants())
        for (const auto &c : cases) {
            SCOPED_TRACE(v.name);
            SCOPED_TRACE(int(c.pick));
            txtest::TempArchive fresh;
            fresh.openYearDatabase();
            agentRows();
            v.step();
            export003(fresh.archive(), true);
            payroll::FullImport import(DATABASE, fresh.archive());
            ASSERT_TRUE(import.problems().isEmpty());
            int asked = 0;
            QList<rowchoice::Choice> shown;
            import.setChoiceAsk(txtest::picking(c.pick, &asked, &shown));
            payroll::ImportListener quiet;
            ASSERT_TRUE(import.run(quiet));
            ASSERT_EQ(asked, 1);
            ASSERT_EQ(shown[0].groups.size(), 1);
            QStringList rows;
            for (const rowchoice::Row &r : shown[0].groups[0].rows)
                rows << r.who + u' ' + r.figures.value(0);
            EXPECT_EQ(rows, QStringList({"ditta 012 sotto 22222222222, sostituita dalla nuova "
                                         "reddito 1000,00",
                                         "da importare, codice 012 reddito 1500,00"}));
            EXPECT_EQ(incomes(CF2), c.underCf2);
            EXPECT_EQ(incomes(CF3), c.underCf3);
            EXPECT_EQ(countOf("SELECT count(*) FROM QUADROLDIP4 WHERE CODAZI = '012'"),
                      int(QString(c.underCf2).split(' ').size() + (*c.underCf3 ? 1 : 0)));
            EXPECT_EQ(
                countOf("SELECT count(*) FROM QUADROLAUT WHERE CODAZI = '012' AND CFD = ?", {CF2}),
                2);
            EXPECT_EQ(
                countOf("SELECT count(*) FROM QUADROST WHERE CODAZI = '012' AND CFD = ?", {CF2}),
                1);
        }
}

} // namespace
