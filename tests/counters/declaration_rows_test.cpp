// Which rows a declaration holds, seen from the steps that delete, move or merge them: after each
// step no row is doubled, none is taken from a declaration the step did not touch, and every row
// is reached by a window or named by a run.

#include "common.h"
#include "cover/cascades.h"
#include "declaration_rows.h"
#include "left_out.h"
#include "tests/support/choice_answers.h"
#include "utilities/branch/branch_merge.h"
#include "work_list_queries.h"

#include "tests/support/temp_archive.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &lines, std::ostream *os)
{
    for (const QString &line : lines)
        *os << "\n  " << line.toStdString();
}

namespace {

QString key16(const QString &code)
{
    return cover::fiscalKey(code);
}

const QString CF1 = key16(QStringLiteral("11111111111"));
const QString CF4 = key16(QStringLiteral("44444444444"));
const QString CF9 = key16(QStringLiteral("99999999999"));
const QString SHARED = key16(QStringLiteral("55555555555"));
const QString NEW_CF = key16(QStringLiteral("66666666666"));
const QString CF2 = key16(QStringLiteral("22222222222"));
const QString AG = key16(QStringLiteral("02020202020"));
const QString AG7 = key16(QStringLiteral("07070707070"));
const QString STRAY = key16(QStringLiteral("STRANIERO0000000"));
const QString PAYEE = key16(QStringLiteral("RSSMRA80A01H501U"));
const QString PN = key16(QStringLiteral("NREPLA80A01H501A"));
const QString PO = key16(QStringLiteral("ORSOLA80A41H501B"));
const QString PQ = key16(QStringLiteral("QUARTO80A01H501C"));
const QString AG6 = key16(QStringLiteral("06060606060"));

// The tables a run names rows of, with the column that names a row.
struct Named
{
    const char *table, *item;
};
constexpr Named NAMED[] = {{"QUADROLDIP1", "CFP"}, {"QUADROLAUT", "CFP"}, {"QUADROST", "ST_1"}};

void cover(const QString &code, const QString &cfd)
{
    DATABASE.execute(
        QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES (?, ?, 'DITTA')"),
        {code, cfd});
}

void agent(const QString &code, const QString &cfs, const QString &presentedBy)
{
    DATABASE.execute(
        QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES (?, ?, ?)"),
        {code, cfs, presentedBy});
}

// One employee certification (its four rows) of a payee, with an income of its own.
void certification(const QString &code, const QString &cfd, const QString &cfs,
                   const QString &payee, double income)
{
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP, LDIP1_1) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {code, cfd, cfs, payee, income});
    const QVariant seq = DATABASE.scalar(QStringLiteral("SELECT last_insert_rowid()"));
    for (int part = 2; part <= 4; ++part)
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, SEQ) "
                                        "VALUES (?, ?, ?, ?, ?)")
                             .arg(part),
                         {code, cfd, cfs, payee, seq});
}

void fee(const QString &code, const QString &cfd, const QString &cfs, const QString &payee)
{
    DATABASE.execute(
        QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP) VALUES (?, ?, ?, ?)"),
        {code, cfd, cfs, payee});
}

void stLine(const QString &code, const QString &cfd, const QString &cfs, const QString &period)
{
    DATABASE.execute(
        QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1) VALUES (?, ?, ?, ?)"),
        {code, cfd, cfs, period});
}

// An employee certification (its four rows), a fee and a section ST line of (code, cfd, cfs).
void rows(const QString &code, const QString &cfd, const QString &cfs)
{
    certification(code, cfd, cfs, PAYEE, 0);
    fee(code, cfd, cfs, PAYEE);
    stLine(code, cfd, cfs, QStringLiteral("200701"));
}

// The employee certifications of a payee under (code, cfd, cfs), as their incomes in order; the
// four tables must agree.
QString incomes(const QString &code, const QString &cfd, const QString &cfs, const QString &payee)
{
    QStringList out;
    db::Recordset rs = DATABASE.openQuery(
        QStringLiteral("SELECT LDIP1_1, (SELECT count(*) FROM QUADROLDIP4 D WHERE D.SEQ = Q.SEQ "
                       "AND D.CODAZI = Q.CODAZI AND D.CFD = Q.CFD AND D.CFS = Q.CFS AND D.CFP = "
                       "Q.CFP) AS N4 FROM QUADROLDIP1 Q WHERE CODAZI = ? AND CFD = ? AND CFS = ? "
                       "AND CFP = ? ORDER BY LDIP1_1"),
        {code, cfd, cfs, payee});
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("LDIP1_1")) +
                   (rs.value(QStringLiteral("N4")).toInt() == 1 ? QString() : QStringLiteral("!"));
    rs.close();
    return out.join(u' ');
}

int countOf(const char *sql, const QVariantList &params)
{
    return DATABASE.scalar(QString::fromLatin1(sql), params).toInt();
}

// How many rows each table holds of (code, cfd, cfs), the four employee tables included; -1 when
// the tables disagree.
int count(const QString &code, const QString &cfd, const QString &cfs)
{
    int n = -2;
    for (const char *table :
         {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4", "QUADROLAUT", "QUADROST"}) {
        const int here = DATABASE
                             .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE CODAZI = ? "
                                                    "AND CFD = ? AND CFS = ?")
                                         .arg(QLatin1String(table)),
                                     {code, cfd, cfs})
                             .toInt();
        n = n == -2 || n == here ? here : -1;
    }
    return n;
}

// What the runs of each declaration name, one line per row: the declaration, the table, the
// row's company code, fiscal code and CFS and the reason.
QStringList named()
{
    QStringList lines;
    db::Recordset covers = DATABASE.openQuery(
        QStringLiteral("SELECT CODAZI, CFD FROM FRONTESPIZIO ORDER BY CODAZI, CFD"));
    for (; !covers.eof(); covers.moveNext()) {
        const QString codazi = covers.text(QStringLiteral("CODAZI"));
        const QString cfd = covers.text(QStringLiteral("CFD"));
        for (const Named &n : NAMED)
            worklistsql::walkUnreached(
                DATABASE, n.table, codazi, cfd,
                [&](const QString &rowCodazi, const QString &, const QString &reason) {
                    lines << codazi + u' ' + QLatin1String(n.table) + u' ' + rowCodazi + u' ' +
                                 reason;
                });
    }
    covers.close();
    return lines;
}

// The rows of the named tables that no declaration reaches (its own under its fiscal code, an
// agent's it presents) and no run names.
QStringList outOfSight()
{
    QStringList lost;
    QStringList namedKeys;
    db::Recordset covers =
        DATABASE.openQuery(QStringLiteral("SELECT CODAZI, CFD FROM FRONTESPIZIO"));
    QList<std::pair<QString, QString>> declarations;
    for (; !covers.eof(); covers.moveNext())
        declarations.append(
            {covers.text(QStringLiteral("CODAZI")), covers.text(QStringLiteral("CFD"))});
    covers.close();
    for (const Named &n : NAMED) {
        QStringList seen;
        for (const auto &[codazi, cfd] : declarations)
            worklistsql::walkUnreached(DATABASE, n.table, codazi, cfd,
                                       [&](const QString &rowCodazi, const QString &item,
                                           const QString &) { seen << rowCodazi + item; });
        db::Recordset rs = DATABASE.openQuery(
            QStringLiteral(
                "SELECT Q.CODAZI, Q.CFD, Q.CFS, Q.%2 AS ITEM FROM %1 Q WHERE NOT EXISTS (SELECT 1 "
                "FROM FRONTESPIZIO F WHERE F.CODAZI = Q.CODAZI AND F.CFD = Q.CFD AND Q.CFS = "
                "Q.CFD) AND NOT EXISTS (SELECT 1 FROM ANAGSOSTITUTI A JOIN FRONTESPIZIO F ON "
                "F.CODAZI = A.ASOST_10 WHERE A.CODAZI = Q.CODAZI AND A.CFS = Q.CFS AND F.CFD = "
                "Q.CFD)")
                .arg(QLatin1String(n.table), QLatin1String(n.item)));
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = rs.text(QStringLiteral("CODAZI"));
            if (!seen.removeOne(code + rs.text(QStringLiteral("ITEM"))))
                lost << QLatin1String(n.table) + u' ' + code + u' ' +
                            rs.text(QStringLiteral("CFD")).trimmed() + u' ' +
                            rs.text(QStringLiteral("CFS")).trimmed();
        }
        rs.close();
    }
    return lost;
}

// Merges the branch into the declaration, the clerk answering `answer` where rows of one key meet
// under two company codes; how many times the clerk was asked.
int merge(const QString &branch, const QString &branchCfd, const QString &into,
          const QString &intoCfd, txtest::Pick answer = txtest::Pick::All)
{
    branch::SxTotals totals;
    int asked = 0;
    branch::mergeBranches(DATABASE, {into, intoCfd}, {{branch, branchCfd}}, totals,
                          txtest::picking(answer, &asked));
    return asked;
}

const char *word(txtest::Pick answer)
{
    return answer == txtest::Pick::New        ? "the new rows alone"
           : answer == txtest::Pick::All      ? "every row"
           : answer == txtest::Pick::Existing ? "the existing rows alone"
                                              : "Annulla";
}

class DeclarationRows : public ::testing::Test
{
protected:
    void SetUp() override { office.openYearDatabase(); }

    // The lines of `named()` that name rows of `code` with a reason holding `reason`, by
    // declaration.
    static QStringList namedBy(const QString &declaration, const QString &code,
                               const QString &reason)
    {
        QStringList out;
        for (const QString &line : named())
            if (line.startsWith(declaration + u' ') && line.section(u' ', 2, 2) == code &&
                line.contains(reason))
                out << line;
        return out;
    }

    txtest::TempArchive office;
};

// Agent 002 was moved from 001 to 004 (a selective run brought its rows there); its rows under
// 001 stay with 001, which names them. Merging 004 into 009 takes its rows under 004 only: a
// merge that took every row of the agent whatever its declarant gave 009 each of them twice.
TEST_F(DeclarationRows, AMergeMovesAnAgentsRowsUnderTheBranchOnly)
{
    cover(QStringLiteral("001"), CF1);
    cover(QStringLiteral("004"), CF4);
    cover(QStringLiteral("009"), CF9);
    agent(QStringLiteral("002"), AG, QStringLiteral("004"));
    rows(QStringLiteral("002"), CF1, AG);
    rows(QStringLiteral("002"), CF4, AG);

    merge(QStringLiteral("004"), CF4, QStringLiteral("009"), CF9);

    EXPECT_EQ(count(QStringLiteral("002"), CF9, AG), 1);
    EXPECT_EQ(count(QStringLiteral("002"), CF1, AG), 1);
    EXPECT_EQ(namedBy(QStringLiteral("001"), QStringLiteral("002"),
                      QStringLiteral("presentato da altra dichiarazione (ditta 009)"))
                  .size(),
              3);
    EXPECT_EQ(outOfSight(), QStringList());
}

// Two cover pages of one fiscal code, 001 and 005. 005 presented agent 007, since moved to 009;
// 007's rows stay under the shared code, and so does a row of company code 777 that nobody holds.
// A step on one cover page leaves them with the code, where the other one names them.
TEST_F(DeclarationRows, AStepOnOneOfTwoCoverPagesOfACodeLeavesTheOthersRowsWithTheCode)
{
    struct Step
    {
        const char *name;
        std::function<void()> run;
        QString stillNaming; // the cover page that names the rows afterwards
    };
    const QList<Step> steps{
        {"deletion of 001",
         [] { cover::deleteDeclaration(DATABASE, QStringLiteral("001"), SHARED); },
         QStringLiteral("005")},
        {"fiscal-code change of 001",
         [] { cover::CAMBIACF(DATABASE, QStringLiteral("001"), SHARED, NEW_CF); },
         QStringLiteral("005")},
        {"deletion of 005",
         [] { cover::deleteDeclaration(DATABASE, QStringLiteral("005"), SHARED); },
         QStringLiteral("001")},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO"));
        DATABASE.execute(QStringLiteral("DELETE FROM ANAGSOSTITUTI"));
        for (const char *t :
             {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4", "QUADROLAUT", "QUADROST"})
            DATABASE.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        cover(QStringLiteral("001"), SHARED);
        cover(QStringLiteral("005"), SHARED);
        cover(QStringLiteral("009"), CF9);
        agent(QStringLiteral("007"), AG7, QStringLiteral("009"));
        rows(QStringLiteral("001"), SHARED, SHARED);
        rows(QStringLiteral("005"), SHARED, SHARED);
        rows(QStringLiteral("007"), SHARED, AG7);
        rows(QStringLiteral("777"), SHARED, AG7);

        step.run();

        EXPECT_EQ(count(QStringLiteral("007"), SHARED, AG7), 1);
        EXPECT_EQ(count(QStringLiteral("777"), SHARED, AG7), 1);
        EXPECT_EQ(
            namedBy(step.stillNaming, QStringLiteral("007"), QStringLiteral("(ditta 009)")).size(),
            3);
        EXPECT_EQ(
            namedBy(step.stillNaming, QStringLiteral("777"), QStringLiteral("senza anagrafica"))
                .size(),
            3);
        // The other cover page's own rows are untouched.
        const QString other = step.stillNaming;
        EXPECT_EQ(count(other, SHARED, SHARED), 1);
        EXPECT_EQ(outOfSight(), QStringList());
    }
}

// Rows that no window reaches stay named by a run whatever step comes: a merge of the
// declaration an agent left leaves them where they are, named by the agent's declaration, a
// company code that gets a cover page of its own
// under another fiscal code does not hide them, and the declarant's own rows that a fiscal-code
// change leaves under the old code are named by its runs, and go with its deletion.
TEST_F(DeclarationRows, RowsNoWindowReachesStayNamedByARun)
{
    struct Case
    {
        const char *name;
        std::function<void()> seed, step;
        QString declaration, code, reason;
    };
    const QList<Case> cases{
        {"the merge of the declaration an agent left",
         [] {
             cover(QStringLiteral("001"), CF1);
             cover(QStringLiteral("004"), CF4);
             cover(QStringLiteral("009"), CF9);
             agent(QStringLiteral("002"), AG, QStringLiteral("004"));
             rows(QStringLiteral("002"), CF1, AG);
             rows(QStringLiteral("777"), CF1, AG);
         },
         [] { merge(QStringLiteral("001"), CF1, QStringLiteral("009"), CF9); },
         QStringLiteral("004"), QStringLiteral("002"),
         QStringLiteral("codice fiscale dichiarante senza frontespizio 11111111111")},
        {"an agent's company code with a cover page of its own",
         [] {
             cover(QStringLiteral("001"), CF1);
             cover(QStringLiteral("004"), CF4);
             agent(QStringLiteral("002"), AG, QStringLiteral("004"));
             rows(QStringLiteral("002"), CF1, AG);
         },
         [] { cover(QStringLiteral("002"), CF2); }, QStringLiteral("001"), QStringLiteral("002"),
         QStringLiteral("presentato da altra dichiarazione (ditta 004)")},
        {"a company code with a cover page of its own and no agent row",
         [] {
             cover(QStringLiteral("001"), CF1);
             rows(QStringLiteral("002"), CF1, AG);
         },
         [] { cover(QStringLiteral("002"), CF2); }, QStringLiteral("001"), QStringLiteral("002"),
         QStringLiteral("codice ditta di una dichiarazione con altro codice fiscale (22222222222")},
        {"the declarant's own rows under another CFS after a fiscal-code change",
         [] {
             cover(QStringLiteral("001"), CF1);
             rows(QStringLiteral("001"), CF1, CF1);
             rows(QStringLiteral("001"), CF1, STRAY);
         },
         [] { cover::CAMBIACF(DATABASE, QStringLiteral("001"), CF1, NEW_CF); },
         QStringLiteral("001"), QStringLiteral("001"),
         QStringLiteral("codice fiscale dichiarante senza frontespizio 11111111111")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        txtest::TempArchive fresh;
        fresh.openYearDatabase();
        c.seed();
        c.step();
        EXPECT_EQ(namedBy(c.declaration, c.code, c.reason).size(), 3)
            << named().join(u'\n').toStdString();
        EXPECT_EQ(outOfSight(), QStringList());
    }
}

// What a fiscal-code change leaves under the old code goes with the declaration's deletion.
TEST_F(DeclarationRows, TheDeletionTakesWhatTheChangeLeftUnderTheOldCode)
{
    cover(QStringLiteral("001"), CF1);
    rows(QStringLiteral("001"), CF1, CF1);
    rows(QStringLiteral("001"), CF1, STRAY);
    cover::CAMBIACF(DATABASE, QStringLiteral("001"), CF1, NEW_CF);
    ASSERT_EQ(count(QStringLiteral("001"), CF1, STRAY), 1);
    ASSERT_TRUE(cover::deleteDeclaration(DATABASE, QStringLiteral("001"), NEW_CF));
    EXPECT_EQ(count(QStringLiteral("001"), CF1, STRAY), 0);
    EXPECT_EQ(count(QStringLiteral("001"), NEW_CF, NEW_CF), 0);
}

// A merge replaces, of an agent's rows already under the absorbing code, only those of a key the
// branch brings again (a certification's or a fee's payee, a section ST line's period) under the
// same company code; every other row stays, reached again once the agent is presented there. A
// merge that took every row of the agent as soon as it brought one lost what the clerk had
// imported or typed. Rows of one key under another company code of the agent's fiscal code go
// only where the clerk answers Si.
TEST_F(DeclarationRows, AMergeReplacesOnlyTheRowsABranchsAgentBringsAgain)
{
    struct Case
    {
        const char *name;
        std::function<void()> seed, step;
        std::function<void()> check;
    };
    constexpr auto Si = txtest::Pick::New;
    constexpr auto No = txtest::Pick::All;
    const QString C001 = QStringLiteral("001"), C002 = QStringLiteral("002"),
                  C004 = QStringLiteral("004"), C005 = QStringLiteral("005"),
                  C006 = QStringLiteral("006");
    QList<Case> cases{
        {"an agent moved away by a run of one payee comes back with it",
         [&] {
             cover(C001, CF1);
             cover(C004, CF4);
             agent(C002, AG, C004);
             certification(C002, CF1, AG, PN, 100);
             certification(C002, CF1, AG, PO, 200);
             fee(C002, CF1, AG, PN);
             stLine(C002, CF1, AG, QStringLiteral("200701"));
             certification(C002, CF4, AG, PN, 150);
         },
         // One company code: nothing meets, nothing is asked.
         [&] { EXPECT_EQ(merge(C004, CF4, C001, CF1), 0); },
         [&] {
             EXPECT_EQ(incomes(C002, CF1, AG, PN), QStringLiteral("150"));
             EXPECT_EQ(incomes(C002, CF1, AG, PO), QStringLiteral("200"));
             EXPECT_EQ(countOf("SELECT count(*) FROM QUADROLAUT WHERE CODAZI = ? AND CFD = ?",
                               {C002, CF1}),
                       1);
             EXPECT_EQ(
                 countOf("SELECT count(*) FROM QUADROST WHERE CODAZI = ? AND CFD = ?", {C002, CF1}),
                 1);
         }},
    };
    const auto reloadedCode = [&] {
        cover(C001, CF1);
        cover(C005, CF4);
        agent(C002, AG, C001);
        agent(C006, AG, C005);
        certification(C002, CF1, AG, PN, 100);
        certification(C006, CF4, AG, PO, 200);
        stLine(C002, CF1, AG, QStringLiteral("200701"));
        stLine(C006, CF4, AG, QStringLiteral("200701"));
    };
    const auto leftUnderAbsorbing = [&] {
        cover(C001, CF1);
        cover(C004, CF4);
        agent(C002, AG, C001);
        agent(C006, AG, C004);
        certification(C002, CF1, AG, PN, 100);
        certification(C002, CF1, AG, PQ, 300);
        stLine(C002, CF1, AG, QStringLiteral("200701"));
        certification(C006, CF1, AG, PN, 150);
        stLine(C006, CF1, AG, QStringLiteral("200701"));
        certification(C006, CF4, AG, PO, 200);
    };
    cases += QList<Case>{
        {"an agent the declaration presents under a code a reload gave it, answered No",
         reloadedCode, [&] { EXPECT_EQ(merge(C005, CF4, C001, CF1, No), 1); },
         [&] {
             EXPECT_EQ(incomes(C002, CF1, AG, PN), QStringLiteral("100"));
             EXPECT_EQ(incomes(C006, CF1, AG, PO), QStringLiteral("200"));
             // Both periods stay, as two companies'.
             EXPECT_EQ(countOf("SELECT count(*) FROM QUADROST WHERE CODAZI = ?", {C002}), 1);
             EXPECT_EQ(countOf("SELECT count(*) FROM QUADROST WHERE CODAZI = ?", {C006}), 1);
         }},
        {"an agent the declaration presents under a code a reload gave it, answered Si",
         reloadedCode, [&] { EXPECT_EQ(merge(C005, CF4, C001, CF1, Si), 1); },
         [&] {
             EXPECT_EQ(incomes(C002, CF1, AG, PN), QStringLiteral("100"));
             EXPECT_EQ(incomes(C006, CF1, AG, PO), QStringLiteral("200"));
             // The period it brings replaces the one under the other code.
             EXPECT_EQ(countOf("SELECT count(*) FROM QUADROST WHERE CODAZI = ?", {C002}), 0);
             EXPECT_EQ(countOf("SELECT count(*) FROM QUADROST WHERE CODAZI = ?", {C006}), 1);
         }},
        {"an agent of the other cover page of a shared code keeps the row filed there",
         [&] {
             cover(C001, SHARED);
             cover(C005, SHARED);
             cover(C004, CF4);
             agent(C006, AG6, C004);
             certification(C006, SHARED, AG6, PN, 100);
             certification(C006, CF4, AG6, PQ, 300);
         },
         [&] { merge(C004, CF4, C001, SHARED); },
         [&] {
             EXPECT_EQ(incomes(C006, SHARED, AG6, PN), QStringLiteral("100"));
             EXPECT_EQ(incomes(C006, SHARED, AG6, PQ), QStringLiteral("300"));
         }},
        {"an agent whose rows left under the absorbing code a code of its fiscal code holds too, "
         "answered Si",
         leftUnderAbsorbing, [&] { EXPECT_EQ(merge(C004, CF4, C001, CF1, Si), 1); },
         [&] {
             // Both codes are presented by 001 now: each key once, the merged agent's.
             EXPECT_EQ(incomes(C006, CF1, AG, PN), QStringLiteral("150"));
             EXPECT_EQ(incomes(C002, CF1, AG, PN), QString());
             EXPECT_EQ(incomes(C002, CF1, AG, PQ), QStringLiteral("300"));
             EXPECT_EQ(incomes(C006, CF1, AG, PO), QStringLiteral("200"));
             EXPECT_EQ(
                 countOf("SELECT count(*) FROM QUADROST WHERE CFD = ? AND CFS = ?", {CF1, AG}), 1);
         }},
        {"the same, answered No", leftUnderAbsorbing,
         [&] { EXPECT_EQ(merge(C004, CF4, C001, CF1, No), 1); },
         [&] {
             EXPECT_EQ(incomes(C006, CF1, AG, PN), QStringLiteral("150"));
             EXPECT_EQ(incomes(C002, CF1, AG, PN), QStringLiteral("100"));
             EXPECT_EQ(incomes(C002, CF1, AG, PQ), QStringLiteral("300"));
             EXPECT_EQ(incomes(C006, CF1, AG, PO), QStringLiteral("200"));
             EXPECT_EQ(
                 countOf("SELECT count(*) FROM QUADROST WHERE CFD = ? AND CFS = ?", {CF1, AG}), 2);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        txtest::TempArchive fresh;
        fresh.openYearDatabase();
        c.seed();
        c.step();
        c.check();
        EXPECT_EQ(outOfSight(), QStringList());
    }
}

// Agent fiscal code AG stands under 002, presented by 001, and under 006, presented by branch
// 004, which left a certification of PN under 001's fiscal code (150) and brings one again from
// its own (250). Merging 004 into 001 replaces the row 006 left: the window lists it beside the
// branch's row that replaces it (the merge left it out of the list). The branch's row unticked
// leaves it, the row unticked with the branch's kept is replaced, both unticked neither stays; the
// closing box says what went.
TEST_F(DeclarationRows, AMergeListsTheRowItReplacesBesideTheBranchsRow)
{
    const QString C001 = QStringLiteral("001"), C002 = QStringLiteral("002"),
                  C004 = QStringLiteral("004"), C006 = QStringLiteral("006");
    const QString replaced = QStringLiteral("ditta 006, sostituita dalla nuova"),
                  branchRow = QStringLiteral("filiale 004 ditta 006");
    struct Case
    {
        const char *name;
        std::function<void(rowchoice::Choice &)> pick;
        const char *income006, *replacedWord, *branchWord;
    };
    const Case cases[] = {
        {"Restano le esistenti",
         [](rowchoice::Choice &c) { c.untick(rowchoice::Row::Side::Brought); }, "150", "resta",
         "non accorpata"},
        {"the row 006 left unticked, the branch's kept",
         [&](rowchoice::Choice &c) { txtest::untickWho(c, {replaced}); }, "250", "sostituita",
         "resta"},
        {"both unticked",
         [&](rowchoice::Choice &c) {
             txtest::untickWho(c, {replaced, branchRow});
         },
         "", "cancellata", "non accorpata"},
        {"every row as the window opens", [](rowchoice::Choice &) {}, "250", "sostituita", "resta"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        txtest::TempArchive fresh;
        fresh.openYearDatabase();
        cover(C001, CF1);
        cover(C004, CF4);
        agent(C002, AG, C001);
        agent(C006, AG, C004);
        certification(C002, CF1, AG, PN, 100);
        certification(C006, CF1, AG, PN, 150);
        certification(C006, CF4, AG, PN, 250);
        QStringList shown;
        branch::SxTotals totals;
        const branch::MergeOutcome outcome = branch::mergeBranches(
            DATABASE, {C001, CF1}, {{C004, CF4}}, totals, [&](rowchoice::Choice &m) {
                for (const rowchoice::Group &g : m.groups)
                    for (const rowchoice::Row &r : g.rows)
                        shown << (r.side == rowchoice::Row::Side::Held ? "H " : "B ") + r.who;
                c.pick(m);
                return true;
            });
        ASSERT_TRUE(outcome.done);
        EXPECT_EQ(shown, (QStringList{"H ditta 002", "H " + replaced, "B " + branchRow}));
        EXPECT_EQ(incomes(C002, CF1, AG, PN), QStringLiteral("100"));
        EXPECT_EQ(incomes(C006, CF1, AG, PN), QString::fromLatin1(c.income006));
        EXPECT_EQ(countOf("SELECT count(*) FROM QUADROLDIP1 WHERE CFD = ?", {CF4}), 0);
        const QStringList lines = rowchoice::outcomeLines(outcome.choice);
        const auto wordOf = [&](const QString &who) {
            for (const QString &line : lines)
                if (line.startsWith(QStringLiteral("   ") + who + u' '))
                    return line.section(QStringLiteral(": "), -1);
            return QString();
        };
        EXPECT_EQ(wordOf(replaced), QString::fromLatin1(c.replacedWord));
        EXPECT_EQ(wordOf(branchRow), QString::fromLatin1(c.branchWord));
        EXPECT_EQ(wordOf(QStringLiteral("ditta 002")), QStringLiteral("resta"));
        EXPECT_EQ(outOfSight(), QStringList());
    }
}

// A file written from declaration 001 and loaded again under the free code 500, with its agent
// under 501, merged into 001 as the telematic run advises: nothing tells a copy from a second
// company by its values, so the clerk is asked once. Answered Si, the copy's rows replace those of
// their keys (each row once, and 001's agent, left without rows, leaves the registry); answered
// No, both stay, two alike included; Annulla changes nothing. A row of a key the other side lacks
// stays whatever the answer.
TEST_F(DeclarationRows, AMergeOfACopyLeavesEachRowOnceOrBothAsTheClerkAnswers)
{
    const QString C001 = QStringLiteral("001"), C002 = QStringLiteral("002"),
                  C500 = QStringLiteral("500"), C501 = QStringLiteral("501");
    for (const auto answer : {txtest::Pick::New, txtest::Pick::All, txtest::Pick::Stop}) {
        SCOPED_TRACE(word(answer));
        txtest::TempArchive fresh;
        fresh.openYearDatabase();
        cover(C001, SHARED);
        cover(C500, SHARED);
        agent(C002, AG, C001);
        agent(C501, AG, C500);
        for (const QString &code : {C001, C500}) {
            certification(code, SHARED, SHARED, PN, 100);
            fee(code, SHARED, SHARED, PO);
            stLine(code, SHARED, SHARED, QStringLiteral("200701"));
        }
        certification(C002, SHARED, AG, PO, 200);
        certification(C501, SHARED, AG, PO, 200);
        certification(C500, SHARED, SHARED, PQ, 300);

        EXPECT_EQ(merge(C500, SHARED, C001, SHARED, answer), 1);

        const bool stopped = answer == txtest::Pick::Stop;
        const int twice = answer == txtest::Pick::New ? 1 : 2;
        EXPECT_EQ(incomes(stopped ? C500 : C001, SHARED, SHARED, PN),
                  twice == 1 || stopped ? QStringLiteral("100") : QStringLiteral("100 100"));
        EXPECT_EQ(incomes(stopped ? C500 : C001, SHARED, SHARED, PQ), QStringLiteral("300"));
        EXPECT_EQ(
            countOf("SELECT count(*) FROM QUADROLAUT WHERE CFD = ? AND CFS = ?", {SHARED, SHARED}),
            twice);
        EXPECT_EQ(
            countOf("SELECT count(*) FROM QUADROST WHERE CFD = ? AND CFS = ?", {SHARED, SHARED}),
            twice);
        EXPECT_EQ(countOf("SELECT count(*) FROM QUADROLDIP1 WHERE CFS = ?", {AG}), twice);
        EXPECT_EQ(countOf("SELECT count(*) FROM ANAGSOSTITUTI WHERE CFS = ?", {AG}), twice);
        EXPECT_EQ(countOf("SELECT count(*) FROM FRONTESPIZIO", {}), stopped ? 2 : 1);
        EXPECT_EQ(outOfSight(), QStringList());
    }
}

// A payee row of another owner under an agent's code: head office 001 and a branch of code 003
// both employed R; their merge left R's payee row under 003, which a reload then gave an agent
// (AG), 001's or its copy's. The copy 500 merged into 001 drops the registry row of the agent whose
// rows went: the payees of its certifications pass to the agent's code that stays (PN, which that
// code has already, goes), R's row stays under 003: the agent never employed R.
TEST_F(DeclarationRows, AnAgentDroppedByAMergeTakesOnlyItsOwnPayeesAlong)
{
    const QString C001 = QStringLiteral("001"), C003 = QStringLiteral("003"),
                  C011 = QStringLiteral("011"), C500 = QStringLiteral("500"),
                  C501 = QStringLiteral("501");
    struct Case
    {
        txtest::Pick answer;
        QString held, brought, stays; // the agent's codes under 001 and under the copy
    };
    const Case cases[] = {
        {txtest::Pick::Existing, C011, C003, C011},
        {txtest::Pick::New, C003, C501, C501},
    };
    const auto codesOf = [](const char *sql, const QString &value) {
        QStringList codes;
        db::Recordset rs = DATABASE.openQuery(QString::fromLatin1(sql), {value});
        for (; !rs.eof(); rs.moveNext())
            codes << rs.text(QStringLiteral("CODAZI"));
        rs.close();
        return codes;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(word(c.answer));
        txtest::TempArchive fresh;
        fresh.openYearDatabase();
        cover(C001, SHARED);
        cover(C500, SHARED);
        agent(c.held, AG, C001);
        agent(c.brought, AG, C500);
        for (const QString &code : {C001, C003, c.held, c.brought})
            DATABASE.execute(QStringLiteral("INSERT OR IGNORE INTO PERCETTORI (CODAZI, CFP) "
                                            "VALUES (?, ?)"),
                             {code, code == C001 || code == C003 ? PAYEE : PN});
        for (const QString &code : {C001, C500})
            certification(code, SHARED, SHARED, PAYEE, 100);
        certification(c.held, SHARED, AG, PN, 200);
        certification(c.brought, SHARED, AG, PN, 200);

        EXPECT_EQ(merge(C500, SHARED, C001, SHARED, c.answer), 1);

        EXPECT_EQ(codesOf("SELECT CODAZI FROM ANAGSOSTITUTI WHERE CFS = ?", AG),
                  QStringList{c.stays});
        EXPECT_EQ(incomes(c.stays, SHARED, AG, PN), QStringLiteral("200"));
        EXPECT_EQ(codesOf("SELECT CODAZI FROM PERCETTORI WHERE CFP = ? ORDER BY CODAZI", PN),
                  QStringList{c.stays});
        EXPECT_EQ(codesOf("SELECT CODAZI FROM PERCETTORI WHERE CFP = ? ORDER BY CODAZI", PAYEE),
                  (QStringList{C001, C003}));
        EXPECT_EQ(outOfSight(), QStringList());
    }
}

// txcover's deletion and change of fiscal code take the declaration's own rows and those of the
// agents it presents, never the rows of a company another declaration reaches: an agent it
// presented before another one took it over, or a declaration whose change of code left rows
// under the code this one has.
TEST_F(DeclarationRows, ADeletionOrChangeLeavesTheRowsOfACompanyAnotherDeclarationReaches)
{
    struct Case
    {
        const char *name;
        std::function<void()> seed, step;
        QString code, cfd, cfs, namingDeclaration;
    };
    const QString C001 = QStringLiteral("001"), C002 = QStringLiteral("002"),
                  C004 = QStringLiteral("004"), C005 = QStringLiteral("005");
    // 001's own row under another CFS stays under its code of before, which 005 then takes.
    const auto leftUnderOldCode = [&] {
        cover(C001, SHARED);
        rows(C001, SHARED, STRAY);
        cover::CAMBIACF(DATABASE, C001, SHARED, CF1);
        cover(C005, SHARED);
    };
    const QList<Case> cases{
        {"an agent presented by another declaration now, at the deletion",
         [&] {
             cover(C001, CF1);
             cover(C004, CF4);
             agent(C002, AG, C004);
             rows(C002, CF1, AG);
             rows(C002, CF4, AG);
         },
         [&] { cover::deleteDeclaration(DATABASE, C001, CF1); }, C002, CF1, AG, C004},
        {"a declaration's own row left under the code of before, at the deletion", leftUnderOldCode,
         [&] { cover::deleteDeclaration(DATABASE, C005, SHARED); }, C001, SHARED, STRAY, C001},
        {"a declaration's own row left under the code of before, at the change", leftUnderOldCode,
         [&] { cover::CAMBIACF(DATABASE, C005, SHARED, NEW_CF); }, C001, SHARED, STRAY, C001},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        txtest::TempArchive fresh;
        fresh.openYearDatabase();
        c.seed();
        c.step();
        EXPECT_EQ(count(c.code, c.cfd, c.cfs), 1);
        EXPECT_EQ(namedBy(c.namingDeclaration, c.code, QStringLiteral("senza frontespizio")).size(),
                  3)
            << named().join(u'\n').toStdString();
        EXPECT_EQ(outOfSight(), QStringList());
    }
}

// An agent 001 presents under company code 002, which has a cover page of its own under another
// fiscal code: txcover's deletion of 001 takes the agent's rows under 001's fiscal code, its change
// of fiscal code moves them, and 002's own rows stay where they are. Rows the agent left under
// 001's code of before would stand out of 001's file, named by every run of 002.
TEST_F(DeclarationRows, ADeletionOrChangeTakesTheRowsOfAnAgentWhoseCodeHasACoverPage)
{
    const QString C001 = QStringLiteral("001"), C002 = QStringLiteral("002");
    for (const bool deletion : {true, false}) {
        SCOPED_TRACE(deletion ? "deletion" : "change of fiscal code");
        txtest::TempArchive fresh;
        fresh.openYearDatabase();
        cover(C001, CF1);
        cover(C002, CF4);
        agent(C002, AG, C001);
        rows(C002, CF1, AG);
        rows(C002, CF4, CF4);
        if (deletion)
            ASSERT_TRUE(cover::deleteDeclaration(DATABASE, C001, CF1));
        else
            cover::CAMBIACF(DATABASE, C001, CF1, NEW_CF);
        EXPECT_EQ(count(C002, CF1, AG), 0);
        EXPECT_EQ(count(C002, NEW_CF, AG), deletion ? 0 : 1);
        EXPECT_EQ(count(C002, CF4, CF4), 1);
        EXPECT_EQ(named(), QStringList());
        EXPECT_EQ(outOfSight(), QStringList());
    }
}

} // namespace
